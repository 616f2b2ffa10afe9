#include "purchasedocs/ui/teclasnota.h"

#include <QKeyEvent>

bool TeclasNota::atienda(QKeyEvent *e, const std::function<void()> &imprimir, const std::function<void()> &salir)
{
    const auto m = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (m == Qt::AltModifier) return true;
    if (m) return false;
    switch (e->key()) {
    case Qt::Key_F2: imprimir(); return true;
    case Qt::Key_Escape:
    case Qt::Key_F4: salir(); return true;
    // Enter would press the default button: the notes print only by F2.
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    default: return false;
    }
}
