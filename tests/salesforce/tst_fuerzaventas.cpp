// The sales force's master tables on the demo company: the commission ranges' numbering and
// their all-or-nothing save, the zones with their sub-zones and sectors saved together, and the
// salespeople and collectors windows through their keys.

#include "tests/support/entorno.h"
#include "parties/dmter.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "salesforce/docsvend.h"
#include "salesforce/fuerzaventas.h"
#include "salesforce/ui/fuerzaventas.h"
#include "shell/catalogo.h"
#include "shell/ui/catalogos.h"
#include "shell/ui/ventanas.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Drives the sales force catalogs and windows by filling their data sets, saving, and then reading
// the tables directly through uno, so a check sees what was stored and not what a grid holds. The
// cases share one demo database, so those that store rows delete them at the end. They also share
// fdmter, whose codigo_vendedor carries a salesperson's code to the window or document object
// created next and therefore has to be set before it.
class TstFuerzaVentas : public QObject, public EntornoDemo
{
    Q_OBJECT
    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    std::unique_ptr<Tfdmter> ter;

private slots:
    void initTestCase()
    {
        abra_entorno(5);
        // ter owns the module only if none existed; the cases themselves go through the global
        // fdmter.
        if (!fdmter) ter = std::make_unique<Tfdmter>();
    }
    void cleanupTestCase()
    {
        ter.reset();
        cierre_entorno();
    }
    // Qt Test runs this before every case and data row. Messages left from an earlier case would
    // upset the checks on dialogs->texts(), which expect some text in one case and none in
    // another.
    void init() { limpie_dialogos(); }

    // A new range takes the next number after the largest stored (1, 2, 5 give 6); a dropped
    // row's number is not reused while the grid lives.
    void numeracion_data()
    {
        QTest::addColumn<bool>("venta");
        QTest::newRow("comisiones de venta") << true;
        QTest::newRow("comisiones de cobro") << false;
    }
    void numeracion()
    {
        QFETCH(bool, venta);
        // Both kinds of commission go through the same steps; only the table, owner column and
        // item column differ.
        const QString tabla = venta ? QStringLiteral("COMISIONES") : QStringLiteral("COMISION_COBRO");
        const QString duenio = venta ? QStringLiteral("VEND_COD") : QStringLiteral("COBR_COD");
        const QString item = venta ? QStringLiteral("COMI_ID") : QStringLiteral("CMCB_ITEM");
        // The gap after 2 tells the rules apart: counting rows would give 4, the first free number
        // 3, and the largest plus one 6.
        for (int n : {1, 2, 5}) sql(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, ?)").arg(tabla, duenio, item), {n});
        // The factory hands over a raw pointer, and the unique_ptr takes ownership of it.
        std::unique_ptr<CatalogoGrilla> c(venta ? FuerzaVentas::comisiones_venta(1) : FuerzaVentas::comisiones_cobro(1));
        c->lea();
        QCOMPARE(c->ds().recordCount(), 3);
        c->nuevo();
        QCOMPARE(c->ds().value(item).toInt(), 6);
        QCOMPARE(c->ds().value(duenio).toInt(), 1);
        // Drops the unsaved row 6. Reading the largest remaining number again would give 6 once
        // more, so the 7 below shows that numbers already handed out are remembered.
        c->borre();
        c->nuevo();
        QCOMPARE(c->ds().value(item).toInt(), 7);
        QVERIFY(c->grabe());
        QCOMPARE(uno(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = 1").arg(item, tabla, duenio)).toInt(), 7);
        // Clears the whole table, since comisionesTodoONada later expects no stored ranges for
        // salesperson 1.
        sql(QStringLiteral("DELETE FROM %1").arg(tabla));
    }

    // The commission window saves all its rows or none and stays open on a refusal.
    void comisionesTodoONada()
    {
        fdmter->codigo_vendedor = QStringLiteral("1");
        auto *w = new Tfcomiventa;
        // Turns null if saving destroys the window, which is how the check after Grabar detects a
        // close.
        QPointer<Tfcomiventa> vivo(w);
        w->show();
        ClientDataSet &ds = w->core().ds();
        w->core().nuevo();
        ds.edit();
        // This first row is valid on its own; it is there to show that it is not kept when the
        // second one fails.
        ds.setValue(QStringLiteral("COMI_INICIAL"), 0);
        ds.setValue(QStringLiteral("COMI_FINAL"), 1000000);
        ds.setValue(QStringLiteral("COMI_PORC"), 2);
        ds.post();
        // Amounts with thousands separators, the rate with two decimals.
        QAbstractItemModel *m = w->grilla()->model();
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("1,000,000.00"));
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("2.00"));
        w->core().nuevo();
        ds.edit();
        ds.setValue(QStringLiteral("VEND_COD"), 99999); // no such salesperson: the database refuses it
        ds.post();
        w->Grabar();
        QVERIFY(!vivo.isNull() && w->isVisible());
        // Saving row by row would leave 1 here, from the valid range.
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM COMISIONES WHERE VEND_COD = 1")).toInt(), 0);
        // The refused rows stay in the data set, so the user can correct them and save again.
        QCOMPARE(ds.recordCount(), 2);
        QVERIFY(!dialogs->texts().isEmpty());
        w->core().cancele();
        delete vivo.data();
    }

