// The invoice's deliveries against stand-ins on 127.0.0.1: the e-mail parsed at an SMTP server
// with STARTTLS (recipients, copy, subject, texts, the PDF), the notice of a registered sale only
// after a save, the gateway's document send with one login a day, and the web replica's body,
// answers and failures.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "parties/mensajeriawa.h"
#include "platform/httpclient.h"
#include "invoicing/entregafactura.h"
#include "printing/replicaweb.h"

#include <QJsonArray>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;
// Makes Answer storable in a QVariant, which addColumn and QFETCH need in the replicaFallas tests.
// The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Answer)

namespace {
// Given both to the SMTP server and to the ADMIN row of USUARIO; the two must agree or the login
// of a send fails.
const QString kClaveCorreo = QStringLiteral("Clave-Correo-8813");
const QString kTokenWeb = QStringLiteral("Tok-Replica-3377");
// What prensa() writes in place of a rendered invoice. The tests compare these bytes with the
// decoded attachment and with the gateway's base64 field, so the content only has to be
// recognisable.
const QByteArray kPdf = "%PDF-1.4\n% factura\n%%EOF\n";
} // namespace

// The environment, the certificate authority and both servers are built once in initTestCase and
// shared by the tests, which run in the order they are declared. Between tests init clears only
// the dialogs, the HTTPS requests and the print count; database rows, settings and received mails
// stay. A test that changes a setting others rely on therefore puts it back, and replicaFallas and
// certificadoAjeno depend on the address and token that replicaWeb leaves configured.
class TstEntregaFactura : public QObject
{
    Q_OBJECT
    EntornoDemo e;
    // Declared before the two servers built from it, so it is destroyed after them.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;
    std::unique_ptr<TestSmtpServer> smtp;
    // FACT_ID of invoice FE000101 as text, the form the delivery calls take; the SQL parameters
    // convert it to a number.
    QString id;
    // Times the print callback has run since init. Zero shows that a delivery was turned down
    // before a PDF was made.
    int impresiones = 0;

    // Returns the callback a delivery uses to get its PDF: it receives the path and writes kPdf
    // there. The count goes up before the file is opened, so a failed write still counts as a
    // print and shows up later as wrong bytes.
    EntregaFactura::Impresion prensa()
    {
        return [this](const QString &pdf) {
            ++impresiones;
            QFile f(pdf);
            if (f.open(QIODevice::WriteOnly)) f.write(kPdf);
        };
    }
    // The path is joined without a separator, so rel must begin with a slash. A file that cannot
    // be opened reads as an empty string.
    QString leer(const QString &rel) const
    {
        QFile f(e.env->appDir() + rel);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    // The order matters: settings and SQL go through the open environment, the servers need the
    // authority, and the addresses and the port are known only once the servers exist. Qt runs
    // none of the test functions if this one fails.
    void initTestCase()
    {
        e.abra_entorno(20);
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("vendedor"), kClaveCorreo);
        // The client has to trust the authority behind the local servers' certificates, or the TLS
        // exchanges fail. certificadoAjeno swaps this file to provoke exactly that.
        e.env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        // Three seconds: the "tiempo" row of replicaFallas answers after 6 to exceed it, and its
        // expected message quotes the 3.
        e.env->setSetting(HttpClient::timeoutKey(), QStringLiteral("3"));
        e.env->setSetting(Tmensajeriawa::urlKey(), server->url(QString()));
        e.env->companySql("UPDATE USUARIO SET USER_EMAIL = 'ventas@velmora-demo.example', USER_MAILSERVER = '127.0.0.1', "
                          "USER_MAILUSER = 'vendedor', USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'",
                          {kClaveCorreo});
        // The account row holds only the host, user and password; the port comes from this company
        // setting and is read from the running server.
        e.configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
        e.configure("FACTURACION", "GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS", "copias@velmora-demo.example");
        // Found by prefix and number, so the tests do not depend on the key the demo data gave the
        // invoice.
        id = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_ID FROM FACTURAS WHERE PREF_PRE = 'FE' AND FACT_NUMERO = '000101'")).toString();
        QVERIFY(!id.isEmpty());
    }
    void cleanupTestCase() { e.cierre_entorno(); }
    void init()
    {
        e.limpie_dialogos();
        server->clearRequests();
        impresiones = 0;
    }

