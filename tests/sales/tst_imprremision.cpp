// The remission print and its pending-delivery sheet on the demo remissions: copies with their
// audit rows and no copy count, a cancelled press and the PDF writing none, what follows a press
// (the pending delivery only when ticked and found, the labels), the recorded pages of a
// two-page remission ("PASAN", totals, lots, the vehicle's driver), the delivery address one
// line lower, the pending sheet with the balance only; the e-mail at an SMTP server on
// 127.0.0.1; the windows through their keys.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "catalog/dmart.h"
#include "invoicing/dmfact.h"
#include "platform/canvas.h"
#include "platform/httpclient.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "sales/imprpendiente.h"
#include "sales/imprremision.h"
#include "parties/mensajeriawa.h"
#include "sales/ui/imprremision.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QSpinBox>
#include <QBuffer>
#include <QtTest>

using namespace testservers;

namespace {
// Shared between the SMTP server's account and ADMIN's USER_MAILPASS, so the mail tests log in
// with the password the server expects.
const QString kClave = QStringLiteral("Clave-Remision-7731");
// Turns a layout's vertical position into the inches the recorder reports: DAFO_POSY 1200 becomes
// 1200 * 0.0055 = 6.6.
constexpr double kEy = 0.0055; // 11 in / 2000
} // namespace

