/*
 * Runs the shared range dialog on RangoDisponibilidad with false; Tfrngrotacion passes true
 * instead.
 */
#include "reports/ui/rngdisponibilidad.h"

#include "reports/rngdisponibilidad.h"
#include "platform/windowregistry.h"

Tfrngdisponibilidad::Tfrngdisponibilidad(QWidget *parent) : TfrngBase(std::make_unique<RangoDisponibilidad>(false), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngdisponibilidad);
