#pragma once
// "Analisis inventario": the inventory analysis sheet's dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrnganalisisinve : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrnganalisisinve(QWidget *parent = nullptr);
};
