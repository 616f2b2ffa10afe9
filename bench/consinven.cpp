// Speed of the stock-by-warehouse calculation (EXISTENCIAS_DESDE_HASTA per article and warehouse,
// folded into one row per article) on the 100,000-article demo, against isql-fb running the same
// call with its output discarded.
// Usage: bench/consinven [LOCATION [ROUNDS]] (default: a fresh temporary demo of 100,000 articles;
// one round).

#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"
#include "stock/consinven.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    InstalacionBench inst(argc, argv, 100000);
    const QString base = inst.location + QStringLiteral("/datos/01/velmora.fdb");
    FbConnection conn;
    conn.setDatabase(base);
    conn.setUser(QStringLiteral("SYSDBA"));
    conn.setPassword(QStringLiteral("masterkey"));
    conn.connect();
    TConsultaInventario c(conn);
    c.corte = QDate::currentDate();
    c.bodega_desde = QStringLiteral("00");
    c.bodega_hasta = QStringLiteral("ZZ");

    // The same call with its values written in, for isql-fb.
    QString sql = c.sentencia();
    const QVariantList p = c.parametros();
    sql.replace(sql.indexOf(QLatin1Char('?')), 1, QStringLiteral("'%1'").arg(p.at(0).toDate().toString(QStringLiteral("yyyy/MM/dd"))));
    for (int i = 1; i < p.size(); ++i) {
        const QString v = p.at(i).metaType().id() == QMetaType::Int ? p.at(i).toString() : QStringLiteral("'%1'").arg(p.at(i).toString());
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, v);
    }
    const QString script = inst.tmp.path() + QStringLiteral("/q.sql");
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write((sql + QStringLiteral(";\n")).toUtf8());
    }
    const QStringList isql = {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                              QStringLiteral("masterkey"), QStringLiteral("-ch"), QStringLiteral("ISO8859_1"),
                              QStringLiteral("-i"), script, base};
    double programa = 0, baseline = 0;
    int filas = 0, bodegas = 0;
    const int rondas = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 1;
    for (int r = 0; r < rondas; ++r) {
        // isql-fb first: its run also brings the database into the file cache.
        QProcess q;
        q.setStandardOutputFile(QStringLiteral("/dev/null"));
        q.setStandardErrorFile(QStringLiteral("/dev/null"));
        QElapsedTimer t;
        t.start();
        q.start(QStringLiteral("isql-fb"), isql);
        q.waitForFinished(1800000);
        baseline += t.nsecsElapsed() / 1e6;
        t.restart();
        const PivoteBodegas piv = c.calcule();
        programa += t.nsecsElapsed() / 1e6;
        filas = int(piv.filas().size());
        bodegas = int(piv.bodegas().size());
    }
    programa /= rondas;
    baseline /= rondas;
    std::printf("stock by warehouse, %d articles x %d warehouses: calculation %.0f ms (procedure and pivot); "
                "isql-fb to /dev/null %.0f ms; ratio %.2f; peak memory of this process %.0f MB\n",
                filas, bodegas, programa, baseline, razon(programa, baseline), pico_memoria_mb());
    return 0;
}
