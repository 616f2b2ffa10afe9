#pragma once
// "Metas Vendedores": one salesperson's dated sales targets of a month with their commission;
// "F6:Asig.Meta" suggests the month's targets from past sales, F2 saves all or nothing and
// stays open when the database refuses a row.

#include "parties/ui/catalogos.h"
#include "salesforce/presupuesto.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QSpinBox;

class Tfmetasventas : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfmetasventas(QWidget *parent = nullptr);
    MetasVentas &metas() { return *m_m; }
    QFrame *panel_calculo() const { return m_calculo; }
    QComboBox *base() const { return m_base; }
    QLineEdit *crecimiento() const { return m_crecimiento; }
    QComboBox *mes() const { return m_mes; }
    QSpinBox *anio() const { return m_anio; }
    // "F6:Asig.Meta": the calculation panel with no base and growth 0.
    void muestre_calculo();
    // The panel's "F2:Grabar": the suggested rows added; false when the base or growth is missing
    // or wrong (said).
    bool Sugerir();
    void anterior();
    void siguiente();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestre_periodo();
    MetasVentas *m_m;
    QComboBox *m_mes, *m_base;
    QSpinBox *m_anio;
    QLineEdit *m_crecimiento;
    QFrame *m_calculo;
};
