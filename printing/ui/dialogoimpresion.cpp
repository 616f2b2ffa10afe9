#include "printing/ui/dialogoimpresion.h"

#include "platform/dialogservice.h"
#include "printing/sistemareporte.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

DialogoImpresion::Partes DialogoImpresion::arme(QDialog *d, const QString &titulo, QSize tamano, const QString &texto,
                                                const QStringList &botones, int margen)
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
        boton->setAutoDefault(false);
        h->addWidget(boton);
        p.botones << boton;
    }
    p.layout->addLayout(h);
    if (QWidget *w = d->parentWidget() ? d->parentWidget()->window() : nullptr) {
        const int top = int(std::ceil((w->height() - tamano.height() - 140) / 2.0));
        const int left = int(std::ceil((w->width() - tamano.width() - margen) / 2.0));
        d->move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }
    return p;
}

bool DialogoImpresion::sin_impresoras(QDialog *d)
{
    if (!Impresoras::lista().isEmpty() || SistemaReporte::dialogo_configuracion) return false;
    dialogs().warning(QStringLiteral("No hay impresoras instaladas."));
    QTimer::singleShot(0, d, &QDialog::reject);
    return true;
}
