// The credit notes of FACTURA1 (login, XML document, own graphic representation), DISPAPELES
// (JSON document, process state with the authority's date) and FACTURATECH (SOAP upload, state
// and code) for the demo returns NF, NI and NT, opened as the return's print form opens them,
// against an HTTPS stand-in on 127.0.0.1: the requests on the wire, the CUDE stored once, a second
// opening that sends nothing, and the provider faults that store nothing, say why and let the
// next opening send again.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/devolucionfe.h"
#include "einvoice/representacionfe.h"
#include "platform/apppath.h"

using namespace proveedoresweb;
// QTest stores data columns as metatypes, so Answer is declared here, at global scope, to let
// fallas_data use QList<Answer> as a column type and fallas fetch it back.
Q_DECLARE_METATYPE(Answer)

namespace {
// Sixteen hex digits repeated six times give 96, the length of a SHA-384 digest written in hex.
// The answers below are built from this value during static initialization, which follows the
// order of definition within the file, so it must stay above them.
const QByteArray kCude = QByteArray("3a1b2c3d4e5f6071").repeated(6);

// Wraps the given fragment in a SOAP envelope served as text/xml. The fragment goes in unescaped,
// so callers must pass well-formed XML.
Answer soap(const QByteArray &cuerpo, int status = 200)
{
    return respuesta(status,
                     "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:respuesta>" + cuerpo +
                         "</ns1:respuesta></SOAP-ENV:Body></SOAP-ENV:Envelope>",
                     QStringLiteral("text/xml"));
}
// The empty error element is what makes this a successful upload. The transaction id given here is
// the one the next state request must carry: after subida("T-31") the test expects T-31 in the
// second body.
Answer subida(const QByteArray &transaccion)
{
    return soap("<return xsi:type=\"tns:Respuesta\"><transaccionID xsi:type=\"xsd:string\">" + transaccion +
                "</transaccionID><error xsi:type=\"xsd:string\"></error></return>");
}
// SIGNED_XML moves the exchange on to the code download. Another state, such as PROCESSING in
// facturatechPendiente, ends the opening with that word shown to the user.
Answer estado(const QByteArray &e)
{
    return soap("<return><status xsi:type=\"xsd:string\">" + e + "</status></return>");
}
const Answer kLogin = respuesta(200, "{\"token\" : \"tok-nf-7781\"}");
const Answer kValida = respuesta(200, "{\"Valido\" : \"true\", \"cufe\" : \"" + kCude + "\", \"error\" : \"\"}");
// The doubled backslashes leave \n escapes in the JSON, so codigoQr parses into separate lines.
// FecFac 2026-12-05 and HorFac 14:31:02-05:00 are the source of the 2026-12-05 14:31:02 that
// dispapeles expects in DEVT_FECHADIAN.
const Answer kDispapeles = respuesta(200, "{\"estadoProceso\":1,\"cufe\":\"" + kCude +
                                              "\",\"codigoQr\":\"NumFac: NI1\\nFecFac: 2026-12-05\\nHorFac: 14:31:02-05:00\\nValFac: 1\"}");
const Answer kCodigo = soap("<return><resourceData xsi:type=\"xsd:string\">" + kCude + "</resourceData></return>");

// What a provider answers when the note goes through, by prefix.
QList<Answer> aceptacion(const QString &prefijo)
{
    // The list order is the order in which the provider's requests are made: login then document
    // for NF, a single exchange for NI, and upload, state and code for NT, which is also what any
    // other prefix would get.
    if (prefijo == QLatin1String("NF")) return {kLogin, kValida};
    if (prefijo == QLatin1String("NI")) return {kDispapeles};
    return {subida("T-31"), estado("SIGNED_XML"), kCodigo};
}
} // namespace

// The slots share one fixture, so database, server, settings and captured dialogs carry over from
// one test to the next. init() resets only the columns and lists it names; a test that changes
// anything else, such as a layout, a point of sale or a setting, has to put it back itself.
class TstNotaCreditoProveedores : public QObject
{
    Q_OBJECT
    Fixtura x;

