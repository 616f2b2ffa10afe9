// The messaging gateway against an HTTPS stand-in on 127.0.0.1: registration, the token of the
// day in AUDITORIA, the login answers, the send body, the renewal of a refused token and the log.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "parties/mensajeriawa.h"
#include "platform/dialogservice.h"
#include "platform/exchangelog.h"
#include "platform/httpclient.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;
// Runs the sending of a message against a local HTTPS server and compares what it leaves behind:
// the result, the dialogs, the requests received, the stored tokens and the log. AUDITORIA rows of
// type 500 carry the state, the registration under AUDI_IDDOC 1 and the tokens under 2; a token
// dated today skips the login. The server's answers are listed in the order the requests are
// expected, a login before its message, so a changed order of calls shows up as a wrong result or
// count. Answer is a metatype because one data table has whole answers as a column.
Q_DECLARE_METATYPE(Answer)

namespace {
// This text is stored as the registration and must reach the gateway unchanged as the login body.
// The log checks search for its user member and its password, so a change here has to be carried
// over to them.
const QString kRegistro = QStringLiteral("{\"user\":\"andina\",\"password\":\"Wa-Clave-77\"}");
const QString kTel = QStringLiteral("573001234567");

// Sets only status and body, leaving delay and close at their defaults. The body is not checked,
// so the tests also use it for pages, raw bytes and empty answers.
Answer json(int status, const QByteArray &body)
{
    Answer a;
    a.status = status;
    a.body = body;
    return a;
}
} // namespace

