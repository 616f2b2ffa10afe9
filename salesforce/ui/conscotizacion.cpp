// Over the thin size: a quote may still change here; its header, lines and foot are editors with their own rules.
#include "salesforce/ui/conscotizacion.h"
#include "platform/campodigitado.h"
#include "platform/colorconfigurado.h"
#include "invoicing/listasventa.h"

#include "invoicing/dmfact.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "platform/modelolineas.h"
#include "platform/rounding.h"
#include "platform/windowregistry.h"
#include "sales/ui/vistaventa.h"
#include "salesforce/conscotizacion.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

VELMORA_REGISTER_WINDOW(Tfconscotizacion);

namespace {
using VistaVenta::dinero;

// A box the form may let the user type in; its caption names the value in the typing messages.
QLineEdit *caja(const QString &titulo)
{
    // Boxes start locked. The constructor unlocks them once the rights and settings are known, so
    // a box left out of that step, such as the exchange rate, stays read-only.
    auto *e = new QLineEdit;
    e->setReadOnly(true);
    // remove() changes the string in place, hence the copy of the constant title: "%Dto:" leaves
    // the name "%Dto", which pie() later hands to the number check.
    QString nombre = titulo;
    e->setProperty("titulo", nombre.remove(QLatin1Char(':')));
    return e;
}

// The label takes column `col` and the box the next one, so callers space their boxes two columns
// apart and can find the label again by its position in the grid.
QLineEdit *caja_texto(QGridLayout *g, int fila, int col, const QString &titulo)
{
    g->addWidget(new QLabel(titulo), fila, col);
    QLineEdit *e = caja(titulo);
    g->addWidget(e, fila, col + 1);
    return e;
}
} // namespace

