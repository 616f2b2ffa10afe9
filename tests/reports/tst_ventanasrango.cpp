// The report range windows offscreen on the demo: each opens by class name with its controls,
// the option interplay, the F4 export through the save dialog (extension rule, the window
// closes), F2 through the print options to a PDF, Esc, and the article search hand-over.

#include "platform/grafico.h"
#include "tests/support/entorno.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "reports/ui/graficorep.h"
#include "reports/ui/rngbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QPrinter>
#include <QSpinBox>
#include <QtTest>

// Builds the report windows by class name and drives them with synthesized clicks and keys,
// finding each control by its object name. One demo environment, opened once, serves every slot,
// so data changed by one slot is still changed for the next. Message and file dialogs are answered
// from demo.dialogs, whose answers have to be queued before the click that asks for them, and the
// texts shown are read back from it. Slots also swap shared state (fdm->sucursal, fdm->usuario,
// the static hooks of SistemaReporte and TfrngBase) and put the old value back for the slots that
// follow.
class TstVentanasRango : public QObject
{
    Q_OBJECT
    EntornoDemo demo;

    // Gives null when the registry's widget is not a TfrngBase. The window has no parent, and
    // closing it destroys it from the event loop, which is why callers that wait for the end hold
    // it in a QPointer.
    static TfrngBase *abra(const char *clase)
    {
        QWidget *w = WindowRegistry::instance().create(QLatin1String(clase), nullptr);
        auto *r = qobject_cast<TfrngBase *>(w);
        if (r) r->show();
        return r;
    }
    // Gives null when the window has no check box of that name; the voucher tests rely on this to
    // prove that a box does not exist.
    static QCheckBox *caja(QWidget *w, const char *nombre) { return w->findChild<QCheckBox *>(QLatin1String(nombre)); }

private slots:
    void initTestCase() { demo.abra_entorno(60); }
    void cleanupTestCase() { demo.cierre_entorno(); }
    // QtTest calls this before each slot and each data row, so a text recorded by one row cannot
    // break the next one's check that no dialog appeared.
    void init() { demo.limpie_dialogos(); }

