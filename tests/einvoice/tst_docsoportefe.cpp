// The purchase-side electronic documents opened as their print forms open them
// (FormaImprCompra::envie): the dispatch by key per kind, the send gates (annulled, the automatic
// key, a return or credit note whose adjusted document has no code, a credit note without
// tokens), the numbering of the adjusted document (a return by its invoice's, a credit note by
// its TIPODS), the stand-in client library (its arguments, answer lines, code stored once) and
// FACTURA1 on an HTTPS stand-in (two requests, secrets out of the log, "Factura existente").

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/bibliotecafe.h"
#include "einvoice/caminofacturatech.h"
#include "einvoice/facturafe.h"
#include "platform/apppath.h"
#include "purchasedocs/formaimprcompra.h"
#include "purchasedocs/imprfacturac.h"
#include "shell/tipodocumento.h"

#include <QCryptographicHash>
#include <QDir>

using namespace proveedoresweb;
// QTest keeps data columns as metatypes, so the std::optional<QString> column of camino_data needs
// this declaration, which has to stand outside any namespace. The optional keeps "no route"
// (nullopt) apart from "the route of the empty key" (an empty string).
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// A filler code with the same 96 characters as kCuds. Tests give each document its own letter, so
// a comparison shows whose code was stored: in biblioteca_devolucion the invoice holds 'c' and the
// return must end with 'd', not with its invoice's.
QString cuds(char c)
{
    return QString(96, QLatin1Char(c));
}
const QString kCuds = QStringLiteral("6835b6d5962d64a9e8f5d83c1435128e132800735131e6bb3414016142dd82a2b66e9ce0340323c8c6a438477ecaa1b4");
// Plain HTTP answer for the FACTURA1 tests. The body goes out exactly as given, so a test may also
// pass text that is not JSON, or any other status.
Answer json(const QByteArray &cuerpo, int status = 200)
{
    Answer a;
    a.status = status;
    a.body = cuerpo;
    return a;
}
const Answer kLogin = json("{\"token\" : \"tok-ds-4242\"\n}");
// Built from kCuds, so it must stay below it: constants of one source file are initialised from
// top to bottom, and a move above kCuds would join an empty code.
const Answer kValido = json("{\"Valido\" : \"true\", \"cufe\" : \"" + kCuds.toLatin1() + "\", \"error\" : \"\"}");

// FACTURATECH's support-document service answers.
Answer soap(const QByteArray &cuerpo, int status = 200)
{
    Answer a;
    a.status = status;
    a.contentType = QStringLiteral("text/xml");
    // The body is placed in the envelope as it comes, without escaping. A caller that wants a "<"
    // or "&" inside a value writes the entity itself, as the refused upload in
    // facturatech_fallas_data does with "&lt;inválido&gt;".
    a.body = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:respuesta><return>" +
             cuerpo + "</return></ns1:respuesta></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return a;
}
QByteArray elemento(const char *nombre, const QByteArray &valor)
{
    return QByteArray("<") + nombre + " xsi:type=\"xsd:string\">" + valor + "</" + nombre + ">";
}
// With no third argument the transaccionID element is still written, but empty. The state answers
// use it so, and facturatech_firmado_antes relies on it: there the transaction can only come from
// the text of the message.
Answer respuesta_ds(const QByteArray &codigo, const QByteArray &mensaje, const QByteArray &transaccion = {})
{
    return soap(elemento("code", codigo) + elemento("message", mensaje) + elemento("transaccionID", transaccion));
}
// The transaction TX-991 given here has to come back in the body of the next request, the state
// query; facturatech_envio and facturatech_fallas look for it there.
const Answer kSubidaDS = respuesta_ds("200", "Documento recibido", "TX-991");
const Answer kCudsDS = soap(elemento("resourceData", kCuds.toLatin1()));
// The password holds "&", "<" and ">" so that its raw form and its escaped form differ. The tests
// can then look for both in the log, besides its hash.
const QString kClaveFT = QStringLiteral("Clave&<FT>-77");
} // namespace

// One Fixtura, with its database and HTTPS server, serves all the tests, so what one test changes
// is still there for the next unless init() or the test itself puts it back. The class is declared
// in a .cpp file, so its moc output has to be included after it.
class TstDocSoporteFE : public QObject
{
    Q_OBJECT
    Fixtura x;
    QTemporaryDir guion;

    // Reads one code by document id through a query with a single "?". A NULL column becomes an
    // empty string, which is why the tests compare with QString() to say that nothing was stored.
    QString codigo(const char *sql, qint64 id) const { return fdm->Velmora.scalar(QString::fromLatin1(sql), {id}).toString().trimmed(); }
    QString factura4() const { return codigo("SELECT FACO_NRONDE FROM FACTURAS_COMPRA WHERE FACO_ID = ?", 4); }
    QString devolucion1() const { return codigo("SELECT DVCO_CUDS FROM DEVOLUCIONES_COMPRAS WHERE DVCO_ID = ?", 1); }
    QString credito2() const { return codigo("SELECT NCPR_NRONCE FROM NOTAS_CREDITO_PROVEEDOR WHERE NCPR_ID = ?", 2); }
    QString debito2() const { return codigo("SELECT NDPR_NRONDE FROM NOTAS_DEBITO_PROVEEDOR WHERE NDPR_ID = ?", 2); }
    QList<QJsonObject> llamadas() const
    {
        QList<QJsonObject> l;
        QFile f(guion.filePath(QStringLiteral("llamadas.jsonl")));
        // A file that does not exist gives an empty list, so "the library was never called" needs
        // no special case: init() deletes the file and the tests check isEmpty().
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &linea : f.readAll().split('\n'))
                if (!linea.trimmed().isEmpty()) l << QJsonDocument::fromJson(linea).object();
        return l;
    }
    void respuesta_biblioteca(const QByteArray &texto)
    {
        QFile f(guion.filePath(QStringLiteral("respuesta.txt")));
        // WriteOnly truncates, so a second call within a test replaces the earlier answer. QVERIFY
        // leaves only this helper when it fails: the failure is recorded, but the calling test
        // runs on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    QString log(const FamiliaFE &f) const
    {
        QFile l(ExchangeLog::path(f.archivo_log()));
        // A log that cannot be opened reads as empty text, the same as one with nothing in it.
        return l.open(QIODevice::ReadOnly) ? QString::fromUtf8(l.readAll()) : QString();
    }
    // The invoice and the debit note of the demo go through the library.
    void por_biblioteca(int tipo)
    {
        // Changes the rows of every prefix of the type, so for 21 both FC and FT lose their web
        // key. init() sets FC, FT and ND again before the next test; the DF row of type 51 is not
        // among them, so facturatech_envio prepares that one itself.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = '', AUTO_TOKENEMP = 'usuario-lib', AUTO_TOKENPSW = 'clave-lib' WHERE TIDO_COD = ?",
                {tipo});
    }

