#pragma once
// Print of a saved assembly (type 15) on the layout print engine: its print rows (IMPR_ENSAMBLE),
// the product, remnant, operator, machine and shift on the header and the components' items on
// top of those every stock print shares.
#include "stock/imprinventario.h"

class ImprEnsamble : public ImpresionInventario
{
public:
    ImprEnsamble(FbConnection &conn, qint64 id);

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_ENSAMBLE(?)"); }
    QString consulta_anulado() const override
    {
        return QStringLiteral("SELECT ENSA_ANULADO FROM ENSAMBLES WHERE ENSA_ID = ?");
    }
    QString titulo() const override;
    QString titulo_paginas() const override;

private:
    double suma(const QString &columna) const;
};
