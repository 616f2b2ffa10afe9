/*
 * Two windows over TListart, which holds one dataset of lists and one of the articles in them. In
 * Tflistart the article grid sits under the list grid and shows, through a filter, just the rows
 * of the current list; filtre() keeps the two in step. TListart works on the current record of its
 * dataset, so methods that depend on the list first move that record to the row selected in the
 * grid. Edits stay in the datasets until Grabar() writes them or Salir_() cancels them.
 * Tflistartmas is a picker: it reads the lists and passes the ids of the selected rows to
 * TListart, with no editing of its own.
 */
#include "catalog/ui/listart.h"

#include "catalog/dmart.h"
#include "catalog/listart.h"
#include "catalog/ui/descripcionarticulo.h"
#include "shell/catalogo.h"
#include "shell/ui/comunes.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tflistart);
VELMORA_REGISTER_WINDOW(Tflistartmas);

namespace {
// Builds one bound of a range. The blank first entry carries an empty code, so an untouched box
// yields an empty string from currentData(). A pair ("01", "X") is shown as "01 - X" but its data
// is just "01".
QComboBox *lista_codigos(QWidget *padre, const QList<QPair<QString, QString>> &pares, const QString &nombre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->addItem(QString(), QString());
    for (const auto &[codigo, texto] : pares) c->addItem(codigo + QStringLiteral(" - ") + texto, codigo);
    c->setMinimumWidth(150);
    return c;
}
} // namespace

Tflistart::Tflistart(QWidget *parent) : Tflistart(new TListart, parent) {}

