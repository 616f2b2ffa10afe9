/*
 * Shows a dataset in a table that can be sorted, filtered, searched, summed in a footer, pasted
 * into, printed and exported. Rows normally pass from the dataset's model, through an optional
 * view, to the sort and filter proxy, so a shown row and a data row can differ; fuente, filaDatos
 * and indiceDatos translate between them. A model given to setModelo is shown without the proxy,
 * and filters then hide table rows instead. Changes in the model recompute the sums, which feed
 * both the footer and the minimum column widths.
 */
#include "platform/dbgrid.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/rounding.h"
#include "platform/dbgridorden.h"
#include "platform/dialogservice.h"

#include <algorithm>
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>
#include <QHelpEvent>

#include <functional>

// The footer row with the sums, drawn under the columns it sums.
class DbGridPie : public QWidget
{
public:
    explicit DbGridPie(DbGrid *g) : QWidget(g), m_g(g) { setObjectName(QStringLiteral("pie")); }

protected:
    // Takes positions and widths from the header at each paint, so the texts follow scrolling and
    // resizing without any stored layout. The background and top line are drawn before the model
    // is tested, so a grid with no model still gets an empty footer.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::WindowText));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const int x0 = m_g->verticalHeader()->isVisible() ? m_g->verticalHeader()->width() : 0;
        const DataSetModel *m = m_g->m_model;
        if (!m) return;
        for (int c = 0; c < m->columnCount(); ++c) {
            const int campo = m->fieldOfColumn(c);
            if (campo < 0 || m_g->isColumnHidden(c)) continue;
            const QString nombre = m_g->m_ds->field(campo).name;
            const QString texto = m_g->textoPie(nombre);
            if (texto.isEmpty()) continue;
            const int x = x0 + m_g->horizontalHeader()->sectionViewportPosition(c) + m_g->frameWidth();
            const int w = m_g->horizontalHeader()->sectionSize(c);
            // The test looks only at the field's name, so a fixed label placed on the count column
            // is left-aligned too.
            const bool conteo = nombre.compare(m_g->m_conteo, Qt::CaseInsensitive) == 0;
            p.drawText(QRect(x + 2, 0, w - 6, height()), (conteo ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, texto);
        }
    }

private:
    DbGrid *m_g;
};

// The horizontal scroll bar can come or go after the grid placed its footer (a style sheet
// polished at show, the columns wider than the grid): the footer follows it, or the bar covers it.
class DbGridSigueBarra : public QObject
{
public:
    DbGridSigueBarra(DbGrid *g, std::function<void()> ubique) : QObject(g), m_ubique(std::move(ubique)) {}

protected:
    // Only reacts to the event and passes it on, so the watched widget still handles it. These
    // four events are the ones that change the space the scroll bar leaves to the footer.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            m_ubique();
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_ubique;
};

DbGrid::DbGrid(QWidget *parent) : QTableView(parent)
{
    m_proxy = new DbGridOrden(this);
    m_encabezado = new DbGridEncabezado(this);
    // The header is replaced before any setting is made through horizontalHeader(), because
    // settings made on the former header would be lost with it.
    setHorizontalHeader(m_encabezado);
    m_encabezado->setOrden(m_proxy);
    // A filter can hide every fetched row; further packets are fetched until the rows fill the
    // grid or the dataset has no more, so the filter reaches rows beyond the first packet.
    connect(m_proxy, &DbGridOrden::filtroCambiado, this, &DbGrid::completeFiltradas);
    // Connected second on purpose of order: direct connections run in the order they were made, so
    // rows fetched by completeFiltradas are already there when this slot hides the ones that don't
    // match.
    connect(m_proxy, &DbGridOrden::filtroCambiado, this, &DbGrid::filtreFilas);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSectionsMovable(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each typed key restarts this timer; when it runs out, the collected search text is dropped
    // and the next key starts a new word.
    m_relojBusqueda.setSingleShot(true);
    connect(&m_relojBusqueda, &QTimer::timeout, this, [this] { m_busqueda.clear(); });

    m_pie = new DbGridPie(this);
    m_pie->hide();
    auto *sigue = new DbGridSigueBarra(this, [this] { posicionePie(); });
    horizontalScrollBar()->installEventFilter(sigue);
    // Qt keeps a scroll area's bar inside a container widget, and it is the container that gets
    // shown, hidden and moved, so both are watched.
    if (QWidget *caja = horizontalScrollBar()->parentWidget(); caja && caja != this) caja->installEventFilter(sigue);

    m_popup = new QMenu(this);
    // The shared grid menu, captioned as every window's grids read it.
    m_popup->addAction(QStringLiteral("&Copiar"), this, &DbGrid::copiar)->setObjectName(QStringLiteral("copiar"));
    m_popup->addAction(QStringLiteral("Se&lecccionar todo"), this, &DbGrid::seleccionarTodo)->setObjectName(QStringLiteral("seleccionar"));
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("&Imprimir"), this, &DbGrid::vistaPreliminar)->setObjectName(QStringLiteral("preliminar"));
    // The proposed file name is read from the dynamic property at the moment of the click, so a
    // window may set or change it after the grid is built.
    m_popup->addAction(QString::fromUtf8("&Guardar selección"), this, [this] { guardarComo(property("nombre_archivo").toString()); })->setObjectName(QStringLiteral("guardar"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { m_popup->popup(viewport()->mapToGlobal(p)); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int ancho) {
        // A summed column never gets narrower than its sum, nor a number or date column than
        // its values (the window's widths included).
        // Width 0 is the header hiding the column: widened back, it would leave a gap among the
        // shown columns.
        const int minimo = ancho == 0 || horizontalHeader()->isSectionHidden(c) ? 0 : anchoMinimo(c);
        // This resize emits sectionResized again, and the second pass stops by itself. With a
        // minimum of 80, a drag to 50 is set back to 80, and 80 < 80 is false.
        if (ancho < minimo) horizontalHeader()->resizeSection(c, minimo);
        m_pie->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_pie->update();
        m_encabezado->ubiqueFiltros();
    });
}

// Builds a model owned by the grid. A previous model is deleted only if the grid made it; one
// received through setModelo belongs to its giver. Without field names the model keeps its own
// default columns.
void DbGrid::setDataSet(ClientDataSet *ds, const QStringList &fields, const QStringList &captions)
{
    m_ds = ds;
    if (m_modeloPropio) delete m_model;
    m_model = new DataSetModel(ds, this);
    m_modeloPropio = true;
    if (!fields.isEmpty()) m_model->setColumns(fields, captions);
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);
    // Column -1 asks a Qt sort proxy for the source's own order, so rows appear as the dataset has
    // them until a header is clicked.
    m_proxy->sort(-1);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::actualiceSumas);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DbGrid::actualiceSumas);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DbGrid::actualiceSumas);
    actualiceSumas();
}

