#pragma once
// Grid model of a document's editable lines over their dataset: the stored rows and, while the
// dataset inserts, the pending new row after them (or first, while a scan waits at the top). A
// typed cell is read as its column's value (a number in the workstation's separator, a date as
// the column shows it, a text the database can hold) and written through the document's hook,
// or else into the row, which is put into edit without being posted: the line's checks run
// when the cursor leaves it.

#include "platform/datasetmodel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class ModeloLineas : public DataSetModel
{
    Q_OBJECT
public:
    struct Columna
    {
        enum Tipo { Campo, Texto, Numero, Fecha }; // Campo: as the dataset's field
        QString campo, titulo;
        Tipo tipo = Campo;
        bool solo_lectura = false;
        int decimales = -1; // figures shown of a number (-1: the field's scale)
        QColor fondo;       // the cells' background (invalid: the grid's own)
    };

    explicit ModeloLineas(ClientDataSet *ds, QObject *parent = nullptr);

    // Columns by field name; the fields of DataSetModel::setColumns are plain Campo columns.
    void setColumnas(const QList<Columna> &columnas);
    const QList<Columna> &columnas() const { return m_columnas; }
    QString campo(int columna) const;
    int columna(const QString &campo) const;
    void setDecimales(const QString &campo, int decimales);

    // Stores the row in edit before another row is edited; false keeps it in edit.
    std::function<bool()> poste;
    // The document's own write of a typed value on grid row `fila`; false when it was refused.
    std::function<bool(int fila, const QString &campo, const QVariant &valor)> asigne;
    // The pending new row is shown first.
    std::function<bool()> nueva_arriba;
    // The last value written was refused with a message (the cell is edited again).
    bool rechazo = false;
    // The field whose cell the cursor goes to after the last value written (empty: the grid's
    // own move), set by the document's hook when its rules say where a refusal is corrected.
    QString campo_cursor;

    // Grid rows: the stored ones and the pending one; the dataset row of a grid row (-1: the
    // pending row or none) and the grid row of the pending row (-1: none).
    int filas() const;
    int fila_dataset(int fila) const;
    int fila_nueva() const;
    bool fila_insertada(int fila) const { return fila >= 0 && fila == fila_nueva(); }
    // Rows added or removed since the last call, and every cell shown again; the view keeps its
    // cursor. reset() reads everything again and drops it.
    void refresque();
    void reset();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &) const override { return false; }
    void fetchMore(const QModelIndex &) override {}

private:
    Columna::Tipo tipo(int columna) const;
    bool asigne_fila(int fila, int campo, const QVariant &valor);
    QList<Columna> m_columnas;
    int m_filas = 0;
};
