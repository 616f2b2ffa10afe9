/*
 * Lets a grid edit dataset rows in place, with one row at a time in edit or insert. Reads of
 * stored rows go to the base model, while the row being inserted is read straight from the
 * dataset's current values. setData() first settles a row left pending elsewhere through poste,
 * then opens the target row and writes the value without posting it.
 */
#include "accounting/ui/modelolineas.h"
#include "platform/digitado.h"

#include "platform/clientdataset.h"

#include <QLocale>

ModeloLineas::ModeloLineas(ClientDataSet *ds, QObject *parent) : DataSetModel(ds, parent)
{
    setEditable(true);
}

// The row being inserted sits just after the stored ones: with 3 records it is row 3, and
// rowCount() gives 4.
bool ModeloLineas::fila_insertada(int row) const
{
    return dataset()->state() == ClientDataSet::Insert && row == dataset()->recordCount();
}

int ModeloLineas::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid()) return 0;
    return dataset()->recordCount() + (dataset()->state() == ClientDataSet::Insert ? 1 : 0);
}

QVariant ModeloLineas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !fila_insertada(index.row())) return DataSetModel::data(index, role);
    const int f = fieldOfColumn(index.column());
    if (f < 0) return {};
    const QVariant v = dataset()->value(f);
    if (role == Qt::EditRole) return v;
    if (role == Qt::DisplayRole) {
        // Amounts on the new row are written like 1,234.50, whatever the workstation's locale.
        if (v.typeId() == QMetaType::Double) return QLocale(QLocale::English).toString(v.toDouble(), 'f', 2);
        return v;
    }
    if (role == Qt::TextAlignmentRole && dataset()->field(f).metaType == QMetaType::Double)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ModeloLineas::flags(const QModelIndex &index) const
{
    return DataSetModel::flags(index) | Qt::ItemIsEditable;
}

bool ModeloLineas::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) return false;
    const int f = fieldOfColumn(index.column());
    if (f < 0) return false;
    ClientDataSet *ds = dataset();
    if (!fila_insertada(index.row())) {
        // Another row is pending when the dataset is not browsing and its record is not this one.
        // It must be stored first, and a refusal from poste leaves the cell unchanged.
        const bool otra = ds->state() != ClientDataSet::Browse && ds->recNo() != index.row();
        if (otra || ds->state() == ClientDataSet::Insert) {
            if (poste && !poste()) return false;
            reset();
        }
        if (ds->state() == ClientDataSet::Browse) {
            ds->setRecNo(index.row());
            if (!ds->edit()) return false;
        }
    }
    QVariant v = value;
    if (ds->field(f).metaType == QMetaType::Double && v.typeId() == QMetaType::QString) {
        // A typed or pasted number in the workstation's separator; anything else is refused.
        const ValorDigitado d = Digitado::numero(headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString(),
                                                 v.toString());
        if (!Digitado::acepte(d)) return false;
        // An emptied numeric cell is stored as null, not as zero.
        v = v.toString().trimmed().isEmpty() ? QVariant() : d.valor;
    }
    ds->setValue(f, v);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}
