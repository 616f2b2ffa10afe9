#pragma once
// "Imprime orden de inventario": prints the saved inventory order whose id the opener left in
// TfdmInv.id_ordeninv; "F12:Email" sends nothing for this document.

#include "stock/ui/imprinventario.h"

class Tfimprordeninv : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprordeninv(QWidget *parent = nullptr);
};
