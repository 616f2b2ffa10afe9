#pragma once
// The installation a benchmark runs on: the demo company at the location of the command line,
// or a fresh temporary one of `articulos` articles, and the settings of a throw-away
// application folder.

#include "db/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

struct InstalacionBench
{
    QTemporaryDir tmp;
    QString location;

    InstalacionBench(int argc, char **argv, int articulos)
    {
        location = argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : tmp.path() + QStringLiteral("/loc");
        if (argc <= 1) {
            QElapsedTimer t;
            t.start();
            DemoData::Options o;
            o.articles = articulos;
            DemoData::create(location, o);
            std::printf("demo with %d articles created in %.1f s\n", articulos, t.elapsed() / 1000.0);
        }
        QDir().mkpath(tmp.path() + QStringLiteral("/xdg/Corvane"));
        QDir().mkpath(carpeta());
        qputenv("XDG_CONFIG_DIRS", (tmp.path() + QStringLiteral("/xdg")).toLocal8Bit());
        QSettings s(tmp.path() + QStringLiteral("/xdg/Corvane/Velmora2026.conf"), QSettings::NativeFormat);
        s.setValue(QStringLiteral("Directorio"), carpeta());
        s.setValue(QStringLiteral("ClaveAdministrador"), QStringLiteral("masterkey"));
        s.setValue(QStringLiteral("ClaveK1"), 7);
        s.setValue(QStringLiteral("ClaveK2"), 13);
        s.setValue(QStringLiteral("ClaveK3"), 21);
    }
    // The application folder.
    QString carpeta() const { return tmp.path() + QStringLiteral("/app"); }
    // The program's command line as the demo administrator.
    QStringList argumentos() const
    {
        return {QStringLiteral("velmora"), QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"),
                QStringLiteral("masterkey"), location};
    }
};
