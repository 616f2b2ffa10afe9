#pragma once
// "Ciudades", "Paises" and the customer classifications ("Grupos cartera", "Segmentos", "Canal",
// "Convenios cartera"): catalog grids edited in memory, F2 saves and closes, Esc discards.

#include "platform/dbgrid.h"

#include <QList>
#include <QSize>
#include <QWidget>

class CatalogoGrilla;
class ClientDataSet;
class DataSetModel;
class ModeloGrilla;
class QHBoxLayout;
class QTableView;

class QStyledItemDelegate;

// A number column typed as text in the workstation's decimal separator; a text that is not a
// number is said and the cell keeps its value. `campo` names the column in the message.
QStyledItemDelegate *delegado_numero(const QString &campo, QObject *parent);
// The editors of a grid's columns by their fields: numbers as `delegado_numero`, texts limited to
// the field's length. Columns that already have an editor keep it.
void editores_por_campo(QTableView *grilla, const DataSetModel &modelo, const ClientDataSet &ds);

class VentanaCatalogo : public QWidget
{
    Q_OBJECT
public:
    VentanaCatalogo(CatalogoGrilla *core, const QStringList &campos, const QStringList &titulos, QWidget *parent);
    CatalogoGrilla &core() { return *m_core; }
    QTableView *grilla() const;
    // "&Pegar" of the grid's popup: the row in edit is posted when it has its key (cancelled
    // otherwise), then the clipboard's rows go into the cells from the current one down.
    void habilite_pegar();
    // The column's cells are chosen from these values (a drop-down in place of typing).
    void lista(const QString &campo, const QStringList &valores);
    // Number columns are typed as text in the workstation's separator (a bad text is said).
    void numeros();
    void pegue(const QString &texto);

    virtual void Grabar();
    void Salir();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
    QHBoxLayout *fila() const { return m_fila; }
    virtual void Selecciona() {}

    CatalogoGrilla *m_core;
    DataSetModel *m_modelo;
    ModeloGrilla *m_vista;
    DbGrid *m_grilla;
    QHBoxLayout *m_fila;
    int m_fila_actual = -1;
    bool m_insertando = false;
};

class Tfciudades : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfciudades(QWidget *parent = nullptr);
    // "F5:Selecciona": the city code into ciudad_seleccionada, and close.
    void Selecciona() override;
};

class Tfpaises : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfpaises(QWidget *parent = nullptr);
};

// The customer classifications: one member per table, their differences set in the constructor.
class VentanaClasificacion : public VentanaCatalogo
{
    Q_OBJECT
public:
    struct Forma
    {
        const char *clase, *titulo, *archivo;
        QSize tamano;
        int margen_alto, margen_ancho;
        QStringList casillas; // "S"/"N" columns shown as check boxes
        QList<int> anchos;
    };
    VentanaClasificacion(CatalogoGrilla *core, const Forma &forma, const QStringList &campos, const QStringList &titulos,
                         QWidget *parent);
};

class TfGrupsCart : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit TfGrupsCart(QWidget *parent = nullptr);
};

class TfSegmentos : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit TfSegmentos(QWidget *parent = nullptr);
};

class Tfcanalcli : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfcanalcli(QWidget *parent = nullptr);
    // A click on a title orders the rows by that column (read again; not while changes wait).
    void ordene(int columna);
};

class TfConvcart : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit TfConvcart(QWidget *parent = nullptr);
};
