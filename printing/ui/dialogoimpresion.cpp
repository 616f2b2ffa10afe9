/*
 * Builds the common parts of the print dialogs and places them over the parent's window. arme()
 * creates and positions a fixed-size dialog in one call. Sales dialogs take more steps:
 * arme_venta() creates the parts, agregue() inserts the document's own boxes, and centre() sizes
 * and positions the result, so it belongs last. The returned pointers are for connecting signals;
 * the widgets belong to the dialog.
 */
#include "printing/ui/dialogoimpresion.h"

#include "platform/dialogservice.h"
#include "printing/sistemareporte.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

DialogoImpresion::Partes DialogoImpresion::arme(QDialog *d, const QString &titulo, QSize tamano, const QString &texto,
                                                const QStringList &botones, int margen,
                                                int margen_alto)
{
    Partes p;
    d->setWindowTitle(titulo);
    d->setFixedSize(tamano);
    p.layout = new QVBoxLayout(d);
    p.texto = new QLabel(texto);
    p.texto->setWordWrap(true);
    p.texto->setAlignment(Qt::AlignCenter);
    p.layout->addWidget(p.texto, 1);
    auto *h = new QHBoxLayout;
    for (const QString &b : botones) {
        auto *boton = new QPushButton(b);
        // In a QDialog push buttons are auto-default, so without this Enter could press one of
        // them.
        boton->setAutoDefault(false);
        h->addWidget(boton);
        p.botones << boton;
    }
    p.layout->addLayout(h);
    if (QWidget *w = d->parentWidget() ? d->parentWidget()->window() : nullptr) {
        // Half of the free height, rounded up: a window 1001 high, a dialog of 300 and a margin of
        // 140 leave 561, so top is 281. A negative result, from a window smaller than the dialog,
        // becomes 0 below. Without a parent no position is set.
        const int top = int(std::ceil((w->height() - tamano.height() - margen_alto) / 2.0));
        const int left = int(std::ceil((w->width() - tamano.width() - margen) / 2.0));
        d->move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }
    return p;
}

bool DialogoImpresion::sin_impresoras(QDialog *d)
{
    if (!Impresoras::lista().isEmpty() || SistemaReporte::dialogo_configuracion) return false;
    dialogs().warning(QStringLiteral("No hay impresoras instaladas."));
    // Queued so that it takes effect once the event loop runs; a reject before exec() would be
    // lost, since exec() shows the dialog again.
    QTimer::singleShot(0, d, &QDialog::reject);
    return true;
}

void DialogoImpresion::PartesVenta::agregue(QWidget *w) const
{
    // The button row is the last item, so inserting at count - 1 lands just above it, and
    // successive boxes keep the order of their calls.
    layout->insertWidget(layout->count() - 1, w);
}

DialogoImpresion::PartesVenta DialogoImpresion::arme_venta(QDialog *d, const QString &titulo, const QString &texto,
                                                           const QString &copias)
{
    PartesVenta p;
    d->setWindowTitle(titulo);
    p.layout = new QVBoxLayout(d);
    p.texto = new QLabel(texto);
    p.texto->setWordWrap(true);
    p.texto->setAlignment(Qt::AlignCenter);
    p.layout->addWidget(p.texto);
    auto *c = new QHBoxLayout;
    c->addWidget(new QLabel(copias));
    p.copias = new QSpinBox;
    p.copias->setRange(1, 99);
    c->addWidget(p.copias);
    c->addStretch();
    p.layout->addLayout(c);
    auto *h = new QHBoxLayout;
    p.imprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    p.correo = new QPushButton(QStringLiteral("F12:Email"));
    p.whatsapp = new QPushButton(QStringLiteral("F7:Whatsapp"));
    p.salir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (QPushButton *b : {p.imprimir, p.correo, p.whatsapp, p.salir}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    p.layout->addLayout(h);
    return p;
}

void DialogoImpresion::centre(QDialog *d, int ancho, int alto, int margen)
{
    // The size hint reflects the widgets present now, so boxes added later are not counted. Asking
    // for 400 with a hint of 430 gives 430.
    const QSize h = d->sizeHint();
    ancho = std::max(ancho, h.width());
    alto = std::max(alto, h.height());
    d->setFixedSize(ancho, alto);
    if (QWidget *w = d->parentWidget() ? d->parentWidget()->window() : nullptr) {
        const int top = int(std::ceil((w->height() - alto - 140) / 2.0));
        const int left = int(std::ceil((w->width() - ancho - margen) / 2.0));
        d->move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }
}
