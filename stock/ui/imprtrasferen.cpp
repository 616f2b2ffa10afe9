/*
 * Loads the saved transfer handed over under document type 13; the base dialog takes care of keys,
 * printing and closing.
 */
#include "stock/ui/imprtrasferen.h"

#include "platform/windowregistry.h"
#include "stock/imprtraslado.h"

VELMORA_REGISTER_WINDOW(Tfimprtrasferen);

Tfimprtrasferen::Tfimprtrasferen(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir trasferencia"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar la transferencia"))
{
    abra_entregado<ImprTraslado>(13);
}
