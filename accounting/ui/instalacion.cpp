// The accounting windows take their place in the rules that open them: the posting review and
// the interface chooser of the posting road, the beep.

#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "accounting/ui/contabiliza.h"
#include "accounting/ui/preginterfaz.h"

#include <QApplication>

namespace {
bool con_ventanas()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QWidget *dueno()
{
    if (QWidget *w = QApplication::activeModalWidget()) return w;
    if (QWidget *w = QApplication::activeWindow()) return w;
    return nullptr;
}

struct Registro
{
    Registro()
    {
        Tcontabilizacion::revisar = [] {
            if (!con_ventanas()) return Tcontabilizacion::revise_sin_ventana();
            auto *f = new Tfcontabiliza(dueno());
            if (!f->abierta) return -1;
            const int r = f->exec();
            delete f;
            return r == QDialog::Accepted ? 1 : 0;
        };
        Tcontabilizacion::preguntar_interfaz = [](const Tcontabilizacion::Opciones &o) {
            if (!con_ventanas()) return -1;
            Tfpreginterfaz d(dueno());
            d.asigne(o);
            return d.exec() == QDialog::Accepted ? d.elegido() : -1;
        };
        Tfdmcnt::pitido = [] {
            if (con_ventanas()) QApplication::beep();
        };
    }
};
const Registro registro;
} // namespace
