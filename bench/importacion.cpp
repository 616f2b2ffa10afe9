// Speed of the delimited-file import: a 100,000-line article file (article, bar code and unit
// per line, one transaction, one write statement per line) and a 10,000-line opening stock (one
// entry saved by the stock-document save). Each baseline is the bare client inserting the same
// rows again (the import's own rows read back, removed and inserted anew), each statement
// prepared once, in one transaction, so the same triggers run. For the articles a second baseline
// asks of the engine what the import asks of it: line by line, the line's existence check of its
// article, then its article, bar code and unit rows. For the opening stock a second baseline first
// runs, on the bare client in one read transaction, the very cursors the import opened for its
// lines' checks (the article by code or bar code, its unit's factor, its taxes: recorded from a
// run of its own, the same file), then inserts the same rows; the import cannot store a line
// without those answers, so the target is judged on it. Five rounds (RONDAS=n for others); each
// round's ratios are paired, and their median is printed beside the ratio of the best of each side.
// Usage: bench/importacion [LOCATION] (default: a fresh temporary demo of 10,000 articles);
// LINEAS=n sets the article file's lines, VOLCADO=1 lists each import's statements on stderr.

#include "bench/crudo.h"
#include "bench/instalacion.h"
#include "bench/medida.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbenvironment.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/dminv.h"
#include "stock/entrada.h"
#include "stock/importacion.h"
#include "platform/fbobservador.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace crudo;

