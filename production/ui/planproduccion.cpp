/*
 * Builds the windows around a production plan: capture, read-back view, plan and order searches,
 * consolidated list and print dialog. The capture edits the fields of its plan object and lets the
 * shared base draw the header and grid. Once a plan is saved, its id goes into fdminv and the
 * consolidated window opens modally, which in turn opens the print dialog and reports back through
 * the static TPlanConsolidado::aceptado. Ids and article codes pass between windows through such
 * shared objects, so they have to be set before the receiving window is opened. The view and the
 * two searches are mostly tables of texts and callbacks handed to their base classes.
 */
#include "production/ui/planproduccion.h"
#include "platform/fbconnection.h"

#include "invoicing/dmfact.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "production/imprplanproduccion.h"
#include "accounting/notasdoc.h"
#include "shell/ui/ventanas.h"
#include "shell/dm.h"
#include "stock/dminv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Ventanas::abra is given class names as text further down, for example "Tfplanprcons", so
// renaming a class here means changing those strings as well.
VELMORA_REGISTER_WINDOW(Tfplanproduc);
VELMORA_REGISTER_WINDOW(Tfbuscplanp);
VELMORA_REGISTER_WINDOW(Tfedtplanproduc);
VELMORA_REGISTER_WINDOW(Tfbuscpedido);
VELMORA_REGISTER_WINDOW(Tfplanprcons);
VELMORA_REGISTER_WINDOW(Tfimprplanprod);

using namespace CapturaVentana;

namespace {
// Decodes the literal as UTF-8, which the accented titles and captions below depend on.
QString t(const char *s) { return QString::fromUtf8(s); }

// Describes the capture to its base class. The entries of columnas and anchos belong together by
// position, eight of each, so a column added to or removed from one list needs the same change in
// the other.
TfcapturaDocumento::Textos textos_plan()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tfplanproduc");
    x.titulo = t("Plan de producción");
    x.grilla = t("GridPlan");
    x.borrar = false;
    // Under the lines: the description and the observations only.
    x.pie_bodega = x.pie_ultima_compra = x.pie_referencia = false;
    x.busqueda = t("Búsqueda Plan de producción");
    // The description stands under the lines.
    x.columnas = {{t("PLPD_CODBAR"), t("Artículo"), C::Texto, false},  {t("PLPD_CANT"), t("Cantidad"), C::Numero, false},
                  {t("PLPD_UNIDAD"), t("Unidad"), C::Texto, false},    {t("PLPD_LOTE"), t("Lote"), C::Texto, false},
                  {t("PLPD_VLOTE"), t("Vence"), C::Fecha, false},      {t("PLPD_OBS"), t("Observaciones"), C::Texto, false},
                  {t("PLPD_MERMA"), t("Merma"), C::Numero, true},      {t("PLPD_PESO"), t("Peso"), C::Numero, true}};
    x.anchos = {115, 80, 60, 90, 85, 200, 70, 70};
    return x;
}

// Fills a combo with a blank first entry carrying an invalid QVariant, then one entry per row with
// the name shown and the id as data. Index 0 therefore means "nothing chosen", which elija relies
// on. Clearing and adding entries emits currentIndexChanged, so callers raise m_refrescando first.
void llene(QComboBox *c, const QList<QVariantMap> &filas, const char *id, const char *nombre)
{
    c->clear();
    c->addItem(QString(), QVariant());
    for (const QVariantMap &f : filas) c->addItem(f.value(QLatin1String(nombre)).toString(), f.value(QLatin1String(id)));
}

// Selects the entry whose data equals the value. A null or invalid value goes to the blank entry,
// and so does an id that is not in the list, because findData then returns -1.
void elija(QComboBox *c, const QVariant &v)
{
    const int i = v.isNull() || !v.isValid() ? 0 : c->findData(v);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

QLabel *etiqueta(const char *s) { return new QLabel(QString::fromUtf8(s)); }
} // namespace

// ---- capture ------------------------------------------------------------------------------------

