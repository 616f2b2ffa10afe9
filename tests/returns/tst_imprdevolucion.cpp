// The sales-return print on the demo returns, on a recording canvas: the posted two-warehouse
// return with its lines, stored CUDE and the accounting lines of both books; the copies of a
// press; the layout by prefix with no fallback to the general one, and the general one after F10;
// one delivery order per warehouse, the warehouse without a layout skipped; the PDF of the
// deliveries (one rendering, no delivery order) and the mail's rules.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "platform/httpclient.h"
#include "shell/principal.h"
#include "invoicing/dmfact.h"
#include "platform/canvas.h"
#include "printing/sistemareporte.h"
#include "returns/consdevolucion.h"
#include "returns/imprdevolucion.h"
#include "returns/ui/imprdevolucion.h"
#include "shell/tipodocumento.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class TstImprDevolucion : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;
    std::unique_ptr<testservers::TestCa> ca;
    std::unique_ptr<testservers::TestSmtpServer> smtp;
    QList<RecordingCanvas> vistas;
    QStringList titulos;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    static void a_vista(SistemaReporte &s)
    {
        s.destino_predeterminado = SistemaReporte::Vista;
        s.mostrar_configuracion = false;
    }
    std::unique_ptr<ImprDevolucion> abra(qint64 id)
    {
        auto p = std::make_unique<ImprDevolucion>(dm->Velmora, id);
        p->preparar = a_vista;
        if (!p->abra()) return nullptr;
        return p;
    }
    static QStringList textos(const RecordingCanvas &c)
    {
        QStringList l;
        for (int p = 1; p <= c.pageCount(); ++p)
            for (const auto &t : c.textsOnPage(p)) l << t.text;
        return l;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        fact = std::make_unique<Tfdmfact>();
        SistemaReporte::vista_previa = [this](SistemaReporte &s, RecordingCanvas &r) {
            vistas << r;
            titulos << s.titulo_trabajo;
        };
        const QString clave = QStringLiteral("Clave-Devolucion-4410");
        ca = std::make_unique<testservers::TestCa>();
        smtp = std::make_unique<testservers::TestSmtpServer>(*ca, QStringLiteral("vendedor"), clave);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        env->companySql("UPDATE USUARIO SET USER_EMAIL = 'ventas@velmora-demo.example', USER_MAILSERVER = '127.0.0.1', "
                        "USER_MAILUSER = 'vendedor', USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'",
                        {clave});
        configure(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QStringLiteral("PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO"),
                  QString::number(smtp->port()));
        // Posted through the consult's F11 (the local book), its NIIF book given the same lines
        // as the voucher editor's copy to NIIF gives them, so both books hold lines.
        fact->id_devolucion() = QStringLiteral("33002");
        TConsDevolucion c;
        QCOMPARE(c.abra(), TConsDevolucion::Apertura::Abierta);
        c.contabilice();
        env->companySql("INSERT INTO COMPROBANTE_DETALLE_NIIF SELECT * FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = "
                        "(SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 33 AND ENCO_IDREF = 33002)");
    }
    void cleanupTestCase()
    {
        SistemaReporte::vista_previa = nullptr;
        smtp.reset();
        fact.reset();
        cierre_entorno();
    }
    void init()
    {
        limpie_dialogos();
        vistas.clear();
        titulos.clear();
    }

    void devolucion_con_ambos_libros()
    {
        auto p = abra(33002);
        QVERIFY(p);
        const ImprDevolucion::Resultado r = p->imprima(1);
        QCOMPARE(r.renderizaciones, 1);
        QCOMPARE(vistas.size(), 1);
        const QStringList t = textos(vistas.first());
        for (const char *s : {"DV", "000002", "ARTICULO DEMO 1", "ARTICULO DEMO 2", "FE00000001"})
            QVERIFY2(t.contains(QLatin1String(s)), s);
        // The stored CUDE, read when printed.
        QVERIFY(t.contains(uno(QStringLiteral("SELECT DEVT_NRONCE FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = 33002")).toString()));
        // Both books: the local chart's and the NIIF chart's accounts.
        const int c = uno(QStringLiteral("SELECT COUNT(*) FROM IMPR_CONTABILIZACION(33, 33002, 'C')")).toInt();
        const int n = uno(QStringLiteral("SELECT COUNT(*) FROM IMPR_CONTABILIZACION(33, 33002, 'N')")).toInt();
        QVERIFY(c > 0 && n > 0);
        const QString cuenta_c = uno(QStringLiteral("SELECT FIRST 1 CUENTA FROM IMPR_CONTABILIZACION(33, 33002, 'C')")).toString();
        const QString cuenta_n = uno(QStringLiteral("SELECT FIRST 1 CUENTA FROM IMPR_CONTABILIZACION(33, 33002, 'N')")).toString();
        // Each book's block prints its own lines: the income account once in each.
        QCOMPARE(cuenta_c, cuenta_n);
        QCOMPARE(t.count(cuenta_c), 2);
        // The QR's other taxes are the return's, its code the stored one.
        QVERIFY(p->texto_qr().contains(QStringLiteral("\nCUDE: ") + p->cude() + QStringLiteral("\n")));
        QVERIFY(p->texto_qr().startsWith(QStringLiteral("NumFac: DV2\n")));
        // No copy count and no audit row.
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 233")).toInt(), 0);
    }

    // The credit note's QR in the authority's layout: the return's own number, date, time and
    // values under the invoice's keys, every tax but VAT in ValOtroIm, the CUDE, and the lookup
    // address of the test site only in test mode.
    void textoQr_data()
    {
        QTest::addColumn<bool>("pruebas");
        QTest::addColumn<QString>("sitio");
        QTest::newRow("production") << false << "https://catalogo-vpfe.dian.gov.co";
        QTest::newRow("test") << true << "https://catalogo-vpfe-hab.dian.gov.co";
    }
    void textoQr()
    {
        QFETCH(bool, pruebas);
        QFETCH(QString, sitio);
        configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", pruebas ? "SI" : "NO");
        env->companySql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_IMPBA = 150 WHERE DEVT_ID = 33002");
        auto p = abra(33002);
        configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "NO");
        QVERIFY(p);
        const QVariantList r = dm->Velmora.selectRow(
            "SELECT FIRST 1 FECHA, HORA, NIT, SUBTOTAL, IVAMONTO, TOTCONSUMO + TOTIMPBOLSA + TOTINALC + TOTIMPBA + TOTIMPUP, TOTALFAC "
            "FROM IMPR_DEVOLUCION(33002, 'N')");
        env->companySql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_IMPBA = 0 WHERE DEVT_ID = 33002");
        QVERIFY(r.value(5).toDouble() >= 150);
        const auto monto = [&](int i) { return QString::number(r.value(i).toDouble(), 'f', 2); };
        const QStringList lineas{QStringLiteral("NumFac: DV2"),
                                 QStringLiteral("FecFac: ") + r.value(0).toDate().toString(QStringLiteral("yyyy-MM-dd")),
                                 QStringLiteral("HorFac: ") + r.value(1).toTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("-05:00"),
                                 QStringLiteral("NitFac: ") + principal->nit_compania.section(QLatin1Char('-'), 0, 0),
                                 QStringLiteral("DocAdq: ") + r.value(2).toString().trimmed(),
                                 QStringLiteral("ValFac: ") + monto(3),
                                 QStringLiteral("ValIva: ") + monto(4),
                                 QStringLiteral("ValOtroIm: ") + monto(5),
                                 QStringLiteral("ValTolFac: ") + monto(6),
                                 QStringLiteral("CUDE: ") + p->cude(),
                                 sitio + QStringLiteral("/document/searchqr?documentkey=") + p->cude()};
        QCOMPARE(p->texto_qr(), lineas.join(QLatin1Char('\n')));
    }

    // The total in words names the currency the return prints in: its own named one, else its
    // invoice's; in pesos, or with no foreign currency named, the configured words.
    void totalEnLetras_data()
    {
        QTest::addColumn<QVariant>("moneda");
        QTest::addColumn<bool>("extranjera");
        QTest::addColumn<bool>("dolares");
        QTest::newRow("dolares en dolares") << QVariant(1) << true << true;
        QTest::newRow("dolares en pesos") << QVariant(1) << false << false;
        QTest::newRow("sin moneda, factura en pesos") << QVariant() << true << false;
    }
    void totalEnLetras()
    {
        QFETCH(QVariant, moneda);
        QFETCH(bool, extranjera);
        QFETCH(bool, dolares);
        const auto demo = qScopeGuard([this] { env->companySql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_TRM = 1, DEVT_MONEDA = NULL WHERE DEVT_ID = 33002"); });
        env->companySql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_TRM = 4000, DEVT_MONEDA = ? WHERE DEVT_ID = 33002", {moneda});
        auto p = std::make_unique<ImprDevolucion>(dm->Velmora, 33002);
        p->extranjera = extranjera;
        QVERIFY(p->abra());
        const QString t = p->encabezado(QStringLiteral("TOTAL FACTURA LETRAS"), ContextoImpresion()).texto;
        QVERIFY2(!t.isEmpty(), "sin total en letras");
        QCOMPARE(t.contains(QStringLiteral("DOLARES")), dolares);
        QCOMPARE(t.contains(QStringLiteral("PESOS")), !dolares);
    }

    void copias_y_formatos()
    {
        auto p = abra(33002);
        QVERIFY(p);
        QCOMPARE(p->imprima(3).renderizaciones, 3);
        QCOMPARE(vistas.size(), 3);
        // Foreign currency asks for EXTR: no layout, its message, no fallback.
        vistas.clear();
        p->extranjera = true;
        const ImprDevolucion::Resultado r = p->imprima(1);
        QVERIFY(!r.formato);
        QCOMPARE(vistas.size(), 0);
        QCOMPARE(dialogs->texts(), QStringList{ImprDevolucion::sin_formato()});
        // F10: the general layout.
        p->extranjera = false;
        p->formato_general = true;
        QCOMPARE(p->prefijo_formato(), QStringLiteral("0000"));
        QCOMPARE(p->imprima(1).renderizaciones, 1);
    }

    void ordenes_por_bodega()
    {
        auto p = abra(33002);
        QVERIFY(p);
        // Lines in warehouses 01 and 02; only 01 has a delivery-order layout.
        QCOMPARE(p->imprima_ordenes(), QStringList{QStringLiteral("01")});
        QCOMPARE(vistas.size(), 1);
        const QStringList t = textos(vistas.first());
        QVERIFY(t.contains(QStringLiteral("ARTICULO DEMO 1")));
        QVERIFY(!t.contains(QStringLiteral("ARTICULO DEMO 2")));
        QCOMPARE(titulos.last(), QStringLiteral("Orden entrega Bodega 01 devolucion DV000002"));
    }

    // The delivery order's own vocabulary: the customer's further data, the warehouse's name, the
    // return's registration, plain numbers but for the unit price and line subtotal, and nothing
    // for an item only the return knows.
    void vocabulario_de_la_orden()
    {
        sql("UPDATE CLIENTES SET CLIE_RESALTAR = 'S' WHERE TERC_NIT = '901555222'");
        ImprDevolucion o(dm->Velmora, 33002, QStringLiteral("01"));
        QVERIFY(o.abra());
        ContextoImpresion c;
        const Valor nombre = o.encabezado(QStringLiteral("TERCERO NOMBRE"), c);
        QVERIFY(nombre.cursiva);
        QCOMPARE(nombre.texto, QStringLiteral("DEPOSITO DEMO PEDIDOS S.A.S."));
        QCOMPARE(o.encabezado(QStringLiteral("TERCERO CIUDAD PRINCIPAL"), c).texto,
                 uno(QStringLiteral("SELECT TRIM(TERC_CIU) FROM TERCEROS WHERE TERC_NIT = '901555222'")).toString());
        QCOMPARE(o.encabezado(QStringLiteral("FECHA REGISTRO"), c).tipo, Valor::Texto);
        QCOMPARE(o.encabezado(QStringLiteral("USUARIO REGISTRO"), c).texto,
                 uno(QStringLiteral("SELECT FIRST 1 TRIM(AUDI_USUARIO) FROM AUDITORIA WHERE TIDO_COD = 33 AND AUDI_OPER = 'I' AND "
                                    "AUDI_IDDOC = 33002 ORDER BY AUDI_ID DESC")).toString());
        QCOMPARE(o.encabezado(QStringLiteral("HORA REGISTRO"), c).texto.left(5), QStringLiteral("15:40"));
        QCOMPARE(o.encabezado(QStringLiteral("RETEFUENTE PORCENTAJE"), c).tipo, Valor::Numero);
        QCOMPARE(o.encabezado(QStringLiteral("CODIGO QR"), c).tipo, Valor::Nada);
        QCOMPARE(o.detalle(QStringLiteral("NOMBRE BODEGA ITEM"), c).texto,
                 uno(QStringLiteral("SELECT TRIM(BODE_NOM) FROM BODEGA WHERE BODE_COD = '01'")).toString());
        struct Caso { const char *item; Valor::Tipo tipo; };
        for (const Caso &k : {Caso{"PRECIO UNITARIO", Valor::Moneda}, Caso{"SUBTOTAL ITEM", Valor::Moneda},
                              Caso{"PRECIO NETO", Valor::Numero}, Caso{"TOTAL ITEM", Valor::Numero},
                              Caso{"IVA ITEM PORCENTAJE", Valor::Numero}, Caso{"TARIFA IVA", Valor::Nada}})
            QVERIFY2(o.detalle(QLatin1String(k.item), c).tipo == k.tipo, k.item);
        // The return itself keeps its own vocabulary.
        auto p = abra(33002);
        QVERIFY(p);
        QVERIFY(!p->encabezado(QStringLiteral("TERCERO NOMBRE"), c).cursiva);
        QCOMPARE(p->encabezado(QStringLiteral("RETEFUENTE PORCENTAJE"), c).tipo, Valor::Porcentaje);
        QCOMPARE(p->encabezado(QStringLiteral("TERCERO CIUDAD PRINCIPAL"), c).tipo, Valor::Nada);
        sql("UPDATE CLIENTES SET CLIE_RESALTAR = 'N' WHERE TERC_NIT = '901555222'");
    }

    void pdf_y_correo()
    {
        QTemporaryDir dir;
        auto p = abra(33002);
        QVERIFY(p);
        p->carpeta = dir.path();
        QCOMPARE(p->nombre_pdf(), QStringLiteral("Devolucion No DV2"));
        QVERIFY(p->archivo_pdf().endsWith(QStringLiteral("Devolucion No DV000002.PDF")));
        const QString pdf = dir.filePath(QStringLiteral("x.PDF"));
        QVERIFY(p->imprima_pdf(pdf));
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(vistas.size(), 0); // one rendering to the file, no delivery order
        const ReglasEntrega r = p->reglas();
        QCOMPARE(r.asunto, QStringLiteral("-DEVOLUCION No "));
        QCOMPARE(r.total, 399840.0); // the return's total, not a line's
        QCOMPARE(r.ruta_mensajeria, QStringLiteral("/send-message"));
    }
    // "F12:Email": the return's subject and its one PDF at the SMTP server.
    void correo()
    {
        QTemporaryDir dir;
        auto p = abra(33002);
        QVERIFY(p);
        p->carpeta = dir.path();
        const int antes = smtp->messageCount();
        QCOMPARE(p->correo(), EntregaDocumento::Resultado::Enviado);
        const QJsonObject m = smtp->parsed(antes);
        QCOMPARE(m[QStringLiteral("subject")].toString(), principal->nombre_compania + QStringLiteral("-DEVOLUCION No DV000002"));
        QVERIFY(m[QStringLiteral("body")].toString().startsWith(QString::fromUtf8("Adjunto devolución expedida a su nombre.")));
        const QJsonArray a = m[QStringLiteral("attachments")].toArray();
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Devolucion No DV000002.PDF"));
        QVERIFY(QByteArray::fromBase64(a[0].toObject()[QStringLiteral("data")].toString().toLatin1()).startsWith("%PDF"));
        QCOMPARE(vistas.size(), 0); // nothing on paper, no delivery order
    }

    // A coded note with the representation setting: the PDF for mail is the stored copy, one
    // file and nothing on paper; after F10 the layout again.
    void representacion_almacenada()
    {
        QTemporaryDir dir;
        sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_REPGRA = ? WHERE DEVT_ID = 33002", {QByteArray("%PDF-1.4 representacion")});
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                  QStringLiteral("IMPRIMIR REPRESENTACION GRAFICA AUTOMATICAMENTE AL ENVIAR FACTURA"), QStringLiteral("SI"));
        auto p = abra(33002);
        QVERIFY(p);
        p->carpeta = dir.path();
        QVERIFY(p->representacion_electronica());
        const QString pdf = dir.filePath(QStringLiteral("r.PDF"));
        QVERIFY(p->imprima_pdf(pdf));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("%PDF-1.4 representacion"));
        QCOMPARE(vistas.size(), 0);
        p->formato_general = true;
        QVERIFY(!p->representacion_electronica());
        QCOMPARE(p->imprima(1).renderizaciones, 1);
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                  QStringLiteral("IMPRIMIR REPRESENTACION GRAFICA AUTOMATICAMENTE AL ENVIAR FACTURA"), QStringLiteral("NO"));
        sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_REPGRA = NULL WHERE DEVT_ID = 33002");
    }

    // The window through the consult's hand-over: the coded note sends nothing and keeps its
    // code; the delivery-order box shown and ticked; F2 prints the copies, then the order of the
    // warehouse with a layout.
    void ventana()
    {
        const QString antes = uno(QStringLiteral("SELECT DEVT_NRONCE FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = 33002")).toString();
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                  QStringLiteral("GENERAR ORDEN DE ENTREGA POR BODEGA AL IMPRIMIR"), QStringLiteral("SI"));
        {
            // Disabled: the box stays hidden and F2 prints no order.
            QVERIFY(TipoDocumento::de(33).entregue_impresion(33002));
            configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                      QStringLiteral("GENERAR ORDEN DE ENTREGA POR BODEGA AL IMPRIMIR"), QStringLiteral("NO"));
            Tfimprdevolucion w;
            QVERIFY(w.impresion());
            w.impresion()->preparar = a_vista;
            QVERIFY(w.ckOrden->isHidden());
            QTest::keyClick(&w, Qt::Key_F2);
            QCOMPARE(vistas.size(), 1);
            vistas.clear();
            configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                      QStringLiteral("GENERAR ORDEN DE ENTREGA POR BODEGA AL IMPRIMIR"), QStringLiteral("SI"));
        }
        QVERIFY(TipoDocumento::de(33).entregue_impresion(33002));
        Tfimprdevolucion w;
        QVERIFY(w.impresion());
        w.impresion()->preparar = a_vista;
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Imprimir devolución"));
        QVERIFY(!w.ckOrden->isHidden() && w.ckOrden->isChecked());
        QVERIFY(w.ckmoneda->isHidden()); // exchange rate 1
        QCOMPARE(uno(QStringLiteral("SELECT DEVT_NRONCE FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = 33002")).toString(), antes);
        w.Copias->setValue(2);
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(vistas.size(), 3); // two copies and the order of warehouse 01
        QVERIFY(textos(vistas.last()).contains(QStringLiteral("ARTICULO DEMO 1")));
        QVERIFY(!textos(vistas.last()).contains(QStringLiteral("ARTICULO DEMO 2")));
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
    }

    // Opening the window: the customer's notice goes to its own address with the return's total
    // (never to a point of sale's customer), and the foreign-currency box is offered for a rate
    // other than 1 (an empty one included), ticked from the start when so configured.
    void aviso_y_moneda_al_abrir()
    {
        const QString correo = uno(QStringLiteral("SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = '901555222'")).toString().trimmed();
        QVERIFY(!correo.isEmpty());
        const auto abra_ventana = [] {
            return TipoDocumento::de(33).entregue_impresion(33002) ? std::make_unique<Tfimprdevolucion>() : nullptr;
        };
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                  QStringLiteral("NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO"), QStringLiteral("SI"));
        int antes = smtp->messageCount();
        {
            auto w = abra_ventana();
            QVERIFY(w->impresion());
            QVERIFY(w->ckmoneda->isHidden());
            QCOMPARE(smtp->messageCount(), antes + 1);
            const QJsonObject m = smtp->parsed(antes);
            QVERIFY(m[QStringLiteral("to")].toString().contains(correo));
            QCOMPARE(m[QStringLiteral("subject")].toString(), principal->nombre_compania + QStringLiteral("-DEVOLUCION No DV000002"));
            QVERIFY2(m[QStringLiteral("body")].toString().startsWith(
                         QString::fromUtf8("Adjunto devolución expedida a su nombre por valor de 399,840.0")),
                     qPrintable(m[QStringLiteral("body")].toString()));
        }
        sql("INSERT INTO PUNTO_VENTA (PTVT_ID, PTVT_NOMBRE, TERC_NIT) VALUES (97, 'CAJA AVISO', '901555222')");
        antes = smtp->messageCount();
        { auto w = abra_ventana(); }
        QCOMPARE(smtp->messageCount(), antes);
        sql("DELETE FROM PUNTO_VENTA WHERE PTVT_ID = 97");
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                  QStringLiteral("NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO"), QStringLiteral("NO"));

        const QString predeterminada = QStringLiteral("IMPRIMIR EN MONEDA EXTRANJERA DE FORMA PREDETERMINADA SI TRM DIFERENTE DE 1");
        struct Caso { const char *trm; const char *ajuste; bool visible, marcada; };
        for (const Caso &k : {Caso{"NULL", "SI", true, true}, Caso{"3900", "NO", true, false}, Caso{"3900", "SI", true, true},
                              Caso{"1", "SI", false, false}}) {
            sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_TRM = %1 WHERE DEVT_ID = 33002").arg(QLatin1String(k.trm)));
            configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), predeterminada, QLatin1String(k.ajuste));
            auto w = abra_ventana();
            QVERIFY(w->impresion());
            QVERIFY2(w->ckmoneda->isHidden() == !k.visible, k.trm);
            QVERIFY2(w->ckmoneda->isChecked() == k.marcada, k.trm);
            QCOMPARE(w->impresion()->extranjera, k.marcada);
        }
        sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_TRM = 1 WHERE DEVT_ID = 33002");
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), predeterminada, QStringLiteral("NO"));
        QVERIFY2(dialogs->texts().filter(QStringLiteral("ERROR")).isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
    }

    // "SERIALES" under the memo setting: every serial of the line as a memo, nothing for a line
    // without serials; as one text otherwise, and always on a delivery order.
    void seriales_como_memo()
    {
        for (int i : {1, 2})
            sql(QStringLiteral("INSERT INTO SERIALES_DOCUMENTO (TIDO_COD, SEDO_IDDOC, SEDO_ITEM, SEDO_CONS, SEDO_ARTICULO, SEDO_BOD, "
                               "SEDO_SERIAL) VALUES (33, 33002, 1, %1, 'A000001', '01', 'SD-00%1')")
                    .arg(9900 + i));
        const QString clave = QStringLiteral("IMPRIMIR DESCRIPCION ADICIONAL DE ARTICULO COMO MEMO O TEXTO");
        ContextoImpresion primera, segunda;
        segunda.fila = 1;
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), clave, QStringLiteral("MEMO"));
        {
            auto p = abra(33002);
            QVERIFY(p);
            const Valor v = p->detalle(QStringLiteral("SERIALES"), primera);
            QCOMPARE(v.tipo, Valor::Memo);
            QVERIFY(v.texto.contains(QStringLiteral("SD-009901")) && v.texto.contains(QStringLiteral("SD-009902")));
            QCOMPARE(p->detalle(QStringLiteral("SERIALES"), segunda).tipo, Valor::Nada);
            ImprDevolucion o(dm->Velmora, 33002, QStringLiteral("01"));
            QVERIFY(o.abra());
            QCOMPARE(o.detalle(QStringLiteral("SERIALES"), primera).tipo, Valor::Texto);
        }
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), clave, QStringLiteral("TEXTO"));
        auto p = abra(33002);
        QVERIFY(p);
        QCOMPARE(p->detalle(QStringLiteral("SERIALES"), primera).tipo, Valor::Texto);
        sql("DELETE FROM SERIALES_DOCUMENTO WHERE TIDO_COD = 33 AND SEDO_IDDOC = 33002");
    }

    // An annulled return's delivery order carries the stamp, down to the lowest printed item of
    // the warehouse's own layout; a live return's carries none.
    void orden_anulada()
    {
        ImprDevolucion anulada(dm->Velmora, 33003, QStringLiteral("01"));
        QVERIFY(anulada.abra() && anulada.anulada());
        const OpcionesMotor o = anulada.opciones();
        QCOMPARE(o.marcas_imagen.size(), 1);
        QCOMPARE(o.alcance_marcas, uno(QStringLiteral("SELECT MAX(DAFO_POSY) FROM FORMATO_DATOS WHERE TIDO_COD = 333 AND "
                                                      "PREF_PRE = '01' AND DAFO_IMPRIME = 'S'")).toInt());
        ImprDevolucion viva(dm->Velmora, 33002, QStringLiteral("01"));
        QVERIFY(viva.abra());
        QVERIFY(viva.opciones().marcas_imagen.isEmpty());
    }

    // Ordered by group and description when so configured: on opening and on a delivery order;
    // a currency switch reads the rows in the procedure's order.
    void orden_por_grupo()
    {
        sql("UPDATE DEVOLUCIONES_VENTAS_DETALLE SET DVDE_DESC = 'ZZ ARTICULO DEMO 1' WHERE DEVT_ID = 33002 AND DVDE_ITEM = 1");
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QStringLiteral("ORDENAR ITEMS POR CODIGO DE ARTICULO"),
                  QStringLiteral("GRUPO"));
        const auto lista = [this](const QString &sql) {
            QStringList l;
            for (const QVariantList &r : dm->Velmora.select(sql)) l << r.value(0).toString().trimmed();
            return l;
        };
        const auto descripciones = [](const ImprDevolucion &p) {
            QStringList l;
            for (const FilaImpresion &f : p.filas_impresion()) l << f.value(QStringLiteral("ARTIDES")).toString().trimmed();
            return l;
        };
        const QStringList ordenadas = lista(QStringLiteral("SELECT ARTIDES FROM IMPR_DEVOLUCION(33002, 'N') ORDER BY GRUPO, ARTIDES"));
        const QStringList sin_orden = lista(QStringLiteral("SELECT ARTIDES FROM IMPR_DEVOLUCION(33002, 'S')"));
        QVERIFY(ordenadas != sin_orden);
        {
            QVERIFY(TipoDocumento::de(33).entregue_impresion(33002));
            Tfimprdevolucion w;
            QVERIFY(w.impresion());
            QCOMPARE(descripciones(*w.impresion()), ordenadas);
            w.ckmoneda->setChecked(true);
            QCOMPARE(descripciones(*w.impresion()), sin_orden);
        }
        ImprDevolucion o(dm->Velmora, 33002, QStringLiteral("01"));
        QVERIFY(o.abra());
        QCOMPARE(descripciones(o), lista(QStringLiteral("SELECT ARTIDES FROM IMPR_DEVOLUCION(33002, 'N') WHERE BODITEM = '01' "
                                                        "ORDER BY GRUPO, ARTIDES")));
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QStringLiteral("ORDENAR ITEMS POR CODIGO DE ARTICULO"),
                  QStringLiteral("NO"));
        sql("UPDATE DEVOLUCIONES_VENTAS_DETALLE SET DVDE_DESC = 'ARTICULO DEMO 1' WHERE DEVT_ID = 33002 AND DVDE_ITEM = 1");
    }

    // Last: it removes the DV layout. The general one exists, yet the message shows.
    void sin_formato_del_prefijo()
    {
        for (const char *t : {"FORMATO_LINEAS", "FORMATO_DATOS", "FORMATOS"})
            sql(QStringLiteral("DELETE FROM %1 WHERE TIDO_COD = 33 AND PREF_PRE = 'DV'").arg(QLatin1String(t)));
        QVERIFY(uno(QStringLiteral("SELECT COUNT(*) FROM FORMATOS WHERE TIDO_COD = 33 AND PREF_PRE = '0000'")).toInt() == 1);
        auto p = abra(33002);
        QVERIFY(p);
        QVERIFY(!p->imprima(1).formato);
        QCOMPARE(vistas.size(), 0);
        QCOMPARE(dialogs->texts(), QStringList{ImprDevolucion::sin_formato()});
        // Mail without the layout: no PDF, nothing goes out, and the user is told so.
        dialogs->clear();
        QTemporaryDir dir;
        p->carpeta = dir.path();
        const int antes = smtp->messageCount();
        QCOMPARE(p->correo(), EntregaDocumento::Resultado::SinPdf);
        QCOMPARE(smtp->messageCount(), antes);
        QCOMPARE(dialogs->texts(), QStringList{p->sin_pdf()});
        QVERIFY(p->sin_pdf().endsWith(QStringLiteral("Devolucion No DV000002.PDF")));
    }
};

QTEST_MAIN(TstImprDevolucion)
#include "tst_imprdevolucion.moc"
