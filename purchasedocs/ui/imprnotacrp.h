#pragma once
// "Imprimir descuento en cuenta": prints the supplier credit note handed over in its kind's slot and mails its PDF to
// the supplier.

#include "purchasedocs/ui/ventanaimprcompra.h"

class Tfimprnotacrp : public VentanaNotaProv
{
    Q_OBJECT
public:
    explicit Tfimprnotacrp(QWidget *parent = nullptr);
};
