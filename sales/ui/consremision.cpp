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
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconsremision);

Tfconsremision::Tfconsremision(QWidget *parent) : TfconsultaDocumento(parent)
{
    const auto cierre_caja = [this] {
        for (QFrame *f : {m_paneles.pPeso, m_paneles.pUtilidad, pReferencia, m_paneles.pLinea})
            if (f && f->isVisible()) {
                f->hide();
                return true;
            }
        return false;
    };
    m_teclas = {{Qt::Key_F6, [this] { if (m_abierta) VistaVenta::datos_adicionales(this, *m_c, fila()); }, Qt::ShiftModifier},
                {Qt::Key_F8, [this] { if (m_abierta) VistaVenta::muestre_peso(m_paneles, *m_c); }, Qt::ShiftModifier},
                {Qt::Key_F11, [this] { if (m_abierta) VistaVenta::muestre_utilidad(m_paneles, *m_c); }, Qt::ShiftModifier},
                {Qt::Key_F2, [this] { imprimir(); }},
                {Qt::Key_F7, [this] { if (m_abierta) VistaVenta::cruces(this, *m_c); }},
                {Qt::Key_F8, [this] { existencias(true); }},
                {Qt::Key_F9, [this] { busque_articulo(); }},
                {Qt::Key_F5,
                 [this] {
                     if (m_paneles.pPeso->isVisible()) m_paneles.pPeso->hide();
                     else if (m_paneles.pUtilidad->isVisible()) m_paneles.pUtilidad->hide();
                     else {
                         linea_actual();
                         m_paneles.pLinea->show();
                         m_paneles.eReferencia->setFocus();
                     }
                 }},
                {Qt::Key_Escape, [this, cierre_caja] {
                     if (!cierre_caja()) Ventanas::cierre(this);
                 }}};
    setWindowTitle(QStringLiteral("Consulta de remisiones a clientes"));
    setObjectName(QStringLiteral("Tfconsremision"));
    m_c = std::make_unique<TConsRemision>();
    TConsRemision::Apertura a = TConsRemision::Apertura::Error;
    FbConnection::guarded([&] { a = m_c->abra(); });
    m_abierta = a == TConsRemision::Apertura::Abierta;

    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    v->addLayout(g);
    grilla = new DbGrid(this);
    v->addWidget(grilla, 1);
    auto *ref = new QHBoxLayout;
    lRef = new QLabel;
    lVence = new QLabel;
    ref->addWidget(lRef);
    ref->addWidget(lVence);
    ref->addStretch(1);
    v->addLayout(ref);
    auto *tot = new QHBoxLayout;
    lSuma = new QLabel;
    lIva = new QLabel;
    lTotal = new QLabel;
    for (QLabel *l : {lSuma, lIva, lTotal}) tot->addWidget(l);
    v->addLayout(tot);

    VistaVenta::Forma forma;
    forma.anulado = QStringLiteral("ANULADA");
    forma.continua_peso = QStringLiteral("F5:Continuar");
    m_paneles = VistaVenta::construya(this, v, forma);
    QVBoxLayout *pReferenciaLayout = nullptr;
    pReferencia = VistaVenta::caja(this, QStringLiteral("Referencia factura"), &pReferenciaLayout);
    auto *c3 = new QPushButton(QStringLiteral("F5:Continua"), pReferencia);
    connect(c3, &QPushButton::clicked, pReferencia, &QWidget::hide);
    v->insertWidget(v->indexOf(m_paneles.pUtilidad), pReferencia);

    lAuditoria = new QLabel;
    v->addWidget(lAuditoria);
    QHBoxLayout *botones = nullptr;
    v->addWidget(Ventanas::panel_botones(this, &botones));
    bImprimir = Ventanas::boton(botones, QStringLiteral("F2: Imprimir"), QStringLiteral("SpeedButton1"));
    bCruces = Ventanas::boton(botones, QStringLiteral("F7:Cruces"), QStringLiteral("bCruces"));
    bContabilidad = Ventanas::boton(botones, QStringLiteral("F11:Contabilidad"), QStringLiteral("bContabilidad"));
    bReplica = Ventanas::boton(botones, QStringLiteral("Replica Inv"), QStringLiteral("bReplica"));
    bNotas = Ventanas::boton(botones, QStringLiteral("F12:Notas"), QStringLiteral("bNotas"));
    bCliente = Ventanas::boton(botones, QStringLiteral("Editar cliente"), QStringLiteral("bCliente"));
    bSalir = Ventanas::boton(botones, QStringLiteral("Esc:Salir"), QStringLiteral("SBSalir"));
    connect(bImprimir, &QPushButton::clicked, this, &Tfconsremision::imprimir);
    connect(bCruces, &QPushButton::clicked, this, [this] { if (m_abierta) VistaVenta::cruces(this, *m_c); });
    connect(bContabilidad, &QPushButton::clicked, this, &Tfconsremision::contabilidad);
    connect(bReplica, &QPushButton::clicked, this, &Tfconsremision::replica);
    connect(bNotas, &QPushButton::clicked, this, [this] { if (m_abierta) VistaVenta::notas(this, *m_c); });
    connect(bCliente, &QPushButton::clicked, this, [this] { if (m_abierta) VistaVenta::editar_cliente(this, *m_c); });
    connect(bSalir, &QPushButton::clicked, this, [this] { Ventanas::cierre(this); });
    bReplica->hide();
    grilla->installEventFilter(this);
    Ventanas::dimensione_hija(this, 140, 150);

    if (!m_abierta) {
        QTimer::singleShot(0, this, [this] { Ventanas::cierre(this); });
        return;
    }
    TConsRemision &c = *m_c;
    const TConsRemision::Ajustes &aj = c.ajustes();
    using F = FormaCampos::Formato;
    // The yes/no columns as read-only check boxes.
    const auto marca = [&c](QCheckBox *&k, const QString &columna) {
        k = new QCheckBox;
        k->setEnabled(false);
        k->setChecked(c.encabezado.text(columna).trimmed() == QLatin1String("S"));
        return k;
    };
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
    eNit = m_cajas.caja(QStringLiteral("Cliente:"));
    eNit->installEventFilter(this);
    // A double click on the invoice, order, quote or pending opens the crossings.
    for (const char *t : {"Factura", "Pedido", "Cotización", "Pendiente"})
        if (QLineEdit *e = m_cajas.caja(QString::fromUtf8(t))) e->installEventFilter(this);
    {
        auto *rg = new QGridLayout;
        pReferenciaLayout->addLayout(rg);
        FormaCampos(rg, c.encabezado, m_referencia, 4)
            .ponga({{QStringLiteral("Nit:"), QStringLiteral("REVT_DETCLI")},
                    {QStringLiteral("Nombre:"), QStringLiteral("REVT_DETCLINOM")},
                    {QStringLiteral("Tipo:"), QStringLiteral("REVT_DETCLITR")},
                    {QStringLiteral("Teléfono:"), QStringLiteral("REVT_DETCLITEL")},
                    {QStringLiteral("Dirección:"), QStringLiteral("REVT_DETCLIDIR")},
                    {QStringLiteral("Ciudad:"), QStringLiteral("REVT_DETCLICIU")},
                    {QStringLiteral("Mipres:"), QStringLiteral("REVT_DETCLIMIPRES")},
                    {QStringLiteral("Email:"), QStringLiteral("REVT_DETEMAIL")},
                    {QStringLiteral("Régimen:"), QStringLiteral("REVT_DETCLIREGIMEN")},
                    {QStringLiteral("Categoría:"), QStringLiteral("REVT_DETCLICATEGORIA")}});
        pReferenciaLayout->addWidget(c3);
    }

    const QStringList campos = grilla_lineas(grilla, &c.lineas,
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
                  {QStringLiteral("RVDE_CANT"), QStringLiteral("RVDE_IVAMONTO"), QStringLiteral("RVDE_CONSUMO"),
                   QStringLiteral("RVDE_TOTAL")});
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click on the description or warehouse opens the stock query, on the article the
    // article search.
    connect(grilla, &QAbstractItemView::doubleClicked, this, [this, campos](const QModelIndex &i) {
        const QString campo = campos.value(i.column());
        if (campo == QLatin1String("RVDE_DESC") || campo == QLatin1String("BODE_COD")) existencias(false);
        else if (campo == QLatin1String("RVDE_CODBAR")) busque_articulo();
    });
    grilla->setProperty("nombre_archivo", c.archivo_grilla());
    connect(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linea_actual(); });

    lSuma->setText(QStringLiteral("Suma Mercancía: ") + VistaVenta::dinero(c.suma_mercancia()));
    lIva->setText(QStringLiteral("I.V.A.: ") + VistaVenta::dinero(c.suma_iva()));
    lTotal->setText(QStringLiteral("Total: ") + VistaVenta::dinero(c.suma_total()));
    lAuditoria->setText(c.auditoria());
    if (c.anulado()) {
        m_paneles.lRazon->setText(c.razon());
        m_paneles.pAnulado->show();
    }
    bReplica->setVisible(aj.replicar);
    linea_actual();
}

