// The light article list, the new and change windows, and an article's presentations and bar
// codes: the search statement run on the demo, the delete right, a new article's defaults, Esc
// of the new window, a refused save that keeps the changes, the factor copy, the warehouse check,
// the purchase unit, and the two bar-code refusals.

#include "tests/support/entorno.h"
#include "catalog/articulos.h"
#include "catalog/dmart.h"
#include "catalog/unidadarticulo.h"
#include "catalog/ui/articulos.h"
#include "catalog/ui/unidadarticulo.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

// Runs the article screens and the classes behind them against one demo database with Qt Test. The
// session starts once, as ADMIN, and the slots run in the order they are declared, so rows and
// settings left by one are seen by the next; the row counts in the search depend on it running
// before articles are added. Each slot works either on the datasets of the core classes or on a
// real window driven by keys, then reads the result back from the tables through dm->Velmora.
// Messages are collected in dialogs instead of being shown, and many checks compare that list
// exactly.
class TstArticulos : public QObject, public EntornoDemo
{
    Q_OBJECT

    QStringList codigos(const QString &sql, const QVariantList &p)
    {
        QStringList r;
        // Keeps the first column in the order the rows arrive, with no sorting, so callers can
        // check the order of the statement too.
        for (const auto &f : dm->Velmora.select(sql, p)) r << f.value(0).toString();
        return r;
    }

private slots:
    void initTestCase()
    {
        // The search slot counts on these 30 articles.
        env = std::make_unique<TestEnv>(30);
        arranque(QStringLiteral("ADMIN"), 0);
        // Created only when fdmart is still null; art then owns it.
        if (!fdmart) art = std::make_unique<TfdmArt>();
    }
    void cleanupTestCase()
    {
        cierre_entorno();
    }
    // Runs before every slot, since a message left over would break the exact comparisons of
    // texts().
    void init() { dialogs->clear(); }

    void search()
    {
        // sql_lista fills p while codigos receives the same p. That works because codigos takes it
        // by reference and reads it only after both arguments are evaluated; passed by value it
        // could be copied before it is filled.
        QVariantList p;
        // From the text upwards in code order, or containing it anywhere.
        QStringList desde = codigos(Articulos::sql_lista(false, "A000010", false, p), p);
        QCOMPARE(desde.value(0), QStringLiteral("A000010"));
        // From A000010 to A000030 with both ends counted: 30 - 10 + 1 = 21.
        QCOMPARE(desde.size(), 21);
        QStringList dentro = codigos(Articulos::sql_lista(false, "10", true, p), p);
        QCOMPARE(dentro, (QStringList{"A000010"}));
        QCOMPARE(p, (QVariantList{"10"}));
        // An empty text adds no condition and no argument, so all 30 rows return and the "10" of
        // the previous search is gone from p.
        QCOMPARE(codigos(Articulos::sql_lista(false, "", true, p), p).size(), 30);
        QVERIFY(p.isEmpty());
        // A quote in the text is a value, not SQL.
        QVERIFY(codigos(Articulos::sql_lista(true, "' OR 1=1 --", true, p), p).isEmpty());
    }

    void newAndDelete()
    {
        {
            TArticuloSimple a;
            ClientDataSet &ds = a.ds();
            // The object opens with a row already being inserted, so fields can be set without
            // asking for a new one.
            QCOMPARE(ds.state(), ClientDataSet::Insert);
            ds.setValue("ARTI_COD", "NVO1");
            ds.setValue("ARTI_DES", "ARTICULO NUEVO");
            QVERIFY(a.grabe());
        }
        // Only code and description were typed; the other values are defaults, and ARTI_USUARIO is
        // the user given to arranque.
        QCOMPARE(dm->Velmora.selectRow("SELECT ARTI_EXIST, ARTI_DESVAR, ARTI_TIPO, ARTI_UNIDAD, TAIV_COD, ARTI_USUARIO "
                                       "FROM ARTICULO WHERE ARTI_COD = 'NVO1'"),
                 (QVariantList{"B", "S", "A", "UNIDAD", "0", "ADMIN"}));
        {
            // The same code again: refused, said, the row kept as typed.
            TArticuloSimple a;
            a.ds().setValue("ARTI_COD", "NVO1");
            a.ds().setValue("ARTI_DES", "OTRO");
            QVERIFY(!a.grabe());
            QCOMPARE(dialogs->texts().size(), 1);
            QCOMPARE(a.ds().text("ARTI_DES"), QStringLiteral("OTRO"));
        }
        // Delete needs option 2 of the module.
        principal->es_administrador = false;
        dialogs->clear();
        QVERIFY(!Articulos::borre("NVO1"));
        QCOMPARE(dialogs->texts(), (QStringList{"Acceso no permitido. comuníquese con el administrador del sistema."}));
        // Restored at once, because the delete below and the later slots run as administrator.
        principal->es_administrador = true;
        QVERIFY(Articulos::borre("NVO1"));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'NVO1'").toInt(), 0);
    }

