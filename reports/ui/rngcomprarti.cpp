/*
 * Runs the shared range dialog on RangoMovimiento with false; Tfrngkardexarti passes true.
 */
#include "reports/ui/rngcomprarti.h"

#include "platform/windowregistry.h"
#include "reports/rngmovimiento.h"

Tfrngcomprarti::Tfrngcomprarti(QWidget *parent) : TfrngBase(std::make_unique<RangoMovimiento>(false), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngcomprarti);
