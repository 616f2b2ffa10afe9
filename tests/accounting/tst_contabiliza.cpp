// The posting review, the interface chooser and the chart pickers as windows, driven offscreen by
// key events over a real company database.

#include "tests/support/entorno.h"
#include "tests/support/modal.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "accounting/ui/contabiliza.h"
#include "accounting/ui/cuentas.h"
#include "accounting/ui/cuentasniif.h"
#include "accounting/ui/nvacuenta.h"
#include "accounting/ui/buscplantilla.h"
#include "accounting/ui/preginterfaz.h"
#include "parties/ui/terceros.h"
#include "parties/dmter.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {
// 990 is also the document type under which the chooser test stores its second interface. The two
// names are the procedures for the local book and the NIIF book.
const ProcedimientoContable kDemo{990, QStringLiteral("CONTABIL_DEMO_DOCUMENTO"),
                                  QStringLiteral("CONTABIL_DEMO_DOCUMENTO_NIIF")};


// The key goes straight to the given widget, whichever one has the focus. The event pass
// afterwards runs work the key left queued; anything that waits on a timer or on focus needs a
// QTRY check instead.
void tecla(QWidget *w, Qt::Key k)
{
    QTest::keyClick(w, k);
    QApplication::processEvents();
}

// Types a cell: the first key opens the cell's editor, Return stores it.
void escriba(QTableView *g, int columna, const QString &texto)
{
    // Only the column changes; the row is the grid's current one, so callers must have placed the
    // grid on a line first.
    g->setCurrentIndex(g->model()->index(g->currentIndex().row(), columna));
    QTest::keyClicks(g, texto.left(1));
    QLineEdit *e = nullptr;
    // The grid can hold line edits that are not on screen, so the visible one is taken as the open
    // editor.
    for (QLineEdit *c : g->findChildren<QLineEdit *>())
        if (c->isVisible()) e = c;
    // A failed check here leaves only this helper; the calling test carries on and must notice
    // through its own checks.
    QVERIFY(e);
    // For a single character, such as "5" or "?", nothing is left to type and Return follows at
    // once.
    QTest::keyClicks(e, texto.mid(1));
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
}
} // namespace

// The posting call blocks while its review window is open, so each test registers with cuando_abra
// what to do in that window before making the call. A failed check inside such a callback leaves
// only the callback; the flag visto, set near its end, tells the test that it was reached and went
// through.
class TstContabiliza : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant one(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.scalar(sql, p); }
    // The settings are loaded again after the update, because the running program works from what
    // it has already read. A property name that is not in the table changes no row and raises no
    // error here.
    void config(const QString &prop, const QString &valor)
    {
        fdm->Velmora.execute(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = ?"),
                             {valor, prop});
        fdm->cargue_configuracion();
    }

