// FACTURATECH's document of the purchase-side documents (support documents and their adjustment notes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <optional>
#include <stdexcept>
#include "einvoice/facturatech/piezas.h"

namespace ComposicionFE {

namespace {
// A whole number of the document (its number, the numbering's bounds, the adjusted document's):
// a text that is none stops the document before anything is written.
QString entero_ft(const QString &valor, const QString &que, const QString &documento)
{
    // The trimmed text is parsed as a base-ten 64-bit number and written back from that number, so
    // leading zeros disappear: "00045" comes back as "45". Empty text, decimals and values beyond
    // 64 bits fail the parse and throw, with the document, the name of the value and the offending
    // text in the message.
    bool ok = false;
    const qlonglong n = valor.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("El documento soporte %1 no se envió: %2 \"%3\" no es un número entero.")
                                     .arg(documento, que, valor.trimmed())
                                     .toStdString());
    // Callers that write the number must use this returned form and not their own text, or the
    // zeros dropped here would reappear in the document.
    return QString::number(n);
}
// The supplier (PRO) and the company as the acquirer (ADQ).
void partes_soporte_ft(GruposFT &g, const SoporteFE &s)
{
    // Supplier data comes from two places: the third party's row (p) for its nature,
    // identification type, name, postal code and responsibility, and the document itself for NIT,
    // address and city. A missing row blanks only PRO_1 by rule; the other elements are still
    // handed over with what p and s hold.
    const TerceroFE &p = s.proveedor;
    g.grupo("PRO");
    // 1 a legal person, 2 otherwise; nothing for a supplier without its third party.
    g.e("PRO_1", !p.existe ? QString() : p.naturaleza == QLatin1String("J") ? QStringLiteral("1") : QStringLiteral("2"));
    g.e("PRO_2", s.nit);
    g.e("PRO_3", p.codigo_id);
    // The name is HTML-encoded at this point, so it goes through codificado and not through e like
    // the plain values around it.
    g.codificado("PRO_6", Tfdm::Htmlencode(p.nombre.trimmed()));
    g.e("PRO_10", s.direccion);
    // The first two characters of the city code, which PRO_23 carries whole: "05001" gives "05"
    // here.
    g.e("PRO_11", s.ciudad.codigo.left(2));
    g.e("PRO_13", s.ciudad.ciudad);
    g.e("PRO_14", p.postal.trimmed());
    g.e("PRO_15", s.ciudad.pais_codigo);
    g.e("PRO_19", s.ciudad.departamento);
    g.e("PRO_21", s.ciudad.pais_nombre);
    g.e("PRO_22", s.dv);
    g.e("PRO_23", s.ciudad.codigo);
    g.grupo("TAC");
    g.e("TAC_1", p.responsabilidad.trimmed());
    g.fin("TAC");
    g.grupo("GTE");
    g.e("GTE_1", QStringLiteral("01"));
    g.e("GTE_2", QStringLiteral("IVA"));
    g.fin("GTE");
    g.fin("PRO");

    g.grupo("ADQ");
    g.e("ADQ_1", QStringLiteral("1"));
    g.e("ADQ_2", s.emisor.nit);
    g.e("ADQ_3", QStringLiteral("31"));
    g.e("ADQ_6", s.emisor.nombre);
    g.e("ADQ_22", s.emisor.dv);
    g.grupo("TCR");
    g.e("TCR_1", s.emisor.responsabilidades);
    g.fin("TCR");
    g.grupo("GTA");
    g.e("GTA_1", s.emisor.regimen);
    // The name follows the code in GTA_1: "01" is IVA, and any other value, an empty one included,
    // is written as INC.
    g.e("GTA_2", s.emisor.regimen == QLatin1String("01") ? QStringLiteral("IVA") : QStringLiteral("INC"));
    g.fin("GTA");
    g.fin("ADQ");
}
// The IIM subgroup of a tax: IIM_1 .. in order, a null value left out.
void iim_ft(GruposFT &g, const QStringList &valores)
{
    // The position in the list decides the element, so a caller skips one with a null QString()
    // and keeps the later ones in place. The return's consumption tax does this: its sixth value
    // is null, IIM_6 is left out and the quantity still lands in IIM_7. An empty text that is not
    // null is passed on, and values after the tenth are ignored.
    static const char *const nombres[] = {"IIM_1", "IIM_2", "IIM_3", "IIM_4", "IIM_5", "IIM_6", "IIM_7", "IIM_8", "IIM_9", "IIM_10"};
    g.grupo("IIM");
    for (int i = 0; i < valores.size() && i < 10; ++i)
        if (!valores.at(i).isNull()) g.e(nombres[i], valores.at(i));
    g.fin("IIM");
}

// One item per article line of the invoice and the return.
void items_articulos_ft(GruposFT &g, const SoporteFE &s, const QString &mon)
{
    // Type 21 is the invoice; the caller sends the return through here too. The flag decides the
    // number masks, the IBS and IDE groups, and how consumption tax is reported.
    const bool factura = s.tipo == 21;
    const auto m2 = [](double x) { return NumberMask::format(x, QStringLiteral("#0.00")); };
    // Incremented only when an item is written, so skipped lines leave no gap in ITE_1.
    int item = 0;
    for (const LineaSoporteFE &l : s.lineas) {
        if (l.vacia) continue; // a return without lines
        // Rounded once to four decimals, and every later use of the quantity starts from this
        // value: ITE_3, ITE_27, the discount's base and the consumption tax per unit.
        const double cant = Rounding::round(l.cantidad, 4, Rounding::Half::AwayFromZero);
        // The line's amount before its taxes (the return's TOTAL carries them).
        const double base = l.subtotal;
        const double consumo = l.consumo;
        // A printed price before VAT wins whenever it is present, even if it is 0, because the
        // test is on presence and not on value. Otherwise the price is worked out from the line's
        // price, quantity, consumption tax and VAT rate, depending on whether the invoice's prices
        // include taxes.
        const double sin_iva = l.precio_sin_iva_impreso ? *l.precio_sin_iva_impreso
                                                        : precio_sin_iva(l.precio, cant, consumo, l.iva_porc, s.impuestos_incluidos_factura);
        g.grupo("ITE");
        g.e("ITE_1", QString::number(++item));
        g.e("ITE_3", factura ? texto(cant) : m2(cant));
        g.e("ITE_4", QStringLiteral("94"));
        g.e("ITE_5", m2(base));
        g.e("ITE_6", mon);
        g.e("ITE_7", factura ? m2(sin_iva) : NumberMask::format(sin_iva, QStringLiteral("#.00")));
        g.e("ITE_8", mon);
        g.e("ITE_11", l.descripcion);
        g.e("ITE_18", l.articulo);
        g.e("ITE_27", texto(cant));
        g.e("ITE_28", QStringLiteral("94"));
        g.grupo("IAE");
        g.e("IAE_1", l.articulo);
        g.e("IAE_2", QStringLiteral("999"));
        g.fin("IAE");
        if (factura) {
            g.grupo("IBS");
            g.e("IBS_1", fecha_guiones(s.fecha));
            g.e("IBS_2", QStringLiteral("1"));
            g.e("IBS_3", QStringLiteral("Por operación"));
            g.fin("IBS");
            // The print data's line discount is the line's whole discount.
            if (l.descuento != 0) {
                // IDE_7 is the amount before the discount, quantity times price without VAT: 3
                // units at 1000 give 3000.00, next to an IDE_2 of 300.00 and an IDE_6 of 10.00 for
                // a 10 % discount.
                g.grupo("IDE");
                g.e("IDE_1", QStringLiteral("false"));
                g.e("IDE_2", m2(l.descuento));
                g.e("IDE_3", mon);
                g.e("IDE_6", m2(l.descuento_porc));
                g.e("IDE_7", m2(cant * sin_iva));
                g.fin("IDE");
            }
        }
        g.grupo("TII");
        // The group's total has to equal the sum of its IIM subgroups. The return adds a second
        // subgroup for consumption tax, so VAT of 190 and consumption of 50 give 240.00; the
        // invoice writes only the VAT subgroup and its total stays 190.00.
        g.e("TII_1", m2(l.iva + (factura ? 0 : consumo)));
        g.e("TII_2", mon);
        g.e("TII_3", QStringLiteral("false"));
        iim_ft(g, {QStringLiteral("01"), m2(l.iva), mon, m2(base), mon, m2(l.iva_porc)});
        // The return's consumption tax per unit; a quantity of 0 gives 0.00.
        if (!factura && consumo != 0)
            iim_ft(g, {QStringLiteral("02"), m2(consumo), mon, texto(cant), QStringLiteral("COP"), QString(), texto(cant),
                 QStringLiteral("94"), m2(division(consumo, cant)), mon});
        g.fin("TII");
        g.fin("ITE");
    }
}
// One item per tier with a base of the supplier notes, carrying the note's concept (the debit
// note's withholding at source with its first tier's item).
void items_tiers_ft(GruposFT &g, const SoporteFE &s, const QString &mon)
{
    const auto m = [](double x) { return NumberMask::format(x, QStringLiteral("#.00")); };
    // The four rates run parallel to s.base, while s.iva has no entry for the 0 % tier and is
    // therefore read one place lower: base[2] is the 5 % base and iva[1] its VAT. The same order
    // is repeated in totales_soporte_ft; changing one array alone would pair amounts with the
    // wrong rate.
    static const char *const tasa_tier[4] = {"0.00", "19.00", "5.00", "16.00"};
    int item = 0;
    for (int i = 0; i < 4; ++i) {
        // Tiers without a base are skipped and the items stay consecutive: bases of 0, 1000, 0 and
        // 500 give item 1 at 19.00 and item 2 at 16.00. ENC_15 counts with this same condition
        // when the print data has no item count.
        if (s.base[i] == 0) continue;
        const QString base = m(s.base[i]);
        const QString iva_t = i == 0 ? QStringLiteral("0.00") : m(s.iva[i - 1]);
        g.grupo("ITE");
        g.e("ITE_1", QString::number(++item));
        // A tier is sold as one unit, so its amount (ITE_5) and its unit price (ITE_7) are the
        // same base.
        g.e("ITE_3", QStringLiteral("1"));
        g.e("ITE_4", QStringLiteral("94"));
        g.e("ITE_5", base);
        g.e("ITE_6", mon);
        g.e("ITE_7", base);
        g.e("ITE_8", mon);
        g.e("ITE_11", s.concepto);
        g.e("ITE_18", QStringLiteral("999"));
        g.e("ITE_27", QStringLiteral("1"));
        g.e("ITE_28", QStringLiteral("94"));
        g.grupo("IAE");
        g.e("IAE_1", QStringLiteral("999"));
        g.e("IAE_2", QStringLiteral("999"));
        g.fin("IAE");
        if (s.tipo == 51) {
            g.grupo("IBS");
            g.e("IBS_1", fecha_guiones(s.fecha));
            g.e("IBS_2", QStringLiteral("1"));
            g.e("IBS_3", QStringLiteral("Por operación"));
            g.fin("IBS");
        }
        g.grupo("TII");
        g.e("TII_1", iva_t);
        g.e("TII_2", mon);
        g.e("TII_3", QStringLiteral("false"));
        iim_ft(g, {QStringLiteral("01"), iva_t, mon, base, mon, QLatin1String(tasa_tier[i])});
        g.fin("TII");
        if (s.tipo == 51 && s.fuente.monto != 0) {
            g.grupo("TII");
            g.e("TII_1", texto(s.fuente.monto));
            g.e("TII_2", mon);
            g.e("TII_3", QStringLiteral("true"));
            iim_ft(g, {QStringLiteral("06"), texto(s.fuente.monto), mon, base, mon, texto(s.fuente.porcentaje)});
            g.fin("TII");
        }
        g.fin("ITE");
    }
}
// The withholdings of the support documents (the invoice and the debit note).
void retenciones_soporte_ft(GruposFT &g, const SoporteFE &s, const QString &mon, double subtotal, double iva)
{
    // Returns and credit notes leave this function without writing anything; only types 21 and 51
    // carry withholdings. The subtotal and VAT passed in are the figures already used for the
    // totals, so both parts of the document agree.
    const bool nota = s.nota();
    const bool factura = s.tipo == 21;
    const QString mascara = nota ? QStringLiteral("#.00") : QStringLiteral("#0.00");
    const auto m = [&](double x) { return NumberMask::format(x, mascara); };
    const QString mascara_tasa = s.tipo == 51 ? QStringLiteral("#.0000") : QStringLiteral("#0.0000");
    if (factura || s.tipo == 51) {
        // Withholding at source and ICA share this base: the subtotal for the invoice, the note's
        // own withholding base for the debit note. The VAT withholding is calculated on the VAT
        // amount instead.
        const double base_rf = factura ? subtotal : s.base_retencion_nota;
        const auto retencion = [&](const char *codigo, double monto_r, double base, const QString &tasa) {
            // Each withholding is a TIM group of its own with TIM_1 "true", unlike the VAT group's
            // "false"; one with a zero amount is left out altogether.
            if (monto_r == 0) return;
            g.grupo("TIM");
            g.e("TIM_1", QStringLiteral("true"));
            g.e("TIM_2", m(monto_r));
            g.e("TIM_3", mon);
            imp_ft(g, {QLatin1String(codigo), m(base), mon, m(monto_r), mon, tasa});
            g.fin("TIM");
        };
        retencion("06", s.fuente.monto, base_rf, NumberMask::format(s.fuente.porcentaje, mascara_tasa));
        retencion("05", s.iva_retenido.monto, iva, m(s.iva_retenido.porcentaje));
        // Dividing by ten turns a rate per thousand into a percentage: 9.66 is written as 0.9660.
        retencion("07", s.ica.monto, base_rf, NumberMask::format(s.ica.porcentaje / 10, mascara_tasa));
    }
}

// The general discount and the additional value as a charge.
void descuento_y_cargo_soporte_ft(GruposFT &g, const SoporteFE &s, const QString &mon, double subtotal)
{
    // Both DSC groups are written for every kind of document, even when there is no discount or
    // charge. DSC_1 tells them apart: "false" for the discount, "true" for the charge.
    const QString mascara = s.nota() ? QStringLiteral("#.00") : QStringLiteral("#0.00");
    const auto m = [&](double x) { return NumberMask::format(x, mascara); };
    // A value the print data lacks leaves its element out.
    const auto plano = [](const std::optional<double> &x) { return x ? texto(*x) : QString(); };
    g.grupo("DSC");
    g.e("DSC_1", QStringLiteral("false"));
    g.e("DSC_2", plano(s.descuento_porc_impreso));
    g.e("DSC_3", plano(s.descuento_impreso));
    g.e("DSC_4", mon);
    g.e("DSC_5", QStringLiteral("01"));
    g.e("DSC_6", QStringLiteral("Descuento general"));
    g.e("DSC_7", texto(subtotal));
    g.e("DSC_8", mon);
    g.fin("DSC");
    g.grupo("DSC");
    // Unlike the discount's percentage, which is taken from the print data, the charge's is
    // computed here: an additional value of 5000 on a subtotal of 200000 gives 2.50.
    g.e("DSC_1", QStringLiteral("true"));
    // A charge on a zero subtotal is 0 %.
    g.e("DSC_2", m(division(s.adicional * 100, subtotal)));
    g.e("DSC_3", plano(s.adicional_impreso));
    g.e("DSC_4", mon);
    g.e("DSC_5", QStringLiteral("01"));
    g.e("DSC_6", QStringLiteral("Valor adicional"));
    g.e("DSC_7", texto(subtotal));
    g.e("DSC_8", mon);
    g.fin("DSC");
}
// The totals (TOT) and the VAT by tier (TIM); the document's VAT.
double totales_soporte_ft(GruposFT &g, const SoporteFE &s, const QString &mon, double subtotal, double dto, double total)
{
    // Returns the VAT so that the caller can pass it on as the base of the VAT withholding. With a
    // subtotal of 1000, a discount of 100 and a total of 1071, TOT_1 and TOT_3 are 900.00, TOT_5
    // is 1071.00, TOT_7 is 1171.00 (the total with the discount added back) and TOT_9 is 100.00.
    static const char *const tasa_tier[4] = {"0.00", "19.00", "5.00", "16.00"};
    const bool nota = s.nota();
    const QString mascara = nota ? QStringLiteral("#.00") : QStringLiteral("#0.00");
    const auto m = [&](double x) { return NumberMask::format(x, mascara); };
    g.grupo("TOT");
    g.e("TOT_1", m(subtotal - dto));
    g.e("TOT_2", mon);
    g.e("TOT_3", m(subtotal - dto));
    g.e("TOT_4", mon);
    g.e("TOT_5", m(total));
    g.e("TOT_6", mon);
    g.e("TOT_7", m(total + dto));
    g.e("TOT_8", mon);
    g.e("TOT_9", m(dto));
    g.e("TOT_10", mon);
    g.e("TOT_11", m(s.extra));
    g.e("TOT_12", mon);
    g.fin("TOT");

    const double iva = s.total_iva;
    // A note gets its VAT group even at zero VAT, so its 0 % base is still declared. An invoice or
    // return without VAT omits the group, and its 0 % base with it.
    if (nota || iva != 0) {
        g.grupo("TIM");
        g.e("TIM_1", QStringLiteral("false"));
        g.e("TIM_2", m(iva));
        g.e("TIM_3", mon);
        for (int i = 0; i < 4; ++i) {
            if (s.base[i] == 0) continue;
            imp_ft(g, {QStringLiteral("01"), m(s.base[i]), mon, i == 0 ? QStringLiteral("0.00") : m(s.iva[i - 1]), mon,
                       QLatin1String(tasa_tier[i])});
        }
        g.fin("TIM");
    }
    return iva;
}
} // namespace

