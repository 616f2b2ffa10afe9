/*
 * Loads a sales invoice from IMPR_FACTURA, adds per-line figures and totals to its rows, and
 * answers the layout engine's requests for named items with values to draw. cargue has to run
 * first, since the other methods read the rows, line numbers and accounting entries it leaves in
 * members. dibuje and imprima then load a layout and hand this object to the engine. Names resolve
 * through two shared tables whose entries say whether to read a column, run a query or call a
 * function; a few names are worked out in code. Fixed header values stay in m_fijos between pages.
 */
#include "invoicing/imprfactura.h"

#include "platform/apppath.h"
#include "platform/canvas.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "invoicing/dmfact.h"
#include "catalog/dmart.h"
#include "einvoice/facturafe.h"
#include "printing/codigos.h"
#include "printing/itemscomunes.h"
#include "printing/notaelectronica.h"
#include "printing/variantesmotor.h"
#include "shell/dm.h"
#include "shell/montoletras.h"
#include "shell/principal.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace {
using Fila = FilaImpresion;

// Four decimals with halves rounded away from zero, so a negative amount rounds to the same size
// as its positive counterpart.
double r4(double v)
{
    return Rounding::round(v, 4, Rounding::Half::AwayFromZero);
}

// An invalid value, or text that is not a number, counts as 0, so such columns drop out of sums
// without a test at each use. Code that has to tell an empty value from a zero uses txt instead.
template <class Columna>
double num(const Fila &f, const Columna &c)
{
    const QVariant x = f.value(c);
    // Fetched amounts are doubles: read as they are, without the general conversion.
    if (x.typeId() == QMetaType::Double) return *static_cast<const double *>(x.constData());
    bool ok = false;
    const double v = x.toDouble(&ok);
    return ok ? v : 0.0;
}

// Turns a value into text by its type. A double is written with four decimals, so 12.5 becomes
// "12.5000" and a zero becomes "0.0000", which is not empty: a test for an empty text finds
// missing values, not zeros. NULL and invalid values give an empty string, and the general case at
// the end trims the padding of fixed-width columns.
template <class Columna>
QString txt(const Fila &f, const Columna &c)
{
    const QVariant v = f.value(c);
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    if (v.metaType().id() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (v.metaType().id() == QMetaType::Double) return QString::number(v.toDouble(), 'f', 4);
    if (v.metaType().id() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray());
    return v.toString().trimmed();
}


// Settings of the sales module.
QString facturas(const char *clave)
{
    return fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QString::fromUtf8(clave))
               : QString();
}

QString documentos(const char *clave)
{
    return fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QString::fromUtf8(clave))
               : QString();
}

// An entry that reads one column and formats it as the given type. The ColumnaFila is made once
// here and lives in the shared table, so printing a line does not start from the column's name
// again.
ItemFactura columna(Valor::Tipo tipo, const QString &c)
{
    ItemFactura i;
    i.fuente = ItemFactura::Columna;
    i.tipo = tipo;
    i.origen = c;
    i.columna = ColumnaFila(c);
    return i;
}

// Wraps a function that needs the row alone. The second argument of valor carries a query's
// result, which these entries do not have, so it is dropped.
ItemFactura compuesto(std::function<Valor(const Fila &)> f)
{
    ItemFactura i;
    i.fuente = ItemFactura::Texto;
    i.valor = [f](const Fila &fila, const QString &) { return f(fila); };
    return i;
}

// The parameters are names of row columns, bound to the question marks in the order given. A list
// longer than the marks changes how consulta treats the entry: it joins the rows found and uses
// the last name as a fallback column. The optional function rewords the first result; without it
// the text prints as read.
ItemFactura busqueda(const QString &sql, QStringList parametros,
                     std::function<Valor(const Fila &, const QString &)> final = {})
{
    ItemFactura i;
    i.fuente = ItemFactura::Consulta;
    i.origen = sql;
    i.parametros = std::move(parametros);
    i.valor = std::move(final);
    return i;
}

// Turns an empty text into "nothing to print", so callers need not test the text themselves.
Valor o_nada(const QString &t)
{
    return t.isEmpty() ? Valor::nada() : Valor::txt(t);
}

// A bar code drawn to a fixed size in report units (inches).
Valor barras(const QString &t, double ancho, double alto)
{
    if (t.isEmpty()) return Valor::nada();
    Valor v = Valor::barras(t);
    v.ancho_pulgadas = ancho;
    v.alto_pulgadas = alto;
    return v;
}
} // namespace

// Writes the date in Spanish words with the month before the day: 2024-01-01 gives "lunes, enero
// 1, 2024". An invalid or NULL date gives an empty string, which the callers in the header table
// turn into nothing.
QString ImprFactura::fecha_letras(const QVariant &v)
{
    const QDate d = v.toDate();
    if (!d.isValid()) return {};
    return QLocale(QLocale::Spanish, QLocale::Colombia).toString(d, QStringLiteral("dddd, MMMM d, yyyy"));
}

// 31 is the document type of a sales invoice, and the same number appears in the layout,
// authorization and audit queries below. The four options are read once here, so a setting changed
// later does not reach an object that already exists.
ImprFactura::ImprFactura(FbConnection &conn, qint64 id) : ImpresionDocumento(conn, 31, id)
{
    descuentos_adicionales = facturas("COLUMNAS DE DESCUENTO POR ITEM ADICIONALES") == QLatin1String("SI");
    observaciones_memo = documentos("IMPRIMIR CAMPO OBSERVACIONES COMO TIPO MEMO") == QLatin1String("SI");
    imprimir_ceros = documentos("IMPRIMIR CANTIDADES Y PRECIOS EN CERO") == QLatin1String("SI");
    descripcion_memo = documentos("IMPRIMIR DESCRIPCION ADICIONAL DE ARTICULO COMO MEMO O TEXTO") == QLatin1String("MEMO");
}

// ---- rows ------------------------------------------------------------------------------------

ImprFactura::Totales ImprFactura::calcule(QList<FilaImpresion> &filas, bool descuentos_adicionales)
{
    // The columns read and written, their indexes found once per reading.
    static const ColumnaFila DTOITMONTO(QStringLiteral("DTOITMONTO")), CANT(QStringLiteral("CANT")), PESO(QStringLiteral("PESO")),
        ALTERNATIVAS(QStringLiteral("ALTERNATIVAS")), PRINCIPALES(QStringLiteral("PRINCIPALES")), CONSUMO(QStringLiteral("CONSUMO")),
        PRNETO(QStringLiteral("PRNETO")), SUBTOTAL(QStringLiteral("SUBTOTAL")), TOTCONSUMO(QStringLiteral("TOTCONSUMO")),
        DTOMONTO(QStringLiteral("DTOMONTO")), ADICIONAL(QStringLiteral("ADICIONAL")), DTOIT1M(QStringLiteral("DTOIT1M")),
        DTOIT2M(QStringLiteral("DTOIT2M")), DTOIT3M(QStringLiteral("DTOIT3M")), IVAITMONTO(QStringLiteral("IVAITMONTO")),
        INALC(QStringLiteral("INALC")), TOTALFAC(QStringLiteral("TOTALFAC")), EXTRA(QStringLiteral("EXTRA")),
        ANCHO(QStringLiteral("ANCHO")), ALTO(QStringLiteral("ALTO")), LARGO(QStringLiteral("LARGO")),
        CONSUMOUNIT(QStringLiteral("CONSUMOUNIT")), TOTALSINCONS(QStringLiteral("TOTALSINCONS")),
        SUBTMASDTO(QStringLiteral("SUBTMASDTO")), SUBTOTALNETO(QStringLiteral("SUBTOTALNETO")),
        NETOMASIVA(QStringLiteral("NETOMASIVA")), NETOMASIMPTOS(QStringLiteral("NETOMASIMPTOS")),
        SUBTOTITLSINDTO(QStringLiteral("SUBTOTITLSINDTO")), TOTALSINEXTRA(QStringLiteral("TOTALSINEXTRA")),
        VOLUMEN(QStringLiteral("VOLUMEN")), SUMDTOIT(QStringLiteral("SUMDTOIT")), SUMCANT(QStringLiteral("SUMCANT")),
        SUMPESO(QStringLiteral("SUMPESO")), SUMALTER(QStringLiteral("SUMALTER")), SUMPRINC(QStringLiteral("SUMPRINC")),
        SUMVOLUMEN(QStringLiteral("SUMVOLUMEN")), SUBTOTIT(QStringLiteral("SUBTOTIT"));
    // The first pass only adds up, because the second needs the finished discount total on each
    // row. A last pass then copies the totals into the rows, which is why the list is taken by
    // reference and changed in place.
    Totales t;
    for (const Fila &f : filas) {
        // DTOITMONTO is a discount per unit, so it is multiplied by the quantity: 3 units with 100
        // each add 300.
        t.SumDtoit += num(f, DTOITMONTO) * num(f, CANT);
        t.SumCant += num(f, CANT);
        t.SumPeso += num(f, PESO);
        t.SumAlter += num(f, ALTERNATIVAS);
        t.SumPrinc += num(f, PRINCIPALES);
    }
    // Rounded before the second pass, so SUBTMASDTO and SUBTOTALNETO work with the same figure
    // that prints as the sum of line discounts.
    t.SumDtoit = r4(t.SumDtoit);
    for (Fila &f : filas) {
        const double cant = num(f, CANT);
        const QString ct = txt(f, CANT);
        // Guards the divisions below. With an empty or zero quantity the amounts are used
        // undivided: CONSUMO 500 over 4 units gives CONSUMOUNIT 125, and over 0 units it stays
        // 500.
        const bool hay_cant = !ct.isEmpty() && cant != 0;
        const double consumo = num(f, CONSUMO), prneto = num(f, PRNETO);
        f[CONSUMOUNIT] = r4(hay_cant ? consumo / cant : consumo);
        f[TOTALSINCONS] = r4(num(f, SUBTOTAL) - num(f, TOTCONSUMO));
        // The order of the next lines matters, because neto is reused. With SUBTOTAL 1000,
        // DTOMONTO 100 and ADICIONAL 50, neto is 950. If the line discounts total 30, SUBTMASDTO
        // becomes 980. Only then, and only with the additional discount columns on, are the 30 and
        // the three extra discounts taken off, leaving 920 when those three are 0.
        double neto = num(f, SUBTOTAL) - num(f, DTOMONTO) + num(f, ADICIONAL);
        f[SUBTMASDTO] = r4(neto + t.SumDtoit);
        if (descuentos_adicionales) neto = neto - t.SumDtoit - num(f, DTOIT1M) - num(f, DTOIT2M) - num(f, DTOIT3M);
        f[SUBTOTALNETO] = r4(neto);
        // The tax is an amount for the whole line while PRNETO is a unit price, so the tax is
        // divided by the quantity first. A tax of 190 on 2 units priced at 500 gives 190 / 2 + 500
        // = 595. NETOMASIMPTOS adds two more taxes before dividing: with INALC 20 and CONSUMO 40
        // it is 250 / 2 + 500 = 625.
        const double iva = num(f, IVAITMONTO);
        f[NETOMASIVA] = r4(hay_cant ? iva / cant + prneto : prneto);
        f[NETOMASIMPTOS] = r4(hay_cant ? (num(f, INALC) + iva + consumo) / cant + prneto : prneto);
        f[SUBTOTITLSINDTO] = ComposicionFE::subtotal_sin_descuento(f.value(SUBTOTIT), f.value(CANT), f.value(DTOITMONTO),
                                                                   f.value(DTOIT1M), f.value(DTOIT2M), f.value(DTOIT3M));
        f[TOTALSINEXTRA] = r4(num(f, TOTALFAC) - num(f, EXTRA));
        // The three measures are multiplied by the quantity and divided by a million: 2 units of
        // 50 by 40 by 30 give 120000 / 1000000 = 0.12. An article without one of its measures has
        // volume 0.
        const double volumen = r4(cant * num(f, ANCHO) * num(f, ALTO) * num(f, LARGO) / 1000000.0);
        f[VOLUMEN] = volumen;
        // Adds the rounded volume, so the printed total agrees with the sum of the printed lines.
        t.SumVolumen += volumen;
    }
    t.SumVolumen = r4(t.SumVolumen);
    // The totals travel with the rows, so every item reads one row.
    for (Fila &f : filas) {
        // The discount and volume totals are rounded already. The other four are rounded only for
        // the rows, so the Totales returned to the caller still holds their full precision.
        f[SUMDTOIT] = t.SumDtoit;
        f[SUMCANT] = r4(t.SumCant);
        f[SUMPESO] = r4(t.SumPeso);
        f[SUMALTER] = r4(t.SumAlter);
        f[SUMPRINC] = r4(t.SumPrinc);
        f[SUMVOLUMEN] = t.SumVolumen;
    }
    return t;
}

