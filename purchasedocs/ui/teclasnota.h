#pragma once
// The keys of the supplier-note print windows: F2 prints, Esc and F4 close; a key pressed with
// Alt alone does nothing; Enter prints nothing.

#include <functional>

class QKeyEvent;

namespace TeclasNota {
// True when the key was taken (its action ran, or it was held back).
bool atienda(QKeyEvent *e, const std::function<void()> &imprimir, const std::function<void()> &salir);
} // namespace TeclasNota