    // Finds the demo return by prefix, since NF, NI and NT each have a return numbered 000001. The
    // QVariant is bound as it is in later queries and turned into text for DevolucionFE::envie.
    QVariant id(const QString &prefijo) const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_ID FROM DEVOLUCIONES_VENTAS WHERE PREF_PRE = ? AND DEVT_NUMERO = '000001'"),
                                   {prefijo});
    }
    // A column name cannot be a bound parameter, so it is pasted into the SQL with arg(); pass
    // only literals. The result is text, so NULL and an empty string look the same, which is why
    // the tests compare an unset column with QString().
    QString columna(const QString &prefijo, const char *c) const
    {
        return fdm->Velmora
            .scalar(QStringLiteral("SELECT %1 FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?").arg(QLatin1String(c)), {id(prefijo)})
            .toString();
    }
    // Runs a whole opening with sending switched on and returns once it has finished, so callers
    // can check the database, the requests and the dialogs straight after. Leaving out
    // representacion passes an empty function, meaning there is no drawing routine for the PDF.
    ResultadoFE abra(const QString &prefijo, std::function<bool(const QString &)> representacion = {})
    {
        DevolucionFE::Opciones o;
        o.enviar = true;
        o.representacion = std::move(representacion);
        return DevolucionFE::envie(id(prefijo).toString(), o);
    }
    QString archivo(const QString &nombre) const
    {
        return AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\Facturacion\\") + nombre);
    }
    // Serves mainly as the failure text of QVERIFY2, so that a send that was not accepted reports
    // what the user would have been told.
    QString textos() const { return x.e.dialogs->texts().join(QStringLiteral(" | ")); }

