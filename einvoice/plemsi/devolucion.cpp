// PLEMSI's document of the credit note of a sales return.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/plemsi/piezas.h"

namespace ComposicionFE {

namespace {
// The buyer: the accounting tax id of the customer when it has another one.
void cliente_nota_plemsi(JsonWriter &j, const FacturaFE &fe)
{
    // The customer comes in two versions: the third party of the sale and, in contable, the one
    // kept for accounting. The id picked below decides which of the two supplies the other data.
    const TerceroFE &cliente = fe.comprador.tercero;
    // The accounting id wins only when it is filled in and differs from the buyer's own. An empty
    // or equal nit_contable leaves the buyer's id in use, so propio below stays true.
    const QString nit = !cliente.nit_contable.isEmpty() && cliente.nit_contable != fe.comprador.nit ? cliente.nit_contable : fe.comprador.nit;
    // The check digit is chosen on its own test, not on the id's: a filled dv_dian that differs
    // replaces the buyer's digit even while the id stays the same.
    const QString dv = !cliente.dv_dian.isEmpty() && cliente.dv_dian != fe.comprador.dv ? cliente.dv_dian : fe.comprador.dv;
    const bool propio = nit == fe.comprador.nit;
    // Name, address, mail, document type, regime and liability are read through t, so they belong
    // to the same party as the id. The phone is the exception and comes from the buyer in both
    // cases.
    const TerceroFE &t = propio ? cliente : fe.comprador.contable;
    // Only a naturaleza of N gives 2; an empty or unknown value falls to 1 and therefore also gets
    // a dv member below.
    const QString organizacion = t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), nit);
    if (organizacion == QLatin1String("1")) j.value(QStringLiteral("dv"), dv);
    j.value(QStringLiteral("name"), t.nombre);
    j.value(QStringLiteral("phone"), fe.comprador.telefono);
    j.value(QStringLiteral("address"), t.direccion);
    j.value(QStringLiteral("email"), t.correo);
    j.raw(QStringLiteral("type_document_identification_id"), numero_o_texto(t.tipo_nomfe));
    j.raw(QStringLiteral("type_organization_id"), organizacion);
    if (t.regimen == QLatin1String("48")) {
        j.raw(QStringLiteral("type_regime_id"), QStringLiteral("1"));
        j.raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    } else {
        j.raw(QStringLiteral("type_regime_id"), QStringLiteral("2"));
    }
    j.raw(QStringLiteral("type_liability_id"), numero_o_texto(responsabilidad(t.responsabilidad.trimmed())));
    j.raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    // The city has to follow the same choice as t. The parentheses make .postal apply to whichever
    // city was picked.
    j.raw(QStringLiteral("municipality_id"), numero_o_texto((propio ? fe.comprador.ciudad : fe.comprador.ciudad_contable).postal));
    j.endObject();
}
// One returned item in the note's currency factor `f`.
void linea_nota_plemsi(JsonWriter &j, const LineaFE &l, double f)
{
    // The rounded quantity serves the calculations (gross value, list value, per-unit taxes), for
    // example 0.33333 becomes 0.3333. The two quantity members below are written from the
    // unrounded l.cantidad.
    const double cant = Rounding::round(l.cantidad, 4, Rounding::Half::Even);
    j.beginObject();
    j.value(QStringLiteral("code"), l.articulo);
    j.value(QStringLiteral("description"), l.descripcion);
    j.raw(QStringLiteral("base_quantity"), texto(l.cantidad));
    j.raw(QStringLiteral("invoiced_quantity"), texto(l.cantidad));
    j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
    j.raw(QStringLiteral("price_amount"), texto(l.precio_sin_iva));
    // The factor applies to the subtotal and consumo is added afterwards: subtotal 1000, f 1 and
    // consumo 50 give 1050.
    j.raw(QStringLiteral("line_extension_amount"), monto(l.subtotal * f + l.consumo));
    // Both tests are exact: a discount of 99.99 does not mark the line as free, while a price of 0
    // does so without any discount.
    j.boolean(QStringLiteral("free_of_charge_indicator"), l.precio_sin_iva == 0 || l.descuento_porc == 100);
    j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
    if (l.descuento_combinado) {
        // parte_restante is the fraction of the price still charged after the discounts. With r =
        // 0.85, a price of 500 and a quantity of 2, the gross is 1000, the percentage 15 and the
        // amount 150.
        const double r = l.parte_restante;
        const double bruto = l.precio * cant;
        // Only the reason text depends on where the discount came from: a nonzero invoice
        // percentage names it general, otherwise it counts as the item's. The amount covers the
        // combined discount either way.
        j.beginArray(QStringLiteral("allowance_charges"))
            .beginObject()
            .boolean(QStringLiteral("charge_indicator"), false)
            .value(QStringLiteral("allowance_charge_reason"),
                   l.descuento_factura_porc != 0 ? QStringLiteral("Descuento general") : QStringLiteral("Descuento por item"))
            .raw(QStringLiteral("multiplier_factor_numeric"), monto(100 * (1 - r)))
            .raw(QStringLiteral("amount"), monto(bruto * (1 - r)))
            .raw(QStringLiteral("base_amount"), texto4(bruto))
            .endObject()
            .endArray();
    }
    // The array is opened for each line, even when no tax follows. Percentage taxes go in first
    // and per-unit taxes join the same array, so it may be closed only after both.
    j.beginArray(QStringLiteral("tax_totals"));
    // A line carries either this tax or VAT, never both: a nonzero inalc takes the branch and VAT
    // is not looked at. An excluded article without inalc gets neither entry.
    if (l.inalc != 0) {
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
            .raw(QStringLiteral("percent"), QStringLiteral("8.00"))
            .raw(QStringLiteral("tax_amount"), monto(l.inalc * f))
            .raw(QStringLiteral("taxable_amount"), monto(l.subtotal * f))
            .endObject();
    } else if (!l.excluido_articulo) {
        // A line given away at 100 % reports its list value as the base in place of its subtotal:
        // 3 units at 200 give 600. Other lines report the subtotal in the note's factor.
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("percent"), texto(l.iva_porc))
            .raw(QStringLiteral("tax_amount"), monto(l.iva * f))
            .raw(QStringLiteral("taxable_amount"), monto(l.descuento_porc == 100 ? cant * l.precio_sin_iva : l.subtotal * f))
            .endObject();
    }
    // Per-unit taxes; a quantity of 0 gives a per-unit amount of 0.
    const auto unitario = [&](const char *tid, double valor) { impuesto_unitario(j, tid, valor, cant, QStringLiteral("1")); };
    if (l.consumo != 0) unitario("2", l.consumo);
    if (l.bolsa != 0) unitario("10", l.bolsa);
    j.endArray();
    j.endObject();
}
} // namespace

