/*
 * Runs the shared range dialog on RangoComprobantes with false; Tfrngconsecutivo passes true
 * instead.
 */
#include "reports/ui/rngcronologico.h"

#include "platform/windowregistry.h"
#include "reports/rngcomprobantes.h"

Tfrngcronologico::Tfrngcronologico(QWidget *parent) : TfrngBase(std::make_unique<RangoComprobantes>(false), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngcronologico);
