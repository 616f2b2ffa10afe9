/*
 * Searches articles and shows them in a grid, from which the user picks one or several or, in
 * maintenance mode, changes them. Each search goes through reabra: the controls are copied to
 * m_core, m_core prepares the dataset, and the grid is bound again. Most actions meet in
 * keyPressEvent, reached from the keyboard, from an event filter on the child widgets and from
 * buttons that send a made-up key. Codes travel to other windows in fields of fdm and fdmart, set
 * just before the window opens. Activating this window clears fdm->articulo_seleccionado, except
 * once it is closing.
 */
#include "catalog/ui/buscarti.h"

#include "catalog/dmart.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Ventanas;

namespace {
// Fields and titles pair up by position, fifteen of each. The order is also the grid's column
// order: the constructor hides columns by their index in this list, and reabra widens column 1,
// which is DES.
const QStringList kCampos = {"CODIGO", "DES",    "REF",      "GRUPO",    "SUBGR",  "MARCA",  "FABRICANTE", "UNIDAD",
                             "TIVA",   "IVA",    "CONSUMO",  "EXISTENC", "EXISTEN", "PRECIO", "CLASE"};
const QStringList kTitulos = {"Artículo", "Descripción", "Cód.Barras", "Grupo",       "Subg",
                              "Marca",    "Fabrica",     "Unidad",     "Tarifa",      "IVA%",
                              "Consumo",  "Exist.Cajas", "Exist. unidades", "Precio", "Clase"};

// Rows by the article's state: inactive red, not for sale blue, backorder fuchsia.
class ColorEstado : public QStyledItemDelegate
{
public:
    ColorEstado(DbGrid *g) : QStyledItemDelegate(g), m_grilla(g) {}

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        // Runs first because it fills in the whole option, palette included; a colour set before
        // it would be lost.
        QStyledItemDelegate::initStyleOption(o, i);
        ClientDataSet *ds = m_grilla->dataSet();
        QModelIndex s = i;
        // The view may hand over an index of the sorted or filtered model, whose row numbers
        // differ from the dataset's, so it is mapped back before the state is read.
        if (auto *p = qobject_cast<const QSortFilterProxyModel *>(i.model())) s = p->mapToSource(i);
        const int col = ds ? ds->fieldIndex(QStringLiteral("ESTADO")) : -1;
        // Without an ESTADO field, or for a row outside the loaded records, the text keeps its
        // normal colour.
        if (col < 0 || s.row() < 0 || s.row() >= ds->recordCount()) return;
        const QString e = ds->rowValue(s.row(), col).toString().trimmed();
        if (e == QLatin1String("I")) o->palette.setColor(QPalette::Text, Qt::red);
        else if (e == QLatin1String("N")) o->palette.setColor(QPalette::Text, Qt::blue);
        else if (e == QLatin1String("B")) o->palette.setColor(QPalette::Text, Qt::magenta);
    }

private:
    DbGrid *m_grilla;
};

QString conf(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QString::fromUtf8(m), QString::fromUtf8(c), QString::fromUtf8(p));
}
} // namespace

