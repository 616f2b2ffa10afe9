/*
 * Runs the shared range dialog on RangoDisponibilidad with true; Tfrngdisponibilidad passes false.
 */
#include "reports/ui/rngrotacion.h"

#include "reports/rngdisponibilidad.h"
#include "platform/windowregistry.h"

Tfrngrotacion::Tfrngrotacion(QWidget *parent) : TfrngBase(std::make_unique<RangoDisponibilidad>(true), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngrotacion);
