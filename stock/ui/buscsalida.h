#pragma once
// "Búsqueda de salidas de mercancía": the saved stock exits of a period; opens one, annuls it and
// hands the chosen one to the entry window.

#include "stock/ui/buscdocumento.h"

class Tfbuscsalida : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbuscsalida(QWidget *parent = nullptr);
};
