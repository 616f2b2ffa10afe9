#pragma once
// "Cumplimiento metas de ventas": the range dialog of the sales-target fulfilment report.

#include "reports/ui/rngbase.h"

class Tfrngmetaventas : public TfrngBase
{
    Q_OBJECT
public:
    explicit Tfrngmetaventas(QWidget *parent = nullptr);
};
