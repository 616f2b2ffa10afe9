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
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace DialogoImpresion {
struct Partes
{
    QVBoxLayout *layout = nullptr; // the dialog's layout: widgets may go above the prompt
    QLabel *texto = nullptr;
    QList<QPushButton *> botones;  // in the order given
};
// `margen` and `margen_alto` are what the centring takes off the client width and height besides
// the dialog's own.
Partes arme(QDialog *d, const QString &titulo, QSize tamano, const QString &texto, const QStringList &botones, int margen = 125,
           int margen_alto = 140);
// No printer installed: a document can still go to a PDF file through the print options, so the
// dialog stays unless those options cannot be offered; then "No hay impresoras instaladas." and
// the dialog closes. True when it closes.
bool sin_impresoras(QDialog *d);

// The sales documents' print dialogs: the prompt, the copies row and the buttons "F2: Imprimir",
// "F12:Email", "F7:Whatsapp" and "Esc:Salir" (none a default button); the document's own boxes
// go between the copies and the buttons through agregue().
struct PartesVenta
{
    QVBoxLayout *layout = nullptr;
    QLabel *texto = nullptr;
    QSpinBox *copias = nullptr; // 1 to 99 unless the caller widens it
    QPushButton *imprimir = nullptr, *correo = nullptr, *whatsapp = nullptr, *salir = nullptr;
    void agregue(QWidget *w) const;
};
PartesVenta arme_venta(QDialog *d, const QString &titulo, const QString &texto,
                       const QString &copias = QStringLiteral("Número de copias a imprimir:"));
// At least ancho × alto, more where the texts need it so no caption is cut, centred in the main
// window's client area (`margen` as in arme()).
void centre(QDialog *d, int ancho, int alto, int margen);
} // namespace DialogoImpresion
