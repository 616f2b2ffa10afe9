#pragma once
// "Imprimir Anticipo Proveedor": the print dialog of a supplier advance, opened with its id in its kind's slot (55).

#include "payables/ui/impresioncxp.h"

class ImprAnticipoPrv;

class Tfimpranticipoprv : public TfimpresionCxp
{
    Q_OBJECT
public:
    explicit Tfimpranticipoprv(QWidget *parent = nullptr);
    ImprAnticipoPrv *impresion() const;
};
