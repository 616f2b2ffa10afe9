#pragma once
// "Consulta de Salidas de mercancía": one saved stock exit on the view window base.

#include "stock/ui/edtdocumento.h"

class Tfedtsalidas : public TfedtDocumento
{
    Q_OBJECT
public:
    explicit Tfedtsalidas(QWidget *parent = nullptr);
};
