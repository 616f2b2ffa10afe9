// The readers of the notes: the credit note of a sales return (its print read as an invoice is,
// its return row, its invoice, its numbering and detail sums) and the customer debit and credit
// notes (their print row, own row, numbering, currency, customer and invoice).

#include "einvoice/facturafe.h"
#include "einvoice/lecturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"

#include <stdexcept>

namespace ComposicionFE {

using Lectura::Fila;
using Lectura::fecha_de;

// The number goes as prefix plus sin_ceros(numero) only when the configuration key holds exactly
// "SI"; otherwise documento goes as stored. An empty numero, which lea_nota leaves when the
// document has 8 characters or fewer, short-circuits the test, so the configuration is not read
// and documento goes whole.
QString ReferenciaFE::numero_enviado() const
{
    if (!numero.isEmpty() && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                                                QStringLiteral("IMPRIMIR REPORTES DE COMPROBANTES Y CONSECUTIVOS CON CEROS A LA "
                                                               "IZQUIERDA")) == QLatin1String("SI"))
        return prefijo + sin_ceros(numero);
    return documento;
}

// True when the return credits the whole invoice: it has a reference, the invoice's total is
// known, and that total equals the note's. A missing invoice or a null FACT_TOTAL leaves
// referencia.total unset and gives false, not a comparison with zero.
bool NotaFE::completa() const
{
    // Both totals are rounded to 4 decimals before the ==, since doubles reached by different sums
    // can differ in their last bits. 119000.00001 and 119000 count as equal; 119000.001 and 119000
    // do not.
    const auto moneda = [](double v) { return Rounding::round(v, 4, Rounding::Half::Even); };
    return !referencia.sin_referencia && referencia.total && moneda(*referencia.total) == moneda(documento.totales.total);
}

