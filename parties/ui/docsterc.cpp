/*
 * Builds the document list and the new-document window, both from the same
 * DocsTercero::definicion() on shared base windows.
 */
#include "parties/ui/docsterc.h"
#include "parties/docsterc.h"
#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfdocsterc);
VELMORA_REGISTER_WINDOW(Tfnvodocterc);

Tfdocsterc::Tfdocsterc(QWidget *parent) : VentanaDocumentos(DocsTercero::definicion(), parent) {}

Tfnvodocterc::Tfnvodocterc(QWidget *parent) : VentanaNuevoDocumento(DocsTercero::definicion(), parent) {}
