// User procedures and support events: the statement of a registered procedure (its arguments
// bound, labels 2 to 5 deciding how many), CALCULE_DV without arguments, a procedure the
// database lacks or that is not registered refused, the save that appends its extension once,
// batch 143 from a command line; an event without topic refused, ids from the generator.

#include "tests/support/entorno.h"
#include "platform/clientdataset.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "shell/procusr.h"
#include "shell/soporte.h"
#include "shell/ui/procusr.h"
#include "shell/ui/soporte.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

// Tests the user procedures and the support events against one shared demo database, first through
// the cores and then through their windows and a batch run of the program. The database is opened
// once and gets three extra registered procedures, on which the refused statement, the module
// counts and the failing run rely. Dialog answers are scripted beforehand and the texts shown are
// read back. Saved support events stay in the database, so the counts and ids expected depend on
// earlier saves.
class TstProcusr : public QObject
{
    Q_OBJECT
    EntornoDemo e;

private slots:
    void initTestCase()
    {
        e.abra_entorno(5);
        // Row 9 names the same procedure as row 1 but leaves label 2 empty and gives label 3, so
        // one procedure yields statements of different lengths.
        e.env->companySql("INSERT INTO PROCEDIMIENTOS_USUARIO (PRUS_COD, PRUS_NOMBRE, PRUS_SP, PRUS_PARAM1, PRUS_PARAM3, PRUS_MODULO) "
                          "VALUES (9, 'CON TRES', 'MOVIMIENTO_BODEGA_PERIODO', 'Bodega', 'Otro', 'INVENTARIO')");
        e.env->companySql("INSERT INTO PROCEDIMIENTOS_USUARIO (PRUS_COD, PRUS_NOMBRE, PRUS_SP, PRUS_MODULO) "
                          "VALUES (10, 'NO EXISTE', 'BORRE_TODO', 'INVENTARIO')");
        e.env->companySql("INSERT INTO PROCEDIMIENTOS_USUARIO (PRUS_COD, PRUS_NOMBRE, PRUS_SP, PRUS_MODULO) "
                          "VALUES (11, 'OTRO MODULO', 'CALCULE_DV', 'CARTERA')");
    }
    void cleanupTestCase() { e.cierre_entorno(); }
    // Qt Test calls this before every test function and every data row, so texts from an earlier
    // test cannot reach the exact comparison in supportEvent.
    void init() { e.limpie_dialogos(); }

    void statements_data()
    {
        QTest::addColumn<QString>("sp");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("valores");
        // The three values are the two dates and the first parameter; with label 3 given, the next
        // row expects one more, four in all.
        QTest::newRow("labels 2-5 empty") << "MOVIMIENTO_BODEGA_PERIODO" << 1
                                          << "select * from \"MOVIMIENTO_BODEGA_PERIODO\"(?,?,?)" << 3;
        QTest::newRow("label 3 given") << "MOVIMIENTO_BODEGA_PERIODO" << 9
                                       << "select * from \"MOVIMIENTO_BODEGA_PERIODO\"(?,?,?,?)" << 4;
        // No values and still a statement: an empty sql, not an empty value list, is what marks a
        // refusal.
        QTest::newRow("no range") << "CALCULE_DV" << 2 << "select * from \"CALCULE_DV\"" << 0;
        QTest::newRow("not in the database") << "BORRE_TODO" << 10 << "" << 0;
    }
    void statements()
    {
        QFETCH(QString, sp);
        QFETCH(int, codigo);
        QFETCH(QString, sql);
        QFETCH(int, valores);
        TProcusr p;
        p.lea("INVENTARIO");
        int i = -1;
        for (int k = 0; k < p.procedimientos().size(); ++k)
            if (p.procedimientos()[k].codigo == codigo) i = k;
        QVERIFY(i >= 0);
        QString porque;
        // Five parameters are handed over whatever the row uses; sentencia must bind only those
        // the labels ask for, so code 1 takes "01" and drops the other four.
        const auto s = p.sentencia(i, QDate(2026, 1, 1), QDate(2026, 12, 31), {"01", "b", "c", "d", "e"}, &porque);
        QCOMPARE(s.sql, sql);
        QCOMPARE(s.valores.size(), valores);
        if (valores) QCOMPARE(s.valores.mid(0, 3), (QVariantList{QDate(2026, 1, 1), QDate(2026, 12, 31), "01"}));
        QCOMPARE(porque.isEmpty(), !sql.isEmpty());
    }

    void modulesOffered()
    {
        TProcusr p;
        p.lea("INVENTARIO");
        QVERIFY(p.busque("calcule_dv") >= 0);
        // These are codes 1, 2, 9 and 10. MANTENIMIENTO then lists one more, which fits row 11
        // from CARTERA.
        QCOMPARE(p.procedimientos().size(), 4);
        p.lea("MANTENIMIENTO");
        QCOMPARE(p.procedimientos().size(), 5);
    }

