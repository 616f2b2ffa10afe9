// The real program, unattended (offscreen): messages on standard error, never waiting, a
// non-zero status for a refused or failed start; the main window's panels.

#include "tests/support/testenv.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/menserror.h"
#include "shell/ui/principal.h"
#include "platform/dialogservice.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QLabel>
#include <QtTest>

// Runs the real program with many command lines and checks its exit status and error output, then
// builds the main window and the error window inside the test process. Each table row carries the
// arguments, the expected status, the texts expected on standard error and, for some rows, the
// bytes of a database file to plant. The location of the environment is known only once a row
// runs, so the table writes @LOC@ and the test puts the real path in both the arguments and the
// expected texts.
class TstPrograma : public QObject
{
    Q_OBJECT

private slots:
    void runs_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("stderrHas");
        QTest::addColumn<QByteArray>("company09"); // planted as datos/09/velmora.fdb when not null
        const QString refusal = QString::fromUtf8(
            "Acceso no permitido. Ingrese al módulo principal o especifique un nombre de usuario válido.");
        QTest::newRow("administrator") << QStringList{"ENTRADA", "ADMIN", "01", "masterkey", "@LOC@"} << 0 << QStringList{} << QByteArray();
        QTest::newRow("lower-case entrada") << QStringList{"entrada", "ADMIN", "01", "masterkey", "@LOC@"} << 1
                                            << QStringList{refusal} << QByteArray();
        // The three texts must come in this order, since each is searched from the end of the one
        // before.
        QTest::newRow("unknown user") << QStringList{"ENTRADA", "NADIE", "01", "masterkey", "@LOC@"} << 1
                                      << QStringList{"Nombre de usuario incorrecto", "Usuario no registrado.", refusal} << QByteArray();
        QTest::newRow("missing database") << QStringList{"ENTRADA", "ADMIN", "09", "masterkey", "@LOC@"} << 1
                                          << QStringList{QString::fromUtf8("No se encontró el archivo o la ruta @LOC@/datos/09/velmora.fdb")} << QByteArray();
        // Faults of the start the engine reports, each said with what to do.
        QTest::newRow("user name too long") << QStringList{"ENTRADA", QString(10000, QLatin1Char('U')), "01", "masterkey", "@LOC@"} << 1
                                            << QStringList{QString::fromUtf8("El nombre de usuario es demasiado largo para el motor de base de datos.")}
                                            << QByteArray();
        // The 10026 in the message is the length of the whole path: 5 characters of /tmp/, 10000
        // letters and 21 of /datos/01/velmora.fdb.
        QTest::newRow("location too long") << QStringList{"ENTRADA", "ADMIN", "01", "masterkey", "/tmp/" + QString(10000, QLatin1Char('a'))} << 1
                                           << QStringList{QString::fromUtf8("La ubicación de la base de datos /tmp/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa… es demasiado larga (10026 caracteres;")}
                                           << QByteArray();
        // An empty sixth argument keeps the process code seventh; the messages count the arguments
        // from ENTRADA as 1.
        QTest::newRow("batch procedure not registered") << QStringList{"ENTRADA", "ADMIN", "01", "masterkey", "@LOC@", "", "143", "PROC", "2026/12/01", "2026/12/31"}
                                                << 1 << QStringList{"El procedimiento PROC no está registrado"} << QByteArray();
        // VENDEDOR can enter the program, as mainWindowPanels shows, so what is refused here is
        // process 111 and not the login.
        QTest::newRow("batch refused") << QStringList{"ENTRADA", "VENDEDOR", "01", "masterkey", "@LOC@", "", "111", "@LOC@/x.csv"}
                                       << 1 << QStringList{QString::fromUtf8("Acceso no permitido. comuníquese con el administrador del sistema.")} << QByteArray();
        QTest::newRow("batch code not a number") << QStringList{"ENTRADA", "ADMIN", "01", "masterkey", "@LOC@", "", "X"} << 1
                                                 << QStringList{QString::fromUtf8("El código de proceso (argumento 7) 'X' no es un número entero.")} << QByteArray();
        // PROC is not registered either, so this row also fixes the order: the dates are read
        // before the procedure is looked up.
        QTest::newRow("batch date not a date") << QStringList{"ENTRADA", "ADMIN", "01", "masterkey", "@LOC@", "", "143", "PROC", "2026/02/31"}
                                               << 1 << QStringList{QString::fromUtf8("La fecha del argumento 9, '2026/02/31', no es una fecha válida")} << QByteArray();
        QTest::newRow("batch PDF to a folder") << QStringList{"ENTRADA", "ADMIN", "01", "masterkey", "@LOC@", "", "110", "@LOC@/datos", "PDF"}
                                               << 1 << QStringList{QString::fromUtf8("El archivo de salida @LOC@/datos es una carpeta: indique el nombre del archivo PDF.")}
                                               << QByteArray();
        QTest::newRow("batch code unknown") << QStringList{"ENTRADA", "ADMIN", "01", "masterkey", "@LOC@", "", "555"} << 1
                                            << QStringList{QString::fromUtf8("El código de proceso 555 no existe.")} << QByteArray();
        const QString danado = QString::fromUtf8("El archivo de base de datos @LOC@/datos/09/velmora.fdb está dañado, vacío o no se puede leer.");
        // QByteArray("") is empty but not null, so a file of 0 bytes is planted; QByteArray() is
        // null and plants nothing, as in the missing database row.
        QTest::newRow("empty database file") << QStringList{"ENTRADA", "ADMIN", "09", "masterkey", "@LOC@"} << 1
                                             << QStringList{danado} << QByteArray("");
        QTest::newRow("damaged database file") << QStringList{"ENTRADA", "ADMIN", "09", "masterkey", "@LOC@"} << 1
                                               << QStringList{danado} << QByteArray(100000, '\x5a');
    }
    void runs()
    {
        QFETCH(QStringList, extra);
        QFETCH(int, status);
        QFETCH(QStringList, stderrHas);
        QFETCH(QByteArray, company09);
        // Each row builds its own environment, which keeps a planted database file out of the rows
        // that follow.
        TestEnv env(10);
        for (QString &a : extra) a.replace(QStringLiteral("@LOC@"), env.location());
        if (!company09.isNull()) {
            QVERIFY(QDir().mkpath(env.location() + QStringLiteral("/datos/09")));
            QFile f(env.location() + QStringLiteral("/datos/09/velmora.fdb"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(company09);
        }
        const ProgramRun r = runProgram(env, extra);
        QVERIFY2(r.exitCode == status, qPrintable(QString::number(r.exitCode) + " " + r.err));
        int from = 0;
        for (QString s : stderrHas) {
            s.replace(QStringLiteral("@LOC@"), env.location());
            const int at = r.err.indexOf(s, from);
            QVERIFY2(at >= 0, qPrintable(r.err));
            from = at + s.size();
        }
        if (status == 0) QVERIFY2(!r.err.contains(QStringLiteral("Error:")), qPrintable(r.err));
        // Closing the window cleared today's connection date again.
        FbConnection g;
        g.setDatabase(env.generalDb());
        g.setUser(QStringLiteral("SYSDBA"));
        g.connect();
        // The 10000-character name is left out. NADIE has no row, so its value is invalid in any
        // case; the check tells about the date only for registered users such as ADMIN.
        if (extra.value(1).size() <= 20) // a user code the table can hold
            QVERIFY(!g.scalar(QStringLiteral("SELECT FECCON FROM USUARIO WHERE USUA_COD = ?"), {extra.value(1)}).isValid());
    }

    void mainWindowPanels()
    {
        TestEnv env(10);
        auto &dialogs = TestEnv::scriptDialogs();
        Tfdm dm;
        // The list begins with the program name, so each argument stands one place further than in
        // the rows of runs_data. Locals are destroyed in reverse order, the window before the core
        // it was given and the core before dm and env; keep the declarations in this order.
        Tprincipal core({"velmora", "ENTRADA", "VENDEDOR", "01", "masterkey", env.location()});
        Tfprincipal w(core);
        w.resize(1200, 800);
        w.FormActivate();
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join('|')));
        QCOMPARE(w.findChild<QLabel *>("usuario")->text(), QStringLiteral("CAROLINA RESTREPO"));
        QCOMPARE(w.findChild<QLabel *>("compania")->text(), QStringLiteral("01"));
        QCOMPARE(w.findChild<QLabel *>("agencia")->text(), QStringLiteral("1-MEDELLIN CENTRO"));
        // isVisible would be false while the window is not shown; isHidden tells whether the label
        // itself was hidden.
        QVERIFY(!w.findChild<QLabel *>("agencia")->isHidden());
        QCOMPARE(w.findChild<QLabel *>("revision")->text(), QStringLiteral("Rev2: 2026/08/29 BD: 2026/08/29"));
        // Activating again does nothing.
        w.FormActivate();
        QVERIFY(dialogs.texts().isEmpty());
        // Ctrl+F1 reloads the configuration.
        env.companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = '7' WHERE CONF_PROPIEDAD = 'DURACION DE LAS ADVERTENCIAS'"));
        // The action is triggered directly, so no key press has to reach an active window. The
        // flag makes a missing shortcut fail by itself and not as an old configuration value.
        bool bound = false;
        for (QAction *a : w.actions()) {
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F1)) {
                a->trigger();
                bound = true;
            }
        }
        QVERIFY(bound);
        QCOMPARE(dm.configuracion("GENERAL", "GENERAL", "DURACION DE LAS ADVERTENCIAS"), QStringLiteral("7"));
        // A picture is saved only when this variable names a folder; the folder must exist, since
        // saving does not create it, and a failed save does not fail the test.
        const QString shot = qEnvironmentVariable("VELMORA_SHOTS");
        if (!shot.isEmpty()) w.grab().save(shot + QStringLiteral("/principal.png"));
    }

    void errorWindowCopiesTheRawMessage()
    {
        Tfmenserror box;
        box.ponga_mensaje(QStringLiteral("Se presento el siguiente error: x"), QStringLiteral("a \"b\" <c>\r\nd"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Mensaje de error o advertencia"));
        QCOMPARE(box.texto(), QStringLiteral("Se presento el siguiente error: x"));
        QTest::mouseClick(box.findChild<QPushButton *>("copiar"), Qt::LeftButton);
        // Quotes and angle brackets are copied as HTML entities and the line break \r\n becomes
        // one space, so the two lines come out as one.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a &quot;b&quot; &lt;c&gt; d"));
        QVERIFY(box.findChild<QPushButton *>("chat")->isEnabled()); // the error chat window is installed
        const QString shot = qEnvironmentVariable("VELMORA_SHOTS");
        if (!shot.isEmpty()) box.grab().save(shot + QStringLiteral("/menserror.png"));
    }
};

// Creates the QApplication that the window tests and the clipboard need; the table rows start the
// program apart from it.
QTEST_MAIN(TstPrograma)
#include "tst_programa.moc"
