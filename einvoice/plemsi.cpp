// PLEMSI's documents, one function per family it serves: the sales invoice and the credit note
// of a sales return, each the neutral document as its JSON document.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace ComposicionFE {

namespace {
// A per-unit tax (consumption, bags) of a line: its amount, the amount per unit (0 for a
// quantity of 0) and the base unit as given.
void impuesto_unitario(JsonWriter &j, const char *tid, double valor, double cantidad, const QString &base_unidad)
{
    // A tax of 60 on 12 units gives 5 per unit. The sales invoice passes the line's quantity as
    // the base unit and the sales return passes "1", so the text is left to the caller.
    j.beginObject()
        .raw(QStringLiteral("tax_id"), QLatin1String(tid))
        .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
        .raw(QStringLiteral("tax_amount"), texto(valor))
        .raw(QStringLiteral("per_unit_amount"), monto(division(valor, cantidad)))
        .raw(QStringLiteral("base_unit_measure"), base_unidad)
        .endObject();
}
// One entry of the withholdings ("allHoldingsTaxTotals"): its tax, amount, rate and base.
void retencion_plemsi(JsonWriter &j, const char *tid, const QString &valor, const QString &tasa, double base)
{
    // The amount and rate arrive as text because the callers differ: the customer note hands over
    // the print's own text, the support document formats its numbers. Nothing is tested here, so a
    // caller has to skip a withholding of 0 itself.
    j.beginObject()
        .raw(QStringLiteral("tax_id"), QLatin1String(tid))
        .raw(QStringLiteral("tax_amount"), valor)
        .raw(QStringLiteral("percent"), tasa)
        .raw(QStringLiteral("taxable_amount"), texto(base))
        .endObject();
}
// The document's total of a per-unit tax.
void impuesto_total_unitario(JsonWriter &j, const char *tid, double valor)
{
    // Unlike a line's entry this one has no per-unit amount, since the total joins lines of
    // different quantities.
    j.beginObject()
        .raw(QStringLiteral("tax_id"), QLatin1String(tid))
        .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
        .raw(QStringLiteral("tax_amount"), texto(valor))
        .raw(QStringLiteral("base_unit_measure"), QStringLiteral("1"))
        .endObject();
}
} // namespace