Tfplanproduc::Tfplanproduc(QWidget *parent) : TfcapturaDocumento(parent)
{
    // Runs when the capture is saved. False means the plan was not saved; after a successful save
    // the result is true whether or not the consolidated window was accepted, since the plan is
    // stored by then. The static flag is cleared first because an earlier plan may have left it
    // true.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) {
        if (!plan.grabe()) return false;
        // The consolidated plan of the saved plan, waited for; printed there, the capture closes.
        TPlanConsolidado::aceptado = false;
        // The consolidated window loads its plan in its constructor, so the id has to be in place
        // before the window is opened.
        fdminv->id_planproduccion() = QString::number(plan.id());
        Ventanas::abra(t("Tfplanprcons"), this, Ventanas::modal());
        // The modal call has returned by now, and the flag tells whether the user went through
        // Tfplanprcons::imprima or just left. Inside an MDI area the frame to close is the
        // QMdiSubWindow around this widget; a window standing alone closes itself.
        if (TPlanConsolidado::aceptado) {
            if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
            else close();
        }
        return true;
    };
    // The base works on the addresses of this object's own plan parts, not on a second plan. The
    // call stands in this constructor because virtual calls reach the overrides of this class only
    // once the base constructor has finished.
    construya({&plan.doc, &plan.reglas, &plan.lineas, &plan.config}, textos_plan());
    setProperty("margen_ancho", 150);
}

// Adds the plan's own fields to the header grid that the base laid out. Cells are addressed by
// fixed row and column, so moving something in the base grid affects this method too. Each edit
// goes straight into the plan, except while m_refrescando is set, when the widgets are being
// filled from the plan and must not write back.
void Tfplanproduc::agregue_encabezado(QGridLayout *enc)
{
    // The base's warehouse is the origin one.
    if (QLayoutItem *i = enc->itemAtPosition(2, 0); i && qobject_cast<QLabel *>(i->widget()))
        static_cast<QLabel *>(i->widget())->setText(t("Bod. origen:"));
    // The base's label is found by its grid position. If that cell is empty or holds something
    // other than a QLabel, the text is left as it was.
    if (QLayoutItem *i = enc->itemAtPosition(0, 5); i && qobject_cast<QLabel *>(i->widget()))
        static_cast<QLabel *>(i->widget())->setText(t("Fecha inicio:"));
    m_fin = new CampoFecha(t("Fecha final"));
    enc->addWidget(etiqueta("Fecha final:"), 1, 5);
    enc->addWidget(m_fin, 1, 6);
    connect(m_fin, &CampoFecha::fechaDigitada, this, [this](const QDate &d) {
        if (!m_refrescando) plan.asigne(t("PLPR_FECFIN"), d);
    });
    // The end date follows the start date.
    connect(fecha(), &CampoFecha::fechaDigitada, this, [this](const QDate &) {
        if (m_refrescando) return;
        // The start date is read from the plan and not from the signal's argument, so the plan
        // must already hold the new date when this slot runs. Slots run in the order they were
        // connected, which makes that order matter. An end date typed earlier is replaced.
        plan.asigne(t("PLPR_FECFIN"), plan.valor(t("PLPR_FECINI")));
        refresque_encabezado();
    });
    m_destino = new QComboBox;
    enc->addWidget(etiqueta("Bod. destino:"), 2, 5);
    enc->addWidget(m_destino, 2, 6);
    connect(m_destino, &QComboBox::currentIndexChanged, this, [this] {
        // The blank entry has an invalid QVariant as data, so choosing it clears the field in the
        // plan. The operator and machine combos below work the same way.
        if (!m_refrescando) plan.asigne(t("PLPR_BODDES"), m_destino->currentData());
    });
    m_operario = new QComboBox;
    m_maquina = new QComboBox;
    auto *om = new QHBoxLayout;
    om->addWidget(m_operario, 1);
    om->addWidget(boton_buscar(t("Operarios"), [this] { abra(t("Tfoperarios")); }));
    om->addWidget(etiqueta("Máquina:"));
    om->addWidget(m_maquina, 1);
    om->addWidget(boton_buscar(t("Máquinas"), [this] { abra(t("Tfmaquinas")); }));
    enc->addWidget(etiqueta("Operario:"), 4, 0);
    enc->addLayout(om, 4, 1, 1, 4);
    connect(m_operario, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_refrescando) plan.asigne(t("PLPR_OPER"), m_operario->currentData());
    });
    connect(m_maquina, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_refrescando) plan.asigne(t("PLPR_MAQUINA"), m_maquina->currentData());
    });
    m_pedido = new QLineEdit;
    m_pedido->setObjectName(t("pedido"));
    m_pedido->setMaxLength(60);
    auto *ped = new QHBoxLayout;
    ped->addWidget(m_pedido, 1);
    ped->addWidget(boton_buscar(t("Búsqueda de pedidos"), [this] {
        // The flag is set before the search opens, so that the search can find it there.
        if (fdmfact) fdmfact->pedidos_para_plan = true;
        abra(t("Tfbuscpedido"));
    }));
    enc->addWidget(etiqueta("Pedido:"), 4, 5);
    enc->addLayout(ped, 4, 6);
    // editingFinished comes on Enter and also when the focus leaves the field, so the order is
    // looked up in either case. Setting the text from code does not emit it.
    connect(m_pedido, &QLineEdit::editingFinished, this, [this] {
        if (!m_refrescando) pedido_digitado();
    });
}

