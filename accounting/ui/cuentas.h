#pragma once
// "Mantenimiento de cuentas": the local chart list and the account picker of the system.

#include "accounting/ui/listacuentas.h"

class Tfcuentas : public Tflistacuentas
{
    Q_OBJECT
public:
    explicit Tfcuentas(QWidget *parent = nullptr);
};
