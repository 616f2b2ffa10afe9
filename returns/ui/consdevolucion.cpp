// Over the thin size: its header of 31 fields, 17 columns and five totals are ~70 lines of declarations.
#include "returns/ui/consdevolucion.h"
#include "accounting/contabilizacion.h"

#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "returns/consdevolucion.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Enters the form in the registry under its class name; windows are opened by that name as text,
// as imprimir() does with "Tfimprdevolucion".
VELMORA_REGISTER_WINDOW(Tfconsdevolucion);

// Builds the form in an order its steps depend on: the return opens first because all the fields
// read from it, m_teclas is filled before the button row is made, and lRef and m_paneles exist
// before the last step shows the current line.
Tfconsdevolucion::Tfconsdevolucion(QWidget *parent) : TfconsultaDocumento(parent), m_c(std::make_unique<TConsDevolucion>())
{
    m_abierta = abra_documento(QStringLiteral("Consulta de devolución en ventas"), QStringLiteral("Tfconsdevolucion"), 140, 140,
                               [this] { return m_c->abra() == TConsDevolucion::Apertura::Abierta; });
    // Stops before any field, grid or panel is built: CkNoRef, eNit, pReferencia and bContabilidad
    // stay null, so a caller has to ask abierta() before using them.
    if (!m_abierta) return;
    TConsDevolucion &c = *m_c;
    const TConsDevolucion::Ajustes &aj = c.ajustes();
    using T = TeclasConsulta;
    // Keys and buttons share this table. The actions capture this and read the members when they
    // run, so they may name pReferencia, m_paneles and bContabilidad although these are set
    // further down. The object names given here ("bContabilidad", "bReplica") are the ones
    // boton_de() looks up at the end.
    m_teclas = {{Qt::Key_F6, [this] { VistaVenta::datos_adicionales(this, *m_c, fila()); }, Qt::ShiftModifier},
                {Qt::Key_F5,
                 [this] {
                     // With the customer's reference box open, F5 is spent on that box and goes no
                     // further; otherwise the line box is filled for the current row before it is
                     // shown.
                     if (VistaVenta::cierre_caja({pReferencia})) return;
                     linea_actual();
                     m_paneles.pLinea->show();
                     m_paneles.eReferencia->setFocus();
                 }},
                {Qt::Key_Escape,
                 [this] {
                     // Esc works in two stages: a box that was open is closed and the focus goes
                     // back to the grid, and only a press that found none closes the form.
                     if (VistaVenta::cierre_caja({pReferencia, m_paneles.pLinea})) grilla->setFocus();
                     else Ventanas::cierre(this);
                 }},
                T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("SpeedButton1"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F11:Contabilidad"), QStringLiteral("bContabilidad"), [this] { contabilice([this] { return m_c->contabilice(); }, bContabilidad); }, Qt::Key_F11),
                T::boton(QStringLiteral("F12:Notas"), QStringLiteral("bNotas"), [this] { VistaVenta::notas(this, *m_c); }, Qt::Key_F12),
                T::boton(QStringLiteral("Replica Inv"), QStringLiteral("bReplica"), [this] { replica(); }),
                T::boton(QStringLiteral("Editar cliente"), QStringLiteral("bCliente"), [this] { VistaVenta::editar_cliente(this, *m_c); }),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("SBSalir"), [this] { Ventanas::cierre(this); })};

    QGridLayout *g = nullptr;
    QVBoxLayout *v = cuerpo(g, grilla);
    using F = FormaCampos::Formato;
    // Shows a stored value and cannot be changed: only an exact "S" ticks it, so an empty
    // DEVT_IVAINC reads as taxes not included.
    kImptos = new QCheckBox;
    kImptos->setEnabled(false);
    kImptos->setChecked(c.texto(QStringLiteral("DEVT_IVAINC")) == QLatin1String("S"));
    // Can be changed only while the return still admits it. A disabled box may show a tick, which
    // is why imprimir() asks for both states.
    CkNoRef = new QCheckBox;
    CkNoRef->setObjectName(QStringLiteral("CkNoRef"));
    CkNoRef->setChecked(c.sin_referencia());
    CkNoRef->setEnabled(c.sin_referencia_posible());
    // Each label is also the key of its box in m_cajas: "Cliente:" is looked up just below and
    // "CUDE:" in imprimir(), so a label changed here has to change there too. An entry with no
    // column takes its text from its function, and the aj flags rule the fields that depend on
    // settings.
    FormaCampos(g, c.encabezado, m_cajas, 6)
        .ponga({{QStringLiteral("Devolución:"), {}, 1, F::Texto, true, [&] { return c.prefijo() + QLatin1Char(' ') + c.numero(); }},
                {QStringLiteral("Fecha:"), c.columna_fecha(), 1, F::Fecha},
                {QStringLiteral("Cliente:"), QStringLiteral("TERC_NIT")},
                {QStringLiteral("Nombre:"), QStringLiteral("DEVT_NOMTERC")},
                {QStringLiteral("Factura:"), QStringLiteral("DEVT_FACTURA")},
                {QStringLiteral("Imptos incluídos"), QStringLiteral("DEVT_IVAINC"), 1, F::Texto, true, {}, kImptos},
                {QStringLiteral("Punto de venta:"), {}, 1, F::Texto, true, [&] { return c.nombre_punto_venta(); }},
                {QStringLiteral("Vendedor:"), {}, 1, F::Texto, true, [&] { return c.nombre_vendedor(); }},
                {QStringLiteral("Sucursal:"), QStringLiteral("DEVT_SUCURSAL")},
                {QStringLiteral("Remisión:"), QStringLiteral("DEVT_REMISION")},
                {QStringLiteral("Tasa cambio:"), QStringLiteral("DEVT_TRM"), 1, F::Texto, aj.tasa},
                {QStringLiteral("Motivo:"), QStringLiteral("DEVT_MOTIVO")},
                {QStringLiteral("CUFE factura:"), QStringLiteral("DEVT_CUFE")},
                {QStringLiteral("Env. sin referencia a FE"), QStringLiteral("DEVT_NOREFDIAN"), 1, F::Texto, true, {}, CkNoRef},
                {QStringLiteral("Rte.Fte %:"), QStringLiteral("DEVT_RTFTEPORC")},
                {QStringLiteral("Rte.Fte:"), QStringLiteral("DEVT_RTFTEMONTO")},
                {QStringLiteral("Rte.IVA %:"), QStringLiteral("DEVT_RTIVAPORC")},
                {QStringLiteral("Rte.IVA:"), QStringLiteral("DEVT_RTIVAMONTO")},
                {QStringLiteral("Rte.ICA %:"), QStringLiteral("DEVT_RTICAPORC")},
                {QStringLiteral("Rte.ICA:"), QStringLiteral("DEVT_RTICAMONTO")},
                {QStringLiteral("Rte.CREE %:"), QStringLiteral("DEVT_RTCREE")},
                {QStringLiteral("Rte.CREE:"), QStringLiteral("DEVT_RTCREEM")},
                {QStringLiteral("Descuento %:"), QStringLiteral("DEVT_DTOPOR")},
                {QStringLiteral("Descuento:"), QStringLiteral("DEVT_DTOMONTO")},
                {QStringLiteral("Adicional:"), QStringLiteral("DEVT_ADICIONAL")},
                {QStringLiteral("Extra:"), QStringLiteral("DEVT_EXTRA")},
                {QStringLiteral("Decreto 2799:"), QStringLiteral("DEVT_DEC2799"), 1, F::Texto, aj.decreto2799},
                {QStringLiteral("Imp. Ultraprocesados:"), QStringLiteral("DEVT_IMPUP"), 1, F::Texto, aj.ultraprocesados},
                {QStringLiteral("Imp. Beb. azucaradas:"), QStringLiteral("DEVT_IMPBA"), 1, F::Texto, aj.azucaradas},
                {QStringLiteral("CUDE:"), QStringLiteral("DEVT_NRONCE"), 3},
                {QStringLiteral("Observaciones:"), QStringLiteral("DEVT_OBS"), 3}});
    // Kept because eventFilter() compares the source of a double click with this pointer.
    eNit = m_cajas.caja(QStringLiteral("Cliente:"));
    reciba_teclas(eNit);

    // The flag after a title carries the setting of an optional column, the same one that rules
    // its header field: with aj.ultraprocesados false, DVDE_IMPUPP, DVDE_IMPUPM and the header's
    // DEVT_IMPUP are all given false.
    const QStringList campos = grilla_lineas(grilla, &c.lineas,
                  {{"DVDE_CODBAR", "Artículo"},
                   {"BODE_COD", "Bod.", aj.bodega},
                   {"DVDE_CANT", "Cantidad"},
                   {"DVDE_UNIDAD", "Unidad"},
                   {"DVDE_FACTOR", "Factor", aj.factor},
                   {"DVDE_LOTE", "Lote", true, aj.lote},
                   {"DVDE_PRUNIT", "Pr.Unitario"},
                   {"DVDE_DTOPORC", "Dto%", aj.descuento},
                   {"PRNETO", "Pr. Neto"},
                   {"DVDE_TIVA", "T.Iva"},
                   {"DVDE_IVAPORC", "%IVA"},
                   {"IVA_LINEA", "I.V.A."},
                   {"DVDE_CONSUMO", "Consumo", aj.consumo},
                   {"DVDE_IMPUPP", "%Ultrap.", aj.ultraprocesados},
                   {"DVDE_IMPUPM", "Ultraprocesados", aj.ultraprocesados},
                   {"DVDE_IMPBA", "Beb. azucaradas", aj.azucaradas},
                   {"TOTAL_LINEA", "Total"}},
                  {QStringLiteral("DVDE_CANT"), QStringLiteral("IVA_LINEA"), QStringLiteral("DVDE_CONSUMO"),
                   QStringLiteral("TOTAL_LINEA")});
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grilla->setProperty("nombre_archivo", c.archivo_grilla());
    reciba_teclas(grilla);
    // Must follow the loading of the grid: a Qt view has no selection model before it has a model,
    // and a later setModel() would replace it and drop this connection. Several rows can be
    // selected, but the line box follows the current one.
    connect(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linea_actual(); });

    v->addWidget(lRef = new QLabel);
    auto *tot = new QGridLayout;
    v->addLayout(tot);
    // The amounts are texts formatted once on opening, not bound to the record. The qualified
    // TConsultaTipo::numero reads a column by its name, whereas the plain c.numero() of the field
    // list gives the return's number.
    fila_totales(tot, {{QStringLiteral("Suma Mercancía: "), VistaVenta::dinero(c.suma_mercancia())},
                       {QStringLiteral("I.V.A.: "), VistaVenta::dinero(c.suma_iva())},
                       {aj.consumo_nacional ? QStringLiteral("I. Nal al consumo: ") : QStringLiteral("Impoconsumo: "),
                        VistaVenta::dinero(c.consumo_nacional()), aj.consumo_nacional},
                       {QStringLiteral("Total: "), VistaVenta::dinero(c.TConsultaTipo::numero(QStringLiteral("DEVT_TOTAL")))},
                       {QStringLiteral("Neto a pagar: "), VistaVenta::dinero(c.neto_pagar())}});
    m_paneles = VistaVenta::construya(this, v, {QStringLiteral("ANULADA"), QStringLiteral("F5:Continuar")});
    // Comes after m_paneles, which it takes as an argument. The box is shown only by a double
    // click on the customer.
    pReferencia = VistaVenta::referencia(this, v, m_paneles, c.encabezado, m_referencia,
                                         {{QStringLiteral("Identificación"), QStringLiteral("DEVT_DETCLI")},
                                          {QStringLiteral("Nombre:"), QStringLiteral("DEVT_DETCLINOM")}},
                                         QStringLiteral("F5:Continuar"));
    VistaVenta::muestre_anulado(m_paneles, c);
    v->addWidget(lAuditoria = new QLabel(c.auditoria()));
    v->addWidget(fila_botones());
    // Found by the object name given in m_teclas, hence after fila_botones(). An annulled return
    // leaves the accounting button disabled.
    bContabilidad = boton_de(QStringLiteral("bContabilidad"));
    bContabilidad->setEnabled(!c.anulado());
    boton_de(QStringLiteral("bReplica"))->setVisible(aj.replicar);
    // The grid's signal reports only later changes of row, so the line current on opening is shown
    // by hand.
    linea_actual();
}

