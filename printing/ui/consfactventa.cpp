/*
 * Shows one sales invoice read-only and starts the actions on it. The constructor builds the
 * labels and buttons, checks access, has m_consulta open the invoice, and then muestre() copies
 * the data into the labels and the grid. Labels are found by name through m_campos, which campo()
 * fills and etiqueta() reads. The actions do nothing until m_abierta is set, which happens once
 * the invoice has opened. Printing and crossings first have m_consulta hand over the invoice and
 * then open the other window.
 */
#include "printing/ui/consfactventa.h"

#include "accounting/dmcnt.h"
#include "accounting/dmfact.h"
#include "platform/dialogservice.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "platform/windowregistry.h"
#include "printing/replicaweb.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconsfactventa);

namespace {
QString monto(double v)
{
    return NumberMask::format(v, QStringLiteral("#,##0.00"));
}
// A code outside this list gives an empty text, so the label stays blank instead of showing a
// number.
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

// Both the query object and the line dataset are bound to the connection of fdm, so fdm must exist
// before this window is created.
Tfconsfactventa::Tfconsfactventa(QWidget *parent)
    : QWidget(parent), m_consulta(fdm->Velmora), m_lineas(std::make_unique<ClientDataSet>(nullptr, &fdm->Velmora))
{
    setObjectName(QStringLiteral("fconsfactventa"));
    setWindowTitle(QStringLiteral("Consulta de factura de venta"));
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 140);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    const struct
    {
        const char *titulo, *nombre;
        int fila, col;
    } cabecera[] = {
        {"Número:", "numero", 0, 0}, {"Fecha:", "fecha", 0, 2}, {"Vence:", "vence", 0, 4},
        {"Cliente:", "cliente", 1, 0}, {"Suc:", "sucursal", 1, 2}, {"Vendedor:", "vendedor", 1, 4},
        {"Punto de venta:", "punto", 2, 0}, {"Forma pago:", "forma", 2, 2}, {"Medio pago:", "medio", 2, 4},
        {"Tasa cambio:", "tasa", 3, 0}, {"Tipo F.E.:", "tipofe", 3, 2}, {"CUFE:", "cufe", 3, 4},
    };
    // Each caption sits in its column and its value in the next one, which is why the table uses
    // columns 0, 2 and 4: "Vence:" is at 4 and its value at 5. The name given here is the key
    // muestre() uses to find the label.
    for (const auto &c : cabecera) {
        g->addWidget(new QLabel(QString::fromUtf8(c.titulo)), c.fila, c.col);
        g->addWidget(campo(QString::fromLatin1(c.nombre)), c.fila, c.col + 1);
    }
    v->addLayout(g);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Ventanas::estilo_grilla(m_grilla);
    v->addWidget(m_grilla, 1);
    auto *t = new QGridLayout;
    const struct
    {
        const char *titulo, *nombre;
        int fila, col;
    } totales[] = {
        {"Suma Mercancía:", "subtotal", 0, 0}, {"Descuento:", "descuento", 0, 2}, {"I. V. A.", "iva", 0, 4},
        {"Valor Extra:", "extra", 1, 0}, {"T O T A L :", "total", 1, 2}, {"Ret. Fuente:", "rtefte", 1, 4},
        {"Ret. I.V.A.:", "rteiva", 2, 0}, {"Ret. ICA:", "rteica", 2, 2}, {"Neto a pagar:", "neto", 2, 4},
        {"Recibido:", "recibido", 3, 0}, {"Cambio:", "cambio", 3, 2}, {"Observaciones :", "obs", 3, 4},
    };
    for (const auto &c : totales) {
        t->addWidget(new QLabel(QString::fromUtf8(c.titulo)), c.fila, c.col);
        QLabel *l = campo(QString::fromLatin1(c.nombre));
        // The totals are right-aligned so their decimals line up; the remarks are free text and
        // keep the default alignment. Going through QByteArray compares the characters, where a
        // bare comparison would compare pointers.
        if (QByteArray(c.nombre) != "obs") l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->addWidget(l, c.fila, c.col + 1);
    }
    v->addLayout(t);
    QLabel *anulada = campo(QStringLiteral("anulada"));
    anulada->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    // Stays hidden unless muestre() finds the invoice annulled.
    anulada->setVisible(false);
    v->addWidget(anulada);
    auto *h = new QHBoxLayout;
    h->addWidget(campo(QStringLiteral("auditoria")), 1);
    bImprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    bContabilidad = new QPushButton(QStringLiteral("F11:Contabilidad"));
    bNotas = new QPushButton(QStringLiteral("F12:Notas"));
    bRotulos = new QPushButton(QStringLiteral("F8: Rótulos"));
    bCruces = new QPushButton(QStringLiteral("F7:Cruces"));
    bReplicaInv = new QPushButton(QStringLiteral("Replica Inv"));
    bReplicaFac = new QPushButton(QStringLiteral("Replica Fac"));
    bReplicaWeb = new QPushButton(QStringLiteral("F7:Reg.WEB"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    // Without a focus policy, clicking a button does not take the keyboard focus away from the
    // grid.
    for (auto *b : {bImprimir, bContabilidad, bNotas, bRotulos, bCruces, bReplicaInv, bReplicaFac, bReplicaWeb, bSalir}) {
        b->setFocusPolicy(Qt::NoFocus);
        h->addWidget(b);
    }
    v->addLayout(h);
    // Forms the program does not have yet stay disabled.
    bNotas->setEnabled(Ventanas::disponible(QStringLiteral("Tfnotasdoc")));
    bRotulos->setEnabled(Ventanas::disponible(QStringLiteral("Tfimprarticulo")));
    bCruces->setEnabled(Ventanas::disponible(QStringLiteral("Tfcrucesdoc")));
    connect(bImprimir, &QPushButton::clicked, this, &Tfconsfactventa::imprimir);
    connect(bContabilidad, &QPushButton::clicked, this, &Tfconsfactventa::contabilizar);
    connect(bCruces, &QPushButton::clicked, this, &Tfconsfactventa::cruces);
    // The m_abierta test matters because the window still exists, with its buttons connected,
    // between a refused opening and the queued close.
    connect(bReplicaInv, &QPushButton::clicked, this, [this] {
        if (m_abierta) FbConnection::guarded([&] { m_consulta.replique_existencias(); });
    });
    connect(bReplicaFac, &QPushButton::clicked, this, [this] {
        if (m_abierta) FbConnection::guarded([&] { m_consulta.replique_factura(); });
    });
    // The web replica: shown only with its address configured; it has no key of its own.
    bReplicaWeb->setVisible(!ReplicaWebFactura::direccion().isEmpty());
    connect(bReplicaWeb, &QPushButton::clicked, this, [this] {
        if (m_abierta) FbConnection::guarded([&] { ReplicaWebFactura::envie(m_consulta.id); });
    });
    connect(bSalir, &QPushButton::clicked, this, &QWidget::close);

    // Access, then the invoice; the hand-over is cleared whatever the outcome.
    if (!fdm->valide_acceso(QStringLiteral("FACTURACION"), 21)) {
        // The invoice id left for this window is dropped, so that a later opening does not pick up
        // an id that was refused here.
        if (fdmfact) fdmfact->id_factura().clear();
        dialogs().warning(ConsFactVenta::sin_acceso());
        // The close is queued for the event loop because the constructor is still running, and
        // closing a window that has not been shown yet would not stop it from being shown
        // afterwards.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Starts as false, so an opening that fails before the assignment also counts as not opened.
    bool ok = false;
    FbConnection::guarded([&] { ok = m_consulta.abra(); });
    if (!ok) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Installed before m_abierta becomes true, so contabilizar() cannot run without it. The
    // voucher number is left in fdmcnt before the editor opens; with no accounting module or no
    // editor window the call does nothing.
    m_consulta.abrir_comprobante = [this](const QString &consec) {
        if (!fdmcnt || !Ventanas::disponible(QStringLiteral("Tfedtmovimien"))) return;
        fdmcnt->comprobante_editar = consec;
        Ventanas::abra(QStringLiteral("Tfedtmovimien"), this, Ventanas::modal());
    };
    m_abierta = true;
    FbConnection::guarded([&] { muestre(); });
}

// Defined here, where ClientDataSet is a complete type; the header only declares it, and the
// unique_ptr needs the full type to destroy it.
Tfconsfactventa::~Tfconsfactventa() = default;

// Creates a value label owned by the window and registers it under its name. Names must be unique,
// since a repeated one would replace the earlier label in m_campos and leave that label
// unreachable through etiqueta().
QLabel *Tfconsfactventa::campo(const QString &nombre, const QString &texto)
{
    auto *l = new QLabel(texto, this);
    l->setObjectName(nombre);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_campos.insert(nombre, l);
    return l;
}

// Gives a null pointer for a name that campo() never registered. muestre() uses the result without
// checking it, so renaming an entry in the constructor's tables means renaming it there too.
QLabel *Tfconsfactventa::etiqueta(const QString &nombre) const
{
    return m_campos.value(nombre);
}

// Fills the window from the invoice that m_consulta holds. It expects a successful abra(), and
// reads the seller and point of sale names and the detail lines from the database itself.
void Tfconsfactventa::muestre()
{
    const QVariantMap &f = m_consulta.factura;
    // These three read a field as trimmed text, as a date and as an amount. A field that is
    // missing or null gives an empty text, an empty date or 0.00 instead of an error.
    const auto s = [&](const char *c) { return f.value(QString::fromLatin1(c)).toString().trimmed(); };
    const auto d = [&](const char *c) { return f.value(QString::fromLatin1(c)).toDate().toString(QStringLiteral("yyyy/MM/dd")); };
    const auto m = [&](const char *c) { return monto(f.value(QString::fromLatin1(c)).toDouble()); };
    etiqueta("numero")->setText(s("PREF_PRE") + QLatin1Char(' ') + s("FACT_NUMERO"));
    etiqueta("fecha")->setText(d("FACT_FECHA"));
    etiqueta("vence")->setText(d("FACT_VENCE"));
    etiqueta("cliente")->setText(s("TERC_NIT") + QLatin1Char(' ') + s("FACT_NOMCLIENTE"));
    etiqueta("sucursal")->setText(s("FACT_SUCURSAL"));
    // The invoice map is used only for the seller's code here; the name is looked up with it, as
    // is the point of sale's below.
    etiqueta("vendedor")->setText(fdm->Velmora.scalar(QStringLiteral("SELECT VEND_NOMBRE FROM VENDEDORES WHERE VEND_COD = ?"),
                                                      {f.value(QStringLiteral("VEND_COD"))}).toString());
    etiqueta("punto")->setText(fdm->Velmora.scalar(QStringLiteral("SELECT PTVT_NOMBRE FROM PUNTO_VENTA WHERE PTVT_ID = ?"),
                                                   {f.value(QStringLiteral("PTVT_ID"))}).toString());
    etiqueta("forma")->setText(s("FACT_FORMAP"));
    etiqueta("tasa")->setText(s("FACT_MONEDA") + QLatin1Char(' ') + m("FACT_TRM"));
    // A null type counts as 10 and shows "Estándar", while a stored code that tipo_fe() does not
    // know, such as 0, shows nothing.
    etiqueta("tipofe")->setText(tipo_fe(f.value(QStringLiteral("FACT_TIPOFE")).isNull() ? 10 : f.value(QStringLiteral("FACT_TIPOFE")).toInt()));
    etiqueta("cufe")->setText(s("FACT_CUFE"));
    const ConsFactVenta::Totales t = m_consulta.totales();
    etiqueta("medio")->setText(t.medio_pago);
    etiqueta("subtotal")->setText(monto(t.subtotal));
    // Percentage and amount share one label: 5 and 50000 read "5% 50,000.00".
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
    etiqueta("auditoria")->setText(m_consulta.auditoria);
    if (m_consulta.anulada) {
        etiqueta("anulada")->setText(QStringLiteral("ANULADA ") + m_consulta.razon_anulacion);
        etiqueta("anulada")->setVisible(true);
    }
    // The lines as read, with their net unit price (in memory only).
    m_lineas->setCommandText(Tfdmfact::consulta_detalle(*Tfdmfact::conjunto(QStringLiteral("FACTURAS")), QStringLiteral("FACTURAS_DETALLE")) +
                             QStringLiteral(" ORDER BY FADE_ITEM"));
    m_lineas->setParams({m_consulta.id.toLongLong()});
    // The net price is not a column of the query, so its field is added before the dataset opens
    // and filled in the loop below.
    m_lineas->addCalculatedField(QStringLiteral("PRNETO"), QMetaType::Double);
    m_lineas->open();
    // All rows are brought in first, so that recordCount() covers the whole invoice and not just a
    // first batch.
    m_lineas->fetchAll();
    // Row i receives the price of line i, purely by position, so the query's order by FADE_ITEM
    // has to match the order of m_consulta.lineas. The double limit guards against different
    // lengths: with 3 rows and 2 lines, the third row keeps its net price unset.
    for (int i = 0; i < m_lineas->recordCount() && i < m_consulta.lineas.size(); ++i) {
        m_lineas->setRecNo(i);
        m_lineas->edit();
        m_lineas->setValue(QStringLiteral("PRNETO"), m_consulta.lineas.at(i).value(QStringLiteral("PRNETO")));
        m_lineas->post();
    }
    // Fields and headings are paired by position, 14 of each; adding or moving a column means
    // changing both lists alike.
    m_grilla->setDataSet(m_lineas.get(),
                         {"FADE_CODBAR", "FADE_DESC", "BODE_COD", "FADE_CANT", "FADE_UNIDAD", "FADE_LOTE", "FADE_PRUNIT",
                          "FADE_DTOPORC", "PRNETO", "FADE_TIVA", "FADE_IVAPORC", "FADE_IVAMONTO", "FADE_CONSUMO", "FADE_TOTAL"},
                         {QStringLiteral("Artículo"), QStringLiteral("Descripción"), QStringLiteral("Bod."), QStringLiteral("Cantidad"),
                          QStringLiteral("Unidad"), QStringLiteral("Lote"), QStringLiteral("Pr.Unitario"), QStringLiteral("Dto%"),
                          QStringLiteral("Pr. Neto"), QStringLiteral("T.Iva"), QStringLiteral("%IVA"), QStringLiteral("I.V.A."),
                          QStringLiteral("Consumo"), QStringLiteral("Total")});
    // Only quantities and amounts are summed; adding up unit prices or percentages would mean
    // nothing.
    m_grilla->setSumas({QStringLiteral("FADE_CANT"), QStringLiteral("FADE_IVAMONTO"), QStringLiteral("FADE_CONSUMO"),
                        QStringLiteral("FADE_TOTAL")});
    m_grilla->setFocus();
}

// The print window opens only when entregue_impresion() returns true, so the hand-over has to come
// first.
void Tfconsfactventa::imprimir()
{
    if (!m_abierta || !m_consulta.entregue_impresion()) return;
    Ventanas::abra(QStringLiteral("Tfimprfactura"), this, Ventanas::modal());
}

// Availability is checked here as well as on the button, because F7 arrives through
// keyPressEvent() even while the button is disabled. Unlike printing, this window is opened
// without the modal option.
void Tfconsfactventa::cruces()
{
    if (!m_abierta || !Ventanas::disponible(QStringLiteral("Tfcrucesdoc"))) return;
    m_consulta.entregue_cruces();
    Ventanas::abra(QStringLiteral("Tfcrucesdoc"), this);
}

// Runs the posting in m_consulta; abrir_comprobante, set in the constructor, is the hook through
// which a voucher can be opened from there.
void Tfconsfactventa::contabilizar()
{
    if (!m_abierta) return;
    FbConnection::guarded([&] { m_consulta.contabilice(); });
}

// Acts only on keys without modifiers, so a combination such as Ctrl+F2 goes on to QWidget, as
// does each key not listed. A handled key returns at once and is not passed further.
void Tfconsfactventa::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F2: imprimir(); return;
        case Qt::Key_F7: cruces(); return;
        case Qt::Key_F11: contabilizar(); return;
        case Qt::Key_Escape: close(); return;
        default: break;
        }
    }
    QWidget::keyPressEvent(e);
}
