// The purchase-side documents on the JSON providers PLEMSI, DATAICO and DISPAPELES (its supplier
// notes), opened as their print forms open them (FormaImprCompra::envie) against an HTTPS
// stand-in: the request of each demo document byte for byte against its recorded file in
// tests/einvoice/peticiones/ (several VAT rates, discounts, a dollar invoice, a credit note on a
// debit note by TIPODS 51, a supplier name with a quote, "<", "&" and a line break), the request
// line, headers and address of each kind, the code stored and sent once, the credentials out of
// the log; the failures that store nothing and say why; DISPAPELES's test numbers and host. Run
// with VELMORA_GRABE_PETICIONES=1 to write the files again after a deliberate change of a format.

#include "tests/einvoice/proveedoresweb.h"
#include "platform/apppath.h"
#include "purchasedocs/formaimprcompra.h"

#include <QDir>

using namespace proveedoresweb;

namespace {
// Every accepting answer that acepta builds carries this code, so peticion can look for the same
// text in the document's column and in the dialog.
const QByteArray kCuds = "3f1e9c0b7a5d4e2f6a8b0c1d3e5f7a9b1c3d5e7f9a0b2c4d6e8f0a1b3c5d7e9f0a2b4c6d8e0f1a3b5c7d9e1f3a5b7c9d";
// Differs from kCuds on purpose: a code put on an adjusted document beforehand cannot be mistaken
// for one taken from an answer.
const QString kAjustado = QStringLiteral("b").repeated(96);

// Each provider's acceptance with the code.
Answer acepta(const QString &proveedor)
{
    if (proveedor == QLatin1String("PLEMSI")) return respuesta(200, "{\"success\":true,\"data\":{\"cude\":\"" + kCuds + "\"}}");
    if (proveedor == QLatin1String("DATAICO")) return respuesta(201, "{\"cufe\":\"" + kCuds + "\",\"uuid\":\"u-81\"}");
    // Any name other than the two above ends here, so a further provider needs its own branch or
    // it gets DISPAPELES's answer.
    return respuesta(200, "{\"estadoProceso\":1,\"descripcionProceso\":\"OK\",\"cufe\":\"" + kCuds + "\"}");
}

// A purchase-side document: its kind, id, header table, id and code columns.
struct Documento
{
    int tipo;
    qint64 id;
    // Table and column names are spliced into the SQL as text, because a bound parameter can only
    // stand for a value; only literals from kDocumentos belong here.
    const char *tabla, *columna_id, *columna_codigo;
};
// Ids are unique across the table, so documento() can search by id alone. In peticion_data the
// 811x ids go with PLEMSI, 812x with DATAICO and 813x with DISPAPELES, which has notes only.
// init() empties the code of each row listed here, so a document added to the tests must be added
// here too.
const Documento kDocumentos[] = {
    {21, 8111, "FACTURAS_COMPRA", "FACO_ID", "FACO_NRONDE"},         {24, 8112, "DEVOLUCIONES_COMPRAS", "DVCO_ID", "DVCO_CUDS"},
    {51, 8113, "NOTAS_DEBITO_PROVEEDOR", "NDPR_ID", "NDPR_NRONDE"},  {52, 8114, "NOTAS_CREDITO_PROVEEDOR", "NCPR_ID", "NCPR_NRONCE"},
    {21, 8121, "FACTURAS_COMPRA", "FACO_ID", "FACO_NRONDE"},         {24, 8122, "DEVOLUCIONES_COMPRAS", "DVCO_ID", "DVCO_CUDS"},
    {51, 8123, "NOTAS_DEBITO_PROVEEDOR", "NDPR_ID", "NDPR_NRONDE"},  {52, 8124, "NOTAS_CREDITO_PROVEEDOR", "NCPR_ID", "NCPR_NRONCE"},
    {51, 8133, "NOTAS_DEBITO_PROVEEDOR", "NDPR_ID", "NDPR_NRONDE"},  {52, 8134, "NOTAS_CREDITO_PROVEEDOR", "NCPR_ID", "NCPR_NRONCE"}};
// Returns a reference into the static table, valid for the whole run.
const Documento &documento(qint64 id)
{
    for (const Documento &d : kDocumentos)
        if (d.id == id) return d;
    // An unknown id is a mistake in the test data: qFatal ends the whole program instead of
    // failing one row, and so no return value is needed after the loop.
    qFatal("no demo document %lld", id);
}
} // namespace