TFBuscarti::TFBuscarti(QWidget *parent) : QWidget(parent), m_ds(std::make_unique<ClientDataSet>())
{
    setObjectName(QStringLiteral("TFBuscarti"));
    setWindowTitle(QStringLiteral("Busqueda de artículos"));
    dimensione_hija(this, 145, 135);
    fdm->ConfigurarProviders(this);
    // Comes before the controls are created, because their first state is read from m_core: the
    // word search, the maintenance mode, the text and the multiple selection.
    m_core.tome_apertura();

    m_texto = new QLineEdit(this);
    m_texto->setObjectName(QStringLiteral("texto"));
    m_texto->setMaxLength(300);
    auto *bBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    bBuscar->setObjectName(QStringLiteral("Buscar"));
    bBuscar->setAutoDefault(false);
    connect(bBuscar, &QPushButton::clicked, this, &TFBuscarti::Buscar);
    m_cualquier = new QCheckBox(QStringLiteral("Buscar cualquier palabra"), this);
    m_cualquier->setObjectName(QStringLiteral("cualquier_palabra"));
    m_cualquier->setChecked(true);
    m_palabras = new QCheckBox(QStringLiteral("Busqueda por palabras"), this);
    m_palabras->setObjectName(QStringLiteral("por_palabras"));
    m_palabras->setChecked(m_core.por_palabras);
    m_filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    m_filtros->setObjectName(QStringLiteral("habilitar_filtros"));
    m_inactivos = new QCheckBox(QStringLiteral("Mostrar inactivos"), this);
    m_inactivos->setObjectName(QStringLiteral("mostrar_inactivos"));
    // Outside maintenance the box is hidden and stays unchecked, so tome_valores reports false and
    // inactive articles are not asked for.
    m_inactivos->setVisible(m_core.mantenimiento);
    connect(m_inactivos, &QCheckBox::clicked, this, &TFBuscarti::Buscar);

    auto *grupo = new QGroupBox(QStringLiteral("Buscar por : "), this);
    auto *lg = new QHBoxLayout(grupo);
    // The position in this list is the value tome_valores stores in m_core.modo: 0 code, 1
    // description, 2 additional, 3 bar code. Reordering the captions would change what each button
    // searches by.
    const QStringList modos = {QStringLiteral("Códig&o"), QStringLiteral("Descri&pción"), QStringLiteral("&Adicional"),
                               QStringLiteral("Cod. &Barras")};
    for (int i = 0; i < modos.size(); ++i) {
        auto *r = new QRadioButton(modos[i], grupo);
        r->setObjectName(QStringLiteral("modo%1").arg(i));
        lg->addWidget(r);
        m_modos << r;
    }
    m_modos[2]->setChecked(true);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Buscar:"), this));
    arriba->addWidget(m_texto, 1);
    arriba->addWidget(bBuscar);
    arriba->addWidget(grupo);
    auto *casillas = new QVBoxLayout;
    casillas->addWidget(m_cualquier);
    casillas->addWidget(m_palabras);
    auto *casillas2 = new QVBoxLayout;
    casillas2->addWidget(m_filtros);
    casillas2->addWidget(m_inactivos);
    arriba->addLayout(casillas);
    arriba->addLayout(casillas2);

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grilla->setTituloImpresion(windowTitle());
    m_grilla->setItemDelegate(new ColorEstado(m_grilla));
    estilo_grilla(m_grilla);
    // A setting of 3 is passed on as 3000; zero or less leaves the grid's own time in force.
    if (fdm->duracion_busqueda > 0) m_grilla->setTiempoBusqueda(fdm->duracion_busqueda * 1000);
    if (QAction *g = m_grilla->popup()->findChild<QAction *>(QStringLiteral("guardar"))) {
        // The grid's own handler is removed first; otherwise one click on the menu entry would run
        // both it and the handler below, which supplies the file name.
        disconnect(g, &QAction::triggered, m_grilla, nullptr);
        connect(g, &QAction::triggered, this, [this] { m_grilla->guardarComo(QStringLiteral("BusArti")); });
    }
    connect(m_filtros, &QCheckBox::toggled, m_grilla, &DbGrid::setFiltrosVisibles);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_core.mantenimiento) Modificar();
        else Selecciona();
    });

    m_panel = new QLabel(QStringLiteral("Para ubicar un artículo seleccione la columna por la que lo quiere ubicar y "
                                        "digite parte del dato del artículo a buscar."),
                         this);
    m_panel->setObjectName(QStringLiteral("ayuda"));

    QHBoxLayout *f = nullptr;
    QFrame *botones = panel_botones(this, &f);
    struct B
    {
        const char *texto, *nombre;
        std::function<void()> accion;
    };
    // The function key buttons without a method of their own send a made-up key event, so access
    // checks and shared fields are handled just once, in keyPressEvent. A change made to a key
    // there applies to its button too.
    const QList<B> bs = {
        {"F3:Eliminar", "Eliminar", [this] { Eliminar(); }},
        {"F4:Modificar", "Modificar", [this] { Modificar(); }},
        {"F5:Nuevo", "Nuevo", [this] { tecla(new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier)); }},
        {"F6:V.Cliente", "VCliente", [this] { tecla(new QKeyEvent(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier)); }},
        {"F7:Movmto", "Movmto", [this] { tecla(new QKeyEvent(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier)); }},
        {"F8:Existencia", "Existencia", [this] { tecla(new QKeyEvent(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier)); }},
        {"SF8:Lote/Serial", "LoteSerial",
         [this] { tecla(new QKeyEvent(QEvent::KeyPress, Qt::Key_F8, Qt::ShiftModifier)); }},
        {"F9:Precios", "Precios", [this] { tecla(new QKeyEvent(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier)); }},
        {"F11:Rótulos", "Rotulos", [this] { tecla(new QKeyEvent(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier)); }},
        {"F12:V. Año", "VAno", [this] { tecla(new QKeyEvent(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier)); }},
        {"Lista Arti", "ListaArti",
         [this] {
             const QString c = codigo_actual();
             if (c.isEmpty()) return;
             fdm->articulo_seleccionado = c;
             abra(QStringLiteral("Tflistartmas"));
         }},
        {"Actualizar", "Actualizar", [this] { Actualizar(); }},
        {"Sel. varios", "SelVarios", [this] { SelVarios(); }},
        {"Selecciona", "Selecciona", [this] { Selecciona(); }},
    };
    for (const B &b : bs) {
        // The qualification is needed: inside this class a plain boton means the member that looks
        // a button up by name. The same holds for abra.
        QPushButton *p = Ventanas::boton(f, QString::fromUtf8(b.texto), QString::fromUtf8(b.nombre));
        p->setMinimumWidth(p->fontMetrics().horizontalAdvance(p->text()) + 14);
        connect(p, &QPushButton::clicked, this, b.accion);
    }
    f->addStretch(1);
    connect(Ventanas::boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &TFBuscarti::cierre_ventana);
    // Both lookups are used without a null check, so these names must match the ones in the button
    // list above.
    boton(QStringLiteral("Selecciona"))->setVisible(!m_core.mantenimiento);
    boton(QStringLiteral("SelVarios"))->setEnabled(m_core.seleccion_multiple);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(m_grilla, 1);
    lay->addWidget(m_panel);
    lay->addWidget(botones);

    // Columns shown by configuration and rights.
    m_timer.setInterval(1000);
    m_timer.setSingleShot(false);
    // The timer repeats, so it stops itself to search once per start. Fewer than three characters
    // search nothing: "AB" is ignored, "ABC" reloads the grid.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timer.stop();
        if (m_texto->text().size() >= 3) reabra();
    });
    // Starting a running timer begins its second again, so the search comes one second after the
    // last keystroke and not once per letter.
    connect(m_texto, &QLineEdit::textEdited, this, [this] {
        if (conf("INVENTARIO", "ARTICULOS", "BUSCAR AUTOMATICAMENTE AL DIGITAR TEXTO A BUSCAR") == QLatin1String("SI"))
            m_timer.start();
    });
    m_enBusqueda = conf("INVENTARIO", "ARTICULOS", "UBICAR CURSOR INCIALMENTE EN LA CASILLA DE BUSQUEDA O EN LA GRILLA DE DATOS") ==
                   QLatin1String("BUSQUEDA");

    m_texto->setText(m_core.texto);
    // Done once the form is complete, because only widgets that already exist are found. Through
    // the filter the function keys work whichever of these controls has the focus.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
    m_texto->installEventFilter(this);

    // The first load comes before the column settings below, which act on columns the grid gets
    // when its dataset is bound.
    reabra();
    // Stock shows only with the setting at "SI" and access to option 4. The boxes column also
    // depends on this result, so a user without that access sees neither column, whatever the
    // second setting says.
    const bool unidades = conf("FACTURACION", "ARTICULOS", "VER EXISTENCIA EN CONSULTA ARTICULOS") == QLatin1String("SI") &&
                          m_core.acceso(4, false);
    const bool cajas = unidades && conf("FACTURACION", "ARTICULOS", "VER EXISTENCIA EN CAJAS Y UNIDADES EN CONSULTA DE ARTICULOS") ==
                                       QLatin1String("SI");
    m_grilla->setColumnHidden(kCampos.indexOf(QStringLiteral("CONSUMO")),
                              conf("FACTURACION", "FACTURAS", "OCULTAR IMPUESTO AL CONSUMO EN ARTICULOS") == QLatin1String("SI"));
    m_grilla->setColumnHidden(kCampos.indexOf(QStringLiteral("EXISTEN")), !unidades);
    m_grilla->setColumnHidden(kCampos.indexOf(QStringLiteral("EXISTENC")), !cajas);
    // The price needs an explicit "SI" to appear, so a setting without a value hides it. The
    // consumption tax works the other way round and is hidden only on "SI".
    m_grilla->setColumnHidden(kCampos.indexOf(QStringLiteral("PRECIO")),
                              conf("FACTURACION", "ARTICULOS", "VER PRECIO EN CONSULTA DE ARTICULOS") != QLatin1String("SI"));
    if (!m_core.codigo_ubicar.isEmpty()) ubique(m_core.codigo_ubicar);
}

