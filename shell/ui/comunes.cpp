/*
 * Moves values between dataset fields and what the user sees, in two independent halves. The
 * EditorCampo functions serve single editors: muestre writes a value into the widget, lea turns
 * typed text back into a value, and cambio tells whether that value differs from the stored one.
 * ModeloGrilla serves grids: it sits over a DataSetModel, draws chosen columns as check boxes, and
 * paints in red the rows whose field holds a given value. Its settings are looked up by field
 * name, not by column number, so they do not depend on the order of the columns.
 */
#include "shell/ui/comunes.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"

#include "platform/digitado.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// The text form shared by every editor kind in muestre; null gives an empty text.
QString texto_de(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    if (v.typeId() == QMetaType::Double) return Digitado::texto_numero(v.toDouble());
    return v.toString();
}
bool numerico(int tipo)
{
    return tipo == QMetaType::Double || tipo == QMetaType::Int || tipo == QMetaType::LongLong;
}
} // namespace

void EditorCampo::muestre(QWidget *editor, const QVariant &valor)
{
    const QString t = texto_de(valor);
    if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        // Setting the same text again would move the cursor and drop the undo history, so equal
        // text is left alone.
        if (e->text() != t) e->setText(t);
    } else if (auto *c = qobject_cast<QComboBox *>(editor)) {
        int i = -1;
        for (int k = 0; k < c->count(); ++k)
            if (c->itemData(k).toString() == t) {
                i = k;
                break;
            }
        // A value that is not among the list's item data leaves the list with nothing chosen (-1),
        // not with its previous choice.
        c->setCurrentIndex(i);
    } else if (auto *b = qobject_cast<QCheckBox *>(editor)) {
        b->setChecked(t == QLatin1String("S"));
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(editor)) {
        if (p->toPlainText() != t) p->setPlainText(t);
    }
}

bool EditorCampo::lea(QLineEdit *linea, int tipo, const QString &nombre, const QVariant &actual, QVariant &valor)
{
    const QString t = linea->text();
    // Blank text means null for every type. Other text is kept as typed, outer spaces included,
    // and a text field is done at the next line.
    valor = t.trimmed().isEmpty() ? QVariant() : QVariant(t);
    if (t.trimmed().isEmpty() || !(numerico(tipo) || tipo == QMetaType::QDate)) return true;
    const ValorDigitado d = tipo == QMetaType::QDate ? Digitado::fecha(nombre, t) : Digitado::numero(nombre, t);
    if (!Digitado::acepte(d)) {
        // The field shows the stored value again, so the refusal is told once.
        linea->setText(!actual.isValid() || actual.isNull() ? QString()
                       : tipo == QMetaType::QDate           ? actual.toDate().toString(QStringLiteral("yyyy/MM/dd"))
                                                            : Digitado::texto_numero(actual.toDouble()));
        return false;
    }
    valor = d.valor;
    return true;
}

bool EditorCampo::cambio(int tipo, const QVariant &actual, const QVariant &valor)
{
    if (tipo == QMetaType::QDate) return actual.toDate() != valor.toDate();
    if (numerico(tipo)) return actual.isNull() != valor.isNull() || actual.toDouble() != valor.toDouble();
    return actual.toString() != valor.toString();
}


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

void ModeloGrilla::valores_casilla(const QString &campo, const QString &marcada, const QString &desmarcada)
{
    // Stored in upper case because valores looks the field up that way; the case used by the
    // caller does not matter.
    m_valores.insert(campo.toUpper(), {marcada, desmarcada});
}

QPair<QString, QString> ModeloGrilla::valores(int columna) const
{
    const int f = m_fuente->fieldOfColumn(columna);
    if (f >= 0)
        if (const auto v = m_valores.constFind(m_fuente->dataset()->field(f).name.toUpper()); v != m_valores.constEnd()) return *v;
    // Columns without a pair of their own use S and N.
    return {QStringLiteral("S"), QStringLiteral("N")};
}

bool ModeloGrilla::es_casilla(int columna) const
{
    const int f = m_fuente->fieldOfColumn(columna);
    return f >= 0 && m_casillas.contains(m_fuente->dataset()->field(f).name, Qt::CaseInsensitive);
}

QVariant ModeloGrilla::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    if (es_casilla(index.column())) {
        const QString v = QIdentityProxyModel::data(index, Qt::EditRole).toString();
        // Anything but the checked value shows as unchecked, null and unknown codes included.
        if (role == Qt::CheckStateRole) return v == valores(index.column()).first ? Qt::Checked : Qt::Unchecked;
        // No text for these cells, or the stored letter would be drawn beside the box.
        if (role == Qt::DisplayRole) return QVariant();
    }
    if (role == Qt::ForegroundRole && !m_campoRojo.isEmpty()) {
        ClientDataSet *ds = m_fuente->dataset();
        const int c = ds->fieldIndex(m_campoRojo);
        // The grid row serves as the dataset row: an identity proxy keeps its source's rows in
        // order. A sorting or filtering proxy belongs above this model, not below it.
        if (c >= 0 && ds->rowValue(index.row(), c).toString() == m_valorRojo) return QBrush(Qt::red);
    }
    return QIdentityProxyModel::data(index, role);
}

bool ModeloGrilla::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::CheckStateRole && es_casilla(index.column())) {
        const bool on = value.toInt() == Qt::Checked;
        const QPair<QString, QString> v = valores(index.column());
        const bool ok = QIdentityProxyModel::setData(index, on ? v.first : v.second, Qt::EditRole);
        // Sent even when the write failed, so the view draws the box again from the stored value.
        emit dataChanged(index, index);
        return ok;
    }
    return QIdentityProxyModel::setData(index, value, role);
}

Qt::ItemFlags ModeloGrilla::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (es_casilla(index.column())) {
        // A check-box cell never opens a text editor; unless the columns were declared editable it
        // cannot be ticked either.
        f &= ~Qt::ItemIsEditable;
        if (m_editables) f |= Qt::ItemIsUserCheckable;
    }
    return f;
}
