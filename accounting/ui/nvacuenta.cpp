/*
 * Configures the shared Tfformcuenta form with false and true, sets its title and fixes its size.
 */
#include "accounting/ui/nvacuenta.h"

#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfnvacuenta);

Tfnvacuenta::Tfnvacuenta(QWidget *parent) : Tfformcuenta(false, true, parent)
{
    setObjectName(QStringLiteral("Tfnvacuenta"));
    setWindowTitle(QStringLiteral("Nueva cuenta"));
    setFixedSize(384, 369);
}
