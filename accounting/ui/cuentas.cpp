/*
 * Registers the account list window and builds it on Tflistacuentas with its flag false.
 */
#include "accounting/ui/cuentas.h"

#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfcuentas);

Tfcuentas::Tfcuentas(QWidget *parent) : Tflistacuentas(false, parent)
{
    setObjectName(QStringLiteral("Tfcuentas"));
    setWindowTitle(QStringLiteral("Mantenimiento de cuentas"));
    resize(760, 460);
}
