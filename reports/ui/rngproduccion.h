#pragma once
// "Ordenes y saldos en producción": the production orders report dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngproduccion : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngproduccion(QWidget *parent = nullptr);
};
