#pragma once
// "Movimiento consolidado mensual": opening balance, entries, exits and closing balance of every
// article over a period, in units (F11, one warehouse or all) or in values (F12); F8 or a double
// click opens the article's detailed movement.

#include "shell/ui/ventanaconsulta.h"
#include "stock/consmovcons.h"

class QComboBox;

class Tfconsmovcons : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfconsmovcons(QWidget *parent = nullptr);

    TConsMovCons core;
    DbGrid *grilla_movimiento() const { return m_grilla; }
    QComboBox *bodegas() const { return m_bodega; }

public slots:
    void Unidades();
    void Valores();
    void Detalle();

private:
    void tome_valores();
    void muestre();
    class CampoFecha *m_desde, *m_hasta;
    QComboBox *m_bodega;
    DbGrid *m_grilla;
};
