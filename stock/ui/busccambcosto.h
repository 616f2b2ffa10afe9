#pragma once
// "Búsqueda de cambios de costos": the saved cost changes (every date); opens one and annuls it.

#include "stock/ui/buscdocumento.h"

class Tfbusccambcosto : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbusccambcosto(QWidget *parent = nullptr);
};