// Replaces sorting in the grid by a callback that receives the clicked column's field name and
// reads the rows again in that order. Turning sorting off also makes the header unclickable in
// effect, hence the explicit setSectionsClickable.
void DbGrid::setOrdenPorConsulta(std::function<void(const QString &)> leer)
{
    const bool primera = !m_ordenConsulta;
    m_ordenConsulta = std::move(leer);
    setSortingEnabled(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setSectionsClickable(true);
    // The click handler looks up m_ordenConsulta when it runs, so a later call with another reader
    // needs no second connection; a second one would read the rows twice per click.
    if (!primera) return;
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
        if (!m_ordenConsulta || !m_model || !m_ds) return;
        const int f = m_model->fieldOfColumn(columna);
        if (f < 0) return;
        // A copy: reading the rows again may set another reader.
        const auto leer = m_ordenConsulta;
        leer(m_ds->field(f).name);
    });
}

// Puts a window's own proxy between the dataset's model and the grid's order proxy; null goes back
// to the plain model. The view must lead down to m_model, since fuente and indiceDatos walk that
// chain to find data rows.
void DbGrid::setVista(QAbstractProxyModel *vista)
{
    m_proxy->setSourceModel(vista ? static_cast<QAbstractItemModel *>(vista) : m_model);
    setModel(m_proxy);
}

// Shows a model owned by someone else, directly and without sorting. The grid keeps a pointer to
// it but does not delete it when another model is set.
void DbGrid::setModelo(DataSetModel *modelo)
{
    if (m_modeloPropio) delete m_model;
    m_modeloPropio = false;
    m_model = modelo;
    m_ds = modelo->dataset();
    // The proxy loses its source but stays in use as the holder of the filter texts, which
    // filtreFilas reads from it.
    m_proxy->setSourceModel(nullptr);
    setSortingEnabled(false);
    horizontalHeader()->setSortIndicatorShown(false);
    setModel(modelo);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::actualiceSumas);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DbGrid::actualiceSumas);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DbGrid::actualiceSumas);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DbGrid::actualiceSumas);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::filtreFilas);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DbGrid::filtreFilas);
    actualiceSumas();
}

// Does the filtering for a model shown without the proxy; with the proxy in place it returns at
// once. A row stays visible only if each column with a filter contains its text, ignoring case,
// and the first mismatch ends the check of that row.
void DbGrid::filtreFilas()
{
    if (!m_model || model() != m_model) return;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        bool ve = true;
        for (int c = 0; c < m_model->columnCount() && ve; ++c) {
            const QString f = m_proxy->filtro(c);
            if (!f.isEmpty() && !m_model->index(r, c).data(Qt::DisplayRole).toString().contains(f, Qt::CaseInsensitive)) ve = false;
        }
        setRowHidden(r, !ve);
    }
}

