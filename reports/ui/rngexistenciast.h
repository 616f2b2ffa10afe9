#pragma once
// "Existencias tercero artículo": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngexistenciast : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngexistenciast(QWidget *parent = nullptr);
};
