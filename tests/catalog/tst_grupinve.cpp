// Groups and subgroups, an article's accounts and its additional data: a new group's default
// accounts only when they exist and are active, a group and its subgroup written in one apply
// (a refused subgroup writes neither), the price-list panel's message, "Selecciona" before any
// save; the proposal from the group or the VAT rate and both account rows in one transaction;
// the additional data behind the access check, pictures under the next free item, a refused
// picture kept, and the delete question.

#include "tests/support/entorno.h"
#include "accounting/dmcnt.h"
#include "catalog/contabilart.h"
#include "catalog/datosadicart.h"
#include "catalog/dmart.h"
#include "catalog/grupinve.h"
#include "catalog/ui/contabilart.h"
#include "catalog/ui/datosadicart.h"
#include "catalog/ui/grupinve.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QPushButton>
#include <QtTest>

// Exercises the catalog's editing cores directly and their windows through clicks and keys, then
// reads the tables back to see what was really written. The test functions share one demo database
// and run in declaration order, and groupWindow needs the group and subgroup that
// groupsAndSubgroups saves. Windows receive their article and hand back their selection through
// the global data modules, so those fields are set or cleared before a window is built. Questions
// are answered from a queue in the dialog service, and messages are compared as recorded texts.
class TstGrupinve : public QObject, public EntornoDemo
{
    Q_OBJECT

