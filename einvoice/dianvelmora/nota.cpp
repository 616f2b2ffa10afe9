// DIANVELMORA's document of the customer debit and credit notes.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/dianvelmora/piezas.h"

namespace ComposicionFE {

// The customer debit (type 5) and credit (4) notes: the establishment, the discrepancy, the
// invoice they modify only when the note refers to it, the customer, the totals with the
// discount and additional value, the taxes and withholdings and the note's one line; sent in
// UTF-8, every text escaped.
QString nota_cliente_dianvelmora(const DocumentoFE &doc)
{
    // The note arrives fully read, with typed fields for its amounts, texts and company, so the
    // rest of the function only chooses keys and formats. The references below point into n and
    // depend on it staying alive.
    const NotaClienteFE n = lea_nota_cliente(doc);
    const QString &nit = n.nit;
    const TerceroFE &t = n.cliente;
    const Ciudad &c = n.ciudad;
    const EmisorFE emisor = n.emisor;
    // The amounts that appear in several places get short names; monto_ is the note's value before
    // tax and the base of most entries below.
    const double monto_ = n.monto, iva = n.iva, dto = n.descuento, adicional = n.adicional, total = n.total;
    JsonWriter j(kCrLf);
    j.beginObject();
    // The number comes from the document, not from the note that was read. It is stripped of
    // leading zeros because it goes out unquoted: 0045 is sent as 45.
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(doc.numero)));
    j.value(QStringLiteral("prefix"), doc.prefijo);
    j.raw(QStringLiteral("type_document_id"), n.debito ? QStringLiteral("5") : QStringLiteral("4"));
    j.value(QStringLiteral("date"), fecha_guiones(QVariant(n.fecha)));
    // A note without a time leaves the key out; the date has no such test.
    if (!n.hora.isEmpty()) j.value(QStringLiteral("time"), n.hora);
    j.value(QStringLiteral("establishment_name"), emisor.nombre);
    j.value(QStringLiteral("establishment_address"), emisor.direccion);
    j.value(QStringLiteral("establishment_phone"), emisor.telefonos);
    // The company's municipality: the municipality code of its configured city, bare.
    j.raw(QStringLiteral("establishment_municipality"), numero_o_texto(emisor.municipio));
    j.value(QStringLiteral("send_email"), QStringLiteral("true"));
    // The discrepancy code is the one stored with the note, whereas a return derives its code from
    // being complete or partial.
    j.raw(QStringLiteral("discrepancyresponsecode"), numero_o_texto(n.discrepancia));
    j.value(QStringLiteral("discrepancyresponsedescription"), n.concepto);
    if (!n.observacion.isEmpty()) j.value(QStringLiteral("notes"), n.observacion);
    j.value(QStringLiteral("resolution_number"), QStringLiteral("0000000000"));
    // A note marked without reference names no invoice.
    if (n.referencia)
        j.beginObject(QStringLiteral("billing_reference"))
            .value(QStringLiteral("number"), n.prefijo_factura + n.numero_factura.trimmed())
            .value(QStringLiteral("uuid"), n.factura_cufe)
            .value(QStringLiteral("issue_date"), fecha_guiones(n.factura_fecha))
            .endObject();
    // An "N" gives organization "2" and no dv; anything else, an empty value included, gives "1"
    // with the dv.
    const QString organizacion = t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), nit);
    if (organizacion == QLatin1String("1")) j.value(QStringLiteral("dv"), t.dv);
    j.value(QStringLiteral("name"), t.nombre);
    j.value(QStringLiteral("phone"), n.telefono);
    j.value(QStringLiteral("address"), t.direccion);
    j.value(QStringLiteral("email"), t.correo);
    j.value(QStringLiteral("type_document_identification"), t.tipo_nomfe);
    j.value(QStringLiteral("type_organization_id"), organizacion);
    j.value(QStringLiteral("type_regime_id"), QStringLiteral("1"));
    j.value(QStringLiteral("merchant_registration"), QStringLiteral("0000-00"));
    j.value(QStringLiteral("type_liability_id"), responsabilidad(t.responsabilidad.trimmed()));
    j.value(QStringLiteral("municipality_id"), c.postal);
    j.endObject();
    // The note's amount fills the two keys before tax and its total the two after it. An amount of
    // 1000 with a total of 1190 is written as 1000, 1000, 1190 and 1190.
    j.beginObject(QStringLiteral("requested_monetary_totals"))
        .raw(QStringLiteral("line_extension_amount"), texto(monto_))
        .raw(QStringLiteral("tax_exclusive_amount"), texto(monto_))
        .raw(QStringLiteral("tax_inclusive_amount"), texto(total))
        .raw(QStringLiteral("charge_total_amount"), texto(adicional))
        .raw(QStringLiteral("payable_amount"), texto(total))
        .raw(QStringLiteral("allowance_total_amount"), texto(dto))
        .endObject();
    // The array is opened only if one of the two amounts is not zero. Both entries take the note's
    // amount as base and are told apart by charge_indicator: false for the discount, true for the
    // additional value.
    if (dto != 0 || adicional != 0) {
        j.beginArray(QStringLiteral("allowance_charges"));
        if (dto != 0)
            j.beginObject()
                .raw(QStringLiteral("discount_id"), QStringLiteral("1"))
                .boolean(QStringLiteral("charge_indicator"), false)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento general"))
                .raw(QStringLiteral("amount"), texto(dto))
                .raw(QStringLiteral("base_amount"), texto(monto_))
                .endObject();
        if (adicional != 0)
            j.beginObject()
                .raw(QStringLiteral("discount_id"), QStringLiteral("2"))
                .boolean(QStringLiteral("charge_indicator"), true)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Valor adicional"))
                .raw(QStringLiteral("amount"), texto(adicional))
                .raw(QStringLiteral("base_amount"), texto(monto_))
                .endObject();
        j.endArray();
    }
    // Opens the note's only tax entry and leaves it open; the branch taken adds the amount,
    // percent and base, and the closing calls come after both branches.
    j.beginArray(QStringLiteral("tax_totals")).beginObject().raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    // With an IVA of 0 the note's rate is not sent: tax and percent are fixed zeros and the amount
    // is still given as taxable.
    if (iva != 0)
        j.raw(QStringLiteral("tax_amount"), monto(iva)).raw(QStringLiteral("percent"), texto(n.iva_porc)).raw(QStringLiteral("taxable_amount"), monto(monto_));
    else
        j.raw(QStringLiteral("tax_amount"), QStringLiteral("0.00")).raw(QStringLiteral("percent"), QStringLiteral("0")).raw(QStringLiteral("taxable_amount"), texto(monto_));
    j.endObject().endArray();
    // A table of the three withholdings, so that the test and the writing go through the same rows
    // in the same order. Each row holds a reference to a field of n, not a copy. Ids 6 and 7 are
    // taken on the note's amount and id 5 on its IVA: with 1000 and 190, their bases are 1000,
    // 1000 and 190.
    const struct
    {
        const char *id;
        const RetencionFE &r;
        double base;
    } retenciones[] = {{"6", n.fuente, monto_}, {"5", n.iva_retenido, iva}, {"7", n.ica, monto_}};
    // The rows are scanned once before writing, because an array already opened could not be
    // withdrawn if all amounts turned out to be 0.
    bool con_retencion = false;
    for (const auto &r : retenciones) con_retencion = con_retencion || r.r.monto != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("with_holding_tax_total"));
        for (const auto &r : retenciones)
            if (r.r.monto != 0)
                j.beginObject()
                    .raw(QStringLiteral("tax_id"), QLatin1String(r.id))
                    .raw(QStringLiteral("tax_amount"), texto(r.r.monto))
                    .raw(QStringLiteral("percent"), texto(r.r.porcentaje))
                    .raw(QStringLiteral("taxable_amount"), texto(r.base))
                    .endObject();
        j.endArray();
    }
    // The key of the line array follows the same debito flag as the document type, and the single
    // line object is opened in the same chain.
    j.beginArray(n.debito ? QStringLiteral("debit_note_lines") : QStringLiteral("credit_note_lines")).beginObject();
    j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
    j.value(QStringLiteral("code"), QStringLiteral("01"));
    // The line has no article behind it: its code is fixed and its description is the note's
    // concept, already sent as the discrepancy description.
    j.value(QStringLiteral("description"), n.concepto);
    j.raw(QStringLiteral("base_quantity"), QStringLiteral("1"));
    j.raw(QStringLiteral("invoiced_quantity"), QStringLiteral("1"));
    j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
    j.boolean(QStringLiteral("free_of_charge_indicator"), false);
    // With the quantity fixed at 1, the unit price and the line's value are the same amount.
    j.raw(QStringLiteral("price_amount"), texto(monto_));
    j.raw(QStringLiteral("line_extension_amount"), texto(monto_));
    // The line carries the note's whole IVA, and its rate is written as stored even when the tax
    // is 0.
    j.beginArray(QStringLiteral("tax_totals"))
        .beginObject()
        .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
        .raw(QStringLiteral("percent"), texto(n.iva_porc))
        .raw(QStringLiteral("tax_amount"), texto(iva))
        .raw(QStringLiteral("taxable_amount"), texto(monto_))
        .endObject()
        .endArray();
    j.endObject().endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
