#pragma once
// The account field of every window that keeps accounts (groups, VAT rates, article accounts,
// customers): a value beginning with "?" opens the chart's picker modally searching from the
// rest of the text, any other value is checked against its chart and cleared when refused, and
// a double click opens the picker on the field's value. The chart's picker and checks are the
// accounting area's, installed by it; without them a value stands as typed.

#include <QString>

#include <functional>

class QWidget;

namespace CampoCuenta {
// What the accounting area installs: its pickers (local chart or NIIF), its checks and names.
struct Plan
{
    std::function<QString(QWidget *desde, bool niif, const QString &buscar)> elija;
    std::function<bool(const QString &cuenta, bool niif)> valida;
    std::function<QString(const QString &cuenta)> nombre;
};
void instale(Plan plan);

// The picker of the local chart (Tfcuentas) or the NIIF chart (Tfcuentasniif), opened modally
// from `desde` with `buscar` as the search start: the chosen account, empty when none was chosen.
QString elija(QWidget *desde, bool niif, const QString &buscar);
// A typed value: "?..." goes to the picker (the field keeps `anterior` when nothing is chosen);
// with `validar`, any other non-empty value is checked and comes back empty when refused.
QString revise(QWidget *desde, const QString &valor, const QString &anterior, bool niif, bool validar = true);
// The name of an existing, active local-chart account; empty (and said why) otherwise.
QString nombre(const QString &cuenta);
} // namespace CampoCuenta
