/*
 * Shows one customer's open receivables in a grid and starts the work on them: viewing, selecting,
 * receipts, payments, notes and mail. CarteraCliente holds the filters and the dataset; the
 * header's controls copy their values into it and Actualizar opens it again. Grid and dataset each
 * have a current row, so fila must bring the dataset to the grid's row before the core is asked
 * about a document. In pick mode the chosen documents go to the core and the window closes; in
 * consultation mode the selecting buttons are hidden.
 */
#include "parties/ui/cartcliente.h"
#include "parties/cartcliente.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/gridexport.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include "platform/campodigitado.h"
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfcartcliente);

namespace {
// Field names and titles pair up by position, and columns are hidden by their index in kCampos, so
// both lists must change together. dobleclic also tests a column by number, which a field inserted
// earlier in the list would shift.
const QStringList kCampos = {"TIPONOM", "PREFIJO", "NUMERO", "FECDOC", "VENCE", "DIAS", "COBR", "RTFTE", "RTIVA", "RTICA",
                             "RCREE", "DTOF", "SALDO", "CONVENIO", "NOTA", "CORRIENTE", "TREINTA", "SESENTA", "NOVENTA", "MAS"};
const QStringList kTitulos = {"Tipo", "Pref.", "Número", "Fecha", "Vence", "Días", "Cobr.", "Ret.fuente", "Ret.IVA", "Ret.ICA",
                              "Ret.CREE", "Dto. Finan.", "Saldo", "Convenio", "Nota", "Corriente", "Treinta", "Sesenta",
                              "Noventa", "Más de 90"};
} // namespace

