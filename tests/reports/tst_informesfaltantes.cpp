// The shortages on the demo: the inventory orders' statement after its prefix defaults, what
// each order still misses against its transfers or its entries, orders with nothing missing
// only on request, the title emptied by a typed date, F4 as the export key and its right; the
// sales orders pending production: the prefix filter, the flag in the same place, the lines
// still to invoice, the cut-off.

#include "tests/support/entorno.h"
#include "tests/support/informesrango.h"
#include "platform/campodigitado.h"
#include "platform/canvas.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "reports/rngfaltantes.h"
#include "reports/ui/rngbase.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

// Qt Test runs the private slots in the order they are declared, with init() ahead of each test
// run. They share one demo environment, so the rows inserted by initTestCase() and pendingRows()
// stay for the tests that follow. For that reason the row checks keep only this test's own order
// numbers or prefixes instead of expecting an empty database.
class TstInformesFaltantes : public QObject
{
    Q_OBJECT
    EntornoDemo demo;

    // Opens a new shortages dialog the way the program does, by its registered class name. The
    // result is null when the registry yields no TfrngBase.
    static TfrngBase *abra()
    {
        auto *r = qobject_cast<TfrngBase *>(WindowRegistry::instance().create(QStringLiteral("Tfrngfaltantes"), nullptr));
        if (r) r->show();
        return r;
    }
    // Exported rows by F4 of this test's orders: "number/article/quantity/carried/missing".
    QStringList exporte(bool entradas, bool sinFaltante)
    {
        // QPointer turns null by itself once the window is destroyed, which is how these tests
        // notice that a dialog has closed.
        QPointer<TfrngBase> w = abra();
        // The source is picked by the button's visible caption, so a changed caption would leave
        // the dialog on its default source without an error here.
        for (QRadioButton *r : w->findChildren<QRadioButton *>())
            if (r->text() == (entradas ? QStringLiteral("Entradas") : QStringLiteral("Traslados"))) r->setChecked(true);
        w->marque(QStringLiteral("CkSinFaltante"), sinFaltante);
        // The file name carries both flags, entries first: transfers with served orders gives
        // faltantes01.csv, and both off gives faltantes00.csv, the name noRowsAndRight() looks
        // for.
        QStringList filas = informes_rango::exportados(demo, w, QStringLiteral("faltantes%1%2.csv").arg(int(entradas)).arg(int(sinFaltante)), true);
        // A first entry "abierta" is handed back unparsed; noRowsAndRight() expects exactly this
        // one-entry list after F4 is refused.
        if (filas.value(0) == QLatin1String("abierta")) return filas;
        // The first entry is not read as an order row, and removeFirst() needs the list to hold at
        // least one entry.
        filas.removeFirst();
        QStringList r;
        for (const QString &l : filas) {
            // Columns are counted by plain commas, so the texts ahead of the columns read below
            // must not contain one.
            const QStringList c = l.split(QLatin1Char(','));
            if (!c.value(1).startsWith(QLatin1String("9000"))) continue; // the orders of this test
            // Missing (column 24) stands before carried (25) in the file, and the two are swapped
            // here to read as a subtraction. Passing through a double drops trailing zeros, so
            // "12.000" compares as "12"; a blank also becomes 0.
            r << QStringList{c.value(1), c.value(11), QString::number(c.value(21).toDouble()), QString::number(c.value(25).toDouble()),
                             QString::number(c.value(24).toDouble())}
                     .join(QLatin1Char('/'));
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        demo.abra_entorno(20);
        // The demo order (12 of A000002, 4 of A000006) gets a transfer of 5 of A000002; a second
        // order of 2 of A000003 is served whole by its transfer.
        const QVariant orden = fdm->Velmora.scalar(QStringLiteral("SELECT ORIN_ID FROM ORDENES_INVENTARIO WHERE ORIN_NUMERO = '900001'"));
        // A failed check in initTestCase() keeps Qt Test from running the test functions, so a
        // demo without this order stops here rather than failing in each of them.
        QVERIFY(orden.isValid());
        // The second order and both transfers take the demo order's own date, so one date range
        // takes in all of them.
        const QVariant fecha = fdm->Velmora.scalar(QStringLiteral("SELECT ORIN_FECHA FROM ORDENES_INVENTARIO WHERE ORIN_NUMERO = '900001'"));
        demo.sql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES, ORIN_CONC) "
                 "VALUES (99801, '0000', '900002', ?, '02', '01', 'SERVIDA')",
                 {fecha});
        // The description is left null on purpose, because lineWithoutDescription() needs a line
        // that must fall back to the article's name. Unit and article come from ARTICULO, so a
        // missing article would insert no line at all.
        demo.sql("INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_DESC, ORID_CANT, ORID_UNIDAD, ORID_FACTOR) "
                 "SELECT 99801, 1, ARTI_COD, NULL, 2, ARTI_UNIDAD, 1 FROM ARTICULO WHERE ARTI_COD = 'A000003'");
        int k = 0;
        // The first pass serves the demo order in part, the second serves order 99801 whole; k
        // tells the passes apart in the statements below.
        for (const QVariant &o : {orden, QVariant(99801)}) {
            const int id = fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_TRANSFER")).toInt();
            // TRAN_ORDENID is what ties a transfer to its order. TRAN_CONFIRMA stays 'N', and
            // shortages() still expects these quantities to count as carried.
            demo.sql("INSERT INTO TRASFERENCIAS (TRAN_ID, PREF_PRE, TRAN_NUMERO, TRAN_FECHA, TRAN_CONC, BODE_COD, TRAN_BODDES, "
                     "TRAN_CONFIRMA, TRAN_ORDENID) VALUES (?, 'TR00', ?, ?, 'DE LA ORDEN', '02', '01', 'N', ?)",
                     {id, QStringLiteral("99090%1").arg(++k), fecha, o});
            // k was already raised by the statement above, so it is 1 for the demo order and 2 for
            // the other: 5 of A000002 leaves 12 - 5 = 7 missing, and 2 of A000003 leaves 2 - 2 =
            // 0.
            demo.sql("INSERT INTO TRASFERENCIAS_DETALLE (TRAN_ID, TRAS_ITEM, ARTI_COD, TRAS_DESC, TRAS_CANT, TRAS_UNIDAD, "
                     "TRAS_FACTOR, TRAS_COSTO) SELECT ?, 1, ARTI_COD, ARTI_DES, ?, ARTI_UNIDAD, 1, 0 FROM ARTICULO WHERE ARTI_COD = ?",
                     {id, k == 1 ? 5 : 2, k == 1 ? "A000002" : "A000003"});
        }
    }
    void cleanupTestCase() { demo.cierre_entorno(); }

    // The cases pin how the prefixes reach the statement: a "from" alone becomes an equality, both
    // become a range, and a "to" alone adds no condition. The switch travels as 'S' or 'N' inside
    // the procedure call.
    void pendingStatement_data()
    {
        QTest::addColumn<QString>("prefIni");
        QTest::addColumn<QString>("prefFin");
        QTest::addColumn<bool>("solo");
        QTest::addColumn<QString>("esperado");
        // The three dates are the start and the end of the range and then the cut-off, each
        // different so that a swap would show.
        const QString base = QStringLiteral("select * from rep_faltantes_prod('2031/05/01','2031/05/31','2031/05/20',");
        QTest::newRow("sin prefijos") << "" << "" << true << base + "'S',0)";
        QTest::newRow("solo desde") << "P1" << "" << false << base + "'N',0) where prefijo = 'P1'";
        QTest::newRow("ambos") << "P1" << "P2" << true << base + "'S',0) where prefijo >= 'P1' and prefijo <= 'P2'";
        QTest::newRow("solo hasta") << "" << "P2" << true << base + "'S',0)";
    }
    // Works on a hand-filled state without window or database. The fixed 2031 dates keep the
    // golden text independent of the day the test runs.
    void pendingStatement()
    {
        QFETCH(QString, prefIni);
        QFETCH(QString, prefFin);
        QFETCH(bool, solo);
        QFETCH(QString, esperado);
        EstadoRango e;
        e.fechaIni = QDate(2031, 5, 1);
        e.fechaFin = QDate(2031, 5, 31);
        e.fecha = QDate(2031, 5, 20);
        e.prefIni = prefIni;
        e.prefFin = prefFin;
        e.marque(QStringLiteral("CkSoloFaltante"), solo);
        QCOMPARE(RangoFaltaPed().sentencia(e).comoTexto(), esperado);
        // The title names the date range alone; neither prefixes nor the switch alter it in any of
        // the four cases.
        QCOMPARE(RangoFaltaPed().titulo(e), QStringLiteral("Fechas:2031/05/01...2031/05/31"));
    }

    // Order P1 (10 of A000002, 4 of A000003) was invoiced 6 of A000002; order P2 (3 of A000004)
    // wholly; order P3 is due after the cut-off. Only orders with something missing unless the
    // switch is cleared; "P1" alone keeps only that prefix.
    void pendingRows_data()
    {
        QTest::addColumn<bool>("solo");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QStringList>("filas");
        // Each row reads prefix/article/ordered/invoiced/missing: 10 ordered less 6 invoiced
        // leaves 4, and a line never invoiced misses its full 4.
        const QStringList p1 = {"P1/A000002/10/6/4", "P1/A000003/4/0/4"};
        QTest::newRow("con faltante") << true << "" << p1;
        // P2 appears here because it is complete and the switch is off. P3 stays out even so,
        // since its delivery date lies past the cut-off.
        QTest::newRow("todos") << false << "" << (QStringList(p1) << "P2/A000004/3/3/0");
        // The switch is off in this case, so it is the prefix filter alone that removes P2.
        QTest::newRow("prefijo P1") << false << "P1" << p1;
    }
    void pendingRows()
    {
        QFETCH(bool, solo);
        QFETCH(QString, prefijo);
        QFETCH(QStringList, filas);
        // The test never types dates into the dialog, so the orders are dated on the first day of
        // the current month to fall within the range it opens with.
        const QDate hoy = QDate::currentDate(), dia(hoy.year(), hoy.month(), 1);
        // This function runs once for each data row, but the ids below are fixed, so the documents
        // are inserted only the first time.
        if (!fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDOS WHERE PEDI_ID = 99901")).toInt()) {
            // The placeholders are id, prefix, order date and delivery date. All three orders
            // share number 000001, so only the prefix tells their exported rows apart.
            const char *pedido = "INSERT INTO PEDIDOS (PEDI_ID, PREF_PRE, PEDI_NUMERO, PEDI_FECHA, PEDI_ENTREGA, TERC_NIT, "
                                 "PEDI_ANULADO) VALUES (?, ?, '000001', ?, ?, '900555111', 'N')";
            demo.sql(pedido, {99901, "P1", dia, dia});
            demo.sql(pedido, {99902, "P2", dia, dia});
            demo.sql(pedido, {99903, "P3", dia, dia.addYears(1)});
            const char *linea = "INSERT INTO PEDIDOS_DETALLE (PEDI_ID, PEDE_ITEM, ARTI_COD, PEDE_DESC, PEDE_CANT, PEDE_UNIDAD, "
                                "PEDE_FACTOR, PEDE_PRUNIT) SELECT ?, ?, ARTI_COD, ARTI_DES, ?, ARTI_UNIDAD, 1, 1000 FROM ARTICULO "
                                "WHERE ARTI_COD = ?";
            demo.sql(linea, {99901, 1, 10.0, "A000002"});
            demo.sql(linea, {99901, 2, 4.0, "A000003"});
            demo.sql(linea, {99902, 1, 3.0, "A000004"});
            demo.sql(linea, {99903, 1, 5.0, "A000005"});
            // FACT_PEDIDO links the invoice to the order by the order's id, given here as text.
            const char *factura = "INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO, FACT_PEDIDO, FACT_ANULADO) VALUES "
                                  "(?, 'FP00', ?, ?, 'N')";
            demo.sql(factura, {99951, "990951", "99901"});
            demo.sql(factura, {99952, "990952", "99902"});
            // The invoiced quantity comes from these ledger rows, which name the invoice in
            // MVAR_IDREF; the test gives the invoices no quantity elsewhere. Exits are negative in
            // the ledger, so -6 is expected as 6 invoiced.
            const char *mov = "INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                              "MVAR_CANT) VALUES (?, '01', ?, 31, ?, 1, ?)";
            demo.sql(mov, {"A000002", dia, 99951, -6.0});
            demo.sql(mov, {"A000004", dia, 99952, -3.0});
        }
        QPointer<TfrngBase> w =
            qobject_cast<TfrngBase *>(WindowRegistry::instance().create(QStringLiteral("Tfrngfaltaped"), nullptr));
        QVERIFY(w);
        w->show();
        // The dialog must open with the switch ticked, so that complete orders are left out unless
        // the user asks for them.
        QVERIFY(w->marcado(QStringLiteral("CkSoloFaltante")));
        w->marque(QStringLiteral("CkSoloFaltante"), solo);
        w->findChild<QLineEdit *>(QStringLiteral("PrefIni"))->setText(prefijo);
        const QString archivo = demo.env->root() + QStringLiteral("/faltaped.csv");
        // Each data row writes to the same path, so the previous file goes first; otherwise an
        // export that wrote nothing could pass on old contents.
        QFile::remove(archivo);
        // The answer for the file dialog has to be queued before F4 is pressed.
        demo.dialogs->fileAnswers = {archivo};
        QTest::keyClick(w, Qt::Key_F4);
        // Waits, with events running, until the window has closed and been destroyed; the file is
        // read only after that.
        QTRY_VERIFY(!w);
        QFile f(archivo);
        // When no file was written, the failure message shows the texts of the dialogs that
        // appeared instead.
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(demo.dialogs->texts().join('|')));
        QStringList r;
        const QStringList lineas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The first line is the heading row and is skipped.
        for (const QString &l : lineas.mid(1)) {
            const QStringList c = l.split(QLatin1Char(','));
            if (!QStringList{"P1", "P2", "P3"}.contains(c.value(0))) continue; // the orders of this test
            // The columns are prefix, article, ordered, invoiced and missing; going through a
            // double makes "10.00" and "10" compare equal.
            r << QStringList{c.value(0), c.value(12), QString::number(c.value(22).toDouble()),
                             QString::number(c.value(23).toDouble()), QString::number(c.value(30).toDouble())}
                     .join(QLatin1Char('/'));
        }
        // Comparing joined text makes the order of the rows part of the check and prints both
        // lists in full on failure.
        QCOMPARE(r.join(QLatin1Char(';')), filas.join(QLatin1Char(';')));
    }
    // Runs before every test and data row, so a check on dialog texts sees only the messages of
    // its own run.
    void init() { demo.limpie_dialogos(); }

    // With both prefixes empty the range becomes '' to 'zz', and a "from" alone is repeated as the
    // "to". The source goes as 11 for entries and 13 for transfers, followed by the switch and the
    // agency.
    void statement_data()
    {
        QTest::addColumn<QString>("prefIni");
        QTest::addColumn<QString>("prefFin");
        QTest::addColumn<int>("origen");
        QTest::addColumn<bool>("sinFaltante");
        QTest::addColumn<int>("agencia");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("vacios") << "" << "" << 1 << false << 0
                                << "select * from rep_faltantes_ordenes('2031/05/01','2031/05/31','','zz',13,'N',0)";
        QTest::newRow("solo desde") << "P1" << "" << 0 << true << 3
                                    << "select * from rep_faltantes_ordenes('2031/05/01','2031/05/31','P1','P1',11,'S',3)";
        QTest::newRow("dados") << "A" << "B" << 1 << false << 0
                               << "select * from rep_faltantes_ordenes('2031/05/01','2031/05/31','A','B',13,'N',0)";
    }
    void statement()
    {
        QFETCH(QString, prefIni);
        QFETCH(QString, prefFin);
        QFETCH(int, origen);
        QFETCH(bool, sinFaltante);
        QFETCH(int, agencia);
        QFETCH(QString, esperado);
        EstadoRango e;
        e.fechaIni = QDate(2031, 5, 1);
        e.fechaFin = QDate(2031, 5, 31);
        e.prefIni = prefIni;
        e.prefFin = prefFin;
        // The dialog's source choice travels in the grouping field: 0 means entries and 1 means
        // transfers.
        e.agrupa = origen;
        e.agencia = agencia;
        e.marque(QStringLiteral("CkSinFaltante"), sinFaltante);
        QCOMPARE(RangoFaltantes().sentencia(e).comoTexto(), esperado);
        QCOMPARE(RangoFaltantes().titulo(e),
                 (origen ? QStringLiteral("Traslados") : QStringLiteral("Entradas")) + QStringLiteral(" Fechas:2031/05/01...2031/05/31"));
    }

    // Against the transfers the first order misses 7 of A000002 and all of A000006; the served
    // order appears only when asked for, with nothing missing; against the entries all is missing.
    void shortages_data()
    {
        QTest::addColumn<bool>("entradas");
        QTest::addColumn<bool>("sinFaltante");
        QTest::addColumn<QStringList>("filas");
        QTest::newRow("traslados") << false << false << QStringList{"900001/A000002/12/5/7", "900001/A000006/4/0/4"};
        QTest::newRow("traslados y servidas")
            << false << true << QStringList{"900001/A000002/12/5/7", "900001/A000006/4/0/4", "900002/A000003/2/2/0"};
        // No entry exists for either order, so even the one its transfer served in full shows 2
        // missing, without the switch.
        QTest::newRow("entradas") << true << false
                                  << QStringList{"900001/A000002/12/0/12", "900001/A000006/4/0/4", "900002/A000003/2/0/2"};
    }
    void shortages()
    {
        QFETCH(bool, entradas);
        QFETCH(bool, sinFaltante);
        QFETCH(QStringList, filas);
        QCOMPARE(exporte(entradas, sinFaltante).join(QLatin1Char(';')), filas.join(QLatin1Char(';')));
    }

    // The served order's line carries no description of its own: it shows the article's name,
    // missing against the entries and, with nothing missing, against the transfers.
    void lineWithoutDescription_data()
    {
        QTest::addColumn<int>("destino");
        QTest::addColumn<QString>("incluir");
        QTest::newRow("entradas") << 11 << "N";
        // Against the transfers this order misses nothing, so its line comes out only with 'S';
        // with 'N' there would be no row to read the description from.
        QTest::newRow("traslados, sin faltante") << 13 << "S";
    }
    void lineWithoutDescription()
    {
        QFETCH(int, destino);
        QFETCH(QString, incluir);
        // The order's date serves as both ends of the range, which narrows the call to that one
        // day.
        const QVariant fecha = fdm->Velmora.scalar(QStringLiteral("SELECT ORIN_FECHA FROM ORDENES_INVENTARIO WHERE ORIN_ID = 99801"));
        const QVariant nombre = fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000003'"));
        // Without this check an empty article name would match an empty description and prove
        // nothing.
        QVERIFY(!nombre.toString().isEmpty());
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT DESCRIPCION FROM REP_FALTANTES_ORDENES(?, ?, '', 'zz', ?, ?, 0) "
                                                    "WHERE NUMERO = '900002'"),
                                     {fecha, fecha, destino, incluir})
                     .toString(),
                 nombre.toString());
    }

    // The print shows the orders' lines under the composed title; a typed date empties the title.
    void printAndTitle()
    {
        QPointer<TfrngBase> w = abra();
        auto *titulo = w->findChild<QLineEdit *>(QStringLiteral("ETit"));
        auto *desde = w->findChild<CampoFecha *>(QStringLiteral("FechaIni"));
        QVERIFY(titulo && desde);
        // A title is put in first, so that finding it empty afterwards can only come from the
        // typed date.
        titulo->setText(QStringLiteral("Viejo"));
        desde->setText(desde->date().addDays(-1).toString(QStringLiteral("yyyy/MM/dd")));
        QVERIFY(desde->confirme());
        QCOMPARE(titulo->text(), QString());
        // Going back a day and forward again restores the range the dialog opened with, so the
        // demo order is still inside it when printing.
        desde->setText(desde->date().addDays(1).toString(QStringLiteral("yyyy/MM/dd")));
        QVERIFY(desde->confirme());
        // The title field is blank at this point, so the title checked below must have been
        // composed for the print.
        const QString todo = informes_rango::impresos(w).join(QLatin1Char('|'));
        QTRY_VERIFY(!w);
        QVERIFY2(todo.contains(QStringLiteral("A000006")) && todo.contains(QStringLiteral("900001")), qPrintable(todo.left(300)));
        // Served whole by its transfer, this order stays off the print, as the dialog opens
        // without the switch for complete orders.
        QVERIFY(!todo.contains(QStringLiteral("900002")));
        QVERIFY(todo.contains(QStringLiteral("Traslados Fechas:")));
    }

    // No rows: the message; without option 116 of invoicing F4 is refused and nothing written.
    void noRowsAndRight()
    {
        QPointer<TfrngBase> w = abra();
        // A "from" alone also closes the range, so this asks for ZZ to ZZ, a prefix the orders
        // added here do not use.
        w->findChild<QLineEdit *>(QStringLiteral("PrefIni"))->setText(QStringLiteral("ZZ"));
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(demo.dialogs->texts(), QStringList{QStringLiteral("No hay datos que cumplan con los rangos indicados.")});
        // The dialog closes even though there was nothing to print.
        QTRY_VERIFY(!w);

        demo.limpie_dialogos();
        // Both the administrator flag and the user are changed, so that the right itself decides
        // whether F4 works.
        demo.core->es_administrador = false;
        const QString antes = fdm->usuario;
        fdm->usuario = QStringLiteral("VENDEDOR");
        const QStringList r = exporte(false, false);
        // User and flag are put back before any check, because a failing QCOMPARE leaves the
        // function at once and would skip the restoring.
        fdm->usuario = antes;
        demo.core->es_administrador = true;
        QCOMPARE(r, QStringList{QStringLiteral("abierta")});
        QCOMPARE(demo.dialogs->texts(),
                 QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        QVERIFY(!QFile::exists(demo.env->root() + QStringLiteral("/faltantes00.csv")));
        // The refused dialog is still open and exporte() kept its pointer to itself, so it is
        // found by object name among the top-level windows and closed.
        for (QWidget *v : QApplication::topLevelWidgets())
            if (v->objectName() == QLatin1String("Tfrngfaltantes")) v->close();
    }
};

// The macro supplies main() with an application object. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstInformesFaltantes)
#include "tst_informesfaltantes.moc"
