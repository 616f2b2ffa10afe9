// The upload to the quality-management service against an HTTPS stand-in on 127.0.0.1: the
// exact login and upload bodies, the answers read as JSON, the code kept so nothing goes up
// twice, a disbursement's paid documents each with its own code, the failures (refused login,
// server error, garbage, a stall past the time-out, an untrusted certificate) and no secret in a
// log line.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "platform/httpclient.h"
#include "purchases/cargacalidad.h"

#include <QFile>
#include <QJsonDocument>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;
// Registers Answer as a Qt metatype, which also lets QList<Answer> serve as a data column:
// fallos_data declares one and fallos fetches it.
Q_DECLARE_METATYPE(Answer)

namespace {
// Three texts that are easy to recognise, so that a log can be searched for them. The first two go
// into the configuration in initTestCase; the token reaches the client in the login answer alone,
// so finding it in an upload header proves that the answer was read.
const QString kClave = QStringLiteral("Clave-Almera-7781");
const QString kApi = QStringLiteral("ApiKey-Almera-5530");
const QString kToken = QStringLiteral("Tok-Almera-9911");

// Builds one canned answer. Tests queue these in the order the client asks: the login's first,
// then one for each upload. A delay above the client's time-out plays a stalled server.
Answer json(int status, const QByteArray &body, double delay = 0)
{
    Answer a;
    a.status = status;
    a.body = body;
    a.delay = delay;
    return a;
}
// The blank after the colon is deliberate input: a search for the text "status":true would miss
// it, so every test that logs in also depends on the answer being read as JSON.
Answer login_ok()
{
    return json(200, "{\"status\": true, \"jwt\": \"" + kToken.toUtf8() + "\"}");
}
} // namespace

