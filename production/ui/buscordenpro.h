#pragma once
// "Búsqueda de ordenes de producción": the order search on the document search window, with the
// production receipt, issue and return of an active order (F6, F7, F8) and its closing (F9).
#include "stock/ui/buscdocumento.h"

class TBusquedaProduccion;

class Tfbuscordenpro : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbuscordenpro(QWidget *parent = nullptr);
    TBusquedaProduccion &produccion() const;
    void Documento(int tipo); // 0 receipt, 1 issue, 2 return
    void Cerrar();
};
