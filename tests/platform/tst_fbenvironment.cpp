// The embedded engine's folder: private to the user, shared by the user's processes, and a
// folder that someone else could have planted files in is never used: a fresh private one is.

#include "platform/fbenvironment.h"

#include <QtTest>
#include <sys/stat.h>
#include <sys/time.h>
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
        FbEnvironment::releaseFolder();
        QVERIFY(!QFileInfo::exists(otra));
    }

    // Run by freshFolderGoesWithItsProcess in a process of its own: prepares past a planted
    // folder and ends normally.
    void childPrepares()
    {
        const QString t = qEnvironmentVariable("VELMORA_FBENV_CHILD");
        if (t.isEmpty()) QSKIP("only as the child of freshFolderGoesWithItsProcess");
        prepareIn(t, QByteArray());
        std::exit(0);
    }

    // A start past a planted folder leaves nothing behind when it ends; folders a killed start
    // left are swept at the next such start once a day old, unless a running process holds
    // them; other users' folders and links of the same name are never touched.
    void freshFolderGoesWithItsProcess()
    {
        const QString t = tmp.path() + QStringLiteral("/fin");
        QVERIFY(QDir().mkpath(t));
        const QString uid = QString::number(::getuid());
        const QString planted = t + QStringLiteral("/velmora-firebird3-") + uid;
        QVERIFY(QDir().mkpath(planted));
        ::chmod(QFile::encodeName(planted).constData(), 0777);
        const QString prefix = planted + QLatin1Char('-');
        auto fresh = [&] {
            return QDir(t).entryList({QStringLiteral("velmora-firebird3-") + uid + QStringLiteral("-*")},
                                     QDir::AllEntries | QDir::NoDotAndDotDot);
        };
        auto old = [](const QString &path, int days) {
            const timeval tv[2] = {{time(nullptr) - days * 86400, 0}, {time(nullptr) - days * 86400, 0}};
            QCOMPARE(::lutimes(QFile::encodeName(path).constData(), tv), 0);
        };

        for (int i = 0; i < 3; ++i) {
            QProcess child;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QStringLiteral("VELMORA_FBENV_CHILD"), t);
            e.remove(QStringLiteral("FIREBIRD"));
            child.setProcessEnvironment(e);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childPrepares")});
            QVERIFY(child.waitForFinished(30000));
            QCOMPARE(child.exitCode(), 0);
        }
        QCOMPARE(fresh(), QStringList());

        // What killed starts left: an old one goes, a young one stays, an old one a running
        // process holds stays; another owner's and a link stay.
        const QString viejo = prefix + QStringLiteral("aaaaaa"), joven = prefix + QStringLiteral("bbbbbb"),
                      ajeno = prefix + QStringLiteral("cccccc"), enlace = prefix + QStringLiteral("dddddd");
        for (const QString &d : {viejo, joven, ajeno}) {
            QVERIFY(QDir().mkpath(d + QStringLiteral("/intl")));
            QFile(d + QStringLiteral("/firebird.conf")).open(QIODevice::WriteOnly);
        }
        const QString destino = tmp.path() + QStringLiteral("/destino-enlace");
        QVERIFY(QDir().mkpath(destino));
        QFile(destino + QStringLiteral("/guardado")).open(QIODevice::WriteOnly);
        QVERIFY(QFile::link(destino, enlace));
        old(viejo, 2);
        old(joven, 0);
        old(enlace, 2);
        if (::getuid() == 0) {
            QCOMPARE(::chown(QFile::encodeName(ajeno).constData(), 65534, 65534), 0);
            old(ajeno, 2);
        }
        const QString mia = prepareIn(t, QByteArray());
        QVERIFY(mia.startsWith(prefix));
        QVERIFY(!QFileInfo::exists(viejo));
        QVERIFY(QFileInfo::exists(joven));
        QVERIFY(QFileInfo::exists(destino + QStringLiteral("/guardado")));
        QVERIFY(QFileInfo(enlace).isSymLink());
        if (::getuid() == 0) QVERIFY(QFileInfo::exists(ajeno + QStringLiteral("/firebird.conf")));
        old(mia, 2);
        QCOMPARE(FbEnvironment::heldFolder(), mia);
        // Another process sweeping now finds this one's folder held.
        QCOMPARE(FbEnvironment::sweepStale(t), 0);
        QVERIFY(QFileInfo::exists(mia + QStringLiteral("/firebird.conf")));
        FbEnvironment::releaseFolder();
        QVERIFY(!QFileInfo::exists(mia));
        QCOMPARE(FbEnvironment::heldFolder(), QString());
    }
};

QTEST_GUILESS_MAIN(TstFbEnvironment)
#include "tst_fbenvironment.moc"
