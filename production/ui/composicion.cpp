/*
 * Edits the composition of a product and the labour profiles that its costs use. The grids work
 * straight on datasets held by TComposicion, while boxes and check boxes are copied from its
 * campos by muestre_campos and back by lea_campos at save time. Code that changes a dataset calls
 * refresque afterwards, which re-reads the grids, keeps their cells and filters the substitutes
 * again. Search windows return their choice through fields of fdm and fdmpro, which activada
 * consumes. The profile windows share one base that validates the boxes before writing them to a
 * TPerfil dataset.
 */
#include "production/ui/composicion.h"

#include "shell/ui/formacampos.h"
#include "shell/ui/navegador.h"
#include "parties/ui/catalogos.h"
#include "shell/ui/comunes.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dbgridenter.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "production/composicion.h"
#include "production/dmpro.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfarticulosprod);
VELMORA_REGISTER_WINDOW(Tfbuscprefiles);
VELMORA_REGISTER_WINDOW(Tfnvoperfil);
VELMORA_REGISTER_WINDOW(Tfedtperfil);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// Columns that show a value and are never typed in.
class SoloLectura : public QIdentityProxyModel
{
public:
    SoloLectura(QList<int> columnas, QObject *parent) : QIdentityProxyModel(parent), m_columnas(std::move(columnas)) {}
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        const Qt::ItemFlags f = QIdentityProxyModel::flags(i);
        // Only the editable flag is removed; the cell can still be selected and copied.
        return m_columnas.contains(i.column()) ? (f & ~Qt::ItemIsEditable) : f;
    }

private:
    QList<int> m_columnas;
};

// A drop-down of (value, text) pairs read when the editor opens; the choice goes to `elija`
// with the dataset row.
class DelegadoOpciones : public QStyledItemDelegate
{
public:
    using Opciones = std::function<QList<QPair<QVariant, QString>>()>;
    DelegadoOpciones(DbGrid *grilla, Opciones opciones, std::function<void(int, const QVariant &)> elija, QObject *parent)
        : QStyledItemDelegate(parent), m_grilla(grilla), m_opciones(std::move(opciones)), m_elija(std::move(elija))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        // The text is what the user sees and the item data what gets stored, so a profile can show
        // its name and deliver its id.
        for (const auto &o : m_opciones()) c->addItem(o.second, o.first);
        return c;
    }
    void setEditorData(QWidget *ed, const QModelIndex &i) const override
    {
        auto *c = qobject_cast<QComboBox *>(ed);
        if (!c) return;
        // The current choice is found by its displayed text. Without a match findText gives -1,
        // which becomes 0, so the list opens on its first option.
        const int n = c->findText(i.data(Qt::DisplayRole).toString().trimmed());
        c->setCurrentIndex(std::max(0, n));
    }
    void setModelData(QWidget *ed, QAbstractItemModel *, const QModelIndex &i) const override
    {
        auto *c = qobject_cast<QComboBox *>(ed);
        // An empty list has no current index, so nothing is stored.
        if (!c || c->currentIndex() < 0) return;
        // The view's row is translated to the dataset's row, since the two can differ. The choice
        // goes to the callback instead of the model because the field to write may not be the one
        // shown: picking a NOMBRE writes PRRH_ID.
        const int fila = m_grilla->filaDatos(i);
        if (fila >= 0) m_elija(fila, c->currentData());
    }

private:
    DbGrid *m_grilla;
    Opciones m_opciones;
    std::function<void(int, const QVariant &)> m_elija;
};

// Writes one field of one record as a complete edit and post. It leaves the dataset standing on
// that record, and writes nothing when the dataset refuses to enter edit mode.
void ponga_valor(ClientDataSet &d, int fila, const char *campo, const QVariant &v)
{
    d.setRecNo(fila);
    if (!d.edit()) return;
    d.setValue(t(campo), v);
    d.post();
}

// One grid column: dataset field, caption and width in pixels. A width of 0 keeps the grid's own.
struct Columna
{
    const char *campo, *titulo;
    int ancho;
};

// Builds an editable grid over a dataset. The last three lists name fields by role: shown as check
// boxes, typed as numbers, and never typed in. Names that are not among the columns have no effect
// on the numeric and read-only roles.
DbGrid *grilla(QWidget *padre, const char *nombre, ClientDataSet &ds, const QList<Columna> &columnas,
               const QStringList &casillas, const QStringList &numeros, const QStringList &lectura)
{
    auto *g = new DbGrid(padre);
    g->setObjectName(t(nombre));
    QStringList campos, titulos;
    for (const Columna &c : columnas) {
        campos << t(c.campo);
        titulos << t(c.titulo);
    }
    g->setDataSet(&ds, campos, titulos);
    g->dataSetModel()->setEditable(true);
    // The view reads through a chain: dataset model, then check boxes, then the read-only filter
    // on top. The read-only proxy keeps rows and columns in place, so the positions gathered in
    // fijas and used for delegates below stay valid.
    auto *vista = new ModeloGrilla(g->dataSetModel(), padre);
    vista->columnas_casilla(casillas, true);
    QList<int> fijas;
    for (int i = 0; i < campos.size(); ++i)
        if (lectura.contains(campos[i])) fijas << i;
    auto *fijo = new SoloLectura(fijas, padre);
    fijo->setSourceModel(vista);
    g->setVista(fijo);
    for (int i = 0; i < campos.size(); ++i) {
        if (numeros.contains(campos[i])) g->setItemDelegateForColumn(i, delegado_numero(titulos[i], padre));
        if (columnas[i].ancho > 0) g->setColumnWidth(i, columnas[i].ancho);
    }
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    g->setTiempoBusqueda(fdm->duracion_busqueda > 0 ? fdm->duracion_busqueda : 2000);
    g->setProperty("nombre_archivo", t("CompProducto"));
    g->setTituloImpresion(t("Composición producto"));
    estilo_grilla(g);
    return g;
}

// Column of a field in the dataset model, or -1 when it is not shown. Positions depend on the
// settings: ARPR_CODBAR is column 2 when costs are visible and column 0 when they are not, so
// callers ask by name instead of using a fixed number.
int columna_de(DbGrid *g, const char *campo)
{
    const int f = g->dataSet()->fieldIndex(t(campo));
    for (int c = 0; c < g->dataSetModel()->columnCount(); ++c)
        if (g->dataSetModel()->fieldOfColumn(c) == f) return c;
    return -1;
}
} // namespace

