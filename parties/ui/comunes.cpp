/*
 * A proxy that keeps the source's rows and columns in place and changes how some cells look and
 * edit: S/N columns become check boxes and rows holding a chosen value are drawn in red. data(),
 * setData() and flags() ask es_casilla() about the cell's column and hand the rest to the source
 * model.
 */
#include "parties/ui/comunes.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"

#include <QBrush>


ModeloGrilla::ModeloGrilla(DataSetModel *fuente, QObject *parent) : QIdentityProxyModel(parent), m_fuente(fuente)
{
    setSourceModel(fuente);
}

void ModeloGrilla::columnas_casilla(const QStringList &campos, bool editables)
{
    m_casillas = campos;
    m_editables = editables;
}

void ModeloGrilla::fila_roja(const QString &campo, const QString &valor)
{
    m_campoRojo = campo;
    m_valorRojo = valor;
}

bool ModeloGrilla::es_casilla(int columna) const
{
    // A negative field means the column has no dataset field behind it, so it is not a check box.
    const int f = m_fuente->fieldOfColumn(columna);
    return f >= 0 && m_casillas.contains(m_fuente->dataset()->field(f).name, Qt::CaseInsensitive);
}

QVariant ModeloGrilla::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    if (es_casilla(index.column())) {
        // Anything but "S", an empty value included, shows unchecked; the text is blanked so that
        // the letter does not appear beside the box.
        const QString v = QIdentityProxyModel::data(index, Qt::EditRole).toString();
        if (role == Qt::CheckStateRole) return v == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole) return QVariant();
    }
    if (role == Qt::ForegroundRole && !m_campoRojo.isEmpty()) {
        ClientDataSet *ds = m_fuente->dataset();
        const int c = ds->fieldIndex(m_campoRojo);
        // Read from the dataset by row, so the field need not be a grid column.
        if (c >= 0 && ds->rowValue(index.row(), c).toString() == m_valorRojo) return QBrush(Qt::red);
    }
    return QIdentityProxyModel::data(index, role);
}

bool ModeloGrilla::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::CheckStateRole && es_casilla(index.column())) {
        const bool on = value.toInt() == Qt::Checked;
        const bool ok = QIdentityProxyModel::setData(index, on ? QStringLiteral("S") : QStringLiteral("N"), Qt::EditRole);
        emit dataChanged(index, index);
        return ok;
    }
    return QIdentityProxyModel::setData(index, value, role);
}

Qt::ItemFlags ModeloGrilla::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (es_casilla(index.column())) {
        // No text editor opens on a check box; unless editables was set it cannot be toggled
        // either.
        f &= ~Qt::ItemIsEditable;
        if (m_editables) f |= Qt::ItemIsUserCheckable;
    }
    return f;
}
