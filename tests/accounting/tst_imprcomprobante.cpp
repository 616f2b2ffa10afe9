// The accounting voucher print on the demo company: a voucher type with a layout prints by the
// engine (carry word beside both totals, header on every page, totals once), F10 with the "0000"
// layout, the report templates by paper key and book, a real PDF, cancel, and the window.

#include "tests/support/capturaimpresion.h"
#include "tests/support/impresion.h"
#include "tests/support/entorno.h"
#include "accounting/dmcnt.h"
#include "accounting/imprcomproba.h"
#include "accounting/ui/imprcomproba.h"
#include "platform/canvas.h"
#include "platform/dialogservice.h"
#include "printing/formato.h"
#include "printing/sistemareporte.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QCheckBox>
#include <QProcess>
#include <QtTest>

namespace {
// Both values serve as ENCO_CONSEC of the two vouchers initTestCase inserts. The first voucher is
// of type CI, which has a layout of its own; the second is of type CD, which has none and so
// prints by a report template.
const qint64 POR_FORMATO = 7001, POR_PLANTILLA = 7002;

// The preview and the setup dialog taken, the dialog sending the run to the preview or the PDF.
struct Captura : CapturaImpresion
{
    Captura() : CapturaImpresion(true) {}
};
} // namespace

// One demo environment serves the whole run, so the vouchers, the layouts and the configuration
// carry over from one test function to the next. A function that changes them has to put them back
// before it ends.
class TstImprComprobante : public QObject, public EntornoDemo
{
    Q_OBJECT


    void comprobante(qint64 consec, const QString &tipo, int lineas)
    {
        // The header amount equals the debits inserted below: 25 lines give 1000 * 24 = 24000, and
        // 3 lines give 2000.
        env->companySql(QStringLiteral("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA, "
                           "ENCO_CONCEPTO, ENCO_REFER, TERC_NIT, ENCO_MONTO, ENCO_OBS) VALUES (?, ?, '01', '000321', '20260415', "
                           "'PAGO A PROVEEDOR', 'CE-88', '900123456', ?, 'Pago parcial de facturas')"),
            {consec, tipo, 1000.0 * (lineas - 1)});
        for (int i = 1; i <= lineas; ++i)
            for (const char *tabla : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"}) {
                const bool debito = i < lineas;
                // The two books differ in the concept alone, LOCAL LINEA 1 against NIIF LINEA 1,
                // which lets a test tell which table a print was read from.
                const bool niif = QLatin1String(tabla).endsWith(QLatin1String("NIIF"));
                env->companySql(QStringLiteral("INSERT INTO %1 (ENCO_CONSEC, CODE_ITEM, CUEN_COD, TERC_NIT, CODE_CONCEPTO, CODE_REFER, "
                                   "CODE_DEBITO, CODE_CREDITO) VALUES (?, ?, ?, '900123456', ?, ?, ?, ?)")
                        .arg(QLatin1String(tabla)),
                    {consec, i, debito ? QStringLiteral("220505") : QStringLiteral("111005"),
                     QStringLiteral("%1 LINEA %2").arg(niif ? QStringLiteral("NIIF") : QStringLiteral("LOCAL")).arg(i),
                     i % 2 ? QStringLiteral("%1").arg(100 + i) : QStringLiteral("FV-%1").arg(i),
                     debito ? 1000.0 : 0.0, debito ? 0.0 : 1000.0 * (lineas - 1)});
            }
    }

