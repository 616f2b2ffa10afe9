// DISPAPELES's document of the customer debit and credit notes.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <functional>
#include "einvoice/dispapeles/piezas.h"

namespace ComposicionFE {

// The customer debit and credit notes (document type 3 both): one message with one detail line,
// the note's taxes and withholdings, the invoice it modifies or the month it covers, and its own
// currency; every text JSON-escaped, the three the provider decodes also HTML-encoded.
QString nota_cliente_dispapeles(const DocumentoFE &doc)
{
    // Everything about the note comes from this one reading; doc is used again only for the
    // credentials, the prefix, the number and the invoice check.
    const NotaClienteFE n = lea_nota_cliente(doc);
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    // Called before the writer exists, so a note rejected here by an exception leaves no
    // half-written message.
    n.exija_factura(doc);
    const QString &nit = n.nit;
    const TerceroFE &t = n.cliente;
    // The trailing underscore matters: a local called monto would hide the function monto, which
    // formats the amounts below.
    const double monto_ = n.monto, total = n.total, extra = n.extra, iva = n.iva;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("idEmpresa"), conf_facturas("ID EMPRESA DISPAPELES"));
    j.value(QStringLiteral("usuario"), conf_facturas("USUARIO DISPAPELES"));
    j.value(QStringLiteral("contrasenia"), doc.token_clave);
    j.value(QStringLiteral("token"), doc.token_empresa);
    j.value(QStringLiteral("version"), QStringLiteral("21"));
    j.value(QStringLiteral("prefijo"), doc.prefijo);
    // The number is written raw, and JSON does not accept a number with leading zeros, hence
    // sin_ceros before numero_o_texto. The number of the modified invoice gets the same treatment.
    j.raw(QStringLiteral("consecutivo"), numero_o_texto(sin_ceros(doc.numero)));
    j.value(QStringLiteral("fechafacturacion"), fecha_guiones(QVariant(n.fecha)) + QLatin1Char('T') + n.hora);
    j.value(QStringLiteral("idErp"), QString());
    j.raw(QStringLiteral("CantidadLineas"), QStringLiteral("1"));
    j.value(QStringLiteral("aplicafel"), QStringLiteral("SI"));
    j.value(QStringLiteral("codigovendedor"), n.cobrador);
    j.value(QStringLiteral("nombrevendedor"), n.nombre_cobrador);
    if (fdm->sucursal != 0) j.value(QStringLiteral("sucursal"), QString::number(fdm->sucursal));

    // adquiriente_dp reads just the check digit and the telephone from its ParteFE argument, so
    // those two are enough; the rest of the buyer comes from the third party and the city.
    ParteFE parte;
    parte.dv = t.dv;
    parte.telefono = n.telefono;
    adquiriente_dp(j, nit, t, n.ciudad, parte, true);

    j.value(QStringLiteral("tipodocumento"), QStringLiteral("3"));
    j.raw(QStringLiteral("codigoPlantillaPdf"), QStringLiteral("7"));
    // Two choices make four codes: with an invoice, 30 for debit and 20 for credit; without one,
    // 32 and 22. The same n.referencia decides the block that follows, so the code and the block
    // agree.
    j.value(QStringLiteral("tipoOperacion"), n.referencia ? (n.debito ? QStringLiteral("30") : QStringLiteral("20"))
                                                          : (n.debito ? QStringLiteral("32") : QStringLiteral("22")));
    // The two branches exclude each other: a note carries either the invoice it modifies, with its
    // CUFE and date, or a period.
    if (n.referencia) {
        j.beginArray(QStringLiteral("listaFacturasModificadas"))
            .beginObject()
            .value(QStringLiteral("tipoDocumentoFacturaModificada"), QStringLiteral("1"))
            .value(QStringLiteral("prefijoFacturaModificada"), n.prefijo_factura)
            .raw(QStringLiteral("consecutivoFacturaModificada"), numero_o_texto(sin_ceros(n.numero_factura)))
            .value(QStringLiteral("cufeFacturaModificada"), n.factura_cufe)
            .value(QStringLiteral("fechaFacturaModificada"), fecha_guiones(QVariant(n.factura_fecha)))
            .endObject()
            .endArray();
    } else {
        periodo_dp(j, fecha_guiones(n.periodo));
    }
    j.raw(QStringLiteral("tiponota"), numero_o_texto(n.tipo));

