/*
 * Holds three supplier windows: open payables, movements and payments. The first two follow one
 * pattern: the constructor builds the controls around a core object, Actualizar has the core read
 * its data and refreshes the grid, and a changed date or currency is copied into the core before
 * Actualizar runs again. Before an action on a document, fila moves the dataset to the grid's
 * current row, because the core works on its current record. The payments window only fits the
 * customer one with a supplier core.
 */
#include "payables/ui/conscxpagar.h"
#include "payables/consultascxpagar.h"
#include "shell/dm.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfconscxpagar);
VELMORA_REGISTER_WINDOW(Tfmovimientos);
VELMORA_REGISTER_WINDOW(Tfabonosprv);

namespace {
QComboBox *selector_moneda(QWidget *padre)
{
    auto *m = new QComboBox(padre);
    m->setObjectName(QStringLiteral("moneda"));
    // The name is shown and the code stored as item data, which the reload handlers read back with
    // currentData.
    for (const auto &c : ConsultasCxpagar::monedas()) m->addItem(c.second, c.first);
    // With no currencies listed, one entry with code 0 keeps the box from being empty and its data
    // valid.
    if (m->count() == 0) m->addItem(QStringLiteral("PESOS"), 0);
    return m;
}
} // namespace

Tfconscxpagar::Tfconscxpagar(QWidget *parent)
    : VentanaCartera(QStringLiteral("Tfconscxpagar"), QStringLiteral("Consulta de cuentas x pagar"), parent)
{
    // The window is the parent, so Qt destroys the core with it.
    m_core = new CuentasPorPagar(this);
    valor(QStringLiteral("Proveedor:"), QStringLiteral("nit"), 0, 0, m_core->nit());
    m_cabecera->addWidget(new QLabel(m_core->nombre(), this), 0, 2, 1, 3);
    m_fecha = fecha(m_core->fecha, QStringLiteral("fecha"), QStringLiteral("Fecha"));
    campo(QStringLiteral("Fecha:"), m_fecha, 1, 0);
    m_moneda = selector_moneda(this);
    campo(QStringLiteral("Moneda:"), m_moneda, 1, 2);
    const bool conMoneda = ConsultasCxpagar::con_moneda();
    m_moneda->setVisible(conMoneda);
    // The label sits in the cell before the box and is not kept in a member, so it is fetched by
    // position. If the box is moved in the grid, this position has to follow.
    m_cabecera->itemAtPosition(1, 2)->widget()->setVisible(conMoneda);
    // Fields and titles are paired by position, thirteen of each, so a column must be added or
    // removed in both lists.
    const QStringList campos = {"TIPONOM", "PREFIJO", "NUMERO", "FECDOC", "VENCE", "DIAS", "REFERENCIA", "CONCEPTO",
                                "RTFTE", "RTIVA", "RTICA", "DTOF", "SALDO"};
    m_grilla = grilla(&m_core->ds(), campos,
                      {"Tipo", "Prefijo", "Número", "Fecha", "Vence", "Días", "Num.Prov.", "Concepto", "Retefuente", "ReteIVA",
                       "ReteICA", "Descuento", "Saldo"},
                      QStringLiteral("Carteraxprov"));
    m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Selected rows white on blue, focused or not (the movements keep the shared yellow on blue).
    m_grilla->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: silver; selection-background-color: blue; "
                                           "selection-color: white; }"));
    filtros(m_grilla, 1, 4);
    m_grilla->setSumas({"RTFTE", "RTIVA", "RTICA", "DTOF", "SALDO"});
    dinero(m_grilla, {"RTFTE", "RTIVA", "RTICA", "DTOF", "SALDO"});
    // pick is true when the window was opened to choose documents rather than to consult them; it
    // decides which buttons show and what Enter does.
    const bool pick = !m_core->consulta();
    // Shared by the F4 button, the F4 key, double click and, in consult mode, Enter.
    auto consulta = [this] {
        fila();
        abra_visor(m_core->consulte());
    };
    agregue_boton(QStringLiteral("F4: Consultar"), QStringLiteral("Consultar"), consulta);
    agregue_boton(QStringLiteral("F5:Sel. varios"), QStringLiteral("SelVarios"), [this] {
        // Passes on the whole selection, so the current row does not matter and fila is not
        // called. The window then closes whatever the outcome, unlike "Seleciona", which closes
        // only if seleccione returns true.
        m_core->seleccione_varios(filas_seleccionadas(m_grilla));
        cierre_ventana();
    })->setVisible(pick);
    agregue_boton(QStringLiteral("F8: Abonos"), QStringLiteral("Abonos"), [this] {
        fila();
        abra_clase(m_core->abonos());
    });
    agregue_boton(QStringLiteral("Enter:Seleciona"), QStringLiteral("Seleciona"), [this] {
        fila();
        if (m_core->seleccione()) cierre_ventana();
    })->setVisible(pick);
    agregue_boton(QStringLiteral("Esc: Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F4, consulta);
    tecla(Qt::Key_F5, [this, pick] {
        // The test is needed because click() also works on a hidden button; without it F5 would
        // select and close in consult mode.
        if (pick) boton(QStringLiteral("SelVarios"))->click();
    });
    tecla(Qt::Key_F8, [this] {
        // Going through the button makes the key obey its enabled state, which Actualizar turns
        // off for an empty list.
        if (boton(QStringLiteral("Abonos"))->isEnabled()) boton(QStringLiteral("Abonos"))->click();
    });
    tecla(Qt::Key_F12, [this] { m_fecha->setFocus(); }, Qt::ShiftModifier);
    auto enter = [this, pick, consulta] {
        // Enter goes no further unless sin_filtros returns true for the grid.
        if (!sin_filtros(m_grilla)) return;
        if (!pick) return consulta();
        boton(QStringLiteral("Seleciona"))->click();
    };
    tecla(Qt::Key_Return, enter);
    // Qt reports the keypad's Enter as a different key with its own modifier, so it needs a second
    // registration.
    tecla(Qt::Key_Enter, enter, Qt::KeypadModifier);
    // Double click opens the document in pick mode too; it does not select it.
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, consulta);
    auto reabra = [this] {
        m_core->fecha = m_fecha->date();
        m_core->moneda = m_moneda->currentData().toInt();
        Actualizar();
    };
    connect(m_fecha, &CampoFecha::fechaDigitada, this, reabra);
    // Connected after selector_moneda has filled the box, so adding the currencies does not set
    // off reloads.
    connect(m_moneda, qOverload<int>(&QComboBox::currentIndexChanged), this, reabra);
    Actualizar();
    // A resizable child window, sized by the main window's area (margins 140 and 150).
    resize(890, 400);
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 150);
    termine();
}

