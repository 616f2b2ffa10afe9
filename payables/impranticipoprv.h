#pragma once
// Print of a supplier advance (type 55) on its layout, on one page: the company logo, then one
// pass of every drawing and of every document-level item whatever its pass mark (item rows never
// print); the annulled stamp; one copy count under "CXPAGAR".

#include "printing/impresioncompras.h"

class ImprAnticipoPrv : public ImpresionCompras
{
public:
    ImprAnticipoPrv(FbConnection &conn, qint64 id);
    void cargue();

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    QString titulo_informe() const override;
    OpcionesMotor opciones() const override;
    QString modulo_copias() const override { return QStringLiteral("CXPAGAR"); }
    QString modulo_vista() const override { return QStringLiteral("CXPAGAR"); }
};
