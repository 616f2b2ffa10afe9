/*
 * Edits inventory groups and their subgroups in two linked grids, with side panels for a group's
 * price lists and for pictures. The data and the saving belong to the TGrupinve core; the window
 * binds its datasets to grids and resets the models after changing the data behind them. Moving to
 * another group row runs filtre_subgrupos, which moves the group dataset to that row and narrows
 * the lower grid to its subgroups. The grids can be sorted or filtered, so rows are turned into
 * dataset rows before a record is touched. The window ends by saving, by cancelling, or by
 * Selecciona, which leaves the chosen codes in fdmart.
 */
#include "catalog/ui/grupinve.h"

#include "shell/ui/campocuenta.h"
#include "catalog/dmart.h"
#include "catalog/grupinve.h"
#include "shell/catalogo.h"
#include "shell/ui/comunes.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(TFGrupinve);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// The field order here sets the column order of the group grid: fourteen general fields, then the
// local accounts, then the NIIF ones. The list is built on the first call and kept, since the base
// class constructor asks for it.
const QStringList &campos_grupo()
{
    static const QStringList c = [] {
        QStringList r{t("GRUP_COD"),     t("GRUP_NOM"),       t("GRUP_COMIPOR"),   t("GRUP_COMIMONTO"), t("GRUP_DSCTO"),
                      t("GRUP_RTFTEB"),  t("GRUP_RTFTEP"),    t("GRUP_RTICAB"),    t("GRUP_RTICA"),     t("GRUP_RTCREE"),
                      t("GRUP_DIAIVA"),  t("GRUP_DIAIVAUNI"), t("GRUP_DIAIVAMAX"), t("GRUP_ACUMPTOS")};
        return r + TGrupinve::cuentas_locales() + TGrupinve::cuentas_niif();
    }();
    return c;
}
// Titles are paired with campos_grupo by position, so a field added, removed or moved there, or in
// the account lists of TGrupinve, needs the same change here.
const QStringList &titulos_grupo()
{
    static const QStringList c{t("Código"),         t("Nombre"),           t("% Comi"),          t("Monto Comi"),
                               t("Dscto."),         t("Retefuente Base"),  t("Retefuente Porc."), t("Ret.ICA Base"),
                               t("Ret.ICA Porc."),  t("AuRta%"),           t("Dia Sin Iva Aplica"), t("Dia Sin Iva Max Uni"),
                               t("Dia Sin Iva Max Valor"), t("A.Ptos"),
                               t("Cta. Ventas"),    t("Cta. Devolución"),  t("Cta. Inventario"),   t("Cta. compras"),
                               t("Cta. Costos vta"), t("Cta. Iva Compras"), t("Cta Iva ventas"),   t("Cta IVA Dv.Vta"),
                               t("Cta IVA Dv.Cmp"), t("Cta.Ret ventas"),   t("Cta. Ret.Compras"),  t("Cta.Autorenta"),
                               t("Cta.RtICA"),      t("Cta. Estampilla"),  t("Cta.Estam.Dv"),
                               t("Cta.Inv.Niif"),   t("Cta.Vta.Niif"),     t("Cta.Cos.Niif"),      t("Cta.IvaC.Niif"),
                               t("Cta.IvaV.Niif"),  t("Cta.Cmp.Niif"),     t("Cta.Dev.Niif"),      t("Cta.RtfV.Niif"),
                               t("Cta.RtfC.Niif"),  t("Cta.Cree Niif")};
    return c;
}

TGrupinve *nuevo_nucleo()
{
    return new TGrupinve;
}
} // namespace

// The core is created before the delegated constructor starts, because the base class needs its
// group dataset while m_gi is not yet set.
TFGrupinve::TFGrupinve(QWidget *parent) : TFGrupinve(nuevo_nucleo(), parent) {}

