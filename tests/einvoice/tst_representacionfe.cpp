// The provider's representation: the stored copy, the provider library's PDF, and the state
// query of DIANVELMORA with its https address downloaded by the program; printed by a recording
// command given as an argument list.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "einvoice/bibliotecafe.h"
#include "einvoice/caminobiblioteca.h"
#include "einvoice/representacionfe.h"
#include "platform/exchangelog.h"
#include "platform/httpclient.h"

#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;

namespace {
const QString kToken = QStringLiteral("Tok-Dian-5521");
// The recording command keeps the first 8 bytes of a file, which are exactly "%PDF-1.4" here, so
// this short text is enough to pass for a PDF in these tests.
const QByteArray kPdf = "%PDF-1.4\n% representacion del proveedor\n%%EOF\n";
} // namespace

// One environment, server and print command serve the whole class. Each test calls
// RepresentacionFE::imprima with an invoice id and a file title, then checks the returned
// Resultado against side effects: the lines the print command appended, the requests the server
// recorded, the stored FACT_REPGRA and the dialogs. The invoice fe leads to the provider library,
// fd to the state query over https.
class TstRepresentacionFE : public QObject
{
    Q_OBJECT
    EntornoDemo e;
    QTemporaryDir tmp;
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;
    QString fe, fd;

