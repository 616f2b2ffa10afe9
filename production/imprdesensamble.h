#pragma once
// Print of a saved dismantling (type 16) on the layout print engine: its print rows
// (IMPR_DESENSAMBLE), the product on the header and the components' items on top of those every
// stock print shares.
#include "stock/imprinventario.h"

class ImprDesensamble : public ImpresionInventario
{
public:
    ImprDesensamble(FbConnection &conn, qint64 id);

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_DESENSAMBLE(?)"); }
    QString consulta_anulado() const override
    {
        return QStringLiteral("SELECT DESE_ANULADO FROM DESENSAMBLES WHERE DESE_ID = ?");
    }
    QString titulo() const override;

private:
    double suma(const QString &columna) const;
};