TFGrupinve::TFGrupinve(TGrupinve *gi, QWidget *parent)
    : VentanaCatalogo(&gi->grupos(), campos_grupo(), titulos_grupo(), parent), m_gi(gi)
{
    // The window becomes the Qt parent of the core and so deletes it on destruction; nobody else
    // should delete it.
    m_gi->setParent(this);
    m_gi->subgrupos().lea();
    // These two hooks give the core the account names and the account check through CampoCuenta,
    // so the core needs no widget of its own. The check captures this window as the parent for
    // whatever it has to show.
    m_gi->nombre_cuenta = CampoCuenta::nombre;
    m_gi->revise_cuenta = [this](const QString &v) { return CampoCuenta::revise(this, v, QString(), false); };
    setObjectName(QStringLiteral("TFGrupinve"));
    setWindowTitle(t("Grupos de inventario"));
    m_vista->columnas_casilla({"GRUP_DIAIVA", "GRUP_ACUMPTOS"}, true);
    m_grilla->setProperty("nombre_archivo", t("GrInv"));
    m_grilla->setColumnWidth(1, 160);
    auto *v = static_cast<QVBoxLayout *>(layout());

    // The subgroups of the current group.
    // On the shared grid, the current group's rows through a filter, ordered by a title click.
    m_sub = new DbGrid(this);
    m_sub->setObjectName(QStringLiteral("subgrupos"));
    m_sub->setDataSet(&m_gi->subgrupos().ds(),
                      {"SUBG_COD", "SUBG_NOM", "COFU_ID", "SUBG_IMAGEN", "SUBG_ACUMPTOS", "SUBG_VALEX", "SUBG_DIAIVA",
                       "SUBG_DIAIVAUNI", "SUBG_DIAIVAMAX", "GRUP_COD"},
                      {t("Código"), t("Nombre"), t("Func. Cocina"), t("Imagen"), t("A.Ptos"), t("Val.Ex."),
                       t("Dia sin IVA Aplica"), t("Dia sin IVA Max uni"), t("Dia sin IVA Max Valor"), t("Grupo")});
    // The subgroup rows pass through a chain: the dataset, m_modeloSub, m_vistaSub with its
    // checkbox columns, m_filtro and then the grid. After a change made directly in the dataset,
    // m_modeloSub is the one to reset.
    m_modeloSub = m_sub->dataSetModel();
    m_modeloSub->setEditable(true);
    m_vistaSub = new ModeloGrilla(m_modeloSub, this);
    m_vistaSub->columnas_casilla({"SUBG_ACUMPTOS", "SUBG_VALEX", "SUBG_DIAIVA"}, true);
    m_filtro = new QSortFilterProxyModel(this);
    m_filtro->setSourceModel(m_vistaSub);
    // Column 9 is GRUP_COD, the tenth field given to setDataSet above. If fields are added before
    // it, this number and the hidden column must change too.
    m_filtro->setFilterKeyColumn(9);
    m_sub->setVista(m_filtro);
    // The group column only filters the rows: it is not shown.
    m_sub->setColumnHidden(9, true);
    m_sub->setProperty("nombre_archivo", t("SubGrInv"));
    if (fdm && fdm->duracion_busqueda > 0) m_sub->setTiempoBusqueda(fdm->duracion_busqueda);
    estilo_grilla(m_sub);
    // Set after estilo_grilla so that these choices have the last word: single cells are selected
    // and can be edited in place.
    m_sub->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_sub->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    m_sub->setColumnHidden(9, true);
    m_sub->setColumnWidth(1, 160);
    auto *navSub = new QHBoxLayout;
    navSub->setContentsMargins(4, 2, 4, 2);
    // Makes a small tool button in the given row. It takes no focus, so a click leaves the focus
    // in the grid where the user was working.
    auto herramienta = [&](QHBoxLayout *fila, const QString &texto, const QString &nombre) {
        auto *b = new QToolButton(this);
        b->setText(texto);
        b->setObjectName(nombre);
        b->setFocusPolicy(Qt::NoFocus);
        fila->addWidget(b);
        return b;
    };
    // Without a current group there is nothing to attach a subgroup to, so nothing happens. The
    // new record number is read right after the insert; the model is then reset and filtered
    // again, and only then can indiceDatos find the row in the view to put the cursor on it.
    connect(herramienta(navSub, t("+"), t("insertarSub")), &QToolButton::clicked, this, [this] {
        if (m_gi->grupo_actual().isEmpty()) return;
        m_gi->nuevo_subgrupo();
        const int nuevo = m_gi->subgrupos().ds().recNo();
        m_modeloSub->reset();
        filtre_subgrupos();
        m_sub->setCurrentIndex(m_sub->indiceDatos(nuevo, 0));
        m_sub->setFocus();
    });
    // filaActual gives the dataset row behind the current grid row, which may differ from its
    // place on screen. The dataset is moved there first because borre takes no row and works on
    // the current record.
    connect(herramienta(navSub, t("-"), t("borrarSub")), &QToolButton::clicked, this, [this] {
        const int f = m_sub->filaActual();
        if (f < 0) return;
        m_gi->subgrupos().ds().setRecNo(f);
        m_gi->subgrupos().borre();
        m_modeloSub->reset();
        filtre_subgrupos();
    });
    connect(herramienta(navSub, t("Imagen"), t("imagenSub")), &QToolButton::clicked, this, [this] { muestre_imagen(true); });
    navSub->addStretch();
    // "Imagen" of the groups beside their navigator.
    if (auto *navGrupos = qobject_cast<QHBoxLayout *>(v->itemAt(1)->layout()))
        connect(herramienta(navGrupos, t("Imagen"), t("imagenGrupo")), &QToolButton::clicked, this,
                [this] { muestre_imagen(false); });
    // The positions count from the base class layout, whose item 1 is the groups' navigator used
    // above. The subgroup grid takes 2, its buttons 3, the price lists 4 and the pictures 5, so
    // they must be inserted in this order.
    v->insertWidget(2, m_sub, 1);
    v->insertLayout(3, navSub);

    // Price lists of a group.
    m_panelListas = new QFrame(this);
    m_panelListas->setObjectName(QStringLiteral("panelListas"));
    static_cast<QFrame *>(m_panelListas)->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QVBoxLayout(m_panelListas);
    pl->addWidget(new QLabel(t("Listas de precios"), m_panelListas));
    m_gridListas = new DbGrid(m_panelListas);
    m_gridListas->setObjectName(QStringLiteral("listas"));
    m_gridListas->setProperty("nombre_archivo", t("ListasGrupo"));
    estilo_grilla(m_gridListas);
    m_gridListas->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_gridListas->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    pl->addWidget(m_gridListas);
    auto *bl = new QHBoxLayout;
    // A price list can be added only while the list dataset is open, which Listas takes care of.
    // The empty row is posted at once so that it shows up in the grid to be filled in.
    connect(herramienta(bl, t("+"), t("insertarLista")), &QToolButton::clicked, this, [this] {
        ClientDataSet &d = m_gi->listas();
        if (!d.active()) return;
        d.append();
        d.post();
        if (m_modeloListas) m_modeloListas->reset();
    });
    bl->addStretch();
    auto *grabarListas = new QPushButton(t("Grabar"), m_panelListas);
    grabarListas->setObjectName(QStringLiteral("GrabarListas"));
    connect(grabarListas, &QPushButton::clicked, this, &TFGrupinve::GrabarListas);
    bl->addWidget(grabarListas);
    pl->addLayout(bl);
    m_panelListas->hide();
    v->insertWidget(4, m_panelListas);

    // Pictures.
    m_panelImagen = new QFrame(this);
    m_panelImagen->setObjectName(QStringLiteral("panelImagen"));
    static_cast<QFrame *>(m_panelImagen)->setFrameShape(QFrame::StyledPanel);
    auto *pi = new QVBoxLayout(m_panelImagen);
    m_tituloImagen = new QLabel(m_panelImagen);
    pi->addWidget(m_tituloImagen);
    m_imagen = new QLabel(m_panelImagen);
    m_imagen->setObjectName(QStringLiteral("imagen"));
    m_imagen->setMinimumSize(160, 120);
    m_imagen->setAlignment(Qt::AlignCenter);
    m_imagen->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so clicks on the picture are caught in eventFilter.
    m_imagen->installEventFilter(this);
    pi->addWidget(m_imagen);
    auto *cerrar = new QPushButton(t("Cerrar"), m_panelImagen);
    cerrar->setObjectName(QStringLiteral("CerrarImagen"));
    connect(cerrar, &QPushButton::clicked, m_panelImagen, &QWidget::hide);
    auto *cargar = new QPushButton(t("Cargar..."), m_panelImagen);
    cargar->setObjectName(QStringLiteral("CargarImagen"));
    connect(cargar, &QPushButton::clicked, this, &TFGrupinve::cargue_imagen);
    auto *bi = new QHBoxLayout;
    bi->addWidget(cargar);
    bi->addStretch();
    bi->addWidget(cerrar);
    pi->addLayout(bi);
    m_panelImagen->hide();
    v->insertWidget(5, m_panelImagen);

    connect(boton(fila(), t("F2: Grabar"), t("Grabar")), &QPushButton::clicked, this, &TFGrupinve::Grabar);
    connect(boton(fila(), t("F4: Listas"), t("Listas")), &QPushButton::clicked, this, &TFGrupinve::Listas);
    connect(boton(fila(), t("Selecciona"), t("Selecciona")), &QPushButton::clicked, this, &TFGrupinve::Selecciona);
    fila()->addStretch();
    // Leaving without saving tells the core to cancel before closing, as Escape does in
    // keyPressEvent.
    connect(boton(fila(), t("Esc:Salir"), t("Salir")), &QPushButton::clicked, this, [this] {
        m_gi->cancele();
        cierre(this);
    });

    // The subgroups must follow the group on two occasions: when the current row changes and when
    // the group model is reset, since a reset clears the selection without sending
    // currentRowChanged. The first connection is tied to the selection model in use now; giving
    // the grid another model later would need a new connection.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { filtre_subgrupos(); });
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { filtre_subgrupos(); });
    connect(m_grilla, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { doble_clic(m_grilla->filaDatos(i), i.column()); });
    // Only the picture column reacts here; a double click on other columns is left to the normal
    // cell editing.
    connect(m_sub, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (m_modeloSub->fieldOfColumn(i.column()) == m_gi->subgrupos().ds().fieldIndex(t("SUBG_IMAGEN"))) muestre_imagen(true);
    });
    setFixedSize(750, 470);
    setProperty("tamano_fijo", true);
    // Filters once by hand, as no row change or reset may have happened since the signals were
    // connected.
    filtre_subgrupos();
}

