#pragma once
// The keys of the small print dialogs: F2 or Enter print, F10 prints with the layout of prefix
// "0000", Esc closes; keys pressed with Alt, Ctrl or Shift are left to the dialog.

#include <functional>

class QKeyEvent;

namespace TeclasImpresion {
// True when the key was one of the print keys and its action ran.
bool atienda(QKeyEvent *e, const std::function<void(bool prefijo_base)> &imprimir, const std::function<void()> &salir);
} // namespace TeclasImpresion
