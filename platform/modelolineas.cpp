/*
 * Presents a ClientDataSet as an editable grid in which a row still being inserted appears beside
 * the stored ones. Reads go from grid row to dataset row through fila_dataset(), while the pending
 * row is read from the dataset's current values. Writes enter at setData(), which turns typed text
 * into a value, hands it to the asigne hook or to asigne_fila(), and ends in refresque(). m_filas
 * holds the row count last announced to the views; refresque() compares it with the live count to
 * tell them what changed.
 */
#include "platform/modelolineas.h"

#include "platform/clientdataset.h"
#include "platform/digitado.h"

#include <QDate>
#include <QLocale>

ModeloLineas::ModeloLineas(ClientDataSet *ds, QObject *parent) : DataSetModel(ds, parent)
{
    setEditable(true);
    // A posted or cancelled row changes the rows shown, not the cursor of the grid.
    disconnect(ds, &ClientDataSet::dataChanged, this, nullptr);
    // Connected after the disconnect above, which drops every slot of this object on that signal
    // and would take this one with it.
    connect(ds, &ClientDataSet::dataChanged, this, &ModeloLineas::refresque);
    // Any reset (columns set, the base's reset) shows the rows as they are now, so refresque()
    // never announces rows the views already show.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_filas = filas(); });
    m_filas = filas();
}

void ModeloLineas::setColumnas(const QList<Columna> &columnas)
{
    // Stored before setColumns(), whose reset makes the views read again; headerData() and data()
    // must find the new types by then.
    m_columnas = columnas;
    QStringList campos, titulos;
    for (const Columna &c : columnas) {
        campos << c.campo;
        titulos << c.titulo;
    }
    setColumns(campos, titulos);
    m_filas = filas();
}

QString ModeloLineas::campo(int columna) const
{
    // value() yields an empty Columna for a position outside the list, so a wrong column gives an
    // empty name.
    if (!m_columnas.isEmpty()) return m_columnas.value(columna).campo;
    const int f = fieldOfColumn(columna);
    return f < 0 ? QString() : dataset()->field(f).name;
}

int ModeloLineas::columna(const QString &campo) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (this->campo(c).compare(campo, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

void ModeloLineas::setDecimales(const QString &campo, int decimales)
{
    // A field that is not shown, or a model without setColumnas(), is ignored. Nothing is emitted,
    // so shown cells keep their figures until the views read them again, as after refresque().
    const int c = columna(campo);
    if (c >= 0 && c < m_columnas.size()) m_columnas[c].decimales = decimales;
}

ModeloLineas::Columna::Tipo ModeloLineas::tipo(int columna) const
{
    return columna >= 0 && columna < m_columnas.size() ? m_columnas[columna].tipo : Columna::Campo;
}

int ModeloLineas::filas() const
{
    // With 3 stored rows this is 3, and 4 while the dataset inserts.
    return dataset()->recordCount() + (dataset()->state() == ClientDataSet::Insert ? 1 : 0);
}

int ModeloLineas::fila_nueva() const
{
    if (dataset()->state() != ClientDataSet::Insert) return -1;
    // With 3 stored rows the pending one is grid row 3, or row 0 when the hook asks for it on top.
    return nueva_arriba && nueva_arriba() ? 0 : dataset()->recordCount();
}

int ModeloLineas::fila_dataset(int fila) const
{
    const int nueva = fila_nueva();
    if (fila < 0 || fila == nueva || fila >= filas()) return -1;
    // A pending row on top pushes the stored ones down by one: grid rows 1 to 3 are dataset rows 0
    // to 2. At the end it shifts nothing.
    return nueva == 0 ? fila - 1 : fila;
}

void ModeloLineas::refresque()
{
    const int n = filas();
    // Rows are announced as added or removed at the end, wherever the change was: from 3 to 4
    // inserts row 3, from 5 to 3 removes rows 3 and 4. The dataChanged below then makes every cell
    // be read again, which corrects the rows in between.
    if (n > m_filas) {
        beginInsertRows({}, m_filas, n - 1);
        m_filas = n;
        endInsertRows();
    } else if (n < m_filas) {
        beginRemoveRows({}, n, m_filas - 1);
        m_filas = n;
        endRemoveRows();
    }
    if (m_filas > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(m_filas - 1, columnCount() - 1));
}

void ModeloLineas::reset()
{
    beginResetModel();
    m_filas = filas();
    endResetModel();
}

int ModeloLineas::rowCount(const QModelIndex &parent) const
{
    // Live, so a dataset opened again shows at once; refresque() tells the views what changed.
    return parent.isValid() ? 0 : filas();
}

QVariant ModeloLineas::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole && tipo(section) == Columna::Numero)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return DataSetModel::headerData(section, o, role);
}

