// Over the thin size: 22 header fields, some 30 columns, 12 totals and seven panels of its own (line, weight, profit, reference, pending, tax bases, health sector).
#include "invoicing/ui/consfactventa.h"
#include "invoicing/listasventa.h"
#include "catalog/lecturasarticulo.h"
#include "catalog/listascatalogo.h"
#include "catalog/dmart.h"

#include "accounting/dmcnt.h"
#include "invoicing/dmfact.h"
#include "platform/dialogservice.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "platform/windowregistry.h"
#include "printing/replicaweb.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"
#include "shell/ui/ventanas.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QGroupBox>
#include <QTableWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconsfactventa);

namespace {
// Shared by money amounts and by the quantities of the profit table. With this mask 1234.5 reads
// as 1,234.50; weights and volumes use their own three-decimal mask in muestre_panel.
QString monto(double v)
{
    return NumberMask::format(v, QStringLiteral("#,##0.00"));
}
// A code outside the list gives an empty text, so the field stays blank instead of showing a wrong
// type. A null column never arrives here as 0: muestre turns null into 10 first, which reads as
// "Estándar".
QString tipo_fe(int t)
{
    switch (t) {
    case 10: return QStringLiteral("Estándar");
    case 9: return QStringLiteral("AIU");
    case 11: return QStringLiteral("Mandato");
    case 12: return QStringLiteral("Transporte");
    case 15: return QStringLiteral("Compra divisas");
    case 16: return QStringLiteral("Venta divisas");
    case 2: return QStringLiteral("Sector Salud");
    default: return {};
    }
}
} // namespace

