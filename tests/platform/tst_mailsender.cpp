// The mail sender's outcomes against real servers on 127.0.0.1: the SMTP stand-in with STARTTLS,
// one without encryption, one with a certificate of another authority, a closed port, a port that
// never greets and one that answers something else. Each failure is a Spanish sentence naming
// the server; libcurl's own text goes to the error log only.

#include "tests/support/testservers.h"
#include "platform/dialogservice.h"
#include "platform/errorlog.h"
#include "platform/httpclient.h"
#include "platform/mailsender.h"

#include <QSettings>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace testservers;

namespace {
// Sends mail through MailSender::send to live local servers and checks the returned flag, the
// error sentence and the error log. initTestCase must run first: it writes the settings, creates
// the authority and the shared SMTP server, and installs the scripted dialog service. init then
// empties the recorded waits and the log, so a test sees only its own traces. The failure test
// starts from the account that the success test uses and changes only its port or its password in
// each row, which ties the sentence to that one cause. ServidorCrudo plays the peers that do not
// speak SMTP.
const QString kPass = QStringLiteral("Cl@ve-Correo-2026");

// A listening socket on 127.0.0.1 that answers every connection with `greeting` and closes it;
// with an empty greeting it accepts and says nothing until it is destroyed.
class ServidorCrudo
{
public:
    // Binding with port 0 lets the system choose a free port, which getsockname then reads back.
    // The socket is already listening when the constructor returns, so a client may connect as
    // soon as it has port().
    explicit ServidorCrudo(QByteArray greeting) : m_greeting(std::move(greeting))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n);
        m_port = ntohs(a.sin_port);
        ::listen(m_fd, 8);
        // Without a greeting no thread is started: the system completes connections from the
        // backlog by itself, so the client is connected but never receives a byte.
        if (!m_greeting.isEmpty())
            m_hilo = std::thread([this] {
                // Clients are served one at a time. The 200 ms pause gives the client time to read
                // the greeting before the connection closes.
                for (;;) {
                    const int c = ::accept(m_fd, nullptr, nullptr);
                    // A failing accept is the only way out of the loop; the destructor's shutdown
                    // of the listening socket causes it.
                    if (c < 0) return;
                    (void)!::write(c, m_greeting.constData(), size_t(m_greeting.size()));
                    ::usleep(200 * 1000);
                    ::close(c);
                }
            });
    }
    // The shutdown comes before the join because the thread is normally blocked in accept; joining
    // first would wait forever.
    ~ServidorCrudo()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        // A server with an empty greeting has no thread, and join on a thread that is not joinable
        // throws.
        if (m_hilo.joinable()) m_hilo.join();
    }
    int port() const { return m_port; }

private:
    QByteArray m_greeting;
    int m_fd = -1;
    int m_port = 0;
    std::thread m_hilo;
};

} // namespace

