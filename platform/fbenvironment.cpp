#include "platform/fbenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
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
// The fresh folder this process made and the lock that tells other processes it is in use.
QString g_fresh;
int g_lock = -1;

QString freshPrefix(const QString &tempDir)
{
    return tempDir + QStringLiteral("/velmora-firebird3-%1-").arg(::getuid());
}

void releaseAtExit()
{
    FbEnvironment::releaseFolder();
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
        // beside it serves this process, so a planted folder cannot lock the user out. It goes
        // when the process ends; ones a killed process left are swept at the next such start.
        sweepStale(QDir::tempPath());
        carpeta = freshFolder(freshPrefix(QDir::tempPath()));
        hold(carpeta);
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

void FbEnvironment::hold(const QString &folder)
{
    releaseFolder();
    const QByteArray lock = QFile::encodeName(folder + QStringLiteral("/velmora.lock"));
    g_lock = ::open(lock.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (g_lock >= 0) ::flock(g_lock, LOCK_EX | LOCK_NB);
    g_fresh = folder;
    static const bool registrado = std::atexit(releaseAtExit) == 0;
    Q_UNUSED(registrado);
}

QString FbEnvironment::heldFolder()
{
    return g_fresh;
}

void FbEnvironment::releaseFolder()
{
    if (g_fresh.isEmpty()) return;
    // Links inside are removed, never followed: only the folder's own entries go.
    QDir(g_fresh).removeRecursively();
    if (g_lock >= 0) ::close(g_lock);
    g_lock = -1;
    g_fresh.clear();
}

int FbEnvironment::sweepStale(const QString &tempDir, int maxAgeSeconds)
{
    const QString prefix = freshPrefix(tempDir);
    const QString base = QFileInfo(prefix).fileName();
    int removed = 0;
    const QStringList names = QDir(tempDir).entryList({base + QStringLiteral("??????")},
                                                     QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString path = tempDir + QLatin1Char('/') + name;
        const QByteArray p = QFile::encodeName(path);
        struct stat st {};
        // Only this user's own real folders, and only once they are old enough.
        if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        if (std::time(nullptr) - st.st_mtime < maxAgeSeconds) continue;
        // A folder whose lock another process holds is in use, however old.
        const int fd = ::open((p + "/velmora.lock").constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
            if (!libre) continue;
        }
        if (QDir(path).removeRecursively()) ++removed;
    }
    return removed;
}
