#pragma once
// "Búsqueda de ensambles de productos": the saved assemblies of a period; opens one, annuls it
// or, for an administrator, deletes an annulled one.
#include "stock/ui/buscdocumento.h"

class Tfbuscensamble : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbuscensamble(QWidget *parent = nullptr);
};
