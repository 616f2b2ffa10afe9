#pragma once
// "Disponibilidad del inventario": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngdisponibilidad : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngdisponibilidad(QWidget *parent = nullptr);
};