// Defined here, where TConsDevolucion is a complete type: the header only declares it, and
// unique_ptr needs the whole type to delete it.
Tfconsdevolucion::~Tfconsdevolucion() = default;

int Tfconsdevolucion::fila() const
{
    return VistaVenta::fila(grilla);
}

// Refreshes the line box and lRef from the current row; called on opening, on each change of row
// and before F5 shows the box.
void Tfconsdevolucion::linea_actual()
{
    VistaVenta::muestre_linea(m_paneles, lRef, *m_c, fila());
}

// Prepares the return, opens the print window and then reads the electronic code again, since the
// box still holds the text from the opening.
void Tfconsdevolucion::imprimir()
{
    // Starts false so that a preparation that fails or is refused never reaches the print window.
    bool ok = false;
    FbConnection::guarded([&] { ok = m_c->prepare_impresion(CkNoRef && CkNoRef->isEnabled() && CkNoRef->isChecked()); });
    if (!ok) return;
    // Opened as modal because the code is read again right after this call, which is of use only
    // once the print window has done its sending.
    Ventanas::abra(QStringLiteral("Tfimprdevolucion"), this, Ventanas::modal());
    // The print form may have sent the credit note: its stored code is shown here at once.
    if (QLineEdit *e = m_cajas.caja(QStringLiteral("CUDE:")))
        FbConnection::guarded([&] { e->setText(m_c->relea(QStringLiteral("DEVT_NRONCE"))); });
}

void Tfconsdevolucion::replica()
{
    m_c->replique_inventario();
}

// Catches the double click on the customer and leaves every other event to the base class.
bool Tfconsdevolucion::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && o == eNit) {
        // Without an identification in DEVT_DETCLI there is nothing to show, yet the double click
        // is still consumed, so the edit box does not select a word.
        if (!m_c->texto(QStringLiteral("DEVT_DETCLI")).isEmpty()) pReferencia->show();
        return true;
    }
    return TfconsultaDocumento::eventFilter(o, e);
}
