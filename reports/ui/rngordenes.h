#pragma once
// "Ordenes por artículo": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngordenes : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngordenes(QWidget *parent = nullptr);
};
