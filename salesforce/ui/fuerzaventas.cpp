/*
 * Maintains salespeople, collectors, their commissions, groups and lists, and the zones with their
 * sub-zones and sectors. All the windows but Tfzonas hand a table and its columns to
 * VentanaClasificacion and add only their own buttons, lists and masks. Tfvendedores and
 * Tfcobrador leave the current code in fdmter before opening a dependent window, and the
 * commission windows read it in their constructors, so the code must be stored first. Tfzonas
 * keeps three linked grids in step through filtre, which moves the datasets to the current rows
 * and narrows the detail grids to match.
 */
#include "salesforce/ui/fuerzaventas.h"

#include "parties/dmter.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "shell/ui/campocuenta.h"
#include "shell/ui/comunes.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "salesforce/fuerzaventas.h"
#include "shell/catalogo.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <tuple>

VELMORA_REGISTER_WINDOW(Tfvendedores);
VELMORA_REGISTER_WINDOW(Tfcomiventa);
VELMORA_REGISTER_WINDOW(Tfcobrador);
VELMORA_REGISTER_WINDOW(Tfcomicobro);
VELMORA_REGISTER_WINDOW(Tfgrupvend);
VELMORA_REGISTER_WINDOW(Tflistvend);
VELMORA_REGISTER_WINDOW(Tfzonas);

namespace {

// A button placed before the panel's stretch, enabled only when its window is installed.
QPushButton *boton_antes(QHBoxLayout *fila, int &pos, const QString &texto, const QString &nombre, const QString &clase = {})
{
    // Ventanas::boton has already put the button in the row, so it is taken out and inserted again
    // at pos. The caller's pos moves on by one, so successive calls keep their order: starting at
    // 1, they land at 1, 2, 3. With no class given the button stays enabled.
    QPushButton *b = Ventanas::boton(fila, texto, nombre);
    fila->removeWidget(b);
    fila->insertWidget(pos++, b);
    if (!clase.isEmpty()) b->setEnabled(Ventanas::disponible(clase));
    return b;
}

// Reads a code kept as text: " 12 " gives 12, while empty text, letters or a number too large for
// an int give -1. The commission windows therefore still get a number when no code was left for
// them.
int codigo(const QString &texto)
{
    bool ok = false;
    const int c = texto.trimmed().toInt(&ok);
    return ok ? c : -1;
}

// The salespeople grid's point of sale, branch name and list columns.
constexpr int kColumnaPunto = 7, kColumnaNombreSucursal = 9, kColumnaLista = 12;

} // namespace

// ---- salespeople -----------------------------------------------------------------------------