// Moves the group dataset to the grid's current row and then filters the subgroups by the group
// code. The pattern is anchored and escaped, so group "1" does not bring in the subgroups of "10",
// and a dot in a code is only a dot. With no group, the code is replaced by a control character
// that real codes do not contain, which leaves the grid empty instead of showing every subgroup.
void TFGrupinve::filtre_subgrupos()
{
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
    const QString g = m_gi->grupo_actual();
    m_filtro->setFilterRegularExpression(
        QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(g.isEmpty() ? t("\x01") : g))));
}

// The column is turned into a field first, and its name decides between the local and the NIIF
// accounts, a choice that is also passed to the picker. The result is true even when the user
// picks nothing: it says that the column was an account column, not that the value changed.
bool TFGrupinve::doble_clic(int fila, int columna)
{
    ClientDataSet &ds = m_core->ds();
    const int f = m_modelo->fieldOfColumn(columna);
    if (f < 0 || fila < 0) return false;
    const QString campo = ds.field(f).name;
    const bool local = TGrupinve::cuentas_locales().contains(campo), niif = TGrupinve::cuentas_niif().contains(campo);
    if (!local && !niif) return false;
    ds.setRecNo(fila);
    const QString elegida = CampoCuenta::elija(this, niif, ds.text(campo));
    // An empty choice leaves the account as it was, so the picker cannot be used to clear it.
    if (!elegida.isEmpty() && ds.edit()) {
        ds.setValue(campo, elegida);
        ds.post();
        m_modelo->reset();
    }
    return true;
}

