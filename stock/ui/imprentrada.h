#pragma once
// "Imprimir entrada": prints the saved entry whose id the opener left in TfdmInv.id_entrada.

#include "stock/ui/imprinventario.h"

class Tfimprentrada : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprentrada(QWidget *parent = nullptr);
};
