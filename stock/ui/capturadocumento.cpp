/*
 * Runs the capture window that inventory documents share: header boxes, a grid of lines, side
 * boxes for serials and remarks, and the save. A derived window hands its document, rules, line
 * editor and settings to construya(), which builds and wires the widgets and then opens the
 * document. A typed cell travels from the delegate through the model to asigne_celda() and on to
 * TEdicionLineas, which holds one open line at a time; changing row, leaving the grid and saving
 * close that line first. While m_refrescando is set the boxes are being filled from the document,
 * so their handlers must not write back. An application-wide event filter turns keys, focus
 * changes and double clicks into actions, and what other windows leave in fdm is picked up by
 * activacion().
 */
#include "stock/ui/capturadocumento.h"

#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/campodigitado.h"
#include "platform/dberror.h"
#include "platform/dbgrid.h"
#include "platform/navegador.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "shell/ui/formacampos.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "stock/dminv.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QFocusEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace CapturaVentana {
QString dinero(double v, int decimales) { return QLocale(QLocale::English).toString(v, 'f', decimales); }

// Climbs from f to the widget that hangs directly from the viewport, which is the cell editor
// itself. Focus inside an editable combo sits on its inner line edit, and this still finds the
// combo. Null when f is null or lies outside the view.
QWidget *editor_de(QAbstractItemView *v, QWidget *f)
{
    while (f && f->parentWidget() != v->viewport()) f = f->parentWidget();
    return f;
}

// Writes and closes the cell editor that has the focus by raising the delegate's own signals, as
// the view would on Tab, but without moving to another cell. With no editor focused it does
// nothing, so callers needn't check first.
void confirme_editor(QAbstractItemView *v)
{
    if (QWidget *ed = editor_de(v, QApplication::focusWidget())) {
        // The commit comes before the close: once closed, the view no longer links the editor to a
        // cell and the text would have nowhere to go.
        emit v->itemDelegate()->commitData(ed);
        emit v->itemDelegate()->closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
}

// Splits copied spreadsheet text into rows and cells: "a\tb\r\nc\td\r\n" gives two rows of two
// cells. Empty rows are dropped at the end alone; one in the middle stays as a row with a single
// empty cell, so the rows after it keep their offset.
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

// Gives the columns that pasted cells fill from left to right, starting at desde (a negative one
// counts as 0). Starting at 2 with column 3 hidden and 4 read-only, the second cell lands in 5.
// Editability is read from row 0 and taken to hold for the whole column.
QList<int> columnas_editables(QAbstractItemView *v, QTableView *t, int desde)
{
    QList<int> l;
    for (int c = std::max(desde, 0); c < v->model()->columnCount(); ++c)
        if (!t->isColumnHidden(c) && (v->model()->flags(v->model()->index(0, c)) & Qt::ItemIsEditable)) l << c;
    return l;
}

} // namespace CapturaVentana

using namespace CapturaVentana;

// ---- lines --------------------------------------------------------------------------------------

std::optional<QVariantMap> TfcapturaDocumento::linea_en(int fila) const
{
    // The open line is read from the editor's working copy, which holds values not yet posted to
    // the document.
    if (m_lineas->abierta() && m_lineas->fila() == fila) return m_lineas->linea;
    fila = indice(fila);
    if (fila >= 0 && fila < m_doc->num_lineas()) return m_doc->linea(fila);
    return std::nullopt;
}

// The open line already carries its answer in es_lote; for other rows the catalog is asked, and a
// control of "L" means lots. A row without a line or without an article answers false.
bool TfcapturaDocumento::linea_de_lotes(int fila) const
{
    if (m_lineas->abierta() && m_lineas->fila() == fila) return m_lineas->es_lote;
    const std::optional<QVariantMap> l = linea_en(fila);
    const QString articulo = l ? l->value(m_reglas->col.articulo).toString() : QString();
    if (articulo.isEmpty()) return false;
    return fdmart && fdmart->control_existe_articulo(articulo) == QLatin1String("L");
}

// Puts one value in a grid cell: closes an open line on another row, opens this one, makes the
// checks that need a message, and leaves the rest to TEdicionLineas::asigne(). c has to name a
// column of the model, as its position is used directly as an index. For a refusal shown in a
// message, rechazo is set as well, and DelegadoLineas::setModelData() then reopens the cell.
bool TfcapturaDocumento::asigne_celda(int fila, const QString &c, const QVariant &valor)
{
    const ColumnasLinea &col = m_reglas->col;
    TEdicionLineas &l = *m_lineas;
    // The grid row is kept because fila may become a document index below, while
    // vuelva_a_cantidad() places the cursor by grid row.
    const int vista = fila;
    const int columna = m_modelo->columna(c);
    const ColumnaCaptura &cc = m_modelo->columnas()[columna];
    // An empty amount is a zero one on a stock line.
    const QVariant v = !valor.isValid() && cc.tipo == ColumnaCaptura::Numero ? QVariant(0.0) : valor;
    if (l.abierta() && l.fila() != fila) {
        fila = indice(fila);
        if (!l.cierre()) return false;
    }
    if (!l.abierta()) {
        // A row past the last document line starts a new one: with 4 lines, row 4 inserts and row
        // 2 edits.
        const bool ok = fila >= m_doc->num_lineas() ? l.inserte() : l.edite(fila);
        if (!ok) return false;
    }
    // Lot and expiry are written only on lines of articles managed by lots; a lot typed on any
    // other line is refused aloud, not dropped.
    if ((c == col.lote || c == col.vence) && !l.es_lote) {
        if (c == col.lote && !v.toString().trimmed().isEmpty()) {
            dialogs().message(DialogService::Warning, QStringLiteral("El artículo %1 no maneja lotes.")
                                                          .arg(l.linea.value(col.articulo).toString()));
            // Without this flag the delegate would take the false below as a silent refusal and
            // leave the cursor free to move on. An expiry, or an emptied lot, is turned down in
            // that silent way.
            m_modelo->rechazo = true;
        }
        return false;
    }
    // A value equal to the one held counts as accepted without running its step again. The bar
    // code column is the exception: entering the same code once more runs its step again.
    if (l.linea.value(c) == v && c != col.codbar) return true;
    // An article counted in whole units refuses a fraction rather than having it rounded unseen.
    if (c == col.cantidad && !fdmart->admite_decimales && v.toDouble() != std::floor(v.toDouble())) {
        // 2.5 differs from its floor, 2, and is refused here; 3 passes.
        dialogs().message(DialogService::Warning, QStringLiteral("%1: el artículo %2 no admite decimales.")
                                                      .arg(cc.titulo, l.linea.value(col.articulo).toString()));
        m_modelo->rechazo = true;
        return false;
    }
    // Kept before the rules run, because they may set the line's quantity to 0. Typing 12 and
    // finding 0 afterwards means a refusal, whereas a typed 0 must not bring the cursor back. When
    // the unit changes, the quantity already on the line is compared instead.
    const double cantidad = c == col.cantidad ? v.toDouble() : l.linea.value(col.cantidad).toDouble();
    bool aceptado = true;
    // aceptado starts as true, so a call cut short before it answers isn't mistaken for a refused
    // quantity further down.
    FbConnection::guarded([&] { aceptado = l.asigne(c, v); });
    // Passes on the column where the rules want the cursor. DelegadoLineas::setModelData() reads
    // it as soon as setData() returns.
    m_modelo->campo_cursor = l.columna_cursor;
    const bool sin_articulo = l.linea.value(col.articulo).toString().isEmpty();
    // A new line on top that still has no article after a code or a quantity is one waiting for
    // the next scan.
    if ((c == col.codbar || c == col.cantidad) && l.arriba() && sin_articulo) escaneado();
    // A quantity the line's checks refused is 0 now: the cursor goes to it for another one.
    if (!aceptado && (c == col.cantidad || c == col.unidad) && l.abierta() && !sin_articulo && cantidad != 0 &&
        l.linea.value(col.cantidad).toDouble() == 0)
        vuelva_a_cantidad(vista);
    // True here means that the value reached the rules, not that they accepted it; a refusal shows
    // in the line itself and in campo_cursor.
    return true;
}

// Takes a grid row, not a document index, and sends the cursor back to its quantity cell. A kind
// without a quantity column is left alone.
void TfcapturaDocumento::vuelva_a_cantidad(int fila)
{
    const int c = m_modelo->columna(m_reglas->col.cantidad);
    if (c < 0) return;
    // After the grid has moved on from the cell just left.
    QTimer::singleShot(0, this, [this, fila, c] {
        // Checked when the timer fires, since by then the line may have been closed or its row may
        // be gone.
        if (!m_lineas->abierta() || fila < 0 || fila >= m_modelo->rowCount()) return;
        m_grid->setFocus();
        m_grid->setCurrentIndex(m_modelo->index(fila, c));
    });
}

void TfcapturaDocumento::escaneado()
{
    // After the grid has moved on from the scanned cell, the cursor waits on the new line.
    QTimer::singleShot(0, this, [this] {
        // The line on top can be posted or cancelled before the timer fires, and the cursor then
        // stays where it is.
        if (!m_lineas->arriba()) return;
        m_grid->setFocus();
        m_grid->setCurrentIndex(m_modelo->index(0, 0));
    });
}

