// The credit note of a demo sales return opened as its print form opens it (DevolucionFE::envie),
// against an HTTPS stand-in of each web-service provider on 127.0.0.1, the text hand-off folder,
// OpenSSH's sshd for CARVAJAL and the stand-in provider library: the request on the wire, the CUDE stored once in the
// return, a second opening that sends nothing, and the provider faults that store nothing, show
// why and let the next opening send again.

#include "tests/einvoice/proveedoresweb.h"
#include "tests/support/servidorsftp.h"
#include "einvoice/bibliotecafe.h"
#include "einvoice/caminocarvajal.h"
#include "einvoice/compositoresfe.h"
#include "einvoice/devolucionfe.h"

using namespace proveedoresweb;
Q_DECLARE_METATYPE(Answer)

namespace {
const QString kCude = QStringLiteral("c0d3a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e");

// One provider's credit-note numbering, its demo return and what its path puts on the wire.
struct Caso
{
    const char *clave, *prefijo, *linea, *titulo;
    QByteArray inicio;   // how the body begins
    QByteArray aceptada; // an accepting answer with kCude
};
const QList<Caso> &casos()
{
    static const QList<Caso> c{
        {"PLEMSI", "NP", "POST /billing/credit HTTP/1.1", "Enviar Devolucion NP000001",
         "{\r\n\"prefix\":\"NP\",\r\n\"date\":\"2026-12-05\"",
         "{\"success\":true,\"cude\":\"" + kCude.toLatin1() + "\",\"QRCode\":\"x\"}"},
        {"DATAICO", "ND", "POST /direct/dataico_api/v2/credit_notes HTTP/1.1", "Enviar DEVOLUCION ND000001",
         "{\r\n\"actions\":{\r\n\"send_dian\":true,\r\n\"send_email\":true\r\n},\r\n\"credit_note\":{\r\n\"env\":\"PRODUCCION\"",
         "{\"cufe\":\"" + kCude.toLatin1() + "\",\"uuid\":\"7f1c2a9e-dataico\"}"},
        {"DIANVELMORA", "NV", "POST /public/api/ubl2.1/credit-note HTTP/1.1", "Enviar Devolución NV000001",
         "{\r\n\"number\":1,\r\n\"prefix\":\"NV\",\r\n\"type_document_id\":4,",
         "{\"ResponseDian\":{\"IsValid\":\"true\",\"StatusCode\":\"00\"},\"cude\":\"" + kCude.toLatin1() + "\",\"QRStr\":\"x\"}"},
    };
    return c;
}
const Caso &caso(const QString &clave)
{
    for (const Caso &c : casos())
        if (clave == QLatin1String(c.clave)) return c;
    qFatal("no case");
}
} // namespace

class TstNotaCreditoFE : public QObject
{
    Q_OBJECT
    Fixtura x;