Tfconsremision::~Tfconsremision() = default;

int Tfconsremision::fila() const
{
    return grilla->currentIndex().isValid() ? grilla->currentIndex().row() : 0;
}

void Tfconsremision::linea_actual()
{
    if (!m_c || !m_abierta) return;
    VistaVenta::muestre_linea(m_paneles, lRef, *m_c, fila());
    const QDate vence = m_c->vence_lote(fila());
    lVence->setText(vence.isValid() ? QStringLiteral("Vence lote: ") + vence.toString(QStringLiteral("yyyy/MM/dd")) : QString());
}

void Tfconsremision::imprimir()
{
    if (!m_abierta) return;
    bool ok = false;
    FbConnection::guarded([&] { ok = fdm->valide_acceso(QStringLiteral("FACTURACION"), 33); });
    if (ok) imprima(TConsRemision::kTipo, m_c->id());
    else m_c->prepare_impresion(); // the refusal's message
}

void Tfconsremision::contabilidad()
{
    if (!m_abierta) return;
    Tcontabilizacion::Accion a = Tcontabilizacion::Accion::Nada;
    FbConnection::guarded([&] { a = m_c->contabilice(); });
    if (a == Tcontabilizacion::Accion::Comprobante) Ventanas::abra(QStringLiteral("Tfedtmovimien"), this);
}

