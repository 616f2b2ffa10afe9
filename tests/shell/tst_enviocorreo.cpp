// The e-mail form against a real SMTP server with STARTTLS on 127.0.0.1: the proposals read at
// creation, a mail with three attachments received and decoded, the CRM event, the account and
// recipient checks, failures in the status box, and no password on an unencrypted connection.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "platform/dialogservice.h"
#include "platform/httpclient.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/enviocorreo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace testservers;

namespace {
// Used on both sides: the server built in initTestCase() accepts it, and start() writes it to
// USER_MAILPASS unless a test passes another one.
const QString kPass = QStringLiteral("Cl@ve-Correo-2026");
}

// There is no init(): each test calls start() itself, because the port, and in one case the stored
// password, differ. start() builds a new environment and cleanup() takes it down, while the
// certificate authority and the main server live for the whole class.
class TstEnviocorreo : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Shared by the tests and not emptied between them, so message counts are compared with a
    // value taken just before sending. That earlier count is also the index of the next message.
    std::unique_ptr<TestSmtpServer> smtp;
    // Points to the scripted dialogs of the current environment, so it must be taken again after
    // each arranque().
    ScriptedDialogService *dlg = nullptr;
    // Lives as long as the test object, so files written by one test remain for the next ones.
    QTemporaryDir files;

    // Must run before a Tfenviocorreo is created, since the form reads its proposals from the rows
    // and fdm fields set here.
    void start(int port, const QString &pass = kPass)
    {
        env = std::make_unique<TestEnv>(20);
        // The client has to know the test authority to verify the certificate the local server
        // presents after STARTTLS.
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        // The account belongs to ADMIN, the user arranque() logs in below. USER_EMAIL comes back
        // as the envelope sender, USER_MAILUSER as the login.
        env->companySql(QStringLiteral("UPDATE USUARIO SET USER_EMAIL = 'compras@andina.co', USER_MAILSERVER = '127.0.0.1', "
                                       "USER_MAILUSER = 'compras', USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'"),
                        {pass});
        // The port is known only once the server is running, so it is written here as text instead
        // of being fixed in the test data.
        env->companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = "
                                       "'PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO'"),
                        {QString::number(port)});
        // TECO_ORDEN decides which of the two 'N' addresses is proposed first, and TECO_CART
        // separates them from the receivables address.
        env->companySql(QStringLiteral("INSERT INTO TERCERO_CORREOS (TERC_NIT, TECO_CORREO, TECO_CART, TECO_ORDEN) "
                                       "VALUES ('900123456', 'gerencia@cliente.co', 'N', 1)"));
        env->companySql(QStringLiteral("INSERT INTO TERCERO_CORREOS (TERC_NIT, TECO_CORREO, TECO_CART, TECO_ORDEN) "
                                       "VALUES ('900123456', 'pagos@cliente.co', 'N', 2)"));
        env->companySql(QStringLiteral("INSERT INTO TERCERO_CORREOS (TERC_NIT, TECO_CORREO, TECO_CART, TECO_ORDEN) "
                                       "VALUES ('900123456', 'cartera@cliente.co', 'S', 1)"));
        // The id 7 matches mensaje_correo below; this text is what the form proposes as the body.
        env->companySql(QStringLiteral("INSERT INTO REPORTES_MENSAJE (REPM_ID, REPM_NOMBRE, REPM_MENSAJE) VALUES "
                                       "(7, 'ESTADO', 'Señores: adjuntamos su estado de cuenta.')"));
        // The rows above go in through env beforehand; dialogs, core and fdm are used only after
        // this call.
        arranque(QStringLiteral("ADMIN"), 0);
        dlg = dialogs;
        core->codigo_vendedor = QStringLiteral("V01");
        fdm->nit_correo = QStringLiteral("900123456");
        fdm->asunto_correo = QStringLiteral("Estado de cuenta año 2026");
        fdm->mensaje_correo = QStringLiteral("7");
        fdm->correo_cartera = QStringLiteral("N");
    }
    // Returns the full path. An existing file of that name is truncated, and the QFile closes on
    // return, so the data is on disk before the form reads it.
    QString file(const QString &name, const QByteArray &data)
    {
        const QString p = files.path() + QLatin1Char('/') + name;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return p;
    }
    // Counts the whole table, so the expected 0 after a failed sending also relies on start()
    // leaving it without events.
    int eventos()
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM CRM_EVENTOS")).toInt();
    }

