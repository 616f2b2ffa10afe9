/*
 * Appends the parts of a DIANVELMORA document that its families share to a JsonWriter the caller
 * has already opened: the customer, the monetary totals with their taxes and withholdings, and the
 * lines. The functions keep no state; each reads the neutral invoice and writes to the same
 * writer, so the order of the calls is the order of the members in the document. The customer and
 * the totals open and close their own named members, while the lines are written as bare objects
 * and need the caller to hold an array open around them. Amounts go through raw and texts through
 * value, which quotes them.
 */
#pragma once
// The pieces of DIANVELMORA's documents that several families share.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace ComposicionFE {

// What the invoice and the credit note share: the customer, the totals with the document's
// allowance and charge, the taxes and withholdings, and the lines.
inline void cliente_dianvelmora(JsonWriter &j, const FacturaFE &f)
{
    const TerceroFE &t = f.comprador.tercero;
    // Only a naturaleza of exactly "N" makes a natural person, 2; an empty or different value
    // counts as a legal person, 1.
    const QString organizacion = t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), f.comprador.nit);
    // The check digit belongs to legal persons; for a natural person the member is absent rather
    // than sent empty.
    if (organizacion == QLatin1String("1")) j.value(QStringLiteral("dv"), f.comprador.dv);
    // The regime and the merchant registration are constants, the same for each customer; the
    // liability is the one code here that is translated, by responsabilidad.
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

// `descuento` is the reason text of the document's allowance, chosen by the caller; the charge's
// reason is fixed below. The subtotal serves both as line extension and as tax-exclusive amount.
inline void totales_dianvelmora(JsonWriter &j, const FacturaFE &f, const QString &descuento)
{
    const TotalesFE &s = f.totales;
    j.beginObject(QStringLiteral("legal_monetary_totals"))
        .raw(QStringLiteral("line_extension_amount"), texto(s.subtotal))
        .raw(QStringLiteral("tax_exclusive_amount"), texto(s.subtotal))
        .raw(QStringLiteral("tax_inclusive_amount"), texto(s.total))
        .raw(QStringLiteral("charge_total_amount"), texto(s.adicional))
        .raw(QStringLiteral("payable_amount"), texto(s.total))
        .raw(QStringLiteral("allowance_total_amount"), texto(s.descuento))
        .endObject();
    // The outer test keeps an empty allowance_charges array out of the document, the inner ones
    // pick its elements. Both elements take the whole subtotal as base, and charge_indicator tells
    // a discount (false) from a charge (true).
    if (s.descuento != 0 || s.adicional != 0) {
        j.beginArray(QStringLiteral("allowance_charges"));
        if (s.descuento != 0)
            j.beginObject()
                .raw(QStringLiteral("discount_id"), QStringLiteral("1"))
                .boolean(QStringLiteral("charge_indicator"), false)
                .value(QStringLiteral("allowance_charge_reason"), descuento)
                .raw(QStringLiteral("amount"), texto(s.descuento))
                .raw(QStringLiteral("base_amount"), texto(s.subtotal))
                .endObject();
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
    // Unlike the allowances and withholdings, this array is written even when it ends up empty.
    j.beginArray(QStringLiteral("tax_totals"));
    // The base decides, not the tax: a base of 100000 at 19 with a VAT of 19000 gives one element,
    // and a rate without a base gives none.
    for (const double porc : {19.0, 5.0}) {
        const TarifaFE r = s.tarifa(porc);
        if (r.base == 0) continue;
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(r.iva))
            .raw(QStringLiteral("percent"), texto(porc))
            .raw(QStringLiteral("taxable_amount"), monto(r.base))
            .endObject();
    }
    // Excluded sales go under the same tax id with zero rate and zero tax, so that their base is
    // still reported.
    if (s.excluido != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), QStringLiteral("0.00"))
            .raw(QStringLiteral("percent"), QStringLiteral("0"))
            .raw(QStringLiteral("taxable_amount"), texto(s.excluido))
            .endObject();
    j.endArray();
    if (s.fuente.monto != 0 || s.iva_retenido.monto != 0 || s.ica.monto != 0) {
        j.beginArray(QStringLiteral("with_holding_tax_total"));
        const auto retencion = [&](const char *id, const RetencionFE &r, double base) {
            if (r.monto == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(id))
                .raw(QStringLiteral("tax_amount"), texto(r.monto))
                .raw(QStringLiteral("percent"), texto(r.porcentaje))
                .raw(QStringLiteral("taxable_amount"), texto(base))
                .endObject();
        };
        retencion("6", s.fuente, s.subtotal);
        // VAT withholding is taken on the VAT, not on the subtotal: with a subtotal of 100000, a
        // VAT of 19000 and 15 % withheld, the element carries 2850 over a base of 19000. The other
        // two use the subtotal.
        retencion("5", s.iva_retenido, s.iva);
        retencion("7", s.ica, s.subtotal);
        j.endArray();
    }
}

// factura: the invoice's line forms (the unit code quoted, the discount's percentage with its
// amount); the credit note's without them.
inline void lineas_dianvelmora(JsonWriter &j, const FacturaFE &f, bool factura)
{
    for (const LineaFE &l : f.lineas) {
        j.beginObject();
        j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
        j.value(QStringLiteral("code"), l.articulo);
        j.value(QStringLiteral("description"), l.descripcion);
        j.raw(QStringLiteral("base_quantity"), texto(l.cantidad));
        j.raw(QStringLiteral("invoiced_quantity"), texto(l.cantidad));
        if (factura)
            j.value(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
        else
            j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
        j.boolean(QStringLiteral("free_of_charge_indicator"), l.precio == 0);
        j.raw(QStringLiteral("price_amount"), texto(l.precio));
        j.raw(QStringLiteral("line_extension_amount"), texto(l.subtotal));
        // The percentage decides whether there is a discount; the amount beside it is the line's
        // stored one, not recomputed here.
        if (l.descuento_porc != 0) {
            j.beginArray(QStringLiteral("allowance_charges"))
                .beginObject()
                .boolean(QStringLiteral("charge_indicator"), false)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento por item"));
            if (factura) j.raw(QStringLiteral("multiplier_factor_numeric"), texto(l.descuento_porc));
            // The base is the gross value before the discount, with the quantity first rounded to
            // 4 decimals, halves to even: 2.5 units at 1000 give 2500, of which a 10 % discount
            // takes 250.
            j.raw(QStringLiteral("amount"), texto(l.descuento))
                .raw(QStringLiteral("base_amount"), texto4(Rounding::round(l.cantidad, 4, Rounding::Half::Even) * l.precio))
                .endObject()
                .endArray();
        }
        j.beginArray(QStringLiteral("tax_totals"));
        // The VAT element goes on each line, even at a rate of 0, so a line's tax_totals is never
        // empty.
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("percent"), texto(l.iva_porc))
            .raw(QStringLiteral("tax_amount"), texto(l.iva))
            .raw(QStringLiteral("taxable_amount"), texto4(l.subtotal))
            .endObject();
        // Taxes charged per unit: the line holds their total, and the unit amount is worked back
        // from the quantity. A tax of 600 on 12 units gives a per_unit_amount of 50.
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
        unitario("2", l.consumo);
        unitario("10", l.bolsa);
        j.endArray();
        j.endObject();
    }
}

} // namespace ComposicionFE
