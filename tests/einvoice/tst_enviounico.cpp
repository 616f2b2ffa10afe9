// One send per electronic document, and no code lost, against the HTTPS stand-in: a sender
// killed after the provider took the document (a child process), two processes opening one
// unsent invoice at once, a claim left by a dead sender or held by a live one, a code that never
// replaces another, the library records' separators, a refusal shown as the provider's words,
// and the demo company's test environment.

#include "tests/einvoice/proveedoresweb.h"
#include "invoicing/dmfact.h"
#include "invoicing/formaimprfactura.h"
#include "invoicing/ui/consfactventa.h"
#include "invoicing/ui/imprfactura.h"
#include "platform/apppath.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

using namespace proveedoresweb;
using testservers::RecordedRequest;
Q_DECLARE_METATYPE(Answer)

namespace {
const char *kHijo = "VELMORA_ENVIO_HIJO"; // the child run: "<location>|<document id>[|<kind>|<claim step to pause at>]"

const QString kCodigoDA = QStringLiteral("5f3c1b6a0d9e2f7481c3a5b7d9e1f3a5c7e9b1d3f5a7c9e1b3d5f7a9c1e3b5d7f9a1c3e5b7d9f1a3c5e7b9d1f3a5c7e9");
const QString kCodigoTC = QStringLiteral("9b476b8c1d7aa85eb7005ada6ea766f88c7119a1dfa0beba111eaa556a628931e4cc38c752c390ffcb178307f4a124e5");
const QString kCodigoPL = QStringLiteral("76d95ab43cef5d32ef36f782fce2c7add3b2dd9c40a9d03609093f29c86dffcd5529607a46d7a16b16305971cf5bfa80");

Answer json(int status, const QByteArray &cuerpo, double demora = 0)
{
    Answer a;
    a.status = status;
    a.body = cuerpo;
    a.delay = demora;
    return a;
}
Answer soap(const QByteArray &cuerpo, double demora = 0)
{
    Answer a;
    a.contentType = QStringLiteral("text/xml");
    a.body = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:respuesta>" + cuerpo +
             "</ns1:respuesta></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    a.delay = demora;
    return a;
}
// The accepting answer of each provider.
Answer aceptacion(const QString &proveedor, double demora = 0)
{
    if (proveedor == QLatin1String("FACTURATECH"))
        return soap("<return><transaccionID xsi:type=\"xsd:string\">T-9</transaccionID><error xsi:type=\"xsd:string\"></error></return>",
                    demora);
    if (proveedor == QLatin1String("PLEMSI")) return json(200, "{\"success\":true,\"cude\":\"" + kCodigoPL.toLatin1() + "\"}", demora);
    return json(201, "{\"cufe\":\"" + kCodigoDA.toLatin1() + "\",\"uuid\":\"u-1\"}", demora);
}

// The family of a kind of document.
const FamiliaFE &familia(int tipo)
{
    if (tipo == 33) return FamiliaFE::devoluciones();
    if (const FamiliaFE *f = tipo == 31 ? nullptr : FamiliaFE::de_compras(tipo)) return *f;
    return FamiliaFE::facturas();
}
QString codigo_de(const FamiliaFE &f, const QString &id)
{
    return fdm->Velmora
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(f.columna_cufe, f.tabla, f.columna_id), {id.toLongLong()})
        .toString()
        .trimmed();
}

// The child: opens the location as the program does and the document through the frame with
// sending asked for; prints each step as it is told, "PAUSA <step>" when it stops at the claim
// step asked for (it goes on at a line on its input), then the outcome's state, the stored code
// and the messages shown.
int hijo(const QString &argumento)
{
    const QStringList a = argumento.split(QLatin1Char('|'));
    Tfdm dm;
    ScriptedDialogService &d = TestEnv::scriptDialogs();
    Tprincipal core({"velmora", "ENTRADA", "ADMIN", "01", "masterkey", a.value(0)});
    if (core.arranque() != Tprincipal::Resultado::Exito) return 2;
    QTextStream out(stdout);
    const QString pausa = a.value(3);
    TEnvioFE::paso_reclamo = [&](const char *paso) {
        if (pausa != QLatin1String(paso)) return;
        out << "PAUSA " << paso << Qt::endl;
        QFile entrada;
        if (entrada.open(stdin, QIODevice::ReadOnly)) entrada.readLine();
    };
    const FamiliaFE &f = familia(a.value(2).toInt());
    ContextoFE c;
    c.id = a.value(1);
    c.enviar = true;
    TEnvioFE envio(f);
    QStringList pasos;
    envio.paso = [&](const QString &t) {
        if (t.isEmpty()) return;
        pasos << t;
        out << "PASO " << t << Qt::endl;
    };
    const ResultadoFE r = envio.abra(c);
    const QString codigo = codigo_de(f, c.id);
    out << "ESTADO " << int(r.estado) << "\nCODIGO " << codigo << "\nTEXTOS " << d.texts().join(QStringLiteral(" // "))
        << "\nPASOS " << pasos.join(QStringLiteral(" // ")) << "\n";
    return 0;
}