// An invalid index comes back invalid. If the chain ends in a model that is neither m_model nor a
// proxy, the last index reached is returned as it is.
QModelIndex DbGrid::fuente(const QModelIndex &i) const
{
    // Down the proxies (the order, a window's own view) to the dataset's model.
    QModelIndex r = i;
    while (r.isValid() && r.model() != m_model) {
        const auto *p = qobject_cast<const QAbstractProxyModel *>(r.model());
        if (!p) break;
        r = p->mapToSource(r);
    }
    return r;
}

int DbGrid::filaDatos(const QModelIndex &i) const
{
    const QModelIndex r = fuente(i);
    return r.isValid() ? r.row() : -1;
}

// The reverse of fuente. The proxies are met from the view inwards, and prepending turns the list
// round, so the index is mapped outwards from the dataset's model. The result is invalid for a row
// out of range or one a proxy filters out, so callers must test it.
QModelIndex DbGrid::indiceDatos(int fila, int columna) const
{
    if (!m_model || fila < 0 || fila >= m_model->rowCount()) return {};
    QList<const QAbstractProxyModel *> cadena;
    for (const QAbstractItemModel *m = model(); m && m != m_model;) {
        const auto *p = qobject_cast<const QAbstractProxyModel *>(m);
        if (!p) return {};
        cadena.prepend(p);
        m = p->sourceModel();
    }
    QModelIndex r = m_model->index(fila, columna);
    for (const QAbstractProxyModel *p : cadena) r = p->mapFromSource(r);
    return r;
}

void DbGrid::refresque()
{
    if (!m_model) return;
    // The column is saved before the reset, which invalidates the current index; without a current
    // cell it falls back to column 0.
    const int columna = std::max(0, currentIndex().column());
    m_model->reset();
    // The view comes back on the dataset's current record (a refresh that found it again), not
    // on the first row, which would also move the dataset there.
    if (!m_ds || !m_ds->active() || m_ds->recNo() < 0 || m_ds->recNo() >= m_ds->recordCount()) return;
    // After setModelo the proxy has no source, so the refresh ends here with the reset alone.
    QAbstractItemModel *fuente_modelo = m_proxy->sourceModel();
    if (!fuente_modelo || m_ds->recNo() >= fuente_modelo->rowCount()) return;
    const QModelIndex i = m_proxy->mapFromSource(fuente_modelo->index(m_ds->recNo(), std::min(columna, fuente_modelo->columnCount() - 1)));
    if (i.isValid()) setCurrentIndex(i);
}

int DbGrid::filaActual() const
{
    const QModelIndex i = currentIndex();
    if (!i.isValid()) return -1;
    return fuente(i).row();
}

// Makes the dataset follow the grid's current cell, through the data row: with sorting, shown row
// 0 may be record 7, and record 7 is selected. The move happens only in Browse state, so an edit
// in progress keeps its record, and only when the row differs, so a cell set from the dataset's
// position does not move it again.
void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_ds && current.isValid()) {
        const int r = fuente(current).row();
        if (r >= 0 && r < m_ds->recordCount() && r != m_ds->recNo() && m_ds->state() == ClientDataSet::Browse)
            m_ds->setRecNo(r);
    }
}

