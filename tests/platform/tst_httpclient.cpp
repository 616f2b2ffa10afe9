// The HTTPS client against a real server on 127.0.0.1 with a CA made for the test, the exchange
// log with its masking, and the text writers and answer reader.

#include "tests/support/testservers.h"
#include "platform/exchangelog.h"
#include "platform/httpclient.h"
#include "platform/textwriters.h"

#include <QSettings>
#include <QtTest>

using namespace testservers;

class TstHttpClient : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;

    void setting(const QString &key, const QVariant &value)
    {
        QSettings s(root.path() + QStringLiteral("/xdg/Corvane/Velmora2026.conf"), QSettings::NativeFormat);
        s.setValue(key, value);
        s.sync();
    }
    QString appDir() const { return root.path() + QStringLiteral("/app"); }
    QString readLog(const QString &name) const
    {
        QFile f(ExchangeLog::path(name));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(root.path() + QStringLiteral("/xdg/Corvane"));
        QDir().mkpath(appDir());
        qputenv("XDG_CONFIG_DIRS", (root.path() + QStringLiteral("/xdg")).toLocal8Bit());
        setting(QStringLiteral("Directorio"), appDir());
        ca = std::make_unique<TestCa>();
        setting(HttpClient::caBundleKey(), ca->caFile());
        server = std::make_unique<TestHttpsServer>(*ca);
    }
    void init()
    {
        server->clearRequests();
        setting(HttpClient::timeoutKey(), 30);
    }

    void replacedListGoesOnTheWireExactly()
    {
        server->answer(200, R"({"ok":true})");
        // A body with accents, longer than the size at which clients add "Expect".
        const QByteArray body = (QStringLiteral("{\"nombre\":\"Añoranza ñandú\",\"x\":\"") + QString(3000, QLatin1Char('z')) +
                                 QStringLiteral("\"}"))
                                    .toUtf8();
        HttpRequest r;
        r.url = server->url(QStringLiteral("/ignorado"));
        r.body = body;
        r.beforeHeaderSend = [](QList<QByteArray> &lines) {
            lines = {"POST /v2/demo/index.php?wsdl HTTP/1.1", "Host: proveedor.example.com", "Content-Type: text/xml",
                     "User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)", "Content-Length: 12",
                     "Connection: Keep-Alive", "Cache-Control: no-cache"};
        };
        const HttpResponse resp = HttpClient::send(r);
        QVERIFY2(resp.ok(), qPrintable(resp.error));
        QCOMPARE(resp.body, QByteArray(R"({"ok":true})"));
        const auto reqs = server->requests();
        QCOMPARE(reqs.size(), 1);
        QCOMPARE(reqs[0].requestLine, QStringLiteral("POST /v2/demo/index.php?wsdl HTTP/1.1"));
        // Content-Length counts the bytes of the body, whatever the caller wrote.
        QCOMPARE(reqs[0].headerLines(),
                 QStringList({QStringLiteral("Host: proveedor.example.com"), QStringLiteral("Content-Type: text/xml"),
                              QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)"),
                              QStringLiteral("Content-Length: %1").arg(body.size()),
                              QStringLiteral("Connection: Keep-Alive"), QStringLiteral("Cache-Control: no-cache")}));
        QCOMPARE(reqs[0].body, body);
        QCOMPARE(resp.sentLines.first(), QByteArray("POST /v2/demo/index.php?wsdl HTTP/1.1"));
    }

    void ownHeadersPlusOneAddedLine()
    {
        server->answer(201, "{}");
        HttpRequest r;
        r.url = server->url(QStringLiteral("/api/notas?x=1"));
        r.body = "{}";
        r.contentType = "application/json";
        r.beforeHeaderSend = [](QList<QByteArray> &lines) { lines << "Authorization: Bearer abc.def"; };
        const HttpResponse resp = HttpClient::send(r);
        QVERIFY(resp.ok());
        const auto req = server->requests().value(0);
        QCOMPARE(req.requestLine, QStringLiteral("POST /api/notas?x=1 HTTP/1.1"));
        QCOMPARE(req.headerLines(),
                 QStringList({QStringLiteral("Host: 127.0.0.1:%1").arg(server->port()),
                              QStringLiteral("User-Agent: Mozilla/4.0"), QStringLiteral("Accept: */*"),
                              QStringLiteral("Accept-Encoding: gzip, deflate"),
                              QStringLiteral("Content-Type: application/json"), QStringLiteral("Content-Length: 2"),
                              QStringLiteral("Authorization: Bearer abc.def")}));
    }

    void emptyBodyAndGet()
    {
        server->answer(200, "%PDF-1.4", QStringLiteral("application/pdf"));
        HttpRequest post;
        post.url = server->url(QStringLiteral("/vacio"));
        post.accept.clear();
        post.userAgent.clear();
        post.acceptCompressed = false;
        QVERIFY(HttpClient::send(post).ok());
        HttpRequest get;
        get.method = "GET";
        get.url = server->url(QStringLiteral("/estado"));
        const HttpResponse g = HttpClient::send(get);
        QVERIFY(g.ok());
        const auto reqs = server->requests();
        QCOMPARE(reqs.size(), 2);
        QCOMPARE(reqs[0].headerLines(), QStringList({QStringLiteral("Host: 127.0.0.1:%1").arg(server->port()),
                                                     QStringLiteral("Content-Length: 0")}));
        QCOMPARE(reqs[1].requestLine, QStringLiteral("GET /estado HTTP/1.1"));
        QCOMPARE(reqs[1].header(QStringLiteral("Content-Length")), QString());
        // A PDF answer is logged as a marker, not as its bytes.
        const QString t = exchangeText(QStringLiteral("Descarga PDF FACTURA FE1"), g);
        QVERIFY(t.endsWith(QStringLiteral("\r\nRequest done, StatusCode 200\r\n<Non-textual content received: application/pdf>")));
        QVERIFY(!t.contains(QStringLiteral("%PDF")));
        // A 401 answer is logged whole whatever its content type.
        server->answer(401, "acceso denegado", QStringLiteral("application/octet-stream"));
        const HttpResponse d = HttpClient::send(get);
        QCOMPARE(d.status, 401);
        QVERIFY(!d.ok());
        QVERIFY(exchangeText(QStringLiteral("t"), d).endsWith(QStringLiteral("Request done, StatusCode 401\r\nacceso denegado")));
    }

    void failuresEndTheRequest()
    {
        // Time-out: the server answers after 4 s, the setting allows 1 s.
        setting(HttpClient::timeoutKey(), 1);
        TestHttpsServer::Answer slow;
        slow.delay = 4;
        server->setAnswers({slow});
        HttpRequest r;
        r.url = server->url(QStringLiteral("/lento"));
        QElapsedTimer t;
        t.start();
        HttpResponse resp = HttpClient::send(r);
        QVERIFY(!resp.transportOk);
        QVERIFY(t.elapsed() < 3500);
        QVERIFY2(resp.error.contains(QStringLiteral("imeout")) || resp.error.contains(QStringLiteral("timed out")),
                 qPrintable(resp.error));
        QVERIFY(exchangeText(QStringLiteral("x"), resp).contains(QStringLiteral("\r\nRequest failed: Error: ")));
        setting(HttpClient::timeoutKey(), 30);

        // A certificate from another authority is refused before anything is sent.
        TestCa other;
        TestHttpsServer stranger(other);
        r.url = stranger.url(QStringLiteral("/x"));
        r.body = "secreto";
        resp = HttpClient::send(r);
        QVERIFY(!resp.transportOk);
        QVERIFY(stranger.requests().isEmpty());
        QVERIFY2(resp.error.contains(QStringLiteral("certificate"), Qt::CaseInsensitive), qPrintable(resp.error));

        // Plain http is never spoken.
        r.url = QStringLiteral("http://127.0.0.1:%1/x").arg(server->port());
        resp = HttpClient::send(r);
        QVERIFY(!resp.transportOk);
        QVERIFY(resp.error.contains(QStringLiteral("https")));
    }

    void redirectsStayOnTheirHost()
    {
        TestHttpsServer::Answer toOther;
        toOther.status = 302;
        toOther.headers = {{QStringLiteral("Location"), QStringLiteral("https://localhost:{port}/robado")}};
        TestHttpsServer::Answer same = toOther;
        same.headers = {{QStringLiteral("Location"), QStringLiteral("https://127.0.0.1:{port}/destino")}};
        TestHttpsServer::Answer fin;
        fin.body = "listo";
        server->setAnswers({toOther, same, fin});
        HttpRequest r;
        r.url = server->url(QStringLiteral("/inicio"));
        r.maxRedirects = 5;
        HttpResponse resp = HttpClient::send(r);
        QCOMPARE(resp.status, 302);
        QCOMPARE(server->requests().size(), 1);
        QVERIFY(resp.progress.last().startsWith(QStringLiteral("Redirect to another host not followed")));

        resp = HttpClient::send(r); // second answer: same host, followed as a GET
        QCOMPARE(resp.status, 200);
        QCOMPARE(resp.body, QByteArray("listo"));
        const auto reqs = server->requests();
        QCOMPARE(reqs.size(), 3);
        QCOMPARE(reqs[2].requestLine, QStringLiteral("GET /destino HTTP/1.1"));
    }

    void logRecordLayoutAndMasking()
    {
        server->answer(200, R"({"status":"SUCCESS","token":"tok-SECRETO-123","x":1})");
        HttpRequest r;
        r.url = server->url(QStringLiteral("/admin/login-user"));
        r.body = R"({"user":"empresa","password":"Clave-Muy-Secreta"})";
        r.extraHeaders << "auth-token: TOKEN-DE-CABECERA" << HttpClient::basicAuthorization(QStringLiteral("usr"), QStringLiteral("Pw|con|barras"));
        const HttpResponse resp = HttpClient::send(r);
        QVERIFY(resp.ok());
        ExchangeLog::registerSecret(QStringLiteral("Pw|con|barras"));
        const QString text = exchangeText(QStringLiteral("Login usuario"), resp);
        QVERIFY(ExchangeLog::append(QStringLiteral("\\Facturacion\\LOGREST.TXT"), text, QString::fromUtf8(r.body)));
        QVERIFY(ExchangeLog::append(QStringLiteral("\\facturacion\\LOGREST.TXT"), QStringLiteral("Segundo")));
        QVERIFY(QFile::exists(appDir() + QStringLiteral("/Facturacion/LOGREST.TXT")));
        const QString log = readLog(QStringLiteral("\\Facturacion\\LOGREST.TXT"));
        const QStringList recs = log.split(QRegularExpression(QStringLiteral("\r\n(?=\\d{4}/\\d\\d/\\d\\d,)")));
        QCOMPARE(recs.size(), 2);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d,\\d\\d:\\d\\d:\\d\\d,Login usuario\r\n\r\nHeaders:\"POST ")).match(recs[0]).hasMatch());
        QVERIFY(recs[0].contains(QStringLiteral("\r\nRequest done, StatusCode 200\r\n{\"status\":\"SUCCESS\",\"token\":\"********\",\"x\":1}\r\n")));
        QVERIFY(recs[0].contains(QStringLiteral("\"auth-token: ********\"")));
        QVERIFY(recs[0].contains(QStringLiteral("\"Authorization: Basic ********\"")));
        QVERIFY(recs[0].contains(QStringLiteral("\"password\":\"********\"")));
        QVERIFY(recs[1].endsWith(QStringLiteral(",Segundo\r\n")));
        for (const QString &s : {QStringLiteral("tok-SECRETO-123"), QStringLiteral("Clave-Muy-Secreta"),
                                 QStringLiteral("TOKEN-DE-CABECERA"), QStringLiteral("Pw|con|barras"),
                                 QString::fromLatin1(QByteArray("usr:Pw|con|barras").toBase64())})
            QVERIFY2(!log.contains(s), qPrintable(s));
    }

    void maskingWhateverTheCallerPasses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("secret");
        QTest::newRow("bearer header") << "Headers:\"Authorization: Bearer eyJhbGciOi.abc\"" << "eyJhbGciOi.abc";
        QTest::newRow("lower authorization") << "authorization: s3cr3tTok,Connection: x" << "s3cr3tTok";
        QTest::newRow("json token") << "{\"access_token\" : \"AT-998877\"}" << "AT-998877";
        QTest::newRow("json escaped") << "{\"clave\":\"a\\\"b-secret\"}" << "b-secret";
        QTest::newRow("json numeric pin") << "{\"password\": 99887766}" << "99887766";
        QTest::newRow("xml element") << "<ns1:tokenPassword>TP-1234</ns1:tokenPassword>" << "TP-1234";
        QTest::newRow("xml password") << "<password>Xx-999</password>" << "Xx-999";
        QTest::newRow("form") << "usuario=ana&password=Form-Pass-1&x=2" << "Form-Pass-1";
        QTest::newRow("url userinfo") << "https://ana:Url-Pass-7@host/x" << "Url-Pass-7";
        QTest::newRow("api key header") << "X-Api-Key: KEY-5566" << "KEY-5566";
    }
    void maskingWhateverTheCallerPasses()
    {
        QFETCH(QString, text);
        QFETCH(QString, secret);
        const QString masked = ExchangeLog::maskSecrets(text);
        QVERIFY2(!masked.contains(secret), qPrintable(masked));
        QVERIFY(masked.contains(ExchangeLog::mask()));
    }

    void commaTextQuotesItems()
    {
        QCOMPARE(commaText({QStringLiteral("POST / HTTP/1.1"), QStringLiteral("A:b"), QStringLiteral("x,y"),
                            QStringLiteral("di\"jo")}),
                 QStringLiteral("\"POST / HTTP/1.1\",A:b,\"x,y\",\"di\"\"jo\""));
        QCOMPARE(HttpClient::hostOf(QStringLiteral("https://api.x.co:8443/a/b?c=1")), QStringLiteral("api.x.co:8443"));
        QCOMPARE(HttpClient::pathOf(QStringLiteral("https://api.x.co:8443/a/b?c=1")), QStringLiteral("/a/b?c=1"));
        QCOMPARE(HttpClient::pathOf(QStringLiteral("https://api.x.co")), QStringLiteral("/"));
    }

    void numberMasks_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("half up on decimals") << 1.005 << "#0.00" << "1.01";
        QTest::newRow("grouping") << 1234567.891 << "#,##0.00" << "1,234,567.89";
        QTest::newRow("negative") << -2.5 << "#0.00" << "-2.50";
        QTest::newRow("negative zero") << -0.001 << "#0.00" << "0.00";
        QTest::newRow("four decimals") << 0.12345 << "0.0000" << "0.1235";
        QTest::newRow("optional decimals") << 2.5 << "0.##" << "2.5";
        QTest::newRow("integer") << 1499.5 << "#,##0" << "1,500";
        QTest::newRow("carry") << 9.999 << "#0.00" << "10.00";
    }
    void numberMasks()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(NumberMask::format(value, mask), text);
    }

    void writersAndReader()
    {
        QCOMPARE(NumberMask::plain(0.25, 4, true), QStringLiteral("0.25"));
        QCOMPARE(NumberMask::plain(0.00125, 4, true), QStringLiteral("0.0012"));
        QCOMPARE(NumberMask::plain(0.00135, 4, true), QStringLiteral("0.0014"));
        QCOMPARE(NumberMask::plain(12.0, 4), QStringLiteral("12"));

        JsonWriter j;
        j.beginObject().value(QStringLiteral("clientId"), QStringLiteral("900123456"))
            .value(QStringLiteral("message"), QStringLiteral("Línea 1\n\"cita\" \\ \x01"))
            .number(QStringLiteral("total"), 1234.5, QStringLiteral("#,##0.00"))
            .beginArray(QStringLiteral("items")).integer({}, 1).boolean({}, true).null({}).endArray()
            .endObject();
        QCOMPARE(j.text(), QStringLiteral("{\"clientId\":\"900123456\",\"message\":\"Línea 1\\n\\\"cita\\\" \\\\ \\u0001\","
                                          "\"total\":1234.50,\"items\":[1,true,null]}"));

        XmlWriter x(QStringLiteral(" "));
        x.open(QStringLiteral("a"), {QStringLiteral("xmlns"), QString()}).element(QStringLiteral("nombre"), QStringLiteral("A&B <C> \x02"))
            .element(QStringLiteral("v"), 3.14159, QStringLiteral("0.00")).close(QStringLiteral("a"));
        QCOMPARE(x.text(), QStringLiteral("<a xmlns=\"\"> <nombre>A&amp;B &lt;C&gt; </nombre> <v>3.14</v> </a>"));
        QCOMPARE(Soap::envelope(QStringLiteral("<x/>")),
                 QStringLiteral("<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"> <Body> <x/> </Body> </Envelope>"));

        const QString ans = QStringLiteral("<r><estado>ERR</estado><mensaje>C&oacute;digo &amp; m&aacute;s</mensaje>"
                                           "<mensaje>2</mensaje></r>{\"token\":\"a\\\"b\",\"k\":\"v\"}");
        QCOMPARE(AnswerReader::between(ans, QStringLiteral("<mensaje>"), QStringLiteral("</mensaje>")),
                 QStringLiteral("C&oacute;digo &amp; m&aacute;s"));
        QCOMPARE(AnswerReader::between(ans, QStringLiteral("<nada>"), QStringLiteral("</nada>")), QString());
        QCOMPARE(AnswerReader::jsonString(ans, QStringLiteral("token")), QStringLiteral("a\"b"));
        QCOMPARE(AnswerReader::jsonString(ans, QStringLiteral("falta")), QString());
        QCOMPARE(AnswerReader::xmlElement(QStringLiteral("<s:Body><ns2:cufe>AB&amp;1</ns2:cufe></s:Body>"), QStringLiteral("cufe")),
                 QStringLiteral("AB&1"));
    }
};

QTEST_GUILESS_MAIN(TstHttpClient)
#include "tst_httpclient.moc"
