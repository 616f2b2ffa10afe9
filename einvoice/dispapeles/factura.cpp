// DISPAPELES's document of the sales invoice.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <functional>
#include "einvoice/dispapeles/piezas.h"

namespace ComposicionFE {

namespace {
// One additional field of the document or of a line.
void campo_dp(JsonWriter &j, const QString &nombre, const QString &valor, int orden_campo)
{
    // Writes one complete object, so the caller must already have an array open. The order goes
    // through raw as bare digits, while the name and the text go through value.
    j.beginObject()
        .value(QStringLiteral("nombreCampo"), nombre)
        .value(QStringLiteral("valorCampo"), valor)
        .raw(QStringLiteral("seccion"), QStringLiteral("0"))
        .raw(QStringLiteral("orden"), QString::number(orden_campo))
        .endObject();
}

// The additional fields: the note, the company's and the payment's texts, and in a foreign
// currency the totals in pesos.
void campos_adicionales_dp(JsonWriter &j, const FacturaFE &fe)
{
    // A trm of exactly 1 means the invoice is in pesos; any other value makes it a
    // foreign-currency one and adds the totals block below.
    const double trm = fe.cabecera.trm;
    const bool divisa = trm != 1;
    const QString obs = fe.notas, pie = observacion_fel(1), cabeza = observacion_fel(2);
    const auto campo = [&](const QString &nombre, const QString &valor, int orden_campo) { campo_dp(j, nombre, valor, orden_campo); };
    // This condition repeats the tests of the fields below, so the array is opened when at least
    // one of them will be written and an invoice with none has no empty list. A new field needs
    // its own test here too, or it is lost when the others are absent.
    if (divisa || !obs.isEmpty() || !pie.isEmpty() || !cabeza.isEmpty()) {
        j.beginArray(QStringLiteral("listaCamposAdicionales"));
        if (!obs.isEmpty()) campo(QStringLiteral("observacion"), obs, 0);
        if (!cabeza.isEmpty()) campo(QStringLiteral("empresa"), cabeza, 0);
        if (!pie.isEmpty()) campo(QStringLiteral("pago"), pie, 0);
        if (divisa) {
            const auto cop = [&](double valor) { return monto(division(valor, trm)); };
            campo(QStringLiteral("TotalesCop.FctConvCop"), monto(trm), 0);
            campo(QStringLiteral("TotalesCop.MonedaCop"), fe.cabecera.moneda, 0);
            // The subtotal and the total each fill two fields of this block, so a change to either
            // has to be made in both places.
            campo(QStringLiteral("TotalesCop.SubTotalCop"), cop(fe.totales.subtotal), 0);
            campo(QStringLiteral("TotalesCop.MntDctoCop"), cop(fe.totales.descuento), 0);
            campo(QStringLiteral("TotalesCop.MntRcgoCop"), cop(fe.totales.extra), 0);
            campo(QStringLiteral("TotalesCop.TotalBrutoFacturaCop"), cop(fe.totales.subtotal), 0);
            campo(QStringLiteral("TotalesCop.TotIvaCop"), cop(fe.totales.iva), 0);
            campo(QStringLiteral("TotalesCop.TotalNetoFacturaCop"), cop(fe.totales.total), 0);
            campo(QStringLiteral("TotalesCop.VlrPagarCop"), cop(fe.totales.total), 0);
        }
        j.endArray();
    }
}
} // namespace

// Builds the whole message in one pass: header, buyer, payment, additional fields, discount or
// charge, lines and taxes. The shared pieces write into the same JsonWriter, so each must be
// called while the root object is open and must close what it opens.
QString factura_dispapeles(const DocumentoFE &doc)
{
    const FacturaFE fe = lea_factura(doc);
    // The flag is compared after trimming and is case-sensitive: "S" turns contingency on and "s"
    // does not. It later decides aplicafel, the document type and the list of modified invoices.
    const bool contingencia = doc.contingencia.trimmed() == QLatin1String("S");
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const QString nit = fe.comprador.nit;
    // Kept in a variable because a contingency invoice writes it twice, as its own number and as
    // that of the invoice it refers to. It is written with raw, hence the pass through
    // numero_o_texto.
    const QString consecutivo = numero_o_texto(fe.cabecera.numero);
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("idEmpresa"), conf_facturas("ID EMPRESA DISPAPELES"));
    j.value(QStringLiteral("usuario"), conf_facturas("USUARIO DISPAPELES"));
    j.value(QStringLiteral("contrasenia"), doc.token_clave);
    j.value(QStringLiteral("token"), doc.token_empresa);
    j.value(QStringLiteral("version"), QStringLiteral("21"));
    j.value(QStringLiteral("prefijo"), fe.cabecera.prefijo);
    j.raw(QStringLiteral("consecutivo"), consecutivo);
    j.value(QStringLiteral("fechafacturacion"), fecha_guiones(fe.cabecera.fecha) + QLatin1Char('T') + hora(fe.cabecera.hora));
    j.value(QStringLiteral("idErp"), QString());
    j.raw(QStringLiteral("CantidadLineas"), texto(fe.cabecera.items));
    // The point of sale's own customer and a contingency numbering are not sent to the authority.
    const QString nit_pv =
        fe.cabecera.nit_punto_venta;
    // The test for an empty nit_pv keeps a point of sale without its own customer from matching a
    // buyer whose id is empty. The || binds tighter than the ?:, so either condition alone gives
    // "NO".
    j.value(QStringLiteral("aplicafel"),
            (!nit_pv.isEmpty() && nit_pv == nit.trimmed()) || contingencia ? QStringLiteral("NO") : QStringLiteral("SI"));
    j.value(QStringLiteral("codigovendedor"), fe.cabecera.vendedor);
    j.value(QStringLiteral("nombrevendedor"), fe.cabecera.nombre_vendedor);
    if (fdm->sucursal != 0) j.value(QStringLiteral("sucursal"), QString::number(fdm->sucursal));
    const QString &orden = fe.cabecera.orden;
    if (!orden.isEmpty())
        j.beginArray(QStringLiteral("listaOrdenesCompras")).beginObject().value(QStringLiteral("ordencompra"), orden).endObject().endArray();

