// The PLEMSI path against an HTTPS stand-in on 127.0.0.1: the composed document against a
// hand-made one, the cases of its members (contingency, the first-letter rule, several e-mails,
// the responsibility default, a country outside Colombia, the combined line discount, the extra
// value as allowance or charge), the bearer on the wire with no body in the log, the success
// flag and code read from the answer, and the error texts by their precedence.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/caminoplemsi.h"

using namespace proveedoresweb;
Q_DECLARE_METATYPE(Answer)

namespace {
const QString kToken = QStringLiteral("Tok-Plemsi-7171");
}

class TstCaminoPlemsi : public QObject
{
    Q_OBJECT
    Fixtura x;

    DocumentoFE doc() const
    {
        DocumentoFE d = x.documento(QStringLiteral("PL"), QStringLiteral("PLEMSI"), QStringLiteral("18764000000005"));
        d.token_clave = kToken;
        return d;
    }
    QJsonObject compuesto(const DocumentoFE &d) const { return Fixtura::json(ComposicionFE::factura_plemsi(d)); }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("PL"), QStringLiteral("PLEMSI"));
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENPSW = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'PL'", {kToken});
        x.e.sql("UPDATE OBSERVACIONES_FEL SET OBFE_TEXTOP = 'Gracias por su compra' WHERE OBFE_ID = 2");
        x.e.sql("UPDATE OBSERVACIONES_FEL SET OBFE_TEXTOP = 'Régimen común' WHERE OBFE_ID = 1");
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "SI");
    }
    void cleanupTestCase() { x.cierre(); }
    void init()
    {
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.e.sql("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = ?", {x.id.toLongLong()});
        x.e.sql("UPDATE PUNTO_VENTA SET PTVT_BLOQFE = 'N'");
    }

    void documento()
    {
        QCOMPARE(ComposicionFE::factura_plemsi(doc()), Fixtura::esperado(QStringLiteral("PL101.json")));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
    }

    // Contingency members right after the number, only in contingency.
    void contingencia()
    {
        DocumentoFE d = doc();
        d.contingencia = QStringLiteral("S");
        QVERIFY(ComposicionFE::factura_plemsi(d).contains(
            QStringLiteral("\"number\":101,\r\n\"isContingency03\":true,\r\n\"additionalDocumentReference\":{\r\n"
                           "\"consecutive\":\"PL000101\",\r\n\"issue_date\":\"2026-12-01\"\r\n},\r\n\"orderReference\"")));
    }

    // The buyer's members by the keys and the third party's data.
    void comprador()
    {
        // First letter dropped only with the key and a letter in front.
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA", "SI");
        DocumentoFE d = doc();
        for (QVariantMap &f : d.datos) f["NIT"] = QStringLiteral("E900555111");
        QCOMPARE(compuesto(d)[QStringLiteral("customer")][QStringLiteral("identification_number")].toString(), QStringLiteral("900555111"));
        QCOMPARE(compuesto(doc())[QStringLiteral("customer")][QStringLiteral("identification_number")].toString(), QStringLiteral("900555111"));
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA", "NO");
        x.e.limpie_dialogos();

        // Three addresses: the first, then the others in order; the verdict is shown and the
        // document still composed.
        x.e.sql("UPDATE TERCEROS SET TERC_EMAILFE = 'fe@tornillofeliz.example; compras@tornillofeliz.example  gerencia@tornillofeliz.example', "
            "TERC_RESPRUT = NULL, PAIS_ID = '249' WHERE TERC_NIT = '900555111'");
        const QJsonObject c = compuesto(doc())[QStringLiteral("customer")].toObject();
        x.e.sql("UPDATE TERCEROS SET TERC_EMAILFE = 'fe@tornillofeliz.example', TERC_RESPRUT = 'O-23', PAIS_ID = '169' "
            "WHERE TERC_NIT = '900555111'");
        QCOMPARE(c[QStringLiteral("email")].toString(), QStringLiteral("fe@tornillofeliz.example"));
        QCOMPARE(c[QStringLiteral("additional_email")].toArray(),
                 (QJsonArray{QStringLiteral("compras@tornillofeliz.example"), QStringLiteral("gerencia@tornillofeliz.example")}));
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        QVERIFY(x.e.dialogs->texts().at(0).startsWith(QStringLiteral("Error email: ")));
        // An empty responsibility is 118; a country outside Colombia sends its country.
        QCOMPARE(c[QStringLiteral("type_liability_id")].toInt(), 118);
        QVERIFY(!c.contains(QStringLiteral("municipality_id")));
        QCOMPARE(c[QStringLiteral("country_id")].toInt(), 249);
        QCOMPARE(ComposicionFE::correos(QStringLiteral("a@x.co;;b@x.co;")), (QStringList{"a@x.co", "", "b@x.co", ""}));
    }

    // Branch mode: the branch's e-mail, address, phone and city; the detail customer as buyer
    // with its key, without dv.
    void sucursalYDetalle()
    {
        x.e.sql("INSERT INTO CLIENTE_SUCURSALES (TERC_NIT, CLCU_COD, CLSU_NOMBRE, CLSU_DIR, CIUD_COD, CLSU_TEL, CLSU_EMAIL, CLSU_ZONAP) "
            "VALUES ('900555111', '07', 'SEDE NORTE', 'CALLE 80 <N> # 4', '05088', '604 1112233', 'norte@tornillofeliz.example', '1050')");
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR FACTURA ELECTRONICA AL EMAIL DE LA SUCURSAL DEL CLIENTE", "SI");
        DocumentoFE d = doc();
        for (QVariantMap &f : d.datos) f["SUCUR"] = QStringLiteral("07");
        QJsonObject c = compuesto(d)[QStringLiteral("customer")].toObject();
        QCOMPARE(c[QStringLiteral("email")].toString(), QStringLiteral("norte@tornillofeliz.example"));
        QCOMPARE(c[QStringLiteral("address")].toString(), QStringLiteral("CALLE 80 &lt;N&gt; # 4"));
        QCOMPARE(c[QStringLiteral("phone")].toString(), QStringLiteral("604 1112233"));
        QCOMPARE(c[QStringLiteral("municipality_id")].toInt(), 1050);
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR FACTURA ELECTRONICA AL EMAIL DE LA SUCURSAL DEL CLIENTE", "NO");
        x.e.sql("DELETE FROM CLIENTE_SUCURSALES WHERE TERC_NIT = '900555111' AND CLCU_COD = '07'");

        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE", "SI");
        d = doc();
        for (QVariantMap &f : d.datos) f["PACIENTE"] = QStringLiteral("830037946");
        c = compuesto(d)[QStringLiteral("customer")].toObject();
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE", "NO");
        QCOMPARE(c[QStringLiteral("identification_number")].toString(), QStringLiteral("830037946"));
        QVERIFY(!c.contains(QStringLiteral("dv")));
        QCOMPARE(c[QStringLiteral("name")].toString(), QStringLiteral("CONSTRUCCIONES BOGOTÁ LTDA"));
    }

    // Invoice discount 10 % and line discount 20 %: 72 % remains, 28.00 given.
    void descuentoCombinado()
    {
        DocumentoFE d = doc();
        d.datos[0]["DTOPORC"] = 10.0;
        d.datos[0]["DTOITPORC"] = 20.0;
        const QJsonObject a =
            compuesto(d)[QStringLiteral("items")].toArray().at(0)[QStringLiteral("allowance_charges")].toArray().at(0).toObject();
        QCOMPARE(a[QStringLiteral("multiplier_factor_numeric")].toDouble(), 28.0);
        QCOMPARE(a[QStringLiteral("amount")].toDouble(), 42000.0);
        QVERIFY(ComposicionFE::factura_plemsi(d).contains(QStringLiteral("\"multiplier_factor_numeric\":28.00,")));
    }

    // A negative extra value: an allowance with the POS key, the total alone without it; a
    // positive one: a charge on the invoice total without it (a tip with the tip key).
    void valorExtra()
    {
        DocumentoFE d = doc();
        for (QVariantMap &f : d.datos) f["EXTRA"] = -1000.0;
        QJsonObject j = compuesto(d);
        QVERIFY(!j.contains(QStringLiteral("generalAllowances")));
        QCOMPARE(j[QStringLiteral("allowanceTotal")].toDouble(), 1000.0);
        x.e.configure("FACTURACION", "POS", "DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA", "SI");
        QVERIFY(ComposicionFE::factura_plemsi(d).contains(
            QStringLiteral("\"generalAllowances\":[\r\n{\r\n\"allowance_charge_reason\":\"Valor Extra\",\r\n"
                           "\"multiplier_factor_numeric\":0.4153,\r\n\"allowance_percent\":0.4153,\r\n\"amount\":1000.00,\r\n"
                           "\"base_amount\":240784.00\r\n}\r\n],")));
        x.e.configure("FACTURACION", "POS", "DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA", "NO");
        for (QVariantMap &f : d.datos) f["EXTRA"] = 2400.0;
        x.e.configure("FACTURACION", "FACTURAS", "PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA", "10");
        const QString t = ComposicionFE::factura_plemsi(d);
        x.e.configure("FACTURACION", "FACTURAS", "PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA", "0");
        QVERIFY2(t.contains(QStringLiteral("\"generalCharges\":[\r\n{\r\n\"allowance_charge_reason\":\"Propina\",\r\n"
                                           "\"multiplier_factor_numeric\":1.01,\r\n\"amount\":2400.00,\r\n\"base_amount\":237384,\r\n"
                                           "\"charge_percent\":1.01\r\n}\r\n],")),
                 qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("\"chargeTotal\":2400,")));
        // A zero base divides nothing.
        for (QVariantMap &f : d.datos) f["TOTALFAC"] = 2400.0;
        QCOMPARE(compuesto(d)[QStringLiteral("generalCharges")].toArray().at(0)[QStringLiteral("charge_percent")].toDouble(), 0.0);
    }

    // An article of an excluded rate with only the bag tax: that object alone in its line.
    void articuloExcluido()
    {
        const QString art = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 ARTI_COD FROM ARTICULO ORDER BY ARTI_COD")).toString();
        x.e.sql("UPDATE ARTICULO SET TAIV_COD = '0' WHERE ARTI_COD = ?", {art});
        DocumentoFE d = doc();
        d.datos[2]["ARTICULO"] = art;
        const QString t = ComposicionFE::factura_plemsi(d);
        QVERIFY(t.contains(QStringLiteral("\"tax_totals\":[\r\n{\r\n\"tax_id\":10,")));
        // No withholdings: the document ends with the tax totals.
        for (QVariantMap &f : d.datos) {
            f["RTEFTEMONTO"] = 0.0;
            f["RTEICAMONTO"] = 0.0;
        }
        QVERIFY(ComposicionFE::factura_plemsi(d).endsWith(QStringLiteral("\"base_unit_measure\":1\r\n}\r\n]\r\n}")));
    }

    // The error precedence: the error list, a bad gateway, the message, the first field in
    // error, the whole answer.
    void textosDeError_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<QString>("texto");
        QTest::newRow("lista") << 502 << "{\"message\":\"m\",\"ErrorMessage\":{\"string\":[\"Regla FAD06\",\"Regla FAJ43\"]}}"
                               << "Regla FAD06\",\"Regla FAJ43\"";
        QTest::newRow("502") << 502 << "{\"message\":\"Bad Gateway\"}"
                             << "Error code 502, bad gateway error. Reintente en unos minutos.";
        QTest::newRow("mensaje") << 422 << "{\"message\":\"The given data was invalid.\",\"errors\":{\"customer.email\":[\"x\"]}}"
                                 << "The given data was invalid.";
        QTest::newRow("campo") << 422 << "{\"errors\":{\"customer.email\":[\"requerido\"]}}" << "customer.email";
        QTest::newRow("todo") << 500 << "Server Error" << "Server Error";
    }
    void textosDeError()
    {
        QFETCH(int, estado);
        QFETCH(QString, respuesta);
        QFETCH(QString, texto);
        QCOMPARE(ProveedorFE::texto_por_reglas(CaminoPlemsiFE::reglas_error(), estado, respuesta), texto);
    }

    // Opening the uncoded demo invoice: the bearer on the client's own request line at the
    // resource, no body in the log, the code of an answer with blanks.
    void aceptada()
    {
        x.server->answer(201, "{\"success\" : true, \"data\": {\"cude\" : \"b11717019ddf6b9c8af301f417c94f3935bd529b0ca329c2a59af41678a5f6130c963d25096970de5ccdff72d5b9eb68\", \"qr\": \"x\"}}");
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), QStringLiteral("b11717019ddf6b9c8af301f417c94f3935bd529b0ca329c2a59af41678a5f6130c963d25096970de5ccdff72d5b9eb68"));
        const testservers::RecordedRequest q = x.server->requests().value(0);
        QCOMPARE(q.requestLine, QStringLiteral("POST /billing/invoice HTTP/1.1"));
        QCOMPARE(q.header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + kToken);
        QCOMPARE(q.header(QStringLiteral("User-Agent")), QStringLiteral("Mozilla/4.0"));
        QVERIFY(q.headerLines().contains(QStringLiteral("Content-Type: application/json")));
        QVERIFY(q.body.startsWith("{\r\n\"prefix\":\"PL\",\r\n\"date\":\"2026-12-01\",\r\n\"time\":\"09:05:07\","));
        const QString l = x.log();
        QVERIFY(l.contains(QStringLiteral("Enviar FACTURA PL000101\r\n")));
        QVERIFY(!l.contains(QStringLiteral("\"prefix\":\"PL\"")));
        QVERIFY(!l.contains(kToken));
        for (const testservers::RecordedRequest &r : x.server->requests()) QCOMPARE(r.repeatedHeaders(), QStringList()); // one header of each name
    }

    // An answer that names the code "cufe" only (data.cufe) is stored as well.
    void codigoComoCufe()
    {
        x.server->answer(201, "{\"success\": true, \"data\": {\"cufe\": \"79f1ebe8dd72d07b7ded4b7951fd6976f257ae39a70e02e9839f83487b3e989fb23f4fcfa7094498620376180487572d\"}}");
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), QStringLiteral("79f1ebe8dd72d07b7ded4b7951fd6976f257ae39a70e02e9839f83487b3e989fb23f4fcfa7094498620376180487572d"));
    }

    // Failures: the rule's text, nothing stored, the point of sale blocked on a failure status,
    // the next opening sends again.
    void fallas_data()
    {
        QTest::addColumn<Answer>("respuesta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("bloqueo");
        Answer lista;
        lista.status = 400;
        lista.body = "{\"success\":false,\"ErrorMessage\":{\"string\":[\"Regla FAD06: NIT no coincide\"]}}";
        QTest::newRow("rechazo") << lista << QStringLiteral("Regla FAD06: NIT no coincide\"") << QStringLiteral("S");
        Answer e502;
        e502.status = 502;
        e502.body = "<html>Bad Gateway</html>";
        e502.contentType = QStringLiteral("text/html");
        QTest::newRow("502") << e502 << QStringLiteral("Error code 502, bad gateway error. Reintente en unos minutos.") << QStringLiteral("S");
        // A gateway that answers with no body at all still gets the bad-gateway text.
        Answer vacio502;
        vacio502.status = 502;
        QTest::newRow("502 sin cuerpo") << vacio502 << QStringLiteral("Error code 502, bad gateway error. Reintente en unos minutos.")
                                        << QStringLiteral("S");
        Answer falso;
        falso.body = "{\"success\":false,\"message\":\"Resolución vencida\"}";
        QTest::newRow("200 sin exito")
            << falso << FamiliaFE::facturas().texto_sin_codigo(QStringLiteral("PL101"), QStringLiteral("Resolución vencida"))
            << QStringLiteral("N");
        Answer basura;
        basura.body = "\x01\x02 garbage";
        basura.contentType = QStringLiteral("application/octet-stream");
        QTest::newRow("basura") << basura
                                << FamiliaFE::facturas().texto_sin_codigo(QStringLiteral("PL101"), QStringLiteral("El servicio respondió 200 con un contenido que no es texto (10 bytes)."))
                                << QStringLiteral("N");
        Answer lenta;
        lenta.delay = 4;
        QTest::newRow("sin respuesta a tiempo") << lenta << QStringLiteral("El servicio no respondió en 2 segundos.") << QStringLiteral("S");
    }
    void fallas()
    {
        QFETCH(Answer, respuesta);
        QFETCH(QString, mensaje);
        QFETCH(QString, bloqueo);
        x.server->setAnswers({respuesta});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        // The transport's reason may carry the client's own detail after it.
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        QVERIFY2(x.e.dialogs->texts().at(0).startsWith(mensaje), qPrintable(x.e.dialogs->texts().at(0)));
        QCOMPARE(x.codigo(), QString());
        QCOMPARE(x.bloqueo(), bloqueo);
        // After a send left without its answer it goes again unasked: the provider refuses a
        // second copy of a document it holds.
        const bool perdido = QByteArray(QTest::currentDataTag()) == "sin respuesta a tiempo";
        x.e.dialogs->clear();
        x.e.dialogs->answers = {DialogService::Yes};
        Answer ok;
        ok.body = "{\"success\":true,\"cude\":\"76d95ab43cef5d32ef36f782fce2c7add3b2dd9c40a9d03609093f29c86dffcd5529607a46d7a16b16305971cf5bfa80\"}";
        x.server->setAnswers({ok});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        if (perdido) QCOMPARE(x.e.dialogs->texts(), QStringList());
        QCOMPARE(x.server->requests().size(), 2);
        QCOMPARE(x.codigo(), QStringLiteral("76d95ab43cef5d32ef36f782fce2c7add3b2dd9c40a9d03609093f29c86dffcd5529607a46d7a16b16305971cf5bfa80"));
    }

    // A second send of a document the provider holds is refused as "Documento duplicado": the
    // code that answer names is stored once and the user told, with no point-of-sale block; an
    // answer without a code (or with one of another form) stores nothing and says so.
    void duplicado_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensaje");
        const QByteArray c = "3a0f6c1d9b2e4f5a6b7c8d9e0f1a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c";
        const QString guardado = QStringLiteral("La Factura electrónica PL101: el proveedor PLEMSI ya tenía el documento (Documento duplicado); "
                                                "se guardó el código único que tiene registrado y no se registró otro documento.");
        QTest::newRow("codigo en cude") << "{\"success\":false,\"ErrorMessage\":{\"string\":[\"Documento duplicado\"]},\"data\":{\"cude\":\"" + c + "\"}}"
                                        << QString::fromLatin1(c) << guardado;
        QTest::newRow("codigo en el texto") << "{\"success\":false,\"ErrorMessage\":{\"string\":[\"Documento duplicado con CUFE " + c + "\"]}}"
                                            << QString::fromLatin1(c) << guardado;
        QTest::newRow("sin codigo") << QByteArray("{\"success\":false,\"ErrorMessage\":{\"string\":[\"Documento duplicado\"]}}") << QString()
                                    << QStringLiteral("La Factura electrónica PL101: el proveedor PLEMSI ya tiene el documento (Documento duplicado) pero "
                                                      "no devolvió su código único, que no se guardó. No se registró otro documento; el código único "
                                                      "está en el portal del proveedor.");
        QTest::newRow("codigo sin forma") << QByteArray("{\"ErrorMessage\":{\"string\":[\"Documento duplicado\"]},\"cude\":\"ABC-1\"}") << QString()
                                          << FamiliaFE::facturas().texto_codigo_sin_forma(QStringLiteral("PL101"), QStringLiteral("ABC-1"));
    }
    void duplicado()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, codigo);
        QFETCH(QString, mensaje);
        Answer a;
        a.status = 400;
        a.body = cuerpo;
        x.server->setAnswers({a});
        QCOMPARE(x.abra_factura().estado, codigo.isEmpty() ? ResultadoFE::Rechazado : ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), codigo);
        QCOMPARE(x.e.dialogs->texts(), QStringList{mensaje});
        QCOMPARE(x.bloqueo(), QStringLiteral("N"));
        QCOMPARE(x.server->requests().size(), 1);
    }

    // In contingency without the caller's permission the path does not run.
    void contingenciaSinPermiso()
    {
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_CONTINGENCIA = 'S' WHERE TIDO_COD = 31 AND PREF_PRE = 'PL'");
        QCOMPARE(x.abra_factura().estado, ResultadoFE::SinCamino);
        QCOMPARE(x.server->requests().size(), 0);
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_CONTINGENCIA = 'N' WHERE TIDO_COD = 31 AND PREF_PRE = 'PL'");
    }
};

QTEST_GUILESS_MAIN(TstCaminoPlemsi)
#include "tst_caminoplemsi.moc"