// Drives FormaImprCompra::envie with demo documents against the local server held by the fixture,
// then reads back the request, the database, the dialogs and the log. The fixture, its database
// and its settings are shared by all the tests: initTestCase sets what stays, init restores before
// each data row what most rows change, and a test that alters anything else has to put it back
// itself. Answers are queued before the send, and documents that adjust another one need
// con_ajustado first.
class TstDocSoporteProveedores : public QObject
{
    Q_OBJECT
    Fixtura x;

    static QString carpeta() { return QStringLiteral(VELMORA_TEST_SUPPORT_DIR) + QStringLiteral("/../einvoice/peticiones/"); }
    // Reads the code column straight from the database. A NULL and a blank column both come back
    // as an empty string, so comparing with QString() means "nothing stored".
    QString codigo(qint64 id) const
    {
        const Documento &d = documento(id);
        return fdm->Velmora
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(d.columna_codigo), QLatin1String(d.tabla),
                                                                        QLatin1String(d.columna_id)),
                    {id})
            .toString()
            .trimmed();
    }
    // An empty value is written as NULL, not as an empty text; init() uses this to return a
    // document to its unsent state.
    void guarde(qint64 id, const QString &valor)
    {
        const Documento &d = documento(id);
        x.e.sql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(QLatin1String(d.tabla), QLatin1String(d.columna_codigo),
                                                                       QLatin1String(d.columna_id)),
                {valor.isEmpty() ? QVariant() : QVariant(valor), id});
    }
    // The adjusted document of a return or credit note has its code.
    void con_ajustado(qint64 id)
    {
        // An id that is not a key is left alone, so callers may pass invoices and debit notes as
        // well. The two kinds of credit note differ here: 8114 and 8134 adjust a debit note, while
        // 8124 adjusts the invoice 8121. Call it after init(), which clears these codes.
        const QMap<qint64, qint64> ajustado{{8112, 8111}, {8114, 8113}, {8122, 8121}, {8124, 8121}, {8134, 8133}};
        if (ajustado.contains(id)) guarde(ajustado.value(id), kAjustado);
    }
    // A log that cannot be opened reads as an empty string, so a check that some text is absent
    // proves nothing until another check has found text that must be there.
    static QString log(int tipo)
    {
        QFile l(ExchangeLog::path(FamiliaFE::de_compras(tipo)->archivo_log()));
        return l.open(QIODevice::ReadOnly) ? QString::fromUtf8(l.readAll()) : QString();
    }
    QString textos() const { return x.e.dialogs->texts().join(QLatin1Char('\n')); }

