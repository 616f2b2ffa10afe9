/*
 * Runs the shared range dialog on RangoMovimiento with true; Tfrngcomprarti passes false.
 */
#include "reports/ui/rngkardexarti.h"

#include "platform/windowregistry.h"
#include "reports/rngmovimiento.h"

Tfrngkardexarti::Tfrngkardexarti(QWidget *parent) : TfrngBase(std::make_unique<RangoMovimiento>(true), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngkardexarti);
