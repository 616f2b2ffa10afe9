// The accounting windows take their place in the rules that open them: the posting review and
// the interface chooser of the posting road, the beep, and the chart behind every window's
// account field.

#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "accounting/ui/contabiliza.h"
#include "accounting/ui/preginterfaz.h"
#include "shell/dm.h"
#include "shell/ui/campocuenta.h"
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

// The chart's picker (local or NIIF), opened modally on a search start: the chosen account.
QString elija_cuenta(QWidget *desde, bool niif, const QString &buscar)
{
    if (!fdmcnt) return {};
    fdmcnt->cuenta_buscar = buscar;
    fdm->seleccion_modal = true;
    fdmcnt->cuenta_elegida.clear();
    QString elegida;
    Ventanas::abra(niif ? QStringLiteral("Tfcuentasniif") : QStringLiteral("Tfcuentas"), desde,
                   Ventanas::modal([&elegida] { elegida = fdmcnt->cuenta_elegida; }));
    fdmcnt->cuenta_elegida.clear();
    fdm->seleccion_modal = false;
    return elegida;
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
        CampoCuenta::instale({elija_cuenta,
                              [](const QString &c, bool niif) {
                                  if (!fdmcnt) return true;
                                  return niif ? fdmcnt->valide_cuenta_niif(c) : fdmcnt->valide_cuenta(c);
                              },
                              [](const QString &c) { return fdmcnt ? fdmcnt->nom_cuenta(c) : QString(); }});
    }
};
const Registro registro;
} // namespace
