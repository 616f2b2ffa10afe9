/*
 * Edits one account, new or existing, from the local or the NIIF chart. The record lives in
 * core.cuenta: the input signals write to it through asigne(), and cargue() copies it back to the
 * widgets, so anything that changes the record through core must be followed by cargue(). The
 * m_cargando flag is up during that copy and stops the widgets' own signals from writing back.
 * Buttons and function keys lead to the same few methods, and cierre() cancels a pending change
 * before the window goes.
 */
#include "accounting/ui/formcuenta.h"
#include "accounting/ui/puc.h"
#include "platform/digitado.h"

#include "accounting/dmcnt.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The first column is the value kept in CUEN_TIPO, the second the button's label with its
// mnemonic. The row number is also the index in m_tipos, so row 2 ties "C" to m_tipos[2].
const char *const kTipos[4][2] = {{"N", "Nor&mal"}, {"I", "&Inventario"}, {"C", "C&artera"}, {"A", "&A. Fijo"}};
}

Tfformcuenta::Tfformcuenta(bool niif, bool nueva, QWidget *parent) : QWidget(parent), core(niif, nueva, this)
{
    m_codigo = new QLineEdit;
    m_codigo->setMaxLength(20);
    m_codigo->setReadOnly(!nueva);
    m_nombre = new QLineEdit;
    m_nombre->setMaxLength(60);
    m_tercero = new QCheckBox(QStringLiteral("Ter&ceros:"));
    m_centro = new QCheckBox(QStringLiteral("Centros c&osto:"));
    m_retencion = new QCheckBox(QStringLiteral("Acumular información para certi&ficados:"));
    m_base = new QLineEdit;
    m_porc = new QLineEdit;
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Código:"), m_codigo);
    form->addRow(QStringLiteral("Nombre:"), m_nombre);
    form->addRow(m_tercero);
    form->addRow(m_centro);
    form->addRow(m_retencion);
    form->addRow(QStringLiteral("Base mínima:"), m_base);
    form->addRow(QStringLiteral("Porcentaje:"), m_porc);
    auto *tipo = new QGroupBox(QStringLiteral("Tipo de cuenta"));
    auto *tl = new QHBoxLayout(tipo);
    for (int i = 0; i < 4; ++i) {
        m_tipos[i] = new QRadioButton(QString::fromUtf8(kTipos[i][1]));
        tl->addWidget(m_tipos[i]);
        // Changing the type toggles two buttons, the old one off and the new one on. Only the one
        // going on writes: from Inventario to Cartera, the "off" of row 1 is ignored and row 2
        // stores "C".
        connect(m_tipos[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) asigne(QStringLiteral("CUEN_TIPO"), QLatin1String(kTipos[i][0]));
        });
    }
    auto *estado = new QGroupBox(QStringLiteral("Estado"));
    auto *el = new QHBoxLayout(estado);
    m_activa = new QRadioButton(QStringLiteral("&Activo"));
    m_inactiva = new QRadioButton(QStringLiteral("I&nactivo"));
    el->addWidget(m_activa);
    el->addWidget(m_inactiva);
    estado->setVisible(!nueva);
    // One connection serves both buttons: they exclude each other inside the group box, so
    // choosing m_inactiva switches m_activa off and stores "N".
    connect(m_activa, &QRadioButton::toggled, this,
            [this](bool on) { asigne(QStringLiteral("CUEN_ACTIVA"), on ? QStringLiteral("S") : QStringLiteral("N")); });
    m_eqniif = new QLineEdit;
    m_nomEq = new QLabel;
    auto *eq = new QGroupBox(QStringLiteral("Equivalencia NIIF"));
    auto *eql = new QFormLayout(eq);
    eql->addRow(QStringLiteral("Cuenta:"), m_eqniif);
    eql->addRow(m_nomEq);
    eq->setVisible(!niif);
    auto *bAnterior = new QPushButton(QStringLiteral("F4:Anterior"));
    auto *bSiguiente = new QPushButton(QStringLiteral("F5:Siguiente"));
    auto *bGrabar = new QPushButton(QStringLiteral("F2:Grabar"));
    auto *bSalir = new QPushButton(nueva ? QStringLiteral("Esc:Cancelar") : QStringLiteral("Esc:Salir"));
    for (QPushButton *b : {bGrabar, bSalir}) b->setFocusPolicy(Qt::NoFocus);
    connect(bGrabar, &QPushButton::clicked, this, &Tfformcuenta::grabar);
    connect(bSalir, &QPushButton::clicked, this, &Tfformcuenta::cierre);
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : {bAnterior, bSiguiente}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setVisible(!nueva);
        botones->addWidget(b);
    }
    connect(bAnterior, &QPushButton::clicked, this, [this] {
        core.navegue(false);
        cargue();
    });
    connect(bSiguiente, &QPushButton::clicked, this, [this] {
        core.navegue(true);
        cargue();
    });
    if (nueva && !niif) {
        // The national chart fills the new account.
        auto *bPuc = new QPushButton(QStringLiteral("P.U.C."));
        bPuc->setObjectName(QStringLiteral("PUC"));
        bPuc->setFocusPolicy(Qt::NoFocus);
        connect(bPuc, &QPushButton::clicked, this, &Tfformcuenta::puc);
        botones->addWidget(bPuc);
    }
    botones->addWidget(bGrabar);
    botones->addWidget(bSalir);
    botones->addStretch();
    m_auditoria = new QLabel;
    m_auditoria->setVisible(!nueva);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_auditoria);
    lay->addLayout(form);
    lay->addWidget(tipo);
    lay->addWidget(estado);
    lay->addWidget(eq);
    lay->addLayout(botones);

    abierta = core.abra();
    if (!abierta) {
        // The close is queued because the constructor has not returned yet and cierre() needs the
        // final parent to find an MDI subwindow. The early return leaves the fields unloaded, and
        // changeEvent() ignores the form while abierta is false.
        QTimer::singleShot(0, this, &Tfformcuenta::cierre);
        return;
    }
    cargue();
    connect(m_codigo, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when Enter or a loss of focus leaves the text unchanged.
        // Without this comparison, merely passing through the field would run codigo_cambiado()
        // again.
        if (core.cuenta.text(QStringLiteral("CUEN_COD")) == m_codigo->text()) return;
        asigne(QStringLiteral("CUEN_COD"), m_codigo->text());
        core.codigo_cambiado();
        cargue();
    });
    // textEdited fires only for what the user types, not for the setText() in cargue(), so the
    // name reaches the record at each keystroke.
    connect(m_nombre, &QLineEdit::textEdited, this, [this] { asigne(QStringLiteral("CUEN_NOM"), m_nombre->text()); });
    connect(m_tercero, &QCheckBox::toggled, this,
            [this](bool on) { asigne(QStringLiteral("CUEN_TERCERO"), on ? QStringLiteral("S") : QStringLiteral("N")); });
    connect(m_centro, &QCheckBox::toggled, this,
            [this](bool on) { asigne(QStringLiteral("CUEN_CENTRO"), on ? QStringLiteral("S") : QStringLiteral("N")); });
    connect(m_retencion, &QCheckBox::toggled, this, [this](bool on) {
        // This handler calls core directly, so it needs its own guard. Without it, the
        // setChecked() in cargue() would come back here and start a nested load, which would lower
        // m_cargando before the outer one had finished.
        if (m_cargando) return;
        core.retencion(on);
        cargue();
    });
    // Numbers in the workstation's decimal separator; a text that is not one is refused and the
    // field shows the account's value again.
    auto numero = [this](QLineEdit *e, const QString &campo, const QString &titulo) {
        connect(e, &QLineEdit::editingFinished, this, [this, e, campo, titulo] {
            // cargue() may disable this field while it has the focus, and the focus loss can emit
            // editingFinished in the middle of a load.
            if (m_cargando) return;
            const ValorDigitado v = Digitado::numero(titulo, e->text());
            if (!Digitado::acepte(v)) {
                cargue();
                return;
            }
            // A blank text that was accepted is stored as an invalid QVariant, not as a number,
            // which keeps "no value" distinct from a typed 0.
            asigne(campo, e->text().trimmed().isEmpty() ? QVariant() : v.valor);
        });
    };
    numero(m_base, QStringLiteral("CUEN_BASEMIN"), QStringLiteral("Base mínima"));
    numero(m_porc, QStringLiteral("CUEN_PORC"), QStringLiteral("Porcentaje"));
    connect(m_eqniif, &QLineEdit::editingFinished, this, [this] {
        asigne(QStringLiteral("CUEN_EQNIIF"), m_eqniif->text());
        m_nomEq->setText(m_eqniif->text().isEmpty() ? QString() : fdmcnt->nom_cuenta_niif(m_eqniif->text()));
    });
}

