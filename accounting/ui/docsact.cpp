/*
 * Registers two windows that hand the same DocsActivo::definicion() to their base classes, which
 * do the work.
 */
#include "accounting/ui/docsact.h"
#include "accounting/docsact.h"
#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfdocsact);
VELMORA_REGISTER_WINDOW(Tfnvodocact);

Tfdocsact::Tfdocsact(QWidget *parent) : VentanaDocumentos(DocsActivo::definicion(), parent) {}

Tfnvodocact::Tfnvodocact(QWidget *parent) : VentanaNuevoDocumento(DocsActivo::definicion(), parent) {}
