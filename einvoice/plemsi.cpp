// PLEMSI's sales invoice: its JSON document.

#include "einvoice/piezasfe.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace ComposicionFE {

QString factura_plemsi(const DocumentoFE &doc)
{
    const Fila h{doc.datos.value(0)};
    const qlonglong id = doc.id.toLongLong();
    const bool licores = conf_facturas("ENVIAR IMPUESTO AL CONSUMO LICORES Y CIGARRILLOS EN FACTURA ELECTRONICA") == QLatin1String("SI");
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("prefix"), h.t("PREF"));
    j.value(QStringLiteral("date"), fecha_guiones(h.v("FECHA")));
    j.value(QStringLiteral("time"), hora(h.v("HORA")));
    j.raw(QStringLiteral("number"), numero_documento(doc));
    if (doc.contingencia.trimmed() == QLatin1String("S")) {
        j.boolean(QStringLiteral("isContingency03"), true);
        j.beginObject(QStringLiteral("additionalDocumentReference"))
            .value(QStringLiteral("consecutive"), doc.prefijo + doc.numero)
            .value(QStringLiteral("issue_date"), fecha_guiones(h.v("FECHA")))
            .endObject();
    }
    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) j.beginObject(QStringLiteral("orderReference")).value(QStringLiteral("id_order"), orden).endObject();
    // The provider's member is the boolean.
    j.boolean(QStringLiteral("send_email"), true);

    // The buyer: the detail customer, or the invoice's; in branch mode the branch's contact data.
    const QString nit = h.t("NIT");
    const QString paciente = h.t("PACIENTE").trimmed();
    const bool detalle = conf_facturas("ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE") == QLatin1String("SI") &&
                         !paciente.isEmpty();
    const QString comprador = detalle ? paciente : nit;
    const bool modo_sucursal = conf_facturas("ENVIAR FACTURA ELECTRONICA AL EMAIL DE LA SUCURSAL DEL CLIENTE") == QLatin1String("SI");
    const TerceroFE t = tercero(comprador);
    const QString organizacion = (t.tipo != QLatin1String("N") && t.tipo != QLatin1String("J")) ? QStringLiteral("2") : QStringLiteral("1");
    QString correo = t.correo, direccion = enc(t.direccion), telefono = h.t("TELEFONO");
    Ciudad ciudad;
    if (modo_sucursal) {
        const SucursalFE s = sucursal(nit, h.t("SUCUR"));
        correo = s.correo;
        direccion = enc(s.direccion);
        telefono = enc(s.telefono);
        ciudad = s.ciudad.isEmpty() ? ciudad_tercero(nit) : ciudad_sucursal(nit, h.t("SUCUR"));
    }
    QString veredicto;
    if (!Tfdm::ValidarEmail(correo, &veredicto)) dialogs().warning(QStringLiteral("Error email: ") + veredicto);
    if (!modo_sucursal) ciudad = ciudad_tercero(comprador);
    QString identificacion = comprador;
    if (!detalle && conf_facturas("ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA") == QLatin1String("SI") &&
        !nit.isEmpty() && nit.at(0) >= QLatin1Char('A') && nit.at(0) <= QLatin1Char('z'))
        identificacion = nit.mid(1);
    const QStringList direcciones = correos(correo);
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), identificacion);
    if (organizacion == QLatin1String("1") && !detalle) j.value(QStringLiteral("dv"), h.t("DV"));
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
    const bool r48 = t.regimen == QLatin1String("48");
    j.raw(QStringLiteral("type_regime_id"), r48 ? QStringLiteral("1") : QStringLiteral("2"));
    if (r48) j.raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    j.raw(QStringLiteral("type_liability_id"), numero_o_texto(responsabilidad(t.responsabilidad.trimmed(), QStringLiteral("118"))));
    if (ciudad.pais_codigo == QLatin1String("CO"))
        j.raw(QStringLiteral("municipality_id"), numero_o_texto(ciudad.postal));
    else
        j.raw(QStringLiteral("country_id"), numero_o_texto(ciudad.pais_pt));
    j.endObject();

    const QString medio = medio_pago_dian(h.t("FORMAP"));
    j.beginObject(QStringLiteral("payment"), true)
        .raw(QStringLiteral("payment_method_id"), medio.isEmpty() ? QStringLiteral("1") : numero_o_texto(medio))
        .raw(QStringLiteral("payment_form_id"), contado(doc) ? QStringLiteral("1") : QStringLiteral("2"))
        .value(QStringLiteral("payment_due_date"), fecha_guiones(h.v("VENCE")))
        .raw(QStringLiteral("duration_measure"), h.x("DIASVENCE"))
        .endObject();

    const double extra = h.n("EXTRA"), total = h.n("TOTALFAC");
    // Both the allowance and the charge of the extra value stand on the invoice total without it.
    const double base_extra = total - extra;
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
    double base_gratis = 0;
    j.beginArray(QStringLiteral("items"));
    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        const double cant = l.n("CANT"), consumo = l.n("CONSUMO");
        QString descripcion = enc(l.t("ARTIDES"));
        if (!l.t("LOTE").isEmpty()) descripcion += QStringLiteral(" lote:") + l.t("LOTE") + QStringLiteral(" F.V.:") + l.t("VLOTE");
        j.beginObject();
        j.value(QStringLiteral("code"), l.t("ARTICULO"));
        j.value(QStringLiteral("description"), descripcion);
        j.raw(QStringLiteral("base_quantity"), l.x("CANT"));
        j.raw(QStringLiteral("invoiced_quantity"), l.x("CANT"));
        j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
        j.raw(QStringLiteral("line_extension_amount"), monto(l.n("SUBTOTIT") * f + (licores ? 0.0 : consumo)));
        j.raw(QStringLiteral("price_amount"), monto(l.n("PRSINIVA") + (licores ? 0.0 : division(consumo, cant))));
        j.boolean(QStringLiteral("free_of_charge_indicator"), l.n("PRSINIVA") == 0 || l.n("DTOITPORC") == 100);
        j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
        if (con_descuento_combinado(m)) {
            const double p = parte_restante(m);
            const double bruto = cant * l.n("PRUNIT");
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
        const bool excluido = texto(fdm->Velmora.scalar(QStringLiteral("SELECT TAIV_EXCLUIDO FROM ARTICULO A, TARIFA_IVA T "
                                                                       "WHERE A.TAIV_COD = T.TAIV_COD AND ARTI_COD = ?"),
                                                        {l.t("ARTICULO")}))
                                  .trimmed() == QLatin1String("S");
        if (l.n("INALC") == 0 && !excluido) {
            QString base;
            if (l.n("DTOITPORC") == 100) {
                const double g = Rounding::round(cant * l.n("PRSINIVA"), 4, Rounding::Half::AwayFromZero);
                base_gratis += g;
                base = monto(g);
            } else {
                base = monto(l.n("SUBTOTIT") * f);
            }
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
                .raw(QStringLiteral("percent"), l.x("IVAPORC"))
                .raw(QStringLiteral("tax_amount"), monto(l.n("IVAITMONTO") * f))
                .raw(QStringLiteral("taxable_amount"), base)
                .endObject();
        }
        if (l.n("INALC") != 0)
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
                .raw(QStringLiteral("percent"), l.x("INALCP"))
                .raw(QStringLiteral("tax_amount"), monto(l.n("INALC") * f))
                .raw(QStringLiteral("taxable_amount"), monto(l.n("SUBTOTIT") * f))
                .endObject();
        const auto unitario = [&](const char *tid, const char *col) {
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(tid))
                .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
                .raw(QStringLiteral("tax_amount"), l.x(col))
                .raw(QStringLiteral("per_unit_amount"), monto(division(l.n(col), cant)))
                .raw(QStringLiteral("base_unit_measure"), l.x("CANT"))
                .endObject();
        };
        if (licores && consumo != 0) unitario("2", "CONSUMO");
        if (l.n("IMPBOLSA") != 0) unitario("10", "IMPBOLSA");
        j.endArray();
        j.endObject();
    }
    j.endArray();

    j.value(QStringLiteral("resolution"), h.t("AUTORIZACION"));
    const QString resolucion = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT 'Res. DIAN ' || AUTO_NUMERO || ' de ' || AUTO_FECHA || ' a ' || AUTO_VENCE || ' Rango del ' || PREF_PRE || "
                       "' ' || CAST(CAST(AUTO_INICIAL AS INTEGER) AS VARCHAR(8)) || ' al ' || PREF_PRE || ' ' || "
                       "CAST(CAST(AUTO_FINAL AS INTEGER) AS VARCHAR(8)) FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? "
                       "AND AUTO_NUMERO = ?"),
        {h.t("PREF"), h.t("AUTORIZACION")}));
    j.value(QStringLiteral("resolutionText"), resolucion);
    const QString cabeza = observacion_fel(2), pie = observacion_fel(1), obs = h.t("OBS");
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
    const double excluido_total =
        numero(fdm->Velmora.scalar(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, TARIFA_IVA T "
                                                  "WHERE FD.FACT_ID = ? AND FD.FADE_TIVA = T.TAIV_COD AND FADE_INALCM = 0 "
                                                  "AND TAIV_EXCLUIDO = 'S'"),
                                   {id}));
    const double base = h.n("SUBTOTAL") - h.n("TOTIMPBOLSA") - h.n("DTOMONTO") + h.n("ADICIONAL");
    j.raw(QStringLiteral("invoiceBaseTotal"), monto(base - (licores ? h.n("TOTCONSUMO") : 0.0)));
    j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(base - h.n("TOTCONSUMO") + base_gratis - excluido_total));
    j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(total + h.n("ADICIONAL") - extra));
    j.raw(QStringLiteral("totalToPay"), h.x("TOTALFAC"));

    // Tax totals by rate; the lines given away at 100 % join the bases of their rate.
    j.beginArray(QStringLiteral("allTaxTotals"));
    const auto grupo = [&](const SumaIva &s, const QString &porc) {
        if (s.base == 0) return;
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(s.iva))
            .raw(QStringLiteral("percent"), porc)
            .raw(QStringLiteral("taxable_amount"), monto(s.base))
            .endObject();
    };
    grupo(suma_iva_cero(h.m), QStringLiteral("0"));
    for (const double porc : {19.0, 5.0}) grupo(suma_iva_con_gratis(doc, h.m, porc, false), texto(porc));
    if (h.n("SUMAINALC") != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
            .raw(QStringLiteral("tax_amount"), monto(h.n("TOTINALC")))
            .raw(QStringLiteral("percent"), QStringLiteral("8"))
            .raw(QStringLiteral("taxable_amount"), monto(h.n("SUMAINALC")))
            .endObject();
    const auto total_unitario = [&](const char *tid, const char *col) {
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QLatin1String(tid))
            .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
            .raw(QStringLiteral("tax_amount"), h.x(col))
            .raw(QStringLiteral("base_unit_measure"), QStringLiteral("1"))
            .endObject();
    };
    if (licores && h.n("TOTCONSUMO") != 0) total_unitario("2", "TOTCONSUMO");
    if (h.n("TOTIMPBOLSA") != 0) total_unitario("10", "TOTIMPBOLSA");
    j.endArray();

    if (h.n("RTEFTEMONTO") != 0 || h.n("RTEIVAMONTO") != 0 || h.n("RTEICAMONTO") != 0) {
        const QString base_rete = monto(h.n("SUBTOTAL") - h.n("TOTCONSUMO"));
        j.beginArray(QStringLiteral("allHoldingsTaxTotals"));
        const auto retencion = [&](const char *tid, const char *valor, const char *porc, const QString &base) {
            if (h.n(valor) == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(tid))
                .raw(QStringLiteral("tax_amount"), h.x(valor))
                .raw(QStringLiteral("percent"), h.x(porc))
                .raw(QStringLiteral("taxable_amount"), base)
                .endObject();
        };
        retencion("6", "RTEFTEMONTO", "RTEFTEPORC", base_rete);
        retencion("5", "RTEIVAMONTO", "RTEIVAPORC", h.x("IVAMONTO"));
        retencion("7", "RTEICAMONTO", "RTEICAPORC", base_rete);
        j.endArray();
        j.raw(QStringLiteral("finalTotalToPay"), h.x("TOTALPAGAR"));
    }
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
