#pragma once
// TFtipogtos ("Clasificación de gastos"): the import expense types on the catalog grid, F2
// stores all and closes, Esc discards; the accounts by the chart's picker. Opened as a picker by
// the import invoice's new expense, a double click on the first columns (or "Enter:Seleccionar")
// hands the code back in Tfdmimport.tipo_gasto_elegido.

#include "parties/ui/catalogos.h"

class TFtipogtos : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit TFtipogtos(QWidget *parent = nullptr);
    bool selector() const { return m_selector; }
    void Selecciona() override;
    // A double click on a column of the grid (by the shown column).
    void doble_clic(int columna);

private:
    bool m_selector = false;
};
