/*
 * Shows one article's stock by warehouse for a chosen unit and date, with its costs and a set of
 * panels for stands, batches, serials, expiry dates and the online store. The article, warehouse
 * and date arrive in shared fields of fdm and fdmart, which the constructor reads; the same fields
 * carry the choice on to child windows and must be filled just before opening one. Consulta
 * rebuilds the grid and the costs whenever unit or date changes. Stand, batch and serial panels
 * keep the warehouse they were opened for in a dynamic property, so later actions can use it
 * instead of the grid's current row.
 */
#include "catalog/ui/existencias.h"
#include "catalog/lecturasarticulo.h"

#include "catalog/consultasarticulo.h"
#include "catalog/dmart.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "catalog/tienda.h"
#include "catalog/sugeridoscompra.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>

namespace {
// Fields and titles pair up by position, so both lists change together. COMPRA is a calculated
// field added in the constructor, and Consulta finds VENTAANO through its index in this list.
const QStringList kCampos = {"BODEGA", "NOMBOD",  "STAND",    "EXISTENCIA", "RESERVADO", "ORDENADO", "PROMEDIO",
                             "VENTAMES", "VENTAANO", "FECHACMP", "CANTCMP", "DIAS",  "SUGERIDO", "COMPRA"};
const QStringList kTitulos = {"Bod.",       "Nombre",   "Stand",         "Existencia", "Reservado", "Ordenado", "Promedio",
                              "Ventas mes", "Año Ant.", "Ultima compra", "Ult.Cant.",  "Días D.",   "Sugerido", "Cant.comprar"};

// The caller's warehouse bold on yellow.
class BodegaLlamador : public QStyledItemDelegate
{
public:
    // The grid becomes the delegate's parent and deletes it; setItemDelegate alone does not take
    // ownership.
    BodegaLlamador(DbGrid *g, const QString &bodega) : QStyledItemDelegate(g), m_g(g), m_bodega(bodega) {}

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        // The base call fills the option from the model, so it comes first; run last, it would
        // overwrite the yellow brush.
        QStyledItemDelegate::initStyleOption(o, i);
        ClientDataSet *ds = m_g->dataSet();
        QModelIndex s = i;
        // On a sorted or filtered grid the view row differs from the dataset row: view row 0 may
        // be source row 3. Without mapping, the highlight would land on the wrong warehouse.
        if (auto *p = qobject_cast<const QSortFilterProxyModel *>(i.model())) s = p->mapToSource(i);
        // An empty caller warehouse highlights nothing; without this test it would match rows
        // whose code is blank. The row check keeps rowValue within the dataset while model and
        // data are out of step.
        if (m_bodega.isEmpty() || !ds || s.row() < 0 || s.row() >= ds->recordCount()) return;
        // Both sides are compared trimmed, since the constructor trims its copy, so "01  " in the
        // data matches "01".
        if (ds->rowValue(s.row(), ds->fieldIndex(QStringLiteral("BODEGA"))).toString().trimmed() == m_bodega) {
            o->font.setBold(true);
            o->backgroundBrush = QBrush(Qt::yellow);
        }
    }

private:
    DbGrid *m_g;
    QString m_bodega;
};

using ConsultasArticulo::modulo_acceso;

// Builds a hidden frame with a title on a vertical layout. The selector carries the object name,
// as in QFrame#panel_stand, because QLabel is a QFrame too and a plain rule would also colour the
// labels inside. The callers cast layout() back to QVBoxLayout, so the layout type must stay.
QFrame *panel(QWidget *padre, const QString &nombre, const QString &titulo)
{
    auto *p = new QFrame(padre);
    p->setObjectName(nombre);
    p->setFrameShape(QFrame::StyledPanel);
    p->setStyleSheet(QStringLiteral("QFrame#%1 { background: #fff8dc; }").arg(nombre));
    auto *l = new QVBoxLayout(p);
    l->addWidget(new QLabel(titulo, p));
    p->hide();
    return p;
}
} // namespace

