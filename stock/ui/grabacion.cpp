// The print form that a stock document's save opens: created by class name over the active
// window and shown modally; nothing without a screen.

#include "platform/windowregistry.h"
#include "stock/grabacion.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>

namespace {
struct Registro
{
    Registro()
    {
        TGrabacionDocumento::abrir_impresion = [](const QString &clase) {
            if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return false;
            if (!WindowRegistry::instance().contains(clase)) return false;
            QWidget *dueno = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
            QPointer<QWidget> w = WindowRegistry::instance().create(clase, dueno);
            if (!w) return false;
            if (auto *d = qobject_cast<QDialog *>(w.data())) {
                d->exec();
            } else {
                // A plain widget is made a modal window and waited for until it closes.
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->setWindowFlag(Qt::Dialog);
                w->setWindowModality(Qt::ApplicationModal);
                QEventLoop bucle;
                QObject::connect(w.data(), &QObject::destroyed, &bucle, &QEventLoop::quit);
                w->show();
                bucle.exec();
            }
            delete w.data();
            return true;
        };
    }
};
const Registro registro;
} // namespace
