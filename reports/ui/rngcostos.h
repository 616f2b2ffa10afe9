#pragma once
// "Costo inventario": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngcostos : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngcostos(QWidget *parent = nullptr);

protected:
    void prepare() override;
};
