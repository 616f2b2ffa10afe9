/*
 * Starts Python server scripts as child processes and exchanges everything with them through files
 * in a temporary folder that belongs to each server object. A constructor passes the folder to its
 * script and returns once the script has written its port number there. From then on canned
 * answers go out as a JSON file, while recorded requests, mails and log-ins are read back from
 * disk at each call. A TestCa comes first, because the servers take its certificate and key by
 * path and its folder goes away with it.
 */
#pragma once
// Outside services for tests, on 127.0.0.1 only, started and stopped by the test itself:
// a certificate authority made at test time, an HTTPS server that records requests and plays
// canned answers (tests/support/https_server.py) and an SMTP server with STARTTLS
// (Debian's python3-aiosmtpd, tests/support/smtp_server.py).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>
#include <stdexcept>

namespace testservers {

// A test server ends with the test program, even when the test crashes or is killed: no server
// outlives it holding ports or the descriptors it inherited.
inline void muera_con_el_test(QProcess &p)
{
    // The modifier runs in the child between fork and exec, so it has to be set before start().
    // The kernel ties the signal to the thread that started the child: a server started from a
    // worker thread dies when that thread ends.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}
inline QString supportDir()
{
    // Set by the build: __FILE__ may be relative when a compiler cache rewrites paths.
    return QStringLiteral(VELMORA_TEST_SUPPORT_DIR);
}

inline QString python()
{
    // The system interpreter comes first because Debian's aiosmtpd package installs for it;
    // another python3 found earlier on the PATH may not have the module.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStringLiteral("python3");
}

inline void run(const QString &program, const QStringList &args, const QString &dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // Merged so that the exception text below also carries what the program wrote to its error
    // output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // waitForFinished is false both when the program could not be started and when 60 seconds
    // pass, so either case throws like a non-zero exit code does.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error((program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                                  QString::fromLocal8Bit(p.readAll()))
                                     .toStdString());
}

// A CA and a server certificate for 127.0.0.1 / localhost signed by it.
class TestCa
{
public:
    TestCa()
    {
        const QString d = m_dir.path();
        // Shared by both requests, so the CA and the server each get a new P-256 key of their own.
        // Without -nodes openssl would ask for a pass phrase to encrypt the key.
        const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        // With -x509 the result is a self-signed certificate instead of a request. The two
        // extensions mark it as a CA that may sign others, which verifiers demand of an issuer.
        // File names are relative because run() works inside the folder.
        run(QStringLiteral("openssl"),
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                            QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=Velmora Test CA"), QStringLiteral("-addext"),
                            QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                            QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
            d);
        run(QStringLiteral("openssl"),
            QStringList{QStringLiteral("req")} + ec +
                QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                            QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
            d);
        // Clients that connect by address look for it among the subjectAltName entries, so the IP
        // entry is needed beside the DNS one. The extensions are given at signing because openssl
        // x509 does not copy them from a request by default.
        QFile ext(d + QStringLiteral("/ext.cnf"));
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n");
        // Closing flushes the buffered text to disk before openssl, a separate process, reads the
        // file.
        ext.close();
        run(QStringLiteral("openssl"),
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
             QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
             QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.pem"),
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("ext.cnf")},
            d);
    }
    // The certificate a client has to trust for the server's one to verify; the other two files go
    // to the servers themselves.
    QString caFile() const { return m_dir.path() + QStringLiteral("/ca.pem"); }
    QString certFile() const { return m_dir.path() + QStringLiteral("/server.pem"); }
    QString keyFile() const { return m_dir.path() + QStringLiteral("/server.key"); }

private:
    QTemporaryDir m_dir;
};

// A port on 127.0.0.1 where nothing listens (taken from the system and given back at once): a
// connection to it is refused.
inline int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// Waits for the child to report its port. No port is passed to the script, so the number comes
// back in a file named "port" in dir, looked for every 20 ms for up to 60 seconds; after that it
// throws.
inline int waitPort(QProcess &p, const QString &dir)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        QFile f(dir + QStringLiteral("/port"));
        if (f.open(QIODevice::ReadOnly)) return f.readAll().trimmed().toInt();
        if (p.state() == QProcess::NotRunning)
            throw std::runtime_error(("test server ended: " + p.readAll()).toStdString());
        QThread::msleep(20);
    }
    throw std::runtime_error("test server did not start");
}

