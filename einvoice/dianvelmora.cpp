// DIANVELMORA's sales invoice: its UBL-like JSON document.

#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"

namespace ComposicionFE {

QString factura_dianvelmora(const DocumentoFE &doc)
{
    const Fila h{doc.datos.value(0)};
    JsonWriter j(kCrLf);
    j.beginObject();
    j.raw(QStringLiteral("number"), (doc.modo_debug ? QStringLiteral("9") : QString()) + numero_documento(doc));
    j.value(QStringLiteral("prefix"), h.t("PREF"));
    j.value(QStringLiteral("type_document_id"), QStringLiteral("1"));
    j.value(QStringLiteral("date"), fecha_guiones(h.v("FECHA")));
    j.value(QStringLiteral("time"), hora(h.v("HORA")));
    j.value(QStringLiteral("resolution_number"), h.t("AUTORIZACION"));
    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) j.value(QStringLiteral("order_reference"), orden);
    j.value(QStringLiteral("send_email"), QStringLiteral("true"));
    const QString nit = h.t("NIT");
    const TerceroFE t = tercero(nit);
    const QString organizacion = t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), nit);
    if (organizacion == QLatin1String("1")) j.value(QStringLiteral("dv"), h.t("DV"));
    j.value(QStringLiteral("name"), t.nombre)
        .value(QStringLiteral("phone"), h.t("TELEFONO"))
        .value(QStringLiteral("address"), t.direccion)
        .value(QStringLiteral("email"), t.correo)
        .value(QStringLiteral("type_document_identification"), t.tipo_nomfe)
        .value(QStringLiteral("type_organization_id"), organizacion)
        .value(QStringLiteral("type_regime_id"), QStringLiteral("1"))
        .value(QStringLiteral("merchant_registration"), QStringLiteral("0000-00"))
        .value(QStringLiteral("type_liability_id"), responsabilidad(t.responsabilidad))
        .value(QStringLiteral("municipality_id"), ciudad_tercero(nit).postal)
        .endObject();
    const QString medio = medio_pago_dian(h.t("FORMAP"));
    j.beginArray(QStringLiteral("payment_form"), true)
        .beginObject()
        .value(QStringLiteral("payment_method_id"), medio.isEmpty() ? QStringLiteral("1") : medio)
        .value(QStringLiteral("payment_form_id"), contado(doc) ? QStringLiteral("1") : QStringLiteral("2"))
        .value(QStringLiteral("payment_due_date"), fecha_guiones(h.v("VENCE")))
        .raw(QStringLiteral("duration_measure"), h.x("DIASVENCE"))
        .endObject()
        .endArray();
    j.value(QStringLiteral("previous_balance"), QStringLiteral("0"));
    j.beginObject(QStringLiteral("legal_monetary_totals"))
        .raw(QStringLiteral("line_extension_amount"), h.x("SUBTOTAL"))
        .raw(QStringLiteral("tax_exclusive_amount"), h.x("SUBTOTAL"))
        .raw(QStringLiteral("tax_inclusive_amount"), h.x("TOTALFAC"))
        .raw(QStringLiteral("charge_total_amount"), h.x("ADICIONAL"))
        .raw(QStringLiteral("payable_amount"), h.x("TOTALFAC"))
        .raw(QStringLiteral("allowance_total_amount"), h.x("DTOMONTO"))
        .endObject();
    if (h.n("DTOMONTO") != 0 || h.n("ADICIONAL") != 0) {
        j.beginArray(QStringLiteral("allowance_charges"));
        if (h.n("DTOMONTO") != 0)
            j.beginObject()
                .raw(QStringLiteral("discount_id"), QStringLiteral("1"))
                .boolean(QStringLiteral("charge_indicator"), false)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento pie de factura"))
                .raw(QStringLiteral("amount"), h.x("DTOMONTO"))
                .raw(QStringLiteral("base_amount"), h.x("SUBTOTAL"))
                .endObject();
        if (h.n("ADICIONAL") != 0)
            j.beginObject()
                .raw(QStringLiteral("discount_id"), QStringLiteral("2"))
                .boolean(QStringLiteral("charge_indicator"), true)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Valor adicional"))
                .raw(QStringLiteral("amount"), h.x("ADICIONAL"))
                .raw(QStringLiteral("base_amount"), h.x("SUBTOTAL"))
                .endObject();
        j.endArray();
    }
    j.beginArray(QStringLiteral("tax_totals"));
    for (const double porc : {19.0, 5.0}) {
        const SumaIva s = suma_iva(h.m, codigos_tarifa(porc));
        if (s.base == 0) continue;
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(s.iva))
            .raw(QStringLiteral("percent"), texto(porc))
            .raw(QStringLiteral("taxable_amount"), monto(s.base))
            .endObject();
    }
    if (h.n("SUMAEX") != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), QStringLiteral("0.00"))
            .raw(QStringLiteral("percent"), QStringLiteral("0"))
            .raw(QStringLiteral("taxable_amount"), h.x("SUMAEX"))
            .endObject();
    j.endArray();
    if (h.n("RTEFTEMONTO") != 0 || h.n("RTEIVAMONTO") != 0 || h.n("RTEICAMONTO") != 0) {
        j.beginArray(QStringLiteral("with_holding_tax_total"));
        const auto retencion = [&](const char *id, const char *valor, const char *porc, const char *base) {
            if (h.n(valor) == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(id))
                .raw(QStringLiteral("tax_amount"), h.x(valor))
                .raw(QStringLiteral("percent"), h.x(porc))
                .raw(QStringLiteral("taxable_amount"), h.x(base))
                .endObject();
        };
        retencion("6", "RTEFTEMONTO", "RTEFTEPORC", "SUBTOTAL");
        retencion("5", "RTEIVAMONTO", "RTEIVAPORC", "IVAMONTO");
        retencion("7", "RTEICAMONTO", "RTEICAPORC", "SUBTOTAL");
        j.endArray();
    }
    if (!h.t("OBS").isEmpty()) j.value(QStringLiteral("notes"), h.t("OBS"));
    j.beginArray(QStringLiteral("invoice_lines"));
    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        j.beginObject();
        j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
        j.value(QStringLiteral("code"), l.t("ARTICULO"));
        j.value(QStringLiteral("description"), l.t("ARTIDES"));
        j.raw(QStringLiteral("base_quantity"), l.x("CANT"));
        j.raw(QStringLiteral("invoiced_quantity"), l.x("CANT"));
        j.value(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
        j.boolean(QStringLiteral("free_of_charge_indicator"), l.n("PRUNIT") == 0);
        j.raw(QStringLiteral("price_amount"), l.x("PRUNIT"));
        j.raw(QStringLiteral("line_extension_amount"), l.x("SUBTOTIT"));
        if (l.n("DTOITPORC") != 0)
            j.beginArray(QStringLiteral("allowance_charges"))
                .beginObject()
                .boolean(QStringLiteral("charge_indicator"), false)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento por item"))
                .raw(QStringLiteral("multiplier_factor_numeric"), l.x("DTOITPORC"))
                .raw(QStringLiteral("amount"), l.x("DTOITMONTO"))
                .raw(QStringLiteral("base_amount"), texto4(l.n("CANT") * l.n("PRUNIT")))
                .endObject()
                .endArray();
        j.beginArray(QStringLiteral("tax_totals"));
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("percent"), l.x("IVAPORC"))
            .raw(QStringLiteral("tax_amount"), l.x("IVAITMONTO"))
            .raw(QStringLiteral("taxable_amount"), texto4(l.n("SUBTOTIT")))
            .endObject();
        const auto unitario = [&](const char *id, const char *col) {
            if (l.n(col) == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(id))
                .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
                .raw(QStringLiteral("tax_amount"), l.x(col))
                .raw(QStringLiteral("per_unit_amount"), monto(division(l.n(col), l.n("CANT"))))
                .raw(QStringLiteral("base_unit_measure"), QStringLiteral("1"))
                .endObject();
        };
        unitario("2", "CONSUMO");
        unitario("10", "IMPBOLSA");
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.endObject();
    return kCrLf + j.text();
}

} // namespace ComposicionFE
