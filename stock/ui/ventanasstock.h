#pragma once
// Opening another window by its class name from a stock window: modal dialogs owned by the
// opener, or child windows of the main window's MDI area. A class not installed yet says so.

#include <QString>

class QWidget;

namespace VentanasStock {
// The opened window (nullptr when the class is not registered or a modal dialog has ended).
QWidget *abra(QWidget *desde, const QString &clase, bool modal);
} // namespace VentanasStock
