/*
 * Registers the window for changing an accounting interface and names the shared interface form.
 */
#include "accounting/ui/modinterfaz.h"

#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfmodinterfaz);

Tfmodinterfaz::Tfmodinterfaz(QWidget *parent) : Tfforminterfaz(false, parent)
{
    setObjectName(QStringLiteral("Tfmodinterfaz"));
    setWindowTitle(QStringLiteral("Modificar interface contable"));
}
