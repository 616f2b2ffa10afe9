#pragma once
// SIGTERM (a shutdown, `kill`, a session that ends) closes the program as the person would. The
// signal is blocked in every thread and read from a descriptor in the event loop, so no thread of
// the database engine is interrupted by it and the close step runs where a person's close would.

#include <functional>

class QObject;

namespace Terminacion {
// Blocks SIGTERM for the process; call first in main, before any thread starts.
void bloquee();
// Runs `cierre` in the event loop of `contexto`'s thread when SIGTERM arrives (once).
void instale(QObject *contexto, std::function<void()> cierre);
// For a child process: SIGTERM unblocked again before it runs its program.
void desbloquee_en_hijo();
} // namespace Terminacion
