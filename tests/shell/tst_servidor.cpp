// The start-up against a real Firebird server on 127.0.0.1 (started by the test from Debian's
// server binary with a security database of its own): a wrong password and an unreachable
// server are translated from the server's real errors.

#include "tests/support/testenv.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// Starts a private Firebird process on a free loopback port and runs the program's start-up and
// its database maker against it over TCP. initTestCase prepares the server's folder, starts the
// process and waits for its port; the tests then address databases as host/port:path, using the
// shared port. Because this process and the server use the same folder, users created here can log
// in through the server. cleanupTestCase stops the process after the last test.
class TstServidor : public QObject
{
    Q_OBJECT
    QTemporaryDir fbdir;
    // Declared after fbdir, so it is destroyed first: the process is gone before its folder is
    // deleted.
    QProcess server;
    quint16 port = 0;

    // Listening on port 0 makes the system choose the number. The listener closes on return, so
    // the port is left for the server to bind or, in the last case of passwordsAndServers, with
    // nobody answering on it.
    static quint16 freePort()
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        return s.serverPort();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QStringLiteral("/usr/sbin/firebird")), "firebird3.0-server is not installed");
        port = freePort();
        const QString d = fbdir.path();
        // The first arg fills %1 with the port and the second %2 with the folder. Srp is set for
        // both logging in and managing users, which matches the USING PLUGIN Srp of the users
        // created below.
        FbEnvironment::buildFolder(d, QStringLiteral("ServerMode = SuperClassic\nRemoteServicePort = %1\n"
                                                     "RemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2/security3.fdb\n"
                                                     "AuthServer = Srp\nUserManager = Srp\n")
                                          .arg(port)
                                          .arg(d)
                                          .toLatin1());
        // The configuration names this copy as the security database, so it has to be in place
        // before the server starts.
        QVERIFY(QFile::copy(QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb"), d + QStringLiteral("/security3.fdb")));
        // This process and the server share the folder: users made here land in its security database.
        qputenv("FIREBIRD", d.toLocal8Bit());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), d);
        server.setProcessEnvironment(env);
        // With both channels merged, the readAll in the last check also shows what the server
        // wrote to its error output.
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(QStringLiteral("/usr/sbin/firebird"), {});
        QVERIFY(server.waitForStarted(10000));
        bool up = false;
        // A started process does not listen at once. Each of the up to 100 rounds waits at most
        // 100 ms for a connection and then pauses 100 ms, so the loop gives up after about 20
        // seconds.
        for (int i = 0; i < 100 && !up; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            up = s.waitForConnected(100);
            if (!up) QTest::qWait(100);
        }
        QVERIFY2(up, server.readAll().constData());
    }

    void cleanupTestCase()
    {
        server.terminate();
        // A server that ignores the polite request for 5 seconds is killed, so that none outlives
        // the test.
        if (!server.waitForFinished(5000)) server.kill();
    }

    // make-databases on the server: both databases are made there with forced writes on.
    void durableOnServer()
    {
        TestEnv env(0);
        // The tool logs in over TCP and needs a password the server can check, so SYSDBA gets one
        // in the shared security database first.
        env.companySql(QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD 'Maestra1' USING PLUGIN Srp"));
        const QString folder = env.root() + QStringLiteral("/servidor");
        // Creates datos and datos/01 in one call, before the tool asks the server to create a
        // database file in each.
        QDir().mkpath(folder + QStringLiteral("/datos/01"));
        const QString remote = QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(folder);
        QProcess p;
        p.start(QStringLiteral(VELMORA_MAKE_DATABASES), {remote, QStringLiteral("--articles"), QStringLiteral("3"),
                                                         QStringLiteral("--user"), QStringLiteral("SYSDBA"),
                                                         QStringLiteral("--password"), QStringLiteral("Maestra1")});
        QVERIFY(p.waitForFinished(300000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        for (const QString &db : {QStringLiteral("/datos/general.fdb"), QStringLiteral("/datos/01/velmora.fdb")}) {
            FbConnection c;
            c.setDatabase(remote + db);
            c.setUser(QStringLiteral("SYSDBA"));
            c.setPassword(QStringLiteral("Maestra1"));
            c.connect();
            QVERIFY2(c.forcedWrites(), qPrintable(db));
            // The server runs on this machine, so the part after the colon is also a local path
            // and the file can be looked up directly.
            QVERIFY(QFileInfo::exists(folder + db));
        }
    }

    void passwordsAndServers()
    {
        TestEnv env(10);
        {
            FbConnection c;
            c.setDatabase(env.companyDb());
            c.setUser(QStringLiteral("SYSDBA"));
            c.connect();
            c.executeImmediate(QStringLiteral("CREATE OR ALTER USER \"ADMIN\" PASSWORD 'Secreta1' USING PLUGIN Srp"));
        }
        // The stored setting has to match the password just given to ADMIN; the second case
        // changes just this setting to make the login fail.
        env.setSetting(QStringLiteral("ClaveAdministrador"), QStringLiteral("Secreta1"));
        const QString remote = QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(env.location());
        auto &dialogs = TestEnv::scriptDialogs();
        {
            Tfdm dm;
            Tprincipal core({"velmora", "ENTRADA", "ADMIN", "01", "Secreta1", remote});
            QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
            // Besides proving a quiet start, an empty list lets the next case read its own message
            // at index 0.
            QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join('|')));
            QCOMPARE(dm.Velmora.database(), remote + QStringLiteral("/datos/01/velmora.fdb"));
            QCOMPARE(dm.nombre_usuario, QStringLiteral("ADMINISTRADOR DEL SISTEMA"));
            core.cierre();
        }
        {
            Tfdm dm;
            Tprincipal core({"velmora", "ENTRADA", "ADMIN", "01", "Secreta1", remote});
            // Changed after core is built and before arranque, while the user in the server keeps
            // its password, so the two no longer agree.
            env.setSetting(QStringLiteral("ClaveAdministrador"), QStringLiteral("otra"));
            QCOMPARE(core.arranque(), Tprincipal::Resultado::Error); // the unscrambled text is wrong
            QCOMPARE(dialogs.texts().value(0), QStringLiteral("El nombre de Usuario o la clave son incorrectas."));
        }
        // The next check also reads the first text, which would otherwise still be the wrong
        // password message.
        dialogs.clear();
        {
            Tfdm dm;
            // A newly chosen port has no server behind it, so the connection itself fails and the
            // login is not reached.
            const QString nowhere = QStringLiteral("127.0.0.1/%1:%2").arg(freePort()).arg(env.location());
            Tprincipal core({"velmora", "ENTRADA", "ADMIN", "01", "Secreta1", nowhere});
            QCOMPARE(core.arranque(), Tprincipal::Resultado::Error);
            // The expected message names the host alone, without the port and path that follow it
            // in the remote string.
            QCOMPARE(dialogs.texts().value(0), QString::fromUtf8("No se encontró el equipo servidor con nombre 127.0.0.1"));
        }
    }
};

QTEST_GUILESS_MAIN(TstServidor)
#include "tst_servidor.moc"
