/*
 * Gives query windows their common frame: captioned fields on top, a body that takes the spare
 * height and a row of buttons. A window built on it adds fields, grids, buttons and keys with
 * these helpers and then calls termine, which puts the event filter on the children built so far.
 * From then on a registered key pressed in a child goes through eventFilter to keyPressEvent,
 * which confirms a date being typed before running the action; buttons do the same. m_cerrando
 * silences focus and activation calls still queued when cierre_ventana starts closing.
 */
#include "shell/ui/ventanaconsulta.h"

#include "shell/ui/ventanas.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/listas.h"

#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QFontMetrics>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVBoxLayout>

VentanaConsulta::VentanaConsulta(const QString &clase, const QString &titulo, QWidget *parent) : QWidget(parent)
{
    setObjectName(clase);
    setWindowTitle(titulo);
    setFocusPolicy(Qt::StrongFocus);
    auto *lay = new QVBoxLayout(this);
    m_cabecera = new QGridLayout;
    lay->addLayout(m_cabecera);
    m_cuerpo = new QVBoxLayout;
    lay->addLayout(m_cuerpo, 1);
    QFrame *panel = Ventanas::panel_botones(this, &m_botones);
    // This stretch stays the last item: agregue_boton inserts just before it, so the buttons line
    // up in the order they are added.
    m_botones->addStretch(1);
    lay->addWidget(panel);
}

QPushButton *VentanaConsulta::boton(const QString &nombre) const
{
    return findChild<QPushButton *>(nombre);
}

void VentanaConsulta::tamano(int ancho, int alto)
{
    resize(ancho, alto);
    setProperty("tamano_fijo", true);
}

// A field takes two grid columns: with columna 2 the caption is in 2 and the value in 3. Without a
// caption the value still goes in columna + 1.
QLabel *VentanaConsulta::valor(const QString &titulo, const QString &nombre, int fila, int columna, const QString &texto)
{
    if (!titulo.isEmpty()) m_cabecera->addWidget(new QLabel(titulo, this), fila, columna);
    auto *v = new QLabel(texto, this);
    v->setObjectName(nombre);
    v->setFrameShape(QFrame::StyledPanel);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cabecera->addWidget(v, fila, columna + 1);
    return v;
}

void VentanaConsulta::campo(const QString &titulo, QWidget *w, int fila, int columna)
{
    if (!titulo.isEmpty()) m_cabecera->addWidget(new QLabel(titulo, this), fila, columna);
    m_cabecera->addWidget(w, fila, columna + 1);
}

CampoFecha *VentanaConsulta::fecha(const QDate &d, const QString &nombre, const QString &campo)
{
    auto *e = new CampoFecha(campo, this);
    e->setObjectName(nombre);
    e->setDate(d);
    e->setMaximumWidth(110);
    return e;
}

// Key and modifiers share one int because Qt keeps the modifiers in bits above the key codes:
// Ctrl+F5 is 0x01000034 | 0x04000000 = 0x05000034. The lookups strip KeypadModifier, so a key
// registered with it would not match.
void VentanaConsulta::tecla(int key, std::function<void()> accion, Qt::KeyboardModifiers m)
{
    m_teclas.insert(key | int(m), std::move(accion));
}

QPushButton *VentanaConsulta::agregue_boton(const QString &texto, const QString &nombre, std::function<void()> accion)
{
    auto *b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    b->setFocusPolicy(Qt::NoFocus);
    m_botones->insertWidget(m_botones->count() - 1, b);
    // The buttons take no focus, so a date being typed is read first here too.
    connect(b, &QPushButton::clicked, this, [this, accion = std::move(accion)] {
        if (auto *f = qobject_cast<CampoFecha *>(focusWidget()); f && !f->confirme()) return;
        accion();
    });
    return b;
}

