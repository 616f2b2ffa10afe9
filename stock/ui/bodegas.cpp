/*
 * Edits the list of warehouses in a grid and, in a panel laid over it, the groups and subgroups
 * allowed for one warehouse. The constructor reads the code lists for the picked columns once and
 * keeps them in members that the column delegates read while the window lives. Grupos loads the
 * rows of the selected warehouse and shows the panel; filtre_grupos hides the rows of other
 * warehouses after each model reset. Changes to warehouses and groups wait until Grabar writes
 * them together, so ordene, which reads the list again, does nothing while changes wait.
 */
#include "stock/ui/bodegas.h"
#include "accounting/listascontables.h"
#include "catalog/listascatalogo.h"

#include "shell/ui/comunes.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"
#include "stock/catalogosinventario.h"

#include <QComboBox>
#include <QGroupBox>
#include <QStyledItemDelegate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(TFBodega);

namespace {
// Turns a list of code and name pairs into the choices of a delegate. The whole list is read
// before the first append, so a read that throws leaves r empty.
TFBodega::Codigos lea_codigos(const std::function<ParesCodigo()> &lea)
{
    TFBodega::Codigos r;
    FbConnection::guarded([&] {
        for (const ParCodigo &p : lea()) r.append({p.codigo, p.nombre});
    });
    return r;
}
} // namespace

