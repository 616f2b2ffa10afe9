// The inquiries of one article: the figures they compute (taxes, rounding, date ranges), the
// document a row opens, the supplier cost file and catalogue on a real company database, and the
// movements window on the demo ledger.

#include "tests/support/entorno.h"
#include "catalog/artxprov.h"
#include "catalog/consultasarticulo.h"
#include "catalog/dmart.h"
#include "catalog/ui/artxcli.h"
#include "catalog/ui/consprecios.h"
#include "catalog/ui/existencias.h"
#include "catalog/ui/existercero.h"
#include "catalog/ui/movarti.h"
#include "catalog/ui/provxart.h"
#include "parties/dmter.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/datasetmodel.h"
#include "platform/delimitado.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/catalogo.h"
#include "shell/principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace ConsultasArticulo;

// Checks the article inquiries at three levels: the pure figure, date and file-reading functions,
// the supplier catalogue and cost scale objects on the company database, and the windows that show
// the results. Most windows are built without arguments: a test first leaves the article, date or
// warehouse in the shared fdm and fdmart modules, and several constructors take the value and
// empty it. Edits stay in memory until grabe() or F2, so the tests compare stored counts before
// and after. The database and those modules outlive each test, while the dialog list is cleared
// before each one.
class TstConsultasArticulo : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(20);
        arranque(QStringLiteral("ADMIN"), 0, ModuloArticulos);
    }
    // Runs before every test function and every data row, so a test can compare the whole message
    // list without caring what ran earlier.
    void init() { dialogs->clear(); }
    void cleanupTestCase()
    {
        cierre_entorno();
    }

    void figures()
    {
        // Consumption tax already inside the cost: (1190 - 100) x 1.19 + 100.
        QCOMPARE(mas_impuestos(1190, 19, 100, true), 1397.10);
        // With the last argument false, the consumption tax is added after VAT and takes no VAT
        // itself: 1000 x 1.19 = 1190, and with 50 of tax 1240.
        QCOMPARE(mas_impuestos(1000, 19, 0, false), 1190.0);
        QCOMPARE(mas_impuestos(1000, 19, 50, false), 1240.0);
        // Third-party stock: whole number, then the unit's consumption tax (50 x 12).
        QCOMPARE(mas_impuestos_entero(1000, 19, 0), 1190.0);
        // 1000 x 1.19 = 1190, plus 50 for each of 12 units = 600, gives 1790.
        QCOMPARE(mas_impuestos_entero(1000, 19, 50 * 12), 1790.0);
        // Price totals by the company's rounding digit.
        QCOMPARE(Tfconsprecios::total_mostrado(12345, 2), 12300.0);
        // The digit is not a count of decimals: 12345 becomes 12300 with 2 and 12350 with 5, while
        // 0 only drops the fraction.
        QCOMPARE(Tfconsprecios::total_mostrado(12345, 5), 12350.0);
        QCOMPARE(Tfconsprecios::total_mostrado(12345.4, 0), 12345.0);
        // Supplier list: a half to the even neighbour.
        QCOMPARE(costo_con_impuestos(100, 19), 119.0);
        // 10.5 lies exactly between 10 and 11. Rounding halves upwards would give 11, so this
        // value tells the two rules apart.
        QCOMPARE(costo_con_impuestos(10.5, 0), 10.0);
        // Sales per customer opened on 10 March 2026.
        QCOMPARE(rango_ventas_cliente(QDate(2026, 3, 10)), qMakePair(QDate(2025, 3, 1), QDate(2026, 3, 31)));
        // mes_de() ignores the day and returns the first and last of its month. The sales range
        // above ends the same way but starts a year earlier, so it touches 13 calendar months,
        // March 2025 to March 2026.
        QCOMPARE(mes_de(QDate(2026, 3, 15)), qMakePair(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    }

    // An empty class means that the document type opens no window. The flag matters for type 137,
    // which opens only when it is set; the quote and the voucher stay closed even with it.
    void openDocument_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("importacion");
        QTest::addColumn<QString>("clase");
        QTest::newRow("entry") << 11 << false << "Tfedtentrada";
        QTest::newRow("exit") << 12 << false << "Tfedtsalidas";
        QTest::newRow("transfer") << 13 << false << "Tfedttraslado";
        QTest::newRow("purchase invoice") << 21 << false << "Tfconsfactcomp";
        QTest::newRow("sales invoice") << 31 << false << "Tfconsfactventa";
        QTest::newRow("sales return") << 33 << false << "Tfconsdevolucion";
        QTest::newRow("import invoice, movements") << 137 << true << "TFconsfactpro";
        QTest::newRow("import invoice, cost history") << 137 << false << "";
        QTest::newRow("quote") << 35 << true << "";
        QTest::newRow("voucher") << 1 << true << "";
    }
    void openDocument()
    {
        QFETCH(int, tipo);
        QFETCH(bool, importacion);
        QFETCH(QString, clase);
        // The slot is shared through fdm, so an identifier left by an earlier row would pass for
        // one set by this call.
        fdm->id_documento_slot(tipo).clear();
        QString abierta;
        // The callback receives the class name to open. Here it only records the name, so no
        // document window is built.
        const bool abre = abra_documento(tipo, 77, importacion, [&](const QString &c) { abierta = c; });
        QCOMPARE(abre, !clase.isEmpty());
        QCOMPARE(abierta, clase);
        // The identifier is handed over as text, and only when a window opens; a refused type must
        // leave its slot empty.
        QCOMPARE(fdm->id_documento_encontrado(tipo), clase.isEmpty() ? QString() : QStringLiteral("77"));
        fdm->id_documento_slot(tipo).clear();
    }

    void costFile_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QList<QStringList>>("registros");
        QTest::newRow("four fields") << QByteArray("A1,125.50,X-77,UND\r\n") << QList<QStringList>{{"A1", "125.50", "X-77", "UND"}};
        QTest::newRow("quoted comma") << QByteArray("A1,10,\"X,77\",UND\n")
                                      << QList<QStringList>{{"A1", "10", "X,77", "UND"}};
        // The end of the data closes a record just as a line end does.
        QTest::newRow("last line without end") << QByteArray("A1,1\nA2,2") << QList<QStringList>{{"A1", "1"}, {"A2", "2"}};
        QTest::newRow("carriage returns only") << QByteArray("A1,1\rA2,2\r") << QList<QStringList>{{"A1", "1"}, {"A2", "2"}};
        // Two quotes inside a field disappear instead of standing for one quote character, so A""1
        // reads as A1.
        QTest::newRow("doubled quote adds nothing") << QByteArray("A\"\"1,5\n") << QList<QStringList>{{"A1", "5"}};
        // Quotes protect commas but not line ends. The record closes after 5, and what follows,
        // with its closing quote dropped, becomes a record of its own.
        QTest::newRow("a line end inside quotes ends the record") << QByteArray("A1,\"5\n6\"\n")
                                                                 << QList<QStringList>{{"A1", "5"}, {"6"}};
        // CR and LF together count as one line end, and an empty line gives a record with one
        // empty field, not nothing. Two empty lines therefore come before A1.
        QTest::newRow("empty lines") << QByteArray("\r\n\r\nA1,1\r\n") << QList<QStringList>{{""}, {""}, {"A1", "1"}};
    }
    void costFile()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QList<QStringList>, registros);
        QCOMPARE(Delimitado::lea(datos), registros);
        // A field is cut at 255 characters. The 300 given here have no line end either, so this
        // passes through the end-of-data case too.
        QCOMPARE(Delimitado::lea(QByteArray(300, 'x')).value(0).value(0).size(), 255);
        // Records without code or cost are left out of the cost list.
        QCOMPARE(lea_costos("A1,\n,5\nA2,3\n").size(), 1);
    }

    // Follows one supplier from file import through change and removal to the cost scales of
    // A000001. The steps build on one another: the rows the import leaves are the ones counted,
    // changed and removed later.
    void supplierCatalogue()
    {
        const QString nit = QStringLiteral("800999111");
        env->companySql("DELETE FROM PROVEEDOR_ARTICULO WHERE TERC_NIT = ?", {nit});
        // A000002 starts with a unit of its own so that the import, whose line brings none, can be
        // seen to update the row and keep CAJ.
        env->companySql("INSERT INTO PROVEEDOR_ARTICULO (TERC_NIT, ARTI_COD, PVAR_COD, PVAR_COSTO, PVAR_UNIDAD) "
                        "VALUES (?, 'A000002', 'OLD', 1, 'CAJ')", {nit});
        TArtxprov p(nit);
        const QDate fecha(2026, 12, 10);
        // Four kinds of line: complete, quoted without a unit, an article that does not exist, and
        // code and cost alone without a line end. Three are written and the unknown article is the
        // one skipped.
        const QByteArray archivo = "A000001,125.50,X-77,UND\r\n"
                                   "A000002,\"9.5\",\"R,2\"\r\n"
                                   "NO-EXISTE,3,Z,UND\r\n"
                                   "A000003,7";
        const TArtxprov::Importacion r = p.importe(archivo, fecha);
        QCOMPARE(r.escritas, 3);
        QCOMPARE(r.omitidas, 1);
        QVERIFY(r.error.isEmpty());
        // Reads the stored row afresh at each call; the list is empty when the supplier has no
        // such article.
        auto fila = [&](const char *a) {
            return fdm->Velmora.selectRow("SELECT PVAR_COSTO, PVAR_COD, PVAR_UNIDAD, PVAR_FECHA, PVAR_DES FROM PROVEEDOR_ARTICULO "
                                          "WHERE TERC_NIT = ? AND ARTI_COD = ?",
                                          {nit, QString::fromLatin1(a)});
        };
        QCOMPARE(fila("A000001").mid(0, 4), (QVariantList{125.50, "X-77", "UND", fecha}));
        // The file carries no description, so the stored one has to come from the article.
        QCOMPARE(fila("A000001").value(4).toString(), fdmart->desc_articulo("A000001"));
        // The comma inside quotes stays; a missing unit keeps the stored one.
        QCOMPARE(fila("A000002").mid(0, 3), (QVariantList{9.5, "R,2", "CAJ"}));
        QCOMPARE(fila("A000003").value(0).toDouble(), 7.0); // the last line without its end
        QVERIFY(fila("NO-EXISTE").isEmpty());
        // A cost that is not a number stops the import.
        QVERIFY(p.importe("A000004,1,0\n", fecha).error.isEmpty());
        // The reason comes back in the result's error field, naming the text that could not be
        // read.
        QCOMPARE(p.importe("A000005,doce\n", fecha).error, QStringLiteral("'doce' no es un valor numérico válido."));

        // Change and removal reach the supplier's row of the article, or nothing.
        QVERIFY(p.cambie("A000001", "NEW", 130, fecha, "D"));
        QCOMPARE(fila("A000001").value(1).toString(), QStringLiteral("NEW"));
        QVERIFY(!p.cambie("A000009", "X", 1, fecha, "D"));
        QVERIFY(!p.remueva("A000009"));
        // Four rows: A000001 to A000003 from the first file and A000004 from the second. The
        // refused A000005 and the failed change and removal of A000009 added nothing.
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM PROVEEDOR_ARTICULO WHERE TERC_NIT = ?", {nit}).toInt(), 4);
        QVERIFY(p.remueva("A000003"));
        QVERIFY(fila("A000003").isEmpty());

        // Scale lines follow the header's stored lines, whoever added them.
        auto abra = [&](TEscalasCosto &t, int escala) {
            // Reloads the article's scales and moves to the given header, so a line added next
            // belongs to it. False means that this supplier does not have the header.
            t.lea(QStringLiteral("A000001"));
            return t.encabezados().ds().locate(QStringLiteral("COPR_ID"), escala);
        };
        // Adds a line to the current header, saves at once and returns the number the line has
        // after the save. It gives -1 when the post or the save fails, so a failure shows up as a
        // wrong number.
        auto linea = [](TEscalasCosto &t, double cantidad, double costo) {
            t.nueva_linea();
            ClientDataSet &l = t.lineas().ds();
            l.edit();
            l.setValue(QStringLiteral("COPR_CANTMIN"), cantidad);
            l.setValue(QStringLiteral("COPR_COSTO"), costo);
            return l.post() && t.grabe() ? l.value(QStringLiteral("CPES_ITEM")).toInt() : -1;
        };
        TEscalasCosto p1(nit);
        p1.lea(QStringLiteral("A000001"));
        p1.nueva_escala(fecha);
        // The header has its number before anything is saved. The first linea() call then stores
        // header and line together, which is what lets another instance find it.
        const int e = p1.escala_actual();
        QVERIFY(e > 0);
        QCOMPARE(linea(p1, 1, 100), 1);
        {
            TEscalasCosto otra(nit);
            QVERIFY(abra(otra, e));
            QCOMPARE(linea(otra, 10, 90), 2);
        }
        QVERIFY(abra(p1, e));
        QCOMPARE(linea(p1, 50, 80), 3);
        // Asks for the price of 12 units. The steps are 1 at 100, 10 at 90 and 50 at 80; 12
        // reaches the second but not the third, hence 90.
        const auto h = fdm->Velmora.select("SELECT FECHA, PRECIO FROM ESCALA_COSTOS_HISTORIA(?, ?, ?, ?, 0, ?)",
                                           {nit, "A000001", QDate(2026, 1, 1), QDate(2026, 12, 31), 12.0});
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0], (QVariantList{fecha, 90.0}));

        // A removed line leaves its place: the next line still follows the largest stored one,
        // and the history takes the line before it. Another supplier does not see the scale.
        {
            TEscalasCosto ajena(QStringLiteral("999"));
            QVERIFY(!abra(ajena, e));
        }
        QVERIFY(abra(p1, e));
        ClientDataSet &l = p1.lineas().ds();
        for (int r = 0; r < l.recordCount(); ++r)
            if (l.rowValue(r, l.fieldIndex("COPR_ID")).toInt() == e && l.rowValue(r, l.fieldIndex("CPES_ITEM")).toInt() == 2) l.setRecNo(r);
        QCOMPARE(l.value("CPES_ITEM").toInt(), 2);
        p1.borre_linea();
        QVERIFY(p1.grabe());
        QVERIFY(abra(p1, e));
        QCOMPARE(linea(p1, 100, 70), 4);
        // The same 12 units now find steps at 1, 50 and 100; the highest one reached is the first,
        // at 100.
        QCOMPARE(fdm->Velmora.scalar("SELECT CAST(PRECIO AS FLOAT) FROM ESCALA_COSTOS_HISTORIA(?, ?, ?, ?, 0, ?)",
                                     {nit, "A000001", QDate(2026, 1, 1), QDate(2026, 12, 31), 12.0})
                     .toDouble(),
                 100.0);
        // A header goes with its lines.
        QVERIFY(abra(p1, e));
        // Removes the header that abra() made current. Both tables are counted after the save,
        // because lines left without their header would stay unnoticed.
        p1.borre_escala();
        QVERIFY(p1.grabe());
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM COSTOS_PROVEEDOR_ESCALAS WHERE COPR_ID = ?", {e}).toInt(), 0);
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM COSTOS_PROVEEDOR WHERE COPR_ID = ?", {e}).toInt(), 0);
    }

    void supplierArticlesWindowFilterAndScales()
    {
        const QString nit = QStringLiteral("800999112");
        env->companySql("DELETE FROM PROVEEDOR_ARTICULO WHERE TERC_NIT = ?", {nit});
        for (const char *a : {"A000001", "A000002", "A000003"})
            env->companySql("INSERT INTO PROVEEDOR_ARTICULO (TERC_NIT, ARTI_COD, PVAR_COD, PVAR_COSTO) VALUES (?, ?, 'R', 10)",
                            {nit, QString::fromLatin1(a)});
        // One cost above 1000 is needed to see a thousands separator; the other rows cost 10.
        env->companySql("UPDATE PROVEEDOR_ARTICULO SET PVAR_COSTO = 12345.5 WHERE TERC_NIT = ? AND ARTI_COD = 'A000003'", {nit});
        // The window takes no arguments, so the supplier is set here before it is built. Being
        // declared first, this object also outlives the window.
        Tfdmter ter;
        ter.nit_consulta = nit;
        TFartxprov w;
        // The window has to be really shown: the isVisible() checks on the panel below would be
        // false in a window that is not on screen.
        w.show();
        const int filas = w.grilla()->model()->rowCount();
        QVERIFY(filas >= 3);
        // The printed list is headed with today's date.
        QVERIFY(w.grilla()->tituloImpresion().contains(fdm->hoy().toString(QStringLiteral("yyyy/MM/dd"))));
        // Amounts with thousands separators and two decimals.
        {
            ClientDataSet *d = w.grilla()->dataSet();
            bool visto = false;
            for (int f = 0; f < d->recordCount(); ++f) {
                const double costo = d->rowValue(f, d->fieldIndex("COSTO")).toDouble();
                if (costo < 1000) continue;
                // Row f is a dataset row, so the cell is read from the dataset's own model and not
                // from the grid's filtered and sorted one. 12345.5 must read 12,345.50.
                QCOMPARE(w.grilla()->dataSetModel()->index(f, 5).data().toString(),
                         NumberMask::format(costo, QStringLiteral("#,###.00")));
                visto = true;
            }
            // Without this the loop could skip every row and still pass.
            QVERIFY(visto);
        }
        // "Habilitar filtros" shows the grid's filter row.
        w.findChild<QCheckBox *>(QStringLiteral("habilitar_filtros"))->setChecked(true);
        QVERIFY(w.grilla()->filtrosVisibles());
        w.grilla()->setFiltro(0, QStringLiteral("A000002"));
        QCOMPARE(w.grilla()->model()->rowCount(), 1);
        // The scales panel works on the current article, so the one row left by the filter is made
        // current and the panel opens on A000002.
        w.grilla()->setCurrentIndex(w.grilla()->model()->index(0, 0));
        // Scales of the current article, typed in the grids and written only by "F2: Grabar".
        auto *panel = w.findChild<QFrame *>(QStringLiteral("panel_escalas"));
        auto *grillaEscalas = w.findChild<DbGrid *>(QStringLiteral("grilla_escalas"));
        auto *grillaLineas = w.findChild<DbGrid *>(QStringLiteral("grilla_lineas"));
        // The two navigators have buttons of the same names, so a button is looked for inside its
        // own navigator.
        auto boton = [&](const char *navegador, const char *b) {
            w.findChild<QWidget *>(QString::fromLatin1(navegador))->findChild<QToolButton *>(QString::fromLatin1(b))->click();
        };
        // Writes into the current line, which relies on Insertar having made the new line current.
        // A failed QVERIFY leaves only this lambda, not the test.
        auto escriba = [&](int col, const QVariant &v) {
            QVERIFY(grillaLineas->model()->setData(grillaLineas->currentIndex().siblingAtColumn(col), v, Qt::EditRole));
        };
        // Counts stored headers, not the rows in the grid, so it changes only when a save really
        // happened.
        auto encabezados = [&] {
            return fdm->Velmora.scalar("SELECT COUNT(*) FROM COSTOS_PROVEEDOR WHERE TERC_NIT = ? AND ARTI_COD = 'A000002'", {nit}).toInt();
        };
        const int antes = encabezados();
        // A header with three lines, the middle one removed; returns the header's id.
        auto tres_lineas = [&] {
            w.Escalas();
            QVERIFY(panel->isVisible());
            boton("navegador_escalas", "Insertar");
            QCOMPARE(grillaEscalas->model()->rowCount(), antes + 1);
            QCOMPARE(grillaLineas->model()->rowCount(), 0);
            // Costs come out as 100 less the whole part of the quantity: 99, 95 and 90. The
            // quantity 10.125 needs three decimals to survive the save unchanged.
            for (double c : {1.0, 5.0, 10.125}) {
                boton("navegador_lineas", "Insertar");
                escriba(0, c);
                escriba(1, 100 - std::floor(c));
            }
            QCOMPARE(grillaLineas->model()->rowCount(), 3);
            // Row 1 is the line with quantity 5. Removing the middle one leaves a gap that the
            // stored numbers must show.
            grillaLineas->setCurrentIndex(grillaLineas->model()->index(1, 0));
            boton("navegador_lineas", "Eliminar");
            QCOMPARE(grillaLineas->model()->rowCount(), 2);
        };
        // Esc discards everything typed and hides the panel.
        tres_lineas();
        QCOMPARE(encabezados(), antes);
        // The first Esc closes only the panel; the window stays open with nothing written.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(w.isVisible());
        QCOMPARE(encabezados(), antes);
        w.Escalas();
        QCOMPARE(grillaEscalas->model()->rowCount(), antes);
        // Closes the panel again so that the second round starts from the same state as the first.
        QTest::keyClick(&w, Qt::Key_Escape);
        // F2 writes the header with its two lines, numbered 1 and 3, the minimum quantity with four decimals.
        tres_lineas();
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(!panel->isVisible());
        QCOMPARE(encabezados(), antes + 1);
        // The header just saved is taken to be the one with the largest identifier.
        const int id = fdm->Velmora.scalar("SELECT MAX(COPR_ID) FROM COSTOS_PROVEEDOR WHERE TERC_NIT = ? AND ARTI_COD = 'A000002'", {nit}).toInt();
        const auto lineas = fdm->Velmora.select("SELECT CPES_ITEM, COPR_CANTMIN, COPR_COSTO FROM COSTOS_PROVEEDOR_ESCALAS WHERE COPR_ID = ? "
                                                "ORDER BY CPES_ITEM", {id});
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(lineas[0].value(0).toInt(), 1);
        // The second remaining line keeps 3. The lines are not renumbered when the one between
        // them goes.
        QCOMPARE(lineas[1].value(0).toInt(), 3);
        QCOMPARE(lineas[1].value(1).toDouble(), 10.125);
        QCOMPARE(lineas[1].value(2).toDouble(), 90.0);
        // A new line of the stored header follows its stored lines; a new header with a cost the
        // database refuses keeps the panel and its changes, and nothing of the save is written.
        w.Escalas();
        QCOMPARE(grillaEscalas->model()->rowCount(), antes + 1);
        // There were antes headers before, so with rows counted from 0 the one just stored is at
        // index antes.
        grillaEscalas->setCurrentIndex(grillaEscalas->model()->index(antes, 0));
        QCOMPARE(grillaLineas->model()->rowCount(), 2);
        boton("navegador_lineas", "Insertar");
        escriba(0, 20.0);
        escriba(1, 70.0);
        // A second header is started while the first still has an unsaved line, so one F2 has to
        // save changes under two headers.
        boton("navegador_escalas", "Insertar");
        boton("navegador_lineas", "Insertar");
        escriba(0, 1.0);
        // Far above what the cost column accepts. The grid takes it, and the refusal comes from
        // the database during the save.
        escriba(1, 1e17);
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(panel->isVisible());
        QVERIFY(!dialogs->texts().isEmpty() && dialogs->texts().last().contains(QStringLiteral("out of range")));
        QCOMPARE(encabezados(), antes + 1);
        // The valid new line of the stored header is missing as well: the save is a single unit,
        // and one refused row undoes the rest.
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM COSTOS_PROVEEDOR_ESCALAS WHERE COPR_ID = ?", {id}).toInt(), 2);
        // The refused cost mended, F2 writes the rest; the stored header's new line is number 4.
        escriba(1, 50.0);
        // The cursor was still on the refused line, so the 50 typed above replaced its cost before
        // this second save.
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(!panel->isVisible());
        QCOMPARE(encabezados(), antes + 2);
        QCOMPARE(fdm->Velmora.scalar("SELECT MAX(CPES_ITEM) FROM COSTOS_PROVEEDOR_ESCALAS WHERE COPR_ID = ?", {id}).toInt(), 4);
        // Removing a stored header takes its lines.
        w.Escalas();
        grillaEscalas->setCurrentIndex(grillaEscalas->model()->index(antes, 0));
        // This takes the header out of the grid only; the stored rows go with the F2 that follows.
        boton("navegador_escalas", "Eliminar");
        QCOMPARE(grillaEscalas->model()->rowCount(), antes + 1);
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM COSTOS_PROVEEDOR WHERE COPR_ID = ?", {id}).toInt(), 0);
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM COSTOS_PROVEEDOR_ESCALAS WHERE COPR_ID = ?", {id}).toInt(), 0);
    }

    void movementsWindow()
    {
        // The demo's first article: entry, exit and invoice in the ledger.
        fdm->articulo_seleccionado = QStringLiteral("A000001");
        Tfmovarti w;
        // The constructor takes the article and empties the shared field, so a window opened later
        // does not inherit it.
        QVERIFY(fdm->articulo_seleccionado.isEmpty());
        const auto mes = mes_de(fdm->hoy());
        QCOMPARE(w.desde()->date(), mes.first);
        QCOMPARE(w.hasta()->date(), mes.second);
        QVERIFY(!w.datos()->active()); // nothing before the first calculation
        // The range has to cover the whole ledger. Only then does the balance start at 0 and end
        // at the sum of all movements.
        w.desde()->setDate(QDate(2020, 1, 1));
        w.hasta()->setDate(QDate(2030, 12, 31));
        w.Calcula();
        ClientDataSet *d = w.datos();
        QVERIFY(d->recordCount() >= 2);
        double saldo = 0;
        for (int r = 0; r < d->recordCount(); ++r) {
            // Rebuilds the running balance row by row, entries less exits, and requires the
            // window's own balance to agree at each step.
            saldo += d->rowValue(r, d->fieldIndex("CANTENT")).toDouble() - d->rowValue(r, d->fieldIndex("CANTSAL")).toDouble();
            QCOMPARE(d->rowValue(r, d->fieldIndex("SALDOC")).toDouble(), saldo);
        }
        // MVAR_CANT is signed, so its plain sum must equal the entries less the exits added up
        // above.
        QCOMPARE(saldo, fdm->Velmora.scalar("SELECT SUM(MVAR_CANT) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'A000001'").toDouble());
        // Without the kardex the cost columns are hidden and empty; the NIIF box waits for it.
        QVERIFY(w.grilla()->isColumnHidden(7));
        QVERIFY(!w.niif()->isEnabled());
        // One tick has two effects: it shows the cost columns and releases the NIIF box.
        w.kardex()->setChecked(true);
        QVERIFY(!w.grilla()->isColumnHidden(7) && w.niif()->isEnabled());
        // "Habilitar filtros" shows the grid's filter row.
        auto *filtros = w.findChild<QCheckBox *>(QStringLiteral("filtros"));
        QVERIFY(filtros);
        filtros->setChecked(true);
        QVERIFY(w.grilla()->filtrosVisibles());
    }

    // Stock held by third parties: the month of the date handed over, and the purchase price's
    // figure with VAT, refusing a text that is no number.
    void thirdPartyStockPeriodAndPrice()
    {
        fdm->articulo_consulta = QStringLiteral("A000001");
        fdm->fecha_existencia = QStringLiteral("2026/03/15");
        TFExistercero w;
        // Both values are taken by the constructor and cleared, which keeps them from reaching the
        // next window that reads these fields.
        QVERIFY(fdm->articulo_consulta.isEmpty() && fdm->fecha_existencia.isEmpty());
        // The 15th handed over opens the whole month, 1 to 31 March, not a range ending on that
        // day.
        QCOMPARE(w.inicio()->date(), QDate(2026, 3, 1));
        QCOMPARE(w.corte()->date(), QDate(2026, 3, 31));
        // The rate is read from the article, so the expected price below follows the demo data
        // instead of assuming a percentage.
        const double iva = fdm->Velmora
                               .scalar("SELECT T.TAIV_PORC FROM ARTICULO A JOIN TARIFA_IVA T ON T.TAIV_COD = A.TAIV_COD "
                                       "WHERE A.ARTI_COD = 'A000001'")
                               .toDouble();
        auto *precio = w.findChild<QLineEdit *>(QStringLiteral("local_precio"));
        QVERIFY(precio);
        precio->setText(QStringLiteral("12x"));
        // setText() does not emit editingFinished, so the signal that starts the calculation is
        // sent by hand.
        emit precio->editingFinished();
        QCOMPARE(dialogs->texts(), QStringList{"'12x' no es un valor numérico válido."});
        dialogs->clear();
        // Gives 1000.40 with the locale's own decimal sign. At a rate of 19 it would be 1190.476
        // before rounding.
        precio->setText(QStringLiteral("1000") + QLocale().decimalPoint() + QStringLiteral("40"));
        emit precio->editingFinished();
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(w.costo(QStringLiteral("local_precio_imp"))->text(),
                 QString::number(Tfdm::Redondear(0, 1000.40 * (1 + iva / 100.0)), 'f', 2));
        // An empty price is told apart from an unreadable one and has its own message.
        precio->clear();
        emit precio->editingFinished();
        QCOMPARE(dialogs->texts(), QStringList{"Digite el precio unitario de compra."});
    }

    // The price query shows its amounts with thousands separators and two decimals.
    void priceQueryAmounts()
    {
        // Picks an article with a fixed price of at least 1000, because smaller amounts would show
        // no separator.
        const QString articulo =
            fdm->Velmora.scalar("SELECT FIRST 1 ARTI_COD FROM PRECIOS_ARTICULO WHERE PRAR_FIJO >= 1000 ORDER BY ARTI_COD")
                .toString()
                .trimmed();
        QVERIFY(!articulo.isEmpty());
        fdm->articulo_precios = articulo;
        Tfconsprecios w;
        const QAbstractItemModel *m = w.grilla()->model();
        ClientDataSet *d = w.datos();
        QVERIFY(d->recordCount() > 0);
        bool visto = false;
        for (int f = 0; f < d->recordCount(); ++f) {
            const double base = d->rowValue(f, d->fieldIndex("PRECIOB")).toDouble();
            if (base < 1000) continue;
            // The grid is neither sorted nor filtered here, so dataset row f is also the shown row
            // f.
            QCOMPARE(m->index(f, 1).data().toString(), NumberMask::format(base, QStringLiteral("#,###.00")));
            QVERIFY(m->index(f, 1).data().toString().contains(QLatin1Char(',')));
            visto = true;
        }
        // Fails if no price was large enough to be compared, which would leave the loop above
        // without effect.
        QVERIFY(visto);
    }

    // The article is again handed over through fdm and cleared by the constructor. The filter row
    // starts hidden and appears only with the check box.
    void salesPerCustomerFilterRow()
    {
        fdm->articulo_seleccionado = QStringLiteral("A000001");
        Tfartxcli w;
        QVERIFY(fdm->articulo_seleccionado.isEmpty());
        auto *f = w.findChild<QCheckBox *>(QStringLiteral("filtros"));
        QVERIFY(f);
        QCOMPARE(f->text(), QStringLiteral("Habilitar filtros"));
        QVERIFY(!w.grilla()->filtrosVisibles());
        f->setChecked(true);
        QVERIFY(w.grilla()->filtrosVisibles());
    }

    void stockWindow()
    {
        fdm->articulo_consulta = QStringLiteral("A000001");
        // The warehouse comes from fdmart, not from fdm with the article; both must be set before
        // the window is built.
        fdmart->bodega_existencia = QStringLiteral("01");
        TFExistencias w;
        QVERIFY(fdm->articulo_consulta.isEmpty());
        QCOMPARE(w.fecha()->date(), fdm->hoy());
        QVERIFY(w.datos()->recordCount() >= 1);
        QCOMPARE(w.datos()->text("BODEGA").trimmed(), QStringLiteral("01"));
        // Quantities with thousands separators and the decimals they have; the suggestion with two.
        {
            const QAbstractItemModel *m = w.grilla()->model();
            // Columns are addressed by position, so each header is checked before its cell. A
            // moved column then fails on its title, not on a puzzling number.
            const int existencia = 3, sugerido = 12;
            QCOMPARE(m->headerData(existencia, Qt::Horizontal).toString(), QStringLiteral("Existencia"));
            // The shown row 0 is compared with the dataset's current record, so the cursor has to
            // be on the first row. The .## mask shows only the decimals present, while .00 below
            // writes two always.
            QCOMPARE(m->index(0, existencia).data().toString(),
                     NumberMask::format(w.datos()->value("EXISTENCIA").toDouble(), QStringLiteral("#,###.##")));
            QCOMPARE(m->headerData(sugerido, Qt::Horizontal).toString(), QStringLiteral("Sugerido"));
            QCOMPARE(m->index(0, sugerido).data().toString(),
                     NumberMask::format(w.datos()->value("SUGERIDO").toDouble(), QStringLiteral("#,###.00")));
            QVERIFY(!m->index(0, sugerido).data().toString().isEmpty());
        }
        // The last cost and its figure with taxes.
        const double ultimo = fdmart->ultimo_costo("A000001", w.unidad()->currentText(), w.fecha()->date());
        // The price box starts with the last cost for the chosen unit and date, written with two
        // decimals.
        QCOMPARE(w.precio()->text(), QString::number(ultimo, 'f', 2));
        w.precio()->clear();
        emit w.precio()->editingFinished();
        QCOMPARE(dialogs->texts(), QStringList{"Digite el precio unitario de compra."});
        // The stand panel names the article and warehouse and saves with its own button.
        env->companySql("DELETE FROM STANDS WHERE ARTI_COD = 'A000001' AND STAND_BODEGA = '01'");
        // The stand panel takes its article and warehouse from the current row, so one has to be
        // chosen first.
        w.grilla()->setCurrentIndex(w.grilla()->model()->index(0, 0));
        w.Stands();
        auto *panel = w.findChild<QFrame *>("panel_stand");
        // isHidden() is used because this window is never shown: isVisible() would be false for
        // the panel whether it was opened or not.
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->findChild<QLabel *>("stand_articulo")->text(), QStringLiteral("A000001"));
        QCOMPARE(panel->findChild<QLabel *>("stand_bodega")->text(), QStringLiteral("01"));
        panel->findChild<QLineEdit *>("stand")->setText(QStringLiteral("E-12"));
        auto *grabar = panel->findChild<QPushButton *>("GrabarStand");
        QCOMPARE(grabar->text(), QStringLiteral("F2:Grabar"));
        QCOMPARE(panel->findChild<QPushButton *>("CancelarStand")->text(), QStringLiteral("Esc:Canc."));
        grabar->click();
        QVERIFY(panel->isHidden());
        // Read from the table after the panel has closed, to show that its button saves by itself.
        // The row was deleted beforehand, so the code found can only come from this save.
        QCOMPARE(fdm->Velmora.scalar("SELECT STAND_COD FROM STANDS WHERE ARTI_COD = 'A000001' AND STAND_BODEGA = '01'")
                     .toString().trimmed(),
                 QStringLiteral("E-12"));
    }
};

QTEST_MAIN(TstConsultasArticulo)
#include "tst_consultasarticulo.moc"