TFBuscarti::~TFBuscarti()
{
    m_timer.stop();
    if (m_ds) m_ds->close();
}

QPushButton *TFBuscarti::boton(const QString &nombre) const
{
    return findChild<QPushButton *>(nombre);
}

// Returns an empty string when the grid has no current row. Modificar and abra_con_acceso stop on
// that, while Selecciona passes the empty code on.
QString TFBuscarti::codigo_actual() const
{
    const int fila = m_grilla->filaActual();
    if (fila < 0) return {};
    return m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("CODIGO"))).toString();
}

void TFBuscarti::tome_valores()
{
    m_core.texto = m_texto->text();
    m_core.cualquier_palabra = m_cualquier->isChecked();
    m_core.por_palabras = m_palabras->isChecked();
    m_core.mostrar_inactivos = m_inactivos->isChecked();
    for (int i = 0; i < m_modos.size(); ++i)
        if (m_modos[i]->isChecked()) m_core.modo = i;
}

// Reads the controls again on each call, so a search uses what is on screen at that moment.
// Binding the dataset again also drops a sort chosen by the user and moves the cursor, so a caller
// that wants to keep its place has to save the code first, as Actualizar does.
void TFBuscarti::reabra()
{
    tome_valores();
    FbConnection::guarded([&] {
        m_core.prepare(*m_ds);
        m_ds->open();
    });
    m_grilla->setDataSet(m_ds.get(), kCampos, kTitulos);
    m_grilla->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); // the statement's order
    m_grilla->setColumnWidth(1, 300);
    // The cursor starts on the first row, so Enter, F4 and the other keys act on a row at once;
    // the row is not marked for "Sel. varios".
    if (m_grilla->model()->rowCount() > 0)
        m_grilla->selectionModel()->setCurrentIndex(m_grilla->model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

// Looks for the code row by row and loads more records when it runs past those in memory. With 100
// loaded, row 100 triggers fetchMore; the search goes on if records were added and gives up when
// there are none. A code that is not in the result therefore costs reading all of it.
void TFBuscarti::ubique(const QString &codigo)
{
    if (codigo.isEmpty() || !m_ds->active()) return;
    const int col = m_ds->fieldIndex(QStringLiteral("CODIGO"));
    for (int r = 0;; ++r) {
        if (r >= m_ds->recordCount() && !m_ds->fetchMore()) return;
        if (r >= m_ds->recordCount()) return;
        if (m_ds->rowValue(r, col).toString() == codigo) {
            // The search may have loaded records through the dataset, so the grid is brought up to
            // date before its model is asked for the row.
            m_grilla->refresque();
            QModelIndex i = m_grilla->dataSetModel()->index(r, 0);
            // The dataset row is turned into the row of the sorted or filtered view. If a filter
            // hides the article the index is invalid and the cursor stays where it was.
            if (auto *orden = qobject_cast<QSortFilterProxyModel *>(m_grilla->model())) i = orden->mapFromSource(i);
            if (i.isValid()) m_grilla->setCurrentIndex(i);
            return;
        }
    }
}

// The focus moves to the grid, so the next Enter acts on the current row instead of searching
// again.
void TFBuscarti::Buscar()
{
    reabra();
    m_grilla->setFocus();
}

void TFBuscarti::Actualizar()
{
    // Saved before the reload, which puts the cursor on the first row. If the article is no longer
    // in the result, as after a deletion, the cursor stays there.
    const QString c = codigo_actual();
    reabra();
    ubique(c);
}

void TFBuscarti::Selecciona()
{
    if (m_core.mantenimiento) return;
    // The result is stored before closing; cierre_ventana then sets the flag that keeps a late
    // activation from clearing it.
    fdm->articulo_seleccionado = codigo_actual();
    cierre_ventana();
}

// Collects the codes of the marked rows, not of the current one, so with nothing marked an empty
// list is handed over. Each view row is mapped to its dataset row, and rows outside the loaded
// records are skipped.
void TFBuscarti::SelVarios()
{
    if (!m_core.seleccion_multiple) return;
    // The marked rows in the grid's order of marking.
    QStringList codigos;
    const int col = m_ds->fieldIndex(QStringLiteral("CODIGO"));
    const QModelIndexList filas = m_grilla->selectionModel() ? m_grilla->selectionModel()->selectedRows() : QModelIndexList();
    for (const QModelIndex &i : filas) {
        QModelIndex s = i;
        if (auto *p = qobject_cast<QSortFilterProxyModel *>(m_grilla->model())) s = p->mapToSource(i);
        if (s.row() >= 0 && s.row() < m_ds->recordCount()) codigos << m_ds->rowValue(s.row(), col).toString();
    }
    TBuscarti::seleccione_varios(codigos);
    cierre_ventana();
}

void TFBuscarti::Eliminar()
{
    const QString c = codigo_actual();
    const int fila = m_grilla->filaActual();
    const QString d = fila >= 0 ? m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("DES"))).toString() : QString();
    // A refused access closes this window and a completed deletion reloads the list; on another
    // result the window stays as it is.
    const TBuscarti::Borrado r = m_core.elimine(c, d);
    if (r == TBuscarti::Borrado::SinAcceso) {
        cierre_ventana();
        return;
    }
    if (r == TBuscarti::Borrado::Hecho) Actualizar();
}

