// The window layer takes its place in the rules that open windows by class name: a child of the
// main window or a modal window that is waited for. Without a screen nothing opens.

#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {
struct Instalacion
{
    Instalacion()
    {
        WindowRegistry::opener() = [](const QString &clase, WindowRegistry::Mode modo) {
            if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return false;
            if (!Ventanas::disponible(clase)) {
                Ventanas::abra(clase, nullptr); // says that it is not available
                return false;
            }
            Ventanas::Apertura a;
            a.modo = modo == WindowRegistry::Mode::Modal ? Ventanas::Modo::Modal : Ventanas::Modo::Hija;
            const QPointer<QWidget> w = Ventanas::abra(clase, nullptr, a);
            // Opened from a grid's cell, the grid goes on to its next cell and so brings its own
            // window up again: the new window comes up once the grid is done.
            if (w)
                QTimer::singleShot(0, w, [w] {
                    auto *sub = w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
                    if (sub && sub->isVisible() && sub->mdiArea() && sub->mdiArea()->currentSubWindow() != sub)
                        sub->mdiArea()->setActiveSubWindow(sub);
                });
            return true;
        };
    }
};
const Instalacion instalacion;
} // namespace
