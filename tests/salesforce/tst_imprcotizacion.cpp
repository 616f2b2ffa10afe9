// The sales-quote print on the demo company: the recorded pages of a paged and a one-page
// layout, memo observations across pages, zero printing, the audit row per rendering, the
// quote's own items, a real PDF read back with its QR decoded, the deliveries against an SMTP
// server and the messaging gateway on 127.0.0.1, and the window through its keys.

#include "tests/support/entorno.h"
#include "tests/support/bancoentrega.h"
#include "tests/support/lectorcodigos.h"
#include "tests/support/testservers.h"
#include "invoicing/dmfact.h"
#include "parties/mensajeriawa.h"
#include "platform/canvas.h"
#include "platform/httpclient.h"
#include "shell/ui/ventanas.h"
#include "printing/sistemareporte.h"
#include "salesforce/imprcotizacion.h"
#include "salesforce/ui/imprcotizacion.h"

#include <QJsonArray>
#include <QProcess>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;

namespace {
const QString kClaveCorreo = QStringLiteral("Clave-Correo-7735");
// Factors that take layout coordinates (DAFO_POSX, DAFO_POSY) to those of the recorded canvas. A
// test scales the layout position first, so an item put at 800 by 1150 is looked for at 800 * kEx,
// 1150 * kEy.
constexpr double kEx = BancoEntrega::kEx;
constexpr double kEy = BancoEntrega::kEy;
} // namespace