struct Salida
{
    int estado = -1;
    QString codigo, textos, pasos;
};
Salida lea_salida(const QByteArray &salida)
{
    Salida s;
    for (const QString &l : QString::fromUtf8(salida).split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("ESTADO "))) s.estado = l.mid(7).toInt();
        if (l.startsWith(QLatin1String("CODIGO "))) s.codigo = l.mid(7).trimmed();
        if (l.startsWith(QLatin1String("TEXTOS "))) s.textos = l.mid(7);
        if (l.startsWith(QLatin1String("PASOS "))) s.pasos = l.mid(6);
    }
    return s;
}
Salida lea_salida(QProcess &p)
{
    return lea_salida(p.readAllStandardOutput());
}
} // namespace

class TstEnvioUnico : public QObject
{
    Q_OBJECT
    Fixtura x;

    void sql(const QString &s, const QVariantList &p = {}) { x.e.env->companySql(s, p); }
    void hijo_inicie(QProcess &p, const QString &id = QString(), int tipo = 31, const QString &pausa = QString())
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(kHijo), x.e.env->location() + QLatin1Char('|') + (id.isEmpty() ? x.id : id) + QLatin1Char('|') +
                                                 QString::number(tipo) + QLatin1Char('|') + pausa);
        p.setProcessEnvironment(e);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForStarted(10000));
    }
    int reclamos() const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE WHERE ENFE_TIPO = 31 AND ENFE_DOCID = ?"),
                                   {x.id.toLongLong()})
            .toInt();
    }
    // The requests that carried a document (not a query).
    int documentos() const
    {
        int n = 0;
        for (const RecordedRequest &r : x.server->requests())
            if (r.requestLine.startsWith(QLatin1String("POST")) && !r.body.contains("getCUFEFile") && !r.body.contains("documentStatusFile")) ++n;
        return n;
    }

