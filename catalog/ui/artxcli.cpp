/*
 * Lists what each customer bought of one article between two dates and opens the detail of the
 * chosen customer. The article code arrives in fdm->articulo_seleccionado, which the constructor
 * takes and empties. Actualizar reads the rows, works out the unit value and binds the grid again;
 * it runs once at the start and then on each date change. Detalle goes the other way, leaving
 * customer, article and dates in the shared modules before it opens Tfdetallevtas.
 */
#include "catalog/ui/artxcli.h"
#include "catalog/lecturasarticulo.h"

#include "catalog/consultasarticulo.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/datasetmodel.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QDateEdit>
#include <QLabel>

Tfartxcli::Tfartxcli(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfartxcli"), QStringLiteral("Ventas por cliente"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    tamano(711, 306);
    // The code is kept in a member because the shared field is emptied on the next line, while
    // Actualizar and Detalle need it for as long as the window lives.
    m_articulo = fdm->articulo_seleccionado;
    fdm->articulo_seleccionado.clear();
    // Without the fdmart module the heading shows the code alone.
    valor(QStringLiteral("Artículo:"), QStringLiteral("articulo"), 0, 0)
        ->setText(m_articulo + QStringLiteral(" ") + (fdmart ? fdmart->desc_articulo(m_articulo) : QString()));
    const auto rango = ConsultasArticulo::rango_ventas_cliente(fdm->hoy());
    m_desde = new QDateEdit(rango.first, this);
    m_desde->setObjectName(QStringLiteral("desde"));
    m_hasta = new QDateEdit(rango.second, this);
    m_hasta->setObjectName(QStringLiteral("hasta"));
    for (QDateEdit *d : {m_desde, m_hasta}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    m_cabecera->addWidget(new QLabel(QStringLiteral("Desde:"), this), 1, 0);
    m_cabecera->addWidget(m_desde, 1, 1);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Hasta:"), this), 1, 2);
    m_cabecera->addWidget(m_hasta, 1, 3);

    // The field has to exist before the first Actualizar, which writes a value into it for each
    // row.
    m_ds->addCalculatedField(QStringLiteral("UNITARIO"), QMetaType::Double);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setTituloImpresion(windowTitle());
    archivo_exportacion(m_grilla, QStringLiteral("vtasartcli"));
    m_cuerpo->addWidget(m_grilla);
    filtros(m_grilla, 1, 4);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfartxcli::Detalle);
    agregue_boton(QStringLiteral("F8:Detalle"), QStringLiteral("Detalle"), [this] { Detalle(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F8, [this] { Detalle(); });
    termine();
    Actualizar();
    // Connected after the explicit first load. Each editor reloads by itself, so moving both ends
    // of the range reads the data twice.
    connect(m_desde, &QDateEdit::dateChanged, this, &Tfartxcli::Actualizar);
    connect(m_hasta, &QDateEdit::dateChanged, this, &Tfartxcli::Actualizar);
}

Tfartxcli::~Tfartxcli() = default;

void Tfartxcli::Actualizar()
{
    LecturasArticulo::clientes(*m_ds, m_desde->date(), m_hasta->date(), m_articulo, fdm->sucursal);
    // Unit value: the base over the quantity, 0 for a zero quantity.
    for (m_ds->first(); !m_ds->eof(); m_ds->next()) {
        const double q = m_ds->value(QStringLiteral("CANTIDAD")).toDouble();
        // Each row is put in edit state and posted on its own. A base of 50000 over a quantity of
        // 4 gives a unit value of 12500.
        m_ds->edit();
        m_ds->setValue(QStringLiteral("UNITARIO"), q == 0 ? 0.0 : m_ds->value(QStringLiteral("BASE")).toDouble() / q);
        m_ds->post();
    }
    // The computed values become part of the loaded data instead of staying as pending changes.
    // The loop ended past the last row, so the cursor is then moved back to the first.
    m_ds->mergeChangeLog();
    m_ds->first();
    // Fields and titles pair up by position, twelve of each; a column added to one list needs its
    // title at the same place in the other.
    m_grilla->setDataSet(m_ds.get(),
                         {"NIT", "NOMBRE", "SUCURSAL", "DV", "TELEFONO", "CIUDAD", "CODZONA", "CANTIDAD", "UNITARIO", "BASE",
                          "IVA", "TOTAL"},
                         {"Identificación", "NOMBRE", "Sucursal", "DV", "Teléfonos", "Ciudad", "Zona", "Cant.", "Unitario",
                          "Base", "IVA", "Total"});
    for (const char *c : {"UNITARIO", "BASE", "IVA", "TOTAL"})
        m_grilla->dataSetModel()->setMascara(QLatin1String(c), QStringLiteral("#,###.00"));
    // The unit value is left out of the totals, since adding up the unit values of several
    // customers gives no useful figure.
    m_grilla->setSumas({QStringLiteral("CANTIDAD"), QStringLiteral("BASE"), QStringLiteral("IVA"), QStringLiteral("TOTAL")});
}

void Tfartxcli::Detalle()
{
    const int fila = m_grilla->filaActual();
    // A negative row means that no customer is current, and nothing is opened or changed.
    if (fila < 0) return;
    if (fdmter) fdmter->nit_consulta = m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("NIT"))).toString();
    // The article is put back in the shared field that the constructor emptied. These fields are
    // filled before the window is opened, so that it can find them while it is being built.
    fdm->articulo_seleccionado = m_articulo;
    fdm->fecha_inicial_consulta = m_desde->date().toString(QStringLiteral("yyyy/MM/dd"));
    fdm->fecha_final_consulta = m_hasta->date().toString(QStringLiteral("yyyy/MM/dd"));
    Ventanas::abra(QStringLiteral("Tfdetallevtas"), this);
}

VELMORA_REGISTER_WINDOW(Tfartxcli);
