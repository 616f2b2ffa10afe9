#pragma once
// "Imprimir Aplicación": the print dialog of a supplier application, opened with its id in its kind's slot (53, cleared at once).

#include "payables/ui/impresioncxp.h"

class ImprAplicacionP;

class Tfimpraplicacionp : public TfimpresionCxp
{
    Q_OBJECT
public:
    explicit Tfimpraplicacionp(QWidget *parent = nullptr);
    ImprAplicacionP *impresion() const;
};
