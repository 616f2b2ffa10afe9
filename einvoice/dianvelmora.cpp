// DIANVELMORA's documents, one function per family it serves: the sales invoice and the credit
// note, the neutral document as its UBL-like JSON document.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace ComposicionFE {

namespace {
// What the invoice and the credit note share: the customer, the totals with the document's
// allowance and charge, the taxes and withholdings, and the lines.
void cliente_dianvelmora(JsonWriter &j, const FacturaFE &f)
{
    // The customer object draws on two levels: name, address, email, document type and liability
    // come from the third-party record, while the identification number, dv, phone and city come
    // from the document's own buyer data.
    const TerceroFE &t = f.comprador.tercero;
    // Only the exact value "N" gives organization "2"; another letter or an empty naturaleza falls
    // to "1", which also makes the dv go out below.
    const QString organizacion = t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), f.comprador.nit);
    // The check digit is written only for organization "1"; for "2" the key is left out altogether
    // instead of being sent empty.
    if (organizacion == QLatin1String("1")) j.value(QStringLiteral("dv"), f.comprador.dv);
    j.value(QStringLiteral("name"), t.nombre)
        .value(QStringLiteral("phone"), f.comprador.telefono)
        .value(QStringLiteral("address"), t.direccion)
        .value(QStringLiteral("email"), t.correo)
        .value(QStringLiteral("type_document_identification"), t.tipo_nomfe)
        .value(QStringLiteral("type_organization_id"), organizacion)
        .value(QStringLiteral("type_regime_id"), QStringLiteral("1"))
        .value(QStringLiteral("merchant_registration"), QStringLiteral("0000-00"))
        .value(QStringLiteral("type_liability_id"), responsabilidad(t.responsabilidad))
        .value(QStringLiteral("municipality_id"), f.comprador.ciudad.postal)
        .endObject();
}

