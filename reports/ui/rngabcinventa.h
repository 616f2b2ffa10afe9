#pragma once
// "ABC del inventario": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngabcinventa : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngabcinventa(QWidget *parent = nullptr);
};