Tfvendedores::Tfvendedores(QWidget *parent)
    : VentanaClasificacion(FuerzaVentas::vendedores(),
                           {"Tfvendedores", "Vendedores", "Vendedores", {900, 276}, 140, 125, {"VEND_ESTADO", "VEND_CONTADO"},
                            {44, 170, 90, 44, 140, 140, 90, 110, 44, 110, 50, 60, 110, 50, 60}},
                           {"VEND_COD", "VEND_NOMBRE", "VEND_CC", "VEND_ESTADO", "VEND_DIRECCION", "VEND_EMAIL", "VEND_TELEFONOS",
                            "PTVT_ID", "SUCU_ID", "SUCU_ID", "VEND_CONTADO", "VEND_GRUPO", "VEND_LISTA", "PROY_COD", "CENT_COD"},
                           {"Cód.", "Nombre", "Identificación", "Activo", "Dirección", "e-mail", "Teléfonos", "Pt.Vta",
                            "Agencia|Cód.", "Agencia|Nombre", "Contado", "Grp", "Lista", "Centro", "Subcentro"},
                           parent)
{
    // The state is active "A" or inactive "I".
    m_vista->valores_casilla(QStringLiteral("VEND_ESTADO"), QStringLiteral("A"), QStringLiteral("I"));
    // Insertion starts at 1, which leaves the row's first item where the base class put it.
    int pos = 1;
    connect(boton_antes(fila(), pos, QStringLiteral("F5:Comisiones"), QStringLiteral("Comisiones"), QStringLiteral("Tfcomiventa")),
            &QPushButton::clicked, this, [this] { abra(QStringLiteral("Tfcomiventa"), true, true); });
    // The budget window gets no code: it is opened after saving, but works even when the grid has
    // no current row.
    connect(boton_antes(fila(), pos, QStringLiteral("F8:Presupuesto"), QStringLiteral("Presupuesto"), QStringLiteral("Tfnvopresup")),
            &QPushButton::clicked, this, [this] { abra(QStringLiteral("Tfnvopresup"), true, false); });
    connect(boton_antes(fila(), pos, QStringLiteral("F9:Puntos"), QStringLiteral("Puntos"), QStringLiteral("Tfptosvend")),
            &QPushButton::clicked, this, [this] { abra(QStringLiteral("Tfptosvend"), true, true); });
    // The goals window takes the current code without saving first, so pending edits stay pending
    // while it opens.
    connect(boton_antes(fila(), pos, QStringLiteral("F6:Metas"), QStringLiteral("Metas"), QStringLiteral("Tfmetasventas")),
            &QPushButton::clicked, this, [this] { abra(QStringLiteral("Tfmetasventas"), false, true); });
    connect(boton_antes(fila(), pos, QStringLiteral("F7:Grupos"), QStringLiteral("Grupos"), QStringLiteral("Tfgrupvend")),
            &QPushButton::clicked, this, [this] { abra(QStringLiteral("Tfgrupvend"), false, false); });
    connect(boton_antes(fila(), pos, QStringLiteral("Doctos"), QStringLiteral("Doctos"), QStringLiteral("Tfdocsvend")),
            &QPushButton::clicked, this, [this] { abra(QStringLiteral("Tfdocsvend"), true, true); });
    connect(boton_antes(fila(), pos, QStringLiteral("F11:Listas"), QStringLiteral("Listas"), QStringLiteral("Tflistvend")),
            &QPushButton::clicked, this, [this] { abra(QStringLiteral("Tflistvend"), false, false); });
    // The code columns offer their codes; the sub-centres follow the current row's centre.
    const FuerzaVentas::ListasVendedor l = FuerzaVentas::listas_vendedor(fdm ? fdm->sucursal : 0);
    lista(QStringLiteral("SUCU_ID"), l.sucursales);
    lista(QStringLiteral("PROY_COD"), l.centros);
    // The point of sale and the list are chosen and shown by name; the branch's name stands beside its code.
    for (const auto &[columna, codigos, nombres] : {std::tuple{kColumnaPunto, l.puntos, l.nombre_punto}, {kColumnaLista, l.listas, l.nombre_lista}}) {
        // The delegate keeps its own copy of the code and name pairs, since l and the loop's
        // variables are gone once the constructor ends while the delegate lives on with the grid.
        DelegadoCodigos::Codigos c;
        for (const QString &codigo : codigos) c.append({codigo, nombres.value(codigo)});
        m_grilla->setItemDelegateForColumn(columna, new DelegadoCodigos([c](const QModelIndex &) { return c; }, true, m_grilla));
    }
    // SUCU_ID fills two columns: column 8 shows the code itself and column 9 passes the same value
    // through this function to show the name. The code is trimmed before the lookup, and a null
    // branch shows as blank.
    m_modelo->setNombreColumna(kColumnaNombreSucursal, [n = l.nombre_sucursal](const QVariant &c) {
        return c.isNull() ? QString() : n.value(c.toString().trimmed());
    });
    // Reloads the sub-centre list only when the centre changes, because it runs on each row change
    // and each edit. A null m_centro means that nothing was loaded yet, so the first call loads
    // even without a centre, and a null centre is then stored as a non-null empty string to end
    // that state. Moving from a row with centre "10" to another with "10" reads nothing, and
    // moving to one with "20" reloads. A blank centre later on leaves the list as it is.
    auto subcentros = [this] {
        ClientDataSet &ds = m_core->ds();
        const QString centro = ds.isEmpty() || ds.recNo() < 0 ? QString() : ds.text(QStringLiteral("PROY_COD")).trimmed();
        if (m_centro.isNull() || (!centro.isEmpty() && centro != m_centro)) {
            m_centro = centro.isNull() ? QStringLiteral("") : centro;
            lista(QStringLiteral("CENT_COD"), FuerzaVentas::subcentros(centro));
        }
    };
    // Called once by hand for the row that is current at opening, as the signals connected below
    // report only later changes.
    subcentros();
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, subcentros);
    connect(m_modelo, &QAbstractItemModel::dataChanged, this, subcentros);
    // Closing waits for a zero timer because the window is still being built here: the close runs
    // from the event loop, after the constructor has returned.
    if (fdm && !fdm->valide_acceso(QStringLiteral("FACTURACION"), 70)) {
        dialogs().info(QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        QTimer::singleShot(0, this, [this] { Ventanas::cierre(this); });
    }
}