// Writes up to four sibling keys into the object the caller has open: monetary totals, allowances
// and charges, taxes, withholdings. The parameter descuento is only the reason text for the
// discount entry, which differs between invoice and credit note; the discount amount itself comes
// from f.totales.
void totales_dianvelmora(JsonWriter &j, const FacturaFE &f, const QString &descuento)
{
    const TotalesFE &s = f.totales;
    // Two figures fill four of these keys: the subtotal serves as line extension and tax-exclusive
    // amount, the total as tax-inclusive and payable amount. With subtotal 1000 and total 1190
    // they read 1000, 1000, 1190 and 1190. Charge and allowance are written even when they are 0.
    j.beginObject(QStringLiteral("legal_monetary_totals"))
        .raw(QStringLiteral("line_extension_amount"), texto(s.subtotal))
        .raw(QStringLiteral("tax_exclusive_amount"), texto(s.subtotal))
        .raw(QStringLiteral("tax_inclusive_amount"), texto(s.total))
        .raw(QStringLiteral("charge_total_amount"), texto(s.adicional))
        .raw(QStringLiteral("payable_amount"), texto(s.total))
        .raw(QStringLiteral("allowance_total_amount"), texto(s.descuento))
        .endObject();
    // The outer test keeps an empty allowance_charges array out of the document. Inside, each
    // entry has its own test, so a discount of 50 with no additional value yields one entry, with
    // discount_id 1.
    if (s.descuento != 0 || s.adicional != 0) {
        j.beginArray(QStringLiteral("allowance_charges"));
        // The whole chain down to endObject is one statement, so this if governs all of it.
        // Splitting the chain without adding braces would write part of the entry unconditionally.
        if (s.descuento != 0)
            j.beginObject()
                .raw(QStringLiteral("discount_id"), QStringLiteral("1"))
                .boolean(QStringLiteral("charge_indicator"), false)
                .value(QStringLiteral("allowance_charge_reason"), descuento)
                .raw(QStringLiteral("amount"), texto(s.descuento))
                .raw(QStringLiteral("base_amount"), texto(s.subtotal))
                .endObject();
        // The additional value is the mirror of the discount: charge_indicator true marks it as
        // added rather than deducted, and its base is the same subtotal.
        if (s.adicional != 0)
            j.beginObject()
                .raw(QStringLiteral("discount_id"), QStringLiteral("2"))
                .boolean(QStringLiteral("charge_indicator"), true)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Valor adicional"))
                .raw(QStringLiteral("amount"), texto(s.adicional))
                .raw(QStringLiteral("base_amount"), texto(s.subtotal))
                .endObject();
        j.endArray();
    }
    // This array is opened without a test, so the key is present even when no entry below
    // qualifies.
    j.beginArray(QStringLiteral("tax_totals"));
    // One entry per listed rate, 19 before 5. The same number is the lookup key for the totals and
    // the percent that is written, so the two cannot drift apart; a further rate needs its place
    // in this list to get an entry.
    for (const double porc : {19.0, 5.0}) {
        const TarifaFE r = s.tarifa(porc);
        // The base decides, not the tax: a rate with a base is reported even if its tax comes out
        // as 0, and a rate nothing was sold at is skipped.
        if (r.base == 0) continue;
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(r.iva))
            .raw(QStringLiteral("percent"), texto(porc))
            .raw(QStringLiteral("taxable_amount"), monto(r.base))
            .endObject();
    }
    // The excluded amount joins the same array under the same tax_id as the rated entries, with
    // tax and percent fixed at zero, so its taxable amount is still declared.
    if (s.excluido != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), QStringLiteral("0.00"))
            .raw(QStringLiteral("percent"), QStringLiteral("0"))
            .raw(QStringLiteral("taxable_amount"), texto(s.excluido))
            .endObject();
    j.endArray();
    // The three withholdings are tested together first, because the array must be opened once
    // before the first entry and must not appear at all when none applies.
    if (s.fuente.monto != 0 || s.iva_retenido.monto != 0 || s.ica.monto != 0) {
        j.beginArray(QStringLiteral("with_holding_tax_total"));
        // Writes one withholding entry into the open array. The base is passed in because it is
        // not the same for the three: with subtotal 1000 and IVA 190, ids 6 and 7 report 1000 as
        // taxable amount and id 5 reports 190.
        const auto retencion = [&](const char *id, const RetencionFE &r, double base) {
            // A withholding without an amount is dropped here, so the calls below need no test of
            // their own and their order is the order of the entries.
            if (r.monto == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(id))
                .raw(QStringLiteral("tax_amount"), texto(r.monto))
                .raw(QStringLiteral("percent"), texto(r.porcentaje))
                .raw(QStringLiteral("taxable_amount"), texto(base))
                .endObject();
        };
        retencion("6", s.fuente, s.subtotal);
        retencion("5", s.iva_retenido, s.iva);
        retencion("7", s.ica, s.subtotal);
        j.endArray();
    }
}

