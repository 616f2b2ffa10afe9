/*
 * Registers the edit window of the local chart and gives the shared account form its title and
 * size.
 */
#include "accounting/ui/modcuenta.h"

#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfmodcuenta);

Tfmodcuenta::Tfmodcuenta(QWidget *parent) : Tfformcuenta(false, false, parent)
{
    setObjectName(QStringLiteral("Tfmodcuenta"));
    setWindowTitle(QStringLiteral("Modificar cuenta"));
    setFixedSize(384, 385);
}