// Builds the window in order: key table, opening of the quote, controls, then values, rights and
// signal handlers. The controls are made even when the quote does not open, because the window is
// only closed afterwards, on the next turn of the event loop.
Tfconscotizacion::Tfconscotizacion(QWidget *parent) : TfconsultaDocumento(parent)
{
    using T = TeclasConsulta;
    // These conditions are evaluated when a key is pressed, not here: at this point the quote has
    // not been opened and m_c holds nothing. That is also why the grid condition tests m_abierta
    // before it touches m_c.
    const auto abierta = [this] { return m_abierta; };
    // Deleting and adding lines: in the grid of a quote that may still change.
    const auto en_grilla = [this] { return grilla->hasFocus() && m_abierta && m_c->editable(); };
    m_teclas = {{Qt::Key_F6, [this] { VistaVenta::datos_adicionales(this, *m_c, fila()); }, Qt::ShiftModifier, abierta},
                {Qt::Key_F8, [this] { VistaVenta::muestre_peso(m_paneles, *m_c); }, Qt::ShiftModifier, abierta},
                {Qt::Key_F11, [this] { VistaVenta::muestre_utilidad(m_paneles, *m_c); }, Qt::ShiftModifier, abierta},
                {Qt::Key_Delete,
                 [this] {
                     // guarded() covers only the deletion. The refresh after it runs whatever the
                     // answer or the outcome, so the grid shows the lines the quote really holds.
                     if (dialogs().yesNo(QStringLiteral("¿Borrar el ítem?"), false))
                         FbConnection::guarded([&] { m_c->borre_linea(fila()); });
                     muestre();
                 },
                 Qt::ControlModifier, en_grilla},
                {Qt::Key_F9, [this] { buscar_articulo(); }},
                {Qt::Key_F5,
                 [this] {
                     // F5 first closes the weight panel, then the profit panel; only with neither
                     // visible does it open the line box.
                     if (m_paneles.pPeso->isVisible()) m_paneles.pPeso->hide();
                     else if (m_paneles.pUtilidad->isVisible()) m_paneles.pUtilidad->hide();
                     else if (m_abierta) {
                         // The box is filled from the current row before it is shown, so that it
                         // does not appear with the texts of another line.
                         linea_actual();
                         m_paneles.pLinea->show();
                         m_paneles.eReferencia->setFocus();
                     }
                 }},
                {Qt::Key_Escape,
                 [this] {
                     // Each Escape closes one thing, in the order weight, profit, line box; only
                     // when none of them is visible does it leave the window. With the weight
                     // panel over an open line box, leaving takes three presses.
                     if (m_paneles.pPeso->isVisible()) m_paneles.pPeso->hide();
                     else if (m_paneles.pUtilidad->isVisible()) m_paneles.pUtilidad->hide();
                     else if (m_paneles.pLinea->isVisible()) {
                         m_paneles.pLinea->hide();
                         grilla->setFocus();
                     } else salir();
                 }},
                {Qt::Key_Insert,
                 [this] {
                     FbConnection::guarded([&] {
                         const int f = m_c->nueva_linea();
                         // The refresh comes before the selection because the model must know the
                         // new row before an index to it can be made. A negative row number means
                         // there is no new line to go to.
                         muestre();
                         if (f >= 0) grilla->setCurrentIndex(modelo->index(f, 0));
                     });
                 },
                 Qt::NoModifier, en_grilla},
                T::boton(QStringLiteral("F2: Grabar"), QStringLiteral("SBGrabar"), [this] { grabar(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("SpeedButton1"), [this] { imprimir(); }),
                T::boton(QStringLiteral("F7:Cruces"), QStringLiteral("bCruces"), [this] { if (m_abierta) VistaVenta::cruces(this, *m_c); }, Qt::Key_F7),
                T::boton(QStringLiteral("F12:Notas"), QStringLiteral("bNotas"), [this] { if (m_abierta) VistaVenta::notas(this, *m_c); }, Qt::Key_F12),
                T::boton(QStringLiteral("Descuentos"), QStringLiteral("bDescuentos"), [this] { descuentos(); }),
                T::boton(QStringLiteral("Editar cliente"), QStringLiteral("bCliente"), [this] { if (m_abierta) VistaVenta::editar_cliente(this, *m_c); }),
                // The purchases of the article stay disabled: nothing enables them.
                T::boton(QStringLiteral("F11:Ult.Compras"), QStringLiteral("bCompras"), {}),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("SBSalir"), [this] { salir(); })};
    setWindowTitle(QStringLiteral("Consulta de cotizaciones"));
    setObjectName(QStringLiteral("Tfconscotizacion"));
    m_c = std::make_unique<TConsCotizacion>();
    // Starts as Error so that, if abra() fails before the assignment, the window treats the quote
    // as not opened.
    TConsCotizacion::Apertura a = TConsCotizacion::Apertura::Error;
    FbConnection::guarded([&] { a = m_c->abra(); });
    m_abierta = a == TConsCotizacion::Apertura::Abierta;
    TConsCotizacion &c = *m_c;

    auto *v = new QVBoxLayout(this);
    // Stays hidden until muestre() finds that the quote was passed on to another document.
    lDestino = new QLabel;
    lDestino->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lDestino->hide();
    v->addWidget(lDestino);
    auto *g = new QGridLayout;
    v->addLayout(g);
    // The header: what the user may change is an editor of its own, the rest read from the quote.
    eFecha = caja(QStringLiteral("Fecha:"));
    eValidez = caja(QStringLiteral("Validez:"));
    cVendedor = new QComboBox;
    cPuntoVenta = new QComboBox;
    using F = FormaCampos::Formato;
    FormaCampos(g, c.encabezado, m_cajas, 6)
        .ponga({{QStringLiteral("Cotización:"), {}, 1, F::Texto, true,
                 [&] { return m_abierta ? c.prefijo() + QLatin1Char(' ') + c.numero() : QString(); }},
                {QStringLiteral("Fecha:"), {}, 1, F::Texto, true, {}, eFecha},
                {QStringLiteral("Validez:"), {}, 1, F::Texto, true, {}, eValidez},
                {QStringLiteral("Cliente:"), QStringLiteral("TERC_NIT")},
                {QStringLiteral("Nombre:"), QStringLiteral("COTI_NOMTERC")},
                {QStringLiteral("Sucursal:"), QStringLiteral("COTI_SUCURSAL")},
                {QStringLiteral("Vendedor:"), {}, 1, F::Texto, true, {}, cVendedor},
                {QStringLiteral("Punto de venta:"), {}, 1, F::Texto, true, {}, cPuntoVenta},
                {QStringLiteral("Orden C.:"), QStringLiteral("COTI_ORDENC")}});
    kImptos = new QCheckBox(QStringLiteral("Imptos incluídos"));
    kImptos->setEnabled(false);
    g->addWidget(kImptos, 3, 0, 1, 2);
    eTrm = caja_texto(g, 3, 2, QStringLiteral("Tasa cambio:"));
    g->addWidget(new QLabel(QStringLiteral("Observaciones:")), 4, 0);
    eObs = new QPlainTextEdit;
    eObs->setMaximumHeight(50);
    g->addWidget(eObs, 4, 1, 1, 5);

    grilla = new DbGrid(this);
    grilla->setObjectName(QStringLiteral("DBGrid1"));
    v->addWidget(grilla, 1);
    lRef = new QLabel;
    v->addWidget(lRef);

    // The foot: the boxes at their places, the figures between them.
    auto *p = new QGridLayout;
    v->addLayout(p);
    // Each entry gives the address of a member, its caption and its place; the loop creates the
    // box and stores it through that address. Only the first entry names std::tuple: it fixes the
    // type that the plain braces after it are converted to. Inside the loop `c` is a grid column
    // and hides the quote.
    for (const auto &[e, titulo, f, c] : {std::tuple{&eDtoPorc, "%Dto:", 0, 2}, {&eDtoMonto, "Descuento:", 0, 4},
                                          {&eAdicional, "Valor Adicional:", 0, 6}, {&eExtra, "Valor Extra:", 1, 2},
                                          {&eRtFtePorc, "%Rte.Fte:", 2, 0}, {&eRtFte, "Rte.Fuente:", 2, 2},
                                          {&eRtIvaPorc, "%Rte.IVA:", 2, 4}, {&eRtIva, "Rte.IVA:", 2, 6},
                                          {&eRtIcaPorc, "Rte.ICA x mil:", 3, 0}, {&eRtIca, "Rte.ICA:", 3, 2},
                                          {&eProntoPorc, "%Pronto pago:", 4, 0}, {&eProntoMonto, "Pronto pago:", 4, 2},
                                          {&eProntoFecha, "Hasta:", 4, 4}, {&eDto1, "Descuento 1:", 5, 0},
                                          {&eDto2, "Descuento 2:", 5, 2}, {&eDto3, "Descuento 3:", 5, 4}})
        *e = caja_texto(p, f, c, QString::fromUtf8(titulo));
    // Each figure spans two columns, the room of a label and its box, which keeps it aligned with
    // the boxes of the same grid.
    for (const auto &[l, f, c, negrilla] : {std::tuple{&lSuma, 0, 0, false}, {&lIva, 1, 0, false}, {&lInalc, 1, 4, false},
                                            {&lTotal, 1, 6, true}, {&lNeto, 3, 6, true}}) {
        *l = new QLabel;
        if (negrilla) (*l)->setStyleSheet(QStringLiteral("font-weight: bold"));
        p->addWidget(*l, f, c, 1, 2);
    }

    VistaVenta::Forma forma;
    forma.anulado = QStringLiteral("ANULADA");
    forma.continua_peso = QStringLiteral("F5:Continua");
    forma.solo_lectura = false;
    forma.alto_notas = 60;
    m_paneles = VistaVenta::construya(this, v, forma);

    auto *ult = new QHBoxLayout;
    ult->addWidget(new QLabel(QStringLiteral("Ult.modificación:")));
    lAuditoria = new QLabel;
    ult->addWidget(lAuditoria, 1);
    v->addLayout(ult);
    v->addWidget(fila_botones());
    // The lookups use the names given in the key table and come after fila_botones(), which makes
    // the row of buttons.
    bGrabar = boton_de(QStringLiteral("SBGrabar"));
    bImprimir = boton_de(QStringLiteral("SpeedButton1"));
    bDescuentos = boton_de(QStringLiteral("bDescuentos"));
    boton_de(QStringLiteral("bCompras"))->setEnabled(false);
    // Both objects are needed: key presses reach the grid itself, while mouse events go to its
    // viewport.
    grilla->installEventFilter(this);
    grilla->viewport()->installEventFilter(this);
    Ventanas::dimensione_hija(this, 140, 140);

    // The window cannot be closed inside its own constructor, so the closing waits for the event
    // loop. Nothing below runs in this case: there is no line model and no handler is connected,
    // which is why the other methods test m_abierta before they use either.
    if (!m_abierta) {
        QTimer::singleShot(0, this, [this] { Ventanas::cierre(this); });
        return;
    }

    auto t = [&](const char *col) { return c.encabezado.value(QLatin1String(col)).toString().trimmed(); };
    // Whatever is not "N" ticks the box, an empty value included.
    kImptos->setChecked(t("COTI_IMPTOS") != QLatin1String("N"));
    const TConsCotizacion::Ajustes &aj = c.ajustes();
    eTrm->setVisible(aj.tasa_cambio);
    // The item at column 2 is the label that caja_texto() put beside the box; it is hidden too, or
    // the caption would remain with nothing next to it.
    g->itemAtPosition(3, 2)->widget()->setVisible(aj.tasa_cambio);
    // The codes are stored as integers because findData() below looks for an integer.
    FbConnection::guarded([&] {
        for (const ParCodigo &r : ListasVenta::vendedores()) cVendedor->addItem(r.nombre, r.codigo.toInt());
        for (const ParCodigo &r : ListasVenta::puntos_venta()) cPuntoVenta->addItem(r.nombre, r.codigo.toInt());
    });
    // A code that is not in the list gives index -1, which leaves the combo box blank instead of
    // showing somebody else's name.
    cVendedor->setCurrentIndex(cVendedor->findData(c.encabezado.value(QStringLiteral("VEND_COD")).toInt()));
    cPuntoVenta->setCurrentIndex(cPuntoVenta->findData(c.encabezado.value(QStringLiteral("PTVT_ID")).toInt()));

    // The lines: editable with option 53, as the settings say.
    using Col = ModeloLineas::Columna;
    QList<Col> cols;
    // Read once: the rights of the columns and boxes are set from this value and do not follow
    // later changes. The foot discount is the exception, since muestre() can still lock it.
    const bool ed = c.editable();
    // `si` decides whether the column exists at all and `editable` whether it may be typed in,
    // which also needs an editable quote. A column left out moves the following ones: the price
    // list is column 5 with the factor and 4 without it. Later columns must therefore be found by
    // field name, not by number.
    auto col = [&](bool si, const char *f, const char *ti, Col::Tipo tipo, bool editable) {
        if (!si) return;
        Col x;
        x.campo = QLatin1String(f);
        x.titulo = QString::fromUtf8(ti);
        x.tipo = tipo;
        x.solo_lectura = !(ed && editable);
        if (tipo == Col::Numero) x.decimales = 2;
        cols << x;
    };
    // These first four columns are present under every setting. eventFilter() relies on it when it
    // tests for columns 0, 2 and 3, so a column inserted among them, or a change of their order,
    // must be matched there.
    col(true, "CTDE_CODBAR", "Artículo", Col::Texto, true);
    col(true, "CTDE_DESC", "Descripción", Col::Texto, true);
    col(true, "CTDE_CANT", "Cantidad", Col::Numero, true);
    col(true, "CTDE_UNIDAD", "Unidad", Col::Texto, false);
    col(aj.factor, "CTDE_FACTOR", "Factor", Col::Numero, false);
    col(true, "LIPR_COD", "Lista", Col::Numero, aj.lista_editable);
    col(true, "CTDE_PRUNIT", "Precio Unit.", Col::Numero, aj.precio_editable);
    col(aj.descuento, "CTDE_DTOPORC", "%Dto", Col::Numero, true);
    // A maximum for the first discount is enough to show this column and open it. With the
    // additional discounts off and a maximum of 5, Dto.1 appears and can be typed in while Dto.2
    // and Dto.3 are absent.
    col(aj.descuentos_adicionales || aj.maximo_dto1 != 0, "CTDE_DTO1", "Dto.1",
        Col::Numero, aj.maximo_dto1 != 0 || aj.modificar_adicionales);
    col(aj.descuentos_adicionales, "CTDE_DTO2", "Dto.2", Col::Numero, aj.modificar_adicionales);
    col(aj.descuentos_adicionales, "CTDE_DTO3", "Dto.3", Col::Numero, aj.modificar_adicionales);
    col(true, "CTDE_TIVA", "T.Iva", Col::Campo, false);
    col(true, "CTDE_IVAPORC", "%IVA", Col::Numero, false);
    col(true, "CTDE_IVAMONTO", "I.V.A.", Col::Numero, false);
    col(aj.consumo, "CTDE_CONSUMO", "Consumo", Col::Numero, false);
    col(true, "CTDE_TOTAL", "Total", Col::Numero, false);
    // Corrects what the helper set for numeric columns: a price list is a code, so it shows as 3
    // and not as 3.00. The description takes its background from the configured colour.
    for (Col &x : cols) {
        if (x.campo == QLatin1String("LIPR_COD")) x.decimales = 0;
        if (x.campo == QLatin1String("CTDE_DESC")) x.fondo = ColorConfigurado::lea(aj.color_descripcion);
    }
    // The model works directly on the quote's own lines, with no copy in between, so after a
    // change it only has to be told to refresh, as muestre() does.
    modelo = new ModeloLineas(&c.lineas, this);
    modelo->setColumnas(cols);
    // What is typed in a cell goes through asigne_celda(), where the quote applies its rules; the
    // result tells the model whether the value was taken.
    modelo->asigne = [this](int f, const QString &campo, const QVariant &val) { return asigne_celda(f, campo, val); };
    grilla->setModelo(modelo);
    grilla->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing in a cell edits it; F2 stays the form's save.
    grilla->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grilla->resizeColumnsToContents();
    // Must follow resizeColumnsToContents(), which would otherwise replace this width.
    if (const int d = modelo->columna(QStringLiteral("CTDE_DESC")); d >= 0) grilla->setColumnWidth(d, 260);
    grilla->setProperty("nombre_archivo", c.archivo_grilla());
    Ventanas::estilo_grilla(grilla);
    // Connected after the model is set, because a view gets a new selection model together with
    // its model and a connection made earlier would be left on the old one.
    connect(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linea_actual(); });

    // Header and foot boxes: editable as the right and the settings say.
    const bool gr = c.grabable();
    // Two rights are at work here. `gr`, that the quote can be saved, opens the validity and the
    // remarks; `ed`, that its contents can be edited, is needed for the date, the salesperson, the
    // point of sale, the discounts and the withholdings.
    eFecha->setReadOnly(!(ed && aj.fecha_editable));
    eValidez->setReadOnly(!gr);
    eObs->setReadOnly(!gr);
    cVendedor->setEnabled(ed);
    cPuntoVenta->setEnabled(ed);
    eDtoPorc->setReadOnly(!(ed && aj.pie_descuento));
    eDtoMonto->setReadOnly(!(ed && aj.pie_descuento_monto));
    eAdicional->setEnabled(aj.adicional);
    eExtra->setEnabled(aj.extra);
    for (QLineEdit *e : {eRtFtePorc, eRtIvaPorc, eRtIcaPorc, eRtFte, eRtIva, eRtIca}) e->setReadOnly(!ed);
    // With a maximum of 0 the prompt-payment boxes are disabled whatever the editing right says.
    for (QLineEdit *e : {eProntoPorc, eProntoMonto, eProntoFecha}) {
        e->setReadOnly(!ed);
        e->setEnabled(aj.maximo_pronto_pago != 0);
    }
    m_paneles.eReferencia->setReadOnly(!ed);
    m_paneles.eObs->setReadOnly(!ed);
    // The filter gives these two boxes the window's keys and lets it notice when the focus leaves
    // them, which closes the line box.
    m_paneles.eReferencia->installEventFilter(this);
    m_paneles.eObs->installEventFilter(this);
    lInalc->setVisible(aj.impuesto_nacional);
    // The sums of the three additional line discounts, with their columns.
    for (int col : {0, 2, 4})
        for (int k : {0, 1})
            if (QLayoutItem *i = p->itemAtPosition(5, col + k)) i->widget()->setVisible(aj.descuentos_adicionales);
    // Exactly one of the two F2 buttons is visible, and it matches what grabar() does with the
    // key: save a quote that can be saved, print one that cannot.
    bGrabar->setVisible(gr);
    bImprimir->setVisible(!gr);
    bDescuentos->setVisible(aj.boton_descuentos && ed);

    for (const auto &[e, campo] : {std::pair{eDtoPorc, "COTI_DTOPORC"}, {eDtoMonto, "COTI_DTOMONTO"}, {eRtFtePorc, "COTI_RTFTEPORC"},
                                   {eRtFte, "COTI_RTFTEMONTO"}, {eRtIvaPorc, "COTI_RTIVAPORC"}, {eRtIva, "COTI_RTIVAMONTO"},
                                   {eRtIcaPorc, "COTI_RTICAPORC"}, {eRtIca, "COTI_RTICAMONTO"}, {eProntoPorc, "COTI_DTOFPOR"},
                                   {eProntoMonto, "COTI_DTOFMONTO"}})
        pie(e, QString::fromLatin1(campo));
    // An empty box stores 0, since the failed conversion leaves 0 in `d` and only a text that is
    // not blank is refused. So "30" stores 30, "" stores 0, and "30d" brings the message and
    // leaves the stored value alone.
    connect(eValidez, &QLineEdit::editingFinished, this, [this] {
        if (m_mostrando || eValidez->isReadOnly()) return;
        bool ok = false;
        const int d = eValidez->text().trimmed().toInt(&ok);
        if (!ok && !eValidez->text().trimmed().isEmpty()) {
            dialogs().warning(QStringLiteral("'") + eValidez->text() + QStringLiteral("' no es un valor entero válido"));
        } else {
            m_c->asigne_encabezado(QStringLiteral("COTI_VALIDEZ"), d);
        }
        muestre();
    });
    // One handler for both dates; the column decides which name the message uses. The inner
    // function copies the box and the column name because it outlives this call.
    auto fecha = [this](QLineEdit *e, const QString &campo) {
        connect(e, &QLineEdit::editingFinished, this, [this, e, campo] {
            if (m_mostrando || e->isReadOnly()) return;
            const ValorDigitado d = Digitado::fecha(campo == QLatin1String("COTI_FECHA") ? QStringLiteral("Fecha") : QStringLiteral("Hasta"),
                                                    e->text().trimmed());
            // The quote is changed only after the typed date is accepted; a refused one leaves the
            // header as it was.
            if (acepte_campo(d, e)) FbConnection::guarded([&] { m_c->asigne_encabezado(campo, d.valor.toDate()); });
            muestre();
        });
    };
    fecha(eFecha, QStringLiteral("COTI_FECHA"));
    fecha(eProntoFecha, QStringLiteral("COTI_DTOFFECHA"));
    // A plain text editor has no signal for the end of editing, so each change is stored at once.
    // Without the m_mostrando test, the text that muestre() puts in the box would be written back
    // to the quote as if the user had typed it.
    connect(eObs, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_mostrando && !eObs->isReadOnly()) m_c->asigne_encabezado(QStringLiteral("COTI_OBS"), eObs->toPlainText());
    });
    // activated is sent only for a choice made by the user, not when the code sets the index, so
    // this handler needs no m_mostrando test.
    connect(cVendedor, &QComboBox::activated, this,
            [this] { m_c->asigne_encabezado(QStringLiteral("VEND_COD"), cVendedor->currentData()); });
    connect(cPuntoVenta, &QComboBox::activated, this,
            [this] { m_c->asigne_encabezado(QStringLiteral("PTVT_ID"), cPuntoVenta->currentData()); });
    // The text goes to the line that is current when the editing ends, the same one linea_actual()
    // filled the box from.
    connect(m_paneles.eReferencia, &QLineEdit::editingFinished, this, [this] {
        if (!m_mostrando && !m_paneles.eReferencia->isReadOnly()) m_c->asigne(fila(), QStringLiteral("CTDE_REFERENCIA"), m_paneles.eReferencia->text());
    });
    connect(m_paneles.eObs, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_mostrando && !m_paneles.eObs->isReadOnly()) m_c->asigne(fila(), QStringLiteral("CTDE_OBS"), m_paneles.eObs->toPlainText());
    });
    // The first fill comes last in the set-up, with the model, the rights and the handlers in
    // place; m_mostrando keeps it from counting as typing.
    muestre();
    // Focus and cursor are set on the next turn of the event loop, after the constructor has
    // ended. The cursor starts on the quantity of the first line; a quote without lines only gets
    // the focus.
    QTimer::singleShot(0, this, [this] {
        grilla->setFocus();
        if (modelo->rowCount() > 0) grilla->setCurrentIndex(modelo->index(0, modelo->columna(QStringLiteral("CTDE_CANT"))));
    });
}

