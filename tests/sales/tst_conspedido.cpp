// The sales-order consult on the demo orders: opening through the hand-over, registration line,
// totals recomputed, the status line's preference, an order without lines of an exempt customer
// without customer row, the stock check's exemptions, the print hand-over; the order's send to
// the warehouse-management stand-in on 127.0.0.1 (golden envelope, separators, answers); the
// window offscreen with its keys.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "invoicing/dmfact.h"
#include "platform/httpclient.h"
#include "sales/conspedido.h"
#include "sales/crucesdoc.h"
#include "sales/ui/conspedido.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace testservers;

class TstConsPedido : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    QString leer(const QString &rel) const
    {
        QFile f(env->appDir() + rel);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    std::unique_ptr<TConsPedido> abra(const QString &id)
    {
        fact->id_pedido() = id;
        auto c = std::make_unique<TConsPedido>();
        if (c->abra() != TConsPedido::Apertura::Abierta) {
            qWarning() << "no abrió:" << dialogs->texts();
            return nullptr;
        }
        return c;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(20);
        fact = std::make_unique<Tfdmfact>();
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("3"));
    }
    void cleanupTestCase()
    {
        fact.reset();
        cierre_entorno();
    }
    void init() { limpie_dialogos(); }

    // The demo order: hand-over consumed, registration, totals from the lines.
    void apertura()
    {
        auto c = abra(QStringLiteral("34001"));
        QVERIFY(c);
        QCOMPARE(fact->id_pedido(), QString());
        QVERIFY2(c->auditoria().startsWith(QStringLiteral("ID:34001 Registro: ")), qPrintable(c->auditoria()));
        QCOMPARE(c->lineas.recordCount(), 3);
        QCOMPARE(c->totales().total, 901500.0);
        QCOMPARE(c->totales().ivamonto, 119500.0);
        QCOMPARE(c->suma_mercancia(), 782000.0);
        QCOMPARE(c->neto_pagar(), 901500.0);
        QCOMPARE(c->estado(), QString());
        QVERIFY(!c->anulado());
        QCOMPARE(c->archivo_grilla(), QStringLiteral("pedidoPD0000001"));
        // F2 hands the order to the print form.
        QVERIFY(c->prepare_impresion());
        QCOMPARE(fact->pedido_imprimir(), QStringLiteral("34001"));
        fact->pedido_imprimir().clear();
        // An unknown order.
        QVERIFY(!abra(QStringLiteral("999999")));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró el pedido a consultar")});
    }

    // What took the order over: an invoice before a remission; an annulled order remitted.
    void estado()
    {
        auto c = abra(QStringLiteral("34003"));
        QVERIFY(c);
        QCOMPARE(c->estado(), QStringLiteral("FACTURADO: ") + uno(QStringLiteral("SELECT PREF_PRE || FACT_NUMERO FROM FACTURAS WHERE FACT_ID = 101")).toString());
        auto a = abra(QStringLiteral("34002"));
        QVERIFY(a->anulado());
        QCOMPARE(a->estado(), QStringLiteral("REMISIONADO: RM034201"));
        // The invoice annulled: the next kind.
        env->companySql("UPDATE FACTURAS SET FACT_ANULADO = 'S' WHERE FACT_ID = 101");
        QCOMPARE(abra(QStringLiteral("34003"))->estado(), QStringLiteral("REMISIONADO: RM034201"));
        env->companySql("UPDATE FACTURAS SET FACT_ANULADO = 'N' WHERE FACT_ID = 101");
    }

    // An exempt customer without a customer row and an order without lines: nothing posted, the
    // stored total less its withholdings.
    void sinLineas()
    {
        auto c = abra(QStringLiteral("34004"));
        QVERIFY(c);
        QCOMPARE(c->lineas.recordCount(), 0);
        QCOMPARE(c->suma_mercancia(), 0.0);
        QCOMPARE(c->neto_pagar(), 48750.0);
        QVERIFY(c->reglas()->opciones().exento);
        QCOMPARE(c->reglas()->opciones().lista_cliente, 0);
        QCOMPARE(c->reglas()->opciones().descuento_maximo_cliente, 0.0);
    }

    // A line the checks refuse keeps its stored values and the opening goes on.
    void lineaRechazada()
    {
        env->companySql("UPDATE PEDIDOS_DETALLE SET PEDE_PRUNIT = 0 WHERE PEDI_ID = 34001 AND PEDE_ITEM = 1");
        auto c = abra(QStringLiteral("34001"));
        QVERIFY(c);
        QVERIFY(c->figuras().value(0).rechazada);
        QVERIFY(!c->figuras().value(1).rechazada);
        QCOMPARE(c->lineas.recordCount(), 3);
        QCOMPARE(dialogs->texts(), QStringList());
        env->companySql("UPDATE PEDIDOS_DETALLE SET PEDE_PRUNIT = 150000 WHERE PEDI_ID = 34001 AND PEDE_ITEM = 1");
    }

    // The line rules and the totals speak: a repeated article is refused or asked by its key,
    // and an order discount above the subtotal is told once after the opening, not per line.
    void mensajes()
    {
        env->companySql("UPDATE PEDIDOS SET PEDI_DTOPOR = 150 WHERE PEDI_ID = 34001");
        auto c = abra(QStringLiteral("34001"));
        QVERIFY(c);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Descuento mayor que el total.")});
        QCOMPARE(c->totales().dtomonto, 0.0);
        env->companySql("UPDATE PEDIDOS SET PEDI_DTOPOR = 0 WHERE PEDI_ID = 34001");

        const QString repetido = uno(QStringLiteral("SELECT ARTI_COD FROM PEDIDOS_DETALLE WHERE PEDI_ID = 34001 AND PEDE_ITEM = 1"))
                                     .toString().trimmed();
        const struct
        {
            const char *ocurrencias;
            QList<int> respuestas;
            bool agregado;
            const char *texto;
        } casos[] = {
            {"NO", {}, false, "Articulo previamente facturado."},
            {"", {DialogService::No}, false, "Articulo previamente facturado. Repetir?"},
            {"", {DialogService::Yes}, true, "Articulo previamente facturado. Repetir?"},
            {"SI", {}, true, nullptr},
        };
        for (const auto &k : casos) {
            configure("FACTURACION", "DOCUMENTOS", "PERMITIR VARIAS OCURRENCIAS DEL MISMO ARTICULO EN UN DOCUMENTO",
                      QLatin1String(k.ocurrencias));
            auto p = abra(QStringLiteral("34001"));
            QVERIFY(p);
            limpie_dialogos();
            dialogs->answers = k.respuestas;
            QCOMPARE(p->agregue_articulo(repetido), k.agregado);
            QCOMPARE(p->lineas.recordCount(), k.agregado ? 4 : 3);
            QCOMPARE(dialogs->texts(), k.texto ? QStringList{QString::fromUtf8(k.texto)} : QStringList());
        }
        configure("FACTURACION", "DOCUMENTOS", "PERMITIR VARIAS OCURRENCIAS DEL MISMO ARTICULO EN UN DOCUMENTO", QStringLiteral("SI"));
    }

    // The crossings open each crossed kind's own consult window; a kind without one opens nothing.
    void crucesAbrenSuConsulta()
    {
        const struct
        {
            int tipo;
            const char *clase;
        } casos[] = {{11, "Tfedtentrada"},     {12, "Tfedtsalidas"},    {13, "Tfedttraslado"},   {21, "Tfconsfactcomp"},
                     {22, "Tfconsremiprov"},   {23, "Tfconsordencomp"}, {24, "Tfconsdevolcomp"}, {31, "Tfconsfactventa"},
                     {32, "Tfconsremision"},   {33, "Tfconsdevolucion"}, {34, "Tfconspedido"},   {35, "Tfconscotizacion"},
                     {51, "Tfnotasdebito2"},   {52, "Tfnotascredito2"}, {40, ""}};
        for (const auto &k : casos) QCOMPARE(CrucesDoc::consulta(k.tipo).clase, QLatin1String(k.clase));
    }

    // The stock check runs only by its setting, never for an event that skips it.
    void existencia()
    {
        configure("FACTURACION", "PEDIDOS", "VALIDAR EXISTENCIAS DESDE EL PEDIDO", "SI");
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        auto c = abra(QStringLiteral("34001"));
        LineaVenta l;
        l.articulo = QStringLiteral("A000001");
        l.bodega = QStringLiteral("01");
        l.unidad = QStringLiteral("UND");
        l.cantidad = 1e9;
        c->existencia(l);
        QCOMPARE(l.cantidad, 0.0);
        QVERIFY(!dialogs->texts().isEmpty());
        QVERIFY(dialogs->texts().first().startsWith(QStringLiteral("Existencia insuficiente en la bodega bodega 01")));
        limpie_dialogos();
        auto e = abra(QStringLiteral("34003"));
        l.cantidad = 1e9;
        e->existencia(l);
        QCOMPARE(l.cantidad, 1e9);
        QCOMPARE(dialogs->texts(), QStringList());
        configure("FACTURACION", "PEDIDOS", "VALIDAR EXISTENCIAS DESDE EL PEDIDO", "NO");
    }

    // The envelope: order, blanks, defaults, WMSencode and XML escaping.
    void sobre()
    {
        TConsPedido::DatosWms d;
        d.prefijo = QStringLiteral("PD");
        d.numero = QStringLiteral("0000004");
        d.fecha = QDate(2026, 12, 17);
        d.nit = QStringLiteral("901777888");
        d.nombre = QStringLiteral("FUNDACION SIN IVA & CIA #2 <A>");
        d.lineas = {{QStringLiteral("A1"), 2.5}, {QStringLiteral("B2"), 10}};
        const QString s = TConsPedido::sobre_wms(d, QStringLiteral("http://wms.example/Salidas/"));
        const QString esperado = QStringLiteral(
            "<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"> <Body> <validarSalidas "
            "xmlns=\"http://wms.example/Salidas/\"> <arreglo_salidas> <punto>CEDI</punto> <salida>0000004</salida> "
            "<fecha>2026-12-17</fecha> <identificacion>901777888</identificacion> <nombre>FUNDACION SIN IVA y CIA  2 "
            "&lt;A&gt;</nombre> <pais>169</pais> <nombre_pais>Colombia</nombre_pais> <departamento>11</departamento> "
            "<nombre_departamento>Bogotá D.C.</nombre_departamento> <ciudad>001</ciudad> <nombre_ciudad>Bogotá "
            "D.C.</nombre_ciudad> <zona>SIN</zona> <email></email> <contacto>FUNDACION SIN IVA y CIA  2 &lt;A&gt;</contacto> "
            "<tipo_salida>C</tipo_salida> <clasificador2>PEDIDO</clasificador2> <campo1>PEDIDO</campo1> <direccion></direccion> "
            "<tipo_documento_referencia>PD</tipo_documento_referencia> <documento_referencia>0000004</documento_referencia> "
            "<prioridad>1</prioridad> <fecha_envio></fecha_envio> <detalles>   <articulo>A1</articulo>   "
            "<sscc_completo>N</sscc_completo>   <cantidad>2.5</cantidad>   <articulo>B2</articulo>   "
            "<sscc_completo>N</sscc_completo>   <cantidad>10</cantidad> </detalles> </arreglo_salidas> </validarSalidas> "
            "</Body> </Envelope>");
        QCOMPARE(s, esperado);
        // A city of the form "city - department" is sent as the city and one blank.
        d.ciudad_cod = QStringLiteral("05001");
        d.nombre_ciudad = QStringLiteral("MEDELLIN - ANTIOQUIA");
        d.orden_cliente = QStringLiteral("OC-9");
        d.entrega = QDate(2026, 12, 20);
        const QString t = TConsPedido::sobre_wms(d, QString());
        QVERIFY(t.contains(QStringLiteral("<departamento>05</departamento>")));
        QVERIFY(t.contains(QStringLiteral("<ciudad>001</ciudad> <nombre_ciudad>MEDELLIN </nombre_ciudad>")));
        QVERIFY(t.contains(QStringLiteral("<documento_referencia>OC-9</documento_referencia>")));
        QVERIFY(t.contains(QStringLiteral("<fecha_envio>2026/12/20</fecha_envio>")));
        // Only the name, the contact and the address lose "&", "+" and "#": an e-mail, a code or
        // a purchase order keeps them.
        d.email = QStringLiteral("compras+wms@cliente.co");
        d.contacto = QStringLiteral("ANA & LUIS");
        d.direccion = QStringLiteral("CL 10 # 4-20");
        d.orden_cliente = QStringLiteral("OC#7&8");
        d.lineas = {{QStringLiteral("A+1"), 1}};
        const QString u = TConsPedido::sobre_wms(d, QString());
        for (const char *parte : {"<email>compras+wms@cliente.co</email>", "<contacto>ANA y LUIS</contacto>",
                                  "<direccion>CL 10   4-20</direccion>", "<documento_referencia>OC#7&amp;8</documento_referencia>",
                                  "<articulo>A+1</articulo>"})
            QVERIFY2(u.contains(QString::fromUtf8(parte)), parte);
    }

    // The send: basic auth, the answers, the separators of the setting, no password in the log.
    void envioWms_data()
    {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<int>("peticiones");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("OK") << "URL|wmsuser|Clave-WMS-1" << 200 << QByteArray("<r><estado>OK</estado></r>") << 1
                            << "Pedido correctamente enviado al WMS";
        QTest::newRow("mensaje") << "URL|wmsuser|Clave-WMS-1" << 200 << QByteArray("<estado>ERROR</estado><mensaje>Sin cupo &amp; otro</mensaje>") << 1
                                 << "WMS:Sin cupo & otro";
        QTest::newRow("sin mensaje") << "URL|wmsuser|Clave-WMS-1" << 200 << QByteArray("<estado>X</estado>") << 1 << "WMS:";
        QTest::newRow("500") << "URL|wmsuser|Clave-WMS-1" << 500 << QByteArray("fallo interno") << 1 << "fallo interno";
        QTest::newRow("clave vacia") << "URL|wmsuser|" << 200 << QByteArray("<estado>OK</estado>") << 1
                                     << "Pedido correctamente enviado al WMS";
        QTest::newRow("un separador") << "URL|wmsuser" << 200 << QByteArray("<estado>OK</estado>") << 0 << "";
        QTest::newRow("sin url") << "|wmsuser|x" << 200 << QByteArray("<estado>OK</estado>") << 0 << "";
    }
    void envioWms()
    {
        QFETCH(QString, ajuste);
        QFETCH(int, status);
        QFETCH(QByteArray, respuesta);
        QFETCH(int, peticiones);
        QFETCH(QString, mensaje);
        ajuste.replace(QStringLiteral("URL"), server->url(QStringLiteral("/ws/salidas")));
        configure("FACTURACION", "PEDIDOS", "URL WEBSERVICE WMS", ajuste);
        server->clearRequests();
        server->answer(status, respuesta);
        auto c = abra(QStringLiteral("34001"));
        c->envie_wms();
        const auto r = server->requests();
        QCOMPARE(r.size(), peticiones);
        if (peticiones) {
            const QString clave = ajuste.section(QLatin1Char('|'), 2);
            QCOMPARE(r[0].header(QStringLiteral("Authorization")),
                     QStringLiteral("Basic ") + QString::fromLatin1(("wmsuser:" + clave).toUtf8().toBase64()));
            QVERIFY(QString::fromUtf8(r[0].body).contains(QStringLiteral("<salida>0000001</salida>")));
            QVERIFY(QString::fromUtf8(r[0].body).contains(QStringLiteral("<articulo>A000002</articulo>")));
            QCOMPARE(dialogs->texts(), QStringList{mensaje});
            const QString log = leer(TConsPedido::archivo_log_wms().replace(QLatin1Char('\\'), QLatin1Char('/')));
            QVERIFY(log.contains(QStringLiteral("Enviar PEDIDO PD0000001")));
            QVERIFY(!log.contains(QStringLiteral("Clave-WMS-1")));
        } else {
            QCOMPARE(dialogs->texts(), QStringList());
        }
    }

    // An untrusted certificate gives a clear message and nothing reported as sent.
    void wmsCertificado()
    {
        TestCa otra;
        TestHttpsServer ajeno(otra);
        configure("FACTURACION", "PEDIDOS", "URL WEBSERVICE WMS", ajeno.url(QStringLiteral("/ws")) + QStringLiteral("|u|p"));
        auto c = abra(QStringLiteral("34001"));
        QCOMPARE(c->envie_wms(), Texportawms::Resultado::Rechazado);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(!dialogs->texts().first().contains(QStringLiteral("correctamente")));
    }

    // The window offscreen: the boxes by their keys, Esc closing a box before the form.
    void ventana()
    {
        fact->id_pedido() = QStringLiteral("34001");
        Tfconspedido w;
        QVERIFY(w.abierta());
        QCOMPARE(fact->id_pedido(), QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.lAuditoria->text().startsWith(QStringLiteral("ID:34001")));
        QVERIFY(!w.paneles().pAnulado->isVisible());
        QCOMPARE(w.grilla->property("nombre_archivo").toString(), QStringLiteral("pedidoPD0000001"));
        QTest::keyClick(&w, Qt::Key_F8, Qt::ShiftModifier);
        QVERIFY(w.paneles().pPeso->isVisible());
        QVERIFY(w.paneles().lPeso->text().startsWith(QStringLiteral("Peso Total: ")));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.paneles().pPeso->isVisible());
        QVERIFY(w.isVisible());
        QTest::keyClick(&w, Qt::Key_F11, Qt::ShiftModifier);
        QVERIFY(w.paneles().pUtilidad->isVisible());
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(!w.paneles().pUtilidad->isVisible());
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(w.paneles().pLinea->isVisible());
        // Leaving the line box for another control hides it and puts the keyboard on the lines.
        w.eNit->setFocus();
        QTRY_VERIFY(!w.paneles().pLinea->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.grilla));
        // Under the lines, beside "Ref:", the current line's description.
        const int d = w.consulta()->lineas.fieldIndex(QStringLiteral("PEDE_DESC"));
        QCOMPARE(w.lArticulo->text(), QString::fromUtf8("Artículo: ") + w.consulta()->lineas.rowValue(0, d).toString());
        w.grilla->setCurrentIndex(w.grilla->model()->index(1, 0));
        QCOMPARE(w.lArticulo->text(), QString::fromUtf8("Artículo: ") + w.consulta()->lineas.rowValue(1, d).toString());
        // A double click on the quote number opens the crossings of the order.
        // A stand-in that notes the hand-over; it stays registered for the rest of the program.
        static QString cruces;
        cruces.clear();
        WindowRegistry::instance().add(QStringLiteral("Tfcrucesdoc"), [](QWidget *parent) -> QWidget * {
            cruces = fdm->tipo_doc_consulta + QLatin1Char('/') + fdm->id_doc_consulta;
            auto *x = new QWidget(parent, Qt::Window);
            QTimer::singleShot(0, x, &QWidget::close);
            x->setAttribute(Qt::WA_DeleteOnClose);
            return x;
        });
        QVERIFY(w.eCotizacion);
        QTest::mouseDClick(w.eCotizacion, Qt::LeftButton);
        QCOMPARE(cruces, QStringLiteral("34/34001"));
        fact->id_pedido() = QStringLiteral("34002");
        Tfconspedido a;
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QVERIFY(a.paneles().pAnulado->isVisible());
        QVERIFY(a.lEstado->isVisible());
    }

    // A double click on the tax id shows the invoice reference, F5 hides it; the article the
    // search left becomes a line priced by the rules and counted in the totals, never stored.
    void referenciaYArticulo()
    {
        env->companySql("UPDATE PEDIDOS SET PEDI_DETCLINOM = 'FACTURAR A OTRA RAZON SOCIAL' WHERE PEDI_ID = 34001");
        fact->id_pedido() = QStringLiteral("34001");
        Tfconspedido w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.pReferencia->isVisible());
        QTest::mouseDClick(w.eNit, Qt::LeftButton);
        QVERIFY(w.pReferencia->isVisible());
        bool hay = false;
        for (QLineEdit *e : w.pReferencia->findChildren<QLineEdit *>())
            hay = hay || e->text() == QLatin1String("FACTURAR A OTRA RAZON SOCIAL");
        QVERIFY(hay);
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(!w.pReferencia->isVisible());
        const double total = w.consulta()->totales().total;
        dm->articulo_seleccionado = QStringLiteral("A000004");
        w.activacion();
        QCOMPARE(dm->articulo_seleccionado, QString());
        QCOMPARE(w.consulta()->lineas.recordCount(), 4);
        QCOMPARE(w.consulta()->lineas.value(QStringLiteral("ARTI_COD")).toString().trimmed(), QStringLiteral("A000004"));
        QCOMPARE(w.consulta()->totales().total, total); // quantity 0 until it is typed
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS_DETALLE WHERE PEDI_ID = 34001")).toInt(), 3);
        env->companySql("UPDATE PEDIDOS SET PEDI_DETCLINOM = NULL WHERE PEDI_ID = 34001");
    }
};

QTEST_MAIN(TstConsPedido)
#include "tst_conspedido.moc"