// The form is built in full before access is tested or the invoice is read, so a refused form is
// still a complete widget while it waits to close. The order inside matters: labels are registered
// by campo as the layouts are made, the buttons are looked up after they are placed, and m_abierta
// is set only once the invoice has opened. Until then the actions return without doing anything.
Tfconsfactventa::Tfconsfactventa(QWidget *parent)
    : TfconsultaDocumento(parent), m_consulta(fdm->Velmora), m_lineas(std::make_unique<ClientDataSet>(nullptr, &fdm->Velmora))
{
    // Both helpers use the panel pointer without testing it, so every name passed to them must be
    // one given to nuevo_panel further down. They run on a key press, when the panels already
    // exist.
    const auto visible = [this](const char *n) { return panel(QString::fromLatin1(n))->isVisible(); };
    // Focus goes back to the grid because muestre_panel moved it to the box; without this the
    // arrow keys would not move through the lines after closing.
    const auto oculte = [this](const char *n) {
        panel(QString::fromLatin1(n))->hide();
        m_grilla->setFocus();
    };
    // F2 and F5 close an open box first; Esc the weight and profit boxes, else the form.
    m_teclas = {{Qt::Key_F2,
                 [=, this] {
                     // The same key that closes the pending box also prints, so with the box open
                     // a first F2 only closes it and a second one prints.
                     if (visible("pendiente")) oculte("pendiente");
                     else imprimir();
                 }},
                {Qt::Key_F5,
                 [=, this] {
                     // One press closes one box, the first visible in this order. With "peso" and
                     // "linea" both open, the first F5 closes "peso", the second closes "linea"
                     // and the third opens "linea" again. "pendiente" is left out because F2
                     // closes it.
                     for (const char *n : {"peso", "utilidad", "linea", "referencia", "bases", "salud"})
                         if (visible(n)) return oculte(n);
                     muestre_panel(QStringLiteral("linea"));
                 }},
                {Qt::Key_F7, [this] { cruces(); }},
                {Qt::Key_F8, [this] { rotulos(); }},
                {Qt::Key_F11, [this] { contabilizar(); }},
                {Qt::Key_F12, [this] { notas(); }},
                {Qt::Key_Escape,
                 [=, this] {
                     // Only these two boxes hold Esc back. With just the line detail open, Esc
                     // closes the whole form.
                     if (visible("peso")) oculte("peso");
                     else if (visible("utilidad")) oculte("utilidad");
                     else close();
                 }},
                {Qt::Key_F6,
                 [this] {
                     // The order of the tests matters: the article is handed over only when the
                     // form can be opened, and the form is opened only when the hand-over
                     // succeeds, so no hand-over is left behind for a form that is not there.
                     if (m_abierta && Ventanas::disponible(QStringLiteral("Tfdatosadicart")) && m_consulta.entregue_articulo(linea_actual()))
                         Ventanas::abra(QStringLiteral("Tfdatosadicart"), this);
                 },
                 Qt::ShiftModifier},
                {Qt::Key_F8, [this] { FbConnection::guarded([&] { muestre_panel(QStringLiteral("peso")); }); }, Qt::ShiftModifier},
                {Qt::Key_F10, [this] { m_grilla->setColumnHidden(28, !m_grilla->isColumnHidden(28)); }, Qt::ShiftModifier},
                {Qt::Key_F11, [this] { FbConnection::guarded([&] { muestre_panel(QStringLiteral("utilidad")); }); }, Qt::ShiftModifier},
                {Qt::Key_F12, [this] { FbConnection::guarded([&] { muestre_panel(QStringLiteral("pendiente")); }); }, Qt::ShiftModifier}};
    setObjectName(QStringLiteral("fconsfactventa"));
    setWindowTitle(QStringLiteral("Consulta de factura de venta"));
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 140);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    const struct
    {
        // fila and col give the caption's cell and the field takes the next column: "cufe" at 3, 4
        // has its value at 3, 5. The table uses columns 0 to 5, which leaves column 6 for the
        // customer and health buttons. Each name is also the key that muestre passes to etiqueta,
        // so a rename must be made in both places.
        const char *titulo, *nombre;
        int fila, col;
    } cabecera[] = {
        {"Número:", "numero", 0, 0}, {"Fecha:", "fecha", 0, 2}, {"Vence:", "vence", 0, 4},
        {"Cliente:", "cliente", 1, 0}, {"Suc:", "sucursal", 1, 2}, {"Vendedor:", "vendedor", 1, 4},
        {"Punto de venta:", "punto", 2, 0}, {"Forma pago:", "forma", 2, 2}, {"Medio pago:", "medio", 2, 4},
        {"Tasa cambio:", "tasa", 3, 0}, {"Tipo F.E.:", "tipofe", 3, 2}, {"CUFE:", "cufe", 3, 4},
    };
    for (const auto &c : cabecera) {
        // Captions are decoded as UTF-8 because they carry accents; the names are plain ASCII, so
        // Latin-1 is enough for them.
        auto *titulo = new QLabel(QString::fromUtf8(c.titulo), this);
        // The "t_" prefix lets aplique_opciones find a caption from its field's name and hide the
        // two together. Captions are not in m_campos, so they are reached with findChild.
        titulo->setObjectName(QStringLiteral("t_") + QLatin1String(c.nombre));
        g->addWidget(titulo, c.fila, c.col);
        g->addWidget(campo(QString::fromLatin1(c.nombre)), c.fila, c.col + 1);
    }
    // Fields the settings or the prefix's authorisation show.
    const struct
    {
        const char *titulo, *nombre;
    } opcionales[] = {{"Cotización:", "cotizacion"}, {"Pedido:", "pedido"}, {"Remisión:", "remision"},
                      {"Fecha Ini:", "fechaini"},    {"Fecha fin:", "fechafin"}, {"Entrega:", "entrega"},
                      {"Orden compra:", "ordencompra"}, {"Marca:", "vale"}, {"Convenio:", "convenio"},
                      {"A.Servicio:", "autoserv"}, {"Orden cliente:", "ordencliente"}, {"Proforma:", "proforma"},
                      {"F entrega:", "fentrega"}, {"Imptos incluídos", "ivainc"}, {"F.E. Contado", "contado"}};
    int k = 0;
    for (const auto &c : opcionales) {
        auto *t = new QLabel(QString::fromUtf8(c.titulo), this);
        t->setObjectName(QStringLiteral("t_") + QLatin1String(c.nombre));
        // Three pairs to a row, starting below the four header rows. "fechafin" has k = 4, so it
        // lands on row 4 + 1 = 5 with its caption in column 2 and its value in column 3.
        g->addWidget(t, 4 + k / 3, (k % 3) * 2);
        g->addWidget(campo(QString::fromLatin1(c.nombre)), 4 + k / 3, (k % 3) * 2 + 1);
        ++k;
    }
    bCliente = new QPushButton(QStringLiteral("..."), this);
    bCliente->setObjectName(QStringLiteral("bCliente"));
    // Without focus on click, the grid keeps the keyboard and its current line while the button is
    // used.
    bCliente->setFocusPolicy(Qt::NoFocus);
    bCliente->setMaximumWidth(28);
    bCliente->setEnabled(Ventanas::disponible(QStringLiteral("Tfmodcliente")));
    g->addWidget(bCliente, 1, 6);
    bSalud = new QPushButton(QStringLiteral("Sector salud"), this);
    bSalud->setFocusPolicy(Qt::NoFocus);
    g->addWidget(bSalud, 0, 6);
    // QLabel has no double-click signal, so the form watches the label's events in eventFilter.
    // This has to come after the header loop, which creates the "cliente" label; before it,
    // etiqueta would return null.
    etiqueta(QStringLiteral("cliente"))->installEventFilter(this);
    v->addLayout(g);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Ventanas::estilo_grilla(m_grilla);
    v->addWidget(m_grilla, 1);
    // The current line: its description and its other code.
    auto *actual = new QHBoxLayout;
    actual->addWidget(new QLabel(QStringLiteral("Artículo:"), this));
    // These two values follow the grid's current row; the linea lambda in muestre fills them, not
    // the header assignments.
    actual->addWidget(campo(QStringLiteral("articulo")), 1);
    actual->addWidget(new QLabel(QStringLiteral("Ref:"), this));
    actual->addWidget(campo(QStringLiteral("ref")));
    v->addLayout(actual);
    auto *t = new QGridLayout;
    // Totals four pairs to a row; the captions of the optional ones are named "t_" + field.
    const struct
    {
        // The three "pronto" entries have no caption because their text already holds a date, a
        // percentage and an amount. Position in the list decides the cell, so inserting an entry
        // moves all those after it.
        const char *titulo, *nombre;
    } totales[] = {
        {"Suma Mercancía:", "subtotal"}, {"Ingreso terceros:", "terceros"}, {"Descuento:", "descuento"},
        {"Valor Adicional:", "adicional"}, {"I. V. A.", "iva"}, {"Imp. Ultraprocesados:", "impup"},
        {"Imp. Beb. azucaradas:", "impba"}, {"Decreto 2799", "decreto"}, {"Valor Extra:", "extra"},
        {"T O T A L :", "total"}, {"Ret. Fuente:", "rtefte"}, {"Ret. I.V.A.:", "rteiva"},
        {"Ret. ICA:", "rteica"}, {"AutoRenta:", "autorenta"}, {"Neto a pagar:", "neto"},
        {"Anticipo:", "anticipo"}, {"Ret. Garantia:", "garantia"}, {"Recibido:", "recibido"},
        {"Cambio:", "cambio"}, {"Si paga antes de:", "prontopago"}, {"descuente:", "descuente"},
        {"", "pronto1"}, {"", "pronto2"}, {"", "pronto3"},
        {"Despachar a:", "despacho"}, {"Transportador:", "transp"}, {"Observaciones :", "obs"},
        {"Aut. Covinoc:", "covinoc"}, {"Valor flete:", "flete"}, {"Tercero flete:", "tflete"},
        {"Descuento 1:", "dtoit1"}, {"Descuento 2:", "dtoit2"}, {"Descuento 3:", "dtoit3"},
    };
    int n = 0;
    for (const auto &c : totales) {
        auto *titulo = new QLabel(QString::fromUtf8(c.titulo), this);
        titulo->setObjectName(QStringLiteral("t_") + QLatin1String(c.nombre));
        // Four pairs take eight grid columns. "total" is entry 9, so it goes to row 9 / 4 = 2,
        // with its caption in column (9 % 4) * 2 = 2 and its value in column 3.
        t->addWidget(titulo, n / 4, (n % 4) * 2);
        QLabel *l = campo(QString::fromLatin1(c.nombre));
        if (!QByteArray("obs despacho transp covinoc tflete").contains(c.nombre)) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The name is wrapped in a QByteArray so that == compares the text; on two plain char
        // pointers it would compare addresses.
        if (QByteArray(c.nombre) == "iva") {
            // The VAT amount carries the button of its bases.
            auto *caja = new QHBoxLayout;
            // The stretch gives the spare width to the amount and leaves the button at its small
            // size. The whole box takes the cell the label alone would have had.
            caja->addWidget(l, 1);
            bBases = new QPushButton(QStringLiteral("..."), this);
            bBases->setObjectName(QStringLiteral("bBases"));
            bBases->setFocusPolicy(Qt::NoFocus);
            bBases->setMaximumWidth(28);
            caja->addWidget(bBases);
            t->addLayout(caja, n / 4, (n % 4) * 2 + 1);
        } else {
            t->addWidget(l, n / 4, (n % 4) * 2 + 1);
        }
        ++n;
    }
    v->addLayout(t);
    // Panels shown on request, each hidden again by its button.
    auto *paneles = new QHBoxLayout;
    v->addLayout(paneles);
    // Shortens the panel tables below: the first part is the accented caption, the second the name
    // under which campo registers the label.
    const auto P = [](const char *a, const char *b) { return QPair<QString, QString>(QString::fromUtf8(a), QString::fromLatin1(b)); };
    // Field names in the panels carry a prefix for their panel because all labels share the one
    // map m_campos. The total "anticipo" and the health field "s_anticipo" would otherwise use the
    // same key, and the later one would replace the earlier.
    paneles->addWidget(nuevo_panel(QStringLiteral("linea"), QStringLiteral("Detalle del ítem"), QStringLiteral("F5:Continuar"),
                                   {P("Bodega:", "l_bodega"), P("Referencia:", "l_referencia"), P("Observaciones:", "l_obs"),
                                    P("Lote:", "l_lote")}));
    paneles->addWidget(nuevo_panel(QStringLiteral("peso"), QStringLiteral("Peso y Volumen"), QStringLiteral("F5:Continua"),
                                   {P("Peso Total:", "p_peso"), P("Volumen:", "p_volumen")}));
    // Only the total is declared here; nuevo_panel recognises this panel's name and adds the table
    // of lines to it.
    paneles->addWidget(nuevo_panel(QStringLiteral("utilidad"), QStringLiteral("Utilidad por documento"), QStringLiteral("F5:Continua"),
                                   {P("Utilidad:", "u_total")}));
    paneles->addWidget(nuevo_panel(QStringLiteral("referencia"), QStringLiteral("Referencia factura"), QStringLiteral("F5:Continua"),
                                   {P("Identificación cliente:", "r_detcli"), P("Nombre:", "r_nombre"), P("Transacción:", "r_tr"),
                                    P("Teléfonos:", "r_tel"), P("Dirección:", "r_dir"), P("Ciudad:", "r_ciu"), P("E-mail:", "r_email"),
                                    P("Cod. MIPRES:", "r_mipres"), P("Régimen:", "r_regimen"), P("Categoría:", "r_categoria")}));
    paneles->addWidget(nuevo_panel(QStringLiteral("pendiente"), QStringLiteral("Pendiente entregar"), QStringLiteral("F2:Continua"),
                                   {P("Pendiente:", "e_pendiente"), P("Item:", "e_item")}));
    // The names "b_1" to "b_6" are rebuilt from a counter in muestre_panel, so they must stay
    // numbered without gaps.
    paneles->addWidget(nuevo_panel(QStringLiteral("bases"), QStringLiteral("Bases de IVA"), QStringLiteral("F5:Continuar"),
                                   {P("Exentos:", "b_exentos"), P("Gravados 1:", "b_1"), P("Gravados 2:", "b_2"), P("Gravados 3:", "b_3"),
                                    P("Gravados 4:", "b_4"), P("Gravados 5:", "b_5"), P("Gravados 6:", "b_6"),
                                    P("Imp. Nal Consumo:", "b_inalcm"), P("ICO:", "b_consumo"), P("Imp.B.Azucaradas:", "b_impba"),
                                    P("Imp. Ultraproc.:", "b_impup")}));
    paneles->addWidget(nuevo_panel(QStringLiteral("salud"), QStringLiteral("Datos adicionales sector salud"), QStringLiteral("F5:Continuar"),
                                   {P("Código prestador servicio:", "s_prestador"), P("Modalidad de pago", "s_modpago"),
                                    P("Cobertura - plan servicios:", "s_coplan"), P("Número de contrato:", "s_nrocont"),
                                    P("Número de póliza:", "s_nropoli"), P("Copago:", "s_copago"), P("Cuota moderadora:", "s_cuotam"),
                                    P("Pagos compartidos:", "s_pagocom"), P("Anticipos:", "s_anticipo"),
                                    P("Fecha inicio periodo:", "s_fecini"), P("Fecha final:", "s_fecfin"),
                                    P("Número Prescripción:", "s_mipres"), P("ID de entrega", "s_identrega"),
                                    P("Tipo operación:", "s_tipooper"), P("Causa NO contrato:", "s_causa")}));
    // This label is not made by campo, so it is registered by hand; muestre then finds it under
    // "anulada" like the other fields.
    QLabel *anulada = panel_anulado({}, false, QStringLiteral("anulada"));
    m_campos.insert(anulada->objectName(), anulada);
    v->addWidget(anulada);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Ult.modificación:"), this));
    h->addWidget(campo(QStringLiteral("auditoria")), 1);
    // The buttons run their action directly; the keys above first close an open box.
    using T = TeclasConsulta;
    // The buttons are added to the same m_teclas table that holds the keys. Because they skip the
    // box handling, clicking the print button prints even while the pending box is open, where F2
    // would only close the box. The replica actions have no function of their own, so they test
    // m_abierta here.
    for (const T::Tecla &b :
         {T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("bImprimir"), [this] { imprimir(); }),
          T::boton(QStringLiteral("F11:Contabilidad"), QStringLiteral("bContabilidad"), [this] { contabilizar(); }),
          T::boton(QStringLiteral("F12:Notas"), QStringLiteral("bNotas"), [this] { notas(); }),
          T::boton(QStringLiteral("F8: Rótulos"), QStringLiteral("bRotulos"), [this] { rotulos(); }),
          T::boton(QStringLiteral("F7:Cruces"), QStringLiteral("bCruces"), [this] { cruces(); }),
          T::boton(QStringLiteral("Replica Inv"), QStringLiteral("bReplicaInv"), [this] {
                       if (m_abierta) FbConnection::guarded([&] { m_consulta.replique_existencias(); });
                   }),
          T::boton(QStringLiteral("Replica Fac"), QStringLiteral("bReplicaFac"), [this] {
                       if (m_abierta) FbConnection::guarded([&] { m_consulta.replique_factura(); });
                   }),
          // The web replica has no key of its own.
          T::boton(QStringLiteral("F7:Reg.WEB"), QStringLiteral("bReplicaWeb"),
                   [this] {
                       if (m_abierta) FbConnection::guarded([&] { ReplicaWebFactura::envie(m_consulta.id); });
                   }),
          T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("bSalir"), [this] { close(); })})
        m_teclas.agregue(b);
    botones_en(h);
    v->addLayout(h);
    // The lookup goes by the object names given to T::boton above, so a renamed button must be
    // changed in both places. These lines come after botones_en has received the row, and the
    // enabling below uses the pointers at once.
    bImprimir = boton_de(QStringLiteral("bImprimir"));
    bContabilidad = boton_de(QStringLiteral("bContabilidad"));
    bNotas = boton_de(QStringLiteral("bNotas"));
    bRotulos = boton_de(QStringLiteral("bRotulos"));
    bCruces = boton_de(QStringLiteral("bCruces"));
    bReplicaInv = boton_de(QStringLiteral("bReplicaInv"));
    bReplicaFac = boton_de(QStringLiteral("bReplicaFac"));
    bReplicaWeb = boton_de(QStringLiteral("bReplicaWeb"));
    bSalir = boton_de(QStringLiteral("bSalir"));
    // Forms the program does not have yet stay disabled; the web replica shows with its address.
    bNotas->setEnabled(Ventanas::disponible(QStringLiteral("Tfnotasdoc")));
    // Disabling covers the button only. The F7, F8 and F12 keys still reach the methods, which is
    // why those methods test the window's availability again.
    bRotulos->setEnabled(Ventanas::disponible(QStringLiteral("Tfimprarticulo")));
    bCruces->setEnabled(Ventanas::disponible(QStringLiteral("Tfcrucesdoc")));
    bReplicaWeb->setVisible(!ReplicaWebFactura::direccion().isEmpty());
    connect(bCliente, &QPushButton::clicked, this, &Tfconsfactventa::cliente);
    connect(bBases, &QPushButton::clicked, this, [this] { muestre_panel(QStringLiteral("bases")); });
    connect(bSalud, &QPushButton::clicked, this, [this] { muestre_panel(QStringLiteral("salud")); });

    // Access, then the invoice; the hand-over is cleared whatever the outcome.
    if (!fdm->valide_acceso(QStringLiteral("FACTURACION"), 21)) {
        TipoDocumento::tome_id(31);
        dialogs().warning(ConsFactVenta::sin_acceso());
        // The close is queued for the event loop because the constructor is still running. Closing
        // here directly would come before the caller has shown the window, which could then appear
        // anyway.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // ok starts as false, so only a true result from abra lets the constructor go on; otherwise
    // the form closes through the queued call, as it does when access is refused.
    bool ok = false;
    FbConnection::guarded([&] { ok = m_consulta.abra(); });
    if (!ok) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Lets m_consulta ask for the voucher editor without depending on any window. The voucher's
    // number is left in fdmcnt before the form opens, so it is there when the editor starts; when
    // the accounting module or the form is absent, nothing is handed over.
    m_consulta.abrir_comprobante = [this](const QString &consec) {
        if (!fdmcnt || !Ventanas::disponible(QStringLiteral("Tfedtmovimien"))) return;
        fdmcnt->comprobante_editar = consec;
        Ventanas::abra(QStringLiteral("Tfedtmovimien"), this, Ventanas::modal());
    };
    // Set before muestre, which does not test it. Printing, notes, panels and the other actions
    // all depend on this flag, so it must not be raised on the paths that return above.
    m_abierta = true;
    FbConnection::guarded([&] { muestre(); });
}