// Defined here, where TConsCotizacion is a complete type, as the owning pointer needs in order to
// delete it.
Tfconscotizacion::~Tfconscotizacion() = default;

// A foot box: a typed number runs its rule; a text that is no number is refused with a word.
void Tfconscotizacion::pie(QLineEdit *e, const QString &campo)
{
    connect(e, &QLineEdit::editingFinished, this, [this, e, campo] {
        // isModified() is true only after the user has typed. Without that test, just passing
        // through a box would store its rounded text: a discount of 10.3333 shown as 10.33 would
        // become 10.33.
        if (m_mostrando || e->isReadOnly() || !e->isModified()) return;
        // Cleared before the refresh because muestre() does not touch a focused box that is marked
        // as modified. After Enter the focus stays in the box, and this is what lets the
        // recomputed figure, or the stored one after a refusal, replace the typed text.
        e->setModified(false);
        const ValorDigitado d = Digitado::numero(e->property("titulo").toString(), e->text());
        if (Digitado::acepte(d)) FbConnection::guarded([&] { m_c->asigne_encabezado(campo, d.valor); });
        muestre();
    });
}

int Tfconscotizacion::fila() const
{
    return VistaVenta::fila(grilla);
}

// Copies the quote to the controls, and is called after each operation that may have changed it.
// m_mostrando stays on meanwhile so that the handlers do not take the texts being set for the
// user's typing.
void Tfconscotizacion::muestre()
{
    if (!m_abierta) return;
    m_mostrando = true;
    TConsCotizacion &c = *m_c;
    auto n = [&](const char *col) { return c.encabezado.value(QLatin1String(col)).toDouble(); };
    auto ponga = [](QLineEdit *e, const QString &t) {
        // A box the user is typing in keeps the text; any other, the focused box a Tab just
        // reached included, shows the recomputed figure.
        if (!e->hasFocus() || !e->isModified()) e->setText(t);
    };
    ponga(eFecha, c.fecha().toString(QStringLiteral("yyyy/MM/dd")));
    ponga(eValidez, c.encabezado.value(QStringLiteral("COTI_VALIDEZ")).toString());
    ponga(eTrm, NumberMask::plain(n("COTI_TRM"), 2));
    // The remarks are left alone while they have the focus: setPlainText() would send the cursor
    // back to the start in the middle of typing. What was typed is already in the quote.
    if (!eObs->hasFocus()) eObs->setPlainText(c.encabezado.value(QStringLiteral("COTI_OBS")).toString());
    lSuma->setText(QStringLiteral("Suma Mercancía: ") + dinero(c.suma_mercancia()));
    ponga(eDtoPorc, NumberMask::plain(n("COTI_DTOPORC"), 2));
    ponga(eDtoMonto, dinero(n("COTI_DTOMONTO")));
    ponga(eAdicional, dinero(n("COTI_ADICIONAL")));
    lIva->setText(QStringLiteral("I.V.A.: ") + dinero(n("COTI_IVAMONTO")));
    ponga(eExtra, dinero(n("COTI_EXTRA")));
    lInalc->setText(QStringLiteral("Imp.Nal. al Consumo: ") + dinero(c.impuesto_nacional()));
    lTotal->setText(QStringLiteral("Total: ") + dinero(n("COTI_TOTAL")));
    ponga(eRtFtePorc, NumberMask::plain(n("COTI_RTFTEPORC"), 4));
    ponga(eRtFte, dinero(n("COTI_RTFTEMONTO")));
    ponga(eRtIvaPorc, NumberMask::plain(n("COTI_RTIVAPORC"), 4));
    ponga(eRtIva, dinero(n("COTI_RTIVAMONTO")));
    ponga(eRtIcaPorc, NumberMask::plain(n("COTI_RTICAPORC"), 4));
    ponga(eRtIca, dinero(n("COTI_RTICAMONTO")));
    ponga(eProntoPorc, NumberMask::plain(n("COTI_DTOFPOR"), 4));
    ponga(eProntoMonto, dinero(n("COTI_DTOFMONTO")));
    ponga(eProntoFecha, c.encabezado.value(QStringLiteral("COTI_DTOFFECHA")).toDate().toString(QStringLiteral("yyyy/MM/dd")));
    ponga(eDto1, dinero(n("COTI_DTOIT1")));
    ponga(eDto2, dinero(n("COTI_DTOIT2")));
    ponga(eDto3, dinero(n("COTI_DTOIT3")));
    lNeto->setText(QStringLiteral("Neto a pagar: ") + dinero(c.neto_pagar()));
    // This works one way: the two boxes are locked here when the quote asks for it, and nothing in
    // a later refresh opens them again.
    if (c.descuento_solo_lectura()) {
        eDtoPorc->setReadOnly(true);
        eDtoMonto->setReadOnly(true);
    }
    lAuditoria->setText(c.auditoria());
    VistaVenta::muestre_anulado(m_paneles, c);
    lDestino->setText(c.destino().isEmpty() ? QString() : QStringLiteral("Cotización pasada a ") + c.destino());
    lDestino->setVisible(!c.destino().isEmpty());
    modelo->refresque();
    // Must be off before linea_actual(), which does nothing while it is on.
    m_mostrando = false;
    linea_actual();
}

