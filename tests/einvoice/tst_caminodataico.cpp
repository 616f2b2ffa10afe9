// The DATAICO path against an HTTPS stand-in on 127.0.0.1: the composed document against a
// hand-made one, the cases of its members (test and production, charges, item taxes), the
// request on the wire, the code and identifier stored in one update, and every failure storing
// nothing, telling the user why and sending again at the next opening.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/caminodataico.h"

using namespace proveedoresweb;
// Registers Answer with Qt's meta-type system so that a whole server reply can be stored in a
// QVariant, which is how addColumn<Answer> and QFETCH carry it from fallas_data to fallas.
Q_DECLARE_METATYPE(Answer)

namespace {
// One token serves three checks: initTestCase stores it in AUTO_TOKENPSW for real openings, doc()
// puts it in the hand-built document, and aceptada expects it in the auth-token header but nowhere
// in the log.
const QString kToken = QStringLiteral("Tok-Dataico-5150");
}

// All slots share one fixture, so the demo invoice, its authorization row and the server outlive
// each test. The composition tests call ComposicionFE directly on a document from doc(); the
// others go through abra_factura and check the database, the dialogs and the recorded requests.
class TstCaminoDataico : public QObject
{
    Q_OBJECT
    Fixtura x;

    // Returns a new document by value, so a test can switch its mode or overwrite its rows without
    // affecting the next one.
    DocumentoFE doc() const
    {
        DocumentoFE d = x.documento(QStringLiteral("DA"), QStringLiteral("DATAICO"), QStringLiteral("18764000000003"));
        d.token_empresa = QStringLiteral("demo-cuenta-dataico");
        d.token_clave = kToken;
        return d;
    }
    // Reads the identifier straight from the database. A NULL column becomes an empty string,
    // which is what fallas compares against to prove nothing was stored.
    QString uuid() const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT FACT_UUID FROM FACTURAS WHERE FACT_ID = ?"), {x.id.toLongLong()}).toString();
    }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("DA"), QStringLiteral("DATAICO"));
        x.e.env->companySql("UPDATE AUTORIZACIONES SET AUTO_TOKENPSW = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'DA'", {kToken});
        // The blocking key must be on, otherwise the rows of fallas that expect "S" could not see
        // the point of sale blocked.
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "SI");
    }
    void cleanupTestCase() { x.cierre(); }
    // Qt Test runs this before every test function and again before every data row. Clearing the
    // code is what makes the next opening send, since a coded invoice answers YaCodificado.
    // Resetting the block to 'N' means that an "S" read later comes from the current row and not
    // from an earlier failure.
    void init()
    {
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.e.env->companySql("UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_UUID = NULL WHERE FACT_ID = ?", {x.id.toLongLong()});
        x.e.env->companySql("UPDATE PUNTO_VENTA SET PTVT_BLOQFE = 'N'");
    }

    // Member by member against the document written by hand; test mode changes only "env".
    void documento()
    {
        const QString esperado = Fixtura::esperado(QStringLiteral("DA101.json"));
        // The comparison is on raw text, so the order of members, the spacing and the number
        // formats count as well as the values.
        QCOMPARE(ComposicionFE::factura_dataico(doc()), esperado);
        DocumentoFE d = doc();
        d.modo_debug = true;
        // replace() changes the string it is called on, hence the copy of esperado.
        QCOMPARE(ComposicionFE::factura_dataico(d),
                 QString(esperado).replace(QStringLiteral("\"env\":\"PRODUCCION\""), QStringLiteral("\"env\":\"PRUEBAS\"")));
    }

    // Charges absent, one or two (the discount first); one, two or three taxes of an item.
    void casos_data()
    {
        QTest::addColumn<double>("descuento");
        QTest::addColumn<double>("adicional");
        // bolsa_licor goes to the second item only, whereas the discount and the additional value
        // belong to the whole invoice.
        QTest::addColumn<double>("bolsa_licor");
        QTest::addColumn<QStringList>("cargos");
        QTest::addColumn<QStringList>("impuestos_licor");
        QTest::newRow("sin cargos") << 0.0 << 0.0 << 0.0 << QStringList() << QStringList{"IVA", "IMP_CONSUMO_LICOR"};
        QTest::newRow("solo adicional") << 0.0 << 5000.0 << 0.0 << QStringList{"Valor Adicional"} << QStringList{"IVA", "IMP_CONSUMO_LICOR"};
        QTest::newRow("los dos") << 10000.0 << 5000.0 << 0.0 << QStringList{"Descuento", "Valor Adicional"}
                                 << QStringList{"IVA", "IMP_CONSUMO_LICOR"};
        // The 60.0 bag tax adds a third category after the other two; in the rows above it is 0.0
        // and the category must be left out rather than listed with a zero amount.
        QTest::newRow("tres impuestos") << 10000.0 << 0.0 << 60.0 << QStringList{"Descuento"}
                                        << QStringList{"IVA", "IMP_CONSUMO_LICOR", "IMP_BOLSA_PLASTICA"};
    }
    void casos()
    {
        QFETCH(double, descuento);
        QFETCH(double, adicional);
        QFETCH(double, bolsa_licor);
        QFETCH(QStringList, cargos);
        QFETCH(QStringList, impuestos_licor);
        DocumentoFE d = doc();
        // The invoice-level amounts are written to every row of datos, so the result does not
        // depend on which row the composer reads them from.
        for (QVariantMap &f : d.datos) {
            f["DTOMONTO"] = descuento;
            f["ADICIONAL"] = adicional;
        }
        // Row 1 of datos is the second item, the same one read back below with at(1).
        d.datos[1]["IMPBOLSA"] = bolsa_licor;
        const QJsonObject factura = Fixtura::json(ComposicionFE::factura_dataico(d))[QStringLiteral("invoice")].toObject();
        QStringList c;
        for (const QJsonValue &v : factura[QStringLiteral("charges")].toArray()) c << v[QStringLiteral("reason")].toString();
        QCOMPARE(c, cargos);
        // Needed besides the list comparison: a missing member and an empty array both read as an
        // empty list, and without charges the member itself must be absent.
        QCOMPARE(factura.contains(QStringLiteral("charges")), !cargos.isEmpty());
        QStringList t;
        for (const QJsonValue &v : factura[QStringLiteral("items")].toArray().at(1)[QStringLiteral("taxes")].toArray())
            t << v[QStringLiteral("tax-category")].toString();
        QCOMPARE(t, impuestos_licor);
    }

    // Opening the uncoded demo invoice: the request exactly on the wire, the code and the
    // identifier read from an answer with blanks and in another order, stored together.
    void aceptada()
    {
        x.server->answer(201, "{ \"uuid\" : \"8f1c-uuid-77\", \"items\": [ {\"sku\": \"DEMO-01\"} ],\n  \"cufe\" : \"b8e55694162014b2efd71fe3d5cc3d271fe7b9a26bc7d0476df517398aa6a8859f0697aff0a8328a81949b0cf6b9f1b3\", "
                              "\"number\": 101 }");
        const ResultadoFE r = x.abra_factura();
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), QStringLiteral("b8e55694162014b2efd71fe3d5cc3d271fe7b9a26bc7d0476df517398aa6a8859f0697aff0a8328a81949b0cf6b9f1b3"));
        QCOMPARE(uuid(), QStringLiteral("8f1c-uuid-77"));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        // value(0) yields an empty request when none arrived, so a missing send shows up as a
        // failed comparison on the request line instead of an out-of-range access.
        const testservers::RecordedRequest q = x.server->requests().value(0);
        QCOMPARE(q.requestLine, QStringLiteral("POST /direct/dataico_api/v2/invoices HTTP/1.1"));
        // Compared as an ordered list, so an extra, missing or moved header fails. Content-Length
        // is counted on the raw bytes, where an accented letter takes two in UTF-8.
        QCOMPARE(q.headerLines(),
                 (QStringList{QStringLiteral("Host: 127.0.0.1:%1").arg(x.server->port()), QStringLiteral("auth-token: ") + kToken,
                              QStringLiteral("Content-Type: application/json"),
                              QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)"),
                              QStringLiteral("Content-Length: %1").arg(q.body.size()), QStringLiteral("Connection: Keep-Alive"),
                              QStringLiteral("Cache-Control: no-cache")}));
        const QJsonObject cuerpo = Fixtura::json(QString::fromUtf8(q.body));
        // The body carries the plain number 101, while the log heading checked below shows it
        // padded as DA000101.
        QCOMPARE(cuerpo[QStringLiteral("invoice")][QStringLiteral("number")].toInt(), 101);
        QCOMPARE(cuerpo[QStringLiteral("invoice")][QStringLiteral("numbering")][QStringLiteral("prefix")].toString(), QStringLiteral("DA"));
        QCOMPARE(cuerpo[QStringLiteral("invoice")][QStringLiteral("items")].toArray().size(), 2);
        const QString l = x.log();
        QVERIFY(l.contains(QStringLiteral("Enviar FACTURA DA000101\r\n")));
        // The account member has to appear in the log, which shows that the body was logged, while
        // the account text and the token must not.
        QVERIFY(l.contains(QStringLiteral("\"dataico_account_id\":\"")));
        QVERIFY(!l.contains(kToken));
        QVERIFY(!l.contains(QStringLiteral("demo-cuenta-dataico")));
        // Coded: the next opening sends nothing.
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
        Answer rechazo;
        rechazo.status = 400;
        // The entities must be decoded for the user: &quot;DA101&quot; is shown as "DA101". The
        // rest of the body is shown as it came, JSON braces included.
        rechazo.body = "{\"errors\":[{\"error\":\"La factura &quot;DA101&quot; ya existe\"}]}";
        QTest::newRow("rechazo") << rechazo << QStringLiteral("{\"errors\":[{\"error\":\"La factura \"DA101\" ya existe\"}]}")
                                 << QStringLiteral("S");
        Answer e500;
        e500.status = 500;
        e500.body = "Internal Server Error";
        e500.contentType = QStringLiteral("text/plain");
        QTest::newRow("500") << e500 << QStringLiteral("Internal Server Error") << QStringLiteral("S");
        // The status stays at Answer's default. The reply is no failure status, so the missing
        // code is reported but the point of sale stays open ("N").
        Answer basura;
        basura.body = "<html>no es JSON";
        basura.contentType = QStringLiteral("text/html");
        QTest::newRow("basura") << basura << FamiliaFE::facturas().texto_sin_codigo(QStringLiteral("DA101"), QStringLiteral("<html>no es JSON"))
                                << QStringLiteral("N");
        Answer sin_codigo;
        sin_codigo.status = 201;
        // An identifier without a code is not kept: fallas also expects FACT_UUID to be empty, so
        // u-1 must not be stored on its own.
        sin_codigo.body = "{\"cufe\":\"\",\"uuid\":\"u-1\"}";
        QTest::newRow("sin codigo") << sin_codigo
                                    << FamiliaFE::facturas().texto_sin_codigo(QStringLiteral("DA101"), QStringLiteral("{\"cufe\":\"\",\"uuid\":\"u-1\"}"))
                                    << QStringLiteral("N");
        Answer lenta;
        // The delay outlasts the client's wait, so the code in the late body must never reach the
        // invoice. The empty message tells fallas to look for the word "segundos" instead of an
        // exact text.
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
        const ResultadoFE r = x.abra_factura();
        QCOMPARE(r.estado, ResultadoFE::Rechazado);
        QCOMPARE(x.codigo(), QString());
        QCOMPARE(uuid(), QString());
        const QStringList t = x.e.dialogs->texts();
        // Exactly one message is allowed, and checking the size first also protects the t.at(0)
        // below, because QCOMPARE leaves the function on failure.
        QCOMPARE(t.size(), 1);
        if (mensaje.isEmpty())
            QVERIFY2(t.at(0).contains(QStringLiteral("segundos")), qPrintable(t.at(0)));
        else
            QCOMPARE(t.at(0), mensaje);
        QCOMPARE(x.bloqueo(), bloqueo);
        // Sent again at the next opening.
        Answer ok;
        ok.body = "{\"cufe\":\"97545cefb2625bcf4ce63bac3997cb0b5d147b3b85855efb3298c8c4ba0e94426026ee94eeaaaf5db9ddd60fb65a1272\",\"uuid\":\"u-2\"}";
        x.server->setAnswers({ok});
        // In the rows that expect "S" the point of sale is still blocked at this moment, so this
        // also shows that the block does not stop the pending invoice from being sent.
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), QStringLiteral("97545cefb2625bcf4ce63bac3997cb0b5d147b3b85855efb3298c8c4ba0e94426026ee94eeaaaf5db9ddd60fb65a1272"));
    }

    // Without an address nothing is sent, logged or stored.
    void sinDireccion()
    {
        x.e.env->companySql("UPDATE AUTORIZACIONES SET AUTO_URL = '' WHERE TIDO_COD = 31 AND PREF_PRE = 'DA'");
        // Earlier tests have written to this log; removing it first makes an empty log mean that
        // this opening wrote nothing.
        QFile::remove(ExchangeLog::path(FamiliaFE::facturas().archivo_log()));
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        QCOMPARE(x.server->requests().size(), 0);
        QCOMPARE(x.log(), QString());
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        // init() does not touch AUTO_URL, so the address is put back here for whatever test runs
        // afterwards.
        x.e.env->companySql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'DA'",
                            {x.server->url(QStringLiteral("/"))});
    }
};

// Runs on a QCoreApplication, so no display is needed; user messages are read back from
// x.e.dialogs. The .moc include is required because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TstCaminoDataico)
#include "tst_caminodataico.moc"
