#include "platform/fbenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <unistd.h>

QString FbEnvironment::prepare()
{
    const QByteArray existing = qgetenv("FIREBIRD");
    if (!existing.isEmpty()) return QString::fromLocal8Bit(existing);

    const QString home = QDir::tempPath() + QStringLiteral("/velmora-firebird3-%1").arg(getuid());
    buildFolder(home, "ServerMode = SuperClassic\n");
    qputenv("FIREBIRD", home.toLocal8Bit());
    return home;
}

void FbEnvironment::buildFolder(const QString &home, const QByteArray &extraConf)
{
    const QString system = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
    QDir().mkpath(home);
    const QStringList entries = QDir(system).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        if (e == QLatin1String("firebird.conf") || e == QLatin1String("intl")) continue;
        const QString link = home + QLatin1Char('/') + e;
        if (!QFileInfo(link).exists()) QFile::link(system + QLatin1Char('/') + e, link);
    }
    // The character-set module must be a real file: the engine refuses one reached by a link.
    QDir().mkpath(home + QStringLiteral("/intl"));
    for (const char *f : {"fbintl.conf", "libfbintl.so"}) {
        const QString target = home + QStringLiteral("/intl/") + QLatin1String(f);
        if (!QFileInfo::exists(target)) {
            QFile::copy(QFileInfo(system + QStringLiteral("/intl/") + QLatin1String(f)).canonicalFilePath(),
                        target + QStringLiteral(".tmp"));
            QFile::rename(target + QStringLiteral(".tmp"), target);
        }
    }
    const QString conf = home + QStringLiteral("/firebird.conf");
    if (!QFileInfo::exists(conf)) {
        QFile src(system + QStringLiteral("/firebird.conf"));
        QByteArray text;
        if (src.open(QIODevice::ReadOnly)) text = src.readAll();
        text += "\n" + extraConf;
        QFile out(conf + QStringLiteral(".tmp"));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(text);
            out.close();
            QFile::rename(conf + QStringLiteral(".tmp"), conf);
        }
    }
}
