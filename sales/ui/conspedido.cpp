// Over the thin size: 14 fields, 17 columns and the invoice reference are ~55 lines of declarations, plus the article added on return.
#include "sales/ui/conspedido.h"

#include "invoicing/dmfact.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "platform/windowregistry.h"
#include "sales/conspedido.h"
#include "sales/ui/vistaventa.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// Shows one customer order with its lines, totals and annulment state, and offers the keys that
// print it or open related queries. The constructor opens the TConsPedido first and builds the
// widgets only if that succeeds, so the public actions test m_abierta before doing anything. Data
// runs from the query object to the labels: muestre() rewrites the order-wide texts and ends in
// linea_actual(), which handles the current row. When the window becomes active, activacion()
// takes an article code waiting in the shared fdm, adds it as a line and runs muestre() again.
VELMORA_REGISTER_WINDOW(Tfconspedido);

namespace {
using VistaVenta::dinero;
} // namespace

// The key actions are set up before m_paneles and pReferencia have their values. That works
// because each lambda captures this and reads the members when the key is pressed; capturing the
// panels by value would keep empty pointers.
Tfconspedido::Tfconspedido(QWidget *parent) : TfconsultaDocumento(parent), m_c(std::make_unique<TConsPedido>())
{
    m_abierta = abra_documento(QStringLiteral("Consulta de pedidos de clientes"), QStringLiteral("Tfconspedido"), 140, 140,
                               [this] { return m_c->abra() == TConsPedido::Apertura::Abierta; });
    if (!m_abierta) return;
    using T = TeclasConsulta;
    // F5 and Esc close the open box first; F5 with none open shows the line box.
    m_teclas = {{Qt::Key_F6, [this] { VistaVenta::datos_adicionales(this, *m_c, fila()); }, Qt::ShiftModifier},
                {Qt::Key_F8, [this] { VistaVenta::muestre_peso(m_paneles, *m_c); }, Qt::ShiftModifier},
                {Qt::Key_F11, [this] { VistaVenta::muestre_utilidad(m_paneles, *m_c); }, Qt::ShiftModifier},
                {Qt::Key_F5,
                 [this] {
                     if (VistaVenta::cierre_caja({pReferencia, m_paneles.pPeso, m_paneles.pUtilidad})) return;
                     linea_actual();
                     m_paneles.pLinea->show();
                     m_paneles.eObs->setFocus();
                 }},
                {Qt::Key_Escape,
                 [this] {
                     // The window closes only when none of these boxes was open: with just the
                     // weight box up, a first Esc closes the box and a second one the window.
                     if (!VistaVenta::cierre_caja({pReferencia, m_paneles.pPeso, m_paneles.pUtilidad})) Ventanas::cierre(this);
                 }},
                T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("SpeedButton1"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F7:Cruces"), QStringLiteral("bCruces"), [this] { if (m_abierta) VistaVenta::cruces(this, *m_c); }, Qt::Key_F7),
                T::boton(QStringLiteral("F8:Cartera"), QStringLiteral("bCartera"), [this] { cartera(); }),
                T::boton(QStringLiteral("F11:WMS"), QStringLiteral("AdvGlowButton2"), [this] { wms(); }),
                T::boton(QStringLiteral("F12:Notas"), QStringLiteral("bNotas"), [this] { if (m_abierta) VistaVenta::notas(this, *m_c); }, Qt::Key_F12),
                T::boton(QStringLiteral("Editar cliente"), QStringLiteral("bCliente"), [this] { if (m_abierta) VistaVenta::editar_cliente(this, *m_c); }),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("SBSalir"), [this] { Ventanas::cierre(this); })};

    auto *v = new QVBoxLayout(this);
    lEstado = new QLabel;
    lEstado->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lEstado->hide();
    v->addWidget(lEstado);
    auto *g = new QGridLayout;
    v->addLayout(g);
    grilla = new DbGrid(this);
    v->addWidget(grilla, 1);
    reciba_teclas(grilla);
    auto *pie = new QHBoxLayout;
    pie->addWidget(lRef = new QLabel);
    pie->addWidget(lArticulo = new QLabel, 1);
    v->addLayout(pie);
    auto *tot = new QGridLayout;
    v->addLayout(tot);
    // Filled by muestre: an added article changes them.
    const QList<QLabel *> totales = fila_totales(tot, {{}, {}, {}, {}, {}});
    // The indices follow the order of the five empty entries given to fila_totales, so a total
    // inserted in the middle shifts those after it. muestre() writes both caption and amount.
    lSuma = totales[0];
    lDescuento = totales[1];
    lIva = totales[2];
    lTotal = totales[3];
    lNeto = totales[4];
    m_paneles = VistaVenta::construya(this, v, {QStringLiteral("ANULADO"), QStringLiteral("F5:Continuar")});
    TConsPedido &c = *m_c;
    const TConsPedido::Ajustes &aj = c.ajustes();
    using F = FormaCampos::Formato;
    // The first field has no column: its text is prefix, blank and number, so prefix PV and number
    // 120 read "PV 120". The internal number and the event depend on the settings.
    FormaCampos(g, c.encabezado, m_cajas, 6)
        .ponga({{QStringLiteral("Pedido:"), {}, 1, F::Texto, true, [&] { return c.prefijo() + QLatin1Char(' ') + c.numero(); }},
                {QStringLiteral("Fecha:"), c.columna_fecha(), 1, F::Fecha},
                {QStringLiteral("Validez:"), QStringLiteral("PEDI_VALIDEZ")},
                {QStringLiteral("Cliente:"), QStringLiteral("TERC_NIT")},
                {QStringLiteral("Nombre:"), QStringLiteral("PEDI_NOMTERC")},
                {QStringLiteral("Sucursal:"), QStringLiteral("PEDI_SUCURSAL")},
                {QStringLiteral("Vendedor:"), QStringLiteral("VEND_COD")},
                {QStringLiteral("Orden C.:"), QStringLiteral("PEDI_ORDENC")},
                {QStringLiteral("Entrega:"), QStringLiteral("PEDI_ENTREGA"), 1, F::Fecha},
                {QStringLiteral("Despachar a:"), QStringLiteral("PEDI_ENTREGARA")},
                {QStringLiteral("Cotización:"), QStringLiteral("PEDI_COTIZACI")},
                {QStringLiteral("N.Interno"), QStringLiteral("PEDI_NROORI"), 1, F::Texto, aj.numero_interno},
                {QStringLiteral("Evento:"), QStringLiteral("PEDI_EVENTO"), 1, F::Texto, aj.evento},
                {QStringLiteral("Observaciones:"), QStringLiteral("PEDI_OBS")}});
    // Found by the caption given above, so the two texts must change together. The pointer is kept
    // because eventFilter() recognises the box by comparing addresses.
    eNit = m_cajas.caja(QStringLiteral("Cliente:"));
    reciba_teclas(eNit);
    eCotizacion = m_cajas.caja(QStringLiteral("Cotización:"));
    if (eCotizacion) reciba_teclas(eCotizacion);
    // The invoice reference of the order's customer, shown on a double click of the tax id.
    pReferencia = VistaVenta::referencia(this, v, m_paneles, c.encabezado, m_referencia,
                                         {{QStringLiteral("Nit:"), QStringLiteral("PEDI_DETCLI")},
                                          {QStringLiteral("Nombre:"), QStringLiteral("PEDI_DETCLINOM")},
                                          {QStringLiteral("Tipo:"), QStringLiteral("PEDI_DETCLITR")},
                                          {QStringLiteral("Teléfono:"), QStringLiteral("PEDI_DETCLITEL")},
                                          {QStringLiteral("Dirección:"), QStringLiteral("PEDI_DETCLIDIR")},
                                          {QStringLiteral("Ciudad:"), QStringLiteral("PEDI_DETCLICIU")},
                                          {QStringLiteral("Mat. mercantil:"), QStringLiteral("PEDI_DETCLIMIPRES")},
                                          {QStringLiteral("Email:"), QStringLiteral("PEDI_DETEMAIL")},
                                          {QStringLiteral("Régimen:"), QStringLiteral("PEDI_DETCLIREGIMEN")},
                                          {QStringLiteral("Categoría:"), QStringLiteral("PEDI_DETCLICATEGORIA")}},
                                         QStringLiteral("F5:Continua"));
    v->addWidget(lAuditoria = new QLabel);
    v->addWidget(fila_botones());

    // The returned names let the width rule below find the description by field instead of by a
    // fixed position. Dto1 has two ways in: a maximum of 5 is enough to enable it without
    // additional discounts, while Dto2 and Dto3 need that setting.
    const QStringList campos = grilla_lineas(grilla, &c.lineas,
                  {{"PEDE_CODBAR", "Artículo"},
                   {"PEDE_DESC", "Descripción"},
                   {"PEDE_CANT", "Cantidad"},
                   {"PEDE_UNIDAD", "Unidad"},
                   {"PEDE_FACTOR", "Factor", aj.factor},
                   {"LIPR_COD", "Lista"},
                   {"PEDE_PRUNIT", "Pr. Unitario"},
                   {"PEDE_DTOPORC", "Dto.%", aj.descuento},
                   {"PEDE_DTO1", "Dto1", aj.descuentos_adicionales || aj.maximo_dto1 != 0},
                   {"PEDE_DTO2", "Dto2", aj.descuentos_adicionales},
                   {"PEDE_DTO3", "Dto3", aj.descuentos_adicionales},
                   {"PEDE_TIVA", "T.Iva"},
                   {"PEDE_IVAPORC", "%IVA"},
                   {"PEDE_IVAMONTO", "I.V.A."},
                   {"PEDE_CONSUMO", "Consumo", aj.consumo},
                   {"PEDE_TOTAL", "Total"},
                   {"BODE_COD", "Bod.", aj.bodega}});
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setProperty("nombre_archivo", c.archivo_grilla());
    // The description is the one long text of a line: never narrower than what it needs to be read.
    if (const int d = campos.indexOf(QStringLiteral("PEDE_DESC")); d >= 0 && grilla->columnWidth(d) < 260)
        grilla->setColumnWidth(d, 260);
    // Qt gives a view a new selection model when its model is set, so this connection must come
    // after the grid has its data, or the line texts would not follow the cursor.
    connect(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linea_actual(); });
    VistaVenta::salida_de_linea(m_paneles, grilla);
    // Comes last because it writes to the totals, lAuditoria, lRef and the panels, which must all
    // exist by now.
    muestre();
}

