#pragma once
// Print of a purchase return (type 24) on its layout: its print rows (IMPR_DEVOLPROV) read when
// the print is created, the whole return in one run, the copy count under "INVENTARIO".

#include "purchasedocs/imprcompra.h"

class ImprDevolucionc : public ImprCompra
{
public:
    ImprDevolucionc(FbConnection &conn, qint64 id);

    // Reads the annulled flag and the rows.
    void cargue();
    // The returned invoice's prefix and number, its code and the return's own code.
    QString factura() const;
    QString codigo_factura() const;
    QString codigo() const;

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    QString modulo_copias() const override { return QStringLiteral("INVENTARIO"); }
};