// Fills the line box and the reference label from the current row. The flag does two jobs: it
// skips the call when the cursor moves during muestre(), which calls this at its end anyway, and
// it keeps the filled texts from being stored in the line.
void Tfconscotizacion::linea_actual()
{
    if (!m_abierta || m_mostrando) return;
    m_mostrando = true;
    VistaVenta::muestre_linea(m_paneles, lRef, *m_c, fila());
    m_mostrando = false;
}

// Takes a typed cell value along one of three paths: the whole selected column, an article search,
// or the single line. The result stays false if an error interrupts the work or a search is
// opened, since neither has put the typed value in the cell.
bool Tfconscotizacion::asigne_celda(int f, const QString &campo, const QVariant &valor)
{
    bool ok = false;
    FbConnection::guarded([&] {
        // A whole column selected: the value goes to every line (the discount capped by each article only).
        const QModelIndexList columnas = grilla->selectionModel()->selectedColumns();
        const int col = modelo->columna(campo);
        // Only the discount and the price list can fill a column. With another column selected,
        // just the edited line changes.
        if ((campo == QLatin1String("CTDE_DTOPORC") || campo == QLatin1String("LIPR_COD")) && !columnas.isEmpty() &&
            columnas.first().column() == col) {
            m_c->rellene(campo, valor);
            ok = true;
            return;
        }
        // "?torn" opens the search with the text "torn". The cell keeps its value for now; the
        // chosen article arrives later through activacion().
        if (campo == QLatin1String("CTDE_CODBAR") && valor.toString().startsWith(QLatin1Char('?'))) {
            fdmart->texto_busqueda = valor.toString().mid(1);
            buscar_articulo();
            return;
        }
        ok = m_c->asigne(f, campo, valor);
    });
    // Runs after each of the three paths, because a return above leaves only the inner function.
    // One cell can change the totals and the foot as well.
    muestre();
    return ok;
}