// Reads the whole note first and then writes the JSON from top to bottom, so the order of the
// calls is the order of the members. Each object or array opened here must be closed before its
// parent. The customer and the lines are delegated to the two helpers above, which write into the
// same writer at its current position.
QString nota_credito_plemsi(const DocumentoFE &doc)
{
    // The lines in the procedure's order, as this provider's note lists them.
    const NotaFE nota = lea_nota(en_orden_del_procedimiento(doc));
    // Both references point into nota, which therefore has to stay alive until the text is
    // returned.
    const FacturaFE &fe = nota.documento;
    const ReferenciaFE &ref = nota.referencia;
    // The factor is passed to the lines only; the amounts taken from fe.totales further down are
    // written without multiplying by it.
    const double f = fe.cabecera.factor;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("prefix"), fe.cabecera.prefijo);
    j.value(QStringLiteral("date"), fecha_guiones(fe.cabecera.fecha));
    j.value(QStringLiteral("time"), hora(fe.cabecera.hora));
    j.raw(QStringLiteral("number"), fe.cabecera.numero);
    j.boolean(QStringLiteral("send_email"), true);
    if (ref.sin_referencia) {
        // Without an invoice to point to, the note names the calendar month of ref.fecha, from day
        // 1 to its last day. daysInMonth takes care of month length, so a February of a leap year
        // ends on 29.
        const QDate d = ref.fecha;
        j.beginObject(QStringLiteral("validityPeriod"))
            .value(QStringLiteral("start_date"), fecha_guiones(QDate(d.year(), d.month(), 1)))
            .value(QStringLiteral("end_date"), fecha_guiones(QDate(d.year(), d.month(), d.daysInMonth())))
            .endObject();
    } else {
        j.beginObject(QStringLiteral("invoiceReference"))
            .value(QStringLiteral("number"), ref.numero_enviado())
            .value(QStringLiteral("uuid"), ref.cufe)
            .value(QStringLiteral("issue_date"), fecha_guiones(ref.fecha))
            .endObject();
    }

    // The customer object is written at the root level, so the reference or period object must
    // already be closed here.
    cliente_nota_plemsi(j, fe);

    if (!nota.numeracion.resolucion.isEmpty()) j.value(QStringLiteral("resolution"), nota.numeracion.resolucion);
    if (!fe.notas.isEmpty()) j.value(QStringLiteral("notes"), fe.notas);

    // The extra value's allowance and charge stand on the note's total without it.
    const double extra = fe.totales.extra, total = fe.totales.total;
    // Taking the extra off gives the same base for both signs: total 110 with extra 10 gives 100,
    // and total 95 with extra -5 also gives 100.
    const double base_extra = total - extra;
    // A negative extra is a discount, and it is itemised only when the setting says SI. The sign
    // is turned so that percentage and amount are positive: extra -5 on a base of 100 is written
    // as 5 % and 5.
    if (extra < 0 && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("POS"),
                                        QStringLiteral("DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA")) == QLatin1String("SI"))
        j.beginArray(QStringLiteral("generalAllowances"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("allowance_percent"), monto(division(-extra * 100, base_extra)))
            .raw(QStringLiteral("amount"), monto(-extra))
            .raw(QStringLiteral("base_amount"), texto(base_extra))
            .endObject()
            .endArray();
    // A positive extra needs no setting. Its percentage is worked out once because two members
    // carry it: extra 10 on a base of 100 gives 10 in both.
    if (extra > 0) {
        const QString pct = monto(division(extra * 100, base_extra));
        j.beginArray(QStringLiteral("generalCharges"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("multiplier_factor_numeric"), pct)
            .raw(QStringLiteral("amount"), monto(extra))
            .raw(QStringLiteral("base_amount"), texto(base_extra))
            .raw(QStringLiteral("charge_percent"), pct)
            .endObject()
            .endArray();
    }

    j.beginArray(QStringLiteral("items"));
    // The helper opens and closes one object per line, so the lines appear in the order lea_nota
    // delivered them.
    for (const LineaFE &l : fe.lineas) linea_nota_plemsi(j, l, f);
    j.endArray();

    j.boolean(QStringLiteral("isExternal"), true);
    // A full return of its invoice is code 2, a partial one (or one without reference) code 1.
    j.beginObject(QStringLiteral("discrepancy"))
        .raw(QStringLiteral("code"), nota.completa() ? QStringLiteral("2") : QStringLiteral("1"))
        .value(QStringLiteral("description"), QStringLiteral("Devolucion mercancia"))
        .endObject();
    // The sign selects one of the two members, each with a positive amount; an extra of 0 writes
    // neither.
    if (extra < 0) j.raw(QStringLiteral("allowanceTotal"), monto(-extra));
    if (extra > 0) j.raw(QStringLiteral("chargeTotal"), texto(extra));

    // The lines given away whole (at 100 %), by VAT rate: their list price in the note's factor,
    // less their VAT when the prices include it.
    const double libres = fe.totales.gratis_todas.base - (nota.iva_incluido ? fe.totales.gratis_todas.iva : 0.0);
    // The subtotal is cleared of per-unit taxes and discount: subtotal 1000, consumo 50, bolsa 10,
    // descuento 40 and adicional 0 give 900. With libres of 100 the tax-exclusive total becomes
    // 1000.
    const double base = fe.totales.subtotal - fe.totales.consumo - fe.totales.bolsa - fe.totales.descuento + fe.totales.adicional;
    j.raw(QStringLiteral("invoiceBaseTotal"), monto(base));
    j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(base + libres));
    // The extra is left out here but stays in totalToPay: total 110 with extra 10 writes 100 and
    // then 110.
    j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(total - extra));
    j.raw(QStringLiteral("totalToPay"), texto(total));

    j.beginArray(QStringLiteral("allTaxTotals"));
    // A rate is written only when its base is not 0, so the test has to see the base with excluded
    // or given-away amounts already added. The caller passes the rate as ready text.
    const auto grupo = [&](double b, double iva, const char *porc) {
        if (b == 0) return;
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(iva))
            .raw(QStringLiteral("percent"), QLatin1String(porc))
            .raw(QStringLiteral("taxable_amount"), monto(b))
            .endObject();
    };
    // Excluded amounts are reported together with the 0 % base. The rates are spelled out one by
    // one here, so a further rate needs its own pair of lines.
    const SumaIva s0 = suma_iva(fe.totales.bases, fe.totales.codigos_cero(), true);
    grupo(s0.base + fe.totales.excluido, s0.iva, "0");
    const SumaIva s19 = suma_iva(fe.totales.bases, fe.totales.codigos(19), true);
    // Goods given away at this rate raise the base but not the tax. A note made only of such goods
    // still gets its 19 % entry, because their base alone is not 0.
    grupo(s19.base + fe.totales.gratis.value(19), s19.iva, "19");
    const SumaIva s5 = suma_iva(fe.totales.bases, fe.totales.codigos(5), true);
    grupo(s5.base + fe.totales.gratis.value(5), s5.iva, "5");
    // The note's totals decide whether the entry appears, while its base is the sum taken from the
    // lines.
    if (fe.totales.base_inalc != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
            .raw(QStringLiteral("tax_amount"), monto(fe.totales.inalc))
            .raw(QStringLiteral("percent"), QStringLiteral("8"))
            .raw(QStringLiteral("taxable_amount"),
                 monto(nota.base_inalc_lineas))
            .endObject();
    const auto total_unitario = [&](const char *tid, double valor) { impuesto_total_unitario(j, tid, valor); };
    // These two mirror the per-unit entries of the lines and use the same tax ids, so a change of
    // id has to be made in both places.
    if (fe.totales.consumo != 0) total_unitario("2", fe.totales.consumo);
    if (fe.totales.bolsa != 0) total_unitario("10", fe.totales.bolsa);
    j.endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
