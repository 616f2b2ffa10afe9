/*
 * Declares a form that adds only its constructor to Tfforminterfaz.
 */
#pragma once
// "Nueva interface contable".

#include "accounting/ui/forminterfaz.h"

class Tfnvainterfaz : public Tfforminterfaz
{
    Q_OBJECT
public:
    explicit Tfnvainterfaz(QWidget *parent = nullptr);
};
