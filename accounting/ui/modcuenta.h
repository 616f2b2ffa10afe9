/*
 * Specialises the shared account form for changing an existing local account.
 */
#pragma once
// "Modificar cuenta".

#include "accounting/ui/formcuenta.h"

class Tfmodcuenta : public Tfformcuenta
{
    Q_OBJECT
public:
    explicit Tfmodcuenta(QWidget *parent = nullptr);
};