// Collects keys typed within m_tiempoBusqueda of each other and looks from the first row for a
// text in the current column that starts with them: "m" then "a" finds the first row beginning
// with "ma". Only rows the model already holds are searched, and without a match the current cell
// stays.
void DbGrid::keyboardSearch(const QString &search)
{
    if (!model() || search.isEmpty()) return;
    m_busqueda += search;
    m_relojBusqueda.start(m_tiempoBusqueda);
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    for (int r = 0; r < model()->rowCount(); ++r) {
        const QModelIndex i = model()->index(r, col);
        if (i.data(Qt::DisplayRole).toString().startsWith(m_busqueda, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            scrollTo(i);
            return;
        }
    }
}

void DbGrid::setFiltrosVisibles(bool si)
{
    m_encabezado->setFiltrosVisibles(si);
}

void DbGrid::completeFiltradas()
{
    if (!m_model || !m_proxy->filtrando()) return;
    const int alto = std::max(1, verticalHeader()->defaultSectionSize());
    // The extra row counts the one cut off at the bottom: a viewport 210 high with rows of 20
    // gives 10 + 1 = 11 rows to fill. Both limits of 1 guard against a zero row height and a grid
    // not yet laid out.
    const int visibles = std::max(1, viewport()->height() / alto + 1);
    while (m_proxy->rowCount() < visibles && m_model->canFetchMore({})) m_model->fetchMore({});
}

bool DbGrid::filtrosVisibles() const
{
    return m_encabezado->filtrosVisibles();
}

// Goes through the column's editor when the header has one, so the text seen there agrees with the
// filter; otherwise the proxy gets it directly.
void DbGrid::setFiltro(int columna, const QString &texto)
{
    if (QLineEdit *e = m_encabezado->editorFiltro(columna)) e->setText(texto);
    else m_proxy->setFiltro(columna, texto);
}

// Finds the next row with the text in the given column, or in any shown column if it is negative,
// and makes that cell current. Within a row the leftmost matching column wins.
bool DbGrid::busqueSiguiente(const QString &texto, int columna)
{
    QAbstractItemModel *m = model();
    if (!m || texto.isEmpty()) return false;
    QList<int> columnas;
    for (int c = 0; c < m->columnCount(); ++c)
        if ((columna < 0 || c == columna) && !isColumnHidden(c)) columnas << c;
    auto tiene = [&](int r) {
        for (int c : std::as_const(columnas))
            if (m->index(r, c).data(Qt::DisplayRole).toString().contains(texto, Qt::CaseInsensitive)) return c;
        return -1;
    };
    auto vaya = [&](int r, int c) {
        const QModelIndex i = m->index(r, c);
        setCurrentIndex(i);
        scrollTo(i);
        return true;
    };
    // The search starts below the current row, so repeated calls advance. From row 4 it looks at
    // row 5 to the end, then at rows 0 to 4, which makes the current row the last one tried.
    const int inicio = currentIndex().isValid() ? currentIndex().row() + 1 : 0;
    for (int r = inicio;; ++r) {
        if (r >= m->rowCount()) {
            if (!m->canFetchMore({})) break;
            m->fetchMore({});
            // A fetch may bring no row that passes the filter. Without this second test the loop
            // would go on to read a row that does not exist.
            if (r >= m->rowCount()) break;
        }
        if (const int c = tiene(r); c >= 0) return vaya(r, c);
    }
    for (int r = 0; r < std::min(inicio, m->rowCount()); ++r)
        if (const int c = tiene(r); c >= 0) return vaya(r, c);
    return false;
}

// The dialog is built once and found again by its object name, so it keeps the last text typed. It
// is not modal, and the grid stays usable while it is open.
void DbGrid::dialogoBuscar()
{
    if (!model()) return;
    auto *d = findChild<QDialog *>(QStringLiteral("buscar"));
    if (!d) {
        d = new QDialog(this);
        d->setObjectName(QStringLiteral("buscar"));
        d->setWindowTitle(QStringLiteral("Buscar"));
        auto *g = new QGridLayout(d);
        auto *texto = new QLineEdit(d);
        texto->setObjectName(QStringLiteral("texto"));
        auto *columna = new QComboBox(d);
        columna->setObjectName(QStringLiteral("columna"));
        auto *siguiente = new QPushButton(QStringLiteral("&Buscar siguiente"), d);
        siguiente->setDefault(true);
        auto *cerrar = new QPushButton(QStringLiteral("&Cerrar"), d);
        g->addWidget(new QLabel(QStringLiteral("Buscar:"), d), 0, 0);
        g->addWidget(texto, 0, 1);
        g->addWidget(siguiente, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("En la columna:"), d), 1, 0);
        g->addWidget(columna, 1, 1);
        g->addWidget(cerrar, 1, 2);
        connect(cerrar, &QPushButton::clicked, d, &QDialog::close);
        connect(siguiente, &QPushButton::clicked, this, [this, texto, columna] {
            if (texto->text().isEmpty()) return;
            if (!busqueSiguiente(texto->text(), columna->currentData().toInt()))
                dialogs().info(QStringLiteral("No se encontró \"") + texto->text() + QStringLiteral("\"."));
        });
    }
    // The columns as shown now, the current one proposed.
    auto *columna = d->findChild<QComboBox *>(QStringLiteral("columna"));
    columna->clear();
    // The item data is the column number handed to busqueSiguiente, where -1 stands for all
    // columns.
    columna->addItem(QStringLiteral("Todas las columnas"), -1);
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c)) columna->addItem(model()->headerData(c, Qt::Horizontal).toString(), c);
    const int actual = currentIndex().isValid() ? columna->findData(currentIndex().column()) : -1;
    // With no current cell, or one in a hidden column, actual is -1 and the first entry, all
    // columns, is chosen.
    columna->setCurrentIndex(std::max(0, actual));
    d->show();
    d->raise();
    d->activateWindow();
    d->findChild<QLineEdit *>(QStringLiteral("texto"))->setFocus();
}

