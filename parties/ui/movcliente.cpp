/*
 * Shows a customer's movements with opening and closing balances, and the payments applied to a
 * document, in two grid windows. Each window leaves the data to a core object and binds its grid
 * to that core's dataset. The cores act on the dataset's current record, so handlers first move it
 * to the grid's row. In the movements window, filter changes are copied into the core and then
 * everything is reloaded through Actualizar().
 */
#include "parties/ui/movcliente.h"
#include "parties/movcliente.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include "platform/campodigitado.h"
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfmovcliente);
VELMORA_REGISTER_WINDOW(Tfabonoscli);

Tfmovcliente::Tfmovcliente(QWidget *parent) : VentanaCartera(QStringLiteral("Tfmovcliente"), QStringLiteral("Movimientos"), parent)
{
    m_core = new MovimientosCliente(this);
    valor(QStringLiteral("Cliente:"), QStringLiteral("nit"), 0, 0, m_core->nit());
    m_cabecera->addWidget(new QLabel(m_core->nombre(), this), 0, 2, 1, 3);
    m_desde = fecha(m_core->desde, QStringLiteral("desde"), QStringLiteral("Fecha Inicial"));
    m_hasta = fecha(m_core->hasta, QStringLiteral("hasta"), QStringLiteral("Fecha Final"));
    campo(QStringLiteral("Fecha Inicial:"), m_desde, 1, 0);
    campo(QStringLiteral("Fecha Final:"), m_hasta, 1, 2);
    m_moneda = new QComboBox(this);
    m_moneda->setObjectName(QStringLiteral("moneda"));
    m_moneda->addItem(QStringLiteral("PESOS"), 0);
    campo(QStringLiteral("Moneda:"), m_moneda, 1, 4);
    m_moneda->setVisible(m_core->con_moneda());
    // Hides the widget in the first cell of the currency field together with the combo. campo()
    // must already have filled that cell, because itemAtPosition() returns null for an empty one.
    m_cabecera->itemAtPosition(1, 4)->widget()->setVisible(m_core->con_moneda());
    m_agencias = new QComboBox(this);
    m_agencias->setObjectName(QStringLiteral("agencias"));
    // The second value of each pair travels as item data and is what reabra later stores as
    // sucursal. Filling the combo before its signal is connected keeps the first item from
    // triggering a reload.
    for (const auto &a : m_core->agencias()) m_agencias->addItem(a.first, a.second);
    auto *et = new QLabel(QStringLiteral("Agencias:"), this);
    m_cabecera->addWidget(et, 2, 4);
    m_cabecera->addWidget(m_agencias, 2, 5);
    et->setVisible(m_core->con_agencias());
    m_agencias->setVisible(m_core->con_agencias());
    m_inicial = valor(QStringLiteral("Saldo inicial:"), QStringLiteral("inicial"), 2, 0);
    m_final = valor(QStringLiteral("Saldo final:"), QStringLiteral("final"), 2, 2);
    // Fields and titles are matched by position, eleven of each, so a column must be added or
    // moved in both lists.
    m_grilla = grilla(&m_core->ds(),
                      {"TIPODOC", "SUCURSAL", "PREFIJO", "NUMERO", "FECHA", "CONCEPTO", "SALDODOC", "DEBITO", "CREDITO", "DIASPAGO", "SALDO"},
                      {"Tipo documento", "Sucur.", "Pref.", "Número", "Fecha", "Concepto", "Saldo Doc", "Debito", "Credito", "DiasPago", "Saldo"},
                      QStringLiteral("file1"));
    m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grilla->verticalHeader()->show(); // the rows numbered
    filtros(m_grilla, 3, 0);
    // SALDO is left out of the totals although it is formatted as money below.
    m_grilla->setSumas({"SALDODOC", "DEBITO", "CREDITO"});
    dinero(m_grilla, {"SALDODOC", "DEBITO", "CREDITO", "SALDO"});
    fila_roja(m_grilla, QStringLiteral("RECIPROV"), QStringLiteral("S"));
    // One handler serves the button, F4 and Enter. fila() has to come first, since consulte() is
    // not told which row is meant.
    auto consulta = [this] { fila(); abra_visor(m_core->consulte()); };
    agregue_boton(QStringLiteral("F4:Consultar"), QStringLiteral("Consultar"), consulta);
    agregue_boton(QStringLiteral("F5:Actualizar"), QStringLiteral("Actualizar"), [this] { Actualizar(); });
    agregue_boton(QStringLiteral("F7:R.Provisional"), QStringLiteral("RProvisional"), [this] { fila(); abra_visor(m_core->recibo_provisional()); });
    agregue_boton(QStringLiteral("F8:Abonos"), QStringLiteral("Abonos"), [this] { fila(); abra_clase(m_core->abonos()); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F4, consulta);
    // Enter depends on sin_filtros() for the grid, a condition F4 does not have.
    auto enter = [this, consulta] { if (sin_filtros(m_grilla)) consulta(); };
    tecla(Qt::Key_Return, enter);
    // Qt reports the numeric keypad's Enter as a different key carrying KeypadModifier, so it
    // needs its own entry.
    tecla(Qt::Key_Enter, enter, Qt::KeypadModifier);
    // Going through click() makes the key obey the button's state: a disabled button ignores it,
    // so F7 does nothing on a row without a provisional receipt.
    tecla(Qt::Key_F7, [this] { boton(QStringLiteral("RProvisional"))->click(); });
    tecla(Qt::Key_F8, [this] { boton(QStringLiteral("Abonos"))->click(); });
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, [this] { fila(); abra_visor(m_core->consulte(true)); });
    // Actualizar() does not read the widgets, so the filters must be copied to the core before it
    // runs. sucursal keeps the core's own value when agencies are not in use.
    auto reabra = [this] {
        m_core->desde = m_desde->date();
        m_core->hasta = m_hasta->date();
        m_core->moneda = m_moneda->currentData().toInt();
        if (m_core->con_agencias()) m_core->sucursal = m_agencias->currentData().toInt();
        Actualizar();
    };
    connect(m_desde, &CampoFecha::fechaDigitada, this, reabra);
    connect(m_hasta, &CampoFecha::fechaDigitada, this, reabra);
    connect(m_agencias, qOverload<int>(&QComboBox::currentIndexChanged), this, reabra);
    // Keeps the dataset and the F7 button in step with the selected row. The connection belongs to
    // the present selection model, which Qt replaces if the grid is given another model.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { fila(); boton(QStringLiteral("RProvisional"))->setEnabled(m_core->tiene_recibo_provisional()); });
    // The first load comes after the buttons are added because Actualizar() looks up RProvisional
    // by name.
    Actualizar();
    tamano(890, 357);
    setProperty("margen_ancho", 150);
    termine();
}

