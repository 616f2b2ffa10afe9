/*
 * Groups rows of named values into a cross table and stores its layout as JSON. clave() turns each
 * value into a text key, and those keys serve as row headings, column headings and filter choices
 * alike, so a change in its format also affects saved filters. calcule() filters the rows, gathers
 * them by row and column key, and then lays the sorted result out in arrays with totals. Diseno
 * carries the layout between calcule() and the template file.
 */
#include "platform/pivote.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace {
// The position in these lists is the enum's number, and the words are what templates hold:
// reordering or renaming them changes how saved files are read.
const char *const kPartes[] = {"valor", "anio", "mes", "dia", "dia_semana"};
const char *const kAgregados[] = {"suma", "cuenta", "minimo", "maximo"};
const char *const kDias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};

template <typename E, size_t N> QString texto_de(E e, const char *const (&nombres)[N])
{
    const size_t i = size_t(e);
    return i < N ? QString::fromLatin1(nombres[i]) : QString();
}
template <typename E, size_t N> E de_texto(const QString &t, const char *const (&nombres)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (t == QLatin1String(nombres[i])) return E(i);
    // An unknown or missing word falls back to the first entry, "valor" or "suma", so a template
    // still loads.
    return E(0);
}

QJsonArray ejes(const QList<Pivote::Eje> &l)
{
    QJsonArray a;
    for (const Pivote::Eje &e : l) a.append(QJsonObject{{"campo", e.campo}, {"parte", texto_de(e.parte, kPartes)}});
    return a;
}
QList<Pivote::Eje> ejes(const QJsonArray &a)
{
    QList<Pivote::Eje> l;
    for (const QJsonValue &v : a) {
        const QJsonObject o = v.toObject();
        // An axis without a field could not group anything and is dropped.
        if (o.value("campo").toString().isEmpty()) continue;
        l.append({o.value("campo").toString(), de_texto<Pivote::Parte>(o.value("parte").toString(), kPartes)});
    }
    return l;
}

QStringList clave_fila(const QVariantMap &f, const QList<Pivote::Eje> &ejes)
{
    // One text per axis, in axis order. Without axes the key is an empty list, so all rows fall
    // into a single group.
    QStringList k;
    k.reserve(ejes.size());
    for (const Pivote::Eje &e : ejes) k << Pivote::clave(f.value(e.campo), e.parte);
    return k;
}

void acumule(double &a, double v, Pivote::Agregado g, bool primero)
{
    switch (g) {
    case Pivote::Agregado::Suma: a += v; break;
    case Pivote::Agregado::Cuenta: a += 1; break;
    // The first value replaces the starting 0; otherwise the minimum of 5 and 8 would come out as
    // 0. Sums and counts do start from that 0.
    case Pivote::Agregado::Minimo: a = primero ? v : std::min(a, v); break;
    case Pivote::Agregado::Maximo: a = primero ? v : std::max(a, v); break;
    }
}
} // namespace

QString Pivote::clave(const QVariant &v, Parte p)
{
    // Null, and below a value that is no date when a date part is asked for, share the empty key
    // and so form one group that sorts first.
    if (!v.isValid() || v.isNull()) return QString();
    if (p == Parte::Valor) {
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        return v.toString().trimmed();
    }
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    if (!d.isValid()) return QString();
    switch (p) {
    // Year first and fixed width, so that sorting the texts also sorts the dates.
    case Parte::Anio: return d.toString(QStringLiteral("yyyy"));
    case Parte::Mes: return d.toString(QStringLiteral("yyyy/MM"));
    case Parte::Dia: return d.toString(QStringLiteral("yyyy/MM/dd"));
    // Numbered so the days sort Monday first.
    case Parte::DiaSemana: return QString::number(d.dayOfWeek()) + QLatin1Char(' ') + QString::fromUtf8(kDias[d.dayOfWeek() - 1]);
    default: return QString();
    }
}