TFExistencias::TFExistencias(QWidget *parent)
    : VentanaConsulta(QStringLiteral("TFExistencias"), QStringLiteral("Existencias"), parent),
      m_ds(std::make_unique<ClientDataSet>()), m_lotes(std::make_unique<ClientDataSet>()),
      m_seriales(std::make_unique<ClientDataSet>())
{
    tamano(714, 392);
    // The shared fields are copied before being cleared below, so the article and date of this
    // call are not picked up by a later opening. A date that is empty or not in yyyy/MM/dd form
    // parses as invalid and becomes today.
    m_articulo = fdm->articulo_consulta;
    m_bodega = fdmart ? fdmart->bodega_existencia.trimmed() : QString();
    QDate fecha = QDate::fromString(fdm->fecha_existencia, QStringLiteral("yyyy/MM/dd"));
    if (!fecha.isValid()) fecha = fdm->hoy();
    fdm->articulo_consulta.clear();
    fdm->fecha_existencia.clear();
    if (!fdm->valide_acceso(modulo_acceso(), 4)) {
        // Without the stock right the window closes without a word.
        m_cerrando = true;
        // The close waits for the event loop because the object is still being built. The rest of
        // the constructor runs meanwhile, and m_cerrando keeps it from starting the first query.
        QTimer::singleShot(0, this, [this] { Ventanas::cierre(this); });
    }
    const ConsultasArticulo::ImpuestosArticulo a = ConsultasArticulo::impuestos_articulo(m_articulo);
    // The article's own unit is the starting choice in the combo and the unit Copiar writes on
    // each line.
    m_base = a.unidad;
    m_iva = a.iva;
    m_consumo = a.consumo;
    // This flag goes to mas_impuestos together with the consumption tax in each calculation of the
    // local price.
    m_consumoEnCosto = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"),
                                          QStringLiteral("IMPOCONSUMO COMO MAYOR VALOR DEL COSTO")) == QLatin1String("SI");

    valor(QStringLiteral("Artículo:"), QStringLiteral("articulo"), 0, 0)->setText(m_articulo);
    valor(QString(), QStringLiteral("descripcion"), 0, 2)->setText(a.descripcion);
    m_unidad = new QComboBox(this);
    m_unidad->setObjectName(QStringLiteral("unidad"));
    QStringList unidades;
    if (fdmart) fdmart->lista_unidades(m_articulo, unidades);
    m_unidad->addItems(unidades);
    // The combo is not editable, so this selects only a unit present in the list; otherwise the
    // first one stays. The change signals are connected near the end of the constructor, so
    // filling the controls starts no query.
    m_unidad->setCurrentText(m_base);
    m_fecha = new QDateEdit(fecha, this);
    m_fecha->setObjectName(QStringLiteral("fecha"));
    m_fecha->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_fecha->setCalendarPopup(true);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Unidad:"), this), 1, 0);
    m_cabecera->addWidget(m_unidad, 1, 1);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Fecha:"), this), 1, 2);
    m_cabecera->addWidget(m_fecha, 1, 3);
    valor(QStringLiteral("IVA:"), QStringLiteral("iva"), 1, 4)->setText(QString::number(m_iva, 'f', 2));

    // Holds the quantity typed for each warehouse, the one column the user may edit and the one
    // Copiar reads.
    m_ds->addCalculatedField(QStringLiteral("COMPRA"), QMetaType::Double);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setItemDelegate(new BodegaLlamador(m_grilla, m_bodega));
    m_cuerpo->addWidget(m_grilla, 1);

    // Costs, shown with the cost right only.
    m_costos = new QTabWidget(this);
    m_costos->setObjectName(QStringLiteral("costos"));
    // Builds one cost tab. Label names are prefix plus cost, with "_imp" for the value including
    // taxes: "local_" and "promedio" give local_promedio and local_promedio_imp. costos_articulo
    // looks the labels up by these names, so a change here must be made there as well.
    auto pestana = [this](const QString &titulo, const QString &pre, bool conPrecio) {
        auto *w = new QWidget(m_costos);
        auto *g = new QGridLayout(w);
        int f = 0;
        for (const QString &c : {QStringLiteral("promedio"), QStringLiteral("ultimo")}) {
            g->addWidget(new QLabel(c == QLatin1String("promedio") ? QStringLiteral("Costo promedio:") : QStringLiteral("Ultimo costo:"), w), f, 0);
            auto *v = new QLabel(w);
            v->setObjectName(pre + c);
            g->addWidget(v, f, 1);
            g->addWidget(new QLabel(QStringLiteral("Más impuestos:"), w), f, 2);
            auto *m = new QLabel(w);
            m->setObjectName(pre + c + QStringLiteral("_imp"));
            g->addWidget(m, f, 3);
            ++f;
        }
        // Rows 0 and 1 hold the two costs and f is now 2, the row for the price. The negotiation
        // tab passes false, so there is no neg_precio to look for.
        if (conPrecio) {
            g->addWidget(new QLabel(QStringLiteral("Precio Unitario:"), w), f, 0);
            auto *e = new QLineEdit(w);
            e->setObjectName(pre + QStringLiteral("precio"));
            g->addWidget(e, f, 1);
            g->addWidget(new QLabel(QStringLiteral("Más impuestos:"), w), f, 2);
            auto *m = new QLabel(w);
            m->setObjectName(pre + QStringLiteral("precio_imp"));
            g->addWidget(m, f, 3);
        }
        m_costos->addTab(w, titulo);
        return w;
    };
    pestana(QStringLiteral("2649"), QStringLiteral("local_"), true);
    pestana(QStringLiteral("Niif"), QStringLiteral("niif_"), true);
    pestana(QStringLiteral("Costo negociación"), QStringLiteral("neg_"), false);
    m_precio = m_costos->findChild<QLineEdit *>(QStringLiteral("local_precio"));
    m_precioNiif = m_costos->findChild<QLineEdit *>(QStringLiteral("niif_precio"));
    // editingFinished comes with Enter or on leaving the box, not on each keystroke, so a
    // half-typed price is not checked.
    connect(m_precio, &QLineEdit::editingFinished, this, [this] { precio_cambiado(false); });
    connect(m_precioNiif, &QLineEdit::editingFinished, this, [this] { precio_cambiado(true); });
    const QString desde = fdm->configuracion(QStringLiteral("COMPRAS"), QStringLiteral("DOCUMENTOS"),
                                             QStringLiteral("FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION "
                                                            "INDEPENDIENTE DEL COSTO FACTURADO"));
    // Comparing text works because both dates are zero-padded with the year first: "2020/01/01" <=
    // "2024/05/10". An empty setting sorts before any date and so enables the tab. Index 2 is the
    // negotiation tab, the third one added above.
    m_costos->setTabEnabled(2, desde <= fdm->hoy().toString(QStringLiteral("yyyy/MM/dd")));
    m_costos->setVisible(fdm->valide_acceso(modulo_acceso(), 5));
    m_cuerpo->addWidget(m_costos);

    // Stand panel.
    m_panelStand = panel(this, QStringLiteral("panel_stand"), QStringLiteral("Modificar Stand "));
    auto *gs = new QGridLayout;
    m_stand = new QLineEdit(m_panelStand);
    m_stand->setObjectName(QStringLiteral("stand"));
    m_stand->setMaxLength(20);
    m_max = new QDoubleSpinBox(m_panelStand);
    m_max->setObjectName(QStringLiteral("stand_max"));
    m_min = new QDoubleSpinBox(m_panelStand);
    m_min->setObjectName(QStringLiteral("stand_min"));
    for (QDoubleSpinBox *s : {m_max, m_min}) {
        // The default range of a spin box ends at 99.99 and would cut larger stock limits down
        // when Stands loads them.
        s->setRange(0, 1e9);
        s->setDecimals(2);
    }
    auto *standArticulo = new QLabel(m_panelStand);
    standArticulo->setObjectName(QStringLiteral("stand_articulo"));
    auto *standBodega = new QLabel(m_panelStand);
    standBodega->setObjectName(QStringLiteral("stand_bodega"));
    gs->addWidget(new QLabel(QStringLiteral("Artículo:"), m_panelStand), 0, 0);
    gs->addWidget(standArticulo, 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("Bodega:"), m_panelStand), 1, 0);
    gs->addWidget(standBodega, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Stand:"), m_panelStand), 2, 0);
    gs->addWidget(m_stand, 2, 1);
    gs->addWidget(new QLabel(QStringLiteral("Máximo:"), m_panelStand), 3, 0);
    gs->addWidget(m_max, 3, 1);
    gs->addWidget(new QLabel(QStringLiteral("Mínimo:"), m_panelStand), 4, 0);
    gs->addWidget(m_min, 4, 1);
    auto *bStand = new QPushButton(QStringLiteral("F2:Grabar"), m_panelStand);
    bStand->setObjectName(QStringLiteral("GrabarStand"));
    connect(bStand, &QPushButton::clicked, this, &TFExistencias::GrabeStand);
    gs->addWidget(bStand, 5, 0);
    auto *bCancelaStand = new QPushButton(QStringLiteral("Esc:Canc."), m_panelStand);
    bCancelaStand->setObjectName(QStringLiteral("CancelarStand"));
    // Cancelling only hides the panel. The typed values remain until Stands loads fresh ones the
    // next time it opens.
    connect(bCancelaStand, &QPushButton::clicked, m_panelStand, &QWidget::hide);
    gs->addWidget(bCancelaStand, 5, 1);
    // The cast holds because panel() gives its frames a QVBoxLayout.
    static_cast<QVBoxLayout *>(m_panelStand->layout())->addLayout(gs);
    m_cuerpo->addWidget(m_panelStand);

    // Batches and serials of a warehouse.
    m_panelLotes = panel(this, QStringLiteral("panel_lotes"), QStringLiteral("Lotes"));
    m_grillaLotes = new DbGrid(m_panelLotes);
    m_grillaLotes->setObjectName(QStringLiteral("grilla_lotes"));
    m_panelLotes->layout()->addWidget(m_grillaLotes);
    m_cuerpo->addWidget(m_panelLotes);
    m_panelSeriales = panel(this, QStringLiteral("panel_seriales"), QStringLiteral("Seriales"));
    m_sinExistencia = new QCheckBox(QStringLiteral("Mostrar seriales sin existencia"), m_panelSeriales);
    m_sinExistencia->setObjectName(QStringLiteral("sin_existencia"));
    // Ticking the box runs the query again; seriales then keeps the warehouse already on show.
    connect(m_sinExistencia, &QCheckBox::toggled, this, &TFExistencias::seriales);
    m_grillaSeriales = new DbGrid(m_panelSeriales);
    m_grillaSeriales->setObjectName(QStringLiteral("grilla_seriales"));
    m_panelSeriales->layout()->addWidget(m_sinExistencia);
    m_panelSeriales->layout()->addWidget(m_grillaSeriales);
    auto *bMovSerial = new QPushButton(QStringLiteral("F7:Mov."), m_panelSeriales);
    bMovSerial->setObjectName(QStringLiteral("MovSerial"));
    // The serial and batch buttons share this slot, which decides by the visible panel.
    connect(bMovSerial, &QPushButton::clicked, this, &TFExistencias::Movimiento);
    m_panelSeriales->layout()->addWidget(bMovSerial);
    auto *bCierraSeriales = new QPushButton(QStringLiteral("Esc:Cerrar"), m_panelSeriales);
    bCierraSeriales->setObjectName(QStringLiteral("CerrarSeriales"));
    connect(bCierraSeriales, &QPushButton::clicked, m_panelSeriales, &QWidget::hide);
    m_panelSeriales->layout()->addWidget(bCierraSeriales);
    m_cuerpo->addWidget(m_panelSeriales);

    // Expiry of a batch.
    m_panelVence = panel(this, QStringLiteral("panel_vence"), QStringLiteral("Vence:"));
    m_vence = new QDateEdit(m_panelVence);
    m_vence->setObjectName(QStringLiteral("vence"));
    m_vence->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_vence->setCalendarPopup(true);
    m_panelVence->layout()->addWidget(m_vence);
    auto *bVence = new QPushButton(QStringLiteral("F2: Grabar"), m_panelVence);
    bVence->setObjectName(QStringLiteral("GrabarVence"));
    connect(bVence, &QPushButton::clicked, this, &TFExistencias::GrabeVence);
    m_panelVence->layout()->addWidget(bVence);
    auto *bCierra = new QPushButton(QStringLiteral("Esc:Cerrar"), m_panelVence);
    connect(bCierra, &QPushButton::clicked, m_panelVence, &QWidget::hide);
    m_panelVence->layout()->addWidget(bCierra);
    auto *bMovLote = new QPushButton(QStringLiteral("F7:Movimiento"), m_panelLotes);
    bMovLote->setObjectName(QStringLiteral("MovLote"));
    connect(bMovLote, &QPushButton::clicked, this, &TFExistencias::Movimiento);
    m_panelLotes->layout()->addWidget(bMovLote);
    auto *bMod = new QPushButton(QStringLiteral("F5:Mod.Vence"), m_panelLotes);
    bMod->setObjectName(QStringLiteral("ModVence"));
    connect(bMod, &QPushButton::clicked, this, &TFExistencias::ModVence);
    m_panelLotes->layout()->addWidget(bMod);
    m_cuerpo->addWidget(m_panelVence);

    // Stock push to the online store for ranges of articles.
    m_panelSinc = panel(this, QStringLiteral("panel_sincronizacion"), QStringLiteral("Sincronizar existencias"));
    auto *gr = new QGridLayout;
    const QStringList rangos = {QStringLiteral("Artículo"), QStringLiteral("Grupo"), QStringLiteral("Subgrupo"), QStringLiteral("Marca")};
    // m_rangos fills row by row, "from" before "to": article at 0 and 1, group at 2 and 3,
    // subgroup at 4 and 5, brand at 6 and 7. Sincronizar passes the texts by these positions, so
    // reordering the rows would swap the filters.
    for (int i = 0; i < rangos.size(); ++i) {
        gr->addWidget(new QLabel(rangos[i], m_panelSinc), i, 0);
        for (int k = 0; k < 2; ++k) {
            auto *e = new QLineEdit(m_panelSinc);
            e->setObjectName(QStringLiteral("rango%1_%2").arg(i).arg(k));
            e->setMaxLength(20);
            // Column 0 holds the name; k = 0 puts label and box in columns 1 and 2, k = 1 in
            // columns 3 and 4.
            gr->addWidget(new QLabel(k == 0 ? QStringLiteral("Desde:") : QStringLiteral("Hasta:"), m_panelSinc), i, 1 + 2 * k);
            gr->addWidget(e, i, 2 + 2 * k);
            m_rangos << e;
        }
    }
    static_cast<QVBoxLayout *>(m_panelSinc->layout())->addLayout(gr);
    auto *bSinc = new QPushButton(QStringLiteral("F2: Sincronizar"), m_panelSinc);
    bSinc->setObjectName(QStringLiteral("Sincronizar"));
    connect(bSinc, &QPushButton::clicked, this, &TFExistencias::Sincronizar);
    m_panelSinc->layout()->addWidget(bSinc);
    m_cuerpo->addWidget(m_panelSinc);

    auto hija = [this](const QString &clase) { Ventanas::abra(clase, this); };
    agregue_boton(QStringLiteral("F4:Proveedor"), QStringLiteral("Proveedor"), [this, hija] {
        // The constructor cleared this shared field, so it is filled again right before the child
        // window opens.
        fdm->articulo_consulta = m_articulo;
        hija(QStringLiteral("Tfprovxart"));
    });
    agregue_boton(QStringLiteral("F5:Copiar"), QStringLiteral("Copiar"), [this] { Copiar(); });
    agregue_boton(QStringLiteral("F6:Stands"), QStringLiteral("Stands"), [this] { Stands(); });
    agregue_boton(QStringLiteral("F7:Lote/Serie"), QStringLiteral("LoteSerie"), [this] { LoteSerie(); });
    // Hands article, date and warehouse to the child window. The date is written in the same
    // yyyy/MM/dd form the constructor parses. The buttons capture this lambda by value because
    // they outlive the constructor's locals.
    auto reservas = [this, hija](const QString &clase) {
        fdm->fecha_existencia = m_fecha->date().toString(QStringLiteral("yyyy/MM/dd"));
        fdm->articulo_consulta = m_articulo;
        fdm->bodega_articulo = bodega_actual();
        hija(clase);
    };
    agregue_boton(QStringLiteral("F8:Reservas"), QStringLiteral("Reservas"), [reservas] { reservas(QStringLiteral("Tfreservart")); });
    agregue_boton(QStringLiteral("F9:Ordenes"), QStringLiteral("Ordenes"), [reservas] { reservas(QStringLiteral("Tfordeninvart")); });
    auto costos = [this, hija] {
        fdm->articulo_consulta = m_articulo;
        hija(QStringLiteral("Tfhistcostos"));
    };
    agregue_boton(QStringLiteral("F11:Costos"), QStringLiteral("Costos"), costos);
    agregue_boton(QStringLiteral("Sinc.Ex."), QStringLiteral("SincEx"), [this] {
        // Old ranges are wiped and both article bounds set to the current one, so the proposal
        // covers this single article until the user widens it.
        for (QLineEdit *e : std::as_const(m_rangos)) e->clear();
        m_rangos[0]->setText(m_articulo);
        m_rangos[1]->setText(m_articulo);
        m_panelSinc->show();
        m_rangos[0]->setFocus();
    });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    // F2 saves whichever panel is in use. The expiry panel is tested first because it opens while
    // the batch panel stays visible. With none of the three open, the key closes the window.
    tecla(Qt::Key_F2, [this] {
        if (m_panelVence->isVisible()) GrabeVence();
        else if (m_panelSinc->isVisible()) Sincronizar();
        else if (m_panelStand->isVisible()) GrabeStand();
        else cierre_ventana();
    });
    tecla(Qt::Key_F4, [this] { boton(QStringLiteral("Proveedor"))->click(); });
    // The batch panel changes the meaning of F5 from copying quantities to editing an expiry date.
    tecla(Qt::Key_F5, [this] {
        if (m_panelLotes->isVisible()) ModVence();
        else Copiar();
    });
    tecla(Qt::Key_F6, [this] { Stands(); });
    // Without a detail panel F7 opens the batches or serials; with one open it shows the movement
    // of the selected entry.
    tecla(Qt::Key_F7, [this] {
        if (m_panelLotes->isVisible() || m_panelSeriales->isVisible()) Movimiento();
        else LoteSerie();
    });
    tecla(Qt::Key_F8, [this] { boton(QStringLiteral("Reservas"))->click(); });
    tecla(Qt::Key_F9, [this] { boton(QStringLiteral("Ordenes"))->click(); });
    tecla(Qt::Key_F11, costos);
    // Each press closes one level. With the expiry panel open over the batches, the first press
    // hides the expiry, the second the batches and the third leaves the window.
    tecla(Qt::Key_Escape, [this] {
        if (m_panelVence->isVisible()) m_panelVence->hide();
        else if (m_panelSinc->isVisible()) m_panelSinc->hide();
        else if (m_panelLotes->isVisible()) m_panelLotes->hide();
        else if (m_panelSeriales->isVisible()) m_panelSeriales->hide();
        else if (m_panelStand->isVisible()) m_panelStand->hide();
        else cierre_ventana();
    });
    // Connected after the initial unit and date are set, so the explicit Consulta below is the
    // first query.
    connect(m_unidad, &QComboBox::currentTextChanged, this, &TFExistencias::Consulta);
    connect(m_fecha, &QDateEdit::dateChanged, this, &TFExistencias::Consulta);
    termine();
    if (!m_cerrando) Consulta();
}