// Moves the dataset to the grid's current row, passing the index unchanged: row 3 becomes record
// 3. With no current row, a negative index, the dataset stays where it was.
void Tfmovcliente::fila()
{
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
}

// Reloads with the filters already in the core. The balances are read after abra() so they match
// the new rows, and the record and button state are set again here without relying on a selection
// change.
void Tfmovcliente::Actualizar()
{
    m_core->abra();
    m_grilla->refresque();
    m_inicial->setText(dinero(m_core->saldo_inicial()));
    m_final->setText(dinero(m_core->saldo_final()));
    fila();
    boton(QStringLiteral("RProvisional"))->setEnabled(m_core->tiene_recibo_provisional());
}

Tfabonoscli::Tfabonoscli(QWidget *parent) : Tfabonoscli(QStringLiteral("Tfabonoscli"), new AbonosCliente, parent)
{
}

// Shared by the public constructor and derived windows, which supply their own class name and
// core. The window becomes the core's parent and deletes it, so the caller must pass a heap object
// and not delete it.
Tfabonoscli::Tfabonoscli(const QString &clase, AbonosCliente *core, QWidget *parent)
    : VentanaCartera(clase, QStringLiteral("Abonos al documento"), parent)
{
    m_core = core;
    m_core->setParent(this);
    m_grilla = grilla(&m_core->ds(), {"TIPODOC", "PREFIJO", "NUMERO", "FECHA", "ABONO", "RETES"},
                      {"Tipo doc.", "Pref.", "Número", "Fecha", "Abono", "Retenciones"}, QStringLiteral("abonos"));
    m_grilla->setSumas({"ABONO", "RETES"});
    dinero(m_grilla, {"ABONO", "RETES"});
    agregue_boton(QStringLiteral("F4: Consultar"), QStringLiteral("Consultar"), [this] {
        // Positions the dataset as Tfmovcliente::fila() does. Without a current row the move is
        // skipped, but consulte() is still called.
        const int f = m_grilla->filaActual();
        if (f >= 0) m_core->ds().setRecNo(f);
        abra_visor(m_core->consulte());
    });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tamano(455, 240);
    termine();
}
