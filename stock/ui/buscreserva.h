#pragma once
// "Búsqueda de reservas": the reservations of a period; opens one, annuls it, and in pick mode
// (opened by the stock exit) hands the chosen one back.

#include "stock/ui/buscdocumento.h"

class Tfbuscreserva : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbuscreserva(QWidget *parent = nullptr);
};
