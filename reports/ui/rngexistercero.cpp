/*
 * Runs the shared range dialog on RangoTerceros with false; Tfrngexistenciast passes true.
 */
#include "reports/ui/rngexistercero.h"

#include "platform/windowregistry.h"
#include "reports/rngterceros.h"

Tfrngexistercero::Tfrngexistercero(QWidget *parent) : TfrngBase(std::make_unique<RangoTerceros>(false), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngexistercero);
