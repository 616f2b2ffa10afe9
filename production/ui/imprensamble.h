#pragma once
// "Imprimir ensamble": prints the saved assembly whose id the opener left in TfdmInv.id_ensamble.

#include "stock/ui/imprinventario.h"

class Tfimprensamble : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprensamble(QWidget *parent = nullptr);
};
