// Over the thin size: the means of payment and the payment detail panel, with its totals.
#include "payables/ui/consreciprov.h"

#include "accounting/lineascomprobante.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Registers the class with the window registry by its own name, the same text the constructor sets
// as object name.
VELMORA_REGISTER_WINDOW(Tfconsreciprov);

using namespace Ventanas;

// The keys, name and size are set before the receipt is opened, and cree() runs only when the
// opening was not refused and did not fail. Otherwise the widgets are never built and their
// pointers stay null, which is why cierre_panel() and muestre_pago() test them first.
Tfconsreciprov::Tfconsreciprov(QWidget *parent) : TfconsultaDocumento(parent)
{
    using T = TeclasConsulta;
    // The Esc key and the "Esc:Salir" button differ: the key goes through salga(), which hides an
    // open payment panel before anything else, while the button closes the window at once.
    m_teclas = {{Qt::Key_Escape, [this] { salga(); }},
                T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F11:Contabilidad"), QStringLiteral("contabilidad"), [this] { contabilizar(); }),
                T::boton(QStringLiteral("Detalle Pago"), QStringLiteral("detalle"), [this] { muestre_pago(); }),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("salir"), [this] { cierre(this); })};
    // Keys pressed with Alt, Ctrl or Shift do nothing here.
    for (Qt::KeyboardModifier m : {Qt::AltModifier, Qt::ControlModifier, Qt::ShiftModifier}) m_teclas.agregue({0, [] {}, m});
    setObjectName(QStringLiteral("Tfconsreciprov"));
    setWindowTitle(QStringLiteral("Consulta Recibos provisionales"));
    dimensione_hija(this, 140, 150);
    // When guarded() brings back no value, the result counts as Error and takes the same way out
    // as a refused user.
    const auto a = FbConnection::guarded([&] { return m_core.abra(); }).value_or(TConsultaCartera::Apertura::Error);
    // A refused user leaves; an unknown receipt leaves the window open and empty.
    if (a == TConsultaCartera::Apertura::SinAcceso || a == TConsultaCartera::Apertura::Error) {
        // The close waits for the event loop because the window is still being constructed here.
        // With this as context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { cierre(this); });
        return;
    }
    cree();
}

