// DATAICO's document of the purchase-side documents (support documents and their adjustment notes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "platform/rounding.h"
#include "einvoice/dataico/piezas.h"

namespace ComposicionFE {

// The support document ("support_doc": invoice 21, debit note 51) or its adjustment note
// ("support_doc_adjustment": return 24, credit note 52): the numbering, the discrepancy and the
// adjusted document of a note, the supplier as the customer, the charges, the withholding rates
// and the article lines (invoice, return) or the concept items by rate (notes).
QString documento_soporte_dataico(const DocumentoFE &doc)
{
    const SoporteFE x = lea_soporte(doc);
    const int tipo = x.tipo;
    // Two separate flags shape the document: ajuste picks the object name and the discrepancy and
    // source document members, nota picks concept items over article lines. Return 24 therefore
    // has ajuste without nota, debit note 51 nota without ajuste, and credit note 52 both.
    const bool nota = x.nota(), ajuste = x.ajuste();
    JsonWriter j(kCrLf);
    j.beginObject();
    // Notes 51 and 52 go without the "actions" object.
    if (!nota)
        j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(ajuste ? QStringLiteral("support_doc_adjustment") : QStringLiteral("support_doc"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    // The debit note carries its prefix twice, here and again inside "numbering".
    if (tipo == 51) j.value(QStringLiteral("currency"), QStringLiteral("COP")).value(QStringLiteral("prefix"), x.prefijo);
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(x.numero)));
    j.value(QStringLiteral("issue_date"), fecha_dmy(x.fecha));
    j.value(QStringLiteral("payment_date"), fecha_dmy(x.fecha));
    // Shared by both branches below, which call it at different points: after the resident type,
    // or between the generation type and the discrepancy description. It captures j by reference,
    // so it writes into whichever object is open.
    const auto pago = [&] {
        j.value(QStringLiteral("payment_means_type"), QStringLiteral("CREDITO"));
        j.value(QStringLiteral("payment_means"), QStringLiteral("INSTRUMENTO_NO_DEFINIDO"));
    };
    if (!ajuste) {
        // The invoice's supplier row says whether it is resident; the debit note's print data.
        const bool residente = tipo == 21 ? x.residente_proveedor : x.residente_impreso.value_or(false);
        // A debit note whose print data has no residence value counts as NO_RESIDENTE, through
        // value_or(false).
        j.value(QStringLiteral("resident_type"), residente ? QStringLiteral("RESIDENTE") : QStringLiteral("NO_RESIDENTE"));
        pago();
    } else {
        static const QHash<int, QString> discrepancias{{10, QStringLiteral("DEVOLUCION_PARCIAL")}, {11, QStringLiteral("ANULACION")},
                                                       {12, QStringLiteral("REBAJA_DESCUENTO")},   {13, QStringLiteral("AJUSTE_PRECIO")},
                                                       {14, QStringLiteral("OTROS")}};
        // A return has a fixed code; a credit note looks up its tipo_nota. "12" gives
        // REBAJA_DESCUENTO, while "15" or text that is no number (toInt gives 0) finds no entry
        // and yields an empty string, so the next line leaves the member out.
        const QString codigo = tipo == 24 ? QStringLiteral("DEVOLUCION_PARCIAL") : discrepancias.value(x.tipo_nota.toInt());
        if (!codigo.isEmpty()) j.value(QStringLiteral("discrepancy_code"), codigo);
        j.value(QStringLiteral("generation_type"), QStringLiteral("POR_OPERACION"));
        pago();
        j.value(QStringLiteral("discrepancy_description"), tipo == 24 ? QStringLiteral("Devolucion del bien o servicio") : x.concepto);
    }
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("resolution_number"), x.autorizacion_numero)
        .value(QStringLiteral("prefix"), x.prefijo)
        .endObject();
    if (ajuste) {
        j.value(QStringLiteral("source_document_issue_date"), fecha_dmy(x.ajustado.fecha));
        j.value(QStringLiteral("source_document_number"), x.ajustado.nombre);
        j.value(QStringLiteral("source_document_cuds"), x.ajustado.codigo);
    }
    // Trimmed first, so an observation of blanks alone adds no "notes" array.
    const QString obs = x.observacion.trimmed();
    if (!obs.isEmpty()) j.beginArray(QStringLiteral("notes")).value(QString(), obs).endArray();
    cliente_dataico(j, x.nit, x.telefono, x.proveedor, x.ciudad, x.proveedor.nombre1, x.proveedor.apellido1);
    cargos_dataico(j, x.descuento, x.adicional);