void Tfplanproduc::agregue_botones(QHBoxLayout *barra)
{
    // Each button text doubles as its object name: the part after the colon is kept, so
    // "F6:Agotar" gives "Agotar". The same two methods are reached by keyboard through
    // tecla_propia, so a changed key has to be changed there and in the text.
    const std::pair<const char *, void (Tfplanproduc::*)()> acciones[] = {{"F6:Agotar", &Tfplanproduc::Agotar},
                                                                          {"F7:Sugerir", &Tfplanproduc::Sugerir}};
    for (const auto &[texto, f] : acciones) {
        auto *b = new QPushButton(t(texto));
        b->setObjectName(t(texto).section(QLatin1Char(':'), 1));
        b->setAutoDefault(false);
        // Without a focus policy a click leaves the focus where it was, so the user goes on in the
        // grid after the action.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, f);
        barra->addWidget(b);
    }
}

void Tfplanproduc::abra_busqueda()
{
    // The plan search asks for its own option, whichever way it is opened.
    if (!fdm->valide_acceso(t("INVENTARIO"), 151)) {
        dialogs().info(t("Acceso no permitido. comuníquese con el administrador del sistema."));
        return;
    }
    TfcapturaDocumento::abra_busqueda();
}

// Works on the current line of the grid. A value still being typed is confirmed first, otherwise
// the plan would calculate with the old one.
void Tfplanproduc::Agotar()
{
    confirme_editor(grilla());
    // With no current cell the row is -1, which max turns into 0, the first line. The grid is
    // refreshed afterwards even if the guarded call failed, so it shows what the plan holds at
    // that point.
    FbConnection::guarded([this] { plan.agote(std::max(0, grilla()->currentIndex().row())); });
    refresque();
}

// Replaces the typed lines with suggested ones, hence the question first. Any answer but yes
// leaves the plan untouched.
void Tfplanproduc::Sugerir()
{
    if (!dialogs().yesNo(t("Perderá los items previamente digitados, Continuar?"), false)) return;
    FbConnection::guarded([this] { plan.sugiera(); });
    refresque();
}

// Hands the typed order to the plan and acts on the outcome: Seleccion opens the order search, and
// Cargado with at least one line moves the focus to the grid. The result starts as Nada, so a
// guarded call that fails does neither. Refreshing the header puts back the order text held by the
// plan.
void Tfplanproduc::pedido_digitado()
{
    TPlanProduccion::Pedido r = TPlanProduccion::Pedido::Nada;
    FbConnection::guarded([&] { r = plan.cargue_pedido(m_pedido->text()); });
    if (r == TPlanProduccion::Pedido::Seleccion) abra(t("Tfbuscpedido"));
    refresque_encabezado();
    refresque();
    if (plan.doc.num_lineas() > 0 && r == TPlanProduccion::Pedido::Cargado) grilla()->setFocus();
}

