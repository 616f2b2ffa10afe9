/*
 * Hands a RangoAnalisisInve definition to the shared range dialog and registers the window.
 */
#include "reports/ui/rngplanilla.h"

#include "platform/windowregistry.h"
#include "reports/rngplanilla.h"

Tfrnganalisisinve::Tfrnganalisisinve(QWidget *parent) : TfrngBase(std::make_unique<RangoAnalisisInve>(), parent) {}

VELMORA_REGISTER_WINDOW(Tfrnganalisisinve);
