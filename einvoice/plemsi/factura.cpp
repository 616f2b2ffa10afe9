// PLEMSI's document of the sales invoice.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/plemsi/piezas.h"

namespace ComposicionFE {

namespace {
// The buyer: the detail customer, or the invoice's; in branch mode the branch's contact data.
void cliente_factura_plemsi(JsonWriter &j, const FacturaFE &fe)
{
    // Texts are encoded once, where they are read. direccion is already encoded when it reaches
    // the writer, and a second pass would turn an ampersand's code into visible text.
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const QString nit = fe.comprador.nit;
    const QString paciente = fe.cabecera.paciente.trimmed();
    // Detail mode needs both the setting and a detail customer on the invoice. paciente was
    // trimmed first, so a field holding only spaces counts as empty.
    const bool detalle = conf_facturas("ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE") == QLatin1String("SI") &&
                         !paciente.isEmpty();
    const QString comprador = detalle ? paciente : nit;
    // The two modes are independent. With both on, id, name and tax data come from the detail
    // customer while mail, address, phone and city come from the branch.
    const bool modo_sucursal = conf_facturas("ENVIAR FACTURA ELECTRONICA AL EMAIL DE LA SUCURSAL DEL CLIENTE") == QLatin1String("SI");
    const TerceroFE &t = detalle ? fe.comprador.detalle : fe.comprador.tercero;
    const QString organizacion = (t.tipo != QLatin1String("N") && t.tipo != QLatin1String("J")) ? QStringLiteral("2") : QStringLiteral("1");
    // Starting values for the case without branch mode. The phone is the buyer's even when the
    // detail customer supplies the rest.
    QString correo = t.correo, direccion = enc(t.direccion), telefono = fe.comprador.telefono;
    Ciudad ciudad;
    // The branch replaces mail, address and phone even when its own are empty; only the city falls
    // back to the buyer's when the branch has none.
    if (modo_sucursal) {
        const SucursalFE &s = fe.comprador.sucursal;
        correo = s.correo;
        direccion = enc(s.direccion);
        telefono = enc(s.telefono);
        ciudad = s.ciudad.isEmpty() ? fe.comprador.ciudad : fe.comprador.ciudad_sucursal;
    }
    // The check comes after the branch choice so that it sees the address that will really be
    // used. A failure only shows a warning: the document is still built with that address.
    QString veredicto;
    if (!Tfdm::ValidarEmail(correo, &veredicto)) dialogs().warning(QStringLiteral("Error email: ") + veredicto);
    // Completes the choice of city: branch mode has already set it above, so it must not be
    // overwritten here.
    if (!modo_sucursal) ciudad = detalle ? fe.comprador.ciudad_detalle : fe.comprador.ciudad;
    QString identificacion = comprador;
    // Drops a leading letter when the setting asks for it, so E900123 is sent as 900123. It leaves
    // a detail customer's id alone, and the test for an empty nit must come before at(0), which
    // needs a character to read.
    if (!detalle && conf_facturas("ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA") == QLatin1String("SI") &&
        !nit.isEmpty() && nit.at(0) >= QLatin1Char('A') && nit.at(0) <= QLatin1Char('z'))
        identificacion = nit.mid(1);
    // One mail field may hold several addresses: the first becomes the main one, the rest go into
    // the additional list. value(0) yields an empty string for an empty list, where at(0) would be
    // invalid.
    const QStringList direcciones = correos(correo);
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), identificacion);
    // The only check digit at hand belongs to the invoice customer's id, so it is left out when
    // the detail customer's id is sent.
    if (organizacion == QLatin1String("1") && !detalle) j.value(QStringLiteral("dv"), fe.comprador.dv);
    j.value(QStringLiteral("name"), enc(t.nombre));
    j.value(QStringLiteral("phone"), telefono);
    j.value(QStringLiteral("address"), direccion);
    j.value(QStringLiteral("email"), direcciones.value(0));
    if (direcciones.size() > 1) {
        j.beginArray(QStringLiteral("additional_email"));
        // The loop starts at 1 because address 0 has already been written as the main one. Array
        // elements carry no member name.
        for (int i = 1; i < direcciones.size(); ++i) j.value(QString(), direcciones.at(i));
        j.endArray();
    }
    j.raw(QStringLiteral("type_document_identification_id"), numero_o_texto(t.tipo_nomfe));
    j.raw(QStringLiteral("type_organization_id"), organizacion);
    const bool r48 = t.regimen == QLatin1String("48");
    j.raw(QStringLiteral("type_regime_id"), r48 ? QStringLiteral("1") : QStringLiteral("2"));
    if (r48) j.raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    j.raw(QStringLiteral("type_liability_id"), numero_o_texto(responsabilidad(t.responsabilidad.trimmed(), QStringLiteral("118"))));
    // Exactly one of the two members is written: the municipality for a city in Colombia, the
    // country otherwise. A city with an empty country code takes the second path.
    if (ciudad.pais_codigo == QLatin1String("CO"))
        j.raw(QStringLiteral("municipality_id"), numero_o_texto(ciudad.postal));
    else
        j.raw(QStringLiteral("country_id"), numero_o_texto(ciudad.pais_pt));
    j.endObject();
}
// One item in the invoice's currency factor `f`; the base it adds when given away at 100 %.
double linea_factura_plemsi(JsonWriter &j, const LineaFE &l, double f, bool licores)
{
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    // Stays 0 unless the line pays VAT and is discounted by 100 %. The caller adds up the returned
    // values for the tax-exclusive total.
    double gratis = 0;
    const double cant = l.cantidad, consumo = l.consumo;
    QString descripcion = enc(l.descripcion);
    // Lot and expiry have no member of their own in the item, so they travel at the end of the
    // description.
    if (!l.lote.isEmpty()) descripcion += QStringLiteral(" lote:") + l.lote + QStringLiteral(" F.V.:") + l.vence_lote;
    j.beginObject();
    j.value(QStringLiteral("code"), l.articulo);
    j.value(QStringLiteral("description"), descripcion);
    j.raw(QStringLiteral("base_quantity"), texto(l.cantidad));
    j.raw(QStringLiteral("invoiced_quantity"), texto(l.cantidad));
    j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
    // The licores setting decides where consumo goes. Off, it is folded into the line amount and
    // the unit price; on, it stays out of both and gets its own tax entry below. With f 1,
    // subtotal 1000, consumo 100, price 100 and quantity 10, off gives 1100 and 110, on gives 1000
    // and 100.
    j.raw(QStringLiteral("line_extension_amount"), monto(l.subtotal * f + (licores ? 0.0 : consumo)));
    j.raw(QStringLiteral("price_amount"), monto(l.precio_sin_iva + (licores ? 0.0 : division(consumo, cant))));
    j.boolean(QStringLiteral("free_of_charge_indicator"), l.precio_sin_iva == 0 || l.descuento_porc == 100);
    j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
    if (l.descuento_combinado) {
        // p is the fraction still charged: with p = 0.9, quantity 3 and price 1000, the gross is
        // 3000, the percentage 10 and the amount 300.
        const double p = l.parte_restante;
        const double bruto = cant * l.precio;
        j.beginArray(QStringLiteral("allowance_charges"))
            .beginObject()
            .boolean(QStringLiteral("charge_indicator"), false)
            .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento por item"))
            .raw(QStringLiteral("multiplier_factor_numeric"), monto((1 - p) * 100))
            .raw(QStringLiteral("amount"), monto(bruto * (1 - p)))
            .raw(QStringLiteral("base_amount"), texto4(bruto))
            .endObject()
            .endArray();
    }
    j.beginArray(QStringLiteral("tax_totals"));
    const bool excluido = l.excluido_articulo;
    // VAT is written only for a line without inalc whose article is not excluded, which also keeps
    // it from appearing beside the inalc entry below. An excluded line without inalc gets neither.
    if (l.inalc == 0 && !excluido) {
        QString base;
        if (l.descuento_porc == 100) {
            // Rounded before use so that the base written on the line and the value returned for
            // the totals start from the same figure. 3 units at 200 give 600.
            const double g = Rounding::round(cant * l.precio_sin_iva, 4, Rounding::Half::AwayFromZero);
            gratis = g;
            base = monto(g);
        } else {
            base = monto(l.subtotal * f);
        }
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("percent"), texto(l.iva_porc))
            .raw(QStringLiteral("tax_amount"), monto(l.iva * f))
            .raw(QStringLiteral("taxable_amount"), base)
            .endObject();
    }
    if (l.inalc != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
            .raw(QStringLiteral("percent"), texto(l.inalc_porc))
            .raw(QStringLiteral("tax_amount"), monto(l.inalc * f))
            .raw(QStringLiteral("taxable_amount"), monto(l.subtotal * f))
            .endObject();
    // Fixes the writer and the line's quantity for both per-unit taxes, so only the tax id and the
    // amount vary.
    const auto unitario = [&](const char *tid, double valor) { impuesto_unitario(j, tid, valor, cant, texto(l.cantidad)); };
    // Guarded by the same setting as the amounts above: without it consumo is already inside the
    // price, and an entry here would report it twice.
    if (licores && consumo != 0) unitario("2", l.consumo);
    if (l.bolsa != 0) unitario("10", l.bolsa);
    j.endArray();
    j.endObject();
    return gratis;
}
} // namespace