TFBodega::TFBodega(QWidget *parent)
    : VentanaCatalogo(new CatalogoBodegas,
                      {"BODE_COD", "BODE_NOM", "BODE_PROY", "BODE_CENTRO", "SUCU_ID", "BODE_USUARIO", "BODE_ACTIVA",
                       "BODE_LOTES", "BODE_FACTURA", "BODE_AUTO", "BODE_PREDET", "BODE_TERCERO", "BODE_CODEAN",
                       "BODE_CIUDANE"},
                      {"Código", "Nombre", "Centro C.", "Subcentro", "Agencia", "Usuario aviso", "Activa", "Lotes",
                       "Fact.", "Auto", "Pred.", "Terc.", "Cod.EAN", "Municipio"},
                      parent)
{
    m_bodegas = static_cast<CatalogoBodegas *>(m_core);
    setObjectName(QStringLiteral("TFBodega"));
    setWindowTitle(QStringLiteral("Bodegas"));
    m_vista->columnas_casilla({"BODE_ACTIVA", "BODE_LOTES", "BODE_FACTURA", "BODE_AUTO", "BODE_PREDET", "BODE_TERCERO"},
                              true);
    m_grilla->setColumnWidth(0, 50);
    m_grilla->setColumnWidth(1, 160);
    // Columns 6 to 11 are the six check-box columns, BODE_ACTIVA to BODE_TERCERO, by their
    // position in the list given to the base; a column added before them shifts this range.
    for (int c = 6; c <= 11; ++c) m_grilla->setColumnWidth(c, 40);
    // As the warehouses' exports have always been named.
    m_grilla->setProperty("nombre_archivo", QStringLiteral("CompProducto"));

    // The picked columns: cost centres, the sub-centres of the row's centre, branches and the
    // company's users by name.
    m_proyectos = lea_codigos([] { return ListasContables::proyectos(); });
    FbConnection::guarded([&] {
        for (const auto &[proyecto, centros] : ListasContables::centros_por_proyecto().asKeyValueRange())
            for (const ParCodigo &c : centros) m_centros[proyecto].append({c.codigo, c.nombre});
    });
    m_sucursales = lea_codigos([] { return Listas::sucursales(); });
    m_usuarios = lea_codigos([] { return Listas::usuarios_compania(principal ? principal->codigo_compania : QString()); });
    // Columns are found by dataset field and not by position, so reordering the view's columns
    // needs no change here. The list function is moved into the delegate, which suits a field
    // shown in a single column.
    const auto columna = [this](QTableView *t, DataSetModel *m, const QString &campo, DelegadoCodigos::Lista l, bool nombre) {
        const int f = m->dataset()->fieldIndex(campo);
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldOfColumn(c) == f) t->setItemDelegateForColumn(c, new DelegadoCodigos(std::move(l), nombre, this));
    };
    // The returned function refers to the list itself and copies it at each call, so it must be
    // given a member of the window and not a local list.
    const auto fijo = [](const Codigos &c) { return [&c](const QModelIndex &) { return c; }; };
    columna(m_grilla, m_modelo, QStringLiteral("BODE_PROY"), fijo(m_proyectos), false);
    columna(m_grilla, m_modelo, QStringLiteral("BODE_CENTRO"), [this](const QModelIndex &i) {
        // The sub-centres depend on the centre now in the same row: the key is trimmed, and a
        // centre without sub-centres gives an empty list.
        const ClientDataSet &ds = m_core->ds();
        return m_centros.value(ds.rowValue(i.row(), ds.fieldIndex(QStringLiteral("BODE_PROY"))).toString().trimmed());
    }, false);
    columna(m_grilla, m_modelo, QStringLiteral("SUCU_ID"), fijo(m_sucursales), true);
    columna(m_grilla, m_modelo, QStringLiteral("BODE_USUARIO"), fijo(m_usuarios), true);

    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &TFBodega::Grabar);
    connect(boton(fila(), QStringLiteral("F5:Grupos"), QStringLiteral("Grupos")), &QPushButton::clicked, this,
            &TFBodega::Grupos);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);

    // The groups panel over the grid: the detail rows of the chosen warehouse only.
    m_panel = new QGroupBox(QStringLiteral("Grupos validos"), this);
    m_panel->setObjectName(QStringLiteral("panel_grupos"));
    m_panel->setAutoFillBackground(true);
    auto *pl = new QVBoxLayout(m_panel);
    m_modelo_grupos = new DataSetModel(&m_bodegas->grupos(), this);
    m_modelo_grupos->setColumns({"BODG_GRUPO", "BODG_SUBG"}, {"Grupo", "Subgrupo"});
    m_modelo_grupos->setEditable(true);
    m_tabla_grupos = new QTableView(m_panel);
    m_tabla_grupos->setObjectName(QStringLiteral("grilla_grupos"));
    m_tabla_grupos->setModel(m_modelo_grupos);
    estilo_grilla(m_tabla_grupos);
    m_tabla_grupos->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_tabla_grupos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    // Groups and the subgroups of the row's group, shown by name.
    m_grupos = lea_codigos([] { return ListasCatalogo::grupos(Listas::Orden::Nombre); });
    FbConnection::guarded([&] {
        for (const auto &[grupo, subgrupos] : ListasCatalogo::subgrupos_por_grupo().asKeyValueRange())
            for (const ParCodigo &s : subgrupos) m_subgrupos[grupo].append({s.codigo, s.nombre});
    });
    columna(m_tabla_grupos, m_modelo_grupos, QStringLiteral("BODG_GRUPO"), fijo(m_grupos), true);
    columna(m_tabla_grupos, m_modelo_grupos, QStringLiteral("BODG_SUBG"), [this](const QModelIndex &i) {
        const ClientDataSet &g = m_bodegas->grupos();
        return m_subgrupos.value(g.rowValue(i.row(), g.fieldIndex(QStringLiteral("BODG_GRUPO"))).toString().trimmed());
    }, true);
    pl->addWidget(m_tabla_grupos, 1);
    auto *bl = new QHBoxLayout;
    for (const auto &[texto, nombre] : {std::pair{"+", "insertar_grupo"}, std::pair{"-", "borrar_grupo"}}) {
        auto *b = new QPushButton(QLatin1String(texto), m_panel);
        b->setObjectName(QLatin1String(nombre));
        b->setFixedWidth(34);
        // Without focus of its own the button leaves the table's current cell alone, which the "-"
        // action reads to know what to remove.
        b->setFocusPolicy(Qt::NoFocus);
        bl->addWidget(b);
        const bool insertar = QLatin1String(nombre) == QLatin1String("insertar_grupo");
        connect(b, &QPushButton::clicked, this, [this, insertar] {
            if (insertar) {
                nuevo_grupo();
            } else {
                const QModelIndex i = m_tabla_grupos->currentIndex();
                if (!i.isValid()) return;
                // The model row is used as the record number, so the dataset moves to the row of
                // the current cell before remove() acts on it.
                m_bodegas->grupos().setRecNo(i.row());
                m_bodegas->grupos().remove();
                m_modelo_grupos->reset();
                filtre_grupos();
            }
        });
    }
    bl->addStretch();
    auto *aceptar = new QPushButton(QStringLiteral("F2:Aceptar"), m_panel);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    connect(aceptar, &QPushButton::clicked, m_panel, &QWidget::hide);
    bl->addWidget(aceptar);
    pl->addLayout(bl);
    connect(m_modelo_grupos, &QAbstractItemModel::modelReset, this, &TFBodega::filtre_grupos);
    // The panel belongs to no layout and is placed by hand: it ends at 90 + 320 = 410 across and
    // 60 + 260 = 320 down, inside the fixed 534 by 436 window.
    m_panel->setGeometry(90, 60, 320, 260);
    m_panel->hide();

    // A title click orders this list (the "Agencia" column by its number), descending on a second
    // click; the order is this window's only. With changes not yet written the list stays as it
    // is, so nothing typed is lost.
    m_grilla->horizontalHeader()->setSectionsClickable(true);
    connect(m_grilla->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFBodega::ordene);

    setFixedSize(534, 436);
    setProperty("tamano_fijo", true);
}

