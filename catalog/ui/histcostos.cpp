/*
 * Lists how the cost of one article has varied since a date, as a table or as a chart over the
 * same data. The article comes through fdm from the window that opens this one. Actualizar reads
 * the rows again at each change of date or currency, and Consultar opens the document behind the
 * selected row.
 */
#include "catalog/ui/histcostos.h"
#include "catalog/lecturasarticulo.h"

#include "catalog/consultasarticulo.h"
#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/datasetmodel.h"
#include "platform/tablagrafico.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

Tfhistcostos::Tfhistcostos(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfhistcostos"), QStringLiteral("Histórico costos"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    tamano(784, 296);
    // Taken and cleared at once, so the article is not left behind for another window that reads
    // the same field.
    m_articulo = fdm->articulo_consulta;
    fdm->articulo_consulta.clear();
    valor(QStringLiteral("Artículo:"), QStringLiteral("articulo"), 0, 0)
        ->setText(m_articulo + QStringLiteral(" ") + (fdmart ? fdmart->desc_articulo(m_articulo) : QString()));
    m_desde = new QDateEdit(fdm->hoy(), this);
    m_desde->setObjectName(QStringLiteral("desde"));
    m_desde->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_desde->setCalendarPopup(true);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Desde:"), this), 0, 2);
    m_cabecera->addWidget(m_desde, 0, 3);
    m_moneda = new QCheckBox(QStringLiteral("Ver costos en moneda orgen"), this);
    m_moneda->setObjectName(QStringLiteral("moneda"));
    m_cabecera->addWidget(m_moneda, 0, 4);
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    filtros->setObjectName(QStringLiteral("habilitar_filtros"));
    m_cabecera->addWidget(filtros, 0, 5);
    // Connected after the date has its initial value, so the only load during construction is the
    // one at the end.
    connect(m_desde, &QDateEdit::dateChanged, this, &Tfhistcostos::Actualizar);
    connect(m_moneda, &QCheckBox::toggled, this, &Tfhistcostos::Actualizar);

    m_vista = new TablaGrafico(this);
    m_vista->setSerie(QStringLiteral("Histórico de costos"), QStringLiteral("FECHA"), QStringLiteral("COSTO"));
    m_vista->grilla()->setSelectionBehavior(QAbstractItemView::SelectRows);
    archivo_exportacion(m_vista->grilla(), QStringLiteral("histocostos"));
    // The preview entry is removed from the grid's popup menu when it is there; the lookup is by
    // object name and a missing action is simply skipped.
    if (QAction *imp = m_vista->grilla()->popup()->findChild<QAction *>(QStringLiteral("preliminar"))) imp->setVisible(false);
    m_cuerpo->addWidget(m_vista);
    connect(filtros, &QCheckBox::toggled, m_vista->grilla(), &DbGrid::setFiltrosVisibles);
    connect(m_vista->grilla(), &QAbstractItemView::doubleClicked, this, &Tfhistcostos::Consultar);

    agregue_boton(QStringLiteral("F4:Consultar"), QStringLiteral("Consultar"), [this] { Consultar(); });
    agregue_boton(QStringLiteral("F5:Actualizar"), QStringLiteral("Actualizar"), [this] { Actualizar(); });
    agregue_boton(QStringLiteral("Histórico"), QStringLiteral("Historico"), [this] { Historico(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F4, [this] { Consultar(); });
    tecla(Qt::Key_F5, [this] { Actualizar(); });
    termine();
    Actualizar();
}

// Placed here, where ClientDataSet is a complete type, so that the unique_ptr can delete it.
Tfhistcostos::~Tfhistcostos() = default;

// Reloads the dataset and binds the view again. Four fields are shown, but the rows must also
// carry TIPO and ID, which Consultar reads without their being columns. The number mask is put on
// COSTO after each binding.
void Tfhistcostos::Actualizar()
{
    LecturasArticulo::variacion_costos(*m_ds, m_articulo, m_desde->date(), m_moneda->isChecked());
    m_vista->setDataSet(m_ds.get(), {"FECHA", "COSTO", "TIPODOC", "NUMERODOC"},
                        {"Fecha", "Costo Ultimo", "Tipo Doc.", "Número Doc."});
    m_vista->grilla()->dataSetModel()->setMascara(QStringLiteral("COSTO"), QStringLiteral("#,###.00"));
}

// Switches between table and chart first and then sets the caption, which names the view that the
// next click will bring: with the chart showing, the button offers the table.
void Tfhistcostos::Historico()
{
    m_vista->alterne();
    boton(QStringLiteral("Historico"))->setText(m_vista->graficoVisible() ? QStringLiteral("F5:Tabla")
                                                                          : QStringLiteral("F5:Gráfico"));
}

// Finds the row of the dataset behind the current grid row and passes its document type and id to
// abra_documento, along with a function that opens a window by class name over this one. With no
// current row or a closed dataset it does nothing.
void Tfhistcostos::Consultar()
{
    const int fila = m_vista->grilla()->filaActual();
    if (fila < 0 || !m_ds->active()) return;
    ConsultasArticulo::abra_documento(m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("TIPO"))).toInt(),
                                      m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("ID"))).toLongLong(), false,
                                      [this](const QString &c) { Ventanas::abra(c, this); });
}

// The stock window asks Ventanas::abra for "Tfhistcostos" as text, so a new class name would have
// to be changed there too.
VELMORA_REGISTER_WINDOW(Tfhistcostos);
