/*
 * Opens a registered window class in one of three ways: a dialog run to its end, another widget
 * made application-modal, or a child window.
 */
#include "stock/ui/ventanasstock.h"

#include "parties/ui/comunes.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/menus.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace VentanasStock {

QWidget *abra(QWidget *desde, const QString &clase, bool modal)
{
    QWidget *w = WindowRegistry::instance().create(clase, modal ? desde : nullptr);
    if (!w) {
        dialogs().message(DialogService::Information, Tmenus::no_disponible().arg(clase));
        return nullptr;
    }
    if (modal) {
        if (w->parentWidget() != desde) w->setParent(desde, w->windowFlags() | Qt::Dialog);
        if (auto *d = qobject_cast<QDialog *>(w)) {
            // The dialog may be destroyed during exec's event loop; the QPointer is then null and
            // the delete does nothing.
            QPointer<QDialog> vivo(d);
            d->exec();
            delete vivo.data();
            return nullptr;
        }
        // show returns at once, unlike exec, so the caller gets a live window, deleted when it
        // closes.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowFlags(w->windowFlags() | Qt::Dialog);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        return w;
    }
    VentanasTerceros::muestre_hija(desde, w);
    return w;
}

} // namespace VentanasStock
