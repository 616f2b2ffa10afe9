/*
 * Registers two article document windows and builds both from one shared definition, leaving the
 * behaviour to their base classes.
 */
#include "catalog/ui/docsarti.h"
#include "catalog/docsarti.h"
#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfdocsarti);
VELMORA_REGISTER_WINDOW(Tfnvodocarti);

Tfdocsarti::Tfdocsarti(QWidget *parent) : VentanaDocumentos(DocsArticulo::definicion(), parent) {}

Tfnvodocarti::Tfnvodocarti(QWidget *parent) : VentanaNuevoDocumento(DocsArticulo::definicion(), parent) {}