    // The buyer: the detail customer with its key, else the invoice's.
    const QString paciente = fe.cabecera.paciente.trimmed();
    // Both the setting and a detail customer are needed. The flag then picks the id, the third
    // party and the city together, so the three describe the same person; the check digit and the
    // telephone still come from fe.comprador.
    const bool detalle =
        conf_facturas("ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE") == QLatin1String("SI") && !paciente.isEmpty();
    const QString comprador = detalle ? paciente : nit;
    const Ciudad &c = detalle ? fe.comprador.ciudad_detalle : fe.comprador.ciudad;
    adquiriente_dp(j, comprador, detalle ? fe.comprador.detalle : fe.comprador.tercero, c, fe.comprador, true);

    // Contingency wins over the country: it gives "5" even for a foreign buyer. Otherwise the
    // country of the city chosen above decides, "CO" giving "1" and any other code, an empty one
    // included, "4".
    const QString tipo = contingencia ? QStringLiteral("5") : c.pais_codigo == QLatin1String("CO") ? QStringLiteral("1") : QStringLiteral("4");
    j.value(QStringLiteral("tipodocumento"), tipo);
    // Type "4" has its own fixed template, 19; the other types use the one that comes with the
    // document.
    j.raw(QStringLiteral("codigoPlantillaPdf"), tipo == QLatin1String("4") ? QStringLiteral("19") : numero_o_texto(doc.rg_plan));
    const QString &tipofe = fe.cabecera.tipo_fe;
    // The single-digit "9" is padded to "09"; other values go as they are.
    j.value(QStringLiteral("tipoOperacion"), tipofe == QLatin1String("9") ? QStringLiteral("09") : tipofe);
    // A contingency invoice names itself here: the prefix and number are the ones already written
    // in its header.
    if (contingencia)
        j.beginArray(QStringLiteral("listaFacturasModificadas"))
            .beginObject()
            .value(QStringLiteral("tipoDocumentoFacturaModificada"), QStringLiteral("5"))
            .value(QStringLiteral("prefijoFacturaModificada"), fe.cabecera.prefijo)
            .raw(QStringLiteral("consecutivoFacturaModificada"), consecutivo)
            .endObject()
            .endArray();