// Writes the sales invoice from the neutral document of lea_factura, in the order head, buyer,
// payment, extra value, lines, notes, totals, taxes and withholdings. The members go out in the
// order of the calls, so each object or array begun has to be ended on the same path. value()
// writes a quoted text and raw() a bare one, which is why amounts are formatted before they reach
// raw().
QString factura_plemsi(const DocumentoFE &doc)
{
    const FacturaFE fe = lea_factura(doc);
    const qlonglong id = doc.id.toLongLong();
    // Decides how the consumption tax travels. When true it is tax "2" of its own on the lines and
    // in the totals; when false it is folded into the line's amount and price and no entry is
    // written. The lines, invoiceBaseTotal and both tax lists test this same flag and have to
    // agree.
    const bool licores = conf_facturas("ENVIAR IMPUESTO AL CONSUMO LICORES Y CIGARRILLOS EN FACTURA ELECTRONICA") == QLatin1String("SI");
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("prefix"), fe.cabecera.prefijo);
    j.value(QStringLiteral("date"), fecha_guiones(fe.cabecera.fecha));
    j.value(QStringLiteral("time"), hora(fe.cabecera.hora));
    j.raw(QStringLiteral("number"), numero_documento(doc));
    // A contingency invoice refers to itself: consecutive is its own prefix and number as stored,
    // leading zeros included, while the number member above drops them.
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

    // The buyer: the detail customer, or the invoice's; in branch mode the branch's contact data.
    const QString nit = fe.comprador.nit;
    const QString paciente = fe.cabecera.paciente.trimmed();
    // The detail customer replaces the invoice's only with the setting at SI and a non-blank
    // paciente. The flag has two more effects below: the check digit is left out, and the
    // identification keeps its first letter.
    const bool detalle = conf_facturas("ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE") == QLatin1String("SI") &&
                         !paciente.isEmpty();
    const QString comprador = detalle ? paciente : nit;
    const bool modo_sucursal = conf_facturas("ENVIAR FACTURA ELECTRONICA AL EMAIL DE LA SUCURSAL DEL CLIENTE") == QLatin1String("SI");
    const TerceroFE t = tercero(comprador);
    // Only the types N and J give "1". Any other type, an empty one included, gives "2" and so
    // goes out without the check digit.
    const QString organizacion = (t.tipo != QLatin1String("N") && t.tipo != QLatin1String("J")) ? QStringLiteral("2") : QStringLiteral("1");
    QString correo = t.correo, direccion = enc(t.direccion), telefono = fe.comprador.telefono;
    Ciudad ciudad;
    // The branch is looked up under the invoice's customer, not under comprador, which may be the
    // detail customer. A branch without a city takes the city of that same customer; the email,
    // address and phone have no such fallback.
    if (modo_sucursal) {
        const SucursalFE s = sucursal(nit, fe.cabecera.sucursal);
        correo = s.correo;
        direccion = enc(s.direccion);
        telefono = enc(s.telefono);
        ciudad = s.ciudad.isEmpty() ? ciudad_tercero(nit) : ciudad_sucursal(nit, fe.cabecera.sucursal);
    }
    QString veredicto;
    // A rejected address only raises a warning. The document is still composed and the address is
    // sent as it is.
    if (!Tfdm::ValidarEmail(correo, &veredicto)) dialogs().warning(QStringLiteral("Error email: ") + veredicto);
    // Outside branch mode the city follows comprador, so it is the detail customer's when that one
    // is the buyer.
    if (!modo_sucursal) ciudad = ciudad_tercero(comprador);
    QString identificacion = comprador;
    // With the setting at SI, "A1234" is sent as "1234". The detail customer's id is never cut.
    // The test for an empty text has to stand before at(0), which needs at least one character.
    if (!detalle && conf_facturas("ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA") == QLatin1String("SI") &&
        !nit.isEmpty() && nit.at(0) >= QLatin1Char('A') && nit.at(0) <= QLatin1Char('z'))
        identificacion = nit.mid(1);
    // One field may hold several addresses. The first becomes email and the rest additional_email;
    // value(0) gives an empty text when there is none, where at(0) would fail.
    const QStringList direcciones = correos(correo);
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), identificacion);
    if (organizacion == QLatin1String("1") && !detalle) j.value(QStringLiteral("dv"), fe.comprador.dv);
    j.value(QStringLiteral("name"), enc(t.nombre));
    j.value(QStringLiteral("phone"), telefono);
    j.value(QStringLiteral("address"), direccion);
    j.value(QStringLiteral("email"), direcciones.value(0));
    if (direcciones.size() > 1) {
        j.beginArray(QStringLiteral("additional_email"));
        for (int i = 1; i < direcciones.size(); ++i) j.value(QString(), direcciones.at(i));
        j.endArray();
    }
    j.raw(QStringLiteral("type_document_identification_id"), numero_o_texto(t.tipo_nomfe));
    j.raw(QStringLiteral("type_organization_id"), organizacion);
    // Regime 48 is sent as type_regime_id 1 together with a tax_id; any other regime is sent as 2
    // and has no tax_id member.
    const bool r48 = t.regimen == QLatin1String("48");
    j.raw(QStringLiteral("type_regime_id"), r48 ? QStringLiteral("1") : QStringLiteral("2"));
    if (r48) j.raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    j.raw(QStringLiteral("type_liability_id"), numero_o_texto(responsabilidad(t.responsabilidad.trimmed(), QStringLiteral("118"))));
    // A buyer in Colombia is placed by municipality, any other by country. A city without a
    // country code takes the second path too.
    if (ciudad.pais_codigo == QLatin1String("CO"))
        j.raw(QStringLiteral("municipality_id"), numero_o_texto(ciudad.postal));
    else
        j.raw(QStringLiteral("country_id"), numero_o_texto(ciudad.pais_pt));
    j.endObject();

    // A payment method that maps to nothing is sent as "1". The payment form is separate from it
    // and follows FACT_CONTADO: 1 when it is "S", otherwise 2.
    const QString medio = medio_pago_dian(fe.cabecera.forma_pago);
    j.beginObject(QStringLiteral("payment"), true)
        .raw(QStringLiteral("payment_method_id"), medio.isEmpty() ? QStringLiteral("1") : numero_o_texto(medio))
        .raw(QStringLiteral("payment_form_id"), contado(doc) ? QStringLiteral("1") : QStringLiteral("2"))
        .value(QStringLiteral("payment_due_date"), fecha_guiones(fe.cabecera.vence))
        .raw(QStringLiteral("duration_measure"), texto(fe.cabecera.dias_vence))
        .endObject();

    const double extra = fe.totales.extra, total = fe.totales.total;
    // Both the allowance and the charge of the extra value stand on the invoice total without it.
    const double base_extra = total - extra;
    if (extra < 0 && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("POS"),
                                        QStringLiteral("DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA")) == QLatin1String("SI")) {
        // The sign is turned so that the rate and amount go out positive. With a total of 95 and
        // an extra value of -5, base_extra is 100 and the rate is 5 * 100 / 100 = 5.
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
        const double propina = conf_facturas("PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA").trimmed().toDouble();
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
    const double f = factor_de(doc);
    // Gathers the list value of the VAT lines discounted at 100 %. invoiceTaxExclusiveTotal adds
    // it afterwards, so the loop over the lines has to run before the totals are written.
    double base_gratis = 0;
    j.beginArray(QStringLiteral("items"));
    for (const LineaFE &l : fe.lineas) {
        const double cant = l.cantidad, consumo = l.consumo;
        QString descripcion = enc(l.descripcion);
        if (!l.lote.isEmpty()) descripcion += QStringLiteral(" lote:") + l.lote + QStringLiteral(" F.V.:") + l.vence_lote;
        j.beginObject();
        j.value(QStringLiteral("code"), l.articulo);
        j.value(QStringLiteral("description"), descripcion);
        j.raw(QStringLiteral("base_quantity"), texto(l.cantidad));
        j.raw(QStringLiteral("invoiced_quantity"), texto(l.cantidad));
        j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
        // With licores off, a subtotal of 1000 and a consumption tax of 200 on 4 units, at factor
        // 1, give an amount of 1200 and add 50 to the unit price. With licores on, both stay
        // without the tax and it gets its own entry below. A quantity of 0 adds nothing to the
        // price.
        j.raw(QStringLiteral("line_extension_amount"), monto(l.subtotal * f + (licores ? 0.0 : consumo)));
        j.raw(QStringLiteral("price_amount"), monto(l.precio_sin_iva + (licores ? 0.0 : division(consumo, cant))));
        // A line is free either because its price is 0 or because its discount is the whole price;
        // the second kind still has a list value, which the tax entry below uses as its base.
        j.boolean(QStringLiteral("free_of_charge_indicator"), l.precio_sin_iva == 0 || l.descuento_porc == 100);
        j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
        if (l.descuento_combinado) {
            // p is the share of the list price still charged. For 2 units at 50 with p = 0.9,
            // bruto is 100, the rate is 10 and the amount is 10.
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
        // Asks for the rate the article has in its own row, once per line. Only "S" excludes, so
        // an article that is not found counts as taxed. An excluded line gets no VAT entry at all,
        // which is different from an entry at 0 %.
        const bool excluido = texto(fdm->Velmora.scalar(QStringLiteral("SELECT TAIV_EXCLUIDO FROM ARTICULO A, TARIFA_IVA T "
                                                                       "WHERE A.TAIV_COD = T.TAIV_COD AND ARTI_COD = ?"),
                                                        {l.articulo}))
                                  .trimmed() == QLatin1String("S");
        if (l.inalc == 0 && !excluido) {
            QString base;
            if (l.descuento_porc == 100) {
                // The base of a line given away is rebuilt from its quantity and price without
                // VAT: 3 units at 12.5 give 37.5. It is rounded to four decimals before it joins
                // base_gratis, so that the sum is made of the rounded values.
                const double g = Rounding::round(cant * l.precio_sin_iva, 4, Rounding::Half::AwayFromZero);
                base_gratis += g;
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
        // The complement of the VAT test above: a line with this tax carries entry "4" and no
        // entry "1", so the two never meet on one line.
        if (l.inalc != 0)
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
                .raw(QStringLiteral("percent"), texto(l.inalc_porc))
                .raw(QStringLiteral("tax_amount"), monto(l.inalc * f))
                .raw(QStringLiteral("taxable_amount"), monto(l.subtotal * f))
                .endObject();
        // Binds the line's writer and quantities, leaving the tax id and amount to the calls.
        // Consumption goes as "2" and bags as "10", and each call is guarded so that an amount of
        // 0 writes no entry.
        const auto unitario = [&](const char *tid, double valor) { impuesto_unitario(j, tid, valor, cant, texto(l.cantidad)); };
        if (licores && consumo != 0) unitario("2", l.consumo);
        if (l.bolsa != 0) unitario("10", l.bolsa);
        j.endArray();
        j.endObject();
    }
    j.endArray();

    j.value(QStringLiteral("resolution"), fe.cabecera.autorizacion);
    // A readable description of the numbering, put together by the database for this prefix and
    // authorization. The casts to INTEGER drop the leading zeros of the bounds. In SQL a null
    // joined with || makes the whole result null, so one empty column among these leaves no text
    // at all.
    const QString resolucion = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT 'Res. DIAN ' || AUTO_NUMERO || ' de ' || AUTO_FECHA || ' a ' || AUTO_VENCE || ' Rango del ' || PREF_PRE || "
                       "' ' || CAST(CAST(AUTO_INICIAL AS INTEGER) AS VARCHAR(8)) || ' al ' || PREF_PRE || ' ' || "
                       "CAST(CAST(AUTO_FINAL AS INTEGER) AS VARCHAR(8)) FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? "
                       "AND AUTO_NUMERO = ?"),
        {fe.cabecera.prefijo, fe.cabecera.autorizacion}));
    j.value(QStringLiteral("resolutionText"), resolucion);
    const QString cabeza = observacion_fel(2), pie = observacion_fel(1), obs = fe.notas;
    // Only a setting of exactly NO sends the heading apart, as head_note. Any other value, an
    // unset one included, puts it in front of the invoice's notes with " | " between them, or
    // alone when there are none. The foot text keeps its own member in both cases.
    const bool cabeza_aparte = conf_facturas("ENVIAR NOTAS DE ENCABEZADO COMO NOTAS GENERALES DE LA FACTURA") == QLatin1String("NO");
    if (!cabeza.isEmpty() && cabeza_aparte) j.value(QStringLiteral("head_note"), cabeza);
    QString notas;
    if (!cabeza.isEmpty() && !cabeza_aparte)
        notas = obs.isEmpty() ? cabeza : cabeza + QStringLiteral(" | ") + obs;
    else
        notas = obs;
    if (!notas.isEmpty()) j.value(QStringLiteral("notes"), notas);
    if (!pie.isEmpty()) j.value(QStringLiteral("foot_note"), pie);
    if (extra < 0) j.raw(QStringLiteral("allowanceTotal"), monto(-extra));
    if (extra > 0) j.raw(QStringLiteral("chargeTotal"), texto(extra));
    // Sums the lines whose own rate is excluded and that have no INALC. It goes by the rate stored
    // on the line, while the item loop asks for the article's.
    const double excluido_total =
        numero(fdm->Velmora.scalar(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, TARIFA_IVA T "
                                                  "WHERE FD.FACT_ID = ? AND FD.FADE_TIVA = T.TAIV_COD AND FADE_INALCM = 0 "
                                                  "AND TAIV_EXCLUIDO = 'S'"),
                                   {id}));
    // With a subtotal of 1000, no bags, a discount of 100 and nothing added, base is 900. If 50 of
    // it is consumption tax, invoiceBaseTotal is 850 with licores on and 900 with it off, matching
    // what the lines carry. invoiceTaxExclusiveTotal takes the 50 off in both cases, then adds the
    // lines given away and drops the excluded ones.
    const double base = fe.totales.subtotal - fe.totales.bolsa - fe.totales.descuento + fe.totales.adicional;
    j.raw(QStringLiteral("invoiceBaseTotal"), monto(base - (licores ? fe.totales.consumo : 0.0)));
    j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(base - fe.totales.consumo + base_gratis - excluido_total));
    j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(total + fe.totales.adicional - extra));
    j.raw(QStringLiteral("totalToPay"), texto(fe.totales.total));

    // Tax totals by rate; the lines given away at 100 % join the bases of their rate.
    j.beginArray(QStringLiteral("allTaxTotals"));
    // A rate without a base writes nothing, so an invoice with lines at 19 % alone ends up with
    // one VAT group.
    const auto grupo = [&](const SumaIva &s, const QString &porc) {
        if (s.base == 0) return;
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(s.iva))
            .raw(QStringLiteral("percent"), porc)
            .raw(QStringLiteral("taxable_amount"), monto(s.base))
            .endObject();
    };
    grupo(suma_iva_cero(fe.totales.bases), QStringLiteral("0"));
    for (const double porc : {19.0, 5.0}) grupo(suma_iva_con_gratis(doc, fe.totales.bases, porc, false), texto(porc));
    if (fe.totales.base_inalc != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
            .raw(QStringLiteral("tax_amount"), monto(fe.totales.inalc))
            .raw(QStringLiteral("percent"), QStringLiteral("8"))
            .raw(QStringLiteral("taxable_amount"), monto(fe.totales.base_inalc))
            .endObject();
    const auto total_unitario = [&](const char *tid, double valor) { impuesto_total_unitario(j, tid, valor); };
    if (licores && fe.totales.consumo != 0) total_unitario("2", fe.totales.consumo);
    if (fe.totales.bolsa != 0) total_unitario("10", fe.totales.bolsa);
    j.endArray();

    // The amounts are tested one by one, not as a sum, so the list is opened exactly when one of
    // the calls below has something to write. finalTotalToPay depends on the same test: an invoice
    // without withholdings has only totalToPay.
    if (fe.totales.fuente.monto != 0 || fe.totales.iva_retenido.monto != 0 || fe.totales.ica.monto != 0) {
        const QString base_rete = monto(fe.totales.subtotal - fe.totales.consumo);
        j.beginArray(QStringLiteral("allHoldingsTaxTotals"));
        const auto retencion = [&](const char *tid, const RetencionFE &r, const QString &base) {
            if (r.monto == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(tid))
                .raw(QStringLiteral("tax_amount"), texto(r.monto))
                .raw(QStringLiteral("percent"), texto(r.porcentaje))
                .raw(QStringLiteral("taxable_amount"), base)
                .endObject();
        };
        // The withholding on VAT stands on the invoice's VAT, the other two on the subtotal
        // without the consumption tax. With a subtotal of 1190, 190 of it consumption tax,
        // base_rete is 1000.
        retencion("6", fe.totales.fuente, base_rete);
        retencion("5", fe.totales.iva_retenido, texto(fe.totales.iva));
        retencion("7", fe.totales.ica, base_rete);
        j.endArray();
        j.raw(QStringLiteral("finalTotalToPay"), texto(fe.totales.pagar));
    }
    j.endObject();
    return j.text();
}