    void newWindowEscStaysOpen()
    {
        auto *w = new Tfnvoarticulo;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // The window deletes itself on closing; QPointer then turns null instead of dangling, so
        // it can be tested at any time.
        QPointer<QWidget> vivo(w);
        w->show();
        auto *cod = w->findChild<QLineEdit *>("ARTI_COD");
        cod->setText("NVO2");
        w->findChild<QLineEdit *>("ARTI_DES")->setText("ESC");
        // Esc drops what was typed and starts a fresh record: the code goes blank and the unit is
        // back at its default.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(vivo);
        QVERIFY(cod->text().isEmpty());
        QCOMPARE(w->findChild<QLineEdit *>("ARTI_UNIDAD")->text(), QStringLiteral("UNIDAD"));
        cod->setText("NVO2");
        w->findChild<QLineEdit *>("ARTI_DES")->setText("POR F2");
        QTest::keyClick(w, Qt::Key_F2);
        // Deletion after closing waits for the event loop, so this polls until the window is gone
        // or at least hidden.
        QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'NVO2'").toString(), QStringLiteral("POR F2"));

        // The change window takes the list's hand-over and clears it.
        dm->articulo_lista = "NVO2";
        auto *e = new Tfedtarticulo;
        e->setAttribute(Qt::WA_DeleteOnClose);
        QVERIFY(dm->articulo_lista.isEmpty());
        QCOMPARE(e->findChild<QLineEdit *>("ARTI_DES")->text(), QStringLiteral("POR F2"));
        e->findChild<QLineEdit *>("ARTI_UNIDAD")->setText("CAJ");
        e->Grabar();
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = 'NVO2'").toString(), QStringLiteral("CAJ"));
    }

    void units()
    {
        // Gives the loop below a warehouse that exists but is inactive, next to the unknown ZZ;
        // both must get the same refusal.
        env->companySql("UPDATE BODEGA SET BODE_ACTIVA = 'N' WHERE BODE_COD = '02'");
        std::unique_ptr<CatalogoGrilla> c(UnidadArticulo::unidades("A000003"));
        c->lea();
        ClientDataSet &ds = c->ds();
        c->nuevo();
        // The three flags joined in one string: each one defaults to S.
        QCOMPARE(ds.text("UNAR_ACTIVA") + ds.text("UNAR_COMPRA") + ds.text("UNAR_VENTA"), QStringLiteral("SSS"));
        ds.edit();
        ds.setValue("UNAR_UNIDAD", "PAQ");
        ds.setValue("UNAR_FACCAN", 6);
        // Typing the quantity factor 6 copies it to the price factor.
        QCOMPARE(ds.value("UNAR_FACPRE").toDouble(), 6.0);
        ds.setValue("UNAR_FACPRE", 5.5); // changed afterwards, it stays
        for (const char *b : {"02", "ZZ"}) {
            dialogs->clear();
            ds.setValue("UNAR_BODEGA", b);
            QCOMPARE(dialogs->texts(), (QStringList{"No se encontró la bodega indicada o esta inactiva."}));
            QVERIFY(ds.value("UNAR_BODEGA").isNull());
        }
        ds.setValue("UNAR_BODEGA", "01");
        ds.setValue("UNAR_FACCAN", QVariant());
        dialogs->clear();
        // A refused post leaves the row in edit, so the values can be corrected below without
        // calling edit again.
        QVERIFY(!ds.post());
        QCOMPARE(dialogs->texts(), (QStringList{"No puede dejar el factor de cantidad vacio."}));
        ds.setValue("UNAR_FACCAN", 6);
        // Set after the quantity factor, because a change of quantity can copy itself over the
        // price; in this order the row ends with 6 and 5.5.
        ds.setValue("UNAR_FACPRE", 5.5);
        QVERIFY(ds.post());
        // post only accepts the row into the dataset; this call writes it to the table. The last
        // argument is the unit that ends up in ARTI_UNDCMP as the purchase unit.
        QVERIFY(UnidadArticulo::grabe_unidades(*c, "A000003", "PAQ"));
        QCOMPARE(dm->Velmora.selectRow("SELECT UNAR_FACCAN, UNAR_FACPRE, UNAR_BODEGA FROM UNIDAD_ARTICULO "
                                       "WHERE ARTI_COD = 'A000003' AND UNAR_UNIDAD = 'PAQ'"),
                 (QVariantList{6.0, 5.5, "01"}));
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_UNDCMP FROM ARTICULO WHERE ARTI_COD = 'A000003'").toString(), QStringLiteral("PAQ"));
    }