    QString id(const QString &prefijo) const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_ID FROM DEVOLUCIONES_VENTAS WHERE PREF_PRE = ? AND DEVT_NUMERO = '000001'"),
                                   {prefijo})
            .toString();
    }
    QString cude(const QString &prefijo) const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_NRONCE FROM DEVOLUCIONES_VENTAS WHERE PREF_PRE = ? AND DEVT_NUMERO = '000001'"),
                                   {prefijo})
            .toString();
    }
    ResultadoFE abra(const QString &prefijo)
    {
        DevolucionFE::Opciones o;
        o.enviar = true;
        return DevolucionFE::envie(id(prefijo), o);
    }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("PL"), QStringLiteral("PLEMSI"));
        x.codifique_facturas_devueltas();
        for (const Caso &c : casos()) {
            x.e.env->setSetting(ProveedorFE::clave_host(QString::fromLatin1(c.clave), false),
                                QStringLiteral("127.0.0.1:%1").arg(x.server->port()));
            // DIANVELMORA's address is the service's base, its resource a path.
            const bool base = QByteArray(c.clave) == "DIANVELMORA";
            x.e.sql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD = 33 AND PREF_PRE = ?",
                    {x.server->url(base ? QString() : QStringLiteral("/")), QString::fromLatin1(c.prefijo)});
        }
    }
    void cleanupTestCase()
    {
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/1")).removeRecursively(); // the library's working folder
        x.cierre();
    }
    void init()
    {
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL");
    }

    void aceptada_data()
    {
        QTest::addColumn<QString>("clave");
        for (const Caso &c : casos()) QTest::newRow(c.clave) << QString::fromLatin1(c.clave);
    }
    // The note goes once: the request at the family's resource with the bearer, the CUDE stored,
    // the log titled by the return with no token in it; a second opening sends nothing.
    void aceptada()
    {
        QFETCH(QString, clave);
        const Caso &c = caso(clave);
        const QString prefijo = QString::fromLatin1(c.prefijo);
        x.server->answer(201, c.aceptada);
        x.e.dialogs->steps.clear();
        const ResultadoFE r = abra(prefijo);
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        // The send was told while it lasted, and the notice ended.
        QCOMPARE(x.e.dialogs->steps, (QStringList{QStringLiteral("Enviando la Nota crédito electrónica ") + prefijo +
                                                      QStringLiteral("1 al proveedor ") + clave + QStringLiteral("…"),
                                                  QString()}));
        QCOMPARE(r.camino, clave);
        QCOMPARE(cude(prefijo), kCude);
        QCOMPARE(x.server->requests().size(), 1);
        const testservers::RecordedRequest q = x.server->requests().value(0);
        QCOMPARE(q.requestLine, QString::fromLatin1(c.linea));
        QVERIFY(q.headerLines().contains(QStringLiteral("Content-Type: application/json")));
        // DIANVELMORA's note goes with its own lines only, the address's host first.
        if (clave == QLatin1String("DIANVELMORA"))
            QCOMPARE(q.headerLines(), (QStringList{QStringLiteral("Host: 127.0.0.1:%1").arg(x.server->port()),
                                                   QStringLiteral("Authorization: Bearer demo-token-dianvelmora"),
                                                   QStringLiteral("Content-Type: application/json"),
                                                   QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)"),
                                                   QStringLiteral("Content-Length: %1").arg(q.body.size()),
                                                   QStringLiteral("Connection: Keep-Alive"), QStringLiteral("Cache-Control: no-cache")}));
        QVERIFY2(q.body.startsWith(c.inicio), q.body.left(120).constData());
        const QString l = x.log();
        QVERIFY2(l.contains(QString::fromUtf8(c.titulo) + QStringLiteral("\r\n")), qPrintable(l.right(400)));
        // The body follows the record.
        QVERIFY2(l.contains(QString::fromUtf8(c.inicio)), qPrintable(l.right(400)));
        QVERIFY(!l.contains(QStringLiteral("demo-token")));

        x.server->clearRequests();
        const ResultadoFE otra = abra(prefijo);
        QCOMPARE(otra.estado, ResultadoFE::YaCodificado);
        QCOMPARE(x.server->requests().size(), 0);
        QCOMPARE(cude(prefijo), kCude);
    }

    void fallas_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<Answer>("respuesta");
        QTest::addColumn<QString>("mensaje");
        for (const Caso &c : casos()) {
            Answer rechazo;
            rechazo.status = 400;
            rechazo.body = "{\"success\":false,\"message\":\"La factura referenciada no existe\"}";
            QTest::addRow("%s rechazo", c.clave) << QString::fromLatin1(c.clave) << rechazo << QStringLiteral("La factura referenciada no existe");
            Answer e500;
            e500.status = 500;
            e500.body = "Server Error";
            e500.contentType = QStringLiteral("text/plain");
            QTest::addRow("%s 500", c.clave) << QString::fromLatin1(c.clave) << e500 << QStringLiteral("Server Error");
            Answer basura;
            basura.body = "\x01\x02 garbage";
            basura.contentType = QStringLiteral("application/octet-stream");
            QTest::addRow("%s basura", c.clave) << QString::fromLatin1(c.clave) << basura
                                                << QStringLiteral("El proveedor no devolvió el código único de la Nota crédito electrónica");
        }
    }
    // A provider fault stores nothing and says why; the next opening sends again and stores.
    void fallas()
    {
        QFETCH(QString, clave);
        QFETCH(Answer, respuesta);
        QFETCH(QString, mensaje);
        const Caso &c = caso(clave);
        const QString prefijo = QString::fromLatin1(c.prefijo);
        x.server->setAnswers({respuesta});
        QCOMPARE(abra(prefijo).estado, ResultadoFE::Rechazado);
        QCOMPARE(cude(prefijo), QString());
        QVERIFY2(x.e.dialogs->texts().size() == 1, qPrintable(x.e.dialogs->texts().join(QStringLiteral(" | "))));
        QVERIFY2(x.e.dialogs->texts().at(0).startsWith(mensaje), qPrintable(x.e.dialogs->texts().at(0)));
        x.e.dialogs->clear();
        x.server->answer(200, c.aceptada);
        QCOMPARE(abra(prefijo).estado, ResultadoFE::Aceptado);
        QCOMPARE(cude(prefijo), kCude);
    }

    // A send whose answer does not come within the time-out stores nothing and says so; the next
    // opening asks DATAICO for the note before sending it again. A server whose certificate is
    // not of a trusted authority is never sent the note.
    void demoraYCertificado()
    {
        Answer lenta;
        lenta.body = caso(QStringLiteral("DATAICO")).aceptada;
        lenta.delay = 4;
        x.server->setAnswers({lenta});
        QCOMPARE(abra(QStringLiteral("ND")).estado, ResultadoFE::Rechazado);
        QCOMPARE(cude(QStringLiteral("ND")), QString());
        QVERIFY2(x.e.dialogs->texts().value(0).contains(QStringLiteral("El servicio no respondió en 2 segundos.")),
                 qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
        x.e.dialogs->clear();
        x.server->clearRequests();
        Answer ninguna;
        ninguna.status = 404;
        ninguna.body = "{\"errors\":[\"not found\"]}";
        Answer aceptada;
        aceptada.status = 201;
        aceptada.body = caso(QStringLiteral("DATAICO")).aceptada;
        x.server->setAnswers({ninguna, aceptada});
        QCOMPARE(abra(QStringLiteral("ND")).estado, ResultadoFE::Aceptado);
        QCOMPARE(cude(QStringLiteral("ND")), kCude);
        const QList<testservers::RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), 2);
        QVERIFY2(q.at(0).requestLine.startsWith(QLatin1String("GET ")), qPrintable(q.at(0).requestLine));
        QCOMPARE(q.at(1).requestLine, QString::fromLatin1(caso(QStringLiteral("DATAICO")).linea));

        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL");
        x.e.dialogs->clear();
        x.server->clearRequests();
        testservers::TestCa otra;
        x.e.env->setSetting(HttpClient::caBundleKey(), otra.caFile());
        const ResultadoFE r = abra(QStringLiteral("ND"));
        x.e.env->setSetting(HttpClient::caBundleKey(), x.ca->caFile());
        QCOMPARE(r.estado, ResultadoFE::Rechazado);
        QCOMPARE(cude(QStringLiteral("ND")), QString());
        QCOMPARE(x.server->requests().size(), 0);
        QVERIFY2(x.e.dialogs->texts().value(0).contains(QStringLiteral("El certificado del servicio no es de confianza.")),
                 qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
    }

    // DATAICO names an invoice it sent by its own id alone; any other by code, number and date
    // (the date only when the invoice has one).
    void referenciaDataico()
    {
        const QString id = this->id(QStringLiteral("ND"));
        const QVariant factura =
            fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_FACTID FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {id.toLongLong()});
        DocumentoFE d;
        d.familia = &FamiliaFE::devoluciones();
        d.id = id;
        d.numero = QStringLiteral("000001");
        const auto nota = [&] {
            d.datos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM IMPR_DEVOLUCION(?, 'N')"), {id.toLongLong()});
            return Fixtura::json(ComposicionFE::nota_credito_dataico(d))[QStringLiteral("credit_note")].toObject();
        };
        x.e.sql("UPDATE FACTURAS SET FACT_UUID = '7f1c2a9e-dataico' WHERE FACT_ID = ?", {factura});
        QJsonObject n = nota();
        QCOMPARE(n[QStringLiteral("invoice_id")].toString(), QStringLiteral("7f1c2a9e-dataico"));
        QVERIFY(!n.contains(QStringLiteral("invoice_cufe")) && !n.contains(QStringLiteral("invoice_number")));
        x.e.sql("UPDATE FACTURAS SET FACT_UUID = NULL, FACT_FECHADIAN = NULL WHERE FACT_ID = ?", {factura});
        x.e.configure("FACTURACION", "DOCUMENTOS", "IMPRIMIR REPORTES DE COMPROBANTES Y CONSECUTIVOS CON CEROS A LA IZQUIERDA", "SI");
        n = nota();
        x.e.configure("FACTURACION", "DOCUMENTOS", "IMPRIMIR REPORTES DE COMPROBANTES Y CONSECUTIVOS CON CEROS A LA IZQUIERDA", "NO");
        QVERIFY(!n.contains(QStringLiteral("invoice_id")));
        QCOMPARE(n[QStringLiteral("invoice_number")].toString(), QStringLiteral("DA101"));
        QVERIFY(!n.contains(QStringLiteral("invoice_issue_date")));
    }

    // With the return's print ordered by group, DATAICO lists the lines in that order and PLEMSI
    // in the procedure's own.
    void ordenDeLineas()
    {
        const auto articulos = [&](const QString &prefijo, const QString &orden) {
            QStringList a;
            for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT ARTICULO FROM IMPR_DEVOLUCION(?, 'N')") + orden,
                                                             {id(prefijo).toLongLong()}))
                a << r.value(0).toString().trimmed();
            return a;
        };
        const auto enviados = [&](const char *miembro) {
            QStringList a;
            const QJsonObject b = Fixtura::json(QString::fromUtf8(x.server->requests().value(0).body));
            const QJsonArray items = (b.contains(QStringLiteral("credit_note")) ? b[QStringLiteral("credit_note")].toObject() : b)
                                         [QStringLiteral("items")].toArray();
            for (const QJsonValue &i : items) a << i.toObject()[QLatin1String(miembro)].toString();
            return a;
        };
        const QString grupo = QStringLiteral(" ORDER BY GRUPO, ARTIDES");
        x.e.configure("FACTURACION", "DOCUMENTOS", "ORDENAR ITEMS POR CODIGO DE ARTICULO", "GRUPO");
        const auto deshaga = qScopeGuard([&] { x.e.configure("FACTURACION", "DOCUMENTOS", "ORDENAR ITEMS POR CODIGO DE ARTICULO", "NO"); });
        for (const char *p : {"ND", "NP"}) QVERIFY2(articulos(QLatin1String(p), grupo) != articulos(QLatin1String(p), QString()), p);

        x.server->answer(201, caso(QStringLiteral("DATAICO")).aceptada);
        QCOMPARE(abra(QStringLiteral("ND")).estado, ResultadoFE::Aceptado);
        QCOMPARE(enviados("sku"), articulos(QStringLiteral("ND"), grupo));

        x.server->clearRequests();
        x.server->answer(201, caso(QStringLiteral("PLEMSI")).aceptada);
        QCOMPARE(abra(QStringLiteral("NP")).estado, ResultadoFE::Aceptado);
        QCOMPARE(enviados("code"), articulos(QStringLiteral("NP"), QString()));
    }

    // DIANVELMORA: an answer that is not valid stores nothing and shows the service's error; in
    // test mode the note goes to the resource followed by the company token; a return without
    // its invoice goes without the reference.
    void dianvelmora()
    {
        x.server->answer(200, "{\"cude\":\"" + kCude.toLatin1() + "\",\"QRStr\":\"x\",\"ErrorMessage\":{\"string\":"
                              "[\"Regla: CAJ45, Rechazo: NIT del adquiriente no existe\"]},\"IsValid\":\"false\",\"StatusCode\":\"99\"}");
        QCOMPARE(abra(QStringLiteral("NV")).estado, ResultadoFE::Rechazado);
        QCOMPARE(cude(QStringLiteral("NV")), QString());
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("Regla: CAJ45, Rechazo: NIT del adquiriente no existe")});
        // A refusal shows the first 300 characters of the answer.
        x.e.dialogs->clear();
        Answer largo;
        largo.status = 500;
        largo.contentType = QStringLiteral("text/plain");
        largo.body = "Error " + QByteArray(400, 'x');
        x.server->setAnswers({largo});
        QCOMPARE(abra(QStringLiteral("NV")).estado, ResultadoFE::Rechazado);
        QCOMPARE(x.e.dialogs->texts(), QStringList{QString::fromLatin1(largo.body.left(300))});

        x.server->clearRequests();
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "SI");
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = 'nv-empresa-9' WHERE TIDO_COD = 33 AND PREF_PRE = 'NV'");
        x.server->answer(200, caso(QStringLiteral("DIANVELMORA")).aceptada);
        const ResultadoFE r = abra(QStringLiteral("NV"));
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "NO");
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = 'demo-empresa-dianvelmora' WHERE TIDO_COD = 33 AND PREF_PRE = 'NV'");
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        QCOMPARE(x.server->requests().value(0).requestLine, QStringLiteral("POST /public/api/ubl2.1/credit-note/nv-empresa-9 HTTP/1.1"));

        const QString id = this->id(QStringLiteral("NV"));
        DocumentoFE d;
        d.familia = &FamiliaFE::devoluciones();
        d.id = id;
        d.numero = QStringLiteral("000001");
        d.datos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM IMPR_DEVOLUCION(?, 'N')"), {id.toLongLong()});
        QVERIFY(Fixtura::json(ComposicionFE::nota_credito_dianvelmora(d)).contains(QStringLiteral("billing_reference")));
        const QVariant factura =
            fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_FACTID FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {id.toLongLong()});
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_FACTID = NULL, DEVT_FACTURA = NULL WHERE DEVT_ID = ?", {id.toLongLong()});
        d.datos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM IMPR_DEVOLUCION(?, 'N')"), {id.toLongLong()});
        const QJsonObject sin = Fixtura::json(ComposicionFE::nota_credito_dianvelmora(d));
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_FACTID = ?, DEVT_FACTURA = 'DV00000101' WHERE DEVT_ID = ?", {factura, id.toLongLong()});
        QVERIFY(!sin.contains(QStringLiteral("billing_reference")));
        QCOMPARE(sin[QStringLiteral("discrepancyresponsecode")].toInt(), 1);
    }

    // The text hand-off: the file against its recorded copy, its name stored as the mark, a second
    // opening that writes nothing; a hand-off that fails marks nothing; a return of a remission
    // is not handed off.
    void texto()
    {
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        const QString id = this->id(QStringLiteral("NS"));
        const QVariant factura =
            fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_FACTID FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {id.toLongLong()});
        x.e.sql("UPDATE FACTURAS SET FACT_FECHA = '2026-11-28' WHERE FACT_ID = ?", {factura});
        x.e.configure("FACTURACION", "FACTURAS", "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA", carpeta.path() + QStringLiteral("/falta"));
        QCOMPARE(abra(QStringLiteral("NS")).estado, ResultadoFE::Rechazado);
        QCOMPARE(cude(QStringLiteral("NS")), QString());
        QVERIFY(x.e.dialogs->texts().value(0).startsWith(QStringLiteral("Error copiando archivo ")));

        x.e.configure("FACTURACION", "FACTURAS", "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA", carpeta.path());
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_REMID = 9 WHERE DEVT_ID = ?", {id.toLongLong()});
        QCOMPARE(abra(QStringLiteral("NS")).estado, ResultadoFE::SinCamino);
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_REMID = NULL WHERE DEVT_ID = ?", {id.toLongLong()});
        QVERIFY(!QFile::exists(carpeta.filePath(QStringLiteral("NS1.txt"))));

        QCOMPARE(abra(QStringLiteral("NS")).estado, ResultadoFE::Aceptado);
        QCOMPARE(cude(QStringLiteral("NS")), QStringLiteral("NS1.txt"));
        QFile f(carpeta.filePath(QStringLiteral("NS1.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray escrito = f.readAll();
        f.close();
        const QString grabado = QStringLiteral(VELMORA_TEST_SUPPORT_DIR) + QStringLiteral("/../einvoice/peticiones/NC-SI.txt");
        if (qEnvironmentVariableIsSet("VELMORA_GRABE_PETICIONES")) {
            QFile g(grabado);
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write(escrito);
        }
        QFile g(grabado);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(escrito, g.readAll());

        QVERIFY(QFile::remove(carpeta.filePath(QStringLiteral("NS1.txt"))));
        QCOMPARE(abra(QStringLiteral("NS")).estado, ResultadoFE::YaCodificado);
        QVERIFY(!QFile::exists(carpeta.filePath(QStringLiteral("NS1.txt"))));
    }

    // CARVAJAL: the file written in the hand-off folder and uploaded into the inbound folder by
    // SFTP, its name stored as the mark once the upload succeeded; a server whose key is not the
    // configured one or a refused upload marks nothing and says why; a marked note goes no more.
    void carvajal()
    {
        testservers::TestSftpServer sftp;
        QTemporaryDir entrega, servidor;
        const QString entrada = servidor.filePath(QStringLiteral("INVOICE/PRODUCCION/900123456/900123456_01/IN"));
        x.e.configure("FACTURACION", "FACTURAS", "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA", entrega.path());
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("Host")), QStringLiteral("127.0.0.1:%1").arg(sftp.port()));
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("Usuario")), testservers::TestSftpServer::usuario());
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("LlavePrivada")), sftp.keyFile());
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("CarpetaEntrada")), entrada);
        const QString huella = sftp.hostKey();
        const QString otra = QStringLiteral("ssh-rsa 2048 nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8");
        const auto subidos = [&] { return QDir(entrada).entryList(QDir::Files); };

        // The inbound folder does not exist yet: the server refuses the upload.
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("HuellaServidor")), huella);
        QCOMPARE(abra(QStringLiteral("NC")).estado, ResultadoFE::Rechazado);
        QCOMPARE(cude(QStringLiteral("NC")), QString());
        QVERIFY2(x.e.dialogs->texts().value(0).startsWith(QStringLiteral(
                     "No se pudo entregar la Nota crédito electrónica NC1 al proveedor CARVAJAL: No se pudo subir el archivo NC1.txt a ")),
                 qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
        x.e.dialogs->clear();

        // Another server key: nothing is uploaded.
        QVERIFY(QDir().mkpath(entrada));
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("HuellaServidor")), otra);
        QCOMPARE(abra(QStringLiteral("NC")).estado, ResultadoFE::Rechazado);
        QCOMPARE(cude(QStringLiteral("NC")), QString());
        QCOMPARE(subidos(), QStringList());
        QVERIFY2(x.e.dialogs->texts().value(0).contains(QStringLiteral("no corresponde a la huella configurada; no se subió el archivo.")),
                 qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
        x.e.dialogs->clear();

        // A return of a remission is not handed off.
        const QString id = this->id(QStringLiteral("NC"));
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("HuellaServidor")), huella);
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_REMID = 9 WHERE DEVT_ID = ?", {id.toLongLong()});
        QCOMPARE(abra(QStringLiteral("NC")).estado, ResultadoFE::SinCamino);
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_REMID = NULL WHERE DEVT_ID = ?", {id.toLongLong()});
        QCOMPARE(subidos(), QStringList());

        // A sender killed after its upload, before the mark: its claim is left and its file is on
        // the server. The next opening uploads the note again under the same name and marks it.
        x.e.sql("INSERT INTO ENVIOS_FE (ENFE_TIPO, ENFE_DOCID, ENFE_PROVEEDOR, ENFE_ESTACION, ENFE_CONEXION, ENFE_FECHA) "
                "VALUES (33, ?, 'CARVAJAL', 'CAJA 2', 2000000000, '2026-12-05 11:40:00')",
                {id.toLongLong()});
        {
            QFile previo(entrada + QStringLiteral("/NC1.txt"));
            QVERIFY(previo.open(QIODevice::WriteOnly));
            previo.write("ENC,NC");
        }
        QCOMPARE(abra(QStringLiteral("NC")).estado, ResultadoFE::Aceptado);
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE WHERE ENFE_TIPO = 33")).toInt(), 0);
        QCOMPARE(cude(QStringLiteral("NC")), QStringLiteral("NC1.txt"));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        QCOMPARE(subidos(), QStringList{QStringLiteral("NC1.txt")});
        const auto lea = [](const QString &ruta) {
            QFile f(ruta);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(falta)");
        };
        const QByteArray escrito = lea(entrega.filePath(QStringLiteral("NC1.txt")));
        QCOMPARE(lea(entrada + QStringLiteral("/NC1.txt")), escrito);
        const QString grabado = QStringLiteral(VELMORA_TEST_SUPPORT_DIR) + QStringLiteral("/../einvoice/datos/NC-CARVAJAL.txt");
        if (qEnvironmentVariableIsSet("VELMORA_GRABE_PETICIONES")) {
            QFile g(grabado);
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write(escrito);
        }
        QCOMPARE(escrito, lea(grabado));

        QVERIFY(QFile::remove(entrada + QStringLiteral("/NC1.txt")));
        QCOMPARE(abra(QStringLiteral("NC")).estado, ResultadoFE::YaCodificado);
        QCOMPARE(subidos(), QStringList());
    }

    // The CARVAJAL records by their cases: the issuer's city name, the person kind, the contacts, the discount, the
    // invoice reference, the test mode, the bag's consumption tax per unit, a quantity of zero and
    // a comma inside a value.
    void registrosCarvajal()
    {
        const QString id = this->id(QStringLiteral("NC"));
        DocumentoFE d;
        d.familia = &FamiliaFE::devoluciones();
        d.id = id;
        d.prefijo = QStringLiteral(" NC ");
        d.numero = QStringLiteral("00001234");
        d.datos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM IMPR_DEVOLUCION(?, 'N')"), {id.toLongLong()});
        QCOMPARE(CaminoCarvajalFE::nombre_archivo(d), QStringLiteral("NC1234.txt"));
        CaminoCarvajalFE camino(FamiliaFE::devoluciones());
        const auto registros = [&] {
            QHash<QString, QList<QStringList>> por;
            for (const QStringList &r : camino.registros(d)) por[r.value(0)] << r;
            return por;
        };
        auto r = registros();
        QCOMPARE(r.value(QStringLiteral("ENC")).value(0).value(6), QStringLiteral("NC1234"));
        QCOMPARE(r.value(QStringLiteral("ENC")).value(0).value(20), QStringLiteral("1"));
        QCOMPARE(r.value(QStringLiteral("ENC")).value(0).value(21), QStringLiteral("20"));
        QCOMPARE(r.value(QStringLiteral("REF")).size(), 1);
        // A legal person: type 1, no names, its check digit.
        const QStringList adq = r.value(QStringLiteral("ADQ")).value(0);
        QCOMPARE(adq.size(), 27);
        QCOMPARE(adq.value(1), QStringLiteral("1"));
        QCOMPARE(adq.mid(7, 3), (QStringList{QString(), QString(), QString()}));
        QCOMPARE(adq.value(22), QStringLiteral("6"));
        QCOMPARE(adq.value(26), QStringLiteral("6"));
        QCOMPARE(r.value(QStringLiteral("CDA")).size(), 1);

        // Test mode, no invoice, no discount, a natural person with two addresses and no contact
        // kept; the bag's tax of 200 on 4 units, a quantity of zero, a comma.
        d.modo_debug = true;
        x.e.sql("UPDATE TERCEROS SET TERC_TIPOID = 'N', TERC_NOMBRE1 = 'ANA', TERC_NOMBRE2 = NULL, TERC_APELLIDO1 = 'RUIZ', "
                "TERC_APELLIDO2 = 'PAZ', TERC_EMAIL = 'a@x.example;b@y.example' WHERE TERC_NIT = '900555111'");
        x.e.configure("FACTURACION", "POS", "CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR", "BOL-01");
        const QString ciudad = fdm->Velmora.scalar(QStringLiteral("SELECT CIUD_NOM FROM CIUDADES WHERE CIUD_COD = '05001'")).toString();
        x.e.sql("UPDATE CIUDADES SET CIUD_NOM = 'MEDELLIN - ANTIOQUIA' WHERE CIUD_COD = '05001'");
        for (QVariantMap &f : d.datos) {
            f["FACTURA"] = QString();
            f["DTOMONTO"] = 0.0;
            if (f.value("ARTICULO").toString() == QLatin1String("BOL-01")) {
                f["CANT"] = 4.0;
                f["IMPBOLSA"] = 200.0;
            } else if (f.value("ARTICULO").toString() == QLatin1String("DEMO-02")) {
                f["CANT"] = 0.0;
                f["CONSUMO"] = 30.0;
            }
        }
        r = registros();
        x.e.sql("UPDATE TERCEROS SET TERC_TIPOID = 'J', TERC_NOMBRE1 = NULL, TERC_APELLIDO1 = NULL, TERC_APELLIDO2 = NULL, "
                "TERC_EMAIL = 'compras@tornillofeliz.example' WHERE TERC_NIT = '900555111'");
        x.e.configure("FACTURACION", "POS", "CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR", "");
        x.e.sql("UPDATE CIUDADES SET CIUD_NOM = ? WHERE CIUD_COD = '05001'", {ciudad});
        QCOMPARE(r.value(QStringLiteral("EMI")).value(0).value(13), QStringLiteral("MEDELLIN "));
        QCOMPARE(r.value(QStringLiteral("ENC")).value(0).value(20), QStringLiteral("2"));
        QCOMPARE(r.value(QStringLiteral("ENC")).value(0).value(21), QStringLiteral("22"));
        QVERIFY(!r.contains(QStringLiteral("REF")));
        QVERIFY(!r.contains(QStringLiteral("DSC")));
        const QStringList natural = r.value(QStringLiteral("ADQ")).value(0);
        QCOMPARE(natural.value(1), QStringLiteral("2"));
        QCOMPARE(natural.mid(7, 3), (QStringList{natural.value(6), QStringLiteral("ANA "), QStringLiteral("RUIZ PAZ")}));
        QCOMPARE(natural.value(22), QString());
        QCOMPARE(r.value(QStringLiteral("ILA")).value(0).value(4), QString());
        QCOMPARE(r.value(QStringLiteral("CDA")).size(), 2);
        QCOMPARE(r.value(QStringLiteral("CDA")).value(1).value(4), QStringLiteral("b@y.example"));
        const QList<QStringList> iim = r.value(QStringLiteral("IIM"));
        QStringList consumo;
        for (const QStringList &l : iim)
            if (l.value(1) != QLatin1String("01")) consumo << l.mid(1).join(QLatin1Char(','));
        QCOMPARE(consumo, (QStringList{QStringLiteral("02,30,COP,,COP,,0,NAR,0"), QStringLiteral("22,200,COP,,COP,,50,NAR,50")}));
        const QString texto = CaminoCarvajalFE::texto(camino.registros(d));
        QVERIFY(texto.contains(QStringLiteral(",TORNILLO HEXAGONAL 1/2  ACERO,")));
        QCOMPARE(texto.count(QStringLiteral("\r\n")), texto.count(QLatin1Char('\n')));
    }

    // The provider library: the note's call (Enviar, 16 arguments) and answer file; 201 stores
    // the CUDE, its date and state 99; a refused line stores nothing and is told.
    void biblioteca()
    {
        QTemporaryDir guion;
        x.e.env->setSetting(BibliotecaFE::claveAjuste(),
                            QFileInfo(QStringLiteral(VELMORA_BINARY)).path() + QStringLiteral("/libvelmora-fe-standin.so"));
        qputenv("VELMORA_FE_GUION", guion.path().toLocal8Bit());
        const auto escriba = [&](const QByteArray &texto) {
            QFile f(guion.filePath(QStringLiteral("respuesta.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(texto);
        };
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = '' WHERE TIDO_COD = 33 AND PREF_PRE = 'NP'");
        escriba("1|400|NP1||||Regla 90: documento rechazado|0|0|0|NP1\r\n");
        QCOMPARE(abra(QStringLiteral("NP")).estado, ResultadoFE::Rechazado);
        QCOMPARE(cude(QStringLiteral("NP")), QString());
        QVERIFY2(x.e.dialogs->texts().value(0).startsWith(QStringLiteral("Error enviando nota crédito electrónica:1|400|NP1||||Regla_90")),
                 qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
        x.e.dialogs->clear();

        escriba("1|201|NP1|" + kCude.toLatin1() + "|2026-12-05 11:31:02.123|Procesado Correctamente.|0|0|0|1|NP1\r\n");
        const ResultadoFE r = abra(QStringLiteral("NP"));
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'PLEMSI' WHERE TIDO_COD = 33 AND PREF_PRE = 'NP'");
        qunsetenv("VELMORA_FE_GUION");
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        const QVariantList d = fdm->Velmora.selectRow(
            QStringLiteral("SELECT DEVT_NRONCE, DEVT_FECHADIAN, DEVT_ESTADO FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"),
            {id(QStringLiteral("NP")).toLongLong()});
        QCOMPARE(d.value(0).toString(), kCude);
        QCOMPARE(d.value(1).toDateTime(), QDateTime(QDate(2026, 12, 5), QTime(11, 31, 2)));
        QCOMPARE(d.value(2).toInt(), 99);

        QFile f(guion.filePath(QStringLiteral("llamadas.jsonl")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject ultima = QJsonDocument::fromJson(f.readAll().trimmed().split('\n').last()).object();
        QCOMPARE(ultima[QStringLiteral("funcion")].toString(), QStringLiteral("Enviar"));
        const QJsonArray a = ultima[QStringLiteral("argumentos")].toArray();
        QCOMPARE(a.size(), 16);
        QCOMPARE(a[1].toString(), QStringLiteral("demo-cuenta-plemsi"));
        QVERIFY2(a[4].toString().startsWith(QStringLiteral("NP1|NOTACREDITO|NP|000001|")), qPrintable(a[4].toString()));
        QVERIFY(a[12].toString().contains(QStringLiteral("ITEM|3|BOL-01|")));
        QCOMPARE(a[13].toString(), QStringLiteral("0"));
        QCOMPARE(a[14].toString(), QStringLiteral("%%%%%"));
        QCOMPARE(a[15].toString(), QStringLiteral("1"));
    }

    // A provider outside the credit note's dispatch (YABI sends invoices only) sends nothing.
    void proveedorSinNota()
    {
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'YABI' WHERE TIDO_COD = 33 AND PREF_PRE = 'NP'");
        const ResultadoFE r = abra(QStringLiteral("NP"));
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'PLEMSI' WHERE TIDO_COD = 33 AND PREF_PRE = 'NP'");
        QCOMPARE(r.estado, ResultadoFE::SinCamino);
        QCOMPARE(x.server->requests().size(), 0);
        QCOMPARE(cude(QStringLiteral("NP")), QString());
    }
};

QTEST_GUILESS_MAIN(TstNotaCreditoFE)
#include "tst_notacreditofe.moc"
