#pragma once
// "Imprimir ajuste": prints the saved adjustment whose id the opener left in TfdmInv.id_ajuste.

#include "stock/ui/imprinventario.h"

class Tfimprajuste : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprajuste(QWidget *parent = nullptr);
};
