#pragma once
// Grid model of editable voucher-like lines: a cell change puts the row into edit without
// posting it (the line's checks run when the cursor leaves the row), and the row being inserted
// is shown after the stored ones.

#include "platform/datasetmodel.h"

#include <functional>

class ModeloLineas : public DataSetModel
{
    Q_OBJECT
public:
    explicit ModeloLineas(ClientDataSet *ds, QObject *parent = nullptr);

    // Stores the row in edit before another row is edited; false keeps it in edit.
    std::function<bool()> poste;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool fila_insertada(int row) const;
};
