/*
 * Supplies the values a layout asks for by item name. Derived classes register header and line
 * items as closures in two tables, then load the main rows, any extra line sources and the ledger
 * entries. During printing, header items are evaluated on the first row, line items on the row at
 * c.fila, and ledger items on that row of the book in c.libro. A name without an entry gives an
 * empty value, not an error. Column values pass through valor and texto, which fix their format.
 */
#include "printing/impresiondocumento.h"

#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "printing/itemscomunes.h"
#include "shell/tipodocumento.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QDateTime>
#include <QTime>

ImpresionDocumento::ImpresionDocumento(FbConnection &conn, int tipo, qint64 id) : m_conn(conn), m_tipo(tipo), m_id(id) {}

QList<FilaImpresion> ImpresionDocumento::lea(FbConnection &conn, const QString &sql, const QVariantList &parametros)
{
    return FilaImpresion::lea(conn, sql, parametros);
}

// A query that joins header and items can return one row with columna_item null when the document
// has no items. That row stays in m_filas to feed the header items, but m_lineas becomes 0 so it
// is not a detail line. The fixed values are cleared because they came from the former rows.
void ImpresionDocumento::lea_filas(const QString &sql, const QVariantList &parametros, const QString &columna_item)
{
    m_filas = lea(m_conn, sql, parametros);
    m_fijas.clear();
    m_lineas = int(m_filas.size());
    if (m_lineas == 1 && m_filas.first().value(columna_item).isNull()) m_lineas = 0;
}

void ImpresionDocumento::cabecera(const QString &nombre, Valor::Tipo tipo, const QString &columna)
{
    m_cabecera.insert(nombre, [tipo, c = std::make_shared<ColumnaFila>(columna)](const FilaImpresion &f) { return valor(tipo, c->de(f)); });
}

void ImpresionDocumento::cabecera(const QString &nombre, Calculo calculo)
{
    m_cabecera.insert(nombre, std::move(calculo));
}

// Computes the item at its first use and returns that stored value until lea_filas clears it; the
// row passed in later calls is ignored.
void ImpresionDocumento::cabecera_fija(const QString &nombre, Calculo calculo)
{
    m_cabecera.insert(nombre, [this, nombre, calculo = std::move(calculo)](const FilaImpresion &f) {
        auto it = m_fijas.constFind(nombre);
        if (it == m_fijas.constEnd()) it = m_fijas.insert(nombre, calculo(f));
        return *it;
    });
}

void ImpresionDocumento::linea(const QString &nombre, Valor::Tipo tipo, const QString &columna)
{
    m_linea.insert(nombre, [tipo, c = std::make_shared<ColumnaFila>(columna)](const FilaImpresion &f) { return valor(tipo, c->de(f)); });
}

void ImpresionDocumento::linea(const QString &nombre, Calculo calculo)
{
    m_linea.insert(nombre, std::move(calculo));
}

// Sources count from 1 because 0 stands for the main rows: the first call returns 1, and its rows
// live in m_otras[0].
int ImpresionDocumento::agregue_fuente()
{
    m_otras.append(QList<FilaImpresion>());
    return int(m_otras.size());
}

void ImpresionDocumento::filas_fuente(int fuente, QList<FilaImpresion> filas)
{
    if (fuente >= 1 && fuente <= m_otras.size()) m_otras[fuente - 1] = std::move(filas);
}

// The calculation shares one table with the main line items, so an item name belongs to a single
// source, recorded in m_fuenteDe.
void ImpresionDocumento::linea(int fuente, const QString &nombre, Valor::Tipo tipo, const QString &columna)
{
    linea(nombre, tipo, columna);
    m_fuenteDe.insert(nombre, fuente);
}

void ImpresionDocumento::linea(int fuente, const QString &nombre, Calculo calculo)
{
    linea(nombre, std::move(calculo));
    m_fuenteDe.insert(nombre, fuente);
}

// The main source answers with m_lineas, not the size of m_filas, so a lone row without an item
// counts as none.
int ImpresionDocumento::filas(int fuente) const
{
    if (fuente <= 0) return m_lineas;
    return fuente <= m_otras.size() ? int(m_otras.at(fuente - 1).size()) : 0;
}

// No row, a null and a blank text all come out as nothing, so a caller cannot tell a missing
// record from an empty field.
Valor ImpresionDocumento::busque(const QString &sql, const QVariantList &parametros)
{
    const QVariantList r = m_conn.selectRow(sql, parametros);
    if (r.isEmpty()) return Valor::nada();
    const QString t = texto(r.value(0));
    return t.isEmpty() ? Valor::nada() : Valor::txt(t);
}

// Doubles get four decimals and a point whatever the locale: 1234.5 becomes 1234.5000. Types
// without a case of their own, integers included, go through toString and are trimmed, which
// removes the padding of CHAR columns.
QString ImpresionDocumento::texto(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case QMetaType::Double: return QString::number(v.toDouble(), 'f', 4);
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray());
    default: return v.toString().trimmed();
    }
}

