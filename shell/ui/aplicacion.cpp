#include "shell/ui/aplicacion.h"
#include "shell/dm.h"
#include "platform/campodigitado.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

TAplicacion::TAplicacion(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Inventario Velmora 2026"));
    setApplicationDisplayName(QStringLiteral("Inventario Velmora 2026"));
    // Qt's own texts (buttons, file and print dialogs) in Colombian Spanish. Numbers are shown
    // and typed with the program's process-wide separators ("," thousands, "." decimals), the ones
    // of Latin American Spanish, so what a grid shows is what a field reads.
    const QLocale colombia(QLocale::Spanish, QLocale::Colombia);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::LatinAmerica));
    auto *qt = new QTranslator(this);
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (qt->load(colombia, QStringLiteral("qt"), QStringLiteral("_"), carpeta) ||
        qt->load(colombia, QStringLiteral("qtbase"), QStringLiteral("_"), carpeta))
        installTranslator(qt);
    // Installed last, so asked first: the texts of Qt's dialogs its catalogue leaves in English.
    auto *propios = new QTranslator(this);
    if (propios->load(QStringLiteral(":/traducciones/textosqt_es.qm"))) installTranslator(propios);
    setWindowIcon(icono());
    installEventFilter(new VigiaDigitado(this));
}

QIcon TAplicacion::icono()
{
    // The program's mark: a white "V" on the suite's blue, drawn at the sizes window managers ask.
    QIcon icono;
    for (int lado : {16, 24, 32, 48, 64, 128}) {
        QPixmap p(lado, lado);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x1f, 0x4e, 0x8c));
        g.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
        QPen trazo(Qt::white, lado / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        g.setPen(trazo);
        g.drawPolyline(QPolygonF{QPointF(lado * 0.25, lado * 0.25), QPointF(lado * 0.5, lado * 0.78),
                                 QPointF(lado * 0.75, lado * 0.25)});
        g.end();
        icono.addPixmap(p);
    }
    return icono;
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
