#pragma once
// "Rotación de inventario": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngrotacion : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngrotacion(QWidget *parent = nullptr);
};