// A null amount stays an empty text of its kind, while zero becomes 0.0000, so the two remain
// distinct.
Valor ImpresionDocumento::valor(Valor::Tipo tipo, const QVariant &v)
{
    if (tipo == Valor::Numero || tipo == Valor::Moneda || tipo == Valor::Porcentaje) {
        if (!v.isValid() || v.isNull()) return Valor::de(tipo, QString());
        return Valor::de(tipo, QString::number(v.toDouble(), 'f', 4));
    }
    return Valor::de(tipo, texto(v));
}

// Null or non-numeric cells add 0.
double ImpresionDocumento::suma_lineas(const QString &columna) const
{
    double s = 0;
    for (int i = 0; i < m_lineas; ++i) s += numero(m_filas.at(i), columna);
    return s;
}

double ImpresionDocumento::numero(const FilaImpresion &fila, const QString &columna)
{
    bool ok = false;
    const double v = fila.value(columna).toDouble(&ok);
    return ok ? v : 0.0;
}

Valor ImpresionDocumento::de(const QHash<QString, Calculo> &tabla, const QString &nombre, const FilaImpresion &fila)
{
    const auto it = tabla.constFind(nombre);
    return it == tabla.constEnd() ? Valor::nada() : it.value()(fila);
}

// Common items win over a registered item of the same name. Without rows the calculation still
// runs, on an empty row, so it must cope with missing columns.
Valor ImpresionDocumento::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    if (auto v = ItemsComunes::valor(nombre, m_conn, m_tipo, m_id, c.pagina)) return *v;
    static const FilaImpresion vacia;
    return de(m_cabecera, nombre, m_filas.isEmpty() ? vacia : m_filas.first());
}

// The index is checked against the item's own source, so lists of unequal length can print side by
// side: with five main rows and two in source 1, index 3 gives nothing for the items of source 1.
Valor ImpresionDocumento::detalle(const QString &nombre, const ContextoImpresion &c)
{
    const int f = fuente_de(nombre);
    if (c.fila < 0 || c.fila >= filas(f)) return Valor::nada();
    return de(m_linea, nombre, f == 0 ? m_filas.at(c.fila) : m_otras.at(f - 1).at(c.fila));
}

// Finds the calculation once, sparing the lookup by name on each line. Rows are still read at call
// time, so reloaded rows are seen, but an item registered again later is not. The closure points
// to this object and must not outlive it.
ItemDetalle ImpresionDocumento::resuelva_detalle(const QString &nombre)
{
    const auto it = m_linea.constFind(nombre);
    if (it == m_linea.constEnd()) return [](const ContextoImpresion &) { return Valor::nada(); };
    const int f = fuente_de(nombre);
    return [this, f, calculo = it.value()](const ContextoImpresion &c) {
        if (c.fila < 0 || c.fila >= filas(f)) return Valor::nada();
        return calculo(f == 0 ? m_filas.at(c.fila) : m_otras.at(f - 1).at(c.fila));
    };
}

// Returns a reference into the list or to the static empty row, so do not pass a temporary list.
const FilaImpresion &ImpresionDocumento::fila_de(const QList<FilaImpresion> &filas, qsizetype i)
{
    static const FilaImpresion vacia;
    return i >= 0 && i < filas.size() ? filas.at(i) : vacia;
}