private slots:
    void init() {}
    void cleanup() { x.cierre(); }

    // The sender dies once the provider has the document, before its answer: the next opening
    // fetches the code from a provider that can be asked and never sends the document again;
    // PLEMSI, which cannot be asked, gets the same document again and answers with the code it
    // holds; the user is told.
    void muertoTrasAceptar_data()
    {
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QString>("proveedor");
        QTest::addColumn<QList<Answer>>("respuestas"); // the last request before the kill is never answered
        QTest::addColumn<int>("antes");                // requests of the sender before it dies
        const Answer codigo_tc = soap("<return><resourceData>" + kCodigoTC.toLatin1() + "</resourceData></return>");
        QTest::newRow("dataico, consulta por numero")
            << "DA" << "DATAICO"
            << QList<Answer>{aceptacion(QStringLiteral("DATAICO"), 15),
                             json(200, "{\"number\":\"DA101\",\"cufe\":\"" + kCodigoDA.toLatin1() + "\",\"uuid\":\"u-1\"}")}
            << 1;
        QTest::newRow("facturatech, codigo por prefijo y folio")
            << "TC" << "FACTURATECH" << QList<Answer>{aceptacion(QStringLiteral("FACTURATECH"), 15), codigo_tc} << 1;
        // The upload answered with its transaction id, which the claim keeps: the state is asked
        // by it, then the code.
        const Answer firmado = soap("<return><status xsi:type=\"xsd:string\">SIGNED_XML</status></return>");
        Answer firmado_tarde = firmado;
        firmado_tarde.delay = 15;
        QTest::newRow("facturatech, estado por la transaccion")
            << "TC" << "FACTURATECH" << QList<Answer>{aceptacion(QStringLiteral("FACTURATECH")), firmado_tarde, firmado, codigo_tc} << 2;
        // PLEMSI cannot be asked: the document goes again, and the provider refuses the second copy
        // with the code it holds.
        QTest::newRow("plemsi, reenvio duplicado")
            << "PL" << "PLEMSI"
            << QList<Answer>{aceptacion(QStringLiteral("PLEMSI"), 15),
                             json(400, "{\"success\":false,\"ErrorMessage\":{\"string\":[\"Documento duplicado\"]},\"cude\":\"" +
                                           kCodigoPL.toLatin1() + "\"}")}
            << 1;
    }
    void muertoTrasAceptar()
    {
        QFETCH(QString, prefijo);
        QFETCH(QString, proveedor);
        QFETCH(QList<Answer>, respuestas);
        QFETCH(int, antes);
        x.abra(prefijo, proveedor);
        x.e.env->setSetting(HttpClient::timeoutKey(), QStringLiteral("20"));
        QDir().mkpath(x.e.env->appDir() + QStringLiteral("/Facturacion")); // where the file-sending paths write
        // The provider takes the document and answers after the sender is gone.
        x.server->setAnswers(respuestas);

        QProcess p;
        hijo_inicie(p);
        QElapsedTimer reloj;
        reloj.start();
        while (x.server->requests().size() < antes && reloj.elapsed() < 30000 && p.state() == QProcess::Running) QTest::qWait(20);
        QVERIFY2(x.server->requests().size() == antes, (p.readAllStandardOutput() + p.readAllStandardError()).constData());
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(x.codigo(), QString());
        QCOMPARE(reclamos(), 1);
        if (antes == 2)
            QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT ENFE_IDENT FROM ENVIOS_FE WHERE ENFE_DOCID = ?"), {x.id.toLongLong()})
                         .toString(),
                     QStringLiteral("T-9"));

        x.e.dialogs->clear();
        x.e.dialogs->answers = {DialogService::No};
        const ResultadoFE r = x.abra_factura();
        if (proveedor == QLatin1String("PLEMSI")) {
            // One document at the provider: the second request is the same document, refused.
            QCOMPARE(r.estado, ResultadoFE::Aceptado);
            QCOMPARE(x.codigo(), kCodigoPL);
            QCOMPARE(x.server->requests().size(), 2);
            QCOMPARE(x.server->requests().at(1).body, x.server->requests().at(0).body);
            QVERIFY2(x.e.dialogs->texts().value(0).contains(QStringLiteral("ya tenía el documento (Documento duplicado)")),
                     qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
            QVERIFY(!x.e.dialogs->texts().join(QLatin1Char('\n')).contains(QStringLiteral("pudo quedar registrado")));
        } else {
            QCOMPARE(r.estado, ResultadoFE::Aceptado);
            QCOMPARE(x.codigo(), proveedor == QLatin1String("DATAICO") ? kCodigoDA : kCodigoTC);
            QCOMPARE(x.server->requests().size(), respuestas.size());
            QCOMPARE(documentos(), 1);
            QVERIFY(x.e.dialogs->texts().value(0).contains(QStringLiteral("ya tenía el documento de un envío anterior")));
        }
        QCOMPARE(reclamos(), 0);
    }

    // An answer that came but cannot be read (a success without its code, binary) leaves the
    // outcome unknown: the claim stays, and the next opening asks the provider (DATAICO) or sends
    // the same document again and reads the duplicate's code (PLEMSI); the code is stored once.
    void respuestaIlegible_data()
    {
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QString>("proveedor");
        QTest::addColumn<Answer>("ilegible");
        QTest::addColumn<Answer>("despues");
        QTest::addColumn<QString>("codigo");
        Answer binario = json(200, "\x01\x02\x03 cortado");
        binario.contentType = QStringLiteral("application/octet-stream");
        const Answer duplicado = json(400, "{\"success\":false,\"ErrorMessage\":{\"string\":[\"Documento duplicado\"]},\"cude\":\"" +
                                               kCodigoPL.toLatin1() + "\"}");
        const Answer consulta = json(200, "{\"number\":\"DA101\",\"cufe\":\"" + kCodigoDA.toLatin1() + "\",\"uuid\":\"u-1\"}");
        QTest::newRow("plemsi exito sin codigo") << "PL" << "PLEMSI" << json(200, "{\"success\":true}") << duplicado << kCodigoPL;
        QTest::newRow("plemsi binario") << "PL" << "PLEMSI" << binario << duplicado << kCodigoPL;
        QTest::newRow("dataico exito sin codigo") << "DA" << "DATAICO" << json(201, "{\"uuid\":\"u-1\"}") << consulta << kCodigoDA;
    }
    void respuestaIlegible()
    {
        QFETCH(QString, prefijo);
        QFETCH(QString, proveedor);
        QFETCH(Answer, ilegible);
        QFETCH(Answer, despues);
        QFETCH(QString, codigo);
        x.abra(prefijo, proveedor);
        x.server->setAnswers({ilegible});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        QCOMPARE(x.codigo(), QString());
        QCOMPARE(reclamos(), 1);
        x.e.dialogs->clear();
        x.server->clearRequests();
        x.server->setAnswers({despues});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), codigo);
        QCOMPARE(x.server->requests().size(), 1);
        QCOMPARE(reclamos(), 0);
        // A third opening sends nothing.
        x.server->clearRequests();
        QCOMPARE(x.abra_factura().estado, ResultadoFE::YaCodificado);
        QCOMPARE(x.server->requests().size(), 0);
    }

    // Two processes open one unsent invoice at once: one request reaches the provider, and both
    // end with the one code stored.
    void dosProcesos()
    {
        x.abra(QStringLiteral("DA"), QStringLiteral("DATAICO"));
        x.e.env->setSetting(HttpClient::timeoutKey(), QStringLiteral("10"));
        x.server->setAnswers({aceptacion(QStringLiteral("DATAICO"), 3)});
        QProcess a, b;
        hijo_inicie(a);
        hijo_inicie(b);
        QVERIFY(a.waitForFinished(90000));
        QVERIFY(b.waitForFinished(90000));
        const Salida sa = lea_salida(a), sb = lea_salida(b);
        QCOMPARE(x.server->requests().size(), 1);
        QCOMPARE(sa.codigo, kCodigoDA);
        QCOMPARE(sb.codigo, kCodigoDA);
        QCOMPARE(x.codigo(), kCodigoDA);
        // One sent it; the other found its claim, waited, and shows its code.
        QCOMPARE(QList<int>({sa.estado, sb.estado}).count(int(ResultadoFE::Aceptado)), 1);
        const Salida &espera = sa.estado == int(ResultadoFE::Aceptado) ? sb : sa;
        QCOMPARE(espera.estado, int(ResultadoFE::YaCodificado));
        QVERIFY2(espera.pasos.contains(QStringLiteral("se está enviando desde la estación")), qPrintable(espera.pasos));
        QCOMPARE(reclamos(), 0);
    }

    // Two processes race for one unsent document while the first stops at a step of its claim's
    // life: from outside, the document is seen held by a live send at every step (never a claim
    // without its sender), the second process waits and shows the first one's code, and the
    // provider gets the document once. The claim is the frame's, so each family takes it alike.
    void pausaEnCadaPaso_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QString>("proveedor");
        QTest::addColumn<QString>("pausa");
        QTest::addColumn<bool>("vencido"); // a dead sender's claim is there first
        QTest::addColumn<QList<Answer>>("respuestas");
        const QList<Answer> dataico{aceptacion(QStringLiteral("DATAICO"))};
        QTest::newRow("factura, sostenida sin reclamo escrito") << 31 << "DA" << "DATAICO" << "sostenido" << false << dataico;
        QTest::newRow("factura, reclamada") << 31 << "DA" << "DATAICO" << "reclamado" << false << dataico;
        QTest::newRow("factura, reclamo vencido retomado")
            << 31 << "DA" << "DATAICO" << "retomado" << true
            << QList<Answer>{json(404, "{\"error\":\"not found\"}"), aceptacion(QStringLiteral("DATAICO"))};
        QTest::newRow("factura, codificada y soltando") << 31 << "DA" << "DATAICO" << "soltando" << false << dataico;
        QTest::newRow("factura, transaccion anotada")
            << 31 << "TC" << "FACTURATECH" << "identificado" << false
            << QList<Answer>{aceptacion(QStringLiteral("FACTURATECH")),
                             soap("<return><status xsi:type=\"xsd:string\">SIGNED_XML</status></return>"),
                             soap("<return><resourceData>" + kCodigoTC.toLatin1() + "</resourceData></return>")};
        QTest::newRow("nota credito, reclamada")
            << 33 << "NP" << "PLEMSI" << "reclamado" << false
            << QList<Answer>{json(200, "{\"success\":true,\"cude\":\"" + kCodigoPL.toLatin1() + "\"}")};
        QTest::newRow("documento soporte, reclamado")
            << 21 << "FC" << "PLEMSI" << "reclamado" << false
            << QList<Answer>{json(200, "{\"success\":true,\"data\":{\"cude\":\"" + kCodigoPL.toLatin1() + "\"}}")};
    }
    void pausaEnCadaPaso()
    {
        QFETCH(int, tipo);
        QFETCH(QString, prefijo);
        QFETCH(QString, proveedor);
        QFETCH(QString, pausa);
        QFETCH(bool, vencido);
        QFETCH(QList<Answer>, respuestas);
        x.abra(tipo == 31 ? prefijo : QStringLiteral("PL"), tipo == 31 ? proveedor : QStringLiteral("PLEMSI"));
        x.e.env->setSetting(HttpClient::timeoutKey(), QStringLiteral("10"));
        x.e.env->setSetting(ProveedorFE::clave_host(proveedor, false), QStringLiteral("127.0.0.1:%1").arg(x.server->port()));
        const FamiliaFE &f = familia(tipo);
        QString id = x.id;
        if (tipo == 33) {
            x.codifique_facturas_devueltas();
            sql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD = 33 AND PREF_PRE = ?", {x.server->url(QStringLiteral("/")), prefijo});
            id = fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_ID FROM DEVOLUCIONES_VENTAS WHERE PREF_PRE = ? AND DEVT_NUMERO = '000001'"),
                                     {prefijo})
                     .toString();
        } else if (tipo == 21) {
            x.e.configure("FACTURACION", "FACTURAS", "ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR", "SI");
            sql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD = 21 AND AUTO_ARCHFE = 'PLEMSI' AND AUTO_INICIAL = '8110'",
                {x.server->url(QStringLiteral("/api/"))});
            QVERIFY(QDir().mkpath(AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\Compras\\"))));
            id = QStringLiteral("8111");
        }
        QVERIFY(!id.isEmpty());
        QCOMPARE(codigo_de(f, id), QString());
        if (vencido)
            sql("INSERT INTO ENVIOS_FE (ENFE_TIPO, ENFE_DOCID, ENFE_PROVEEDOR, ENFE_ESTACION, ENFE_CONEXION, ENFE_FECHA) "
                "VALUES (?, ?, ?, 'CAJA 2', 2000000000, '2026-12-01 10:00:00')",
                {tipo, id.toLongLong(), proveedor});
        x.server->setAnswers(respuestas);

        // Output read as it comes, kept for the outcome.
        QByteArray salida_a, salida_b;
        QProcess a, b;
        const auto espere = [&](const std::function<bool()> &hecho) {
            QElapsedTimer reloj;
            reloj.start();
            while (!hecho() && reloj.elapsed() < 60000) {
                QTest::qWait(20);
                salida_a += a.readAllStandardOutput();
                salida_b += b.readAllStandardOutput();
            }
            return hecho();
        };
        hijo_inicie(a, id, tipo, pausa);
        QVERIFY2(espere([&] { return salida_a.contains("PAUSA " + pausa.toLatin1()); }),
                 (salida_a + a.readAllStandardError()).constData());

        // Stopped there, the document is held by a live send (at the last step its code is
        // stored and its claim gone, the hold not yet); never a claim nobody holds.
        QCOMPARE(TEnvioFE(f).reclamo_vivo(id), std::optional<bool>(true));
        QCOMPARE(codigo_de(f, id).isEmpty(), pausa != QLatin1String("soltando"));

        // The second process finds the send in progress and waits (or finds the code).
        hijo_inicie(b, id, tipo);
        QVERIFY2(espere([&] { return salida_b.contains("se está enviando desde") || b.state() == QProcess::NotRunning; }),
                 (salida_b + b.readAllStandardError()).constData());
        a.write("sigue\n");
        for (QProcess *p : {&a, &b}) QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(60000));
        salida_a += a.readAllStandardOutput();
        salida_b += b.readAllStandardOutput();
        const Salida sa = lea_salida(salida_a), sb = lea_salida(salida_b);
        QVERIFY2(sa.estado == int(ResultadoFE::Aceptado), salida_a.constData());
        QVERIFY2(sb.estado == int(ResultadoFE::YaCodificado), salida_b.constData());
        const QString codigo = codigo_de(f, id);
        QVERIFY(!codigo.isEmpty());
        QCOMPARE(sa.codigo, codigo);
        QCOMPARE(sb.codigo, codigo);
        QCOMPARE(documentos(), 1);
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE WHERE ENFE_DOCID = ?"), {id.toLongLong()}).toInt(), 0);
    }

    // A claim left by a dead sender is taken over: DATAICO is asked first, and the document goes
    // only because the provider has none; FACTURA1 answers the new send with the code it holds.
    void reclamoVencido_data()
    {
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QString>("proveedor");
        QTest::addColumn<QList<Answer>>("respuestas");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("dataico") << "DA" << "DATAICO"
                                 << QList<Answer>{json(404, "{\"error\":\"not found\"}"), aceptacion(QStringLiteral("DATAICO"))} << kCodigoDA;
        QTest::newRow("factura1")
            << "F1" << "FACTURA1"
            << QList<Answer>{json(200, "{\"token\" : \"tok-f1\"}"),
                             json(200, "{\"error\":\"Factura existente en la DIAN\",\"StatusCode\":\"01\",\"cufe\":\"" + kCodigoPL.toLatin1() +
                                           "\"}")}
            << kCodigoPL;
    }
    void reclamoVencido()
    {
        QFETCH(QString, prefijo);
        QFETCH(QString, proveedor);
        QFETCH(QList<Answer>, respuestas);
        QFETCH(QString, codigo);
        x.abra(prefijo, proveedor);
        QDir().mkpath(x.e.env->appDir() + QStringLiteral("/Facturacion"));
        sql("INSERT INTO ENVIOS_FE (ENFE_TIPO, ENFE_DOCID, ENFE_PROVEEDOR, ENFE_ESTACION, ENFE_CONEXION, ENFE_FECHA) "
            "VALUES (31, ?, ?, 'CAJA 2', 2000000000, '2026-12-01 10:00:00')",
            {x.id.toLongLong(), proveedor});
        x.server->setAnswers(respuestas);
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        const QList<RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), 2);
        if (proveedor == QLatin1String("DATAICO")) {
            QVERIFY2(q.at(0).requestLine.startsWith(QLatin1String("GET ")) && q.at(0).requestLine.contains(QLatin1String("number=DA101")),
                     qPrintable(q.at(0).requestLine));
            QVERIFY(q.at(1).requestLine.startsWith(QLatin1String("POST ")));
        } else {
            QVERIFY(x.e.dialogs->texts().contains(QStringLiteral("Factura previamente enviada con CUFE: ") + codigo));
        }
        QCOMPARE(x.codigo(), codigo);
        QCOMPARE(reclamos(), 0);
    }

    // A claim of a live connection (another workstation sending) is never sent over: this
    // opening waits, and shows the code the other one stores.
    void reclamoVivo()
    {
        x.abra(QStringLiteral("DA"), QStringLiteral("DATAICO"));
        FbConnection otra(QStringLiteral("otra estacion"));
        otra.setDatabase(x.e.env->companyDb());
        otra.setUser(QStringLiteral("SYSDBA"));
        otra.connect();
        // The other workstation's send: its claim committed, its row held while it sends.
        std::unique_ptr<FbTransaction> guardia;
        const auto reclame = [&] {
            otra.execute(QStringLiteral("INSERT INTO ENVIOS_FE (ENFE_TIPO, ENFE_DOCID, ENFE_PROVEEDOR, ENFE_ESTACION, ENFE_CONEXION) "
                                        "VALUES (31, ?, 'DATAICO', 'CAJA 2', CURRENT_CONNECTION)"),
                         {x.id.toLongLong()});
            guardia = std::make_unique<FbTransaction>(otra, FbTransaction::Independent);
            FbQuery q(otra, *guardia);
            q.prepare(QStringLiteral("SELECT ENFE_DOCID FROM ENVIOS_FE WHERE ENFE_TIPO = 31 AND ENFE_DOCID = ? WITH LOCK"));
            q.bindAll({x.id.toLongLong()});
            q.open();
            QVERIFY(q.next());
            q.close();
        };
        reclame();
        QTimer::singleShot(1500, [&] {
            otra.execute(QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = ? WHERE FACT_ID = ?"), {kCodigoDA, x.id.toLongLong()});
            guardia.reset();
            otra.execute(QStringLiteral("DELETE FROM ENVIOS_FE WHERE ENFE_DOCID = ?"), {x.id.toLongLong()});
        });
        QStringList pasos;
        ContextoFE c;
        c.id = x.id;
        c.enviar = true;
        TEnvioFE envio(FamiliaFE::facturas());
        envio.paso = [&](const QString &t) {
            if (!t.isEmpty()) pasos << t;
        };
        const ResultadoFE r = envio.abra(c);
        QCOMPARE(r.estado, ResultadoFE::YaCodificado);
        QCOMPARE(r.codigo, kCodigoDA);
        QCOMPARE(x.server->requests().size(), 0);
        QCOMPARE(pasos.size(), 1);
        QVERIFY2(pasos.at(0).contains(QStringLiteral("se está enviando desde la estación CAJA 2")), qPrintable(pasos.at(0)));

        // Held past the wait: the user is told, nothing is sent.
        sql("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = ?", {x.id.toLongLong()});
        reclame();
        x.e.env->setSetting(HttpClient::timeoutKey(), QStringLiteral("1"));
        x.e.dialogs->clear();
        QCOMPARE(x.abra_factura().estado, ResultadoFE::EnCurso);
        QCOMPARE(x.server->requests().size(), 0);
        QVERIFY(x.e.dialogs->texts().value(0).contains(QStringLiteral("No se envió desde aquí")));
        QCOMPARE(x.e.dialogs->shown.value(0).icon, DialogService::Warning);
        guardia.reset();
        otra.disconnect();
    }

    // A code is stored once: another code for a coded document is refused and told, the same
    // code again is no clash.
    void codigoUnaVez()
    {
        x.abra(QStringLiteral("DA"), QStringLiteral("DATAICO"));
        const std::unique_ptr<ProveedorFE> p = ProveedorFE::crear(FamiliaFE::facturas(), QStringLiteral("DATAICO"));
        DocumentoFE d = x.documento(QStringLiteral("DA"), QStringLiteral("DATAICO"), QString());
        QVERIFY(p->guarde_codigo(d, kCodigoDA));
        QVERIFY(p->guarde_codigo(d, kCodigoDA));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        QVERIFY(!p->guarde_codigo(d, kCodigoPL, QStringLiteral("2026-12-01 10:00:00"), true, QStringLiteral("u-2")));
        QCOMPARE(x.codigo(), kCodigoDA);
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        QVERIFY(x.e.dialogs->texts().at(0).contains(kCodigoDA) && x.e.dialogs->texts().at(0).contains(kCodigoPL));
        QVERIFY(fdm->Velmora.scalar(QStringLiteral("SELECT FACT_UUID FROM FACTURAS WHERE FACT_ID = ?"), {x.id.toLongLong()}).toString() !=
                QLatin1String("u-2"));
    }

    // The library records keep their fields whatever the values hold.
    void separadoresBiblioteca()
    {
        x.abra(QStringLiteral("FE"), QString());
        sql("UPDATE FACTURAS_DETALLE SET FADE_DESC = ?, FADE_UNIDAD = 'U|N' WHERE FACT_ID = (SELECT FACT_ID FROM FACTURAS WHERE "
            "PREF_PRE = 'FE' AND FACT_NUMERO = '000101') AND FADE_ITEM = 1",
            {QStringLiteral("TORNILLO | 1/2 AL 100% \r\nACERO")});
        sql("UPDATE FACTURAS SET FACT_NOMCLIENTE = 'FERRETERIA | EL TORNILLO %', FACT_FORMAP = 'CREDITO|30', FACT_ORDENCLI = 'OC%1' "
            "WHERE PREF_PRE = 'FE' AND FACT_NUMERO = '000101'");
        const QList<QVariantMap> filas =
            fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM CADENA_FACTELECTRONICA22(31, 'FE', '000101')"));
        QVERIFY(filas.size() >= 2);
        const QString detalle = filas.at(0).value(QStringLiteral("CADDETALLE")).toString();
        QVERIFY(detalle.endsWith(QLatin1Char('%')));
        const QStringList campos = detalle.chopped(1).split(QLatin1Char('|'));
        QCOMPARE(campos.size(), 10);
        QCOMPARE(campos.at(3), QStringLiteral("TORNILLO   1/2 AL 100    ACERO"));
        QCOMPARE(campos.at(5), QStringLiteral("U N"));
        QCOMPARE(detalle.count(QLatin1Char('%')), 1);
        const QStringList cliente = filas.at(0).value(QStringLiteral("CADCLIENTE")).toString().split(QLatin1Char('|'));
        QCOMPARE(cliente.size(), 7);
        QCOMPARE(cliente.at(3), QStringLiteral("FERRETERIA   EL TORNILLO  "));
        QCOMPARE(filas.at(0).value(QStringLiteral("CADCONDPAGO")).toString(), QStringLiteral("CONDPAGO|CREDITO 30"));
        QCOMPARE(filas.at(0).value(QStringLiteral("CADORDEN")).toString(), QStringLiteral("ORDEN|OC 1"));
        QCOMPARE(ComposicionFE::sin_separadores_registro(QStringLiteral("A|B%C\nD")), QStringLiteral("A B C D"));
    }

    // A refusal: the provider's message text, not its JSON, under an error icon; the print form
    // does not print and says why. An acceptance leaves the code in the form.
    void rechazoEnLaForma()
    {
        x.abra(QStringLiteral("DA"), QStringLiteral("DATAICO"));
        Tfdmfact fact;
        x.server->setAnswers({json(422, "{\"errors\":[{\"path\":[\"invoice\",\"customer\"],\"error\":\"El NIT del cliente no es "
                                         "v\\u00e1lido\"}]}")});
        FormaImprFactura f(fdm->Velmora);
        QStringList pasos;
        f.envio().paso = [&](const QString &t) {
            if (!t.isEmpty()) pasos << t;
        };
        FormaImprFactura::Entrega e{x.id, true, true, false};
        QCOMPARE(f.abra(e).estado, ResultadoFE::Rechazado);
        QCOMPARE(pasos, QStringList{QStringLiteral("Enviando la Factura electrónica DA101 al proveedor DATAICO…")});
        QCOMPARE(x.e.dialogs->shown.size(), 1);
        QCOMPARE(x.e.dialogs->shown.at(0).icon, DialogService::Error);
        QCOMPARE(x.e.dialogs->shown.at(0).text, QStringLiteral("El NIT del cliente no es válido"));
        QVERIFY(f.sin_impresion.contains(QStringLiteral("no se puede imprimir")));
        QCOMPARE(f.prensa().impresiones, 0);
        QCOMPARE(reclamos(), 0);

        x.e.dialogs->clear();
        x.server->setAnswers({aceptacion(QStringLiteral("DATAICO"))});
        FormaImprFactura g(fdm->Velmora);
        QCOMPARE(g.abra(e).estado, ResultadoFE::Aceptado);
        QCOMPARE(g.codigo, kCodigoDA);
        QCOMPARE(g.sin_impresion, QString());
        QCOMPARE(x.e.dialogs->texts(), QStringList());
    }

    // The print window: the send shown as a step, a refusal leaves it unable to print with the
    // reason in the window and on a press; an accepted invoice shows its code.
    void ventanaDeImpresion()
    {
        x.abra(QStringLiteral("DA"), QStringLiteral("DATAICO"));
        Tfdmfact fact;
        const auto entregue = [&] {
            fact.factura_imprimir = x.id;
            fact.documento_recien_grabado = true;
            fact.enviar_documento = true;
        };
        entregue();
        x.server->setAnswers({json(422, "{\"errors\":[{\"error\":\"El NIT del cliente no es v\\u00e1lido\"}]}")});
        {
            Tfimprfactura w;
            QCOMPARE(w.pasos, QStringList{QStringLiteral("Enviando la Factura electrónica DA101 al proveedor DATAICO…")});
            QVERIFY(!w.bImprimir->isEnabled() && !w.bEmail->isEnabled() && !w.bWhatsapp->isEnabled());
            QVERIFY2(w.lTexto->text().contains(QStringLiteral("no se puede imprimir")), qPrintable(w.lTexto->text()));
            QVERIFY(w.lCodigo->text().isEmpty());
            w.show();
            foto(&w, QStringLiteral("imprfactura-rechazo.png"));
            x.e.dialogs->clear();
            QTest::keyClick(&w, Qt::Key_F2);
            QCOMPARE(x.e.dialogs->texts(), QStringList{w.forma()->sin_impresion});
        }
        entregue();
        x.e.dialogs->clear();
        x.server->setAnswers({aceptacion(QStringLiteral("DATAICO"))});
        Tfimprfactura w;
        QVERIFY(w.bImprimir->isEnabled());
        QCOMPARE(w.lCodigo->text().remove(QLatin1Char('\n')), QStringLiteral("CUFE:") + kCodigoDA);
        w.show();
        QVERIFY(w.lCodigo->isVisible());
        foto(&w, QStringLiteral("imprfactura-aceptada.png"));
    }

    // The invoice consult that opened the print window shows the code it brought back.
    void consultaMuestraElCodigo()
    {
        x.abra(QStringLiteral("DA"), QStringLiteral("DATAICO"));
        Tfdmfact fact;
        fact.id_factura() = x.id;
        Tfconsfactventa w;
        QCOMPARE(w.etiqueta(QStringLiteral("cufe"))->text(), QString());
        fact.enviar_documento = true;
        x.server->setAnswers({aceptacion(QStringLiteral("DATAICO"))});
        // The print window, modal, is closed once it is up.
        QTimer cierre;
        bool abierta = false;
        connect(&cierre, &QTimer::timeout, [&] {
            if (auto *m = qobject_cast<Tfimprfactura *>(QApplication::activeModalWidget())) {
                abierta = true;
                m->reject();
            }
        });
        cierre.start(50);
        w.imprimir();
        cierre.stop();
        QVERIFY(abierta);
        QCOMPARE(x.server->requests().size(), 1);
        QCOMPARE(w.etiqueta(QStringLiteral("cufe"))->text(), kCodigoDA);
    }

    // The demo company sends to the providers' test environment.
    void demoEnPruebas()
    {
        x.produccion = false;
        x.abra(QStringLiteral("DA"), QStringLiteral("DATAICO"));
        x.server->setAnswers({aceptacion(QStringLiteral("DATAICO"))});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.server->requests().size(), 1);
        QCOMPARE(Fixtura::json(QString::fromUtf8(x.server->requests().at(0).body))
                     .value(QStringLiteral("invoice"))
                     .toObject()
                     .value(QStringLiteral("env"))
                     .toString(),
                 QStringLiteral("PRUEBAS"));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kHijo)) return hijo(qEnvironmentVariable(kHijo));
    TstEnvioUnico t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_enviounico.moc"
