/*
 * Builds one signal set, holding just SIGTERM, and uses it to block the signal, to receive it
 * through a descriptor watched by the event loop, and to unblock it in a child.
 */
#include "platform/terminacion.h"

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {
sigset_t conjunto()
{
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    return s;
}
} // namespace

void Terminacion::bloquee()
{
    const sigset_t s = conjunto();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

void Terminacion::instale(QObject *contexto, std::function<void()> cierre)
{
    // A signalfd delivers only blocked signals; unblocked, SIGTERM would take its default action
    // and end the process.
    bloquee();
    const sigset_t s = conjunto();
    const int fd = ::signalfd(-1, &s, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0) return;
    auto *aviso = new QSocketNotifier(fd, QSocketNotifier::Read, contexto);
    QObject::connect(aviso, &QSocketNotifier::activated, contexto, [aviso, fd, cierre = std::move(cierre)] {
        signalfd_siginfo info;
        // Empties the descriptor; being non-blocking, it ends the loop once nothing is pending.
        while (::read(fd, &info, sizeof info) == sizeof info) {
        }
        aviso->setEnabled(false); // one close is enough; a second signal changes nothing
        cierre();
    });
}

void Terminacion::desbloquee_en_hijo()
{
    const sigset_t s = conjunto();
    pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
}
