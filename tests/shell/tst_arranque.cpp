// Start-up from the command line on real databases: arguments, database location, user,
// company and branch, the connection date, batch plans and the close.

#include "tests/support/testenv.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"

#include <QtTest>

namespace {
const QString kRefusal = QStringLiteral(
    "Acceso no permitido. Ingrese al módulo principal o especifique un nombre de usuario válido.");
}

// Drives Tprincipal with hand-built argument lists and judges each start by its Resultado, the
// texts left in the scripted dialogs, the core's own fields and what reached the data module.
// Tests of the start change settings or rows before calling arranque(), since the start reads them
// while it runs; tests of the close change them between arranque() and cierre(). Fallo marks a
// refused command line or user, Error a fault met on the way, such as a failed connection or
// conversion.
class TstArranque : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Declared after env so that it is also destroyed first if cleanup() never ran: members go in
    // reverse order.
    std::unique_ptr<Tfdm> dm;
    // Not owned: it points to the service that TestEnv::scriptDialogs() returns, and init() takes
    // it again for each test.
    ScriptedDialogService *dialogs = nullptr;

    // Counting the program name as argument 0, the company is argument 3, the password 4 and the
    // location 5. Entries in extra start at argument 6.
    QStringList args(const QString &user, const QString &location, const QStringList &extra = {})
    {
        QStringList a{QStringLiteral("velmora"), QStringLiteral("ENTRADA"), user, QStringLiteral("01"),
                      QStringLiteral("masterkey"), location};
        return a + extra;
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so rows don't share
    // an environment or a data module.
    void init()
    {
        env = std::make_unique<TestEnv>(20);
        // Tprincipal is given only the arguments, yet its results appear in this module, so the
        // module has to exist before a core starts.
        dm = std::make_unique<Tfdm>();
        dialogs = &TestEnv::scriptDialogs();
    }
    // Runs after a failed test too. The data module holds the connections to the environment's
    // databases, so it goes before the environment.
    void cleanup()
    {
        dm.reset();
        env.reset();
    }

    // Each row spoils one condition of an otherwise acceptable line: the case of the word, the
    // word itself, the password, or the number of arguments, where the program name isn't counted.
    void refusedCommandLines_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("lower-case entrada") << QStringList{"velmora", "entrada", "ADMIN", "01", "masterkey"};
        QTest::newRow("other word") << QStringList{"velmora", "INICIO", "ADMIN", "01", "masterkey"};
        QTest::newRow("empty password") << QStringList{"velmora", "ENTRADA", "ADMIN", "01", ""};
        QTest::newRow("three arguments") << QStringList{"velmora", "ENTRADA", "ADMIN", "01"};
    }
    void refusedCommandLines()
    {
        QFETCH(QStringList, argumentos);
        Tprincipal core(argumentos);
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Fallo);
        QVERIFY(!dm->Velmora.connected()); // no database touched
        QVERIFY(dialogs->texts().isEmpty());
        // The flag drops even when the start is refused, so a refusal counts as the first
        // activation.
        QVERIFY(!core.primera_activacion);
    }

    void administratorStartsAndCloses()
    {
        Tprincipal core(args(QStringLiteral("ADMIN"), env->location()));
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QVERIFY(core.es_administrador);
        QCOMPARE(dm->usuario, QStringLiteral("ADMIN"));
        QCOMPARE(dm->nombre_usuario, QStringLiteral("ADMINISTRADOR DEL SISTEMA"));
        // Branch 0 means the user is bound to none, and the branch text is then hidden;
        // userWithBranch() covers the opposite case.
        QCOMPARE(dm->sucursal, 0);
        QVERIFY(!core.agencia_visible);
        QCOMPARE(core.nombre_compania, QStringLiteral("DISTRIBUIDORA ANDINA S.A.S."));
        QCOMPARE(core.nit_compania, QStringLiteral("900123456-8"));
        QCOMPARE(core.texto_nombre_compania, QStringLiteral("DISTRIBUIDORA ANDINA S.A.S."));
        QCOMPARE(core.texto_revision, QStringLiteral("Rev2: 2026/08/29 BD: 2026/08/29"));
        QCOMPARE(dm->duracion_busqueda, 2000);
        QCOMPARE(dm->color_principal, QStringLiteral("9067566"));
        // Argument 3, here 01, picks the company's directory under datos, while the general
        // database sits one level above and takes no company number.
        QCOMPARE(dm->Velmora.database(), env->location() + QStringLiteral("/datos/01/velmora.fdb"));
        QCOMPARE(dm->ConGeneral.database(), env->location() + QStringLiteral("/datos/general.fdb"));
        QCOMPARE(dm->ConGeneral.scalar(QStringLiteral("SELECT FECCON FROM USUARIO WHERE USUA_COD = 'ADMIN'")).toDate(),
                 QDate::currentDate());
        core.cierre();
        // An invalid value stands for NULL here: the close has emptied the date that the start had
        // stamped.
        QVERIFY(!dm->ConGeneral.scalar(QStringLiteral("SELECT FECCON FROM USUARIO WHERE USUA_COD = 'ADMIN'")).isValid());
    }

    // The close clears today's date, as the test above shows, but keeps one that is three days
    // old.
    void closeLeavesAnOlderConnectionDate()
    {
        Tprincipal core(args(QStringLiteral("ADMIN"), env->location()));
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        // The old date has to be written after arranque(), because the start stamps today's date
        // over whatever the row held.
        dm->ConGeneral.execute(QStringLiteral("UPDATE USUARIO SET FECCON = ? WHERE USUA_COD = 'ADMIN'"),
                               {QDate::currentDate().addDays(-3)});
        core.cierre();
        QCOMPARE(dm->ConGeneral.scalar(QStringLiteral("SELECT FECCON FROM USUARIO WHERE USUA_COD = 'ADMIN'")).toDate(),
                 QDate::currentDate().addDays(-3));
    }

    // Another workstation of the same user starting at the same moment holds the user's row while
    // it stamps its connection date: this start goes on all the same.
    void sameUserStartingElsewhere()
    {
        // A short lock wait, set before the core starts, keeps the test from standing long behind
        // the row held below.
        env->setSetting(QStringLiteral("TiempoEsperaBloqueo"), QStringLiteral("1"));
        FbConnection otra(QStringLiteral("otra estacion"));
        otra.setDatabase(env->generalDb());
        otra.setUser(QStringLiteral("SYSDBA"));
        otra.connect();
        // This transaction stays open across arranque(), so the lock taken by the UPDATE is still
        // held when the start tries to stamp the same row.
        FbTransaction suya(otra);
        otra.execute(QStringLiteral("UPDATE USUARIO SET FECCON = ? WHERE USUA_COD = 'ADMIN'"), {QDate::currentDate()});
        Tprincipal core(args(QStringLiteral("ADMIN"), env->location()));
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        // Released only after the start has succeeded, which proves the start didn't need the row,
        // and before cierre(), which works on that row again.
        suya.commit();
        core.cierre();
    }

    // The counterpart of the administrator: a user bound to branch 1 gets the branch shown, as its
    // number, a hyphen and its name.
    void userWithBranch()
    {
        Tprincipal core(args(QStringLiteral("VENDEDOR"), env->location()));
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        QVERIFY(!core.es_administrador);
        QCOMPARE(dm->sucursal, 1);
        QVERIFY(core.agencia_visible);
        QCOMPARE(core.texto_agencia, QStringLiteral("1-MEDELLIN CENTRO"));
    }

    // A user missing from the general database gives two messages; one found there but missing
    // from the company gives a single, different one.
    void unknownUsers_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("not in general") << QStringLiteral("NADIE")
                                        << QStringList{"Nombre de usuario incorrecto", "Usuario no registrado."};
        QTest::newRow("not in company") << QStringLiteral("BODEGA")
                                        << QStringList{QString::fromUtf8("Usuario no registrado en la compañía.")};
    }
    void unknownUsers()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, messages);
        Tprincipal core(args(user, env->location()));
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Fallo);
        // Compares the whole list, so an extra, missing or reordered message fails the test.
        QCOMPARE(dialogs->texts(), messages);
    }

    void locationFromConexionCfg()
    {
        // Argument 5 absent: the whole file less its last two characters (CR LF).
        env->writeConexion(env->location());
        // The list ends at argument 4, which sends the core to conexion.cfg for the location.
        Tprincipal core({"velmora", "ENTRADA", "ADMIN", "01", "masterkey"});
        QCOMPARE(core.ubicaciondb(), env->location());
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        // A company number is expanded to location/datos/number/velmora.fdb, while a value that is
        // already a database path, as on the next line, comes back unchanged.
        QCOMPARE(core.base_compania(QStringLiteral("02")), env->location() + QStringLiteral("/datos/02/velmora.fdb"));
        QCOMPARE(core.base_compania(QStringLiteral("srv:E:\\X\\stock.fdb")), QStringLiteral("srv:E:\\X\\stock.fdb"));

        // The server form of the Part's example.
        env->writeConexion(QStringLiteral("srv/3050:D:\\APP"));
        // A new core is built to read the rewritten file. The location is joined with forward
        // slashes even when it ends in a Windows path, so both kinds of separator stand in the
        // result.
        Tprincipal other({"velmora", "ENTRADA", "ADMIN", "01", "masterkey"});
        QCOMPARE(other.ubicaciondb(), QStringLiteral("srv/3050:D:\\APP"));
        QCOMPARE(other.base_compania(QStringLiteral("01")), QStringLiteral("srv/3050:D:\\APP/datos/01/velmora.fdb"));
    }

    void argumentFiveSkipsConexionCfg()
    {
        // No conexion.cfg at all: with argument 5 nothing is missed.
        Tprincipal core(args(QStringLiteral("ADMIN"), env->location()));
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        QCOMPARE(core.base_compania(QStringLiteral("07")), env->location() + QStringLiteral("/datos/07/velmora.fdb"));
        QVERIFY(dialogs->texts().isEmpty());
    }

    // With neither argument 5 nor the file, the start reports the missing file and still goes on
    // with an empty location, so a second message follows from the failed connection.
    void missingConexionCfgAndMissingDatabase()
    {
        Tprincipal core({"velmora", "ENTRADA", "ADMIN", "01", "masterkey"});
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Error);
        // value() yields an empty string past the end of the list, so a missing message shows up
        // as a failed comparison and not as an out-of-range access.
        const QStringList t = dialogs->texts();
        QCOMPARE(t.value(0), QStringLiteral("No se encontró el archivo de conexión con la base de datos."));
        // Empty location: the connection to /datos/01/velmora.fdb fails and is translated.
        QCOMPARE(t.value(1), QStringLiteral("No se encontró el archivo o la ruta /datos/01/velmora.fdb"));
        // Two messages were shown but a single line was logged.
        QCOMPARE(env->errorLogLines(), 1);
        QVERIFY(!core.primera_activacion); // never runs twice
    }

    // Diraplicacion() is called without a start. The message names the key in its registry form,
    // whatever platform the settings are stored on.
    void missingSettingKey()
    {
        env->removeSetting(QStringLiteral("Directorio"));
        Tprincipal core({"velmora", "ENTRADA", "ADMIN", "01", "masterkey"});
        core.Diraplicacion();
        QCOMPARE(dialogs->texts().value(0),
                 QStringLiteral("No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\Corvane\\Velmora2026\\Directorio"));
    }

    // An empty value isn't replaced by a default duration: the conversion fails, and the start
    // ends in Error with the message shown.
    void emptySearchDurationIsAConversionError()
    {
        env->companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = '' WHERE CONF_PROPIEDAD = 'DURACION DE LAS BUSQUEDAS'"));
        Tprincipal core(args(QStringLiteral("ADMIN"), env->location()));
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Error);
        QCOMPARE(dialogs->texts().value(0), QString::fromUtf8("Se presento el siguiente error: '' no es un número entero válido."));
    }

    void unscramblesThePassword()
    {
        // Each character loses the length, its position and the key value of its position.
        const QByteArray plain("clave");
        QByteArray scrambled = plain;
        const int k[3] = {7, 13, 21};
        // Scrambles by the inverse rule, modulo 256. With length 5, the first letter 'c' becomes
        // 99 + 5 + 1 + 7 = 112; the fourth, 'v', uses the first key again and becomes 118 + 5 + 4
        // + 7 = 134. The uchar cast keeps a signed char from turning negative.
        for (int p = 1; p <= plain.size(); ++p)
            scrambled[p - 1] = char((uchar(plain[p - 1]) + plain.size() + p + k[(p - 1) % 3]) & 0xff);
        QCOMPARE(Tprincipal::desofusque(scrambled, 7, 13, 21), plain);
        QCOMPARE(Tprincipal::desofusque(QByteArray(), 7, 13, 21), QByteArray());
        // Low byte: 2 - 1 - 1 - 7 wraps to 249.
        QCOMPARE(uchar(Tprincipal::desofusque(QByteArray("\x02", 1), 7, 0, 0)[0]), uchar(249));

        // The server's default administrator password passes as it is; any other is unscrambled.
        Tprincipal admin(args(QStringLiteral("ADMIN"), env->location()));
        admin.arranque();
        QCOMPARE(admin.clave_bd, QStringLiteral("masterkey"));
        env->setSetting(QStringLiteral("ClaveAdministrador"), QStringLiteral("otra"));
        // Latin-1 maps each byte to one character, so scrambled bytes above 127, here 128 and 134,
        // survive the trip through QString.
        Tprincipal other({"velmora", "ENTRADA", "ADMIN", "01", QString::fromLatin1(scrambled), env->location()});
        // arranque() is what fills clave_bd; its result is left unchecked because only the
        // password matters here.
        other.arranque();
        QCOMPARE(other.clave_bd, QStringLiteral("clave"));
    }

    // plan_lote() is static and works from the code, the arguments and the given day, so no start
    // or connection is needed.
    void batchPlans()
    {
        // A fixed day in mid-month makes the default start date predictable: 16 December gives 1
        // December.
        const QDate hoy(2026, 12, 16);
        // Seven entries fill arguments 0 to 6, so the code lands on argument 7 and rest begins at
        // 8: output file, then format at 9.
        const QStringList base{"velmora", "ENTRADA", "ADMIN", "01", "masterkey", "", ""};
        auto plan = [&](int code, const QStringList &rest) {
            return Tprincipal::plan_lote(code, base + QStringList{QString::number(code)} + rest, hoy);
        };

        auto p110 = plan(110, {"/tmp/x.csv"});
        QVERIFY(p110);
        QCOMPARE(p110->clase, QStringLiteral("Tfrngexistencias"));
        // No format was given, so CSV is the default.
        QCOMPARE(p110->campos.value("tipo_salida").toString(), QStringLiteral("CSV"));
        QCOMPARE(p110->campos.value("detalle_bodega").toBool(), false); // argument 10 absent
        QCOMPARE(p110->accion, QStringLiteral("exportar"));
        QVERIFY(p110->termina);

        // The same PDF format prints for code 100 but exports for 111: the action depends on the
        // code as well as on the format.
        QCOMPARE(plan(100, {"/tmp/x.pdf", "PDF"})->accion, QStringLiteral("imprimir"));
        QCOMPARE(plan(111, {"/tmp/x.pdf", "PDF"})->accion, QStringLiteral("exportar"));
        QCOMPARE(plan(100, {"f"})->campos.value("fecha_inicial").toDate(), QDate(2026, 12, 1));

        // The warehouse is argument 10 and the date argument 12; an empty date falls back to the
        // first of the month. The option is one above the code, 121 for 120.
        auto p120 = plan(120, {"f", "", "B01", "ignored", ""});
        QCOMPARE(p120->campos.value("bodega").toString(), QStringLiteral("B01"));
        QCOMPARE(p120->campos.value("fecha_inicial").toDate(), QDate(2026, 12, 1));
        QCOMPARE(p120->opcion, 121);
        QCOMPARE(plan(119, {"f"})->opcion, 120);
        QCOMPARE(plan(119, {"f", "", "", "", "2026/03/05"})->campos.value("fecha_inicial").toDate(), QDate(2026, 3, 5));
        // A date not written as year/month/day raises an error and doesn't fall back to the
        // default.
        QVERIFY_THROWS_EXCEPTION(AppError, plan(119, {"f", "", "", "", "05-03-2026"}));
        // For these codes the output file is required, and a name made of one blank counts as
        // missing.
        for (int code : {100, 110, 111, 113, 118, 119, 120}) QVERIFY_THROWS_EXCEPTION(AppError, plan(code, {" "}));

        auto p139 = plan(139, {"A1", "A9", "2026/12/01"});
        QCOMPARE(p139->clase, QStringLiteral("Tfchequeosaldos"));
        QVERIFY(!p139->termina);
        QVERIFY(!p139->campos.contains("archivo_salida"));
        // An empty parameter is left out of the map, not stored as empty text, and so is one past
        // the end of the arguments.
        auto p143 = plan(143, {"MI_PROC", "2026/01/01", "2026/01/31", "a", "", "c"});
        QCOMPARE(p143->campos.value("parametro1").toString(), QStringLiteral("a"));
        QVERIFY(!p143->campos.contains("parametro2"));
        QVERIFY(!p143->campos.contains("parametro4"));
        // An unknown code gives an empty result and no exception.
        QVERIFY(!plan(999, {}));

        // Building the core with a code that isn't a number is accepted; the error comes from
        // codigo_lote().
        Tprincipal notNumber(base + QStringList{"X1"});
        QVERIFY_THROWS_EXCEPTION(AppError, notNumber.codigo_lote());
    }
};

// Runs on a QCoreApplication without a graphical display, which is enough because the dialogs are
// scripted.
QTEST_GUILESS_MAIN(TstArranque)
#include "tst_arranque.moc"
