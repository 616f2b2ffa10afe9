#pragma once
// SIGTERM (a shutdown, `kill`, a session that ends) closes the program as the person would: the
// signal only wakes the event loop, and the given step (closing the main window) runs there.

#include <functional>

class QObject;

namespace Terminacion {
// Installs the handler for SIGTERM; `cierre` runs in the event loop of `contexto`'s thread.
void instale(QObject *contexto, std::function<void()> cierre);
} // namespace Terminacion
