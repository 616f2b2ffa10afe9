#pragma once
// "Búsqueda de Acreedores": the creditor search on the customer search's window, in pick mode
// (the NIT handed back) or as the hub of the creditor windows.

#include "parties/ui/buscclie.h"

class BusquedaProveedores;

class Tfbuscprove : public Tfbuscclie
{
    Q_OBJECT
public:
    explicit Tfbuscprove(QWidget *parent = nullptr);
    BusquedaProveedores &proveedores();

protected:
    // Back from another window: the list is read again on the same creditor.
    void activada() override;
};
