// The chat assistant's exchanges against an HTTPS stand-in on 127.0.0.1: the login with and
// without token, a question and its parts, the bodies (JSON whatever the route or the question
// holds), every fault with a clear message and no answer, the question sent again, and a log
// without the password, the token or the Authorization value.

#include "tests/support/testservers.h"
#include "platform/exchangelog.h"
#include "platform/httpclient.h"
#include "shell/chat.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;

namespace {
// Builds one scripted answer. The body is raw bytes, so a test can also send what isn't JSON, and
// demora holds the answer back to provoke a timeout.
Answer respuesta(int status, const QByteArray &body, double demora = 0)
{
    Answer a;
    a.status = status;
    a.body = body;
    a.delay = demora;
    return a;
}
// The token holds escaped quotes, so a reader that stops at the first quote or skips the
// unescaping yields something other than kToken, its decoded form.
const QByteArray kLogin = "{\"status\":\"ok\",\"token\":\"tok-\\\"123\\\"\",\"vence\":3600}";
const QString kToken = QStringLiteral("tok-\"123\"");
} // namespace

// Each exchange test scripts the server with setAnswers(), one answer per expected request in
// order, drives a TChat and then checks its results, the requests received and the log. The server
// and its certificate authority are made once for all tests, so init() wipes the recorded requests
// and the log in between. Bodies, markup and parsing are checked through static calls that need no
// exchange.
class TstChat : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    // Declared before the server that is built from it, so it is destroyed after it.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;

    // Usable only once initTestCase() has made the server, whose address it asks for. The password
    // is distinctive so that it can be searched for in the log.
    TChat::Sesion sesion() const
    {
        TChat::Sesion s;
        s.base = server->url(QStringLiteral("/api/"));
        s.instalacion = QStringLiteral("VEL-0001-ABCDE");
        s.modulo = QStringLiteral("INVENTARIO");
        s.usuario = QStringLiteral("ADMIN");
        s.clave = QStringLiteral("Clave-BD-77");
        // Quotes and backslashes in the route force the login body to escape it properly.
        s.ruta = QStringLiteral("srv.ejemplo.co:\"C:\\datos\\01\"");
        // The late row of faults_data() answers after 8 seconds to exceed this limit.
        s.espera = 5;
        return s;
    }
    // init() removes the file, so the text covers the current test alone. A file that doesn't
    // exist reads as empty text.
    QString log() const
    {
        QFile f(ExchangeLog::path(TChat::archivo_log()));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // A body that doesn't parse gives an empty object, so the comparisons that follow fail, and
    // the warning shows the offending bytes.
    static QJsonObject json(const QByteArray &b)
    {
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(b, &e);
        if (e.error != QJsonParseError::NoError) qWarning() << "not JSON:" << b;
        return d.object();
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(root.path() + QStringLiteral("/xdg/Corvane"));
        QDir().mkpath(root.path() + QStringLiteral("/app"));
        // Set before the first QSettings here, so that the system-wide lookup leads to the
        // temporary directory and not to the machine's own configuration.
        qputenv("XDG_CONFIG_DIRS", (root.path() + QStringLiteral("/xdg")).toLocal8Bit());
        QSettings s(root.path() + QStringLiteral("/xdg/Corvane/Velmora2026.conf"), QSettings::NativeFormat);
        s.setValue(QStringLiteral("Directorio"), root.path() + QStringLiteral("/app"));
        ca = std::make_unique<TestCa>();
        s.setValue(HttpClient::caBundleKey(), ca->caFile());
        // Writes the values to disk before the code under test reads them through settings objects
        // of its own.
        s.sync();
        server = std::make_unique<TestHttpsServer>(*ca);
    }
    void init()
    {
        server->clearRequests();
        QFile::remove(ExchangeLog::path(TChat::archivo_log()));
    }

    // Login and a question of two lines about the manual: the exact login body, the question
    // as one message with its quote encoded, two "text" parts in order with their line breaks,
    // and a log that names the exchanges but never the password, the token or Authorization.
    void loginAndQuestion()
    {
        // The first answer serves the login, the second the question. The numeric "text" under
        // "usage" must not be taken for a third part.
        server->setAnswers({respuesta(200, kLogin),
                            respuesta(200, "{\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"Use **F2** para\\ngrabar\"},"
                                           "{\"text\":\"Segunda \\\"parte\\\" \\u00e1\"}]}}],\"usage\":{\"text\":5}}")});
        TChat chat(sesion());
        QVERIFY(chat.ingrese().ok);
        QCOMPARE(chat.token_sesion(), kToken);
        // sin_sesion() gives the reason why there is no session, so empty text means that there is
        // one.
        QVERIFY(chat.sin_sesion().isEmpty());
        const TChat::Resultado r = chat.pregunte(TChat::Alcance::Manual, {"Como grabo", "una \"entrada\"?"});
        QVERIFY(r.ok);
        QCOMPARE(r.partes, (QStringList{"Use **F2** para\ngrabar", QString::fromUtf8("Segunda \"parte\" á")}));

        const auto req = server->requests();
        QCOMPARE(req.size(), 2);
        QCOMPARE(req[0].requestLine, QStringLiteral("POST /api/chatBot/login HTTP/1.1"));
        // Compared byte for byte, line break and spacing included; the parse on the following
        // check shows that the escaped route decodes to the original.
        QCOMPARE(req[0].body, QByteArray("{ \"ruta\":\"srv.ejemplo.co:\\\"C:\\\\datos\\\\01\\\"\",\r\n\"user\":\"ADMIN\","
                                         "\"password\":\"Clave-BD-77\" }"));
        QCOMPARE(json(req[0].body).value("ruta").toString(), sesion().ruta);
        QCOMPARE(req[1].requestLine, QStringLiteral("POST /api/chatBot/gemini HTTP/1.1"));
        QVERIFY(req[1].headerLines().contains(QStringLiteral("Authorization: Bearer ") + kToken));
        QVERIFY(req[1].headerLines().contains(QStringLiteral("Content-Type: application/json")));
        QVERIFY(req[1].headerLines().contains(QStringLiteral("User-Agent: Mozilla/4.0")));
        const QJsonObject q = json(req[1].body);
        QCOMPARE(q.value("sender").toString(), QStringLiteral("VEL-0001-ABCDE"));
        // The two lines are joined with nothing between them, hence "grabouna", and the quotes
        // become HTML entities before the JSON is built. The module stands both in front and in
        // the manual's closing words.
        QCOMPARE(q.value("message").toString(),
                 QStringLiteral("INVENTARIO:Como grabouna &quot;entrada&quot;? segun el manual de INVENTARIO de Velmora"));
        // Only questions about data carry the route in metadata.
        QVERIFY(!q.contains("metadata"));
        QVERIFY(req[1].body.startsWith("{ \"sender\":\"VEL-0001-ABCDE\",\r\n\"message\":"));

        const QString t = log();
        QVERIFY(t.contains("Login chat"));
        QVERIFY(t.contains("Pregunta chat"));
        QVERIFY(t.contains("Request done, StatusCode 200"));
        // The bare prefix also catches a token logged in its escaped form, which a search for the
        // decoded kToken would miss.
        for (const QString &secreto : {QStringLiteral("Clave-BD-77"), kToken, QStringLiteral("tok-")})
            QVERIFY2(!t.contains(secreto), qPrintable(secreto));
        QVERIFY(!t.contains("Bearer tok"));
    }

    // Questions about data go to "chatBot" with the route; error questions carry "ERRORES:".
    void dataAndErrorBodies()
    {
        const QJsonObject d = json(TChat::cuerpo_pregunta(TChat::Alcance::Datos, "X", "INVENTARIO", {"ventas", "de hoy"}, "r\\1"));
        QCOMPARE(d.value("message").toString(), QStringLiteral("INVENTARIO:ventasde hoy"));
        QCOMPARE(d.value("metadata").toObject().value("ruta").toString(), QStringLiteral("r\\1"));
        QCOMPARE(TChat::ruta_operacion(TChat::Alcance::Datos), QStringLiteral("chatBot"));
        // "ERRORES:" takes the place of the module, and no closing words about the manual are
        // added.
        const QJsonObject e = json(TChat::cuerpo_pregunta(TChat::Alcance::Error, "X", "INVENTARIO", {"Que significa"}, {}));
        QCOMPARE(e.value("message").toString(), QStringLiteral("ERRORES:Que significa"));
        QCOMPARE(TChat::ruta_operacion(TChat::Alcance::Error), QStringLiteral("chatBot/gemini"));
    }

    // Every fault gives a message and no answer, and the same question goes through afterwards.
    void faults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<double>("demora");
        QTest::addColumn<QString>("mensaje");
        // HTML entities in the fault's body are decoded for the message, whereas the JSON body of
        // the next row is shown as it came.
        QTest::newRow("401") << 401 << QByteArray("Token &quot;vencido&quot;") << 0.0 << QStringLiteral("Token \"vencido\"");
        QTest::newRow("500") << 500 << QByteArray("{\"error\":\"falla interna\"}") << 0.0
                             << QStringLiteral("{\"error\":\"falla interna\"}");
        // Status 200 isn't enough: a body that can't be read as JSON is still a fault.
        QTest::newRow("garbage") << 200 << QByteArray("<html>no es json") << 0.0
                                 << QStringLiteral("La respuesta del asistente no es válida.");
        // The body is valid, so the delay of 8 seconds against a limit of 5 is the sole cause of
        // the fault.
        QTest::newRow("late") << 200 << QByteArray("{\"text\":\"tarde\"}") << 8.0 << QStringLiteral("no respondió en 5 segundos");
    }
    void faults()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(double, demora);
        QFETCH(QString, mensaje);
        // Login, fault and good answer, in that order. The question is repeated on the same chat
        // without a new login, which would use up the third answer; the session therefore outlives
        // the fault, even a 401.
        server->setAnswers({respuesta(200, kLogin), respuesta(status, cuerpo, demora), respuesta(200, "{\"text\":\"bien\"}")});
        TChat chat(sesion());
        QVERIFY(chat.ingrese().ok);
        TChat::Resultado r = chat.pregunte(TChat::Alcance::Manual, {"hola"});
        QVERIFY(!r.ok);
        QVERIFY(r.partes.isEmpty());
        QVERIFY2(r.error.contains(mensaje), qPrintable(r.error));
        r = chat.pregunte(TChat::Alcance::Manual, {"hola"});
        QVERIFY(r.ok);
        QCOMPARE(r.partes, QStringList{"bien"});
        QVERIFY(!log().contains(kToken));
    }

    // A login without token, a refused login and an untrusted certificate leave no session,
    // and say why.
    void noSession()
    {
        server->setAnswers({respuesta(201, "{\"status\":\"ok\"}")});
        TChat sin(sesion());
        // The exchange itself succeeded, so ok is true although no token came. A caller has to ask
        // sin_sesion() to know whether it can put questions.
        QVERIFY(sin.ingrese().ok);
        QVERIFY(sin.token_sesion().isEmpty());
        QVERIFY(!sin.sin_sesion().isEmpty());

        server->setAnswers({respuesta(401, "usuario o clave no v&aacute;lidos")});
        TChat rechazado(sesion());
        const TChat::Resultado r = rechazado.ingrese();
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("usuario o clave"));
        // The reason for the refusal is kept in the chat after ingrese() has returned it.
        QVERIFY(rechazado.sin_sesion().contains("usuario o clave"));

        // This second authority isn't in the bundle written by initTestCase(), so its server's
        // certificate isn't trusted.
        TestCa otra;
        TestHttpsServer ajeno(otra);
        // A good login is scripted on purpose: only the certificate can make this attempt fail.
        ajeno.setAnswers({respuesta(200, kLogin)});
        TChat::Sesion s = sesion();
        s.base = ajeno.url(QStringLiteral("/api/"));
        TChat desconfiado(s);
        const TChat::Resultado c = desconfiado.ingrese();
        QVERIFY(!c.ok);
        QVERIFY2(c.error.contains("certificado"), qPrintable(c.error));
        QVERIFY(desconfiado.token_sesion().isEmpty());
        // The log still holds all three attempts of this test, so the password is checked against
        // failed logins too.
        QVERIFY(!log().contains("Clave-BD-77"));
    }

    // Markers turn bold only in pairs; a lone one stays as typed. Characters special to HTML are
    // escaped, while the tags added for bold and line breaks remain real tags.
    void markup_data()
    {
        QTest::addColumn<QString>("parte");
        QTest::addColumn<QString>("html");
        QTest::newRow("pairs bold") << "a **b** c **d**" << "a <b>b</b> c <b>d</b>";
        QTest::newRow("unpaired stays") << "a **b" << "a **b";
        QTest::newRow("escaped, line breaks") << "<x> & y\nz" << "&lt;x&gt; &amp; y<br>z";
    }
    void markup()
    {
        QFETCH(QString, parte);
        QFETCH(QString, html);
        QCOMPARE(TChat::marcado(parte), html);
        QStringList p;
        // The closing brace is missing: a truncated body is rejected although a complete text
        // stands in it.
        QVERIFY(!TChat::partes("{\"text\":\"a\"", p));
        // The first token in reading order wins, even nested: "x" is found before the outer "y".
        QCOMPARE(TChat::token("{\"a\":{\"token\":\"x\"},\"token\":\"y\"}"), QStringLiteral("x"));
    }
};

// A QCoreApplication is enough, as the exchanges and the markup need no widgets.
QTEST_GUILESS_MAIN(TstChat)
#include "tst_chat.moc"
