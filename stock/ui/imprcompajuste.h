#pragma once
// "Imprimir comparativo ajuste de saldos": prints the differing articles of the count whose date,
// warehouse and zone the adjustment search left in TfdmInv; F2 or Enter prints, Esc closes.

#include "stock/ui/imprinventario.h"

class Tfimprcompajuste : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprcompajuste(QWidget *parent = nullptr);
};
