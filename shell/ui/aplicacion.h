#pragma once
// The application object: routes every exception that escapes an event handler to the
// error translator instead of ending the process. It also sets the Colombian Spanish locale, Qt's
// own Spanish texts and the program's icon.

#include <QApplication>

class TAplicacion : public QApplication
{
public:
    TAplicacion(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // No person can answer: no real display, or a batch run that ends by itself.
    static bool sin_pantalla();
    // The program's own icon, shown on every window.
    static QIcon icono();
};
