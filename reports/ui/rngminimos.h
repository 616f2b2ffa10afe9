#pragma once
// "Existencias bajo mínimo": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngminimos : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngminimos(QWidget *parent = nullptr);
};
