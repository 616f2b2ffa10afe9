// The SFTP upload against OpenSSH's sshd on a loopback port with keys made by the test: the file
// reaches the folder; a server whose key is not the configured one, a server that refuses the
// upload, a missing folder and a broken setting upload nothing and say why.

#include "platform/sftp.h"
#include "tests/support/servidorsftp.h"

#include <QtTest>

// Checks Sftp::suba, Sftp::existe and the fingerprint parser Sftp::lea_huella through one shared
// local server. initTestCase starts that server and writes the single file the uploads send, so it
// has to succeed before the other slots can use them. Tests get a working account from cuenta(),
// change their own copy where they need a failure, and then look straight at the destination
// folder on disk, because server and test share the machine. Each upload test uses a folder of its
// own, so the exact listings are not disturbed by what another test left. Slots ending in _data
// supply the rows for the slot of the same name.
class TstSftp : public QObject
{
    Q_OBJECT
    std::unique_ptr<testservers::TestSftpServer> servidor;
    // local holds the file to send and remoto the folders that receive it. Both trees are deleted
    // with the test object.
    QTemporaryDir local, remoto;
    QString archivo;

    // Reads port, keys and fingerprint from servidor, so it may be called only once initTestCase
    // has created it. The account is returned by value: a test that spoils a field leaves the next
    // caller's account intact.
    CuentaSftp cuenta() const
    {
        CuentaSftp c;
        c.host = QStringLiteral("127.0.0.1");
        c.puerto = servidor->port();
        c.usuario = testservers::TestSftpServer::usuario();
        c.llave = servidor->keyFile();
        c.huella = servidor->hostKey();
        c.segundos = 10;
        return c;
    }

private slots:
    void initTestCase()
    {
        servidor = std::make_unique<testservers::TestSftpServer>();
        // A local folder whose name an sftp command would split or expand.
        QVERIFY(QDir(local.path()).mkpath(QStringLiteral("con espacio [1]")));
        archivo = local.filePath(QStringLiteral("con espacio [1]/NC1234.txt"));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is opened without QIODevice::Text, so the CRLF pairs are written as they stand
        // and sube can compare byte for byte. QFile's destructor closes and flushes it at the end
        // of this slot, before an upload reads it.
        f.write("ENC,NC,900123456\r\nEMI,1\r\n");
    }