namespace {
// What the return's own rows give beyond its print: its currency, its invoice's payment and
// principals, and the sums of its detail lines the providers send.
void lea_detalle_devolucion(const DocumentoFE &doc, NotaFE &n)
{
    FbConnection &db = fdm->Velmora;
    const qlonglong id = doc.id.toLongLong();
    CabeceraFE &c = n.documento.cabecera;
    TotalesFE &t = n.documento.totales;
    // The inner join gives no row when the return's currency is not in TIPOS_MONEDA. The ISO code
    // is then overwritten from a null value, while trm_factura keeps what lea_factura put there.
    const QVariantList m = db.selectRow(QStringLiteral("SELECT M.TIMO_CODISO, D.DEVT_TRM FROM DEVOLUCIONES_VENTAS D, TIPOS_MONEDA M WHERE "
                                                       "D.DEVT_ID = ? AND D.DEVT_MONEDA = M.TIMO_COD"),
                                        {id});
    c.moneda_iso = texto(m.value(0)).trimmed();
    if (!m.isEmpty()) c.trm_factura = numero(m.value(1));
    // The payment belongs to the invoice, so a return without one gives no row and n.pago is not
    // assigned. The payment form is a LEFT JOIN: an invoice without a known form still gives its
    // cash flag and purchase order.
    const QVariantList p = db.selectRow(QStringLiteral("SELECT F.FACT_CONTADO, P.FOPA_CODDIAN, F.FACT_ORDENCLI FROM DEVOLUCIONES_VENTAS D JOIN "
                                                       "FACTURAS F ON F.FACT_ID = D.DEVT_FACTID LEFT JOIN FORMAS_PAGO P ON P.FOPA_ID = "
                                                       "F.FACT_FORMAP WHERE D.DEVT_ID = ?"),
                                        {id});
    if (!p.isEmpty())
        n.pago = NotaFE::Pago{texto(p.value(0)).trimmed() == QLatin1String("S"), texto(p.value(1)).trimmed(), texto(p.value(2)).trimmed()};
    // Net value of the lines whose VAT rate is not marked excluded: each line's total less its VAT
    // and the other taxes it carries. A line of 119000 with 19000 of VAT and no other tax adds
    // 100000.
    t.base_no_excluida = numero(db.scalar(QStringLiteral("SELECT CAST(SUM(DVDE_TOTAL - DVDE_IVAMONTO - DVDE_IMPBA - DVDE_IMPUPM - DVDE_CONSUMO - "
                                                         "DVDE_INACM) AS NUMERIC(18,2)) FROM DEVOLUCIONES_VENTAS_DETALLE, TARIFA_IVA WHERE "
                                                         "DVDE_TIVA = TAIV_COD AND TAIV_EXCLUIDO = 'N' AND DEVT_ID = ?"),
                                          {id}));
    lea_consumo_detalle(t, id, true);
    for (const LineaFE &l : std::as_const(n.documento.lineas)) {
        // The unit value is the highest among the lines and the quantity is their sum: lines of 2
        // and 3 per unit with quantities 10 and 5 give 3 and 15. The lines must already be loaded
        // by lea_factura.
        t.azucarada_unidad = qMax(t.azucarada_unidad, l.azucarada_unit);
        t.azucarada_cantidad += l.azucarada_cant;
    }
    // The base and rate are looked up only when the return carries this tax. The base takes off
    // the tax itself and the VAT but no other tax, and the rate is the highest of the detail
    // lines, so one rate stands for the whole document.
    if (t.ultraprocesado != 0) {
        const QVariantList r = db.selectRow(QStringLiteral("SELECT CAST(SUM(DVDE_TOTAL - DVDE_IMPUPM - DVDE_IVAMONTO) AS NUMERIC(18,2)), "
                                                           "MAX(DVDE_IMPUPP) FROM DEVOLUCIONES_VENTAS_DETALLE WHERE DEVT_ID = ?"),
                                            {id});
        t.ultraprocesado_base = numero(r.value(0));
        t.ultraprocesado_tasa = numero(r.value(1));
    }
    // This code comes from the return's own row, unlike referencia.cufe, which lea_nota takes from
    // the print row.
    n.referencia.codigo_devolucion =
        texto(db.scalar(QStringLiteral("SELECT DEVT_CUFE FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {id})).trimmed();
    // The numbering authorization of the invoice, not of the return: type 31, the invoice's
    // prefix, and a range holding its number. The casts make the comparison numeric; as text, "9"
    // would sort after "10".
    const QVariantList a = db.selectRow(QStringLiteral("SELECT FIRST 1 A.AUTO_NUMERO, A.AUTO_FECHA, A.AUTO_VENCE FROM DEVOLUCIONES_VENTAS V "
                                                       "JOIN FACTURAS F ON F.FACT_ID = V.DEVT_FACTID JOIN AUTORIZACIONES A ON A.TIDO_COD = 31 "
                                                       "AND A.PREF_PRE = F.PREF_PRE AND CAST(A.AUTO_INICIAL AS INTEGER) <= CAST(F.FACT_NUMERO AS "
                                                       "INTEGER) AND CAST(A.AUTO_FINAL AS INTEGER) >= CAST(F.FACT_NUMERO AS INTEGER) WHERE "
                                                       "V.DEVT_ID = ?"),
                                        {id});
    // The first and last numbers of the range stay empty here; lea_nota fills them only for the
    // return's own numbering.
    n.numeracion_factura = {texto(a.value(0)), QString(), QString(), fecha_de(a.value(1)), fecha_de(a.value(2))};
    // The invoice line of a return line is the invoice's line of the same number.
    if (!n.referencia.id.isNull()) {
        // mandante_linea takes a document, so one carrying only the invoice's id is built for it.
        // The id must have been set by lea_nota before this function runs.
        DocumentoFE factura;
        factura.id = n.referencia.id.toString();
        for (LineaFE &l : n.documento.lineas) l.mandante_factura = mandante_linea(factura, l.item);
    }
}
} // namespace

// Reads the return through lea_factura first and then overrides or adds what is particular to a
// note: the invoice it refers to, its factor, its numbering and the sums of its lines. The later
// steps depend on the earlier ones, so their order matters.
NotaFE lea_nota(const DocumentoFE &doc)
{
    NotaFE n;
    n.documento = lea_factura(doc);
    // Fila holds only a reference to the row. The braces extend the life of the temporary that
    // value(0) returns to that of h; parentheses would leave the reference dangling. With no print
    // rows, h reads an empty map.
    const Fila h{doc.datos.value(0)};
    // The LEFT JOIN keeps the return's own columns when it has no invoice; positions 5 to 11 are
    // then null. The reads below go by position, so a column added in the middle shifts them.
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT DEVT_FACTURA, DEVT_NOREFDIAN, DEVT_FACTID, DEVT_FACTOR, DEVT_IVAINC, F.FACT_UUID, F.FACT_TOTAL, "
                       "F.FACT_ID, F.PREF_PRE, F.FACT_NUMERO, F.FACT_CUFE, F.FACT_FECHA "
                       "FROM DEVOLUCIONES_VENTAS D LEFT JOIN FACTURAS F ON F.FACT_ID = D.DEVT_FACTID WHERE DEVT_ID = ?"),
        {doc.id.toLongLong()});
    ReferenciaFE &x = n.referencia;
    x.documento = texto(r.value(0)).trimmed();
    // The last 8 characters are the number and what precedes them the prefix: "FE00000123" gives
    // "FE" and "00000123". With 8 characters or fewer both stay empty.
    if (x.documento.size() > 8) {
        x.prefijo = x.documento.left(x.documento.size() - 8);
        x.numero = x.documento.right(8);
    }
    x.sin_referencia = texto(r.value(1)).trimmed() == QLatin1String("S");
    x.id = r.value(2);
    x.uuid = texto(r.value(5)).trimmed();
    // A null total stays unset rather than becoming 0, because completa() must tell an unknown
    // total from a real one.
    if (!r.value(6).isNull()) x.total = numero(r.value(6));
    // FACT_ID comes from the joined side, so it is null exactly when no invoice row matched;
    // DEVT_FACTID alone would not show that.
    if (!r.value(7).isNull())
        x.fila = ReferenciaFE::Fila{texto(r.value(8)).trimmed(), texto(r.value(9)).trimmed(), texto(r.value(10)).trimmed(),
                                    fecha_de(r.value(11))};
    // The code, number and date here are those of the print row; x.fila holds the invoice's stored
    // ones, and the two sets are kept apart.
    x.cufe = h.t("CUFE").trimmed();
    x.impreso = h.t("FACTURA").trimmed();
    x.fecha = fecha_de(h.v("FECFACDIAN"));
    // A return without a factor counts as factor 1, so its amounts are left unscaled.
    n.documento.cabecera.factor = r.value(3).isNull() ? 1.0 : numero(r.value(3));
    n.iva_incluido = texto(r.value(4)).trimmed() == QLatin1String("S");
    n.nombre_impreso = h.t("NOMTERCERO");

    FbConnection &db = fdm->Velmora;
    const qlonglong id = doc.id.toLongLong();
    // The return's own numbering, type 33. The document's number is bound twice, once against each
    // end of the range, and is compared as an integer.
    const QVariantList a = db.selectRow(
        QStringLiteral("SELECT FIRST 1 AUTO_NUMERO, AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL FROM AUTORIZACIONES WHERE TIDO_COD = 33 "
                       "AND PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= "
                       "CAST(? AS INTEGER)"),
        {n.documento.cabecera.prefijo, doc.numero, doc.numero});
    n.numeracion = {texto(a.value(0)).trimmed(), texto(a.value(3)), texto(a.value(4)), fecha_de(a.value(1)), fecha_de(a.value(2))};
    // The lines given away whole (at 100 %): their list price in the return's factor, less their
    // VAT when its prices include it, by rate and in all.
    TotalesFE &t = n.documento.totales;
    // One text serves two queries: %1 puts the rate column in front and %2 groups by it, or both
    // are empty for the overall sums. With the rate the sums stand at positions 1 and 2, without
    // it at 0 and 1.
    const QString gratis = QStringLiteral("SELECT %1CAST(SUM(DVDE_CANT * DVDE_PRUNIT * DEVT_FACTOR) AS NUMERIC(18,2)), CAST(SUM(DVDE_IVAMONTO * "
                                          "DEVT_FACTOR) AS NUMERIC(18,2)) FROM DEVOLUCIONES_VENTAS_DETALLE D, DEVOLUCIONES_VENTAS V WHERE "
                                          "D.DEVT_ID = V.DEVT_ID AND V.DEVT_ID = ? AND DVDE_DTOPORC = 100 AND DVDE_CANT <> 0%2");
    // With VAT included, 2 units at 11900 and factor 1 give 23800, less 3800 of VAT: 20000 under
    // key 19. With no such lines the grouped query gives no rows and the map gets no entries.
    for (const QVariantList &r : db.select(gratis.arg(QStringLiteral("DVDE_IVAPORC, "), QStringLiteral(" GROUP BY DVDE_IVAPORC")), {id}))
        t.gratis[numero(r.value(0))] = numero(r.value(1)) - (n.iva_incluido ? numero(r.value(2)) : 0.0);
    const QVariantList g = db.selectRow(gratis.arg(QString(), QString()), {id});
    // The overall pair is kept as read, list value and VAT apart; the VAT is not taken off here as
    // it is in the sums by rate.
    t.gratis_todas = {numero(g.value(0)), numero(g.value(1))};
    // Only DVDE_INACM is taken off the line totals, so VAT and the other taxes remain in this
    // base.
    n.base_inalc_lineas = numero(db.scalar(
        QStringLiteral("SELECT CAST(SUM(DVDE_TOTAL - DVDE_INACM) AS NUMERIC(18,2)) FROM DEVOLUCIONES_VENTAS_DETALLE WHERE DEVT_ID = ?"), {id}));
    // Runs last because it needs the lines and the reference id already in n.
    lea_detalle_devolucion(doc, n);
    return n;
}

// Stops the sending of a note that refers to an invoice not found in FACTURAS. A note without a
// reference passes. It relies on the flags lea_nota_cliente sets, so it is to be called on a note
// already read, and doc.familia must not be null because the message uses it.
void NotaClienteFE::exija_factura(const DocumentoFE &doc) const
{
    if (referencia && !factura_existe)
        throw std::runtime_error(QStringLiteral("No se encontró la factura %1 que modifica %2 %3; no se envió.")
                                     .arg(factele, doc.familia->documento_electronico, doc.documento())
                                     .toStdString());
}

// Gives a foreign currency only when the note names one and its rate is neither 0 nor 1; otherwise
// it returns the default MonedaNotaFE, which is how a note in pesos looks to the callers. Only
// fixed table and column names are put into the SQL text; the id is bound.
MonedaNotaFE moneda_nota_cliente(FbConnection &conn, bool debito, qlonglong id)
{
    const QString t = debito ? QStringLiteral("NDCL_") : QStringLiteral("NCCL_");
    const QVariantList r = conn.selectRow(QStringLiteral("SELECT N.%1MONEDA, N.%1TRM, M.TIMO_CODISO, M.TIMO_NOMBRE FROM %2 N "
                                                         "LEFT JOIN TIPOS_MONEDA M ON M.TIMO_COD = N.%1MONEDA WHERE N.%1ID = ?")
                                              .arg(t, debito ? QStringLiteral("NOTAS_DEBITO_CLIENTES") : QStringLiteral("NOTAS_CREDITO_CLIENTES")),
                                          {id});
    MonedaNotaFE m;
    const double trm = r.value(1).toDouble();
    const QString iso = texto(r.value(2)).trimmed();
    // A rate alone says nothing of the currency: a note in pesos may carry the day's rate.
    const bool nombrada = !r.value(0).isNull() && r.value(0).toInt() != 0 && iso != QLatin1String("COP");
    // A note with currency code 0 and a rate of 4100 is in pesos; one with a USD code and the same
    // rate is foreign. A null rate reads as 0 and ends here too.
    if (!nombrada || trm == 0 || trm == 1) return m;
    m.extranjera = true;
    // A currency code with no row in TIPOS_MONEDA, or with a blank ISO code, passes the test above
    // as foreign and is sent as USD.
    m.iso = iso.isEmpty() ? QStringLiteral("USD") : iso;
    m.nombre = texto(r.value(3)).trimmed();
    m.trm = trm;
    return m;
}

// Gathers a customer note from its print row, its own table row, the customer's records, the audit
// trail, the numbering and the invoice it refers to. A missing invoice raises nothing here;
// exija_factura makes that decision.
NotaClienteFE lea_nota_cliente(const DocumentoFE &doc)
{
    NotaClienteFE x;
    // Every type other than 41 is read as a credit note, and this flag picks the table and column
    // prefix of the queries on the note's own row.
    x.debito = doc.familia->tipo_documento == 41;
    const QString t = x.debito ? QStringLiteral("NDCL_") : QStringLiteral("NCCL_");
    const QString tabla = x.debito ? QStringLiteral("NOTAS_DEBITO_CLIENTES") : QStringLiteral("NOTAS_CREDITO_CLIENTES");
    x.emisor = lea_emisor();
    const QVariantMap &m = doc.datos.value(0);
    const Fila f{m};
    const auto d = [&](const char *c) { return f.t(c).trimmed(); };
    x.fecha = fecha_de(f.v("FECHA"));
    x.vence = fecha_de(f.v("VENCE"));
    x.concepto = d("CONCEPTO");
    x.observacion = d("OBS");
    x.telefono = d("TEL");
    x.celular = d("CEL");
    x.contacto = d("CONTACTO");
    x.direccion = d("DIR");
    x.nombre = f.t("NOMBRE");
    x.cobrador = d("COBR_COD");
    x.nombre_cobrador = d("COBR_NOM");
    x.cufe_impreso = d("CUFE");
    x.sinref = d("SINREF");
    // Several amounts are read twice from the same print column: as a number for calculation and,
    // in the _impreso fields, as trimmed text.
    x.monto = f.n("MONTO");
    x.iva_porc = f.n("IVAPORC");
    x.iva = f.n("IVAMONTO");
    x.descuento_porc = f.n("DTOPORC");
    x.descuento = f.n("DTOMONTO");
    x.descuento_pie = f.n("DTOM");
    x.descuento_pie_porc_impreso = d("DTOP");
    x.descuento_pie_impreso = d("DTOM");
    x.fax = d("FAX");
    x.monto_impreso = d("MONTO");
    x.iva_impreso = d("IVAMONTO");
    x.iva_porc_impreso = d("IVAPORC");
    x.total_impreso = d("TOTAL");
    x.descuento_porc_impreso = d("DTOPORC");
    x.descuento_impreso = d("DTOMONTO");
    x.total = f.n("TOTAL");
    x.extra = f.n("EXTRA");
    x.adicional = f.n("ADICIONAL");
    x.pagar = f.n("TOTALPAGAR");
    x.azucarada = f.n("IMPBA");
    x.ultraprocesado = f.n("IMPUPM");
    x.ultraprocesado_porc = f.n("IMPUPP");
    x.fuente = {f.n("RTFTEPORC"), f.n("RTFTEMONTO")};
    x.iva_retenido = {f.n("RTIVAPORC"), f.n("RTIVAMONTO")};
    x.ica = {f.n("RTICAPORC"), f.n("RTICAMONTO")};
    x.nit = d("NIT");
    x.cliente = tercero(x.nit);
    x.fiscal = comprador(x.nit);
    x.ciudad = ciudad_tercero(x.nit);
    // The accounting tax number, when the customer has one, replaces the printed one for sending.
    // The customer and city are looked up again only if the two differ; otherwise the records
    // already read are reused.
    x.nit_envio = x.cliente.nit_contable.isEmpty() ? x.nit : x.cliente.nit_contable;
    x.tercero_envio = x.nit_envio == x.nit ? x.cliente : tercero(x.nit_envio);
    x.ciudad_envio = x.nit_envio == x.nit ? x.ciudad : ciudad_tercero(x.nit_envio);
    const qlonglong id = doc.id.toLongLong();
    const int tipo_doc = doc.familia->tipo_documento;

    // The print row's date is completed with the time of the latest insertion record in the audit
    // table. Without one, x.hora keeps its initial value.
    const QVariant h = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 AUDI_HORA FROM AUDITORIA WHERE TIDO_COD = ? AND AUDI_OPER = 'I' "
                                                          "AND AUDI_IDDOC = ? ORDER BY AUDI_ID DESC"),
                                           {tipo_doc, id});
    if (!h.isNull()) x.hora = hora(h);
    x.hora_registro = texto(h);
    x.pais_iso = texto(fdm->Velmora.scalar(
                           QStringLiteral("SELECT P.PAIS_CODISO FROM PAISES P, TERCEROS T WHERE T.TERC_NIT = ? AND T.PAIS_ID = P.PAIS_ID"),
                           {x.nit}))
                     .trimmed();

    // The aliases drop the NDCL_ or NCCL_ prefix, so the reads below serve both tables. If the
    // note has no row, value(0) gives an empty map and each lookup yields a null value.
    const QVariantMap propia =
        fdm->Velmora
            .selectMaps(QStringLiteral("SELECT N.%1FECFAC AS FECFAC, N.%1TIPO AS TIPO, N.%1EXENTO AS EXENTO, N.%1BASE1 AS BASE1, "
                                       "N.%1BASE2 AS BASE2, N.%1BASE3 AS BASE3, N.%1IVA1 AS IVA1, N.%1IVA2 AS IVA2, N.%1IVA3 AS IVA3, "
                                       "T.NCTI_TIPO FROM %2 N LEFT JOIN NOTAS_CARTERA_TIPOS T ON T.NCTI_COD = N.%1TIPO WHERE N.%1ID = ?")
                            .arg(t, tabla),
                        {id})
            .value(0);
    const QVariant periodo = propia.value(QStringLiteral("FECFAC"));
    if (!periodo.isNull()) x.periodo = periodo.toDate();
    x.tipo = texto(propia.value(QStringLiteral("TIPO"))).trimmed();
    x.discrepancia = texto(propia.value(QStringLiteral("NCTI_TIPO"))).trimmed();
    x.exento = numero(propia.value(QStringLiteral("EXENTO")));
    // The index runs from 0 and the columns from 1: base[0] and iva_tarifa[0] hold BASE1 and IVA1.
    for (int i = 0; i < 3; ++i) {
        x.base[i] = numero(propia.value(QStringLiteral("BASE%1").arg(i + 1)));
        x.iva_tarifa[i] = numero(propia.value(QStringLiteral("IVA%1").arg(i + 1)));
    }
    const MonedaNotaFE moneda = moneda_nota_cliente(fdm->Velmora, x.debito, id);
    x.moneda = moneda.iso;
    x.trm = moneda.trm;
    x.nombre_moneda = moneda.nombre;
    x.moneda_extranjera = moneda.extranjera;

    const QVariantList res = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUTO_NUMERO, AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL FROM AUTORIZACIONES WHERE TIDO_COD = ? "
                       "AND PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= "
                       "CAST(? AS INTEGER)"),
        {tipo_doc, doc.prefijo, doc.numero, doc.numero});
    // Tells a numbering that was not found from one whose fields are blank, since both leave the
    // same empty texts below.
    x.con_resolucion = !res.isEmpty();
    x.resolucion = texto(res.value(0)).trimmed();
    x.resolucion_fecha = fecha_guiones(res.value(1));
    x.resolucion_vence = fecha_guiones(res.value(2));
    x.resolucion_inicial = sin_ceros(texto(res.value(3)).trimmed());
    x.resolucion_final = sin_ceros(texto(res.value(4)).trimmed());

    x.factele = d("FACTELE");
    // Same split as in lea_nota, except that the prefix is trimmed: "FV 00000045" gives "FV" and
    // "00000045".
    if (x.factele.size() > 8) {
        x.prefijo_factura = x.factele.left(x.factele.size() - 8).trimmed();
        x.numero_factura = x.factele.right(8);
    }
    // Both conditions are needed: a note marked "S" in SINREF has no reference even when its print
    // row names an invoice.
    x.referencia = !x.factele.isEmpty() && x.sinref != QLatin1String("S");
    x.factura_enviada = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                                           QStringLiteral("IMPRIMIR REPORTES DE COMPROBANTES Y CONSECUTIVOS CON CEROS A LA IZQUIERDA")) ==
                                QLatin1String("SI")
                            ? x.prefijo_factura + sin_ceros(x.numero_factura)
                            : x.factele;
    // The invoice is looked up only with a prefix, so a printed number of 8 characters or fewer is
    // never searched for.
    if (!x.prefijo_factura.isEmpty()) {
        const QVariantList fac = fdm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 F.FACT_CUFE, F.FACT_FECHA, F.FACT_UUID, F.FACT_CONTADO, F.FACT_FORMAP FROM FACTURAS F "
                           "WHERE F.PREF_PRE = ? AND LPAD(TRIM(F.FACT_NUMERO), 8, '0') = ?"),
            {x.prefijo_factura, x.numero_factura});
        x.factura_existe = !fac.isEmpty();
        x.factura_cufe = texto(fac.value(0)).trimmed();
        if (!fac.value(1).isNull()) x.factura_fecha = fac.value(1).toDate();
        x.factura_uuid = texto(fac.value(2)).trimmed();
        x.factura_contado = texto(fac.value(3)).trimmed() == QLatin1String("S");
        // The invoice names its payment form by name.
        x.factura_formap_dian = medio_pago_dian(texto(fac.value(4)).trimmed());
    }
    return x;
}

} // namespace ComposicionFE
