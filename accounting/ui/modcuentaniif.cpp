/*
 * Registers the edit window of the NIIF chart and gives the shared account form its title and
 * size.
 */
#include "accounting/ui/modcuentaniif.h"

#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfmodcuentaniif);

Tfmodcuentaniif::Tfmodcuentaniif(QWidget *parent) : Tfformcuenta(true, false, parent)
{
    setObjectName(QStringLiteral("Tfmodcuentaniif"));
    setWindowTitle(QStringLiteral("Modificar cuenta NIIF"));
    setFixedSize(384, 330);
}
