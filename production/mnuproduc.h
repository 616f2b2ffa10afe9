#pragma once
// What the production menu's buttons open under the access options of module "INVENTARIO":
// the production plan (150, or with 151 its search after the refusal), the production orders
// (160 and 161 both) and the sales orders pending production (160).

#include <QString>

namespace MenuProduccion {
// Each gives the window class to open, or an empty text after the refusal was shown.
QString plan();
QString ordenes();
QString pendientes();
} // namespace MenuProduccion