class TstMensajeriawa : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Declared after the authority it is built from, so it is destroyed before it.
    std::unique_ptr<TestHttpsServer> server;
    // Not owned: init takes it again from the environment after every start.
    ScriptedDialogService *dlg = nullptr;

    // A log that does not exist reads as empty text, which is how a test sees that nothing was
    // written.
    QString log() const
    {
        QFile f(env->appDir() + QStringLiteral("/LOGRESTWA.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }
    // Counts the records by their heading, a date and hour at the start of the text or right after
    // a line break. Lines inside a record do not begin that way and add nothing.
    int records() const { return int(log().count(QRegularExpression(QStringLiteral("(^|\r\n)\\d{4}/\\d\\d/\\d\\d,\\d\\d:")))); }
    // Lists the stored tokens from oldest to newest. A row with another company or operation adds
    // a "?" after its token, so comparing the plain list also checks those two columns.
    QStringList tokens()
    {
        QStringList t;
        for (const QVariantList &r : fdm->Velmora.select(QStringLiteral(
                 "SELECT AUDI_DATOS, AUDI_COD, AUDI_OPER FROM AUDITORIA WHERE TIDO_COD = 500 AND AUDI_IDDOC = 2 ORDER BY AUDI_ID"))) {
            t << r[0].toString();
            if (r[1].toString() != principal->nit_compania || r[2].toString() != QLatin1String("I")) t << QStringLiteral("?");
        }
        return t;
    }
    // Needs the company's NIT, so it can only run after arranque. The demo data already has a
    // registration for the company; the first send test expects the text inserted here to be the
    // one sent.
    void registrar()
    {
        fdm->Velmora.execute(QStringLiteral("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_COD, AUDI_OPER, AUDI_DATOS) "
                                            "VALUES (500, 1, ?, 'I', ?)"),
                             {principal->nit_compania, kRegistro});
    }

private slots:
    void initTestCase()
    {
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
    }
    void init()
    {
        env = std::make_unique<TestEnv>(20);
        // The server's certificate comes from the test's own authority, which the client has to be
        // told about or the TLS connection would be refused.
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        env->setSetting(Tmensajeriawa::urlKey(), server->url(QString()));
        arranque(QStringLiteral("ADMIN"), 0);
        dlg = dialogs;
        // The NIT is both the key of the AUDITORIA rows and the clientId of the message; if it
        // were empty, the checks on either would prove little.
        QVERIFY(!principal->nit_compania.isEmpty());
        // The server outlives each test, so requests left by the previous one would spoil the
        // counts.
        server->clearRequests();
    }
    void cleanup()
    {
        cierre_entorno();
    }

    void withoutRegistrationNothingIsSent()
    {
        // The demo company comes registered at the gateway: that registration goes first.
        fdm->Velmora.execute(QStringLiteral("DELETE FROM AUDITORIA WHERE TIDO_COD = 500"));
        // The missing registration is noticed before any connection: no answer is prepared, and
        // neither a request nor a log record may appear.
        QCOMPARE(Tmensajeriawa::enviar_mensaje(kTel, QStringLiteral("hola")), Tmensajeriawa::Resultado::SinRegistro);
        QCOMPARE(dlg->texts(),
                 QStringList{QStringLiteral("no ha hecho el registro del usuario para la compañía ") + principal->nit_compania});
        QVERIFY(server->requests().isEmpty());
        QCOMPARE(log(), QString());
    }

    void firstSendLogsInThenTheTokenIsReused()
    {
        registrar();
        // The first answer serves the login and the second the message, where 201 counts as sent
        // just as 200 does.
        server->setAnswers({json(200, R"({"status":"SUCCESS","token":"TK-uno.abc","expira":3600})"), json(201, R"({"ok":1})")});
        // An accented letter, a line break, quotes and a backslash are the characters that a body
        // built without proper escaping or encoding would damage.
        const QString texto = QStringLiteral("Señor cliente:\nsu saldo es \"$1.200\" \\ gracias");
        QCOMPARE(Tmensajeriawa::enviar_mensaje(kTel, texto), Tmensajeriawa::Resultado::Enviado);
        QCOMPARE(dlg->texts(), QStringList{QStringLiteral("Mensaje enviado al móvil ") + kTel});
        auto reqs = server->requests();
        QCOMPARE(reqs.size(), 2);
        QCOMPARE(reqs[0].requestLine, QStringLiteral("POST /admin/login-user HTTP/1.1"));
        QCOMPARE(QString::fromUtf8(reqs[0].body), kRegistro);
        // The login goes out without a token, since it is the request that obtains one.
        QCOMPARE(reqs[0].header(QStringLiteral("Authorization")), QString());
        QCOMPARE(reqs[1].requestLine, QStringLiteral("POST /send-message HTTP/1.1"));
        QCOMPARE(reqs[1].header(QStringLiteral("Authorization")), QStringLiteral("Bearer TK-uno.abc"));
        QCOMPARE(reqs[1].header(QStringLiteral("Accept")), QStringLiteral("application/json"));
        QCOMPARE(reqs[1].header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        QCOMPARE(reqs[1].header(QStringLiteral("User-Agent")), QStringLiteral("Mozilla/4.0"));
        QCOMPARE(QString::fromUtf8(reqs[1].body), Tmensajeriawa::cuerpo_mensaje(principal->nit_compania, kTel, texto));
        // The line above compares the body with the function that builds it; this one fixes the
        // literal spacing and member order. The prefix stops before the accented letter, whose
        // encoding is covered by decoding the JSON below.
        QVERIFY(reqs[1].body.startsWith("{ \"clientId\": \"" + principal->nit_compania.toUtf8() + "\", \"phone\": \"" +
                                        kTel.toUtf8() + "\", \"message\": \"Se"));
        const QJsonObject o = QJsonDocument::fromJson(reqs[1].body).object();
        QCOMPARE(o.keys().size(), 3);
        QCOMPARE(o[QStringLiteral("message")].toString(), texto); // same text after JSON decoding
        QCOMPARE(tokens(), QStringList{QStringLiteral("TK-uno.abc")});
        // One record for each request: the login and the message.
        QCOMPARE(records(), 2);

        // Same day: the stored token, no login.
        server->clearRequests();
        // An empty JSON object is enough as confirmation, unlike a 200 without any body, which the
        // unconfirmed cases treat as a failure.
        server->setAnswers({json(200, "{}")});
        QCOMPARE(Tmensajeriawa::enviar_mensaje(kTel, QStringLiteral("otro")), Tmensajeriawa::Resultado::Enviado);
        reqs = server->requests();
        QCOMPARE(reqs.size(), 1);
        QCOMPARE(reqs[0].requestLine, QStringLiteral("POST /send-message HTTP/1.1"));
        QCOMPARE(records(), 3);

        const QString l = log();
        QVERIFY(l.contains(QStringLiteral(",Login usuario\r\n\r\nHeaders:")));
        QVERIFY(l.contains(QStringLiteral(",Enviar mensaje\r\n\r\nHeaders:")));
        QVERIFY(l.contains(QStringLiteral("\"Authorization: Bearer ********\"")));
        // The token is masked in the answer as well as in the request header, so neither side of
        // the exchange leaves it in the log.
        QVERIFY(l.contains(QStringLiteral("\r\nRequest done, StatusCode 200\r\n{\"status\":\"SUCCESS\",\"token\":\"********\"")));
        QVERIFY(!l.contains(QStringLiteral("TK-uno")));
        QVERIFY(!l.contains(QStringLiteral("Wa-Clave-77")));
        QVERIFY(!l.contains(QStringLiteral("\"user\":\"andina\""))); // the login body is not written
    }

    void yesterdaysTokenAndRefusedTokenAreRenewed()
    {
        registrar();
        fdm->Velmora.execute(QStringLiteral("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_COD, AUDI_OPER, AUDI_DATOS) "
                                            "VALUES (500, 2, ?, 'I', 'TK-viejo')"),
                             {principal->nit_compania});
        // The insert gives no date, and a token stored that way counts as today's, so it has to be
        // moved back one day to be out of date.
        fdm->Velmora.execute(QStringLiteral("UPDATE AUDITORIA SET AUDI_FECHA = CURRENT_DATE - 1 WHERE AUDI_DATOS = 'TK-viejo'"));
        server->setAnswers({json(200, R"({"status":"SUCCESS","token":"TK-hoy","n":1})"), json(200, "{}")});
        QCOMPARE(Tmensajeriawa::enviar_mensaje(kTel, QStringLiteral("a")), Tmensajeriawa::Resultado::Enviado);
        // Two requests mean that a login came first; a token still in force would have gone
        // straight to the message and made one.
        QCOMPARE(server->requests().size(), 2);

        // The gateway refuses today's token: one new login and the message again.
        server->clearRequests();
        server->setAnswers({json(401, R"({"error":"token vencido"})"), json(200, R"({"status":"SUCCESS","token":"TK-nuevo","n":1})"),
                            json(200, "{}")});
        dlg->clear();
        QCOMPARE(Tmensajeriawa::enviar_mensaje(kTel, QStringLiteral("b")), Tmensajeriawa::Resultado::Enviado);
        const auto reqs = server->requests();
        QCOMPARE(reqs.size(), 3);
        QCOMPARE(reqs[0].header(QStringLiteral("Authorization")), QStringLiteral("Bearer TK-hoy"));
        QCOMPARE(reqs[1].requestLine, QStringLiteral("POST /admin/login-user HTTP/1.1"));
        QCOMPARE(reqs[2].header(QStringLiteral("Authorization")), QStringLiteral("Bearer TK-nuevo"));
        // Renewal adds a row and leaves the earlier ones, so the expired and the refused token
        // both stay in the table.
        QCOMPARE(tokens(), QStringList({QStringLiteral("TK-viejo"), QStringLiteral("TK-hoy"), QStringLiteral("TK-nuevo")}));

        // Refused again right after a fresh login: the error, no loop.
        server->clearRequests();
        // TK-nuevo is refused, the login gives TK-otro and that is refused too. The message is
        // retried once only, so the count stops at three requests.
        server->setAnswers({json(401, R"({"error":"no"})"), json(200, R"({"status":"SUCCESS","token":"TK-otro","n":1})"),
                            json(401, R"({"error":"tampoco"})")});
        dlg->clear();
        QCOMPARE(Tmensajeriawa::enviar_mensaje(kTel, QStringLiteral("c")), Tmensajeriawa::Resultado::ErrorEnvio);
        QCOMPARE(server->requests().size(), 3);
        // The text shown comes from the last refusal, not from the first one that led to the new
        // login.
        QCOMPARE(dlg->texts(), QStringList{QStringLiteral("Error enviando mensaje: {\"error\":\"tampoco\"}")});
    }

    void loginAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("token"); // empty: a login error
        // The token must end at its closing quote even when no comma follows it.
        QTest::newRow("token last member") << 200 << R"({"status":"SUCCESS","token":"TK-fin"})" << "TK-fin";
        QTest::newRow("201") << 201 << R"({"status":"SUCCESS","token":"TK-201","x":0})" << "TK-201";
        // The success mark is expected without a blank after the colon, so this answer counts as a
        // login error although it is valid JSON.
        QTest::newRow("blank after colon") << 200 << R"({"status": "SUCCESS","token":"TK-x","y":1})" << "";
        QTest::newRow("not success") << 200 << R"({"status":"FAILED","token":"TK-y","y":1})" << "";
        QTest::newRow("no token") << 200 << R"({"status":"SUCCESS","y":1})" << "";
        QTest::newRow("empty token") << 200 << R"({"status":"SUCCESS","token":"","y":1})" << "";
        QTest::newRow("server error") << 500 << R"({"error":"caido"})" << "";
    }
    void loginAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QString, token);
        registrar();
        server->setAnswers({json(status, answer.toUtf8()), json(200, "{}")});
        const auto r = Tmensajeriawa::enviar_mensaje(kTel, QStringLiteral("x"));
        if (token.isEmpty()) {
            QCOMPARE(r, Tmensajeriawa::Resultado::ErrorLogin);
            // A failed login ends the attempt: the second prepared answer stays unused, no token
            // is stored and one message is shown.
            QCOMPARE(server->requests().size(), 1);
            QCOMPARE(tokens(), QStringList());
            QCOMPARE(dlg->texts().size(), 1);
            QVERIFY(dlg->texts()[0].startsWith(QStringLiteral("Login error:")));
            // The refused answer with TK-y does carry a token, which must not reach the user
            // through the error text.
            QVERIFY(!dlg->texts()[0].contains(QStringLiteral("TK-")));
        } else {
            QCOMPARE(r, Tmensajeriawa::Resultado::Enviado);
            QCOMPARE(tokens(), QStringList{token});
            QCOMPARE(server->requests().value(1).header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + token);
        }
        QVERIFY(!log().contains(QStringLiteral("TK-")));
    }

    void transportFailureIsReported()
    {
        registrar();
        // With a token of today in place the login is skipped, so the connection failure falls on
        // the message itself and is reported as a sending error.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_COD, AUDI_OPER, AUDI_DATOS) "
                                            "VALUES (500, 2, ?, 'I', 'TK-valido')"),
                             {principal->nit_compania});
        // Nothing is expected to listen on port 1, so the connection fails at once. The address is
        // changed after the start, so it has to be read again for each send.
        env->setSetting(Tmensajeriawa::urlKey(), QStringLiteral("https://127.0.0.1:1"));
        QCOMPARE(Tmensajeriawa::enviar_mensaje(kTel, QStringLiteral("x")), Tmensajeriawa::Resultado::ErrorEnvio);
        // No answer: the transport's reason, not an empty text.
        QCOMPARE(dlg->texts().size(), 1);
        QVERIFY2(dlg->texts()[0].startsWith(QStringLiteral("Error enviando mensaje: No se pudo establecer la conexión con el servicio.")),
                 qPrintable(dlg->texts()[0]));
        QVERIFY(log().contains(QStringLiteral("\r\nRequest failed: Error: ")));
        QVERIFY(!log().contains(QStringLiteral("TK-valido")));

        // The installation's time-out bounds a gateway that never answers.
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("2"));
        env->setSetting(Tmensajeriawa::urlKey(), server->url(QString()));
        Answer never;
        // This outlasts the time-out set above, so the client gives up before any answer arrives.
        never.delay = 3600;
        server->setAnswers({never});
        dlg->clear();
        QElapsedTimer t;
        t.start();
        QCOMPARE(Tmensajeriawa::enviar_mensaje(kTel, QStringLiteral("x")), Tmensajeriawa::Resultado::ErrorEnvio);
        // The limit leaves 1.5 seconds over the 2 of the time-out, and also rules out a second
        // try, which would take at least 4.
        QVERIFY2(t.elapsed() < 3500, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(dlg->texts().size(), 1);
        QVERIFY2(dlg->texts()[0].startsWith(QStringLiteral("Error enviando mensaje: El servicio no respondió en 2 segundos.")),
                 qPrintable(dlg->texts()[0]));
    }

    // A 200 to the send that is not the gateway's confirmation is no success: an error answer,
    // an empty one, a page or bytes each say what came back (bytes described, not pasted).
    void unconfirmedSendIsNoSuccess_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown"); // what follows "Error enviando mensaje: "
        // Shared start for answers that neither confirm nor refuse. An empty answer and a plain
        // refusal have wordings of their own.
        const QString sinConfirmar = QStringLiteral("el servicio no confirmó el envío; no se sabe si el mensaje llegó. Respuesta: ");
        // The length is given because the first byte is zero and would otherwise end the text: 2
        // bytes, 6 of the tag and 2 more make the 10 named in the message.
        QTest::newRow("bytes") << QByteArray("\x00\xff<html>\x01\x02", 10)
                               << sinConfirmar + QStringLiteral("El servicio respondió 200 con un contenido que no es texto (10 bytes).");
        QTest::newRow("html page") << QByteArray("<html>Portal cautivo</html>") << sinConfirmar + QStringLiteral("<html>Portal cautivo</html>");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("el servicio no envió ninguna respuesta; no se sabe si el mensaje llegó.");
        // When the answer has a status, it goes in parentheses before the reason. The next row has
        // only an error member and so shows no parentheses.
        QTest::newRow("error status") << QByteArray(R"({"status":"ERROR","message":"Numero no registrado"})")
                                      << QStringLiteral("el servicio no aceptó el envío (ERROR): Numero no registrado");
        QTest::newRow("error member") << QByteArray(R"({"error":"cuota agotada"})")
                                      << QStringLiteral("el servicio no aceptó el envío: cuota agotada");
        QTest::newRow("failed status") << QByteArray(R"({"status":"FAILED","detail":"telefono invalido"})")
                                       << QStringLiteral("el servicio no aceptó el envío (FAILED): telefono invalido");
        // A refusal without any text that explains it shows the whole answer instead.
        QTest::newRow("success false") << QByteArray(R"({"success":false,"code":7})")
                                       << QStringLiteral("el servicio no aceptó el envío. Respuesta: {\"success\":false,\"code\":7}");
    }
    void unconfirmedSendIsNoSuccess()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        registrar();
        // The login succeeds, so the body under test reaches the message step. Its HTTP status is
        // 200 in every row, which shows that the status alone does not make a success.
        server->setAnswers({json(200, R"({"status":"SUCCESS","token":"TK-gw","n":1})"), json(200, body)});
        QCOMPARE(Tmensajeriawa::enviar_mensaje(kTel, QStringLiteral("x")), Tmensajeriawa::Resultado::ErrorEnvio);
        QCOMPARE(dlg->texts(), QStringList{QStringLiteral("Error enviando mensaje: ") + shown});
    }

    void loginWithoutUsableAnswerStoresNothing_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("shown"); // how the text after "Login error:" starts
        QTest::newRow("garbage body") << json(200, QByteArray("\x00\xff<html>no es json", 20)) << "";
        Answer closed;
        closed.close = true;
        QTest::newRow("closed connection") << closed << "El servicio cerró la conexión sin responder";
        Answer never;
        never.delay = 3600;
        QTest::newRow("never answers") << never << "El servicio no respondió en 2 segundos";
        QTest::newRow("500 without body") << json(500, {}) << "El servicio respondió 500";
        // The expected text starts with a blank because this reason is separated from "Login
        // error:", while the transport reasons above follow the colon directly.
        QTest::newRow("empty 200") << json(200, {}) << " el servicio respondió 200 sin contenido: no entregó el token";
    }
    void loginWithoutUsableAnswerStoresNothing()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, shown);
        registrar();
        // Has to match the 2 seconds named in the row that never answers, and keeps that row
        // within the limit checked below.
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("2"));
        server->setAnswers({answer});
        QElapsedTimer t;
        t.start();
        QCOMPARE(Tmensajeriawa::enviar_mensaje(kTel, QStringLiteral("x")), Tmensajeriawa::Resultado::ErrorLogin);
        QVERIFY(t.elapsed() < 3500);
        QCOMPARE(server->requests().size(), 1); // the login only, no message
        QCOMPARE(tokens(), QStringList());
        QCOMPARE(dlg->texts().size(), 1);
        QVERIFY2(dlg->texts()[0].startsWith(QStringLiteral("Login error:") + shown), qPrintable(dlg->texts()[0]));
        // The password travels in the login body, which must stay out of the log also when the
        // login fails.
        QVERIFY(!log().contains(QStringLiteral("Wa-Clave-77")));
    }
};

// Runs on a QCoreApplication, so no code reached from these tests may create a widget; messages go
// to the scripted dialog service.
QTEST_GUILESS_MAIN(TstMensajeriawa)
#include "tst_mensajeriawa.moc"