// Defined here, where ClientDataSet is a complete type, which the unique_ptr in m_lineas needs in
// order to delete it.
Tfconsfactventa::~Tfconsfactventa() = default;

// Creates a value label and registers it in m_campos, the map through which the rest of the form
// fills and hides fields. Names must be unique across the form: a second insert under the same
// name replaces the entry, and the first label would stay on screen with nothing able to reach it.
// The text can be selected with the mouse, so a long code can be copied.
QLabel *Tfconsfactventa::campo(const QString &nombre, const QString &texto)
{
    auto *l = new QLabel(texto, this);
    l->setObjectName(nombre);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_campos.insert(nombre, l);
    return l;
}

// An unknown name gives a null pointer, and the callers use the result directly. A misspelt field
// name therefore shows up as a crash, not as an empty field.
QLabel *Tfconsfactventa::etiqueta(const QString &nombre) const
{
    return m_campos.value(nombre);
}

// Fills the form from the invoice already held by m_consulta: header, totals, then the lines in
// m_lineas, then the grid. The order of the last part is fixed, since the calculated fields must
// be filled before the grid is bound, the columns must exist before aplique_opciones hides some of
// them, and the row signal can be connected only once the grid has its model.
void Tfconsfactventa::muestre()
{
    const QVariantMap &f = m_consulta.factura;
    // Readers for one column of the invoice as text, date and amount. A missing or null column
    // does no harm: text and date come out empty and an amount comes out as zero. The trim removes
    // the padding of fixed-length columns.
    const auto s = [&](const char *c) { return f.value(QString::fromLatin1(c)).toString().trimmed(); };
    const auto d = [&](const char *c) { return f.value(QString::fromLatin1(c)).toDate().toString(QStringLiteral("yyyy/MM/dd")); };
    const auto m = [&](const char *c) { return monto(f.value(QString::fromLatin1(c)).toDouble()); };
    etiqueta("numero")->setText(s("PREF_PRE") + QLatin1Char(' ') + s("FACT_NUMERO"));
    etiqueta("fecha")->setText(d("FACT_FECHA"));
    etiqueta("vence")->setText(d("FACT_VENCE"));
    etiqueta("cliente")->setText(s("TERC_NIT") + QLatin1Char(' ') + s("FACT_NOMCLIENTE"));
    etiqueta("sucursal")->setText(s("FACT_SUCURSAL"));
    etiqueta("vendedor")->setText(ListasVenta::nombre_vendedor(f.value(QStringLiteral("VEND_COD"))));
    etiqueta("punto")->setText(ListasVenta::nombre_punto_venta(f.value(QStringLiteral("PTVT_ID"))));
    etiqueta("forma")->setText(s("FACT_FORMAP"));
    etiqueta("tasa")->setText(s("FACT_MONEDA") + QLatin1Char(' ') + m("FACT_TRM"));
    // An invoice with no type stored is shown as the standard one, code 10. A stored code that
    // tipo_fe does not list leaves the field blank.
    etiqueta("tipofe")->setText(tipo_fe(f.value(QStringLiteral("FACT_TIPOFE")).isNull() ? 10 : f.value(QStringLiteral("FACT_TIPOFE")).toInt()));
    etiqueta("cufe")->setText(s("FACT_CUFE"));
    // The totals that are not plain columns of the invoice are taken in one call and reused below,
    // so the fields drawn from them agree with each other.
    const ConsFactVenta::Totales t = m_consulta.totales();
    etiqueta("medio")->setText(t.medio_pago);
    etiqueta("subtotal")->setText(monto(t.subtotal));
    etiqueta("descuento")->setText(s("FACT_DTOPOR") + QStringLiteral("% ") + m("FACT_DTOMONTO"));
    etiqueta("iva")->setText(m("FACT_IVAMONTO"));
    etiqueta("extra")->setText(m("FACT_EXTRA"));
    etiqueta("total")->setText(m("FACT_TOTAL"));
    etiqueta("rtefte")->setText(m("FACT_RTFTEMONTO"));
    etiqueta("rteiva")->setText(m("FACT_RTIVAMONTO"));
    etiqueta("rteica")->setText(m("FACT_RTICAMONTO"));
    etiqueta("neto")->setText(monto(t.neto));
    etiqueta("recibido")->setText(m("FACT_RECIBIDO"));
    etiqueta("cambio")->setText(monto(t.cambio));
    etiqueta("obs")->setText(s("FACT_OBS"));
    // Joins a percentage, printed as it is stored, with an amount in the money mask: 2.5 and 1200
    // read as "2.5% 1,200.00".
    const auto pm = [&](const char *p, const char *c) { return s(p) + QStringLiteral("% ") + m(c); };
    etiqueta("rtefte")->setText(pm("FACT_RTFTEPOR", "FACT_RTFTEMONTO"));
    etiqueta("rteiva")->setText(pm("FACT_RTIVAPOR", "FACT_RTIVAMONTO"));
    etiqueta("rteica")->setText(pm("FACT_RTICAPOR", "FACT_RTICAMONTO"));
    etiqueta("autorenta")->setText(pm("FACT_RTCREE", "FACT_RTCREEM"));
    etiqueta("terceros")->setText(monto(t.ingresos_terceros));
    etiqueta("adicional")->setText(m("FACT_ADICIONAL"));
    etiqueta("impup")->setText(m("FACT_IMPUP"));
    etiqueta("impba")->setText(m("FACT_IMPBA"));
    etiqueta("anticipo")->setText(m("FACT_ANTICIPO"));
    etiqueta("garantia")->setText(m("FACT_GARANTIA"));
    etiqueta("prontopago")->setText(d("FACT_DTOFFECHA"));
    etiqueta("descuente")->setText(pm("FACT_DTOFPOR", "FACT_DTOFMONTO"));
    for (int i = 1; i <= 3; ++i) {
        // The column names are built from the counter. For i = 2 they are FACT_DTOF2FEC for the
        // date, FACT_DTOF2 for the percentage and FACT_DTOF2M for the amount. The temporary byte
        // arrays live until the end of the statement, so the pointers taken from them are still
        // valid when the lambdas read them.
        const QByteArray k = "FACT_DTOF" + QByteArray::number(i);
        etiqueta(QStringLiteral("pronto%1").arg(i))->setText(d(k + "FEC") + QLatin1Char(' ') + pm(k.constData(), (k + "M").constData()));
        etiqueta(QStringLiteral("dtoit%1").arg(i))->setText(m(("FACT_DTOIT" + QByteArray::number(i)).constData()));
    }
    etiqueta("despacho")->setText(s("FACT_DESPACHO"));
    etiqueta("transp")->setText(s("FACT_TRANSP"));
    etiqueta("covinoc")->setText(s("FACT_AUTOCOVINOC"));
    etiqueta("flete")->setText(m("FACT_VRFLETE"));
    etiqueta("tflete")->setText(t.tercero_flete);
    // Decree 2799 discount, or the consumption tax for a company responsible for it.
    const bool responsable = m_consulta.reglas().responsable_impoconsumo;
    // One cell serves two taxes, so caption and value must be switched by the same flag; changing
    // only one would show an amount under the wrong name. aplique_opciones shows the cell when
    // either tax applies.
    findChild<QLabel *>(QStringLiteral("t_decreto"))->setText(responsable ? QStringLiteral("I. Nal al consumo:") : QStringLiteral("Decreto 2799"));
    etiqueta("decreto")->setText(responsable ? monto(t.consumo) : m("FACT_DEC2799"));
    if (m_consulta.visibles().campo(QStringLiteral("ingresos_terceros")))
        findChild<QLabel *>(QStringLiteral("t_subtotal"))->setText(QStringLiteral("Ingresos propios:"));
    etiqueta("cotizacion")->setText(s("FACT_COTIZACI"));
    etiqueta("pedido")->setText(s("FACT_PEDIDO"));
    etiqueta("remision")->setText(s("FACT_REMISION"));
    etiqueta("fechaini")->setText(d("FACT_FECINI"));
    etiqueta("fechafin")->setText(d("FACT_FECFIN"));
    etiqueta("entrega")->setText(d("FACT_ENTREGA"));
    etiqueta("ordencompra")->setText(s("FACT_ORDENCLI"));
    etiqueta("ordencliente")->setText(s("FACT_ORDENCLI"));
    etiqueta("proforma")->setText(s("FACT_PROFORMA"));
    etiqueta("vale")->setText(s("FACT_VALE"));
    etiqueta("convenio")->setText(t.convenio);
    etiqueta("autoserv")->setText(s("FACT_AUTOSERV"));
    etiqueta("fentrega")->setText(t.termino_entrega);
    // Only a stored "S" reads as yes; an empty or null column shows "No". The same holds for the
    // next field.
    etiqueta("ivainc")->setText(s("FACT_IVAINC") == QLatin1String("S") ? QStringLiteral("Sí") : QStringLiteral("No"));
    etiqueta("contado")->setText(s("FACT_CONTADO") == QLatin1String("S") ? QStringLiteral("Sí") : QStringLiteral("No"));
    etiqueta("auditoria")->setText(m_consulta.auditoria);
    // The label's text and visibility are touched only for a voided invoice.
    if (m_consulta.anulada) {
        etiqueta("anulada")->setText(QStringLiteral("ANULADA ") + m_consulta.razon_anulacion);
        etiqueta("anulada")->setVisible(true);
    }
    // The lines as read, with their net unit price (in memory only).
    m_consulta.prepare_lineas(*m_lineas);
    // These three fields have no value in the rows as read. They are declared before open and
    // filled row by row in the loop below; the grid then shows them like any other column.
    m_lineas->addCalculatedField(QStringLiteral("PRNETO"), QMetaType::Double);
    m_lineas->addCalculatedField(QStringLiteral("VLOTE"), QMetaType::QDate);
    m_lineas->addCalculatedField(QStringLiteral("LISTA"), QMetaType::QString);
    m_lineas->open();
    // All rows are brought in first so that recordCount covers the whole invoice when the loop
    // uses it as a limit.
    m_lineas->fetchAll();
    // The data set and m_consulta.lineas are matched by position: record i receives the values of
    // line i, so both must keep the same order. The double limit stops at the shorter of the two.
    for (int i = 0; i < m_lineas->recordCount() && i < m_consulta.lineas.size(); ++i) {
        const QVariantMap &l = m_consulta.lineas.at(i);
        m_lineas->setRecNo(i);
        m_lineas->edit();
        m_lineas->setValue(QStringLiteral("PRNETO"), l.value(QStringLiteral("PRNETO")));
        // The batch's expiry and the price list's name.
        if (!l.value(QStringLiteral("FADE_LOTE")).toString().trimmed().isEmpty())
            m_lineas->setValue(QStringLiteral("VLOTE"),
                               LecturasArticulo::vence_lote(l.value(QStringLiteral("ARTI_COD")), l.value(QStringLiteral("FADE_LOTE")),
                                                            l.value(QStringLiteral("BODE_COD"))));
        // A line with no price list leaves LISTA empty and avoids a lookup. The expiry above works
        // in the same way and is asked for only when the batch is not blank.
        if (!l.value(QStringLiteral("LIPR_COD")).isNull())
            m_lineas->setValue(QStringLiteral("LISTA"), ListasCatalogo::nombre_lista_precios(l.value(QStringLiteral("LIPR_COD"))));
        m_lineas->post();
    }
    // The loop leaves the data set on its last record; going back to the first makes the grid open
    // at the top.
    m_lineas->first();
    // Fields and headings are two parallel lists of 29 entries, and other code counts on their
    // positions. The visibility list in aplique_opciones is applied by index, and Shift+F10
    // toggles column 28, which is FADE_MANDANTE. A column added in the middle shifts both.
    m_grilla->setDataSet(m_lineas.get(),
                         {"FADE_CODBAR", "FADE_DESC", "BODE_COD", "FADE_CANT", "FADE_UNIDAD", "FADE_CAJAS", "FADE_FACTOR",
                          "FADE_ENTENVASE", "FADE_LOTE", "VLOTE", "LISTA", "FADE_PRECIOREF", "FADE_PRUNIT", "FADE_DTOPORC", "PRNETO",
                          "FADE_BASE", "FADE_PORCBASE", "FADE_TIVA", "FADE_IVAPORC", "FADE_IVAMONTO", "FADE_CONSUMO", "FADE_IMPUPP",
                          "FADE_IMPUPM", "FADE_IMPBA", "FADE_TOTAL", "FADE_DTO1", "FADE_DTO2", "FADE_DTO3", "FADE_MANDANTE"},
                         {QStringLiteral("Artículo"), QStringLiteral("Descripción"), QStringLiteral("Bod."), QStringLiteral("Cantidad"),
                          QStringLiteral("Unidad"), QStringLiteral("Cajas"), QStringLiteral("Factor"), QStringLiteral("Ent.Envase"),
                          QStringLiteral("Lote"), QStringLiteral("Vence"), QStringLiteral("Lista"), QStringLiteral("Pr.Referencia"),
                          QStringLiteral("Pr.Unitario"), QStringLiteral("Dto%"), QStringLiteral("Pr. Neto"), QStringLiteral("Vr.Facturado"),
                          QStringLiteral("%Pago"), QStringLiteral("T.Iva"), QStringLiteral("%IVA"), QStringLiteral("I.V.A."),
                          QStringLiteral("Consumo"), QStringLiteral("Imp.UP%"), QStringLiteral("Imp.UltraP."), QStringLiteral("Imp.Beb.Az."),
                          QStringLiteral("Total"), QStringLiteral("Dto1"), QStringLiteral("Dto2"), QStringLiteral("Dto3"),
                          QStringLiteral("Mandante")});
    // Has to follow setDataSet, because it hides grid columns by index.
    aplique_opciones();
    // The current line below the grid: "Ref:" is the article code when the line was entered by
    // another code, else the article's first bar code.
    const auto linea = [this] {
        // An index outside the list gives an empty map, so an invoice without lines shows blank
        // texts here.
        const QVariantMap l = m_consulta.lineas.value(linea_actual());
        const QString codigo = l.value(QStringLiteral("ARTI_COD")).toString().trimmed();
        etiqueta(QStringLiteral("articulo"))->setText(l.value(QStringLiteral("FADE_DESC")).toString().trimmed());
        QString ref;
        // Both codes are trimmed before the comparison, so padding does not make equal codes look
        // different. A line entered as 7701 for article A10 shows A10; one entered as A10 shows
        // the bar code that fdmart finds, or nothing when that module is not loaded.
        if (l.value(QStringLiteral("FADE_CODBAR")).toString().trimmed() != codigo) ref = codigo;
        else if (fdmart && !codigo.isEmpty()) FbConnection::guarded([&] { ref = fdmart->barras_articulo(codigo); });
        etiqueta(QStringLiteral("ref"))->setText(ref);
    };
    // The selection model belongs to the model the grid is showing, so the connection is made
    // after setDataSet; one made earlier would be tied to a selection model no longer in use.
    if (m_grilla->selectionModel())
        connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, linea);
    // The signal fires only when the row changes, so the first line is filled by a direct call.
    linea();
    // Prefix and number are joined without a separator: prefix FV and number 120 give
    // "facturaFV120".
    m_grilla->setProperty("nombre_archivo", QStringLiteral("factura") + s("PREF_PRE") + s("FACT_NUMERO"));
    m_grilla->setSumas({QStringLiteral("FADE_CANT"), QStringLiteral("FADE_IVAMONTO"), QStringLiteral("FADE_CONSUMO"),
                        QStringLiteral("FADE_TOTAL")});
    m_grilla->setFocus();
}

