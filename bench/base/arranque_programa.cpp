// The program side of the start-up benchmark: the program's own body, linked as the program is
// (without the schema tools the benchmark itself needs), ended once the main window has been
// activated and the start-up's reads are done.
// Usage: arranque_programa ENTRADA USER COMPANY PASSWORD LOCATION

#include "app/programa.h"
#include "shell/principal.h"
#include "shell/ui/principal.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return ejecute_programa(argc, argv, [](QMainWindow &ventana) {
        auto *principal = qobject_cast<Tfprincipal *>(&ventana);
        auto *listo = new QTimer(&ventana);
        QObject::connect(listo, &QTimer::timeout, &ventana, [principal] {
            if (!principal || !principal->core().primera_activacion) QApplication::quit();
        });
        listo->start(1);
    });
}
