#include "sales/ui/conspedido.h"

#include "accounting/dmfact.h"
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

VELMORA_REGISTER_WINDOW(Tfconspedido);

namespace {
using VistaVenta::dinero;

QLineEdit *campo(QGridLayout *g, int fila, int col, const QString &titulo, const QString &valor)
{
    g->addWidget(new QLabel(titulo), fila, col);
    auto *e = new QLineEdit(valor);
    e->setReadOnly(true);
    g->addWidget(e, fila, col + 1);
    return e;
}

} // namespace

Tfconspedido::Tfconspedido(QWidget *parent) : TfconsultaDocumento(parent)
{
    // F5 and Esc close the open box first; F5 with none open shows the line box.
    const auto cierre_caja = [this] {
        if (pReferencia->isVisible()) pReferencia->hide();
        else if (pPeso->isVisible()) pPeso->hide();
        else if (pUtilidad->isVisible()) pUtilidad->hide();
        else return false;
        return true;
    };
    m_teclas = {{Qt::Key_F6,
                 [this] {
                     if (m_abierta)
                         VistaVenta::datos_adicionales(this, *m_c, grilla->currentIndex().isValid() ? grilla->currentIndex().row() : 0);
                 },
                 Qt::ShiftModifier},
                {Qt::Key_F8, [this] { if (m_abierta) VistaVenta::muestre_peso(m_paneles, *m_c); }, Qt::ShiftModifier},
                {Qt::Key_F11, [this] { if (m_abierta) VistaVenta::muestre_utilidad(m_paneles, *m_c); }, Qt::ShiftModifier},
                {Qt::Key_F2, [this] { imprimir(); }},
                {Qt::Key_F7, [this] { cruces(); }},
                {Qt::Key_F12, [this] { notas(); }},
                {Qt::Key_F5,
                 [this, cierre_caja] {
                     if (cierre_caja()) return;
                     linea_actual();
                     pLinea->show();
                     eObs->setFocus();
                 }},
                {Qt::Key_Escape, [this, cierre_caja] {
                     if (!cierre_caja()) Ventanas::cierre(this);
                 }}};
    setWindowTitle(QStringLiteral("Consulta de pedidos de clientes"));
    setObjectName(QStringLiteral("Tfconspedido"));
    m_c = std::make_unique<TConsPedido>();
    TConsPedido::Apertura a = TConsPedido::Apertura::Error;
    FbConnection::guarded([&] { a = m_c->abra(); });
    m_abierta = a == TConsPedido::Apertura::Abierta;

    auto *v = new QVBoxLayout(this);
    lEstado = new QLabel;
    lEstado->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lEstado->hide();
    v->addWidget(lEstado);
    auto *g = new QGridLayout;
    v->addLayout(g);
    grilla = new DbGrid(this);
    v->addWidget(grilla, 1);
    lRef = new QLabel;
    v->addWidget(lRef);

    auto *tot = new QHBoxLayout;
    lSuma = new QLabel;
    lDescuento = new QLabel;
    lIva = new QLabel;
    lTotal = new QLabel;
    lNeto = new QLabel;
    for (QLabel *l : {lSuma, lDescuento, lIva, lTotal, lNeto}) tot->addWidget(l);
    v->addLayout(tot);

    VistaVenta::Forma forma;
    forma.anulado = QStringLiteral("ANULADO");
    forma.continua_peso = QStringLiteral("F5:Continuar");
    const VistaVenta::Paneles pn = VistaVenta::construya(this, v, forma);
    m_paneles = pn;
    pAnulado = pn.pAnulado;
    lRazon = pn.lRazon;
    pLinea = pn.pLinea;
    eReferencia = pn.eReferencia;
    eObs = pn.eObs;
    pPeso = pn.pPeso;
    lPeso = pn.lPeso;
    lVolumen = pn.lVolumen;
    pUtilidad = pn.pUtilidad;
    tUtilidad = pn.tUtilidad;
    lUtilidad = pn.lUtilidad;
    QVBoxLayout *pReferenciaLayout = nullptr;
    pReferencia = VistaVenta::caja(this, QStringLiteral("Referencia factura"), &pReferenciaLayout);
    auto *c3 = new QPushButton(QStringLiteral("F5:Continua"), pReferencia);
    c3->setObjectName(QStringLiteral("continua_referencia"));
    connect(c3, &QPushButton::clicked, pReferencia, &QWidget::hide);
    v->insertWidget(v->indexOf(pUtilidad), pReferencia);

    lAuditoria = new QLabel;
    v->addWidget(lAuditoria);
    QHBoxLayout *fila = nullptr;
    v->addWidget(Ventanas::panel_botones(this, &fila));
    bImprimir = Ventanas::boton(fila, QStringLiteral("F2: Imprimir"), QStringLiteral("SpeedButton1"));
    bCruces = Ventanas::boton(fila, QStringLiteral("F7:Cruces"), QStringLiteral("bCruces"));
    bCartera = Ventanas::boton(fila, QStringLiteral("F8:Cartera"), QStringLiteral("bCartera"));
    bWms = Ventanas::boton(fila, QStringLiteral("F11:WMS"), QStringLiteral("AdvGlowButton2"));
    bNotas = Ventanas::boton(fila, QStringLiteral("F12:Notas"), QStringLiteral("bNotas"));
    bCliente = Ventanas::boton(fila, QStringLiteral("Editar cliente"), QStringLiteral("bCliente"));
    bSalir = Ventanas::boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("SBSalir"));
    connect(bCliente, &QPushButton::clicked, this, &Tfconspedido::editar_cliente);
    connect(bImprimir, &QPushButton::clicked, this, &Tfconspedido::imprimir);
    connect(bCruces, &QPushButton::clicked, this, &Tfconspedido::cruces);
    connect(bCartera, &QPushButton::clicked, this, &Tfconspedido::cartera);
    connect(bWms, &QPushButton::clicked, this, &Tfconspedido::wms);
    connect(bNotas, &QPushButton::clicked, this, &Tfconspedido::notas);
    connect(bSalir, &QPushButton::clicked, this, [this] { Ventanas::cierre(this); });
    grilla->installEventFilter(this);
    Ventanas::dimensione_hija(this, 140, 140);

    if (!m_abierta) {
        QTimer::singleShot(0, this, [this] { Ventanas::cierre(this); });
        return;
    }
    TConsPedido &c = *m_c;
    auto t = [&](const char *col) { return c.encabezado.value(QLatin1String(col)).toString().trimmed(); };
    campo(g, 0, 0, QStringLiteral("Pedido:"), c.prefijo() + QLatin1Char(' ') + c.numero());
    campo(g, 0, 2, QStringLiteral("Fecha:"), c.fecha().toString(QStringLiteral("yyyy/MM/dd")));
    campo(g, 0, 4, QStringLiteral("Validez:"), t("PEDI_VALIDEZ"));
    eNit = campo(g, 1, 0, QStringLiteral("Cliente:"), t("TERC_NIT"));
    eNit->installEventFilter(this);
    {
        // The invoice reference of the order's customer, shown on a double click of the tax id.
        auto *rg = new QGridLayout;
        pReferenciaLayout->addLayout(rg);
        const struct
        {
            const char *col, *titulo;
        } ref[] = {{"PEDI_DETCLI", "Nit:"}, {"PEDI_DETCLINOM", "Nombre:"}, {"PEDI_DETCLITR", "Tipo:"},
                   {"PEDI_DETCLITEL", "Teléfono:"}, {"PEDI_DETCLIDIR", "Dirección:"}, {"PEDI_DETCLICIU", "Ciudad:"},
                   {"PEDI_DETCLIMIPRES", "Mat. mercantil:"}, {"PEDI_DETEMAIL", "Email:"},
                   {"PEDI_DETCLIREGIMEN", "Régimen:"}, {"PEDI_DETCLICATEGORIA", "Categoría:"}};
        int i = 0;
        for (const auto &r : ref) {
            campo(rg, i / 2, (i % 2) * 2, QString::fromUtf8(r.titulo), t(r.col));
            ++i;
        }
        pReferenciaLayout->addWidget(pReferencia->findChild<QPushButton *>(QStringLiteral("continua_referencia")));
    }
    campo(g, 1, 2, QStringLiteral("Nombre:"), t("PEDI_NOMTERC"));
    campo(g, 1, 4, QStringLiteral("Sucursal:"), t("PEDI_SUCURSAL"));
    campo(g, 2, 0, QStringLiteral("Vendedor:"), t("VEND_COD"));
    campo(g, 2, 2, QStringLiteral("Orden C.:"), t("PEDI_ORDENC"));
    campo(g, 2, 4, QStringLiteral("Entrega:"), c.encabezado.value(QStringLiteral("PEDI_ENTREGA")).toDate().toString(QStringLiteral("yyyy/MM/dd")));
    campo(g, 3, 0, QStringLiteral("Despachar a:"), t("PEDI_ENTREGARA"));
    campo(g, 3, 2, QStringLiteral("Cotización:"), t("PEDI_COTIZACI"));
    if (c.ajustes().numero_interno) campo(g, 3, 4, QStringLiteral("N.Interno"), t("PEDI_NROORI"));
    if (c.ajustes().evento) campo(g, 4, 0, QStringLiteral("Evento:"), t("PEDI_EVENTO"));
    campo(g, 4, 2, QStringLiteral("Observaciones:"), t("PEDI_OBS"));

    QStringList campos{QStringLiteral("PEDE_CODBAR")}, titulos{QStringLiteral("Artículo")};
    auto agregue = [&](bool si, const char *f, const char *ti) {
        if (!si) return;
        campos << QLatin1String(f);
        titulos << QString::fromUtf8(ti);
    };
    const TConsPedido::Ajustes &aj = c.ajustes();
    agregue(true, "PEDE_DESC", "Descripción");
    agregue(true, "PEDE_CANT", "Cantidad");
    agregue(true, "PEDE_UNIDAD", "Unidad");
    agregue(aj.factor, "PEDE_FACTOR", "Factor");
    agregue(true, "LIPR_COD", "Lista");
    agregue(true, "PEDE_PRUNIT", "Pr. Unitario");
    agregue(aj.descuento, "PEDE_DTOPORC", "Dto.%");
    agregue(aj.descuentos_adicionales || aj.maximo_dto1 != 0, "PEDE_DTO1", "Dto1");
    agregue(aj.descuentos_adicionales, "PEDE_DTO2", "Dto2");
    agregue(aj.descuentos_adicionales, "PEDE_DTO3", "Dto3");
    agregue(true, "PEDE_TIVA", "T.Iva");
    agregue(true, "PEDE_IVAPORC", "%IVA");
    agregue(true, "PEDE_IVAMONTO", "I.V.A.");
    agregue(aj.consumo, "PEDE_CONSUMO", "Consumo");
    agregue(true, "PEDE_TOTAL", "Total");
    agregue(aj.bodega, "BODE_COD", "Bod.");
    grilla->setDataSet(&c.lineas, campos, titulos);
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setProperty("nombre_archivo", c.archivo_grilla());
    Ventanas::estilo_grilla(grilla);
    // The description is the one long text of a line: never narrower than what it needs to be read.
    if (const int d = campos.indexOf(QStringLiteral("PEDE_DESC")); d >= 0 && grilla->columnWidth(d) < 260)
        grilla->setColumnWidth(d, 260);
    connect(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linea_actual(); });
    muestre();
}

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
    if (c.anulado()) {
        lRazon->setText(c.razon());
        pAnulado->show();
    }
    lEstado->setText(c.estado());
    lEstado->setVisible(!c.estado().isEmpty());
    linea_actual();
}

