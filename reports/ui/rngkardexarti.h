#pragma once
// "Kardex por artículo": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngkardexarti : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngkardexarti(QWidget *parent = nullptr);
};
