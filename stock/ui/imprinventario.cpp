/*
 * Runs the common life of a document print dialog. A derived constructor passes its core print to
 * abra, which loads it and keeps it only if the load succeeds; keys and buttons then lead to
 * imprimir, email or reject. A dialog whose document failed to load still opens, holding no print.
 */
#include "stock/ui/imprinventario.h"

#include "platform/fbconnection.h"
#include "printing/ui/teclasimpresion.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/imprinventario.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

FbConnection *TfimprInventario::conexion()
{
    return fdm ? &fdm->Velmora : nullptr;
}

TfimprInventario::TfimprInventario(QWidget *parent, const QString &titulo, const QString &texto) : QDialog(parent)
{
    setWindowTitle(titulo);
    setFixedSize(324, 140);
    auto *v = new QVBoxLayout(this);
    lTexto = new QLabel(texto);
    lTexto->setWordWrap(true);
    lTexto->setAlignment(Qt::AlignCenter);
    v->addWidget(lTexto, 1);
    auto *h = new QHBoxLayout;
    bImprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    bEmail = new QPushButton(QStringLiteral("F12:Email"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (auto *b : {bImprimir, bEmail, bSalir}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(bImprimir, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(bEmail, &QPushButton::clicked, this, [this] { email(); });
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    // Centred in the main window's client area.
    if (QWidget *w = parent ? parent->window() : nullptr) {
        // In a main window of 1000 by 700, top is (700 - 280) / 2 = 210 and left is 551 / 2
        // rounded up, 276. Small windows give negatives, which the move clamps to 0.
        const int top = int(std::ceil((w->height() - 140 - 140) / 2.0));
        const int left = int(std::ceil((w->width() - 324 - 125) / 2.0));
        move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }
}

TfimprInventario::~TfimprInventario() = default;

void TfimprInventario::abra(std::unique_ptr<ImpresionInventario> impresion)
{
    // The folder is set before the load, and ownership moves last, so a load that fails never
    // becomes the current print.
    if (!FbConnection::guarded([&] {
        impresion->carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
        impresion->cargue();
        m_impresion = std::move(impresion);
    }))
        m_impresion.reset();
}

void TfimprInventario::imprimir(bool prefijo_base)
{
    // Starting as Impreso makes the dialog close even when there is no print or the print fails
    // before returning a result.
    TrabajoImpresion::Resultado r = TrabajoImpresion::Impreso;
    if (m_impresion) {
        FbConnection::guarded([&] {
            r = m_impresion->imprima(prefijo_base);
        });
    }
    if (r == TrabajoImpresion::SinFormato && queda_sin_formato) return;
    accept();
}

void TfimprInventario::keyPressEvent(QKeyEvent *e)
{
    // Members without a print on the base layout leave F10 unbound.
    if (e->key() == Qt::Key_F10 && m_impresion && !m_impresion->variante().prefijo_base) return;
    // F12 is the e-mail button's key, where the print has one.
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::NoModifier) {
        // Members that hide the e-mail button thereby also disable F12.
        if (bEmail->isVisible() && bEmail->isEnabled()) email();
        return;
    }
    if (!TeclasImpresion::atienda(e, [this](bool base) { imprimir(base); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