// Shows the picture of the current group or subgroup and remembers which of the two it was,
// because cargue_imagen stores the new file in that same dataset. It also moves the dataset to the
// row shown, and the load relies on that position.
void TFGrupinve::muestre_imagen(bool subgrupo)
{
    m_imagenSubgrupo = subgrupo;
    ClientDataSet &ds = subgrupo ? m_gi->subgrupos().ds() : m_core->ds();
    const int fila = subgrupo ? m_sub->filaActual() : m_grilla->filaActual();
    if (fila < 0) return;
    ds.setRecNo(fila);
    m_tituloImagen->setText(subgrupo ? t("Imagen Subgrupo") : t("Imagen Grupo"));
    QPixmap p;
    p.loadFromData(ds.value(subgrupo ? t("SUBG_IMAGEN") : t("GRUP_IMAGEN")).toByteArray());
    // The picture is fitted inside 160 by 120 keeping its proportions: 640 by 480 becomes 160 by
    // 120, and 400 by 400 becomes 120 by 120. Empty or unreadable data gives a null pixmap, and
    // the text takes its place.
    m_imagen->setPixmap(p.isNull() ? QPixmap() : p.scaled(160, 120, Qt::KeepAspectRatio));
    if (p.isNull()) m_imagen->setText(t("(sin imagen)"));
    m_panelImagen->show();
}

