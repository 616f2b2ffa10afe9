/*
 * Two query windows over the link between articles and suppliers: one lists the suppliers of an
 * article with the cost before and after taxes, the other lists the articles of a supplier and
 * maintains them. Each takes its subject from a shared field, fdm->articulo_consulta or
 * fdmter->nit_consulta, which has to be filled before the window is constructed and is cleared by
 * the constructor. In the supplier window the grid shows m_ds, changes go through m_core, and
 * Recargue reads the list again. Its secondary tasks live in panels built hidden inside the same
 * window, and F2 and Esc act according to which panel is open. Cost scales are held in m_escalas
 * while they are edited, with the dataset cursor kept in step with the grid row.
 */
#include "catalog/ui/provxart.h"
#include "catalog/lecturasarticulo.h"

#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/navegador.h"
#include "shell/catalogo.h"
#include "shell/ui/catalogos.h"
#include "platform/datasetmodel.h"
#include "platform/dialogservice.h"
#include "platform/tablagrafico.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/enviocorreo.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QPushButton>

namespace {
// Hands the new layout back through g. The title takes row 0 across four columns, so callers place
// their widgets from row 1 on.
QFrame *panel(QWidget *padre, const QString &nombre, const QString &titulo, QGridLayout **g)
{
    auto *p = new QFrame(padre);
    p->setObjectName(nombre);
    p->setFrameShape(QFrame::StyledPanel);
    // The selector carries the object name so that the background stays on this frame. QLabel
    // derives from QFrame, so a plain QFrame rule would also reach the labels inside.
    p->setStyleSheet(QStringLiteral("QFrame#%1 { background: #fff8dc; }").arg(nombre));
    *g = new QGridLayout(p);
    (*g)->addWidget(new QLabel(titulo, p), 0, 0, 1, 4);
    // A child that is not hidden explicitly would appear together with its parent window.
    p->hide();
    return p;
}
QPushButton *boton_panel(QWidget *p, QGridLayout *g, int fila, int col, const QString &texto, const QString &nombre)
{
    auto *b = new QPushButton(texto, p);
    b->setObjectName(nombre);
    // Inside a QDialog, Enter in a field can press an auto-default button. Turning that off leaves
    // these actions to a click or to the function keys.
    b->setAutoDefault(false);
    g->addWidget(b, fila, col);
    return b;
}
QDateEdit *fecha(QWidget *p, const QDate &d, const QString &nombre)
{
    auto *e = new QDateEdit(d, p);
    e->setObjectName(nombre);
    e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    e->setCalendarPopup(true);
    return e;
}
// Looks up one setting by its three-part text key. It uses fdm without a test, so fdm must exist
// by then.
QString conf(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QString::fromUtf8(m), QString::fromUtf8(c), QString::fromUtf8(p));
}
} // namespace

Tfprovxart::Tfprovxart(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfprovxart"), QStringLiteral("Proveedores por artículo"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    Ventanas::dimensione_hija(this, 140, 130);
    const QString articulo = fdm->articulo_consulta;
    // The local copy serves the rest of the constructor. Clearing the shared field keeps a later
    // window from picking up this article by accident.
    fdm->articulo_consulta.clear();
    // The list is read by position: article text, unit, tax rate. QList::value gives an invalid
    // QVariant past the end, so an empty list shows blank texts and a rate of 0.00 instead of
    // failing.
    const QVariantList a = LecturasArticulo::articulo_iva(articulo);
    valor(QStringLiteral("Artículo:"), QStringLiteral("articulo"), 0, 0)->setText(a.value(0).toString());
    valor(QStringLiteral("Unidad:"), QStringLiteral("unidad"), 0, 2)->setText(a.value(1).toString());
    valor(QStringLiteral("I.V.A.:"), QStringLiteral("iva"), 0, 4)->setText(QString::number(a.value(2).toDouble(), 'f', 2));
    const double iva = a.value(2).toDouble();
    // Declared before the load so that the column is there when the loop below fills it, row by
    // row, from PVAR_COSTO and the article's tax rate.
    m_ds->addCalculatedField(QStringLiteral("CONIMPTOS"), QMetaType::Double);
    LecturasArticulo::proveedores(*m_ds, articulo);
    for (m_ds->first(); !m_ds->eof(); m_ds->next()) {
        m_ds->edit();
        m_ds->setValue(QStringLiteral("CONIMPTOS"), costo_con_impuestos(m_ds->value(QStringLiteral("PVAR_COSTO")).toDouble(), iva));
        m_ds->post();
    }
    // The loop edits and posts every row. Merging the log makes the computed costs part of the
    // base data instead of pending changes.
    m_ds->mergeChangeLog();
    m_ds->first();
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setDataSet(m_ds.get(), {"TERC_NIT", "PVAR_COD", "PVAR_DES", "PVAR_COSTO", "CONIMPTOS", "PVAR_FECHA"},
                         {"Proveedor", "Cod. proveedor", "Descripción", "U. Costo", "Costo + Imptos", "Ultima cotiz."});
    m_cuerpo->addWidget(m_grilla);
    m_proveedor = valor(QStringLiteral("Proveedor:"), QStringLiteral("proveedor"), 0, 0);
    // The value label is moved from the header to below the grid, because it follows the current
    // row and not the article.
    m_cabecera->removeWidget(m_proveedor);
    m_cuerpo->addWidget(m_proveedor);
    // Puts the name of the current row's supplier under the grid. With no row, or a blank
    // TERC_NIT, the label is emptied and no lookup is made.
    auto nombre = [this] {
        const int f = m_grilla->filaActual();
        const QString nit = f >= 0 ? m_ds->rowValue(f, m_ds->fieldIndex(QStringLiteral("TERC_NIT"))).toString() : QString();
        m_proveedor->setText(nit.isEmpty() ? QString()
                                           : Tfdmter::nombre_tercero(nit));
    };
    // Connected after setDataSet because the grid gets a new selection model with each read. The
    // direct call that follows fills in the name for the starting row, whose selection came before
    // the connection.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentChanged, this, nombre);
    nombre();
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    termine();
}

