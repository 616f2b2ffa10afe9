/*
 * All the work happens in the constructor: it writes the keys and the sshd configuration into a
 * temporary folder, starts sshd as a child process and returns only once the port accepts a
 * connection. A test logs in with port(), usuario() and keyFile(), and checks the server against
 * hostKey(). The object owns process and folder: the destructor stops sshd first, and the folder
 * with the keys goes afterwards, when the members are destroyed.
 */
#pragma once
// An SFTP server for tests: OpenSSH's sshd on a free port of 127.0.0.1, started and stopped by
// the test, with a host key and an account key made by the test (the account is the user running
// the test, by key only). Read-only, it refuses every upload.

#include "tests/support/testservers.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <pwd.h>
#include <unistd.h>

namespace testservers {

class TestSftpServer
{
public:
    explicit TestSftpServer(bool soloLectura = false)
    {
        const QString d = m_dir.path();
        for (const auto &[tipo, archivo] : {std::pair{"rsa", "host_rsa"}, std::pair{"ed25519", "cliente"}}) {
            QStringList a{QStringLiteral("-q"), QStringLiteral("-t"), QString::fromLatin1(tipo), QStringLiteral("-N"), QString(),
                          QStringLiteral("-f"), QString::fromLatin1(archivo)};
            // The size is fixed because hostKey() writes 2048 into the fingerprint as a literal.
            if (QByteArray(tipo) == "rsa") a << QStringLiteral("-b") << QStringLiteral("2048");
            run(QStringLiteral("ssh-keygen"), a, d);
        }
        QFile::copy(d + QStringLiteral("/cliente.pub"), d + QStringLiteral("/authorized_keys"));
        // sshd started by root separates its privileges into this folder.
        if (::geteuid() == 0) QDir().mkpath(QStringLiteral("/run/sshd"));
        // A port is known to be free only while `libre` holds it, and sshd can bind it only after
        // the close; hence up to three tries, each with a new port from the system.
        for (int intento = 0; intento < 3 && !m_port; ++intento) {
            QTcpServer libre;
            libre.listen(QHostAddress::LocalHost, 0);
            const int puerto = libre.serverPort();
            libre.close();
            QFile cfg(d + QStringLiteral("/sshd_config"));
            cfg.open(QIODevice::WriteOnly | QIODevice::Truncate);
            // The folder fills every %2, the account %3, and %4 becomes " -R" for a read-only
            // server, which makes the forced command "internal-sftp -R".
            cfg.write(QStringLiteral("ListenAddress 127.0.0.1\nPort %1\nHostKey %2/host_rsa\nPidFile %2/sshd.pid\n"
                                     "AuthorizedKeysFile %2/authorized_keys\nAllowUsers %3\nPasswordAuthentication no\n"
                                     "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\nPermitRootLogin prohibit-password\n"
                                     "Subsystem sftp internal-sftp\nForceCommand internal-sftp%4\nLogLevel VERBOSE\n")
                          .arg(puerto)
                          .arg(d, usuario(), soloLectura ? QStringLiteral(" -R") : QString())
                          .toLocal8Bit());
            cfg.close();
            m_proc.setProcessChannelMode(QProcess::MergedChannels);
            muera_con_el_test(m_proc);
            // -D keeps sshd in the foreground, so m_proc is the server itself and kill() reaches
            // it; -e sends its log to stderr, which the merged channel hands to log().
            m_proc.start(QStringLiteral("/usr/sbin/sshd"), {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), cfg.fileName()});
            QElapsedTimer t;
            t.start();
            // An sshd that exits at once, for instance on a port already taken, ends the wait
            // early instead of using up the 20 seconds.
            while (t.elapsed() < 20000 && m_proc.state() != QProcess::NotRunning) {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, puerto);
                if (s.waitForConnected(200)) {
                    m_port = puerto;
                    break;
                }
                QThread::msleep(50);
            }
            if (!m_port) {
                m_proc.kill();
                m_proc.waitForFinished(5000);
            }
        }
        // No destructor runs after a throw here, but each failed try has already killed its
        // process.
        if (!m_port) throw std::runtime_error(("sshd did not start: " + m_proc.readAll()).toStdString());
    }
    ~TestSftpServer()
    {
        m_proc.kill();
        m_proc.waitForFinished(5000);
    }
    int port() const { return m_port; }
    QString keyFile() const { return m_dir.path() + QStringLiteral("/cliente"); }
    // The host key's fingerprint as the provider gives it: "ssh-rsa 2048 " + Base64 SHA-256.
    QString hostKey() const
    {
        QFile f(m_dir.path() + QStringLiteral("/host_rsa.pub"));
        f.open(QIODevice::ReadOnly);
        // The .pub line reads "type base64 comment"; the second field, decoded, is the key blob
        // that the fingerprint hashes.
        const QByteArray blob = QByteArray::fromBase64(f.readAll().split(' ').value(1));
        return QStringLiteral("ssh-rsa 2048 ") +
               QString::fromLatin1(QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toBase64(QByteArray::OmitTrailingEquals));
    }
    // Reading consumes the output, so each call returns only what sshd wrote since the one before.
    QString log() { return QString::fromLocal8Bit(m_proc.readAll()); }
    static QString usuario()
    {
        const passwd *p = ::getpwuid(::geteuid());
        return p ? QString::fromLocal8Bit(p->pw_name) : QString();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
};

} // namespace testservers
