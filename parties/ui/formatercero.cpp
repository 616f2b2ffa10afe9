#include "parties/ui/formatercero.h"
#include "platform/digitado.h"
#include "parties/edtercero.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Ventanas;

namespace {
QFrame *panel_flotante(QWidget *padre, const QString &titulo)
{
    auto *f = new QFrame(padre);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    f->setStyleSheet(QStringLiteral("QFrame { background: #f4f7fb; }"));
    auto *v = new QVBoxLayout(f);
    auto *t = new QLabel(QStringLiteral("<b>") + titulo + QStringLiteral("</b>"), f);
    v->addWidget(t);
    f->hide();
    return f;
}
} // namespace

FormaTercero::FormaTercero(int modo, QWidget *parent) : QWidget(parent)
{
    m_core = new EdicionTercero(EdicionTercero::Modo(modo), this);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 0);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    raiz->addLayout(g);

    // Row 0: origin, NIT, check digit, identification type.
    auto *origen = new QComboBox(this);
    origen->addItem(QStringLiteral("Col"), QStringLiteral("C"));
    origen->addItem(QStringLiteral("Ext"), QStringLiteral("E"));
    origen->setVisible(m_core->mostrar_origen);
    origen->setEnabled(modo == EdicionTercero::Nuevo);
    m_editores.insert(QStringLiteral("TERC_IDEXTR"), origen);
    connect(origen, &QComboBox::activated, this, [this, origen] { m_core->ponga("TERC_IDEXTR", origen->currentData()); });
    auto *filaNit = new QHBoxLayout;
    filaNit->addWidget(origen);
    auto *nit = new QLineEdit(this);
    nit->setObjectName(QStringLiteral("TERC_NIT"));
    nit->setMaxLength(20);
    if (m_core->solo_digitos) nit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,20}"), nit));
    nit->setReadOnly(modo != EdicionTercero::Nuevo);
    filaNit->addWidget(nit, 1);
    filaNit->addWidget(new QLabel(QStringLiteral("DV"), this));
    auto *dv = new QLineEdit(this);
    dv->setObjectName(QStringLiteral("TERC_DV"));
    dv->setMaxLength(1);
    dv->setFixedWidth(28);
    dv->setReadOnly(m_core->dv_solo_lectura);
    filaNit->addWidget(dv);
    m_editores.insert(QStringLiteral("TERC_NIT"), nit);
    m_editores.insert(QStringLiteral("TERC_DV"), dv);
    for (QLineEdit *e : {nit, dv}) {
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!m_refrescando && e->text() != m_core->texto(e->objectName())) m_core->ponga(e->objectName(), e->text());
        });
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    g->addWidget(new QLabel(QStringLiteral("NIT / Ident."), this), 0, 0);
    g->addLayout(filaNit, 0, 1);
    auto *tipo = lista(g, 0, 2, QStringLiteral("Tipo ident."), QStringLiteral("TERC_TIPOID"));
    for (const auto &t : m_core->tipos_id()) tipo->addItem(t.second, t.first);

    texto(g, 1, 0, QStringLiteral("Razón social"), QStringLiteral("TERC_NOM"), 60, 3);
    texto(g, 2, 0, QStringLiteral("1er. Apellido"), QStringLiteral("TERC_APELLIDO1"), 60);
    texto(g, 2, 2, QStringLiteral("2do. Apellido"), QStringLiteral("TERC_APELLIDO2"), 60);
    texto(g, 3, 0, QStringLiteral("1er. Nombre"), QStringLiteral("TERC_NOMBRE1"), 60);
    texto(g, 3, 2, QStringLiteral("2do. Nombre"), QStringLiteral("TERC_NOMBRE2"), 60);
    texto(g, 4, 0, QStringLiteral("Ident. DIAN"), QStringLiteral("TERC_NITCONTA"), 20);
    texto(g, 4, 2, QStringLiteral("DV DIAN"), QStringLiteral("TERC_DVDIAN"), 1);
    texto(g, 5, 0, QStringLiteral("Actividad"), QStringLiteral("TERC_ACTIVIDAD"), 4);
    auto *estado = lista(g, 5, 2, QStringLiteral("Estado"), QStringLiteral("TERC_ESTADO"));
    estado->addItem(QStringLiteral("Activo"), QStringLiteral("S"));
    estado->addItem(QStringLiteral("Inactivo"), QStringLiteral("N"));
    texto(g, 6, 0, QStringLiteral("Dirección"), QStringLiteral("TERC_DIR"), 60, 3);
    auto *ciudad = lista(g, 7, 0, QStringLiteral("Ciudad"), QStringLiteral("CIUD_COD"));
    ciudad->addItem(QString(), QString());
    for (const auto &c : m_core->ciudades()) ciudad->addItem(c.second, c.first);
    auto *pais = lista(g, 7, 2, QStringLiteral("País"), QStringLiteral("PAIS_ID"));
    pais->addItem(QString(), QString());
    for (const auto &p : m_core->paises()) pais->addItem(p.second, p.first);
    texto(g, 8, 0, QStringLiteral("Teléfonos"), QStringLiteral("TERC_TEL"), 40);
    texto(g, 8, 2, m_core->etiqueta_fax.isEmpty() ? QStringLiteral("Fax") : m_core->etiqueta_fax,
          QStringLiteral("TERC_FAX"), 25);
    texto(g, 9, 0, QStringLiteral("Celular"), QStringLiteral("TERC_CEL"), 25);
    texto(g, 9, 2, QStringLiteral("Zona postal"), QStringLiteral("TERC_ZONAPOSTAL"), 8);
    texto(g, 10, 0, QStringLiteral("E-mail"), QStringLiteral("TERC_EMAIL"), 100, 3);
    texto(g, 11, 0, QStringLiteral("Contacto"), QStringLiteral("TERC_CONTACTO"), 255, 3);
    texto(g, 12, 0, QStringLiteral("Aniversario"), QStringLiteral("TERC_ANIV"), 10)->setPlaceholderText("aaaa/mm/dd");

    auto *roles = new QHBoxLayout;
    roles->addWidget(casilla(this, QStringLiteral("Cliente"), QStringLiteral("TERC_CLIE")));
    roles->addWidget(casilla(this, QStringLiteral("Acreedor"), QStringLiteral("TERC_PROV")));
    roles->addWidget(casilla(this, QStringLiteral("Empleado"), QStringLiteral("TERC_EMPL")));
    roles->addWidget(casilla(this, QStringLiteral("Conductor"), QStringLiteral("TERC_CONDUCTOR")));
    roles->addStretch();
    g->addLayout(roles, 12, 2, 1, 2);

    auto *obs = new QPlainTextEdit(this);
    obs->setObjectName(QStringLiteral("TERC_OBS"));
    obs->setFixedHeight(44);
    obs->setPlaceholderText(QStringLiteral("Observaciones"));
    m_editores.insert(QStringLiteral("TERC_OBS"), obs);
    g->addWidget(new QLabel(QStringLiteral("Observ."), this), 13, 0);
    g->addWidget(obs, 13, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    m_modificado = new QLabel(this);
    m_modificado->setObjectName(QStringLiteral("modificado"));
    m_modificado->setStyleSheet(QStringLiteral("color: #7a2a00;"));
    raiz->addWidget(m_modificado);
    raiz->addStretch();
    raiz->addWidget(panel_botones(this, &m_fila));

    // Accounting panel: tax flags, and the accounts in the change window.
    m_contable = panel_flotante(this, QStringLiteral("Contabilidad"));
    auto *cg = new QGridLayout;
    static_cast<QVBoxLayout *>(m_contable->layout())->addLayout(cg);
    cg->addWidget(casilla(m_contable, QStringLiteral("Exento de IVA"), QStringLiteral("TERC_EXENTO")), 0, 0);
    cg->addWidget(casilla(m_contable, QStringLiteral("Régimen Simplificado"), QStringLiteral("TERC_SIMPLIFICA")), 0, 1);
    auto *sdh = lista(cg, 1, 0, QStringLiteral("Concepto SDH"), QStringLiteral("TERC_CONCSH"));
    sdh->addItem(QString(), QVariant());
    const char *const conceptos[] = {"Venta/Compra de servicios", "Venta/Compra de Bienes", "Venta/Compra Bienes y servicios",
                                     "Venta/Compra para terceros", "Venta Activos fijos"};
    for (int i = 0; i < 5; ++i) sdh->addItem(QString::fromUtf8(conceptos[i]), i + 1);
    if (modo == EdicionTercero::Cambio) {
        const char *const locales[][2] = {{"Cta. cliente", "TERC_CTACLIENTE"}, {"Cta. ventas", "TERC_CTAVENTA"},
                                          {"Cta. ret. fuente", "TERC_CTARTFTE"}, {"Cta. ret. IVA", "TERC_CTARTIVA"},
                                          {"Cta. ret. ICA", "TERC_CTARTICA"}};
        const char *const niif[] = {"TERC_CTACLIENIIF", "TERC_CTAVTANIIF", "TERC_CTARFTENIIF", "TERC_CTARIVANIIF",
                                    "TERC_CTARICANIIF"};
        cg->addWidget(new QLabel(QStringLiteral("Dec. 2649"), m_contable), 2, 1);
        cg->addWidget(new QLabel(QStringLiteral("NIIF"), m_contable), 2, 2);
        for (int i = 0; i < 5; ++i) {
            texto(cg, 3 + i, 0, QString::fromUtf8(locales[i][0]), QLatin1String(locales[i][1]), 20);
            auto *n = new QLineEdit(m_contable);
            n->setObjectName(QLatin1String(niif[i]));
            n->setMaxLength(20);
            m_editores.insert(QLatin1String(niif[i]), n);
            connect(n, &QLineEdit::editingFinished, this, [this, n] { if (!m_refrescando) m_core->ponga(n->objectName(), n->text()); });
            cg->addWidget(n, 3 + i, 2);
        }
    }
    auto *seguir = new QPushButton(QStringLiteral("Continuar"), m_contable);
    connect(seguir, &QPushButton::clicked, m_contable, &QWidget::hide);
    m_contable->layout()->addWidget(seguir);

    m_sagrilaft = panel_flotante(this, QStringLiteral("SAGRILAFT"));
    auto *sg = new QGridLayout;
    static_cast<QVBoxLayout *>(m_sagrilaft->layout())->addLayout(sg);
    texto(sg, 0, 0, QStringLiteral("Fecha"), QStringLiteral("TERC_FECAUTDAT"), 10)->setPlaceholderText("aaaa/mm/dd");
    texto(sg, 1, 0, QStringLiteral("Activos"), QStringLiteral("TERC_VRACTIVO"), 18);
    texto(sg, 2, 0, QStringLiteral("Pasivos"), QStringLiteral("TERC_VRPASIVO"), 18);
    texto(sg, 3, 0, QStringLiteral("Patrimonio"), QStringLiteral("TERC_VRPATRIMO"), 18);
    texto(sg, 4, 0, QStringLiteral("Ingresos"), QStringLiteral("TERC_VRINGRESO"), 18);
    texto(sg, 5, 0, QStringLiteral("Egresos"), QStringLiteral("TERC_VREGRESOS"), 18);
    texto(sg, 6, 0, QStringLiteral("Actualizado por"), QStringLiteral("TERC_ENCAUTDAT"), 60);
    auto *seguir2 = new QPushButton(QStringLiteral("Continuar"), m_sagrilaft);
    connect(seguir2, &QPushButton::clicked, m_sagrilaft, &QWidget::hide);
    m_sagrilaft->layout()->addWidget(seguir2);

    connect(m_core, &EdicionTercero::cambiado, this, &FormaTercero::refresque);
    connect(m_core, &EdicionTercero::foco, this, &FormaTercero::enfoque);
    connect(m_core, &EdicionTercero::nombres_habilitados, this, [this](bool on) {
        for (const char *c : {"TERC_APELLIDO1", "TERC_APELLIDO2", "TERC_NOMBRE1", "TERC_NOMBRE2"})
            if (QWidget *w = editor(QLatin1String(c))) w->setEnabled(on);
    });
}