// Builds a hidden box with one row per field and a closing button at the bottom, and returns it
// for the caller to place in a layout. The fields go through campo, so muestre_panel can fill them
// by name. The box is kept in m_paneles under its short name, while its object name carries the
// "panel_" prefix.
QWidget *Tfconsfactventa::nuevo_panel(const QString &nombre, const QString &titulo, const QString &boton,
                                      const QList<QPair<QString, QString>> &campos)
{
    auto *p = new QGroupBox(titulo, this);
    p->setObjectName(QStringLiteral("panel_") + nombre);
    auto *g = new QGridLayout(p);
    int fila = 0;
    for (const auto &[titulo_campo, nombre_campo] : campos) {
        g->addWidget(new QLabel(titulo_campo, p), fila, 0);
        QLabel *l = campo(nombre_campo);
        // campo creates the label as a child of the form; here it passes to the box, so it is
        // hidden and shown with it.
        l->setParent(p);
        g->addWidget(l, fila++, 1);
    }
    if (nombre == QLatin1String("utilidad")) {
        // The six columns must stay in the order of the celdas list in muestre_panel, which fills
        // them by position. With one field on row 0, the table takes row 1 and the button row 2.
        auto *tabla = new QTableWidget(0, 6, p);
        tabla->setObjectName(QStringLiteral("tabla_utilidad"));
        tabla->setHorizontalHeaderLabels({QStringLiteral("Artículo"), QStringLiteral("Cantidad"), QStringLiteral("Unidad"),
                                          QStringLiteral("Pr. Neto"), QStringLiteral("Costo"), QStringLiteral("Utilidad")});
        tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->addWidget(tabla, fila++, 0, 1, 2);
    }
    auto *b = new QPushButton(boton, p);
    b->setFocusPolicy(Qt::NoFocus);
    // Does the same as the oculte helper of the keys: hides the box and gives the keyboard back to
    // the grid.
    connect(b, &QPushButton::clicked, this, [this, p] {
        p->hide();
        m_grilla->setFocus();
    });
    g->addWidget(b, fila, 0, 1, 2);
    p->hide();
    m_paneles.insert(nombre, p);
    return p;
}

