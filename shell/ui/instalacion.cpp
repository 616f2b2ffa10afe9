// The window layer takes its place in the rules that open windows by class name: a child of the
// main window or a modal window that is waited for. Without a screen nothing opens.

#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QApplication>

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
            Ventanas::abra(clase, nullptr, a);
            return true;
        };
    }
};
const Instalacion instalacion;
} // namespace
