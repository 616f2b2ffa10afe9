// The stock entry print on the demo company and its entry layout: recorded pages of a two-page
// entry (header on every page, closing items once, the voucher in both books), a real PDF read
// back with pdftotext, the copy count, the stamp of an annulled entry, the item vocabulary and
// the print window through its keys.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "platform/canvas.h"
#include "platform/windowregistry.h"
#include "printing/definicionformato.h"
#include "printing/sistemareporte.h"
#include "printing/ui/dtsetupform.h"
#include "stock/imprentrada.h"
#include "stock/ui/imprentrada.h"

#include <QDialog>
#include <QImage>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// Ids fixed here for the entries that initTestCase inserts: 501 has 18 lines and a voucher, 502 is
// annulled, and 503 has a prefix without a layout of its own. Other tests insert ids from 601 up
// and 701, so a new entry must stay clear of these.
const qint64 ENTRADA = 501, ANULADA = 502, SIN_FORMATO = 503;
// Three more than fit on a page, so the entry breaks into 15 lines and 3.
const int LINEAS = 18; // the demo layout holds 15 lines a page

// A print run's pages, caught at the preview step.
using Captura = CapturaImpresion;

// The final "-" sends the text to standard output, where it is read as UTF-8. A program that does
// not start, takes over 30 seconds or exits with an error gives an empty string, which then fails
// the callers' text checks.
QString pdftotext(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// Writes entries straight into the tables, prints them through ImprEntrada and checks the outcome
// in recorded canvas pages or in text read back from a PDF. The tests share one database, so the
// entries from initTestCase, the copy counts and the settings last from one test to the next. For
// that reason counts are compared with a value read at the start of a test, and tests that switch
// an option on switch it off again. In each print, cargue comes before imprima.
class TstImprEntrada : public QObject, public EntornoDemo
{
    Q_OBJECT


    void entrada(qint64 id, const QString &prefijo, const QString &numero, int lineas, bool anulada)
    {
        sql(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC, ENTR_REFER, "
                           "ENTR_NOMTERC, TERC_NIT, ENTR_ANULADO, ENTR_OBS) VALUES (?, ?, ?, '2026-03-10', '01', "
                           "'COMPRA DE CONTADO', 'FV-4410', 'DISTRIBUIDORA ANDINA S.A.S.', '900123456', ?, "
                           "'Mercancia recibida en buen estado')"),
            {id, prefijo, numero, anulada ? QStringLiteral("S") : QStringLiteral("N")});
        for (int i = 1; i <= lineas; ++i) {
            const double cant = i, costo = 1000.0 * i, base = cant * costo, iva = base * 0.19;
            sql(QStringLiteral("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ENDE_CODBAR, ARTI_COD, ENDE_DESC, BODE_COD, "
                               "ENDE_CANT, ENDE_UNIDAD, ENDE_FACTOR, ENDE_LOTE, ENDE_COSTO, ENDE_IVAPORC, ENDE_IVAMONTO, "
                               "ENDE_TOTAL, ENDE_OBS) SELECT ?, ?, ?, ARTI_COD, ?, '01', ?, ARTI_UNIDAD, 1, ?, ?, 19, ?, ?, ? "
                               "FROM ARTICULO WHERE ARTI_COD = ?"),
                {id, i, QStringLiteral("7700000%1").arg(i),
                 QStringLiteral("TORNILLO %1 MM").arg(i), cant, i % 4 == 0 ? QStringLiteral("L2026-%1").arg(i) : QString(),
                 costo, iva, base + iva, QStringLiteral("obs %1").arg(i), QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'))});
        }
    }

    void comprobante(qint64 consec, qint64 entrada)
    {
        // The voucher is tied to its entry by reference type 11 and the entry's id in ENCO_IDREF,
        // not by the number written in its concept.
        sql(QStringLiteral("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA, "
                           "ENCO_CONCEPTO, ENCO_TIPOREF, ENCO_IDREF, TERC_NIT, ENCO_MONTO) VALUES (?, 'CI', '01', '000077', "
                           "'20260310', 'ENTRADA EN00-000123', 11, ?, '900123456', 203490)"),
            {consec, entrada});
        // The voucher balances: 171,000 + 32,490 in debits against 203,490 in credits. These
        // amounts are unrelated to the entry's own total of 2,509,710, so a page showing
        // 203,490.00 has taken it from the voucher.
        const struct
        {
            int item;
            const char *cuenta;
            double db, cr;
        } l[] = {{1, "143505", 171000, 0}, {2, "240810", 32490, 0}, {3, "220505", 0, 203490}};
        // The same three lines go into the local book and the NIIF book, so a print of both shows
        // each account twice.
        for (const auto &x : l)
            for (const char *tabla : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"})
                sql(QStringLiteral("INSERT INTO %1 (ENCO_CONSEC, CODE_ITEM, CUEN_COD, TERC_NIT, CODE_CONCEPTO, CODE_DEBITO, "
                                   "CODE_CREDITO) VALUES (?, ?, ?, '900123456', 'ENTRADA', ?, ?)")
                        .arg(QLatin1String(tabla)),
                    {consec, x.item, QLatin1String(x.cuenta), x.db, x.cr});
    }

    void copia_controlada(bool si)
    {
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("DOCUMENTOS"),
                  QStringLiteral("LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO."),
                  si ? QStringLiteral("SI") : QStringLiteral("NO"));
    }

    void previsualizar(bool si)
    {
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"),
                  QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS"), si ? QStringLiteral("SI") : QStringLiteral("NO"));
    }

    int copias(qint64 id)
    {
        // Reads the count kept for a type-11 document. A missing or null result becomes 0, the
        // value the tests expect for an entry not yet counted.
        return dm->Velmora.scalar(QStringLiteral("SELECT COPIAS FROM NRO_COPIA(11, ?)"), {id}).toInt();
    }

private slots:
    void initTestCase()
    {
        abra_entorno(30);
        entrada(ENTRADA, QStringLiteral("EN00"), QStringLiteral("000123"), LINEAS, false);
        comprobante(9001, ENTRADA);
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_NIVRIES = 0 WHERE ARTI_COD = 'A000004'"));
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_NIVRIES = 2 WHERE ARTI_COD = 'A000005'"));
        entrada(ANULADA, QStringLiteral("EN01"), QStringLiteral("000009"), 2, true);
        entrada(SIN_FORMATO, QStringLiteral("EN09"), QStringLiteral("000001"), 1, false);
    }
    void init()
    {
        limpie_dialogos();
        // The hook is static and outlives the test that sets it. Some tests install lambdas that
        // hold references to their local variables, so one left in place would be called with
        // those variables gone.
        SistemaReporte::dialogo_configuracion = nullptr;
    }
    void cleanupTestCase() { cierre_entorno(); }

    void twoPagesOnTheDemoLayout()
    {
        Captura cap;
        ImprEntrada p(dm->Velmora, ENTRADA);
        p.cargue();
        p.preparar = Captura::a_vista;
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(p.prefijo_formato(), QStringLiteral("EN00"));
        QCOMPARE(p.sistema().titulo_trabajo, QString::fromUtf8("Entrada de mercancía No. EN00000123"));
        const RecordingCanvas &c = cap.paginas;
        QCOMPARE(c.pageCount(), 2);
        // The header on both pages: fixed texts, boxes, the entry's items and the page numbers.
        for (int pag = 1; pag <= 2; ++pag) {
            QStringList t;
            // The texts are collected whole, so the checks below ask for an item printed exactly
            // like that, not for a fragment of a longer one.
            for (const auto &x : c.textsOnPage(pag)) t << x.text;
            for (const char *s : {"ENTRADA DE MERCANCIA", "EN00", "000123", "2026/03/10", "DISTRIBUIDORA ANDINA S.A.S.",
                                  "BODEGA PRINCIPAL", "COMPRA DE CONTADO", "FV-4410", "ORIGINAL"})
                QVERIFY2(t.contains(QString::fromUtf8(s)), s);
            QVERIFY(t.contains(QString::number(pag)));
            QVERIFY(c.count(CanvasOp::Rect, pag) >= 2);
        }
        // Lines: 15 on page 1, the rest from the top of the detail on page 2.
        const auto l1 = c.find(QStringLiteral("TORNILLO 1 MM")), l16 = c.find(QStringLiteral("TORNILLO 16 MM"));
        QCOMPARE(l1.page, 1);
        QCOMPARE(l16.page, 2);
        QCOMPARE(l16.y, l1.y);
        QCOMPARE(c.find(QStringLiteral("TORNILLO 15 MM")).page, 1);
        // Closing items once, on the last page, moved down by its 3 lines.
        int cierres = 0;
        for (const auto &x : c.texts()) cierres += x.text == QLatin1String("TOTAL ENTRADA");
        QCOMPARE(cierres, 1);
        const auto tot = c.find(QStringLiteral("TOTAL ENTRADA"));
        QCOMPARE(tot.page, 2);
        const double v = MotorImpresion::escala(11, 2000);
        // The position is in layout units until v scales it. Of the sum, only 3 × 40 depends on
        // the entry: 18 − 15 = 3 lines on the last page at 40 units each, giving 615 + 115 + 120 =
        // 850. Changing LINEAS or the lines per page changes this figure.
        QVERIFY(std::fabs(tot.y - (615 + 115 + 3 * 40) * v) < 1e-6);
        // Sum of 1000 i^2 for i = 1..18 is 2,109,000; VAT 19 %.
        QVERIFY(c.find(QStringLiteral("2,109,000.00")).page == 2);
        QVERIFY(c.find(QStringLiteral("400,710.00")).page == 2);
        QVERIFY(c.find(QStringLiteral("2,509,710.00")).page == 2);
        QVERIFY(c.find(QStringLiteral("Mercancia recibida en buen estado")).page == 2);
        // The voucher in both books, after the detail, on the last page.
        const auto local = c.find(QStringLiteral("MERCANCIAS EN EXISTENC") /* cut at 22 */);
        QCOMPARE(local.page, 2);
        int cuentas = 0;
        for (const auto &x : c.texts()) cuentas += x.text == QLatin1String("220505");
        // The supplier account appears on one voucher line, so a count of 1 would mean that one of
        // the two books was left out.
        QCOMPARE(cuentas, 2); // local and NIIF
        QVERIFY(c.find(QStringLiteral("203,490.00")).right);
        // Accounting lines start one line below their items' point.
        QVERIFY(std::fabs(c.find(QStringLiteral("143505")).y - (1490 + 40) * v) < 1e-6);
        // Lines of the entry are black, one pixel wide.
        bool pluma = false;
        for (const auto &op : c.pages().first().ops)
            if (op.kind == CanvasOp::Pen && op.x1 == 1) pluma = true;
        QVERIFY(pluma);
        QVERIFY(dialogs->texts().isEmpty());
    }

    void vocabulary_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("linea");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ITEM with blank") << "ITEM " << true << "4";
        QTest::newRow("ITEM alone unknown") << "ITEM" << true << "";
        QTest::newRow("TOTAL ITEM is total + VAT") << "TOTAL ITEM" << true << "19040.0000";
        QTest::newRow("TOTAL before taxes") << "TOTAL" << true << "16000.0000";
        QTest::newRow("lot") << "LOTE" << true << "L2026-4";
        QTest::newRow("line observation") << "OBS ITEM" << true << "obs 4";
        // This is the article's own bar code; the entry line was stored with 77000004, so the two
        // sources cannot be confused.
        QTest::newRow("bar code of the unit") << "ARTICULO BARRAS" << true << "7701000000004";
        QTest::newRow("short description") << "ARTICULO DESCRIPCION CORTA" << true << "TUBO PVC 4";
        QTest::newRow("risk level 0 prints nothing") << "ARTICULO NIVEL RIESGO" << true << "";
        QTest::newRow("risk level 2 as text") << "ARTICULO NIVEL RIESGO*" << true << "IIA RIESGO MODERADO";
        QTest::newRow("barcode number") << "NUMERO COMPLETO BARRAS" << false << "*EN00000123*";
        QTest::newRow("long date") << "FECHA LETRAS" << false << QString::fromUtf8("martes, marzo 10, 2026");
        // Quantities run from 1 to 18, and 18 × 19 / 2 = 171.
        QTest::newRow("sum of quantities") << "SUMA CANTIDADES" << false << "171.0000";
        QTest::newRow("items") << "NUMERO DE ITEMS" << false << "18.0000";
        // Expected although this test does not call imprima: the page total has to be known
        // without a print having been made.
        QTest::newRow("total pages") << "PAGINAS TOTALES" << false << "2";
        QTest::newRow("warehouse code") << "COD BODEGA" << false << "01";
        // An asterisk as the expected value means any text that is not empty. It is unrelated to
        // an asterisk at the end of a name, which selects another line.
        QTest::newRow("company") << "NOMBRE COMPANIA" << false << "*";
        QTest::newRow("unknown") << "NO EXISTE" << false << "";
    }
    void vocabulary()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, linea);
        QFETCH(QString, esperado);
        ImprEntrada p(dm->Velmora, ENTRADA);
        p.cargue();
        ContextoImpresion c;
        c.fila = 3;
        // A name ending in "*" asks for the next line (article A000005).
        if (nombre.endsWith(QLatin1Char('*'))) nombre.chop(1), c.fila = 4;
        // Line items and header items are answered by separate methods; the row index matters to
        // the first kind.
        const Valor v = linea ? p.detalle(nombre, c) : p.encabezado(nombre, c);
        if (esperado == QLatin1String("*")) QVERIFY(!v.texto.isEmpty());
        else QCOMPARE(v.texto, esperado);
    }

    void costAndTotalOnOneBasis_data()
    {
        QTest::addColumn<QString>("imptos");
        QTest::addColumn<double>("costo");
        QTest::addColumn<double>("cant");
        QTest::addColumn<double>("dto");
        QTest::addColumn<double>("iva");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("costoImpreso");
        QTest::addColumn<QString>("totalImpreso");
        // Stored cost with VAT (taxes included): printed without it, as the total is.
        QTest::newRow("taxes included") << "S" << 57255.66 << 3.0 << 0.0 << 27424.98 << 171766.98 << "48114.0000"
                                        << "144342.0000";
        QTest::newRow("taxes on top") << "N" << 48114.0 << 3.0 << 0.0 << 27424.98 << 171766.98 << "48114.0000"
                                      << "144342.0000";
        // 11,900 / 1.19 gives the 10,000 printed as cost, before the discount. The total does take
        // it: 2 × 10,000 less 10 % is 18,000, and with 3,420 of VAT it is the stored 21,420.
        QTest::newRow("included, with discount") << "S" << 11900.0 << 2.0 << 10.0 << 3420.0 << 21420.0 << "10000.0000"
                                                 << "18000.0000";
        // With a quantity of 0 the cost cannot be had by dividing the total, yet 11,900 / 1.19 =
        // 10,000 must still be printed.
        QTest::newRow("included, quantity 0") << "S" << 11900.0 << 0.0 << 0.0 << 0.0 << 0.0 << "10000.0000" << "0.0000";
    }
    void costAndTotalOnOneBasis()
    {
        QFETCH(QString, imptos);
        QFETCH(double, costo);
        QFETCH(double, cant);
        QFETCH(double, dto);
        QFETCH(double, iva);
        QFETCH(double, total);
        QFETCH(QString, costoImpreso);
        QFETCH(QString, totalImpreso);
        // The function runs once for each data row, and the static counter gives each run an entry
        // of its own, 601 onwards. The same value padded to six digits serves as the entry number.
        static qint64 id = 600;
        ++id;
        sql(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_IMPTOS) "
                           "VALUES (?, 'EN00', ?, '2026-03-11', '01', ?)"),
            {id, QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')), imptos});
        sql(QStringLiteral("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_UNIDAD, "
                           "ENDE_FACTOR, ENDE_COSTO, ENDE_DTOPORC, ENDE_IVAPORC, ENDE_IVAMONTO, ENDE_TOTAL) "
                           "SELECT ?, 1, ARTI_COD, '01', ?, ARTI_UNIDAD, 1, ?, ?, 19, ?, ? FROM ARTICULO WHERE ARTI_COD = 'A000001'"),
            {id, cant, costo, dto, iva, total});
        ImprEntrada p(dm->Velmora, id);
        p.cargue();
        ContextoImpresion c;
        QCOMPARE(p.detalle(QStringLiteral("COSTO"), c).texto, costoImpreso);
        QCOMPARE(p.detalle(QStringLiteral("TOTAL"), c).texto, totalImpreso);
    }

    // The demo layout's "TOTAL ENTRADA" is the entry's total with VAT and consumption tax, the
    // figure of its lines and of the supplier's credit: 3 at 26,432.30 with 19 % VAT and 50 a
    // unit of consumption tax.
    void totalCarriesBothTaxes()
    {
        // The tax basis is "S", so the cost of 26,432.30 already holds both taxes: 3 × 26,432.30 =
        // 79,296.90. Less 3 × 50 of consumption tax that is 79,146.90, and divided by 1.19 it is
        // 66,510, whose VAT is 12,636.90.
        sql(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_IMPTOS) "
                           "VALUES (701, 'EN00', '000701', '2026-03-11', '01', 'S')"));
        sql(QStringLiteral("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_UNIDAD, "
                           "ENDE_FACTOR, ENDE_COSTO, ENDE_IVAPORC, ENDE_IVAMONTO, ENDE_CONSUMO, ENDE_TOTAL) "
                           "SELECT 701, 1, ARTI_COD, '01', 3, ARTI_UNIDAD, 1, 26432.30, 19, 12636.90, 50, 79296.90 "
                           "FROM ARTICULO WHERE ARTI_COD = 'A000001'"));
        Captura cap;
        ImprEntrada p(dm->Velmora, 701);
        p.cargue();
        p.preparar = Captura::a_vista;
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        const RecordingCanvas &c = cap.paginas;
        const auto rotulo = c.find(QStringLiteral("TOTAL ENTRADA"));
        const auto total = c.find(QStringLiteral("79,296.90"));
        QCOMPARE(total.page, rotulo.page);
        // The figure is found by its text, so the page and height must match the label's to show
        // that it is the amount printed beside TOTAL ENTRADA and not one from elsewhere on the
        // page.
        QVERIFY(std::fabs(total.y - rotulo.y) < 1e-6);
        QCOMPARE(c.find(QStringLiteral("66,510.00")).page, rotulo.page); // the subtotal without either tax
    }

    void pdfReadBack()
    {
        const QString pdf = env->root() + QStringLiteral("/entrada.pdf");
        ImprEntrada p(dm->Velmora, ENTRADA);
        p.cargue();
        // Setting a file path sends the run to a PDF, so no capture of the preview is needed here.
        p.archivo_pdf = pdf;
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(p.paginas(), 2);
        const QString txt = pdftotext(pdf);
        QVERIFY2(!txt.isEmpty(), "pdftotext gave nothing");
        for (const char *s : {"ENTRADA DE MERCANCIA", "EN00", "000123", "DISTRIBUIDORA ANDINA S.A.S.", "TORNILLO 18 MM",
                              "TOTAL ENTRADA", "2,509,710.00", "$324,000.00", "MERCANCIAS EN EXISTENC", "PROVEEDORES NACIONALES"})
            QVERIFY2(txt.contains(QString::fromUtf8(s)), s);
        // pdftotext ends each page with a form feed, so two of them mean two pages.
        QCOMPARE(txt.count(QLatin1Char('\f')), 2);
        // Kept for a look at the page (pdftoppm).
        QFile::remove(QDir::tempPath() + QStringLiteral("/velmora_entrada.pdf"));
        // QFile::copy does not overwrite, so without the removal before it a file kept from an
        // earlier run would stay in place.
        QFile::copy(pdf, QDir::tempPath() + QStringLiteral("/velmora_entrada.pdf"));
    }

    void pdfWithoutPrinter()
    {
        // No printer installed and previews off: the print goes to the printer, so the options
        // are offered; the clerk picks "Archivo" with the proposed PDF format.
        Impresoras::fije_lista(QList<Impresoras::Impresora>{});
        previsualizar(false);
        copia_controlada(true);
        const int antes = copias(ENTRADA);
        const QString pdf = env->root() + QStringLiteral("/sin_impresora");
        int dialogos = 0;
        // The real setup form is driven through its widgets without being shown. It must offer the
        // file and not the printer; otherwise the hook returns false and the print does not end as
        // Impreso. The choices reach the report through the form's OK button, so they have to be
        // made before the click.
        SistemaReporte::dialogo_configuracion = [&](SistemaReporte &s) {
            ++dialogos;
            TdtSetupForm f;
            f.asigne(&s);
            if (!f.rbArchivo->isEnabled() || f.rbImpresora->isEnabled()) return false;
            f.rbArchivo->setChecked(true);
            f.eArchivo->setText(pdf);
            f.bOk->click();
            return true;
        };
        ImprEntrada p(dm->Velmora, ENTRADA);
        p.cargue();
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(dialogos, 1);
        QVERIFY(dialogs->texts().isEmpty());
        // The path was typed without an extension, and the file is expected with ".pdf" added.
        const QString txt = pdftotext(pdf + QStringLiteral(".pdf"));
        for (const char *s : {"ENTRADA DE MERCANCIA", "000123", "DISTRIBUIDORA ANDINA S.A.S.", "TORNILLO 18 MM", "2,509,710.00"})
            QVERIFY2(txt.contains(QString::fromUtf8(s)), s);
        // A print to a file chosen in the options counts as a copy, as one on paper would.
        QCOMPARE(copias(ENTRADA), antes + 1);
        // Unattended (the options answered as they are), the printer stays the destination: the
        // message, and nothing counted.
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return true; };
        QCOMPARE(p.imprima(), TrabajoImpresion::Fallo);
        QCOMPARE(dialogs->texts().last(), QStringLiteral("No hay impresoras instaladas."));
        QCOMPARE(copias(ENTRADA), antes + 1);
        copia_controlada(false);
        // The empty list set at the start stands for no printers installed; nullopt is a different
        // value and ends that substitution for the tests that follow.
        Impresoras::fije_lista(std::nullopt);
    }

    void copyCountOncePerCompletedPrint()
    {
        copia_controlada(true);
        Captura cap;
        // Earlier tests may already have counted copies of this entry, so the expected name
        // depends on the start: 0 prints ORIGINAL, 1 prints COPIA 1.
        const int antes = copias(ENTRADA);
        ImprEntrada p(dm->Velmora, ENTRADA);
        p.cargue();
        p.preparar = Captura::a_vista;
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(copias(ENTRADA), antes + 1);
        QVERIFY(cap.paginas.find(antes == 0 ? QStringLiteral("ORIGINAL") : QStringLiteral("COPIA %1").arg(antes)).page == 1);
        // The copy name shows the count before the run.
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(copias(ENTRADA), antes + 2);
        // With a start of 1, the first run prints COPIA 1 and leaves 2; this run prints COPIA 2
        // and leaves 3.
        QCOMPARE(cap.paginas.find(QStringLiteral("COPIA %1").arg(antes + 1)).page, 1);
        // A cancelled setup dialog prints and counts nothing.
        sql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_MODULO = 'INVENTARIO' AND "
                           "CONF_CATEGORIA = 'GENERAL' AND CONF_PROPIEDAD = 'PREVISUALIZAR IMPRESION DE DOCUMENTOS'"));
        // The setting was changed by plain SQL, so the configuration has to be read again for the
        // next print to follow it.
        dm->cargue_configuracion();
        int dialogos = 0;
        // The comma expression counts the call and then returns false, the answer of a cancelled
        // dialog.
        SistemaReporte::dialogo_configuracion = [&](SistemaReporte &) { return ++dialogos, false; };
        const int vistas = cap.vistas;
        QCOMPARE(p.imprima(), TrabajoImpresion::Cancelado);
        QCOMPARE(dialogos, 1);
        // An unchanged view counter shows that the cancel came before the preview step, which is
        // where pages are recorded.
        QCOMPARE(cap.vistas, vistas);
        QCOMPARE(copias(ENTRADA), antes + 2);
        sql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = 'NO' WHERE CONF_MODULO = 'INVENTARIO' AND "
                           "CONF_CATEGORIA = 'GENERAL' AND CONF_PROPIEDAD = 'PREVISUALIZAR IMPRESION DE DOCUMENTOS'"));
        dm->cargue_configuracion();
        // A prefix without a layout: the message, nothing counted; F10 prints with the "0000" layout.
        ImprEntrada s(dm->Velmora, SIN_FORMATO);
        s.cargue();
        s.preparar = Captura::a_vista;
        QCOMPARE(s.imprima(), TrabajoImpresion::SinFormato);
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("No se encontró el formato de impresión."));
        QCOMPARE(copias(SIN_FORMATO), 0);
        // The argument asks for the "0000" layout in place of the one for the entry's prefix. The
        // refused run before it took no copy, so this one brings the count from 0 to 1.
        QCOMPARE(s.imprima(true), TrabajoImpresion::Impreso);
        QCOMPARE(s.prefijo_formato(), QStringLiteral("0000"));
        QCOMPARE(copias(SIN_FORMATO), 1);
        // Copy control off: nothing counted.
        copia_controlada(false);
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(copias(ENTRADA), antes + 2);
    }

    void annulledEntryStamp()
    {
        Captura cap;
        // Without "anulado.bmp" the built-in stamp; with it, the file's picture.
        for (bool archivo : {false, true}) {
            // The picture's size is what tells the two sources apart: 40 × 20 can come from this
            // file, while the built-in stamp is compared with its own size.
            QImage bmp(40, 20, QImage::Format_RGB32);
            bmp.fill(Qt::red);
            const QString ruta = env->appDir() + QStringLiteral("/anulado.bmp");
            if (archivo) QVERIFY(bmp.save(ruta, "BMP"));
            ImprEntrada p(dm->Velmora, ANULADA);
            p.carpeta = env->appDir();
            p.cargue();
            QVERIFY(p.anulado());
            p.preparar = Captura::a_vista;
            QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
            const CanvasPage &pag = cap.paginas.pages().first();
            // Drawn first, from (1, 1) to the page width and the lowest printed item.
            int primera = 0;
            while (pag.ops.at(primera).kind == CanvasOp::Font || pag.ops.at(primera).kind == CanvasOp::Pen) ++primera;
            const CanvasOp &op = pag.ops.at(primera);
            QCOMPARE(op.kind, CanvasOp::Image);
            QCOMPARE(op.x1, 1.0);
            QCOMPARE(op.y1, 1.0);
            QCOMPARE(op.x2, 8.5);
            // 1950 is the lowest printed item in layout units, scaled to the page like the other
            // positions.
            QVERIFY(std::fabs(op.y2 - 1950 * MotorImpresion::escala(11, 2000)) < 1e-6);
            QCOMPARE(op.picture.size(), archivo ? QSize(40, 20) : ImpresionInventario::marca_anulado().size());
            // Removed at the end of the pass so that later prints from this folder do not find the
            // picture.
            QFile::remove(ruta);
        }
        // On paper the layout prints over the stamp.
        ImprEntrada a(dm->Velmora, ANULADA);
        a.cargue();
        a.archivo_pdf = QDir::tempPath() + QStringLiteral("/velmora_entrada_anulada.pdf");
        QCOMPARE(a.imprima(), TrabajoImpresion::Impreso);
        QVERIFY(pdftotext(a.archivo_pdf).contains(QStringLiteral("000009")));
        // A valid entry has no stamp.
        ImprEntrada v(dm->Velmora, ENTRADA);
        v.cargue();
        v.preparar = Captura::a_vista;
        QCOMPARE(v.imprima(), TrabajoImpresion::Impreso);
        // The capture is shared by all the runs of this test and holds the pages of the latest
        // one, so the stamps of the annulled entry do not count here.
        QCOMPARE(cap.paginas.count(CanvasOp::Image), 0);
    }

    void printWindowKeys()
    {
        Captura cap;
        // The window prints through the setup step, where the test chooses the preview.
        previsualizar(true);
        // The hook switches the report to the captured preview and then accepts, which lets the
        // window's own print path run to its end without a dialog.
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) { return Captura::a_vista(s), true; };
        // The designer's test print hands the id over through the same field.
        const auto *prueba = PruebaImpresion::tipo(11);
        QVERIFY(prueba && prueba->entrega);
        QCOMPARE(prueba->forma, QStringLiteral("Tfimprentrada"));
        // The row comes from the entry's registry row: its newest entry of the prefix, or its notice.
        QCOMPARE(PruebaImpresion::documento(dm->Velmora, 11, QStringLiteral("EN01")), std::optional<QString>(QString::number(ANULADA)));
        QCOMPARE(PruebaImpresion::documento(dm->Velmora, 11, QStringLiteral("EN05")), std::optional<QString>());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe registrar antes al menos una entrada."));
        // Delivery stores the id in inv, where the print window reads it. The windows opened below
        // get no id of their own, so this has to come first.
        prueba->entrega(QString::number(ENTRADA));
        QCOMPARE(inv->id_entrada(), QString::number(ENTRADA));
        QVERIFY(WindowRegistry::instance().contains(QStringLiteral("Tfimprentrada")));
        // Esc closes without printing.
        std::unique_ptr<QWidget> w(WindowRegistry::instance().create(QStringLiteral("Tfimprentrada")));
        auto *f = qobject_cast<Tfimprentrada *>(w.get());
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Imprimir entrada"));
        QCOMPARE(f->size(), QSize(324, 140));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        f->grab().save(QDir::tempPath() + QStringLiteral("/velmora_imprentrada.png"));
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        QCOMPARE(cap.vistas, 0);
        // F12 button does nothing; F2 prints and closes; the id stays for the opener.
        Tfimprentrada g;
        g.show();
        g.bEmail->click();
        QVERIFY(g.isVisible());
        QTest::keyClick(&g, Qt::Key_F2);
        QVERIFY(!g.isVisible());
        QCOMPARE(g.result(), int(QDialog::Accepted));
        // One view in total: neither Esc in the first window nor the e-mail button in this one
        // produced a print.
        QCOMPARE(cap.vistas, 1);
        QCOMPARE(cap.paginas.pageCount(), 2);
        QCOMPARE(inv->id_entrada(), QString::number(ENTRADA));
        // F10 prints with the layout of prefix "0000".
        Tfimprentrada h;
        h.show();
        QTest::keyClick(&h, Qt::Key_F10);
        QCOMPARE(cap.vistas, 2);
        QCOMPARE(h.impresion()->prefijo_formato(), QStringLiteral("0000"));
        previsualizar(false);
    }
};

// The print window and the setup form are widgets, so a full QApplication is needed.
QTEST_MAIN(TstImprEntrada)
#include "tst_imprentrada.moc"
