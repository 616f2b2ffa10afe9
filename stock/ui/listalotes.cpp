/*
 * Lets the user pick a batch of one article. The article and warehouse are copied from the shared
 * modules at construction, lea fills the grid from them, and Selecciona or Salir writes the answer
 * to fdm->lote_elegido before closing. The opener must therefore set the inputs before creating
 * the window, and fdm must exist.
 */
#include "stock/ui/listalotes.h"
#include "stock/lecturasinventario.h"

#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QLabel>

VELMORA_REGISTER_WINDOW(Tflistalotes);

Tflistalotes::Tflistalotes(QWidget *parent)
    : TfConsultaArticulo(QStringLiteral("Tflistalotes"), QStringLiteral("Lotes"), parent), m_ds(std::make_unique<ClientDataSet>())
{
    m_articulo = fdm->articulo_consulta;
    m_bodega = fdmart ? fdmart->bodega_consulta : QString();
    // Cleared at the start so that a batch chosen earlier cannot pass for this window's answer.
    fdm->lote_elegido.clear();
    valor(QString::fromUtf8("Artículo:"), QStringLiteral("articulo"), 0, 0)->setText(m_articulo);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->setTituloImpresion(windowTitle());
    Ventanas::estilo_grilla(m_grilla);
    archivo_exportacion(m_grilla, QStringLiteral("Lotes"));
    m_cuerpo->addWidget(m_grilla, 1);
    agregue_boton(QStringLiteral("F2:Selecciona"), QStringLiteral("Selecciona"), [this] { Selecciona(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { Salir(); });
    tecla(Qt::Key_F2, [this] { Selecciona(); });
    tecla(Qt::Key_Return, [this] { Selecciona(); });
    tecla(Qt::Key_Enter, [this] { Selecciona(); });
    tecla(Qt::Key_Escape, [this] { Salir(); });
    setFixedSize(261, 185);
    setProperty("tamano_fijo", true);
    // Comes after the grid is built, because lea hands it the data set.
    lea();
    termine();
}

Tflistalotes::~Tflistalotes() = default;

void Tflistalotes::lea()
{
    // When the read reports failure the grid is not bound again.
    if (!LecturasInventario::lotes(*m_ds, m_articulo, m_bodega)) return;
    m_grilla->setDataSet(m_ds.get(), {QStringLiteral("LOTE"), QStringLiteral("SALDO"), QStringLiteral("VENCE")},
                         {QStringLiteral("Lote Nro"), QStringLiteral("Saldo"), QStringLiteral("Vence")});
}

void Tflistalotes::Selecciona()
{
    const int fila = m_grilla->filaActual();
    // With no current row the answer is an empty string, the same as leaving with Esc. The batch
    // is found by field name, so it does not depend on the column order.
    fdm->lote_elegido = fila < 0 ? QString() : m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("LOTE"))).toString();
    cierre_ventana();
}

void Tflistalotes::Salir()
{
    fdm->lote_elegido.clear();
    cierre_ventana();
}
