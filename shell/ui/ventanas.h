#pragma once
// Child windows of the main window: created by class name from the window registry, placed in
// the MDI area by the sizing rule of the system, and closed with the window that opened them.
//   resizable: height = client height - 8 x children - m, width = client width - 6 x children - m',
//              top = 8 x children, left = 6 x children (m, m' from the window's properties
//              "margen_alto" and "margen_ancho", 140 and 150 when not set);
//   fixed size: centred, top = (client height - height - 140) / 2, left = (client width - width - 125) / 2,
//              rounded up.

#include <QRect>
#include <QSize>
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace Ventanas {
QRect geometria_redimensionable(const QSize &cliente, int hijas, int margenAlto, int margenAncho);
QRect geometria_fija(const QSize &cliente, const QSize &ventana);

// Shows w as a child of the area with the rule above; when dueno is given, closing dueno closes it.
QMdiSubWindow *muestre_hija(QMdiArea *area, QWidget *w, QWidget *dueno = nullptr);
// The open child window whose widget has the object name, or nullptr.
QMdiSubWindow *busque_hija(QMdiArea *area, const QString &nombre);
} // namespace Ventanas