QString Pivote::nombre_eje(const Eje &e)
{
    // Indexed by the part, in the same order as kPartes. A field FECHA by month is named
    // "FECHA.Mes", the form calcule() expects in the filter keys.
    static const char *const sufijos[] = {"", ".Año", ".Mes", ".Día", ".Día semana"};
    return e.campo + QString::fromUtf8(sufijos[int(e.parte)]);
}

QString Pivote::nombre_plantilla(const QString &nombre)
{
    QString n = nombre.trimmed();
    // Cut at the first ".mds" in any case, so "Ventas.MDS" becomes "Ventas.mds" and the extension
    // is never doubled.
    const int i = int(n.indexOf(QLatin1String(".mds"), 0, Qt::CaseInsensitive));
    if (i >= 0) n.truncate(i);
    return n + QStringLiteral(".mds");
}

void Pivote::defina_campos(const QList<std::pair<QString, QString>> &campos)
{
    m_campos.clear();
    m_etiquetas.clear();
    for (const auto &[c, e] : campos) {
        m_campos << c;
        m_etiquetas.insert(c, e);
    }
}

QString Pivote::etiqueta_campo(const QString &campo) const
{
    return m_etiquetas.value(campo, campo);
}

QStringList Pivote::valores(const Eje &e) const
{
    QStringList r;
    // Goes over all rows, filtered or not, so a value that a filter leaves out can still be
    // chosen. The order is that of text: "10" comes before "9".
    for (const QVariantMap &f : m_filas) {
        const QString k = clave(f.value(e.campo), e.parte);
        if (!r.contains(k)) r << k;
    }
    std::sort(r.begin(), r.end());
    return r;
}

Pivote::Resultado Pivote::calcule(const Diseno &d) const
{
    Resultado r;
    r.medidas = int(d.medidas.size());
    const int m = r.medidas;
    // The filters by axis name, resolved once.
    QList<std::pair<Eje, QStringList>> filtros;
    for (auto it = d.filtros.constBegin(); it != d.filtros.constEnd(); ++it) {
        Eje e;
        // Takes the axis name apart again: "FECHA.Mes" gives the field FECHA, and the loop finds
        // the part whose nombre_eje() equals the whole key.
        const int punto = int(it.key().indexOf(QLatin1Char('.')));
        e.campo = punto < 0 ? it.key() : it.key().left(punto);
        for (int p = 0; p < 5; ++p)
            if (nombre_eje({e.campo, Parte(p)}) == it.key()) e.parte = Parte(p);
        filtros.append({e, it.value()});
    }
    // Cells gathered by key, sorted afterwards.
    struct Acum
    {
        QVector<double> v;
        QVector<bool> hay;
    };
    QMap<QStringList, QMap<QStringList, Acum>> tabla;
    QMap<QStringList, bool> columnas;
    for (const QVariantMap &f : m_filas) {
        bool pasa = true;
        // A row must pass every filter. One with an empty list of values lets no row through.
        for (const auto &[e, permitidos] : filtros)
            if (!permitidos.contains(clave(f.value(e.campo), e.parte))) {
                pasa = false;
                break;
            }
        if (!pasa) continue;
        const QStringList kf = clave_fila(f, d.filas), kc = clave_fila(f, d.columnas);
        // Column keys are collected apart because a single row group may lack some of them.
        columnas.insert(kc, true);
        Acum &a = tabla[kf][kc];
        // A cell just created by the lookup has no slots yet; it gets one per measure.
        if (a.v.isEmpty()) {
            a.v.fill(0, m);
            a.hay.fill(false, m);
        }
        for (int i = 0; i < m; ++i) {
            const Medida &me = d.medidas[i];
            acumule(a.v[i], f.value(me.campo).toDouble(), me.agregado, !a.hay[i]);
            a.hay[i] = true;
        }
    }
    // QMap keeps its keys in order, so rows and columns come out sorted by their first axis, then
    // the next.
    r.filas = tabla.keys();
    r.columnas = columnas.keys();
    // Each column takes m neighbouring slots: with 2 measures, measure 1 of column 3 is at 3 * 2 +
    // 1 = 7. Combinations without rows stay 0.
    r.celdas.fill(QVector<double>(r.columnas.size() * m, 0), r.filas.size());
    r.total_filas.fill(QVector<double>(m, 0), r.filas.size());
    r.total_columnas.fill(QVector<double>(m, 0), r.columnas.size());
    r.total.fill(0, m);
    QVector<QVector<bool>> hay_col(r.columnas.size(), QVector<bool>(m, false));
    QVector<bool> hay_total(m, false);
    for (int fi = 0; fi < r.filas.size(); ++fi) {
        const QMap<QStringList, Acum> &fila = tabla[r.filas[fi]];
        QVector<bool> hay_fila(m, false);
        for (int ci = 0; ci < r.columnas.size(); ++ci) {
            auto it = fila.constFind(r.columnas[ci]);
            // An absent cell is skipped rather than taken as 0, which would spoil minimum and
            // maximum totals.
            if (it == fila.constEnd()) continue;
            for (int i = 0; i < m; ++i) {
                const double v = it->v[i];
                const Agregado g = d.medidas[i].agregado;
                r.celdas[fi][ci * m + i] = v;
                // Counts and sums add up; a minimum or maximum of the parts is the whole's.
                const Agregado t = g == Agregado::Cuenta ? Agregado::Suma : g;
                // Cells counting 2 and 3 total 5 this way; under Cuenta each would add just 1 and
                // give 2.
                acumule(r.total_filas[fi][i], v, t, !hay_fila[i]);
                acumule(r.total_columnas[ci][i], v, t, !hay_col[ci][i]);
                acumule(r.total[i], v, t, !hay_total[i]);
                hay_fila[i] = hay_col[ci][i] = hay_total[i] = true;
            }
        }
    }
    return r;
}

