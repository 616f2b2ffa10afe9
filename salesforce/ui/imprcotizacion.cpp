/*
 * Builds the quote printing dialog in code and hands printing, mailing and WhatsApp delivery to
 * the ImprCotizacion it owns. The constructor creates that object and opens the quote; if opening
 * fails, it drops the object and closes the dialog. Buttons and keys end in the same few methods,
 * which test the pointer first and reach the database work through FbConnection::guarded.
 */
#include "salesforce/ui/imprcotizacion.h"

#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "salesforce/imprcotizacion.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprcotizacion);

Tfimprcotizacion::Tfimprcotizacion(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Impresión cotizaciones"));
    setMinimumSize(340, 165);
    auto *v = new QVBoxLayout(this);
    lTexto = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar la factura"));
    lTexto->setWordWrap(true);
    lTexto->setAlignment(Qt::AlignCenter);
    v->addWidget(lTexto, 1);
    auto *h = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("F2: Imprimir"));
    AdvGlowButton1 = new QPushButton(QStringLiteral("F12:Email"));
    SBSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    AdvGlowButton2 = new QPushButton(QStringLiteral("F7:Whatsapp"));
    for (auto *b : {SpeedButton1, AdvGlowButton1, SBSalir, AdvGlowButton2}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus); // the form sees every key
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { correo(); });
    connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { whatsapp(); });
    connect(SBSalir, &QPushButton::clicked, this, &QDialog::reject);
    // Centres the dialog in the parent's window after taking 120 off its height and 125 off its
    // width. In a 1024 by 768 window, top is ceil(241.5) = 242 and left is ceil(279.5) = 280. The
    // clamp to zero keeps the corner inside a small window.
    if (QWidget *w = parent ? parent->window() : nullptr) {
        const int top = int(std::ceil((w->height() - 165 - 120) / 2.0));
        const int left = int(std::ceil((w->width() - 340 - 125) / 2.0));
        move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }

    if (!fdm) return;
    const qint64 id = TipoDocumento::tome_documento(35);
    m_impresion = std::make_unique<ImprCotizacion>(fdm->Velmora, id);
    if (!m_impresion->abra()) {
        m_impresion.reset();
        // A reject() here would come before the dialog is shown, so it waits for the event loop.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    if (m_impresion->notificar) FbConnection::guarded([&] { m_impresion->aviso(); });
}

// Defined here because unique_ptr needs the complete ImprCotizacion to delete it, and the header
// only declares it.
Tfimprcotizacion::~Tfimprcotizacion() = default;

void Tfimprcotizacion::imprimir()
{
    if (!m_impresion) return;
    ImprPedido::Resultado r;
    FbConnection::guarded([&] { r = m_impresion->imprima(); });
    if (r.cerrar) accept();
}

void Tfimprcotizacion::correo()
{
    if (m_impresion) FbConnection::guarded([&] { m_impresion->correo(); });
}

void Tfimprcotizacion::whatsapp()
{
    if (m_impresion) FbConnection::guarded([&] { m_impresion->whatsapp(); });
}

void Tfimprcotizacion::keyPressEvent(QKeyEvent *e)
{
    const auto m = e->modifiers();
    // The keypad's Enter arrives with KeypadModifier, so that modifier is accepted too.
    if (m == Qt::NoModifier || m == Qt::KeypadModifier) switch (e->key()) {
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter: imprimir(); return;
        case Qt::Key_F10:
            if (m_impresion) m_impresion->formato_base = true;
            imprimir();
            return;
        case Qt::Key_Escape: reject(); return;
        default: break;
        }
    QDialog::keyPressEvent(e);
}
