#pragma once
// "Mercancía en tránsito": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngtransito : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngtransito(QWidget *parent = nullptr);
};
