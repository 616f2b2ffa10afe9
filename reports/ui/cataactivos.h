#pragma once
// "Catálogo de activos" on the range-dialog base.

#include "reports/ui/rngbase.h"

class Tfcataactivos : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfcataactivos(QWidget *parent = nullptr);
};
