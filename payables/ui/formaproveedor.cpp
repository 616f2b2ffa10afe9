/*
 * Builds the entry form of one supplier, in tabs, and joins its editors to a RegistroProveedor
 * that holds the data and saves it. Field names starting with "P." stand for the supplier's own
 * dataset and the rest for the general third-party record, so one tab can mix both. Typed values
 * reach the core through confirme_editores(); the core answers with signals that make refresque()
 * show the stored values again. While the form fills its own editors, m_refrescando is set so that
 * those changes are not taken for the user's. Grabar() commits the editors before it asks the core
 * to save.
 */
#include "payables/ui/formaproveedor.h"
#include "payables/registroproveedor.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "shell/ui/campocuenta.h"
#include "shell/ui/catalogos.h"
#include "shell/ui/comunes.h"
#include "shell/ui/formacampos.h"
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
// Prefix of the supplier's own columns, the same text the constructor hands to FormaRegistro.
// P.PROV_COD is read from detalle(), while TERC_NIT, without it, belongs to the general record.
const QString kProv = QStringLiteral("P.");


// The five local accounts that are checked against the chart when typed.
bool cuenta_validada(const QString &clave)
{
    // The NIIF accounts and P.PROV_CTARTCREE are not in the list, so the function returns false
    // for them.
    static const QStringList k = {QStringLiteral("P.PROV_CTAPAGAR"), QStringLiteral("P.PROV_CTACAUSA"), QStringLiteral("P.PROV_CTARTFTE"),
                                  QStringLiteral("P.PROV_CTARTIVA"), QStringLiteral("P.PROV_CTARTICA")};
    return k.contains(clave);
}

// Makes a titled box, adds it at once to the given layout and returns its empty grid for the
// caller to fill. The boxes therefore appear in the order of the calls.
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

