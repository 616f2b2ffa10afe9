// PLEMSI's document of the purchase-side documents (support documents and their adjustment notes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/plemsi/piezas.h"

namespace ComposicionFE {

namespace {
// A note writes the seller's codes and its payment ids bare (a code that is no number quoted).
void codigo_soporte_plemsi(JsonWriter &j, bool nota, const QString &clave, const QString &v)
{
    if (nota)
        j.raw(clave, numero_o_texto(v));
    else
        j.value(clave, v);
}

// The supplier as the seller.
void vendedor_soporte_plemsi(JsonWriter &j, const DocumentoCompraFE &x)
{
    const int tipo = x.tipo;
    const bool nota = x.nota;
    const auto d = [&](const char *c) { return x.d(c); };
    const auto codigo = [&](JsonWriter &w, const QString &clave, const QString &v) { codigo_soporte_plemsi(w, nota, clave, v); };
    const TerceroFE &t = x.proveedor;
    j.beginObject(QStringLiteral("seller"));
    j.value(QStringLiteral("identification_number"), x.nit);
    j.value(QStringLiteral("dv"), d("DV"));
    j.value(QStringLiteral("name"), t.nombre);
    j.value(QStringLiteral("phone"), d(nota ? "TEL" : "TELEFONO"));
    j.value(QStringLiteral("address"), t.direccion);
    j.value(QStringLiteral("postal_zone_code"), t.postal);
    // The electronic-invoice address, else the general one (also for an empty one).
    j.value(QStringLiteral("email"), t.correo.trimmed().isEmpty() ? t.email : t.correo);
    if (tipo != 51 || !t.matricula.isEmpty()) j.value(QStringLiteral("merchant_registration"), t.matricula);
    codigo(j, QStringLiteral("type_document_identification_id"), t.tipo_nomfe);
    codigo(j, QStringLiteral("type_organization_id"), t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    codigo(j, QStringLiteral("type_regime_id"), QStringLiteral("1"));
    j.value(QStringLiteral("type_liability_id"), responsabilidad(t.responsabilidad.trimmed()));
    codigo(j, QStringLiteral("municipality_id"), x.ciudad.postal);
    j.endObject();
}

// The article lines (invoice, return) or the concept items by rate (notes).
void items_soporte_plemsi(JsonWriter &j, const DocumentoCompraFE &x)
{
    const bool nota = x.nota;
    const auto d = [&](const char *c) { return x.d(c); };
    const auto n = [&](const char *c) { return x.n(c); };
    j.beginArray(QStringLiteral("items"));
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
            if (base == 0) continue;
            const bool exento = !c.iva;
            j.beginObject();
            j.value(QStringLiteral("code"), QLatin1String(c.codigo));
            j.value(QStringLiteral("description"), d("CONCEPTO"));
            j.raw(QStringLiteral("base_quantity"), QStringLiteral("1"));
            j.raw(QStringLiteral("invoiced_quantity"), QStringLiteral("1"));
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
}
} // namespace

// The support document (21, 51) or adjustment note (24, 52) of a purchase-side document: its
// supplier as the seller, the payment of a support document, the adjusted document and the
// discrepancy of a note, the article lines (invoice, return) or the concept items by rate
// (notes), the totals, the VAT by rate and the withholdings.
QString documento_soporte_plemsi(const DocumentoFE &doc)
{
    const DocumentoCompraFE x = documento_compra(doc);
    const int tipo = x.tipo;
    const bool nota = x.nota;
    const auto d = [&](const char *c) { return x.d(c); };
    const auto n = [&](const char *c) { return x.n(c); };
    const auto codigo = [&](JsonWriter &w, const QString &clave, const QString &v) { codigo_soporte_plemsi(w, nota, clave, v); };
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("prefix"), x.prefijo);
    j.value(QStringLiteral("date"), fecha_guiones(x.v("FECHA")));
    j.value(QStringLiteral("time"), x.hora);
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(x.numero)));
    // The provider's member is the boolean, as on its other documents.
    j.boolean(QStringLiteral("send_email"), true);
    j.value(QStringLiteral("resolution"), x.resolucion);
    const auto discrepancia = [&](const char *codigo_, const char *descripcion) {
        j.beginObject(QStringLiteral("discrepancy"))
            .raw(QStringLiteral("code"), QLatin1String(codigo_))
            .value(QStringLiteral("description"), QString::fromUtf8(descripcion))
            .endObject();
    };
    if (tipo == 52) discrepancia("2", "Anulación solicitada por el emisor");

    vendedor_soporte_plemsi(j, x);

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
    const auto referencia = [&] {
        j.beginObject(QStringLiteral("invoiceReference"))
            .value(QStringLiteral("issue_date"), fecha_guiones(x.fecha_ajustado))
            .value(QStringLiteral("uuid"), x.codigo_ajustado)
            .value(QStringLiteral("number"), x.nombre_ajustado)
            .endObject();
    };
    if (tipo == 24) {
        if (x.ajustado_encontrado) referencia();
        discrepancia("1", "Devolulcion del bien o servicio");
    }
    if (tipo == 52) referencia();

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

    items_soporte_plemsi(j, x);

    if (!d("OBS").isEmpty()) j.value(QStringLiteral("notes"), d("OBS"));
    if (dto != 0) j.raw(QStringLiteral("allowanceTotal"), texto(dto));
    const double adicional = n("ADICIONAL");
    if (nota) {
        j.raw(QStringLiteral("invoiceBaseTotal"), monto(n("MONTO")));
        j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(n("MONTO") - dto + adicional));
        j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(n("TOTAL")));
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
        const double base0 = suma_tarifas_compra(doc, "SUMA", QStringLiteral("TAIV_PORC = 0 AND TAIV_COD <> '0' AND TAIV_EXCLUIDO = 'N'")) +
                             n("SUMAEX");
        if (base0 != 0) grupo(suma_tarifas_compra(doc, "IVA", QStringLiteral("TAIV_PORC = 0 AND TAIV_COD <> '0' AND TAIV_EXCLUIDO = 'N'")),
                              "0", base0);
        for (const char *porcentaje : {"19", "5"}) {
            const QString condicion = QStringLiteral("TAIV_PORC = ") + QLatin1String(porcentaje);
            const double iva = suma_tarifas_compra(doc, "IVA", condicion);
            if (iva != 0) grupo(iva, porcentaje, suma_tarifas_compra(doc, "SUMA", condicion));
        }
    }
    j.endArray();

    // The withholdings at source, on VAT and ICA, each with its amount.
    const QString r = nota ? QStringLiteral("RT") : QStringLiteral("RTE");
    const auto m = [&](const QString &c) { return numero(x.v(c.toLatin1().constData())); };
    const double base_retencion = n(nota ? "MONTO" : "SUBTOTAL");
    const struct
    {
        const char *id, *clase;
        double base;
    } retenciones[] = {{"6", "FTE", base_retencion}, {"5", "IVA", nota ? base_retencion : n("IVAMONTO")}, {"7", "ICA", base_retencion}};
    bool con_retencion = false;
    for (const auto &k : retenciones) con_retencion = con_retencion || m(r + QLatin1String(k.clase) + QStringLiteral("MONTO")) != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("allHoldingsTaxTotals"));
        for (const auto &k : retenciones) {
            const double valor = m(r + QLatin1String(k.clase) + QStringLiteral("MONTO"));
            if (valor == 0) continue;
            const double tasa = m(r + QLatin1String(k.clase) + QStringLiteral("PORC"));
            // The invoice's ICA rate is per thousand: sent as a percentage.
            const bool ica_factura = tipo == 21 && QLatin1String(k.clase) == QLatin1String("ICA");
            retencion_plemsi(j, k.id, texto(valor), ica_factura ? monto3(tasa / 10) : texto(tasa), k.base);
        }
        j.endArray();
        j.raw(QStringLiteral("finalTotalToPay"), texto(n("TOTALPAGAR")));
    }
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
