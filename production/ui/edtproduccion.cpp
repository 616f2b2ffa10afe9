/*
 * Registers the saved production order's window with the window registry.
 */
#include "production/ui/edtproduccion.h"

#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfedtproduccion);
