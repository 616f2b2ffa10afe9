/*
 * Configures the shared Tfforminterfaz form with true and sets its title, leaving the size alone.
 */
#include "accounting/ui/nvainterfaz.h"

#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfnvainterfaz);

Tfnvainterfaz::Tfnvainterfaz(QWidget *parent) : Tfforminterfaz(true, parent)
{
    setObjectName(QStringLiteral("Tfnvainterfaz"));
    setWindowTitle(QStringLiteral("Nueva interface contable"));
}
