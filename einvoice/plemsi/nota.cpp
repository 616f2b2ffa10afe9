// PLEMSI's document of the customer debit and credit notes.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/plemsi/piezas.h"

namespace ComposicionFE {

QString nota_cliente_plemsi(const DocumentoFE &doc)
{
    const QVariantMap f = doc.datos.value(0);
    auto d = [&](const char *c) { return texto(f.value(QLatin1String(c))).trimmed(); };
    auto n = [&](const char *c) { return numero(f.value(QLatin1String(c))); };
    const bool debito = doc.familia->tipo_documento == 41;
    const qlonglong id = doc.id.toLongLong();
    const QString t = debito ? QStringLiteral("NDCL_") : QStringLiteral("NCCL_");
    const QString tabla = debito ? QStringLiteral("NOTAS_DEBITO_CLIENTES") : QStringLiteral("NOTAS_CREDITO_CLIENTES");
    JsonWriter j(kCrLf);
    j.beginObject();
    j.raw(QStringLiteral("number"), sin_ceros(doc.numero));
    j.value(QStringLiteral("prefix"), doc.prefijo);
    j.value(QStringLiteral("date"), fecha_guiones(f.value(QStringLiteral("FECHA"))));
    const QString hora_creacion = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT FIRST 1 AUDI_HORA FROM AUDITORIA WHERE TIDO_COD = ? AND AUDI_OPER = 'I' AND AUDI_IDDOC = ? "
                       "ORDER BY AUDI_ID DESC"),
        {doc.familia->tipo_documento, id}));
    if (!hora_creacion.isEmpty()) j.value(QStringLiteral("time"), hora(hora_creacion));
    j.boolean(QStringLiteral("send_email"), true);

    // The modified invoice; a credit note marked "without reference", or a note without invoice,
    // names the month of its period date instead.
    const bool referencia = !doc.prefijo_referencia.isEmpty() && (debito || d("SINREF") == QLatin1String("N"));
    if (referencia) {
        const QVariantList fact = fdm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 FACT_CUFE, FACT_FECHA FROM FACTURAS WHERE PREF_PRE = ? AND "
                           "LPAD(TRIM(FACT_NUMERO), 8, '0') = LPAD(TRIM(CAST(? AS VARCHAR(20))), 8, '0')"),
            {doc.prefijo_referencia, doc.numero_referencia});
        const QString cufe = texto(fact.value(0)).trimmed();
        j.beginObject(QStringLiteral("invoiceReference"));
        j.value(QStringLiteral("number"), doc.prefijo_referencia + sin_ceros(doc.numero_referencia));
        if (!cufe.isEmpty()) {
            j.value(QStringLiteral("uuid"), cufe);
            j.value(QStringLiteral("issue_date"), fecha_guiones(fact.value(1)));
        }
        j.endObject();
    } else {
        const QVariant periodo = fdm->Velmora.scalar(QStringLiteral("SELECT %1FECFAC FROM %2 WHERE %1ID = ?").arg(t, tabla), {id});
        const QDate p = periodo.isNull() ? f.value(QStringLiteral("FECHA")).toDate() : periodo.toDate();
        j.beginObject(QStringLiteral("validityPeriod"))
            .value(QStringLiteral("start_date"), fecha_guiones(QDate(p.year(), p.month(), 1)))
            .value(QStringLiteral("end_date"), fecha_guiones(QDate(p.year(), p.month(), p.daysInMonth())))
            .endObject();
    }
    const QString discrepancia = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT T.NCTI_TIPO FROM NOTAS_CARTERA_TIPOS T JOIN %2 N ON T.NCTI_COD = N.%1TIPO WHERE N.%1ID = ?").arg(t, tabla),
        {id}));
    j.beginObject(QStringLiteral("discrepancy"))
        .raw(QStringLiteral("code"), numero_o_texto(discrepancia.isEmpty() ? QStringLiteral("4") : discrepancia))
        .value(QStringLiteral("description"), d("CONCEPTO"))
        .endObject();
    if (!d("OBS").isEmpty()) j.value(QStringLiteral("notes"), d("OBS"));
    const QString resolucion = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT FIRST 1 AUTO_NUMERO FROM AUTORIZACIONES WHERE TIDO_COD = ? AND PREF_PRE = ? AND "
                       "CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= CAST(? AS INTEGER)"),
        {doc.familia->tipo_documento, doc.prefijo, doc.numero, doc.numero})).trimmed();
    if (!resolucion.isEmpty()) j.value(QStringLiteral("resolution"), resolucion);

    // The customer: its accounting tax id and DIAN check digit when it has them.
    const QString nit_nota = d("NIT");
    const TerceroFE cliente = tercero(nit_nota);
    const QString nit = cliente.nit_contable.isEmpty() ? nit_nota : cliente.nit_contable;
    const QString dv = cliente.dv_dian.isEmpty() ? cliente.dv : cliente.dv_dian;
    const TerceroFE c = nit == nit_nota ? cliente : tercero(nit);
    const QString organizacion = c.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), nit);
    if (organizacion == QLatin1String("1")) j.value(QStringLiteral("dv"), dv);
    j.value(QStringLiteral("name"), c.nombre);
    j.value(QStringLiteral("phone"), d("TEL"));
    j.value(QStringLiteral("address"), c.direccion);
    j.value(QStringLiteral("email"), c.correo);
    j.value(QStringLiteral("type_document_identification_id"), c.tipo_nomfe);
    j.value(QStringLiteral("type_organization_id"), organizacion);
    j.value(QStringLiteral("type_regime_id"), QStringLiteral("1"));
    j.value(QStringLiteral("type_liability_id"), responsabilidad(c.responsabilidad.trimmed()));
    j.value(QStringLiteral("municipality_id"), ciudad_tercero(nit).postal);
    j.endObject();

    const double base = n("MONTO"), iva = n("IVAMONTO"), dto = n("DTOMONTO");
    if (dto != 0)
        j.beginArray(QStringLiteral("generalAllowances"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento pie de factura"))
            .raw(QStringLiteral("allowance_percent"), d("DTOPORC"))
            .raw(QStringLiteral("amount"), d("DTOMONTO"))
            .raw(QStringLiteral("base_amount"), d("MONTO"))
            .endObject()
            .endArray();
    j.beginArray(QStringLiteral("items")).beginObject();
    j.value(QStringLiteral("code"), QStringLiteral("01"));
    j.value(QStringLiteral("description"), d("CONCEPTO"));
    j.raw(QStringLiteral("base_quantity"), QStringLiteral("1"));
    j.raw(QStringLiteral("invoiced_quantity"), QStringLiteral("1"));
    j.value(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
    j.raw(QStringLiteral("price_amount"), d("MONTO"));
    j.raw(QStringLiteral("line_extension_amount"), d("MONTO"));
    j.boolean(QStringLiteral("free_of_charge_indicator"), false);
    j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
    j.beginArray(QStringLiteral("tax_totals"))
        .beginObject()
        .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
        .raw(QStringLiteral("percent"), d("IVAPORC"))
        .raw(QStringLiteral("tax_amount"), d("IVAMONTO"))
        .raw(QStringLiteral("taxable_amount"), d("MONTO"))
        .endObject()
        .endArray();
    j.endObject().endArray();
    if (dto != 0) j.raw(QStringLiteral("allowanceTotal"), d("DTOMONTO"));
    // The totals: the discount is taken off the base, never added to it.
    j.raw(QStringLiteral("invoiceBaseTotal"), monto(base));
    j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(base - dto));
    j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(base - dto + iva));
    j.raw(QStringLiteral("totalToPay"), monto(base - dto + iva));
    j.beginArray(QStringLiteral("allTaxTotals")).beginObject().raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    if (iva != 0)
        j.raw(QStringLiteral("tax_amount"), monto(iva)).raw(QStringLiteral("percent"), d("IVAPORC")).raw(QStringLiteral("taxable_amount"), monto(base));
    else
        j.raw(QStringLiteral("tax_amount"), QStringLiteral("0.00")).raw(QStringLiteral("percent"), QStringLiteral("0")).raw(QStringLiteral("taxable_amount"), d("MONTO"));
    j.endObject().endArray();
    const struct
    {
        const char *id, *valor, *tasa;
        double base;
    } retenciones[] = {{"6", "RTFTEMONTO", "RTFTEPORC", base}, {"5", "RTIVAMONTO", "RTIVAPORC", iva}, {"7", "RTICAMONTO", "RTICAPORC", base}};
    bool con_retencion = false;
    for (const auto &r : retenciones) con_retencion = con_retencion || n(r.valor) != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("allHoldingsTaxTotals"));
        for (const auto &r : retenciones)
            if (n(r.valor) != 0) retencion_plemsi(j, r.id, d(r.valor), d(r.tasa), r.base);
        j.endArray();
        j.raw(QStringLiteral("finalTotalToPay"), monto(n("TOTALPAGAR")));
    }
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