private slots:
    void initTestCase()
    {
        // The authority comes first because the server is constructed from it.
        ca = std::make_unique<TestCa>();
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("compras"), kPass);
    }
    void cleanup()
    {
        // Done here because a failing QCOMPARE leaves the test function early. Forms on the stack
        // are already destroyed by then.
        cierre_entorno();
    }

    void sendsThreeAttachmentsAndRecordsTheEvent()
    {
        start(smtp->port());
        QByteArray binario;
        // All 256 byte values, NUL, CR and LF included, so any text conversion or line-ending
        // change on the way would alter the attachment.
        for (int i = 0; i < 256; ++i) binario.append(char(i));
        // Must be set before the form exists, as Adjunto1 takes its proposal from it.
        fdm->adjunto_correo = file(QStringLiteral("FV-0001.pdf"), "%PDF-1.4\n" + binario);
        Tfenviocorreo w;
        QCOMPARE(fdm->nit_correo, QStringLiteral("900123456"));
        // Two general addresses: "Para:" proposes the first, "CC:" offers only the second.
        QCOMPARE(w.Para->count(), 2);
        QCOMPARE(w.Para->currentText(), QStringLiteral("gerencia@cliente.co"));
        QCOMPARE(w.CC->count(), 1);
        QCOMPARE(w.CC->itemText(0), QStringLiteral("pagos@cliente.co"));
        // The second address is only offered: the list has one entry but the edit text starts
        // empty, so nobody is copied by default.
        QCOMPARE(w.CC->currentText(), QString());
        QCOMPARE(w.Asunto->text(), QStringLiteral("Estado de cuenta año 2026"));
        QCOMPARE(w.Cuerpo->toPlainText(), QStringLiteral("Señores: adjuntamos su estado de cuenta."));
        QCOMPARE(w.Adjunto1->text(), fdm->adjunto_correo);

        // A name outside ASCII and CRLF line ends: both must arrive unchanged.
        w.Adjunto2->setText(file(QStringLiteral("detalle_año.txt"), "línea 1\r\nlínea 2\r\n"));
        w.Adjunto3->setText(file(QStringLiteral("datos.bin"), binario + binario));
        // The space after ";" must not reach the envelope; the recipients below are compared
        // without it.
        w.CC->setEditText(QStringLiteral("pagos@cliente.co; copia@andina.co"));
        // The window is shown only when a screenshot directory is given; the rest of the test
        // works on the hidden form.
        if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOTS")) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.grab().save(qEnvironmentVariable("VELMORA_SCREENSHOTS") + QStringLiteral("/enviocorreo.png"));
        }
        w.Cuerpo->setPlainText(QStringLiteral("Buen día.\nAdjunto el estado."));
        const int antes = smtp->messageCount();
        // F2 must finish the sending before it returns, since the result and the server are
        // checked at once, without waiting.
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY2(dlg->shown.isEmpty(), qPrintable(dlg->texts().join('|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(smtp->messageCount(), antes + 1);

        const QJsonObject env0 = smtp->envelope(antes);
        QCOMPARE(env0[QStringLiteral("mail_from")].toString(), QStringLiteral("compras@andina.co"));
        QCOMPARE(env0[QStringLiteral("login")].toString(), QStringLiteral("compras"));
        QStringList rcpt;
        for (const QJsonValue &v : env0[QStringLiteral("rcpt_tos")].toArray()) rcpt << v.toString();
        // The order counts: first "Para:", then the copies as typed, one plus two addresses and no
        // more.
        QCOMPARE(rcpt, QStringList({QStringLiteral("gerencia@cliente.co"), QStringLiteral("pagos@cliente.co"),
                                    QStringLiteral("copia@andina.co")}));
        const QJsonObject m = smtp->parsed(antes);
        QCOMPARE(m[QStringLiteral("subject")].toString(), QStringLiteral("Estado de cuenta año 2026"));
        const QString body = m[QStringLiteral("body")].toString();
        // Either line ending is accepted after parsing. The typed text is followed by two empty
        // lines and the footer.
        QVERIFY2(body.startsWith(QStringLiteral("Buen día.\r\nAdjunto el estado.\r\n\r\n\r\n________________________\r\n"
                                                "Mensaje enviado automaticamente por la aplicacion administrativa y "
                                                "contable Velmora(R). www.velmora.co, intencionalmente sin acentos")) ||
                     body.startsWith(QStringLiteral("Buen día.\nAdjunto el estado.\n\n\n________________________\n")),
                 qPrintable(body));
        // The attachments keep the order of the three fields. Their contents come as base64 inside
        // the JSON and are decoded before comparing.
        const QJsonArray atts = m[QStringLiteral("attachments")].toArray();
        QCOMPARE(atts.size(), 3);
        QCOMPARE(atts[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("FV-0001.pdf"));
        QCOMPARE(atts[0].toObject()[QStringLiteral("type")].toString(), QStringLiteral("application/pdf"));
        QCOMPARE(QByteArray::fromBase64(atts[0].toObject()[QStringLiteral("data")].toString().toLatin1()),
                 "%PDF-1.4\n" + binario);
        QCOMPARE(atts[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("detalle_año.txt"));
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(atts[1].toObject()[QStringLiteral("data")].toString().toLatin1())),
                 QStringLiteral("línea 1\r\nlínea 2\r\n"));
        QCOMPARE(QByteArray::fromBase64(atts[2].toObject()[QStringLiteral("data")].toString().toLatin1()), binario + binario);

        // The status box holds the dialogue, never the password.
        const QString status = w.Status->toPlainText();
        QVERIFY(status.contains(QStringLiteral("Status: ")));
        QVERIFY(status.contains(QStringLiteral("STARTTLS")));
        QVERIFY(!status.contains(kPass));
        QVERIFY(!status.contains(QString::fromLatin1(QByteArray("\0compras\0" + kPass.toUtf8()).toBase64())));

        // The event keeps the body as typed, without the footer.
        const QVariantList ev = fdm->Velmora.selectRow(QStringLiteral(
            "SELECT CREV_TIPO, CREV_ORIGEN, CREV_MOTIVO, CREV_ASESOR, CREV_EXPLICA, CREV_OBS, CRCL_NIT, CREV_ANULADO, "
            "CREV_FECHA FROM CRM_EVENTOS"));
        QCOMPARE(ev.value(0).toInt(), 906);
        QCOMPARE(ev.value(1).toInt(), 0);
        QCOMPARE(ev.value(2).toInt(), 6);
        // The adviser is the codigo_vendedor set in start(), and the explanation in the next
        // column is the mail's subject.
        QCOMPARE(ev.value(3).toString(), QStringLiteral("V01"));
        QCOMPARE(ev.value(4).toString(), QStringLiteral("Estado de cuenta año 2026"));
        QCOMPARE(ev.value(5).toString(), QStringLiteral("Buen día.\nAdjunto el estado."));
        QCOMPARE(ev.value(6).toString(), QStringLiteral("900123456"));
        QCOMPARE(ev.value(7).toString(), QStringLiteral("N"));
        QCOMPARE(ev.value(8).toDate(), QDate::currentDate());
    }

    void receivablesAddressesAndMissingFiles()
    {
        start(smtp->port());
        // Changed after start() but before the form is created, which is when the option takes
        // effect.
        fdm->correo_cartera = QStringLiteral("S");
        fdm->adjunto_correo = files.path() + QStringLiteral("/no-existe.pdf");
        // On the heap so that the test can destroy the form and then look at what it left in fdm.
        auto *w0 = new Tfenviocorreo;
        Tfenviocorreo &w = *w0;
        QCOMPARE(w.Para->currentText(), QStringLiteral("cartera@cliente.co"));
        // The option changes which address comes first, not which ones are offered: all three are
        // in the list.
        QCOMPARE(w.Para->count(), 3);
        // Typed recipients split on "," and ";"; the missing attachment is skipped silently.
        w.Para->setEditText(QStringLiteral("uno@a.co, dos@b.co;tres@c.co"));
        const int antes = smtp->messageCount();
        w.EnviarClick();
        QVERIFY2(dlg->shown.isEmpty(), qPrintable(dlg->texts().join('|')));
        QCOMPARE(smtp->messageCount(), antes + 1);
        QCOMPARE(smtp->envelope(antes)[QStringLiteral("rcpt_tos")].toArray().size(), 3);
        QCOMPARE(smtp->parsed(antes)[QStringLiteral("attachments")].toArray().size(), 0);
        // The receivables option ends with the form that took it.
        delete w0;
        QVERIFY(fdm->correo_cartera.isEmpty());
    }

    void refusalsAndFailures()
    {
        // Only the stored account is wrong; the server still expects kPass, so the connection
        // succeeds and authentication fails.
        start(smtp->port(), QStringLiteral("clave-equivocada"));
        // Wrong password: the server's answer and the error in the status box, the message, no event.
        {
            Tfenviocorreo w;
            const int antes = smtp->messageCount();
            w.EnviarClick();
            QCOMPARE(dlg->texts(), QStringList{Tenviocorreo::texto_fallo()});
            QCOMPARE(smtp->messageCount(), antes);
            // The error goes on top and the dialogue stays below it; 535 is the SMTP reply for
            // rejected credentials.
            QVERIFY(w.Status->toPlainText().startsWith(QStringLiteral("ERROR: ")));
            QVERIFY2(w.Status->toPlainText().contains(QStringLiteral("Status: 535")), qPrintable(w.Status->toPlainText()));
            QVERIFY(!w.Status->toPlainText().contains(QStringLiteral("clave-equivocada")));
            QCOMPARE(eventos(), 0);
            QVERIFY(w.result() != QDialog::Accepted);
            // No recipient at all.
            dlg->clear();
            w.Para->setEditText(QString());
            // Only a separator and spaces: the empty pieces must not count as recipients.
            w.CC->setEditText(QStringLiteral(" ; "));
            w.EnviarClick();
            QCOMPARE(dlg->texts(), QStringList{Tenviocorreo::texto_sin_destinatario()});
        }
        // No account: the message and the form does not open.
        dlg->clear();
        fdm->Velmora.execute(QStringLiteral("UPDATE USUARIO SET USER_MAILPASS = NULL WHERE USER_COD = 'ADMIN'"));
        {
            Tfenviocorreo w;
            // exec() has to return by itself here; a form that opened would wait for input and
            // block the test.
            QCOMPARE(w.exec(), int(QDialog::Rejected));
            QCOMPARE(dlg->texts(), QStringList{Tenviocorreo::texto_sin_cuenta()});
        }
        QCOMPARE(fdm->nit_correo, QString()); // consumed by the form
    }

    void passwordNeverOnAPlainConnection()
    {
        // A server of its own, so the message count and the AUTH log start empty and can be
        // compared with absolute values. User and password are the right ones, so wrong
        // credentials cannot explain the failure.
        TestSmtpServer plano(*ca, QStringLiteral("compras"), kPass, true);
        start(plano.port());
        Tfenviocorreo w;
        w.EnviarClick();
        QCOMPARE(dlg->texts(), QStringList{Tenviocorreo::texto_fallo()});
        QCOMPARE(plano.messageCount(), 0);
        QCOMPARE(plano.authLog(), QString()); // AUTH never attempted
    }
};

// Supplies the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is declared in a .cpp.
QTEST_MAIN(TstEnviocorreo)
#include "tst_enviocorreo.moc"
