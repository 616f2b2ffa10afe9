/*
 * Runs the shared range dialog on RangoCompromisos in its Ordenes mode, and registers the window.
 */
#include "reports/ui/rngordenes.h"

#include "platform/windowregistry.h"
#include "reports/rngcompromisos.h"

Tfrngordenes::Tfrngordenes(QWidget *parent) : TfrngBase(std::make_unique<RangoCompromisos>(RangoCompromisos::Ordenes), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngordenes);
