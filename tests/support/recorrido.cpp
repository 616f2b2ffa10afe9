// Walk driver: the program itself, plus a command file a person walking the program writes to open
// a window through the registry with its hand-over set, as the window's future callers will.
// Lines of the file (it is read and removed every 300 ms):
//   modulo FACTURACION                  the running module
//   pon fdmcja.id_egreso 2              a hand-over field (see kCampos), or "pon slot.21 3"
//   abra Tfconsegresos                  a child window; "abra-modal" waits for a modal one
//   contabilidad 42 1                   a receivables viewer's F11 on that document (its voucher,
//                                       when it has one, opens in the voucher editor)
#include "app/programa.h"
#include "platform/appsettings.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "tests/support/traspasos.h"

#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <cstdio>

namespace {
using Traspasos::campo;

void ejecute(const QString &linea, QMainWindow &ventana)
{
    const QString orden = linea.section(QLatin1Char(' '), 0, 0);
    const QString arg1 = linea.section(QLatin1Char(' '), 1, 1);
    const QString resto = linea.section(QLatin1Char(' '), 2);
    std::fprintf(stderr, "recorrido: %s\n", qPrintable(linea));
    if (orden == QLatin1String("modulo")) {
        fdm->modulo = arg1;
    } else if (orden == QLatin1String("pon")) {
        if (QString *c = campo(arg1)) *c = resto;
        else std::fprintf(stderr, "recorrido: campo desconocido %s\n", qPrintable(arg1));
    } else if (orden == QLatin1String("abra")) {
        // Opened from a timer, not from a key: the window is made the active one, as a click would.
        if (QWidget *w = Ventanas::abra(arg1, &ventana)) {
            ventana.activateWindow();
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) sub->mdiArea()->setActiveSubWindow(sub);
            w->setFocus();
        }
    } else if (orden == QLatin1String("abra-modal")) {
        Ventanas::abra(arg1, &ventana, Ventanas::modal());
    } else if (orden == QLatin1String("contabilidad")) {
        // An existing voucher opens the voucher editor, as the viewers' F11 does.
        if (fdmcar->contabilidad(arg1.toInt(), resto.toInt()) == Tcontabilizacion::Accion::Comprobante)
            Ventanas::abra(QStringLiteral("Tfedtmovimien"), &ventana);
    } else {
        std::fprintf(stderr, "recorrido: orden desconocida %s\n", qPrintable(linea));
    }
}
} // namespace

int main(int argc, char **argv)
{
    return ejecute_programa(argc, argv, [](QMainWindow &ventana) {
        auto *t = new QTimer(&ventana);
        QObject::connect(t, &QTimer::timeout, &ventana, [&ventana] {
            QString ruta = qEnvironmentVariable("VELMORA_RECORRIDO");
            if (ruta.isEmpty()) ruta = AppSettings::value(AppSettings::directorioKey()).toString() + QStringLiteral("/recorrido.txt");
            QFile f(ruta);
            if (!f.exists() || !f.open(QIODevice::ReadOnly)) return;
            const QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            f.close();
            f.remove(); // before running: a modal window runs this timer again inside its loop
            for (const QString &l : lineas)
                if (!l.trimmed().isEmpty()) ejecute(l.trimmed(), ventana);
        });
        t->start(300);
    });
}