// ---- serials ------------------------------------------------------------------------------------

void ModeloSerialesDocumento::refresque()
{
    // filas maps each row shown to a position in the document's list of serials, keeping those of
    // the current item. If the items are 7, 3, 7 and their SEDO_CONS 2, 1, 1, item 7 gives filas =
    // {2, 0}. Adding, removing or moving serials in the document makes these positions stale until
    // this runs again.
    beginResetModel();
    filas.clear();
    for (int k = 0; k < m_doc.seriales.size(); ++k)
        if (m_doc.seriales[k].value(QStringLiteral("SEDO_ITEM")).toInt() == item) filas << k;
    // Positions are sorted, not the serials themselves, so the order of the document's own list is
    // untouched.
    std::sort(filas.begin(), filas.end(), [this](int a, int b) {
        return m_doc.seriales[a].value(QStringLiteral("SEDO_CONS")).toInt() <
               m_doc.seriales[b].value(QStringLiteral("SEDO_CONS")).toInt();
    });
    endResetModel();
}

// Column 0 is the consecutive number and column 1 the serial. Display and edit share the same
// value, so the cell editor starts from what is shown.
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

// Only the serial can be edited. columnas_editables() relies on this: a paste that starts on the
// number column still fills the serials.
Qt::ItemFlags ModeloSerialesDocumento::flags(const QModelIndex &i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() == 1) f |= Qt::ItemIsEditable;
    return f;
}

// The document decides through asigne_serial(); an error or a refusal comes back as false and this
// model keeps no copy of the text.
bool ModeloSerialesDocumento::setData(const QModelIndex &i, const QVariant &v, int role)
{
    if (role != Qt::EditRole || i.column() != 1) return false;
    bool ok = false;
    FbConnection::guarded([&] { ok = m_doc.asigne_serial(filas[i.row()], v.toString()); });
    // Announced after a refusal too, so the view reads again what the document really holds.
    emit dataChanged(i, i);
    return ok;
}

// Widens the figure columns so that neither the cells in rows desde to hasta nor the footer are
// cut; it doesn't narrow a column, so a width set by the user holds until a longer figure arrives.
// A column counts as figures when its header or its cell in the first row examined is aligned to
// the right.
void TfcapturaDocumento::ajuste_anchos(int desde, int hasta)
{
    if (!m_grid || !m_modelo) return;
    const QFontMetrics celda(m_grid->font());
    QFont negrilla = m_grid->font();
    negrilla.setBold(true);
    const QFontMetrics pie(negrilla);
    desde = std::max(desde, 0);
    // With no rows hasta becomes -1, the row loop doesn't run, and the footer alone sets the
    // width.
    hasta = std::min(hasta, m_modelo->rowCount() - 1);
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        if (m_grid->isColumnHidden(c)) continue;
        // Figures only: a long description may stay elided, a cut amount reads as another amount.
        if (!(m_modelo->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight) &&
            !(m_modelo->rowCount() > 0 && (m_modelo->index(std::max(desde, 0), c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight)))
            continue;
        // The footer is measured in bold because the same characters can take more room there than
        // in a cell. A text of 80 pixels needs 94: a column of 90 grows to 94 and one of 120 stays
        // as it is.
        int necesita = pie.horizontalAdvance(m_grid->textoPie(m_modelo->campo(c))) + 14;
        for (int f = desde; f <= hasta; ++f)
            necesita = std::max(necesita, celda.horizontalAdvance(m_modelo->index(f, c).data().toString()) + 14);
        if (necesita > m_grid->columnWidth(c)) m_grid->setColumnWidth(c, necesita);
    }
}

// ---- unit pick list -----------------------------------------------------------------------------

QWidget *DelegadoLineas::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &i) const
{
    const ColumnasLinea &col = m_l.reglas().col;
    if (m_modelo->campo(i.column()) == col.unidad) {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        // The open line brings its units with it. When there are none, the catalog is asked for
        // those of the article on this row.
        QStringList u = m_l.abierta() ? m_l.unidades : QStringList();
        // With a new line on top, its own row gives -1 here, and the range test below then skips
        // the lookup.
        const int fila = m_l.arriba() ? i.row() - 1 : i.row();
        if (u.isEmpty() && fila >= 0 && fila < m_l.doc().num_lineas())
            fdmart->lista_unidades(m_l.doc().linea(fila).value(col.articulo).toString(), u);
        c->addItems(u);
        return c;
    }
    if (m_lotes && m_modelo->campo(i.column()) == col.lote) {
        // The line's lots with stock in its warehouse; a lot may still be typed.
        const int fila = m_l.arriba() ? i.row() - 1 : i.row();
        QVariantMap l;
        // For the open line the working copy is used, because its article or warehouse may have
        // just been typed and not yet be in the document.
        if (m_l.abierta() && m_l.fila() == i.row()) l = m_l.linea;
        else if (fila >= 0 && fila < m_l.doc().num_lineas()) l = m_l.doc().linea(fila);
        QStringList lotes;
        const QString articulo = l.value(col.articulo).toString();
        if (!articulo.isEmpty()) fdmart->lista_lotes(articulo, l.value(col.bodega).toString(), 0, lotes);
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        // setModelData() recognises the lot list by this name. Lots keep their letter case and are
        // trimmed, while units are put in capitals; another name would turn a typed lot into
        // capitals.
        c->setObjectName(QStringLiteral("lista_lotes"));
        c->addItems(lotes);
        return c;
    }
    // Other columns get a plain line edit. setModelData() writes from a combo or a line edit and
    // ignores any other type of editor, so a new one has to be added there as well.
    auto *ed = new QLineEdit(parent);
    ed->setFrame(false);
    return ed;
}

// In an editable combo setCurrentText() writes the edit text, so a unit or lot that isn't in the
// list still shows as the cell holds it.
void DelegadoLineas::setEditorData(QWidget *ed, const QModelIndex &i) const
{
    if (auto *c = qobject_cast<QComboBox *>(ed)) {
        // Typing replaces the unit shown.
        c->setCurrentText(i.data(Qt::EditRole).toString());
        if (c->lineEdit()) c->lineEdit()->selectAll();
    } else if (auto *l = qobject_cast<QLineEdit *>(ed))
        l->setText(i.data(Qt::EditRole).toString());
}

// Writes the cell and then decides where the cursor goes. A column named by the rules comes first;
// failing that, a refused value reopens its own cell; otherwise the view moves on as usual.
void DelegadoLineas::setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const
{
    auto *c = qobject_cast<QComboBox *>(ed);
    auto *l = qobject_cast<QLineEdit *>(ed);
    if (!c && !l) return;
    const bool ok = c ? m->setData(i,
                                   c->objectName() == QLatin1String("lista_lotes") ? c->currentText().trimmed()
                                                                                   : c->currentText().toUpper(),
                                   Qt::EditRole)
                      : m->setData(i, l->text(), Qt::EditRole);
    auto *modelo = dynamic_cast<ModeloLineas *>(m);
    // A cell editor is a child of the viewport and the viewport a child of the view, hence the two
    // steps up.
    auto *vista = ed->parentWidget() ? qobject_cast<QAbstractItemView *>(ed->parentWidget()->parentWidget()) : nullptr;
    if (!modelo || !vista) return;
    if (!modelo->campo_cursor.isEmpty() && modelo->columna(modelo->campo_cursor) >= 0) {
        // The rules name the cell where the refusal is corrected: the cursor waits there.
        const QPersistentModelIndex p(i.siblingAtColumn(modelo->columna(modelo->campo_cursor)));
        // The view makes its own move after this method returns and would override a cursor set
        // now, so the change waits for the event loop. The persistent index turns invalid if the
        // row is removed or the model is reset meanwhile, and nothing is then moved.
        QTimer::singleShot(0, vista, [vista, p] {
            if (p.isValid()) vista->setCurrentIndex(p);
        });
        return;
    }
    // Reopening applies to line edits whose refusal was announced through rechazo. Combos, and
    // refusals without a message, leave the cursor to the view.
    if (!l || ok || !modelo->rechazo) return;
    // A refused value: the cursor goes back to its cell, so it is corrected where it was typed.
    const QPersistentModelIndex p(i);
    QTimer::singleShot(0, vista, [vista, p] {
        if (!p.isValid()) return;
        vista->setCurrentIndex(p);
        vista->edit(p);
    });
}

// ---- the capture window ---------------------------------------------------------------------------

TfcapturaDocumento::TfcapturaDocumento(QWidget *parent) : QWidget(parent) {}

// Cuts the ties that could call back into this window while its child widgets are being destroyed.
TfcapturaDocumento::~TfcapturaDocumento()
{
    // The filter sits on the whole application and reads widgets of this window, so it goes before
    // they do.
    qApp->removeEventFilter(this);
    // Closing the widget below moves the focus out of a header box, whose handlers read the
    // member's document, gone by now: the boxes tell this window nothing more.
    for (QObject *o : findChildren<QObject *>()) o->disconnect(this);
}

// Builds a header column name from the document's root: with root ABCD, "OBS" gives ABCD_OBS. The
// concept is the exception, since a kind may name that column in full.
QString TfcapturaDocumento::col_encabezado(const char *sufijo) const
{
    const QString &concepto = m_doc->documento().columna_concepto;
    if (!concepto.isEmpty() && qstrcmp(sufijo, "CONC") == 0) return concepto;
    return m_doc->documento().raiz + QLatin1Char('_') + QLatin1String(sufijo);
}

