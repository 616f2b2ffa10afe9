// Speed of a depreciation run: ASSETS assets (straight line, both books) depreciated for one
// month by the program (the run saved, computed by the database, posted into both books and
// turned into the voucher), against the same detail rows and voucher lines inserted raw: each
// statement prepared once, one transaction.
// Usage: bench/depreciacion [LOCATION [ASSETS]] (default: a fresh temporary demo; 10,000 assets).

#include "accounting/activos.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "bench/instalacion.h"
#include "bench/medida.h"
#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/fbenvironment.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

// Times the monthly depreciation of a batch of generated fixed assets and compares it with plain
// inserts of the rows it produced. The program is started in full first, because the run goes
// through its own data modules and connection. Each round then saves a run for a new month through
// Tactivos, reads back the detail and voucher lines it left, and writes them again under a fresh
// run and voucher in one transaction. Both sides use the same connection, and the best time of
// each goes into the final ratio.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    DialogService::install(std::make_unique<UnattendedDialogService>());
    // ASSETS can only be given after LOCATION. Text that is not a number converts to 0 and is
    // raised to 1, so "abc" runs with a single asset.
    const int activos = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 10000;
    InstalacionBench inst(argc, argv, 50);
    Tfdm dm;
    TfdmArt art;
    Tprincipal core(inst.argumentos());
    if (core.arranque() != Tprincipal::Resultado::Exito) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    Tfdmcnt cnt;
    Tcontabilizacion::revisar = nullptr;

    // Takes the assets already in the database out of depreciation, so the generated ones make up
    // the load; the insert below does not name ACFJ_DEP and leaves it to its default.
    dm.Velmora.execute(QStringLiteral("UPDATE ACTIVOS_FIJOS SET ACFJ_DEP = 'N'"));
    // The loop runs inside the server, so creating the assets costs one call instead of one per
    // asset. With I = 7 the row gets code B00000007 and original value 1200007.
    dm.Velmora.execute(QStringLiteral(
        "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
        "INSERT INTO ACTIVOS_FIJOS (ACFJ_COD, ACFJ_DESC, ACFJ_FECING, ACGR_ID, ACFJ_VRORIG, ACFJ_MESDEP, ACFJ_DEPNIIF, ACFJ_RESCATE, "
        "ACFJ_CTACONTA, ACFJ_CTADEPD, ACFJ_CTADEPC, ACFJ_CTANIIF, ACFJ_CTANIIFD, ACFJ_CTANIIFC) VALUES ('B' || LPAD(:I, 8, '0'), "
        "'ACTIVO DE PRUEBA', '2025-01-01', 2, 1200000 + :I, 60, 36, 120000, '152805', '516020', '159220', '152805', '516020', "
        "'159220'); I = I + 1; END END"),
        {activos});

    // Starts above any real time, so the first round always replaces it.
    double mejor = 1e18, mejor_crudo = 1e18;
    const int rondas = 3;
    for (int ronda = 1; ronda <= rondas; ++ronda) {
        CorridaDepreciacion c;
        // A different month each round, so no round repeats a period: round 2 gives 20260228. Day
        // 28 exists in every month.
        c.fecha = QStringLiteral("2026%1").arg(ronda, 2, 10, QLatin1Char('0')) + QStringLiteral("28");
        c.tipo = QStringLiteral("CD");
        c.prefijo = QStringLiteral("01");
        c.concepto = QStringLiteral("DEPRECIACION");
        QElapsedTimer t;
        t.start();
        if (Tactivos::grabe(c) == 0) {
            std::fprintf(stderr, "run FAILED\n");
            return 1;
        }
        // Taken before the queries below, so reading the rows back does not count against the run.
        const double ms = t.nsecsElapsed() / 1e6;
        const int consec = dm.Velmora.scalar(QStringLiteral("SELECT ENCO_CONSEC FROM DEPRECIACION WHERE DEPR_ID = ?"), {c.id}).toInt();

        // The baseline: the same rows again under another run and voucher.
        const QList<QVariantList> detalle = dm.Velmora.select(
            QStringLiteral("SELECT DEDE_ITEM, ACFJ_COD, DEDE_LIBRO, DEDE_VALOR FROM DEPRECIACION_DETALLE WHERE DEPR_ID = ?"), {c.id});
        const QList<QVariantList> local = dm.Velmora.select(
            QStringLiteral("SELECT CODE_ITEM, CUEN_COD, CODE_DEBITO, CODE_CREDITO, ARTI_COD FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"),
            {consec});
        const QList<QVariantList> niif = dm.Velmora.select(
            QStringLiteral("SELECT CODE_ITEM, CUEN_COD, CODE_DEBITO, CODE_CREDITO, ARTI_COD FROM COMPROBANTE_DETALLE_NIIF "
                           "WHERE ENCO_CONSEC = ?"),
            {consec});
        // The rows to copy are already in memory; from here the clock covers new ids, headers,
        // lines and commit.
        t.restart();
        {
            FbTransaction tra(dm.Velmora);
            const int id = dm.Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_DEPRECIA")).toInt();
            dm.Velmora.execute(QStringLiteral("INSERT INTO DEPRECIACION (DEPR_ID, DEPR_FECHA, TICO_COD, PRCO_PREF, DEPR_NIIF) "
                                              "VALUES (?, '20251231', 'CD', '01', 'A')"),
                               {id});
            const QString ins = QStringLiteral("INSERT INTO DEPRECIACION_DETALLE (DEPR_ID, DEDE_ITEM, ACFJ_COD, DEDE_LIBRO, "
                                               "DEDE_PERIODO, DEDE_VALOR) VALUES (?, ?, ?, ?, ?, ?)");
            // The copies carry periods of 1999 (199902 in round 2), which keeps them apart from
            // the 2026 periods of the real runs and from each other.
            for (const QVariantList &r : detalle)
                dm.Velmora.execute(ins, {id, r[0], r[1], r[2], QStringLiteral("1999%1").arg(ronda, 2, 10, QLatin1Char('0')), r[3]});
            const int v = dm.Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_COMPROBA")).toInt();
            dm.Velmora.execute(QStringLiteral("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, "
                                              "ENCO_FECHA) VALUES (?, 'CD', '01', '999999', '20251231')"),
                               {v});
            // Pairs hold pointers, so the row lists are not copied inside the timed part.
            for (const auto &[tabla, filas] : {std::pair{QStringLiteral("COMPROBANTE_DETALLE"), &local},
                                               std::pair{QStringLiteral("COMPROBANTE_DETALLE_NIIF"), &niif}}) {
                const QString s = QStringLiteral("INSERT INTO %1 (ENCO_CONSEC, CODE_ITEM, CUEN_COD, CODE_DEBITO, CODE_CREDITO, ARTI_COD) "
                                                 "VALUES (?, ?, ?, ?, ?, ?)").arg(tabla);
                // The indexes follow the column order of the two voucher queries above; changing
                // one side means changing the other.
                for (const QVariantList &r : *filas) dm.Velmora.execute(s, {v, r[0], r[1], r[2], r[3], r[4]});
            }
            tra.commit();
        }
        // Read after the block closes, so the commit and the end of the transaction object are
        // included.
        const double crudo = t.nsecsElapsed() / 1e6;
        mejor = std::min(mejor, ms);
        mejor_crudo = std::min(mejor_crudo, crudo);
        std::printf("round %d: %d assets, %lld detail rows, %lld + %lld voucher lines | run %.0f ms | raw inserts %.0f ms\n", ronda,
                    activos, static_cast<long long>(detalle.size()), static_cast<long long>(local.size()),
                    static_cast<long long>(niif.size()), ms, crudo);
    }
    // The two minima may come from different rounds: runs of 900, 850 and 870 ms with inserts of
    // 400, 420 and 390 ms compare 850 with 390.
    std::printf("best of %d: run %.0f ms | raw inserts %.0f ms | ratio %.2f | peak memory %.0f MB\n", rondas, mejor, mejor_crudo,
                razon(mejor, mejor_crudo), pico_memoria_mb());
    return 0;
}
