/*
 * Hands the shared range dialog a RangoAbc definition and registers the window.
 */
#include "reports/ui/rngabcinventa.h"

#include "platform/windowregistry.h"
#include "reports/rngabc.h"

Tfrngabcinventa::Tfrngabcinventa(QWidget *parent) : TfrngBase(std::make_unique<RangoAbc>(), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngabcinventa);