// Maps the setting to one of a few fixed clauses; the text of the setting itself does not enter
// the SQL. Each clause begins with a space because cargue appends it directly to the query. An
// unknown or empty value gives no clause and leaves the order of the procedure. "BODEGA+GRUPO"
// counts only for callers that allow it; for the rest it ends in the empty result too.
QString ImprFactura::clausula_orden(const QString &valor, bool con_bodega_grupo)
{
    if (valor == QLatin1String("GRUPO")) return QStringLiteral(" ORDER BY GRUPO, ARTIDES");
    if (valor == QLatin1String("STAND")) return QStringLiteral(" ORDER BY BODITEM, STAND, ARTIDES");
    if (valor == QLatin1String("BODEGA")) return QStringLiteral(" ORDER BY BODITEM, ARTIDES");
    if (valor == QLatin1String("BODEGA+GRUPO") && con_bodega_grupo) return QStringLiteral(" ORDER BY BODITEM, GRUPO, ARTIDES");
    if (valor == QLatin1String("NOMVENDREM")) return QStringLiteral(" ORDER BY NOMVENDREM, IDORI");
    return {};
}

// The currency may be written as an ISO code or as its numeric code, so the same text is bound to
// both conditions, with the number cast to text to make them comparable.
QString ImprFactura::nombre_moneda_letras(FbConnection &conn, const QString &moneda)
{
    const QString m = moneda.trimmed();
    if (m.isEmpty()) return {};
    const QVariantList r = conn.selectRow(QStringLiteral("SELECT FIRST 1 TIMO_NOMBRE, TIMO_COD, TIMO_CODISO FROM TIPOS_MONEDA WHERE "
                                                         "TIMO_CODISO = ? OR CAST(TIMO_COD AS VARCHAR(11)) = ?"),
                                          {m, m});
    // An unknown currency, one with code 0 and the Colombian peso all give an empty name, which
    // tells the caller to keep the configured words for amounts.
    if (r.isEmpty() || r.value(1).toInt() == 0 || r.value(2).toString().trimmed() == QLatin1String("COP")) return {};
    return r.value(0).toString().trimmed();
}

// Reads everything the print items need and replaces what an earlier call left. The fields
// extranjera and bodega go into the query, so they have to be set before this call; changing them
// afterwards has no effect on rows already read. The orden text is appended as it is and has to be
// empty or a clause such as clausula_orden returns.
void ImprFactura::cargue(const QString &orden)
{
    FbTransaction lectura(m_conn, FbTransaction::KeptReadScope); // the invoice's reads in one transaction
    QString sql = QStringLiteral("SELECT * FROM IMPR_FACTURA(?, ?)");
    QVariantList parametros{m_id, extranjera ? "S" : "N"};
    // Keeps only the lines of one warehouse. The sums made by calcule and the line numbers below
    // then cover those lines alone, not the whole invoice.
    if (!bodega.isEmpty()) {
        sql += QStringLiteral(" WHERE BODITEM = ?");
        parametros << bodega;
    }
    lea_filas(sql + orden, parametros);
    // With no detail lines, a first row without a prefix stands for no invoice at all. Dropping it
    // lets prefijo, numero and the header items take their empty paths instead of printing a blank
    // row.
    if (m_lineas == 0 && !m_filas.isEmpty() && m_filas.first().value(QStringLiteral("PREF")).isNull()) m_filas.clear();
    m_totales = calcule(m_filas, descuentos_adicionales);
    m_renglon.clear();
    int renglon = 0;
    // Printed in a foreign currency the amounts are in it: their words name it (the invoice's
    // currency by code or ISO; none known, or the company's, keeps the configured words).
    QString nombre_moneda;
    // The lookup is made once, from the first row, since the currency belongs to the invoice and
    // not to a line.
    if (extranjera && !m_filas.isEmpty()) nombre_moneda = nombre_moneda_letras(m_conn, txt(m_filas.first(), QStringLiteral("MONEDA")));
    static const ColumnaFila FACT_ID(QStringLiteral("FACT_ID")), MONEDA_LETRAS(QStringLiteral("MONEDA_LETRAS")),
        PEDIDO6(QStringLiteral("PEDIDO6")), PEDIDO(QStringLiteral("PEDIDO")), ARTICULO(QStringLiteral("ARTICULO")),
        IDORI(QStringLiteral("IDORI")), IDORI_NUEVO(QStringLiteral("IDORI_NUEVO"));
    for (Fila &f : m_filas) {
        // The lookups in both tables bind FACT_ID by column name, so the id has to be present on
        // each row.
        f[FACT_ID] = m_id;
        f[MONEDA_LETRAS] = nombre_moneda;
        // The last six characters of the order text are the key for the order lookups: "PV000123"
        // gives "000123". A shorter text is kept whole.
        f[PEDIDO6] = txt(f, PEDIDO).right(6);
        // Rows without an article code are not numbered and hold 0 in m_renglon, which detalle
        // prints as nothing. An article, a blank row and another article give 1, 0, 2. The list
        // gets an entry for each row, so its index matches that of m_filas.
        const bool articulo = !txt(f, ARTICULO).isEmpty();
        if (articulo) ++renglon;
        m_renglon << (articulo ? renglon : 0);
    }
    // Values the items read from a row, computed once: the printed rows' count on the rows the
    // header and closing passes read, and the origin document on the first row of each run of one.
    if (!m_filas.isEmpty()) {
        m_filas.first()[QStringLiteral("FILAS_IMPRESION")] = int(m_filas.size());
        m_filas.last()[QStringLiteral("FILAS_IMPRESION")] = int(m_filas.size());
    }
    // Starting from "0" makes an origin of 0 on the first row count as no origin. Origins 0, 15,
    // 15, empty, 15 give empty, 15, empty, empty, 15: the document shows at the start of each run,
    // and a row without origin ends the run.
    QString anterior = QStringLiteral("0");
    for (Fila &f : m_filas) {
        const QString idori = txt(f, IDORI);
        f[IDORI_NUEVO] = idori != anterior ? idori : QString();
        anterior = idori.isEmpty() ? QStringLiteral("0") : idori;
    }
    // The cached header values came from the rows just replaced, so they are dropped with them.
    m_fijos.clear();
    // These rows are what filas_contables counts and contable prints.
    m_contables = lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(31, ?, 'A')"), {m_id});
    // Decides whether marca_anulada puts the mark under the pages. Only the exact value "S" counts
    // as annulled.
    anulada = m_conn.scalar(QStringLiteral("SELECT FACT_ANULADO FROM FACTURAS WHERE FACT_ID = ?"), {m_id}).toString() == QLatin1String("S");
}

// Comes from the first row, so it is empty before cargue has run and for an invoice that was not
// found.
QString ImprFactura::prefijo() const
{
    return m_filas.isEmpty() ? QString() : txt(m_filas.first(), QStringLiteral("PREF"));
}

QString ImprFactura::numero() const
{
    return m_filas.isEmpty() ? QString() : txt(m_filas.first(), QStringLiteral("NUMERO"));
}

// Chooses the prefix of the layout to print with, in a fixed order of precedence: the AIU layout
// for an invoice of electronic type 9, then the choice by number of lines, then the general layout
// "0000", then "EXTR" for foreign currency, and last the invoice's own prefix. It needs the rows
// loaded for the line count and the prefix.
QString ImprFactura::prefijo_formato(bool formato_general, bool formato_por_items) const
{
    const int tipofe = m_conn.scalar(QStringLiteral("SELECT FACT_TIPOFE FROM FACTURAS WHERE FACT_ID = ?"), {m_id}).toInt();
    if (tipofe == 9) return QStringLiteral("AIU");
    if (formato_por_items) {
        // Takes the smallest layout with room for all the rows. With layouts for 10, 20 and 40
        // lines, 15 rows choose the one for 20; 50 rows find none here, and the second query then
        // takes the largest, the one for 40.
        QVariant p = m_conn.scalar(QStringLiteral("SELECT FIRST 1 PREF_PRE FROM FORMATOS WHERE TIDO_COD = 31 AND "
                                                  "FORM_NROITEMS >= ? AND FORM_PREFITE = ? ORDER BY FORM_NROITEMS"),
                                   {int(m_filas.size()), prefijo()});
        if (p.isNull() || !p.isValid())
            p = m_conn.scalar(QStringLiteral("SELECT FIRST 1 PREF_PRE FROM FORMATOS WHERE TIDO_COD = 31 AND "
                                             "FORM_PREFITE = ? ORDER BY FORM_NROITEMS DESC"),
                              {prefijo()});
        // A prefix without layouts by number of lines gives an empty text. The general and foreign
        // layouts are not tried in that case, because this branch returns before them.
        return p.toString().trimmed();
    }
    if (formato_general) return QStringLiteral("0000");
    if (extranjera) return QStringLiteral("EXTR");
    return prefijo();
}

// ---- QR ----------------------------------------------------------------------------------------

QString ImprFactura::sitio_consulta(bool pruebas)
{
    // The authority's production site, its test site only in test mode.
    return NotaElectronica::sitio_consulta(pruebas);
}

// Builds the QR text from the first row, so cargue has to come first; without rows the fields are
// filled from a default row. modo_pruebas has to be right by now as well, because the lookup site
// is part of the text.
QString ImprFactura::texto_qr() const
{
    const Fila f = m_filas.value(0);
    NotaElectronica::DatosQr d;
    d.documento = NotaElectronica::DocumentoQr::Factura;
    d.prefijo = txt(f, QStringLiteral("PREF"));
    d.numero = txt(f, QStringLiteral("NUMERO"));
    d.fecha = f.value(QStringLiteral("FECHA")).toDate();
    const QTime hora = f.value(QStringLiteral("HORA")).toTime();
    // The time is passed on only when the row has a valid one; otherwise the field keeps its
    // default.
    if (hora.isValid()) d.hora = hora.toString(QStringLiteral("HH:mm:ss"));
    d.nit_emisor = principal ? principal->nit_compania : QString();
    d.nit_receptor = txt(f, QStringLiteral("NIT"));
    d.valor = num(f, QStringLiteral("SUBTOTAL"));
    d.iva = num(f, QStringLiteral("IVAMONTO"));
    // Taxes other than VAT: consumption, bags, the ultra-processed and sugary-drink taxes.
    d.otros = num(f, QStringLiteral("TOTCONSUMO")) + num(f, QStringLiteral("TOTIMPBOLSA")) + num(f, QStringLiteral("TOTINALC")) +
              num(f, QStringLiteral("TOTIMPBA")) + num(f, QStringLiteral("TOTIMPUP"));
    d.total = num(f, QStringLiteral("TOTALFAC"));
    d.codigo = txt(f, QStringLiteral("CUFE"));
    d.pruebas = modo_pruebas;
    return NotaElectronica::texto_qr(d);
}

