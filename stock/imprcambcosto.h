#pragma once
// Print of a saved cost change (type 10): its print rows (IMPR_CAMBCOSTO), the previous and new
// costs of both books and the negotiation costs, the value of each line and of the document, and
// the voucher's lines of both books. It counts no copy and never prints branch data.

#include "stock/imprinventario.h"

class ImprCambCosto : public ImpresionInventario
{
public:
    ImprCambCosto(FbConnection &conn, qint64 id);

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_CAMBCOSTO(?)"); }
    QString consulta_anulado() const override
    {
        return QStringLiteral("SELECT CACO_ANULADO FROM CAMBIO_COSTO WHERE CACO_ID = ?");
    }
    QString titulo() const override;
};