class TstMailSender : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestSmtpServer> smtp;
    // Not owned: the installed DialogService holds the object, and this pointer only reads and
    // resets its record.
    ScriptedDialogService *dlg = nullptr;

    // sync writes the value to disk at once, so that settings objects opened later by the code
    // under test can find it.
    void setting(const QString &key, const QVariant &value)
    {
        QSettings s(root.path() + QStringLiteral("/xdg/Corvane/Velmora2026.conf"), QSettings::NativeFormat);
        s.setValue(key, value);
        s.sync();
    }
    // With the default password these credentials match the ones given to the shared server, so
    // only the port has to be right.
    static MailAccount cuenta(int port, const QString &pass = kPass)
    {
        MailAccount a;
        a.host = QStringLiteral("127.0.0.1");
        a.port = port;
        a.user = QStringLiteral("compras");
        a.password = pass;
        a.from = QStringLiteral("compras@andina.co");
        return a;
    }
    static MailMessage mensaje()
    {
        MailMessage m;
        m.to = QStringList{QStringLiteral("gerencia@cliente.co")};
        m.cc = QStringList{QStringLiteral("copia@andina.co")};
        m.subject = QStringLiteral("Cotización 77");
        m.body = QStringLiteral("Adjunto.");
        return m;
    }
    // If no log file exists, the open fails and readAll gives nothing, so "no log" and "empty log"
    // both read as an empty string.
    QString errores() const
    {
        QFile f(ErrorLog::path());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(root.path() + QStringLiteral("/xdg/Corvane"));
        QDir().mkpath(root.path() + QStringLiteral("/app"));
        qputenv("XDG_CONFIG_DIRS", (root.path() + QStringLiteral("/xdg")).toLocal8Bit());
        ErrorLog::setFolder(root.path() + QStringLiteral("/app"));
        ca = std::make_unique<TestCa>();
        setting(HttpClient::caBundleKey(), ca->caFile());
        // Two seconds keeps the silent server's row short, and it is the figure that row expects
        // in its sentence.
        setting(HttpClient::timeoutKey(), 2);
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("compras"), kPass);
        auto d = std::make_unique<ScriptedDialogService>();
        // The raw pointer is taken before the move, which leaves d empty.
        dlg = d.get();
        DialogService::install(std::move(d));
    }
    void init()
    {
        dlg->clear();
        dlg->waits.clear();
        QFile::remove(ErrorLog::path());
    }

    // The sentence lists the To address before the Cc one. Comparing the whole waits list also
    // proves that exactly one wait was shown.
    void sentTellsTheRecipientsAndWhatWasAwaited()
    {
        const MailMessage m = mensaje();
        QString error;
        QVERIFY2(MailSender::send(cuenta(smtp->port()), m, {}, &error), qPrintable(error));
        QCOMPARE(MailSender::sentText(m), QStringLiteral("Correo enviado a gerencia@cliente.co, copia@andina.co."));
        QCOMPARE(dlg->waits, QStringList{QStringLiteral("Enviando el correo por el servidor 127.0.0.1:%1…").arg(smtp->port())});
        QCOMPARE(errores(), QString());
    }

    // Each sentence keeps %1 open for the port, which is known only once the row's server is
    // running.
    void failuresNameTheCause_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("dice"); // how the sentence for the person starts
        QTest::newRow("wrong password") << "clave" << "El servidor de correo 127.0.0.1:%1 no aceptó el usuario o la clave de la cuenta compras";
        QTest::newRow("refused") << "cerrado" << "El servidor de correo 127.0.0.1:%1 no aceptó la conexión";
        QTest::newRow("never greets") << "mudo" << "El servidor de correo 127.0.0.1:%1 no respondió en 2 segundos";
        QTest::newRow("refusing greeting") << "basura" << "El servidor 127.0.0.1:%1 no respondió como un servidor de correo";
        QTest::newRow("web server") << "web" << "El servidor de correo 127.0.0.1:%1 cerró la conexión sin recibir el correo";
        QTest::newRow("no encryption offered") << "plano" << "El servidor de correo 127.0.0.1:%1 no ofrece conexión cifrada";
        QTest::newRow("certificate of another authority") << "ajeno" << "El certificado del servidor de correo 127.0.0.1:%1 no es de confianza";
    }
    void failuresNameTheCause()
    {
        QFETCH(QString, caso);
        QFETCH(QString, dice);
        std::unique_ptr<ServidorCrudo> crudo;
        std::unique_ptr<TestSmtpServer> otro;
        std::unique_ptr<TestCa> otraCa;
        MailAccount a = cuenta(smtp->port());
        if (caso == QLatin1String("clave")) a.password = QStringLiteral("clave-equivocada");
        if (caso == QLatin1String("cerrado")) a.port = closedPort();
        if (caso == QLatin1String("mudo")) crudo = std::make_unique<ServidorCrudo>(QByteArray());
        // This line starts with three digits and a space, so it reads as an SMTP reply with a
        // refusing code. The HTTP status line of the next case does not have that form, so the
        // client keeps waiting for a reply until the connection closes.
        if (caso == QLatin1String("basura")) crudo = std::make_unique<ServidorCrudo>("400 Bad Request\r\n");
        if (caso == QLatin1String("web")) crudo = std::make_unique<ServidorCrudo>("HTTP/1.1 400 Bad Request\r\n\r\n");
        if (crudo) a.port = crudo->port();
        if (caso == QLatin1String("plano")) otro = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("compras"), kPass, true);
        if (caso == QLatin1String("ajeno")) {
            // The configured bundle still holds only the first authority, so a certificate issued
            // by this one cannot be verified.
            otraCa = std::make_unique<TestCa>();
            otro = std::make_unique<TestSmtpServer>(*otraCa, QStringLiteral("compras"), kPass);
        }
        if (otro) a.port = otro->port();

        QElapsedTimer t;
        t.start();
        QString error;
        QVERIFY(!MailSender::send(a, mensaje(), {}, &error));
        // The limit is 9500 ms, more than four times the configured time-out: it catches a hang
        // and does not measure the time-out itself.
        QVERIFY2(t.elapsed() < 2000 * 4 + 1500, qPrintable(QString::number(t.elapsed())));
        QVERIFY2(error.startsWith(dice.arg(a.port)), qPrintable(error));
        QVERIFY(!error.contains(a.password));
        // libcurl's words are in the error log, not in the sentence.
        const QString log = errores();
        const QString marca = QStringLiteral("SMTP 127.0.0.1:%1: ").arg(a.port);
        QVERIFY2(log.contains(marca), qPrintable(log));
        QVERIFY(!log.contains(a.password));
        const QString ingles = log.mid(log.indexOf(marca) + marca.size()).section(QLatin1Char(':'), 0, 0).trimmed();
        QVERIFY2(!ingles.isEmpty() && !error.contains(ingles), qPrintable(ingles + QStringLiteral(" | ") + error));
        // The refusal has to come before the message is handed over, so these servers must have
        // received none.
        if (otro) QCOMPARE(otro->messageCount(), 0);
    }
};

QTEST_MAIN(TstMailSender)
#include "tst_mailsender.moc"
