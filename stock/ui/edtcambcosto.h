#pragma once
// "Cambio de costo (Valor Neto Realizable)", consulted: a saved cost change read-only, its print
// and its posting (or its voucher) with "F11:Contabilidad", which an annulled one does not offer.

#include "stock/ui/edtdocumento.h"

class Tfedtcambcosto : public TfedtDocumento
{
    Q_OBJECT
public:
    explicit Tfedtcambcosto(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