// Defined here, where ClientDataSet is a complete type, because unique_ptr needs that to delete
// it.
Tfprovxart::~Tfprovxart() = default;

// m_escalas is built from m_core.nit(), and members are initialised in declaration order, so
// m_core must stay declared before it. Without fdmter the supplier code and name are left empty.
// The panels are created once here and later only shown and hidden; the list itself is loaded at
// the end, when the grid is ready.
TFartxprov::TFartxprov(QWidget *parent)
    : VentanaConsulta(QStringLiteral("TFartxprov"), QStringLiteral("Artículos por proveedor"), parent),
      m_core(fdmter ? fdmter->nit_consulta : QString()), m_ds(std::make_unique<ClientDataSet>()),
      m_historia(std::make_unique<ClientDataSet>()), m_escalas(new TEscalasCosto(m_core.nit(), this))
{
    Ventanas::dimensione_hija(this, 140, 150);
    if (fdmter) fdmter->nit_consulta.clear();
    valor(QStringLiteral("Proveedor:"), QStringLiteral("nit"), 0, 0)->setText(m_core.nit());
    valor(QString(), QStringLiteral("nombre"), 0, 2)->setText(fdmter ? fdmter->nombre_proveedor(m_core.nit()) : QString());
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The printed list is headed with the day it was taken.
    m_grilla->setTituloImpresion(windowTitle() + QStringLiteral("\n") + fdm->hoy().toString(QStringLiteral("yyyy/MM/dd")));
    archivo_exportacion(m_grilla, QStringLiteral("ArtProveedor"));
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    filtros->setObjectName(QStringLiteral("habilitar_filtros"));
    m_cabecera->addWidget(filtros, 0, 4);
    connect(filtros, &QCheckBox::toggled, m_grilla, &DbGrid::setFiltrosVisibles);
    m_cuerpo->addWidget(m_grilla, 1);

    // Change panel.
    QGridLayout *g = nullptr;
    // The variable g is reused: each call to panel() overwrites it with the layout of the new
    // panel. The addWidget calls for a panel must therefore come before the next panel() call.
    m_panelCambio = panel(this, QStringLiteral("panel_cambio"), QStringLiteral("Modificar artículo por proveedor"), &g);
    m_articuloCambio = new QLabel(m_panelCambio);
    m_articuloCambio->setObjectName(QStringLiteral("articulo_cambio"));
    m_ref = new QLineEdit(m_panelCambio);
    m_ref->setObjectName(QStringLiteral("ref"));
    m_ref->setMaxLength(40);
    m_costo = new QLineEdit(m_panelCambio);
    m_costo->setObjectName(QStringLiteral("costo"));
    // The leading :: makes the lookup skip the class scope and reach the helper above.
    m_fechaCambio = ::fecha(m_panelCambio, fdm->hoy(), QStringLiteral("fecha_cambio"));
    m_descripcion = new QLineEdit(m_panelCambio);
    m_descripcion->setObjectName(QStringLiteral("descripcion"));
    m_descripcion->setMaxLength(300);
    g->addWidget(new QLabel(QStringLiteral("Artículo:"), m_panelCambio), 1, 0);
    g->addWidget(m_articuloCambio, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Ref. proveedor:"), m_panelCambio), 2, 0);
    g->addWidget(m_ref, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Costo unitario:"), m_panelCambio), 2, 2);
    g->addWidget(m_costo, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Fecha actualización:"), m_panelCambio), 3, 0);
    g->addWidget(m_fechaCambio, 3, 1);
    g->addWidget(m_descripcion, 4, 0, 1, 4);
    connect(boton_panel(m_panelCambio, g, 5, 0, QStringLiteral("F2: Grabar"), QStringLiteral("GrabarCambio")), &QPushButton::clicked,
            this, &TFartxprov::GrabeCambio);
    // Cancelling only hides the panel. What was typed needs no reset, since Cambiar fills the
    // fields again each time it opens the panel.
    connect(boton_panel(m_panelCambio, g, 5, 1, QStringLiteral("Esc: Cancelar"), QStringLiteral("CancelarCambio")),
            &QPushButton::clicked, m_panelCambio, &QWidget::hide);
    m_cuerpo->addWidget(m_panelCambio);

    // Import box.
    m_panelImporta = panel(this, QStringLiteral("panel_importacion"), QStringLiteral("Importación de artículos y costos por proveedor"), &g);
    m_archivo = new QLineEdit(m_panelImporta);
    m_archivo->setObjectName(QStringLiteral("archivo"));
    m_fechaImporta = ::fecha(m_panelImporta, fdm->hoy(), QStringLiteral("fecha_importacion"));
    m_progreso = new QProgressBar(m_panelImporta);
    // The bounds match the percentage that Importe computes from the bytes processed.
    m_progreso->setRange(0, 100);
    g->addWidget(new QLabel(QStringLiteral("Archivo:"), m_panelImporta), 1, 0);
    g->addWidget(m_archivo, 1, 1, 1, 2);
    connect(boton_panel(m_panelImporta, g, 1, 3, QStringLiteral("Explorar"), QStringLiteral("Explorar")), &QPushButton::clicked, this, [this] {
        const QString f = dialogs().openFileName(QStringLiteral("Archivo"), QString(),
                                                 QStringLiteral("Archivos de texto (*.txt);;Archivos de valores separados por comas (*.csv)"));
        // A cancelled dialog returns an empty name, and then the path already in the box is kept.
        if (!f.isEmpty()) m_archivo->setText(f);
    });
    g->addWidget(new QLabel(QStringLiteral("Fecha:"), m_panelImporta), 2, 0);
    g->addWidget(m_fechaImporta, 2, 1);
    g->addWidget(m_progreso, 3, 0, 1, 4);
    connect(boton_panel(m_panelImporta, g, 4, 0, QStringLiteral("F2: Importar"), QStringLiteral("Importe")), &QPushButton::clicked, this,
            &TFartxprov::Importe);
    connect(boton_panel(m_panelImporta, g, 4, 1, QStringLiteral("Esc: Cancelar"), QStringLiteral("CancelarImporta")),
            &QPushButton::clicked, m_panelImporta, &QWidget::hide);
    m_cuerpo->addWidget(m_panelImporta);

    // Cost scales and their history.
    m_panelEscalas = panel(this, QStringLiteral("panel_escalas"), QStringLiteral("Escala de costos"), &g);
    m_articuloEscala = new QLabel(m_panelEscalas);
    m_articuloEscala->setObjectName(QStringLiteral("articulo_escala"));
    g->addWidget(new QLabel(QStringLiteral("Artículo:"), m_panelEscalas), 1, 0);
    g->addWidget(m_articuloEscala, 1, 1, 1, 3);
    // Headers and lines are edited in memory; "F2: Grabar" writes both at once, "Esc:Salir" discards.
    m_grillaEscalas = new DbGrid(m_panelEscalas);
    m_grillaEscalas->setObjectName(QStringLiteral("grilla_escalas"));
    m_grillaLineas = new DbGrid(m_panelEscalas);
    m_grillaLineas->setObjectName(QStringLiteral("grilla_lineas"));
    g->addWidget(m_grillaEscalas, 2, 0, 1, 2);
    g->addWidget(m_grillaLineas, 2, 2, 1, 2);
    m_filtroLineas = new QSortFilterProxyModel(this);
    // Column 2 is COPR_ID in the field list that recargue_escalas gives to the lines grid.
    // Changing the order of that list means changing this number and the hidden column there too.
    m_filtroLineas->setFilterKeyColumn(2);
    for (DbGrid *d : {m_grillaEscalas, m_grillaLineas}) {
        // Single cells are selected, unlike in the main grid, because these two grids are edited
        // in place, by typing over a cell or double-clicking it.
        d->setSelectionBehavior(QAbstractItemView::SelectItems);
        d->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    }
    // Builds the button bar of one grid. The last action drops the edit in progress, resets the
    // model so that the cells show the dataset's values again, and applies the line filter anew.
    auto navegador = [this](DbGrid *d, std::function<void()> insertar, std::function<void()> eliminar, const QString &nombre) {
        auto *n = new Navegador(d, {std::move(insertar), std::move(eliminar), {}, [this, d] {
                                        d->dataSet()->cancel();
                                        d->dataSetModel()->reset();
                                        muestre_lineas();
                                    }},
                                m_panelEscalas);
        n->setObjectName(nombre);
        return n;
    };
    g->addWidget(navegador(
                     m_grillaEscalas, [this] { escala_nueva(); },
                     [this] {
                         // borre_escala takes no row, so the dataset cursor must first be moved to
                         // the header picked in the grid.
                         escala_a_cursor();
                         m_escalas->borre_escala();
                         refresque_escalas();
                     },
                     QStringLiteral("navegador_escalas")),
                 3, 0, 1, 2);
    g->addWidget(navegador(
                     m_grillaLineas, [this] { linea_nueva(); },
                     [this] {
                         const int f = m_grillaLineas->filaActual();
                         if (f < 0) return;
                         // The grid shows a filtered view, but setRecNo needs a row of the
                         // dataset, counted from 0. filaActual has to give that row and not the
                         // visible position, or another line would be deleted.
                         m_escalas->lineas().ds().setRecNo(f);
                         m_escalas->borre_linea();
                         refresque_escalas();
                     },
                     QStringLiteral("navegador_lineas")),
                 3, 2, 1, 2);
    connect(boton_panel(m_panelEscalas, g, 4, 0, QStringLiteral("F2: Grabar"), QStringLiteral("GrabarEscalas")), &QPushButton::clicked, this,
            &TFartxprov::GrabeEscalas);
    connect(boton_panel(m_panelEscalas, g, 5, 0, QStringLiteral("F9:Histórico"), QStringLiteral("Historico")), &QPushButton::clicked,
            this, [this] { m_panelHistoria->show(); });
    connect(boton_panel(m_panelEscalas, g, 5, 3, QStringLiteral("Esc:Salir"), QStringLiteral("SalirEscalas")), &QPushButton::clicked,
            this, &TFartxprov::SalgaEscalas);
    m_cuerpo->addWidget(m_panelEscalas);

    m_panelHistoria = panel(this, QStringLiteral("panel_historia"), QStringLiteral("Histórico costos"), &g);
    const QDate hoy = fdm->hoy();
    m_hDesde = ::fecha(m_panelHistoria, QDate(hoy.year(), 1, 1), QStringLiteral("historia_desde"));
    // Last day of the current month: go to its first day, add a month, step back a day. For
    // 2024/02/10 that is 2024/02/01, then 2024/03/01, then 2024/02/29, so month lengths and leap
    // years need no special case.
    m_hHasta = ::fecha(m_panelHistoria, QDate(hoy.year(), hoy.month(), 1).addMonths(1).addDays(-1), QStringLiteral("historia_hasta"));
    m_hMoneda = new QLineEdit(QStringLiteral("0"), m_panelHistoria);
    m_hMoneda->setObjectName(QStringLiteral("historia_moneda"));
    m_hCantidad = new QDoubleSpinBox(m_panelHistoria);
    m_hCantidad->setObjectName(QStringLiteral("historia_cantidad"));
    m_hCantidad->setRange(0, 1e12);
    m_hCantidad->setValue(1);
    g->addWidget(new QLabel(QStringLiteral("Desde:"), m_panelHistoria), 1, 0);
    g->addWidget(m_hDesde, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Hasta:"), m_panelHistoria), 1, 2);
    g->addWidget(m_hHasta, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Moneda:"), m_panelHistoria), 2, 0);
    g->addWidget(m_hMoneda, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Cantidad:"), m_panelHistoria), 2, 2);
    g->addWidget(m_hCantidad, 2, 3);
    m_vistaHistoria = new TablaGrafico(m_panelHistoria);
    m_vistaHistoria->setSerie(QStringLiteral("Histórico de costos"), QStringLiteral("FECHA"), QStringLiteral("COSTO"));
    g->addWidget(m_vistaHistoria, 3, 0, 1, 4);
    connect(boton_panel(m_panelHistoria, g, 4, 0, QStringLiteral("F2:Calcula"), QStringLiteral("Calcula")), &QPushButton::clicked, this, [this] {
        // The spin box accepts 0 as its lowest value, so zero has to be refused here; negative
        // quantities cannot be entered.
        if (m_hCantidad->value() <= 0) {
            dialogs().info(QStringLiteral("Indique la cantidad para validar el costo"));
            return;
        }
        // toInt gives 0 for text that is not a whole number, which is the same currency value the
        // box starts with.
        LecturasArticulo::historia_costos_escala(*m_historia, m_core.nit(), articulo_actual(), m_hDesde->date(), m_hHasta->date(),
                                                 m_hMoneda->text().toInt(), m_hCantidad->value());
        m_vistaHistoria->setDataSet(m_historia.get(), {"FECHA", "COSTO"}, {"Fecha", "Costo"});
    });
    QPushButton *graf = boton_panel(m_panelHistoria, g, 4, 1, QStringLiteral("F5: Gráfica"), QStringLiteral("Grafica"));
    connect(graf, &QPushButton::clicked, this, [this, graf] {
        m_vistaHistoria->alterne();
        // The label names the view that the next click will bring, so it is set after alterne has
        // switched.
        graf->setText(m_vistaHistoria->graficoVisible() ? QStringLiteral("F5:Tabla") : QStringLiteral("F5:Gráfico"));
    });
    connect(boton_panel(m_panelHistoria, g, 4, 3, QStringLiteral("Esc:Salir"), QStringLiteral("SalirHistoria")), &QPushButton::clicked,
            m_panelHistoria, &QWidget::hide);
    m_cuerpo->addWidget(m_panelHistoria);

    agregue_boton(QStringLiteral("F2:Cambiar"), QStringLiteral("Cambiar"), [this] { Cambiar(); });
    agregue_boton(QStringLiteral("F3:Eliminar"), QStringLiteral("Eliminar"), [this] { Eliminar(); });
    agregue_boton(QStringLiteral("F5:Importar"), QStringLiteral("Importar"), [this] { Importar(); });
    agregue_boton(QStringLiteral("F8:Costos"), QStringLiteral("Costos"), [this] {
        const QString a = articulo_actual();
        if (a.isEmpty()) return;
        // The article travels in the same shared field that Tfprovxart reads, so it is set before
        // the window is opened.
        fdm->articulo_consulta = a;
        Ventanas::abra(QStringLiteral("Tfhistcostos"), this);
    });
    agregue_boton(QStringLiteral("F8:Escalas"), QStringLiteral("Escalas"), [this] { Escalas(); });
    agregue_boton(QStringLiteral("F12:Email"), QStringLiteral("Email"), [this] { Email(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    // F2 serves the first match in this order: save the change, run the import, save the scales.
    // Otherwise it starts a change of the current article.
    tecla(Qt::Key_F2, [this] {
        if (m_panelCambio->isVisible()) GrabeCambio();
        else if (m_panelImporta->isVisible()) Importe();
        else if (m_panelEscalas->isVisible() && !m_panelHistoria->isVisible()) GrabeEscalas();
        else Cambiar();
    });
    tecla(Qt::Key_F3, [this] { Eliminar(); });
    tecla(Qt::Key_F5, [this] { Importar(); });
    // Each press closes one level. The history is tested before the scales because it is opened
    // from the scales panel while that one stays visible. The scales close through SalgaEscalas,
    // not a plain hide, so that their edits are discarded. The window itself closes only when no
    // panel is open.
    tecla(Qt::Key_Escape, [this] {
        if (m_panelCambio->isVisible()) m_panelCambio->hide();
        else if (m_panelImporta->isVisible()) m_panelImporta->hide();
        else if (m_panelHistoria->isVisible()) m_panelHistoria->hide();
        else if (m_panelEscalas->isVisible()) SalgaEscalas();
        else cierre_ventana();
    });
    termine();
    Recargue();
}

TFartxprov::~TFartxprov() = default;

// Reads the supplier's list as of today and binds it to the grid again. The masks and the hidden
// column are applied after setDataSet on every reload, since they depend on the model and columns
// it sets up.
void TFartxprov::Recargue()
{
    LecturasArticulo::orden_sugerida_ceros(*m_ds, m_core.nit(), fdm->hoy());
    m_grilla->setDataSet(m_ds.get(),
                         {"ARTICULO", "DESCRIPCION", "REFPROV", "UNIDAD", "EXISTENCIA", "COSTO", "COSTONEG", "IVAPOR",
                          "IVAMONTO", "OTROSI", "TOTAL", "FECCOSTO", "CANT"},
                         {"Código", "Descripción", "Ref. Proveedor", "Unidad", "Existencia", "Costo Unitario", "Costo Neg.",
                          "%IVA", "Monto IVA", "Otros Imp.", "Total unitario", "Fec. Actualiza", "Cant.Comprada"});
    for (const char *c : {"COSTO", "COSTONEG", "IVAMONTO", "OTROSI", "TOTAL"})
        m_grilla->dataSetModel()->setMascara(QLatin1String(c), QStringLiteral("#,###.00"));
    const QString desde = conf("COMPRAS", "DOCUMENTOS",
                               "FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION INDEPENDIENTE DEL COSTO FACTURADO");
    // Column 6 is COSTONEG, counted from 0 in the list above. Text in yyyy/MM/dd form sorts like
    // the dates themselves, so a plain string comparison is enough: with a setting of 2025/01/01
    // the column is hidden on 2024/12/31 and shown from 2025/01/01 on.
    m_grilla->setColumnHidden(6, desde > fdm->hoy().toString(QStringLiteral("yyyy/MM/dd")));
}

// Article code of the current row, or an empty string when there is none, which callers test
// before acting. Trimming keeps padding blanks out of the keys passed on.
QString TFartxprov::articulo_actual() const
{
    const int f = m_grilla->filaActual();
    return f < 0 ? QString() : m_ds->rowValue(f, m_ds->fieldIndex(QStringLiteral("ARTICULO"))).toString().trimmed();
}

// Opens the change panel with values read from the database, not from the grid. The result is
// taken by position: supplier reference, cost, date, description. If the read fails, the panel
// stays as it was.
void TFartxprov::Cambiar()
{
    const QString a = articulo_actual();
    if (a.isEmpty()) return;
    QVariantList r;
    if (!FbConnection::guarded([&] { r = LecturasArticulo::proveedor_articulo(m_core.nit(), a); })) return;
    if (r.isEmpty()) return; // the list row has no catalogue row of this supplier
    m_articuloCambio->setText(a);
    m_ref->setText(r.value(0).toString());
    m_costo->setText(QString::number(r.value(1).toDouble(), 'f', 2));
    // A row with no valid date proposes today's.
    m_fechaCambio->setDate(r.value(2).toDate().isValid() ? r.value(2).toDate() : fdm->hoy());
    m_descripcion->setText(r.value(3).toString());
    m_panelCambio->show();
    m_ref->setFocus();
}

void TFartxprov::GrabeCambio()
{
    bool ok = false;
    const double costo = m_costo->text().trimmed().toDouble(&ok);
    if (!ok) {
        dialogs().warning(QStringLiteral("'") + m_costo->text() + QStringLiteral("' no es un valor numérico válido."));
        m_costo->setFocus();
        return;
    }
    if (!FbConnection::guarded([&] {
        // The article comes from the panel's label and not from the grid, so the save goes to the
        // article the panel was opened for even if the current row has moved since. When the save
        // fails, the panel stays open with the typed values.
        m_core.cambie(m_articuloCambio->text(), m_ref->text(), costo, m_fechaCambio->date(), m_descripcion->text());
    }))
        return;
    m_panelCambio->hide();
    Recargue();
}

void TFartxprov::Eliminar()
{
    const QString a = articulo_actual();
    if (a.isEmpty()) return;
    if (!dialogs().yesNo(QStringLiteral("Esta seguro de removar el artículo ") + a + QStringLiteral(" del catálogo del proveedor ") +
                             m_core.nit() + QStringLiteral("?"),
                         false))
        return;
    FbConnection::guarded([&] {
        m_core.remueva(a);
    });
    // Runs whether or not the removal succeeded, so the grid shows what is actually stored.
    Recargue();
}

// Resets the progress and the date but leaves the path in place, so the same file can be imported
// again without browsing.
void TFartxprov::Importar()
{
    m_progreso->setValue(0);
    m_fechaImporta->setDate(fdm->hoy());
    m_panelImporta->show();
    m_archivo->setFocus();
}

void TFartxprov::Importe()
{
    if (m_archivo->text().trimmed().isEmpty()) {
        dialogs().info(QStringLiteral("Debe indicar la ruta del archivo que contiene códigos y costos para el proveedor ") + m_core.nit());
        return;
    }
    QFile f(m_archivo->text().trimmed());
    if (!f.open(QIODevice::ReadOnly)) {
        dialogs().info(QStringLiteral("Error al abrir el archivo, asegúrece que el nombre sea correcto y que no esté abierto en otra "
                                      "aplicación en este momento."));
        return;
    }
    const QByteArray datos = f.readAll();
    // At least 1, so that the percentage below never divides by zero on an empty file.
    const qint64 total = std::max<qint64>(datos.size(), 1);
    // The callback turns the amount processed into a percentage: 2500 of 10000 bytes gives 25. The
    // product is computed in 64 bits and cast to int only after the division, so large files do
    // not overflow it.
    const TArtxprov::Importacion r = m_core.importe(datos, m_fechaImporta->date(),
                                                    [this, total](qint64 n) { m_progreso->setValue(int(100 * n / total)); });
    // On an error the panel stays open with its path and date, ready for another try.
    if (!r.error.isEmpty()) {
        dialogs().info(r.error);
        return;
    }
    dialogs().info(QStringLiteral("Importación finalizada."));
    m_panelImporta->hide();
}

void TFartxprov::Escalas()
{
    const QString a = articulo_actual();
    if (a.isEmpty()) return;
    // Without fdmart only the article code is shown, with no description.
    m_articuloEscala->setText(a + QStringLiteral(" ") + (fdmart ? fdmart->desc_articulo(a) : QString()));
    recargue_escalas();
    m_panelEscalas->show();
}

// Reads the headers and lines of the current article and sets up both grids from scratch. Whatever
// hangs on a grid's model, such as the filter source, the editors and the row connection, has to
// be set again after setDataSet.
void TFartxprov::recargue_escalas()
{
    m_escalas->lea(articulo_actual());
    ClientDataSet &e = m_escalas->encabezados().ds(), &l = m_escalas->lineas().ds();
    if (e.active()) {
        // COPR_ID ties each line to its header, so typing over it would detach the lines. Fields
        // are touched only while the dataset is active.
        e.field(QStringLiteral("COPR_ID")).readOnly = true;
        e.field(QStringLiteral("TIMO_NOMBRE")).readOnly = true;
    }
    if (l.active()) l.field(QStringLiteral("COPR_ID")).readOnly = true;
    m_grillaEscalas->setDataSet(&e, {"COPR_ID", "COPR_FECHA", "TIMO_NOMBRE"}, {"ID", "Fecha", "Moneda"});
    m_grillaLineas->setDataSet(&l, {"COPR_CANTMIN", "COPR_COSTO", "COPR_ID"}, {"Cant. Min.", "Costo", "ID"});
    m_filtroLineas->setSourceModel(m_grillaLineas->dataSetModel());
    m_grillaLineas->setVista(m_filtroLineas);
    // The ID is hidden from the user but must stay in the column list, because the filter reads it
    // from there.
    m_grillaLineas->setColumnHidden(2, true);
    for (DbGrid *d : {m_grillaEscalas, m_grillaLineas}) {
        d->dataSetModel()->setEditable(true);
        editores_por_campo(d, *d->dataSetModel(), *d->dataSet());
    }
    // The lines follow the chosen header (the grid has a new selection model after each read).
    disconnect(m_conexionLineas);
    m_conexionLineas =
        connect(m_grillaEscalas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { muestre_lineas(); });
    // Selects the last header. With no headers this passes -1, which refresque_escalas treats as a
    // request to keep the current row and then finds nothing to select.
    refresque_escalas(e.recordCount() - 1);
}

// Redraws both grids and selects a header row; a negative fila means the current one. That row is
// read before the resets, which clear the selection. It is then limited to the rows left: after
// deleting row 2 of three headers, qMin(2, 1) selects row 1.
void TFartxprov::refresque_escalas(int fila)
{
    if (fila < 0) fila = m_grillaEscalas->filaActual();
    m_grillaEscalas->dataSetModel()->reset();
    m_grillaLineas->dataSetModel()->reset();
    ClientDataSet &e = m_escalas->encabezados().ds();
    fila = qMin(fila, e.recordCount() - 1);
    if (fila >= 0) m_grillaEscalas->setCurrentIndex(m_grillaEscalas->indiceDatos(fila, 0));
    muestre_lineas();
}

// Aligns the headers dataset with the row chosen in the grid. Operations of m_escalas that take no
// row depend on this being called first; with no row chosen the cursor is left alone.
void TFartxprov::escala_a_cursor()
{
    const int f = m_grillaEscalas->filaActual();
    if (f >= 0) m_escalas->encabezados().ds().setRecNo(f);
}

void TFartxprov::escala_nueva()
{
    m_escalas->nueva_escala(fdm->hoy());
    // The new header is expected as the last record, so that row is selected.
    refresque_escalas(m_escalas->encabezados().ds().recordCount() - 1);
    m_grillaEscalas->setFocus();
}

void TFartxprov::linea_nueva()
{
    escala_a_cursor();
    const int fila = m_grillaEscalas->filaActual();
    m_escalas->nueva_linea();
    // The header row and the new line's record number are both saved before the refresh, which
    // resets the grids. Passing the header row back keeps the filter on that header, so the new
    // line is visible when it is looked up and selected.
    const int nueva = m_escalas->lineas().ds().recNo();
    refresque_escalas(fila);
    m_grillaLineas->setCurrentIndex(m_grillaLineas->indiceDatos(nueva, 0));
    m_grillaLineas->setFocus();
}

void TFartxprov::muestre_lineas()
{
    // The lines grid shows the chosen header's lines only.
    escala_a_cursor();
    const int id = m_grillaEscalas->filaActual() < 0 ? 0 : m_escalas->escala_actual();
    // The anchors make the match exact, so ID 1 does not also bring the lines of 12. With no
    // header, or an ID not above 0, the pattern asks for a control character that no number
    // contains and the grid is left empty; an empty pattern would show every line.
    m_filtroLineas->setFilterRegularExpression(QRegularExpression(QStringLiteral("^%1$").arg(id > 0 ? QString::number(id) : QStringLiteral("\\x01"))));
}

void TFartxprov::GrabeEscalas()
{
    // When grabe reports failure, the panel stays open and the edits remain on screen.
    if (!m_escalas->grabe()) return;
    m_panelHistoria->hide();
    m_panelEscalas->hide();
    recargue_escalas();
}

// The refresh follows cancele so that the grids drop the discarded rows before the panel is
// hidden.
void TFartxprov::SalgaEscalas()
{
    m_escalas->cancele();
    refresque_escalas();
    m_panelEscalas->hide();
}

// Opens the mail window filled in with the supplier's article list. It stops early if the contact
// cannot be read or has no address.
void TFartxprov::Email()
{
    Tfdmter::Contacto t;
    if (!FbConnection::guarded([&] { t = Tfdmter::contacto_tercero(m_core.nit()); })) return;
    if (t.correo.trimmed().isEmpty()) {
        dialogs().info(QStringLiteral("Debe ingresar el correo electrónico del proveedor."));
        return;
    }
    // These shared fields are set before the mail window is constructed.
    fdm->nit_correo = m_core.nit();
    fdm->correo_cartera = QStringLiteral("N");
    QList<QVariantList> filas;
    // This order fixes the position of each value in the rows given to cuerpo_correo, so it has to
    // change together with the code that reads them.
    const char *cs[] = {"DESCRIPCION", "EXISTENCIA", "FECCOSTO", "CANT", "COSTO", "IVAMONTO", "OTROSI", "TOTAL"};
    for (int r = 0; r < m_ds->recordCount(); ++r) {
        QVariantList f;
        for (const char *c : cs) f << m_ds->rowValue(r, m_ds->fieldIndex(QString::fromLatin1(c)));
        filas << f;
    }
    // The company name comes from the main window when there is one, otherwise from the settings.
    // The phone numbers have no such fallback and are left empty.
    const QString compania = principal ? principal->texto_nombre_compania : conf("GENERAL", "GENERAL", "NOMBRE COMPANIA");
    Tfenviocorreo correo(this);
    correo.Asunto->setText(compania + QStringLiteral("-INVENTARIO A ") + fdm->hoy().toString(QStringLiteral("yyyy/MM/dd")));
    const QString copia = conf("COMPRAS", "ORDENES", "CUENTA PARA ENVIAR COPIA DEL CORREO ELECTRONICO DE ORDENES DE COMPRA");
    if (!copia.isEmpty()) correo.CC->setCurrentText(copia);
    correo.Cuerpo->setPlainText(m_core.cuerpo_correo(t.nombre, filas, compania, principal ? principal->telefonos_compania : QString(),
                                                     conf("COMPRAS", "ORDENES", "MENSAJE DE PIE DE CORREO ELECTRONICO PARA ENVIO DE ORDENES DE COMPRA"),
                                                     conf("COMPRAS", "ORDENES", "FIRMA DEL CORREO ELECTRONICO PARA ENVIO DE ORDENES DE COMPRA")));
    correo.exec();
}

VELMORA_REGISTER_WINDOW(Tfprovxart);
VELMORA_REGISTER_WINDOW(TFartxprov);