void TFBuscarti::Modificar()
{
    const QString c = codigo_actual();
    if (c.isEmpty()) return;
    fdm->articulo_seleccionado = c;
    abra(QStringLiteral("TFEditararti"));
}

void TFBuscarti::abra(const QString &clase)
{
    Ventanas::abra(clase, this);
}

// Access is checked before the row, so a refusal closes the window even when no article is
// current. The callback that fills the shared fields runs last, just before opening, and an
// attempt that stops earlier leaves them untouched.
void TFBuscarti::abra_con_acceso(int opcion, const QString &clase, const std::function<void()> &antes)
{
    if (!m_core.acceso(opcion)) {
        cierre_ventana();
        return;
    }
    const QString c = codigo_actual();
    if (c.isEmpty()) return;
    antes();
    abra(clase);
}

void TFBuscarti::cierre_ventana()
{
    // Set before anything else: closing can activate the window once more, and the activation
    // handler would then erase the code just chosen.
    m_cerrando = true;
    m_timer.stop();
    cierre(this);
}

// Takes ownership of the event and deletes it, so it must be created with new. Events delivered by
// Qt go straight to keyPressEvent instead.
void TFBuscarti::tecla(QKeyEvent *e)
{
    keyPressEvent(e);
    delete e;
}

void TFBuscarti::keyPressEvent(QKeyEvent *e)
{
    // The keypad flag is removed so that Enter on the numeric keypad counts as a key without
    // modifiers.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    // Read once up front and captured by value below, so each callback stores the article that was
    // current when the key was pressed.
    const QString c = codigo_actual();
    if (m == Qt::ShiftModifier) {
        switch (e->key()) {
        case Qt::Key_F8:
            abra_con_acceso(4, QStringLiteral("Tfbuscdocserial"), [c] { fdmart->texto_busqueda = c; });
            return;
        case Qt::Key_F6:
            if (c.isEmpty()) return;
            fdm->articulo_precios = c;
            abra(QStringLiteral("Tfdatosadicart"));
            return;
        case Qt::Key_F12: m_texto->setFocus(); return;
        default: QWidget::keyPressEvent(e); return;
        }
    }
    if (!sin_modificadores(m)) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    // F2 has two steps: from elsewhere it moves to the search box, and pressed again there it runs
    // the search.
    case Qt::Key_F2:
        if (m_texto->hasFocus()) Buscar();
        else m_texto->setFocus();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_texto->hasFocus()) Buscar();
        else if (m_grilla->hasFocus() && !m_filtros->isChecked()) {
            if (m_core.mantenimiento) Modificar();
            else Selecciona();
        }
        return;
    case Qt::Key_F3: Eliminar(); return;
    case Qt::Key_F4: Modificar(); return;
    case Qt::Key_F5:
        // A new article needs no current row, so abra_con_acceso does not fit here. A refusal of
        // option 0 leaves this window open.
        if (m_core.acceso(0)) abra(QStringLiteral("TFNuevoarti"));
        return;
    case Qt::Key_F6:
        abra_con_acceso(7, QStringLiteral("Tfartxcli"), [c] { fdm->articulo_seleccionado = c; });
        return;
    case Qt::Key_F7:
        abra_con_acceso(6, QStringLiteral("Tfmovarti"), [c] { fdm->articulo_seleccionado = c; });
        return;
    case Qt::Key_F8: {
        if (!m_core.acceso(4)) {
            cierre_ventana();
            return;
        }
        if (c.isEmpty()) return;
        // The window to open depends on the article, so the access and empty code checks of
        // abra_con_acceso are repeated here. An empty class name means there is nothing to open.
        const QString clase = TBuscarti::ventana_existencias(c);
        if (!clase.isEmpty()) abra(clase);
        return;
    }
    case Qt::Key_F9:
        if (c.isEmpty()) return;
        fdm->articulo_precios = c;
        abra(QStringLiteral("Tfconsprecios"));
        return;
    case Qt::Key_F11:
        abra_con_acceso(8, QStringLiteral("Tfimprarticulo"), [c] {
            fdm->articulo_seleccionado = c;
            fdmart->rotulos_documento = false;
        });
        return;
    case Qt::Key_F12:
        abra_con_acceso(9, QStringLiteral("Tfvtasanualesa"), [c] { fdmart->articulo_ventas = c; });
        return;
    case Qt::Key_Escape: cierre_ventana(); return;
    default: QWidget::keyPressEvent(e);
    }
}

