/*
 * Hands a RangoEnsambles definition to the shared range dialog and registers the window.
 */
#include "reports/ui/rngensambles.h"

#include "platform/windowregistry.h"
#include "reports/rngensambles.h"

Tfrngensambles::Tfrngensambles(QWidget *parent) : TfrngBase(std::make_unique<RangoEnsambles>(), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngensambles);
