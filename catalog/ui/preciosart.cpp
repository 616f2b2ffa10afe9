/*
 * Edits the prices of one article, with a grid row for each price list and header boxes for the
 * article's own limits, on top of a TPreciosart core that holds the datasets and amounts. Cells
 * reach the grid through a chain of models: the dataset model, then ModeloGrilla for the check
 * boxes, then ReglasPrecio for what may be typed and the list names. Header boxes write into the
 * core through tome_cabecera, and muestre_cabecera repaints them all from it. A floating panel
 * edits a second dataset, the review, which Aceptar hands back to the core. Grabar saves and
 * closes; Salir cancels the pending changes first.
 */
#include "catalog/ui/preciosart.h"
#include "platform/campodigitado.h"

#include "catalog/dmart.h"
#include "shell/ui/navegador.h"
#include "parties/ui/catalogos.h"
#include "shell/ui/comunes.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfpreciosart);

namespace {
// Parallel to kTitulos: the same position is the same column, 18 in each. Code below uses bare
// positions (0 list code, 1 list name, 3 name, 6 and 8 check boxes), so inserting or moving a
// column means checking those numbers too.
const QStringList kCampos{"LIPR_COD",     "LISTA",          "PRAR_FIJO",    "PRAR_NOMBRE",  "PRAR_MARGEN",   "PRAR_UTIL",
                          "PRAR_AUTO",    "PRAR_REDON",     "PRAR_ESCALAS", "PRAR_COMI",    "PRAR_COMIMONTO", "PRAR_CONSUMO",
                          "PRAR_CANTMIN", "PRAR_DTO1",      "PRAR_DTO2",    "PRAR_COMIC",   "PRAR_LISTABASE", "PRAR_FACTORLB"};
const QStringList kTitulos{"Cod",       "Lista", "Precio", "Nombre", "%Rentab", "%Util",    "Auto",     "Redon.",  "escala",
                           "%Comi",     "Monto comi", "Consumo", "Cant. Min", "Dto.1", "Dto.2", "Com.Cob.", "L.Base", "Factor LB"};

// What may be typed in a price row: never the list code; the price only while "Auto" is off;
// one of the two percentages, as the setting says.
class ReglasPrecio : public QIdentityProxyModel
{
public:
    ReglasPrecio(TPreciosart *core, QObject *parent) : QIdentityProxyModel(parent), m_core(core) {}
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(i);
        const QString c = kCampos.value(i.column());
        ClientDataSet &d = m_core->precios();
        // The two percentages exclude each other: with por_utilidad the margin column is locked
        // and the utility column open, without it the reverse.
        bool fijo = c == QLatin1String("LIPR_COD") || (c == QLatin1String("PRAR_MARGEN") && m_core->por_utilidad()) ||
                    (c == QLatin1String("PRAR_UTIL") && !m_core->por_utilidad());
        // An automatic price is locked and opens again when the row's PRAR_AUTO is no longer "S".
        // The view's row number is used directly on the dataset, so the models below must keep its
        // order; the bound covers a row the dataset does not have.
        if (c == QLatin1String("PRAR_FIJO") && i.row() < d.recordCount())
            fijo = d.rowValue(i.row(), d.fieldIndex(QStringLiteral("PRAR_AUTO"))).toString().trimmed() == QLatin1String("S");
        // Only the editable bit is removed, so a locked cell can still be selected and walked
        // through.
        return fijo ? (f & ~Qt::ItemIsEditable) : f;
    }
    // "Lista" shows the name of the row's list.
    QVariant data(const QModelIndex &i, int role) const override
    {
        // The name is looked up from the code in column 0 of the same row, so changing the code
        // changes the name shown. A code without a list shows as empty text.
        if (role == Qt::DisplayRole && i.column() == 1) {
            const int lista = i.siblingAtColumn(0).data(Qt::EditRole).toInt();
            for (const auto &l : m_core->listas())
                if (l.first == lista) return l.second;
            return QString();
        }
        return QIdentityProxyModel::data(i, role);
    }

private:
    TPreciosart *m_core;
};