    void windowRunsSumsAndSaves()
    {
        Tfprocusr w;
        w.set_procedimiento("CALCULE_DV");
        // The test never shows the window, so isVisible would be false for every child; isHidden
        // tells whether the child itself was hidden.
        QVERIFY(!w.aviso()->isHidden());
        QVERIFY(w.desde()->isHidden());
        QVERIFY(w.generar());
        QVERIFY(w.core().resultado()->recordCount() > 0);
        QCOMPARE(w.core().mascara(), QStringLiteral("#,###"));

        w.set_procedimiento("MOVIMIENTO_BODEGA_PERIODO");
        QVERIFY(w.aviso()->isHidden());
        QVERIFY(!w.caja(0)->isHidden());
        // The boxes count from 0, so caja(1) goes with label 2, which is empty in rows 1 and 9
        // alike; the check holds whichever of the two the name selects.
        QVERIFY(w.caja(1)->isHidden());
        w.set_fecha_inicial(QDate(2020, 1, 1));
        w.set_fecha_final(QDate(2030, 12, 31));
        w.set_parametro1("01'; DELETE FROM ARTICULO; --");
        QVERIFY(w.generar()); // a text is a value: no rows, nothing else
        QCOMPARE(w.core().resultado()->recordCount(), 0);
        QVERIFY(fdm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO").toInt() > 0);
        w.set_parametro1("");
        QVERIFY(w.generar());
        QVERIFY(w.core().resultado()->recordCount() > 0);
        QCOMPARE(w.core().mascara(), QStringLiteral("#,###.00"));
        QVERIFY(w.core().numericas().contains("ENTRADAS"));
        QVERIFY(!w.grilla()->textoPie("ENTRADAS").isEmpty());

        QTemporaryDir dir;
        // The kinds are picked by position, 1 for csv and 5 for xlsx, so reordering the list in
        // TProcusr::filtro breaks these checks.
        const QStringList kinds = TProcusr::filtro().split(";;");
        // Both names must end as the same path: the extension is added to the first and left alone
        // on the second, which writes over the first pass's file.
        for (const QString &nombre : {dir.filePath("resultado"), dir.filePath("resultado.csv")}) {
            e.dialogs->fileAnswers = {nombre};
            e.dialogs->filterAnswers = {kinds[1]};
            QCOMPARE(w.Grabar(), dir.filePath("resultado.csv"));
        }
        QVERIFY(QFile::exists(dir.filePath("resultado.csv")));
        QVERIFY(!QFile::exists(dir.filePath("resultado.csv.csv")));
        e.dialogs->fileAnswers = {dir.filePath("resultado")};
        e.dialogs->filterAnswers = {kinds[5]};
        QCOMPARE(w.Grabar(), dir.filePath("resultado.xlsx"));
        QVERIFY(QFileInfo(dir.filePath("resultado.xlsx")).size() > 0);

        // A failing run keeps the previous rows.
        const int antes = w.core().resultado()->recordCount();
        w.nombre()->setCurrentIndex(w.core().busque("BORRE_TODO"));
        QVERIFY(!w.generar());
        QCOMPARE(w.core().resultado()->recordCount(), antes);
    }

    void batchRun()
    {
        // The empty sixth argument holds its place so that process code 143 comes seventh,
        // followed by the procedure, the two dates and its parameter.
        const QStringList base{"ENTRADA", "ADMIN", "01", "masterkey", e.env->location(), ""};
        const ProgramRun bien = runProgram(*e.env, base + QStringList{"143", "MOVIMIENTO_BODEGA_PERIODO", "2020/01/01", "2030/12/31", "01"}, 120000);
        QVERIFY2(bien.exitCode == 0, qPrintable(bien.err));
        // Only a registered procedure runs, whatever the command line names.
        const ProgramRun mal = runProgram(*e.env, base + QStringList{"143", "RDB$SET_CONTEXT", "2020/01/01", "2030/12/31"}, 120000);
        QVERIFY(mal.exitCode != 0);
        QVERIFY2(mal.err.contains("El procedimiento RDB$SET_CONTEXT no está registrado"), qPrintable(mal.err));
    }

    void supportEvent()
    {
        e.env->companySql("ALTER SEQUENCE GEN_SOPORTE_ID RESTART WITH 2");
        Tfsoporte w;
        QCOMPARE(w.modulo()->currentData().toInt(), 11);
        QCOMPARE(w.estado()->currentData().toString(), QStringLiteral("P"));
        w.Grabar();
        QCOMPARE(e.dialogs->texts(), QStringList{"Debe ingresar el módulo, opción y tema del evento."});
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM SOPORTE").toInt(), 2);
        TSoporte otro; // a second adviser saving meanwhile
        TSoporte::Evento ev;
        ev.tema = QStringLiteral("Otro asesor");
        QVERIFY(otro.grabe(ev));
        QCOMPARE(otro.id_grabado(), 3);
        w.tema()->setText(QStringLiteral("Impresión de rótulos"));
        w.diagnostico()->setPlainText(QStringLiteral("No imprime"));
        // The time is stored as the box shows it, hours and minutes.
        auto *hora = w.findChild<QTimeEdit *>(QStringLiteral("hora"));
        QVERIFY(hora);
        hora->setTime(QTime(10, 41, 37));
        w.Grabar();
        // The window was opened before the other save took 3, yet its event gets 4: the id must be
        // taken when saving, not when the window opens.
        QCOMPARE(w.core().id_grabado(), 4);
        QCOMPARE(fdm->Velmora.select("SELECT SOPO_TEMA, SOPO_ESTADO, SOPO_MODULO, SOPO_HORA FROM SOPORTE WHERE SOPO_ID = 4"),
                 (QList<QVariantList>{{QStringLiteral("Impresión de rótulos"), "P", 11, QTime(10, 41)}}));
    }
};

QTEST_MAIN(TstProcusr)
#include "tst_procusr.moc"
