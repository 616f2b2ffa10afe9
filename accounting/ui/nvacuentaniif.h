/*
 * Declares a form that adds only its constructor to Tfformcuenta.
 */
#pragma once
// "Nueva cuenta NIIF".

#include "accounting/ui/formcuenta.h"

class Tfnvacuentaniif : public Tfformcuenta
{
    Q_OBJECT
public:
    explicit Tfnvacuentaniif(QWidget *parent = nullptr);
};
