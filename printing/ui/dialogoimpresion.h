#pragma once
// The small modal print dialogs of the document prints: their title, fixed size, the prompt and
// the row of buttons, centred in the main window's client area.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace DialogoImpresion {
struct Partes
{
    QVBoxLayout *layout = nullptr; // the dialog's layout: widgets may go above the prompt
    QLabel *texto = nullptr;
    QList<QPushButton *> botones;  // in the order given
};
// `margen` is what the centring takes off the client width besides the dialog's own.
Partes arme(QDialog *d, const QString &titulo, QSize tamano, const QString &texto, const QStringList &botones, int margen = 125);
} // namespace DialogoImpresion
