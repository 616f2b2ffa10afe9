// Over the thin size: its header, lines and invoice reference are ~60 lines of declarations, plus its stock and article search.
#include "sales/ui/consremision.h"

#include "catalog/dmart.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "sales/consremision.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shows one remission with its lines, lot expiry and totals, and starts the printing, accounting,
// stock and article queries that depart from it. The constructor does most of the work: it opens
// the TConsRemision, stops if that fails, and otherwise builds the form and fills it once from the
// query object. From then on linea_actual() follows the grid's current row. The stock and article
// windows receive their request through fields of the shared fdm and fdmart, so existencias() and
// busque_articulo() must set those before opening them.
VELMORA_REGISTER_WINDOW(Tfconsremision);

Tfconsremision::Tfconsremision(QWidget *parent) : TfconsultaDocumento(parent), m_c(std::make_unique<TConsRemision>())
{
    m_abierta = abra_documento(QStringLiteral("Consulta de remisiones a clientes"), QStringLiteral("Tfconsremision"), 140, 150,
                               [this] { return m_c->abra() == TConsRemision::Apertura::Abierta; });
    if (!m_abierta) return;
    TConsRemision &c = *m_c;
    const TConsRemision::Ajustes &aj = c.ajustes();
    using T = TeclasConsulta;
    // F8 appears twice and only the modifier tells the entries apart: with Shift it shows the
    // weight box, alone it opens the stock of the current line's article in that line's warehouse.
    // The lambdas read m_paneles when a key is pressed, so it may be built further down.
    m_teclas = {{Qt::Key_F6, [this] { VistaVenta::datos_adicionales(this, *m_c, fila()); }, Qt::ShiftModifier},
                {Qt::Key_F8, [this] { VistaVenta::muestre_peso(m_paneles, *m_c); }, Qt::ShiftModifier},
                {Qt::Key_F11, [this] { VistaVenta::muestre_utilidad(m_paneles, *m_c); }, Qt::ShiftModifier},
                {Qt::Key_F8, [this] { existencias(true); }},
                {Qt::Key_F9, [this] { busque_articulo(); }},
                {Qt::Key_F5,
                 [this] {
                     if (VistaVenta::cierre_caja({m_paneles.pPeso, m_paneles.pUtilidad})) return;
                     linea_actual();
                     m_paneles.pLinea->show();
                     m_paneles.eReferencia->setFocus();
                 }},
                {Qt::Key_Escape,
                 [this] {
                     // This list is longer than the one for F5: Esc also closes the invoice
                     // reference and the line box, and leaves the window only when none of the
                     // four was open.
                     if (!VistaVenta::cierre_caja({m_paneles.pPeso, m_paneles.pUtilidad, pReferencia, m_paneles.pLinea})) Ventanas::cierre(this);
                 }},
                T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("SpeedButton1"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F7:Cruces"), QStringLiteral("bCruces"), [this] { VistaVenta::cruces(this, *m_c); }, Qt::Key_F7),
                T::boton(QStringLiteral("F11:Contabilidad"), QStringLiteral("bContabilidad"), [this] { contabilice([this] { return m_c->contabilice(); }, boton_de(QStringLiteral("bContabilidad"))); }),
                T::boton(QStringLiteral("Replica Inv"), QStringLiteral("bReplica"), [this] { replica(); }),
                T::boton(QStringLiteral("F12:Notas"), QStringLiteral("bNotas"), [this] { VistaVenta::notas(this, *m_c); }),
                T::boton(QStringLiteral("Editar cliente"), QStringLiteral("bCliente"), [this] { VistaVenta::editar_cliente(this, *m_c); }),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("SBSalir"), [this] { Ventanas::cierre(this); })};

    QGridLayout *g = nullptr;
    // Both arguments are filled by the call: g is still null before it, and the fields and lines
    // below are placed in what it hands back.
    QVBoxLayout *v = cuerpo(g, grilla);
    using F = FormaCampos::Formato;
    // The yes/no columns as read-only check boxes.
    const auto marca = [&c](QCheckBox *&k, const QString &columna) {
        // Creates the box, stores it in the member passed by reference and returns it for the
        // field list. Only an exact "S" ticks it; "N", a lower-case "s" or an empty value leaves
        // it clear.
        k = new QCheckBox;
        k->setEnabled(false);
        k->setChecked(c.texto(columna) == QLatin1String("S"));
        return k;
    };
    // With the copago setting the two freight fields change caption but not column: REVT_VRFLETE
    // is shown as "Copago:" instead of "Valor flete:", and REVT_FLETE still decides the tick. Code
    // that looks a box up by caption has to allow for both texts.
    FormaCampos(g, c.encabezado, m_cajas, 6)
        .ponga({{QStringLiteral("Remisión:"), {}, 1, F::Texto, true, [&] { return c.prefijo() + QLatin1Char(' ') + c.numero(); }},
                {QStringLiteral("Fecha:"), c.columna_fecha(), 1, F::Fecha},
                {QStringLiteral("Cliente:"), QStringLiteral("TERC_NIT")},
                {QStringLiteral("Nombre:"), QStringLiteral("REVT_NOMTERC")},
                {QStringLiteral("Sucursal:"), QStringLiteral("REVT_SUCURSAL")},
                {QStringLiteral("Vendedor:"), QStringLiteral("VEND_COD")},
                {QStringLiteral("Bodega:"), QStringLiteral("BODE_COD")},
                {QStringLiteral("Orden C"), QStringLiteral("REVT_ORDENCLI")},
                {QStringLiteral("Despachar a"), QStringLiteral("REVT_DESPACHO")},
                {QStringLiteral("Cotización"), QStringLiteral("REVT_COTIZACI")},
                {QStringLiteral("Pedido"), QStringLiteral("REVT_PEDIDO")},
                {QStringLiteral("Factura"), QStringLiteral("REVT_FACTURA")},
                {QStringLiteral("Pendiente"), QStringLiteral("REMI_PENDIENTE")},
                {QStringLiteral("Transportador"), QStringLiteral("REVT_TRANSP")},
                {QStringLiteral("Vehiculo"), QStringLiteral("REVT_VEHICULO")},
                {aj.copago ? QStringLiteral("Copago:") : QStringLiteral("Valor flete:"), QStringLiteral("REVT_VRFLETE")},
                {aj.copago ? QStringLiteral("Facturar copago") : QStringLiteral("Facturar flete"), QStringLiteral("REVT_FLETE"), 1,
                 F::Texto, true, {}, marca(kFlete, QStringLiteral("REVT_FLETE"))},
                {QStringLiteral("Imptos incluídos"), QStringLiteral("REVT_IVAINC"), 1, F::Texto, true, {},
                 marca(kImptos, QStringLiteral("REVT_IVAINC"))},
                {QStringLiteral("Tasa cambio:"), QStringLiteral("REVT_TRM"), 1, F::Texto, aj.tasa},
                {QStringLiteral("Observaciones:"), QStringLiteral("REVT_OBS")}});
    // The caption is the key of the lookup, here and in the loop below, so a caption changed in
    // the field list must be changed here too, colon included: "Cliente:" has one, "Factura" does
    // not.
    eNit = m_cajas.caja(QStringLiteral("Cliente:"));
    // A double click on the invoice, order, quote or pending opens the crossings.
    for (const char *t : {"Cliente:", "Factura", "Pedido", "Cotización", "Pendiente"}) reciba_teclas(m_cajas.caja(QString::fromUtf8(t)));

    const QStringList campos =
        grilla_lineas(grilla, &c.lineas,
                      {{"RVDE_CODBAR", "Artículo"},
                       {"RVDE_DESC", "Descripción", aj.descripcion},
                       {"BODE_COD", "Bod.", aj.bodega},
                       {"RVDE_CANT", "Cantidad"},
                       {"RVDE_UNIDAD", "Unidad"},
                       {"RVDE_CAJAS", "Cajas", aj.cajas},
                       {"RVDE_FACTOR", "Factor", aj.factor},
                       {"RVDE_LOTE", "Lote", aj.lote},
                       {"LIPR_COD", "Lista"},
                       {"RVDE_PRUNIT", "Pr.Unitario"},
                       {"RVDE_DTOPORC", "Dto%", aj.descuento},
                       {"RVDE_TIVA", "T.Iva"},
                       {"RVDE_IVAPORC", "%IVA"},
                       {"RVDE_IVAMONTO", "I.V.A."},
                       {"RVDE_CONSUMO", "Consumo", aj.consumo},
                       {"RVDE_TOTAL", "Total"}},
                      {QStringLiteral("RVDE_CANT"), QStringLiteral("RVDE_IVAMONTO"), QStringLiteral("RVDE_CONSUMO"), QStringLiteral("RVDE_TOTAL")});
    // By default a double click on a cell can start editing it; turning the triggers off keeps the
    // lines read-only and leaves the double click free for the queries connected below.
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setProperty("nombre_archivo", c.archivo_grilla());
    reciba_teclas(grilla);
    // A double click on the description or warehouse opens the stock query, on the article the
    // article search.
    connect(grilla, &QAbstractItemView::doubleClicked, this, [this, campos](const QModelIndex &i) {
        // The column is translated to its field name because the settings decide which columns are
        // present, so a fixed number could point at another field. A position outside the list
        // gives an empty name and opens nothing.
        const QString campo = campos.value(i.column());
        if (campo == QLatin1String("RVDE_DESC") || campo == QLatin1String("BODE_COD")) existencias(false);
        else if (campo == QLatin1String("RVDE_CODBAR")) busque_articulo();
    });
    // Connected after the grid has its data, since setting a model on a Qt view replaces the
    // selection model.
    connect(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linea_actual(); });
    VistaVenta::salida_de_linea(m_paneles, grilla);

    auto *ref = new QHBoxLayout;
    ref->addWidget(lRef = new QLabel);
    ref->addWidget(lVence = new QLabel);
    ref->addStretch(1);
    v->addLayout(ref);
    auto *tot = new QGridLayout;
    v->addLayout(tot);
    // The amounts are written once, here, and no label is kept for them. An action that changed
    // the lines while the form is open would need a way to rewrite these texts.
    fila_totales(tot, {{QStringLiteral("Suma Mercancía: "), VistaVenta::dinero(c.suma_mercancia())},
                       {QStringLiteral("I.V.A.: "), VistaVenta::dinero(c.suma_iva())},
                       {QStringLiteral("Total: "), VistaVenta::dinero(c.suma_total())}});
    // Must precede referencia(), muestre_anulado() and linea_actual(), which all work on these
    // panels.
    m_paneles = VistaVenta::construya(this, v, {QStringLiteral("ANULADA"), QStringLiteral("F5:Continuar")});
    pReferencia = VistaVenta::referencia(this, v, m_paneles, c.encabezado, m_referencia,
                                         {{QStringLiteral("Nit:"), QStringLiteral("REVT_DETCLI")},
                                          {QStringLiteral("Nombre:"), QStringLiteral("REVT_DETCLINOM")},
                                          {QStringLiteral("Tipo:"), QStringLiteral("REVT_DETCLITR")},
                                          {QStringLiteral("Teléfono:"), QStringLiteral("REVT_DETCLITEL")},
                                          {QStringLiteral("Dirección:"), QStringLiteral("REVT_DETCLIDIR")},
                                          {QStringLiteral("Ciudad:"), QStringLiteral("REVT_DETCLICIU")},
                                          {QStringLiteral("Mipres:"), QStringLiteral("REVT_DETCLIMIPRES")},
                                          {QStringLiteral("Email:"), QStringLiteral("REVT_DETEMAIL")},
                                          {QStringLiteral("Régimen:"), QStringLiteral("REVT_DETCLIREGIMEN")},
                                          {QStringLiteral("Categoría:"), QStringLiteral("REVT_DETCLICATEGORIA")}},
                                         QStringLiteral("F5:Continua"));
    VistaVenta::muestre_anulado(m_paneles, c);
    v->addWidget(lAuditoria = new QLabel(c.auditoria()));
    v->addWidget(fila_botones());
    // Looked up by the name given in the key list, once the row of buttons is in place; the button
    // is then hidden unless the settings allow the replica.
    bReplica = boton_de(QStringLiteral("bReplica"));
    bReplica->setVisible(aj.replicar);
    // The first row needs this direct call, as a row selected before the connection above was made
    // sent no signal here.
    linea_actual();
}

