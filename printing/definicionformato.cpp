#include "printing/definicionformato.h"

#include "platform/clientdataset.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <QFile>
#include <map>

QList<ListaFormatos::Fila> ListaFormatos::cargue(FbConnection &conn)
{
    QList<Fila> out;
    for (const auto &r : conn.select(consulta()))
        out.append({r[0].toInt(), r[1].toString(), r[2].toString()});
    return out;
}

void ListaFormatos::prepare(ClientDataSet &ds)
{
    ds.setCommandText(consulta());
}

QStringList ListaFormatos::prefijos(FbConnection &conn, int tipo)
{
    QStringList out;
    for (const auto &r : conn.select(QStringLiteral("select pref_pre from prefijos where tido_cod = ? order by pref_pre"), {tipo}))
        out << r[0].toString();
    return out;
}

QList<DefinicionFormato::Tipo> DefinicionFormato::tipos() const
{
    QList<Tipo> out;
    for (const auto &r : m_conn.select(QStringLiteral("select tido_cod, tido_nomlargo from tipo_documento where tido_modulo = "
                                                      "'INVENTARIO' order by tido_nomlargo")))
        out.append({r[0].toInt(), r[1].toString()});
    return out;
}

void DefinicionFormato::nuevo()
{
    formato = Formato();
    formato.paginas = QStringLiteral("S");
    modo = Nuevo;
    nombre_tipo.clear();
    m_sigDato = 1;
    m_sigLinea = 2;
}

QStringList DefinicionFormato::elija_tipo(int tipo)
{
    formato.tipo = tipo;
    formato.prefijo.clear();
    nombre_tipo.clear();
    for (const Tipo &t : tipos())
        if (t.codigo == tipo) nombre_tipo = t.nombre;
    const QStringList p = ListaFormatos::prefijos(m_conn, tipo);
    if (p.isEmpty()) dialogs().warning(aviso_sin_prefijos());
    return p;
}

bool DefinicionFormato::elija_prefijo(const QString &prefijo)
{
    if (!m_conn.selectRow(QStringLiteral("select tido_cod from formatos where tido_cod = ? and pref_pre = ?"),
                          {formato.tipo, prefijo})
             .isEmpty()) {
        dialogs().warning(aviso_existe());
        formato.prefijo.clear();
        return false;
    }
    formato.prefijo = prefijo;
    return true;
}

bool DefinicionFormato::abra(int tipo, const QString &prefijo)
{
    auto f = Formato::cargue(m_conn, tipo, prefijo);
    if (!f) {
        dialogs().warning(aviso_no_existe());
        return false;
    }
    formato = *f;
    modo = Modificar;
    nombre_tipo = m_conn.scalar(QStringLiteral("select tido_nomlargo from tipo_documento where tido_cod = ?"), {tipo}).toString();
    const QVariant ml = m_conn.scalar(
        QStringLiteral("select max(foli_item) from formato_lineas where tido_cod = ? and pref_pre = ?"), {tipo, prefijo});
    const QVariant md = m_conn.scalar(
        QStringLiteral("select max(dafo_item) from formato_datos where tido_cod = ? and pref_pre = ?"), {tipo, prefijo});
    m_sigLinea = ml.isValid() ? ml.toInt() + 1 : 1;
    m_sigDato = md.isValid() ? md.toInt() + 1 : 1;
    return true;
}

std::optional<DatoFormato> DefinicionFormato::nuevo_dato()
{
    if (formato.tipo <= 0) return std::nullopt;
    DatoFormato d;
    d.ini = 1;
    d.item = m_sigDato++;
    d.font = formato.font;
    d.fsize = formato.fsize;
    d.imprime = QStringLiteral("S");
    d.repite = QStringLiteral("N");
    return d;
}

std::optional<LineaFormato> DefinicionFormato::nueva_linea()
{
    if (formato.tipo <= 0) return std::nullopt;
    LineaFormato l;
    l.tipo = QStringLiteral("T");
    l.item = m_sigLinea++;
    l.font = formato.font;
    l.fsize = formato.fsize;
    l.liquida = QStringLiteral("N");
    l.repite = QStringLiteral("N");
    return l;
}

bool DefinicionFormato::grabe()
{
    try {
        if (formato.tipo <= 0 || formato.prefijo.isEmpty()) throw AppError(QStringLiteral("Debe elegir el documento y el prefijo."));
        formato.grabe(m_conn);
        modo = Modificar;
        return true;
    } catch (const std::exception &e) {
        if (fdm) fdm->ManejarError(QString::fromUtf8(e.what()));
        else dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
}

QString DefinicionFormato::exporte(const QString &carpeta)
{
    const QString ruta = Formato::nombre_script(carpeta, nombre_tipo, formato.prefijo);
    QFile f(ruta);
    const QByteArray data = formato.script();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) {
        const QString m = QStringLiteral("No se pudo escribir el archivo ") + ruta + QStringLiteral(": ") + f.errorString();
        if (fdm) fdm->ManejarError(m);
        else dialogs().error(m);
        return {};
    }
    f.close();
    dialogs().info(QStringLiteral("Archivo ") + ruta + QStringLiteral(" generado con éxito."));
    return ruta;
}

const QList<AccionMover> &MoverFormato::acciones()
{
    static const QList<AccionMover> a{
        {QLatin1Char('R'), QStringLiteral("Mover a la derecha"), false},
        {QLatin1Char('L'), QStringLiteral("Mover a la izquierda"), false},
        {QLatin1Char('U'), QStringLiteral("Mover hacia arriba"), false},
        {QLatin1Char('D'), QStringLiteral("Mover hacia abajo"), false},
        {QLatin1Char('M'), QStringLiteral("Reducir verticalmente a la mitad"), true},
        {QLatin1Char('Y'), QStringLiteral("Reducir horizontalmente a la mitad"), true},
        {QLatin1Char('C'), QStringLiteral("Expandir verticalmente al doble"), true},
        {QLatin1Char('X'), QStringLiteral("Expandir horizontalmente al doble"), true},
    };
    return a;
}

bool MoverFormato::ejecute(FbConnection &conn, int tipo, const QString &prefijo, const QString &posiciones,
                           const QString &desde, const QString &hasta, QChar accion)
{
    try {
        auto numero = [](const QString &t, int def) { return t.trimmed().isEmpty() ? def : texto_a_entero(t.trimmed()); };
        Formatos::mueva(conn, tipo, prefijo, numero(posiciones, 0), numero(desde, 0), numero(hasta, 2000), accion);
        return true;
    } catch (const std::exception &e) {
        if (fdm) fdm->ManejarError(QString::fromUtf8(e.what()));
        else dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
}

namespace {
// By type; a map keeps the rows in place when another kind registers.
std::map<int, PruebaImpresion::Tipo> &pruebas()
{
    static std::map<int, PruebaImpresion::Tipo> t;
    return t;
}
} // namespace

void PruebaImpresion::registre(Tipo tipo)
{
    const int codigo = tipo.tipo;
    pruebas()[codigo] = std::move(tipo);
}

const PruebaImpresion::Tipo *PruebaImpresion::tipo(int codigo)
{
    const auto it = pruebas().find(codigo);
    return it == pruebas().end() ? nullptr : &it->second;
}

std::optional<QString> PruebaImpresion::documento(FbConnection &conn, int codigo, const QString &prefijo)
{
    const Tipo *t = tipo(codigo);
    if (!t) return std::nullopt;
    const QVariant id = conn.scalar(t->consulta, {prefijo});
    if (!id.isValid() || id.toString().isEmpty()) {
        dialogs().warning(t->aviso);
        return std::nullopt;
    }
    return id.toString();
}