// Runs the print, delivery and window checks of a quote against one demo database that the slots
// share. Helpers insert quotes and layouts, abra() opens a quote with its output recorded, and the
// tests then read vistas, the audit table or the local servers. Qt Test runs the slots in
// declaration order, and rows or settings changed in one are visible to the next, so a test that
// alters the demo quote 35001, layout CT or a setting puts it back. New quotes and layouts stay
// behind under ids and prefixes of their own.
class TstImprCotizacion : public QObject, public EntornoDemo, public BancoEntrega
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;

    // First value of a query on the company database, for checks that need a single count or
    // column.
    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }

    std::unique_ptr<ImprCotizacion> abra(qint64 id)
    {
        // The preparar hook is what brings the rendered pages to vistas without the setup dialog;
        // auditoria() clears it when it wants the dialog back.
        auto p = std::make_unique<ImprCotizacion>(dm->Velmora, id);
        p->preparar = a_vista;
        // A quote that does not open comes back as null, so a test can stop there and not print
        // from a half-opened object.
        if (!p->abra()) return nullptr;
        return p;
    }
    // A quote of `lineas` lines of one peso each of the demo's first article.
    void cotizacion(qint64 id, const QString &pref, const QString &numero, int lineas, const QString &obs = QString())
    {
        // The header total is kept equal to the sum of the lines, each being quantity 1 at 1000
        // with no tax: 5 lines give 5000. An empty obs is stored as NULL, not as an empty text.
        sql(QStringLiteral("INSERT INTO COTIZACIONES (COTI_ID, PREF_PRE, COTI_NUMERO, TIDO_COD, TERC_NIT, COTI_FECHA, COTI_VALIDEZ, "
                           "VEND_COD, COTI_TOTAL, COTI_ANULADO, COTI_OBS) VALUES (?, ?, ?, 35, '901555222', CURRENT_DATE, 30, 1, ?, 'N', ?)"),
            {id, pref, numero, lineas * 1000, obs.isEmpty() ? QVariant() : QVariant(obs)});
        // Item numbers start at 1 and the description carries the same number padded to two
        // digits, so "LINEA 03" is the third line and can be matched as a whole text.
        for (int i = 1; i <= lineas; ++i)
            sql(QStringLiteral("INSERT INTO COTIZACIONES_DETALLE (COTI_ID, CTDE_ITEM, ARTI_COD, CTDE_DESC, CTDE_CANT, CTDE_UNIDAD, "
                               "CTDE_PRUNIT, CTDE_TIVA, CTDE_TOTAL) VALUES (?, ?, 'A000001', ?, 1, 'UND', 1000, 0, 1000)"),
                {id, i, QStringLiteral("LINEA %1").arg(i, 2, 10, QLatin1Char('0'))});
    }
    // A copy of the demo quote layout CT under another prefix with its line count and pages setting.
    void formato(const QString &prefijo, int items, const QString &paginas)
    {
        // The line count and pages setting come from the arguments; paper, font and spacing stay
        // those of CT. The prefix must be a new one, as the rows are inserted and not removed
        // afterwards.
        sql(QStringLiteral("INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, "
                           "FORM_FONT, FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL, FORM_HORIZ) SELECT 35, ?, FORM_IMPRE, ?, ?, "
                           "FORM_ENTRELINEA, FORM_FONT, FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL, FORM_HORIZ FROM FORMATOS "
                           "WHERE TIDO_COD = 35 AND PREF_PRE = 'CT'"),
            {prefijo, items, paginas});
        // The header row alone would print nothing of the quote: the positioned items live in this
        // table and are copied too. FORMATO_LINEAS is not copied, so fixed texts of CT do not
        // follow to the new prefix.
        sql(QStringLiteral("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, "
                           "DAFO_LONG, DAFO_FORMATO, DAFO_REPITE, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM) "
                           "SELECT 35, ?, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, DAFO_LONG, DAFO_FORMATO, "
                           "DAFO_REPITE, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM FROM FORMATO_DATOS "
                           "WHERE TIDO_COD = 35 AND PREF_PRE = 'CT'"),
            {prefijo});
    }
    void item(const QString &prefijo, const QString &nombre, int y, const QString &repite, int lon = 40,
              const QString &fmt = QString(), int fsize = 0)
    {
        // DAFO_ITEM 200 marks the row as a test's own, and the tests remove it by that number.
        // Left on CT it would show up in later renderings and be copied by formato(). An empty fmt
        // and a zero fsize are stored as NULL.
        sql(QStringLiteral("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, "
                           "DAFO_LONG, DAFO_FORMATO, DAFO_REPITE, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM) "
                           "VALUES (35, ?, ?, 'S', 800, ?, 1, ?, ?, ?, ?, 'N', 'N', 200)"),
            {prefijo, nombre, y, lon, fmt.isEmpty() ? QVariant() : QVariant(fmt), repite, fsize ? QVariant(fsize) : QVariant()});
    }
    int auditorias(qint64 id)
    {
        // Counts the rows of kind 239 for one quote. Tests on the demo quote compare against a
        // count taken before, because earlier tests have already printed it.
        return uno(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 239 AND AUDI_IDDOC = ?"), {id}).toInt();
    }

private slots:
    void initTestCase()
    {
        abra_entorno(20);
        fact = std::make_unique<Tfdmfact>();
        // The servers take the environment, so it has to be open by now; the mail port is known
        // only once the SMTP server runs, hence the setting written after this call.
        arranque_servidores(*env, kClaveCorreo);
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
    }
    void cleanupTestCase()
    {
        // Taken down in the reverse order of initTestCase(): servers, then the data module, then
        // the environment they rest on.
        pare_servidores();
        fact.reset();
        cierre_entorno();
    }
    void init()
    {
        // Runs before each test and each data row, so vistas.first() and the dialog texts belong
        // to the current one.
        limpie_dialogos();
        vistas.clear();
    }

    // Five lines on a layout of three: with pages, "PASAN" 100 units left of "TOTAL FACTURA" on
    // page 1 and lines 4 and 5 under the header again on page 2; without, lines 1 to 3 only.
    void paginas_data()
    {
        QTest::addColumn<QString>("paginas");
        QTest::addColumn<int>("hojas");
        // Five lines at three to a page need two sheets; with pages off the same quote stays on
        // one.
        QTest::newRow("con paginas") << "S" << 2;
        QTest::newRow("una pagina") << "N" << 1;
    }
    void paginas()
    {
        QFETCH(QString, paginas);
        QFETCH(int, hojas);
        // The data rows work on prefixes QS and QN and on two quote ids, so the second does not
        // collide with what the first inserted.
        const QString pref = QStringLiteral("Q") + paginas;
        const qint64 id = paginas == QLatin1String("S") ? 35101 : 35102;
        formato(pref, 3, paginas);
        cotizacion(id, pref, QStringLiteral("0000101"), 5);
        auto p = abra(id);
        QVERIFY(p);
        // The pages of one document count as a single rendering and share one canvas, even when
        // there are two.
        QCOMPARE(p->imprima().renderizaciones, 1);
        QCOMPARE(vistas.size(), 1);
        const RecordingCanvas &c = vistas.first();
        QCOMPARE(c.pageCount(), hojas);
        // The list holds whole printed texts, so contains() is an exact match and not a search
        // inside a longer text.
        const QStringList uno_ = textos(c, 1);
        QVERIFY(uno_.contains(QStringLiteral("LINEA 03")));
        QVERIFY(!uno_.contains(QStringLiteral("LINEA 04")));
        // "NUMERO RENGLON" of the third line.
        QVERIFY(uno_.contains(QStringLiteral("3")));
        if (hojas == 1) {
            QVERIFY(!uno_.contains(QStringLiteral("PASAN")));
            return;
        }
        QCOMPARE(uno_.count(QStringLiteral("PASAN")), 1);
        for (const auto &t : c.textsOnPage(1))
            if (t.text == QLatin1String("PASAN")) {
                // Positions are products of floating-point factors, so they are compared within a
                // tolerance and not for equality.
                QVERIFY(qAbs(t.x - 1330 * kEx) < 1e-6);
                QVERIFY(qAbs(t.y - 1080 * kEy) < 1e-6);
            }
        const QStringList dos = textos(c, 2);
        QVERIFY(dos.contains(QStringLiteral("LINEA 04")));
        QVERIFY(dos.contains(QStringLiteral("LINEA 05")));
        // The company name is a header item; finding it on page 2 shows that the header was
        // printed again there.
        QVERIFY(dos.contains(principal->nombre_compania));
        QVERIFY(dos.contains(QStringLiteral("2"))); // "NUMERO PAGINA"
    }

    // Observations as memo longer than what is left of the page: the lines that fit, "PASAN", the
    // rest on the next page below the header again; no observation line printed twice.
    void observacionesMemo()
    {
        configure("FACTURACION", "DOCUMENTOS", "IMPRIMIR CAMPO OBSERVACIONES COMO TIPO MEMO", "SI");
        formato(QStringLiteral("QM"), 3, QStringLiteral("S"));
        // Ninety observation lines against two article lines on a layout of three: the articles
        // fit, so the page break comes from the observations.
        QStringList obs;
        for (int i = 1; i <= 90; ++i) obs << QStringLiteral("OBSERVACION %1").arg(i);
        cotizacion(35103, QStringLiteral("QM"), QStringLiteral("0000103"), 2, obs.join(QLatin1Char('\n')));
        auto p = abra(35103);
        QVERIFY(p);
        p->imprima();
        // Put back before the comparisons below, since a failed QCOMPARE returns from the test at
        // once and would leave the setting on for later tests.
        configure("FACTURACION", "DOCUMENTOS", "IMPRIMIR CAMPO OBSERVACIONES COMO TIPO MEMO", "NO");
        QCOMPARE(vistas.size(), 1);
        const RecordingCanvas &c = vistas.first();
        // The exact number of pages depends on how many lines fit, so just the overflow is
        // required.
        QVERIFY(c.pageCount() >= 2);
        QStringList todas;
        for (const auto &t : c.texts()) todas << t.text;
        // A count of 1 catches a line lost at the page break as well as one repeated. Whole texts
        // are counted, so "OBSERVACION 1" is not found again in "OBSERVACION 10".
        for (const QString &o : std::as_const(obs)) QCOMPARE(todas.count(o), 1);
        QVERIFY(textos(c, 1).contains(QStringLiteral("PASAN")));
    }

    // A zero amount prints nothing unless zeros are asked for.
    void ceros_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("impreso");
        QTest::newRow("sin ceros") << "NO" << false;
        QTest::newRow("con ceros") << "SI" << true;
    }
    void ceros()
    {
        QFETCH(QString, clave);
        QFETCH(bool, impreso);
        configure("FACTURACION", "DOCUMENTOS", "IMPRIMIR CANTIDADES Y PRECIOS EN CERO", clave);
        // Format "2" asks for two decimals, so a printed zero reads "0.00". The item goes on CT
        // itself because the demo quote prints on that layout.
        item(QStringLiteral("CT"), QStringLiteral("VALOR EXTRA"), 1150, QStringLiteral("N"), 0, QStringLiteral("2"));
        auto p = abra(35001);
        p->imprima();
        // The extra item and the setting are undone before the result is judged, so a failing row
        // does not disturb the next one.
        sql(QStringLiteral("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = 35 AND DAFO_ITEM = 200"));
        configure("FACTURACION", "DOCUMENTOS", "IMPRIMIR CANTIDADES Y PRECIOS EN CERO", "NO");
        QStringList alli;
        // The item is recognised by its position, not its text, because whether there is any text
        // is the question. With zeros off nothing may stand at that point.
        for (const auto &t : vistas.value(0).texts())
            if (qAbs(t.y - 1150 * kEy) < 1e-6 && qAbs(t.x - 800 * kEx) < 1e-6) alli << t.text;
        QCOMPARE(!alli.isEmpty(), impreso);
        if (impreso) QVERIFY2(alli.first().contains(QStringLiteral("0.00")), qPrintable(alli.join(QLatin1Char('|'))));
    }

    // One audit row 239 per rendering with prefix and number; a cancelled setup dialog and a
    // missing layout write none.
    void auditoria()
    {
        auto p = abra(35001);
        const int antes = auditorias(35001);
        const auto r = p->imprima();
        QCOMPARE(r.auditadas, 1);
        QVERIFY(r.cerrar);
        QCOMPARE(auditorias(35001), antes + 1);
        // The newest row comes first by descending AUDI_ID. Its code joins prefix and number: CT
        // and 0000001.
        QCOMPARE(uno(QStringLiteral("SELECT FIRST 1 AUDI_COD FROM AUDITORIA WHERE TIDO_COD = 239 AND AUDI_IDDOC = 35001 "
                                    "ORDER BY AUDI_ID DESC")).toString(),
                 QStringLiteral("CT0000001"));
        // Printing a quote leaves no row in the document copies table.
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 35")).toInt(), 0);
        p->previsualizar = true;
        // Without the hook the print goes through the setup dialog, and the replacement below
        // answers it with false, as a cancel would.
        p->preparar = nullptr;
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        QCOMPARE(p->imprima().auditadas, 0);
        // The dialog function is static and shared by the whole program, so it is cleared as soon
        // as the cancelled print is over.
        SistemaReporte::dialogo_configuracion = nullptr;
        QCOMPARE(auditorias(35001), antes + 1);
        cotizacion(35104, QStringLiteral("ZZ"), QStringLiteral("1"), 1);
        auto z = abra(35104);
        // Clears earlier messages so that the exact list compared below holds those of this print
        // alone.
        limpie_dialogos();
        QCOMPARE(z->imprima().auditadas, 0);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró el formato de impresión.")});
        // Quote 35104 was created just above, so its count can be compared with zero directly.
        QCOMPARE(auditorias(35104), 0);
    }

    // The quote's own items and the order's that it has not.
    void items()
    {
        // The values the checks depend on are set before the quote is opened; they are put back
        // before the second half of the test.
        sql(QStringLiteral("UPDATE COTIZACIONES SET COTI_DTOFPOR = 5, COTI_EXTRA = 0 WHERE COTI_ID = 35001"));
        sql(QStringLiteral("UPDATE COTIZACIONES_DETALLE SET CTDE_PEDIDO = 1 WHERE COTI_ID = 35001 AND CTDE_ITEM = 2"));
        auto p = abra(35001);
        ContextoImpresion c;
        QCOMPARE(p->encabezado(QStringLiteral("NUMERO COMPLETO BARRAS"), c).texto, QStringLiteral("*CT0000001*"));
        QCOMPARE(p->encabezado(QStringLiteral("DIAS VENCE"), c).texto, QStringLiteral("30"));
        QCOMPARE(p->encabezado(QStringLiteral("DESCUENTO FINANCIERO PORC."), c).tipo, Valor::Numero);
        QCOMPARE(p->encabezado(QStringLiteral("DESCUENTO PIE PORCENTAJE"), c).tipo, Valor::Porcentaje);
        // Valor::Nada means that a quote has no such item, which is different from an item whose
        // value is zero.
        QCOMPARE(p->encabezado(QStringLiteral("FECHA ENTREGA"), c).tipo, Valor::Nada);
        QCOMPARE(p->encabezado(QStringLiteral("NOMBRE COPIA"), c).tipo, Valor::Nada);
        // The row index counts from 0, so 1 is the second line, the one given CTDE_PEDIDO = 1
        // above. With one unit ordered, 9 are still missing.
        c.fila = 1;
        QCOMPARE(p->detalle(QStringLiteral("TOTAL ITEM"), c).tipo, Valor::Numero);
        QCOMPARE(p->detalle(QStringLiteral("CANTIDAD FALTANTE"), c).texto.toDouble(), 9.0);
        QCOMPARE(p->detalle(QStringLiteral("BODEGA ITEM"), c).tipo, Valor::Nada);
        sql(QStringLiteral("UPDATE COTIZACIONES_DETALLE SET CTDE_PEDIDO = 0 WHERE COTI_ID = 35001"));
        sql(QStringLiteral("UPDATE COTIZACIONES SET COTI_DTOFPOR = 0 WHERE COTI_ID = 35001"));
        // The line order by group, then description.
        configure("FACTURACION", "COTIZACIONES", "ORDENAR ITEMS POR CODIGO DE ARTICULO", "DESCRIPCION");
        // "AAA PRIMERO" sorts before the other descriptions beginning with "ARTICULO", so item 2
        // should move to the front. The quote is opened anew to take both the setting and the
        // text.
        sql(QStringLiteral("UPDATE COTIZACIONES_DETALLE SET CTDE_DESC = 'AAA PRIMERO' WHERE COTI_ID = 35001 AND CTDE_ITEM = 2"));
        auto q = abra(35001);
        QCOMPARE(q->filas_impresion().value(0).value(QStringLiteral("ITEM")).toInt(), 2);
        // pdf() runs later and looks for this description in the printed text, so it must be put
        // back exactly.
        sql(QStringLiteral("UPDATE COTIZACIONES_DETALLE SET CTDE_DESC = 'ARTICULO DEMO 2' WHERE COTI_ID = 35001 AND CTDE_ITEM = 2"));
        configure("FACTURACION", "COTIZACIONES", "ORDENAR ITEMS POR CODIGO DE ARTICULO", "NO");
    }

    // A real PDF read back: its name and its text; the article's QR of a one-line quote decoded as
    // a scanner would.
    void pdf()
    {
        auto p = abra(35001);
        const QString archivo = p->archivo_pdf();
        QVERIFY(archivo.endsWith(QStringLiteral("Cotizacion No CT0000001.PDF")));
        const int antes = auditorias(35001);
        // The PDF rendering is audited like a paper one.
        QVERIFY(p->imprima_pdf(archivo));
        QCOMPARE(auditorias(35001), antes + 1);
        QProcess pt;
        // The final "-" sends the text to standard output. The pdftotext program must be
        // installed: if it cannot start or takes over 20 seconds, the wait below fails the test.
        pt.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
        QVERIFY(pt.waitForFinished(20000));
        const QString t = QString::fromUtf8(pt.readAllStandardOutput());
        QVERIFY2(t.contains(QStringLiteral("ARTICULO DEMO 2")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("DEPOSITO DEMO PEDIDOS")));
        // Prefix and number are looked for separately because the layout may place them apart on
        // the page.
        QVERIFY(t.contains(QStringLiteral("CT")) && t.contains(QStringLiteral("0000001")));

        // The item repeats with the article lines, so a quote of one line gives a single article
        // code to read.
        item(QStringLiteral("CT"), QStringLiteral("QR ARTICULO"), 1300, QStringLiteral("S"), 250, QString(), 250);
        auto q = abra(35002);
        const QString otro = q->archivo_pdf();
        QVERIFY(q->imprima_pdf(otro));
        sql(QStringLiteral("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = 35 AND DAFO_ITEM = 200"));
        QStringList qr;
        // Codes of other types on the page are skipped; the check concerns the QR alone.
        for (const CodigoLeido &l : lea_codigos_pdf(otro, 200))
            if (l.tipo == QLatin1String("QR-Code")) qr << l.texto;
        QFile::remove(otro);
        QVERIFY2(!qr.isEmpty(), "no QR read");
        QVERIFY2(qr.first().startsWith(QStringLiteral("Codigo=A000003\r\nDescripcion=ARTICULO DEMO 3\r\nUnidad=GAL\r\n")),
                 qPrintable(qr.first()));
        QVERIFY(qr.first().contains(QStringLiteral("Valor=58570\r\n")));
    }

    // "F12:Email": subject, text, the PDF, and the copy rules.
    void correo_data()
    {
        QTest::addColumn<QString>("al_vendedor");
        QTest::addColumn<QString>("correo_vendedor");
        QTest::addColumn<QString>("copia");
        QTest::addColumn<QString>("cc");
        // The seller's copy is on but the seller has no address, so the copy goes to the fixed
        // address.
        QTest::newRow("vendedor sin correo") << "SI" << "" << "copias@velmora-demo.example" << "copias@velmora-demo.example";
        // When the seller does have an address it takes the place of the fixed one; the two are
        // not combined.
        QTest::newRow("vendedor con correo") << "SI" << "carolina@velmora-demo.example" << "copias@velmora-demo.example"
                                             << "carolina@velmora-demo.example";
        // With the seller's copy off the seller's address is ignored, and a fixed address without
        // "@" is dropped, so the message goes out with no copy.
        QTest::newRow("copia sin arroba") << "NO" << "carolina@velmora-demo.example" << "copias" << "";
    }
    void correo()
    {
        QFETCH(QString, al_vendedor);
        QFETCH(QString, correo_vendedor);
        QFETCH(QString, copia);
        QFETCH(QString, cc);
        configure("FACTURACION", "GENERAL", "ENVIAR COPIA DEL DOCUMENTO AL CORREO ELECTRONICO DEL VENDEDOR", al_vendedor);
        configure("FACTURACION", "GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS", copia);
        sql(QStringLiteral("UPDATE VENDEDORES SET VEND_EMAIL = ? WHERE VEND_COD = 1"),
            {correo_vendedor.isEmpty() ? QVariant() : QVariant(correo_vendedor)});
        auto p = abra(35001);
        // The count before sending is also the index of the message about to arrive: with 3
        // received, the new one is parsed(3).
        const int antes = smtp->messageCount();
        QCOMPARE(p->correo(), EntregaDocumento::Resultado::Enviado);
        // The seller's address and both settings go back to their plain state before the message
        // is examined, as later tests send mail too.
        sql(QStringLiteral("UPDATE VENDEDORES SET VEND_EMAIL = NULL WHERE VEND_COD = 1"));
        configure("FACTURACION", "GENERAL", "ENVIAR COPIA DEL DOCUMENTO AL CORREO ELECTRONICO DEL VENDEDOR", "NO");
        configure("FACTURACION", "GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS", "");
        const QJsonObject m = smtp->parsed(antes);
        QCOMPARE(m[QStringLiteral("subject")].toString(), principal->nombre_compania + QStringLiteral("-COTIZACION No CT0000001"));
        QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("compras@pedidos-demo.example"));
        QCOMPARE(m[QStringLiteral("cc")].toString(), cc);
        // Just the beginning is compared; what follows the signature rule is left open.
        QVERIFY(m[QStringLiteral("body")].toString().startsWith(
            QStringLiteral("Adjunto Cotización expedida a su nombre.\r\n\r\n\r\n________________________\r\n")));
        const QJsonArray a = m[QStringLiteral("attachments")].toArray();
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Cotizacion No CT0000001.PDF"));
        // The attachment travels as base64, and its decoded bytes must begin with the PDF
        // signature.
        QVERIFY(QByteArray::fromBase64(a[0].toObject()[QStringLiteral("data")].toString().toLatin1()).startsWith("%PDF"));
    }

    // The notice at opening: the quote's total with one decimal; none for a point of sale's customer.
    void aviso()
    {
        configure("FACTURACION", "DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO", "SI");
        auto p = abra(35001);
        const int antes = smtp->messageCount();
        QCOMPARE(p->aviso(), EntregaDocumento::Resultado::Enviado);
        const QJsonObject av = smtp->parsed(antes);
        QCOMPARE(av[QStringLiteral("subject")].toString(), principal->nombre_compania + QStringLiteral("-COTIZACION No CT0000001"));
        QCOMPARE(av[QStringLiteral("to")].toString(), QStringLiteral("avisos@pedidos-demo.example"));
        QVERIFY2(av[QStringLiteral("body")].toString().startsWith(
                     QStringLiteral("Adjunto Cotización expedida a su nombre por valor de 975,193.0\r\n")),
                 qPrintable(av[QStringLiteral("body")].toString()));
        // Makes the quote's customer the customer of a point of sale while the quote is already
        // open. The same object must now decline, so the condition is looked up at each notice and
        // not once at opening.
        sql(QStringLiteral("INSERT INTO PUNTO_VENTA (PTVT_ID, PTVT_NOMBRE, TERC_NIT) VALUES (88, 'CAJA', '901555222')"));
        QCOMPARE(p->aviso(), EntregaDocumento::Resultado::NoAplica);
        // One message more than at the start: the first notice went out and the declined one sent
        // nothing.
        QCOMPARE(smtp->messageCount(), antes + 1);
        sql(QStringLiteral("DELETE FROM PUNTO_VENTA WHERE PTVT_ID = 88"));
        configure("FACTURACION", "DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO", "NO");
    }

    // The gateway: the plain message path with the PDF, the country prefix, one login for two
    // sends in a day.
    void mensajeria()
    {
        // The rows of kind 500 record the gateway login. Removing them makes the first send log in
        // and lets the count below start from zero.
        sql(QStringLiteral("DELETE FROM AUDITORIA WHERE TIDO_COD = 500 AND AUDI_IDDOC = 2"));
        auto p = abra(35001);
        Answer login;
        login.body = "{\"status\":\"SUCCESS\",\"token\":\"tok-cotizacion-3\"}";
        Answer ok;
        ok.body = "{\"status\":\"SENT\"}";
        server->clearRequests();
        // Answers are queued in the order of the expected requests: login, first message, second
        // message. A second login would take an answer meant for a message and spoil the count of
        // three.
        server->setAnswers({login, ok, ok});
        QCOMPARE(p->whatsapp(), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(p->whatsapp(), EntregaDocumento::Resultado::Enviado);
        const QList<RecordedRequest> r = server->requests();
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].requestLine, QStringLiteral("POST /admin/login-user HTTP/1.1"));
        QCOMPARE(r[1].requestLine, QStringLiteral("POST /send-message HTTP/1.1"));
        QCOMPARE(r[2].requestLine, QStringLiteral("POST /send-message HTTP/1.1"));
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 500 AND AUDI_IDDOC = 2")).toInt(), 1);
        const QString body = QString::fromUtf8(r[1].body);
        // Compared as raw text, so key order and spacing matter as well as the values. The phone
        // is the customer's 3005556677 with 57 put in front. On failure 300 characters are shown,
        // to keep the encoded PDF out of the log.
        QVERIFY2(body.startsWith(QStringLiteral("{ \"clientId\": \"") + principal->nit_compania +
                                 QStringLiteral("\", \"phone\": \"573005556677\", \"message\": \"Estimado cliente, adjunto la "
                                                "cotización No. CT0000001 generada a su nombre. Quedamos a su disposición para "
                                                "atenderlo.\", \"fileName\": \"Cotizacion No CT0000001.PDF\", \"pdfBase64\": \"")),
                 qPrintable(body.left(300)));
        QVERIFY(body.endsWith(QStringLiteral("\" }")));
    }

    // The window: registered for the quote kind, takes the hand-over; F10 then F2 both print on
    // the "0000" layout; a delivery leaves the next F2 to the printer route.
    void ventana()
    {
        QVERIFY(Ventanas::disponible(QStringLiteral("Tfimprcotizacion")));
        // With this setting on, the one window can take F10, F2 and Return in turn, as the steps
        // below need.
        configure("FACTURACION", "DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS", "SI");
        formato(QStringLiteral("0000"), 10, QStringLiteral("S"));
        // The copied layout has the same items as CT, so this fixed text is what tells on the
        // recorded page that "0000" was used.
        sql(QStringLiteral("INSERT INTO FORMATO_LINEAS (TIDO_COD, PREF_PRE, FOLI_ITEM, FOLI_TIPO, FOLI_POSX, FOLI_POSY, "
                           "FOLI_CADENA) VALUES (35, '0000', 90, 'T', 600, 30, 'FORMATO GENERAL')"));
        int dialogos = 0;
        // Stands in for the setup dialog: counts each opening, sends the output to the recorded
        // view and accepts. It holds a reference to a local variable, so it must be cleared before
        // the test returns.
        SistemaReporte::dialogo_configuracion = [&dialogos](SistemaReporte &s) {
            ++dialogos;
            s.destino_predeterminado = SistemaReporte::Vista;
            return true;
        };
        // The quote id is handed over through the data module. It has to be set before the window
        // is built, because the constructor takes it and leaves the field empty, as checked just
        // after.
        fact->cotizacion_imprimir() = QStringLiteral("35001");
        {
            Tfimprcotizacion w;
            QCOMPARE(fact->cotizacion_imprimir(), QString());
            QCOMPARE(w.windowTitle(), QStringLiteral("Impresión cotizaciones"));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::keyClick(&w, Qt::Key_F10);
            QTest::keyClick(&w, Qt::Key_F2);
            QCOMPARE(vistas.size(), 2);
            for (const RecordingCanvas &c : vistas) QVERIFY(textos(c, 1).contains(QStringLiteral("FORMATO GENERAL")));
            // Both keys ask for the setup again; the choice made for the first print is not reused
            // for the second.
            QCOMPARE(dialogos, 2);
            // The delivery renders to a PDF, which opens no dialog and adds no recorded view.
            // Return must then print normally, taking both counts from 2 to 3.
            w.correo();
            QTest::keyClick(&w, Qt::Key_Return);
            QCOMPARE(dialogos, 3); // the setup dialog again after the PDF
            QCOMPARE(vistas.size(), 3);
        }
        SistemaReporte::dialogo_configuracion = nullptr;
        configure("FACTURACION", "DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS", "NO");
    }
};

// Generates the main function that runs the private slots. The .moc include after it is needed
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstImprCotizacion)
#include "tst_imprcotizacion.moc"
