#include "shell/ui/ventanas.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace Ventanas {

QRect geometria_redimensionable(const QSize &cliente, int hijas, int margenAlto, int margenAncho)
{
    const int alto = cliente.height() - 8 * hijas - margenAlto;
    const int ancho = cliente.width() - 6 * hijas - margenAncho;
    return QRect(6 * hijas, 8 * hijas, std::max(ancho, 200), std::max(alto, 120));
}

QRect geometria_fija(const QSize &cliente, const QSize &v)
{
    const auto arriba = [](int n) { return n >= 0 ? (n + 1) / 2 : -((-n) / 2); };
    const int top = arriba(cliente.height() - v.height() - 140);
    const int left = arriba(cliente.width() - v.width() - 125);
    return QRect(std::max(left, 0), std::max(top, 0), v.width(), v.height());
}

QMdiSubWindow *muestre_hija(QMdiArea *area, QWidget *w, QWidget *dueno)
{
    const int hijas = area->subWindowList().size();
    const bool fija = w->minimumSize() == w->maximumSize() || w->property("tamano_fijo").toBool();
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = area->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(QStringLiteral("sub_") + w->objectName());
    const QSize cliente = area->viewport()->size();
    if (fija) {
        // The frame adds to the window's own size.
        const QSize marco = sub->size() - sub->contentsRect().size();
        const QSize total = w->size() + marco;
        sub->setGeometry(geometria_fija(cliente, total));
    } else {
        const int m = w->property("margen_alto").isValid() ? w->property("margen_alto").toInt() : 140;
        const int m2 = w->property("margen_ancho").isValid() ? w->property("margen_ancho").toInt() : 150;
        sub->setGeometry(geometria_redimensionable(cliente, hijas, m, m2));
    }
    if (dueno) {
        QPointer<QMdiSubWindow> p(sub);
        QObject::connect(dueno, &QObject::destroyed, sub, [p] {
            if (p) p->close();
        });
    }
    sub->show();
    w->show();
    area->setActiveSubWindow(sub);
    return sub;
}

QMdiSubWindow *busque_hija(QMdiArea *area, const QString &nombre)
{
    for (QMdiSubWindow *s : area->subWindowList())
        if (s->widget() && s->widget()->objectName() == nombre) return s;
    return nullptr;
}

} // namespace Ventanas
