/*
 * Runs the shared range dialog on RangoExistencias, calling configExistencias() again for each
 * dialog built.
 */
#include "reports/ui/rngexistencias.h"

#include "reports/rngexistencias.h"
#include "platform/windowregistry.h"
#include "reports/ui/configexistencias.h"

Tfrngexistencias::Tfrngexistencias(QWidget *parent) : TfrngBase(std::make_unique<RangoExistencias>(configExistencias()), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngexistencias);
