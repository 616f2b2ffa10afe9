// The assemblies report by ranges on the demo: the statement after its range defaults, the title
// composed on entering it, the operator filter and the detail, annulled assemblies left out, the
// exported rows against the printed ones, no rows, and the export right.

#include "tests/support/entorno.h"
#include "platform/canvas.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "reports/rngensambles.h"
#include "reports/ui/rngbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {
// printAndExport compares an exact list of components, so no other assembly of the demo may fall
// inside this month.
const QDate kDesde(2031, 5, 1), kHasta(2031, 5, 31);
}

// The flow is the user's own: open the window, fill its ranges, then print with F2 or click the
// export button. A run that ends closes the window, so each run opens a new one.
class TstInformeEnsambles : public QObject
{
    Q_OBJECT
    EntornoDemo demo;

    static TfrngBase *abra()
    {
        // The window is made by its registered name, as a caller without its class would do; the
        // cast gives null if the registry returns something else.
        auto *r = qobject_cast<TfrngBase *>(WindowRegistry::instance().create(QStringLiteral("Tfrngensambles"), nullptr));
        if (r) {
            r->show();
            r->ponga_fecha_inicial(kDesde);
            r->ponga_fecha_final(kHasta);
        }
        return r;
    }
    // The texts the report drew, one run through the preview.
    QStringList imprima(TfrngBase *w)
    {
        QStringList textos;
        // The two hooks are static and shared by the whole program, so they are kept here and put
        // back before returning.
        auto configuracion = SistemaReporte::dialogo_configuracion;
        auto vista = SistemaReporte::vista_previa;
        // Takes the place of the settings dialog: it sends the report to the preview and answers
        // true, so the run goes on without waiting for a user.
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Vista;
            return true;
        };
        // The lambda holds a reference to the local textos, so it must not stay installed after
        // this method returns.
        SistemaReporte::vista_previa = [&](SistemaReporte &, RecordingCanvas &c) {
            for (const auto &t : c.texts()) textos << t.text;
        };
        // The run has to finish inside this key press, because the hooks are restored on the next
        // lines.
        QTest::keyClick(w, Qt::Key_F2);
        SistemaReporte::dialogo_configuracion = configuracion;
        SistemaReporte::vista_previa = vista;
        return textos;
    }

