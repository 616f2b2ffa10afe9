#include "purchases/ui/consremiprov.h"

#include "accounting/notasdoc.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "purchases/ui/revisionprecios.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconsremiprov);

using namespace Ventanas;

namespace {
QString fecha_remision(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}
void tras_contabilizar_remision(Tcontabilizacion::Accion a, QWidget *desde)
{
    if (a == Tcontabilizacion::Accion::Comprobante) abra(QStringLiteral("Tfedtmovimien"), desde);
}
} // namespace

Tfconsremiprov::Tfconsremiprov(QWidget *parent) : TfconsultaDocumento(parent), m_core(this)
{
    setObjectName(QStringLiteral("Tfconsremiprov"));
    setWindowTitle(QStringLiteral("Consulta de remisión proveedor"));
    const auto siguiente = [this] { focusNextChild(); };
    m_teclas = {{0, {}, Qt::AltModifier},
                {0, {}, Qt::ControlModifier},
                {Qt::Key_F6,
                 [this] {
                     fdm->articulo_precios = m_core.lineas.text(QStringLiteral("ARTI_COD")).trimmed();
                     abra(QStringLiteral("Tfdatosadicart"), this);
                 },
                 Qt::ShiftModifier},
                {Qt::Key_Return, siguiente},
                {Qt::Key_Enter, siguiente},
                {Qt::Key_F2, [this] { imprimir(); }},
                {Qt::Key_F5,
                 [this] {
                     m_panel->show();
                     m_panel->setFocus();
                 }},
                {Qt::Key_F12, [this] { notas(false); }},
                {Qt::Key_Escape, [this] { cierre(this); }}};
    dimensione_hija(this, 140, 150);
    m_abierta = m_core.abra() == TConsRemiProv::Apertura::Abierta;
    if (!m_abierta) {
        QTimer::singleShot(0, this, [this] { cierre(this); });
        return;
    }
    cree();
}

