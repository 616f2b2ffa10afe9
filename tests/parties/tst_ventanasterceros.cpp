// The third-party windows offscreen inside the main window: search in both modes, new and change
// with their keys, the cities pick, the documents window with its PDF viewer.

#include "platform/visorpdf.h"
#include "tests/support/entorno.h"
#include "parties/busqterceros.h"
#include "shell/catalogo.h"
#include "parties/dmter.h"
#include "parties/edtercero.h"
#include "parties/ui/catalogos.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "parties/ui/docsterc.h"
#include "parties/ui/modtercero.h"
#include "parties/ui/nvotercero.h"
#include "parties/ui/terceros.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/principal.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "tests/parties/rutpdf.h"

// Drives the third-party windows with simulated keys and clicks inside a shown main window, then
// checks both what the widgets display and what reached the database. Each test starts from an
// environment built by init and taken down by cleanup. The windows talk to each other through
// shared fields: the mode flags in fdm are set before a window is opened, and a pick comes back in
// fdmter. Messages are collected in dialogs, where file choices are also queued before the click
// that asks for them. Closing and focus changes may finish in the event loop, so those checks are
// retried rather than made once.
class TstVentanasTerceros : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfprincipal> ventana;

    // Builds the window by its registered class name, as the application does, and shows it as a
    // child of the main window's area. The typed pointer lets a test reach the window's own
    // accessors.
    template <class T> T *abra(const char *clase)
    {
        QWidget *w = WindowRegistry::instance().create(QLatin1String(clase), ventana->area());
        auto *t = qobject_cast<T *>(w);
        // QVERIFY expands to a bare return, which does not compile in a function returning a
        // pointer, so it sits in a void lambda. A failed cast is recorded, but control stays in
        // abra.
        [&] { QVERIFY(t); }();
        Ventanas::muestre_hija(ventana->area(), w);
        return t;
    }
    // Returns the first open child whose widget is a T, or null when there is none, so the tests
    // use it both to fetch a window and to prove that it has closed.
    template <class T> T *ventana_abierta()
    {
        for (QMdiSubWindow *s : ventana->area()->subWindowList())
            if (auto *t = qobject_cast<T *>(s->widget())) return t;
        return nullptr;
    }
    // Does nothing unless the environment variable names a folder. The picture is of the whole
    // main window, not of the widget passed in.
    void captura(QWidget *w, const QString &nombre)
    {
        const QByteArray dir = qgetenv("VELMORA_CAPTURAS");
        if (dir.isEmpty()) return;
        QTest::qWait(400); // the PDF viewer renders its pages in the background
        ventana->grab().save(QString::fromLocal8Bit(dir) + "/" + nombre + ".png");
        Q_UNUSED(w);
    }
    // Selecting everything first makes the typed text replace the old value, and the closing
    // Return commits the field as a user would.
    void escriba(QLineEdit *e, const QString &t)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Searches the text in the search of third parties and picks the first row with the keys.
    static void elija(Tfterceros *b, const char *texto)
    {
        // The argument often comes straight from a cast, so null is checked here. A failure
        // returns from this helper alone, not from the calling test.
        QVERIFY(b);
        QTest::keyClicks(b->busqueda(), texto);
        QTest::keyClick(b->busqueda(), Qt::Key_Return);
        // Focus is set by hand so that the second Return reaches the rows without waiting for the
        // search to hand the keyboard over.
        b->grilla()->setFocus();
        QTest::keyClick(b->grilla(), Qt::Key_Return);
    }
    int cuenta(const QString &sql) { return fdm->Velmora.scalar(sql).toInt(); }

