/*
 * Turns a loaded purchase or payables document into print runs. The constructor and the vocabulary
 * helpers register items as closures over a print row. imprima checks that a layout exists, sets
 * the copy name, lets corra_comando make its runs through corra and then counts a single copy.
 * corra builds a job that takes its values from this object and keeps the outcome for the
 * accessors. Load the rows and the annulled flag before imprima, since the layout prefix normally
 * comes from the first row.
 */
#include "printing/impresioncompras.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/itemscomunes.h"
#include "printing/variantesmotor.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QFile>

ImpresionCompras::ImpresionCompras(FbConnection &conn, int tipo, qint64 id) : ImpresionDocumento(conn, tipo, id)
{
    const auto T = Valor::Texto;
    cabecera(QStringLiteral("PREFIJO"), T, QStringLiteral("PREF"));
    cabecera(QStringLiteral("NUMERO"), T, QStringLiteral("NUMERO"));
    // Prefix and number are joined without a separator between two asterisks: PREF AB and NUMERO
    // 123 give *AB123*. A null part adds nothing.
    cabecera(QStringLiteral("NUMERO COMPLETO BARRAS"), [](const FilaImpresion &f) {
        return Valor::txt(QLatin1Char('*') + texto(f.value(QStringLiteral("PREF"))) + texto(f.value(QStringLiteral("NUMERO"))) +
                          QLatin1Char('*'));
    });
    cabecera(QStringLiteral("FECHA"), T, QStringLiteral("FECHA"));
    cabecera(QStringLiteral("FECHA LETRAS"), [](const FilaImpresion &f) {
        return ItemsComunes::fecha_letras(f.value(QStringLiteral("FECHA")).toDate());
    });
    // Reads m_copia when the item is evaluated, not when it is registered, so the name imprima
    // sets later is the one printed.
    cabecera(QStringLiteral("NOMBRE COPIA"), [this](const FilaImpresion &) {
        return m_copia.isEmpty() ? Valor::nada() : Valor::txt(m_copia);
    });
    cabecera(QStringLiteral("PAGINAS TOTALES"), T, QStringLiteral("PAGTOTAL"));
}

QString ImpresionCompras::prefijo() const
{
    return m_filas.isEmpty() ? QString() : texto(m_filas.first().value(QStringLiteral("PREF")));
}

QString ImpresionCompras::numero_documento() const
{
    return m_filas.isEmpty() ? QString() : texto(m_filas.first().value(QStringLiteral("NUMERO")));
}

OpcionesMotor ImpresionCompras::opciones() const
{
    return VariantesMotor::documentos();
}

QString ImpresionCompras::nombre_copia()
{
    return TrabajoImpresion::nombre_copia(m_conn, m_tipo, m_id);
}

// An empty query leaves the flag false without asking the database. consulta_anulado is pure
// virtual, so call this while a member loads its rows, not from this class's constructor.
void ImpresionCompras::lea_anulado()
{
    const QString sql = consulta_anulado();
    m_anulado = !sql.isEmpty() && m_conn.scalar(sql, {m_id}).toString().trimmed() == QLatin1String("S");
}

// Run it after the rows are loaded: PREF is written into the rows already in m_filas, and loading
// them again drops it.
void ImpresionCompras::prefijo_de_columna(const QString &columna)
{
    for (FilaImpresion &f : m_filas) f.insert(QStringLiteral("PREF"), f.value(columna));
}

// Company and branch items win over a common or registered item of the same name. The logo test
// comes first, before the company lookup can answer for LOGO COMPANIA outside its own step.
Valor ImpresionCompras::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    if (logo_solo_en_paso && c.seccion != Seccion::Logo && nombre == QLatin1String("LOGO COMPANIA")) return Valor::nada();
    if (auto v = ItemsComunes::compania_sucursal(nombre, m_conn)) return *v;
    return ImpresionDocumento::encabezado(nombre, c);
}

