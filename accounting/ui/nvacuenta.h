/*
 * Declares a form that adds only its constructor to Tfformcuenta.
 */
#pragma once
// "Nueva cuenta".

#include "accounting/ui/formcuenta.h"

class Tfnvacuenta : public Tfformcuenta
{
    Q_OBJECT
public:
    explicit Tfnvacuenta(QWidget *parent = nullptr);
};