void Tfplanproduc::llene_listas()
{
    // The flag's earlier value is kept and restored instead of being set to false, because this
    // can run inside another refresh. Without the flag, clearing each combo would write an empty
    // value into the plan.
    const bool r = m_refrescando;
    m_refrescando = true;
    llene(m_destino, plan.bodegas_destino, "BODE_COD", "BODE_NOM");
    llene(m_operario, plan.operarios, "ENOP_ID", "ENOP_NOMBRE");
    llene(m_maquina, plan.maquinas, "ENMA_ID", "ENMA_NOMBRE");
    m_refrescando = r;
    TfcapturaDocumento::llene_listas();
}

// Copies the plan into the header widgets. The base does its own fields first, then the flag is
// raised for the ones added here and put back to its earlier value, so nested refreshes stay
// marked as such.
void Tfplanproduc::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    const bool r = m_refrescando;
    m_refrescando = true;
    m_fin->setDate(plan.valor(t("PLPR_FECFIN")).toDate());
    elija(m_destino, plan.valor(t("PLPR_BODDES")));
    elija(m_operario, plan.valor(t("PLPR_OPER")));
    elija(m_maquina, plan.valor(t("PLPR_MAQUINA")));
    m_pedido->setText(plan.valor(t("PLPR_PEDIDO")).toString());
    m_refrescando = r;
}

// Redraws header and lines when plan.active() reports that something was loaded. The local starts
// as false, so a failed guarded call redraws nothing. The return value is false in both cases.
bool Tfplanproduc::tome_entregas()
{
    bool cargado = false;
    FbConnection::guarded([&] { cargado = plan.active(); });
    if (cargado) {
        refresque_encabezado();
        refresque();
    }
    return false;
}

// Takes F5, F6 and F7 pressed without modifiers and returns true for them. Everything else,
// Shift+F6 included, returns false and is left to the caller.
bool Tfplanproduc::tecla_propia(QKeyEvent *e)
{
    if (e->modifiers() != Qt::NoModifier) return false;
    switch (e->key()) {
    case Qt::Key_F6:
        Agotar();
        return true;
    case Qt::Key_F7:
        Sugerir();
        return true;
    case Qt::Key_F5:
        muestre_observaciones();
        return true;
    default:
        return false;
    }
}

// ---- view ------------------------------------------------------------------------------------------

namespace {
// Describes the view to its base class. The entries of columnas, titulos and anchos correspond by
// position, six in each list, so they have to be edited together.
TfedtDocumento::Textos textos_vista()
{
    using C = TfedtDocumento::Campo;
    TfedtDocumento::Textos x;
    x.clase = t("Tfedtplanproduc");
    x.titulo = t("Consulta plan de producción");
    x.campos = {{t("prefijo"), t("Prefijo:"), t("PLPR_PREF"), C::Texto, 0, 1, 1, 80},
                {t("numero"), t("Número:"), t("PLPR_NUMERO"), C::Texto, 0, 3, 1, 110},
                {t("fecha"), t("Fecha inicio:"), t("PLPR_FECINI"), C::Fecha, 0, 5, 1, 100},
                {t("fechafin"), t("Fecha final:"), t("PLPR_FECFIN"), C::Fecha, 0, 7, 1, 100},
                {t("concepto"), t("Concepto:"), t("PLPR_CONC"), C::Texto, 1, 1, 7, 0},
                {t("bodega"), t("Bod. origen:"), t("PLPR_BODORI"), C::Bodega, 2, 1, 3, 0},
                {t("destino"), t("Bod. destino:"), t("PLPR_BODDES"), C::Bodega, 2, 5, 3, 0}};
    // The description stands under the lines, not in the grid.
    x.columnas = {t("ARTI_COD"), t("PLPD_CANT"), t("PLPD_UNIDAD"), t("PLPD_OBS"), t("PLPD_MERMA"), t("PLPD_PESO")};
    x.titulos = {t("Artículo"), t("Cantidad"), t("Unidad"), t("Observaciones"), t("Merma"), t("Peso")};
    x.anchos = {110, 80, 60, 260, 70, 70};
    x.columna_obs = t("PLPR_OBS");
    x.columna_elastica = 1;
    x.consultas_linea = true;
    x.datos_adicionales = true;
    // Under the lines only the line's description and the observation.
    x.pie_referencia = x.pie_bodega = false;
    return x;
}
} // namespace

