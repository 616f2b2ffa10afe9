/*
 * Lays out the print dialog of a cash receipt, places it over the main window and loads the
 * receipt under a database guard. Printing and mailing first copy the deposits tick into the print
 * object, then ask it whether the window should wait for more copies. For each deposit the print
 * object calls back into this window, which opens the deposit's own dialog. If the receipt could
 * not be read, printing only closes the window and mailing does nothing.
 */
#include "payables/ui/imprrecicaja.h"
#include "printing/ui/dialogoimpresion.h"

#include "payables/dmcja.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "printing/ui/teclasimpresion.h"
#include "receivables/dmbnc.h"
#include "receivables/imprrecicaja.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprrecicaja);

Tfimprrecicaja::Tfimprrecicaja(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Imprimir recibo de caja"));
    setFixedSize(340, 150);
    auto *v = new QVBoxLayout(this);
    lTexto = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar el recibo"));
    lTexto->setWordWrap(true);
    lTexto->setAlignment(Qt::AlignCenter);
    v->addWidget(lTexto, 1);
    cConsignaciones = new QCheckBox(QStringLiteral("Imprimir adicionalmente las consignaciones"));
    v->addWidget(cConsignaciones);
    auto *h = new QHBoxLayout;
    bImprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    bEmail = new QPushButton(QStringLiteral("F12:Email"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (auto *b : {bImprimir, bEmail, bSalir}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them on its own.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(bImprimir, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(bEmail, &QPushButton::clicked, this, &Tfimprrecicaja::email);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    // Centred in the main window's client area.
    if (QWidget *w = parent ? parent->window() : nullptr) {
        // A parent 1000 wide and 800 high gives left = ceil(535 / 2) = 268 and top = 510 / 2 =
        // 255. The max keeps a small parent from giving negative offsets, and mapToGlobal is
        // needed because move takes screen coordinates for a window.
        const int top = int(std::ceil((w->height() - 150 - 140) / 2.0));
        const int left = int(std::ceil((w->width() - 340 - 125) / 2.0));
        move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }

    const QString id = TipoDocumento::tome_id(61);
    DialogoImpresion::sin_impresoras(this);
    if (!FbConnection::guarded([&] {
        // Built in a local pointer and moved to the member only after cargue has returned, so a
        // half-loaded receipt is never kept.
        auto p = std::make_unique<ImprReciCaja>(fdm->Velmora, id.toLongLong());
        p->carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
        if (fdmcja) p->valor_adicional = fdmcja->valor_adicional_recibo;
        p->cargue();
        // The id must be left before the window opens, since that dialog reads its deposit while
        // it is being built. Capturing this is sound because the window owns the print that holds
        // the callback.
        p->imprima_consignacion = [this](int consignacion) {
            if (fdmbnc) fdmbnc->id_consignacion() = QString::number(consignacion);
            Ventanas::abra(QStringLiteral("Tfimprconsignabco"), this, Ventanas::modal());
        };
        m_impresion = std::move(p);
    }))
        m_impresion.reset();
    const bool hay = m_impresion && !m_impresion->consignaciones().isEmpty();
    // Without deposits the box is both hidden and unticked, so the value read later is false; with
    // deposits it starts ticked.
    cConsignaciones->setVisible(hay);
    cConsignaciones->setChecked(hay);
}

Tfimprrecicaja::~Tfimprrecicaja() = default;

void Tfimprrecicaja::imprimir(bool prefijo_base)
{
    // Stays false when there is no print or the guarded call fails before asking, so in both cases
    // the window closes.
    bool esperar = false;
    if (m_impresion) {
        m_impresion->con_consignaciones = cConsignaciones->isChecked();
        FbConnection::guarded([&] {
            m_impresion->imprima(prefijo_base);
            esperar = m_impresion->esperar();
        });
    }
    if (!esperar) accept();
}

void Tfimprrecicaja::email()
{
    if (!m_impresion) return;
    // Set only after email has run, because correo_imprimio reports on that run; a failure or a
    // mail without a print run leaves the window open.
    bool cerrar = false;
    FbConnection::guarded([&] {
        m_impresion->con_consignaciones = cConsignaciones->isChecked();
        m_impresion->email();
        // The e-mail's print run ends the window as a paper print does.
        cerrar = m_impresion->correo_imprimio() && !m_impresion->esperar();
    });
    if (cerrar) accept();
}

void Tfimprrecicaja::keyPressEvent(QKeyEvent *e)
{
    if (!TeclasImpresion::atienda(e, [this](bool base) { imprimir(base); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