FormaTercero::~FormaTercero() = default;

QLineEdit *FormaTercero::linea(const QString &campo) const
{
    return qobject_cast<QLineEdit *>(editor(campo));
}

QLineEdit *FormaTercero::texto(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int largo,
                               int span)
{
    QWidget *padre = g->parentWidget() ? g->parentWidget() : this;
    auto *l = new QLabel(etiqueta, padre);
    auto *e = new QLineEdit(padre);
    e->setObjectName(campo);
    e->setMaxLength(largo);
    g->addWidget(l, fila, col);
    g->addWidget(e, fila, col + 1, 1, span);
    m_editores.insert(campo, e);
    m_etiquetas.insert(campo, l);
    connect(e, &QLineEdit::editingFinished, this, [this, e, campo] {
        if (!m_refrescando && e->text() != m_core->texto(campo)) m_core->ponga(campo, e->text());
    });
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    return e;
}

QComboBox *FormaTercero::lista(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int span)
{
    QWidget *padre = g->parentWidget() ? g->parentWidget() : this;
    auto *c = new QComboBox(padre);
    c->setObjectName(campo);
    g->addWidget(new QLabel(etiqueta, padre), fila, col);
    g->addWidget(c, fila, col + 1, 1, span);
    m_editores.insert(campo, c);
    connect(c, &QComboBox::activated, this, [this, c, campo] { m_core->ponga(campo, c->currentData()); });
    return c;
}

