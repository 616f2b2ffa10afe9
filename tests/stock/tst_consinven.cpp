// Stock by warehouse: the pivot (warehouses 01 and 03 filled, 02 empty, the first row's unit cost,
// the sum of the total costs), the calculation on the database (the day after the cut date sent,
// inactive warehouses left out), and the window: branch chooser, columns, footer, "F7:Lotes" off
// and on a warehouse column, the batch panel's Esc, and a branch user's fixed branch.

#include "tests/support/entorno.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "stock/consinven.h"
#include "stock/ui/consinven.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QPointer>

// Checks stock by warehouse at three levels: the pivot fed by hand, the calculation over movements
// stored in the demo company, and the window that shows the result. initTestCase stores the
// warehouses and three movements around one cut date, and the calculation and window tests expect
// the same figures from them: 5 units in W1 and 2 in W3. init puts the branch back to 0 before
// each test, because branchUser changes it to 1 and the tests must not depend on their order.
class TstConsinven : public QObject, public EntornoDemo
{
    Q_OBJECT
    QDate corte;

    // Stores one movement of article A000001. The static counter gives each a reference of its
    // own, from 8001 on. A batch gets a fixed expiry; without a batch the expiry is null.
    void movimiento(const QString &bodega, const QDate &fecha, double cant, double costo, const QString &lote = {})
    {
        static int id = 8000;
        env->companySql(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_VENCE, MVAR_FECHA, "
                                       "MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, MVAR_CANT, MVAR_COSTO) VALUES ('A000001', ?, ?, ?, "
                                       "?, 11, ?, 1, ?, ?)"),
                        {bodega, lote, lote.isEmpty() ? QVariant() : QVariant(QDate(2027, 6, 30)), fecha, ++id, cant, costo});
    }

