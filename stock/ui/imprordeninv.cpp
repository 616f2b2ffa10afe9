/*
 * Loads the saved inventory order handed over under document type 18; the base dialog supplies the
 * prompt's buttons, keys and closing.
 */
#include "stock/ui/imprordeninv.h"

#include "platform/windowregistry.h"
#include "stock/imprordeninv.h"

VELMORA_REGISTER_WINDOW(Tfimprordeninv);

Tfimprordeninv::Tfimprordeninv(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprime orden de inventario"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar la orden de inventario"))
{
    abra_entregado<ImprOrdenInv>(18);
}
