#pragma once
// Pieces of the capture window every stock document shares: the line grid's model over the
// open line (columns by name, the new line shown first while scanning), the serials of a line,
// the footer with the line count and the sums under named columns, the unit pick list, and the
// small helpers of editing, pasting and guarded operations.

#include "stock/captura.h"
#include "platform/digitado.h"
#include "stock/lineas.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

class DbGrid;
class QAbstractItemView;
class QTableView;

// One column of the line grid.
struct ColumnaCaptura
{
    enum Tipo { Texto, Numero, Fecha };
    QString campo, titulo;
    Tipo tipo = Texto;
    bool solo_lectura = false;
};

namespace CapturaVentana {
QString dinero(double v, int decimales = 2);
// The cell editor of a view that holds the focus widget (nullptr when none is open).
QWidget *editor_de(QAbstractItemView *v, QWidget *f);
// Writes an open cell editor's text into the model and closes it.
void confirme_editor(QAbstractItemView *v);
// Rows of pasted text, each a list of its tab-separated cells.
QList<QStringList> celdas_pegadas(const QString &texto);
// Shown editable columns of a view from `desde` on.
QList<int> columnas_editables(QAbstractItemView *v, QTableView *t, int desde);
// Runs a user operation; a database error is shown through the shared error handling and the
// window stays as it was left.
bool proteja(const std::function<void()> &f);
// A typed cell through the input layer: a number in the workstation's decimal separator, a date
// in the format the column shows; a text that is neither is refused with the column's name.
ValorDigitado convierta(const ColumnaCaptura &c, const QVariant &v);
} // namespace CapturaVentana

// The line grid's model: the stored lines and, while inserting, the open line after them (or
// first); a cell written opens the line (posting another open one first) and runs the field's step.
class ModeloLineasDocumento : public QAbstractTableModel
{
public:
    ModeloLineasDocumento(TEdicionLineas &lineas, QList<ColumnaCaptura> columnas, QObject *parent);
    int decimales_cantidad = 2;
    std::function<void()> escaneado; // a scan left a new line shown first

    const QList<ColumnaCaptura> &columnas() const { return m_columnas; }
    QString campo(int columna) const { return m_columnas.value(columna).campo; }
    int columna(const QString &campo) const;
    int filas_reales() const;
    // Stored line shown on a grid row (rows move down one while a new line is shown first).
    int indice(int fila) const { return m_l.arriba() ? fila - 1 : fila; }
    const QVariantMap *linea(int fila) const;
    void refresque();

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_filas; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_columnas.size()); }
    QVariant data(const QModelIndex &i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    bool setData(const QModelIndex &i, const QVariant &valor, int role) override;

private:
    TEdicionLineas &m_l;
    QList<ColumnaCaptura> m_columnas;
    int m_filas = 0;
};

// The serials of one line: "#" and "Serial"; a typed serial goes through the capture's check.
class ModeloSerialesDocumento : public QAbstractTableModel
{
public:
    ModeloSerialesDocumento(TCapturaDocumento &doc, QObject *parent) : QAbstractTableModel(parent), m_doc(doc) {}
    int item = 0;
    QList<int> filas; // rows of doc.seriales shown

    void refresque();
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(filas.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    bool setData(const QModelIndex &i, const QVariant &v, int role) override;

private:
    TCapturaDocumento &m_doc;
};

// Footer under the grid: the count of stored lines under the first column and the sums of the
// named columns under them; a column hidden or scrolled out of sight shows nothing.
class PieLineas : public QWidget
{
public:
    PieLineas(DbGrid *grilla, ModeloLineasDocumento *modelo, TCapturaDocumento &doc, QStringList sumas, QWidget *parent);
    QString texto(int columna) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    DbGrid *m_g;
    ModeloLineasDocumento *m_modelo;
    TCapturaDocumento &m_doc;
    QStringList m_sumas;
};

// The unit column edits with the article's units as pick list; the others with a plain box.
class DelegadoLineas : public QStyledItemDelegate
{
public:
    DelegadoLineas(TEdicionLineas &lineas, ModeloLineasDocumento *modelo, QObject *parent)
        : QStyledItemDelegate(parent), m_l(lineas), m_modelo(modelo)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o, const QModelIndex &i) const override;
    void setEditorData(QWidget *ed, const QModelIndex &i) const override;
    void setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const override;

private:
    TEdicionLineas &m_l;
    ModeloLineasDocumento *m_modelo;
};
