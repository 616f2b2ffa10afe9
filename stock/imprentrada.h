#pragma once
// Print of a saved stock entry (type 11): its print rows (IMPR_ENTRADA), the entry's own item
// names on top of those every stock print shares, and the entry's engine options (lines drawn
// black, one pixel wide).

#include "stock/imprinventario.h"

class ImprEntrada : public ImpresionInventario
{
public:
    ImprEntrada(FbConnection &conn, qint64 id);

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_ENTRADA(?)"); }
    QString consulta_anulado() const override { return QStringLiteral("SELECT ENTR_ANULADO FROM ENTRADAS WHERE ENTR_ID = ?"); }
    QString titulo() const override;
    OpcionesMotor opciones() const override;
};
