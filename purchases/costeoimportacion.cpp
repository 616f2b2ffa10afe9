/*
 * Computes the money side of an import invoice on plain structs, reading and storing nothing
 * itself. A price change values the line, and the invoice totals are then built from the lines'
 * stored results, so lines must be valued before totales runs. Expenses work field by field: each
 * change recomputes amounts that rest on it, and a change of bases runs through the value and then
 * the VAT. Column rounding belongs at the end, because it replaces the four-decimal amounts with
 * two-decimal ones.
 */
#include "purchases/costeoimportacion.h"

#include "catalog/dmart.h"
#include "platform/rounding.h"

double CosteoImportacion::fijo(double v)
{
    return TfdmArt::fijo4(v);
}

double CosteoImportacion::entre(double a, double b)
{
    // The divisor is rounded before the zero test, so 0.00004 counts as zero and gives 0 instead
    // of a huge quotient.
    const double d = fijo(b);
    return d == 0 ? 0 : fijo(fijo(a) / d);
}

double CosteoImportacion::dos(double v)
{
    return Rounding::round(v, 2, Rounding::Half::Even);
}

double CosteoImportacion::redondee(double x) const
{
    // The sign turns a power of ten into a negative count of decimals: with redondeo 3, 12500
    // becomes 12000 and 13500 becomes 14000, each tie going to the even thousand.
    return Rounding::round(x, -m_a.redondeo, Rounding::Half::Even);
}

void CosteoImportacion::valore(LineaCosteo &l, double taca_monto)
{
    // Ten units at 25 with a 10% discount give a factor of 0.9, a gross of 250 and a fob of 225;
    // at a rate of 4000 the local value is 900000 before freight, insurance, other costs and VAT.
    const double neto = fijo(1 - entre(l.dtoporc, 100));
    // This is the discount on one unit; totales multiplies it by the quantity.
    l.dtomonto = entre(por(l.prunitme, l.dtoporc), 100);
    const double bruto = por(l.cant, l.prunitme);
    l.fob = por(bruto, neto);
    l.totmon = l.fob;
    // The local value takes the invoice's exchange rate, not the line's.
    const double local = por(por(bruto, taca_monto), neto);
    l.total = fijo(local + fijo(l.flete) + fijo(l.seguro) + fijo(l.otrogto) + fijo(l.ivamonto));
}

void CosteoImportacion::cambie_precio(LineaCosteo &l, double taca_monto)
{
    // The line's own rate affects only this local unit price, since valore works from taca_monto.
    l.prunit = por(l.trm, l.prunitme);
    valore(l, taca_monto);
}

void CosteoImportacion::totales(const QList<LineaCosteo> &lineas, EncabezadoCosteo &e, const QList<GastoCosteo> &gastos) const
{
    double T = 0, C = 0, I = 0, A = 0, fletes = 0, seguros = 0, otros = 0, fob = 0, dto_lineas = 0;
    for (const LineaCosteo &l : lineas) {
        // Each addend and each partial sum is fixed to four decimals, so binary error can't build
        // up over many lines.
        T = fijo(T + fijo(l.total));
        C = fijo(C + fijo(l.consumo));
        I = fijo(I + fijo(l.ivamonto));
        A = fijo(A + fijo(l.arancmonto));
        fletes = fijo(fletes + fijo(l.flete));
        seguros = fijo(seguros + fijo(l.seguro));
        otros = fijo(otros + fijo(l.otrogto));
        fob = fijo(fob + fijo(l.fob));
        dto_lineas = fijo(dto_lineas + por(l.dtomonto, l.cant));
    }
    e.total = redondee(T);
    double S = fijo(T - I - A);
    e.fletes = fletes;
    S = fijo(S - fletes);
    e.seguros = seguros;
    S = fijo(S - seguros);
    e.otros = otros;
    S = fijo(S - otros);
    e.fob = fob;
    if (m_a.consumo_fomento && !lineas.isEmpty()) e.extra = -C;
    const double SC = fijo(S - C);
    // An amount already present wins over the rate; only a zero amount is derived. A rate of 5 on
    // 2000 gives 100.
    if (fijo(e.dtomonto) == 0) e.dtomonto = redondee(entre(por(e.dtoporc, SC), 100));
    // A footer discount above the merchandise is dropped without a word.
    if (e.dtomonto > S) e.dtomonto = 0;
    if (S != 0) {
        if (m_a.descuento_pie) {
            if (SC > 0) {
                e.arancmonto = redondee(entre(por(A, fijo(SC + e.adicional)), SC));
            } else {
                e.ivamonto = 0;
                e.arancmonto = 0;
            }
            if (!lineas.isEmpty()) e.dtomonto = dto_lineas;
            S = fijo(S + e.dtomonto);
        } else if (SC > 0) {
            // The duty shrinks or grows with its base: 100 of duty on 1000, with a discount of 200
            // and 50 additional, becomes 100 * 850 / 1000 = 85.
            e.arancmonto = redondee(entre(por(A, fijo(SC - e.dtomonto + e.adicional)), SC));
        } else {
            e.ivamonto = 0;
            e.arancmonto = 0;
        }
    }
    e.suma_mercancia = redondee(S);
    // Annulled expenses no longer weigh on the invoice.
    double g = 0;
    for (const GastoCosteo &x : gastos)
        if (!x.anulado) g = fijo(g + fijo(x.valor));
    e.totgtos = g;
}