// The controls are filled first and connected near the end, so filling the combo boxes does not
// set off reloads; a single Actualizar then brings rows and buttons into step.
Tfcartcliente::Tfcartcliente(QWidget *parent) : VentanaCartera(QStringLiteral("Tfcartcliente"), QStringLiteral("Cartera por cliente"), parent)
{
    m_core = new CarteraCliente(this);
    valor(QStringLiteral("Cliente:"), QStringLiteral("nit"), 0, 0, m_core->nit());
    m_cabecera->addWidget(new QLabel(m_core->nombre(), this), 0, 2, 1, 3);
    m_corte = fecha(m_core->corte, QStringLiteral("corte"), QStringLiteral("Corte"));
    campo(QStringLiteral("Corte:"), m_corte, 1, 0);
    m_sucursal = new QComboBox(this);
    m_sucursal->setObjectName(QStringLiteral("sucursal"));
    // The branch code travels as item data, apart from the text shown, and reabra reads it back
    // from there.
    for (const auto &s : m_core->sucursales()) m_sucursal->addItem(s.first + QStringLiteral(" ") + s.second, s.first);
    campo(QStringLiteral("Sucursal:"), m_sucursal, 1, 2);
    m_moneda = new QComboBox(this);
    m_moneda->setObjectName(QStringLiteral("moneda"));
    for (const auto &m : m_core->monedas()) m_moneda->addItem(m.second, m.first);
    campo(QStringLiteral("Moneda:"), m_moneda, 1, 4);
    m_moneda->setVisible(m_core->con_moneda());
    // campo also put a caption in the layout at row 1, column 4; it is fetched from that cell to
    // hide it with its box, so moving the field means changing the position here too.
    m_cabecera->itemAtPosition(1, 4)->widget()->setVisible(m_core->con_moneda());
    valor(QStringLiteral("Cupo asignado:"), QStringLiteral("cupo"), 2, 0, dinero(m_core->cupo()));
    valor(QStringLiteral("Disponible hoy:"), QStringLiteral("disponible"), 2, 2, dinero(m_core->disponible()));
    m_porFacturar = new QCheckBox(QStringLiteral("Pedidos/Remisiones por facturar"), this);
    m_porFacturar->setObjectName(QStringLiteral("porfacturar"));
    m_edades = new QCheckBox(QStringLiteral("Analisis edades"), this);
    m_edades->setObjectName(QStringLiteral("edades"));
    m_cabecera->addWidget(m_porFacturar, 3, 0, 1, 2);
    m_cabecera->addWidget(m_edades, 3, 2);
    auto *hist = new QPushButton(QStringLiteral("Histórico"), this);
    hist->setObjectName(QStringLiteral("Historico"));
    m_cabecera->addWidget(hist, 3, 4);
    connect(hist, &QPushButton::clicked, this, [this] { abra_clase(m_core->historico()); });

    m_core->abra();
    m_grilla = grilla(&m_core->ds(), kCampos, kTitulos, QStringLiteral("Carteraxclien"));
    // Several whole rows can be marked, which is what F5 hands to the core.
    m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grilla->verticalHeader()->show(); // the rows numbered
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    filtros(m_grilla, 3, 3);
    m_grilla->setSumas({"RTFTE", "RTIVA", "RTICA", "RCREE", "DTOF", "SALDO", "CORRIENTE", "TREINTA", "SESENTA", "NOVENTA", "MAS"});
    dinero(m_grilla, {"RTFTE", "RTIVA", "RTICA", "RCREE", "DTOF", "SALDO", "CORRIENTE", "TREINTA", "SESENTA", "NOVENTA", "MAS"});
    fila_roja(m_grilla, QStringLiteral("RECIPROV"), QStringLiteral("S"));
    m_grilla->setTituloImpresion(QStringLiteral("Cartera por cliente\nNit: %1  Cliente: %2\nSucursal: %3\nFecha de corte: %4")
                                     .arg(m_core->nit(), m_core->nombre(), m_sucursal->currentText(),
                                          m_core->corte.toString(QStringLiteral("yyyy/MM/dd"))));
    auto *enviar = m_grilla->popup()->addAction(QStringLiteral("Enviar por correo"));
    enviar->setObjectName(QStringLiteral("enviarcorreo"));
    connect(enviar, &QAction::triggered, this, &Tfcartcliente::enviar_adjunto);
    m_grilla->setColumnHidden(kCampos.indexOf(QStringLiteral("CONVENIO")), !m_core->con_convenio());
    // Matches the unticked box: the ageing columns start hidden and the retentions shown.
    edades(false);

    const bool pick = !m_core->consulta();
    agregue_boton(QStringLiteral("F2:Actualizar"), QStringLiteral("Actualizar"), [this] { Actualizar(); });
    // fila comes first here and in the other actions on a document, so that the core works on the
    // row the person sees as current.
    agregue_boton(QStringLiteral("F4: Consultar"), QStringLiteral("Consultar"), [this] { fila(); abra_visor(m_core->consulte()); });
    agregue_boton(QStringLiteral("F5:Sel. varios"), QStringLiteral("SelVarios"), [this] {
        m_core->seleccione_varios(filas_seleccionadas(m_grilla));
        cierre_ventana();
    })->setVisible(pick);
    // One lambda for the button, F6 and F7.
    auto recprov = [this] { fila(); abra_visor(m_core->recibo_provisional()); };
    agregue_boton(QStringLiteral("F7:&Rec. provis."), QStringLiteral("RecProvis"), recprov);
    agregue_boton(QStringLiteral("F8: Abonos"), QStringLiteral("Abonos"), [this] { fila(); abra_clase(m_core->abonos()); });
    agregue_boton(QStringLiteral("F9:Notas"), QStringLiteral("Notas"), [this] { fila(); abra_clase(m_core->notas()); });
    agregue_boton(QStringLiteral("F11:Pedidos"), QStringLiteral("Pedidos"), [this] { abra_clase(m_core->pedidos(), true); });
    agregue_boton(QStringLiteral("F12:E-mail"), QStringLiteral("Email"), [this] { correo(); });
    agregue_boton(QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), [this] { m_core->envie_whatsapp(); });
    agregue_boton(QStringLiteral("Enter:Seleciona"), QStringLiteral("Seleciona"), [this] {
        fila();
        if (m_core->seleccione()) cierre_ventana();
    })->setVisible(pick);
    agregue_boton(QStringLiteral("Esc: Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F2, [this] { Actualizar(); });
    // The key presses the button instead of calling the core, and click() does nothing on a
    // disabled button, so the shortcut goes dead along with it when the list is empty.
    tecla(Qt::Key_F4, [this] { boton(QStringLiteral("Consultar"))->click(); });
    tecla(Qt::Key_F5, [this, pick] { if (pick) boton(QStringLiteral("SelVarios"))->click(); });
    tecla(Qt::Key_F6, recprov);
    tecla(Qt::Key_F7, recprov);
    tecla(Qt::Key_F8, [this] { boton(QStringLiteral("Abonos"))->click(); });
    tecla(Qt::Key_F9, [this] { boton(QStringLiteral("Notas"))->click(); });
    // Enter selects only in pick mode, with the keyboard on the grid and sin_filtros agreeing, so
    // Enter in a header field does not choose a document.
    auto enter = [this, pick] { if (pick && m_grilla->hasFocus() && sin_filtros(m_grilla)) boton(QStringLiteral("Seleciona"))->click(); };
    tecla(Qt::Key_Return, enter);
    tecla(Qt::Key_Enter, enter, Qt::KeypadModifier);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfcartcliente::dobleclic);
    // Moving through the rows takes the dataset along, and the receipt button then follows what
    // the core says of the new row.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { fila(); boton(QStringLiteral("RecProvis"))->setEnabled(m_core->tiene_recibo_provisional()); });
    // Whichever control changed, all four filters are copied before the reload, so the core never
    // runs with a mix of old and new values.
    auto reabra = [this] {
        m_core->corte = m_corte->date();
        m_core->sucursal = m_sucursal->currentData().toString();
        m_core->moneda = m_moneda->currentData().toInt();
        m_core->por_facturar = m_porFacturar->isChecked();
        Actualizar();
    };
    connect(m_corte, &CampoFecha::fechaDigitada, this, reabra);
    connect(m_sucursal, qOverload<int>(&QComboBox::currentIndexChanged), this, reabra);
    connect(m_moneda, qOverload<int>(&QComboBox::currentIndexChanged), this, reabra);
    connect(m_porFacturar, &QCheckBox::toggled, this, reabra);
    // Switching the ageing view changes the visible columns alone; the data is not read again.
    connect(m_edades, &QCheckBox::toggled, this, &Tfcartcliente::edades);
    Actualizar();
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 140);
    resize(1000, 520);
    termine();
}

