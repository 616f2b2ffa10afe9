// The vouchers per article: the statement of each kind ("Reservas" 17, "Plan producción" 27,
// "Ajustes saldos" on the adjustments' procedure with its own columns), the prefix on both, the
// upper-case brand default, the bands; the entries of a small ledger in detail and
// consolidated, the adjustments' rows, no rows and the export right.

#include "tests/support/entorno.h"
#include "tests/support/informesrango.h"
#include "platform/windowregistry.h"
#include "reports/rngcomproxart.h"
#include "reports/ui/rngbase.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// Checks RangoCompArti, the listing of an article's vouchers by kind, within the May 2031 period
// set here. The statement test fills an EstadoRango and compares the query text, the columns and
// the report name with no window. The rows, demoRows and noRowsAndRight tests work through the
// real window, where the kind is picked by the text of its radio button. The columns change with
// the kind, so exporte looks them up by name in RangoCompArti's own list. The rows test depends on
// the quantities and costs written by initTestCase, while demoRows reads vouchers that the demo
// already has.
const QDate kDesde(2031, 5, 1), kHasta(2031, 5, 31);
}

// The slots share one demo database, opened and filled once. What they change outside their own
// window, the recorded dialogs and the user, is cleared by init or put back by the test itself.
class TstInformeCompArti : public QObject
{
    Q_OBJECT
    EntornoDemo demo;

