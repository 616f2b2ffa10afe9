#pragma once
// "Reservas por artículo": the reservations and sales orders that hold the article of
// Tfdm.articulo_consulta at the date handed over, in the warehouse handed over (every warehouse
// when none); F4 or a double click opens the row's document.

#include "stock/reservart.h"
#include "stock/ui/documentosarticulo.h"

class Tfreservart : public TfdocumentosArticulo
{
    Q_OBJECT
public:
    explicit Tfreservart(QWidget *parent = nullptr);
    TReservasArticulo core;
};
