#pragma once
// The catalog's pick lists as code and name pairs: groups, their subgroups, brands, makers,
// warehouses, the active VAT rates, the price lists and the article lists.

#include "shell/listas.h"

#include <QHash>

namespace ListasCatalogo {
using Listas::Orden;

ParesCodigo grupos(Orden orden = Orden::Codigo);
// The subgroups of a group, or of every group when it is empty.
ParesCodigo subgrupos(const QString &grupo, Orden orden = Orden::Codigo);
// The subgroups of every group, by the group's code.
QHash<QString, ParesCodigo> subgrupos_por_grupo(Orden orden = Orden::Nombre);
ParesCodigo marcas(Orden orden = Orden::Nombre);
ParesCodigo fabricantes(Orden orden = Orden::Nombre);
// Warehouses (BODEGA); with solo_activas only those marked active.
ParesCodigo bodegas(Orden orden = Orden::Codigo, bool solo_activas = false);
// The warehouses of a branch and the shared ones (SUCU_ID 0), by code; every one when the
// branch is not given.
ParesCodigo bodegas_de_sucursal(const QVariant &sucursal);
// Active VAT rates named "code  rate  name" (the rate with two decimals).
ParesCodigo tarifas_iva();
// The percentage of the VAT rate printed in the given place (TAIV_ORDIMP 1 to 3); 0 when none is.
double porcentaje_iva_orden(int orden);
ParesCodigo listas_articulos();
// The name of a price list; empty when there is none.
QString nombre_lista_precios(const QVariant &lista);
// The name of a warehouse; empty when there is none.
QString nombre_bodega(const QVariant &bodega);
} // namespace ListasCatalogo