// The tests share one server and one database, and init does not undo database changes.
// facturaUnaVez leaves its code on invoice 3, fallos and certificadoAjeno work on invoice 1, and
// the disbursement tests use disbursement 2. A new test should clear the codes it depends on
// before it uploads.
class TstCargaCalidad : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Built from *ca, so the authority must exist first. Being declared after it, the server is
    // also destroyed before it.
    std::unique_ptr<TestHttpsServer> server;

    // Reads the kept code straight from the invoice's ledger row (type 21) rather than from the
    // uploader's result. A NULL code comes back as an empty string, which the failure tests take
    // as nothing stored.
    QString codigo_factura(int id)
    {
        return dm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 MOPR_CODEALM FROM MOVIMIENTO_PROVEEDOR WHERE MOPR_TIPODOC = 21 AND MOPR_IDDOC = ?"),
                                  {id})
            .toString();
    }
    // Returns an empty string when the file can't be opened. A missing log would therefore pass a
    // "does not contain" check, so callers pair those checks with one for a text that must be
    // there.
    QString leer(const QString &rel) const
    {
        QFile f(env->appDir() + rel);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    // The order matters: the environment must be open before env is used, and the authority must
    // exist before the server that is built from it and before its file is named in the settings.
    void initTestCase()
    {
        abra_entorno(10);
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        // Kept short so that the "demora" row, whose answer is held for 6, runs past the limit of
        // 3 without slowing the run much.
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("3"));
        // The address ends in a slash and the client appends its paths to it: with /api/ here, the
        // requests arrive at /api/login and /api/custom/service.
        configure("COMPRAS", "FACTURAS", "URL WEBSERVICE ALMERA", server->url(QStringLiteral("/api/")));
        configure("COMPRAS", "FACTURAS", "USUARIO WEBSERVICE ALMERA", "compras");
        configure("COMPRAS", "FACTURAS", "CLAVE WEBSERVICE ALMERA", kClave);
        configure("COMPRAS", "FACTURAS", "INSTANCIA WEBSERVICE ALMERA", "velmora-demo");
        configure("COMPRAS", "FACTURAS", "API KEY ALMERA", kApi);
        // The disbursement upload has its own API key setting. The address, user, password and
        // instance are set above under COMPRAS, FACTURAS alone.
        configure("CAJA", "EGRESOS", "API KEY ALMERA", kApi);
    }
    // QtTest calls this before each test function and each data row, so dialog and request counts
    // start from zero every time.
    void init()
    {
        limpie_dialogos();
        server->clearRequests();
    }
    void cleanupTestCase()
    {
        server.reset();
        cierre_entorno();
    }

    // The bodies as the service takes them: the multipart login with its boundary and CR LF, the
    // upload's objects with the last one closed without a comma, a quote and a line break escaped.
    void cuerpos()
    {
        // The boundary is fixed, so the whole body can be compared byte by byte. Each part has its
        // header, an empty line and the value; the closing delimiter is the same line with two
        // more dashes, which ends the multipart body.
        QCOMPARE(CargaCalidad::cuerpo_login(QStringLiteral("u"), QStringLiteral("p")),
                 QByteArray("----------------------------384376808364460597288332\r\n"
                            "Content-Disposition: form-data; name=\"login\"\r\n\r\nu\r\n"
                            "----------------------------384376808364460597288332\r\n"
                            "Content-Disposition: form-data; name=\"password\"\r\n\r\np\r\n"
                            "----------------------------384376808364460597288332--\r\n"));
        // The second value carries the awkward characters: the quotes must come out as \", the
        // line break as the two characters \n, and the accented í as the UTF-8 bytes C3 AD.
        DocumentoCalidad d;
        d.codigo = QStringLiteral("900555111-FE-1");
        d.campos = {{QStringLiteral("facturacompra"), QStringLiteral("FC-0000003")},
                    {QStringLiteral("observaciones1"), QStringLiteral("dijo \"urgente\"\nsegunda línea")}};
        const QByteArray c = CargaCalidad::cuerpo(d);
        QCOMPARE(c, QByteArray("{\r\n \"code\": \"900555111-FE-1\",\r\n \"fields\": [\r\n     {\r\n     \"name\": \"facturacompra\",\r\n"
                               "     \"value\": \"FC-0000003\"\r\n     },\r\n     {\r\n     \"name\": \"observaciones1\",\r\n"
                               "     \"value\": \"dijo \\\"urgente\\\"\\nsegunda l\xC3\xADnea\"\r\n     }\r\n ]\r\n}\r\n"));
        // The comparison above fixes the layout; this parse checks separately that the expected
        // bytes are valid JSON.
        QJsonParseError e;
        QJsonDocument::fromJson(c, &e);
        QCOMPARE(e.error, QJsonParseError::NoError);
    }

    // The status is read as JSON: a blank before the value or the status as the last member counts.
    void estado_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<bool>("verdad");
        QTest::newRow("true") << QByteArray("{\"status\":true,\"jwt\":\"x\"}") << true;
        QTest::newRow("blanco") << QByteArray("{\"status\": true}") << true;
        QTest::newRow("ultimo") << QByteArray("{\"jwt\":\"x\",\"status\":true}") << true;
        // A status sent as the text "true" counts the same as the boolean.
        QTest::newRow("texto") << QByteArray("{\"status\":\"true\"}") << true;
        QTest::newRow("false") << QByteArray("{\"status\":false,\"jwt\":\"x\"}") << false;
        // Holds the words "status true" but is not JSON, so a reader that merely searched the text
        // would wrongly accept it.
        QTest::newRow("basura") << QByteArray("<html>status true</html>") << false;
    }
    void estado()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(bool, verdad);
        QCOMPARE(CargaCalidad::estado(respuesta), verdad);
    }

    // An invoice goes up once: login, upload with the token, its five-character code kept; the
    // second press is refused without a request; no secret reaches the log.
    void facturaUnaVez()
    {
        CargaCalidad c(dm->Velmora);
        // The upload is answered with 201, not 200, so this also shows that a "created" status is
        // taken as success.
        server->setAnswers({login_ok(), json(201, "{\"status\":true,\"code\":\"AB123\"}")});
        QCOMPARE(c.cargue(CargaCalidad::factura(), 3, c.factura(3, 2380, 2000)), CargaCalidad::Resultado::Cargado);
        const auto r = server->requests();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].requestLine, QStringLiteral("POST /api/login HTTP/1.1"));
        // The login must carry no token, since none has been issued yet.
        QVERIFY(r[0].header(QStringLiteral("Authorization")).isEmpty());
        // The API key travels in the query string. Logging the full request address would expose
        // it, which is why kApi is among the texts searched for in the log below.
        QCOMPARE(r[1].requestLine, QStringLiteral("POST /api/custom/service?apikey=") + kApi + QStringLiteral(" HTTP/1.1"));
        QCOMPARE(r[1].header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + kToken);
        QCOMPARE(r[1].header(QStringLiteral("instance")), QStringLiteral("velmora-demo"));
        // The code joins the supplier's NIT and the supplier's own document number, not the
        // internal FC number. The disbursement test expects the same code for this invoice.
        QVERIFY(r[1].body.contains("\"code\": \"900555111-FE-88311\""));
        QCOMPARE(codigo_factura(3), QStringLiteral("AB123"));
        QVERIFY(dialogs->texts().isEmpty());
        const QString log = leer(QStringLiteral("/Compras/LOGRESTALM.TXT"));
        QVERIFY(log.contains(QStringLiteral("Login Almera")) && log.contains(QStringLiteral("Cargo Almera")));
        for (const QString &s : {kClave, kApi, kToken}) QVERIFY2(!log.contains(s), qPrintable(s));

        // Clearing here makes the count of zero below speak for the second press alone: the stored
        // code stops it before even the login.
        server->clearRequests();
        QCOMPARE(c.cargue(CargaCalidad::factura(), 3, c.factura(3, 2380, 2000)), CargaCalidad::Resultado::YaCargado);
        QCOMPARE(server->requests().size(), 0);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Documento previamente cargado con el código: AB123")});
    }

    // Failures store nothing and say why: a refused login (no upload), a server error, garbage, a
    // stall past the time-out, an untrusted certificate.
    void fallos_data()
    {
        // Each row gives the queued answers, the number of requests the server must receive, and
        // the start of the single dialog expected.
        QTest::addColumn<QList<Answer>>("respuestas");
        QTest::addColumn<int>("solicitudes");
        QTest::addColumn<QString>("mensaje");
        // One request: a refused login must stop the run before any upload.
        QTest::newRow("login falso") << QList<Answer>{json(200, "{\"status\":false}")} << 1 << QStringLiteral("Login error:");
        QTest::newRow("500") << QList<Answer>{login_ok(), json(500, "{\"error\":\"caido\"}")} << 2
                             << QStringLiteral("Error actualizando el documento ");
        // The HTTP status is 200, so the failure has to come from the body.
        QTest::newRow("basura") << QList<Answer>{login_ok(), json(200, "no es json", 0)} << 2
                                << QStringLiteral("Error actualizando el documento ");
        // A code that is present but empty has its own message, unlike the next row, where the
        // member is absent.
        QTest::newRow("sin cierre") << QList<Answer>{login_ok(), json(200, "{\"status\":true,\"code\":\"\"}")} << 2
                                    << QStringLiteral("No se encontró el código del documento");
        // The invoice says an accepted answer without code is an error; the disbursement does not.
        QTest::newRow("sin codigo") << QList<Answer>{login_ok(), json(200, "{\"status\":true}")} << 2
                                    << QStringLiteral("Error actualizando el documento ");
        // The stalled login still counts as one request, because the server received it; the
        // client gives up waiting and never reaches the upload.
        QTest::newRow("demora") << QList<Answer>{json(200, "{}", 6)} << 1 << QStringLiteral("Login error:");
    }
    void fallos()
    {
        QFETCH(QList<Answer>, respuestas);
        QFETCH(int, solicitudes);
        QFETCH(QString, mensaje);
        // Without this, a code already on the row would turn the call into YaCargado, with no
        // requests at all, and the row would not test its failure.
        sql("UPDATE MOVIMIENTO_PROVEEDOR SET MOPR_CODEALM = NULL WHERE MOPR_TIPODOC = 21 AND MOPR_IDDOC = 1");
        server->setAnswers(respuestas);
        CargaCalidad c(dm->Velmora);
        QVERIFY(c.cargue(CargaCalidad::factura(), 1, c.factura(1, 0, 0)) != CargaCalidad::Resultado::Cargado);
        QCOMPARE(server->requests().size(), solicitudes);
        QCOMPARE(dialogs->texts().size(), 1);
        // Compares the beginning only, as the message may go on with details of the error.
        QVERIFY2(dialogs->texts().first().startsWith(mensaje), qPrintable(dialogs->texts().first()));
        QVERIFY(codigo_factura(1).isEmpty());
    }
    // The client is told to trust a different authority from the one behind the server. The queued
    // answer is a good login, so ErrorLogin must come from the connection and not from the reply.
    void certificadoAjeno()
    {
        TestCa otra;
        env->setSetting(HttpClient::caBundleKey(), otra.caFile());
        server->setAnswers({login_ok()});
        CargaCalidad c(dm->Velmora);
        QCOMPARE(c.cargue(CargaCalidad::factura(), 1, c.factura(1, 0, 0)), CargaCalidad::Resultado::ErrorLogin);
        // Put back before the checks below, because a failing QVERIFY returns at once and would
        // leave the following tests trusting the wrong authority.
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        QVERIFY(dialogs->texts().value(0).startsWith(QStringLiteral("Login error:")));
        QVERIFY(codigo_factura(1).isEmpty());
    }

    // The disbursement's accepted answer without a code keeps nothing and says nothing; the next
    // paid document goes all the same.
    void egresoSinCodigo()
    {
        sql("UPDATE MOVIMIENTO_PROVEEDOR SET MOPR_CODEALM = NULL WHERE MOPR_TIPODOC = 62 AND MOPR_IDDOC = 2");
        // The number of ledger rows sets how many upload answers are queued and how many requests
        // are expected: one row means one login and one upload, two requests.
        const int documentos =
            dm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO_PROVEEDOR WHERE MOPR_TIPODOC = 62 AND MOPR_IDDOC = 2")).toInt();
        QVERIFY(documentos >= 1);
        QList<Answer> a{login_ok()};
        for (int i = 0; i < documentos; ++i) a << json(200, "{\"status\":true}");
        server->clearRequests();
        server->setAnswers(a);
        CargaCalidad c(dm->Velmora);
        QVERIFY(c.cargue_egreso(2) != CargaCalidad::Resultado::Cargado);
        QCOMPARE(server->requests().size(), 1 + documentos);
        // No dialog here, whereas the same answer for an invoice gives the error expected by the
        // "sin codigo" row of fallos_data.
        QCOMPARE(dialogs->texts(), QStringList());
        // COALESCE treats NULL and an empty text alike, so either counts as no code kept.
        QCOMPARE(dm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO_PROVEEDOR WHERE MOPR_TIPODOC = 62 AND MOPR_IDDOC = 2 "
                                                   "AND COALESCE(MOPR_CODEALM, '') <> ''")).toInt(),
                 0);
    }

    // A disbursement of three paid documents: one login, three uploads, each code on the paid
    // document's own ledger row of the disbursement; a second press sends nothing and shows the
    // codes; a document whose code was cleared goes again alone; one without a row is reported.
    void egresoTresDocumentos()
    {
        // Adds two paid documents to disbursement 2: invoice 3, and document 1 of type 51.
        sql("INSERT INTO EGRESOS_DETALLE (EGRE_ID, EGDE_ITEM, EGDE_TIPODOC, EGDE_IDDOC, EGDE_PREFIJO, EGDE_NUMERO, EGDE_NUMPROV, EGDE_ABONO) "
            "VALUES (2, 2, 21, 3, 'FC', '0000003', 'FE-88311', 10)");
        sql("INSERT INTO EGRESOS_DETALLE (EGRE_ID, EGDE_ITEM, EGDE_TIPODOC, EGDE_IDDOC, EGDE_PREFIJO, EGDE_NUMERO, EGDE_NUMPROV, EGDE_ABONO) "
            "VALUES (2, 3, 51, 1, 'ND', '0000001', 'CF-901', 10)");
        // The demo holds the row of the first paid document (FC0000001); these are the others'.
        for (const char *apl : {"21, 3", "51, 1"})
            sql(QStringLiteral("INSERT INTO MOVIMIENTO_PROVEEDOR (TERC_NIT, MOPR_FECHA, MOPR_TIPODOC, MOPR_IDDOC, PREF_PRE, MOPR_NUMERO, "
                               "MOPR_TIPOAPL, MOPR_IDAPL, MOPR_ABONO) VALUES ('900555111', '2026-03-12', 62, 2, 'CE', '0000002', %1, 10)")
                    .arg(QLatin1String(apl)));
        // Type 62 and id 2 name the disbursement, while MOPR_TIPOAPL and MOPR_IDAPL name the
        // document it paid. The code of invoice 3 on its own type 21 row is a separate one, so
        // having gone up as an invoice does not stop it from going up here.
        const auto codigo = [this](int tipo, int id) {
            return dm->Velmora
                .scalar(QStringLiteral("SELECT MOPR_CODEALM FROM MOVIMIENTO_PROVEEDOR WHERE MOPR_TIPODOC = 62 AND MOPR_IDDOC = 2 "
                                       "AND MOPR_TIPOAPL = ? AND MOPR_IDAPL = ?"),
                        {tipo, id})
                .toString();
        };
        // The answers follow the order of the detail items, so E-1 belongs to invoice 1, E-2 to
        // invoice 3 and E-3 to the type 51 document. In the requests, r[0] is the login and r[1]
        // to r[3] are those uploads.
        server->setAnswers({login_ok(), json(200, "{\"status\":true,\"code\":\"E-1\"}"), json(200, "{\"status\":true,\"code\":\"E-2\"}"),
                            json(200, "{\"status\":true,\"code\":\"E-3\"}")});
        CargaCalidad c(dm->Velmora);
        QCOMPARE(c.cargue_egreso(2), CargaCalidad::Resultado::Cargado);
        auto r = server->requests();
        QCOMPARE(r.size(), 4);
        QVERIFY(r[1].body.contains("\"code\": \"900555111-FE-88120\""));
        QVERIFY(r[3].body.contains("\"code\": \"900555111-CF-901\""));
        QVERIFY(r[2].body.contains("\"value\": \"CE-0000002\"") && r[2].body.contains("\"value\": \"0045001\"") &&
                r[2].body.contains("\"value\": \"BANCO DEL VALLE\""));
        QCOMPARE((QStringList{codigo(21, 1), codigo(21, 3), codigo(51, 1)}), (QStringList{"E-1", "E-2", "E-3"}));
        // The disbursement writes to two logs: the login under Cxpagar and the uploads under
        // Tesoreria. Both are searched for secrets.
        const QString log = leer(QStringLiteral("/Tesoreria/LOGRESTALM.TXT")), login = leer(QStringLiteral("/Cxpagar/LOGRESTALM.TXT"));
        QVERIFY(login.contains(QStringLiteral("Login Almera")) && !log.contains(QStringLiteral("Login Almera")));
        QVERIFY(log.contains(QStringLiteral("Cargo Almera")));
        for (const QString &s : {kClave, kApi, kToken}) QVERIFY2(!log.contains(s) && !login.contains(s), qPrintable(s));

        server->clearRequests();
        QCOMPARE(c.cargue_egreso(2), CargaCalidad::Resultado::YaCargado);
        QCOMPARE(server->requests().size(), 0);
        QCOMPARE(dialogs->texts().value(0), QString::fromUtf8("Documento previamente cargado con el código: E-1, E-2, E-3"));

        limpie_dialogos();
        // Sets up a mixed state: invoice 1 keeps E-1, invoice 3 loses its code and the type 51
        // document loses its whole row. That leaves two documents to send, hence three requests
        // with the login.
        sql("UPDATE MOVIMIENTO_PROVEEDOR SET MOPR_CODEALM = NULL WHERE MOPR_TIPODOC = 62 AND MOPR_IDDOC = 2 AND MOPR_TIPOAPL = 21 "
            "AND MOPR_IDAPL = 3");
        sql("DELETE FROM MOVIMIENTO_PROVEEDOR WHERE MOPR_TIPODOC = 62 AND MOPR_IDDOC = 2 AND MOPR_TIPOAPL = 51");
        server->setAnswers({login_ok(), json(200, "{\"status\":true,\"code\":\"E-5\"}"), json(200, "{\"status\":true,\"code\":\"E-6\"}")});
        // SinFila is the result even though invoice 3 was stored with E-5. The type 51 document
        // was accepted by the service but has no row to hold E-6, so the dialog must give that
        // code to the user.
        QCOMPARE(c.cargue_egreso(2), CargaCalidad::Resultado::SinFila);
        r = server->requests();
        QCOMPARE(r.size(), 3);
        QVERIFY(r[1].body.contains("\"code\": \"900555111-FE-88311\""));
        QVERIFY(r[2].body.contains("\"code\": \"900555111-CF-901\""));
        QCOMPARE((QStringList{codigo(21, 1), codigo(21, 3)}), (QStringList{"E-1", "E-5"}));
        QVERIFY2(dialogs->texts().value(0).contains(QStringLiteral("900555111-CF-901 se cargó con el código E-6")),
                 qPrintable(dialogs->texts().value(0)));
        // Returns disbursement 2 to its single detail item and clears the codes; the type 51 row
        // was already deleted above.
        sql("DELETE FROM MOVIMIENTO_PROVEEDOR WHERE MOPR_TIPODOC = 62 AND MOPR_IDDOC = 2 AND MOPR_TIPOAPL = 21 AND MOPR_IDAPL = 3");
        sql("UPDATE MOVIMIENTO_PROVEEDOR SET MOPR_CODEALM = NULL WHERE MOPR_TIPODOC = 62");
        sql("DELETE FROM EGRESOS_DETALLE WHERE EGRE_ID = 2 AND EGDE_ITEM > 1");
    }
};

// Runs without a GUI application: the messages are read as texts from dialogs, so no window is
// needed.
QTEST_GUILESS_MAIN(TstCargaCalidad)
#include "tst_cargacalidad.moc"
