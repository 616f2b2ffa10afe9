#pragma once
// "Existencias artículos": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngexistencias : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngexistencias(QWidget *parent = nullptr);
};