Tfarticulosprod::Tfarticulosprod(QWidget *parent) : QWidget(parent)
{
    // The product arrives through fdm. articulo_precios wins and is cleared on reading;
    // articulo_consulta is read and cleared only when the first is empty, so otherwise it stays
    // set.
    QString producto = fdm->articulo_precios;
    fdm->articulo_precios.clear();
    if (producto.isEmpty()) {
        producto = fdm->articulo_consulta;
        fdm->articulo_consulta.clear();
    }
    // The opener sees its reopen flag only once this window is gone.
    m_reabrir = fdm->reabrir_articulo;
    fdm->reabrir_articulo = false;
    m_core = new TComposicion(producto, this);
    setObjectName(t("Tfarticulosprod"));
    setWindowTitle(t("Composición producto"));

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    v->setSpacing(2);
    // Creates a box, registers it in m_cajas under its object name and sends its events to
    // eventFilter. The names are the keys used by muestre_campos and lea_campos. A width of 0 lets
    // the box grow, and a length of 0 sets no limit.
    auto caja = [&](FormaCampos &f, const char *titulo, const char *nombre, int lugar = -1, int ancho = 60, int largo = 0) {
        auto *e = new QLineEdit(this);
        e->setObjectName(t(nombre));
        if (ancho > 0) e->setFixedWidth(ancho);
        if (largo > 0) e->setMaxLength(largo);
        QLabel *l = f.ponga(t(titulo), e, 1, lugar);
        m_cajas.insert(t(nombre), e);
        // The caption is remembered on the box so that both can be hidden together when the
        // settings are applied.
        if (l) e->setProperty("etiqueta", QVariant::fromValue<QObject *>(l));
        e->installEventFilter(this);
        return e;
    };
    auto casilla = [&](const char *texto, const char *nombre) {
        auto *c = new QCheckBox(t(texto), this);
        c->setObjectName(t(nombre));
        m_casillas.insert(t(nombre), c);
        return c;
    };
    auto *cab = new QGridLayout;
    cab->setHorizontalSpacing(4);
    cab->setVerticalSpacing(2);
    // Eight columns: a caption and its box, a unit after a box.
    FormaCampos h(cab, 8);
    auto *codigo = new QLineEdit(m_core->producto(), this);
    codigo->setObjectName(t("producto"));
    codigo->setReadOnly(true);
    codigo->setFocusPolicy(Qt::NoFocus);
    codigo->setFixedWidth(110);
    h.ponga(t("Producto:"), codigo);
    auto *des = new QLineEdit(m_core->descripcion(), this);
    des->setObjectName(t("descripcion"));
    des->setReadOnly(true);
    des->setFocusPolicy(Qt::NoFocus);
    h.ponga(QString(), des, 6);
    caja(h, "Ciclo:", "ciclo");
    auto *seg = new QLabel(t("seg."), this);
    h.ponga(QString(), seg);
    caja(h, "Merma:", "merma");
    auto *pc = new QLabel(t("%"), this);
    h.ponga(QString(), pc);
    caja(h, "Código material sobrante:", "sobrante", 0, 110, 20);
    caja(h, "Porc:", "porcsobr", 3);
    h.ponga(QString(), casilla("Reusable en la orden", "reusob"), 3);
    caja(h, "% Utilidad:", "utilp");
    caja(h, "G.transporte:", "gastost", 3);
    caja(h, "Otros gastos:", "ogastos");
    caja(h, "", "otrosg", -1, 0, 60);
    cab->setColumnStretch(7, 1);
    v->addLayout(cab);
    auto *marcas = new QGridLayout;
    marcas->addWidget(casilla("Peso total de componentes igual a peso cantidad producida", "prodcant"), 0, 0);
    marcas->addWidget(casilla("Total peso", "sobtot"), 0, 1);
    marcas->addWidget(casilla("Ensamblar automáticamente si se registra una salida", "ensamble"), 1, 0, 1, 2);
    v->addLayout(marcas);

    // The cost setting decides which columns exist, and further down also the cost boxes, the
    // lower grids and the window size.
    const bool costos = m_core->ver_costos();
    QList<Columna> cc;
    if (costos) cc << Columna{"ARPR_NOMCOMP", "Parte", 70} << Columna{"ARPR_CANCOMP", "# Partes", 58};
    cc << Columna{"ARPR_CODBAR", "Componente", 80} << Columna{"DESCRIPCION", "Desc", 130}
       << Columna{"ARPR_CANT", "Cantidad", 65} << Columna{"ARPR_UNIDAD", "Unidad", 50} << Columna{"ARPR_PORC", "Porc.", 45}
       << Columna{"ARPR_MERMA", "Merma", 50} << Columna{"ARPR_BASE", "Base", 36};
    if (m_core->ver_precio()) cc << Columna{"ARPR_PRECIO", "Precio", 70};
    cc << Columna{"ARPR_NOMULT", "No Mult.", 58} << Columna{"ARPR_PREGUNTAR", "Cambiar", 55} << Columna{"ARPR_QUITAR", "Quitar", 45}
       << Columna{"ARPR_LLEVAR", "Solo LLevar", 70};
    // After the columns come the check box fields, the numeric fields and the read-only ones; the
    // description follows from the component and is not typed.
    m_comp = grilla(this, "componentes", m_core->componentes(), cc,
                    {"ARPR_BASE", "ARPR_NOMULT", "ARPR_PREGUNTAR", "ARPR_QUITAR", "ARPR_LLEVAR"},
                    {"ARPR_CANCOMP", "ARPR_CANT", "ARPR_PORC", "ARPR_MERMA", "ARPR_PRECIO"}, {"DESCRIPCION"});
    m_comp->dataSetModel()->setMascara(t("ARPR_CANT"), t("#,##0.0000"));
    m_comp->dataSetModel()->setMascara(t("ARPR_PORC"), t("0.0000"));
    m_comp->dataSetModel()->setMascara(t("ARPR_PRECIO"), t("#,##0.00"));
    m_comp->setItemDelegateForColumn(
        columna_de(m_comp, "ARPR_UNIDAD"),
        new DelegadoOpciones(
            m_comp,
            [this] {
                QList<QPair<QVariant, QString>> l;
                // The unit serves as both value and text. The list is asked for each time the
                // editor opens, so it follows the component of the moment.
                for (const QString &u : m_core->unidades_componente()) l.append({u, u});
                return l;
            },
            [this](int fila, const QVariant &u) {
                ponga_valor(m_core->componentes(), fila, "ARPR_UNIDAD", u);
                // The re-read waits for the event loop, so the delegate finishes storing the
                // choice before the grid under its editor is rebuilt.
                QTimer::singleShot(0, this, [this] { refresque(); });
            },
            this));
    m_comp->habiliteEdicion([this](const QString &texto) { pegue(texto); },
                            [this] {
                                // Clearing goes through the view's model with an empty value in
                                // the edit role, the same route as a typed cell, and touches
                                // editable cells only.
                                for (const QModelIndex &i : m_comp->celdasEditablesSeleccionadas())
                                    m_comp->model()->setData(i, QVariant(), Qt::EditRole);
                            });
    m_comp->installEventFilter(this);
    m_comp->viewport()->installEventFilter(this);
    v->addWidget(m_comp, 2);
    // Adds the insert, delete and cancel buttons of a grid; the callers supply how its dataset
    // creates and removes a line.
    auto navegue = [this](DbGrid *g, std::function<void()> nuevo, std::function<void()> borre) {
        return navegador(this, g,
                         {{"+", "insertar",
                           [this, g, nuevo] {
                               nuevo();
                               refresque();
                               // refresque puts the cursor back on the earlier cell, so the move
                               // to the new record has to come after it.
                               g->setCurrentIndex(g->indiceDatos(g->dataSet()->recNo(), 0));
                               g->setFocus();
                           }},
                          {"-", "borrar",
                           [this, g, borre] {
                               const int f = g->filaActual();
                               if (f < 0) return;
                               // Removal acts on the dataset's current record, which is first
                               // placed on the line the grid shows as selected.
                               g->dataSet()->setRecNo(f);
                               borre();
                               refresque();
                           }},
                          {"x", "cancelar", [this, g] {
                               g->dataSet()->cancel();
                               refresque();
                           }}});
    };
    v->addLayout(navegue(m_comp, [this] { m_core->nuevo_componente(); }, [this] { m_core->borre_componente(); }));
    auto *mp = new QGridLayout;
    FormaCampos p(mp, 4);
    p.ponga(QString(), new QLabel(t("Porcentaje seguridad:"), this));
    caja(p, "", "porsegmp");
    p.ponga(QString(), new QLabel(t("Matería prima"), this));
    mp->setColumnStretch(3, 1);
    v->addLayout(mp);

    auto *costosFila = new QHBoxLayout;
    auto *izq = new QVBoxLayout;
    // Item number and total are not typed here. The name is chosen from a list that stores the
    // profile's id, so NOMBRE itself is never written by the delegate.
    m_mano = grilla(this, "manoobra", m_core->mano_obra(),
                    {{"ARMO_ITEM", "Item", 30},
                     {"ARMO_NOMCOMP", "Parte", 50},
                     {"ARMO_CANCOMP", "#Parte", 42},
                     {"ARMO_SERVICIO", "Servicio", 70},
                     {"NOMBRE", "Nombre", 70},
                     {"ARMO_CANT", "Cantidad", 55},
                     {"ARMO_PRUNIT", "Pr.Unitario", 62},
                     {"ARMO_TOTAL", "Total", 62}},
                    {}, {"ARMO_CANCOMP", "ARMO_CANT", "ARMO_PRUNIT"}, {"ARMO_ITEM", "ARMO_TOTAL"});
    m_mano->setSumas({t("ARMO_CANT"), t("ARMO_TOTAL")});
    for (const char *c : {"ARMO_CANT", "ARMO_PRUNIT", "ARMO_TOTAL"}) m_mano->dataSetModel()->setMascara(t(c), t("#,##0.00"));
    m_mano->setItemDelegateForColumn(columna_de(m_mano, "NOMBRE"),
                                     new DelegadoOpciones(
                                         m_mano,
                                         [this] {
                                             QList<QPair<QVariant, QString>> l;
                                             for (const auto &p : m_core->perfiles()) l.append({p.first, p.second});
                                             return l;
                                         },
                                         [this](int fila, const QVariant &id) {
                                             ponga_valor(m_core->mano_obra(), fila, "PRRH_ID", id);
                                             QTimer::singleShot(0, this, [this] { refresque(); });
                                         },
                                         this));
    m_mano->viewport()->installEventFilter(this);
    m_mano->installEventFilter(this);
    izq->addWidget(m_mano, 1);
    izq->addLayout(navegue(m_mano, [this] { m_core->nuevo_mano_obra(); }, [this] { m_core->mano_obra().remove(); }));
    auto *mo = new QGridLayout;
    FormaCampos o(mo, 4);
    caja(o, "Porcentaje seguridad:", "porsegmo");
    caja(o, "Porc.G.Fabricación:", "porgfab");
    mo->setColumnStretch(4, 1);
    izq->addLayout(mo);
    costosFila->addLayout(izq, 11);
    auto *der = new QVBoxLayout;
    m_procesos = grilla(this, "procesos", m_core->procesos(),
                        {{"AROP_ITEM", "Item", 30},
                         {"AROP_PROCESO", "Proceso", 65},
                         {"AROP_CANT", "Minutos", 48},
                         {"AROP_PRUNIT", "P.Unitario", 58},
                         {"AROP_TOTAL", "Total", 50}},
                        {}, {"AROP_CANT", "AROP_PRUNIT"}, {"AROP_ITEM", "AROP_TOTAL"});
    m_procesos->setSumas({t("AROP_TOTAL")});
    for (const char *c : {"AROP_CANT", "AROP_PRUNIT", "AROP_TOTAL"}) m_procesos->dataSetModel()->setMascara(t(c), t("#,##0.00"));
    m_procesos->viewport()->installEventFilter(this);
    m_procesos->installEventFilter(this);
    der->addWidget(m_procesos, 1);
    der->addLayout(navegue(m_procesos, [this] { m_core->nuevo_proceso(); }, [this] { m_core->procesos().remove(); }));
    auto *og = new QGridLayout;
    FormaCampos g(og, 2);
    caja(g, "Porcentaje seguridad:", "porsegog");
    og->setColumnStretch(2, 1);
    der->addLayout(og);
    costosFila->addLayout(der, 7);
    auto *costosCaja = new QWidget(this);
    costosCaja->setObjectName(t("costos"));
    costosCaja->setLayout(costosFila);
    costosFila->setContentsMargins(0, 0, 0, 0);
    v->addWidget(costosCaja, 2);

    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, t("F2: Grabar"), t("Grabar")), &QPushButton::clicked, this, &Tfarticulosprod::Grabar);
    auto *montaje = boton(fila, t("F8:Montaje"), t("Montaje"));
    connect(montaje, &QPushButton::clicked, this, [this] { Montaje(true); });
    connect(boton(fila, t("F5:Equivale"), t("Equivale")), &QPushButton::clicked, this, [this] { Equivale(true); });
    fila->addStretch();
    connect(boton(fila, t("Esc:Salir"), t("Salir")), &QPushButton::clicked, this, &Tfarticulosprod::Salir);

    // "Montaje producto": the steps over the window, until "F5:Continua".
    m_panelMontaje = new QFrame(this);
    m_panelMontaje->setObjectName(t("panelMontaje"));
    m_panelMontaje->setFrameShape(QFrame::Panel);
    m_panelMontaje->setAutoFillBackground(true);
    auto *pm = new QVBoxLayout(m_panelMontaje);
    pm->addWidget(new QLabel(t("Montaje producto"), m_panelMontaje));
    m_montaje = grilla(m_panelMontaje, "montaje", m_core->montaje(),
                       {{"PRMO_ITEM", "Item", 40}, {"PRMO_PROCESO", "Proceso", 250}, {"PRMO_MINUTOS", "Minutos", 70}}, {},
                       {"PRMO_MINUTOS"}, {"PRMO_ITEM"});
    m_montaje->setSumas({t("PRMO_MINUTOS")});
    m_montaje->installEventFilter(this);
    m_montaje->dataSetModel()->setMascara(t("PRMO_MINUTOS"), t("#,##0"));
    pm->addWidget(m_montaje, 1);
    pm->addLayout(navegue(m_montaje, [this] { m_core->nuevo_montaje(); }, [this] { m_core->montaje().remove(); }));
    auto *totalMin = new QLabel(t("Total minutos"), m_panelMontaje);
    totalMin->setAlignment(Qt::AlignRight);
    pm->addWidget(totalMin);
    auto *continua = new QPushButton(t("F5:Continua"), m_panelMontaje);
    continua->setObjectName(t("ContinuaMontaje"));
    connect(continua, &QPushButton::clicked, this, [this] { Montaje(false); });
    pm->addWidget(continua, 0, Qt::AlignRight);
    m_panelMontaje->hide();

    // "Equivalencias": the substitutes of the current component line, until "F2:Continua".
    m_panelEquiv = new QFrame(this);
    m_panelEquiv->setObjectName(t("panelEquivalencias"));
    m_panelEquiv->setFrameShape(QFrame::Panel);
    m_panelEquiv->setAutoFillBackground(true);
    auto *pe = new QVBoxLayout(m_panelEquiv);
    pe->addWidget(new QLabel(t("Equivalencias"), m_panelEquiv));
    m_descEquiv = new QLabel(m_panelEquiv);
    m_descEquiv->setObjectName(t("descEquivalencia"));
    pe->addWidget(m_descEquiv);
    // Holds the substitutes of all component lines at once; filtre_equivalencias hides the rows
    // that belong to other lines.
    m_equiv = grilla(m_panelEquiv, "equivalencias", m_core->equivalencias(),
                     {{"PREQ_EQUIVALE", "Equivalencia", 100}, {"DESCEQ", "Descripción", 220}, {"PREQ_PRECIO", "Dif.Precio", 80}},
                     {}, {"PREQ_PRECIO"}, {"DESCEQ"});
    m_equiv->dataSetModel()->setMascara(t("PREQ_PRECIO"), t("#,##0.00"));
    m_equiv->installEventFilter(this);
    m_equiv->setItemDelegateForColumn(0, new DelegadoOpciones(
                                             m_equiv,
                                             [this] {
                                                 QList<QPair<QVariant, QString>> l;
                                                 // Only the code is offered and stored; the
                                                 // description column is read-only.
                                                 for (const auto &c : m_core->candidatos_equivalencia()) l.append({c.first, c.first});
                                                 return l;
                                             },
                                             [this](int fila, const QVariant &c) {
                                                 ponga_valor(m_core->equivalencias(), fila, "PREQ_EQUIVALE", c);
                                                 QTimer::singleShot(0, this, [this] { refresque(); });
                                             },
                                             this));
    pe->addWidget(m_equiv, 1);
    pe->addLayout(navegue(m_equiv, [this] { m_core->nueva_equivalencia(); }, [this] { m_core->equivalencias().remove(); }));
    auto *continuaEq = new QPushButton(t("F2:Continua"), m_panelEquiv);
    continuaEq->setObjectName(t("ContinuaEquivalencias"));
    connect(continuaEq, &QPushButton::clicked, this, [this] { Equivale(false); });
    pe->addWidget(continuaEq, 0, Qt::AlignRight);
    m_panelEquiv->hide();

    // What the settings show, and the window's size with it.
    const bool produccion = m_core->ver_produccion();
    for (const char *c : {"ciclo", "merma", "sobrante", "porcsobr"}) {
        m_cajas.value(t(c))->setVisible(produccion);
        // A box without a caption has no stored label, which gives a null pointer here and is
        // skipped.
        if (auto *l = qobject_cast<QWidget *>(m_cajas.value(t(c))->property("etiqueta").value<QObject *>())) l->setVisible(produccion);
    }
    seg->setVisible(produccion);
    pc->setVisible(produccion);
    m_casillas.value(t("reusob"))->setVisible(produccion);
    montaje->setVisible(produccion);
    for (const char *c : {"utilp", "gastost", "ogastos", "otrosg", "porsegmp"}) {
        m_cajas.value(t(c))->setVisible(costos);
        if (auto *l = qobject_cast<QWidget *>(m_cajas.value(t(c))->property("etiqueta").value<QObject *>())) l->setVisible(costos);
    }
    // These two texts were added as plain widgets without going through caja, so they are reached
    // by their place in the grid: columns 0 and 2 of the first row. Moving them means changing
    // these positions too.
    for (QLayoutItem *i : {mp->itemAtPosition(0, 0), mp->itemAtPosition(0, 2)})
        if (i && i->widget()) i->widget()->setVisible(costos);
    costosCaja->setVisible(costos);
    if (costos) setFixedSize(725, 571);
    else setFixedSize(559, 435);
    setProperty("tamano_fijo", true);
    setProperty("margen_alto", 160);

    // The window's keys also while a cell is being typed (its editor would keep them).
    for (const auto &[tecla, hacer] :
         {std::pair<int, std::function<void()>>{Qt::Key_F2,
                                                [this] {
                                                    // While the substitutes are open, F2 only closes
                                                    // them; saving takes a second press.
                                                    if (m_panelEquiv->isVisible()) Equivale(false);
                                                    else Grabar();
                                                }},
          {Qt::Key_F5,
           [this] {
               // F5 closes the assembly steps when they are showing; otherwise it opens the
               // substitutes, and does nothing if they are already open.
               if (m_panelMontaje->isVisible()) Montaje(false);
               else if (!m_panelEquiv->isVisible()) Equivale(true);
           }},
          {Qt::Key_F8, [this] { Montaje(true); }},
          {Qt::Key_F9, [this] { busque_articulo(m_cajas.value(t("sobrante"))->hasFocus()); }}}) {
        auto *a = new QShortcut(QKeySequence(tecla), this);
        // This context makes the key work while any child has the focus, cell editors included,
        // but not in another window.
        a->setContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QShortcut::activated, this, hacer);
    }
    for (DbGrid *g : {m_comp, m_mano, m_procesos, m_montaje, m_equiv}) {
        // The grid's view was already set in grilla, so these connections attach to the models
        // that stay in use.
        vuelva_tras_editar(g, true);
        // A typed cell changes others of its line (description, unit, total): the whole grid is drawn again.
        connect(g->dataSetModel(), &QAbstractItemModel::dataChanged, g->viewport(), [g] { g->viewport()->update(); });
    }
    // The core asks for a search from within its own processing; the delay lets that call return
    // before a window opens.
    m_core->pida_busqueda = [this] { QTimer::singleShot(0, this, [this] { busque_articulo(false); }); };
    // Leaving a line runs its check; a refused line keeps the cursor.
    auto vigile = [this](DbGrid *g) {
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, g](const QModelIndex &actual, const QModelIndex &anterior) {
                    // Moves made by the program and moves within one row are not checked.
                    // m_moviendo marks the former, here and during refresque.
                    if (m_moviendo || !anterior.isValid() || actual.row() == anterior.row()) return;
                    const int previa = g->filaDatos(anterior);
                    if (!revise_fila(g, previa)) {
                        // The cursor has already moved when this signal arrives, so a refusal
                        // means going back. Leaving row 3 for row 5 with a refused line returns to
                        // row 3 once the signal is over, and the flag keeps that return from being
                        // checked in turn.
                        m_moviendo = true;
                        QTimer::singleShot(0, this, [this, g, anterior] {
                            g->setCurrentIndex(anterior);
                            m_moviendo = false;
                        });
                    }
                });
    };
    vigile(m_comp);
    vigile(m_mano);
    vigile(m_procesos);
    // Connected after vigile, so the line being left is checked before the dataset moves to the
    // new one. From here on the dataset's current record follows the cursor, which the unit list
    // and the substitutes filter depend on.
    connect(m_comp->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int f = m_comp->filaActual();
        if (f >= 0) m_core->componentes().setRecNo(f);
        if (m_panelEquiv->isVisible()) filtre_equivalencias();
    });
    muestre_campos();
    refresque();
    const int ultima = m_core->componentes().recNo();
    // A negative record number, as with no lines, becomes row 0.
    m_comp->setCurrentIndex(m_comp->indiceDatos(std::max(0, ultima), columna_de(m_comp, "ARPR_CODBAR")));
    m_comp->setFocus();
}