// Puts the bytes of the chosen file, unconverted, in the picture field of the current record and
// shows it again. A cancelled dialog, an unreadable file or a dataset that refuses to edit leaves
// the record untouched.
void TFGrupinve::cargue_imagen()
{
    const QString archivo = dialogs().openFileName(
        t("Abrir"), QString(), t("Archivos de mapas de bits (*.bmp);;Archivos JPEG (*.jpg);;Archivos WMF (*.wmf)"));
    if (archivo.isEmpty()) return;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        dialogs().error(t("No se pudo leer el archivo ") + archivo);
        return;
    }
    ClientDataSet &ds = m_imagenSubgrupo ? m_gi->subgrupos().ds() : m_core->ds();
    if (!ds.edit()) return;
    ds.setValue(m_imagenSubgrupo ? t("SUBG_IMAGEN") : t("GRUP_IMAGEN"), f.readAll());
    ds.post();
    muestre_imagen(m_imagenSubgrupo);
}

// The window closes only if the core saved. Otherwise it stays open and both models are reset, so
// that the grids show the data as the core left it.
void TFGrupinve::Grabar()
{
    if (m_gi->grabe()) cierre(this);
    else {
        m_modelo->reset();
        m_modeloSub->reset();
    }
}

// Returns the current subgroup and its group through fdmart, trimmed, for the window that opened
// this one. Both codes are taken before cancele, which may change the datasets. With no subgroup
// row the window stays open.
void TFGrupinve::Selecciona()
{
    const int f = m_sub->filaActual();
    if (f < 0) return;
    ClientDataSet &s = m_gi->subgrupos().ds();
    s.setRecNo(f);
    fdmart->grupo_seleccionado = s.text(t("GRUP_COD")).trimmed();
    fdmart->subgrupo_seleccionado = s.text(t("SUBG_COD")).trimmed();
    m_gi->cancele();
    cierre(this);
}

// The grid is bound to the list dataset the first time only; later openings reuse the model and
// reset it to show the rows just loaded. If the core cannot open the lists, the panel is left as
// it is.
void TFGrupinve::Listas()
{
    if (!m_gi->abra_listas()) return;
    if (!m_modeloListas) {
        m_gridListas->setDataSet(&m_gi->listas(), {"GRUP_COD", "LIPR_COD", "LIPR_NOM"},
                                 {t("Grupo"), t("Lista"), t("Nombre Lista")});
        m_modeloListas = m_gridListas->dataSetModel();
        m_modeloListas->setEditable(true);
    }
    m_modeloListas->reset();
    m_panelListas->show();
}

// A failed save keeps the panel open and refreshes its rows so the user can go on; only a
// successful one hides it.
void TFGrupinve::GrabarListas()
{
    if (m_gi->grabe_listas()) m_panelListas->hide();
    else if (m_modeloListas) m_modeloListas->reset();
}

bool TFGrupinve::eventFilter(QObject *o, QEvent *e)
{
    // A click on the picture loads another one.
    if (o == m_imagen && e->type() == QEvent::MouseButtonRelease) {
        cargue_imagen();
        // True ends the handling of this release here; events of other kinds or objects go on to
        // the base class.
        return true;
    }
    return VentanaCatalogo::eventFilter(o, e);
}

// F4 and Escape are handled here; other keys without modifiers, such as the F2 shown on the save
// button, go to the base class.
void TFGrupinve::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return;
    switch (e->key()) {
    case Qt::Key_F4: Listas(); return;
    case Qt::Key_Escape:
        m_gi->cancele();
        cierre(this);
        return;
    default: VentanaCatalogo::keyPressEvent(e);
    }
}
