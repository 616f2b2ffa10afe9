// "ERRORES.TXT": in the application folder, and without one in the user's data folder, never in
// the folder the program was started from.

#include "platform/errorlog.h"

#include <QtTest>

// Gives the application, user data and current folders separate temporary directories, then
// appends once with the application folder set and once with it empty, to see where the log lands.
class TstErrorLog : public QObject
{
    Q_OBJECT

private slots:
    void goesToTheApplicationOrTheUsersDataFolder()
    {
        QTemporaryDir tmp;
        const QString app = tmp.path() + QStringLiteral("/app"), datos = tmp.path() + QStringLiteral("/datos"),
                      actual = tmp.path() + QStringLiteral("/actual");
        for (const QString &d : {app, datos, actual}) QVERIFY(QDir().mkpath(d));
        // QStandardPaths takes the data folder from this variable on Unix; its test mode would
        // ignore it, hence the next line.
        qputenv("XDG_DATA_HOME", datos.toLocal8Bit());
        QStandardPaths::setTestModeEnabled(false);
        QVERIFY(QDir::setCurrent(actual));

        ErrorLog::setUser(QStringLiteral("ADMIN"));
        ErrorLog::setFolder(app);
        QVERIFY(ErrorLog::append(QStringLiteral("uno")));
        QVERIFY(QFileInfo::exists(app + QStringLiteral("/ERRORES.TXT")));

        ErrorLog::setFolder(QString());
        QVERIFY(ErrorLog::append(QStringLiteral("dos")));
        QFile f(datos + QStringLiteral("/Corvane/Velmora2026/ERRORES.TXT"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).endsWith(QStringLiteral(",ADMIN,dos\n")));
        // Checked after both appends, so neither may have written here.
        QVERIFY(QDir(actual).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstErrorLog)
#include "tst_errorlog.moc"