// The action of F2: a quote that can no longer be saved is printed instead. After a successful
// save the window closes; after a failed one it stays open with the data as typed.
void Tfconscotizacion::grabar()
{
    if (!m_abierta) return;
    if (!m_c->grabable()) {
        imprimir();
        return;
    }
    // Starts as Error so that a save interrupted by a failure is not taken for a success.
    TConsCotizacion::Grabacion g = TConsCotizacion::Grabacion::Error;
    FbConnection::guarded([&] { g = m_c->grabe(); });
    if (g == TConsCotizacion::Grabacion::Grabada) {
        // The quote goes to its print; without one the user is told the quote was saved and
        // that it cannot be printed here. The form closes either way.
        const QString &impresion = m_c->tipo_documento().ventana_impresion;
        if (Ventanas::disponible(impresion))
            Ventanas::abra(impresion, this, Ventanas::modal());
        else
            dialogs().message(DialogService::Information,
                              QStringLiteral("Cotización grabada. La impresión de cotizaciones no está disponible en esta versión."));
        Ventanas::cierre(this);
        return;
    }
    muestre();
    // The quote names the header column it lacks, and the cursor goes to its control. Another
    // name, or none, leaves the focus where it was.
    const QString falta = m_c->campo_faltante();
    if (falta == QLatin1String("VEND_COD")) cVendedor->setFocus();
    else if (falta == QLatin1String("COTI_FECHA")) eFecha->setFocus();
    else if (falta == QLatin1String("PTVT_ID")) cPuntoVenta->setFocus();
}