    // Gives one entry per print call, in call order, as the path, a blank and the file's first
    // bytes. No file means nothing was printed and gives an empty list, which the failure tests
    // count on.
    QStringList impresos() const
    {
        QFile f(tmp.path() + QStringLiteral("/impresos.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // A NULL column comes back as an empty array, so a missing copy fails the startsWith check
    // instead of needing a case of its own.
    QByteArray repgra(const QString &id) const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT FACT_REPGRA FROM FACTURAS WHERE FACT_ID = ?"), {id.toLongLong()}).toByteArray();
    }
    QString log() const
    {
        QFile f(e.env->appDir() + QStringLiteral("/Facturacion/LOGREST.TXT"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        e.abra_entorno(20);
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        e.env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        e.env->setSetting(HttpClient::timeoutKey(), QStringLiteral("5"));
        // The library is looked up beside the program's binary, so VELMORA_BINARY must point into
        // a build directory that holds it.
        e.env->setSetting(BibliotecaFE::claveAjuste(),
                          QFileInfo(QStringLiteral(VELMORA_BINARY)).path() + QStringLiteral("/libvelmora-fe-standin.so"));
        // The recording print command: each call writes the file it got and its first bytes.
        QFile s(tmp.path() + QStringLiteral("/imprima.py"));
        QVERIFY(s.open(QIODevice::WriteOnly));
        // The script derives the list's path from its own (argv[0]), so both stay in tmp, and
        // opens it in append mode, so a second print adds a line instead of replacing the first.
        s.write("import sys\nd = open(sys.argv[1], 'rb').read(8)\n"
                "open(sys.argv[0].replace('imprima.py', 'impresos.txt'), 'a').write(sys.argv[1] + ' ' + d.decode('latin1').strip() + '\\n')\n");
        // Closing flushes the buffered text; the script has to be complete on disk before a print
        // runs it.
        s.close();
        // The setting holds a program and its first argument; the PDF's path is added behind them
        // and reaches the script as argv[1].
        e.env->setSetting(RepresentacionFE::claveComando(), QStringLiteral("/usr/bin/python3 ") + s.fileName());
        fe = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_ID FROM FACTURAS WHERE PREF_PRE = 'FE' AND FACT_NUMERO = '000101'")).toString();
        e.env->companySql("INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO, TERC_NIT, VEND_COD, FACT_CUFE) "
                          "VALUES (9001, 'FD', '00000001', '900123456', 1, 'cufe-fd')");
        fd = QStringLiteral("9001");
        // Ties prefix FD to DIANVELMORA with the query address and the token. The range 1 to 100
        // covers invoice 00000001, and the address is a parameter because the server's port is
        // known only at run time.
        e.env->companySql("INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_INICIAL, AUTO_FINAL, AUTO_ARCHFE, "
                          "AUTO_URL, AUTO_TOKENEMP, AUTO_TOKENPSW) VALUES (31, 'FD', '1', '1', '100', 'DIANVELMORA', ?, '', ?)",
                          {server->url(QStringLiteral("/estado")), kToken});
    }
    void cleanupTestCase()
    {
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/1")).removeRecursively();
        e.cierre_entorno();
    }
    void init()
    {
        QFile::remove(tmp.path() + QStringLiteral("/impresos.txt"));
        server->clearRequests();
        e.limpie_dialogos();
        // Without this, the copy stored by bibliotecaYCopiaGuardada could serve a later test on
        // the same invoice, and the library would not be asked.
        e.env->companySql("UPDATE FACTURAS SET FACT_REPGRA = NULL");
    }

    // The provider library's PDF (FE 000101 asks for FE101), stored when configured, printed.
    void bibliotecaYCopiaGuardada()
    {
        e.configure("FACTURACION", "FACTURAS", "GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", "SI");
        QCOMPARE(RepresentacionFE::imprima(FamiliaFE::facturas(), fe, QStringLiteral("FVFE000101")), RepresentacionFE::Resultado::Impreso);
        const QStringList p = impresos();
        QCOMPARE(p.size(), 1);
        // The folder shows the source: the library's file ends in /1/ADMIN/FE101.pdf, while the
        // stored copy printed below lies directly in the application directory under the title
        // passed to imprima.
        QVERIFY2(p[0].endsWith(QStringLiteral("/1/ADMIN/FE101.pdf %PDF-1.4")), qPrintable(p[0]));
        QVERIFY(repgra(fe).startsWith("%PDF"));
        // Now stored: printed from the copy without asking the library.
        QCOMPARE(RepresentacionFE::imprima(FamiliaFE::facturas(), fe, QStringLiteral("FVFE000101")), RepresentacionFE::Resultado::Impreso);
        // Index 1 is the second print: the list is emptied between tests, not between calls.
        QCOMPARE(impresos().value(1), QDir::cleanPath(e.env->appDir() + QStringLiteral("/FVFE000101.pdf")) + QStringLiteral(" %PDF-1.4"));
        // The environment lives for the whole class and init doesn't touch this option, so it is
        // put back here.
        e.configure("FACTURACION", "FACTURAS", "GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", "NO");
    }

    // A PDF-only press writes the representation to its file, never to paper.
    void prensaSoloPdf()
    {
        const QString destino = tmp.path() + QStringLiteral("/solo.pdf");
        // The fourth argument is what turns printing into saving: same invoice and title, but
        // Guardado instead of Impreso.
        QCOMPARE(RepresentacionFE::imprima(FamiliaFE::facturas(), fe, QStringLiteral("FVFE000101"), destino),
                 RepresentacionFE::Resultado::Guardado);
        QVERIFY(impresos().isEmpty());
        QVERIFY(QFile::exists(destino));
    }

    // DIANVELMORA: GET on the address with "number" and the bearer; the escaped https address is
    // read, downloaded by the program and printed; the token never reaches the log.
    void consultaEstado()
    {
        Answer estado;
        // The doubled backslashes put \/ on the wire, a legal JSON escape for a slash. The address
        // works only after the JSON is decoded, which the second request's path then proves.
        estado.body = "{\"number\":\"FD1\",\"pdf_url\":\"https:\\/\\/127.0.0.1:" + QByteArray::number(server->port()) +
                      "\\/pdf\\/FD1.pdf\",\"email_status\":\"sent\"}";
        Answer pdf;
        pdf.contentType = QStringLiteral("application/pdf");
        pdf.body = kPdf;
        // Answers are served in the order queued: the state first, then the file its pdf_url leads
        // to.
        server->setAnswers({estado, pdf});
        QCOMPARE(RepresentacionFE::imprima(FamiliaFE::facturas(), fd, QStringLiteral("FVFD00000001")), RepresentacionFE::Resultado::Impreso);
        const QList<RecordedRequest> r = server->requests();
        QCOMPARE(r.size(), 2);
        // The query asks for the prefix and the number without zeros (FD and 00000001 give FD1),
        // while the log title further down keeps all eight digits.
        QCOMPARE(r[0].requestLine, QStringLiteral("GET /estado?number=FD1 HTTP/1.1"));
        QCOMPARE(r[0].header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + kToken);
        QCOMPARE(r[1].requestLine, QStringLiteral("GET /pdf/FD1.pdf HTTP/1.1"));
        QCOMPARE(impresos().value(0), QDir::cleanPath(e.env->appDir() + QStringLiteral("/FVFD00000001.pdf")) + QStringLiteral(" %PDF-1.4"));
        QCOMPARE(RepresentacionFE::ultima_direccion(), server->url(QStringLiteral("/pdf/FD1.pdf")));
        QVERIFY(log().contains(QStringLiteral("Consultar estado FACTURA FD00000001")));
        QVERIFY(!log().contains(kToken));
    }

    // Addresses that are no https address, a refused query and garbage: a message, nothing printed.
    void fallas_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("http") << 200 << QByteArray("{\"pdf_url\":\"http:\\/\\/127.0.0.1\\/x.pdf\",\"email_status\":1}");
        QTest::newRow("comando") << 200 << QByteArray("{\"pdf_url\":\"; rm -rf \\/\",\"email_status\":1}");
        QTest::newRow("basura") << 200 << QByteArray("<<<no json>>>");
        QTest::newRow("500") << 500 << QByteArray("{\"error\":\"caido &amp; reintente\"}");
    }
    void fallas()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        server->answer(estado, cuerpo);
        QCOMPARE(RepresentacionFE::imprima(FamiliaFE::facturas(), fd, QStringLiteral("FVFD00000001")), RepresentacionFE::Resultado::Error);
        QVERIFY(impresos().isEmpty());
        // Exactly one request means the query was made but no download followed it.
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(e.dialogs->texts().size(), 1);
        // The body of a refused query is shown to the user whole, with its HTML entity decoded:
        // &amp; becomes &.
        if (estado == 500) QCOMPARE(e.dialogs->texts()[0], QStringLiteral("{\"error\":\"caido & reintente\"}"));
    }
};

QTEST_GUILESS_MAIN(TstRepresentacionFE)
#include "tst_representacionfe.moc"
