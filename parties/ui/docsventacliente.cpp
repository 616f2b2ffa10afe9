/*
 * Three windows on the customer's sales documents, each with a core object that owns the data and
 * a grid bound to the core's dataset. The core's row actions take no row argument, so the handlers
 * first call fila() to move the dataset's cursor to the grid's row. Consolidar() is the exception
 * and passes the selected rows. The two customer windows also share an advances panel, built
 * hidden by panel_anticipos() and exchanged with the documents' grid by muestre_anticipos().
 */
#include "parties/ui/docsventacliente.h"
#include "parties/docsventacliente.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfdocvtaxcli);
VELMORA_REGISTER_WINDOW(Tfdocxcliente);
VELMORA_REGISTER_WINDOW(Tffaltadoc);

namespace {
// "Anticipos recibidos" with the order's advances and "F5:Continua" to hide it.
QFrame *panel_anticipos(QWidget *padre, ClientDataSet *ds, QVBoxLayout *cuerpo)
{
    auto *p = new QFrame(padre);
    p->setObjectName(QStringLiteral("anticipos"));
    p->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(p);
    v->addWidget(new QLabel(QStringLiteral("Anticipos recibidos"), p));
    auto *g = new DbGrid(p);
    g->setObjectName(QStringLiteral("granticipos"));
    g->setDataSet(ds, {"ANTICIPO", "FECHA", "MONTO"}, {"Anticipo", "Fecha", "Monto"});
    v->addWidget(g);
    auto *seguir = new QPushButton(QStringLiteral("F5:Continua"), p);
    seguir->setObjectName(QStringLiteral("Continua"));
    v->addWidget(seguir);
    // Hiding belongs to the panel and is connected once; bringing the documents' grid back is
    // connected separately in muestre_anticipos().
    QObject::connect(seguir, &QPushButton::clicked, p, &QWidget::hide);
    cuerpo->addWidget(p);
    p->hide();
    return p;
}

// The panel takes the place of the documents' grid while it shows.
void muestre_anticipos(QFrame *p, DbGrid *documentos, bool leidos)
{
    // When the core read no advances, the documents stay in view.
    if (!leidos) return;
    // The grid was bound when the window was built, so it must be refreshed to show the advances
    // just read.
    if (auto *g = p->findChild<DbGrid *>(QStringLiteral("granticipos"))) g->refresque();
    documentos->hide();
    p->show();
    if (auto *b = p->findChild<QPushButton *>(QStringLiteral("Continua"))) {
        // Drops the connection left by the previous showing, which would otherwise pile up with
        // each opening. Naming documentos as receiver spares the panel's own hide connection.
        QObject::disconnect(b, &QPushButton::clicked, documentos, nullptr);
        QObject::connect(b, &QPushButton::clicked, documentos, [documentos] {
            documentos->show();
            documentos->setFocus();
        });
        // The grid that had the focus is now hidden, so the focus passes to the button that leads
        // back.
        b->setFocus();
    }
}
} // namespace

