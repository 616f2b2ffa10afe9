// Walk driver: the program itself, plus a command file a person walking the program writes to open
// a window through the registry with its hand-over set, as the window's future callers will.
// Lines of the file (it is read and removed every 300 ms):
//   modulo FACTURACION                  the running module
//   pon fdmcja.id_egreso 2              a hand-over field (see kCampos), or "pon slot.21 3"
//   abra Tfconsegresos                  a child window; "abra-modal" waits for a modal one
//   contabilidad 42 1                   a receivables viewer's F11 on that document (its voucher,
//                                       when it has one, opens in the voucher editor)
#include "app/programa.h"
#include "invoicing/dmfact.h"
#include "parties/dmter.h"
#include "payables/dmcja.h"
#include "payables/dmcxp.h"
#include "platform/appsettings.h"
#include "purchases/dmcmp.h"
#include "receivables/dmbnc.h"
#include "receivables/dmcar.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <cstdio>

namespace {
struct Campo
{
    const char *nombre;
    QString *(*ref)();
};
const Campo kCampos[] = {
    {"fdmfact.factura_imprimir", [] { return &fdmfact->factura_imprimir; }},
    {"fdmfact.id_factura_compra", [] { return &fdmfact->id_factura_compra(); }},
    {"fdmfact.id_devolucion", [] { return &fdmfact->id_devolucion(); }},
    {"fdmfact.id_devolucion_compra", [] { return &fdmfact->id_devolucion_compra(); }},
    {"fdmcmp.id_orden", [] { return &fdmcmp->id_orden(); }},
    {"fdmcmp.id_remision", [] { return &fdmcmp->id_remision(); }},
    {"fdmcmp.id_factura", [] { return &fdmcmp->id_factura(); }},
    {"fdmcmp.id_devolucion", [] { return &fdmcmp->id_devolucion(); }},
    {"fdmcxp.id_notacredito", [] { return &fdmcxp->id_notacredito(); }},
    {"fdmcxp.id_notadebito", [] { return &fdmcxp->id_notadebito(); }},
    {"fdmcxp.id_anticipo", [] { return &fdmcxp->id_anticipo; }},
    {"fdmcxp.id_aplicacion", [] { return &fdmcxp->id_aplicacion; }},
    {"fdmcja.id_recibo_provisional", [] { return &fdmcja->id_recibo_provisional; }},
    {"fdmcja.id_egreso", [] { return &fdmcja->id_egreso(); }},
    {"fdmcja.id_recibo", [] { return &fdmcja->id_recibo; }},
    {"fdmcja.id_impr_recibo", [] { return &fdmcja->id_impr_recibo; }},
    {"fdmcja.id_impr_egreso", [] { return &fdmcja->id_impr_egreso(); }},
    {"fdmbnc.id_consignacion", [] { return &fdmbnc->id_consignacion(); }},
    {"fdmcar.id_nota_debito", [] { return &fdmcar->id_nota_debito; }},
    {"fdmcar.id_nota_credito", [] { return &fdmcar->id_nota_credito; }},
    {"fdmcar.id_aplicacion", [] { return &fdmcar->id_aplicacion; }},
    {"fdmcar.id_anticipo", [] { return &fdmcar->id_anticipo; }},
    {"fdmcar.id_devolucion_cheque", [] { return &fdmcar->id_devolucion_cheque; }},
    {"fdmter.nit_consulta", [] { return &fdmter->nit_consulta; }},
    {"fdm.articulo_consulta", [] { return &fdm->articulo_consulta; }},
};

QString *campo(const QString &nombre)
{
    if (nombre.startsWith(QLatin1String("slot."))) return &fdm->id_documento_slot(nombre.mid(5).toInt());
    for (const Campo &c : kCampos)
        if (nombre == QLatin1String(c.nombre)) return c.ref();
    return nullptr;
}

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