private slots:
    void initTestCase()
    {
        x.produccion = true;
        x.abra(QStringLiteral("F1"), QStringLiteral("FACTURA1"));
        x.e.env->setSetting(BibliotecaFE::claveAjuste(),
                            QFileInfo(QStringLiteral(VELMORA_BINARY)).path() + QStringLiteral("/libvelmora-fe-standin.so"));
        qputenv("VELMORA_FE_GUION", guion.path().toLocal8Bit());
        x.e.configure(QStringLiteral("CXPAGAR"), QStringLiteral("DOCUMENTOS"), QStringLiteral("URL WEBSERVICE DOCUMENTO SOPORTE"),
                      QStringLiteral("https://127.0.0.1/ds-libreria"));
        // A supplier whose name needs escaping.
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = 'SUMINISTROS \"EL <NORTE>\" & CIA' WHERE TERC_NIT = '901555321'");
        // The send files are written in these two folders, for example \Compras\FT1.XML in
        // facturatech_fallas. mkpath also succeeds when the folder is already there.
        QVERIFY(QDir().mkpath(AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\Compras\\"))));
        QVERIFY(QDir().mkpath(AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\Cxpagar\\"))));
    }
    void cleanupTestCase()
    {
        qunsetenv("VELMORA_FE_GUION");
        x.cierre();
    }
    // Runs before every test and before every data row, so each row starts from the same
    // numberings, with no codes stored, no claims, no dialogs and no recorded requests.
    void init()
    {
        x.e.configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                      QStringLiteral("ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR"), QStringLiteral("SI"));
        // Prefix FC of type 21 is the FACTURA1 numbering, aimed at the root of the local server.
        // Invoice 4 goes by it, and so do the notes that adjust that invoice.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'FACTURA1', AUTO_URL = ?, AUTO_TOKENEMP = 'usuario-f1', "
                "AUTO_TOKENPSW = 'Clave-F1-secreta' WHERE TIDO_COD = 21 AND PREF_PRE = 'FC'",
                {x.server->url(QStringLiteral("/"))});
        // The empty key together with both tokens selects the client library for ND, so
        // biblioteca_debito needs no further preparation of its numbering.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = '', AUTO_TOKENEMP = 'usuario-lib', AUTO_TOKENPSW = 'clave-lib' "
                "WHERE TIDO_COD = 51 AND PREF_PRE = 'ND'");
        // Codes are cleared on all rows, not only on the document under test, because a return or
        // credit note is held back or let through by the code of the document it adjusts.
        x.e.sql("UPDATE FACTURAS_COMPRA SET FACO_NRONDE = NULL, FACO_ANULADO = 'N', FACO_UUID = NULL");
        x.e.sql("UPDATE DEVOLUCIONES_COMPRAS SET DVCO_CUDS = NULL, DVCO_ANULADO = 'N', DVCO_UUID = NULL");
        // The FT numbering gets no address of its own here: the FACTURATECH tests steer the
        // service through the CXPAGAR setting written just below.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'FACTURATECH', AUTO_TOKENEMP = 'usuario-ft', AUTO_TOKENPSW = ? "
                "WHERE TIDO_COD = 21 AND PREF_PRE = 'FT'",
                {kClaveFT});
        x.e.configure(QStringLiteral("CXPAGAR"), QStringLiteral("DOCUMENTOS"), QStringLiteral("URL WEBSERVICE DOCUMENTO SOPORTE"),
                      x.server->url(QStringLiteral("/ds")));
        // Makes every credit note adjust invoice FC0000004 under type 21. It touches all rows, so
        // the line that turns note 701 to FT0000001 has to come after it.
        x.e.sql("UPDATE NOTAS_CREDITO_PROVEEDOR SET NCPR_NRONCE = NULL, NCPR_ANULADO = 'N', NCPR_DOCSOPORTE = 'FC0000004', "
                "NCPR_TIPODOCAPL = 21");
        x.e.sql("UPDATE NOTAS_DEBITO_PROVEEDOR SET NDPR_NRONDE = NULL, NDPR_ANULADO = 'N', NDPR_UUID = NULL");
        x.e.sql("UPDATE NOTAS_CREDITO_PROVEEDOR SET NCPR_NRONCE = NULL, NCPR_UUID = NULL, NCPR_DOCSOPORTE = 'FT0000001' WHERE NCPR_ID = 701");
        // Claims of earlier sends are removed as well; factura1_envio_interrumpido counts the
        // whole table and expects 0 at its end.
        x.e.sql("DELETE FROM ENVIOS_FE");
        x.e.limpie_dialogos();
        x.server->clearRequests();
        // The default script is a successful FACTURA1 exchange, login first and acceptance second.
        // Answers are used up in order, so a test with another path replaces the whole list before
        // it sends.
        x.server->setAnswers({kLogin, kValido});
        // These files outlive a test because the folder belongs to the whole class. A leftover
        // sin_respuesta would leave later library tests without an answer, and old lines in
        // llamadas.jsonl would spoil their counts. Removing a file that is not there does no harm.
        QFile::remove(guion.filePath(QStringLiteral("llamadas.jsonl")));
        QFile::remove(guion.filePath(QStringLiteral("respuesta.txt")));
        QFile::remove(guion.filePath(QStringLiteral("sin_respuesta")));
    }

    // The dispatch per kind: the invoice and the return take the library for any key outside
    // their table (DISPAPELES, an unknown key) with both tokens; the notes only for "" and
    // "HKA"; the hand-off keys send nothing on every kind.
    void camino_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("tokens");
        QTest::addColumn<std::optional<QString>>("camino");
        QTest::addColumn<bool>("biblioteca");
        // nullopt means that nothing is sent. It is not the same as c(""), which is a real route
        // under the empty key.
        const std::optional<QString> ninguno;
        // Wraps the literal explicitly: a bare literal streamed into a row is stored as a QString,
        // and QTest stops on a value whose type differs from its column's.
        const auto c = [](const char *k) { return std::optional<QString>(QString::fromLatin1(k)); };
        QTest::newRow("21 vacia") << 21 << "" << true << c("") << true;
        // The tokens are what opens the library route: the same empty key with both of them, in
        // the row above, has a route.
        QTest::newRow("21 vacia sin tokens") << 21 << "" << false << ninguno << false;
        QTest::newRow("21 DISPAPELES") << 21 << "DISPAPELES" << true << c("DISPAPELES") << true;
        QTest::newRow("24 otra") << 24 << "OTRO" << true << c("OTRO") << true;
        // A web key yields its route without tokens; at this level only the library asks for them.
        QTest::newRow("21 FACTURA1 sin tokens") << 21 << "FACTURA1" << false << c("FACTURA1") << false;
        QTest::newRow("24 FACTURATECH") << 24 << "FACTURATECH" << false << c("FACTURATECH") << false;
        QTest::newRow("21 YABI") << 21 << "YABI" << true << ninguno << false;
        QTest::newRow("24 SI") << 24 << "SI" << true << ninguno << false;
        QTest::newRow("21 CARVAJAL") << 21 << "CARVAJAL" << true << ninguno << false;
        QTest::newRow("52 DISPAPELES") << 52 << "DISPAPELES" << true << c("DISPAPELES") << false;
        // On a note DISPAPELES is a route but not the library, while on an invoice the same key
        // falls to the library. That is why the kind of document has to enter both questions, the
        // route and whether it is the library.
        QTest::newRow("51 DISPAPELES") << 51 << "DISPAPELES" << false << c("DISPAPELES") << false;
        QTest::newRow("52 HKA") << 52 << "HKA" << true << c("HKA") << true;
        QTest::newRow("51 otra") << 51 << "OTRO" << true << ninguno << false;
        QTest::newRow("51 DIANVELMORA") << 51 << "DIANVELMORA" << true << ninguno << false;
        QTest::newRow("51 vacia sin tokens") << 51 << "" << false << ninguno << false;
        QTest::newRow("52 PLEMSI") << 52 << "PLEMSI" << true << c("PLEMSI") << false;
        // Keys are compared with their case: "factura1" is not FACTURA1, so on an invoice it
        // counts as an unknown key and goes to the library.
        QTest::newRow("21 minusculas") << 21 << "factura1" << true << c("factura1") << true;
    }
    void camino()
    {
        QFETCH(int, tipo);
        QFETCH(QString, clave);
        QFETCH(bool, tokens);
        QFETCH(std::optional<QString>, camino);
        QFETCH(bool, biblioteca);
        // The pointer is dereferenced without a check, so the rows may only use types for which
        // de_compras has a family; they keep to 21, 24, 51 and 52.
        const FamiliaFE &f = *FamiliaFE::de_compras(tipo);
        // Only the key and the tokens are filled in: the choice of route needs no document,
        // address or database row, so the table can be tested without sending.
        ContextoFE c;
        c.proveedor = clave;
        if (tokens) {
            c.token_empresa = QStringLiteral("u");
            c.token_clave = QStringLiteral("p");
        }
        QCOMPARE(TEnvioFE::camino(f, c), camino);
        // Asked only when there is a route. In the rows with ninguno the last column is therefore
        // just a placeholder and is not compared.
        if (camino) QCOMPARE(TEnvioFE::es_biblioteca(f, *camino), biblioteca);
    }

    // The gates: nothing is sent and nothing is shown.
    void sin_envio_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("preparacion");
        // What the user is told: the reason of a document on an electronic numbering; nothing
        // for a void one or a key that sends nothing.
        QTest::addColumn<QString>("aviso");
        const QString apagado = QStringLiteral("el envío automático está desactivado");
        const QString sin_cuds = QStringLiteral("aún no tiene su código único (CUDS)");
        QTest::newRow("factura anulada") << 21 << qint64(4) << "UPDATE FACTURAS_COMPRA SET FACO_ANULADO = 'S' WHERE FACO_ID = 4" << "";
        // "automatico NO" is not SQL but a mark that sin_envio turns into a change of the
        // automatic-send setting.
        QTest::newRow("factura sin envio automatico") << 21 << qint64(4) << "automatico NO" << apagado;
        QTest::newRow("debito sin envio automatico") << 51 << qint64(2) << "automatico NO" << apagado;
        // No preparation is needed: init() has cleared the codes of all invoices, so the one this
        // return adjusts has none.
        QTest::newRow("devolucion sin CUDS de su factura") << 24 << qint64(1) << "" << sin_cuds;
        QTest::newRow("devolucion anulada")
            << 24 << qint64(1) << "UPDATE DEVOLUCIONES_COMPRAS SET DVCO_ANULADO = 'S'" << "";
        QTest::newRow("nota credito sin CUDS del soporte") << 52 << qint64(2) << "" << sin_cuds;
        // Both the support document and the applied number are cleared, so the note refers to
        // nothing. This case stays silent, whereas a reference that merely lacks its code, in the
        // row above, is explained to the user.
        QTest::newRow("nota credito sin documento soporte")
            << 52 << qint64(2) << "UPDATE NOTAS_CREDITO_PROVEEDOR SET NCPR_DOCSOPORTE = NULL, NCPR_NUMDOCAPL = NULL" << "";
        QTest::newRow("debito YABI") << 51 << qint64(2) << "UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'YABI' WHERE TIDO_COD = 51" << "";
        QTest::newRow("debito otra clave") << 51 << qint64(2) << "UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'OTRO' WHERE TIDO_COD = 51" << "";
    }
    void sin_envio()
    {
        QFETCH(int, tipo);
        QFETCH(qint64, id);
        QFETCH(QString, preparacion);
        QFETCH(QString, aviso);
        // The mark is handled apart from the SQL, and an empty preparation runs nothing.
        if (preparacion == QLatin1String("automatico NO"))
            x.e.configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                          QStringLiteral("ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR"), QStringLiteral("NO"));
        else if (!preparacion.isEmpty())
            x.e.sql(preparacion);
        const ResultadoFE r = FormaImprCompra::envie(tipo, id);
        // Two outcomes count as "not sent": a gate that held the document back and a key with no
        // route. The check on dialogs further down tells the cases apart by what the user sees.
        QVERIFY2(r.estado == ResultadoFE::SinEnvio || r.estado == ResultadoFE::SinCamino, qPrintable(QString::number(r.estado) + r.texto));
        QVERIFY(llamadas().isEmpty());
        QVERIFY(x.server->requests().isEmpty());
        if (aviso.isEmpty()) {
            QCOMPARE(x.e.dialogs->texts(), QStringList());
        } else {
            // Exactly one dialog is allowed, and its text must be the reason carried in the
            // result; the row gives only the phrase that reason has to contain.
            QCOMPARE(x.e.dialogs->texts(), QStringList{r.motivo});
            QVERIFY2(r.motivo.contains(aviso), qPrintable(r.motivo));
        }
    }

    // A credit note is sent only with both tokens of its support document's numbering, even on
    // a web path.
    void nota_credito_sin_tokens()
    {
        // Gives the adjusted invoice a code, so the note gets past that gate and the missing token
        // is the only thing left to hold it back.
        x.e.sql("UPDATE FACTURAS_COMPRA SET FACO_NRONDE = ? WHERE FACO_ID = 4", {cuds('a')});
        // The note goes by the numbering of type 21, because init() set its NCPR_TIPODOCAPL to 21.
        // The user token stays in place, which shows that one missing token is enough, even though
        // the key is still FACTURA1.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENPSW = NULL WHERE TIDO_COD = 21");
        QCOMPARE(FormaImprCompra::envie(52, 2).estado, ResultadoFE::SinEnvio);
        QVERIFY(x.server->requests().isEmpty());
    }

    // The library: its arguments (the setting's endpoint, the tokens, the answer file without
    // the number's zeros) in the user's working folder; a refused line told, a later accepted
    // one stored; the second opening sends nothing.
    void biblioteca_debito()
    {
        x.e.configure(QStringLiteral("CXPAGAR"), QStringLiteral("DOCUMENTOS"), QStringLiteral("URL WEBSERVICE DOCUMENTO SOPORTE"),
                      QStringLiteral("https://127.0.0.1/ds-libreria"));
        // Each answer line is split by "|": the second field is the status, and on an accepted
        // line the third names the document and the fourth holds its code. The document is ND2,
        // that is ND0000002 without its zeros.
        respuesta_biblioteca("1|500|Rechazo temporal\n1|200|ND2|" + cuds('b').toLatin1() + "|2026-03-18\n");
        const ResultadoFE r = FormaImprCompra::envie(51, 2);
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        QCOMPARE(debito2(), cuds('b'));
        const QList<QJsonObject> l = llamadas();
        // Two answer lines still mean one call: the lines are the results of a single send.
        QCOMPARE(l.size(), 1);
        const QJsonArray a = l.first().value(QStringLiteral("argumentos")).toArray();
        QCOMPARE(l.first().value(QStringLiteral("funcion")).toString(), QStringLiteral("EnviarCustom"));
        QCOMPARE(a.at(0).toString(), QStringLiteral("https://127.0.0.1/ds-libreria"));
        QCOMPARE(a.at(1).toString(), QStringLiteral("usuario-lib"));
        QCOMPARE(a.at(2).toString(), QStringLiteral("clave-lib"));
        // The text of the document keeps the number at full width, 0000002, while the answer file
        // checked below is named ND2.txt.
        QVERIFY2(a.at(4).toString().contains(QStringLiteral("ND|0000002|2026-03-18")), qPrintable(a.at(4).toString()));
        QCOMPARE(a.at(13).toString(), QStringLiteral("0"));
        QCOMPARE(a.at(14).toString(), QStringLiteral("%%%%%"));
        QCOMPARE(a.at(15).toString(), QStringLiteral("ND2.txt"));
        QVERIFY(QDir(l.first().value(QStringLiteral("carpeta")).toString()).absolutePath().endsWith(QLatin1Char('/') + fdm->usuario));
        // The folder is the program's again.
        QVERIFY(!QDir::currentPath().endsWith(QLatin1Char('/') + fdm->usuario));
        const QStringList t = x.e.dialogs->texts();
        // One dialog per answer line, in the order of the lines. The refused line is quoted with
        // underscores in place of spaces: "Rechazo temporal" is shown as "Rechazo_temporal".
        QVERIFY2(t.size() == 2 && t.at(0).startsWith(QStringLiteral("Error enviando documento soporte electrónico:1|500|Rechazo_temporal")),
                 qPrintable(t.join(QLatin1Char('\n'))));
        QVERIFY(t.at(1).contains(cuds('b')));

        x.e.limpie_dialogos();
        QCOMPARE(FormaImprCompra::envie(51, 2).estado, ResultadoFE::YaCodificado);
        // Still one call after the second opening: the stored code stops the document before the
        // library is reached.
        QCOMPARE(llamadas().size(), 1);
    }

    // A "208" answer line: the purchase invoice passes over it in silence, the debit note tells
    // it like any refused line; the accepted line after it is stored on both.
    void biblioteca_estado208_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("dicho");
        QTest::newRow("factura") << 21 << qint64(4) << false;
        QTest::newRow("nota debito") << 51 << qint64(2) << true;
    }
    void biblioteca_estado208()
    {
        QFETCH(int, tipo);
        QFETCH(qint64, id);
        QFETCH(bool, dicho);
        x.e.limpie_dialogos();
        // Needed for the invoice, whose FC numbering init() sets to FACTURA1; the debit note is
        // already on the library.
        por_biblioteca(tipo);
        // Each kind keeps its number in its own table, so the query depends on the type. Prefix
        // and number are read rather than written by hand because the answer line must name
        // exactly this document.
        const QVariantList d = tipo == 21 ? fdm->Velmora.selectRow("SELECT TRIM(PREF_PRE), FACO_NUMERO FROM FACTURAS_COMPRA WHERE FACO_ID = ?", {id})
                                          : fdm->Velmora.selectRow("SELECT TRIM(PREF_PRE), NDPR_NUMERO FROM NOTAS_DEBITO_PROVEEDOR WHERE NDPR_ID = ?", {id});
        // Going through a number drops the leading zeros: prefix FC with 0000004 gives "FC4", the
        // form in which answer lines name a document.
        const QByteArray doc = (d.value(0).toString() + QString::number(d.value(1).toString().toLongLong())).toLatin1();
        respuesta_biblioteca("1|208|Documento procesado\n1|200|" + doc + "|" + cuds('e').toLatin1() + "\n");
        QCOMPARE(FormaImprCompra::envie(tipo, id).estado, ResultadoFE::Aceptado);
        QCOMPARE(tipo == 21 ? factura4() : debito2(), cuds('e'));
        const QStringList t = x.e.dialogs->texts();
        // Searches all dialogs, because the accepted line brings a message of its own and the 208
        // notice, if there is one, is not the only text.
        const bool hay = std::any_of(t.begin(), t.end(), [](const QString &m) {
            return m.startsWith(QStringLiteral("Error enviando documento soporte electrónico:1|208|Documento_procesado"));
        });
        QVERIFY2(hay == dicho, qPrintable(t.join(QLatin1Char('\n'))));
        x.e.limpie_dialogos();
    }

    // A return goes by its invoice's numbering (type 21) once the invoice has its code; an
    // answer line naming another document is passed over; no answer file is told.
    void biblioteca_devolucion()
    {
        // The type is 21 although the document is a return (24): a return borrows the numbering of
        // the invoice it adjusts.
        por_biblioteca(21);
        // Return 1 adjusts invoice 3, the FC3 that documento_factura1 finds in its reference, and
        // not the invoice 4 used by most of the other tests.
        x.e.sql("UPDATE FACTURAS_COMPRA SET FACO_NRONDE = ? WHERE FACO_ID = 3", {cuds('c')});
        // The line is accepted but names DC9 while the return is DC1. The code must not be taken,
        // and with no line of its own the send ends as refused.
        respuesta_biblioteca("1|200|DC9|" + cuds('d').toLatin1() + "\n");
        QCOMPARE(FormaImprCompra::envie(24, 1).estado, ResultadoFE::Rechazado);
        QCOMPARE(devolucion1(), QString());
        respuesta_biblioteca("1|200|DC1|" + cuds('d').toLatin1() + "\n");
        x.e.limpie_dialogos();
        QCOMPARE(FormaImprCompra::envie(24, 1).estado, ResultadoFE::Aceptado);
        QCOMPARE(devolucion1(), cuds('d'));
        // The first, refused attempt was a call as well, so the arguments of the accepted one are
        // in the last record.
        const QJsonArray a = llamadas().last().value(QStringLiteral("argumentos")).toArray();
        QCOMPARE(a.at(1).toString(), QStringLiteral("usuario-lib"));
        QCOMPARE(a.at(15).toString(), QStringLiteral("DC1.txt"));

        // Without this the return would count as already coded and the library would not be called
        // again.
        x.e.sql("UPDATE DEVOLUCIONES_COMPRAS SET DVCO_CUDS = NULL");
        // Creates an empty file: the temporary QFile opens it and closes it at the end of the
        // statement. Only its presence matters.
        QFile(guion.filePath(QStringLiteral("sin_respuesta"))).open(QIODevice::WriteOnly);
        x.e.limpie_dialogos();
        QCOMPARE(FormaImprCompra::envie(24, 1).estado, ResultadoFE::Rechazado);
        // This message names the return by its full number, DC0000001, not by the short DC1 of the
        // answer file.
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("Error enviando la Nota electrónica DC0000001")});
        QCOMPARE(devolucion1(), QString());
    }

    // A credit note adjusting a debit note (TIPODS 51) takes its code and the type-51
    // numbering; one adjusting another type takes the code kept in RESUMEN_DOCSOPORTE and that
    // type's numbering.
    void nota_credito_por_tipods()
    {
        // Turns the notes from the invoice to debit note ND0000002; the type 51 beside it decides
        // both where the code is looked up and which numbering supplies key and tokens.
        x.e.sql("UPDATE NOTAS_CREDITO_PROVEEDOR SET NCPR_DOCSOPORTE = 'ND0000002', NCPR_TIPODOCAPL = 51");
        x.e.sql("UPDATE NOTAS_DEBITO_PROVEEDOR SET NDPR_NRONDE = ? WHERE NDPR_ID = 2", {cuds('e')});
        respuesta_biblioteca("1|200|NC2|" + cuds('f').toLatin1() + "\n");
        QCOMPARE(FormaImprCompra::envie(52, 2).estado, ResultadoFE::Aceptado);
        QCOMPARE(credito2(), cuds('f'));
        // "usuario-lib" belongs to the ND numbering. "usuario-f1" here would mean that the note
        // had still gone by the invoice's numbering.
        QCOMPARE(llamadas().last().value(QStringLiteral("argumentos")).toArray().at(1).toString(), QStringLiteral("usuario-lib"));

        // The code stored by the first half is cleared too, or the note would stop as already
        // coded. No code for DS0000009 is written here, so the demo data must already hold it.
        x.e.sql("UPDATE NOTAS_CREDITO_PROVEEDOR SET NCPR_NRONCE = NULL, NCPR_DOCSOPORTE = 'DS0000009', NCPR_TIPODOCAPL = 99");
        // The key is HKA because, for a credit note, only that key and the empty one lead to the
        // library. The user "usuario-99" appears in no other numbering, so it proves which row was
        // read.
        x.e.sql("INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL, "
                "AUTO_ARCHFE, AUTO_TOKENEMP, AUTO_TOKENPSW) VALUES (99, 'DS', 'R99', DATE '2026-01-01', DATE '2027-01-01', '1', "
                "'100', 'HKA', 'usuario-99', 'clave-99')");
        respuesta_biblioteca("1|200|NC2|" + cuds('9').toLatin1() + "\n");
        QCOMPARE(FormaImprCompra::envie(52, 2).estado, ResultadoFE::Aceptado);
        QCOMPARE(llamadas().last().value(QStringLiteral("argumentos")).toArray().at(1).toString(), QStringLiteral("usuario-99"));
        // init() does not touch numberings of type 99, so the test removes its own row.
        x.e.sql("DELETE FROM AUTORIZACIONES WHERE TIDO_COD = 99");
    }

    // FACTURA1: the login and the send, nothing more; the code stored and the user told; the
    // token and the password out of the log; a second opening sends nothing.
    void factura1_envio()
    {
        const ResultadoFE r = FormaImprCompra::envie(21, 4);
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        QCOMPARE(factura4(), kCuds);
        const QList<testservers::RecordedRequest> q = x.server->requests();
        // Exactly two requests: the login and the send, with no query after them, since the code
        // comes in the answer to the send.
        QCOMPARE(q.size(), 2);
        QCOMPARE(q.at(0).requestLine, QStringLiteral("POST /authV2 HTTP/1.1"));
        QCOMPARE(q.at(1).requestLine, QStringLiteral("POST /v2/factura HTTP/1.1"));
        bool con_token = false;
        // The header name is compared in lower case because HTTP header names ignore case. The
        // value must be the bare token from kLogin, with no scheme word before it.
        for (const auto &h : q.at(1).headers) con_token |= h.first.toLower() == QLatin1String("authorization") && h.second == QLatin1String("tok-ds-4242");
        QVERIFY(con_token);
        const QJsonObject envio = QJsonDocument::fromJson(q.at(1).body).object();
        QCOMPARE(envio.value(QStringLiteral("usuario")).toString(), QStringLiteral("usuario-f1"));
        // The document travels as base64 inside the JSON body, so it is decoded before its
        // elements can be searched.
        const QString xml = QString::fromUtf8(QByteArray::fromBase64(envio.value(QStringLiteral("base64doc")).toString().toLatin1()));
        // The prefix and the number are separate elements and the number loses its zeros:
        // FC0000004 gives FC and 4. The "\r\n" in the search also fixes the line ending.
        QVERIFY(xml.contains(QStringLiteral("<prefijo>FC</prefijo>\r\n")) && xml.contains(QStringLiteral("<folio>4</folio>\r\n")));
        // The supplier's name escaped once.
        QVERIFY2(xml.contains(QStringLiteral("<nombrereceptor>SUMINISTROS \"EL &lt;NORTE&gt;\" &amp; CIA</nombrereceptor>")), qPrintable(xml));
        const QString l = log(FamiliaFE::facturas_compra());
        // Checking that both captions are there shows that the log was written, which gives weight
        // to the next check, that the token and the password are missing from it.
        QVERIFY(l.contains(QStringLiteral("Autenticacion envio DS FC0000004")) && l.contains(QStringLiteral("Envio de DS FC0000004")));
        QVERIFY(!l.contains(QStringLiteral("tok-ds-4242")) && !l.contains(QStringLiteral("Clave-F1-secreta")));
        const QStringList t = x.e.dialogs->texts();
        // A single message, with the code and without the word "Error": an accepted send must not
        // also show a failure.
        QVERIFY2(t.size() == 1 && t.first().contains(kCuds) && !t.first().contains(QStringLiteral("Error")), qPrintable(t.join('\n')));
        for (const QString &m : t) QVERIFY(!m.contains(QStringLiteral("Clave-F1-secreta")));

        x.server->clearRequests();
        QCOMPARE(FormaImprCompra::envie(21, 4).estado, ResultadoFE::YaCodificado);
        QVERIFY(x.server->requests().isEmpty());
    }

    // FACTURA1's operation of a supplier note: "10" only for a supplier marked resident; one
    // marked "N" or with no mark is "11".
    void factura1_residente_data()
    {
        QTest::addColumn<QVariant>("residente");
        QTest::addColumn<QString>("opera");
        QTest::newRow("residente") << QVariant(QStringLiteral("S")) << "10";
        QTest::newRow("no residente") << QVariant(QStringLiteral("N")) << "11";
        // An empty QVariant is bound as NULL, the supplier without a mark.
        QTest::newRow("sin marca") << QVariant() << "11";
    }
    void factura1_residente()
    {
        QFETCH(QVariant, residente);
        QFETCH(QString, opera);
        // The note adjusts invoice 4 and needs that invoice's code before it may go out; any code
        // will do here.
        x.e.sql("UPDATE FACTURAS_COMPRA SET FACO_NRONDE = ? WHERE FACO_ID = 4", {cuds('a')});
        // The mark belongs to the supplier and not to the note, so the supplier's NIT is read
        // first to find the row in PROVEEDORES.
        const QString nit = fdm->Velmora.scalar("SELECT TERC_NIT FROM NOTAS_CREDITO_PROVEEDOR WHERE NCPR_ID = 2").toString();
        x.e.sql("UPDATE PROVEEDORES SET PROV_RESIDENTE = ? WHERE TERC_NIT = ?", {residente, nit});
        x.server->clearRequests();
        x.server->setAnswers({kLogin, kValido});
        const ResultadoFE r = FormaImprCompra::envie(52, 2);
        // Puts the mark back before the first comparison: a failed QCOMPARE leaves the function at
        // once and would hand the changed supplier to the tests that follow.
        x.e.sql("UPDATE PROVEEDORES SET PROV_RESIDENTE = 'S' WHERE TERC_NIT = ?", {nit});
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        const QList<testservers::RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), 2);
        const QJsonObject envio = QJsonDocument::fromJson(q.at(1).body).object();
        const QString xml = QString::fromUtf8(QByteArray::fromBase64(envio.value(QStringLiteral("base64doc")).toString().toLatin1()));
        QVERIFY2(xml.contains(QStringLiteral("<tipoOpera>") + opera + QStringLiteral("</tipoOpera>")), qPrintable(xml));
        x.server->clearRequests();
    }

    // The print form's opening: the handed-over invoice is sent, then its print data are loaded,
    // so the print holds the code just stored; the hand-over is empty again.
    void impresion_con_codigo()
    {
        // The slot is how another form hands over a document: it holds the id as text, and opening
        // the print form takes it from there.
        fdm->id_documento_slot(21) = QStringLiteral("4");
        ResultadoFE r;
        // The caller owns the form returned, and the result of the send comes back through the
        // pointer.
        const std::unique_ptr<ImprFacturac> p = FormaImprCompra::abra<ImprFacturac>(21, &r);
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        QVERIFY(p);
        // The code can only be here if the print data were read after the send had stored it;
        // loading first would leave it empty.
        QCOMPARE(p->codigo(), kCuds);
        // Taking from an empty slot gives 0, so this proves that the opening used up the hand-over
        // and a later one will not send the same document again.
        QCOMPARE(TipoDocumento::tome_documento(21), qint64(0));
    }

    // FACTURA1's answers that store nothing say why; "Factura existente" with its code stores it
    // and tells it as information.
    void factura1_respuestas_data()
    {
        QTest::addColumn<Answer>("envio");
        QTest::addColumn<bool>("guarda");
        QTest::addColumn<QString>("mensaje");
        // The answer carries an error text and a code together; the code wins, because the
        // document is already registered under it.
        QTest::newRow("existente")
            << json("{\"error\" : \"Factura existente en el sistema\", \"cufe\" : \"" + kCuds.toLatin1() + "\"}") << true
            << "El documento ya estaba registrado en el proveedor; se guardó su código único (CUDS): " + kCuds;
        // The entity in the body is decoded for the user ("&amp;" becomes "&") but the tags stay
        // in the text.
        QTest::newRow("error 500") << json("<b>Fallo &amp; interno</b>", 500) << false << "<b>Fallo & interno</b>";
        // The reasons come as a JSON array and are shown with their quotes, joined by a comma.
        QTest::newRow("no valido") << json("{\"Valido\" : \"false\", \"Respuesta\" : [\"NIT errado\", \"Sin fecha\"]}") << false
                                   << "\"NIT errado\",\"Sin fecha\"";
        QTest::newRow("valido sin codigo") << json("{\"Valido\" : \"true\", \"error\" : \"\"}") << false
                                           << "El proveedor no devolvió el código único";
        // Bytes that are not JSON at all must end in the same message as a valid answer without a
        // code. The escape \x02 ends before the "g" because that is not a hexadecimal digit; a
        // letter from a to f there would be swallowed into it.
        QTest::newRow("basura") << json("\x01\x02garbage", 200) << false << "El proveedor no devolvió el código único";
    }
    void factura1_respuestas()
    {
        QFETCH(Answer, envio);
        QFETCH(bool, guarda);
        QFETCH(QString, mensaje);
        x.server->setAnswers({kLogin, envio});
        FormaImprCompra::envie(21, 4);
        QCOMPARE(factura4(), guarda ? kCuds : QString());
        const QString t = x.e.dialogs->texts().join(QLatin1Char('\n'));
        QVERIFY2(t.contains(mensaje), qPrintable(t));
        // A bare "Error" heading with the reason only on the next line is not accepted as the
        // first message.
        QVERIFY(!t.startsWith(QStringLiteral("Error\n")));
        // No row leads to a retry or a further query: whatever the second answer is, the exchange
        // ends there.
        QCOMPARE(x.server->requests().size(), 2);
    }

    // FACTURA1's login that lets nothing be sent: an accepted answer without its token, and a
    // refusal with its status; nothing is stored.
    void factura1_login_data()
    {
        QTest::addColumn<Answer>("login");
        QTest::addColumn<QString>("mensaje");
        // The status is 200, so only the missing token makes this login fail. The whole body is
        // shown, with its entity decoded.
        QTest::newRow("sin token") << json("{\"mensaje\" : \"usuario &amp; clave\"}") << "Error autenticacion: {\"mensaje\" : \"usuario & clave\"}";
        QTest::newRow("rechazado") << json("No autorizado", 401) << "Error, respuesta:401-No autorizado";
    }
    void factura1_login()
    {
        QFETCH(Answer, login);
        QFETCH(QString, mensaje);
        x.server->setAnswers({login});
        FormaImprCompra::envie(21, 4);
        QCOMPARE(factura4(), QString());
        // The login was the only request, so the document did not leave without a token.
        QCOMPARE(x.server->requests().size(), 1);
        // contains() on a list looks for an equal element: the message must match in full, not
        // merely appear within a longer text.
        QVERIFY2(x.e.dialogs->texts().contains(mensaje), qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
    }

    // A send killed between the provider's answer and the store leaves its claim: the next
    // opening sends again, and the provider's "Factura existente" gives the code, stored once.
    void factura1_envio_interrumpido()
    {
        // The claim is written by hand as another station and connection would have left it, while
        // the invoice still has no code.
        x.e.sql("INSERT INTO ENVIOS_FE (ENFE_TIPO, ENFE_DOCID, ENFE_PROVEEDOR, ENFE_ESTACION, ENFE_CONEXION, ENFE_FECHA) "
                "VALUES (21, 4, 'FACTURA1', 'CAJA 2', 2000000000, '2026-12-01 10:00:00')");
        // The provider has the document from the interrupted send, so it answers the repeated one
        // with an error and the code. That code must be stored as if the send had been accepted.
        x.server->setAnswers({kLogin, json("{\"error\" : \"Factura existente\", \"cufe\" : \"" + kCuds.toLatin1() + "\"}")});
        QCOMPARE(FormaImprCompra::envie(21, 4).estado, ResultadoFE::Aceptado);
        QCOMPARE(factura4(), kCuds);
        QCOMPARE(x.server->requests().size(), 2);
        // The old claim must go as well as the new one; the table was emptied by init(), so 0
        // means that nothing is left.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE")).toInt(), 0);
    }

    // No server at the address, or one whose certificate is not trusted: nothing stored, the
    // user told; the next opening sends again.
    void factura1_sin_servidor()
    {
        // Nothing is expected to listen on port 1 of this machine, so the connection fails before
        // any HTTP answer exists.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_URL = 'https://127.0.0.1:1/' WHERE TIDO_COD = 21");
        FormaImprCompra::envie(21, 4);
        QCOMPARE(factura4(), QString());
        QVERIFY(x.e.dialogs->texts().join(QLatin1Char('\n')).contains(QStringLiteral("Error, respuesta:")));
        // A second certificate authority, unknown to the program, signs this server. It is
        // declared first because the server is built from it and is destroyed before it.
        testservers::TestCa otra;
        testservers::TestHttpsServer ajeno(otra);
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD = 21", {ajeno.url(QStringLiteral("/"))});
        x.e.limpie_dialogos();
        FormaImprCompra::envie(21, 4);
        QCOMPARE(factura4(), QString());
        // The server is running and reachable, so an empty list shows that the exchange stopped at
        // the certificate, before the login with its password was sent.
        QVERIFY(ajeno.requests().isEmpty());
        QVERIFY(!x.e.dialogs->texts().isEmpty());
    }

    // The document of the demo invoice: its header sums, the per-rate taxes and its lines; a
    // zero-quantity line and a return's reference to its invoice.
    void documento_factura1()
    {
        x.e.sql("UPDATE FACTURAS_COMPRAS_DETALLE SET FCDE_CANT = 0, FCDE_IVAMONTO = 0, FCDE_TOTAL = 0 WHERE FACO_ID = 4 AND FCDE_ITEM = 3");
        ContextoFE c;
        c.familia = &FamiliaFE::facturas_compra();
        c.id = QStringLiteral("4");
        // The document is composed from the rows of the print procedure, the same data the paper
        // form uses, so the composition can be called directly without a send.
        c.datos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM IMPR_FACTCOMP(4, '0', 'zz')"));
        const QString xml = ComposicionFE::documento_soporte_factura1(c);
        QVERIFY(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Factura xmlns=")));
        QVERIFY(xml.endsWith(QStringLiteral("</Impuestos>\r\n</Factura>\r\n")));
        QCOMPARE(xml.count(QStringLiteral("<Det>")), 3);
        QVERIFY2(xml.contains(QStringLiteral("<tipocomprobante>05</tipocomprobante>")), qPrintable(xml));
        QVERIFY(xml.contains(QStringLiteral("<noresolucion>18764000000021</noresolucion>")));
        QVERIFY(xml.contains(QStringLiteral("<cantidad>0</cantidad>")));
        QVERIFY(xml.contains(QStringLiteral("<fecha>2026-03-10</fecha>")));
        QVERIFY2(xml.contains(QStringLiteral("<tasa>19.00</tasa>")), qPrintable(xml.right(2500)));
        QVERIFY(xml.contains(QStringLiteral("<extra7>200,000.00</extra7>")) && xml.contains(QStringLiteral("<extra8>0.00</extra8>")));
        QCOMPARE(xml.count(QStringLiteral("<Imp>")), 1);
        x.e.sql("UPDATE FACTURAS_COMPRAS_DETALLE SET FCDE_CANT = 20, FCDE_IVAMONTO = 3800, FCDE_TOTAL = 23800 WHERE FACO_ID = 4 AND FCDE_ITEM = 3");

        ContextoFE d;
        d.familia = &FamiliaFE::devoluciones_compra();
        d.id = QStringLiteral("1");
        d.datos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM IMPR_DEVOLPROV(1)"));
        const QString dev = ComposicionFE::documento_soporte_factura1(d);
        QVERIFY2(dev.contains(QStringLiteral("<tipocomprobante>95</tipocomprobante>")) && dev.contains(QStringLiteral("<xslt>9</xslt>")),
                 qPrintable(dev));
        // The reference to the invoice is written short, prefix and number without zeros.
        QVERIFY(dev.contains(QStringLiteral("<nciddoc>FC3</nciddoc>")));
        QVERIFY(dev.contains(QStringLiteral("<nccod>1</nccod>")));

        ContextoFE n;
        n.familia = &FamiliaFE::notas_debito_proveedor();
        n.id = QStringLiteral("2");
        n.datos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM IMPR_NOTADBPR(2)"));
        const QString nota = ComposicionFE::documento_soporte_factura1(n);
        // The note has no split of its own yet, so its whole amount goes as a single line; the
        // second part of the test gives it one and expects two.
        QCOMPARE(nota.count(QStringLiteral("<Det>")), 1);
        QVERIFY2(nota.contains(QStringLiteral("<identificacionproductos>02</identificacionproductos>")), qPrintable(nota));
        QVERIFY(nota.contains(QStringLiteral("<importe>2280.00</importe>")));

        // A note's own split goes line by line (exempt, 19 %), its taxes by the split; its
        // subtotal is its amount with its discount off, on the base before the discount; its
        // extra value is its charge.
        const QVariantList antes = fdm->Velmora.selectRow(
            QStringLiteral("SELECT NDPR_MONTO, NDPR_ADICIONAL, NDPR_EXTRA FROM NOTAS_DEBITO_PROVEEDOR WHERE NDPR_ID = 2"));
        const QVariant extra_antes = antes.value(2);
        // 2000 is exempt and the rest is taxed. The figures fit together: 1900 is 19 % of 10000,
        // and with the 2000 exempt that makes 12000, whose 19 % is the 2280.00 checked before the
        // split.
        x.e.sql("UPDATE NOTAS_DEBITO_PROVEEDOR SET NDPR_BASE0 = 2000, NDPR_BASE1 = NDPR_MONTO - 2000, NDPR_IVA1 = 1900, "
                "NDPR_DTO1M = 500, NDPR_EXTRA = 750 WHERE NDPR_ID = 2");
        // n.datos is a copy taken before the update, so the rows have to be read again.
        n.datos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM IMPR_NOTADBPR(2)"));
        const QString partida = ComposicionFE::documento_soporte_factura1(n);
        // The note is put back before any check on the new document, so a failed check does not
        // leave the split behind.
        x.e.sql("UPDATE NOTAS_DEBITO_PROVEEDOR SET NDPR_BASE0 = NULL, NDPR_BASE1 = NULL, NDPR_IVA1 = NULL, NDPR_DTO1M = 0, NDPR_EXTRA = ? "
                "WHERE NDPR_ID = 2", {extra_antes});
        // The stored amount already has the discount off, so it gives the subtotal directly, while
        // the tax base is found by adding the 500 back: neto + 500.
        const double neto = antes.value(0).toDouble() - antes.value(1).toDouble();
        QCOMPARE(partida.count(QStringLiteral("<Det>")), 2);
        for (const QString &t : {QStringLiteral("<identificacionproductos>01</identificacionproductos>"),
                                 QStringLiteral("<importe>2000.00</importe>"), QStringLiteral("<importe>1900.00</importe>"),
                                 QStringLiteral("<subtotal>%1</subtotal>").arg(neto, 0, 'f', 2),
                                 QStringLiteral("<totalsindescuento>%1</totalsindescuento>").arg(neto, 0, 'f', 2),
                                 QStringLiteral("<baseimpuesto>%1</baseimpuesto>").arg(neto + 500, 0, 'f', 2),
                                 QStringLiteral("<totaldescuentos>500.00</totaldescuentos>"),
                                 QStringLiteral("<totalcargos>750.00</totalcargos>")})
            QVERIFY2(partida.contains(t), qPrintable(t + QLatin1Char('\n') + partida));
        // The return's lines: their base before taxes (a return line's TOTAL carries them).
        const QVariantMap linea = d.datos.value(0);
        // Guards the next check: with no tax on the line its base and its total would be equal,
        // and the test could not tell which one was written.
        QVERIFY(linea.value(QStringLiteral("IVAITMONTO")).toDouble() != 0);
        const QString base_dev = QStringLiteral("<baseimpuestos>%1</baseimpuestos>").arg(linea.value(QStringLiteral("SUBTOTIT")).toDouble(), 0, 'f', 2);
        const qsizetype det = dev.indexOf(QStringLiteral("<Det>"));
        // The base must lie between the first <Det> and its </Det>. Searching the whole text would
        // also accept the same element in another part of the document.
        QVERIFY2(det > 0 && dev.indexOf(base_dev, det) > det && dev.indexOf(base_dev, det) < dev.indexOf(QStringLiteral("</Det>"), det),
                 qPrintable(base_dev));
    }

    // FACTURATECH's file of the demo invoice FT0000001 (three rates, a line of quantity 0, a
    // supplier name holding ", <, & and a line break), of its return DT0000001 and of the supplier
    // notes NT0000001 and DF0000001, byte for byte against the files checked by hand.
    void documento_facturatech_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("procedimiento");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("factura") << 21 << "SELECT * FROM IMPR_FACTCOMP(701, '0', 'zz')" << "DS_FT1.XML";
        // The return and the credit note are kept in NC_ files, the invoice and the debit note in
        // DS_ files.
        QTest::newRow("devolucion") << 24 << "SELECT * FROM IMPR_DEVOLPROV(701)" << "NC_DT1.XML";
        QTest::newRow("nota credito") << 52 << "SELECT * FROM IMPR_NOTACRPR(701)" << "NC_NT1.XML";
        QTest::newRow("nota debito") << 51 << "SELECT * FROM IMPR_NOTADBPR(701)" << "DS_DF1.XML";
    }
    void documento_facturatech()
    {
        QFETCH(int, tipo);
        QFETCH(QString, procedimiento);
        QFETCH(QString, archivo);
        // The other documents adjust invoice 701, so it needs a known code: the stored files hold
        // it as the reference.
        x.e.sql("UPDATE FACTURAS_COMPRA SET FACO_NRONDE = ? WHERE FACO_ID = 701", {kCuds});
        // The supplier's name with a line break too; its postal code and responsibilities.
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = 'SUMINISTROS \"EL <NORTE>\" & CIA' || ASCII_CHAR(10) || 'SEDE 2', "
                "TERC_ZONAPOSTAL = '050021', TERC_RESPRUT = 'O-13' WHERE TERC_NIT = '901555321'");
        // These company settings go into the composed file. Changing one of them here, or the
        // supplier above, means that the stored files no longer match.
        x.e.configure(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QStringLiteral("DV NIT DE LA COMPANIA"), QStringLiteral("8"));
        x.e.configure(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QStringLiteral("RESPONSABILIDADES RUT DE LA COMPANIA"),
                      QStringLiteral("O-13;O-15"));
        x.e.configure(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QStringLiteral("TIPO DE REGIMEN IVA/INC DE LA COMPANIA"),
                      QStringLiteral("01"));
        ContextoFE c;
        c.familia = FamiliaFE::de_compras(tipo);
        c.id = QStringLiteral("701");
        c.datos = fdm->Velmora.selectMaps(procedimiento);
        // The composition is called directly, so what the send would look up for a credit note has
        // to be filled in by hand. The other kinds get nothing extra.
        if (tipo == 52) { // the support document found by the frame
            c.prefijo_referencia = QStringLiteral("FT");
            c.numero_referencia = QStringLiteral("0000001");
            c.cufe_referencia = kCuds;
        }
        const QByteArray hecho = ComposicionFE::documento_soporte_facturatech(c).toUtf8();
        QFile golden(QStringLiteral(VELMORA_TEST_SUPPORT_DIR "/../einvoice/datos/") + archivo);
        // With the variable set, the composed file is also written to /tmp for comparing by eye.
        // The stored file is not replaced and the comparison still runs.
        if (qEnvironmentVariableIsSet("VELMORA_ESCRIBA_GOLDEN")) {
            QFile o(QStringLiteral("/tmp/") + archivo);
            o.open(QIODevice::WriteOnly);
            o.write(hecho);
        }
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // Compared line by line so that a failure shows the first line that differs. The split is
        // on "\n" only, so a "\r" stays at the end of its line and a changed line ending also
        // fails.
        const QList<QByteArray> a = hecho.split('\n'), b = golden.readAll().split('\n');
        for (int i = 0; i < qMin(a.size(), b.size()); ++i) QCOMPARE(a.at(i), b.at(i));
        // The loop stops at the shorter file; this catches lines missing or added at the end, a
        // final line break included.
        QCOMPARE(a.size(), b.size());
        // Takes the line break out of the supplier's name again, because init() does not restore
        // it and factura1_envio expects the name on one line.
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = 'SUMINISTROS \"EL <NORTE>\" & CIA' WHERE TERC_NIT = '901555321'");
    }

    // FACTURATECH: the upload, the state of its transaction and the code download, each on its
    // request line and caption; the code stored and the file deleted; the password escaped in the
    // body and absent from the log and the messages; a second opening sends nothing.
    void facturatech_envio_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QStringList>("titulos");
        QTest::addColumn<QString>("descarga");
        QTest::addColumn<QString>("elementos");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("linea_descarga");
        const QString v2 = QStringLiteral("POST /v2/pro/index.php?wsdl HTTP/1.1"), v1 = QStringLiteral("POST /v1/pro/index.php?wsdl HTTP/1.1");
        const QString corta = QStringLiteral("POST /v1/pro/?wsdl HTTP/1.1");
        QTest::newRow("factura") << 21 << "FT0000001"
                                 << QStringList{"Enviar DS ", "TokenID DS ", "Descarga CUDS doc soporte "} << "FtechAction.getCUFEFile"
                                 << "<prefijo>FT</prefijo> <folio>1</folio>" << v2 << corta;
        QTest::newRow("devolucion") << 24 << "DT0000001"
                                    << QStringList{"Enviar NOTADS ", "TokenID NOTADS ", "Descarga CUDS Nota doc soporte "}
                                    << "downloadCUDS" << "<prefix>DT</prefix> <number>1</number>" << v2 << corta;
        QTest::newRow("nota credito") << 52 << "NT0000001"
                                      << QStringList{"Enviar DS ", "TokenID DS ", "Descarga CUDS Nota doc soporte "} << "downloadCUDS"
                                      << "<prefix>NT</prefix> <number>1</number>" << v1 << corta;
        // The debit note is the exception among the downloads: it uses the same line for all three
        // requests, while the other kinds download through the short one without "index.php".
        QTest::newRow("nota debito") << 51 << "DF0000001"
                                     << QStringList{"Enviar DS ", "TokenID DS ", "Descarga CUDS doc soporte "} << "downloadCUDS"
                                     << "<prefix>DF</prefix> <number>1</number>" << v1 << v1;
    }
    void facturatech_envio()
    {
        QFETCH(int, tipo);
        QFETCH(QString, documento);
        QFETCH(QStringList, titulos);
        QFETCH(QString, descarga);
        QFETCH(QString, elementos);
        QFETCH(QString, linea);
        QFETCH(QString, linea_descarga);
        const FamiliaFE &f = *FamiliaFE::de_compras(tipo);
        // A return or credit note needs the code of invoice 701 before it may go. For the invoice
        // itself the column must stay empty, or it would stop as already coded.
        if (tipo == 24 || tipo == 52) x.e.sql("UPDATE FACTURAS_COMPRA SET FACO_NRONDE = ? WHERE FACO_ID = 701", {cuds('a')});
        // init() sets FC, FT and ND but not DF, and por_biblioteca(51) may have emptied its key in
        // an earlier test.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'FACTURATECH', AUTO_TOKENEMP = 'usuario-ft', AUTO_TOKENPSW = ? "
                "WHERE TIDO_COD = 51 AND PREF_PRE = 'DF'",
                {kClaveFT});
        // Table and column names come from the family, so one query serves all four kinds.
        const QString columna = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(f.columna_cufe, f.tabla, f.columna_id);
        // All four documents are number 0000001, so the file is the two-letter prefix followed by
        // "1.XML".
        const QString archivo = AppPath::join(ProveedorFE::carpeta_aplicacion(), f.carpeta + documento.left(2) + QStringLiteral("1.XML"));
        // The log lasts from test to test; without the old one, the captions found below can only
        // come from this send.
        QFile::remove(ExchangeLog::path(f.archivo_log()));
        // One answer for each step, in order: upload, state, code. The state text must name the
        // document in its short form, such as FT1, because that is what makes it count as
        // authorised.
        x.server->setAnswers({kSubidaDS, respuesta_ds("200", "El comprobante " + documento.left(2).toLatin1() + "1 ha sido autorizado"),
                              kCudsDS});
        QCOMPARE(FormaImprCompra::envie(tipo, 701).estado, ResultadoFE::Aceptado);
        QCOMPARE(codigo(columna.toLatin1().constData(), 701), kCuds);
        QVERIFY(!QFile::exists(archivo));
        const QList<testservers::RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), 3);
        QCOMPARE(q.at(0).requestLine, linea);
        QCOMPARE(q.at(1).requestLine, linea);
        QCOMPARE(q.at(2).requestLine, linea_descarga);
        // In the download Content-Type is the second line, whereas the upload has Host there;
        // facturatech_lineas checks the full order of both.
        QCOMPARE(q.at(2).headerLines().value(1), QStringLiteral("Content-Type: text/xml"));
        const QString ns = x.server->url(QStringLiteral("/ds"));
        // The password goes as its SHA-256 in hexadecimal, as on the invoice's service.
        const QString clave = QString::fromLatin1(QCryptographicHash::hash(kClaveFT.toUtf8(), QCryptographicHash::Sha256).toHex());
        // The first two placeholders are replaced by themselves so that they survive for the
        // operation and the namespace, and only the password hash is filled in now. This works
        // because arg() with several strings replaces them in one pass and does not look again at
        // the text it has inserted.
        const QString cabeza = QStringLiteral("<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"> <Body> <%1 xmlns=\"urn:%2\"> "
                                              "<username>usuario-ft</username> <password>%3</password> ")
                                   .arg(QStringLiteral("%1"), QStringLiteral("%2"), clave);
        const QString subida = QString::fromUtf8(q.at(0).body);
        QVERIFY2(subida.startsWith(cabeza.arg(QStringLiteral("uploadDocument"), ns) + QStringLiteral("<xmlBase64>")), qPrintable(subida.left(300)));
        QVERIFY(subida.endsWith(QStringLiteral("</xmlBase64> </uploadDocument> </Body> </Envelope>")));
        // Cuts the text between the two tags and decodes it, to check that the upload carries the
        // composed file itself.
        const QByteArray xml = QByteArray::fromBase64(subida.section(QStringLiteral("<xmlBase64>"), 1).section(QStringLiteral("</xmlBase64>"), 0, 0).toLatin1());
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DOCUMENTO_SOPORTE>\r\n<ENC>\r\n"));
        // Bodies are compared whole, single spaces between elements included, so a change of
        // spacing in the request also fails here.
        QCOMPARE(QString::fromUtf8(q.at(1).body), cabeza.arg(QStringLiteral("documentStatus"), ns) +
                                                      QStringLiteral("<transaccionID>TX-991</transaccionID> </documentStatus> </Body> </Envelope>"));
        QCOMPARE(QString::fromUtf8(q.at(2).body),
                 cabeza.arg(descarga, ns) + elementos + QStringLiteral(" </%1> </Body> </Envelope>").arg(descarga));
        const QString l = log(f);
        for (const QString &t : titulos) QVERIFY2(l.contains(t + documento + QStringLiteral("\r\n")), qPrintable(t));
        // Four things are looked for: the password as typed, as escaped for XML, as the hash that
        // is really sent, and the user name. The hash counts as a secret too, since it is what
        // opens the service.
        for (const QString &secreto : {kClaveFT, QStringLiteral("Clave&amp;&lt;FT&gt;-77"), clave, QStringLiteral("usuario-ft")})
            QVERIFY2(!l.contains(secreto), qPrintable(secreto));
        QVERIFY(!l.contains(QStringLiteral("<xmlBase64>")));
        for (const QString &m : x.e.dialogs->texts()) QVERIFY(!m.contains(QStringLiteral("Clave&")));
        // The transaction no longer kept.
        QCOMPARE(codigo(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(f.columna_uuid, f.tabla, f.columna_id).toLatin1().constData(), 701),
                 QString());

        x.server->clearRequests();
        QCOMPARE(FormaImprCompra::envie(tipo, 701).estado, ResultadoFE::YaCodificado);
        QVERIFY(x.server->requests().isEmpty());
    }

    // A document the provider signed before: the upload names the earlier transaction; its state
    // and the code by prefix and number follow (downloadCUDS, the invoice too), never a second
    // upload. Without the transaction, or a state that does not say authorised, nothing more.
    void facturatech_firmado_antes_data()
    {
        QTest::addColumn<QByteArray>("mensaje");
        QTest::addColumn<QByteArray>("estado");
        QTest::addColumn<int>("peticiones");
        QTest::addColumn<bool>("guarda");
        const QByteArray previo = "El comprobante  ya ha sido firmado previamente. TrasactionID ";
        QTest::newRow("autorizado") << previo + "123" << QByteArray("El comprobante FT1 ha sido autorizado") << 3 << true;
        // The state must name the document as FT1. With the zeros it does not count as authorised,
        // so the exchange stops after two requests and no code is asked for.
        QTest::newRow("con ceros") << previo + "123" << QByteArray("El comprobante FT0000001 ha sido autorizado") << 2 << false;
        // The message ends where the transaction should be, so there is nothing to ask the state
        // of.
        QTest::newRow("sin transaccion") << previo << QByteArray() << 1 << false;
        QTest::newRow("otro mensaje") << QByteArray("Documento en cola") << QByteArray() << 1 << false;
    }
    void facturatech_firmado_antes()
    {
        QFETCH(QByteArray, mensaje);
        QFETCH(QByteArray, estado);
        QFETCH(int, peticiones);
        QFETCH(bool, guarda);
        // All rows get three answers; those that stop early simply leave the rest unused, and the
        // count of requests shows where they stopped.
        x.server->setAnswers({respuesta_ds("200", mensaje), respuesta_ds("200", estado), kCudsDS});
        FormaImprCompra::envie(21, 701);
        const QList<testservers::RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), peticiones);
        QCOMPARE(codigo("SELECT FACO_NRONDE FROM FACTURAS_COMPRA WHERE FACO_ID = ?", 701), guarda ? kCuds : QString());
        int subidas = 0;
        for (const auto &r : q) subidas += r.body.contains("<uploadDocument") ? 1 : 0;
        // The upload that drew the "signed before" answer is the only one; the code must be
        // reached through state and download.
        QCOMPARE(subidas, 1);
        if (peticiones > 1) QVERIFY(q.at(1).body.contains("<transaccionID>123</transaccionID>"));
        if (guarda) {
            // A freshly uploaded invoice asks for its code with FtechAction.getCUFEFile; after an
            // earlier signature it uses downloadCUDS with prefix and number, like the notes.
            QVERIFY(q.at(2).body.contains("<downloadCUDS xmlns=") && q.at(2).body.contains("<prefix>FT</prefix> <number>1</number>"));
            QVERIFY(log(FamiliaFE::facturas_compra()).contains(QStringLiteral("Descarga CUDS doc soporte FT0000001")));
        }
        // The message is trimmed because the row without a transaction ends in a space.
        QVERIFY(x.e.dialogs->texts().join(QLatin1Char('\n')).contains(QString::fromLatin1(mensaje).trimmed()));
        // The state's own words follow, the authorised text too.
        if (!estado.isEmpty()) QVERIFY2(x.e.dialogs->texts().contains(QString::fromLatin1(estado)), qPrintable(x.e.dialogs->texts().join('|')));
    }

    // Every failure says why, stores nothing and keeps the file; the next opening sends again.
    // A state not yet authorised keeps its transaction: the next opening asks for it first and
    // uploads nothing.
    void facturatech_fallas_data()
    {
        QTest::addColumn<QList<Answer>>("respuestas");
        QTest::addColumn<QString>("mensaje");
        Answer e500;
        e500.status = 500;
        e500.contentType = QStringLiteral("text/plain");
        e500.body = "Internal Server Error";
        Answer basura;
        basura.contentType = QStringLiteral("text/plain");
        basura.body = "basura";
        Answer lenta = kSubidaDS;
        // The answer itself is a good one and only comes late, so this row fails solely by
        // waiting: the delay must stay longer than the time the client allows.
        lenta.delay = 4;
        const Answer autorizado = respuesta_ds("200", "El comprobante FT1 ha sido autorizado");
        // Upload and state go well and only the download fails, so the message has to come from
        // the error element, with its entity decoded.
        QTest::newRow("sin resourceData") << QList<Answer>{kSubidaDS, autorizado, soap(elemento("error", "No existe el documento &amp; folio"))}
                                          << "Error consultando CUDS:No existe el documento & folio";
        QTest::newRow("descarga vacia") << QList<Answer>{kSubidaDS, autorizado, soap(elemento("resourceData", ""))}
                                        << "El proveedor no devolvió el código único";
        QTest::newRow("500") << QList<Answer>{e500} << "Internal Server Error";
        QTest::newRow("basura") << QList<Answer>{basura} << "El proveedor no devolvió el código único";
        QTest::newRow("rechazada") << QList<Answer>{respuesta_ds("400", "NIT del proveedor &lt;inválido&gt;")}
                                   << "NIT del proveedor <inválido>";
        QTest::newRow("sin respuesta a tiempo") << QList<Answer>{lenta} << "El servicio no respondió";
        // The code 201 says that the provider took the document but has not finished with it. This
        // is the row whose second opening starts from the kept transaction.
        QTest::newRow("sin autorizar") << QList<Answer>{kSubidaDS, respuesta_ds("201", "En proceso de validación")}
                                       << "201 En proceso de validación";
    }
    void facturatech_fallas()
    {
        QFETCH(QList<Answer>, respuestas);
        QFETCH(QString, mensaje);
        const QString archivo = AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\Compras\\FT1.XML"));
        x.server->setAnswers(respuestas);
        QCOMPARE(FormaImprCompra::envie(21, 701).estado, ResultadoFE::Rechazado);
        const QString t = x.e.dialogs->texts().join(QLatin1Char('\n'));
        QVERIFY2(t.contains(mensaje), qPrintable(t));
        QVERIFY(!t.contains(kClaveFT));
        QCOMPARE(codigo("SELECT FACO_NRONDE FROM FACTURAS_COMPRA WHERE FACO_ID = ?", 701), QString());
        // The file stays after a failure; it is deleted only when the code is stored, as the last
        // check of this test confirms.
        QVERIFY(QFile::exists(archivo));
        QVERIFY(!log(FamiliaFE::facturas_compra()).contains(kClaveFT));

        x.server->clearRequests();
        x.e.limpie_dialogos();
        // What the second opening must ask depends on how the first one failed, so the row's name
        // chooses the answers and the checks.
        const QByteArray tag = QTest::currentDataTag();
        if (tag == "sin autorizar") {
            x.server->setAnswers({respuesta_ds("200", "El comprobante FT1 ha sido autorizado"), kCudsDS});
            QCOMPARE(FormaImprCompra::envie(21, 701).estado, ResultadoFE::Aceptado);
            // State and code only. With an upload there would be three requests.
            QCOMPARE(x.server->requests().size(), 2);
            QVERIFY(x.server->requests().at(0).body.contains("<documentStatus") &&
                    x.server->requests().at(0).body.contains("<transaccionID>TX-991</transaccionID>"));
        } else if (tag == "sin respuesta a tiempo") {
            // The upload may have arrived: the next opening asks for the code by prefix and number
            // and takes it; nothing is uploaded again.
            x.server->setAnswers({kCudsDS});
            QCOMPARE(FormaImprCompra::envie(21, 701).estado, ResultadoFE::Aceptado);
            QCOMPARE(x.server->requests().size(), 1);
            QVERIFY(x.server->requests().at(0).body.contains("<downloadCUDS"));
        } else {
            // In the remaining rows the second opening goes through the whole path again, upload
            // included, even where only the download had failed.
            x.server->setAnswers({kSubidaDS, respuesta_ds("200", "El comprobante FT1 ha sido autorizado"), kCudsDS});
            QCOMPARE(FormaImprCompra::envie(21, 701).estado, ResultadoFE::Aceptado);
            QCOMPARE(x.server->requests().size(), 3);
        }
        QCOMPARE(codigo("SELECT FACO_NRONDE FROM FACTURAS_COMPRA WHERE FACO_ID = ?", 701), kCuds);
        QVERIFY(!QFile::exists(archivo));
    }

    // A service whose certificate is not trusted is not talked to; an empty service address
    // writes the file and sends nothing; both are told.
    void facturatech_sin_servicio()
    {
        testservers::TestCa otra;
        testservers::TestHttpsServer ajeno(otra);
        x.e.configure(QStringLiteral("CXPAGAR"), QStringLiteral("DOCUMENTOS"), QStringLiteral("URL WEBSERVICE DOCUMENTO SOPORTE"),
                      ajeno.url(QStringLiteral("/ds")));
        QCOMPARE(FormaImprCompra::envie(21, 701).estado, ResultadoFE::Rechazado);
        // No request arrived, so neither the user nor the password hash was given to a server with
        // an unknown certificate.
        QVERIFY(ajeno.requests().isEmpty());
        QVERIFY(!x.e.dialogs->texts().isEmpty());
        x.e.configure(QStringLiteral("CXPAGAR"), QStringLiteral("DOCUMENTOS"), QStringLiteral("URL WEBSERVICE DOCUMENTO SOPORTE"), QString());
        x.e.limpie_dialogos();
        QCOMPARE(FormaImprCompra::envie(21, 701).estado, ResultadoFE::Rechazado);
        // The whole text is compared: the notice for a missing address, naming the provider and
        // the file's document, is the only dialog.
        QCOMPARE(x.e.dialogs->texts(),
                 QStringList{FamiliaFE::facturas_compra().texto_sin_direccion(QStringLiteral("FACTURATECH"), QStringLiteral("FT1"))});
        // The usual server is checked as well: with the setting changed, nothing may fall back to
        // the earlier address.
        QVERIFY(x.server->requests().isEmpty());
        QCOMPARE(codigo("SELECT FACO_NRONDE FROM FACTURAS_COMPRA WHERE FACO_ID = ?", 701), QString());
    }

    // The file's rules on values made by hand: the notes' masks, tiers, currency, reference and
    // withholdings; the divisions by zero; a number that is no whole number stops the file.
    void escritura_facturatech_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QVariantMap>("fila");
        QTest::addColumn<QList<double>>("tiers"); // bases 0, 19, 5, 16 and VAT 19, 5, 16
        QTest::addColumn<double>("trm");
        QTest::addColumn<QStringList>("hay");
        QTest::addColumn<QStringList>("no_hay");
        // The amounts agree with the rates of the first row: 1000 at 19 % gives 190 and 500 at 16
        // % gives 80, together the 270 of tax, and 1500 + 270 = 1770.
        const QVariantMap nota{{"PREFIJO", "NC"}, {"NUMERO", "0000045"}, {"FECHA", QDate(2026, 3, 15)}, {"NIT", "900888222"},
                               {"DV", "7"}, {"DIR", "CRA 50"}, {"CONCEPTO", "DESCUENTO ÁGIL"}, {"MONTO", 1500.0},
                               {"IVAMONTO", 270.0}, {"DTOMONTO", 0.0}, {"ADICIONAL", 0.0}, {"TOTAL", 1770.0}, {"DOCSOPORTE", "DS000045"},
                               {"IDTIPONE", 2}, {"RESIDENTE", "N"}, {"OBS", ""}};
        // Two of the four bases are not zero, so two lines are written and a third is forbidden.
        // The reference DS000045 is shortened to DS45, and the rate of 4150.5 makes the document
        // one in dollars.
        QTest::newRow("nota credito en dolares")
            << 52 << nota << QList<double>{0, 1000, 0, 500, 190, 0, 80} << 4150.5
            << QStringList{"<ENC_1>NC</ENC_1>", "<ENC_8>-05:00</ENC_8>", "<ENC_10>USD</ENC_10>", "<ENC_15>2</ENC_15>",
                           "<ENC_21>11</ENC_21>", "<TOT_9>.00</TOT_9>", "<CDN_2>2</CDN_2>", "<DCN_1>DESCUENTO ÁGIL</DCN_1>",
                           "<REF_2>DS45</REF_2>", "<TDC_3>4150.5</TDC_3>", "<IIM_6>19.00</IIM_6>", "<IIM_6>16.00</IIM_6>",
                           "<ITE_1>2</ITE_1>", "<ITE_11>DESCUENTO ÁGIL</ITE_11>", "<IMP_4>80.00</IMP_4>", "<DSC_2>.00</DSC_2>"}
            << QStringList{"<NOT>", "<ITE_1>3</ITE_1>", "<IBS>", "<TIM_1>true</TIM_1>"};
        QVariantMap debito = nota;
        debito.remove("DOCSOPORTE");
        debito["PREFIJO"] = "ND";
        debito["VENCE"] = QDate(2026, 4, 14);
        debito["RTFTEMONTO"] = 40.0;
        debito["RTFTEPORC"] = 2.5;
        // 14.49 is 9.66 per thousand of 1500. The file wants a percentage, so the rate is divided
        // by ten and appears as .9660.
        debito["RTICAMONTO"] = 14.49;
        debito["RTICAPORC"] = 9.66;
        QTest::newRow("nota debito con retenciones")
            << 51 << debito << QList<double>{700, 800, 0, 0, 152, 0, 0} << 1.0
            << QStringList{"<ENC_1>DS</ENC_1>", "<ENC_16>2026-04-14</ENC_16>", "<IMP_1>06</IMP_1>", "<IMP_6>2.5000</IMP_6>",
                           "<IMP_6>.9660</IMP_6>", "<IBS_3>Por operación</IBS_3>", "<TII_1>40</TII_1>", "<IIM_6>2.5</IIM_6>"}
            << QStringList{"<TDC>", "<REF>", "<CDN>"};
        // With all bases at zero no line or tax detail is written, but the tax total still comes
        // from the note itself, 270.00. An exchange rate of 0 is treated as none, so no rate block
        // appears.
        QTest::newRow("nota sin bases") << 52 << nota << QList<double>{0, 0, 0, 0, 0, 0, 0} << 0.0
                                        << QStringList{"<TIM_2>270.00</TIM_2>", "<ENC_15>0</ENC_15>"}
                                        << QStringList{"<ITE>", "<IMP>", "<TDC>"};
        // The quantity is zero and the whole value of 300 is consumption tax, so a unit value or a
        // rate worked out by division would divide by zero. The file must show 0.00 instead.
        const QVariantMap devolucion{{"PREF", "DT"}, {"NUMERO", "0000002"}, {"FECHA", QDate(2026, 3, 25)}, {"NIT", "900888222"},
                                     {"FACTURA", "FT000001"}, {"CUDSFAC", "c0de"}, {"SUBTOTAL", 0.0}, {"ADICIONAL", 5.0},
                                     {"IVAMONTO", 0.0}, {"TOTALFAC", 305.0}, {"NUMITEMS", 1}, {"ITEM", 1}, {"ARTICULO", "A1"},
                                     {"ARTIDES", "LICOR"}, {"CANT", 0.0}, {"PRUNIT", 0.0}, {"SUBTOTIT", 0.0}, {"CONSUMO", 300.0},
                                     {"IVAITMONTO", 0.0}, {"IVAPORC", 0.0}, {"TOTAL", 300.0}};
        QTest::newRow("devolucion de cantidad cero con consumo")
            << 24 << devolucion << QList<double>{0, 0, 0, 0, 0, 0, 0} << 1.0
            << QStringList{"<IIM_1>02</IIM_1>", "<IIM_9>0.00</IIM_9>", "<TII_1>300.00</TII_1>", "<ITE_3>0.00</ITE_3>",
                           "<DSC_2>0.00</DSC_2>", "<REF_2>FT1</REF_2>", "<REF_4>c0de</REF_4>", "<ITE_7>.00</ITE_7>"}
            << QStringList{"<TIM>", "<IBS>"};
        QVariantMap letras = devolucion;
        letras["NUMERO"] = "12A";
        // An empty list of expected texts is the sign for escritura_facturatech that composing
        // must throw.
        QTest::newRow("numero con letras") << 24 << letras << QList<double>{} << 1.0 << QStringList{} << QStringList{};
        QVariantMap referencia = devolucion;
        referencia["FACTURA"] = "FT00000X";
        QTest::newRow("referencia con letras") << 24 << referencia << QList<double>{} << 1.0 << QStringList{} << QStringList{};
    }
    void escritura_facturatech()
    {
        QFETCH(int, tipo);
        QFETCH(QVariantMap, fila);
        QFETCH(QList<double>, tiers);
        QFETCH(double, trm);
        QFETCH(QStringList, hay);
        QFETCH(QStringList, no_hay);
        ComposicionFE::SoporteFE s = ComposicionFE::lea_filas_soporte(tipo, {fila});
        // The limits of the numbering are filled in by hand, since the rows alone do not carry
        // them.
        s.autorizacion_inicial = QStringLiteral("000001");
        s.autorizacion_final = QStringLiteral("5000");
        // Only "N" means a supplier who is not resident. The return rows have no such field, which
        // gives an empty text and so a resident.
        s.residente_proveedor = fila.value("RESIDENTE").toString() != QLatin1String("N");
        s.trm = trm;
        // 1 is the rate of the home currency and 0 stands for no rate; any other value makes the
        // document one in dollars.
        if (trm != 1 && trm != 0) s.moneda = QStringLiteral("USD");
        // The first four values are bases and the last three are taxes; there is no tax for base
        // 0. The size check lets the rows that must throw pass an empty list.
        for (int i = 0; i < 4 && i < tiers.size(); ++i) s.base[i] = tiers.at(i);
        for (int i = 0; i < 3 && i + 4 < tiers.size(); ++i) s.iva[i] = tiers.at(i + 4);
        if (hay.isEmpty()) {
            // Nothing is composed: the error names the document.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, ComposicionFE::escriba_soporte_facturatech(s));
            // There is no text to search in these rows; without the return, the next call would
            // throw outside the check.
            return;
        }
        const QString xml = ComposicionFE::escriba_soporte_facturatech(s);
        for (const QString &h : hay) QVERIFY2(xml.contains(h), qPrintable(h + QLatin1Char('\n') + xml));
        for (const QString &h : no_hay) QVERIFY2(!xml.contains(h), qPrintable(h));
        // In a dollar document the home currency is allowed only together with the exchange-rate
        // block, which names it as the target of the conversion.
        if (s.moneda == QLatin1String("USD")) QVERIFY(!xml.contains(QStringLiteral(">COP<")) || xml.contains(QStringLiteral("<TDC_2>COP</TDC_2>")));
    }

    // FACTURATECH's request lines per kind, client and mode: the invoice and the return upload by
    // the invoice service's line, the notes by the support-document service's; the code download
    // by its own line, the debit note's with "index.php".
    void facturatech_lineas_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("prueba");
        QTest::addColumn<QString>("subida");
        QTest::addColumn<QString>("descarga");
        QTest::newRow("21") << 21 << false << "POST /v2/pro/index.php?wsdl HTTP/1.1" << "POST /v1/pro/?wsdl HTTP/1.1";
        QTest::newRow("24 prueba") << 24 << true << "POST /v2/demo/index.php?wsdl HTTP/1.1" << "POST /v1/demo/?wsdl HTTP/1.1";
        QTest::newRow("52") << 52 << false << "POST /v1/pro/index.php?wsdl HTTP/1.1" << "POST /v1/pro/?wsdl HTTP/1.1";
        QTest::newRow("51 prueba") << 51 << true << "POST /v1/demo/index.php?wsdl HTTP/1.1" << "POST /v1/demo/index.php?wsdl HTTP/1.1";
    }
    void facturatech_lineas()
    {
        QFETCH(int, tipo);
        QFETCH(bool, prueba);
        QFETCH(QString, subida);
        QFETCH(QString, descarga);
        const FamiliaFE &f = *FamiliaFE::de_compras(tipo);
        // Nothing is sent here: the request head is only built, from a document and a request
        // filled in by hand, so the order of its lines can be compared exactly.
        const CaminoFacturatechFE camino(f);
        const CaminoFacturatechFE::OperacionesSoap op = CaminoFacturatechFE::operaciones(f);
        QVERIFY(op.soporte);
        DocumentoFE d;
        d.familia = &f;
        d.modo_debug = prueba;
        d.url_proveedor = QStringLiteral("https://127.0.0.1:9/ds");
        PeticionFE p;
        p.clase = op.clase;
        p.url = d.url_proveedor;
        // Five bytes, which is where the "Content-Length: 5" expected below comes from.
        p.cuerpo = "12345";
        const QList<QByteArray> l = camino.lineas(d, p, {"User-Agent: Mozilla/4.0"});
        // The order of the lines matters as much as their text. The Mozilla agent passed in must
        // not appear: this route puts its own in its place. Host keeps the port because it is not
        // the usual one for HTTPS.
        QCOMPARE(l, (QList<QByteArray>{subida.toLatin1(), "Host: 127.0.0.1:9", "Content-Type: text/xml",
                                       "User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)", "Content-Length: 5",
                                       "Connection: Keep-Alive", "Cache-Control: no-cache"}));
        // The same request is turned into the code download. Its lines have another order, with
        // Host after the agent instead of straight after the request line.
        p.clase = op.clase_lateral;
        p.lateral = true;
        QCOMPARE(camino.lineas(d, p, {"User-Agent: Mozilla/4.0"}),
                 (QList<QByteArray>{descarga.toLatin1(), "Content-Type: text/xml", "User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)",
                                    "Host: 127.0.0.1:9", "Content-Length: 5", "Connection: Keep-Alive", "Cache-Control: no-cache"}));
    }
};

// The tests run without a graphical application; the dialogs are read as recorded texts through
// x.e.dialogs.
QTEST_GUILESS_MAIN(TstDocSoporteFE)
#include "tst_docsoportefe.moc"
