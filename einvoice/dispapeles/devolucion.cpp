// DISPAPELES's document of the credit note of a sales return.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <functional>
#include "einvoice/dispapeles/piezas.h"

namespace ComposicionFE {

// Turns a sales return into one JSON object and returns its text. lea_nota first gathers the note,
// the invoice it refers to and the totals; from then on the function reads those, the
// configuration and the global fdm. A single writer is passed through the _dp helpers, which add
// the buyer, the period, the footer, the lines and the taxes to it between the members written
// here. The helpers must therefore be called while the root object is open, and the order of the
// calls is the order of the output.
QString nota_credito_dispapeles(const DocumentoFE &doc)
{
    const NotaFE nota = lea_nota(doc);
    const FacturaFE &fe = nota.documento;
    const ReferenciaFE &ref = nota.referencia;
    const TotalesFE &tot = fe.totales;
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const QString nit = fe.comprador.nit;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("idEmpresa"), conf_facturas("ID EMPRESA DISPAPELES"));
    j.value(QStringLiteral("usuario"), conf_facturas("USUARIO DISPAPELES"));
    j.value(QStringLiteral("contrasenia"), doc.token_clave);
    j.value(QStringLiteral("token"), doc.token_empresa);
    j.value(QStringLiteral("version"), QStringLiteral("21"));
    j.value(QStringLiteral("prefijo"), fe.cabecera.prefijo);
    j.raw(QStringLiteral("consecutivo"), numero_o_texto(fe.cabecera.numero));
    j.value(QStringLiteral("fechafacturacion"), fecha_guiones(fe.cabecera.fecha) + QLatin1Char('T') + hora(fe.cabecera.hora));
    j.value(QStringLiteral("idErp"), QString());
    j.raw(QStringLiteral("CantidadLineas"), texto(fe.cabecera.items));
    // The point of sale's own customer is not sent to the authority.
    const QString nit_pv =
        fe.cabecera.nit_punto_venta;
    // SI is the default: NO needs a configured point of sale NIT that equals the buyer's. The test
    // for empty keeps a blank setting from matching a buyer without a NIT.
    j.value(QStringLiteral("aplicafel"), !nit_pv.isEmpty() && nit_pv == nit.trimmed() ? QStringLiteral("NO") : QStringLiteral("SI"));
    j.value(QStringLiteral("codigovendedor"), fe.cabecera.vendedor);
    j.value(QStringLiteral("nombrevendedor"), fe.cabecera.nombre_vendedor);
    // The branch comes from the global fdm, not from doc, so the same return can give different
    // text in another session. Branch 0 leaves the member out.
    if (fdm->sucursal != 0) j.value(QStringLiteral("sucursal"), QString::number(fdm->sucursal));

    // The buyer: the detail customer with its key, else the return's.
    const QString paciente = fe.cabecera.paciente.trimmed();
    // Both conditions are needed: with the setting on but a blank patient key, the buyer is still
    // the return's own customer.
    const bool detalle =
        conf_facturas("ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE") == QLatin1String("SI") && !paciente.isEmpty();
    const QString comprador = detalle ? paciente : nit;
    // Key, person and city are all chosen by the same flag, so that one customer's key never goes
    // out with the other's data.
    adquiriente_dp(j, comprador, detalle ? fe.comprador.detalle : fe.comprador.tercero, detalle ? fe.comprador.ciudad_detalle : fe.comprador.ciudad,
                   fe.comprador, !detalle);

    j.value(QStringLiteral("tipodocumento"), QStringLiteral("2"));
    j.raw(QStringLiteral("codigoPlantillaPdf"), QStringLiteral("7"));
    // ref.fila can be null in either branch, so each read of it is guarded and falls back to an
    // empty string.
    if (ref.sin_referencia) {
        // A note without an invoice covers the day of the invoice's date.
        const QString d = ref.fila ? fecha_guiones(ref.fila->fecha) : QString();
        j.value(QStringLiteral("tipoOperacion"), QStringLiteral("22"));
        periodo_dp(j, d);
    } else {
        j.value(QStringLiteral("tipoOperacion"), QStringLiteral("20"));
        j.beginArray(QStringLiteral("listaFacturasModificadas"))
            .beginObject()
            .value(QStringLiteral("tipoDocumentoFacturaModificada"), QStringLiteral("1"))
            .value(QStringLiteral("prefijoFacturaModificada"), ref.fila ? ref.fila->prefijo : QString())
            .raw(QStringLiteral("consecutivoFacturaModificada"), numero_o_texto(ref.fila ? sin_ceros(ref.fila->numero) : QString()))
            .value(QStringLiteral("cufeFacturaModificada"), ref.fila ? ref.fila->cufe : QString())
            .value(QStringLiteral("fechaFacturaModificada"), ref.fila ? fecha_guiones(QVariant(ref.fila->fecha)) : QString())
            .endObject()
            .endArray();
    }
    j.raw(QStringLiteral("tiponota"), nota.completa() ? QStringLiteral("2") : QStringLiteral("1"));

