/*
 * Sets up the shared range dialog with RangoMetasVentas and registers the window by its class.
 */
#include "salesforce/ui/rngmetaventas.h"

#include "platform/windowregistry.h"
#include "salesforce/rngmetaventas.h"

Tfrngmetaventas::Tfrngmetaventas(QWidget *parent) : TfrngBase(std::make_unique<RangoMetasVentas>(), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngmetaventas);
