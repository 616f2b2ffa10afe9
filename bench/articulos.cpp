// Speed of the article services on a document line: validate 10,000 lines (code or bar code
// lookup, unit factor, stock sufficiency, price) against a 100,000-article demo company.
// Usage: bench/articulos [LOCATION] (default: a fresh temporary demo with --articles 100000).

#include "catalog/dmart.h"
#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/dialogservice.h"
#include "platform/fbenvironment.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    DialogService::install(std::make_unique<UnattendedDialogService>());
    const int articulos = 100000;
    InstalacionBench inst(argc, argv, articulos);

    Tfdm dm;
    TfdmArt art;
    Tprincipal core(inst.argumentos());
    if (core.arranque() != Tprincipal::Resultado::Exito) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    int avisos = 0;
    dm.advertencia = [&](const QString &) { ++avisos; };

    // Lines as a person types them: a third by bar code, units in boxes or base units.
    struct Linea { QString tecleado; double cantidad; bool caja; };
    std::mt19937 rnd(2026);
    std::uniform_int_distribution<int> cual(1, articulos);
    std::vector<Linea> lineas;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        const int a = cual(rnd);
        const QString tecleado = i % 3 == 0 ? QStringLiteral("770%1").arg(qint64(1000000000) + a, 10, 10, QLatin1Char('0'))
                                            : QStringLiteral("A%1").arg(a, 6, 10, QLatin1Char('0'));
        lineas.push_back({tecleado, double(1 + i % 7), a % 5 == 0 || a % 5 == 1});
    }
    const QDate fecha(2026, 12, 16);
    // Each round twice: the checks of a line in one read-only transaction (as the lines do), and
    // each check in a transaction of its own.
    for (int ronda = 0; ronda < 6; ++ronda) {
        const bool una_lectura = ronda % 2 == 0;
        QElapsedTimer t;
        t.start();
        double suma = 0;
        int validas = 0, permitidas = 0;
        std::vector<qint64> tiempos;
        tiempos.reserve(n);
        for (const Linea &l : lineas) {
            QElapsedTimer tl;
            tl.start();
            std::unique_ptr<LecturaLinea> lectura;
            if (una_lectura) lectura = std::make_unique<LecturaLinea>();
            QString codigo, desc, unidad;
            art.valide_articulo(l.tecleado, codigo, desc, unidad);
            if (codigo.isEmpty()) continue;
            ++validas;
            if (l.caja) unidad = QStringLiteral("CAJ");
            suma += art.factor_unidad(codigo, unidad);
            if (art.existencia_insuficiente(codigo, QStringLiteral("01"), fecha, l.cantidad, unidad, true)) ++permitidas;
            int lista = 1;
            double consumo = 0;
            suma += art.precio_articulo(codigo, unidad, lista, consumo, l.cantidad, 0, 1);
            tiempos.push_back(tl.nsecsElapsed());
        }
        const double s = t.elapsed() / 1000.0;
        std::sort(tiempos.begin(), tiempos.end());
        std::printf("round %d, %s: %d lines in %.2f s = %.0f lines/s, %.3f ms per line (median %.3f ms, p99 %.3f ms); "
                    "%d valid, %d allowed, %d warnings (check %.0f) | peak %.0f MB\n",
                    ronda / 2 + 1, una_lectura ? "one read per line" : "one transaction per check", n, s, n / s,
                    1000.0 * s / n, tiempos[tiempos.size() / 2] / 1e6, tiempos[tiempos.size() * 99 / 100] / 1e6,
                    validas, permitidas, avisos, suma, pico_memoria_mb());
    }
    return 0;
}