// Opens a dependent window. With grabar, pending changes are saved first and a failed save stops
// the opening, so a window that works on a new salesperson finds that record stored. With
// con_codigo there must be a current row, whose code goes into fdmter before the window is built,
// since its constructor may read it. Nothing is saved or passed on when the window is not
// available.
void Tfvendedores::abra(const QString &clase, bool grabar, bool con_codigo)
{
    if (!Ventanas::disponible(clase)) return;
    if (grabar && m_core->pendiente() && !m_core->grabe()) return;
    ClientDataSet &ds = m_core->ds();
    if (con_codigo) {
        if (ds.isEmpty() || ds.recNo() < 0) return;
        if (fdmter) fdmter->codigo_vendedor = ds.text(QStringLiteral("VEND_COD")).trimmed();
    }
    Ventanas::abra(clase, this);
}

// F5 and F8 without modifiers are handled here before the base class sees them, with the same
// arguments as their buttons. Other keys, and these two with a modifier, go on to the base class.
void Tfvendedores::keyPressEvent(QKeyEvent *e)
{
    if (Ventanas::sin_modificadores(e->modifiers())) {
        if (e->key() == Qt::Key_F5) return abra(QStringLiteral("Tfcomiventa"), true, true);
        if (e->key() == Qt::Key_F8) return abra(QStringLiteral("Tfnvopresup"), true, false);
    }
    VentanaClasificacion::keyPressEvent(e);
}

// The salesperson is fixed here, from the code that Tfvendedores::abra left in fdmter, so a later
// change of that slot does not affect an open window. Without fdmter or with an unreadable code,
// the table is asked for with -1.
Tfcomiventa::Tfcomiventa(QWidget *parent)
    : VentanaClasificacion(FuerzaVentas::comisiones_venta(codigo(fdmter ? fdmter->codigo_vendedor : QString())),
                           {"Tfcomiventa", "Comisiones ventas", "Comisiones ventas", {307, 238}, 140, 125, {}, {30, 90, 90, 60}},
                           {"COMI_ID", "COMI_INICIAL", "COMI_FINAL", "COMI_PORC"}, {"#", "Monto inicial", "Monto final", "Comision %"},
                           parent)
{
    m_modelo->setMascara(QStringLiteral("COMI_INICIAL"), QStringLiteral("#,###.00"));
    m_modelo->setMascara(QStringLiteral("COMI_FINAL"), QStringLiteral("#,###.00"));
    m_modelo->setMascara(QStringLiteral("COMI_PORC"), QStringLiteral("###.00"));
}

// ---- collectors ------------------------------------------------------------------------------

Tfcobrador::Tfcobrador(QWidget *parent)
    : VentanaClasificacion(FuerzaVentas::cobradores(),
                           {"Tfcobrador", "Cobradores", "Cobradores", {575, 276}, 140, 125, {"COBR_ESTADO"}, {44, 170, 50, 140, 90, 56}},
                           {"COBR_COD", "COBR_NOMBRE", "COBR_ESTADO", "COBR_DIRECCION", "COBR_TELEFONOS", "SUCU_ID"},
                           {"Cod.", "Nombre", "Estado", "Dirección", "Teléfonos", "Agencia"}, parent)
{
    int pos = 1;
    connect(boton_antes(fila(), pos, QStringLiteral("F8:Comisión"), QStringLiteral("Comision"), QStringLiteral("Tfcomicobro")),
            &QPushButton::clicked, this, &Tfcobrador::Comision);
    connect(boton_antes(fila(), pos, QStringLiteral("F5:Selecciona"), QStringLiteral("Selecciona")), &QPushButton::clicked, this,
            [this] { Ventanas::cierre(this); });
    // With one code for salespeople and collectors, collectors are kept with the salespeople.
    if (FuerzaVentas::codigos_unificados())
        if (auto *b = findChild<QPushButton *>(QStringLiteral("Grabar"))) b->setEnabled(false);
}

