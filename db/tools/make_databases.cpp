// make-databases LOCATION [--articles N] [--user U] [--password P]
// Creates LOCATION/datos/general.fdb and LOCATION/datos/01/velmora.fdb from scratch with the
// demo company. Existing files are refused, so a demo is never overwritten by accident.

#include "db/schema.h"
#include "platform/dberror.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty() || args.first().startsWith(QLatin1String("-"))) {
        std::fprintf(stderr, "usage: make-databases LOCATION [--articles N] [--user U] [--password P]\n");
        return 2;
    }
    // A local folder is made absolute; a server's "host/port:path" is taken as written.
    QString location = args.takeFirst();
    if (!location.contains(QLatin1Char(':'))) location = QFileInfo(location).absoluteFilePath();
    DemoData::Options o;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (args.isEmpty()) {
            std::fprintf(stderr, "missing value for %s\n", qPrintable(a));
            return 2;
        }
        const QString v = args.takeFirst();
        if (a == QLatin1String("--articles")) o.articles = v.toInt();
        else if (a == QLatin1String("--user")) o.user = v;
        else if (a == QLatin1String("--password")) o.password = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(a));
            return 2;
        }
    }
    if (QFileInfo::exists(location + QStringLiteral("/datos/general.fdb"))) {
        std::fprintf(stderr, "%s/datos/general.fdb already exists\n", qPrintable(location));
        return 1;
    }
    QElapsedTimer reloj;
    reloj.start();
    try {
        FbEnvironment::prepare();
        DemoData::create(location, o);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", FbConnection::errorText(e).toLocal8Bit().constData());
        return 1;
    }
    std::printf("created %s/datos/general.fdb and %s/datos/%s/velmora.fdb (%d articles) in %.1f s\n",
                qPrintable(location), qPrintable(location), qPrintable(o.company), o.articles,
                reloj.elapsed() / 1000.0);
    return 0;
}
