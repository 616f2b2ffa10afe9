/*
 * Shows the stock of each article at a cut-off date, with one grid column per warehouse, and opens
 * related windows on the article under the cursor. Calcula() copies the controls into m_consulta,
 * obtains a pivot and loads it into m_resultado, an in-memory dataset whose fields are created
 * from the warehouses of that pivot. The other actions start from articulo(), do nothing when it
 * is empty, and hand their data over through fdm and fdmart before opening a window. Lotes() takes
 * the warehouse from the current column and keeps it in m_bodegaLotes for MovimientoLote(). While
 * the batch panel is visible, F7 and Esc act on it instead of on the main grid.
 */
#include "stock/ui/consinven.h"
#include "stock/lecturasinventario.h"
#include "shell/listas.h"

#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconsinven);

namespace {
// The order is shared with kTitulos and with the array v in Calcula(), so a change here has to be
// made in all three. The size, 7, is also the position of the first warehouse column in Calcula()
// and Lotes().
const QStringList kDescriptivos = {"CODART", "DESART", "CODGRP", "CODSUBG", "CODMAR", "CODFABR", "UNIDAD"};
const QStringList kTitulos = {"Articulo", "Descripcion", "Grp.", "Subg.", "Marca", "Fabricante", "Unidad"};
} // namespace