// Prints by document type and id, so the paper shows the stored quote and not the contents of this
// window, and then closes.
void Tfconscotizacion::imprimir()
{
    if (!m_abierta) return;
    imprima(TConsCotizacion::kTipo, m_c->id());
    Ventanas::cierre(this);
}

void Tfconscotizacion::descuentos()
{
    if (!m_abierta) return;
    // The refresh after this runs even when the repricing fails, so the screen shows what the
    // quote holds at that moment.
    FbConnection::guarded([&] { m_c->precios_por_grupo(); });
    muestre();
}

// Opens the article search and returns without a result. The choice comes back in
// fdm->articulo_seleccionado, and the function passed to the search calls activacion() to collect
// it.
void Tfconscotizacion::buscar_articulo()
{
    if (!m_abierta || !m_c->editable()) return;
    fdm->busqueda_ventas = true;
    // Marks that a search was asked for from here; activacion() ignores calls that come without
    // it.
    m_grillaEnfocada = true;
    // The function handed to the search may be called after this window is gone. The guarded
    // pointer is null by then, and the call does nothing.
    QPointer<Tfconscotizacion> yo(this);
    if (!Ventanas::abra(QStringLiteral("TFBuscarti"), this, Ventanas::hija([yo] {
            if (yo) yo->activacion();
        }))) {
        // When the search does not open, a code left from an earlier choice must not pass for its
        // result.
        fdm->articulo_seleccionado.clear();
    }
}

