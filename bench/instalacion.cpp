// instalacion [ROUNDS] [ARTICLES]: making the demo installation (both databases, schema, demo
// rows, forced writes switched on at the end) against the same creation left with the engine's
// flushes off, its floor: the flushes of the durable switch are all it may add.

#include "bench/medida.h"
#include "db/schema.h"
#include "platform/fbenvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace {
double crear(int articulos, bool durable)
{
    QTemporaryDir tmp;
    DemoData::Options o;
    o.articles = articulos;
    o.forcedWrites = durable;
    QElapsedTimer t;
    t.start();
    DemoData::create(tmp.path() + QStringLiteral("/loc"), o);
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rondas = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int articulos = argc > 2 ? std::max(0, atoi(argv[2])) : 300;
    FbEnvironment::prepare();
    std::vector<double> dur, base;
    for (int i = 0; i < rondas; ++i) {
        // Alternated, so a load on the machine falls on both sides.
        base.push_back(crear(articulos, false));
        dur.push_back(crear(articulos, true));
        std::printf("round %d: demo installation (%d articles) %.0f ms; baseline (flushes off throughout) %.0f ms; "
                    "ratio %.2f; peak %.0f MB\n",
                    i + 1, articulos, dur.back(), base.back(), razon(dur.back(), base.back()), pico_memoria_mb());
    }
    const double d = *std::min_element(dur.begin(), dur.end());
    const double b = *std::min_element(base.begin(), base.end());
    std::printf("best: demo installation %.0f ms; baseline %.0f ms; ratio %.2f; peak %.0f MB\n", d, b, razon(d, b),
                pico_memoria_mb());
    return 0;
}
