// The sales-invoice print on the demo company: its calculated columns, its vocabularies, the
// line walk with pages, carry word, memos and origin items, the accounting block, the QR text
// and symbol, a real PDF, and the posting of the demo invoices.

#include "tests/support/impresion.h"
#include "tests/support/entorno.h"
#include "tests/support/lectorcodigos.h"
#include "accounting/contabilizacion.h"
#include "invoicing/dmfact.h"
#include "platform/canvas.h"
#include "invoicing/imprfactura.h"
#include "printing/definicionformato.h"
#include "printing/sistemareporte.h"
#include "invoicing/ui/imprfactura.h"

#include <QCheckBox>
#include <QProcess>
#include <QtTest>

// Checks the sales-invoice print from the calculated columns up to the finished PDF, together with
// the posting whose voucher it prints. The usual path is to change the demo data by SQL, load an
// ImprFactura with cargue(), and then ask it for single values or let it draw on a
// RecordingCanvas, which remembers text, page and position. Data and the currency choice must be
// in place before cargue(). The base class supplies the database, settings and recorded dialogs,
// which are set up afresh for each test; QObject has to stay the first base, as moc requires.
class TstImprFactura : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;

    // Reads a single value through the program's own connection, the one the code under test uses.
    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }

    // A copy of the demo layout FE under another prefix, with its line count and pages setting.
    void formato(const QString &prefijo, int items, const QString &paginas = QStringLiteral("S"))
    {
        // Prefix, line count and page setting are parameters in the select list; the rest is taken
        // from the FE row. A small line count lets a test force a page break with few rows.
        sql(QStringLiteral("INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, "
                           "FORM_FONT, FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL, FORM_HORIZ) SELECT TIDO_COD, ?, FORM_IMPRE, ?, ?, "
                           "FORM_ENTRELINEA, FORM_FONT, FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL, FORM_HORIZ FROM FORMATOS "
                           "WHERE TIDO_COD = 31 AND PREF_PRE = 'FE'"),
            {prefijo, items, paginas});
        // Only the data items are copied. The drawn elements in FORMATO_LINEAS are left out, so
        // the copies print none of the FE layout's fixed elements.
        sql(QStringLiteral("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, "
                           "DAFO_LONG, DAFO_FORMATO, DAFO_REPITE, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM, DAFO_JUSTIFICA) "
                           "SELECT TIDO_COD, ?, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, DAFO_LONG, DAFO_FORMATO, "
                           "DAFO_REPITE, DAFO_FSIZE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM, DAFO_JUSTIFICA FROM FORMATO_DATOS "
                           "WHERE TIDO_COD = 31 AND PREF_PRE = 'FE'"),
            {prefijo});
    }
    // Adds one more item to a layout made by formato(). It is numbered 100, and two added items
    // may share that number, as the instalment test does.
    void item(const QString &prefijo, const QString &nombre, int x, int y, int lon, const QString &repite)
    {
        sql(QStringLiteral("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_LONG, "
                           "DAFO_REPITE, DAFO_LIQUIDA, DAFO_ITEM) VALUES (31, ?, ?, 'S', ?, ?, ?, ?, 'N', 100)"),
            {prefijo, nombre, x, y, lon, repite});
    }
    // Posts an invoice and turns its pending posting into the voucher; the voucher's consecutive.
    int contabilice(int id, const QString &prefijo)
    {
        const int interfaz = fact->abre_interfaz(31, prefijo, true);
        // Gives 0 when nothing was left to post. That 0 is passed on without trying to make a
        // voucher, so callers only test for a result above 0.
        const int idcnt = fact->contabilice_factura(id, interfaz, QDate(2026, 12, 10));
        return idcnt ? Tcontabilizacion::contabiliza_pendiente(idcnt) : 0;
    }
    // The texts drawn on one page, counted from 1, in a plain list so that tests can use
    // contains() and count().
    static QStringList textos(const RecordingCanvas &c, int pagina)
    {
        QStringList l;
        for (const auto &t : c.textsOnPage(pagina)) l << t.text;
        return l;
    }
    QString pdf_texto(const QString &archivo)
    {
        // A PDF that can't be read becomes an empty text, which makes the counts in the caller
        // fail.
        return texto_pdf(archivo).value_or(QString());
    }