// The core comes first because the editors depend on its settings. Its signals are connected once
// the editors exist, and llene_listas() goes last because it ends in refresque(), which needs the
// contacts grid and the registration label.
FormaProveedor::FormaProveedor(int modo, QWidget *parent) : FormaRegistro(QStringLiteral("P."), parent)
{
    // The core is a QObject child of the form and is deleted with it.
    m_core = new RegistroProveedor(EdicionTercero::Modo(modo), this);
    const bool nuevo = modo == EdicionTercero::Nuevo;
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 0);
    raiz->setSpacing(3);

    // "Identificación ".
    QGridLayout *g = grupo(this, raiz, QStringLiteral("Identificación "));
    m_gId = g;
    // Two fields a row.
    FormaCampos id(g, 4);
    auto *nit = texto(id, QStringLiteral("N.I.T.:"), QStringLiteral("TERC_NIT"), 20);
    // The N.I.T. can be typed only for a new supplier; on an existing one it is shown but not
    // changed.
    nit->setReadOnly(!nuevo);
    // When the core asks for digits only, the validator takes up to 20 of them: 900123456 can be
    // typed, but the point in 900.123 is refused.
    if (nuevo && m_core->solo_digitos) nit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,20}"), nit));
    auto *dv = texto(id, QStringLiteral("DV:"), QStringLiteral("TERC_DV"), 1);
    dv->setFixedWidth(28);
    dv->setReadOnly(m_core->dv_solo_lectura);
    auto *tipo = lista(id, QStringLiteral("Tipo:"), QStringLiteral("TERC_TIPOID"), 3);
    // The second part of each pair is the text shown and the first the code kept as item data.
    for (const auto &t : m_core->tipos_id()) tipo->addItem(t.second, t.first);
    texto(id, QStringLiteral("1er. apellido:"), QStringLiteral("TERC_APELLIDO1"), 60);
    texto(id, QStringLiteral("2do. apellido:"), QStringLiteral("TERC_APELLIDO2"), 60);
    texto(id, QStringLiteral("1er. nombre:"), QStringLiteral("TERC_NOMBRE1"), 60);
    texto(id, QStringLiteral("2do. nombre:"), QStringLiteral("TERC_NOMBRE2"), 60);
    texto(id, QStringLiteral("Razon social:"), QStringLiteral("TERC_NOM"), 60, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pestanas"));
    raiz->addWidget(m_tabs, 1);

    // "Ubicación ", "Pagos" and "Observaciones ".
    QWidget *general = pestana(QStringLiteral("Ubicación y pagos"));
    auto *vg = new QVBoxLayout(general);
    vg->setContentsMargins(2, 2, 2, 2);
    QGridLayout *u = grupo(general, vg, QStringLiteral("Ubicación "));
    // Two fields a row (columns 0 and 3), a catalog button after a list.
    FormaCampos ub(u, 6);
    texto(ub, QStringLiteral("Dirección:"), QStringLiteral("TERC_DIR"), 60, 4);
    lista(ub, QStringLiteral("Ciudad:"), QStringLiteral("CIUD_COD"), 1, 0);
    elegir(ub, QStringLiteral("Tfciudades"));
    lista(ub, QStringLiteral("País:"), QStringLiteral("PAIS_ID"));
    elegir(ub, QStringLiteral("Tfpaises"));
    pares(ub, {{"Teléfonos:", "TERC_TEL", 40},
               {"Whatsapp:", "TERC_FAX", 25},
               {"Celular:", "TERC_CEL", 25},
               {"e-mail:", "TERC_EMAIL", 100},
               {"Email F.E.:", "TERC_EMAILFE", 100},
               {"Contacto:", "TERC_CONTACTO", 60},
               {"Matrícula:", "TERC_MATRICULA", 20},
               {"Z.P.:", "TERC_ZONAPOSTAL", 10}});
    u->setColumnStretch(1, 1);
    u->setColumnStretch(4, 1);
    QGridLayout *pg = grupo(general, vg, QStringLiteral("Pagos"));
    FormaCampos pa(pg, 6);
    lista(pa, QStringLiteral("Banco:"), kProv + "PROV_BANCO");
    QPushButton *bancos = elegir(pa, QStringLiteral("Tfbancos"));
    // Whatever elegir() connected to the click is removed, so that only the handler below runs and
    // the catalog cannot open from this button without the check of the right.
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
    auto *tcta = lista(pa, QStringLiteral("Tipo cuenta:"), kProv + "PROV_TIPOCTA");
    // The blank entry, with empty data, lets the supplier have no account type.
    tcta->addItem(QString(), QString());
    // The account type is stored by one letter: savings, current, collection agreement.
    const QStringList letras = {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("R")};
    // Labels and letters are matched by position: the first label is stored as A, the second as C
    // and the third as R. Reordering tipos_cuenta() without the letters would change the meaning
    // of stored data, and it must have at least three entries.
    for (int i = 0; i < 3; ++i) tcta->addItem(RegistroProveedor::tipos_cuenta().at(i), letras.at(i));
    texto(pa, QStringLiteral("Cuenta:"), kProv + "PROV_CUENTA", 30, 1, 0);
    texto(pa, QStringLiteral("Observaciones de pago:"), kProv + "PROV_OBSPAGO", 200, 4, 0);
    pg->setColumnStretch(1, 1);
    pg->setColumnStretch(4, 1);
    auto *obs = new QGroupBox(QStringLiteral("Observaciones "), general);
    auto *vo = new QVBoxLayout(obs);
    vo->setContentsMargins(6, 4, 6, 4);
    m_obs = new QPlainTextEdit(obs);
    m_obs->setObjectName(QStringLiteral("TERC_OBS"));
    m_obs->setFixedHeight(48);
    // QPlainTextEdit has no editingFinished signal as QLineEdit does, so eventFilter() watches for
    // the loss of focus to commit the text.
    m_obs->installEventFilter(this);
    // This editor is not made by texto(), so it is entered by hand in the table of editors under
    // its field name.
    m_editores.insert(QStringLiteral("TERC_OBS"), m_obs);
    vo->addWidget(m_obs);
    vg->addWidget(obs);
    vg->addStretch();

    // "Clasificación".
    QWidget *clas = pestana(QStringLiteral("Clasificación"));
    auto *gc = new QGridLayout(clas);
    gc->setVerticalSpacing(2);
    FormaCampos cl(gc, 6);
    texto(cl, QStringLiteral("Código:"), kProv + "PROV_COD", 20);
    lista(cl, QStringLiteral("Grupo:"), kProv + "GRPR_COD", 1, 3);
    elegir(cl, QStringLiteral("Tfgruprov"));
    // Most of these belong to the supplier, but TERC_ACTIVIDAD has no prefix and goes to the
    // general record.
    pares(cl, {{"Contacto ventas:", "P.PROV_VENDEDOR", 60},
               {"Contacto cartera:", "P.PROV_CARTERA", 60},
               {"Días entrega:", "P.PROV_DIASE", 6},
               {"Días pago:", "P.PROV_DIASPAGO", 6},
               {"Actividad económica:", "TERC_ACTIVIDAD", 10},
               {"Cupo crédito:", "P.PROV_CUPO", 18},
               {"Días Dto.P.Pago:", "P.PROV_DTOPPAGD", 6},
               {"Porc. Dto.P.Pago:", "P.PROV_DTOPPAGP", 10}});
    texto(cl, QStringLiteral("Servidor replica:"), kProv + "PROV_SERVIDOR", 255, 4, 0);
    texto(cl, QStringLiteral("Pedido mínimo:"), kProv + "PROV_ORDMIN", 18, 1, 0);
    casilla(cl, QStringLiteral("Factura con impuetsos incluidos"), kProv + "PROV_IMPINC", 3, 3);
    // The responsibilities appear only on an existing supplier, here and under "Retenciones"; a
    // new one gets neither the boxes nor the "..." button.
    if (!nuevo) {
        auto *r = texto(cl, QStringLiteral("Responsabilidades"), QStringLiteral("TERC_RESPRUT"), 60, 4, 0);
        r->setReadOnly(true);
        // A second editor of the field: it shows the responsibilities chosen under "Retenciones".
        r->setObjectName(QStringLiteral("TERC_RESPRUT_clasificacion"));
        // The object name and the key in the table are changed to keep them unique, so the real
        // column is kept in this property.
        r->setProperty("campo", QStringLiteral("TERC_RESPRUT"));
        m_editores.insert(QStringLiteral("TERC_RESPRUT_clasificacion"), r);
        // Frees the plain field name for the box under "Retenciones", which is created further
        // down with that name. This has to happen before that one is made, or the removal would
        // take the wrong editor out.
        m_editores.remove(QStringLiteral("TERC_RESPRUT"));
    }
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(4, 1);
    gc->setRowStretch(8, 1);

    // "Retenciones".
    QWidget *ret = pestana(QStringLiteral("Retenciones"));
    auto *gr = new QGridLayout(ret);
    gr->setVerticalSpacing(2);
    // Two fields a row.
    FormaCampos re(gr, 4);
    pares(re,
          {{"Porcentaje retención:", "P.PROV_RETEFTE", 10},
           {"Base mínima:", "P.PROV_RTFTEBASE", 18},
           {"Porcentaje ReteIVA:", "P.PROV_RTEIVA", 10},
           {"Base mínima:", "P.PROV_RTIVABASE", 18},
           {"Porcentaje ReteICA:", "P.PROV_RTEICA", 10},
           {"Base mínima:", "P.PROV_RTICABASE", 18},
           {"Porcentaje AutoRenta:", "P.PROV_RTCREE", 10}},
          2);
    auto *regimen = lista(re, QStringLiteral("Régimen:"), QStringLiteral("TERC_REGIMEN"));
    // The blank entry stands for a supplier without a regime. The others use the same text as
    // label and as stored value.
    regimen->addItem(QString(), QString());
    for (const QString &r : RegistroProveedor::regimenes()) regimen->addItem(r, r);
    auto *marcas = new QGridLayout;
    const char *const casillas[][2] = {{"Incluir ICO en base retefte", "P.PROV_RTFTEICO"}, {"Exento de IVA", "TERC_EXENTO"},
                                       {"Desc. Fomento:", "P.PROV_FOMENTO"},            {"Residente fiscal", "P.PROV_RESIDENTE"},
                                       {"No obligado a facturar", "P.PROV_SIMPLIFICADO"}, {"Resp.Imp.Ultra Proc.", "P.PROV_IMPUP"},
                                       {"Resp.Imp.Beb.Azuc.", "P.PROV_IMPBA"}};
    // Fills two columns row by row: index 5 goes to row 2, column 1, and index 6 to row 3, column
    // 0. The bound must follow the length of the table above.
    for (int i = 0; i < 7; ++i)
        marcas->addWidget(casilla(ret, QString::fromUtf8(casillas[i][0]), QLatin1String(casillas[i][1])), i / 2, i % 2);
    re.ponga(QString(), marcas, 4);
    if (!nuevo) {
        auto *resp = texto(re, QStringLiteral("Responsabilidades"), QStringLiteral("TERC_RESPRUT"), 60, 2);
        resp->setReadOnly(true);
        auto *b = new QPushButton(QStringLiteral("..."), ret);
        b->setObjectName(QStringLiteral("Responsabilidades"));
        b->setFixedWidth(28);
        connect(b, &QPushButton::clicked, this, &FormaProveedor::Responsabilidades);
        re.ponga(QString(), b, 1, -1, Qt::AlignLeft);
        re.ponga(QString(), cree_responsabilidades(ret), 3, 1);
    }
    gr->setColumnStretch(1, 1);
    gr->setColumnStretch(3, 1);
    // The spare height goes to this row, which keeps the fields together at the top of the tab.
    gr->setRowStretch(7, 1);

    // "Contabilización ": "?" searches the chart, a double click opens its picker.
    QWidget *contable = pestana(QStringLiteral("Contabilización "));
    // Each row gives a label, the local account and its NIIF counterpart. cuenta_validada goes
    // along as a function, to tell by field name which accounts are checked.
    cuentas(contable,
            {{"Cuenta x pagar:", "P.PROV_CTAPAGAR", "P.PROV_CTAPAGNIIF"},
             {"Cuenta gasto:", "P.PROV_CTACAUSA", "P.PROV_CTACAUSANIIF"},
             {"Retencion fuente:", "P.PROV_CTARTFTE", "P.PROV_CTARFTENIIF"},
             {"Retención I.V.A.:", "P.PROV_CTARTIVA", "P.PROV_CTARIVANIIF"},
             {"Retención ICA:", "P.PROV_CTARTICA", "P.PROV_CTARICANIIF"},
             {"AutoRenta:", "P.PROV_CTARTCREE", "P.PROV_CTARCREENIIF"}},
            cuenta_validada, true);

    // "Contactos".
    QWidget *contactos = pestana(QStringLiteral("Contactos"));
    // The grid works on the contacts dataset of the core, and a new row is also asked of the core
    // through nuevo_contacto().
    m_gContactos = cree_contactos(contactos, m_core->contactos(), {"Nombre", "Cargo", "Teléfonos", "e-mail", "Whatsapp", "Móvil"},
                                  [this] { m_core->nuevo_contacto(); });

    // "Otros datos": SAGRILAFT.
    QWidget *otros = pestana(QStringLiteral("Otros datos"));
    auto *vx = new QVBoxLayout(otros);
    QGridLayout *gs = grupo(otros, vx, QStringLiteral("SAGRILAFT"));
    FormaCampos sa(gs, 4);
    texto(sa, QStringLiteral("Vr. Activos:"), QStringLiteral("TERC_VRACTIVO"), 18);
    texto(sa, QStringLiteral("Vr. Pasivos:"), QStringLiteral("TERC_VRPASIVO"), 18);
    texto(sa, QStringLiteral("Vr. Patrimonio:"), QStringLiteral("TERC_VRPATRIMO"), 18);
    texto(sa, QStringLiteral("Vr. Ingresos:"), QStringLiteral("TERC_VRINGRESO"), 18);
    texto(sa, QStringLiteral("Vr. Egresos:"), QStringLiteral("TERC_VREGRESOS"), 18);
    texto(sa, QStringLiteral("Actualizado por:"), QStringLiteral("TERC_ENCAUTDAT"), 60, 1, 0);
    // The ten characters allowed are exactly those of the pattern: four for the year, two each for
    // month and day, and two slashes.
    texto(sa, QStringLiteral("Fecha:"), QStringLiteral("TERC_FECAUTDAT"), 10)->setPlaceholderText(QStringLiteral("aaaa/mm/dd"));
    vx->addStretch();

    // The registration line and the buttons.
    m_registro = new QLabel(this);
    m_registro->setObjectName(QStringLiteral("registro"));
    m_registro->setStyleSheet(QStringLiteral("color: #7a2a00;"));
    raiz->addWidget(m_registro);
    raiz->addWidget(panel_botones(this, &m_fila));

    // The core does not know the widgets. It reports through signals that data changed, which
    // field needs the focus and whether the name parts may be typed.
    connect(m_core, &EdicionTercero::cambiado, this, &FormaProveedor::refresque);
    connect(m_core, &EdicionTercero::foco, this, &FormaProveedor::enfoque);
    // The four name parts follow the flag. When changing an existing supplier, the "Razon social"
    // box does the opposite, so either the parts or the whole name can be typed, not both; in
    // other modes it is left as it is.
    connect(m_core, &EdicionTercero::nombres_habilitados, this, [this](bool on) {
        for (const char *c : {"TERC_APELLIDO1", "TERC_APELLIDO2", "TERC_NOMBRE1", "TERC_NOMBRE2"})
            if (QWidget *w = editor(QLatin1String(c))) w->setEnabled(on);
        if (m_core->modo() == EdicionTercero::Cambio)
            if (QWidget *w = editor(QStringLiteral("TERC_NOM"))) w->setEnabled(!on);
    });
    // The core calls this to show progress text. An empty text brings the registration line back,
    // and repaint() draws at once instead of waiting for the event loop, which does not run while
    // the core is working.
    m_core->estado = [this](const QString &t) {
        m_registro->setText(t.isEmpty() ? m_core->linea_modificado() : t);
        m_registro->repaint();
    };
    llene_listas();
}