// ---- vocabularies ------------------------------------------------------------------------------

const QHash<QString, ItemFactura> &ImprFactura::items_encabezado()
{
    // The table is built on the first call and then shared by all invoices of the process. For
    // that reason its functions hold no invoice data: they receive the row as an argument and read
    // settings when they are called. The keys are the item names that encabezado receives, so a
    // renamed key stops answering to its old name.
    static const QHash<QString, ItemFactura> t = [] {
        QHash<QString, ItemFactura> h;
        const auto T = Valor::Texto, M = Valor::Moneda, N = Valor::Numero, P = Valor::Porcentaje;
        const char *textos[][2] = {
            {"PREFIJO", "PREF"}, {"NUMERO", "NUMERO"}, {"FECHA", "FECHA"}, {"VENCE", "VENCE"},
            {"DIAS VENCE", "DIASVENCE"}, {"CONTADO CREDITO", "CONTCRED"}, {"FECHA ENTREGA", "ENTREGA"}, {"NIT", "NIT"},
            {"CLIENTE NOMBRE", "NOMCLIENTE"}, {"TERCERO NOMBRE", "NOMTERCERO"}, {"CLIENTE SUCURSAL", "SUCUR"}, {"DV", "DV"},
            {"TERCERO DIRECCION", "DIRECCION"}, {"TERCERO CIUDAD", "CIUDAD"}, {"TERCERO TELEFONO", "TELEFONO"},
            {"TERCERO CONTACTO", "CONTACTO"}, {"TERCERO FAX", "FAX"}, {"TERCERO CELULAR", "CEL"},
            {"CLIENTE CODIGO", "CODIGOCL"}, {"ZONA CODIGO", "ZONACOD"}, {"ZONA NOMBRE", "ZONANOM"}, {"VALE", "VALE"},
            {"FACTURAS MARCA", "FACMAR"}, {"VENDEDOR", "VENDEDOR"}, {"NOMBRE VENDEDOR", "NOMVENDEDOR"},
            {"PUNTO DE VENTA", "PUNTOVTA"}, {"NOMBRE PUNTO VENTA", "NOMPUNTOVTA"}, {"BODEGA", "CODBODEGA"},
            {"NOMBRE BODEGA", "NOMBODEGA"}, {"REFERENCIA CLIENTE", "PACIENTE"}, {"REFERENCIA NOMBRE", "NOMPACIENTE"},
            {"REFERENCIA DIRECCION", "DIRPACIENTE"}, {"REFERENCIA CIUDAD", "CIUPACIENTE"},
            {"REFERENCIA TELEFONO", "TELPACIENTE"}, {"REFERENCIA TRANSACCION", "TRPACIENTE"},
            {"DESPACHAR A", "DESPACHO"}, {"TRANSPORTADOR", "TRANSPORTADOR"}, {"CONVENIO", "CONVENIO"},
            {"COMISION_MONTO", "COMIMONTO"}, {"MONEDA", "MONEDA"}, {"DESCUENTO FINANCIERO FECHA", "FECHADTO"},
            {"CODIGO RECAUDO LEE", "CODRECAUDOR"}, {"CUFE", "CUFE"}, {"FECHA INICIAL", "FECINI"},
            {"FECHA FINAL", "FECFIN"}, {"HORA REGISTRO", "HORA"}, {"FORMA PAGO", "FORMAP"},
            {"FORMA PAGO 1", "FORMAPAGO1"}, {"FORMA PAGO 2", "FORMAPAGO2"}, {"FORMA PAGO 3", "FORMAPAGO3"},
            {"FORMA PAGO 4", "FORMAPAGO4"}, {"FORMA PAGO 5", "FORMAPAGO5"}, {"FORMA PAGO 6", "FORMAPAGO6"},
        };
        // The first text of a pair is the item's name and the second the row column it prints. A
        // QHash keeps one entry for a key, so repeating a name further down would replace the
        // earlier entry.
        for (const auto &p : textos) h.insert(QString::fromLatin1(p[0]), columna(T, QString::fromLatin1(p[1])));

        // This is ordinary text between asterisks, printed with whatever font the item has, unlike
        // CODIGO CUFE below, which is drawn as bars.
        h.insert(QStringLiteral("NUMERO BARRAS"), compuesto([](const Fila &f) { return Valor::txt(QLatin1Char('*') + txt(f, "NUMERO") + QLatin1Char('*')); }));
        h.insert(QStringLiteral("NIT BARRAS"), compuesto([](const Fila &f) { return Valor::txt(QLatin1Char('*') + txt(f, "NIT") + QLatin1Char('*')); }));
        // The number is filled with zeros to eight places: prefix FV and number 123 give
        // "*FV00000123*". A longer number is not cut.
        h.insert(QStringLiteral("NUMERO COMPLETO BARRAS"), compuesto([](const Fila &f) {
                     return Valor::txt(QLatin1Char('*') + txt(f, "PREF") + txt(f, "NUMERO").rightJustified(8, QLatin1Char('0')) +
                                       QLatin1Char('*'));
                 }));
        for (const auto &p : {std::pair{"FECHA LETRAS", "FECHA"}, std::pair{"VENCE LETRAS", "VENCE"}, std::pair{"ENTREGA LETRAS", "ENTREGA"}}) {
            // Copied into a variable of its own so the function can keep it by value; the table
            // outlives this loop.
            const QString c = QString::fromLatin1(p.second);
            h.insert(QString::fromLatin1(p.first), compuesto([c](const Fila &f) { return o_nada(fecha_letras(f.value(c))); }));
        }
        // The invoice's own terms: comparing its total with its balance printed "CONTADO" on a
        // credit invoice still unpaid and "CREDITO" on a cash one.
        h.insert(QStringLiteral("CONTADO/CREDITO"), compuesto([](const Fila &f) { return Valor::txt(txt(f, "CONTCRED")); }));
        // Both reasons can apply to one invoice and then print together, separated by a space.
        // With neither flag at "S" the item prints nothing.
        h.insert(QStringLiteral("MOTIVO DESCUENTO"), compuesto([](const Fila &f) {
                     QStringList m;
                     if (txt(f, "CUMPLE") == QLatin1String("S")) m << QStringLiteral("DESCUENTO CUMPLEAÑOS");
                     if (txt(f, "COMPRA1") == QLatin1String("S")) m << QStringLiteral("DESCUENTO PRIMERA COMPRA");
                     return o_nada(m.join(QLatin1Char(' ')));
                 }));
        h.insert(QStringLiteral("PROVEEDOR TECNOLOGIGO"), compuesto([](const Fila &) { return o_nada(facturas("NOMBRE Y NIT PROVEEDOR TECNOLOGICO FACTURAS")); }));
        h.insert(QStringLiteral("PUNTOS FECHA VENCE"), compuesto([](const Fila &f) {
                     const QDate d = f.value("FECHA").toDate();
                     return d.isValid() ? Valor::txt(d.addDays(-335).toString(QStringLiteral("yyyy/MM/dd"))) : Valor::nada();
                 }));
        // Divides the row count by the lines per page, rounding up: 25 rows at 10 per page give
        // (25 + 9) / 10 = 3 pages. A layout without a positive number of lines prints nothing,
        // which also keeps the division from having a zero divisor. The row count comes from the
        // FILAS_IMPRESION column that cargue writes.
        h.insert(QStringLiteral("PAGINAS TOTALES"), busqueda(QStringLiteral("SELECT FORM_NROITEMS FROM FORMATOS WHERE TIDO_COD = 31 AND PREF_PRE = ?"),
                                                             {QStringLiteral("PREF")}, [](const Fila &f, const QString &n) {
                                                                 const int items = n.toInt();
                                                                 if (items <= 0) return Valor::nada();
                                                                 const int filas = f.value("FILAS_IMPRESION").toInt();
                                                                 return Valor::txt(QString::number((filas + items - 1) / items));
                                                             }));

        // Lookups (NIT, branch and order as bound values of the row).
        const char *porNit[][2] = {
            {"TERCERO DIRECCION PRINCIPAL", "SELECT TERC_DIR FROM TERCEROS WHERE TERC_NIT = ?"},
            {"TERCERO CIUDAD PRINCIPAL", "SELECT TERC_CIU FROM TERCEROS WHERE TERC_NIT = ?"},
            {"TERCERO TELEFONO PRINCIPAL", "SELECT TERC_TEL FROM TERCEROS WHERE TERC_NIT = ?"},
            {"TERCERO ACTIVIDAD ECONOMICA", "SELECT TERC_ACTIVIDAD FROM TERCEROS WHERE TERC_NIT = ?"},
            {"TERCERO RESPONSABILIDADES", "SELECT TERC_RESPRUT FROM TERCEROS WHERE TERC_NIT = ?"},
            {"TERCERO CONDICIONES", "SELECT CLIE_INSTRUCCIONES FROM CLIENTES WHERE TERC_NIT = ?"},
            {"TERCERO CORREO", "SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?"},
            {"CORREO CARTERA", "SELECT CLIE_MAILCART FROM CLIENTES WHERE TERC_NIT = ?"},
            {"CORREO FACTURA ELECTRONICA", "SELECT TERC_EMAILFE FROM TERCEROS WHERE TERC_NIT = ?"},
            {"CLIENTE OBSERVACIONES", "SELECT TERC_OBS FROM TERCEROS WHERE TERC_NIT = ?"},
            {"CLIENTE ANIVERSARIO", "SELECT TERC_ANIV FROM TERCEROS WHERE TERC_NIT = ?"},
            {"CLIENTE GRUPO", "SELECT G.GRCA_NOMBRE FROM GRUPO_CARTERA G, CLIENTES C WHERE C.GRCA_COD = G.GRCA_COD AND C.TERC_NIT = ?"},
            {"TERCERO CODIGO CIUDAD", "SELECT CIUD_COD FROM TERCEROS WHERE TERC_NIT = ?"},
            {"CLIENTE LISTA", "SELECT L.LIPR_NOM FROM LISTA_PRECIOS L, CLIENTES C WHERE C.LIPR_COD = L.LIPR_COD AND C.TERC_NIT = ?"},
        };
        for (const auto &p : porNit) h.insert(QString::fromLatin1(p[0]), busqueda(QString::fromLatin1(p[1]), {QStringLiteral("NIT")}));
        const char *porSucursal[][2] = {
            {"CONTACTO SUCURSAL", "SELECT CLSU_CONTACTO FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?"},
            {"OBSERVACIONES SUCURSAL", "SELECT CLSU_OBS FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?"},
            {"SUCURSAL GRUPO", "SELECT G.GRCA_NOMBRE FROM GRUPO_CARTERA G, CLIENTE_SUCURSALES C WHERE C.GRCA_COD = G.GRCA_COD "
                               "AND C.TERC_NIT = ? AND C.CLCU_COD = ?"},
            {"SUCURSAL CODIGO CIUDAD", "SELECT CIUD_COD FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?"},
        };
        // The names follow the order of the question marks: customer first, branch second. An
        // invoice without a branch has an empty second key, so these items print nothing and no
        // query is run.
        for (const auto &p : porSucursal)
            h.insert(QString::fromLatin1(p[0]), busqueda(QString::fromLatin1(p[1]), {QStringLiteral("NIT"), QStringLiteral("SUCUR")}));
        const char *porPedido[][2] = {
            {"ORDEN CLIENTE", "SELECT PEDI_ORDENC FROM PEDIDOS WHERE PEDI_NUMERO = ? AND TERC_NIT = ?"},
            {"PEDIDO CANAL", "SELECT C.CANA_NOM FROM PEDIDOS P, CANAL C WHERE P.PEDI_CANAL = C.CANA_ID AND P.PEDI_NUMERO = ? AND P.TERC_NIT = ?"},
            {"NUMERO ORIGINAL PEDIDO", "SELECT PEDI_NROORI FROM PEDIDOS WHERE PEDI_NUMERO = ? AND TERC_NIT = ?"},
        };
        // The order is found by its six-character number together with the customer. The number
        // alone could belong to another customer's order, and the order's prefix is not compared.
        for (const auto &p : porPedido)
            h.insert(QString::fromLatin1(p[0]), busqueda(QString::fromLatin1(p[1]), {QStringLiteral("PEDIDO6"), QStringLiteral("NIT")}));
        const char *porVendedor[][2] = {
            {"VENDEDOR TELEFONOS", "SELECT VEND_TELEFONOS FROM VENDEDORES WHERE VEND_COD = ?"},
            {"VENDEDOR CORREO", "SELECT VEND_EMAIL FROM VENDEDORES WHERE VEND_COD = ?"},
            {"VENDEDOR DIRECCION", "SELECT VEND_DIRECCION FROM VENDEDORES WHERE VEND_COD = ?"},
        };
        for (const auto &p : porVendedor)
            h.insert(QString::fromLatin1(p[0]), busqueda(QString::fromLatin1(p[1]), {QStringLiteral("VENDEDOR")}));
        const char *porFactura[][2] = {
            {"FECHA DIAN", "SELECT FACT_FECHADIAN FROM FACTURAS WHERE FACT_ID = ?"},
            {"NIT ORIGINAL", "SELECT TERC_NIT FROM FACTURAS WHERE FACT_ID = ?"},
            {"DV ORIGINAL", "SELECT T.TERC_DV FROM FACTURAS F, TERCEROS T WHERE F.FACT_ID = ? AND F.TERC_NIT = T.TERC_NIT"},
            {"TIPO ENTREGA", "SELECT T.TEEN_NOM FROM FACTURAS F, TERMINOS_ENTREGA T WHERE F.FACT_TIPOENTREGA = T.TEEN_ID AND F.FACT_ID = ?"},
            {"REFERENCIA CORREO", "SELECT FACT_DETEMAIL FROM FACTURAS WHERE FACT_ID = ?"},
            {"REFERENCIA MIPRES", "SELECT FACT_DETCLIMIPRES FROM FACTURAS WHERE FACT_ID = ?"},
            {"REFERENCIA REGIMEN", "SELECT FACT_DETCLIREGIMEN FROM FACTURAS WHERE FACT_ID = ?"},
            {"REFERENCIA CATEGORIA", "SELECT FACT_DETCLICATEGORIA FROM FACTURAS WHERE FACT_ID = ?"},
            {"FECHA INICIO PERIODO", "SELECT FASS_FECINI FROM FACTURAS_SALUD WHERE FACT_ID = ?"},
            {"FECHA FINAL PERIODO", "SELECT FASS_FECFIN FROM FACTURAS_SALUD WHERE FACT_ID = ?"},
            {"ID DE ENTREGA", "SELECT FASS_IDENTREGA FROM FACTURAS_SALUD WHERE FACT_ID = ?"},
            {"ORDEN DEL CLIENTE", "SELECT FACT_ORDENCLI FROM FACTURAS WHERE FACT_ID = ?"},
            {"FECHA REGISTRO", "SELECT FIRST 1 AUDI_FECHA FROM AUDITORIA WHERE TIDO_COD = 31 AND AUDI_OPER = 'I' AND AUDI_IDDOC = ? ORDER BY AUDI_ID DESC"},
            {"USUARIO REGISTRO", "SELECT FIRST 1 AUDI_USUARIO FROM AUDITORIA WHERE TIDO_COD = 31 AND AUDI_OPER = 'I' AND AUDI_IDDOC = ? ORDER BY AUDI_ID DESC"},
        };
        // The bound column is the one cargue fills with the document's id, so these queries do not
        // depend on the procedure returning it.
        for (const auto &p : porFactura)
            h.insert(QString::fromLatin1(p[0]), busqueda(QString::fromLatin1(p[1]), {QStringLiteral("FACT_ID")}));
        h.insert(QStringLiteral("CONVENIO NOMBRE"),
                 busqueda(QStringLiteral("SELECT CNCV_NOMBRE FROM CONVENIOS_CARTERA WHERE CNVC_ID = ?"), {QStringLiteral("CONVENIO")}));
        // Only "S" prints as cash; other values print as credit. A NULL does not reach this
        // function, because consulta prints nothing when the query gives no text.
        h.insert(QStringLiteral("METODO PAGO DIAN"),
                 busqueda(QStringLiteral("SELECT FACT_CONTADO FROM FACTURAS WHERE FACT_ID = ?"), {QStringLiteral("FACT_ID")},
                          [](const Fila &, const QString &v) {
                              return Valor::txt(v == QLatin1String("S") ? QStringLiteral("Contado") : QStringLiteral("Crédito"));
                          }));
        h.insert(QStringLiteral("FORMA PAGO DIAN"),
                 busqueda(QStringLiteral("SELECT M.MEPA_NOMBRE FROM MEDIOS_PAGO_DIAN M, FORMAS_PAGO F WHERE F.FOPA_NOM = ? "
                                         "AND F.FOPA_CODDIAN = M.MEPA_ID"),
                          {QStringLiteral("FORMAP")}));
        // Counts the stored detail lines and leaves out those whose article code begins with ".t".
        // The result can therefore differ from FILAS_IMPRESION, which counts the printed rows. A
        // count of 0 prints nothing.
        h.insert(QStringLiteral("NUMERO DE ITEMS"),
                 busqueda(QStringLiteral("SELECT COUNT(FADE_ITEM) FROM FACTURAS_DETALLE WHERE SUBSTRING(ARTI_COD FROM 1 FOR 2) <> '.t' "
                                         "AND FACT_ID = ?"),
                          {QStringLiteral("FACT_ID")}, [](const Fila &, const QString &v) {
                              return v.toInt() == 0 ? Valor::nada() : Valor::numero(v.toDouble());
                          }));
        // Documents crossed with the invoice, else the columns of the print rows.
        for (const auto &p : {std::tuple{"COTIZACION", 35, "COTIZACION"}, std::tuple{"PEDIDO", 34, "PEDIDO"},
                              std::tuple{"REMISION", 32, "REMISION"}}) {
            // The document type is put into the SQL text and the invoice id is the only bound
            // value. That leaves one question mark, which the next step relies on.
            ItemFactura i = busqueda(QStringLiteral("SELECT PREFIJO || NUMERO FROM CRUCES_DOCUMENTOS(31, ?, 'S') WHERE TIPODES = %1")
                                         .arg(std::get<1>(p)),
                                     {QStringLiteral("FACT_ID")});
            // Two names against one question mark mark the entry as a crossing for consulta. Two
            // orders found print as "PV12,PV15"; with none found, the column named here prints
            // instead.
            i.parametros << QString::fromLatin1(std::get<2>(p)); // the fallback column, not bound
            h.insert(QString::fromLatin1(std::get<0>(p)), i);
        }

        const char *montos[][2] = {
            {"SUBTOTAL", "SUBTOTAL"}, {"INGRESOS DE TERCEROS", "INGTERCEROS"}, {"INGRESOS PROPIOS", "INGPROPIOS"},
            {"SUBTOTAL SIN IMPTOS", "TOTALSINCONS"}, {"SUBTOTAL NETO", "SUBTOTALNETO"}, {"SUBTOTAL MAS DESCUENTO ITEM", "SUBTMASDTO"},
            {"DESCUENTO PIE MONTO", "DTOMONTO"}, {"VALOR ADICIONAL", "ADICIONAL"}, {"IVA TOTAL", "IVAMONTO"},
            {"SALDO FACTURA", "CREDITO"}, {"DECRETO 2799", "DEC2799"}, {"RETEFUENTE MONTO", "RTEFTEMONTO"},
            {"RETENCION IVA MONTO", "RTEIVAMONTO"}, {"RETENCION ICA MONTO", "RTEICAMONTO"}, {"RETENCION CREE MONTO", "RTECREEM"},
            {"VALOR EXTRA", "EXTRA"}, {"TOTAL SIN EXTRA", "TOTALSINEXTRA"}, {"ANTICIPO", "ANTICIPO"},
            {"RETEGARANTIA", "RETGARANTIA"}, {"DESCUENTO FINANCIERO MONTO", "DTOFMONTO"}, {"AIU ADMINISTRACION", "AIUADMON"},
            {"AIU IMPREVISTOS", "AIUIMPRE"}, {"AIU UTILIDAD", "AIUUTIL"}, {"TOTAL FACTURA", "TOTALFAC"},
            {"TOTAL A PAGAR", "TOTALPAGAR"}, {"TOTAL NETO", "TOTALNETO"}, {"TOTAL CONSUMO", "TOTCONSUMO"},
            {"TOTAL IMPUESTO BOLSA", "TOTIMPBOLSA"}, {"BASE INALC", "SUMAINALC"}, {"TOTAL INALC", "TOTINALC"},
            {"TOTAL IMP BEBIDAS AZUCARADAS", "TOTIMPBA"}, {"TOTAL IMP ULTRAPROCESADOS", "TOTIMPUP"}, {"TOTAL AHORRO", "TOTAHORRO"},
            {"TOTAL BASE", "TOTBASE"}, {"SUMA DESCUENTOS ITEM", "SUMDTOIT"}, {"DESCUENTO 1 ITEM", "DTOITEM1"},
            {"DESCUENTO 2 ITEM", "DTOITEM2"}, {"DESCUENTO 3 ITEM", "DTOITEM3"}, {"TOTAL DESCUENTOS ITEM", "TOTDESCITEM"},
            {"SUMA EXENTOS", "SUMAEX"}, {"SUMA DESCUENTO 1", "DTOIT1M"}, {"SUMA DESCUENTO 2", "DTOIT2M"},
            {"SUMA DESCUENTO 3", "DTOIT3M"}, {"SUMA DESCUENTOS 123", "SUMDTOS"}, {"SUMA GRAVADOS", "SUMAGR"},
            {"RECIBIDO", "RECIBIDO"}, {"CAMBIO", "CAMBIO"},
        };
        for (const auto &p : montos) h.insert(QString::fromLatin1(p[0]), columna(M, QString::fromLatin1(p[1])));
        // Fifteen pairs of columns numbered 0 to 14, where the same number joins the base of a
        // rate to its tax.
        for (int i = 0; i <= 14; ++i) {
            h.insert(QStringLiteral("SUMA TARIFA %1").arg(i), columna(M, QStringLiteral("SUMA%1").arg(i)));
            h.insert(QStringLiteral("IVA TARIFA %1").arg(i), columna(M, QStringLiteral("IVA%1").arg(i)));
        }
        for (int i = 1; i <= 6; ++i) {
            h.insert(QStringLiteral("MONTO PAGO %1").arg(i), columna(M, QStringLiteral("MONTOPAGO%1").arg(i)));
            h.insert(QStringLiteral("MONTO PAGO EXTRANJERA %1").arg(i), columna(M, QStringLiteral("MONTOPAGOE%1").arg(i)));
        }
        // Two names, with and without the 0, read the same column DTOFPORC, so either one prints
        // the rate of the first early-payment discount.
        const char *numeros[][2] = {
            {"TRM", "TRM"}, {"DESCUENTO FINANCIERO PORC.", "DTOFPORC"}, {"DESCUENTO FINANCIERO 0 PORC.", "DTOFPORC"},
            {"DESCUENTO FINANCIERO 1 PORC.", "DTOF1P"}, {"DESCUENTO FINANCIERO 2 PORC.", "DTOF2P"},
            {"DESCUENTO FINANCIERO 3 PORC.", "DTOF3P"}, {"PESO FACTURA", "SUMPESO"}, {"SUMA CANTIDADES", "SUMCANT"},
            {"SUMA CAJAS", "TOTCAJAS"}, {"SUMA PRINCIPALES", "SUMPRINC"}, {"SUMA ALTERNATIVAS", "SUMALTER"},
            {"SUMA PESO", "PESOTOT"}, {"SUMA VOLUMEN", "SUMVOLUMEN"}, {"CARTERA INICIAL", "CARTINI"},
            {"CARTERA FINAL", "CARTFIN"}, {"ABONOS PERIODO", "ABONOS"}, {"CARGOS PERIODO", "CARGOS"},
            {"PUNTOS CLIENTE", "PUNTOS"}, {"PUNTOS ACUMULADOS", "PUNTOSACUM"}, {"PUNTOS POR VENCER", "PUNTOSVENC"},
        };
        for (const auto &p : numeros) h.insert(QString::fromLatin1(p[0]), columna(N, QString::fromLatin1(p[1])));
        const char *porcentajes[][2] = {
            {"COMISION_PORCENTAJE", "COMIPORC"}, {"DESCUENTO PIE PORCENTAJE", "DTOPORC"}, {"RETEFUENTE PORCENTAJE", "RTEFTEPORC"},
            {"RETENCION IVA PORCENTAJE", "RTEIVAPORC"}, {"RETENCION ICA PORCENTAJE", "RTEICAPORC"},
            {"RETENCION CREE PORCENTAJE", "RTECREEP"},
        };
        for (const auto &p : porcentajes) h.insert(QString::fromLatin1(p[0]), columna(P, QString::fromLatin1(p[1])));

        // Converts by dividing by the exchange rate: 400000 at a rate of 4000 prints 100. A
        // missing or zero rate prints 0 instead of dividing by it.
        h.insert(QStringLiteral("SUBTOTAL MONEDA EXTRANJERA"), compuesto([](const Fila &f) {
                     const double trm = num(f, "TRM");
                     return Valor::moneda(trm == 0 ? 0.0 : r4(num(f, "SUBTOTAL") / trm));
                 }));
        h.insert(QStringLiteral("TOTAL MONEDA EXTRANJERA"), compuesto([](const Fila &f) {
                     const double trm = num(f, "TRM");
                     return Valor::moneda(trm == 0 ? 0.0 : r4(num(f, "TOTALFAC") / trm));
                 }));
        // Early-payment discounts 0 to 3.
        const char *dto[4][3] = {{"DTOFPORC", "DTOFMONTO", "FECHADTO"}, {"DTOF1P", "DTOF1M", "DTOF1F"},
                                 {"DTOF2P", "DTOF2M", "DTOF2F"}, {"DTOF3P", "DTOF3M", "DTOF3F"}};
        for (int k = 0; k < 4; ++k) {
            const QString tasa = QString::fromLatin1(dto[k][0]), monto = QString::fromLatin1(dto[k][1]),
                          fecha = QString::fromLatin1(dto[k][2]);
            const QString base = QStringLiteral("DESCUENTO FINANCIERO %1 ").arg(k);
            // A discount level counts only when it has a date and a rate other than zero. The four
            // items of a level share this test, so they print or stay blank together. The column
            // names are captured by copy because the functions outlive the loop.
            const auto vale = [tasa, fecha](const Fila &f) {
                return !txt(f, fecha).isEmpty() && txt(f, tasa) != QLatin1String("0") && num(f, tasa) != 0;
            };
            h.insert(base + QStringLiteral("MONTO"), compuesto([=](const Fila &f) { return vale(f) ? Valor::moneda(num(f, monto)) : Valor::nada(); }));
            // The total less this level's discount: 1000 with a discount of 50 prints 950. The
            // levels are not added up; each one starts from the full total.
            h.insert(base + QStringLiteral("PAGAR"), compuesto([=](const Fila &f) {
                         return vale(f) ? Valor::moneda(r4(num(f, "TOTALFAC") - num(f, monto))) : Valor::nada();
                     }));
            // Also takes off the three withholdings. A total of 1000 with withholdings of 25, 10
            // and 5 and a discount of 50 prints 910.
            h.insert(base + QStringLiteral("NETO"), compuesto([=](const Fila &f) {
                         return vale(f) ? Valor::moneda(r4(num(f, "TOTALFAC") - num(f, "RTEFTEMONTO") - num(f, "RTEIVAMONTO") -
                                                           num(f, "RTEICAMONTO") - num(f, monto)))
                                        : Valor::nada();
                     }));
            h.insert(base + QStringLiteral("FECHA"), compuesto([=](const Fila &f) {
                         if (!vale(f)) return Valor::nada();
                         // The fixed locale gives the rate a decimal point whatever the
                         // workstation's settings: 2.5 prints as "2.5%". The sentence ends before
                         // the amount, which the PAGAR or NETO item supplies.
                         static const QLocale us(QLocale::English, QLocale::UnitedStates);
                         return Valor::txt(QStringLiteral("Si paga antes de ") + txt(f, fecha) + QStringLiteral(" descuente ") +
                                           us.toString(num(f, tasa), 'f', 1) + QStringLiteral("%  Valor a pagar "));
                     }));
        }
        // MONEDA_LETRAS is filled by cargue only for a foreign currency it recognises; when it is
        // empty the configured words are used. Without the data module, which the conversion
        // needs, the item prints nothing.
        h.insert(QStringLiteral("TOTAL FACTURA LETRAS"), compuesto([](const Fila &f) { return o_nada(fdm ? numero_a_letras_moneda(*fdm, num(f, "TOTALFAC"), txt(f, "MONEDA_LETRAS")) : QString()); }));
        h.insert(QStringLiteral("TOTAL A PAGAR LETRAS"), compuesto([](const Fila &f) { return o_nada(fdm ? numero_a_letras_moneda(*fdm, num(f, "TOTALPAGAR"), txt(f, "MONEDA_LETRAS")) : QString()); }));
        h.insert(QStringLiteral("TOTAL NETO LETRAS"), compuesto([](const Fila &f) { return o_nada(fdm ? numero_a_letras_moneda(*fdm, num(f, "TOTALNETO"), txt(f, "MONEDA_LETRAS")) : QString()); }));

        ItemFactura recaudo;
        recaudo.fuente = ItemFactura::Barras;
        recaudo.valor = [](const Fila &f, const QString &) {
            // No overall width is given here. The bars get a module of 0.013 inch instead, while
            // CODIGO CUFE is given a fixed box of 6 by 0.5 inches.
            Valor v = barras(txt(f, "CODRECAUDO"), 0, 0.5);
            v.centrar = true;
            v.modulo_pulgadas = 0.013;
            return v;
        };
        h.insert(QStringLiteral("CODIGO RECAUDO"), recaudo);
        ItemFactura cufe;
        cufe.fuente = ItemFactura::Barras;
        cufe.valor = [](const Fila &f, const QString &) { return barras(txt(f, "CUFE"), 6, 0.5); };
        h.insert(QStringLiteral("CODIGO CUFE"), cufe);
        ItemFactura pago;
        pago.fuente = ItemFactura::Memo;
        // The link is read from the settings when the item is asked for, so the shared table does
        // not hold on to an old address.
        pago.valor = [](const Fila &, const QString &) {
            const QString l = facturas("DIRECCION WEB DEL LINK DE PAGO DE FACTURAS");
            return l.isEmpty() ? Valor::nada() : Valor::memo(l);
        };
        h.insert(QStringLiteral("LINK DE PAGO"), pago);
        return h;
    }();
    return t;
}