    // Only the rate of a withholding travels.
    const struct
    {
        const char *categoria;
        // A reference into x, so the table copies no withholding and must not outlive x.
        const RetencionFE &r;
    } retenciones[] = {{"RET_FUENTE", x.fuente}, {"RET_IVA", x.iva_retenido}};
    // A first pass looks for any withheld amount, so that "retentions" is not opened just to stay
    // empty. The amount decides and the rate is sent: a withholding with a rate but a zero monto
    // is left out.
    bool con_retencion = false;
    for (const auto &k : retenciones) con_retencion = con_retencion || k.r.monto != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("retentions"));
        for (const auto &k : retenciones)
            if (k.r.monto != 0)
                j.beginObject()
                    .value(QStringLiteral("tax_category"), QLatin1String(k.categoria))
                    .raw(QStringLiteral("tax_rate"), texto(k.r.porcentaje))
                    .endObject();
        j.endArray();
    }

    // Opened in all cases, so a document whose lines are all vacia, or a note whose bases are all
    // zero, sends an empty array.
    j.beginArray(QStringLiteral("items"));
    if (!nota) {
        for (const LineaSoporteFE &l : x.lineas) {
            if (l.vacia) continue; // a document without lines
            j.beginObject();
            j.value(QStringLiteral("sku"), l.articulo);
            j.raw(QStringLiteral("quantity"), texto(l.cantidad));
            j.value(QStringLiteral("description"), l.descripcion);
            j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
            // The price before tax is worked out here from the line's price, quantity, consumption
            // tax and IVA rate, where partes_dataico finds it ready in the line. It is rounded to
            // four decimals with halves away from zero: 2.03125 becomes 2.0313.
            j.raw(QStringLiteral("price"), texto(Rounding::round(precio_sin_iva(l.precio, l.cantidad, l.consumo, l.iva_porc, x.impuestos_incluidos), 4,
                                                                 Rounding::Half::AwayFromZero)));
            if (l.descuento_porc != 0) j.raw(QStringLiteral("discount-rate"), texto(l.descuento_porc));
            j.beginArray(QStringLiteral("taxes"));
            // IVA is listed for each article line, also at rate zero.
            j.beginObject().value(QStringLiteral("tax-category"), QStringLiteral("IVA")).raw(QStringLiteral("tax-rate"), texto(l.iva_porc)).endObject();
            // The consumption tax travels as an amount, not a rate, and only when there is one.
            if (l.consumo != 0)
                j.beginObject()
                    .value(QStringLiteral("tax-category"), QStringLiteral("IMP_CONSUMO_LICOR"))
                    .raw(QStringLiteral("tax-amount"), monto(l.consumo))
                    .endObject();
            j.endArray();
            j.endObject();
        }
    } else {
        // The concept items by rate: exempt "00", 19 % "01", 5 % "02", 16 % "03".
        static const char *const skus[4] = {"00", "01", "02", "03"}, *const tasas[4] = {"0", "19", "5", "16"};
        // One index ties x.base, skus and tasas together, so their order must change in step; it
        // does not follow the size of the rate. With bases 0, 50000, 20000 and 0 the note sends
        // two items: "01" at price 50000 with rate 19, and "02" at 20000 with rate 5.
        for (int i = 0; i < 4; ++i) {
            // A rate without a base gives no item, and the skus of the others do not shift.
            if (x.base[i] == 0) continue;
            j.beginObject()
                .value(QStringLiteral("sku"), QLatin1String(skus[i]))
                .raw(QStringLiteral("quantity"), QStringLiteral("1"))
                .value(QStringLiteral("description"), x.concepto)
                .value(QStringLiteral("measuring-unit"), QStringLiteral("94"))
                .raw(QStringLiteral("price"), texto(x.base[i]))
                .beginArray(QStringLiteral("taxes"))
                .beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IVA"))
                .raw(QStringLiteral("tax-rate"), QLatin1String(tasas[i]))
                .endObject()
                .endArray()
                .endObject();
        }
    }
    // Closes the items, then the document object, then the root; text() is taken only after all
    // three.
    j.endArray();
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