FormaProveedor::~FormaProveedor() = default;

// Loads the choices of the city, country, group and bank lists. Refilling a list can lose its
// selection, so it ends with refresque(), which shows the stored values again.
void FormaProveedor::llene_listas()
{
    // The former value is kept and put back, instead of simply clearing the flag, so that a call
    // made during another refresh does not end the outer mark here.
    const bool antes = m_refrescando;
    m_refrescando = true;
    auto combo = [this](const QString &c) { return qobject_cast<QComboBox *>(editor(c)); };
    FbConnection::guarded([&] {
        llene(combo(QStringLiteral("CIUD_COD")), m_core->ciudades(), false);
        llene(combo(QStringLiteral("PAIS_ID")), m_core->paises(), false);
    });
    llene(combo(kProv + "GRPR_COD"), m_core->grupos(), false);
    llene(combo(kProv + "PROV_BANCO"), m_core->bancos(), false);
    m_refrescando = antes;
    refresque();
}

void FormaProveedor::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    // A form can be shown many times, and each show comes through here. The flag keeps the
    // connection to the frame single; it is made here because the form has its MDI frame as parent
    // only after being placed in it.
    if (marco && !m_enMarco) {
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, [this] {
            // A city or country picked in its catalog arrives here.
            if (fdmter && !fdmter->ciudad_seleccionada.isEmpty()) {
                ponga(QStringLiteral("CIUD_COD"), fdmter->ciudad_seleccionada);
                // The choice is used once and cleared; otherwise each later activation of the
                // window would put the same city over one chosen by hand.
                fdmter->ciudad_seleccionada.clear();
            }
        });
    }
}