// Opens the order search as a modal window and reads what it left in the shared modules. Returns
// the consolidation id with orden empty, or, when no consolidation was chosen, a value that isn't
// positive with the single order in orden, which is empty when nothing was chosen.
int TfcapturaDocumento::elija_ordenes(int tipo, QString &orden)
{
    fdm->busqueda_documento = true;
    fdm->tipo_destino = QString::number(tipo);
    Ventanas::Apertura a;
    a.modo = Ventanas::Modo::Modal;
    a.prepare = [tipo](QWidget *w) { w->setProperty("tipo_destino", tipo); };
    // With no window to open, the search flag is withdrawn before the attempt.
    if (!Ventanas::disponible(QStringLiteral("Tfbuscordeninv"))) fdm->busqueda_documento = false;
    Ventanas::abra(QStringLiteral("Tfbuscordeninv"), this, a);
    fdm->busqueda_documento = false;
    // A consolidation comes with OK; a single order chosen with "Selecciona" closes with Cancel.
    const int id = fdm->consolidacion_elegida.toInt();
    // The choice is consumed once read; left in place, the next call would return it even if the
    // user chose nothing.
    fdm->consolidacion_elegida.clear();
    // A consolidation wins over a single order: with "15" chosen the result is 15 and orden is
    // empty; with nothing there toInt() gives 0 and the single order is read. It is copied before
    // the next line clears it.
    orden = id > 0 || !fdminv ? QString() : fdminv->orden_elegida();
    if (fdminv) fdminv->orden_elegida().clear();
    return id;
}

// The button doesn't take the focus, so a click on it doesn't count as leaving the grid and the
// open line isn't posted or dropped by eventFilter().
QWidget *TfcapturaDocumento::boton_buscar(const QString &tip, std::function<void()> accion)
{
    auto *b = new QToolButton;
    b->setText(QStringLiteral("..."));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, std::move(accion));
    return b;
}

// The result tells activacion() whether to call despues_entregas() once the header has been
// refreshed; false here means that step is skipped.
bool TfcapturaDocumento::tome_entregas()
{
    m_doc->active();
    return false;
}

