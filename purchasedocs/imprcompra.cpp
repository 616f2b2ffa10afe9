/*
 * Holds what the purchase prints have in common: the item names a layout may use, the QR code, the
 * authorization text and the choice of totals. The constructor declares the vocabulary, tying each
 * name to a column of the document's rows or to a function. lea_documento reads those rows later
 * and adds calculated columns, one of which the vocabulary offers as the subtotal without taxes.
 * Items tied to functions may run queries of their own, so they depend on the connection as well
 * as on the rows.
 */
#include "purchasedocs/imprcompra.h"
#include "einvoice/compositoresfe.h"

#include "platform/fbconnection.h"
#include "printing/itemscomunes.h"
#include "printing/notaelectronica.h"
#include "printing/variantesmotor.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <cmath>

namespace {
QString conf_compra(const char *modulo, const char *categoria, const char *propiedad)
{
    // Without fdm a setting reads as an empty string, so a test against "SI" takes the option as
    // off.
    return fdm ? fdm->configuracion(QLatin1String(modulo), QLatin1String(categoria), QString::fromUtf8(propiedad)) : QString();
}

double redondeo4(double v)
{
    // Keeps four decimals, with halves going away from zero: 2.34567 becomes 23456.7, then 23457,
    // then 2.3457.
    return std::round(v * 10000.0) / 10000.0;
}
} // namespace

ImprCompra::ImprCompra(FbConnection &conn, int tipo, qint64 id) : ImpresionCompras(conn, tipo, id)
{
    // Only names and their sources are declared at this point; the rows they refer to arrive with
    // lea_documento.
    vocabulario();
}

OpcionesMotor ImprCompra::opciones() const
{
    return VariantesMotor::compras();
}

Valor ImprCompra::codigo_qr(const QString &texto)
{
    Valor v = Valor::qr(texto);
    // The square symbol fills the width of a 250 x 270 canvas that is drawn into 1.5 x 1.5 inches.
    v.ancho_pulgadas = 1.5;
    // The symbol covers 250 of the canvas's 270 units of height, so it prints 1.5 x 250 / 270 =
    // 1.389 inches high, slightly less than its width.
    v.alto_pulgadas = 1.5 * 250.0 / 270.0;
    return v;
}

QString ImprCompra::hora_registro(FbConnection &conn, int tipo, qint64 id)
{
    // Takes the newest insertion entry ('I') in the audit table for this document type and id. The
    // first eight characters keep hours, minutes and seconds, so 14:05:09.1230 becomes 14:05:09.
    const QVariantList r = conn.selectRow(QStringLiteral("SELECT FIRST 1 SUBSTRING(CAST(AUDI_HORA AS VARCHAR(30)) FROM 1 FOR 8) FROM "
                                                         "AUDITORIA WHERE TIDO_COD = ? AND AUDI_OPER = 'I' AND AUDI_IDDOC = ? ORDER "
                                                         "BY AUDI_ID DESC"),
                                         {tipo, id});
    // A document without such an entry has an empty time.
    return r.isEmpty() ? QString() : r.value(0).toString().trimmed();
}

QString ImprCompra::texto_qr() const
{
    // The document's own figures are read from the first row, so lea_documento has to come before
    // this.
    const FilaImpresion &f = fila_de(m_filas, 0);
    NotaElectronica::DatosQr d;
    d.documento = NotaElectronica::DocumentoQr::Soporte;
    d.prefijo = texto(f.value(QStringLiteral("PREF")));
    d.numero = texto(f.value(QStringLiteral("NUMERO")));
    d.fecha = f.value(QStringLiteral("FECHA")).toDate();
    d.hora = hora_registro(m_conn, m_tipo, m_id);
    d.valor = numero(f, QStringLiteral("SUBTOTAL"));
    d.iva = numero(f, QStringLiteral("IVAMONTO"));
    d.total = numero(f, QStringLiteral("TOTALFAC"));
    // The supplier goes in as issuer and the company as receiver, the reverse of a sale, because
    // in a support document the buyer draws up the paper for the seller.
    d.nit_emisor = texto(f.value(QStringLiteral("NIT")));
    d.nit_receptor = principal ? principal->nit_compania : QString();
    d.codigo = texto(f.value(QStringLiteral("CUDS")));
    d.pruebas = NotaElectronica::modo_pruebas();
    return NotaElectronica::texto_qr(d);
}

