/*
 * Collects five inventory settings into one ConfigExistencias value that the caller owns. It reads
 * them through fdm, which must exist before the call.
 */
#pragma once
// The configuration switches the stock and cost dialogs read once on creation.

#include "reports/rngexistencias.h"
#include "shell/dm.h"

inline ConfigExistencias configExistencias()
{
    // The comparison is exact: "SI" counts as on, while "si", "NO" or an empty value gives false.
    // The texts passed below are lookup keys and must keep their spelling.
    auto si = [](const char *categoria, const char *propiedad) {
        return fdm->configuracion(QStringLiteral("INVENTARIO"), QLatin1String(categoria), QLatin1String(propiedad)) == QLatin1String("SI");
    };
    ConfigExistencias c;
    c.reservasYOrdenes = si("EXISTENCIAS", "GENERAR REPORTE DE EXISTENCIAS CALCULANDO RESERVAS Y ORDENES");
    c.planillaCantidad = si("EXISTENCIAS", "INCLUIR CANTIDAD EN REPORTE DE PLANILLA DE CONTEO");
    c.pesoConCosto = si("EXISTENCIAS", "INCLUIR COSTO EN REPORTE DE EXISTENCIAS CON PESO DE LOS PRODUCTOS");
    c.invima = si("ARTICULOS", "PREGUNTAR CODIGO INVIMA PARA CADA ARTICULO");
    c.consumoMayorCosto = si("ARTICULOS", "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO");
    return c;
}
