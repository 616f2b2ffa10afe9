// Over the thin size: 20 columns and 16 totals are ~60 lines of declarations, and the copy as a customer order is its own.
#include "purchases/ui/consordencomp.h"

#include "accounting/lineascomprobante.h"
#include "accounting/notasdoc.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the window that shows one saved purchase order: header boxes, lines, totals and a group
// for copying it as a customer order. The constructor opens the order through m_core and calls
// cree() only if that succeeds; cree() declares the keys, fills the boxes, ties the grid to
// m_core.lineas and lays everything out. The grid, the line panel and the "Artículo:" box share
// the current record of m_core.lineas, and siga_linea refreshes the last two from it. The totals
// are turned into text once, while building, so a later change in m_core does not reach them by
// itself.
VELMORA_REGISTER_WINDOW(Tfconsordencomp);

using namespace Ventanas;

namespace {
QString dinero_orden(double v)
{
    return Tlineascomprobante::moneda(v);
}
// A null or unreadable date gives an empty string, so its box stays blank; 5 March 2024 gives
// "2024/03/05".
QString fecha_orden(const QVariant &v)
{
    return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy/MM/dd")) : QString();
}
} // namespace

// If the order does not open, m_abierta stays false and the grid, panel and combo pointers stay
// null. The key actions that use those pointers are registered in cree() as well, so they exist
// only together with the widgets.
Tfconsordencomp::Tfconsordencomp(QWidget *parent) : TfconsultaDocumento(parent), m_core(this)
{
    m_abierta = abra_documento(QStringLiteral("Consulta órdenes de compra"), QStringLiteral("Tfconsordencomp"), 140, 150,
                               [this] { return m_core.abra() == TConsOrdenComp::Apertura::Abierta; });
    if (m_abierta) cree();
}

