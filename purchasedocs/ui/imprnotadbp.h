#pragma once
// "Imprimir cargo en cuenta": prints the supplier debit note handed over in its kind's slot and mails its PDF to
// the supplier.

#include "purchasedocs/ui/ventanaimprcompra.h"

class Tfimprnotadbp : public VentanaNotaProv
{
    Q_OBJECT
public:
    explicit Tfimprnotadbp(QWidget *parent = nullptr);
};
