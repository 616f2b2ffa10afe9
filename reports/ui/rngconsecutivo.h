#pragma once
// "Consecutivo de Comprobantes": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngconsecutivo : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngconsecutivo(QWidget *parent = nullptr);
};
