#pragma once
// "Búsqueda de traslados de mercancía": the saved transfers of a period; opens one, annuls it
// (with its exit and entry in the stock company) and hands the chosen one to the reversal box.

#include "stock/ui/buscdocumento.h"

class Tfbusctraslado : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbusctraslado(QWidget *parent = nullptr);
};