// Reads the invoice into fe and writes its members from top to bottom. The customer and the items
// come from the two helpers above; the item helper also returns a figure the totals need, so the
// items have to be written before those totals.
QString factura_plemsi(const DocumentoFE &doc)
{
    const FacturaFE fe = lea_factura(doc);
    // Read once and handed to each line, so that lines and totals treat the consumption tax the
    // same way.
    const bool licores = conf_facturas("ENVIAR IMPUESTO AL CONSUMO LICORES Y CIGARRILLOS EN FACTURA ELECTRONICA") == QLatin1String("SI");
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("prefix"), fe.cabecera.prefijo);
    j.value(QStringLiteral("date"), fecha_guiones(fe.cabecera.fecha));
    j.value(QStringLiteral("time"), hora(fe.cabecera.hora));
    j.raw(QStringLiteral("number"), fe.cabecera.numero);
    // An invoice issued in contingency is flagged and also names the document's own prefix and
    // number, joined without a separator, under the invoice's date.
    if (doc.contingencia.trimmed() == QLatin1String("S")) {
        j.boolean(QStringLiteral("isContingency03"), true);
        j.beginObject(QStringLiteral("additionalDocumentReference"))
            .value(QStringLiteral("consecutive"), doc.prefijo + doc.numero)
            .value(QStringLiteral("issue_date"), fecha_guiones(fe.cabecera.fecha))
            .endObject();
    }
    const QString &orden = fe.cabecera.orden;
    if (!orden.isEmpty()) j.beginObject(QStringLiteral("orderReference")).value(QStringLiteral("id_order"), orden).endObject();
    // The provider's member is the boolean.
    j.boolean(QStringLiteral("send_email"), true);

    cliente_factura_plemsi(j, fe);

    // An empty payment method is sent as 1 so that the member always has a value. The form of
    // payment depends on contado alone: 1 when it is set, 2 when not.
    const QString &medio = fe.cabecera.medio_pago_dian;
    j.beginObject(QStringLiteral("payment"), true)
        .raw(QStringLiteral("payment_method_id"), medio.isEmpty() ? QStringLiteral("1") : numero_o_texto(medio))
        .raw(QStringLiteral("payment_form_id"), fe.cabecera.contado ? QStringLiteral("1") : QStringLiteral("2"))
        .value(QStringLiteral("payment_due_date"), fecha_guiones(fe.cabecera.vence))
        .raw(QStringLiteral("duration_measure"), texto(fe.cabecera.dias_vence))
        .endObject();

    const double extra = fe.totales.extra, total = fe.totales.total;
    // Both the allowance and the charge of the extra value stand on the invoice total without it.
    const double base_extra = total - extra;
    // A negative extra is itemised only under this setting. Extra -20 on a total of 180 gives a
    // base of 200, a percentage of 10 and an amount of 20; the sign is turned so that nothing
    // negative is written.
    if (extra < 0 && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("POS"),
                                        QStringLiteral("DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA")) == QLatin1String("SI")) {
        const double e = -extra;
        const double pct = division(e * 100, base_extra);
        j.beginArray(QStringLiteral("generalAllowances"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("multiplier_factor_numeric"), monto4(pct))
            .raw(QStringLiteral("allowance_percent"), monto4(pct))
            .raw(QStringLiteral("amount"), monto(e))
            .raw(QStringLiteral("base_amount"), monto(base_extra))
            .endObject()
            .endArray();
    }
    if (extra > 0) {
        // The suggested tip only changes the label: any nonzero number turns the reason into
        // Propina. An empty or non-numeric setting converts to 0 and keeps Valor Extra.
        const double propina = conf_facturas("PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA").trimmed().toDouble();
        // The percentage comes from the amounts actually charged, not from the suggested one:
        // extra 10 in a total of 110 gives 10.
        const double pct = division(extra, base_extra) * 100;
        j.beginArray(QStringLiteral("generalCharges"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), propina != 0 ? QStringLiteral("Propina") : QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("multiplier_factor_numeric"), monto(pct))
            .raw(QStringLiteral("amount"), monto(extra))
            .raw(QStringLiteral("base_amount"), texto(base_extra))
            .raw(QStringLiteral("charge_percent"), monto(pct))
            .endObject()
            .endArray();
    }

    // The lines, in the invoice's currency factor.
    const double f = fe.cabecera.factor;
    // Collects the list value of the lines given away while they are being written; it is complete
    // only after the loop and is used in invoiceTaxExclusiveTotal.
    double base_gratis = 0;
    j.beginArray(QStringLiteral("items"));
    for (const LineaFE &l : fe.lineas) base_gratis += linea_factura_plemsi(j, l, f, licores);
    j.endArray();

    j.value(QStringLiteral("resolution"), fe.cabecera.autorizacion);
    j.value(QStringLiteral("resolutionText"), fe.cabecera.texto_resolucion);
    const QString cabeza = observacion_fel(2), pie = observacion_fel(1), obs = fe.notas;
    // Only an explicit NO separates the head note from the general notes; any other value, an
    // unset one included, joins them.
    const bool cabeza_aparte = conf_facturas("ENVIAR NOTAS DE ENCABEZADO COMO NOTAS GENERALES DE LA FACTURA") == QLatin1String("NO");
    if (!cabeza.isEmpty() && cabeza_aparte) j.value(QStringLiteral("head_note"), cabeza);
    // When joined, the head comes first: head A and remark B give "A | B", and without a remark
    // the separator is dropped. Otherwise the remark stands alone, and an empty result writes no
    // member.
    QString notas;
    if (!cabeza.isEmpty() && !cabeza_aparte)
        notas = obs.isEmpty() ? cabeza : cabeza + QStringLiteral(" | ") + obs;
    else
        notas = obs;
    if (!notas.isEmpty()) j.value(QStringLiteral("notes"), notas);
    if (!pie.isEmpty()) j.value(QStringLiteral("foot_note"), pie);
    if (extra < 0) j.raw(QStringLiteral("allowanceTotal"), monto(-extra));
    if (extra > 0) j.raw(QStringLiteral("chargeTotal"), texto(extra));
    const double excluido_total = fe.totales.excluido_detalle;
    // consumo is still inside this base. For a subtotal of 1100 that holds 100 of it and no other
    // amounts, invoiceBaseTotal is 1100 with licores off and 1000 with it on, matching how the
    // line amounts were written.
    const double base = fe.totales.subtotal - fe.totales.bolsa - fe.totales.descuento + fe.totales.adicional;
    j.raw(QStringLiteral("invoiceBaseTotal"), monto(base - (licores ? fe.totales.consumo : 0.0)));
    // Here consumo comes off under either setting, and the goods given away are added back: 1100 -
    // 100 + 50 given away - 0 excluded gives 1050.
    j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(base - fe.totales.consumo + base_gratis - excluido_total));
    j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(total + fe.totales.adicional - extra));
    j.raw(QStringLiteral("totalToPay"), texto(fe.totales.total));

    // Tax totals by rate; the lines given away at 100 % join the bases of their rate.
    j.beginArray(QStringLiteral("allTaxTotals"));
    // A rate without base is skipped, so the sum passed in must already include the goods given
    // away.
    const auto grupo = [&](const SumaIva &s, const QString &porc) {
        if (s.base == 0) return;
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(s.iva))
            .raw(QStringLiteral("percent"), porc)
            .raw(QStringLiteral("taxable_amount"), monto(s.base))
            .endObject();
    };
    grupo(fe.totales.cero(), QStringLiteral("0"));
    // The rates are written in the order of this list, after the 0 % group; another rate would be
    // added to it.
    for (const double porc : {19.0, 5.0}) grupo(fe.totales.con_gratis(porc, false), texto(porc));
    if (fe.totales.base_inalc != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
            .raw(QStringLiteral("tax_amount"), monto(fe.totales.inalc))
            .raw(QStringLiteral("percent"), QStringLiteral("8"))
            .raw(QStringLiteral("taxable_amount"), monto(fe.totales.base_inalc))
            .endObject();
    const auto total_unitario = [&](const char *tid, double valor) { impuesto_total_unitario(j, tid, valor); };
    // Same condition as on the lines, so the total of this tax appears only when the lines itemise
    // it.
    if (licores && fe.totales.consumo != 0) total_unitario("2", fe.totales.consumo);
    if (fe.totales.bolsa != 0) total_unitario("10", fe.totales.bolsa);
    j.endArray();

    // The array and finalTotalToPay exist only when at least one withholding is not 0; the test
    // avoids sending an empty array.
    if (fe.totales.fuente.monto != 0 || fe.totales.iva_retenido.monto != 0 || fe.totales.ica.monto != 0) {
        const QString base_rete = monto(fe.totales.subtotal - fe.totales.consumo);
        j.beginArray(QStringLiteral("allHoldingsTaxTotals"));
        // The parameter base hides the invoice base declared earlier in the function. Each
        // withholding brings its own base, and one with amount 0 is skipped.
        const auto retencion = [&](const char *tid, const RetencionFE &r, const QString &base) {
            if (r.monto == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(tid))
                .raw(QStringLiteral("tax_amount"), texto(r.monto))
                .raw(QStringLiteral("percent"), texto(r.porcentaje))
                .raw(QStringLiteral("taxable_amount"), base)
                .endObject();
        };
        retencion("6", fe.totales.fuente, base_rete);
        // Withheld VAT is measured on the VAT itself, not on the sale: 15 % of a VAT of 190 is
        // 28.5, reported on a base of 190. The other two use the subtotal without consumo.
        retencion("5", fe.totales.iva_retenido, texto(fe.totales.iva));
        retencion("7", fe.totales.ica, base_rete);
        j.endArray();
        // The amount due after withholdings goes in this separate member; totalToPay above keeps
        // the invoice total.
        j.raw(QStringLiteral("finalTotalToPay"), texto(fe.totales.pagar));
    }
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
