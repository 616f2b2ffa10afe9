// Speed of the delimited-file import: a 100,000-line article file (article, bar code and unit
// per line, one transaction, a savepoint per line) and a 10,000-line opening stock (one entry
// saved by the stock-document save). Each baseline is the bare client inserting the same rows
// again (the import's own rows read back, removed and inserted anew), each statement prepared
// once, in one transaction, so the same triggers run. Three rounds; the best of each side counts.
// For the articles a second baseline asks of the engine what the import asks of it: line by line,
// the line's existence check of its article, then its article, bar code and unit rows.
// Usage: bench/importacion [LOCATION] (default: a fresh temporary demo of 10,000 articles).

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

    // Articles, in rounds of their own codes; the best of each side is compared.
    TImportacionInventario imp;
    TImportacionInventario::Archivo a;
    const int rondas = qEnvironmentVariableIntValue("RONDAS") > 0 ? qEnvironmentVariableIntValue("RONDAS") : 5;
    double mejor_import = 1e18, mejor_crudo = 1e18, mejor_lineal = 1e18;
    for (int ronda = 1; ronda <= rondas; ++ronda) {
        const QString letra = QString(QChar(u'A' + ronda)); // B, C, D: codes of no demo article
        a.ruta = escriba(inst.tmp.path() + QStringLiteral("/articulos.csv"), [&](int i) {
            return QStringLiteral("%2%1,ARTICULO IMPORTADO %1,01,01,M1,UND,19,1500.50,IMP%2%1,CAJ,12,11.5\r\n")
                .arg(i, 6, 10, QLatin1Char('0')).arg(letra).toLatin1();
        }, lineas_articulos);
        QElapsedTimer t;
        FbConteoSentencias conteo;
        t.start();
        const auto r = imp.importe(TImportacionInventario::Articulos, TImportacionInventario::mapeo(0), a);
        const double import_ms = t.nsecsElapsed() / 1e6;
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
        std::printf("round %d: article import of %d lines (%zu article, %zu bar-code and %zu unit rows), one transaction, "
                    "one write statement per line %.0f ms | bare client, same rows, same triggers, each statement prepared "
                    "once, one transaction %.0f ms | ratio %.2f | bare client line by line with the line's article "
                    "check %.0f ms, ratio %.2f | peak %.0f MB\n",
                    ronda, lineas_articulos, arti.filas.size(), barras.filas.size(), unidades.filas.size(), import_ms,
                    crudo_ms, razon(import_ms, crudo_ms), lineal_ms, razon(import_ms, lineal_ms), pico_memoria_mb());
        std::fflush(stdout);
        mejor_import = std::min(mejor_import, import_ms);
        mejor_crudo = std::min(mejor_crudo, crudo_ms);
        mejor_lineal = std::min(mejor_lineal, lineal_ms);
    }
    std::printf("articles, best of %d: import %.0f ms | bare client %.0f ms | ratio %.2f | bare client line by line %.0f ms, "
                "ratio %.2f\n",
                rondas, mejor_import, mejor_crudo, razon(mejor_import, mejor_crudo), mejor_lineal,
                razon(mejor_import, mejor_lineal));

    // Opening stock over the articles that keep plain stock.
    QStringList codigos;
    for (const auto &f : dm.Velmora.select(QStringLiteral("SELECT ARTI_COD FROM ARTICULO WHERE ARTI_EXIST = 'B' AND "
                                                          "ARTI_COD STARTING WITH 'A' ORDER BY ARTI_COD")))
        codigos << f[0].toString();
    const QString saldos = escriba(inst.tmp.path() + QStringLiteral("/saldos.csv"), [&](int i) {
        return QStringLiteral("%1,%2,,%3\r\n").arg(codigos[(i - 1) % codigos.size()]).arg(1 + i % 9).arg(100 + i % 50).toLatin1();
    }, lineas_saldos);
    double mejor_saldos = 1e18, mejor_crudo_saldos = 1e18;
    for (int ronda = 1; ronda <= rondas; ++ronda) {
        TImportacionInventario::Documento d;
        d.fecha = QDate::currentDate();
        d.prefijo = QStringLiteral("EN00");
        d.numero = dm.Velmora.scalar(QStringLiteral("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = 11 AND PREF_PRE = 'EN00'"))
                       .toString();
        d.bodega = QStringLiteral("01");
        d.ivainc = QStringLiteral("N");
        if (!TImportacionInventario::revise_documento(d).isEmpty()) return 1;
        a.ruta = saldos;
        QElapsedTimer t;
        FbConteoSentencias conteo;
        t.start();
        const auto s = imp.importe(TImportacionInventario::Saldos, TImportacionInventario::mapeo(3), a, d);
        const double saldos_ms = t.nsecsElapsed() / 1e6;
        volcado(conteo);
        if (!s.grabado) {
            std::fprintf(stderr, "opening stock FAILED\n");
            return 1;
        }
        const DocumentoInventario &doc = documento_entrada();
        FilasCrudas cab = lea_filas(dm.Velmora, doc.encabezado, doc.columna_id, s.id_entrada);
        FilasCrudas det = lea_filas(dm.Velmora, doc.detalle, doc.columna_id, s.id_entrada);
        const int nuevo = inv.nuevo_id(11);
        cambie(cab, doc.columna_id, QByteArray::number(nuevo));
        cambie(det, doc.columna_id, QByteArray::number(nuevo));
        cambie(cab, doc.columna_numero, QByteArray("9") + QByteArray::number(nuevo).rightJustified(5, '0'));
        const double crudo_saldos_ms = inserte_crudo(dm.Velmora, {&cab, &det});
        std::printf("round %d: opening stock of %d lines read, checked and saved as one entry %.0f ms | bare client, the "
                    "same header and %zu line rows, same triggers, each statement prepared once, one transaction %.0f ms | "
                    "ratio %.2f | peak %.0f MB\n",
                    ronda, lineas_saldos, saldos_ms, det.filas.size(), crudo_saldos_ms, razon(saldos_ms, crudo_saldos_ms),
                    pico_memoria_mb());
        std::fflush(stdout);
        mejor_saldos = std::min(mejor_saldos, saldos_ms);
        mejor_crudo_saldos = std::min(mejor_crudo_saldos, crudo_saldos_ms);
    }
    std::printf("opening stock, best of %d: import %.0f ms | bare client %.0f ms | ratio %.2f\n", rondas, mejor_saldos,
                mejor_crudo_saldos, razon(mejor_saldos, mejor_crudo_saldos));
    return 0;
}