struct RecordedRequest
{
    QString requestLine;
    // A list of pairs and not a map, so that the recorded order and repeated names survive;
    // repeatedHeaders() depends on that.
    QList<QPair<QString, QString>> headers;
    QByteArray body;
    QStringList headerLines() const
    {
        QStringList l;
        for (const auto &h : headers) l << h.first + QStringLiteral(": ") + h.second;
        return l;
    }
    // The header names sent more than once (case-insensitive), each once.
    QStringList repeatedHeaders() const
    {
        // For Host, Accept, host, HOST the third name is already in seen and goes into twice; the
        // fourth is in both lists and is not added again, so the result is just "host", in lower
        // case.
        QStringList seen, twice;
        for (const auto &h : headers) {
            const QString n = h.first.toLower();
            if (seen.contains(n) && !twice.contains(n)) twice << n;
            seen << n;
        }
        return twice;
    }
    // The first match wins when a name was sent more than once. A null string means the header is
    // absent.
    QString header(const QString &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
        return {};
    }
};

// HTTPS server with canned answers.
class TestHttpsServer
{
public:
    TestHttpsServer(const QString &cert, const QString &key)
    {
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        // Has to come before start(), which is when the child is forked.
        muera_con_el_test(m_proc);
        m_proc.start(python(), {supportDir() + QStringLiteral("/https_server.py"), cert, key, m_dir.path()});
        // If this throws, the destructor below does not run, but the members are still destroyed,
        // and QProcess kills its child as it goes.
        m_port = waitPort(m_proc, m_dir.path());
    }
    explicit TestHttpsServer(const TestCa &ca) : TestHttpsServer(ca.certFile(), ca.keyFile()) {}
    ~TestHttpsServer()
    {
        m_proc.kill();
        // Waits for the killed child to be gone before the members, and with them its folder, are
        // destroyed.
        m_proc.waitForFinished(5000);
    }
    int port() const { return m_port; }
    QString url(const QString &path = QStringLiteral("/")) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    struct Answer
    {
        int status = 200;
        // Left empty, no Content-Type header is listed for the answer at all.
        QString contentType = QStringLiteral("application/json");
        QByteArray body;
        double delay = 0;
        QList<QPair<QString, QString>> headers;
        bool close = false;   // the connection ends without an answer
        qint64 stream = 0;    // a body of this many bytes, made by the server as it sends
        qint64 gzipBomb = 0;  // this many zero bytes, gzip-compressed
        bool length = true;   // false: no Content-Length, the body ends with the connection
    };
    // Writes the whole list anew, so it replaces the answers set before instead of adding to them.
    void setAnswers(const QList<Answer> &answers)
    {
        QJsonArray a;
        for (const Answer &x : answers) {
            QJsonObject o;
            o[QStringLiteral("status")] = x.status;
            QJsonArray hs;
            if (!x.contentType.isEmpty()) hs.append(QJsonArray{QStringLiteral("Content-Type"), x.contentType});
            for (const auto &h : x.headers) hs.append(QJsonArray{h.first, h.second});
            o[QStringLiteral("headers")] = hs;
            // Base64 because a JSON string cannot hold arbitrary bytes.
            o[QStringLiteral("body_b64")] = QString::fromLatin1(x.body.toBase64());
            o[QStringLiteral("delay")] = x.delay;
            o[QStringLiteral("close")] = x.close;
            // A double holds whole numbers exactly up to 2^53, so a size such as 5368709120 (5
            // GiB) passes unchanged.
            o[QStringLiteral("stream")] = double(x.stream);
            o[QStringLiteral("gzip_bomb")] = double(x.gzipBomb);
            o[QStringLiteral("length")] = x.length;
            a.append(o);
        }
        QFile f(m_dir.path() + QStringLiteral("/answers.json"));
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(a).toJson());
    }
    void answer(int status, const QByteArray &body, const QString &contentType = QStringLiteral("application/json"))
    {
        Answer a;
        a.status = status;
        a.body = body;
        a.contentType = contentType;
        setAnswers({a});
    }

    QList<RecordedRequest> requests() const
    {
        QList<RecordedRequest> out;
        QFile f(m_dir.path() + QStringLiteral("/requests.jsonl"));
        // No file means nothing is recorded, as after clearRequests(), and gives an empty list.
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            // The split leaves an empty piece after the final line break, which is no request.
            if (line.trimmed().isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            RecordedRequest r;
            r.requestLine = o[QStringLiteral("requestline")].toString();
            for (const QJsonValue &h : o[QStringLiteral("headers")].toArray())
                r.headers.append({h.toArray().at(0).toString(), h.toArray().at(1).toString()});
            r.body = QByteArray::fromBase64(o[QStringLiteral("body")].toString().toLatin1());
            out << r;
        }
        return out;
    }
    void clearRequests() { QFile::remove(m_dir.path() + QStringLiteral("/requests.jsonl")); }