    const double extra = tot.extra, total = tot.total;
    const double trm = fe.cabecera.trm;
    // Consumption and bag taxes and the discount come off the subtotal, and the additional amount
    // goes on: 1000 - 80 - 20 - 100 + 50 gives 850.
    const double bruto = tot.subtotal - tot.consumo - tot.bolsa - tot.descuento + tot.adicional;
    j.beginObject(QStringLiteral("pago"));
    j.value(QStringLiteral("moneda"), QStringLiteral("COP"));
    j.raw(QStringLiteral("totalimportebruto"), monto(bruto));
    j.raw(QStringLiteral("totalbaseimponible"), monto(bruto));
    // extra is signed, so subtracting it undoes its effect on the total: with a total of 950,
    // extra -50 and no additional amount, this is 1000.
    j.raw(QStringLiteral("totalbaseconimpuestos"), monto(total + tot.adicional - extra));
    j.raw(QStringLiteral("totalfactura"), texto(total));
    j.raw(QStringLiteral("tipocompra"), QStringLiteral("1"));
    j.raw(QStringLiteral("periododepagoa"), QStringLiteral("0"));
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(fe.cabecera.fecha));
    // A rate of exactly 1 means no exchange data. The currency above stays COP either way; the
    // foreign code is only added here, when there is one.
    if (trm != 1) {
        j.value(QStringLiteral("trm"), monto(trm));
        j.value(QStringLiteral("fechaTasaCambio"), fecha_guiones(fe.cabecera.fecha));
        const QString &iso = fe.cabecera.moneda_iso;
        if (!iso.isEmpty()) j.value(QStringLiteral("codigoMonedaCambio"), iso);
    }
    // The sign of extra picks the member, and the amount is written as positive: -50 becomes a
    // totalDescuento of 50. Zero writes neither.
    if (extra < 0) j.value(QStringLiteral("totalDescuento"), monto(-extra));
    if (extra > 0) j.value(QStringLiteral("totalCargos"), monto(extra));
    j.endObject();
    j.beginArray(QStringLiteral("listaMediosPagos")).beginObject().raw(QStringLiteral("medioPago"), QStringLiteral("1")).endObject().endArray();

    pie_dp(j, extra, total);

    const double f = fe.cabecera.factor;
    // These callbacks adapt the shared line writer to this note: the description is encoded and
    // the rate is taken from the line itself. The first one captures enc by reference, so o must
    // not outlive this function.
    LineasDp o;
    o.nombre = [&](const LineaFE &l) { return enc(l.descripcion); };
    o.tasa_inalc = [](const LineaFE &l) { return l.inalc_articulo; };
    lineas_dp(j, fe.lineas, f, o);
    if (!fe.notas.isEmpty()) j.value(QStringLiteral("observacion"), fe.notas);

    // The note's taxes and withholdings: the quantity of the first article with consumption tax
    // (the bag article left out; without one the tax itself), the bags' quantity by their article
    // alone (their lines carry the bag tax, not the consumption tax).
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR").trimmed();
    SumasDp s;
    if (tot.consumo != 0) {
        // Quantities are not added up: with the bag article at 3, then others at 5 and 2, q is 5.
        // A q still at 0 becomes 1, whether no article qualified or the first one had quantity 0.
        double q = 0;
        for (const TotalesFE::ConsumoArticulo &a : tot.consumo_articulos)
            if (a.articulo != bolsa) {
                q = a.cantidad;
                break;
            }
        s.consumo = q == 0 ? 1 : q;
    }
    if (tot.bolsa != 0) s.bolsas = tot.cantidad_bolsas;
    s.azucarada_unidad = tot.azucarada_unidad;
    s.azucarada_cantidad = tot.azucarada_cantidad;
    // Without this tax, both fields keep the defaults of SumasDp.
    if (tot.ultraprocesado != 0) {
        s.ultraprocesado_base = tot.ultraprocesado_base;
        s.ultraprocesado_porc = tot.ultraprocesado_tasa;
    }
    impuestos_dp(j, tot, s);
    // Closes the root object, so nothing more can be added to the document after this.
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
