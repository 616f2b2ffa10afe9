// PLEMSI's document of the purchase-side documents (support documents and their adjustment notes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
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
void vendedor_soporte_plemsi(JsonWriter &j, const SoporteFE &x)
{
    const int tipo = x.tipo;
    const bool nota = x.nota();
    // Binding nota here lets the calls below name only the key and the value, while
    // codigo_soporte_plemsi decides between quoted and bare. Members written with value instead
    // are quoted in either kind of document.
    const auto codigo = [&](JsonWriter &w, const QString &clave, const QString &v) { codigo_soporte_plemsi(w, nota, clave, v); };
    const TerceroFE &t = x.proveedor;
    j.beginObject(QStringLiteral("seller"));
    j.value(QStringLiteral("identification_number"), x.nit);
    j.value(QStringLiteral("dv"), x.dv);
    j.value(QStringLiteral("name"), t.nombre);
    j.value(QStringLiteral("phone"), x.telefono);
    j.value(QStringLiteral("address"), t.direccion);
    j.value(QStringLiteral("postal_zone_code"), t.postal);
    // The electronic-invoice address, else the general one (also for an empty one).
    j.value(QStringLiteral("email"), t.correo.trimmed().isEmpty() ? t.email : t.correo);
    // Only type 51 leaves the member out when the registration is empty. The other types write it
    // even with an empty text.
    if (tipo != 51 || !t.matricula.isEmpty()) j.value(QStringLiteral("merchant_registration"), t.matricula);
    codigo(j, QStringLiteral("type_document_identification_id"), t.tipo_nomfe);
    // Just "N" gives 2. Another value, an empty one included, gives 1.
    codigo(j, QStringLiteral("type_organization_id"), t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    codigo(j, QStringLiteral("type_regime_id"), QStringLiteral("1"));
    j.value(QStringLiteral("type_liability_id"), responsabilidad(t.responsabilidad.trimmed()));
    codigo(j, QStringLiteral("municipality_id"), x.ciudad.postal);
    j.endObject();
}

// The article lines (invoice, return) or the concept items by rate (notes).
void items_soporte_plemsi(JsonWriter &j, const SoporteFE &x)
{
    const bool nota = x.nota();
    j.beginArray(QStringLiteral("items"));
    // Writes a one-entry tax array inside the item that is open at that moment, so it must be
    // called between that item's beginObject and endObject. Rate and amount arrive as text because
    // the callers format them differently; the base is formatted here.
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
        for (const LineaSoporteFE &l : x.lineas) {
            // The placeholder row is skipped, so a document without lines still gets its items
            // array, an empty one.
            if (l.vacia) continue; // a document without lines
            j.beginObject();
            j.value(QStringLiteral("code"), l.articulo);
            j.value(QStringLiteral("description"), l.descripcion);
            j.raw(QStringLiteral("base_quantity"), texto(l.cantidad));
            j.raw(QStringLiteral("invoiced_quantity"), texto(l.cantidad));
            j.value(QStringLiteral("brandname"), QStringLiteral("MARCA"));
            j.value(QStringLiteral("modelname"), QStringLiteral("MODELO"));
            j.value(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
            j.raw(QStringLiteral("line_extension_amount"), texto(l.subtotal));
            j.raw(QStringLiteral("price_amount"), texto(l.precio));
            j.boolean(QStringLiteral("free_of_charge_indicator"), false);
            j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
            j.value(QStringLiteral("start_date"), fecha_guiones(x.fecha));
            j.raw(QStringLiteral("type_generation_transmition_id"), QStringLiteral("1"));
            // The base of the tax is the same subtotal sent as line_extension_amount, so the two
            // members of an item agree.
            impuesto(texto(l.iva_porc), monto(l.iva), l.subtotal);
            j.endObject();
        }
    } else {
        // The concept items by rate: exempt "01", 19 % "02", 5 % "03".
        const struct
        {
            const char *codigo;
            // Index into x.base, which has a slot for the zero rate. x.iva has none and sits one
            // lower: the 5 % row has tier 2 and reads base[2] with iva[1].
            int tier;
            const char *porcentaje;
        } conceptos[] = {{"01", 0, "0"}, {"02", 1, "19"}, {"03", 2, "5"}};
        for (const auto &c : conceptos) {
            const double base = x.base[c.tier];
            // A rate without a base makes no item, so a note has between zero and three of them. A
            // negative base would still be written, as only 0 is skipped.
            if (base == 0) continue;
            const bool exento = c.tier == 0;
            j.beginObject();
            j.value(QStringLiteral("code"), QLatin1String(c.codigo));
            j.value(QStringLiteral("description"), x.concepto);
            // A concept has no quantity of its own: it goes as one unit whose price is the whole
            // base, so that quantity times price gives the line amount. A base of 5000 is sent as
            // 1 x 5000.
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
                j.value(QStringLiteral("start_date"), fecha_guiones(x.fecha));
                j.raw(QStringLiteral("type_generation_transmition_id"), QStringLiteral("1"));
            }
            // The exempt case has to be decided before x.iva is read, because tier 0 would index
            // it at -1. Its tax is therefore the fixed text 0.00.
            impuesto(QLatin1String(c.porcentaje), exento ? QStringLiteral("0.00") : texto(x.iva[c.tier - 1]), base);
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
    const SoporteFE x = lea_soporte(doc);
    const int tipo = x.tipo;
    const bool nota = x.nota();
    const auto codigo = [&](JsonWriter &w, const QString &clave, const QString &v) { codigo_soporte_plemsi(w, nota, clave, v); };
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("prefix"), x.prefijo);
    j.value(QStringLiteral("date"), fecha_guiones(x.fecha));
    j.value(QStringLiteral("time"), x.hora);
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(x.numero)));
    // The provider's member is the boolean, as on its other documents.
    j.boolean(QStringLiteral("send_email"), true);
    j.value(QStringLiteral("resolution"), x.autorizacion_numero);
    // Shared by the two types that carry a discrepancy, which place it differently: type 52 before
    // the seller, type 24 after the seller and the reference.
    const auto discrepancia = [&](const char *codigo_, const char *descripcion) {
        j.beginObject(QStringLiteral("discrepancy"))
            .raw(QStringLiteral("code"), QLatin1String(codigo_))
            .value(QStringLiteral("description"), QString::fromUtf8(descripcion))
            .endObject();
    };
    if (tipo == 52) discrepancia("2", "Anulación solicitada por el emisor");

    vendedor_soporte_plemsi(j, x);

    if (tipo == 21 || tipo == 51) {
        const QDate fecha = x.fecha, vence = x.vence;
        j.beginObject(QStringLiteral("payment"));
        codigo(j, QStringLiteral("payment_method_id"), QStringLiteral("1"));
        codigo(j, QStringLiteral("payment_form_id"), QStringLiteral("1"));
        j.value(QStringLiteral("payment_due_date"), fecha_guiones(x.vence));
        // The days between the two dates without their sign: a due date 30 days after the document
        // gives 30, and so does one 30 days before it. If either date is invalid the duration is
        // 0, since daysTo has no meaningful result then.
        j.raw(QStringLiteral("duration_measure"),
              QString::number(fecha.isValid() && vence.isValid() ? qAbs(fecha.daysTo(vence)) : 0));
        j.endObject();
    }
    const auto referencia = [&] {
        j.beginObject(QStringLiteral("invoiceReference"))
            .value(QStringLiteral("issue_date"), fecha_guiones(x.ajustado.fecha))
            .value(QStringLiteral("uuid"), x.ajustado.codigo)
            .value(QStringLiteral("number"), x.ajustado.nombre)
            .endObject();
    };
    // The reference of a type 24 depends on the adjusted document having been found; the
    // discrepancy is written in both cases.
    if (tipo == 24) {
        if (x.ajustado.encontrado) referencia();
        discrepancia("1", "Devolulcion del bien o servicio");
    }
    if (tipo == 52) referencia();

    const double dto = x.descuento;
    // A discount of 0 leaves out this array and also allowanceTotal further down. Both test the
    // same dto, so they appear together or not at all.
    if (dto != 0)
        j.beginArray(QStringLiteral("generalAllowances"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento general"))
            .raw(QStringLiteral("allowance_percent"), texto(x.descuento_porc))
            .raw(QStringLiteral("amount"), texto(dto))
            .raw(QStringLiteral("base_amount"), texto(nota ? x.monto : x.subtotal))
            .endObject()
            .endArray();

    items_soporte_plemsi(j, x);

    if (!x.observacion.trimmed().isEmpty()) j.value(QStringLiteral("notes"), x.observacion.trimmed());
    if (dto != 0) j.raw(QStringLiteral("allowanceTotal"), texto(dto));
    const double adicional = x.adicional;
    // The two branches build their totals from different fields. A note starts from monto: with
    // monto 1000, discount 100 and additional 50, its tax-exclusive total is 950. The other
    // documents start from subtotal and total.
    if (nota) {
        j.raw(QStringLiteral("invoiceBaseTotal"), monto(x.monto));
        j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(x.monto - dto + adicional));
        j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(x.total));
        j.raw(QStringLiteral("totalToPay"), texto(tipo == 52 ? x.pagar : x.total));
    } else {
        j.raw(QStringLiteral("invoiceBaseTotal"), monto(x.total));
        // The additional amount changes sign with the type. With subtotal 1000, discount 50 and
        // additional 20, type 24 gives 1070 and the other types of this branch give 1030.
        j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(x.subtotal + dto + (tipo == 24 ? adicional : -adicional)));
        j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(x.total + dto - adicional));
        j.raw(QStringLiteral("totalToPay"), texto(x.total));
    }

    // The VAT by rate: the print's sums by rate (the zero rate with the excluded lines), or the
    // note's bases; a group without amount is left out.
    j.beginArray(QStringLiteral("allTaxTotals"));
    // Writes one rate's entry into the open allTaxTotals array. Whether a rate deserves an entry
    // is decided by the callers, not here.
    const auto grupo = [&](double iva, const char *porcentaje, double base) {
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(iva))
            .raw(QStringLiteral("percent"), QLatin1String(porcentaje))
            .raw(QStringLiteral("taxable_amount"), monto(base))
            .endObject();
    };
    if (nota) {
        // The groups follow the same bases as the concept items above, so a rate has an item and a
        // tax group or neither. The tax index is again one below the base index.
        if (x.base[0] != 0) grupo(0, "0", x.base[0]);
        if (x.base[1] != 0) grupo(x.iva[0], "19", x.base[1]);
        if (x.base[2] != 0) grupo(x.iva[1], "5", x.base[2]);
    } else {
        // Rows marked as excluded stay out of this sum because x.excluido is added to the base on
        // the next line. A zero-rate base of 200 with 50 excluded gives one group of 250.
        const SumaIva cero = x.sume([](const TarifaSoporteFE &t) { return t.porcentaje == 0 && t.codigo != QLatin1String("0") && !t.excluido; });
        const double base0 = cero.base + x.excluido;
        // The zero rate is tested by its base, since its tax can be 0 with a real base. The 19 and
        // 5 groups below are tested by their tax instead.
        if (base0 != 0) grupo(cero.iva, "0", base0);
        for (const auto &[porcentaje, tasa] : {std::pair{"19", 19.0}, std::pair{"5", 5.0}}) {
            // The rate is compared exactly, so a row joins a group only when its percentage is 19
            // or 5 itself.
            const SumaIva t = x.sume([tasa](const TarifaSoporteFE &r) { return r.porcentaje == tasa; });
            if (t.iva != 0) grupo(t.iva, porcentaje, t.base);
        }
    }
    j.endArray();

    // The withholdings at source, on VAT and ICA, each with its amount.
    const double base_retencion = nota ? x.monto : x.subtotal;
    const struct
    {
        const char *id;
        // A reference into x, not a copy: the table is usable only while x lives, which is to the
        // end of this function.
        const RetencionFE &r;
        double base;
        // Marks the one row whose rate may need converting from per thousand to percent.
        bool ica;
    } retenciones[] = {{"6", x.fuente, base_retencion, false},
                       {"5", x.iva_retenido, nota ? base_retencion : x.total_iva, false},
                       {"7", x.ica, base_retencion, true}};
    // The amounts are checked before the array is opened, so that a document without withholdings
    // gets neither an empty array nor finalTotalToPay.
    bool con_retencion = false;
    for (const auto &k : retenciones) con_retencion = con_retencion || k.r.monto != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("allHoldingsTaxTotals"));
        for (const auto &k : retenciones) {
            if (k.r.monto == 0) continue;
            // The invoice's ICA rate is per thousand: sent as a percentage.
            const bool ica_factura = tipo == 21 && k.ica;
            // Type 21 divides its ICA rate by ten: 9.66 per thousand goes as 0.966 percent. Other
            // types and the other two withholdings send the rate as stored.
            retencion_plemsi(j, k.id, texto(k.r.monto), ica_factura ? monto3(k.r.porcentaje / 10) : texto(k.r.porcentaje), k.base);
        }
        j.endArray();
        j.raw(QStringLiteral("finalTotalToPay"), texto(x.pagar));
    }
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