// "Lista": the list chosen by its name sets the row's list code.
class DelegadoLista : public QStyledItemDelegate
{
public:
    DelegadoLista(TPreciosart *core, QObject *parent) : QStyledItemDelegate(parent), m_core(core) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        // The name is what the user sees and the code is the item's data, which setModelData
        // writes.
        for (const auto &l : m_core->listas()) c->addItem(l.second, l.first);
        return c;
    }
    void setEditorData(QWidget *ed, const QModelIndex &i) const override
    {
        // The editor opens on the row's present list. A code that is not among the lists gives -1,
        // raised to 0, so it opens on the first one.
        if (auto *c = qobject_cast<QComboBox *>(ed))
            c->setCurrentIndex(std::max(0, c->findData(i.siblingAtColumn(0).data(Qt::EditRole).toInt())));
    }
    void setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        // The choice goes to column 0, not to the edited cell, because the name is derived from
        // the code. ReglasPrecio bars typing there through flags, which does not stop a setData
        // from the delegate. An empty combo has index -1 and writes nothing.
        if (auto *c = qobject_cast<QComboBox *>(ed); c && c->currentIndex() >= 0)
            m->setData(i.siblingAtColumn(0), c->currentData(), Qt::EditRole);
    }

private:
    TPreciosart *m_core;
};
} // namespace

