// DATAICO's document of the customer debit and credit notes.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "einvoice/dataico/piezas.h"

namespace ComposicionFE {

// The customer debit and credit notes: "debit_note"/"credit_note" with the invoice they modify
// (the credit note names an invoice this provider sent by its id), the customer, the charges and
// the one item; sent in UTF-8, every text escaped.
QString nota_cliente_dataico(const DocumentoFE &doc)
{
    const NotaClienteFE n = lea_nota_cliente(doc);
    // Checked before any JSON is written, so a note without its invoice ends in an exception and
    // never in a partial text. Either field missing is enough, even for a credit note that has
    // factura_uuid and would not send the number. The message names the document by
    // documento_electronico without its first three characters, so familia must be set here.
    if (n.factele.isEmpty() || n.prefijo_factura.isEmpty())
        throw std::runtime_error(QStringLiteral("%1 %2 no indica la factura que modifica; DATAICO la exige y no se envió.")
                                     .arg(doc.familia->documento_electronico.mid(3), doc.documento())
                                     .toStdString());
    // These three are references into n and are valid only while it lives.
    const QString &nit = n.nit;
    const TerceroFE &t = n.cliente;
    const Ciudad &c = n.ciudad;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(n.debito ? QStringLiteral("debit_note") : QStringLiteral("credit_note"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(doc.numero)));
    const QString numero_factura = n.prefijo_factura + sin_ceros(n.numero_factura);
    // The debit case is tested first, so a debit note names its invoice by code, number and date
    // even when factura_uuid is filled. Its date goes under "invoice_date" through fecha_guiones
    // and with no validity test, while the credit note uses "invoice_issue_date", fecha_dmy and a
    // test.
    if (n.debito) {
        j.value(QStringLiteral("invoice_cufe"), n.cufe_impreso);
        j.value(QStringLiteral("invoice_number"), numero_factura);
        j.value(QStringLiteral("invoice_date"), fecha_guiones(n.factura_fecha));
    } else if (!n.factura_uuid.isEmpty()) {
        j.value(QStringLiteral("invoice_id"), n.factura_uuid);
    } else {
        j.value(QStringLiteral("invoice_cufe"), n.cufe_impreso);
        // The credit note takes the number from factura_enviada, not the numero_factura composed
        // above, which serves the debit note alone.
        j.value(QStringLiteral("invoice_number"), n.factura_enviada);
        if (n.factura_fecha.isValid()) j.value(QStringLiteral("invoice_issue_date"), fecha_dmy(n.factura_fecha));
    }
    j.value(QStringLiteral("issue_date"), fecha_dmy(QVariant(n.fecha)));
    j.beginObject(QStringLiteral("numbering")).value(QStringLiteral("prefix"), doc.prefijo).boolean(QStringLiteral("flexible"), true).endObject();
    j.value(QStringLiteral("reason"), QStringLiteral("OTROS"));
    // Only the first given name and first family name go out, where partes_dataico joins both of
    // each.
    cliente_dataico(j, nit, n.telefono, t, c, t.nombre1, t.apellido1);
    cargos_dataico(j, n.descuento, n.adicional);
    // The whole note is one item of quantity 1, so the price is the full monto. With monto 50000
    // and iva_porc 19 it sends quantity 1, price 50000 and tax-rate 19; the tax amount itself is
    // not sent.
    j.beginArray(QStringLiteral("items")).beginObject();
    j.value(QStringLiteral("sku"), QStringLiteral("01"));
    j.raw(QStringLiteral("quantity"), QStringLiteral("1"));
    j.value(QStringLiteral("description"), n.concepto);
    j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
    j.raw(QStringLiteral("price"), texto(n.monto));
    if (n.descuento_porc != 0) j.raw(QStringLiteral("discount-rate"), texto(n.descuento_porc));
    // The IVA entry is written even when the rate is zero.
    j.beginArray(QStringLiteral("taxes"))
        .beginObject()
        .value(QStringLiteral("tax-category"), QStringLiteral("IVA"))
        .raw(QStringLiteral("tax-rate"), texto(n.iva_porc))
        .endObject()
        .endArray();
    j.endObject().endArray();
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
