/*
 * Lets the user choose copies, a warehouse range and page breaks for an order, and leaves the
 * printing and delivery to ImprPedido. The constructor builds the controls, takes the order's id
 * from slot 34 and opens it; if that fails, m_impresion goes back to null and the dialog closes
 * itself. Each action tests that pointer, copies the controls with tome_campos and then runs
 * inside FbConnection::guarded. Keys come in through the event filter or keyPressEvent, and both
 * paths end in tecla.
 */
#include "sales/ui/imprpedido.h"

#include "printing/ui/dialogoimpresion.h"
#include "printing/ui/teclasimpresion.h"
#include "catalog/listascatalogo.h"

#include "invoicing/dmfact.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "sales/imprpedido.h"
#include "shell/tipodocumento.h"
#include "shell/dm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprpedido);

Tfimprpedido::Tfimprpedido(QWidget *parent) : QDialog(parent)
{
    setMinimumSize(365, 204);
    const auto p = DialogoImpresion::arme_venta(this, QStringLiteral("Imprimir pedido"),
                                                QStringLiteral("Prepare la impresora y presione Imprimir para generar la pedido"),
                                                QStringLiteral("Copias:"));
    lTexto = p.texto;
    Copias = p.copias;
    Copias->setRange(0, 99);
    SpeedButton1 = p.imprimir;
    AdvGlowButton1 = p.correo;
    AdvGlowButton2 = p.whatsapp;
    SBSalir = p.salir;
    auto *g = new QGroupBox(QStringLiteral("Bodegas"));
    auto *gb = new QHBoxLayout(g);
    gb->addWidget(new QLabel(QStringLiteral("Desde:")));
    bodini = new QComboBox;
    gb->addWidget(bodini, 1);
    gb->addWidget(new QLabel(QStringLiteral("Hasta:")));
    Bodfin = new QComboBox;
    gb->addWidget(Bodfin, 1);
    p.agregue(g);
    ckpagina = new QCheckBox(QStringLiteral("Imprimir una página por cada bodega"));
    p.agregue(ckpagina);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { correo(); });
    connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { whatsapp(); });
    connect(SBSalir, &QPushButton::clicked, this, &QDialog::reject);
    // The form sees the keys before its controls.
    for (QWidget *w : {static_cast<QWidget *>(Copias), static_cast<QWidget *>(bodini), static_cast<QWidget *>(Bodfin),
                       static_cast<QWidget *>(ckpagina)})
        w->installEventFilter(this);
    // Centres over the parent's window after allowing for the dialog's size and a further margin.
    // A 1000 x 700 window gives top = (700 - 204 - 140) / 2 = 178 and left = 242.5, rounded up to
    // 243; a small window would give negatives, which max raises to 0.
    if (QWidget *w = parent ? parent->window() : nullptr) {
        const int top = int(std::ceil((w->height() - 204 - 140) / 2.0));
        const int left = int(std::ceil((w->width() - 365 - 150) / 2.0));
        move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }

    // Without the shared modules the dialog still shows, but m_impresion stays null and each
    // action returns at once.
    if (!fdm || !fdmfact) return;
    const qint64 id = TipoDocumento::tome_documento(34);
    m_impresion = std::make_unique<ImprPedido>(fdm->Velmora, id);
    bool abierto = false;
    FbConnection::guarded([&] {
        // Set before the combos are filled, so trouble reading the warehouses afterwards does not
        // count as a failure to open the order.
        abierto = m_impresion->abra();
        for (QComboBox *b : {bodini, Bodfin}) {
            // The blank first entry becomes the current one, so an untouched range hands over
            // empty codes at both ends.
            b->addItem(QString(), QString());
            for (const ParCodigo &r : ListasCatalogo::bodegas(Listas::Orden::Nombre))
                b->addItem(Listas::rotulo(r, QStringLiteral("  ")), r.codigo.toString().trimmed());
        }
    });
    if (!abierto) {
        m_impresion.reset();
        // The opener has yet to show the dialog while this constructor runs, so the close is
        // queued for the event loop, where there is a dialog to close.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Copias->setValue(m_impresion->copias_predeterminadas);
    tome_campos();
    // Comes after tome_campos because aviso() takes no arguments and has to find the choices
    // already in m_impresion.
    if (m_impresion->notificar) FbConnection::guarded([&] { m_impresion->aviso(); });
}

// Needs the complete ImprPedido to destroy m_impresion, hence its place here.
Tfimprpedido::~Tfimprpedido() = default;

// The copies and the warehouse range as the user left them, for a press or a delivery's run.
void Tfimprpedido::tome_campos()
{
    m_impresion->copias = Copias->value();
    // currentData holds the trimmed code stored with the entry; the visible label also carries
    // other text and would not serve as a range limit.
    m_impresion->bodega_desde = bodini->currentData().toString();
    m_impresion->bodega_hasta = Bodfin->currentData().toString();
    m_impresion->pagina_por_bodega = ckpagina->isChecked();
}

void Tfimprpedido::imprimir()
{
    if (!m_impresion) return;
    tome_campos();
    ImprPedido::Resultado r;
    FbConnection::guarded([&] { r = m_impresion->imprima(Copias->value()); });
    // The dialog closes only when the result asks for it; otherwise it stays open with the same
    // choices for another try.
    if (r.cerrar) accept();
}

void Tfimprpedido::correo()
{
    if (!m_impresion) return;
    tome_campos();
    FbConnection::guarded([&] { m_impresion->correo(); });
}

void Tfimprpedido::whatsapp()
{
    if (!m_impresion) return;
    tome_campos();
    FbConnection::guarded([&] { m_impresion->whatsapp(); });
}

bool Tfimprpedido::tecla(QKeyEvent *e)
{
    return TeclasImpresion::atienda(
        e,
        [this](bool prefijo_base) {
            // Nothing in this dialog sets formato_base back to false, so a later F2 or a click on
            // the print button also uses that layout.
            if (prefijo_base && m_impresion) m_impresion->formato_base = true;
            imprimir();
        },
        [this] { reject(); });
}

bool Tfimprpedido::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Returning true stops the key here; otherwise the spin box or a combo could act on it
        // first. Keys that tecla declines, such as digits, go on to the control.
        if (tecla(k)) return true;
    }
    return QDialog::eventFilter(o, e);
}

void Tfimprpedido::keyPressEvent(QKeyEvent *e)
{
    if (tecla(e)) return;
    QDialog::keyPressEvent(e);
}