Tfdocvtaxcli::Tfdocvtaxcli(QWidget *parent) : VentanaCartera(QStringLiteral("Tfdocvtaxcli"), QStringLiteral("Documentos por cliente"), parent)
{
    m_core = new DocumentosVentaCliente(this);
    valor(QStringLiteral("Cliente:"), QStringLiteral("nit"), 0, 0, m_core->nit());
    m_cabecera->addWidget(new QLabel(m_core->nombre(), this), 0, 2, 1, 3);
    valor(QStringLiteral("Desde:"), QStringLiteral("desde"), 1, 0, m_core->desde().toString(QStringLiteral("yyyy/MM/dd")));
    valor(QStringLiteral("Hasta:"), QStringLiteral("hasta"), 1, 2, m_core->hasta().toString(QStringLiteral("yyyy/MM/dd")));
    // The same columns serve both kinds of document; type 35 is titled as quotes and the others as
    // orders.
    m_grilla = grilla(&m_core->ds(), {"PREFIJO", "NUMERO", "FECDOC", "VALIDEZ", "SUCUR", "VEND", "FACTURA", "TOTAL"},
                      {"Pref.", "Número", "Fecha", "Validez", "Sucursal", "Vend", "Factura", "Total"},
                      m_core->tipo() == 35 ? QStringLiteral("Cotizaciones") : QStringLiteral("Pedidos"));
    dinero(m_grilla, {"TOTAL"});
    filtros(m_grilla, 2, 0);
    m_panel = panel_anticipos(this, &m_core->anticipos(), m_cuerpo);
    // Kept in a variable because the button, F4 and a double click all run it.
    auto consulta = [this] { fila(); abra_visor(m_core->consulte()); };
    agregue_boton(QStringLiteral("F4:Consultar"), QStringLiteral("Consultar"), consulta);
    // The button is created in either case but shown just for type 34.
    agregue_boton(QStringLiteral("F5:Anticipos"), QStringLiteral("Anticipos"), [this] {
        fila();
        muestre_anticipos(m_panel, m_grilla, m_core->lea_anticipos());
    })->setVisible(m_core->tipo() == 34);
    agregue_boton(QStringLiteral("F8:Pendientes"), QStringLiteral("Pendientes"), [this] { fila(); abra_clase(m_core->pendientes(), true); });
    agregue_boton(QStringLiteral("F9:Cruces"), QStringLiteral("Cruces"), [this] { fila(); abra_clase(m_core->cruces()); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    // The button must already exist, as it is looked up by name; it is greyed when the Tfcrucesdoc
    // window is not available.
    boton(QStringLiteral("Cruces"))->setEnabled(Ventanas::disponible(QStringLiteral("Tfcrucesdoc")));
    tecla(Qt::Key_F4, consulta);
    // Clicking the button from the key keeps a single path for both.
    tecla(Qt::Key_F8, [this] { boton(QStringLiteral("Pendientes"))->click(); });
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, consulta);
    tamano(790, 290);
    setProperty("margen_alto", 130);
    setProperty("margen_ancho", 140);
    termine();
}

void Tfdocvtaxcli::fila()
{
    // Without a current row the index is negative and the dataset's cursor stays where it was.
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
}

Tfdocxcliente::Tfdocxcliente(QWidget *parent) : VentanaCartera(QStringLiteral("Tfdocxcliente"), QStringLiteral("Documentos por cliente"), parent)
{
    m_core = new PedidosPorFacturar(this);
    valor(QStringLiteral("Cliente:"), QStringLiteral("nit"), 0, 0, m_core->nit());
    m_cabecera->addWidget(new QLabel(m_core->nombre(), this), 0, 2, 1, 3);
    m_sucursal = new QComboBox(this);
    m_sucursal->setObjectName(QStringLiteral("sucursal"));
    m_sucursal->addItems(m_core->sucursales());
    campo(QStringLiteral("Sucursal:"), m_sucursal, 1, 0);
    m_grilla = grilla(&m_core->ds(),
                      {"PREFIJO", "NUMERO", "FECDOC", "ORDENCLI", "VEND", "VALIDEZ", "SUBTOTAL", "IVA", "TOTAL", "ANTICIPOS", "SALDO", "NOMSUCURSAL", "OBS"},
                      {"Prefijo", "Número", "Fecha", "Orden Cliente", "Vend.", "Validez", "Subtotal", "IVA", "Total", "Anticipos", "Saldo",
                       "Sucursal", "Observaciones"},
                      QStringLiteral("Pedidos"));
    // Several whole rows can be marked for Consolidar(); the other actions work on the current row
    // alone.
    m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSumas({"SUBTOTAL", "IVA", "TOTAL"});
    dinero(m_grilla, {"SUBTOTAL", "IVA", "TOTAL", "ANTICIPOS", "SALDO"});
    filtros(m_grilla, 1, 2);
    // Columns count from 0 in the list above: 9 is "ANTICIPOS", shown just for origin 34, and 10
    // is "SALDO". A column inserted before them means changing both numbers.
    m_grilla->setColumnHidden(9, m_core->origen() != 34);
    m_grilla->setColumnHidden(10, true);
    m_panel = panel_anticipos(this, &m_core->anticipos(), m_cuerpo);
    auto consulta = [this] { fila(); abra_visor(m_core->consulte(), true); };
    agregue_boton(QStringLiteral("F4:Consultar"), QStringLiteral("Consultar"), consulta);
    // Visible just for origin 34, the same condition as the advances column.
    agregue_boton(QStringLiteral("F5:Anticipos"), QStringLiteral("Anticipos"), [this] {
        fila();
        muestre_anticipos(m_panel, m_grilla, m_core->lea_anticipos());
    })->setVisible(m_core->origen() == 34);
    agregue_boton(QStringLiteral("F4:Consolidar"), QStringLiteral("Consolidar"), [this] { Consolidar(); })->setEnabled(m_core->puede_consolidar());
    agregue_boton(QStringLiteral("F8:Pendientes"), QStringLiteral("Pendientes"), [this] { fila(); abra_clase(m_core->pendientes(), true); });
    agregue_boton(QStringLiteral("F9:Cruces"), QStringLiteral("Cruces"), [this] { fila(); abra_clase(m_core->cruces(), true); });
    // Shared by the button, both Enter keys and the double click. The window closes only if the
    // core accepts the selection.
    auto selecciona = [this] {
        fila();
        if (m_core->seleccione()) cierre_ventana();
    };
    agregue_boton(QStringLiteral("Seleccionar"), QStringLiteral("Seleccionar"), selecciona);
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    boton(QStringLiteral("Cruces"))->setEnabled(Ventanas::disponible(QStringLiteral("Tfcrucesdoc")));
    tecla(Qt::Key_F4, consulta);
    // The visibility test is needed because click() works on a hidden button too.
    tecla(Qt::Key_F5, [this] { if (boton(QStringLiteral("Anticipos"))->isVisible()) boton(QStringLiteral("Anticipos"))->click(); });
    // Consolidar() is called directly here, so the button's enabled state has to be checked by
    // hand.
    tecla(Qt::Key_F7, [this] { if (boton(QStringLiteral("Consolidar"))->isEnabled()) Consolidar(); });
    tecla(Qt::Key_F8, [this] { boton(QStringLiteral("Pendientes"))->click(); });
    tecla(Qt::Key_F9, [this] { if (boton(QStringLiteral("Cruces"))->isEnabled()) boton(QStringLiteral("Cruces"))->click(); });
    tecla(Qt::Key_Return, selecciona);
    // Qt reports the numeric keypad's Enter as another key with its own modifier, so it needs a
    // separate entry.
    tecla(Qt::Key_Enter, selecciona, Qt::KeypadModifier);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, selecciona);
    // The first list follows the statement's branch although the list shows "Todas".
    connect(m_sucursal, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        // Connected after the combo was filled, so adding the branches does not reopen the list;
        // from then on each change reads the chosen branch's orders.
        m_core->abra(t);
        m_grilla->refresque();
    });
    tamano(750, 290);
    termine();
}

void Tfdocxcliente::fila()
{
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
}

void Tfdocxcliente::Consolidar()
{
    // Closes when at least one order was consolidated; with zero or a negative result the window
    // stays open and the selection can be corrected.
    if (m_core->consolide(filas_seleccionadas(m_grilla)) > 0) cierre_ventana();
}

Tffaltadoc::Tffaltadoc(QWidget *parent) : VentanaCartera(QStringLiteral("Tffaltadoc"), QStringLiteral("Pendientes por documento"), parent)
{
    m_core = new FaltantesDocumento(this);
    valor(QStringLiteral("Documento:"), QStringLiteral("documento"), 0, 0, m_core->documento());
    // The grid is not kept in a member because nothing refreshes it after the window opens.
    grilla(&m_core->ds(), {"ARTI", "DES", "CANT", "UNIDAD"}, {"Artículo", "Descripción", "Pendiente", "Unidad"},
           QStringLiteral("Pendientes"));
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tamano(595, 250);
    termine();
}
