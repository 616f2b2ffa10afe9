// The layout print engine on the recording canvas: grid, fonts, passes, page overflow with the
// carry line and carried totals, memo overflow, cut, justification and number formats.

#include "platform/canvas.h"
#include "printing/motorimpresion.h"
#include "printing/reportebandas.h"
#include "printing/variantesmotor.h"
#include "printing/vocabulariofilas.h"
#include "tests/support/lectorcodigos.h"

#include <QPageSize>
#include <QPdfWriter>

#include <QtTest>
#include <cmath>

namespace {
// Builds an item with a length of 40 and the position given in layout units. With repite "S" it
// prints once per row, with liquida "S" in the closing pass, and with both "N" in the header pass
// of each page. Fields not set here keep the defaults of DatoFormato.
DatoFormato dato(const QString &n, int x, int y, QString repite = QStringLiteral("N"), QString liquida = QStringLiteral("N"))
{
    DatoFormato d;
    d.dato = n;
    d.posx = x;
    d.posy = y;
    d.lon = 40;
    d.repite = repite;
    d.liquida = liquida;
    return d;
}

// Layout shared by most tests, whose expected numbers are worked out from it: ten rows to a page,
// 40 units between rows, rows starting at y 500 and the total at y 1000. Moving any of these
// changes positions and page counts across the file.
Formato base()
{
    Formato f;
    f.tipo = 11;
    f.prefijo = QStringLiteral("0000");
    // Ten rows fill a page, so row 11 goes to page 2 when paginas is "S" and is left out when it
    // is "N".
    f.nroitems = 10;
    f.paginas = QStringLiteral("S");
    f.entrelinea = 40;
    f.font = QStringLiteral("Arial");
    f.fsize = 10;
    f.datos << dato(QStringLiteral("NUMERO"), 100, 200);
    DatoFormato t = dato(QStringLiteral("TITULO"), 750, 100);
    // A font and size different from the layout's Arial 10, so a test can tell the item's own font
    // from the one it falls back to.
    t.font = QStringLiteral("Times New Roman");
    t.fsize = 14;
    f.datos << t;
    f.datos << dato(QStringLiteral("NUMERO PAGINA"), 1400, 100);
    f.datos << dato(QStringLiteral("ARTICULO"), 100, 500, QStringLiteral("S"));
    DatoFormato c = dato(QStringLiteral("CANT"), 900, 500, QStringLiteral("S"));
    // No decimals, so the quantity of row 3 is found as "3,000" and not as "3,000.00".
    c.formato = QStringLiteral("0");
    f.datos << c;
    DatoFormato tot = dato(QStringLiteral("TOTAL FACTURA"), 1300, 1000, QStringLiteral("N"), QStringLiteral("S"));
    // Lets the total slide down with the rows printed on its page: after 5 rows it lands at 1000 +
    // 5 * 40 = 1200.
    tot.posyvar = QStringLiteral("S");
    f.datos << tot;
    // A name that the vocabulary built by filas() does not hold, kept in the layout so that the
    // tests also go over an item without a value.
    f.datos << dato(QStringLiteral("NO EXISTE"), 300, 300);
    LineaFormato caja;
    caja.item = 2;
    caja.tipo = QStringLiteral("C");
    caja.posx = 50, caja.posy = 50, caja.x = 1400, caja.y = 300;
    LineaFormato texto;
    texto.item = 3;
    texto.tipo = QStringLiteral("T");
    texto.posx = 100, texto.posy = 420;
    texto.cadena = QStringLiteral("Descripcion");
    LineaFormato raya;
    raya.item = 4;
    raya.tipo = QStringLiteral("L");
    raya.posx = 50, raya.posy = 540, raya.x = 1400, raya.y = 0;
    // Makes the rule belong to the rows too, so the number of lines drawn grows with the number of
    // rows.
    raya.repite = QStringLiteral("S");
    LineaFormato pie;
    pie.item = 5;
    pie.tipo = QStringLiteral("C");
    pie.posx = 1000, pie.posy = 980, pie.x = 400, pie.y = 60;
    // This box goes with the closing pass, while the first box belongs to the header pass.
    pie.liquida = QStringLiteral("S");
    f.lineas << caja << texto << raya << pie;
    return f;
}

// Makes n rows, ART1 to ARTn, with quantities 1000, 2000 and so on. The header total is n * (n +
// 1) / 2 * 1000, so 3 rows give 6,000 and 25 rows give 325,000. With n = 0 there are no rows and
// the total is zero.
VocabularioFilas filas(int n)
{
    VocabularioFilas v;
    v.cabecera.insert(QStringLiteral("NUMERO"), Valor::txt(QStringLiteral("000123")));
    v.cabecera.insert(QStringLiteral("TITULO"), Valor::txt(QStringLiteral("ENTRADA DE MERCANCIA")));
    double total = 0;
    for (int i = 1; i <= n; ++i) {
        QHash<QString, Valor> l;
        l.insert(QStringLiteral("ARTICULO"), Valor::txt(QStringLiteral("ART%1").arg(i)));
        l.insert(QStringLiteral("CANT"), Valor::numero(double(i * 1000)));
        total += i * 1000;
        v.lineas << l;
    }
    v.cabecera.insert(QStringLiteral("TOTAL FACTURA"), Valor::moneda(total));
    return v;
}

// Positions are products of doubles, so they are compared with a margin. One layout unit is about
// 0.0055 inches, thousands of times the margin, so an item off by a single unit still fails.
bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}
} // namespace

