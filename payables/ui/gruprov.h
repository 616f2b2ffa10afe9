#pragma once
// "Grupos acreedores" and "Bancos": the supplier groups with their accounts and the banks, edited
// in a grid; F2 writes every change and closes, Esc discards them.

#include "parties/ui/catalogos.h"

class Tfgruprov : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfgruprov(QWidget *parent = nullptr);
    // Double click on an account cell: the chart's picker (NIIF for the NIIF columns); the chosen
    // account into the cell. False on a cell that is no account.
    bool elija_cuenta(int fila, int columna);
};

class Tfbancos : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfbancos(QWidget *parent = nullptr);

protected:
    // F2 and Esc act unless Alt alone is held (Ctrl or Shift with them still act).
    void keyPressEvent(QKeyEvent *e) override;
};
