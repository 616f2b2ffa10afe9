#include "accounting/ui/campocuenta.h"

#include "accounting/dmcnt.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

QString CampoCuenta::elija(QWidget *desde, bool niif, const QString &buscar)
{
    if (!fdmcnt) return {};
    fdmcnt->cuenta_buscar = buscar;
    fdm->seleccion_modal = true;
    fdmcnt->cuenta_elegida.clear();
    QString elegida;
    Ventanas::abra(niif ? QStringLiteral("Tfcuentasniif") : QStringLiteral("Tfcuentas"), desde,
                   Ventanas::modal([&elegida] { elegida = fdmcnt->cuenta_elegida; }));
    fdmcnt->cuenta_elegida.clear();
    fdm->seleccion_modal = false;
    return elegida;
}

QString CampoCuenta::revise(QWidget *desde, const QString &valor, const QString &anterior, bool niif, bool validar)
{
    const QString v = valor.trimmed();
    if (v.startsWith(QLatin1Char('?'))) {
        const QString e = elija(desde, niif, v.mid(1));
        return e.isEmpty() ? anterior : e;
    }
    if (!validar || v.isEmpty() || !fdmcnt) return v;
    return (niif ? fdmcnt->valide_cuenta_niif(v) : fdmcnt->valide_cuenta(v)) ? v : QString();
}

QString CampoCuenta::nombre(const QString &cuenta)
{
    return fdmcnt ? fdmcnt->nom_cuenta(cuenta) : QString();
}