Tfarticulosprod::~Tfarticulosprod()
{
    fdm->reabrir_articulo = m_reabrir;
}

// Asks the core to check a line and shows its message; an empty message means accepted. The
// assembly steps and the substitutes have no check here and always pass.
bool Tfarticulosprod::revise_fila(DbGrid *g, int fila)
{
    QString m;
    if (g == m_comp) m = m_core->revise_componente(fila);
    else if (g == m_mano) m = m_core->revise_mano_obra(fila);
    else if (g == m_procesos) m = m_core->revise_proceso(fila);
    if (m.isEmpty()) return true;
    dialogs().info(m);
    return false;
}

// To be called after any change made to the datasets by code. The line checks are off while it
// runs, because restoring the cursor would otherwise count as leaving a line and could raise
// messages about lines nobody left.
void Tfarticulosprod::refresque()
{
    // Each grid keeps its cell across the re-read.
    m_moviendo = true;
    for (DbGrid *g : {m_comp, m_mano, m_procesos, m_montaje, m_equiv}) {
        const QModelIndex i = g->currentIndex();
        const int fila = i.isValid() ? g->filaDatos(i) : -1;
        g->refresque();
        const int n = g->dataSet()->recordCount();
        // The row is limited to what remains: with the cursor on row 4 and three lines left,
        // min(4, 2) selects row 2, the last one. The column stays the same.
        if (fila >= 0 && n > 0) g->setCurrentIndex(g->indiceDatos(std::min(fila, n - 1), i.column()));
    }
    m_moviendo = false;
    // The filter comes last because the re-read can change which rows exist and which component
    // line is current.
    filtre_equivalencias();
}