DbGrid *VentanaConsulta::grilla(ClientDataSet *ds, const QStringList &campos, const QStringList &titulos, const QString &archivo,
                               const QString &tituloImpresion)
{
    auto *g = new DbGrid(this);
    g->setObjectName(QStringLiteral("grilla"));
    g->setDataSet(ds, campos, titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setTiempoBusqueda(fdm->duracion_busqueda > 0 ? fdm->duracion_busqueda : 2000);
    g->setTituloImpresion(tituloImpresion.isEmpty() ? windowTitle() : tituloImpresion);
    Ventanas::estilo_grilla(g);
    ajuste_columnas(g);
    // The menu's save action is rewired to propose archivo. Its connections to the grid are
    // dropped first; otherwise a handler the grid had there would run on the same click.
    if (QAction *a = g->popup()->findChild<QAction *>(QStringLiteral("guardar"))) {
        QObject::disconnect(a, &QAction::triggered, g, nullptr);
        QObject::connect(a, &QAction::triggered, g, [g, archivo] { g->guardarComo(archivo); });
    }
    m_cuerpo->addWidget(g, 1);
    return g;
}

void VentanaConsulta::cierre_ventana()
{
    m_cerrando = true;
    Ventanas::cierre(this);
}

void VentanaConsulta::abra_clase(const QString &clase, bool modal)
{
    if (clase.isEmpty()) return;
    Ventanas::Apertura a;
    if (modal) a.modo = Ventanas::Modo::Modal;
    Ventanas::abra(clase, this, a);
}

// Gives rows of the data set, not of the screen: under a sorting or filtering proxy each selected
// row is mapped to its source, so screen row 0 may give 7. The order is the selection's, not
// sorted.
QList<int> VentanaConsulta::filas_seleccionadas(DbGrid *g)
{
    QList<int> l;
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(g->model());
    for (const QModelIndex &i : g->selectionModel()->selectedRows()) {
        const int r = proxy ? proxy->mapToSource(i).row() : i.row();
        if (!l.contains(r)) l << r;
    }
    return l;
}

void VentanaConsulta::dinero(DbGrid *g, const QStringList &campos)
{
    for (const QString &c : campos) g->dataSetModel()->setMascara(c, QStringLiteral("#,##0.00"));
}

namespace {
// Runs the column fitting again whenever the grid's viewport changes size (the grid's own resize
// comes before its viewport has the new width).
class AlRedimensionar : public QObject
{
public:
    AlRedimensionar(QObject *padre, std::function<void()> f) : QObject(padre), m_f(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize) m_f();
        return false;
    }

private:
    std::function<void()> m_f;
};
} // namespace

// Fits the columns to their content, capped at 260 pixels except where a footer total needs more,
// then trims text columns if the whole does not fit. It runs here, on each model reset and on each
// resize of the viewport, so the grid must already have its data set.
void VentanaConsulta::ajuste_columnas(DbGrid *g)
{
    auto ajuste = [g] {
        g->resizeColumnsToContents();
        QFont negrita = g->font();
        negrita.setBold(true);
        const QFontMetrics fm(negrita);
        ClientDataSet *ds = g->dataSet();
        const int n = g->model()->columnCount();
        QList<int> anchos(n), pisos(n);
        QList<bool> sumadas(n);
        bool con_sumas = false;
        for (int c = 0; c < n; ++c) {
            const int f = g->dataSetModel()->fieldOfColumn(c);
            sumadas[c] = f >= 0 && ds && g->esSumada(ds->field(f).name);
            con_sumas |= sumadas[c];
            // A stretched last column counts with what it shows, not the spare width it was given.
            const bool estirada = c == n - 1 && g->horizontalHeader()->stretchLastSection();
            int ancho = std::min(estirada ? std::max(g->horizontalHeader()->sectionSizeHint(c),
                                                     static_cast<QAbstractItemView *>(g)->sizeHintForColumn(c))
                                          : g->columnWidth(c),
                                 260);
            const double suma = f >= 0 && ds ? g->suma(ds->field(f).name) : 0;
            if (suma != 0) ancho = std::max(ancho, fm.horizontalAdvance(NumberMask::format(suma, QStringLiteral("#,##0.00"))) + 16);
            anchos[c] = ancho;
            // The floor is the heading plus 12 pixels, or the column's own width when that is
            // smaller.
            pisos[c] = std::min(ancho, fm.horizontalAdvance(g->model()->headerData(c, Qt::Horizontal).toString()) + 12);
        }
        // A grid with footer sums narrows its text columns, widest first and never below their
        // headings, so the summed amounts at its right stay in view.
        int exceso = con_sumas && g->viewport()->width() > 0 ? -g->viewport()->width() : 0;
        if (exceso) {
            for (int c = 0; c < n; ++c)
                if (!g->isColumnHidden(c)) exceso += anchos[c];
        }
        // Takes up to 8 pixels at a time from the widest text column, so wide ones level out
        // together. With 400 visible and widths 260, 150 and a summed 120 the excess is 130: the
        // first falls to 148, then both end at 140, if their headings allow it. When no text
        // column is above its floor the loop stops and the grid stays wider than the view.
        while (exceso > 0) {
            int mayor = -1;
            for (int c = 0; c < n; ++c)
                if (!sumadas[c] && !g->isColumnHidden(c) && anchos[c] > pisos[c] && (mayor < 0 || anchos[c] > anchos[mayor])) mayor = c;
            if (mayor < 0) break;
            const int quita = std::min({exceso, anchos[mayor] - pisos[mayor], 8});
            anchos[mayor] -= quita;
            exceso -= quita;
        }
        for (int c = 0; c < n; ++c) g->setColumnWidth(c, anchos[c]);
    };
    connect(g->dataSetModel(), &QAbstractItemModel::modelReset, g, ajuste);
    g->viewport()->installEventFilter(new AlRedimensionar(g, ajuste));
    ajuste();
}

