// FACTURATECH's document of the sales invoice.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <stdexcept>
#include "einvoice/facturatech/piezas.h"

namespace ComposicionFE {

// Builds the sales invoice as one FACTURA document from the data that lea_factura reads, and
// returns its text. Control runs straight down: header, issuer, buyer, totals, numbering, taxes
// and withholdings, currency, payment, items, order and notes, each appended to the writer x as it
// is reached. The shared pieces write the larger groups, while settings read through conf_facturas
// and conf_pos change the buyer's name, the articles listed under consumption tax and the base of
// the income withholding. A tax group opened by tim stays open until its own fin, so its imp calls
// must stand between the two.
QString factura_facturatech(const DocumentoFE &doc)
{
    const FacturaFE fe = lea_factura(doc);
    const QString nit = fe.comprador.nit;
    const QString &n = fe.cabecera.numero;
    XmlWriter x;
    GruposFT g{x};
    const auto e = [&](const char *nombre, const QString &valor) { g.e(nombre, valor); };
    const auto grupo = [&](const char *nombre) { g.grupo(nombre); };
    const auto fin = [&](const char *nombre) { g.fin(nombre); };
    const QString &cop = kCop;
    const EmisorFE &emisor = fe.emisor;
    const QString &empresa_nit = emisor.nit;

    x.open(QStringLiteral("FACTURA"));
    grupo("ENC");
    e("ENC_1", QStringLiteral("INVOIC"));
    e("ENC_2", empresa_nit);
    e("ENC_3", nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", fe.cabecera.prefijo + n);
    e("ENC_7", fecha_guiones(fe.cabecera.fecha));
    e("ENC_8", hora(fe.cabecera.hora) + QStringLiteral("-05:00"));
    // Export, contingency numbering or a normal invoice.
    QString tipo = QStringLiteral("01");
    // The order of the tests matters: a buyer outside country 169 gets 02 even when the invoice
    // also uses contingency numbering.
    if (fe.comprador.pais_id != QLatin1String("169"))
        tipo = QStringLiteral("02");
    else if (fe.cabecera.contingencia)
        tipo = QStringLiteral("03");
    e("ENC_9", tipo);
    e("ENC_10", cop);
    e("ENC_15", texto(fe.cabecera.items));
    e("ENC_20", doc.modo_debug ? QStringLiteral("2") : QStringLiteral("1"));
    e("ENC_21", QStringLiteral("10"));
    fin("ENC");

    const QString &regimen = emisor.regimen;
    emisor_ft(g, emisor, fe.cabecera.prefijo, regimen, regimen == QLatin1String("01") ? QStringLiteral("IVA") : QStringLiteral("INC"));

    // The buyer; its name may come from the observations ("NOMBRE:" name ":"), the closing colon
    // sought from the second character after the marker.
    const TerceroFE &t = fe.comprador.tercero;
    QString nombre = t.nombre;
    // This copy serves twice, as the source of the buyer's name and as the closing note, where the
    // text still includes the marker.
    const QString obs = fe.notas;
    if (conf_facturas("ENVIAR NOMBRE DEL CLIENTE EN OBSERVACIONES EN FACTURA ELECTRONICA") == QLatin1String("SI")) {
        const int p = obs.indexOf(QLatin1String("NOMBRE:"));
        // In "NOMBRE:ANA:" the marker is at 0 and the search starts at 8, so the closing colon is
        // found at 10 and mid(7, 3) gives ANA. Without the marker or the closing colon, q is -1
        // and the registered name stays.
        const int q = p < 0 ? -1 : obs.indexOf(QLatin1Char(':'), p + 8);
        if (q >= 0) nombre = obs.mid(p + 7, q - p - 7);
    }
    // The fiscal address in DFA_8 is the same one that goes into ADQ_10; the return passes the
    // address of the buyer's tercero instead.
    adquiriente_ft(g, fe.comprador, nombre, fe.comprador.direccion);
    totales_ft(g, fe.totales);

    grupo("DRF");
    e("DRF_1", fe.cabecera.autorizacion);
    e("DRF_2", fecha_guiones(fe.cabecera.autorizacion_fecha));
    e("DRF_3", fecha_guiones(fe.cabecera.autorizacion_vence));
    e("DRF_4", fe.cabecera.prefijo);
    e("DRF_5", sin_ceros(fe.cabecera.autorizacion_inicial));
    e("DRF_6", sin_ceros(fe.cabecera.autorizacion_final));
    fin("DRF");

    // Taxes: the VAT group always, the other taxes and the withholdings when they have an amount.
    const auto tim = [&](bool retencion, double valor) { tim_ft(g, retencion, valor); };
    const auto imp = [&](const QStringList &valores) { imp_ft(g, valores); };
    iva_ft(g, fe.totales);
    // Trimmed because the article codes are compared with it for an exact match below.
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR").trimmed();
    if (fe.totales.consumo != 0) {
        // The head carries the whole consumption total, whichever articles the loop then lists.
        tim(false, fe.totales.consumo);
        // By article, the bag article left out.
        for (const TotalesFE::ConsumoArticulo &a : fe.totales.consumo_articulos)
            if (a.articulo != bolsa)
                imp({QStringLiteral("02"), texto(a.cantidad), cop, texto(a.consumo), cop, QString(), texto(a.cantidad), QStringLiteral("94"),
                     monto(division(a.consumo, a.cantidad))});
        fin("TIM");
    }
    if (fe.totales.bolsa != 0) {
        const double b = fe.totales.cantidad_bolsas;
        tim(false, fe.totales.bolsa);
        // With 3 bags and 150 of tax, IMP_2 and IMP_7 hold the 3, IMP_4 the 150.00 and IMP_9 the
        // 50.00 for each bag.
        imp({QStringLiteral("22"), texto(b), cop, monto(fe.totales.bolsa), cop, QString(), texto(b), QStringLiteral("94"),
             monto(division(fe.totales.bolsa, b))});
        fin("TIM");
    }
    if (fe.totales.fuente.monto != 0) {
        const bool con_consumo = conf_facturas("INCLUIR IMPOCONSUMO EN BASE DE LA RETENCION EN LA FUENTE") == QLatin1String("SI");
        tim(true, fe.totales.fuente.monto);
        // The subtotal includes the consumption tax. With a subtotal of 1080 and a tax of 80, the
        // base is 1080.00 when the setting is SI and 1000.00 otherwise.
        imp({QStringLiteral("06"), monto(con_consumo ? fe.totales.subtotal : fe.totales.subtotal - fe.totales.consumo), cop, monto(fe.totales.fuente.monto),
             cop, monto4(fe.totales.fuente.porcentaje)});
        fin("TIM");
    }
    if (fe.totales.iva_retenido.monto != 0) {
        tim(true, fe.totales.iva_retenido.monto);
        // The base of the VAT withholding is the invoice's VAT, not its subtotal.
        imp({QStringLiteral("05"), monto(fe.totales.iva), cop, monto(fe.totales.iva_retenido.monto), cop, monto(fe.totales.iva_retenido.porcentaje)});
        fin("TIM");
    }
    if (fe.totales.ica.monto != 0) {
        tim(true, fe.totales.ica.monto);
        // The rate is divided by 10 before it is written, so 9.66 becomes 0.9660; two decimals
        // would round it to 0.97.
        imp({QStringLiteral("07"), monto(fe.totales.subtotal), cop, monto(fe.totales.ica.monto), cop, monto4(fe.totales.ica.porcentaje / 10)});
        fin("TIM");
    }

    // The invoice's currency rate: its FACT_TRM when the currency has an ISO code, else 1.
    const double trm = fe.cabecera.moneda_iso.isEmpty() ? 1.0 : fe.cabecera.trm_factura.value_or(0.0);
    if (trm != 0 && trm != 1) cambio_ft(g, fe, fe.cabecera.moneda_iso, trm, fe.totales.anticipo);

    const QString &medio = fe.cabecera.medio_pago_registrado;
    grupo("MEP");
    e("MEP_1", medio.isEmpty() ? QStringLiteral("1") : medio);
    e("MEP_2", fe.cabecera.contado ? QStringLiteral("1") : QStringLiteral("2"));
    e("MEP_3", fecha_guiones(fe.cabecera.vence));
    fin("MEP");

    // A line without a price is given away at its list price (1.00 without one).
    items_ft(g, fe, [](const LineaFE &l) {
        // Free lines are told by their price without VAT, where the return looks at the line
        // total. The null string is the signal to items_ft to write no IPA group.
        return l.precio_sin_iva != 0 ? QString() : l.precio == 0 ? QStringLiteral("1.00") : monto(l.precio);
    });
    orden_ft(g, fe.cabecera.orden, fe.cabecera.fecha);
    // The seller's note is written on each invoice; the observations follow in a second NOT group
    // of their own.
    nota_ft(g, QStringLiteral("Codigo:") + fe.cabecera.vendedor + QLatin1Char('|') + fe.cabecera.nombre_vendedor);
    if (!obs.isEmpty()) nota_ft(g, obs);
    x.close(QStringLiteral("FACTURA"));
    return x.text() + kCrLf;
}

} // namespace ComposicionFE