// Matches the ARPR_ITEM of both datasets as text. Rows are only hidden in the view, so the
// substitutes of other lines remain in the dataset. With no current component, every row is
// hidden.
void Tfarticulosprod::filtre_equivalencias()
{
    // Only the current line's substitutes are shown.
    ClientDataSet &c = m_core->componentes();
    const QString linea = c.active() && c.recNo() >= 0 ? c.text(t("ARPR_ITEM")) : QString();
    ClientDataSet &e = m_core->equivalencias();
    const int ci = e.fieldIndex(t("ARPR_ITEM"));
    for (int r = 0; r < m_equiv->model()->rowCount(); ++r) {
        const int fila = m_equiv->filaDatos(m_equiv->model()->index(r, 0));
        m_equiv->setRowHidden(r, fila < 0 || linea.isEmpty() || e.rowValue(fila, ci).toString() != linea);
    }
    m_descEquiv->setText(c.active() && c.recNo() >= 0 ? c.text(t("DESCRIPCION")) : QString());
}

// Fills the boxes from the core's campos. Each key must be a name that was passed to caja or
// casilla, because looking up an unknown one gives a null pointer.
void Tfarticulosprod::muestre_campos()
{
    const TComposicion::Campos &c = m_core->campos;
    const QHash<QString, QString> textos{{t("ciclo"), c.ciclo},       {t("merma"), c.merma},       {t("sobrante"), c.sobrante},
                                         {t("porcsobr"), c.porcsobr}, {t("utilp"), c.utilp},       {t("gastost"), c.gastost},
                                         {t("ogastos"), c.ogastos},   {t("otrosg"), c.otrosg},     {t("porsegmp"), c.porsegmp},
                                         {t("porsegmo"), c.porsegmo}, {t("porgfab"), c.porgfab},   {t("porsegog"), c.porsegog}};
    for (auto i = textos.begin(); i != textos.end(); ++i) m_cajas.value(i.key())->setText(i.value());
    m_casillas.value(t("prodcant"))->setChecked(c.prodcant);
    m_casillas.value(t("ensamble"))->setChecked(c.ensamble);
    m_casillas.value(t("reusob"))->setChecked(c.reusob);
    m_casillas.value(t("sobtot"))->setChecked(c.sobtot);
}

