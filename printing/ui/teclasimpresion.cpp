/*
 * Turns a key press into a call of the print or close callback.
 */
#include "printing/ui/teclasimpresion.h"

#include <QKeyEvent>

bool TeclasImpresion::atienda(QKeyEvent *e, const std::function<void(bool)> &imprimir, const std::function<void()> &salir)
{
    // KeypadModifier is left out of the mask, so the keypad's Enter prints too.
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) return false;
    switch (e->key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter: imprimir(false); return true;
    case Qt::Key_F10: imprimir(true); return true;
    case Qt::Key_Escape: salir(); return true;
    default: return false;
    }
}
