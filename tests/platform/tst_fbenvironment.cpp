// The embedded engine's folder: private to the user, shared by the user's processes, and a
// folder that someone else could have planted files in is never used: a fresh private one is.

#include "platform/fbenvironment.h"

#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

class TstFbEnvironment : public QObject
{
    Q_OBJECT
    QTemporaryDir tmp;

    QString prepareIn(const QString &tempDir, const QByteArray &runtime)
    {
        qunsetenv("FIREBIRD");
        qputenv("TMPDIR", tempDir.toLocal8Bit());
        if (runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime);
        return FbEnvironment::prepare();
    }

private slots:
    void cleanup() { qunsetenv("FIREBIRD"); }

    void folderIsPrivateAndShared()
    {
        // Without a runtime folder: a per-user folder in the temporary folder, made 0700.
        const QString t = tmp.path() + QStringLiteral("/t1");
        QDir().mkpath(t);
        const QString uid = QString::number(::getuid());
        const QString folder = prepareIn(t, QByteArray());
        QCOMPARE(folder, t + QStringLiteral("/velmora-firebird3-") + uid);
        QCOMPARE(qEnvironmentVariable("FIREBIRD"), folder);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/firebird.conf")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/intl/libfbintl.so")));
        // Another process of the same user agrees on it.
        QCOMPARE(prepareIn(t, QByteArray()), folder);

        // With the user's runtime folder: under it.
        const QString run = tmp.path() + QStringLiteral("/run");
        QVERIFY(QDir().mkpath(run));
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(prepareIn(t, run.toLocal8Bit()), run + QStringLiteral("/velmora-firebird3"));
        // A runtime folder others can write is not the user's: the temporary folder is used.
        ::chmod(QFile::encodeName(run).constData(), 0777);
        QCOMPARE(prepareIn(t, run.toLocal8Bit()), folder);
        // A runtime folder that does not exist is no runtime folder either.
        QCOMPARE(prepareIn(t, QByteArray("/nonexistent/run")), folder);
    }

    void plantedFolderIsPassedOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("writable by all") << "0777";
        QTest::newRow("writable by group") << "0770";
        QTest::newRow("other owner") << "owner";
        QTest::newRow("link to a private folder") << "link";
        QTest::newRow("a file") << "file";
    }
    void plantedFolderIsPassedOver()
    {
        QFETCH(QString, kind);
        const QString t = tmp.path() + QStringLiteral("/p-") + QString::number(qHash(kind));
        QVERIFY(QDir().mkpath(t));
        const QString folder = t + QStringLiteral("/velmora-firebird3-") + QString::number(::getuid());
        const QByteArray f = QFile::encodeName(folder);
        if (kind == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(t + QStringLiteral("/elsewhere")));
            QVERIFY(QFile::link(t + QStringLiteral("/elsewhere"), folder));
        } else if (kind == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(folder));
            if (kind == QLatin1String("owner")) {
                if (::getuid() != 0) QSKIP("giving a folder to another owner needs root");
                QCOMPARE(::chown(f.constData(), 65534, 65534), 0);
                ::chmod(f.constData(), 0755);
            } else {
                ::chmod(f.constData(), kind.toUInt(nullptr, 8));
            }
        }
        // The planted folder is passed over: a fresh folder of this user's, mode 0700, serves.
        const QString usada = prepareIn(t, QByteArray());
        QVERIFY2(usada.startsWith(folder + QLatin1Char('-')) && usada.size() == folder.size() + 7, qPrintable(usada));
        QCOMPARE(qEnvironmentVariable("FIREBIRD"), usada);
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(usada).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::getuid());
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QVERIFY(QFileInfo::exists(usada + QStringLiteral("/firebird.conf")));
        QVERIFY(QFileInfo::exists(usada + QStringLiteral("/intl/libfbintl.so")));
        // Nothing was written in the planted one, and the next process gets a fresh one again.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/firebird.conf")));
        QVERIFY(!QFileInfo::exists(t + QStringLiteral("/elsewhere/firebird.conf")));
        const QString otra = prepareIn(t, QByteArray());
        QVERIFY(otra != usada && otra.startsWith(folder + QLatin1Char('-')));
    }
};

QTEST_GUILESS_MAIN(TstFbEnvironment)
#include "tst_fbenvironment.moc"