void Tfconsremiprov::cree()
{
    const TConsRemiProv &c = m_core;
    const TConsRemiProv::Ajustes &a = c.ajustes();
    auto t = [&](const char *campo) { return c.texto(QStringLiteral("REPR_") + QLatin1String(campo)); };
    auto q = [&](const char *campo) { return TConsRemiProv::cuatro(c.total(campo)); };

    auto *cab = new QGridLayout;
    int fila = 0, col = 0;
    auto campo = [&](const QString &rotulo, const QString &texto) {
        cab->addWidget(new QLabel(rotulo), fila, col);
        cab->addWidget(m_cajas.nueva(rotulo, texto), fila, col + 1);
        if ((col += 2) == 8) {
            col = 0;
            ++fila;
        }
    };
    campo(QStringLiteral("Número:"), c.prefijo() + QLatin1Char(' ') + c.numero_documento());
    campo(QStringLiteral("Fecha:"), fecha_remision(c.fecha()));
    campo(QStringLiteral("Proveedor:"), c.texto(QStringLiteral("TERC_NIT")) + QStringLiteral(" - ") + c.proveedor());
    campo(QStringLiteral("Nro. proveedor:"), t("NUMPROV"));
    campo(QStringLiteral("Cotización:"), t("COTIZACION"));
    campo(QStringLiteral("Orden:"), t("PEDIDO"));
    campo(QStringLiteral("Bodega:"), c.bodega());
    // The supplier's NIT and name get the widest box, so a long name shows whole.
    cab->setColumnStretch(5, 2);
    // The warehouse's times, only when it recorded them.
    if (const auto e = c.entrega()) {
        campo(QStringLiteral("Fecha Alista:"), fecha_remision(e->fecha_alista));
        campo(QStringLiteral("Hora Alista:"), e->hora_alista.toString(QStringLiteral("HH:mm:ss")));
        campo(QStringLiteral("Fecha Conf:"), fecha_remision(e->fecha_conf));
        campo(QStringLiteral("Hora Conf:"), e->hora_conf.toString(QStringLiteral("HH:mm:ss")));
    }
    auto *checks = new QHBoxLayout;
    for (const auto &[rotulo, col_] : {std::pair{"Imptos incluídos", "IMPTOS"}, {"Simplificado", "SIMPLIFICADO"}}) {
        auto *b = new QCheckBox(QString::fromUtf8(rotulo));
        b->setChecked(c.texto(QStringLiteral("REPR_") + QLatin1String(col_)) == QLatin1String("S"));
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
        checks->addWidget(b);
    }
    checks->addStretch();

    // Lines with their subtotal.
    m_core.lineas.close();
    m_core.lineas.addCalculatedField(QStringLiteral("SUBTOTAL"), QMetaType::Double);
    m_core.lineas.open();
    m_core.lineas.fetchAll();
    for (int i = 0; i < m_core.lineas.recordCount(); ++i) {
        m_core.lineas.setRecNo(i);
        m_core.lineas.edit();
        m_core.lineas.setValue(QStringLiteral("SUBTOTAL"), m_core.subtotal(i));
        m_core.lineas.post();
    }
    if (m_core.lineas.recordCount()) m_core.lineas.setRecNo(0);
    QList<ColumnaLinea> columnas{{"RPVD_CODBAR", "Código"},
                                 {"RPVD_DESC", "Descripción", true, a.descripcion},
                                 {"BODE_COD", "Bodega", true, a.bodega},
                                 {"RPVD_CODPROV", "Cod.Prov", true, a.cod_proveedor},
                                 {"RPVD_CANT", "Cantidad"},
                                 {"RPVD_UNIDAD", "Unidad"},
                                 {"RPVD_LOTE", "Lote", true, a.lote},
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
                                 {"RPVD_COSTONEG", "Costo Neg.", true, a.costo_negociado}};
    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    grilla_lineas(m_grid, &m_core.lineas, columnas,
                  {QStringLiteral("RPVD_CANT"), QStringLiteral("SUBTOTAL"), QStringLiteral("RPVD_IVAMONTO"), QStringLiteral("RPVD_CONSUMO"),
                   QStringLiteral("RPVD_IMPBA"), QStringLiteral("RPVD_IMPUP"), QStringLiteral("RPVD_TOTAL")});
    m_grid->setProperty("nombre_archivo", QStringLiteral("remiprov") + c.prefijo() + c.numero_documento());
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { notas(true); });

    // Footer totals, in four decimals.
    auto *tot = new QGridLayout;
    int tf = 0, tc = 0;
    auto total = [&](const QString &rotulo, const QString &texto) {
        tot->addWidget(new QLabel(rotulo), tf, tc);
        QLineEdit *e = m_cajas.nueva(rotulo, texto);
        e->setAlignment(Qt::AlignRight);
        tot->addWidget(e, tf, tc + 1);
        if (++tf == 5) {
            tf = 0;
            tc += 2;
        }
    };
    total(QStringLiteral("Suma Mercancía:"), TConsRemiProv::cuatro(c.suma_mercancia()));
    total(QStringLiteral("Descuento:"), q("DTOPORC") + QStringLiteral("% ") + q("DTOMONTO"));
    total(QStringLiteral("Valor Adicional:"), q("ADICIONAL"));
    total(QStringLiteral("I. V. A."), q("IVAMONTO"));
    total(QStringLiteral("Imp.B.Azucaradas:"), q("IMPBA"));
    total(QStringLiteral("Imp. Ultraprocesados:"), q("IMPUP"));
    total(QStringLiteral("Valor Extra:"), q("EXTRA"));
    total(QStringLiteral("T O T A L :"), q("TOTAL"));
    QLineEdit *obs = m_cajas.nueva(QStringLiteral("Observaciones :"), t("OBS"));
    QLineEdit *articulo = m_cajas.nueva(QStringLiteral("Artículo:"), QString());

    // The line panel (F5): warehouse, observations and lot of the current line.
    m_panel = new QGroupBox;
    m_panel->setObjectName(QStringLiteral("panelLinea"));
    auto *pl = new QHBoxLayout(m_panel);
    QHash<QString, QLineEdit *> panel;
    for (const auto &[rotulo, campo_] : {std::pair{"Bodega:", "BODE_COD"}, {"Observaciones:", "RPVD_OBS"}, {"Lote:", "RPVD_LOTE"}}) {
        pl->addWidget(new QLabel(QString::fromUtf8(rotulo)));
        auto *e = new QLineEdit;
        e->setReadOnly(true);
        e->setObjectName(QString::fromLatin1(campo_));
        panel.insert(QString::fromLatin1(campo_), e);
        pl->addWidget(e);
    }
    m_panel->hide();
    const auto muestre_linea = [this, articulo, panel] {
        const int f = m_grid->filaActual();
        if (f < 0 || f >= m_core.lineas.recordCount()) return;
        m_core.lineas.setRecNo(f);
        articulo->setText(m_core.lineas.text(QStringLiteral("RPVD_DESC")));
        for (auto it = panel.begin(); it != panel.end(); ++it) it.value()->setText(m_core.lineas.text(it.key()));
    };
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, muestre_linea);
    // The first line is the current one, so "Artículo:" names it from the start.
    if (m_core.lineas.recordCount()) m_grid->setCurrentIndex(m_grid->model()->index(0, 0));
    muestre_linea();

    QLabel *anulado = panel_anulado(QStringLiteral("ANULADA: ") + c.razon(), c.anulado());
    QHBoxLayout *fb = nullptr;
    QFrame *botones = panel_botones(this, &fb);
    fb->addWidget(new QLabel(QStringLiteral("Ult.modificación: ") + c.auditoria()));
    connect(boton(fb, QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir")), &QPushButton::clicked, this, &Tfconsremiprov::imprimir);
    QPushButton *bnotas = boton(fb, QStringLiteral("F12:Notas"), QStringLiteral("notas"));
    bnotas->setEnabled(disponible(QStringLiteral("Tfnotasdoc")));
    connect(bnotas, &QPushButton::clicked, this, [this] { notas(false); });
    m_bReplica = boton(fb, QStringLiteral("Replica Inv"), QStringLiteral("replicainv"));
    m_bReplica->setVisible(a.replicar);
    connect(m_bReplica, &QPushButton::clicked, this, [this] { m_core.replique_inventario(); });
    // An annulled remission is not posted.
    m_bContabil = boton(fb, QStringLiteral("F11:Contabilidad"), QStringLiteral("contabilidad"));
    m_bContabil->setEnabled(!c.anulado());
    connect(m_bContabil, &QPushButton::clicked, this, &Tfconsremiprov::contabilizar);
    m_bRevision = boton(fb, QStringLiteral("F10:Revisar Precios"), QStringLiteral("revprecios"));
    connect(m_bRevision, &QPushButton::clicked, this, &Tfconsremiprov::revisar_precios);
    fb->addStretch();
    connect(boton(fb, QStringLiteral("Esc:Salir"), QStringLiteral("salir")), &QPushButton::clicked, this, [this] { cierre(this); });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addLayout(checks);
    lay->addWidget(anulado);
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
    for (QLineEdit *e : m_cajas.todas()) e->installEventFilter(this);
}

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

void Tfconsremiprov::contabilizar()
{
    if (!m_bContabil->isEnabled()) return;
    tras_contabilizar_remision(m_core.contabilice(), this);
}

void Tfconsremiprov::notas(bool de_linea)
{
    if (!m_abierta || !disponible(QStringLiteral("Tfnotasdoc"))) return;
    const int item = de_linea ? m_core.lineas.value(QStringLiteral("RPVD_ITEM")).toInt() : 0;
    NotasDocumento::entregue(TConsRemiProv::kTipo, m_core.id(), item);
    abra(QStringLiteral("Tfnotasdoc"), this);
}

void Tfconsremiprov::revisar_precios()
{
    Tfrevisionprecios::revise(m_revision, this, m_core.lineas);
}
