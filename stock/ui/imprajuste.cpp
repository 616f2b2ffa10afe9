/*
 * Loads the saved adjustment handed over under document type 14 while constructing, leaving keys,
 * printing and closing to the shared dialog.
 */
#include "stock/ui/imprajuste.h"

#include "platform/windowregistry.h"
#include "stock/imprajuste.h"

VELMORA_REGISTER_WINDOW(Tfimprajuste);

Tfimprajuste::Tfimprajuste(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir ajuste de saldos"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar el ajuste de saldos"))
{
    abra_entregado<ImprAjuste>(14);
}
