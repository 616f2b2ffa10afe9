/*
 * Loads the saved cost change handed over under document type 10 while constructing; the shared
 * dialog then does the printing and closing.
 */
#include "stock/ui/imprcambcosto.h"

#include "platform/windowregistry.h"
#include "stock/imprcambcosto.h"

VELMORA_REGISTER_WINDOW(Tfimprcambcosto);

Tfimprcambcosto::Tfimprcambcosto(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir cambio de costo"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar el cambio de costo"))
{
    abra_entregado<ImprCambCosto>(10);
}