TFExistencias::~TFExistencias() = default;

// Returns null when no label has that name; a caller that builds names at run time has to test for
// it.
QLabel *TFExistencias::costo(const QString &nombre) const
{
    return m_costos->findChild<QLabel *>(nombre);
}

// Gives the trimmed warehouse of the current row, or an empty string when there is no current row.
QString TFExistencias::bodega_actual() const
{
    const int fila = m_grilla->filaActual();
    if (fila < 0) return {};
    return m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("BODEGA"))).toString().trimmed();
}

// Loads the stock for the selected unit and date, adds the second company's rows, sets up the grid
// and refreshes the costs. Callers use it after any change that the grid must show, such as a
// saved stand.
void TFExistencias::Consulta()
{
    const QString u = m_unidad->currentText();
    LecturasArticulo::existencias_compras(*m_ds, m_articulo, m_fecha->date(), u);
    // The second company's stock: warehouse, stock, reserved, ordered and stand only.
    if (fdmart && fdmart->Compania2.connected() &&
        !fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                            QStringLiteral("CODIGO COMPANIA CONSULTA EXISTENCIAS")).trimmed().isEmpty()) {
        FbConnection::guarded([&] {
            const auto filas = LecturasArticulo::existencias_segunda_compania(m_articulo, m_fecha->date(), u);
            for (const auto &f : filas) {
                m_ds->append();
                // The names follow the order of values in each row returned: value 0 is the
                // warehouse, 1 the stock, 2 reserved, 3 ordered, 4 the stand. Changing the query's
                // columns means changing this list.
                const char *cs[] = {"BODEGA", "EXISTENCIA", "RESERVADO", "ORDENADO", "STAND"};
                for (int i = 0; i < 5; ++i) m_ds->setValue(QString::fromLatin1(cs[i]), f.value(i));
                m_ds->post();
            }
            // Folds the appended rows into the base data, so they do not count as pending edits.
            m_ds->mergeChangeLog();
        });
    }
    // The grid is made editable as a whole below, so the other fields are protected one by one
    // here.
    for (int i = 0; i < m_ds->fieldCount(); ++i) m_ds->field(i).readOnly = m_ds->field(i).name != QLatin1String("COMPRA");
    m_ds->first();
    m_grilla->setDataSet(m_ds.get(), kCampos, kTitulos);
    m_grilla->dataSetModel()->setEditable(true);
    for (const char *c : {"EXISTENCIA", "RESERVADO", "ORDENADO", "PROMEDIO", "VENTAMES", "VENTAANO", "CANTCMP", "COMPRA"})
        m_grilla->dataSetModel()->setMascara(QLatin1String(c), QStringLiteral("#,###.##"));
    m_grilla->dataSetModel()->setMascara(QStringLiteral("SUGERIDO"), QStringLiteral("#,###.00"));
    m_grilla->setSumas({QStringLiteral("EXISTENCIA")});
    const QString anos = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                                            QStringLiteral("NUMERO DE DIAS PARA HISTORICO DE VENTA DEL ANO ANTERIOR EN "
                                                           "CONSULTA DE EXISTENCIAS")).trimmed();
    // Last year's sales appear only when the setting holds a number of days: empty or "0" hides
    // the column, "30" shows it.
    m_grilla->setColumnHidden(kCampos.indexOf(QStringLiteral("VENTAANO")), anos.isEmpty() || anos == QLatin1String("0"));
    m_grilla->resizeColumnsToContents();
    // isVisible is false for a child of a window not yet shown, as in the constructor's first
    // call, so the right is checked too. Otherwise the costs would start out blank.
    if (m_costos->isVisible() || fdm->valide_acceso(modulo_acceso(), 5)) costos_articulo();
}