void ImprCompra::lea_documento(const QString &sql, const QVariantList &parametros)
{
    lea_filas(sql, parametros);
    // Rows are taken by reference because the new columns must stay in m_filas, where the
    // vocabulary looks them up.
    for (FilaImpresion &f : m_filas) {
        // The unit price without taxes; with taxes included the consumption tax per unit comes off
        // before the VAT is taken out.
        const double sin_iva = ComposicionFE::precio_sin_iva(numero(f, QStringLiteral("PRUNIT")), numero(f, QStringLiteral("CANT")),
                                                             numero(f, QStringLiteral("CONSUMO")), numero(f, QStringLiteral("IVAPORC")),
                                                             m_impuestos);
        // The results go in under new names, so PRUNIT and SUBTOTAL keep the values that were
        // read.
        f.insert(QStringLiteral("PrsinIVA"), redondeo4(sin_iva));
        // With a subtotal of 100000, consumption tax of 4000, and 1500 and 500 in the two other
        // taxes, this gives 94000.
        f.insert(QStringLiteral("Subtsinimp"), redondeo4(numero(f, QStringLiteral("SUBTOTAL")) - numero(f, QStringLiteral("TOTCONSUMO")) -
                                                         numero(f, QStringLiteral("TOTIMPBA")) - numero(f, QStringLiteral("TOTIMPUP"))));
    }
    lea_contables();
}

// Finds the numbering authorization of the type and prefix whose range contains the number, and
// has the database compose its text. The result is empty when no range matches, and also when a
// joined column is null, since joining with null gives null in SQL.
QString ImprCompra::texto_autorizacion(FbConnection &conn, int tipo, const QString &prefijo, const QString &numero)
{
    bool ok = false;
    const qlonglong n = numero.trimmed().toLongLong(&ok);
    // The number must be digits only: "A12" fails the conversion and returns before the query.
    if (!ok) return {};
    QString sql = QStringLiteral("SELECT FIRST 1 AUTO_NUMERO || ' de ' || AUTO_FECHA || ' del ' || PREF_PRE || ' ' || "
                                 "CAST(CAST(AUTO_INICIAL AS BIGINT) AS VARCHAR(20)) || ' al ' || PREF_PRE || ' ' || "
                                 "CAST(CAST(AUTO_FINAL AS BIGINT) AS VARCHAR(20))");
    // Subtracting two dates gives days, and 30 days count as a month: an authorization valid for
    // 730 days reads "vigencia 24 meses".
    if (conf_compra("FACTURACION", "FACTURAS", "INCLUIR VIGENCIA EN MESES EN DATO DE IMPRESION NUMERO AUTORIZACION") == QLatin1String("SI"))
        sql += QStringLiteral(" || ' vigencia ' || CAST((AUTO_VENCE - AUTO_FECHA) / 30 AS INTEGER) || ' meses'");
    // The bounds are stored as text and compared as numbers, because as text 1000 would sort
    // before 999. The SIMILAR TO tests leave out bounds that are not plain digits, which the casts
    // would reject.
    sql += QStringLiteral(" FROM AUTORIZACIONES WHERE TIDO_COD = ? AND PREF_PRE = ? AND AUTO_INICIAL SIMILAR TO '[0-9]+' AND "
                          "AUTO_FINAL SIMILAR TO '[0-9]+' AND CAST(AUTO_INICIAL AS BIGINT) <= ? AND CAST(AUTO_FINAL AS BIGINT) >= ?");
    // The number is passed twice, once against each bound; both ends belong to the range, so 1 to
    // 5000 includes 5000.
    return conn.scalar(sql, {tipo, prefijo.trimmed(), n, n}).toString().trimmed();
}