Tfpreciosart::Tfpreciosart(QWidget *parent) : QWidget(parent)
{
    // The article arrives through a shared field set by the window that opens this one. It is
    // copied and cleared at once, so a later opening does not inherit it.
    const QString articulo = fdm->articulo_precios;
    fdm->articulo_precios.clear();
    m_core = new TPreciosart(articulo, this);
    setObjectName(QStringLiteral("Tfpreciosart"));
    setWindowTitle(QStringLiteral("Precios artículo"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    v->setSpacing(2);

    auto *g = new QGridLayout;
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    // Makes a label and its box and files the box in m_cajas under its name, which
    // muestre_cabecera and tome_cabecera use to find it. Editable boxes also get the Enter filter
    // and store their value on leaving; the others take no focus.
    auto caja = [&](const QString &titulo, const QString &nombre, int fila, int col, bool editable) {
        auto *l = new QLabel(titulo, this);
        g->addWidget(l, fila, col);
        auto *e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setReadOnly(!editable);
        if (!editable) e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        g->addWidget(e, fila, col + 1);
        m_cajas.insert(nombre, e);
        // The box remembers its label, so the two can be hidden together and tome_cabecera can
        // name the field in a message.
        e->setProperty("etiqueta", QVariant::fromValue<QObject *>(l));
        if (editable) {
            e->installEventFilter(this);
            connect(e, &QLineEdit::editingFinished, this, [this, nombre] { tome_cabecera(nombre); });
        }
        return e;
    };
    caja(QStringLiteral("Descripción:"), QStringLiteral("descripcion"), 0, 0, false)->setAlignment(Qt::AlignLeft);
    // caja placed the description in a single cell; it is taken out and put back across grid
    // columns 1 to 5, up to the "Unidad:" label in column 6.
    g->removeWidget(m_cajas.value("descripcion"));
    g->addWidget(m_cajas.value("descripcion"), 0, 1, 1, 5);
    caja(QStringLiteral("Unidad:"), QStringLiteral("unidad"), 0, 6, false)->setAlignment(Qt::AlignLeft);
    caja(QStringLiteral("C. promedio:"), QStringLiteral("promedio"), 1, 0, false);
    caja(QStringLiteral("+ Imptos:"), QStringLiteral("promedio_imp"), 1, 2, false);
    caja(QStringLiteral("Ultimo costo:"), QStringLiteral("ultimo"), 1, 4, false);
    caja(QStringLiteral("+ Imptos:"), QStringLiteral("ultimo_imp"), 1, 6, false);
    caja(QStringLiteral("Consumo:"), QStringLiteral("consumo"), 1, 8, false);
    caja(QStringLiteral("P.Mínimo:"), QStringLiteral("minimo"), 2, 0, true);
    caja(QStringLiteral("+ Imptos:"), QStringLiteral("minimo_imp"), 2, 2, true);
    caja(QStringLiteral("P.Máximo:"), QStringLiteral("maximo"), 2, 4, true);
    caja(QStringLiteral("+ Imptos:"), QStringLiteral("maximo_imp"), 2, 6, false);
    caja(QStringLiteral("Dto.Máximo:"), QStringLiteral("descuento"), 2, 8, true);
    g->addWidget(new QLabel(QStringLiteral("IVA:"), this), 0, 8);
    m_iva = new QLabel(this);
    m_iva->setObjectName(QStringLiteral("iva"));
    g->addWidget(m_iva, 0, 9);
    m_negociacion = new QCheckBox(QStringLiteral("Costo negociación"), this);
    m_negociacion->setObjectName(QStringLiteral("negociacion"));
    m_negociacion->setFocusPolicy(Qt::NoFocus);
    g->addWidget(m_negociacion, 3, 0, 1, 2);
    v->addLayout(g);
    // Cost boxes are hidden together with their labels when the core does not allow costs to be
    // seen. They still exist, because muestre_cabecera writes to them by name.
    for (const char *c : {"promedio", "promedio_imp", "ultimo", "ultimo_imp", "consumo"}) {
        m_cajas.value(c)->setVisible(m_core->ver_costos());
        qobject_cast<QWidget *>(m_cajas.value(c)->property("etiqueta").value<QObject *>())->setVisible(m_core->ver_costos());
    }
    m_negociacion->setVisible(m_core->costo_negociacion_visible());
    // Set before the connection below, so the starting state does not call costo_negociacion.
    m_negociacion->setChecked(m_core->costo_negociacion_visible());
    connect(m_negociacion, &QCheckBox::toggled, this, [this](bool si) {
        m_core->costo_negociacion(si);
        muestre_cabecera();
    });

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setDataSet(&m_core->precios(), kCampos, kTitulos);
    m_grilla->dataSetModel()->setEditable(true);
    // Each model wraps the one before it, so the order counts: ReglasPrecio stands outermost and
    // has the last word on whether a cell can be edited and on the text of "Lista".
    auto *casillas = new ModeloGrilla(m_grilla->dataSetModel(), this);
    casillas->columnas_casilla({"PRAR_AUTO", "PRAR_ESCALAS"}, true);
    auto *reglas = new ReglasPrecio(m_core, this);
    reglas->setSourceModel(casillas);
    m_grilla->setVista(reglas);
    m_grilla->setItemDelegateForColumn(1, new DelegadoLista(m_core, this));
    // The remaining columns from 2 on are numbers and get the numeric editor. Column 3 is the
    // price name and 6 and 8 are check boxes, so they are left out; column 1 has its own delegate.
    for (int c = 2; c < kCampos.size(); ++c)
        if (c != 3 && c != 6 && c != 8) m_grilla->setItemDelegateForColumn(c, delegado_numero(kTitulos[c], this));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Precios"));
    m_grilla->setTituloImpresion(QStringLiteral("Precios artículo"));
    if (fdm->duracion_busqueda > 0) m_grilla->setTiempoBusqueda(fdm->duracion_busqueda);
    estilo_grilla(m_grilla);
    m_grilla->setColumnWidth(0, 40);
    m_grilla->setColumnWidth(1, 150);
    m_grilla->installEventFilter(this);
    v->addWidget(m_grilla, 1);
    v->addLayout(navegador(this, m_grilla,
                           {{"+", "insertar",
                             [this] {
                                 m_core->nueva_fila();
                                 m_grilla->refresque();
                                 // The cursor goes to the dataset's current record after the new
                                 // row, on column 1, where the list is chosen.
                                 m_grilla->setCurrentIndex(m_grilla->indiceDatos(m_core->precios().recNo(), 1));
                                 m_grilla->setFocus();
                             }},
                            {"-", "borrar",
                             [this] {
                                 const int f = m_grilla->filaActual();
                                 if (f < 0) return;
                                 // remove acts on the dataset's current record, so the dataset is
                                 // first moved to the row the grid stands on. Without a current
                                 // row nothing is deleted.
                                 m_core->precios().setRecNo(f);
                                 m_core->precios().remove();
                                 m_grilla->refresque();
                             }},
                            {"x", "cancelar", [this] {
                                 m_core->precios().cancel();
                                 m_grilla->refresque();
                             }}}));
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { fila_actual(); });
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        // A model reset leaves the view without a current cell, so the last valid column is kept
        // here for the handler below to restore.
        if (i.isValid()) m_columna = i.column();
    });
    // Each stored cell rebuilds the model: the cursor stays on the dataset's row and its column.
    connect(m_grilla->dataSetModel(), &QAbstractItemModel::modelReset, this, [this] {
        const QModelIndex i = m_grilla->indiceDatos(m_core->precios().recNo(), m_columna);
        // NoUpdate moves the cursor without touching the selection. An empty dataset gives no
        // valid index and nothing to restore.
        if (i.isValid()) m_grilla->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        // The rebuilt model took the cell's editor, and the focus with it: back to the grid.
        QTimer::singleShot(0, this, [this] {
            // The grid takes the focus only when no visible widget inside the window holds it. If
            // the user left the cell by clicking a header box, that box keeps the cursor.
            QWidget *f = QApplication::focusWidget();
            if (isVisible() && (!f || f == window() || !f->isVisible())) m_grilla->setFocus();
        });
    });

    // The review of every price against its suggestion.
    m_panelRevision = new QFrame(this);
    m_panelRevision->setObjectName(QStringLiteral("panel_revision"));
    m_panelRevision->setFrameShape(QFrame::StyledPanel);
    m_panelRevision->setAutoFillBackground(true);
    auto *pr = new QVBoxLayout(m_panelRevision);
    pr->addWidget(new QLabel(QStringLiteral("Revisión de Precios del artículo"), m_panelRevision));
    m_grillaRevision = new DbGrid(m_panelRevision);
    m_grillaRevision->setObjectName(QStringLiteral("revision"));
    m_grillaRevision->setProperty("nombre_archivo", QStringLiteral("RevisionPrecios"));
    m_grillaRevision->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grillaRevision->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    estilo_grilla(m_grillaRevision);
    pr->addWidget(m_grillaRevision, 1);
    auto *br = new QHBoxLayout;
    auto *aceptar = new QPushButton(QStringLiteral("F2:Aceptar"), m_panelRevision);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    aceptar->setEnabled(m_core->puede_grabar());
    connect(aceptar, &QPushButton::clicked, this, &Tfpreciosart::Aceptar);
    auto *cancelar = new QPushButton(QStringLiteral("Esc:Cancelar"), m_panelRevision);
    cancelar->setObjectName(QStringLiteral("CancelarRevision"));
    connect(cancelar, &QPushButton::clicked, this, &Tfpreciosart::Cancelar);
    br->addWidget(aceptar);
    br->addStretch();
    br->addWidget(cancelar);
    pr->addLayout(br);
    m_panelRevision->hide();

    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    m_grabar = boton(fila, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar"));
    m_grabar->setEnabled(m_core->puede_grabar());
    connect(m_grabar, &QPushButton::clicked, this, &Tfpreciosart::Grabar);
    connect(boton(fila, QStringLiteral("F5:Revisar"), QStringLiteral("Revisar")), &QPushButton::clicked, this, &Tfpreciosart::Revisar);
    connect(boton(fila, QStringLiteral("F8:Variación"), QStringLiteral("Variacion")), &QPushButton::clicked, this,
            &Tfpreciosart::Variacion);
    connect(boton(fila, QStringLiteral("F6:Copiar todas"), QStringLiteral("CopiarTodas")), &QPushButton::clicked, this,
            &Tfpreciosart::CopiarTodas);
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &Tfpreciosart::Salir);

    // The window's keys also while a cell is being typed (its editor would keep them).
    for (const auto &[tecla, hacer] : {std::pair<int, std::function<void()>>{Qt::Key_F2, [this] {
                                           // F2 has two meanings: with the review open it accepts
                                           // the review, otherwise it saves, provided the button
                                           // is enabled. keyPressEvent follows the same rule, and
                                           // the two must stay alike.
                                           if (!m_panelRevision->isHidden()) Aceptar();
                                           else if (m_grabar->isEnabled()) Grabar();
                                       }},
                                       {Qt::Key_F5, [this] { Revisar(); }},
                                       {Qt::Key_F6, [this] { CopiarTodas(); }}}) {
        auto *a = new QShortcut(QKeySequence(tecla), this);
        a->setContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QShortcut::activated, this, hacer);
    }
    setFixedSize(1090, 349);
    setProperty("tamano_fijo", true);
    // The panel is outside the layout and is placed by hand over the fixed window: it ends at 60 +
    // 970 = 1030 of 1090 across and 40 + 250 = 290 of 349 down. Changing the window's size means
    // changing this too.
    m_panelRevision->setGeometry(60, 40, 970, 250);
    muestre_cabecera();
    if (m_grilla->model()->rowCount() > 0) m_grilla->setCurrentIndex(m_grilla->model()->index(0, 1));
}

