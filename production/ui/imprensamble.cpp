/*
 * Builds the assembly print window on the shared inventory print base, passing its caption and
 * prompt and opening ImprEnsamble during construction.
 */
#include "production/ui/imprensamble.h"

#include "platform/windowregistry.h"
#include "production/imprensamble.h"

VELMORA_REGISTER_WINDOW(Tfimprensamble);

Tfimprensamble::Tfimprensamble(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir ensamble"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar el ensamble"))
{
    abra_entregado<ImprEnsamble>(15);
}
