// Speed of the account ledger Tfauxiliar's core: an account with 100,000 voucher lines in one
// period, in a year of vouchers; the opening balance (saldo_cuenta) and the rows of
// AUXILIAR_CUENTA_MES (time to the first 1,000-row packet and to all rows), against isql-fb
// running the same two statements to /dev/null. Usage: bench/auxiliar [LOCATION] (default: a
// fresh temporary demo to which the lines are added).

#include "accounting/auxiliar.h"
#include "accounting/dmcnt.h"
#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/dialogservice.h"
#include "platform/fbenvironment.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {
// 1,000 vouchers of 100 lines on 110505 in July, and 200 vouchers of 10 lines on other accounts
// (one of them 110505) in every other month: the year the ledger reads from.
const char *kLlenado = R"(EXECUTE BLOCK AS
DECLARE i INTEGER; DECLARE j INTEGER; DECLARE m INTEGER; DECLARE id INTEGER; DECLARE f CHAR(8);
BEGIN
  m = 1;
  WHILE (m <= 12) DO
  BEGIN
    i = 0;
    WHILE (i < IIF(m = 7, 1000, 200)) DO
    BEGIN
      id = GEN_ID(GEN_COMPROBANTE, 1);
      f = '2025' || LPAD(m, 2, '0') || LPAD(MOD(i, 28) + 1, 2, '0');
      INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA, ENCO_CONCEPTO, ENCO_USUARIO)
        VALUES (:id, 'CD', '02', LPAD(:id, 6, '0'), :f, 'CARGA DE PRUEBA', 'ADMIN');
      j = 0;
      WHILE (j < IIF(m = 7, 100, 10)) DO
      BEGIN
        INSERT INTO COMPROBANTE_DETALLE (ENCO_CONSEC, CODE_ITEM, CUEN_COD, CODE_CONCEPTO, CODE_REFER, CODE_DEBITO, CODE_CREDITO)
          VALUES (:id, :j + 1, IIF(:m = 7 OR :j = 0, '110505', IIF(MOD(:j, 2) = 0, '111005', '143505')), 'LINEA DE PRUEBA', 'REF',
                  IIF(MOD(:j, 2) = 0, 1000 + :j, 0), IIF(MOD(:j, 2) = 1, 1000 + :j, 0));
        j = j + 1;
      END
      i = i + 1;
    END
    m = m + 1;
  END
END)";

