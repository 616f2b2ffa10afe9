/*
 * Passes picking, checking and naming of accounts to the callbacks given to instale, testing each
 * before its call so that a missing one has a harmless default.
 */
#include "shell/ui/campocuenta.h"

namespace {
CampoCuenta::Plan &plan()
{
    // Created at first use, so instale can run at any moment of start-up.
    static CampoCuenta::Plan p;
    return p;
}
} // namespace

void CampoCuenta::instale(Plan p)
{
    plan() = std::move(p);
}

QString CampoCuenta::elija(QWidget *desde, bool niif, const QString &buscar)
{
    return plan().elija ? plan().elija(desde, niif, buscar) : QString();
}

QString CampoCuenta::revise(QWidget *desde, const QString &valor, const QString &anterior, bool niif, bool validar)
{
    const QString v = valor.trimmed();
    if (v.startsWith(QLatin1Char('?'))) {
        // "?11" searches from "11"; the chosen account is returned without going through valida.
        const QString e = elija(desde, niif, v.mid(1));
        return e.isEmpty() ? anterior : e;
    }
    if (!validar || v.isEmpty() || !plan().valida) return v;
    return plan().valida(v, niif) ? v : QString();
}

QString CampoCuenta::nombre(const QString &cuenta)
{
    return plan().nombre ? plan().nombre(cuenta) : QString();
}
