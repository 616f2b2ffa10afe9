#pragma once
// "Ensambles": the assemblies report dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngensambles : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngensambles(QWidget *parent = nullptr);
};