// Fills the placeholders from left to right so that isql-fb, which binds no parameters, can run
// the same statement. With '110505', '2025' and 7, AUXILIAR_CUENTA_MES(?, ?, ?) becomes
// AUXILIAR_CUENTA_MES('110505', '2025', 7). The arguments must come in the order of the question
// marks.
QString literal(const QString &sql, const QVariantList &args)
{
    QString s = sql;
    for (const QVariant &a : args) {
        // Searching from the start finds the next open placeholder, because the earlier ones have
        // already been replaced.
        const int i = s.indexOf(QLatin1Char('?'));
        // Only an int goes in bare; other types are quoted, so the year, held as a string, stays a
        // character literal.
        const QString v = a.metaType().id() == QMetaType::Int ? a.toString() : QLatin1Char('\'') + a.toString() + QLatin1Char('\'');
        s.replace(i, 1, v);
    }
    return s;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    DialogService::install(std::make_unique<UnattendedDialogService>());
    InstalacionBench inst(argc, argv, 50);
    Tfdm dm;
    Tprincipal core(inst.argumentos());
    if (core.arranque() != Tprincipal::Resultado::Exito) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    Tfdmcnt cnt;
    // Only the fresh temporary demo is filled. With a LOCATION given, the run measures the lines
    // that database already holds and adds none.
    if (argc <= 1) {
        QElapsedTimer t;
        t.start();
        // The vouchers of the block carry type CD and prefix 02, so the pair is registered before
        // they are inserted.
        dm.Velmora.execute(QStringLiteral("INSERT INTO PREFIJOS_CONTA (TICO_COD, PRCO_PREF) VALUES ('CD', '02')"));
        dm.Velmora.executeImmediate(QString::fromLatin1(kLlenado));
        // July gives 1,000 x 100 = 100,000 lines and the other eleven months 11 x 200 x 10 =
        // 22,000. Changing the loop limits in kLlenado means changing this text too.
        std::printf("122,000 voucher lines added in %.1f s\n", t.elapsed() / 1000.0);
    }
    const QString base = inst.location + QStringLiteral("/datos/01/velmora.fdb");
    fdmcnt->ano_contable = QStringLiteral("2025");
    // Period 6 goes with the month 7 passed in argsMov and with the 2025/07 of the report; change
    // them together. Year and period are set before compone_fecha(1), which is handed neither.
    fdmcnt->periodo_contable = 6;
    const QVariantList argsSaldo{QStringLiteral("110505"), fdmcnt->compone_fecha(1)};
    const QVariantList argsMov{QStringLiteral("110505"), QStringLiteral("2025"), 7};
    const QString script = inst.tmp.path() + QStringLiteral("/q.sql");
    {
        // The inner scope closes the file, so its buffered text is on disk before isql-fb reads
        // it.
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        // isql-fb needs a semicolon after each statement. Both go in one script, so its single
        // time covers the balance and the rows together.
        f.write((literal(QStringLiteral("SELECT * FROM SALDO_CUENTA(?, ?)"), argsSaldo) + QStringLiteral(";\n") +
                 literal(QStringLiteral("SELECT * FROM AUXILIAR_CUENTA_MES(?, ?, ?) ORDER BY FECHA"), argsMov) +
                 QStringLiteral(";\n"))
                    .toUtf8());
    }
    double saldo = 0, primero = 0, todo = 0, isql = 0;
    int filas = 0;
    const int rondas = 3;
    for (int r = 0; r < rondas; ++r) {
        // A new object each round makes the rows be fetched again instead of found already loaded.
        // Creating and opening it stays outside the timer.
        Tauxiliar a(Tauxiliar::Clase::Local);
        fdmcnt->cuenta_consulta = QStringLiteral("110505");
        a.abra();
        QElapsedTimer t;
        t.start();
        // Times the opening balance alone; this reading is not part of the two figures below, as
        // the timer restarts after it.
        a.saldo_inicial = dm.Velmora.scalar(QStringLiteral("SELECT * FROM SALDO_CUENTA(?, ?)"), argsSaldo).toDouble();
        saldo += t.nsecsElapsed() / 1e6;
        t.restart();
        a.recalcule(); // the opening balance again and the first packet of rows
        primero += t.nsecsElapsed() / 1e6;
        a.movimientos.fetchAll();
        todo += t.nsecsElapsed() / 1e6;
        // Counted after fetchAll, when the later packets are in as well.
        filas = a.movimientos.recordCount();

        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/null"));
        // Restarted before the process starts, so the isql-fb figure also includes launching it
        // and connecting to the database.
        t.restart();
        p.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                            QStringLiteral("masterkey"), QStringLiteral("-ch"), QStringLiteral("ISO8859_1"),
                                            QStringLiteral("-i"), script, base});
        // Waits up to ten minutes; Qt's default of 30 seconds could cut a slow run short.
        p.waitForFinished(600000);
        isql += t.nsecsElapsed() / 1e6;
    }
    // The sums become plain means, so one slow round out of three moves the result by a third of
    // its excess.
    saldo /= rondas;
    primero /= rondas;
    todo /= rondas;
    isql /= rondas;
    std::printf("Tfauxiliar, 110505 in 2025/07: %d rows; opening balance %.1f ms; balance and first 1,000-row packet %.1f ms; "
                "balance and all rows %.1f ms; isql-fb (both statements to /dev/null) %.1f ms\n",
                filas, saldo, primero, todo, isql);
    // Both sides of the first ratio cover the balance and all the rows; above 1 the program took
    // longer than isql-fb. The second sets only the first packet against the full isql-fb run.
    std::printf("ratio all rows / isql-fb %.2f, first packet / isql-fb %.2f; peak memory %.0f MB\n", razon(todo, isql),
                razon(primero, isql), pico_memoria_mb());
    return 0;
}
