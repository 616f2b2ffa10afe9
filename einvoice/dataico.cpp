// DATAICO's documents, one function per family it serves: the sales invoice and the credit note,
// the neutral document as its JSON document (actions, the document with its numbering, customer,
// charges and items with their taxes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace ComposicionFE {

namespace {
// What the invoice and the credit note share: the customer, the document's charges and the
// items with their taxes.
void partes_dataico(JsonWriter &j, const FacturaFE &f)
{
    const TotalesFE &s = f.totales;
    const TerceroFE &t = f.comprador.tercero;
    const Ciudad &ciudad = f.comprador.ciudad;
    j.beginObject(QStringLiteral("customer"))
        .value(QStringLiteral("email"), t.correo)
        .value(QStringLiteral("phone"), f.comprador.telefono)
        .value(QStringLiteral("party_identification_type"), t.tipo_shd)
        .value(QStringLiteral("party_identification"), f.comprador.nit)
        .value(QStringLiteral("party_type"), t.naturaleza == QLatin1String("N") ? QStringLiteral("PERSONA_NATURAL")
                                                                                : QStringLiteral("PERSONA_JURIDICA"))
        .value(QStringLiteral("tax_level_code"), QStringLiteral("RESPONSABLE_DE_IVA"))
        .value(QStringLiteral("regimen"), QStringLiteral("ORDINARIO"))
        .value(QStringLiteral("department"), ciudad.codigo.left(2))
        .value(QStringLiteral("city"), ciudad.codigo.right(3))
        .value(QStringLiteral("address_line"), t.direccion)
        .value(QStringLiteral("country_code"), ciudad.pais_codigo)
        .value(QStringLiteral("company_name"), t.nombre)
        .value(QStringLiteral("first_name"), unido(t.nombre1, t.nombre2))
        .value(QStringLiteral("family_name"), unido(t.apellido1, t.apellido2))
        .endObject();
    if (s.descuento != 0 || s.adicional != 0) {
        j.beginArray(QStringLiteral("charges"));
        if (s.descuento != 0)
            j.beginObject()
                .raw(QStringLiteral("base-amount"), texto(s.descuento))
                .value(QStringLiteral("reason"), QStringLiteral("Descuento"))
                .boolean(QStringLiteral("discount"), true)
                .endObject();
        if (s.adicional != 0)
            j.beginObject()
                .raw(QStringLiteral("base-amount"), texto(s.adicional))
                .value(QStringLiteral("reason"), QStringLiteral("Valor Adicional"))
                .boolean(QStringLiteral("discount"), false)
                .endObject();
        j.endArray();
    }
    j.beginArray(QStringLiteral("items"));
    for (const LineaFE &l : f.lineas) {
        j.beginObject();
        j.value(QStringLiteral("sku"), l.articulo);
        j.raw(QStringLiteral("quantity"), texto(l.cantidad));
        j.value(QStringLiteral("description"), l.descripcion);
        j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
        j.raw(QStringLiteral("price"), texto(l.precio_sin_iva));
        // The list price, hyphenated like every other item member.
        if (l.precio_sin_iva == 0) j.raw(QStringLiteral("original-price"), texto(l.precio));
        if (l.descuento_porc != 0) j.raw(QStringLiteral("discount-rate"), texto(l.descuento_porc));
        j.beginArray(QStringLiteral("taxes"));
        if (!(l.bolsa != 0 && l.iva == 0))
            j.beginObject().value(QStringLiteral("tax-category"), QStringLiteral("IVA")).raw(QStringLiteral("tax-rate"), texto(l.iva_porc)).endObject();
        if (l.consumo != 0)
            j.beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IMP_CONSUMO_LICOR"))
                .raw(QStringLiteral("tax-amount"), monto(l.consumo))
                .endObject();
        if (l.bolsa != 0)
            j.beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IMP_BOLSA_PLASTICA"))
                .raw(QStringLiteral("tax-amount"), monto(l.bolsa))
                .endObject();
        j.endArray();
        j.endObject();
    }
    j.endArray();
}
} // namespace

QString factura_dataico(const DocumentoFE &doc)
{
    const FacturaFE f = lea_factura(doc);
    const CabeceraFE &c = f.cabecera;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(QStringLiteral("invoice"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    j.raw(QStringLiteral("number"), c.numero);
    j.value(QStringLiteral("issue_date"), fecha_dmy(c.fecha));
    j.value(QStringLiteral("payment_date"), fecha_dmy(c.fecha));
    if (!c.orden.isEmpty()) j.value(QStringLiteral("order_reference"), c.orden);
    j.value(QStringLiteral("invoice_type_code"), QStringLiteral("FACTURA_VENTA"));
    j.value(QStringLiteral("payment_means"), c.medio_pago_nombre.isEmpty() ? QStringLiteral("INSTRUMENTO_NO_DEFINIDO") : c.medio_pago_nombre);
    j.value(QStringLiteral("payment_means_type"), c.contado ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO"));
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("resolution_number"), c.autorizacion)
        .value(QStringLiteral("prefix"), c.prefijo)
        .boolean(QStringLiteral("flexible"), true)
        .endObject();
    if (!f.notas.isEmpty()) j.beginArray(QStringLiteral("notes")).value(QString(), f.notas).endArray();
    partes_dataico(j, f);
    j.endObject();
    j.endObject();
    return j.text();
}

QString nota_credito_dataico(const DocumentoFE &doc)
{
    const NotaFE n = lea_nota(doc);
    const FacturaFE &f = n.documento;
    const ReferenciaFE &ref = n.referencia;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(QStringLiteral("credit_note"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    j.raw(QStringLiteral("number"), f.cabecera.numero);
    // An invoice this provider sent is named by its own id; any other by its code, number and date.
    if (!ref.uuid.isEmpty()) {
        j.value(QStringLiteral("invoice_id"), ref.uuid);
    } else {
        j.value(QStringLiteral("invoice_cufe"), ref.cufe);
        j.value(QStringLiteral("invoice_number"), ref.numero_enviado());
        if (ref.fecha.isValid()) j.value(QStringLiteral("invoice_issue_date"), fecha_dmy(ref.fecha));
    }
    j.value(QStringLiteral("issue_date"), fecha_dmy(f.cabecera.fecha));
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("prefix"), f.cabecera.prefijo)
        .boolean(QStringLiteral("flexible"), true)
        .endObject();
    j.value(QStringLiteral("reason"), QStringLiteral("DEVOLUCION"));
    partes_dataico(j, f);
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
