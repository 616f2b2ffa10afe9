/*
 * Runs the shared range dialog on RangoCompromisos in its Transito mode, and registers the window.
 */
#include "reports/ui/rngtransito.h"

#include "platform/windowregistry.h"
#include "reports/rngcompromisos.h"

Tfrngtransito::Tfrngtransito(QWidget *parent) : TfrngBase(std::make_unique<RangoCompromisos>(RangoCompromisos::Transito), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngtransito);
