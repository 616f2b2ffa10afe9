/*
 * Sets up the search window for inventory orders, which works either for consultation or as a
 * picker of several orders. The mode comes from the core's seleccion() and decides at construction
 * how the grid selects and which buttons show. Procesado acts through the core and lists again,
 * while Consolidar turns the selected grid rows into order ids and closes the window once the core
 * has consolidated them.
 */
#include "stock/ui/buscordeninv.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QItemSelectionModel>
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
    // Key 0 gives Consolidar no shortcut, as F4 is already in the default caption of the consult
    // button. The static casts hold because these texts go only to the Tfbuscordeninv constructor.
    t.botones = {{QStringLiteral("F9:Procesado"), QStringLiteral("Procesado"), Qt::Key_F9,
                  [](TfbuscDocumento &w) { static_cast<Tfbuscordeninv &>(w).Procesado(); }},
                 {QStringLiteral("F4:Consolidar"), QStringLiteral("Consolidar"), 0,
                  [](TfbuscDocumento &w) { static_cast<Tfbuscordeninv &>(w).Consolidar(); }}};
    return t;
}
} // namespace

Tfbuscordeninv::Tfbuscordeninv(QWidget *parent)
    : TfbuscDocumento(std::make_unique<TBusquedaOrden>(), textos_orden(), parent)
{
    const bool seleccion = orden().seleccion();
    if (seleccion) {
        // Several orders may be chosen for a consolidation.
        grilla()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Consolidar relies on whole rows: selectedRows() leaves out a row in which only some
        // cells are selected.
        grilla()->setSelectionBehavior(QAbstractItemView::SelectRows);
        grilla()->setStyleSheet(QStringLiteral("QTableView::item:selected:focus { background: #0000ff; color: #ffff00; }"
                                               "QTableView::item:selected { background: #808080; color: #ffffff; }"));
    }
    // Handing orders to a document has a meaning only when a document asked for them.
    for (const char *n : {"Consolidar", "Selecciona"})
        if (auto *b = findChild<QPushButton *>(QLatin1String(n))) b->setVisible(seleccion);
}

void Tfbuscordeninv::Procesado()
{
    if (orden().marque_procesado()) Buscar();
}

void Tfbuscordeninv::Consolidar()
{
    // The button is hidden outside pick mode, but this public slot can still be called directly.
    if (!orden().seleccion()) return;
    QList<qint64> ids;
    const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(grilla()->model());
    const int col = orden().lista.fieldIndex(QStringLiteral("ORIN_ID"));
    for (const QModelIndex &i : grilla()->selectionModel()->selectedRows()) {
        // Sorting or filtering makes view rows differ from list rows: view row 0 may be list row
        // 5, and reading row 0 would consolidate another order.
        const int fila = proxy ? proxy->mapToSource(i).row() : i.row();
        const qint64 id = orden().lista.storedValue(fila, col).toLongLong();
        // Ids 7, 0, 7, 9 give 7, 9; a value that is not a number converts to 0 and is dropped too.
        if (id > 0 && !ids.contains(id)) ids << id;
    }
    if (ids.isEmpty()) return;
    // Without a positive result the window stays open with its selection.
    if (orden().consolide(ids) > 0) Ventanas::cierre(this);
}
