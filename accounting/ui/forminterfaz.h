/*
 * Declares one widget for both windows, told apart by es_nueva, which is fixed at construction.
 * The rules object core is held by value and owns the datasets that the widgets show and change.
 */
#pragma once
// The form shared by "Nueva interface contable" and "Modificar interface contable": header,
// the local and NIIF pages with the mode and account of each row, and the extra accounts.

#include "accounting/interfaces.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class DataSetModel;
class DbGrid;
class ModeloGrilla;

class Tfforminterfaz : public QWidget
{
    Q_OBJECT
public:
    Tfforminterfaz(bool nueva, QWidget *parent);
    ~Tfforminterfaz() override;
    Tinterfaz core;
    const bool es_nueva;

    // The bool is used as the page index, 0 local and 1 NIIF; fila must be 0 to 3 and is not
    // checked.
    QComboBox *modo(bool niif, int fila) const { return m_filas[niif][fila].modo; }
    QLineEdit *cuenta(bool niif, int fila) const { return m_filas[niif][fila].cuenta; }
    QLineEdit *nombre() const { return m_nombre; }
    QComboBox *documento() const { return m_documento; }
    DbGrid *cuentas() const { return m_grid; }

public slots:
    bool grabar();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct Fila
    {
        // Dataset field names, copied from the row table when the page is built.
        QString campoModo, campoCuenta;
        QComboBox *modo = nullptr;
        QLineEdit *cuenta = nullptr;
    };
    ClientDataSet &ds(bool niif);
    void asigne(bool niif, const QString &campo, const QVariant &v);
    void cargue();
    void modo_dejado(bool niif, int fila);
    void cuenta_dejada(bool niif, int fila);
    void cierre();

    QComboBox *m_documento, *m_prefijo, *m_comprobante, *m_prefConta, *m_centro;
    QLineEdit *m_nombre, *m_proyecto, *m_codCentro;
    QCheckBox *m_confirmar, *m_equivalencia;
    Fila m_filas[2][4];
    DbGrid *m_grid;
    ModeloGrilla *m_casillas = nullptr;
    DataSetModel *m_model;
    // True while cargue fills the widgets; asigne then ignores their signals.
    bool m_cargando = false;
};