private slots:
    void init()
    {
        abra_entorno(10, true, true);
        // The demo vouchers go first, so a test can count the whole header table: the cancelled
        // review expects exactly 0.
        sin_comprobantes_demo(*env);
        // If this fails Qt Test skips the slot, which would otherwise wait for a review window
        // that nobody opens.
        QVERIFY(Tcontabilizacion::revisar); // installed by the accounting windows
        // Several tests compare the complete list of messages, so nothing from the setup may
        // remain in it.
        dialogs->clear();
    }
    void cleanup() { cierre_entorno(); }

    // Typed as a person types: the account, Tab into the third party's cell, the NIT. A line
    // left without the third party its account asks for is refused with one message, and the
    // cursor goes back to it.
    void tabulador_y_un_solo_rechazo()
    {
        // 'S' asks for a review, so the window stays open for the keys below. Without it a
        // balanced voucher confirms itself and closes.
        fdm->Velmora.execute(QStringLiteral("UPDATE INTERFAZ_INVENTARIO SET ININ_CONFIRMAR = 'S' WHERE ININ_ID = 1"));
        bool visto = false;
        cuando_abra<Tfcontabiliza>([&](Tfcontabiliza *w) {
            QTableView *g = w->grilla(false);
            ClientDataSet &ds = w->core.local;
            g->setFocus();
            // Looked up afresh each time, because Tab closes one cell's editor and opens another;
            // a pointer kept from the account cell would be stale in the NIT cell.
            auto editor = [g] {
                QLineEdit *e = nullptr;
                for (QLineEdit *c : g->findChildren<QLineEdit *>())
                    if (c->isVisible()) e = c;
                return e;
            };
            // Row 2 is the last of the three lines of the demo document, which leaves row 0 free
            // to move to later.
            g->setCurrentIndex(g->model()->index(2, 0));
            QTest::keyClicks(g, QStringLiteral("2"));
            QLineEdit *e = editor();
            QVERIFY(e);
            QTest::keyClicks(e, QStringLiteral("20505"));
            // Tab has to do two things: store the account in the dataset and open the editor of
            // the next cell, in column 1.
            QTest::keyClick(e, Qt::Key_Tab);
            QApplication::processEvents();
            QCOMPARE(ds.text(QStringLiteral("CNDE_CUENTA")), QStringLiteral("220505"));
            QCOMPARE(g->currentIndex(), g->model()->index(2, 1));
            e = editor();
            QVERIFY(e);
            // The cell may already hold a third party; selecting it makes the typed NIT replace it
            // instead of being added to it.
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("900555111"));
            QTest::keyClick(e, Qt::Key_Return);
            QApplication::processEvents();
            QCOMPARE(ds.text(QStringLiteral("CNDE_TERC")), QStringLiteral("900555111"));

            // The third party taken away, then another line chosen.
            ds.setValue(QStringLiteral("CNDE_TERC"), QString());
            // Earlier messages are dropped, so the comparison below proves that a single refusal
            // was shown, not one for each attempt to leave the line.
            dialogs->clear();
            g->setCurrentIndex(g->model()->index(0, 1));
            // Two passes: the second one runs work that the first has queued, such as putting the
            // cursor back on the refused line.
            QApplication::processEvents();
            QApplication::processEvents();
            QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe indicar un NIT para el movimiento.")});
            QCOMPARE(g->currentIndex().row(), 2);
            // The line is still being edited: the refusal neither stored it nor threw away what
            // was typed.
            QVERIFY(ds.state() != ClientDataSet::Browse);
            dialogs->answers = {DialogService::Yes};
            // Escape is sent to the window and not to a cell. The Yes prepared above answers the
            // question about losing unsaved lines, so the window closes and the blocked posting
            // call can return.
            w->setFocus();
            tecla(w, Qt::Key_Escape);
            visto = true;
        });
        Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 3, 10));
        QVERIFY(visto);
    }

    // "?" in the account or NIT cell opens its picker, a modal window of its own: the picked
    // value shows in the cell at once, and the keyboard comes back to that cell.
    void eleccion_se_ve_en_la_celda()
    {
        fdm->Velmora.execute(QStringLiteral("UPDATE INTERFAZ_INVENTARIO SET ININ_CONFIRMAR = 'S' WHERE ININ_ID = 1"));
        bool visto = false;
        cuando_abra<Tfcontabiliza>([&](Tfcontabiliza *w) {
            QTableView *g = w->grilla(false);
            ClientDataSet &ds = w->core.local;
            w->activateWindow();
            g->setFocus();
            QTRY_VERIFY(QApplication::focusWidget() == g);
            // Both pickers go through the same steps. Each case gives the cell's column, the
            // dataset field behind it, the text typed, the value expected and a function that
            // prepares the choice.
            const struct
            {
                int columna;
                QString campo, tecleado, elegido;
                std::function<void()> elija;
            } casos[] = {
                {0, QStringLiteral("CNDE_CUENTA"), QStringLiteral("?22"), QStringLiteral("220505"),
                 [] { cuando_abra<Tfcuentas>([](Tfcuentas *) { fdmcnt->cuenta_elegida = QStringLiteral("220505"); }); }},
                {1, QStringLiteral("CNDE_TERC"), QStringLiteral("?"), QStringLiteral("900555111"),
                 [] { cuando_abra<Tfterceros>([](Tfterceros *) { fdmter->nit_seleccionado = QStringLiteral("900555111"); }); }},
            };
            g->setCurrentIndex(g->model()->index(2, 0));
            for (const auto &c : casos) {
                // The choice must be ready before the "?" is typed, since the picker opens while
                // that key entry is still being handled. It is made by writing the data module
                // field in which a picker leaves its result.
                c.elija();
                escriba(g, c.columna, c.tecleado);
                // Retried, because the chosen value reaches the line only after the picker has
                // closed and events have run.
                QTRY_COMPARE(ds.text(c.campo), c.elegido);
                QApplication::processEvents();
                // The dataset alone is not enough: the grid's model must already give the new
                // value for the cell.
                QCOMPARE(g->model()->index(2, c.columna).data().toString(), c.elegido);
                QLineEdit *abierto = nullptr;
                for (QLineEdit *e : g->findChildren<QLineEdit *>())
                    if (e->isVisible()) abierto = e;
                // An editor may or may not be open at this point. If one is, it must show the
                // chosen value, not the "?22" that was typed, or storing it would undo the choice.
                QVERIFY2(!abierto || abierto->text() == c.elegido, qPrintable(abierto ? abierto->text() : QString()));
                QTRY_VERIFY(QApplication::focusWidget() == g);
                QCOMPARE(g->currentIndex(), g->model()->index(2, c.columna));
            }
            dialogs->answers = {DialogService::Yes};
            w->setFocus();
            tecla(w, Qt::Key_Escape);
            visto = true;
        });
        Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 3, 10));
        QVERIFY(visto);
    }

    void caja_de_rechazo_devuelve_la_celda()
    {
        // A cell's refusal shown in a real box: while it is up the cell's editor loses the window and
        // is closed; once it is answered the keyboard is on the grid again, not on the header.
        fdm->Velmora.execute(QStringLiteral("UPDATE INTERFAZ_INVENTARIO SET ININ_CONFIRMAR = 'S' WHERE ININ_ID = 1"));
        // Picks an account that has others beneath it: its code is the beginning of a longer one,
        // as 2408 is of 240810. The review refuses such accounts for a movement.
        const QString padre = fdm->Velmora.scalar(QStringLiteral("SELECT MIN(C.CUEN_COD) FROM CUENTAS C WHERE EXISTS "
                                                                 "(SELECT 1 FROM CUENTAS H WHERE H.CUEN_COD STARTING WITH C.CUEN_COD "
                                                                 "AND H.CUEN_COD <> C.CUEN_COD) AND CHAR_LENGTH(C.CUEN_COD) >= 4"))
                                  .toString();
        QVERIFY(!padre.isEmpty());
        bool visto = false;
        cuando_abra<Tfcontabiliza>([&](Tfcontabiliza *w) {
            QTableView *g = w->grilla(false);
            w->activateWindow();
            g->setFocus();
            QTRY_VERIFY(QApplication::focusWidget() == g);
            g->setCurrentIndex(g->model()->index(2, 0));
            // The recording service answers without a window, so focus would never leave the grid.
            // The real one is installed just for this entry; the previous one is kept in anterior,
            // because the test goes on using it through dialogs.
            auto anterior = DialogService::install(std::make_unique<QtDialogService>());
            QString caja;
            // Registered before typing, since the box blocks inside escriba until it is answered.
            cuando_abra<QMessageBox>([&](QMessageBox *b) { caja = b->text(); });
            escriba(g, 0, padre);
            // Must be put back before the answer for Escape is prepared, or the closing question
            // would open a real box and ignore that answer.
            DialogService::install(std::move(anterior));
            QVERIFY2(caja.contains(QStringLiteral("auxiliares")), qPrintable(caja));
            // The keyboard may be on the grid itself or on an editor inside it; both count as
            // being back in the cell.
            QTRY_VERIFY(QApplication::focusWidget() == g || g->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(g->currentIndex().column(), 0);
            dialogs->answers = {DialogService::Yes};
            w->setFocus();
            tecla(w, Qt::Key_Escape);
            visto = true;
        });
        Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 3, 10));
        QVERIFY(visto);
    }

    // With no review asked and both books in balance, the window closes without any key or
    // message, and the call returns the number of the stored voucher.
    void se_confirma_sola_cuando_cuadra()
    {
        const int consec = Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 3, 10));
        QVERIFY(consec > 0);
        QVERIFY(dialogs->texts().isEmpty());
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = ?"), {consec}).toInt(), 3);
    }

    void niif_descuadrado_queda_abierta_en_niif()
    {
        // No review asked, but the NIIF book lacks its VAT line: the person corrects it by keys.
        fdm->Velmora.execute(QStringLiteral("UPDATE INTERFAZ_INVENTARIO_NIIF SET ININ_IVAV = 'N' WHERE ININ_ID = 1"));
        // With "NO", Escape may not discard the voucher, so the only way out of this window is to
        // save it.
        config(QStringLiteral("PERMITIR CERRAR LA VENTANA DE CONTABILIZACION SIN GRABAR EL COMPROBANTE"),
               QStringLiteral("NO"));
        bool visto = false;
        cuando_abra<Tfcontabiliza>([&](Tfcontabiliza *w) {
            // The window first tries to confirm by itself, driven by this timer. Waiting until it
            // stops makes sure the attempt has been made and refused before the message is
            // checked.
            QTRY_VERIFY(!w->temporizador()->isActive());
            QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No puede grabar un comprobante NIIF descuadrado")});
            // Page 1 is the NIIF book: the window turns to the page that needs correcting.
            QCOMPARE(w->paginas()->currentIndex(), 1);
            QTableView *g = w->grilla(true);
            g->setFocus();
            // Esc cannot leave without saving.
            tecla(g, Qt::Key_Escape);
            QCOMPARE(dialogs->texts().last(), QStringLiteral("Es necesario grabar el comprobante para poder cerrar"));
            QVERIFY(w->isVisible());
            // "?" on a stored line and nothing chosen in the picker: the line keeps its account.
            w->core.elegir_cuenta = [](bool, const QString &) { return QString(); };
            g->setCurrentIndex(g->model()->index(0, 0));
            const QString antes = w->core.niif.text(QStringLiteral("CNDE_CUENTA"));
            QVERIFY(!antes.isEmpty());
            escriba(g, 0, QStringLiteral("?1435"));
            QCOMPARE(w->core.niif.text(QStringLiteral("CNDE_CUENTA")), antes);
            // A new line: the VAT account, its third party, and F5 balances it.
            tecla(g, Qt::Key_Insert);
            // Two lines were stored, as the VAT line is missing, and Insert adds the third.
            QCOMPARE(g->model()->rowCount(), 3);
            escriba(g, 0, QStringLiteral("240810"));
            QCOMPARE(w->core.niif.text(QStringLiteral("CNDE_CUENTA")), QStringLiteral("240810"));
            // NIIF lines are numbered above 100000, so the third is 100003. The cancelled review
            // test uses the same limit to pick out the local lines.
            QCOMPARE(w->core.niif.value(QStringLiteral("CNDE_ITEM")).toInt(), 100003);
            // Prepared before the NIT is typed, because the question comes up while the cell is
            // being stored.
            dialogs->answers = {DialogService::Yes}; // third party not registered: create it
            escriba(g, 1, QStringLiteral("900123456"));
            tecla(g, Qt::Key_F5);
            // F5 puts the missing difference on the current line: debits stood at 1,000,000
            // against credits of 1,190,000, so it enters 190,000 as a debit.
            QCOMPARE(w->core.niif.value(QStringLiteral("CNDE_DEBITOS")).toDouble(), 190000.0);
            QCOMPARE(w->sumas_texto(true), QStringLiteral("Débitos: 1,190,000.00   Créditos: 1,190,000.00"));
            foto(w, QStringLiteral("contabiliza.png"));
            tecla(g, Qt::Key_F2);
            visto = true;
        });
        const int consec = Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 3, 10));
        QVERIFY(visto);
        QVERIFY(consec > 0);
        // Read from the stored voucher, to show that the line added by hand was saved with the
        // other two.
        const QVariantList n = fdm->Velmora.selectRow(
            QStringLiteral("SELECT SUM(CODE_DEBITO), SUM(CODE_CREDITO), COUNT(*) FROM COMPROBANTE_DETALLE_NIIF WHERE "
                           "ENCO_CONSEC = ?"),
            {consec});
        QCOMPARE(n, (QVariantList{1190000.0, 1190000.0, 3}));
    }

    // Cancelling must leave no trace: no voucher, the prepared lines as they were, and the person
    // told that the document is still to be posted.
    void revision_pedida_y_cancelada()
    {
        fdm->Velmora.execute(QStringLiteral("UPDATE INTERFAZ_INVENTARIO SET ININ_CONFIRMAR = 'S' WHERE ININ_ID = 1"));
        cuando_abra<Tfcontabiliza>([&](Tfcontabiliza *w) {
            // When a review is asked for, the timer that confirms on its own must not be running,
            // or the window could close while someone is reading it.
            QVERIFY(!w->temporizador()->isActive());
            QCOMPARE(w->paginas()->currentIndex(), 0);
            QCOMPARE(w->grilla(false)->model()->rowCount(), 3);
            // Ties column 9 to the debit amount; escriba addresses cells by this number here and
            // in the double-click test.
            QCOMPARE(w->grilla(false)->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Débito"));
            // A changed amount, then Esc: asked, and nothing is kept.
            w->grilla(false)->setFocus();
            w->grilla(false)->setCurrentIndex(w->grilla(false)->model()->index(0, 0));
            escriba(w->grilla(false), 9, QStringLiteral("5"));
            QCOMPARE(w->core.local.value(QStringLiteral("CNDE_DEBITOS")).toDouble(), 5.0);
            dialogs->answers = {DialogService::Yes};
            w->setFocus();
            tecla(w, Qt::Key_Escape);
        });
        // 0 means that no voucher was stored; a saved one returns its positive number.
        QCOMPARE(Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 3, 10)), 0);
        QCOMPARE(dialogs->texts(), (QStringList{QStringLiteral("Desea salir del comprobante y perder los movimientos que no "
                                                           "ha grabado?"),
                                            QStringLiteral("El documento queda pendiente por contabilizar. Puede terminar "
                                                           "la contabilización desde la consulta del documento.")}));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO")).toInt(), 0);
        // The total is still 1,190,000 although a debit was changed to 5 on screen, so edits stay
        // in the window's own dataset until the voucher is saved.
        QCOMPARE(one(QStringLiteral("SELECT SUM(CNDE_DEBITOS) FROM CONTABILIZACION_DET WHERE CNDE_ITEM < 100000")).toDouble(),
                 1190000.0);
    }

    // Covers both outcomes of leaving a line by double click: if the line is refused, the picker
    // must not open; if it is accepted, the picker must work on the clicked line and not on the
    // one just left.
    void doble_clic_en_otra_linea_mientras_se_edita()
    {
        fdm->Velmora.execute(QStringLiteral("UPDATE INTERFAZ_INVENTARIO SET ININ_CONFIRMAR = 'S' WHERE ININ_ID = 1"));
        bool visto = false;
        cuando_abra<Tfcontabiliza>([&](Tfcontabiliza *w) {
            QTableView *g = w->grilla(false);
            ClientDataSet &ds = w->core.local;
            g->setFocus();
            QStringList pedidas;
            // Stands in for the picker and notes each search text. An empty list later proves that
            // it was never called, and its empty result leaves the account as it was.
            w->core.elegir_cuenta = [&pedidas](bool, const QString &buscar) {
                pedidas << buscar;
                return QString();
            };
            // A person's double click: a press and release, then the double-click press.
            auto doble_clic = [g](int fila) {
                const QRect celda = g->visualRect(g->model()->index(fila, 0));
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celda.center());
                QApplication::processEvents();
            };
            auto cuenta = [&ds](int fila) {
                return ds.storedValue(fila, ds.fieldIndex(QStringLiteral("CNDE_CUENTA"))).toString();
            };
            const QString cuenta0 = cuenta(0), cuenta1 = cuenta(1);

            // Leaving line 0 is refused (no account): it stays in edit, nothing is picked for it.
            g->setCurrentIndex(g->model()->index(0, 0));
            ds.setRecNo(0);
            ds.edit();
            ds.setValue(QStringLiteral("CNDE_CUENTA"), QString());
            doble_clic(1);
            QVERIFY(!dialogs->texts().isEmpty());
            // A double click is made of several mouse events and each may try to leave the line,
            // so the number of messages is left open; only their text is fixed.
            for (const QString &t : dialogs->texts()) QCOMPARE(t, QStringLiteral("Debe indicar una cuenta para el movimiento."));
            QVERIFY(pedidas.isEmpty());
            QCOMPARE(ds.state(), ClientDataSet::Edit);
            QCOMPARE(ds.recNo(), 0);
            QCOMPARE(ds.text(QStringLiteral("CNDE_CUENTA")), QString());

            // Line 0 mended and typed: the double click stores it and picks for line 1.
            ds.setValue(QStringLiteral("CNDE_CUENTA"), cuenta0);
            // Return stores the cell but not the line, which is why the dataset is still out of
            // Browse afterwards. Storing the line is left to the double click.
            escriba(g, 9, QStringLiteral("5"));
            QVERIFY(ds.state() != ClientDataSet::Browse);
            doble_clic(1);
            // Called once, with the account of the clicked line as the search text. Had it opened
            // before the move, cuenta0 would be here instead.
            QCOMPARE(pedidas, QStringList{cuenta1});
            QCOMPARE(cuenta(0), cuenta0);
            // The 5 typed before is now in the stored row, so moving away saved the line and did
            // not cancel it.
            QCOMPARE(ds.storedValue(0, ds.fieldIndex(QStringLiteral("CNDE_DEBITOS"))).toDouble(), 5.0);
            QCOMPARE(ds.recNo(), 1);
            QCOMPARE(ds.text(QStringLiteral("CNDE_CUENTA")), cuenta1);
            visto = true;
            dialogs->answers = {DialogService::Yes};
            w->setFocus();
            tecla(w, Qt::Key_Escape);
        });
        Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 3, 10));
        QVERIFY(visto);
    }

    void plantilla_en_la_revision()
    {
        fdm->Velmora.execute(QStringLiteral("UPDATE INTERFAZ_INVENTARIO SET ININ_CONFIRMAR = 'S' WHERE ININ_ID = 1"));
        bool visto = false;
        cuando_abra<Tfcontabiliza>([&](Tfcontabiliza *w) {
            QTableView *g = w->grilla(false);
            g->setFocus();
            // F9: the template search opens with the voucher's type; Enter takes its first template.
            cuando_abra<Tfbuscplantilla>([&](Tfbuscplantilla *b) {
                QCOMPARE(b->tipo(), QStringLiteral("CI"));
                QCOMPARE(b->grilla()->model()->rowCount(), 1);
                // Answers the warning that the lines already entered will be lost, which comes up
                // when Enter takes the template.
                dialogs->answers = {DialogService::Yes};
                tecla(b->grilla(), Qt::Key_Return);
            });
            tecla(g, Qt::Key_F9);
            QCOMPARE(dialogs->texts().last(), QStringLiteral("Al traer la plantilla perderá los movimientos digitados en el "
                                                         "comprobante, Continuar?"));
            // The template's two lines replace the three of the document instead of being added to
            // them.
            QCOMPARE(g->model()->rowCount(), 2);
            QCOMPARE(w->core.local.text(QStringLiteral("CNDE_CUENTA")), QStringLiteral("110505"));
            QCOMPARE(w->core.niif.recordCount(), 3); // the other page keeps its lines
            tecla(g, Qt::Key_F2);
            visto = true;
        });
        const int consec = Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 3, 10));
        QVERIFY(visto);
        QVERIFY(consec > 0);
        QCOMPARE(one(QStringLiteral("SELECT ENCO_CONCEPTO FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {consec}).toString(),
                 QStringLiteral("COMPRA DE MERCANCIA DE CONTADO"));
        // The debits saved are the template's 100,000, not the document's 1,190,000.
        QCOMPARE(one(QStringLiteral("SELECT SUM(CODE_DEBITO) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"), {consec}).toDouble(),
                 100000.0);
    }

    void elector_de_interfaz()
    {
        Tfpreginterfaz d;
        // Pairs of interface id and name. Down moves from 4 to 9, so the accepted result must be
        // the id 9 and not the row number.
        d.asigne({{4, QStringLiteral("PRIMERA")}, {9, QStringLiteral("SEGUNDA")}});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        tecla(d.grilla(), Qt::Key_Down);
        tecla(d.grilla(), Qt::Key_F2);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.elegido(), 9);

        // A second interface for the same document type and prefix, so that there is something to
        // choose between and the chooser opens.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO INTERFAZ_INVENTARIO (ININ_ID, TIDO_COD, PREF_PRE, ININ_NOMBRE, "
                                            "TICO_COD, PRCO_PREF) VALUES (5, 990, 'DM', 'OTRA', 'CI', '02')"));
        cuando_abra<Tfpreginterfaz>([](Tfpreginterfaz *w) { tecla(w->grilla(), Qt::Key_Escape); });
        // Escape gives 0, which callers must read as no interface chosen; it is not an id.
        QCOMPARE(Tcontabilizacion::abre_interfaz_inventario(990, QStringLiteral("DM"), true), 0);
        cuando_abra<Tfpreginterfaz>([](Tfpreginterfaz *w) {
            tecla(w->grilla(), Qt::Key_Down);
            tecla(w->grilla(), Qt::Key_Return);
        });
        QCOMPARE(Tcontabilizacion::abre_interfaz_inventario(990, QStringLiteral("DM"), true), 5);
    }

    void selectores_de_cuentas()
    {
        // Both values are messages to the next picker and must be set before it is constructed.
        // The constructor uses them up, as the checks below show, so a later picker does not open
        // in selection mode by accident.
        fdm->seleccion_modal = true;
        cnt->cuenta_buscar = QStringLiteral("2408");
        Tfcuentas local;
        QVERIFY(!fdm->seleccion_modal);
        QVERIFY(cnt->cuenta_buscar.isEmpty());
        // While choosing an account, the button for deleting one is not offered.
        QVERIFY(local.boton_eliminar()->isHidden());
        local.show();
        QVERIFY(QTest::qWaitForWindowExposed(&local));
        QCOMPARE(local.core.lista.text(QStringLiteral("CUEN_COD")), QStringLiteral("2408"));
        // The list opened on 2408, so one step down lands on 240810, its first account beneath.
        tecla(local.grilla(), Qt::Key_Down);
        tecla(local.grilla(), Qt::Key_Return);
        QCOMPARE(local.result(), int(QDialog::Accepted));
        QCOMPARE(cnt->cuenta_elegida, QStringLiteral("240810"));

        // The NIIF list positions on an exact code only, and lists active accounts.
        cnt->cuenta_elegida.clear();
        // Set again because the first picker cleared it; without this the NIIF list would not open
        // to choose an account.
        fdm->seleccion_modal = true;
        cnt->cuenta_buscar = QStringLiteral("2408");
        Tfcuentasniif niif;
        QCOMPARE(niif.core.lista.text(QStringLiteral("CUEN_COD")), QStringLiteral("2408"));
        QVERIFY(!niif.core.lista.locate(QStringLiteral("CUEN_COD"), QStringLiteral("613595")));
        // The radio buttons are found by their order in the form, so adding one or moving them
        // changes which search this selects.
        niif.findChildren<QRadioButton *>().at(1)->setChecked(true); // search in the name, case ignored
        niif.texto()->setText(QStringLiteral("mercancias"));
        niif.buscar();
        QCOMPARE(niif.core.lista.recordCount(), 4); // with the imports' goods in transit
        niif.show();
        QVERIFY(QTest::qWaitForWindowExposed(&niif));
        foto(&niif, QStringLiteral("cuentasniif.png"));
        // The shared grid: its popup saves the selection as "Cuentasniif"; "Habilitar filtros"
        // shows the filter row.
        QVERIFY(niif.grilla()->popup()->findChild<QAction *>(QStringLiteral("guardar")));
        QCOMPARE(niif.grilla()->property("nombre_archivo").toString(), QStringLiteral("Cuentasniif"));
        niif.findChild<QCheckBox *>(QStringLiteral("filtros"))->setChecked(true);
        QVERIFY(niif.grilla()->filtrosVisibles());
        niif.findChild<QCheckBox *>(QStringLiteral("filtros"))->setChecked(false);
        // The flags are check boxes: 613505 asks for a centre, not for a third party.
        QCOMPARE(niif.grilla()->model()->index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(niif.grilla()->model()->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        tecla(niif.grilla(), Qt::Key_Return);
        QCOMPARE(cnt->cuenta_elegida, QStringLiteral("613505"));
        // Tells the caller which chart the code came from, as the local and the NIIF picker leave
        // their choice in the same field.
        QVERIFY(cnt->eleccion_niif);
    }

    void cuenta_nueva_desde_la_validacion()
    {
        // A code that does not exist, answered Yes: the new-account form opens with it.
        dialogs->answers = {DialogService::Yes};
        // Returns true while the form is still open, so the form does not block here and the test
        // can drive it directly instead of through cuando_abra.
        QVERIFY(cnt->valide_cuenta(QStringLiteral("14351001")));
        Tfnvacuenta *f = nullptr;
        // The call gives back no pointer to the form it opened, so it is looked for among the
        // application's top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *n = qobject_cast<Tfnvacuenta *>(w)) f = n;
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCOMPARE(f->codigo()->text(), QStringLiteral("14351001"));
        // Opening the form is not a choice: no account counts as chosen until one has been created
        // or picked.
        QVERIFY(cnt->cuenta_elegida.isEmpty());
        QTest::keyClicks(f->nombre(), QStringLiteral("MERCANCIA EN TRANSITO"));
        foto(f, QStringLiteral("nvacuenta.png"));
        QTest::keyClick(f, Qt::Key_F2);
        QCOMPARE(one(QStringLiteral("SELECT CUEN_NOM FROM CUENTAS WHERE CUEN_COD = '14351001'")).toString(),
                 QStringLiteral("MERCANCIA EN TRANSITO"));
        QVERIFY(f->codigo()->text().isEmpty()); // ready for the next account
        // Saving empties the form but leaves it open, so it has to be closed here, with an event
        // pass to finish the closing before cleanup.
        QTest::keyClick(f, Qt::Key_Escape);
        QApplication::processEvents();
    }
};

// Needs a full QApplication, unlike a test without windows, because the slots create widgets and
// send them keys and clicks.
QTEST_MAIN(TstContabiliza)
#include "tst_contabiliza.moc"
