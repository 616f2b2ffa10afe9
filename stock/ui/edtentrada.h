#pragma once
// "Consulta de Entradas de mercancía": one saved stock entry on the view window base.

#include "stock/ui/edtdocumento.h"

class Tfedtentrada : public TfedtDocumento
{
    Q_OBJECT
public:
    explicit Tfedtentrada(QWidget *parent = nullptr);
};