// Defined here because the header only forward-declares TConsPedido, and unique_ptr needs the
// complete type to delete it.
Tfconspedido::~Tfconspedido() = default;

void Tfconspedido::muestre()
{
    TConsPedido &c = *m_c;
    const TotalesVenta::Encabezado &h = c.totales();
    lSuma->setText(QStringLiteral("Suma Mercancía: ") + dinero(c.suma_mercancia()));
    lDescuento->setText(QStringLiteral("Descuento: ") + dinero(h.dtomonto));
    lIva->setText(QStringLiteral("I.V.A.: ") + dinero(h.ivamonto));
    lTotal->setText(QStringLiteral("Total: ") + dinero(h.total));
    lNeto->setText(QStringLiteral("Neto a pagar: ") + dinero(c.neto_pagar()));
    lAuditoria->setText(c.auditoria());
    VistaVenta::muestre_anulado(m_paneles, c);
    lEstado->setText(c.estado());
    lEstado->setVisible(!c.estado().isEmpty());
    linea_actual();
}

void Tfconspedido::linea_actual()
{
    if (!m_c || !m_abierta) return;
    VistaVenta::muestre_linea(m_paneles, lRef, *m_c, fila());
    const int f = fila();
    const ClientDataSet &l = m_c->lineas;
    // The row is tested at both ends before reading: with 3 lines, rows 0 to 2 give their
    // description, while -1 or 3 leaves just the caption and so clears the previous article.
    lArticulo->setText(QStringLiteral("Artículo: ") +
                       (f >= 0 && f < l.recordCount() ? l.rowValue(f, l.fieldIndex(QStringLiteral("PEDE_DESC"))).toString() : QString()));
}