// The base class is built before m_l is set, so its argument must come from the parameter l and
// not from the member. The window then becomes the parent of l and deletes it with itself; the
// caller must not delete it.
Tflistart::Tflistart(TListart *l, QWidget *parent)
    : VentanaCatalogo(&l->listas(), {"LIAR_ID", "LIAR_NOMBRE"}, {"Cód.", "Nombre lista"}, parent), m_l(l)
{
    m_l->setParent(this);
    m_l->articulos().lea();
    setObjectName(QStringLiteral("Tflistart"));
    setWindowTitle(QStringLiteral("Listas de artículos"));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("listaarticulo"));
    m_grilla->setColumnWidth(0, 60);
    m_grilla->setColumnWidth(1, 260);
    habilite_pegar();
    // The cast relies on the base class having installed a QVBoxLayout. The insert positions 2 and
    // 3 used below count from the widgets the base has already placed there.
    auto *v = static_cast<QVBoxLayout *>(layout());

    auto *caja = new QGroupBox(QStringLiteral("Artículos que la componen"), this);
    auto *cv = new QVBoxLayout(caja);
    cv->setContentsMargins(2, 2, 2, 2);
    m_arts = new DbGrid(caja);
    m_arts->setObjectName(QStringLiteral("articulos"));
    // ARTI_COD appears twice on purpose: column 0 is the code to type and column 2 turns the same
    // code into its description. LIAR_ID in column 1 is hidden further down but has to stay,
    // because the filter compares against it.
    m_arts->setDataSet(&m_l->articulos().ds(), {"ARTI_COD", "LIAR_ID", "ARTI_COD"},
                    {QStringLiteral("Artículo"), QStringLiteral("Lista"), QStringLiteral("Descripción")});
    m_modeloArts = m_arts->dataSetModel();
    m_modeloArts->setEditable(true);
    // The view shows the filtered rows, so a row number on screen is not a record number.
    // filaActual() and indiceDatos() are used below to go between the two.
    m_filtro = new QSortFilterProxyModel(this);
    m_filtro->setSourceModel(m_modeloArts);
    m_filtro->setFilterKeyColumn(1);
    m_arts->setVista(m_filtro);
    m_arts->setColumnHidden(1, true);
    m_arts->setColumnWidth(0, 130);
    // Every article row shows its description, read-only.
    columna_descripcion_articulo(*m_modeloArts, 2, 60);
    m_arts->setColumnWidth(2, 400);
    m_arts->setProperty("nombre_archivo", QStringLiteral("listaarticulo"));
    editores_por_campo(m_arts, *m_modeloArts, m_l->articulos().ds());
    estilo_grilla(m_arts);
    m_arts->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_arts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_arts->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    // Without fdm, or with a duration of zero or less, the grid keeps its own search time.
    if (fdm && fdm->duracion_busqueda > 0) m_arts->setTiempoBusqueda(fdm->duracion_busqueda);
    cv->addWidget(m_arts, 1);
    auto *nav = new QHBoxLayout;
    auto *mas = new QPushButton(QStringLiteral("+"), caja);
    mas->setObjectName(QStringLiteral("insertarArticulo"));
    mas->setFixedWidth(34);
    mas->setFocusPolicy(Qt::NoFocus);
    auto *menos = new QPushButton(QStringLiteral("-"), caja);
    menos->setObjectName(QStringLiteral("borrarArticulo"));
    menos->setFixedWidth(34);
    menos->setFocusPolicy(Qt::NoFocus);
    nav->addWidget(mas);
    nav->addWidget(menos);
    nav->addStretch(1);
    cv->addLayout(nav);
    v->insertWidget(2, caja, 1);
    connect(mas, &QPushButton::clicked, this, [this] { nuevo_articulo(); });
    // borre() takes no row, so the record must be moved to the selected one first. The model is
    // then reset to show the dataset without it, and the filter is applied again. With no current
    // row nothing happens.
    connect(menos, &QPushButton::clicked, this, [this] {
        const int f = m_arts->filaActual();
        if (f < 0) return;
        m_l->articulos().ds().setRecNo(f);
        m_l->articulos().borre();
        m_modeloArts->reset();
        filtre();
    });
    // A double click opens the article search; its choice becomes a new article of the list.
    connect(m_arts, &QAbstractItemView::doubleClicked, this, [this] {
        // The search hands its choice back through this shared field. It is emptied first so that
        // leaving the search without choosing cannot add an article left there earlier.
        fdm->articulo_seleccionado.clear();
        // The callback runs later, when this window may already be gone; the QPointer is null by
        // then and the callback returns at once.
        QPointer<Tflistart> yo(this);
        Ventanas::abra(QStringLiteral("TFBuscarti"), this, Ventanas::hija([yo] {
                           if (!yo || !fdm || fdm->articulo_seleccionado.isEmpty()) return;
                           // The code is copied before the field is cleared, so the next window to
                           // read the field does not pick up the same article.
                           const QString c = fdm->articulo_seleccionado;
                           fdm->articulo_seleccionado.clear();
                           yo->nuevo_articulo(c);
                       }));
    });

    // The range panel of "F5: Agregar".
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("rango"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(m_panel);
    g->addWidget(new QLabel(QStringLiteral(" Rango de artículos"), m_panel), 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Desde:"), m_panel), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Hasta:"), m_panel), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Artículos:"), m_panel), 2, 0);
    m_desde = new QLineEdit(m_panel);
    m_desde->setObjectName(QStringLiteral("desde"));
    m_desde->setMaxLength(20);
    m_hasta = new QLineEdit(m_panel);
    m_hasta->setObjectName(QStringLiteral("hasta"));
    m_hasta->setMaxLength(20);
    g->addWidget(m_desde, 2, 1);
    g->addWidget(m_hasta, 2, 2);
    // One entry for each pair of boxes. `cajas` points at the member array itself, so the loop
    // below fills m_grupos, m_subgrupos and m_marcas directly: index 0 is the lower bound and
    // index 1 the upper one.
    const struct
    {
        const char *rotulo, *nombre;
        QComboBox **cajas;
        QList<QPair<QString, QString>> pares;
    } filas[] = {{"Grupos:", "grupo", m_grupos, TListart::grupos()},
                 {"Subgrupos:", "subgrupo", m_subgrupos, TListart::subgrupos()},
                 {"Marcas:", "marca", m_marcas, TListart::marcas()}};
    // Grid rows 0 to 2 hold the title, the headings and the article bounds. The three pairs take
    // rows 3, 4 and 5, which leaves r at 6 for the buttons; a new entry in `filas` moves them down
    // without other changes.
    int r = 3;
    for (const auto &f : filas) {
        g->addWidget(new QLabel(QString::fromUtf8(f.rotulo), m_panel), r, 0);
        for (int k = 0; k < 2; ++k) {
            // The object names come from the entry and the bound, for example "grupo_desde" and
            // "grupo_hasta".
            f.cajas[k] = lista_codigos(m_panel, f.pares, QString::fromLatin1(f.nombre) + (k ? QStringLiteral("_hasta") : QStringLiteral("_desde")));
            g->addWidget(f.cajas[k], r, 1 + k);
        }
        ++r;
    }
    auto *bp = new QHBoxLayout;
    auto *agregar = new QPushButton(QStringLiteral("F2: Agregar"), m_panel);
    agregar->setObjectName(QStringLiteral("AgregarRango"));
    auto *salirRango = new QPushButton(QStringLiteral("Esc:Salir"), m_panel);
    salirRango->setObjectName(QStringLiteral("SalirRango"));
    bp->addWidget(agregar);
    bp->addStretch();
    bp->addWidget(salirRango);
    g->addLayout(bp, r, 0, 1, 3);
    connect(agregar, &QPushButton::clicked, this, &Tflistart::agregue_rango);
    connect(salirRango, &QPushButton::clicked, this, &Tflistart::Salir_);
    m_panel->hide();
    // Goes right below the article box, which was inserted at 2. It takes no room while hidden.
    v->insertWidget(3, m_panel);

    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &Tflistart::Grabar);
    connect(boton(fila(), QStringLiteral("F5: Agregar"), QStringLiteral("Agregar")), &QPushButton::clicked, this, &Tflistart::Agregar);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &Tflistart::Salir_);

    // Both signals are needed: a model reset clears the current row without emitting
    // currentRowChanged, so on its own the first connection would leave the articles of the former
    // list on screen.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { filtre(); });
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { filtre(); });
    setFixedSize(700, 370);
    setProperty("tamano_fijo", true);
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 135);
    filtre();
}

