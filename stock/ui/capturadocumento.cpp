#include "stock/ui/capturadocumento.h"

#include "catalog/dmart.h"
#include "platform/dberror.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "shell/dm.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTableView>
#include <algorithm>

namespace CapturaVentana {
QString dinero(double v, int decimales) { return QLocale(QLocale::English).toString(v, 'f', decimales); }

QWidget *editor_de(QAbstractItemView *v, QWidget *f)
{
    while (f && f->parentWidget() != v->viewport()) f = f->parentWidget();
    return f;
}

void confirme_editor(QAbstractItemView *v)
{
    if (QWidget *ed = editor_de(v, QApplication::focusWidget())) {
        emit v->itemDelegate()->commitData(ed);
        emit v->itemDelegate()->closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
}

QList<QStringList> celdas_pegadas(const QString &texto)
{
    QStringList filas = texto.split(QLatin1Char('\n'));
    for (QString &f : filas)
        if (f.endsWith(QLatin1Char('\r'))) f.chop(1);
    while (!filas.isEmpty() && filas.last().isEmpty()) filas.removeLast();
    QList<QStringList> r;
    for (const QString &f : std::as_const(filas)) r << f.split(QLatin1Char('\t'));
    return r;
}

QList<int> columnas_editables(QAbstractItemView *v, QTableView *t, int desde)
{
    QList<int> l;
    for (int c = std::max(desde, 0); c < v->model()->columnCount(); ++c)
        if (!t->isColumnHidden(c) && (v->model()->flags(v->model()->index(0, c)) & Qt::ItemIsEditable)) l << c;
    return l;
}

bool proteja(const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (const DbError &e) {
        fdm->ManejarError(e.message());
    } catch (const std::exception &e) {
        fdm->ENoManejada(e);
    }
    return false;
}

ValorDigitado convierta(const ColumnaCaptura &c, const QVariant &v)
{
    if (c.tipo == ColumnaCaptura::Numero) {
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int) return {v.toDouble(), {}};
        return Digitado::numero(c.titulo, v.toString());
    }
    if (c.tipo == ColumnaCaptura::Fecha) {
        if (v.typeId() == QMetaType::QDate) return {v, {}};
        return Digitado::fecha(c.titulo, v.toString(), QStringLiteral("yyyy/MM/dd"));
    }
    return Digitado::texto(c.titulo, v.toString().trimmed());
}
} // namespace CapturaVentana

using namespace CapturaVentana;

// ---- lines --------------------------------------------------------------------------------------

ModeloLineasDocumento::ModeloLineasDocumento(TEdicionLineas &lineas, QList<ColumnaCaptura> columnas, QObject *parent)
    : QAbstractTableModel(parent), m_l(lineas), m_columnas(std::move(columnas))
{
}

int ModeloLineasDocumento::columna(const QString &campo) const
{
    for (int i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].campo == campo) return i;
    return -1;
}

int ModeloLineasDocumento::filas_reales() const
{
    return int(m_l.doc().lineas.size()) + (m_l.estado() == TEdicionLineas::Estado::Insercion ? 1 : 0);
}

const QVariantMap *ModeloLineasDocumento::linea(int fila) const
{
    if (m_l.abierta() && m_l.fila() == fila) return &m_l.linea;
    fila = indice(fila);
    if (fila >= 0 && fila < m_l.doc().lineas.size()) return &m_l.doc().lineas[fila];
    return nullptr;
}

QVariant ModeloLineasDocumento::data(const QModelIndex &i, int role) const
{
    const QVariantMap *l = i.isValid() ? linea(i.row()) : nullptr;
    if (!l) return {};
    const ColumnaCaptura &c = m_columnas[i.column()];
    const QVariant v = l->value(c.campo);
    if (role == Qt::EditRole || role == Qt::DisplayRole) {
        if (c.tipo == ColumnaCaptura::Fecha)
            return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy/MM/dd")) : QString();
        if (c.tipo == ColumnaCaptura::Numero) {
            if (!v.isValid()) return QString();
            if (role == Qt::EditRole) return Digitado::texto_numero(v.toDouble());
            return dinero(v.toDouble(), c.campo == m_l.reglas().col.cantidad ? decimales_cantidad : 2);
        }
        return v.toString();
    }
    if (role == Qt::TextAlignmentRole && c.tipo == ColumnaCaptura::Numero) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloLineasDocumento::headerData(int s, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < m_columnas.size()) return m_columnas[s].titulo;
    return {};
}

Qt::ItemFlags ModeloLineasDocumento::flags(const QModelIndex &i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.isValid() && !m_columnas[i.column()].solo_lectura) f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloLineasDocumento::setData(const QModelIndex &i, const QVariant &valor, int role)
{
    if (role != Qt::EditRole || !i.isValid() || m_columnas[i.column()].solo_lectura) return false;
    const ValorDigitado leido = convierta(m_columnas[i.column()], valor);
    if (!Digitado::acepte(leido)) return false;
    const ColumnasLinea &col = m_l.reglas().col;
    int fila = i.row();
    if (m_l.abierta() && m_l.fila() != fila) {
        fila = indice(fila);
        if (!m_l.cierre()) return false;
    }
    if (!m_l.abierta()) {
        const bool ok = fila >= m_l.doc().lineas.size() ? m_l.inserte() : m_l.edite(fila);
        if (!ok) return false;
    }
    const QString c = m_columnas[i.column()].campo;
    const QVariant v = leido.valor;
    // Lot and expiry are written only on lines of articles managed by lots.
    if ((c == col.lote || c == col.vence) && !m_l.es_lote) return false;
    if (m_l.linea.value(c) == v && c != col.codbar) return true;
    proteja([&] { m_l.asigne(c, v); });
    if (c == col.codbar && m_l.arriba() && m_l.linea.value(col.articulo).toString().isEmpty() && escaneado) escaneado();
    return true;
}

