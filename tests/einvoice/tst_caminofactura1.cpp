// The FACTURA1 path against an HTTPS stand-in on 127.0.0.1: the XML document against hand-made
// ones (a normal and a contingency invoice, bytes in UTF-8), the receiver-id rule, the login,
// send, attachment and representation requests exactly on the wire with the token and password
// out of the prefix's log, every row of the send answer's evaluation, the attachment variants, the
// answer files named without the number's zeros and the PDF with them, and every failure telling
// why and storing nothing.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/caminofactura1.h"
#include "platform/apppath.h"

#include <QDir>
#include <QRegularExpression>

using namespace proveedoresweb;
// Makes Answer storable in a QVariant, which the test-data columns need: representacion uses it as
// a column type by itself and fallas inside a QList. The macro has to stay at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(Answer)

namespace {
// These values reach the code under test by two routes, through doc() into the document and
// through initTestCase into AUTORIZACIONES. Both must carry the same pair, because the request
// bodies are compared against these constants whichever route a test takes.
const QString kUsuario = QStringLiteral("usuario-f1-22");
const QString kClave = QStringLiteral("Clave-F1-7070");
// Must equal the token written inside kLogin. aceptada expects it in the authorization header of
// the send request and nowhere in the prefix's log.
const QString kToken = QStringLiteral("tok-f1-5a5a5a");

// Leaves the content type at Answer's default, so tests that want another type set it on the
// returned object.
Answer json(const QByteArray &cuerpo, int status = 200)
{
    Answer a;
    a.status = status;
    a.body = cuerpo;
    return a;
}
const Answer kLogin = json("{\"token\" : \"tok-f1-5a5a5a\", \"expira\" : 3600}");
// Counts as accepted because it has both the "00" status and a code. The row "00 sin codigo" of
// evaluacion shows that the status alone stores nothing.
const Answer kEnviada = json("{\"StatusCode\" : \"00\", \"cufe\" : \"6835b6d5962d64a9e8f5d83c1435128e132800735131e6bb3414016142dd82a2b66e9ce0340323c8c6a438477ecaa1b4\", \"error\" : \"\"}");
} // namespace

// The tests enter the path in two ways. x.abra_factura() opens the invoice from the database, so
// settings and AUTORIZACIONES decide what happens; doc() with envie(), enviar() or compuesto()
// hands over a document built here, whose fields a test can change first. One invoice and one
// server serve the whole run, and init() puts them back to a known state.
class TstCaminoFactura1 : public QObject
{
    Q_OBJECT
    Fixtura x;

