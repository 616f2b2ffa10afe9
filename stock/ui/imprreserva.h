#pragma once
// "Imprimir reserva": prints the saved reservation whose id the opener left in
// TfdmInv.id_reserva; "F12:Email" sends nothing and F10 is not offered.

#include "stock/ui/imprinventario.h"

class Tfimprreserva : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprreserva(QWidget *parent = nullptr);
};
