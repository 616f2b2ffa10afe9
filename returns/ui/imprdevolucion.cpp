/*
 * Runs the print window of a sales return over a single ImprDevolucion. Opening it does more than
 * show a dialog: the constructor takes the return's id, chooses the currency, sends the electronic
 * note when due, loads the print rows and gives the customer's notice, in that order. Buttons and
 * keys then print or deliver through the same object, and m_impresion stays null when the return
 * could not be opened, so the handlers test it first.
 */
#include "returns/ui/imprdevolucion.h"

#include "printing/ui/dialogoimpresion.h"
#include "printing/ui/teclasimpresion.h"

#include "einvoice/devolucionfe.h"
#include "invoicing/dmfact.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "returns/imprdevolucion.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprdevolucion);

Tfimprdevolucion::Tfimprdevolucion(QWidget *parent) : QDialog(parent)
{
    const auto p = DialogoImpresion::arme_venta(this, QStringLiteral("Imprimir devolución"),
                                                QStringLiteral("Prepare la impresora y presione Imprimir para generar la devolución"));
    Copias = p.copias;
    SpeedButton1 = p.imprimir;
    AdvGlowButton1 = p.correo;
    AdvGlowButton2 = p.whatsapp;
    SBSalir = p.salir;
    ckmoneda = new QCheckBox(QStringLiteral("Imprimir devolución en moneda extranjera"));
    ckmoneda->hide();
    p.agregue(ckmoneda);
    ckOrden = new QCheckBox(QStringLiteral("Imprimir orden de entrega por bodega"));
    ckOrden->hide();
    p.agregue(ckOrden);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] {
        if (m_impresion) FbConnection::guarded([&] { m_impresion->correo(); });
    });
    connect(AdvGlowButton2, &QPushButton::clicked, this, [this] {
        if (m_impresion) FbConnection::guarded([&] { m_impresion->whatsapp(); });
    });
    connect(SBSalir, &QPushButton::clicked, this, &QDialog::reject);
    // The currency box reloads the print rows in the chosen currency.
    connect(ckmoneda, &QCheckBox::toggled, this, [this](bool extranjera) {
        // The signals are connected before m_impresion exists, and it stays null when the data
        // modules are missing.
        if (!m_impresion) return;
        m_impresion->extranjera = extranjera;
        m_impresion->orden_grupo = false;
        FbConnection::guarded([&] { m_impresion->abra(); });
    });
    for (QWidget *w : {static_cast<QWidget *>(Copias), static_cast<QWidget *>(ckmoneda), static_cast<QWidget *>(ckOrden)})
        w->installEventFilter(this);
    DialogoImpresion::centre(this, 345, 182, 150);

    if (!fdm || !fdmfact) return;
    // Without a printer nor the file options the window closes once shown; the note still goes.
    DialogoImpresion::sin_impresoras(this);
    const qint64 id = TipoDocumento::tome_documento(33);
    m_impresion = std::make_unique<ImprDevolucion>(fdm->Velmora, id);
    // The foreign-currency box, ticked from the start when so configured: the rows are read in
    // that currency at once.
    bool moneda = false;
    FbConnection::guarded([&] {
        moneda = m_impresion->moneda_visible();
        m_impresion->extranjera = moneda && m_impresion->moneda_predeterminada();
    });
    // The credit note is sent once when due; its representation renders the return's PDF.
    DevolucionFE::Opciones o;
    // Renders with an ImprDevolucion of its own, because the window's has not loaded its rows at
    // this point; it captures the id by value and reports failure if the return does not open.
    o.representacion = [id](const QString &pdf) {
        ImprDevolucion d(fdm->Velmora, id);
        d.orden_grupo = false;
        return d.abra() && d.imprima_pdf(pdf);
    };
    // Goes before abra(), so the rows and header loaded for printing are read after the send has
    // stored its results.
    FbConnection::guarded([&] { DevolucionFE::envie(QString::number(id), o); });
    bool abierto = false;
    FbConnection::guarded([&] { abierto = m_impresion->abra(); });
    if (!abierto) {
        m_impresion.reset();
        // A reject() inside the constructor would be lost, as the dialog is not shown yet; the
        // zero timer leaves it for the event loop.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    ckmoneda->setVisible(moneda);
    {
        // Without the blocker, ticking the box would fire toggled, which loads the rows a second
        // time and turns orden_grupo off.
        const QSignalBlocker b(ckmoneda);
        ckmoneda->setChecked(m_impresion->extranjera);
    }
    // Read after abra(), which loads the settings.
    ckOrden->setVisible(m_impresion->orden_entrega);
    ckOrden->setChecked(m_impresion->orden_entrega);
    // The customer's notice of the return, when configured (not to a point of sale's customer).
    FbConnection::guarded([&] { m_impresion->aviso(); });
    // Sized again with the boxes this return shows.
    DialogoImpresion::centre(this, 345, 182, 150);
}

Tfimprdevolucion::~Tfimprdevolucion() = default;

void Tfimprdevolucion::imprimir()
{
    if (!m_impresion) return;
    // The defaults count no renderings and leave cerrar false, so a press that fails midway prints
    // no delivery orders and keeps the window open.
    ImprDevolucion::Resultado r;
    FbConnection::guarded([&] {
        r = m_impresion->imprima(Copias->value());
        // Delivery orders follow only a press that rendered the layout, and once per press: three
        // copies of the return still give one order per warehouse.
        if (r.formato && r.renderizaciones > 0 && m_impresion->orden_entrega && ckOrden->isChecked()) m_impresion->imprima_ordenes();
    });
    if (r.cerrar) accept();
}

// Shared by eventFilter() and keyPressEvent(); true means the key was used and must go no further.
bool Tfimprdevolucion::tecla(QKeyEvent *e)
{
    return TeclasImpresion::atienda(
        e,
        [this](bool prefijo_base) {
            if (prefijo_base && m_impresion) m_impresion->formato_general = true;
            imprimir();
        },
        [this] { reject(); });
}

bool Tfimprdevolucion::eventFilter(QObject *o, QEvent *e)
{
    // The copies box and the check boxes receive keys before the dialog does, so the print keys
    // are taken here first.
    if (e->type() == QEvent::KeyPress && tecla(static_cast<QKeyEvent *>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void Tfimprdevolucion::keyPressEvent(QKeyEvent *e)
{
    // Asked before QDialog, which has its own handling of Esc and Enter.
    if (tecla(e)) return;
    QDialog::keyPressEvent(e);
}