    void config(const char *m, const char *c, const char *p, const QString &v)
    {
        // The three name columns are the match key, so setting the same property again replaces
        // its value instead of adding a row. The reload follows each write so the next step works
        // with the new value.
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES (?, ?, ?, ?) MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)",
                        {QString::fromUtf8(m), QString::fromUtf8(c), QString::fromUtf8(p), v});
        dm->cargue_configuracion();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(6);
        arranque(QStringLiteral("ADMIN"), 0);
        // The tests go through fdmart and fdmcnt directly, so each module is created here if its
        // pointer is still null after startup.
        if (!fdmart) art = std::make_unique<TfdmArt>();
        if (!fdmcnt) cnt = std::make_unique<Tfdmcnt>();
    }
    void cleanupTestCase()
    {
        cierre_entorno();
    }
    // Qt Test calls this before every test function and every data row, so the exact comparisons
    // of message texts start from an empty list.
    void init() { dialogs->clear(); }

    void groupsAndSubgroups()
    {
        // Sets up one case of each kind for the defaults: 143505 is usable, 613505 exists but is
        // inactive, and 999999 is not in the chart. This has to be in place before nuevo()
        // proposes the accounts.
        env->companySql("UPDATE CUENTAS SET CUEN_ACTIVA = 'N' WHERE CUEN_COD = '613505'");
        config("INVENTARIO", "CONTABILIDAD", "CUENTA GENERAL DE INVENTARIO", "143505");
        config("INVENTARIO", "CONTABILIDAD", "CUENTA GENERAL DE COSTO EN VENTAS", "613505");
        config("INVENTARIO", "CONTABILIDAD", "CUENTA GENERAL DE VENTAS", "999999");
        TGrupinve g;
        // The core takes its account lookup as a function, supplied here from the accounting
        // module because no window is there to do it.
        g.nombre_cuenta = [](const QString &c) { return fdmcnt->nom_cuenta(c); };
        g.lea();
        ClientDataSet &gr = g.grupos().ds();
        g.grupos().nuevo();
        QCOMPARE(gr.text("GRUP_CTAINVENT"), QStringLiteral("143505"));
        QVERIFY(gr.value("GRUP_CTACOSTOS").isNull()); // inactive: said and left out
        QVERIFY(gr.value("GRUP_CTAVENTAS").isNull()); // unknown
        QVERIFY(dialogs->texts().contains("La cuenta 613505 está inactiva."));
        gr.edit();
        gr.setValue("GRUP_COD", "G9");
        gr.setValue("GRUP_NOM", "GRUPO NUEVE");
        QVERIFY(gr.post());
        QCOMPARE(g.grupo_actual(), QStringLiteral("G9"));
        // The new subgroup takes its group code from the current group row, which so far is posted
        // only in memory; G9 is not in the database yet.
        g.nuevo_subgrupo();
        ClientDataSet &sb = g.subgrupos().ds();
        QCOMPARE(sb.text("GRUP_COD"), QStringLiteral("G9"));
        // Joins three defaults into one comparison: SUBG_DIAIVA is N, SUBG_ACUMPTOS is S and
        // SUBG_VALEX is S.
        QCOMPARE(sb.text("SUBG_DIAIVA") + sb.text("SUBG_ACUMPTOS") + sb.text("SUBG_VALEX"), QStringLiteral("NSS"));
        sb.edit();
        sb.setValue("SUBG_COD", "01"); // the same code as other groups' subgroups
        QVERIFY(sb.post());
        dialogs->clear();
        QVERIFY(!g.grabe()); // the subgroup has no name: nothing is written
        QCOMPARE(dialogs->texts().size(), 1);
        // The group row was complete by itself, so a count of 0 shows that the subgroup's refusal
        // held it back as well.
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM GRUPO WHERE GRUP_COD = 'G9'").toInt(), 0);
        QVERIFY(sb.locate("SUBG_COD", "01"));
        // Code 01 also exists in other groups, so the locate above may stop on the wrong row. The
        // loop moves to the row whose group is G9; matching on the group alone is enough because
        // G9 has a single subgroup.
        for (int r = 0; r < sb.recordCount(); ++r)
            if (sb.rowValue(r, sb.fieldIndex("GRUP_COD")).toString() == "G9") sb.setRecNo(r);
        sb.edit();
        sb.setValue("SUBG_NOM", "SUB NUEVE");
        QVERIFY(sb.post());
        QVERIFY(g.grabe());
        // The inner join gives a row only if both records were written, and 143505 shows that the
        // proposed default was saved with the group.
        QCOMPARE(dm->Velmora.select("SELECT G.GRUP_NOM, S.SUBG_NOM, G.GRUP_CTAINVENT FROM GRUPO G JOIN SUBGRUPO S ON "
                                    "S.GRUP_COD = G.GRUP_COD WHERE G.GRUP_COD = 'G9'"),
                 (QList<QVariantList>{{"GRUPO NUEVE", "SUB NUEVE", "143505"}}));
        // Puts the account back in use for the later tests, which share this database and enter
        // 613505 as an article's sales account.
        env->companySql("UPDATE CUENTAS SET CUEN_ACTIVA = 'S' WHERE CUEN_COD = '613505'");
    }

    void groupWindow()
    {
        // Emptied first so that the G9 expected at the end can come only from this window.
        fdmart->grupo_seleccionado.clear();
        auto *w = new TFGrupinve;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // The window deletes itself on close, so the guarded pointer turning null is the sign that
        // it closed.
        QPointer<QWidget> vivo(w);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Grupos de inventario"));
        QCOMPARE(w->size(), QSize(750, 470));
        // The navigator's insert puts the cursor on a new row at the end.
        const int filas = w->grilla()->model()->rowCount();
        // Starts from row 1 so that landing on the last row proves the insert appends instead of
        // opening a row beside the cursor.
        w->grilla()->setCurrentIndex(w->grilla()->model()->index(1, 1));
        w->findChild<QPushButton *>("insertar")->click();
        QCOMPARE(w->grilla()->model()->rowCount(), filas + 1);
        QCOMPARE(w->grilla()->currentIndex().row(), filas);
        QVERIFY(w->core().ds().value("GRUP_COD").isNull());
        // A group row without code: the lists panel asks for one.
        dialogs->clear();
        w->Listas();
        QCOMPARE(dialogs->texts(),
                 (QStringList{"Ingrese un código de grupo o seleccione un grupo existente para asociar las listas de precios"}));
        // "Nombre" is not an account: a double click does nothing.
        QVERIFY(!w->doble_clic(0, 1));
        // The subgroups shown are the current group's; "Selecciona" hands one back unsaved.
        w->core().descarte_sin_clave();
        // G9 with its one subgroup was saved by groupsAndSubgroups, which therefore has to run
        // before this test.
        QVERIFY(w->core().ds().locate("GRUP_COD", "G9"));
        // The dataset's record number is used directly as the grid row. Moving the grid's cursor
        // there makes G9 the current group, and the subgroup grid must then show its single row.
        w->grilla()->setCurrentIndex(w->grilla()->model()->index(w->core().ds().recNo(), 0));
        QCOMPARE(w->subgrillas()->model()->rowCount(), 1);
        // The subgroups' group code only filters them: no column shows it.
        for (int c = 0; c < w->subgrillas()->model()->columnCount(); ++c)
            if (w->subgrillas()->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Grupo"))
                QVERIFY(w->subgrillas()->isColumnHidden(c));
        w->subgrillas()->setCurrentIndex(w->subgrillas()->model()->index(0, 0));
        w->Selecciona();
        // Deletion on close is deferred to the event loop, so the check keeps processing events
        // until the pointer clears.
        QTRY_VERIFY(vivo.isNull());
        QCOMPARE(fdmart->grupo_seleccionado + "/" + fdmart->subgrupo_seleccionado, QStringLiteral("G9/01"));
    }

    void accountsProposal_data()
    {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("inventario");
        QTest::addColumn<QString>("retefuente");
        QTest::addColumn<double>("tarifa");
        // The expected values are the ones accountsProposal writes into GRUPO: inventory 143505,
        // withholding account 236540 and rate 2.5. In the other case only the inventory account
        // 143510 is written to TARIFA_IVA, so the withholding account stays empty and its rate 0.
        QTest::newRow("group") << "GRUPOS" << "143505" << "236540" << 2.5;
        QTest::newRow("VAT rate") << "TARIFA" << "143510" << "" << 0.0;
    }
    void accountsProposal()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, inventario);
        QFETCH(QString, retefuente);
        QFETCH(double, tarifa);
        config("INVENTARIO", "ARTICULOS", "OPCION PARA CAMBIAR AUTOMATICAMENTE LAS CTAS CONTABLES DEL ARTICULO", opcion);
        // Looks up the article's own group and VAT rate so that the updates below change the very
        // rows its proposal reads.
        const QString g = dm->Velmora.scalar("SELECT GRUP_COD FROM ARTICULO WHERE ARTI_COD = 'A000001'").toString();
        const QString r = dm->Velmora.scalar("SELECT TAIV_COD FROM ARTICULO WHERE ARTI_COD = 'A000001'").toString();
        env->companySql("UPDATE GRUPO SET GRUP_CTAINVENT = '143505', GRUP_CTARTFTEC = '236540', GRUP_RTFTEP = 2.5 WHERE GRUP_COD = ?", {g});
        env->companySql("UPDATE TARIFA_IVA SET TAIV_CTAINV = '143510' WHERE TAIV_COD = ?", {r});
        // With no stored rows in either table the core opens in Insert state, with a withholding
        // rate of 0 and nothing to hide what the proposal fills in.
        env->companySql("DELETE FROM CONTABIL_ARTICULO");
        env->companySql("DELETE FROM CONTABIL_ARTICULO_NIIF");
        TContabilart c("A000001", {}, {});
        QCOMPARE(c.local().state(), ClientDataSet::Insert);
        QCOMPARE(c.local().value("COAR_RTFTE").toDouble(), 0.0);
        // Queues a single No. The first sugiera() uses it up and must leave the fields null; the
        // second finds no queued answer and goes ahead.
        dialogs->answers = {DialogService::No};
        QVERIFY(!c.sugiera());
        QVERIFY(c.local().value("COAR_CTAINV").isNull());
        QVERIFY(c.sugiera());
        // One proposal has to fill the local and the NIIF rows with the same values.
        for (ClientDataSet *d : {&c.local(), &c.niif()}) {
            QCOMPARE(d->text("COAR_CTAINV"), inventario);
            QCOMPARE(d->text("COAR_CTARTFTE"), retefuente);
            QCOMPARE(d->value("COAR_RTFTE").toDouble(), tarifa);
        }
        // Lowered by hand so that finding it true afterwards proves a successful grabe() raised
        // it.
        dm->articulo_con_cuentas = false;
        QVERIFY(c.grabe());
        QVERIFY(dm->articulo_con_cuentas);
        QCOMPARE(dm->Velmora.scalar("SELECT COAR_CTAINV FROM CONTABIL_ARTICULO_NIIF WHERE ARTI_COD = 'A000001'").toString(), inventario);
    }

    // A refused NIIF row leaves the local row unwritten too, and the window open with both.
    void accountsOneTransaction()
    {
        // Both tables start empty, so the count of 0 after the refused save means that nothing was
        // written rather than that an old row survived.
        env->companySql("DELETE FROM CONTABIL_ARTICULO");
        env->companySql("DELETE FROM CONTABIL_ARTICULO_NIIF");
        // The window takes its article from this field and empties it while being constructed, so
        // it must be set again before each new window.
        dm->articulo_precios = "A000002";
        auto *w = new Tfcontabilart;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> vivo(w);
        QVERIFY(dm->articulo_precios.isEmpty());
        w->show();
        w->core().local().setValue("COAR_CTAVNT", "613505");
        // Longer than the NIIF column: that row is refused by the database.
        w->core().niif().setValue("COAR_CTAFOMENTO", QString(30, QLatin1Char('9')));
        dm->articulo_con_cuentas = false;
        dialogs->clear();
        QTest::keyClick(w, Qt::Key_F2);
        QVERIFY(vivo);
        QVERIFY(!dm->articulo_con_cuentas);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM CONTABIL_ARTICULO WHERE ARTI_COD = 'A000002'").toInt(), 0);
        // The typed account survives the failed save, so clearing the one refused NIIF field is
        // enough for the next F2 to write both rows.
        QCOMPARE(w->core().local().text("COAR_CTAVNT"), QStringLiteral("613505"));
        w->core().niif().setValue("COAR_CTAFOMENTO", QVariant());
        QTest::keyClick(w, Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull());
        QCOMPARE(dm->Velmora.scalar("SELECT COAR_CTAVNT FROM CONTABIL_ARTICULO WHERE ARTI_COD = 'A000002'").toString(),
                 QStringLiteral("613505"));
        // A typed account the chart refuses is cleared after its message.
        dm->articulo_precios = "A000002";
        Tfcontabilart otra;
        dialogs->clear();
        dialogs->answers = {DialogService::No}; // not created
        // The account check runs inside setValue itself: nothing is posted or saved between this
        // line and the checks that the message appeared and the field went back to null.
        otra.core().local().setValue("COAR_CTAINV", "NOEXISTE");
        QVERIFY(!dialogs->texts().isEmpty());
        QVERIFY(otra.core().local().value("COAR_CTAINV").isNull());
    }

    void additionalData()
    {
        {
            TDatosadicart d("A000003");
            d.articulo().setValue("ARTI_PESO", 125.5);
            d.articulo().setValue("ARTI_PESOAUTO", "S");
            // Without administrator rights the save is refused but the edits stay in the object,
            // so the second grabe() writes the same weight and flag. The right has to be given
            // back, since the later tests share this main window.
            principal->es_administrador = false;
            QVERIFY(!d.grabe());
            QCOMPARE(dialogs->texts(), (QStringList{"Acceso no permitido. NO se grabarán los cambios."}));
            principal->es_administrador = true;
            QVERIFY(d.grabe());
        }
        QCOMPARE(dm->Velmora.selectRow("SELECT ARTI_PESO, ARTI_PESOAUTO FROM ARTICULO WHERE ARTI_COD = 'A000003'"),
                 (QVariantList{125.5, "S"}));
        // Pictures take the next free item; a refused one stays to be saved again.
        QList<int> items;
        // Each picture is saved before the next object is built, and the item number is already
        // set before the save. FRENTE therefore gets 1 and LADO, seeing 1 taken, gets 2.
        for (const char *nombre : {"FRENTE", "LADO"}) {
            TNvaimgarti n("A000003");
            QVERIFY(n.falta_nombre());
            n.foto().setValue("FTAR_NOMBRE", nombre);
            QVERIFY(!n.falta_nombre());
            items << n.foto().value("FTAR_ITEM").toInt();
            QVERIFY(n.grabe());
        }
        QCOMPARE(items, (QList<int>{1, 2}));
        {
            TNvaimgarti n("A000003");
            n.foto().setValue("FTAR_NOMBRE", "REPETIDA");
            // The open picture already holds item 3 when this insert takes the same number
            // directly in the table, so its save collides and is refused with one message.
            env->companySql("INSERT INTO FOTOS_ARTICULO (ARTI_COD, FTAR_ITEM, FTAR_NOMBRE) VALUES ('A000003', 3, 'OTRA')");
            dialogs->clear();
            QVERIFY(!n.grabe());
            QCOMPARE(dialogs->texts().size(), 1);
            QCOMPARE(n.foto().text("FTAR_NOMBRE"), QStringLiteral("REPETIDA"));
            // Moving the same object to item 4 is enough to save it, because its name was kept
            // after the refusal.
            n.foto().setValue("FTAR_ITEM", 4);
            QVERIFY(n.grabe());
        }
        TDatosadicart d("A000003");
        // The four are FRENTE, LADO, OTRA, which was inserted directly, and REPETIDA.
        QCOMPARE(d.fotos().recordCount(), 4);
        QVERIFY(d.fotos().locate("FTAR_NOMBRE", "LADO"));
        dialogs->clear();
        dialogs->answers = {DialogService::No};
        QVERIFY(!d.borre_foto());
        QCOMPARE(dialogs->texts(), (QStringList{"Desea borrar definitivamente la imagen LADO?"}));
        QCOMPARE(d.fotos().recordCount(), 4);
        // Goes back to LADO before the second attempt, since borre_foto() works on the current
        // row. The queued No has been used up, so this time the deletion goes through and three
        // pictures remain.
        QVERIFY(d.fotos().locate("FTAR_NOMBRE", "LADO"));
        QVERIFY(d.borre_foto());
        QCOMPARE(d.fotos().recordCount(), 3);
    }

    void additionalWindow()
    {
        dm->articulo_precios = "A000004";
        auto *w = new Tfdatosadicart;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> vivo(w);
        QCOMPARE(w->size(), QSize(820, 550));
        w->show();
        // The edit box is found by its object name, which is the name of the column it edits.
        auto *peso = w->findChild<QLineEdit *>("ARTI_PESO");
        peso->setText("12,5x");
        dialogs->clear();
        QTest::keyClick(w, Qt::Key_F2);
        QVERIFY(vivo); // a number it cannot read keeps the window open and says so
        QCOMPARE(dialogs->texts().size(), 1);
        // Correcting the text in the same window must be enough: the next F2 saves 40 and closes
        // it.
        peso->setText("40");
        QTest::keyClick(w, Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull());
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_PESO FROM ARTICULO WHERE ARTI_COD = 'A000004'").toDouble(), 40.0);
    }
};

QTEST_MAIN(TstGrupinve)
#include "tst_grupinve.moc"