// Collects the article chosen in the search and puts it in a line. The mark is cleared first, so
// one search is answered once.
void Tfconscotizacion::activacion()
{
    if (!m_abierta || !m_grillaEnfocada) return;
    m_grillaEnfocada = false;
    const QString codigo = fdm->articulo_seleccionado.trimmed();
    // The code is copied and then cleared so that the next search, closed without a choice, does
    // not add the same article again.
    fdm->articulo_seleccionado.clear();
    if (codigo.isEmpty() || !m_c->editable()) return;
    FbConnection::guarded([&] {
        // The line under the cursor when it holds no article yet, else a new one.
        int f = fila();
        if (f < 0 || f >= m_c->lineas.recordCount() ||
            !m_c->lineas.rowValue(f, m_c->lineas.fieldIndex(QStringLiteral("ARTI_COD"))).toString().trimmed().isEmpty())
            f = m_c->nueva_linea();
        // Assigned to the same field as a code typed in the grid, so the quote applies the same
        // rules to it. A negative row, when no line could be added, skips this step.
        if (f >= 0) m_c->asigne(f, QStringLiteral("CTDE_CODBAR"), codigo);
        muestre();
        // After the refresh, for the new row must exist in the model first. The cursor lands on
        // the quantity, the next thing to type.
        if (f >= 0) grilla->setCurrentIndex(modelo->index(f, modelo->columna(QStringLiteral("CTDE_CANT"))));
    });
    grilla->setFocus();
}

