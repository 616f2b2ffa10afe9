/*
 * Runs the shared range dialog on RangoCompromisos in its Reservas mode, and registers the window.
 */
#include "reports/ui/rngreservas.h"

#include "platform/windowregistry.h"
#include "reports/rngcompromisos.h"

Tfrngreservas::Tfrngreservas(QWidget *parent) : TfrngBase(std::make_unique<RangoCompromisos>(RangoCompromisos::Reservas), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngreservas);
