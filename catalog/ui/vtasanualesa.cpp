/*
 * Shows the sales of one article as a TablaGrafico with a period and a total column. The opener
 * leaves the article code in fdmart->articulo_ventas; the constructor takes it, builds the
 * widgets, loads the rows and then gives the data set to the view.
 */
#include "catalog/ui/vtasanualesa.h"
#include "catalog/lecturasarticulo.h"

#include "catalog/consultasarticulo.h"
#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/tablagrafico.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QLabel>

Tfvtasanualesa::Tfvtasanualesa(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfvtasanualesa"), QStringLiteral("Ventas anuales por artículo"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    tamano(640, 360);
    const QString articulo = fdmart ? fdmart->articulo_ventas : QString();
    // Emptied once read, so a later window does not inherit this article.
    if (fdmart) fdmart->articulo_ventas.clear();
    valor(QStringLiteral("Artículo:"), QStringLiteral("articulo"), 0, 0)->setText(articulo);
    // The empty title leaves column 2 unused and the description lands in column 3.
    valor(QString(), QStringLiteral("descripcion"), 0, 2)->setText(fdmart ? fdmart->desc_articulo(articulo) : QString());
    m_vista = new TablaGrafico(this);
    m_vista->setSerie(QStringLiteral("Ventas anuales"), QStringLiteral("PERIODO"), QStringLiteral("TOTAL"));
    m_cuerpo->addWidget(m_vista);
    agregue_boton(QStringLiteral("Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    termine();
    LecturasArticulo::ventas_anuales(*m_ds, articulo, ConsultasArticulo::mes_de(fdm->hoy()).first);
    m_vista->setDataSet(m_ds.get(), {"PERIODO", "TOTAL"}, {"Periodo", "Total"});
    m_vista->muestre(true);
}

// Defaulted here, where ClientDataSet is a complete type and the unique_ptr can delete it.
Tfvtasanualesa::~Tfvtasanualesa() = default;

VELMORA_REGISTER_WINDOW(Tfvtasanualesa);
