#pragma once
// Print of a saved warehouse transfer (type 13): its print rows (IMPR_TRASFERENCIA), the
// transfer's items (both warehouses, both lots, the destination's stand and lot expiry) on top of
// those every stock print shares, and no accounting section.

#include "stock/imprinventario.h"

class ImprTraslado : public ImpresionInventario
{
public:
    ImprTraslado(FbConnection &conn, qint64 id);

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_TRASFERENCIA(?)"); }
    QString consulta_anulado() const override
    {
        return QStringLiteral("SELECT TRAN_ANULADO FROM TRASFERENCIAS WHERE TRAN_ID = ?");
    }
    QString titulo() const override;
};
