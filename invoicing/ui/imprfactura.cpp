/*
 * Builds the dialog that prints an invoice or sends it by email or WhatsApp, while
 * FormaImprFactura does the actual work. The constructor takes the invoice handed over in fdmfact,
 * opens the form object with it and copies the resulting state into the widgets. After that the
 * flow reverses: each action first writes the widget values back through tome_marcas() and then
 * calls the form object inside FbConnection::guarded. Buttons and function keys end in the same
 * three methods, which do nothing while m_forma is null.
 */
#include "invoicing/ui/imprfactura.h"

#include "invoicing/dmfact.h"
#include "invoicing/formaimprfactura.h"
#include "einvoice/representacionfe.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "invoicing/imprfactura.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprfactura);

// The opening, with any send it makes, runs inside the constructor, so it is over before the
// caller can show the dialog. The widgets come first because the last part fills them from the
// form's state.
Tfimprfactura::Tfimprfactura(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Impresión de facturas"));
    // The form's own size; it grows so the boxes the opening shows keep their whole captions.
    setMinimumSize(365, 225);
    auto *v = new QVBoxLayout(this);
    lTexto = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar la factura"));
    lTexto->setWordWrap(true);
    lTexto->setAlignment(Qt::AlignCenter);
    v->addWidget(lTexto);
    lCodigo = new QLabel;
    lCodigo->setWordWrap(true);
    lCodigo->setAlignment(Qt::AlignCenter);
    lCodigo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lCodigo->setVisible(false);
    v->addWidget(lCodigo);
    auto *c = new QHBoxLayout;
    c->addWidget(new QLabel(QStringLiteral("Número de copias a imprimir:")));
    Copias = new QSpinBox;
    Copias->setRange(1, 99);
    c->addWidget(Copias);
    c->addStretch();
    v->addLayout(c);
    ckcert = new QCheckBox(QStringLiteral("Imprimir adicionalmente certificado de retención en la fuente e ICA"));
    ckSorteo = new QCheckBox(QStringLiteral("Imprimir boletas de sorteo"));
    ckmoneda = new QCheckBox(QStringLiteral("Imprimir factura en moneda extranjera"));
    ckVale = new QCheckBox(QStringLiteral("Imprimir vale de entrega"));
    ckOrden = new QCheckBox(QStringLiteral("Imprimir orden de entrega por bodega"));
    for (auto *k : {ckcert, ckSorteo, ckmoneda, ckVale, ckOrden}) {
        k->setVisible(false);
        v->addWidget(k);
    }
    v->addStretch();
    auto *h = new QHBoxLayout;
    bImprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    bEmail = new QPushButton(QStringLiteral("F12:Email"));
    bWhatsapp = new QPushButton(QStringLiteral("F7:Whatsapp"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (auto *b : {bImprimir, bEmail, bWhatsapp, bSalir}) {
        // Without auto-default a focused button does not take Enter as its own click, so the key
        // reaches keyPressEvent() and prints.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(bImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(bEmail, &QPushButton::clicked, this, [this] { correo(); });
    connect(bWhatsapp, &QPushButton::clicked, this, [this] { whatsapp(); });
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    // Centred in the main window's client area.
    if (QWidget *w = parent ? parent->window() : nullptr) {
        // Half of what remains after the form's 365 x 225 and a margin. A 1920 x 1080 parent gives
        // left (1920-365-125)/2 = 715 and top (1080-225-140)/2 = 357.5, raised to 358. A parent
        // smaller than that would give negatives, which are held at 0 before mapping to the
        // screen.
        const int top = int(std::ceil((w->height() - 225 - 140) / 2.0));
        const int left = int(std::ceil((w->width() - 365 - 125) / 2.0));
        move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }

    // Leaving here keeps m_forma null: the dialog still shows, with its optional boxes hidden, and
    // only closing it has an effect.
    if (!fdm || !fdmfact) return;
    // Read before the hand-over fields are reset below.
    FormaImprFactura::Entrega e{fdmfact->factura_imprimir, fdmfact->documento_recien_grabado, fdmfact->enviar_documento,
                                fdmfact->enviar_en_contingencia};
    m_forma = std::make_unique<FormaImprFactura>(fdm->Velmora);
    // The send is a visible step, in the dialog service's step box; the steps told are kept.
    m_forma->envio().paso = [this](const QString &t) {
        // An empty text is passed on to the dialog service but not kept in pasos.
        if (!t.isEmpty()) pasos << t;
        dialogs().step(t);
    };
    FbConnection::guarded([&] { m_forma->abra(e); });
    dialogs().step(QString());
    m_forma->envio().paso = nullptr;
    // The hand-over is consumed whatever the opening did.
    fdmfact->factura_imprimir.clear();
    fdmfact->enviar_documento = false;
    FormaImprFactura &f = *m_forma;
    // The labels of the invoice's marked articles, owned by this form.
    if (Ventanas::disponible(QStringLiteral("Tfimprarticulo")))
        f.rotulos = [this] { Ventanas::abra(QStringLiteral("Tfimprarticulo"), this, Ventanas::modal()); };
    // The spin box holds values to 1..99, and tome_marcas() writes back what it holds: a form with
    // 0 copies shows 1 and prints with 1.
    Copias->setValue(f.copias);
    Copias->setReadOnly(!f.copias_editables);
    // Visibility and mark are set separately, so a hidden box can still be checked and its mark
    // goes back to the form with the others.
    ckmoneda->setVisible(f.moneda_visible);
    ckmoneda->setChecked(f.moneda_marcada);
    ckVale->setVisible(f.imprimir_vale);
    ckVale->setChecked(f.vale_marcado);
    ckcert->setVisible(f.imprimir_certificado);
    ckcert->setChecked(f.certificado_marcado);
    ckSorteo->setVisible(f.imprimir_sorteo);
    ckSorteo->setChecked(f.sorteo_marcado);
    ckOrden->setVisible(f.imprimir_orden_entrega);
    ckOrden->setChecked(f.orden_marcada);
    if (!f.codigo.isEmpty()) {
        // A code of 96 characters does not wrap: it goes in two halves, one a line.
        const qsizetype mitad = (f.codigo.size() + 1) / 2;
        lCodigo->setText(QStringLiteral("CUFE:\n") + f.codigo.left(mitad) + QLatin1Char('\n') + f.codigo.mid(mitad));
        lCodigo->setVisible(true);
    }
    // An electronic invoice left without its code does not print: the form says why.
    if (!f.sin_impresion.isEmpty()) {
        lTexto->setText(f.sin_impresion);
        lTexto->setStyleSheet(QStringLiteral("color: #b00020;"));
        for (QWidget *w : {static_cast<QWidget *>(bImprimir), static_cast<QWidget *>(bEmail), static_cast<QWidget *>(bWhatsapp),
                           static_cast<QWidget *>(Copias)})
            w->setEnabled(false);
    }
    adjustSize();
    // A reject() made here would come before the dialog is shown. The zero timer holds it until
    // the event loop runs.
    if (f.cerrar) QTimer::singleShot(0, this, &QDialog::reject);
}

// Defined where FormaImprFactura is a complete type, which the owning pointer needs to delete it.
Tfimprfactura::~Tfimprfactura() = default;

ImprFactura *Tfimprfactura::impresion() const
{
    // Null when the constructor stopped before creating the form, so callers have to check.
    return m_forma ? m_forma->impresion() : nullptr;
}

namespace {
// A press on an invoice that cannot print says why.
bool sin_impresion(const FormaImprFactura *f)
{
    // Disabled buttons do not stop the function keys, so the actions ask here as well. True means
    // the warning was shown and the caller must stop.
    if (!f || f->sin_impresion.isEmpty()) return false;
    dialogs().warning(f->sin_impresion);
    return true;
}
} // namespace

void Tfimprfactura::tome_marcas()
{
    // Dereferences m_forma unchecked: callers test it first.
    m_forma->copias = Copias->value();
    m_forma->moneda_marcada = ckmoneda->isChecked();
    m_forma->certificado_marcado = ckcert->isChecked();
    m_forma->sorteo_marcado = ckSorteo->isChecked();
    m_forma->vale_marcado = ckVale->isChecked();
    m_forma->orden_marcada = ckOrden->isChecked();
}

void Tfimprfactura::imprimir()
{
    // Printing also needs the form's impresion(), which email and WhatsApp do not ask for.
    if (!m_forma || !m_forma->impresion() || sin_impresion(m_forma.get())) return;
    tome_marcas();
    ResultadoPrensa r;
    FbConnection::guarded([&] { r = m_forma->prensa(); });
    // The provider's address of the representation printed.
    if (r.representacion && !RepresentacionFE::ultima_direccion().isEmpty()) lTexto->setText(RepresentacionFE::ultima_direccion());
    // Without r.cerrar the dialog stays open, ready for another press.
    if (r.cerrar) accept();
}

void Tfimprfactura::correo()
{
    if (!m_forma || sin_impresion(m_forma.get())) return;
    tome_marcas();
    FbConnection::guarded([&] { m_forma->correo(); });
}

void Tfimprfactura::whatsapp()
{
    if (!m_forma || sin_impresion(m_forma.get())) return;
    tome_marcas();
    FbConnection::guarded([&] { m_forma->whatsapp(); });
}

void Tfimprfactura::keyPressEvent(QKeyEvent *e)
{
    // Keypad Enter arrives with KeypadModifier, so that must pass too. Other combinations, such as
    // Shift+F2, go to QDialog.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        switch (e->key()) {
        case Qt::Key_F2:
            // During a send F2 only beeps, and pitidos counts the refused presses.
            if (m_forma && m_forma->envio_en_curso()) {
                ++pitidos;
                QApplication::beep();
                return;
            }
            imprimir();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: imprimir(); return;
        case Qt::Key_F10:
            // Set before the call because imprimir() runs the press at once.
            if (m_forma) m_forma->formato_general = true;
            imprimir();
            return;
        case Qt::Key_F12: correo(); return;
        case Qt::Key_F7: whatsapp(); return;
        case Qt::Key_Escape: reject(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}
