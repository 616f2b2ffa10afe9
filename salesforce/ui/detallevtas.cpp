/*
 * Shows the sales detail of one article for one customer between two dates. The constructor takes
 * the article, customer and date range from the shared slots of fdm and fdmter, builds the fields
 * and grid, and calls Actualizar. From then on each date typed in either field runs Actualizar
 * again, which refills m_ds and sets up the grid over it. Consultar goes the other way, from the
 * grid's current row back to its record in m_ds, and opens the document that record belongs to.
 */
#include "salesforce/ui/detallevtas.h"

#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "salesforce/ventasarticulo.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QGridLayout>
#include <QLabel>

VELMORA_REGISTER_WINDOW(Tfdetallevtas);

Tfdetallevtas::Tfdetallevtas(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfdetallevtas"), QStringLiteral("Detalle ventas por artículo"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    // The article is copied before its slot is emptied, so the selection is used once and a window
    // opened later does not find it there.
    m_articulo = fdm->articulo_seleccionado;
    fdm->articulo_seleccionado.clear();
    // The customer stays in its slot: the caller opens the detail of other articles for it.
    if (fdmter) m_nit = fdmter->nit_consulta;
    const QString formato = QStringLiteral("yyyy/MM/dd");
    // Text that does not fit the format gives an invalid QDate: "2024/03/01" is read, "2024-03-01"
    // is not.
    const QDate desde = QDate::fromString(fdm->fecha_inicial_consulta, formato);
    const QDate hasta = QDate::fromString(fdm->fecha_final_consulta, formato);
    valor(QStringLiteral("Artículo:"), QStringLiteral("articulo"), 0, 0,
          m_articulo + QStringLiteral(" ") + (fdmart ? fdmart->desc_articulo(m_articulo) : QString()));
    m_desde = fecha(desde, QStringLiteral("desde"), QStringLiteral("Desde"));
    m_hasta = fecha(hasta, QStringLiteral("hasta"), QStringLiteral("Hasta"));
    campo(QStringLiteral("Desde:"), m_desde, 1, 0);
    campo(QStringLiteral("Hasta:"), m_hasta, 1, 2);
    m_grilla = grilla(m_ds.get(), {}, {}, QStringLiteral("detallevtas"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, [this] { Consultar(); });
    agregue_boton(QStringLiteral("F4:Consultar"), QStringLiteral("Consultar"), [this] { Consultar(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F4, [this] { Consultar(); });
    tamano(638, 274);
    termine();
    Actualizar();
    // Connected after the first Actualizar, so building the fields cannot start a query before the
    // grid is ready.
    connect(m_desde, &CampoFecha::fechaDigitada, this, &Tfdetallevtas::Actualizar);
    connect(m_hasta, &CampoFecha::fechaDigitada, this, &Tfdetallevtas::Actualizar);
}

Tfdetallevtas::~Tfdetallevtas() = default;

void Tfdetallevtas::Actualizar()
{
    VentasArticulo::detalle(*m_ds, m_articulo, m_desde->date(), m_hasta->date(), m_nit);
    m_grilla->setDataSet(m_ds.get(), {"TIPO", "PREFIJO", "NUMERO", "FECDOC", "CANTIDAD", "PRUNIT", "DTO", "IVA", "TOTAL"},
                         {"Tipo doc.", "Pref.", "Número", "Fecha", "Cantidad", "Vr. Unitario", "%Dto", "IVA", "Total item"});
    dinero(m_grilla, {"PRUNIT", "IVA", "TOTAL"});
    m_grilla->dataSetModel()->setMascara(QStringLiteral("DTO"), QStringLiteral("#.##%"));
    m_grilla->setSumas({"CANTIDAD", "IVA", "TOTAL"});
    ajuste_columnas(m_grilla);
}

QString Tfdetallevtas::Consultar()
{
    const int fila = m_grilla->filaActual();
    if (fila < 0) return {};
    // ID is not among the grid's columns, so both values come from the dataset by field name, with
    // the grid's row as the record.
    const QString clase = VentasArticulo::abra(m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("TIPO"))).toString(),
                                               m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("ID"))).toLongLong());
    if (!clase.isEmpty()) Ventanas::abra(clase, this);
    return clase;
}