TrabajoImpresion::Resultado ImpresionCompras::corra(const QString &pdf)
{
    TrabajoImpresion t(m_conn, tipo_formato(), prefijo_formato(), *this);
    // Must precede the annulled stamp, because this assignment would discard a mark appended
    // earlier.
    t.opciones = opciones();
    if (m_anulado) {
        const QImage marca(AppPath::join(carpeta, QStringLiteral("\\anulado.bmp")));
        // Without the picture the document still must not print as a valid one.
        t.opciones.marcas_imagen << (marca.isNull() ? marca_anulado() : marca);
    }
    // Without fdm there is no setting to read and the preview stays off.
    const QString vista = modulo_vista();
    t.previsualizar = fdm && fdm->configuracion(vista.isEmpty() ? fdm->modulo : vista, QStringLiteral("GENERAL"),
                                                QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
    t.titulo = titulo();
    t.titulo_informe = titulo_informe();
    if (!pdf.isEmpty()) {
        // A file of an earlier print is never taken for this one.
        QFile::remove(pdf);
        t.archivo_pdf = pdf;
    }
    t.preparar = preparar;
    // The caption is set before the caller's hook runs, so the hook can still replace it.
    if (!titulo_opciones.isEmpty()) {
        const QString titulo = titulo_opciones;
        t.preparar = [previo = preparar, titulo](SistemaReporte &s) {
            s.titulo_configuracion = titulo;
            if (previo) previo(s);
        };
    }
    // Called last before printing, so a member can override any setting made above.
    ajuste(t);
    const auto r = t.imprima();
    m_paginas = t.paginas();
    m_sistema = t.sistema();
    if (r == TrabajoImpresion::Impreso) {
        ++m_corridas;
        m_impreso = true;
        if (!pdf.isEmpty() && QFile::exists(pdf)) m_archivos << pdf;
    }
    return r;
}

void ImpresionCompras::corra_comando()
{
    corra(archivo_pdf);
}

// The run state is cleared first, so a repeated command does not report earlier runs or files. One
// printed run is enough for the command to count, even if another is cancelled: three printed runs
// give m_corridas 3 but one copy counted, provided modulo_copias names a module.
TrabajoImpresion::Resultado ImpresionCompras::imprima()
{
    m_corridas = 0;
    m_impreso = false;
    m_archivos.clear();
    if (!Formato::existe(m_conn, tipo_formato(), prefijo_formato())) {
        dialogs().warning(TrabajoImpresion::sin_formato());
        return TrabajoImpresion::SinFormato;
    }
    // The copy name shows the count before this command.
    m_copia = nombre_copia();
    corra_comando();
    if (!m_impreso) return TrabajoImpresion::Cancelado;
    // One count per command, whatever the runs; a cancelled print counts none.
    const QString modulo = modulo_copias();
    if (!modulo.isEmpty()) TrabajoImpresion::contador_copias(m_conn, modulo, m_tipo, m_id)();
    return TrabajoImpresion::Impreso;
}

// These items query the database when they are evaluated, with the row's ARTICULO as parameter:
// ARTICULO INVIMA runs SELECT ARTI_INVIMA FROM ARTICULO WHERE ARTI_COD = ?. riesgo is pasted into
// the statement as text, so it must be an SQL expression valid on ARTICULO, not a value.
void ImpresionCompras::vocabulario_articulo(const QString &riesgo)
{
    linea(QStringLiteral("ARTICULO BARRAS"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE COBA_ACTIVO = 'S' AND ARTI_COD = ? "
                                     "AND COBA_UNIDAD = ?"),
                      {f.value(QStringLiteral("ARTICULO")), f.value(QStringLiteral("UNIDAD"))});
    });
    const struct
    {
        const char *nombre, *expresion;
    } articulo[] = {
        {"ARTICULO DESC. ADICIONAL", "ARTI_OBS"},     {"ARTICULO DESCRIPCION CORTA", "ARTI_DESCORTA"},
        {"ARTICULO INVIMA", "ARTI_INVIMA"},           {"ARTICULO CUM", "ARTI_CUM"},
        {"ARTICULO IUM", "ARTI_IUM"},                 {"ARTICULO INVIMA RIESGO", "ARTI_INVRIES"},
        {"ARTICULO CODIGO ATC", "ARTI_CODATC"},       {"ARTICULO CONTROLADO", "ARTI_MEDCONTR"},
        {"ARTICULO REGULADO", "ARTI_MEDREGUL"},       {"ARTICULO VALOR REGULADO", "ARTI_VRREGUL"},
    };
    QList<QPair<QString, QString>> items;
    for (const auto &a : articulo) items.append({QString::fromLatin1(a.nombre), QString::fromLatin1(a.expresion)});
    items.append({QStringLiteral("ARTICULO NIVEL RIESGO"), riesgo});
    for (const auto &[nombre, expresion] : items) {
        const QString sql = QStringLiteral("SELECT %1 FROM ARTICULO WHERE ARTI_COD = ?").arg(expresion);
        linea(nombre, [this, sql](const FilaImpresion &f) { return busque(sql, {f.value(QStringLiteral("ARTICULO"))}); });
    }
}

void ImpresionCompras::cabeceras(std::initializer_list<Columna> tabla)
{
    for (const Columna &c : tabla) cabecera(QString::fromUtf8(c.nombre), c.tipo, QString::fromLatin1(c.columna));
}

void ImpresionCompras::lineas(std::initializer_list<Columna> tabla)
{
    for (const Columna &c : tabla) linea(QString::fromUtf8(c.nombre), c.tipo, QString::fromLatin1(c.columna));
}

// A null amount gives nothing, while a stored zero still goes through numero_a_letras.
ImpresionDocumento::Calculo ImpresionCompras::en_letras(const QString &columna)
{
    return [columna](const FilaImpresion &f) {
        if (f.value(columna).isNull() || !fdm) return Valor::nada();
        return Valor::txt(fdm->numero_a_letras(numero(f, columna)));
    };
}

void ImpresionCompras::vocabulario_tercero()
{
    for (const auto &[nombre, columna] : {std::pair{"TERCERO EMAIL", "TERC_EMAIL"}, std::pair{"TERCERO CELULAR", "TERC_CEL"}}) {
        const QString sql = QStringLiteral("SELECT %1 FROM TERCEROS WHERE TERC_NIT = ?").arg(QLatin1String(columna));
        cabecera(QLatin1String(nombre), [this, sql](const FilaImpresion &f) { return busque(sql, {f.value(QStringLiteral("NIT"))}); });
    }
}

// fdm is required because it holds the connection; without principal the folder is just empty. On
// false, abra drops the object it may have half built.
bool ImpresionCompras::construya(const std::function<void(FbConnection &, const QString &carpeta)> &crear)
{
    if (!fdm) return false;
    return FbConnection::guarded([&] { crear(fdm->Velmora, principal ? principal->Diraplicacion_silenciosa() : QString()); });
}

void ImpresionCompras::imprima_informando()
{
    FbConnection::guarded([&] {
        imprima();
    });
}