// Asks only when an open quote has changes that were not saved; answering no keeps the window
// open.
void Tfconscotizacion::salir()
{
    if (m_abierta && m_c->modificada() &&
        !dialogs().yesNo(QStringLiteral("Si cancela ahora perderá los datos no grabados, continuar?"), false))
        return;
    Ventanas::cierre(this);
}

// Watches the grid, its viewport and the two editors of the line box, where it handles the
// window's keys, the double clicks and the loss of focus.
bool Tfconscotizacion::eventFilter(QObject *o, QEvent *e)
{
    // The key table comes first: a key it handles stops here and does not reach the grid or the
    // editor. Ctrl+Delete on a line and F2 depend on this.
    if (e->type() == QEvent::KeyPress && m_teclas.atienda(static_cast<QKeyEvent *>(e))) return true;
    if (m_abierta && e->type() == QEvent::MouseButtonDblClick && o == grilla->viewport()) {
        // On the article column: the article search; on quantity or unit of a line with article: its stock.
        const QModelIndex i = grilla->indexAt(static_cast<QMouseEvent *>(e)->position().toPoint());
        // A double click on the empty area below the lines gives an invalid index and is left to
        // the grid.
        if (i.isValid()) {
            const QString articulo = m_c->lineas.rowValue(i.row(), m_c->lineas.fieldIndex(QStringLiteral("ARTI_COD"))).toString().trimmed();
            if (i.column() == 0) {
                grilla->setCurrentIndex(i);
                buscar_articulo();
                return true;
            }
            // Columns 2 and 3 are the quantity and the unit. A line without an article has no
            // stock to show, so its double click goes on to the grid.
            if ((i.column() == 2 || i.column() == 3) && !articulo.isEmpty()) {
                // The stock window receives the article and the quote's date through these shared
                // fields, so both must be set before it opens.
                fdm->articulo_consulta = articulo;
                fdm->fecha_existencia = m_c->fecha().toString(QStringLiteral("yyyy/MM/dd"));
                Ventanas::abra(QStringLiteral("TFExistencias"), this);
                return true;
            }
        }
    }
    // Leaving the line box hides it and returns to the grid.
    if (e->type() == QEvent::FocusOut && (o == m_paneles.eReferencia || o == m_paneles.eObs)) {
        // The check waits one turn because the new focus may not be settled while this event is
        // handled. Going from the reference to the remarks therefore keeps the box open; going
        // anywhere else hides it.
        QTimer::singleShot(0, this, [this] {
            if (m_paneles.pLinea->isVisible() && !m_paneles.eReferencia->hasFocus() && !m_paneles.eObs->hasFocus()) {
                m_paneles.pLinea->hide();
                grilla->setFocus();
            }
        });
    }
    return QWidget::eventFilter(o, e);
}