Tfpreciosart::~Tfpreciosart() = default;

// Repaints the whole header from the core. The boxes with taxes are worked out here from the plain
// amounts, which is why typing in one box can change its neighbour.
void Tfpreciosart::muestre_cabecera()
{
    const MontosArticulo m = m_core->montos();
    auto pon = [this](const char *n, double v) { m_cajas.value(n)->setText(Digitado::texto_numero(v)); };
    m_cajas.value("descripcion")->setText(m_core->descripcion);
    m_cajas.value("unidad")->setText(m_core->unidad);
    pon("promedio", m_core->costo_promedio);
    // Costs go through costo_con_impuestos and prices through con_impuestos; they are separate
    // calculations and not interchangeable.
    pon("promedio_imp", m.costo_con_impuestos(m_core->costo_promedio));
    pon("ultimo", m_core->ultimo_costo);
    pon("ultimo_imp", m.costo_con_impuestos(m_core->ultimo_costo));
    pon("consumo", m.consumo);
    pon("minimo", m_core->precio_minimo);
    pon("minimo_imp", m.con_impuestos(m_core->precio_minimo));
    pon("maximo", m_core->precio_maximo);
    pon("maximo_imp", m.con_impuestos(m_core->precio_maximo));
    pon("descuento", m_core->descuento_maximo);
    m_iva->setText(Digitado::texto_numero(m.iva));
}

