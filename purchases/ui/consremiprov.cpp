// Over the thin size: 20 columns, 8 totals and the warehouse times are ~75 lines of declarations.
#include "purchases/ui/consremiprov.h"

#include "accounting/notasdoc.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "purchases/ui/revisionprecios.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shows one saved supplier remission with its lines, totals and, where recorded, the warehouse's
// preparation and confirmation times. The constructor opens it through m_core, and cree() builds
// the window only on success. m_core.ajustes() decides which optional columns and whether the
// stock-copy button appear, while the keys and buttons lead to printing, notes, posting and price
// review. Those actions work on m_core's id or on the current record of m_core.lineas, the same
// record the line panel and the "Artículo:" box display.
VELMORA_REGISTER_WINDOW(Tfconsremiprov);

using namespace Ventanas;

// On a failed opening cree() is skipped: m_abierta stays false, which notas() checks, and the
// widget pointers stay null.
Tfconsremiprov::Tfconsremiprov(QWidget *parent) : TfconsultaDocumento(parent), m_core(this)
{
    m_abierta = abra_documento(QStringLiteral("Consulta de remisión proveedor"), QStringLiteral("Tfconsremiprov"), 140, 150,
                               [this] { return m_core.abra() == TConsRemiProv::Apertura::Abierta; });
    if (m_abierta) cree();
}