// The grid row is used directly as an index into m_consulta.lineas. With no current row it returns
// 0, the first line; on an invoice without lines the callers that read through value() then get an
// empty map.
int Tfconsfactventa::linea_actual() const
{
    const QModelIndex i = m_grilla->currentIndex();
    return i.isValid() ? i.row() : 0;
}

// Shows or hides columns, header fields and totals according to what m_consulta.visibles()
// reports. It changes visibility only, so hidden fields still hold the values muestre wrote.
// Fields that are not named in its tables are left as they are.
void Tfconsfactventa::aplique_opciones()
{
    const ConsFactVenta::Visibles v = m_consulta.visibles();
    // The flags are applied by position and must follow the column order given to setDataSet.
    // Columns beyond the end of the list keep their state.
    for (int c = 0; c < v.columnas.size(); ++c) m_grilla->setColumnHidden(c, !v.columnas.at(c));
    const struct
    {
        // The field and the option that governs it are separate because they are not always one to
        // one: "fechaini" and "fechafin" both depend on "fechas".
        const char *campo, *opcion;
    } pares[] = {{"cotizacion", "cotizacion"}, {"pedido", "pedido"}, {"remision", "remision"}, {"fechaini", "fechas"},
                 {"fechafin", "fechas"}, {"entrega", "entrega"}, {"ordencompra", "orden_compra"}, {"vale", "vale"},
                 {"convenio", "convenio"}, {"autoserv", "autorizacion_servicio"}};
    for (const auto &p : pares) {
        const bool ver = v.campo(QString::fromLatin1(p.opcion));
        etiqueta(QString::fromLatin1(p.campo))->setVisible(ver);
        // The value label must exist, but its caption may be missing, hence the test on the
        // caption alone.
        if (auto *t = findChild<QLabel *>(QStringLiteral("t_") + QLatin1String(p.campo))) t->setVisible(ver);
    }
    etiqueta(QStringLiteral("tasa"))->setVisible(v.campo(QStringLiteral("tasa")));
    findChild<QLabel *>(QStringLiteral("t_tasa"))->setVisible(v.campo(QStringLiteral("tasa")));
    // Totals the settings show.
    const bool decreto = v.campo(QStringLiteral("decreto")) || v.campo(QStringLiteral("consumo"));
    const struct
    {
        // Here the visibility is already worked out for each field. "decreto" needs this because
        // it appears when either of two options is on, and muestre writes whichever tax applies
        // into that one cell.
        const char *campo;
        bool ver;
    } totales[] = {{"terceros", v.campo(QStringLiteral("ingresos_terceros"))},
                   {"impup", v.campo(QStringLiteral("ultraprocesados"))},
                   {"impba", v.campo(QStringLiteral("bebidas"))},
                   {"decreto", decreto},
                   {"anticipo", v.campo(QStringLiteral("anticipo"))},
                   {"garantia", v.campo(QStringLiteral("garantia"))},
                   {"pronto1", v.campo(QStringLiteral("pronto_pago"))},
                   {"pronto2", v.campo(QStringLiteral("pronto_pago"))},
                   {"pronto3", v.campo(QStringLiteral("pronto_pago"))},
                   {"flete", v.campo(QStringLiteral("flete"))},
                   {"tflete", v.campo(QStringLiteral("flete"))},
                   {"dtoit1", v.campo(QStringLiteral("descuentos_adicionales"))},
                   {"dtoit2", v.campo(QStringLiteral("descuentos_adicionales"))},
                   {"dtoit3", v.campo(QStringLiteral("descuentos_adicionales"))}};
    for (const auto &c : totales) {
        etiqueta(QString::fromLatin1(c.campo))->setVisible(c.ver);
        if (auto *t = findChild<QLabel *>(QStringLiteral("t_") + QLatin1String(c.campo))) t->setVisible(c.ver);
    }
}

