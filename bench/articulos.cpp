// Speed of the article services on a document line: validate 10,000 lines (code or bar code
// lookup, unit factor, stock sufficiency, price) against a 100,000-article demo company.
// The baseline is the bare client running the very statements of each line (recorded from the
// data-access layer, same text and input values), each prepared once, in one read transaction
// kept over the lines as the program's lines do: what the engine itself takes for the checks. It
// is also run with a transaction started per line, which shows what each start costs.
// Usage: bench/articulos [LOCATION] (default: a fresh temporary demo with --articles 100000).

#include "catalog/dmart.h"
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
#include <cstdio>
#include <random>
#include <vector>

using namespace Firebird;

namespace {
// One statement of a line as the layer sent it.
struct Sentencia
{
    QByteArray sql;
    IMessageMetadata *entrada = nullptr;
    std::vector<unsigned char> mensaje;
};
} // namespace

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
    // The checks of one line, as a document line runs them.
    auto linea = [&](const Linea &l, double &suma, int &validas, int &permitidas) {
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

    // The statements of every line, recorded once (this pass also warms the caches).
    std::vector<std::vector<Sentencia>> grabadas(lineas.size());
    {
        size_t actual = 0;
        fbObserveCursores([&](const QByteArray &sql, IMessageMetadata *entrada, const std::vector<unsigned char> &m) {
            if (entrada) entrada->addRef();
            grabadas[actual].push_back({sql, entrada, m});
        });
        double suma = 0;
        int validas = 0, permitidas = 0;
        for (actual = 0; actual < lineas.size(); ++actual) {
            LecturaLinea lectura;
            linea(lineas[actual], suma, validas, permitidas);
        }
        fbObserveCursores({});
    }
    size_t sentencias = 0;
    for (const auto &g : grabadas) sentencias += g.size();

    IAttachment *att = dm.Velmora.attachment();
    ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
    QHash<QByteArray, IStatement *> preparadas;
    QHash<QByteArray, std::vector<unsigned char>> salidas;
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    // The bare client: the same statements and values, each prepared once, in one transaction or
    // in one a line.
    auto desnudo = [&](bool por_linea) {
        long filas = 0;
        ITransaction *una = por_linea ? nullptr : att->startTransaction(&st, sizeof tpb, tpb);
        for (const auto &g : grabadas) {
            ITransaction *tra = una ? una : att->startTransaction(&st, sizeof tpb, tpb);
            for (const Sentencia &s : g) {
                IStatement *stmt = preparadas.value(s.sql);
                if (!stmt) {
                    stmt = att->prepare(&st, tra, 0, s.sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
                    preparadas.insert(s.sql, stmt);
                    IMessageMetadata *out = stmt->getOutputMetadata(&st);
                    salidas.insert(s.sql, std::vector<unsigned char>(out->getMessageLength(&st)));
                    out->release();
                }
                std::vector<unsigned char> &buf = salidas[s.sql];
                IResultSet *rs = stmt->openCursor(&st, tra, s.entrada, s.entrada ? const_cast<unsigned char *>(s.mensaje.data()) : nullptr,
                                                  nullptr, 0);
                while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) ++filas;
                rs->close(&st);
            }
            if (!una) tra->commit(&st);
        }
        if (una) una->commit(&st);
        return filas;
    };

    // The machine may be busy: three rounds, each the program twice (the checks of a line in the
    // kept read-only transaction, as the lines do, and each check in a transaction of its own)
    // and the bare client twice.
    double mejor_prog = 1e18, mejor_base = 1e18;
    for (int ronda = 0; ronda < 3; ++ronda) {
        double ms[2] = {0, 0};
        for (int modo = 0; modo < 2; ++modo) {
            const bool una_lectura = modo == 0;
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
                if (!linea(l, suma, validas, permitidas)) continue;
                tiempos.push_back(tl.nsecsElapsed());
            }
            ms[modo] = t.nsecsElapsed() / 1e6;
            std::sort(tiempos.begin(), tiempos.end());
            std::printf("round %d, program, %s: %d lines in %.2f s = %.0f lines/s, %.3f ms per line (median %.3f ms, p99 %.3f ms); "
                        "%d valid, %d allowed, %d warnings (check %.0f) | peak %.0f MB\n",
                        ronda + 1, una_lectura ? "lines in the kept read transaction" : "a transaction per check", n, ms[modo] / 1000,
                        n / (ms[modo] / 1000), ms[modo] / n, tiempos[tiempos.size() / 2] / 1e6,
                        tiempos[tiempos.size() * 99 / 100] / 1e6, validas, permitidas, avisos, suma, pico_memoria_mb());
        }
        QElapsedTimer t;
        t.start();
        const long filas = desnudo(false);
        const double base = t.nsecsElapsed() / 1e6;
        t.restart();
        desnudo(true);
        const double base_lineas = t.nsecsElapsed() / 1e6;
        std::printf("round %d, bare client: the same %zu statements (%.1f a line, %ld rows) in one transaction %.2f s = "
                    "%.0f lines/s, with a transaction a line %.2f s = %.0f lines/s | ratio %.2f (the program's lines to "
                    "the bare client in one transaction) | peak %.0f MB\n",
                    ronda + 1, sentencias, double(sentencias) / n, filas, base / 1000, n / (base / 1000),
                    base_lineas / 1000, n / (base_lineas / 1000), razon(ms[0], base), pico_memoria_mb());
        mejor_prog = std::min(mejor_prog, ms[0]);
        mejor_base = std::min(mejor_base, base);
    }
    std::printf("best of 3: program %.0f lines/s, bare client %.0f lines/s, ratio %.2f | peak %.0f MB\n",
                n / (mejor_prog / 1000), n / (mejor_base / 1000), razon(mejor_prog, mejor_base), pico_memoria_mb());
    for (IStatement *s : preparadas) s->free(&st);
    for (auto &g : grabadas)
        for (Sentencia &s : g)
            if (s.entrada) s.entrada->release();
    st.dispose();
    return 0;
}