    // "F12:Email": to the customer's address, copy to the configured address, the PDF attached.
    void correoBoton()
    {
        // Mails pile up over the whole run, so the count before sending is also the index of the
        // next mail: parsed(antes) is the first one sent here.
        const int antes = smtp->messageCount();
        QCOMPARE(EntregaFactura::correo(id, prensa()), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(smtp->messageCount(), antes + 1);
        const QJsonObject m = smtp->parsed(antes);
        QCOMPARE(m[QStringLiteral("subject")].toString(), principal->nombre_compania + QStringLiteral("-FACTURA DE VENTA No FE000101"));
        QCOMPARE(m[QStringLiteral("from")].toString(), QStringLiteral("ventas@velmora-demo.example"));
        QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("compras@tornillofeliz.example"));
        QCOMPARE(m[QStringLiteral("cc")].toString(), QStringLiteral("copias@velmora-demo.example"));
        const QString cuerpo = m[QStringLiteral("body")].toString();
        QVERIFY(cuerpo.startsWith(QStringLiteral("Adjunto factura de venta expedida a su nombre.\r\n\r\n\r\n________________________\r\n")));
        QVERIFY(cuerpo.contains(QStringLiteral("Mensaje enviado automáticamente por la aplicación administrativa y contable Velmora(R).")));
        const QJsonArray a = m[QStringLiteral("attachments")].toArray();
        QCOMPARE(a.size(), 1);
        // The file name drops the leading zeros, 000101 becoming 101 after FV and FE, while the
        // subject above keeps FE000101.
        QCOMPARE(a[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("FVFE101.PDF"));
        QCOMPARE(QByteArray::fromBase64(a[0].toObject()[QStringLiteral("data")].toString().toLatin1()), kPdf);
        // The seller's own copy when the switch asks for it.
        e.configure("FACTURACION", "GENERAL", "ENVIAR COPIA DEL DOCUMENTO AL CORREO ELECTRONICO DEL VENDEDOR", "SI");
        QCOMPARE(EntregaFactura::correo(id, prensa()), EntregaDocumento::Resultado::Enviado);
        // The whole field is compared: with the switch on, the seller's address takes the place of
        // the configured copy address instead of joining it.
        QCOMPARE(smtp->parsed(antes + 1)[QStringLiteral("cc")].toString(), QStringLiteral("carolina.restrepo@velmora-demo.example"));
        // The setting outlives this test, so it goes back to NO for the later ones.
        e.configure("FACTURACION", "GENERAL", "ENVIAR COPIA DEL DOCUMENTO AL CORREO ELECTRONICO DEL VENDEDOR", "NO");
        QVERIFY(!smtp->authLog().contains(QStringLiteral("FALLO")));
    }

    // The notice of a registered sale: only after a save, never on a reprint, never to a point
    // of sale's customer; its amount grouped with one decimal.
    void avisoDeRegistro()
    {
        e.configure("FACTURACION", "DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO", "SI");
        const int antes = smtp->messageCount();
        // The second argument tells whether the sale has just been saved. With false the notice
        // does not apply even though the setting is on.
        QCOMPARE(EntregaFactura::aviso_registro(id, false, prensa()), EntregaDocumento::Resultado::NoAplica);
        QCOMPARE(smtp->messageCount(), antes);
        // The refusal comes before the callback is called, so no PDF is made for a notice that
        // will not go out.
        QCOMPARE(impresiones, 0);
        QCOMPARE(EntregaFactura::aviso_registro(id, true, prensa()), EntregaDocumento::Resultado::Enviado);
        const QJsonObject m = smtp->parsed(antes);
        // The notice goes to a different address of the same customer than the button's mail,
        // which went to compras@.
        QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("notificaciones@tornillofeliz.example"));
        QVERIFY(m[QStringLiteral("body")].toString().startsWith(
            QStringLiteral("Adjunto factura de venta expedida a su nombre por valor de 238,000.0\r\n")));
        // 900555111 is the invoice's customer. Once a point of sale carries that tax id the notice
        // no longer applies, although the sale counts as saved.
        e.env->companySql("INSERT INTO PUNTO_VENTA (PTVT_ID, PTVT_NOMBRE, TERC_NIT) VALUES (77, 'CAJA', '900555111')");
        QCOMPARE(EntregaFactura::aviso_registro(id, true, prensa()), EntregaDocumento::Resultado::NoAplica);
        e.env->companySql("DELETE FROM PUNTO_VENTA WHERE PTVT_ID = 77");
        e.configure("FACTURACION", "DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO", "NO");
    }

