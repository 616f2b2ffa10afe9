#pragma once
// "Movimiento por artículo": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngcomprarti : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngcomprarti(QWidget *parent = nullptr);
};
