// Speed of saving a physical count: a confirmed adjustment of 10,000 lines on the 100,000-article
// demo company, saved (header, lines and their stock rows in one transaction) and posted in both
// books. The baseline inserts the same header and lines again under a new id through the
// data-access layer (each statement prepared once, one transaction), so the same triggers write
// the same ledger rows. Prints both times and their ratio.
// Usage: bench/ajuste [LOCATION] (default: a fresh temporary demo with --articles 100000).

#include "accounting/dmcnt.h"
#include "bench/instalacion.h"
#include "bench/medida.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbenvironment.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/ajuste.h"
#include "stock/dminv.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform when constructed. A platform or
    // display already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FbEnvironment::prepare();
    DialogService::install(std::make_unique<UnattendedDialogService>());
    // lineas is an upper limit: the select takes the first 10,000 matching articles, and the
    // report prints how many it really got.
    const int articulos = 100000, lineas = 10000;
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
    Tfdmcnt cnt;

    // The ordering by code makes repeated runs on the same data count the same articles.
    const auto filas = dm.Velmora.select(QStringLiteral("SELECT FIRST %1 ARTI_COD, ARTI_UNIDAD, ARTI_DES FROM ARTICULO WHERE "
                                                        "ARTI_EXIST = 'B' ORDER BY ARTI_COD")
                                             .arg(lineas));
    TCapturaDocumento doc(definicion_ajuste());
    if (!doc.abra()) return 1;
    doc.aplique_prefijo(QStringLiteral("0000"));
    doc.asigne(QStringLiteral("AJUS_NOAJUSTAR"), QStringLiteral("N"));
    TLineasDocumento::Opciones o;
    // The counts below cycle from 0 to 6, so one line in seven has a new count of zero: 1,429 of
    // 10,000.
    o.admite_cero = true;
    TLineasDocumento reglas(documento_ajuste().lineas, o);
    const QDate hoy = dm.hoy();
    FbQuery saldo(dm.Velmora);
    // Prepared once and bound again for each article; the cursor is closed before the next round.
    // All this preparation happens before the clock starts.
    saldo.prepare(QStringLiteral("SELECT SALDO FROM SALDO_INVENTARIO(?, '01', ?)"));
    int k = 0;
    for (const auto &f : filas) {
        saldo.clearBindings();
        saldo.bindAll({f[0], hoy});
        saldo.open();
        // An article for which the procedure returns no row starts from a balance of 0.
        const double antes = saldo.next() ? saldo.value(0).toDouble() : 0;
        saldo.close();
        // AJUS_EXANT carries today's balance and AJUS_EXNUE the invented count, so most lines
        // record a difference to adjust.
        doc.agregue_linea({{QStringLiteral("AJUS_ITEM"), doc.siguiente_item()}, {QStringLiteral("AJUS_ID"), 0},
                           {QStringLiteral("ARTI_COD"), f[0]}, {QStringLiteral("AJUS_CODBAR"), f[0]},
                           {QStringLiteral("AJDE_DESC"), f[2]}, {QStringLiteral("BODE_COD"), QStringLiteral("01")},
                           {QStringLiteral("AJUS_EXANT"), antes}, {QStringLiteral("AJUS_EXNUE"), double(k++ % 7)},
                           {QStringLiteral("AJUS_UNIDAD"), f[1]}, {QStringLiteral("AJUS_FACTOR"), 1.0},
                           {QStringLiteral("AJDE_ANULADO"), QStringLiteral("N")}});
    }
    auto g = grabacion_ajuste(doc, reglas, false, true);
    QElapsedTimer t;
    double guardado_ms = 0, contabilizado_ms = 0;
    qint64 antes = 0;
    // Set before grabe, since it splits the time as the steps end. The first figure runs from the
    // start of the clock, the second from the end of the step before: ends at 900 ms and 1500 ms
    // give 900 for saving and 600 for posting. Updating antes on each step keeps other steps out
    // of the posting time.
    g->paso_terminado = [&](const QString &paso) {
        const qint64 ahora = t.nsecsElapsed();
        if (paso == QLatin1String("grabacion")) guardado_ms = ahora / 1e6;
        else if (paso == QLatin1String("contabilizacion")) contabilizado_ms = (ahora - antes) / 1e6;
        antes = ahora;
    };
    t.start();
    if (!g->grabe()) {
        std::fprintf(stderr, "save FAILED\n");
        return 1;
    }
    // Read before the id and row count are fetched, so those queries don't add to the whole save.
    const double todo_ms = t.nsecsElapsed() / 1e6;
    const int id = g->id();
    // Counts the stock rows written for this document, to show in the report that the save reached
    // the ledger.
    const int movimientos =
        dm.Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 14 AND MVAR_IDREF = ?"), {id})
            .toInt();

    // The same header and lines again under a new id, through the data-access layer.
    const int nuevo = inv.nuevo_id(14);
    // The nine columns follow the order of the detail insert after its AJUS_ID; change both
    // together.
    const auto lineas_guardadas = dm.Velmora.select(
        QStringLiteral("SELECT AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, AJUS_UNIDAD, AJUS_FACTOR, AJUS_CODBAR, ARTI_COD, "
                       "AJDE_DESC FROM AJUSTES_DETALLE WHERE AJUS_ID = ? ORDER BY AJUS_ITEM"),
        {id});
    QElapsedTimer c;
    c.start();
    {
        FbTransaction tra(dm.Velmora);
        // The number is a 9 followed by the id padded to five digits: id 42 gives 900042.
        dm.Velmora.execute(QStringLiteral("INSERT INTO AJUSTES (AJUS_ID, TIDO_COD, PREF_PRE, AJUS_NUMERO, BODE_COD, AJUS_FECHA, "
                                          "AJUS_NOAJUSTAR, AJUS_PASADA) VALUES (?, 14, '0000', ?, '01', ?, 'N', 3)"),
                           {nuevo, QStringLiteral("9%1").arg(nuevo, 5, 10, QLatin1Char('0')), hoy});
        FbQuery ins(dm.Velmora, tra);
        ins.prepare(QStringLiteral("INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, "
                                   "AJUS_UNIDAD, AJUS_FACTOR, AJUS_CODBAR, ARTI_COD, AJDE_DESC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariantList &l : lineas_guardadas) {
            QVariantList v{nuevo};
            // Appends the nine values one by one, not as a nested list, which with the id makes
            // the ten the insert binds.
            v << l;
            ins.clearBindings();
            ins.bindAll(v);
            ins.execute();
        }
        // Inside the timed part, so the baseline pays for its commit too.
        tra.commit();
    }
    const double crudo_ms = c.nsecsElapsed() / 1e6;
    // The ratio compares the saving step alone with the baseline, not the whole save: 900 ms
    // against 600 ms gives 1.50. Posting is reported apart.
    std::printf("count of %lld lines (%d stock rows) | save %.0f ms | posting (both books, voucher) %.0f ms | whole save "
                "%.0f ms | same header and lines through the data-access layer %.0f ms | ratio save/raw %.2f | peak %.0f MB\n",
                static_cast<long long>(filas.size()), movimientos, guardado_ms, contabilizado_ms, todo_ms, crudo_ms,
                razon(guardado_ms, crudo_ms), pico_memoria_mb());
    return 0;
}