Tfedtplanproduc::Tfedtplanproduc(QWidget *parent) : TfedtDocumento(definicion_vista_plan(), textos_vista(), parent)
{
    // A plan with no creation row in the audit trail still shows the label's start.
    if (auto *a = findChild<QLabel *>(t("auditoria")))
        if (!cerrada() && core.auditoria().isEmpty()) a->setText(t("Registro: "));
}

// ---- plan search ----------------------------------------------------------------------------------

namespace {
// Describes the plan search. campos and titulos pair up by position, seven of each.
TfbuscDocumento::Textos textos_busqueda_plan()
{
    TfbuscDocumento::Textos x;
    x.clase = t("Tfbuscplanp");
    x.titulo = t("Búsqueda Plan de producción");
    x.campos = {t("PLPR_PREF"), t("PLPR_NUMERO"), t("PLPR_FECINI"), t("PLPR_FECFIN"), t("PLPR_CONC"),
                t("PLPR_RESPONSABLE"), t("PLPR_ANULADO")};
    x.titulos = {t("Prefijo"), t("Número"), t("Fecha"), t("Finaliza"), t("Concepto"), t("Responsable"), t("Anul.")};
    x.buscar_por = {t("&Número"), t("&Fecha"), t("&Concepto")};
    x.archivo = t("BuscProduccion");
    x.casillas = {t("PLPR_ANULADO")};
    x.margen_ancho = 140;
    x.cruces = false;
    x.selecciona = false;
    x.consultar = t("F4:Modificar");
    x.botones = {{t("Consolidado"), t("consolidado"), Qt::Key_F8, [](TfbuscDocumento &v) {
                      const qint64 id = v.core().id_actual();
                      // An id of zero or less means there is no plan to show, so the button does
                      // nothing. Unlike the capture, this opens the consolidated window without
                      // the modal option and does not look at aceptado afterwards.
                      if (id <= 0) return;
                      fdminv->id_planproduccion() = QString::number(id);
                      Ventanas::abra(t("Tfplanprcons"), &v);
                  }}};
    return x;
}

// Describes the order search; campos and titulos pair up by position, fourteen of each. The
// callbacks cast v.core() to TBusquedaPedido without a check, which holds because the Tfbuscpedido
// constructor creates exactly that core. Reusing these texts with another core would break them.
TfbuscDocumento::Textos textos_pedidos()
{
    TfbuscDocumento::Textos x;
    x.clase = t("Tfbuscpedido");
    x.titulo = t("Búsqueda de pedidos");
    x.campos = {t("PREF_PRE"), t("PEDI_NUMERO"), t("PEDI_FECHA"), t("PEDI_NOMTERC"), t("PEDI_ORDENC"), t("VEND_COD"),
                t("CIUD_COD"), t("PTVT_NOM"), t("PEDI_TOTAL"), t("PEDI_IVAMONTO"), t("PEDI_ANULADO"),
                t("PEDI_TIPOENTREGA"), t("PEDI_ENTREGA"), t("PEDI_CONSDIA")};
    x.titulos = {t("Prefijo"), t("Número"), t("Fecha"), t("Tercero"), t("Orden Cli."), t("Vend."), t("Ciudad"),
                 t("Punto"), t("Total"), t("IVA"), t("Anul."), t("Tipo entrega"), t("Fecha entrega"), t("Cons.")};
    x.buscar_por = {t("&Número"), t("&Tercero"), t("&Orden")};
    x.archivo = t("BuscPedidos");
    x.casillas = {t("PEDI_ANULADO")};
    x.margen_alto = 140;
    x.cualquier_inicial = true;
    x.selecciona = false;
    // The invoicing filter in place of the planning one: orders not yet carried into an invoice.
    x.marcas = {{t("Pendientes por facturar"), t("por_facturar"),
                 [](TfbuscDocumento &v, bool marcada) { static_cast<TBusquedaPedido &>(v.core()).por_facturar = marcada; }}};
    x.botones = {{t("Seleccionar"), t("seleccionar"), 0,
                  [](TfbuscDocumento &v) {
                      // The choice is made while the list is still open, and only then are the
                      // window and its MDI frame closed.
                      v.core().seleccione();
                      v.close();
                      if (auto *s = qobject_cast<QMdiSubWindow *>(v.parentWidget())) s->close();
                  }},
                 {t("F12:Notas"), t("notas"), Qt::Key_F12,
                  [](TfbuscDocumento &v) {
                      const qint64 id = v.core().id_actual();
                      // Availability is tested before the id is handed over, so no id is left
                      // waiting for a notes window that will not open.
                      if (id <= 0 || !Ventanas::disponible(t("Tfnotasdoc"))) return;
                      NotasDocumento::entregue(34, id);
                      Ventanas::abra(t("Tfnotasdoc"), &v);
                  }},
                 {t("F6:Consolidar"), t("consolidar"), Qt::Key_F6, [](TfbuscDocumento &v) {
                      // Gathers the ids of the selected rows; with rows 2 and 5 selected the list
                      // gets two ids. If no full row is selected, the current row alone is used.
                      // With no row at all the search stays open.
                      QList<qint64> ids;
                      const int col = v.core().lista.fieldIndex(t("PEDI_ID"));
                      const QModelIndexList filas = v.grilla()->selectionModel()->selectedRows();
                      for (const QModelIndex &i : filas) ids << v.core().lista.rowValue(i.row(), col).toLongLong();
                      if (ids.isEmpty() && v.grilla()->currentIndex().isValid())
                          ids << v.core().lista.rowValue(v.grilla()->currentIndex().row(), col).toLongLong();
                      if (ids.isEmpty()) return;
                      static_cast<TBusquedaPedido &>(v.core()).consolide(ids);
                      v.close();
                      if (auto *s = qobject_cast<QMdiSubWindow *>(v.parentWidget())) s->close();
                  }}};
    return x;
}
} // namespace