// factura: the invoice's line forms (the unit code quoted, the discount's percentage with its
// amount); the credit note's without them.
void lineas_dianvelmora(JsonWriter &j, const FacturaFE &f, bool factura)
{
    // Writes bare objects, one per line in the order of f.lineas. The caller must have opened the
    // array and closes it afterwards, since its key differs: invoice_lines or credit_note_lines.
    for (const LineaFE &l : f.lineas) {
        j.beginObject();
        j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
        j.value(QStringLiteral("code"), l.articulo);
        j.value(QStringLiteral("description"), l.descripcion);
        // Both quantity keys carry the same line quantity; no conversion between a base unit and
        // an invoiced unit takes place.
        j.raw(QStringLiteral("base_quantity"), texto(l.cantidad));
        j.raw(QStringLiteral("invoiced_quantity"), texto(l.cantidad));
        if (factura)
            j.value(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
        else
            j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
        // A line counts as free only when its price is exactly 0; a line discounted down to
        // nothing still has its price and is sent as not free.
        j.boolean(QStringLiteral("free_of_charge_indicator"), l.precio == 0);
        j.raw(QStringLiteral("price_amount"), texto(l.precio));
        j.raw(QStringLiteral("line_extension_amount"), texto(l.subtotal));
        // The percentage, not the amount, decides whether the line gets a discount entry. The
        // array and its object stay open across the following statements and are closed by the
        // last chain of this block.
        if (l.descuento_porc != 0) {
            j.beginArray(QStringLiteral("allowance_charges"))
                .beginObject()
                .boolean(QStringLiteral("charge_indicator"), false)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento por item"));
            // The chain is broken at this point only to slip in the invoice's percentage; moving
            // it would change the order of the keys within the entry.
            if (factura) j.raw(QStringLiteral("multiplier_factor_numeric"), texto(l.descuento_porc));
            // The discount's base is the gross value, quantity by price, with the quantity first
            // rounded to four decimals, halves to even. A line of 2.5 units at 1000 gives a base
            // of 2500, whatever its discount is.
            j.raw(QStringLiteral("amount"), texto(l.descuento))
                .raw(QStringLiteral("base_amount"), texto4(Rounding::round(l.cantidad, 4, Rounding::Half::Even) * l.precio))
                .endObject()
                .endArray();
        }
        j.beginArray(QStringLiteral("tax_totals"));
        // The IVA entry is written for each line, also at rate 0, so a line's tax_totals is never
        // empty; only the per-unit taxes after it are optional.
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("percent"), texto(l.iva_porc))
            .raw(QStringLiteral("tax_amount"), texto(l.iva))
            .raw(QStringLiteral("taxable_amount"), texto4(l.subtotal))
            .endObject();
        // Adds a tax charged per unit instead of by percentage, so it carries a unit amount where
        // the IVA entry has a percent. The line holds the tax for its whole quantity, and the
        // division brings it back to one unit: 300 over 6 units is written as 50 per unit.
        const auto unitario = [&](const char *id, double valor) {
            if (valor == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(id))
                .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
                .raw(QStringLiteral("tax_amount"), texto(valor))
                .raw(QStringLiteral("per_unit_amount"), monto(division(valor, l.cantidad)))
                .raw(QStringLiteral("base_unit_measure"), QStringLiteral("1"))
                .endObject();
        };
        // The two per-unit taxes follow the IVA entry in the same array, consumo under id 2 and
        // bolsa under id 10; a zero value writes nothing.
        unitario("2", l.consumo);
        unitario("10", l.bolsa);
        j.endArray();
        j.endObject();
    }
}
} // namespace

// Builds the sales invoice: reads the neutral document once, then writes header, customer,
// payment, totals, notes and lines into a single JsonWriter. The helpers append to that same
// writer, so the order of the calls is the order of the keys in the text.
QString factura_dianvelmora(const DocumentoFE &doc)
{
    const FacturaFE f = lea_factura(doc);
    // References into f, which lives until the function returns, so nothing is copied.
    const CabeceraFE &c = f.cabecera;
    const TotalesFE &s = f.totales;
    JsonWriter j(kCrLf);
    j.beginObject();
    // In debug mode a 9 is put in front of the digits as text, not added as a number: 123 becomes
    // 9123. The result goes out unquoted, so numero has to hold digits that are valid as a JSON
    // number.
    j.raw(QStringLiteral("number"), (doc.modo_debug ? QStringLiteral("9") : QString()) + c.numero);
    j.value(QStringLiteral("prefix"), c.prefijo);
    j.value(QStringLiteral("type_document_id"), QStringLiteral("1"));
    j.value(QStringLiteral("date"), fecha_guiones(c.fecha));
    j.value(QStringLiteral("time"), hora(c.hora));
    j.value(QStringLiteral("resolution_number"), c.autorizacion);
    // The order reference is left out when the invoice has none, rather than sent as an empty
    // text.
    if (!c.orden.isEmpty()) j.value(QStringLiteral("order_reference"), c.orden);
    j.value(QStringLiteral("send_email"), QStringLiteral("true"));
    cliente_dianvelmora(j, f);
    const QString &medio = c.medio_pago_dian;
    // The single payment entry falls back to method "1" when no payment method code is present.
    // The payment form is "1" for a cash sale and "2" otherwise, while the due date and the number
    // of days are written in both cases.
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
    // Empty notes leave the key out, as with the order reference.
    if (!f.notas.isEmpty()) j.value(QStringLiteral("notes"), f.notas);
    // The array is opened and closed here because lineas_dianvelmora writes only its elements; the
    // true selects the invoice's line forms.
    j.beginArray(QStringLiteral("invoice_lines"));
    lineas_dianvelmora(j, f, true);
    j.endArray();
    j.endObject();
    // The invoice text starts with an extra line break before the JSON; the two note functions
    // return theirs without it.
    return kCrLf + j.text();
}

