// Speed of the article services on a document line: check 10,000 lines (code or bar code
// lookup, unit factor, stock sufficiency, price) against a 100,000-article demo company.
// The program checks each line as it checks a loaded line: its figures read ahead in one call
// (LineaLeida, one selectable procedure), then the four checks, which take them. The baseline is the bare client running the statements the four checks run one after the other
// (recorded from the data-access layer, same text and input values), each prepared once, in one
// read transaction kept over the lines as the program's lines do: what the engine itself takes
// for the checks. Also timed: the program's four checks one after the other, and the bare client
// running the line's one call (what the data-access layer adds to it).
// Usage: bench/articulos [LOCATION] (default: a fresh temporary demo with --articles 100000).

#include "catalog/dmart.h"
#include "bench/crudo.h"
#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/dialogservice.h"
#include "platform/fbenvironment.h"
#include "platform/fbobservador.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <firebird/Interface.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <random>
#include <vector>

using namespace Firebird;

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
    // The lines are one document's: the rules read the clock once.
    TfdmArt::MomentoDocumento momento(art);
    // The four checks of one line one after the other, as the lines ran them before.
    auto cuatro = [&](const Linea &l, double &suma, int &validas, int &permitidas) {
        QString codigo, desc, unidad;
        art.valide_articulo(l.tecleado, codigo, desc, unidad);
        if (codigo.isEmpty()) return false;
        ++validas;
        if (l.caja) unidad = QStringLiteral("CAJ");
        suma += art.factor_unidad(codigo, unidad);
        if (art.existencia_insuficiente(codigo, QStringLiteral("01"), fecha, l.cantidad, unidad, true)) ++permitidas;
        int lista = 1;
        double consumo = 0;
        suma += art.precio_articulo(codigo, unidad, lista, consumo, l.cantidad, 0, 1);
        return true;
    };
    // The same line as a loaded line runs them: its figures read ahead in one call, then the
    // same four checks.
    auto una = [&](const Linea &l, double &suma, int &validas, int &permitidas) {
        RevisionLinea r;
        r.tecleado = l.tecleado;
        r.unidad = l.caja ? QStringLiteral("CAJ") : QString();
        r.bodega = QStringLiteral("01");
        r.fecha = fecha;
        r.cantidad = l.cantidad;
        r.reservas = true;
        r.lista = 1;
        LineaLeida leida(r);
        return cuatro(l, suma, validas, permitidas);
    };

    // The statements of every line, recorded once (this pass also warms the caches).
    auto grabe = [&](const std::function<bool(const Linea &, double &, int &, int &)> &linea) {
        std::vector<std::vector<crudo::Cursor>> grabadas(lineas.size());
        std::vector<crudo::Cursor> *actual = nullptr;
        fbObserveCursores(crudo::grabador(&actual));
        double suma = 0;
        int validas = 0, permitidas = 0;
        for (size_t i = 0; i < lineas.size(); ++i) {
            actual = &grabadas[i];
            LecturaLinea lectura;
            linea(lineas[i], suma, validas, permitidas);
        }
        fbObserveCursores({});
        return grabadas;
    };
    std::vector<std::vector<crudo::Cursor>> de_cuatro = grabe(cuatro), de_una = grabe(una);
    auto cuente = [](const std::vector<std::vector<crudo::Cursor>> &g) {
        size_t n = 0;
        for (const auto &x : g) n += x.size();
        return n;
    };

    crudo::Reproduccion reproduccion(dm.Velmora.attachment());
    // The bare client: the recorded statements and values, each prepared once, in one
    // transaction or in one a line.
    auto desnudo = [&](const std::vector<std::vector<crudo::Cursor>> &grabadas, bool por_linea) {
        long filas = 0;
        ITransaction *unica = por_linea ? nullptr : reproduccion.inicie();
        for (const auto &g : grabadas) {
            ITransaction *tra = unica ? unica : reproduccion.inicie();
            filas += reproduccion.abra(g, tra);
            if (!unica) reproduccion.termine(tra);
        }
        if (unica) reproduccion.termine(unica);
        return filas;
    };
    // The program's lines in the kept read transaction (as the document lines check them), or
    // with each check in a transaction of its own.
    auto programa = [&](const std::function<bool(const Linea &, double &, int &, int &)> &linea, bool una_lectura,
                        const char *nombre, int ronda) {
        QElapsedTimer t;
        t.start();
        double suma = 0;
        int validas = 0, permitidas = 0;
        for (const Linea &l : lineas) {
            std::unique_ptr<LecturaLinea> lectura;
            if (una_lectura) lectura = std::make_unique<LecturaLinea>();
            linea(l, suma, validas, permitidas);
        }
        const double ms = t.nsecsElapsed() / 1e6;
        std::printf("round %d, program, %s: %d lines in %.2f s = %.0f lines/s; %d valid, %d allowed, %d warnings (check %.0f) | "
                    "peak %.0f MB\n",
                    ronda, nombre, n, ms / 1000, n / (ms / 1000), validas, permitidas, avisos, suma, pico_memoria_mb());
        return ms;
    };

    // Rounds in turn (the machine is shared): the program's read-ahead lines, the bare client's four
    // checks' statements, the program's four checks, the bare client's one call.
    const int rondas = 7;
    std::vector<double> razones, razones_cuatro, razones_capa, unas, bases;
    for (int ronda = 1; ronda <= rondas; ++ronda) {
        const double ms_una = programa(una, true, "the four checks read ahead in one call a line, in the kept read transaction", ronda);
        QElapsedTimer t;
        t.start();
        const long filas = desnudo(de_cuatro, false);
        const double base = t.nsecsElapsed() / 1e6;
        const double ms_cuatro = programa(cuatro, true, "the four checks a line in the kept read transaction", ronda);
        t.restart();
        desnudo(de_una, false);
        const double base_una = t.nsecsElapsed() / 1e6;
        std::printf("round %d, bare client: the four checks' %zu statements (%.1f a line, %ld rows) in one transaction "
                    "%.2f s = %.0f lines/s; the one call's %zu statements %.2f s = %.0f lines/s | ratio %.2f (the program's "
                    "read-ahead lines to the bare client's four checks), four checks %.2f, one call to the bare one call %.2f\n",
                    ronda, cuente(de_cuatro), double(cuente(de_cuatro)) / n, filas, base / 1000, n / (base / 1000),
                    cuente(de_una), base_una / 1000, n / (base_una / 1000), razon(ms_una, base), razon(ms_cuatro, base),
                    razon(ms_una, base_una));
        razones.push_back(razon(ms_una, base));
        razones_cuatro.push_back(razon(ms_cuatro, base));
        razones_capa.push_back(razon(ms_una, base_una));
        unas.push_back(ms_una);
        bases.push_back(base);
    }
    // Each check in a transaction of its own, and the bare client with a transaction a line, once.
    programa(cuatro, false, "the four checks, each in a transaction of its own", rondas + 1);
    QElapsedTimer t;
    t.start();
    desnudo(de_cuatro, true);
    const double base_lineas = t.nsecsElapsed() / 1e6;
    std::printf("bare client, the four checks' statements with a transaction a line: %.2f s = %.0f lines/s\n",
                base_lineas / 1000, n / (base_lineas / 1000));
    std::printf("%d rounds: program read-ahead lines median %.0f lines/s, bare client four checks median %.0f lines/s | ratio "
                "median %.2f (min %.2f, max %.2f); four checks to the bare client median %.2f; one call to the bare one "
                "call median %.2f | peak %.0f MB\n",
                rondas, n / (mediana(unas) / 1000), n / (mediana(bases) / 1000), mediana(razones),
                *std::min_element(razones.begin(), razones.end()), *std::max_element(razones.begin(), razones.end()),
                mediana(razones_cuatro), mediana(razones_capa), pico_memoria_mb());
    for (auto *g : {&de_cuatro, &de_una})
        for (auto &x : *g)
            for (crudo::Cursor &s : x)
                if (s.entrada) s.entrada->release();
    return 0;
}