// Fills the cost labels for the selected unit and date. The local and NIIF last costs are kept in
// variables because they also serve as starting prices.
void TFExistencias::costos_articulo()
{
    if (!fdmart) return;
    const QString u = m_unidad->currentText();
    const QDate f = m_fecha->date();
    // Writes a cost and its value with taxes into the pair of labels n and n_imp, skipping a label
    // that does not exist.
    auto pon = [this](const QString &n, double v) {
        if (QLabel *l = costo(n)) l->setText(dinero(v));
        if (QLabel *l = costo(n + QStringLiteral("_imp")))
            l->setText(dinero(ConsultasArticulo::mas_impuestos(v, m_iva, m_consumo, m_consumoEnCosto)));
    };
    pon(QStringLiteral("local_promedio"), fdmart->costo_promedio(m_articulo, u, f));
    const double ultimo = fdmart->ultimo_costo(m_articulo, u, f);
    pon(QStringLiteral("local_ultimo"), ultimo);
    pon(QStringLiteral("niif_promedio"), fdmart->costo_promedio_niif(m_articulo, u, f));
    const double ultimoNiif = fdmart->ultimo_costo_niif(m_articulo, u, f);
    pon(QStringLiteral("niif_ultimo"), ultimoNiif);
    pon(QStringLiteral("neg_promedio"), fdmart->costo_promedio_neg(m_articulo, u, f));
    pon(QStringLiteral("neg_ultimo"), fdmart->ultimo_costo_neg(m_articulo, u, f));
    // setText does not emit editingFinished, so precio_cambiado does not run; the two lines with
    // taxes are therefore worked out directly below.
    m_precio->setText(QString::number(ultimo, 'f', 2));
    m_precioNiif->setText(QString::number(ultimoNiif, 'f', 2));
    costo(QStringLiteral("local_precio_imp"))->setText(dinero(ConsultasArticulo::mas_impuestos(ultimo, m_iva, m_consumo, m_consumoEnCosto)));
    // The NIIF price uses mas_impuestos_entero with no consumption tax, the same formula as in
    // precio_cambiado; the two must agree or the figure would jump when the user leaves the box
    // unchanged.
    costo(QStringLiteral("niif_precio_imp"))->setText(dinero(ConsultasArticulo::mas_impuestos_entero(ultimoNiif, m_iva, 0)));
}