private slots:
    void initTestCase()
    {
        abra_entorno(3);
        corte = QDate(2026, 11, 30);
        for (const char *b : {"W1", "W2", "W3"})
            env->companySql(QStringLiteral("INSERT INTO BODEGA (BODE_COD, BODE_NOM, BODE_ACTIVA, SUCU_ID) VALUES (?, ?, 'S', 1)"),
                            {QLatin1String(b), QStringLiteral("BODEGA ") + QLatin1String(b)});
        // As text, W25 sorts between W2 and W3, so it falls inside the range W1 to W3 and its
        // inactive state alone can leave it out.
        env->companySql("INSERT INTO BODEGA (BODE_COD, BODE_NOM, BODE_ACTIVA) VALUES ('W25', 'INACTIVA', 'N')");
        movimiento(QStringLiteral("W1"), corte.addDays(-10), 5, 100, QStringLiteral("L-01"));
        // A movement on the cut date itself still counts, which is the edge next to the one stored
        // a day later.
        movimiento(QStringLiteral("W3"), corte, 2, 100);
        movimiento(QStringLiteral("W3"), corte.addDays(1), 7, 100); // after the cut
    }
    void cleanupTestCase() { cierre_entorno(); }
    void init()
    {
        limpie_dialogos();
        dm->sucursal = 0;
    }

    void pivot()
    {
        PivoteBodegas p({{"01", "UNO"}, {"02", "DOS"}, {"03", "TRES"}});
        p.agregue("A", "TUBO", "01", "02", "M1", "F1", "UND", "01", 5, 100, 500);
        p.agregue("B", "CODO", "01", "02", "M1", "F1", "UND", "02", 1, 50, 50);
        // B came in between, so this row must find the existing A again instead of opening a third
        // line.
        p.agregue("A", "TUBO", "01", "02", "M1", "F1", "UND", "03", 2, 110, 220);
        p.agregue("A", "TUBO", "01", "02", "M1", "F1", "UND", "09", 4, 110, 440); // outside the range: only its cost
        QCOMPARE(p.filas().size(), 2);
        const PivoteBodegas::Fila &a = p.filas().at(0);
        QCOMPARE(a.codigo, QStringLiteral("A"));
        QCOMPARE(a.cantidades.at(0), std::optional<double>(5));
        // A warehouse without a row stays an empty optional, which is different from a quantity of
        // zero.
        QVERIFY(!a.cantidades.at(1));
        QCOMPARE(a.cantidades.at(2), std::optional<double>(2));
        // The later rows of A bring 110, but the unit cost stays at the 100 of the first one.
        QCOMPARE(a.costo, 100.0);
        // 500 + 220 + 440 = 1160: the cost of warehouse 09 is added although it has no column for
        // its 4 units.
        QCOMPARE(a.total, 1160.0);
        QCOMPARE(p.filas().at(1).codigo, QStringLiteral("B"));
    }

    void calculationOnTheDatabase()
    {
        TConsultaInventario c(dm->Velmora);
        c.corte = corte;
        c.bodega_desde = QStringLiteral("W1");
        c.bodega_hasta = QStringLiteral("W3");
        // With the cut at 2026/11/30 the value sent is 2026/12/01. It acts as an exclusive limit:
        // the 7 units dated that day are left out below.
        QCOMPARE(c.parametros().value(0).toDate(), corte.addDays(1));
        const PivoteBodegas p = c.calcule();
        QStringList codigos;
        for (const BodegaConsulta &b : p.bodegas()) codigos << b.codigo;
        QCOMPARE(codigos, (QStringList{"W1", "W2", "W3"}));
        const PivoteBodegas::Fila *f = nullptr;
        for (const PivoteBodegas::Fila &x : p.filas())
            if (x.codigo == QLatin1String("A000001")) f = &x;
        QVERIFY(f);
        QCOMPARE(f->cantidades.at(0).value_or(-1), 5.0);
        // No movement was stored for W2, so both an empty cell and a zero are accepted.
        QVERIFY(!f->cantidades.at(1) || *f->cantidades.at(1) == 0);
        QCOMPARE(f->cantidades.at(2).value_or(-1), 2.0); // the movement after the cut is not counted
        // The average cost of the article's whole ledger, times the 7 units counted.
        QVERIFY(f->costo > 0);
        QVERIFY(std::fabs(f->total - 7 * f->costo) < 0.02);
    }

    void window()
    {
        // The window deletes itself on closing, which would leave w dangling. The QPointer turns
        // null then, so the last check can ask about the window after Esc.
        QPointer<Tfconsinven> vivo = new Tfconsinven;
        Tfconsinven *w = vivo;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Consulta de Inventario"));
        QVERIFY(w->agencia()->isVisible());
        QCOMPARE(w->agencia()->itemText(0), QStringLiteral("Todas"));
        w->corte()->setDate(corte);
        w->bodega_desde()->setCurrentIndex(w->bodega_desde()->findData("W1"));
        w->bodega_hasta()->setCurrentIndex(w->bodega_hasta()->findData("W3"));
        QTest::keyClick(w->grilla(), Qt::Key_F2);
        QAbstractItemModel *m = w->grilla()->model();
        // Seven fixed columns, one for each of the three warehouses in the range and two at the
        // end make 12. The warehouses are therefore columns 7 to 9 and Total is 11, the indexes
        // used below.
        QCOMPARE(m->columnCount(), 7 + 3 + 2);
        QCOMPARE(m->headerData(7, Qt::Horizontal).toString(), QStringLiteral("BODEGA W1"));
        QCOMPARE(m->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Total"));
        ClientDataSet &r = w->resultado();
        QVERIFY(r.locate("CODART", "A000001"));
        QCOMPARE(r.value("W1").toDouble(), 5.0);
        QCOMPARE(r.value("W3").toDouble(), 2.0);
        QVERIFY(std::fabs(r.value("Total").toDouble() - 7 * r.value("COSTO").toDouble()) < 0.02);
        // The footer adds up the whole result, whatever other articles the demo company holds, so
        // a lower limit is all that can be checked.
        QVERIFY(w->grilla()->suma("Total") >= r.value("Total").toDouble());
        // F7 off a warehouse column, then on W1.
        int fila = -1;
        // The row of the article depends on what else the query returned, so it is looked up by
        // its code in column 0.
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == QLatin1String("A000001")) fila = i;
        QVERIFY(fila >= 0);
        w->grilla()->setCurrentIndex(m->index(fila, 1));
        QTest::keyClick(w->grilla(), Qt::Key_F7);
        QCOMPARE(dialogs->texts(), QStringList{"Debe ubicarse sobre la columna de la bodega correspondiente."});
        QVERIFY(!w->panel_lotes()->isVisible());
        // Total lies to the right of the warehouse columns, so this covers the other side of their
        // range. The messages are not cleared in between, hence the count of 2.
        w->grilla()->setCurrentIndex(m->index(fila, 11));
        QTest::keyClick(w->grilla(), Qt::Key_F7);
        QCOMPARE(dialogs->texts().size(), 2);
        w->grilla()->setCurrentIndex(m->index(fila, 7));
        QTest::keyClick(w->grilla(), Qt::Key_F7);
        QVERIFY(w->panel_lotes()->isVisible());
        // W1 received a single movement with a batch, L-01, so the panel has exactly one row.
        QCOMPARE(w->grilla_lotes()->model()->rowCount(), 1);
        QCOMPARE(w->grilla_lotes()->model()->index(0, 0).data().toString(), QStringLiteral("L-01"));
        // Esc works in two steps: from the batch grid it hides the panel and leaves the window
        // open, and from the main grid it closes the window.
        QTest::keyClick(w->grilla_lotes(), Qt::Key_Escape);
        QVERIFY(!w->panel_lotes()->isVisible());
        QVERIFY(w->isVisible());
        QTest::keyClick(w->grilla(), Qt::Key_Escape);
        QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
    }

    void branchUser()
    {
        // Set before the window is built, since the chooser and the warehouse lists are checked
        // without any further step to refresh them.
        dm->sucursal = 1;
        Tfconsinven w;
        w.show();
        QVERIFY(!w.agencia()->isVisible());
        QCOMPARE(w.consulta().sucursal, 1);
        // A warehouse without a branch would read as 0 through toInt and fail here, as would one
        // of another branch.
        for (int i = 0; i < w.bodega_desde()->count(); ++i)
            QVERIFY(dm->Velmora.scalar("SELECT SUCU_ID FROM BODEGA WHERE BODE_COD = ?", {w.bodega_desde()->itemData(i)}).toInt() == 1);
    }
};

QTEST_MAIN(TstConsinven)
#include "tst_consinven.moc"
