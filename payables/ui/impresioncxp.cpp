/*
 * Common base of the payables dialogs that print once. A subclass supplies title, width, prompt
 * and an already opened print, which this class owns from then on. Button and F2 meet in imprimir,
 * which accepts the dialog, while cancelling rejects it without printing.
 */
#include "payables/ui/impresioncxp.h"

#include "printing/impresioncompras.h"
#include "printing/ui/dialogoimpresion.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

// The print is moved in, so the caller keeps nothing; null is allowed and makes imprimir just
// close.
TfimpresionCxp::TfimpresionCxp(QWidget *parent, const QString &titulo, int ancho, const QString &texto,
                               std::unique_ptr<ImpresionCompras> impresion)
    : QDialog(parent), m_impresion(std::move(impresion))
{
    const auto p = DialogoImpresion::arme(this, titulo, QSize(ancho, 140), texto,
                                          {QStringLiteral("F2:Imprimir"), QStringLiteral("Esc:Cancelar ")}, 80);
    lTexto = p.texto;
    bImprimir = p.botones.at(0);
    bCancelar = p.botones.at(1);
    connect(bImprimir, &QPushButton::clicked, this, &TfimpresionCxp::imprimir);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The result is not used: whatever it is, the dialog is still built.
    DialogoImpresion::sin_impresoras(this);
}

TfimpresionCxp::~TfimpresionCxp() = default;

void TfimpresionCxp::imprimir()
{
    if (m_impresion) m_impresion->imprima_informando();
    accept();
}

void TfimpresionCxp::keyPressEvent(QKeyEvent *e)
{
    const auto mods = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (mods == Qt::AltModifier) return;
    // A key with Ctrl or Shift skips this switch and goes to QDialog. Enter is consumed here so
    // that it cannot trigger a default button.
    if (mods == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F2: imprimir(); return;
        case Qt::Key_Escape:
        case Qt::Key_F4: reject(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}
