// FACTURA1's document of the credit note of a sales return.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <QDateTime>
#include "einvoice/factura1/piezas.h"

namespace ComposicionFE {

namespace {
// The withholdings at source (its base with the consumption tax when the setting says so), on
// VAT and ICA, each when it has an amount.
void retenciones_nota_f1(ImpuestosF1 &imp, const TotalesFE &tot)
{
    // The test is for any amount other than zero, so a negative withholding would go out too. The
    // header adds up these same three amounts in totalimpuestosretenidos, which therefore agrees
    // with the blocks written here.
    if (tot.fuente.monto != 0) {
        const bool con_consumo = conf_facturas("INCLUIR IMPOCONSUMO EN BASE DE LA RETENCION EN LA FUENTE") == QLatin1String("SI");
        // The subtotal still holds the consumption tax, so it is taken off unless the setting
        // keeps it in: with a subtotal of 108000 and a consumption tax of 8000, the base is 108000
        // with SI and 100000 with any other value.
        imp.bloque({{"baseimpuestos", monto(con_consumo ? tot.subtotal : tot.subtotal - tot.consumo)},
                {"tipoImpuesto", QStringLiteral("06")},
                {"tasa", monto4(tot.fuente.porcentaje)},
                {"importe", monto(tot.fuente.monto)}});
    }
    // The base is the VAT itself and not the sale: 15 % withheld on a VAT of 19000 is 2850.
    if (tot.iva_retenido.monto != 0)
        imp.bloque({{"baseimpuestos", monto(tot.iva)},
                {"tipoImpuesto", QStringLiteral("05")},
                {"tasa", monto(tot.iva_retenido.porcentaje)},
                {"importe", monto(tot.iva_retenido.monto)}});
    // The ICA rate is divided by ten on its way out, so a stored 9.66 is sent as 0.966. Its base
    // is the full subtotal, with the consumption tax in it whatever the setting above says.
    if (tot.ica.monto != 0)
        imp.bloque({{"baseimpuestos", monto(tot.subtotal)},
                {"tipoImpuesto", QStringLiteral("07")},
                {"tasa", monto4(tot.ica.porcentaje / 10)},
                {"importe", monto(tot.ica.monto)}});
}

// The foot discount and the extra value as a charge.
void descuento_cargo_nota_f1(LineasF1 &f, const TotalesFE &tot)
{
    // The percentage is the stored one, not worked out again from the amount and the base as the
    // charge below does.
    if (tot.descuento != 0) {
        f.linea(QStringLiteral("<Descuentos>"));
        f.abre("T", "Des");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "razon", QStringLiteral("Descuento pie de factura"));
        f.e("TT", "coddescuento", QStringLiteral("01"));
        f.e("TT", "porcentaje", texto(tot.descuento_porc));
        f.e("TT", "basedescuento", texto(tot.subtotal));
        f.e("TT", "importe", monto(tot.descuento));
        f.cierra("T", "Des");
        f.linea(QStringLiteral("</Descuentos>"));
    }
    // Only a positive extra value makes a charge. The header writes totalcargos under the same
    // condition, so the two must change together or the document would announce a charge it does
    // not list.
    if (tot.extra > 0) {
        // A charge on a zero subtotal has no share of it: 0.00.
        f.linea(QStringLiteral("<Cargos>"));
        f.abre("T", "Car");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "razon", QStringLiteral("Valor Adicional Factura"));
        f.e("TT", "coddescuento", QStringLiteral("02"));
        // An extra value of 5000 on a subtotal of 200000 gives 5000 * 100 / 200000 = 2.5.
        f.e("TT", "porcentaje", monto(division(tot.extra * 100, tot.subtotal)));
        f.e("TT", "baserecargo", texto(tot.subtotal));
        f.e("TT", "importe", monto(tot.extra));
        f.cierra("T", "Car");
        f.linea(QStringLiteral("</Cargos>"));
    }
}

} // namespace

