#pragma once
// Print of a saved stock adjustment (type 14): its print rows (IMPR_AJUSTE), the adjustment's
// items (warehouse, confirmation, zone, previous stock, count and their costed totals) on top of
// those every stock print shares, and the voucher of a confirmed adjustment in both books.

#include "stock/imprinventario.h"

class ImprAjuste : public ImpresionInventario
{
public:
    ImprAjuste(FbConnection &conn, qint64 id);

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_AJUSTE(?)"); }
    QString consulta_anulado() const override { return QStringLiteral("SELECT AJUS_ANULADO FROM AJUSTES WHERE AJUS_ID = ?"); }
    QString titulo() const override;
};