private slots:
    void initTestCase()
    {
        demo.abra_entorno(60);
        // Two live assemblies of operators 1 and 2 and an annulled one of operator 1.
        const char *ensamble = "INSERT INTO ENSAMBLES (ENSA_ID, PREF_PRE, ENSA_NUMERO, ENSA_FECHA, ARTI_COD, ENSA_CODBAR, ENSA_CANT, "
                               "BODE_COD, ENSA_ANULADO, ENSA_OPER, ENSA_MAQUINA, ENSA_COSTO) VALUES (?, '0000', ?, ?, 'A000008', "
                               "'A000008', ?, '01', ?, ?, 1, 250)";
        const char *linea = "INSERT INTO ENSAMBLES_DETALLE (ENSA_ID, ESDE_ITEM, ARTI_COD, ESDE_CODBAR, BODE_COD, ESDE_CANT, "
                            "ESDE_COSTO, ESDE_TOTAL) VALUES (?, ?, ?, ?, '01', ?, 100, ?)";
        // Values follow the statement's question marks: id, number, date, quantity, annulled mark,
        // operator. The machine is 1 and the cost 250 in all three assemblies.
        demo.env->companySql(ensamble, {99001, "990001", QDate(2031, 5, 4), 2, "N", 1});
        demo.env->companySql(linea, {99001, 1, "A000002", "A000002", 4, 400});
        demo.env->companySql(linea, {99001, 2, "A000003", "A000003", 2, 200});
        // A000004 appears in this annulled assembly alone, so finding it in an output would show
        // that the annulled one got in.
        demo.env->companySql(ensamble, {99002, "990002", QDate(2031, 5, 6), 1, "S", 1});
        demo.env->companySql(linea, {99002, 1, "A000004", "A000004", 1, 100});
        demo.env->companySql(ensamble, {99003, "990003", QDate(2031, 5, 9), 3, "N", 2});
        demo.env->companySql(linea, {99003, 1, "A000005", "A000005", 3, 300});
    }
    void cleanupTestCase() { demo.cierre_entorno(); }
    // Messages are cleared before each test, since some tests compare the whole list of dialog
    // texts.
    void init() { demo.limpie_dialogos(); }

    // Empty warehouses report "0" to "zz", an empty prefix-to "zz"; the lists' first entries are 0.
    void statementDefaults_data()
    {
        QTest::addColumn<QString>("prefIni");
        QTest::addColumn<QString>("prefFin");
        QTest::addColumn<QString>("bodIni");
        QTest::addColumn<QString>("bodFin");
        QTest::addColumn<QString>("operario");
        QTest::addColumn<bool>("detalle");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("todo vacio") << "" << "" << "" << "" << "" << false
                                    << "select * from rep_ensambles('2031/05/01','2031/05/31','','zz',0,0,'0','zz','N',0)";
        // A lower prefix given alone leaves the upper one at "zz", so the range runs from EN
        // onwards. The operator's code 2 and the detail mark S reach the statement too.
        QTest::newRow("prefijo desde solo") << "EN" << "" << "" << "" << "2" << true
                                            << "select * from rep_ensambles('2031/05/01','2031/05/31','EN','zz',2,0,'0','zz','S',0)";
        QTest::newRow("bodegas dadas") << "A" << "B" << "01" << "02" << "" << false
                                       << "select * from rep_ensambles('2031/05/01','2031/05/31','A','B',0,0,'01','02','N',0)";
    }
    void statementDefaults()
    {
        QFETCH(QString, prefIni);
        QFETCH(QString, prefFin);
        QFETCH(QString, bodIni);
        QFETCH(QString, bodFin);
        QFETCH(QString, operario);
        QFETCH(bool, detalle);
        QFETCH(QString, esperado);
        EstadoRango e;
        e.fechaIni = kDesde;
        e.fechaFin = kHasta;
        e.prefIni = prefIni;
        e.prefFin = prefFin;
        // Both halves of the pair get the same text, so the result does not depend on which half
        // the statement reads.
        e.bodIni = {bodIni, bodIni};
        e.bodFin = {bodFin, bodFin};
        // A list entry is a pair of shown text and code. The statement must use the code: the X
        // would show up in it otherwise. With no entry the operator goes out as 0.
        if (!operario.isEmpty()) e.listas.insert(QStringLiteral("CboOperario"), {QStringLiteral("X"), operario});
        if (detalle) e.marque(QStringLiteral("CkDetalle"));
        QCOMPARE(RangoEnsambles().sentencia(e).comoTexto(), esperado);
        // The detail mark changes the layout as well as the statement's S or N.
        QCOMPARE(RangoEnsambles().informe(e).informe, detalle ? QStringLiteral("EnsamblesDet") : QStringLiteral("EnsamblesTot"));
    }

    // Entering an empty title composes it from the dates and the lists; a typed one is kept.
    void titleOnEntry()
    {
        // The window can be destroyed while the test still refers to it; QPointer turns null then,
        // where a plain pointer would dangle.
        QPointer<TfrngBase> w = abra();
        auto *oper = w->findChild<QComboBox *>(QStringLiteral("CboOperario"));
        auto *maq = w->findChild<QComboBox *>(QStringLiteral("CboMaquina"));
        QVERIFY(oper && maq);
        QCOMPARE(oper->itemText(0), QStringLiteral("Todos"));
        QCOMPARE(maq->itemText(0), QStringLiteral("Todas"));
        // findText gives -1 for a missing name, which would clear the choice; the title compared
        // below would then fail.
        oper->setCurrentIndex(oper->findText(QStringLiteral("LUZ ADRIANA POSADA")));
        QLineEdit *titulo = w->findChild<QLineEdit *>(QStringLiteral("ETit"));
        // A widget receives its focus event only in an active window, and the title is composed on
        // that event. Activation may arrive later through the event loop, hence the retrying
        // comparison.
        w->activateWindow();
        titulo->setFocus();
        QTRY_COMPARE(titulo->text(),
                     QString::fromUtf8("Ensambles: Fechas:2031/05/01...2031/05/31 Oper:LUZ ADRIANA POSADA Máq:Todas"));
        titulo->setText(QStringLiteral("Mi título"));
        // Focus must leave the title first: setFocus on the field that already has it would cause
        // no new entry, and the kept text would prove nothing.
        w->findChild<QLineEdit *>(QStringLiteral("PrefIni"))->setFocus();
        titulo->setFocus();
        QCOMPARE(titulo->text(), QStringLiteral("Mi título"));
        w->close();
    }

    // One operator with detail prints its live assembly's components only; the export of every
    // operator writes the rows the print shows, one per component, and the window closes.
    void printAndExport()
    {
        QPointer<TfrngBase> w = abra();
        auto *oper = w->findChild<QComboBox *>(QStringLiteral("CboOperario"));
        oper->setCurrentIndex(oper->findText(QStringLiteral("CARLOS MARIO GIRALDO")));
        w->marque(QStringLiteral("CkDetalle"), true);
        const QStringList impresos = imprima(w);
        // The retry lets the event loop run, so a deferred deletion of the window can take place
        // and null the pointer.
        QTRY_VERIFY(!w);
        const QString todo = impresos.join(QLatin1Char('|'));
        // A000003 is the second component of 990001, so it shows that the detail lines are printed
        // and not just the assembly.
        QVERIFY2(todo.contains(QStringLiteral("990001")) && todo.contains(QStringLiteral("A000003")), qPrintable(todo));
        QVERIFY(!todo.contains(QStringLiteral("990002"))); // annulled
        QVERIFY(!todo.contains(QStringLiteral("990003"))); // the other operator
        // The test never touches the title field here, yet the printed title names the chosen
        // operator.
        QVERIFY(todo.contains(QStringLiteral("Oper:CARLOS MARIO GIRALDO")));

        // Every operator, detailed: printed and exported rows are the same components.
        w = abra();
        w->marque(QStringLiteral("CkDetalle"), true);
        const QString todoImpreso = imprima(w).join(QLatin1Char('|'));
        w = abra();
        w->marque(QStringLiteral("CkDetalle"), true);
        const QString archivo = demo.env->root() + QStringLiteral("/ensambles.csv");
        // The answer is queued before the click, because the file dialog is asked for during the
        // export.
        demo.dialogs->fileAnswers = {archivo};
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BotonExportar")), Qt::LeftButton);
        QTRY_VERIFY(!w);
        QFile f(archivo);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(demo.dialogs->texts().join('|')));
        QStringList filas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QVERIFY(filas.first().contains(QStringLiteral("Componente")));
        // The first row holds the headings and is dropped, so that the rest are one per component.
        filas.removeFirst();
        QStringList componentes;
        // Index 17 is the eighteenth field. value() gives an empty text for a shorter row, which
        // fails the comparison below instead of stopping the program. The plain split relies on no
        // earlier field containing a comma.
        for (const QString &l : filas) componentes << l.split(QLatin1Char(',')).value(17);
        // The exact list also fixes the order: the two lines of 990001, then the one of 990003,
        // with nothing from the annulled 990002.
        QCOMPARE(componentes, (QStringList{"A000002", "A000003", "A000005"}));
        for (const QString &c : componentes) QVERIFY2(todoImpreso.contains(c), qPrintable(c));
        QVERIFY(!todoImpreso.contains(QStringLiteral("A000004")));
    }

    // No rows: the message, and the window closes; without option 126 the export says so.
    void noRowsAndExportRight()
    {
        QPointer<TfrngBase> w = abra();
        // These dates replace the ones abra() set and fall in a month without test assemblies.
        w->ponga_fecha_inicial(QDate(2031, 7, 1));
        w->ponga_fecha_final(QDate(2031, 7, 31));
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(demo.dialogs->texts(), QStringList{QStringLiteral("No hay datos para el reporte.")});
        QTRY_VERIFY(!w);

        demo.limpie_dialogos();
        // Both the administrator flag and the user are changed, so that the export runs as an
        // ordinary user.
        demo.core->es_administrador = false;
        const QString antes = fdm->usuario;
        fdm->usuario = QStringLiteral("VENDEDOR");
        w = abra();
        demo.dialogs->fileAnswers = {demo.env->root() + QStringLiteral("/sin_derecho.csv")};
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BotonExportar")), Qt::LeftButton);
        // User and flag are put back before the checks: a failed check leaves the method at once,
        // and later tests would run without rights.
        fdm->usuario = antes;
        demo.core->es_administrador = true;
        QCOMPARE(demo.dialogs->texts(), QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        QVERIFY(!QFile::exists(demo.env->root() + QStringLiteral("/sin_derecho.csv")));
        // Unlike a run without rows, a refused export leaves the window open, so the test closes
        // it itself.
        QVERIFY(w && w->isVisible());
        w->close();
    }
};

QTEST_MAIN(TstInformeEnsambles)
#include "tst_informeensambles.moc"
