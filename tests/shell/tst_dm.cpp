// The main data module on a real company database: configuration lookups and reload, access
// rights, and the error translator on real database errors with its error log.

#include "tests/support/testenv.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

#include <QProcess>
#include <QtTest>
#include "platform/fbconnection.h"

// Each test gets its own database environment and data module. The tests that need a signed-in
// user call start, which runs the program's start-up against that database; the translator tests
// do without it. Messages to the user are collected by the scripted dialog service, and the tests
// read them back as the visible result.
class TstDm : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;
    // Not owned: it points at the service that scriptDialogs returns by reference, so cleanup does
    // not reset it.
    ScriptedDialogService *dialogs = nullptr;

    // Rows a test wants to see at start-up must be inserted before this call. Messages shown while
    // starting are cleared, so that dialogs->texts() begins with the test's own.
    void start(const QString &user)
    {
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", user, "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        dialogs->clear();
    }

private slots:
    void init()
    {
        // Built before the data module and again for each data row, so a change one test makes to
        // the database cannot reach the next.
        env = std::make_unique<TestEnv>(20);
        dm = std::make_unique<Tfdm>();
        dialogs = &TestEnv::scriptDialogs();
    }
    void cleanup()
    {
        // Released in the reverse order of use: the session first, then the data module, and last
        // the environment with the database under them. In tests that never call start, core is
        // null and the reset does nothing.
        core.reset();
        dm.reset();
        env.reset();
    }

    void configurationLookups()
    {
        // Both rows go in before start because the configuration is loaded there. One key ends in
        // a blank and the other has small letters, to show that neither is normalised.
        env->companySql(QStringLiteral("INSERT INTO CONFIGURACION VALUES ('INVENTARIO', 'GENERAL', 'CLAVE CON BLANCO ', 'SI')"));
        env->companySql(QStringLiteral("INSERT INTO CONFIGURACION VALUES ('INVENTARIO', 'GENERAL', 'Minusculas', 'si')"));
        start(QStringLiteral("ADMIN"));
        QCOMPARE(dm->configuracion("GENERAL", "GENERAL", "DURACION DE LAS ADVERTENCIAS"), QStringLiteral("3"));
        QCOMPARE(dm->configuracion("INVENTARIO", "GENERAL", "Minusculas"), QStringLiteral("si")); // not "SI": off
        // Lookups that find their key are silent; a message comes only with a miss.
        QVERIFY(dialogs->texts().isEmpty());

        // Exact match: case and a trailing blank make another key.
        QCOMPARE(dm->configuracion("INVENTARIO", "GENERAL", "CLAVE CON BLANCO"), QString());
        QCOMPARE(dm->configuracion("inventario", "GENERAL", "Minusculas"), QString());
        QCOMPARE(dm->configuracion("GENERAL", "GENERAL", "NOMBRE COMPANIA "), QString());
        // Each miss returns an empty text and shows one message, in the order of the calls. The
        // key is quoted as it was asked for, so the last message keeps its trailing blank.
        QCOMPARE(dialogs->texts(), (QStringList{
                                       QString::fromUtf8("No se encontró la configuración INVENTARIO-GENERAL-CLAVE CON BLANCO"),
                                       QString::fromUtf8("No se encontró la configuración inventario-GENERAL-Minusculas"),
                                       QString::fromUtf8("No se encontró la configuración GENERAL-GENERAL-NOMBRE COMPANIA ")}));

        // The lookup never reads the database: a change appears after the reload only, while the
        // values copied at start-up stay.
        env->companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = '9' WHERE CONF_PROPIEDAD = 'DURACION DE LAS ADVERTENCIAS'"));
        env->companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = '255' WHERE CONF_PROPIEDAD = 'COLOR VENTANA PRINCIPAL'"));
        // The table already holds 9, but the lookup answers from the loaded copy and still gives 3
        // until cargue_configuracion runs.
        QCOMPARE(dm->configuracion("GENERAL", "GENERAL", "DURACION DE LAS ADVERTENCIAS"), QStringLiteral("3"));
        dm->cargue_configuracion();
        QCOMPARE(dm->configuracion("GENERAL", "GENERAL", "DURACION DE LAS ADVERTENCIAS"), QStringLiteral("9"));
        // The table now says 255 and the reload has run, yet this field keeps the value it took at
        // start-up. Code that needs the new colour cannot count on a reload alone.
        QCOMPARE(dm->color_principal, QStringLiteral("9067566"));
    }

    void accessRights()
    {
        // Options 500 and 501 get the same two rows in opposite order, S then N and N then S. A
        // rule that any S grants would let 501 through, and a rule that any N refuses would block
        // 500.
        env->companySql(QStringLiteral("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('VENDEDOR', 'INVENTARIO', 500, 'S')"));
        env->companySql(QStringLiteral("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('VENDEDOR', 'INVENTARIO', 500, 'N')"));
        env->companySql(QStringLiteral("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('VENDEDOR', 'INVENTARIO', 501, 'N')"));
        env->companySql(QStringLiteral("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('VENDEDOR', 'INVENTARIO', 501, 'S')"));
        start(QStringLiteral("VENDEDOR"));
        struct Case { const char *mod; int opt; bool granted; };
        // Option 0 is granted in INVENTARIO and refused in CONTABILIDAD, so module and option
        // count together. Only a capital S grants; a missing row refuses.
        const Case cases[] = {
            {"INVENTARIO", 0, true},      // 'S'
            {"INVENTARIO", 111, false},   // 'N'
            {"INVENTARIO", 143, false},   // 's' lower case refuses
            {"INVENTARIO", 9999, false},  // no row
            {"CONTABILIDAD", 33, true},   // another module
            {"CONTABILIDAD", 0, false},
            {"INVENTARIO", 500, true},    // two rows: the first decides
            {"INVENTARIO", 501, false},
        };
        for (const Case &c : cases)
            QVERIFY2(dm->valide_acceso(QString::fromLatin1(c.mod), c.opt) == c.granted, qPrintable(QString::number(c.opt)));
        // Rights are read at each check.
        env->companySql(QStringLiteral("UPDATE ACCESO_USUARIO SET ACUS_SI = 'S' WHERE ACUS_OPCION = 111"));
        // The loop above saw option 111 refused. It is granted now without any reload, unlike a
        // configuration value.
        QVERIFY(dm->valide_acceso("INVENTARIO", 111));
        // The name passed in is the one looked up, not the signed-in VENDEDOR, who has just been
        // granted 111. Passing ADMIN as a name gives no privilege by itself.
        QVERIFY(!dm->acceso_editacomproba("ADMIN", "INVENTARIO", 111)); // no rows for ADMIN
        // A refusal is only a return value; telling the user is left to the caller.
        QVERIFY(dialogs->texts().isEmpty());
    }

    void administratorIsGrantedWithoutLookup()
    {
        start(QStringLiteral("ADMIN"));
        QVERIFY(dm->valide_acceso("INVENTARIO", 987654));
        // Here the signed-in user is ADMIN, and that grants the right although the name passed is
        // another user's. Compare the opposite case at the end of accessRights.
        QVERIFY(dm->acceso_editacomproba("VENDEDOR", "INVENTARIO", 987654));
        QCOMPARE(dm->valide_usuario("VENDEDOR"), QStringLiteral("CAROLINA RESTREPO"));
        // An unknown code gives an empty name and one message, while the valid code before it gave
        // none.
        QCOMPARE(dm->valide_usuario("X"), QString());
        QCOMPARE(dialogs->texts(), QStringList{"Nombre de usuario incorrecto"});
    }

    // The engine's own refusals of a password it cannot read and of a write to a read-only
    // company database reach the user in the system's words.
    void engineRefusalsInTheSystemsWords()
    {
        FbConnection c;
        c.setDatabase(env->companyDb());
        c.setUser(QStringLiteral("ADMIN"));
        c.setPassword(QStringLiteral("\x01\x02ñ€😀"));
        // Stays empty if connect raises nothing, and the comparison below then fails, so a
        // password accepted by mistake does not go unnoticed.
        QString raw;
        try {
            c.connect();
        } catch (const DbError &e) {
            raw = e.message();
        }
        QCOMPARE(dm->traduzca_error(raw, nullptr, false), QStringLiteral("La clave tiene caracteres que no se pueden usar. Escríbala de nuevo."));

        QProcess p;
        p.start(QStringLiteral("gfix"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-mode"),
                                         QStringLiteral("read_only"), env->companyDb()});
        // The wait comes first because the exit code means something only once gfix has ended, and
        // the write below must meet a database that is already read-only.
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        FbConnection w;
        w.setDatabase(env->companyDb());
        w.setUser(QStringLiteral("SYSDBA"));
        // Cleared so that the message of the failed login cannot be taken for the refusal of the
        // write.
        raw.clear();
        try {
            w.connect();
            // Sets the column to its own value: no data would change, but it is still a write,
            // which is what the engine has to refuse.
            w.execute(QStringLiteral("UPDATE SUCURSALES SET SUCU_NOMBRE = SUCU_NOMBRE"));
        } catch (const DbError &e) {
            raw = e.message();
        }
        QCOMPARE(dm->traduzca_error(raw, nullptr, false),
                 QStringLiteral("La base de datos de la compañía es de solo lectura: no se grabó nada. Pida al administrador "
                                "que la habilite para escritura."));
    }

    void translatesRealErrors()
    {
        start(QStringLiteral("ADMIN"));
        // Taken after start, so lines logged by the start-up do not count. It also serves below as
        // the index of the first new line in the log.
        const int before = env->errorLogLines();

        // A provider error: a duplicate primary key applied from a dataset.
        ClientDataSet ds(dm.get(), &dm->Velmora);
        ds.setObjectName(QStringLiteral("CSucursales"));
        ds.setCommandText(QStringLiteral("SELECT SUCU_ID, SUCU_NOMBRE FROM SUCURSALES"));
        ds.setProviderName(QStringLiteral("TSucursales"));
        // Gets only the data module and finds the dataset through it, so it must run after ds is
        // created and named, and again later for us. The packet size of 1000 shows that the
        // dataset was reached.
        dm->ConfigurarProviders(dm.get());
        QCOMPARE(ds.packetRecords(), 1000);
        ds.open();
        ds.append();
        // Branch 1 already exists. No key is set on the dataset yet, so post accepts the record in
        // memory and the clash appears only when applyUpdates reaches the database, which reports
        // one error.
        ds.setValue("SUCU_ID", 1);
        ds.setValue("SUCU_NOMBRE", QStringLiteral("OTRA"));
        ds.post();
        QCOMPARE(ds.applyUpdates(), 1);
        QVERIFY2(dialogs->texts().value(0).startsWith(QStringLiteral("Ya existe el registro en la tabla Sucursales Error al aplicar: violation of PRIMARY")),
                 qPrintable(dialogs->texts().value(0)));
        dialogs->clear();

        // A foreign key: a user in a branch that does not exist.
        ClientDataSet us(dm.get(), &dm->Velmora);
        us.setObjectName(QStringLiteral("CUsuario"));
        us.setProviderName(QStringLiteral("TUsuario"));
        us.setCommandText(QStringLiteral("SELECT USER_COD, USER_NOMBRE, SUCU_ID FROM USUARIO"));
        dm->ConfigurarProviders(dm.get());
        us.open();
        us.append();
        us.setValue("USER_COD", QStringLiteral("NUEVO"));
        // No branch 77 exists, so the foreign key refuses the row. As before, post succeeds and
        // the error comes from applyUpdates.
        us.setValue("SUCU_ID", 77);
        us.post();
        QCOMPARE(us.applyUpdates(), 1);
        QVERIFY2(dialogs->texts().value(0).startsWith(QString::fromUtf8(
                     "Está borrando o insertando un registro en la tabla Usuario que tiene una relación con otra tabla. ")),
                 qPrintable(dialogs->texts().value(0)));
        dialogs->clear();

        // Required columns, named from NOMBRES_CAMPOS, in column order.
        us.append();
        us.setValue("SUCU_ID", 0);
        // Only the name is marked here, yet the code is reported too, so it was already required.
        // SUCU_ID has a value and is left out. Each missing name is followed by a comma and a
        // blank, hence the two blanks before "son".
        us.field("USER_NOMBRE").required = true;
        QVERIFY(!us.post());
        QCOMPARE(dialogs->texts().value(0), QString::fromUtf8("Los campos Código, Nombre,  son obligatorios."));
        // A refused post leaves the record in edit so the user can complete it; cancel is what
        // drops it.
        QVERIFY(us.state() == ClientDataSet::Insert);
        us.cancel();
        dialogs->clear();

        // In-memory key.
        ds.cancelUpdates();
        // With index fields set, the dataset checks the key itself. Branch 2 is among the loaded
        // rows, so this time post fails at once and applyUpdates is not needed. The message calls
        // the field Agencia instead of SUCU_ID.
        ds.setIndexFields({QStringLiteral("SUCU_ID")});
        ds.append();
        ds.setValue("SUCU_ID", 2);
        QVERIFY(!ds.post());
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Ya existe un registro con el mismo Agencia . key violation."));
        ds.cancel();
        dialogs->clear();

        // Any other error.
        dm->ENoManejada(AppError(QStringLiteral("'abc' is not a valid integer value")));
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Se presento el siguiente error: 'abc' is not a valid integer value"));

        // One line per error, date, time, user and the raw message.
        QCOMPARE(env->errorLogLines() - before, 5);
        const QStringList lines = env->errorLog().split('\n', Qt::SkipEmptyParts);
        // Counting from zero, index before is the first line this test added. It holds the raw
        // engine text, not the translation the user saw.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d,\\d\\d:\\d\\d:\\d\\d,ADMIN,Error al aplicar: violation of PRIMARY"))
                    .match(lines.value(before)).hasMatch());
    }

    void translatorTextTable_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("login") << "dbExpress Error: Your user name and password are not defined. Ask your database administrator to set up a Firebird login."
                               << "El nombre de Usuario o la clave son incorrectas.";
        // The path is what stands between the quotes; the rest of the engine's text is dropped.
        QTest::newRow("file") << "dbExpress Error: I/O error for file \"/x/velmora.fdb\" -Error while trying to open file"
                              << QString::fromUtf8("No se encontró el archivo o la ruta /x/velmora.fdb");
        // Without quotes there is no path to take out, and the message ends after its blank.
        QTest::newRow("file without quotes") << "dbExpress Error: I/O error for file"
                                             << QString::fromUtf8("No se encontró el archivo o la ruta ");
        QTest::newRow("server") << "dbExpress Error: Unable to complete network request to host \"srv\". -Failed to locate host machine."
                                << QString::fromUtf8("No se encontró el equipo servidor con nombre srv");
        // The driver prefix alone does not make an error known: unmatched text is shown whole,
        // prefix included.
        QTest::newRow("other driver") << "dbExpress Error: arithmetic exception, numeric overflow, or string truncation"
                                      << "Se presento el siguiente error: dbExpress Error: arithmetic exception, numeric "
                                         "overflow, or string truncation";
        // Another workstation holds or changed the rows, whatever path the error took.
        const QString conflicto = QString::fromUtf8("Otro usuario está modificando la misma información y no se pudo "
                                                    "grabar. Intente de nuevo en unos momentos; los datos de la ventana "
                                                    "se conservan.");
        QTest::newRow("deadlock") << "dbExpress Error: deadlock" << conflicto;
        QTest::newRow("update conflict") << "dbExpress Error: deadlock update conflicts with concurrent update "
                                            "concurrent transaction number is 1234"
                                         << conflicto;
        QTest::newRow("lock time-out") << "dbExpress Error: lock time-out on wait transaction deadlock" << conflicto;
        // Comes with the prefix of an applied dataset instead of the driver's, and must still be
        // recognised as a conflict.
        QTest::newRow("applied dataset") << "Error al aplicar: lock conflict on no wait transaction" << conflicto;
        // A full disk during a write is said as such, never as a damaged file.
        QTest::newRow("disk full") << "dbExpress Error: I/O error during \"write\" operation for file \"/x/velmora.fdb\" "
                                      "-Error while trying to write to file -No space left on device"
                                   << QString::fromUtf8("El disco de la base de datos está lleno: no se grabó nada y la base "
                                                        "de datos no se dañó. Libere espacio en el disco e intente de nuevo.");
        // Contains the same "Error while trying to open file" as the "file" row, so the cause at
        // the end has to be looked at before the general case; otherwise the user would be told
        // that the file does not exist.
        QTest::newRow("file not permitted") << "dbExpress Error: I/O error during \"open\" operation for file \"/x/velmora.fdb\" "
                                              "-Error while trying to open file -Permission denied"
                                           << QString::fromUtf8("No hay permiso para abrir o escribir el archivo de la base de "
                                                                "datos: no se grabó nada. Pida al administrador que revise los "
                                                                "permisos del archivo.");
        // Start-up faults of the engine, each said with what to do.
        const QString sinPermiso = QString::fromUtf8("No hay permiso de lectura y escritura sobre la base de datos /x/datos/01/velmora.fdb: el "
                                                     "programa no puede abrirla. Pida al administrador que dé al usuario del "
                                                     "programa permiso de lectura y escritura sobre el archivo y su carpeta.");
        QTest::newRow("no read-write permission") << "dbExpress Error: no permission for read-write access to database /x/datos/01/velmora.fdb"
                                                  << sinPermiso;
        // Quotes around the path and a second line after it must not reach the user: the result is
        // the same text as for the bare path above.
        QTest::newRow("no read-write permission, more lines") << "dbExpress Error: no permission for read-write access to database "
                                                                 "\"/x/datos/01/velmora.fdb\"\n-IProvider::attachDatabase failed"
                                                              << sinPermiso;
        QTest::newRow("login name too long") << "dbExpress Error: Login name too long (10000 characters, maximum allowed 63)"
                                             << QString::fromUtf8("El nombre de usuario es demasiado largo para el motor de base de "
                                                                  "datos. Ingrese con el código de usuario correcto.");
        // The text of the "server" row without the driver prefix is not translated, so a message
        // from elsewhere that only looks alike keeps its wording.
        QTest::newRow("not driver") << "Unable to complete network request to host \"srv\"."
                                    << "Se presento el siguiente error: Unable to complete network request to host \"srv\".";
    }
    void translatorTextTable()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        // Runs without start, so the translation of these texts must not depend on a signed-in
        // user.
        QCOMPARE(dm->traduzca_error(raw, nullptr, false), shown);
    }

    void masterWithDetailsAndHtmlencode()
    {
        start(QStringLiteral("ADMIN"));
        ClientDataSet cab(dm.get(), &dm->Velmora), det(dm.get(), &dm->Velmora);
        cab.setObjectName(QStringLiteral("CSucursales"));
        cab.setCommandText(QStringLiteral("SELECT SUCU_ID FROM SUCURSALES WHERE SUCU_ID = 1"));
        det.setCommandText(QStringLiteral("SELECT USER_COD, SUCU_ID FROM USUARIO WHERE SUCU_ID = 1"));
        // Links the two datasets by branch, which lets the master see that the user rows in det
        // belong to its record.
        cab.addDetail(&det, {QStringLiteral("SUCU_ID")}, {QStringLiteral("SUCU_ID")});
        dm->ConfigurarProviders(dm.get());
        cab.open();
        det.open();
        // The refusal comes from the open detail rows in memory, before anything is applied to the
        // database, and the master record stays in place.
        QVERIFY(!cab.remove());
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Error. Borre antes los detalles dependientes del registro."));
        QCOMPARE(cab.recordCount(), 1);
        // A carriage return with its line feed gives one blank, not two, and either alone gives
        // one as well. The backslash becomes a hyphen, so decoding cannot bring back the original
        // text.
        QCOMPARE(Tfdm::Htmlencode(QStringLiteral("a&b \"c\" <d>\\e\r\nf\rg\nh")),
                 QStringLiteral("a&amp;b &quot;c&quot; &lt;d&gt;-e f g h"));
        QCOMPARE(Tfdm::Htmldecode(QStringLiteral("&quot;x&quot; &lt;&amp;&gt;")), QStringLiteral("\"x\" <&>"));
    }
};

// Runs without a GUI application, so code reached from these tests must not create widgets;
// messages go to the scripted dialogs instead.
QTEST_GUILESS_MAIN(TstDm)
#include "tst_dm.moc"
