// Layout tables on a real database: the demo layout, copy to another prefix, each action of
// MOVER_FORMATO, the script export byte for byte, the printer keys, and the demo layout
// rendered to a real PDF read back with pdftotext.

#include "tests/support/impresion.h"
#include "tests/support/testenv.h"
#include "platform/canvas.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/definicionformato.h"
#include "printing/formato.h"
#include "printing/sistemareporte.h"
#include "printing/trabajoimpresion.h"
#include "printing/vocabulariofilas.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QProcess>
#include <QtTest>

// Exercises the printed-layout tables and the code that loads, copies, moves, exports, edits and
// prints them. Each test function, and each data row, starts from a fresh demo environment with
// its own database connection, so a test may change or delete layouts freely. The tests call the
// layout classes and then read the tables back through that same connection, or compare bytes,
// notices and PDF text. Nearly all of them start from the layout with key 11 and prefix 0000,
// whose stored positions and line count are the fixed numbers the checks rely on.
class TstFormatos : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Declared after env so that it is destroyed before it: members go in reverse order, and the
    // connection has the environment's company database open.
    std::unique_ptr<FbConnection> conn;

    // Gives the stored position of one item of layout 11/0000 as a list of X then Y, so one
    // comparison covers both coordinates. It reads the table itself and not a loaded Formato,
    // which shows what was really written.
    QVariantList posiciones(const QString &dato)
    {
        return conn->selectRow(QStringLiteral("SELECT DAFO_POSX, DAFO_POSY FROM FORMATO_DATOS WHERE TIDO_COD = 11 AND "
                                              "PREF_PRE = '0000' AND DAFO_DATO = ?"),
                               {dato});
    }

