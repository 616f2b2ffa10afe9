/*
 * Opens the shared range dialog with the asset catalogue's definition and registers the window.
 */
#include "reports/ui/cataactivos.h"

#include "platform/windowregistry.h"
#include "reports/cataactivos.h"

VELMORA_REGISTER_WINDOW(Tfcataactivos);

Tfcataactivos::Tfcataactivos(QWidget *parent) : TfrngBase(std::make_unique<RangoActivos>(), parent) {}