QVariant ModeloLineas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= filas()) return {};
    const int f = fieldOfColumn(index.column());
    if (f < 0) return {};
    if (role == Qt::BackgroundRole && index.column() < m_columnas.size() && m_columnas[index.column()].fondo.isValid())
        return m_columnas[index.column()].fondo;
    const Columna::Tipo t = tipo(index.column());
    const int fila = fila_dataset(index.row());
    // The base model knows dataset rows only, so the index is rebuilt with the translated row. The
    // pending row has none and is formatted further down.
    if (t == Columna::Campo && fila >= 0) return DataSetModel::data(this->index(fila, index.column()), role);
    const QVariant v = fila >= 0 ? dataset()->rowValue(fila, f) : dataset()->value(f);
    const int metaType = dataset()->field(f).metaType;
    const bool numero = t == Columna::Numero || (t == Columna::Campo && metaType == QMetaType::Double);
    if (role == Qt::TextAlignmentRole)
        return numero || metaType == QMetaType::Int ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (t == Columna::Campo) {
        // The pending row of a plain column shows as the stored rows do.
        if (role == Qt::DisplayRole && v.typeId() == QMetaType::Double)
            return QLocale(QLocale::English).toString(v.toDouble(), 'f', 2);
        return v;
    }
    if (t == Columna::Fecha) return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy/MM/dd")) : QString();
    if (t == Columna::Numero) {
        if (!v.isValid() || v.isNull()) return QString();
        // The editor gets Digitado's text, not the grouped and rounded display, because setData()
        // reads it back with Digitado::numero().
        if (role == Qt::EditRole) return Digitado::texto_numero(v.toDouble());
        int d = m_columnas[index.column()].decimales;
        // A negative scale counts decimals and is capped at 4: -3 shows 3 figures, -6 shows 4. Any
        // other scale shows 2.
        if (d < 0) d = dataset()->field(f).scale < 0 ? std::min(-dataset()->field(f).scale, 4) : 2;
        return QLocale(QLocale::English).toString(v.toDouble(), 'f', d);
    }
    return v.toString();
}

Qt::ItemFlags ModeloLineas::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!index.isValid()) return f;
    if (index.column() < m_columnas.size()) {
        if (!m_columnas[index.column()].solo_lectura) f |= Qt::ItemIsEditable;
        return f;
    }
    return DataSetModel::flags(index) | Qt::ItemIsEditable;
}

bool ModeloLineas::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Cleared before any early return, so the caller never reads the outcome of an earlier write.
    rechazo = false;
    campo_cursor.clear();
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int f = fieldOfColumn(index.column());
    if (f < 0) return false;
    const Columna::Tipo t = tipo(index.column());
    const QString titulo = headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    const int metaType = dataset()->field(f).metaType;
    QVariant v = value;
    // Only strings are parsed; a value that already has another type is written as it comes.
    if (v.typeId() == QMetaType::QString) {
        // A typed or pasted value; one that is not a value of its column is refused with a word.
        const QString texto = v.toString();
        ValorDigitado d;
        if (t == Columna::Numero || (t == Columna::Campo && metaType == QMetaType::Double)) {
            d = Digitado::numero(titulo, texto);
            // A blank number cell is stored as null, so that data() shows it empty and not as a
            // zero.
            if (d.ok() && texto.trimmed().isEmpty()) d.valor = QVariant();
        } else if (t == Columna::Fecha || (t == Columna::Campo && metaType == QMetaType::QDate)) {
            d = Digitado::fecha(titulo, texto, QStringLiteral("yyyy/MM/dd"));
        } else if (t != Columna::Campo) {
            d = Digitado::texto(titulo, texto.trimmed());
        } else {
            d.valor = v;
        }
        if (!Digitado::acepte(d)) {
            rechazo = true;
            return false;
        }
        v = d.valor;
    }
    const bool ok = asigne ? asigne(index.row(), campo(index.column()), v) : asigne_fila(index.row(), f, v);
    // Done even when the write failed: asigne_fila() may have posted another row before edit() was
    // refused.
    refresque();
    return ok;
}

bool ModeloLineas::asigne_fila(int fila, int campo, const QVariant &valor)
{
    ClientDataSet *ds = dataset();
    // The pending row takes the value directly, since the dataset is already inserting it. For a
    // stored row, any other row in edit or insert is posted first, and a refused post leaves this
    // cell unwritten.
    if (!fila_insertada(fila)) {
        const int destino = fila_dataset(fila);
        const bool otra = ds->state() != ClientDataSet::Browse && ds->recNo() != destino;
        if (otra || ds->state() == ClientDataSet::Insert) {
            if (poste && !poste()) return false;
            refresque();
        }
        // Skipped when this same row is already in edit, so values typed in several of its cells
        // gather in one edit.
        if (ds->state() == ClientDataSet::Browse) {
            ds->setRecNo(fila_dataset(fila));
            if (!ds->edit()) return false;
        }
    }
    ds->setValue(campo, valor);
    return true;
}