void DbGrid::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Find)) {
        dialogoBuscar();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        copiar();
        return;
    }
    // The editing keys are taken only after habiliteEdicion has set a paste callback and while no
    // cell editor is open, so that an open editor keeps cut, paste and delete for its own text.
    if (m_pegar && state() != QAbstractItemView::EditingState) {
        if (m_corte && e->matches(QKeySequence::Cut)) {
            cortar();
            return;
        }
        if (e->matches(QKeySequence::Paste)) {
            pegar();
            return;
        }
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
            borrar();
            return;
        }
    }
    if (e->matches(QKeySequence::SelectAll)) {
        seleccionarTodo();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DbGrid::setSumas(const QStringList &fields)
{
    m_sumas = fields;
    m_pie->setVisible(!fields.isEmpty() || !m_conteo.isEmpty());
    posicionePie();
    actualiceSumas();
}

void DbGrid::setConteo(const QString &field)
{
    m_conteo = field;
    m_pie->setVisible(!m_sumas.isEmpty() || !m_conteo.isEmpty());
    posicionePie();
    m_pie->update();
}

void DbGrid::setRotuloPie(const QString &field, const QString &texto)
{
    // Stored in upper case so that textoPie finds the label whatever the case of the field name.
    m_rotulos.insert(field.toUpper(), texto);
    m_pie->setVisible(true);
    posicionePie();
    m_pie->update();
}

// A fixed label wins over the count, and the count over a sum. Labels and the count ignore case,
// while a summed field must be spelled exactly as it was passed to setSumas. An empty result means
// that nothing is drawn.
QString DbGrid::textoPie(const QString &field) const
{
    if (const auto r = m_rotulos.constFind(field.toUpper()); r != m_rotulos.constEnd()) return *r;
    if (!m_conteo.isEmpty() && field.compare(m_conteo, Qt::CaseInsensitive) == 0)
        return QString::number(m_ds && m_ds->active() ? m_ds->recordCount() : 0);
    const int i = m_sumas.indexOf(field);
    return i < 0 ? QString() : textoSuma(i);
}

double DbGrid::suma(const QString &field) const
{
    const int i = m_sumas.indexOf(field);
    return i < 0 ? 0.0 : m_valores.value(i);
}

// Recomputes the sums from the dataset's rows, not from the shown ones, so filters do not change
// them. It then widens the shown columns that have become too narrow for their sum or values; it
// does not narrow any.
void DbGrid::actualiceSumas()
{
    m_valores.clear();
    if (!m_ds) return;
    // The data widths must be measured before anchoMinimo is used below, which reads them.
    midaDatos();
    for (const QString &f : std::as_const(m_sumas)) {
        const int c = m_ds->fieldIndex(f);
        double s = 0;
        // An unknown field still adds a 0, because m_valores and m_sumas are matched by position.
        // Values that don't convert to a number count as 0.
        if (c >= 0)
            for (int r = 0; r < m_ds->recordCount(); ++r) s += m_ds->rowValue(r, c).toDouble();
        m_valores << s;
    }
    if (m_model)
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (!horizontalHeader()->isSectionHidden(c) && horizontalHeader()->sectionSize(c) < anchoMinimo(c))
                horizontalHeader()->resizeSection(c, anchoMinimo(c));
    m_pie->update();
}

// Shows a cell's full text as a tooltip when the text does not fit: a text 95 wide needs 101, so
// it appears in a cell of 100. A tooltip supplied by the model goes first.
bool DbGrid::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *h = static_cast<QHelpEvent *>(e);
        const QModelIndex i = indexAt(h->pos());
        const QString texto = i.isValid() ? i.data(Qt::DisplayRole).toString() : QString();
        if (!texto.isEmpty() && i.data(Qt::ToolTipRole).isNull() &&
            fontMetrics().horizontalAdvance(texto) + 6 > visualRect(i).width()) {
            QToolTip::showText(h->globalPos(), texto, viewport(), visualRect(i));
            return true;
        }
    }
    return QTableView::viewportEvent(e);
}

void DbGrid::midaDatos()
{
    m_anchoDatos.clear();
    // Column numbers of the shown model are used below as columns of m_model, which holds only
    // when the proxy sits directly on it. In other cases no data widths are kept and only the sums
    // set a minimum.
    if (!m_model || !m_ds || !model() || m_proxy->sourceModel() != m_model) return;
    static const QList<int> medidos{QMetaType::Double, QMetaType::Int, QMetaType::LongLong, QMetaType::Float,
                                    QMetaType::QDate, QMetaType::QDateTime, QMetaType::QTime};
    const QFontMetrics fm(font());
    // The cell's text margins of the style, with room for the grid line.
    const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
    // At most the first 200 rows are measured, which bounds the cost of a pass that runs on every
    // model change. A wider value further down does not count.
    const int filas = std::min(model()->rowCount(), 200);
    for (int c = 0; c < model()->columnCount(); ++c) {
        const int campo = m_model->fieldOfColumn(c);
        if (campo < 0 || !medidos.contains(m_ds->field(campo).metaType)) continue;
        int ancho = 0;
        for (int r = 0; r < filas; ++r)
            ancho = std::max(ancho, fm.horizontalAdvance(model()->index(r, c).data(Qt::DisplayRole).toString()));
        if (ancho > 0) m_anchoDatos.insert(c, ancho + margen);
    }
}

int DbGrid::anchoMinimo(int columna) const
{
    return std::max(anchoSuma(columna), m_anchoDatos.value(columna, 0));
}

// Without a mask the sum gets English separators and two decimals: 1234.5 becomes 1,234.50.
QString DbGrid::textoSuma(int i) const
{
    // A summed column with a display mask shows its sum in that mask.
    if (m_model && i >= 0 && i < m_sumas.size())
        if (const QString m = m_model->mascara(m_sumas.at(i)); !m.isEmpty()) return NumberMask::format(m_valores.value(i), m);
    return QLocale(QLocale::English).toString(m_valores.value(i), 'f', 2);
}