// Writes the credit note of a sales return. lea_nota gives two parts: documento, with the return's
// own head, lines and totals, and referencia, with the invoice it gives back. The layout follows
// the sales invoice, but the lines use the factor of the note's head, and the values given away
// come from the return's own detail table.
QString nota_credito_plemsi(const DocumentoFE &doc)
{
    const NotaFE nota = lea_nota(doc);
    const FacturaFE &fe = nota.documento;
    const ReferenciaFE &ref = nota.referencia;
    const double f = fe.cabecera.factor;
    const qlonglong id = doc.id.toLongLong();
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("prefix"), fe.cabecera.prefijo);
    j.value(QStringLiteral("date"), fecha_guiones(fe.cabecera.fecha));
    j.value(QStringLiteral("time"), hora(fe.cabecera.hora));
    j.raw(QStringLiteral("number"), numero_documento(doc));
    j.boolean(QStringLiteral("send_email"), true);
    // Without an invoice to point at, the note names the whole month of the reference date: the
    // 10th of February in a leap year gives the 1st to the 29th. daysInMonth supplies the last
    // day, so no month needs a case of its own.
    if (ref.sin_referencia) {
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

    // The buyer: the accounting tax id of the customer when it has another one.
    const TerceroFE cliente = tercero(fe.comprador.nit);
    // A filled accounting tax id that differs wins over the customer's own. The name, address,
    // email and regime then come from that other party, while the phone stays the note's and the
    // check digit is the one kept in the first customer's row. When both ids agree, the row
    // already read is used again.
    const QString nit = !cliente.nit_contable.isEmpty() && cliente.nit_contable != fe.comprador.nit ? cliente.nit_contable : fe.comprador.nit;
    const QString dv = !cliente.dv_dian.isEmpty() && cliente.dv_dian != fe.comprador.dv ? cliente.dv_dian : fe.comprador.dv;
    const TerceroFE t = nit == fe.comprador.nit ? cliente : tercero(nit);
    // Only the nature "N" gives "2". Anything else, an empty one included, gives "1" and brings
    // the check digit with it.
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
    j.raw(QStringLiteral("municipality_id"), numero_o_texto(ciudad_tercero(nit).postal));
    j.endObject();

    // Finds the type 33 numbering whose range holds the note's number. The comparison is on
    // integers with both bounds included, so "00000120" lies within 1 to 500. Without a match no
    // resolution member is written.
    const QString resolucion = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT FIRST 1 AUTO_NUMERO FROM AUTORIZACIONES WHERE TIDO_COD = 33 AND PREF_PRE = ? AND "
                       "CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= CAST(? AS INTEGER)"),
        {fe.cabecera.prefijo, doc.numero, doc.numero}));
    if (!resolucion.trimmed().isEmpty()) j.value(QStringLiteral("resolution"), resolucion.trimmed());
    if (!fe.notas.isEmpty()) j.value(QStringLiteral("notes"), fe.notas);

    // The extra value's allowance and charge stand on the note's total without it.
    const double extra = fe.totales.extra, total = fe.totales.total;
    const double base_extra = total - extra;
    // The whole chain of calls is one statement under an if without braces, so a second statement
    // added here would run for every note. A total of 95 with an extra value of -5 gives a base of
    // 100 and a rate of 500 / 100 = 5.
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
    if (extra > 0) {
        // A total of 110 with an extra value of 10 gives 1000 / 100 = 10, formatted once because
        // the multiplier and the percentage must be equal.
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
    for (const LineaFE &l : fe.lineas) {
        // Rounded to four decimals, halves to even, for the products and divisions below. The two
        // quantity members send the quantity as it was read.
        const double cant = Rounding::round(l.cantidad, 4, Rounding::Half::Even);
        j.beginObject();
        j.value(QStringLiteral("code"), l.articulo);
        j.value(QStringLiteral("description"), l.descripcion);
        j.raw(QStringLiteral("base_quantity"), texto(l.cantidad));
        j.raw(QStringLiteral("invoiced_quantity"), texto(l.cantidad));
        j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
        j.raw(QStringLiteral("price_amount"), texto(l.precio_sin_iva));
        j.raw(QStringLiteral("line_extension_amount"), monto(l.subtotal * f + l.consumo));
        j.boolean(QStringLiteral("free_of_charge_indicator"), l.precio_sin_iva == 0 || l.descuento_porc == 100);
        j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
        if (l.descuento_combinado) {
            // r is one share for all the discounts of the line, so one reason has to name them:
            // the general one when the invoice's discount is not 0, otherwise the item's. For 4
            // units at 25 with r = 0.8, bruto is 100 and both the rate and the amount are 20.
            const double r = l.parte_restante;
            const double bruto = l.precio * cant;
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
        j.beginArray(QStringLiteral("tax_totals"));
        // A line with INALC never reaches the VAT branch, so the article's rate is queried only
        // for the others. An excluded article fits neither branch; its tax_totals is still
        // written, and stays empty unless a per-unit tax follows.
        if (l.inalc != 0) {
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
                .raw(QStringLiteral("percent"), QStringLiteral("8.00"))
                .raw(QStringLiteral("tax_amount"), monto(l.inalc * f))
                .raw(QStringLiteral("taxable_amount"), monto(l.subtotal * f))
                .endObject();
        } else if (texto(fdm->Velmora.scalar(QStringLiteral("SELECT TAIV_EXCLUIDO FROM ARTICULO A, TARIFA_IVA T "
                                                            "WHERE A.TAIV_COD = T.TAIV_COD AND ARTI_COD = ?"),
                                             {l.articulo}))
                       .trimmed() != QLatin1String("S")) {
            // At a discount of 100 % the base is the quantity by the price without VAT, so 2 units
            // at 30 give 60; any other line uses its subtotal in the note's factor.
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
    j.endArray();

    j.boolean(QStringLiteral("isExternal"), true);
    // A full return of its invoice is code 2, a partial one (or one without reference) code 1.
    j.beginObject(QStringLiteral("discrepancy"))
        .raw(QStringLiteral("code"), nota.completa() ? QStringLiteral("2") : QStringLiteral("1"))
        .value(QStringLiteral("description"), QStringLiteral("Devolucion mercancia"))
        .endObject();
    if (extra < 0) j.raw(QStringLiteral("allowanceTotal"), monto(-extra));
    if (extra > 0) j.raw(QStringLiteral("chargeTotal"), texto(extra));

    // The lines given away whole (at 100 %), by VAT rate: their list price in the note's factor,
    // less their VAT when the prices include it.
    const auto gratis = [&](const QString &condicion, const QVariantList &extra_params) {
        // The note's id fills the first mark and extra_params the marks of condicion, which is
        // added at the end of the WHERE, so the two have to keep that order. For 2 units at 119
        // with a VAT of 38, the result is 238 - 38 = 200 when the prices include VAT and 238 when
        // they do not.
        QVariantList p{id};
        p << extra_params;
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT CAST(SUM(DVDE_CANT * DVDE_PRUNIT * DEVT_FACTOR) AS NUMERIC(18,2)), "
                           "CAST(SUM(DVDE_IVAMONTO * DEVT_FACTOR) AS NUMERIC(18,2)) FROM DEVOLUCIONES_VENTAS_DETALLE D, "
                           "DEVOLUCIONES_VENTAS V WHERE D.DEVT_ID = V.DEVT_ID AND V.DEVT_ID = ? AND DVDE_DTOPORC = 100 "
                           "AND DVDE_CANT <> 0") + condicion,
            p);
        return numero(r.value(0)) - (nota.iva_incluido ? numero(r.value(1)) : 0.0);
    };
    // Without a condition it covers the lines given away at every rate. This sum goes only into
    // invoiceTaxExclusiveTotal; the groups at 19 and 5 % ask again for their own part.
    const double libres = gratis(QString(), {});
    const QString rango = QStringLiteral(" AND DVDE_IVAPORC = ?");
    // The per-unit taxes and the discount leave the base and the added value enters it: 1000 - 50
    // - 10 - 100 + 20 = 860.
    const double base = fe.totales.subtotal - fe.totales.consumo - fe.totales.bolsa - fe.totales.descuento + fe.totales.adicional;
    j.raw(QStringLiteral("invoiceBaseTotal"), monto(base));
    j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(base + libres));
    j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(total - extra));
    j.raw(QStringLiteral("totalToPay"), texto(total));

    j.beginArray(QStringLiteral("allTaxTotals"));
    // The test is on the base after the lines given away were added. A rate whose lines were all
    // free has no base in the totals but still gets its group.
    const auto grupo = [&](double b, double iva, const char *porc) {
        if (b == 0) return;
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(iva))
            .raw(QStringLiteral("percent"), QLatin1String(porc))
            .raw(QStringLiteral("taxable_amount"), monto(b))
            .endObject();
    };
    // The codes at 0 % that are not excluded, leaving out code "0". Excluded rates are kept off
    // this list because their amount joins the same group through totales.excluido and would
    // otherwise be counted twice.
    QStringList cero;
    for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 0 AND "
                                                                    "TAIV_COD <> '0' AND TAIV_EXCLUIDO = 'N'")))
        cero << texto(r.value(0)).trimmed();
    const SumaIva s0 = suma_iva(fe.totales.bases, cero, true);
    grupo(s0.base + fe.totales.excluido, s0.iva, "0");
    const SumaIva s19 = suma_iva(fe.totales.bases, codigos_tarifa(19), true);
    grupo(s19.base + gratis(rango, {19}), s19.iva, "19");
    const SumaIva s5 = suma_iva(fe.totales.bases, codigos_tarifa(5), true);
    grupo(s5.base + gratis(rango, {5}), s5.iva, "5");
    if (fe.totales.base_inalc != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
            .raw(QStringLiteral("tax_amount"), monto(fe.totales.inalc))
            .raw(QStringLiteral("percent"), QStringLiteral("8"))
            .raw(QStringLiteral("taxable_amount"),
                 monto(numero(fdm->Velmora.scalar(QStringLiteral("SELECT CAST(SUM(DVDE_TOTAL - DVDE_INACM) AS NUMERIC(18,2)) "
                                                                 "FROM DEVOLUCIONES_VENTAS_DETALLE WHERE DEVT_ID = ?"),
                                                  {id}))))
            .endObject();
    // Takes the document's sums as they are, with the same tax ids as the lines, so each per-unit
    // tax appears once here however many lines carry it.
    const auto total_unitario = [&](const char *tid, double valor) { impuesto_total_unitario(j, tid, valor); };
    if (fe.totales.consumo != 0) total_unitario("2", fe.totales.consumo);
    if (fe.totales.bolsa != 0) total_unitario("10", fe.totales.bolsa);
    j.endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE

namespace ComposicionFE {

// Writes a customer's debit or credit note straight from row 0 of the print data, without a
// neutral document. Such a note has one concept, so it becomes one item with one VAT rate.
// doc.familia is followed at once, so the caller has to pass a document that has its family.
QString nota_cliente_plemsi(const DocumentoFE &doc)
{
    const QVariantMap f = doc.datos.value(0);
    // Amounts read with d go out exactly as the print has them, apart from outer blanks; those
    // read with n can be compared and added, and are formatted again by monto.
    auto d = [&](const char *c) { return texto(f.value(QLatin1String(c))).trimmed(); };
    auto n = [&](const char *c) { return numero(f.value(QLatin1String(c))); };
    const bool debito = doc.familia->tipo_documento == 41;
    const qlonglong id = doc.id.toLongLong();
    // Table and column names cannot be bound as query parameters, so they are put into the text
    // from these two fixed pairs: type 41 gives NDCL_ID in NOTAS_DEBITO_CLIENTES, any other type
    // NCCL_ID in NOTAS_CREDITO_CLIENTES.
    const QString t = debito ? QStringLiteral("NDCL_") : QStringLiteral("NCCL_");
    const QString tabla = debito ? QStringLiteral("NOTAS_DEBITO_CLIENTES") : QStringLiteral("NOTAS_CREDITO_CLIENTES");
    JsonWriter j(kCrLf);
    j.beginObject();
    j.raw(QStringLiteral("number"), sin_ceros(doc.numero));
    j.value(QStringLiteral("prefix"), doc.prefijo);
    j.value(QStringLiteral("date"), fecha_guiones(f.value(QStringLiteral("FECHA"))));
    // The time comes from the latest audit entry with operation "I" for this type and id. Without
    // one the time member is left out rather than sent empty.
    const QString hora_creacion = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT FIRST 1 AUDI_HORA FROM AUDITORIA WHERE TIDO_COD = ? AND AUDI_OPER = 'I' AND AUDI_IDDOC = ? "
                       "ORDER BY AUDI_ID DESC"),
        {doc.familia->tipo_documento, id}));
    if (!hora_creacion.isEmpty()) j.value(QStringLiteral("time"), hora(hora_creacion));
    j.boolean(QStringLiteral("send_email"), true);

    // The modified invoice; a credit note marked "without reference", or a note without invoice,
    // names the month of its period date instead.
    const bool referencia = !doc.prefijo_referencia.isEmpty() && (debito || d("SINREF") == QLatin1String("N"));
    if (referencia) {
        // Both numbers are trimmed and padded with zeros to eight places before they are compared,
        // so a reference of "123" finds the invoice "00000123".
        const QVariantList fact = fdm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 FACT_CUFE, FACT_FECHA FROM FACTURAS WHERE PREF_PRE = ? AND "
                           "LPAD(TRIM(FACT_NUMERO), 8, '0') = LPAD(TRIM(CAST(? AS VARCHAR(20))), 8, '0')"),
            {doc.prefijo_referencia, doc.numero_referencia});
        const QString cufe = texto(fact.value(0)).trimmed();
        j.beginObject(QStringLiteral("invoiceReference"));
        j.value(QStringLiteral("number"), doc.prefijo_referencia + sin_ceros(doc.numero_referencia));
        // The number of the invoice is sent even when its row or code is missing; the code and the
        // issue date go together, only when there is a code.
        if (!cufe.isEmpty()) {
            j.value(QStringLiteral("uuid"), cufe);
            j.value(QStringLiteral("issue_date"), fecha_guiones(fact.value(1)));
        }
        j.endObject();
    } else {
        // Reads NDCL_FECFAC or NCCL_FECFAC by the prefix chosen above. A null period date falls
        // back on the note's own FECHA, and the month of whichever was used is sent from its first
        // day to its last.
        const QVariant periodo = fdm->Velmora.scalar(QStringLiteral("SELECT %1FECFAC FROM %2 WHERE %1ID = ?").arg(t, tabla), {id});
        const QDate p = periodo.isNull() ? f.value(QStringLiteral("FECHA")).toDate() : periodo.toDate();
        j.beginObject(QStringLiteral("validityPeriod"))
            .value(QStringLiteral("start_date"), fecha_guiones(QDate(p.year(), p.month(), 1)))
            .value(QStringLiteral("end_date"), fecha_guiones(QDate(p.year(), p.month(), p.daysInMonth())))
            .endObject();
    }
    // arg replaces %1 with the column prefix and %2 with the table wherever they stand, so %2 may
    // come first in the text and %1 may be repeated. A note whose kind gives no code is sent with
    // "4".
    const QString discrepancia = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT T.NCTI_TIPO FROM NOTAS_CARTERA_TIPOS T JOIN %2 N ON T.NCTI_COD = N.%1TIPO WHERE N.%1ID = ?").arg(t, tabla),
        {id}));
    j.beginObject(QStringLiteral("discrepancy"))
        .raw(QStringLiteral("code"), numero_o_texto(discrepancia.isEmpty() ? QStringLiteral("4") : discrepancia))
        .value(QStringLiteral("description"), d("CONCEPTO"))
        .endObject();
    if (!d("OBS").isEmpty()) j.value(QStringLiteral("notes"), d("OBS"));
    // The same integer range test as for the sales return, both bounds included, but with the type
    // taken from the family, so debit and credit notes find their own numbering.
    const QString resolucion = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT FIRST 1 AUTO_NUMERO FROM AUTORIZACIONES WHERE TIDO_COD = ? AND PREF_PRE = ? AND "
                       "CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= CAST(? AS INTEGER)"),
        {doc.familia->tipo_documento, doc.prefijo, doc.numero, doc.numero})).trimmed();
    if (!resolucion.isEmpty()) j.value(QStringLiteral("resolution"), resolucion);

    // The customer: its accounting tax id and DIAN check digit when it has them.
    const QString nit_nota = d("NIT");
    const TerceroFE cliente = tercero(nit_nota);
    // The check digit is taken from the row of the note's customer, even when the accounting tax
    // id leads to another party. That party is looked up only if the id really differs, and then
    // gives the name, address, email and city.
    const QString nit = cliente.nit_contable.isEmpty() ? nit_nota : cliente.nit_contable;
    const QString dv = cliente.dv_dian.isEmpty() ? cliente.dv : cliente.dv_dian;
    const TerceroFE c = nit == nit_nota ? cliente : tercero(nit);
    const QString organizacion = c.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), nit);
    if (organizacion == QLatin1String("1")) j.value(QStringLiteral("dv"), dv);
    j.value(QStringLiteral("name"), c.nombre);
    j.value(QStringLiteral("phone"), d("TEL"));
    j.value(QStringLiteral("address"), c.direccion);
    j.value(QStringLiteral("email"), c.correo);
    j.value(QStringLiteral("type_document_identification_id"), c.tipo_nomfe);
    j.value(QStringLiteral("type_organization_id"), organizacion);
    j.value(QStringLiteral("type_regime_id"), QStringLiteral("1"));
    j.value(QStringLiteral("type_liability_id"), responsabilidad(c.responsabilidad.trimmed()));
    j.value(QStringLiteral("municipality_id"), ciudad_tercero(nit).postal);
    j.endObject();

    const double base = n("MONTO"), iva = n("IVAMONTO"), dto = n("DTOMONTO");
    // The discount is stated apart, here and in allowanceTotal, and the item below keeps the
    // amount before it. The test uses the number, while the members send the print's text.
    if (dto != 0)
        j.beginArray(QStringLiteral("generalAllowances"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento pie de factura"))
            .raw(QStringLiteral("allowance_percent"), d("DTOPORC"))
            .raw(QStringLiteral("amount"), d("DTOMONTO"))
            .raw(QStringLiteral("base_amount"), d("MONTO"))
            .endObject()
            .endArray();
    // The quantity is fixed at 1, so the unit price, the line's amount and the base of its tax are
    // all the same MONTO.
    j.beginArray(QStringLiteral("items")).beginObject();
    j.value(QStringLiteral("code"), QStringLiteral("01"));
    j.value(QStringLiteral("description"), d("CONCEPTO"));
    j.raw(QStringLiteral("base_quantity"), QStringLiteral("1"));
    j.raw(QStringLiteral("invoiced_quantity"), QStringLiteral("1"));
    j.value(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
    j.raw(QStringLiteral("price_amount"), d("MONTO"));
    j.raw(QStringLiteral("line_extension_amount"), d("MONTO"));
    j.boolean(QStringLiteral("free_of_charge_indicator"), false);
    j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
    j.beginArray(QStringLiteral("tax_totals"))
        .beginObject()
        .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
        .raw(QStringLiteral("percent"), d("IVAPORC"))
        .raw(QStringLiteral("tax_amount"), d("IVAMONTO"))
        .raw(QStringLiteral("taxable_amount"), d("MONTO"))
        .endObject()
        .endArray();
    j.endObject().endArray();
    if (dto != 0) j.raw(QStringLiteral("allowanceTotal"), d("DTOMONTO"));
    // The totals: the discount is taken off the base, never added to it.
    j.raw(QStringLiteral("invoiceBaseTotal"), monto(base));
    // With MONTO 1000, a discount of 100 and a VAT of 171, the base is 1000, the amount before tax
    // 900, and both the amount with tax and the total to pay 1071.
    j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(base - dto));
    j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(base - dto + iva));
    j.raw(QStringLiteral("totalToPay"), monto(base - dto + iva));
    j.beginArray(QStringLiteral("allTaxTotals")).beginObject().raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    // The VAT group is written in either case: without VAT it goes out at rate 0 with an amount of
    // 0.00 and MONTO as its base. The object is already begun on the line above, so both branches
    // have to complete it.
    if (iva != 0)
        j.raw(QStringLiteral("tax_amount"), monto(iva)).raw(QStringLiteral("percent"), d("IVAPORC")).raw(QStringLiteral("taxable_amount"), monto(base));
    else
        j.raw(QStringLiteral("tax_amount"), QStringLiteral("0.00")).raw(QStringLiteral("percent"), QStringLiteral("0")).raw(QStringLiteral("taxable_amount"), d("MONTO"));
    j.endObject().endArray();
    // Each row holds the tax id, the columns of the amount and rate, and the base. The withholding
    // on VAT stands on the VAT, the other two on MONTO. The list is walked twice: first to learn
    // whether the array is needed, then to write the amounts that are not 0.
    const struct
    {
        const char *id, *valor, *tasa;
        double base;
    } retenciones[] = {{"6", "RTFTEMONTO", "RTFTEPORC", base}, {"5", "RTIVAMONTO", "RTIVAPORC", iva}, {"7", "RTICAMONTO", "RTICAPORC", base}};
    bool con_retencion = false;
    for (const auto &r : retenciones) con_retencion = con_retencion || n(r.valor) != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("allHoldingsTaxTotals"));
        for (const auto &r : retenciones)
            if (n(r.valor) != 0) retencion_plemsi(j, r.id, d(r.valor), d(r.tasa), r.base);
        j.endArray();
        // Sent only together with a withholding; otherwise totalToPay is the only amount to pay in
        // the document.
        j.raw(QStringLiteral("finalTotalToPay"), monto(n("TOTALPAGAR")));
    }
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE

