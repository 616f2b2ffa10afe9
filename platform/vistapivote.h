#pragma once
// The window part of the pivot: the fields to arrange (a date field also by year, month, day and
// weekday) into rows, columns, measures and filters, and the computed table in the shared grid,
// with the totals of each row, of each column and the grand total.

#include "platform/pivote.h"

#include <QAbstractTableModel>
#include <QWidget>

class DbGrid;
class QListWidget;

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

private:
    void llene_campos();
    void llene_diseno();
    void agregue(int destino);
    void quite();
    void filtre();
    Pivote::Eje eje_elegido() const;

    Pivote &m_p;
    Pivote::Resultado m_resultado;
    ModeloPivote *m_modelo;
    DbGrid *m_grilla;
    QListWidget *m_campos, *m_filas, *m_columnas, *m_medidas, *m_filtros;
};