    void everyWindowOpens_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("titulo");
        // True when the window has a CboAgencia at all; a box that exists but is hidden would
        // still count as present here.
        QTest::addColumn<bool>("agencia");
        QTest::newRow("existencias") << "Tfrngexistencias" << "Existencias artículos" << true;
        QTest::newRow("costos") << "Tfrngcostos" << "Costo inventario" << true;
        QTest::newRow("minimos") << "Tfrngminimos" << "Existencias bajo mínimo" << false;
        QTest::newRow("maximos") << "Tfrngmaximos" << "Existencias sobre máximo" << false;
        QTest::newRow("disponibilidad") << "Tfrngdisponibilidad" << "Disponibilidad del inventario" << true;
        QTest::newRow("rotacion") << "Tfrngrotacion" << "Rotación de inventario" << false;
        QTest::newRow("reservas") << "Tfrngreservas" << "Reservas por artículo" << false;
        QTest::newRow("transito") << "Tfrngtransito" << "Mercancía en tránsito" << false;
        QTest::newRow("ordenes") << "Tfrngordenes" << "Ordenes por artículo" << false;
        QTest::newRow("abc") << "Tfrngabcinventa" << "ABC del inventario" << false;
        QTest::newRow("cronologico") << "Tfrngcronologico" << "Comprobantes cronológicos" << true;
        QTest::newRow("consecutivo") << "Tfrngconsecutivo" << "Consecutivo de Comprobantes" << true;
        QTest::newRow("movimiento") << "Tfrngcomprarti" << "Movimiento por artículo" << true;
        QTest::newRow("kardex") << "Tfrngkardexarti" << "Kardex por artículo" << false;
        QTest::newRow("existercero") << "Tfrngexistercero" << "Existencias por tercero" << false;
        QTest::newRow("existenciast") << "Tfrngexistenciast" << "Existencias tercero artículo" << true;
    }
    void everyWindowOpens()
    {
        QFETCH(QString, clase);
        QFETCH(QString, titulo);
        QFETCH(bool, agencia);
        // The Latin-1 copy lives until the end of this statement, long enough for abra to look the
        // class up. The QPointer turns null once the window is destroyed.
        QPointer<TfrngBase> w = abra(clase.toLatin1().constData());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), titulo);
        QCOMPARE(w->findChild<QComboBox *>("CboAgencia") != nullptr, agencia);
        // A box starts on entry 0, so a count above 1 means real groups were loaded from the demo.
        QVERIFY(w->findChild<QComboBox *>("GrpIni")->count() > 1);
        // A window without a warehouse range keeps the box but hides it, so its list is checked
        // only where the user can see it. The box itself must exist in every window of the table.
        if (w->findChild<QComboBox *>("bodini")->isVisibleTo(w)) QVERIFY(w->findChild<QComboBox *>("bodini")->count() > 1);
        QCOMPARE(w->findChild<QPushButton *>("Imprimir")->text(), QStringLiteral("F2: Imprimir"));
        QVERIFY(demo.dialogs->texts().isEmpty());
        // With VELMORA_SHOTS set to a folder, each window is also saved there as a picture named
        // after its class; the outcome of the test does not depend on it.
        const QString shot = qEnvironmentVariable("VELMORA_SHOTS");
        if (!shot.isEmpty()) w->grab().save(shot + QLatin1Char('/') + clase + QStringLiteral(".png"));
        QTest::keyClick(w, Qt::Key_Escape);
        // The destruction follows in a later turn of the event loop, so the check has to keep
        // processing events instead of looking once.
        QTRY_VERIFY(!w);
    }

    // A chosen "from" fills the empty "to" of its range; the manufacturer "to" of some dialogs stays
    // as the user left it.
    void fromFillsEmptyTo_data()
    {
        QTest::addColumn<QString>("clase");
        // True where choosing the manufacturer "from" also moves its "to"; false where the "to"
        // must stay on entry 0.
        QTest::addColumn<bool>("fabricante");
        QTest::newRow("existencias") << "Tfrngexistencias" << true;
        QTest::newRow("disponibilidad") << "Tfrngdisponibilidad" << false;
        QTest::newRow("rotacion") << "Tfrngrotacion" << false;
        QTest::newRow("abc") << "Tfrngabcinventa" << false;
        QTest::newRow("compara") << "Tfrngcompara" << false;
    }
    void fromFillsEmptyTo()
    {
        QFETCH(QString, clase);
        QFETCH(bool, fabricante);
        QPointer<TfrngBase> w = abra(clase.toLatin1().constData());
        // Picks entry 1 of the "from" box and returns where the "to" box then stands: 1 when it
        // was filled, 0 when it was left alone, -1 when the "from" box had nothing to pick.
        auto elija = [&](const char *desde, const char *hasta) {
            auto *a = w->findChild<QComboBox *>(QLatin1String(desde));
            auto *b = w->findChild<QComboBox *>(QLatin1String(hasta));
            if (a->count() < 2) return -1;
            a->setCurrentIndex(1);
            return b->currentIndex();
        };
        QCOMPARE(elija("GrpIni", "GrpFin"), 1);
        QCOMPARE(elija("MarIni", "MarFin"), 1);
        const int fab = elija("FabIni", "FabFin");
        // Rules out -1 first, so an empty manufacturer list is reported as such and not as a wrong
        // fill. After that "Tfrngexistencias" must give 1 and "Tfrngrotacion" 0.
        QVERIFY(fab >= 0);
        QCOMPARE(fab, fabricante ? 1 : 0);
        w->close();
    }

    void optionInterplay()
    {
        // The clicks build on one another: each check depends on the state left by the clicks
        // before it, so the order of the steps is part of the test.
        TfrngBase *w = abra("Tfrngexistencias");
        QVERIFY(caja(w, "Ckdetalle")->isChecked());
        QVERIFY(w->findChild<QComboBox *>("bodini")->isEnabled());
        // The box opens checked, as verified above, so this click turns the detail off; the
        // warehouse range and ckStand are then disabled with it.
        QTest::mouseClick(caja(w, "Ckdetalle"), Qt::LeftButton);
        QVERIFY(!w->findChild<QComboBox *>("bodini")->isEnabled());
        QVERIFY(!caja(w, "ckStand")->isEnabled());
        // isHidden reads the widget's own flag, so it tells a control the dialog hid from one that
        // is merely inside a window not yet on screen.
        QVERIFY(w->findChild<QWidget *>("VenIni")->isHidden());
        QTest::mouseClick(caja(w, "Ckdetallel"), Qt::LeftButton);
        QVERIFY(!w->findChild<QWidget *>("VenIni")->isHidden());
        // The two options exclude each other: after both clicks CkNeg is on and ckcero is off.
        QTest::mouseClick(caja(w, "ckcero"), Qt::LeftButton);
        QTest::mouseClick(caja(w, "CkNeg"), Qt::LeftButton);
        QVERIFY(caja(w, "CkNeg")->isChecked());
        QVERIFY(!caja(w, "ckcero")->isChecked());
        w->close();

        w = abra("Tfrngdisponibilidad");
        // Here one click on the detail disables cklote and a second one gives it back, so the rule
        // has to work in both directions.
        QTest::mouseClick(caja(w, "Ckdetalle"), Qt::LeftButton);
        QVERIFY(!caja(w, "cklote")->isEnabled());
        QTest::mouseClick(caja(w, "Ckdetalle"), Qt::LeftButton);
        QVERIFY(caja(w, "cklote")->isEnabled());
        w->close();

        w = abra("Tfrngcostos");
        // Clicking Ckconsumo after CkMasiva must leave CkMasiva off.
        QTest::mouseClick(caja(w, "CkMasiva"), Qt::LeftButton);
        QTest::mouseClick(caja(w, "Ckconsumo"), Qt::LeftButton);
        QVERIFY(!caja(w, "CkMasiva")->isChecked());
        w->close();
    }

    // F4 writes the kind chosen in the save dialog; the name keeps an extension it already has.
    void exportThroughSaveDialog()
    {
        const QString base = demo.env->root() + QStringLiteral("/ExisArti");
        // The upper-case extension is deliberate input: the file has to appear under exactly this
        // name, with neither a second extension nor a change of case.
        demo.dialogs->fileAnswers = {base + QStringLiteral(".CSV")};
        demo.dialogs->filterAnswers = {QStringLiteral("Valores separados por comas (*.csv)")};
        QPointer<TfrngBase> w = abra("Tfrngexistencias");
        QTest::mouseClick(w->findChild<QPushButton *>("BotonExportar"), Qt::LeftButton);
        QVERIFY2(QFile::exists(base + QStringLiteral(".CSV")), qPrintable(demo.dialogs->texts().join('|')));
        QTRY_VERIFY(!w); // closed after the run

        // The name has no extension this time, so the chosen filter decides: "ExisArti" with the
        // Excel filter has to become "ExisArti.xlsx".
        demo.dialogs->fileAnswers = {base};
        demo.dialogs->filterAnswers = {QStringLiteral("Libro de Microsoft Excel (*.xlsx)")};
        w = abra("Tfrngcostos");
        QTest::mouseClick(w->findChild<QPushButton *>("BotonExportar"), Qt::LeftButton);
        QVERIFY(QFile::exists(base + QStringLiteral(".xlsx")));
        QTRY_VERIFY(!w);

        // Cancelling the save dialog writes nothing and still closes.
        demo.dialogs->fileAnswers = {QString()};
        w = abra("Tfrngrotacion");
        QTest::mouseClick(w->findChild<QPushButton *>("BotonExportar"), Qt::LeftButton);
        QTRY_VERIFY(!w);
        // Covers all three runs, since nothing clears the recorded texts between them: neither the
        // exports nor the cancelled dialog may show a message.
        QVERIFY(demo.dialogs->texts().isEmpty());
    }

    // F2 goes through the print options; a PDF chosen there is written with no printer.
    void printToPdf()
    {
        const QString pdf = demo.env->root() + QStringLiteral("/minimos.pdf");
        // The options dialog is a replaceable static function. The old one is kept so that it can
        // be put back after each of the two runs.
        auto previo = SistemaReporte::dialogo_configuracion;
        // Takes the place of the user: it chooses a file as destination, names the PDF and returns
        // true, which lets the report go on.
        SistemaReporte::dialogo_configuracion = [pdf](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Archivo;
            s.aplique_archivo(pdf, s.formato_pdf());
            return true;
        };
        QPointer<TfrngBase> w = abra("Tfrngexistencias");
        w->findChild<QLineEdit *>("ETit")->setText(QStringLiteral("Mi título"));
        QTest::keyClick(w, Qt::Key_F2);
        // Restored before the first check, because a failing QVERIFY leaves the slot at once and
        // would otherwise leave the replacement in place for later slots.
        SistemaReporte::dialogo_configuracion = previo;
        QVERIFY2(QFile::exists(pdf), qPrintable(demo.dialogs->texts().join('|')));
        QTRY_VERIFY(!w);
        QProcess p;
        // Needs pdftotext on the path; the last "-" sends the text to standard output, where it is
        // read below. If the program cannot start, waitForFinished returns false and the test
        // fails.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains(QStringLiteral("Mi título")), qPrintable(texto.left(1000))); // a typed title is used unchanged
        QVERIFY(texto.contains(QStringLiteral("Usuario:")));

        // The preview of the report opens maximised.
        bool maximizada = false;
        // Counting the calls separates "the preview was never reached" from "it opened but not
        // maximised"; maximizada alone would be false in both cases.
        int vistas = 0;
        auto vistaPrevia = SistemaReporte::vista_previa;
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Vista;
            return true;
        };
        // Replaces the preview window, so nothing waits for a user, and only notes the flag. It
        // captures locals by reference, so it must be taken out before the slot ends.
        SistemaReporte::vista_previa = [&](SistemaReporte &s, RecordingCanvas &) {
            ++vistas;
            maximizada = s.vista_maximizada;
        };
        w = abra("Tfrngexistencias");
        QTest::keyClick(w, Qt::Key_F2);
        SistemaReporte::dialogo_configuracion = previo;
        SistemaReporte::vista_previa = vistaPrevia;
        QVERIFY2(vistas == 1, qPrintable(demo.dialogs->texts().join('|')));
        QVERIFY(maximizada);
    }

    // An article picked in the article search goes to the edit that opened it.
    void articleSearchHandOver()
    {
        TfrngBase *w = abra("Tfrngexistencias");
        QLineEdit *hasta = w->findChild<QLineEdit *>("EHasta");
        QTest::mouseDClick(hasta, Qt::LeftButton);
        QWidget *busqueda = nullptr;
        // The search is a window of its own and not a child of the dialog, so it is looked for
        // among the top-level widgets, and only a visible one counts.
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("TFBuscarti") && t->isVisible()) busqueda = t;
        QVERIFY(busqueda);
        // Stands for the user's pick: the code is left in fdm, and closing the search is what
        // makes the dialog collect it into the edit that was double-clicked.
        fdm->articulo_seleccionado = QStringLiteral("A000003");
        busqueda->close();
        QTRY_COMPARE(hasta->text(), QStringLiteral("A000003"));
        // Only the edit that opened the search receives the code; the other end of the range stays
        // empty.
        QVERIFY(w->findChild<QLineEdit *>("EDesde")->text().isEmpty());
        w->close();

        // The comparative's article boxes open no search; Enter in the shortage lists stays put.
        w = abra("Tfrngcompara");
        QTest::mouseDClick(w->findChild<QLineEdit *>("EDesde"), Qt::LeftButton);
        // Gives the event loop a moment, so that a search opened with a delay would be seen by the
        // loop below.
        QTest::qWait(20);
        for (QWidget *t : QApplication::topLevelWidgets())
            QVERIFY(!(t->objectName() == QLatin1String("TFBuscarti") && t->isVisible()));
        w->close();
        for (const char *clase : {"Tfrngfaltantes", "Tfrngfaltaped"}) {
            w = abra(clase);
            w->activateWindow();
            // Keyboard focus is only reported for the active window, so without this wait the
            // focusWidget comparisons below would have nothing to compare.
            QVERIFY(QTest::qWaitForWindowActive(w));
            auto *pref = w->findChild<QLineEdit *>("PrefIni");
            pref->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pref));
            QTest::keyClick(pref, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pref));
            w->close();
        }
    }

    // A user with a branch sees its warehouses and those of branch 0 and cannot change the box; a
    // user without one filters by the chosen branch, and "Todas" reports every branch while the
    // warehouse list keeps the last branch's filter.
    void branchBoxFiltersWarehouses()
    {
        // Lists the warehouse codes the box offers, taken from the item data. It starts at 1 to
        // leave out the entry the box opens on.
        auto codigos = [](TfrngBase *w) {
            QStringList l;
            auto *c = w->findChild<QComboBox *>("bodini");
            for (int i = 1; i < c->count(); ++i) l << c->itemData(i).toString();
            return l;
        };
        TfrngBase *w = abra("Tfrngexistencias");
        QComboBox *agencia = w->findChild<QComboBox *>("CboAgencia");
        QVERIFY(agencia->isEnabled());
        QCOMPARE(agencia->itemText(0), QStringLiteral("Todas"));
        // Taken before any branch is chosen: it proves that warehouse "03" is on offer, so its
        // absence after the choice is the work of the filter.
        const QStringList todas = codigos(w);
        QVERIFY(todas.contains("03"));
        agencia->setCurrentIndex(agencia->findText(QStringLiteral("MEDELLIN CENTRO")));
        QVERIFY(!codigos(w).contains("03"));
        QVERIFY(codigos(w).contains("02") && codigos(w).contains("01"));
        QCOMPARE(w->estado().agencia, 1);
        const QStringList medellin = codigos(w);
        agencia->setCurrentIndex(0);
        // Compared with the filtered list and not with todas: going back to "Todas" resets the
        // reported branch to 0 but does not reload the warehouses.
        QCOMPARE(codigos(w), medellin);
        QCOMPARE(w->estado().agencia, 0);
        w->close();

        // The branch is read while the window is being built, so it is set only around abra and
        // reset before the checks, where a failure would leave the slot. The window must still
        // report branch 1 after the reset.
        fdm->sucursal = 1;
        w = abra("Tfrngexistencias");
        fdm->sucursal = 0;
        QVERIFY(!w->findChild<QComboBox *>("CboAgencia")->isEnabled());
        QVERIFY(!codigos(w).contains("03"));
        QCOMPARE(w->estado().agencia, 1);
        w->close();

        // The voucher, shortage and assembly lists hide the box from a user bound to a branch and report
        // that branch; a user without one sees "Todas" and sends 0. The chronological list opens
        // on its kinds.
        for (const char *clase : {"Tfrngcronologico", "Tfrngconsecutivo", "Tfrngfaltantes", "Tfrngfaltaped", "Tfrngensambles"}) {
            fdm->sucursal = 1;
            w = abra(clase);
            fdm->sucursal = 0;
            // The box still exists and still feeds estado(); it is only hidden. That is why
            // visibility is tested here and not whether findChild finds it.
            QVERIFY(!w->findChild<QComboBox *>("CboAgencia")->isVisibleTo(w));
            QVERIFY(!w->findChild<QLabel *>("lblAgencia")->isVisibleTo(w));
            QCOMPARE(w->estado().agencia, 1);
            w->close();
            w = abra(clase);
            QVERIFY(w->findChild<QComboBox *>("CboAgencia")->isVisibleTo(w));
            QCOMPARE(w->findChild<QComboBox *>("CboAgencia")->currentText(), QStringLiteral("Todas"));
            QCOMPARE(w->estado().agencia, 0);
            // clase is a plain pointer, so it is wrapped in a QByteArray to compare the text and
            // not the address. w->focusWidget() is the window's own focus child and does not need
            // the window to be active.
            if (QByteArray(clase) == "Tfrngcronologico") QCOMPARE(w->focusWidget(), caja(w, "CkEntradas"));
            w->close();
        }
    }

    // A user without a report's option is told so and the "Existencias" menu stays open; with the
    // option but without the export right, F4 says so, writes nothing and the dialog stays open.
    void chartAndClassification();
    // Defined below the class, but it has to be declared under "private slots" for QtTest to find
    // and run it; slots run in the order they are declared here.
    void chartLabelsDoNotCoverOneAnother();
    void movementChecksAndVoucherMask();
    void rightsOfMenusAndExport()
    {
        // The rights under test apply to ordinary users, so the administrator flag is turned off
        // along with the change of user.
        demo.core->es_administrador = false;
        const QString antes = fdm->usuario;
        fdm->usuario = QStringLiteral("VENDEDOR"); // 110 granted, 111 refused, no 119
        // The menu is not a range window, so it is created directly from the registry: abra would
        // return null for it.
        QPointer<QWidget> menu = WindowRegistry::instance().create(QStringLiteral("Tfmnuexisten"), nullptr);
        menu->show();
        // The menu's buttons carry the class name of the window they open. The refusal comes as a
        // message on the click and not as a disabled button.
        menu->findChild<QPushButton *>("Tfrngcostos")->click();
        QCOMPARE(demo.dialogs->texts(), QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        QVERIFY(menu && menu->isVisible());
        QVERIFY(menu->findChild<QPushButton *>("Tfrngreservas")->isEnabled());
        // Clears the menu's refusal, so the comparison after the export sees only the text that
        // the export itself produces.
        demo.limpie_dialogos();
        QPointer<TfrngBase> w = abra("Tfrngexistencias");
        // An answer is queued although the dialog should not be reached: if the export did go
        // ahead, the file would be written and the check below would notice.
        demo.dialogs->fileAnswers = {demo.env->root() + QStringLiteral("/sin_derecho.csv")};
        QTest::mouseClick(w->findChild<QPushButton *>("BotonExportar"), Qt::LeftButton);
        QCOMPARE(demo.dialogs->texts(), QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        QVERIFY(!QFile::exists(demo.env->root() + QStringLiteral("/sin_derecho.csv")));
        QVERIFY(w && w->isVisible());
        w->close();
        menu->close();
        fdm->usuario = antes;
        demo.core->es_administrador = true;
    }
};

void TstVentanasRango::chartAndClassification()
{
    // "F5:Gráfico" hands the rows to the chart; with "Clasificar" the catalogue is classified after it.
    demo.dm->Velmora.execute(QStringLiteral("UPDATE ARTICULO SET ARTI_CLASE = NULL"));
    int porciones = 0;
    QString titulo;
    auto previo = TfrngBase::muestre_grafico;
    // Stands in for the chart window: it fills a chart with the rows it is given, without waiting
    // for a user, and keeps the label count and title for later. A failing comparison in here
    // leaves only this lambda; the test is still marked as failed.
    TfrngBase::muestre_grafico = [&](QWidget *d, const QList<QVariantMap> &filas, const QString &t) {
        Tfgraficorep g(d);
        g.muestre(filas, t);
        porciones = int(g.vista()->etiquetas().size());
        titulo = g.vista()->titulo();
        // Before the window closes nothing is classified.
        QCOMPARE(demo.dm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_CLASE IS NOT NULL")).toInt(), 0);
    };
    QPointer<TfrngBase> w = abra("Tfrngabcinventa");
    QVERIFY(caja(w, "Ckmenorc")->isChecked());
    w->findChild<QSpinBox *>("dia")->setValue(400);
    QTest::mouseClick(caja(w, "Ckclasifica"), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton *>("SpeedButton1"), Qt::LeftButton);
    // The hook refers to locals of this slot, so the old one returns as soon as the click has run
    // and before a check can leave the slot.
    TfrngBase::muestre_grafico = previo;
    QVERIFY2(porciones > 5, qPrintable(demo.dialogs->texts().join('|')));
    // With no code range typed, the title shows the open ends as "0...zz".
    QVERIFY(titulo.startsWith(QStringLiteral("ABC del inventario:Código:0...zz Corte:")));
    // Classification comes after the chart, on the way to closing, so the rows with class A are
    // counted only once the window is gone.
    QTRY_VERIFY(!w);
    QVERIFY(demo.dm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_CLASE = 'A'")).toInt() > 0);

    // The chart: slices largest first with their percentage; its SVG.
    Tfgraficorep g;
    // Passed smallest first on purpose: the chart must sort them itself. The values add up to 100,
    // so 75 gives "75,0%" with a decimal comma and comes before "25,0%".
    g.muestre({{{"NOMBRE", "TUERCA"}, {"valor", 25.0}}, {{"NOMBRE", "TORNILLO"}, {"valor", 75.0}}}, QStringLiteral("x"));
    QCOMPARE(g.vista()->etiquetas().value(0), QStringLiteral("TORNILLO 75,0%"));
    QCOMPARE(g.vista()->etiquetas().value(1), QStringLiteral("TUERCA 25,0%"));
    QCOMPARE(g.vista()->nombre_serie(), QStringLiteral("Utilidad"));
    const QString svg = demo.env->root() + QStringLiteral("/ABCinventario.svg");
    demo.dialogs->fileAnswers = {svg};
    QVERIFY(g.exporte());
    QFile f(svg);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    QVERIFY(texto.contains("<svg"));
    // The size limit rejects a file that has the opening and closing tags but hardly any drawing
    // between them.
    QVERIFY(texto.contains("</svg>") && texto.size() > 2000);
    QVERIFY(texto.contains("<title>ABC del inventario:x</title>"));
    // Printing in landscape leaves the printer's orientation as it was.
    QPrinter p;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(demo.env->root() + QStringLiteral("/abc.pdf"));
    // Set explicitly, so the check after printing compares with a known orientation and not with
    // the printer's default.
    p.setPageOrientation(QPageLayout::Portrait);
    QVERIFY(g.imprima_en(p));
    QCOMPARE(p.pageLayout().orientation(), QPageLayout::Portrait);
    QVERIFY(QFileInfo(demo.env->root() + QStringLiteral("/abc.pdf")).size() > 0);
    g.show();
    QTest::keyClick(&g, Qt::Key_Escape);
    // This chart lives on the stack, so Esc may only hide it; visibility is checked here instead
    // of a QPointer turning null.
    QVERIFY(!g.isVisible());
}

// A slice's label is left out when it would cover the label of a larger slice.
void TstVentanasRango::chartLabelsDoNotCoverOneAnother()
{
    // One case of the label rule. angulos holds start and span in degrees, clockwise from twelve
    // o'clock: {80, 20} is centred on 90, the right side, and {260, 20} on 270, the left. Slices
    // are listed by priority, the earlier one keeping its label, and visibles gives the expected
    // answer for each in the same order.
    struct Caso
    {
        const char *nombre;
        QList<QPair<qreal, qreal>> angulos;
        QList<qreal> porcentajes;
        qreal ancho;
        QList<bool> visibles;
    };
    const QList<Caso> casos = {
        {"neighbours at twelve o'clock", {{0, 3}, {3, 3}}, {2, 2}, 120, {true, false}},
        {"right and left halves", {{80, 20}, {260, 20}}, {5, 5}, 120, {true, true}},
        {"far enough apart on one side", {{80, 10}, {100, 10}}, {3, 3}, 120, {true, true}},
        {"either side of twelve o'clock, the left one's label to the left", {{0, 3}, {357, 3}}, {2, 2}, 120, {true, true}},
        {"under one per cent", {{0, 180}, {180, 2}}, {90, 0.5}, 60, {true, false}},
        {"the third clears the hidden second", {{0, 3}, {3, 3}, {90, 3}}, {2, 2, 2}, 120, {true, false, true}},
    };
    for (const Caso &c : casos) {
        // Every label of a case gets the same size, ancho wide and 14 high, so only the angles and
        // percentages decide which ones are shown.
        const QList<QSizeF> tamanos(c.angulos.size(), QSizeF(c.ancho, 14));
        // The rule is a static function of plain numbers, so it is tested without a window; the
        // case's name is printed when it fails.
        QVERIFY2(Tfgraficorep::etiquetas_visibles(c.angulos, tamanos, c.porcentajes, QPointF(0, 0), 100) == c.visibles, c.nombre);
    }

    // On the window: forty slices of about the same size cannot all carry their label.
    QList<QVariantMap> filas;
    // The values run from 100 down to 61 and add up to 3220, so the shares go from about 3.1% to
    // 1.9%. None is under one per cent, so a label left out here is left out for lack of room.
    for (int i = 0; i < 40; ++i) filas.append({{"NOMBRE", QStringLiteral("ARTICULO DE PRUEBA %1").arg(i)}, {"valor", 100.0 - i}});
    Tfgraficorep g;
    g.resize(870, 500);
    g.muestre(filas, QStringLiteral("x"));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    int visibles = 0;
    // Each true adds 1. The largest slice must keep its label, and the total has to lie strictly
    // between 5 and 40: some labels give way, but not nearly all.
    for (bool v : g.vista()->etiquetas_visibles()) visibles += v;
    QVERIFY(g.vista()->etiquetas_visibles().value(0));
    QVERIFY2(visibles > 5 && visibles < 40, qPrintable(QString::number(visibles)));
}

// The movement dialog's check boxes on the window; the voucher list's kinds reach its mask.
void TstVentanasRango::movementChecksAndVoucherMask()
{
    TfrngBase *w = abra("Tfrngcomprarti");
    QTest::mouseClick(caja(w, "Ckdetalle"), Qt::LeftButton);
    QVERIFY(!caja(w, "CkAgotados")->isEnabled());
    // The second click on Ckdetalle must leave Ckdetallel checked and Ckdetalle disabled; clicking
    // Ckdetallel then frees it again.
    QTest::mouseClick(caja(w, "Ckdetalle"), Qt::LeftButton);
    QVERIFY(caja(w, "Ckdetallel")->isChecked());
    QVERIFY(!caja(w, "Ckdetalle")->isEnabled());
    QTest::mouseClick(caja(w, "Ckdetallel"), Qt::LeftButton);
    QVERIFY(caja(w, "Ckdetalle")->isEnabled());
    w->close();

    w = abra("Tfrngcronologico");
    QVERIFY(!w->findChild<QWidget *>("RGOrd")->isVisibleTo(w));
    QTest::mouseClick(caja(w, "CkPlan"), Qt::LeftButton);
    QTest::mouseClick(caja(w, "CkOrdProd"), Qt::LeftButton);
    // 768 is 256 + 512, one bit for each of the two kinds just clicked, so no other kind may be
    // set when the window opens.
    QCOMPARE(std::as_const(*w).definicion().mascara(w->estado()), 768);
    // Entering the empty title box composes the title; a typed one stays.
    {
        auto *t = w->findChild<QLineEdit *>("ETit");
        // The title is composed when the edit receives the focus, and an inactive window does not
        // get that event, so activation comes first.
        w->activateWindow();
        t->setFocus();
        // The expected range is the whole current month. Its end is the first day plus one month
        // less one day, so 2024/02/01 goes to 2024/03/01 and back to 2024/02/29, with no table of
        // month lengths.
        const QDate hoy = QDate::currentDate(), primero(hoy.year(), hoy.month(), 1);
        QTRY_COMPARE(t->text(), QStringLiteral("Comprobantes: Fechas:") + primero.toString("yyyy/MM/dd") + "..." +
                                    primero.addMonths(1).addDays(-1).toString("yyyy/MM/dd"));
    }
    w->close();
    w = abra("Tfrngconsecutivo");
    QVERIFY(!caja(w, "CkOrdProd")); // the consecutive list stops at the production plans
    w->marque("CkDetalle", true);
    // Only the upper prefix is given, so the title shows an open start, "Pref:...FV", while the
    // untouched numbers appear as "0...zz".
    w->findChild<QLineEdit *>("PrefFin")->setText("FV");
    w->activateWindow();
    w->findChild<QLineEdit *>("ETit")->setFocus();
    QTRY_COMPARE(w->findChild<QLineEdit *>("ETit")->text(), QString::fromUtf8("Comprobantes detallados:Pref:...FV Números:0...zz"));
    w->close();
}

// Widgets need a full QApplication, which this macro creates, unlike the guiless variant that is
// enough for tests of data alone.
QTEST_MAIN(TstVentanasRango)
#include "tst_ventanasrango.moc"
