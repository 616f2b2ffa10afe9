// The customer classification catalogs offscreen inside the main window: a keyless row dropped,
// a duplicate key refused with the window kept, Esc leaving the table untouched, and the
// channels saving every row they can.

#include "tests/support/entorno.h"
#include "shell/catalogo.h"
#include "parties/dmter.h"
#include "parties/ui/catalogos.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Drives the catalog windows through their buttons, cells and keys, then compares the grid, the
// recorded dialogs and the database. Qt calls init and cleanup around each test function and each
// data row, so the environment, session and main window are rebuilt every time. A test opens a
// window with abra, fills rows with nueva and presses F2 or Esc; abierta then tells whether the
// window closed, and cuenta what reached the tables.
class TstCatalogos : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfprincipal> ventana;

    VentanaCatalogo *abra(const char *clase)
    {
        // The class name is the registry key here and the objectName that abierta looks for, so
        // both must stay the same text.
        QWidget *w = WindowRegistry::instance().create(QLatin1String(clase), ventana->area());
        auto *t = qobject_cast<VentanaCatalogo *>(w);
        // QVERIFY expands to a bare return, which would not compile in a function returning a
        // pointer; the lambda gives it a void body.
        [&] { QVERIFY(t); }();
        Ventanas::muestre_hija(ventana->area(), w);
        return t;
    }
    bool abierta(const char *clase)
    {
        for (QMdiSubWindow *s : ventana->area()->subWindowList())
            if (s->widget() && s->widget()->objectName() == QLatin1String(clase)) return true;
        return false;
    }
    // The navigator's insert, then the cells typed from the first column on.
    int nueva(VentanaCatalogo *c, const QVariantList &celdas)
    {
        // The insert leaves the grid's current index on the new row, and that is where the row
        // number comes from. An invalid QVariant in celdas skips its column, so a test can leave a
        // cell untyped. The returned row is also used to index the dataset.
        c->findChild<QPushButton *>("insertar")->click();
        QTableView *g = c->grilla();
        const int r = g->currentIndex().row();
        for (int i = 0; i < celdas.size(); ++i)
            if (celdas[i].isValid()) g->model()->setData(g->model()->index(r, i), celdas[i]);
        return r;
    }
    int cuenta(const QString &sql) { return fdm->Velmora.scalar(sql).toInt(); }