// Shows the articles of the current list. The code is escaped and anchored at both ends so that it
// matches as a whole: "A.1" becomes "^A\.1$", which accepts neither "A.10" nor "AB1". A list still
// without a code uses the control character \x01 instead, so the grid comes out empty; an empty
// pattern "^$" would show the article rows that have no list.
void Tflistart::filtre()
{
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
    const QString l = m_l->lista_actual();
    m_filtro->setFilterRegularExpression(
        QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(l.isEmpty() ? QStringLiteral("\x01") : l))));
}

// Adds an article to the current list, with an empty code when called from the "+" button. It does
// nothing while the list has no code, since the article could not be tied to it.
void Tflistart::nuevo_articulo(const QString &codigo)
{
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
    if (m_l->lista_actual().isEmpty()) return;
    m_l->nuevo_articulo(codigo);
    // The record number of the new row is kept before the reset. indiceDatos() turns it into a
    // position in the filtered view, so this has to come after filtre().
    const int nuevo = m_l->articulos().ds().recNo();
    m_modeloArts->reset();
    filtre();
    m_arts->setCurrentIndex(m_arts->indiceDatos(nuevo, 0));
    m_arts->setFocus();
}

// The panel keeps whatever was entered the last time, as nothing clears its fields.
void Tflistart::Agregar()
{
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
    if (m_l->lista_actual().isEmpty()) return;
    m_panel->show();
    m_desde->setFocus();
}

