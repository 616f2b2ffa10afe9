// The fixed-asset windows offscreen in the main window: the list and its pick, the depreciation
// run with its units stage (F2 continues it, no units keep the form open), the disposal of the
// asset under the cursor and the new value with its computed amounts; the groups, the asset's
// documents, and the national chart and NIIF standards of the charts' windows.

#include "platform/visorpdf.h"
#include "tests/support/entorno.h"
#include "tests/support/modal.h"
#include "accounting/activos.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "accounting/ui/activo.h"
#include "accounting/ui/activos.h"
#include "accounting/ui/cuentas.h"
#include "parties/ui/terceros.h"
#include "accounting/ui/cuentasniif.h"
#include "accounting/ui/normacuenta.h"
#include "accounting/ui/normas.h"
#include "accounting/ui/nvacuenta.h"
#include "accounting/ui/puc.h"
#include "accounting/ui/docsact.h"
#include "accounting/ui/gruposact.h"
#include "accounting/ui/movimien.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QToolButton>
#include <QtTest>


// Each case drives real forms with simulated keys and clicks, then reads the result back from the
// widgets and from the database through fdm->Velmora. Forms hand their picks over in fields of the
// global cnt, such as activo_actual, grupo_elegido and cuenta_elegida, so a case sets such a field
// before opening a form and checks afterwards whether the receiver emptied it. init and cleanup
// rebuild the environment around each case, so rows written in one do not carry over by way of the
// window or its forms.
class TstVentanasActivos : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfprincipal> ventana;

    // Opens a form by its registered class name inside the MDI area and returns it typed. The
    // result is owned by the window side, not by the caller; a case that closes the form keeps a
    // QPointer to see it go.
    template <class T> T *abra(const char *clase)
    {
        QWidget *w = WindowRegistry::instance().create(QLatin1String(clase), ventana->area());
        auto *t = qobject_cast<T *>(w);
        // QVERIFY expands to a plain return on failure, which a function returning T * cannot
        // compile, so it sits in a lambda. A failed cast is therefore recorded as a test failure
        // while abra itself runs on and returns null; several callers check the pointer again.
        [&] { QVERIFY(t); }();
        Ventanas::muestre_hija(ventana->area(), w);
        // The simulated keys and the focus checks depend on an active window, so the form is made
        // active after it has been shown. The posted events are then delivered, so the caller
        // starts with a form that has already handled them.
        QApplication::setActiveWindow(w);
        QCoreApplication::sendPostedEvents();
        return t;
    }
    // A scalar with no value converts to 0, so a comparison with 0 cannot tell an empty result
    // from a count of zero. The queries passed here are COUNT and MAX selects.
    int cuenta(const QString &s) { return fdm->Velmora.scalar(s).toInt(); }
    QVariant one(const QString &s) { return fdm->Velmora.scalar(s); }
    // Replaces the chart's marks with the given row numbers. The rows count from 0 in the order
    // shown, so they hold for one chart and one ordering. An empty list leaves no row marked.
    static void marque(Tfpuc *p, const QList<int> &filas)
    {
        p->grilla()->clearSelection();
        // Select without Clear adds to the selection, so {5, 6} ends with both rows marked; Rows
        // widens the index in column 0 to the full row.
        for (int f : filas)
            p->grilla()->selectionModel()->select(p->grilla()->model()->index(f, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

private slots:
    // Runs before each test function and before each data row of the table-driven ones. The
    // environment has to exist first, because the main window is built on *core and the forms
    // reach the database through it.
    void init()
    {
        abra_entorno(5, true);
        sin_comprobantes_demo(*env);
        sin_corridas_demo(*env);
        // revisar is a static member, so a value set elsewhere would outlive the environment; it
        // is reset here for each case.
        Tcontabilizacion::revisar = nullptr;
        // The accounting period decides the dates the forms propose. Year 2026 with period 0 is
        // January: the depreciation form shows "Enero" and the new value form starts on 20260101,
        // which later cases compare literally.
        cnt->ano_contable = QStringLiteral("2026");
        cnt->periodo_contable = 0;
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        // Comes last so that messages raised while the window starts are not counted; many cases
        // compare the complete list in dialogs->texts().
        dialogs->clear();
    }
    // The window holds a reference to *core and owns the open forms, so it must be destroyed
    // before the environment is closed. QtTest calls this after a failed case too, which also
    // takes down forms the case left open.
    void cleanup()
    {
        ventana.reset();
        cierre_entorno();
    }

    // The names are the strings that abra and the buttons use to create forms, so a misspelt or
    // dropped registration shows here with its name as the failure text, not later as a null form.
    void registradas()
    {
        for (const char *c : {"Tfactivos", "Tfcalculadep", "Tfbajaactivo", "Tfvalactivo", "Tfgruposact", "Tfdocsact",
                              "Tfnvodocact", "Tfcataactivos"})
            QVERIFY2(WindowRegistry::instance().contains(QLatin1String(c)), c);
    }

    void lista_y_eleccion()
    {
        QPointer<Tfactivos> l = abra<Tfactivos>("Tfactivos");
        QCOMPARE(l->windowTitle(), QStringLiteral("Activos fijos"));
        // The demo data holds six assets in code order, so row 5 is AF006 and one step down from
        // the top is AF002. Adding a demo asset changes this count and the row numbers used below.
        QCOMPARE(l->grilla()->model()->rowCount(), 6);
        // "Activo" and "Depreciar" are check boxes: AF006 is active and not depreciated.
        QCOMPARE(l->grilla()->model()->index(5, 6).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(l->grilla()->model()->index(5, 7).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The check box columns must give no display text; otherwise the stored letter would be
        // painted beside the box.
        QCOMPARE(l->grilla()->model()->index(5, 7).data().toString(), QString());
        for (const char *b : {"Nuevo", "Modificar", "Eliminar", "Movto", "Reporte", "Depreciar", "DarBaja", "Deterioro"})
            QVERIFY2(l->boton(QLatin1String(b)), b);
        // Selecting in a list opened as a child window hands the code and closes it.
        l->grilla()->setFocus();
        QTest::keyClick(l->grilla(), Qt::Key_Down);
        QTest::keyClick(l->grilla(), Qt::Key_Return);
        // The QPointer turns null when the form is really destroyed, which may take further turns
        // of the event loop, so the check polls. The same pattern is used throughout for forms
        // that close themselves.
        QTRY_VERIFY(l.isNull());
        // No form is waiting for the pick here, so the code stays in activo_actual. When a voucher
        // line asked for it, as in eleccion_desde_la_linea_del_comprobante, the field is found
        // empty afterwards.
        QCOMPARE(cnt->activo_actual, QStringLiteral("AF002"));
    }

    // An asset made from the list's "F5: Nuevo" is listed when the form closes.
    void la_lista_lee_de_nuevo_al_volver()
    {
        QPointer<Tfactivos> l = abra<Tfactivos>("Tfactivos");
        QTest::keyClick(l, Qt::Key_F5);
        // The form is looked up right after the key, without polling, so F5 has to create it under
        // the MDI area before the key event returns.
        QPointer<Tfnvoactivo> n = ventana->area()->findChild<Tfnvoactivo *>();
        QVERIFY(n);
        n->campo(QStringLiteral("ACFJ_COD"))->setText(QStringLiteral("AF010"));
        n->campo(QStringLiteral("ACFJ_DESC"))->setText(QStringLiteral("PLOTTER"));
        QTest::keyClick(n, Qt::Key_F2);
        QTRY_VERIFY(n.isNull());
        // The list is polled because it reads again only after the form has gone: six demo assets
        // plus AF010 make seven, and the new one lands in the last row, index 6.
        QTRY_COMPARE(l->grilla()->model()->rowCount(), 7);
        QCOMPARE(l->grilla()->model()->index(6, 1).data().toString(), QStringLiteral("PLOTTER"));
    }

    // A voucher line of an asset account opens the list from its panel; the asset picked there
    // reaches the line and the panel as soon as the list closes.
    void eleccion_desde_la_linea_del_comprobante()
    {
        Tfmovimien *m = abra<Tfmovimien>("Tfmovimien");
        auto *g = m->grilla(false);
        g->setFocus();
        // The pasted text is one tab-separated row whose empty fields keep the positions: the
        // account is the first field, "Compra" the fifth, 1000 the tenth and 0 the eleventh.
        // Dropping one tab would shift the description and the amounts to other columns. The check
        // below shows the dialogs' texts if the row is not accepted.
        m->pegue(false, QStringLiteral("152405\t\t\t\tCompra\t\t\t\t\t1000\t0\r\n"));
        QVERIFY2(m->core.local.recordCount() == 1, qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        // The cursor is set on the account cell and then on the next one, so the grid sees a move
        // inside the pasted row. The events are processed before the panel for the asset account
        // is expected to be visible.
        g->setCurrentIndex(g->model()->index(0, 0));
        g->setCurrentIndex(g->model()->index(0, 1));
        QApplication::processEvents();
        QVERIFY(m->panel_articulo()->isVisible());
        auto *buscar = m->panel_articulo()->findChild<QAbstractButton *>(QStringLiteral("buscarArticulo"));
        QVERIFY(buscar);
        buscar->click();
        QPointer<Tfactivos> l = ventana->area()->findChild<Tfactivos *>();
        QVERIFY(l);
        // The keys that follow are meant for the list, so the case waits until the MDI area
        // reports it as the active child. Sent earlier, they could meet a window still being
        // activated.
        QTRY_VERIFY(ventana->area()->activeSubWindow() && ventana->area()->activeSubWindow()->widget() == l);
        l->grilla()->setFocus();
        QTest::keyClick(l->grilla(), Qt::Key_Down);
        QTest::keyClick(l->grilla(), Qt::Key_Return);
        QTRY_VERIFY(l.isNull());
        QTRY_COMPARE(m->core.local.text(QStringLiteral("ARTI_COD")), QStringLiteral("AF002"));
        // The voucher must empty the field once it has taken the code, or the next form that reads
        // activo_actual would start with an asset nobody chose for it.
        QVERIFY(cnt->activo_actual.isEmpty());
        QCOMPARE(m->panel_articulo()->findChild<QLineEdit *>(QStringLiteral("codigoArticulo"))->text(), QStringLiteral("AF002"));
    }

    // "?" and a code in a line's account opens the chart on top of the voucher, positioned on
    // the code; the account chosen there reaches the line when the chart closes.
    void busqueda_de_cuenta_desde_la_celda()
    {
        Tfmovimien *m = abra<Tfmovimien>("Tfmovimien");
        auto *g = m->grilla(false);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Insert);
        QTest::keyClick(g, Qt::Key_Question, Qt::ShiftModifier);
        // Typing "?" has to open the cell's editor. The focused widget being something other than
        // the grid proves it, and the rest of the code is typed into that editor.
        QWidget *celda = QApplication::focusWidget();
        QVERIFY(celda && celda != g);
        QTest::keyClicks(celda, QStringLiteral("130505"));
        QTest::keyClick(celda, Qt::Key_Tab);
        QPointer<Tfcuentas> l;
        // The assignment inside the condition is repeated on each poll until the chart exists. The
        // extra parentheses mark it as a deliberate assignment and keep the macro argument in one
        // piece.
        QTRY_VERIFY((l = ventana->area()->findChild<Tfcuentas *>()));
        QTRY_VERIFY2(ventana->area()->currentSubWindow() && ventana->area()->currentSubWindow()->widget() == l,
                     ventana->area()->currentSubWindow() ? qPrintable(ventana->area()->currentSubWindow()->widget()->objectName()) : "-");
        // While the chart is open the line must not hold the search text: "?130505" is a request,
        // not an account, so CUEN_COD is still empty.
        QVERIFY(m->core.local.text(QStringLiteral("CUEN_COD")).isEmpty());
        l->grilla()->setFocus();
        // Return is pressed without moving the cursor, so getting 130505 into the line also proves
        // that the chart opened positioned on the code typed after the "?".
        QTest::keyClick(l->grilla(), Qt::Key_Return);
        QTRY_VERIFY(l.isNull());
        QTRY_COMPARE(m->core.local.text(QStringLiteral("CUEN_COD")), QStringLiteral("130505"));
        QVERIFY(cnt->cuenta_elegida.isEmpty());
        // The same with the third party: the search's pick reaches the line before it is cleared.
        QTRY_VERIFY(ventana->area()->currentSubWindow() && ventana->area()->currentSubWindow()->widget() == m);
        // A value can be set only while the row is being edited. If the data set is already
        // inserting or editing, the first half holds and edit() is not called; from Browse, edit()
        // must succeed.
        QVERIFY(m->core.local.state() != ClientDataSet::Browse || m->core.local.edit());
        // The search is started by writing "?9" straight into the field, without the cell editor,
        // so it is the field's change that opens the third-party window. It opens a little later,
        // hence the polling.
        m->core.local.setValue(QStringLiteral("TERC_NIT"), QStringLiteral("?9"));
        QPointer<Tfterceros> t;
        QTRY_VERIFY((t = ventana->area()->findChild<Tfterceros *>()));
        QTRY_VERIFY(ventana->area()->currentSubWindow() && ventana->area()->currentSubWindow()->widget() == t);
        t->Selecciona();
        QTRY_VERIFY(t.isNull());
        QTRY_VERIFY(!m->core.local.text(QStringLiteral("TERC_NIT")).isEmpty());
        // Checked after the line has its NIT. The order matters: emptying nit_seleccionado before
        // the line had read it would lose the pick.
        QTRY_VERIFY(ter->nit_seleccionado.isEmpty());
    }

    void corrida_con_unidades()
    {
        // The demo's depreciated assets: AF005 by units among them.
        auto *f = abra<Tfcalculadep>("Tfcalculadep");
        // The form destroys itself after a successful run, so f may be used only while vivo is not
        // null. After the final F2 the case looks at the database alone.
        QPointer<Tfcalculadep> vivo = f;
        QCOMPARE(f->findChild<QComboBox *>(QStringLiteral("TICO_COD"))->currentText(), QStringLiteral("COMPROBANTE DIARIO"));
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("ENCO_NUMERO"))->text(), QStringLiteral("000001"));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("mes"))->text(), QStringLiteral("Enero"));
        auto *dia = f->findChild<QLineEdit *>(QStringLiteral("dia"));
        dia->setText(QStringLiteral("31"));
        QTest::keyClick(f, Qt::Key_F2);
        // The first F2 does not write the run: with an asset depreciated by units present, the
        // form moves to a second stage that asks for the units.
        QVERIFY(f->en_unidades());
        auto *t = f->findChild<QTableWidget *>(QStringLiteral("unidades"));
        // One demo asset is depreciated by units, so the table has one row. Column 0 holds the row
        // number, 1 the code, 2 the description and 5 the units, which start at 0.
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("AF005"));
        QCOMPARE(t->item(0, 2)->text(), QStringLiteral("EMPACADORA AUTOMATICA"));
        QCOMPARE(t->item(0, 5)->text(), QStringLiteral("0"));
        // The navigator: a row added takes a typed asset and shows its description; taken off
        // again, the run keeps its one asset.
        f->findChild<QToolButton *>(QStringLiteral("nuevaUnidad"))->click();
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->item(1, 0)->text(), QStringLiteral("2"));
        QCOMPARE(t->currentColumn(), 1);
        // Setting the item's text stands for typing the code. The form reacts to the change by
        // filling column 2, and the next checks compare it with the description cnt gives for
        // AF002.
        t->item(1, 1)->setText(QStringLiteral("AF002"));
        QVERIFY(!t->item(1, 2)->text().isEmpty());
        QCOMPARE(t->item(1, 2)->text(), cnt->desc_activo(QStringLiteral("AF002")));
        f->findChild<QToolButton *>(QStringLiteral("borrarUnidad"))->click();
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("AF005"));
        t->setCurrentCell(0, 5);
        // F2 in the units stage continues, pressed where the keyboard is (the units' cell); no
        // units: the message and the form stays.
        QCOMPARE(t->currentColumn(), 5);
        QTest::keyClick(t, Qt::Key_F2);
        QCOMPARE(dialogs->texts(), QStringList{Tactivos::kSinUnidades});
        QVERIFY(!vivo.isNull());
        // The refused attempt must leave no run header behind; the count is taken before the units
        // are typed so that a partial write would show.
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM DEPRECIACION")), 0);
        // The units typed in the cell, where the refusal left the keyboard, and F2 while the
        // cell is still being typed.
        QVERIFY(t->hasFocus());
        QCOMPARE(t->currentColumn(), 5);
        // The first character opens the cell editor. The editor is then found among the table's
        // line edits by being visible, its text is selected, and typing 1000 replaces the "1" used
        // to open it.
        QTest::keyClicks(t, QStringLiteral("1"));
        QLineEdit *celda = nullptr;
        for (QLineEdit *c : t->findChildren<QLineEdit *>())
            if (c->isVisible()) celda = c;
        QVERIFY(celda);
        celda->selectAll();
        QTest::keyClicks(celda, QStringLiteral("1000"));
        // F2 goes to the editor while 1000 is not yet committed to the table item. The form has to
        // take the pending text first, or it would see 0 units and refuse again.
        QTest::keyClick(celda, Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull());
        // Year 2026, period 0 and day 31 give DEPR_FECHA 20260131. ENCO_CONSEC above 0 shows that
        // the run is tied to a voucher.
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM DEPRECIACION WHERE DEPR_FECHA = '20260131' AND ENCO_CONSEC > 0")), 1);
        // 48,000,000 over 100,000 units: 1,000 units give 480,000 (NIIF 432,000 above the salvage).
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT DEDE_VALOR FROM DEPRECIACION_DETALLE WHERE ACFJ_COD = 'AF005' "
                                                    "AND DEDE_LIBRO = 'C'")).toDouble(),
                 480000.0);
        // The units are kept apart from the amounts: the detail holds the 480,000 and this row the
        // 1,000 units it came from.
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM DEPRECIACION_UNIDADES WHERE ACFJ_COD = 'AF005' AND DEPU_UNIDADES = 1000")),
                 1);
    }

    void baja_del_activo_actual()
    {
        cnt->activo_actual = QStringLiteral("AF003");
        auto *f = abra<Tfbajaactivo>("Tfbajaactivo");
        QPointer<Tfbajaactivo> vivo = f;
        // The form reads the code when it opens and empties the shared field at once, so opening
        // another form later does not inherit AF003.
        QVERIFY(cnt->activo_actual.isEmpty());
        QVERIFY(f->findChild<QLabel *>(QStringLiteral("activo"))->text().contains(QStringLiteral("COMPUTADOR PORTATIL")));
        // The disposal's block proposes no number on a type change, only on leaving the prefix list.
        auto *num = f->findChild<QLineEdit *>(QStringLiteral("ENCO_NUMERO"));
        // The number is left empty on purpose and the save still has to number the voucher: the
        // row read below carries 000001.
        QVERIFY(num->text().isEmpty());
        f->findChild<QLineEdit *>(QStringLiteral("DEPR_CONC"))->setText(QStringLiteral("VENTA DEL PORTATIL"));
        QTest::keyClick(f, Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull());
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT ACFJ_ACTIVO FROM ACTIVOS_FIJOS WHERE ACFJ_COD = 'AF003'")).toString(),
                 QStringLiteral("N"));
        // The expected text is four columns joined: type CD, prefix 01, number 000001 and the
        // concept. In SQL a null operand makes the whole concatenation null, so one missing column
        // fails the comparison as well.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT TICO_COD || PRCO_PREF || ENCO_NUMERO || DEPR_CONC FROM DEPRECIACION "
                                                    "WHERE ACFJ_COD = 'AF003'")).toString(),
                 QStringLiteral("CD01000001VENTA DEL PORTATIL"));
    }

    void corridas_y_comprobantes_del_activo()
    {
        // Leaves AF001 as the one asset to depreciate. The run then needs no units, and the sums
        // below are those of a single asset.
        sql("UPDATE ACTIVOS_FIJOS SET ACFJ_DEP = 'N' WHERE ACFJ_COD <> 'AF001'");
        CorridaDepreciacion c;
        c.fecha = QStringLiteral("20260131");
        c.tipo = QStringLiteral("CD");
        c.prefijo = QStringLiteral("01");
        c.concepto = QStringLiteral("DEPRECIACION ENERO");
        // The run is written directly through Tactivos::grabe, without the form, since this case
        // is about the windows that read it. A positive result means it was stored.
        QVERIFY(Tactivos::grabe(c) > 0);

        // The vouchers of the asset, local book first (the demo's setting), with their sums.
        cnt->activo_actual = QStringLiteral("AF001");
        auto *m = abra<Tfmovactivo>("Tfmovactivo");
        QCOMPARE(m->findChild<QLabel *>(QStringLiteral("ACFJ_DESC"))->text(), QStringLiteral("ESCRITORIO GERENCIA"));
        QVERIFY(!m->findChild<QCheckBox *>(QStringLiteral("niif"))->isChecked());
        QCOMPARE(m->grilla()->model()->rowCount(), 1);
        // In the local book 2,400,000 over 120 months gives 20,000 a month, with debit and credit
        // equal because the voucher balances.
        QCOMPARE(m->grilla()->suma(QStringLiteral("DEBITO")), 20000.0);
        QCOMPARE(m->grilla()->suma(QStringLiteral("CREDITO")), 20000.0);
        m->findChild<QCheckBox *>(QStringLiteral("niif"))->click();
        // The box changes the book and reads the vouchers again. 18,000 a month over 120 months is
        // 2,160,000, so the salvage taken off the 2,400,000 is 240,000.
        QCOMPARE(m->grilla()->suma(QStringLiteral("DEBITO")), 18000.0); // 2,400,000 less the salvage over 120 months
        Ventanas::cierre(m);

        // The list of runs: its deletion takes the voucher with it.
        auto *b = abra<Tfbuscdep>("Tfbuscdep");
        QCOMPARE(b->grilla()->model()->rowCount(), 1);
        QCOMPARE(b->grilla()->model()->index(0, 4).data().toString(), QStringLiteral("DEPRECIACION ENERO"));
        // The answer must be queued before F3, because the question is asked while the key is
        // being handled.
        dialogs->answers = {DialogService::Yes};
        b->grilla()->setFocus();
        QTest::keyClick(b, Qt::Key_F3);
        // value(0) gives an empty string when nothing was asked, so a missing question fails the
        // comparison instead of reading past the list.
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Desea borrar definitivamente la depreciación CD 01 000001?"));
        QCOMPARE(b->grilla()->model()->rowCount(), 0);
        // The case began without vouchers, so a total of 0 proves that the run's voucher went with
        // it. The detail rows are checked separately.
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO")), 0);
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM DEPRECIACION_DETALLE")), 0);
    }

    void registro_nuevo_y_cambio()
    {
        QPointer<Tfnvoactivo> n = abra<Tfnvoactivo>("Tfnvoactivo");
        // AF001 already exists; it is entered on purpose so that the first F2 meets a taken code
        // after the rest of the form has been filled.
        n->campo(QStringLiteral("ACFJ_COD"))->setText(QStringLiteral("AF001"));
        n->campo(QStringLiteral("ACFJ_DESC"))->setText(QStringLiteral("IMPRESORA LASER"));
        n->campo(QStringLiteral("ACFJ_FECING"))->setText(QStringLiteral("2026/01/05"));
        n->campo(QStringLiteral("ACFJ_VRORIG"))->setText(QStringLiteral("1,500,000"));
        auto *grupo = n->findChild<QComboBox *>(QStringLiteral("ACGR_ID"));
        const int i = grupo->findText(QStringLiteral("EQUIPO DE COMPUTO"));
        grupo->setCurrentIndex(i);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex.
        // The signal is emitted by hand so that the form loads the group's defaults, 60 months and
        // 36 for NIIF, and its subgroups.
        emit grupo->activated(i);
        QCOMPARE(n->campo(QStringLiteral("ACFJ_MESDEP"))->text(), QStringLiteral("60"));
        QCOMPARE(n->campo(QStringLiteral("ACFJ_DEPNIIF"))->text(), QStringLiteral("36"));
        auto *subgrupo = n->findChild<QComboBox *>(QStringLiteral("ACSG_ID"));
        QCOMPARE(subgrupo->count(), 1);
        subgrupo->setCurrentIndex(0);
        // A code taken: the message, the form stays with what was typed.
        QTest::keyClick(n, Qt::Key_F2);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(!n.isNull());
        QCOMPARE(n->campo(QStringLiteral("ACFJ_DESC"))->text(), QStringLiteral("IMPRESORA LASER"));
        n->campo(QStringLiteral("ACFJ_COD"))->setText(QStringLiteral("AF200"));
        QTest::keyClick(n, Qt::Key_F2);
        QTRY_VERIFY(n.isNull());
        // Shows how the typed texts are stored: 2026/01/05 becomes the date 2026-01-05 and
        // "1,500,000" becomes 1500000.00. The group and subgroup are saved as the ids 2 and 1, and
        // the last three letters are the active, depreciate and units flags.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT ACFJ_DESC || '|' || ACFJ_FECING || '|' || ACFJ_VRORIG || '|' || ACGR_ID "
                                                    "|| '|' || ACSG_ID || '|' || ACFJ_ACTIVO || ACFJ_DEP || ACFJ_UNIDADES "
                                                    "FROM ACTIVOS_FIJOS WHERE ACFJ_COD = 'AF200'")).toString(),
                 QStringLiteral("IMPRESORA LASER|2026-01-05|1500000.00|2|1|SSN"));

        // The change form: the book values at the end of the period, the split numbered on.
        cnt->activo_actual = QStringLiteral("AF001");
        QPointer<Tfedtactivo> e = abra<Tfedtactivo>("Tfedtactivo");
        QCOMPARE(e->findChild<QLabel *>(QStringLiteral("valorLocal"))->text(), QStringLiteral("2,400,000.00"));
        QCOMPARE(e->campo(QStringLiteral("ACFJ_CTADEPD"))->text(), QStringLiteral("516015"));
        QTest::keyClick(e, Qt::Key_F5);
        // A new split row shows numbered on, its cells typed as a person types them.
        auto *centros = e->findChild<DbGrid *>(QStringLiteral("centros"));
        QCOMPARE(centros->model()->rowCount(), 2);
        e->findChild<QAbstractButton *>(QStringLiteral("nuevoCentro"))->click();
        QCOMPARE(centros->model()->rowCount(), 3);
        QCOMPARE(centros->model()->index(2, 0).data().toString(), QStringLiteral("3"));
        // Types one cell of the new row, index 2. The first character goes to the grid and opens
        // the editor, the rest go to the editor found visible, and Return commits. The text
        // therefore needs at least one character.
        auto escriba = [centros](int columna, const QString &texto) {
            centros->setCurrentIndex(centros->model()->index(2, columna));
            QTest::keyClicks(centros, texto.left(1));
            QLineEdit *ed = nullptr;
            for (QLineEdit *c : centros->findChildren<QLineEdit *>())
                if (c->isVisible()) ed = c;
            QVERIFY(ed);
            QTest::keyClicks(ed, texto.mid(1));
            QTest::keyClick(ed, Qt::Key_Return);
        };
        escriba(1, QStringLiteral("01"));
        escriba(2, QStringLiteral("02"));
        escriba(3, QStringLiteral("25"));
        // "#" is never typed.
        centros->setCurrentIndex(centros->model()->index(2, 0));
        QTest::keyClicks(centros, QStringLiteral("9"));
        QCOMPARE(centros->model()->index(2, 0).data().toString(), QStringLiteral("3"));
        // The split has its own save button. Its rows are checked in the database before the asset
        // form is saved with F2, so the two saves are independent.
        e->findChild<QPushButton *>(QStringLiteral("grabarCentros"))->click();
        QCOMPARE(cuenta(QStringLiteral("SELECT MAX(ACCE_ITEM) FROM ACTIVOS_CENTROS WHERE ACFJ_COD = 'AF001'")), 3);
        // The typed 25 comes back as 25.0000 because the column keeps four decimals. Proving item
        // 3 also shows that the number displayed in the grid is the one stored.
        QCOMPARE(one(QStringLiteral("SELECT ACCE_PROY || '-' || ACCE_CENTRO || ' ' || ACCE_PORC FROM ACTIVOS_CENTROS "
                                    "WHERE ACFJ_COD = 'AF001' AND ACCE_ITEM = 3")).toString(),
                 QStringLiteral("01-02 25.0000"));
        e->campo(QStringLiteral("ACFJ_DESC"))->setText(QStringLiteral("ESCRITORIO PRESIDENCIA"));
        QTest::keyClick(e, Qt::Key_F2);
        QTRY_VERIFY(e.isNull());
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT ACFJ_DESC FROM ACTIVOS_FIJOS WHERE ACFJ_COD = 'AF001'")).toString(),
                 QStringLiteral("ESCRITORIO PRESIDENCIA"));

        // A code no asset has: the message and an empty form whose F2 saves nothing.
        dialogs->clear();
        cnt->activo_actual = QStringLiteral("NOEXISTE");
        QPointer<Tfedtactivo> vacio = abra<Tfedtactivo>("Tfedtactivo");
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró el activo NOEXISTE")});
        QTest::keyClick(vacio, Qt::Key_F2);
        QVERIFY(!vacio.isNull());
    }

    void nuevo_valor()
    {
        cnt->activo_actual = QStringLiteral("AF002");
        auto *f = abra<Tfvalactivo>("Tfvalactivo");
        QPointer<Tfvalactivo> vivo = f;
        QCOMPARE(f->valor.fecha, QStringLiteral("20260101"));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("ACFV_VALOR"))->text(), QStringLiteral("1,200,000.00"));
        // The four inputs of the computed amounts, by the object name of their box. The names must
        // match the form letter for letter, the differing prefixes included, since findChild
        // returns null for a name it does not find.
        const QList<QPair<const char *, const char *>> entradas{
            {"ACFV_VRUSO", "1300000"}, {"ACFJ_CSUSO", "200000"}, {"ACFV_PRVENTA", "1000000"}, {"ACFV_CSVENTA", "100000"}};
        for (const auto &[campo, valor] : entradas) {
            auto *e = f->findChild<QLineEdit *>(QLatin1String(campo));
            e->clear();
            // The amounts are typed key by key, and the computed labels are read with no further
            // action, so they have to follow the typing.
            QTest::keyClicks(e, QLatin1String(valor));
        }
        // Value in use is 1,300,000 less 200,000, or 1,100,000; fair value is 1,000,000 less
        // 100,000, or 900,000. The recoverable value is the larger, 1,100,000, and less the book
        // value of 1,200,000 it leaves a difference of -100,000.
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("uso"))->text(), QStringLiteral("1,100,000.00"));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("razonable"))->text(), QStringLiteral("900,000.00"));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("ACFV_VRRECUP"))->text(), QStringLiteral("1,100,000.00"));
        // The difference stays editable: shown as it is typed back.
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("ACFV_DIFER"))->text(), Digitado::texto_numero(-100000.0));
        // Day 15 moves the date, the book value stays the 1st's.
        f->findChild<QLineEdit *>(QStringLiteral("dia"))->setText(QStringLiteral("15"));
        QTest::keyClick(f, Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull());
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT ACFV_FECHA || ' ' || ACFV_VALOR || ' ' || ACFV_DIFER FROM "
                                                    "ACTIVOS_FIJOS_VALOR WHERE ACFJ_COD = 'AF002'")).toString(),
                 QStringLiteral("20260115 1200000.00 -100000.00"));
    }

    // What the boxes refuse, each told with its caption: the form keeps what was typed and
    // nothing is written.
    void entradas_rechazadas_data()
    {
        // Each row names the form, the box, the text typed and the full message expected. A
        // well-formed date that does not exist and a date in another order get different messages,
        // and a number with a misplaced comma gets the extra hint about the decimal separator,
        // which plain letters do not.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("31 de febrero") << "Tfnvoactivo" << "ACFJ_FECING" << "2026/02/31"
                                       << "Fecha ingreso: la fecha \"2026/02/31\" no existe.";
        QTest::newRow("fecha al reves") << "Tfnvoactivo" << "ACFJ_FECGAR" << "31/12/2026"
                                        << "Fecha garantía: \"31/12/2026\" no es una fecha en el formato aaaa/mm/dd.";
        QTest::newRow("coma decimal") << "Tfnvoactivo" << "ACFJ_VRORIG" << "1500,50"
                                      << "Vr. original: \"1500,50\" no es un número. El separador decimal es \".\".";
        QTest::newRow("letras") << "Tfnvoactivo" << "ACFJ_RESCATE" << "mil" << "Valor Rescate: \"mil\" no es un número.";
        QTest::newRow("valor en uso") << "Tfvalactivo" << "ACFV_VRUSO" << "12a"
                                      << "Valor uso producción: \"12a\" no es un número.";
        QTest::newRow("diferencia") << "Tfvalactivo" << "ACFV_DIFER" << "-100,5"
                                    << "Deterioro/Superavit: \"-100,5\" no es un número. El separador decimal es \".\".";
    }
    void entradas_rechazadas()
    {
        QFETCH(QString, forma);
        QFETCH(QString, caja);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        // The rows of both tables are added together so that one check serves both forms:
        // whichever of them the form writes to, the total must not move.
        const int antes = cuenta(QStringLiteral("SELECT COUNT(*) FROM ACTIVOS_FIJOS")) +
                          cuenta(QStringLiteral("SELECT COUNT(*) FROM ACTIVOS_FIJOS_VALOR"));
        cnt->activo_actual = QStringLiteral("AF002");
        QWidget *w = abra<QWidget>(qPrintable(forma));
        QVERIFY(w);
        QPointer<QWidget> vivo = w;
        // The new asset form also needs a code and a description. They are filled so that the bad
        // box is the one thing left to refuse and its message is the only one raised.
        if (forma == QLatin1String("Tfnvoactivo")) {
            w->findChild<QLineEdit *>(QStringLiteral("ACFJ_COD"))->setText(QStringLiteral("AF300"));
            w->findChild<QLineEdit *>(QStringLiteral("ACFJ_DESC"))->setText(QStringLiteral("MESA"));
        }
        auto *e = w->findChild<QLineEdit *>(caja);
        QVERIFY(e);
        e->clear();
        QTest::keyClicks(e, texto);
        // Confirms that the box accepted the text as typed. If it dropped characters, as an input
        // validator might, the refusal tested below would concern some other text.
        QCOMPARE(e->text(), texto);
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(dialogs->texts(), QStringList{mensaje});
        QVERIFY(!vivo.isNull());
        QCOMPARE(e->text(), texto);
        // The keyboard waits in the refused box, also once the message's closing gives the
        // window back its activation.
        QCOMPARE(w->focusWidget(), e);
        // The activation event is sent by hand to imitate the return from the message box. A form
        // that sets its focus again on activation would move the cursor off the refused box.
        QEvent activa(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activa);
        QCOMPARE(w->focusWidget(), e);
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM ACTIVOS_FIJOS")) +
                     cuenta(QStringLiteral("SELECT COUNT(*) FROM ACTIVOS_FIJOS_VALOR")),
                 antes);
        Ventanas::cierre(w);
    }

    // An account typed in the asset form goes through the chart's check when the field is left:
    // one the chart refuses (the offer to create it declined) is cleared, an existing one stays.
    void cuentas_tecleadas()
    {
        QWidget *w = abra<QWidget>("Tfnvoactivo");
        QVERIFY(w);
        // Each case gives the box, the account typed, the text that must remain and the number of
        // messages expected. The existing account 516015 raises no question, so its queued answer
        // goes unused.
        const struct
        {
            const char *caja, *texto, *queda;
            int mensajes;
        } casos[] = {{"ACFJ_CTACONTA", "999999", "", 1}, {"ACFJ_CTADEPD", "516015", "516015", 0}, {"ACFJ_CTANIIF", "999998", "", 1}};
        for (const auto &c : casos) {
            // Messages and answers are reset for each case. Otherwise the count would include the
            // earlier cases, and an unused answer could serve a later question.
            limpie_dialogos();
            dialogs->answers = {DialogService::No};
            auto *e = w->findChild<QLineEdit *>(QLatin1String(c.caja));
            QVERIFY(e);
            e->setFocus();
            QTest::keyClicks(e, QLatin1String(c.texto));
            QTest::keyClick(e, Qt::Key_Tab);
            QCOMPARE(e->text(), QLatin1String(c.queda));
            QCOMPARE(int(dialogs->texts().size()), c.mensajes);
        }
        Ventanas::cierre(w);
    }

    // A save the database refuses leaves the form open with what was typed and stores nothing:
    // the disposal of an asset already retired, a value test or a document of an asset taken
    // away meanwhile.
    void grabaciones_rechazadas_data()
    {
        // "antes" is the statement that spoils the save and "filas" the count that must not
        // change. An empty "caja" marks the document form, whose title box is reached through
        // titulo() and not by object name.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("filas");
        QTest::newRow("baja") << "Tfbajaactivo" << "DEPR_CONC" << "UPDATE ACTIVOS_FIJOS SET ACFJ_ACTIVO = 'N' WHERE ACFJ_COD = 'AF002'"
                              << "SELECT COUNT(*) FROM DEPRECIACION";
        QTest::newRow("nuevo valor") << "Tfvalactivo" << "ACFV_CONC" << "DELETE FROM ACTIVOS_FIJOS WHERE ACFJ_COD = 'AF002'"
                                     << "SELECT COUNT(*) FROM ACTIVOS_FIJOS_VALOR";
        QTest::newRow("documento") << "Tfnvodocact" << "" << "DELETE FROM ACTIVOS_FIJOS WHERE ACFJ_COD = 'AF002'"
                                   << "SELECT COUNT(*) FROM ACTIVOS_DOCUMENTOS";
    }
    void grabaciones_rechazadas()
    {
        QFETCH(QString, forma);
        QFETCH(QString, caja);
        QFETCH(QString, antes);
        QFETCH(QString, filas);
        cnt->activo_actual = QStringLiteral("AF002");
        QWidget *w = abra<QWidget>(qPrintable(forma));
        QVERIFY(w);
        QPointer<QWidget> vivo = w;
        // The static_cast relies on the data table: the one row with an empty "caja" is the row
        // that opens Tfnvodocact. A new row without a box name must name that same form.
        QLineEdit *e = caja.isEmpty() ? static_cast<Tfnvodocact *>(w)->titulo() : w->findChild<QLineEdit *>(caja);
        QVERIFY(e);
        e->setText(QStringLiteral("LO ESCRITO"));
        // The change runs after the form has opened, so the form loads a normal asset and the
        // trouble appears only on saving. The rows are counted after it, so the comparison
        // measures the save alone.
        sql(antes);
        const int n = cuenta(filas);
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(!vivo.isNull());
        QCOMPARE(e->text(), QStringLiteral("LO ESCRITO"));
        QCOMPARE(cuenta(filas), n);
        Ventanas::cierre(w);
    }

    // The groups' window: a group's subgroups below it, the pick of a subgroup, a group without
    // subgroups hands nothing, and a refused save keeps the window with the rows typed.
    void grupos_y_subgrupos()
    {
        // From the asset form's group button: the subgroup picked becomes the asset's.
        cnt->activo_actual = QStringLiteral("AF001");
        QPointer<Tfedtactivo> e = abra<Tfedtactivo>("Tfedtactivo");
        e->findChild<QPushButton *>(QStringLiteral("grupos"))->click();
        QPointer<Tfgruposact> desde = ventana->area()->findChild<Tfgruposact *>();
        QVERIFY(desde);
        // The group is chosen before the subgroup, because moving in the upper grid reloads the
        // lower one and would discard a position set there earlier.
        desde->grilla()->setCurrentIndex(desde->grilla()->model()->index(1, 1));
        desde->grilla_detalle()->setCurrentIndex(desde->grilla_detalle()->model()->index(0, 1));
        desde->findChild<QPushButton *>(QStringLiteral("Selecciona"))->click();
        QTRY_VERIFY(desde.isNull());
        QTRY_COMPARE(e->findChild<QComboBox *>(QStringLiteral("ACGR_ID"))->currentText(), QStringLiteral("EQUIPO DE COMPUTO"));
        QCOMPARE(e->findChild<QComboBox *>(QStringLiteral("ACSG_ID"))->currentText(), QStringLiteral("COMPUTADORES"));
        Ventanas::cierre(e);

        QPointer<Tfgruposact> g = abra<Tfgruposact>("Tfgruposact");
        QCOMPARE(g->windowTitle(), QStringLiteral("Grupos de activos"));
        QCOMPARE(g->grilla()->model()->rowCount(), 4);
        // "Tipo Dep." shows the method's name for the number stored.
        auto *metodo = qobject_cast<QStyledItemDelegate *>(g->grilla()->itemDelegateForColumn(5));
        // The model keeps the method as a number and the column's delegate turns it into text, so
        // the case asks the delegate for the text instead of reading the cell.
        QVERIFY(metodo);
        QCOMPARE(metodo->displayText(g->grilla()->model()->index(0, 5).data(), QLocale()), QStringLiteral("Linea Recta"));
        QCOMPARE(metodo->displayText(g->grilla()->model()->index(3, 5).data(), QLocale()),
                 QStringLiteral("Decreciente Suma dígitos"));
        QCOMPARE(g->grilla_detalle()->model()->rowCount(), 2); // EQUIPO DE OFICINA: MUEBLES, ENSERES
        g->grilla()->setCurrentIndex(g->grilla()->model()->index(1, 1));
        QCOMPARE(g->grilla_detalle()->model()->rowCount(), 1);
        QCOMPARE(g->grilla_detalle()->model()->index(0, 1).data().toString(), QStringLiteral("COMPUTADORES"));
        g->grilla_detalle()->setCurrentIndex(g->grilla_detalle()->model()->index(0, 0));
        g->findChild<QPushButton *>(QStringLiteral("Selecciona"))->click();
        QTRY_VERIFY(g.isNull());
        // Opened without an asset form waiting for it, the window leaves its pick in cnt as two
        // ids, group 2 and subgroup 1.
        QCOMPARE(cnt->grupo_elegido + QLatin1Char('/') + cnt->subgrupo_elegido, QStringLiteral("2/1"));

        // Emptied so that the check for an empty group further down means that the next pick
        // handed nothing, not that an old value went unseen.
        cnt->grupo_elegido.clear();
        cnt->subgrupo_elegido.clear();
        g = abra<Tfgruposact>("Tfgruposact");
        // A new group without subgroups: the pick hands nothing.
        g->findChild<QPushButton *>(QStringLiteral("insertar"))->click();
        ClientDataSet &ds = g->nucleo().maestro().ds();
        ds.edit();
        ds.setValue(QStringLiteral("ACGR_ID"), 5);
        ds.setValue(QStringLiteral("ACGR_NOM"), QStringLiteral("EDIFICIOS"));
        ds.post();
        g->findChild<QPushButton *>(QStringLiteral("Selecciona"))->click();
        QTRY_VERIFY(g.isNull());
        QVERIFY(cnt->grupo_elegido.isEmpty());
        // The group typed before the pick is not stored either: closing through "Selecciona"
        // leaves the four demo groups, so ACGR_ID 5 can be used again below.
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM ACTIVOS_GRUPOS")), 4);

        // A subgroup without its name is refused: the window stays with both rows.
        g = abra<Tfgruposact>("Tfgruposact");
        g->findChild<QPushButton *>(QStringLiteral("insertar"))->click();
        ClientDataSet &grupos = g->nucleo().maestro().ds();
        grupos.edit();
        grupos.setValue(QStringLiteral("ACGR_ID"), 5);
        grupos.setValue(QStringLiteral("ACGR_NOM"), QStringLiteral("EDIFICIOS"));
        grupos.post();
        g->findChild<QAbstractButton *>(QStringLiteral("insertarDetalle"))->click();
        ClientDataSet &sub = g->nucleo().detalle().ds();
        // The new subgroup row takes the key of the current group by itself, even though that
        // group is not in the database yet.
        QCOMPARE(sub.value(QStringLiteral("ACGR_ID")).toInt(), 5);
        sub.edit();
        sub.setValue(QStringLiteral("ACSG_ID"), 1);
        // Posting in the data set accepts the row without a name; the refusal comes with F2, when
        // the rows go to the database.
        sub.post();
        dialogs->clear();
        QTest::keyClick(g, Qt::Key_F2);
        QVERIFY(!g.isNull());
        QCOMPARE(dialogs->texts().size(), 1);
        // The group was valid, but it must not be stored without its subgroup: a failed save
        // leaves neither.
        QCOMPARE(cuenta(QStringLiteral("SELECT COUNT(*) FROM ACTIVOS_GRUPOS")), 4);
        // Completing the name and pressing F2 again in the same window shows that a refused save
        // leaves the rows pending and able to be saved.
        sub.edit();
        sub.setValue(QStringLiteral("ACSG_NOMBRE"), QStringLiteral("OFICINAS"));
        sub.post();
        QTest::keyClick(g, Qt::Key_F2);
        QTRY_VERIFY(g.isNull());
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT G.ACGR_NOM || '/' || S.ACSG_NOMBRE FROM ACTIVOS_GRUPOS G JOIN "
                                                    "ACTIVOS_SUBGRUPO S ON S.ACGR_ID = G.ACGR_ID WHERE G.ACGR_ID = 5")).toString(),
                 QStringLiteral("EDIFICIOS/OFICINAS"));
    }

    // Two documents of one asset take items 1 and 2; the list shows them with the viewer.
    void documentos_del_activo()
    {
        const QString pdf = env->root() + QStringLiteral("/factura.pdf");
        {
            // The inner block ends the painter first and the writer after it, since locals are
            // destroyed in reverse order. The PDF is complete on disk only once both are gone.
            QPdfWriter w(pdf);
            QPainter pt(&w);
            pt.drawText(200, 400, QStringLiteral("FACTURA DE COMPRA"));
        }
        for (const char *titulo : {"FACTURA DE COMPRA", "POLIZA"}) {
            // Set again on each pass because the form empties the field when it opens.
            cnt->activo_actual = QStringLiteral("AF002");
            QPointer<Tfnvodocact> n = abra<Tfnvodocact>("Tfnvodocact");
            QVERIFY(cnt->activo_actual.isEmpty());
            // The path is queued before the button is pressed; the file dialog takes its answer
            // from there.
            dialogs->fileAnswers = {pdf};
            n->findChild<QPushButton *>(QStringLiteral("Archivo"))->click();
            n->titulo()->setText(QLatin1String(titulo));
            QTest::keyClick(n, Qt::Key_F2);
            QTRY_VERIFY(n.isNull());
        }
        // The subselect orders the rows by item so that LIST joins them in that order. The
        // expected text also proves that the second document was numbered 2 for the same asset.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT LIST(ACDO_ITEM || ':' || ACDO_NOMBRE, ',') FROM (SELECT * FROM "
                                                    "ACTIVOS_DOCUMENTOS WHERE ACFJ_COD = 'AF002' ORDER BY ACDO_ITEM)")).toString(),
                 QStringLiteral("1:FACTURA DE COMPRA,2:POLIZA"));
        cnt->activo_actual = QStringLiteral("AF002");
        QPointer<Tfdocsact> d = abra<Tfdocsact>("Tfdocsact");
        QCOMPARE(d->windowTitle(), QStringLiteral("Documentos por activo"));
        QCOMPARE(d->grilla()->model()->rowCount(), 2);
        QCOMPARE(d->grilla()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Documento"));
        // Polled because the viewer may finish loading the PDF after the window has been shown.
        QTRY_VERIFY(d->documento()->listo());
    }

    void chart_of_the_kind_and_creation()
    {
        // No key: the chart of type 5; opened as a window it has no pick.
        configure(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"), QStringLiteral("TIPO DE PUC A UTILIZAR"), QString());
        QPointer<Tfpuc> p = abra<Tfpuc>("Tfpuc");
        QCOMPARE(p->windowTitle(), QStringLiteral("Plan Unico de Cuentas"));
        QCOMPARE(p->grilla()->model()->rowCount(), 3);
        QCOMPARE(p->grilla()->model()->index(2, 1).data().toString(), QStringLiteral("CAJA"));
        QVERIFY(p->boton(QStringLiteral("Selecciona"))->isHidden());
        QCOMPARE(qobject_cast<QPushButton *>(p->boton(QStringLiteral("Salir")))->text(), QStringLiteral("Esc:Salirr"));
        p->close();

        // The setting is changed before the chart is opened again. The row count goes from 3 to 8,
        // so the new window takes the chart that is configured when it opens.
        configure(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"), QStringLiteral("TIPO DE PUC A UTILIZAR"),
                  QStringLiteral("COMERCIAL"));
        p = abra<Tfpuc>("Tfpuc");
        QCOMPARE(p->grilla()->model()->rowCount(), 8);
        // Marked 154005 and 154010 (rows 5 and 6 by code): both created with their parent 1540.
        marque(p, {5, 6});
        QCOMPARE(p->marcados(), (QStringList{"154005", "154010"}));
        QTest::keyClick(p, Qt::Key_F11);
        QTRY_VERIFY(p.isNull());
        // The parent 1540 was not marked and still has to be created, as an account needs the one
        // above it. The prefix 154 limits the answer to these three codes.
        QCOMPARE(one(QStringLiteral("SELECT LIST(CUEN_COD, ',') FROM (SELECT CUEN_COD FROM CUENTAS WHERE CUEN_COD STARTING WITH "
                                    "'154' ORDER BY CUEN_COD)")).toString(),
                 QStringLiteral("1540,154005,154010"));
        // Nothing marked creates nothing and closes.
        p = abra<Tfpuc>("Tfpuc");
        marque(p, {});
        QTest::keyClick(p, Qt::Key_F11);
        QTRY_VERIFY(p.isNull());
        // The list covers the complete case, so neither the creation of accounts nor the empty
        // pick may raise a message.
        QCOMPARE(dialogs->texts(), QStringList());
    }

    // A click on a column title searches again, typed filters kept, ordered by that column: a
    // row written since the list was read shows, which sorting the rows read would not show.
    void titles_search_again()
    {
        // Clicks a column title with the mouse, a few pixels inside its left edge. The event goes
        // to the header's viewport, the widget that receives mouse input in a Qt item view.
        auto titulo = [](DbGrid *g, int columna) {
            QHeaderView *h = g->horizontalHeader();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(columna) + 4, h->height() / 2));
        };
        // Reads one column from top to bottom, so that order and content are compared together.
        // Trimming removes the padding of fixed-length fields.
        auto columna = [](DbGrid *g, int c) {
            QStringList r;
            for (int f = 0; f < g->model()->rowCount(); ++f) r << g->model()->index(f, c).data().toString().trimmed();
            return r;
        };

        configure(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"), QStringLiteral("TIPO DE PUC A UTILIZAR"),
                  QStringLiteral("COMERCIAL"));
        QPointer<Tfpuc> p = abra<Tfpuc>("Tfpuc");
        p->findChild<QLineEdit *>(QStringLiteral("texto"))->setText(QStringLiteral("15"));
        p->findChild<QPushButton *>(QStringLiteral("Buscar"))->click();
        // The text works as a starting point, not as a prefix: 236525 does not begin with "15" but
        // sorts after it and is listed, while the lower codes are left out.
        QCOMPARE(columna(p->grilla(), 0), (QStringList{"15", "1540", "154005", "154010", "236525"}));
        sql("INSERT INTO PUC (TIPU_COD, PUC_COD, PUC_NOM, PUC_TERC, PUC_RETEN) VALUES (1, '155005', 'AERONAVES', 'N', 'N')");
        titulo(p->grilla(), 1);
        QCOMPARE(columna(p->grilla(), 1), (QStringList{"AERONAVES", "AUTOS, CAMIONETAS Y CAMPEROS", "CAMIONES, VOLQUETAS Y FURGONES",
                                                       "FLOTA Y EQUIPO DE TRANSPORTE", "PROPIEDADES PLANTA Y EQUIPO", "SERVICIOS"}));
        // "Terc" with the code after it; "Buscar" goes back to the chosen column.
        titulo(p->grilla(), 2);
        // The rows have the same value under "Terc" at this point, so the code decides the order.
        // After the update below, account 15 holds "S" and sorts behind those with "N", which puts
        // 1540 first.
        QCOMPARE(columna(p->grilla(), 0), (QStringList{"15", "1540", "154005", "154010", "155005", "236525"}));
        sql("UPDATE PUC SET PUC_TERC = 'S' WHERE TIPU_COD = 1 AND PUC_COD = '15'");
        titulo(p->grilla(), 2);
        QCOMPARE(columna(p->grilla(), 0).first(), QStringLiteral("1540"));
        p->findChild<QPushButton *>(QStringLiteral("Buscar"))->click();
        QCOMPARE(columna(p->grilla(), 0).first(), QStringLiteral("15"));
        p->close();

        for (const auto &[id, fecha, numero, concepto] :
             {std::tuple{91, "20260131", "000001", "ENERO"}, std::tuple{92, "20260228", "000002", "FEBRERO"},
              std::tuple{93, "20251231", "000009", "DICIEMBRE"}})
            sql("INSERT INTO DEPRECIACION (DEPR_ID, DEPR_FECHA, TICO_COD, PRCO_PREF, ENCO_NUMERO, DEPR_CONC) "
                "VALUES (?, ?, 'CD', '01', ?, ?)",
                {id, QString::fromLatin1(fecha), QString::fromLatin1(numero), QString::fromLatin1(concepto)});
        auto *b = abra<Tfbuscdep>("Tfbuscdep");
        b->findChild<QLineEdit *>(QStringLiteral("fecha"))->setText(QStringLiteral("20260101"));
        b->findChild<QPushButton *>(QStringLiteral("Buscar"))->click();
        // The date also works as a starting point: from 20260101 on, the run of December 2025
        // drops out. Before a title is clicked the newest run comes first.
        QCOMPARE(columna(b->grilla(), 4), (QStringList{"FEBRERO", "ENERO"}));
        sql("INSERT INTO DEPRECIACION (DEPR_ID, DEPR_FECHA, TICO_COD, PRCO_PREF, ENCO_NUMERO, DEPR_CONC) "
            "VALUES (94, '20260331', 'CD', '01', '000003', 'MARZO')");
        titulo(b->grilla(), 4);
        QCOMPARE(columna(b->grilla(), 4), (QStringList{"ENERO", "FEBRERO", "MARZO"}));
        titulo(b->grilla(), 3);
        QCOMPARE(columna(b->grilla(), 3), (QStringList{"20260131", "20260228", "20260331"}));
        // "Buscar" drops the order chosen by the title and returns to newest first, now with the
        // March run written meanwhile.
        b->findChild<QPushButton *>(QStringLiteral("Buscar"))->click();
        QCOMPARE(columna(b->grilla(), 4), (QStringList{"MARZO", "FEBRERO", "ENERO"}));
    }

    void new_account_from_the_chart()
    {
        configure(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"), QStringLiteral("TIPO DE PUC A UTILIZAR"),
                  QStringLiteral("COMERCIAL"));
        QPointer<Tfnvacuenta> n = abra<Tfnvacuenta>("Tfnvacuenta");
        QVERIFY(n->findChild<QPushButton *>(QStringLiteral("PUC")));
        n->nombre()->setText(QStringLiteral("ESCRITO A MANO"));
        // 236525 SERVICIOS: third party and withholding from the national chart.
        cuando_abra<Tfpuc>([](Tfpuc *p) {
            // Here the chart was opened to choose an account, so "Selecciona" is visible; opened
            // as a window of its own, as in chart_of_the_kind_and_creation, the same button is
            // hidden.
            QVERIFY(!p->boton(QStringLiteral("Selecciona"))->isHidden());
            p->grilla()->setCurrentIndex(p->grilla()->model()->index(7, 0));
            QCOMPARE(p->grilla()->model()->index(7, 0).data().toString(), QStringLiteral("236525"));
            QTest::keyClick(p->grilla(), Qt::Key_Return);
        });
        // The function given to cuando_abra must be in place before the key is sent, since it
        // works the chart while F5 is still being handled. The fields are therefore compared
        // straight after, without polling.
        QTest::keyClick(n, Qt::Key_F5);
        QCOMPARE(n->codigo()->text(), QStringLiteral("236525"));
        // The account picked replaces the name written by hand earlier, so the chart's name wins
        // over typed text.
        QCOMPARE(n->nombre()->text(), QStringLiteral("SERVICIOS"));
        QVERIFY(n->tercero()->isChecked());
        QVERIFY(n->retencion()->isChecked());
        QVERIFY(!n->centro()->isChecked());
        // Esc in the chart leaves the form as it was.
        cuando_abra<Tfpuc>([](Tfpuc *p) { QTest::keyClick(p, Qt::Key_Escape); });
        QTest::keyClick(n, Qt::Key_F5);
        QCOMPARE(n->codigo()->text(), QStringLiteral("236525"));
        QTest::keyClick(n, Qt::Key_F2);
        // The name is followed by four letters: third party S, withholding S, cost centre N and
        // type N. The first two come from the national chart's entry.
        QCOMPARE(one(QStringLiteral("SELECT CUEN_NOM || CUEN_TERCERO || CUEN_RETENCION || CUEN_CENTRO || CUEN_TIPO FROM CUENTAS "
                                    "WHERE CUEN_COD = '236525'")).toString(),
                 QStringLiteral("SERVICIOSSSNN"));
    }

    void standards_of_an_account()
    {
        // "F11:Norma" of the NIIF chart hands the current account.
        QPointer<Tfcuentasniif> c = abra<Tfcuentasniif>("Tfcuentasniif");
        c->grilla()->setCurrentIndex(c->grilla()->model()->index(0, 0));
        const QString primera = c->grilla()->model()->index(0, 0).data().toString();
        c->findChild<QPushButton *>(QStringLiteral("Tfnormacuenta"))->click();
        QPointer<Tfnormacuenta> desde = ventana->area()->findChild<Tfnormacuenta *>();
        QVERIFY(desde);
        // The button passes the account under the cursor, compared with the code read from the
        // grid, so the case does not depend on which account comes first.
        QCOMPARE(desde->cuenta(), primera);
        Ventanas::cierre(desde);
        QTRY_VERIFY(desde.isNull());
        // Stands for what the button did above: the standards window takes its account from this
        // field when it opens.
        cnt->cuenta_consulta = QStringLiteral("152405");
        QPointer<Tfnormacuenta> n = abra<Tfnormacuenta>("Tfnormacuenta");
        QCOMPARE(n->cuenta(), QStringLiteral("152405"));
        QCOMPARE(n->grilla()->model()->rowCount(), 1);
        QCOMPARE(n->grilla()->model()->index(0, 0).data().toString(), QStringLiteral("DEPRECIACION"));
        QVERIFY(n->texto()->toPlainText().startsWith(QStringLiteral("El importe depreciable")));

        // F5: Nuevo opens the standards; picking an item links it, twice stays one link.
        for (int vez = 0; vez < 2; ++vez) {
            n->findChild<QPushButton *>(QStringLiteral("Nuevo"))->click();
            auto *s = ventana->area()->findChild<Tfnormas *>();
            QVERIFY(s);
            QCOMPARE(s->grilla()->model()->rowCount(), 2);
            QCOMPARE(s->grilla_detalle()->model()->rowCount(), 2); // NIC 16: two items
            // Both passes pick the same item, so the second one tries to link a standard the
            // account already has. The grid must show 2 rows after each pass, not 3 after the
            // second.
            s->grilla_detalle()->setCurrentIndex(s->grilla_detalle()->model()->index(0, 0));
            QPointer<Tfnormas> vivo = s;
            s->findChild<QPushButton *>(QStringLiteral("Selecciona"))->click();
            QTRY_VERIFY(vivo.isNull());
            QTRY_COMPARE(n->grilla()->model()->rowCount(), 2);
            // The pick must be emptied after use; left in place, it could be taken as a new choice
            // the next time.
            QVERIFY(cnt->norma_elegida.isEmpty());
        }
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CUENTAS_NIIF_NORMA WHERE CUEN_COD = '152405'")).toInt(), 2);

        // F3:Eliminar asks with the item's name and the account.
        n->grilla()->setCurrentIndex(n->grilla()->model()->index(0, 0));
        dialogs->answers = {DialogService::Yes};
        n->findChild<QPushButton *>(QStringLiteral("Eliminar"))->click();
        // RECONOCIMIENTO is now in the first row, where DEPRECIACION stood before the link was
        // added. The question names the current row's item, so it depends on that order.
        QCOMPARE(dialogs->texts().value(0),
                 QStringLiteral("Desea borrar definitivamente la norma RECONOCIMIENTO para la cuenta 152405"));
        QCOMPARE(n->grilla()->model()->rowCount(), 1);
    }
};

// Supplies main with a QApplication and runs the private slots. The .moc include after it is
// needed because a class with Q_OBJECT is declared in a .cpp, so its meta-object code has to be
// compiled in this same unit.
QTEST_MAIN(TstVentanasActivos)
#include "tst_ventanasactivos.moc"