    const double trm = fe.cabecera.trm, extra = fe.totales.extra, total = fe.totales.total;
    const bool divisa = trm != 1;
    // Consumption tax, bags and the discount leave the subtotal, and the additional amount joins
    // it. With subtotal 100000, consumo 2000, bolsa 500, descuento 7500 and adicional 0, both
    // bases go as 90000.00.
    const double bruto = fe.totales.subtotal - fe.totales.consumo - fe.totales.bolsa - fe.totales.descuento + fe.totales.adicional;
    j.beginObject(QStringLiteral("pago"));
    j.value(QStringLiteral("moneda"), QStringLiteral("COP"));
    j.raw(QStringLiteral("totalimportebruto"), monto(bruto));
    j.raw(QStringLiteral("totalbaseimponible"), monto(bruto));
    // The extra value is taken out because it travels apart as a discount or a charge: total
    // 107000 with extra 5000 and adicional 0 gives 102000.00, while totalfactura keeps 107000.
    j.raw(QStringLiteral("totalbaseconimpuestos"), monto(total + fe.totales.adicional - extra));
    j.raw(QStringLiteral("totalfactura"), texto(fe.totales.total));
    j.raw(QStringLiteral("tipocompra"), fe.cabecera.contado ? QStringLiteral("1") : QStringLiteral("2"));
    j.raw(QStringLiteral("periododepagoa"), texto(fe.cabecera.dias_vence));
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(fe.cabecera.vence));
    if (divisa) {
        j.value(QStringLiteral("trm"), monto(trm));
        j.value(QStringLiteral("fechaTasaCambio"), fecha_guiones(fe.cabecera.fecha));
        j.value(QStringLiteral("codigoMonedaCambio"), fe.cabecera.moneda);
    }
    // The sign of extra chooses the member and the amount goes as positive: -3000 gives
    // totalDescuento 3000.00. An extra of 0 writes neither.
    if (extra < 0) j.raw(QStringLiteral("totalDescuento"), monto(-extra));
    if (extra > 0) j.raw(QStringLiteral("totalCargos"), monto(extra));
    j.endObject();

    campos_adicionales_dp(j, fe);
    const QString &medio = fe.cabecera.medio_pago_dian;
    // Without a payment method the list still goes, with method 1.
    j.beginArray(QStringLiteral("listaMediosPagos"))
        .beginObject()
        .raw(QStringLiteral("medioPago"), medio.isEmpty() ? QStringLiteral("1") : numero_o_texto(medio))
        .endObject()
        .endArray();
    pie_dp(j, extra, total);

    const double f = fe.cabecera.factor;
    // The callbacks capture the writer and locals of this function by reference, so they are valid
    // only until it returns; lineas_dp calls them before that.
    LineasDp o;
    // Only the description is HTML-encoded; the lot and its expiry are appended afterwards as they
    // are. "Jarabe" with lot A12 becomes "Jarabe", a tab, "lote:A12 F.V.:" and the expiry.
    o.nombre = [&](const LineaFE &l) {
        QString nombre = enc(l.descripcion);
        if (!l.lote.isEmpty()) nombre += QStringLiteral("\tlote:") + l.lote + QStringLiteral(" F.V.:") + l.vence_lote;
        return nombre;
    };
    // Runs inside the open line object, after its tax kind. An invoice in pesos returns before
    // opening the array, so its lines lack the member altogether.
    o.tras_tipo = [&](const LineaFE &l) {
        if (!divisa) return;
        j.beginArray(QStringLiteral("listaCamposAdicionales"));
        campo_dp(j, QStringLiteral("Vlrunitariootradivisa"), monto(division(l.precio, trm)), 20);
        campo_dp(j, QStringLiteral("Vlrsubtotalotradivisa"), monto(division(l.subtotal, trm)), 20);
        j.endArray();
    };
    o.tasa_inalc = [](const LineaFE &l) { return l.inalc_porc; };
    lineas_dp(j, fe.lineas, f, o);

    // The document's taxes and withholdings: the quantity of the first article with consumption
    // tax (the bag article left out) and of the bags.
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR").trimmed();
    const TotalesFE &tot = fe.totales;
    // Starts with zeros and is filled only for the taxes that have an amount, the same tests with
    // which impuestos_dp decides whether to read these values.
    SumasDp s;
    if (tot.consumo != 0)
        for (const TotalesFE::ConsumoArticulo &a : tot.consumo_articulos)
            if (a.articulo != bolsa) {
                // The search stops at the first article that qualifies. If the bag article is the
                // only one listed, the quantity stays 0 and the per-unit base comes out as 0.00.
                s.consumo = a.cantidad;
                break;
            }
    // impuestos_dp divides the bag tax by this quantity: 300 over 5 bags gives a base of 60.00.
    if (tot.bolsa != 0) s.bolsas = tot.cantidad_bolsas;
    if (tot.azucarada != 0) {
        s.azucarada_unidad = tot.azucarada_unidad;
        s.azucarada_cantidad = tot.azucarada_cantidad;
    }
    if (tot.ultraprocesado != 0) {
        s.ultraprocesado_base = tot.ultraprocesado_base;
        s.ultraprocesado_porc = tot.ultraprocesado_tasa;
    }
    impuestos_dp(j, fe.totales, s);
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