    // Opens the window for the May period and the articles CXA001 to CXA002, or gives null if the
    // registry's object is of another type.
    static TfrngBase *abra(const QString &clase, bool detalle)
    {
        auto *r = qobject_cast<TfrngBase *>(WindowRegistry::instance().create(QStringLiteral("Tfrngcomproxart"), nullptr));
        if (!r) return r;
        r->show();
        r->ponga_fecha_inicial(kDesde);
        r->ponga_fecha_final(kHasta);
        r->findChild<QLineEdit *>(QStringLiteral("EDesde"))->setText(QStringLiteral("CXA001"));
        r->findChild<QLineEdit *>(QStringLiteral("EHasta"))->setText(QStringLiteral("CXA002"));
        // The kind is matched by its exact caption, accents included. A caption that matches
        // nothing raises no error and leaves the window's default kind chosen, so a changed label
        // shows up as wrong rows.
        for (QRadioButton *b : r->findChildren<QRadioButton *>())
            if (b->text() == clase) b->setChecked(true);
        r->marque(QStringLiteral("CkDetalle"), detalle);
        return r;
    }
    // Exported rows, the named columns joined by "/" (numbers as numbers: warehouse "01" is 1).
    QStringList exporte(TfrngBase *ventana, const QStringList &nombres)
    {
        QPointer<TfrngBase> w = ventana;
        QStringList campos; // the exported fields, in the file's order
        // Read before the export, because the window and its state may be gone afterwards. The
        // list follows the chosen kind and detail, so the same name can sit at different positions
        // in two exports.
        for (const auto &p : RangoCompArti().columnasDe(ventana->estado())) campos << p.first;
        QStringList filas = informes_rango::exportados(demo, w, QStringLiteral("comproxart.csv"));
        // A refused export is passed on untouched; otherwise the first line is dropped, since it
        // carries no row.
        if (filas.value(0) == QLatin1String("abierta")) return filas;
        filas.removeFirst();
        QStringList r;
        for (const QString &l : filas) {
            const QStringList c = l.split(QLatin1Char(','));
            QStringList t;
            for (const QString &n : nombres) {
                // A name that the kind does not have gives -1, and value(-1) is an empty string,
                // so the part comes out blank instead of stopping the test.
                const int i = int(campos.indexOf(n));
                bool numero = false;
                const double v = c.value(i).toDouble(&numero);
                // Cells that read as numbers lose leading zeros and trailing decimals: "01"
                // becomes 1 and "000001" becomes 1, while "AJ01" stays as text. Expected strings
                // must be written in that form.
                t << (numero ? QString::number(v) : c.value(i));
            }
            r << t.join(QLatin1Char('/'));
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        demo.abra_entorno(10);
        demo.sql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, SUBG_COD, MARC_COD) "
                 "VALUES ('CXA001', 'COMPROBANTES UNO', 'UND', '01', '01', 'M1')");
        // Article, warehouse and item are fixed; the values bound are date, document type,
        // reference, quantity and unit cost, in that order.
        const char *mov = "INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                          "MVAR_CANT, MVAR_COSTO) VALUES ('CXA001', '01', ?, ?, ?, 1, ?, ?)";
        demo.sql(mov, {QDate(2031, 5, 3), 11, 9991, 4.0, 100.0});
        demo.sql(mov, {QDate(2031, 5, 8), 11, 9992, 6.0, 150.0});
        // Type 12 with a negative quantity is an exit: it has to be absent from the entries and be
        // the single row of "Salidas".
        demo.sql(mov, {QDate(2031, 5, 9), 12, 9993, -2.0, 120.0});
        demo.sql(mov, {QDate(2031, 6, 1), 11, 9994, 9.0, 100.0}); // after the period
        // The adjustment goes into its own two tables, joined by AJUS_ID, with no ledger row
        // written for it. Its listing is expected all the same, as that kind is read through
        // another procedure.
        demo.sql("INSERT INTO AJUSTES (AJUS_ID, PREF_PRE, AJUS_NUMERO, BODE_COD, AJUS_FECHA, AJUS_STAND) "
                 "VALUES (99601, 'AJ01', '990001', '01', ?, 'A1')",
                 {QDate(2031, 5, 12)});
        // Stock goes from 8 to 6 at a cost of 120, so the listing must work out -2 units, a value
        // of -240 and -2 / 8 = -25 percent.
        demo.sql("INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, ARTI_COD, AJDE_COSTO) "
                 "VALUES (99601, 1, '01', 8, 6, 'CXA001', 120)");
    }
    void cleanupTestCase() { demo.cierre_entorno(); }
    void init() { demo.limpie_dialogos(); }

    void statement_data()
    {
        QTest::addColumn<int>("eleccion");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<bool>("detalle");
        QTest::addColumn<QString>("esperado");
        // The manufacturer's condition is kept apart in fab because the adjustments' statement
        // does not carry it.
        const QString filtros = QStringLiteral("((codsubg is null) or (codsubg >= '0' and codsubg <= 'zz')) and ((codmarc is null) "
                                               "or (codmarc >= '0' and codmarc <= 'ZZZ'))");
        const QString fab = QStringLiteral(" and ((codfabr is null) or (codfabr >= '0' and codfabr <= 'zzz'))");
        // The dates go in as arguments of the procedure, not as conditions. This ends in a space
        // and the prefix condition begins with another, so a statement with a prefix has two
        // spaces after "where"; the comparison is exact and needs both.
        const QString args = QStringLiteral("'2031/05/01','2031/05/31','0', 'zz','0', 'zz', 'C',0) where ");
        // Choice 0 asks for type 11 and choice 6 for 17, but choice 8 asks for 27, so the type
        // cannot be had by adding 11 to the choice. Detail switches the second argument from 'N'
        // to 'S' and adds FECHA and CONS to the order.
        QTest::newRow("entradas") << 0 << "" << false
                                  << "select * from rep_comprobantes_articulo(11,'N'," + args + filtros + fab + " order by codigo";
        QTest::newRow("reservas") << 6 << "R1" << true
                                  << "select * from rep_comprobantes_articulo(17,'S'," + args + " PREFIJO = 'R1' and " + filtros +
                                         fab + " order by codigo, FECHA, CONS";
        QTest::newRow("plan") << 8 << "" << false
                              << "select * from rep_comprobantes_articulo(27,'N'," + args + filtros + fab + " order by codigo";
        // Choice 3 changes the procedure, which takes no document type, and sorts by warehouse
        // before article. The prefix is tested for equality, so "AJ" would not find a voucher with
        // prefix "AJ01".
        QTest::newRow("ajustes") << 3 << "AJ" << true
                                 << "select * from rep_ajustes_articulo('S'," + args + " PREFIJO = 'AJ' and " + filtros +
                                        " order by codbod, codigo, FECHA";
    }
    void statement()
    {
        QFETCH(int, eleccion);
        QFETCH(QString, prefijo);
        QFETCH(bool, detalle);
        QFETCH(QString, esperado);
        EstadoRango e;
        e.fechaIni = kDesde;
        e.fechaFin = kHasta;
        e.eleccion = eleccion;
        e.prefIni = prefijo;
        e.marque(QStringLiteral("CkDetalle"), detalle);
        const RangoCompArti d;
        QCOMPARE(d.sentencia(e).comoTexto(), esperado);
        // The eleventh column is where the two sets are told apart: STAND for the adjustments, the
        // manufacturer's name for the other kinds.
        QCOMPARE(d.columnasDe(e).value(10).first, eleccion == 3 ? QStringLiteral("STAND") : QStringLiteral("NOMFABR"));
        QCOMPARE(d.informe(e).informe, eleccion == 3 ? (detalle ? QStringLiteral("Ajusartidet") : QStringLiteral("Ajusarticons"))
                                                     : (detalle ? QStringLiteral("Comprartidet") : QStringLiteral("Comprarticons")));
    }

    // The entries of May one per line with their values, or summed per article and warehouse;
    // the adjustment with its stock before and after; the exits are another kind.
    void rows()
    {
        const QStringList c = {"CODIGO", "CODBOD", "CANT", "COSTO", "COSTOTOT"};
        // The two entries come in date order, each with quantity times cost: 4 x 100 = 400 and 6 x
        // 150 = 900. The entry of June 1 must not appear.
        QCOMPARE(exporte(abra(QStringLiteral("Entradas"), true), c), (QStringList{"CXA001/1/4/100/400", "CXA001/1/6/150/900"}));
        // The consolidated cost is weighted by quantity: (400 + 900) / 10 = 130, not the plain
        // average of 100 and 150, which is 125.
        QCOMPARE(exporte(abra(QStringLiteral("Entradas"), false), c), QStringList{"CXA001/1/10/130/1300"});
        QCOMPARE(exporte(abra(QStringLiteral("Salidas"), true), c), QStringList{"CXA001/1/-2/120/-240"});
        QCOMPARE(exporte(abra(QStringLiteral("Ajustes saldos"), true),
                         {"CODIGO", "STAND", "PREFIJO", "CANTANT", "CANTNUE", "AJUSCANT", "AJUSTOT", "PORCENTA"}),
                 QStringList{"CXA001/A1/AJ01/8/6/-2/-240/-25"});
    }

    // The demo's vouchers of this month reach the dialog with no range given, each named by its
    // prefix (or stand) and number; the count waiting for confirmation has moved no stock.
    void demoRows_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<QStringList>("filas"); // prefix "0000" and number "000001" read as numbers
        const QStringList doc = {"CODIGO", "PREFIJO", "NUMERO", "CONCEPTO", "CANT"};
        QTest::newRow("reservas") << "Reservas" << doc
                                  << QStringList{"A000002/0/1/SEPARADO PARA CLIENTE/5", "A000004/0/1/SEPARADO PARA CLIENTE/3"};
        QTest::newRow("ordenes") << "Ordenes" << doc
                                 << QStringList{"A000002/0/900001/SURTIDO DE ALMACEN/12", "A000006/0/900001/SURTIDO DE ALMACEN/4"};
        // A plan writes no ledger rows: its lines are read.
        QTest::newRow("plan") << QString::fromUtf8("Plan producción") << QStringList{"CODIGO", "PREFIJO", "NUMERO", "CODBOD", "CANT"}
                              << QStringList{"A000008/PL/1/1/1000"};
        // The stand takes the place of the prefix as second column, so the check that each voucher
        // is named works on the same positions for every kind.
        QTest::newRow("ajustes") << "Ajustes saldos" << QStringList{"CODIGO", "STAND", "NUMERO", "CANTANT", "CANTNUE", "AJUSCANT"}
                                 << QStringList{"A000006/Z9/700001/10/9/-1"};
    }
    void demoRows()
    {
        QFETCH(QString, clase);
        QFETCH(QStringList, columnas);
        QFETCH(QStringList, filas);
        // The window is opened here and not through abra, whose 2031 dates and article range would
        // shut out the demo's vouchers.
        auto *w = qobject_cast<TfrngBase *>(WindowRegistry::instance().create(QStringLiteral("Tfrngcomproxart"), nullptr));
        QVERIFY(w);
        w->show();
        for (QRadioButton *b : w->findChildren<QRadioButton *>())
            if (b->text() == clase) b->setChecked(true);
        w->marque(QStringLiteral("CkDetalle"), true);
        const QStringList r = exporte(w, columnas);
        // Tests that the expected rows are among those found, not that they are the whole list, so
        // other demo vouchers may appear as well.
        for (const QString &f : filas) QVERIFY2(r.contains(f), qPrintable(r.join(QLatin1Char(';'))));
        for (const QString &f : r) {
            const QStringList c = f.split(QLatin1Char('/'));
            QVERIFY2(!c.value(1).isEmpty() && !c.value(2).isEmpty(), qPrintable(f)); // every voucher named
        }
        // This runs after each data row but concerns the adjustments: A000006 is listed with 10
        // against 9 while the ledger has no type 14 row for it.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 14 AND ARTI_COD = 'A000006'")).toInt(), 0);
    }

    void noRowsAndRight()
    {
        // The test data holds entries, exits and an adjustment for this article and period, so
        // this kind finds nothing.
        QPointer<TfrngBase> w = abra(QStringLiteral("Desensambles"), false);
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(demo.dialogs->texts(), QStringList{QStringLiteral("No hay datos que cumplan con los rangos indicados.")});
        QTRY_VERIFY(!w);

        demo.limpie_dialogos();
        demo.core->es_administrador = false;
        const QString antes = fdm->usuario;
        fdm->usuario = QStringLiteral("VENDEDOR");
        w = abra(QStringLiteral("Entradas"), false);
        const QStringList r = exporte(w, {"CODIGO"});
        // Put back before the comparisons, since the first one that fails returns and would skip
        // the restoring.
        fdm->usuario = antes;
        demo.core->es_administrador = true;
        QCOMPARE(r, QStringList{QStringLiteral("abierta")});
        QCOMPARE(demo.dialogs->texts(),
                 QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        // The refused export left the window open, so it is closed here.
        w->close();
    }
};

// The .moc included below must follow the class, as Q_OBJECT is used in a source file and not in a
// header.
QTEST_MAIN(TstInformeCompArti)
#include "tst_informecomproxart.moc"
