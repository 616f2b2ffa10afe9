#pragma once
// "Comprobantes por artículo": the vouchers per article dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngcomproxart : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngcomproxart(QWidget *parent = nullptr);
};
