#pragma once
// Print of a saved reservation (type 17): its print rows (IMPR_RESERVA), the expiry, third party
// and warehouses, no accounting section; F10 is not offered, the copy is counted, the company
// items come from the user's branch and the preview is the program's own.

#include "stock/imprinventario.h"

class ImprReserva : public ImpresionInventario
{
public:
    ImprReserva(FbConnection &conn, qint64 id);

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_RESERVA(?)"); }
    QString consulta_anulado() const override
    {
        return QStringLiteral("SELECT RESE_ANULADO FROM RESERVAS WHERE RESE_ID = ?");
    }
    QString titulo() const override;
    QString titulo_paginas() const override;
};