void TFExistencias::precio_cambiado(bool niif)
{
    QLineEdit *e = niif ? m_precioNiif : m_precio;
    // An empty or unreadable price gets a message and the focus back, and the earlier value with
    // taxes stays on show.
    if (e->text().trimmed().isEmpty()) {
        dialogs().info(QStringLiteral("Digite el precio unitario de compra."));
        e->setFocus();
        return;
    }
    double q = 0;
    if (!ConsultasArticulo::lea_precio(e->text(), q)) {
        dialogs().warning(QStringLiteral("'") + e->text() + QStringLiteral("' no es un valor numérico válido."));
        e->setFocus();
        return;
    }
    if (niif) costo(QStringLiteral("niif_precio_imp"))->setText(dinero(ConsultasArticulo::mas_impuestos_entero(q, m_iva, 0)));
    else costo(QStringLiteral("local_precio_imp"))->setText(dinero(ConsultasArticulo::mas_impuestos(q, m_iva, m_consumo, m_consumoEnCosto)));
    m_grilla->setFocus();
}

// Passes the typed quantities to the open purchase suggestion. It does nothing when none is open.
void TFExistencias::Copiar()
{
    SugeridosCompra::Destino *d = SugeridosCompra::abierto();
    if (!d) return;
    // The destination holds pointers into the receiver's data, so what is written here remains
    // after this window closes. Clearing first means a second copy replaces the earlier lines.
    d->lineas->clear();
    const int cc = m_ds->fieldIndex(QStringLiteral("COMPRA")), cb = m_ds->fieldIndex(QStringLiteral("BODEGA"));
    for (int r = 0; r < m_ds->recordCount(); ++r) {
        const double q = m_ds->rowValue(r, cc).toDouble();
        // Warehouses without a quantity produce no line: quantities 0, 12 and 5 give two lines.
        if (q == 0) continue;
        d->lineas->append({m_articulo, m_ds->rowValue(r, cb).toString().trimmed(), q, m_base});
    }
    if (m_ds->recordCount() == 0) {
        dialogs().info(QStringLiteral("No se pueden copiar sugeridos en cero."));
        return;
    }
    *d->copiados = true;
    *d->precio = m_precio->text().toDouble();
    cierre_ventana();
}

