#pragma once
// Print of a supplier application (type 53) on its layout: the company logo on the first page,
// the header on each page, the applied documents from one line step below the items' position on
// the first page and from it on later pages (no drawing repeated per line), the page numbers and
// the closing; the annulled stamp; one copy count under "CXPAGAR".

#include "printing/impresioncompras.h"

class ImprAplicacionP : public ImpresionCompras
{
public:
    ImprAplicacionP(FbConnection &conn, qint64 id);
    void cargue();

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    QString titulo_informe() const override;
    OpcionesMotor opciones() const override;
    QString modulo_copias() const override { return QStringLiteral("CXPAGAR"); }
    QString modulo_vista() const override { return QStringLiteral("CXPAGAR"); }
};
