/*
 * Hands a RangoProduccion definition to the shared range dialog and registers the window.
 */
#include "reports/ui/rngproduccion.h"

#include "platform/windowregistry.h"
#include "reports/rngproduccion.h"

Tfrngproduccion::Tfrngproduccion(QWidget *parent) : TfrngBase(std::make_unique<RangoProduccion>(), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngproduccion);
