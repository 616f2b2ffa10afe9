#pragma once
// The window part of the pivot: the fields to arrange (a date field also by year, month, day and
// weekday) into rows, columns, measures and filters, and the computed table in the shared grid,
// with the totals of each row, of each column and the grand total.

#include "platform/pivote.h"

#include <QAbstractTableModel>
#include <QWidget>

class DbGrid;
class QLabel;
class QListWidget;
class QModelIndex;

// The computed table as a grid model: the row keys, then per column key one cell per measure,
// then the row totals; a last row holds the column totals.
class ModeloPivote : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    void muestre(const Pivote &p, const Pivote::Diseno &d, Pivote::Resultado r);
    int rowCount(const QModelIndex &i = {}) const override;
    int columnCount(const QModelIndex &i = {}) const override;
    QVariant data(const QModelIndex &i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    // A number as the grid's status zone shows it ("#0.##": no grouping, at most two decimals).
    static QString texto_estado(double v);

private:
    Pivote::Diseno m_d;
    Pivote::Resultado m_r;
    QStringList m_titulos_filas, m_titulos_medidas;
};

class VistaPivote : public QWidget
{
    Q_OBJECT
public:
    explicit VistaPivote(Pivote &pivote, QWidget *parent = nullptr);

    Pivote::Diseno diseno;
    // Recomputes and shows the table (after the rows or the layout changed).
    void refresque();
    DbGrid *grilla() const { return m_grilla; }
    const Pivote::Resultado &resultado() const { return m_resultado; }
    QLabel *estado() const { return m_estado; }
    // What a field dropped on a list does: from the fields onto rows, columns, values or filters
    // it is added there; from rows or columns onto the other it moves; from any of them back onto
    // the fields it is taken out. `fila` is the dragged entry's row in its list.
    void suelte(QListWidget *origen, int fila, QListWidget *destino);

private:
    void llene_campos();
    void llene_diseno();
    void agregue(int destino);
    void quite();
    void filtre();
    Pivote::Eje eje_elegido() const;
    void muestre_estado(const QModelIndex &i);

    Pivote &m_p;
    Pivote::Resultado m_resultado;
    ModeloPivote *m_modelo;
    DbGrid *m_grilla;
    QListWidget *m_campos, *m_filas, *m_columnas, *m_medidas, *m_filtros;
    QLabel *m_estado;
};