private slots:
    void init()
    {
        abra_entorno(20, true);
        fact = std::make_unique<Tfdmfact>();
        // These hooks are static and outlive a test object, so they are cleared before each test.
        Tcontabilizacion::revisar = nullptr;
        Tcontabilizacion::preguntar_interfaz = nullptr;
        // Drops what was shown during the set-up. Several tests demand an empty list of notices,
        // or a list with exactly one.
        limpie_dialogos();
    }
    void cleanup()
    {
        // The invoicing module goes before the environment it was created in.
        fact.reset();
        cierre_entorno();
    }

    // Each row gives the fetched columns of one invoice line and just those calculated columns
    // that it checks; missing input columns are part of the test.
    void columnasCalculadas_data()
    {
        QTest::addColumn<QVariantMap>("fila");
        QTest::addColumn<bool>("adicionales");
        QTest::addColumn<QVariantMap>("esperado");
        // With quantity 0 nothing is divided: the consumption tax stays at 100 as its own unit
        // value, and the net price with all taxes is 50, without that 100.
        QTest::newRow("cantidad 0") << QVariantMap{{"CANT", 0.0}, {"CONSUMO", 100.0}, {"PRNETO", 50.0}, {"ANCHO", 10.0}}
                                    << false
                                    << QVariantMap{{"CONSUMOUNIT", 100.0}, {"NETOMASIVA", 50.0}, {"NETOMASIMPTOS", 50.0}, {"VOLUMEN", 0.0}};
        // Per unit: 100 / 3 rounded to four decimals is 33.3333, the price with VAT is 10 + 6 / 3
        // = 12, and both together give 45.3333.
        QTest::newRow("cantidad 3") << QVariantMap{{"CANT", 3.0}, {"CONSUMO", 100.0}, {"PRNETO", 10.0}, {"IVAITMONTO", 6.0}}
                                    << false
                                    << QVariantMap{{"CONSUMOUNIT", 33.3333}, {"NETOMASIVA", 12.0}, {"NETOMASIMPTOS", 45.3333}};
        // The line discounts add up to 30 + 5 + 6 + 7 = 48. The net subtotal is 1000 - 50 + 20 -
        // 48 = 922, and the line's subtotal before discount is 100 + 48 = 148.
        QTest::newRow("descuentos adicionales")
            << QVariantMap{{"CANT", 1.0}, {"SUBTOTAL", 1000.0}, {"DTOMONTO", 50.0}, {"ADICIONAL", 20.0}, {"DTOITMONTO", 30.0},
                           {"DTOIT1M", 5.0}, {"DTOIT2M", 6.0}, {"DTOIT3M", 7.0}, {"SUBTOTIT", 100.0}}
            << true << QVariantMap{{"SUBTOTALNETO", 922.0}, {"SUBTMASDTO", 1000.0}, {"SUBTOTITLSINDTO", 148.0}};
        // 100 × 50 × 20 × 2 = 200,000, divided by 1,000,000 gives 0.2. With a single row the sum
        // over the rows is the same figure.
        QTest::newRow("volumen") << QVariantMap{{"CANT", 2.0}, {"ANCHO", 100.0}, {"ALTO", 50.0}, {"LARGO", 20.0}} << false
                                 << QVariantMap{{"VOLUMEN", 0.2}, {"SUMVOLUMEN", 0.2}};
        // The total without consumption tax starts from the subtotal, 500 - 40 = 460, while the
        // total without the extra starts from the invoice total, 600 - 25 = 575.
        QTest::newRow("sin descuento de linea") << QVariantMap{{"CANT", 2.0}, {"SUBTOTAL", 500.0}, {"TOTALFAC", 600.0}, {"EXTRA", 25.0},
                                                               {"TOTCONSUMO", 40.0}}
                                                << false
                                                << QVariantMap{{"SUBTOTALNETO", 500.0}, {"SUBTMASDTO", 500.0},
                                                               {"TOTALSINEXTRA", 575.0}, {"TOTALSINCONS", 460.0},
                                                               {"SUMCANT", 2.0}};
    }
    void columnasCalculadas()
    {
        QFETCH(QVariantMap, fila);
        QFETCH(bool, adicionales);
        QFETCH(QVariantMap, esperado);
        QList<FilaImpresion> filas{FilaImpresion::de(fila)};
        // Works on the list in place and adds the new columns to its rows. The list has one row
        // here, so sums equal that row's own values.
        ImprFactura::calcule(filas, adicionales);
        // qFuzzyCompare does not work when one side is 0, and some expected values are 0, so 1 is
        // added to both. Its tolerance is tiny: 33.3333 has to be really rounded, an unrounded
        // third would fail.
        for (auto it = esperado.constBegin(); it != esperado.constEnd(); ++it)
            QVERIFY2(qFuzzyCompare(1.0 + filas.first().value(it.key()).toDouble(), 1.0 + it.value().toDouble()),
                     qPrintable(it.key() + QLatin1Char('=') + filas.first().value(it.key()).toString()));
    }

    // The rows of a reading: values by index, by name and by column handle, nulls, texts of every
    // length, a name returned twice, the blob read at fetch; rows of a message too large for the
    // compact copy keep it whole and read the same.
    void filasDeUnaLectura_data()
    {
        QTest::addColumn<int>("ancho");
        // Only the declared width of the text columns changes between the two rows; the texts
        // themselves stay under 40 characters. The width alone decides how large the fetched
        // message is.
        QTest::newRow("compacta") << 40;
        QTest::newRow("mensaje entero") << 30000;
    }
    void filasDeUnaLectura()
    {
        QFETCH(int, ancho);
        // RDB$DATABASE has exactly one row, so the union gives three: a text, an empty text and a
        // null, with K as 1, 2 and 3. The other columns are computed from K to make the expected
        // values easy to derive, and N is returned twice on purpose. arg() fills in the width at
        // all places of %1.
        const QString sql = QStringLiteral(
            "SELECT CAST(T AS VARCHAR(%1)) AS TEXTO, CAST(NULL AS INTEGER) AS NADA, CAST('ab' AS CHAR(5)) AS FIJO, "
            "CAST(K * 1.5 AS NUMERIC(9, 2)) AS MONTO, DATEADD(K DAY TO DATE '2026-02-03') AS FECHA, "
            "CAST(T AS BLOB SUB_TYPE TEXT) AS MEMO, K AS N, K + 10 AS N, CAST(LPAD('', K * 7, 'x') AS VARCHAR(%1)) AS LARGO, "
            "CAST(LPAD('', K * 9, 'y') AS VARCHAR(%1)) AS OTRO FROM (SELECT 'uno' AS T, 1 AS K FROM RDB$DATABASE UNION ALL "
            "SELECT '', 2 FROM RDB$DATABASE UNION ALL SELECT CAST(NULL AS VARCHAR(3)), 3 FROM RDB$DATABASE) ORDER BY K").arg(ancho);
        QList<FilaImpresion> filas = FilaImpresion::lea(dm->Velmora, sql, {});
        QCOMPARE(filas.size(), 3);
        const QList<QVariant> textos{QStringLiteral("uno"), QString(), QVariant()};
        // A handle made once from the name and used on all the rows, instead of searching the name
        // on each.
        const ColumnaFila largo(QStringLiteral("LARGO"));
        for (int k = 0; k < 3; ++k) {
            const FilaImpresion &f = filas.at(k);
            // The second row has an empty text that must not read as null; only the third is null.
            // Comparing toString() alone would not tell the two apart.
            QCOMPARE(f.value(QStringLiteral("TEXTO")).isNull(), k == 2);
            QCOMPARE(f.value(QStringLiteral("TEXTO")).toString(), textos.at(k).toString());
            QVERIFY(f.value(QStringLiteral("NADA")).isNull());
            // A column that was fetched as null is still present, unlike a name that was never in
            // the result.
            QVERIFY(f.contains(QStringLiteral("NADA")));
            // CHAR(5) is padded with blanks by the database, so reading 'ab' shows that the
            // padding is taken off.
            QCOMPARE(f.value(QStringLiteral("FIJO")).toString(), QStringLiteral("ab"));
            QCOMPARE(f.value(QStringLiteral("MONTO")).toDouble(), 1.5 * (k + 1));
            QCOMPARE(f.value(QStringLiteral("FECHA")).toDate(), QDate(2026, 2, 4 + k));
            QCOMPARE(f.value(QStringLiteral("MEMO")).isNull(), k == 2);
            QCOMPARE(f.value(QStringLiteral("MEMO")).toString(), textos.at(k).toString());
            // Index 6, counted from 0, is the first N and gives K. By name the last N wins, K +
            // 10, as the next line checks.
            QCOMPARE(f.value(6).toInt(), k + 1);
            QCOMPARE(f.value(QStringLiteral("N")).toInt(), k + 11);
            QCOMPARE(f.value(largo).toString(), QString(7 * (k + 1), QLatin1Char('x')));
            QCOMPARE(f.value(QStringLiteral("OTRO")).toString(), QString(9 * (k + 1), QLatin1Char('y')));
            // The second argument is returned for a name the row does not have.
            QCOMPARE(f.value(QStringLiteral("NO HAY"), 5).toInt(), 5);
        }
        // Read through the writing access, a fetched value is the fetched one; a copy is a row of
        // its own; a name set on one row reads null on the others.
        FilaImpresion &f = filas[0];
        QCOMPARE(f[QStringLiteral("OTRO")].toString(), QStringLiteral("yyyyyyyyy"));
        // The copy is changed afterwards and f must keep "uno", so rows can't share a value that
        // one of them writes.
        FilaImpresion copia = f;
        copia[QStringLiteral("TEXTO")] = QStringLiteral("otro");
        f[QStringLiteral("NUEVO")] = 42;
        QCOMPARE(f.value(QStringLiteral("TEXTO")).toString(), QStringLiteral("uno"));
        QCOMPARE(copia.value(QStringLiteral("TEXTO")).toString(), QStringLiteral("otro"));
        QCOMPARE(f.value(QStringLiteral("NUEVO")).toInt(), 42);
        // A column added to one row may be known to the others, but it has no value there.
        QVERIFY(filas.at(1).value(QStringLiteral("NUEVO")).isNull());
        // The map joins fetched, null and added columns under their names. N can appear only once
        // in it, with the second value, 11.
        const QVariantMap m = f.mapa();
        QCOMPARE(m.value(QStringLiteral("N")).toInt(), 11);
        QCOMPARE(m.value(QStringLiteral("LARGO")).toString(), QStringLiteral("xxxxxxx"));
        QCOMPARE(m.value(QStringLiteral("NUEVO")).toInt(), 42);
        QVERIFY(m.contains(QStringLiteral("NADA")));
    }

    // Thirty lines on a layout of ten: three pages, the header on each, the carry word on the
    // first two, the closing items and the accounting block once, on the last.
    void treintaLineasEnTresPaginas()
    {
        // Posted before the print is loaded, because the accounting block prints the lines of the
        // voucher and would have nothing to show otherwise.
        QVERIFY(contabilice(102, QStringLiteral("FE")) > 0);
        ImprFactura p(dm->Velmora, 102);
        p.cargue();
        QCOMPARE(p.filas(0), 30);
        RecordingCanvas c;
        QVERIFY(p.dibuje(c, QStringLiteral("FE")));
        QCOMPARE(c.pageCount(), 3);
        for (int pagina = 1; pagina <= 3; ++pagina) {
            // QStringList::contains and count compare whole entries here, so a longer text that
            // merely includes the word does not count.
            const QStringList t = textos(c, pagina);
            QVERIFY2(t.contains(QStringLiteral("900555111")), qPrintable(QString::number(pagina)));
            QCOMPARE(t.count(QStringLiteral("PASAN")), pagina < 3 ? 1 : 0);
            QCOMPARE(t.contains(QStringLiteral("CLIENTES NACIONALES")), pagina == 3);
            QCOMPARE(t.contains(QStringLiteral("$1,937,380.00")), pagina == 3); // the closing totals
        }
        QCOMPARE(c.find(QStringLiteral("LINEA 01 ARTICULO DEMO 1")).page, 1);
        QCOMPARE(c.find(QStringLiteral("LINEA 30 ARTICULO DEMO 10")).page, 3);
        QCOMPARE(c.find(QStringLiteral("30")).page > 0, true);

        const QString archivo = env->root() + QStringLiteral("/FVFE2.PDF");
        // The same loaded object prints again, now to a real file, and has to give the same pages
        // as on the recording canvas.
        QCOMPARE(p.imprima(QStringLiteral("FE"), archivo), TrabajoImpresion::Impreso);
        const QString txt = pdf_texto(archivo);
        QCOMPARE(txt.count(QStringLiteral("PASAN")), 2);
        // The form feed after the last page would give an empty extra piece, so empty parts are
        // skipped to count pages.
        QCOMPARE(txt.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size(), 3);
        QCOMPARE(txt.count(QStringLiteral("FERRETERIA EL TORNILLO FELIZ")), 3);
        QCOMPARE(txt.count(QStringLiteral("CLIENTES NACIONALES")), 1);
        QVERIFY(txt.contains(QStringLiteral("LINEA 30")));
        // QFile::copy does not overwrite, so a file left by an earlier run has to go first. The
        // copy lies in the temporary folder, outside the test environment.
        QFile::remove(QDir::tempPath() + QStringLiteral("/velmora_factura30.pdf"));
        QFile::copy(archivo, QDir::tempPath() + QStringLiteral("/velmora_factura30.pdf"));
    }

    void vocabularioEncabezado()
    {
        // Changed before cargue(), so the print sees the new numbers. A short number is padded to
        // eight digits between the asterisks, 1234 to 00001234, and one of eight digits stays as
        // it is.
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_NUMERO = '1234', FACT_SUCURSAL = '02' WHERE FACT_ID = 101"));
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_NUMERO = '12345678' WHERE FACT_ID = 104"));
        ImprFactura a(dm->Velmora, 101), b(dm->Velmora, 104);
        a.cargue();
        b.cargue();
        const ContextoImpresion c;
        const auto texto = [&](ImprFactura &p, const char *n) { return p.encabezado(QString::fromLatin1(n), c).texto; };
        QCOMPARE(texto(a, "NUMERO COMPLETO BARRAS"), QStringLiteral("*FE00001234*"));
        QCOMPARE(texto(b, "NUMERO COMPLETO BARRAS"), QStringLiteral("*FV12345678*"));
        // Branch items: the invoice's customer branch, nothing for an invoice without one.
        QCOMPARE(texto(a, "CONTACTO SUCURSAL"), QStringLiteral("LUISA GÓMEZ"));
        // Nada means there is no value to print, which is not the same as an empty text; that is
        // why the type is compared and not the text.
        QCOMPARE(b.encabezado(QStringLiteral("CONTACTO SUCURSAL"), c).tipo, Valor::Nada);
        QCOMPARE(texto(a, "TERCERO DIRECCION"), QStringLiteral("CARRERA 15 # 93-40"));
        // A lookup without a row, and a name nobody knows, print nothing.
        QCOMPARE(a.encabezado(QStringLiteral("TIPO ENTREGA"), c).tipo, Valor::Nada);
        QCOMPARE(a.encabezado(QStringLiteral("NO ES UN DATO"), c).tipo, Valor::Nada);
        QCOMPARE(a.detalle(QStringLiteral("NO ES UN DATO"), c).tipo, Valor::Nada);
        // The company, or the user's branch.
        QCOMPARE(texto(a, "NOMBRE COMPANIA"), principal->nombre_compania);
        sql(QStringLiteral("UPDATE SUCURSALES SET SUCU_DIRECCION = 'CALLE 10 # 40-12' WHERE SUCU_ID = 1"));
        // Set after the invoice was loaded, and the next lines already give the branch's data: the
        // company items look at the current branch when they are asked for.
        dm->sucursal = 1;
        QCOMPARE(texto(a, "NOMBRE COMPANIA"), QStringLiteral("MEDELLIN CENTRO"));
        QCOMPARE(texto(a, "DIR COMPANIA"), QStringLiteral("CALLE 10 # 40-12"));
        // A branch without this value prints nothing; the company's own is not used in its place.
        QCOMPARE(a.encabezado(QStringLiteral("TELS COMPANIA"), c).tipo, Valor::Nada);
        dm->sucursal = 0;
        QCOMPARE(texto(b, "CONTADO/CREDITO"), QStringLiteral("CREDITO"));
        // The invoice's own terms, whatever its balance: credit unpaid (101, 102), credit in part
        // paid (104), cash (103).
        for (const auto &[id, terminos] : QList<std::pair<int, const char *>>{{101, "CREDITO"}, {102, "CREDITO"}, {103, "CONTADO"}}) {
            // Each invoice needs an object of its own, as the id is fixed in the constructor.
            ImprFactura p(dm->Velmora, id);
            p.cargue();
            QCOMPARE(texto(p, "CONTADO/CREDITO"), QString::fromLatin1(terminos));
            QCOMPARE(texto(p, "CONTADO CREDITO"), QString::fromLatin1(terminos));
        }
        QCOMPARE(texto(a, "FORMA PAGO DIAN"), QStringLiteral("Otro"));
        QCOMPARE(texto(a, "METODO PAGO DIAN"), QStringLiteral("Crédito"));
        QCOMPARE(texto(a, "NUMERO AUTORIZACION"), QStringLiteral("18764000000001 de 2026-01-01 del FE 1 al FE 5000"));
        QCOMPARE(texto(a, "PEDIDO"), QString());
        // Amounts of each VAT code, the excluded and the taxed bases.
        QCOMPARE(b.encabezado(QStringLiteral("SUMA TARIFA 2"), c).texto.toDouble(), 250000.0);
        // The figures belong together: 19% of 250,000 is the 47,500 of VAT below. The taxed base
        // is also 250,000, so the 72,000 under code 3 does not count towards it.
        QCOMPARE(b.encabezado(QStringLiteral("SUMA TARIFA 3"), c).texto.toDouble(), 72000.0);
        QCOMPARE(b.encabezado(QStringLiteral("SUMA EXENTOS"), c).texto.toDouble(), 60000.0);
        QCOMPARE(b.encabezado(QStringLiteral("IVA TARIFA 2"), c).texto.toDouble(), 47500.0);
        QCOMPARE(b.encabezado(QStringLiteral("SUMA GRAVADOS"), c).texto.toDouble(), 250000.0);
    }

    // Line numbers skip rows without an article; origin items print once per run of one origin.
    void recorridoDeLineas()
    {
        sql(QStringLiteral("INSERT INTO PEDIDOS (PEDI_ID, PREF_PRE, PEDI_NUMERO) VALUES (500, 'PD', '000777')"));
        sql(QStringLiteral("INSERT INTO PEDIDOS (PEDI_ID, PREF_PRE, PEDI_NUMERO) VALUES (501, 'PD', '000778')"));
        sql(QStringLiteral("INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO, FACT_FECHA, TERC_NIT) "
                           "VALUES (20, 'FV', '0000020', '2026-12-16', '900123456')"));
        // Four lines: the second has no article, and the first three come from order 500, the last
        // from 501. The same rows serve both the numbering and the origin check.
        const struct
        {
            const char *articulo;
            int origen;
        } lineas[] = {{"A000001", 500}, {nullptr, 500}, {"A000002", 500}, {"A000003", 501}};
        int item = 0;
        // A null pointer is turned into an empty QVariant, which is stored as NULL. The counter is
        // raised before use, so items are numbered from 1.
        for (const auto &l : lineas)
            sql(QStringLiteral("INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_DESC, FADE_CANT, FADE_PRUNIT, "
                               "FADE_TOTAL, FADE_IDORI, FADE_TIPOORI) VALUES (20, ?, ?, 'LINEA', 1, 10, 10, ?, 34)"),
                {++item, l.articulo ? QVariant(QString::fromLatin1(l.articulo)) : QVariant(), l.origen});
        // The VAT rate prints its one-letter tax code, not its name.
        sql(QStringLiteral("UPDATE TARIFA_IVA SET TAIV_CODNOM = 'B' WHERE TAIV_COD = '1'"));
        sql(QStringLiteral("UPDATE FACTURAS_DETALLE SET FADE_TIVA = '1' WHERE FACT_ID = 20 AND FADE_ITEM = 1"));
        ImprFactura p(dm->Velmora, 20);
        p.cargue();
        QStringList renglon, pedido, tarifa;
        for (int fila = 0; fila < 4; ++fila) {
            // The context tells the print which section and row is meant. It is made anew for each
            // row, so nothing of the previous one is carried over.
            ContextoImpresion c;
            c.seccion = Seccion::Detalle;
            c.fila = fila;
            renglon << p.detalle(QStringLiteral("NUMERO RENGLON"), c).texto;
            pedido << p.detalle(QStringLiteral("NUMERO PEDIDO ITEM"), c).texto;
            tarifa << p.detalle(QStringLiteral("TARIFA IVA"), c).texto.trimmed();
        }
        // The line without an article has no number and does not use one up, so the third row is
        // 2.
        QCOMPARE(renglon, (QStringList{"1", "", "2", "3"}));
        // Rows two and three repeat origin 500 and stay blank; the number shows again only where
        // the origin changes.
        QCOMPARE(pedido, (QStringList{"000777", "", "", "000778"}));
        QCOMPARE(tarifa.first(), QStringLiteral("B"));
        // Four lines but two different orders give two links. Seen from order 500 its three lines
        // lead to one invoice, hence the 1 below.
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM CRUCES_DOCUMENTOS(31, 20, 'S') WHERE TIPODES = 34")).toInt(), 2);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM CRUCES_DOCUMENTOS(34, 500, 'A')")).toInt(), 1);
    }

    // A serials memo that needs exactly the lines left still breaks the page with the carry word.
    void memoDeSerialesQueCabeJusto()
    {
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                  QStringLiteral("IMPRIMIR DESCRIPCION ADICIONAL DE ARTICULO COMO MEMO O TEXTO"), QStringLiteral("MEMO"));
        // Three lines to a page: the first article with its serials uses them up, which leaves the
        // second article for the next page.
        formato(QStringLiteral("T3"), 3);
        item(QStringLiteral("T3"), QStringLiteral("SERIALES"), 760, 450, 20, QStringLiteral("S"));
        sql(QStringLiteral("INSERT INTO FACTURAS_SERIALES (FACT_ID, FADE_ITEM, SEAR_COD) VALUES (106, 2, 'SN-0003')"));
        // Puts the line with the serial first. The old first line goes to 3, not 2, as 2 is still
        // taken at that moment; the invoice ends with items 1 and 3.
        sql(QStringLiteral("UPDATE FACTURAS_DETALLE SET FADE_ITEM = 3 WHERE FACT_ID = 106 AND FADE_ITEM = 1"));
        sql(QStringLiteral("UPDATE FACTURAS_DETALLE SET FADE_ITEM = 1 WHERE FACT_ID = 106 AND FADE_ITEM = 2"));
        // The serials refer to the line by its number, so they have to follow it to 1.
        sql(QStringLiteral("UPDATE FACTURAS_SERIALES SET FADE_ITEM = 1 WHERE FACT_ID = 106"));
        ImprFactura p(dm->Velmora, 106);
        p.cargue();
        RecordingCanvas c;
        QVERIFY(p.dibuje(c, QStringLiteral("T3")));
        QCOMPARE(c.pageCount(), 2);
        QCOMPARE(c.find(QStringLiteral("SN-0003")).page, 1);
        QVERIFY(textos(c, 1).contains(QStringLiteral("PASAN")));
        QCOMPARE(c.find(QStringLiteral("ARTICULO DEMO 7")).page, 2);
    }

    // Credit instalments one per line; a highlighted customer's name in italics, the next item
    // upright.
    void cuotasYClienteResaltado()
    {
        formato(QStringLiteral("CU"), 10);
        item(QStringLiteral("CU"), QStringLiteral("CUOTA VENCE"), 100, 1500, 10, QStringLiteral("N"));
        item(QStringLiteral("CU"), QStringLiteral("CUOTA MONTO"), 500, 1500, 14, QStringLiteral("N"));
        sql(QStringLiteral("INSERT INTO CREDITO_CARTERA (CRCA_ID, CRCA_PREF, CRCA_NUMERO, CRCA_TIPODOC, CRCA_IDDOC, CRCA_ANULADO) "
                           "VALUES (900, 'CR', '900', 31, 104, 'N')"));
        // Instalment k falls due on the 20th of month k with 100,000 × k, so the third is
        // recognised by 300,000.00.
        for (int k = 1; k <= 3; ++k)
            sql(QStringLiteral("INSERT INTO CREDITO_CARTERA_CUOTAS (CRCC_IDCUOTA, CRCA_ID, CRCC_ITEM, CRCC_VENCE, CRCC_MONTO) "
                               "VALUES (?, 900, ?, ?, ?)"),
                {9000 + k, k, QDate(2027, k, 20), 100000.0 * k});
        sql(QStringLiteral("UPDATE CLIENTES SET CLIE_RESALTAR = 'S' WHERE TERC_NIT = '830037946'"));
        // Loads and draws from scratch on each call, so that changes made to settings and customer
        // between calls take effect.
        const auto dibuje = [&] {
            ImprFactura p(dm->Velmora, 104);
            p.cargue();
            RecordingCanvas c;
            // QVERIFY leaves its function with a plain return, which does not compile in a lambda
            // that returns a canvas. The inner lambda returns nothing and gives it a place.
            [&] { QVERIFY(p.dibuje(c, QStringLiteral("CU"))); }();
            return c;
        };
        RecordingCanvas sin = dibuje();
        // find() reports page 0 for a text that was not drawn.
        QCOMPARE(sin.find(QStringLiteral("2027/01/20")).page, 0); // only when the sale asks for instalments
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                  QStringLiteral("PREGUNTAR CUOTAS DE CREDITO AL GRABAR FACTURAS CON FORMA DE PAGO CARTERA"), QStringLiteral("SI"));
        RecordingCanvas c = dibuje();
        // One step down is 40 layout units brought to canvas units by the motor's scale. The
        // distances are floating point, so they are compared within 1e-6.
        const double paso = 40 * MotorImpresion::escala(11, 2000);
        QList<double> ys;
        for (const char *v : {"2027/01/20", "2027/02/20", "2027/03/20"}) ys << c.find(QString::fromLatin1(v)).y;
        QVERIFY(std::fabs(ys[1] - ys[0] - paso) < 1e-6 && std::fabs(ys[2] - ys[1] - paso) < 1e-6);
        // Date and amount of one instalment have to stand on the same line, so the Y values are
        // equal.
        QCOMPARE(c.find(QStringLiteral("300,000.00")).y, ys[2]);
        QVERIFY(c.find(QStringLiteral("CONSTRUCCIONES BOGOTÁ LTDA")).italic);
        const auto todos = c.texts();
        // Looks at the text drawn right after the name: italics must have been switched off again.
        // The bound i + 1 keeps the last text from reading past the end.
        for (int i = 0; i + 1 < todos.size(); ++i)
            if (todos[i].text == QLatin1String("CONSTRUCCIONES BOGOTÁ LTDA")) QVERIFY(!todos[i + 1].italic);
        sql(QStringLiteral("UPDATE CLIENTES SET CLIE_RESALTAR = 'N' WHERE TERC_NIT = '830037946'"));
        QVERIFY(!dibuje().find(QStringLiteral("CONSTRUCCIONES BOGOTÁ LTDA")).italic);
    }

    // An additional description longer than a page breaks pages with the carry word also on a
    // single-page layout.
    void memoAdicionalSiemprePagina()
    {
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                  QStringLiteral("IMPRIMIR DESCRIPCION ADICIONAL DE ARTICULO COMO MEMO O TEXTO"), QStringLiteral("MEMO"));
        // The N stands for a layout of one page, so a second page can only come from the memo.
        formato(QStringLiteral("UN"), 10, QStringLiteral("N"));
        item(QStringLiteral("UN"), QStringLiteral("ARTICULO DESC. ADICIONAL"), 760, 450, 4, QStringLiteral("S"));
        // 480 characters in a column of 4 need at least 120 lines, far more than the 10 of the
        // layout.
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_OBS = ? WHERE ARTI_COD = 'A000006'"), {QStringLiteral("AB ").repeated(160)});
        ImprFactura p(dm->Velmora, 104);
        p.cargue();
        RecordingCanvas c;
        QVERIFY(p.dibuje(c, QStringLiteral("UN")));
        // Only a lower limit, since the exact number of pages depends on how the words are
        // wrapped.
        QVERIFY(c.pageCount() >= 2);
        QVERIFY(textos(c, 1).contains(QStringLiteral("PASAN")));
    }

    // The accounting block on a layout of five lines: four posting lines a page.
    void bloqueContable_data()
    {
        QTest::addColumn<QString>("paginas");
        QTest::addColumn<int>("hojas");
        QTest::addColumn<int>("impresas");
        // Six posting lines at four a page: with several pages allowed they print as 4 and 2, with
        // a single page the last two are left out.
        QTest::newRow("varias paginas") << "S" << 2 << 6;
        QTest::newRow("una pagina") << "N" << 1 << 4;
    }
    void bloqueContable()
    {
        QFETCH(QString, paginas);
        QFETCH(int, hojas);
        QFETCH(int, impresas);
        formato(QStringLiteral("T5"), 5, paginas);
        // The voucher is written directly instead of being posted, which gives the block exactly
        // six lines. The type 31 and id 106 in the reference tie it to the invoice.
        sql(QStringLiteral("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA, "
                           "ENCO_TIPOREF, ENCO_IDREF) VALUES (9001, 'FV', '01', '000900', '20261214', 31, 106)"));
        const QStringList cuentas{"130505", "135515", "135517", "135518", "240815", "413505"};
        for (int i = 1; i <= 6; ++i)
            sql(QStringLiteral("INSERT INTO COMPROBANTE_DETALLE (ENCO_CONSEC, CODE_ITEM, CUEN_COD, CODE_DEBITO, CODE_CREDITO) "
                               "VALUES (9001, ?, ?, ?, 0)"),
                {i, cuentas[i - 1], 100.0 * i});
        ImprFactura p(dm->Velmora, 106);
        p.cargue();
        RecordingCanvas c;
        QVERIFY(p.dibuje(c, QStringLiteral("T5")));
        QCOMPARE(c.pageCount(), hojas);
        int vistas = 0;
        for (int i = 1; i <= 6; ++i) {
            const auto t = c.find(cuentas[i - 1]);
            // An account that was not printed is passed over here; the count after the loop makes
            // sure that the right number was found.
            if (t.page == 0) continue;
            ++vistas;
            QCOMPARE(t.page, i <= 4 ? 1 : 2);
        }
        QCOMPARE(vistas, impresas);
        if (hojas == 2) QVERIFY(textos(c, 2).contains(QStringLiteral("900321654"))); // the header on the new page
    }

    // A void invoice prints over its stamp, on every page.
    void anuladaConMarca()
    {
        int imagenes[2] = {0, 0};
        int i = 0;
        // A valid and a void invoice are drawn with the same layout, and the stamp shows as one
        // more image on page 1. Comparing the two leaves out of account whatever images the layout
        // has of its own.
        for (const int id : {104, 107}) {
            ImprFactura p(dm->Velmora, id);
            p.cargue();
            QCOMPARE(p.anulada, id == 107);
            RecordingCanvas c;
            QVERIFY(p.dibuje(c, QStringLiteral("FV")));
            imagenes[i++] = c.count(CanvasOp::Image, 1);
        }
        QCOMPARE(imagenes[1], imagenes[0] + 1);
    }

    void formatoSinLineas()
    {
        // A line count of 0 leaves no room for details. The print must refuse with one notice,
        // draw nothing and, in imprima(), leave no file behind.
        formato(QStringLiteral("T0"), 0);
        ImprFactura p(dm->Velmora, 101);
        p.cargue();
        RecordingCanvas c;
        QVERIFY(!p.dibuje(c, QStringLiteral("T0")));
        // Compares the whole list, so a second notice would fail the test too.
        QCOMPARE(dialogs->texts(), QStringList{ImprFactura::sin_lineas()});
        QVERIFY(c.texts().isEmpty());
        QCOMPARE(p.imprima(QStringLiteral("T0"), env->root() + QStringLiteral("/t0.pdf")), TrabajoImpresion::SinFormato);
        QVERIFY(!QFile::exists(env->root() + QStringLiteral("/t0.pdf")));
    }

    void textoQrYSimbolo()
    {
        ImprFactura p(dm->Velmora, 101);
        p.cargue();
        const QString cufe = QStringLiteral("4d202804a3d56eac0f8eacc4857469c15caf8d12d1c65ce9d4bc9b66a7406ce0cf1df12194aaedc8692da0b76aef9fba");
        // The annex's layout: LF line ends, the issuer's NIT without its check digit.
        QCOMPARE(principal->nit_compania, QStringLiteral("900123456-8"));
        // The lines are joined by a single LF with none at the end, amounts have two decimals and
        // a point, and 440910.45 + 83772.99 + 0.00 gives the total 524683.44. The tax number
        // appears without the "-8" of the company's.
        const QString esperado = QStringLiteral("NumFac: FE1\nFecFac: 2026-12-10\nHorFac: 10:15:30-05:00\nNitFac: 900123456\n"
                                                "DocAdq: 900123456\nValFac: 440910.45\nValIva: 83772.99\nValOtroIm: 0.00\n"
                                                "ValTolFac: 524683.44\nCUFE: ") +
                                 cufe + QStringLiteral("\nhttps://catalogo-vpfe.dian.gov.co/document/searchqr?documentkey=") + cufe;
        QCOMPARE(p.texto_qr(), esperado);
        // Read when the text is built, so it can be switched after loading. It changes the address
        // only, and is set back before the symbol is printed.
        p.modo_pruebas = true;
        QVERIFY(p.texto_qr().contains(QStringLiteral("https://catalogo-vpfe-hab.dian.gov.co/document/searchqr")));
        p.modo_pruebas = false;

        // The printed symbol, read back from the PDF's page as a scanner would.
        const QString pdf = env->root() + QStringLiteral("/qr.pdf");
        QCOMPARE(p.imprima(QStringLiteral("FE"), pdf), TrabajoImpresion::Impreso);
        // The symbol has to be readable at both resolutions, not just at one that happens to suit
        // its module size.
        for (const int dpi : {200, 300}) {
            const QList<CodigoLeido> leidos = lea_codigos_pdf(pdf, dpi);
            QStringList qr;
            // Other kinds of codes found on the page are ignored; exactly one QR symbol must
            // remain.
            for (const CodigoLeido &l : leidos)
                if (l.tipo == QLatin1String("QR-Code")) qr << l.texto;
            QVERIFY2(qr.size() == 1, qPrintable(QString::number(dpi)));
            QCOMPARE(qr.first(), esperado);
        }
    }

    void contabilizacionDeFacturas()
    {
        // A credit invoice: a balanced voucher.
        const int consec = contabilice(104, QStringLiteral("FV"));
        QVERIFY(consec > 0);
        // Debits and credits are summed in the database. Equal sums alone would also hold for a
        // voucher without amounts, so the number of lines is checked as well.
        const QVariantList s = dm->Velmora.selectRow(
            QStringLiteral("SELECT SUM(CODE_DEBITO), SUM(CODE_CREDITO), COUNT(*) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"), {consec});
        QCOMPARE(s.value(0).toDouble(), s.value(1).toDouble());
        QVERIFY(s.value(2).toInt() >= 6);
        QVERIFY(dialogs->texts().isEmpty());
        // A cash numbering is left to the cash closing, without a word.
        QCOMPARE(fact->contabilice_factura(103, fact->abre_interfaz(31, QStringLiteral("FC"), true), QDate()), 0);
        QVERIFY(!fdm->mostrar_contabilizacion);
        QVERIFY(dialogs->texts().isEmpty());
        // The result 0 is not enough: no pending posting may have been stored either, as it could
        // be turned into a voucher later.
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM CONTABILIZACION WHERE CNTB_TIPOREF = 31 AND CNTB_IDREF = 103")).toInt(), 0);
        // With this setting the same cash invoice, refused a moment ago, is posted.
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                  QStringLiteral("CONTABILIZAR EN LINEA LAS FACTURAS DE VENTA Y DEVOLUCIONES DE CONTADO"), QStringLiteral("SI"));
        QVERIFY(contabilice(103, QStringLiteral("FC")) > 0);
        // A void invoice reports it and posts nothing.
        QCOMPARE(fact->contabilice_factura(107, fact->abre_interfaz(31, QStringLiteral("FV"), true), QDate()), 0);
        QVERIFY(dialogs->texts().join(QString()).contains(QStringLiteral("está anulada")));
    }

    // The total in words names the currency the amounts print in: the dollar invoice printed in
    // dollars says DOLARES without the local ending, in pesos the configured words; a peso invoice
    // printed with its rate keeps the configured words.
    void totalEnLetras_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("extranjera");
        QTest::addColumn<QString>("letras");
        // The rows cross the invoice's own currency with the currency asked for. Only the first
        // has both in dollars and must do without the local words.
        QTest::newRow("dolares en dolares") << 105 << true << QStringLiteral("MIL CUATROCIENTOS OCHENTA Y SIETE DOLARES");
        QTest::newRow("dolares en pesos") << 105 << false << QStringLiteral("CINCO MILLONES NOVECIENTOS CINCUENTA MIL PESOS");
        QTest::newRow("pesos con tasa") << 102 << true << QStringLiteral("PESOS");
    }
    void totalEnLetras()
    {
        QFETCH(int, id);
        QFETCH(bool, extranjera);
        QFETCH(QString, letras);
        // Runs on leaving the function, also when a check fails and returns early, so the rate of
        // invoice 102 is put back in either case.
        const auto demo = qScopeGuard([&] { sql(QStringLiteral("UPDATE FACTURAS SET FACT_TRM = 1 WHERE FACT_ID = 102")); });
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_TRM = 3900 WHERE FACT_ID = 102"));
        ImprFactura p(dm->Velmora, id);
        // Set before cargue(), so that the loaded amounts already follow the choice.
        p.extranjera = extranjera;
        p.cargue();
        const ContextoImpresion c;
        const QString t = p.encabezado(QStringLiteral("TOTAL FACTURA LETRAS"), c).texto;
        QVERIFY2(t.contains(letras), qPrintable(t));
        // The condition is false just for invoice 105 printed in foreign currency. Invoice 102 is
        // asked for in foreign currency too, but being in pesos it keeps both words.
        QCOMPARE(t.contains(QStringLiteral("M/CTE")), !(extranjera && id == 105));
        QCOMPARE(t.contains(QStringLiteral("PESOS")), !(extranjera && id == 105));
    }

    // The designer's test print hands the newest invoice of the prefix to the print window; F2
    // prints the first copy, counts it and writes the print's audit row.
    void ventanaDeImpresion()
    {
        const auto *t = PruebaImpresion::tipo(31);
        QVERIFY(t);
        // A missing document would show as "ninguno" in the failure message, which an empty
        // optional could not do.
        QCOMPARE(PruebaImpresion::documento(dm->Velmora, 31, QStringLiteral("FV")).value_or(QStringLiteral("ninguno")), QStringLiteral("107"));
        QVERIFY(!PruebaImpresion::documento(dm->Velmora, 31, QStringLiteral("EXTR")));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe registrar antes al menos una factura.")});
        limpie_dialogos();
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"), QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS"),
                  QStringLiteral("SI"));
        RecordingCanvas vista;
        int vistas = 0;
        // Stands in for the setup dialog: it picks the preview as destination and returns true,
        // which means go on.
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Vista;
            return true;
        };
        // Keeps a copy of the recorded pages, so they can be examined after the print is over.
        SistemaReporte::vista_previa = [&](SistemaReporte &, RecordingCanvas &r) {
            vista = r;
            ++vistas;
        };
        // Hands over the invoice id as text; the window opened next picks it up.
        t->entrega(QStringLiteral("105"));
        {
            Tfimprfactura w;
            // The window has taken the handed-over id and cleared it, so the same invoice is not
            // printed again by a window opened later. That is why it is handed over once more
            // further down.
            QCOMPARE(fact->factura_imprimir, QString());
            QCOMPARE(w.windowTitle(), QStringLiteral(" Impresión de facturas"));
            w.show();
            // isVisible() is true only once the window itself is shown, so the check on the
            // currency box has to wait for this.
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.ckmoneda->isVisible()); // a foreign-currency invoice
            foto(&w, QStringLiteral("imprfactura.png"));
            // Ticked before F2, so the print is made in the invoice's own currency; the preview is
            // then searched for USD.
            w.ckmoneda->setChecked(true);
            QTest::keyClick(&w, Qt::Key_F2);
        }
        QCOMPARE(vistas, 1);
        QVERIFY(vista.find(QStringLiteral("USD")).page == 1); // the "EXTR" layout prints the currency
        QCOMPARE(uno(QStringLiteral("SELECT CODO_COPIAS FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 31 AND CODO_IDDOC = 105")).toInt(), 1);
        QCOMPARE(uno(QStringLiteral("SELECT AUDI_COD FROM AUDITORIA WHERE TIDO_COD = 231 AND AUDI_IDDOC = 105")).toString(),
                 QStringLiteral("FVFV2"));
        // A cancelled print counts nothing.
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        t->entrega(QStringLiteral("105"));
        {
            Tfimprfactura w;
            QTest::keyClick(&w, Qt::Key_F2);
        }
        // Still 1 and still one audit row: the values left by the first print, unchanged by the
        // cancelled one.
        QCOMPARE(uno(QStringLiteral("SELECT CODO_COPIAS FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 31 AND CODO_IDDOC = 105")).toInt(), 1);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 231")).toInt(), 1);
        // Both hooks are static, and the preview one refers to local variables of this test, so
        // they are cleared before it ends.
        SistemaReporte::dialogo_configuracion = nullptr;
        SistemaReporte::vista_previa = nullptr;
    }
};

QTEST_MAIN(TstImprFactura)
#include "tst_imprfactura.moc"
