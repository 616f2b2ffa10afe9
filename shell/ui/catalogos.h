#pragma once
// The catalog grid window: one table edited in memory, F2 saves and closes, Esc discards; the
// master windows of every area (cities, brands, warehouses, asset groups ...) stand on it.

#include "platform/dbgrid.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

class CatalogoGrilla;
class CatalogoMaestroDetalle;
class QSortFilterProxyModel;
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
// The date and time columns of a grid typed as text: dates yyyy/MM/dd, times HH:mm; a text that is
// none is said and the cell keeps its value.
void fechas_y_horas(QTableView *g, const DataSetModel &modelo, const ClientDataSet &ds);

// A column that stores a code chosen from a list of codes (shown by name when asked); the list
// may depend on the row (the sub-centres of the row's cost centre).
class DelegadoCodigos : public QStyledItemDelegate
{
public:
    using Codigos = QList<QPair<QVariant, QString>>;
    using Lista = std::function<Codigos(const QModelIndex &)>;
    DelegadoCodigos(Lista lista, bool nombre, QObject *parent);
    // The cell shows the code and its drop-down lists each code with its name.
    void lista_con_nombre() { m_listaConNombre = true; }
    Codigos opciones(const QModelIndex &i) const { return m_lista(i); }
    // What the cell shows: the name of its code, or the code.
    QString texto(const QModelIndex &i) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &i) const override;
    void setEditorData(QWidget *ed, const QModelIndex &i) const override;
    void setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override;

private:
    Lista m_lista;
    bool m_nombre;
    bool m_listaConNombre = false;
};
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
    virtual void Salir();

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


// Master rows above and the current master row's detail below (asset groups and subgroups,
// standards and their items), each grid with its navigator: a new detail row takes the master's
// link, F12 moves between the grids, F2 writes both in one apply and closes only when everything
// was written, Esc discards both.
class VentanaMaestroDetalle : public VentanaCatalogo
{
    Q_OBJECT
public:
    VentanaMaestroDetalle(CatalogoMaestroDetalle *md, const QStringList &campos, const QStringList &titulos,
                          const QStringList &camposDetalle, const QStringList &titulosDetalle, QWidget *parent);
    CatalogoMaestroDetalle &nucleo() { return *m_md; }
    DbGrid *grilla_detalle() const { return m_detalle; }
    // The detail's dataset row under its cursor (-1 when none).
    int fila_detalle() const;
    void nuevo_detalle();
    void borre_detalle();
    void Grabar() override;
    void Salir() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    ModeloGrilla *m_vistaDetalle;
    DataSetModel *m_modeloDetalle;

private:
    void filtre();
    CatalogoMaestroDetalle *m_md;
    DbGrid *m_detalle;
    QSortFilterProxyModel *m_filtro;
};
