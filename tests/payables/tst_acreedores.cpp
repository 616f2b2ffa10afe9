// The creditor windows on a demo company: the search (each column with a quote in the text, the
// timer, Enter in both modes, the deletion of the supplier role), the supplier groups and banks,
// and the payables inquiries over a ledger the test writes (balances, picks, payments, viewers).

#include "tests/support/entorno.h"
#include "payables/busqproveedores.h"
#include "payables/catalogosacreedores.h"
#include "payables/consultascxpagar.h"
#include "payables/dmcxp.h"
#include "payables/ui/buscprove.h"
#include "payables/ui/conscxpagar.h"
#include "payables/ui/gruprov.h"
#include "payables/ui/modproveedor.h"
#include "payables/ui/nvoproveedor.h"
#include "payables/registroproveedor.h"
#include "parties/dmter.h"
#include "shell/catalogo.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"
#include "shell/principal.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

// Checks the creditor windows and the logic behind them against a company to which init adds five
// suppliers and a small ledger with known balances. Some tests drive the windows with keys; others
// call the search, inquiry and catalogue objects directly and read their datasets. The creditor or
// document to work on is handed over in shared fields of fdm and fdmter that must be set before
// the inquiry is created, since its constructor takes them. The expected amounts follow from the
// ledger rows written in init, so changing one of those rows changes the results of several tests.
class TstAcreedores : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcxp> cxp;
    // Declared after cxp, so it is also destroyed before it if cleanup has not run; the windows
    // inside use that data module.
    std::unique_ptr<Tfprincipal> ventana;

    // Creates the window through the registry, as the application does, and shows it as a child of
    // the main window. The mode flags in fdm have to be set before this call.
    template <class T> T *abra(const char *clase)
    {
        QWidget *w = WindowRegistry::instance().create(QLatin1String(clase), ventana->area());
        auto *t = qobject_cast<T *>(w);
        // The lambda gives QVERIFY a void function to return from; abra itself returns a pointer,
        // so the macro could not stand here directly.
        [&] { QVERIFY(t); }();
        Ventanas::muestre_hija(ventana->area(), w);
        return t;
    }
    // The first open child of type T, or null. The tests wait for null to know that a window has
    // really closed.
    template <class T> T *abierta()
    {
        for (QMdiSubWindow *s : ventana->area()->subWindowList())
            if (auto *t = qobject_cast<T *>(s->widget())) return t;
        return nullptr;
    }
    static void sql(const QString &q, const QVariantList &p = {}) { fdm->Velmora.execute(q, p); }
    // Reads a single value. Several tests select the constant 1 and take an invalid result to mean
    // that the row does not exist.
    static QVariant uno(const QString &q, const QVariantList &p = {}) { return fdm->Velmora.scalar(q, p); }
    // Adds a third party and its supplier row together, since a creditor needs both. It gets
    // supplier group 01, is neither customer nor employee, and is active unless estado is N.
    static void tercero(const char *nit, const char *nombre, const char *contacto, const char *codigo, const char *estado = "S")
    {
        sql(QStringLiteral("INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_CONTACTO, TERC_PROV, TERC_CLIE, TERC_EMPL, TERC_ESTADO) "
                           "VALUES (?, ?, ?, 'S', 'N', 'N', ?)"),
            {QString::fromUtf8(nit), QString::fromUtf8(nombre), QString::fromUtf8(contacto), QLatin1String(estado)});
        sql(QStringLiteral("INSERT INTO PROVEEDORES (TERC_NIT, GRPR_COD, PROV_COD) VALUES (?, '01', ?)"),
            {QString::fromUtf8(nit), QString::fromUtf8(codigo)});
    }
    // A ledger row of the test supplier 800999000.
    static void libro(int tipo, int id, const char *fecha, double cargo, double abono, int tipoapl = 0, int idapl = 0)
    {
        sql(QStringLiteral("INSERT INTO MOVIMIENTO_PROVEEDOR (TERC_NIT, MOPR_FECHA, MOPR_TIPODOC, MOPR_IDDOC, PREF_PRE, MOPR_NUMERO, "
                           "MOPR_TIPOAPL, MOPR_IDAPL, MOPR_CARGO, MOPR_ABONO) VALUES ('800999000', ?, ?, ?, 'PX', ?, ?, ?, ?, ?)"),
            {QDate::fromString(QLatin1String(fecha), Qt::ISODate), tipo, id, QString::number(id),
             tipoapl ? QVariant(tipoapl) : QVariant(), idapl ? QVariant(idapl) : QVariant(), cargo, abono});
    }
    // Collects the NITs in list order by row index, without stepping the dataset's cursor.
    static QStringList nits(ClientDataSet &ds)
    {
        QStringList l;
        for (int r = 0; r < ds.recordCount(); ++r) l << ds.rowValue(r, ds.fieldIndex(QStringLiteral("TERC_NIT"))).toString();
        return l;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>(5);
        arranque(QStringLiteral("ADMIN"), 0);
        fdm->usuario = QStringLiteral("ADMIN");
        ter = std::make_unique<Tfdmter>();
        cxp = std::make_unique<Tfdmcxp>();
        // Quotes in the name, contact and code of this supplier let the search tests show that
        // typed text cannot break the query.
        tercero("800111222", "DISTRIBUIDORA O'HARA LTDA", "ANA D'ANGELO", "X'1");
        tercero("800333444", "PROVEEDOR ZETA INACTIVO", "PEDRO", "ZETA", "N");
        // Supplier is this third party's sole role and it has no documents, so deleting the role
        // can remove the third party as well.
        tercero("800555666", "SOLO PROVEEDOR SIN DOCUMENTOS", "LUIS", "SOLO");
        tercero("800777888", "PROVEEDOR Y EMPLEADO", "MARTA", "EMPL");
        // The employee role added here must survive when the supplier role is deleted.
        sql(QStringLiteral("UPDATE TERCEROS SET TERC_EMPL = 'S' WHERE TERC_NIT = '800777888'"));
        tercero("800999000", "ACREEDOR CON CARTERA", "JUAN", "CART");
        // Charges are 1000, 500 and 200, payments 50, 300 and 400, so 950 is owed in the end. The
        // first invoice is dated in May, which makes it the opening balance of a June inquiry.
        libro(21, 9001, "2026-05-20", 1000, 0);
        libro(21, 9002, "2026-06-05", 500, 0);
        libro(51, 9003, "2026-06-10", 200, 0);
        libro(52, 9004, "2026-06-12", 0, 50);
        libro(55, 9005, "2026-06-15", 0, 300);
        libro(62, 9006, "2026-06-20", 0, 400, 21, 9001);
        // The window comes after the data, so whatever it reads on opening already includes the
        // test suppliers.
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        dialogs->clear();
    }
    // Reverse order of init: the windows go first, then the payables module they use, then the
    // environment under both.
    void cleanup()
    {
        ventana.reset();
        cxp.reset();
        cierre_entorno();
    }

    void registered()
    {
        for (const char *c : {"Tfbuscprove", "Tfgruprov", "Tfbancos", "Tfconscxpagar", "Tfmovimientos", "Tfabonosprv"})
            QVERIFY2(WindowRegistry::instance().contains(QLatin1String(c)), c);
    }

    // Each column searched with a quote in the text, in any position and from the start; the
    // inactive supplier only on request.
    void searchEveryColumnWithQuotes()
    {
        BusquedaProveedores b;
        // One search and its result: the column, the text, whether it may match in any position,
        // whether inactive suppliers count, and the NITs expected.
        struct Caso
        {
            BusquedaClientes::Columna columna;
            const char *texto;
            bool cualquiera;
            bool inactivos;
            QStringList esperados;
        };
        // A quote matching no NIT gives an empty list rather than an error, the inactive supplier
        // appears just when asked for, and a percent sign is searched as a plain character, not as
        // a wildcard that would match everything.
        const QList<Caso> casos = {
            {BusquedaClientes::Nombre, "o'hara", true, false, {"800111222"}},
            {BusquedaClientes::Contacto, "d'angelo", true, false, {"800111222"}},
            {BusquedaClientes::Codigo, "x'1", false, false, {"800111222"}},
            {BusquedaClientes::Nit, "800'", true, false, {}},
            {BusquedaClientes::Nombre, "zeta", true, false, {}},
            {BusquedaClientes::Nombre, "zeta", true, true, {"800333444"}},
            {BusquedaClientes::Nombre, "%", true, false, {}},
        };
        for (const Caso &c : casos) {
            b.columna = c.columna;
            b.cualquier_posicion = c.cualquiera;
            b.inactivos = c.inactivos;
            b.busque(QString::fromUtf8(c.texto));
            // Checked before the rows so that an expected empty list cannot pass on a query that
            // never opened.
            QVERIFY2(b.ds().active(), c.texto);
            QStringList got = nits(b.ds());
            // A search from the start is judged by its first row alone; rows after it do not count
            // against the result.
            if (!c.cualquiera) got = got.mid(0, 1);
            QCOMPARE(got, c.esperados);
        }
        QVERIFY(dialogs->texts().isEmpty());
    }

    // The consultation flag is left alone here, so the search opens as a picker: the select button
    // shows and Enter on a row hands back its NIT.
    void timerAndEnterInPickMode()
    {
        auto *b = abra<Tfbuscprove>("Tfbuscprove");
        QTest::qWait(50); // the first activation puts the focus in the grid
        QVERIFY(b->findChild<QPushButton *>("Selecciona")->isVisible());
        const int todos = b->grid()->model()->rowCount();
        QVERIFY(todos >= 4);
        QLineEdit *s = b->busqueda();
        s->setFocus();
        QTest::keyClicks(s, "ha");
        QTest::qWait(1300);
        QCOMPARE(b->grid()->model()->rowCount(), todos); // two characters never query
        QTest::keyClicks(s, "r");
        QTest::qWait(1300);
        QCOMPARE(b->grid()->model()->rowCount(), 1); // "har": O'HARA, in any case and position
        // A search run by the timer leaves the cursor in the box so the user can go on typing,
        // unlike the Buscar button, which moves it to the list.
        QVERIFY(s->hasFocus());
        b->grid()->setFocus();
        b->grid()->setCurrentIndex(b->grid()->model()->index(0, 0));
        QTest::keyClick(b->grid(), Qt::Key_Return);
        QCOMPARE(fdmter->nit_seleccionado, QStringLiteral("800111222"));
        QTRY_VERIFY(!abierta<Tfbuscprove>());
    }

    // Shift+F12 (not F12) takes the cursor to the search box; "Buscar" and the inactive switch
    // hand the keyboard to the list they read.
    void searchKeysAndFocus()
    {
        auto *b = abra<Tfbuscprove>("Tfbuscprove");
        // The first activation moves the focus to the grid by itself. Letting it happen now keeps
        // it from disturbing the focus checks below.
        QTest::qWait(50);
        b->grid()->setFocus();
        QTRY_VERIFY(b->grid()->hasFocus());
        QTest::keyClick(b->grid(), Qt::Key_F12);
        QVERIFY(b->grid()->hasFocus());
        QTest::keyClick(b->grid(), Qt::Key_F12, Qt::ShiftModifier);
        QTRY_VERIFY(b->busqueda()->hasFocus());
        // Two characters, one of them a quote: too short for the timer, but the button runs the
        // search at once.
        QTest::keyClicks(b->busqueda(), "o'");
        b->findChild<QPushButton *>("Buscar")->click();
        QCOMPARE(b->grid()->model()->rowCount(), 1); // "Buscar" searches two characters too
        QTRY_VERIFY(b->grid()->hasFocus());
        // The focus is put back in the box first, otherwise finding it in the grid afterwards
        // would prove nothing.
        b->busqueda()->setFocus();
        b->findChild<QCheckBox *>("inactivos")->click();
        QTRY_VERIFY(b->grid()->hasFocus());
    }
    // Maintenance mode: the menu's way in; F8 opens the payables for browsing, F9 the movements.
    void maintenanceOpensInquiries()
    {
        fdm->modo_consulta = true;
        auto *b = abra<Tfbuscprove>("Tfbuscprove");
        QVERIFY(!b->findChild<QPushButton *>("Selecciona")->isVisible());
        b->busqueda()->setFocus();
        QTest::keyClicks(b->busqueda(), "con cartera");
        QTest::keyClick(b->busqueda(), Qt::Key_Return);
        QCOMPARE(b->grid()->model()->rowCount(), 1);
        b->grid()->setFocus();
        b->grid()->setCurrentIndex(b->grid()->model()->index(0, 0));
        QTest::keyClick(b->grid(), Qt::Key_F8);
        auto *c = abierta<Tfconscxpagar>();
        QVERIFY(c);
        // Opened from the maintenance search, the payables window browses instead of picking,
        // which is also why its button for selecting several documents is hidden.
        QVERIFY(c->core().consulta());
        // A resizable child window, as big as the main window's area lets it (margins 140 and
        // 150, one child open before it): the balance, the last summed column, is in view
        // without scrolling, the text columns giving way.
        auto *g = c->findChild<DbGrid *>(QStringLiteral("grilla"));
        QVERIFY(g);
        const int saldo = g->model()->columnCount() - 1;
        auto *sub = qobject_cast<QMdiSubWindow *>(c->parentWidget());
        QVERIFY(sub);
        // The width is what the area offers less the 150 margin and 6 more for the child already
        // open; the height follows the same pattern with 140 and 8.
        QCOMPARE(sub->width(), ventana->area()->viewport()->width() - 6 - 150);
        QCOMPARE(sub->height(), ventana->area()->viewport()->height() - 8 - 140);
        // The grid gets its final width once the layout has run, so the column positions are
        // measured after that.
        QTRY_VERIFY(g->viewport()->width() > 1000);
        QVERIFY2(g->columnViewportPosition(saldo) + g->columnWidth(saldo) <= g->viewport()->width(),
                 qPrintable(QStringLiteral("%1 + %2 > %3").arg(g->columnViewportPosition(saldo)).arg(g->columnWidth(saldo)).arg(g->viewport()->width())));
        // With room for all, no column is cut: "Tipo" shows the type's whole name.
        for (int k = 0; k < g->model()->columnCount(); ++k)
            QVERIFY2(g->columnWidth(k) >= static_cast<QAbstractItemView *>(g)->sizeHintForColumn(k),
                     qPrintable(g->model()->headerData(k, Qt::Horizontal).toString()));
        QVERIFY(!c->findChild<QPushButton *>("SelVarios")->isVisible());
        // Opening the inquiry leaves the shared flag off, so a window opened later does not browse
        // by accident.
        QVERIFY(!fdm->modo_consulta);
        // With the payables closed, just the search is open when the movements window comes up, so
        // the same width formula holds for it.
        Ventanas::cierre(c);
        QTest::keyClick(b->grid(), Qt::Key_F9);
        auto *m = abierta<Tfmovimientos>();
        QVERIFY(m);
        QCOMPARE(m->core().nit(), QStringLiteral("800999000"));
        QCOMPARE(m->parentWidget()->width(), ventana->area()->viewport()->width() - 6 - 150);
        QVERIFY(abierta<Tfbuscprove>()); // the search stays open beside them
    }

    // Back from an inquiry the search is refreshed on the same creditor: the next key acts on it,
    // not on the first row.
    void backFromInquiryKeepsTheCreditor()
    {
        fdm->modo_consulta = true;
        auto *b = abra<Tfbuscprove>("Tfbuscprove");
        QTRY_VERIFY(b->grid()->model()->rowCount() >= 3);
        b->grid()->setFocus();
        // The third row is chosen on purpose: if the refresh sent the cursor back to the top, the
        // checks at the end would find another creditor.
        b->grid()->setCurrentIndex(b->grid()->model()->index(2, 1));
        const QString nit = b->core().ds().text(QStringLiteral("TERC_NIT"));
        QVERIFY(!nit.isEmpty());
        QVERIFY(nit != b->grid()->model()->index(0, 0).data().toString());
        QTest::keyClick(b->grid(), Qt::Key_F8);
        auto *c = abierta<Tfconscxpagar>();
        QVERIFY(c);
        QCOMPARE(c->core().nit(), nit);
        Ventanas::cierre(c);
        QTRY_VERIFY(!abierta<Tfconscxpagar>());
        // The active child can be null for a moment while the other one closes, so the comparison
        // guards against that and retries.
        QTRY_COMPARE(ventana->area()->activeSubWindow() ? ventana->area()->activeSubWindow()->widget() : nullptr,
                     static_cast<QWidget *>(b));
        QTest::qWait(50); // the activation refreshes the list
        // Both the dataset and the grid must be back on the creditor. The keys act on the
        // dataset's row, while the user sees the grid's.
        QCOMPARE(b->core().ds().text(QStringLiteral("TERC_NIT")), nit);
        QCOMPARE(b->grid()->currentIndex().row(), 2);
        QTest::keyClick(b->grid(), Qt::Key_F9);
        auto *m = abierta<Tfmovimientos>();
        QVERIFY(m);
        QCOMPARE(m->core().nit(), nit);
    }

    // Maintenance mode: Enter on a row opens the change window on that creditor, F5 the new one.
    void maintenanceEnterChanges()
    {
        fdm->modo_consulta = true;
        auto *b = abra<Tfbuscprove>("Tfbuscprove");
        b->busqueda()->setFocus();
        QTest::keyClicks(b->busqueda(), "o'hara");
        QTest::keyClick(b->busqueda(), Qt::Key_Return);
        QCOMPARE(b->grid()->model()->rowCount(), 1);
        b->grid()->setFocus();
        b->grid()->setCurrentIndex(b->grid()->model()->index(0, 0));
        // The same key that picks a creditor in pick mode opens the change window here, and the
        // search stays open behind it.
        QTest::keyClick(b->grid(), Qt::Key_Return);
        auto *m = abierta<Tfmodproveedor>();
        QVERIFY(m);
        QCOMPARE(m->core().texto(QStringLiteral("TERC_NIT")), QStringLiteral("800111222"));
        QVERIFY(abierta<Tfbuscprove>());
        Ventanas::cierre(m);
        QTest::keyClick(b->grid(), Qt::Key_F5);
        QVERIFY(abierta<Tfnvoproveedor>());
    }

    // F3 drops the supplier role only; a creditor with documents is refused; "No" keeps all.
    void deleteSupplierRole()
    {
        // Finds one supplier by NIT with a new search and runs the delete action on it. The reply
        // to the confirmation is queued first because the question is asked during the action.
        auto elimine = [&](const char *nit, int respuesta) {
            BusquedaProveedores b;
            b.columna = BusquedaClientes::Nit;
            b.busque(QLatin1String(nit));
            dialogs->answers = {respuesta};
            b.accion(BusquedaClientes::Accion::Eliminar);
        };
        elimine("800555666", DialogService::No);
        QVERIFY(uno(QStringLiteral("SELECT 1 FROM PROVEEDORES WHERE TERC_NIT = '800555666'")).isValid());
        QVERIFY(dialogs->texts().first().contains(QStringLiteral("800555666 ?")));
        // This creditor has no other role, so once the deletion is confirmed its TERCEROS row is
        // gone as well.
        elimine("800555666", DialogService::Yes);
        QVERIFY(!uno(QStringLiteral("SELECT 1 FROM TERCEROS WHERE TERC_NIT = '800555666'")).isValid());
        // This one is also an employee: its PROVEEDORES row goes, but the third party stays and
        // its supplier flag turns to N.
        elimine("800777888", DialogService::Yes);
        QVERIFY(!uno(QStringLiteral("SELECT 1 FROM PROVEEDORES WHERE TERC_NIT = '800777888'")).isValid());
        QCOMPARE(uno(QStringLiteral("SELECT TERC_PROV FROM TERCEROS WHERE TERC_NIT = '800777888'")).toString(), QStringLiteral("N"));
        // Earlier questions are cleared so that the refusal found next belongs to this deletion.
        dialogs->clear();
        elimine("800999000", DialogService::Yes);
        QVERIFY(dialogs->texts().contains(BusquedaProveedores::texto_con_documentos(QStringLiteral("800999000"))));
        QVERIFY(uno(QStringLiteral("SELECT 1 FROM PROVEEDORES WHERE TERC_NIT = '800999000'")).isValid());
    }

    void payablesAtDateAndPickSeveral()
    {
        // The creditor is passed in the shared field. The constructor takes it and leaves the
        // field empty, so a later window does not pick it up again.
        fdmter->nit_seleccionado = QStringLiteral("800999000");
        CuentasPorPagar c;
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
        c.fecha = QDate(2026, 6, 30);
        c.abra();
        // Six ledger rows give five documents, because payment 9006 is applied to invoice 9001 and
        // reduces it instead of standing on its own.
        QCOMPARE(c.ds().recordCount(), 5);
        QMap<int, double> saldos;
        for (int r = 0; r < 5; ++r)
            saldos[c.ds().rowValue(r, c.ds().fieldIndex(QStringLiteral("ID"))).toInt()] =
                c.ds().rowValue(r, c.ds().fieldIndex(QStringLiteral("SALDO"))).toDouble();
        // Invoice 9001 is left at 1000 - 400 = 600, while unapplied payments show as negative
        // balances; together they make 950. The map compares by document id, so the order of the
        // rows is not fixed here.
        QCOMPARE(saldos, (QMap<int, double>{{9001, 600}, {9002, 500}, {9003, 200}, {9004, -50}, {9005, -300}}));
        // The rows are given backwards to show that the order of choice is kept: item 0 holds row
        // 4 and item 4 holds row 0.
        const int id = c.seleccione_varios({4, 3, 2, 1, 0});
        QVERIFY(id > 0);
        // The number of the saved selection is also left in fdmcxp as text, where the next window
        // can find it.
        QCOMPARE(fdmcxp->id_consolidacion, QString::number(id));
        const auto filas = fdm->Velmora.select(
            QStringLiteral("SELECT CEFA_ITEM, CEFA_TIPODES, CEFA_IDORI FROM CONSOLIDE_FALTANTES WHERE CEFA_ID = ? ORDER BY CEFA_ITEM"), {id});
        QCOMPARE(filas.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(filas[i].value(0).toInt(), i);
            QCOMPARE(filas[i].value(1).toInt(), 62);
            QCOMPARE(filas[i].value(2).toInt(), c.ds().rowValue(4 - i, c.ds().fieldIndex(QStringLiteral("ID"))).toInt());
        }
        // Before any document the list is empty: F4 says so and closes.
        c.fecha = QDate(2026, 1, 1);
        c.abra();
        QVERIFY(c.vacia());
        // The inquiry shows nothing itself; it returns the message and whether to close, and the
        // window acts on both.
        const VisorCartera v = c.consulte();
        QCOMPARE(v.mensaje, QStringLiteral("No Existe un Documento a Consultar"));
        QVERIFY(v.cerrar);
    }

    void emptyPayablesWindowDisablesAndCloses()
    {
        fdmter->nit_seleccionado = QStringLiteral("800555666");
        fdm->modo_consulta = true;
        auto *w = abra<Tfconscxpagar>("Tfconscxpagar");
        // The flag is on just while the window is created and is put back at once, so it cannot
        // affect anything opened afterwards.
        fdm->modo_consulta = false;
        for (const char *b : {"Abonos", "Consultar"}) QVERIFY(!w->findChild<QPushButton *>(b)->isEnabled());
        // The consult button is disabled on an empty list, but the key still answers: it gives the
        // message and then closes the window.
        QTest::keyClick(w->grid(), Qt::Key_F4);
        QVERIFY(dialogs->texts().contains(QStringLiteral("No Existe un Documento a Consultar")));
        QTRY_VERIFY(!abierta<Tfconscxpagar>());
    }

    // A date typed into the payables window reads the list again and heads its print with that date.
    void payablesDateHeadsThePrint()
    {
        fdmter->nit_seleccionado = QStringLiteral("800999000");
        fdm->modo_consulta = true;
        auto *w = abra<Tfconscxpagar>("Tfconscxpagar");
        fdm->modo_consulta = false;
        auto *f = w->findChild<CampoFecha *>(QStringLiteral("fecha"));
        QVERIFY(f);
        f->setText(QStringLiteral("2026/06/30"));
        // Setting the text does not apply the date; confirme accepts it, and the list and the
        // print title follow from there.
        QVERIFY(f->confirme());
        QCOMPARE(w->grid()->model()->rowCount(), 5);
        QVERIFY2(w->grid()->tituloImpresion().contains(QStringLiteral("Fecha: 2026/06/30")), qPrintable(w->grid()->tituloImpresion()));
        QVERIFY(w->grid()->tituloImpresion().contains(QStringLiteral("800999000")));
        w->close();
    }

    // The balances around a range starting on the 1st, the running balance, F8 by short name, the
    // payments of the paid invoice and their viewer.
    void movementsBalancesAndPayments()
    {
        fdmter->nit_seleccionado = QStringLiteral("800999000");
        MovimientosProveedor m;
        m.desde = QDate(2026, 6, 1);
        m.hasta = QDate(2026, 6, 30);
        m.abra();
        // Movements before the range count as opening balance: here that is the 1000 of the May
        // invoice.
        QCOMPARE(m.saldo_inicial(), 1000.0);
        // 1000 + 500 + 200 - 50 - 300 - 400 = 950. The running balance of the last row must reach
        // the same figure.
        QCOMPARE(m.saldo_final(), 950.0);
        QCOMPARE(m.ds().recordCount(), 5);
        m.ds().last();
        QCOMPARE(m.ds().value(QStringLiteral("SALDO")).toDouble(), 950.0);
        struct Caso
        {
            const char *nombre;
            int tipo;
        };
        // FXYZ giving 21 like FACT COMPRA shows that the whole name need not match. A result of 0
        // stands for a document with no payments to show.
        for (const Caso &c : {Caso{"FACT COMPRA", 21}, Caso{"FXYZ", 21}, Caso{"CARGOACR", 51}, Caso{"DSCTOACR", 52},
                              Caso{"ANTICACR", 55}, Caso{"DEVOLPRV", 24}, Caso{"EGRESO", 0}, Caso{"ND PROVEEDOR", 0}})
            QCOMPARE(ConsultasCxpagar::tipo_abonos(QLatin1String(c.nombre)), c.tipo);
        // The document whose payments are wanted travels in these two fields, and the constructor
        // empties the type once it has read it.
        fdm->tipo_documento = QStringLiteral("21");
        fdm->id_documento = QStringLiteral("9001");
        AbonosProveedor a;
        QVERIFY(fdm->tipo_documento.isEmpty());
        QCOMPARE(a.ds().recordCount(), 1);
        QCOMPARE(a.ds().value(QStringLiteral("TIPOAB")).toInt(), 62);
        QCOMPARE(a.ds().value(QStringLiteral("ABONO")).toDouble(), 400.0);
        const VisorCartera v = a.consulte();
        QCOMPARE(v.clase, QStringLiteral("Tfconsegresos"));
        // consulte returned the class of the window to open and left the document's id under its
        // type, where that window will look for it.
        QCOMPARE(TipoDocumento::tome_id(62), QStringLiteral("9006"));
        // A row whose short name has no type: the message, and the window closes.
        sql(QStringLiteral("INSERT INTO MOVIMIENTO_PROVEEDOR (TERC_NIT, MOPR_FECHA, MOPR_TIPODOC, MOPR_IDDOC, MOPR_CARGO) "
                           "VALUES ('800999000', DATE '2026-06-25', 999, 1, 10)"));
        m.abra();
        m.ds().last();
        const VisorCartera sin = m.consulte();
        QCOMPARE(sin.mensaje, QStringLiteral("Consulte El Documento En el Modulo Correspondiente"));
        QVERIFY(sin.cerrar);
        // A range without movements says the same and closes too.
        m.desde = m.hasta = QDate(2020, 1, 1);
        m.abra();
        QVERIFY(m.ds().isEmpty());
        const VisorCartera vacia = m.consulte();
        QCOMPARE(vacia.mensaje, QStringLiteral("Consulte El Documento En el Modulo Correspondiente"));
        QVERIFY(vacia.cerrar);
    }

    // The consult window of each payables type, and what a window may not open.
    void viewersByType()
    {
        struct Caso
        {
            int tipo;
            QList<int> permitidos;
            const char *clase;
        };
        // The type must be in the allowed list and also have a window. Type 62 fails when the list
        // leaves it out, and 99 fails although it is allowed; both give an empty class.
        const QList<Caso> casos = {{21, {21, 24}, "Tfconsfactcomp"}, {24, {21, 24}, "Tfconsdevolcomp"},
                                   {51, {51}, "Tfnotasdebito2"},     {52, {52}, "Tfnotascredito2"},
                                   {55, {55}, "Tfconsanticipocxp"},  {53, {53}, "Tfconsaplicacxp"},
                                   {62, {62}, "Tfconsegresos"},      {62, {21, 24, 51, 52, 55}, ""},
                                   {99, {99}, ""}};
        for (const Caso &c : casos) {
            const VisorCartera v = ConsultasCxpagar::visor(c.tipo, 4711, c.permitidos);
            QCOMPARE(v.clase, QLatin1String(c.clase));
        }
        // Besides naming the window, visor leaves the id where that window reads it: under its
        // type for 51, in fdmcxp for the advance (55) and the application (53).
        QCOMPARE(TipoDocumento::tome_id(51), QStringLiteral("4711"));
        QCOMPARE(fdmcxp->id_anticipo, QStringLiteral("4711"));
        QCOMPARE(fdmcxp->id_aplicacion, QStringLiteral("4711"));
    }

    // Groups: a typed account the chart refuses empties its cell (only the four checked columns),
    // F2 writes; banks: a refused save keeps the window and the rows, Esc discards.
    void groupsAndBanks()
    {
        CatalogoGrilla *g = CatalogosAcreedores::grupos(this);
        // Stands in for the chart of accounts: 9999 is refused by returning an empty text, and any
        // other account comes back unchanged.
        CatalogosAcreedores::revise_cuentas(*g, [](const QString &v) { return v == QLatin1String("9999") ? QString() : v; });
        g->lea();
        ClientDataSet &ds = g->ds();
        QVERIFY(ds.locate(QStringLiteral("GRPR_COD"), QStringLiteral("01")));
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("GRPR_CTAPROV"), QStringLiteral("9999"));
        ds.setValue(QStringLiteral("GRPR_CTARTFTE"), QStringLiteral("236540"));
        ds.setValue(QStringLiteral("GRPR_CTAANTI"), QStringLiteral("9999"));
        ds.setValue(QStringLiteral("GRPR_CTAANTINIIF"), QStringLiteral("133005"));
        QVERIFY(ds.post());
        // post accepts the row in memory; grabe writes it to the database, which is what the query
        // below reads.
        QVERIFY(g->grabe());
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT GRPR_CTAPROV, GRPR_CTARTFTE, GRPR_CTAANTI, GRPR_CTAANTINIIF FROM GRUPOS_PROVEEDORES WHERE GRPR_COD = '01'"));
        // The same refused account was typed in two columns. The supplier account is checked and
        // ends up NULL, while the advances account is not and keeps 9999.
        QVERIFY(r.value(0).isNull());
        QCOMPARE(r.value(1).toString(), QStringLiteral("236540"));
        QCOMPARE(r.value(2).toString(), QStringLiteral("9999"));
        QCOMPARE(r.value(3).toString(), QStringLiteral("133005"));

        const int antes = uno(QStringLiteral("SELECT COUNT(*) FROM BANCOS")).toInt();
        // Adds a bank through the window's catalogue and returns whether the row was accepted.
        // Nothing reaches the database until F2.
        auto banco = [&](Tfbancos *b, int codigo, const char *nombre) {
            CatalogoGrilla &bc = b->core();
            bc.nuevo();
            // Wrapped in a void lambda because the enclosing one returns bool, which the QVERIFY
            // macro cannot do.
            [&] { QVERIFY(bc.ds().edit()); }();
            bc.ds().setValue(QStringLiteral("BANC_COD"), codigo);
            bc.ds().setValue(QStringLiteral("BANC_NOMBRE"), QLatin1String(nombre));
            bc.ds().setValue(QStringLiteral("BANC_NIT"), QStringLiteral("860002964"));
            return bc.ds().post();
        };
        auto *b = abra<Tfbancos>("Tfbancos");
        QVERIFY(banco(b, 7001, "BANCO DE PRUEBA"));
        // The first 7001 is not in the database yet, so the repeated code is caught against the
        // unsaved rows of the list.
        QVERIFY(!banco(b, 7001, "DUPLICADO")); // the same code twice is refused, the window stays
        // The refused row is still being edited; cancelling it leaves just the accepted one for
        // the keys that follow.
        b->core().ds().cancel();
        QVERIFY(abierta<Tfbancos>());
        // Alt alone held: F2 does nothing (the row is not written, the window stays).
        QTest::keyClick(b, Qt::Key_F2, Qt::AltModifier);
        QVERIFY(abierta<Tfbancos>());
        QTest::keyClick(b, Qt::Key_Escape);
        QTRY_VERIFY(!abierta<Tfbancos>());
        // The same count as at the start shows that Esc threw away the accepted but unsaved bank,
        // which is why 7001 can be used again below.
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM BANCOS")).toInt(), antes);
        b = abra<Tfbancos>("Tfbancos");
        QVERIFY(banco(b, 7001, "BANCO DE PRUEBA"));
        QTest::keyClick(b, Qt::Key_F2);
        QTRY_VERIFY(!abierta<Tfbancos>());
        QCOMPARE(uno(QStringLiteral("SELECT BANC_NOMBRE || '/' || BANC_NIT FROM BANCOS WHERE BANC_COD = 7001")).toString(),
                 QStringLiteral("BANCO DE PRUEBA/860002964"));
        // With Ctrl held F2 still writes and closes.
        b = abra<Tfbancos>("Tfbancos");
        QVERIFY(banco(b, 7002, "OTRO BANCO"));
        // Ctrl does not block the key as Alt does, so the bank is written and the window closes.
        QTest::keyClick(b, Qt::Key_F2, Qt::ControlModifier);
        QTRY_VERIFY(!abierta<Tfbancos>());
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM BANCOS WHERE BANC_COD = 7002")).toInt(), 1);
    }
};

QTEST_MAIN(TstAcreedores)
#include "tst_acreedores.moc"
