#include "platform/errorlog.h"
#include "platform/apppath.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QFile>

QString ErrorLog::path()
{
    if (!s_folder.isEmpty()) return AppPath::join(s_folder, QStringLiteral("\\ERRORES.TXT"));
    // Without an application folder the log goes to the user's data folder, never to whatever
    // the current folder happens to be.
    const QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/Corvane/Velmora2026");
    QDir().mkpath(datos);
    return datos + QStringLiteral("/ERRORES.TXT");
}

bool ErrorLog::append(const QString &message)
{
    QFile f(path());
    if (!f.open(QIODevice::Append | QIODevice::Text)) return false;
    const QDateTime now = QDateTime::currentDateTime();
    QString line = now.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(',') +
                   now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(',') + s_user + QLatin1Char(',') +
                   QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    return f.write(line.toUtf8()) > 0;
}
