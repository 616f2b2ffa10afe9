// DIANVELMORA's document of the sales invoice.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/dianvelmora/piezas.h"

namespace ComposicionFE {

// Reads the invoice once and writes it in the order the keys appear. The customer, totals and line
// helpers write into the same open object, so each must be called between beginObject and the
// final endObject.
QString factura_dianvelmora(const DocumentoFE &doc)
{
    const FacturaFE f = lea_factura(doc);
    const CabeceraFE &c = f.cabecera;
    JsonWriter j(kCrLf);
    j.beginObject();
    // Debug mode prefixes a 9 as text, so 45 is sent as 945; the number is written unquoted.
    j.raw(QStringLiteral("number"), (doc.modo_debug ? QStringLiteral("9") : QString()) + c.numero);
    j.value(QStringLiteral("prefix"), c.prefijo);
    j.value(QStringLiteral("type_document_id"), QStringLiteral("1"));
    j.value(QStringLiteral("date"), fecha_guiones(c.fecha));
    j.value(QStringLiteral("time"), hora(c.hora));
    j.value(QStringLiteral("resolution_number"), c.autorizacion);
    if (!c.orden.isEmpty()) j.value(QStringLiteral("order_reference"), c.orden);
    j.value(QStringLiteral("send_email"), QStringLiteral("true"));
    cliente_dianvelmora(j, f);
    const QString &medio = c.medio_pago_dian;
    j.beginArray(QStringLiteral("payment_form"), true)
        .beginObject()
        .value(QStringLiteral("payment_method_id"), medio.isEmpty() ? QStringLiteral("1") : medio)
        .value(QStringLiteral("payment_form_id"), c.contado ? QStringLiteral("1") : QStringLiteral("2"))
        .value(QStringLiteral("payment_due_date"), fecha_guiones(c.vence))
        .raw(QStringLiteral("duration_measure"), texto(c.dias_vence))
        .endObject()
        .endArray();
    j.value(QStringLiteral("previous_balance"), QStringLiteral("0"));
    totales_dianvelmora(j, f, QStringLiteral("Descuento pie de factura"));
    if (!f.notas.isEmpty()) j.value(QStringLiteral("notes"), f.notas);
    j.beginArray(QStringLiteral("invoice_lines"));
    // The helper fills the array opened just above; true asks for the invoice's line forms.
    lineas_dianvelmora(j, f, true);
    j.endArray();
    j.endObject();
    // A line break precedes the JSON here, which the notes' documents do not have.
    return kCrLf + j.text();
}

} // namespace ComposicionFE
