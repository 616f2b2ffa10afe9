// The customer inquiry windows offscreen inside the main window: the hub in consultation mode
// opening the statement and the movements with its keys, the statement's payments, history chart,
// note and orders, the causation's annulment with a reason, and the hub as a picker.

#include "tests/support/entorno.h"
#include "parties/busqclientes.h"
#include "parties/cartcliente.h"
#include "parties/causacredito.h"
#include "parties/dmter.h"
#include "parties/ui/buscclie.h"
#include "parties/ui/cartcliente.h"
#include "parties/ui/causacredito.h"
#include "parties/ui/docsventacliente.h"
#include "parties/ui/histcartera.h"
#include "parties/ui/movcliente.h"
#include "parties/ui/notascliente.h"
#include "payables/dmcja.h"
#include "receivables/dmcar.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/tablagrafico.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAction>
#include <QMenu>
#include <QtTest>

// Each case runs against a fresh demo environment and a real main window, both built by init and
// torn down by cleanup. A case hands a window its input through fields of the shared modules fdm
// and fdmter, which must be set before the window opens. It then opens the window by class name,
// drives it with keys and buttons, and finds any further windows among the MDI children. Outcomes
// are read from the widgets, from the recorded dialog texts and, for what was stored, from the
// database by SQL.
class TstVentanasCartera : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcar> car;
    // Members are destroyed in reverse order of declaration, so keeping the data modules above
    // ventana means the window goes before them even without cleanup's resets.
    std::unique_ptr<Tfdmcja> cja;
    std::unique_ptr<Tfprincipal> ventana;

    // Opens a window the way the program does, by its registered class name, and returns it typed.
    // T has to match clase, because the cast gives null for any other class.
    template <class T> T *abra(const char *clase)
    {
        QWidget *w = WindowRegistry::instance().create(QLatin1String(clase), ventana->area());
        auto *t = qobject_cast<T *>(w);
        // QVERIFY expands to a plain return, which a function returning T* can't contain, hence
        // the lambda. A failed check is recorded but leaves only the lambda: abra goes on and
        // returns null.
        [&] { QVERIFY(t); }();
        Ventanas::muestre_hija(ventana->area(), w);
        return t;
    }
    // Finds a window that the code under test opened by itself. It returns the first child of type
    // T, or null when there is none, so the cases also use it to prove that a window has closed.
    template <class T> T *abierta()
    {
        for (QMdiSubWindow *s : ventana->area()->subWindowList())
            if (auto *t = qobject_cast<T *>(s->widget())) return t;
        return nullptr;
    }
    // Saves a picture of the whole main window when VELMORA_CAPTURAS names a folder; with the
    // variable unset or empty it does nothing, so ordinary runs write no files.
    void captura(const QString &nombre)
    {
        const QByteArray dir = qgetenv("VELMORA_CAPTURAS");
        if (!dir.isEmpty()) ventana->grab().save(QString::fromLocal8Bit(dir) + "/" + nombre + ".png");
    }
    // Leaves the grid's cursor on the row whose field equals v, so that a key sent next acts on
    // that document.
    static void ubique(DbGrid *g, const char *campo, const QVariant &v)
    {
        ClientDataSet *ds = g->dataSet();
        const int c = ds->fieldIndex(QLatin1String(campo));
        // The cursor really moves to each row, because filaActual supplies the dataset row for the
        // current one; the view's row number r is not used to read the dataset.
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            g->setCurrentIndex(g->model()->index(r, 0));
            if (ds->rowValue(g->filaActual(), c) == v) return;
        }
        // QFAIL returns from this helper only. The calling case carries on with the cursor on the
        // last row tried, so later failures in it may just follow from this one.
        QFAIL("row not found");
    }

