#pragma once
// Table model over a ClientDataSet: the grids show and edit the dataset's rows through it.
// Rows appear as the dataset fetches them (canFetchMore asks for the next packet).

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <functional>

class ClientDataSet;

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(ClientDataSet *ds, QObject *parent = nullptr);
    ClientDataSet *dataset() const { return m_ds; }

    // Columns shown, by field name (all when empty), and their captions.
    void setColumns(const QStringList &fields, const QStringList &captions = {});
    int fieldOfColumn(int column) const;
    void setEditable(bool on) { m_editable = on; }
    // Decimal mask ("#,##0.00" ...) of a field's shown text.
    void setMascara(const QString &field, const QString &mask) { m_mascaras.insert(field.toUpper(), mask); }
    QString mascara(const QString &field) const { return m_mascaras.value(field.toUpper()); }
    // A column that shows, read-only, the name its field's code stands for (a lookup beside the
    // code's own column).
    void setNombreColumna(int column, std::function<QString(const QVariant &)> nombre) { m_nombres.insert(column, std::move(nombre)); }
    // Colours of whole rows: called with the dataset row and Qt::ForegroundRole or
    // Qt::BackgroundRole; an invalid answer keeps the grid's own.
    std::function<QVariant(int row, int role)> estiloFila;
    // Re-reads the dataset after it was opened, refreshed or changed outside the model.
    void reset();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    ClientDataSet *m_ds;
    QStringList m_fields;
    QStringList m_captions;
    bool m_editable = false;
    bool m_escribiendo = false; // a cell of the grid is being written (setData)
    int m_rows = 0;
    QHash<QString, QString> m_mascaras;
    QHash<int, std::function<QString(const QVariant &)>> m_nombres;
};
