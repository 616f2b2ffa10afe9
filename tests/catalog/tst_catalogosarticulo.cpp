// The small article catalogs on the catalog grid: a brand's new-row values, a row without its
// code dropped, a brand without its name refused with the changes kept, inspection levels
// numbered 8 and 9 after 7, and the windows' captions and F2.

#include "tests/support/entorno.h"
#include "catalog/catalogos.h"
#include "catalog/ui/marcas.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QApplication>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Runs the small article catalogs against a demo company database, first through the
// CatalogoGrilla core and then through the windows built on it. A test opens the catalog, changes
// its ClientDataSet in memory, and compares what grabe() or F2 left in the tables with a direct
// query on dm->Velmora. The database and the captured dialog list are shared by all the tests and
// are not reset between them. A test that counts messages therefore either clears the list first
// or, like brands(), depends on nothing having been said before it.
class TstCatalogosArticulo : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    // The environment is built once for the whole class, so rows saved by one test are still in
    // the tables when the next one runs.
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(5);
        arranque(QStringLiteral("ADMIN"), 0);
    }
    void cleanupTestCase()
    {
        cierre_entorno();
    }

    void brands()
    {
        std::unique_ptr<CatalogoGrilla> c(CatalogosArticulo::marcas());
        c->lea();
        ClientDataSet &ds = c->ds();
        c->nuevo();
        // Read straight after nuevo(), before anything is typed, so these values can only come
        // from the catalog's own new-row defaults.
        QCOMPARE(ds.value("MARC_DSCTO").toInt(), 0);
        QCOMPARE(ds.value("MARC_COMIPOR").toInt(), 0);
        QCOMPARE(ds.text("MARC_VALEX"), QStringLiteral("S"));
        c->nuevo(); // the first, still without a code, is dropped
        QCOMPARE(c->ds().changeCount() > 0, true);
        // edit(), setValue() and post() change only the dataset in memory. The table is first
        // touched by grabe(), which is why the count for QQ is still 0 after the refusal.
        ds.edit();
        ds.setValue("MARC_COD", "QQ");
        QVERIFY(ds.post());
        QVERIFY(!c->grabe()); // no name: refused, said, nothing written, the row kept
        QCOMPARE(dialogs->texts().size(), 1);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM MARCAS WHERE MARC_COD = 'QQ'").toInt(), 0);
        // Shows that the row outlived the refused save, and also puts the cursor on it so that the
        // edit below adds the name to that row.
        QVERIFY(ds.locate("MARC_COD", "QQ"));
        ds.edit();
        ds.setValue("MARC_NOM", "MARCA QQ");
        QVERIFY(ds.post());
        QVERIFY(c->grabe());
        QCOMPARE(dm->Velmora.select("SELECT MARC_NOM, MARC_DSCTO, MARC_COMIPOR, MARC_VALEX FROM MARCAS WHERE MARC_COD = 'QQ'"),
                 (QList<QVariantList>{{"MARCA QQ", 0, 0, "S"}}));
        // The row dropped by the second nuevo() must not reach the table either, neither with a
        // null code nor with an empty one.
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM MARCAS WHERE MARC_COD IS NULL OR MARC_COD = ''").toInt(), 0);
    }

    // One stored level, number 7, is the starting point. The next number has to count rows that
    // are not saved yet: 9 is handed out while 8 exists only in memory.
    void inspectionNumbers()
    {
        env->companySql("DELETE FROM NIVEL_INSPECCION");
        env->companySql("INSERT INTO NIVEL_INSPECCION (NIIN_ID, NIIN_NIVEL, NIIN_MUESTRA) VALUES (7, 'A', 2)");
        std::unique_ptr<CatalogoGrilla> c(CatalogosArticulo::niveles_inspeccion());
        c->lea();
        ClientDataSet &ds = c->ds();
        QList<int> numeros;
        for (const char *nivel : {"B", "C"}) {
            c->nuevo();
            // The number is already there when nuevo() returns; it does not wait for the post or
            // the save.
            numeros << ds.value("NIIN_ID").toInt();
            ds.edit();
            ds.setValue("NIIN_NIVEL", nivel);
            ds.setValue("NIIN_MUESTRA", 5);
            QVERIFY(ds.post());
        }
        QCOMPARE(numeros, (QList<int>{8, 9}));
        // A level without its sample size is refused with the catalog's own message.
        c->nuevo();
        ds.edit();
        ds.setValue("NIIN_NIVEL", "D");
        QVERIFY(ds.post());
        // The list is compared whole below, so messages from earlier tests have to go first.
        dialogs->clear();
        QVERIFY(!c->grabe());
        QCOMPARE(dialogs->texts(), (QStringList{QStringLiteral("Debe completr todos los campos del nivel de inspección")}));
        // Still only level 7: the complete rows 8 and 9 are held back together with the incomplete
        // 10, so a refused save writes nothing at all.
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM NIVEL_INSPECCION").toInt(), 1);
        // The cursor is on the refused row, and the edit that follows depends on it to complete
        // level 10 and not another.
        QCOMPARE(ds.value("NIIN_ID").toInt(), 10);
        ds.edit();
        ds.setValue("NIIN_MUESTRA", 3);
        QVERIFY(ds.post());
        QVERIFY(c->grabe());
        QCOMPARE(dm->Velmora.select("SELECT NIIN_ID, NIIN_NIVEL FROM NIVEL_INSPECCION ORDER BY NIIN_ID"),
                 (QList<QVariantList>{{7, "A"}, {8, "B"}, {9, "C"}, {10, "D"}}));
    }

    // Each row gives the class to build, its exact caption and its exact size. The class name is
    // only a key for the choice made in windows().
    void windows_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QSize>("tam");
        QTest::newRow("brands") << "TFMarcas" << "Definición de marcas" << QSize(396, 350);
        QTest::newRow("manufacturers") << "Tffabricante" << "Fabricantes" << QSize(528, 350);
        QTest::newRow("VAT rates") << "Tftarifiva" << "Tarifas de IVA" << QSize(885, 306);
        QTest::newRow("inspection") << "Tfnivelinsp" << "Nivel de inspección" << QSize(396, 350);
    }
    void windows()
    {
        QFETCH(QString, clase);
        QFETCH(QString, titulo);
        QFETCH(QSize, tam);
        // Tfnivelinsp is the fallback branch, so a new data row also needs its own condition here
        // or it would silently test that window. The casts give the branches one common type.
        std::unique_ptr<QWidget> w(clase == "TFMarcas"        ? static_cast<QWidget *>(new TFMarcas)
                                   : clase == "Tffabricante"  ? static_cast<QWidget *>(new Tffabricante)
                                   : clase == "Tftarifiva"    ? static_cast<QWidget *>(new Tftarifiva)
                                                              : static_cast<QWidget *>(new Tfnivelinsp));
        QCOMPARE(w->windowTitle(), titulo);
        QCOMPARE(w->size(), tam);
        // This cast is not checked at run time; a class added to the table must derive from
        // VentanaCatalogo.
        auto *v = static_cast<VentanaCatalogo *>(w.get());
        QVERIFY(v->grilla()->model()->rowCount() >= 0);
        // The test never calls lea(), so the dataset has to be opened by the window's
        // construction.
        QVERIFY(v->core().ds().active());
    }

    // A number typed in a catalog grid is read in the workstation's separator; a text that is
    // not a number is said and leaves the cell as it was.
    void typedNumbers()
    {
        TFMarcas w;
        w.core().nuevo();
        QAbstractItemView *g = w.grilla();
        // The same number serves as model row and as dataset row, which holds because this grid is
        // not sorted. sortedByTitle() has to translate between the two.
        const int fila = w.core().ds().recNo();
        const QModelIndex i = g->model()->index(fila, 3); // "Dscto"
        QAbstractItemDelegate *d = g->itemDelegateForColumn(3);
        QVERIFY(d);
        // The delegate is driven by hand, without opening an editor in the grid. The editor is
        // declared after the window and so is destroyed before it, leaving the viewport no child
        // to delete a second time.
        std::unique_ptr<QWidget> ed(d->createEditor(g->viewport(), {}, i));
        auto *e = qobject_cast<QLineEdit *>(ed.get());
        QVERIFY(e);
        dialogs->clear();
        e->setText("12x");
        d->setModelData(e, g->model(), i);
        // Waits for the message, which need not have appeared by the time setModelData() returns.
        QTRY_COMPARE(dialogs->texts().size(), 1);
        QCOMPARE(w.core().ds().rowValue(fila, w.core().ds().fieldIndex("MARC_DSCTO")).toDouble(), 0.0);
        // Writes 12.5 with the default locale's decimal sign, so the test holds on a workstation
        // that uses a comma as well as on one that uses a point.
        e->setText(QLocale().toString(12.5));
        d->setModelData(e, g->model(), i);
        QCOMPARE(w.core().ds().rowValue(fila, w.core().ds().fieldIndex("MARC_DSCTO")).toDouble(), 12.5);
        w.core().cancele();
    }

    // "&Pegar" of the manufacturers: the clipboard's rows become new rows from the current cell.
    void manufacturersPaste()
    {
        Tffabricante w;
        auto *g = qobject_cast<DbGrid *>(w.grilla());
        QVERIFY(g && g->edicionHabilitada());
        QVERIFY(g->popup()->actions().size() > 4);
        // Row numbers start at 0, so the old count is also the index of the row nuevo() appends.
        const int antes = w.core().ds().recordCount();
        w.core().nuevo();
        g->setCurrentIndex(g->model()->index(antes, 0));
        // Tabs part the cells and line ends the rows. The first line fills the blank row just
        // added and the second adds one more, giving antes + 2; the final line end does not create
        // a third.
        w.pegue("Z1\tFABRICA Z1\r\nZ2\tFABRICA Z2\r\n");
        QCOMPARE(w.core().ds().recordCount(), antes + 2);
        QVERIFY(w.core().grabe());
        // The pasted text has no FABR_ACTIVO, so the S in both rows comes from the new-row values,
        // also for the row the paste itself added.
        QCOMPARE(dm->Velmora.select("SELECT FABR_COD, FABR_NOM, FABR_ACTIVO FROM FABRICANTES WHERE FABR_COD IN ('Z1', 'Z2') "
                                    "ORDER BY 1"),
                 (QList<QVariantList>{{"Z1", "FABRICA Z1", "S"}, {"Z2", "FABRICA Z2", "S"}}));
        QCOMPARE(g->tituloImpresion(), QStringLiteral("Fabricantes"));
    }

    // Sorted by a title click the grid still acts on the row the cursor shows: delete, insert,
    // typing and paste reach that row of the dataset.
    void sortedByTitle()
    {
        TFMarcas w;
        auto *g = qobject_cast<DbGrid *>(w.grilla());
        QVERIFY(g);
        ClientDataSet &ds = w.core().ds();
        // Two rows are the minimum: one is deleted, and the paste later needs two shown rows to
        // fill.
        QVERIFY(ds.recordCount() >= 2);
        g->horizontalHeader()->setSortIndicatorShown(true);
        g->sortByColumn(0, Qt::DescendingOrder);
        QString mayor;
        // Finds the greatest code from the dataset itself, independently of the grid's order, to
        // know what the first shown row must be.
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.rowValue(r, ds.fieldIndex("MARC_COD")).toString().trimmed() > mayor)
                mayor = ds.rowValue(r, ds.fieldIndex("MARC_COD")).toString().trimmed();
        g->setCurrentIndex(g->model()->index(0, 1));
        // filaActual() answers with the dataset row behind the current cell, not with its position
        // on screen.
        QCOMPARE(ds.rowValue(g->filaActual(), ds.fieldIndex("MARC_COD")).toString().trimmed(), mayor);
        const int antes = ds.recordCount();
        w.findChild<QPushButton *>("borrar")->click();
        QCOMPARE(ds.recordCount(), antes - 1);
        QVERIFY(!ds.locate("MARC_COD", mayor));

        w.findChild<QPushButton *>("insertar")->click();
        const int nueva = g->filaActual();
        QVERIFY(nueva >= 0);
        QVERIFY(ds.rowValue(nueva, ds.fieldIndex("MARC_COD")).toString().isEmpty());
        // indiceDatos() turns the dataset row into the shown index and is asked again for each
        // write. The code goes last because column 0 is the sorted one and a new value there may
        // move the row.
        QVERIFY(g->model()->setData(g->indiceDatos(nueva, 1), "ORDENADA", Qt::EditRole));
        QVERIFY(g->model()->setData(g->indiceDatos(nueva, 0), "0A", Qt::EditRole));
        QCOMPARE(ds.rowValue(nueva, ds.fieldIndex("MARC_NOM")).toString(), QStringLiteral("ORDENADA"));
        // The paste fills the rows shown from the current one down, wherever the order put them.
        g->setCurrentIndex(g->model()->index(0, 1));
        // Both dataset rows are noted before pasting. The paste writes column 1 while the order
        // follows column 0, so they stay the first two shown.
        const int primera = g->filaActual(), segunda = g->filaDatos(g->model()->index(1, 0));
        w.pegue("PEGADA 1\nPEGADA 2\n");
        QCOMPARE(ds.rowValue(primera, ds.fieldIndex("MARC_NOM")).toString(), QStringLiteral("PEGADA 1"));
        QCOMPARE(ds.rowValue(segunda, ds.fieldIndex("MARC_NOM")).toString(), QStringLiteral("PEGADA 2"));
        // One row deleted and one inserted bring the count back to antes; the paste overwrote
        // existing rows and added none.
        QCOMPARE(ds.recordCount(), antes);
        // Nothing here was saved, so dropping the changes leaves the stored brands as they were,
        // including the one deleted above.
        w.core().cancele();
    }

    // F2 pressed in the grid saves and closes the window (it does not open a cell editor).
    void f2FromTheGrid()
    {
        // Allocated on the heap because WA_DeleteOnClose makes the window delete itself. The
        // QPointer turns null when that happens, which lets the test notice it.
        auto *w = new TFMarcas;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> vivo(w);
        w->show();
        w->core().nuevo();
        // This dataset belongs to the window and must not be used once F2 has closed it; the
        // result is read from the table instead.
        ClientDataSet &ds = w->core().ds();
        ds.edit();
        ds.setValue("MARC_COD", "F2");
        ds.setValue("MARC_NOM", "POR F2");
        QVERIFY(ds.post());
        w->grilla()->setFocus();
        QTest::keyClick(w->grilla(), Qt::Key_F2);
        // Deletion on close is deferred to the event loop, so the check retries and accepts a
        // window that is hidden or already gone.
        QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        QCOMPARE(dm->Velmora.scalar("SELECT MARC_NOM FROM MARCAS WHERE MARC_COD = 'F2'").toString(), QStringLiteral("POR F2"));
    }
};

QTEST_MAIN(TstCatalogosArticulo)
#include "tst_catalogosarticulo.moc"