    // A refused save keeps the units window open with its changes.
    void unitsRefusedStayOpen()
    {
        // Both values must be set before the window is built, because its constructor takes them
        // over and clears them.
        dm->articulo_precios = "A000005";
        dm->reabrir_articulo = true;
        auto *w = new Tfunidadarticulo;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> vivo(w);
        QVERIFY(dm->articulo_precios.isEmpty());
        QVERIFY(!dm->reabrir_articulo);
        w->show();
        ClientDataSet &ds = w->core().ds();
        const int antes = ds.recordCount();
        w->core().nuevo();
        ds.edit();
        // Another workstation saved the same presentation meanwhile.
        env->companySql("INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) VALUES ('A000005', 'PAQ2', 2, 2)");
        // The dataset was read before the other row was inserted, so post finds no clash and the
        // duplicate only shows when F2 writes to the table.
        ds.setValue("UNAR_UNIDAD", "PAQ2");
        QVERIFY(ds.post());
        dialogs->clear();
        QTest::keyClick(w, Qt::Key_F2);
        QVERIFY(vivo);
        QCOMPARE(dialogs->texts().size(), 1);
        // The new row is still in the dataset, one more than at opening, so nothing typed was
        // lost.
        QCOMPARE(ds.recordCount(), antes + 1);
        w->Salir();
        QTRY_VERIFY(vivo.isNull());
        QVERIFY(dm->reabrir_articulo); // given back once the window is gone
        // Reset so that the request to reopen does not reach the next slot.
        dm->reabrir_articulo = false;
    }

    void barCodes()
    {
        std::unique_ptr<CatalogoGrilla> c(UnidadArticulo::barras("A000004"));
        c->lea();
        ClientDataSet &ds = c->ds();
        c->nuevo();
        QCOMPARE(ds.text("COBA_DES"), dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000004'").toString());
        QCOMPARE(ds.text("COBA_ACTIVO"), QStringLiteral("S"));
        // Only checked as not empty, since the unit itself depends on the demo data.
        QVERIFY(!ds.text("COBA_UNIDAD").isEmpty());
        const QString desc2 = dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000002'").toString();
        // Two ways a code can be taken: it is the main code of another article, or it is already
        // stored as another article's bar code. The first message ends with that article's
        // description, so it is read from the table.
        struct Caso
        {
            const char *codigo;
            QString mensaje;
        } casos[] = {
            {"A000002", QStringLiteral("El código ya está asignado como código principal del artículo ") + desc2},
            {"7701000000002", QStringLiteral("El artículo A000002 ya tiene ese código de barras.")},
        };
        for (const Caso &k : casos) {
            dialogs->clear();
            ds.edit();
            ds.setValue("COBA_COD", k.codigo);
            QCOMPARE(dialogs->texts(), (QStringList{k.mensaje}));
            // The refused code is emptied, not left in the field.
            QVERIFY(ds.value("COBA_COD").isNull());
        }
        dialogs->clear();
        ds.setValue("COBA_COD", QVariant()); // clearing asks nothing
        ds.setValue("COBA_COD", "NUEVA-BARRA");
        QVERIFY(dialogs->texts().isEmpty());
        QVERIFY(ds.post());
        QVERIFY(UnidadArticulo::grabe_barras(*c, "A000004"));
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_COD FROM BARRAS_ARTICULO WHERE COBA_COD = 'NUEVA-BARRA'").toString(),
                 QStringLiteral("A000004"));
    }
};

// Supplies a main with a QApplication, which the windows need.
QTEST_MAIN(TstArticulos)
#include "tst_articulos.moc"