// Placed where TConsRemision is a complete type, which unique_ptr requires to delete it.
Tfconsremision::~Tfconsremision() = default;

int Tfconsremision::fila() const
{
    return VistaVenta::fila(grilla);
}

void Tfconsremision::linea_actual()
{
    VistaVenta::muestre_linea(m_paneles, lRef, *m_c, fila());
    // A line without a valid expiry date gives an invalid QDate, and the label is then emptied so
    // that the previous row's date does not stay on screen. A valid one reads like "Vence lote:
    // 2031/05/09".
    const QDate vence = m_c->vence_lote(fila());
    lVence->setText(vence.isValid() ? QStringLiteral("Vence lote: ") + vence.toString(QStringLiteral("yyyy/MM/dd")) : QString());
}

void Tfconsremision::imprimir()
{
    // Stays false if the access check is refused or breaks off with an error, and then nothing
    // goes to print.
    bool ok = false;
    FbConnection::guarded([&] { ok = fdm->valide_acceso(QStringLiteral("FACTURACION"), 33); });
    if (ok) imprima(TConsRemision::kTipo, m_c->id());
    else m_c->prepare_impresion(); // the refusal's message
}

void Tfconsremision::replica()
{
    m_c->replique_inventario();
}

// F8 passes true to ask for the line's own warehouse; a double click on the grid passes false,
// even on the warehouse column, and asks without one.
void Tfconsremision::existencias(bool con_bodega)
{
    if (!fdmart) return;
    // The article is read from the data set by field, since ARTI_COD is not a column of the grid.
    // With no article there is nothing to ask for, and the shared fields stay as they were.
    const QString articulo = m_c->lineas.rowValue(fila(), m_c->lineas.fieldIndex(QStringLiteral("ARTI_COD"))).toString().trimmed();
    if (articulo.isEmpty()) return;
    fdm->articulo_consulta = articulo;
    // The stock as at the remission's date, not today's.
    fdm->fecha_existencia = m_c->fecha().toString(QStringLiteral("yyyy/MM/dd"));
    // Assigned in both cases: without con_bodega it is emptied, otherwise the warehouse of an
    // earlier query would still limit this one.
    fdmart->bodega_existencia =
        con_bodega ? m_c->lineas.rowValue(fila(), m_c->lineas.fieldIndex(QStringLiteral("BODE_COD"))).toString().trimmed() : QString();
    Ventanas::abra(QStringLiteral("TFExistencias"), this);
}

void Tfconsremision::busque_articulo()
{
    // The flag is shared and another window may have left it raised, so it is lowered explicitly
    // before the search opens.
    fdm->modo_consulta = false;
    Ventanas::abra(QStringLiteral("TFBuscarti"), this);
}

bool Tfconsremision::eventFilter(QObject *o, QEvent *e)
{
    // Tells the boxes apart by exclusion: the tax id shows the invoice reference and any other
    // line edit that reaches this filter opens the crossings. A box newly passed to
    // reciba_teclas() would therefore open the crossings too, unless it gets its own case here.
    // Other objects, the grid among them, go on to the base class.
    if (e->type() == QEvent::MouseButtonDblClick && o != grilla && qobject_cast<QLineEdit *>(o)) {
        if (o == eNit) pReferencia->show();
        else VistaVenta::cruces(this, *m_c);
        return true;
    }
    return TfconsultaDocumento::eventFilter(o, e);
}
