#pragma once
// "Existencias sobre máximo": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngmaximos : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngmaximos(QWidget *parent = nullptr);
};
