// Start-up speed: the program started to its main window (data modules, both databases, the
// configuration, the main window shown and activated), as base/arranque_programa.cpp runs the
// program's own body linked as the program is, against a program that links only the Firebird
// client and attaches with the configuration select, and against the same program attaching both
// databases with a Qt main window of menus shown (the floor Qt itself sets). Each start is a new
// process, so loading the libraries and the engine's first attach count.
// Usage: bench/arranque [LOCATION] (default: a fresh temporary demo with --articles 100000).

#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/fbenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {
struct Corrida
{
    double ms = 0;
    double pico_mb = 0;
    int estado = -1;
};

Corrida corra(const std::vector<QByteArray> &argumentos)
{
    std::vector<char *> argv;
    for (const QByteArray &a : argumentos) argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    Corrida c;
    if (posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), environ) != 0) return c;
    int estado = 0;
    rusage u {};
    wait4(pid, &estado, 0, &u);
    c.ms = t.nsecsElapsed() / 1e6;
    c.pico_mb = u.ru_maxrss / 1024.0;
    c.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    posix_spawn_file_actions_destroy(&acciones);
    return c;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    InstalacionBench inst(argc, argv, 100000);
    // Without a display both sides draw on an offscreen screen of a workstation's size (the
    // walks' 1600 x 1000): the offscreen default is 800 pixels wide, narrower than the main
    // window's top panel once it holds the user and company names, which grows the window and
    // paints it twice, on a screen no workstation has.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString config = inst.tmp.path() + QStringLiteral("/pantalla.json");
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    }
    const QByteArray yo = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/arranque_programa"))
                              .absoluteFilePath()
                              .toLocal8Bit();
    const QByteArray base = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/arranque_base"))
                                .absoluteFilePath()
                                .toLocal8Bit();
    const QByteArray db = (inst.location + QStringLiteral("/datos/01/velmora.fdb")).toLocal8Bit();
    const QByteArray qt = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/arranque_qt"))
                              .absoluteFilePath()
                              .toLocal8Bit();
    const std::vector<QByteArray> de_base{base, db, "ADMIN", "masterkey"};
    const QByteArray general = (inst.location + QStringLiteral("/datos/general.fdb")).toLocal8Bit();
    const std::vector<QByteArray> de_qt{qt, db, "ADMIN", "masterkey", general};
    const std::vector<QByteArray> del_programa{yo, "ENTRADA", "ADMIN", "01", "masterkey", inst.location.toLocal8Bit()};
    corra(de_base); // the first start warms the file cache for all three
    corra(de_qt);
    corra(del_programa);
    std::vector<double> bases, ventanas, programas;
    const int rondas = 7;
    for (int r = 0; r < rondas; ++r) {
        const Corrida b = corra(de_base);
        const Corrida v = corra(de_qt);
        const Corrida p = corra(del_programa);
        if (b.estado != 0 || v.estado != 0 || p.estado != 0) {
            std::fprintf(stderr, "start failed (baseline %d, Qt window %d, program %d)\n", b.estado, v.estado, p.estado);
            return 1;
        }
        bases.push_back(b.ms);
        ventanas.push_back(v.ms);
        programas.push_back(p.ms);
        std::printf("round %d: bare attach and configuration select %.0f ms (peak %.0f MB) | both databases and a Qt "
                    "window with menus %.0f ms (peak %.0f MB) | program to its main window %.0f ms (peak %.0f MB) | ratio %.2f to "
                    "the bare client, %.2f to the Qt window\n",
                    r + 1, b.ms, b.pico_mb, v.ms, v.pico_mb, p.ms, p.pico_mb, razon(p.ms, b.ms), razon(p.ms, v.ms));
    }
    const double mb = *std::min_element(bases.begin(), bases.end());
    const double mv = *std::min_element(ventanas.begin(), ventanas.end());
    const double mp = *std::min_element(programas.begin(), programas.end());
    std::printf("median of %d rounds: bare %.0f ms, Qt window %.0f ms, program %.0f ms, ratio %.2f (to the Qt window "
                "%.2f) | best: bare %.0f ms, Qt window %.0f ms, program %.0f ms, ratio %.2f (to the Qt window %.2f)\n",
                rondas, mediana(bases), mediana(ventanas), mediana(programas), razon(mediana(programas), mediana(bases)),
                razon(mediana(programas), mediana(ventanas)), mb, mv, mp, razon(mp, mb), razon(mp, mv));
    return 0;
}