Tfformcuenta::~Tfformcuenta()
{
    // The members, core among them, are destroyed before QWidget deletes the child widgets. A
    // child that emits while it is being deleted, such as a field losing focus, would otherwise
    // reach handlers that use a core already gone.
    for (QObject *o : findChildren<QObject *>()) o->disconnect(this);
}

void Tfformcuenta::asigne(const QString &campo, const QVariant &v)
{
    if (m_cargando) return;
    // A record at rest must enter edit mode before a field is set. One already being edited or
    // inserted keeps its state, so successive changes gather in the same pending operation.
    if (core.cuenta.state() == ClientDataSet::Browse) core.cuenta.edit();
    core.cuenta.setValue(campo, v);
}

void Tfformcuenta::cargue()
{
    m_cargando = true;
    const ClientDataSet &c = core.cuenta;
    m_codigo->setText(c.text(QStringLiteral("CUEN_COD")));
    m_nombre->setText(c.text(QStringLiteral("CUEN_NOM")));
    m_tercero->setChecked(c.text(QStringLiteral("CUEN_TERCERO")) == QLatin1String("S"));
    m_centro->setChecked(c.text(QStringLiteral("CUEN_CENTRO")) == QLatin1String("S"));
    const bool ret = c.text(QStringLiteral("CUEN_RETENCION")) == QLatin1String("S");
    m_retencion->setChecked(ret);
    // The minimum base and the percentage can be typed only while CUEN_RETENCION is "S".
    m_base->setEnabled(ret);
    m_porc->setEnabled(ret);
    const QVariant base = c.value(QStringLiteral("CUEN_BASEMIN")), porc = c.value(QStringLiteral("CUEN_PORC"));
    // An invalid value shows as an empty field, while a zero is written out as a number.
    m_base->setText(base.isValid() ? Digitado::texto_numero(base.toDouble()) : QString());
    m_porc->setText(porc.isValid() ? Digitado::texto_numero(porc.toDouble()) : QString());
    // Going from an "I" account to a "C" one checks m_tipos[2], and exclusivity inside the group
    // box clears m_tipos[1]. The resulting toggles write nothing because m_cargando is up.
    for (int i = 0; i < 4; ++i) m_tipos[i]->setChecked(c.text(QStringLiteral("CUEN_TIPO")) == QLatin1String(kTipos[i][0]));
    (c.text(QStringLiteral("CUEN_ACTIVA")) == QLatin1String("N") ? m_inactiva : m_activa)->setChecked(true);
    for (QCheckBox *b : {m_tercero, m_centro, m_retencion}) b->setEnabled(!core.banderas_bloqueadas);
    if (!core.nueva) m_auditoria->setText(core.auditoria());
    if (!core.niif) {
        m_eqniif->setText(c.text(QStringLiteral("CUEN_EQNIIF")));
        m_nomEq->setText(m_eqniif->text().isEmpty() ? QString() : fdmcnt->nom_cuenta_niif(m_eqniif->text()));
    }
    m_cargando = false;
}

