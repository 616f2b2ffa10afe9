#pragma once
// "Salidas de mercancía": the capture of a stock exit on the capture window base, over the exit's
// core (TSalida).

#include "stock/salida.h"
#include "stock/ui/capturadocumento.h"

class TFSalidas : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit TFSalidas(QWidget *parent = nullptr);

    TSalida salida;

protected:
    bool abra_documento() override { return salida.abra(); }
    bool tome_entregas() override;
    void despues_grabar() override { salida.reinicie(); }
};