    // Zones, sub-zones and sectors are written together, or none of them.
    void zonasJuntas()
    {
        auto z = FuerzaVentas::zonas(this);
        z.lea();
        // nuevo comes first because it puts the parent's codes into the new row; the map then
        // carries only the row's own columns.
        auto agregue = [](CatalogoGrilla *g, const QVariantMap &v) {
            g->nuevo();
            g->ds().edit();
            for (auto it = v.begin(); it != v.end(); ++it) g->ds().setValue(it.key(), it.value());
            g->ds().post();
        };
        // The order matters: each new row becomes the current parent of the next level, so Z9 must
        // exist before S1, and S1 before SC1.
        agregue(z.zonas, {{"ZONA_COD", "Z9"}, {"ZONA_NOM", "ZONA NUEVE"}});
        agregue(z.subzonas, {{"SUBZ_COD", "S1"}, {"SUBZ_NOM", "CENTRO"}});
        QCOMPARE(z.subzonas->ds().value(QStringLiteral("ZONA_COD")).toString(), QStringLiteral("Z9"));
        agregue(z.sectores, {{"SECT_COD", "SC1"}, {"SECT_NOM", "PARQUE"}});
        QCOMPARE(z.sectores->ds().value(QStringLiteral("SUBZ_COD")).toString(), QStringLiteral("S1"));
        QVERIFY(z.grabe());
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM SECTOR WHERE ZONA_COD = 'Z9' AND SUBZ_COD = 'S1' AND SECT_COD = 'SC1'")).toInt(), 1);
        // The test never sets SUBZ_ACTIVA, so the S is a default filled in along the way.
        QCOMPARE(uno(QStringLiteral("SELECT SUBZ_ACTIVA FROM SUBZONA WHERE ZONA_COD = 'Z9'")).toString(), QStringLiteral("S"));

        // A second sub-zone whose sector the database refuses: neither is stored.
        agregue(z.subzonas, {{"SUBZ_COD", "S2"}, {"SUBZ_NOM", "NORTE"}});
        // The sub-zone S2 is acceptable by itself; the 80-character sector name is what makes the
        // save fail. Both counts below must therefore stay at 1, the rows of the first save.
        agregue(z.sectores, {{"SECT_COD", "SC2"}, {"SECT_NOM", QString(80, QLatin1Char('X'))}});
        QVERIFY(!z.grabe());
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM SUBZONA WHERE ZONA_COD = 'Z9'")).toInt(), 1);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM SECTOR WHERE ZONA_COD = 'Z9'")).toInt(), 1);
        // Discards S2 and SC2, which are still pending after the refusal.
        z.cancele();
        // Children go before parents: sectors, then sub-zones, then the zone.
        sql("DELETE FROM SECTOR WHERE ZONA_COD = 'Z9'");
        sql("DELETE FROM SUBZONA WHERE ZONA_COD = 'Z9'");
        sql("DELETE FROM ZONAS WHERE ZONA_COD = 'Z9'");
    }

    // Salespeople: F5 stores the new salesperson first and opens its commissions with its code;
    // a window not installed leaves its button off.
    void vendedores()
    {
        // Windows are looked up by class name, and the name doubles as the failure message.
        for (const char *c : {"Tfvendedores", "Tfcomiventa", "Tfcobrador", "Tfcomicobro", "Tfgrupvend", "Tflistvend"})
            QVERIFY2(WindowRegistry::instance().contains(QLatin1String(c)), c);
        auto *w = new Tfvendedores;
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Vendedores"));
        QVERIFY(w->findChild<QPushButton *>(QStringLiteral("Comisiones"))->isEnabled());
        // Compared with the registry's answer instead of a fixed value, so the case holds whether
        // or not that window is installed.
        QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("Puntos"))->isEnabled(), Ventanas::disponible(QStringLiteral("Tfptosvend")));
        ClientDataSet &ds = w->core().ds();
        w->core().nuevo();
        ds.edit();
        ds.setValue(QStringLiteral("VEND_COD"), 41);
        ds.setValue(QStringLiteral("VEND_NOMBRE"), QStringLiteral("VENDEDOR NUEVO"));
        ds.post();
        QTest::keyClick(w, Qt::Key_F5);
        // Neither column was set above: A and N are defaults for state and cash sale flag. A null
        // in either would make the whole concatenation null and fail the check.
        QCOMPARE(uno(QStringLiteral("SELECT VEND_ESTADO || VEND_CONTADO FROM VENDEDORES WHERE VEND_COD = 41")).toString(),
                 QStringLiteral("AN"));
        QCOMPARE(fdmter->codigo_vendedor, QStringLiteral("41"));
        // F5 returns nothing to the test, so the window it opened is searched for among the
        // visible top-level widgets by object name.
        QWidget *comisiones = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("Tfcomiventa") && t->isVisible()) comisiones = t;
        QVERIFY(comisiones);
        // The cast relies on the object name matched above. Salesperson 41 is new, so the list
        // must be empty.
        QCOMPARE(static_cast<Tfcomiventa *>(comisiones)->core().ds().recordCount(), 0);
        delete comisiones;
        delete w;
        sql("DELETE FROM VENDEDORES WHERE VEND_COD = 41");
    }

    // The salespeople grid shows the point of sale and the list by name and the branch's name
    // beside its code, and its
    // "Activo" box reads and writes the "A"/"I" state.
    void vendedoresNombresYEstado()
    {
        // The list goes in before the salesperson that refers to it, and is deleted after that
        // salesperson at the end.
        sql("INSERT INTO LISTAS_VENDEDOR (LIVE_ID, LIVE_NOMBRE) VALUES (91, 'LISTA NORTE')");
        sql("INSERT INTO VENDEDORES (VEND_COD, VEND_NOMBRE, VEND_ESTADO, VEND_CONTADO, PTVT_ID, SUCU_ID, VEND_LISTA) "
            "VALUES (42, 'VENDEDOR NOMBRES', 'I', 'N', 1, 1, 91)");
        auto *w = new Tfvendedores;
        // Grabar may destroy the window; the pointer would then be null, and the final delete
        // would do nothing.
        QPointer<Tfvendedores> vivo(w);
        w->show();
        QAbstractItemModel *m = w->grilla()->model();
        // Titles are collected so that cells are found by heading and the case does not depend on
        // column positions.
        QStringList titulos;
        for (int c = 0; c < m->columnCount(); ++c) titulos << m->headerData(c, Qt::Horizontal).toString();
        int fila = -1;
        // Looks for the row by the code in the first column, trimmed in case the value comes
        // padded.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString().trimmed() == QLatin1String("42")) fila = r;
        QVERIFY(fila >= 0);
        auto celda = [&](const char *titulo) { return m->index(fila, int(titulos.indexOf(QString::fromUtf8(titulo)))); };
        // These cells hold a code, and the delegate turns it into the name on screen, so the name
        // is asked of the delegate. A column without that delegate gives an empty string and fails
        // the comparison.
        const auto nombre = [&](const char *titulo) {
            auto *d = dynamic_cast<DelegadoCodigos *>(w->grilla()->itemDelegateForColumn(celda(titulo).column()));
            return d ? d->texto(celda(titulo)) : QString();
        };
        QCOMPARE(nombre("Pt.Vta"), QStringLiteral("CAJA MEDELLIN"));
        QCOMPARE(nombre("Lista"), QStringLiteral("LISTA NORTE"));
        // The branch has a column for the code and another for the name, both read from the model;
        // the name cannot be edited.
        QCOMPARE(celda("Agencia|Cód.").data().toString(), QStringLiteral("1"));
        QCOMPARE(celda("Agencia|Nombre").data().toString(), QStringLiteral("MEDELLIN CENTRO"));
        QVERIFY(!(celda("Agencia|Nombre").flags() & Qt::ItemIsEditable));
        QCOMPARE(celda("Activo").data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The row was inserted with state I, so the box starts unchecked; checking it must store
        // A.
        QVERIFY(m->setData(celda("Activo"), Qt::Checked, Qt::CheckStateRole));
        w->Grabar();
        QCOMPARE(uno(QStringLiteral("SELECT VEND_ESTADO FROM VENDEDORES WHERE VEND_COD = 42")).toString(), QStringLiteral("A"));
        delete vivo.data();
        sql("DELETE FROM VENDEDORES WHERE VEND_COD = 42");
        sql("DELETE FROM LISTAS_VENDEDOR WHERE LIVE_ID = 91");
    }

    // The zones window: a new zone, its sub-zone and that sub-zone's sector typed in the three
    // grids go to the database with one F2; the grids show only the current parent's rows.
    void ventanaZonas()
    {
        auto *w = new Tfzonas;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Zonas"));
        // Only fills the current row, unlike agregue in zonasJuntas: here the rows are added by
        // the window's own actions.
        auto pon = [](CatalogoGrilla *g, const QVariantMap &v) {
            g->ds().edit();
            for (auto it = v.begin(); it != v.end(); ++it) g->ds().setValue(it.key(), it.value());
            g->ds().post();
        };
        FuerzaVentas::Zonas &z = w->zonas();
        w->core().nuevo();
        pon(z.zonas, {{"ZONA_COD", "Z8"}, {"ZONA_NOM", "ZONA OCHO"}});
        const int fila = z.zonas->ds().recNo();
        // Selecting the new zone makes it the current parent. indiceDatos maps a data set row to
        // the grid's index, and Z8 has no sub-zones yet, hence the 0 below.
        w->grilla()->setCurrentIndex(static_cast<DbGrid *>(w->grilla())->indiceDatos(fila, 0));
        QCOMPARE(w->grilla_subzonas()->model()->rowCount(), 0);
        w->nueva_subzona();
        pon(z.subzonas, {{"SUBZ_COD", "S8"}, {"SUBZ_NOM", "SUR"}});
        QCOMPARE(w->grilla_subzonas()->model()->rowCount(), 1);
        // Typed outside the grid: its cursor goes back to the row (the code moved it in the order).
        w->grilla_subzonas()->setCurrentIndex(w->grilla_subzonas()->indiceDatos(z.subzonas->ds().recNo(), 0));
        w->nuevo_sector();
        pon(z.sectores, {{"SECT_COD", "SEC8"}, {"SECT_NOM", "BARRIO"}});
        // The sector was typed without parent codes; Z8 and S8 joined show that it took both from
        // the selected rows.
        QCOMPARE(z.sectores->ds().value(QStringLiteral("ZONA_COD")).toString().trimmed() + z.sectores->ds().value(QStringLiteral("SUBZ_COD")).toString().trimmed(),
                 QStringLiteral("Z8S8"));
        QTest::keyClick(w, Qt::Key_F2);
        // Comparing with an empty list, instead of testing for emptiness, lets a failure print
        // details of the difference.
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM SECTOR WHERE ZONA_COD = 'Z8' AND SUBZ_COD = 'S8' AND SECT_COD = 'SEC8'")).toInt(), 1);
        // The demo zone 01 shows its own two sub-zones.
        auto *x = new Tfzonas;
        x->show();
        ClientDataSet &zs = x->zonas().zonas->ds();
        for (int r = 0; r < zs.recordCount(); ++r)
            if (zs.rowValue(r, zs.fieldIndex(QStringLiteral("ZONA_COD"))).toString().trimmed() == QLatin1String("01"))
                x->grilla()->setCurrentIndex(static_cast<DbGrid *>(x->grilla())->indiceDatos(r, 0));
        // S8 is stored by now but belongs to Z8, so it must not be counted here.
        QCOMPARE(x->grilla_subzonas()->model()->rowCount(), 2);
        delete x;
        sql("DELETE FROM SECTOR WHERE ZONA_COD = 'Z8'");
        sql("DELETE FROM SUBZONA WHERE ZONA_COD = 'Z8'");
        sql("DELETE FROM ZONAS WHERE ZONA_COD = 'Z8'");
    }

    // Collectors with one code for salespeople and collectors: the save is off, F2 stores nothing.
    void cobradoresUnificados()
    {
        // Set before the window is created, and put back to NO at the end so that later cases find
        // the codes separate again.
        configure("CARTERA", "COMISIONES", "UNIFICAR CODIGOS DE VENDEDORES Y COBRADORES", "SI");
        auto *w = new Tfcobrador;
        w->show();
        QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("Grabar"))->isEnabled());
        ClientDataSet &ds = w->core().ds();
        w->core().nuevo();
        ds.edit();
        ds.setValue(QStringLiteral("COBR_COD"), 77);
        ds.setValue(QStringLiteral("COBR_NOMBRE"), QStringLiteral("COBRADOR NUEVO"));
        ds.post();
        // A disabled button does not by itself prove that the shortcut is off, so the key is tried
        // too.
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM COBRADORES WHERE COBR_COD = 77")).toInt(), 0);
        QVERIFY(w->isVisible());
        configure("CARTERA", "COMISIONES", "UNIFICAR CODIGOS DE VENDEDORES Y COBRADORES", "NO");
        w->core().cancele();
        delete w;
    }
    // A salesperson's documents: each new one takes the salesperson's next item (two documents
    // never share one), and "Doctos" opens the list with the salesperson under the cursor.
    void documentosVendedor()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("contrato.pdf"));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Nine bytes for the first line and six for the second make the 15 checked later; without
        // text mode, line ends are not translated.
        f.write("%PDF-1.4\n%%EOF\n");
        // Closing flushes the bytes to disk before cargue reads the file.
        f.close();
        for (int n = 1; n <= 2; ++n) {
            // Set again on each pass, because the constructor takes the code as its key and leaves
            // the field empty.
            fdmter->codigo_vendedor = QStringLiteral("1");
            NuevoDocumentoAdjunto nuevo(DocsVendedor::definicion());
            QVERIFY(fdmter->codigo_vendedor.isEmpty());
            QCOMPARE(nuevo.clave(), QStringLiteral("1"));
            QVERIFY(nuevo.cargue(pdf));
            QVERIFY(nuevo.grabe(QStringLiteral("CONTRATO %1").arg(n)));
        }
        // Two saves for one salesperson must give items 1 and 2; a shared item would break the
        // list.
        QCOMPARE(uno(QStringLiteral("SELECT LIST(VEDO_ITEM) FROM (SELECT VEDO_ITEM FROM VENDEDOR_DOCUMENTOS WHERE VEND_COD = 1 ORDER BY VEDO_ITEM)")).toString(),
                 QStringLiteral("1,2"));
        QCOMPARE(uno(QStringLiteral("SELECT OCTET_LENGTH(VEDO_ARCHIVO) FROM VENDEDOR_DOCUMENTOS WHERE VEND_COD = 1 AND VEDO_ITEM = 2")).toInt(), 15);

        auto *w = new Tfvendedores;
        w->show();
        QVERIFY(w->findChild<QPushButton *>(QStringLiteral("Doctos"))->isEnabled());
        // Puts the cursor on salesperson 1, the row that the button works from.
        QVERIFY(w->core().ds().locate(QStringLiteral("VEND_COD"), 1));
        w->findChild<QPushButton *>(QStringLiteral("Doctos"))->click();
        QWidget *docs = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("Tfdocsvend") && t->isVisible()) docs = t;
        QVERIFY(docs);
        QCOMPARE(docs->windowTitle(), QStringLiteral("Documentos por vendedor"));
        delete docs;
        delete w;
        sql("DELETE FROM VENDEDOR_DOCUMENTOS");
    }
};

QTEST_MAIN(TstFuerzaVentas)
#include "tst_fuerzaventas.moc"
