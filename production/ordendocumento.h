#pragma once
// The production order a production document (issue, receipt or return of materials) belongs
// to: the figures its panel shows and its documents' rules read.

#include <QString>

struct OrdenDocumento
{
    int id = 0;
    QString numero;      // prefix and number joined
    QString nit, cliente, producto, articulo, descripcion, unidad, bodega, lote, estado;
    double cantidad = 0; // in the order's unit
    double factor = 1;   // base units per unit of the order
    bool anulada = false;
    // The order's base units ordered.
    double base() const { return cantidad * factor; }
    // Reads the order (false when it does not exist; the figures are then empty).
    bool lea(int orden);
};
