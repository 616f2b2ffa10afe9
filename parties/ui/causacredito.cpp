/*
 * Shows one credit causation read-only: labelled fields on top, the instalments grid below, and a
 * panel for the annulment reason that stays hidden until it is needed. The constructor builds the
 * fields from a table and keys them by dataset column, so that muestre() can later fill them in
 * one loop. Anular() either annuls at once or opens the panel, and then Continuar() finishes the
 * job. After an accepted step both repaint through muestre(), which reads everything again from
 * the core.
 */
#include "parties/ui/causacredito.h"
#include "parties/causacredito.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconscausacredito);

Tfconscausacredito::Tfconscausacredito(QWidget *parent)
    : VentanaCartera(QStringLiteral("Tfconscausacredito"), QStringLiteral("Causar Crédito "), parent)
{
    m_core = new CausacionCredito(this);
    struct C
    {
        const char *titulo, *campo;
        int fila, col;
    };
    // Label, dataset column, and place in the header grid. Columns advance by two because a label
    // and its editor go together, so three pairs fill columns 0 to 5.
    const C cs[] = {{"Prefijo:", "CRCA_PREF", 0, 0},    {"Número:", "CRCA_NUMERO", 0, 2}, {"Fecha:", "CRCA_FECHA", 0, 4},
                    {"Cliente:", "CRCA_NIT", 1, 0},     {"", "NOMBRE", 1, 2},             {"Sucursal:", "CRCA_SUCURSAL", 2, 0},
                    {"Cobrador:", "COBR_COD", 2, 2},    {"Factura:", "CRCA_NUMFAC", 2, 4}, {"Valor total:", "CRCA_SALDO", 3, 0},
                    {"Cuotas:", "CRCA_CUOTAS", 3, 2},   {"Estado:", "CRCA_ANULADO", 3, 4}};
    for (const C &c : cs) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(c.campo));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        // The customer's name has no label and goes straight into the grid over columns 2 to 5,
        // beside the customer's code on the same row.
        if (QLatin1String(c.campo) == QLatin1String("NOMBRE")) m_cabecera->addWidget(e, c.fila, c.col, 1, 4);
        else campo(QString::fromUtf8(c.titulo), e, c.fila, c.col);
        // The column name is the key muestre() uses to decide how to write each value.
        m_campos.insert(QLatin1String(c.campo), e);
    }
    m_grilla = grilla(&m_core->cuotas(), {"CRCC_PREF", "CRCC_NUMERO", "CRCC_FECHA", "CRCC_VENCE", "CRCC_MONTO"},
                      {"Pref", "Numero", "Fecha", "Vence", "Monto"}, QStringLiteral("cuotas"));
    m_grilla->setSumas({"CRCC_MONTO"});
    dinero(m_grilla, {"CRCC_MONTO"});
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("panelrazon"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(m_panel);
    v->addWidget(new QLabel(QStringLiteral("Indique la razon por la cual está anulando este documento :"), m_panel));
    auto *h = new QHBoxLayout;
    m_razon = new QLineEdit(m_panel);
    m_razon->setObjectName(QStringLiteral("razon"));
    m_razon->setMaxLength(255);
    h->addWidget(m_razon, 1);
    auto *seguir = new QPushButton(QStringLiteral("F5:Continuar"), m_panel);
    seguir->setObjectName(QStringLiteral("Continuar"));
    h->addWidget(seguir);
    v->addLayout(h);
    m_cuerpo->addWidget(m_panel);
    m_panel->hide();
    connect(seguir, &QPushButton::clicked, this, &Tfconscausacredito::Continuar);
    // Enter in the reason line does the same as the button.
    connect(m_razon, &QLineEdit::returnPressed, this, &Tfconscausacredito::Continuar);
    agregue_boton(QStringLiteral("F3:Anular"), QStringLiteral("Anular"), [this] { Anular(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tamano(511, 435);
    termine();
    muestre();
    // The close waits for the event loop: at this point the window is still being constructed, and
    // whoever creates it does not have it yet.
    if (!m_core->encontrada()) QTimer::singleShot(0, this, [this] { cierre_ventana(); });
}

void Tfconscausacredito::muestre()
{
    // Without a record the fields are blanked and the dataset is not read.
    if (!m_core->encontrada()) {
        for (QLineEdit *e : m_campos) e->clear();
        m_grilla->refresque();
        return;
    }
    ClientDataSet &ds = m_core->ds();
    for (auto it = m_campos.begin(); it != m_campos.end(); ++it) {
        if (it.key() == QLatin1String("NOMBRE")) it.value()->setText(m_core->nombre());
        else if (it.key() == QLatin1String("CRCA_SALDO")) it.value()->setText(dinero(ds.value(it.key())));
        else if (it.key() == QLatin1String("CRCA_FECHA")) it.value()->setText(ds.value(it.key()).toDate().toString(QStringLiteral("yyyy/MM/dd")));
        else if (it.key() == QLatin1String("CRCA_ANULADO"))
            it.value()->setText(ds.text(it.key()) == QLatin1String("S") ? QStringLiteral("ANULADA") : QStringLiteral("NORMAL"));
        else if (it.key() == QLatin1String("CRCA_SUCURSAL")) {
            // Code and name together: "2" with the pair ("2", "Centro") gives "2 Centro". After
            // the append t no longer equals the code, so a repeated pair adds nothing, and a code
            // missing from the list is shown alone.
            QString t = ds.text(it.key());
            for (const auto &s : m_core->sucursales())
                if (s.first == t) t += QStringLiteral(" ") + s.second;
            it.value()->setText(t);
        } else if (it.key() == QLatin1String("COBR_COD")) {
            // Here the listed codes are numbers, so they are turned into text to compare: 7
            // matches "7".
            QString t = ds.text(it.key());
            for (const auto &c : m_core->cobradores())
                if (QString::number(c.first) == t) t += QStringLiteral(" ") + c.second;
            it.value()->setText(t);
        } else it.value()->setText(ds.text(it.key()));
        // Back to the start, so a text longer than its box shows its beginning.
        it.value()->setCursorPosition(0);
    }
    m_grilla->refresque();
}

void Tfconscausacredito::activada()
{
    // The core goes first, so that the repaint shows the state it leaves.
    m_core->active();
    muestre();
}

void Tfconscausacredito::Anular()
{
    if (!m_core->puede_anular()) return;
    // When a reason is required nothing is annulled yet: the panel opens empty and Continuar()
    // does the rest.
    if (m_core->pide_razon()) {
        m_razon->clear();
        m_panel->show();
        m_razon->setFocus();
        return;
    }
    m_core->anule();
    muestre();
}

void Tfconscausacredito::Continuar()
{
    const QString r = m_razon->text();
    // Trimming is just for this test, so a reason of spaces counts as empty; an accepted one
    // reaches the core exactly as typed.
    if (r.trimmed().isEmpty()) {
        m_core->anule(r); // says why
        m_panel->hide();
        return;
    }
    m_panel->hide();
    m_core->anule(r);
    muestre();
}