QCheckBox *VentanaConsulta::filtros(DbGrid *g, int fila, int columna)
{
    auto *c = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    c->setObjectName(QStringLiteral("filtros"));
    connect(c, &QCheckBox::toggled, g, &DbGrid::setFiltrosVisibles);
    m_cabecera->addWidget(c, fila, columna);
    return c;
}

bool VentanaConsulta::sin_filtros(DbGrid *g)
{
    return !g->filtrosVisibles();
}

// The field is looked up at each call, so a missing one colours nothing, and values are compared
// as text. The rule keeps the data set the grid has now, so set that first; a second call replaces
// the first rule.
void VentanaConsulta::fila_roja(DbGrid *g, const QString &campo, const QString &valor)
{
    ClientDataSet *ds = g->dataSet();
    g->dataSetModel()->estiloFila = [ds, campo, valor](int fila, int role) -> QVariant {
        const int c = ds->fieldIndex(campo);
        if (role == Qt::ForegroundRole && c >= 0 && ds->rowValue(fila, c).toString() == valor) return QBrush(Qt::red);
        return {};
    };
}

QString VentanaConsulta::dinero(const QVariant &v)
{
    return NumberMask::format(v.toDouble(), QStringLiteral("#,##0.00"));
}

void VentanaConsulta::archivo_exportacion(DbGrid *grilla, const QString &nombre)
{
    grilla->setProperty("nombre_archivo", nombre);
}

bool VentanaConsulta::abra(ClientDataSet &ds, const QString &sql, const QVariantList &params)
{
    return Listas::abra(ds, sql, params);
}

// Call it last: children created afterwards get no filter, and their keys reach the window only
// when they leave them unhandled.
void VentanaConsulta::termine()
{
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
}

void VentanaConsulta::keyPressEvent(QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    auto it = m_teclas.constFind(e->key() | int(m));
    if (it != m_teclas.constEnd()) {
        // A date typed but not yet left is read first: the action uses it, or a refused one stops it.
        if (auto *f = qobject_cast<CampoFecha *>(focusWidget()); f && !f->confirme()) return;
        // Copied out of the table, so an action that changes the table does not destroy the
        // function being run.
        const auto accion = it.value();
        accion();
        return;
    }
    if (e->key() == Qt::Key_Escape && m == Qt::NoModifier) {
        cierre_ventana();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The focused child gets a key before its parent and could consume it; returning true keeps
// registered keys and plain Escape from reaching the child at all. Other keys go on to it as
// usual.
bool VentanaConsulta::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o != this) {
        auto *k = static_cast<QKeyEvent *>(e);
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        if (m_teclas.contains(k->key() | int(m)) || (k->key() == Qt::Key_Escape && m == Qt::NoModifier)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void VentanaConsulta::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A modal window opens centred over the window that opened it.
    if (isWindow() && parentWidget() && !m_mostrada) {
        // Done on the first showing only, so a later one does not move the window back. Over a
        // 1000 x 800 window at 0,0, with its centre at 499,399, one of 600 x 400 goes to 199,199.
        const QRect sobre = parentWidget()->window()->geometry();
        move(sobre.center() - QPoint(width() / 2, height() / 2));
    }
    // Queued so that focus given during the showing counts. If none landed inside, the next widget
    // in the focus chain gets it when it belongs here and accepts focus; otherwise the window
    // itself does, which its StrongFocus policy allows, so the registered keys still arrive.
    QTimer::singleShot(0, this, [this] {
        if (!m_cerrando && !isAncestorOf(QApplication::focusWidget())) {
            QWidget *primero = nextInFocusChain();
            if (primero && isAncestorOf(primero) && primero->focusPolicy() != Qt::NoFocus) primero->setFocus();
            else setFocus();
        }
    });
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (marco && !m_enMarco) {
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, [this] {
            if (!m_cerrando) activada();
        });
    }
    // The first showing is an activation too (the frame may have been activated before this).
    if (!m_mostrada) {
        m_mostrada = true;
        QTimer::singleShot(0, this, [this] {
            if (!m_cerrando) activada();
        });
    }
}
