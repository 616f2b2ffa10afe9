// FACTURATECH's document of the credit note of a sales return.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <stdexcept>
#include "einvoice/facturatech/piezas.h"

namespace ComposicionFE {

// Turns the return that lea_nota reads into one NOTA document and returns its text. The header,
// reference, numbering and payment groups are written here through g, while the issuer, buyer,
// totals, VAT, items and closing notes come from the shared pieces, which write into the same
// writer x. The order of the calls is therefore the order of the groups in the document. A missing
// numbering authorization only raises a notice through doc.avise, and the document is still
// produced without its DRF group.
QString nota_credito_facturatech(const DocumentoFE &doc)
{
    const NotaFE nota = lea_nota(doc);
    // fe, ref and tot point into nota, so nota has to stay alive until the text is returned.
    const FacturaFE &fe = nota.documento;
    const ReferenciaFE &ref = nota.referencia;
    const TotalesFE &tot = fe.totales;
    const QString nit = fe.comprador.nit;
    XmlWriter x;
    GruposFT g{x};
    const auto e = [&](const char *nombre, const QString &valor) { g.e(nombre, valor); };
    const auto grupo = [&](const char *nombre) { g.grupo(nombre); };
    const auto fin = [&](const char *nombre) { g.fin(nombre); };
    const QString &cop = kCop;
    const EmisorFE &emisor = fe.emisor;
    // sin_referencia wins over a filled impreso. The same flag picks ENC_21 and decides whether
    // REF is written, so the two agree.
    const bool con_factura = !ref.impreso.isEmpty() && !ref.sin_referencia;

    x.open(QStringLiteral("NOTA"));
    grupo("ENC");
    e("ENC_1", QStringLiteral("NC"));
    e("ENC_2", emisor.nit);
    e("ENC_3", nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", fe.cabecera.prefijo + fe.cabecera.numero);
    e("ENC_7", fecha_guiones(fe.cabecera.fecha));
    e("ENC_8", hora(fe.cabecera.hora) + QStringLiteral("-05:00"));
    e("ENC_9", QStringLiteral("91"));
    e("ENC_10", cop);
    if (ref.sin_referencia) {
        // A note without an invoice covers the month of the invoice's date.
        const QDate d = ref.fila ? ref.fila->fecha : QDate();
        // With an invoice date of 10 February 2024 the period runs from 1 to 29 February. Without
        // an invoice row or a valid date, both elements get a null value.
        e("ENC_11", d.isValid() ? fecha_guiones(QDate(d.year(), d.month(), 1)) : QString());
        e("ENC_12", d.isValid() ? fecha_guiones(QDate(d.year(), d.month(), d.daysInMonth())) : QString());
    }
    e("ENC_15", texto(fe.cabecera.items));
    e("ENC_20", doc.modo_debug ? QStringLiteral("02") : QStringLiteral("01"));
    e("ENC_21", con_factura ? QStringLiteral("20") : QStringLiteral("22"));
    fin("ENC");

    emisor_ft(g, emisor, fe.cabecera.prefijo, QStringLiteral("01"), QStringLiteral("IVA"));
    adquiriente_ft(g, fe.comprador, fe.comprador.tercero.nombre, fe.comprador.tercero.direccion);
    totales_ft(g, tot);
    iva_ft(g, tot);
    // The per-unit taxes over the returned quantity of their lines; a quantity of 0 gives 0.00.
    const auto unitario = [&](const char *codigo, double valor, double q) {
        tim_ft(g, false, valor);
        // The null sixth value makes imp_ft leave IMP_6 out. With an amount of 300 over 5 units,
        // IMP_2 and IMP_7 carry the 5 and IMP_9 the 60.00 per unit.
        imp_ft(g, {QLatin1String(codigo), texto(q), cop, monto(valor), cop, QString(), texto(q), QStringLiteral("94"), monto(division(valor, q))});
        fin("TIM");
    };
    // The return reports consumption tax as one IMP over the summed quantities, where the invoice
    // writes one for each article.
    double cantidad_consumo = 0;
    for (const TotalesFE::ConsumoArticulo &a : tot.consumo_articulos) cantidad_consumo += a.cantidad;
    if (tot.consumo != 0) unitario("02", tot.consumo, cantidad_consumo);
    if (tot.bolsa != 0) unitario("22", tot.bolsa, tot.cantidad_bolsas);

    // The exchange rate of the return's currency; the amounts in pesos stay in COP.
    const double r = fe.cabecera.trm_factura.value_or(1.0);
    // The rate is the divisor in cambio_ft, so 0 must not get there, and a rate of 1 would convert
    // nothing. A return passes 0 as its advance payment.
    if (r != 0 && r != 1) cambio_ft(g, fe, fe.cabecera.moneda_iso, r, 0);

    if (con_factura) {
        const QString pref = ref.fila ? ref.fila->prefijo : QString();
        grupo("REF");
        e("REF_1", QStringLiteral("IV"));
        // The prefix is cut by its length, without comparing it, and then put back: prefix FE and
        // document FE123 leave 123 for sin_ceros. Without a row, pref is empty and the whole
        // document passes through sin_ceros.
        e("REF_2", pref + sin_ceros(ref.documento.mid(pref.size())));
        e("REF_3", ref.fila ? fecha_guiones(ref.fila->fecha) : QString());
        e("REF_4", ref.fila ? ref.fila->cufe : QString());
        e("REF_5", QStringLiteral("CUFE-SHA384"));
        fin("REF");
    }

    const NotaFE::Numeracion &res = nota.numeracion;
    if (!res.resolucion.isEmpty()) {
        grupo("DRF");
        e("DRF_1", res.resolucion);
        e("DRF_2", fecha_guiones(res.fecha));
        e("DRF_3", fecha_guiones(res.vence));
        e("DRF_4", fe.cabecera.prefijo);
        e("DRF_5", sin_ceros(res.inicial));
        e("DRF_6", sin_ceros(res.final_));
        fin("DRF");
    } else {
        doc.avise(QStringLiteral("No se encontró la autorización de numeración para el documento Devolución ") + fe.cabecera.prefijo + doc.numero);
    }

    grupo("MEP");
    e("MEP_1", QStringLiteral("1"));
    e("MEP_2", QStringLiteral("1"));
    e("MEP_3", fecha_guiones(fe.cabecera.fecha));
    fin("MEP");

    // The items, each with the principal of its invoice line; a line of no value is given away at
    // its list price.
    items_ft(g, fe, [](const LineaFE &l) { return l.total != 0 ? QString() : monto(l.precio); });

    // nota.pago may be null; the empty order then makes orden_ft write nothing.
    const QString orden = nota.pago ? nota.pago->orden : QString();
    orden_ft(g, orden, fe.cabecera.fecha);
    if (!fe.notas.isEmpty()) nota_ft(g, fe.notas);
    x.close(QStringLiteral("NOTA"));
    return x.text() + kCrLf;
}

} // namespace ComposicionFE
