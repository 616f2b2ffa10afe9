// Over the thin size: three detail panels (documents, crosses, payment crosses) and its totals beside the means of payment.
#include "payables/ui/consrecicaja.h"

#include "accounting/lineascomprobante.h"
#include "accounting/notasdoc.h"
#include "payables/dmcja.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>


// Shows one saved cash receipt, with its means of payment in the main grid and three detail panels
// below it. The constructor fills the key table and opens the document through m_core; only an
// opened document gets its widgets from cree(). The panels are built once over m_core's datasets
// and then merely shown and hidden, the payment crosses being loaded on request. F2 and the Escape
// key both try cierre_panel() first, so they print or leave only when no panel is open.
VELMORA_REGISTER_WINDOW(Tfconsrecicaja);

using namespace Ventanas;

Tfconsrecicaja::Tfconsrecicaja(QWidget *parent) : TfconsultaDocumento(parent)
{
    using T = TeclasConsulta;
    // Escape has an entry of its own, apart from the button: the key goes through salga() and
    // closes open panels first, while the "Esc:Salir" button closes the window at once.
    m_teclas = {{Qt::Key_Escape, [this] { salga(); }},
                T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F11:Contabilidad"), QStringLiteral("contabilidad"), [this] { contabilizar(); }, Qt::Key_F11),
                T::boton(QStringLiteral("F12:Notas"), QStringLiteral("notas"), [this] { abra_notas(); }, Qt::Key_F12),
                T::boton(QStringLiteral("Detalle Pago"), QStringLiteral("detalle"), [this] { muestre_documentos(); }),
                T::boton(QStringLiteral("F7:Cruce cuentas"), QStringLiteral("cruces"), [this] { muestre_cruces(); }),
                T::boton(QStringLiteral("F8:Cruces"), QStringLiteral("crucespago"), [this] { muestre_cruces_pago(); }),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("salir"), [this] { cierre(this); })};
    m_abierta = abra_documento(QStringLiteral("Consulta de recibos de caja"), QStringLiteral("Tfconsrecicaja"), 140, 150,
                               [this] { return m_core.abra() == TConsultaCartera::Apertura::Abierta; });
    // Without an opened document the panel, grid and button pointers stay null, though the key
    // table is already filled; cierre_panel() allows for that.
    if (m_abierta) cree();
}

// The document text is the same for all grids of the window, "REcibo RC120" for prefix RC and
// number 120, so only nombre tells one grid from another.
DbGrid *Tfconsrecicaja::grilla(ClientDataSet *ds, const QList<ColumnaLinea> &columnas, const QStringList &sumas, const QString &nombre)
{
    // The names (type, collector) shown whole.
    return grilla_lectura(ds, columnas, sumas, nombre, QStringLiteral("REcibo ") + m_core.consulta.prefijo() + m_core.consulta.numero_documento(),
                          {QStringLiteral("TIDO_NOMCORTO"), QStringLiteral("COBR_NOMBRE")});
}

// The button caption is a parameter because the payment crosses panel says "Salir" where the
// others say "F2:Continuar". Whatever the caption, the focus goes back to the means of payment.
QGroupBox *Tfconsrecicaja::panel(const QString &titulo, QWidget *contenido, const QString &nombre, const QString &boton)
{
    return panel_detalle(titulo, contenido, nombre, boton, [this] {
        if (m_gridPago) m_gridPago->setFocus();
    });
}