// Reads the whole note first and then writes it from top to bottom: header, lines, taxes, discount
// and charge. All of it goes into one text, so the order of the statements is the order of the
// elements.
QString nota_credito_factura1(const DocumentoFE &doc)
{
    // The lines in the procedure's order, as this provider's note lists them.
    const NotaFE nota = lea_nota(en_orden_del_procedimiento(doc));
    // The names from here on are mostly references into nota, which must stay in scope until the
    // text is complete.
    const FacturaFE &fe = nota.documento;
    const ReferenciaFE &ref = nota.referencia;
    const TotalesFE &tot = fe.totales;
    const QString nit = fe.comprador.nit;
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const TerceroFE &t = fe.comprador.tercero;
    const Ciudad &c = fe.comprador.ciudad;
    // The invoice the return corrects: its payment and order.
    const std::optional<NotaFE::Pago> &pago = nota.pago;
    LineasF1 f;

    // The whole document is UTF-8, and says so.
    f.linea(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    f.linea(QStringLiteral("<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    f.linea(QStringLiteral("<Encabezado>"));
    f.e("T", "llaveComprobante", QStringLiteral("1"));
    f.e("T", "nitemisor", fe.emisor.nit);
    f.e("T", "codSucursal", fdm->sucursal == 0 ? QStringLiteral("1") : QString::number(fdm->sucursal));
    f.e("T", "tiporeceptor", t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    f.e("T", "tipoDocRec", t.codigo_id);
    // The accounting NIT wins when it is filled and differs from the buyer's; otherwise the
    // buyer's own goes out.
    f.e("T", "nitreceptor", !t.nit_contable.isEmpty() && t.nit_contable != nit ? t.nit_contable : nit);
    // In effect dv_dian wins whenever it is filled, since an equal digit gives the same result.
    // The element is left out only when both are empty.
    const QString dv = !t.dv_dian.isEmpty() && t.dv_dian != fe.comprador.dv ? t.dv_dian : fe.comprador.dv;
    if (!dv.isEmpty()) f.e("T", "digitoverificacion", dv);
    f.e("T", "obligacionesfiscalesreceptor", t.responsabilidad);
    f.e("T", "tributoreceptor", QStringLiteral("01"));
    f.r("T", "regimenreceptor", enc(t.regimen == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49")));
    f.r("T", "nombrereceptor", enc(nota.nombre_impreso));
    receptor_f1(f, t, c);
    f.e("T", "telefonoreceptor", fe.comprador.telefono);
    f.e("T", "telefonomovilreceptor", fe.comprador.celular);
    f.e("T", "mailreceptor", t.correo);
    if (!t.email.isEmpty()) f.e("T", "mailreceptorcontacto", t.email);
    f.e("T", "tipocomprobante", QStringLiteral("91"));
    if (!fe.cabecera.autorizacion.trimmed().isEmpty()) f.e("T", "noresolucion", fe.cabecera.autorizacion.trimmed());
    f.e("T", "prefijo", fe.cabecera.prefijo);
    f.e("T", "folio", fe.cabecera.numero);
    f.e("T", "fecha", fecha_guiones(fe.cabecera.fecha));
    f.e("T", "hora", hora(fe.cabecera.hora));
    f.e("T", "xslt", QStringLiteral("5"));
    const QString &iso = fe.cabecera.moneda_iso;
    f.e("T", "moneda", iso.isEmpty() ? QStringLiteral("COP") : iso);
    // The taxes carried inside the subtotal come off here and are counted in totalimpuestos
    // instead: 100000 with 8000 of consumption tax and 60 of bag tax leaves 91940.
    f.e("T", "subtotal", monto(tot.subtotal - tot.consumo - tot.bolsa - tot.azucarada));
    // A note with no payment data counts as cash: method 1 here, and medium 1 below because its
    // medium is then empty.
    f.e("T", "metodopago", !pago || pago->contado ? QStringLiteral("1") : QStringLiteral("2"));
    const QString medio = pago ? pago->medio_dian : QString();
    f.e("T", "mediopago", medio.isEmpty() ? QStringLiteral("1") : medio);
    // The note's own date serves as its due date.
    f.e("T", "fechavencimiento", fecha_guiones(fe.cabecera.fecha));
    f.e("T", "baseimpuesto", monto(tot.base_no_excluida));
    f.e("T", "totalsindescuento", monto(tot.total));
    f.e("T", "totaldescuentos", monto(tot.descuento));
    f.e("T", "extra1", monto(tot.descuento));
    f.e("T", "extra4", QStringLiteral("0.00"));
    f.e("T", "totalimpuestos", monto(tot.iva + tot.consumo + tot.inalc + tot.bolsa + tot.azucarada + tot.ultraprocesado));
    f.e("T", "totalimpuestosretenidos", monto(tot.fuente.monto + tot.iva_retenido.monto + tot.ica.monto));
    f.e("T", "total", monto(tot.total));
    f.e("T", "extra3", miles(tot.pagar));
    f.e("T", "extra5", fe.emisor.direccion);
    f.e("T", "extra6", fe.emisor.telefonos);
    // A rate's lines given away whole join its base.
    const SumaIva cero = tot.cero();
    // The same three sums feed these extra fields and the VAT blocks of the tax summary, so both
    // places show the same bases.
    const SumaIva s19 = tot.con_gratis(19, false);
    const SumaIva s5 = tot.con_gratis(5, false);
    f.e("T", "extra9", miles(cero.base));
    f.e("T", "extra7", miles(s19.base));
    f.e("T", "extra12", miles(s19.iva));
    f.e("T", "extra8", miles(s5.base));
    f.e("T", "extra13", miles(s5.iva));
    f.e("T", "extra15", miles(tot.consumo));
    f.e("T", "extra16", miles(tot.bolsa));
    // The words spell out tot.pagar, the figure sent in extra3, and not tot.total, which goes in
    // the total element.
    f.e("T", "montoletra", fdm->numero_a_letras(tot.pagar));
    if (!fe.notas.isEmpty()) f.e("T", "textolibre", fe.notas);
    const QString cabeza = observacion_fel(2);
    if (!cabeza.isEmpty()) f.e("T", "extra2", cabeza);
    const double trm = fe.cabecera.trm;
    // A rate of exactly 1 means there is nothing to convert, and both exchange elements are left
    // out.
    if (trm != 1) {
        f.e("T", "tasacambio", monto(trm));
        f.e("T", "fechatasacambio", fecha_guiones(fe.cabecera.fecha));
    }
    if (tot.extra > 0) f.e("T", "totalcargos", monto(tot.extra));
    if (ref.sin_referencia) {
        // A note without an invoice covers the month of the invoice's date.
        f.e("T", "tipoOpera", QStringLiteral("22"));
        f.abre("T", "periodoFacturacion");
        // Without an invoice row, or with an invalid date in it, the period element stays but is
        // empty. A date of 15 February in a leap year gives the 1st and the 29th.
        if (ref.fila && ref.fila->fecha.isValid()) {
            const QDate d = ref.fila->fecha;
            f.e("TT", "FechaInicial", fecha_guiones(QDate(d.year(), d.month(), 1)));
            f.e("TT", "FechaFin", fecha_guiones(QDate(d.year(), d.month(), d.daysInMonth())));
        }
        f.cierra("T", "periodoFacturacion");
    } else {
        f.e("T", "tipoOpera", QStringLiteral("20"));
        f.e("T", "ncidfact", fe.cabecera.prefijo + fe.cabecera.numero);
        f.e("T", "nccod", nota.completa() ? QStringLiteral("2") : QStringLiteral("1"));
        f.e("T", "nciddoc", ref.numero_enviado());
        // The invoice row may be missing even when the note has a reference, so it is tested
        // before each use and an empty value is passed in its place.
        f.e("T", "ncuuid", ref.fila ? ref.fila->cufe : QString());
        f.e("T", "ncfecha", ref.fila ? fecha_guiones(ref.fila->fecha) : QString());
    }
    const QString orden = pago ? pago->orden : QString();
    if (!orden.isEmpty()) f.e("T", "ordenCompra", orden);
    f.linea(QStringLiteral("</Encabezado>"));

    // The lines; the invoice line of a return line is the invoice's line of the same number.
    DetalleF1 o;
    // The options must be set before detalle_f1 is called. The rate is a function because each
    // line brings its own; the return reads it from inalc_articulo, the sales invoice from
    // inalc_porc.
    o.precio4 = true;
    o.solo_base_excluida = true;
    o.tasa_inalc = [](const LineaFE &l) { return l.inalc_articulo; };
    detalle_f1(f, fe.lineas, o);

    // The tax summary, its blocks numbered without gaps.
    f.abre("Ts", "Impuestos");
    ImpuestosF1 imp{f};
    // VAT goes first. The consumption, bag and withholding blocks follow on this same imp, so that
    // one numbering runs through them all.
    imp.iva(tot, cero, s19, s5);
    if (tot.consumo != 0)
        for (const TotalesFE::ConsumoArticulo &a : tot.consumo_articulos) imp.unitario("02", a.cantidad, a.consumo);
    // The bags' quantity by their article alone: their lines carry the bag tax, not the consumption tax.
    if (tot.bolsa != 0)
        imp.unitario("22", tot.cantidad_bolsas, tot.bolsa);
    retenciones_nota_f1(imp, tot);
    f.cierra("Ts", "Impuestos");

    // Discount and charge stand beside the tax summary, not inside it, so they wait until it is
    // closed.
    descuento_cargo_nota_f1(f, tot);
    f.linea(QStringLiteral("</Factura>"));
    return f.texto;
}

} // namespace ComposicionFE
