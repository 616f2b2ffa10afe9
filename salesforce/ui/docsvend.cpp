/*
 * Opens both document windows, the list and the entry form, on the same DocsVendedor definition,
 * so they agree on the documents handled.
 */
#include "salesforce/ui/docsvend.h"
#include "salesforce/docsvend.h"
#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfdocsvend);
VELMORA_REGISTER_WINDOW(Tfnvodocvend);

Tfdocsvend::Tfdocsvend(QWidget *parent) : VentanaDocumentos(DocsVendedor::definicion(), parent) {}

Tfnvodocvend::Tfnvodocvend(QWidget *parent) : VentanaNuevoDocumento(DocsVendedor::definicion(), parent) {}