// Builds and wires the window, then opens the document. It can't be part of the base constructor,
// where virtual calls such as abra_documento() wouldn't reach the derived class. The objects in
// nucleo are kept as pointers and must last as long as the window is in use.
void TfcapturaDocumento::construya(Nucleo nucleo, Textos textos)
{
    m_doc = nucleo.doc;
    m_reglas = nucleo.reglas;
    m_lineas = nucleo.lineas;
    m_ajustes = nucleo.ajustes;
    m_textos = std::move(textos);
    setObjectName(m_textos.clase);
    setWindowTitle(m_textos.titulo);
    setProperty("margen_alto", 150);
    setProperty("margen_ancho", 135);
    auto *enc = new QGridLayout;
    enc->setHorizontalSpacing(6);
    enc->setVerticalSpacing(3);
    m_prefijo = new QComboBox;
    m_numero = new QLineEdit;
    m_numero->setMaxLength(6);
    m_numero->setObjectName(QStringLiteral("numero"));
    m_fecha = new CampoFecha(QStringLiteral("Fecha"));
    m_concepto = new QComboBox;
    m_concepto->setEditable(true);
    m_concepto->lineEdit()->setMaxLength(60);
    m_referencia = new QLineEdit;
    m_referencia->setMaxLength(40);
    m_bodega = new QComboBox;
    m_nomTercero = new QLineEdit;
    m_nomTercero->setMaxLength(60);
    m_nomTercero->setObjectName(QStringLiteral("nomTercero"));
    m_nit = new QLineEdit;
    m_nit->setMaxLength(20);
    // Text the database cannot hold, or longer than its column, is refused where it is typed.
    vigile_texto(m_numero, QStringLiteral("Número"));
    vigile_texto(m_concepto->lineEdit(), QStringLiteral("Concepto"));
    vigile_texto(m_referencia, QStringLiteral("Referencia"));
    vigile_texto(m_nomTercero, QStringLiteral("Tercero"));
    vigile_texto(m_nit, QStringLiteral("Nit"));
    m_imptos = new QCheckBox(QStringLiteral("Imptos incluídos"));
    const auto boton = [this](const QString &tip, std::function<void()> accion) { return boton_buscar(tip, std::move(accion)); };
    // Four rows: a caption and its box, a search button after a box.
    FormaCampos h(enc, 8);
    h.ponga(QStringLiteral("Prefijo: "), m_prefijo);
    h.ponga(QStringLiteral("Número: "), m_numero);
    h.ponga(QString(), boton(m_textos.busqueda, [this] { abra_busqueda(); }));
    h.ponga(QStringLiteral("Fecha:"), m_fecha);
    h.ponga(QString(), m_imptos);
    h.ponga(QStringLiteral("Concepto:"), m_concepto, 3);
    h.ponga(QString(), boton(QStringLiteral("Conceptos frecuentes"), [this] { abra(QStringLiteral("TFConcfrec")); }));
    h.ponga(QStringLiteral("Referencia:"), m_referencia);
    h.ponga(QStringLiteral("Bodega:"), m_bodega, 3, 0);
    h.ponga(QString(), boton(QStringLiteral("Bodegas"), [this] { abra(QStringLiteral("TFBodega")); }));
    h.ponga(QStringLiteral("Tercero:"), m_nomTercero, 3, 0);
    h.ponga(QString(), boton(QStringLiteral("Terceros"), [this] {
                fdm->modo_mantenimiento = false;
                abra(QStringLiteral("Tfterceros"));
            }));
    h.ponga(QStringLiteral("NIT:"), m_nit);
    enc->setColumnStretch(1, 2);
    enc->setColumnStretch(3, 1);
    enc->setColumnStretch(6, 2);
    // Header fields of columns the kind does not keep are not shown (an adjustment has no third
    // party, taxes or reference).
    {
        const DocumentoInventario &kind = m_doc->documento();
        // Rows and columns are positions in the header laid out above: row 3, columns 0 to 6,
        // holds the third party and its NIT, and row 1, columns 5 and 6, the reference. Moving a
        // field there means changing these numbers too. Positions without a widget are skipped.
        const auto oculte = [enc](int fila, int desde, int hasta) {
            for (int c = desde; c <= hasta; ++c)
                if (QLayoutItem *i = enc->itemAtPosition(fila, c); i && i->widget()) i->widget()->hide();
        };
        if (kind.columna_nit.isEmpty() && kind.columna_nomterc.isEmpty()) oculte(3, 0, 6);
        if (kind.columna_imptos.isEmpty()) m_imptos->hide();
        if (!fdm->Velmora.columns(kind.encabezado).contains(col_encabezado("REFER"), Qt::CaseInsensitive)) oculte(1, 5, 6);
    }
    // Fields specific to the kind are added after the hiding above, so it can't affect them.
    agregue_encabezado(enc);

    m_grid = new DbGrid;
    m_grid->setObjectName(m_textos.grilla);
    m_modelo = new ModeloLineas(&m_doc->detalle, this);
    m_modelo->setColumnas(m_textos.columnas);
    // A negative number of decimals means that the column didn't set its own, and 2 is used.
    // aplique_configuracion() later sets those of the quantity from the settings.
    for (const ColumnaCaptura &c : m_textos.columnas)
        if (c.tipo == ColumnaCaptura::Numero && c.decimales < 0) m_modelo->setDecimales(c.campo, 2);
    // The model reaches the line editor through these two functions: the first tells it whether a
    // new line is shown on top, the second carries each assigned cell to asigne_celda().
    m_modelo->nueva_arriba = [this] { return m_lineas->arriba(); };
    m_modelo->asigne = [this](int fila, const QString &campo, const QVariant &v) { return asigne_celda(fila, campo, v); };
    m_grid->setModelo(m_modelo);
    // Footer: the count of lines under the first column and the sums under the named ones.
    if (!m_textos.columnas.isEmpty()) m_grid->setConteo(m_textos.columnas.first().campo);
    m_grid->setSumas(m_textos.sumas);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double click isn't an edit trigger, because eventFilter() uses it to open the search, lot
    // and stock windows.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    m_grid->setItemDelegate(new DelegadoLineas(*m_lineas, m_modelo, this, m_textos.lista_lotes));
    m_grid->setTituloImpresion(m_textos.titulo);
    if (!m_textos.archivo.isEmpty()) m_grid->setProperty("nombre_archivo", m_textos.archivo);
    // borrar has effect only together with pegar; with pasting on and deleting off, the grid
    // receives an empty function.
    if (m_textos.pegar)
        m_grid->habiliteEdicion([this](const QString &t) { pegue_lineas(t); },
                                m_textos.borrar ? std::function<void()>([this] { borre_lineas(); }) : std::function<void()>());
    for (int c = 0; c < m_modelo->columnCount() && c < m_textos.anchos.size(); ++c) m_grid->setColumnWidth(c, m_textos.anchos[c]);
    // Connected after the model is set, because the view receives a new selection model along with
    // it and connections made earlier would stay on the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) { fila_cambiada(cur.row()); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { linea_actual_cambio(); });
    m_grid->viewport()->installEventFilter(this);
    connect(m_modelo, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &a, const QModelIndex &b) { ajuste_anchos(a.row(), b.row()); });
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int a, int b) { ajuste_anchos(a, b); });
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { ajuste_anchos(0, m_modelo->rowCount() - 1); });

    // Navigator: first, prior, next, last, insert, delete, cancel.
    auto *nav = new Navegador(m_grid, {[this] { nueva_linea(); },
                                       [this] {
                                           const int f = m_grid->currentIndex().row();
                                           // The line editor expects a document index. A new line
                                           // on top isn't in the document yet and is named by the
                                           // count of lines: with 5 lines, grid row 0 gives 5 and
                                           // grid row 3 gives 2.
                                           if (f >= 0) m_lineas->elimine(m_lineas->arriba() && f == 0 ? m_doc->num_lineas() : indice(f));
                                       },
                                       {},
                                       [this] { m_lineas->cancele(); }});

    m_obs = new QPlainTextEdit;
    m_obs->setMaximumHeight(44);
    m_descripcion = new QLineEdit;
    m_descripcion->setMaxLength(300);
    vigile_texto(m_descripcion, QStringLiteral("Descripción"));
    m_nomBodega = new QLabel;
    m_ref = new QLabel;
    m_ref->setObjectName(QStringLiteral("ref"));
    m_ultCompra = new QLabel;
    auto *abajo = new QGridLayout;
    abajo->addWidget(new QLabel(m_textos.rotulo_obs), 0, 0, Qt::AlignTop);
    abajo->addWidget(m_obs, 0, 1, 2, 1);
    abajo->addWidget(new QLabel(m_textos.rotulo_descripcion), 0, 2);
    abajo->addWidget(m_descripcion, 0, 3, 1, 3);
    auto *rotuloBodega = new QLabel(QStringLiteral("Bodega:"));
    abajo->addWidget(rotuloBodega, 1, 2);
    abajo->addWidget(m_nomBodega, 1, 3);
    auto *rotuloRef = new QLabel(QStringLiteral("Ref:"));
    abajo->addWidget(rotuloRef, 1, 4);
    abajo->addWidget(m_ref, 1, 5);
    auto *rotuloCompra = new QLabel(QStringLiteral("Ult.Compra:"));
    abajo->addWidget(rotuloCompra, 2, 2);
    abajo->addWidget(m_ultCompra, 2, 3, 1, 3);
    if (!m_textos.pie_bodega) for (QWidget *w : {static_cast<QWidget *>(rotuloBodega), static_cast<QWidget *>(m_nomBodega)}) w->hide();
    if (!m_textos.pie_referencia) for (QWidget *w : {static_cast<QWidget *>(rotuloRef), static_cast<QWidget *>(m_ref)}) w->hide();
    if (!m_textos.pie_ultima_compra)
        for (QWidget *w : {static_cast<QWidget *>(rotuloCompra), static_cast<QWidget *>(m_ultCompra)}) w->hide();
    abajo->setColumnStretch(1, 2);
    abajo->setColumnStretch(3, 2);
    abajo->setColumnStretch(5, 1);

    // Boxes shown on demand.
    m_seriales = new QGroupBox(QStringLiteral("Seriales por artículo"));
    m_gridSeriales = new DbGrid;
    m_gridSeriales->setObjectName(QStringLiteral("GridSeriales"));
    m_modSeriales = new ModeloSerialesDocumento(*m_doc, this);
    m_gridSeriales->setModel(m_modSeriales);
    // The order shown is the one refresque() builds from SEDO_CONS.
    m_gridSeriales->setSortingEnabled(false);
    m_gridSeriales->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_gridSeriales->setAlternatingRowColors(false);
    m_gridSeriales->habiliteEdicion([this](const QString &t) { pegue_seriales(t); }, [this] { borre_seriales(); }, false);
    m_gridSeriales->verticalHeader()->hide();
    m_gridSeriales->horizontalHeader()->setStretchLastSection(true);
    m_gridSeriales->setColumnWidth(0, 40);
    m_gridSeriales->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::DoubleClicked);
    auto *serl = new QVBoxLayout(m_seriales);
    serl->addWidget(m_gridSeriales);
    auto *contSer = new QPushButton(QStringLiteral("F5:Continua"));
    contSer->setFocusPolicy(Qt::NoFocus);
    contSer->setAutoDefault(false);
    connect(contSer, &QPushButton::clicked, this, &TfcapturaDocumento::muestre_seriales);
    serl->addWidget(contSer, 0, Qt::AlignRight);
    m_seriales->setMaximumWidth(300);
    m_seriales->hide();

    m_observaciones = new QGroupBox(QStringLiteral("Observaciones artículo"));
    m_obsLinea = new QPlainTextEdit;
    auto *obl = new QVBoxLayout(m_observaciones);
    obl->addWidget(m_obsLinea);
    auto *contObs = new QPushButton(m_textos.continua_obs);
    contObs->setFocusPolicy(Qt::NoFocus);
    contObs->setAutoDefault(false);
    connect(contObs, &QPushButton::clicked, this, &TfcapturaDocumento::muestre_observaciones);
    obl->addWidget(contObs, 0, Qt::AlignRight);
    m_observaciones->setMaximumWidth(340);
    m_observaciones->hide();

    m_estado = new QLabel;
    m_estado->setFrameShape(QFrame::Panel);
    m_estado->setFrameShadow(QFrame::Raised);
    m_estado->setAlignment(Qt::AlignCenter);
    m_estado->setMinimumHeight(36);
    m_estado->setStyleSheet(QStringLiteral("QLabel { background: #ffffe0; font-weight: bold; }"));
    m_estado->hide();

    auto *centro = new QHBoxLayout;
    auto *gridCol = new QVBoxLayout;
    gridCol->setSpacing(0);
    gridCol->addWidget(m_grid, 1);
    gridCol->addWidget(nav);
    centro->addLayout(gridCol, 1);
    centro->addWidget(m_seriales);
    centro->addWidget(m_observaciones);

    auto *barra = new QHBoxLayout;
    const std::pair<const char *, std::function<void()>> acciones[] = {
        {"F2: Grabar", [this] { grabar(); }},
        {"Esc:Salir", [this] { salir(); }},
    };
    for (const auto &[t, f] : acciones) {
        auto *b = new QPushButton(QString::fromUtf8(t));
        b->setAutoDefault(false);
        // Keeping the focus in the cell matters for saving: confirme_editor() finds the editor
        // through the focus widget, so a button that took the focus would hide it from grabar().
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, f);
        barra->addWidget(b);
    }
    agregue_botones(barra);
    barra->addStretch();

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(4);
    lay->addLayout(enc);
    auto *cajas = new QVBoxLayout;
    cajas->setContentsMargins(0, 0, 0, 0);
    agregue_cajas(cajas);
    lay->addLayout(cajas);
    lay->addWidget(m_estado);
    lay->addLayout(centro, 1);
    lay->addLayout(abajo);
    lay->addLayout(barra);
    resize(1000, 600);

    // Header fields written back into the engine.
    connect(m_prefijo, &QComboBox::currentIndexChanged, this, [this] {
        // The comparison leaves out a prefix the document already has. After a real change the
        // whole header is read back, since the document may have altered other fields or not taken
        // the value.
        if (m_refrescando || m_prefijo->currentText() == m_doc->valor(m_doc->documento().prefijo()).toString()) return;
        m_doc->aplique_prefijo(m_prefijo->currentText());
        refresque_encabezado();
    });
    connect(m_numero, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also arrives when the box merely loses the focus, so an unchanged number
        // must not be applied again.
        if (m_refrescando || m_numero->text() == m_doc->valor(m_doc->documento().columna_numero).toString()) return;
        m_doc->cambie_numero(m_numero->text());
        refresque_encabezado();
    });
    connect(m_fecha, &CampoFecha::fechaDigitada, this, [this] {
        if (m_refrescando || m_fecha->date() == m_doc->valor(m_doc->documento().columna_fecha).toDate()) return;
        m_doc->cambie_fecha(m_fecha->date());
        refresque_encabezado();
    });
    connect(m_concepto, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (!m_refrescando) m_doc->asigne(col_encabezado("CONC"), t);
    });
    // textEdited is raised by typing and not by setText(), which is why this handler needs no
    // m_refrescando test.
    connect(m_referencia, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_doc->asigne(col_encabezado("REFER"), t); });
    connect(m_bodega, &QComboBox::currentIndexChanged, this, [this] {
        if (m_refrescando) return;
        // The box shows the warehouse's name, but its code is what goes into the document.
        m_doc->asigne(m_doc->documento().columna_bodega, m_bodega->currentData().toString());
    });
    connect(m_nomTercero, &QLineEdit::textEdited, this, [this](const QString &t) {
        // A leading "?" asks for the third party search. The stored name is put back first, so the
        // question mark stays neither in the box nor in the document.
        if (t.startsWith(QLatin1Char('?'))) {
            m_nomTercero->setText(m_doc->valor(m_doc->documento().columna_nomterc).toString());
            fdm->modo_mantenimiento = false;
            abra(QStringLiteral("Tfterceros"));
            return;
        }
        m_doc->asigne(m_doc->documento().columna_nomterc, t);
    });
    connect(m_nit, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando || m_nit->text() == m_doc->valor(m_doc->documento().columna_nit).toString()) return;
        m_doc->cambie_nit(m_nit->text().trimmed());
        refresque_encabezado();
    });
    connect(m_imptos, &QCheckBox::toggled, this, [this](bool si) {
        if (m_refrescando) return;
        m_doc->asigne(m_doc->documento().columna_imptos, si ? QStringLiteral("S") : QStringLiteral("N"));
        // The lines are recalculated once the document holds the new setting; the other way round
        // they would be worked out with the old one.
        m_lineas->recalcule_todas();
    });
    connect(m_obs, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refrescando) m_doc->asigne(col_encabezado("OBS"), m_obs->toPlainText());
    });
    connect(m_descripcion, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int f = m_grid->currentIndex().row();
        // The description goes through the model like a typed cell, so asigne_celda() opens the
        // line when needed and runs its checks.
        if (f >= 0) m_modelo->setData(m_modelo->index(f, m_modelo->columna(m_reglas->col.descripcion)), t, Qt::EditRole);
    });
    connect(m_obsLinea, &QPlainTextEdit::textChanged, this, [this] {
        // Text loaded by the program is ignored. Typing opens the current line first if none is
        // open, and a row past the last document line becomes a new one.
        if (m_refrescando || !m_observaciones->isVisible()) return;
        const int f = m_grid->currentIndex().row();
        TEdicionLineas &l = *m_lineas;
        if (!l.abierta() && f >= 0) {
            if (f >= m_doc->num_lineas()) l.inserte();
            else l.edite(f);
        }
        // Remarks go straight into the working copy, without the rules asigne() runs for other
        // fields, and reach the document when the line is closed.
        if (l.abierta()) l.linea.insert(m_reglas->col.obs, m_obsLinea->toPlainText());
    });
    for (QWidget *w : {static_cast<QWidget *>(m_nomTercero), static_cast<QWidget *>(m_nit)})
        w->installEventFilter(this);

    // The save's progress (copies to other companies) shows on the same status panel as the loads.
    m_doc->consultar = [this](const QString &) { abra(m_doc->documento().ventana_vista); };
    m_lineas->busqueda_articulo = [this](const QString &) { abra(QStringLiteral("TFBuscarti")); };
    m_lineas->mostrar_seriales = [this](int item) {
        m_itemSeriales = item;
        // The item is set before the refresh because refresque() filters the serials by it.
        m_modSeriales->item = item;
        m_modSeriales->refresque();
        m_seriales->show();
        // After the grid has finished moving on from the cell that showed the box.
        QTimer::singleShot(0, this, [this] {
            m_gridSeriales->setFocus();
            m_gridSeriales->setCurrentIndex(m_modSeriales->index(0, 1));
        });
    };
    // The refresh is skipped while another is in progress, so that a change reported in the middle
    // of filling the grid doesn't start it again.
    m_lineas->cambio = [this] {
        if (!m_refrescando) refresque();
    };
    // Progress is shown during work that doesn't return to the event loop, so the label is painted
    // at once with repaint(); a normal update would wait until that work ends.
    estado = [this](const QString &t) {
        m_estado->setText(t);
        m_estado->setVisible(!t.isEmpty());
        m_estado->repaint();
    };
    // Installed on the application so that keys are seen whichever child has the focus, and only
    // now because eventFilter() reads the grid and the side boxes, which must exist.
    qApp->installEventFilter(this);
    if (!abra_documento()) {
        // No prefix for the user's branch: the window closes as soon as it is shown.
        m_cerrando = true;
        // Closing waits for the event loop instead of happening inside construya(), and m_cerrando
        // keeps activacion() from working on a document that didn't open. In the main window the
        // frame around this widget is the one to close.
        QTimer::singleShot(0, this, [this] {
            if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
            else close();
            deleteLater();
        });
        return;
    }
    // Settings come first, then the lists, then the lines: the header can select a prefix or a
    // warehouse only when the lists already contain it.
    aplique_configuracion();
    llene_listas();
    refresque();
}

