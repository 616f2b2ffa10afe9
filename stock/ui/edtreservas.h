#pragma once
// "Reservas de mercancía", consulted: a saved reservation read-only (option 71 of "INVENTARIO"),
// its annulment mark and its print; it is never posted.

#include "stock/ui/edtdocumento.h"

class Tfedtreservas : public TfedtDocumento
{
    Q_OBJECT
public:
    explicit Tfedtreservas(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
