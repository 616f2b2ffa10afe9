// The DIANVELMORA path against an HTTPS stand-in on 127.0.0.1: the composed document against a
// hand-made one, the cases of its members (the test-mode number, dv for legal persons only, the
// responsibility table, exempt-only and empty tax totals), the client's own request line with
// the bearer added, the code read from the answer's member, and the failures.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/caminodianvelmora.h"

using namespace proveedoresweb;
// Lets a complete server reply be a column of the fallas table, since Qt Test keeps column values
// in QVariants.
Q_DECLARE_METATYPE(Answer)

namespace {
// Stored in AUTO_TOKENPSW for real openings and set in doc() for direct composition; aceptada
// expects it after "Bearer " and absent from the log.
const QString kToken = QStringLiteral("Tok-Dianvelmora-6060");
}

// One fixture is shared by all slots, and its database changes persist from test to test. init()
// resets only the invoice code, the block, the dialogs and the recorded requests, so a test that
// changes the buyer or the address has to restore it itself.
class TstCaminoDianvelmora : public QObject
{
    Q_OBJECT
    Fixtura x;

    // Gives each composition test its own copy, so rows and mode can be overwritten freely. Buyer
    // data such as the kind of person is not set here; casos changes it in TERCEROS.
    DocumentoFE doc() const
    {
        DocumentoFE d = x.documento(QStringLiteral("DV"), QStringLiteral("DIANVELMORA"), QStringLiteral("18764000000004"));
        d.token_clave = kToken;
        return d;
    }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("DV"), QStringLiteral("DIANVELMORA"));
        // The address holds the full path, and aceptada expects that same path in the request
        // line.
        x.e.env->companySql("UPDATE AUTORIZACIONES SET AUTO_TOKENPSW = ?, AUTO_URL = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'DV'",
                            {kToken, x.server->url(QStringLiteral("/api/ubl2.1/invoice"))});
        // With this key on, a failure status blocks the point of sale, which the "S" rows of
        // fallas rely on.
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "SI");
    }
    void cleanupTestCase() { x.cierre(); }
    // Runs before every test function and every data row. Without clearing FACT_CUFE, an invoice
    // accepted by one row would already count as coded in the next and nothing would be sent.
    void init()
    {
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.e.env->companySql("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = ?", {x.id.toLongLong()});
        x.e.env->companySql("UPDATE PUNTO_VENTA SET PTVT_BLOQFE = 'N'");
    }

    void documento()
    {
        // Compares raw text, so line breaks, member order and number formats must match the
        // hand-made document too.
        QCOMPARE(ComposicionFE::factura_dianvelmora(doc()), Fixtura::esperado(QStringLiteral("DV101.json")));
    }

    // The number in test mode, the buyer's kind, the responsibility table.
    void casos_data()
    {
        QTest::addColumn<bool>("prueba");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("tipo_id");
        QTest::addColumn<QString>("responsabilidad");
        QTest::addColumn<QString>("numero_esperado");
        QTest::addColumn<bool>("con_dv");
        QTest::addColumn<QString>("organizacion");
        QTest::addColumn<QString>("liability");
        // In test mode the number loses its leading zeros and gets a 9 in front: 000123 becomes
        // 9123, whereas the production row below gives 123.
        QTest::newRow("prueba") << true << "000123" << "J" << "O-23" << "9123" << true << "1" << "14";
        QTest::newRow("produccion") << false << "000123" << "J" << "O-47" << "123" << true << "1" << "112";
        // A natural person ("N") gets organization 2 and no dv member at all; the "J" rows get
        // organization 1 with dv.
        QTest::newRow("persona natural") << false << "000101" << "N" << "R-99-PN" << "101" << false << "2" << "117";
        // A responsibility without an entry in the table is passed through unchanged, so O-99
        // comes out as O-99, and an empty one stays empty.
        QTest::newRow("fuera de la tabla") << false << "000101" << "J" << "O-99" << "101" << true << "1" << "O-99";
        QTest::newRow("vacia") << false << "000101" << "J" << "" << "101" << true << "1" << "";
    }
    void casos()
    {
        QFETCH(bool, prueba);
        QFETCH(QString, numero);
        QFETCH(QString, tipo_id);
        QFETCH(QString, responsabilidad);
        QFETCH(QString, numero_esperado);
        QFETCH(bool, con_dv);
        QFETCH(QString, organizacion);
        QFETCH(QString, liability);
        // The buyer's kind and responsibility are changed in the database because the composer
        // does not get them from the fields set here; number and mode are set on the document
        // itself.
        x.e.env->companySql("UPDATE TERCEROS SET TERC_TIPOID = ?, TERC_RESPRUT = ? WHERE TERC_NIT = '900555111'", {tipo_id, responsabilidad});
        DocumentoFE d = doc();
        d.modo_debug = prueba;
        d.numero = numero;
        const QString texto = ComposicionFE::factura_dianvelmora(d);
        // Restored before the first check, because a failed QVERIFY or QCOMPARE returns at once
        // and would leave the changed buyer to the following rows and tests.
        x.e.env->companySql("UPDATE TERCEROS SET TERC_TIPOID = 'J', TERC_RESPRUT = 'O-23' WHERE TERC_NIT = '900555111'");
        // Checked on the text because the number must be written unquoted and without zeros at
        // this exact place; JSON does not allow a number such as 000123.
        QVERIFY(texto.startsWith(QStringLiteral("\r\n{\r\n\"number\":") + numero_esperado + QStringLiteral(",\r\n")));
        const QJsonObject j = Fixtura::json(texto);
        const QJsonObject c = j[QStringLiteral("customer")].toObject();
        // Presence is what counts here: for a natural person the member must be missing, not
        // empty.
        QCOMPARE(c.contains(QStringLiteral("dv")), con_dv);
        QCOMPARE(c[QStringLiteral("type_organization_id")].toString(), organizacion);
        QCOMPARE(c[QStringLiteral("type_liability_id")].toString(), liability);
    }

    // Exempt lines only: the exempt object alone; no base at all: an empty array.
    void totalesDeImpuestos()
    {
        DocumentoFE d = doc();
        // Clears both taxed bases in every row and leaves only the exempt one, so a single object
        // with percent 0 is expected.
        for (QVariantMap &f : d.datos) {
            f["SUMA1"] = 0.0;
            f["SUMA2"] = 0.0;
            f["SUMAEX"] = 1200.5;
        }
        QString t = ComposicionFE::factura_dianvelmora(d);
        // Matched as text since parsing would hide the formats: the amount is written 0.00, the
        // percentage 0 and the base 1200.5. Including with_holding in the match proves that no
        // second object follows.
        QVERIFY2(t.contains(QStringLiteral("\"tax_totals\":[\r\n{\r\n\"tax_id\":1,\r\n\"tax_amount\":0.00,\r\n\"percent\":0,\r\n"
                                           "\"taxable_amount\":1200.5\r\n}\r\n],\r\n\"with_holding")),
                 qPrintable(t));
        // Works on the same document, whose taxed bases are still zero, so now no base of any kind
        // is left.
        for (QVariantMap &f : d.datos) f["SUMAEX"] = 0.0;
        t = ComposicionFE::factura_dianvelmora(d);
        QVERIFY(t.contains(QStringLiteral("\"tax_totals\":[],\r\n\"with_holding")));
    }

    // A line of quantity zero divides nothing by zero.
    void cantidadCero()
    {
        DocumentoFE d = doc();
        // Row 1 is the second invoice line, and the value checked is the per-unit amount of that
        // line's second tax.
        d.datos[1]["CANT"] = 0.0;
        const QJsonArray l = Fixtura::json(ComposicionFE::factura_dianvelmora(d))[QStringLiteral("invoice_lines")].toArray();
        QCOMPARE(l.at(1)[QStringLiteral("tax_totals")].toArray().at(1)[QStringLiteral("per_unit_amount")].toDouble(), 0.0);
    }

    // The client's own request line, user agent and Accept with the bearer and the JSON type;
    // the code from its member, with blanks, before the QR text.
    void aceptada()
    {
        x.server->answer(200, "{\"is_valid\": true, \"cufe\" : \"c03fe316c05f0f653e6c9bd35e25e3d9bf4b604452ff2115a68a79365bf21f090f7362c07aff33374cb7928970147959\",\n \"QRStr\": \"https://qr\"}");
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), QStringLiteral("c03fe316c05f0f653e6c9bd35e25e3d9bf4b604452ff2115a68a79365bf21f090f7362c07aff33374cb7928970147959"));
        const testservers::RecordedRequest q = x.server->requests().value(0);
        QCOMPARE(q.requestLine, QStringLiteral("POST /api/ubl2.1/invoice HTTP/1.1"));
        QCOMPARE(q.header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + kToken);
        QCOMPARE(q.header(QStringLiteral("User-Agent")), QStringLiteral("Mozilla/4.0"));
        QCOMPARE(q.header(QStringLiteral("Accept")), QStringLiteral("*.*"));
        QVERIFY(q.headerLines().contains(QStringLiteral("Content-Type: application/json")));
        QCOMPARE(q.header(QStringLiteral("Content-Length")), QString::number(q.body.size()));
        // The body begins with a line break, and the number goes out as 101; the log heading below
        // keeps the padded DV000101.
        QVERIFY(q.body.startsWith("\r\n{\r\n\"number\":101,\r\n\"prefix\":\"DV\","));
        const QString l = x.log();
        QVERIFY(l.contains(QStringLiteral("Enviar FACTURA DV000101\r\n")));
        QVERIFY(l.contains(QStringLiteral("\"invoice_lines\":[")));
        // The body may be logged, but the token, which travels in the Authorization header, must
        // not be.
        QVERIFY(!l.contains(kToken));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        // The bearer and the JSON type join the headers the client sends by itself, which is where
        // a name could end up twice.
        for (const testservers::RecordedRequest &r : x.server->requests()) QCOMPARE(r.repeatedHeaders(), QStringList()); // one header of each name
    }

    // A code not of a CUFE's form (96 lower-case hexadecimal characters) is reported, not stored.
    void codigoSinForma_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::newRow("texto") << QStringLiteral("cufe-de-prueba-0001");
        // Sixteen characters repeated six times give the right length of 96, so only the upper
        // case can cause the refusal. The next row has the right alphabet but is one character
        // short.
        QTest::newRow("mayusculas") << QStringLiteral("ABCDEF0123456789").repeated(6);
        QTest::newRow("95") << QStringLiteral("abcdef0123456789").repeated(6).left(95);
    }
    void codigoSinForma()
    {
        QFETCH(QString, codigo);
        // The reply has status 200 and is_valid true, so the form of the code is the only reason
        // left to reject it.
        x.server->answer(200, QStringLiteral("{\"is_valid\": true, \"cufe\": \"%1\"}").arg(codigo).toUtf8());
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        QCOMPARE(x.codigo(), QString());
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        // The message must quote the rejected code, so the user can see what the service returned
        // even though it was not stored.
        QVERIFY2(x.e.dialogs->texts().first().contains(QStringLiteral("no es válido y no se guardó: ") + codigo),
                 qPrintable(x.e.dialogs->texts().first()));
    }

    // Every failure: the user is told why (a refusal decoded), nothing is stored, the point of
    // sale is blocked on a failure status, and the next opening sends again.
    void fallas_data()
    {
        QTest::addColumn<Answer>("respuesta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("bloqueo");
        Answer rechazo;
        rechazo.status = 422;
        rechazo.body = "{\"message\":\"El NIT &lt;900555111&gt; no es v\\u00e1lido\"}";
        // A JSON refusal is shown as its message text.
        QTest::newRow("rechazo") << rechazo << QStringLiteral("El NIT <900555111> no es válido")
                                 << QStringLiteral("S");
        Answer e500;
        e500.status = 500;
        e500.body = "Internal Server Error";
        e500.contentType = QStringLiteral("text/plain");
        QTest::newRow("500") << e500 << QStringLiteral("Internal Server Error") << QStringLiteral("S");
        // Keeps the default status, so this is a reply without a usable code rather than a failure
        // status, and the point of sale must stay unblocked.
        Answer basura;
        basura.body = "<html>no es JSON";
        basura.contentType = QStringLiteral("text/html");
        QTest::newRow("basura") << basura << FamiliaFE::facturas().texto_sin_codigo(QStringLiteral("DV101"), QStringLiteral("<html>no es JSON"))
                                << QStringLiteral("N");
        Answer sin_codigo;
        sin_codigo.status = 201;
        sin_codigo.body = "{\"is_valid\": true, \"cufe\":\"\"}";
        QTest::newRow("sin codigo") << sin_codigo
                                    << FamiliaFE::facturas().texto_sin_codigo(QStringLiteral("DV101"),
                                                                              QStringLiteral("{\"is_valid\": true, \"cufe\":\"\"}"))
                                    << QStringLiteral("N");
        Answer lenta;
        // Longer than the client waits. The empty expected message makes fallas check only that
        // the text mentions "segundos".
        lenta.delay = 4;
        lenta.body = "{\"cufe\":\"tarde\"}";
        QTest::newRow("sin respuesta a tiempo") << lenta << QString() << QStringLiteral("S");
    }
    void fallas()
    {
        QFETCH(Answer, respuesta);
        QFETCH(QString, mensaje);
        QFETCH(QString, bloqueo);
        x.server->setAnswers({respuesta});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        QCOMPARE(x.codigo(), QString());
        const QStringList t = x.e.dialogs->texts();
        // The size is checked before t.at(0) is read, and it also proves that one failure does not
        // produce two messages.
        QCOMPARE(t.size(), 1);
        if (mensaje.isEmpty())
            QVERIFY2(t.at(0).contains(QStringLiteral("segundos")), qPrintable(t.at(0)));
        else
            QCOMPARE(t.at(0), mensaje);
        QCOMPARE(x.bloqueo(), bloqueo);
        // Sent again at the next opening.
        x.server->answer(201, "{\"cufe\":\"3c40e2318c5e7c9cad43f15c926bc740233534ee66e037aa34c86307f9d6aa017f9ba56461ad67c4755ead6ba4e32fd6\"}");
        // After the rows with "S" the block is still set, yet the pending invoice is sent and
        // accepted.
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), QStringLiteral("3c40e2318c5e7c9cad43f15c926bc740233534ee66e037aa34c86307f9d6aa017f9ba56461ad67c4755ead6ba4e32fd6"));
    }

    // A broken exchange: no service listening.
    void sinServicio()
    {
        // Nothing is expected to listen on port 1, so the connection itself fails and no HTTP
        // status exists. Only a non-empty message is required, not a particular wording.
        x.e.env->companySql("UPDATE AUTORIZACIONES SET AUTO_URL = 'https://127.0.0.1:1/api' WHERE TIDO_COD = 31 AND PREF_PRE = 'DV'");
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        QVERIFY(!x.e.dialogs->texts().at(0).isEmpty());
        QCOMPARE(x.codigo(), QString());
        // Puts back the address written by initTestCase, which init() does not restore.
        x.e.env->companySql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'DV'",
                            {x.server->url(QStringLiteral("/api/ubl2.1/invoice"))});
    }
};

// Needs no display, as it creates a QCoreApplication. The .moc include below supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TstCaminoDianvelmora)
#include "tst_caminodianvelmora.moc"