    // Without a complete account nothing is printed or sent.
    void sinCuenta()
    {
        // A missing password alone makes the account incomplete; the host and user stay filled in.
        e.env->companySql("UPDATE USUARIO SET USER_MAILPASS = NULL WHERE USER_COD = 'ADMIN'");
        QCOMPARE(EntregaFactura::correo(id, prensa()), EntregaDocumento::Resultado::SinCuenta);
        e.env->companySql("UPDATE USUARIO SET USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'", {kClaveCorreo});
        // The account is checked before printing, so the callback never ran.
        QCOMPARE(impresiones, 0);
        QCOMPARE(e.dialogs->texts(), QStringList{QStringLiteral("Debe configurar una cuenta de correo para el usuario.")});
    }

    // The gateway: one login a day, the document body with the prefixed phone and the PDF.
    void mensajeria()
    {
        // The row holds a JSON user and password under the company's tax id. The last check of
        // this test looks for that same password in the log.
        e.env->companySql("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_COD, AUDI_OPER, AUDI_DATOS) VALUES (500, 1, ?, 'I', ?)",
                          {principal->nit_compania, QStringLiteral("{\"user\":\"andina\",\"password\":\"Wa-Clave-77\"}")});
        Answer login;
        login.body = "{\"status\":\"SUCCESS\",\"token\":\"tok-del-dia-42\",\"expira\":1}";
        Answer ok;
        ok.body = "{\"status\":\"SENT\"}";
        // One answer for each expected request, in order: the login, whose token must return as
        // the Bearer header of the second request, then the send.
        server->setAnswers({login, ok});
        QCOMPARE(EntregaFactura::whatsapp(id, prensa()), EntregaDocumento::Resultado::Enviado);
        QList<RecordedRequest> r = server->requests();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].requestLine, QStringLiteral("POST /admin/login-user HTTP/1.1"));
        QCOMPARE(r[1].requestLine, QStringLiteral("POST /send-message/invoice-notification HTTP/1.1"));
        QCOMPARE(r[1].header(QStringLiteral("Authorization")), QStringLiteral("Bearer tok-del-dia-42"));
        // Compared as text, so field order, spacing and the unquoted amount 238000 are all part of
        // what is checked.
        QCOMPARE(QString::fromUtf8(r[1].body),
                 QStringLiteral("{ \"clientId\": \"") + principal->nit_compania +
                     QStringLiteral("\", \"phone\": \"573001112233\", \"invoiceNumber\": \"FE000101\", \"amount\": 238000, "
                                    "\"fileName\": \"FVFE101.PDF\", \"pdfBase64\": \"") +
                     QString::fromLatin1(kPdf.toBase64()) + QStringLiteral("\" }"));
        QCOMPARE(e.dialogs->texts(), QStringList{QStringLiteral("Mensaje enviado al móvil 573001112233")});
        // The same day: no second login.
        server->clearRequests();
        // Only the send is answered this time. A single recorded request shows that the token of
        // the first login was used again.
        server->setAnswers({ok});
        QCOMPARE(EntregaFactura::whatsapp(id, prensa()), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(server->requests().size(), 1);
        QVERIFY(!leer(QStringLiteral("/LOGRESTWA.TXT")).contains(QStringLiteral("tok-del-dia-42")));
        QVERIFY(!leer(QStringLiteral("/LOGRESTWA.TXT")).contains(QStringLiteral("Wa-Clave-77")));
    }

    // The replica's body in its fixed layout, 201 accepted.
    void replicaWeb()
    {
        // Two sales orders the invoice's lines came from (and a remission, which is no order).
        const bool cruces = fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'CRUCES_DOCUMENTOS'")).toInt() > 0;
        // Created only when absent, because CREATE PROCEDURE fails on an existing name. SET TERM
        // changes the terminator to ^ so that the semicolons in the body do not end the statement.
        // It returns one row for each distinct type 34 origin of the invoice's lines.
        if (!cruces)
            e.env->companyScriptText(QStringLiteral(
                "SET TERM ^ ;\n"
                "CREATE PROCEDURE CRUCES_DOCUMENTOS (TIPO INTEGER, IDDOC INTEGER, MODO CHAR(1))\n"
                "RETURNS (TIPODES INTEGER, ID INTEGER, PREFIJO VARCHAR(10), NUMERO VARCHAR(20)) AS\n"
                "BEGIN FOR SELECT DISTINCT FADE_TIPOORI, FADE_IDORI FROM FACTURAS_DETALLE WHERE FACT_ID = :IDDOC AND FADE_TIPOORI = 34\n"
                "INTO :TIPODES, :ID DO BEGIN SELECT PREF_PRE, PEDI_NUMERO FROM PEDIDOS WHERE PEDI_ID = :ID INTO :PREFIJO, :NUMERO;\n"
                "SUSPEND; END END^\nSET TERM ; ^\n"));
        e.env->companySql("INSERT INTO PEDIDOS (PEDI_ID, PREF_PRE, PEDI_NUMERO) VALUES (9101, 'PD', '17')");
        e.env->companySql("INSERT INTO PEDIDOS (PEDI_ID, PREF_PRE, PEDI_NUMERO) VALUES (9102, 'PD', '18')");
        e.env->companySql("UPDATE FACTURAS_DETALLE SET FADE_TIPOORI = 34, FADE_IDORI = 9100 + FADE_ITEM WHERE FACT_ID = ?", {id.toLongLong()});
        // The quotes in the name must arrive escaped in the JSON, as the expected body shows.
        e.env->companySql("UPDATE FACTURAS SET FACT_NOMCLIENTE = 'FERRETERIA \"EL TORNILLO\" S.A.S.' WHERE FACT_ID = ?", {id.toLongLong()});
        e.configure("FACTURACION", "FACTURAS", "URL REPLICA DE FACTURAS WEB", server->url(QStringLiteral("/api/facturas")));
        e.configure("FACTURACION", "FACTURAS", "TOKEN API DE FACTURAS WEB", kTokenWeb);
        server->answer(201, "{\"ok\":true}");
        QCOMPARE(ReplicaWebFactura::envie(id), ReplicaWebFactura::Resultado::Registrada);
        QCOMPARE(e.dialogs->texts(), QStringList{QStringLiteral("Factura registrada exitosamente.")});
        // value(0) gives an empty request when none arrived, so the comparisons below fail instead
        // of reading past the end of the list.
        const RecordedRequest r = server->requests().value(0);
        QCOMPARE(r.requestLine, QStringLiteral("POST /api/facturas HTTP/1.1"));
        QCOMPARE(r.header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + kTokenWeb);
        QCOMPARE(r.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        const QString esperado = QStringLiteral(
            "{\r\n\"factura\":\r\n {\r\n \"prefijo\": \"FE\",\r\n \"numero\": \"000101\",\r\n \"fecha\": \"2026-12-01\",\r\n"
            " \"cliente_nit\": \"900555111\",\r\n \"cliente_nombre\": \"FERRETERIA \\\"EL TORNILLO\\\" S.A.S.\",\r\n"
            " \"vendedor_codigo\": 1,\r\n \"vendedor_nombre\": \"CAROLINA RESTREPO\",\r\n \"pedido\": \"PD-17\",\r\n"
            " \"cufe\": \"\",\r\n \"subtotal\": 200000.00,\r\n \"iva\": 38000,\r\n \"total\": 238000\r\n },\r\n"
            "\"detalle\": [\r\n {\r\n \"item\": 1,\r\n \"codigo_articulo\": \"DEMO-01\",\r\n \"cantidad\": 100,\r\n"
            " \"unidad\": \"UND\",\r\n \"precio_unitario\": 1500,\r\n \"iva_porcentaje\": 19,\r\n \"iva_monto\": 28500,\r\n"
            " \"total\": 178500\r\n },\r\n\r\n {\r\n \"item\": 2,\r\n \"codigo_articulo\": \"DEMO-02\",\r\n \"cantidad\": 500,\r\n"
            " \"unidad\": \"UND\",\r\n \"precio_unitario\": 100,\r\n \"iva_porcentaje\": 19,\r\n \"iva_monto\": 9500,\r\n"
            " \"total\": 59500\r\n }\r\n],\r\n\"pedidos\": [\r\n  {\r\n  \"numero\": \"PD17\"\r\n  },\r\n\r\n  {\r\n"
            "  \"numero\": \"PD18\"\r\n  }\r\n]\r\n}");
        QCOMPARE(QString::fromUtf8(r.body), esperado);
        // The comparison above fixes the layout; this one proves that the text also parses as a
        // JSON object, escaped quotes included.
        QVERIFY(QJsonDocument::fromJson(r.body).isObject());
        QVERIFY(!leer(QStringLiteral("/Facturacion/LOGRESTCPN.TXT")).contains(kTokenWeb));
        // Finding this text also proves that the log exists, which the absence check above cannot
        // do, since leer() gives an empty string for a missing file.
        QVERIFY(leer(QStringLiteral("/Facturacion/LOGRESTCPN.TXT")).contains(QStringLiteral("Enviar factura FE000101")));
    }

    // Refusals and failures: a message, nothing stored, the next send tries again.
    void replicaFallas_data()
    {
        QTest::addColumn<Answer>("respuesta");
        QTest::addColumn<QString>("texto");
        Answer a204;
        // 204 belongs to the success codes but is still a rejection here, unlike the 201 of
        // replicaWeb. With no body to quote, the message names the status.
        a204.status = 204;
        Answer a500;
        a500.status = 500;
        // When a refusal has a body, the message shows that body instead of the status.
        a500.body = "servidor caido";
        Answer lento;
        // Twice the 3 second limit set in initTestCase, so the client gives up first.
        lento.delay = 6;
        Answer basura;
        basura.close = true;
        QTest::newRow("204") << a204 << QStringLiteral("Error guardando factura web:El servicio respondió 204");
        QTest::newRow("500") << a500 << QStringLiteral("Error guardando factura web:servidor caido");
        QTest::newRow("tiempo") << lento << QStringLiteral("Error guardando factura web:El servicio no respondió en 3 segundos.");
        QTest::newRow("cierre") << basura << QStringLiteral("Error guardando factura web:El servicio cerró la conexión sin responder.");
    }
    void replicaFallas()
    {
        QFETCH(Answer, respuesta);
        QFETCH(QString, texto);
        server->setAnswers({respuesta});
        QCOMPARE(ReplicaWebFactura::envie(id), ReplicaWebFactura::Resultado::Rechazada);
        // One dialog exactly, matched only by its beginning, so text may follow the expected part.
        QCOMPARE(e.dialogs->texts().size(), 1);
        QVERIFY2(e.dialogs->texts()[0].startsWith(texto), qPrintable(e.dialogs->texts()[0]));
    }

    // A certificate the installation does not trust: no exchange.
    void certificadoAjeno()
    {
        // The server keeps its certificate from ca while the client now trusts only this other
        // authority, so verification fails.
        TestCa otra;
        e.env->setSetting(HttpClient::caBundleKey(), otra.caFile());
        QCOMPARE(ReplicaWebFactura::envie(id), ReplicaWebFactura::Resultado::Rechazada);
        // Put back before the dialog is checked, so a failure there does not leave the wrong
        // authority configured.
        e.env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        // Rechazada is also the result of an ordinary refusal, so the message is what identifies
        // the certificate as the cause.
        QVERIFY(e.dialogs->texts().value(0).startsWith(QStringLiteral("Error guardando factura web:El certificado del servicio no es de confianza.")));
    }
};

// Runs on a QCoreApplication, without the GUI that painting a real invoice would need; prensa()
// only writes bytes.
QTEST_GUILESS_MAIN(TstEntregaFactura)
#include "tst_entregafactura.moc"
