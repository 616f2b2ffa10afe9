#pragma once
// The shortage lists' dialogs on their definitions.

#include "reports/ui/rngbase.h"

class Tfrngfaltantes : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngfaltantes(QWidget *parent = nullptr);
};

class Tfrngfaltaped : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngfaltaped(QWidget *parent = nullptr);
};
