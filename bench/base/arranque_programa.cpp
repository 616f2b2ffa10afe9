// The program side of the start-up benchmark: the program's own body, linked as the program is
// (without the schema tools the benchmark itself needs), ended once the main window has been
// activated and the start-up's reads are done. Without a screen the program takes itself for an
// unattended run and closes its window after the start, which ends the session (the user's
// last-connection mark cleared, a synchronous write): that close is the session's end, not the
// start, so it is turned into the end of the run.
// Usage: arranque_programa ENTRADA USER COMPANY PASSWORD LOCATION

#include "app/programa.h"
#include "shell/principal.h"
#include "shell/ui/principal.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {
class FinSinCierre : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Close) return QObject::eventFilter(o, e);
        e->ignore();
        QApplication::quit();
        return true;
    }
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return ejecute_programa(argc, argv, [](QMainWindow &ventana) {
        auto *principal = qobject_cast<Tfprincipal *>(&ventana);
        ventana.installEventFilter(new FinSinCierre(&ventana));
        auto *listo = new QTimer(&ventana);
        QObject::connect(listo, &QTimer::timeout, &ventana, [principal] {
            if (!principal || !principal->core().primera_activacion) QApplication::quit();
        });
        listo->start(1);
    });
}