    j.beginObject(QStringLiteral("pago"));
    j.value(QStringLiteral("moneda"), QStringLiteral("COP"));
    // The note has a single amount before taxes, so it serves as gross amount and as taxable base,
    // and again as the line's price without taxes.
    j.raw(QStringLiteral("totalimportebruto"), monto(monto_));
    j.raw(QStringLiteral("totalbaseimponible"), monto(monto_));
    j.raw(QStringLiteral("totalbaseconimpuestos"), monto(total));
    j.raw(QStringLiteral("totalfactura"), texto(total));
    // The kind of purchase and the term are fixed at 1 and 0 days, whatever the note says; the due
    // date below does depend on it.
    j.raw(QStringLiteral("tipocompra"), QStringLiteral("1"));
    j.raw(QStringLiteral("periododepagoa"), QStringLiteral("0"));
    // A debit note has its own due date; a credit note uses its issue date.
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(QVariant(n.debito ? n.vence : n.fecha)));
    // The currency member above stays "COP"; a rate other than 1 adds the rate, its date (the
    // note's own) and the other currency.
    if (n.trm != 1) {
        j.value(QStringLiteral("trm"), monto(n.trm));
        j.value(QStringLiteral("fechaTasaCambio"), fecha_guiones(QVariant(n.fecha)));
        j.value(QStringLiteral("codigoMonedaCambio"), n.moneda);
    }
    if (extra < 0) j.value(QStringLiteral("totalDescuento"), monto(-extra));
    if (extra > 0) j.value(QStringLiteral("totalCargos"), monto(extra));
    j.endObject();
    j.beginArray(QStringLiteral("listaMediosPagos")).beginObject().raw(QStringLiteral("medioPago"), QStringLiteral("1")).endObject().endArray();
    // A share of a zero total is 0.00.
    if (extra < 0)
        j.beginArray(QStringLiteral("listaDescuentos"))
            .beginObject()
            .value(QStringLiteral("codigoDescuento"), QStringLiteral("00"))
            .raw(QStringLiteral("porcentajeDescuento"), monto(division(-extra * 100, total - extra)))
            .raw(QStringLiteral("descuento"), monto(-extra))
            .value(QStringLiteral("descripcion"), QStringLiteral("Descuento final"))
            .endObject()
            .endArray();
    // Writes nothing unless extra is positive, and the discount list above needs it negative, so a
    // note never carries both.
    cargo_dp(j, extra, total);

    // The taxes of the line and of the note: VAT, then the taxes 34 and 35 when they have amounts.
    const auto impuestos = [&] {
        // Writes objects without opening a list, so the caller must have one open. The VAT entry
        // goes even when its rate and amount are 0, which keeps both lists from being empty.
        j.beginObject()
            .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("01"))
            .raw(QStringLiteral("porcentaje"), texto(n.iva_porc))
            .raw(QStringLiteral("valorImpuestoRetencion"), monto(iva))
            .raw(QStringLiteral("baseimponible"), monto(monto_))
            .boolean(QStringLiteral("isAutoRetenido"), false)
            .endObject();
        // The base is worked back from the tax with the fixed rate 38: a tax of 380 gives 10.00.
        // The rate appears both as text and as the divisor, and the two must change together.
        if (n.azucarada != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("34"))
                .raw(QStringLiteral("porcentaje"), QStringLiteral("38"))
                .raw(QStringLiteral("baseimponible"), monto(n.azucarada / 38))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(n.azucarada))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        // At the fixed 20 percent the base is five times the tax: 2000 gives 10000.00. Changing
        // the rate means changing the factor as well.
        if (n.ultraprocesado != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("35"))
                .raw(QStringLiteral("porcentaje"), QStringLiteral("20"))
                .raw(QStringLiteral("valorImpuestoRetencion"), monto(n.ultraprocesado))
                .raw(QStringLiteral("baseimponible"), monto(n.ultraprocesado * 5))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
    };
    // The note's concept stands in for a product: one line with fixed code and unit and quantity
    // 1.00, so the unit value equals the line total. CantidadLineas above is fixed at 1 to match.
    j.beginArray(QStringLiteral("listaDetalle")).beginObject();
    j.value(QStringLiteral("codigoproducto"), QStringLiteral("01"));
    j.raw(QStringLiteral("tipocodigoproducto"), QStringLiteral("999"));
    j.value(QStringLiteral("nombreProducto"), enc(n.concepto));
    j.raw(QStringLiteral("cantidad"), QStringLiteral("1.00"));
    j.raw(QStringLiteral("unidadmedida"), QStringLiteral("94"));
    j.raw(QStringLiteral("preciosinimpuestos"), monto(monto_));
    j.raw(QStringLiteral("preciototal"), monto(total));
    j.raw(QStringLiteral("valorunitario"), texto(total));
    // The rate alone decides: nonzero gives 1 and zero gives 3. Code 2, which invoice lines use
    // for an excluded tariff, is not produced here.
    j.raw(QStringLiteral("tipoImpuesto"), n.iva_porc != 0 ? QStringLiteral("1") : QStringLiteral("3"));
    // This is the line's own discount, separate from the final one taken from extra: 5 percent of
    // an amount of 200000 gives 10000.00.
    if (n.descuento_porc != 0)
        j.beginArray(QStringLiteral("listaDescuentos"))
            .beginObject()
            .value(QStringLiteral("codigoDescuento"), QStringLiteral("00"))
            .raw(QStringLiteral("porcentajeDescuento"), monto(n.descuento_porc))
            .raw(QStringLiteral("descuento"), monto(monto_ * n.descuento_porc / 100))
            .value(QStringLiteral("descripcion"), QStringLiteral("Descuento item"))
            .endObject()
            .endArray();
    // The same entries are written twice, here inside the line and below for the whole note; with
    // a single line the two lists share their amounts.
    j.beginArray(QStringLiteral("listaImpuestos"));
    impuestos();
    j.endArray();
    j.endObject().endArray();
    if (!n.observacion.isEmpty()) j.value(QStringLiteral("observacion"), n.observacion);
    j.beginArray(QStringLiteral("listaImpuestos"));
    impuestos();
    // Added to the list that is still open, after the taxes, so the withholdings appear at note
    // level and not in the line.
    retenciones_dp(j, n.fuente, n.iva_retenido, n.ica, monto_, monto_);
    j.endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