// Runs the remission documents against one demo database and catches their output in memory. A
// document reaches the vista_previa hook through a_vista or a configuration hook, and each
// rendering lands in vistas, where textos reads it page by page; follow-up windows are caught by
// registered factories that note the hand-over in abiertas. Slots run in declaration order on the
// same data, so a slot that changes a setting or a static hook puts it back, and audit counts
// build up from one slot to the next.
class TstImprRemision : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;
    // Declared before the two servers built from it: members are destroyed in reverse order, so
    // both servers go before their authority.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestSmtpServer> smtp;
    std::unique_ptr<TestHttpsServer> server; // the messaging gateway
    // One entry per rendering, copied by the vista_previa hook. init() empties it, and a test that
    // prints several times clears it again before relying on first() or size().
    QList<RecordingCanvas> vistas;
    QStringList abiertas;
    QList<int> tras_copias; // the renderings made when each follow-up opened

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    // Used as a document's preparar: it sends the output to the preview, where the hook records
    // it, and switches the configuration off so that no dialog interrupts the test.
    static void a_vista(SistemaReporte &s)
    {
        s.destino_predeterminado = SistemaReporte::Vista;
        s.mostrar_configuracion = false;
    }
    // Gives null when the document cannot be opened. preparar is set before opening, so whatever
    // the test prints from it is already directed to the recorder.
    std::unique_ptr<ImprRemision> abra(qint64 id)
    {
        auto p = std::make_unique<ImprRemision>(dm->Velmora, id);
        p->preparar = a_vista;
        if (!p->abra()) return nullptr;
        return p;
    }
    // Keeps duplicates and compares whole texts, so count() can prove that a word was printed
    // exactly once. Pages are numbered from 1.
    static QStringList textos(const RecordingCanvas &c, int pagina)
    {
        QStringList l;
        for (const auto &t : c.textsOnPage(pagina)) l << t.text;
        return l;
    }
    // A remission's audit rows are kept under type 232, while its layout, its consolidated rows
    // and the copy-count query use 32.
    int auditorias(qint64 id) { return uno(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 232 AND AUDI_IDDOC = ?"), {id}).toInt(); }
    // A closing item of a layout.
    void item(int tipo, const QString &pref, const QString &nombre, int x, int y, const QString &posyvar)
    {
        // The closing items share DAFO_LIQUIDA 'S' and DAFO_REPITE 'N' and differ only in name,
        // place and DAFO_POSYVAR, which lets paginas() blame any difference in height on the item
        // itself.
        sql(QStringLiteral("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, "
                           "DAFO_LONG, DAFO_REPITE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM) VALUES (?, ?, ?, 'S', ?, ?, 1, 40, 'N', 'S', ?, 300)"),
            {tipo, pref, nombre, x, y, posyvar});
    }

private slots:
    void initTestCase()
    {
        // The environment comes first because the settings, the database and the data module all
        // hang on it; cleanupTestCase() undoes this in the opposite order.
        abra_entorno(20);
        fact = std::make_unique<Tfdmfact>();
        // The hook is static and captures this test object, so it has to be removed before the
        // object goes away. The recorder is copied because the document owns the original.
        SistemaReporte::vista_previa = [this](SistemaReporte &, RecordingCanvas &r) { vistas << r; };
        ca = std::make_unique<TestCa>();
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("vendedor"), kClave);
        // The gateway's certificate is issued by the test authority, so the HTTP client must be
        // given that authority's file. Both settings are written after their objects exist, since
        // the path and the address come from them.
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        server = std::make_unique<TestHttpsServer>(*ca);
        env->setSetting(Tmensajeriawa::urlKey(), server->url(QString()));
        // ADMIN sends as the same user and password that the SMTP server was created with;
        // changing one side alone breaks correo().
        env->companySql("UPDATE USUARIO SET USER_EMAIL = 'ventas@velmora-demo.example', USER_MAILSERVER = '127.0.0.1', "
                        "USER_MAILUSER = 'vendedor', USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'",
                        {kClave});
        // The port is asked of the running server instead of being fixed here.
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
        // Stands in for the pending-delivery and label windows: each factory notes the hand-over
        // and returns null, so no real window opens during a print run. clase is captured by value
        // and points to a string literal, so it stays valid after the loop.
        for (const char *clase : {"Tfimprpendiente", "Tfimprarticulo"})
            WindowRegistry::instance().add(clase, [this, clase](QWidget *) -> QWidget * {
                // Reads the hand-over at the moment of opening, giving "class number date S", with
                // "N" at the end when not only the balance was asked for.
                abiertas << QLatin1String(clase) + QLatin1Char(' ') + fact->pendiente_imprimir + QLatin1Char(' ') +
                                fact->fecha_pendiente + QLatin1Char(' ') + (fact->solo_pendiente ? QStringLiteral("S") : QStringLiteral("N"));
                // The number of renderings so far tells after which copy the window was opened.
                tras_copias << int(vistas.size());
                return nullptr;
            });
    }
    void cleanupTestCase()
    {
        SistemaReporte::vista_previa = nullptr;
        SistemaReporte::dialogo_configuracion = nullptr;
        // Released while the environment is still open, as it was created after it.
        fact.reset();
        cierre_entorno();
    }
    void init()
    {
        // Only the dialogs and the recorded lists are reset between slots; database rows and
        // settings carry over.
        limpie_dialogos();
        vistas.clear();
        abiertas.clear();
        tras_copias.clear();
    }

    // Three copies: three renderings and audit rows, no copy count; a cancelled press writes none.
    void copias()
    {
        auto p = abra(32001);
        QVERIFY(p);
        // The audit counts in this slot are absolute, not differences, so they hold only while no
        // earlier slot prints remission 32001.
        const ImprRemision::Resultado r = p->imprima(3, false);
        QCOMPARE(r.renderizaciones, 3);
        QCOMPARE(r.auditadas, 3);
        QCOMPARE(auditorias(32001), 3);
        // AUDI_COD holds prefix and number together. ROWS 1 is there because three rows match and
        // a single value is wanted.
        QCOMPARE(uno(QStringLiteral("SELECT AUDI_COD FROM AUDITORIA WHERE TIDO_COD = 232 AND AUDI_IDDOC = 32001 ROWS 1")).toString(),
                 QStringLiteral("RM0000001"));
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 32")).toInt(), 0);

        const QString pdf = p->archivo_pdf();
        QVERIFY(pdf.endsWith(QStringLiteral("Remision No RM0000001.PDF")));
        // The deliveries' PDF is the print run: each copy audited, each with its follow-ups.
        int seguidos = 0;
        // With two copies set, the PDF run adds two audit rows to the three above, giving 5, and
        // calls tras_copia twice.
        p->copias = 2;
        p->tras_copia = [&](const ImprRemision::Seguimiento &) { ++seguidos; };
        QVERIFY(p->imprima_pdf(pdf));
        QCOMPARE(auditorias(32001), 5);
        QCOMPARE(seguidos, 2);
        // A print with a file name as its last argument is audited too, taking the count from 5 to
        // 6, but its result does not ask for the window to close.
        QVERIFY(!p->imprima(1, false, {}, pdf).cerrar);
        QCOMPARE(auditorias(32001), 6);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 32")).toInt(), 0);

        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "SI");
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        auto c = abra(32001);
        // a_vista would switch the configuration off; without it the hook that answers false
        // decides the press and cancels it.
        c->preparar = nullptr;
        const ImprRemision::Resultado n = c->imprima(2, true);
        QCOMPARE(n.auditadas, 0);
        QVERIFY(n.seguimientos.isEmpty());
        QCOMPARE(auditorias(32001), 6);
        // The hook is static and the setting is stored, so both would reach the later slots if
        // left in place.
        SistemaReporte::dialogo_configuracion = nullptr;
        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "NO");
    }

    // What follows a press: the pending delivery only when ticked and when the remission took
    // from one; the labels of the marked articles when so configured.
    void seguimientos()
    {
        auto sin = abra(32001);
        QVERIFY(!sin->hay_pendiente());
        // Ticking the box is not enough: a remission that took from no pending delivery still
        // gives 0.
        QCOMPARE(sin->seguimiento(true).pendiente, 0); // no consolidated pending delivery: nothing to print
        auto p = abra(32003);
        QVERIFY(p->hay_pendiente());
        QCOMPARE(p->seguimiento(false).pendiente, 0);
        const ImprRemision::Seguimiento s = p->seguimiento(true);
        QCOMPARE(s.pendiente, 40001);
        // The follow-up carries the remission's own date as yyyy/MM/dd text, the form in which
        // ImprPendiente is given its date.
        QCOMPARE(s.fecha_pendiente, uno(QStringLiteral("SELECT REVT_FECHA FROM REMISIONES_VENTA WHERE REVT_ID = 32003")).toDate()
                                        .toString(QStringLiteral("yyyy/MM/dd")));
        QVERIFY(!s.rotulos);
        configure("FACTURACION", "FACTURAS", "IMPRIMIR AUTOMATICAMENTE ROTULOS DE ARTICULOS FACTURADOS MARCADOS", "SI");
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_IMPLABF = 'S' WHERE ARTI_COD = 'A000003'"));
        // The document is opened anew after the setting and the article's mark were changed, so
        // the result does not depend on anything read earlier.
        auto r = abra(32003);
        // Asked with the pending box unticked, which shows that the labels do not depend on it.
        const ImprRemision::Seguimiento t = r->seguimiento(false);
        QVERIFY(t.rotulos);
        // The label text is the remission's prefix and number, a space and the customer's name.
        QCOMPARE(t.texto_rotulo, QStringLiteral("RM0000003 DEPOSITO DEMO PEDIDOS S.A.S."));
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_IMPLABF = 'N' WHERE ARTI_COD = 'A000003'"));
        configure("FACTURACION", "FACTURAS", "IMPRIMIR AUTOMATICAMENTE ROTULOS DE ARTICULOS FACTURADOS MARCADOS", "NO");
    }

    // Twelve lines on the ten-line layout: "PASAN" on page 1 only, the lot and its expiry, the
    // driver's name from the vehicle, totals on the last page; the delivery address one line
    // lower than its place, also with DAFO_POSYVAR "S".
    void paginas()
    {
        // The total equals the twelve lines of 1000 added below. The row names only the vehicle,
        // so a driver's name on paper must come from the vehicle's record.
        sql(QStringLiteral("INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, TERC_NIT, REVT_NOMTERC, REVT_FECHA, "
                           "REVT_TOTAL, REVT_VEHICULO) VALUES (32050, 'RM', '0000050', '901555222', 'CLIENTE', "
                           "CURRENT_DATE, 12000, 'VH-001')"));
        // Numbers are padded to two digits, LINEA 01 to LINEA 12. With ten lines a page, 01 to 10
        // fall on page 1 and 11 and 12 on page 2.
        for (int i = 1; i <= 12; ++i)
            sql(QStringLiteral("INSERT INTO REMISIONES_VENTA_DETALLE (REVT_ID, RVDE_ITEM, BODE_COD, ARTI_COD, RVDE_DESC, RVDE_CANT, "
                               "RVDE_UNIDAD, RVDE_LOTE, RVDE_PRUNIT, RVDE_TIVA, RVDE_TOTAL) VALUES (32050, ?, '01', 'A000001', ?, 1, "
                               "'UND', 'L-2026-03', 1000, '0', 1000)"),
                {i, QStringLiteral("LINEA %1").arg(i, 2, 10, QLatin1Char('0'))});
        // The delivery address of the consolidated order.
        sql(QStringLiteral("UPDATE PEDIDOS SET PEDI_DIRENTR = 'CALLE 10 # 20-30' WHERE PEDI_ID = 34001"));
        // Links order 34001 (type 34) to the new remission (type 32). The address is found through
        // this row even though its COFA_CANTCR is 0.
        sql(QStringLiteral("INSERT INTO CONSOLIDADO_FALTANTES (COFA_ID, COFA_ITEM, ARTI_COD, COFA_TIPOORI, COFA_IDORI, COFA_TIPODES, "
                           "COFA_IDDES, COFA_CANTCR) VALUES (32050, 1, 'A000001', 34, 34001, 32, 32050, 0)"));
        // Completes the path the address is read by: the remission's REVT_CONSOLIDA, the
        // consolidated row with that COFA_ID, then the order it came from.
        sql(QStringLiteral("UPDATE REMISIONES_VENTA SET REVT_CONSOLIDA = 32050 WHERE REVT_ID = 32050"));
        // The address and the customer's name below share height 1200 and DAFO_POSYVAR "N", so the
        // name serves as the reference for measuring how far the address moves.
        item(32, QStringLiteral("RM"), QStringLiteral("DIRECCION ENTREGA PEDIDO"), 100, 1200, QStringLiteral("N"));
        item(32, QStringLiteral("RM"), QStringLiteral("BARRIO ENTREGA PEDIDO"), 100, 1240, QStringLiteral("S"));
        item(32, QStringLiteral("RM"), QStringLiteral("CLIENTE NOMBRE"), 600, 1200, QStringLiteral("N"));
        sql(QStringLiteral("UPDATE PEDIDOS SET PEDI_BARENTR = 'EL POBLADO' WHERE PEDI_ID = 34001"));
        auto p = abra(32050);
        QVERIFY(p);
        QCOMPARE(p->imprima(1, false).renderizaciones, 1);
        QCOMPARE(vistas.size(), 1);
        // A reference into vistas, valid because nothing else is printed in this slot.
        const RecordingCanvas &c = vistas.first();
        QCOMPARE(c.pageCount(), 2);
        QCOMPARE(textos(c, 1).count(QStringLiteral("PASAN")), 1);
        QVERIFY(!textos(c, 2).contains(QStringLiteral("PASAN")));
        QVERIFY(textos(c, 1).contains(QStringLiteral("LINEA 10")));
        QVERIFY(textos(c, 2).contains(QStringLiteral("LINEA 12")));
        QVERIFY(textos(c, 1).contains(QStringLiteral("L-2026-03")));
        // The expiry date is not in the inserted lines, which carry the lot number alone; it has
        // to be looked up from the lot.
        QVERIFY(textos(c, 1).contains(QStringLiteral("2027/03/31")));
        QVERIFY(textos(c, 1).contains(QStringLiteral("TRANSPORTES LA MONTAÑA S.A.")));
        QVERIFY2(textos(c, 2).contains(QStringLiteral("$12,000.00")), qPrintable(textos(c, 2).join(QLatin1Char('|'))));
        // Together with the check above, this proves that the total waits for the last page.
        QVERIFY(!textos(c, 1).contains(QStringLiteral("$12,000.00")));
        // The closing pass of the last page: an item of the same place without DAFO_POSYVAR stays,
        // the address goes down by the pass's offset, with DAFO_POSYVAR by it once more.
        double cliente = -1, direccion = -1, barrio = -1;
        for (const auto &t : c.textsOnPage(2)) {
            // The printed name is not the "CLIENTE" stored in REVT_NOMTERC, so the search uses the
            // name that really appears on paper.
            if (t.text == QLatin1String("DEPOSITO DEMO PEDIDOS S.A.S.")) cliente = t.y;
            if (t.text == QLatin1String("CALLE 10 # 20-30")) direccion = t.y;
            if (t.text == QLatin1String("EL POBLADO")) barrio = t.y;
        }
        // A height still at -1 means the text was not printed at all, which would make the
        // comparisons below meaningless.
        QVERIFY(cliente > 0 && direccion > 0 && barrio > 0);
        // The reference item stays at its configured place, 1200 * 0.0055 = 6.6 inches.
        QVERIFY(qAbs(cliente - 1200 * kEy) < 1e-6);
        // Both items are configured at the same height, so the difference is exactly the pass's
        // offset and needs no fixed figure here.
        const double desplazamiento = direccion - cliente;
        QVERIFY2(desplazamiento > 0, qPrintable(QString::number(desplazamiento)));
        // The base is 1240 * 0.0055 = 6.82 inches. One offset comes from being a delivery address
        // item and another from DAFO_POSYVAR "S": with an offset of 0.1 the text would stand at
        // 7.02.
        QVERIFY2(qAbs(barrio - (1240 * kEy + 2 * desplazamiento)) < 1e-6, qPrintable(QStringLiteral("%1 %2").arg(barrio).arg(desplazamiento)));
    }

    // The pending sheet at the remission's date: the balance only drops the line with nothing
    // pending while "NUMERO DE ITEMS" counts both lines; "PASAN" by "TOTAL PENDIENTE".
    void pendiente()
    {
        const QString fecha = uno(QStringLiteral("SELECT REVT_FECHA FROM REMISIONES_VENTA WHERE REVT_ID = 32003")).toDate().toString(QStringLiteral("yyyy/MM/dd"));
        for (bool solo : {true, false}) {
            // Emptied on each turn so that first() is the sheet just printed and not the one from
            // the turn before.
            vistas.clear();
            ImprPendiente p(dm->Velmora, 40001, fecha, solo);
            p.preparar = a_vista;
            QVERIFY(p.abra());
            QVERIFY(p.imprima());
            QCOMPARE(vistas.size(), 1);
            const QStringList t = textos(vistas.first(), 1);
            QVERIFY(t.contains(QStringLiteral("A000001")));
            // A000003 has nothing pending, so it must be missing with the balance only and present
            // otherwise.
            QCOMPARE(t.contains(QStringLiteral("A000003")), !solo);
            // The item count, as a whole number.
            QVERIFY2(t.contains(QStringLiteral("2")), qPrintable(t.join(QLatin1Char('|'))));
        }
        // Printing the sheet twice has left no row of the remissions' audit type under its number.
        QCOMPARE(auditorias(40001), 0);
        // One line a page, every line: "PASAN" by the pending total on the first page.
        sql(QStringLiteral("UPDATE FORMATOS SET FORM_NROITEMS = 1 WHERE TIDO_COD = 40 AND PREF_PRE = 'PE'"));
        vistas.clear();
        ImprPendiente p(dm->Velmora, 40001, fecha, false);
        p.preparar = a_vista;
        QVERIFY(p.abra());
        QVERIFY(p.imprima());
        const RecordingCanvas &c = vistas.first();
        // Two lines at one line a page make two pages, which is what brings out the carry-over
        // text.
        QCOMPARE(c.pageCount(), 2);
        QCOMPARE(textos(c, 1).count(QStringLiteral("PASAN")), 1);
        // The layout is shared by the whole database, so it goes back to ten lines for the slots
        // that follow.
        sql(QStringLiteral("UPDATE FORMATOS SET FORM_NROITEMS = 10 WHERE TIDO_COD = 40 AND PREF_PRE = 'PE'"));
    }

    // An article's first picture prints on the remission and on the pending delivery, stored as
    // a JPEG or as a bitmap; an article without one prints nothing. The remission's QR and VAT
    // rate items.
    void articuloEnLineas()
    {
        // Encodes a small blue picture in memory in the named format, giving the bytes as the
        // database column would hold them.
        const auto guardada = [](const char *formato) {
            QImage foto(8, 6, QImage::Format_RGB32);
            foto.fill(Qt::blue);
            QByteArray b;
            QBuffer buf(&b);
            buf.open(QIODevice::WriteOnly);
            foto.save(&buf, formato);
            return b;
        };
        // Any earlier pictures are removed first, so each article has exactly the one inserted
        // here as item 1.
        sql(QStringLiteral("DELETE FROM FOTOS_ARTICULO WHERE ARTI_COD IN ('A000001', 'A000003')"));
        sql(QStringLiteral("INSERT INTO FOTOS_ARTICULO (ARTI_COD, FTAR_ITEM, FTAR_NOMBRE, FTAR_IMAGEN) VALUES ('A000001', 1, 'F', ?)"),
            {guardada("JPG")});
        sql(QStringLiteral("INSERT INTO FOTOS_ARTICULO (ARTI_COD, FTAR_ITEM, FTAR_NOMBRE, FTAR_IMAGEN) VALUES ('A000003', 1, 'F', ?)"),
            {guardada("BMP")});
        const QString fecha = uno(QStringLiteral("SELECT REVT_FECHA FROM REMISIONES_VENTA WHERE REVT_ID = 32003")).toDate().toString(QStringLiteral("yyyy/MM/dd"));
        auto remision = abra(32003);
        QVERIFY(remision);
        ImprPendiente pendiente(dm->Velmora, 40001, fecha, false);
        QVERIFY(pendiente.abra());
        // The casts give both documents their common base type, which the initializer list needs
        // in order to loop over them together.
        for (ImpresionDocumento *d : {static_cast<ImpresionDocumento *>(remision.get()), static_cast<ImpresionDocumento *>(&pendiente)}) {
            int vistas_foto = 0;
            ContextoImpresion c;
            c.seccion = Seccion::Detalle;
            // Items are asked for directly, without rendering. The loop has no other limit than
            // the empty article code returned for a row past the last line.
            for (c.fila = 0;; ++c.fila) {
                const QString articulo = d->detalle(QStringLiteral("ARTICULO CODIGO"), c).texto.trimmed();
                if (articulo.isEmpty()) break;
                const bool con_foto = articulo == QLatin1String("A000001") || articulo == QLatin1String("A000003");
                // Checks both ways: a picture for the two articles that have one, and a null image
                // for any other article.
                QCOMPARE(!d->detalle(QStringLiteral("ARTICULO FOTO"), c).imagen.isNull(), con_foto);
                vistas_foto += con_foto;
            }
            // Guards against passing without having compared a single picture, for example if the
            // first row came back empty.
            QVERIFY(vistas_foto > 0);
        }
        // The remission's lines also print their QR symbol and their VAT rate's name.
        sql(QStringLiteral("UPDATE TARIFA_IVA SET TAIV_CODNOM = 'G' WHERE TAIV_COD = '2'"));
        // The rate is changed with the remission already open, so the expected name below is read
        // from the tables as they stand now.
        sql(QStringLiteral("UPDATE REMISIONES_VENTA_DETALLE SET RVDE_TIVA = '2' WHERE REVT_ID = 32003"));
        ContextoImpresion l;
        l.seccion = Seccion::Detalle;
        for (l.fila = 0; !remision->detalle(QStringLiteral("ARTICULO CODIGO"), l).texto.trimmed().isEmpty(); ++l.fila) {
            const QString articulo = remision->detalle(QStringLiteral("ARTICULO CODIGO"), l).texto.trimmed();
            // The symbol's content begins with the code and a CRLF, for example "Codigo=A000001"
            // followed by the line break.
            QVERIFY(remision->detalle(QStringLiteral("QR ARTICULO"), l).texto.startsWith(QStringLiteral("Codigo=") + articulo + QStringLiteral("\r\n")));
            // The printed item number is used as the key, trimmed of its padding, so each line is
            // compared with its own rate.
            const QString tarifa = uno(QStringLiteral("SELECT T.TAIV_CODNOM FROM TARIFA_IVA T JOIN REMISIONES_VENTA_DETALLE D ON "
                                                      "T.TAIV_COD = D.RVDE_TIVA WHERE D.REVT_ID = 32003 AND D.RVDE_ITEM = ?"),
                                   {remision->detalle(QStringLiteral("NUMERO ITEM"), l).texto.trimmed()})
                                       .toString()
                                       .trimmed();
            // Without this check, an empty name in the database would match an empty item on paper
            // and prove nothing.
            QVERIFY(!tarifa.isEmpty());
            QCOMPARE(remision->detalle(QStringLiteral("TARIFA IVA"), l).texto.trimmed(), tarifa);
        }
        sql(QStringLiteral("UPDATE REMISIONES_VENTA_DETALLE SET RVDE_TIVA = NULL WHERE REVT_ID = 32003"));
        sql(QStringLiteral("UPDATE TARIFA_IVA SET TAIV_CODNOM = NULL WHERE TAIV_COD = '2'"));
        // l is declared outside the loop, so its row is now the number of lines checked; 0 would
        // mean the loop never ran.
        QVERIFY(l.fila > 0);
        sql(QStringLiteral("DELETE FROM FOTOS_ARTICULO WHERE ARTI_COD IN ('A000001', 'A000003')"));
        ContextoImpresion c;
        c.seccion = Seccion::Detalle;
        // The same open document gave pictures above and gives none after the delete, so the
        // picture is looked up when the item is asked for.
        QVERIFY(pendiente.detalle(QStringLiteral("ARTICULO FOTO"), c).imagen.isNull());
    }

    // "F12:Email": the remission's subject, text and PDF at the SMTP server, the copy's audit row.
    void correo()
    {
        auto p = abra(32001);
        // The count before sending is also the index of the next message: with 0 received, the new
        // one is parsed(0), and the notice further down is at antes + 1.
        const int antes = smtp->messageCount(), audit = auditorias(32001);
        QCOMPARE(p->correo(), EntregaDocumento::Resultado::Enviado);
        const QJsonObject m = smtp->parsed(antes);
        QCOMPARE(m[QStringLiteral("subject")].toString(), principal->nombre_compania + QStringLiteral("-REMISION No RM0000001"));
        QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("compras@pedidos-demo.example"));
        QVERIFY(m[QStringLiteral("body")].toString().startsWith(QStringLiteral("Adjunto remision expedida a su nombre.\r\n\r\n____")));
        const QJsonArray a = m[QStringLiteral("attachments")].toArray();
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Remision No RM0000001.PDF"));
        // The attachment travels as base64, so it is decoded before looking for the mark that a
        // PDF begins with.
        QVERIFY(QByteArray::fromBase64(a[0].toObject()[QStringLiteral("data")].toString().toLatin1()).startsWith("%PDF"));
        // A copy sent by mail is audited just like a printed one.
        QCOMPARE(auditorias(32001), audit + 1);
        // The notice's copy goes to the remission's seller when so configured, as the button's.
        configure("FACTURACION", "GENERAL", "ENVIAR COPIA DEL DOCUMENTO AL CORREO ELECTRONICO DEL VENDEDOR", "SI");
        configure("FACTURACION", "DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO", "SI");
        sql(QStringLiteral("UPDATE VENDEDORES SET VEND_EMAIL = 'vendedor@velmora-demo.example' WHERE VEND_COD = "
                           "(SELECT VEND_COD FROM REMISIONES_VENTA WHERE REVT_ID = 32001)"));
        // The notice has the same subject as the F12 mail but goes to a different address of the
        // customer, with the seller in copy.
        QCOMPARE(p->aviso(), EntregaDocumento::Resultado::Enviado);
        const QJsonObject av = smtp->parsed(antes + 1);
        QCOMPARE(av[QStringLiteral("subject")].toString(), principal->nombre_compania + QStringLiteral("-REMISION No RM0000001"));
        QCOMPARE(av[QStringLiteral("to")].toString(), QStringLiteral("avisos@pedidos-demo.example"));
        QCOMPARE(av[QStringLiteral("cc")].toString(), QStringLiteral("vendedor@velmora-demo.example"));
        // Clears the address of every seller, not just the one set above.
        sql(QStringLiteral("UPDATE VENDEDORES SET VEND_EMAIL = NULL"));
        configure("FACTURACION", "DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO", "NO");
        configure("FACTURACION", "GENERAL", "ENVIAR COPIA DEL DOCUMENTO AL CORREO ELECTRONICO DEL VENDEDOR", "NO");
    }

    // "F7:Whatsapp": the remission's message with its PDF at the gateway's "/send-message".
    void mensajeria()
    {
        TestHttpsServer::Answer login;
        login.body = "{\"status\":\"SUCCESS\",\"token\":\"tok-remision-3\",\"x\":1}";
        TestHttpsServer::Answer ok;
        ok.body = "{\"status\":\"SENT\"}";
        server->clearRequests();
        // The answers are served in order: the first request is the login that obtains the token,
        // the second is the message itself. Swapping them would leave the client without its
        // token.
        server->setAnswers({login, ok});
        auto p = abra(32001);
        QCOMPARE(p->whatsapp(), EntregaDocumento::Resultado::Enviado);
        const QList<RecordedRequest> r = server->requests();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[1].requestLine, QStringLiteral("POST /send-message HTTP/1.1"));
        const QString body = QString::fromUtf8(r[1].body);
        // The body is compared as text up to the start of the PDF data, so field order, spacing
        // and the exact wording of the message all count.
        const QString inicio = QStringLiteral("{ \"clientId\": \"") + principal->nit_compania +
                               QString::fromUtf8("\", \"phone\": \"573005556677\", \"message\": \"Estamado cliente, adjunto la "
                                                 "remisión No. RM0000001 generada a su nombre. quedamos a su disposición para "
                                                 "seguirle atendiendo.\", \"fileName\": \"Remision No RM0000001.PDF\", \"pdfBase64\": \"");
        // On failure only the first 300 characters are shown, because the rest is the encoded PDF.
        QVERIFY2(body.startsWith(inicio), qPrintable(body.left(300)));
        QVERIFY(!body.contains(QStringLiteral("remissionNumber")) && !body.contains(QStringLiteral("amount")));
    }

    // The window: the pending box shown and ticked for a remission that took from one; F2
    // prints and opens the pending sheet with the hand-over; Esc closes.
    void ventana()
    {
        // The checks below press F2 twice and expect the window to be still visible afterwards,
        // which is why the waiting setting is switched on.
        configure("FACTURACION", "DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS", "SI");
        // The window creates its own document, so a_vista cannot be given to it; this hook accepts
        // the dialog and directs the output to the recorder in its place.
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Vista;
            return true;
        };
        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "SI");
        // The number must be handed over before the window is built: its constructor takes it and
        // leaves the field empty.
        fact->remision_imprimir() = QStringLiteral("32003");
        Tfimprremision w;
        QCOMPARE(fact->remision_imprimir(), QString());
        QVERIFY(w.impresion());
        QCOMPARE(w.windowTitle(), QStringLiteral("Imprimir remisión"));
        w.show();
        // The visibility checks and the key presses need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.ckpend->isVisible() && w.ckpend->isChecked());
        const int antes = auditorias(32003);
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(auditorias(32003), antes + 1);
        const QString f = uno(QStringLiteral("SELECT REVT_FECHA FROM REMISIONES_VENTA WHERE REVT_ID = 32003")).toDate().toString(QStringLiteral("yyyy/MM/dd"));
        // The single entry shows that the label window did not open, and its final "S" that the
        // sheet is asked for with the balance only.
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimprpendiente 40001 ") + f + QStringLiteral(" S")});
        // Two copies: the pending sheet follows each copy, before the next one prints.
        abiertas.clear();
        tras_copias.clear();
        // Also needed for tras_copias, which records the size of this list; the first press left
        // one rendering in it.
        vistas.clear();
        w.Copias->setValue(2);
        QTest::keyClick(&w, Qt::Key_F2);
        // One row from the first press and two from this one: antes + 3.
        QCOMPARE(auditorias(32003), antes + 3);
        QCOMPARE(abiertas.size(), 2);
        // One rendering existed when the first sheet opened and two at the second. Printing both
        // copies before opening the sheets would give 2 and 2.
        QCOMPARE(tras_copias, (QList<int>{1, 2}));
        QVERIFY(w.isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        // The accepting hook captures nothing but is static, so it is cleared along with the
        // settings changed above.
        SistemaReporte::dialogo_configuracion = nullptr;
        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "NO");
        configure("FACTURACION", "DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS", "NO");
    }
};

// Supplies main() with an application object that can show widgets, which ventana() needs. The
// class is declared in a source file, so its moc output has to be included at the end.
QTEST_MAIN(TstImprRemision)
#include "tst_imprremision.moc"