Tfconsinven::Tfconsinven(QWidget *parent)
    : TfConsultaArticulo(QStringLiteral("Tfconsinven"), QStringLiteral("Consulta de Inventario"), parent),
      m_consulta(fdm->Velmora), m_resultado(std::make_unique<ClientDataSet>()), m_lotes(std::make_unique<ClientDataSet>())
{
    Ventanas::dimensione_hija(this, 145, 135);
    m_corte = new QDateEdit(fdm->hoy(), this);
    m_corte->setObjectName(QStringLiteral("corte"));
    m_corte->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_corte->setCalendarPopup(true);
    m_desde = new QComboBox(this);
    m_desde->setObjectName(QStringLiteral("bodega_desde"));
    m_hasta = new QComboBox(this);
    m_hasta->setObjectName(QStringLiteral("bodega_hasta"));
    m_agencia = new QComboBox(this);
    m_agencia->setObjectName(QStringLiteral("agencia"));
    m_niif = new QCheckBox(QStringLiteral("Costo NIIF"), this);
    m_niif->setObjectName(QStringLiteral("niif"));
    m_filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    m_filtros->setObjectName(QStringLiteral("habilitar_filtros"));
    auto *lAgencia = new QLabel(QStringLiteral("Agencia:"), this);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Corte:"), this), 0, 0);
    m_cabecera->addWidget(m_corte, 0, 1);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Bod. Desde:"), this), 0, 2);
    m_cabecera->addWidget(m_desde, 0, 3);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Bod. Hasta:"), this), 0, 4);
    m_cabecera->addWidget(m_hasta, 0, 5);
    m_cabecera->addWidget(lAgencia, 0, 6);
    m_cabecera->addWidget(m_agencia, 0, 7);
    m_cabecera->addWidget(m_niif, 0, 8);
    m_cabecera->addWidget(m_filtros, 0, 9);
    m_cabecera->setColumnStretch(3, 1);
    m_cabecera->setColumnStretch(5, 1);

    // A branch user works in the branch; the others choose one or all.
    if (fdm->sucursal != 0) {
        // The branch is fixed here for the life of the window: the combo stays empty, hidden and
        // unconnected, so elija_agencia() does not run.
        m_consulta.sucursal = fdm->sucursal;
        lAgencia->hide();
        m_agencia->hide();
    } else {
        m_agencia->addItem(QStringLiteral("Todas"), 0);
        FbConnection::guarded([&] {
            for (const ParCodigo &s : Listas::sucursales(Listas::Orden::Nombre)) m_agencia->addItem(s.nombre, s.codigo);
        });
        // Connected after the combo is filled, so that adding the first item does not already load
        // the warehouses; the call below does it once.
        connect(m_agencia, &QComboBox::currentIndexChanged, this, &Tfconsinven::elija_agencia);
    }
    // The branch must be in m_consulta by now, because the warehouse list is requested from that
    // object.
    llene_bodegas();

    m_calculando = new QLabel(QStringLiteral("Calculando informe. Espere un momento..."), this);
    m_calculando->setObjectName(QStringLiteral("calculando"));
    m_calculando->setAlignment(Qt::AlignCenter);
    m_calculando->setFrameShape(QFrame::Panel);
    m_calculando->hide();
    m_cuerpo->addWidget(m_calculando);

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setTituloImpresion(windowTitle());
    Ventanas::estilo_grilla(m_grilla);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    archivo_exportacion(m_grilla, QStringLiteral("MoviMensu"));
    if (fdm->duracion_busqueda > 0) m_grilla->setTiempoBusqueda(fdm->duracion_busqueda);
    m_cuerpo->addWidget(m_grilla, 1);
    // A double click asks for the movement of the whole month, while F6 and its button stop at the
    // cut-off date.
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, [this] { movimiento(true); });
    connect(m_filtros, &QCheckBox::toggled, m_grilla, &DbGrid::setFiltrosVisibles);

    // The batches of one article in one warehouse.
    m_panelLotes = new QFrame(this);
    m_panelLotes->setObjectName(QStringLiteral("panel_lotes"));
    m_panelLotes->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QVBoxLayout(m_panelLotes);
    pl->addWidget(new QLabel(QStringLiteral("Detalle lotes"), m_panelLotes));
    m_grillaLotes = new DbGrid(m_panelLotes);
    m_grillaLotes->setObjectName(QStringLiteral("grilla_lotes"));
    Ventanas::estilo_grilla(m_grillaLotes);
    m_grillaLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    pl->addWidget(m_grillaLotes, 1);
    auto *bl = new QHBoxLayout;
    auto *bMov = new QPushButton(QStringLiteral("F7:Movimiento"), m_panelLotes);
    bMov->setObjectName(QStringLiteral("MovimientoLote"));
    // Without focus of its own, the button leaves the cursor in the batch grid when it is clicked.
    bMov->setFocusPolicy(Qt::NoFocus);
    auto *bCerrar = new QPushButton(QStringLiteral("Esc:Cerrar"), m_panelLotes);
    bCerrar->setObjectName(QStringLiteral("CerrarLotes"));
    bCerrar->setFocusPolicy(Qt::NoFocus);
    bl->addWidget(bMov);
    bl->addStretch(1);
    bl->addWidget(bCerrar);
    pl->addLayout(bl);
    connect(bMov, &QPushButton::clicked, this, &Tfconsinven::MovimientoLote);
    connect(bCerrar, &QPushButton::clicked, this, &Tfconsinven::cierre_lotes);
    m_panelLotes->setFixedHeight(200);
    m_panelLotes->hide();
    m_cuerpo->addWidget(m_panelLotes);

    // The label only names the key; the tecla() calls below bind it. A change of key or of action
    // has to be made in both places.
    agregue_boton(QStringLiteral("F2:Calcula"), QStringLiteral("Calcula"), [this] { Calcula(); });
    agregue_boton(QStringLiteral("F4:Proveedor"), QStringLiteral("Proveedor"),
                  [this] { abra_articulo(QStringLiteral("Tfprovxart"), false); });
    agregue_boton(QStringLiteral("F6:Movmto"), QStringLiteral("Movimiento"), [this] { movimiento(false); });
    agregue_boton(QStringLiteral("F7:Lotes"), QStringLiteral("Lotes"), [this] { Lotes(); });
    agregue_boton(QStringLiteral("F8:Reservas"), QStringLiteral("Reservas"),
                  [this] { abra_articulo(QStringLiteral("Tfreservart"), true); });
    agregue_boton(QStringLiteral("F9:Ordenes"), QStringLiteral("Ordenes"),
                  [this] { abra_articulo(QStringLiteral("Tfordeninvart"), true); });
    agregue_boton(QStringLiteral("F11:Costos"), QStringLiteral("Costos"),
                  [this] { abra_articulo(QStringLiteral("Tfhistcostos"), false); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    // Each key does what its button says: F6 the movement, F7 the batches, F8 the reservations.
    tecla(Qt::Key_F2, [this] { Calcula(); });
    // The last argument tells whether the cut-off date is handed over too: the reservations and
    // orders windows get it, the suppliers and costs windows do not.
    tecla(Qt::Key_F4, [this] { abra_articulo(QStringLiteral("Tfprovxart"), false); });
    tecla(Qt::Key_F6, [this] { movimiento(false); });
    tecla(Qt::Key_F7, [this] {
        if (m_panelLotes->isVisible()) MovimientoLote();
        else Lotes();
    });
    tecla(Qt::Key_F8, [this] { abra_articulo(QStringLiteral("Tfreservart"), true); });
    tecla(Qt::Key_F9, [this] { abra_articulo(QStringLiteral("Tfordeninvart"), true); });
    tecla(Qt::Key_F11, [this] { abra_articulo(QStringLiteral("Tfhistcostos"), false); });
    tecla(Qt::Key_Escape, [this] {
        if (m_panelLotes->isVisible()) cierre_lotes();
        else cierre_ventana();
    });
    tecla(
        Qt::Key_F6,
        [this] {
            // This window receives its article in articulo_precios, not in the articulo_consulta
            // that abra_articulo() fills, hence the separate code.
            const QString a = articulo();
            if (a.isEmpty()) return;
            fdm->articulo_precios = a;
            Ventanas::abra(QStringLiteral("Tfdatosadicart"), this);
        },
        Qt::ShiftModifier);
    termine();
}

// Defined here, where ClientDataSet is a complete type, as the unique_ptr members need in order to
// delete it.
Tfconsinven::~Tfconsinven() = default;

// Reloads both ends of the range from the same list and opens it fully: with three warehouses,
// from index 0 to index 2. With none, the last index is -1, nothing is selected and Calcula()
// sends empty codes. Any range chosen before is lost.
void Tfconsinven::llene_bodegas()
{
    m_desde->clear();
    m_hasta->clear();
    FbConnection::guarded([&] {
        for (const BodegaConsulta &b : m_consulta.bodegas_activas()) {
            // The text joins code and name, but the item data is the bare code, which is what the
            // query receives.
            m_desde->addItem(b.codigo + QStringLiteral(" ") + b.nombre, b.codigo);
            m_hasta->addItem(b.codigo + QStringLiteral(" ") + b.nombre, b.codigo);
        }
    });
    m_desde->setCurrentIndex(0);
    m_hasta->setCurrentIndex(m_hasta->count() - 1);
}

void Tfconsinven::elija_agencia(int indice)
{
    // Both "Todas", at position 0, and an empty combo, at -1, give branch 0, which means all. The
    // branch is set before the warehouses are read again.
    m_consulta.sucursal = indice <= 0 ? 0 : m_agencia->itemData(indice).toInt();
    llene_bodegas();
}

void Tfconsinven::Calcula()
{
    // The batches belong to the previous result, so their panel is closed before that result is
    // replaced.
    cierre_lotes();
    m_resultado->close();
    // A new dataset is made for each calculation because its fields depend on the warehouses,
    // which can change from one run to the next.
    m_resultado = std::make_unique<ClientDataSet>();
    m_filtros->setFocus();
    m_calculando->show();
    m_calculando->repaint();
    // Lets the window draw the notice before the calculation occupies the thread. User input is
    // left out, so a second F2 cannot start another calculation from inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_consulta.corte = m_corte->date();
    m_consulta.bodega_desde = m_desde->currentData().toString();
    m_consulta.bodega_hasta = m_hasta->currentData().toString();
    m_consulta.niif = m_niif->isChecked();
    // Stays empty unless calcule() delivers a pivot, and then the loading below is skipped.
    std::optional<PivoteBodegas> p;
    FbConnection::guarded([&] { p = m_consulta.calcule(); });
    if (p) {
        // The table in memory: the descriptive fields, a field per warehouse, cost and total.
        ClientDataSet &r = *m_resultado;
        Listas::prepare_en_memoria(r);
        // Both lists grow together with the fields, so that one position means the same column in
        // the dataset, the grid and the titles.
        QStringList campos = kDescriptivos, titulos = kTitulos;
        for (const QString &c : kDescriptivos) r.addCalculatedField(c);
        for (const BodegaConsulta &b : p->bodegas()) {
            // The field is named with the warehouse code and only the title shows its name;
            // Lotes() reads the code back from the field name.
            r.addCalculatedField(b.codigo, QMetaType::Double);
            campos << b.codigo;
            titulos << b.nombre;
        }
        // These two fields must remain the last ones, because Lotes() recognises them as the final
        // two columns.
        r.addCalculatedField(QStringLiteral("COSTO"), QMetaType::Double);
        r.addCalculatedField(QStringLiteral("Total"), QMetaType::Double);
        campos << QStringLiteral("COSTO") << QStringLiteral("Total");
        titulos << QStringLiteral("Costo") << QStringLiteral("Total");
        FbConnection::guarded([&] { r.open(); });
        for (const PivoteBodegas::Fila &f : p->filas()) {
            r.append();
            const QString v[] = {f.codigo, f.nombre, f.grupo, f.subgrupo, f.marca, f.fabricante, f.unidad};
            for (int i = 0; i < kDescriptivos.size(); ++i) r.setValue(kDescriptivos.at(i), v[i]);
            // The quantities run parallel to p->bodegas(). One without a value leaves its field
            // unset, which keeps it distinct from a stored zero.
            for (int b = 0; b < f.cantidades.size(); ++b)
                if (f.cantidades.at(b)) r.setValue(p->bodegas().at(b).codigo, *f.cantidades.at(b));
            r.setValue(QStringLiteral("COSTO"), f.costo);
            r.setValue(QStringLiteral("Total"), f.total);
            r.post();
        }
        r.first();
        m_grilla->setDataSet(&r, campos, titulos);
        // The numeric mask starts after the descriptive fields: with three warehouses there are 12
        // columns and it covers 7 to 11, that is, the warehouses, cost and total.
        for (int c = int(kDescriptivos.size()); c < campos.size(); ++c)
            m_grilla->dataSetModel()->setMascara(campos.at(c), QStringLiteral("#,###.00"));
        m_grilla->setSumas({QStringLiteral("Total")});
        m_grilla->resizeColumnsToContents();
    }
    // Outside the condition, so the notice also goes away when there was no result.
    m_calculando->hide();
    m_grilla->setFocus();
}

QString Tfconsinven::articulo() const
{
    const int fila = m_grilla->filaActual();
    // Before the first calculation the dataset is not active, and without a current row there is
    // no article. Both cases return an empty string, which the callers take as nothing to do.
    if (fila < 0 || !m_resultado->active()) return {};
    return m_resultado->rowValue(fila, m_resultado->fieldIndex(QStringLiteral("CODART"))).toString();
}

void Tfconsinven::movimiento(bool mes_completo)
{
    const QString a = articulo();
    if (a.isEmpty()) return;
    const QDate c = m_corte->date();
    // The range starts on the first day of the cut-off month. With a cut-off of 15 April it runs
    // to 30 April when mes_completo is true, and to 15 April otherwise. Adding a month and taking
    // a day off gives the right end for months of any length.
    const QDate ini(c.year(), c.month(), 1);
    fdm->articulo_seleccionado = a;
    fdm->fecha_inicial_consulta = ini.toString(QStringLiteral("yyyy/MM/dd"));
    fdm->fecha_final_consulta = (mes_completo ? ini.addMonths(1).addDays(-1) : c).toString(QStringLiteral("yyyy/MM/dd"));
    Ventanas::abra(QStringLiteral("Tfmovarti"), this);
}

void Tfconsinven::abra_articulo(const QString &ventana, bool con_corte)
{
    const QString a = articulo();
    if (a.isEmpty()) return;
    fdm->articulo_consulta = a;
    // Without con_corte the shared date keeps whatever value it had.
    if (con_corte) fdm->fecha_corte = m_corte->date().toString(QStringLiteral("yyyy/MM/dd"));
    Ventanas::abra(ventana, this);
}

void Tfconsinven::Lotes()
{
    const QString a = articulo();
    if (a.isEmpty()) return;
    // Only a warehouse column: not the seven descriptive ones, nor cost and total.
    const QModelIndex i = m_grilla->currentIndex();
    const int col = i.isValid() ? i.column() : -1;
    const int columnas = m_grilla->dataSetModel()->columnCount();
    // With three warehouses there are 12 columns: 7, 8 and 9 are accepted, while 0 to 6, 10 and 11
    // only bring the message. So does -1, when there is no current cell.
    if (col < int(kDescriptivos.size()) || col >= columnas - 2) {
        dialogs().info(QStringLiteral("Debe ubicarse sobre la columna de la bodega correspondiente."));
        return;
    }
    // Goes from grid column to dataset field, whose name is the warehouse code given to it in
    // Calcula().
    m_bodegaLotes = m_resultado->field(m_grilla->dataSetModel()->fieldOfColumn(col)).name;
    if (!LecturasInventario::lotes(*m_lotes, a, m_bodegaLotes)) return;
    m_grillaLotes->setDataSet(m_lotes.get(), {QStringLiteral("LOTE"), QStringLiteral("SALDO"), QStringLiteral("VENCE")},
                              {QStringLiteral("Lote"), QStringLiteral("Saldo"), QStringLiteral("Vence")});
    // The panel has to be visible before its grid can take the focus.
    m_panelLotes->show();
    m_grillaLotes->setFocus();
}

void Tfconsinven::MovimientoLote()
{
    const int fila = m_grillaLotes->filaActual();
    // F7 and the panel's button both end here; with no batch row selected there is nothing to
    // open.
    if (!m_panelLotes->isVisible() || fila < 0) return;
    fdm->articulo_seleccionado = articulo();
    fdmart->lote = m_lotes->rowValue(fila, m_lotes->fieldIndex(QStringLiteral("LOTE"))).toString();
    // A batch without an expiry date yields an invalid date, whose text is empty.
    fdmart->vence_lote =
        m_lotes->rowValue(fila, m_lotes->fieldIndex(QStringLiteral("VENCE"))).toDate().toString(QStringLiteral("yyyy/MM/dd"));
    fdmart->bodega_existencia = m_bodegaLotes;
    Ventanas::abra(QStringLiteral("Tfmovlote"), this);
}

void Tfconsinven::cierre_lotes()
{
    // Calcula() calls this on each run; when the panel is already hidden, returning here leaves
    // the focus where it is.
    if (!m_panelLotes->isVisible()) return;
    m_panelLotes->hide();
    m_grilla->setFocus();
}
