// The provider base's exchange step against an HTTPS stand-in on 127.0.0.1: the hook rows go on
// the wire exactly, Content-Length counts the bytes of a UTF-8 body, a 401 is logged with its
// body and no credential reaches the log.

#include "tests/support/testservers.h"
#include "einvoice/proveedorfe.h"
#include "platform/exchangelog.h"
#include "platform/httpclient.h"

#include <QSettings>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;

namespace {
const QString kToken = QStringLiteral("Tok-Proveedor-991");
const QString kEmpresa = QStringLiteral("Emp-Clave-123");

// The empty enviar leaves the base's exchange step as the thing under test: the tests build the
// petition themselves and call intercambio directly, so no provider-specific code shapes the
// request.
class Camino : public ProveedorFE
{
public:
    using ProveedorFE::ProveedorFE;
    void enviar(DocumentoFE &) override {}
};
} // namespace

// The CA, the HTTPS server and the settings are built once. Before each test the recorded requests
// and the log file are cleared, so a test sees its own traffic at index 0. A test then queues an
// answer, names a provider, calls intercambio, and compares three views of the same exchange: the
// returned result, the request the server recorded and the log text.
class TstProveedorFE : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    // Declared before the server that is built from it: members are destroyed in reverse order, so
    // the server goes first.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;

    void setting(const QString &key, const QVariant &value)
    {
        QSettings s(root.path() + QStringLiteral("/xdg/Corvane/Velmora2026.conf"), QSettings::NativeFormat);
        s.setValue(key, value);
        // Flushes to disk at once, because the code under test reads the file through settings
        // objects of its own.
        s.sync();
    }
    QString log() const
    {
        QFile f(ExchangeLog::path(FamiliaFE::facturas().archivo_log()));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // The number keeps its leading zeros, as nombresYClaves needs them to show that the joined
    // name drops them (FE and 000123 give FE123).
    DocumentoFE documento() const
    {
        DocumentoFE d;
        d.prefijo = QStringLiteral("FE");
        d.numero = QStringLiteral("000123");
        d.token_clave = kToken;
        d.token_empresa = kEmpresa;
        return d;
    }
    // Needs the running server for its port, so it can't be used before initTestCase has created
    // it.
    QString hostPuerto() const { return QStringLiteral("127.0.0.1:%1").arg(server->port()); }

private slots:
    void initTestCase()
    {
        QDir().mkpath(root.path() + QStringLiteral("/xdg/Corvane"));
        QDir().mkpath(root.path() + QStringLiteral("/app"));
        // Qt looks for system-wide settings under this variable on Unix, so it is set before the
        // first settings file is opened.
        qputenv("XDG_CONFIG_DIRS", (root.path() + QStringLiteral("/xdg")).toLocal8Bit());
        setting(QStringLiteral("Directorio"), root.path() + QStringLiteral("/app"));
        ca = std::make_unique<TestCa>();
        setting(HttpClient::caBundleKey(), ca->caFile());
        setting(HttpClient::timeoutKey(), 5);
        server = std::make_unique<TestHttpsServer>(*ca);
        // These keys come last because they hold the server's port. The false flag selects the
        // normal host key; FACTURATECH also gets the true one, which the test-mode case below
        // relies on.
        for (const QString &p : {QStringLiteral("DATAICO"), QStringLiteral("FACTURATECH"), QStringLiteral("DIANVELMORA")})
            setting(ProveedorFE::clave_host(p, false), hostPuerto());
        setting(ProveedorFE::clave_host(QStringLiteral("FACTURATECH"), true), hostPuerto());
    }
    void init()
    {
        server->clearRequests();
        QFile::remove(ExchangeLog::path(FamiliaFE::facturas().archivo_log()));
    }

    // A replacing row: exactly its lines on the wire, in order, with the body's byte length.
    void filaQueReemplaza()
    {
        server->answer(200, "{\"cufe\":\"abc\"}");
        Camino c(FamiliaFE::facturas(), QStringLiteral("DATAICO"));
        PeticionFE p;
        p.titulo = QStringLiteral("Enviar FACTURA FE000123");
        // Three letters (ñ, Ñ, ú) take two bytes each in UTF-8, so this body has 23 characters but
        // 26 bytes. A Content-Length of 23 would cut the body short.
        p.cuerpo = QStringLiteral("{\"nombre\":\"Peña Ñandú\"}").toUtf8();
        const ExchangeResult r = c.intercambio(documento(), p);
        QVERIFY2(r.ok(), qPrintable(r.report()));
        const RecordedRequest q = server->requests().value(0);
        // The petition carries no url here, so the path has to come from the provider's own row
        // and the host from the settings.
        QCOMPARE(q.requestLine, QStringLiteral("POST /direct/dataico_api/v2/invoices HTTP/1.1"));
        // The whole list is compared, so an extra, missing or reordered header fails as surely as
        // a wrong value.
        QCOMPARE(q.headerLines(),
                 (QStringList{QStringLiteral("Host: ") + hostPuerto(), QStringLiteral("auth-token: ") + kToken,
                              QStringLiteral("Content-Type: application/json"),
                              QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)"),
                              QStringLiteral("Content-Length: %1").arg(p.cuerpo.size()),
                              QStringLiteral("Connection: Keep-Alive"), QStringLiteral("Cache-Control: no-cache")}));
        QVERIFY(p.cuerpo.size() > QString::fromUtf8(p.cuerpo).size()); // bytes, not characters
        QCOMPARE(q.body, p.cuerpo);
        const QString l = log();
        QVERIFY(l.contains(QStringLiteral("Enviar FACTURA FE000123\r\n\r\nHeaders:")));
        QVERIFY(l.contains(QStringLiteral("Request done, StatusCode 200")));
        // The token did travel in the auth-token header checked above, so its absence here shows
        // masking and not a request sent without it.
        QVERIFY(!l.contains(kToken));
    }

    // Test mode picks the test request line; an empty body counts 0 bytes.
    void modoPruebaYCuerpoVacio()
    {
        server->answer(200, "<ok/>", QStringLiteral("text/xml"));
        Camino c(FamiliaFE::facturas(), QStringLiteral("FACTURATECH"));
        DocumentoFE d = documento();
        d.modo_debug = true;
        PeticionFE p;
        p.titulo = QStringLiteral("Enviar FACTURA FE000123");
        QVERIFY(c.intercambio(d, p).ok());
        const RecordedRequest q = server->requests().value(0);
        QCOMPARE(q.requestLine, QStringLiteral("POST /v2/demo/index.php?wsdl HTTP/1.1"));
        // The petition's cuerpo was left unset; the header must still be sent, with 0, instead of
        // being dropped.
        QCOMPARE(q.header(QStringLiteral("Content-Length")), QStringLiteral("0"));
    }

    // A keeping row: the client's own lines (Mozilla/4.0, Accept "*.*", the design content
    // type) with the bearer added; a 401 is logged with its body whatever its type, masked.
    void filaQueConservaY401()
    {
        Answer a;
        a.status = 401;
        a.contentType = QStringLiteral("image/png");
        // The reply echoes the token so that masking is exercised on the response too; the request
        // body below carries the company key for the same reason.
        a.body = "token " + kToken.toUtf8() + " no autorizado";
        server->setAnswers({a});
        Camino c(FamiliaFE::facturas(), QStringLiteral("DIANVELMORA"));
        PeticionFE p;
        p.titulo = QStringLiteral("Enviar FACTURA FE000123");
        // Unlike the two tests above, the petition gives the full address, and the request line
        // must follow it.
        p.url = server->url(QStringLiteral("/api/facturas"));
        p.cuerpo = "{\"token\":\"" + kEmpresa.toUtf8() + "\"}";
        const ExchangeResult r = c.intercambio(documento(), p);
        QVERIFY(!r.ok());
        QCOMPARE(r.status(), 401);
        const RecordedRequest q = server->requests().value(0);
        QCOMPARE(q.requestLine, QStringLiteral("POST /api/facturas HTTP/1.1"));
        QCOMPARE(q.header(QStringLiteral("User-Agent")), QStringLiteral("Mozilla/4.0"));
        QCOMPARE(q.header(QStringLiteral("Accept")), QStringLiteral("*.*"));
        QCOMPARE(q.header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + kToken);
        QVERIFY(q.headerLines().contains(QStringLiteral("Content-Type: application/json")));
        const QString l = log();
        // The reply starts right after the status line's CR LF. The words on both sides of the
        // token must survive, so masking replaces the secret and leaves the rest of the message
        // readable.
        QVERIFY(l.contains(QStringLiteral("Request done, StatusCode 401\r\ntoken ")));
        QVERIFY(l.contains(QStringLiteral(" no autorizado")));
        QVERIFY(!l.contains(kToken));
        QVERIFY(!l.contains(kEmpresa));
        // The report is a second way out for the reply's text, so the mask has to hold there as
        // well.
        QVERIFY(!r.report().contains(kToken));
    }

    // A failed transport (nothing listening) is a failure with the transport's reason, logged.
    void sinServicio()
    {
        Camino c(FamiliaFE::facturas(), QStringLiteral("DIANVELMORA"));
        PeticionFE p;
        p.titulo = QStringLiteral("Enviar FACTURA FE000123");
        p.url = QStringLiteral("https://127.0.0.1:1/x");
        const ExchangeResult r = c.intercambio(documento(), p);
        QVERIFY(!r.ok());
        QVERIFY(!r.report().isEmpty());
        QVERIFY(log().contains(QStringLiteral("Request failed: Error: ")));
    }

    // An empty provider name counts as a library provider, just like HKA, while CARVAJAL does not.
    void nombresYClaves()
    {
        QCOMPARE(documento().documento(), QStringLiteral("FE123"));
        QVERIFY(ProveedorFE::es_biblioteca(QString()));
        QVERIFY(ProveedorFE::es_biblioteca(QStringLiteral("HKA")));
        QVERIFY(!ProveedorFE::es_biblioteca(QStringLiteral("CARVAJAL")));
    }
};

QTEST_GUILESS_MAIN(TstProveedorFE)
#include "tst_proveedorfe.moc"