// Header items that print bar codes: "C128 <text>" as Code 128, "C39 <text>" as Code 39, each
// at a hundredth of an inch per module.
class Barras : public VocabularioDocumento
{
public:
    Valor encabezado(const QString &n, const ContextoImpresion &) override
    {
        // The blank is part of the prefix tested, and section() from field 1 returns everything
        // after the first blank: "C39 REF-77" gives the text "REF-77" with code39 set.
        const bool c39 = n.startsWith(QLatin1String("C39 "));
        Valor v = Valor::barras(n.section(QLatin1Char(' '), 1));
        v.code39 = c39;
        v.modulo_pulgadas = 0.01;
        v.alto_pulgadas = 0.5;
        return v;
    }
    // With no rows, the page holds the header items alone.
    int filas(int) const override { return 0; }
    Valor detalle(const QString &, const ContextoImpresion &) override { return {}; }
};

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending. Tests build their own layout, vocabulary and canvas,
// so none depends on what another has left behind.
class TstMotorImpresion : public QObject
{
    Q_OBJECT
private slots:
    // Bar codes drawn by the engine on a PDF read back from the raw page at 200 and 300 dpi.
    void barrasEnPdf()
    {
        Formato f;
        f.tipo = 36;
        f.nroitems = 1;
        const QStringList items{"C128 A000001", "C128 FE-1234/x", "C39 A000002", "C39 REF-77"};
        // The codes stand 300 units apart, about 1.65 inches at 0.0055 per unit, well over their
        // height of half an inch, so they do not overlap.
        for (int i = 0; i < items.size(); ++i) f.datos << dato(items.at(i), 100, 100 + 300 * i);
        Barras v;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("barras.pdf"));
        {
            // The inner block ends the life of the canvas and then of the writer before the file
            // is read. The canvas holds a pointer to the writer, so it has to be declared after
            // it.
            QPdfWriter w(pdf);
            // At 600 dots per inch a module of 0.01 inches is 6 whole dots wide, so the bars need
            // no rounding.
            w.setResolution(600);
            // Without margins the drawing area is the whole sheet and matches the 8.5 by 11 inches
            // given to the canvas.
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            w.setPageSize(QPageSize(QSizeF(8.5, 11), QPageSize::Inch, QString(), QPageSize::ExactMatch));
            PainterCanvas c(&w, QSizeF(8.5, 11));
            MotorImpresion m(f, v);
            m.imprima(c);
            QVERIFY(c.end());
        }
        // A module covers 2 pixels at 200 dpi and 3 at 300, so the reading is tried at two
        // sharpness levels.
        for (const int dpi : {200, 300}) {
            QStringList leidos;
            for (const CodigoLeido &l : lea_codigos_pdf(pdf, dpi)) leidos << l.tipo + QLatin1Char(' ') + l.texto;
            // Sorting makes the comparison independent of the order in which the codes are found.
            // Comparing whole lists also makes a missing, repeated or extra code fail.
            leidos.sort();
            QCOMPARE(leidos, QStringList({"CODE-128 A000001", "CODE-128 FE-1234/x", "CODE-39 A000002", "CODE-39 REF-77"}));
        }
    }

    void gridPositionsAndFonts()
    {
        Formato f = base();
        VocabularioFilas v = filas(3);
        RecordingCanvas c(QSizeF(8.5, 11));
        MotorImpresion m(f, v);
        m.imprima(c);
        // 8.5 / 1500 is 0.005667 and the expected scale is 0.0057, so it is rounded to four
        // decimals. Expected positions must use the rounded scale: with the exact one, x = 100
        // would be 0.5667 and not 0.57.
        QCOMPARE(m.escala_x(), 0.0057);
        QCOMPARE(m.escala_y(), 0.0055);
        const auto num = c.find(QStringLiteral("000123"));
        QCOMPARE(num.page, 1);
        QVERIFY(near(num.x, 100 * 0.0057) && near(num.y, 200 * 0.0055));
        QCOMPARE(num.font, QStringLiteral("Arial"));
        QCOMPARE(num.size, 10.0);
        const auto tit = c.find(QStringLiteral("ENTRADA DE MERCANCIA"));
        QCOMPARE(tit.font, QStringLiteral("Times New Roman"));
        QCOMPARE(tit.size, 14.0);
        // Line items move down by FORM_ENTRELINEA per line; numbers end at x.
        const auto l3 = c.find(QStringLiteral("ART3"));
        // Row 3 stands two steps below the first: 500 + 80 = 580 units, or 3.19 inches.
        QVERIFY(near(l3.y, (500 + 2 * 40) * 0.0055));
        const auto q = c.find(QStringLiteral("3,000"));
        // For a right-aligned number the recorded x is its right edge, so the item's posx marks
        // where the figure ends.
        QVERIFY(q.right && near(q.x, 900 * 0.0057));
        // Fixed text, box, a repeated line per item plus the header's own; unknown names print nothing.
        QCOMPARE(c.find(QStringLiteral("Descripcion")).page, 1);
        QCOMPARE(c.count(CanvasOp::Line), 1 + 3);
        // One is the header box and the other the closing box, both drawn once on this single
        // page.
        QCOMPARE(c.count(CanvasOp::Rect), 2);
        for (const auto &t : c.texts()) QVERIFY(!t.text.isEmpty());
        // Landscape: 1500 units still span the width.
        RecordingCanvas h(QSizeF(11, 8.5));
        // The same layout and rows are printed again, so the paper is all that changes. 11 / 1500
        // is 0.00733 and becomes 0.0073; the height shrinks from 11 to 8.5 inches and its scale
        // falls from 0.0055 to 0.0043.
        MotorImpresion mh(f, v);
        mh.imprima(h);
        QCOMPARE(mh.escala_x(), 0.0073);
        QCOMPARE(mh.escala_y(), 0.0043);
    }

    void passesAndPageOverflow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("paginas");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastLines");
        // 25 rows split as 10 + 10 + 5, which gives 3 pages with 5 rows on the last.
        QTest::newRow("25 rows, paged") << 25 << "S" << 3 << 5;
        // A full page must not open an empty second one.
        QTest::newRow("exactly one page") << 10 << "S" << 1 << 10;
        QTest::newRow("single-page layout") << 25 << "N" << 1 << 10;
        // Without rows there is still one page, with its header and the total at its unmoved
        // position.
        QTest::newRow("no rows") << 0 << "S" << 1 << 0;
    }
    void passesAndPageOverflow()
    {
        QFETCH(int, rows);
        QFETCH(QString, paginas);
        QFETCH(int, pages);
        QFETCH(int, lastLines);
        Formato f = base();
        f.paginas = paginas;
        VocabularioFilas v = filas(rows);
        // A carried total: the sum of the rows printed before the page.
        v.calculado = [&](const QString &n, const ContextoImpresion &c) {
            // On page 1 nothing has been printed yet, and the empty value keeps a carried zero off
            // the page.
            if (n != QLatin1String("VIENEN") || c.filas_impresas == 0) return Valor();
            double s = 0;
            // filas_impresas counts rows of all earlier pages, so the sum is cumulative: 55,000 on
            // page 2 and 210,000 on page 3.
            for (int i = 0; i < c.filas_impresas; ++i) s += v.lineas[i].value(QStringLiteral("CANT")).texto.toDouble();
            return Valor::numero(s);
        };
        f.datos << dato(QStringLiteral("VIENEN"), 1300, 450);
        OpcionesMotor o;
        // Names the items that give the carry word its place. TOTAL FACTURA is at x 1300 and y
        // 1000, and PASAN is expected 100 units to its left at the same height.
        o.anclas_pasan = {QStringLiteral("TOTAL FACTURA"), QStringLiteral("TOTAL A PAGAR")};
        RecordingCanvas c;
        MotorImpresion m(f, v, o);
        m.imprima(c);
        QCOMPARE(c.pageCount(), pages);
        for (int p = 1; p <= pages; ++p) {
            const auto ts = c.textsOnPage(p);
            // Compares the whole text, so the page number "1" is not confused with "ART1" or
            // "1,000".
            auto has = [&](const QString &s) { return std::any_of(ts.begin(), ts.end(), [&](auto &t) { return t.text == s; }); };
            QVERIFY(has(QString::number(p)));            // NUMERO PAGINA on every page
            QVERIFY(has(QStringLiteral("000123")));      // header pass repeats
            // The carry word belongs to every page that has another one after it, so a print of
            // one page has none.
            QCOMPARE(has(QStringLiteral("PASAN")), p < pages);
            // Looks for the total with and without thousands separators and accepts either. It
            // must be on the last page and missing from the others.
            QCOMPARE(has(QStringLiteral("$") + QString::number(rows * (rows + 1) / 2 * 1000) + QStringLiteral(".00")) ||
                         has(QStringLiteral("$") + QLocale(QLocale::English).toString(double(rows * (rows + 1) / 2 * 1000), 'f', 2)),
                     p == pages);
        }
        if (pages == 3) {
            QCOMPARE(c.find(QStringLiteral("55,000.00")).page, 2); // rows 1..10 carried to page 2
            const auto pasan = c.find(QStringLiteral("PASAN"));
            QVERIFY(near(pasan.x, 1200 * 0.0057) && near(pasan.y, 1000 * 0.0055));
        }
        // Closing items and closing elements move by the lines of the last page.
        const auto total = c.texts().last();
        QVERIFY(total.right);
        QVERIFY(near(total.y, (1000 + 40 * lastLines) * 0.0055));
        // find() reports page 0 for a text that was not drawn. Here it shows that row 11 is
        // dropped and not squeezed onto the single page.
        if (paginas == QLatin1String("N")) QCOMPARE(c.find(QStringLiteral("ART11")).page, 0);
    }

    void memoThatDoesNotFit()
    {
        Formato f = base();
        // At 1850 units the memo starts near the foot of the sheet. Eleven inches are 2000 units,
        // so at steps of 40 at most four lines (1850, 1890, 1930 and 1970) could begin on the
        // paper.
        DatoFormato obs = dato(QStringLiteral("OBSERVACIONES"), 100, 1850);
        obs.lon = 20; // 200 units wide
        f.datos << obs;
        // Two rows are far from filling a page, so the page break checked here comes from the memo
        // and not from the row count.
        VocabularioFilas v = filas(2);
        QStringList palabras;
        // Numbered words make a lost, repeated or misplaced one visible when the lines are joined
        // again at the end.
        for (int i = 1; i <= 60; ++i) palabras << QStringLiteral("palabra%1").arg(i);
        v.cabecera.insert(QStringLiteral("OBSERVACIONES"), Valor::memo(palabras.join(QLatin1Char(' '))));
        OpcionesMotor o;
        o.anclas_pasan = {QStringLiteral("TOTAL FACTURA")};
        RecordingCanvas c;
        MotorImpresion m(f, v, o);
        m.imprima(c);
        QVERIFY(c.pageCount() >= 2);
        QCOMPARE(c.find(QStringLiteral("palabra1")).page, 0); // wrapped lines hold several words
        const auto ts = c.texts();
        // The blank after the number matters: without it "palabra10" to "palabra19" would match
        // too.
        const auto first = std::find_if(ts.begin(), ts.end(), [](auto &t) { return t.text.startsWith(QLatin1String("palabra1 ")); });
        QVERIFY(first != ts.end());
        QCOMPARE(first->page, 1);
        const auto last = std::find_if(ts.begin(), ts.end(), [](auto &t) { return t.text.endsWith(QLatin1String("palabra60")); });
        QVERIFY(last != ts.end());
        QVERIFY(last->page >= 2);
        // The continuation starts again at the item's y; page 1 carries the word.
        const auto p2 = c.textsOnPage(2);
        QVERIFY(std::any_of(p2.begin(), p2.end(), [](auto &t) { return t.text.startsWith(QLatin1String("palabra")) && std::fabs(t.y - 1850 * 0.0055) < 1e-6; }));
        QCOMPARE(c.find(QStringLiteral("PASAN")).page, 1);
        // Every word printed exactly once.
        QString all;
        // Lines are joined in the order they were drawn, across the pages, so the comparison
        // checks the order of the words as well as their number.
        for (const auto &t : ts)
            if (t.text.startsWith(QLatin1String("palabra"))) all += t.text + QLatin1Char(' ');
        QCOMPARE(all.trimmed(), palabras.join(QLatin1Char(' ')));
    }

    void lineMemoAcrossPages()
    {
        // A line memo of 6 wrapped lines on the 9th of 10 lines: 2 lines on page 1, 4 on page 2,
        // and the next row below it.
        Formato f = base();
        DatoFormato obs = dato(QStringLiteral("OBSERVACIONES ITEM"), 300, 500, QStringLiteral("S"));
        // A column of 80 units is so narrow that every word takes a line of its own, which is why
        // the tests can look for single words as whole texts.
        obs.lon = 8;
        f.datos << obs;
        VocabularioFilas v = filas(10);
        QStringList palabras;
        for (int i = 1; i <= 6; ++i) palabras << QStringLiteral("renglonlargo%1").arg(i);
        // Index 8 is the ninth row, at 500 + 8 * 40 = 820, which leaves room on the page for the
        // memo's first two lines.
        v.lineas[8].insert(QStringLiteral("OBSERVACIONES ITEM"), Valor::memo(palabras.join(QLatin1Char(' '))));
        OpcionesMotor o;
        o.anclas_pasan = {QStringLiteral("TOTAL FACTURA")};
        RecordingCanvas c;
        MotorImpresion(f, v, o).imprima(c);
        QCOMPARE(c.pageCount(), 2);
        QCOMPARE(c.find(QStringLiteral("renglonlargo2")).page, 1);
        // The second memo line takes the tenth and last place, 860 units. The memo uses up row
        // places, so ART10 no longer fits on page 1 although there are just ten rows.
        QVERIFY(near(c.find(QStringLiteral("renglonlargo2")).y, (500 + 9 * 40) * 0.0055));
        QCOMPARE(c.find(QStringLiteral("renglonlargo3")).page, 2);
        QVERIFY(near(c.find(QStringLiteral("renglonlargo3")).y, 500 * 0.0055));
        QCOMPARE(c.find(QStringLiteral("ART10")).page, 2);
        // The four remaining memo lines take places 0 to 3 of the new page, so ART10 goes to the
        // fifth, at 660 units.
        QVERIFY(near(c.find(QStringLiteral("ART10")).y, (500 + 4 * 40) * 0.0055));
        QCOMPARE(c.find(QStringLiteral("PASAN")).page, 1);
    }

    void itemBelowALineMemo()
    {
        // A line's items beside a 3-line memo stay on its line; an item placed below the memo
        // follows the memo's last line, and the next row starts below both.
        Formato f = base();
        DatoFormato obs = dato(QStringLiteral("OBSERVACIONES ITEM"), 300, 500, QStringLiteral("S"));
        obs.lon = 8;
        // LOTE is 20 units lower than the memo's start, enough for it to count as an item below
        // the memo and not beside it.
        f.datos << obs << dato(QStringLiteral("LOTE"), 300, 520, QStringLiteral("S"));
        VocabularioFilas v = filas(3);
        v.lineas[0].insert(QStringLiteral("OBSERVACIONES ITEM"), Valor::memo(QStringLiteral("renglonlargo1 renglonlargo2 renglonlargo3")));
        v.lineas[0].insert(QStringLiteral("LOTE"), Valor::txt(QStringLiteral("LOTE-A")));
        RecordingCanvas c;
        MotorImpresion(f, v, OpcionesMotor{}).imprima(c);
        QVERIFY(near(c.find(QStringLiteral("ART1")).y, 500 * 0.0055));
        QVERIFY(near(c.find(QStringLiteral("renglonlargo3")).y, (500 + 2 * 40) * 0.0055));
        // The three memo lines end two steps down, and LOTE keeps its 20 units below that: 520 +
        // 80 = 600.
        QVERIFY(near(c.find(QStringLiteral("LOTE-A")).y, (520 + 2 * 40) * 0.0055));
        // The next row starts after three steps, at 620, one for each memo line.
        QVERIFY(near(c.find(QStringLiteral("ART2")).y, (500 + 3 * 40) * 0.0055));
    }

    void photoOnALine()
    {
        // A line's article photo: DAFO_LONG units wide and DAFO_FSIZE units high, at the line's offset.
        Formato f = base();
        DatoFormato foto = dato(QStringLiteral("ARTICULO FOTO"), 200, 500, QStringLiteral("S"));
        foto.lon = 100;
        foto.fsize = 60;
        f.datos << foto;
        VocabularioFilas v = filas(2);
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        Valor p = Valor::imagenDe(img);
        // Makes the item's fsize serve as the height of the picture in layout units and not as a
        // font size.
        p.alto_del_tamano = true;
        v.lineas[1].insert(QStringLiteral("ARTICULO FOTO"), p);
        RecordingCanvas c;
        MotorImpresion m(f, v, OpcionesMotor{});
        m.imprima(c);
        const auto &ops = c.pages().first().ops;
        const auto it = std::find_if(ops.begin(), ops.end(), [](auto &op) { return op.kind == CanvasOp::Image; });
        QVERIFY(it != ops.end());
        // The photo is on the second row, so its top is one step down, at 540 units.
        QVERIFY(near(it->y1, (500 + 40) * m.escala_y()));
        QVERIFY(near(it->y2 - it->y1, 60 * m.escala_y()));
        QVERIFY(near(it->x2 - it->x1, 100 * m.escala_x()));
    }

    void cutAndJustify_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ini");
        QTest::addColumn<int>("lon");
        QTest::addColumn<QString>("cortar");
        QTest::addColumn<QString>("just");
        QTest::addColumn<QString>("expected");
        // The text has 51 characters, and HHHHH fills positions 36 to 40. An exact cut at 40 keeps
        // that group, while a word cut goes back to the blank at 35 and leaves 34 characters.
        const QString s45 = QStringLiteral("AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHHH IIIIIIIIII"); // blank at 35
        QTest::newRow("length 0 prints nothing") << "ABCDEFGH" << 1 << 0 << "S" << "" << "";
        // The start counts from 1, so 3 with a length of 4 takes characters 3 to 6.
        QTest::newRow("ini 3 lon 4") << "ABCDEFGH" << 3 << 4 << "S" << "" << "CDEF";
        // A start below 1 is taken as 1 and does not shorten the result.
        QTest::newRow("ini below 1") << "ABCDEFGH" << 0 << 3 << "S" << "" << "ABC";
        QTest::newRow("word cut at last blank 34..40") << s45 << 1 << 40 << "N" << "" << s45.left(34);
        // With no blank near the end to go back to, a word cut falls back to the exact length.
        QTest::newRow("word cut without blank") << QString(45, QLatin1Char('x')) << 1 << 40 << "N" << "" << QString(40, QLatin1Char('x'));
        QTest::newRow("exact cut") << s45 << 1 << 40 << "S" << "" << s45.left(40);
        // The text is 5 characters short of 40, and all 5 go into its only gap, which grows from
        // one blank to six.
        QTest::newRow("justify 35 to 40") << QStringLiteral("AAAAA BBBBBBBBBBBBBBBBBBBBBBBBBBBBB") << 1 << 40 << "S" << "A"
                                          << QStringLiteral("AAAAA      BBBBBBBBBBBBBBBBBBBBBBBBBBBBB");
        // A text of 30 characters is too far from the length of 40 to be stretched, so it stays as
        // it is.
        QTest::newRow("justify 30 not padded") << QStringLiteral("AAAAA BBBBBBBBBBBBBBBBBBBBBBBB") << 1 << 40 << "S" << "A"
                                               << QStringLiteral("AAAAA BBBBBBBBBBBBBBBBBBBBBBBB");
        // There is no gap to widen, so the text is returned unchanged, without padding at either
        // end.
        QTest::newRow("justify without blank") << QString(38, QLatin1Char('z')) << 1 << 40 << "S" << "A" << QString(38, QLatin1Char('z'));
    }
    void cutAndJustify()
    {
        QFETCH(QString, text);
        QFETCH(int, ini);
        QFETCH(int, lon);
        QFETCH(QString, cortar);
        QFETCH(QString, just);
        QFETCH(QString, expected);
        DatoFormato d;
        d.ini = ini;
        d.lon = lon;
        d.cortar = cortar;
        d.justifica = just;
        QCOMPARE(MotorImpresion::corte(text, d, OpcionesMotor()), expected);
    }

    void numberFormats_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("formato");
        // The type travels as an int, which QtTest can store without registering the enum, and the
        // test casts it back.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no decimals") << "1234.56" << "0" << int(Valor::Numero) << "1,235";
        // A format that cannot be read as a number of decimals gives two, the same as an empty
        // one.
        QTest::newRow("not an integer") << "1234.56" << "x" << int(Valor::Numero) << "1,234.56";
        QTest::newRow("empty format") << "1234.5" << "" << int(Valor::Numero) << "1,234.50";
        QTest::newRow("three decimals") << "1234.5" << "3" << int(Valor::Numero) << "1,234.500";
        QTest::newRow("money") << "1234.5" << "2" << int(Valor::Moneda) << "$1,234.50";
        // The sign goes before the currency mark, not between the mark and the digits.
        QTest::newRow("negative money") << "-1234.5" << "2" << int(Valor::Moneda) << "-$1,234.50";
        // As a double, 1.005 is slightly under its decimal value, and plain binary rounding would
        // give 1.00. The expected 1.01 requires rounding by the decimal digits.
        QTest::newRow("half up") << "1.005" << "2" << int(Valor::Numero) << "1.01";
        // Percentages have no thousands separator, unlike numbers and money.
        QTest::newRow("percentage") << "1234.5" << "1" << int(Valor::Porcentaje) << "1234.5%";
        QTest::newRow("2.5 means 2") << "1" << "2.5" << int(Valor::Numero) << "1.00";
        // Texts printed from their own digits (already at the printed decimals) and the ones
        // that go through the rounding print alike.
        QTest::newRow("row's four decimals") << "1234567.5000" << "2" << int(Valor::Numero) << "1,234,567.50";
        QTest::newRow("blanks, sign and leading zeros") << " +0012.5 " << "2" << int(Valor::Numero) << "12.50";
        QTest::newRow("no integer digits") << ".5" << "1" << int(Valor::Numero) << "0.5";
        // A value that prints as zero loses its sign, whether it was zero from the start or became
        // so by rounding, as in the next case.
        QTest::newRow("negative zero") << "-0.0000" << "2" << int(Valor::Moneda) << "$0.00";
        QTest::newRow("negative below the decimals") << "-0.001" << "2" << int(Valor::Numero) << "0.00";
        QTest::newRow("three digits") << "-999" << "0" << int(Valor::Numero) << "-999";
        QTest::newRow("four digits") << "1000" << "0" << int(Valor::Numero) << "1,000";
        // The fifteenth digit is a 5 followed by a 6, so it rounds up to 6 and a zero fills the
        // last place.
        QTest::newRow("sixteen digits: fifteen kept") << "1234567890123456" << "0" << int(Valor::Numero) << "1,234,567,890,123,460";
        QTest::newRow("exponent") << "1e3" << "2" << int(Valor::Numero) << "1,000.00";
        // Text that is not a number prints as zero here; it is neither copied through nor left
        // blank.
        QTest::newRow("not a number") << "abc" << "2" << int(Valor::Numero) << "0.00";
    }
    void numberFormats()
    {
        QFETCH(QString, value);
        QFETCH(QString, formato);
        QFETCH(int, tipo);
        QFETCH(QString, expected);
        QCOMPARE(MotorImpresion::numero(value, formato, Valor::Tipo(tipo)), expected);
    }

    void zerosAndEmptyNumbers()
    {
        Formato f = base();
        VocabularioFilas v = filas(1);
        v.lineas[0].insert(QStringLiteral("CANT"), Valor::numero(0.0));
        // A money value without digits. It must leave its place blank and not turn into "$0.00".
        v.cabecera.insert(QStringLiteral("TOTAL FACTURA"), Valor::moneda(QString()));
        OpcionesMotor o;
        o.imprimir_ceros = false;
        RecordingCanvas c;
        MotorImpresion(f, v, o).imprima(c);
        QCOMPARE(c.find(QStringLiteral("0")).page, 0);
        QCOMPARE(c.find(QStringLiteral("$0.00")).page, 0);
        // The same layout and rows are printed again on a new canvas, so this option alone
        // accounts for the zero that now appears.
        o.imprimir_ceros = true;
        RecordingCanvas c2;
        MotorImpresion(f, v, o).imprima(c2);
        QCOMPARE(c2.find(QStringLiteral("0")).page, 1);
    }

    // Below 0.00005 a number does not print when zeros are left out, whatever way its text is written.
    void zeroTexts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("printed");
        QTest::newRow("four zero decimals") << "0.0000" << false;
        QTest::newRow("negative zero") << "-0" << false;
        QTest::newRow("fifth decimal below half") << "0.00004" << false;
        QTest::newRow("fifth decimal past half") << "-0.00006" << true;
        QTest::newRow("fourth decimal") << "0.0001" << true;
        // The integer part is enough to print it, even though the only decimal digit lies beyond
        // the fourth place.
        QTest::newRow("integer and far decimal") << "10.00001" << true;
        QTest::newRow("exponent below") << "1e-5" << false;
        QTest::newRow("exponent above") << "1e-4" << true;
        QTest::newRow("blanks") << " 7 " << true;
        QTest::newRow("no integer digits") << ".5" << true;
        // Text that cannot be read as a number is treated as zero and left out.
        QTest::newRow("not a number") << "abc" << false;
    }
    void zeroTexts()
    {
        QFETCH(QString, value);
        QFETCH(bool, printed);
        VocabularioFilas v = filas(1);
        v.lineas[0].insert(QStringLiteral("CANT"), Valor::numero(value));
        OpcionesMotor o;
        o.imprimir_ceros = false;
        RecordingCanvas c;
        MotorImpresion(base(), v, o).imprima(c);
        const QList<RecordingCanvas::Text> t = c.texts();
        // Looks for the item by name and not by its text: CANT has no decimals, so 0.0001 is
        // printed but shows as "0".
        QCOMPARE(std::any_of(t.cbegin(), t.cend(), [](const RecordingCanvas::Text &x) { return x.item == QLatin1String("CANT"); }),
                 printed);
    }

    void accountingBlockAndStamp()
    {
        Formato f = base();
        // The item repeats but its name is absent from the ordinary rows, so its values come from
        // the accounting lines alone.
        f.datos << dato(QStringLiteral("CUENTA CONTABLE"), 100, 1200, QStringLiteral("S"));
        VocabularioFilas v = filas(1);
        // Twelve lines, 14350 to 143511, are more than one page takes and force a second page.
        for (int i = 0; i < 12; ++i)
            v.contables[QStringLiteral("C")] << QHash<QString, Valor>{{QStringLiteral("CUENTA CONTABLE"), Valor::txt(QStringLiteral("1435%1").arg(i))}};
        QTemporaryDir dir;
        QImage stamp(10, 10, QImage::Format_RGB32);
        stamp.fill(Qt::red);
        // The stamp is given to the engine as a file path, so the temporary directory has to last
        // until the print is done.
        const QString file = dir.filePath(QStringLiteral("anulado.bmp"));
        QVERIFY(stamp.save(file));
        OpcionesMotor o;
        // Sections print in the order listed. The vocabulary has accounting lines under "C" and
        // none under "N", so ContableN adds nothing.
        o.secciones = {Seccion::Encabezado, Seccion::Detalle, Seccion::ContableC, Seccion::ContableN, Seccion::Cierre};
        o.marcas_agua = {file};
        RecordingCanvas c;
        MotorImpresion(f, v, o).imprima(c);
        // A page holds NROITEMS - 1 accounting lines, starting one line below the item.
        QCOMPARE(c.pageCount(), 2);
        // With ten rows to a page, nine accounting lines fit: 14350 to 14358 on page 1, and the
        // rest from 14359 on page 2.
        QCOMPARE(c.find(QStringLiteral("14358")).page, 1);
        QCOMPARE(c.find(QStringLiteral("14359")).page, 2);
        QVERIFY(near(c.find(QStringLiteral("14350")).y, (1200 + 40) * 0.0055));
        // The stamp is the first thing drawn on every page.
        for (const CanvasPage &p : c.pages()) {
            // Font and pen entries set state without drawing, so they may come before the stamp
            // and are skipped.
            auto it = std::find_if(p.ops.begin(), p.ops.end(), [](auto &op) { return op.kind != CanvasOp::Font && op.kind != CanvasOp::Pen; });
            QVERIFY(it != p.ops.end() && it->kind == CanvasOp::Image);
            QVERIFY(near(it->y2, 1200 * 0.0055)); // down to the lowest printed item
        }
    }

    void carryLineAnchors_data()
    {
        QTest::addColumn<bool>("conTotalFactura");
        QTest::addColumn<QString>("imprimeTotalFactura");
        QTest::addColumn<int>("pasanX"); // -1: no carry line
        // The word stands 100 units left of its anchor: 1300 gives 1200, and TOTAL A PAGAR at 1000
        // gives 900.
        QTest::newRow("TOTAL FACTURA printed") << true << "S" << 1200;
        // An anchor that is in the layout but not printed still counts as the anchor. The engine
        // does not move on to TOTAL A PAGAR, so there is no carry line at all.
        QTest::newRow("TOTAL FACTURA not printed: none") << true << "N" << -1;
        QTest::newRow("TOTAL A PAGAR in its place") << false << "S" << 900;
    }
    void carryLineAnchors()
    {
        QFETCH(bool, conTotalFactura);
        QFETCH(QString, imprimeTotalFactura);
        QFETCH(int, pasanX);
        Formato f = base();
        for (DatoFormato &d : f.datos)
            if (d.dato == QLatin1String("TOTAL FACTURA")) d.imprime = imprimeTotalFactura;
        // Removes the item from the layout altogether, which is a different case from having it
        // with imprime "N".
        if (!conTotalFactura) f.datos.erase(std::remove_if(f.datos.begin(), f.datos.end(), [](auto &d) { return d.dato == QLatin1String("TOTAL FACTURA"); }), f.datos.end());
        DatoFormato pagar = dato(QStringLiteral("TOTAL A PAGAR"), 1000, 1100, QStringLiteral("N"), QStringLiteral("S"));
        f.datos << pagar;
        // 15 rows need a second page; without one there would be no carry line to look for.
        VocabularioFilas v = filas(15);
        RecordingCanvas c;
        MotorImpresion(f, v, VariantesMotor::factura(true)).imprima(c);
        const auto p = c.find(QStringLiteral("PASAN"));
        if (pasanX < 0) {
            QCOMPARE(p.page, 0);
        } else {
            QCOMPARE(p.page, 1);
            QVERIFY(near(p.x, pasanX * 0.0057));
        }
        // The invoice prints a text item without length whole; the stock documents print nothing.
        DatoFormato sin;
        // Clears the length, which is not the same as a length of 0: zero prints nothing under the
        // default options, while a missing length depends on the variant.
        sin.lon.reset();
        QCOMPARE(MotorImpresion::corte(QStringLiteral("ABC"), sin, VariantesMotor::factura(true)), QStringLiteral("ABC"));
        QCOMPARE(MotorImpresion::corte(QStringLiteral("ABC"), sin, VariantesMotor::inventario()), QString());
    }

    void sourcesWalkedInStep()
    {
        // A receipt: paid documents (5 rows) and means of payment (2 rows) side by side.
        struct Recibo : VocabularioDocumento
        {
            Valor encabezado(const QString &, const ContextoImpresion &) override { return {}; }
            int fuentes() const override { return 2; }
            int filas(int f) const override { return f == 0 ? 5 : 2; }
            // Ties each item to the source it reads, and with it to the row count at which that
            // item stops.
            int fuente_de(const QString &n) const override { return n == QLatin1String("FORMA PAGO") ? 1 : 0; }
            Valor detalle(const QString &n, const ContextoImpresion &c) override
            {
                // Rows count from 0, so the texts are D1 to D5 and F1 to F2, and they do not start
                // again on a new page.
                return Valor::txt(n.left(1) + QString::number(c.fila + 1));
            }
        } v;
        Formato f = base();
        // Three lines per page: the longer source, with 5 rows, sets the number of pages at 2,
        // while the shorter one ends on the first.
        f.nroitems = 3;
        f.datos = {dato(QStringLiteral("DOCUMENTO"), 100, 500, QStringLiteral("S")),
                   dato(QStringLiteral("FORMA PAGO"), 800, 500, QStringLiteral("S"))};
        RecordingCanvas c;
        MotorImpresion(f, v).imprima(c);
        QCOMPARE(c.pageCount(), 2);
        QCOMPARE(c.find(QStringLiteral("D4")).page, 2);
        QVERIFY(near(c.find(QStringLiteral("D4")).y, 500 * 0.0055)); // first line of the new page
        QCOMPARE(c.find(QStringLiteral("F2")).page, 1);
        QCOMPARE(c.find(QStringLiteral("F3")).page, 0); // an exhausted source prints nothing
        // Replacing the items left the fixed elements of the base layout in place, so its header
        // text prints on page 2 as well.
        QCOMPARE(c.textsOnPage(2).size(), 3); // D4, D5 and the fixed text of the header
    }

    // The banded report marks what drew each text: a cell its field and row, a sum its field (a
    // group's "KEY/FIELD"), each value inside a title or band text its parameter or field, placed
    // where it is drawn; a named text is the print's own words; a text cell is cut where it would reach the next text.
    void bandedReportMarksItsFields()
    {
        ReporteBandas r = ReporteBandas::desde_json(R"({"titulo": "{Empresa}", "textos": {"Empresa": "ACME"},
            "subtitulos": ["Factura {PREF}-{NUMERO}"],
            "bandas": [{"nombre": "G", "clave": "GRUPO", "encabezado": "Grupo {GRUPO}", "pie": "Total {GRUPO}"}],
            "columnas": [{"titulo": "Descripción", "campo": "DES", "ancho": 1.0},
                         {"titulo": "Total", "campo": "TOTAL", "ancho": 1.2, "alineacion": "derecha", "decimales": 2, "suma": true}],
            "pie": "Total factura: {TOTALFAC}"})");
        r.parametros = {{"PREF", "FI"}, {"NUMERO", "0000001"}, {"TOTALFAC", "1,500.00"}};
        RecordingCanvas c;
        // Both rows share the group A, so there is one group head and foot, and the group sum
        // equals the report sum, 1,500.00.
        r.dibuje(c, {{{"GRUPO", "A"}, {"DES", "TORNILLO HEXAGONAL DE ACERO INOXIDABLE"}, {"TOTAL", 1000.0}},
                     {{"GRUPO", "A"}, {"DES", "ARANDELA"}, {"TOTAL", 500.0}}});
        QStringList marcas;
        RecordingCanvas::Text cortado;
        for (const auto &t : c.pieces()) {
            if (t.item.isEmpty()) continue;
            // Where the long description is cut depends on the width of the font, so it is set
            // aside and checked by position further down, not by its exact text.
            if (t.item == QLatin1String("DES") && t.row == 0) cortado = t;
            else marcas << QStringLiteral("%1 %2 %3").arg(t.item).arg(t.row).arg(t.text);
        }
        // Row -1 marks texts that belong to no data row, such as titles, group bands and sums. The
        // list also fixes the drawing order: subtitle, group head, rows, group foot and sum,
        // report sum, foot.
        QCOMPARE(marcas, (QStringList{"PREF -1 FI", "NUMERO -1 0000001", "GRUPO -1 A", "TOTAL 0 1,000.00", "DES 1 ARANDELA",
                                      "TOTAL 1 500.00", "GRUPO -1 A", "GRUPO/TOTAL -1 1,500.00", "TOTAL -1 1,500.00",
                                      "TOTALFAC -1 1,500.00"}));
        // The texts stay whole; their pieces sit where the whole text is drawn.
        const auto sub = c.find("Factura FI-0000001");
        QVERIFY(sub.page == 1 && sub.item.isEmpty() && sub.fields.size() == 2);
        QVERIFY(c.find("ACME").page == 1 && c.find("ACME").fields.isEmpty());
        for (const auto &t : c.pieces())
            if (t.item == QLatin1String("NUMERO")) {
                // Text width depends on the current font, so the subtitle's font has to be set
                // before measuring the words that come before the number.
                c.setFont(sub.font, sub.size);
                QVERIFY(std::fabs(t.x - (sub.x + c.textWidth("Factura FI-"))) < 1e-9);
            }
        // The long description runs into the blank part of the next column, and stops short of its figure.
        QVERIFY(cortado.text.endsWith(QStringLiteral("…")));
        c.setFont(cortado.font, cortado.size);
        const double fin = cortado.x + c.textWidth(cortado.text);
        // The first column is 1.0 inch wide from the margin, so this shows that the text goes past
        // its own column.
        QVERIFY(fin > r.margen + 1.0);
        const auto cifra = c.find("1,000.00");
        // The figure is right-aligned and its x is the right edge, so taking away its width gives
        // the left edge that the description must not reach.
        QVERIFY(fin < cifra.x - c.textWidth("1,000.00"));
    }

    void snapshotRoundTrip()
    {
        Formato f = base();
        VocabularioFilas v = filas(25);
        RecordingCanvas c;
        MotorImpresion(f, v).imprima(c);
        RecordingCanvas back;
        // load() takes the bytes made by save() and rebuilds the pages on an empty canvas. 25 rows
        // give several pages, so the page breaks go through the trip as well.
        QVERIFY(back.load(c.save()));
        QCOMPARE(back.pageCount(), c.pageCount());
        QCOMPARE(back.texts().size(), c.texts().size());
        // Bytes that are not a snapshot must be refused with false.
        QVERIFY(!back.load(QByteArray("basura")));
    }
};

// Creates the Qt application object that fonts and painting need, then runs the slots. The moc
// file is included after it because the class with Q_OBJECT is declared in this .cpp and not in a
// header.
QTEST_MAIN(TstMotorImpresion)
#include "tst_motorimpresion.moc"
