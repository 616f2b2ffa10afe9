#include "parties/ui/comunes.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"

#include <QBrush>
#include <QFrame>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QHeaderView>

namespace VentanasTerceros {

static QMdiArea *area_de(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *s = qobject_cast<QMdiSubWindow *>(p)) return s->mdiArea();
        if (auto *a = qobject_cast<QMdiArea *>(p)) return a;
        if (auto *a = p->findChild<QMdiArea *>()) return a;
    }
    return nullptr;
}

void muestre_hija(QWidget *desde, QWidget *ventana)
{
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    if (QMdiArea *a = area_de(desde)) {
        // Windows not sized by dimensione_hija keep their size and are centred.
        if (!ventana->property("margen_alto").isValid()) {
            ventana->resize(ventana->size().expandedTo(ventana->minimumSizeHint()));
            ventana->setProperty("tamano_fijo", true);
        }
        Ventanas::muestre_hija(a, ventana);
    } else {
        ventana->setParent(nullptr);
        ventana->setWindowFlags(Qt::Window);
        ventana->show();
    }
}

void dimensione_hija(QWidget *ventana, int alto, int ancho)
{
    // The main window's sizing rule with this window's margins.
    ventana->setProperty("margen_alto", alto);
    ventana->setProperty("margen_ancho", ancho);
    if (QMdiArea *a = area_de(ventana->parentWidget()))
        ventana->resize(Ventanas::geometria_redimensionable(a->viewport()->size(), int(a->subWindowList().size()), alto,
                                                            ancho)
                            .size());
}

QFrame *panel_botones(QWidget *padre, QHBoxLayout **fila)
{
    auto *p = new QFrame(padre);
    p->setObjectName(QStringLiteral("panel_botones"));
    bool ok = false;
    const uint v = fdm ? fdm->color_ventana.toUInt(&ok) : 0;
    const QColor fin = ok ? QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff)) : QColor(0xd6, 0xe4, 0xf0);
    p->setStyleSheet(QStringLiteral("QFrame#panel_botones { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                    "stop:0 white, stop:1 %1); }")
                         .arg(fin.name()));
    *fila = new QHBoxLayout(p);
    (*fila)->setContentsMargins(6, 4, 6, 4);
    return p;
}

QPushButton *boton(QHBoxLayout *fila, const QString &texto, const QString &nombre)
{
    auto *b = new QPushButton(texto);
    b->setObjectName(nombre);
    b->setFocusPolicy(Qt::NoFocus);
    fila->addWidget(b);
    return b;
}

void estilo_grilla(QTableView *g)
{
    g->setAlternatingRowColors(true);
    g->setStyleSheet(QStringLiteral(
        "QTableView { alternate-background-color: silver; selection-background-color: grey; selection-color: white; }"
        "QTableView:focus { selection-background-color: blue; selection-color: yellow; }"));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
}

void cierre(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) sub->close();
    else w->close();
}

bool sin_modificadores(Qt::KeyboardModifiers m)
{
    return !(m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace VentanasTerceros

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
    const int f = m_fuente->fieldOfColumn(columna);
    return f >= 0 && m_casillas.contains(m_fuente->dataset()->field(f).name, Qt::CaseInsensitive);
}

QVariant ModeloGrilla::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    if (es_casilla(index.column())) {
        const QString v = QIdentityProxyModel::data(index, Qt::EditRole).toString();
        if (role == Qt::CheckStateRole) return v == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole) return QVariant();
    }
    if (role == Qt::ForegroundRole && !m_campoRojo.isEmpty()) {
        ClientDataSet *ds = m_fuente->dataset();
        const int c = ds->fieldIndex(m_campoRojo);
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
        f &= ~Qt::ItemIsEditable;
        if (m_editables) f |= Qt::ItemIsUserCheckable;
    }
    return f;
}
