// The program's body: data modules in their order, the splash, the main window, the message loop.

#include "app/programa.h"
#include "shell/modulos.h"
#include "shell/principal.h"
#include "shell/ui/acercade.h"
#include "shell/ui/aplicacion.h"
#include "shell/ui/principal.h"
#include "platform/appsettings.h"
#include "platform/dialogservice.h"
#include "platform/errorlog.h"
#include "platform/fbenvironment.h"
#include "platform/terminacion.h"

#include <QScreen>
#include <algorithm>

int ejecute_programa(int argc, char **argv, const std::function<void(QMainWindow &)> &abierta)
{
    // The engine folder is chosen before anything can load the client library; a refusal is
    // told once the dialog service is in place.
    Terminacion::bloquee(); // before any thread starts, so every thread inherits it
    QString carpeta_rechazada;
    try {
        FbEnvironment::prepare();
    } catch (const FbEnvironment::Refused &e) {
        carpeta_rechazada = QString::fromStdString(e.what());
    }
    // Both databases begin attaching now, in threads of their own, while the window is built;
    // the start-up takes them.
    FbConnection::Anticipadas anticipadas;
    if (carpeta_rechazada.isEmpty()) {
        QStringList linea;
        for (int i = 0; i < argc; ++i) linea << QString::fromLocal8Bit(argv[i]);
        Tprincipal::anticipe_conexiones(linea, anticipadas);
    }
    TAplicacion app(argc, argv);
    const QStringList args = app.arguments();

    // A report batch code ends by itself: nobody is there to answer its boxes.
    const QString codigo = args.value(7);
    const bool lote_que_termina = !codigo.isEmpty() && codigo != QLatin1String("139") && codigo != QLatin1String("143");
    const bool desatendido = TAplicacion::sin_pantalla() || lote_que_termina;
    if (desatendido)
        DialogService::install(std::make_unique<UnattendedDialogService>());
    else
        DialogService::install(std::make_unique<QtDialogService>());
    ErrorLog::setFolder(AppSettings::value(AppSettings::directorioKey()).toString());
    if (!carpeta_rechazada.isEmpty()) {
        DialogService::instance().error(carpeta_rechazada);
        return 1;
    }

    ModulosDatos::crear(1, 5);
    if (!desatendido) {
        auto *splash = new Tfacercade;
        splash->muestre_como_presentacion();
    }
    ModulosDatos::crear(6, 99);

    int rc = 0;
    {
        Tprincipal core(args);
        Tfprincipal ventana(core);
        // Without a window manager (a bare X server) maximising does nothing: take the screen.
        if (QScreen *pantalla = QGuiApplication::primaryScreen()) ventana.setGeometry(pantalla->availableGeometry());
        ventana.showMaximized();
        // SIGTERM closes the main window as the person would, so the session ends in order.
        Terminacion::instale(&ventana, [&ventana] { ventana.close(); });
        if (abierta) abierta(ventana);
        rc = app.exec();
        rc = std::max(rc, ventana.codigo_salida());
    }
    ModulosDatos::liberar();
    return rc;
}
