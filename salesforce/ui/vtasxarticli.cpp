/*
 * Shows one customer's sales and returns per article and passes the chosen article on to other
 * windows. The constructor takes the customer from fdmter, builds the header, grid and keys, and
 * runs the first read; after that a change of date or branch calls Actualizar, which refills m_ds
 * and lays the grid out again. Detalle and Seleccionar both take the current row and leave their
 * result in shared fields of fdm and fdmter for the window that follows.
 */
#include "salesforce/ui/vtasxarticli.h"

#include "parties/dmter.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "salesforce/ventasarticulo.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfvtasxarticli);

Tfvtasxarticli::Tfvtasxarticli(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfvtasxarticli"), QStringLiteral("Ventas por artículo"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    if (fdmter) {
        // The customer arrives through a shared field that is cleared once read, so the next
        // window opened without a choice does not inherit it; without fdmter the number stays
        // empty.
        m_nit = fdmter->nit_seleccionado;
        fdmter->nit_seleccionado.clear();
    }
    valor(QStringLiteral("Cliente:"), QStringLiteral("nit"), 0, 0, m_nit);
    m_cabecera->addWidget(new QLabel(fdmter ? fdmter->nombre_cliente(m_nit) : QString(), this), 0, 2, 1, 4);
    const auto rango = VentasArticulo::rango(fdm->hoy());
    m_desde = fecha(rango.first, QStringLiteral("desde"), QStringLiteral("Desde"));
    m_hasta = fecha(rango.second, QStringLiteral("hasta"), QStringLiteral("Hasta"));
    campo(QStringLiteral("Desde:"), m_desde, 1, 0);
    campo(QStringLiteral("Hasta:"), m_hasta, 1, 2);
    m_agencias = new QComboBox(this);
    m_agencias->setObjectName(QStringLiteral("agencias"));
    const auto agencias = VentasArticulo::agencias(fdm->sucursal);
    for (const auto &a : agencias) m_agencias->addItem(a.first, a.second);
    campo(QStringLiteral("Agencias:"), m_agencias, 1, 4);
    // A user bound to a branch sees only its sales and no branch box.
    if (agencias.isEmpty()) {
        m_agencias->hide();
        if (QLayoutItem *i = m_cabecera->itemAtPosition(1, 4)) i->widget()->hide();
    }

    m_grilla = grilla(m_ds.get(), {}, {}, QStringLiteral("vtasartcli"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_filtros = filtros(m_grilla, 2, 0);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfvtasxarticli::Detalle);
    agregue_boton(QStringLiteral("F8:Detalle"), QStringLiteral("Detalle"), [this] { Detalle(); });
    agregue_boton(QStringLiteral("Seleccionar"), QStringLiteral("Seleccionar"), [this] { Seleccionar(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F8, [this] { Detalle(); });
    // Enter picks in picker mode, else opens the detail; not while the filter row is typed in.
    auto enter = [this] {
        if (boton(QStringLiteral("Seleccionar"))->isVisible()) return Seleccionar();
        if (sin_filtros(m_grilla)) Detalle();
    };
    tecla(Qt::Key_Return, enter);
    tecla(Qt::Key_Enter, enter, Qt::KeypadModifier);
    tamano(711, 306);
    setProperty("margen_ancho", 135);
    termine();
    Actualizar();
    // The picker flag is a one-time request: it is copied and reset here, so a later opening of
    // the window starts in plain mode unless asked again.
    bool seleccion = false;
    if (fdmter) {
        seleccion = fdmter->seleccionar_articulo;
        fdmter->seleccionar_articulo = false;
    }
    boton(QStringLiteral("Seleccionar"))->setVisible(seleccion);
    // Connected after the first read, because filling the combo already changes its current index
    // and would run the query while the window is half built.
    connect(m_desde, &CampoFecha::fechaDigitada, this, &Tfvtasxarticli::Actualizar);
    connect(m_hasta, &CampoFecha::fechaDigitada, this, &Tfvtasxarticli::Actualizar);
    connect(m_agencias, qOverload<int>(&QComboBox::currentIndexChanged), this, &Tfvtasxarticli::Actualizar);
}

Tfvtasxarticli::~Tfvtasxarticli() = default;

int Tfvtasxarticli::sucursal() const
{
    // An empty combo means the user is bound to a branch: a user of branch 3 has no items and
    // queries 3, while a user with branch 0 queries the chosen item, starting with 0 for all.
    return m_agencias->count() ? m_agencias->currentData().toInt() : fdm->sucursal;
}

void Tfvtasxarticli::Actualizar()
{
    VentasArticulo::ventas(*m_ds, m_nit, m_desde->date(), m_hasta->date(), sucursal());
    m_grilla->setDataSet(m_ds.get(), {"ARTICULO", "DESCRIPCION", "UNIDAD", "CANTVTAS", "BASEVTAS", "CANTDEV", "BASEDEV"},
                         {"Artículo", "Descripción", "Unidad", "Ventas|Cantidad", "Ventas|Base", "Devoluciones|Cantidad",
                          "Devoluciones|Base"});
    dinero(m_grilla, {"BASEVTAS", "BASEDEV"});
    m_grilla->setSumas({"CANTVTAS", "BASEVTAS", "CANTDEV", "BASEDEV"});
    ajuste_columnas(m_grilla);
}

void Tfvtasxarticli::activada()
{
    m_grilla->setFocus();
}

void Tfvtasxarticli::Detalle()
{
    const int fila = m_grilla->filaActual();
    if (fila < 0) return;
    // The filters must be in place before the window opens, since it gets them through these
    // fields and not as arguments; 5 March 2024 travels as the text 2024/03/05.
    if (fdmter) fdmter->nit_consulta = m_nit;
    fdm->articulo_seleccionado = m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("ARTICULO"))).toString();
    fdm->fecha_inicial_consulta = m_desde->date().toString(QStringLiteral("yyyy/MM/dd"));
    fdm->fecha_final_consulta = m_hasta->date().toString(QStringLiteral("yyyy/MM/dd"));
    Ventanas::abra(QStringLiteral("Tfdetallevtas"), this);
}

void Tfvtasxarticli::Seleccionar()
{
    // Outside picker mode the button is hidden and the call does nothing, so a stray call cannot
    // overwrite articulo_seleccionado.
    if (!boton(QStringLiteral("Seleccionar"))->isVisible()) return;
    const int fila = m_grilla->filaActual();
    if (fila < 0) return;
    fdm->articulo_seleccionado = m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("ARTICULO"))).toString();
    cierre_ventana();
}
