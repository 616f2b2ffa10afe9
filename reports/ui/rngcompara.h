#pragma once
// "Comparativo por artículo": the two periods' comparison dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngcompara : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngcompara(QWidget *parent = nullptr);
};