const QHash<QString, ItemFactura> &ImprFactura::items_detalle()
{
    // Built once and shared, like the header table. resuelva_detalle keeps pointers to its
    // entries, so the table has to stay unchanged after this function has filled it.
    static const QHash<QString, ItemFactura> t = [] {
        QHash<QString, ItemFactura> h;
        const auto T = Valor::Texto, M = Valor::Moneda, N = Valor::Numero, P = Valor::Porcentaje;
        const char *textos[][2] = {
            {"ARTICULO CODIGO", "ARTICULO"}, {"ARTICULO DESCRIPCION", "ARTIDES"}, {"ARTICULO DESCRIPCION CORTA", "DESCORTA"},
            {"ARTICULO LLEVAR", "LLEVAR"}, {"ARTICULO GRUPO", "GRUPO"}, {"ARTICULO SUBGRUPO", "SUBGRUPO"},
            {"ARTICULO MARCA", "MARCA"}, {"ARTICULO FABRICANTE", "FABR"}, {"GRUPO NOMBRE", "NOMGRUPO"},
            {"SUBGRUPO NOMBRE", "NOMSUBG"}, {"MARCA NOMBRE", "NOMMARCA"}, {"FABRICANTE NOMBRE", "NOMFABR"},
            {"ARTICULO PESO", "PESO"}, {"ARTICULO ANCHO", "ANCHO"}, {"ARTICULO ALTO", "ALTO"}, {"ARTICULO LARGO", "LARGO"},
            {"NUMERO ITEM", "ITEM"}, {"UNIDAD", "UNIDAD"}, {"UNIDAD RESALTAR", "UNDRESALTAR"},
            {"UNIDAD ALTERNATIVA", "UNIALTERNA"}, {"LOTE", "LOTE"}, {"LOTE VENCE", "VLOTE"}, {"LISTA PRECIOS", "LISTAPR"},
            {"REFERENCIA ITEM", "REFITEM"}, {"BODEGA ITEM", "BODITEM"}, {"STAND ITEM", "STAND"},
            {"NOMBRE VENDEDOR REMISION", "NOMVENDREM"},
        };
        for (const auto &p : textos) h.insert(QString::fromLatin1(p[0]), columna(T, QString::fromLatin1(p[1])));
        h.insert(QStringLiteral("ARTICULO CODIGO BARRAS"), compuesto([](const Fila &f) {
                     return Valor::txt(QLatin1Char('*') + txt(f, "CODBAR") + QLatin1Char('*'));
                 }));
        h.insert(QStringLiteral("FACTOR CANTIDAD"), compuesto([](const Fila &f) { return Valor::txt(QStringLiteral(" x ") + txt(f, "FACTOR")); }));
        // The discount is stored per unit, so 100 on 3 units prints 300. It is the same product
        // that calcule adds up for the invoice's total, here rounded line by line.
        h.insert(QStringLiteral("DESCUENTO ITEM TOTAL"), compuesto([](const Fila &f) { return Valor::numero(r4(num(f, "DTOITMONTO") * num(f, "CANT"))); }));
        const char *numeros[][2] = {
            {"CANTIDAD", "CANT"}, {"CANTIDAD CAJAS", "ALTERNATIVAS"}, {"CANTIDAD UNIDADES", "PRINCIPALES"}, {"CAJAS", "CAJAS"},
            {"DESCUENTO ITEM MONTO", "DTOITMONTO"}, {"DESCUENTO 1 MONTO", "DTOIT1M"}, {"DESCUENTO 2 MONTO", "DTOIT2M"},
            {"DESCUENTO 3 MONTO", "DTOIT3M"}, {"PRECIO NETO", "PRNETO"}, {"PRECIO SIN IVA", "PRSINIVA"},
            {"PRECIO NETO SIN IVA", "PRNETOSINIVA"}, {"PRECIO NETO MAS IVA", "NETOMASIVA"},
            {"PRECIO NETO MAS IMPTOS", "NETOMASIMPTOS"}, {"IMP ULTRAPROCESADOS PORC", "ITIMPUPP"}, {"AHORRO ITEM", "AHORRO"},
            {"TOTAL ITEM", "TOTAL"}, {"ARTICULO VOLUMEN", "VOLUMEN"},
        };
        for (const auto &p : numeros) h.insert(QString::fromLatin1(p[0]), columna(N, QString::fromLatin1(p[1])));
        const char *montos[][2] = {
            {"PRECIO REFERENCIA", "PRECIOREF"}, {"PRECIO UNITARIO", "PRUNIT"}, {"BASE ITEM", "BASE"},
            {"IVA ITEM MONTO", "IVAITMONTO"}, {"IMPOCONSUMO UNITARIO", "CONSUMOUNIT"}, {"IMPOCONSUMO ITEM", "CONSUMO"},
            {"IMPUESTO BOLSA ITEM", "IMPBOLSA"}, {"IMP BEBIDAS ITEM", "ITIMPBA"}, {"IMP ULTRAPROCESADOS ITEM", "ITIMPUPM"},
            {"INALC ITEM", "INALC"}, {"SUBTOTAL ITEM SIN DESCUENTO", "SUBTOTITLSINDTO"}, {"SUBTOTAL ITEM", "SUBTOTIT"},
        };
        for (const auto &p : montos) h.insert(QString::fromLatin1(p[0]), columna(M, QString::fromLatin1(p[1])));
        const char *porcentajes[][2] = {
            {"DESCUENTO ITEM PORCENTAJE", "DTOITPORC"}, {"DESCUENTO 1 PORCENTAJE", "DTOIT1"}, {"DESCUENTO 2 PORCENTAJE", "DTOIT2"},
            {"DESCUENTO 3 PORCENTAJE", "DTOIT3"}, {"PORCENTAJE ITEM", "PORCBASE"}, {"IVA ITEM PORCENTAJE", "IVAPORC"},
        };
        for (const auto &p : porcentajes) h.insert(QString::fromLatin1(p[0]), columna(P, QString::fromLatin1(p[1])));

        // The risk level is stored as a number from 1 to 5 and worded inside the query. Another
        // number matches no case, gives NULL and prints nothing.
        const char *articulo[][2] = {
            {"ARTICULO INVIMA", "SELECT ARTI_INVIMA FROM ARTICULO WHERE ARTI_COD = ?"},
            {"ARTICULO CUM", "SELECT ARTI_CUM FROM ARTICULO WHERE ARTI_COD = ?"},
            {"ARTICULO IUM", "SELECT ARTI_IUM FROM ARTICULO WHERE ARTI_COD = ?"},
            {"ARTICULO NIVEL RIESGO", "SELECT CASE ARTI_NIVRIES WHEN 1 THEN 'I RIESGO BAJO' WHEN 2 THEN 'IIA RIESGO MODERADO' "
                                      "WHEN 3 THEN 'IIB ALTO RIESGO' WHEN 4 THEN 'III MUY ALTO RIESGO' WHEN 5 THEN 'NO APLICA' END "
                                      "FROM ARTICULO WHERE ARTI_COD = ?"},
            {"ARTICULO INVIMA RIESGO", "SELECT ARTI_INVRIES FROM ARTICULO WHERE ARTI_COD = ?"},
            {"ARTICULO CODIGO ATC", "SELECT ARTI_CODATC FROM ARTICULO WHERE ARTI_COD = ?"},
            {"ARTICULO CONTROLADO", "SELECT ARTI_MEDCONTR FROM ARTICULO WHERE ARTI_COD = ?"},
            {"ARTICULO REGULADO", "SELECT ARTI_MEDREGUL FROM ARTICULO WHERE ARTI_COD = ?"},
            {"ARTICULO VALOR REGULADO", "SELECT ARTI_VRREGUL FROM ARTICULO WHERE ARTI_COD = ?"},
        };
        for (const auto &p : articulo) h.insert(QString::fromLatin1(p[0]), busqueda(QString::fromLatin1(p[1]), {QStringLiteral("ARTICULO")}));
        // Runs only when the query found a text, so an article without a bar code or address
        // prints blank and not two bare asterisks.
        const auto asteriscos = [](const Fila &, const QString &v) { return Valor::txt(QLatin1Char('*') + v + QLatin1Char('*')); };
        // The bar code depends on the unit sold as well as on the article, so both are keys, and a
        // line with no unit prints none. Inactive codes are left out, and if several remain the
        // query takes one.
        h.insert(QStringLiteral("ARTICULO BARRAS"),
                 busqueda(QStringLiteral("SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE COBA_ACTIVO = 'S' AND ARTI_COD = ? AND COBA_UNIDAD = ?"),
                          {QStringLiteral("ARTICULO"), QStringLiteral("UNIDAD")}, asteriscos));
        h.insert(QStringLiteral("URL ARTICULO"),
                 busqueda(QStringLiteral("SELECT ARTI_URL FROM ARTICULO WHERE ARTI_COD = ?"), {QStringLiteral("ARTICULO")}, asteriscos));
        h.insert(QStringLiteral("MANDANTE ITEM"),
                 busqueda(QStringLiteral("SELECT FADE_MANDANTE FROM FACTURAS_DETALLE WHERE FACT_ID = ? AND FADE_ITEM = ?"),
                          {QStringLiteral("FACT_ID"), QStringLiteral("ITEM")}));
        h.insert(QStringLiteral("MANDANTE ITEM NOMBRE"),
                 busqueda(QStringLiteral("SELECT T.TERC_NOM FROM FACTURAS_DETALLE FD, TERCEROS T WHERE FD.FACT_ID = ? AND "
                                         "FD.FADE_ITEM = ? AND FD.FADE_MANDANTE = T.TERC_NIT"),
                          {QStringLiteral("FACT_ID"), QStringLiteral("ITEM")}));
        h.insert(QStringLiteral("NOMBRE BODEGA ITEM"),
                 busqueda(QStringLiteral("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = ?"), {QStringLiteral("BODITEM")}));
        // The keys are listed with the line first and the invoice second, the reverse of the two
        // MANDANTE items, because the question marks stand in that order here.
        h.insert(QStringLiteral("TARIFA IVA"),
                 busqueda(QStringLiteral("SELECT T.TAIV_CODNOM FROM TARIFA_IVA T, FACTURAS_DETALLE FD WHERE T.TAIV_COD = FD.FADE_TIVA "
                                         "AND FD.FADE_ITEM = ? AND FD.FACT_ID = ?"),
                          {QStringLiteral("ITEM"), QStringLiteral("FACT_ID")}));
        // A column name cannot be a bound value, so it is put into the text from this fixed list.
        // The orders are reached through the consolidation the invoice came from, and if it joined
        // several orders, the data of just one prints.
        for (const auto &p : {std::pair{"DIRECCION ENTREGA PEDIDO", "PEDI_DIRENTR"}, std::pair{"BARRIO ENTREGA PEDIDO", "PEDI_BARENTR"},
                              std::pair{"CIUDAD ENTREGA PEDIDO", "PEDI_CIUENTR"}})
            h.insert(QString::fromLatin1(p.first),
                     busqueda(QStringLiteral("SELECT FIRST 1 P.%1 FROM PEDIDOS P, CONSOLIDE_FALTANTES C, FACTURAS F WHERE "
                                             "C.CEFA_ID = F.FACT_CONSOLIDA AND C.CEFA_TIPOORI = 34 AND C.CEFA_IDORI = P.PEDI_ID "
                                             "AND F.FACT_ID = ?")
                                  .arg(QString::fromLatin1(p.second)),
                              {QStringLiteral("FACT_ID")}));
        // Items of the line's origin document: only on the first row of each run of one origin.
        const char *origen[][2] = {
            {"PREFIJO PEDIDO ITEM", "SELECT PREF_PRE FROM PEDIDOS WHERE PEDI_ID = ?"},
            {"PREFIJO REMISION ITEM", "SELECT PREF_PRE FROM REMISIONES_VENTA WHERE REVT_ID = ?"},
            {"NUMERO PEDIDO ITEM", "SELECT PEDI_NUMERO FROM PEDIDOS WHERE PEDI_ID = ?"},
            {"NUMERO REMISION ITEM", "SELECT REVT_NUMERO FROM REMISIONES_VENTA WHERE REVT_ID = ?"},
            {"ORDEN PEDIDO ITEM", "SELECT PEDI_ORDENC FROM PEDIDOS WHERE PEDI_ID = ?"},
            {"ORDEN REMISION ITEM", "SELECT REVT_ORDENCLI FROM REMISIONES_VENTA WHERE REVT_ID = ?"},
            {"PACIENTE PEDIDO", "SELECT PEDI_DETCLI FROM PEDIDOS WHERE PEDI_ID = ?"},
            {"PACIENTE REMISION", "SELECT REVT_DETCLI FROM REMISIONES_VENTA WHERE REVT_ID = ?"},
            {"NOMBRE PACIENTE PEDIDO", "SELECT PEDI_DETCLINOM FROM PEDIDOS WHERE PEDI_ID = ?"},
            {"NOMBRE PACIENTE REMISION", "SELECT REVT_DETCLINOM FROM REMISIONES_VENTA WHERE REVT_ID = ?"},
            {"NOMBRE VENDEDOR PEDIDO", "SELECT V.VEND_NOMBRE FROM PEDIDOS P, VENDEDORES V WHERE P.VEND_COD = V.VEND_COD AND P.PEDI_ID = ?"},
        };
        // cargue leaves IDORI_NUEVO empty on the following rows of a run, and an empty key stops
        // the lookup. The document therefore prints once per run, and the repeated rows cost no
        // query.
        for (const auto &p : origen)
            h.insert(QString::fromLatin1(p[0]), busqueda(QString::fromLatin1(p[1]), {QStringLiteral("IDORI_NUEVO")}));

        // The entries from here on have a source type but no function, so valor_item would give
        // nothing for them. detalle works these names out itself before it looks in the table.
        ItemFactura qr;
        qr.fuente = ItemFactura::Imagen;
        h.insert(QStringLiteral("QR ARTICULO"), qr);
        ItemFactura foto;
        foto.fuente = ItemFactura::Imagen;
        h.insert(QStringLiteral("ARTICULO FOTO"), foto);
        for (const char *m : {"ARTICULO DESC. ADICIONAL", "SERIALES", "CAMBIOS ENSAMBLE", "OBSERVACIONES ITEM"}) {
            ItemFactura i;
            i.fuente = ItemFactura::Memo;
            h.insert(QString::fromLatin1(m), i);
        }
        return h;
    }();
    return t;
}

