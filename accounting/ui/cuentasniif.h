#pragma once
// "Mantenimiento de cuentas NIIF": the NIIF chart list and picker.

#include "accounting/ui/listacuentas.h"

class Tfcuentasniif : public Tflistacuentas
{
    Q_OBJECT
public:
    explicit Tfcuentasniif(QWidget *parent = nullptr);
};
