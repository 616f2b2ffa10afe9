#pragma once
// "Existencias por tercero": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngexistercero : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngexistercero(QWidget *parent = nullptr);
};
