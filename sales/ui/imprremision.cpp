/*
 * Prints a remission and, through a callback after each copy, opens what goes with it: the pending
 * delivery's own dialog and the article labels. The two dialogs here are joined by three fields of
 * fdmfact, which the first fills just before opening the second, and which the second reads and
 * clears while it is built. Each dialog owns its print object and keeps the pointer null when the
 * document could not be opened, so its actions then do nothing. In the remission dialog
 * tome_campos must run before each print or delivery, because the print object reads the choices
 * from its own fields.
 */
#include "sales/ui/imprremision.h"

#include "printing/ui/dialogoimpresion.h"
#include "printing/ui/teclasimpresion.h"

#include "catalog/dmart.h"
#include "invoicing/dmfact.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "sales/imprpendiente.h"
#include "sales/imprremision.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprremision);
VELMORA_REGISTER_WINDOW(Tfimprpendiente);

Tfimprremision::Tfimprremision(QWidget *parent) : QDialog(parent)
{
    const auto p = DialogoImpresion::arme_venta(this, QStringLiteral("Imprimir remisión"),
                                                QStringLiteral("Prepare la impresora y presione Imprimir para generar la remisión"));
    Copias = p.copias;
    SpeedButton1 = p.imprimir;
    AdvGlowButton1 = p.correo;
    AdvGlowButton2 = p.whatsapp;
    SBSalir = p.salir;
    ckpend = new QCheckBox(QStringLiteral("Imprimir pendiente por entregar"));
    // Stays hidden until the opened remission reports something pending.
    ckpend->hide();
    p.agregue(ckpend);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] {
        // Same sequence as a print: no open document means no action, and the controls are copied
        // before the delivery reads them.
        if (!m_impresion) return;
        tome_campos();
        FbConnection::guarded([&] { m_impresion->correo(); });
    });
    connect(AdvGlowButton2, &QPushButton::clicked, this, [this] {
        if (!m_impresion) return;
        tome_campos();
        FbConnection::guarded([&] { m_impresion->whatsapp(); });
    });
    connect(SBSalir, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *w : {static_cast<QWidget *>(Copias), static_cast<QWidget *>(ckpend)}) w->installEventFilter(this);
    DialogoImpresion::centre(this, 345, 185, 150);

    if (!fdm || !fdmfact) return;
    m_impresion = std::make_unique<ImprRemision>(fdm->Velmora, TipoDocumento::tome_documento(32));
    bool abierto = false;
    FbConnection::guarded([&] { abierto = m_impresion->abra(); });
    if (!abierto) {
        m_impresion.reset();
        // Queued because the dialog is not on screen yet during construction; a direct reject()
        // here would come before the opener shows it.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // At least one copy is proposed: a default of 0 shows as 1.
    Copias->setValue(std::max(1, m_impresion->copias_predeterminadas));
    ckpend->setVisible(m_impresion->hay_pendiente());
    // The box starts ticked whenever it is shown, so the pending delivery is included unless the
    // user clears it.
    ckpend->setChecked(m_impresion->hay_pendiente());
    // The copies print one after the other; each printed copy opens what follows it before the
    // next one prints.
    m_impresion->tras_copia = [this](const ImprRemision::Seguimiento &s) {
        // A pendiente of 0 means this copy has no delivery to follow it.
        if (s.pendiente != 0 && fdmfact) {
            // All three fields must be set before the window opens, since Tfimprpendiente takes
            // them in its constructor and leaves them empty for the next use.
            fdmfact->pendiente_imprimir = QString::number(s.pendiente);
            fdmfact->fecha_pendiente = s.fecha_pendiente;
            fdmfact->solo_pendiente = true;
            Ventanas::abra(QStringLiteral("Tfimprpendiente"), this, Ventanas::modal());
        }
        // Labels need both the catalogue module and a registered window; lacking either, the copy
        // is finished without them. Key 32 is the same type number the remission was taken from.
        if (s.rotulos && fdmart && Ventanas::disponible(QStringLiteral("Tfimprarticulo"))) {
            fdmart->id_rotulos[32] = QString::number(m_impresion->id());
            fdmart->texto_rotulo = s.texto_rotulo;
            Ventanas::abra(QStringLiteral("Tfimprarticulo"), this, Ventanas::modal());
        }
    };
    // Copies the initial choices now, so that the notice below does not run with unset fields
    // before the user has pressed anything.
    tome_campos();
    if (m_impresion->notificar) FbConnection::guarded([&] { m_impresion->aviso(); });
}