// The record is moved to the selected row again because the list grid stays usable while the panel
// is open: the range goes to the list that is current now, not to the one that was current when
// the panel was shown.
void Tflistart::agregue_rango()
{
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
    // The values are positional, lower bound before upper bound, and must follow the member order
    // of TListart::Rango. Bounds left blank are passed as empty strings.
    TListart::Rango r{m_desde->text(), m_hasta->text(),
                      m_grupos[0]->currentData().toString(), m_grupos[1]->currentData().toString(),
                      m_subgrupos[0]->currentData().toString(), m_subgrupos[1]->currentData().toString(),
                      m_marcas[0]->currentData().toString(), m_marcas[1]->currentData().toString()};
    m_l->agregue_rango(r);
    m_modeloArts->reset();
    filtre();
    m_panel->hide();
    m_arts->setFocus();
}

// When grabe() returns false the window stays open with the edits still in place.
void Tflistart::Grabar()
{
    if (m_l->nucleo().grabe()) cierre(this);
}

void Tflistart::Salir_()
{
    m_l->nucleo().cancele();
    cierre(this);
}

// Handled keys return here and do not reach the base class. Other keys, and these same keys with a
// modifier, go on to it.
void Tflistart::keyPressEvent(QKeyEvent *e)
{
    if (sin_modificadores(e->modifiers())) {
        switch (e->key()) {
        case Qt::Key_F2: Grabar(); return;
        case Qt::Key_F5: Agregar(); return;
        case Qt::Key_Escape: Salir_(); return;
        default: break;
        }
    }
    VentanaCatalogo::keyPressEvent(e);
}

// ---- one article to several lists ----------------------------------------------------------------

Tflistartmas::Tflistartmas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tflistartmas"));
    setWindowTitle(QStringLiteral("Listas de artículos"));
    // The article is fixed when the window is built; later changes to the shared field do not
    // affect it.
    m_articulo = fdm ? fdm->articulo_seleccionado : QString();
    m_l = new TListart(this);
    m_l->listas().lea();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *cab = new QLabel(QStringLiteral("Artículo: ") + m_articulo, this);
    cab->setObjectName(QStringLiteral("articulo"));
    cab->setContentsMargins(6, 4, 6, 4);
    lay->addWidget(cab);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setDataSet(&m_l->listas().ds(), {"LIAR_ID", "LIAR_NOMBRE"}, {QStringLiteral("Cód."), QStringLiteral("Nombre lista")});
    m_grilla->setProperty("nombre_archivo", QStringLiteral("listaarticulo"));
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    estilo_grilla(m_grilla);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With MultiSelection a plain click toggles a row, so several lists can be picked without
    // holding Ctrl.
    m_grilla->setSelectionMode(QAbstractItemView::MultiSelection);
    m_grilla->setColumnWidth(0, 60);
    m_grilla->setColumnWidth(1, 300);
    lay->addWidget(m_grilla, 1);
    QHBoxLayout *f = nullptr;
    // panel_botones() sets f to the layout of the button row, so it must run before the first
    // boton(f, ...).
    lay->addWidget(panel_botones(this, &f));
    connect(boton(f, QStringLiteral("F2: Agregar"), QStringLiteral("Agregar")), &QPushButton::clicked, this, &Tflistartmas::Agregar);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] { cierre(this); });
    setFixedSize(450, 350);
    setProperty("tamano_fijo", true);
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 125);
}

// Collects the id of each selected list, going from the view row to the dataset row, and adds the
// article to all of them in one call. A negative result keeps the window open with its selection;
// zero or more closes it.
void Tflistartmas::Agregar()
{
    QList<int> listas;
    ClientDataSet &ds = m_l->listas().ds();
    for (const QModelIndex &i : m_grilla->selectionModel()->selectedRows()) {
        const int d = m_grilla->filaDatos(i);
        if (d >= 0) listas << ds.rowValue(d, ds.fieldIndex(QStringLiteral("LIAR_ID"))).toInt();
    }
    if (!listas.isEmpty()) fdm->mostrar_barra(QStringLiteral("Agregando articulos a las  listas seleccionadas"));
    if (TListart::agregue_a_listas(m_articulo, listas) < 0) return;
    cierre(this);
}

void Tflistartmas::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    if (e->key() == Qt::Key_F2) return Agregar();
    if (e->key() == Qt::Key_Escape) return cierre(this);
    QWidget::keyPressEvent(e);
}