void FormaProveedor::refresque()
{
    // Without an open dataset there is nothing to show, and the editors are left as they are.
    if (!m_core->ds().active()) return;
    editores_por_campo(m_gContactos, *m_gContactos->dataSetModel(), m_core->contactos());
    // Showing the values can move the focus or change editors. With the flag set, eventFilter()
    // does not commit them back while only part of the form is up to date.
    m_refrescando = true;
    muestre_editores();
    m_registro->setText(m_core->linea_modificado());
    // An empty registration line hides the label, so it takes no room.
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

// Supplier columns are written through the core and not straight into the dataset that detalle()
// returns.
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
        // Leaving the observations commits the editors as the user's input, except during a
        // refresh. The event still goes on to the base class.
        if (!m_refrescando) confirme_editores();
    }
    return FormaRegistro::eventFilter(o, e);
}

void FormaProveedor::Grabar()
{
    // The field being typed in may not have been committed yet, for instance if saving did not
    // move the focus. Without this step its last text would be missing from what is saved.
    confirme_editores();
    const bool ok = m_core->grabe();
    // The contacts grid and the editors are renewed whether or not the save succeeded, so the form
    // shows what the core now holds. tras_grabar() runs only after a successful save.
    m_gContactos->dataSetModel()->reset();
    refresque();
    if (ok) tras_grabar();
}