// Repeats the check made for the button, because disabling that button does not stop Grabar from
// being called some other way.
void Tfcobrador::Grabar()
{
    if (FuerzaVentas::codigos_unificados()) return;
    VentanaClasificacion::Grabar();
}

// Follows the same order as Tfvendedores::abra: save what is pending, stop if that fails, then
// pass the current collector's code through fdmter and open the window. An empty grid opens
// nothing.
void Tfcobrador::Comision()
{
    if (!Ventanas::disponible(QStringLiteral("Tfcomicobro"))) return;
    if (m_core->pendiente() && !m_core->grabe()) return;
    ClientDataSet &ds = m_core->ds();
    if (ds.isEmpty() || ds.recNo() < 0) return;
    if (fdmter) fdmter->codigo_cobrador = ds.text(QStringLiteral("COBR_COD")).trimmed();
    Ventanas::abra(QStringLiteral("Tfcomicobro"), this);
}

void Tfcobrador::keyPressEvent(QKeyEvent *e)
{
    if (Ventanas::sin_modificadores(e->modifiers()) && e->key() == Qt::Key_F8) return Comision();
    VentanaClasificacion::keyPressEvent(e);
}

// Works like Tfcomiventa but takes the collector's code from fdmter, and its percentages go by
// ranges of days instead of amounts.
Tfcomicobro::Tfcomicobro(QWidget *parent)
    : VentanaClasificacion(FuerzaVentas::comisiones_cobro(codigo(fdmter ? fdmter->codigo_cobrador : QString())),
                           {"Tfcomicobro", "Comisiones cobros", "Comisiones cobros", {307, 238}, 140, 125, {}, {30, 70, 70, 70}},
                           {"CMCB_ITEM", "CMCB_DIASINI", "CMCB_DIASFIN", "CMCB_PORC"}, {"#", "Dias desde", "Días hasta", "Comisión%"},
                           parent)
{
    m_modelo->setMascara(QStringLiteral("CMCB_PORC"), QStringLiteral("###.00"));
}

// ---- groups and lists ------------------------------------------------------------------------

Tfgrupvend::Tfgrupvend(QWidget *parent)
    : VentanaClasificacion(FuerzaVentas::grupos(),
                           {"Tfgrupvend", "Grupos vendedores", "Grupos vendedores", {580, 213}, 140, 125, {}, {44, 170, 100, 100, 100}},
                           {"GRVR_COD", "GRVE_NOM", "GRVE_GRUPO", "GRVE_GRUPO2", "GRVE_GRUPO3"},
                           {"Cód.", "Nombre", "Grupo 1", "Grupo 2", "Grupo 3"}, parent)
{
}

// Adds no behaviour of its own: two columns over the lists table, with the editing and saving left
// to VentanaClasificacion.
Tflistvend::Tflistvend(QWidget *parent)
    : VentanaClasificacion(FuerzaVentas::listas(),
                           {"Tflistvend", "Listas vendedores", "Listas vendedores", {580, 213}, 140, 135, {}, {44, 300}},
                           {"LIVE_ID", "LIVE_NOMBRE"}, {"Cód.", "Nombre"}, parent)
{
}

// ---- zones -----------------------------------------------------------------------------------

namespace {
FuerzaVentas::Zonas &zonas_de(FuerzaVentas::Zonas &z, QObject *dueno)
{
    z = FuerzaVentas::zonas(dueno);
    return z;
}
} // namespace

