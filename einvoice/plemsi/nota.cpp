// PLEMSI's document of the customer debit and credit notes.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/plemsi/piezas.h"

namespace ComposicionFE {

// Debit and credit notes share this one path and differ only in how the reference is decided.
// lea_nota_cliente supplies the amounts and the customer; the function then writes a single item
// and derives the totals from the note's amount, discount and VAT.
QString nota_cliente_plemsi(const DocumentoFE &doc)
{
    const NotaClienteFE n = lea_nota_cliente(doc);
    const bool debito = n.debito;
    JsonWriter j(kCrLf);
    j.beginObject();
    // The number goes in raw, and a JSON number may not begin with zeros, hence sin_ceros.
    j.raw(QStringLiteral("number"), sin_ceros(doc.numero));
    j.value(QStringLiteral("prefix"), doc.prefijo);
    j.value(QStringLiteral("date"), fecha_guiones(QVariant(n.fecha)));
    if (!n.hora.isEmpty()) j.value(QStringLiteral("time"), n.hora);
    j.boolean(QStringLiteral("send_email"), true);

    // The modified invoice; a credit note marked "without reference", or a note without invoice,
    // names the month of its period date instead.
    const bool referencia = !doc.prefijo_referencia.isEmpty() && (debito || n.sinref == QLatin1String("N"));
    if (referencia) {
        j.beginObject(QStringLiteral("invoiceReference"));
        j.value(QStringLiteral("number"), doc.prefijo_referencia + sin_ceros(doc.numero_referencia));
        // The invoice's CUFE and date go together: when the CUFE is empty both are left out and
        // the reference holds the number alone.
        if (!n.factura_cufe.isEmpty()) {
            j.value(QStringLiteral("uuid"), n.factura_cufe);
            j.value(QStringLiteral("issue_date"), fecha_guiones(QVariant(n.factura_fecha)));
        }
        j.endObject();
    } else {
        // An invalid period date falls back to the note's own date. The period then runs from day
        // 1 to the last day of that month.
        const QDate p = n.periodo.isValid() ? n.periodo : n.fecha;
        j.beginObject(QStringLiteral("validityPeriod"))
            .value(QStringLiteral("start_date"), fecha_guiones(QDate(p.year(), p.month(), 1)))
            .value(QStringLiteral("end_date"), fecha_guiones(QDate(p.year(), p.month(), p.daysInMonth())))
            .endObject();
    }
    // A note without a discrepancy code is sent with 4, so the member is never empty.
    j.beginObject(QStringLiteral("discrepancy"))
        .raw(QStringLiteral("code"), numero_o_texto(n.discrepancia.isEmpty() ? QStringLiteral("4") : n.discrepancia))
        .value(QStringLiteral("description"), n.concepto)
        .endObject();
    if (!n.observacion.isEmpty()) j.value(QStringLiteral("notes"), n.observacion);
    if (!n.resolucion.isEmpty()) j.value(QStringLiteral("resolution"), n.resolucion);

    // The customer: its accounting tax id and DIAN check digit when it has them.
    const TerceroFE &cliente = n.cliente;
    const QString &nit = n.nit_envio;
    // The DIAN check digit has priority and the customer's ordinary one fills in when it is empty.
    // It is written only for organization type 1.
    const QString dv = cliente.dv_dian.isEmpty() ? cliente.dv : cliente.dv_dian;
    // Name, address, mail and tax data come from the party that goes with nit_envio, which may not
    // be the same record as cliente.
    const TerceroFE &c = n.tercero_envio;
    const QString organizacion = c.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), nit);
    if (organizacion == QLatin1String("1")) j.value(QStringLiteral("dv"), dv);
    j.value(QStringLiteral("name"), c.nombre);
    j.value(QStringLiteral("phone"), n.telefono);
    j.value(QStringLiteral("address"), c.direccion);
    j.value(QStringLiteral("email"), c.correo);
    j.value(QStringLiteral("type_document_identification_id"), c.tipo_nomfe);
    j.value(QStringLiteral("type_organization_id"), organizacion);
    j.value(QStringLiteral("type_regime_id"), QStringLiteral("1"));
    j.value(QStringLiteral("type_liability_id"), responsabilidad(c.responsabilidad.trimmed()));
    j.value(QStringLiteral("municipality_id"), n.ciudad_envio.postal);
    j.endObject();

    const double base = n.monto, iva = n.iva, dto = n.descuento;
    // The discount is stated on the whole note, measured on the amount before it: 5 % of 1000 is
    // written as 50 on a base of 1000.
    if (dto != 0)
        j.beginArray(QStringLiteral("generalAllowances"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento pie de factura"))
            .raw(QStringLiteral("allowance_percent"), texto(n.descuento_porc))
            .raw(QStringLiteral("amount"), texto(n.descuento))
            .raw(QStringLiteral("base_amount"), texto(n.monto))
            .endObject()
            .endArray();
    // The note has one item of quantity 1, so unit price and line amount are both the note's
    // amount. The discount is not taken off here, since the general allowance above already states
    // it.
    j.beginArray(QStringLiteral("items")).beginObject();
    j.value(QStringLiteral("code"), QStringLiteral("01"));
    j.value(QStringLiteral("description"), n.concepto);
    j.raw(QStringLiteral("base_quantity"), QStringLiteral("1"));
    j.raw(QStringLiteral("invoiced_quantity"), QStringLiteral("1"));
    j.value(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
    j.raw(QStringLiteral("price_amount"), texto(n.monto));
    j.raw(QStringLiteral("line_extension_amount"), texto(n.monto));
    j.boolean(QStringLiteral("free_of_charge_indicator"), false);
    j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
    j.beginArray(QStringLiteral("tax_totals"))
        .beginObject()
        .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
        .raw(QStringLiteral("percent"), texto(n.iva_porc))
        .raw(QStringLiteral("tax_amount"), texto(n.iva))
        .raw(QStringLiteral("taxable_amount"), texto(n.monto))
        .endObject()
        .endArray();
    j.endObject().endArray();
    if (dto != 0) j.raw(QStringLiteral("allowanceTotal"), texto(n.descuento));
    // The totals: the discount is taken off the base, never added to it.
    j.raw(QStringLiteral("invoiceBaseTotal"), monto(base));
    // With an amount of 1000, a discount of 50 and VAT of 190 the totals are 1000, 950, 1140 and
    // 1140. Withholdings do not lower them; they appear only in finalTotalToPay.
    j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(base - dto));
    j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(base - dto + iva));
    j.raw(QStringLiteral("totalToPay"), monto(base - dto + iva));
    j.beginArray(QStringLiteral("allTaxTotals")).beginObject().raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    // One VAT entry is written in either case: a note without VAT reports tax 0 at 0 % on its full
    // amount.
    if (iva != 0)
        j.raw(QStringLiteral("tax_amount"), monto(iva)).raw(QStringLiteral("percent"), texto(n.iva_porc)).raw(QStringLiteral("taxable_amount"), monto(base));
    else
        j.raw(QStringLiteral("tax_amount"), QStringLiteral("0.00")).raw(QStringLiteral("percent"), QStringLiteral("0")).raw(QStringLiteral("taxable_amount"), texto(n.monto));
    j.endObject().endArray();
    // Pairs each withholding with its tax id and base, so both loops below work from one table.
    // Withheld VAT is based on the VAT, the other two on the note's amount. The entries refer into
    // n without copying, so n must outlive them.
    const struct
    {
        const char *id;
        const RetencionFE &r;
        double base;
    } retenciones[] = {{"6", n.fuente, base}, {"5", n.iva_retenido, iva}, {"7", n.ica, base}};
    bool con_retencion = false;
    // A first pass looks for any nonzero withholding, because the array must not be opened when
    // there is nothing to put in it. The second pass skips those that are 0.
    for (const auto &r : retenciones) con_retencion = con_retencion || r.r.monto != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("allHoldingsTaxTotals"));
        for (const auto &r : retenciones)
            if (r.r.monto != 0) retencion_plemsi(j, r.id, texto(r.r.monto), texto(r.r.porcentaje), r.base);
        j.endArray();
        // Written only together with the withholdings; without them totalToPay is the last word on
        // the amount due.
        j.raw(QStringLiteral("finalTotalToPay"), monto(n.pagar));
    }
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