private slots:
    void initTestCase()
    {
        // This has to come first, because the lines after it use the fixture's environment,
        // database and server port.
        x.abra(QStringLiteral("F1"), QStringLiteral("FACTURA1"));
        x.codifique_facturas_devueltas();
        QVERIFY(QDir().mkpath(archivo(QString())));
        // Points the host settings of these two providers at the local server's port. FACTURA1 is
        // not in the list; its key is handed to x.abra above.
        for (const char *clave : {"DISPAPELES", "FACTURATECH"})
            x.e.env->setSetting(ProveedorFE::clave_host(QLatin1String(clave), false), QStringLiteral("127.0.0.1:%1").arg(x.server->port()));
        // The service address of the credit note authorizations (type 33) becomes the local
        // server's. facturatech relies on this value too, as it expects the same address after
        // "urn:" in the upload's namespace.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD = 33 AND PREF_PRE IN ('NF', 'NI', 'NT')", {x.server->url()});
        x.e.configure("FACTURACION", "POS", "CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR", "BOL-01");
    }
    void cleanupTestCase() { x.cierre(); }
    // QTest calls this before each test and before each data row. Clearing DEVT_NRONCE matters
    // most: a return that already has its code ends as YaCodificado and sends nothing.
    // factura1Representacion also calls it directly to run several sends within one test.
    void init()
    {
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL, DEVT_FECHADIAN = NULL, DEVT_UUID = NULL, DEVT_REPGRA = NULL");
    }

    // FACTURA1: the login and the document on their request lines, the session token as the
    // document's authorization, the XML in Base64 (declared and written in UTF-8, the file the
    // same), the CUDE stored and no credential in the log; a second opening sends nothing.
    void factura1()
    {
        x.server->setAnswers({kLogin, kValida});
        const ResultadoFE r = abra(QStringLiteral("NF"));
        QVERIFY2(r.estado == ResultadoFE::Aceptado, qPrintable(textos()));
        QCOMPARE(columna(QStringLiteral("NF"), "DEVT_NRONCE"), QString::fromLatin1(kCude));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        const auto q = x.server->requests();
        QCOMPARE(q.size(), 2);
        QCOMPARE(q.at(0).requestLine, QStringLiteral("POST /authV2 HTTP/1.1"));
        // Compared byte for byte, spaces included, so a change in how the login body is put
        // together fails here even if the JSON still means the same.
        QCOMPARE(q.at(0).body, QByteArray("{ \"username\": \"demo-usuario-factura1\", \"password\": \"demo-token-factura1\"}"));
        QCOMPARE(q.at(1).requestLine, QStringLiteral("POST /v2/factura HTTP/1.1"));
        QCOMPARE(q.at(1).header(QStringLiteral("authorization")), QStringLiteral("tok-nf-7781"));
        QCOMPARE(q.at(1).header(QStringLiteral("Content-Type")), QStringLiteral("application/json;charset=utf-8"));
        const QJsonObject cuerpo = QJsonDocument::fromJson(q.at(1).body).object();
        QCOMPARE(cuerpo[QStringLiteral("usuario")].toString(), QStringLiteral("demo-usuario-factura1"));
        QCOMPARE(cuerpo[QStringLiteral("sucursal")].toString(), QString());
        const QByteArray xml = QByteArray::fromBase64(cuerpo[QStringLiteral("base64doc")].toString().toLatin1());
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Factura "));
        // The literal is split because a hex escape takes in every hex digit that follows it:
        // "\x91ER" would swallow the E and "\x8dA" the A. The bytes C3 91 and C3 8D are Ñ and Í in
        // UTF-8, so the text sought is ARANDELA CAÑERÍA.
        QVERIFY(xml.contains("ARANDELA CA\xc3\x91" "ER\xc3\x8d" "A"));
        QVERIFY(xml.contains("<ncidfact>NF1</ncidfact>") && xml.contains("<nccod>1</nccod>"));
        // The document and its file use the number without leading zeros, so 000001 gives NF1,
        // while the log records checked below keep the padded NF000001.
        QFile f(archivo(QStringLiteral("NF1.XML")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), xml);
        const QString l = x.log();
        QVERIFY(l.contains(QStringLiteral("Autenticacion envio de DEVOLUCION NF000001\r\n")));
        QVERIFY(l.contains(QStringLiteral("Envio DEVOLUCION NF000001\r\n")));
        QVERIFY(!l.contains(QStringLiteral("demo-token-factura1")) && !l.contains(QStringLiteral("tok-nf-7781")));

        // No answers are queued for this second opening, because the code stored by the first one
        // must end it before any request is made.
        x.server->clearRequests();
        QCOMPARE(abra(QStringLiteral("NF")).estado, ResultadoFE::YaCodificado);
        QCOMPARE(x.server->requests().size(), 0);
    }

    // A note the provider already holds (an earlier send whose answer was lost): its code is
    // stored as an accepted one's, nothing shown.
    void factura1Existente()
    {
        // There is no Valido field here, and error is filled in. What sets this apart from the
        // "FACTURA1 error" row of fallas_data, which is refused, is that the existing-invoice
        // error comes with a cufe.
        x.server->setAnswers({kLogin, respuesta(200, "{\"error\" : \"Factura existente NF1 en el sistema\", \"cufe\" : \"" + kCude + "\"}")});
        QCOMPARE(abra(QStringLiteral("NF")).estado, ResultadoFE::Aceptado);
        QCOMPARE(columna(QStringLiteral("NF"), "DEVT_NRONCE"), QString::fromLatin1(kCude));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
    }

    // The own graphic representation: without a layout of type 33 for the prefix the CUDE stays
    // and the user is told; with one the PDF is stored in the return and posted with the code, and
    // the answer kept in its file; a result other than the loaded one is shown.
    void factura1Representacion()
    {
        // AUTO_REPGRA turns on the own representation for NF. It is set back to 'N' at the end,
        // because the other NF tests queue answers for two requests only and a PDF upload would be
        // a third.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_REPGRA = 'S' WHERE TIDO_COD = 33 AND PREF_PRE = 'NF'");
        x.e.sql("DELETE FROM FORMATOS WHERE TIDO_COD = 33 AND PREF_PRE IN ('NF', 'DVF')");
        const QByteArray pdf = "%PDF-1.4 representacion NF1";
        // Stands in for the report engine: it writes the fixed bytes to the path it is given and
        // reports success only if all of them were written. The QFile is destroyed on return,
        // which flushes and closes it before the caller reads the PDF.
        const auto render = [&](const QString &ruta) {
            QFile f(ruta);
            return f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size();
        };
        x.server->setAnswers({kLogin, kValida});
        // A missing layout does not undo the note: the result is still Aceptado with its code
        // stored, and the request count stays at two because no PDF is posted.
        QCOMPARE(abra(QStringLiteral("NF"), render).estado, ResultadoFE::Aceptado);
        QCOMPARE(columna(QStringLiteral("NF"), "DEVT_NRONCE"), QString::fromLatin1(kCude));
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("No se encontró el formato de impresión para el prefijo NF")});
        QCOMPARE(x.server->requests().size(), 2);

        // The prefix's electronic layout is another prefix's, marked for it.
        x.e.sql("INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_PREFFE) VALUES (33, 'DVF', 'NF')");
        // The row belongs to DVF but names NF in FORM_PREFFE. With the last argument false it is
        // found as the layout for NF; with true the same row does not count and the result is
        // empty.
        QCOMPARE(RepresentacionFE::formato(FamiliaFE::devoluciones(), QStringLiteral("NF"), false), QStringLiteral("DVF"));
        QCOMPARE(RepresentacionFE::formato(FamiliaFE::devoluciones(), QStringLiteral("NF"), true), QString());
        // The first opening stored the code, so without this reset the next one would end as
        // YaCodificado and never reach the representation.
        init();
        x.server->setAnswers({kLogin, kValida, respuesta(200, "{\"Resultado\" : \"PDF cargado correctamente\"}")});
        QCOMPARE(abra(QStringLiteral("NF"), render).estado, ResultadoFE::Aceptado);
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        // Read as bytes rather than through columna(), whose conversion to text could alter binary
        // PDF data.
        const QByteArray guardado =
            fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_REPGRA FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {id(QStringLiteral("NF"))}).toByteArray();
        QCOMPARE(guardado, pdf);
        const auto q = x.server->requests();
        QCOMPARE(q.size(), 3);
        QCOMPARE(q.at(2).requestLine, QStringLiteral("POST /v2/facPDF HTTP/1.1"));
        const QJsonObject rep = QJsonDocument::fromJson(q.at(2).body).object();
        QCOMPARE(QByteArray::fromBase64(rep[QStringLiteral("pdf64")].toString().toLatin1()), pdf);
        QCOMPARE(rep[QStringLiteral("cufe")].toString(), QString::fromLatin1(kCude));
        // Two naming schemes meet here: the PDF lies in the application folder under the padded
        // number (DVNF000001.PDF), while the provider's answer goes to the Facturacion folder
        // under the short one (PDFNF1.TXT).
        QVERIFY(QFile::exists(AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\DVNF000001.PDF"))));
        QFile respuesta_pdf(archivo(QStringLiteral("PDFNF1.TXT")));
        QVERIFY(respuesta_pdf.open(QIODevice::ReadOnly));
        // The file does not hold the raw answer: the spaces around the colon are gone and a CRLF
        // is added, so the JSON is written again in compact form.
        QCOMPARE(respuesta_pdf.readAll(), QByteArray("{\"Resultado\":\"PDF cargado correctamente\"}\r\n"));
        QVERIFY(x.log().contains(QStringLiteral("Envio Representacion grafica NF000001\r\n")));

        init();
        // A refused PDF only adds a message. The note was already accepted in the second exchange,
        // so the result remains Aceptado.
        x.server->setAnswers({kLogin, kValida, respuesta(200, "{\"Resultado\" : \"Formato no permitido\"}")});
        QCOMPARE(abra(QStringLiteral("NF"), render).estado, ResultadoFE::Aceptado);
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("Error RepGrafica: Formato no permitido")});
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_REPGRA = 'N' WHERE TIDO_COD = 33 AND PREF_PRE = 'NF'");
        x.e.sql("DELETE FROM FORMATOS WHERE TIDO_COD = 33 AND PREF_PRE = 'DVF'");
    }

    // DISPAPELES: the JSON on the provider's request line, state 1 stores the CUDE and the
    // authority's date and time (FecFac, then HorFac without its offset) in one update; the body,
    // with the account's password, stays out of the log.
    void dispapeles()
    {
        x.server->setAnswers({kDispapeles});
        const ResultadoFE r = abra(QStringLiteral("NI"));
        QVERIFY2(r.estado == ResultadoFE::Aceptado, qPrintable(textos()));
        const QVariantList d = fdm->Velmora.selectRow(QStringLiteral("SELECT DEVT_NRONCE, DEVT_FECHADIAN FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"),
                                                      {id(QStringLiteral("NI"))});
        QCOMPARE(d.value(0).toString(), QString::fromLatin1(kCude));
        QCOMPARE(d.value(1).toDateTime(), QDateTime(QDate(2026, 12, 5), QTime(14, 31, 2)));
        const auto q = x.server->requests();
        QCOMPARE(q.size(), 1);
        QCOMPARE(q.at(0).requestLine, QStringLiteral("POST /DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json HTTP/1.1"));
        QJsonParseError e;
        // The parse error is checked because the observation holds quotes, an ampersand and angle
        // brackets. It must come back unchanged, which means escaped as JSON requires and not
        // turned into XML entities.
        const QJsonObject o = QJsonDocument::fromJson(q.at(0).body, &e).object();
        QCOMPARE(e.error, QJsonParseError::NoError);
        QCOMPARE(o[QStringLiteral("tipodocumento")].toString(), QStringLiteral("2"));
        // These comparisons also fix the JSON types. toInt() gives 0 for a string and toString()
        // gives an empty text for a number, so tiponota has to be the number 1 and tipodocumento
        // the string "2".
        QCOMPARE(o[QStringLiteral("tiponota")].toInt(), 1);
        QCOMPARE(o[QStringLiteral("observacion")].toString(), QStringLiteral("Devolución por garantía: tornillos \"averiados\" & <rotos>"));
        QCOMPARE(o[QStringLiteral("listaFacturasModificadas")].toArray().at(0)[QStringLiteral("prefijoFacturaModificada")].toString(),
                 QStringLiteral("DP"));
        const QString l = x.log();
        QVERIFY(l.contains(QStringLiteral("Enviar Devolucion NI000001\r\n")));
        QVERIFY(!l.contains(QStringLiteral("demo-clave-dispapeles")) && !l.contains(QStringLiteral("demo-token-dispapeles")));
    }

    // A refused state shows the process description and each message on its own line; a 502
    // shows the fixed text and blocks the point of sale when configured; a failure leaves it alone
    // without the setting.
    void dispapelesBloqueo()
    {
        // State 2 is a refusal even though HTTP says 200. The expected dialog is
        // descripcionProceso followed by the three descripcionMensaje values in array order,
        // joined with CRLF.
        x.server->setAnswers({respuesta(200, "{\"estadoProceso\":2,\"descripcionProceso\":\"Documento rechazado\",\"listaMensajesProceso\":["
                                             "{\"descripcionMensaje\":\"Regla CAJ45\"},{\"descripcionMensaje\":\"Regla FAK24\"},"
                                             "{\"descripcionMensaje\":\"Regla NC01\"}]}")});
        QCOMPARE(abra(QStringLiteral("NI")).estado, ResultadoFE::Rechazado);
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("Documento rechazado\r\nRegla CAJ45\r\nRegla FAK24\r\nRegla NC01")});

        // Blocking needs a point of sale on the return, so one is linked here. Its flag is first
        // set to 'N', so that the 'S' found after the 502 can only come from the failed send.
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET PTVT_ID = 1 WHERE DEVT_ID = ?", {id(QStringLiteral("NI"))});
        x.e.sql("UPDATE PUNTO_VENTA SET PTVT_BLOQFE = 'N' WHERE PTVT_ID = 1");
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "SI");
        x.e.limpie_dialogos();
        x.server->clearRequests();
        // The HTML body must not reach the user; the fixed 502 text replaces it. A 500 with plain
        // text, as in the NT case below, shows its body instead.
        x.server->setAnswers({respuesta(502, "<html>Bad Gateway</html>", QStringLiteral("text/html"))});
        QCOMPARE(abra(QStringLiteral("NI")).estado, ResultadoFE::Rechazado);
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "NO");
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("Error code 502, bad gateway error. Reintente en unos minutos.")});
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT PTVT_BLOQFE FROM PUNTO_VENTA WHERE PTVT_ID = 1")).toString(), QStringLiteral("S"));
        x.e.sql("UPDATE PUNTO_VENTA SET PTVT_BLOQFE = 'N' WHERE PTVT_ID = 1");
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET PTVT_ID = NULL WHERE DEVT_ID = ?", {id(QStringLiteral("NI"))});

        // Another provider's failure leaves the return's point of sale alone.
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET PTVT_ID = 1 WHERE DEVT_ID = ?", {id(QStringLiteral("NT"))});
        // The same setting and the same point of sale are used as in the NI case, so the provider
        // is what makes the difference when PTVT_BLOQFE stays 'N'.
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "SI");
        x.e.limpie_dialogos();
        x.server->setAnswers({respuesta(500, "Server Error", QStringLiteral("text/plain"))});
        QCOMPARE(abra(QStringLiteral("NT")).estado, ResultadoFE::Rechazado);
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "NO");
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET PTVT_ID = NULL WHERE DEVT_ID = ?", {id(QStringLiteral("NT"))});
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("Server Error")});
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT PTVT_BLOQFE FROM PUNTO_VENTA WHERE PTVT_ID = 1")).toString(), QStringLiteral("N"));
        QCOMPARE(columna(QStringLiteral("NI"), "DEVT_NRONCE"), QString());
    }

    // FACTURATECH: upload, state and code on the service's request line, the CUDE stored, the
    // document file deleted and no transaction left to ask for; the logged bodies carry no password.
    void facturatech()
    {
        x.server->setAnswers(aceptacion(QStringLiteral("NT")));
        const ResultadoFE r = abra(QStringLiteral("NT"));
        QVERIFY2(r.estado == ResultadoFE::Aceptado, qPrintable(textos()));
        QCOMPARE(columna(QStringLiteral("NT"), "DEVT_NRONCE"), QString::fromLatin1(kCude));
        // An empty DEVT_UUID shows that the transaction was dropped once the code arrived. If it
        // stayed, the return would still point to an exchange that is over.
        QCOMPARE(columna(QStringLiteral("NT"), "DEVT_UUID"), QString());
        QVERIFY(!QFile::exists(archivo(QStringLiteral("NT1.XML"))));
        const auto q = x.server->requests();
        QCOMPARE(q.size(), 3);
        for (const auto &p : q) QCOMPARE(p.requestLine, QStringLiteral("POST /v2/pro/index.php?wsdl HTTP/1.1"));
        QVERIFY(q.at(0).body.contains("<FtechAction.uploadInvoiceFile xmlns=\"urn:" + x.server->url().toLatin1() + "\">"));
        // Cuts the Base64 text out of the upload body. The 11 is the length of "<xmlBase64>", so
        // the slice starts right after the opening tag, and its length is the distance between the
        // two tags less those same 11 characters.
        const QByteArray nota = QByteArray::fromBase64(
            q.at(0).body.mid(q.at(0).body.indexOf("<xmlBase64>") + 11, q.at(0).body.indexOf("</xmlBase64>") - q.at(0).body.indexOf("<xmlBase64>") - 11));
        QVERIFY2(nota.startsWith("<NOTA>\r\n<ENC>\r\n<ENC_1>NC</ENC_1>"), nota.left(60).constData());
        // The id comes from the upload answer queued by aceptacion, which shows that the state
        // request carries the provider's transaction and not a number of its own.
        QVERIFY(q.at(1).body.contains("<transaccionID>T-31</transaccionID>"));
        QVERIFY(q.at(2).body.contains("<prefijo>NT</prefijo> <folio>1</folio>"));
        const QString l = x.log();
        for (const char *t : {"Enviar DEVOLUCION NT000001\r\n", "Descarga CUFE DEVOLUCION NT000001\r\n"})
            QVERIFY2(l.contains(QLatin1String(t)), t);
        // The state exchange leaves no record and no body follows a record.
        QVERIFY(!l.contains(QStringLiteral("TokenID DEVOLUCION")));
        // The action names occur inside the request bodies, so their absence shows that the upload
        // and code bodies were not logged.
        QVERIFY(!l.contains(QStringLiteral("uploadInvoiceFile")) && !l.contains(QStringLiteral("getCUFEFile")));
        QVERIFY(!l.contains(QStringLiteral("demo-token-facturatech")));
    }

    // A note not signed yet when asked: its state shown, nothing stored, the transaction id kept;
    // the next opening asks for that transaction first and downloads the code without uploading
    // the note again.
    void facturatechPendiente()
    {
        // Two answers are enough: the code is asked for only after SIGNED_XML, so PROCESSING ends
        // the opening at the second request.
        x.server->setAnswers({subida("T-44"), estado("PROCESSING")});
        QCOMPARE(abra(QStringLiteral("NT")).estado, ResultadoFE::Rechazado);
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("PROCESSING")});
        QCOMPARE(columna(QStringLiteral("NT"), "DEVT_NRONCE"), QString());
        QCOMPARE(columna(QStringLiteral("NT"), "DEVT_UUID"), QStringLiteral("T-44"));
        QVERIFY(QFile::exists(archivo(QStringLiteral("NT1.XML"))));

        // Only the request list is cleared. Calling init() here would wipe DEVT_UUID, and the next
        // opening would upload the note again instead of asking for T-44.
        x.server->clearRequests();
        x.server->setAnswers({estado("SIGNED_XML"), kCodigo});
        QCOMPARE(abra(QStringLiteral("NT")).estado, ResultadoFE::Aceptado);
        QCOMPARE(columna(QStringLiteral("NT"), "DEVT_NRONCE"), QString::fromLatin1(kCude));
        const auto q = x.server->requests();
        QCOMPARE(q.size(), 2);
        QVERIFY(q.at(0).body.contains("<transaccionID>T-44</transaccionID>"));
        QVERIFY(!q.at(0).body.contains("uploadInvoiceFile") && !q.at(1).body.contains("uploadInvoiceFile"));
        QVERIFY(!QFile::exists(archivo(QStringLiteral("NT1.XML"))));
    }

    // Every provider fault stores nothing and shows why (one message); the next opening sends
    // again and stores the CUDE.
    void fallas_data()
    {
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QList<Answer>>("respuestas");
        QTest::addColumn<QString>("mensaje");
        // A success without the code or an unreadable one leaves the outcome unknown: the claim stays.
        QTest::addColumn<bool>("incierto");
        // A copy of the good login answer held back for 4, longer than the 2 seconds after which
        // the client gives up, as the expected message of the "sin respuesta" row says. The
        // content is valid, so the delay alone causes the failure.
        Answer lenta = kLogin;
        lenta.delay = 4;
        const Answer e500 = respuesta(500, "Server Error", QStringLiteral("text/plain"));
        const Answer basura = respuesta(200, "\x01\x02 garbage", QStringLiteral("application/octet-stream"));
        const QString sin_codigo = QStringLiteral("El proveedor no devolvió el código único de la Nota crédito electrónica NF1");
        // The expected message keeps its quotation marks because the entry of the Respuesta array
        // is shown in its JSON form.
        QTest::newRow("FACTURA1 rechazo") << QStringLiteral("NF")
                                          << QList<Answer>{kLogin, respuesta(200, "{\"Valido\" : \"false\", \"Respuesta\" : [\"Regla 90: "
                                                                                  "nota sin factura\"]}")}
                                          << QStringLiteral("\"Regla 90: nota sin factura\"") << false;
        QTest::newRow("FACTURA1 error") << QStringLiteral("NF") << QList<Answer>{kLogin, respuesta(200, "{\"error\" : \"Nit no habilitado\"}")}
                                        << QStringLiteral("Nit no habilitado") << false;
        // The credit note tells the provider's error whatever its status code.
        QTest::newRow("FACTURA1 error 666") << QStringLiteral("NF")
                                            << QList<Answer>{kLogin, respuesta(200, "{\"error\" : \"Timeout DIAN\", \"StatusCode\" : 666}")}
                                            << QStringLiteral("Timeout DIAN") << false;
        // The same 500 reads differently by step: during login it gets the "Error, respuesta:500-"
        // prefix, while on the document request of the next row the body is shown alone.
        QTest::newRow("FACTURA1 login 500") << QStringLiteral("NF") << QList<Answer>{e500} << QStringLiteral("Error, respuesta:500-Server Error") << false;
        QTest::newRow("FACTURA1 envio 500") << QStringLiteral("NF") << QList<Answer>{kLogin, e500} << QStringLiteral("Server Error") << false;
        QTest::newRow("FACTURA1 basura") << QStringLiteral("NF") << QList<Answer>{kLogin, basura} << sin_codigo << true;
        QTest::newRow("FACTURA1 valida sin codigo") << QStringLiteral("NF") << QList<Answer>{kLogin, respuesta(200, "{\"Valido\" : \"true\"}")}
                                                    << sin_codigo << true;
        QTest::newRow("FACTURA1 sin respuesta") << QStringLiteral("NF") << QList<Answer>{lenta}
                                                << QStringLiteral("Error, respuesta:0-El servicio no respondió en 2 segundos.") << true;
        const QString sin_codigo_ni = QStringLiteral("El proveedor no devolvió el código único de la Nota crédito electrónica NI1");
        // State 1 is not enough for acceptance: with an empty cufe there is nothing to store, so
        // the note counts as refused and its claim stays.
        QTest::newRow("DISPAPELES aceptada sin codigo") << QStringLiteral("NI") << QList<Answer>{respuesta(200, "{\"estadoProceso\":1,\"cufe\":\"\"}")}
                                                        << sin_codigo_ni << true;
        QTest::newRow("DISPAPELES sin estado") << QStringLiteral("NI") << QList<Answer>{respuesta(200, "{\"resultado\":\"ok\"}")} << sin_codigo_ni << true;
        QTest::newRow("DISPAPELES 500") << QStringLiteral("NI") << QList<Answer>{e500} << QStringLiteral("Server Error") << false;
        QTest::newRow("DISPAPELES mensaje") << QStringLiteral("NI") << QList<Answer>{respuesta(400, "{\"message\":\"Token invalido\"}")}
                                            << QStringLiteral("Token invalido") << false;
        // The answer holds both a transaction id and an error, and the error decides: no state
        // request follows, so one queued answer is enough.
        QTest::newRow("FACTURATECH error de subida")
            << QStringLiteral("NT")
            << QList<Answer>{soap("<transaccionID xsi:type=\"xsd:string\">T-1</transaccionID><error xsi:type=\"xsd:string\">Documento "
                                  "duplicado</error>")}
            << QStringLiteral("Documento duplicado") << false;
        QTest::newRow("FACTURATECH subida 500") << QStringLiteral("NT") << QList<Answer>{e500} << QStringLiteral("Server Error") << false;
        QTest::newRow("FACTURATECH estado 500") << QStringLiteral("NT") << QList<Answer>{subida("T-2"), e500} << QStringLiteral("Server Error") << false;
        QTest::newRow("FACTURATECH codigo 500") << QStringLiteral("NT") << QList<Answer>{subida("T-3"), estado("SIGNED_XML"), e500}
                                                << QStringLiteral("Server Error") << false;
        QTest::newRow("FACTURATECH error del codigo")
            << QStringLiteral("NT")
            << QList<Answer>{subida("T-4"), estado("SIGNED_XML"), soap("<error xsi:type=\"xsd:string\">No existe</error>")}
            << QStringLiteral("Error consultando CUFE:No existe") << false;
        // The message matches that of the NF and NI rows without a code, yet the outcome is not
        // uncertain here and no claim is left behind.
        QTest::newRow("FACTURATECH firmado sin codigo") << QStringLiteral("NT") << QList<Answer>{subida("T-5"), estado("SIGNED_XML"), soap("<return/>")}
                                                        << QStringLiteral("El proveedor no devolvió el código único de la Nota crédito electrónica NT1") << false;
    }
    void fallas()
    {
        QFETCH(QString, prefijo);
        QFETCH(QList<Answer>, respuestas);
        QFETCH(QString, mensaje);
        QFETCH(bool, incierto);
        // First half of each row: the fault must leave the code empty and show exactly one
        // message. startsWith lets a row give only the beginning of a longer text.
        x.server->setAnswers(respuestas);
        QCOMPARE(abra(prefijo).estado, ResultadoFE::Rechazado);
        QCOMPARE(columna(prefijo, "DEVT_NRONCE"), QString());
        QVERIFY2(x.e.dialogs->texts().size() == 1, qPrintable(textos()));
        QVERIFY2(x.e.dialogs->texts().at(0).startsWith(mensaje), qPrintable(textos()));
        // Counts the whole ENVIOS_FE table, so it relies on earlier tests and rows having left no
        // claim; the check at the end of this test keeps that true for the next row.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE")).toInt(), incierto ? 1 : 0);
        x.e.limpie_dialogos();
        // Without a status query the user is asked before the document goes again.
        const bool pregunta = incierto && prefijo == QLatin1String("NI");
        // The reply has to be queued before the opening, since the question is asked during it.
        // Only uncertain NI rows get one, and the later check on the DISPAPELES text confirms that
        // the question appeared in those rows and in no others.
        if (pregunta) x.e.dialogs->answers = {DialogService::Yes};
        // Rows that failed after the upload may have left a transaction such as T-2, and the next
        // opening would then ask for its state first. aceptacion("NT") starts with an upload
        // answer, so the id is cleared to make the exchange start from the beginning.
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_UUID = NULL");
        x.server->clearRequests();
        x.server->setAnswers(aceptacion(prefijo));
        const ResultadoFE r = abra(prefijo);
        QVERIFY2(r.estado == ResultadoFE::Aceptado, qPrintable(textos()));
        QCOMPARE(columna(prefijo, "DEVT_NRONCE"), QString::fromLatin1(kCude));
        QCOMPARE(textos().contains(QStringLiteral("pudo quedar registrado en el proveedor DISPAPELES")), pregunta);
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE")).toInt(), 0);
    }

    // A server whose certificate no trusted authority signed is not sent to, and the user is told.
    void certificadoAjeno()
    {
        testservers::TestCa otra;
        // Replaces the trusted bundle with that of a second authority, which did not sign the
        // local server's certificate. The server itself is unchanged, so trust is the only thing
        // that can fail.
        x.e.env->setSetting(HttpClient::caBundleKey(), otra.caFile());
        for (const QString &p : {QStringLiteral("NF"), QStringLiteral("NI"), QStringLiteral("NT")}) {
            x.e.limpie_dialogos();
            x.server->clearRequests();
            // Good answers are queued on purpose: if the certificate were not checked, the note
            // would be accepted and the next check would fail.
            x.server->setAnswers(aceptacion(p));
            const ResultadoFE r = abra(p);
            QVERIFY2(r.estado == ResultadoFE::Rechazado, qPrintable(QString::number(r.estado) + textos()));
            QCOMPARE(columna(p, "DEVT_NRONCE"), QString());
            QCOMPARE(x.e.dialogs->texts().size(), 1);
        }
        // The fixture's own authority is put back, since the setting lives in the shared
        // environment and later sends need the server to be trusted again.
        x.e.env->setSetting(HttpClient::caBundleKey(), x.ca->caFile());
        QCOMPARE(x.server->requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TstNotaCreditoProveedores)
#include "tst_notacreditoproveedores.moc"
