/*
 * Configures the shared Tfformcuenta form with true as its first flag, where Tfnvacuenta passes
 * false, in a lower window.
 */
#include "accounting/ui/nvacuentaniif.h"

#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfnvacuentaniif);

Tfnvacuentaniif::Tfnvacuentaniif(QWidget *parent) : Tfformcuenta(true, true, parent)
{
    setObjectName(QStringLiteral("Tfnvacuentaniif"));
    setWindowTitle(QStringLiteral("Nueva cuenta NIIF"));
    setFixedSize(384, 301);
}