void TFExistencias::Stands()
{
    const QString b = bodega_actual();
    if (b.isEmpty()) return;
    QVariantList s;
    // If the read fails the panel stays closed, so old or blank values cannot be saved over the
    // real ones.
    if (!FbConnection::guarded([&] { s = LecturasArticulo::stand(m_articulo, b); })) return;
    // value(i) on a short list gives an empty variant, so a missing record shows a blank stand and
    // zero limits.
    m_stand->setText(s.value(0).toString());
    m_max->setValue(s.value(1).toDouble());
    m_min->setValue(s.value(2).toDouble());
    // Remembers the warehouse these values belong to. GrabeStand saves to it even if the user
    // moves to another grid row meanwhile.
    m_panelStand->setProperty("bodega", b);
    m_panelStand->findChild<QLabel *>(QStringLiteral("stand_articulo"))->setText(m_articulo);
    m_panelStand->findChild<QLabel *>(QStringLiteral("stand_bodega"))->setText(b);
    m_panelStand->show();
    m_stand->setFocus();
}

void TFExistencias::GrabeStand()
{
    // On failure the panel stays open with what was typed, ready for another try; on success
    // Consulta brings the new stand into the grid.
    if (!FbConnection::guarded([&] {
        LecturasArticulo::grabe_stand(m_articulo, m_panelStand->property("bodega"), m_stand->text(), m_max->value(), m_min->value());
    }))
        return;
    m_panelStand->hide();
    Consulta();
}