void Tfconscxpagar::fila()
{
    const int f = m_grilla->filaActual();
    // The grid row serves directly as the record number, counted from 0. With no current row the
    // dataset stays where it is.
    if (f >= 0) m_core->ds().setRecNo(f);
}

void Tfconscxpagar::Actualizar()
{
    // The core reads first; the grid, the title and the button states below all depend on its
    // result.
    m_core->abra();
    m_grilla->refresque();
    // The printed list is headed with the date it was read at.
    m_grilla->setTituloImpresion(QStringLiteral("Consulta de cuentas por pagar\nNit: %1  Proveedor: %2\nFecha: %3")
                                     .arg(m_core->nit(), m_core->nombre(), m_core->fecha.toString(QStringLiteral("yyyy/MM/dd"))));
    const bool hay = !m_core->vacia();
    // The buttons are found by object name, not caption. The two hidden outside pick mode are
    // included, which does no harm.
    for (const char *b : {"SelVarios", "Seleciona", "Abonos", "Consultar"}) boton(QLatin1String(b))->setEnabled(hay);
}

void Tfconscxpagar::activada()
{
    m_grilla->setFocus();
}

// Same construction as Tfconscxpagar, but over a date range, with opening and closing balances and
// no pick mode.
Tfmovimientos::Tfmovimientos(QWidget *parent) : VentanaCartera(QStringLiteral("Tfmovimientos"), QStringLiteral("Movimientos"), parent)
{
    m_core = new MovimientosProveedor(this);
    valor(QStringLiteral("Proveedor:"), QStringLiteral("nit"), 0, 0, m_core->nit());
    m_cabecera->addWidget(new QLabel(m_core->nombre(), this), 0, 2, 1, 3);
    m_desde = fecha(m_core->desde, QStringLiteral("desde"), QStringLiteral("Fecha Inicial"));
    m_hasta = fecha(m_core->hasta, QStringLiteral("hasta"), QStringLiteral("Fecha Final"));
    campo(QStringLiteral("Fecha Inicial:"), m_desde, 1, 0);
    campo(QStringLiteral("Fecha Final:"), m_hasta, 1, 2);
    m_moneda = selector_moneda(this);
    campo(QStringLiteral("Moneda:"), m_moneda, 1, 4);
    const bool conMoneda = ConsultasCxpagar::con_moneda();
    m_moneda->setVisible(conMoneda);
    m_cabecera->itemAtPosition(1, 4)->widget()->setVisible(conMoneda);
    // Both balances start empty and are filled by Actualizar, so these boxes must exist before its
    // first call below.
    m_inicial = valor(QStringLiteral("Saldo inicial:"), QStringLiteral("inicial"), 2, 0);
    m_final = valor(QStringLiteral("Saldo final:"), QStringLiteral("final"), 2, 2);
    m_grilla = grilla(&m_core->ds(), {"TIPODOC", "PREFIJO", "NUMERO", "NUMPROV", "FECHA", "CONCEPTO", "DEBITO", "CREDITO", "SALDO"},
                      {"Tipo Documento", "Prefijo", "Número", "Nro.Prov.", "Fecha", "Concepto", "Cargos", "Descuentos/Abonos",
                       "Saldo"},
                      QStringLiteral("MOVACREEDOR"));
    filtros(m_grilla, 2, 4);
    m_grilla->setSumas({"DEBITO", "CREDITO"});
    // SALDO gets the money format but no sum; the closing balance is shown in the header instead.
    dinero(m_grilla, {"DEBITO", "CREDITO", "SALDO"});
    auto consulta = [this] {
        fila();
        abra_visor(m_core->consulte());
    };
    agregue_boton(QStringLiteral("F4:Consultar"), QStringLiteral("Consultar"), consulta);
    agregue_boton(QStringLiteral("F8:Abonos"), QStringLiteral("Abonos"), [this] {
        fila();
        abra_clase(m_core->abonos());
    });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F4, consulta);
    tecla(Qt::Key_F8, [this] { boton(QStringLiteral("Abonos"))->click(); });
    tecla(Qt::Key_F12, [this] { m_desde->setFocus(); }, Qt::ShiftModifier);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, consulta);
    // Copies both dates and the currency whichever of them changed, so the core always reads with
    // what the controls show.
    auto reabra = [this] {
        m_core->desde = m_desde->date();
        m_core->hasta = m_hasta->date();
        m_core->moneda = m_moneda->currentData().toInt();
        Actualizar();
    };
    connect(m_desde, &CampoFecha::fechaDigitada, this, reabra);
    connect(m_hasta, &CampoFecha::fechaDigitada, this, reabra);
    connect(m_moneda, qOverload<int>(&QComboBox::currentIndexChanged), this, reabra);
    Actualizar();
    // Set only after the first load, so that an activation before this point just sets the focus
    // and does not reread.
    m_abierta = true;
    // A resizable child window, sized by the main window's area (margins 140 and 150).
    resize(890, 400);
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 150);
    termine();
}

void Tfmovimientos::fila()
{
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
}

void Tfmovimientos::Actualizar()
{
    m_core->abra();
    m_grilla->refresque();
    // Read after abra, so the balances belong to the range just loaded.
    m_inicial->setText(dinero(m_core->saldo_inicial()));
    m_final->setText(dinero(m_core->saldo_final()));
}

void Tfmovimientos::activada()
{
    if (m_abierta) {
        // The row is noted before the reread and restored only if it still exists: with row 9
        // current and nine records left, the valid rows are 0 to 8 and none is set.
        const int f = m_grilla->filaActual();
        m_core->refresque();
        m_grilla->refresque();
        if (f >= 0 && f < m_core->ds().recordCount()) m_grilla->setCurrentIndex(m_grilla->model()->index(f, 0));
    }
    m_grilla->setFocus();
}

// Everything but the core, the name and the margins comes from Tfabonoscli.
Tfabonosprv::Tfabonosprv(QWidget *parent) : Tfabonoscli(QStringLiteral("Tfabonosprv"), new AbonosProveedor, parent)
{
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 135);
}