void TfcapturaDocumento::aplique_configuracion()
{
    const AjustesInventario &c = *m_ajustes;
    const auto oculte = [this](const QString &campo, bool si) {
        // A column that the kind doesn't have gives -1 and is ignored, so shared settings can be
        // applied to all kinds.
        const int i = m_modelo->columna(campo);
        if (i >= 0) m_grid->setColumnHidden(i, si);
    };
    oculte(m_reglas->col.bodega, !c.bodega_por_item);
    oculte(m_reglas->col.consumo, !c.mostrar_consumo);
    // Comes after the settings, so a cost column they have just shown is hidden again from a user
    // without this access.
    if (!m_textos.columnas_costo.isEmpty() && fdm && !fdm->valide_acceso(QStringLiteral("INVENTARIO"), 5))
        for (const QString &campo : m_textos.columnas_costo) oculte(campo, true);
    m_imptos->setEnabled(!c.imptos_solo_lectura);
    m_fecha->setReadOnly(c.fecha_solo_lectura);
    m_modelo->setDecimales(m_reglas->col.cantidad, c.decimales_cantidad);
}

void TfcapturaDocumento::llene_listas()
{
    // Clearing and refilling the boxes raises their change signals; without the flag an empty
    // concept, for instance, would be written to the document. The earlier value is restored at
    // the end instead of false, because these fillings can be nested.
    const bool r = m_refrescando;
    m_refrescando = true;
    TCapturaDocumento &d = *m_doc;
    m_prefijo->clear();
    for (const QVariantMap &p : d.prefijos) m_prefijo->addItem(p.value(QStringLiteral("PREF_PRE")).toString());
    m_prefijo->setEnabled(d.prefijo_habilitado());
    m_bodega->clear();
    for (const QVariantMap &b : d.bodegas)
        m_bodega->addItem(b.value(QStringLiteral("BODE_NOM")).toString(), b.value(QStringLiteral("BODE_COD")));
    const QString conc = m_concepto->currentText();
    m_concepto->clear();
    m_concepto->addItems(d.conceptos);
    m_concepto->setCurrentText(d.valor(col_encabezado("CONC")).toString().isEmpty() ? conc
                                                                                        : d.valor(col_encabezado("CONC")).toString());
    m_refrescando = r;
    refresque_encabezado();
}

// Copies the header from the document to its boxes. The flag keeps setCurrentText(), setChecked()
// and the like from being taken as changes made by the user.
void TfcapturaDocumento::refresque_encabezado()
{
    const bool r = m_refrescando;
    m_refrescando = true;
    const TCapturaDocumento &d = *m_doc;
    const DocumentoInventario &kind = d.documento();
    m_prefijo->setCurrentText(d.valor(d.documento().prefijo()).toString());
    m_numero->setText(d.valor(kind.columna_numero).toString());
    m_numero->setReadOnly(d.numero_solo_lectura());
    m_fecha->setDate(d.valor(kind.columna_fecha).toDate());
    m_concepto->setCurrentText(d.valor(col_encabezado("CONC")).toString());
    m_referencia->setText(d.valor(col_encabezado("REFER")).toString());
    // A code missing from the list gives -1, which leaves the box blank instead of showing another
    // warehouse.
    const int b = m_bodega->findData(d.valor(kind.columna_bodega).toString());
    m_bodega->setCurrentIndex(b);
    m_nomTercero->setText(d.valor(kind.columna_nomterc).toString());
    m_nit->setText(d.valor(kind.columna_nit).toString());
    m_imptos->setChecked(d.valor(kind.columna_imptos).toString() == QLatin1String("S"));
    // Replacing the text would send the caret to the start and lose the undo history, so equal
    // text is left alone.
    if (m_obs->toPlainText() != d.valor(col_encabezado("OBS")).toString())
        m_obs->setPlainText(d.valor(col_encabezado("OBS")).toString());
    m_refrescando = r;
}

// Resetting the model can move the current row. Under the flag fila_cambiada() ignores that and
// doesn't close the open line; the details below the grid are then brought up to date explicitly.
void TfcapturaDocumento::refresque()
{
    const bool r = m_refrescando;
    m_refrescando = true;
    m_modelo->refresque();
    m_refrescando = r;
    linea_actual_cambio();
}

void TfcapturaDocumento::linea_actual_cambio()
{
    const int f = m_grid->currentIndex().row();
    const std::optional<QVariantMap> l = linea_en(f);
    const QString codigo = l ? l->value(m_reglas->col.articulo).toString() : QString();
    const QString desc = l ? l->value(m_reglas->col.descripcion).toString() : QString();
    // Typing in this box returns here through the model's refresh; rewriting equal text would
    // throw the caret to the end at each key.
    if (m_descripcion->text() != desc) m_descripcion->setText(desc);
    m_descripcion->setEnabled(!codigo.isEmpty() && fdmart->descvar_articulo(codigo));
    QString nom;
    const QString bod = l ? l->value(m_reglas->col.bodega).toString() : QString();
    for (const QVariantMap &b : m_doc->bodegas)
        if (b.value(QStringLiteral("BODE_COD")).toString() == bod) nom = b.value(QStringLiteral("BODE_NOM")).toString();
    m_nomBodega->setText(nom);
    // The reference and last purchase belong to the line the editor has open, so on another row
    // they are blanked instead of being shown against the wrong article.
    const bool propia = m_lineas->abierta() && m_lineas->fila() == f;
    m_ref->setText(propia ? m_lineas->referencia : QString());
    m_ultCompra->setText(propia ? m_lineas->ultima_compra : QString());
}