void Tfconsremiprov::cree()
{
    const TConsRemiProv &c = m_core;
    // The settings are read through m_core rather than one by one here, so the columns below
    // depend on a single set of values.
    const TConsRemiProv::Ajustes &a = c.ajustes();
    using T = TeclasConsulta;
    m_teclas = {{0, {}, Qt::AltModifier},
                {0, {}, Qt::ControlModifier},
                {Qt::Key_F6,
                 [this] {
                     // Left in fdm before the window opens, because abra() has no argument for the
                     // article.
                     fdm->articulo_precios = m_core.lineas.text(QStringLiteral("ARTI_COD")).trimmed();
                     abra(QStringLiteral("Tfdatosadicart"), this);
                 },
                 Qt::ShiftModifier},
                {Qt::Key_F5,
                 [this] {
                     // F5 shows the panel and gives it focus but does not hide it again; closing
                     // it is left to F2, which imprimir() handles.
                     m_panel->show();
                     m_panel->setFocus();
                 }},
                T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F12:Notas"), QStringLiteral("notas"), [this] { notas(false); }, Qt::Key_F12),
                T::boton(QStringLiteral("Replica Inv"), QStringLiteral("replicainv"), [this] { m_core.replique_inventario(); }),
                T::boton(QStringLiteral("F11:Contabilidad"), QStringLiteral("contabilidad"), [this] { contabilizar(); }),
                T::boton(QStringLiteral("F10:Revisar Precios"), QStringLiteral("revprecios"), [this] { revisar_precios(); }),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("salir"), [this] { cierre(this); }, Qt::Key_Escape)};
    m_teclas.agregue_todas(siguiente_caja());

    auto *cab = new QGridLayout;
    using F = FormaCampos::Formato;
    FormaCampos forma(cab, c.encabezado, m_cajas, 8);
    // The date column is asked of m_core instead of being named here, unlike the supplier's number
    // and the order, which have fixed columns. An entry without a column takes its text from its
    // lambda.
    forma.ponga({{QStringLiteral("Número:"), {}, 1, F::Texto, true, [&] { return c.prefijo() + QLatin1Char(' ') + c.numero_documento(); }},
                 {QStringLiteral("Fecha:"), c.columna_fecha(), 1, F::Fecha},
                 {QStringLiteral("Proveedor:"), {}, 1, F::Texto, true,
                  [&] { return c.texto(QStringLiteral("TERC_NIT")) + QStringLiteral(" - ") + c.proveedor(); }},
                 {QStringLiteral("Nro. proveedor:"), QStringLiteral("REPR_NUMPROV")},
                 {QStringLiteral("Cotización:"), QStringLiteral("REPR_COTIZACION")},
                 {QStringLiteral("Orden:"), QStringLiteral("REPR_PEDIDO")},
                 {QStringLiteral("Bodega:"), {}, 1, F::Texto, true, [&] { return c.bodega(); }}});
    // The supplier's NIT and name get the widest box, so a long name shows whole.
    cab->setColumnStretch(5, 2);
    // The warehouse's times, only when it recorded them.
    if (const auto e = c.entrega()) {
        const auto fecha = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString(); };
        forma.ponga(QStringLiteral("Fecha Alista:"), fecha(e->fecha_alista));
        // An invalid QTime formats to an empty string, so an hour that was not recorded leaves its
        // box blank without a check.
        forma.ponga(QStringLiteral("Hora Alista:"), e->hora_alista.toString(QStringLiteral("HH:mm:ss")));
        forma.ponga(QStringLiteral("Fecha Conf:"), fecha(e->fecha_conf));
        forma.ponga(QStringLiteral("Hora Conf:"), e->hora_conf.toString(QStringLiteral("HH:mm:ss")));
    }

    // SUBTOTAL has to be defined before the grid is built, since the grid lists it among its
    // columns although the lines do not store it.
    calcule(m_core.lineas, {{QStringLiteral("SUBTOTAL"), [this](int i) { return m_core.subtotal(i); }}});
    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    // Columns that make sense only together share a setting: lot with its expiry date, and
    // inspection level with sample. Hiding one through its setting hides its partner too.
    grilla_lineas(m_grid, &m_core.lineas,
                  {{"RPVD_CODBAR", "Código"},
                   {"RPVD_DESC", "Descripción", true, a.descripcion},
                   {"BODE_COD", "Bodega", true, a.bodega},
                   {"RPVD_CODPROV", "Cod.Prov", true, a.cod_proveedor},
                   {"RPVD_CANT", "Cantidad"},
                   {"RPVD_UNIDAD", "Unidad"},
                   {"RPVD_LOTE", "Lote", true, a.lote},
                   {"LOTE_VENCE", "Vence", true, a.lote},
                   {"RPVD_NIVINS", "Nivel Insp.", true, a.inspeccion},
                   {"RPVD_MUESTRA", "Muestra", true, a.inspeccion},
                   {"RPVD_PRUNIT", "Costo Unit."},
                   {"RPVD_DTOPORC", "Dto%"},
                   {"SUBTOTAL", "Subtotal"},
                   {"RPVD_IVAPORC", "%IVA"},
                   {"RPVD_IVAMONTO", "I.V.A."},
                   {"RPVD_CONSUMO", "Consumo"},
                   {"RPVD_IMPBA", "Imp. Beb. Az."},
                   {"RPVD_IMPUPP", "Imp.UP%"},
                   {"RPVD_IMPUP", "Imp. UltraP."},
                   {"RPVD_TOTAL", "Total"},
                   {"RPVD_COSTONEG", "Costo Neg.", true, a.costo_negociado}},
                  {QStringLiteral("RPVD_CANT"), QStringLiteral("SUBTOTAL"), QStringLiteral("RPVD_IVAMONTO"), QStringLiteral("RPVD_CONSUMO"),
                   QStringLiteral("RPVD_IMPBA"), QStringLiteral("RPVD_IMPUP"), QStringLiteral("RPVD_TOTAL")});
    // For prefix "RP" and number "40" the name is "remiprovRP40".
    m_grid->setProperty("nombre_archivo", QStringLiteral("remiprov") + c.prefijo() + c.numero_documento());
    // A double click opens the notes of the line under it, while F12 opens those of the whole
    // remission.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { notas(true); });

    // Footer totals, in four decimals.
    const auto q = [&](const char *campo) { return TConsRemiProv::cuatro(c.total(campo)); };
    // Discount percentage and amount are joined in one box, both through cuatro(). The goods sum
    // is calculated by m_core; the other figures are looked up by name with total().
    QGridLayout *tot = cajas_totales({{QStringLiteral("Suma Mercancía:"), TConsRemiProv::cuatro(c.suma_mercancia())},
                                      {QStringLiteral("Descuento:"), q("DTOPORC") + QStringLiteral("% ") + q("DTOMONTO")},
                                      {QStringLiteral("Valor Adicional:"), q("ADICIONAL")},
                                      {QStringLiteral("I. V. A."), q("IVAMONTO")},
                                      {QStringLiteral("Imp.B.Azucaradas:"), q("IMPBA")},
                                      {QStringLiteral("Imp. Ultraprocesados:"), q("IMPUP")},
                                      {QStringLiteral("Valor Extra:"), q("EXTRA")},
                                      {QStringLiteral("T O T A L :"), q("TOTAL")}},
                                     5);
    QLineEdit *obs = m_cajas.nueva(QStringLiteral("Observaciones :"), c.texto(QStringLiteral("REPR_OBS")));
    QLineEdit *articulo = m_cajas.nueva(QStringLiteral("Artículo:"), QString());

    // The line panel (F5): warehouse, observations and lot of the current line.
    const PanelLinea linea = panel_linea({{QStringLiteral("Bodega:"), QStringLiteral("BODE_COD")},
                                          {QStringLiteral("Observaciones:"), QStringLiteral("RPVD_OBS")},
                                          {QStringLiteral("Lote:"), QStringLiteral("RPVD_LOTE")}},
                                         3);
    m_panel = linea.caja;
    // From the first line on, "Artículo:" names the current one.
    siga_linea(m_grid, m_core.lineas, [this, articulo, linea] {
        // The captures are copies because this runs on row changes long after cree() has returned;
        // a reference to its locals would no longer be valid.
        articulo->setText(m_core.lineas.text(QStringLiteral("RPVD_DESC")));
        linea.muestre(m_core.lineas);
    });

    QHBoxLayout *fb = nullptr;
    QFrame *botones = fila_botones_salida(&fb);
    // Position 0 puts the last-modification text before the buttons that the row already contains.
    fb->insertWidget(0, new QLabel(QStringLiteral("Ult.modificación: ") + c.auditoria()));
    // Without an available notes window the button is greyed; notas() repeats the check, since F12
    // and the double click reach it too.
    boton_de(QStringLiteral("notas"))->setEnabled(disponible(QStringLiteral("Tfnotasdoc")));
    m_bReplica = boton_de(QStringLiteral("replicainv"));
    // Hidden rather than left out, so boton_replica() has a button to return whatever the setting
    // says.
    m_bReplica->setVisible(a.replicar);
    // An annulled remission is not posted.
    m_bContabil = boton_de(QStringLiteral("contabilidad"));
    m_bContabil->setEnabled(!c.anulado());
    m_bRevision = boton_de(QStringLiteral("revprecios"));

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addLayout(marcas({{QStringLiteral("Imptos incluídos"), c.texto(QStringLiteral("REPR_IMPTOS")) == QLatin1String("S")},
                           {QStringLiteral("Simplificado"), c.texto(QStringLiteral("REPR_SIMPLIFICADO")) == QLatin1String("S")}}));
    lay->addWidget(panel_anulado(QStringLiteral("ANULADA: ") + c.razon(), c.anulado()));
    lay->addWidget(m_grid, 1);
    lay->addWidget(m_panel);
    auto *abajo = new QHBoxLayout;
    auto *izq = new QGridLayout;
    izq->addWidget(new QLabel(QStringLiteral("Observaciones :")), 0, 0);
    izq->addWidget(obs, 0, 1);
    izq->addWidget(new QLabel(QStringLiteral("Artículo:")), 1, 0);
    izq->addWidget(articulo, 1, 1);
    abajo->addLayout(izq, 1);
    abajo->addLayout(tot, 2);
    lay->addLayout(abajo);
    lay->addWidget(botones);
}

