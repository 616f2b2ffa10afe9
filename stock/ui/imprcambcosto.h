#pragma once
// "Imprimir cambio de costo": prints the saved cost change whose id the opener left in
// TfdmInv.id_cambcosto; F10 prints it with the layout of prefix "0000".

#include "stock/ui/imprinventario.h"

class Tfimprcambcosto : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprcambcosto(QWidget *parent = nullptr);
};