// Keys are bound as txt writes them, so a date goes as "yyyy/MM/dd" and text without its padding.
// A NULL becomes the empty string that consulta takes as a reason not to search.
QString ImprFactura::parametro(const QString &nombre, const FilaImpresion &fila) const
{
    return txt(fila, nombre);
}

// Runs the query of an entry in one of two ways. With as many names as question marks it is a
// plain lookup: the first row's value prints, reworded by the entry's function if it has one. With
// an extra name it is a crossing: the values of all rows are joined with commas, and the extra
// column is the fallback.
Valor ImprFactura::consulta(const ItemFactura &item, const FilaImpresion &fila)
{
    // Each question mark in the text is counted, so a query for these tables must not contain one
    // inside a literal.
    const int marcas = int(item.origen.count(QLatin1Char('?')));
    QVariantList valores;
    for (int i = 0; i < marcas; ++i) {
        const QString v = parametro(item.parametros.value(i), fila);
        // A lookup whose key is empty prints nothing.
        if (v.isEmpty()) return Valor::nada();
        valores << v;
    }
    const QList<QVariantList> filas = m_conn.select(item.origen, valores);
    QStringList textos;
    for (const QVariantList &r : filas) {
        // Blank values are left out of the joined list. In a plain lookup the loop still ends
        // after the first row, so a blank first value prints nothing even if later rows have text.
        const QString t = texto(r.value(0));
        if (!t.isEmpty()) textos << t;
        if (item.parametros.size() <= marcas) break; // the first row only, but for the crossings
    }
    if (item.parametros.size() > marcas) { // crossings: all rows joined, else the row's column
        if (textos.isEmpty()) return o_nada(txt(fila, item.parametros.last()));
        return Valor::txt(textos.join(QLatin1Char(',')));
    }
    if (textos.isEmpty()) return Valor::nada();
    return item.valor ? item.valor(fila, textos.first()) : Valor::txt(textos.first());
}