// Fills the named panel with current data and then shows it. The values are fetched on each
// request, so the line, pending and other line-based boxes describe the row that is current when
// they are opened; moving through the grid afterwards does not refresh them. An unknown name, or a
// form whose invoice did not open, does nothing. Opening one panel does not close another.
void Tfconsfactventa::muestre_panel(const QString &nombre)
{
    QWidget *p = panel(nombre);
    if (!p || !m_abierta) return;
    const QVariantMap &f = m_consulta.factura;
    const auto s = [](const QVariantMap &m, const char *c) { return m.value(QString::fromLatin1(c)).toString().trimmed(); };
    const int fila = linea_actual();
    // Empty when the invoice has no lines, which leaves the line fields blank.
    const QVariantMap l = m_consulta.lineas.value(fila);
    if (nombre == QLatin1String("linea")) {
        etiqueta(QStringLiteral("l_bodega"))->setText(
            ListasCatalogo::nombre_bodega(l.value(QStringLiteral("BODE_COD"))));
        etiqueta(QStringLiteral("l_referencia"))->setText(s(l, "FADE_REFERENCIA"));
        etiqueta(QStringLiteral("l_obs"))->setText(s(l, "FADE_OBS"));
        etiqueta(QStringLiteral("l_lote"))->setText(s(l, "FADE_LOTE"));
    } else if (nombre == QLatin1String("peso")) {
        const ConsFactVenta::PesoVolumen pv = m_consulta.peso_volumen();
        etiqueta(QStringLiteral("p_peso"))->setText(NumberMask::format(pv.peso, QStringLiteral("#,##0.000")) + QStringLiteral(" Kg"));
        etiqueta(QStringLiteral("p_volumen"))->setText(NumberMask::format(pv.volumen, QStringLiteral("#,##0.000")) + QStringLiteral(" dm3"));
    } else if (nombre == QLatin1String("utilidad")) {
        // The table is found by the object name that nuevo_panel gave it and is used without a
        // test, so the two names must match.
        auto *tabla = p->findChild<QTableWidget *>(QStringLiteral("tabla_utilidad"));
        const QList<ConsFactVenta::Utilidad> u = m_consulta.utilidades();
        // Sets the exact number of rows on every opening, so none remain from an earlier one;
        // setItem then replaces the cells of rows that are reused.
        tabla->setRowCount(int(u.size()));
        double total = 0;
        for (int i = 0; i < u.size(); ++i) {
            const auto &x = u.at(i);
            const QStringList celdas{x.articulo, monto(x.cantidad), x.unidad, monto(x.precio_neto), monto(x.costo), monto(x.utilidad)};
            for (int c = 0; c < celdas.size(); ++c) tabla->setItem(i, c, new QTableWidgetItem(celdas.at(c)));
            // The sum uses the values before they are formatted. If three lines held 0.004 each,
            // every row would read 0.00 while the total of 0.012 would read 0.01.
            total += x.utilidad;
        }
        etiqueta(QStringLiteral("u_total"))->setText(monto(total));
    } else if (nombre == QLatin1String("referencia")) {
        // Pairs of label and invoice column; a new plain text field needs one entry here and one
        // in the panel's declaration.
        const char *cols[][2] = {{"r_detcli", "FACT_DETCLI"}, {"r_nombre", "FACT_DETCLINOM"}, {"r_tr", "FACT_DETCLITR"},
                                 {"r_tel", "FACT_DETCLITEL"}, {"r_dir", "FACT_DETCLIDIR"}, {"r_ciu", "FACT_DETCLICIU"},
                                 {"r_email", "FACT_DETEMAIL"}, {"r_mipres", "FACT_DETCLIMIPRES"}};
        for (const auto &c : cols) etiqueta(QString::fromLatin1(c[0]))->setText(s(f, c[1]));
        const QString reg = s(f, "FACT_DETCLIREGIMEN");
        // Any other value, including an empty one, leaves the regime blank.
        etiqueta(QStringLiteral("r_regimen"))->setText(reg == QLatin1String("C") ? QStringLiteral("Contributivo")
                                                       : reg == QLatin1String("S") ? QStringLiteral("Subsidiado")
                                                                                   : QString());
        etiqueta(QStringLiteral("r_categoria"))->setText(s(f, "FACT_DETCLICATEGORIA"));
    } else if (nombre == QLatin1String("pendiente")) {
        // Asked for the current row; the two parts of the pair are texts ready to show, first what
        // is pending and then the item.
        const auto pe = m_consulta.pendiente(fila);
        etiqueta(QStringLiteral("e_pendiente"))->setText(pe.first);
        etiqueta(QStringLiteral("e_item"))->setText(pe.second);
    } else if (nombre == QLatin1String("bases")) {
        const QVariantMap b = m_consulta.bases_iva();
        // Reads from the map of bases, not from the invoice; a missing key counts as zero and
        // shows 0.00.
        const auto m = [&](const QString &c) { return monto(b.value(c).toDouble()); };
        etiqueta(QStringLiteral("b_exentos"))->setText(m(QStringLiteral("EXENTOS")));
        // Each rate shows its base and its tax in one label. For i = 1, a BASEIVA1 of 1000 and an
        // IVA1 of 190 read as "1,000.00   190.00".
        for (int i = 1; i <= 6; ++i)
            etiqueta(QStringLiteral("b_%1").arg(i))->setText(m(QStringLiteral("BASEIVA%1").arg(i)) + QStringLiteral("   ") +
                                                              m(QStringLiteral("IVA%1").arg(i)));
        etiqueta(QStringLiteral("b_inalcm"))->setText(m(QStringLiteral("INALCM")));
        etiqueta(QStringLiteral("b_consumo"))->setText(m(QStringLiteral("CONSUMO")));
        etiqueta(QStringLiteral("b_impba"))->setText(m(QStringLiteral("IMPBA")));
        etiqueta(QStringLiteral("b_impup"))->setText(m(QStringLiteral("IMPUPM")));
    } else if (nombre == QLatin1String("salud")) {
        // The health data is held in a map separate from the invoice. When it is empty, the plain
        // text and date fields come out blank.
        const QVariantMap &h = m_consulta.salud;
        const char *cols[][2] = {{"s_prestador", "FASS_PRESTADOR"}, {"s_nrocont", "FASS_NROCONT"}, {"s_nropoli", "FASS_NROPOLI"},
                                 {"s_copago", "FASS_COPAGO"},       {"s_cuotam", "FASS_CUOTAM"},   {"s_pagocom", "FASS_PAGOCOM"},
                                 {"s_anticipo", "FASS_ANTICIPO"},   {"s_mipres", "FASS_NROMIPRES"}, {"s_identrega", "FASS_IDENTREGA"}};
        for (const auto &c : cols) etiqueta(QString::fromLatin1(c[0]))->setText(s(h, c[1]));
        const auto dia = [&](const char *c) { return h.value(QString::fromLatin1(c)).toDate().toString(QStringLiteral("yyyy/MM/dd")); };
        etiqueta(QStringLiteral("s_fecini"))->setText(dia("FASS_FECINI"));
        etiqueta(QStringLiteral("s_fecfin"))->setText(dia("FASS_FECFIN"));
        const char *nombres[][2] = {{"s_modpago", "FASS_MODPAGO"}, {"s_coplan", "FASS_COPLAN"}, {"s_tipooper", "FASS_TIPOOPER"},
                                    {"s_causa", "FASS_CAUSANOCONT"}};
        // These four columns hold codes. nombre_salud receives the column's name along with the
        // code and returns the text to show.
        for (const auto &c : nombres)
            etiqueta(QString::fromLatin1(c[0]))->setText(ConsFactVenta::nombre_salud(QString::fromLatin1(c[1]), s(h, c[1])));
    }
    // The box is shown before it takes the focus, since a hidden widget cannot hold it. The
    // closing paths give the focus back to the grid.
    p->show();
    p->setFocus();
}

