#include "stock/importacion.h"

#include "catalog/dmart.h"
#include "catalog/nuevoarti.h"
#include "catalog/replica.h"
#include "parties/dmter.h"
#include "platform/delimitado.h"
#include "platform/errorlog.h"
#include "platform/exchangelog.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/entrada.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <memory>
#include <unordered_map>

namespace {
const QString kArticulo = QStringLiteral("ARTICULO");

// How a value of the file becomes the target column's value.
enum class Clase { Texto, Numero, Fecha };

// A value the target column cannot take: the line is refused with this text.
struct Conversion
{
    QString motivo;
};

// The class of every column of a table, read once from the database's metadata.
const QHash<QString, Clase> &clases(const QString &tabla)
{
    static QHash<QString, QHash<QString, Clase>> cache;
    auto it = cache.find(tabla);
    if (it != cache.end()) return *it;
    QHash<QString, Clase> c;
    const auto filas = fdm->Velmora.select(
        QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                       "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = ?"),
        {tabla});
    for (const QVariantList &f : filas) {
        const int t = f.value(1).toInt();
        // smallint, integer, float, double, bigint, int128, decfloat
        const bool numero = t == 7 || t == 8 || t == 10 || t == 27 || t == 16 || t == 26 || t == 24 || t == 25;
        c.insert(f.value(0).toString(), numero ? Clase::Numero : (t == 12 || t == 35) ? Clase::Fecha : Clase::Texto);
    }
    return *cache.insert(tabla, c);
}

// A plain decimal number: an optional sign, digits, and a point followed by digits (one line
// end after it is allowed, as a pattern's end of text allows it).
bool es_numero(QStringView v)
{
    if (v.endsWith(u'\n')) v.chop(1);
    qsizetype i = 0;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) ++i;
    const auto digitos = [&] {
        const qsizetype desde = i;
        while (i < v.size() && v[i] >= u'0' && v[i] <= u'9') ++i;
        return i > desde;
    };
    if (!digitos()) return false;
    if (i == v.size()) return true;
    if (v[i] != u'.') return false;
    ++i;
    return digitos() && i == v.size();
}

// The value of the file for a column of that class; `dato` names it in the reason of a refusal.
QVariant convierta(Clase clase, const QString &valor, const std::function<QString()> &dato)
{
    switch (clase) {
    case Clase::Texto: return valor;
    case Clase::Numero:
        if (!es_numero(valor))
            throw Conversion{QStringLiteral("el valor \"%1\" de «%2» no es un número (punto decimal, sin separador de miles)")
                                 .arg(valor, dato())};
        return valor.toDouble();
    case Clase::Fecha: {
        const QDate d = QDate::fromString(valor, QStringLiteral("yyyy/MM/dd"));
        if (!d.isValid()) throw Conversion{QStringLiteral("el valor \"%1\" de «%2» no es una fecha aaaa/mm/dd").arg(valor, dato())};
        return d;
    }
    }
    return valor;
}

QString motivo_lector(Delimitado::Linea::Estado e)
{
    return e == Delimitado::Linea::MuchasColumnas ? QStringLiteral("la línea tiene más de 51 columnas")
                                                  : QStringLiteral("un campo de la línea supera los 1.024 caracteres");
}

