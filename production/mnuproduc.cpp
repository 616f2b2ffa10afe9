/*
 * Decides which window a production menu button opens by checking the user's access options
 * through fdm. A refusal shows its message and yields an empty text.
 */
#include "production/mnuproduc.h"

#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/menus.h"

namespace {
bool acceso(int opcion)
{
    return fdm->valide_acceso(QStringLiteral("INVENTARIO"), opcion);
}
// Returns an empty text so that callers can show the refusal and return in one expression.
QString rechace()
{
    dialogs().message(DialogService::Information, Tmenus::rechazo());
    return {};
}
} // namespace

QString MenuProduccion::plan()
{
    if (acceso(150)) return QStringLiteral("Tfplanproduc");
    rechace();
    // Without the capture the plan search may still open.
    return acceso(151) ? QStringLiteral("Tfbuscplanp") : rechace();
}

QString MenuProduccion::ordenes()
{
    return acceso(160) && acceso(161) ? QStringLiteral("Tfproduccion") : rechace();
}

QString MenuProduccion::pendientes()
{
    return acceso(160) ? QStringLiteral("Tfrngfaltaped") : rechace();
}