bool Tfformcuenta::grabar()
{
    // The reload happens whether or not the save succeeded, so the fields show the record as core
    // left it. On a form for new accounts the focus then returns to the code in both cases.
    const bool ok = core.grabe();
    cargue();
    if (core.nueva) m_codigo->setFocus();
    return ok;
}

void Tfformcuenta::puc()
{
    const std::optional<FilaPuc> fila = Tfpuc::elija(this);
    // No row chosen leaves the account as it was.
    if (!fila) return;
    core.desde_puc(*fila);
    cargue();
}

void Tfformcuenta::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // The NIIF equivalence comes back from the NIIF list opened as a child window.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && abierta && !core.niif &&
        !fdmcnt->cuenta_elegida.isEmpty()) {
        // cuenta_elegida is shared through fdmcnt and consumed once: it is copied first and then
        // cleared, so a later activation does not apply the same choice again. The reload also
        // refreshes the equivalent account's name.
        asigne(QStringLiteral("CUEN_EQNIIF"), fdmcnt->cuenta_elegida);
        fdmcnt->cuenta_elegida.clear();
        cargue();
    }
}

void Tfformcuenta::cierre()
{
    if (core.cuenta.state() != ClientDataSet::Browse) core.cuenta.cancel();
    // Inside an MDI area the parent is the subwindow that frames this widget, so the frame is what
    // gets closed. Elsewhere the widget closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    else close();
}

void Tfformcuenta::keyPressEvent(QKeyEvent *e)
{
    // Only Alt, Ctrl and Shift are filtered out. The keypad's Enter carries KeypadModifier, which
    // is not in the mask, so it still moves the focus below.
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: grabar(); return;
    case Qt::Key_F5:
        // F5 has two meanings: it opens the P.U.C. picker on a new local account and moves to the
        // next account on an existing one. On a new NIIF account it falls through and does
        // nothing, as F4 does on any new account.
        if (core.nueva && !core.niif) {
            puc();
            return;
        }
        [[fallthrough]];
    case Qt::Key_F4:
        if (!core.nueva) {
            core.navegue(e->key() == Qt::Key_F5);
            cargue();
        }
        return;
    case Qt::Key_Escape: cierre(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QWidget::keyPressEvent(e);
    }
}