void CosteoImportacion::cambie_descuento(EncabezadoCosteo &e, std::optional<double> tasa, const QList<LineaCosteo> &lineas,
                                         const QList<GastoCosteo> &gastos) const
{
    e.dtoporc = tasa.value_or(0);
    // Without this reset totales would keep the amount of the old rate, because it derives one
    // only from zero.
    e.dtomonto = 0;
    totales(lineas, e, gastos);
}

void CosteoImportacion::cambie_bases(GastoCosteo &g, QChar liquidacion, bool imptos)
{
    // Bases of 100 exempt and 1000 taxed give a value of 1100; at 19% the VAT is 190, on the taxed
    // part alone.
    g.valor = fijo(fijo(g.baseex) + fijo(g.basegr));
    g.baseret = g.valor;
    cambie_valor(g, liquidacion, imptos);
    // The VAT stands on the taxed base: it follows the base as it follows the rate.
    cambie_iva(g, g.ivaporc);
}

void CosteoImportacion::cambie_valor(GastoCosteo &g, QChar liquidacion, bool imptos)
{
    // Only the column of the matching letter is written, in either case; the others keep what they
    // held, and an unknown letter writes none.
    switch (liquidacion.toUpper().unicode()) {
    case 'C': g.valorcub = g.valor; break;
    case 'P': g.valorcpes = g.valor; break;
    case 'T': g.valorcant = g.valor; break;
    case 'V': g.valorval = g.valor; break;
    default: break;
    }
    g.totimptos = imptos ? g.valor : 0;
    // The withholding base returns to the full value here, so a base adjusted by hand must be set
    // again after this call.
    g.baseret = g.valor;
    g.rtftemonto = entre(por(g.valor, g.rtfteporc), 100);
    // ICA rates are per thousand, hence 1000: a value of 1000000 at 9.66 withholds 9660.
    g.rticamonto = entre(por(g.valor, g.rticaporc), 1000);
}

void CosteoImportacion::cambie_base_retencion(GastoCosteo &g)
{
    g.rtftemonto = entre(por(g.baseret, g.rtfteporc), 100);
}

void CosteoImportacion::cambie_retefuente(GastoCosteo &g, std::optional<double> tasa)
{
    // Goes through the withholding base, so a base adjusted by hand still counts when the rate
    // changes.
    g.rtfteporc = tasa.value_or(0);
    cambie_base_retencion(g);
}

void CosteoImportacion::cambie_reteica(GastoCosteo &g, std::optional<double> tasa)
{
    g.rticaporc = tasa.value_or(0);
    g.rticamonto = entre(por(g.baseret, g.rticaporc), 1000);
}

void CosteoImportacion::cambie_cree(GastoCosteo &g, std::optional<double> tasa)
{
    g.rtcree = tasa.value_or(0);
    g.rtcreem = entre(por(g.valor, g.rtcree), 100);
}

void CosteoImportacion::cambie_iva(GastoCosteo &g, std::optional<double> tasa)
{
    g.ivaporc = tasa.value_or(0);
    // The VAT follows its rate whether or not a VAT withholding is set.
    g.ivamonto = entre(por(g.basegr, g.ivaporc), 100);
    // Must follow the VAT line, as this withholding is a percentage of the VAT just computed.
    g.rtivamonto = entre(por(g.ivamonto, g.rtivaporc), 100);
}

void CosteoImportacion::cambie_reteiva(GastoCosteo &g, std::optional<double> tasa)
{
    g.rtivaporc = tasa.value_or(0);
    g.rtivamonto = entre(por(g.ivamonto, g.rtivaporc), 100);
}

void CosteoImportacion::redondee_columnas(GastoCosteo &g)
{
    for (double *v : {&g.baseex, &g.basegr, &g.valor, &g.valorcub, &g.valorcpes, &g.valorcant, &g.valorval, &g.baseret,
                      &g.rtftemonto, &g.rticamonto, &g.rtcreem, &g.ivamonto, &g.rtivamonto, &g.totimptos})
        *v = dos(*v);
    for (double *v : {&g.rtfteporc, &g.rticaporc, &g.rtcree, &g.ivaporc, &g.rtivaporc}) *v = fijo(*v);
}
