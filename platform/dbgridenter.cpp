/*
 * Puts focus and cursor back on a grid after Enter or Esc closes a cell editor. vuelva_tras_editar
 * listens to the delegates it finds when called, so it runs once per grid, after columns and
 * delegates are set. The handler notes the cell at once and restores it from the event loop, where
 * siguiente_celda may move on.
 */
#include "platform/dbgridenter.h"

#include "platform/dbgrid.h"

#include <QAbstractItemDelegate>
#include <QSet>
#include <QTimer>

void siguiente_celda(DbGrid *g)
{
    const QModelIndex a = g->currentIndex();
    if (!a.isValid()) return;
    // Only columns to the right are tried: from column 2 with 3 read-only and 4 editable the
    // cursor lands on 4.
    for (int c = a.column() + 1; c < g->model()->columnCount(); ++c)
        if (g->model()->index(a.row(), c).flags() & Qt::ItemIsEditable) {
            g->setCurrentIndex(g->model()->index(a.row(), c));
            return;
        }
}

void vuelva_tras_editar(DbGrid *g, bool siguiente)
{
    QSet<QAbstractItemDelegate *> vistos;
    QList<QAbstractItemDelegate *> delegados{g->itemDelegate()};
    for (int c = 0; c < g->model()->columnCount(); ++c) delegados << g->itemDelegateForColumn(c);
    for (QAbstractItemDelegate *d : delegados) {
        // A delegate shared by several columns is connected once; a second connection would make
        // one Enter advance two cells.
        if (!d || vistos.contains(d)) continue;
        vistos.insert(d);
        QObject::connect(d, &QAbstractItemDelegate::closeEditor, g,
                         [g, siguiente](QWidget *editor, QAbstractItemDelegate::EndEditHint pista) {
                             // Only Enter and Esc: an editor closed by leaving the grid leaves the
                             // focus where it went.
                             if (pista != QAbstractItemDelegate::SubmitModelCache && pista != QAbstractItemDelegate::RevertModelCache)
                                 return;
                             // The cell of the editor, by its place: the grid's own cursor may be
                             // gone once the line has been written.
                             const QModelIndex i = editor ? g->indexAt(editor->geometry().center()) : QModelIndex();
                             // Kept as a dataset row, since a shown index may not outlive the
                             // re-read or a new order.
                             const int fila = i.isValid() ? g->filaDatos(i) : -1;
                             const int columna = i.column();
                             // The zero timer lets the view finish closing the editor first.
                             QTimer::singleShot(0, g, [g, siguiente, pista, fila, columna] {
                                 g->setFocus();
                                 if (fila >= 0) g->setCurrentIndex(g->indiceDatos(fila, columna));
                                 if (siguiente && pista == QAbstractItemDelegate::SubmitModelCache) siguiente_celda(g);
                             });
                         });
    }
}
