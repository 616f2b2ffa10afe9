#include "stock/ui/buscordeninv.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QSortFilterProxyModel>

VELMORA_REGISTER_WINDOW(Tfbuscordeninv);

namespace {
TfbuscDocumento::Textos textos_orden()
{
    TfbuscDocumento::Textos t;
    t.clase = QStringLiteral("Tfbuscordeninv");
    t.titulo = QStringLiteral("Búsqueda de ordenes de inventario");
    t.campos = {QStringLiteral("PREF_PRE"),     QStringLiteral("ORIN_NUMERO"),    QStringLiteral("ORIN_FECHA"),
                QStringLiteral("ORIN_CONC"),    QStringLiteral("BODE_COD"),       QStringLiteral("ORIN_NOMTERC"),
                QStringLiteral("ORIN_PROCESADO"), QStringLiteral("ORIN_ANULADO")};
    t.titulos = {QStringLiteral("Prefijo"),  QStringLiteral("Número"),  QStringLiteral("Fecha"),
                 QStringLiteral("Concepto"), QStringLiteral("Bod."),    QStringLiteral("Tercero"),
                 QStringLiteral("Proces."),  QStringLiteral("Anulado")};
    t.buscar_por = {QStringLiteral("&Número"), QStringLiteral("&Fecha"), QStringLiteral("Conce&pto"),
                    QStringLiteral("&Tercero")};
    t.archivo = QStringLiteral("BuscOrdenInv");
    t.casillas = {QStringLiteral("ORIN_PROCESADO"), QStringLiteral("ORIN_ANULADO")};
    return t;
}
} // namespace

Tfbuscordeninv::Tfbuscordeninv(QWidget *parent)
    : TfbuscDocumento(std::make_unique<TBusquedaOrden>(), textos_orden(), parent)
{
    const bool seleccion = orden().seleccion;
    if (seleccion) {
        grilla()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grilla()->setSelectionBehavior(QAbstractItemView::SelectRows);
        grilla()->setStyleSheet(QStringLiteral("QTableView::item:selected:focus { background: #0000ff; color: #ffff00; }"
                                               "QTableView::item:selected { background: #808080; color: #ffffff; }"));
    }
    auto *salir = findChild<QPushButton *>(QStringLiteral("Salir"));
    QBoxLayout *barra = salir && salir->parentWidget() ? qobject_cast<QBoxLayout *>(salir->parentWidget()->layout()) : nullptr;
    const auto agregue = [&](const QString &texto, const QString &nombre) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        if (barra) barra->insertWidget(barra->indexOf(salir) - 1, b);
        return b;
    };
    connect(agregue(QStringLiteral("F9:Procesado"), QStringLiteral("Procesado")), &QPushButton::clicked, this,
            &Tfbuscordeninv::Procesado);
    auto *consolidar = agregue(QStringLiteral("F4:Consolidar"), QStringLiteral("Consolidar"));
    connect(consolidar, &QPushButton::clicked, this, &Tfbuscordeninv::Consolidar);
    // Handing orders to a document has a meaning only when a document asked for them.
    consolidar->setVisible(seleccion);
    if (auto *s = findChild<QPushButton *>(QStringLiteral("Selecciona"))) s->setVisible(seleccion);
    // A double click chooses in selection mode and consults otherwise.
    disconnect(grilla(), &QAbstractItemView::doubleClicked, this, nullptr);
    connect(grilla(), &QAbstractItemView::doubleClicked, this, [this] {
        if (orden().seleccion) Selecciona();
        else Consultar();
    });
    grilla()->installEventFilter(this);
}

void Tfbuscordeninv::Procesado()
{
    orden().marque_procesado();
    Buscar();
}

void Tfbuscordeninv::Consolidar()
{
    if (!orden().seleccion) return;
    QList<qint64> ids;
    const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(grilla()->model());
    const int col = orden().lista.fieldIndex(QStringLiteral("ORIN_ID"));
    for (const QModelIndex &i : grilla()->selectionModel()->selectedRows()) {
        const int fila = proxy ? proxy->mapToSource(i).row() : i.row();
        const qint64 id = orden().lista.storedValue(fila, col).toLongLong();
        if (id > 0 && !ids.contains(id)) ids << id;
    }
    if (ids.isEmpty()) return;
    if (orden().consolide(ids) > 0) Ventanas::cierre(this);
}

bool Tfbuscordeninv::eventFilter(QObject *o, QEvent *e)
{
    if (o == grilla() && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() == Qt::NoModifier &&
            (k->key() == Qt::Key_F9 || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            keyPressEvent(k);
            return true;
        }
    }
    return TfbuscDocumento::eventFilter(o, e);
}

void Tfbuscordeninv::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier) {
        if (e->key() == Qt::Key_F9) {
            Procesado();
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (orden().seleccion) Selecciona();
            return;
        }
    }
    TfbuscDocumento::keyPressEvent(e);
}
