// The sales-order print on the demo company: the recorded pages of a paged and a one-page
// layout, the stamps, the copies with their audit rows and counts, the items as tables, the
// warehouse range and line order, a real PDF, and the order's deliveries against an SMTP
// server and the messaging gateway on 127.0.0.1; the window through its keys.

#include "tests/support/entorno.h"
#include "tests/support/bancoentrega.h"
#include "tests/support/testservers.h"
#include "invoicing/dmfact.h"
#include "parties/mensajeriawa.h"
#include "platform/canvas.h"
#include "platform/httpclient.h"
#include "printing/sistemareporte.h"
#include "sales/imprpedido.h"
#include "sales/ui/imprpedido.h"

#include <QJsonArray>
#include <QProcess>
#include <QSpinBox>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;

namespace {
const QString kClaveCorreo = QStringLiteral("Clave-Correo-5521");
constexpr double kEx = BancoEntrega::kEx;
constexpr double kEy = BancoEntrega::kEy;
} // namespace

class TstImprPedido : public QObject, public EntornoDemo, public BancoEntrega
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }

    std::unique_ptr<ImprPedido> abra(qint64 id)
    {
        auto p = std::make_unique<ImprPedido>(dm->Velmora, id);
        p->preparar = a_vista;
        if (!p->abra()) return nullptr;
        return p;
    }
    // An order of `lineas` lines of one peso each, prefix and number as given.
    void pedido(qint64 id, const QString &pref, const QString &numero, int lineas, const QString &anulado = QStringLiteral("N"))
    {
        sql(QStringLiteral("INSERT INTO PEDIDOS (PEDI_ID, PREF_PRE, PEDI_NUMERO, TERC_NIT, PEDI_FECHA, PEDI_TOTAL, PEDI_SUBTOTAL, "
                           "PEDI_ANULADO, VEND_COD) VALUES (?, ?, ?, '900555111', CURRENT_DATE, ?, ?, ?, 1)"),
            {id, pref, numero, lineas * 1000, lineas * 1000, anulado});
        for (int i = 1; i <= lineas; ++i)
            sql(QStringLiteral("INSERT INTO PEDIDOS_DETALLE (PEDI_ID, PEDE_ITEM, ARTI_COD, PEDE_DESC, PEDE_CANT, PEDE_UNIDAD, "
                               "PEDE_PRUNIT, PEDE_TIVA, PEDE_TOTAL, BODE_COD, PEDE_CONSUMO) VALUES (?, ?, 'A000001', ?, 1, 'UND', 1000, '0', 1000, '01', 50)"),
                {id, i, QStringLiteral("LINEA %1").arg(i, 2, 10, QLatin1Char('0'))});
    }
    // A copy of the demo layout PD under another prefix with its line count and pages setting.
    void formato(const QString &prefijo, int items, const QString &paginas)
    {
        sql(QStringLiteral("INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, "
                           "FORM_FONT, FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL, FORM_HORIZ) SELECT 34, ?, FORM_IMPRE, ?, ?, "
                           "FORM_ENTRELINEA, FORM_FONT, FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL, FORM_HORIZ FROM FORMATOS "
                           "WHERE TIDO_COD = 34 AND PREF_PRE = 'PD'"),
            {prefijo, items, paginas});
        sql(QStringLiteral("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, "
                           "DAFO_LONG, DAFO_FORMATO, DAFO_REPITE, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM) "
                           "SELECT 34, ?, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, DAFO_LONG, DAFO_FORMATO, "
                           "DAFO_REPITE, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM FROM FORMATO_DATOS "
                           "WHERE TIDO_COD = 34 AND PREF_PRE = 'PD'"),
            {prefijo});
    }
    void item(const QString &prefijo, const QString &nombre, int y, const QString &repite, int lon = 40,
              const QString &fmt = QString())
    {
        sql(QStringLiteral("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, "
                           "DAFO_LONG, DAFO_FORMATO, DAFO_REPITE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM) "
                           "VALUES (34, ?, ?, 'S', 800, ?, 1, ?, ?, ?, 'N', 'N', 200)"),
            {prefijo, nombre, y, lon, fmt.isEmpty() ? QVariant() : QVariant(fmt), repite});
    }
    int auditorias(qint64 id) { return uno(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 238 AND AUDI_IDDOC = ?"), {id}).toInt(); }
    int copias(qint64 id)
    {
        return uno(QStringLiteral("SELECT COALESCE(MAX(CODO_COPIAS), 0) FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 34 AND CODO_IDDOC = ?"), {id}).toInt();
    }

private slots:
    void initTestCase()
    {
        abra_entorno(20);
        fact = std::make_unique<Tfdmfact>();
        arranque_servidores(*env, kClaveCorreo);
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
    }
    void cleanupTestCase()
    {
        pare_servidores();
        fact.reset();
        cierre_entorno();
    }
    void init()
    {
        limpie_dialogos();
        vistas.clear();
    }

    // A paged layout: "PASAN" 100 units left of "TOTAL FACTURA" on every page but the last, the
    // header and stamp on every page, the closing only on the last page and lower by its lines.
    void paginas()
    {
        pedido(34010, QStringLiteral("PD"), QStringLiteral("0000010"), 12, QStringLiteral("S"));
        auto p = abra(34010);
        QVERIFY(p);
        QVERIFY(p->anulado());
        QCOMPARE(p->imprima(1).renderizaciones, 1);
        QCOMPARE(vistas.size(), 1);
        const RecordingCanvas &c = vistas.first();
        QCOMPARE(c.pageCount(), 2);
        for (int pg : {1, 2}) {
            QVERIFY(textos(c, pg).contains(principal->nombre_compania));
            QVERIFY(c.count(CanvasOp::Image, pg) >= 1); // the annulled stamp
        }
        QCOMPARE(textos(c, 1).count(QStringLiteral("PASAN")), 1);
        QVERIFY(!textos(c, 2).contains(QStringLiteral("PASAN")));
        for (const auto &t : c.textsOnPage(1))
            if (t.text == QLatin1String("PASAN")) {
                QVERIFY(!t.right);
                QVERIFY(qAbs(t.x - 1330 * kEx) < 1e-6);
                QVERIFY(qAbs(t.y - 1080 * kEy) < 1e-6);
            }
        // Ten lines on page 1, two on page 2; the total follows the two lines down.
        QVERIFY(textos(c, 1).contains(QStringLiteral("LINEA 10")));
        QVERIFY(textos(c, 2).contains(QStringLiteral("LINEA 12")));
        bool total = false, sin_desplazar = false;
        for (const auto &t : c.texts())
            if (t.right && qAbs(t.x - 1430 * kEx) < 1e-6 && t.text == QLatin1String("$12,000")) {
                QCOMPARE(t.page, 2);
                total = total || qAbs(t.y - (1080 + 45 * 2) * kEy) < 1e-6;
                sin_desplazar = sin_desplazar || qAbs(t.y - 1080 * kEy) < 1e-6;
            }
        QVERIFY(total);
        QVERIFY(!sin_desplazar);
    }

    // A one-page layout prints the first FORM_NROITEMS lines without "PASAN".
    void unaPagina()
    {
        formato(QStringLiteral("P1"), 5, QStringLiteral("N"));
        pedido(34011, QStringLiteral("P1"), QStringLiteral("0000011"), 8);
        auto p = abra(34011);
        QVERIFY(p);
        p->imprima(1);
        QCOMPARE(vistas.size(), 1);
        const RecordingCanvas &c = vistas.first();
        QCOMPARE(c.pageCount(), 1);
        QVERIFY(textos(c, 1).contains(QStringLiteral("LINEA 05")));
        QVERIFY(!textos(c, 1).contains(QStringLiteral("LINEA 06")));
        QVERIFY(!textos(c, 1).contains(QStringLiteral("PASAN")));
    }

    // The annulled order that was invoiced through a remission: both stamps on its page; the
    // words and the taker's number as items.
    void estampas()
    {
        item(QStringLiteral("PD"), QStringLiteral("FACTURADO"), 1500, QStringLiteral("N"));
        item(QStringLiteral("PD"), QStringLiteral("REMISIONADO REMISION"), 1540, QStringLiteral("N"));
        auto p = abra(34002);
        QVERIFY(p);
        p->imprima(1);
        const RecordingCanvas &c = vistas.value(0);
        QCOMPARE(c.count(CanvasOp::Image, 1), 2);
        QVERIFY(!textos(c, 1).contains(QStringLiteral("FACTURADO"))); // invoiced only through the remission
        QVERIFY(textos(c, 1).contains(QStringLiteral("RM034201")));
        // The order itself, not annulled and never taken over: no stamp.
        vistas.clear();
        auto q = abra(34001);
        q->imprima(1);
        QCOMPARE(vistas.value(0).count(CanvasOp::Image, 1), 0);
        sql(QStringLiteral("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = 34 AND DAFO_ITEM = 200"));
    }

    // Three copies: three renderings, three audit rows with prefix and number, three counts; a
    // cancelled dialog writes and counts nothing; a missing layout says so once per copy.
    void copiasYAuditoria()
    {
        configure("FACTURACION", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        auto p = abra(34001);
        const int antes = auditorias(34001), contadas = copias(34001);
        const auto r = p->imprima(3);
        QCOMPARE(r.renderizaciones, 3);
        QCOMPARE(r.auditadas, 3);
        QVERIFY(r.cerrar);
        QCOMPARE(auditorias(34001), antes + 3);
        QCOMPARE(copias(34001), contadas + 3);
        QCOMPARE(uno(QStringLiteral("SELECT FIRST 1 AUDI_COD FROM AUDITORIA WHERE TIDO_COD = 238 AND AUDI_IDDOC = 34001")).toString(),
                 QStringLiteral("PD0000001"));
        // Zero copies print nothing.
        QCOMPARE(p->imprima(0).auditadas, 0);
        // Cancelled.
        p->previsualizar = true;
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        p->preparar = nullptr;
        QCOMPARE(p->imprima(2).auditadas, 0);
        SistemaReporte::dialogo_configuracion = nullptr;
        QCOMPARE(auditorias(34001), antes + 3);
        QCOMPARE(copias(34001), contadas + 3);
        // No layout for the prefix: the message per copy, no audit row.
        pedido(34012, QStringLiteral("ZZ"), QStringLiteral("1"), 1);
        auto z = abra(34012);
        limpie_dialogos();
        QCOMPARE(z->imprima(2).auditadas, 0);
        QCOMPARE(dialogs->texts(), QStringList(2, QStringLiteral("No se encontró el formato de impresión.")));
        configure("FACTURACION", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "NO");
    }

    // Items as tables: bar-code number padded, the daily consecutive, quotes joined, money with
    // its symbol and quantities without.
    void itemsComoTabla()
    {
        pedido(34020, QStringLiteral("0000"), QStringLiteral("123"), 1);
        sql(QStringLiteral("UPDATE PEDIDOS SET PEDI_CONSDIA = 3, PEDI_COTIZACI = 'SIN CRUCE' WHERE PEDI_ID = 34020"));
        int n = 21;
        for (int dia : {1, 2, 4, 5}) {
            pedido(34000 + n, QStringLiteral("0000"), QString::number(200 + n), 1);
            sql(QStringLiteral("UPDATE PEDIDOS SET PEDI_CONSDIA = ? WHERE PEDI_ID = ?"), {dia, 34000 + n});
            ++n;
        }
        // An annulled sixth of the day does not count.
        pedido(34026, QStringLiteral("0000"), QStringLiteral("226"), 1, QStringLiteral("S"));
        sql(QStringLiteral("UPDATE PEDIDOS SET PEDI_CONSDIA = 6 WHERE PEDI_ID = 34026"));
        ContextoImpresion c;
        auto p = abra(34020);
        QCOMPARE(p->encabezado(QStringLiteral("NUMERO COMPLETO BARRAS"), c).texto, QStringLiteral("*0000000123*"));
        QCOMPARE(p->encabezado(QStringLiteral("CONSECUTIVO CLIENTE"), c).texto, QStringLiteral("3/5"));
        QCOMPARE(p->encabezado(QStringLiteral("COTIZACION"), c).texto, QStringLiteral("SIN CRUCE"));
        sql(QStringLiteral("INSERT INTO COTIZACIONES (COTI_ID, PREF_PRE, COTI_NUMERO) VALUES (35901, 'CO', '11')"));
        sql(QStringLiteral("INSERT INTO COTIZACIONES (COTI_ID, PREF_PRE, COTI_NUMERO) VALUES (35902, 'CO', '12')"));
        sql(QStringLiteral("INSERT INTO PEDIDOS_DETALLE (PEDI_ID, PEDE_ITEM, ARTI_COD, PEDE_CANT, PEDE_TIPOORI, PEDE_IDORI) "
                           "VALUES (34020, 2, 'A000002', 1, 35, 35901)"));
        sql(QStringLiteral("INSERT INTO PEDIDOS_DETALLE (PEDI_ID, PEDE_ITEM, ARTI_COD, PEDE_CANT, PEDE_TIPOORI, PEDE_IDORI) "
                           "VALUES (34020, 3, 'A000003', 1, 35, 35902)"));
        const QStringList cot = p->encabezado(QStringLiteral("COTIZACION"), c).texto.split(QLatin1Char(','));
        QCOMPARE(QSet<QString>(cot.begin(), cot.end()), (QSet<QString>{QStringLiteral("CO11"), QStringLiteral("CO12")}));
        // Styles: the engine formats money with the currency symbol, quantities without.
        const Valor consumo = p->encabezado(QStringLiteral("TOTAL CONSUMO"), c);
        QCOMPARE(consumo.tipo, Valor::Numero);
        QCOMPARE(consumo.texto.toDouble(), 50.0);
        QCOMPARE(p->detalle(QStringLiteral("TOTAL ITEM"), c).tipo, Valor::Moneda);
        QCOMPARE(p->detalle(QStringLiteral("SUBTOTAL ITEM"), c).tipo, Valor::Numero);
        QCOMPARE(p->detalle(QStringLiteral("DESCUENTO ITEM TOTAL"), c).tipo, Valor::Numero);
        QVERIFY(MotorImpresion::numero(QStringLiteral("50"), QStringLiteral("2"), Valor::Numero) == QStringLiteral("50.00"));
        QVERIFY(MotorImpresion::numero(QStringLiteral("1000"), QStringLiteral("2"), Valor::Moneda).startsWith(QLatin1Char('$')));
        // A line name asked as a header item, and the reverse, print nothing.
        QCOMPARE(p->encabezado(QStringLiteral("TOTAL ITEM"), c).tipo, Valor::Nada);
        QCOMPARE(p->detalle(QStringLiteral("TOTAL FACTURA"), c).tipo, Valor::Nada);
        // Lookups take the row's values as bound parameters, so a quote in a code is data.
        sql(QStringLiteral("UPDATE PEDIDOS SET PEDI_SUCURSAL = '1'' OR ''1' WHERE PEDI_ID = 34020"));
        auto q = abra(34020);
        QCOMPARE(q->encabezado(QStringLiteral("OBSERVACIONES SUCURSAL"), c).tipo, Valor::Nada);
    }

    // The line order: the five words and column lists; anything else stops the opening.
    void ordenLineas_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("clausula");
        QTest::newRow("NO") << "NO" << "ITEM";
        QTest::newRow("SI") << "SI" << "CODBAR";
        QTest::newRow("STAND") << "STAND" << "BODEGA, STAND, ARTIDES";
        QTest::newRow("lista") << "bodega, artides" << "BODEGA, ARTIDES";
        QTest::newRow("desconocida") << "PRECIO" << "";
        QTest::newRow("inyeccion") << "ITEM; DELETE FROM PEDIDOS" << "";
        QTest::newRow("vacia") << "ITEM," << "";
    }
    void ordenLineas()
    {
        QFETCH(QString, valor);
        QFETCH(QString, clausula);
        ImprPedido p(dm->Velmora, 34001);
        const auto r = ImprPedido::clausula_orden(valor, p.columnas_impresion());
        QCOMPARE(r.value_or(QString()), clausula);
    }
    void ordenInvalidoDetieneApertura()
    {
        configure("FACTURACION", "PEDIDOS", "ORDENAR ITEMS POR CODIGO DE ARTICULO", "PRECIO");
        ImprPedido p(dm->Velmora, 34001);
        QVERIFY(!p.abra());
        QVERIFY(!dialogs->texts().isEmpty());
        configure("FACTURACION", "PEDIDOS", "ORDENAR ITEMS POR CODIGO DE ARTICULO", "NO");
    }

    // One page per warehouse: "Desde:" alone selects nothing; STAND orders the whole order and
    // each warehouse's rendering.
    void bodegas()
    {
        configure("FACTURACION", "PEDIDOS", "ORDENAR ITEMS POR CODIGO DE ARTICULO", "STAND");
        sql(QStringLiteral("UPDATE PEDIDOS_DETALLE SET BODE_COD = '02' WHERE PEDI_ID = 34001 AND PEDE_ITEM = 1"));
        auto p = abra(34001);
        // Whole order: warehouse 01 first.
        QCOMPARE(p->filas_impresion().value(0).value(QStringLiteral("BODEGA")).toString().trimmed(), QStringLiteral("01"));
        p->pagina_por_bodega = true;
        p->bodega_desde = QStringLiteral("01");
        const auto r = p->imprima(1);
        QCOMPARE(r.renderizaciones, 0);
        QCOMPARE(r.auditadas, 1); // the copy's audit row is still written
        p->bodega_desde.clear();
        p->imprima(1);
        QCOMPARE(vistas.size(), 2);
        QCOMPARE(p->filas_impresion().size(), 3); // the whole order again
        configure("FACTURACION", "PEDIDOS", "ORDENAR ITEMS POR CODIGO DE ARTICULO", "NO");
        sql(QStringLiteral("UPDATE PEDIDOS_DETALLE SET BODE_COD = '01' WHERE PEDI_ID = 34001"));
    }

    // A real PDF of the order, read back. The delivery's PDF is a whole print run: every copy of
    // the copies field audited and counted, and the form stays open.
    void pdf()
    {
        configure("FACTURACION", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        auto p = abra(34001);
        const QString archivo = p->archivo_pdf();
        QVERIFY(archivo.endsWith(QStringLiteral("Pedido No PD0000001.PDF")));
        const int antes = auditorias(34001), contadas = copias(34001);
        p->copias = 3;
        QVERIFY(p->imprima_pdf(archivo));
        QCOMPARE(auditorias(34001), antes + 3);
        QCOMPARE(copias(34001), contadas + 3);
        const auto r = p->imprima(1, archivo);
        QVERIFY(!r.cerrar);
        QCOMPARE(r.auditadas, 1);
        // No copies: nothing rendered, so nothing to send.
        QFile::remove(archivo);
        p->copias = 0;
        QVERIFY(!p->imprima_pdf(archivo));
        QCOMPARE(auditorias(34001), antes + 4);
        p->copias = 1;
        QVERIFY(p->imprima_pdf(archivo));
        QProcess pt;
        pt.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
        QVERIFY(pt.waitForFinished(20000));
        const QString t = QString::fromUtf8(pt.readAllStandardOutput());
        QVERIFY2(t.contains(QStringLiteral("ARTICULO DEMO 2")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("DEPOSITO DEMO PEDIDOS")));
    }

    // "F12:Email" and the notice: subject, copy rules, text and PDF at the SMTP server.
    void correo()
    {
        configure("FACTURACION", "GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS", "copias@velmora-demo.example");
        auto p = abra(34001);
        const int antes = smtp->messageCount();
        QCOMPARE(p->correo(), EntregaDocumento::Resultado::Enviado);
        const QJsonObject m = smtp->parsed(antes);
        QCOMPARE(m[QStringLiteral("subject")].toString(), principal->nombre_compania + QStringLiteral("-PEDIDO No PD0000001"));
        QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("compras@pedidos-demo.example"));
        QCOMPARE(m[QStringLiteral("cc")].toString(), QStringLiteral("copias@velmora-demo.example"));
        QVERIFY(m[QStringLiteral("body")].toString().startsWith(QStringLiteral("Adjunto pedido expedido a su nombre.\r\n\r\n____")));
        const QJsonArray a = m[QStringLiteral("attachments")].toArray();
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Pedido No PD0000001.PDF"));
        QVERIFY(QByteArray::fromBase64(a[0].toObject()[QStringLiteral("data")].toString().toLatin1()).startsWith("%PDF"));
        // A copy equal to the recipient, or without "@", is not added.
        configure("FACTURACION", "GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS", "compras@pedidos-demo.example");
        QCOMPARE(p->correo(), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(smtp->parsed(antes + 1)[QStringLiteral("cc")].toString(), QString());
        // The notice: its own subject, the total with one decimal, its address, its copy.
        configure("FACTURACION", "GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS", "copias@velmora-demo.example");
        configure("FACTURACION", "DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO", "SI");
        sql(QStringLiteral("UPDATE PEDIDOS SET PEDI_TOTAL = 1234567.50 WHERE PEDI_ID = 34001"));
        auto n = abra(34001);
        QCOMPARE(n->aviso(), EntregaDocumento::Resultado::Enviado);
        const QJsonObject av = smtp->parsed(antes + 2);
        QCOMPARE(av[QStringLiteral("subject")].toString(), principal->nombre_compania + QStringLiteral(" - PEDIDO No PD0000001"));
        QCOMPARE(av[QStringLiteral("to")].toString(), QStringLiteral("avisos@pedidos-demo.example"));
        QVERIFY(av[QStringLiteral("body")].toString().startsWith(
            QStringLiteral("Adjunto pedido expedido a su nombre, por valor de 1,234,567.5\r\n\r\n____")));
        // None for a point of sale's customer.
        sql(QStringLiteral("INSERT INTO PUNTO_VENTA (PTVT_ID, PTVT_NOMBRE, TERC_NIT) VALUES (88, 'CAJA', '901555222')"));
        QCOMPARE(n->aviso(), EntregaDocumento::Resultado::NoAplica);
        QCOMPARE(smtp->messageCount(), antes + 3);
        sql(QStringLiteral("DELETE FROM PUNTO_VENTA WHERE PTVT_ID = 88"));
        configure("FACTURACION", "DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO", "NO");
        sql(QStringLiteral("UPDATE PEDIDOS SET PEDI_TOTAL = 901500 WHERE PEDI_ID = 34001"));
        // An account without its password names what it has, never the password; nothing is sent.
        const QString clave = uno(QStringLiteral("SELECT USER_MAILPASS FROM USUARIO WHERE USER_COD = 'ADMIN'")).toString();
        sql(QStringLiteral("UPDATE USUARIO SET USER_MAILPASS = '' WHERE USER_COD = 'ADMIN'"));
        limpie_dialogos();
        QCOMPARE(p->correo(), EntregaDocumento::Resultado::SinCuenta);
        QCOMPARE(dialogs->texts(), QStringList(QStringLiteral("Debe configurar una cuenta de correo para el usuario. "
                                                              "mail:ventas@velmora-demo.example Host:127.0.0.1 User:vendedor")));
        QCOMPARE(smtp->messageCount(), antes + 3);
        sql(QStringLiteral("UPDATE USUARIO SET USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'"), {clave});
    }

    // The gateway: the order's path and members, one login for two sends; a refused login
    // stores no token.
    void mensajeria()
    {
        sql(QStringLiteral("DELETE FROM AUDITORIA WHERE TIDO_COD = 500 AND AUDI_IDDOC = 2"));
        auto p = abra(34001);
        Answer refused;
        refused.status = 500;
        refused.body = "{\"status\":\"ERROR\"}";
        server->clearRequests();
        server->setAnswers({refused});
        QCOMPARE(p->whatsapp(), EntregaDocumento::Resultado::Error);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 500 AND AUDI_IDDOC = 2")).toInt(), 0);
        limpie_dialogos();
        Answer login;
        login.body = "{\"status\":\"SUCCESS\",\"token\":\"tok-pedido-9\",\"x\":1}";
        Answer ok;
        ok.body = "{\"status\":\"SENT\"}";
        server->clearRequests();
        server->setAnswers({login, ok, ok});
        QCOMPARE(p->whatsapp(), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(p->whatsapp(), EntregaDocumento::Resultado::Enviado);
        const QList<RecordedRequest> r = server->requests();
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].requestLine, QStringLiteral("POST /admin/login-user HTTP/1.1"));
        QCOMPARE(r[1].requestLine, QStringLiteral("POST /send-message/order-notification HTTP/1.1"));
        QCOMPARE(r[2].requestLine, QStringLiteral("POST /send-message/order-notification HTTP/1.1"));
        const QString body = QString::fromUtf8(r[1].body);
        QVERIFY2(body.startsWith(QStringLiteral("{ \"clientId\": \"") + principal->nit_compania +
                                 QStringLiteral("\", \"phone\": \"573005556677\", \"orderNumber\": \"PD0000001\", \"amount\": 901500, "
                                                "\"fileName\": \"Pedido No PD0000001.PDF\", \"pdfBase64\": \"")),
                 qPrintable(body.left(200)));
    }

    // The window: F10 then F2 print with the general layout; Enter in the copies field prints.
    void ventana()
    {
        configure("FACTURACION", "DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS", "SI");
        sql(QStringLiteral("INSERT INTO FORMATO_LINEAS (TIDO_COD, PREF_PRE, FOLI_ITEM, FOLI_TIPO, FOLI_POSX, FOLI_POSY, "
                           "FOLI_CADENA) VALUES (34, '0000', 90, 'T', 600, 30, 'FORMATO GENERAL')"));
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Vista;
            return true;
        };
        configure("FACTURACION", "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "SI");
        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "SI");
        fact->pedido_imprimir() = QStringLiteral("34001");
        {
            Tfimprpedido w;
            QCOMPARE(fact->pedido_imprimir(), QString());
            QCOMPARE(w.windowTitle(), QStringLiteral("Imprimir pedido"));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::keyClick(&w, Qt::Key_F10);
            QTest::keyClick(&w, Qt::Key_F2);
            QTest::keyClick(w.Copias, Qt::Key_Return);
        }
        QCOMPARE(vistas.size(), 3);
        for (const RecordingCanvas &c : vistas) QVERIFY(textos(c, 1).contains(QStringLiteral("FORMATO GENERAL")));
        SistemaReporte::dialogo_configuracion = nullptr;
        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "NO");
        configure("FACTURACION", "DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS", "NO");
    }
};

QTEST_MAIN(TstImprPedido)
#include "tst_imprpedido.moc"
