#pragma once
// "Búsqueda de entradas de mercancía": the saved stock entries of a period; opens one, annuls it
// and hands the chosen one to the exit window.

#include "stock/ui/buscdocumento.h"

class Tfbuscentrada : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbuscentrada(QWidget *parent = nullptr);
};
