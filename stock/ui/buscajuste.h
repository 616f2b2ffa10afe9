#pragma once
// "Búsqueda de ajustes al inventario": the saved adjustments of a period; opens one, annuls it,
// compares the first two passes of its count ("F5:Comparar", F5 while the reason panel is
// hidden) and opens the consolidation ("F6:Consolidar").

#include "stock/ui/buscdocumento.h"

class Tfbuscajuste : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbuscajuste(QWidget *parent = nullptr);
    void Comparar();
    void Consolidar();
};