// Checks and derives the values first, then writes the groups in a fixed order, with the items
// last. The helpers share one GruposFT over one XmlWriter, so the order of the calls is the order
// in the document. A number that is no whole number throws before the writer exists, so the caller
// gets either the full text or an exception. The numbering's bounds must already be in s.
QString escriba_soporte_facturatech(const SoporteFE &s)
{
    const bool nota = s.nota();
    // The four kinds are split in two independent ways: 24 and 52 are adjustments and refer to
    // another document, while 51 and 52 are the notes, itemised by tier. The debit note 51 is
    // therefore a note but goes out as "DS", like the invoice.
    const bool ajuste = s.tipo == 24 || s.tipo == 52;
    const bool factura = s.tipo == 21;
    const QString &mon = s.moneda;
    const QString &prefijo = s.prefijo;
    const QString documento = prefijo + s.numero;
    const QString numero_n = entero_ft(s.numero, QStringLiteral("el número"), documento);
    const QString inicial = entero_ft(s.autorizacion_inicial, QStringLiteral("el inicio de la numeración"), documento);
    const QString final_ = entero_ft(s.autorizacion_final, QStringLiteral("el final de la numeración"), documento);
    const AjustadoSoporteFE &a = s.ajustado;
    const QString &referencia = a.impreso;
    // The adjusted document found by its reference, whatever its number's width: the frame's,
    // else the return's invoice; else the printed name.
    const QString ajustado = !a.referencia_prefijo.isEmpty() ? a.referencia_prefijo + sin_ceros(a.referencia_numero)
                             : s.tipo == 24 && a.factura  ? a.factura->prefijo + sin_ceros(a.factura->numero)
                                                          : QString();
    // Needed only when neither reference was found. The last six characters of the printed name
    // must then be the number: "DS000123" gives "123", and REF_2 joins it to "DS" as "DS123". An
    // empty printed name throws here.
    const QString ref_numero = ajuste && ajustado.isEmpty()
                                   ? entero_ft(referencia.right(6), QStringLiteral("el documento ajustado"), documento)
                                   : QString();
    // The subtotal: SUBTOTAL, or a note's computed one.
    double subtotal = s.subtotal;
    // The note's amount already has the discount taken off and the charge added, so both are
    // undone: 950 with a discount of 100 and an additional value of 50 gives 1000. The debit note
    // does the same with its four separate discounts.
    if (s.tipo == 52) subtotal = s.monto + s.descuento - s.adicional;
    if (s.tipo == 51)
        subtotal = s.monto - s.adicional + s.descuento_nota[0] + s.descuento_nota[1] + s.descuento_nota[2] + s.descuento_nota[3];
    const double total = s.total;
    const double dto = s.descuento;

    XmlWriter x;
    GruposFT g{x};
    const auto e = [&](const char *nombre, const QString &valor) { g.e(nombre, valor); };
    const auto grupo = [&](const char *nombre) { g.grupo(nombre); };
    const auto fin = [&](const char *nombre) { g.fin(nombre); };
    // Only the invoice and the debit note have a due date of their own; the return and the credit
    // note fall due on their issue date. ENC_16 and MEP_3 share this value.
    const QString vence = fecha_guiones(factura || s.tipo == 51 ? s.vence : s.fecha);

    // One declared encoding for the whole file: it is written in UTF-8.
    x.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    x.open(QStringLiteral("DOCUMENTO_SOPORTE"));
    grupo("ENC");
    e("ENC_1", ajuste ? QStringLiteral("NC") : QStringLiteral("DS"));
    e("ENC_2", s.emisor.nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", prefijo + numero_n);
    e("ENC_7", fecha_guiones(s.fecha));
    // Colombia's fixed UTC offset is appended as text, so s.hora has to be local time without an
    // offset.
    e("ENC_8", s.hora + QStringLiteral("-05:00"));
    e("ENC_9", ajuste ? QStringLiteral("95") : QStringLiteral("05"));
    e("ENC_10", mon);
    // A note's items are its tiers with a base.
    int tiers = 0;
    for (double b : s.base) tiers += b != 0 ? 1 : 0;
    // A count from the print data wins whenever present, even 0, and is rounded to a whole number.
    e("ENC_15", s.items ? QString::number(qRound64(*s.items)) : QString::number(tiers));
    e("ENC_16", vence);
    e("ENC_20", s.prueba ? QStringLiteral("2") : QStringLiteral("1"));
    // Resident: the print data's for the notes and the return (the supplier's row without it), the
    // supplier's row for the invoice.
    const bool residente = (nota || s.tipo == 24) && s.residente_impreso ? *s.residente_impreso : s.residente_proveedor;
    e("ENC_21", residente ? QStringLiteral("10") : QStringLiteral("11"));
    fin("ENC");

    partes_soporte_ft(g, s);

    // Must run before the withholdings, which take the VAT it returns.
    const double iva = totales_soporte_ft(g, s, mon, subtotal, dto, total);
    retenciones_soporte_ft(g, s, mon, subtotal, iva);
    descuento_y_cargo_soporte_ft(g, s, mon, subtotal);
    // A rate of 0 or 1 means there is nothing to convert, so the exchange group appears only in
    // notes with a real rate to pesos.
    if (nota && s.trm != 0 && s.trm != 1) {
        grupo("TDC");
        e("TDC_1", mon);
        e("TDC_2", QStringLiteral("COP"));
        e("TDC_3", texto(s.trm));
        e("TDC_4", fecha_guiones(s.fecha));
        e("TDC_5", QStringLiteral("1.00"));
        e("TDC_6", QStringLiteral("1.00"));
        fin("TDC");
    }
    grupo("DRF");
    e("DRF_1", s.autorizacion_numero);
    e("DRF_2", fecha_guiones(s.autorizacion_fecha));
    e("DRF_3", fecha_guiones(s.autorizacion_vence));
    e("DRF_4", prefijo);
    e("DRF_5", inicial);
    e("DRF_6", final_);
    fin("DRF");
    if (ajuste) {
        grupo("CDN");
        e("CDN_1", QStringLiteral("1"));
        e("CDN_2", s.tipo == 24 ? QStringLiteral("1") : s.tipo_nota);
        grupo("DCN");
        e("DCN_1", s.tipo == 24 ? QStringLiteral("Devolulción del bien o servicio") : s.concepto);
        fin("DCN");
        fin("CDN");
    }
    const auto notas = [&] {
        if (s.observacion.isEmpty()) return;
        grupo("NOT");
        e("NOT_1", s.observacion);
        fin("NOT");
    };
    const auto ref = [&] {
        grupo("REF");
        e("REF_1", QStringLiteral("IV"));
        // The qMax matters for printed names shorter than six characters: QString::left returns
        // the whole text for a negative length, so "45" would come out as "4545" and not "45".
        e("REF_2", !ajustado.isEmpty() ? ajustado : referencia.left(qMax(0, int(referencia.size()) - 6)) + ref_numero);
        // The adjusted document's date: the print data's, else looked up.
        const QDate fecha = a.fecha_impresa.isValid() ? a.fecha_impresa
                            : s.tipo == 24            ? (a.factura ? a.factura->fecha : QDate())
                                                      : a.fecha_soporte;
        e("REF_3", fecha_guiones(fecha));
        e("REF_4", s.tipo == 24 ? a.codigo_impreso : a.referencia_codigo);
        e("REF_5", QStringLiteral("CUDS-SHA384"));
        fin("REF");
    };
    // The order of the remark and the reference depends on the kind: the return puts NOT first,
    // the credit note REF first. Invoices and debit notes adjust nothing and have no REF.
    if (s.tipo == 24) {
        notas();
        ref();
    } else if (s.tipo == 52) {
        ref();
        notas();
    } else {
        notas();
    }
    grupo("MEP");
    e("MEP_1", QStringLiteral("1"));
    e("MEP_2", QStringLiteral("2"));
    e("MEP_3", vence);
    fin("MEP");

    // The items: one per article line of the invoice and the return; one per tier with a base
    // of the notes, carrying the note's concept.
    if (!nota)
        items_articulos_ft(g, s, mon);
    else
        items_tiers_ft(g, s, mon);
    x.close(QStringLiteral("DOCUMENTO_SOPORTE"));
    return x.text() + kCrLf;
}

QString documento_soporte_facturatech(const DocumentoFE &doc)
{
    SoporteFE s = lea_soporte(doc);
    // Debug mode ends up in ENC_20 as "2"; otherwise it is "1".
    s.prueba = doc.modo_debug;
    // Nothing is written for a number that is no whole number or without the numbering that holds it.
    const QString documento = s.prefijo + s.numero;
    // Called only for its check; the result is dropped and escriba_soporte_facturatech parses the
    // number again. Checking before the numbering means a malformed number is reported as such,
    // and not as a missing authorization.
    entero_ft(s.numero, QStringLiteral("el número"), documento);
    if (!s.con_autorizacion)
        throw std::runtime_error(QStringLiteral("El documento soporte %1 no se envió: no hay autorización de numeración del tipo %2 "
                                                "y prefijo %3 que contenga el número.")
                                     .arg(documento)
                                     .arg(s.tipo)
                                     .arg(s.prefijo)
                                     .toStdString());
    return escriba_soporte_facturatech(s);
}

} // namespace ComposicionFE