// F2 has two meanings. It closes the line panel when the panel is visible and holds the focus;
// with the panel open but the focus in the grid, or nowhere, it prints. If imprima() returns false
// the consult stays open, so the user can try again.
void Tfconsremiprov::imprimir()
{
    if (m_panel->isVisible() && m_panel->isAncestorOf(focusWidget())) {
        m_panel->hide();
        m_grid->setFocus();
        return;
    }
    // The consult closes once its print has been shown.
    if (imprima(TConsRemiProv::kTipo, m_core.id())) cierre(this);
}

// Opens the notes of the remission or of its current line. It returns early if the remission did
// not open or the notes window is unavailable, before anything is handed over.
void Tfconsremiprov::notas(bool de_linea)
{
    if (!m_abierta || !disponible(QStringLiteral("Tfnotasdoc"))) return;
    // Item 0 stands for the whole remission; a line passes its own RPVD_ITEM, so a double click on
    // item 3 hands over 3.
    const int item = de_linea ? m_core.lineas.value(QStringLiteral("RPVD_ITEM")).toInt() : 0;
    NotasDocumento::entregue(TConsRemiProv::kTipo, m_core.id(), item);
    abra(QStringLiteral("Tfnotasdoc"), this);
}

void Tfconsremiprov::revisar_precios()
{
    // Nothing else in this class assigns m_revision, which starts null; it is passed here with the
    // lines, and panel_revision() returns whatever it holds afterwards.
    Tfrevisionprecios::revise(m_revision, this, m_core.lineas);
}