// Builds the credit note of a return with the same customer, totals and line helpers as the
// invoice. What it adds is the establishment, the discrepancy and the reference to the invoice
// being returned; it has no payment form.
QString nota_credito_dianvelmora(const DocumentoFE &doc)
{
    const NotaFE n = lea_nota(doc);
    // The note wraps the return in the invoice's structure, which is what lets the shared helpers
    // take it. These references point into n, so n must stay alive while they are used.
    const FacturaFE &f = n.documento;
    const CabeceraFE &c = f.cabecera;
    const EmisorFE &e = f.emisor;
    JsonWriter j(kCrLf);
    j.beginObject();
    // The number goes out as it was read; the debug prefix of the invoice is not applied here.
    j.raw(QStringLiteral("number"), c.numero);
    j.value(QStringLiteral("prefix"), c.prefijo);
    // Unquoted here, whereas the invoice sends its document type as a string.
    j.raw(QStringLiteral("type_document_id"), QStringLiteral("4"));
    j.value(QStringLiteral("date"), fecha_guiones(c.fecha));
    j.value(QStringLiteral("time"), hora(c.hora));
    j.value(QStringLiteral("establishment_name"), e.nombre);
    j.value(QStringLiteral("establishment_address"), e.direccion);
    j.value(QStringLiteral("establishment_phone"), e.telefonos);
    // The company's municipality code: its postal-zone setting, as the buyer's is its postal zone.
    j.raw(QStringLiteral("establishment_municipality"), numero_o_texto(e.postal.trimmed()));
    j.value(QStringLiteral("send_email"), QStringLiteral("true"));
    // A complete return is sent with code 2, a partial one with code 1; the description below is
    // the same text for both.
    j.raw(QStringLiteral("discrepancyresponsecode"), n.completa() ? QStringLiteral("2") : QStringLiteral("1"));
    j.value(QStringLiteral("discrepancyresponsedescription"), QStringLiteral("Devolucion mercancia"));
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
    // Only the discount's reason text differs from the invoice's call; the amounts follow the same
    // rules.
    totales_dianvelmora(j, f, QStringLiteral("Descuento general"));
    j.beginArray(QStringLiteral("credit_note_lines"));
    // The false writes the unit code unquoted and leaves out the percentage of a line discount.
    lineas_dianvelmora(j, f, false);
    j.endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE

namespace ComposicionFE {

// The customer debit (type 5) and credit (4) notes: the establishment, the discrepancy, the
// invoice they modify only when the note refers to it, the customer, the totals with the
// discount and additional value, the taxes and withholdings and the note's one line; sent in
// UTF-8, every text escaped.
QString nota_cliente_dianvelmora(const DocumentoFE &doc)
{
    const NotaClienteFE n = nota_cliente(doc);
    // Short readers over the note's data by column name: d gives the text of a column and v its
    // number. Both capture n by reference and are used until the end of the function.
    const auto d = [&](const char *c) { return n.d(c); };
    const auto v = [&](const char *c) { return n.n(c); };
    const QString &nit = n.nit;
    const TerceroFE &t = n.cliente;
    const Ciudad &c = n.ciudad;
    // The company's data is read separately here, as the note's structure is not its source in
    // this function.
    const EmisorFE emisor = lea_emisor();
    // The amounts used more than once are read up front; the rates and withholdings are read by
    // column name where they are written.
    const double monto_ = v("MONTO"), iva = v("IVAMONTO"), dto = v("DTOMONTO"), adicional = v("ADICIONAL"), total = v("TOTAL");
    JsonWriter j(kCrLf);
    j.beginObject();
    // Leading zeros are stripped before the number is written unquoted, because JSON does not
    // allow them in a number: 000123 has to become 123.
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(doc.numero)));
    j.value(QStringLiteral("prefix"), doc.prefijo);
    j.raw(QStringLiteral("type_document_id"), n.debito ? QStringLiteral("5") : QStringLiteral("4"));
    j.value(QStringLiteral("date"), fecha_guiones(n.f.value(QStringLiteral("FECHA"))));
    // The time is optional for these notes and the key is dropped when it is empty, unlike the
    // date.
    if (!n.hora.isEmpty()) j.value(QStringLiteral("time"), n.hora);
    j.value(QStringLiteral("establishment_name"), emisor.nombre);
    j.value(QStringLiteral("establishment_address"), emisor.direccion);
    j.value(QStringLiteral("establishment_phone"), emisor.telefonos);
    // The company's municipality code as the invoice and the credit note send it.
    j.raw(QStringLiteral("establishment_municipality"), numero_o_texto(emisor.postal.trimmed()));
    j.value(QStringLiteral("send_email"), QStringLiteral("true"));
    j.raw(QStringLiteral("discrepancyresponsecode"), numero_o_texto(n.discrepancia));
    // CONCEPTO serves twice: as the reason for the note here and as the description of its single
    // line further down.
    j.value(QStringLiteral("discrepancyresponsedescription"), d("CONCEPTO"));
    if (!d("OBS").isEmpty()) j.value(QStringLiteral("notes"), d("OBS"));
    // A fixed text takes the place of the authorization that the invoice and the return's credit
    // note send.
    j.value(QStringLiteral("resolution_number"), QStringLiteral("0000000000"));
    // A note marked without reference names no invoice.
    if (n.referencia)
        j.beginObject(QStringLiteral("billing_reference"))
            .value(QStringLiteral("number"), n.prefijo_factura + n.numero_factura.trimmed())
            .value(QStringLiteral("uuid"), n.factura_cufe)
            .value(QStringLiteral("issue_date"), fecha_guiones(n.factura_fecha))
            .endObject();
    // The customer is written out here because the note has its own structure, not the FacturaFE
    // that cliente_dianvelmora takes. The rule for organization and dv is the same as there, so a
    // change to one has to be carried to the other.
    const QString organizacion = t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), nit);
    if (organizacion == QLatin1String("1")) j.value(QStringLiteral("dv"), t.dv);
    j.value(QStringLiteral("name"), t.nombre);
    j.value(QStringLiteral("phone"), d("TEL"));
    j.value(QStringLiteral("address"), t.direccion);
    j.value(QStringLiteral("email"), t.correo);
    j.value(QStringLiteral("type_document_identification"), t.tipo_nomfe);
    j.value(QStringLiteral("type_organization_id"), organizacion);
    j.value(QStringLiteral("type_regime_id"), QStringLiteral("1"));
    j.value(QStringLiteral("merchant_registration"), QStringLiteral("0000-00"));
    j.value(QStringLiteral("type_liability_id"), responsabilidad(t.responsabilidad.trimmed()));
    j.value(QStringLiteral("municipality_id"), c.postal);
    j.endObject();
    // Same keys as the invoice's totals but under requested_monetary_totals, with the note's
    // amount before tax in the role of the subtotal.
    j.beginObject(QStringLiteral("requested_monetary_totals"))
        .raw(QStringLiteral("line_extension_amount"), texto(monto_))
        .raw(QStringLiteral("tax_exclusive_amount"), texto(monto_))
        .raw(QStringLiteral("tax_inclusive_amount"), texto(total))
        .raw(QStringLiteral("charge_total_amount"), texto(adicional))
        .raw(QStringLiteral("payable_amount"), texto(total))
        .raw(QStringLiteral("allowance_total_amount"), texto(dto))
        .endObject();
    // As in the invoice's totals, the array exists only if there is a discount or an additional
    // value, and each gets its own entry.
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
    // A note has a single tax entry. The array and object opened here stay open through either
    // branch and are closed after it, so both branches must supply the same three keys.
    j.beginArray(QStringLiteral("tax_totals")).beginObject().raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    // A note without IVA still declares its amount as taxable, with tax and percent written as
    // fixed zeros whatever IVAPORC holds.
    if (iva != 0)
        j.raw(QStringLiteral("tax_amount"), monto(iva)).raw(QStringLiteral("percent"), texto(v("IVAPORC"))).raw(QStringLiteral("taxable_amount"), monto(monto_));
    else
        j.raw(QStringLiteral("tax_amount"), QStringLiteral("0.00")).raw(QStringLiteral("percent"), QStringLiteral("0")).raw(QStringLiteral("taxable_amount"), texto(monto_));
    j.endObject().endArray();
    // One row per withholding: its tax id, the columns with its amount and its rate, and the base
    // it is taken on. The base is the note's amount except for id 5, which is taken on the IVA.
    const struct
    {
        const char *id, *valor, *tasa;
        double base;
    } retenciones[] = {{"6", "RTFTEMONTO", "RTFTEPORC", monto_}, {"5", "RTIVAMONTO", "RTIVAPORC", iva}, {"7", "RTICAMONTO", "RTICAPORC", monto_}};
    // A first pass finds out whether a row has an amount, so that the array is opened only when it
    // will hold an entry.
    bool con_retencion = false;
    for (const auto &r : retenciones) con_retencion = con_retencion || v(r.valor) != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("with_holding_tax_total"));
        for (const auto &r : retenciones)
            if (v(r.valor) != 0)
                j.beginObject()
                    .raw(QStringLiteral("tax_id"), QLatin1String(r.id))
                    .raw(QStringLiteral("tax_amount"), texto(v(r.valor)))
                    .raw(QStringLiteral("percent"), texto(v(r.tasa)))
                    .raw(QStringLiteral("taxable_amount"), texto(r.base))
                    .endObject();
        j.endArray();
    }
    // Debit or credit changes the key of the array as well as the document type above; both must
    // follow the same flag.
    j.beginArray(n.debito ? QStringLiteral("debit_note_lines") : QStringLiteral("credit_note_lines")).beginObject();
    j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
    j.value(QStringLiteral("code"), QStringLiteral("01"));
    j.value(QStringLiteral("description"), d("CONCEPTO"));
    // The note is sent as one unit of one item, so price and line extension both equal the note's
    // amount.
    j.raw(QStringLiteral("base_quantity"), QStringLiteral("1"));
    j.raw(QStringLiteral("invoiced_quantity"), QStringLiteral("1"));
    j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
    j.boolean(QStringLiteral("free_of_charge_indicator"), false);
    j.raw(QStringLiteral("price_amount"), texto(monto_));
    j.raw(QStringLiteral("line_extension_amount"), texto(monto_));
    // The line repeats the note's IVA with its own rate column, since there is only one line to
    // carry it.
    j.beginArray(QStringLiteral("tax_totals"))
        .beginObject()
        .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
        .raw(QStringLiteral("percent"), texto(v("IVAPORC")))
        .raw(QStringLiteral("tax_amount"), texto(iva))
        .raw(QStringLiteral("taxable_amount"), texto(monto_))
        .endObject()
        .endArray();
    j.endObject().endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
