#pragma once
// Print of a supplier remission (type 22) on its layout: its print rows (IMPR_REMIPROV) read when
// the print is created, the whole remission in one run, the copy count under "INVENTARIO", its
// lot expiry, serials, inspection and risk items.

#include "printing/impresioncompras.h"

class ImprRemisionc : public ImpresionCompras
{
public:
    ImprRemisionc(FbConnection &conn, qint64 id);

    // Reads the annulled flag and the rows.
    void cargue();
    double suma_cantidades() const { return m_sumCant; }

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    QString modulo_copias() const override { return QStringLiteral("INVENTARIO"); }
    QString nombre_copia() override;

private:
    double m_sumCant = 0;
};