// The hand-over is written before the window opens, because that is how the notes form learns
// which document it is for. The availability test comes first so that no hand-over is left
// pending. Unlike the label and customer forms, this one is not opened as modal.
void Tfconsfactventa::notas()
{
    if (!m_abierta || !Ventanas::disponible(QStringLiteral("Tfnotasdoc"))) return;
    m_consulta.entregue_notas();
    Ventanas::abra(QStringLiteral("Tfnotasdoc"), this);
}

// hay starts as false, so the label form opens only when entregue_rotulos ran to its end and
// reported true.
void Tfconsfactventa::rotulos()
{
    if (!m_abierta || !Ventanas::disponible(QStringLiteral("Tfimprarticulo"))) return;
    bool hay = false;
    FbConnection::guarded([&] { hay = m_consulta.entregue_rotulos(); });
    if (hay) Ventanas::abra(QStringLiteral("Tfimprarticulo"), this, Ventanas::modal());
}

// Follows the same sequence as the other hand-overs: test the form, pass the customer on, open.
// The fields shown here are not read again afterwards.
void Tfconsfactventa::cliente()
{
    if (!m_abierta || !Ventanas::disponible(QStringLiteral("Tfmodcliente"))) return;
    m_consulta.entregue_cliente();
    Ventanas::abra(QStringLiteral("Tfmodcliente"), this, Ventanas::modal());
}

