#include "returns/ui/consdevolucion.h"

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
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconsdevolucion);

Tfconsdevolucion::Tfconsdevolucion(QWidget *parent) : TfconsultaDocumento(parent)
{
    m_teclas = {{Qt::Key_F6, [this] { if (m_abierta) VistaVenta::datos_adicionales(this, *m_c, fila()); }, Qt::ShiftModifier},
                {Qt::Key_F2, [this] { imprimir(); }},
                {Qt::Key_F11, [this] { contabilidad(); }},
                {Qt::Key_F12, [this] { if (m_abierta) VistaVenta::notas(this, *m_c); }},
                {Qt::Key_F5,
                 [this] {
                     if (pReferencia->isVisible()) pReferencia->hide();
                     else {
                         linea_actual();
                         m_paneles.pLinea->show();
                         m_paneles.eReferencia->setFocus();
                     }
                 }},
                {Qt::Key_Escape, [this] {
                     for (QFrame *f : {pReferencia, m_paneles.pLinea})
                         if (f && f->isVisible()) {
                             f->hide();
                             grilla->setFocus();
                             return;
                         }
                     Ventanas::cierre(this);
                 }}};
    setWindowTitle(QStringLiteral("Consulta de devolución en ventas"));
    setObjectName(QStringLiteral("Tfconsdevolucion"));
    m_c = std::make_unique<TConsDevolucion>();
    TConsDevolucion::Apertura a = TConsDevolucion::Apertura::Error;
    FbConnection::guarded([&] { a = m_c->abra(); });
    m_abierta = a == TConsDevolucion::Apertura::Abierta;

    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    v->addLayout(g);
    grilla = new DbGrid(this);
    v->addWidget(grilla, 1);
    lRef = new QLabel;
    v->addWidget(lRef);
    auto *tot = new QGridLayout;
    v->addLayout(tot);
    lSuma = new QLabel;
    lIva = new QLabel;
    lInalc = new QLabel;
    lTotal = new QLabel;
    lNeto = new QLabel;

    VistaVenta::Forma forma;
    forma.anulado = QStringLiteral("ANULADA");
    forma.continua_peso = QStringLiteral("F5:Continuar");
    m_paneles = VistaVenta::construya(this, v, forma);
    QVBoxLayout *pReferenciaLayout = nullptr;
    pReferencia = VistaVenta::caja(this, QStringLiteral("Referencia factura"), &pReferenciaLayout);
    bContinuar = new QPushButton(QStringLiteral("F5:Continuar"), pReferencia);
    connect(bContinuar, &QPushButton::clicked, pReferencia, &QWidget::hide);
    v->insertWidget(v->indexOf(m_paneles.pUtilidad), pReferencia);

    lAuditoria = new QLabel;
    v->addWidget(lAuditoria);
    QHBoxLayout *botones = nullptr;
    v->addWidget(Ventanas::panel_botones(this, &botones));
    bImprimir = Ventanas::boton(botones, QStringLiteral("F2: Imprimir"), QStringLiteral("SpeedButton1"));
    bContabilidad = Ventanas::boton(botones, QStringLiteral("F11:Contabilidad"), QStringLiteral("bContabilidad"));
    bNotas = Ventanas::boton(botones, QStringLiteral("F12:Notas"), QStringLiteral("bNotas"));
    bReplica = Ventanas::boton(botones, QStringLiteral("Replica Inv"), QStringLiteral("bReplica"));
    bCliente = Ventanas::boton(botones, QStringLiteral("Editar cliente"), QStringLiteral("bCliente"));
    bSalir = Ventanas::boton(botones, QStringLiteral("Esc:Salir"), QStringLiteral("SBSalir"));
    connect(bImprimir, &QPushButton::clicked, this, &Tfconsdevolucion::imprimir);
    connect(bContabilidad, &QPushButton::clicked, this, &Tfconsdevolucion::contabilidad);
    connect(bReplica, &QPushButton::clicked, this, &Tfconsdevolucion::replica);
    connect(bNotas, &QPushButton::clicked, this, [this] { if (m_abierta) VistaVenta::notas(this, *m_c); });
    connect(bCliente, &QPushButton::clicked, this, [this] { if (m_abierta) VistaVenta::editar_cliente(this, *m_c); });
    connect(bSalir, &QPushButton::clicked, this, [this] { Ventanas::cierre(this); });
    bReplica->hide();
    grilla->installEventFilter(this);
    Ventanas::dimensione_hija(this, 140, 140);

    if (!m_abierta) {
        QTimer::singleShot(0, this, [this] { Ventanas::cierre(this); });
        return;
    }
    TConsDevolucion &c = *m_c;
    const TConsDevolucion::Ajustes &aj = c.ajustes();
    using F = FormaCampos::Formato;
    kImptos = new QCheckBox;
    kImptos->setEnabled(false);
    kImptos->setChecked(c.texto(QStringLiteral("DEVT_IVAINC")) == QLatin1String("S"));
    CkNoRef = new QCheckBox;
    CkNoRef->setObjectName(QStringLiteral("CkNoRef"));
    CkNoRef->setChecked(c.sin_referencia());
    CkNoRef->setEnabled(c.sin_referencia_posible());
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
    eNit = m_cajas.caja(QStringLiteral("Cliente:"));
    if (eNit) eNit->installEventFilter(this);
    {
        auto *rg = new QGridLayout;
        pReferenciaLayout->addLayout(rg);
        FormaCampos(rg, c.encabezado, m_referencia, 4)
            .ponga({{QStringLiteral("Identificación"), QStringLiteral("DEVT_DETCLI")},
                    {QStringLiteral("Nombre:"), QStringLiteral("DEVT_DETCLINOM")}});
        pReferenciaLayout->addWidget(bContinuar);
    }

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
    (void)campos;
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grilla->setProperty("nombre_archivo", c.archivo_grilla());
    connect(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linea_actual(); });

    int col = 0;
    for (QLabel *l : {lSuma, lIva, lInalc, lTotal, lNeto}) tot->addWidget(l, 0, col++);
    lSuma->setText(QStringLiteral("Suma Mercancía: ") + VistaVenta::dinero(c.suma_mercancia()));
    lIva->setText(QStringLiteral("I.V.A.: ") + VistaVenta::dinero(c.suma_iva()));
    lInalc->setText((aj.consumo_nacional ? QStringLiteral("I. Nal al consumo: ") : QStringLiteral("Impoconsumo: ")) +
                    VistaVenta::dinero(c.consumo_nacional()));
    lInalc->setVisible(aj.consumo_nacional);
    lTotal->setText(QStringLiteral("Total: ") + VistaVenta::dinero(c.TConsultaTipo::numero(QStringLiteral("DEVT_TOTAL"))));
    lNeto->setText(QStringLiteral("Neto a pagar: ") + VistaVenta::dinero(c.neto_pagar()));
    lAuditoria->setText(c.auditoria());
    if (c.anulado()) {
        m_paneles.lRazon->setText(c.razon());
        m_paneles.pAnulado->show();
        bContabilidad->setEnabled(false);
    }
    bReplica->setVisible(aj.replicar);
    linea_actual();
}

