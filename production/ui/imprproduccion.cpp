/*
 * Runs the small print dialog of a production order for both the capture and the view, which share
 * all the code here and differ by the options given to the constructor. The constructor builds the
 * buttons, places the dialog over the parent's window and opens the print job in m_imp. The button
 * or the print key then prints through that same object and accepts the dialog.
 */
#include "production/ui/imprproduccion.h"

#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "printing/ui/teclasimpresion.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprproduccion);
VELMORA_REGISTER_WINDOW(Tfimprordproduccion);

TfimprProduccion::TfimprProduccion(TImpresionProduccion::Opciones opciones, QWidget *parent)
    : QDialog(parent), m_imp(std::move(opciones))
{
    setObjectName(m_imp.opciones().clase);
    setWindowTitle(QString::fromUtf8("Imprimir orden de producción"));
    setFixedSize(340, 140);
    auto *v = new QVBoxLayout(this);
    auto *texto = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar la orden"));
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    v->addWidget(texto, 1);
    auto *h = new QHBoxLayout;
    bImprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    h->addWidget(bImprimir);
    if (m_imp.opciones().email) {
        // The capture's dialog shows the e-mail button, which does nothing.
        auto *e = new QPushButton(QStringLiteral("F12:Email"));
        e->setAutoDefault(false);
        h->addWidget(e);
    }
    bSalir = new QPushButton(m_imp.opciones().email ? QStringLiteral("Esc:Salir") : QStringLiteral("ESC: Salir"));
    h->addWidget(bSalir);
    // With auto-default left on, Enter in a QDialog would click one of these buttons instead of
    // reaching keyPressEvent.
    for (auto *b : {bImprimir, bSalir}) b->setAutoDefault(false);
    v->addLayout(h);
    connect(bImprimir, &QPushButton::clicked, this, &TfimprProduccion::imprimir);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    // Without a parent Qt chooses the position. Over a 1000 x 800 window with a zero margin, top
    // is (800 - 280) / 2 = 260 and left is (1000 - 340) / 2 = 330; max turns a negative offset
    // from a smaller window into 0.
    if (QWidget *w = parent ? parent->window() : nullptr) {
        const int top = int(std::ceil((w->height() - 140 - 140) / 2.0));
        const int left = int(std::ceil((w->width() - 340 - m_imp.opciones().margen_ancho) / 2.0));
        move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }
    FbConnection::guarded([&] {
        m_imp.carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
        m_imp.abra();
    });
}

void TfimprProduccion::imprimir()
{
    FbConnection::guarded([&] {
        m_imp.imprima();
    });
    accept();
}

void TfimprProduccion::keyPressEvent(QKeyEvent *e)
{
    // F10 is swallowed here, so neither the shared print keys nor QDialog gets it.
    if (e->key() == Qt::Key_F10) return;
    if (!TeclasImpresion::atienda(e, [this](bool) { imprimir(); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
