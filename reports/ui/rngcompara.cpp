/*
 * Hands a RangoCompara definition to the shared range dialog and registers the window.
 */
#include "reports/ui/rngcompara.h"

#include "platform/windowregistry.h"
#include "reports/rngcompara.h"

Tfrngcompara::Tfrngcompara(QWidget *parent) : TfrngBase(std::make_unique<RangoCompara>(), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngcompara);
