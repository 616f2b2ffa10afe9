// DATAICO's document of the sales invoice.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/dataico/piezas.h"

namespace ComposicionFE {

// Builds the JSON text of a sales invoice. lea_factura turns the document into a FacturaFE, whose
// header supplies the number, dates, payment and numbering written here; partes_dataico then adds
// the customer, charges and items into the still open "invoice" object. Optional members are left
// out when empty, not sent blank.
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
    // The payment date repeats the issue date, for credit sales as well as cash ones.
    j.value(QStringLiteral("payment_date"), fecha_dmy(c.fecha));
    if (!c.orden.isEmpty()) j.value(QStringLiteral("order_reference"), c.orden);
    j.value(QStringLiteral("invoice_type_code"), QStringLiteral("FACTURA_VENTA"));
    // An invoice with no named payment means still sends this member, with the undefined code.
    j.value(QStringLiteral("payment_means"), c.medio_pago_nombre.isEmpty() ? QStringLiteral("INSTRUMENTO_NO_DEFINIDO") : c.medio_pago_nombre);
    j.value(QStringLiteral("payment_means_type"), c.contado ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO"));
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("resolution_number"), c.autorizacion)
        .value(QStringLiteral("prefix"), c.prefijo)
        .boolean(QStringLiteral("flexible"), true)
        .endObject();
    // The list goes in under an empty name because array elements have none; with no notes the
    // array itself is omitted.
    if (!f.notas.isEmpty()) j.beginArray(QStringLiteral("notes")).value(QString(), f.notas).endArray();
    partes_dataico(j, f);
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
