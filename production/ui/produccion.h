#pragma once
// "Ordenes de producción": the capture of a new production order.
#include "production/ui/ordenproduccion.h"

class Tfproduccion : public TfordenProduccion
{
    Q_OBJECT
public:
    explicit Tfproduccion(QWidget *parent = nullptr) : TfordenProduccion(Modo::Captura, parent) {}
};
