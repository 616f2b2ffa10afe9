// DATAICO's document of the credit note of a sales return.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/dataico/piezas.h"

namespace ComposicionFE {

// Builds the JSON text of the credit note for a sales return. lea_nota reads the note together
// with the reference to its invoice, and a single JsonWriter receives the members in the order
// sent. The head is written here, then partes_dataico adds the customer, charges and items as it
// does for the sales invoice. Each object opened by hand must be closed before text() is taken.
QString nota_credito_dataico(const DocumentoFE &doc)
{
    const NotaFE n = lea_nota(doc);
    // f and ref point into n, so n must live as long as they are used.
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
        // Without a valid date only this member is dropped; the code and number above are written
        // even when empty.
        if (ref.fecha.isValid()) j.value(QStringLiteral("invoice_issue_date"), fecha_dmy(ref.fecha));
    }
    j.value(QStringLiteral("issue_date"), fecha_dmy(f.cabecera.fecha));
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("prefix"), f.cabecera.prefijo)
        .boolean(QStringLiteral("flexible"), true)
        .endObject();
    // Fixed for returns; the customer notes of nota_cliente_dataico send OTROS instead.
    j.value(QStringLiteral("reason"), QStringLiteral("DEVOLUCION"));
    partes_dataico(j, f);
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
