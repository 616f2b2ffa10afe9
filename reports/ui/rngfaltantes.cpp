/*
 * Two shortage dialogs on the shared range dialog, each with its own definition class and its own
 * window registration.
 */
#include "reports/ui/rngfaltantes.h"

#include "platform/windowregistry.h"
#include "reports/rngfaltantes.h"

Tfrngfaltantes::Tfrngfaltantes(QWidget *parent) : TfrngBase(std::make_unique<RangoFaltantes>(), parent) {}

Tfrngfaltaped::Tfrngfaltaped(QWidget *parent) : TfrngBase(std::make_unique<RangoFaltaPed>(), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngfaltantes);
VELMORA_REGISTER_WINDOW(Tfrngfaltaped);
