// The prefixes window: the types of the inventory in "Documento:", a new row without current
// number dropped, the edits of two types written in one apply, and a duplicate prefix that
// stores nothing and keeps the window open with the edits.

#include "tests/support/entorno.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "stock/consecut.h"
#include "stock/ui/consecut.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Drives the prefixes window on the demo company and checks the outcome in the table PREFIJOS as
// well as in the window. Rows enter through the window's data set, by nuevo, or through the grid
// by keys, and are then applied by grabe, F2 or Grabar. The tests share one database and one
// recorder of dialogs, so each clears the messages first and uses prefixes of its own.
class TstConsecut : public QObject
{
    Q_OBJECT
    EntornoDemo e;
    // Asks the table, not the window's data set, so it tells a stored row from one that is still
    // pending.
    int prefijos(int tipo, const QString &pre)
    {
        return fdm->Velmora.scalar("SELECT COUNT(*) FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_PRE = ?", {tipo, pre}).toInt();
    }
    // Adds a row under the window's current type and posts it to the data set; storing it is left
    // to grabe. A null actual makes the row without current number.
    static void nuevo(TFConsecut &w, const QString &pre, const QVariant &actual)
    {
        w.core().nuevo();
        ClientDataSet &ds = w.core().ds();
        QVERIFY(ds.edit());
        ds.setValue("PREF_PRE", pre);
        ds.setValue("PREF_ACTUAL", actual);
        QVERIFY(ds.post());
    }

private slots:
    void initTestCase() { e.abra_entorno(5); }
    void cleanupTestCase() { e.cierre_entorno(); }

    void typesAndOneApply()
    {
        e.limpie_dialogos();
        TFConsecut w;
        QVERIFY(w.documento()->count() >= 2);
        const int t1 = w.documento()->itemData(0).toInt(), t2 = w.documento()->itemData(1).toInt();
        QCOMPARE(w.tipo(), t1);
        nuevo(w, "ZZ1", "000010");
        nuevo(w, "ZZ9", QVariant()); // no current number: dropped
        // The rows of the first type are still unapplied here; the change of type has to keep them
        // for the single grabe below.
        w.elija(1);
        QCOMPARE(w.tipo(), t2);
        nuevo(w, "ZZ2", "000020");
        // nuevo sets just the prefix and the number, so these three values are defaults of the new
        // record.
        QCOMPARE(w.core().ds().value("PREF_AUTO").toString(), QStringLiteral("S"));
        QCOMPARE(w.core().ds().value("PREF_ACTIVO").toString(), QStringLiteral("S"));
        QCOMPARE(w.core().ds().value("PREF_IVAINC").toString(), QStringLiteral("N"));
        QVERIFY(w.core().grabe());
        QCOMPARE(prefijos(t1, "ZZ1") + prefijos(t2, "ZZ2"), 2);
        QCOMPARE(prefijos(t1, "ZZ9"), 0);
        QVERIFY(e.dialogs->texts().isEmpty());
    }

    void typedInTheGrid()
    {
        e.limpie_dialogos();
        auto *w = new TFConsecut;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTableView *g = w->grilla();
        // Serves as the old row count and as the index of the appended row: with 3 rows before,
        // the new one is row 3.
        const int antes = g->model()->rowCount();
        w->findChild<QPushButton *>("insertar")->click();
        QCOMPARE(g->model()->rowCount(), antes + 1);
        QCOMPARE(g->currentIndex().row(), antes);
        g->setCurrentIndex(g->model()->index(antes, 1));
        QTest::keyClick(g, 'A');
        // The first key opened the editor and went into it; the rest goes to the editor, which now
        // has the focus, and completes AJ02.
        QTest::keyClicks(QApplication::focusWidget(), "J02");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(g->model()->rowCount(), antes + 1);
        g->setCurrentIndex(g->model()->index(antes, 2));
        QTest::keyClick(g, Qt::Key_1, Qt::NoModifier);
        QTest::keyClicks(QApplication::focusWidget(), "2ab34");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(g->model()->index(antes, 1).data().toString(), QStringLiteral("AJ02"));
        QTRY_COMPARE(g->model()->index(antes, 2).data().toString(), QStringLiteral("1234")); // letters cannot be typed
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(prefijos(w->tipo(), "AJ02"), 1);
        QVERIFY(e.dialogs->texts().isEmpty());
        delete w;
    }

    void duplicateKeepsTheWindow()
    {
        e.limpie_dialogos();
        auto *w = new TFConsecut;
        w->show();
        const int t1 = w->tipo();
        // Another user stores the prefix meanwhile: the database refuses it.
        e.env->companySql("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_ACTUAL) VALUES (?, 'ZZ4', '000001')", {t1});
        nuevo(*w, "ZZ3", "000001");
        nuevo(*w, "ZZ4", "000002");
        w->Grabar();
        QVERIFY(!e.dialogs->texts().isEmpty());
        // ZZ3 clashes with nothing, yet it must be missing too: one refused row undoes the whole
        // apply.
        QCOMPARE(prefijos(t1, "ZZ3"), 0);
        QVERIFY(w->isVisible());
        QVERIFY(w->core().pendiente());
        delete w;
    }
};

QTEST_MAIN(TstConsecut)
#include "tst_consecut.moc"
