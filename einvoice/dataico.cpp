// DATAICO's sales invoice: its JSON document (actions, invoice with numbering, customer, charges
// and items with their taxes).

#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"

namespace ComposicionFE {

QString factura_dataico(const DocumentoFE &doc)
{
    const Fila h{doc.datos.value(0)};
    JsonWriter j(kCrLf);
    j.beginObject();
    j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(QStringLiteral("invoice"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    j.raw(QStringLiteral("number"), numero_documento(doc));
    j.value(QStringLiteral("issue_date"), fecha_dmy(h.v("FECHA")));
    j.value(QStringLiteral("payment_date"), fecha_dmy(h.v("FECHA")));
    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) j.value(QStringLiteral("order_reference"), orden);
    j.value(QStringLiteral("invoice_type_code"), QStringLiteral("FACTURA_VENTA"));
    const QString medio = medio_pago_nombre(h.t("FORMAP"));
    j.value(QStringLiteral("payment_means"), medio.isEmpty() ? QStringLiteral("INSTRUMENTO_NO_DEFINIDO") : medio);
    j.value(QStringLiteral("payment_means_type"), contado(doc) ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO"));
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("resolution_number"), h.t("AUTORIZACION"))
        .value(QStringLiteral("prefix"), h.t("PREF"))
        .boolean(QStringLiteral("flexible"), true)
        .endObject();
    if (!h.t("OBS").isEmpty()) j.beginArray(QStringLiteral("notes")).value(QString(), h.t("OBS")).endArray();
    const QString nit = h.t("NIT");
    const TerceroFE t = tercero(nit);
    const Ciudad c = ciudad_tercero(nit);
    j.beginObject(QStringLiteral("customer"))
        .value(QStringLiteral("email"), t.correo)
        .value(QStringLiteral("phone"), h.t("TELEFONO"))
        .value(QStringLiteral("party_identification_type"), t.tipo_shd)
        .value(QStringLiteral("party_identification"), nit)
        .value(QStringLiteral("party_type"), t.naturaleza == QLatin1String("N") ? QStringLiteral("PERSONA_NATURAL")
                                                                                : QStringLiteral("PERSONA_JURIDICA"))
        .value(QStringLiteral("tax_level_code"), QStringLiteral("RESPONSABLE_DE_IVA"))
        .value(QStringLiteral("regimen"), QStringLiteral("ORDINARIO"))
        .value(QStringLiteral("department"), c.codigo.left(2))
        .value(QStringLiteral("city"), c.codigo.right(3))
        .value(QStringLiteral("address_line"), t.direccion)
        .value(QStringLiteral("country_code"), c.pais_codigo)
        .value(QStringLiteral("company_name"), t.nombre)
        .value(QStringLiteral("first_name"), unido(t.nombre1, t.nombre2))
        .value(QStringLiteral("family_name"), unido(t.apellido1, t.apellido2))
        .endObject();
    if (h.n("DTOMONTO") != 0 || h.n("ADICIONAL") != 0) {
        j.beginArray(QStringLiteral("charges"));
        if (h.n("DTOMONTO") != 0)
            j.beginObject()
                .raw(QStringLiteral("base-amount"), h.x("DTOMONTO"))
                .value(QStringLiteral("reason"), QStringLiteral("Descuento"))
                .boolean(QStringLiteral("discount"), true)
                .endObject();
        if (h.n("ADICIONAL") != 0)
            j.beginObject()
                .raw(QStringLiteral("base-amount"), h.x("ADICIONAL"))
                .value(QStringLiteral("reason"), QStringLiteral("Valor Adicional"))
                .boolean(QStringLiteral("discount"), false)
                .endObject();
        j.endArray();
    }
    j.beginArray(QStringLiteral("items"));
    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        j.beginObject();
        j.value(QStringLiteral("sku"), l.t("ARTICULO"));
        j.raw(QStringLiteral("quantity"), l.x("CANT"));
        j.value(QStringLiteral("description"), l.t("ARTIDES"));
        j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
        j.raw(QStringLiteral("price"), l.x("PRSINIVA"));
        // The list price, hyphenated like every other item member.
        if (l.n("PRSINIVA") == 0) j.raw(QStringLiteral("original-price"), l.x("PRUNIT"));
        if (l.n("DTOITPORC") != 0) j.raw(QStringLiteral("discount-rate"), l.x("DTOITPORC"));
        j.beginArray(QStringLiteral("taxes"));
        if (!(l.n("IMPBOLSA") != 0 && l.n("IVAITMONTO") == 0))
            j.beginObject().value(QStringLiteral("tax-category"), QStringLiteral("IVA")).raw(QStringLiteral("tax-rate"), l.x("IVAPORC")).endObject();
        if (l.n("CONSUMO") != 0)
            j.beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IMP_CONSUMO_LICOR"))
                .raw(QStringLiteral("tax-amount"), monto(l.n("CONSUMO")))
                .endObject();
        if (l.n("IMPBOLSA") != 0)
            j.beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IMP_BOLSA_PLASTICA"))
                .raw(QStringLiteral("tax-amount"), monto(l.n("IMPBOLSA")))
                .endObject();
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