Tfzonas::Tfzonas(QWidget *parent)
    : VentanaCatalogo(zonas_de(m_z, nullptr).zonas,
                      {"ZONA_COD", "ZONA_NOM", "SUCU_ID", "ZONA_VRFLETE", "ZONA_CTAVENTAS", "ZONA_CTACLIENTE", "ZONA_CTARTFTE",
                       "ZONA_CTARIVA", "ZONA_CTARICA", "ZONA_CTAANTI", "ZONA_CTAVTANIIF", "ZONA_CTACLIENIIF", "ZONA_CTARFTENIIF",
                       "ZONA_CTARIVANIIF", "ZONA_CTARICANIIF", "ZONA_CTAANTINIIF"},
                      {"Cód.", "Nombre", "Agencia", "Vr. flete", "Cta.Ventas", "Cta.Cliente", "Cta.Retefte", "Cta.ReteIva",
                       "Cta.ReteIca", "Cta. Anticipos", "Cta. Vtas Niif", "Cta. Cartera niif", "Cta. Rtfte niif", "Cta. RtIVA niif",
                       "Cta. RtICA niif", "Cta. Anticipos niif"},
                      parent)
{
    // The set of zones was requested with a null owner, so these four objects are given this
    // window as their parent, and Qt deletes them with it.
    for (QObject *o : {static_cast<QObject *>(m_z.subzonas), static_cast<QObject *>(m_z.sectores),
                       static_cast<QObject *>(m_z.zona_subzona), static_cast<QObject *>(m_z.subzona_sector)})
        o->setParent(this);
    m_z.subzonas->lea();
    m_z.sectores->lea();
    setObjectName(QStringLiteral("Tfzonas"));
    setWindowTitle(QStringLiteral("Zonas"));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Zonas"));
    m_grilla->setColumnWidth(1, 170);
    // The cast is not checked: it relies on VentanaCatalogo having given the window a QVBoxLayout.
    auto *v = static_cast<QVBoxLayout *>(layout());
    int pos = 2; // after the zones' grid and its navigator
    m_subzonas = detalle(m_z.subzonas, {"SUBZ_COD", "SUBZ_NOM", "SUBZ_ACTIVA", "ZONA_COD"}, {"Código", "Nombre", "Activa", "Zona"},
                         QStringLiteral("subzonas"), &m_filtroSub, &m_modeloSub);
    m_sectores = detalle(m_z.sectores, {"SECT_COD", "SECT_NOM", "SECT_ACTIVA", "ZONA_COD", "SUBZ_COD"},
                         {"Código", "Nombre", "Activo", "Zona", "Subzona"}, QStringLiteral("sectores"), &m_filtroSect, &m_modeloSect);
    // The parent codes are hidden from the user but have to stay in the grids, because filtre
    // matches on them: the zone in column 3 of both grids and the sub-zone in column 4 of the
    // sectors. Moving these columns means changing those numbers too.
    m_subzonas->setColumnHidden(3, true);
    m_sectores->setColumnHidden(3, true);
    m_sectores->setColumnHidden(4, true);
    // Builds the insert and delete buttons for one detail grid.
    auto navegador = [this](const QString &nombre, std::function<void()> nuevo, DbGrid *g, CatalogoGrilla *c, DataSetModel *m) {
        auto *fila = new QHBoxLayout;
        fila->setContentsMargins(4, 2, 4, 2);
        auto *mas = new QToolButton(this);
        mas->setText(QStringLiteral("+"));
        mas->setObjectName(QStringLiteral("insertar") + nombre);
        // Without focus the buttons leave the keyboard in the grid, so its current row stays in
        // use when one is clicked.
        mas->setFocusPolicy(Qt::NoFocus);
        connect(mas, &QToolButton::clicked, this, nuevo);
        auto *menos = new QToolButton(this);
        menos->setText(QStringLiteral("-"));
        menos->setObjectName(QStringLiteral("borrar") + nombre);
        menos->setFocusPolicy(Qt::NoFocus);
        connect(menos, &QToolButton::clicked, this, [this, g, c, m] {
            const int f = g->filaActual();
            if (f < 0) return;
            // The dataset is moved to the grid's row first, since borre takes no row. The model
            // must then be reset to show the change, and filtre is called by hand because only the
            // reset of the zones' model is connected to it.
            c->ds().setRecNo(f);
            c->borre();
            m->reset();
            filtre();
        });
        fila->addWidget(mas);
        fila->addWidget(menos);
        fila->addStretch();
        return fila;
    };
    // Each insertion advances pos, so the sub-zones' label, grid and buttons take places 2, 3 and
    // 4 and the sectors' take 5, 6 and 7.
    v->insertWidget(pos++, new QLabel(QStringLiteral("Subzonas"), this));
    v->insertWidget(pos++, m_subzonas, 1);
    v->insertLayout(pos++, navegador(QStringLiteral("Subzona"), [this] { nueva_subzona(); }, m_subzonas, m_z.subzonas, m_modeloSub));
    v->insertWidget(pos++, new QLabel(QStringLiteral("Sectores"), this));
    v->insertWidget(pos++, m_sectores, 1);
    v->insertLayout(pos++, navegador(QStringLiteral("Sector"), [this] { nuevo_sector(); }, m_sectores, m_z.sectores, m_modeloSect));
    connect(Ventanas::boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &Tfzonas::Grabar);
    connect(Ventanas::boton(fila(), QStringLiteral("F5:Selecciona"), QStringLiteral("Selecciona")), &QPushButton::clicked, this,
            [this] { Ventanas::cierre(this); });
    fila()->addStretch();
    connect(Ventanas::boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] {
        // Leaving by this button calls cancele before closing, whereas Selecciona closes without
        // it.
        m_z.cancele();
        Ventanas::cierre(this);
    });
    // The clicked index belongs to the view, so filaDatos turns it into the data row that cuenta
    // uses as record number.
    connect(m_grilla, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { cuenta(m_grilla->filaDatos(i), i.column()); });
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { filtre(); });
    connect(m_subzonas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { filtre(); });
    // Covers the reset made in cuenta, which therefore does not need to call filtre itself.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { filtre(); });
    setFixedSize(655, 570);
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 125);
    filtre();
}

