#include "payables/ui/formaproveedor.h"
#include "payables/registroproveedor.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "shell/ui/campocuenta.h"
#include "shell/ui/catalogos.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Ventanas;

namespace {
const QString kProv = QStringLiteral("P.");


// The five local accounts that are checked against the chart when typed.
bool cuenta_validada(const QString &campo)
{
    static const QStringList k = {QStringLiteral("PROV_CTAPAGAR"), QStringLiteral("PROV_CTACAUSA"), QStringLiteral("PROV_CTARTFTE"),
                                  QStringLiteral("PROV_CTARTIVA"), QStringLiteral("PROV_CTARTICA")};
    return k.contains(campo);
}

QGridLayout *grupo(QWidget *padre, QVBoxLayout *en, const QString &titulo)
{
    auto *g = new QGroupBox(titulo, padre);
    auto *r = new QGridLayout(g);
    r->setHorizontalSpacing(6);
    r->setVerticalSpacing(2);
    r->setContentsMargins(6, 4, 6, 4);
    en->addWidget(g);
    return r;
}
} // namespace

FormaProveedor::FormaProveedor(int modo, QWidget *parent) : FormaRegistro(QStringLiteral("P."), parent)
{
    m_core = new RegistroProveedor(EdicionTercero::Modo(modo), this);
    const bool nuevo = modo == EdicionTercero::Nuevo;
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 0);
    raiz->setSpacing(3);

    // "Identificación ".
    QGridLayout *g = grupo(this, raiz, QStringLiteral("Identificación "));
    m_gId = g;
    auto *nit = texto(g, 0, 0, QStringLiteral("N.I.T.:"), QStringLiteral("TERC_NIT"), 20);
    nit->setReadOnly(!nuevo);
    if (nuevo && m_core->solo_digitos) nit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,20}"), nit));
    auto *dv = texto(g, 0, 2, QStringLiteral("DV:"), QStringLiteral("TERC_DV"), 1);
    dv->setFixedWidth(28);
    dv->setReadOnly(m_core->dv_solo_lectura);
    auto *tipo = lista(g, 1, 0, QStringLiteral("Tipo:"), QStringLiteral("TERC_TIPOID"), 3);
    for (const auto &t : m_core->tipos_id()) tipo->addItem(t.second, t.first);
    texto(g, 2, 0, QStringLiteral("1er. apellido:"), QStringLiteral("TERC_APELLIDO1"), 60);
    texto(g, 2, 2, QStringLiteral("2do. apellido:"), QStringLiteral("TERC_APELLIDO2"), 60);
    texto(g, 3, 0, QStringLiteral("1er. nombre:"), QStringLiteral("TERC_NOMBRE1"), 60);
    texto(g, 3, 2, QStringLiteral("2do. nombre:"), QStringLiteral("TERC_NOMBRE2"), 60);
    texto(g, 4, 0, QStringLiteral("Razon social:"), QStringLiteral("TERC_NOM"), 60, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pestanas"));
    raiz->addWidget(m_tabs, 1);
    auto pestana = [this](const QString &titulo) {
        auto *w = new QWidget(m_tabs);
        w->setObjectName(titulo.trimmed());
        m_tabs->addTab(w, titulo);
        return w;
    };

    // "Ubicación ", "Pagos" and "Observaciones ".
    QWidget *general = pestana(QStringLiteral("Ubicación y pagos"));
    auto *vg = new QVBoxLayout(general);
    vg->setContentsMargins(2, 2, 2, 2);
    QGridLayout *u = grupo(general, vg, QStringLiteral("Ubicación "));
    texto(u, 0, 0, QStringLiteral("Dirección:"), QStringLiteral("TERC_DIR"), 60, 4);
    lista(u, 1, 0, QStringLiteral("Ciudad:"), QStringLiteral("CIUD_COD"));
    elegir(u, 1, 2, QStringLiteral("Tfciudades"));
    lista(u, 1, 3, QStringLiteral("País:"), QStringLiteral("PAIS_ID"));
    elegir(u, 1, 5, QStringLiteral("Tfpaises"));
    texto(u, 2, 0, QStringLiteral("Teléfonos:"), QStringLiteral("TERC_TEL"), 40);
    texto(u, 2, 3, QStringLiteral("Whatsapp:"), QStringLiteral("TERC_FAX"), 25);
    texto(u, 3, 0, QStringLiteral("Celular:"), QStringLiteral("TERC_CEL"), 25);
    texto(u, 3, 3, QStringLiteral("e-mail:"), QStringLiteral("TERC_EMAIL"), 100);
    texto(u, 4, 0, QStringLiteral("Email F.E.:"), QStringLiteral("TERC_EMAILFE"), 100);
    texto(u, 4, 3, QStringLiteral("Contacto:"), QStringLiteral("TERC_CONTACTO"), 60);
    texto(u, 5, 0, QStringLiteral("Matrícula:"), QStringLiteral("TERC_MATRICULA"), 20);
    texto(u, 5, 3, QStringLiteral("Z.P.:"), QStringLiteral("TERC_ZONAPOSTAL"), 10);
    u->setColumnStretch(1, 1);
    u->setColumnStretch(4, 1);
    QGridLayout *pg = grupo(general, vg, QStringLiteral("Pagos"));
    lista(pg, 0, 0, QStringLiteral("Banco:"), kProv + "PROV_BANCO");
    QPushButton *bancos = elegir(pg, 0, 2, QStringLiteral("Tfbancos"));
    disconnect(bancos, &QPushButton::clicked, nullptr, nullptr);
    connect(bancos, &QPushButton::clicked, this, [this] {
        // The banks need their own right.
        if (!fdm->valide_acceso(QStringLiteral("BANCOS"), 80)) {
            dialogs().message(DialogService::Information,
                              QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
            return;
        }
        abra_catalogo(QStringLiteral("Tfbancos"));
    });
    auto *tcta = lista(pg, 0, 3, QStringLiteral("Tipo cuenta:"), kProv + "PROV_TIPOCTA");
    tcta->addItem(QString(), QString());
    // The account type is stored by one letter: savings, current, collection agreement.
    const QStringList letras = {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("R")};
    for (int i = 0; i < 3; ++i) tcta->addItem(RegistroProveedor::tipos_cuenta().at(i), letras.at(i));
    texto(pg, 1, 0, QStringLiteral("Cuenta:"), kProv + "PROV_CUENTA", 30);
    texto(pg, 2, 0, QStringLiteral("Observaciones de pago:"), kProv + "PROV_OBSPAGO", 200, 4);
    pg->setColumnStretch(1, 1);
    pg->setColumnStretch(4, 1);
    auto *obs = new QGroupBox(QStringLiteral("Observaciones "), general);
    auto *vo = new QVBoxLayout(obs);
    vo->setContentsMargins(6, 4, 6, 4);
    m_obs = new QPlainTextEdit(obs);
    m_obs->setObjectName(QStringLiteral("TERC_OBS"));
    m_obs->setFixedHeight(48);
    m_obs->installEventFilter(this);
    m_editores.insert(QStringLiteral("TERC_OBS"), m_obs);
    vo->addWidget(m_obs);
    vg->addWidget(obs);
    vg->addStretch();

    // "Clasificación".
    QWidget *clas = pestana(QStringLiteral("Clasificación"));
    auto *gc = new QGridLayout(clas);
    gc->setVerticalSpacing(2);
    texto(gc, 0, 0, QStringLiteral("Código:"), kProv + "PROV_COD", 20);
    lista(gc, 0, 3, QStringLiteral("Grupo:"), kProv + "GRPR_COD");
    elegir(gc, 0, 5, QStringLiteral("Tfgruprov"));
    texto(gc, 1, 0, QStringLiteral("Contacto ventas:"), kProv + "PROV_VENDEDOR", 60);
    texto(gc, 1, 3, QStringLiteral("Contacto cartera:"), kProv + "PROV_CARTERA", 60);
    texto(gc, 2, 0, QStringLiteral("Días entrega:"), kProv + "PROV_DIASE", 6);
    texto(gc, 2, 3, QStringLiteral("Días pago:"), kProv + "PROV_DIASPAGO", 6);
    texto(gc, 3, 0, QStringLiteral("Actividad económica:"), QStringLiteral("TERC_ACTIVIDAD"), 10);
    texto(gc, 3, 3, QStringLiteral("Cupo crédito:"), kProv + "PROV_CUPO", 18);
    texto(gc, 4, 0, QStringLiteral("Días Dto.P.Pago:"), kProv + "PROV_DTOPPAGD", 6);
    texto(gc, 4, 3, QStringLiteral("Porc. Dto.P.Pago:"), kProv + "PROV_DTOPPAGP", 10);
    texto(gc, 5, 0, QStringLiteral("Servidor replica:"), kProv + "PROV_SERVIDOR", 255, 4);
    texto(gc, 6, 0, QStringLiteral("Pedido mínimo:"), kProv + "PROV_ORDMIN", 18);
    gc->addWidget(casilla(clas, QStringLiteral("Factura con impuetsos incluidos"), kProv + "PROV_IMPINC"), 6, 3, 1, 3);
    if (!nuevo) {
        auto *r = texto(gc, 7, 0, QStringLiteral("Responsabilidades"), QStringLiteral("TERC_RESPRUT"), 60, 4);
        r->setReadOnly(true);
        // A second editor of the field: it shows the responsibilities chosen under "Retenciones".
        r->setObjectName(QStringLiteral("TERC_RESPRUT_clasificacion"));
        r->setProperty("campo", QStringLiteral("TERC_RESPRUT"));
        m_editores.insert(QStringLiteral("TERC_RESPRUT_clasificacion"), r);
        m_editores.remove(QStringLiteral("TERC_RESPRUT"));
    }
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(4, 1);
    gc->setRowStretch(8, 1);

    // "Retenciones".
    QWidget *ret = pestana(QStringLiteral("Retenciones"));
    auto *gr = new QGridLayout(ret);
    gr->setVerticalSpacing(2);
    texto(gr, 0, 0, QStringLiteral("Porcentaje retención:"), kProv + "PROV_RETEFTE", 10);
    texto(gr, 0, 2, QStringLiteral("Base mínima:"), kProv + "PROV_RTFTEBASE", 18);
    texto(gr, 1, 0, QStringLiteral("Porcentaje ReteIVA:"), kProv + "PROV_RTEIVA", 10);
    texto(gr, 1, 2, QStringLiteral("Base mínima:"), kProv + "PROV_RTIVABASE", 18);
    texto(gr, 2, 0, QStringLiteral("Porcentaje ReteICA:"), kProv + "PROV_RTEICA", 10);
    texto(gr, 2, 2, QStringLiteral("Base mínima:"), kProv + "PROV_RTICABASE", 18);
    texto(gr, 3, 0, QStringLiteral("Porcentaje AutoRenta:"), kProv + "PROV_RTCREE", 10);
    auto *regimen = lista(gr, 3, 2, QStringLiteral("Régimen:"), QStringLiteral("TERC_REGIMEN"));
    regimen->addItem(QString(), QString());
    for (const QString &r : RegistroProveedor::regimenes()) regimen->addItem(r, r);
    auto *marcas = new QGridLayout;
    const char *const casillas[][2] = {{"Incluir ICO en base retefte", "P.PROV_RTFTEICO"}, {"Exento de IVA", "TERC_EXENTO"},
                                       {"Desc. Fomento:", "P.PROV_FOMENTO"},            {"Residente fiscal", "P.PROV_RESIDENTE"},
                                       {"No obligado a facturar", "P.PROV_SIMPLIFICADO"}, {"Resp.Imp.Ultra Proc.", "P.PROV_IMPUP"},
                                       {"Resp.Imp.Beb.Azuc.", "P.PROV_IMPBA"}};
    for (int i = 0; i < 7; ++i)
        marcas->addWidget(casilla(ret, QString::fromUtf8(casillas[i][0]), QLatin1String(casillas[i][1])), i / 2, i % 2);
    gr->addLayout(marcas, 4, 0, 1, 4);
    if (!nuevo) {
        auto *resp = texto(gr, 5, 0, QStringLiteral("Responsabilidades"), QStringLiteral("TERC_RESPRUT"), 60, 2);
        resp->setReadOnly(true);
        auto *b = new QPushButton(QStringLiteral("..."), ret);
        b->setObjectName(QStringLiteral("Responsabilidades"));
        b->setFixedWidth(28);
        connect(b, &QPushButton::clicked, this, &FormaProveedor::Responsabilidades);
        gr->addWidget(b, 5, 3, Qt::AlignLeft);
        gr->addWidget(cree_responsabilidades(ret), 6, 1, 1, 3);
    }
    gr->setColumnStretch(1, 1);
    gr->setColumnStretch(3, 1);
    gr->setRowStretch(7, 1);

    // "Contabilización ": "?" searches the chart, a double click opens its picker.
    QWidget *contable = pestana(QStringLiteral("Contabilización "));
    auto *gk = new QGridLayout(contable);
    gk->addWidget(new QLabel(QStringLiteral("Dec. 2649"), contable), 0, 1);
    gk->addWidget(new QLabel(QStringLiteral("NIIF"), contable), 0, 2);
    const char *const cuentas[][3] = {{"Cuenta x pagar:", "PROV_CTAPAGAR", "PROV_CTAPAGNIIF"},
                                      {"Cuenta gasto:", "PROV_CTACAUSA", "PROV_CTACAUSANIIF"},
                                      {"Retencion fuente:", "PROV_CTARTFTE", "PROV_CTARFTENIIF"},
                                      {"Retención I.V.A.:", "PROV_CTARTIVA", "PROV_CTARIVANIIF"},
                                      {"Retención ICA:", "PROV_CTARTICA", "PROV_CTARICANIIF"},
                                      {"AutoRenta:", "PROV_CTARTCREE", "PROV_CTARCREENIIF"}};
    for (int i = 0; i < 6; ++i) {
        gk->addWidget(new QLabel(QString::fromUtf8(cuentas[i][0]), contable), 1 + i, 0);
        cuenta(gk, 1 + i, 1, QLatin1String(cuentas[i][1]), false);
        cuenta(gk, 1 + i, 2, QLatin1String(cuentas[i][2]), true);
    }
    gk->setRowStretch(8, 1);

    // "Contactos".
    QWidget *contactos = pestana(QStringLiteral("Contactos"));
    auto *vc = new QVBoxLayout(contactos);
    m_gContactos = new DbGrid(contactos);
    m_gContactos->setObjectName(QStringLiteral("contactos"));
    m_gContactos->setDataSet(&m_core->contactos(), {"TECC_NOMBRE", "TECC_CARGO", "TECC_TELEFONOS", "TECC_EMAIL", "TECC_FAX", "TECC_CEL"},
                             {"Nombre", "Cargo", "Teléfonos", "e-mail", "Whatsapp", "Móvil"});
    m_gContactos->dataSetModel()->setEditable(true);
    m_gContactos->setSortingEnabled(false);
    m_gContactos->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_gContactos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    estilo_grilla(m_gContactos);
    vc->addWidget(m_gContactos);
    auto *nuevoContacto = new QPushButton(QStringLiteral("+ Contacto"), contactos);
    nuevoContacto->setObjectName(QStringLiteral("NuevoContacto"));
    connect(nuevoContacto, &QPushButton::clicked, this, [this] {
        m_core->nuevo_contacto();
        m_core->contactos().post();
        m_gContactos->dataSetModel()->reset();
        m_gContactos->setCurrentIndex(m_gContactos->model()->index(m_core->contactos().recNo(), 0));
        m_gContactos->setFocus();
    });
    vc->addWidget(nuevoContacto, 0, Qt::AlignLeft);

    // "Otros datos": SAGRILAFT.
    QWidget *otros = pestana(QStringLiteral("Otros datos"));
    auto *vx = new QVBoxLayout(otros);
    QGridLayout *gs = grupo(otros, vx, QStringLiteral("SAGRILAFT"));
    texto(gs, 0, 0, QStringLiteral("Vr. Activos:"), QStringLiteral("TERC_VRACTIVO"), 18);
    texto(gs, 0, 2, QStringLiteral("Vr. Pasivos:"), QStringLiteral("TERC_VRPASIVO"), 18);
    texto(gs, 1, 0, QStringLiteral("Vr. Patrimonio:"), QStringLiteral("TERC_VRPATRIMO"), 18);
    texto(gs, 1, 2, QStringLiteral("Vr. Ingresos:"), QStringLiteral("TERC_VRINGRESO"), 18);
    texto(gs, 2, 0, QStringLiteral("Vr. Egresos:"), QStringLiteral("TERC_VREGRESOS"), 18);
    texto(gs, 3, 0, QStringLiteral("Actualizado por:"), QStringLiteral("TERC_ENCAUTDAT"), 60);
    texto(gs, 3, 2, QStringLiteral("Fecha:"), QStringLiteral("TERC_FECAUTDAT"), 10)->setPlaceholderText(QStringLiteral("aaaa/mm/dd"));
    vx->addStretch();

    // The registration line and the buttons.
    m_registro = new QLabel(this);
    m_registro->setObjectName(QStringLiteral("registro"));
    m_registro->setStyleSheet(QStringLiteral("color: #7a2a00;"));
    raiz->addWidget(m_registro);
    raiz->addWidget(panel_botones(this, &m_fila));

    connect(m_core, &EdicionTercero::cambiado, this, &FormaProveedor::refresque);
    connect(m_core, &EdicionTercero::foco, this, &FormaProveedor::enfoque);
    connect(m_core, &EdicionTercero::nombres_habilitados, this, [this](bool on) {
        for (const char *c : {"TERC_APELLIDO1", "TERC_APELLIDO2", "TERC_NOMBRE1", "TERC_NOMBRE2"})
            if (QWidget *w = editor(QLatin1String(c))) w->setEnabled(on);
        if (m_core->modo() == EdicionTercero::Cambio)
            if (QWidget *w = editor(QStringLiteral("TERC_NOM"))) w->setEnabled(!on);
    });
    m_core->estado = [this](const QString &t) {
        m_registro->setText(t.isEmpty() ? m_core->linea_modificado() : t);
        m_registro->repaint();
    };
    llene_listas();
}

FormaProveedor::~FormaProveedor() = default;

QLineEdit *FormaProveedor::cuenta(QGridLayout *g, int fila, int col, const QString &campo, bool niif)
{
    QWidget *padre = g->parentWidget() ? g->parentWidget() : this;
    auto *e = new QLineEdit(padre);
    const QString clave = kProv + campo;
    e->setObjectName(clave);
    e->setMaxLength(20);
    m_editores.insert(clave, e);
    connect(e, &QLineEdit::editingFinished, this, [this, e, campo, clave, niif] {
        if (m_refrescando || e->text() == m_core->texto_proveedor(campo)) return;
        const QString v = cuenta_validada(campo) ? CampoCuenta::revise(this, e->text(), m_core->texto_proveedor(campo), niif)
                                                 : e->text().trimmed();
        e->setText(v);
        ponga(clave, v);
    });
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    e->installEventFilter(this);
    e->setProperty("cuenta_niif", niif);
    g->addWidget(e, fila, col);
    return e;
}

void FormaProveedor::llene(QComboBox *c, const QList<QPair<QString, QString>> &l)
{
    if (!c) return;
    c->clear();
    c->addItem(QString(), QString());
    for (const auto &p : l) c->addItem(p.second, p.first);
}

void FormaProveedor::llene_listas()
{
    const bool antes = m_refrescando;
    m_refrescando = true;
    auto combo = [this](const QString &c) { return qobject_cast<QComboBox *>(editor(c)); };
    FbConnection::guarded([&] {
        llene(combo(QStringLiteral("CIUD_COD")), m_core->ciudades());
        llene(combo(QStringLiteral("PAIS_ID")), m_core->paises());
    });
    llene(combo(kProv + "GRPR_COD"), m_core->grupos());
    llene(combo(kProv + "PROV_BANCO"), m_core->bancos());
    m_refrescando = antes;
    refresque();
}

void FormaProveedor::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (marco && !m_enMarco) {
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, [this] {
            // A city or country picked in its catalog arrives here.
            if (fdmter && !fdmter->ciudad_seleccionada.isEmpty()) {
                ponga(QStringLiteral("CIUD_COD"), fdmter->ciudad_seleccionada);
                fdmter->ciudad_seleccionada.clear();
            }
        });
    }
}

void FormaProveedor::refresque()
{
    if (!m_core->ds().active()) return;
    editores_por_campo(m_gContactos, *m_gContactos->dataSetModel(), m_core->contactos());
    m_refrescando = true;
    muestre_editores();
    m_registro->setText(m_core->linea_modificado());
    m_registro->setVisible(!m_core->linea_modificado().isEmpty());
    m_refrescando = false;
}

EdicionTercero &FormaProveedor::registro()
{
    return *m_core;
}

ClientDataSet &FormaProveedor::detalle()
{
    return m_core->proveedor();
}

void FormaProveedor::ponga_detalle(const QString &columna, const QVariant &valor)
{
    m_core->ponga_proveedor(columna, valor);
}

void FormaProveedor::Responsabilidades()
{
    muestre_responsabilidades();
}

bool FormaProveedor::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_obs && e->type() == QEvent::FocusOut) {
        if (!m_refrescando) confirme_editores();
    }
    return FormaRegistro::eventFilter(o, e);
}

void FormaProveedor::Grabar()
{
    confirme_editores();
    const bool ok = m_core->grabe();
    m_gContactos->dataSetModel()->reset();
    refresque();
    if (ok) tras_grabar();
}