    // The file reaches the folder with its name and bytes; uploading it again replaces it.
    void sube()
    {
        // The whole path is made beforehand, since an upload to a folder that does not exist is
        // expected to fail (see the row "carpeta inexistente").
        const QString carpeta = remoto.filePath(QStringLiteral("INVOICE/PRODUCCION/900123456/900123456_01/IN"));
        QVERIFY(QDir().mkpath(carpeta));
        for (int vez = 0; vez < 2; ++vez) {
            // The folder is given with a closing slash here and without one in the other tests;
            // both forms have to work.
            const ResultadoSftp r = Sftp::suba(cuenta(), archivo, carpeta + QLatin1Char('/'));
            QVERIFY2(r.ok, qPrintable(r.error + QLatin1Char('\n') + servidor->log()));
            QVERIFY(r.error.isEmpty());
        }
        QFile f(carpeta + QStringLiteral("/NC1234.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("ENC,NC,900123456\r\nEMI,1\r\n"));
        // Comparing the whole listing, not just looking for the name, also shows that the second
        // upload left no extra copy beside the first.
        QCOMPARE(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("NC1234.txt")});
    }

    // A temporary folder whose path holds blanks (the program's own has them) still uploads: the
    // server's key is found where it was written.
    void temporalConEspacios()
    {
        QTemporaryDir base;
        const QString temporal = base.filePath(QStringLiteral("Inventario Velmora 2026"));
        QVERIFY(QDir().mkpath(temporal));
        const QString carpeta = remoto.filePath(QStringLiteral("ESPACIOS"));
        QVERIFY(QDir().mkpath(carpeta));
        // Kept so that the variable can be put back. An unset and an empty variable both read as
        // empty here, and both end up unset.
        const QByteArray antes = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporal.toLocal8Bit());
        const ResultadoSftp r = Sftp::suba(cuenta(), archivo, carpeta);
        // TMPDIR is restored before the result is checked: a failing QVERIFY2 returns from the
        // slot at once, and later tests would then run with a temporary folder that base has
        // already deleted.
        if (antes.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", antes);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("NC1234.txt")});
    }

    void fallas_data()
    {
        QTest::addColumn<QString>("caso");
        // A fragment of the expected message. Most rows give its beginning, but "otra llave" gives
        // words from further on, so fallas also accepts the text anywhere in the error.
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("otra llave") << "otra llave" << "no corresponde a la huella configurada; no se subió el archivo.";
        QTest::newRow("huella md5") << "huella md5" << "La huella de la llave del servidor SFTP no es válida";
        QTest::newRow("otro tipo") << "otro tipo" << "No se pudo leer la llave ssh-ed25519 del servidor SFTP";
        QTest::newRow("carpeta inexistente") << "carpeta inexistente" << "No se pudo subir el archivo NC1234.txt a ";
        QTest::newRow("llave ajena") << "llave ajena" << "No se pudo subir el archivo NC1234.txt a ";
        QTest::newRow("sin llave") << "sin llave" << "No se encontró la llave privada de la cuenta SFTP";
        QTest::newRow("host con opcion") << "host con opcion" << "El servidor SFTP no está configurado o su nombre no es válido";
        QTest::newRow("usuario con opcion") << "usuario con opcion" << "El usuario SFTP no está configurado o no es válido";
        // The text stops at the colon because the port that follows is picked at run time.
        QTest::newRow("puerto cerrado") << "puerto cerrado" << "No se pudo leer la llave ssh-rsa del servidor SFTP 127.0.0.1:";
    }
    // Nothing reaches the folder, and the reason is told.
    void fallas()
    {
        // Every row starts from the working account and spoils one thing, so the message can be
        // put down to that change alone.
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        QTemporaryDir destino;
        QString carpeta = destino.path();
        CuentaSftp c = cuenta();
        QTemporaryDir otra;
        if (caso == QLatin1String("otra llave")) {
            testservers::run(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("rsa"),
                             QStringLiteral("-b"), QStringLiteral("2048"), QStringLiteral("-N"), QString(), QStringLiteral("-f"),
                             QStringLiteral("k")}, otra.path());
            QFile f(otra.filePath(QStringLiteral("k.pub")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // A .pub file reads "type base64 comment", so value(1) is the key body. mid(7) drops
            // seven characters, the length of "SHA256:", which leaves the digest in the bare form.
            // The result is a well-formed fingerprint of another key, so the mismatch is what
            // fails, not the parsing.
            c.huella = QStringLiteral("ssh-rsa 2048 ") + Sftp::huella_de(f.readAll().split(' ').value(1)).mid(7);
        } else if (caso == QLatin1String("huella md5")) {
            c.huella = QStringLiteral("ssh-rsa 2048 3f:8a:11:22:33:44:55:66:77:88:99:aa:bb:cc:dd:ee");
        } else if (caso == QLatin1String("otro tipo")) {
            // section(' ', 2) keeps everything from the third word on: "ssh-rsa 2048 X" becomes
            // "ssh-ed25519 255 X". Only the announced type changes, and the server is asked for a
            // key of that type.
            c.huella = QStringLiteral("ssh-ed25519 255 ") + c.huella.section(QLatin1Char(' '), 2);
        } else if (caso == QLatin1String("carpeta inexistente")) {
            carpeta += QStringLiteral("/IN");
        } else if (caso == QLatin1String("llave ajena")) {
            // The server's fingerprint still matches in this row, so the failure comes at the
            // upload itself and has the same message as a missing folder.
            testservers::run(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                             QStringLiteral("-N"), QString(), QStringLiteral("-f"), QStringLiteral("k")}, otra.path());
            c.llave = otra.filePath(QStringLiteral("k"));
        } else if (caso == QLatin1String("sin llave")) {
            c.llave = otra.filePath(QStringLiteral("falta"));
        } else if (caso == QLatin1String("host con opcion")) {
            // A value that begins with a dash could be taken for an option on an ssh command line.
            // The expected message is the one about the setting, not one about a connection.
            c.host = QStringLiteral("-oProxyCommand=touch /tmp/x");
        } else if (caso == QLatin1String("usuario con opcion")) {
            c.usuario = QStringLiteral("-oProxyCommand=x");
        } else if (caso == QLatin1String("puerto cerrado")) {
            // Listening on port 0 makes the system pick a free port. It has to be read before
            // close(), after which serverPort() returns 0; once closed, nothing answers there.
            QTcpServer libre;
            libre.listen(QHostAddress::LocalHost, 0);
            c.puerto = libre.serverPort();
            libre.close();
            c.segundos = 3;
        }
        const ResultadoSftp r = Sftp::suba(c, archivo, carpeta);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(mensaje) || r.error.contains(mensaje), qPrintable(r.error));
        // Lists destino and not carpeta, which in the missing-folder row points to a subfolder
        // that was never made.
        QCOMPARE(QDir(destino.path()).entryList(QDir::Files), QStringList());
    }