int Tfconspedido::fila() const
{
    return VistaVenta::fila(grilla);
}

void Tfconspedido::imprimir()
{
    if (!m_abierta) return;
    // Starts at false so that a check cut short by an error counts as a refusal and nothing is
    // printed.
    bool ok = false;
    FbConnection::guarded([&] { ok = m_c->puede_imprimir(); });
    if (ok) imprima(TConsPedido::kTipo, m_c->id());
}

void Tfconspedido::cartera()
{
    if (!m_abierta || !fdmter) return;
    fdmter->nit_consulta = m_c->encabezado.value(QStringLiteral("TERC_NIT")).toString().trimmed();
    // The flag lives in the shared fdm, so it is raised only for the length of the opening call.
    // Left raised, it would carry over to whatever reads it next; a window that needs it later
    // must keep its own copy.
    fdm->modo_consulta = true;
    Ventanas::abra(QStringLiteral("Tfcartcliente"), this);
    fdm->modo_consulta = false;
}

void Tfconspedido::wms()
{
    if (m_abierta) FbConnection::guarded([&] { m_c->envie_wms(); });
}

void Tfconspedido::activacion()
{
    if (!m_abierta || !fdm || fdm->articulo_seleccionado.trimmed().isEmpty()) return;
    const QString codigo = fdm->articulo_seleccionado.trimmed();
    // Cleared before the article is added, not after: closing a message shown meanwhile can
    // activate this window again, and that nested call must find no code or the line would be
    // added twice. A refused code is therefore dropped, not retried at the next activation.
    fdm->articulo_seleccionado.clear();
    bool ok = false;
    FbConnection::guarded([&] { ok = m_c->agregue_articulo(codigo); });
    if (!ok) return;
    // The grid is refreshed first, because muestre() ends by reading its current row.
    grilla->refresque();
    muestre();
}

void Tfconspedido::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // In the main window the activation is the sub-window's.
    if (QMdiArea *area = Ventanas::area_de(this); area && !property("activacion_conectada").toBool()) {
        // The show event comes at each showing of the form; without this mark each one would
        // connect activacion() once more.
        setProperty("activacion_conectada", true);
        // Qt also emits this signal with a null pointer when no sub-window is active, hence the
        // test of w.
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
            if (w && w->widget() == this) activacion();
        });
    }
}

bool Tfconspedido::event(QEvent *e)
{
    // Covers the form as a window of its own. If this and the sub-window signal both fire, the
    // second call finds the code already cleared and adds nothing.
    if (e->type() == QEvent::WindowActivate) activacion();
    return QWidget::event(e);
}

bool Tfconspedido::eventFilter(QObject *o, QEvent *e)
{
    if (o == eNit && e->type() == QEvent::MouseButtonDblClick) {
        // Returning true ends the double click here, so the line edit does not also select the
        // word under the pointer.
        pReferencia->show();
        return true;
    }
    if (o == eCotizacion && e->type() == QEvent::MouseButtonDblClick) {
        if (m_abierta) VistaVenta::cruces(this, *m_c);
        return true;
    }
    return TfconsultaDocumento::eventFilter(o, e);
}
