#pragma once
// The chart list shared by the local and NIIF charts: search panel, grid and buttons. A list
// opened with Tfdm.seleccion_modal set is a modal picker (its maintenance buttons hidden);
// otherwise a child window that closes on "Seleccionar".

#include "accounting/cuentas.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QCheckBox;
class QPushButton;
class QTimer;
class DbGrid;

class Tflistacuentas : public QDialog
{
    Q_OBJECT
public:
    Tflistacuentas(bool niif, QWidget *parent);

    Tcuentas core;
    bool seleccion_modal = false;
    bool modo_mantenimiento = false;

    DbGrid *grilla() const { return m_grid; }
    QLineEdit *texto() const { return m_texto; }
    QPushButton *boton_modificar() const { return m_modificar; }
    QPushButton *boton_nueva() const { return m_nueva; }
    QPushButton *boton_eliminar() const { return m_eliminar; }
    // Hides the maintenance buttons (the picker contract).
    void como_selector();

public slots:
    void buscar();
    void seleccionar();
    void eliminar();
    void modificar();
    void nueva();
    // "F7:Saldos" / "F8:Movto." of the NIIF chart: the current account, checked, to the window.
    void consulte(const QString &ventana);
    // "F11:Norma" of the NIIF chart: the standards linked to the current account.
    void norma();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void sincronice();
    QCheckBox *m_inactivas = nullptr;

private:
    QLineEdit *m_texto;
    QRadioButton *m_codigo, *m_nombre;
    QCheckBox *m_cualquiera;
    QPushButton *m_modificar, *m_nueva, *m_eliminar, *m_seleccionar;
    DbGrid *m_grid;
    QTimer *m_timer;
};
