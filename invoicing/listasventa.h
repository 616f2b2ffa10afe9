#pragma once
// The sales pick lists as code and name pairs: salespeople and points of sale, and their names.

#include "shell/listas.h"

namespace ListasVenta {
// Salespeople by name; points of sale by id.
ParesCodigo vendedores();
ParesCodigo puntos_venta();
QString nombre_vendedor(const QVariant &vendedor);
QString nombre_punto_venta(const QVariant &punto);
} // namespace ListasVenta
