/*
 * Hands a RangoCompArti definition to the shared range dialog and registers the window.
 */
#include "reports/ui/rngcomproxart.h"

#include "platform/windowregistry.h"
#include "reports/rngcomproxart.h"

Tfrngcomproxart::Tfrngcomproxart(QWidget *parent) : TfrngBase(std::make_unique<RangoCompArti>(), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngcomproxart);
