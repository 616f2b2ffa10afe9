/*
 * Runs the shared range dialog on RangoComprobantes with true; Tfrngcronologico passes false
 * instead.
 */
#include "reports/ui/rngconsecutivo.h"

#include "platform/windowregistry.h"
#include "reports/rngcomprobantes.h"

Tfrngconsecutivo::Tfrngconsecutivo(QWidget *parent) : TfrngBase(std::make_unique<RangoComprobantes>(true), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngconsecutivo);