    // Returns a new document on each call, so a test can clear its address or set its flags
    // without touching the others.
    DocumentoFE doc() const
    {
        DocumentoFE d = x.documento(QStringLiteral("F1"), QStringLiteral("FACTURA1"), QStringLiteral("18764000000009"));
        d.token_empresa = kUsuario;
        d.token_clave = kClave;
        // Indexed by row, so the invoice must not have more than three rows. The first row gets
        // TARIFA 2 and ITEM 1, the second 1 and 2, the third 0 and 3.
        const int tarifas[] = {2, 1, 0};
        for (int i = 0; i < d.datos.size(); ++i) {
            // A reference, so that the values land in the document's own row; a copy would be
            // dropped at the end of each pass.
            QVariantMap &f = d.datos[i];
            f["TARIFA"] = tarifas[i];
            f["ITEM"] = i + 1;
            f["CEL"] = QStringLiteral("3001112233");
            f["TRM"] = 1.0;
        }
        d.datos[0]["DTOITMONTO"] = 150.0; // per unit, as the print data gives it
        d.datos[0]["LOTE"] = QStringLiteral("L-77");
        return d;
    }
    // Goes straight to the composition and returns the text, so a test can inspect the XML without
    // queuing login and send answers.
    QString compuesto(const DocumentoFE &d) const { return ComposicionFE::factura_factura1(d); }
    QString esperado(const QString &nombre) const
    {
        // The expected files hold a placeholder where the amount in words goes, filled here from
        // numero_a_letras. The figure 232332.1 is fixed, so a change to the test rows that alters
        // that amount has to be made here as well as in the files.
        return Fixtura::esperado(nombre).replace(QStringLiteral("{montoletra}"), fdm->numero_a_letras(232332.1));
    }
    // Gives a path inside the Facturacion folder, where these tests look for the XML, the answer
    // files and the prefix's log.
    static QString ruta(const QString &nombre)
    {
        return AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\Facturacion\\") + nombre);
    }
    // A file that is missing and one that is empty both give an empty array. A check that some
    // text is absent therefore proves something only next to one that finds text in the same file.
    static QByteArray lea(const QString &archivo)
    {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // init() does not remove this log, so it can hold lines from earlier tests, and a check that
    // something is absent covers those too.
    QString log() const { return QString::fromUtf8(lea(ruta(QStringLiteral("LOGRESTF1.TXT")))); }
    // Runs the path on the test rows with a representation that writes a small PDF.
    void envie(DocumentoFE &d)
    {
        // Reports success only when the file opened and at least one byte was written. The QFile
        // is destroyed on return, which flushes and closes it before the caller can read the PDF
        // back.
        d.representacion = [](const QString &pdf) {
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 representacion") > 0;
        };
        CaminoFactura1FE(FamiliaFE::facturas()).enviar(d);
    }
    // init() sets the column to NULL, which reads as an empty array here, so any bytes found were
    // stored by the running test.
    QByteArray repgra() const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT FACT_REPGRA FROM FACTURAS WHERE FACT_ID = ?"), {x.id.toLongLong()}).toByteArray();
    }

private slots:
    void initTestCase()
    {
        // Has to come first: the lines below use the server's port and the invoice id that it sets
        // up.
        x.abra(QStringLiteral("F1"), QStringLiteral("FACTURA1"));
        x.e.env->setSetting(ProveedorFE::clave_host(QStringLiteral("FACTURA1"), true), QStringLiteral("localhost:%1").arg(x.server->port()));
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = ?, AUTO_TOKENPSW = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'F1'", {kUsuario, kClave});
        x.e.configure("GENERAL", "GENERAL", "CODIGO ACTIVIDAD ECONOMICA PRINCIPAL", "4663");
        x.e.configure("FACTURACION", "FACTURAS", "TIPO DE CONTINGENCIA FACTURA ELECTRONICA A APLICAR", "03");
        x.e.configure("FACTURACION", "POS", "CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR", "DEMO-01");
        // The accented letter is there for documento, which looks for its two UTF-8 bytes in the
        // written file.
        x.e.sql("UPDATE TERCEROS SET TERC_CONTACTO = 'MARTHA GÓMEZ' WHERE TERC_NIT = '900555111'");
        // Applies to every row of the invoice; the next two statements then set quantities and
        // other values for items 1 and 2 alone.
        x.e.sql("UPDATE FACTURAS_DETALLE SET FADE_TIVA = '2' WHERE FACT_ID = ?", {x.id.toLongLong()});
        x.e.sql("UPDATE FACTURAS_DETALLE SET FADE_CANT = 2, FADE_CONSUMO = 132 WHERE FACT_ID = ? AND FADE_ITEM = 1", {x.id.toLongLong()});
        x.e.sql("UPDATE FACTURAS_DETALLE SET FADE_CANT = 4, FADE_CONSUMO = 2, FADE_MANDANTE = '830037946' WHERE FACT_ID = ? AND FADE_ITEM = 2",
            {x.id.toLongLong()});
        // Only the folder matters: absolutePath() drops the last name, so "x" is never created.
        // mkpath also succeeds when the folder already exists.
        QDir().mkpath(QFileInfo(ruta(QStringLiteral("x"))).absolutePath());
        fdm->sucursal = 0;
    }
    void cleanupTestCase() { x.cierre(); }
    // Qt Test runs this before every test function and again before every data row, so each row
    // starts with an invoice that has no code, an empty request list and no answer files.
    void init()
    {
        x.e.limpie_dialogos();
        x.e.dialogs->fileAnswers.clear();
        x.server->clearRequests();
        x.e.sql("UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_REPGRA = NULL WHERE FACT_ID = ?", {x.id.toLongLong()});
        // With AUTO_REPGRA at 'N' an opened invoice makes just the login and send requests, which
        // is the count aceptada expects. Tests of the representation set rep_grafica on their own
        // document instead.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_REPGRA = 'N', AUTO_CONTINGENCIA = 'N' WHERE TIDO_COD = 31 AND PREF_PRE = 'F1'");
        x.e.configure("FACTURACION", "FACTURAS", "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA", "NO");
        // A file left by an earlier row would satisfy or break the existence checks of the next
        // one. The names join F1 and 101, without the number's zeros; removing a file that is not
        // there does no harm.
        for (const char *f : {"FVF1101.TXT", "AdjF1101.TXT", "PDFF1101.TXT", "F1101.XML"}) QFile::remove(ruta(QLatin1String(f)));
    }

