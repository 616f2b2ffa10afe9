// Speed of batch codes 110 (stock with warehouse detail) and 111 (stock and cost), to CSV, on the
// demo's articles in 10 warehouses: the program started with the batch code to its written file
// and exit, against isql-fb running the same final statement (arguments written in) with its
// output discarded; each with its cost per thousand rows, to compare catalogue sizes. The
// inventory analysis sheet and the article catalog, which no batch code reaches, run their dialogs'
// export to CSV in this process against isql-fb on the same final statement.
// Usage: bench/informes [LOCATION | --articles=N] [ROUNDS] (default: a fresh temporary demo with
// 100,000 articles, or N, then stock of every article in every one of 10 warehouses; one round).

#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"
#include "reports/ejecucioninforme.h"
#include "reports/rngcatalogo.h"
#include "reports/rngexistencias.h"
#include "reports/rngplanilla.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>

namespace {
// Ten warehouses, each holding every article once in the ledger.
void diez_bodegas(const QString &base)
{
    FbConnection c;
    c.setDatabase(base);
    c.setUser(QStringLiteral("SYSDBA"));
    c.connect();
    for (int b = 1; b <= 10; ++b)
        c.execute(QStringLiteral("UPDATE OR INSERT INTO BODEGA (BODE_COD, BODE_NOM, SUCU_ID) VALUES (?, ?, 0) MATCHING (BODE_COD)"),
                  {QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0')), QStringLiteral("BODEGA %1").arg(b)});
    QElapsedTimer t;
    t.start();
    const int n = c.execute(QStringLiteral(
        "INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_CANT, MVAR_COSTO, MVAR_AFECTACOSTO) "
        "SELECT A.ARTI_COD, B.BODE_COD, CURRENT_DATE - 1, 11, 7, 1000, 'N' FROM ARTICULO A CROSS JOIN BODEGA B "
        "WHERE NOT EXISTS (SELECT 1 FROM MOVIMIENTO_ARTICULO M WHERE M.ARTI_COD = A.ARTI_COD AND M.BODE_COD = B.BODE_COD)"));
    std::printf("%d ledger rows added for 10 warehouses in %.1f s\n", n, t.elapsed() / 1000.0);
}

double corra(const QString &programa, const QStringList &args, const QString &salida = QString())
{
    QProcess p;
    p.setStandardOutputFile(salida.isEmpty() ? QStringLiteral("/dev/null") : salida);
    p.setStandardErrorFile(QStringLiteral("/dev/null"));
    QElapsedTimer t;
    t.start();
    p.start(programa, args);
    p.waitForFinished(1800000);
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
    const bool nueva = argc <= 1 || QByteArray(argv[1]).startsWith("--articles=");
    const int articulos = argc > 1 && nueva ? std::max(1, QByteArray(argv[1]).mid(11).toInt()) : 100000;
    InstalacionBench inst(nueva ? 1 : argc, argv, articulos);
    const QString base = inst.location + QStringLiteral("/datos/01/velmora.fdb");
    if (nueva) diez_bodegas(base);
    const int rondas = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 1;
    const QString velmora = QCoreApplication::applicationDirPath() + QStringLiteral("/../velmora");

    // The two reports as the batch run sets them: 110 with warehouse detail, 111 with warehouse
    // detail, reserved stock taken off and articles without stock.
    EstadoRango existencias;
    existencias.marque(QStringLiteral("Ckdetalle"));
    EstadoRango costos;
    for (const char *c : {"Ckdetalle", "CkReserva", "ckcero"}) costos.marque(QString::fromLatin1(c));
    const struct
    {
        const char *codigo, *nombre;
        QString sql;
    } informes[] = {{"110", "stock with warehouse detail", RangoExistencias().sentencia(existencias).comoTexto()},
                    {"111", "stock and cost", RangoCostos().sentencia(costos).comoTexto()}};
    for (const auto &i : informes) {
        const QString script = inst.tmp.path() + QStringLiteral("/q%1.sql").arg(QLatin1String(i.codigo));
        {
            QFile f(script);
            f.open(QIODevice::WriteOnly);
            f.write((i.sql + QStringLiteral(";\n")).toUtf8());
        }
        const QString csv = inst.tmp.path() + QStringLiteral("/informe%1.csv").arg(QLatin1String(i.codigo));
        const QStringList lote = {QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"), QStringLiteral("masterkey"),
                                  inst.location, QString(), QLatin1String(i.codigo), csv, QStringLiteral("CSV"), QStringLiteral("S")};
        const QStringList isql = {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                  QStringLiteral("masterkey"), QStringLiteral("-ch"), QStringLiteral("ISO8859_1"),
                                  QStringLiteral("-i"), script, base};
        double programa = 0, baseline = 0;
        // isql-fb first: its run also brings the database into the file cache for the program's.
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
        std::printf("batch %s (%s), %d rows to CSV: program %.0f ms (start-up, query, file, exit), %.2f ms per 1,000 rows; "
                    "isql-fb to /dev/null %.0f ms, %.2f ms per 1,000 rows; ratio %.2f; peak memory of this process %.0f MB\n",
                    i.codigo, i.nombre, filas, programa, filas > 0 ? programa * 1000 / filas : 0.0, baseline,
                    filas > 0 ? baseline * 1000 / filas : 0.0, razon(programa, baseline), pico_memoria_mb());
        std::fflush(stdout);
    }

    // The analysis sheet of the last 30 days (the ledger rows above are dated yesterday) and the
    // article catalog with every range at its defaults, each through its dialog's export.
    FbConnection c;
    c.setDatabase(base);
    c.setUser(QStringLiteral("SYSDBA"));
    c.connect();
    EstadoRango hoja;
    hoja.fechaFin = QDate::currentDate();
    hoja.fechaIni = hoja.fechaFin.addDays(-30);
    const RangoAnalisisInve analisis;
    const RangoArticulos catalogo;
    const struct
    {
        const char *nombre, *archivo;
        const TRangoInforme &def;
        EstadoRango estado;
    } dialogos[] = {{"analysis sheet", "analisis", analisis, hoja}, {"article catalog", "articulos", catalogo, EstadoRango()}};
    for (const auto &d : dialogos) {
        const QString script = inst.tmp.path() + QStringLiteral("/q%1.sql").arg(QLatin1String(d.archivo));
        {
            QFile f(script);
            f.open(QIODevice::WriteOnly);
            f.write((d.def.sentencia(d.estado).comoTexto() + QStringLiteral(";\n")).toUtf8());
        }
        const QStringList isql = {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                  QStringLiteral("masterkey"), QStringLiteral("-ch"), QStringLiteral("ISO8859_1"),
                                  QStringLiteral("-i"), script, base};
        double programa = 0, baseline = 0;
        int filas = 0;
        for (int r = 0; r < rondas; ++r) {
            baseline += corra(QStringLiteral("isql-fb"), isql);
            TEjecucionInforme run(d.def, c);
            run.archivo = inst.tmp.path() + QStringLiteral("/%1.csv").arg(QLatin1String(d.archivo));
            run.formato = QStringLiteral("CSV");
            EstadoRango e = d.estado;
            QElapsedTimer t;
            t.start();
            run.ejecute(e, true);
            programa += t.nsecsElapsed() / 1e6;
            filas = run.filas();
        }
        programa /= rondas;
        baseline /= rondas;
        std::printf("%s, %d rows to CSV: dialog run %.0f ms (query, file), %.2f ms per 1,000 rows; isql-fb to "
                    "/dev/null %.0f ms (start-up included); ratio %.2f\n",
                    d.nombre, filas, programa, filas > 0 ? programa * 1000 / filas : 0.0, baseline, razon(programa, baseline));
        std::fflush(stdout);
    }
    return 0;
}