namespace {
QString escriba(const QString &ruta, const std::function<QByteArray(int)> &linea, int n)
{
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    for (int i = 1; i <= n; ++i) f.write(linea(i));
    return ruta;
}
void volcado(const FbConteoSentencias &c)
{
    if (qEnvironmentVariableIsEmpty("VOLCADO")) return;
    const auto t = c.por_texto();
    for (auto it = t.cbegin(); it != t.cend(); ++it)
        std::fprintf(stderr, "%8d %s\n", it.value(), qPrintable(it.key().left(200)));
    std::fprintf(stderr, "total %d, transactions %d\n", c.total(), c.transacciones());
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    DialogService::install(std::make_unique<UnattendedDialogService>());
    const int articulos = 10000, lineas_saldos = 10000;
    const int lineas_articulos = qEnvironmentVariableIntValue("LINEAS") > 0 ? qEnvironmentVariableIntValue("LINEAS") : 100000;
    const int rondas = qEnvironmentVariableIntValue("RONDAS") > 0 ? qEnvironmentVariableIntValue("RONDAS") : 5;
    InstalacionBench inst(argc, argv, articulos);

    Tfdm dm;
    TfdmArt art;
    Tprincipal core(inst.argumentos());
    if (core.arranque() != Tprincipal::Resultado::Exito) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    Tfdmter ter;
    TfdmInv inv;
    for (const char *k : {"CODIFICAR CON NUMERACION CONSECUTIVA", "REPLICAR CAMBIOS EN ARTICULOS"})
        dm.Velmora.execute(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = 'NO' WHERE CONF_MODULO = 'INVENTARIO' AND "
                                          "CONF_CATEGORIA = 'ARTICULOS' AND CONF_PROPIEDAD = ?"),
                           {QString::fromLatin1(k)});
    dm.Velmora.execute(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = 'NO' WHERE CONF_PROPIEDAD = "
                                      "'CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL'"));
    dm.cargue_configuracion();

    // Articles, in rounds of their own codes; each round's ratios are paired (the same moment of
    // the machine), and their median is printed beside the best of each side.
    TImportacionInventario imp;
    TImportacionInventario::Archivo a;
    std::vector<double> t_import, t_crudo, t_lineal, pares_crudo, pares_lineal;
    for (int ronda = 1; ronda <= rondas; ++ronda) {
        const QString letra = QString(QChar(u'A' + ronda)); // B, C, D ...: codes of no demo article
        a.ruta = escriba(inst.tmp.path() + QStringLiteral("/articulos.csv"), [&](int i) {
            return QStringLiteral("%2%1,ARTICULO IMPORTADO %1,01,01,M1,UND,19,1500.50,IMP%2%1,CAJ,12,11.5\r\n")
                .arg(i, 6, 10, QLatin1Char('0')).arg(letra).toLatin1();
        }, lineas_articulos);
        QElapsedTimer t;
        FbConteoSentencias conteo;
        t.start();
        const auto r = imp.importe(TImportacionInventario::Articulos, TImportacionInventario::mapeo(0), a);
        const double import_ms = t.nsecsElapsed() / 1e6;
        const int sentencias = conteo.total();
        volcado(conteo);
        if (!r.grabado || r.guardadas != lineas_articulos) {
            std::fprintf(stderr, "article import FAILED (%d stored, %lld refused)\n", r.guardadas,
                         static_cast<long long>(r.rechazos.size()));
            return 1;
        }
        const QString nuevos = QStringLiteral("ARTI_COD STARTING WITH '%1'").arg(letra);
        const QString orden = nuevos + QStringLiteral(" ORDER BY ARTI_COD");
        FilasCrudas arti = lea_filas(dm.Velmora, QStringLiteral("ARTICULO"), orden);
        FilasCrudas barras = lea_filas(dm.Velmora, QStringLiteral("BARRAS_ARTICULO"), orden);
        FilasCrudas unidades = lea_filas(dm.Velmora, QStringLiteral("UNIDAD_ARTICULO"), orden);
        const auto borre = [&] {
            FbTransaction d(dm.Velmora);
            dm.Velmora.execute(QStringLiteral("DELETE FROM UNIDAD_ARTICULO WHERE ") + nuevos);
            dm.Velmora.execute(QStringLiteral("DELETE FROM BARRAS_ARTICULO WHERE ") + nuevos);
            dm.Velmora.execute(QStringLiteral("DELETE FROM ARTICULO WHERE ") + nuevos);
            d.commit();
        };
        borre();
        const double crudo_ms = inserte_crudo(dm.Velmora, {&arti, &barras, &unidades});
        borre();
        const double lineal_ms = inserte_por_linea(dm.Velmora, {&arti, &barras, &unidades},
                                                   "SELECT ARTI_DES, ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = ?",
                                                   QStringLiteral("ARTI_COD"));
        t_import.push_back(import_ms);
        t_crudo.push_back(crudo_ms);
        t_lineal.push_back(lineal_ms);
        pares_crudo.push_back(razon(import_ms, crudo_ms));
        pares_lineal.push_back(razon(import_ms, lineal_ms));
        std::printf("round %d: article import of %d lines (%zu article, %zu bar-code and %zu unit rows), one transaction, "
                    "one write statement per line, %.2f statements a line %.0f ms | bare client, same rows, same triggers, "
                    "each statement prepared once, one transaction %.0f ms | ratio %.2f | bare client line by line with "
                    "the line's article check %.0f ms, ratio %.2f | peak %.0f MB\n",
                    ronda, lineas_articulos, arti.filas.size(), barras.filas.size(), unidades.filas.size(),
                    double(sentencias) / lineas_articulos, import_ms, crudo_ms, pares_crudo.back(), lineal_ms,
                    pares_lineal.back(), pico_memoria_mb());
        std::fflush(stdout);
    }
    const auto mejor = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("articles, best of %d: import %.0f ms | bare client table by table %.0f ms, ratio %.2f (median of the "
                "rounds' pairs %.2f) | bare client line by line %.0f ms, ratio %.2f (median of pairs %.2f)\n",
                rondas, mejor(t_import), mejor(t_crudo), razon(mejor(t_import), mejor(t_crudo)), mediana(pares_crudo),
                mejor(t_lineal), razon(mejor(t_import), mejor(t_lineal)), mediana(pares_lineal));

    // Opening stock over the articles that keep plain stock.
    QStringList codigos;
    for (const auto &f : dm.Velmora.select(QStringLiteral("SELECT ARTI_COD FROM ARTICULO WHERE ARTI_EXIST = 'B' AND "
                                                          "ARTI_COD STARTING WITH 'A' ORDER BY ARTI_COD")))
        codigos << f[0].toString();
    a.ruta = escriba(inst.tmp.path() + QStringLiteral("/saldos.csv"), [&](int i) {
        return QStringLiteral("%1,%2,,%3\r\n").arg(codigos[(i - 1) % codigos.size()]).arg(1 + i % 9).arg(100 + i % 50).toLatin1();
    }, lineas_saldos);
    const auto documento = [&] {
        TImportacionInventario::Documento d;
        d.fecha = QDate::currentDate();
        d.prefijo = QStringLiteral("EN00");
        d.numero = dm.Velmora.scalar(QStringLiteral("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = 11 AND PREF_PRE = 'EN00'"))
                       .toString();
        d.bodega = QStringLiteral("01");
        d.ivainc = QStringLiteral("N");
        return d;
    };
    // The checks the import asks the engine for each line (the article by code or bar code, its
    // unit's factor, its taxes), recorded once from a run of its own: the second baseline runs
    // exactly these cursors on the bare client before it inserts the rows.
    std::vector<Cursor> chequeos, resto;
    {
        std::vector<Cursor> *destino = &chequeos;
        TImportacionInventario grabada;
        grabada.progreso = [&](int porcentaje, const QString &) {
            if (porcentaje == 100) destino = &resto; // the file is read: the save's own reads are not the lines' checks
        };
        TImportacionInventario::Documento d = documento();
        if (!TImportacionInventario::revise_documento(d).isEmpty()) return 1;
        fbObserveCursores(grabador(&destino));
        const auto s = grabada.importe(TImportacionInventario::Saldos, TImportacionInventario::mapeo(3), a, d);
        fbObserveCursores({});
        // The metadata is read once a process, by the first run only: the timed runs do not ask it.
        chequeos.erase(std::remove_if(chequeos.begin(), chequeos.end(),
                                      [](const Cursor &c) { return c.sql.contains("RDB$"); }),
                       chequeos.end());
        if (!qEnvironmentVariableIsEmpty("VOLCADO")) {
            QHash<QByteArray, int> n;
            for (const Cursor &c : chequeos) ++n[c.sql];
            for (auto it = n.cbegin(); it != n.cend(); ++it) std::fprintf(stderr, "check %6d %s\n", it.value(), it.key().left(150).constData());
        }
        if (!s.grabado) {
            std::fprintf(stderr, "opening stock FAILED\n");
            return 1;
        }
    }
    Reproduccion reproduccion(dm.Velmora.attachment());
    std::vector<double> t_saldos, t_crudo_saldos, t_chequeos, pares_saldos, pares_chequeos;
    for (int ronda = 1; ronda <= rondas; ++ronda) {
        TImportacionInventario::Documento d = documento();
        if (!TImportacionInventario::revise_documento(d).isEmpty()) return 1;
        QElapsedTimer t;
        FbConteoSentencias conteo;
        t.start();
        const auto s = imp.importe(TImportacionInventario::Saldos, TImportacionInventario::mapeo(3), a, d);
        const double saldos_ms = t.nsecsElapsed() / 1e6;
        const int sentencias = conteo.total();
        volcado(conteo);
        if (!s.grabado) {
            std::fprintf(stderr, "opening stock FAILED\n");
            return 1;
        }
        const DocumentoInventario &doc = documento_entrada();
        FilasCrudas cab = lea_filas(dm.Velmora, doc.encabezado, doc.columna_id, s.id_entrada);
        FilasCrudas det = lea_filas(dm.Velmora, doc.detalle, doc.columna_id, s.id_entrada);
        const auto renumere = [&] {
            const int nuevo = inv.nuevo_id(11);
            cambie(cab, doc.columna_id, QByteArray::number(nuevo));
            cambie(det, doc.columna_id, QByteArray::number(nuevo));
            cambie(cab, doc.columna_numero, QByteArray("9") + QByteArray::number(nuevo).rightJustified(5, '0'));
        };
        renumere();
        const double crudo_saldos_ms = inserte_crudo(dm.Velmora, {&cab, &det});
        renumere();
        t.restart();
        ITransaction *lectura = reproduccion.inicie();
        const long filas_chequeos = reproduccion.abra(chequeos, lectura);
        reproduccion.termine(lectura);
        const double solo_chequeos_ms = t.nsecsElapsed() / 1e6;
        const double chequeos_ms = solo_chequeos_ms + inserte_crudo(dm.Velmora, {&cab, &det});
        t_saldos.push_back(saldos_ms);
        t_crudo_saldos.push_back(crudo_saldos_ms);
        t_chequeos.push_back(chequeos_ms);
        pares_saldos.push_back(razon(saldos_ms, crudo_saldos_ms));
        pares_chequeos.push_back(razon(saldos_ms, chequeos_ms));
        std::printf("round %d: opening stock of %d lines read, checked and saved as one entry, %.2f statements a line "
                    "%.0f ms | bare client, the same header and %zu line rows, same triggers, each statement prepared "
                    "once, one transaction %.0f ms | ratio %.2f | bare client asking first the lines' %zu checks "
                    "(%ld rows) the import asks (%.0f ms), then the same rows %.0f ms, ratio %.2f | peak %.0f MB\n",
                    ronda, lineas_saldos, double(sentencias) / lineas_saldos, saldos_ms, det.filas.size(),
                    crudo_saldos_ms, pares_saldos.back(), chequeos.size(), filas_chequeos, solo_chequeos_ms, chequeos_ms,
                    pares_chequeos.back(), pico_memoria_mb());
        std::fflush(stdout);
    }
    std::printf("opening stock, best of %d: import %.0f ms | bare client inserts %.0f ms, ratio %.2f (median of the "
                "rounds' pairs %.2f) | bare client with the lines' checks %.0f ms, ratio %.2f (median of pairs %.2f)\n",
                rondas, mejor(t_saldos), mejor(t_crudo_saldos), razon(mejor(t_saldos), mejor(t_crudo_saldos)),
                mediana(pares_saldos), mejor(t_chequeos), razon(mejor(t_saldos), mejor(t_chequeos)),
                mediana(pares_chequeos));
    return 0;
}
