/*
 * Shows the price changes of one article in one price list from a chosen date on, as a table or a
 * chart. The constructor takes the article and the list left in the shared modules, builds the
 * date field and the view, and ends with a first load. Each change of date runs Actualizar, which
 * refills m_ds and binds it to the view again. Historico only switches the view and renames its
 * button.
 */
#include "catalog/ui/histprecios.h"
#include "catalog/lecturasarticulo.h"

#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/tablagrafico.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

Tfhistprecios::Tfhistprecios(QWidget *parent)
    : TfConsultaArticulo(QStringLiteral("Tfhistprecios"), QStringLiteral("Histórico precios"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    tamano(705, 296);
    // The article is handed over through fdm and emptied once taken, so a later window cannot pick
    // up a stale code.
    m_articulo = fdm->articulo_historia;
    fdm->articulo_historia.clear();
    // Without fdmart the list number falls back to 0, and the heading below shows the code with no
    // description.
    m_lista = fdmart ? fdmart->lista_historia.toInt() : 0;
    valor(QStringLiteral("Artículo:"), QStringLiteral("articulo"), 0, 0)
        ->setText(m_articulo + QStringLiteral(" ") + (fdmart ? fdmart->desc_articulo(m_articulo) : QString()));
    // The range opens on 1 January of the working year: with hoy() at 2024/08/15 the first load
    // starts at 2024/01/01.
    m_desde = new QDateEdit(QDate(fdm->hoy().year(), 1, 1), this);
    m_desde->setObjectName(QStringLiteral("desde"));
    m_desde->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_desde->setCalendarPopup(true);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Desde:"), this), 0, 2);
    m_cabecera->addWidget(m_desde, 0, 3);
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    filtros->setObjectName(QStringLiteral("habilitar_filtros"));
    m_cabecera->addWidget(filtros, 0, 4);
    connect(m_desde, &QDateEdit::dateChanged, this, &Tfhistprecios::Actualizar);

    m_vista = new TablaGrafico(this);
    m_vista->setSerie(QStringLiteral("Histórico cartera"), QStringLiteral("CAPR_FECHA"), QStringLiteral("NETO"));
    TablaGrafico::Estilo e;
    e.serie = QStringLiteral("Cartera");
    m_vista->setEstilo(e);
    m_vista->grilla()->setSelectionBehavior(QAbstractItemView::SelectRows);
    archivo_exportacion(m_vista->grilla(), QStringLiteral("histoprecios"));
    if (QAction *imp = m_vista->grilla()->popup()->findChild<QAction *>(QStringLiteral("preliminar"))) imp->setVisible(false);
    m_cuerpo->addWidget(m_vista);
    connect(filtros, &QCheckBox::toggled, m_vista->grilla(), &DbGrid::setFiltrosVisibles);

    agregue_boton(QStringLiteral("Histórico"), QStringLiteral("Historico"), [this] { Historico(); });
    agregue_boton(QStringLiteral("Esc: Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F5, [this] { Historico(); });
    termine();
    // This comes last because Actualizar needs m_vista, and the initial date was set before
    // dateChanged was connected, so no signal does the first load.
    Actualizar();
}

Tfhistprecios::~Tfhistprecios() = default;

void Tfhistprecios::Actualizar()
{
    LecturasArticulo::cambios_precio(*m_ds, m_articulo, m_lista, m_desde->date());
    m_vista->setDataSet(m_ds.get(), {"CAPR_FECHA", "CAPR_PRECIO", "CAPR_USUARIO"}, {"Fecha", "Precio", "Usuario"});
    m_vista->grilla()->dataSetModel()->setMascara(QStringLiteral("CAPR_PRECIO"), QStringLiteral("#,###.00"));
    m_vista->grilla()->setSumas({QStringLiteral("CAPR_PRECIO")});
    // The table follows the new binding; a chart on screen is asked to show itself again.
    if (m_vista->graficoVisible()) m_vista->muestre(true);
}

void Tfhistprecios::Historico()
{
    m_vista->alterne();
    boton(QStringLiteral("Historico"))->setText(m_vista->graficoVisible() ? QStringLiteral("F5:Tabla")
                                                                          : QStringLiteral("F5:Gráfico"));
}

void Tfhistprecios::activada()
{
    if (!m_vista->graficoVisible()) m_vista->grilla()->setFocus();
}

VELMORA_REGISTER_WINDOW(Tfhistprecios);