// An empty text of the file leaves the column's default (null).
QVariant nulo(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

bool existe(const QString &sql, const QVariantList &p)
{
    return fdm->Velmora.scalar(sql, p).isValid();
}

QString conf_articulos(const char *p)
{
    return fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"), QString::fromUtf8(p));
}

// The rows one line adds, written by one statement: a refusal of any of them leaves none
// (the engine undoes a failed statement whole), without a savepoint per line, which makes the
// engine keep the undo of the whole transaction and costs four times the writes themselves.
struct Escritura
{
    QString tabla;
    QVariantMap valores;
};

// The EXECUTE BLOCK of rows of these tables and columns (each row's values in column order).
QString bloque(const QList<Escritura> &escrituras)
{
    QStringList parametros, cuerpo;
    int n = 0;
    for (const Escritura &e : escrituras) {
        QStringList nombres;
        for (auto it = e.valores.cbegin(); it != e.valores.cend(); ++it) {
            const QString p = QStringLiteral("P%1").arg(n++);
            parametros << QStringLiteral("%1 TYPE OF COLUMN %2.%3 = ?").arg(p, FbConnection::identifier(e.tabla),
                                                                          FbConnection::identifier(it.key()));
            nombres << QLatin1Char(':') + p;
        }
        cuerpo << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                      .arg(e.tabla, QStringList(e.valores.keys()).join(QStringLiteral(", ")), nombres.join(QStringLiteral(", ")));
    }
    return QStringLiteral("EXECUTE BLOCK (") + parametros.join(QStringLiteral(", ")) + QStringLiteral(") AS BEGIN ") +
           cuerpo.join(QLatin1Char(' ')) + QStringLiteral(" END");
}

// A loader: the values of one line (data name -> text, in ascending column order, empty values
// left out) into its target. A refusal throws Conversion or DbError.
class Cargador
{
public:
    virtual ~Cargador() = default;
    using Valores = QList<QPair<QString, QString>>;
    // How the user knows each data (the layout's names), for the reasons of refused lines.
    QHash<QString, QString> nombres;
    QString nombre(const QString &dato) const { return nombres.value(dato, dato); }
    // False when the line was dropped without storing anything.
    virtual bool linea(const Valores &v, QString &actual) = 0;
    // The values of the lines about to be loaded, before the first of them: a loader may read
    // ahead in one call what each of them would ask the database.
    virtual void anticipe(const QList<const Valores *> &) {}
    TImportacionInventario::Resultado *resultado = nullptr;

protected:
    // The value of the file for a column of that class, the data named by the layout's name in
    // the reason of a refusal.
    QVariant convierta(Clase clase, const QString &dato, const QString &valor) const
    {
        return ::convierta(clase, valor, [&] { return nombre(dato); });
    }

    // The line's rows in one statement. The statement of one set of tables and columns is built,
    // its names checked and prepared once a run, and run again for every line of that set.
    void escriba(const QList<Escritura> &escrituras)
    {
        if (escrituras.isEmpty()) return;
        QString clave;
        clave.reserve(512);
        QVariantList valores;
        valores.reserve(48);
        for (const Escritura &e : escrituras) {
            clave += e.tabla;
            for (auto it = e.valores.cbegin(); it != e.valores.cend(); ++it) {
                clave += QLatin1Char('\x1f');
                clave += it.key();
                valores << it.value();
            }
            clave += QLatin1Char('\x1e');
        }
        std::unique_ptr<FbQuery> &q = m_escrituras[clave];
        if (!q) {
            auto nueva = std::make_unique<FbQuery>(fdm->Velmora);
            nueva->prepare(escrituras.size() == 1 ? FbConnection::insertSql(escrituras.first().tabla, escrituras.first().valores.keys())
                                                  : bloque(escrituras));
            q = std::move(nueva);
        }
        q->bindAll(valores);
        q->execute();
    }

    // A statement of the run prepared once and run again line after line.
    FbQuery &sentencia(std::unique_ptr<FbQuery> &q, const QString &sql)
    {
        if (!q) {
            auto nueva = std::make_unique<FbQuery>(fdm->Velmora);
            nueva->prepare(sql);
            q = std::move(nueva);
        }
        return *q;
    }

    // The first row of a statement of the run, empty when there is none.
    QVariantList fila(std::unique_ptr<FbQuery> &q, const QString &sql, const QVariantList &parametros)
    {
        FbQuery &c = sentencia(q, sql);
        c.bindAll(parametros);
        c.open();
        QVariantList r;
        if (c.next()) r = c.takeRow();
        c.close();
        return r;
    }

private:
    std::unordered_map<QString, std::unique_ptr<FbQuery>> m_escrituras; // by tables and columns
};

class CargaArticulos : public Cargador
{
public:
    CargaArticulos()
        : m_modo(TNuevoarti::modo(conf_articulos("CODIFICAR CON NUMERACION CONSECUTIVA"))),
          m_digitos(conf_articulos("NUMERO DE CARACTERES DEL CODIGO CONSECUTIVO AUTOMATICO").toInt()),
          m_clases(clases(kArticulo)),
          m_clases_unidad(clases(QStringLiteral("UNIDAD_ARTICULO"))),
          // The run's articles are dated the day it starts.
          m_base{{"ARTI_DESVAR", "N"}, {"ARTI_TIPO", "A"},     {"ARTI_EXIST", "B"},  {"ARTI_UNIDAD", "UNIDAD"},
                 {"ARTI_FECHA", fdm->hoy()}, {"TAIV_COD", "0"}, {"ARTI_CONSUMO", 0.0}, {"ARTI_PRECIO", 0.0},
                 {"ARTI_IMPOTRO", 0.0}, {"ESAR_COD", "A"}}
    {
        const QStringList columnas = fdm->Velmora.columns(kArticulo);
        m_columnas = QSet<QString>(columnas.cbegin(), columnas.cend());
        for (const QString &d : propios()) m_propios.insert(d, m_clases.value(d, Clase::Texto));
        // Whether every name a line can give the article is a column of the table (as a rule).
        m_solo_columnas = m_columnas.contains(kTiva);
        for (auto it = m_base.cbegin(); it != m_base.cend(); ++it) m_solo_columnas = m_solo_columnas && m_columnas.contains(it.key());
        for (const QString &d : propios()) m_solo_columnas = m_solo_columnas && m_columnas.contains(d);
    }

    // The stored description and unit of the block's article codes, in one call. A line takes the
    // answer for its code unless this run wrote that code's rows since (or the call failed: a code
    // the statement cannot take); then it asks its own, as every line did.
    void anticipe(const QList<const Valores *> &lineas) override
    {
        m_anticipados.clear();
        m_escritos.clear();
        QStringList codigos;
        QSet<QString> vistos;
        for (const Valores *v : lineas) {
            QString codigo;
            for (const auto &[dato, valor] : *v)
                if (dato == QLatin1String("ARTI_COD")) codigo = valor;
            codigo = codigo.trimmed();
            if (codigo.isEmpty() || vistos.contains(codigo) || codigos.size() == kAnticipo) continue;
            vistos.insert(codigo);
            codigos << codigo;
        }
        if (codigos.isEmpty()) return;
        QVariantList parametros(kAnticipo); // the unused ones null: no article
        for (int i = 0; i < codigos.size(); ++i) parametros[i] = codigos[i];
        QHash<QString, QVariantList> leidos;
        leidos.reserve(codigos.size());
        for (const QString &c : std::as_const(codigos)) leidos.insert(c, {});
        const std::optional<QString> error = FbConnection::refusal([&] {
            FbQuery &q = sentencia(m_anticipo, texto_anticipo());
            q.bindAll(parametros);
            q.open();
            while (q.next()) {
                const QVariantList &f = q.row();
                leidos[codigos.value(f.value(0).toInt())] = {f.value(1), f.value(2)};
            }
        });
        if (!error) m_anticipados = std::move(leidos);
    }

    bool linea(const Valores &valores, QString &actual) override
    {
        static const QString precio = QStringLiteral("ARTI_PRECIO");
        QVariantMap a = m_base;
        QString barra;
        QVariantMap unidad;
        for (const auto &[dato, valor] : valores) {
            if (const auto p = m_propios.constFind(dato); p != m_propios.cend()) a.insert(dato, convierta(*p, dato, valor));
            else if (dato == QLatin1String("ARTI_TIVA")) a.insert(kTiva, valor);
            else if (dato == QLatin1String("ARTI_IVA")) {
                const double porc = convierta(m_clases.value(precio, Clase::Texto), dato, valor).toDouble();
                auto t = m_tarifas.constFind(porc);
                if (t == m_tarifas.cend()) {
                    const QVariant tarifa = fdm->Velmora.scalar(
                        QStringLiteral("SELECT MIN(TAIV_COD) FROM TARIFA_IVA WHERE TAIV_PORC = CAST(? AS DOUBLE PRECISION)"), {porc});
                    t = m_tarifas.insert(porc, tarifa.isNull() || !tarifa.isValid() ? QStringLiteral("0") : tarifa.toString());
                }
                a.insert(kTiva, *t);
            } else if (dato == QLatin1String("COBA_COD")) barra = valor;
            else if (dato.startsWith(QLatin1String("UNAR_")))
                unidad.insert(dato, convierta(m_clases_unidad.value(dato, Clase::Texto), dato, valor));
        }
        actual = a.value(QStringLiteral("ARTI_DES")).toString();
        QString codigo = a.value(QStringLiteral("ARTI_COD")).toString().trimmed();
        if (codigo.isEmpty()) return false;
        QString descripcion = a.value(QStringLiteral("ARTI_DES")).toString();
        QString und = a.value(QStringLiteral("ARTI_UNIDAD")).toString();
        const auto anticipado = m_escritos.contains(codigo) ? m_anticipados.cend() : m_anticipados.constFind(codigo);
        const QVariantList guardado =
            anticipado != m_anticipados.cend()
                ? *anticipado
                : fila(m_guardado, QStringLiteral("SELECT ARTI_DES, ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
        QList<Escritura> escrituras;
        QString prefijo_tomado;
        qint64 numero_tomado = 0;
        if (!guardado.isEmpty()) {
            descripcion = guardado.value(0).toString();
            und = guardado.value(1).toString();
        } else {
            // A group the company does not have (a unit or a price in the group's column) refuses the
            // line: the article would be saved, and numbered, under a group nobody can choose.
            const QString grupo = a.value(QStringLiteral("GRUP_COD")).toString().trimmed();
            if (!grupo.isEmpty()) {
                auto g = m_grupos.constFind(grupo);
                if (g == m_grupos.cend())
                    g = m_grupos.insert(grupo, existe(QStringLiteral("SELECT 1 FROM GRUPO WHERE GRUP_COD = ?"), {grupo}));
                if (!*g) throw Conversion{QStringLiteral("el grupo \"%1\" de «%2» no existe").arg(grupo, nombre(QStringLiteral("GRUP_COD")))};
            }
            const QString nuevo = codigo_automatico(a, prefijo_tomado, numero_tomado);
            if (!nuevo.isEmpty()) codigo = nuevo;
            a.insert(QStringLiteral("ARTI_COD"), codigo);
            // The values of columns the table has (all of them, as a rule).
            for (auto it = a.cbegin(); !m_solo_columnas && it != a.cend(); ++it)
                if (!m_columnas.contains(it.key())) {
                    QVariantMap propias;
                    for (auto c = a.cbegin(); c != a.cend(); ++c)
                        if (m_columnas.contains(c.key())) propias.insert(c.key(), c.value());
                    a = propias;
                    break;
                }
            escrituras << Escritura{kArticulo, a};
            resultado->articulos_nuevos << codigo;
        }
        // A new article has no bar codes or units yet: only an existing one is asked.
        const bool nuevo = guardado.isEmpty();
        if (!barra.isEmpty() &&
            (nuevo || !existe(QStringLiteral("SELECT 1 FROM BARRAS_ARTICULO WHERE ARTI_COD = ? AND COBA_COD = ?"), {codigo, barra}))) {
            static const QString tabla = QStringLiteral("BARRAS_ARTICULO"), cod = QStringLiteral("ARTI_COD"),
                                 coba = QStringLiteral("COBA_COD"), des = QStringLiteral("COBA_DES"),
                                 uni = QStringLiteral("COBA_UNIDAD");
            escrituras << Escritura{tabla, {{cod, codigo}, {coba, barra}, {des, descripcion}, {uni, und}}};
        }
        const QString u = unidad.value(QStringLiteral("UNAR_UNIDAD")).toString();
        if (!u.isEmpty() &&
            (nuevo || !existe(QStringLiteral("SELECT 1 FROM UNIDAD_ARTICULO WHERE ARTI_COD = ? AND UNAR_UNIDAD = ?"), {codigo, u}))) {
            unidad.insert(QStringLiteral("ARTI_COD"), codigo);
            escrituras << Escritura{QStringLiteral("UNIDAD_ARTICULO"), unidad};
        }
        if (!escrituras.isEmpty()) m_escritos.insert(codigo);
        escriba(escrituras);
        // A number is taken only by a stored article.
        if (!prefijo_tomado.isNull()) m_ultimos.insert(prefijo_tomado, numero_tomado);
        return !escrituras.isEmpty();
    }

private:
    static inline const QString kTiva = QStringLiteral("TAIV_COD");
    // The codes one read-ahead asks: each the same query a line asks, the answers numbered by code.
    static constexpr int kAnticipo = 64;
    static QString texto_anticipo()
    {
        QStringList entrada, cuerpo;
        for (int i = 0; i < kAnticipo; ++i) {
            entrada << QStringLiteral("C%1 TYPE OF COLUMN ARTICULO.ARTI_COD = ?").arg(i);
            cuerpo << QStringLiteral("I = %1; FOR SELECT ARTI_DES, ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = :C%1 INTO :D, :U "
                                     "DO SUSPEND;")
                          .arg(i);
        }
        return QStringLiteral("EXECUTE BLOCK (") + entrada.join(QStringLiteral(", ")) +
               QStringLiteral(") RETURNS (I INTEGER, D TYPE OF COLUMN ARTICULO.ARTI_DES, U TYPE OF COLUMN ARTICULO.ARTI_UNIDAD) "
                              "AS BEGIN ") +
               cuerpo.join(QLatin1Char(' ')) + QStringLiteral(" END");
    }

    // The article's own columns a line may give.
    static const QStringList &propios()
    {
        static const QStringList p{
            "ARTI_COD",     "ARTI_DES",   "ARTI_DESCORTA", "ARTI_OBS",   "ARTI_UNIDAD", "GRUP_COD",      "SUBG_COD",
            "MARC_COD",     "FABR_COD",   "ARTI_CONSUMO",  "ARTI_IMPBA", "ARTI_IMPUP",  "ARTI_ISVTA",    "ARTI_EXIST",
            "ARTI_PRECIO",  "ARTI_ENSAMBLE", "ARTI_PESO",  "ARTI_ALTO",  "ARTI_ANCHO",  "ARTI_LARGO",    "ARTI_DIAS",
            "ARTI_MAX",     "ARTI_MIN",   "ARTI_DIANALIS", "ARTI_INVIMA", "ARTI_INVIMAV", "ARTI_CUM",    "ARTI_IUM"};
        return p;
    }

    // The automatic code of a new article: the configured numbering asked once per prefix, the
    // later articles of the same prefix numbered after it here (the file's own articles are in
    // this transaction), so a file does not read the whole group again for every line.
    QString codigo_automatico(const QVariantMap &a, QString &prefijo, qint64 &numero)
    {
        const QString g = a.value(QStringLiteral("GRUP_COD")).toString().trimmed();
        const QString k = a.value(QStringLiteral("MARC_COD")).toString().trimmed();
        QString p;
        switch (m_modo) {
        case TNuevoarti::Modo::Grupo: p = g; break;
        case TNuevoarti::Modo::Marca: p = k; break;
        case TNuevoarti::Modo::GrupoMarca: p = g.isEmpty() || k.isEmpty() ? QString() : g + k; break;
        default: return {};
        }
        if (p.isEmpty()) return {};
        const auto it = m_ultimos.constFind(p);
        if (it == m_ultimos.cend()) {
            const QString c = TNuevoarti::codigo_automatico(m_modo, m_digitos, g, a.value(QStringLiteral("SUBG_COD")).toString(), k);
            if (c.isEmpty()) return {};
            prefijo = p;
            numero = c.mid(p.size()).toLongLong();
            return c;
        }
        prefijo = p;
        numero = *it + 1;
        return p + Tfdm::complete_numero_n(QString::number(numero), m_digitos);
    }

    QHash<QString, qint64> m_ultimos; // per prefix, the number of the last article stored
    QHash<double, QString> m_tarifas; // VAT percentage -> its lowest rate code, read once per run
    QHash<QString, bool> m_grupos;   // group code -> the company has it, read once per run
    QSet<QString> m_columnas;
    QHash<QString, Clase> m_propios; // the article's own data a line may give, and its class
    bool m_solo_columnas = false;
    TNuevoarti::Modo m_modo;
    int m_digitos;
    const QHash<QString, Clase> m_clases, m_clases_unidad; // of ARTICULO's and UNIDAD_ARTICULO's columns
    const QVariantMap m_base;                              // what a new article takes when the file says nothing
    std::unique_ptr<FbQuery> m_guardado;                    // the line's article as stored
    std::unique_ptr<FbQuery> m_anticipo;                    // the block's articles as stored
    QHash<QString, QVariantList> m_anticipados;             // code -> its stored row (empty: none), read ahead
    QSet<QString> m_escritos;                               // codes whose rows this run wrote since
};

class CargaGrupos : public Cargador
{
public:
    bool linea(const Valores &valores, QString &actual) override
    {
        bool con_subgrupo = false;
        for (const auto &[dato, valor] : valores) {
            if (dato == QLatin1String("GRUP_COD")) m_grupo = valor;
            else if (dato == QLatin1String("GRUP_NOM")) m_nombre = valor;
            else if (dato == QLatin1String("SUBG_COD")) {
                m_subgrupo = valor;
                con_subgrupo = true;
            } else if (dato == QLatin1String("SUBG_NOM")) m_nombre_sub = valor;
        }
        QList<Escritura> escrituras;
        if (!m_grupo.isEmpty()) {
            actual = m_grupo + QStringLiteral(" - ") + m_subgrupo;
            if (!existe(QStringLiteral("SELECT 1 FROM GRUPO WHERE GRUP_COD = ?"), {m_grupo}))
                escrituras << Escritura{QStringLiteral("GRUPO"), {{"GRUP_COD", m_grupo}, {"GRUP_NOM", nulo(m_nombre)}}};
            if (con_subgrupo &&
                !existe(QStringLiteral("SELECT 1 FROM SUBGRUPO WHERE GRUP_COD = ? AND SUBG_COD = ?"), {m_grupo, m_subgrupo}))
                escrituras << Escritura{QStringLiteral("SUBGRUPO"), {{"GRUP_COD", m_grupo}, {"SUBG_COD", m_subgrupo},
                                                                     {"SUBG_NOM", nulo(m_nombre_sub)}}};
        }
        m_subgrupo.clear();
        m_nombre_sub.clear();
        escriba(escrituras);
        return !escrituras.isEmpty();
    }

private:
    QString m_grupo, m_nombre, m_subgrupo, m_nombre_sub;
};

class CargaMarcas : public Cargador
{
public:
    bool linea(const Valores &valores, QString &actual) override
    {
        QString codigo, nombre;
        for (const auto &[dato, valor] : valores) {
            if (dato == QLatin1String("MARC_COD")) codigo = valor;
            else if (dato == QLatin1String("MARC_NOM")) nombre = valor;
        }
        actual = codigo;
        if (codigo.isEmpty() || existe(QStringLiteral("SELECT 1 FROM MARCAS WHERE MARC_COD = ?"), {codigo})) return false;
        fdm->Velmora.execute(QStringLiteral("INSERT INTO MARCAS (MARC_COD, MARC_NOM) VALUES (?, ?)"), {codigo, nulo(nombre)});
        return true;
    }
};

// The opening stock: lines gathered in memory, saved at the end as one entry.
class CargaSaldos : public Cargador
{
public:
    explicit CargaSaldos(const TImportacionInventario::Documento &d)
        : m_doc(d),
          m_incluido(fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("ARTICULOS"),
                                        QStringLiteral("IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA")) ==
                     QLatin1String("SI")),
          m_clases(clases(QStringLiteral("ENTRADAS_DETALLE"))),
          m_base{{"BODE_COD", d.bodega}, {"ENDE_ANULADO", "N"}, {"ENDE_TRANSMIT", "N"}, {"ENDE_CANT", 0.0}, {"ENDE_COSTO", 0.0}}
    {
    }

    // The article, unit factor and taxes of the block's lines in one call: each line's typed code
    // and the unit it will ask the factor of (its own when the file gives it after the code).
    void anticipe(const QList<const Valores *> &lineas) override
    {
        if (!fdmart) return;
        QList<LineasLeidas::Linea> l;
        l.reserve(lineas.size());
        for (const Valores *v : lineas) {
            LineasLeidas::Linea x;
            for (const auto &[dato, valor] : *v) {
                if (dato == QLatin1String("ENDE_CODBAR")) {
                    x.tecleado = valor;
                    x.unidad.clear();
                } else if (dato == QLatin1String("ENDE_UNIDAD"))
                    x.unidad = valor;
            }
            if (!x.tecleado.isEmpty()) l << std::move(x);
        }
        if (!m_leidas) m_leidas = std::make_unique<LineasLeidas>();
        m_leidas->lea(l);
    }
    // The read-ahead ends with the file.
    void termine() { m_leidas.reset(); }

    bool linea(const Valores &valores, QString &actual) override
    {
        static const QSet<QString> propios{"ENDE_CANT",  "ENDE_UNIDAD", "ENDE_COSTO", "ENDE_CONSUMO", "BODE_COD",
                                           "ENDE_LOTE",  "LOTE_VENCE",  "ENDE_STAND"};
        QVariantMap l = m_base;
        l.insert(QStringLiteral("ENDE_ITEM"), int(lineas.size()) + 1);
        QString codigo_archivo;
        for (const auto &[dato, valor] : valores) {
            if (dato == QLatin1String("TERC_NIT")) nit = valor;
            else if (dato == QLatin1String("ENTR_CONC")) concepto = valor;
            else if (dato == QLatin1String("ENDE_CODBAR")) {
                codigo_archivo = valor;
                QString cod, des, und;
                fdmart->busque_articulo(valor, cod, des, und);
                l.insert(QStringLiteral("ENDE_CODBAR"), valor);
                l.insert(QStringLiteral("ARTI_COD"), cod);
                l.insert(QStringLiteral("ENDE_UNIDAD"), und);
                l.insert(QStringLiteral("ENDE_DESC"), des);
            } else if (propios.contains(dato)) l.insert(dato, convierta(m_clases.value(dato, Clase::Texto), dato, valor));
        }
        const QString articulo = l.value(QStringLiteral("ARTI_COD")).toString();
        actual = articulo;
        if (articulo.isEmpty()) {
            if (principal) ErrorLog::setFolder(principal->Diraplicacion_silenciosa());
            ErrorLog::setUser(fdm->usuario);
            ErrorLog::append(QStringLiteral("Código de articulo no existe ") + codigo_archivo);
            throw Desconocido{codigo_archivo};
        }
        const double factor = fdmart->factor_unidad(articulo, l.value(QStringLiteral("ENDE_UNIDAD")).toString());
        double iva = 0, consumo = 0;
        fdmart->imptos_articulo(articulo, iva, consumo);
        const double cant = l.value(QStringLiteral("ENDE_CANT")).toDouble();
        const double costo = l.value(QStringLiteral("ENDE_COSTO")).toDouble();
        const double neto = costo * cant;
        const double impuesto = factor * cant * consumo;
        double monto = 0, total = 0;
        if (m_doc.ivainc == QLatin1String("N")) {
            monto = neto * iva / 100.0;
            total = neto + monto + impuesto;
        } else if (m_incluido) {
            monto = (neto - impuesto) * iva / (100.0 + iva);
            total = neto;
        } else {
            monto = neto * iva / (100.0 + iva);
            total = neto + impuesto;
        }
        l.insert(QStringLiteral("ENDE_FACTOR"), TfdmArt::fijo4(factor));
        l.insert(QStringLiteral("ENDE_IVAPORC"), TfdmArt::fijo4(iva));
        l.insert(QStringLiteral("ENDE_CONSUMO"), TfdmArt::fijo4(consumo));
        l.insert(QStringLiteral("ENDE_COSTO"), TfdmArt::fijo4(costo));
        l.insert(QStringLiteral("ENDE_COSTON"), TfdmArt::fijo4(costo));
        l.insert(QStringLiteral("ENDE_IVAMONTO"), TfdmArt::fijo4(monto));
        l.insert(QStringLiteral("ENDE_TOTAL"), TfdmArt::fijo4(total));
        l.insert(QStringLiteral("ENDE_TOTALN"), TfdmArt::fijo4(total));
        lineas << l;
        return true;
    }

    // An article code or bar code that names no article: listed, the line left out.
    struct Desconocido
    {
        QString codigo;
    };

    QList<QVariantMap> lineas;
    QString nit, concepto;

private:
    TImportacionInventario::Documento m_doc;
    bool m_incluido;
    const QHash<QString, Clase> m_clases; // of ENTRADAS_DETALLE's columns
    const QVariantMap m_base;             // what every line takes unless the file says otherwise
    std::unique_ptr<LineasLeidas> m_leidas;
};

// The save of the imported entry: as every entry's (number checked inside the save and
// advanced, id from the kind's procedure, one transaction), without posting, print or the
// next document; an entry without lines is saved too.
class GrabacionSaldos : public TGrabacionDocumento
{
public:
    GrabacionSaldos(TCapturaDocumento &d, TLineasDocumento &r) : TGrabacionDocumento(d, r, variante()) {}

private:
    static Variante variante()
    {
        Variante v;
        v.tipo = 11;
        v.sin_contabilizar = true;
        v.clave_consolidar = {QStringLiteral("INVENTARIO"), QStringLiteral("ENTRADAS"),
                              QStringLiteral("CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL")};
        return v;
    }
    bool admite_sin_lineas() const override { return true; }
    void imprima() override {}
    void siguiente() override {}
};

const QStringList &datos_reconocidos(int tipo)
{
    static const QList<QStringList> d{
        {"ARTI_COD",    "ARTI_DES",    "ARTI_DESCORTA", "ARTI_OBS",    "ARTI_UNIDAD", "GRUP_COD",     "SUBG_COD",
         "MARC_COD",    "FABR_COD",    "ARTI_CONSUMO",  "ARTI_IMPBA",  "ARTI_IMPUP",  "ARTI_ISVTA",   "ARTI_EXIST",
         "ARTI_PRECIO", "ARTI_ENSAMBLE", "ARTI_PESO",   "ARTI_ALTO",   "ARTI_ANCHO",  "ARTI_LARGO",   "ARTI_DIAS",
         "ARTI_MAX",    "ARTI_MIN",    "ARTI_DIANALIS", "ARTI_INVIMA", "ARTI_INVIMAV", "ARTI_CUM",    "ARTI_IUM",
         "ARTI_TIVA",   "ARTI_IVA",    "COBA_COD",      "UNAR_UNIDAD", "UNAR_FACCAN", "UNAR_FACPRE"},
        {"GRUP_COD", "GRUP_NOM", "SUBG_COD", "SUBG_NOM"},
        {"MARC_COD", "MARC_NOM"},
        {"TERC_NIT", "ENTR_CONC", "ENDE_CODBAR", "ENDE_CANT", "ENDE_UNIDAD", "ENDE_COSTO", "ENDE_CONSUMO", "BODE_COD",
         "ENDE_LOTE", "LOTE_VENCE", "ENDE_STAND"}};
    static const QStringList vacio;
    return tipo >= 0 && tipo < d.size() ? d[tipo] : vacio;
}
} // namespace

TImportacionInventario::Ajustes &TImportacionInventario::traspaso()
{
    static Ajustes a;
    return a;
}

QStringList TImportacionInventario::tipos()
{
    return {QStringLiteral("Artículos"), QStringLiteral("Grupos y subgrupos"), QStringLiteral("Marcas"),
            QStringLiteral("Saldos iniciales/Entradas")};
}

QList<TImportacionInventario::Mapeo> TImportacionInventario::mapeo(int tipo)
{
    QList<Mapeo> r;
    const auto filas = fdm->Velmora.select(
        QStringLiteral("SELECT I.IMIN_DATO, COALESCE(N.DESCRIPCION, I.IMIN_DATO), I.IMIN_COLUMNA, I.IMIN_ANCHO "
                       "FROM IMPORTACION_INVENTARIO I LEFT JOIN NOMBRES_CAMPOS N ON N.NOMBRE = I.IMIN_DATO "
                       "WHERE I.IMIN_TIPO = ? ORDER BY I.IMIN_COLUMNA, I.IMIN_DATO"),
        {tipo});
    for (const QVariantList &f : filas) {
        Mapeo m;
        m.dato = f.value(0).toString().trimmed();
        m.nombre = f.value(1).toString().trimmed();
        m.columna = f.value(2).toInt();
        m.ancho = f.value(3).toInt();
        r << m;
    }
    return r;
}

QList<TImportacionInventario::Prefijo> TImportacionInventario::prefijos()
{
    TCapturaDocumento doc(definicion_entrada());
    doc.refresque_listas();
    QList<Prefijo> r;
    for (const QVariantMap &p : doc.prefijos)
        r << Prefijo{p.value(QStringLiteral("PREF_PRE")).toString(),
                     Tfdm::complete_numero(p.value(QStringLiteral("PREF_ACTUAL")).toString()),
                     p.value(QStringLiteral("PREF_IVAINC")).toString()};
    return r;
}

QStringList TImportacionInventario::bodegas()
{
    QStringList r;
    for (const QVariantList &f : fdm->Velmora.select(QStringLiteral("SELECT BODE_COD FROM BODEGA ORDER BY BODE_COD")))
        r << f.value(0).toString();
    return r;
}

QString TImportacionInventario::revise_documento(Documento &d)
{
    d.numero = d.numero.trimmed();
    if (d.prefijo.isEmpty()) return QStringLiteral("Debe crear antes un prefijo válido para el documento.");
    if (d.numero.isEmpty()) return QStringLiteral("Debe indicar un número de documento.");
    if (d.numero.size() <= 5) d.numero = Tfdm::complete_numero(d.numero);
    if (!d.fecha.isValid()) return QStringLiteral("Debe indicar la fecha del documento.");
    if (!existe(QStringLiteral("SELECT 1 FROM BODEGA WHERE BODE_COD = ?"), {d.bodega}))
        return QStringLiteral("La bodega indicada no existe.");
    if (existe(QStringLiteral("SELECT 1 FROM ENTRADAS WHERE PREF_PRE = ? AND ENTR_NUMERO = ? AND ENTR_ID <> 0"),
               {d.prefijo, d.numero}))
        return QStringLiteral("El número %1 %2 ya fue registrado por otra entrada; indique otro número.").arg(d.prefijo, d.numero);
    return {};
}

TImportacionInventario::Resultado TImportacionInventario::importe(int tipo, const QList<Mapeo> &mapeo,
                                                                  const Archivo &archivo, const Documento &documento)
{
    Resultado r;
    QFile f(archivo.ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        r.abierto = false;
        return r;
    }
    QList<Mapeo> activos;
    for (const Mapeo &m : mapeo)
        if (m.importar && datos_reconocidos(tipo).contains(m.dato)) activos << m;
    std::stable_sort(activos.begin(), activos.end(), [](const Mapeo &a, const Mapeo &b) { return a.columna < b.columna; });

    std::unique_ptr<Cargador> cargador;
    CargaSaldos *saldos = nullptr;
    switch (tipo) {
    case Articulos: cargador = std::make_unique<CargaArticulos>(); break;
    case Grupos: cargador = std::make_unique<CargaGrupos>(); break;
    case Marcas: cargador = std::make_unique<CargaMarcas>(); break;
    case Saldos: {
        auto s = std::make_unique<CargaSaldos>(documento);
        saldos = s.get();
        cargador = std::move(s);
        break;
    }
    default: return r;
    }
    cargador->resultado = &r;
    for (const Mapeo &m : std::as_const(activos)) cargador->nombres.insert(m.dato, m.nombre);

    Delimitado::Lector::Opciones op;
    op.separador = archivo.separador;
    op.delimitador = archivo.delimitador;
    Delimitado::Lector lector(f, op);
    const qint64 tamano = std::max<qint64>(1, f.size());
    const qint64 paso = std::max<qint64>(1, tamano / 100);
    qint64 siguiente_aviso = 0;
    QString actual;
    bool malas = false; // kind 3: a bad line stores nothing
    FbConnection &c = fdm->Velmora;
    {
        // Master data: the file in one transaction, one write statement per line. The opening stock only
        // reads here (one kept read transaction); its entry is written at the end.
        std::unique_ptr<FbTransaction> t = std::make_unique<FbTransaction>(
            c, saldos ? FbTransaction::KeptReadScope : FbTransaction::Scope);
        // The entry's lines are checked at one moment, the document's.
        std::optional<TfdmArt::MomentoDocumento> momento;
        if (saldos && fdmart) momento.emplace(*fdmart);
        const std::optional<bool> leido = FbConnection::guarded([&]() -> bool {
            // The lines come in blocks, so a loader may read ahead what they will ask.
            struct Leida
            {
                Delimitado::Linea linea;
                qint64 leidos = 0;
                Cargador::Valores valores;
            };
            constexpr int kBloque = 64;
            QList<Leida> bloque;
            bloque.reserve(kBloque);
            for (bool fin = false; !fin;) {
                bloque.clear();
                while (bloque.size() < kBloque) {
                    Leida x;
                    if (!lector.siguiente(x.linea)) {
                        fin = true;
                        break;
                    }
                    x.leidos = lector.leidos();
                    if (x.linea.estado == Delimitado::Linea::Bien)
                        for (const Mapeo &m : std::as_const(activos)) {
                            QString valor = x.linea.campo(m.columna);
                            if (!valor.isEmpty()) x.valores << qMakePair(m.dato, std::move(valor));
                        }
                    bloque << std::move(x);
                }
                QList<const Cargador::Valores *> adelante;
                for (const Leida &x : std::as_const(bloque))
                    if (x.linea.estado == Delimitado::Linea::Bien) adelante << &x.valores;
                if (!adelante.isEmpty()) cargador->anticipe(adelante);
                for (const Leida &x : std::as_const(bloque)) {
                    const Delimitado::Linea &l = x.linea;
                    if (x.leidos >= siguiente_aviso) {
                        siguiente_aviso = x.leidos + paso;
                        if (progreso) progreso(int(x.leidos * 100 / tamano), actual);
                        if (cancelar && cancelar()) {
                            r.cancelado = true;
                            return false; // the transaction rolls back
                        }
                    }
                    ++r.leidas;
                    if (l.estado != Delimitado::Linea::Bien) {
                        r.rechazos << Rechazo{l.numero, motivo_lector(l.estado)};
                        malas = true;
                        continue;
                    }
                    const Cargador::Valores &v = x.valores;
                    if (saldos) {
                        try {
                            if (cargador->linea(v, actual)) ++r.guardadas;
                        } catch (const CargaSaldos::Desconocido &d) {
                            r.rechazos << Rechazo{l.numero, QStringLiteral("Código de articulo no existe ") + d.codigo};
                        } catch (const Conversion &e) {
                            r.rechazos << Rechazo{l.numero, e.motivo};
                            malas = true;
                        }
                        continue;
                    }
                    const qsizetype nuevos = r.articulos_nuevos.size();
                    try {
                        // The line's one write statement fails whole: nothing of it stays.
                        if (const std::optional<QString> error = FbConnection::refusal([&] {
                                if (cargador->linea(v, actual)) ++r.guardadas;
                            })) {
                            r.articulos_nuevos.resize(nuevos);
                            r.rechazos << Rechazo{l.numero, fdm->traduzca_error(*error, nullptr, false)};
                        }
                    } catch (const Conversion &e) {
                        r.articulos_nuevos.resize(nuevos);
                        r.rechazos << Rechazo{l.numero, e.motivo};
                    }
                }
            }
            if (progreso) progreso(100, actual);
            if (!saldos) {
                t->commit();
                r.grabado = true;
            }
            return true;
        });
        if (saldos) saldos->termine();
        if (!leido) r.articulos_nuevos.clear();
        if (!leido.value_or(false)) return r;
    }

    if (saldos) {
        if (malas) return r;
        TCapturaDocumento doc(definicion_entrada());
        doc.refresque_listas();
        doc.nuevo();
        const QVariantMap cab{{"TIDO_COD", 11},
                              {"PREF_PRE", documento.prefijo},
                              {"ENTR_NUMERO", documento.numero},
                              {"ENTR_FECHA", documento.fecha},
                              {"BODE_COD", documento.bodega},
                              {"ENTR_CONC", saldos->concepto.isEmpty() ? QStringLiteral("SALDOS INCIALES DE INVENTARIO")
                                                                       : saldos->concepto},
                              {"ENTR_REFER", QString()},
                              {"ENTR_IMPTOS", documento.ivainc},
                              {"ENTR_ANULADO", "N"},
                              {"ENTR_TRANSMIT", "N"}};
        for (auto it = cab.cbegin(); it != cab.cend(); ++it) doc.asigne(it.key(), it.value());
        if (!saldos->nit.isEmpty()) {
            doc.asigne(QStringLiteral("TERC_NIT"), saldos->nit);
            // The header carries its third party's name, as every entry does.
            if (fdmter) doc.asigne(QStringLiteral("ENTR_NOMTERC"), fdmter->nom_tercero(saldos->nit));
        }
        for (const QVariantMap &l : std::as_const(saldos->lineas)) doc.agregue_linea(l);
        TLineasDocumento reglas(documento_entrada().lineas, {});
        GrabacionSaldos g(doc, reglas);
        if (!g.grabe()) return r;
        r.grabado = true;
        r.id_entrada = g.id();
        r.numero_entrada = doc.valor(QStringLiteral("ENTR_NUMERO")).toString();
        return r;
    }

    if (tipo == Articulos && !r.articulos_nuevos.isEmpty() && TReplica::replicar_articulos()) {
        const QStringList codigos = r.articulos_nuevos;
        r.companias_copiadas = TReplica::replique(
            QStringLiteral("A"), codigos,
            [&](FbConnection &destino, const TReplica::Compania &cia) {
                for (const QString &k : codigos) copie_articulo(destino, cia.codigo, k);
            },
            estado);
        fdm->ConReplica.disconnect();
    }
    return r;
}

void TImportacionInventario::copie_articulo(FbConnection &destino, const QString &compania, const QString &codigo)
{
    static const QStringList cols{"ARTI_COD",   "ARTI_DES",   "GRUP_COD",    "SUBG_COD",   "MARC_COD",     "ARTI_DESVAR",
                                  "ARTI_TIPO",  "ARTI_EXIST", "ARTI_FECHA",  "ARTI_UNIDAD", "ARTI_PRECIO", "TAIV_COD",
                                  "ARTI_CONSUMO", "ARTI_MAX", "ARTI_MIN",    "ARTI_LARGO", "ARTI_ANCHO",   "ARTI_ALTO",
                                  "ARTI_PESO",  "ARTI_OBS",   "ARTI_DIAS",   "ESAR_COD",   "ARTI_DESCORTA", "ARTI_CUM",
                                  "ARTI_INVIMA"};
    static const QSet<QString> nulos{"SUBG_COD", "MARC_COD"};
    static const QSet<QString> ceros{"ARTI_PRECIO", "ARTI_MAX", "ARTI_MIN", "ARTI_LARGO", "ARTI_ANCHO",
                                     "ARTI_ALTO",   "ARTI_PESO", "ARTI_DIAS"};
    static const QSet<QString> textos{"ARTI_OBS", "ARTI_INVIMA"};
    QVariantList v = fdm->Velmora.selectRow(
        QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ARTICULO WHERE ARTI_COD = ?"), {codigo});
    if (v.isEmpty()) return;
    QStringList marcas, mostrados;
    for (int i = 0; i < cols.size(); ++i) {
        const bool vacio = v[i].isNull() || !v[i].isValid() || v[i].toString().trimmed().isEmpty();
        if (vacio && nulos.contains(cols[i])) v[i] = QVariant();
        else if (vacio && ceros.contains(cols[i])) v[i] = 0;
        else if (vacio && textos.contains(cols[i])) v[i] = QString();
        marcas << QStringLiteral("?");
        mostrados << (v[i].isNull() || !v[i].isValid() ? QStringLiteral("NULL") : v[i].toString());
    }
    const QString sql = QStringLiteral("UPDATE OR INSERT INTO ARTICULO (%1) VALUES (%2) MATCHING (ARTI_COD)")
                            .arg(cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    ExchangeLog::append(QStringLiteral("\\REPLICA.TXT"),
                        compania + QLatin1Char(',') + sql + QStringLiteral(" [") + mostrados.join(QStringLiteral(", ")) +
                            QLatin1Char(']'));
    destino.execute(sql, v);
}

QString TImportacionInventario::informe(const Resultado &r)
{
    if (!r.abierto)
        return QStringLiteral("Error al abrir el archivo, asegúrece que el nombre sea correcto y que no esté abierto en otra "
                              "aplicación en este momento.");
    if (r.cancelado) return QStringLiteral("Importación cancelada; no se grabó ningún dato.");
    QString t = r.grabado ? QStringLiteral("Importación finalizada.")
                          : QStringLiteral("La importación no grabó ningún dato; corrija el archivo e intente de nuevo.");
    if (r.grabado && r.id_entrada != 0) t += QStringLiteral(" Entrada número %1.").arg(r.numero_entrada);
    if (r.rechazos.isEmpty()) return t;
    t += QStringLiteral("\n\nLíneas no importadas:");
    constexpr int kMostradas = 30;
    for (int i = 0; i < r.rechazos.size() && i < kMostradas; ++i)
        t += QStringLiteral("\nLínea %1: %2").arg(r.rechazos[i].linea).arg(r.rechazos[i].motivo);
    if (r.rechazos.size() > kMostradas) t += QStringLiteral("\n... y %1 líneas más.").arg(r.rechazos.size() - kMostradas);
    return t;
}