// Closes the line being left when the cursor changes row, and then renews the figures of the row
// reached if the document asks for it. Cursor corrections go through a timer because the grid is
// still in the middle of its own move.
void TfcapturaDocumento::fila_cambiada(int fila)
{
    if (m_refrescando) return;
    TEdicionLineas &l = *m_lineas;
    if (l.abierta() && l.fila() != fila) {
        // Row and position are noted before the close, which changes both.
        const int abierta = l.fila();
        const bool arriba = l.arriba();
        if (l.cierre() && arriba) {
            // The line shown first left its place: the cursor follows the line it was moved to.
            QTimer::singleShot(0, this, [this, fila] {
                m_grid->setCurrentIndex(m_modelo->index(std::max(fila - 1, 0), std::max(m_grid->currentIndex().column(), 0)));
            });
        } else if (l.abierta()) {
            // The refused line keeps the cursor.
            QTimer::singleShot(0, this, [this, abierta] {
                m_grid->setCurrentIndex(m_modelo->index(abierta, std::max(m_grid->currentIndex().column(), 0)));
            });
        }
    }
    // A save that took the document's id but could not write it leaves the lines to be read
    // again: each line reached takes its article's figures anew.
    if (l.abierta() || !m_doc->revalidar) return;
    // Translated only now, since closing the line above may have changed how grid rows match
    // document lines.
    const int i = indice(fila);
    if (i < 0 || i >= m_doc->num_lineas()) return;
    FbConnection::guarded([&] { l.revalide(i); });
    m_refrescando = true;
    m_modelo->refresque();
    m_refrescando = false;
    m_ref->setText(l.referencia);
    m_ultCompra->setText(l.ultima_compra);
}

void TfcapturaDocumento::nueva_linea()
{
    TEdicionLineas &l = *m_lineas;
    // The editor holds one line at a time, so the open one has to close first; if it refuses, no
    // new line is opened.
    if (l.abierta() && !l.cierre()) return;
    if (!l.inserte()) return;
    m_grid->setFocus();
    m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
}

void TfcapturaDocumento::pegue_lineas(const QString &texto)
{
    // Comes first so that text still in the cell editor reaches its line before that line is
    // closed.
    confirme_editor(m_grid);
    TEdicionLineas &l = *m_lineas;
    const QModelIndex actual = m_grid->currentIndex();
    // With no current cell the pasted rows are added after the last line.
    const int desde = actual.isValid() ? actual.row() : m_doc->num_lineas();
    const QList<int> columnas = columnas_editables(m_grid, m_grid, actual.isValid() ? actual.column() : 0);
    // The open line is posted when it has an article, dropped otherwise; a refused one stops the paste.
    bool cerrada = !l.abierta();
    if (!cerrada) FbConnection::guarded([&] { cerrada = l.cierre(); });
    refresque();
    if (!cerrada || l.abierta()) return;
    const QList<QStringList> filas = celdas_pegadas(texto);
    int ultima = -1;
    for (int i = 0; i < filas.size(); ++i) {
        const int fila = desde + i;
        if (l.abierta() && l.fila() != fila && !l.cierre()) break;
        // A pasted row without an article is dropped when it closes and the document doesn't grow.
        // With 3 lines, if the row at 3 is dropped, the next one at 4 is beyond the place for a
        // new line and the paste ends.
        if (fila > m_doc->num_lineas()) break;
        if (fila == m_doc->num_lineas() && !l.abierta() && !l.inserte()) break;
        // The model has to show the inserted line before its cells can be addressed by index.
        refresque();
        // Each cell goes through the model as a typed value, running its field's step.
        for (int j = 0; j < filas[i].size() && j < columnas.size(); ++j)
            m_modelo->setData(m_modelo->index(fila, columnas[j]), filas[i][j], Qt::EditRole);
        refresque();
        ultima = fila;
    }
    refresque();
    // The last row pasted isn't closed here: it can still be corrected, and moving off it or
    // saving closes it.
    if (ultima >= 0 && ultima < m_modelo->rowCount())
        m_grid->setCurrentIndex(m_modelo->index(ultima, actual.isValid() ? actual.column() : 0));
}

// Empties the selected cells through the model, so each runs its field's step. Rows without a line
// are skipped, because assigning to one would open a new line.
void TfcapturaDocumento::borre_lineas()
{
    confirme_editor(m_grid);
    for (const QModelIndex &i : m_grid->celdasEditablesSeleccionadas())
        if (linea_en(i.row())) m_modelo->setData(i, QString(), Qt::EditRole);
    refresque();
}

void TfcapturaDocumento::pegue_seriales(const QString &texto)
{
    // A serial being typed is written first; an empty one is dropped.
    if (QWidget *ed = editor_de(m_gridSeriales, QApplication::focusWidget())) {
        // Only text that isn't blank is committed, while the editor is closed either way; left
        // open, it would cover the cell about to be filled.
        auto *le = qobject_cast<QLineEdit *>(ed);
        if (le && !le->text().trimmed().isEmpty()) emit m_gridSeriales->itemDelegate()->commitData(ed);
        emit m_gridSeriales->itemDelegate()->closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
    const QModelIndex actual = m_gridSeriales->currentIndex();
    const int desde = actual.isValid() ? actual.row() : 0;
    const QList<int> columnas = columnas_editables(m_gridSeriales, m_gridSeriales, actual.isValid() ? actual.column() : 0);
    const QList<QStringList> filas = celdas_pegadas(texto);
    // A paste doesn't add rows to the serials. With 4 rows and the cursor on row 2, five pasted
    // serials fill rows 2 and 3 and the other three are ignored.
    for (int i = 0; i < filas.size() && desde + i < m_modSeriales->rowCount(); ++i)
        for (int j = 0; j < filas[i].size() && j < columnas.size(); ++j)
            m_modSeriales->setData(m_modSeriales->index(desde + i, columnas[j]), filas[i][j], Qt::EditRole);
}

void TfcapturaDocumento::borre_seriales()
{
    confirme_editor(m_gridSeriales);
    for (const QModelIndex &i : m_gridSeriales->celdasEditablesSeleccionadas())
        m_modSeriales->setData(i, QString(), Qt::EditRole);
}

// A hidden column gives -1 just like one that doesn't exist, so the caller learns whether it can
// be seen, not merely whether the model has it.
int TfcapturaDocumento::columna(const QString &c) const
{
    const int i = m_modelo->columna(c);
    return i < 0 || m_grid->isColumnHidden(i) ? -1 : i;
}

QString TfcapturaDocumento::texto_pie(const QString &c) const
{
    return m_grid->textoPie(c);
}

void TfcapturaDocumento::abra(const QString &clase)
{
    // What the opened window hands over is read as soon as it closes.
    QPointer<TfcapturaDocumento> yo(this);
    // The closing callback may arrive after this window has been destroyed; the guarded pointer is
    // null by then and nothing is called.
    if (!Ventanas::abra(clase, this, Ventanas::hija([yo] { if (yo) yo->activacion(); }))) {
        // Not built yet: the hand-overs written for it are taken back.
        if (clase == QLatin1String("TFBuscarti")) fdm->articulo_seleccionado.clear();
    }
}

// Saves and prepares the next document. Returns false when the open line can't be closed, when no
// grabe function was set, or when it fails; the document then stays on screen to be corrected.
bool TfcapturaDocumento::grabar()
{
    // A cell being edited is written first, then the open line is posted (or dropped when empty).
    confirme_editor(m_grid);
    confirme_editor(m_gridSeriales);
    if (!m_lineas->cierre()) return false;
    refresque();
    bool grabada = false;
    // Cleared so that a row marked by an earlier failed save isn't taken for one marked by this
    // attempt.
    m_doc->fila_senalada = -1;
    if (grabe) FbConnection::guarded([this, &grabada] { grabada = grabe(*m_doc, *m_reglas); });
    if (!grabada) {
        refresque();
        if (m_doc->fila_senalada >= 0) {
            const int fila = m_lineas->arriba() ? m_doc->fila_senalada + 1 : m_doc->fila_senalada;
            if (fila < m_modelo->rowCount()) m_grid->setCurrentIndex(m_modelo->index(fila, 0));
            m_doc->fila_senalada = -1;
        }
        return false;
    }
    despues_grabar();
    m_seriales->hide();
    m_observaciones->hide();
    llene_listas();
    refresque();
    // The next document starts at its number.
    m_numero->setFocus(Qt::OtherFocusReason);
    return true;
}

// Leaves the window if the document agrees; puede_salir() is asked before anything is changed, so
// a refusal leaves the open line as it was.
void TfcapturaDocumento::salir()
{
    if (!m_doc->puede_salir(false, false)) return;
    // From here on activacion() does nothing, even if closing makes the window active for a
    // moment.
    m_cerrado = true;
    // An open line would be posted when the focus leaves the grid during the close, so it is
    // cancelled first.
    m_lineas->cancele();
    if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
    else close();
}

void TfcapturaDocumento::closeEvent(QCloseEvent *e)
{
    // A closed window may live on until it is deleted, and must not go on reacting to the
    // application's keys and focus. The destructor's second removal then has nothing to do.
    qApp->removeEventFilter(this);
    QWidget::closeEvent(e);
}

void TfcapturaDocumento::abra_busqueda()
{
    abra(m_doc->documento().ventana_busqueda);
}

// Shows the remarks of the current row, or hides the box and returns to the grid if it is already
// open. Hiding writes nothing, since each change went into the line as it was typed.
void TfcapturaDocumento::muestre_observaciones()
{
    if (m_observaciones->isVisible()) {
        m_observaciones->hide();
        m_grid->setFocus();
        return;
    }
    const std::optional<QVariantMap> l = linea_en(m_grid->currentIndex().row());
    // The text is loaded under the flag and while the box is still hidden; otherwise the
    // textChanged handler would open the line for editing just because it was looked at.
    const bool r = m_refrescando;
    m_refrescando = true;
    m_obsLinea->setPlainText(l ? l->value(m_reglas->col.obs).toString() : QString());
    m_refrescando = r;
    m_observaciones->show();
    m_obsLinea->setFocus();
}

// Opens or closes the serials box. Closing requires revise_seriales() to accept the rows; if it
// doesn't, the box stays open with the serials read again from the document.
void TfcapturaDocumento::muestre_seriales()
{
    if (m_seriales->isVisible()) {
        if (!m_doc->revise_seriales(m_modSeriales->filas)) {
            m_modSeriales->refresque();
            return;
        }
        m_seriales->hide();
        m_grid->setFocus();
        return;
    }
    TEdicionLineas &l = *m_lineas;
    const int f = indice(m_grid->currentIndex().row());
    if (l.abierta() && l.arriba() && m_grid->currentIndex().row() > 0 && l.cierre()) refresque();
    if (!l.abierta() && f >= 0 && f < m_doc->num_lineas()) l.edite(f);
    // Nothing is shown directly here; the box appears through the mostrar_seriales function given
    // to the line editor in construya().
    if (l.abierta()) l.ajuste_seriales();
}

// Picks up what other windows left behind. It runs when an opened window closes and when this one
// becomes active, so it can run twice for one choice, and each value has to be consumed when
// taken. If the lists can't be read again, nothing else is attempted.
void TfcapturaDocumento::activacion()
{
    if (m_cerrando || m_cerrado) return;
    if (!FbConnection::guarded([this] { m_doc->refresque_listas(); })) return;
    llene_listas();
    TEdicionLineas &l = *m_lineas;
    // A chosen article goes into the grid only if the user was last working there; focus on a
    // header box clears m_grillaEnfocada.
    if (m_grillaEnfocada && l.tome_articulo_elegido(m_grid->currentIndex().row())) {
        refresque();
        m_grid->setCurrentIndex(m_modelo->index(l.abierta() ? l.fila() : m_modelo->rowCount() - 1, 0));
    }
    if (m_textos.toma_lote && m_grillaEnfocada && !fdm->lote_elegido.isEmpty()) {
        // The lot chosen in the lot list goes into the current line (a new one when none).
        const QString lote = fdm->lote_elegido;
        // Cleared before assigning: asigne_celda() may show a message, and when that closes the
        // window can become active again and run this method a second time with the same lot.
        fdm->lote_elegido.clear();
        const int fila = std::max(m_grid->currentIndex().row(), 0);
        if (asigne_celda(fila, m_reglas->col.lote, lote)) refresque();
    }
    // The header is refreshed between taking the values and the follow-up step, so
    // despues_entregas() starts from boxes that already show them.
    const bool despues = tome_entregas();
    refresque_encabezado();
    if (despues) despues_entregas();
}

void TfcapturaDocumento::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // The same event arrives when the window loses activation, hence the second test.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) activacion();
}

