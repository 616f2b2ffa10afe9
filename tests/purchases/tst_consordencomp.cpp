// The purchase order consult: the order from its hand-over with its figures, the missing order,
// the CrearDocumentos envelope (WMSencode, then XML escaping) and its send to an HTTPS stand-in
// with a CA made here, the related company's group and its unreachable server queued under the
// chosen server's company; the window's keys offscreen.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "catalog/replica.h"
#include "invoicing/dmfact.h"
#include "platform/dbgrid.h"
#include "platform/httpclient.h"
#include "platform/windowregistry.h"
#include "purchases/consordencomp.h"
#include "purchases/dmcmp.h"
#include "purchases/ui/consordencomp.h"
#include "shell/tipodocumento.h"

#include <QGroupBox>
#include <QToolButton>
#include <QtTest>

using namespace testservers;

class TstConsOrdenComp : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;
    std::unique_ptr<Tfdmcmp> cmp;
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;
    QStringList abiertas;

    QString leer(const QString &rel) const
    {
        QFile f(env->appDir() + rel);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    std::unique_ptr<TConsOrdenComp> abra(const QString &id)
    {
        fact->id_pedido() = id;
        auto c = std::make_unique<TConsOrdenComp>();
        if (c->abra() != TConsOrdenComp::Apertura::Abierta) return nullptr;
        return c;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10);
        fact = std::make_unique<Tfdmfact>();
        cmp = std::make_unique<Tfdmcmp>();
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("3"));
        WindowRegistry::instance().add("Tfimprorden", [this](QWidget *) -> QWidget * {
            abiertas << "Tfimprorden " + TipoDocumento::tome_id(23);
            return nullptr;
        });
    }
    void cleanupTestCase()
    {
        cmp.reset();
        fact.reset();
        cierre_entorno();
    }
    void init()
    {
        limpie_dialogos();
        abiertas.clear();
    }

    // The demo order through its slot (cleared), its figures; an id that finds nothing says so.
    void apertura()
    {
        auto c = abra(QStringLiteral("1"));
        QVERIFY(c);
        QCOMPARE(fact->id_pedido(), QString());
        QVERIFY(c->auditoria().startsWith(QStringLiteral("ID:1 Registro: ")));
        QCOMPARE(c->lineas.recordCount(), 4);
        QCOMPARE(c->bodega().isEmpty(), false);
        // 827526 + 714000 + 107100 + 238000 less 301226 of VAT.
        QCOMPARE(c->suma_mercancia(), 1585400.0);
        QCOMPARE(c->neto_pagar(), 1886626.0 - 39635.0);
        QVERIFY(!c->relacionada());
        QCOMPARE(dialogs->texts(), QStringList());
        QVERIFY(!abra(QStringLiteral("999")));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró la órden de compra indicada.")});
    }

    // The envelope: the elements in order, "&" as "y", "+" and "#" as blanks, then "<" and ">"
    // escaped; the date with dashes and the quantities as plain numbers.
    void sobre()
    {
        TConsOrdenComp::DatosWms d;
        d.prefijo = QStringLiteral("OC");
        d.numero = QStringLiteral("0000001");
        d.fecha = QDate(2026, 2, 1);
        d.nit = QStringLiteral("900555111");
        d.contacto = QStringLiteral("A&B <1> #2+3");
        d.lineas = {{QStringLiteral("A000001"), 12}, {QStringLiteral("A000002"), 2.5}};
        QCOMPARE(TConsOrdenComp::sobre_wms(d, QStringLiteral("http://wms.example/Documentos/")),
                 QStringLiteral("<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"> <Body> <CrearDocumentos "
                                "xmlns=\"http://wms.example/Documentos/\">  <punto>CEDI</punto> <tipo_documento>OC</tipo_documento> "
                                "<documento>0000001</documento> <fecha_documento>2026-02-01</fecha_documento> "
                                "<proveedor>900555111</proveedor> <contacto>AyB &lt;1&gt;  2 3</contacto> <moneda>COP</moneda> "
                                "<porcentaje_descuento_global>0</porcentaje_descuento_global> <multiple_recepcion>S</multiple_recepcion> "
                                "<arreglo_detalles>   <articulo>A000001</articulo>   <cantidad_esperada>12</cantidad_esperada>   "
                                "<valor_comercial>0</valor_comercial>   <porcentaje_descuento_linea>0</porcentaje_descuento_linea>   "
                                "<valor_porcentaje_iva>0</valor_porcentaje_iva>   <es_bonificado>N</es_bonificado> </arreglo_detalles> "
                                "<arreglo_detalles>   <articulo>A000002</articulo>   <cantidad_esperada>2.5</cantidad_esperada>   "
                                "<valor_comercial>0</valor_comercial>   <porcentaje_descuento_linea>0</porcentaje_descuento_linea>   "
                                "<valor_porcentaje_iva>0</valor_porcentaje_iva>   <es_bonificado>N</es_bonificado> </arreglo_detalles>"
                                "</CrearDocumentos> </Body> </Envelope>"));
        // Only the supplier's name is cleaned: a prefix, a number or an article code keeps its "&", "+" and "#".
        d.prefijo = QStringLiteral("O&C");
        d.numero = QStringLiteral("7#1");
        d.lineas = {{QStringLiteral("A+1"), 1}};
        const QString u = TConsOrdenComp::sobre_wms(d, QString());
        for (const char *parte : {"<tipo_documento>O&amp;C</tipo_documento>", "<documento>7#1</documento>", "<articulo>A+1</articulo>",
                                  "<contacto>AyB &lt;1&gt;  2 3</contacto>"})
            QVERIFY2(u.contains(QLatin1String(parte)), parte);
    }

    // "F11:WMS" against the stand-in: the supplier's name escaped in the body, basic
    // authentication, the outcome shown and the log without the password; one "|" sends nothing.
    void envioWms_data()
    {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<int>("peticiones");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("OK") << "URL|wms|Clave-WMS-9" << 201 << QByteArray("<r><estado>OK</estado></r>") << 1
                            << "Documento correctamente creado en WMS";
        QTest::newRow("mensaje") << "URL|wms|Clave-WMS-9" << 200
                                 << QByteArray("<estado>ERROR</estado><mensaje>Proveedor &lt;inactivo&gt;</mensaje>") << 1
                                 << "Proveedor <inactivo>";
        QTest::newRow("un separador") << "URL|wms" << 200 << QByteArray("<estado>OK</estado>") << 0 << "";
    }
    void envioWms()
    {
        QFETCH(QString, ajuste);
        QFETCH(int, status);
        QFETCH(QByteArray, respuesta);
        QFETCH(int, peticiones);
        QFETCH(QString, mensaje);
        sql("UPDATE TERCEROS SET TERC_NOM = 'A&B <1>' WHERE TERC_NIT = '900555111'");
        ajuste.replace(QStringLiteral("URL"), server->url(QStringLiteral("/ws/documentos")));
        configure("COMPRAS", "ORDENES", "URL WEBSERVICE WMS", ajuste);
        server->clearRequests();
        server->answer(status, respuesta, QStringLiteral("text/xml"));
        auto c = abra(QStringLiteral("1"));
        QVERIFY(c);
        c->envie_wms();
        const auto r = server->requests();
        QCOMPARE(r.size(), peticiones);
        if (!peticiones) {
            QCOMPARE(dialogs->texts(), QStringList());
            return;
        }
        const QString cuerpo = QString::fromUtf8(r[0].body);
        QVERIFY2(cuerpo.contains(QStringLiteral("<contacto>AyB &lt;1&gt;</contacto>")), qPrintable(cuerpo));
        QVERIFY(cuerpo.contains(QStringLiteral("<tipo_documento>OC</tipo_documento> <documento>0000001</documento>")));
        QCOMPARE(r[0].header(QStringLiteral("Authorization")),
                 QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("wms:Clave-WMS-9").toBase64()));
        QCOMPARE(dialogs->texts(), QStringList{mensaje});
        const QString log = leer(TConsOrdenComp::archivo_log_wms().replace(QLatin1Char('\\'), QLatin1Char('/')));
        QVERIFY(log.contains(QStringLiteral("Enviar ORDEN COMPRA OC0000001")));
        QVERIFY(!log.contains(QStringLiteral("Clave-WMS-9")));
    }

    // A server whose certificate no trusted CA signed: nothing reaches it as sent, and the
    // message names the failure instead of being empty.
    void wmsCertificado()
    {
        TestCa otra;
        TestHttpsServer ajeno(otra);
        configure("COMPRAS", "ORDENES", "URL WEBSERVICE WMS", ajeno.url(QStringLiteral("/ws")) + QStringLiteral("|u|p"));
        auto c = abra(QStringLiteral("1"));
        QCOMPARE(c->envie_wms(), Texportawms::Resultado::Rechazado);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(!dialogs->texts().first().trimmed().isEmpty());
        QVERIFY(!dialogs->texts().first().contains(QStringLiteral("correctamente")));
        QVERIFY(ajeno.requests().isEmpty());
    }

    // An order placed with the related company shows the group; its unreachable server is
    // queued under the company whose database that server is, and reported.
    void relacionada()
    {
        configure("COMPRAS", "ORDENES", "TERCERO PARA REPLICAR ORDEN DE COMPRA COMO PEDIDO EN COMPANIA RELACIONADA",
                  QStringLiteral("900555111"));
        const QString servidor = QStringLiteral("127.0.0.1/1:/no/existe");
        sql("UPDATE PROVEEDORES SET PROV_SERVIDOR = ? WHERE TERC_NIT = '900555111'", {servidor + QStringLiteral("/datos/03/velmora.fdb")});
        sql("UPDATE REPLICA_COMPANIA SET RPCO_SERVIDOR = ?, RPCO_ACTIVA = 'S' WHERE RPCO_COD = '03'", {servidor});
        sql("UPDATE REPLICA_COMPANIA SET RPCO_ACTIVA = 'S' WHERE RPCO_COD = '02'");
        sql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        auto c = abra(QStringLiteral("1"));
        QVERIFY(c->relacionada());
        QCOMPARE(c->servidores(), QStringList{servidor + QStringLiteral("/datos/03/velmora.fdb")});
        QVERIFY(!c->conecte(c->servidores().first()));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se pudo entablar la conexión con ") + c->servidores().first()});
        QCOMPARE(fdm->Velmora.select("SELECT RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_TIPODOC FROM REPLICA_ARTICULO_ESTADO"),
                 (QList<QVariantList>{{1, QStringLiteral("OC0000001"), QStringLiteral("03"), QStringLiteral("O"), 23}}));
        // Reachable: the related company's order prefixes are read, and the connection ends with the consult.
        sql("INSERT INTO PUNTO_VENTA (PTVT_ID, PTVT_NOMBRE) VALUES (77, 'CAJA NORTE')");
        dialogs->clear();
        QVERIFY(c->conecte(env->companyDb()));
        QVERIFY(fdm->ConReplica.connected());
        QVERIFY(dialogs->texts().isEmpty());
        QVERIFY(c->puntos_venta().contains(qMakePair(77, QStringLiteral("CAJA NORTE"))));
        c.reset();
        QVERIFY(!fdm->ConReplica.connected());
        configure("COMPRAS", "ORDENES", "TERCERO PARA REPLICAR ORDEN DE COMPRA COMO PEDIDO EN COMPANIA RELACIONADA", QString());
        QVERIFY(!abra(QStringLiteral("1"))->relacionada());
    }

    // The window offscreen: F2 hands the order to its print, the related group stays hidden.
    void ventana()
    {
        fact->id_pedido() = QStringLiteral("1");
        Tfconsordencomp w;
        QVERIFY(w.abierta());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.grupo_replica()->isVisible());
        QCOMPARE(w.grilla()->property("nombre_archivo").toString(), QStringLiteral("ordcompraOC0000001"));
        QCOMPARE(w.valor(QStringLiteral("Suma Mercancía:")), QStringLiteral("1,585,400.00"));
        QCOMPARE(w.valor(QStringLiteral("Artículo:")), QStringLiteral("ARTICULO DEMO 1"));
        // The navigator of an order not approved inserts and deletes lines in memory only.
        const auto boton = [&w](const char *n) { return w.findChild<QToolButton *>(QString::fromUtf8(n)); };
        QVERIFY(boton("Primero") && boton("Último") && boton("Insertar") && boton("Eliminar") && boton("Grabar") && boton("Cancelar"));
        const int lineas = w.grilla()->model()->rowCount();
        const QVariant guardadas = fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ORDENES_COMPRA_DETALLE WHERE ORDC_ID = 1"));
        boton("Insertar")->click();
        QCOMPARE(w.grilla()->model()->rowCount(), lineas + 1);
        boton("Cancelar")->click();
        QCOMPARE(w.grilla()->model()->rowCount(), lineas);
        QVERIFY(!w.valor(QStringLiteral("Artículo:")).isEmpty()); // the cursor is back on a line
        boton("Primero")->click();
        boton("Eliminar")->click();
        QCOMPARE(w.grilla()->model()->rowCount(), lineas - 1);
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ORDENES_COMPRA_DETALLE WHERE ORDC_ID = 1")), guardadas);
        // F5 opens the line panel on its warehouse; F2 then only closes it, the next F2 prints.
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(w.panel()->isVisible());
        QCOMPARE(w.focusWidget()->objectName(), QStringLiteral("BODE_COD"));
        w.grilla()->setFocus();
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(!w.panel()->isVisible());
        QVERIFY(abiertas.isEmpty());
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimprorden 1")});
        w.close();
        // An approved order only moves through its lines.
        sql(QStringLiteral("UPDATE ORDENES_COMPRA SET ORDC_APROBADO = 'S' WHERE ORDC_ID = 1"));
        fact->id_pedido() = QStringLiteral("1");
        Tfconsordencomp aprobada;
        QVERIFY(aprobada.findChild<QToolButton *>(QStringLiteral("Siguiente")));
        QVERIFY(!aprobada.findChild<QToolButton *>(QStringLiteral("Insertar")) && !aprobada.findChild<QToolButton *>(QStringLiteral("Eliminar")));
        sql(QStringLiteral("UPDATE ORDENES_COMPRA SET ORDC_APROBADO = 'N' WHERE ORDC_ID = 1"));
    }
};

QTEST_MAIN(TstConsOrdenComp)
#include "tst_consordencomp.moc"
