// The chat windows on the demo company against an HTTPS stand-in on 127.0.0.1: a question of
// two lines with the waiting panel and the answer in the history (bold pairs), a data question
// without route refused before any request, a session without token that says the question was
// not sent, and the error box's chat that sends its question once.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "platform/httpclient.h"
#include "shell/chat.h"
#include "shell/ui/chaterror.h"
#include "shell/ui/chatvelmora.h"
#include "shell/ui/menserror.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;

namespace {
// The defaulted demora lets a test answer at once, or hold the reply back long enough to look at
// the window while it is still waiting.
Answer respuesta(int status, const QByteArray &body, double demora = 0)
{
    Answer a;
    a.status = status;
    a.body = body;
    a.delay = demora;
    return a;
}
// Goes first in the queue of the tests that get as far as a question, because the window asks for
// a token before it sends anything else.
const QByteArray kLogin = "{\"token\":\"tok-ventana-9\"}";
} // namespace

// The certificate authority, the server and the settings are shared by the tests. Each test queues
// its own answers before it opens a window, since showing the window already starts the login.
class TstChatVelmora : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Declared after ca, so it is destroyed before the authority it was built from.
    std::unique_ptr<TestHttpsServer> server;

private slots:
    void initTestCase()
    {
        // Must come first: the settings below are written through env, and they have to be in
        // place before a window reads the address and the CA file.
        abra_entorno(0);
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        env->setSetting(TChat::clave_url(), server->url(QStringLiteral("/api")));
        env->setSetting(TChat::clave_instalacion(), QStringLiteral("VEL-0001-ABCDE"));
    }
    void init()
    {
        // Runs before each test and each data row, so request counts start at zero and the first
        // dialog text belongs to the running test.
        limpie_dialogos();
        server->clearRequests();
    }
    void cleanupTestCase() { cierre_entorno(); }

    void questionAndAnswer()
    {
        configure("GENERAL", "GENERAL", "RUTA PARA ACCEDER AL SERVIDOR DE BASE DE DATOS", "");
        // Answers are served in order: the login, then a reply in two parts held back for 1.5 so
        // that the waiting panel can be seen.
        server->setAnswers({respuesta(200, kLogin),
                            respuesta(200, "{\"parts\":[{\"text\":\"Use **F2** para grabar\"},{\"text\":\"Listo\"}]}", 1.5)});
        Tfchatvelmora w;
        w.show();
        QTRY_VERIFY(w.ingresado());
        w.Pregunta->setPlainText("Como grabo\nuna entrada");
        QString espera;
        // Fires while Enviar is still waiting for the delayed reply, which works only because
        // Enviar keeps the event loop running. A hidden panel leaves espera empty and fails the
        // comparison below.
        QTimer::singleShot(600, &w, [&] { espera = w.Espera->isVisible() ? w.Espera->text() : QString(); });
        w.Enviar();
        QCOMPARE(espera, QStringLiteral("Espera unos momentos, estamos consultando el manual..."));
        QVERIFY(!w.Espera->isVisible());
        QVERIFY(w.Pregunta->toPlainText().isEmpty());
        const QString h = w.Historial->toHtml();
        QVERIFY(h.contains("Velmora:"));
        QVERIFY(h.contains("ADMIN"));
        QVERIFY(!w.Historial->toPlainText().contains("**"));
        QVERIFY(w.Historial->toPlainText().contains("Use F2 para grabar"));
        QVERIFY(w.Historial->toPlainText().contains("Listo"));
        QCOMPARE(server->requests().size(), 2);
        // Request 0 is the login and request 1 the question. The line break is dropped without a
        // blank in its place, so "grabo" and "una" arrive as "grabouna".
        QVERIFY(server->requests()[1].body.contains("INVENTARIO:Como grabouna entrada segun el manual"));
        foto(&w, "chatvelmora.png");

        // A data question without route: refused before any request.
        w.Datos->setChecked(true);
        w.Pregunta->setPlainText("ventas de hoy");
        w.Enviar();
        QCOMPARE(dialogs->texts(), QStringList{"Para poder hacer preguntas a la base de datos debe configurar la RUTA PARA "
                                               "ACCEDER AL SERVIDOR DE BASE DE DATOS"});
        // Still the login and the first question: the refusal added no request.
        QCOMPARE(server->requests().size(), 2);
        // An empty box is refused too.
        limpie_dialogos();
        w.Pregunta->clear();
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(dialogs->texts().value(0).startsWith("Debe escribir una pregunta"));
    }

    // An answer whose parts carry no text is said as such, not shown as an empty reply.
    void answerWithoutTextIsSaid_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("no parts") << QByteArray("{\"parts\":[]}");
        QTest::newRow("only an image part") << QByteArray("{\"parts\":[{\"inlineData\":{\"mimeType\":\"image/png\"}}]}");
        // Two blanks count as no text, just like a reply with no parts.
        QTest::newRow("blank text") << QByteArray("{\"parts\":[{\"text\":\"  \"}]}");
    }
    void answerWithoutTextIsSaid()
    {
        QFETCH(QByteArray, cuerpo);
        configure("GENERAL", "GENERAL", "RUTA PARA ACCEDER AL SERVIDOR DE BASE DE DATOS", "");
        server->setAnswers({respuesta(200, kLogin), respuesta(200, cuerpo)});
        Tfchatvelmora w;
        w.show();
        QTRY_VERIFY(w.ingresado());
        w.Pregunta->setPlainText("Como grabo");
        w.Enviar();
        QVERIFY2(w.Historial->toPlainText().contains(TChat::texto_sin_respuesta()), qPrintable(w.Historial->toPlainText()));
        QCOMPARE(server->requests().size(), 2);
    }

    void withoutTokenNothingIsSent()
    {
        // The login succeeds with status 200 but its body has no token, so the window counts as
        // ingresado and yet cannot ask.
        server->setAnswers({respuesta(200, "{\"status\":\"ok\"}")});
        Tfchatvelmora w;
        w.show();
        QTRY_VERIFY(w.ingresado());
        w.Pregunta->setPlainText("hola");
        w.Enviar();
        QCOMPARE(server->requests().size(), 1);
        QVERIFY(w.Historial->toPlainText().contains("No se envió la pregunta"));
    }

    void errorBoxAsksOnce()
    {
        // This reply has its text at the top level instead of inside parts, and it must be shown
        // as well.
        server->setAnswers({respuesta(200, kLogin), respuesta(200, "{\"text\":\"Significa que falta el grupo\"}")});
        QWidget padre;
        Tfmenserror caja(&padre);
        caja.ponga_mensaje("Falta el grupo", "violation of FOREIGN KEY \"FK_X\"");
        caja.pregunte_chat();
        QPointer<Tfchaterror> w;
        // The chat may be a child of padre or a window of its own, so both places are searched,
        // again and again until it appears.
        QTRY_VERIFY((w = padre.findChild<Tfchaterror *>()) || [&] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if ((w = qobject_cast<Tfchaterror *>(t))) return true;
            return false;
        }());
        QTRY_COMPARE(server->requests().size(), 2);
        QTRY_VERIFY(w->Historial->toPlainText().contains("Significa que falta el grupo"));
        const QByteArray b = server->requests()[1].body;
        // The question is built from the second argument of ponga_mensaje, the raw error, and its
        // quotes travel as &quot; entities.
        QVERIFY2(b.contains("ERRORES:Que significa el mensaje violation of FOREIGN KEY &quot;FK_X&quot;"), b.constData());
        // Activating the window again must not repeat the question, so the count stays at login
        // plus one. The question also stays in its box, unlike in the manual chat, which empties
        // it.
        QEvent activa(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activa);
        QCOMPARE(server->requests().size(), 2);
        QVERIFY(!w->Pregunta->toPlainText().isEmpty());
        w->close();
    }
};

QTEST_MAIN(TstChatVelmora)
#include "tst_chatvelmora.moc"