void Tfconsremision::replica()
{
    if (m_abierta) m_c->replique_inventario();
}

void Tfconsremision::existencias(bool con_bodega)
{
    if (!m_abierta || !fdmart) return;
    const QString articulo = m_c->lineas.rowValue(fila(), m_c->lineas.fieldIndex(QStringLiteral("ARTI_COD"))).toString().trimmed();
    if (articulo.isEmpty()) return;
    fdm->articulo_consulta = articulo;
    fdmart->bodega_existencia =
        con_bodega ? m_c->lineas.rowValue(fila(), m_c->lineas.fieldIndex(QStringLiteral("BODE_COD"))).toString().trimmed() : QString();
    Ventanas::abra(QStringLiteral("TFExistencias"), this);
}

void Tfconsremision::busque_articulo()
{
    fdm->modo_consulta = false;
    Ventanas::abra(QStringLiteral("TFBuscarti"), this);
}

bool Tfconsremision::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == eNit) {
            pReferencia->show();
            return true;
        }
        if (o != grilla && qobject_cast<QLineEdit *>(o)) {
            if (m_abierta) VistaVenta::cruces(this, *m_c);
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && m_teclas.atienda(static_cast<QKeyEvent *>(e))) return true;
    return QWidget::eventFilter(o, e);
}