// Builds the window once from the receipt already opened. With no receipt found it builds the same
// widgets, but the values composed here stay blank and printing is disabled.
void Tfconsreciprov::cree()
{
    TConsultaCartera &c = m_core.consulta;
    const bool hay = m_core.encontrado();
    // Money text of a header column, or an empty string when there is no receipt, so that an empty
    // window does not show amounts of zero.
    auto d = [&](const char *campo) { return hay ? Tlineascomprobante::moneda(c.numero(QString::fromLatin1(campo))) : QString(); };
    const QString caja = m_core.nombre_caja();
    const QString cobrador = m_core.nombre_cobrador();

    auto *cab = new QGridLayout;
    using F = FormaCampos::Formato;
    // Entries with a column name take their value from the header dataset; those with an empty
    // name bring a function that composes it. With prefix RP and number 125, the first box reads
    // "RP 125".
    FormaCampos(cab, c.encabezado, m_cajas, 8)
        .ponga({{QStringLiteral("Número:"), {}, 1, F::Texto, true,
                 [&] { return hay ? c.prefijo() + QLatin1Char(' ') + c.numero_documento() : QString(); }, nullptr, 0},
                {QStringLiteral("Fecha:"), QStringLiteral("RCPR_FECHA"), 1, F::Fecha, true, {}, nullptr, 2},
                {QStringLiteral("Recibido de:"), {}, 5, F::Texto, true,
                 [&] { return hay ? c.texto(QStringLiteral("TERC_NIT")) + QStringLiteral(" - ") + c.texto(QStringLiteral("RCPR_NOMTERC")) : QString(); },
                 nullptr, 0},
                {QStringLiteral("Caja:"), {}, 3, F::Texto, true, [&] { return caja; }, nullptr, 0},
                {QStringLiteral("Concepto:"), QStringLiteral("RCPR_CONC"), 5, F::Texto, true, {}, nullptr, 0}});

    // This grid lists the means of payment from m_core.pago, while the grid in the panel lists the
    // documents paid from the lines of the consult. They are separate datasets.
    m_gridPago = new DbGrid;
    m_gridPago->setObjectName(QStringLiteral("grillaPago"));
    grilla_lineas(m_gridPago, &m_core.pago,
                  {{QStringLiteral("FOPA_NOM"), QStringLiteral("Forma pago")},
                   {QStringLiteral("RPPA_BANCO"), QStringLiteral("Banco")},
                   {QStringLiteral("RPPA_CUENTA"), QStringLiteral("Cuenta")},
                   {QStringLiteral("RPPA_NUMERO"), QStringLiteral("Número")},
                   {QStringLiteral("RPPA_FECHA"), QStringLiteral("Fecha")},
                   {QStringLiteral("RPPA_MONTO"), QStringLiteral("Monto")}},
                  {QStringLiteral("RPPA_MONTO")});
    m_gridPago->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *formaPago = new QGroupBox(QStringLiteral("Forma de pago"));
    (new QVBoxLayout(formaPago))->addWidget(m_gridPago);

    // "Pago de Cliente": the collector and the documents paid.
    m_panel = new QGroupBox(QStringLiteral("Pago de Cliente"));
    m_panel->setObjectName(QStringLiteral("panelPago"));
    auto *pv = new QVBoxLayout(m_panel);
    auto *fc = new QHBoxLayout;
    fc->addWidget(new QLabel(QStringLiteral("Cobrador:")));
    fc->addWidget(m_cajas.nueva(QStringLiteral("Cobrador:"), cobrador), 1);
    pv->addLayout(fc);
    m_gridDocs = new DbGrid;
    m_gridDocs->setObjectName(QStringLiteral("grillaDocumentos"));
    grilla_lineas(m_gridDocs, &c.lineas,
                  {{QStringLiteral("TIDO_NOMCORTO"), QStringLiteral("Tipo doc.")},
                   {QStringLiteral("RPDE_PREFDOC"), QStringLiteral("Pref.")},
                   {QStringLiteral("RPDE_NUMDOC"), QStringLiteral("Número")},
                   {QStringLiteral("RPDE_SUCURSAL"), QStringLiteral("Sucursal")},
                   {QStringLiteral("RPDE_RTFTE"), QStringLiteral("Ret.fuente")},
                   {QStringLiteral("RPDE_RTIVA"), QStringLiteral("Ret.IVA")},
                   {QStringLiteral("RPDE_RTICA"), QStringLiteral("Ret.ICA")},
                   {QStringLiteral("RPDE_DTOF"), QStringLiteral("Descuento")},
                   {QStringLiteral("RPDE_ABONO"), QStringLiteral("Abono")}},
                  {QStringLiteral("RPDE_RTFTE"), QStringLiteral("RPDE_RTIVA"), QStringLiteral("RPDE_RTICA"), QStringLiteral("RPDE_DTOF"),
                   QStringLiteral("RPDE_ABONO")});
    m_gridDocs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pv->addWidget(m_gridDocs, 1);
    auto *pb = new QHBoxLayout;
    pb->addStretch();
    // Both buttons do the same thing, as nothing in the panel can be edited: "F2:Continuar" and
    // "Esc:Salir" only hide it and give the focus back to the payment grid.
    for (const auto &[texto, nombre] : {std::pair{"F2:Continuar", "continuar"}, std::pair{"Esc:Salir", "salirPanel"}}) {
        auto *b = new QPushButton(QString::fromLatin1(texto));
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        // Without a focus policy a click leaves the focus where it was, so pressing a button does
        // not itself move it out of the panel's grid.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this] { cierre_panel(); });
        pb->addWidget(b);
    }
    pv->addLayout(pb);
    // An explicit hide() keeps the panel closed when the window is shown; otherwise it would
    // appear together with its parent.
    m_panel->hide();
    // Leaving the panel hides it.
    qApp->installEventFilter(this);

    // The totals are the ones stored in the receipt header. They are not added up from the rows of
    // either grid.
    QGridLayout *tot = cajas_totales({{QStringLiteral("Descuento:"), d("RCPR_DTOF")},
                                      {QStringLiteral("Refetfuente:"), d("RCPR_RTFTE")},
                                      {QStringLiteral("ReteIVA:"), d("RCPR_RTIVA")},
                                      {QStringLiteral("ReteICA:"), d("RCPR_RTICA")},
                                      {QStringLiteral("Total recibido:"), d("RCPR_MONTO")}},
                                     5);
    QLineEdit *obs = m_cajas.nueva(QStringLiteral("Observaciones:"), hay ? c.texto(QStringLiteral("RCPR_OBS")) : QString());

    m_anulado = panel_anulado(QStringLiteral("ANULADO: ") + c.razon(), c.anulado());
    // section() with start 1 keeps all that follows the first " Registro: ". From "X Registro: ANA
    // 10:30" it takes "ANA 10:30", and the label reads "Registro: ANA 10:30".
    m_auditoria = new QLabel(hay ? QStringLiteral("Registro: ") + c.auditoria().section(QStringLiteral(" Registro: "), 1) : QString());
    m_auditoria->setObjectName(QStringLiteral("auditoria"));

    QFrame *botones = fila_botones_salida();
    boton_de(QStringLiteral("imprimir"))->setEnabled(hay);
    m_bContabil = boton_de(QStringLiteral("contabilidad"));
    // The core decides both states: whether the receipt can go to accounting and whether it has a
    // payment detail to show.
    m_bContabil->setEnabled(m_core.contabilidad_activa());
    m_bDetalle = boton_de(QStringLiteral("detalle"));
    m_bDetalle->setEnabled(m_core.detalle_pago_activo());

    // The layout is installed on the window, so the boxes, grids and labels created without a
    // parent become its children as they are added and are deleted with it.
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_anulado);
    lay->addWidget(formaPago, 1);
    // The panel has the same stretch as the payment box. While hidden it takes no room; once
    // shown, the two share the spare height equally.
    lay->addWidget(m_panel, 1);
    auto *abajo = new QHBoxLayout;
    auto *izq = new QVBoxLayout;
    izq->addWidget(new QLabel(QStringLiteral("Observaciones:")));
    izq->addWidget(obs);
    izq->addWidget(m_auditoria);
    izq->addStretch();
    abajo->addLayout(izq, 2);
    abajo->addLayout(tot, 1);
    lay->addLayout(abajo);
    lay->addWidget(botones);
    m_gridPago->setFocus();
}

