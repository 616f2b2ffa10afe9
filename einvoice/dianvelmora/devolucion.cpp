// DIANVELMORA's document of the credit note of a sales return.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/dianvelmora/piezas.h"

namespace ComposicionFE {

// Reads the return once and writes it into one JsonWriter, header first, then the optional
// reference, customer, totals and lines. The customer, totals and line helpers append to the
// writer they are given, so moving a call moves its keys.
QString nota_credito_dianvelmora(const DocumentoFE &doc)
{
    const NotaFE n = lea_nota(doc);
    // f, c and e all refer to parts of n, directly or through f, so n has to outlive them.
    const FacturaFE &f = n.documento;
    const CabeceraFE &c = f.cabecera;
    const EmisorFE &e = f.emisor;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.raw(QStringLiteral("number"), c.numero);
    j.value(QStringLiteral("prefix"), c.prefijo);
    j.raw(QStringLiteral("type_document_id"), QStringLiteral("4"));
    j.value(QStringLiteral("date"), fecha_guiones(c.fecha));
    j.value(QStringLiteral("time"), hora(c.hora));
    j.value(QStringLiteral("establishment_name"), e.nombre);
    j.value(QStringLiteral("establishment_address"), e.direccion);
    j.value(QStringLiteral("establishment_phone"), e.telefonos);
    // The company's municipality: the municipality code of its configured city, bare.
    j.raw(QStringLiteral("establishment_municipality"), numero_o_texto(e.municipio));
    j.value(QStringLiteral("send_email"), QStringLiteral("true"));
    // A return of the whole invoice gives code 2 and a partial one code 1.
    j.raw(QStringLiteral("discrepancyresponsecode"), n.completa() ? QStringLiteral("2") : QStringLiteral("1"));
    j.value(QStringLiteral("discrepancyresponsedescription"), QStringLiteral("Devolucion mercancia"));
    // Without notes the key is absent rather than empty.
    if (!f.notas.isEmpty()) j.value(QStringLiteral("notes"), f.notas);
    j.value(QStringLiteral("resolution_number"), c.autorizacion);
    // A return without its invoice goes without the reference.
    if (const auto &r = n.referencia.fila)
        j.beginObject(QStringLiteral("billing_reference"))
            .value(QStringLiteral("number"), r->prefijo + sin_ceros(r->numero))
            .value(QStringLiteral("uuid"), r->cufe)
            .value(QStringLiteral("issue_date"), fecha_guiones(r->fecha))
            .endObject();
    cliente_dianvelmora(j, f);
    totales_dianvelmora(j, f, QStringLiteral("Descuento general"));
    // The array brackets belong here and the elements to the helper, whose false argument selects
    // the credit note's line forms.
    j.beginArray(QStringLiteral("credit_note_lines"));
    lineas_dianvelmora(j, f, false);
    j.endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
