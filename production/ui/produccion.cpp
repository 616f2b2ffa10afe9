/*
 * Makes the new-order capture window available through the window registry.
 */
#include "production/ui/produccion.h"

#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfproduccion);