// Placed where ImprRemision is complete, as destroying the unique_ptr requires.
Tfimprremision::~Tfimprremision() = default;

// The copies and the pending-delivery box as the user left them, for a press or a delivery's run.
void Tfimprremision::tome_campos()
{
    m_impresion->copias = Copias->value();
    // isHidden() looks only at the box's own flag. isVisible() would be false while the dialog
    // itself is not shown, and the call from the constructor would then lose the ticked box.
    m_impresion->pendiente = !ckpend->isHidden() && ckpend->isChecked();
}

void Tfimprremision::imprimir()
{
    if (!m_impresion) return;
    tome_campos();
    ImprRemision::Resultado r;
    // One guarded call spans all the copies and the windows opened between them, so an error in a
    // later copy ends the run without undoing what has already been printed.
    FbConnection::guarded([&] { r = m_impresion->imprima(m_impresion->copias, m_impresion->pendiente, m_impresion->tras_copia); });
    if (r.cerrar) accept();
}

bool Tfimprremision::tecla(QKeyEvent *e)
{
    return TeclasImpresion::atienda(
        e,
        [this](bool prefijo_base) {
            // The flag is set before printing and is not cleared in this dialog, so it holds for
            // the following prints too.
            if (prefijo_base && m_impresion) m_impresion->formato_base = true;
            imprimir();
        },
        [this] { reject(); });
}

bool Tfimprremision::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Keys taken here never reach the spin box or the check box; the rest are passed on
        // unchanged.
        if (tecla(k)) return true;
    }
    return QDialog::eventFilter(o, e);
}

void Tfimprremision::keyPressEvent(QKeyEvent *e)
{
    if (tecla(e)) return;
    QDialog::keyPressEvent(e);
}

// Has no event filter because its only controls are two buttons, which let the keys they do not
// use travel up to keyPressEvent.
Tfimprpendiente::Tfimprpendiente(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Imprimir pendiente entrega"));
    auto *v = new QVBoxLayout(this);
    auto *l = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar la factura"));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l);
    auto *h = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("F2: Imprimir"));
    SBSalir = new QPushButton(QStringLiteral("ESC: Salir"));
    for (auto *b : {SpeedButton1, SBSalir}) {
        // An auto-default button clicks itself on Enter when it has the focus, so Enter on the
        // exit button would close the dialog instead of printing.
        b->setAutoDefault(false);
        b->setFlat(true);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(SBSalir, &QPushButton::clicked, this, &QDialog::reject);
    DialogoImpresion::centre(this, 324, 140, 135);
    if (!fdm || !fdmfact) return;
    // The hand-over is read once and cleared.
    const qint64 id = fdmfact->pendiente_imprimir.toLongLong();
    // An empty or non-numeric hand-over becomes id 0, because toLongLong returns 0 for text it
    // cannot convert.
    m_impresion = std::make_unique<ImprPendiente>(fdm->Velmora, id, fdmfact->fecha_pendiente, fdmfact->solo_pendiente);
    // Cleared before abra() is tried, so a delivery that fails to open is not picked up again by a
    // later opening.
    fdmfact->pendiente_imprimir.clear();
    fdmfact->fecha_pendiente.clear();
    fdmfact->solo_pendiente = false;
    // Unlike the remission dialog, this one stays open after a failure, with its print actions
    // doing nothing.
    if (!m_impresion->abra()) m_impresion.reset();
}

Tfimprpendiente::~Tfimprpendiente() = default;

void Tfimprpendiente::imprimir()
{
    if (!m_impresion) return;
    // Starts false so that a print that fails midway leaves the dialog open.
    bool cerrar = false;
    FbConnection::guarded([&] { m_impresion->imprima(&cerrar); });
    if (cerrar) accept();
}

void Tfimprpendiente::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        switch (e->key()) {
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter: imprimir(); return;
        case Qt::Key_F10:
            // Set before printing so that this very run uses it, and kept for later ones.
            if (m_impresion) m_impresion->formato_base = true;
            imprimir();
            return;
        case Qt::Key_Escape: reject(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}
