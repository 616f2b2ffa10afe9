#pragma once
// "Ordenes de producción" of a saved order (its id in TfdmInv's hand-over slot of type 19): the
// changes its limits allow, the posting or its voucher and the order's production documents.
#include "production/ui/ordenproduccion.h"

class Tfedtproduccion : public TfordenProduccion
{
    Q_OBJECT
public:
    explicit Tfedtproduccion(QWidget *parent = nullptr) : TfordenProduccion(Modo::Vista, parent) {}
};