void TFBodega::ordene(int columna)
{
    ClientDataSet &ds = m_core->ds();
    // post() first closes the row being edited, so that its change counts in pendiente(); a failed
    // post or a waiting change of warehouses or groups leaves order and list untouched.
    if (!ds.post() || m_core->pendiente() || m_bodegas->grupos().changeCount() > 0) return;
    const int f = m_modelo->fieldOfColumn(columna);
    if (f < 0) return;
    const QString campo = ds.field(f).name;
    // The same title again flips the direction and another one starts ascending: BODE_NOM,
    // BODE_NOM, BODE_COD gives ascending, descending, ascending.
    m_descendente = campo == m_orden ? !m_descendente : false;
    m_orden = campo;
    m_bodegas->ordene(campo, m_descendente);
    m_core->lea();
    m_modelo->reset();
    m_grilla->horizontalHeader()->setSortIndicatorShown(true);
    m_grilla->horizontalHeader()->setSortIndicator(columna, m_descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TFBodega::filtre_grupos()
{
    const ClientDataSet &g = m_bodegas->grupos();
    const int c = g.fieldIndex(QStringLiteral("BODE_COD"));
    // The comparison is exact, without trim, so m_bodega must hold the code just as the dataset
    // gives it.
    for (int r = 0; r < m_modelo_grupos->rowCount(); ++r)
        m_tabla_grupos->setRowHidden(r, g.rowValue(r, c).toString() != m_bodega);
}

void TFBodega::Grupos()
{
    const int f = m_grilla->filaActual();
    ClientDataSet &ds = m_core->ds();
    // An edit that cannot be posted stops here. Otherwise the dataset is moved to the grid's row,
    // and a row without a code is refused because its groups would have no warehouse to belong to.
    if (!ds.post()) return;
    if (f >= 0) ds.setRecNo(f);
    if (ds.isEmpty() || ds.text(QStringLiteral("BODE_COD")).trimmed().isEmpty()) return;
    m_bodega = ds.text(QStringLiteral("BODE_COD"));
    m_bodegas->abra_grupos(m_bodega);
    m_panel->setTitle(QStringLiteral("Grupos validos"));
    m_modelo_grupos->reset();
    m_panel->show();
    m_panel->raise();
    m_tabla_grupos->setFocus();
}

void TFBodega::nuevo_grupo()
{
    m_bodegas->nuevo_grupo();
    m_modelo_grupos->reset();
    // After the insert the dataset's record number is taken as the model row to select; a negative
    // number selects nothing.
    const int r = m_bodegas->grupos().recNo();
    if (r >= 0) m_tabla_grupos->setCurrentIndex(m_modelo_grupos->index(r, 0));
    m_tabla_grupos->setFocus();
}

void TFBodega::Grabar()
{
    // When the write fails the window stays open, and both views are reset to show what the
    // datasets now hold.
    if (m_bodegas->grabe_todo()) cierre(this);
    else {
        m_modelo->reset();
        m_modelo_grupos->reset();
    }
}

void TFBodega::keyPressEvent(QKeyEvent *e)
{
    if (sin_modificadores(e->modifiers()) && e->key() == Qt::Key_F5) {
        Grupos();
        return;
    }
    VentanaCatalogo::keyPressEvent(e);
}