// Columns and queries have their own paths. The remaining kinds (text, bars, memo and image) share
// the default: they call the entry's function with an empty text, or give nothing when the entry
// has none.
Valor ImprFactura::valor_item(const ItemFactura &item, const FilaImpresion &fila)
{
    switch (item.fuente) {
    case ItemFactura::Columna: return valor(item.tipo, item.columna.de(fila));
    case ItemFactura::Consulta: return consulta(item, fila);
    default: return item.valor ? item.valor(fila, QString()) : Valor::nada();
    }
}

// Keeps fixed values so that an invoice of several pages does not repeat its header queries on
// each one. The key includes whether this is the closing section, because that section reads the
// last row and the others the first, and the two may differ.
Valor ImprFactura::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    const QPair<QString, bool> clave(nombre, c.seccion == Seccion::Cierre);
    if (const auto it = m_fijos.constFind(clave); it != m_fijos.constEnd()) return *it;
    bool fijo = false;
    Valor v = encabezado_de(nombre, c, fijo);
    if (fijo) m_fijos.insert(clave, v);
    return v;
}

Valor ImprFactura::encabezado_de(const QString &nombre, const ContextoImpresion &c, bool &fijo)
{
    // The closing pass reads the last row, the header pass the first.
    static const FilaImpresion sin_filas = FilaImpresion::de({{QStringLiteral("FILAS_IMPRESION"), 0}});
    const FilaImpresion &fila = m_filas.isEmpty() ? sin_filas : c.seccion == Seccion::Cierre ? m_filas.last() : m_filas.first();
    // Every value below but the shared page-dependent names is the same on each page.
    fijo = true;
    // The copy's name is not in the rows; dibuje and imprima set it before they start the engine.
    if (nombre == QLatin1String("NOMBRE COPIA")) return o_nada(m_copia);
    if (nombre == QLatin1String("MENSAJE SEGUNDA IMPRESORA"))
        return segunda_impresora ? o_nada(facturas("MENSAJE PARA FACTURAS IMPRESAS EN LA SEGUNDA IMPRESORA")) : Valor::nada();
    if (nombre == QLatin1String("CODIGO QR")) {
        Valor v = Valor::qr(texto_qr());
        v.ancho_pulgadas = v.alto_pulgadas = 1.5;
        return v;
    }
    if (nombre == QLatin1String("OBSERVACIONES")) {
        const QString obs = txt(fila, QStringLiteral("OBS"));
        if (obs.isEmpty()) return Valor::nada();
        return observaciones_memo ? Valor::memo(obs) : Valor::txt(obs);
    }
    // Builds the whole sentence in the query: number, date, and the first and last number of the
    // range, each with the prefix. The casts to integer drop the decimals of the limits. An
    // invoice without an authorization prints nothing and runs no query.
    if (nombre == QLatin1String("NUMERO AUTORIZACION")) {
        if (txt(fila, QStringLiteral("AUTORIZACION")).isEmpty()) return Valor::nada();
        QString sql = QStringLiteral("SELECT AUTO_NUMERO || ' de ' || AUTO_FECHA || ' del ' || PREF_PRE || ' ' || "
                                     "CAST(CAST(AUTO_INICIAL AS INTEGER) AS VARCHAR(8)) || ' al ' || PREF_PRE || ' ' || "
                                     "CAST(CAST(AUTO_FINAL AS INTEGER) AS VARCHAR(8))");
        // The optional ending counts months of 30 days: an authorization that lasts 720 days
        // prints "vigencia 24 meses".
        if (facturas("INCLUIR VIGENCIA EN MESES EN DATO DE IMPRESION NUMERO AUTORIZACION") == QLatin1String("SI"))
            sql += QStringLiteral(" || ' vigencia ' || CAST((AUTO_VENCE - AUTO_FECHA) / 30 AS INTEGER) || ' meses'");
        sql += QStringLiteral(" FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? AND AUTO_NUMERO = ?");
        return busque(sql, {txt(fila, QStringLiteral("PREF")), txt(fila, QStringLiteral("AUTORIZACION"))});
    }
    // The user's branch in place of the company's name, address and telephones.
    if (fdm && fdm->sucursal != 0 &&
        (nombre == QLatin1String("NOMBRE COMPANIA") || nombre == QLatin1String("DIR COMPANIA") ||
         nombre == QLatin1String("TELS COMPANIA"))) {
        // One of the three names has matched already, so the last choice stands for the
        // telephones. For a user whose branch is 0 these names go on to the shared items further
        // down.
        const QString col = nombre == QLatin1String("NOMBRE COMPANIA") ? QStringLiteral("SUCU_NOMBRE")
                            : nombre == QLatin1String("DIR COMPANIA")  ? QStringLiteral("SUCU_DIRECCION")
                                                                        : QStringLiteral("SUCU_TELEFONOS");
        return busque(QStringLiteral("SELECT %1 FROM SUCURSALES WHERE SUCU_ID = ?").arg(col), {fdm->sucursal});
    }
    // Handled ahead of the table because an instalment item holds a series of values, which the
    // table's entries do not produce.
    if (nombre == QLatin1String("CUOTA VENCE") || nombre == QLatin1String("CUOTA MONTO")) return cuotas(nombre);
    const auto &t = items_encabezado();
    const auto it = t.constFind(nombre);
    if (it == t.constEnd()) {
        // Shared items may depend on the page number passed to them, so they are not cached and
        // are worked out again on each page. A name unknown there as well prints nothing.
        fijo = false;
        if (auto v = ItemsComunes::valor(nombre, m_conn, 31, m_id, c.pagina)) return *v;
        return Valor::nada();
    }
    Valor v = valor_item(*it, fila);
    // A highlighted customer's name prints in italics.
    if (nombre == QLatin1String("TERCERO NOMBRE") && v.tipo == Valor::Texto)
        v.cursiva = texto(m_conn.scalar(QStringLiteral("SELECT CLIE_RESALTAR FROM CLIENTES WHERE TERC_NIT = ?"),
                                        {txt(fila, QStringLiteral("NIT"))})) == QLatin1String("S");
    return v;
}

