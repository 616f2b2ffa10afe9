#pragma once
// The print-format designer: the layout list "Formatos de impresión" with copy and delete, the
// new-layout and edit forms "Definición de formatos documentos" and the move dialog.

#include "printing/definicionformato.h"

#include <QDialog>
#include <QWidget>

class ClientDataSet;
class DataSetModel;
class DbGrid;
class QComboBox;
class QLineEdit;
class QCheckBox;
class QFrame;
class QPushButton;
class QLabel;
class QFontComboBox;

// Opens a window as a child of the main window's MDI area when the caller lives in one.
void abra_ventana_hija(QWidget *ventana, QWidget *desde);

class Tfformatos : public QWidget
{
    Q_OBJECT
public:
    explicit Tfformatos(QWidget *parent = nullptr);
    void refresque();
    QList<ListaFormatos::Fila> filas;
    DbGrid *grid;
    QFrame *panelCopia;
    QComboBox *cNuevoPrefijo;
    QPushButton *bNuevo, *bModificar, *bEliminar, *bCopiar, *bSalir, *bCopiarF2, *bSalirCopia;
    QCheckBox *cFiltros;

    void nuevo();
    void modificar();
    void eliminar();
    void copiar();
    void copie_a(const QString &prefijo);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    const ListaFormatos::Fila *actual() const;
    ClientDataSet *m_ds = nullptr;
};

// The new and edit forms share the window; the mode decides the header and the buttons.
class FormaFormato : public QWidget
{
    Q_OBJECT
public:
    FormaFormato(DefinicionFormato::Modo modo, QWidget *parent);
    DefinicionFormato def;
    bool abierto() const { return m_abierto; }

    QComboBox *cDocumento, *cPrefijo;
    QLabel *lDocumento, *lPrefijo;
    QLineEdit *eImpresora, *eItems, *eEntrelinea, *eTamano, *eAncho, *eAlto;
    QFontComboBox *cFuente;
    QCheckBox *cPaginas, *cHorizontal, *cFiltrarDatos, *cFiltrarLineas;
    // "Datos a imprimir" and "Lineas y cuadros": the program's grid over the rows of two
    // in-memory datasets (dataSet()).
    DbGrid *gDatos, *gLineas;
    QPushButton *bGrabar, *bSalir, *bMover, *bPrevia, *bExportar;

    // Reads the header and the grids into the layout; the first value that is no number, or
    // empty when every one was read. de_formato shows the layout.
    QString a_formato();
    void de_formato();
    bool grabe(bool cerrar);
    void agregue_dato();
    void agregue_linea();
    void mover();
    void vista_previa();
    void exportar();
    void salir();
    void muestre_grafico(int fila);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    // Writes the cells being typed; false when one refused its text.
    bool celdas_confirmadas();
    ClientDataSet *m_dsDatos = nullptr, *m_dsLineas = nullptr;
    DataSetModel *m_modDatos = nullptr, *m_modLineas = nullptr;
    bool m_abierto = true;
};

class Tfdefformato : public FormaFormato
{
    Q_OBJECT
public:
    explicit Tfdefformato(QWidget *parent = nullptr) : FormaFormato(DefinicionFormato::Nuevo, parent) {}
};

class Tfmodformato : public FormaFormato
{
    Q_OBJECT
public:
    explicit Tfmodformato(QWidget *parent = nullptr) : FormaFormato(DefinicionFormato::Modificar, parent) {}
};

class TFmoverforma : public QDialog
{
    Q_OBJECT
public:
    explicit TFmoverforma(QWidget *parent = nullptr);
    int tipo = 0;
    QString prefijo;
    QList<class QRadioButton *> opciones;
    QLineEdit *ePosiciones = nullptr, *eDesde = nullptr, *eHasta = nullptr;
    bool grabe();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void estado();
};