bool TFBuscarti::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_texto) {
        // Entering the search box also starts the timer, so a text of three or more characters is
        // searched again a second later; leaving the box cancels a pending search.
        if (e->type() == QEvent::FocusIn) m_timer.start();
        else if (e->type() == QEvent::FocusOut) m_timer.stop();
    }
    if (e->type() == QEvent::KeyPress && o != this) {
        auto *k = static_cast<QKeyEvent *>(e);
        const int t = k->key();
        const bool enter = t == Qt::Key_Return || t == Qt::Key_Enter;
        const bool funcion = (t >= Qt::Key_F2 && t <= Qt::Key_F12) || t == Qt::Key_Escape;
        // Enter is taken only from the search box and the grid, so other controls keep their own
        // use of it. Returning true ends the event here; otherwise it could travel up to this
        // window and run the same action twice.
        if (funcion || (enter && (o == m_texto || o == m_grilla))) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

bool TFBuscarti::event(QEvent *e)
{
    // Each activation clears a code left by a window opened from here, and places the cursor.
    auto activacion = [this] {
        // While closing, the chosen code has to survive for the window that asked for it.
        if (m_cerrando) return;
        fdm->articulo_seleccionado.clear();
        if (m_enBusqueda) m_texto->setFocus();
        else m_grilla->setFocus();
    };
    // Inside an MDI frame activation is taken from the frame's signal, and otherwise from
    // WindowActivate. The frame is looked up when the event arrives, as it may be put around the
    // window after construction. Show can come more than once, so m_enMarco keeps the signal from
    // being connected again.
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (e->type() == QEvent::Show && marco && !m_enMarco) {
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, activacion);
    }
    if (e->type() == QEvent::WindowActivate && !marco) activacion();
    return QWidget::event(e);
}

VELMORA_REGISTER_WINDOW(TFBuscarti);