// Builds a detail grid as a chain: dataset model, ModeloGrilla for the check box, sort and filter
// proxy, then the view. The order of campos matters: the third field becomes the check box and the
// last one the filter key, which is column 3 (ZONA_COD) for sub-zones and column 4 (SUBZ_COD) for
// sectors. The proxy and the dataset model are handed back through filtro and modelo, because
// filtre sets the first and the insert and delete steps reset the second.
DbGrid *Tfzonas::detalle(CatalogoGrilla *g, const QStringList &campos, const QStringList &titulos, const QString &nombre,
                         QSortFilterProxyModel **filtro, DataSetModel **modelo)
{
    auto *d = new DbGrid(this);
    d->setObjectName(nombre);
    d->setDataSet(&g->ds(), campos, titulos);
    *modelo = d->dataSetModel();
    (*modelo)->setEditable(true);
    auto *vista = new ModeloGrilla(*modelo, this);
    vista->columnas_casilla({campos.value(2)}, true);
    *filtro = new QSortFilterProxyModel(this);
    (*filtro)->setSourceModel(vista);
    (*filtro)->setFilterKeyColumn(int(campos.size()) - 1);
    d->setVista(*filtro);
    Ventanas::estilo_grilla(d);
    d->setSelectionBehavior(QAbstractItemView::SelectItems);
    d->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    d->setColumnWidth(1, 200);
    return d;
}