private:
    // Declared before the process so that it is destroyed after it.
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
};

// SMTP server with STARTTLS (or a plain one) that keeps every message it receives.
class TestSmtpServer
{
public:
    TestSmtpServer(const TestCa &ca, const QString &user, const QString &password, bool plain = false)
    {
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{supportDir() + QStringLiteral("/smtp_server.py"), ca.certFile(), ca.keyFile(), m_dir.path(),
                         user, password};
        if (plain) args << QStringLiteral("plain");
        muera_con_el_test(m_proc);
        m_proc.start(python(), args);
        m_port = waitPort(m_proc, m_dir.path());
    }
    ~TestSmtpServer()
    {
        m_proc.kill();
        m_proc.waitForFinished(5000);
    }
    int port() const { return m_port; }
    int messageCount() const
    {
        // Counted by file name, so the .json envelopes beside the messages do not add to it.
        return int(QDir(m_dir.path()).entryList({QStringLiteral("msg-*.eml")}, QDir::Files).size());
    }
    // Here i is the number in the file name, as in envelope() and parsed(). Empty bytes come back
    // when there is no such file.
    QByteArray message(int i) const
    {
        QFile f(m_dir.path() + QStringLiteral("/msg-%1.eml").arg(i));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QJsonObject envelope(int i) const
    {
        QFile f(m_dir.path() + QStringLiteral("/msg-%1.json").arg(i));
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    QString authLog() const
    {
        QFile f(m_dir.path() + QStringLiteral("/auth.log"));
        // A null string when nothing has been logged yet.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }
    // Parses message i with Python's email package: a JSON object with subject, from, to, cc,
    // body and the attachments (name, Base64 content).
    QJsonObject parsed(int i) const
    {
        // policy.default makes the parser return an EmailMessage, the class that has get_body and
        // iter_attachments. A mail without a plain text part gives an empty body. json.dumps
        // escapes non-ASCII characters, so the output does not depend on the locale.
        const QString script = QStringLiteral(
            "import sys, json, base64, email\n"
            "from email import policy\n"
            "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=policy.default)\n"
            "body = m.get_body(preferencelist=('plain',))\n"
            "atts = [{'name': p.get_filename(), 'data': base64.b64encode(p.get_payload(decode=True)).decode(), 'type': p.get_content_type()} for p in m.iter_attachments()]\n"
            "print(json.dumps({'subject': str(m['subject']), 'from': str(m['from']), 'to': str(m['to']), 'cc': str(m['cc'] or ''),\n"
            "  'body': body.get_content() if body else '', 'attachments': atts}))\n");
        QProcess p;
        p.start(python(), {QStringLiteral("-c"), script, m_dir.path() + QStringLiteral("/msg-%1.eml").arg(i)});
        p.waitForFinished(30000);
        // Only standard output is parsed, so warnings on the error output cannot spoil the JSON; a
        // script that fails gives an empty object.
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
};

} // namespace testservers