void Tfconspedido::linea_actual()
{
    if (!m_c || !m_abierta) return;
    VistaVenta::muestre_linea(m_paneles, lRef, *m_c, grilla->currentIndex().isValid() ? grilla->currentIndex().row() : 0);
}

void Tfconspedido::imprimir()
{
    if (!m_abierta) return;
    bool ok = false;
    FbConnection::guarded([&] { ok = m_c->puede_imprimir(); });
    if (ok) imprima(TConsPedido::kTipo, m_c->id());
}

void Tfconspedido::cruces()
{
    if (m_abierta) VistaVenta::cruces(this, *m_c);
}

void Tfconspedido::notas()
{
    if (m_abierta) VistaVenta::notas(this, *m_c);
}

void Tfconspedido::cartera()
{
    if (!m_abierta || !fdmter) return;
    fdmter->nit_consulta = m_c->encabezado.value(QStringLiteral("TERC_NIT")).toString().trimmed();
    fdm->modo_consulta = true;
    Ventanas::abra(QStringLiteral("Tfcartcliente"), this);
    fdm->modo_consulta = false;
}

void Tfconspedido::wms()
{
    if (m_abierta) FbConnection::guarded([&] { m_c->envie_wms(); });
}

void Tfconspedido::editar_cliente()
{
    if (m_abierta) VistaVenta::editar_cliente(this, *m_c);
}

void Tfconspedido::activacion()
{
    if (!m_abierta || !fdm || fdm->articulo_seleccionado.trimmed().isEmpty()) return;
    const QString codigo = fdm->articulo_seleccionado.trimmed();
    fdm->articulo_seleccionado.clear();
    bool ok = false;
    FbConnection::guarded([&] { ok = m_c->agregue_articulo(codigo); });
    if (!ok) return;
    grilla->refresque();
    muestre();
}

void Tfconspedido::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // In the main window the activation is the sub-window's.
    if (QMdiArea *area = Ventanas::area_de(this); area && !property("activacion_conectada").toBool()) {
        setProperty("activacion_conectada", true);
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
            if (w && w->widget() == this) activacion();
        });
    }
}

bool Tfconspedido::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) activacion();
    return QWidget::event(e);
}

bool Tfconspedido::eventFilter(QObject *o, QEvent *e)
{
    if (o == eNit && e->type() == QEvent::MouseButtonDblClick) {
        pReferencia->show();
        return true;
    }
    if (e->type() == QEvent::KeyPress && m_teclas.atienda(static_cast<QKeyEvent *>(e))) return true;
    return QWidget::eventFilter(o, e);
}
