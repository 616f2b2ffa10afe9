#pragma once
// Print of a bank deposit (type 71) on its layout: the items deposited (IMPR_CONSIGNA), the
// deposit's voucher in the local and the NIIF books, its totals; no copy count, no logo.

#include "printing/impresioncompras.h"

class ImprConsignaBco : public ImpresionCompras
{
public:
    ImprConsignaBco(FbConnection &conn, qint64 id);

    // Reads the annulled flag, the items and the voucher lines of both books.
    void cargue();
    double suma_montos() const { return m_sumMonto; }

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    OpcionesMotor opciones() const override;
    void ajuste(TrabajoImpresion &t) const override;

private:
    double m_sumMonto = 0;
};