// Puts one value per instalment into the series. The dates and the amounts are separate items, but
// both come from this query with the same order, so the first date belongs to the first amount and
// so on.
Valor ImprFactura::cuotas(const QString &nombre)
{
    // The credit instalments of the invoice, one per line.
    if (facturas("PREGUNTAR CUOTAS DE CREDITO AL GRABAR FACTURAS CON FORMA DE PAGO CARTERA") != QLatin1String("SI"))
        return Valor::nada();
    const QList<QVariantList> filas =
        m_conn.select(QStringLiteral("SELECT CC.CRCC_VENCE, CC.CRCC_MONTO FROM CREDITO_CARTERA_CUOTAS CC, CREDITO_CARTERA C "
                                     "WHERE C.CRCA_ID = CC.CRCA_ID AND C.CRCA_ANULADO = 'N' AND C.CRCA_TIPODOC = 31 AND "
                                     "C.CRCA_IDDOC = ? ORDER BY CC.CRCC_ITEM, CC.CRCC_IDCUOTA"),
                      {m_id});
    if (filas.isEmpty()) return Valor::nada();
    const bool monto = nombre == QLatin1String("CUOTA MONTO");
    // Amounts are typed as numbers and written with four decimals, the form txt uses for doubles;
    // the due dates stay text.
    Valor v = Valor::de(monto ? Valor::Numero : Valor::Texto, QString());
    for (const QVariantList &r : filas)
        v.serie << (monto ? QString::number(r.value(1).toDouble(), 'f', 4) : texto(r.value(0)));
    return v;
}

// Works out one item for one line. Names that need their own queries or formats are handled first,
// and the rest go through the table.
Valor ImprFactura::detalle(const QString &nombre, const ContextoImpresion &c)
{
    // The limit is m_lineas and not the size of m_filas, because an invoice without detail lines
    // can still have a row that carries its header.
    if (c.fila < 0 || c.fila >= m_lineas) return Valor::nada();
    const FilaImpresion &fila = m_filas.at(c.fila);
    if (nombre == QLatin1String("NUMERO RENGLON")) {
        const int r = m_renglon.value(c.fila);
        return r > 0 ? Valor::txt(QString::number(r)) : Valor::nada();
    }
    static const ColumnaFila ARTICULO(QStringLiteral("ARTICULO"));
    const QString articulo = txt(fila, ARTICULO);
    if (nombre == QLatin1String("SERIALES")) {
        // The setting for the additional description also governs the serials: as text they come
        // from the row's column, as a memo from a query that casts them to a text blob.
        if (!descripcion_memo) return o_nada(txt(fila, QStringLiteral("SERIALES")));
        const QString s = texto(m_conn.scalar(QStringLiteral("SELECT CAST(SERIALES AS BLOB SUB_TYPE TEXT) FROM "
                                                             "SERIALES_ITEM_DOCUMENTO(31, ?, ?)"),
                                              {m_id, fila.value(QStringLiteral("ITEM"))}));
        return s.isEmpty() ? Valor::nada() : Valor::memo(s);
    }
    if (nombre == QLatin1String("ARTICULO DESC. ADICIONAL")) {
        if (articulo.isEmpty()) return Valor::nada();
        // As plain text only the article's notes are used. The memo form below falls back on the
        // article's description when there are no notes, so the two settings can print different
        // things for the same article.
        if (!descripcion_memo)
            return o_nada(texto(m_conn.scalar(QStringLiteral("SELECT ARTI_OBS FROM ARTICULO WHERE ARTI_COD = ?"), {articulo})));
        QString s = texto(m_conn.scalar(QStringLiteral("SELECT CAST(ARTI_OBS AS BLOB SUB_TYPE TEXT) FROM ARTICULO WHERE ARTI_COD = ?"), {articulo}));
        if (s.isEmpty())
            s = texto(m_conn.scalar(QStringLiteral("SELECT CAST(ARTI_DES AS BLOB SUB_TYPE TEXT) FROM ARTICULO WHERE ARTI_COD = ?"), {articulo}));
        return s.isEmpty() ? Valor::nada() : Valor::memo(s);
    }
    // The row does not hold the assembly changes, so each line runs its own query, keyed by the
    // invoice and the line's ITEM.
    if (nombre == QLatin1String("CAMBIOS ENSAMBLE")) {
        const QString s = texto(m_conn.scalar(QStringLiteral("SELECT CAMBIOS FROM CAMBIOS_ITEM_FACTURA2(?, ?)"),
                                              {m_id, fila.value(QStringLiteral("ITEM"))}));
        return s.isEmpty() ? Valor::nada() : Valor::memo(s);
    }
    if (nombre == QLatin1String("OBSERVACIONES ITEM")) {
        const QString s = txt(fila, QStringLiteral("OBSITEM"));
        if (s.isEmpty()) return Valor::nada();
        return observaciones_memo ? Valor::memo(s) : Valor::txt(s);
    }
    // Each field goes on a line of its own with its label, and an empty field keeps the label, so
    // the layout of the text does not vary. The article's web address follows last without a
    // label, and only if the row has an article.
    if (nombre == QLatin1String("QR ARTICULO")) {
        const QString crlf = QStringLiteral("\r\n");
        QString t = QStringLiteral("Codigo=") + articulo + crlf + QStringLiteral("Descripcion=") + txt(fila, "ARTIDES") + crlf +
                    QStringLiteral("Unidad=") + txt(fila, "UNIDAD") + crlf + QStringLiteral("Barras=") + txt(fila, "CODBAR") + crlf +
                    QStringLiteral("Grupo=") + txt(fila, "NOMGRUPO") + crlf + QStringLiteral("Marca=") + txt(fila, "NOMMARCA") + crlf +
                    QStringLiteral("Valor=") + txt(fila, "PRUNIT") + crlf + QStringLiteral("Fecha=") + txt(fila, "FECHA") + crlf +
                    QStringLiteral("Observaciones=") + txt(fila, "REFITEM") + crlf;
        // A row without an article has no key for the address, so the query is not run and the QR
        // holds the labelled fields alone.
        if (!articulo.isEmpty())
            t += texto(m_conn.scalar(QStringLiteral("SELECT ARTI_URL FROM ARTICULO WHERE ARTI_COD = ?"), {articulo}));
        Valor v = Valor::qr(t);
        return v;
    }
    if (nombre == QLatin1String("ARTICULO FOTO")) {
        if (articulo.isEmpty()) return Valor::nada();
        const QVariant b = m_conn.scalar(QStringLiteral("SELECT FIRST 1 FTAR_IMAGEN FROM FOTOS_ARTICULO WHERE ARTI_COD = ? "
                                                        "ORDER BY FTAR_ITEM"),
                                         {articulo});
        QImage img;
        // The image is tried as JPG and, if that fails, as BMP. When neither works, or the article
        // has no photo, the image stays null and nothing prints.
        if (!b.isNull() && !img.loadFromData(b.toByteArray(), "JPG")) img.loadFromData(b.toByteArray(), "BMP");
        if (img.isNull()) return Valor::nada();
        // DAFO_LONG units wide and DAFO_FSIZE units high.
        Valor v = Valor::imagenDe(img);
        v.alto_del_tamano = true;
        return v;
    }
    // Origin items print on the first row of each run of one origin document (IDORI_NUEVO).
    const auto &t = items_detalle();
    const auto it = t.constFind(nombre);
    return it == t.constEnd() ? Valor::nada() : valor_item(*it, fila);
}

