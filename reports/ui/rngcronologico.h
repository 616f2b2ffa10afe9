#pragma once
// "Comprobantes cronológicos": the range dialog on its definition.

#include "reports/ui/rngbase.h"

class Tfrngcronologico : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngcronologico(QWidget *parent = nullptr);
};