// Measures in bold because the footer paints in bold. A sum 50 pixels wide asks for a column of
// 58, which leaves 52 for the text once the painter has taken its 6. Columns that are not summed
// give 0.
int DbGrid::anchoSuma(int columna) const
{
    if (!m_model || !m_ds || m_sumas.isEmpty()) return 0;
    const int campo = m_model->fieldOfColumn(columna);
    const int i = campo < 0 ? -1 : int(m_sumas.indexOf(m_ds->field(campo).name));
    if (i < 0) return 0;
    QFont f = font();
    f.setBold(true);
    // The footer draws the sum 2 pixels in from the left and 4 from the right of the column.
    return QFontMetrics(f).horizontalAdvance(textoSuma(i)) + 8;
}

// Reserves a strip for the footer below the viewport and lays the footer over it. With no sums,
// count or labels the height is 0 and the strip is given back.
void DbGrid::posicionePie()
{
    const int h = m_sumas.isEmpty() && m_conteo.isEmpty() && m_rotulos.isEmpty() ? 0 : fontMetrics().height() + 8;
    // Only the bottom margin is the footer's: the table keeps the top and left ones for its headers.
    const QMargins m = viewportMargins();
    // Changing the margins lays the table out again, which can come back here through
    // updateGeometries or resizeEvent; setting them only when the height differs ends that loop.
    if (m.bottom() != h) setViewportMargins(m.left(), m.top(), m.right(), h);
    const QRect r = contentsRect();
    // QRect::bottom() is the last pixel inside, hence the + 1: contents of height 300 from 0 end
    // at 299, and a footer of 24 starts at 276. A visible scroll bar of 15 moves it up to 261.
    m_pie->setGeometry(r.left(), r.bottom() - h + 1 - (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0),
                       r.width(), h);
}

void DbGrid::updateGeometries()
{
    // The table sets its header margins here and drops the footer's; put it back.
    QTableView::updateGeometries();
    if (m_pie) posicionePie();
}

void DbGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    posicionePie();
}

// Collects titles and values of the shown columns for export and printing. Rows come in the shown
// order, and only those the model has already fetched are included.
GridData DbGrid::datos(bool soloSeleccion) const
{
    GridData d;
    d.titulo = m_titulo;
    if (!model()) return d;
    const int cols = model()->columnCount();
    QList<int> visibles;
    for (int c = 0; c < cols; ++c)
        if (!isColumnHidden(c)) visibles << c;
    for (int c : visibles) d.headers << model()->headerData(c, Qt::Horizontal).toString();
    QList<int> filas;
    if (soloSeleccion && selectionModel()) {
        for (const QModelIndex &i : selectionModel()->selectedRows()) filas << i.row();
        // The selection model lists rows in the order of its ranges, not from top to bottom, so
        // they are sorted first.
        std::sort(filas.begin(), filas.end());
    }
    // Asking for the selection with no full row selected gives every row, so an export or copy
    // without a selection covers the whole grid.
    if (filas.isEmpty())
        for (int r = 0; r < model()->rowCount(); ++r) filas << r;
    for (int r : filas) {
        QVariantList l;
        // The edit value keeps its type, which htmlImpresion needs to align numbers.
        for (int c : visibles) l << model()->index(r, c).data(Qt::EditRole);
        d.rows << l;
    }
    return d;
}

QString DbGrid::textoCopia() const
{
    // A grid that selects cells copies the selected cells only, row by row and tab-separated,
    // so they paste back as they were.
    if (selectionBehavior() == QAbstractItemView::SelectItems && selectionModel()) {
        QModelIndexList celdas = selectionModel()->selectedIndexes();
        if (celdas.isEmpty() && currentIndex().isValid()) celdas << currentIndex();
        if (!celdas.isEmpty()) {
            QMap<int, QMap<int, QString>> filas;
            QSet<int> columnas;
            for (const QModelIndex &i : std::as_const(celdas)) {
                if (isColumnHidden(i.column())) continue;
                filas[i.row()][i.column()] = i.data(Qt::DisplayRole).toString();
                columnas.insert(i.column());
            }
            QList<int> cols(columnas.begin(), columnas.end());
            std::sort(cols.begin(), cols.end());
            QStringList lineas;
            for (auto f = filas.constBegin(); f != filas.constEnd(); ++f) {
                QStringList l;
                // A row without a cell in one of the columns gets an empty text there, which keeps
                // the columns lined up. Copying "a" from column 1 and "b" from column 3 of the
                // next row gives "a", tab, and then tab, "b".
                for (int c : std::as_const(cols)) l << f->value(c);
                lineas << l.join(QLatin1Char('\t'));
            }
            return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        }
    }
    GridData d = datos(true);
    return GridExport::texto(d);
}

