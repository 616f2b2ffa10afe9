/*
 * Declares a dialog that runs either as a child window or as a modal picker; the core's
 * seleccion_modal() tells which, and reject and closeEvent follow it. The public actions are the
 * same ones the buttons and keys run.
 */
#pragma once
// "Busqueda de Terceros": the searchable grid of third parties in maintenance or pick mode.

#include <QDialog>

class BusquedaTerceros;
class DataSetModel;
class DbGrid;
class ModeloGrilla;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

class Tfterceros : public QDialog
{
    Q_OBJECT
public:
    explicit Tfterceros(QWidget *parent = nullptr);
    ~Tfterceros() override;

    // Together with grilla(), this gives the file-local helper sincronice access to what it needs
    // without being a member.
    BusquedaTerceros &core() { return *m_core; }
    DbGrid *grilla() const { return m_grilla; }
    QLineEdit *busqueda() const { return m_texto; }

    void Buscar();
    void Selecciona();
    void Eliminar();
    void Modificar();
    void Nuevo();
    void Actualizar();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void ubique_cursor();
    // Rereads the rows once hija is destroyed; call it before showing an edit window.
    void vigile(QWidget *hija);

    BusquedaTerceros *m_core;
    DataSetModel *m_modelo;
    // Built over m_modelo and set as the grid's view, so a row index of one is not to be used with
    // the other unconverted.
    ModeloGrilla *m_vista;
    DbGrid *m_grilla;
    QLineEdit *m_texto;
    QRadioButton *m_porNit, *m_porNombre, *m_porContacto;
    QCheckBox *m_cualquiera, *m_filtros;
    QPushButton *m_selecciona;
    QTimer *m_timer;
};