private slots:
    // Qt Test calls this before every test function and again before each data row. The rows of
    // moverFormato therefore all start from the demo positions and don't add up their moves.
    void init()
    {
        env = std::make_unique<TestEnv>(20);
        conn = std::make_unique<FbConnection>();
        // The path comes from the environment, so env has to exist before the connection is set
        // up; database and user are given before connect().
        conn->setDatabase(env->companyDb());
        conn->setUser(QStringLiteral("SYSDBA"));
        conn->connect();
    }
    void cleanup()
    {
        // The connection is closed first, while the environment that owns its database still
        // exists.
        conn.reset();
        env.reset();
    }

    void demoLayoutIsListed()
    {
        const auto filas = ListaFormatos::cargue(*conn);
        // Looks for the one entry and does not compare the whole list, so further layouts in the
        // demo data don't break the test.
        QVERIFY(std::any_of(filas.begin(), filas.end(), [](auto &f) {
            return f.tipo == 11 && f.prefijo == QLatin1String("0000") && f.nombre == QString::fromUtf8("Entrada de mercancía");
        }));
        const auto f = Formato::cargue(*conn, 11, QStringLiteral("0000"));
        // QVERIFY returns from the test on failure, which keeps the following lines from reading
        // an empty optional.
        QVERIFY(f);
        QVERIFY(f->dato(QStringLiteral("NUMERO")));
        // An unset line count becomes 0 here and fails the comparison, instead of being read from
        // an empty optional.
        QCOMPARE(f->nroitems.value_or(0), 20);
        QVERIFY(!Formato::cargue(*conn, 11, QStringLiteral("ZZZZ")));
    }

    // Sets values that differ from the defaults on the source layout before copying. Had the
    // source kept its defaults, the copy would look the same whether a column was carried over or
    // left to the database.
    void copyToAnotherPrefix()
    {
        // Columns the copy does not carry take the database's defaults.
        conn->execute(QStringLiteral("UPDATE FORMATOS SET FORM_HORIZ = 'S', FORM_PREFFE = 'FE' WHERE TIDO_COD = 11 AND PREF_PRE = '0000'"));
        conn->execute(QStringLiteral("UPDATE FORMATO_DATOS SET DAFO_JUSTIFICA = 'D' WHERE TIDO_COD = 11 AND PREF_PRE = '0000'"));
        // Element 2 gets the picture because the checks below look at lineas.first(), so it has to
        // be the first element loaded. The byte array is given its length, 4, as it holds binary
        // data and not text.
        conn->execute(QStringLiteral("UPDATE FORMATO_LINEAS SET FOLI_REPITE = 'S', FOLI_IMAGEN = ? WHERE TIDO_COD = 11 AND "
                                     "PREF_PRE = '0000' AND FOLI_ITEM = 2"),
                      {QByteArray("BM\x01\x02", 4)});
        Formatos::copie(*conn, 11, QStringLiteral("0000"), QStringLiteral("EN09"));
        const auto a = Formato::cargue(*conn, 11, QStringLiteral("0000"));
        const auto b = Formato::cargue(*conn, 11, QStringLiteral("EN09"));
        QVERIFY(b);
        QCOMPARE(b->datos.size(), a->datos.size());
        QCOMPARE(b->lineas.size(), a->lineas.size());
        // The source was set to 'S' above, so 'N' can only come from the column's default. The
        // checks on preffe, justifica and repite work the same way.
        QCOMPARE(b->horiz, QStringLiteral("N"));
        QCOMPARE(b->preffe, QString());
        QCOMPARE(b->datos.first().justifica, QStringLiteral("N"));
        QCOMPARE(b->lineas.first().repite, QStringLiteral("N"));
        QCOMPARE(b->lineas.first().imagen, QByteArray("BM\x01\x02", 4)); // pictures are copied
        QCOMPARE(b->datos.first().posx, a->datos.first().posx);
        // Onto a prefix that has a layout: the key violation, and nothing more is copied.
        conn->execute(QStringLiteral("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = 11 AND PREF_PRE = 'EN09'"));
        // The items of EN09 were deleted just before while its header row stayed. The second copy
        // fails on that header, and the count of 0 below shows that it never reached the items;
        // with the old items in place the count would prove nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, Formatos::copie(*conn, 11, QStringLiteral("0000"), QStringLiteral("EN09")));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM FORMATO_DATOS WHERE TIDO_COD = 11 AND PREF_PRE = 'EN09'")).toInt(), 0);
        // A prefix with a quote is a value, not SQL.
        Formatos::copie(*conn, 11, QStringLiteral("0000"), QStringLiteral("A'B"));
        QVERIFY(Formato::cargue(*conn, 11, QStringLiteral("A'B")));
        // Deleting a layout takes its items and elements with it.
        Formatos::borre(*conn, 11, QStringLiteral("A'B"));
        // Inside the SQL literal the quote is doubled, so 'A''B' is the same prefix A'B that was
        // passed as a parameter above.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM FORMATO_DATOS WHERE PREF_PRE = 'A''B'")).toInt(), 0);
    }

    // Each row holds an action letter, a distance as text, two optional bounds and where two items
    // must end up. The two items lie at different heights, 100 and 460, so a bound can separate
    // them.
    void moverFormato_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("pos");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<int>("numeroX"); // NUMERO at (1250, 100); ITEM at (90, 460)
        QTest::addColumn<int>("numeroY");
        QTest::addColumn<int>("itemX");
        QTest::addColumn<int>("itemY");
        QTest::newRow("R") << "R" << "10" << "" << "" << 1260 << 100 << 100 << 460;
        // The bounds are compared with Y even when the move is along X. From 400 on, ITEM at Y 460
        // moves from X 90 to 80, while NUMERO at Y 100 stays at X 1250.
        QTest::newRow("L range") << "L" << "10" << "400" << "" << 1250 << 100 << 80 << 460;
        // With only an upper bound of 200, NUMERO goes up from Y 100 to 80 and ITEM, at Y 460, is
        // left alone.
        QTest::newRow("U") << "U" << "20" << "" << "200" << 1250 << 80 << 90 << 460;
        QTest::newRow("D") << "D" << "5" << "" << "" << 1250 << 105 << 90 << 465;
        // The four scaling actions take no distance. M halves Y (460 to 230) and C doubles it (460
        // to 920); Y halves X (1250 to 625) and X doubles it (1250 to 2500). The letter Y thus
        // changes the horizontal coordinate.
        QTest::newRow("M") << "M" << "" << "" << "" << 1250 << 50 << 90 << 230;
        QTest::newRow("Y") << "Y" << "" << "" << "" << 625 << 100 << 45 << 460;
        QTest::newRow("C") << "C" << "" << "" << "" << 1250 << 200 << 90 << 920;
        QTest::newRow("X") << "X" << "" << "" << "" << 2500 << 100 << 180 << 460;
    }
    void moverFormato()
    {
        QFETCH(QString, accion);
        QFETCH(QString, pos);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(int, numeroX);
        QFETCH(int, numeroY);
        QFETCH(int, itemX);
        QFETCH(int, itemY);
        TestEnv::scriptDialogs();
        // The action is a single character while the data column holds a string, so at(0) needs a
        // row with a non-empty letter.
        QVERIFY(MoverFormato::ejecute(*conn, 11, QStringLiteral("0000"), pos, desde, hasta, accion.at(0)));
        QCOMPARE(posiciones(QStringLiteral("NUMERO")), (QVariantList{numeroX, numeroY}));
        QCOMPARE(posiciones(QStringLiteral("ITEM")), (QVariantList{itemX, itemY}));
    }

    void moverRejectsTextThatIsNotANumber()
    {
        Tfdm dm;
        auto &d = TestEnv::scriptDialogs();
        // The text must be a number as a whole. Had "1x" been read as 1, NUMERO would have moved
        // to X 1251, which the last check of this test would catch.
        QVERIFY(!MoverFormato::ejecute(*conn, 11, QStringLiteral("0000"), QStringLiteral("1x"), {}, {}, QLatin1Char('R')));
        QVERIFY(!d.shown.isEmpty());
        QCOMPARE(posiciones(QStringLiteral("NUMERO")), (QVariantList{1250, 100}));
    }

    // Builds a layout in memory, compares its script with fixed bytes, then exports the demo
    // layout through the editor and runs the exported statements to get the same layout back.
    void scriptExportByteForByte()
    {
        Formato f;
        f.tipo = 11;
        f.prefijo = QStringLiteral("0000");
        f.nroitems = 20;
        f.paginas = QStringLiteral("S");
        f.entrelinea = 45;
        f.font = QStringLiteral("Arial");
        f.fsize = 9;
        f.papelan = 8.5;
        DatoFormato z;
        z.dato = QStringLiteral("TOTAL");
        // An optional number without a value must come out as NULL, which is why the length is
        // reset here; the other item has a length of 15.
        z.posx = 1420, z.posy = 460, z.lon.reset(), z.formato = QStringLiteral("2");
        z.repite = QStringLiteral("S"), z.liquida = QStringLiteral("N"), z.posyvar = QStringLiteral("N"), z.item = 14;
        DatoFormato a;
        a.dato = QStringLiteral("ARTICULO");
        // The quote in the font name checks the escaping: the script has to hold 'O''Hara'.
        a.posx = 160, a.posy = 460, a.lon = 15, a.font = QStringLiteral("O'Hara"), a.fsize = 8, a.item = 10;
        a.cortar = QStringLiteral("N");
        // Item 14 is added before item 10, and below element 3 before element 2. The expected
        // script has both pairs in ascending number, so the export sorts and does not follow the
        // list.
        f.datos << z << a;
        LineaFormato t;
        t.item = 3, t.tipo = QStringLiteral("T"), t.posx = 950, t.posy = 100, t.cadena = QStringLiteral("ENTRADA No.");
        LineaFormato g;
        // The picture bytes are set, yet the expected statement has NULL for FOLI_IMAGEN: the
        // script leaves pictures out.
        g.item = 2, g.tipo = QStringLiteral("G"), g.posx = 60, g.posy = 50, g.x = 300, g.y = 100, g.imagen = "BMxx";
        // Null strings are exported as NULL, while the other element, which keeps the initial
        // values of these two fields, gives 'N'.
        g.liquida = QString(), g.repite = QString();
        f.lineas << t << g;
        // The uneven spacing after some commas and the CR LF after each statement are part of the
        // comparison. In the header, unset texts come out as '' and an unset number as NULL; in
        // items and elements an unset text is NULL.
        const QByteArray expected =
            "insert into FORMATOS (TIDO_COD, PREF_PRE, FORM_IMPRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, FORM_FONT, "
            "FORM_FSIZE, FORM_PAPELAN, FORM_PAPELAL, FORM_PREFITE, FORM_PREFFE, FORM_HORIZ) values "
            "(11,'0000','',20,'S',45,'Arial',9,8.5,NULL,'','','N');\r\n"
            "insert into FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_FORMATO, "
            "DAFO_LONG, DAFO_REPITE, DAFO_FONT, DAFO_FSIZE, DAFO_LIQUIDA,DAFO_POSYVAR, DAFO_ITEM, DAFO_INI, "
            "DAFO_CORTARPALABRAS, DAFO_JUSTIFICA) values (11,'0000','ARTICULO','S',160,460,NULL,15,'N','O''Hara',8,NULL,NULL,"
            "10,1,'N',NULL);\r\n"
            "insert into FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_FORMATO, "
            "DAFO_LONG, DAFO_REPITE, DAFO_FONT, DAFO_FSIZE, DAFO_LIQUIDA,DAFO_POSYVAR, DAFO_ITEM, DAFO_INI, "
            "DAFO_CORTARPALABRAS, DAFO_JUSTIFICA) values (11,'0000','TOTAL','S',1420,460,'2',NULL,'S',NULL,NULL,'N','N',14,1,"
            "NULL,NULL);\r\n"
            "insert into FORMATO_LINEAS (TIDO_COD, PREF_PRE, FOLI_ITEM, FOLI_TIPO, FOLI_X, FOLI_Y, FOLI_POSX, FOLI_POSY, "
            "FOLI_CADENA,FOLI_FONT, FOLI_FSIZE, FOLI_LIQUIDA, FOLI_IMAGEN, FOLI_REPITE) values "
            "(11,'0000',2,'G',300,100,60,50,NULL,NULL,NULL,NULL,NULL, NULL);\r\n"
            "insert into FORMATO_LINEAS (TIDO_COD, PREF_PRE, FOLI_ITEM, FOLI_TIPO, FOLI_X, FOLI_Y, FOLI_POSX, FOLI_POSY, "
            "FOLI_CADENA,FOLI_FONT, FOLI_FSIZE, FOLI_LIQUIDA, FOLI_IMAGEN, FOLI_REPITE) values "
            "(11,'0000',3,'T',NULL,NULL,950,100,'ENTRADA No.',NULL,NULL,'N',NULL, 'N');\r\n";
        QCOMPARE(f.script(), expected);

        // From the editor: the file name from the type's long name and the prefix, replaced when it exists.
        Tfdm dm;
        auto &d = TestEnv::scriptDialogs();
        DefinicionFormato def(*conn);
        QVERIFY(def.abra(11, QStringLiteral("0000")));
        const QString ruta = def.exporte(env->appDir());
        QCOMPARE(ruta, env->appDir() + QString::fromUtf8("/FTOEntrada de mercancía0000.SQL"));
        QCOMPARE(d.texts().last(), QStringLiteral("Archivo ") + ruta + QStringLiteral(" generado con éxito."));
        QFile file(ruta);
        // Opened without the Text flag, so line ends are not translated and the comparison is on
        // the bytes as written.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), def.formato.script());
        // The script recreates the layout.
        conn->execute(QStringLiteral("DELETE FROM FORMATOS WHERE TIDO_COD = 11 AND PREF_PRE = '0000'"));
        // The script ends with a line end, so splitting leaves an empty last piece that has to be
        // skipped. chopped(1) takes off the closing semicolon, which separates statements in a
        // script and is not part of the SQL that is run. The bytes are read as Latin-1 to keep
        // accented letters.
        for (const QString &l : QString::fromLatin1(def.formato.script()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            conn->executeImmediate(l.chopped(1));
        const auto back = Formato::cargue(*conn, 11, QStringLiteral("0000"));
        QVERIFY(back);
        // Compares the two scripts and not the two layouts, so what a script does not carry, such
        // as pictures, plays no part.
        QCOMPARE(back->script(), def.formato.script());
    }

    // Walks through the designer's order of work: a new layout needs a type, then a free prefix,
    // before items can be added and saved. Each refusal is checked by its result and by the last
    // notice shown.
    void designerNumberingAndNotices()
    {
        Tfdm dm;
        auto &d = TestEnv::scriptDialogs();
        DefinicionFormato def(*conn);
        def.nuevo();
        QVERIFY(!def.nuevo_dato()); // no type yet: discarded
        QVERIFY(def.elija_tipo(97).isEmpty()); // a type without prefixes
        QCOMPARE(d.texts().last(), DefinicionFormato::aviso_sin_prefijos());
        // The list includes 0000, which already has a layout; a taken prefix is refused only when
        // it is chosen.
        QCOMPARE(def.elija_tipo(11), (QStringList{"0000", "EN00", "EN01", "EN02", "EN09"}));
        QVERIFY(!def.elija_prefijo(QStringLiteral("0000")));
        QCOMPARE(d.texts().last(), DefinicionFormato::aviso_existe());
        // A refused prefix is not kept, so the layout can't be saved over the existing one by
        // going on.
        QVERIFY(def.formato.prefijo.isEmpty());
        QVERIFY(def.elija_prefijo(QStringLiteral("EN09")));
        // Set before the items are created, because a new item takes font and size from the layout
        // at that moment.
        def.formato.font = QStringLiteral("Courier New");
        def.formato.fsize = 11;
        // Neither item has been put into the layout yet, but they get numbers 1 and 2. The
        // designer keeps its own count and doesn't derive the number from the list.
        const auto d1 = def.nuevo_dato(), d2 = def.nuevo_dato();
        const auto l1 = def.nueva_linea();
        QCOMPARE(d1->item, 1);
        QCOMPARE(d2->item, 2);
        QCOMPARE(l1->item, 2); // the first element of a new layout is 2
        QCOMPARE(d1->font, QStringLiteral("Courier New"));
        QCOMPARE(d1->fsize.value_or(0), 11);
        QCOMPARE(d1->imprime, QStringLiteral("S"));
        QCOMPARE(l1->tipo, QStringLiteral("T"));
        DatoFormato n = *d1;
        n.dato = QStringLiteral("NUMERO");
        // nuevo_dato() and nueva_linea() only hand out a prepared record; the caller adds it to
        // the layout.
        def.formato.datos << n;
        def.formato.lineas << *l1;
        QVERIFY(def.grabe());
        DefinicionFormato mod(*conn);
        QVERIFY(mod.abra(11, QStringLiteral("EN09")));
        // Only item 1 was saved, the second was never added, so on reopening the next number is 2.
        // The saved element had number 2, so the next one is 3.
        QCOMPARE(mod.nuevo_dato()->item, 2);
        QCOMPARE(mod.nueva_linea()->item, 3);
        // A layout without elements numbers its first element 1 when edited.
        conn->execute(QStringLiteral("DELETE FROM FORMATO_LINEAS WHERE TIDO_COD = 11 AND PREF_PRE = 'EN09'"));
        QVERIFY(mod.abra(11, QStringLiteral("EN09")));
        QCOMPARE(mod.nueva_linea()->item, 1);
        QVERIFY(!mod.abra(11, QStringLiteral("ZZZZ")));
        QCOMPARE(d.texts().last(), DefinicionFormato::aviso_no_existe());
    }

    void printerKeys()
    {
        Tfdm dm;
        Tprincipal core({QStringLiteral("velmora")});
        auto &d = TestEnv::scriptDialogs();
        // Without the file the name is empty and a notice gives the path.
        QCOMPARE(dm.nombre_impresora(QStringLiteral("1")), QString());
        QCOMPARE(d.texts().last(), QStringLiteral("Error abriendo el archivo") + env->appDir() + QStringLiteral("/impresoras.cfg"));
        QFile f(env->appDir() + QStringLiteral("/impresoras.cfg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The lines are tried in file order. Key 1 is answered by the line for 11, which stands
        // first, and the line for 7 without a name is passed over in favour of the next one.
        f.write("11,Printer A\r\n1,Printer B\r\n7,\r\n7,Printer C\r\n");
        f.close();
        QCOMPARE(dm.nombre_impresora(QStringLiteral("1")), QStringLiteral("Printer A"));
        QCOMPARE(dm.nombre_impresora(QStringLiteral("7")), QStringLiteral("Printer C"));
        QCOMPARE(dm.nombre_impresora(QStringLiteral("9")), QString());
        // A name that is not installed falls to the default printer.
        Impresoras::fije_lista(QList<Impresoras::Impresora>{{QStringLiteral("Oficina"), QStringLiteral("lpt1"), true},
                                                            {QStringLiteral("Printer A"), QString(), false}});
        // Case is ignored in the search, and the result is the name as installed, not as typed.
        QCOMPARE(Impresoras::resuelva(QStringLiteral("printer a")), QStringLiteral("Printer A"));
        QCOMPARE(Impresoras::resuelva(QStringLiteral("Nada")), QStringLiteral("Oficina"));
        SistemaReporte s;
        QCOMPARE(s.linea_impresora(), QStringLiteral("Oficina en lpt1"));
        // An empty list stands for a machine without printers. It differs from std::nullopt, set
        // at the end, which withdraws the fixed list so it does not reach later tests.
        Impresoras::fije_lista(QList<Impresoras::Impresora>{});
        QCOMPARE(s.linea_impresora(), QStringLiteral("No hay impresoras instaladas!"));
        Impresoras::fije_lista(std::nullopt);
    }

    // Prints 45 lines on a layout that holds 20, so the pages must take 20, 20 and 5 lines. The
    // first print goes to a file, then the same rows are used for cancelled, counted and
    // missing-layout prints.
    void demoLayoutToPdf()
    {
        Tfdm dm;
        auto &d = TestEnv::scriptDialogs();
        VocabularioFilas v;
        v.cabecera.insert(QStringLiteral("PREFIJO"), Valor::txt(QStringLiteral("0000")));
        v.cabecera.insert(QStringLiteral("NUMERO"), Valor::txt(QStringLiteral("000045")));
        v.cabecera.insert(QStringLiteral("NOMBRE COMPANIA"), Valor::txt(QStringLiteral("DISTRIBUIDORA ANDINA S.A.S.")));
        double total = 0;
        for (int i = 1; i <= 45; ++i) {
            QHash<QString, Valor> l;
            l.insert(QStringLiteral("ITEM"), Valor::txt(QString::number(i)));
            l.insert(QStringLiteral("ARTICULO"), Valor::txt(QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'))));
            l.insert(QStringLiteral("DESCRIPCION"), Valor::txt(QStringLiteral("TORNILLO REF %1").arg(i)));
            l.insert(QStringLiteral("CANTIDAD"), Valor::numero(double(i)));
            l.insert(QStringLiteral("TOTAL"), Valor::moneda(i * 1500.0));
            // Adds up to 1500 × (45 × 46 / 2) = 1,552,500, the amount looked for on the last page.
            total += i * 1500.0;
            v.lineas << l;
        }
        v.cabecera.insert(QStringLiteral("TOTAL DOCUMENTO"), Valor::moneda(total));
        const QString pdf = env->root() + QStringLiteral("/entrada.pdf");
        int copias = 0;
        TrabajoImpresion t(*conn, 11, QStringLiteral("0000"), v);
        t.opciones.secciones = {Seccion::Encabezado, Seccion::Detalle, Seccion::ContableC, Seccion::ContableN, Seccion::Cierre};
        t.archivo_pdf = pdf;
        // Called once for each finished print and not for each page: three pages leave copias at
        // 1.
        t.contar_copia = [&] { ++copias; };
        QCOMPARE(t.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(t.paginas(), 3);
        QCOMPARE(copias, 1);
        const std::optional<QString> texto = texto_pdf(pdf);
        QVERIFY(texto);
        const QStringList pages = texto->split(QLatin1Char('\f'));
        // pdftotext puts a form feed after each page, so splitting can give one more, empty, piece
        // than there are pages.
        QVERIFY(pages.size() >= 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(pages[i].contains(QLatin1String("ENTRADA No.")), qPrintable(pages[i]));
            QVERIFY(pages[i].contains(QLatin1String("DISTRIBUIDORA ANDINA S.A.S.")));
        }
        // Gives the first text line of the page that holds the text, or an empty string, which
        // then fails the check that uses it.
        auto lineOf = [](const QString &page, const QString &s) {
            const QStringList l = page.split(QLatin1Char('\n'));
            for (const QString &x : l)
                if (x.contains(s)) return x;
            return QString();
        };
        // Each line keeps its columns on one text line: code, description, quantity, total.
        QVERIFY(QRegularExpression(QStringLiteral("A000001\\s+TORNILLO REF 1\\s+1\\.00\\s+\\$1,500\\.00")).match(lineOf(pages[0], QStringLiteral("A000001"))).hasMatch());
        QVERIFY(pages[0].contains(QLatin1String("A000020")) && !pages[0].contains(QLatin1String("A000021")));
        QVERIFY(pages[1].contains(QLatin1String("A000021")) && pages[1].contains(QLatin1String("A000040")));
        QVERIFY(pages[2].contains(QLatin1String("A000045")));
        QVERIFY(pages[2].contains(QLatin1String("TOTAL ENTRADA")) && !pages[0].contains(QLatin1String("TOTAL ENTRADA")));
        QVERIFY(lineOf(pages[2], QStringLiteral("TOTAL ENTRADA")).contains(QLatin1String("$1,552,500.00")));

        // A cancelled setup dialog prints nothing and counts nothing; a missing layout says so.
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        TrabajoImpresion c(*conn, 11, QStringLiteral("0000"), v);
        c.previsualizar = true;
        c.contar_copia = [&] { ++copias; };
        QCOMPARE(c.imprima(), TrabajoImpresion::Cancelado);
        QCOMPARE(copias, 1);
        // The usual counter: only with its setting, and a cancelled print does not count.
        Tprincipal core({QStringLiteral("velmora"), QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"),
                         QStringLiteral("masterkey"), env->location()});
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        // The name is that of the next print: ORIGINAL while nothing has been counted.
        QCOMPARE(TrabajoImpresion::nombre_copia(dm.Velmora, 11, 45), QStringLiteral("ORIGINAL"));
        c.contar_copia = TrabajoImpresion::contador_copias(dm.Velmora, QStringLiteral("INVENTARIO"), 11, 45);
        QCOMPARE(c.imprima(), TrabajoImpresion::Cancelado);
        // Takes the cancelling dialog away before t prints again.
        SistemaReporte::dialogo_configuracion = nullptr;
        t.contar_copia = c.contar_copia;
        QCOMPARE(t.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(TrabajoImpresion::nombre_copia(dm.Velmora, 11, 45), QStringLiteral("ORIGINAL")); // setting is "NO"
        env->companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = "
                                       "'LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.'"));
        // The UPDATE went straight to the table, so the settings have to be loaded again before
        // the next print asks for them.
        dm.cargue_configuracion();
        QCOMPARE(t.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(t.imprima(), TrabajoImpresion::Impreso);
        // Only the two prints made since the setting became SI were counted; the earlier one under
        // NO left no trace.
        QCOMPARE(TrabajoImpresion::nombre_copia(dm.Velmora, 11, 45), QStringLiteral("COPIA 2"));
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        SistemaReporte::dialogo_configuracion = nullptr;
        // EN09 has no layout here: the one other tests create was in their own database.
        TrabajoImpresion n(*conn, 11, QStringLiteral("EN09"), v);
        QCOMPARE(n.imprima(), TrabajoImpresion::SinFormato);
        QCOMPARE(d.texts().last(), QStringLiteral("No se encontró el formato de impresión."));
    }
};

// The class has Q_OBJECT and is defined in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(TstFormatos)
#include "tst_formatos.moc"
