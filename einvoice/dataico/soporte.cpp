// DATAICO's document of the purchase-side documents (support documents and their adjustment notes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/dataico/piezas.h"

namespace ComposicionFE {

// The support document ("support_doc": invoice 21, debit note 51) or its adjustment note
// ("support_doc_adjustment": return 24, credit note 52): the numbering, the discrepancy and the
// adjusted document of a note, the supplier as the customer, the charges, the withholding rates
// and the article lines (invoice, return) or the concept items by rate (notes).
QString documento_soporte_dataico(const DocumentoFE &doc)
{
    const DocumentoCompraFE x = documento_compra(doc);
    const int tipo = x.tipo;
    const auto d = [&](const char *c) { return x.d(c); };
    const auto n = [&](const char *c) { return x.n(c); };
    JsonWriter j(kCrLf);
    j.beginObject();
    if (!x.nota)
        j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(x.ajuste ? QStringLiteral("support_doc_adjustment") : QStringLiteral("support_doc"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    if (tipo == 51) j.value(QStringLiteral("currency"), QStringLiteral("COP")).value(QStringLiteral("prefix"), x.prefijo);
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(x.numero)));
    j.value(QStringLiteral("issue_date"), fecha_dmy(x.v("FECHA")));
    j.value(QStringLiteral("payment_date"), fecha_dmy(x.v("FECHA")));
    const auto pago = [&] {
        j.value(QStringLiteral("payment_means_type"), QStringLiteral("CREDITO"));
        j.value(QStringLiteral("payment_means"), QStringLiteral("INSTRUMENTO_NO_DEFINIDO"));
    };
    if (!x.ajuste) {
        // The invoice's supplier row says whether it is resident; the debit note's print data.
        const QString residente =
            tipo == 21 ? texto(fdm->Velmora.scalar(QStringLiteral("SELECT PROV_RESIDENTE FROM PROVEEDORES WHERE TERC_NIT = ?"), {x.nit})).trimmed()
                       : d("RESIDENTE");
        j.value(QStringLiteral("resident_type"), residente == QLatin1String("S") ? QStringLiteral("RESIDENTE") : QStringLiteral("NO_RESIDENTE"));
        pago();
    } else {
        static const QHash<int, QString> discrepancias{{10, QStringLiteral("DEVOLUCION_PARCIAL")}, {11, QStringLiteral("ANULACION")},
                                                       {12, QStringLiteral("REBAJA_DESCUENTO")},   {13, QStringLiteral("AJUSTE_PRECIO")},
                                                       {14, QStringLiteral("OTROS")}};
        const QString codigo = tipo == 24 ? QStringLiteral("DEVOLUCION_PARCIAL") : discrepancias.value(d("IDTIPONE").toInt());
        if (!codigo.isEmpty()) j.value(QStringLiteral("discrepancy_code"), codigo);
        j.value(QStringLiteral("generation_type"), QStringLiteral("POR_OPERACION"));
        pago();
        j.value(QStringLiteral("discrepancy_description"), tipo == 24 ? QStringLiteral("Devolucion del bien o servicio") : d("CONCEPTO"));
    }
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("resolution_number"), x.resolucion)
        .value(QStringLiteral("prefix"), x.prefijo)
        .endObject();
    if (x.ajuste) {
        j.value(QStringLiteral("source_document_issue_date"), fecha_dmy(x.fecha_ajustado));
        j.value(QStringLiteral("source_document_number"), x.nombre_ajustado);
        j.value(QStringLiteral("source_document_cuds"), x.codigo_ajustado);
    }
    if (!d("OBS").isEmpty()) j.beginArray(QStringLiteral("notes")).value(QString(), d("OBS")).endArray();
    cliente_dataico(j, x.nit, d(x.nota ? "TEL" : "TELEFONO"), x.proveedor, x.ciudad, x.proveedor.nombre1, x.proveedor.apellido1);
    cargos_dataico(j, n("DTOMONTO"), n("ADICIONAL"));

    // Only the rate of a withholding travels.
    const QString r = x.nota ? QStringLiteral("RT") : QStringLiteral("RTE");
    const auto m = [&](const QString &c) { return numero(x.v(c.toLatin1().constData())); };
    const struct
    {
        const char *categoria, *clase;
    } retenciones[] = {{"RET_FUENTE", "FTE"}, {"RET_IVA", "IVA"}};
    bool con_retencion = false;
    for (const auto &k : retenciones) con_retencion = con_retencion || m(r + QLatin1String(k.clase) + QStringLiteral("MONTO")) != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("retentions"));
        for (const auto &k : retenciones)
            if (m(r + QLatin1String(k.clase) + QStringLiteral("MONTO")) != 0)
                j.beginObject()
                    .value(QStringLiteral("tax_category"), QLatin1String(k.categoria))
                    .raw(QStringLiteral("tax_rate"), texto(m(r + QLatin1String(k.clase) + QStringLiteral("PORC"))))
                    .endObject();
        j.endArray();
    }

    j.beginArray(QStringLiteral("items"));
    if (!x.nota) {
        for (int i = 0; i < x.filas(); ++i) {
            if (x.v("ITEM", i).isNull()) continue; // a document without lines
            j.beginObject();
            j.value(QStringLiteral("sku"), x.d("ARTICULO", i));
            j.raw(QStringLiteral("quantity"), texto(x.n("CANT", i)));
            j.value(QStringLiteral("description"), x.d("ARTIDES", i));
            j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
            j.raw(QStringLiteral("price"), texto(x.precio_sin_iva(i)));
            if (x.n("DTOITPORC", i) != 0) j.raw(QStringLiteral("discount-rate"), texto(x.n("DTOITPORC", i)));
            j.beginArray(QStringLiteral("taxes"));
            j.beginObject().value(QStringLiteral("tax-category"), QStringLiteral("IVA")).raw(QStringLiteral("tax-rate"), texto(x.n("IVAPORC", i))).endObject();
            if (x.n("CONSUMO", i) != 0)
                j.beginObject()
                    .value(QStringLiteral("tax-category"), QStringLiteral("IMP_CONSUMO_LICOR"))
                    .raw(QStringLiteral("tax-amount"), monto(x.n("CONSUMO", i)))
                    .endObject();
            j.endArray();
            j.endObject();
        }
    } else {
        // The concept items by rate: exempt "00", 19 % "01", 5 % "02", 16 % "03".
        const struct
        {
            const char *sku, *base, *tasa;
        } conceptos[] = {{"00", "BASE0", "0"}, {"01", "BASE1", "19"}, {"02", "BASE2", "5"}, {"03", "BASE3", "16"}};
        for (const auto &c : conceptos) {
            if (n(c.base) == 0) continue;
            j.beginObject()
                .value(QStringLiteral("sku"), QLatin1String(c.sku))
                .raw(QStringLiteral("quantity"), QStringLiteral("1"))
                .value(QStringLiteral("description"), d("CONCEPTO"))
                .value(QStringLiteral("measuring-unit"), QStringLiteral("94"))
                .raw(QStringLiteral("price"), texto(n(c.base)))
                .beginArray(QStringLiteral("taxes"))
                .beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IVA"))
                .raw(QStringLiteral("tax-rate"), QLatin1String(c.tasa))
                .endObject()
                .endArray()
                .endObject();
        }
    }
    j.endArray();
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
