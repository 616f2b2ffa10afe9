/*
 * Loads the saved reservation handed over under document type 17; the base dialog handles its
 * keys, printing and closing.
 */
#include "stock/ui/imprreserva.h"

#include "platform/windowregistry.h"
#include "stock/imprreserva.h"

VELMORA_REGISTER_WINDOW(Tfimprreserva);

Tfimprreserva::Tfimprreserva(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir reserva"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar la reserva"))
{
    abra_entregado<ImprReserva>(17);
}