// The reverse of muestre_campos, except for the waste percentage: merma is left out because its
// changes pass through cambie_merma, which Grabar calls right after this.
void Tfarticulosprod::lea_campos()
{
    TComposicion::Campos &c = m_core->campos;
    auto tx = [&](const char *n) { return m_cajas.value(t(n))->text(); };
    c.ciclo = tx("ciclo");
    c.sobrante = tx("sobrante");
    c.porcsobr = tx("porcsobr");
    c.utilp = tx("utilp");
    c.gastost = tx("gastost");
    c.ogastos = tx("ogastos");
    c.otrosg = tx("otrosg");
    c.porsegmp = tx("porsegmp");
    c.porsegmo = tx("porsegmo");
    c.porgfab = tx("porgfab");
    c.porsegog = tx("porsegog");
    c.prodcant = m_casillas.value(t("prodcant"))->isChecked();
    c.ensamble = m_casillas.value(t("ensamble"))->isChecked();
    c.reusob = m_casillas.value(t("reusob"))->isChecked();
    c.sobtot = m_casillas.value(t("sobtot"))->isChecked();
}

void Tfarticulosprod::Grabar()
{
    // A cell being typed gives its value first.
    for (DbGrid *g : {m_comp, m_mano, m_procesos, m_montaje, m_equiv})
        if (QWidget *f = QApplication::focusWidget(); f && g->viewport()->isAncestorOf(f)) g->setFocus();
    lea_campos();
    // cambie_merma gets the new text before campos.merma is overwritten with it; keep the two
    // lines in this order. The assignment then leaves the stored text equal to the box, whatever
    // the call did.
    m_core->cambie_merma(m_cajas.value(t("merma"))->text());
    m_core->campos.merma = m_cajas.value(t("merma"))->text();
    if (m_core->grabe()) {
        cierre(this);
        return;
    }
    // Refused: the window stays with everything typed, on the refused line.
    refresque();
    for (DbGrid *g : {m_comp, m_mano, m_procesos}) {
        const int r = g->dataSet()->recNo();
        // A grid without a current cell reports column -1, which becomes the first column.
        if (r >= 0) g->setCurrentIndex(g->indiceDatos(r, std::max(0, g->currentIndex().column())));
    }
}

