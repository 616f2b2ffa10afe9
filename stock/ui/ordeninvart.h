#pragma once
// "Ordenes por artículo": the orders that involve the article of Tfdm.articulo_consulta at the
// date of Tfdm.fecha_corte; F4 or a double click opens the row's document.

#include "stock/ordeninvart.h"
#include "stock/ui/documentosarticulo.h"

class Tfordeninvart : public TfdocumentosArticulo
{
    Q_OBJECT
public:
    explicit Tfordeninvart(QWidget *parent = nullptr);
    TOrdenesArticulo core;
};
