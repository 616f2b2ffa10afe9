#pragma once
// The arithmetic of an import invoice: each line valued from the foreign currency into local
// money, the invoice's totals from its lines, and an expense's value, bases, VAT and
// withholdings. Fixed point with four decimals: every product or quotient is rounded once to
// the nearest ten-thousandth, ties to even; totals are rounded to the configured multiple of ten.

#include <QList>
#include <optional>

struct LineaCosteo
{
    // Inputs.
    double cant = 0, prunitme = 0, dtoporc = 0, trm = 0;
    double flete = 0, seguro = 0, otrogto = 0, ivamonto = 0, arancmonto = 0, consumo = 0;
    // Outputs.
    double dtomonto = 0, fob = 0, totmon = 0, total = 0, prunit = 0;
};

struct EncabezadoCosteo
{
    // Inputs (the footer discount amount is also an output).
    double taca_monto = 0, dtoporc = 0, dtomonto = 0, adicional = 0;
    // Outputs.
    double fob = 0, extra = 0, arancmonto = 0, ivamonto = 0, totgtos = 0;
    double total = 0, suma_mercancia = 0, fletes = 0, seguros = 0, otros = 0; // shown
};

struct GastoCosteo
{
    double baseex = 0, basegr = 0, valor = 0;
    double valorcub = 0, valorcpes = 0, valorcant = 0, valorval = 0;
    double totimptos = 0, baseret = 0;
    double rtfteporc = 0, rtftemonto = 0, rticaporc = 0, rticamonto = 0, rtcree = 0, rtcreem = 0;
    double ivaporc = 0, ivamonto = 0, rtivaporc = 0, rtivamonto = 0;
    bool anulado = false;
    // Net: value plus VAT less the source, VAT and ICA withholdings (CREE is not subtracted).
    double neto() const { return valor + ivamonto - rtftemonto - rtivamonto - rticamonto; }
    double total_con_iva() const { return valor + ivamonto; }
};

class CosteoImportacion
{
public:
    struct Ajustes
    {
        int redondeo = 0;            // d: totals to multiples of 10^d
        bool descuento_pie = false;  // the footer discount is the sum of the line discounts
        bool consumo_fomento = false; // the consumption tax becomes the (negative) extra value
    };
    CosteoImportacion() = default;
    explicit CosteoImportacion(const Ajustes &a) : m_a(a) {}
    const Ajustes &ajustes() const { return m_a; }

    // The fixed-point operations: a value, a product and a quotient (by zero: 0) rounded to four
    // decimals, ties to even.
    static double fijo(double v);
    static double por(double a, double b) { return fijo(fijo(a) * fijo(b)); }
    static double entre(double a, double b);
    // A two-decimal column's value (half to even).
    static double dos(double v);
    // R(x): to a multiple of 10^d, halves to the even multiple.
    double redondee(double x) const;

    // Line valuation with the invoice's exchange rate.
    static void valore(LineaCosteo &l, double taca_monto);
    // A changed foreign unit price: the local one from the line's own rate, then the valuation.
    static void cambie_precio(LineaCosteo &l, double taca_monto);
    // The invoice's totals from its lines and expenses (only active expenses count).
    void totales(const QList<LineaCosteo> &lineas, EncabezadoCosteo &e, const QList<GastoCosteo> &gastos) const;
    // A changed footer discount rate (empty: 0): the amount is derived again.
    void cambie_descuento(EncabezadoCosteo &e, std::optional<double> tasa, const QList<LineaCosteo> &lineas,
                          const QList<GastoCosteo> &gastos) const;

    // Expense arithmetic, each for the field that changed (an empty value counts as 0).
    // `liquidacion` is the expense type's base ("C", "P", "T", "V"), `imptos` its taxes switch.
    static void cambie_bases(GastoCosteo &g, QChar liquidacion, bool imptos);
    static void cambie_valor(GastoCosteo &g, QChar liquidacion, bool imptos);
    static void cambie_base_retencion(GastoCosteo &g);
    static void cambie_retefuente(GastoCosteo &g, std::optional<double> tasa);
    static void cambie_reteica(GastoCosteo &g, std::optional<double> tasa);
    static void cambie_cree(GastoCosteo &g, std::optional<double> tasa);
    static void cambie_iva(GastoCosteo &g, std::optional<double> tasa);
    static void cambie_reteiva(GastoCosteo &g, std::optional<double> tasa);
    // The expense's columns as stored: amounts to two decimals, rates to four.
    static void redondee_columnas(GastoCosteo &g);

private:
    Ajustes m_a;
};
