// The invoice print window's deliveries, by its keys, against stand-ins on 127.0.0.1: the notice
// of a registered sale at the opening (never on a reprint), F12 to the customer's address, F7
// through the messaging gateway, the print button's provider representation (on paper by the
// print command, into the PDF of a delivery), and the query form's "F7:Reg.WEB" button.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "invoicing/dmfact.h"
#include "invoicing/formaimprfactura.h"
#include "einvoice/representacionfe.h"
#include "parties/mensajeriawa.h"
#include "platform/httpclient.h"
#include "printing/replicaweb.h"
#include "invoicing/ui/consfactventa.h"
#include "invoicing/ui/imprfactura.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;

namespace {
const QString kClaveCorreo = QStringLiteral("Clave-Correo-5521");
const QByteArray kRepresentacion = "%PDF-1.4\n% representacion del proveedor\n%%EOF\n";
} // namespace

class TstFormaImprFactura : public QObject
{
    Q_OBJECT
    EntornoDemo e;
    std::unique_ptr<Tfdmfact> fact;
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;
    std::unique_ptr<TestSmtpServer> smtp;
    QTemporaryDir tmp;
    QString id;

    QJsonObject adjunto(int mensaje) const
    {
        return smtp->parsed(mensaje)[QStringLiteral("attachments")].toArray().at(0).toObject();
    }
    QByteArray datos(const QJsonObject &adjunto) const
    {
        return QByteArray::fromBase64(adjunto[QStringLiteral("data")].toString().toLatin1());
    }
    QString impresos() const
    {
        QFile f(tmp.path() + QStringLiteral("/impresos.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void entregue(bool recien_grabado)
    {
        fact->factura_imprimir = id;
        fact->documento_recien_grabado = recien_grabado;
    }

private slots:
    void initTestCase()
    {
        e.abra_entorno(20, true);
        fact = std::make_unique<Tfdmfact>();
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("vendedor"), kClaveCorreo);
        e.env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        e.env->setSetting(HttpClient::timeoutKey(), QStringLiteral("5"));
        e.env->setSetting(Tmensajeriawa::urlKey(), server->url(QString()));
        e.env->companySql("UPDATE USUARIO SET USER_EMAIL = 'ventas@velmora-demo.example', USER_MAILSERVER = '127.0.0.1', "
                          "USER_MAILUSER = 'vendedor', USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'",
                          {kClaveCorreo});
        e.configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
        e.configure("FACTURACION", "FACTURAS", "ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR", "NO");
        // The demo invoice has no code yet: its press prints it all the same.
        e.configure("FACTURACION", "FACTURAS", "VALIDAR FIRMA DIAN ANTES DE GRABAR CUFE EN FACTURA", "NO");
        // The recording print command.
        QFile s(tmp.path() + QStringLiteral("/imprima.py"));
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write("import sys\nd = open(sys.argv[1], 'rb').read(8)\n"
                "open(sys.argv[0].replace('imprima.py', 'impresos.txt'), 'a').write(d.decode('latin1').strip() + '\\n')\n");
        s.close();
        e.env->setSetting(RepresentacionFE::claveComando(), QStringLiteral("/usr/bin/python3 ") + s.fileName());
        id = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_ID FROM FACTURAS WHERE PREF_PRE = 'FE' AND FACT_NUMERO = '000101'")).toString();
        QVERIFY(!id.isEmpty());
    }
    void cleanupTestCase()
    {
        fact.reset();
        e.cierre_entorno();
    }
    void init()
    {
        e.limpie_dialogos();
        server->clearRequests();
    }

    // The notice goes out at the opening of a just-saved invoice with the invoice's own PDF;
    // opening it again to reprint sends nothing.
    void avisoAlAbrir()
    {
        e.configure("FACTURACION", "DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO", "SI");
        const int antes = smtp->messageCount();
        entregue(true);
        {
            Tfimprfactura w;
            QCOMPARE(w.forma()->aviso, EntregaDocumento::Resultado::Enviado);
        }
        QCOMPARE(smtp->messageCount(), antes + 1);
        QCOMPARE(smtp->parsed(antes)[QStringLiteral("to")].toString(), QStringLiteral("notificaciones@tornillofeliz.example"));
        QCOMPARE(adjunto(antes)[QStringLiteral("name")].toString(), QStringLiteral("FVFE101.PDF"));
        QVERIFY(datos(adjunto(antes)).startsWith("%PDF"));
        entregue(false);
        {
            Tfimprfactura w;
            QCOMPARE(w.forma()->aviso, EntregaDocumento::Resultado::NoAplica);
        }
        QCOMPARE(smtp->messageCount(), antes + 1);
        e.configure("FACTURACION", "DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO", "NO");
        // The notice that went says so; the one that did not apply says nothing.
        QCOMPARE(e.dialogs->texts(), QStringList{QStringLiteral("Correo enviado a notificaciones@tornillofeliz.example.")});
    }

    // The sending frame's test mode reaches the print: the QR looks the invoice up on the
    // authority's enablement site.
    void modoPruebasEnLaImpresion()
    {
        entregue(false);
        for (const bool pruebas : {true, false}) {
            e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", pruebas ? "SI" : "NO");
            Tfimprfactura w;
            QVERIFY(w.forma()->impresion());
            QCOMPARE(w.forma()->impresion()->modo_pruebas, pruebas);
            QCOMPARE(w.forma()->impresion()->texto_qr().contains(QStringLiteral("https://catalogo-vpfe-hab.dian.gov.co/document/searchqr")),
                     pruebas);
        }
    }

    // F12 mails the invoice to the customer's address; F7 sends it to the customer's phone.
    void teclasDeEntrega()
    {
        const int antes = smtp->messageCount();
        entregue(false);
        Tfimprfactura w;
        QVERIFY(w.bEmail->isEnabled() && w.bWhatsapp->isEnabled());
        QTest::keyClick(&w, Qt::Key_F12);
        QCOMPARE(smtp->messageCount(), antes + 1);
        QCOMPARE(smtp->parsed(antes)[QStringLiteral("to")].toString(), QStringLiteral("compras@tornillofeliz.example"));
        QVERIFY(datos(adjunto(antes)).startsWith("%PDF"));

        e.env->companySql("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_COD, AUDI_OPER, AUDI_DATOS) VALUES (500, 1, ?, 'I', ?)",
                          {principal->nit_compania, QStringLiteral("{\"user\":\"andina\",\"password\":\"Wa-Clave-31\"}")});
        Answer login;
        login.body = "{\"status\":\"SUCCESS\",\"token\":\"tok-ventana-9\",\"expira\":1}";
        Answer ok;
        ok.body = "{\"status\":\"SENT\"}";
        server->setAnswers({login, ok});
        QTest::keyClick(&w, Qt::Key_F7);
        const QList<RecordedRequest> r = server->requests();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[1].requestLine, QStringLiteral("POST /send-message/invoice-notification HTTP/1.1"));
        QVERIFY(r[1].body.contains("\"fileName\": \"FVFE101.PDF\""));
        QCOMPARE(e.dialogs->texts(), QStringList({QStringLiteral("Correo enviado a compras@tornillofeliz.example."),
                                                  QStringLiteral("Mensaje enviado al móvil 573001112233")}));
    }

    // A coded invoice with the representation switch on: F2 prints the provider's PDF by the
    // print command and counts no copy; F12 attaches that same PDF; F10 prints the layout.
    void representacionDelProveedor()
    {
        e.env->companySql("UPDATE FACTURAS SET FACT_CUFE = 'cufe-demo-101', FACT_REPGRA = ? WHERE FACT_ID = ?",
                          {kRepresentacion, id.toLongLong()});
        e.configure("FACTURACION", "FACTURAS", "IMPRIMIR REPRESENTACION GRAFICA AUTOMATICAMENTE AL ENVIAR FACTURA", "SI");
        const int copias = fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 31 AND CODO_IDDOC = ?"),
                                               {id.toLongLong()}).toInt();
        const int antes = smtp->messageCount();
        entregue(false);
        {
            Tfimprfactura w;
            QTest::keyClick(&w, Qt::Key_F12);
            QCOMPARE(smtp->messageCount(), antes + 1);
            QCOMPARE(datos(adjunto(antes)), kRepresentacion);
            QCOMPARE(impresos(), QString()); // the delivery's press puts nothing on paper
            QTest::keyClick(&w, Qt::Key_F2);
        }
        QCOMPARE(impresos(), QStringLiteral("%PDF-1.4\n"));
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 31 AND CODO_IDDOC = ?"),
                                     {id.toLongLong()}).toInt(),
                 copias);
        e.configure("FACTURACION", "FACTURAS", "IMPRIMIR REPRESENTACION GRAFICA AUTOMATICAMENTE AL ENVIAR FACTURA", "NO");
        e.env->companySql("UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_REPGRA = NULL WHERE FACT_ID = ?", {id.toLongLong()});
    }

    // "F7:Reg.WEB" shows only with the replica's address and sends the consulted invoice.
    void replicaWebDeLaConsulta()
    {
        e.configure("FACTURACION", "FACTURAS", "URL REPLICA DE FACTURAS WEB", QString());
        fact->id_factura() = id;
        {
            Tfconsfactventa w;
            QVERIFY(w.bReplicaWeb->isHidden());
        }
        e.configure("FACTURACION", "FACTURAS", "URL REPLICA DE FACTURAS WEB", server->url(QStringLiteral("/api/facturas")));
        e.configure("FACTURACION", "FACTURAS", "TOKEN API DE FACTURAS WEB", QStringLiteral("Tok-Web-12"));
        server->answer(201, "{\"ok\":true}");
        fact->id_factura() = id;
        Tfconsfactventa w;
        QVERIFY(!w.bReplicaWeb->isHidden());
        QCOMPARE(w.bReplicaWeb->text(), QStringLiteral("F7:Reg.WEB"));
        w.bReplicaWeb->click();
        QCOMPARE(server->requests().value(0).requestLine, QStringLiteral("POST /api/facturas HTTP/1.1"));
        QVERIFY(server->requests().value(0).body.contains("\"numero\": \"000101\""));
        QCOMPARE(e.dialogs->texts(), QStringList{QStringLiteral("Factura registrada exitosamente.")});
        e.configure("FACTURACION", "FACTURAS", "URL REPLICA DE FACTURAS WEB", QString());
    }
};

QTEST_MAIN(TstFormaImprFactura)
#include "tst_formaimprfactura.moc"
