// The customer statement's reminders through real servers on 127.0.0.1: the e-mail as the SMTP
// server received it (tabs, CR LF, the total) with the customer's salesperson on the CRM event,
// and the messaging reminder as the gateway received it (prefix, line breaks, no HTML escapes),
// including a failed login that stores no token and a reminder sent again afterwards.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "parties/cartcliente.h"
#include "parties/dmter.h"
#include "parties/mensajeriawa.h"
#include "payables/dmcja.h"
#include "receivables/dmcar.h"
#include "shell/dm.h"
#include "shell/enviocorreo.h"
#include "shell/principal.h"
#include "platform/dialogservice.h"
#include "platform/httpclient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;

namespace {
// Sets only the status and the body; the other fields of the answer keep their defaults, so it is
// sent without a delay or a content type chosen here.
Answer json(int status, const QByteArray &body)
{
    Answer a;
    a.status = status;
    a.body = body;
    return a;
}
} // namespace

// Two lifetimes meet in this fixture. The certificate authority and both servers last for the
// whole run, while the environment and the data modules are built anew for each test. What the
// servers have recorded therefore carries over from one test to the next.
class TstRecordatorioCartera : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestSmtpServer> smtp;
    std::unique_ptr<TestHttpsServer> gateway;
    std::unique_ptr<Tfdmcar> car;
    std::unique_ptr<Tfdmcja> cja;
    // Borrowed from the environment in init(), never deleted here, and valid only until cleanup()
    // closes that environment.
    ScriptedDialogService *dlg = nullptr;

    // Rows of type 500 with id 2 hold the gateway's token; the credentials row that the messaging
    // test inserts has id 1 and is not counted. The count is 0 after a refused login and 1 after a
    // good one.
    int tokens() { return fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 500 AND AUDI_IDDOC = 2")).toInt(); }

private slots:
    void initTestCase()
    {
        // The authority comes first because both servers are built from it.
        ca = std::make_unique<TestCa>();
        // The user and password must match USER_MAILUSER and USER_MAILPASS as init() writes them,
        // or the SMTP login fails.
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("cartera"), QStringLiteral("Clave-Smtp-9"));
        gateway = std::make_unique<TestHttpsServer>(*ca);
    }
    void init()
    {
        env = std::make_unique<TestEnv>(5);
        // Makes the HTTP client accept certificates issued by the test authority, which the
        // gateway uses.
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        env->setSetting(Tmensajeriawa::urlKey(), gateway->url(QString()));
        env->companySql(QStringLiteral("UPDATE USUARIO SET USER_EMAIL = 'cartera@andina.co', USER_MAILSERVER = '127.0.0.1', "
                                       "USER_MAILUSER = 'cartera', USER_MAILPASS = 'Clave-Smtp-9' WHERE USER_COD = 'ADMIN'"));
        // The SMTP port is known only once the server runs, so it is written into the company's
        // settings for each test.
        env->companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = "
                                       "'PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO'"),
                        {QString::number(smtp->port())});
        arranque(QStringLiteral("ADMIN"), 0);
        dlg = dialogs;
        fdm->usuario = QStringLiteral("ADMIN");
        ter = std::make_unique<Tfdmter>();
        car = std::make_unique<Tfdmcar>();
        cja = std::make_unique<Tfdmcja>();
        // Drops whatever was shown during the start, so that the texts read later come from the
        // test itself.
        dlg->clear();
    }
    void cleanup()
    {
        // The modules go in reverse order of creation and before the environment they were created
        // in.
        cja.reset();
        car.reset();
        cierre_entorno();
    }

    void emailAsTheServerGotIt()
    {
        fdmter->nit_seleccionado = QStringLiteral("900555111");
        CarteraCliente c;
        c.abra();
        QVERIFY(c.prepare_correo());
        const QString cuerpo = c.texto_correo();
        // The count before sending is also the index of the next message: with 0 messages before,
        // the new one is parsed(0) and the count becomes 1.
        const int antes = smtp->messageCount();
        {
            // The block ends the form's life before the checks, so they see what remains after it
            // is gone.
            Tenviocorreo e;
            QVERIFY(e.cuenta_valida());
            QVERIFY(e.enviar(c.direccion_correo(), QString(), QStringLiteral("RECORDATORIO DE CARTERA A LA FECHA"), cuerpo, {}));
        }
        QCOMPARE(smtp->messageCount(), antes + 1);
        const QJsonObject m = smtp->parsed(antes);
        QCOMPARE(m[QStringLiteral("subject")].toString(), QStringLiteral("RECORDATORIO DE CARTERA A LA FECHA"));
        QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("cartera@tornillofeliz.example"));
        const QString body = m[QStringLiteral("body")].toString();
        // Paired tabs and CR LF must arrive as composed; the whole body is printed on failure
        // because the difference is in white space.
        QVERIFY2(body.contains(QStringLiteral("DOCUMENTO\t\tNUMERO\t\tFECHA FACTURA\t\tVENCIMIENTO\t\tSALDO PENDIENTE\r\n")), qPrintable(body));
        QVERIFY(body.contains(QStringLiteral("CUOTACRE\t\tCU00000002\t\t")));
        QVERIFY(body.contains(QStringLiteral("\r\n\r\nTOTAL CARTERA A LA FECHA:$4,225,000.00\r\n")));
        // The customer's salesperson goes with the mail; the user's own code stays as it was.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 CREV_ASESOR FROM CRM_EVENTOS ORDER BY CREV_FECHA DESC")).toString(),
                 QStringLiteral("1"));
        // Both fields are empty after the send: the seller of the mail is not left behind for the
        // next one.
        QVERIFY(core->codigo_vendedor.isEmpty());
        QVERIFY(fdm->vendedor_correo.isEmpty());
    }

    void messagingReminderAndARefusedLogin()
    {
        // The gateway credentials of this company, which the login needs; without a row of id 2
        // there is no token yet, so the first send has to log in.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_COD, AUDI_OPER, AUDI_DATOS) "
                                            "VALUES (500, 1, ?, 'I', '{\"user\":\"andina\"}')"),
                             {principal->nit_compania});
        env->companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = '+57' WHERE CONF_PROPIEDAD = "
                                       "'PREFIJO DE PASIS PREDETERMINADO PARA MENSAJES DE WHATSAPP'"));
        fdmter->nit_seleccionado = QStringLiteral("900555111");
        CarteraCliente c;
        c.abra();
        // A refused login: the gateway's message, no token stored.
        gateway->clearRequests();
        // One answer is enough, since a failed login ends the attempt before the message is
        // posted.
        gateway->setAnswers({json(500, R"({"error":"interno"})")});
        QVERIFY(!c.envie_whatsapp());
        QCOMPARE(tokens(), 0);
        QVERIFY2(dlg->texts().last().startsWith(QStringLiteral("Login error:")), qPrintable(dlg->texts().last()));
        // Sent again: login and message.
        gateway->clearRequests();
        // The answers are used in order, the first for the login and the second for the message.
        gateway->setAnswers({json(200, R"({"status":"SUCCESS","token":"TK-cartera","n":1})"), json(201, R"({"ok":1})")});
        QVERIFY(c.envie_whatsapp());
        QCOMPARE(tokens(), 1);
        const auto reqs = gateway->requests();
        QCOMPARE(reqs.size(), 2);
        const QJsonObject cuerpo = QJsonDocument::fromJson(reqs[1].body).object();
        // The prefix goes before the customer's number: "+57" and "3001112233" give
        // "+573001112233".
        QCOMPARE(cuerpo[QStringLiteral("phone")].toString(), QStringLiteral("+573001112233"));
        QCOMPARE(cuerpo[QStringLiteral("message")].toString(), c.texto_whatsapp());
        // The angle brackets show that the text reaches the gateway without HTML escapes.
        QVERIFY(cuerpo[QStringLiteral("message")].toString().contains(QStringLiteral("<cartera@andina.example>")));
        QCOMPARE(dlg->texts().last(), QStringLiteral("Mensaje enviado al móvil +573001112233"));
        // A customer without a phone is sent nothing.
        fdmter->nit_seleccionado = QStringLiteral("71654321");
        CarteraCliente sin;
        gateway->clearRequests();
        // A token is stored by now, so an empty request list means the missing phone stopped the
        // send, not a login.
        QVERIFY(!sin.envie_whatsapp());
        QVERIFY(gateway->requests().isEmpty());
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstRecordatorioCartera)
#include "tst_recordatoriocartera.moc"