void Tfconsordencomp::cree()
{
    const TConsOrdenComp &c = m_core;
    using T = TeclasConsulta;
    m_teclas = {{Qt::Key_F6,
                 [this] {
                     // The article travels through fdm because abra() receives just the window's
                     // name and its parent, so it has to be set before the call. Trimming drops
                     // any padding the column brings with the code.
                     fdm->articulo_precios = m_core.lineas.text(QStringLiteral("ARTI_COD")).trimmed();
                     abra(QStringLiteral("Tfdatosadicart"), this);
                 },
                 Qt::ShiftModifier},
                {Qt::Key_F5,
                 [this] {
                     // The panel is toggled first and its new state read afterwards, so focus
                     // moves into it on opening and is left alone on closing.
                     m_panel->setVisible(!m_panel->isVisible());
                     if (m_panel->isVisible()) m_panel->setFocus();
                 }},
                T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F12:Notas"), QStringLiteral("notas"),
                         [this] {
                             // Checked before the hand-over, so that no order is left waiting for
                             // a notes window that will not open. entregue() must come before
                             // abra(), which carries neither the document type nor the id.
                             if (!disponible(QStringLiteral("Tfnotasdoc"))) return;
                             NotasDocumento::entregue(TConsOrdenComp::kTipo, m_core.id());
                             abra(QStringLiteral("Tfnotasdoc"), this);
                         },
                         Qt::Key_F12),
                T::boton(QStringLiteral("F11:WMS"), QStringLiteral("AdvGlowButton1"), [this] { enviar_wms(); }),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("salir"), [this] { cierre(this); }, Qt::Key_Escape)};
    m_teclas.agregue_todas(siguiente_caja());

    // Takes the column name without its prefix: d("TOTAL") reads ORDC_TOTAL and returns it as
    // money text.
    auto d = [&](const char *campo) { return dinero_orden(c.numero(QStringLiteral("ORDC_") + QLatin1String(campo))); };
    // Percentages keep four decimals here, so a stored 2.5 reads "2.5000".
    auto p = [&](const char *campo) { return QString::number(c.numero(QStringLiteral("ORDC_") + QLatin1String(campo)), 'f', 4); };
    auto *cab = new QGridLayout;
    using F = FormaCampos::Formato;
    FormaCampos forma(cab, c.encabezado, m_cajas, 8);
    // Entries with an empty column name get their text from the lambda, because it joins or looks
    // up several values: prefix "OC" and number "125" read "OC 125". The others are read from the
    // header by column name.
    forma.ponga({{QStringLiteral("Número:"), {}, 1, F::Texto, true, [&] { return c.prefijo() + QLatin1Char(' ') + c.numero_documento(); }},
                 {QStringLiteral("Proveedor:"), {}, 1, F::Texto, true,
                  [&] { return c.texto(QStringLiteral("TERC_NIT")) + QStringLiteral(" - ") + c.proveedor(); }},
                 {QStringLiteral("Cotización:"), QStringLiteral("ORDC_COTIZACION")},
                 {QStringLiteral("Fecha:"), QStringLiteral("ORDC_FECHA"), 1, F::Fecha},
                 {QStringLiteral("Días validez:"), QStringLiteral("ORDC_VALIDEZ")},
                 {QStringLiteral("Bodega:"), {}, 1, F::Texto, true, [&] { return c.bodega(); }},
                 {QStringLiteral("Días pago:"), QStringLiteral("ORDC_DIASPAGO")},
                 {QStringLiteral("Número prove.:"), QStringLiteral("ORDC_NUMPROV")},
                 {QStringLiteral("Orden inv:"), QStringLiteral("ORDC_ORDENINV")}});
    // The supplier's number and the inventory order can be typed; nothing is stored.
    for (const char *t : {"Número prove.:", "Orden inv:"}) m_cajas.caja(QString::fromUtf8(t))->setReadOnly(false);
    // The supplier's NIT and name get the widest box, so a long name shows whole.
    cab->setColumnStretch(3, 2);
    // The mark goes in the cell where the form stopped, so adding or removing a field above moves
    // it along.
    cab->addLayout(marcas({{QStringLiteral("Imptos incluídos"), c.texto(QStringLiteral("ORDC_IMPTOS")) == QLatin1String("S")}}),
                   forma.fila(), forma.columna());

    // SUBTOTAL is calculated by m_core for the row index it is given. It is defined before the
    // grid is built, because the grid names it like a stored column.
    calcule(m_core.lineas, {{QStringLiteral("SUBTOTAL"), [this](int i) { return m_core.subtotal(i); }}});
    // Only the exact text "SI", after trimming, turns a column on; a blank, "NO" or "Si" leaves it
    // hidden.
    const auto ver = [](const char *categoria, const char *clave) {
        return fdm->configuracion(QStringLiteral("COMPRAS"), QLatin1String(categoria), QString::fromUtf8(clave)).trimmed() == QLatin1String("SI");
    };
    // One setting governs the three extra discount columns, so they appear or disappear together.
    const bool dtos = ver("FACTURAS", "COLUMNAS DE DESCUENTO POR ITEM ADICIONALES");
    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    grilla_lineas(m_grid, &m_core.lineas,
                  {{"OCDE_CODBAR", "Artículo"},
                   {"OCDE_DESC", "Descripción", true, ver("DOCUMENTOS", "PERMITIR VER DESCRIPCION DEL ARTICULO EN LA GRILLA")},
                   {"BODE_COD", "Bodega", true, ver("DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM")},
                   {"OCDE_CODPROV", "Cod.Proveedor", true, ver("FACTURAS", "VER COLUMNA DEL CODIGO DEL PROVEEDOR DEL ARTICULO")},
                   {"OCDE_CANT", "Cantidad"},
                   {"OCDE_UNIDAD", "Unidad"},
                   {"OCDE_PRUNIT", "Costo Unit."},
                   {"OCDE_DTOPORC", "Dto%"},
                   {"OCDE_DTO1", "Dto.1", true, dtos},
                   {"OCDE_DTO2", "Dto.2", true, dtos},
                   {"OCDE_DTO3", "Dto.3", true, dtos},
                   {"SUBTOTAL", "Subtotal"},
                   {"OCDE_IVAPORC", "%IVA"},
                   {"OCDE_IVAMONTO", "I.V.A."},
                   {"OCDE_CONSUMO", "Consumo"},
                   {"OCDE_IMPBA", "Imp. Beb. Az."},
                   {"OCDE_IMPUPP", "Imp.UP%"},
                   {"OCDE_IMPUP", "Imp. UltraP."},
                   {"OCDE_TOTAL", "Total"},
                   {"OCDE_COSTONEG", "Costo Neg."}},
                  {QStringLiteral("OCDE_CANT"), QStringLiteral("SUBTOTAL"), QStringLiteral("OCDE_IVAMONTO"), QStringLiteral("OCDE_CONSUMO"),
                   QStringLiteral("OCDE_TOTAL")});
    // Prefix and number make the name distinct per order: "OC" and "125" give "ordcompraOC125".
    m_grid->setProperty("nombre_archivo", QStringLiteral("ordcompra") + c.prefijo() + c.numero_documento());

    // Percentage and amount share one box where both exist: a 2.5 discount starts with "2.5000% "
    // and the amount follows. The goods sum and the net come from m_core's own calculations, the
    // rest from header columns.
    QGridLayout *tot = cajas_totales({{QStringLiteral("Suma Mercancía:"), dinero_orden(c.suma_mercancia())},
                                      {QStringLiteral("Descuento:"), p("DTOPORC") + QStringLiteral("% ") + d("DTOMONTO")},
                                      {QStringLiteral("Valor Adicional:"), d("ADICIONAL")},
                                      {QStringLiteral("I. V. A."), d("IVAMONTO")},
                                      {QStringLiteral("Valor Extra:"), d("EXTRA")},
                                      {QStringLiteral("T O T A L :"), d("TOTAL")},
                                      {QStringLiteral("Imp.B.Azucaradas:"), d("IMPBA")},
                                      {QStringLiteral("Imp. Ultraprocesados:"), d("IMPUP")},
                                      {QStringLiteral("Si paga antes de:"), fecha_orden(c.encabezado.value(QStringLiteral("ORDC_DTOFECHA")))},
                                      {QStringLiteral("descuente:"), d("DTOFMONTO")},
                                      {QStringLiteral("% :"), p("DTOFPORC")},
                                      {QStringLiteral("Ret. Fuente:"), p("RTFTEPORC") + QStringLiteral("% ") + d("RTFTEMONTO")},
                                      {QStringLiteral("Ret. I.V.A.:"), p("RTIVAPORC") + QStringLiteral("% ") + d("RTIVAMONTO")},
                                      {QStringLiteral("Ret. ICA:"), p("RTICAPORC") + QStringLiteral("% ") + d("RTICAMONTO")},
                                      {QStringLiteral("Ret. CREE:"), p("RTCREE") + QStringLiteral("% ") + d("RTCREEM")},
                                      {QStringLiteral("Neto a pagar:"), dinero_orden(c.neto_pagar())}},
                                     6);
    QLineEdit *cond = m_cajas.nueva(QStringLiteral("Cond. Entrega:"), c.texto(QStringLiteral("ORDC_CONDENTREGA")));
    // Opened for typing like the two header boxes above; no code in this window reads the text
    // back, so the order keeps its stored condition.
    cond->setReadOnly(false);
    QLineEdit *obs = m_cajas.nueva(QStringLiteral("Observaciones :"), c.texto(QStringLiteral("ORDC_OBS")));
    QLineEdit *articulo = m_cajas.nueva(QStringLiteral("Artículo:"), QString());

    // The line panel (F5).
    const PanelLinea linea = panel_linea({{QStringLiteral("Bodega:"), QStringLiteral("BODE_COD")},
                                          {QStringLiteral("Observaciones:"), QStringLiteral("OCDE_OBS")},
                                          {QStringLiteral("Cod.Prov:"), QStringLiteral("OCDE_CODPROV")}},
                                         3, false);
    m_panel = linea.caja;
    auto *continuar = new QPushButton(QStringLiteral("F5:Continuar"));
    connect(continuar, &QPushButton::clicked, m_panel, &QWidget::hide);
    linea.rejilla->addWidget(continuar, 0, 6);
    // From the first line on, "Artículo:" names the current one.
    siga_linea(m_grid, m_core.lineas, [this, articulo, linea] {
        // The box pointer and the panel description are captured by copy, because this runs on
        // later row changes, when the locals of cree() are gone.
        articulo->setText(m_core.lineas.text(QStringLiteral("OCDE_DESC")));
        linea.muestre(m_core.lineas);
    });

    // "Replicar como pedido": only for an order placed with the related company.
    m_replica = new QGroupBox(QStringLiteral("Replicar como pedido"));
    m_replica->setObjectName(QStringLiteral("replicaPedido"));
    auto *rl = new QGridLayout(m_replica);
    auto *generar = new QCheckBox(QStringLiteral("Generar pedido en otra compañía"));
    m_servidor = new QComboBox;
    m_servidor->setObjectName(QStringLiteral("servidor"));
    m_servidor->addItems(c.servidores());
    auto *conectar = new QPushButton(QStringLiteral("Conectar"));
    conectar->setObjectName(QStringLiteral("conectar"));
    // Connecting stays blocked until "Generar pedido en otra compañía" is ticked, so the other
    // company is not contacted by a stray click.
    conectar->setEnabled(false);
    m_prefijo = new QComboBox;
    m_prefijo->setEnabled(false);
    auto *numero = new QLineEdit;
    numero->setEnabled(false);
    m_punto = new QComboBox;
    rl->addWidget(generar, 0, 0, 1, 2);
    rl->addWidget(new QLabel(QStringLiteral("Servidor:")), 1, 0);
    rl->addWidget(m_servidor, 1, 1);
    rl->addWidget(conectar, 1, 2);
    rl->addWidget(new QLabel(QStringLiteral("Prefijo:")), 2, 0);
    rl->addWidget(m_prefijo, 2, 1);
    rl->addWidget(new QLabel(QStringLiteral("Número: ")), 2, 2);
    rl->addWidget(numero, 2, 3);
    rl->addWidget(new QLabel(QStringLiteral("Punto venta:")), 3, 0);
    rl->addWidget(m_punto, 3, 1);
    connect(generar, &QCheckBox::toggled, conectar, [conectar](bool on) {
        if (on) conectar->setEnabled(true);
    });
    connect(conectar, &QPushButton::clicked, this, [this, numero] {
        // A failed connection leaves here, before the lists are cleared, so the prefixes and
        // points of sale already loaded remain.
        if (!m_core.conecte(m_servidor->currentText())) return;
        // Cleared before filling, since a second connection would otherwise append its prefixes to
        // the earlier ones.
        m_prefijo->clear();
        m_prefijo->addItems(m_core.prefijos_pedido());
        m_punto->clear();
        // The second member of the pair is the text shown and the first is kept as the item's
        // data, so a choice can be traced back without parsing its text.
        for (const auto &pv : m_core.puntos_venta()) m_punto->addItem(pv.second, pv.first);
        m_prefijo->setEnabled(true);
        numero->setEnabled(true);
    });
    // The group is built for any order and merely hidden when the company is not related, so
    // grupo_replica() returns a widget whenever the order opened.
    m_replica->setVisible(c.relacionada());

    QHBoxLayout *fb = nullptr;
    QFrame *botones = fila_botones_salida(&fb);
    fb->insertWidget(0, new QLabel(QStringLiteral("Ult.modificación: ") + c.auditoria()));
    // boton_de finds a button by the object name given in the key table, so it comes after the
    // button row is created.
    boton_de(QStringLiteral("notas"))->setEnabled(disponible(QStringLiteral("Tfnotasdoc")));

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_replica);
    lay->addWidget(panel_anulado(QStringLiteral("ANULADA: ") + c.razon(), c.anulado()));
    // The only stretch in the column goes to the grid, which therefore takes the extra height.
    lay->addWidget(m_grid, 1);
    // The lines' navigator: an approved order only moves through its lines.
    QWidget *navegador = navegador_lineas(m_grid, &m_core.lineas, c.aprobada(), QStringLiteral("ORDC_ID"), QStringLiteral("OCDE_ITEM"), m_core.id());
    lay->addWidget(navegador);
    lay->addWidget(m_panel);
    auto *abajo = new QHBoxLayout;
    auto *izq = new QGridLayout;
    izq->addWidget(new QLabel(QStringLiteral("Cond. Entrega:")), 0, 0);
    izq->addWidget(cond, 0, 1);
    izq->addWidget(new QLabel(QStringLiteral("Observaciones :")), 1, 0);
    izq->addWidget(obs, 1, 1);
    izq->addWidget(new QLabel(QStringLiteral("Artículo:")), 2, 0);
    izq->addWidget(articulo, 2, 1);
    abajo->addLayout(izq, 1);
    abajo->addLayout(tot, 2);
    lay->addLayout(abajo);
    lay->addWidget(botones);
}

// Prints by document type and id, not from what the boxes hold, so text typed into the writable
// boxes is not passed to the print. The window stays open afterwards.
void Tfconsordencomp::imprimir()
{
    // With the line panel open F2 only closes it and goes back to the lines.
    if (m_panel->isVisible()) {
        // Focus is given to the grid explicitly because the box that held it may just have been
        // hidden.
        m_panel->hide();
        m_grid->setFocus();
        return;
    }
    imprima(TConsOrdenComp::kTipo, m_core.id());
}

// Does nothing unless the order opened, since m_core would have no order to send.
void Tfconsordencomp::enviar_wms()
{
    if (m_abierta) FbConnection::guarded([&] { m_core.envie_wms(); });
}