Tfbuscplanp::Tfbuscplanp(QWidget *parent) : TfbuscDocumento(std::make_unique<TBusquedaPlan>(), textos_busqueda_plan(), parent)
{
}

Tfbuscpedido::Tfbuscpedido(QWidget *parent)
    : TfbuscDocumento(std::make_unique<TBusquedaPedido>(), textos_pedidos(), parent)
{
    // F6 consolidates several orders at once, so more than one row must be selectable. Whole-row
    // selection matters as well, since selectedRows() reports only rows in which all columns are
    // selected.
    grilla()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grilla()->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// ---- consolidated plan ----------------------------------------------------------------------------

Tfplanprcons::Tfplanprcons(QWidget *parent) : QWidget(parent)
{
    setObjectName(t("Tfplanprcons"));
    setWindowTitle(t("Plan de producción consolidado"));
    setProperty("margen_alto", 150);
    setProperty("margen_ancho", 150);
    // Also when shown modally as a window of its own.
    resize(900, 520);
    auto *lay = new QVBoxLayout(this);
    m_encabezado = new QLabel;
    m_encabezado->setObjectName(t("encabezado"));
    m_encabezado->setWordWrap(true);
    lay->addWidget(m_encabezado);
    m_grilla = new QTableWidget;
    m_grilla->setObjectName(t("GridConsolidado"));
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->setColumnCount(6);
    m_grilla->setHorizontalHeaderLabels({t("Artículo"), t("Cantidad"), t("Unidad"), t("Existencia"), t("Ordenar"), t("Orden")});
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    m_grilla->verticalHeader()->hide();
    lay->addWidget(m_grilla, 1);
    m_descripcion = new QLabel(t("Artículo:"));
    lay->addWidget(m_descripcion);
    auto *barra = new QHBoxLayout;
    auto *grabar = new QPushButton(t("F2: Grabar"));
    auto *salir = new QPushButton(t("Esc:Salir"));
    barra->addStretch(1);
    barra->addWidget(grabar);
    barra->addWidget(salir);
    lay->addLayout(barra);
    connect(grabar, &QPushButton::clicked, this, [this] { imprima(); });
    connect(salir, &QPushButton::clicked, this, [this] { close(); });
    // Only a double click on the article column starts an assembly; the other columns do nothing.
    connect(m_grilla, &QTableWidget::cellDoubleClicked, this, [this](int fila, int col) {
        if (col == 0) lance_ensamble(fila);
    });
    connect(m_grilla, &QTableWidget::currentCellChanged, this, [this](int fila) {
        // value(fila) yields an empty map when there is no current row (-1), so the label falls
        // back to its bare caption.
        m_descripcion->setText(t("Artículo: ") + plan.filas.value(fila).value(t("PLPC_DESC")).toString());
    });
    // The plan is loaded while the window is being built, so whoever opens it must have set the id
    // beforehand.
    plan.abra(TipoDocumento::tome_id(27).toLongLong());
    llene();
}

// Redraws the header text and the whole table from the plan. Table row i shows plan.filas at index
// i, and the key and double-click handlers use the row number directly as that index, so sorting
// or filtering the table would make them act on another article.
void Tfplanprcons::llene()
{
    const QVariantMap &e = plan.encabezado;
    m_encabezado->setText(t("Prefijo: %1    Número: %2    Fecha inicio: %3    Fecha final: %4\nConcepto: %5\nObservación: %6")
                              .arg(e.value(t("PLPR_PREF")).toString(), e.value(t("PLPR_NUMERO")).toString(),
                                   e.value(t("PLPR_FECINI")).toDate().toString(t("yyyy/MM/dd")),
                                   e.value(t("PLPR_FECFIN")).toDate().toString(t("yyyy/MM/dd")),
                                   e.value(t("PLPR_CONC")).toString(), e.value(t("PLPR_OBS")).toString()));
    m_grilla->setRowCount(int(plan.filas.size()));
    // "#,###.0000" and "#,###.00", as the other grids show quantities.
    const QLocale es(QLocale::English, QLocale::UnitedStates);
    for (int i = 0; i < plan.filas.size(); ++i) {
        const QVariantMap &f = plan.filas.at(i);
        const auto celda = [&](int c, const QString &s, bool numero) {
            auto *it = new QTableWidgetItem(s);
            if (numero) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grilla->setItem(i, c, it);
        };
        celda(0, f.value(t("ARTI_COD")).toString(), false);
        celda(1, es.toString(f.value(t("PLPC_CANT")).toDouble(), 'f', 4), true);
        celda(2, f.value(t("PLPC_UNIDAD")).toString(), false);
        celda(3, es.toString(f.value(t("PLPC_EXIST")).toDouble(), 'f', 2), true);
        celda(4, es.toString(f.value(t("PLPC_ORDENAR")).toDouble(), 'f', 2), true);
        // Builds the order column. Type 19 with a positive id gives "Ensamble No. " and the
        // document number; type 19 with id 0 gives just "Ensamble".
        const int tipo = f.value(t("PLPC_ORDENTIPO")).toInt();
        const QString orden = tipo == 19 ? t("Ensamble") : tipo == 23 ? t("Compra") : QString();
        const int id = f.value(t("PLPC_ORDENID")).toInt();
        celda(5, id > 0 ? orden + t(" No. ") + fdm->num_documento(15, id) : orden, false);
    }
    m_grilla->resizeColumnsToContents();
}

// Opens the assembly window for a row if the plan can prepare one. The table is redrawn only when
// tome_ensamble reports an assembly taken over.
void Tfplanprcons::lance_ensamble(int fila)
{
    if (!plan.prepare_ensamble(fila)) return;
    Ventanas::abra(t("Tfensambles"), this, Ventanas::modal());
    if (plan.tome_ensamble()) llene();
}

// Opens the print window modally and then marks the plan as accepted. The mark is set when that
// window returns, whatever was done in it, and must be set before the capture that opened this
// window goes on and reads it.
void Tfplanprcons::imprima()
{
    fdminv->id_planproduccion() = QString::number(plan.id);
    Ventanas::abra(t("Tfimprplanprod"), this, Ventanas::modal());
    TPlanConsolidado::aceptado = true;
    close();
}

// Serves assembly windows that do not block this one. The condition is evaluated left to right, so
// tome_ensamble is called only when this window has just become the active one.
void Tfplanprcons::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // An assembly saved in a child window comes back into its row.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && plan.tome_ensamble()) llene();
}

