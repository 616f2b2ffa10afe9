#pragma once
// "Búsqueda de ordenes de inventario": the saved inventory orders of a period. In consultation
// mode it opens, annuls and marks orders processed; opened by a stock entry, exit or transfer it
// is a picker: "Selecciona" hands back one order, "F4:Consolidar" the consolidation of the
// selected ones, and processed orders are not offered.

#include "stock/ordenmcia.h"
#include "stock/ui/buscdocumento.h"

class Tfbuscordeninv : public TfbuscDocumento
{
    Q_OBJECT
    // The asking document's type (11 entry, 12 exit, 13 transfer), set after creation.
    Q_PROPERTY(int tipo_destino READ tipo_destino WRITE ponga_tipo_destino)
public:
    explicit Tfbuscordeninv(QWidget *parent = nullptr);

    TBusquedaOrden &orden() const { return static_cast<TBusquedaOrden &>(core()); }
    int tipo_destino() const { return orden().tipo_destino; }
    void ponga_tipo_destino(int tipo) { orden().tipo_destino = tipo; }

public slots:
    void Procesado();
    void Consolidar();
};