QCheckBox *FormaTercero::casilla(QWidget *padre, const QString &texto, const QString &campo)
{
    auto *c = new QCheckBox(texto, padre);
    c->setObjectName(campo);
    m_editores.insert(campo, c);
    connect(c, &QCheckBox::toggled, this, [this, campo](bool on) {
        if (!m_refrescando) m_core->ponga(campo, on ? QStringLiteral("S") : QStringLiteral("N"));
    });
    return c;
}

void FormaTercero::refresque()
{
    ClientDataSet &ds = m_core->ds();
    if (!ds.active()) return;
    m_refrescando = true;
    for (auto it = m_editores.constBegin(); it != m_editores.constEnd(); ++it) {
        const int f = ds.fieldIndex(it.key());
        if (f >= 0) EditorCampo::muestre(it.value(), ds.value(f));
    }
    m_refrescando = false;
}

void FormaTercero::confirme_editores()
{
    ClientDataSet &ds = m_core->ds();
    for (auto it = m_editores.constBegin(); it != m_editores.constEnd(); ++it) {
        const int f = ds.fieldIndex(it.key());
        if (f < 0) continue;
        QVariant v;
        const int tipo = ds.field(f).metaType;
        if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            const QLabel *l = m_etiquetas.value(it.key());
            const QString nombre = l ? l->text().remove(QLatin1Char(':')).trimmed() : it.key();
            if (!EditorCampo::lea(e, tipo, nombre, ds.value(f), v)) continue;
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(it.value())) {
            v = p->toPlainText().trimmed().isEmpty() ? QVariant() : QVariant(p->toPlainText());
        } else {
            continue;
        }
        if (EditorCampo::cambio(tipo, ds.value(f), v)) m_core->ponga(it.key(), v);
    }
}

void FormaTercero::enfoque(const QString &campo)
{
    if (QWidget *w = editor(campo)) w->setFocus();
}

void FormaTercero::Grabar()
{
    confirme_editores();
    const bool ok = m_core->grabe();
    refresque();
    if (ok) tras_grabar();
}

void FormaTercero::Cancelar()
{
    m_core->cancele();
    cierre(this);
}

static void centre(QWidget *panel, QWidget *sobre)
{
    panel->adjustSize();
    panel->move((sobre->width() - panel->width()) / 2, std::max(0, (sobre->height() - panel->height()) / 3));
    panel->raise();
    panel->show();
}

void FormaTercero::muestre_contable() { centre(m_contable, this); }
void FormaTercero::muestre_sagrilaft() { centre(m_sagrilaft, this); }

void FormaTercero::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Cancelar(); return;
    case Qt::Key_F6: muestre_sagrilaft(); return;
    default: QWidget::keyPressEvent(e);
    }
}
