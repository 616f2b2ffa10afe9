// The accounting windows take their place in the rules that open them: the posting review and
// the interface chooser of the posting road, the beep.

#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "accounting/ui/contabiliza.h"
#include "accounting/ui/preginterfaz.h"
#include "shell/ui/ventanas.h"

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
        Tcontabilizacion::revisar = [](int tipo, int documento) {
            if (!con_ventanas()) return Tcontabilizacion::revise_sin_ventana(tipo, documento);
            // The document reaches the review before it shows; nothing to review: no window.
            int r = -1;
            Ventanas::Apertura a;
            a.modo = Ventanas::Modo::Modal;
            a.prepare = [&r, tipo, documento](QWidget *w) {
                auto *f = qobject_cast<Tfcontabiliza *>(w);
                if (!f || !f->abra(tipo, documento)) {
                    delete w;
                    return;
                }
                r = 0;
                QObject::connect(f, &QDialog::finished, f, [&r](int x) { r = x == QDialog::Accepted ? 1 : 0; });
            };
            Ventanas::abra(QStringLiteral("Tfcontabiliza"), dueno(), a);
            return r;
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