private slots:
    void init()
    {
        // The order matters: the environment comes first, arranque next, then the data modules,
        // and last the window, which is built on core.
        env = std::make_unique<TestEnv>(5);
        arranque(QStringLiteral("ADMIN"), 0);
        fdm->usuario = QStringLiteral("ADMIN");
        ter = std::make_unique<Tfdmter>();
        car = std::make_unique<Tfdmcar>();
        cja = std::make_unique<Tfdmcja>();
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        // Drops whatever was said during startup, so that counts and answers belong to the case
        // alone.
        dialogs->clear();
    }
    void cleanup()
    {
        // Teardown runs opposite to init: the window first, then the modules, then the
        // environment.
        ventana.reset();
        cja.reset();
        car.reset();
        cierre_entorno();
    }

    void registered()
    {
        // Windows are created from these strings at run time, so a missing registration would not
        // show when building. The second argument of QVERIFY2 puts the missing class in the
        // failure message.
        for (const char *c : {"Tfbuscclie", "Tfcartcliente", "Tfmovcliente", "Tfabonoscli", "Tfhistcartera", "Tfvtasanualesc",
                              "Tfdocvtaxcli", "Tfdocxcliente", "Tffaltadoc", "Tfconscausacredito", "Tfnotascliente",
                              "Tfbuscnotas", "Tfmodnotacliente"})
            QVERIFY2(WindowRegistry::instance().contains(QLatin1String(c)), c);
    }

    // The orders of a customer: a child window of its own size, placed with its own allowances,
    // listing the year up to today.
    void ordersOfACustomerWindow()
    {
        // Both values are parameters for the window about to open. It must empty them while
        // opening, as checked below, or the next window would find them still set.
        fdm->tipo_destino = QStringLiteral("34");
        fdmter->nit_consulta = QStringLiteral("900555111");
        auto *d = abra<Tfdocvtaxcli>("Tfdocvtaxcli");
        QVERIFY(fdm->tipo_destino.isEmpty() && fdmter->nit_consulta.isEmpty());
        QCOMPARE(d->size(), QSize(790, 290));
        auto *sub = qobject_cast<QMdiSubWindow *>(d->parentWidget());
        QVERIFY(sub);
        // The expected corner is computed from the current viewport and window sizes instead of
        // being written as numbers, since the room left inside the main window can vary.
        QCOMPARE(sub->geometry().topLeft(),
                 Ventanas::geometria_fija(ventana->area()->viewport()->size(), sub->size(), 130, 140).topLeft());
        // The start is 365 days back, not the same date last year: 2025/06/30 gives 2024/06/30,
        // but 2024/12/31 gives 2024/01/01, as 2024 is a leap year.
        QCOMPARE(d->findChild<QLabel *>("desde")->text(), fdm->hoy().addDays(-365).toString("yyyy/MM/dd"));
        QVERIFY(!d->findChild<QPushButton *>("Seleccionar"));
    }

    void hubToStatementAndMovements()
    {
        // Set before opening, since the hub must come up with its select button hidden;
        // hubAsPicker leaves the flag alone and expects the button visible.
        fdm->modo_consulta = true;
        auto *b = abra<Tfbuscclie>("Tfbuscclie");
        QVERIFY(!b->findChild<QPushButton *>("Selecciona")->isVisible());
        // Each activation puts the cursor on the name column of its row.
        QTRY_COMPARE(b->grid()->currentIndex().column(), 2);
        // Moves to row 1, column 0, then raises the activation signal by hand: the column must
        // return to 2 while the row stays at 1.
        b->grid()->setCurrentIndex(b->grid()->model()->index(1, 0));
        emit qobject_cast<QMdiSubWindow *>(b->parentWidget())->aboutToActivate();
        QCOMPARE(b->grid()->currentIndex().column(), 2);
        QCOMPARE(b->grid()->currentIndex().row(), 1);
        QLineEdit *s = b->busqueda();
        s->setFocus();
        QTest::keyClicks(s, "fe");
        // The search runs some time after the last key. A fixed wait is needed here because the
        // expected result is that nothing changes, which a retrying check would accept at once.
        QTest::qWait(1300);
        const int todos = b->grid()->model()->rowCount();
        QVERIFY(todos > 3); // two characters never query
        // Completes the word to "ferreteria" in the same box, long enough to query, and one
        // customer remains.
        QTest::keyClicks(s, "rreteria");
        QTest::qWait(1300);
        QCOMPARE(b->grid()->model()->rowCount(), 1);
        // The navigator under the grid moves the cursor and reads the rows again.
        auto *nav = b->findChild<QWidget *>("navegador");
        QVERIFY(nav && nav->findChild<QToolButton *>("Primero") && nav->findChild<QToolButton *>("Último"));
        QVERIFY(!nav->findChild<QToolButton *>("Insertar"));
        // The phone is changed directly in the database, so the grid can show it only if Refrescar
        // really reads again. The single row afterwards shows that the search still applies.
        fdm->Velmora.execute(QStringLiteral("UPDATE TERCEROS SET TERC_TEL = '604 0000000' WHERE TERC_NIT = '900555111'"));
        nav->findChild<QToolButton *>("Refrescar")->click();
        QCOMPARE(b->grid()->model()->rowCount(), 1);
        QCOMPARE(b->grid()->model()->index(0, 7).data().toString(), QStringLiteral("604 0000000"));
        b->grid()->setFocus();
        b->grid()->setCurrentIndex(b->grid()->model()->index(0, 0));
        QTest::keyClick(b->grid(), Qt::Key_F8);
        auto *c = abierta<Tfcartcliente>();
        QVERIFY(c);
        QCOMPARE(c->grid()->model()->rowCount(), 9);
        QVERIFY(c->grid()->verticalHeader()->isVisible()); // rows numbered
        QCOMPARE(c->grid()->model()->headerData(0, Qt::Vertical).toInt(), 1);
        QVERIFY(!c->findChild<QPushButton *>("Seleciona")->isVisible()); // consultation mode
        QCOMPARE(c->findChild<QLabel *>("disponible")->text(), QStringLiteral("45,775,000.00"));
        captura("cartcliente");
        // F8: the payments of invoice 79001.
        ubique(c->grid(), "ID", 79001);
        QTest::keyClick(c->grid(), Qt::Key_F8);
        auto *a = abierta<Tfabonoscli>();
        QVERIFY(a);
        QCOMPARE(a->grid()->model()->rowCount(), 1);
        Ventanas::cierre(a);
        // "Histórico": the table, then the chart.
        c->findChild<QPushButton *>("Historico")->click();
        auto *h = abierta<Tfhistcartera>();
        QVERIFY(h);
        QVERIFY(h->vista()->grilla()->model()->rowCount() > 2);
        // The table: the balance column under the cursor, a navigator, a menu that saves as
        // "histocartera" and prints nothing.
        QTRY_COMPARE(h->vista()->grilla()->currentIndex().column(), 1);
        QVERIFY(h->findChild<QWidget *>("navegador")->isVisible());
        QCOMPARE(h->vista()->grilla()->property("nombre_archivo").toString(), QStringLiteral("histocartera"));
        QVERIFY(!h->vista()->grilla()->popup()->findChild<QAction *>("preliminar")->isVisible());
        QCOMPARE(h->findChild<QPushButton *>("Historico")->text(), QStringLiteral("Histórico"));
        // One button switches both ways, and its caption tells them apart: "Histórico" while the
        // table shows, "F5:Tabla" while the chart does. The navigator belongs to the table and
        // hides with it.
        h->findChild<QPushButton *>("Historico")->click();
        QVERIFY(!h->findChild<QWidget *>("navegador")->isVisible());
        QVERIFY(h->vista()->graficoVisible());
        QCOMPARE(h->findChild<QPushButton *>("Historico")->text(), QStringLiteral("F5:Tabla"));
        QVERIFY(h->vista()->puntos() > 2);
        captura("histcartera");
        Ventanas::cierre(h);
        // F9: a note for the document under the cursor, already resolved.
        ubique(c->grid(), "ID", 79003);
        QTest::keyClick(c->grid(), Qt::Key_F9);
        auto *n = abierta<Tfnotascliente>();
        QVERIFY(n);
        QTRY_COMPARE(n->documento()->text(), QStringLiteral("FE00090003"));
        auto *mensaje = n->findChild<QPlainTextEdit *>("mensaje");
        mensaje->setFocus();
        QTest::keyClicks(mensaje, QStringLiteral("ABONARA EL SALDO"));
        // Enter leaves the message for the next field and adds no line to it.
        QTest::keyClick(mensaje, Qt::Key_Return);
        QCOMPARE(mensaje->toPlainText(), QStringLiteral("ABONARA EL SALDO"));
        QVERIFY(!mensaje->hasFocus());
        // F2 goes to the window, not to the message box, and saves the note. The window may close
        // a little later, hence the retrying check.
        QTest::keyClick(n, Qt::Key_F2);
        QTRY_VERIFY(!abierta<Tfnotascliente>());
        // The note must be stored under the document's internal ID, 79003, although the window
        // shows its number, FE00090003.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT NOCL_IDDOC FROM NOTAS_CLIENTES WHERE NOCL_TEXTO = 'ABONARA EL SALDO'")).toInt(), 79003);
        Ventanas::cierre(c);
        // Back on the hub, its activation puts the cursor in the search box, as its setting
        // says, though the statement was opened from the grid.
        QTRY_VERIFY(b->busqueda()->hasFocus());
        // Lets pending events run and checks again, to catch a late focus change that would send
        // the cursor back to the grid.
        QTest::qWait(50);
        QVERIFY(b->busqueda()->hasFocus());
        // F9 on the hub: movements of the month.
        b->grid()->setFocus();
        QTest::keyClick(b->grid(), Qt::Key_F9);
        auto *m = abierta<Tfmovcliente>();
        QVERIFY(m);
        QVERIFY(m->grid()->verticalHeader()->isVisible()); // rows numbered
        QVERIFY(m->findChild<QLabel *>("final")->text() == QStringLiteral("4,225,000.00"));
        // "F5:Actualizar" (a button taking no focus) while a date is still being typed: an
        // impossible date is refused with its message and the period stays; a good one is the
        // period it queries.
        auto *desde = m->findChild<CampoFecha *>(QStringLiteral("desde"));
        const QDate antes = desde->date();
        const QString inicial = m->findChild<QLabel *>("inicial")->text();
        desde->setFocus();
        desde->selectAll();
        QTest::keyClicks(desde, "2026/02/31");
        const int avisos = dialogs->texts().size();
        // click() moves no focus, so the date field never gets the focus loss that would normally
        // settle its text; the query has to settle it. February 31 therefore adds exactly one
        // message and restores the old date.
        m->findChild<QPushButton *>("Actualizar")->click();
        QCOMPARE(dialogs->texts().size(), avisos + 1);
        QCOMPARE(desde->date(), antes);
        QCOMPARE(desde->text(), antes.toString(QStringLiteral("yyyy/MM/dd")));
        const QDate enero(antes.year(), 1, 1);
        desde->setFocus();
        desde->selectAll();
        QTest::keyClicks(desde, enero.toString(QStringLiteral("yyyy/MM/dd")));
        m->findChild<QPushButton *>("Actualizar")->click();
        QCOMPARE(desde->date(), enero);
        // A different start date brings a different opening balance, which proves that the query
        // ran and not just that the field accepted the date.
        QVERIFY(m->findChild<QLabel *>("inicial")->text() != inicial);
    }

    void causationAnnulledWithReason()
    {
        env->companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = 'ESTABLECER CONTROL DEL PORQUE SE ANULAN LOS DOCUMENTOS'"));
        // The setting was changed by SQL, so fdm has to load its configuration again before the
        // window relies on it.
        fdm->cargue_configuracion();
        // The document to show is passed in the slot for type 48, the same type the audit query
        // below filters by.
        fdm->id_documento_slot(48) = QStringLiteral("79803");
        auto *w = abra<Tfconscausacredito>("Tfconscausacredito");
        QCOMPARE(w->findChild<QLineEdit *>("CRCA_ANULADO")->text(), QStringLiteral("NORMAL"));
        w->findChild<QPushButton *>("Anular")->click();
        QVERIFY(w->panel_razon()->isVisible());
        QTest::keyClicks(w->razon(), "CLIENTE PAGO DE CONTADO");
        // The answer is queued before the click, because the confirmation is asked and answered
        // while the click is still running.
        dialogs->answers = {DialogService::Yes};
        w->findChild<QPushButton *>("Continuar")->click();
        QVERIFY(!w->panel_razon()->isVisible());
        QCOMPARE(w->findChild<QLineEdit *>("CRCA_ANULADO")->text(), QStringLiteral("ANULADA"));
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT AUDI_RAZON FROM AUDITORIA WHERE TIDO_COD = 48 AND AUDI_OPER = 'A'")).toString(),
                 QStringLiteral("CLIENTE PAGO DE CONTADO"));
    }

    void hubAsPicker()
    {
        auto *b = abra<Tfbuscclie>("Tfbuscclie");
        QVERIFY(b->findChild<QPushButton *>("Selecciona")->isVisible());
        QTest::keyClicks(b->busqueda(), "construcciones");
        // Return searches at once, without the wait that typing needs, so the grid is already down
        // to the customer when the next Return picks it.
        QTest::keyClick(b->busqueda(), Qt::Key_Return);
        b->grid()->setFocus();
        QTest::keyClick(b->grid(), Qt::Key_Return);
        // The choice is handed back through fdmter, which outlives the window; the hub then closes
        // by itself.
        QCOMPARE(fdmter->nit_seleccionado, QStringLiteral("830037946"));
        QTRY_VERIFY(!abierta<Tfbuscclie>());
    }
};

// Supplies main with a QApplication and runs each private slot as a case, with init before and
// cleanup after. The .moc include is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TstVentanasCartera)
#include "tst_ventanascartera.moc"