private slots:
    // Runs before each test. The order matters: arranque has to come before fdm and core are used,
    // and the main window is built on that core. Messages raised while starting are cleared last,
    // so a test sees just its own.
    void init()
    {
        env = std::make_unique<TestEnv>(5);
        arranque(QStringLiteral("ADMIN"), 0);
        fdm->usuario = QStringLiteral("ADMIN");
        ter = std::make_unique<Tfdmter>();
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        dialogs->clear();
    }
    // The main window goes first because it was built on the core and its children work with the
    // shared data that cierre_entorno closes.
    void cleanup()
    {
        ventana.reset();
        cierre_entorno();
    }

    void registered()
    {
        for (const char *c : {"Tfterceros", "Tfnvotercero", "Tfmodtercero", "Tfciudades", "Tfpaises", "Tfdocsterc", "Tfnvodocterc"})
            QVERIFY2(WindowRegistry::instance().contains(QLatin1String(c)), c);
    }

    void searchCreateAndChangeWithTheKeys()
    {
        // Set before the window opens: with the flag on, the search serves maintenance, showing
        // the state column 8 and hiding the pick button. pickModeHandsTheNitBack checks the
        // opposite.
        fdm->modo_consulta = true;
        auto *b = abra<Tfterceros>("Tfterceros");
        QVERIFY(b);
        QTableView *g = b->grilla();
        QVERIFY(!g->isColumnHidden(8));
        QVERIFY(!b->findChild<QPushButton *>("Selecciona")->isVisible());
        // Typing "ab" waits; Enter runs the search at once.
        QLineEdit *s = b->busqueda();
        s->setFocus();
        QTest::keyClicks(s, "ÑU");
        // The wait is longer than the search timer, so an unchanged list proves that two
        // characters do not start a query. The count also shows that the unfiltered list includes
        // inactive third parties.
        QTest::qWait(1300);
        QCOMPARE(g->model()->rowCount(), cuenta("SELECT COUNT(*) FROM TERCEROS"));
        QTest::keyClick(s, Qt::Key_Return);
        QCOMPARE(g->model()->rowCount(), 1);
        // Inactive third party drawn in red.
        QCOMPARE(g->model()->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        // Column 8 is a check box, so the state is read from the check role; unchecked goes with
        // the red name.
        QCOMPARE(g->model()->index(0, 8).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        s->clear();
        QTest::keyClicks(s, "ferreteria");
        QTest::qWait(1300); // the timer runs it
        QCOMPARE(g->model()->rowCount(), 1);
        QCOMPARE(g->model()->index(0, 0).data().toString(), QStringLiteral("900555111"));
        captura(b, "terceros");

        // F4 opens the change window on the current row.
        g->setFocus();
        // F4 acts on the current row, so a cell of it is made current first.
        g->setCurrentIndex(g->model()->index(0, 1));
        QTest::keyClick(g, Qt::Key_F4);
        auto *m = ventana_abierta<Tfmodtercero>();
        QVERIFY(m);
        QCOMPARE(m->linea("TERC_NIT")->text(), QStringLiteral("900555111"));
        QVERIFY(m->findChild<QPushButton *>("Grabar")->isEnabled());
        escriba(m->linea("TERC_CONTACTO"), "NUEVO CONTACTO");
        captura(m, "modtercero");
        m->setFocus();
        QTest::keyClick(m, Qt::Key_F2);
        QCOMPARE(fdm->Velmora.scalar("SELECT TERC_CONTACTO FROM TERCEROS WHERE TERC_NIT = '900555111'").toString(),
                 QStringLiteral("NUEVO CONTACTO"));
        // The address was not touched in the window. Finding its old value shows that saving one
        // edited field leaves this one as it was.
        QCOMPARE(fdm->Velmora.scalar("SELECT TERC_DIR FROM TERCEROS WHERE TERC_NIT = '900555111'").toString(),
                 QStringLiteral("CARRERA 52 # 10-33"));
        QTest::keyClick(m, Qt::Key_Escape);
        QTRY_VERIFY(!ventana_abierta<Tfmodtercero>());

        // F5: a person, with the check digit computed as the NIT is entered.
        QTest::keyClick(g, Qt::Key_F5);
        auto *n = ventana_abierta<Tfnvotercero>();
        QVERIFY(n);
        escriba(n->linea("TERC_NIT"), "1040123456");
        // The expected digit comes from the same function the application offers, so this checks
        // that the field is filled when the NIT is committed, not the arithmetic itself.
        QCOMPARE(n->linea("TERC_DV")->text(), QString::number(Tfdmter::dv("1040123456")));
        QVERIFY(n->linea("TERC_DV")->isReadOnly());
        auto *tipo = qobject_cast<QComboBox *>(n->editor("TERC_TIPOID"));
        QVERIFY(!n->linea("TERC_APELLIDO1")->isEnabled());
        tipo->setCurrentIndex(tipo->findData("N"));
        // setCurrentIndex called from code does not emit activated, which Qt sends for a user's
        // choice, so the signal is emitted by hand to make the window react.
        emit tipo->activated(tipo->currentIndex());
        QVERIFY(n->linea("TERC_APELLIDO1")->isEnabled());
        // Choosing a person enables the name parts and also moves the keyboard to the first
        // surname.
        QCOMPARE(QApplication::focusWidget(), n->linea("TERC_APELLIDO1"));
        escriba(n->linea("TERC_APELLIDO1"), "QUINTERO");
        escriba(n->linea("TERC_APELLIDO2"), "ARIAS");
        escriba(n->linea("TERC_NOMBRE1"), "SEBASTIÁN");
        escriba(n->linea("TERC_NOMBRE2"), "ANDRÉS");
        qobject_cast<QCheckBox *>(n->editor("TERC_CLIE"))->setChecked(true);
        // setText emits neither textEdited nor editingFinished, and no Return follows, so the
        // address reaches the row only if F2 collects what the editors hold.
        n->linea("TERC_DIR")->setText("CALLE 80 # 30-20"); // still in the editor when F2 comes
        captura(n, "nvotercero");
        n->setFocus();
        QTest::keyClick(n, Qt::Key_F2);
        // Checked before the database so that, if the save was refused, the failure shows the
        // message given to the user.
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join("; ")));
        // The full name is put together from the four parts, surnames first: QUINTERO, ARIAS,
        // SEBASTIÁN, ANDRÉS.
        QCOMPARE(fdm->Velmora.selectRow("SELECT TERC_NOM, TERC_DIR, TERC_CLIE FROM TERCEROS WHERE TERC_NIT = '1040123456'"),
                 (QVariantList{"QUINTERO ARIAS SEBASTIÁN ANDRÉS", "CALLE 80 # 30-20", "S"}));
        // Ticking the customer box does more than set the flag to S: the save also adds the
        // matching row in CLIENTES.
        QCOMPARE(cuenta("SELECT COUNT(*) FROM CLIENTES WHERE TERC_NIT = '1040123456'"), 1);
        QCOMPARE(n->linea("TERC_NIT")->text(), QString()); // ready for the next one
        QTest::keyClick(n, Qt::Key_Escape);
        QTRY_VERIFY(!ventana_abierta<Tfnvotercero>());
        // The list is re-read when the child closes.
        s->clear();
        QTest::keyClicks(s, "QUINTERO");
        QTest::keyClick(s, Qt::Key_Return);
        QCOMPARE(g->model()->rowCount(), 1);
    }

    // With the setting on that makes address data mandatory, F2 on a third party without an
    // address must write nothing and lose nothing the user typed.
    void refusedSaveKeepsTheWindowAndTheEdits()
    {
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = "
                        "'DATOS DE DIRECCION, CIUDAD, PAIS, TELEFONO Y MAIL OBLIGATORIOS'");
        // The setting was changed directly in the database, so fdm has to load its configuration
        // again before the window is opened.
        fdm->cargue_configuracion();
        auto *n = abra<Tfnvotercero>("Tfnvotercero");
        escriba(n->linea("TERC_NIT"), "901999888");
        escriba(n->linea("TERC_NOM"), "EMPRESA SIN DIRECCION");
        n->setFocus();
        QTest::keyClick(n, Qt::Key_F2);
        QCOMPARE(dialogs->texts(), QStringList{"Falta ingresar la dirección del tercero."});
        QVERIFY(ventana_abierta<Tfnvotercero>());
        QCOMPARE(n->linea("TERC_NOM")->text(), QStringLiteral("EMPRESA SIN DIRECCION"));
        // Besides the message, the refusal puts the cursor in the field that has to be filled.
        QCOMPARE(QApplication::focusWidget(), n->linea("TERC_DIR"));
        QCOMPARE(cuenta("SELECT COUNT(*) FROM TERCEROS WHERE TERC_NIT = '901999888'"), 0);
    }

    void pickModeHandsTheNitBack()
    {
        // With the flag off the same window is a picker: the state column disappears and the
        // select button shows.
        fdm->modo_consulta = false;
        auto *b = abra<Tfterceros>("Tfterceros");
        QVERIFY(b->grilla()->isColumnHidden(8));
        QVERIFY(b->findChild<QPushButton *>("Selecciona")->isVisible());
        // The shared grid menu saves the rows as "Terceros"; with the filter row shown, Enter on
        // the grid picks nothing.
        DbGrid *g = b->grilla();
        QCOMPARE(g->property("nombre_archivo").toString(), QStringLiteral("Terceros"));
        auto *filtros = b->findChild<QCheckBox *>("habilitar_filtros");
        filtros->setChecked(true);
        QVERIFY(g->filtrosVisibles());
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 1));
        QTest::keyClick(g, Qt::Key_Return);
        // Return on the grid with the filter row visible must neither fill the pick nor close the
        // window; both are checked, since a pick does the two together.
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
        QVERIFY(ventana_abierta<Tfterceros>());
        filtros->setChecked(false);
        // Back in the window its rows are read again.
        const QString nit = g->model()->index(0, 0).data().toString();
        // The row is changed behind the window's back, so the new contact can appear in column 2
        // only if the list is read again.
        fdm->Velmora.execute(QStringLiteral("UPDATE TERCEROS SET TERC_CONTACTO = 'CONTACTO NUEVO' WHERE TERC_NIT = ?"), {nit});
        // The activation event is sent directly, standing for the user coming back from another
        // window, so the re-read is done by the time sendEvent returns.
        QEvent activa(QEvent::WindowActivate);
        QCoreApplication::sendEvent(b, &activa);
        QCOMPARE(g->model()->index(0, 2).data().toString(), QStringLiteral("CONTACTO NUEVO"));
        b->busqueda()->setFocus();
        QTest::keyClicks(b->busqueda(), "CONSTRUCCIONES BOGOTÁ");
        QTest::keyClick(b->busqueda(), Qt::Key_Return);
        QCOMPARE(b->grilla()->model()->rowCount(), 1);
        // Enter in the box searches and hands the keyboard to the rows: the next Enter picks.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b->grilla()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(fdmter->nit_seleccionado, QStringLiteral("830037946"));
        QCOMPARE(fdmter->nombre_seleccionado, QStringLiteral("CONSTRUCCIONES BOGOTÁ LTDA"));
        QTRY_VERIFY(!ventana_abierta<Tfterceros>());
        // The caller takes the NIT and clears the field.
        const QString elegido = fdmter->nit_seleccionado;
        fdmter->nit_seleccionado.clear();
        QCOMPARE(elegido, QStringLiteral("830037946"));
    }

    void aPickIsReadOnReturnAndAnUntakenOneIsCleared()
    {
        // The opener reads the pick as the search closes.
        fdm->modo_consulta = false;
        QString leido;
        // The callback passed with hija runs as the search closes, before the shared pick is
        // cleared. That is the moment at which an opener must copy the NIT.
        auto *b = qobject_cast<Tfterceros *>(Ventanas::abra(
            QStringLiteral("Tfterceros"), ventana.get(), Ventanas::hija([&leido] { leido = fdmter->nit_seleccionado; })));
        elija(b, "ACEROS");
        QTRY_COMPARE(leido, QStringLiteral("900321654"));
        QVERIFY(fdmter->nit_seleccionado.isEmpty());

        // A pick nobody takes does not reach "F5:Nuevo" of the next search.
        elija(qobject_cast<Tfterceros *>(Ventanas::abra(QStringLiteral("Tfterceros"), ventana.get())), "ACEROS");
        QCOMPARE(fdmter->nit_seleccionado, QStringLiteral("900321654"));
        QTRY_VERIFY(fdmter->nit_seleccionado.isEmpty());
        fdm->modo_consulta = true;
        b = qobject_cast<Tfterceros *>(Ventanas::abra(QStringLiteral("Tfterceros"), ventana.get()));
        QVERIFY(b);
        b->grilla()->setFocus();
        QTest::keyClick(b->grilla(), Qt::Key_F5);
        auto *n = ventana_abierta<Tfnvotercero>();
        QVERIFY(n);
        // An empty NIT shows that the earlier pick was not carried into the new window, and typing
        // another one then raises no message.
        QCOMPARE(n->linea("TERC_NIT")->text(), QString());
        escriba(n->linea("TERC_NIT"), "901777666");
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join("; ")));
    }

    void theReviewPickerIsAModalWindowWhosePickComesBack()
    {
        fdm->seleccion_modal = true;
        fdm->modo_seleccion = true;
        QString nit;
        // Queued before the window is opened because a modal window blocks inside abra. The zero
        // timer fires in the modal event loop, where the picker is already the active modal
        // widget.
        QTimer::singleShot(0, this, [] {
            auto *picker = qobject_cast<Tfterceros *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QVERIFY(picker->isWindow());
            QVERIFY(picker->width() >= 600 && picker->height() >= 300);
            elija(picker, "ACEROS");
        });
        Ventanas::abra(QStringLiteral("Tfterceros"), ventana.get(), Ventanas::modal([&nit] { nit = fdmter->nit_seleccionado; }));
        // Needs no retry: abra returns after the modal window has closed, so the callback has
        // already filled nit.
        QCOMPARE(nit, QStringLiteral("900321654"));
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
        fdm->seleccion_modal = false;
    }

    void readsTheRegistryPdfIntoTheNewWindow()
    {
        const QString pdf = env->root() + "/rut.pdf";
        rutpdf::dibuje(pdf, rutpdf::persona_natural(), 39);
        auto *n = abra<Tfnvotercero>("Tfnvotercero");
        // The file answer must be waiting before the click, since the button asks for the file
        // while the click is being handled.
        dialogs->fileAnswers = {pdf};
        n->findChild<QPushButton *>("LeeRut")->click();
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join("; ")));
        QCOMPARE(n->linea("TERC_NIT")->text(), QStringLiteral("1152345679"));
        QCOMPARE(n->linea("TERC_APELLIDO1")->text(), QStringLiteral("RAMÍREZ"));
        // The enabled surname shows that reading the PDF also set the third party up as a person,
        // as choosing the type by hand does.
        QVERIFY(n->linea("TERC_APELLIDO1")->isEnabled());
        QCOMPARE(qobject_cast<QComboBox *>(n->editor("CIUD_COD"))->currentText(), QStringLiteral("MEDELLIN"));
        QCOMPARE(n->linea("TERC_EMAIL")->text(), QStringLiteral("ana.ramirez@correo.example"));
        QCOMPARE(n->linea("TERC_CEL")->text(), QStringLiteral("3001234567"));
        captura(n, "leerut");
        n->setFocus();
        QTest::keyClick(n, Qt::Key_F2);
        // Nothing was typed in this window, so the stored name proves that values filled in from
        // the PDF are saved like typed ones, again with surnames first.
        QCOMPARE(fdm->Velmora.scalar("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = '1152345679'").toString(),
                 QStringLiteral("RAMÍREZ TORRES ANA LUCÍA"));
    }

    void modalPicker()
    {
        // The flag is set before the constructor runs, and makes the search a top-level dialog
        // even though it has a parent.
        fdm->modo_seleccion = true;
        Tfterceros picker(ventana.get());
        QVERIFY(picker.isWindow());
        // exec blocks, so the keys are queued beforehand and run inside its loop. Giving the
        // picker as context drops the call if the picker is destroyed first.
        QTimer::singleShot(0, &picker, [&picker] {
            QTest::keyClicks(picker.busqueda(), "ACEROS");
            QTest::keyClick(picker.busqueda(), Qt::Key_Return);
            picker.grilla()->setFocus();
            QTest::keyClick(picker.grilla(), Qt::Key_Return);
        });
        QCOMPARE(picker.exec(), int(QDialog::Accepted));
        QCOMPARE(fdmter->nit_seleccionado, QStringLiteral("900321654"));
        // The picker turns the selection flag off itself, so the next search does not inherit it.
        QVERIFY(!fdm->modo_seleccion);
    }

    void citiesPickAndCountries()
    {
        auto *c = abra<Tfciudades>("Tfciudades");
        QTableView *g = c->grilla();
        const int n = g->model()->rowCount();
        QVERIFY(n >= 20);
        QCOMPARE(g->model()->index(0, 1).data().toString(), QStringLiteral("ARMENIA"));
        captura(c, "ciudades");
        g->setCurrentIndex(g->model()->index(2, 0));
        c->findChild<QPushButton *>("Selecciona")->click();
        // The code is compared as text because its leading zero is part of it.
        QCOMPARE(fdmter->ciudad_seleccionada, QStringLiteral("05088")); // BELLO
        QTRY_VERIFY(!ventana_abierta<Tfciudades>());

        auto *p = abra<Tfpaises>("Tfpaises");
        p->findChild<QPushButton *>("insertar")->click();
        // The demo company has 12 countries; the inserted blank row makes 13 until the cursor
        // leaves it.
        QCOMPARE(p->grilla()->model()->rowCount(), 13);
        // Moving off the new row without a code drops it.
        p->grilla()->setCurrentIndex(p->grilla()->model()->index(0, 1));
        QCOMPARE(p->grilla()->model()->rowCount(), 12);
        // Dropping the blank row must also leave no pending change, or closing the window would
        // have something to save.
        QVERIFY(!p->core().pendiente());
        QVERIFY(dialogs->texts().isEmpty());
        p->findChild<QPushButton *>("insertar")->click();
        // Inserting makes the new row current, so its position is taken from the grid rather than
        // assumed.
        const int r = p->grilla()->currentIndex().row();
        QVERIFY(p->grilla()->model()->setData(p->grilla()->model()->index(r, 0), "170"));
        QVERIFY(p->grilla()->model()->setData(p->grilla()->model()->index(r, 1), "COSTA RICA"));
        p->setFocus();
        QTest::keyClick(p, Qt::Key_F2);
        QTRY_VERIFY(!ventana_abierta<Tfpaises>());
        QCOMPARE(fdm->Velmora.scalar("SELECT PAIS_NOM FROM PAISES WHERE PAIS_ID = '170'").toString(), QStringLiteral("COSTA RICA"));
    }

    void documentsWithTheViewer()
    {
        const QString pdf = env->root() + "/camara.pdf";
        {
            QPdfWriter w(pdf);
            QPainter pt(&w);
            pt.setFont(QFont("Liberation Sans", 20));
            pt.drawText(200, 400, "CERTIFICADO DE CAMARA DE COMERCIO");
        }
        // The change window takes the third party to show from this field, so it is set before the
        // window is created.
        fdmter->nit_consulta = QStringLiteral("900555111");
        auto *m = abra<Tfmodtercero>("Tfmodtercero");
        m->setFocus();
        QTest::keyClick(m, Qt::Key_F8);
        auto *d = ventana_abierta<Tfdocsterc>();
        QVERIFY(d);
        QCOMPARE(d->grilla()->model()->rowCount(), 0);
        QVERIFY(d->mostrado().isEmpty());
        d->setFocus();
        QTest::keyClick(d, Qt::Key_F5);
        auto *n = ventana_abierta<Tfnvodocterc>();
        QVERIFY(n);
        dialogs->fileAnswers = {pdf};
        n->findChild<QPushButton *>("Archivo")->click();
        QVERIFY(n->documento()->listo());
        n->titulo()->setText("CAMARA DE COMERCIO");
        n->setFocus();
        QTest::keyClick(n, Qt::Key_F2);
        QTRY_VERIFY(!ventana_abierta<Tfnvodocterc>());
        // The documents window was already open and empty; it reads its list again after the new
        // document is saved, hence the retry.
        QTRY_COMPARE(d->grilla()->model()->rowCount(), 1);
        QVERIFY(d->documento()->listo());
        QVERIFY(QFile::exists(d->mostrado()));
        ventana->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(d->parentWidget()));
        captura(d, "docsterc");
        // The path is copied while the window exists. The viewer shows a file on disk, and closing
        // the window must delete that file.
        const QString copia = d->mostrado();
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!ventana_abierta<Tfdocsterc>());
        QVERIFY(!QFile::exists(copia));
    }
};

QTEST_MAIN(TstVentanasTerceros)
#include "tst_ventanasterceros.moc"