// Leaves without asking; what was not saved is handed to the core to discard before the window
// closes.
void Tfarticulosprod::Salir()
{
    m_core->descarte();
    cierre(this);
}

// Shows or hides the assembly steps. Hiding only returns the focus to the components: the typed
// steps stay in their dataset until the whole composition is saved or discarded.
void Tfarticulosprod::Montaje(bool ver)
{
    if (ver && !m_core->ver_produccion()) return;
    if (!ver) {
        m_panelMontaje->hide();
        m_comp->setFocus();
        return;
    }
    // The panel leaves a 20 pixel margin at each side: in the 725 by 571 window it measures 685 by
    // 471.
    m_panelMontaje->setGeometry(20, 40, width() - 40, height() - 100);
    m_panelMontaje->show();
    m_panelMontaje->raise();
    // An empty list gets a first line, so there is always a cell to type in.
    if (m_core->montaje().isEmpty()) {
        m_core->nuevo_montaje();
        refresque();
    }
    m_montaje->setFocus();
    // Column 1 is the process; column 0 is the item number, which is not typed.
    m_montaje->setCurrentIndex(m_montaje->indiceDatos(std::max(0, m_core->montaje().recNo()), 1));
}

// Shows or hides the substitutes of the selected component. Opening needs a line with a component,
// since the substitutes are tied to that line by its item number.
void Tfarticulosprod::Equivale(bool ver)
{
    if (!ver) {
        // Closes a record still being edited before the panel disappears.
        m_core->equivalencias().post();
        m_panelEquiv->hide();
        m_comp->setFocus();
        return;
    }
    ClientDataSet &c = m_core->componentes();
    const int f = m_comp->filaActual();
    if (f < 0 || c.isEmpty()) return;
    // The texts read below come from the dataset's current record, so it is first placed on the
    // grid's line.
    c.setRecNo(f);
    if (c.text(t("ARPR_COMP")).trimmed().isEmpty()) {
        dialogs().info(t("Debe indicar el componente."));
        return;
    }
    // No substitute yet for the line: one to type.
    const int ci = m_core->equivalencias().fieldIndex(t("ARPR_ITEM"));
    // Searches the dataset and not the grid, whose hidden rows say nothing certain until the
    // filter runs again.
    bool hay = false;
    for (int r = 0; r < m_core->equivalencias().recordCount() && !hay; ++r)
        hay = m_core->equivalencias().rowValue(r, ci).toString() == c.text(t("ARPR_ITEM"));
    if (!hay) m_core->nueva_equivalencia();
    // The height stops at 260 pixels: 571 - 120 = 451 is cut to 260 in the large window, and 435 -
    // 120 = 315 in the small one too.
    m_panelEquiv->setGeometry(30, 60, width() - 60, std::min(260, height() - 120));
    m_panelEquiv->show();
    m_panelEquiv->raise();
    // Applies the row filter for this component; the loop below relies on it to find the first
    // visible row.
    refresque();
    m_equiv->setFocus();
    for (int r = 0; r < m_equiv->model()->rowCount(); ++r)
        if (!m_equiv->isRowHidden(r)) {
            m_equiv->setCurrentIndex(m_equiv->model()->index(r, 0));
            break;
        }
}

// Opens the article search unless one is already open. The flag records where the choice goes, the
// leftover material box or a component line, until activada reads it.
void Tfarticulosprod::busque_articulo(bool sobrante)
{
    if (m_busqueda) return;
    m_paraSobrante = sobrante;
    // The callback can arrive after this window has been destroyed, so it holds a guarded pointer
    // and checks it.
    m_busqueda = abra(t("TFBuscarti"), this, hija([self = QPointer<Tfarticulosprod>(this)] {
                          if (self) self->activada();
                      }));
}

void Tfarticulosprod::busque_perfil()
{
    // Article and profile searches share m_busqueda, so only one of them can be open at a time.
    if (m_busqueda) return;
    m_busqueda = abra(t("Tfbuscprefiles"), this, hija([self = QPointer<Tfarticulosprod>(this)] {
                          if (self) self->activada();
                      }));
}

// Runs when a search window gives control back. Which search it was is told by the field that
// holds a value: articulo_seleccionado or perfil_seleccionado. With neither filled, nothing was
// chosen and no data changes.
void Tfarticulosprod::activada()
{
    if (!fdm->articulo_seleccionado.isEmpty()) {
        const QString codigo = fdm->articulo_seleccionado;
        // Cleared as soon as it is read, so the same choice cannot be applied again on the next
        // return.
        fdm->articulo_seleccionado.clear();
        if (m_paraSobrante) {
            m_cajas.value(t("sobrante"))->setText(codigo);
            m_cajas.value(t("sobrante"))->setFocus();
        } else {
            ClientDataSet &c = m_core->componentes();
            // The line being typed takes it when it has no component yet (the current one, or
            // else a line still empty); otherwise a new one.
            int f = m_comp->filaActual();
            if (f < 0) f = c.recNo();
            const int cc = c.fieldIndex(t("ARPR_CODBAR"));
            if (f >= 0 && !c.rowValue(f, cc).toString().trimmed().isEmpty()) {
                f = -1;
                for (int r = 0; r < c.recordCount() && f < 0; ++r)
                    if (c.rowValue(r, cc).toString().trimmed().isEmpty()) f = r;
            }
            if (f >= 0) c.setRecNo(f);
            else m_core->nuevo_componente();
            // Taken after the line is settled: it is either the line found or the one just
            // created, on which the dataset now stands.
            const int fila = c.recNo();
            ponga_valor(c, fila, "ARPR_CODBAR", codigo);
            refresque();
            // The component is known, so typing continues at the quantity.
            m_comp->setCurrentIndex(m_comp->indiceDatos(fila, columna_de(m_comp, "ARPR_CANT")));
            m_comp->setFocus();
        }
    }
    // Reset even when nothing was chosen, so a cancelled search for the leftover material does not
    // redirect a later one.
    m_paraSobrante = false;
    if (fdmpro && !fdmpro->perfil_seleccionado.isEmpty()) {
        bool ok = false;
        const int id = fdmpro->perfil_seleccionado.toInt(&ok);
        fdmpro->perfil_seleccionado.clear();
        // A selection that is not a number is dropped without a message, already cleared.
        if (ok) {
            m_core->tome_perfil(id);
            refresque();
            // tome_perfil decides the labour line, and its record number is read afterwards to
            // place the cursor on the quantity.
            m_mano->setCurrentIndex(m_mano->indiceDatos(m_core->mano_obra().recNo(), columna_de(m_mano, "ARMO_CANT")));
            m_mano->setFocus();
        }
    }
}