Tfconsdevolucion::~Tfconsdevolucion() = default;

int Tfconsdevolucion::fila() const
{
    return grilla->currentIndex().isValid() ? grilla->currentIndex().row() : 0;
}

void Tfconsdevolucion::linea_actual()
{
    if (!m_c || !m_abierta) return;
    VistaVenta::muestre_linea(m_paneles, lRef, *m_c, fila());
}

void Tfconsdevolucion::imprimir()
{
    if (!m_abierta) return;
    bool ok = false;
    FbConnection::guarded([&] { ok = m_c->prepare_impresion(CkNoRef && CkNoRef->isEnabled() && CkNoRef->isChecked()); });
    if (!ok) return;
    Ventanas::abra(QStringLiteral("Tfimprdevolucion"), this, Ventanas::modal());
    // The print form may have sent the credit note: its stored code is shown here at once.
    if (QLineEdit *e = m_cajas.caja(QStringLiteral("CUDE:")))
        FbConnection::guarded([&] { e->setText(m_c->relea(QStringLiteral("DEVT_NRONCE"))); });
}

void Tfconsdevolucion::contabilidad()
{
    // The key does what the button does: an annulled return is not posted.
    if (!m_abierta || !bContabilidad->isEnabled()) return;
    Tcontabilizacion::Accion a = Tcontabilizacion::Accion::Nada;
    FbConnection::guarded([&] { a = m_c->contabilice(); });
    if (a == Tcontabilizacion::Accion::Comprobante) Ventanas::abra(QStringLiteral("Tfedtmovimien"), this);
}

void Tfconsdevolucion::replica()
{
    if (m_abierta) m_c->replique_inventario();
}

bool Tfconsdevolucion::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && o == eNit) {
        if (!m_c->texto(QStringLiteral("DEVT_DETCLI")).isEmpty()) pReferencia->show();
        return true;
    }
    if (e->type() == QEvent::KeyPress && m_teclas.atienda(static_cast<QKeyEvent *>(e))) return true;
    return QWidget::eventFilter(o, e);
}
