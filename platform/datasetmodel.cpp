/*
 * Shows the rows of a ClientDataSet as a flat Qt table and writes cell edits back through it.
 * m_rows is the number of rows the views have been told about; it may lag behind the dataset's
 * count and changes only inside a reset or a row insertion. Cell edits run the dataset's edit,
 * setValue and post, while m_escribiendo holds back the reset its change signal would cause.
 */
#include "platform/datasetmodel.h"
#include "platform/clientdataset.h"
#include "platform/rounding.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

DataSetModel::DataSetModel(ClientDataSet *ds, QObject *parent) : QAbstractTableModel(parent), m_ds(ds)
{
    m_rows = ds->recordCount();
    // A change the grid itself writes keeps the model: a reset there would destroy the open cell
    // editor, so the keyboard focus and the scroll position would be lost.
    connect(ds, &ClientDataSet::dataChanged, this, [this] {
        if (!m_escribiendo) reset();
    });
}

void DataSetModel::setColumns(const QStringList &fields, const QStringList &captions)
{
    beginResetModel();
    m_fields = fields;
    m_captions = captions;
    m_rows = m_ds->recordCount();
    endResetModel();
}

int DataSetModel::fieldOfColumn(int column) const
{
    if (m_fields.isEmpty()) return column;
    // With no columns chosen, a column number is the dataset's field index; otherwise it is looked
    // up by name. Callers treat a negative result as no field.
    return m_ds->fieldIndex(m_fields.value(column));
}

void DataSetModel::reset()
{
    beginResetModel();
    m_rows = m_ds->recordCount();
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // Answers with the announced count, not the dataset's, because views must not see rows before
    // they are inserted by signal.
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid()) return 0;
    return m_fields.isEmpty() ? m_ds->fieldCount() : m_fields.size();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const int f = fieldOfColumn(index.column());
    if (f < 0) return {};
    const QVariant v = m_ds->rowValue(index.row(), f);
    // Comes before the lookup columns so that row colours cover them too.
    if ((role == Qt::ForegroundRole || role == Qt::BackgroundRole) && estiloFila) return estiloFila(index.row(), role);
    if (const auto n = m_nombres.constFind(index.column()); n != m_nombres.constEnd())
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant((*n)(v)) : QVariant();
    if (role == Qt::DisplayRole && !v.isNull() && !m_mascaras.isEmpty()) {
        const auto m = m_mascaras.constFind(m_ds->field(f).name.toUpper());
        if (m != m_mascaras.constEnd()) return NumberMask::format(v.toDouble(), *m);
    }
    if (role == Qt::DisplayRole) {
        switch (v.typeId()) {
        case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        case QMetaType::Double: {
            // Scale is held as a negative number: -3 shows three decimals, -6 is capped at four,
            // and 0 falls back to two. The English locale groups thousands, so 1234.5 with scale
            // -2 reads "1,234.50".
            const int scale = -m_ds->field(f).scale;
            return QLocale(QLocale::English).toString(v.toDouble(), 'f', scale > 0 ? std::min(scale, 4) : 2);
        }
        default: return v;
        }
    }
    // The editor gets the stored value, not the formatted text, so decimals hidden by the display
    // are not lost.
    if (role == Qt::EditRole) return v;
    if (role == Qt::TextAlignmentRole) {
        const int t = m_ds->field(f).metaType;
        if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return section + 1;
    // The caption given to setColumns wins, then the field's display label, then its name.
    if (section < m_captions.size() && !m_captions[section].isEmpty()) return m_captions[section];
    const int f = fieldOfColumn(section);
    if (f < 0) return {};
    const DsField &fd = m_ds->field(f);
    return fd.displayLabel.isEmpty() ? fd.name : fd.displayLabel;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const int f = fieldOfColumn(index.column());
    // Lookup columns stay read-only because an edit there would write the shown name into the
    // field that holds the code.
    if (m_editable && f >= 0 && !m_ds->field(f).readOnly && !m_nombres.contains(index.column())) fl |= Qt::ItemIsEditable;
    return fl;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) return false;
    const int f = fieldOfColumn(index.column());
    if (f < 0) return false;
    // The edit calls take no row, so the dataset is first moved to the one being written. It stays
    // there even when the edit is refused.
    m_ds->setRecNo(index.row());
    bool ok = false;
    {
        // Cleared also when a validation refuses the value by throwing.
        struct Escritura
        {
            bool &b;
            ~Escritura() { b = false; }
        } escritura{m_escribiendo};
        m_escribiendo = true;
        ok = m_ds->edit();
        if (ok) {
            // Reached only if edit was accepted. A post answered with false makes setData return
            // false, and the row remains in edit.
            m_ds->setValue(f, value);
            ok = m_ds->post();
        }
    }
    // Rows added or taken meanwhile need the whole model again; otherwise every cell is repainted
    // (the row's worked-out columns may have changed with it).
    if (m_rows != m_ds->recordCount()) reset();
    else if (m_rows > 0) emit dataChanged(this->index(0, 0), this->index(m_rows - 1, columnCount() - 1));
    return ok;
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    // More rows can come from two places: those the dataset already holds but the model has not
    // announced, and those still to be fetched.
    return !parent.isValid() && (m_rows < m_ds->recordCount() || !m_ds->allFetched());
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid()) return;
    // A packet is requested only when every held row has been announced. The count is read again
    // afterwards, so a fetch that brings nothing inserts nothing. With 50 rows shown and 100 held,
    // rows 50 to 99 are inserted.
    if (m_rows >= m_ds->recordCount()) m_ds->fetchMore();
    const int total = m_ds->recordCount();
    if (total > m_rows) {
        beginInsertRows({}, m_rows, total - 1);
        m_rows = total;
        endInsertRows();
    }
}
