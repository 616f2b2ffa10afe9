#pragma once
// "Nuevo presupuesto": every salesperson's sales and collection budget of one month, with the
// copy from another month (written with F2, together with the removal of the month's old rows);
// and "Histórico de ventas", the monthly sales per branch.

#include "parties/ui/catalogos.h"
#include "salesforce/presupuesto.h"

class QComboBox;
class QFrame;
class QSpinBox;

class Tfnvopresup : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfnvopresup(QWidget *parent = nullptr);
    PresupuestoVentas &presupuesto() { return *m_p; }
    QComboBox *mes() const { return m_mes; }
    QSpinBox *anio() const { return m_anio; }
    QFrame *panel_copia() const { return m_copia; }
    QComboBox *mes_copia() const { return m_mesCopia; }
    QSpinBox *anio_copia() const { return m_anioCopia; }
    // "F5:Copiar": the copy panel with the shown year.
    void muestre_copia();
    // The copy panel's "F2:Copiar": asks before replacing a month that has rows.
    void Copiar();
    void anterior();
    void siguiente();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestre_periodo();
    void reabra();
    PresupuestoVentas *m_p;
    QComboBox *m_mes, *m_mesCopia;
    QSpinBox *m_anio, *m_anioCopia;
    QFrame *m_copia;
    bool m_moviendo = false;
};

class Tfhistoventas : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfhistoventas(QWidget *parent = nullptr);
};