void Tfcartcliente::fila()
{
    // Without a current row the dataset keeps its record.
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
}

void Tfcartcliente::Actualizar()
{
    m_core->abra();
    m_grilla->refresque();
    const bool hay = !m_core->ds().isEmpty();
    // These buttons need a document, so an empty list disables them. Selection buttons stay hidden
    // outside pick mode even when enabled.
    for (const char *b : {"Abonos", "Seleciona", "SelVarios", "Consultar"})
        if (QPushButton *p = boton(QLatin1String(b))) p->setEnabled(hay);
    // The dataset has just been opened again, so it is put back on the grid's row before the core
    // is asked whether that row has a provisional receipt.
    fila();
    if (QPushButton *p = boton(QStringLiteral("RecProvis"))) p->setEnabled(m_core->tiene_recibo_provisional());
}

void Tfcartcliente::activada()
{
    // Rows are read again on activation, so documents changed in another window show their new
    // state.
    Actualizar();
    m_grilla->setFocus();
}

void Tfcartcliente::edades(bool on)
{
    // The two groups take turns: on hides the retentions and the financial discount and shows the
    // five age brackets. SALDO is in neither group and stays visible.
    for (const char *c : {"RTFTE", "RTIVA", "RTICA", "RCREE", "DTOF"}) m_grilla->setColumnHidden(kCampos.indexOf(QLatin1String(c)), on);
    for (const char *c : {"CORRIENTE", "TREINTA", "SESENTA", "NOVENTA", "MAS"})
        m_grilla->setColumnHidden(kCampos.indexOf(QLatin1String(c)), !on);
}

void Tfcartcliente::dobleclic(const QModelIndex &i)
{
    // The clicked row becomes the record first, since the note and the document tests below read
    // it.
    fila();
    if (i.column() == 12 && !m_core->ds().text(QStringLiteral("NOTA")).isEmpty()) {
        if (m_core->nota_de_fila() != 0) abra_clase(QStringLiteral("Tfmodnotacliente"));
        return;
    }
    // The core decides whether a double click selects or just views. A selection it turns down
    // leaves the window open.
    if (m_core->seleccionar_documento()) {
        if (m_core->seleccione()) cierre_ventana();
    } else {
        abra_visor(m_core->consulte());
    }
}

void Tfcartcliente::correo()
{
    // A false from the core ends the action before any mail window opens.
    if (!m_core->prepare_correo()) return;
    const QString texto = m_core->texto_correo();
    Ventanas::Apertura a = Ventanas::modal();
    // The text is captured by value, and the mail window's fields are found by object name; one
    // that does not exist is skipped, so renaming it there would leave the subject or body
    // unfilled without a message.
    a.prepare = [texto](QWidget *w) {
        if (auto *asunto = w->findChild<QLineEdit *>(QStringLiteral("Asunto"))) asunto->setText(QStringLiteral("RECORDATORIO DE CARTERA A LA FECHA"));
        if (auto *cuerpo = w->findChild<QPlainTextEdit *>(QStringLiteral("Cuerpo"))) cuerpo->setPlainText(texto);
    };
    Ventanas::abra(QStringLiteral("Tfenviocorreo"), this, a);
}

void Tfcartcliente::enviar_adjunto()
{
    const QString archivo = QDir::current().filePath(QStringLiteral("Cartera.rtf"));
    // A failed export stops here, before the core is told of an attachment.
    if (!m_grilla->exporte(archivo, GridExport::Rtf)) return;
    m_core->prepare_envio_adjunto(archivo);
    Ventanas::abra(QStringLiteral("Tfenviocorreo"), this, Ventanas::modal());
    // The file is removed as soon as abra returns, so the mail window must have finished with it
    // by then. Opening it without modal() could take the attachment away too early.
    QFile::remove(archivo);
}
