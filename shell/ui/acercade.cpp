/*
 * Builds the small frameless box with the program's title, version and revision, which serves both
 * as a dialog and as a start-up splash. The constructor lays out the labels, fixes the size,
 * centres the box and starts its closing timer. muestre_como_presentacion only changes the window
 * kind and forces a first paint. Since closing deletes the object, it has to be created with new.
 */
#include "shell/ui/acercade.h"
#include "platform/windowregistry.h"
#include "shell/principal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfacercade);

Tfacercade::Tfacercade(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Tfacercade"));
    setWindowTitle(QStringLiteral("Acerca de"));
    setStyleSheet(QStringLiteral("Tfacercade { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2e5c8a, "
                                 "stop:1 #d6e4f0); border: 1px solid #1d3d5e; } QLabel { color: white; }"));
    auto *titulo = new QLabel(QStringLiteral("<span style=\"font-size:20pt; font-weight:bold;\">Inventario Velmora</span>"), this);
    auto *version = new QLabel(QStringLiteral("Versión ") + Tprincipal::version_programa(), this);
    version->setObjectName(QStringLiteral("version"));
    auto *revision = new QLabel(QStringLiteral("Revisión: 2026.08.29"), this);
    revision->setObjectName(QStringLiteral("revision"));
    auto *marca = new QLabel(QStringLiteral("Corvane"), this);
    for (QLabel *l : {titulo, version, revision, marca}) l->setAlignment(Qt::AlignCenter);
    auto *lay = new QVBoxLayout(this);
    lay->addStretch();
    lay->addWidget(titulo);
    lay->addWidget(version);
    lay->addWidget(revision);
    lay->addStretch();
    lay->addWidget(marca);
    setFixedSize(320, 225);
    setSizeGripEnabled(true);
    // Centred on the desktop; a one-second timer closes it, and closing frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Needs the fixed size set above: a 320 x 225 box has its centre at (159, 112), which is taken
    // from the screen's centre.
    if (QScreen *s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &QWidget::close);
    // The second runs from construction, not from show(), and only a running event loop delivers
    // the timeout, so long work on this thread keeps the box up longer.
    timer->start();
}

void Tfacercade::muestre_como_presentacion()
{
    // Must precede show(), because changing window flags hides a widget that is already visible.
    setWindowFlag(Qt::SplashScreen);
    show();
    repaint();
    // Lets the window system's pending events through, so the box is on screen before the caller
    // goes on with blocking work.
    QApplication::processEvents();
}