QJsonObject Pivote::Diseno::json() const
{
    QJsonArray ms;
    for (const Medida &x : medidas) ms.append(QJsonObject{{"campo", x.campo}, {"agregado", texto_de(x.agregado, kAgregados)}});
    QJsonObject fs;
    for (auto it = filtros.constBegin(); it != filtros.constEnd(); ++it) fs.insert(it.key(), QJsonArray::fromStringList(it.value()));
    return QJsonObject{{"formato", "pivote 1"}, {"filas", ejes(filas)}, {"columnas", ejes(columnas)}, {"medidas", ms},
                       {"filtros", fs}};
}

Pivote::Diseno Pivote::Diseno::de_json(const QJsonObject &o)
{
    // Missing or mistyped members read as empty arrays, so an incomplete object gives a smaller
    // layout, not an error.
    Diseno d;
    d.filas = ejes(o.value("filas").toArray());
    d.columnas = ejes(o.value("columnas").toArray());
    for (const QJsonValue &v : o.value("medidas").toArray()) {
        const QJsonObject x = v.toObject();
        if (x.value("campo").toString().isEmpty()) continue;
        d.medidas.append({x.value("campo").toString(), de_texto<Agregado>(x.value("agregado").toString(), kAgregados)});
    }
    const QJsonObject fs = o.value("filtros").toObject();
    for (auto it = fs.constBegin(); it != fs.constEnd(); ++it) {
        QStringList l;
        for (const QJsonValue &v : it.value().toArray()) l << v.toString();
        d.filtros.insert(it.key(), l);
    }
    return d;
}

bool Pivote::Diseno::guarde(const QString &archivo) const
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), which returns
    // false after a failed write. An existing template survives a failure.
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QJsonDocument(json()).toJson(QJsonDocument::Indented));
    return f.commit();
}

bool Pivote::Diseno::lea(const QString &archivo, Diseno &d)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QJsonParseError e;
    // At most 4 MiB are read; a longer object is cut and then fails to parse.
    const QJsonDocument doc = QJsonDocument::fromJson(f.read(4 * 1024 * 1024), &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject()) return false;
    // Assigned only after the parse succeeded, so on false the caller's layout is unchanged.
    d = de_json(doc.object());
    return true;
}