private slots:
    void initTestCase()
    {
        // Has to come first: the lines below use the server's port and the settings of the
        // environment it opens.
        x.abra(QStringLiteral("PL"), QStringLiteral("PLEMSI"));
        for (const char *p : {"DATAICO", "DISPAPELES"})
            x.e.env->setSetting(ProveedorFE::clave_host(QLatin1String(p), false), QStringLiteral("127.0.0.1:%1").arg(x.server->port()));
        x.e.env->setSetting(ProveedorFE::clave_host(QStringLiteral("DISPAPELES"), true), QStringLiteral("pruebas.dispapeles.example"));
        x.e.configure("FACTURACION", "FACTURAS", "ID EMPRESA DISPAPELES", "1043");
        x.e.configure("FACTURACION", "FACTURAS", "USUARIO DISPAPELES", "velmora.demo");
        // init() does not set this key again, so a test that turns automatic sending off must
        // return it to SI, as motivos does.
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR", "SI");
        // The supplier: its name with the characters JSON escapes, an electronic-invoice address,
        // a responsibility the providers number, a postal code and a registration.
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = ?, TERC_EMAILFE = 'facturas@suminorte.example', TERC_RESPRUT = 'O-13', "
                "TERC_ZONAPOSTAL = '050021', TERC_MATRICULA = '21-555321-03' WHERE TERC_NIT = '901555321'",
                {Fixtura::nombre_especial()});
        // mkpath also succeeds when the folder already exists, so repeated runs pass.
        QVERIFY(QDir().mkpath(AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\Compras\\"))));
        QVERIFY(QDir().mkpath(AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\Cxpagar\\"))));
    }
    void cleanupTestCase() { x.cierre(); }
    // Qt Test runs this before each data row, not just once per test function, so the rows do not
    // depend on their order. It does not touch the queued answers: a test that expects a send sets
    // its own.
    void init()
    {
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "NO");
        x.e.configure("CXPAGAR", "DOCUMENTOS", "URL WEBSERVICE DOCUMENTO SOPORTE", x.server->url(QStringLiteral("/dataico/")));
        x.e.configure("FACTURACION", "FACTURAS", "URL WEBSERVICE FACTURA ELECTRONICA", x.server->url(QStringLiteral("/dataico/")));
        // The filter on AUTO_ARCHFE means a numbering left on another key would not get its
        // address back, one reason why motivos restores PLEMSI itself.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE AUTO_ARCHFE IN ('PLEMSI', 'DISPAPELES') AND AUTO_INICIAL IN ('8110', '8130')",
                {x.server->url(QStringLiteral("/api/"))});
        // A document that keeps its code is answered with YaCodificado and sends nothing, so
        // without this the rows reusing an id, such as 8111 in fallas, would stop testing
        // anything.
        for (const Documento &d : kDocumentos) guarde(d.id, QString());
        x.e.sql("DELETE FROM ENVIOS_FE");
        x.e.limpie_dialogos();
        x.server->clearRequests();
        for (int tipo : {21, 51}) QFile::remove(ExchangeLog::path(FamiliaFE::de_compras(tipo)->archivo_log()));
    }

    // Each demo document: its request as recorded, to the kind's address with the provider's
    // lines; the code stored, the user not troubled; the log with the caption and without the
    // credentials; a second opening sends nothing.
    void peticion_data()
    {
        QTest::addColumn<QString>("proveedor");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("secretos");
        const QStringList plemsi{QStringLiteral("demo-token-plemsi")};
        const QStringList dataico{QStringLiteral("demo-token-dataico"), QStringLiteral("demo-cuenta-dataico")};
        const QStringList dispapeles{QStringLiteral("demo-clave-dispapeles"), QStringLiteral("demo-token-dispapeles")};
        // Both DISPAPELES notes go to the same address; only the body and the log caption tell
        // them apart.
        const QString dp = QStringLiteral("POST /DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json HTTP/1.1");
        // The request line depends on the kind: invoices and debit notes share one address,
        // returns and credit notes share the other. The caption carries the prefix and the number
        // padded to seven digits, so 8111 becomes FC0008111.
        QTest::newRow("PLEMSI factura") << "PLEMSI" << qint64(8111) << "POST /api/purchase/invoice HTTP/1.1" << "Enviar DS FC0008111" << plemsi;
        QTest::newRow("PLEMSI devolucion") << "PLEMSI" << qint64(8112) << "POST /api/purchase/credit HTTP/1.1" << "Enviar DS DC0008112" << plemsi;
        QTest::newRow("PLEMSI debito") << "PLEMSI" << qint64(8113) << "POST /api/purchase/invoice HTTP/1.1" << "Enviar DS ND0008113" << plemsi;
        // The caption says NDS here because 8114 adjusts a debit note; DATAICO's credit note 8124,
        // which adjusts an invoice, keeps DS.
        QTest::newRow("PLEMSI credito de un debito") << "PLEMSI" << qint64(8114) << "POST /api/purchase/credit HTTP/1.1"
                                                     << "Enviar NDS NC0008114" << plemsi;
        QTest::newRow("DATAICO factura en dolares") << "DATAICO" << qint64(8121) << "POST /direct/dataico_api/v2/support_docs HTTP/1.1"
                                                    << "Enviar DS FC0008121" << dataico;
        QTest::newRow("DATAICO devolucion") << "DATAICO" << qint64(8122)
                                            << "POST /direct/dataico_api/v2/support_doc_adjustments HTTP/1.1" << "Enviar DS DC0008122" << dataico;
        QTest::newRow("DATAICO debito") << "DATAICO" << qint64(8123) << "POST /direct/dataico_api/v2/support_docs HTTP/1.1"
                                        << "Enviar DS ND0008123" << dataico;
        QTest::newRow("DATAICO credito") << "DATAICO" << qint64(8124) << "POST /direct/dataico_api/v2/support_doc_adjustments HTTP/1.1"
                                         << "Enviar DS NC0008124" << dataico;
        QTest::newRow("DISPAPELES debito") << "DISPAPELES" << qint64(8133) << dp << "Enviar CARGO ND0008133" << dispapeles;
        QTest::newRow("DISPAPELES credito") << "DISPAPELES" << qint64(8134) << dp << "Enviar NOTA DS NC0008134" << dispapeles;
    }
    void peticion()
    {
        QFETCH(QString, proveedor);
        QFETCH(qint64, id);
        QFETCH(QString, linea);
        QFETCH(QString, titulo);
        QFETCH(QStringList, secretos);
        const int tipo = documento(id).tipo;
        // Without the adjusted document's code a return or credit note would end as SinEnvio, as
        // motivos shows, and no request would go out.
        con_ajustado(id);
        // One answer is enough, since the second opening at the end must not reach the server.
        x.server->setAnswers({acepta(proveedor)});
        // Emptied so that the first step read below belongs to this send.
        x.e.dialogs->steps.clear();
        const ResultadoFE r = FormaImprCompra::envie(tipo, id);
        // The send was told while it lasted, naming the provider.
        QVERIFY2(x.e.dialogs->steps.value(0).endsWith(QStringLiteral(" al proveedor ") + proveedor + QStringLiteral("…")) &&
                     x.e.dialogs->steps.last().isEmpty(),
                 qPrintable(x.e.dialogs->steps.join(QLatin1Char('|'))));
        QVERIFY2(r.estado == ResultadoFE::Aceptado, qPrintable(QString::number(r.estado) + QLatin1Char(' ') + textos()));
        QCOMPARE(codigo(id), QString::fromLatin1(kCuds));
        // Told once, with the code.
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        QVERIFY2(textos().contains(QStringLiteral("recibió")) && textos().contains(QString::fromLatin1(kCuds)), qPrintable(textos()));
        const QList<testservers::RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), 1);
        QCOMPARE(q.first().requestLine, linea);
        QVERIFY2(q.first().repeatedHeaders().isEmpty(), qPrintable(q.first().headerLines().join('\n')));
        if (proveedor == QLatin1String("PLEMSI")) {
            QCOMPARE(q.first().header(QStringLiteral("Authorization")), QStringLiteral("Bearer demo-token-plemsi"));
        } else {
            QCOMPARE(q.first().header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
            QCOMPARE(q.first().header(QStringLiteral("Host")), QStringLiteral("127.0.0.1:%1").arg(x.server->port()));
        }
        if (proveedor == QLatin1String("DATAICO")) QCOMPARE(q.first().header(QStringLiteral("auth-token")), QStringLiteral("demo-token-dataico"));
        // One JSON document in UTF-8.
        QJsonParseError e;
        // Also rejects bytes that are not valid UTF-8 and text left after the document. As it does
        // not use the recorded file, it still checks the body in a run that writes those files
        // again.
        QJsonDocument::fromJson(q.first().body, &e);
        QCOMPARE(e.error, QJsonParseError::NoError);
        // For example, PLEMSI with id 8111 is compared with DS-PLEMSI-8111.json.
        compare_recorded(q.first().body, carpeta() + QStringLiteral("DS-%1-%2.json").arg(proveedor).arg(id));
        const QString l = log(tipo);
        // The caption is looked for before the credentials: an unreadable log gives an empty
        // string, which would pass the second check without proving anything.
        QVERIFY2(l.contains(titulo), qPrintable(l));
        for (const QString &s : secretos) QVERIFY2(!l.contains(s), qPrintable(s));

        // The requests are cleared so that the list shows only what the second opening sends. It
        // relies on the code the first send stored.
        x.server->clearRequests();
        QCOMPARE(FormaImprCompra::envie(tipo, id).estado, ResultadoFE::YaCodificado);
        QVERIFY(x.server->requests().isEmpty());
    }

    // What stores nothing, and what the user is told: the transport's failures, an answer that is
    // no answer, an acceptance without its code and each provider's refusal in its words.
    void fallas_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QList<Answer>>("respuestas");
        QTest::addColumn<bool>("certificado_ajeno");
        QTest::addColumn<QString>("mensaje");
        Answer lenta = respuesta(200, "{}");
        // The delay must stay above the 2 seconds that the expected message names, or the answer
        // would arrive in time and the row would test an empty reply instead.
        lenta.delay = 4;
        const Answer e500 = respuesta(500, "Error interno del servidor", QStringLiteral("text/plain"));
        const Answer basura = respuesta(200, "\x01\x02<html>basura", QStringLiteral("text/html"));
        // Left unfinished because fallas looks for it inside the dialog text and what follows may
        // vary. Not to be confused with the member of the same name below, which is the answer
        // that provokes this message.
        const QString sin_codigo = QStringLiteral("El proveedor no devolvió el código único de ");
        // PLEMSI's answer does carry a code, but with success false, so the code alone must not
        // count as acceptance. DATAICO's lacks the field and DISPAPELES's has it empty.
        const struct
        {
            const char *nombre;
            qint64 id;
            Answer sin_codigo;
            QList<std::pair<Answer, const char *>> rechazos;
        } proveedores[] = {
            {"PLEMSI", 8111, respuesta(200, "{\"success\":false,\"data\":{\"cude\":\"" + kCuds + "\"}}"),
             {{respuesta(400, "{\"ErrorMessage\":{\"string\":[\"Documento duplicado\"]}}"), "Documento duplicado"}}},
            {"DATAICO", 8121, respuesta(201, "{\"uuid\":\"u-81\"}"),
             {{respuesta(422, "{\"errors\":{\"customer\":\"NIT del proveedor invalido\"}}"), "NIT del proveedor invalido"}}},
            {"DISPAPELES", 8133, respuesta(200, "{\"estadoProceso\":1,\"cufe\":\"\"}"),
             {{respuesta(200, "{\"estadoProceso\":2,\"descripcionProceso\":\"Documento con errores\",\"listaMensajes\":[{"
                              "\"descripcionMensaje\":\"NIT no existe\"},{\"descripcionMensaje\":\"Fecha invalida\"}]}"),
               "Documento con errores\r\nNIT no existe\r\nFecha invalida"},
              {respuesta(502, "<html>Bad Gateway</html>", QStringLiteral("text/html")),
               "Error code 502, bad gateway error. Reintente en unos minutos."}}},
        };
        // Five common rows plus one per refusal: 6 for PLEMSI, 6 for DATAICO and 7 for DISPAPELES,
        // 19 in all. DISPAPELES refuses with status 200 and a different estadoProceso, so its HTTP
        // status does not decide the outcome.
        for (const auto &p : proveedores) {
            QTest::addRow("%s 500", p.nombre) << p.id << QList<Answer>{e500} << false << QStringLiteral("Error interno del servidor");
            QTest::addRow("%s basura", p.nombre) << p.id << QList<Answer>{basura} << false << sin_codigo;
            // The queued answer is a full acceptance, so the certificate alone can be what keeps
            // the code from being stored.
            QTest::addRow("%s certificado ajeno", p.nombre) << p.id << QList<Answer>{acepta(QLatin1String(p.nombre))} << true
                                                            << QStringLiteral("El certificado del servicio no es de confianza.");
            QTest::addRow("%s sin respuesta a tiempo", p.nombre) << p.id << QList<Answer>{lenta} << false
                                                                 << QStringLiteral("El servicio no respondió en 2 segundos.");
            QTest::addRow("%s aceptado sin codigo", p.nombre) << p.id << QList<Answer>{p.sin_codigo} << false << sin_codigo;
            // The row name ends in the status, so two refusals of one provider with the same
            // status would share a name.
            for (const auto &[a, texto] : p.rechazos)
                QTest::addRow("%s rechazo %d", p.nombre, a.status) << p.id << QList<Answer>{a} << false << QString::fromUtf8(texto);
        }
    }
    void fallas()
    {
        QFETCH(qint64, id);
        QFETCH(QList<Answer>, respuestas);
        QFETCH(bool, certificado_ajeno);
        QFETCH(QString, mensaje);
        x.server->setAnswers(respuestas);
        // Declared outside the condition so that its file outlives the send below.
        testservers::TestCa otra;
        if (certificado_ajeno) x.e.env->setSetting(HttpClient::caBundleKey(), otra.caFile());
        const ResultadoFE r = FormaImprCompra::envie(documento(id).tipo, id);
        // Put back before the first check, because a failing QVERIFY2 returns at once and the
        // following rows would then run with the wrong authority.
        x.e.env->setSetting(HttpClient::caBundleKey(), x.ca->caFile());
        QVERIFY2(r.estado == ResultadoFE::Rechazado, qPrintable(QString::number(r.estado) + QLatin1Char(' ') + textos()));
        QCOMPARE(codigo(id), QString());
        QVERIFY2(textos().contains(mensaje), qPrintable(textos()));
    }

    // Without the service address nothing is sent and the user is told, on every provider.
    void sin_direccion_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("proveedor");
        QTest::newRow("PLEMSI") << qint64(8113) << "PLEMSI";
        QTest::newRow("DATAICO") << qint64(8122) << "DATAICO";
        QTest::newRow("DISPAPELES") << qint64(8134) << "DISPAPELES";
    }
    void sin_direccion()
    {
        QFETCH(qint64, id);
        QFETCH(QString, proveedor);
        // Gives 8122 and 8134 the code they need, so the address is the only thing lacking; for
        // 8113 it does nothing.
        con_ajustado(id);
        // The address is kept in two places, the numbering and the general setting, and both are
        // emptied; init() writes them again before the next row.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_URL = '' WHERE AUTO_INICIAL IN ('8110', '8130')");
        x.e.configure("FACTURACION", "FACTURAS", "URL WEBSERVICE FACTURA ELECTRONICA", "");
        // The result is not looked at: the absence of a request, the empty code and the message
        // are the evidence.
        FormaImprCompra::envie(documento(id).tipo, id);
        QVERIFY(x.server->requests().isEmpty());
        QCOMPARE(codigo(id), QString());
        QVERIFY2(textos().contains(QStringLiteral("No hay dirección del servicio del proveedor ") + proveedor), qPrintable(textos()));
    }

    // A document not sent is told why and what to do, once, where its numbering has a path:
    // automatic sending off (the support documents), an adjustment note whose adjusted document
    // has no code yet or whose numbering lacks the provider's user; silent for a void document,
    // a hand-off key and a document sent.
    void motivos_data()
    {
        // The kind is a column of its own because the first row uses id 1, which is not in
        // kDocumentos, and documento(1) would end the program.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("automatico");
        QTest::addColumn<bool>("ajustado");
        QTest::addColumn<QString>("cambio");
        // Fragments that must each appear in the reason; an empty list means the user is told
        // nothing.
        QTest::addColumn<QStringList>("motivo");
        const QString clave = QStringLiteral("ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR");
        const QStringList apagado{QStringLiteral("no se envió: el envío automático está desactivado"), clave,
                                  QStringLiteral("Póngala en SI")};
        const auto sin_codigo = [](const char *ajustado) {
            return QStringList{QStringLiteral("no se envió: el documento soporte ") + QLatin1String(ajustado) +
                                   QStringLiteral(" que ajusta aún no tiene su código único (CUDS)"),
                               QStringLiteral("Envíe primero ese documento")};
        };
        // Each of these changes is undone by fixed statements in motivos, so a new one needs its
        // own undoing there.
        const char *anulada = "UPDATE FACTURAS_COMPRA SET FACO_ANULADO = 'S' WHERE FACO_ID = 8111";
        const char *yabi = "UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'YABI' WHERE TIDO_COD = 21 AND AUTO_INICIAL = '8110'";
        const char *sin_usuario = "UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = '' WHERE TIDO_COD = 51 AND AUTO_INICIAL = '8110'";
        QTest::newRow("factura de la demo, envío automático apagado") << 21 << qint64(1) << "NO" << false << "" << apagado;
        QTest::newRow("factura, envío automático apagado") << 21 << qint64(8111) << "NO" << false << "" << apagado;
        QTest::newRow("débito, envío automático apagado") << 51 << qint64(8113) << "NO" << false << "" << apagado;
        QTest::newRow("factura anulada") << 21 << qint64(8111) << "NO" << false << anulada << QStringList();
        QTest::newRow("factura con clave de entrega") << 21 << qint64(8111) << "NO" << false << yabi << QStringList();
        QTest::newRow("devolución sin código de la factura") << 24 << qint64(8112) << "SI" << false << "" << sin_codigo("FC0008111");
        // Automatic sending is off here and yet the reason is the lacking code: for this credit
        // note the setting is not what holds the send back.
        QTest::newRow("crédito sin código del débito") << 52 << qint64(8114) << "NO" << false << "" << sin_codigo("ND0008113");
        // The debit note has its code in this row, so the check reaches the numbering; the user
        // that counts is the one on the adjusted document's numbering, TIDO_COD 51, and the
        // message names ND0008113.
        QTest::newRow("crédito sin usuario del proveedor")
            << 52 << qint64(8114) << "SI" << true << sin_usuario
            << QStringList{QStringLiteral("la numeración del documento soporte ND0008113 no tiene el usuario y la clave del proveedor")};
        // The change is made on the invoice's numbering and silences the return that adjusts it.
        QTest::newRow("devolución de una factura con clave de entrega") << 24 << qint64(8112) << "SI" << false << yabi << QStringList();
    }
    void motivos()
    {
        QFETCH(int, tipo);
        QFETCH(qint64, id);
        QFETCH(QString, automatico);
        QFETCH(bool, ajustado);
        QFETCH(QString, cambio);
        QFETCH(QStringList, motivo);
        const QString clave = QStringLiteral("ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR");
        x.e.configure("FACTURACION", "FACTURAS", clave, automatico);
        if (ajustado) con_ajustado(id);
        // Taken before the change and compared after the undoing, since the undoing writes
        // constants: if the demo data ever differs from them, this test fails here rather than
        // leaving altered numberings for later ones.
        const QVariantList autorizaciones =
            fdm->Velmora.selectRow("SELECT LIST(AUTO_ARCHFE || '|' || AUTO_TOKENEMP, ',') FROM AUTORIZACIONES WHERE AUTO_INICIAL = '8110' "
                                   "AND TIDO_COD IN (21, 51)");
        if (!cambio.isEmpty()) x.e.sql(cambio);
        const ResultadoFE r = FormaImprCompra::envie(tipo, id);
        // Undone before any check, for the next rows.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'PLEMSI', AUTO_TOKENEMP = 'demo-usuario-plemsi' WHERE AUTO_INICIAL = '8110' "
                "AND TIDO_COD IN (21, 51)");
        x.e.sql("UPDATE FACTURAS_COMPRA SET FACO_ANULADO = 'N' WHERE FACO_ID = 8111");
        // Needed here because init() leaves this key as it finds it.
        x.e.configure("FACTURACION", "FACTURAS", clave, "SI");
        QCOMPARE(fdm->Velmora.selectRow("SELECT LIST(AUTO_ARCHFE || '|' || AUTO_TOKENEMP, ',') FROM AUTORIZACIONES WHERE AUTO_INICIAL = "
                                        "'8110' AND TIDO_COD IN (21, 51)"),
                 autorizaciones);

        QVERIFY2(r.estado == ResultadoFE::SinEnvio, qPrintable(QString::number(r.estado) + QLatin1Char(' ') + textos()));
        QVERIFY(x.server->requests().isEmpty());
        // init() emptied the table, so a count of 0 shows that this attempt left no record.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE")).toInt(), 0);
        for (const QString &m : motivo) QVERIFY2(r.motivo.contains(m), qPrintable(r.motivo));
        // With an empty list the loop above checks nothing, so silence has to be checked apart.
        if (motivo.isEmpty()) QVERIFY2(r.motivo.isEmpty(), qPrintable(r.motivo));
        // Shown once, as the user's warning; nothing else said.
        QCOMPARE(x.e.dialogs->texts(), motivo.isEmpty() ? QStringList() : QStringList{r.motivo});
    }

    // Test mode: DATAICO's document says "PRUEBAS"; DISPAPELES's debit note goes as "984"
    // followed by its number, the credit note names it so, on the test host (production's
    // otherwise, above).
    void modo_pruebas()
    {
        // Stays on for the three sends below; init() turns it off before any other test.
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "SI");
        x.server->setAnswers({acepta(QStringLiteral("DATAICO"))});
        QCOMPARE(FormaImprCompra::envie(21, 8121).estado, ResultadoFE::Aceptado);
        // A body without these keys yields an empty string, so the comparison fails cleanly
        // instead of crashing.
        QCOMPARE(QJsonDocument::fromJson(x.server->requests().value(0).body)
                     .object()
                     .value(QStringLiteral("support_doc"))
                     .toObject()
                     .value(QStringLiteral("env"))
                     .toString(),
                 QStringLiteral("PRUEBAS"));
        x.server->clearRequests();
        x.server->setAnswers({acepta(QStringLiteral("DISPAPELES")), acepta(QStringLiteral("DISPAPELES"))});
        // The debit note has to go first: its acceptance stores the code without which credit note
        // 8134 would not be sent, so con_ajustado is not called here.
        QCOMPARE(FormaImprCompra::envie(51, 8133).estado, ResultadoFE::Aceptado);
        QCOMPARE(FormaImprCompra::envie(52, 8134).estado, ResultadoFE::Aceptado);
        const QList<testservers::RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), 2);
        const QJsonObject debito = QJsonDocument::fromJson(q.at(0).body).object();
        // "984" followed by 0008133 gives 9840008133, above the 2147483647 an int can hold;
        // toInt() would return 0, hence the double.
        QCOMPARE(debito.value(QStringLiteral("consecutivo")).toDouble(), 9840008133.0);
        const QJsonObject credito = QJsonDocument::fromJson(q.at(1).body).object();
        // The credit note keeps its own number, 8134; only its reference to the debit note takes
        // the test form, and there it travels as a string with the prefix apart.
        QCOMPARE(credito.value(QStringLiteral("consecutivo")).toInt(), 8134);
        const QJsonObject modificada = credito.value(QStringLiteral("listaFacturasModificadas")).toArray().at(0).toObject();
        QCOMPARE(modificada.value(QStringLiteral("consecutivoFacturaModificada")).toString(), QStringLiteral("9840008133"));
        QCOMPARE(modificada.value(QStringLiteral("prefijoFacturaModificada")).toString(), QStringLiteral("ND"));
        for (const auto &r : q) QCOMPARE(r.header(QStringLiteral("Host")), QStringLiteral("pruebas.dispapeles.example"));
    }
};

// Runs on a QCoreApplication, without a display; the dialog texts are read from the fixture's
// recorder. The .moc include after it is required because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TstDocSoporteProveedores)
#include "tst_docsoporteproveedores.moc"