// Pastes a block of cells into the components. The open record is posted first, so the paste does
// not start in the middle of an edit.
void Tfarticulosprod::pegue(const QString &texto)
{
    ClientDataSet &ds = m_core->componentes();
    ds.post();
    // When the text has more lines than the grid, this callback supplies a new one and returns its
    // dataset row. It re-reads only this grid; the full refresque runs once, at the end.
    m_comp->pegueCeldas(texto, [this, &ds] {
        m_core->nuevo_componente();
        const int fila = ds.recNo();
        m_comp->refresque();
        return fila;
    });
    refresque();
}

// Receives the events of the boxes, the grids and some viewports. In Qt mouse events of a grid
// reach its viewport and key events the grid itself, which is why both are filtered. Returning
// true stops an event here; focus changes are only observed and continue on their way.
bool Tfarticulosprod::eventFilter(QObject *o, QEvent *e)
{
    auto *sobrante = m_cajas.value(t("sobrante"));
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == sobrante) {
            busque_articulo(true);
            return true;
        }
        if (o == m_comp->viewport()) {
            // A double click on the component's cell searches; elsewhere it types.
            const QModelIndex i = m_comp->indexAt(static_cast<QMouseEvent *>(e)->pos());
            // An invalid index is the empty area of the grid, which also opens the search.
            if (!i.isValid() || i.column() == columna_de(m_comp, "ARPR_CODBAR")) {
                busque_articulo(false);
                return true;
            }
        }
        // In these two grids a double click anywhere looks for a profile, so their cells are
        // edited by typing.
        if (o == m_mano->viewport() || o == m_procesos->viewport()) {
            busque_perfil();
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut && o == m_cajas.value(t("merma"))) {
        // Asked once the focus has landed, which the question then gives back.
        QTimer::singleShot(0, this, [this] {
            // The call and the re-read can move the focus, so the widget that had it is remembered
            // with a guarded pointer. If it is gone or outside this window, the components take
            // the focus.
            QPointer<QWidget> foco = QApplication::focusWidget();
            m_core->cambie_merma(m_cajas.value(t("merma"))->text());
            refresque();
            if (foco && isAncestorOf(foco)) foco->setFocus();
            else m_comp->setFocus();
        });
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        auto *g = qobject_cast<DbGrid *>(o);
        if (g && sin_modificadores(k->modifiers())) {
            const QModelIndex i = g->currentIndex();
            // Enter moves to the next cell that is typed in, after the editor has given its value.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // From a cell's editor the closing editor moves on; here only a cell not typed in.
                QWidget *foco = QApplication::focusWidget();
                if (!foco || !g->viewport()->isAncestorOf(foco)) QTimer::singleShot(0, this, [g] { siguiente_celda(g); });
                return true;
            }
            // Insert, or Down on the last line, starts a new line.
            const bool ultima = !i.isValid() || i.row() == g->model()->rowCount() - 1;
            if (k->key() == Qt::Key_Insert || (k->key() == Qt::Key_Down && ultima && g != m_equiv)) {
                // On Down the line is checked before another is created, so a refused line does
                // not get an empty one below it. With Insert, the check comes from vigile once the
                // cursor leaves the line.
                if (g == m_comp && k->key() == Qt::Key_Down && !revise_fila(g, g->filaActual())) return true;
                if (g == m_comp) m_core->nuevo_componente();
                else if (g == m_mano) m_core->nuevo_mano_obra();
                else if (g == m_procesos) m_core->nuevo_proceso();
                else if (g == m_montaje) m_core->nuevo_montaje();
                else if (g == m_equiv) m_core->nueva_equivalencia();
                refresque();
                // The cursor starts on the first typed column: the component's code, the
                // substitute's code at 0, or 1 where column 0 is the item number.
                const int primera = g == m_comp ? columna_de(m_comp, "ARPR_CODBAR") : 1;
                g->setCurrentIndex(g->indiceDatos(g->dataSet()->recNo(), g == m_equiv ? 0 : primera));
                return true;
            }
        }
    }
    if (e->type() == QEvent::FocusOut) {
        // Opening the search also takes the focus from the box; the text is not treated as typed
        // while a search is open.
        if (o == sobrante && !m_busqueda) {
            QString codigo = sobrante->text();
            const TComposicion::Tecleo r = m_core->tome_sobrante(codigo);
            // tome_sobrante may change the code it is given, so the box is written back from it.
            sobrante->setText(codigo);
            if (r == TComposicion::Tecleo::Busqueda) QTimer::singleShot(0, this, [this] { busque_articulo(true); });
        }
    }
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(o)) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in a box acts like Tab. Grids never get here, as the cast accepts line edits
            // only.
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Escape closes the innermost thing open: the substitutes first, then the assembly steps, and only
// with both hidden the window itself.
void Tfarticulosprod::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m_panelEquiv->isVisible()) Equivale(false);
        else if (m_panelMontaje->isVisible()) Montaje(false);
        else Salir();
        return;
    default: QWidget::keyPressEvent(e);
    }
}

// ---- labour profiles ----------------------------------------------------------------------------