private slots:
    void init()
    {
        // The order matters: the environment first, then the session, then the window, whose
        // constructor takes *core.
        env = std::make_unique<TestEnv>(5);
        arranque(QStringLiteral("ADMIN"), ModuloTerceros);
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        // Drops whatever was recorded while starting, because the tests count the texts and read
        // the first one.
        dialogs->clear();
    }
    void cleanup()
    {
        // The window was built on *core, so it goes before the environment is closed.
        ventana.reset();
        cierre_entorno();
    }

    void tamanos_y_lugares_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("ancho");
        // The export name has its own column because it can differ from the title: the first row
        // has "Grupos cartera" as title and "grupos cartera" as file name, and the comparison is
        // case sensitive.
        QTest::addColumn<QString>("archivo");
        QTest::newRow("grupos") << "TfGrupsCart" << "Grupos cartera" << QSize(312, 265) << 140 << 125 << "grupos cartera";
        QTest::newRow("segmentos") << "TfSegmentos" << "Segmentos" << QSize(312, 265) << 140 << 135 << "Segmentos";
        QTest::newRow("canal") << "Tfcanalcli" << "Canal" << QSize(292, 350) << 120 << 125 << "Canal";
        QTest::newRow("convenios") << "TfConvcart" << "Convenios cartera" << QSize(490, 265) << 140 << 125
                                   << "Convenios cartera";
        QTest::newRow("ciudades") << "Tfciudades" << "Ciudades" << QSize(372, 265) << 140 << 125 << "Ciudades";
        QTest::newRow("paises") << "Tfpaises" << "Paises" << QSize(430, 265) << 140 << 125 << "Paises";
    }
    void tamanos_y_lugares()
    {
        QFETCH(QString, clase);
        QFETCH(QString, titulo);
        QFETCH(QSize, tamano);
        QFETCH(int, alto);
        QFETCH(int, ancho);
        QFETCH(QString, archivo);
        // The temporary from toLatin1 lives until the end of this full expression, so the pointer
        // is valid for the whole call to abra.
        VentanaCatalogo *c = abra(clase.toLatin1().constData());
        QCOMPARE(c->windowTitle(), titulo);
        // This is the catalog widget's own size; the subwindow around it adds its frame and is
        // measured separately below.
        QCOMPARE(c->size(), tamano);
        QCOMPARE(c->grilla()->property("nombre_archivo").toString(), archivo);
        auto *sub = qobject_cast<QMdiSubWindow *>(c->parentWidget());
        QVERIFY(sub);
        const QSize cliente = ventana->area()->viewport()->size();
        // The expected corner is worked out from the framed size and the area's viewport, the same
        // client space the subwindow is placed in. Only the corner is compared, since the size was
        // checked above.
        QCOMPARE(sub->geometry().topLeft(),
                 Ventanas::geometria_fija(cliente, sub->size(), alto, ancho).topLeft());
    }

    void grupos_sin_clave_duplicados_y_esc()
    {
        VentanaCatalogo *c = abra("TfGrupsCart");
        QTableView *g = c->grilla();
        const int n = g->model()->rowCount();
        QCOMPARE(n, 2);
        // A new row left without its code disappears without a word.
        nueva(c, {QVariant(), QStringLiteral("SIN CODIGO")});
        // Moving to row 0 makes the grid leave the unfinished row, and that is when it is dropped:
        // the count goes from 3 back to 2.
        g->setCurrentIndex(g->model()->index(0, 1));
        QCOMPARE(g->model()->rowCount(), n);
        QVERIFY(dialogs->texts().isEmpty());
        // Two rows with one code: refused (the second row when it is posted, F2 then), the
        // window stays with the edits and nothing is written.
        nueva(c, {7, QStringLiteral("MOROSOS")});
        nueva(c, {7, QStringLiteral("OTRA")});
        c->setFocus();
        QTest::keyClick(c, Qt::Key_F2);
        QVERIFY(!dialogs->texts().isEmpty());
        QVERIFY(dialogs->texts().first().contains(QLatin1String("GRCA_COD")));
        QVERIFY(abierta("TfGrupsCart"));
        // The refused edits are still held as pending changes, so the user can correct them.
        QVERIFY(c->core().pendiente());
        // Still 2: not even the first row with code 7 was written. The channels below behave
        // differently and keep their good rows.
        QCOMPARE(cuenta("SELECT COUNT(*) FROM GRUPO_CARTERA"), 2);
        // Esc after those edits leaves the table as it was.
        QTest::keyClick(c, Qt::Key_Escape);
        // The close may finish only after events are processed, so this polls instead of checking
        // once.
        QTRY_VERIFY(!abierta("TfGrupsCart"));
        QCOMPARE(cuenta("SELECT COUNT(*) FROM GRUPO_CARTERA"), 2);

        // The accepted path, with a text key: F2 saves and closes, and the name is read back by
        // SQL, not from the window's dataset.
        VentanaCatalogo *s = abra("TfSegmentos");
        nueva(s, {QStringLiteral("MAYO"), QStringLiteral("MAYORISTAS")});
        s->setFocus();
        QTest::keyClick(s, Qt::Key_F2);
        QTRY_VERIFY(!abierta("TfSegmentos"));
        QCOMPARE(fdm->Velmora.scalar("SELECT SEGM_NOMBRE FROM SEGMENTOS WHERE SEGM_COD = 'MAYO'").toString(),
                 QStringLiteral("MAYORISTAS"));
    }

    void canal_graba_lo_que_puede_y_convenios_por_defecto()
    {
        VentanaCatalogo *c = abra("Tfcanalcli");
        ClientDataSet &ds = c->core().ds();
        const int r = nueva(c, {9, QStringLiteral("VENTA TELEFONICA")});
        // Only the first two columns were typed, so this value was filled in by the insert, before
        // any save.
        QCOMPARE(ds.rowValue(r, ds.fieldIndex("CANA_ACTIVO")).toString(), QStringLiteral("S"));
        nueva(c, {12}); // no name: the database refuses it
        // The bad row 12 sits between the good rows 9 and 10, so finding 10 in the table shows
        // that the save goes on after a refusal.
        nueva(c, {10, QStringLiteral("FERIAS")});
        c->setFocus();
        QTest::keyClick(c, Qt::Key_F2);
        // Every row it could write is written; the refused one is reported and waits.
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(dialogs->texts().first().contains(QLatin1String("CANA_NOM")));
        QVERIFY(abierta("Tfcanalcli"));
        QCOMPARE(cuenta("SELECT COUNT(*) FROM CANAL_CLI WHERE CANA_COD IN (9, 10)"), 2);
        QCOMPARE(fdm->Velmora.scalar("SELECT CANA_NOM FROM CANAL_CLI WHERE CANA_COD = 1").toString(), QStringLiteral("MOSTRADOR"));
        // Rows 9 and 10 left the change log once written; only row 12 is still pending, and the
        // next F2 has just that one to send.
        QCOMPARE(c->core().ds().changeCount(), 1);
        // The name given: F2 writes it and closes.
        for (int i = 0; i < ds.recordCount(); ++i)
            if (ds.rowValue(i, ds.fieldIndex("CANA_COD")).toInt() == 12)
                c->grilla()->model()->setData(c->grilla()->model()->index(i, 1), QStringLiteral("CATALOGO"));
        QTest::keyClick(c, Qt::Key_F2);
        QTRY_VERIFY(!abierta("Tfcanalcli"));
        // Three channels at the start plus 9, 10 and 12 make 6, so the second F2 did not write 9
        // and 10 again.
        QCOMPARE(cuenta("SELECT COUNT(*) FROM CANAL_CLI"), 6);

        VentanaCatalogo *v = abra("TfConvcart");
        ClientDataSet &cv = v->core().ds();
        const int f = nueva(v, {5, QStringLiteral("CONVENIO NUEVO")});
        QCOMPARE(cv.rowValue(f, cv.fieldIndex("CNVC_CONTADO")).toString(), QStringLiteral("N"));
        QCOMPARE(cv.rowValue(f, cv.fieldIndex("CNVC_COMIS")).toDouble(), 0.0);
        v->setFocus();
        QTest::keyClick(v, Qt::Key_F2);
        QTRY_VERIFY(!abierta("TfConvcart"));
        // The default never typed by the user must also reach the table, not just show in the
        // grid.
        QCOMPARE(cuenta("SELECT COUNT(*) FROM CONVENIOS_CARTERA WHERE CNVC_ID = 5 AND CNVC_CONTADO = 'N'"), 1);
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TstCatalogos)
#include "tst_catalogos.moc"
