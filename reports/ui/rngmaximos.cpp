/*
 * Runs the shared range dialog on RangoLimites with true; Tfrngminimos passes false.
 */
#include "reports/ui/rngmaximos.h"

#include "reports/rnglimites.h"
#include "platform/windowregistry.h"

Tfrngmaximos::Tfrngmaximos(QWidget *parent) : TfrngBase(std::make_unique<RangoLimites>(true), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngmaximos);
