#include "platform/terminacion.h"

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_par[2] = {-1, -1};

// Only an async-signal-safe write happens inside the handler.
void al_recibir(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_par[1], &c, 1);
}
} // namespace

void Terminacion::instale(QObject *contexto, std::function<void()> cierre)
{
    if (g_par[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_par) != 0) return;
    auto *aviso = new QSocketNotifier(g_par[0], QSocketNotifier::Read, contexto);
    QObject::connect(aviso, &QSocketNotifier::activated, contexto, [aviso, cierre = std::move(cierre)] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_par[0], &c, 1);
        aviso->setEnabled(false); // one close is enough; a second signal changes nothing
        cierre();
    });
    struct sigaction sa {};
    sa.sa_handler = al_recibir;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}
