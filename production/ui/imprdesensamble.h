#pragma once
// "Imprimir desensamble": prints the saved dismantling whose id the opener left in
// TfdmInv.id_desensamble.

#include "stock/ui/imprinventario.h"

class Tfimprdesensamble : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprdesensamble(QWidget *parent = nullptr);
};
