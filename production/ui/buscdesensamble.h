#pragma once
// "Búsqueda de desensambles de productos": the saved dismantlings of a period; opens one, annuls
// it or, for an administrator, deletes an annulled one.
#include "stock/ui/buscdocumento.h"

class Tfbuscdesensamble : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbuscdesensamble(QWidget *parent = nullptr);
};
