// The YABI path against an HTTPS stand-in on 127.0.0.1: the GraphQL mutation against hand-made
// ones (a legal and a natural person), the cases of its lines (a free item, an excluded rate, a
// principal's line) and of its values (strings escaped, no value changing the document's shape),
// the request on the wire as JSON with the bearer token masked in the log, the code read from the
// returned document, and every failure storing nothing and sending again.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/caminoyabi.h"
#include "platform/textwriters.h"

using namespace proveedoresweb;
Q_DECLARE_METATYPE(Answer)

namespace {
const QString kUnidad = QStringLiteral("Unidad-Yabi-88");
const QString kToken = QStringLiteral("Tok-Yabi-4242");
} // namespace

class TstCaminoYabi : public QObject
{
    Q_OBJECT
    Fixtura x;

    DocumentoFE doc() const
    {
        DocumentoFE d = x.documento(QStringLiteral("YB"), QStringLiteral("YABI"), QStringLiteral("18764000000007"));
        d.token_empresa = kUnidad;
        d.token_clave = kToken;
        const int tarifas[] = {2, 1, 0}; // 19 %, 5 %, excluded
        for (int i = 0; i < d.datos.size(); ++i) {
            QVariantMap &f = d.datos[i];
            f["TARIFA"] = tarifas[i];
            f["ANTICIPO"] = 0.0;
        }
        d.datos[0]["NOMMARCA"] = QStringLiteral("ACME");
        d.datos[0]["OBSITEM"] = QStringLiteral("Caja x 100");
        d.datos[0]["DTOITMONTO"] = 150.0; // per unit, as the print data gives it
        d.datos[2]["PRECIOREF"] = 300.0;
        return d;
    }
    static QString compuesto(const DocumentoFE &d) { return ComposicionFE::factura_yabi(d); }
    // The text of line n of the mutation (1 first), up to its closing unit code.
    static QString linea(const QString &t, int n)
    {
        const int i = t.indexOf(QStringLiteral("lineId: %1\r\n").arg(n));
        const QString fin = QStringLiteral("\r\n\t\t\t\t\tunitCode: CO_94\r\n");
        const int j = i < 0 ? -1 : t.indexOf(fin, i);
        return i < 0 || j < 0 ? QString() : t.mid(i, j + fin.size() - i);
    }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("YB"), QStringLiteral("YABI"));
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = ?, AUTO_TOKENPSW = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'YB'", {kUnidad, kToken});
        // The provider's enumeration names of the identification types and the card.
        x.e.sql("UPDATE TIPO_ID SET TIID_NOMFE = 'NIT' WHERE TIID_COD = 'J'");
        x.e.sql("UPDATE TIPO_ID SET TIID_NOMFE = 'CC' WHERE TIID_COD = 'N'");
        x.e.sql("UPDATE FORMAS_PAGO SET FOPA_NOMBREFE = 'CO_48' WHERE FOPA_NOM = 'TARJETA'");
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "SI");
        x.e.configure("FACTURACION", "FACTURAS", "URL DEL FABRICANTE DEL SOFTWARE", "https://velmora.example");
        x.e.configure("FACTURACION", "FACTURAS", "NIT DEL FABRICANTE DEL SOFTWARE", "901234567-1");
        x.e.configure("FACTURACION", "FACTURAS", "RAZON SOCIAL DEL FABRICANTE DEL SOFTWARE", "VELMORA SOFTWARE S.A.S.");
    }
    void cleanupTestCase() { x.cierre(); }
    void init()
    {
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.e.sql("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = ?", {x.id.toLongLong()});
        x.e.sql("UPDATE PUNTO_VENTA SET PTVT_BLOQFE = 'N'");
    }

    // Item by item against the mutations written by hand: the legal person, then the same
    // invoice to a natural person with its four name parts.
    void documento()
    {
        const QString esperado = Fixtura::esperado(QStringLiteral("YB101.graphql"));
        QCOMPARE(compuesto(doc()), esperado);
        x.e.sql("UPDATE TERCEROS SET TERC_TIPOID = 'N', TERC_NOMBRE1 = 'MARTHA', TERC_NOMBRE2 = 'LUCIA', TERC_APELLIDO1 = 'GÓMEZ', "
            "TERC_APELLIDO2 = 'RÍOS' WHERE TERC_NIT = '900555111'");
        const QString natural = compuesto(doc());
        x.e.sql("UPDATE TERCEROS SET TERC_TIPOID = 'J', TERC_NOMBRE1 = NULL, TERC_NOMBRE2 = NULL, TERC_APELLIDO1 = NULL, "
            "TERC_APELLIDO2 = NULL WHERE TERC_NIT = '900555111'");
        QCOMPARE(natural,
                 QString(esperado)
                     .replace(QStringLiteral("additionalAccountId: LEGAL_ENTITY\r\n\t\t\t\t\tpersonId: {\r\n\t\t\t\t\t\tidType: NIT"),
                              QStringLiteral("additionalAccountId: NATURAL_PERSON\r\n\t\t\t\t\tpersonId: {\r\n\t\t\t\t\t\tidType: CC"))
                     .replace(QStringLiteral("\t\t\t\t\t\tcorporateName: \"FERRETERIA EL TORNILLO FELIZ S.A.S.\"\r\n"),
                              QStringLiteral("\t\t\t\t\t\tfirstName: \"MARTHA\"\r\n\t\t\t\t\t\tsecondName: \"LUCIA\"\r\n"
                                             "\t\t\t\t\t\tfirstSurname: \"GÓMEZ\"\r\n\t\t\t\t\t\tsecondSurname: \"RÍOS\"\r\n")));
    }

    // The lines: a free item carries its reference price; an excluded rate without another tax
    // has no tax list; a principal's line describes the principal (its own NIT, check digit and
    // address), the bare NIT without a check digit.
    void lineas()
    {
        DocumentoFE d = doc();
        QString t = compuesto(d);
        QVERIFY(linea(t, 3).contains(QStringLiteral("pricingReference: {\r\n\t\t\t\t\t\tamount: \"300\"")));
        QVERIFY(!linea(t, 1).contains(QStringLiteral("pricingReference")));
        d.datos[2]["IMPBOLSA"] = 0.0;
        t = compuesto(d);
        QVERIFY(!linea(t, 3).contains(QStringLiteral("taxDescription")));
        QVERIFY(linea(t, 3).contains(QStringLiteral("quantity: \"2\"\r\n\t\t\t\t\tunitCode: CO_94")));

        x.e.sql("UPDATE TERCEROS SET TERC_ZONAPOSTAL = '110111' WHERE TERC_NIT = '830037946'");
        d = doc();
        d.datos[1]["MANDANTE"] = QStringLiteral("830037946");
        t = linea(compuesto(d), 2);
        QVERIFY2(t.contains(QStringLiteral(
                     "incomeType: THIRD_PARTY\r\n"
                     "\t\t\t\t\t\tinformationContentProviderParty: {\r\n"
                     "\t\t\t\t\t\t\tpartyName: {\r\n\t\t\t\t\t\t\t\tcorporateName: \"CONSTRUCCIONES BOGOTÁ LTDA\"\r\n\t\t\t\t\t\t\t}\r\n"
                     "\t\t\t\t\t\t\tpartyIdentification: {\r\n\t\t\t\t\t\t\t\tidType: NIT\r\n\t\t\t\t\t\t\t\tidentifier: \"830037946\"\r\n"
                     "\t\t\t\t\t\t\t}\r\n"
                     "\t\t\t\t\t\t\tpartyTaxScheme: {\r\n\t\t\t\t\t\t\t\ttaxLevelCode: [\r\n\t\t\t\t\t\t\t\t\tR_99_PN\r\n\t\t\t\t\t\t\t\t]\r\n"
                     "\t\t\t\t\t\t\t\ttaxScheme: CO_01\r\n\t\t\t\t\t\t\t\tregistrationName: \"CONSTRUCCIONES BOGOTÁ LTDA\"\r\n"
                     "\t\t\t\t\t\t\t\tcompStringId: {\r\n\t\t\t\t\t\t\t\t\tidType: NIT\r\n\t\t\t\t\t\t\t\t\tidentifier: \"830037946-3\"\r\n"
                     "\t\t\t\t\t\t\t\t}\r\n"
                     "\t\t\t\t\t\t\t\tregistrationAddress: {\r\n\t\t\t\t\t\t\t\t\taddress: \"AV. CALLE 26 # 68-91\"\r\n"
                     "\t\t\t\t\t\t\t\t\tcountry: CO\r\n\t\t\t\t\t\t\t\t\tcity: \"11001\"\r\n\t\t\t\t\t\t\t\t\tpostalCode: \"110111\"\r\n"
                     "\t\t\t\t\t\t\t\t}\r\n\t\t\t\t\t\t\t}\r\n\t\t\t\t\t\t}\r\n\t\t\t\t\t}\r\n")),
             qPrintable(t));
        QVERIFY(linea(compuesto(doc()), 2).contains(QStringLiteral("incomeType: SELF_OWNED")));
        x.e.sql("UPDATE TERCEROS SET TERC_DV = NULL WHERE TERC_NIT = '830037946'");
        t = linea(compuesto(d), 2);
        x.e.sql("UPDATE TERCEROS SET TERC_DV = '3' WHERE TERC_NIT = '830037946'");
        QVERIFY(t.contains(QStringLiteral("compStringId: {\r\n\t\t\t\t\t\t\t\t\tidType: NIT\r\n\t\t\t\t\t\t\t\t\tidentifier: \"830037946\"\r\n")));
    }

    // Modifiers: none without discount, additional or extra value; only the additional value
    // gives an empty list; a positive extra value is a charge.
    void modificadores_data()
    {
        QTest::addColumn<double>("descuento");
        QTest::addColumn<double>("adicional");
        QTest::addColumn<double>("extra");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ninguno") << 0.0 << 0.0 << 0.0 << "";
        QTest::newRow("solo adicional") << 0.0 << 5000.0 << 0.0 << "\t\t\tdocumentModifiers: [\r\n\t\t\t]\r\n";
        QTest::newRow("extra negativo") << 0.0 << 0.0 << -500.0 << "\t\t\tdocumentModifiers: [\r\n\t\t\t]\r\n";
        QTest::newRow("cargo") << 0.0 << 0.0 << 2400.0
                               << "\t\t\tdocumentModifiers: [\r\n\t\t\t\t{\r\n\t\t\t\t\tamount: \"2400\"\r\n\t\t\t\t\tbaseAmount: \"215000\"\r\n"
                                  "\t\t\t\t\tchargeIndicator: CHARGE\r\n\t\t\t\t\tpercentage: 0\r\n\t\t\t\t\treason: {\r\n"
                                  "\t\t\t\t\t\tlocale: ES_CO\r\n\t\t\t\t\t\ttext: \"Valor extra\"\r\n\t\t\t\t\t}\r\n"
                                  "\t\t\t\t\treasonCode: M11\r\n\t\t\t\t}\r\n\t\t\t]\r\n";
    }
    void modificadores()
    {
        QFETCH(double, descuento);
        QFETCH(double, adicional);
        QFETCH(double, extra);
        QFETCH(QString, esperado);
        DocumentoFE d = doc();
        for (QVariantMap &f : d.datos) {
            f["DTOMONTO"] = descuento;
            f["ADICIONAL"] = adicional;
            f["EXTRA"] = extra;
        }
        const QString t = compuesto(d);
        // From the end of the lines (a "]" three levels deep) to the document's tax list.
        const int i = t.indexOf(QStringLiteral("\r\n\t\t\t]\r\n"), t.indexOf(QStringLiteral("documentLines: ["))) + 8;
        const int j = t.indexOf(QStringLiteral("\r\n\t\t\ttaxDescription: [")) + 2;
        QCOMPARE(t.mid(i, j - i), esperado);
    }

    // Values: a string's quotes and backslashes escaped; an enumeration or number that is no
    // GraphQL name or number goes as a string, so no value changes the document's shape.
    void valores()
    {
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = 'FERRETERIA \"EL TORNILLO\" \\ FELIZ' WHERE TERC_NIT = '900555111'");
        x.e.sql("UPDATE FORMAS_PAGO SET FOPA_NOMBREFE = 'Tarjeta } crédito' WHERE FOPA_NOM = 'TARJETA'");
        const QString t = compuesto(doc());
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = 'FERRETERIA EL TORNILLO FELIZ S.A.S.' WHERE TERC_NIT = '900555111'");
        x.e.sql("UPDATE FORMAS_PAGO SET FOPA_NOMBREFE = 'CO_48' WHERE FOPA_NOM = 'TARJETA'");
        QVERIFY(t.contains(QStringLiteral("corporateName: \"FERRETERIA \\\"EL TORNILLO\\\" \\\\ FELIZ\"\r\n")));
        QVERIFY(t.contains(QStringLiteral("paymentMeanId: \"Tarjeta } crédito\"\r\n")));
        QCOMPARE(GraphQlWriter::enumeration(QStringLiteral("CO_01")), QStringLiteral("CO_01"));
        QCOMPARE(GraphQlWriter::enumeration(QStringLiteral("1NIT")), QStringLiteral("\"1NIT\""));
        QCOMPARE(GraphQlWriter::numeric(QStringLiteral("-12.50")), QStringLiteral("-12.50"));
        QCOMPARE(GraphQlWriter::numeric(QStringLiteral("12) { x")), QStringLiteral("\"12) { x\""));
    }

    // A VAT code whose column the print data lacks stops the document.
    void columnaIvaAusente()
    {
        DocumentoFE d = doc();
        for (QVariantMap &f : d.datos) f.remove(QStringLiteral("IVA1"));
        bool error = false;
        try {
            compuesto(d);
        } catch (const std::runtime_error &e) {
            error = QString::fromUtf8(e.what()).contains(QStringLiteral("IVA1"));
        }
        QVERIFY(error);
    }

    // Opening the uncoded demo invoice: the request exactly on the wire, the mutation as the
    // "query" member of a JSON body, logged with the unit and token masked; the code is the
    // returned document's documentUid in an answer of another order and spacing.
    void aceptada()
    {
        x.server->answer(200, "{ \"data\" : { \"createInvoice\" : { \"errors\" : [ ], \"document\" : {\n"
                              "  \"documentStatus\" : {\"code\":\"ACCEPTED\"}, \"uid\" : \"u-77\", \"documentUid\" : \"48029fc595ca47d580286160b777c6d28e28e643d75be7e94a5afec5ba13b40d0ee245ad68ea5779cb47b3e60d97d34b\" } } } }");
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), QStringLiteral("48029fc595ca47d580286160b777c6d28e28e643d75be7e94a5afec5ba13b40d0ee245ad68ea5779cb47b3e60d97d34b"));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        const testservers::RecordedRequest q = x.server->requests().value(0);
        QCOMPARE(q.requestLine, QStringLiteral("POST /co/einvoices/v2/ HTTP/1.1"));
        QCOMPARE(q.headerLines(),
                 (QStringList{QStringLiteral("Host: 127.0.0.1:%1").arg(x.server->port()), QStringLiteral("Authorization: Bearer ") + kToken,
                              QStringLiteral("Content-Type: application/json"), QStringLiteral("Accept: */*"),
                              QStringLiteral("Accept-Encoding: gzip, deflate, br"),
                              QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)"),
                              QStringLiteral("Content-Length: %1").arg(q.body.size()), QStringLiteral("Connection: Keep-Alive"),
                              QStringLiteral("Cache-Control: no-cache")}));
        const QJsonObject cuerpo = Fixtura::json(QString::fromUtf8(q.body));
        QCOMPARE(cuerpo.keys(), QStringList{QStringLiteral("query")});
        const QString mutacion = cuerpo[QStringLiteral("query")].toString();
        QVERIFY(mutacion.startsWith(QStringLiteral("mutation {\r\n\tcreateInvoice(\r\n\t\tdocument: {\r\n\t\t\torganizationalUnitId: \"") +
                                    kUnidad + QStringLiteral("\"\r\n\t\t\tid: {\r\n\t\t\t\tnumber: 101\r\n\t\t\t\tprefix: \"YB\"\r\n")));
        QVERIFY(!mutacion.contains(QStringLiteral("issueDateTime")));
        QVERIFY(mutacion.endsWith(QStringLiteral("\t\t\ttype\r\n\t\t}\r\n\t}\r\n}")));
        const QString l = x.log();
        QVERIFY(l.contains(QStringLiteral("Enviar FACTURA YB000101\r\n")));
        QVERIFY(l.contains(QStringLiteral("{\"query\":\"mutation {\\r\\n")));
        QVERIFY(!l.contains(kToken));
        QVERIFY(!l.contains(kUnidad));
        x.server->clearRequests();
        QCOMPARE(x.abra_factura().estado, ResultadoFE::YaCodificado);
        QCOMPARE(x.server->requests().size(), 0);
        for (const testservers::RecordedRequest &r : x.server->requests()) QCOMPARE(r.repeatedHeaders(), QStringList()); // one header of each name
    }

    // Every failure: the user is told why, nothing is stored, the point of sale is blocked on a
    // failure status, and the next opening sends again.
    void fallas_data()
    {
        QTest::addColumn<Answer>("respuesta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("bloqueo");
        const FamiliaFE &f = FamiliaFE::facturas();
        Answer errores;
        errores.body = "{\"data\":{\"createInvoice\":{\"document\":null,\"errors\":[{\"message\":\"NIT del adquirente inválido\"}]}}}";
        QTest::newRow("solo errores") << errores << f.texto_sin_codigo(QStringLiteral("YB101"), QString::fromUtf8(errores.body)) << "N";
        Answer sin_uid;
        sin_uid.body = "{\"data\":{\"createInvoice\":{\"document\":{\"uid\":\"u-1\",\"documentUid\":\"\"}}},\"cude\":\"x\"}";
        QTest::newRow("sin codigo") << sin_uid << f.texto_sin_codigo(QStringLiteral("YB101"), QString::fromUtf8(sin_uid.body)) << "N";
        Answer e500;
        e500.status = 500;
        e500.body = "{\"errors\":[{\"message\":\"Token &quot;vencido&quot;\"}]}";
        QTest::newRow("500") << e500 << "{\"errors\":[{\"message\":\"Token \"vencido\"\"}]}" << "S";
        Answer e502;
        e502.status = 502;
        e502.body = "<html>Bad Gateway</html>";
        e502.contentType = QStringLiteral("text/html");
        QTest::newRow("502") << e502 << "<html>Bad Gateway</html>" << "S";
        Answer basura;
        basura.body = "<<no es JSON";
        basura.contentType = QStringLiteral("text/plain");
        QTest::newRow("basura") << basura << f.texto_sin_codigo(QStringLiteral("YB101"), QStringLiteral("<<no es JSON")) << "N";
        Answer lenta;
        lenta.delay = 4;
        lenta.body = "{\"data\":{\"createInvoice\":{\"document\":{\"documentUid\":\"tarde\"}}}}";
        QTest::newRow("sin respuesta a tiempo") << lenta << "El servicio no respondió en 2 segundos." << "S";
    }
    void fallas()
    {
        QFETCH(Answer, respuesta);
        QFETCH(QString, mensaje);
        QFETCH(QString, bloqueo);
        x.server->setAnswers({respuesta});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        QVERIFY2(x.e.dialogs->texts().at(0).startsWith(mensaje), qPrintable(x.e.dialogs->texts().at(0)));
        QCOMPARE(x.codigo(), QString());
        QCOMPARE(x.bloqueo(), bloqueo);
        // After a send left without its answer the user decides whether it goes again.
        const bool perdido = QByteArray(QTest::currentDataTag()) == "sin respuesta a tiempo";
        x.e.dialogs->clear();
        x.e.dialogs->answers = {DialogService::Yes};
        x.server->answer(201, "{\"data\":{\"createInvoice\":{\"document\":{\"documentUid\":\"b5b2272f2f02d4547a401cf7090524852cd0f32d5f280dbb41bfdfa9b174393ced2a82d66e3cee002f5b98a36c241743\"}}}}");
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        if (perdido) QVERIFY(x.e.dialogs->texts().value(0).contains(QStringLiteral("pudo quedar registrado")));
        QCOMPARE(x.codigo(), QStringLiteral("b5b2272f2f02d4547a401cf7090524852cd0f32d5f280dbb41bfdfa9b174393ced2a82d66e3cee002f5b98a36c241743"));
    }

    // YABI has no contingency rule of its own: a contingency numbering still sends.
    void contingencia()
    {
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_CONTINGENCIA = 'S' WHERE TIDO_COD = 31 AND PREF_PRE = 'YB'");
        x.server->answer(201, "{\"data\":{\"createInvoice\":{\"document\":{\"documentUid\":\"ebb0a4dcc1cc8a403cc8a24ce8c521276beafb4ddc5af84db58e6d7aab33ec0b995daf906f613b1bc7ea0b6157ac04a0\"}}}}");
        const ResultadoFE r = x.abra_factura();
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_CONTINGENCIA = 'N' WHERE TIDO_COD = 31 AND PREF_PRE = 'YB'");
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        QCOMPARE(x.server->requests().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstCaminoYabi)
#include "tst_caminoyabi.moc"
