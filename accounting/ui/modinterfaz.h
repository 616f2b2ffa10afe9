#pragma once
// "Modificar interface contable": the interface named by Tfdm.id_interfaz.

#include "accounting/ui/forminterfaz.h"

class Tfmodinterfaz : public Tfforminterfaz
{
    Q_OBJECT
public:
    explicit Tfmodinterfaz(QWidget *parent = nullptr);
};
