/*
 * Runs the shared range dialog on RangoLimites with false; Tfrngmaximos passes true.
 */
#include "reports/ui/rngminimos.h"

#include "reports/rnglimites.h"
#include "platform/windowregistry.h"

Tfrngminimos::Tfrngminimos(QWidget *parent) : TfrngBase(std::make_unique<RangoLimites>(false), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngminimos);
