// The outside-exchange base against a real HTTPS server on 127.0.0.1: hostile or failing
// services give a clear failure within the time-out and leave no secret in the log.

#include "tests/support/testservers.h"
#include "platform/exchangelog.h"
#include "platform/outsideexchange.h"

#include <QSettings>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;

namespace {
// Sends requests through OutsideExchange::send to a local HTTPS server and checks the result, the
// report meant for the person and the exchange log. call() puts the same secret in the body and in
// a header, so a test can search the log and the report for a leak. initTestCase must run first,
// because it creates the folders, the settings, the authority and the server that call() needs.
// init restores the limits and empties the log and the recorded requests before each test and each
// data row.
const QString kLog = QStringLiteral("\\Servicios\\LOGRESTPRUEBA.TXT");
// Only letters, digits and hyphens: neither JSON nor a URL escapes them, so a plain contains()
// finds the secret wherever it leaks.
const QString kSecreto = QStringLiteral("Clave-Registrada-42");

Answer status(int code, const QByteArray &body = {})
{
    Answer a;
    a.status = code;
    a.body = body;
    return a;
}
} // namespace

// Lets a test column carry a list of answers inside a QVariant. It specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Answer>)

class TstOutsideExchange : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;

    // Also called between rows: sync puts the new limit on disk before the send that has to obey
    // it.
    void setting(const QString &key, const QVariant &value)
    {
        QSettings s(root.path() + QStringLiteral("/xdg/Corvane/Velmora2026.conf"), QSettings::NativeFormat);
        s.setValue(key, value);
        s.sync();
    }
    QString log() const
    {
        QFile f(ExchangeLog::path(kLog));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // Needs a running server for the address. The path also goes into the title, so a secret
    // placed in the path reaches the log by two routes.
    ExchangeCall call(const QString &path) const
    {
        ExchangeCall c;
        c.log = kLog;
        c.title = QStringLiteral("Prueba ") + path;
        c.request.url = server->url(path);
        c.request.body = "{\"clave\":\"" + kSecreto.toUtf8() + "\",\"dato\":1}";
        c.request.extraHeaders << "X-Firma: " + kSecreto.toUtf8();
        // High enough for the slow redirect chain to run out of time before it runs out of
        // redirects.
        c.request.maxRedirects = 10;
        c.secrets << kSecreto;
        // With the body logged, the masking has to work on the request text as well as on the
        // address.
        c.logBody = true;
        return c;
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(root.path() + QStringLiteral("/xdg/Corvane"));
        QDir().mkpath(root.path() + QStringLiteral("/app"));
        qputenv("XDG_CONFIG_DIRS", (root.path() + QStringLiteral("/xdg")).toLocal8Bit());
        setting(QStringLiteral("Directorio"), root.path() + QStringLiteral("/app"));
        ca = std::make_unique<TestCa>();
        setting(HttpClient::caBundleKey(), ca->caFile());
        server = std::make_unique<TestHttpsServer>(*ca);
    }
    void init()
    {
        server->clearRequests();
        QFile::remove(ExchangeLog::path(kLog));
        // Set again each time because the gzip row raises it to 10 seconds.
        setting(HttpClient::timeoutKey(), 2);
        // 4 << 20 is 4,194,304 bytes, the cap that the size rows exceed and the last test stays
        // under.
        setting(HttpClient::maxAnswerKey(), 4 << 20);
    }

    void answerEchoingTheSecretIsMaskedEverywhere()
    {
        // The service echoes the secret in its answer, as a header name and inside text.
        server->answer(200, "{\"eco\":\"" + kSecreto.toUtf8() + "\",\"texto\":\"la clave " + kSecreto.toUtf8() + " vale\"}");
        ExchangeCall c = call(QStringLiteral("/eco?firma=") + kSecreto);
        const ExchangeResult r = OutsideExchange::send(c);
        QVERIFY2(r.ok(), qPrintable(r.report()));
        QCOMPARE(r.report(), QString());
        QVERIFY(!r.answer().contains(kSecreto));
        const QString l = log();
        QVERIFY(l.contains(QStringLiteral(",Prueba /eco")));
        QVERIFY(l.contains(QStringLiteral("Request done, StatusCode 200")));
        QVERIFY2(!l.contains(kSecreto), qPrintable(l));
        // Finding the mask shows that the secret was replaced in the record; its absence alone
        // could also mean that nothing was logged.
        QVERIFY(l.contains(ExchangeLog::mask()));
        // What reached the service is the real value.
        QCOMPARE(server->requests().value(0).header(QStringLiteral("X-Firma")), kSecreto);
    }

    void failuresAreClearAndBounded_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("report"); // how the text the caller shows starts
        QTest::addColumn<QString>("logged"); // what the log record holds
        QTest::addColumn<int>("timeout");    // seconds

        QTest::newRow("500") << QList<Answer>{status(500, "fallo interno del proveedor")}
                             << "fallo interno del proveedor" << "Request done, StatusCode 500" << 2;
        // With no body to show, the report falls back to a sentence with the status code; the row
        // above expects the service's own text.
        QTest::newRow("500 without body") << QList<Answer>{status(500)} << "El servicio respondió 500"
                                          << "Request done, StatusCode 500" << 2;
        Answer closed;
        closed.close = true;
        QTest::newRow("closed connection") << QList<Answer>{closed} << "El servicio cerró la conexión sin responder"
                                           << "Request failed: Error: " << 2;
        Answer never;
        never.delay = 3600;
        QTest::newRow("never answers") << QList<Answer>{never} << "El servicio no respondió en 2 segundos"
                                       << "Request failed: Error: " << 2;
        Answer giga;
        giga.stream = qint64(1) << 30;
        giga.contentType = QStringLiteral("text/plain");
        QTest::newRow("1 GiB declared") << QList<Answer>{giga} << "La respuesta del servicio supera el tamaño permitido"
                                        << "Request failed: Error: " << 2;
        // The row above already holds its own copy of giga, so this changes only the next one.
        // With no declared length, the excess can be noticed only while the bytes arrive.
        giga.length = false;
        QTest::newRow("1 GiB undeclared") << QList<Answer>{giga} << "La respuesta del servicio supera el tamaño permitido"
                                          << "Request failed: Error: Answer larger than" << 2;
        Answer bomb;
        bomb.gzipBomb = qint64(1) << 30; // 1 GiB from about 1 MiB on the wire, made on the spot (wider time-out)
        // About 1 MiB on the wire is below the 4 MiB cap, so this row fails as expected only if
        // the cap counts the unpacked bytes.
        QTest::newRow("gzip bomb") << QList<Answer>{bomb} << "La respuesta del servicio supera el tamaño permitido"
                                   << "Request failed: Error: Answer larger than" << 10;
        // Each hop answers well within the time-out; the chain as a whole does not.
        Answer hop;
        hop.status = 302;
        // Answers come at about 0.7, 1.4 and 2.1 s, so the third one passes the 2 s limit although
        // no single hop does.
        hop.delay = 0.7;
        hop.headers = {{QStringLiteral("Location"), QStringLiteral("https://127.0.0.1:{port}/otra-vez")}};
        QTest::newRow("slow redirect chain") << QList<Answer>{hop} << "El servicio no respondió en 2 segundos"
                                             << "Redirected to https://127.0.0.1:" << 2;
    }
    void failuresAreClearAndBounded()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, report);
        QFETCH(QString, logged);
        QFETCH(int, timeout);
        setting(HttpClient::timeoutKey(), timeout);
        server->setAnswers(answers);
        QElapsedTimer t;
        t.start();
        const ExchangeResult r = OutsideExchange::send(call(QStringLiteral("/falla")));
        // The margin is 1500 ms: 3500 ms for a 2 s row and 11,500 ms for the gzip row. A time-out
        // counted afresh for each hop would let the redirect chain run past it.
        QVERIFY2(t.elapsed() < timeout * 1000 + 1500, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!r.ok());
        QVERIFY2(r.report().startsWith(report), qPrintable(r.report()));
        // Holds for failed exchanges too: whatever part of an oversized answer is kept must fit
        // the cap.
        QVERIFY(r.response.body.size() <= (4 << 20));
        const QString l = log();
        QVERIFY2(l.contains(logged), qPrintable(l.left(2000)));
        QVERIFY(!l.contains(kSecreto));
        QVERIFY(!r.report().contains(kSecreto));
    }

    // The stranger's certificate comes from an authority outside the configured bundle. Its empty
    // request list shows that the exchange stopped before the header and body carrying the secret
    // were sent.
    void untrustedCertificateSendsNothing()
    {
        TestCa other;
        TestHttpsServer stranger(other);
        ExchangeCall c = call(QStringLiteral("/x"));
        c.request.url = stranger.url(QStringLiteral("/x"));
        const ExchangeResult r = OutsideExchange::send(c);
        QVERIFY(!r.ok());
        QVERIFY2(r.report().startsWith(QStringLiteral("El certificado del servicio no es de confianza")), qPrintable(r.report()));
        QVERIFY(stranger.requests().isEmpty());
        QVERIFY(!log().contains(kSecreto));
    }

    void compressedAnswerWithinTheCapIsDecoded()
    {
        Answer small;
        small.gzipBomb = 1 << 20; // 1 MiB of zeros, below the 4 MiB cap
        server->setAnswers({small});
        const ExchangeResult r = OutsideExchange::send(call(QStringLiteral("/comprimido")));
        QVERIFY2(r.ok(), qPrintable(r.report()));
        // Compares all 1,048,576 bytes, so an answer that is cut short or left compressed fails.
        QCOMPARE(r.response.body, QByteArray(1 << 20, '\0'));
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TstOutsideExchange)
#include "tst_outsideexchange.moc"