// Runs when an editable box is left. A refused number ends with a repaint, which brings back the
// core's value; an accepted one is stored and then repainted so that the box with taxes follows.
void Tfpreciosart::tome_cabecera(const QString &nombre)
{
    QLineEdit *e = m_cajas.value(nombre);
    QString campo = qobject_cast<QLabel *>(e->property("etiqueta").value<QObject *>())->text();
    if (campo.endsWith(QLatin1Char(':'))) campo.chop(1);
    const ValorDigitado d = Digitado::numero(campo, e->text());
    if (!acepte_campo(d, e)) {
        muestre_cabecera();
        return;
    }
    const double v = d.valor.toDouble();
    // The minimum can be typed on either side: without taxes it is assigned directly, with taxes
    // it is handed to the core as such. The maximum with taxes is read-only, so it has no branch
    // here.
    if (nombre == QLatin1String("minimo")) m_core->precio_minimo = v;
    else if (nombre == QLatin1String("minimo_imp")) m_core->minimo_con_impuestos(v);
    else if (nombre == QLatin1String("maximo")) m_core->precio_maximo = v;
    else if (nombre == QLatin1String("descuento")) m_core->descuento_maximo = v;
    muestre_cabecera();
}

void Tfpreciosart::fila_actual()
{
    const int f = m_grilla->filaActual();
    ClientDataSet &d = m_core->precios();
    // The grid can report a row while dataset and model are changing, so the position is checked
    // against the dataset before reading it.
    if (f < 0 || f >= d.recordCount()) return;
    const int lista = d.rowValue(f, d.fieldIndex(QStringLiteral("LIPR_COD"))).toInt();
    // A row that has no list code yet reads as 0 and gets an empty tooltip.
    m_grilla->setToolTip(lista > 0 ? m_core->modificado(lista) : QString());
}

// Gathers what is still being typed, lets the core save, and closes the window on success. On
// failure the grid is refreshed and the window stays open with its data.
bool Tfpreciosart::Grabar()
{
    if (!m_core->puede_grabar()) return false;
    // A cell being typed gives its value first.
    if (QWidget *f = QApplication::focusWidget(); f && m_grilla->viewport()->isAncestorOf(f)) m_grilla->setFocus();
    // A key does not move the focus, so a header box being typed in has not emitted
    // editingFinished yet. Its value is taken by hand, or the save would go ahead with the former
    // one.
    for (QLineEdit *e : m_cajas)
        if (e->hasFocus() && !e->isReadOnly()) tome_cabecera(m_cajas.key(e));
    if (!m_core->grabe()) {
        m_grilla->refresque();
        return false;
    }
    cierre(this);
    return true;
}