    // A server that refuses uploads (read-only) leaves nothing and its refusal is told.
    void rechazada()
    {
        testservers::TestSftpServer solo(true);
        CuentaSftp c = cuenta();
        // The second server has its own port and keys, so all three fields change together. With
        // the shared server's fingerprint the test would stop at the key check and never reach the
        // refusal.
        c.puerto = solo.port();
        c.llave = solo.keyFile();
        c.huella = solo.hostKey();
        QTemporaryDir destino;
        const ResultadoSftp r = Sftp::suba(c, archivo, destino.path());
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("No se pudo subir el archivo NC1234.txt a ")), qPrintable(r.error));
        QCOMPARE(QDir(destino.path()).entryList(QDir::Files), QStringList());
    }

    // Whether a file lies in a server's folder: found, not there (a name that only begins like
    // it is not it), a folder that does not exist; a server whose key is not the configured one
    // cannot be asked.
    void existe_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("subcarpeta");
        QTest::addColumn<bool>("otra_llave");
        QTest::addColumn<int>("esperado"); // 1 there, 0 not there, -1 not asked
        QTest::newRow("esta") << "NC1234.txt" << "" << false << 1;
        QTest::newRow("no esta") << "NC123.txt" << "" << false << 0;
        // A missing folder counts as an answer, "not there", and leaves no error text.
        QTest::newRow("carpeta inexistente") << "NC1234.txt" << "/FALTA" << false << 0;
        // NC1234.txt would match this pattern, so a name expanded as a wildcard would be reported
        // as found. The name has to be turned down instead, with an error.
        QTest::newRow("nombre con comodin") << "NC*.txt" << "" << false << -1;
        QTest::newRow("otra llave") << "NC1234.txt" << "" << true << -1;
    }
    void existe()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, subcarpeta);
        QFETCH(bool, otra_llave);
        QFETCH(int, esperado);
        const QString carpeta = remoto.filePath(QStringLiteral("CONSULTA"));
        QVERIFY(QDir().mkpath(carpeta));
        // Each row uploads the file first, so the rows do not depend on their order.
        QVERIFY(Sftp::suba(cuenta(), archivo, carpeta).ok);
        CuentaSftp c = cuenta();
        // A well-formed digest, the same one huellas accepts, so the row fails on the comparison
        // of keys and not on the setting's format.
        if (otra_llave) c.huella = QStringLiteral("ssh-rsa 2048 nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8");
        QString error;
        const std::optional<bool> r = Sftp::existe(c, carpeta + subcarpeta, nombre, &error);
        // Folds the three outcomes into one number: no value gives -1, false gives 0 and true
        // gives 1. The next check ties the error text to -1 alone.
        QCOMPARE(r ? int(*r) : -1, esperado);
        QCOMPARE(error.isEmpty(), esperado >= 0);
    }

    void huellas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("valida");
        // 43 base64 characters carry 258 bits: the 32 bytes of a SHA-256 digest and two spare
        // bits. With the closing "=" they are 44, and both lengths are accepted.
        const QString b64 = QStringLiteral("nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8");
        QTest::newRow("como la da el proveedor") << "ssh-rsa 2048 " + b64 << "ssh-rsa" << true;
        QTest::newRow("con relleno") << "ssh-rsa 2048 " + b64 + "=" << "ssh-rsa" << true;
        QTest::newRow("como la da openssh") << "ssh-rsa 2048 SHA256:" + b64 << "ssh-rsa" << true;
        QTest::newRow("md5") << "ssh-rsa 2048 3f:8a:11:22:33:44:55:66:77:88:99:aa:bb:cc:dd:ee" << "ssh-rsa" << false;
        // Three base64 characters hold only two whole bytes, far from 32. The type is still
        // returned, as in the md5 row, so a caller has to look at the digest to know whether the
        // fingerprint is usable.
        QTest::newRow("corta") << "ssh-rsa 2048 abc" << "ssh-rsa" << false;
        QTest::newRow("vacia") << "" << "" << false;
    }
    void huellas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, tipo);
        QFETCH(bool, valida);
        const Sftp::Huella h = Sftp::lea_huella(texto);
        QCOMPARE(h.tipo, tipo);
        // The digest is either complete or empty; a shorter one is never handed back.
        QCOMPARE(h.sha256.size(), valida ? 32 : 0);
    }
};

QTEST_GUILESS_MAIN(TstSftp)
#include "tst_sftp.moc"
