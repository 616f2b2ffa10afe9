// Speed of batch code 120 (the kardex with movement detail, CSV) on one article with 100,000
// movements written through the stock ledger (its triggers keep balances and costs): the program
// started with the batch code to its written file and exit, against isql-fb running the same
// statement (arguments written in) with its output discarded.
// Before it, the ledger's own cost as an article's history grows: blocks of 500 movements of one
// article all on one date (each row added after the date's others), and single back-dated
// movements (the day before the last date, with 200 rows after them) on articles with 1,000 to
// 4,000 earlier rows; milliseconds per movement against the first block or the smallest history.
// Usage: bench/kardex [LOCATION [ROUNDS]] (default: a fresh temporary demo of 20 articles, then
// 100,000 movements of article KARDEX1 from 1 January of this year; one round).

#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"
#include "reports/rngmovimiento.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const QString kArticulo = QStringLiteral("KARDEX1");

// 100,000 movements of one article, in date order (about 300 a day): entries at a changing cost
// in two warehouses and exits, each through the ledger's triggers.
void movimientos(const QString &base, const QDate &desde)
{
    FbConnection c;
    c.setDatabase(base);
    c.setUser(QStringLiteral("SYSDBA"));
    c.connect();
    c.execute(QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, ESAR_COD, ARTI_EXIST, ARTI_COSTO) "
                             "VALUES (?, 'ARTICULO DEL KARDEX', 'UND', '01', 'A', 'B', 100)"),
              {kArticulo});
    QElapsedTimer t;
    t.start();
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100000) DO BEGIN "
        "INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, MVAR_CANT, MVAR_COSTO) "
        "VALUES ('KARDEX1', IIF(MOD(:I, 7) = 0, '02', '01'), DATEADD(DAY, :I / 300, DATE '") +
        desde.toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral("'), IIF(MOD(:I, 3) = 0, 12, 11), :I, 1, IIF(MOD(:I, 3) = 0, -2, 3), IIF(MOD(:I, 3) = 0, NULL, 100 + MOD(:I, 50))); "
                       "I = I + 1; END END"));
    std::printf("100,000 ledger movements of %s written in %.1f s\n", qPrintable(kArticulo), t.elapsed() / 1000.0);
}

// `n` movements of `articulo` from the `i0`-th on, `por_dia` a date from `desde` (0: all on
// `desde`), in one statement and transaction; milliseconds.
double inserte(FbConnection &c, const QString &articulo, const QDate &desde, int i0, int n, int por_dia)
{
    QElapsedTimer t;
    t.start();
    FbTransaction tr(c);
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN WHILE (I < %2) DO BEGIN "
        "INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, MVAR_CANT, MVAR_COSTO) "
        "VALUES ('%3', IIF(MOD(:I, 7) = 0, '02', '01'), DATEADD(DAY, %4, DATE '%5'), IIF(MOD(:I, 3) = 0, 12, 11), :I, 1, "
        "IIF(MOD(:I, 3) = 0, -2, 3), IIF(MOD(:I, 3) = 0, NULL, 100 + MOD(:I, 50) / 3.0)); I = I + 1; END END")
                           .arg(i0)
                           .arg(i0 + n)
                           .arg(articulo)
                           .arg(por_dia > 0 ? QStringLiteral(":I / %1").arg(por_dia) : QStringLiteral("0"))
                           .arg(desde.toString(QStringLiteral("yyyy-MM-dd"))));
    tr.commit();
    return t.nsecsElapsed() / 1e6;
}

void nuevo_articulo(FbConnection &c, const QString &articulo)
{
    c.execute(QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, ESAR_COD, ARTI_EXIST, ARTI_COSTO) "
                             "VALUES (?, 'ARTICULO DEL KARDEX', 'UND', '01', 'A', 'B', 100)"),
              {articulo});
}