void Tfpreciosart::Revisar()
{
    if (!m_core->revise()) return;
    // The grid is bound on each opening. The binding comes first because the lines below work on
    // the dataSetModel it provides.
    m_grillaRevision->setDataSet(&m_core->revision(), {"NOMLISTA", "COSTO", "PORC", "FIJO", "SUGERIDO", "DIFER", "NUEVO", "OK"},
                                 {"Lista", "Costo", "%", "Pr.Actual", "Sugerido", "Dif.", "Nuevo pr.", "OK"});
    m_grillaRevision->dataSetModel()->setEditable(true);
    auto *casillas = new ModeloGrilla(m_grillaRevision->dataSetModel(), m_grillaRevision);
    casillas->columnas_casilla({"OK"}, true);
    m_grillaRevision->setVista(casillas);
    // Position 6 is NUEVO, counting from NOMLISTA as 0, so it has to follow any change in the
    // field list above.
    m_grillaRevision->setItemDelegateForColumn(6, delegado_numero(QStringLiteral("Nuevo pr."), m_grillaRevision));
    m_panelRevision->show();
    m_panelRevision->raise();
    m_grillaRevision->setFocus();
}

void Tfpreciosart::Aceptar()
{
    // If the core does not accept the review, the panel stays open with what was typed. Otherwise
    // the price grid is refreshed, since its dataset may have changed behind it.
    if (!m_core->acepte_revision()) return;
    m_panelRevision->hide();
    m_grilla->refresque();
}

void Tfpreciosart::Cancelar()
{
    // Giving up the review closes its dataset, and with it the typed prices and ticks; the price
    // rows are not touched.
    if (m_core->revision().active()) m_core->revision().close();
    m_panelRevision->hide();
}

void Tfpreciosart::Variacion()
{
    const int f = m_grilla->filaActual();
    ClientDataSet &d = m_core->precios();
    if (f < 0 || f >= d.recordCount()) return;
    // The history window is told its article and list through shared fields, so both are set
    // before it is opened. The list's holder, fdmart, may be null and is tested first.
    fdm->articulo_historia = d.rowValue(f, d.fieldIndex(QStringLiteral("ARTI_COD"))).toString().trimmed();
    if (fdmart) fdmart->lista_historia = d.rowValue(f, d.fieldIndex(QStringLiteral("LIPR_COD"))).toString();
    abra(QStringLiteral("Tfhistprecios"), this);
}

void Tfpreciosart::CopiarTodas()
{
    m_core->copie_todas();
    m_grilla->refresque();
}

void Tfpreciosart::Salir()
{
    // The row being edited is abandoned first, then the pending changes of the others, so nothing
    // from the grid outlives the window.
    m_core->precios().cancel();
    m_core->precios().cancelUpdates();
    cierre(this);
}

void Tfpreciosart::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2:
        if (!m_panelRevision->isHidden()) Aceptar();
        else if (m_grabar->isEnabled()) Grabar();
        return;
    case Qt::Key_F5: Revisar(); return;
    case Qt::Key_F6: CopiarTodas(); return;
    case Qt::Key_Escape:
        // Escape closes the review first; a second press leaves the window.
        if (!m_panelRevision->isHidden()) Cancelar();
        else Salir();
        return;
    default: QWidget::keyPressEvent(e);
    }
}

bool Tfpreciosart::eventFilter(QObject *o, QEvent *e)
{
    // Enter moves on: to the next box, or the next column of the grid.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && sin_modificadores(k->modifiers())) {
            if (o == m_grilla) {
                // After the cell's editor has given its value, on the next turn of the loop.
                QTimer::singleShot(0, this, [this] {
                    const QModelIndex i = m_grilla->currentIndex();
                    // Enter stops at the last column instead of wrapping: with 18 columns, from 16
                    // it goes to 17, and from 17 it stays because 17 + 1 is not below 18.
                    if (i.isValid() && i.column() + 1 < m_grilla->model()->columnCount())
                        m_grilla->setCurrentIndex(m_grilla->model()->index(i.row(), i.column() + 1));
                });
                return true;
            }
            // Leaving the box fires its editingFinished, so tome_cabecera stores the value as part
            // of the move.
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