// Makes Enter move forward like Tab, with an extra step at the end of the grid, where it opens a
// new line.
void TfcapturaDocumento::enter_como_tab()
{
    QWidget *f = QApplication::focusWidget();
    if (!f) return;
    const bool enGrilla = f == m_grid || m_grid->isAncestorOf(f);
    if (enGrilla) {
        // The last column of the last line goes on to a new line.
        const QModelIndex i = m_grid->currentIndex();
        // Trailing hidden columns are skipped, so the last column is the last one the user can
        // see.
        int ultima = m_modelo->columnCount() - 1;
        while (ultima > 0 && m_grid->isColumnHidden(ultima)) --ultima;
        if (i.isValid() && i.column() == ultima && i.row() == m_modelo->rowCount() - 1) {
            confirme_editor(m_grid);
            nueva_linea();
            return;
        }
        // The cell editor takes the Tab itself: it writes the cell and moves to the next one.
        if (QWidget *ed = editor_de(m_grid, f)) f = ed;
    }
    // This Tab passes through eventFilter() again; the switch in tecla() has no case for it, so it
    // goes on to the widget instead of starting a loop.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(f, &tab);
}

// Handles the window's shortcuts. True consumes the key; false lets the focused widget have it, as
// an open cell editor needs for Esc.
bool TfcapturaDocumento::tecla(QKeyEvent *k)
{
    // Only these three modifiers are looked at, so Enter on the numeric keypad, which carries a
    // modifier of its own, still counts as a plain key.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    QWidget *f = QApplication::focusWidget();
    const bool enGrilla = f && (f == m_grid || m_grid->isAncestorOf(f));
    // The kind's own keys are tried first, which lets a derived window replace any of the
    // shortcuts below.
    if (tecla_propia(k)) return true;
    if (k->key() == Qt::Key_F6 && mods == Qt::ShiftModifier) {
        const std::optional<QVariantMap> l = linea_en(m_grid->currentIndex().row());
        fdm->articulo_precios = l ? l->value(m_reglas->col.articulo).toString() : QString();
        abra(QStringLiteral("Tfdatosadicart"));
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    switch (k->key()) {
    case Qt::Key_F2:
        grabar();
        return true;
    case Qt::Key_F4:
        abra_busqueda();
        return true;
    case Qt::Key_F5:
        // An open serials box has priority, so F5 closes it before remarks are considered. Remarks
        // need both a kind that offers them and a remarks column that is stored.
        if (m_seriales->isVisible()) muestre_seriales();
        else if (m_textos.obs_linea && TLineasDocumento::guardada(m_reglas->col.obs)) muestre_observaciones();
        return true;
    case Qt::Key_F6:
        fdm->modo_mantenimiento = false;
        abra(QStringLiteral("Tfterceros"));
        return true;
    case Qt::Key_F7:
        muestre_seriales();
        return true;
    case Qt::Key_F8: {
        const std::optional<QVariantMap> l = linea_en(m_grid->currentIndex().row());
        if (l && !l->value(m_reglas->col.articulo).toString().isEmpty()) {
            fdm->articulo_consulta = l->value(m_reglas->col.articulo).toString();
            fdmart->bodega_existencia = l->value(m_reglas->col.bodega).toString();
            abra(QStringLiteral("TFExistencias"));
        }
        return true;
    }
    case Qt::Key_F9: {
        const std::optional<QVariantMap> l = linea_en(m_grid->currentIndex().row());
        // The line's article is handed to the search window. Without one the shared value isn't
        // touched, so it isn't overwritten with an empty code.
        if (l && !l->value(m_reglas->col.articulo).toString().isEmpty())
            fdm->articulo_seleccionado = l->value(m_reglas->col.articulo).toString();
        // Set even if the key was pressed in the header, since activacion() puts the chosen
        // article in a line only with this flag.
        m_grillaEnfocada = true;
        abra(QStringLiteral("TFBuscarti"));
        return true;
    }
    case Qt::Key_Escape:
        if (enGrilla) {
            if (f != m_grid) return false; // the cell editor closes first
            if (m_lineas->abierta()) {
                // The first line of an empty document (the grid opens it by itself, as after a
                // save), still without article, is no typing to undo: Esc leaves the window.
                const bool vacia = m_doc->num_lineas() == 0 && m_lineas->estado() == TEdicionLineas::Estado::Insercion &&
                                   m_lineas->linea.value(m_reglas->col.articulo).toString().isEmpty();
                // vacia was worked out above because cancelling discards the working copy it is
                // read from.
                m_lineas->cancele();
                if (vacia) salir();
                return true;
            }
            salir();
            return true;
        }
        if (m_seriales->isVisible()) {
            m_seriales->hide();
            m_grid->setFocus();
            return true;
        }
        if (f && m_gridSeriales->isAncestorOf(f)) return false;
        salir();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a multi-line text Enter must insert a line break. The parent is tested too, for focus
        // that rests on the text's inner widget.
        if (f && (qobject_cast<QPlainTextEdit *>(f) || (f->parentWidget() && qobject_cast<QPlainTextEdit *>(f->parentWidget()))))
            return false;
        if (f && (f == m_gridSeriales || m_gridSeriales->isAncestorOf(f))) {
            // Written before moving down, so serials can be typed or scanned one after another; on
            // the last row the cursor stays.
            confirme_editor(m_gridSeriales);
            const QModelIndex i = m_gridSeriales->currentIndex();
            if (i.row() + 1 < m_gridSeriales->model()->rowCount())
                m_gridSeriales->setCurrentIndex(m_gridSeriales->model()->index(i.row() + 1, 1));
            m_gridSeriales->setFocus();
            return true;
        }
        enter_como_tab();
        return true;
    case Qt::Key_Down:
        // Down on the last line opens a new one; a new line still without article stays.
        if (enGrilla && m_grid->currentIndex().row() == m_modelo->rowCount() - 1) {
            // The editor is written first so that an article just typed counts in the test below;
            // without it the line would look empty and no new one would open.
            confirme_editor(m_grid);
            const TEdicionLineas &l = *m_lineas;
            if (l.estado() != TEdicionLineas::Estado::Insercion || !l.linea.value(m_reglas->col.articulo).toString().isEmpty())
                nueva_linea();
            return true;
        }
        return false;
    case Qt::Key_Insert:
        if (enGrilla) {
            nueva_linea();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Sees the events of the whole application, so each branch first checks that the widget belongs to
// this window. Returning true stops the event; false lets it reach its widget.
bool TfcapturaDocumento::eventFilter(QObject *o, QEvent *e)
{
    if (!o->isWidgetType()) return false;
    auto *w = static_cast<QWidget *>(o);
    // A key that the focused widget ignores is offered to its parents in turn, and each offer
    // passes through here. Handling only the focused widget's makes one key press act once.
    if (e->type() == QEvent::KeyPress && (w == this || isAncestorOf(w)) && w == QApplication::focusWidget()) {
        if (tecla(static_cast<QKeyEvent *>(e))) return true;
    }
    if (e->type() == QEvent::FocusIn && (w == m_grid || m_grid->isAncestorOf(w))) {
        m_grillaEnfocada = true;
        // Focus coming back with the window (a refusal's box closed) opens no line: a header the
        // line needs first would be refused again, in a loop.
        const Qt::FocusReason razon = static_cast<QFocusEvent *>(e)->reason();
        if (m_modelo->rowCount() == 0 && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] {
                // Tested again when the timer fires: by then a line may have been opened some
                // other way or the focus may have gone elsewhere.
                if (m_modelo->rowCount() == 0 && m_grid->hasFocus()) nueva_linea();
            });
    }
    // The serials, the remarks and the description all belong to the current line, so moving to
    // them doesn't count as leaving the grid and the line stays open.
    if (e->type() == QEvent::FocusIn && w != m_grid && !m_grid->isAncestorOf(w) && isAncestorOf(w) &&
        !m_seriales->isAncestorOf(w) && !m_observaciones->isAncestorOf(w) && w != m_descripcion) {
        // Leaving the grid posts the open line when it has an article, cancels it otherwise; a
        // refused line takes the focus back. Focus coming back with the window (a message
        // closed) is not the user leaving the grid.
        const Qt::FocusReason razon = static_cast<QFocusEvent *>(e)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            m_grillaEnfocada = false;
            if (m_lineas->abierta()) {
                // The grid is refreshed whether or not the line closed, as it may have been
                // posted, dropped or changed by its checks.
                const bool cerrada = m_lineas->cierre();
                refresque();
                // Its message has closed by now; the window gives the focus back to the grid.
                if (!cerrada && m_lineas->abierta()) m_grid->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (w == m_nomTercero || w == m_nit) {
            fdm->modo_mantenimiento = false;
            abra(QStringLiteral("Tfterceros"));
            return true;
        }
        // The kind is asked before the grid's own double clicks, so it can give a column another
        // meaning.
        if (doble_clic(w)) return true;
        if (w == m_grid->viewport()) {
            const QModelIndex i = m_grid->indexAt(static_cast<QMouseEvent *>(e)->position().toPoint());
            const std::optional<QVariantMap> l = i.isValid() ? linea_en(i.row()) : std::nullopt;
            const QString codigo = l ? l->value(m_reglas->col.articulo).toString() : QString();
            const QString campo = m_modelo->campo(i.column());
            const ColumnasLinea &col = m_reglas->col;
            if (campo == col.codbar) {
                if (!codigo.isEmpty()) fdm->articulo_seleccionado = codigo;
                m_grillaEnfocada = true;
                abra(QStringLiteral("TFBuscarti"));
                return true;
            }
            // The lot list opens only for an article managed by lots. It is given the line's
            // warehouse or, when the line has none, the one in the header.
            if (!m_textos.columna_lotes.isEmpty() && campo == m_textos.columna_lotes && !codigo.isEmpty() &&
                linea_de_lotes(i.row())) {
                fdm->articulo_consulta = codigo;
                QString bodega = l->value(col.bodega).toString();
                if (bodega.isEmpty()) bodega = m_doc->valor(m_doc->documento().columna_bodega).toString();
                fdmart->bodega_consulta = bodega;
                m_grillaEnfocada = true;
                abra(QStringLiteral("Tflistalotes"));
                return true;
            }
            // The warehouse is cleared here, while F8 passes the line's own, so the stock window
            // doesn't start from a warehouse left by an earlier F8.
            if ((campo == col.bodega || campo == col.cantidad || campo == col.unidad) && !codigo.isEmpty()) {
                fdm->articulo_consulta = codigo;
                fdmart->bodega_existencia.clear();
                abra(QStringLiteral("TFExistencias"));
                return true;
            }
        }
    }
    return false;
}

// Builds a box for choosing another document by prefix and number, and returns it hidden;
// muestre_caja() shows it. The caller fills the prefix list and reads both fields inside accion,
// which must also hide the box, as accepting doesn't. The widgets belong to the window through its
// layouts.
TfcapturaDocumento::CajaDocumento TfcapturaDocumento::caja_documento(QVBoxLayout *lay, const QString &titulo, const QString &tip,
                                                                     const QString &busqueda, const QString &aceptar,
                                                                     const QString &cancelar, std::function<void()> accion)
{
    CajaDocumento d{new QGroupBox(titulo), new QComboBox, new QLineEdit};
    d.numero->setMaxLength(6);
    vigile_texto(d.numero, QStringLiteral("Número"));
    auto *fila = new QHBoxLayout(d.caja);
    fila->addWidget(new QLabel(QStringLiteral("Prefijo:")));
    fila->addWidget(d.prefijo);
    fila->addWidget(new QLabel(QStringLiteral("Número:")));
    fila->addWidget(d.numero);
    fila->addWidget(boton_buscar(tip, [this, busqueda] { abra(busqueda); }));
    connect(Ventanas::boton(fila, aceptar, QString()), &QPushButton::clicked, this, std::move(accion));
    // The handler keeps this pointer and not d, a local that no longer exists when the button is
    // pressed.
    QGroupBox *caja = d.caja;
    connect(Ventanas::boton(fila, cancelar, QString()), &QPushButton::clicked, this, [this, caja] {
        caja->hide();
        m_grid->setFocus();
    });
    fila->addStretch();
    d.caja->hide();
    lay->addWidget(d.caja);
    return d;
}

// Builds a hidden box of filters and passes them to traer as six trimmed texts in a fixed order: 0
// and 1 for groups, 2 and 3 for subgroups, 4 and 5 for brands. A field left blank arrives as an
// empty string.
QGroupBox *TfcapturaDocumento::caja_rango(QVBoxLayout *lay, std::function<void(const QStringList &)> traer)
{
    auto *caja = new QGroupBox(QStringLiteral("Rango artículos a traer"));
    caja->setObjectName(QStringLiteral("existencias"));
    auto *el = new QHBoxLayout(caja);
    QList<QLineEdit *> rango;
    const char *rotulos[] = {"Grupos:", "Subgrupos:", "Marcas:"};
    for (int i = 0; i < 3; ++i) {
        el->addWidget(new QLabel(QString::fromUtf8(rotulos[i])));
        for (int j = 0; j < 2; ++j) {
            auto *e = new QLineEdit;
            e->setMaxLength(5);
            e->setMaximumWidth(70);
            // The colon is cut from the caption, so "Grupos:" names the field as "Grupos" in a
            // refusal.
            vigile_texto(e, QString::fromUtf8(rotulos[i]).chopped(1));
            el->addWidget(e);
            rango << e;
        }
    }
    auto *bTraer = new QPushButton(QStringLiteral("Traer"));
    auto *bCancelar = new QPushButton(QStringLiteral("Cancelar"));
    for (QPushButton *b : {bTraer, bCancelar}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        el->addWidget(b);
    }
    el->addStretch();
    // The list of boxes is captured by copy, because the local one is gone by the time the button
    // is pressed. traer runs before the refresh so that the grid shows the lines it brought.
    connect(bTraer, &QPushButton::clicked, this, [this, caja, rango, traer] {
        if (!caja->isVisible()) return;
        QStringList v;
        for (QLineEdit *e : rango) v << e->text().trimmed();
        traer(v);
        caja->hide();
        refresque();
        m_grid->setFocus();
    });
    connect(bCancelar, &QPushButton::clicked, this, [this, caja] {
        caja->hide();
        m_grid->setFocus();
    });
    caja->hide();
    lay->addWidget(caja);
    return caja;
}

// The focus goes to the first line edit in the box: the number in a document box, the first group
// in a range box. The box is shown first because a hidden widget can't take the focus at once.
void TfcapturaDocumento::muestre_caja(QGroupBox *caja)
{
    caja->show();
    if (auto *e = caja->findChild<QLineEdit *>()) e->setFocus();
}