void ModeloLineasDocumento::refresque()
{
    const int n = filas_reales();
    if (n > m_filas) {
        beginInsertRows({}, m_filas, n - 1);
        m_filas = n;
        endInsertRows();
    } else if (n < m_filas) {
        beginRemoveRows({}, n, m_filas - 1);
        m_filas = n;
        endRemoveRows();
    }
    if (m_filas > 0) emit dataChanged(index(0, 0), index(m_filas - 1, columnCount() - 1));
}

// ---- serials ------------------------------------------------------------------------------------

void ModeloSerialesDocumento::refresque()
{
    beginResetModel();
    filas.clear();
    for (int k = 0; k < m_doc.seriales.size(); ++k)
        if (m_doc.seriales[k].value(QStringLiteral("SEDO_ITEM")).toInt() == item) filas << k;
    std::sort(filas.begin(), filas.end(), [this](int a, int b) {
        return m_doc.seriales[a].value(QStringLiteral("SEDO_CONS")).toInt() <
               m_doc.seriales[b].value(QStringLiteral("SEDO_CONS")).toInt();
    });
    endResetModel();
}

QVariant ModeloSerialesDocumento::data(const QModelIndex &i, int role) const
{
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const QVariantMap &s = m_doc.seriales[filas[i.row()]];
    return i.column() == 0 ? s.value(QStringLiteral("SEDO_CONS")) : s.value(QStringLiteral("SEDO_SERIAL"));
}

QVariant ModeloSerialesDocumento::headerData(int s, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return s == 0 ? QStringLiteral("#") : QStringLiteral("Serial");
    return {};
}

Qt::ItemFlags ModeloSerialesDocumento::flags(const QModelIndex &i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() == 1) f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloSerialesDocumento::setData(const QModelIndex &i, const QVariant &v, int role)
{
    if (role != Qt::EditRole || i.column() != 1) return false;
    bool ok = false;
    proteja([&] { ok = m_doc.asigne_serial(filas[i.row()], v.toString()); });
    emit dataChanged(i, i);
    return ok;
}

// ---- footer -------------------------------------------------------------------------------------

PieLineas::PieLineas(DbGrid *grilla, ModeloLineasDocumento *modelo, TCapturaDocumento &doc, QStringList sumas,
                     QWidget *parent)
    : QWidget(parent), m_g(grilla), m_modelo(modelo), m_doc(doc), m_sumas(std::move(sumas))
{
    setFixedHeight(fontMetrics().height() + 8);
}

QString PieLineas::texto(int columna) const
{
    if (columna == 0) return QString::number(m_doc.lineas.size());
    const QString campo = m_modelo->campo(columna);
    if (!m_sumas.contains(campo)) return QString();
    double s = 0;
    for (const QVariantMap &l : m_doc.lineas) s += l.value(campo).toDouble();
    return dinero(s);
}

void PieLineas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    QList<int> columnas{0};
    for (const QString &s : m_sumas) columnas << m_modelo->columna(s);
    for (int c : columnas) {
        if (c < 0 || m_g->isColumnHidden(c)) continue;
        const int x = m_g->horizontalHeader()->sectionViewportPosition(c) + m_g->frameWidth();
        const int w = m_g->horizontalHeader()->sectionSize(c);
        if (x + w > width() || x < 0) continue; // a column scrolled out of sight shows no sum
        p.drawText(QRect(x + 2, 0, w - 6, height()), (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, texto(c));
    }
}

// ---- unit pick list -----------------------------------------------------------------------------

QWidget *DelegadoLineas::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &i) const
{
    const ColumnasLinea &col = m_l.reglas().col;
    if (m_modelo->campo(i.column()) == col.unidad) {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        QStringList u = m_l.abierta() ? m_l.unidades : QStringList();
        const int fila = m_modelo->indice(i.row());
        if (u.isEmpty() && fila >= 0 && fila < m_l.doc().lineas.size())
            fdmart->lista_unidades(m_l.doc().lineas[fila].value(col.articulo).toString(), u);
        c->addItems(u);
        return c;
    }
    auto *ed = new QLineEdit(parent);
    ed->setFrame(false);
    return ed;
}

void DelegadoLineas::setEditorData(QWidget *ed, const QModelIndex &i) const
{
    if (auto *c = qobject_cast<QComboBox *>(ed)) {
        // Typing replaces the unit shown.
        c->setCurrentText(i.data(Qt::EditRole).toString());
        if (c->lineEdit()) c->lineEdit()->selectAll();
    } else if (auto *l = qobject_cast<QLineEdit *>(ed))
        l->setText(i.data(Qt::EditRole).toString());
}

void DelegadoLineas::setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const
{
    if (auto *c = qobject_cast<QComboBox *>(ed)) m->setData(i, c->currentText().toUpper(), Qt::EditRole);
    else if (auto *l = qobject_cast<QLineEdit *>(ed)) m->setData(i, l->text(), Qt::EditRole);
}