// The article's control code picks the detail: "L" for batches, "S" for serials. Without fdmart
// the code is empty and the user gets the message.
void TFExistencias::LoteSerie()
{
    const QString control = fdmart ? fdmart->control_existe_articulo(m_articulo) : QString();
    if (control == QLatin1String("L")) lotes();
    else if (control == QLatin1String("S")) seriales();
    else dialogs().info(QStringLiteral("No hay un detalle para el artículo."));
}

void TFExistencias::lotes()
{
    LecturasArticulo::saldo_lotes(*m_lotes, m_articulo, bodega_actual(), m_fecha->date());
    m_grillaLotes->setDataSet(m_lotes.get(), {"LOTE", "SALDO", "VENCE"}, {"Lote", "Saldo", "Vence"});
    m_grillaLotes->setSumas({QStringLiteral("SALDO")});
    // Movimiento and GrabeVence take the warehouse from this property.
    m_panelLotes->setProperty("bodega", bodega_actual());
    m_panelLotes->show();
    m_grillaLotes->setFocus();
}

void TFExistencias::seriales()
{
    // While the panel is open its own warehouse wins over the grid's row. Opened for "01" and with
    // the grid moved to "03", ticking the box still lists the serials of "01".
    const QString b = m_panelSeriales->isVisible() ? m_panelSeriales->property("bodega").toString() : bodega_actual();
    LecturasArticulo::seriales(*m_seriales, m_articulo, b, m_sinExistencia->isChecked());
    m_grillaSeriales->setDataSet(m_seriales.get(), {"SEAR_COD", "SEAR_EXISTE"}, {"Serial", "Exist"});
    m_panelSeriales->setProperty("bodega", b);
    m_panelSeriales->show();
    m_grillaSeriales->setFocus();
}