// The ledger's cost per movement as the history grows, on articles of their own.
void crecimiento(const QString &base, const QDate &desde)
{
    FbConnection c;
    c.setDatabase(base);
    c.setUser(QStringLiteral("SYSDBA"));
    c.connect();
    const QString mismo = QStringLiteral("KARDEXD%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    nuevo_articulo(c, mismo);
    std::vector<double> bloques;
    for (int b = 0; b < 4; ++b) bloques.push_back(inserte(c, mismo, desde, b * 500, 500, 0) / 500);
    std::printf("same date, blocks of 500 movements of one article on one date:");
    for (size_t b = 0; b < bloques.size(); ++b)
        std::printf(" %zu-%zu: %.3f ms/movement (ratio %.2f);", b * 500, b * 500 + 500, bloques[b], razon(bloques[b], bloques[0]));
    std::printf("\n");
    std::vector<double> atrasados;
    const std::vector<int> historias = {1000, 2000, 4000};
    for (int h : historias) {
        // h rows at 100 a date, then 200 on the last date; then 50 movements on the date before it.
        const QString a = QStringLiteral("KB%1").arg(h) + mismo.mid(7);
        nuevo_articulo(c, a);
        inserte(c, a, desde, 0, h, 100);
        const QDate ultimo = desde.addDays(h / 100 + 1);
        inserte(c, a, ultimo, h, 200, 0);
        atrasados.push_back(inserte(c, a, ultimo.addDays(-1), h + 200, 50, 0) / 50);
    }
    std::printf("back-dated, movements the day before the last date (200 rows after each):");
    for (size_t i = 0; i < historias.size(); ++i)
        std::printf(" %d earlier rows: %.3f ms/movement (ratio %.2f);", historias[i], atrasados[i], razon(atrasados[i], atrasados[0]));
    std::printf("\n");
}

double corra(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.setStandardOutputFile(QStringLiteral("/dev/null"));
    p.setStandardErrorFile(QStringLiteral("/dev/null"));
    QElapsedTimer t;
    t.start();
    p.start(programa, args);
    p.waitForFinished(3600000);
    const double ms = t.nsecsElapsed() / 1e6;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        std::fprintf(stderr, "%s ended with status %d\n", qPrintable(programa), p.exitCode());
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InstalacionBench inst(argc, argv, 20);
    const QString base = inst.location + QStringLiteral("/datos/01/velmora.fdb");
    const QDate hoy = QDate::currentDate(), desde(hoy.year(), 1, 1);
    crecimiento(base, desde);
    if (argc <= 1) movimientos(base, desde);

    // The statement of the batch run: detail, from the start date to the end of this month.
    EstadoRango e;
    e.marque(QStringLiteral("Ckdetalle"));
    e.fechaIni = desde;
    e.fechaFin = QDate(hoy.year(), hoy.month(), 1).addMonths(1).addDays(-1);
    const QString script = inst.tmp.path() + QStringLiteral("/q.sql");
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write((RangoMovimiento(true).sentencia(e).comoTexto() + QStringLiteral(";\n")).toUtf8());
    }
    const QString velmora = QCoreApplication::applicationDirPath() + QStringLiteral("/../velmora");
    const QString csv = inst.tmp.path() + QStringLiteral("/kardex.csv");
    const QStringList lote = {QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"), QStringLiteral("masterkey"),
                              inst.location, QString(), QStringLiteral("120"), csv, QStringLiteral("CSV"), QString(), QString(),
                              desde.toString(QStringLiteral("yyyy/MM/dd"))};
    const QStringList isql = {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), QStringLiteral("masterkey"),
                              QStringLiteral("-ch"), QStringLiteral("ISO8859_1"), QStringLiteral("-i"), script, base};
    double programa = 0, baseline = 0;
    const int rondas = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 1;
    for (int r = 0; r < rondas; ++r) {
        baseline += corra(QStringLiteral("isql-fb"), isql);
        programa += corra(velmora, lote);
    }
    programa /= rondas;
    baseline /= rondas;
    QFile f(csv);
    f.open(QIODevice::ReadOnly);
    int filas = -1;
    while (!f.atEnd()) {
        f.readLine();
        ++filas;
    }
    std::printf("batch 120 kardex with detail, %d rows to CSV: program %.0f ms (start-up, query, file, exit); "
                "isql-fb to /dev/null %.0f ms; ratio %.2f; peak memory of this process %.0f MB\n",
                filas, programa, baseline, razon(programa, baseline), pico_memoria_mb());
    return 0;
}
