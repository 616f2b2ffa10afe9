#pragma once
// "Reservas por artículo": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngreservas : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngreservas(QWidget *parent = nullptr);
};