namespace ComposicionFE {

// The support document (21, 51) or adjustment note (24, 52) of a purchase-side document: its
// supplier as the seller, the payment of a support document, the adjusted document and the
// discrepancy of a note, the article lines (invoice, return) or the concept items by rate
// (notes), the totals, the VAT by rate and the withholdings.
QString documento_soporte_plemsi(const DocumentoFE &doc)
{
    // documento_compra gathers the head, the rows and the supplier before anything is written. The
    // short readers d and n below take a column of the head; the article lines go through x with
    // the index of their row.
    const DocumentoCompraFE x = documento_compra(doc);
    const int tipo = x.tipo;
    const bool nota = x.nota;
    const auto d = [&](const char *c) { return x.d(c); };
    const auto n = [&](const char *c) { return x.n(c); };
    // A note writes the seller's codes and its payment ids bare (a code that is no number quoted).
    const auto codigo = [&](JsonWriter &j, const QString &clave, const QString &v) {
        if (nota)
            j.raw(clave, numero_o_texto(v));
        else
            j.value(clave, v);
    };
    const TerceroFE &t = x.proveedor;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("prefix"), x.prefijo);
    j.value(QStringLiteral("date"), fecha_guiones(x.v("FECHA")));
    j.value(QStringLiteral("time"), x.hora);
    // The leading zeros go first, so that what is left can be written as a bare number; a number
    // with letters goes out as a text.
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(x.numero)));
    // The provider's member is the boolean, as on its other documents.
    j.boolean(QStringLiteral("send_email"), true);
    j.value(QStringLiteral("resolution"), x.resolucion);
    // Kept as a function because its place differs: type 52 writes it here, before the seller, and
    // type 24 after the reference. fromUtf8 is needed because a description holds accented
    // letters, which a Latin-1 reading would spoil.
    const auto discrepancia = [&](const char *codigo_, const char *descripcion) {
        j.beginObject(QStringLiteral("discrepancy"))
            .raw(QStringLiteral("code"), QLatin1String(codigo_))
            .value(QStringLiteral("description"), QString::fromUtf8(descripcion))
            .endObject();
    };
    if (tipo == 52) discrepancia("2", "Anulación solicitada por el emisor");

    j.beginObject(QStringLiteral("seller"));
    j.value(QStringLiteral("identification_number"), x.nit);
    j.value(QStringLiteral("dv"), d("DV"));
    j.value(QStringLiteral("name"), t.nombre);
    j.value(QStringLiteral("phone"), d(nota ? "TEL" : "TELEFONO"));
    j.value(QStringLiteral("address"), t.direccion);
    j.value(QStringLiteral("postal_zone_code"), t.postal);
    // The electronic-invoice address, else the general one (also for an empty one).
    j.value(QStringLiteral("email"), t.correo.trimmed().isEmpty() ? t.email : t.correo);
    // Type 51 leaves the member out when the registration is empty; the other types send it even
    // then.
    if (tipo != 51 || !t.matricula.isEmpty()) j.value(QStringLiteral("merchant_registration"), t.matricula);
    codigo(j, QStringLiteral("type_document_identification_id"), t.tipo_nomfe);
    codigo(j, QStringLiteral("type_organization_id"), t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    codigo(j, QStringLiteral("type_regime_id"), QStringLiteral("1"));
    j.value(QStringLiteral("type_liability_id"), responsabilidad(t.responsabilidad.trimmed()));
    codigo(j, QStringLiteral("municipality_id"), x.ciudad.postal);
    j.endObject();

    // Only these two types carry a payment. The measure is the number of days between the two
    // dates with its sign dropped, so the 1st to the 31st of a month gives 30. If either date is
    // invalid it is 0.
    if (tipo == 21 || tipo == 51) {
        const QDate fecha = x.v("FECHA").toDate(), vence = x.v("VENCE").toDate();
        j.beginObject(QStringLiteral("payment"));
        codigo(j, QStringLiteral("payment_method_id"), QStringLiteral("1"));
        codigo(j, QStringLiteral("payment_form_id"), QStringLiteral("1"));
        j.value(QStringLiteral("payment_due_date"), fecha_guiones(x.v("VENCE")));
        j.raw(QStringLiteral("duration_measure"),
              QString::number(fecha.isValid() && vence.isValid() ? qAbs(fecha.daysTo(vence)) : 0));
        j.endObject();
    }
    // Reads the adjusted document as x already resolved it; whether to write it is decided by the
    // types below.
    const auto referencia = [&] {
        j.beginObject(QStringLiteral("invoiceReference"))
            .value(QStringLiteral("issue_date"), fecha_guiones(x.fecha_ajustado))
            .value(QStringLiteral("uuid"), x.codigo_ajustado)
            .value(QStringLiteral("number"), x.nombre_ajustado)
            .endObject();
    };
    // A return names its invoice only when that was found, but gives its discrepancy in any case.
    // Type 52 writes the reference without that test.
    if (tipo == 24) {
        if (x.ajustado_encontrado) referencia();
        discrepancia("1", "Devolulcion del bien o servicio");
    }
    if (tipo == 52) referencia();

    // The discount's base is MONTO on a note and SUBTOTAL on an invoice or return, the column each
    // of them prints its amount in.
    const double dto = n("DTOMONTO");
    if (dto != 0)
        j.beginArray(QStringLiteral("generalAllowances"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento general"))
            .raw(QStringLiteral("allowance_percent"), texto(n("DTOPORC")))
            .raw(QStringLiteral("amount"), texto(dto))
            .raw(QStringLiteral("base_amount"), texto(n(nota ? "MONTO" : "SUBTOTAL")))
            .endObject()
            .endArray();

    j.beginArray(QStringLiteral("items"));
    // Every item gets exactly one VAT entry. The rate and amount arrive as text, since the article
    // lines and the concept items format them differently; the base is formatted here for both.
    const auto impuesto = [&](const QString &porcentaje, const QString &valor, double base) {
        j.beginArray(QStringLiteral("tax_totals"))
            .beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("percent"), porcentaje)
            .raw(QStringLiteral("tax_amount"), valor)
            .raw(QStringLiteral("taxable_amount"), monto(base))
            .endObject()
            .endArray();
    };
    if (!nota) {
        // A line's amount is its subtotal before taxes, the return's as the invoice's (its TOTAL
        // carries the line's VAT).
        const char *linea = "SUBTOTIT";
        for (int i = 0; i < x.filas(); ++i) {
            if (x.v("ITEM", i).isNull()) continue; // a document without lines
            j.beginObject();
            j.value(QStringLiteral("code"), x.d("ARTICULO", i));
            j.value(QStringLiteral("description"), x.d("ARTIDES", i));
            j.raw(QStringLiteral("base_quantity"), texto(x.n("CANT", i)));
            j.raw(QStringLiteral("invoiced_quantity"), texto(x.n("CANT", i)));
            j.value(QStringLiteral("brandname"), QStringLiteral("MARCA"));
            j.value(QStringLiteral("modelname"), QStringLiteral("MODELO"));
            j.value(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
            j.raw(QStringLiteral("line_extension_amount"), texto(x.n(linea, i)));
            j.raw(QStringLiteral("price_amount"), texto(x.n("PRUNIT", i)));
            j.boolean(QStringLiteral("free_of_charge_indicator"), false);
            j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
            j.value(QStringLiteral("start_date"), fecha_guiones(x.v("FECHA", i)));
            j.raw(QStringLiteral("type_generation_transmition_id"), QStringLiteral("1"));
            // A line with SUBTOTIT 1000, IVAPORC 19 and IVAITMONTO 190 gives a base of 1000, a
            // rate of 19 and a tax of 190. The base is read through linea, like
            // line_extension_amount above, so that the two cannot drift apart.
            impuesto(texto(x.n("IVAPORC", i)), monto(x.n("IVAITMONTO", i)), x.n(linea, i));
            j.endObject();
        }
    } else {
        // The concept items by rate: exempt "01", 19 % "02", 5 % "03".
        const struct
        {
            const char *codigo, *base, *iva, *porcentaje;
        } conceptos[] = {{"01", "BASE0", nullptr, "0"}, {"02", "BASE1", "IVA1", "19"}, {"03", "BASE2", "IVA2", "5"}};
        for (const auto &c : conceptos) {
            const double base = n(c.base);
            // A concept without a base makes no item: with BASE0 at 0, BASE1 at 1000 and BASE2 at
            // 0, the note has one item, code "02".
            if (base == 0) continue;
            // The exempt concept has no VAT column, which its null pointer marks. c.iva may be
            // read only when this is false; the tax call below keeps to that by sending a fixed
            // 0.00 for the exempt one.
            const bool exento = !c.iva;
            j.beginObject();
            j.value(QStringLiteral("code"), QLatin1String(c.codigo));
            j.value(QStringLiteral("description"), d("CONCEPTO"));
            j.raw(QStringLiteral("base_quantity"), QStringLiteral("1"));
            j.raw(QStringLiteral("invoiced_quantity"), QStringLiteral("1"));
            // The exempt item carries the same extra members as an article line: brand and model
            // here, start date and generation type further down. The taxed concepts have none of
            // the four.
            if (exento) {
                j.value(QStringLiteral("brandname"), QStringLiteral("MARCA"));
                j.value(QStringLiteral("modelname"), QStringLiteral("MODELO"));
            }
            j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
            j.raw(QStringLiteral("line_extension_amount"), texto(base));
            j.raw(QStringLiteral("price_amount"), texto(base));
            j.boolean(QStringLiteral("free_of_charge_indicator"), false);
            j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
            if (exento) {
                j.value(QStringLiteral("start_date"), fecha_guiones(x.v("FECHA")));
                j.raw(QStringLiteral("type_generation_transmition_id"), QStringLiteral("1"));
            }
            impuesto(QLatin1String(c.porcentaje), exento ? QStringLiteral("0.00") : texto(n(c.iva)), base);
            j.endObject();
        }
    }
    j.endArray();

    if (!d("OBS").isEmpty()) j.value(QStringLiteral("notes"), d("OBS"));
    if (dto != 0) j.raw(QStringLiteral("allowanceTotal"), texto(dto));
    const double adicional = n("ADICIONAL");
    if (nota) {
        // With MONTO 1000, a discount of 100 and an added value of 20, the amount before tax is
        // 1000 - 100 + 20 = 920. The amount with tax is the printed TOTAL, not a sum made here.
        j.raw(QStringLiteral("invoiceBaseTotal"), monto(n("MONTO")));
        j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(n("MONTO") - dto + adicional));
        j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(n("TOTAL")));
        // Type 52 asks for TOTALPAGAR, the other note for its TOTAL.
        j.raw(QStringLiteral("totalToPay"), texto(n(tipo == 52 ? "TOTALPAGAR" : "TOTAL")));
    } else {
        j.raw(QStringLiteral("invoiceBaseTotal"), monto(n("TOTALFAC")));
        j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(n("SUBTOTAL") + dto + (tipo == 24 ? adicional : -adicional)));
        j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(n("TOTALFAC") + dto - adicional));
        j.raw(QStringLiteral("totalToPay"), texto(n("TOTALFAC")));
    }

    // The VAT by rate: the print's sums by rate (the zero rate with the excluded lines), or the
    // note's bases; a group without amount is left out.
    j.beginArray(QStringLiteral("allTaxTotals"));
    // Tests nothing itself, so each call decides whether its group is empty. A note goes by the
    // base. An invoice or return goes by the VAT amount at 19 and 5 %, but by the base at rate 0,
    // where the VAT could not tell.
    const auto grupo = [&](double iva, const char *porcentaje, double base) {
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(iva))
            .raw(QStringLiteral("percent"), QLatin1String(porcentaje))
            .raw(QStringLiteral("taxable_amount"), monto(base))
            .endObject();
    };
    if (nota) {
        if (n("BASE0") != 0) grupo(0, "0", n("BASE0"));
        if (n("BASE1") != 0) grupo(n("IVA1"), "19", n("BASE1"));
        if (n("BASE2") != 0) grupo(n("IVA2"), "5", n("BASE2"));
    } else {
        // Joins the rates at 0 % that are not excluded, code "0" left out, with the excluded lines
        // of SUMAEX: sums of 300 and 200 give one group on a base of 500. The VAT call below
        // repeats the condition and has to be changed with it.
        const double base0 = suma_tarifas_compra(doc, "SUMA", QStringLiteral("TAIV_PORC = 0 AND TAIV_COD <> '0' AND TAIV_EXCLUIDO = 'N'")) +
                             n("SUMAEX");
        if (base0 != 0) grupo(suma_tarifas_compra(doc, "IVA", QStringLiteral("TAIV_PORC = 0 AND TAIV_COD <> '0' AND TAIV_EXCLUIDO = 'N'")),
                              "0", base0);
        for (const char *porcentaje : {"19", "5"}) {
            // One condition serves both sums, so the VAT and the base of a group come from the
            // same set of rates.
            const QString condicion = QStringLiteral("TAIV_PORC = ") + QLatin1String(porcentaje);
            const double iva = suma_tarifas_compra(doc, "IVA", condicion);
            if (iva != 0) grupo(iva, porcentaje, suma_tarifas_compra(doc, "SUMA", condicion));
        }
    }
    j.endArray();

    // The withholdings at source, on VAT and ICA, each with its amount.
    const QString r = nota ? QStringLiteral("RT") : QStringLiteral("RTE");
    // Reads a column whose name is put together from parts: RT, FTE and MONTO give RTFTEMONTO for
    // a note, and RTE gives RTEFTEMONTO for the others. The Latin-1 copy lives until the end of
    // the whole expression, so its pointer is good for the call to x.v but must not be kept.
    const auto m = [&](const QString &c) { return numero(x.v(c.toLatin1().constData())); };
    const double base_retencion = n(nota ? "MONTO" : "SUBTOTAL");
    // clase is the middle part of the column names, completed with MONTO for the amount and PORC
    // for the rate. A withholding added here is picked up by both loops below, provided its
    // columns follow that pattern.
    const struct
    {
        const char *id, *clase;
        double base;
    } retenciones[] = {{"6", "FTE", base_retencion}, {"5", "IVA", nota ? base_retencion : n("IVAMONTO")}, {"7", "ICA", base_retencion}};
    bool con_retencion = false;
    // Settles beforehand whether there is an amount other than 0, because the array and
    // finalTotalToPay are both left out when there is none.
    for (const auto &k : retenciones) con_retencion = con_retencion || m(r + QLatin1String(k.clase) + QStringLiteral("MONTO")) != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("allHoldingsTaxTotals"));
        for (const auto &k : retenciones) {
            const double valor = m(r + QLatin1String(k.clase) + QStringLiteral("MONTO"));
            if (valor == 0) continue;
            const double tasa = m(r + QLatin1String(k.clase) + QStringLiteral("PORC"));
            // The invoice's ICA rate is per thousand: sent as a percentage.
            const bool ica_factura = tipo == 21 && QLatin1String(k.clase) == QLatin1String("ICA");
            // An ICA rate of 9.66 per thousand is sent as 0.966 %, with monto3 keeping the third
            // decimal. The other rates, and ICA on the other types, go out as printed.
            retencion_plemsi(j, k.id, texto(valor), ica_factura ? monto3(tasa / 10) : texto(tasa), k.base);
        }
        j.endArray();
        j.raw(QStringLiteral("finalTotalToPay"), texto(n("TOTALPAGAR")));
    }
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
