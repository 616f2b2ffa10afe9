/*
 * Shows one customer's figures in two windows, each built in its constructor around a core object
 * that supplies the NIT, the name and the dataset. A TablaGrafico draws that dataset as a table or
 * a chart. The balance window can also be queried again: a date typed copies the filters into the
 * core, reopens it and refreshes the view. The sales window has no filters and starts on its
 * chart.
 */
#include "parties/ui/histcartera.h"
#include "parties/histcartera.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/navegador.h"
#include "platform/tablagrafico.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include "platform/campodigitado.h"
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfhistcartera);
VELMORA_REGISTER_WINDOW(Tfvtasanualesc);

Tfhistcartera::Tfhistcartera(QWidget *parent) : VentanaCartera(QStringLiteral("Tfhistcartera"), QStringLiteral("Histórico cartera"), parent)
{
    m_core = new HistoricoCartera(this);
    valor(QStringLiteral("Cliente:"), QStringLiteral("nit"), 0, 0, m_core->nit());
    m_cabecera->addWidget(new QLabel(m_core->nombre(), this), 0, 2, 1, 3);
    m_desde = fecha(m_core->desde, QStringLiteral("desde"), QStringLiteral("Desde"));
    m_hasta = fecha(m_core->hasta, QStringLiteral("hasta"), QStringLiteral("Hasta"));
    campo(QStringLiteral("Desde:"), m_desde, 1, 0);
    campo(QStringLiteral("Hasta:"), m_hasta, 1, 2);
    m_sucursal = new QComboBox(this);
    m_sucursal->setObjectName(QStringLiteral("sucursal"));
    // The caption joins code and name, but the item's data is the code alone, which is what the
    // query receives.
    for (const auto &s : m_core->sucursales()) m_sucursal->addItem(s.first + QStringLiteral(" ") + s.second, s.first);
    // A branch that is not in the list gives -1 from findData, and the first one is chosen
    // instead.
    m_sucursal->setCurrentIndex(std::max(0, m_sucursal->findData(m_core->sucursal)));
    campo(QString(), m_sucursal, 1, 4);
    m_vista = new TablaGrafico(this);
    m_vista->setSerie(QStringLiteral("Histórico cartera"), QStringLiteral("FECDOC"), QStringLiteral("SALDO"));
    TablaGrafico::Estilo e;
    e.serie = QStringLiteral("Cartera");
    e.color = Qt::red;
    e.marcas = false;
    e.degradado = true;
    m_vista->setEstilo(e);
    m_cuerpo->addWidget(m_vista, 1);
    m_vista->setDataSet(&m_core->ds(), {"FECDOC", "SALDO"}, {"Fecha", "Saldo"});
    dinero(m_vista->grilla(), {"SALDO"});
    ajuste_columnas(m_vista->grilla());
    m_vista->grilla()->refresque();
    filtros(m_vista->grilla(), 2, 0);
    // The table's menu copies, selects and saves; it prints nothing.
    archivo_exportacion(m_vista->grilla(), QStringLiteral("histocartera"));
    // The action is looked up by object name and may be absent, hence the null test.
    if (QAction *imp = m_vista->grilla()->popup()->findChild<QAction *>(QStringLiteral("preliminar"))) imp->setVisible(false);
    m_navegador = new Navegador(m_vista->grilla(), {}, this);
    m_cuerpo->addWidget(m_navegador);
    agregue_boton(QStringLiteral("Histórico"), QStringLiteral("Historico"), [this] { Historico(); });
    agregue_boton(QStringLiteral("Esc: Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    // The three filters are copied before abra so that one query sees them together. The chart is
    // redrawn just when it is showing.
    auto reabra = [this] {
        m_core->desde = m_desde->date();
        m_core->hasta = m_hasta->date();
        m_core->sucursal = m_sucursal->currentData().toString();
        m_core->abra();
        m_vista->grilla()->refresque();
        if (m_vista->graficoVisible()) m_vista->muestre(true);
    };
    // Another branch takes effect at the next change of a date.
    connect(m_desde, &CampoFecha::fechaDigitada, this, reabra);
    connect(m_hasta, &CampoFecha::fechaDigitada, this, reabra);
    tamano(784, 296);
    termine();
}

// The view switches first because the lines after it read the new state. The navigator works on
// the table, so it hides with it, and the caption names the view the next press brings: "F5:Tabla"
// while the chart shows.
void Tfhistcartera::Historico()
{
    m_vista->alterne();
    m_navegador->setVisible(!m_vista->graficoVisible());
    boton(QStringLiteral("Historico"))->setText(m_vista->graficoVisible() ? QStringLiteral("F5:Tabla") : QStringLiteral("F5:Gráfico"));
}

void Tfhistcartera::activada()
{
    // Back in the window, the table has the keyboard on the balance column.
    DbGrid *g = m_vista->grilla();
    if (m_vista->graficoVisible()) return;
    const QModelIndex actual = g->currentIndex();
    // Column 1 is SALDO, from the order given to setDataSet. With no current row, -1 becomes row
    // 0; a current row 7 is kept.
    g->setCurrentIndex(g->model()->index(std::max(actual.row(), 0), 1));
    g->setFocus();
}

// The chart is what gets printed, even while the table is showing.
void Tfhistcartera::Imprimir()
{
    m_vista->imprimaGrafico();
}

Tfvtasanualesc::Tfvtasanualesc(QWidget *parent)
    : VentanaCartera(QStringLiteral("Tfvtasanualesc"), QStringLiteral("Ventas anulaes por cliente"), parent)
{
    m_core = new VentasAnualesCliente(this);
    valor(QStringLiteral("Cliente:"), QStringLiteral("nit"), 0, 0, m_core->nit());
    m_cabecera->addWidget(new QLabel(m_core->nombre(), this), 0, 2, 1, 3);
    m_vista = new TablaGrafico(this);
    m_vista->setSerie(QStringLiteral("Ventas anuales cliente"), QStringLiteral("PERIODO"), QStringLiteral("TOTAL"));
    TablaGrafico::Estilo e;
    e.serie = QStringLiteral("Ventas");
    e.color = Qt::red;
    e.valores = true;
    m_vista->setEstilo(e);
    m_vista->setDataSet(&m_core->ds(), {"PERIODO", "TOTAL"}, {"Periodo", "Total"});
    m_cuerpo->addWidget(m_vista, 1);
    // The chart is asked for once the series, style and dataset are set. This window offers no
    // button back to the table.
    m_vista->muestre(true);
    agregue_boton(QStringLiteral("Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    // One shortcut is registered per modifier, so Esc closes the window with Shift, Ctrl or Alt
    // held too.
    for (auto m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        tecla(Qt::Key_Escape, [this] { cierre_ventana(); }, m);
    tamano(581, 254);
    termine();
}
