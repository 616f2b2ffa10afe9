/*
 * Lists the movements of one batch between two dates and opens the document behind a row. The
 * constructor takes the article, warehouse and batch from the shared modules, and Actualizar reads
 * with them on opening, on each date change, on F5 and when the window becomes active. Consultar
 * turns the current row's type name into a number, and ventana decides whether that type may be
 * opened.
 */
#include "stock/ui/movlote.h"
#include "stock/lecturasinventario.h"

#include "catalog/consultasarticulo.h"
#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

VELMORA_REGISTER_WINDOW(Tfmovlote);

namespace {
const QStringList kCampos = {"TIPODOC", "PREFIJO", "NUMERO", "FECHA", "CONCEPTO", "CANTENT", "CANTSAL"};
const QStringList kTitulos = {"Tipo doc.", "Prefijo", "Número", "Fecha", "Concepto", "Entradas", "Salidas"};
// Stock, purchase and sales documents; production documents open nothing from here.
const int kTipos[] = {11, 12, 13, 14, 15, 16, 21, 22, 24, 31, 32, 33};
} // namespace

Tfmovlote::Tfmovlote(QWidget *parent)
    : TfConsultaArticulo(QStringLiteral("Tfmovlote"), QStringLiteral("Movimiento por lote"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    Ventanas::dimensione_hija(this, 140, 150);
    m_articulo = fdm->articulo_seleccionado;
    // The article and the warehouse are taken once and blanked, so the window works from its own
    // copies from here on; the batch and its expiry date stay in fdmart.
    fdm->articulo_seleccionado.clear();
    if (fdmart) {
        m_bodega = fdmart->bodega_existencia;
        m_lote = fdmart->lote;
        fdmart->bodega_existencia.clear();
    }
    const QString vence = fdmart ? fdmart->vence_lote : QString();
    valor(QString::fromUtf8("Artículo:"), QStringLiteral("articulo"), 0, 0)
        ->setText(m_articulo + QStringLiteral(" ") + (fdmart ? fdmart->desc_articulo(m_articulo) : QString()));
    valor(QStringLiteral("Lote:"), QStringLiteral("lote"), 0, 2)->setText(m_lote);
    valor(QStringLiteral("Fecha vencimiento:"), QStringLiteral("vence"), 0, 4)->setText(vence);
    // The pair holds the first and last dates of the period that contains today's date.
    const auto mes = ConsultasArticulo::mes_de(fdm->hoy());
    m_desde = new QDateEdit(mes.first, this);
    m_desde->setObjectName(QStringLiteral("desde"));
    m_hasta = new QDateEdit(mes.second, this);
    m_hasta->setObjectName(QStringLiteral("hasta"));
    for (QDateEdit *d : {m_desde, m_hasta}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
        // Connected after the initial dates are set, so building the editors triggers no read
        // while the grid does not exist yet.
        connect(d, &QDateEdit::dateChanged, this, &Tfmovlote::Actualizar);
    }
    m_filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    m_filtros->setObjectName(QStringLiteral("habilitar_filtros"));
    m_cabecera->addWidget(new QLabel(QStringLiteral("Fecha desde:"), this), 1, 0);
    m_cabecera->addWidget(m_desde, 1, 1);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Fecha hasta:"), this), 1, 2);
    m_cabecera->addWidget(m_hasta, 1, 3);
    m_cabecera->addWidget(m_filtros, 1, 4);

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setTituloImpresion(windowTitle());
    Ventanas::estilo_grilla(m_grilla);
    archivo_exportacion(m_grilla, QStringLiteral("ConsMovlote"));
    m_cuerpo->addWidget(m_grilla, 1);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfmovlote::Consultar);
    // The check box only shows or hides the grid's filters; it does not read the movements again.
    connect(m_filtros, &QCheckBox::toggled, m_grilla, &DbGrid::setFiltrosVisibles);

    agregue_boton(QStringLiteral("F4:Consultar"), QStringLiteral("Consultar"), [this] { Consultar(); });
    agregue_boton(QStringLiteral("F5:Actualizar"), QStringLiteral("Actualizar"), [this] { Actualizar(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F4, [this] { Consultar(); });
    tecla(Qt::Key_F5, [this] { Actualizar(); });
    // Enter in the dates moves to the next control.
    for (int k : {int(Qt::Key_Return), int(Qt::Key_Enter)})
        tecla(k, [this] {
            QWidget *f = focusWidget();
            // The focus may sit on the editor inside a date field, hence the ancestor checks. With
            // the focus elsewhere, such as in the grid, Enter does nothing here.
            if (f && (f == m_desde || f == m_hasta || m_desde->isAncestorOf(f) || m_hasta->isAncestorOf(f))) focusNextChild();
        });
    // The first read needs the dates, the grid and the copied keys, so it comes after all of them.
    Actualizar();
    termine();
}

Tfmovlote::~Tfmovlote() = default;

void Tfmovlote::Actualizar()
{
    // If the read fails, the grid's binding, masks and sums are left as they were.
    if (!LecturasInventario::movimientos_lote(*m_ds, m_articulo, m_bodega, m_lote, m_desde->date(), m_hasta->date(), fdm->sucursal))
        return;
    m_grilla->setDataSet(m_ds.get(), kCampos, kTitulos);
    // The masks belong to the grid's model, so they are set after setDataSet on every read. A
    // quantity of 1234.5 shows two decimals.
    for (const char *c : {"CANTENT", "CANTSAL"}) m_grilla->dataSetModel()->setMascara(QLatin1String(c), QStringLiteral("#,###.00"));
    m_grilla->setSumas({QStringLiteral("CANTENT"), QStringLiteral("CANTSAL")});
    m_grilla->resizeColumnsToContents();
}

QString Tfmovlote::ventana(int tipo)
{
    // Type 13 is in the list and gets its consult window; type 17 is not, so the result is empty
    // and Consultar stops.
    for (int t : kTipos)
        if (t == tipo) return ConsultasArticulo::ventana_documento(tipo, false);
    return {};
}

void Tfmovlote::Consultar()
{
    const int fila = m_grilla->filaActual();
    // Nothing is opened without a current row or before a read has activated the data set.
    if (fila < 0 || !m_ds->active()) return;
    // The row carries the type as a name, which must be turned back into its number before it can
    // be checked against kTipos.
    const int tipo =
        ConsultasArticulo::tipo_de_nombre(m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("TIPODOC"))).toString());
    if (ventana(tipo).isEmpty()) return;
    // IDMOV is read from the data set though it is not among the grid's columns, so the query must
    // keep supplying it.
    const qint64 id = m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("IDMOV"))).toLongLong();
    // The lambda lets the document opener create the window with this one as parent.
    ConsultasArticulo::abra_documento(tipo, id, false, [this](const QString &c) { Ventanas::abra(c, this); });
}