void DbGrid::copiar()
{
    QApplication::clipboard()->setText(textoCopia());
}

// Turns on pasting and deleting through the caller's callbacks. Each call replaces the callbacks,
// but the menu is changed once, so the first call decides whether it has a delete entry and keeps
// the print and save entries.
void DbGrid::habiliteEdicion(std::function<void(const QString &)> pegar, std::function<void()> borrar, bool impresion)
{
    m_pegar = std::move(pegar);
    m_borrar = std::move(borrar);
    if (m_popup->findChild<QAction *>(QStringLiteral("pegar"))) return;
    auto accion = [this](const char *nombre) { return m_popup->findChild<QAction *>(QLatin1String(nombre)); };
    QAction *copia = accion("copiar"), *seleccion = accion("seleccionar");
    QAction *impresa = accion("preliminar"), *guardada = accion("guardar");
    for (QAction *a : m_popup->actions())
        if (a->isSeparator()) m_popup->removeAction(a);
    copia->setText(QStringLiteral("&Copiar"));
    seleccion->setText(QStringLiteral("Se&lecccionar todo"));
    impresa->setText(QStringLiteral("&Imprimir"));
    guardada->setText(QStringLiteral("&Guardar selección"));
    auto *pega = new QAction(QStringLiteral("&Pegar"), m_popup);
    pega->setObjectName(QStringLiteral("pegar"));
    connect(pega, &QAction::triggered, this, &DbGrid::pegar);
    // Both new entries are inserted just before the select-all one, so they end up in the order
    // paste, delete, select all.
    m_popup->insertAction(seleccion, pega);
    if (m_borrar) {
        auto *borra = new QAction(QStringLiteral("&Borrar"), m_popup);
        borra->setObjectName(QStringLiteral("borrar"));
        connect(borra, &QAction::triggered, this, &DbGrid::borrar);
        m_popup->insertAction(seleccion, borra);
    }
    if (!impresion) {
        m_popup->removeAction(impresa);
        m_popup->removeAction(guardada);
    }
}

// Must come after habiliteEdicion: without a paste callback it does nothing. Repeated calls are
// ignored, so the menu gets one cut entry.
void DbGrid::habiliteCorte()
{
    if (m_corte || !m_pegar) return;
    m_corte = true;
    auto *corta = new QAction(QStringLiteral("Cor&tar"), m_popup);
    corta->setObjectName(QStringLiteral("cortar"));
    connect(corta, &QAction::triggered, this, &DbGrid::cortar);
    m_popup->insertAction(m_popup->findChild<QAction *>(QStringLiteral("copiar")), corta);
}

void DbGrid::cortar()
{
    // The copy comes first, since the delete callback may change the cells that are to be copied.
    copiar();
    borrar();
}

void DbGrid::pegar()
{
    if (m_pegar) m_pegar(QApplication::clipboard()->text());
}

void DbGrid::borrar()
{
    if (m_borrar) m_borrar();
}

// Writes the open cell editor to the model and closes it. True means that there was nothing to
// confirm or that the model changed; false means that the editor was closed without the model
// reporting a change.
bool DbGrid::confirmeEdicion()
{
    if (state() != QAbstractItemView::EditingState || !model()) return true;
    // The focus may be in a part of the editor, such as the line edit inside a combo box. The walk
    // up stops at the viewport's direct child, which is the editor itself.
    QWidget *ed = QApplication::focusWidget();
    while (ed && ed->parentWidget() != viewport()) ed = ed->parentWidget();
    if (!ed) return true;
    // A delegate that refuses the text writes nothing to the model.
    bool escrita = false;
    const auto c = connect(model(), &QAbstractItemModel::dataChanged, this, [&escrita] { escrita = true; });
    emit itemDelegate()->commitData(ed);
    // The lambda holds a reference to a local variable, so the connection must be gone before the
    // function returns.
    disconnect(c);
    emit itemDelegate()->closeEditor(ed, QAbstractItemDelegate::NoHint);
    return escrita;
}