void ImpresionDocumento::lea_contables(const QStringList &libros)
{
    m_contables.clear();
    for (const QString &libro : libros)
        m_contables.insert(libro, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(?, ?, ?)"), {m_tipo, m_id, libro}));
}

// A book that was not loaded, or a row past its end, goes on with an empty row, so a known item
// keeps the kind its table entry declares.
Valor ImpresionDocumento::contable(const QString &nombre, const ContextoImpresion &c)
{
    static const FilaImpresion vacia;
    const auto it = m_contables.constFind(c.libro);
    if (it == m_contables.constEnd() || c.fila < 0 || c.fila >= it->size()) return item_contable(nombre, c.libro, vacia);
    return item_contable(nombre, c.libro, it->at(c.fila));
}

namespace {
// Both names of an entry read the same query column. They are compared character for character
// with the requested name, so respelling one here breaks layouts that use it.
struct ItemContable
{
    const char *local, *niif, *columna;
    Valor::Tipo tipo;
};
const ItemContable itemsContables[] = {
    {"CUENTA CONTABLE", "CUENTA CONTABLE NIIF", "CUENTA", Valor::Texto},
    {"NOMBRE CUENTA CONTABLE", "NOMBRE CUENTA NIIT", "NOMCUENTA", Valor::Texto},
    {"TERCERO CONTABLE", "TERCERO CONTABLE NIIF", "NIT", Valor::Texto},
    {"NOMBRE TERCERO CONTABLE", "NOMBRE TERCERO NIIF", "NOMTERC", Valor::Texto},
    {"CONCEPTO CONTABLE", "CONCEPTO CONTABLE NIIF", "CONCEPTO", Valor::Texto},
    {"BASE CONTABLE", "BASE CONTABLE NIIF", "BASE", Valor::Numero},
    {"PORCENTAJE CONTABLE", "PORCENTAJE CONTABLE NIIF", "PORC", Valor::Numero},
    {"CENTRO CONTABLE", "CENTRO CONTABLE NIIF", "PROY", Valor::Texto},
    {"SUBCENTRO CONTABLE", "SUBCENTRO CONTABLE NIIF", "CENTRO", Valor::Texto},
    {"DEBITO CONTABLE", "DEBITO CONTABLE NIIF", "DEBITO", Valor::Numero},
    {"CREDITO CONTABLE", "CREDITO CONTABLE NIIF", "CREDITO", Valor::Numero},
    {"REFERENCIA CONTABLE", "REFERENCIA CONTABLE NIFF", "REF", Valor::Texto},
};
} // namespace

// Book C answers to the local names and any other code to the niif ones, so CUENTA CONTABLE NIIF
// asked with book C gives nothing.
Valor ImpresionDocumento::item_contable(const QString &nombre, const QString &libro, const FilaImpresion &linea)
{
    const bool local = libro == QLatin1String("C");
    for (const ItemContable &i : itemsContables)
        if (nombre == QLatin1String(local ? i.local : i.niif)) return valor(i.tipo, linea.value(QString::fromLatin1(i.columna)));
    return Valor::nada();
}

QStringList ImpresionDocumento::nombres_contables(const QString &libro)
{
    QStringList r;
    for (const ItemContable &i : itemsContables) r << QLatin1String(libro == QLatin1String("C") ? i.local : i.niif);
    return r;
}

// The origin moves to the image centre (600, 400) before the rotation, so the word turns about the
// middle; the text rectangle is symmetric about it. The alpha of 90 out of 255 lets the document
// show through.
QImage ImpresionDocumento::marca_anulado()
{
    QImage img(1200, 800, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(img.width() / 2.0, img.height() / 2.0);
    p.rotate(-25);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(220);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(200, 40, 40, 90));
    p.drawText(QRectF(-700, -200, 1400, 400), Qt::AlignCenter, QStringLiteral("ANULADO"));
    return img;
}


// Computes no figure: it names the items that belong together and, for some, the query that reads
// the stored value.
CifrasImpresion ImpresionDocumento::cifras_comerciales() const
{
    CifrasImpresion c;
    c.sumas = {{QStringLiteral("SUBTOTAL ITEM"), QStringLiteral("SUBTOTAL")},
               {QStringLiteral("IVA ITEM MONTO"), QStringLiteral("IVA TOTAL")},
               {QStringLiteral("IMPOCONSUMO ITEM"), QStringLiteral("TOTAL CONSUMO")}};
    c.subtotal = QStringLiteral("SUBTOTAL");
    c.total = QStringLiteral("TOTAL FACTURA");
    c.menos = {QStringLiteral("DESCUENTO PIE MONTO")};
    c.mas = {QStringLiteral("VALOR ADICIONAL"), QStringLiteral("IVA TOTAL"), QStringLiteral("TOTAL CONSUMO"),
             QStringLiteral("TOTAL IMP BEBIDAS AZUCARADAS"), QStringLiteral("TOTAL IMP ULTRAPROCESADOS"),
             QStringLiteral("TOTAL IMPUESTO BOLSA"), QStringLiteral("TOTAL INALC"), QStringLiteral("VALOR EXTRA")};
    c.neto = QStringLiteral("TOTAL A PAGAR");
    c.retenciones = {QStringLiteral("RETEFUENTE MONTO"), QStringLiteral("RETENCION IVA MONTO"), QStringLiteral("RETENCION ICA MONTO"),
                     QStringLiteral("RETENCION CREE MONTO")};
    const TipoDocumento &k = TipoDocumento::de(m_tipo);
    if (k.encabezado.isEmpty()) return c;
    const QStringList columnas = m_conn.columns(k.encabezado);
    const std::pair<const char *, const char *> propias[] = {
        {"SUBTOTAL", "SUBTOTAL"}, {"DESCUENTO PIE MONTO", "DTOMONTO"}, {"VALOR ADICIONAL", "ADICIONAL"},
        {"IVA TOTAL", "IVAMONTO"}, {"VALOR EXTRA", "EXTRA"}, {"TOTAL FACTURA", "TOTAL"}, {"VALOR FLETE", "VRFLETE"}};
    for (const auto &[item, sufijo] : propias) {
        // Header tables differ in their columns, so a query is added only where the column exists.
        // With a raiz of ABC, DESCUENTO PIE MONTO looks for ABC_DTOMONTO. The comparison is
        // case-sensitive, and the document id stays as the query's parameter.
        const QString col = k.raiz + QLatin1Char('_') + QLatin1String(sufijo);
        if (columnas.contains(col))
            c.columnas.append({QLatin1String(item), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(col, k.encabezado, k.columna_id)});
    }
    return c;
}
