// Speed of the article search on a 100,000-article demo company: a one-word and a two-word
// description search through TFBuscarti's dataset (time to the first 1,000-row packet and to all
// rows), against isql-fb running the same consulta_articulos_vtas statement to /dev/null.
// Usage: bench/buscarti [LOCATION] (default: a fresh temporary demo with --articles 100000).

#include "bench/instalacion.h"
#include "catalog/buscarti.h"
#include "catalog/dmart.h"
#include "platform/clientdataset.h"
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
// The statement with its arguments written as literals, for isql-fb.
QString literal(const QString &sql, const QVariantList &args)
{
    QString s = sql;
    for (const QVariant &a : args) {
        // Each pass takes the first question mark left, so the arguments must follow the order of
        // the placeholders.
        const int i = s.indexOf(QLatin1Char('?'));
        // An int is written bare and anything else quoted, with inner quotes doubled so that they
        // don't end the literal: O'NEIL becomes 'O''NEIL'.
        const QString v = a.metaType().id() == QMetaType::Int ? a.toString()
                                                               : QLatin1Char('\'') + a.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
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
    InstalacionBench inst(argc, argv, 100000);
    Tfdm dm;
    TfdmArt art;
    Tprincipal core(inst.argumentos());
    if (core.arranque() != Tprincipal::Resultado::Exito) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    const QString base = inst.location + QStringLiteral("/datos/01/velmora.fdb");
    struct Caso
    {
        // nombre only labels the printed row; texto is what is searched.
        const char *nombre, *texto;
    };
    const Caso casos[] = {{"one word", "TORNILLO"}, {"two words", "TORNILLO 1/4"}, {"every article", ""}};
    for (const Caso &c : casos) {
        TBuscarti b;
        // The search is set once per case and kept over its rounds, so the dataset and the isql-fb
        // script are built from the same values.
        b.texto = QString::fromUtf8(c.texto);
        b.modo = 1;
        b.cualquier_palabra = false;
        double primero = 0, todo = 0, isql = 0;
        int filas = 0;
        const int rondas = 3;
        for (int r = 0; r < rondas; ++r) {
            // A new dataset each round starts without rows from the round before. Preparing it is
            // left out of the time, which begins at open().
            ClientDataSet ds;
            b.prepare(ds);
            QElapsedTimer t;
            t.start();
            ds.open();
            primero += t.nsecsElapsed() / 1e6;
            ds.fetchAll();
            todo += t.nsecsElapsed() / 1e6;
            // Read after fetchAll, to count all the rows, and before close().
            filas = ds.recordCount();
            ds.close();

            const QString script = inst.tmp.path() + QStringLiteral("/q.sql");
            QFile f(script);
            // WriteOnly truncates the file, so the script holds just the current statement
            // although every case and round reuses its name.
            f.open(QIODevice::WriteOnly);
            f.write((literal(b.compone_query(), b.argumentos()) + QStringLiteral(";\n")).toUtf8());
            // Closed explicitly because f lives until the end of the round, and isql-fb must find
            // the whole text on disk.
            f.close();
            QProcess p;
            p.setStandardOutputFile(QStringLiteral("/dev/null"));
            // Process start and database connection count in the isql-fb time, while the program's
            // side runs on a connection already open.
            t.restart();
            p.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                                QStringLiteral("masterkey"), QStringLiteral("-ch"), QStringLiteral("ISO8859_1"),
                                                QStringLiteral("-i"), script, base});
            // Allows ten minutes in place of Qt's default 30 seconds.
            p.waitForFinished(600000);
            isql += t.nsecsElapsed() / 1e6;
        }
        primero /= rondas;
        todo /= rondas;
        isql /= rondas;
        // Times are means of the three rounds. A ratio above 1 means the program was slower, and
        // 0.00 is printed if isql-fb has no measured time, which avoids dividing by zero.
        std::printf("%-14s %6d rows: first 1,000-row packet %8.1f ms, all rows %8.1f ms; isql-fb to /dev/null %8.1f ms; "
                    "ratio all rows / isql-fb %.2f, first packet / isql-fb %.2f\n",
                    c.nombre, filas, primero, todo, isql, isql > 0 ? todo / isql : 0.0, isql > 0 ? primero / isql : 0.0);
    }
    return 0;
}