    // The document against the ones written by hand: a normal invoice (written to its file in
    // UTF-8 when there is no address to send it to) and a contingency one, dated now.
    void documento()
    {
        DocumentoFE d = doc();
        // Without an address the path still writes the XML file but makes no request, which the
        // request count below confirms.
        d.url_proveedor.clear();
        CaminoFactura1FE(FamiliaFE::facturas()).enviar(d);
        QCOMPARE(QString::fromUtf8(lea(ruta(QStringLiteral("F1101.XML")))), esperado(QStringLiteral("F1101.xml")));
        // Looks at the raw bytes, C3 93 for the accented O. The escape ends where it should
        // because the M after it is not a hexadecimal digit.
        QVERIFY(lea(ruta(QStringLiteral("F1101.XML"))).contains("MARTHA G\xc3\x93MEZ"));
        QCOMPARE(x.server->requests().size(), 0);

        d.contingencia = QStringLiteral("S");
        // The contingency document carries the time of composition, which no fixed file can hold.
        // The time is read out of the text, checked to lie within 5 seconds of this moment, and
        // then put into the expected file before the two are compared.
        const QDateTime antes = QDateTime::currentDateTime();
        const QString t = compuesto(d);
        const QString hora = QRegularExpression(QStringLiteral("<hora>([0-9:]+)</hora>")).match(t).captured(1);
        const QDateTime escrita(QDate::currentDate(), QTime::fromString(hora, QStringLiteral("HH:mm:ss")));
        // The written time has whole seconds only and may fall on either side of the moment noted,
        // hence the absolute value. Noted at 10:00:00.900 and written as 10:00:00, the difference
        // counts as 0.
        QVERIFY2(qAbs(escrita.secsTo(antes)) <= 5, qPrintable(hora));
        QCOMPARE(t, esperado(QStringLiteral("F1101C.xml"))
                        .replace(QStringLiteral("{hoy}"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                        .replace(QStringLiteral("{ahora}"), hora));
    }

    // The receiver's id: its own accounting NIT when it differs, else the invoice's NIT, without
    // its first character when the key is on and that character lies between "A" and "z".
    void receptor_data()
    {
        QTest::addColumn<QString>("nit");
        QTest::addColumn<QString>("contable");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sin contable") << "900555111" << "" << "SI" << "900555111";
        QTest::newRow("contable distinto") << "900555111" << "800100200" << "SI" << "800100200";
        // An accounting NIT equal to the invoice's changes nothing, so the invoice's own is used
        // and then loses its letter: E900555111 becomes 900555111.
        QTest::newRow("contable igual, con letra") << "E900555111" << "E900555111" << "SI" << "900555111";
        QTest::newRow("letra sin la clave") << "E900555111" << "" << "NO" << "E900555111";
        // The underscore has code 95, between "A" at 65 and "z" at 122, so it is dropped although
        // it is no letter. The digit 9 in the next row has code 57 and stays.
        QTest::newRow("guion bajo") << "_900555111" << "" << "SI" << "900555111";
        QTest::newRow("digito") << "900555111" << "" << "SI" << "900555111";
    }
    void receptor()
    {
        QFETCH(QString, nit);
        QFETCH(QString, contable);
        QFETCH(QString, clave);
        QFETCH(QString, esperado);
        // The fixture already has 900555111, so only the other ids need a row of their own, which
        // is deleted again below.
        if (nit != QLatin1String("900555111"))
            x.e.sql("INSERT INTO TERCEROS (TERC_NIT, TERC_TIPOID, TERC_NOM) VALUES (?, 'J', 'OTRO')", {nit});
        // An empty column value is written as NULL, not as an empty text.
        x.e.sql("UPDATE TERCEROS SET TERC_NITCONTA = ? WHERE TERC_NIT = ?", {contable.isEmpty() ? QVariant() : QVariant(contable), nit});
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA", clave);
        DocumentoFE d = doc();
        for (QVariantMap &f : d.datos) f["NIT"] = nit;
        const QString t = compuesto(d);
        // The setting and the rows are put back before the check, because a failing QVERIFY2
        // leaves the function at once and init() does not restore them.
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA", "NO");
        x.e.sql("UPDATE TERCEROS SET TERC_NITCONTA = NULL WHERE TERC_NIT = '900555111'");
        if (nit != QLatin1String("900555111")) x.e.sql("DELETE FROM TERCEROS WHERE TERC_NIT = ?", {nit});
        QVERIFY2(t.contains(QStringLiteral("\t<nitreceptor>") + esperado + QStringLiteral("</nitreceptor>\r\n")), qPrintable(t.left(600)));
    }

    // The uncoded demo invoice: login and send exactly on the wire, the token and the password
    // out of the prefix's log, the code stored, the send answer's file gone once the code is.
    void aceptada()
    {
        // Answers are handed out in the order of the requests: the first to the login, the second
        // to the send.
        x.server->setAnswers({kLogin, kEnviada});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), QStringLiteral("6835b6d5962d64a9e8f5d83c1435128e132800735131e6bb3414016142dd82a2b66e9ce0340323c8c6a438477ecaa1b4"));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        QVERIFY(!QFile::exists(ruta(QStringLiteral("FVF1101.TXT"))));
        const QList<testservers::RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), 2);
        const QString host = QStringLiteral("Host: 127.0.0.1:%1").arg(x.server->port());
        const QString tipo = QStringLiteral("Content-Type: application/json;charset=utf-8");
        const QString agente = QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)");
        QCOMPARE(q[0].requestLine, QStringLiteral("POST /authV2 HTTP/1.1"));
        // Compares the header lines as an ordered list, so a header that moves fails as much as
        // one that changes. Content-Length is worked out from the body received, which ties the
        // header to the bytes that arrived.
        QCOMPARE(q[0].headerLines(), (QStringList{host, tipo, agente, QStringLiteral("Content-Length: %1").arg(q[0].body.size()),
                                                  QStringLiteral("Connection: Keep-Alive"), QStringLiteral("Cache-Control: no-cache")}));
        QCOMPARE(QString::fromUtf8(q[0].body), QStringLiteral("{ \"username\": \"%1\", \"password\": \"%2\"}").arg(kUsuario, kClave));
        QCOMPARE(q[1].requestLine, QStringLiteral("POST /v2/factura HTTP/1.1"));
        // The same headers as the login, with the token added between the content type and the
        // agent.
        QCOMPARE(q[1].headerLines(),
                 (QStringList{host, tipo, QStringLiteral("authorization: ") + kToken, agente,
                              QStringLiteral("Content-Length: %1").arg(q[1].body.size()), QStringLiteral("Connection: Keep-Alive"),
                              QStringLiteral("Cache-Control: no-cache")}));
        const QString envio = QString::fromUtf8(q[1].body);
        const QString inicio = QStringLiteral("{ \"usuario\": \"%1\", \"contrasena\": \"%2\", \"sucursal\": \"\", \"base64doc\": \"").arg(kUsuario, kClave);
        QVERIFY(envio.startsWith(inicio));
        QVERIFY(envio.endsWith(QStringLiteral("\" }")));
        // Cuts out the base64 between the opening text and the three closing characters, a quote,
        // a space and a brace, whose presence was checked just above.
        const QByteArray xml = QByteArray::fromBase64(envio.mid(inicio.size(), envio.size() - inicio.size() - 3).toLatin1());
        // The bytes sent must be those of the XML file. init() removed that file, so it was
        // written by this opening.
        QCOMPARE(xml, lea(ruta(QStringLiteral("F1101.XML"))));
        QVERIFY(xml.contains("\t<folio>101</folio>\r\n"));
        const QString l = log();
        // These two finds also show that the log was really read; without them the absence checks
        // below would pass on a missing file.
        QVERIFY(l.contains(QStringLiteral("Autenticacion envio de FACTURA F1000101\r\n")));
        QVERIFY(l.contains(QStringLiteral("Envio de FACTURA F1000101\r\n")));
        QVERIFY(!l.contains(kToken));
        QVERIFY(!l.contains(kClave));
        QVERIFY(!l.contains(QStringLiteral("base64doc")));
        QVERIFY(!x.log().contains(QStringLiteral("F1000101"))); // not in the invoices' common log
        for (const testservers::RecordedRequest &r : x.server->requests()) QCOMPARE(r.repeatedHeaders(), QStringList()); // one header of each name
    }

    // Test mode names the test host.
    void modoPrueba()
    {
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "SI");
        x.server->setAnswers({kLogin, kEnviada});
        const ResultadoFE r = x.abra_factura();
        // Restored before the checks, since a failed comparison would return early and leave the
        // later tests in test mode.
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "NO");
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        // value(1) yields an empty request when fewer than two arrived, so the test fails on the
        // comparison instead of reading past the list.
        QCOMPARE(x.server->requests().value(1).header(QStringLiteral("Host")), QStringLiteral("localhost:%1").arg(x.server->port()));
    }

    // Every row of the send answer's evaluation.
    void evaluacion_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("codigo");
        // The one row that stores a code: status "01", an error starting with "Factura existente"
        // and a code in the answer. Without the code, as in the next row, the error text is shown
        // and nothing is stored.
        QTest::newRow("existente 01") << QByteArray("{\"error\":\"Factura existente en la DIAN\",\"StatusCode\":\"01\",\"cufe\":\"44b2023c547e2bf7e27f800b006c1b8f8056a20117519dfe829d6230e7b153a5ec91af97937f7f98626bf7ebc7a32651\"}")
                                      << "Factura previamente enviada con CUFE: 44b2023c547e2bf7e27f800b006c1b8f8056a20117519dfe829d6230e7b153a5ec91af97937f7f98626bf7ebc7a32651" << "44b2023c547e2bf7e27f800b006c1b8f8056a20117519dfe829d6230e7b153a5ec91af97937f7f98626bf7ebc7a32651";
        QTest::newRow("existente 01 sin codigo") << QByteArray("{\"error\":\"Factura existente\",\"StatusCode\":\"01\"}")
                                                 << "Factura existente" << "";
        // The match is case-sensitive: with a small "f" the answer is an ordinary error, and its
        // code "c" is not stored.
        QTest::newRow("otras letras") << QByteArray("{\"error\":\"factura existente\",\"StatusCode\":\"01\",\"cufe\":\"c\"}")
                                      << "factura existente" << "";
        const QString intermitencia =
            QStringLiteral("Se presentó una intermitencia en la comunicación con la DIAN, reintente enviar la factura.");
        // Status 666 takes precedence over the "Factura existente" text.
        QTest::newRow("existente 666") << QByteArray("{\"error\":\"Factura existente\",\"StatusCode\":\"666\"}") << intermitencia << "";
        QTest::newRow("existente 99") << QByteArray("{\"error\":\"Factura existente: rango\",\"StatusCode\":\"99\"}")
                                      << "Factura existente: rango" << "";
        // Here 666 is a JSON number and not a string, and both forms must give the same message.
        QTest::newRow("error 666") << QByteArray("{\"error\":\"Timeout DIAN\",\"StatusCode\":666}") << intermitencia << "";
        QTest::newRow("error") << QByteArray("{\"error\":\"NIT del emisor no habilitado\",\"StatusCode\":\"10\"}")
                               << "NIT del emisor no habilitado" << "";
        // With no error text and an empty code, the whole answer is shown as it came.
        QTest::newRow("00 sin codigo") << QByteArray("{\"StatusCode\":\"00\",\"cufe\":\"\"}") << "{\"StatusCode\":\"00\",\"cufe\":\"\"}" << "";
        // The array is shown without its brackets but with the quotes and the comma between its
        // elements.
        QTest::newRow("respuesta") << QByteArray("{\"StatusCode\":\"02\",\"Respuesta\":[\"Regla FAD06\",\"Regla FAJ43\"]}")
                                   << "\"Regla FAD06\",\"Regla FAJ43\"" << "";
        // With no error, code or Respuesta to show, the family's own text is used, built from the
        // invoice's short name and the raw answer.
        QTest::newRow("sin nada") << QByteArray("{\"StatusCode\":\"02\"}")
                                  << FamiliaFE::facturas().texto_sin_codigo(QStringLiteral("F1101"), QStringLiteral("{\"StatusCode\":\"02\"}"))
                                  << "";
    }
    void evaluacion()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, mensaje);
        QFETCH(QString, codigo);
        x.server->setAnswers({kLogin, json(respuesta)});
        x.abra_factura();
        // Exactly one message per row, also in the row where a code is stored.
        QCOMPARE(x.e.dialogs->texts(), QStringList{mensaje});
        QCOMPARE(x.codigo(), codigo);
        // The answer's file is kept until a code is stored, its " : " made ":".
        QCOMPARE(QFile::exists(ruta(QStringLiteral("FVF1101.TXT"))), codigo.isEmpty());
    }

    // Login and send failures: the user is told why, nothing is stored, the next opening sends.
    void fallas_data()
    {
        QTest::addColumn<QList<Answer>>("respuestas");
        QTest::addColumn<QString>("mensaje");
        Answer e500 = json("Internal Server Error", 500);
        e500.contentType = QStringLiteral("text/plain");
        QTest::newRow("login 500") << QList<Answer>{e500} << "Error, respuesta:500-Internal Server Error";
        // A login answered with status 200 but no token is still a failure, and the message
        // carries the status and the whole body.
        QTest::newRow("login sin token") << QList<Answer>{json("{\"mensaje\" : \"usuario no valido\"}")}
                                         << "Error, respuesta:200-{\"mensaje\" : \"usuario no valido\"}";
        Answer lenta = kLogin;
        // The delay must outlast the 2 seconds named in the expected message, so that the client
        // gives up first and reports status 0. Changing that limit means changing both.
        lenta.delay = 4;
        QTest::newRow("login sin respuesta") << QList<Answer>{lenta} << "Error, respuesta:0-El servicio no respondió en 2 segundos.";
        // When a failed send has a JSON message, only that field is shown, with its HTML entity
        // decoded: "caido &amp; fuera" becomes "caido & fuera".
        QTest::newRow("envio 500") << QList<Answer>{kLogin, json("{\"message\" : \"caido &amp; fuera\"}", 500)} << "caido & fuera";
        // Status 200 with a body that is not JSON, which ends in the same text as an answer that
        // has nothing to show.
        Answer basura = json("<<basura");
        basura.contentType = QStringLiteral("text/plain");
        QTest::newRow("envio basura") << QList<Answer>{kLogin, basura}
                                      << FamiliaFE::facturas().texto_sin_codigo(QStringLiteral("F1101"), QStringLiteral("<<basura"));
    }
    void fallas()
    {
        QFETCH(QList<Answer>, respuestas);
        QFETCH(QString, mensaje);
        x.server->setAnswers(respuestas);
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        QVERIFY2(x.e.dialogs->texts().at(0).startsWith(mensaje), qPrintable(x.e.dialogs->texts().at(0)));
        QCOMPARE(x.codigo(), QString());
        // The second opening follows with no init() in between, so its acceptance proves that the
        // failure left nothing behind that would stop a new send. Setting the answers again
        // replaces those still queued.
        x.server->clearRequests();
        x.server->setAnswers({kLogin, kEnviada});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
    }

    // The attachment: variant A (the invoice already at the provider) and B (a new code); a
    // chosen file is sent with its name and the code, then the representation follows.
    void adjunto_data()
    {
        QTest::addColumn<bool>("existente");
        QTest::addColumn<QString>("archivo"); // "" cancels, "x" a missing file, "pdf" a real one
        QTest::addColumn<int>("peticiones");  // after login and send
        // Cancelling differs by variant: A stops there, while B still sends the representation. A
        // missing file stops both, and a real file gives two requests, the attachment and then the
        // representation.
        QTest::newRow("A cancelado") << true << "" << 0;
        QTest::newRow("B cancelado") << false << "" << 1;
        QTest::newRow("A inexistente") << true << "x" << 0;
        QTest::newRow("B inexistente") << false << "x" << 0;
        QTest::newRow("A archivo") << true << "pdf" << 2;
        QTest::newRow("B archivo") << false << "pdf" << 2;
    }
    void adjunto()
    {
        QFETCH(bool, existente);
        QFETCH(QString, archivo);
        QFETCH(int, peticiones);
        x.e.configure("FACTURACION", "FACTURAS", "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA", "SI");
        QTemporaryDir dir;
        // The quotes in the name are deliberate: they must arrive escaped in the JSON body. The
        // test needs a file system that allows them in names.
        const QString anexo = dir.filePath(QStringLiteral("anexo \"1\".pdf"));
        QFile f(anexo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 anexo");
        f.close();
        x.e.dialogs->fileAnswers = {archivo == QLatin1String("pdf") ? anexo : archivo == QLatin1String("x") ? dir.filePath(QStringLiteral("no.pdf")) : QString()};
        const Answer envio = existente ? json("{\"error\":\"Factura existente\",\"StatusCode\":\"01\",\"cufe\":\"6835b6d5962d64a9e8f5d83c1435128e132800735131e6bb3414016142dd82a2b66e9ce0340323c8c6a438477ecaa1b4\"}") : kEnviada;
        // Four answers are queued even when fewer requests follow. In "B cancelado" the third
        // request is the representation, so it receives the answer meant for the attachment; that
        // row checks only the code and the requests.
        x.server->setAnswers({kLogin, envio, json("{\"Error\" : \"\"}"), json("{\"Resultado\" : \"PDF cargado correctamente\"}")});
        DocumentoFE d = doc();
        d.rep_grafica = QStringLiteral("S");
        envie(d);
        // The code is stored in every row, so neither a cancelled dialog nor a missing file undoes
        // the send.
        QCOMPARE(x.codigo(), QStringLiteral("6835b6d5962d64a9e8f5d83c1435128e132800735131e6bb3414016142dd82a2b66e9ce0340323c8c6a438477ecaa1b4"));
        const QList<testservers::RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), 2 + peticiones);
        if (archivo == QLatin1String("pdf")) {
            QCOMPARE(q[2].requestLine, QStringLiteral("POST /v2/archFACT HTTP/1.1"));
            // The name sent is the full path of the chosen file, each quote preceded by a
            // backslash. The two-argument arg() fills both places in one pass, so a percent sign
            // in the path could not be taken for a placeholder.
            QCOMPARE(QString::fromUtf8(q[2].body), QStringLiteral("{ \"base64\": \"%1\", \"nombre\": \"%2\", \"cufe\": \"6835b6d5962d64a9e8f5d83c1435128e132800735131e6bb3414016142dd82a2b66e9ce0340323c8c6a438477ecaa1b4\" }")
                                                       .arg(QString::fromLatin1(QByteArray("%PDF-1.4 anexo").toBase64()),
                                                            QString(anexo).replace(QLatin1Char('"'), QStringLiteral("\\\""))));
            QVERIFY(QFile::exists(ruta(QStringLiteral("AdjF1101.TXT"))));
        }
        if (peticiones > 0) QCOMPARE(q.last().requestLine, QStringLiteral("POST /v2/facPDF HTTP/1.1"));
    }

    // The representation: rendered to "FV" + prefix + number (zeros kept), stored, sent with the
    // code and deleted after an accepted answer; a refusal shows the result and keeps its
    // answer's file; a failed request keeps the PDF.
    void representacion_data()
    {
        QTest::addColumn<Answer>("respuesta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<bool>("queda_pdf");
        QTest::addColumn<bool>("archivo");
        QTest::newRow("cargado") << json("{\"Resultado\" : \"PDF cargado correctamente\"}") << "" << false << false;
        QTest::newRow("rechazado") << json("{\"Resultado\" : \"PDF sin firma\"}") << "Error RepGrafica: PDF sin firma" << false << true;
        // Unlike a failed send, the message here is the whole body and not its "message" field,
        // and no space follows the colon.
        QTest::newRow("500") << json("{\"message\":\"caido\"}", 500) << "Error RepGrafica:{\"message\":\"caido\"}" << true << true;
    }
    void representacion()
    {
        QFETCH(Answer, respuesta);
        QFETCH(QString, mensaje);
        QFETCH(bool, queda_pdf);
        QFETCH(bool, archivo);
        const QString pdf = AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\FVF1000101.PDF"));
        // init() does not cover this file. It is removed here because a row that failed halfway
        // may have left it, and at the end because the "500" row keeps it.
        QFile::remove(pdf);
        x.server->setAnswers({kLogin, kEnviada, respuesta});
        DocumentoFE d = doc();
        d.rep_grafica = QStringLiteral("S");
        envie(d);
        QCOMPARE(x.e.dialogs->texts(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        // Holds in all three rows: the PDF is stored whether the provider accepts it, refuses it
        // or fails.
        QCOMPARE(repgra(), QByteArray("%PDF-1.4 representacion"));
        const testservers::RecordedRequest q = x.server->requests().value(2);
        QCOMPARE(q.requestLine, QStringLiteral("POST /v2/facPDF HTTP/1.1"));
        // This request repeats the user and password in its body, and the base64 must be that of
        // the very bytes the callback in envie() wrote.
        QCOMPARE(QString::fromUtf8(q.body), QStringLiteral("{ \"usuario\": \"%1\", \"contrasena\": \"%2\", \"pdf64\": \"%3\", \"cufe\": \"6835b6d5962d64a9e8f5d83c1435128e132800735131e6bb3414016142dd82a2b66e9ce0340323c8c6a438477ecaa1b4\" }")
                                                .arg(kUsuario, kClave, QString::fromLatin1(QByteArray("%PDF-1.4 representacion").toBase64())));
        QCOMPARE(QFile::exists(pdf), queda_pdf);
        QCOMPARE(QFile::exists(ruta(QStringLiteral("PDFF1101.TXT"))), archivo);
        QVERIFY(log().contains(QStringLiteral("Envio Representacion grafica F1000101\r\n")));
        QFile::remove(pdf);
    }
};

// Runs on a QCoreApplication, without a GUI; messages and file choices go through the fixture's
// dialogs object. The .moc file has to be included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TstCaminoFactura1)
#include "tst_caminofactura1.moc"
