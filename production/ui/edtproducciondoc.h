#pragma once
// The view of a saved production issue, return or receipt: the stock document view with the
// order's panel above it and "F11:Contabilidad" (post, or open the voucher). Opened through the
// class names of the documents' windows when TfdmInv.abrir_documento is set.

#include "stock/ui/edtdocumento.h"

class PanelOrden;

class TfedtProduccionDoc : public TfedtDocumento
{
    Q_OBJECT
public:
    TfedtProduccionDoc(int tipo, QWidget *parent = nullptr);
    int tipo() const { return m_tipo; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    int m_tipo;
    PanelOrden *m_panel = nullptr;
};
