#pragma once
// TFconsfactpro ("Consulta Factura"): one saved import invoice over TConsultaFactpro, header and
// lines read-only with their costing and totals, the expenses panel with its new-expense panel
// (each change stored at once), F11 and "Conta. Cierre", and "F2: Grabar", which prints the
// invoice and closes.

#include "purchases/consfactpro.h"
#include "shell/ui/consultadocumento.h"

#include <QHash>

class DbGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFconsfactpro : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit TFconsfactpro(QWidget *parent = nullptr);
    TConsultaFactpro &consulta() { return m_core; }
    bool abierta() const { return m_abierta; }
    QGroupBox *panel_gastos() const { return m_gastos; }
    QGroupBox *panel_nuevo() const { return m_nuevo; }
    QTableWidget *grilla_gastos() const { return m_grillaGastos; }
    // The new-expense panel's box by its caption.
    QLineEdit *campo(const QString &rotulo) const { return m_campos.value(rotulo); }

    void grabar();       // F2: the new expense when its panel is open, else print and close
    void cancelar();     // Esc
    void abra_gastos();
    void nuevo_gasto();
    void borre_gasto();
    void continuar();
    void elija_tipo();
    void busque_nit();

protected:
    // A double click on the new expense's "Nit" opens the supplier search, as F6 does.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void cree();
    void llene_lineas();
    void muestre_totales();
    void muestre_gastos();
    void lea_panel();     // the panel's boxes into m_gasto, the arithmetic of the changed one
    void muestre_panel(); // m_gasto into the panel's boxes
    void campo_cambiado(const QString &rotulo);

    TConsultaFactpro m_core;
    bool m_abierta = false;
    DbGrid *m_grid = nullptr;
    QGroupBox *m_gastos = nullptr, *m_nuevo = nullptr;
    QWidget *m_pie = nullptr;
    QTableWidget *m_grillaGastos = nullptr;
    QLabel *m_nombreGasto = nullptr;
    QHash<QString, QLineEdit *> m_campos;
    QPushButton *m_bContabil = nullptr, *m_bCierre = nullptr, *m_bGastos = nullptr, *m_bNuevo = nullptr;
    TConsultaFactpro::Gasto m_gasto;
};
