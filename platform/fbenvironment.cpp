#include "platform/fbenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The per-user runtime folder counts only when it is a real folder of this user.
bool ownFolder(const QByteArray &path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
} // namespace

QString FbEnvironment::prepare()
{
    const QByteArray existing = qgetenv("FIREBIRD");
    if (!existing.isEmpty()) return QString::fromLocal8Bit(existing);

    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString home = ownFolder(runtime)
                             ? QString::fromLocal8Bit(runtime) + QStringLiteral("/velmora-firebird3")
                             : QDir::tempPath() + QStringLiteral("/velmora-firebird3-%1").arg(::getuid());
    QString carpeta = home;
    try {
        privateFolder(home);
    } catch (const Refused &) {
        // Someone else's folder at the predictable name is left alone: a fresh private folder
        // beside it serves this process, so a planted folder cannot lock the user out.
        carpeta = freshFolder(QDir::tempPath() + QStringLiteral("/velmora-firebird3-%1-").arg(::getuid()));
    }
    buildFolder(carpeta, "ServerMode = SuperClassic\n");
    qputenv("FIREBIRD", carpeta.toLocal8Bit());
    return carpeta;
}

QString FbEnvironment::freshFolder(const QString &prefix)
{
    QByteArray plantilla = QFile::encodeName(prefix) + "XXXXXX";
    if (!::mkdtemp(plantilla.data()))
        throw Refused(QStringLiteral("No se pudo crear la carpeta del motor de base de datos %1: %2")
                          .arg(prefix, QString::fromLocal8Bit(::strerror(errno)))
                          .toStdString());
    return QFile::decodeName(plantilla);
}

void FbEnvironment::privateFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) == 0) return;
    const int made = errno;
    struct stat st {};
    if (made != EEXIST || ::lstat(path.constData(), &st) != 0)
        throw Refused(QStringLiteral("No se pudo crear la carpeta del motor de base de datos %1: %2")
                          .arg(folder, QString::fromLocal8Bit(::strerror(made)))
                          .toStdString());
    QString why;
    if (!S_ISDIR(st.st_mode))
        why = QStringLiteral("no es una carpeta");
    else if (st.st_uid != ::getuid())
        why = QStringLiteral("pertenece a otro usuario");
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        why = QStringLiteral("otros usuarios pueden modificarla");
    if (!why.isEmpty())
        throw Refused(QStringLiteral("La carpeta del motor de base de datos %1 no es segura: %2. "
                                     "No se usa; bórrela o corrija sus permisos.")
                          .arg(folder, why)
                          .toStdString());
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
