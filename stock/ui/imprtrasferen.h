#pragma once
// "Imprimir trasferencia": prints the saved transfer whose id the opener left in
// TfdmInv.id_traslado.

#include "stock/ui/imprinventario.h"

class Tfimprtrasferen : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprtrasferen(QWidget *parent = nullptr);
};
