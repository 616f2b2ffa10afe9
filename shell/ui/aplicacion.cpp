#include "shell/ui/aplicacion.h"
#include "shell/dm.h"

#include <QGuiApplication>

TAplicacion::TAplicacion(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Inventario Velmora 2026"));
    setApplicationDisplayName(QStringLiteral("Inventario Velmora 2026"));
}

bool TAplicacion::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (fdm) fdm->ENoManejada(e);
    } catch (...) {
        if (fdm) fdm->ManejarError(QStringLiteral("Excepción desconocida"));
    }
    return false;
}

bool TAplicacion::sin_pantalla()
{
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}