// Runs once, with the document open. The names for the header are fetched first, since the form's
// lambdas refer to those local variables and may run only until this method returns.
void Tfconsrecicaja::cree()
{
    TConsultaCartera &c = m_core.consulta;
    auto d = [&](const char *campo) { return Tlineascomprobante::moneda(c.numero(QString::fromLatin1(campo))); };
    // True only for the answer SI after trimming. It goes with three totals (origin value,
    // exchange difference and rate) and with the exchange difference columns of both the documents
    // paid and the supplier crosses.
    const bool tasa = fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                         QStringLiteral("PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CARTERA"))
                          .trimmed() == QLatin1String("SI");
    // Governs a single column, "Puntos", in the grid of documents paid.
    const bool puntos = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                                           QStringLiteral("ACUMULAR PUNTOS DE VENTAS POR VENDEDOR"))
                            .trimmed() == QLatin1String("SI");
    QString nombreCaja;
    // A receipt without a cash box id skips the lookup, and the box in the header stays blank.
    FbConnection::guarded([&] {
        if (!c.texto(QStringLiteral("CAJA_ID")).isEmpty()) nombreCaja = Tfdmcja::nombre_caja(c.encabezado.value(QStringLiteral("CAJA_ID")));
    });
    const QString prestamo = m_core.concepto_prestamo();
    const QString cobrador = m_core.nombre_cobrador();
    const QString nombrePagador = m_core.nombre_pagador();

    auto *cab = new QGridLayout;
    using F = FormaCampos::Formato;
    // The provisional number and the loan pass a flag that is false when their text is empty; the
    // other entries pass true. Entries without a field name take their text from the lambda
    // instead of the header record.
    FormaCampos(cab, c.encabezado, m_cajas, 8)
        .ponga({{QStringLiteral("Número:"), {}, 1, F::Texto, true, [&] { return c.prefijo() + QLatin1Char(' ') + c.numero_documento(); }, nullptr, 0},
                {QStringLiteral("Fecha:"), QStringLiteral("RECA_FECHA"), 1, F::Fecha, true, {}, nullptr, 2},
                {QStringLiteral("Provisional:"), QStringLiteral("RECA_PROVISIONAL"), 1, F::Texto,
                 !c.texto(QStringLiteral("RECA_PROVISIONAL")).isEmpty(), {}, nullptr, 4},
                {QStringLiteral("Pagador:"), {}, 3, F::Texto, true,
                 [&] { return c.texto(QStringLiteral("TERC_NIT")) + QStringLiteral(" - ") + nombrePagador; }, nullptr, 0},
                {QStringLiteral("Cobrador:"), {}, 3, F::Texto, true, [&] { return cobrador; }, nullptr, 4},
                {QStringLiteral("Concepto:"), QStringLiteral("RECA_CONC"), 3, F::Texto, true, {}, nullptr, 0},
                {QStringLiteral("Caja:"), {}, 3, F::Texto, true, [&] { return nombreCaja; }, nullptr, 4},
                {QStringLiteral("Préstamo:"), {}, 3, F::Texto, !prestamo.isEmpty(), [&] { return prestamo; }, nullptr, 0}});

    // Means of payment.
    m_gridPago = grilla(&m_core.pago,
                        {{QStringLiteral("FOPA_NOM"), QStringLiteral("Forma de pago")},
                         {QStringLiteral("RCPA_BANCO"), QStringLiteral("Banco")},
                         {QStringLiteral("RCPA_CUENTA"), QStringLiteral("Cuenta")},
                         {QStringLiteral("RCPA_NUMERO"), QStringLiteral("Número")},
                         {QStringLiteral("RCPA_FECHA"), QStringLiteral("Fecha")},
                         {QStringLiteral("RCPA_IVAMONTO"), QStringLiteral("IVA")},
                         {QStringLiteral("RCPA_MONTO"), QStringLiteral("Monto")}},
                        {QStringLiteral("RCPA_MONTO")}, QStringLiteral("grillaPago"));

    // Documents paid.
    auto *docs = grilla(&c.lineas,
                        {{QStringLiteral("TIDO_NOMCORTO"), QStringLiteral("Tipo")},
                         {QStringLiteral("MVCL_PREFIJO"), QStringLiteral("Prefijo")},
                         {QStringLiteral("MVCL_NUMERO"), QStringLiteral("Número")},
                         {QStringLiteral("RCDE_SUCURSAL"), QStringLiteral("Sucursal")},
                         {QStringLiteral("COBR_NOMBRE"), QStringLiteral("Cobrador")},
                         {QStringLiteral("RCDE_COMIP"), QStringLiteral("Puntos"), puntos},
                         {QStringLiteral("RCDE_DSCTO"), QStringLiteral("Dcto.Financiero")},
                         {QStringLiteral("RCDE_DIFCAMBIO"), QStringLiteral("Dif. cambio"), tasa},
                         {QStringLiteral("RCDE_RTFTE"), QStringLiteral("Ret.Fuente")},
                         {QStringLiteral("RCDE_RTIVA"), QStringLiteral("Ret.IVA")},
                         {QStringLiteral("RCDE_RTICA"), QStringLiteral("Ret.ICA")},
                         {QStringLiteral("RCDE_RTCREE"), QStringLiteral("AutoRenta")},
                         {QStringLiteral("RCDE_ABONO"), QStringLiteral("Abono")}},
                        {QStringLiteral("RCDE_ABONO")}, QStringLiteral("grillaDocumentos"));
    // Only the panel is kept as a member. Its grid stays a local variable because showing and
    // hiding the panel is enough: no method here gives that grid the focus.
    m_panelDocs = panel(QStringLiteral("Pago de Cliente"), docs, QStringLiteral("panelDocumentos"), QStringLiteral("F2:Continuar"));

    // Supplier crosses.
    auto *cruces = grilla(&m_core.cruces,
                          {{QStringLiteral("TIDO_NOMCORTO"), QStringLiteral("Tipo")},
                           {QStringLiteral("RCCR_PREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("RCCR_NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("RCCR_NUMPRV"), QStringLiteral("Nro. Prov.")},
                           {QStringLiteral("RCCR_DIFCAMBIO"), QStringLiteral("Dif. cambio"), tasa},
                           {QStringLiteral("RCCR_RTFTE"), QStringLiteral("Ret.Fuente")},
                           {QStringLiteral("RCCR_RTIVA"), QStringLiteral("Ret.IVA")},
                           {QStringLiteral("RCCR_RTICA"), QStringLiteral("Ret.ICA")},
                           {QStringLiteral("RCCR_DSCTO"), QStringLiteral("Descuento")},
                           {QStringLiteral("RCCR_ABONO"), QStringLiteral("Abono")}},
                          {QStringLiteral("RCCR_ABONO")}, QStringLiteral("grillaCruces"));
    m_panelCruces = panel(QStringLiteral("Pago cuenta por pagar "), cruces, QStringLiteral("panelCruces"), QStringLiteral("F2:Continuar"));

    // Where the means of payment went (loaded by "F8:Cruces").
    auto *crucesPago = grilla(&m_core.cruces_pago,
                              {{QStringLiteral("FORMAPAGO"), QStringLiteral("Forma de pago")},
                               {QStringLiteral("BANCO"), QStringLiteral("Banco")},
                               {QStringLiteral("CUENTA"), QStringLiteral("Cuenta")},
                               {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                               {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                               {QStringLiteral("MONTO"), QStringLiteral("Monto")},
                               {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento salida")}},
                              {}, QStringLiteral("grillaCrucesPago"));
    m_panelCrucesPago = panel(QStringLiteral("Cruces de formas de pago"), crucesPago, QStringLiteral("panelCrucesPago"), QStringLiteral("Salir"));

    // Amounts.
    QGridLayout *tot = cajas_totales({{QStringLiteral("Vr.Origen:"), QString::number(m_core.vr_origen(), 'f', 4), tasa},
                                      {QStringLiteral("Dif. cambio:"), Tlineascomprobante::moneda(c.suma(QStringLiteral("RCDE_DIFCAMBIO"))), tasa},
                                      {QStringLiteral("Ret. Fuente:"), d("RECA_RTFTE")},
                                      {QStringLiteral("Descuento:"), d("RECA_DSCTO")},
                                      {QStringLiteral("Excedente:"), d("RECA_EXCEDE")},
                                      {QStringLiteral("Cruce cuentas:"), Tlineascomprobante::moneda(m_core.suma_cruces())},
                                      {QStringLiteral("Total recibido:"), d("RECA_MONTO")},
                                      {QStringLiteral("Ret. ICA:"), d("RECA_RTICA")},
                                      {QStringLiteral("Ret. I.V.A.:"), d("RECA_RTIVA")},
                                      {QStringLiteral("Tasa cambio:"), QString::number(c.numero(QStringLiteral("RECA_TRM")), 'f', 2), tasa},
                                      {QStringLiteral("AutoRenta:"), d("RECA_RTCREE")}},
                                     5);
    auto *obs = m_cajas.nueva(QStringLiteral("Observaciones:"), c.texto(QStringLiteral("RECA_OBS")));

    m_anulado = panel_anulado(QStringLiteral("ANULADO: ") + m_core.razon(), m_core.anulado());
    m_auditoria = new QLabel(c.auditoria());
    m_auditoria->setObjectName(QStringLiteral("auditoria"));

    // The row must be built before boton_de() can find its buttons by the names given in the
    // constructor.
    QFrame *botones = fila_botones_salida();
    m_bContabil = boton_de(QStringLiteral("contabilidad"));
    m_bContabil->setEnabled(m_core.contabilidad_activa());
    boton_de(QStringLiteral("notas"))->setEnabled(disponible(QStringLiteral("Tfnotasdoc")));
    m_bDetalle = boton_de(QStringLiteral("detalle"));
    // Set once, when the window is built; muestre_documentos() later reads this state as its own
    // condition.
    m_bDetalle->setEnabled(m_core.detalle_pago_activo());

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_anulado);
    // Stretch 1 against 2 for each panel: with one panel open the spare height is shared 1 to 2,
    // and with documents and crosses both open 1 to 2 to 2. Hidden panels take no room, so this
    // grid then has the height to itself.
    lay->addWidget(m_gridPago, 1);
    // An open panel takes more of the height than the means of payment above it.
    for (QGroupBox *p : {m_panelDocs, m_panelCruces, m_panelCrucesPago}) lay->addWidget(p, 2);
    auto *abajo = new QHBoxLayout;
    auto *izq = new QVBoxLayout;
    izq->addWidget(new QLabel(QStringLiteral("Observaciones:")));
    izq->addWidget(obs);
    izq->addWidget(m_auditoria);
    izq->addStretch();
    abajo->addLayout(izq, 1);
    abajo->addLayout(tot, 2);
    lay->addLayout(abajo);
    lay->addWidget(botones);
    m_gridPago->setFocus();
}

// Hides whatever panels are visible, wherever the focus is, and returns true if there was at least
// one. Callers use the answer to decide whether their own action should still happen.
bool Tfconsrecicaja::cierre_panel()
{
    // The crosses panel opens over the documents paid: both close together.
    bool abierto = false;
    // The null test matters when the document did not open: the panels were never created, yet
    // Escape can still arrive here through salga(). In that case abierto stays false and
    // m_gridPago, null as well, is not touched.
    for (QGroupBox *p : {m_panelDocs, m_panelCruces, m_panelCrucesPago})
        if (p && p->isVisible()) {
            p->hide();
            abierto = true;
        }
    if (abierto) m_gridPago->setFocus();
    return abierto;
}

// After F7 has opened two panels, the first Escape closes both and the second closes the window.
void Tfconsrecicaja::salga()
{
    if (!cierre_panel()) cierre(this);
}

// F2 is also what the panel buttons announce as "Continuar", so with a panel open it only closes
// it; a second F2 prints.
void Tfconsrecicaja::imprimir()
{
    if (cierre_panel()) return;
    imprima(m_core.consulta.tipo_documento().tipo, m_core.consulta.id());
}

void Tfconsrecicaja::abra_notas()
{
    if (!disponible(QStringLiteral("Tfnotasdoc"))) return;
    // Must come before abra(), which receives the window's name but not the document it is for.
    NotasDocumento::entregue(61, m_core.consulta.id());
    abra(QStringLiteral("Tfnotasdoc"), this);
}

// Repeats the button's condition, so a direct call does nothing for a receipt whose detail is not
// available.
void Tfconsrecicaja::muestre_documentos()
{
    if (!m_bDetalle->isEnabled()) return;
    m_panelDocs->show();
}

// Shows the documents panel directly instead of calling muestre_documentos(), so it appears here
// even when the detail button is disabled.
void Tfconsrecicaja::muestre_cruces()
{
    m_panelDocs->show();
    m_panelCruces->show();
}

// The rows are requested on each call, and the panel appears only if the core answers true. Panels
// already open are left as they are, and cierre_panel() later hides them all together.
void Tfconsrecicaja::muestre_cruces_pago()
{
    if (m_core.cargue_cruces_pago()) m_panelCrucesPago->show();
}