    void papel(const QString &clave)
    {
        // This updates a row that must already be there; with no such row the key would stay as it
        // was and no error would show.
        env->companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_MODULO = 'CONTABILIDAD' AND CONF_CATEGORIA = "
                           "'COMPROBANTES' AND CONF_PROPIEDAD = 'TAMANO DEL PAPEL PARA IMPRIMIR COMPROBANTES CONTABLES'"),
            {clave});
        // The value was changed by SQL, past dm, so dm has to load its configuration again before
        // a print depends on the paper key.
        dm->cargue_configuracion();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(10);
        arranque(QStringLiteral("ADMIN"), ModuloContabilidad);
        // Twenty-five lines exceed the 20 that fit on the first page of the layout, which forces
        // the second page and the carry word.
        comprobante(POR_FORMATO, QStringLiteral("CI"), 25);
        // Two debits of 1000 and one credit of 2000, few enough for a single page of either
        // template.
        comprobante(POR_PLANTILLA, QStringLiteral("CD"), 3);
    }
    // QtTest calls this before every test function and every data row, so texts().last() cannot
    // pick up a message left by an earlier one.
    void init()
    {
        dialogs->clear();
        dialogs->answers.clear();
    }
    void cleanupTestCase()
    {
        cierre_entorno();
    }

    void layoutAcrossPages()
    {
        Captura cap;
        ImpresionComprobante p(dm->Velmora, POR_FORMATO, false);
        p.cargue();
        QVERIFY(p.por_formato());
        QCOMPARE(p.imprima(), ImpresionComprobante::Impreso);
        QCOMPARE(cap.dialogos, 1); // the setup dialog on every voucher print
        QCOMPARE(p.sistema().titulo_trabajo, QStringLiteral("Imprimiendo documento"));
        const RecordingCanvas &c = cap.paginas;
        QCOMPARE(c.pageCount(), 2);
        // The header on both pages, the lines on the page they fit.
        QCOMPARE(cap.veces(QStringLiteral("COMPROBANTE DE INVENTARIO")), 2);
        QCOMPARE(cap.veces(QStringLiteral("000321")), 2);
        QCOMPARE(c.find(QStringLiteral("LOCAL LINEA 20")).page, 1);
        QCOMPARE(c.find(QStringLiteral("LOCAL LINEA 21")).page, 2);
        QCOMPARE(c.find(QStringLiteral("LOCAL LINEA 21")).y, c.find(QStringLiteral("LOCAL LINEA 1")).y);
        // "PASAN" left of both totals at the foot of the full page only.
        const double h = MotorImpresion::escala(8.5, 1500), v = MotorImpresion::escala(11, 2000);
        QList<RecordingCanvas::Text> pasan;
        for (const auto &x : c.texts())
            if (x.text == QLatin1String("PASAN")) pasan << x;
        QCOMPARE(pasan.size(), 2);
        for (const auto &x : pasan) QCOMPARE(x.page, 1);
        // The carry word stands 100 layout units left of the positions 1290 and 1430. The
        // coordinates are products of doubles, so they are compared within a tolerance and not for
        // equality.
        QVERIFY(std::fabs(pasan[0].x - (1290 - 100) * h) < 1e-6 && std::fabs(pasan[1].x - (1430 - 100) * h) < 1e-6);
        QVERIFY(std::fabs(pasan[0].y - 1440 * v) < 1e-6);
        // Totals, amount in words and observations once, in the closing pass of the last page.
        QCOMPARE(cap.veces(QStringLiteral("$24,000.00")), 2); // debits and credits
        // The 24 debits of 1000 and the single credit both come to 24000, which is why the same
        // text is expected twice, and on the closing page.
        QCOMPARE(c.find(QStringLiteral("$24,000.00")).page, 2);
        QCOMPARE(cap.veces(dm->numero_a_letras(24000)), 1);
        QCOMPARE(c.find(QStringLiteral("Pago parcial de facturas")).page, 2);
        QCOMPARE(cap.veces(QStringLiteral("SUMAS IGUALES")), 2); // a fixed text of the layout
        // Number items of the lines: debit with two decimals, the reference as a number or as text.
        QCOMPARE(c.find(QStringLiteral("1,000.00")).right, true);
        QVERIFY(c.find(QStringLiteral("101.00")).page == 0); // the layout has no "REFERENCIA ITEM"
    }

    void vocabulary_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("type") << "TIPO" << -1 << "CI";
        QTest::newRow("type name") << "NOMBRE TIPO" << -1 << "COMPROBANTE DE INVENTARIO";
        QTest::newRow("date as text") << "FECHA" << -1 << "2026/04/15";
        QTest::newRow("header third party") << "ENCABEZADO NOMBRE" << -1 << "DISTRIBUIDORA ANDINA S.A.S.";
        // The vocabulary gives amounts with four decimals and no separators; the printed
        // $24,000.00 gets its shape later, when the layout is drawn.
        QTest::newRow("debits") << "TOTAL DEBITOS" << -1 << "24000.0000";
        QTest::newRow("amount") << "MONTO COMPROBANTE" << -1 << "24000.0000";
        // The net is debit less credit: 1000 - 0 for the first line, and 0 - 24000 for the last.
        QTest::newRow("net of a debit line") << "NETO ITEM" << 0 << "1000.0000";
        QTest::newRow("net of the credit line") << "NETO ITEM" << 24 << "-24000.0000";
        QTest::newRow("account name") << "NOMBRE CUENTA" << 0 << "PROVEEDORES NACIONALES";
        QTest::newRow("numeric reference") << "REFERENCIA ITEM" << 0 << "101";
        QTest::newRow("text reference kept") << "REFERENCIA ITEM" << 1 << "FV-2";
        QTest::newRow("stock item unknown here") << "ITEM " << 0 << "";
    }
    void vocabulary()
    {
        QFETCH(QString, nombre);
        QFETCH(int, fila);
        QFETCH(QString, esperado);
        ImpresionComprobante p(dm->Velmora, POR_FORMATO, false);
        p.cargue();
        ContextoImpresion c;
        c.fila = fila;
        // Nothing is printed here: after cargue() the names are asked for directly, and the
        // context tells detalle() which line is meant.
        QCOMPARE((fila < 0 ? p.encabezado(nombre, c) : p.detalle(nombre, c)).texto, esperado);
    }

    void baseLayoutWithF10()
    {
        Captura cap;
        ImpresionComprobante p(dm->Velmora, POR_FORMATO, false);
        p.cargue();
        // With true, imprima() wants the layout stored as 0000 and does not fall back on the one
        // of type CI, although that exists. It warns and ends before a preview opens.
        QCOMPARE(p.imprima(true), ImpresionComprobante::SinFormato);
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("No se encontró el formato de impresión para el comprobante CI"));
        QCOMPARE(cap.vistas, 0);
        // The CI layout copied under 0000 is enough for the same object to print, with no second
        // cargue().
        Formatos::copie(dm->Velmora, 1, QStringLiteral("CI"), QStringLiteral("0000"));
        QCOMPARE(p.imprima(true), ImpresionComprobante::Impreso);
        QCOMPARE(cap.vistas, 1);
        // Takes the copy away again, as the company is shared with the other test functions.
        Formatos::borre(dm->Velmora, 1, QStringLiteral("0000"));
        // Cancel in the setup dialog prints nothing.
        cap.aceptar = false;
        QCOMPARE(p.imprima(), ImpresionComprobante::Cancelado);
        QCOMPARE(cap.vistas, 1);
    }

    // The paper key picks the template: CARTA gives Comprobante, while MEDIA CARTA and an empty
    // key give Comprobantemed. The niif flag picks the title and the table the lines come from,
    // independently of the paper.
    void templates_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("niif");
        QTest::addColumn<QString>("reporte");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("linea");
        QTest::newRow("letter, local") << "CARTA" << false << "Comprobante" << "Comprobante contable" << "LOCAL LINEA 1";
        QTest::newRow("letter, NIIF") << "CARTA" << true << "Comprobante" << "Comprobante contable NIIF" << "NIIF LINEA 1";
        QTest::newRow("half letter") << "MEDIA CARTA" << false << "Comprobantemed" << "Comprobante contable" << "LOCAL LINEA 1";
        QTest::newRow("empty key") << "" << true << "Comprobantemed" << "Comprobante contable NIIF" << "NIIF LINEA 1";
    }
    void templates()
    {
        QFETCH(QString, clave);
        QFETCH(bool, niif);
        QFETCH(QString, reporte);
        QFETCH(QString, titulo);
        QFETCH(QString, linea);
        // The key has to be set before the print object loads and prints.
        papel(clave);
        Captura cap;
        ImpresionComprobante p(dm->Velmora, POR_PLANTILLA, niif);
        p.cargue();
        QVERIFY(!p.por_formato());
        QCOMPARE(p.imprima(), ImpresionComprobante::Impreso);
        QCOMPARE(p.reporte_usado(), reporte);
        const RecordingCanvas &c = cap.paginas;
        QCOMPARE(c.pageSize(), reporte == QLatin1String("Comprobante") ? QSizeF(8.5, 11) : QSizeF(8.5, 5.5));
        QCOMPARE(c.find(titulo).page, 1);
        QCOMPARE(c.find(linea).page, 1);
        // The line of the other book must be absent, hence page 0; this catches a print that reads
        // the wrong table or both.
        QCOMPARE(c.find(niif ? QStringLiteral("LOCAL LINEA 1") : QStringLiteral("NIIF LINEA 1")).page, 0);
        QCOMPARE(c.find(QStringLiteral("2,000.00")).page, 1);
        // Leaves the letter key behind, because the configuration outlives this function and later
        // template prints read it.
        papel(QStringLiteral("CARTA"));
    }

    void pdfOfBothPaths()
    {
        for (const qint64 id : {POR_FORMATO, POR_PLANTILLA}) {
            Captura cap;
            cap.pdf = env->root() + QStringLiteral("/comprobante%1.pdf").arg(id);
            ImpresionComprobante p(dm->Velmora, id, false);
            p.cargue();
            QCOMPARE(p.imprima(), ImpresionComprobante::Impreso);
            // The text comes back as an optional, so a PDF that cannot be read stops the test here
            // and not at the dereference below.
            const std::optional<QString> leido = texto_pdf(cap.pdf);
            QVERIFY(leido);
            const QString txt = *leido;
            for (const char *s : {"000321", "PAGO A PROVEEDOR", "PROVEEDORES NACIONALES", "BANCOS MONEDA NACIONAL"})
                QVERIFY2(txt.contains(QLatin1String(s)), s);
            // PASAN needs a page break, so it proves the 25-line layout print; the template print
            // is known by its title.
            QVERIFY(txt.contains(id == POR_FORMATO ? QStringLiteral("PASAN") : QStringLiteral("Comprobante contable")));
            // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
            QFile::remove(QDir::tempPath() + QStringLiteral("/velmora_comprobante%1.pdf").arg(id));
            QFile::copy(cap.pdf, QDir::tempPath() + QStringLiteral("/velmora_comprobante%1.pdf").arg(id));
        }
    }

    void windowReadsTheHandOver()
    {
        Captura cap;
        // The window gets its voucher through this field, as text, so it is set before the window
        // is built.
        cnt->comprobante_editar = QString::number(POR_PLANTILLA);
        Tfimprcomproba w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Imprimir comprobante"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.grab().save(QDir::tempPath() + QStringLiteral("/velmora_imprcomproba.png"));
        // The box is ticked before F2, since that key prints with the current choice and closes
        // the window.
        w.cNiif->setChecked(true);
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(!w.isVisible());
        QCOMPARE(cap.vistas, 1);
        QCOMPARE(cap.paginas.find(QStringLiteral("Comprobante contable NIIF")).page, 1);
        QCOMPARE(cnt->comprobante_editar, QString::number(POR_PLANTILLA)); // left set
        Tfimprcomproba e;
        e.show();
        QTest::keyClick(&e, Qt::Key_Escape);
        QVERIFY(!e.isVisible());
        // Still the one preview from the first window: Escape closes without printing.
        QCOMPARE(cap.vistas, 1);
    }
};

// The window test needs widgets, so the main function has to create a full application object.
QTEST_MAIN(TstImprComprobante)
#include "tst_imprcomprobante.moc"