void Tfplanprcons::keyPressEvent(QKeyEvent *e)
{
    // With no current row the index is -1 and the article comes out empty. F8 then does nothing,
    // while F9 and Shift+F6 open their windows with an empty article.
    const int fila = m_grilla->currentRow();
    const QString articulo = plan.filas.value(fila).value(t("ARTI_COD")).toString();
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::ShiftModifier) {
        fdm->articulo_precios = articulo;
        Ventanas::abra(t("Tfdatosadicart"), this);
        return;
    }
    // Modifiers are not tested here, so Shift+F2 acts like F2. Shift+F6 has been dealt with above.
    switch (e->key()) {
    case Qt::Key_F2: imprima(); return;
    case Qt::Key_Escape: close(); return;
    case Qt::Key_F8:
        if (articulo.isEmpty()) return;
        fdm->articulo_consulta = articulo;
        Ventanas::abra(t("TFExistencias"), this);
        return;
    case Qt::Key_F9:
        fdm->articulo_seleccionado = articulo;
        Ventanas::abra(t("TFBuscarti"), this);
        return;
    default: QWidget::keyPressEvent(e);
    }
}

// ---- print ----------------------------------------------------------------------------------------

Tfimprplanprod::Tfimprplanprod(QWidget *parent)
    : TfimprInventario(parent, t("Imprime plan de producción"),
                       t("Prepare la impresora y presione Imprimir para generar el plan de producción"))
{
    setObjectName(t("Tfimprplanprod"));
    setFixedSize(420, 200);
    queda_sin_formato = true;
    m_previos = new QCheckBox(t("Imprimir ensambles previos requeridos para el plan"));
    m_previos->setChecked(true);
    m_entrega = new QCheckBox(t("Imprimir formato de entrega de productos terminados"));
    // Ticking either option unticks the other.
    connect(m_previos, &QCheckBox::toggled, this, [this](bool on) {
        if (on) m_entrega->setChecked(false);
    });
    connect(m_entrega, &QCheckBox::toggled, this, [this](bool on) {
        if (on) m_previos->setChecked(false);
    });
    if (auto *v = qobject_cast<QVBoxLayout *>(layout())) {
        v->insertWidget(1, m_previos);
        v->insertWidget(2, m_entrega);
    }
    // Drops the base's connections from this button to this window, so a click runs only the
    // imprima below, which passes the options on first. It has to come before the new connect,
    // since it would remove that one too.
    bImprimir->disconnect(this);
    connect(bImprimir, &QPushButton::clicked, this, [this] { imprima(false); });
    abra_entregado<ImprPlanProduccion>(27);
}

// The cast holds because the constructor opens the print job as ImprPlanProduccion. A null job
// stays null, and imprima tests for it.
ImprPlanProduccion *Tfimprplanprod::plan() const
{
    return static_cast<ImprPlanProduccion *>(impresion());
}

// Passes the two options to the print job and reloads it before each print, so a box changed
// between two prints takes effect. If loading fails, nothing is printed and m_general keeps its
// value.
void Tfimprplanprod::imprima(bool general)
{
    if (ImprPlanProduccion *p = plan()) {
        p->previos = m_previos->isChecked();
        p->entrega = m_entrega->isChecked();
        if (!FbConnection::guarded([p] { p->cargue(); })) return;
    }
    // Once asked for, the general layout serves the window's later prints too.
    m_general = m_general || general;
    // After F10 the member is true, and a later F2 gives true || false, so that print uses the
    // general layout as well.
    imprimir(m_general);
}

// F2, Return and the keypad's Enter print normally, F10 with the general layout. With a modifier
// held, or for other keys, the base decides.
void Tfimprplanprod::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier &&
        (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_F10)) {
        imprima(e->key() == Qt::Key_F10);
        return;
    }
    TfimprInventario::keyPressEvent(e);
}
