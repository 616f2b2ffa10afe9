/*
 * Specialises the shared account form for changing an existing NIIF account.
 */
#pragma once
// "Modificar cuenta NIIF".

#include "accounting/ui/formcuenta.h"

class Tfmodcuentaniif : public Tfformcuenta
{
    Q_OBJECT
public:
    explicit Tfmodcuentaniif(QWidget *parent = nullptr);
};
