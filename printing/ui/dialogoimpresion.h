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
// No printer installed: a document can still go to a PDF file through the print options, so the
// dialog stays unless those options cannot be offered; then "No hay impresoras instaladas." and
// the dialog closes. True when it closes.
bool sin_impresoras(QDialog *d);
} // namespace DialogoImpresion