namespace {
VentanaListaBusqueda::Definicion lista_perfiles()
{
    using A = VentanaListaBusqueda::Accion;
    VentanaListaBusqueda::Definicion d;
    d.clase = t("Tfbuscprefiles");
    d.titulo = t("Busqueda Perfiles de Producción");
    d.consulta = t("QPerfiles");
    d.archivo = t("Perfiles");
    d.tamano = QSize(600, 304);
    d.margen_alto = 120;
    d.largo_texto = 60;
    d.texto_buscar = t("&Buscar");
    d.sql = &Perfiles::sql_busqueda;
    d.campos = {t("PRRH_ID"), t("PRRH_NOMBRE"), t("PRRH_VRMINUTO")};
    d.titulos = {t("Código"), t("Nombre"), t("Vr. Minuto")};
    d.anchos = {80, 320};
    d.mascaras = {{t("PRRH_VRMINUTO"), t("#,##0.00")}};
    d.clave_entera = true;
    d.fila_completa = true;
    d.botones = {{A::Nuevo, t("F5:&Nuevo"), t("Nuevo")},
                 {A::Modificar, t("F4:&Modificar"), t("Modificar")},
                 {A::Eliminar, t("F3:&Eliminar"), t("Eliminar")},
                 {A::Selecciona, t("Enter:Selecciona"), t("Selecciona")}};
    d.pregunta_borrar = t("Desea borrar definitivamente el activo ");
    d.borrar = [](const QString &c) { return Perfiles::borre(c.toInt()); };
    d.ventana_nuevo = t("Tfnvoperfil");
    d.ventana_modificar = t("Tfedtperfil");
    // Both actions leave the code in fdmpro->perfil_seleccionado. The edit window takes it from
    // there to load the profile, and the composition window takes it in activada as the chosen
    // one, so the field must be filled before either of them runs.
    d.a_modificar = [](const QString &c) { fdmpro->perfil_seleccionado = c; };
    d.elegido = [](const QString &c) { fdmpro->perfil_seleccionado = c; };
    return d;
}
} // namespace

Tfbuscprefiles::Tfbuscprefiles(QWidget *parent) : VentanaListaBusqueda(lista_perfiles(), parent) {}

// Common base of the new and edit windows. The code decides what TPerfil works on: the new window
// passes an empty one, the edit window the profile selected in the list.
VentanaPerfil::VentanaPerfil(const QString &codigo, const QString &etiquetaValor, QWidget *parent)
    : QWidget(parent), m_core(new TPerfil(codigo, this))
{
    setFixedSize(418, 210);
    setProperty("tamano_fijo", true);
    setProperty("margen_alto", 120);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    g->setContentsMargins(12, 12, 12, 12);
    auto campo = [&](int f, const QString &titulo, const char *nombre, int largo) {
        g->addWidget(new QLabel(titulo, this), f, 0);
        auto *e = new QLineEdit(this);
        e->setObjectName(t(nombre));
        e->setMaxLength(largo);
        g->addWidget(e, f, 1);
        // Enter moves to the next field.
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        return e;
    };
    // Nine digits at most keep the code inside an int: 999999999 is below 2147483647.
    m_codigo = campo(0, t("Código:"), "PRRH_ID", 9);
    m_nombre = campo(1, t("Descripción:"), "PRRH_NOMBRE", 60);
    m_valor = campo(2, etiquetaValor, "PRRH_VRMINUTO", 18);
    m_codigo->setFixedWidth(90);
    m_valor->setFixedWidth(120);
    m_valor->setAlignment(Qt::AlignRight);
    v->addLayout(g);
    v->addStretch();
    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, t("F2: Grabar"), t("Grabar")), &QPushButton::clicked, this, &VentanaPerfil::Grabar);
    fila->addStretch();
    connect(boton(fila, t("Esc: Cancelar"), t("Cancelar")), &QPushButton::clicked, this, &VentanaPerfil::Cancelar);
    muestre();
}

// Without a loaded record the boxes stay blank.
void VentanaPerfil::muestre()
{
    ClientDataSet &d = m_core->ds();
    if (!d.active() || d.isEmpty()) return;
    m_codigo->setText(d.text(t("PRRH_ID")));
    m_nombre->setText(d.text(t("PRRH_NOMBRE")).trimmed());
    m_valor->setText(Digitado::texto_numero(d.value(t("PRRH_VRMINUTO")).toDouble()));
}

// Checks every box first and writes to the dataset only when all pass, so a refused value leaves
// the record as it was. False means the save must not go on.
bool VentanaPerfil::lea()
{
    ClientDataSet &d = m_core->ds();
    // With no record in edit or insert there is nothing to write to, and the save ends here
    // without a message.
    if (d.state() != ClientDataSet::Edit && d.state() != ClientDataSet::Insert) return false;
    const QString codigo = m_codigo->text().trimmed();
    bool ok = false;
    const int id = codigo.toInt(&ok);
    // An empty code is allowed and goes on as null. "12a" fails the conversion and "-5" converts
    // but is negative, so both are refused.
    if (!codigo.isEmpty() && (!ok || id < 0)) {
        dialogs().info(t("El código debe ser un número entero: ") + codigo);
        m_codigo->setFocus();
        return false;
    }
    const ValorDigitado nombre = Digitado::texto(t("Descripción"), m_nombre->text().trimmed(), 60);
    if (!Digitado::acepte(nombre)) return false;
    const ValorDigitado valor = Digitado::numero(t("Vr. Minuto"), m_valor->text());
    if (!Digitado::acepte(valor)) {
        m_valor->setFocus();
        return false;
    }
    // The assignments run guarded, and their outcome is what lea returns. Empty code and name are
    // stored as null, not as 0 or empty text.
    return FbConnection::guarded([&] {
        d.setValue(t("PRRH_ID"), codigo.isEmpty() ? QVariant() : QVariant(id));
        d.setValue(t("PRRH_NOMBRE"), nombre.valor.toString().isEmpty() ? QVariant() : nombre.valor);
        d.setValue(t("PRRH_VRMINUTO"), valor.valor);
    });
}

void VentanaPerfil::Grabar()
{
    if (!lea()) return;
    // A failed save keeps the window open with what was typed.
    if (m_core->grabe()) cierre(this);
}

void VentanaPerfil::Cancelar()
{
    // Answering no returns to the window with nothing lost.
    if (!dialogs().yesNo(t("Si cancela ahora perderá los datos no grabados, continuar?"))) return;
    m_core->cancele();
    cierre(this);
}

void VentanaPerfil::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Cancelar(); return;
    default: QWidget::keyPressEvent(e);
    }
}

Tfnvoperfil::Tfnvoperfil(QWidget *parent) : VentanaPerfil(QString(), t("Vr. Minuto:"), parent)
{
    setObjectName(t("Tfnvoperfil"));
    setWindowTitle(t("Nuevo Recurso Humano"));
}

Tfedtperfil::Tfedtperfil(QWidget *parent) : VentanaPerfil(fdmpro ? fdmpro->perfil_seleccionado : QString(), t("Horas:"), parent)
{
    setObjectName(t("Tfedtperfil"));
    setWindowTitle(t("Editar Recurso Humano"));
    const QString codigo = fdmpro ? fdmpro->perfil_seleccionado : QString();
    // The base constructor has already tried to load the profile, so its result can be asked for
    // here. When it was not found, the boxes are disabled and the window stays open for the user
    // to cancel.
    if (!core().existe()) {
        dialogs().info(t("No se encontró el Recurso ") + codigo);
        for (QLineEdit *e : {m_codigo, m_nombre, m_valor}) e->setEnabled(false);
    } else {
        // The code identifies the record being edited, so it can be read and copied but not
        // changed.
        m_codigo->setReadOnly(true);
    }
}