// The filter sits on the application and sees the events of every object, so it tests the event
// type first. The panel is hidden when the focus goes to a widget of the same top-level window
// outside it; a separate dialog has another window() and leaves it open. The event itself is
// passed on to the base class.
bool Tfconsreciprov::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && m_panel && m_panel->isVisible()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w->window() == window() && !m_panel->isAncestorOf(w) && w != m_panel) m_panel->hide();
    }
    return TfconsultaDocumento::eventFilter(o, e);
}

// Returns true only when it hid the panel, which tells salga() and imprimir() that the key has
// been used up. False means that there was nothing to close and they may go on.
bool Tfconsreciprov::cierre_panel()
{
    if (!m_panel || !m_panel->isVisible()) return false;
    m_panel->hide();
    if (m_gridPago) m_gridPago->setFocus();
    return true;
}

void Tfconsreciprov::muestre_pago()
{
    // The method is public and can be called without the button, so it respects the same
    // condition: a disabled or missing button means no detail to show.
    if (!m_bDetalle || !m_bDetalle->isEnabled()) return;
    // The panel has to be visible before its grid can take the focus. That focus lands inside the
    // panel, so eventFilter() does not hide it.
    m_panel->show();
    m_gridDocs->setFocus();
}

// With the panel open, the first Esc hides it and the second closes the window.
void Tfconsreciprov::salga()
{
    if (!cierre_panel()) cierre(this);
}

void Tfconsreciprov::imprimir()
{
    // With the panel open, F2 acts as its "F2:Continuar": it hides the panel and prints nothing.
    if (cierre_panel()) return;
    // The consult closes after its print.
    if (m_core.encontrado() && imprima(TConsReciprov::kTipo, m_core.consulta.id())) cierre(this);
}
