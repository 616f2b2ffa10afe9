// FACTURA1's document of the sales invoice.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <QDateTime>
#include "einvoice/factura1/piezas.h"

namespace ComposicionFE {

namespace {
// The receiver: its kind, ids, tax data, names, place and contact as the invoice sends them.
void receptor_factura_f1(LineasF1 &f, const FacturaFE &fe, const TerceroFE &t, const Ciudad &c, bool contingencia)
{
    const auto enc = [](const QString &x) { return Tfdm::Htmlencode(x); };
    const QString &nit = fe.comprador.nit;
    f.e("T", "tiporeceptor", t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    f.e("T", "tipoDocRec", t.codigo_id);
    // The receiver's id: its accounting NIT when it has another one, else the invoice's NIT
    // (without a first letter with the key).
    QString receptor = nit;
    // The accounting NIT is tested first and is sent whole: the setting that drops the letter
    // applies only to the invoice's own NIT.
    if (!t.nit_contable.isEmpty() && t.nit_contable != nit) {
        receptor = t.nit_contable;
    } else if (conf_facturas("ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA") == QLatin1String("SI") &&
               !nit.isEmpty() && nit.at(0) >= QLatin1Char('A') && nit.at(0) <= QLatin1Char('z')) {
        // Exactly one character is dropped, so A900123 becomes 900123 and AB900123 becomes
        // B900123. The test for an empty NIT comes before at(0), which needs at least one
        // character.
        receptor = nit.mid(1);
    }
    f.e("T", "nitreceptor", receptor);
    // The digit held in dv_dian wins over the buyer's; with both empty the element is left out.
    const QString dv = !t.dv_dian.isEmpty() ? t.dv_dian : fe.comprador.dv;
    if (!dv.isEmpty()) f.e("T", "digitoverificacion", dv);
    f.e("T", "obligacionesfiscalesreceptor", t.responsabilidad);
    f.e("T", "tributoreceptor", QStringLiteral("01"));
    f.r("T", "regimenreceptor", enc(t.regimen == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49")));
    f.r("T", "nombrereceptor", enc(t.nombre));
    f.r("T", "segnombrereceptor", enc(t.nombre2));
    // Each surname is escaped by itself and the blank is added between them, so a receiver without
    // surnames gets a single blank as its value.
    f.r("T", "apellidosreceptor", enc(t.apellido1) + QLatin1Char(' ') + enc(t.apellido2));
    f.r("T", "nombrecomercialreceptor", enc(t.naturaleza == QLatin1String("N") ? QString() : t.contacto));
    // Only in contingency does CO become COL; any other country code goes out as it is stored.
    f.e("T", "paisreceptor", contingencia && c.pais_codigo == QLatin1String("CO") ? QStringLiteral("COL") : c.pais_codigo);
    // The department is the first two digits of the city code: 05001 gives 05.
    f.e("T", "codigodepartamento", c.codigo.left(2));
    f.e("T", "departamentoreceptor", c.departamento);
    f.e("T", "codigociudadreceptor", c.codigo);
    f.e("T", "ciudadreceptor", c.ciudad);
    f.e("T", "codigopostal", t.postal);
    f.r("T", "direccionreceptor", enc(t.direccion));
    f.e("T", "telefonoreceptor", fe.comprador.telefono);
    f.e("T", "telefonomovilreceptor", fe.comprador.celular);
    f.e("T", "mailreceptor", t.correo);
    if (!t.email.isEmpty()) f.e("T", "mailreceptorcontacto", t.email);
}
// The foot discount (with a negative extra value) and the extra value as a charge.
void descuentos_y_cargos_f1(LineasF1 &f, const TotalesFE &totales)
{
    // A negative extra value acts as more discount and a positive one as a charge, so its sign
    // decides which block it enters and it never enters both.
    const double extra = totales.extra;
    const double subtotal = totales.subtotal;
    if (totales.descuento != 0 || extra < 0) {
        f.abre("Tssss", "Descuentos");
        f.abre("Tssssss", "Des");
        f.e("TTssss", "llaveComprobante", QStringLiteral("1"));
        f.e("TTssss", "razon", QStringLiteral("Descuento pie de factura"));
        f.e("TTssss", "coddescuento", QStringLiteral("01"));
        // With a negative extra value the stored percentage no longer fits the amount and is
        // worked out again: a discount of 1000 and an extra value of -500 on a subtotal of 30000
        // make 1500, which is 5 %. Otherwise the stored percentage is sent.
        f.e("TTTss", "porcentaje", extra < 0 ? monto(division(totales.descuento - extra, subtotal) * 100) : texto(totales.descuento_porc));
        f.e("TTTss", "basedescuento", texto(totales.subtotal));
        // Subtracting the negative extra value adds it to the discount: 1000 - (-500) = 1500, the
        // same sum the header sends as totaldescuentos.
        f.e("TTTss", "importe", monto(extra < 0 ? totales.descuento - extra : totales.descuento));
        f.cierra("Tssssss", "Des");
        f.cierra("Tssss", "Descuentos");
    }
    if (extra > 0) {
        f.abre("Tssss", "Cargos");
        f.abre("Tssssss", "Car");
        f.e("TTssss", "llaveComprobante", QStringLiteral("1"));
        f.e("TTssss", "razon", QStringLiteral("Valor Adicional Factura"));
        f.e("TTssss", "coddescuento", QStringLiteral("02"));
        // An extra value of 3000 on a subtotal of 60000 is a charge of 5 %.
        f.e("TTTss", "porcentaje", monto(division(extra * 100, subtotal)));
        f.e("TTTss", "baserecargo", texto(totales.subtotal));
        f.e("TTTss", "importe", monto(extra));
        f.cierra("Tssssss", "Car");
        f.cierra("Tssss", "Cargos");
    }
}
// The withholdings: outside contingency always, with zeros where there is none.
void retenciones_f1(ImpuestosF1 &imp, const TotalesFE &totales, bool contingencia)
{
    const QString z = QStringLiteral("0.00");
    // In contingency a block is written only when its amount is not zero. Outside it the block
    // goes out anyway, and a zero amount also forces the rate to zero, whatever percentage is
    // stored.
    if (totales.fuente.monto != 0 || !contingencia)
        imp.bloque({{"tipoImpuesto", QStringLiteral("06")},
                {"sssssssss|baseimpuestos", monto(totales.subtotal - totales.consumo)},
                {"tasa", totales.fuente.monto != 0 ? monto4(totales.fuente.porcentaje) : z},
                {"importe", monto(totales.fuente.monto)}});
    // The base is the VAT of the invoice, since this withholding is a share of that tax and not of
    // the sale.
    if (totales.iva_retenido.monto != 0 || !contingencia)
        imp.bloque({{"tipoImpuesto", QStringLiteral("05")},
                {"sssss|baseimpuestos", monto(totales.iva)},
                {"tasa", totales.iva_retenido.monto != 0 ? monto(totales.iva_retenido.porcentaje) : z},
                {"importe", monto(totales.iva_retenido.monto)}});
    // The rate is divided by ten, so a stored 9.66 is sent as 0.966; the zero rate is written with
    // four decimals.
    if (totales.ica.monto != 0 || !contingencia)
        imp.bloque({{"tipoImpuesto", QStringLiteral("07")},
                {"sssss|baseimpuestos", monto(totales.subtotal)},
                {"tasa", totales.ica.monto != 0 ? monto4(totales.ica.porcentaje / 10) : QStringLiteral("0.0000")},
                {"importe", monto(totales.ica.monto)}});
}
} // namespace

// Reads the invoice once and writes header, lines, taxes, and discounts with charges in that order
// into one text. Contingency changes the receiver's country code, the document type, its
// references, its date and time, and which withholdings appear.
QString factura_factura1(const DocumentoFE &doc)
{
    const FacturaFE fe = lea_factura(doc);
    // Only an S, with or without blanks around it, turns contingency on; an empty mark is a normal
    // invoice.
    const bool contingencia = doc.contingencia.trimmed() == QLatin1String("S");
    const QString nit = fe.comprador.nit;
    const QString &n = fe.cabecera.numero;
    const TerceroFE &t = fe.comprador.tercero;
    const Ciudad &c = fe.comprador.ciudad;
    LineasF1 f;

    f.linea(QStringLiteral("<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    f.linea(QStringLiteral("<Encabezado>"));
    f.e("", "llaveComprobante", QStringLiteral("1"));
    f.e("T", "nitemisor", fe.emisor.nit);
    if (fdm->sucursal == 0)
        f.e("T", "codSucursal", QStringLiteral("1"));
    else
        f.e("s", "codSucursal", QString::number(fdm->sucursal));
    f.e("T", "ciiuemisor", fe.emisor.actividad);
    receptor_factura_f1(f, fe, t, c, contingencia);
    // In contingency the type comes from the settings and the document refers to itself: its own
    // prefix and number appear both as the id and as the reference, with the invoice's original
    // date.
    if (contingencia) {
        f.e("T", "tipocomprobante", conf_facturas("TIPO DE CONTINGENCIA FACTURA ELECTRONICA A APLICAR"));
        f.e("T", "ncidfact", fe.cabecera.prefijo + n);
        f.e("T", "nccod", QStringLiteral("R1"));
        f.e("T", "nciddoc", fe.cabecera.prefijo + n);
        f.e("T", "ncfecha", fecha_guiones(fe.cabecera.fecha));
    } else {
        // The type depends on the receiver's country: anything other than CO, an empty code
        // included, gives 02.
        f.e("T", "tipocomprobante", c.pais_codigo != QLatin1String("CO") ? QStringLiteral("02") : QStringLiteral("01"));
    }
    f.e("T", "noresolucion", fe.cabecera.autorizacion);
    f.e("T", "prefijo", fe.cabecera.prefijo);
    f.e("T", "folio", n);
    // The clock is read once, so that date and time belong to the same moment even around
    // midnight. In contingency they replace the invoice's own, which is still sent in ncfecha.
    const QDateTime ahora = QDateTime::currentDateTime();
    f.e("T", "fecha", contingencia ? ahora.date().toString(QStringLiteral("yyyy-MM-dd")) : fecha_guiones(fe.cabecera.fecha));
    f.e("T", "hora", contingencia ? ahora.time().toString(QStringLiteral("HH:mm:ss")) : hora(fe.cabecera.hora));
    f.e("T", "xslt", QStringLiteral("2"));
    const QString &iso = fe.cabecera.moneda_iso;
    f.e("T", "moneda", iso.isEmpty() ? QStringLiteral("COP") : iso);
    // Consumption, bag and sugared drink taxes are part of the stored subtotal. They come off here
    // and are counted in totalimpuestos, so that they do not appear in both figures.
    f.e("T", "subtotal", monto(fe.totales.subtotal - fe.totales.consumo - fe.totales.bolsa - fe.totales.azucarada));
    f.e("T", "metodopago", fe.cabecera.contado ? QStringLiteral("1") : QStringLiteral("2"));
    f.e("T", "mediopago", fe.cabecera.medio_pago_dian);
    f.e("T", "fechavencimiento", fecha_guiones(fe.cabecera.vence));
    f.e("T", "terminospago", texto(fe.cabecera.dias_vence));
    const double base_a = fe.totales.base_no_excluida, base_b = fe.totales.base_inalc_detalle, gratis = fe.totales.gratis_todas.base;
    // The base of the lines given away joins the two taxed bases here.
    f.e("T", "baseimpuesto", monto(base_a + base_b + gratis));
    const double extra = fe.totales.extra;
    // A negative extra value is counted as discount: 1000 with an extra value of -500 gives 1500.
    // A positive one adds nothing here and goes out as totalcargos.
    const double descuentos = fe.totales.descuento - (extra < 0 ? extra : 0.0);
    // The discounts are added back to the total: a total of 118500 after 1500 of discounts was
    // 120000 before them.
    f.e("T", "totalsindescuento", monto(fe.totales.total + descuentos));
    f.e("T", "totaldescuentos", monto(descuentos));
    f.e("T", "extra1", monto(descuentos));
    f.e("T", "totalimpuestos", monto(fe.totales.iva + fe.totales.consumo + fe.totales.inalc + fe.totales.bolsa + fe.totales.azucarada +
                                     fe.totales.ultraprocesado));
    f.e("T", "totalimpuestosretenidos", monto(fe.totales.fuente.monto + fe.totales.iva_retenido.monto + fe.totales.ica.monto));
    f.e("T", "total", monto(fe.totales.total));
    // The words follow the amount to pay, as extra3 does, and not the total element.
    f.e("T", "montoletra", fdm->numero_a_letras(fe.totales.pagar));
    f.e("TTss", "extra4", QStringLiteral("0.00"));
    f.e("T", "extra3", miles(fe.totales.pagar));
    // The address and telephones of the prefix's branch, else the company's.
    const QString &direccion = fe.cabecera.direccion_sucursal.trimmed().isEmpty() ? fe.emisor.direccion : fe.cabecera.direccion_sucursal;
    // Address and telephones are chosen separately, so a branch with only an address still shows
    // the company's telephones. Blanks alone count as empty.
    const QString &telefonos = fe.cabecera.telefonos_sucursal.trimmed().isEmpty() ? fe.emisor.telefonos : fe.cabecera.telefonos_sucursal;
    f.e("T", "extra5", direccion);
    f.e("T", "extra6", telefonos);
    // These three sums are used twice, in the extra fields below and in the VAT blocks, which
    // keeps both in agreement.
    const SumaIva cero = fe.totales.cero(true);
    const SumaIva s19 = fe.totales.con_gratis(19);
    const SumaIva s5 = fe.totales.con_gratis(5);
    f.e("T", "extra9", miles(cero.base));
    f.e("T", "extra7", miles(s19.base));
    f.e("T", "extra12", miles(s19.iva));
    f.e("T", "extra8", miles(s5.base));
    f.e("T", "extra13", miles(s5.iva));
    f.e("T", "extra15", miles(fe.totales.consumo));
    f.e("T", "extra16", miles(fe.totales.bolsa));
    const QString obs = fe.notas, pie = observacion_fel(1), cabeza = observacion_fel(2);
    if (!obs.isEmpty() || !pie.isEmpty()) {
        // The dash appears only between two texts that are both present: notes A and foot text B
        // give A - B, and either one alone goes out without it.
        const QString libre = obs.isEmpty() ? pie : pie.isEmpty() ? obs : obs + QStringLiteral(" - ") + pie;
        f.e("TTss", "textolibre", libre);
    }
    if (!cabeza.isEmpty()) f.e("TTss", "extra2", cabeza);
    const double trm = fe.cabecera.trm;
    // A rate of exactly 1 means no conversion, so neither the rate nor its date is sent.
    if (trm != 1) {
        f.e("T", "tasacambio", monto(trm));
        f.e("T", "fechatasacambio", fecha_guiones(fe.cabecera.fecha));
    }
    if (extra > 0) f.e("T", "totalcargos", monto(extra));
    f.e("T", "tipoOpera", QStringLiteral("10"));
    if (fe.totales.anticipo != 0) f.e("T", "totalAnticipo", monto(fe.totales.anticipo));
    if (!fe.cabecera.periodo_inicio.isEmpty()) f.e("T", "Fechainicial", fe.cabecera.periodo_inicio);
    if (!fe.cabecera.periodo_fin.isEmpty()) f.e("T", "FechaFin", fe.cabecera.periodo_fin);
    const QString &orden = fe.cabecera.orden;
    if (!orden.isEmpty()) f.e("T", "ordenCompra", orden);
    f.linea(QStringLiteral("</Encabezado>"));

    // The lines.
    DetalleF1 o;
    // Set before detalle_f1 is called, which receives the options with the lines; here the rate
    // comes from each line's inalc_porc.
    o.tasa_inalc = [](const LineaFE &l) { return l.inalc_porc; };
    detalle_f1(f, fe.lineas, o);

    // The tax summary, its blocks numbered without gaps.
    f.abre("Ts", "Impuestos");
    ImpuestosF1 imp{f};
    imp.iva(fe.totales, cero, s19, s5);
    // The article set up for the bags is skipped, because the bags get their own block of type 22
    // below and would otherwise be listed under two taxes.
    if (fe.totales.consumo != 0)
        for (const TotalesFE::ConsumoArticulo &a : fe.totales.consumo_articulos)
            if (a.articulo != conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR").trimmed()) imp.unitario("02", a.cantidad, a.consumo);
    if (fe.totales.bolsa != 0) imp.unitario("22", fe.totales.cantidad_bolsas, fe.totales.bolsa);
    // The same imp is passed on so that the withholdings continue the numbering of the blocks
    // before them.
    retenciones_f1(imp, fe.totales, contingencia);
    f.cierra("Ts", "Impuestos");

    descuentos_y_cargos_f1(f, fe.totales);
    f.linea(QStringLiteral("</Factura>"));
    return f.texto;
}

} // namespace ComposicionFE