void ImprCompra::vocabulario()
{
    // Each entry below gives the item's name for the layouts, the row column it reads and its
    // format. The column must match the query's alias or a name added in lea_documento, as
    // Subtsinimp does.
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    // The header items the invoice and the return share.
    cabeceras({
        {"NIT", "NIT", T}, {"TERCERO NOMBRE", "NOMTERCERO", T}, {"DV", "DV", T}, {"TERCERO DIRECCION", "DIRECCION", T},
        {"TERCERO CIUDAD", "CIUDAD", T}, {"TERCERO TELEFONO", "TELEFONO", T}, {"TERCERO CONTACTO", "CONTACTO", T},
        {"TERCERO FAX", "FAX", T}, {"PROVEEDOR CODIGO", "CODIGOPR", T}, {"GRUPO PROVEEDOR CODIGO", "ZONACOD", T},
        {"GRUPO PROVEEDOR NOMBRE", "ZONANOM", T}, {"BODEGA", "CODBODEGA", T}, {"NOMBRE BODEGA", "NOMBODEGA", T},
        {"OBSERVACIONES", "OBS", T}, {"NUMERO PROVEEDOR", "NUMPROV", T}, {"CUDS", "CUDS", T},
        {"SUBTOTAL", "SUBTOTAL", M}, {"SUBTOTAL SIN IMPTOS", "Subtsinimp", M}, {"DESCUENTO PIE MONTO", "DTOMONTO", M},
        {"VALOR ADICIONAL", "ADICIONAL", M}, {"IVA TOTAL", "IVAMONTO", M}, {"TOTAL IMP BEBIDAS AZUCARADAS", "TOTIMPBA", M},
        {"TOTAL IMP ULTRAPROCESADOS", "TOTIMPUP", M}, {"RETEFUENTE MONTO", "RTEFTEMONTO", M},
        {"RETENCION IVA MONTO", "RTEIVAMONTO", M}, {"RETENCION ICA MONTO", "RTEICAMONTO", M},
        {"RETENCION CREE MONTO", "RTECREEM", M}, {"VALOR FOMENTO", "FOMENTO", M}, {"VALOR EXTRA", "EXTRA", M},
        {"TOTAL FACTURA", "TOTALFAC", M}, {"TOTAL A PAGAR", "TOTALPAGAR", M}, {"TOTAL CONSUMO", "TOTCONSUMO", M},
        {"SUMA EXENTOS", "SUMAEX", M}, {"SUMA TARIFA 1", "SUMA1", M}, {"SUMA TARIFA 2", "SUMA2", M},
        {"SUMA TARIFA 3", "SUMA3", M}, {"SUMA GRAVADOS", "SUMAGR", M}, {"IVA TARIFA 1", "IVA1", M},
        {"IVA TARIFA 2", "IVA2", M}, {"IVA TARIFA 3", "IVA3", M},
        {"DESCUENTO PIE PORCENTAJE", "DTOPORC", N}, {"RETEFUENTE PORCENTAJE", "RTEFTEPORC", N},
        {"RETENCION IVA PORCENTAJE", "RTEIVAPORC", N}, {"RETENCION ICA PORCENTAJE", "RTEICAPORC", N},
        {"RETENCION CREE PORCENTAJE", "RTECREE", N}, {"NUMERO DE ITEMS", "NUMITEMS", N},
    });
    cabecera(QStringLiteral("TOTAL FACTURA LETRAS"), en_letras(QStringLiteral("TOTALFAC")));
    cabecera(QStringLiteral("TOTAL A PAGAR LETRAS"), en_letras(QStringLiteral("TOTALPAGAR")));
    // The row handed in is ignored because texto_qr picks the first one itself.
    cabecera_fija(QStringLiteral("CODIGO QR"), [this](const FilaImpresion &) { return codigo_qr(texto_qr()); });
    vocabulario_tercero();

    // The detail lines both know.
    lineas({
        {"ARTICULO CODIGO", "ARTICULO", T}, {"ARTICULO DESCRIPCION", "ARTIDES", T}, {"NUMERO ITEM", "ITEM", T},
        {"OBSERVACIONES ITEM", "OBSITEM", T}, {"ARTICULO CODIGO BARRAS", "CODBAR", T}, {"LOTE", "LOTE", T},
        {"SERIALES", "SERIALES", T}, {"UNIDAD", "UNIDAD", T}, {"UNIDAD RESALTAR", "UNDRESALTAR", T},
        {"BODEGA ITEM", "BODITEM", T}, {"ARTICULO GRUPO", "GRUPO", T}, {"ARTICULO SUBGRUPO", "SUBGRUPO", T},
        {"ARTICULO MARCA", "MARCA", T}, {"ARTICULO PESO", "PESO", T}, {"ARTICULO ANCHO", "ANCHO", T},
        {"ARTICULO ALTO", "ALTO", T}, {"ARTICULO LARGO", "LARGO", T},
        {"PRECIO UNITARIO", "PRUNIT", M}, {"DESCUENTO ITEM MONTO", "DTOITMONTO", M}, {"PRECIO NETO", "PRNETO", M},
        {"IVA ITEM MONTO", "IVAITMONTO", M}, {"IMPOCONSUMO ITEM", "CONSUMO", M}, {"IMP BEBIDAS ITEM", "ITIMPBA", M},
        {"IMP ULTRAPROCESADOS ITEM", "ITIMPUPM", M}, {"SUBTOTAL ITEM", "SUBTOTIT", M}, {"TOTAL ITEM", "TOTAL", M},
        {"CANTIDAD", "CANT", N}, {"DESCUENTO ITEM PORCENTAJE", "DTOITPORC", N}, {"IVA ITEM PORCENTAJE", "IVAPORC", N},
        {"IMP ULTRAPROCESADOS PORC", "ITIMPUPP", N},
    });
    // The CASE has no ELSE, so a risk level outside 1 to 5, or a null one, gives null instead of a
    // text.
    vocabulario_articulo(QStringLiteral("CASE ARTI_NIVRIES WHEN 1 THEN 'I RIESGO BAJO' WHEN 2 THEN 'IIA RIESGO MODERADO' "
                                        "WHEN 3 THEN 'IIB ALTO RIESGO' WHEN 4 THEN 'III MUY ALTO RIESGO' WHEN 5 THEN 'NO APLICA' END"));
    // The expiry is looked up by article, warehouse and lot together, all three taken from the
    // line being printed. This costs one query for each evaluation of the item.
    linea(QStringLiteral("LOTE VENCE"), [this](const FilaImpresion &f) {
        const QVariant v = m_conn.scalar(QStringLiteral("SELECT LOTE_VENCE FROM LOTES WHERE ARTI_COD = ? AND BODE_COD = ? AND LOTE_NRO = ?"),
                                         {f.value(QStringLiteral("ARTICULO")), f.value(QStringLiteral("BODITEM")),
                                          f.value(QStringLiteral("LOTE"))});
        // A lot that is not found, or has no date, ends up as an empty text and prints nothing.
        const QString t = v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy/MM/dd")) : QString();
        // A lot that does not expire carries the year 9999.
        if (t.isEmpty() || t.startsWith(QLatin1String("9999"))) return Valor::nada();
        return Valor::txt(t);
    });
}

// Starts from the commercial totals and puts the subtotal without taxes in place of the usual one,
// both in the list of sums and as the subtotal itself.
CifrasImpresion ImprCompra::cifras() const
{
    CifrasImpresion c = cifras_comerciales();
    const QString sin = QStringLiteral("SUBTOTAL SIN IMPTOS");
    for (auto &s : c.sumas)
        if (s.second == c.subtotal) s.second = sin;
    // Changed only after the loop, which recognises the entries to replace by comparing them with
    // the old name.
    c.subtotal = sin;
    return c;
}
