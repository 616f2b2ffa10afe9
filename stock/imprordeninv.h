#pragma once
// Print of a saved inventory order (type 18): its print rows (IMPR_ORDENINV), the order's items
// (arrival date, destination warehouse, discount, cost and document subtotal) on top of those
// every stock print shares, and no accounting section.

#include "stock/imprinventario.h"

class ImprOrdenInv : public ImpresionInventario
{
public:
    ImprOrdenInv(FbConnection &conn, qint64 id);

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_ORDENINV(?)"); }
    QString consulta_anulado() const override
    {
        return QStringLiteral("SELECT ORIN_ANULADO FROM ORDENES_INVENTARIO WHERE ORIN_ID = ?");
    }
    QString titulo() const override;
    OpcionesMotor opciones() const override;
    bool con_contabilidad() const override { return false; }
};