// Looks the name up once and returns a function for the engine to call on each line, which spares
// a table search per line.
ItemDetalle ImprFactura::resuelva_detalle(const QString &nombre)
{
    // The names detalle() works out itself ask it on each row; the others read their row.
    static const QStringList propios{QStringLiteral("NUMERO RENGLON"), QStringLiteral("SERIALES"),
                                     QStringLiteral("ARTICULO DESC. ADICIONAL"), QStringLiteral("CAMBIOS ENSAMBLE"),
                                     QStringLiteral("OBSERVACIONES ITEM"), QStringLiteral("QR ARTICULO"),
                                     QStringLiteral("ARTICULO FOTO")};
    // This list has to match the names that detalle handles before its table. One left out would
    // be served from the table, where an entry such as ARTICULO FOTO has no function, and would
    // print nothing.
    if (propios.contains(nombre)) return VocabularioDocumento::resuelva_detalle(nombre);
    const auto &t = items_detalle();
    const auto it = t.constFind(nombre);
    // An unknown name gets a function that prints nothing, so the engine needs no special case for
    // it.
    if (it == t.constEnd()) return [](const ContextoImpresion &) { return Valor::nada(); };
    // The pointer stays valid because the table is static and is not changed once built.
    const ItemFactura *item = &*it;
    return [this, item](const ContextoImpresion &c) {
        // The same limit as in detalle, which this path goes around.
        if (c.fila < 0 || c.fila >= m_lineas) return Valor::nada();
        return valor_item(*item, m_filas.at(c.fila));
    };
}

// The argument is not used: the count is the same for each value passed, and the book only matters
// in contable.
int ImprFactura::filas_contables(const QString &)
{
    return int(m_contables.size());
}

Valor ImprFactura::contable(const QString &nombre, const ContextoImpresion &c)
{
    // A row number past the end gives a default row instead of failing, as QList::value does.
    return ImpresionDocumento::item_contable(nombre, c.libro, m_contables.value(c.fila));
}

// ---- rendering -------------------------------------------------------------------------------

OpcionesMotor ImprFactura::opciones() const
{
    OpcionesMotor o = VariantesMotor::factura(imprimir_ceros);
    // Serials and line observations keep one line of the page free; the additional description
    // and the assembly changes fill the page to its foot.
    o.memo_reserva = 1;
    o.memos_hasta_pie = {QStringLiteral("ARTICULO DESC. ADICIONAL"), QStringLiteral("CAMBIOS ENSAMBLE")};
    // Uses the invoice's own prefix to find how far down the mark reaches, so the rows have to be
    // loaded by now.
    marca_anulada(o, 31, prefijo());
    return o;
}

// Takes the document type and prefix as arguments so that the reach of the mark can be taken from
// the layout of another kind of document too. For an invoice that is not annulled the options stay
// untouched.
void ImprFactura::marca_anulada(OpcionesMotor &o, int tipo, const QString &prefijo) const
{
    if (!anulada) return;
    // "anulado.bmp" of the application folder under every page, down to the lowest printed item
    // of the layout; a stamp of its own when the picture cannot be read.
    const QImage marca(AppPath::join(principal ? principal->Diraplicacion_silenciosa() : QString(), QStringLiteral("\\anulado.bmp")));
    o.marcas_imagen << (marca.isNull() ? marca_anulado() : marca);
    const QVariant m = m_conn.scalar(QStringLiteral("SELECT MAX(DAFO_POSY) FROM FORMATO_DATOS WHERE TIDO_COD = ? AND "
                                                    "DAFO_IMPRIME = 'S' AND PREF_PRE = ?"),
                                     {tipo, prefijo});
    // A layout with no printed items gives NULL, and the engine's default reach then stays as it
    // was.
    if (!m.isNull()) o.alcance_marcas = m.toInt();
}

// Offers nine of this invoice's header items to other users of the vocabulary and answers nothing
// for other names.
Valor ImprFactura::item_compartido(const QString &nombre, const ContextoImpresion &c)
{
    static const QStringList compartidos{
        QStringLiteral("NOMBRE COMPANIA"), QStringLiteral("DIR COMPANIA"),     QStringLiteral("TELS COMPANIA"),
        QStringLiteral("NIT COMPANIA"),    QStringLiteral("ENCABEZA COMPANIA"), QStringLiteral("FECHA REGISTRO"),
        QStringLiteral("HORA REGISTRO"),   QStringLiteral("USUARIO REGISTRO"), QStringLiteral("LOGO COMPANIA")};
    if (!compartidos.contains(nombre)) return Valor::nada();
    ContextoImpresion e = c;
    // Forcing the header section makes the value come from the first row and share its cache entry
    // with the invoice's own header.
    e.seccion = Seccion::Encabezado;
    return encabezado(nombre, e);
}

// Draws on a canvas given by the caller, with no print job. The result is false, after a warning,
// when the layout does not exist or cannot page its lines.
bool ImprFactura::dibuje(ReportCanvas &canvas, const QString &prefijo_formato)
{
    const std::optional<Formato> f = Formato::cargue(m_conn, 31, prefijo_formato);
    if (!f) {
        dialogs().warning(TrabajoImpresion::sin_formato());
        return false;
    }
    // A layout that asks for pages with "S" needs at least one line per page; a missing number
    // counts as 0 and is refused before anything is drawn.
    if (f->nroitems.value_or(0) < 1 && f->paginas == QLatin1String("S")) {
        dialogs().warning(sin_lineas());
        return false;
    }
    // Read before the engine runs, since NOMBRE COPIA prints this member.
    m_copia = TrabajoImpresion::nombre_copia(m_conn, 31, m_id);
    // Empties the cache so that the copy's name just read, and flags changed since the last
    // drawing, reach the page.
    m_fijos.clear();
    MotorImpresion motor(*f, *this, opciones());
    TrabajoImpresion::lectura(m_conn, [&] { motor.imprima(canvas); });
    // The number of pages is known only after the engine has finished.
    m_paginas = motor.paginas();
    return true;
}

// Hands the invoice to a print job, which takes the preview flag, the PDF path and the caller's
// last adjustments to the report. Here only a layout that cannot page its lines is refused with a
// warning; a layout that does not exist is passed on, and the job's own result is returned.
TrabajoImpresion::Resultado ImprFactura::imprima(const QString &prefijo_formato, const QString &archivo_pdf,
                                                 bool previsualizar, const std::function<void(SistemaReporte &)> &preparar)
{
    const std::optional<Formato> f = Formato::cargue(m_conn, 31, prefijo_formato);
    if (f && f->nroitems.value_or(0) < 1 && f->paginas == QLatin1String("S")) {
        dialogs().warning(sin_lineas());
        return TrabajoImpresion::SinFormato;
    }
    m_copia = TrabajoImpresion::nombre_copia(m_conn, 31, m_id);
    TrabajoImpresion t(m_conn, 31, prefijo_formato, *this);
    // Passes on the layout already read for the test above.
    t.tome_formato(f);
    t.opciones = opciones();
    t.previsualizar = previsualizar;
    t.archivo_pdf = archivo_pdf;
    t.titulo = QStringLiteral("Factura de venta No. ") + prefijo() + numero();
    t.preparar = preparar;
    // The second printer is chosen by a key from the settings. The same flag also lets MENSAJE
    // SEGUNDA IMPRESORA print, so the paper and the printer agree.
    if (segunda_impresora) t.clave_impresora = facturas("CODIGO DE LA SEGUNDA IMPRESORA");
    const auto r = t.imprima();
    m_paginas = t.paginas();
    return r;
}

// Joins "FV", the prefix and the number without leading zeros: prefix A and number "000123" give
// "FVA123". A number that is not numeric is kept as it is. It reads the first row, so before
// cargue only "FV" remains.
QString ImprFactura::nombre_documento() const
{
    bool ok = false;
    const qlonglong n = numero().toLongLong(&ok);
    return QStringLiteral("FV") + prefijo() + (ok ? QString::number(n) : numero());
}

// Prepares the label form for an invoice. The result is false, and nothing is stored, when none of
// its lines has an article marked for labels with ARTI_IMPLABF. Otherwise the invoice is left in
// the sales and article modules, each only if it exists, and the result is true.
bool ImprFactura::entregue_rotulos(FbConnection &conn, qint64 id)
{
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM FACTURAS_DETALLE D, ARTICULO A WHERE D.ARTI_COD = A.ARTI_COD AND "
                                   "A.ARTI_IMPLABF = 'S' AND D.FACT_ID = ?"),
                    {id}).toInt() == 0)
        return false;
    const QVariantList f = conn.selectRow(QStringLiteral("SELECT PREF_PRE, FACT_NUMERO, FACT_NOMCLIENTE FROM FACTURAS WHERE FACT_ID = ?"), {id});
    if (fdmfact) fdmfact->factura_imprimir = QString::number(id);
    if (fdmart) {
        // The label form reads the invoice from the article module's slot of type 31.
        fdmart->id_rotulos[31] = QString::number(id);
        // The caption joins prefix and number without a space and then adds the customer: A, 123
        // and a customer name give "A123" followed by the name.
        fdmart->texto_rotulo = texto(f.value(0)) + texto(f.value(1)) + QLatin1Char(' ') + texto(f.value(2));
    }
    return true;
}