// Opens the movements of the selected batch or serial, passing the choice through the shared
// fields. Those are filled before abra, and nothing is opened when no row is current.
void TFExistencias::Movimiento()
{
    if (m_panelLotes->isVisible()) {
        const int fila = m_grillaLotes->filaActual();
        if (fila < 0) return;
        fdm->articulo_seleccionado = m_articulo;
        fdmart->lote = m_lotes->rowValue(fila, m_lotes->fieldIndex(QStringLiteral("LOTE"))).toString();
        // A batch without expiry gives an invalid date, which turns into an empty string.
        fdmart->vence_lote = m_lotes->rowValue(fila, m_lotes->fieldIndex(QStringLiteral("VENCE"))).toDate().toString(QStringLiteral("yyyy/MM/dd"));
        fdmart->bodega_existencia = m_panelLotes->property("bodega").toString();
        Ventanas::abra(QStringLiteral("Tfmovlote"), this);
    } else if (m_panelSeriales->isVisible()) {
        const int fila = m_grillaSeriales->filaActual();
        if (fila < 0) return;
        fdm->articulo_seleccionado = m_articulo;
        fdmart->lote = m_seriales->rowValue(fila, 0).toString();
        Ventanas::abra(QStringLiteral("Tfdocserial"), this);
    }
}

void TFExistencias::ModVence()
{
    // The right is checked before anything is read; without it the user gets a message and the
    // whole window closes, not just the panel.
    if (!fdm->valide_acceso(QStringLiteral("INVENTARIO"), 132)) {
        dialogs().info(QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        cierre_ventana();
        return;
    }
    const int fila = m_grillaLotes->filaActual();
    if (fila < 0) return;
    const QDate v = m_lotes->rowValue(fila, m_lotes->fieldIndex(QStringLiteral("VENCE"))).toDate();
    // A batch with no expiry date starts from today, since the date box cannot be blank.
    m_vence->setDate(v.isValid() ? v : fdm->hoy());
    // The batch is stored exactly as read, because GrabeVence uses it to find the record to
    // change.
    m_panelVence->setProperty("lote", m_lotes->rowValue(fila, m_lotes->fieldIndex(QStringLiteral("LOTE"))));
    m_panelVence->show();
    m_vence->setFocus();
}

void TFExistencias::GrabeVence()
{
    // The key comes from two panels: the batch from the expiry panel and the warehouse from the
    // batch panel underneath. A failed save leaves the panel open; a good one reloads the batches
    // to show the new date.
    if (!FbConnection::guarded([&] {
        LecturasArticulo::cambie_vence_lote(m_articulo, m_panelVence->property("lote"), m_panelLotes->property("bodega"), m_vence->date());
    }))
        return;
    m_panelVence->hide();
    lotes();
}

void TFExistencias::Sincronizar()
{
    // Builds the eight trimmed bounds in the order of m_rangos; a box left blank is passed on as
    // an empty string.
    QStringList v;
    for (QLineEdit *e : std::as_const(m_rangos)) v << e->text().trimmed();
    FbConnection::guarded([&] {
        TTienda::sincronice(TTienda::seleccion(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
    });
    m_panelSinc->hide();
}

VELMORA_REGISTER_WINDOW(TFExistencias);
