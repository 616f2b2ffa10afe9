// Speed of loading a sales order into a production plan: an order of N lines (each a different
// article) typed in the plan's order field, the program consolidating what it has pending and
// loading every line as a typed line (article, unit, quantity, the article's figures). Counted
// with the data-access layer's statement counter: the statements of a load and, from the
// difference between sizes, the statements a line costs, each text with its count a line. The
// baseline is the bare client running the cursors the load opened (recorded from the
// data-access layer, same text and input values), each prepared once, in one transaction. The
// growth check: milliseconds per line at every size against the smallest size.
// Usage: bench/cargapedido [LOCATION [ROUNDS [SIZES]]] (default: a fresh temporary demo of 2,000
// articles, 3 rounds, sizes 100,400,1600).

#include "catalog/dmart.h"
#include "bench/crudo.h"
#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/dialogservice.h"
#include "platform/fbenvironment.h"
#include "platform/fbobservador.h"
#include "production/planproduccion.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <firebird/Interface.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace Firebird;

namespace {
// A sales order of prefix PDPR with `lineas` lines, one per article of `articulos`; its text.
QString pedido(FbConnection &c, int id, const QStringList &articulos, int lineas)
{
    const QString numero = QStringLiteral("%1").arg(900000 + lineas, 6, 10, QLatin1Char('0'));
    FbTransaction t(c);
    c.execute(QStringLiteral("INSERT INTO PEDIDOS (PEDI_ID, PREF_PRE, PEDI_NUMERO, TERC_NIT, PEDI_NOMTERC, PEDI_FECHA, "
                             "PEDI_VALIDEZ, VEND_COD, PEDI_SUBTOTAL, PEDI_IVAMONTO, PEDI_TOTAL, PEDI_IVAINC, PEDI_TRM, "
                             "PEDI_ANULADO) VALUES (?, 'PDPR', ?, '901555222', 'DEPOSITO DEMO PEDIDOS S.A.S.', "
                             "CURRENT_DATE, 30, 1, 0, 0, 0, 'N', 1, 'N')"),
              {id, numero});
    for (int i = 0; i < lineas; ++i)
        c.execute(QStringLiteral("INSERT INTO PEDIDOS_DETALLE (PEDI_ID, PEDE_ITEM, ARTI_COD, PEDE_CODBAR, PEDE_DESC, "
                                 "PEDE_CANT, PEDE_UNIDAD, PEDE_FACTOR, LIPR_COD, PEDE_PRUNIT, PEDE_PRLISTA, PEDE_TIVA, "
                                 "PEDE_IVAPORC, PEDE_IVAMONTO, PEDE_CONSUMO, PEDE_TOTAL, BODE_COD) SELECT ?, ?, ARTI_COD, "
                                 "ARTI_COD, ARTI_DES, ?, ARTI_UNIDAD, 1, '1', 0, 0, '0', 0, 0, 0, 0, '01' FROM ARTICULO "
                                 "WHERE ARTI_COD = ?"),
                  {id, i + 1, double(1 + i % 9), articulos[i]});
    t.commit();
    return QStringLiteral("PDPR") + numero;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    DialogService::install(std::make_unique<UnattendedDialogService>());
    InstalacionBench inst(argc, argv, 2000);
    const int rondas = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;
    std::vector<int> tamanos;
    for (const QByteArray &n : QByteArray(argc > 3 ? argv[3] : "100,400,1600").split(','))
        if (n.toInt() > 0) tamanos.push_back(n.toInt());
    if (tamanos.empty()) return 1;
    std::sort(tamanos.begin(), tamanos.end());

    Tfdm dm;
    TfdmArt art;
    Tprincipal core(inst.argumentos());
    if (core.arranque() != Tprincipal::Resultado::Exito) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    dm.advertencia = [](const QString &) {};
    QStringList articulos;
    for (const QVariantList &r : dm.Velmora.select(QStringLiteral("SELECT FIRST %1 ARTI_COD FROM ARTICULO WHERE "
                                                                  "COALESCE(ESAR_COD, 'A') = 'A' ORDER BY ARTI_COD")
                                                       .arg(tamanos.back())))
        articulos << r.value(0).toString();
    if (articulos.size() < tamanos.back()) {
        std::fprintf(stderr, "the demo has %lld active articles, fewer than %d\n", qlonglong(articulos.size()), tamanos.back());
        return 1;
    }
    std::map<int, QString> textos;
    int id = dm.Velmora.scalar(QStringLiteral("SELECT COALESCE(MAX(PEDI_ID), 0) FROM PEDIDOS")).toInt();
    for (int n : tamanos) textos[n] = pedido(dm.Velmora, ++id, articulos, n);

    // One load: a new plan with both warehouses, the order typed; its time, statements and the
    // cursors it opened (when asked to keep them).
    struct Carga { double ms = 0; int lineas = 0; int sentencias = 0, transacciones = 0; QHash<QString, int> por_texto; };
    auto cargue = [&](int n, std::vector<crudo::Cursor> *cursores) {
        Carga r;
        TPlanProduccion p;
        if (!p.abra()) return r;
        p.asigne(QStringLiteral("PLPR_BODORI"), QStringLiteral("01"));
        p.asigne(QStringLiteral("PLPR_BODDES"), QStringLiteral("01"));
        if (cursores) fbObserveCursores(crudo::grabador(&cursores));
        FbConteoSentencias conteo;
        QElapsedTimer t;
        t.start();
        const bool cargado = p.cargue_pedido(textos[n]) == TPlanProduccion::Pedido::Cargado;
        r.ms = t.nsecsElapsed() / 1e6;
        fbObserveCursores({});
        r.lineas = cargado ? p.doc.num_lineas() : 0;
        r.sentencias = conteo.total();
        r.transacciones = conteo.transacciones();
        r.por_texto = conteo.por_texto();
        p.lineas.elimine_todas();
        return r;
    };

    // The bare client: the recorded cursors and values, each prepared once, in one transaction.
    crudo::Reproduccion reproduccion(dm.Velmora.attachment());
    auto desnudo = [&](const std::vector<crudo::Cursor> &cursores) {
        QElapsedTimer t;
        t.start();
        ITransaction *tra = reproduccion.inicie();
        reproduccion.abra(cursores, tra);
        reproduccion.termine(tra);
        return t.nsecsElapsed() / 1e6;
    };

    // Warm-up and recording: one load of every size (the first also fills the statement cache).
    std::map<int, Carga> contadas;
    std::map<int, std::vector<crudo::Cursor>> grabados;
    for (int n : tamanos) {
        contadas[n] = cargue(n, &grabados[n]);
        if (contadas[n].lineas != n) {
            std::fprintf(stderr, "the order of %d lines loaded %d\n", n, contadas[n].lineas);
            return 1;
        }
    }
    // Rounds in turn: the program's load, then the bare client's cursors of the same size.
    std::map<int, std::vector<double>> programa, base, razones;
    for (int r = 0; r < rondas; ++r)
        for (int n : tamanos) {
            const double a = cargue(n, nullptr).ms, b = desnudo(grabados[n]);
            programa[n].push_back(a / n);
            base[n].push_back(b / n);
            razones[n].push_back(razon(a, b));
        }

    const int chico = tamanos.front(), grande = tamanos.back();
    const double por_linea = grande > chico ? double(contadas[grande].sentencias - contadas[chico].sentencias) / (grande - chico)
                                            : double(contadas[grande].sentencias) / grande;
    std::printf("order load into a production plan, medians of %d rounds; baseline: the bare client running the load's "
                "cursors, each prepared once, in one transaction\n",
                rondas);
    const double piso = mediana(programa[chico]);
    for (int n : tamanos)
        std::printf("%5d lines: %d statements (%.2f a line, %zu cursors), %d transactions started; program %.3f ms/line (%.0f ms, growth %.2f); bare "
                    "client %.3f ms/line | ratio %.2f (median of the pairs %.2f)\n",
                    n, contadas[n].sentencias, double(contadas[n].sentencias) / n, grabados[n].size(), contadas[n].transacciones,
                    mediana(programa[n]), mediana(programa[n]) * n, razon(mediana(programa[n]), piso), mediana(base[n]),
                    razon(mediana(programa[n]), mediana(base[n])), mediana(razones[n]));
    const double tra_linea = grande > chico ? double(contadas[grande].transacciones - contadas[chico].transacciones) / (grande - chico)
                                            : double(contadas[grande].transacciones) / grande;
    std::printf("a line (from %d to %d lines): %.2f statements, %.2f transactions started; statements by text:\n", chico,
                grande, por_linea, tra_linea);
    std::vector<std::pair<double, QString>> lista;
    for (auto it = contadas[grande].por_texto.cbegin(); it != contadas[grande].por_texto.cend(); ++it) {
        const double d = double(it.value() - contadas[chico].por_texto.value(it.key())) / std::max(1, grande - chico);
        if (d > 0) lista.push_back({d, it.key()});
    }
    std::sort(lista.begin(), lista.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    for (const auto &[d, sql] : lista) std::printf("  %.2f  %s\n", d, qPrintable(sql.simplified().left(150)));
    std::printf("peak memory of this process %.0f MB\n", pico_memoria_mb());
    return 0;
}