// Works from the top down: the zones dataset is moved to the grid's row, because the link's
// actual() is read for the zone right after, then the sub-zones are narrowed, and only then is the
// sub-zone for the sectors read. Its calls to setRecNo move the datasets, so a caller that needs a
// record number must take it beforehand.
void Tfzonas::filtre()
{
    // The current zone's sub-zones, and the current sub-zone's sectors (by its code within the zone).
    auto exacto = [](const QString &v) {
        // Both anchors make the match exact, so "01" does not let "011" through, and escaping
        // keeps symbols in a code literal. An empty value becomes a control character, because
        // "^$" would match rows whose code is blank when nothing is chosen.
        return QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(v.isEmpty() ? QStringLiteral("\x01") : v)));
    };
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
    const QString zona = m_z.zona_subzona->actual();
    m_filtroSub->setFilterRegularExpression(exacto(zona));
    const int s = m_subzonas->filaActual();
    QString subzona;
    if (s >= 0) {
        m_z.subzonas->ds().setRecNo(s);
        // The grid's current row may still be a sub-zone of the previous zone. Its code is used
        // only when its zone matches; otherwise subzona stays empty and the sector grid shows
        // nothing.
        if (m_z.subzonas->ds().text(QStringLiteral("ZONA_COD")).trimmed() == zona)
            subzona = m_z.subzonas->ds().text(QStringLiteral("SUBZ_COD")).trimmed();
    }
    m_filtroSect->setFilterRegularExpression(exacto(subzona));
    // Sectors of another zone with the same sub-zone code stay out.
    m_filtroSect->setFilterKeyColumn(4);
    // The proxy tests a single column, so the zone is checked by hiding rows in the view. If zones
    // "01" and "02" both have a sub-zone "1", the filter passes the sectors of both, and with "01"
    // current those of "02" are hidden here. Hiding goes by row number, so each row is set again,
    // shown or hidden, on every pass.
    for (int r = 0; r < m_filtroSect->rowCount(); ++r) {
        const QModelIndex i = m_filtroSect->index(r, 3);
        m_sectores->setRowHidden(r, m_filtroSect->data(i).toString().trimmed() != zona);
    }
}

// Lets the user choose the account for one cell. It returns false when the cell is not an account,
// and true once the chooser has been shown, even if nothing was picked or the record could not be
// edited.
bool Tfzonas::cuenta(int fila, int columna)
{
    // Columns 4 to 9 keep local-chart accounts, 10 to 15 their NIIF twins.
    const int f = m_modelo->fieldOfColumn(columna);
    if (f < 0 || fila < 0 || columna < 4 || columna > 15) return false;
    ClientDataSet &ds = m_core->ds();
    const QString campo = ds.field(f).name;
    ds.setRecNo(fila);
    // Column 6 asks for a local account and column 12 for its NIIF counterpart. The chooser starts
    // from the cell's present value, and an empty answer leaves that value alone.
    const QString elegida = CampoCuenta::elija(this, columna >= 10, ds.text(campo));
    if (!elegida.isEmpty() && ds.edit()) {
        ds.setValue(campo, elegida);
        ds.post();
        m_modelo->reset();
    }
    return true;
}

// Adds a sub-zone under the current zone; a zone without a code cannot take one.
void Tfzonas::nueva_subzona()
{
    if (m_z.zona_subzona->actual().isEmpty()) return;
    m_z.zona_subzona->nuevo_detalle();
    // The record number is taken before filtre, which can move this dataset to another row. It is
    // then used to find the new row in the filtered grid and make it current.
    const int nuevo = m_z.subzonas->ds().recNo();
    m_modeloSub->reset();
    filtre();
    m_subzonas->setCurrentIndex(m_subzonas->indiceDatos(nuevo, 0));
    m_subzonas->setFocus();
}

// Adds a sector under the current sub-zone. The sub-zones dataset is moved to the grid's row
// first, so that the link reads the code of the sub-zone the user sees selected. With no row, or
// no code in it yet, nothing is added.
void Tfzonas::nuevo_sector()
{
    const int s = m_subzonas->filaActual();
    if (s < 0) return;
    m_z.subzonas->ds().setRecNo(s);
    if (m_z.subzona_sector->actual().isEmpty()) return;
    m_z.subzona_sector->nuevo_detalle();
    const int nuevo = m_z.sectores->ds().recNo();
    m_modeloSect->reset();
    filtre();
    m_sectores->setCurrentIndex(m_sectores->indiceDatos(nuevo, 0));
    m_sectores->setFocus();
}

// Saves the zones, sub-zones and sectors with one call and closes the window only if that
// succeeds. After a failure the window stays open, and the three models are reset so the grids are
// read again from their datasets.
void Tfzonas::Grabar()
{
    if (m_z.grabe()) {
        Ventanas::cierre(this);
        return;
    }
    m_modelo->reset();
    m_modeloSub->reset();
    m_modeloSect->reset();
}
