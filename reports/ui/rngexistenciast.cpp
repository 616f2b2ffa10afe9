/*
 * Runs the shared range dialog on RangoTerceros with true; Tfrngexistercero passes false.
 */
#include "reports/ui/rngexistenciast.h"

#include "platform/windowregistry.h"
#include "reports/rngterceros.h"

Tfrngexistenciast::Tfrngexistenciast(QWidget *parent) : TfrngBase(std::make_unique<RangoTerceros>(true), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngexistenciast);