bool Tfconsfactventa::eventFilter(QObject *o, QEvent *e)
{
    // A double click on the customer shows the invoice's full reference.
    if (o == etiqueta(QStringLiteral("cliente")) && e->type() == QEvent::MouseButtonDblClick) {
        // The event is consumed, so the label does not also treat the double click as selecting a
        // word of its selectable text.
        muestre_panel(QStringLiteral("referencia"));
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Opens the print form only when entregue_impresion accepts the hand-over. The call is modal, so
// the line after it runs once the print form has closed and reads whatever code was stored
// meanwhile.
void Tfconsfactventa::imprimir()
{
    if (!m_abierta || !m_consulta.entregue_impresion()) return;
    Ventanas::abra(QStringLiteral("Tfimprfactura"), this, Ventanas::modal());
    // The print form may have sent the invoice: its stored code is shown here at once.
    FbConnection::guarded([&] { etiqueta(QStringLiteral("cufe"))->setText(m_consulta.relea_cufe()); });
}

// Opened without the modal option, like the notes, so this form stays usable beside it.
void Tfconsfactventa::cruces()
{
    if (!m_abierta || !Ventanas::disponible(QStringLiteral("Tfcrucesdoc"))) return;
    m_consulta.entregue_cruces();
    Ventanas::abra(QStringLiteral("Tfcrucesdoc"), this);
}

// No window is tested here: the abrir_comprobante callback set in the constructor makes that check
// itself if a voucher is to be opened.
void Tfconsfactventa::contabilizar()
{
    if (!m_abierta) return;
    FbConnection::guarded([&] { m_consulta.contabilice(); });
}