// Gives the cells row by row and from left to right, whatever the order of selection. With nothing
// selected the current cell stands in; hidden columns and read-only cells are left out.
QModelIndexList DbGrid::celdasEditablesSeleccionadas() const
{
    QModelIndexList l;
    if (!model()) return l;
    QModelIndexList sel = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (sel.isEmpty() && currentIndex().isValid()) sel << currentIndex();
    std::sort(sel.begin(), sel.end(), [](const QModelIndex &a, const QModelIndex &b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    for (const QModelIndex &i : std::as_const(sel))
        if (!isColumnHidden(i.column()) && (i.flags() & Qt::ItemIsEditable)) l << i;
    return l;
}

void DbGrid::pegueCeldas(const QString &texto, const std::function<int()> &nueva)
{
    if (!model()) return;
    // The rows pasted into are fixed first, in the shown order from the current one down (new
    // rows after the last), as data rows, so the order moving a row does not scatter them.
    const QModelIndex inicio = currentIndex();
    const int columna = inicio.isValid() ? inicio.column() : 0;
    // Text copied from a grid ends in a line break, which leaves an empty last piece. Such blank
    // pieces at the end are dropped, or they would take up a row or create one.
    QStringList filas = texto.split(QLatin1Char('\n'));
    while (!filas.isEmpty() && filas.last().trimmed().isEmpty()) filas.removeLast();
    QList<int> destino;
    // With 5 rows shown, row 3 current and 4 lines to paste, rows 3 and 4 are taken and the other
    // 2 lines call nueva. With no current cell the loop starts past the end, so each line needs a
    // new row.
    for (int v = inicio.isValid() ? inicio.row() : model()->rowCount(); v < model()->rowCount() && destino.size() < filas.size(); ++v)
        destino << filaDatos(model()->index(v, 0));
    for (int i = 0; i < filas.size(); ++i) {
        if (i >= destino.size()) {
            if (!nueva) break;
            // The callback must return a data row, not a shown one. A negative result gives
            // invalid indexes below, and the cells of that line are skipped.
            destino << nueva();
        }
        const QStringList celdas = filas[i].split(QLatin1Char('\t'));
        for (int j = 0; j < celdas.size(); ++j) {
            const QModelIndex c = indiceDatos(destino[i], columna + j);
            // A skipped cell still uses up its pasted value, so the following values stay in their
            // own columns.
            if (!c.isValid() || !(c.flags() & Qt::ItemIsEditable)) continue;
            QString v = celdas[j];
            v.remove(QLatin1Char('\r'));
            // An empty piece is written as a null variant rather than as an empty text.
            model()->setData(c, v.isEmpty() ? QVariant() : QVariant(v), Qt::EditRole);
        }
    }
}

void DbGrid::limpieCeldas()
{
    for (const QModelIndex &i : celdasEditablesSeleccionadas()) model()->setData(i, QVariant(), Qt::EditRole);
}

void DbGrid::seleccionarTodo()
{
    while (model() && model()->canFetchMore({})) model()->fetchMore({});
    selectAll();
}

// Prints every fetched row, whatever the selection. Title, headers and cells are escaped, so that
// signs such as < in the data don't break the table.
QString DbGrid::htmlImpresion() const
{
    GridData d = datos(false);
    QString h = QStringLiteral("<html><body style=\"font-family: Arial; font-size: 8pt;\">");
    if (!m_titulo.isEmpty()) h += QStringLiteral("<h3>") + m_titulo.toHtmlEscaped() + QStringLiteral("</h3>");
    h += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>");
    for (const QString &c : d.headers) h += QStringLiteral("<th bgcolor=\"#dddddd\">") + c.toHtmlEscaped() + QStringLiteral("</th>");
    h += QStringLiteral("</tr>");
    for (const QVariantList &r : d.rows) {
        h += QStringLiteral("<tr>");
        for (const QVariant &v : r) {
            const bool num = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
            const QString t = v.typeId() == QMetaType::Double ? QLocale(QLocale::English).toString(v.toDouble(), 'f', 2)
                                                              : GridExport::celda(v);
            h += (num ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + t.toHtmlEscaped() + QStringLiteral("</td>");
        }
        h += QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table><p>Impreso: ") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) +
         QStringLiteral("</p></body></html>");
    return h;
}

QTextDocument *DbGrid::documentoImpresion(QObject *parent) const
{
    auto *doc = new QTextDocument(parent);
    doc->setHtml(htmlImpresion());
    return doc;
}

// The printer is declared before the dialog and so outlives it, and the document belongs to the
// dialog and goes with it.
void DbGrid::vistaPreliminar()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dlg(&printer, this);
    QTextDocument *doc = documentoImpresion(&dlg);
    // The preview asks for painting again when its page settings change; the document is built
    // once and printed anew each time.
    connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [doc](QPrinter *p) { doc->print(p); });
    dlg.exec();
}

bool DbGrid::guardarComo(const QString &nombre)
{
    QString elegido;
    QString archivo = dialogs().saveFileName(QStringLiteral("Guardar como"), nombre, GridExport::filtro(), &elegido);
    if (archivo.isEmpty()) return false;
    bool conocido = false;
    GridExport::Format f = GridExport::formato_de_filtro(elegido, &conocido);
    // A recognised filter in the dialog decides the format, even against the extension typed; the
    // file name decides only when the filter is not recognised. The extension is then fitted to
    // that format.
    if (!conocido) f = GridExport::formato_de(archivo);
    archivo = GridExport::con_extension(archivo, f);
    return exporte(archivo, f);
}

// Writes the selected rows, or all of them if none is selected. A failure is shown to the user
// here, so the caller only needs the false result.
bool DbGrid::exporte(const QString &archivo, GridExport::Format f)
{
    QString error;
    if (!GridExport::escriba(datos(true), archivo, f, &error)) {
        dialogs().message(DialogService::Error, error);
        return false;
    }
    return true;
}
