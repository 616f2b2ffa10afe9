// Shared services of the main data module on a real company database: numbering, document
// lookups, date checks, annulment texts, amount in words, rounding, e-mail check, status bar.

#include "tests/support/testenv.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/dialogservice.h"

#include <QtTest>

// Exercises the shared services of Tfdm against a company database that is set up anew for each
// test function and each data row. init builds the database, the scripted dialogs, the data module
// and a started session in that order, and cleanup undoes them in reverse. Tests prepare rows
// through env or dm->Velmora, call the service, then compare its result, the fields it changed by
// reference and the texts collected by the scripted dialogs. The _data functions run before init,
// so they may only fill their tables and must not touch env, dm or core.
class TstServicios : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Members are destroyed in reverse order of declaration, which matches cleanup: core first,
    // then dm, then env with the database below them.
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;

    // Writes one setting (module, category, property, value) and reloads the configuration of dm,
    // so a test can call the service right after it. Needs the env and dm made by init.
    void setConfig(const QString &m, const QString &c, const QString &p, const QString &v)
    {
        // MATCHING names the three key columns, so writing the same setting twice updates one row.
        // The malformed lock test relies on this: it stores a valid value, then replaces it.
        env->companySql(QStringLiteral("UPDATE OR INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, "
                                       "CONF_VALOR) VALUES (?, ?, ?, ?) MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)"),
                        {m, c, p, v});
        dm->cargue_configuracion();
    }

private slots:
    // A failed check here ends init early, and Qt then skips the test function, so no test runs on
    // a session that did not start.
    void init()
    {
        env = std::make_unique<TestEnv>(20);
        // Must come before any test code that casts dialogs() to ScriptedDialogService: the
        // static_cast is unchecked and is valid only while the scripted service is installed.
        TestEnv::scriptDialogs();
        dm = std::make_unique<Tfdm>();
        // The last argument points the session at the database env has just made, so rows inserted
        // through env are the ones dm reads.
        core = std::make_unique<Tprincipal>(
            QStringList{"velmora", "ENTRADA", "ADMIN", "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        // Drops whatever dialogs the start-up showed, so a test that counts or lists texts sees
        // only its own.
        static_cast<ScriptedDialogService &>(dialogs()).clear();
    }
    // env goes last because dm and core work on the database it owns.
    void cleanup()
    {
        core.reset();
        dm.reset();
        env.reset();
    }

    // Numbers are padded on the left with zeros to six digits, or to the given width, but never
    // cut: a longer number comes back whole. An empty text counts as no digits and gives six
    // zeros.
    void completeNumero()
    {
        QCOMPARE(Tfdm::complete_numero("123"), QStringLiteral("000123"));
        QCOMPARE(Tfdm::complete_numero("1234567"), QStringLiteral("1234567"));
        QCOMPARE(Tfdm::complete_numero(""), QStringLiteral("000000"));
        QCOMPARE(Tfdm::complete_numero_n("1235", 8), QStringLiteral("00001235"));
        QCOMPARE(Tfdm::complete_numero_n("123456789", 8), QStringLiteral("123456789"));
    }

    // When the field still holds the proposed number, the user has not typed one, so a taken
    // number is replaced by the next free one without asking. The arguments are type, prefix,
    // proposal and the field, which is changed in place.
    void valideNumeroAdvancesAKeptProposal()
    {
        // Two neighbours are taken so that the service has to go on looking: adding one to 000123
        // once would stop at 000124, which is also used. The expected answer is 000125.
        for (int i : {123, 124})
            env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (?, '0000', ?)",
                            {i, Tfdm::complete_numero(QString::number(i))});
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        QString campo = "000123";
        QVERIFY(dm->valide_numero(11, "0000", "000123", campo));
        QCOMPARE(campo, QStringLiteral("000125"));
        // Moving the number on is silent; a question here would mean the proposal was treated as
        // typed.
        QVERIFY(d.shown.isEmpty());
        // Another prefix is another series: free.
        campo = "000123";
        QVERIFY(dm->valide_numero(11, "0001", "000123", campo));
        QCOMPARE(campo, QStringLiteral("000123"));

        // Types 31 and 50 propose eight digits.
        env->companySql("INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO) VALUES (7, 'FE', '00001234')");
        campo = "00001234";
        QVERIFY(dm->valide_numero(31, "FE", "00001234", campo));
        QCOMPARE(campo, QStringLiteral("00001235"));
        env->companySql("INSERT INTO FACTURA_PROFV (FACP_ID, PREF_PRE, FACP_NUMERO) VALUES (8, '0000', '00000009')");
        campo = "00000009";
        // 00000009 becomes 00000010: the carry takes over one of the leading zeros and the width
        // stays at eight.
        QVERIFY(dm->valide_numero(50, "0000", "00000009", campo));
        QCOMPARE(campo, QStringLiteral("00000010"));
    }

    // The field differs from the proposal 000077, so the number counts as typed. A taken one is
    // then not moved on but put to the user, and the answer decides the return value.
    void valideNumeroAsksForATypedTakenNumber()
    {
        env->companySql("INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO) VALUES (41, '0000', '000050')");
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        // Yes: true, the slot keeps the found id for the caller.
        d.answers = {DialogService::Yes};
        // The stored number is 000050, yet typing 50 finds it: the lookup uses the padded form,
        // while the question quotes the text as typed.
        QString campo = "50";
        QVERIFY(dm->valide_numero(12, "0000", "000077", campo));
        QCOMPARE(d.texts(), QStringList{"Documento 50 previamente registrado. Consultar?"});
        QCOMPARE(dm->id_documento_encontrado(12), QStringLiteral("41"));
        // No: false and the slots are cleared (a kept slot of type 40 stays).
        dm->id_documento_slot(40) = "99";
        d.answers = {DialogService::No};
        campo = "000050";
        QVERIFY(!dm->valide_numero(12, "0000", "000077", campo));
        // After No the field keeps what was typed; it is up to the caller to act on the false
        // result.
        QCOMPARE(campo, QStringLiteral("000050"));
        QCOMPARE(dm->id_documento_encontrado(12), QString());
        QCOMPARE(dm->id_documento_encontrado(40), QStringLiteral("99"));
        // An empty number: true, slots untouched.
        dm->id_documento_slot(11) = "5";
        campo.clear();
        QVERIFY(dm->valide_numero(11, "0000", "000001", campo));
        QCOMPARE(dm->id_documento_encontrado(11), QStringLiteral("5"));
    }

    // Covers both directions: from prefix and number to the id, which is left in the slot of the
    // type, and from the id back to prefix and number.
    void documentLookups()
    {
        env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (3, 'BOG', '000777')");
        env->companySql("INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO) VALUES (4, '0000', '000010')");
        // This table has its own type column, so the number 000001 belongs to type 87 only and
        // must not be found for 85.
        env->companySql("INSERT INTO CARGA_REMESA (CGRM_ID, TIDO_COD, CGRM_PREF, CGRM_NUMERO) VALUES (5, 87, 'R1', '000001')");
        QVERIFY(dm->existe_numero(11, "BOG", "777"));
        QCOMPARE(dm->id_documento_encontrado(11), QStringLiteral("3"));
        // The prefix is part of the key. A miss also empties the slot, so the id 3 found just
        // before cannot be taken for the result of this search.
        QVERIFY(!dm->existe_numero(11, "0000", "777"));
        QCOMPARE(dm->id_documento_encontrado(11), QString());
        // Shared slot: types 32 and 22.
        QVERIFY(dm->existe_numero(32, "0000", "10"));
        QCOMPARE(dm->id_documento_encontrado(22), QStringLiteral("4"));
        // One table for 85 and 87.
        QVERIFY(dm->existe_numero(87, "R1", "1"));
        QVERIFY(!dm->existe_numero(85, "R1", "1"));
        // Prefix and number are joined without a separator; an id with no row gives an empty text.
        QCOMPARE(dm->num_documento(11, 3), QStringLiteral("BOG000777"));
        QCOMPARE(dm->num_documento(11, 99), QString());
        // The marks x and y make the difference visible between fields left alone and fields
        // emptied. The number comes before the prefix in the argument list.
        QString n = "x", p = "y";
        dm->numero_documento(11, 3, n, p);
        QCOMPARE(p + "|" + n, QStringLiteral("BOG|000777"));
        n = "x";
        p = "y";
        dm->numero_documento(11, 99, n, p); // no row: unchanged
        QCOMPARE(p + "|" + n, QStringLiteral("y|x"));
        dm->numero_documento(10, 3, n, p); // below 11: emptied
        QVERIFY(n.isEmpty() && p.isEmpty());
        QCOMPARE(dm->nombre_tipo(11), QStringLiteral("ENTRADA"));
        QCOMPARE(dm->nombre_tipo(9999), QString());
    }

    void registrePrefijo()
    {
        // Removes the prefixes of the type first, so the call has to create the default row 0000,
        // active and starting at 000001.
        env->companySql("DELETE FROM PREFIJOS WHERE TIDO_COD = 11");
        dm->registre_prefijo(11);
        QCOMPARE(dm->Velmora.selectRow("SELECT PREF_AUTO, PREF_ACTUAL, PREF_IVAINC, PREF_ACTIVO FROM PREFIJOS "
                                       "WHERE TIDO_COD = 11 AND PREF_PRE = '0000'"),
                 (QVariantList{"N", "000001", "N", "S"}));
        // Now rows exist but none is active. Another call must leave exactly one active prefix, so
        // having a row is not enough for the service to stop.
        env->companySql("UPDATE PREFIJOS SET PREF_ACTIVO = 'N' WHERE TIDO_COD = 11");
        dm->registre_prefijo(11);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM PREFIJOS WHERE TIDO_COD = 11 AND PREF_ACTIVO = 'S'").toInt(), 1);
    }

    void razonAnulacion()
    {
        // Real audit rows: the database fills date and user.
        dm->Velmora.execute("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_COD, AUDI_RAZON) "
                            "VALUES (11, 3, 'A', 'ADMIN', 'Error en cantidades')");
        // No reason is given here, so the text falls back to a fixed phrase but still names the
        // user and the day.
        dm->Velmora.execute("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_COD) VALUES (11, 4, 'A', 'ADMIN')");
        // Operation U is not an annulment. Its reason, cambio, must not appear, and with no
        // matching row the user and the date stay blank.
        dm->Velmora.execute("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_COD, AUDI_RAZON) "
                            "VALUES (11, 5, 'U', 'ADMIN', 'cambio')");
        // The date of the audit row is set by the database at insertion, so the expected text has
        // to be built from the current day.
        const QString hoy = QDate::currentDate().toString("yyyy/MM/dd");
        QCOMPARE(dm->razon_anulacion(11, 3),
                 "Error en cantidades. Anulado por:ADMINISTRADOR DEL SISTEMA, el dia: " + hoy);
        QCOMPARE(dm->razon_anulacion(11, 4),
                 "Sin explicación del usuario. Anulado por:ADMINISTRADOR DEL SISTEMA, el dia: " + hoy);
        QCOMPARE(dm->razon_anulacion(11, 5), QStringLiteral("Sin explicación del usuario. Anulado por:, el dia: "));
    }

    // An empty mensaje means that no dialog may appear. The administrative lock is written with
    // slashes, the accounting lock as eight digits without them.
    void valideFecha_data()
    {
        QTest::addColumn<QString>("bloqueoAdm");
        QTest::addColumn<QString>("bloqueoCnt");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QDate>("esperada");
        QTest::addColumn<QString>("mensaje");
        const QString lejos = "La fecha del documento es demasiado lejana. Revise la fecha del mismo y la fecha del sistema.";
        // The lock day itself is closed: 2026/06/30 equals the lock, so the date moves to the
        // first open day, 2026/07/01.
        QTest::newRow("administrative lock day") << "2026/06/30" << "" << QDate(2026, 8, 10) << QDate(2026, 6, 30)
                                                 << QDate(2026, 7, 1) << "Los módulos estan bloqueados a: 2026/06/30";
        // The document, 15 June, passes the administrative lock but falls before the accounting
        // lock of 30 June. Today, 10 August, is past that lock, so today is used.
        QTest::newRow("accounting lock, today after") << "2026/01/31" << "20260630" << QDate(2026, 8, 10) << QDate(2026, 6, 15)
                                                      << QDate(2026, 8, 10) << "La contabilidad esta bloqueada a: 2026/06/30";
        // Here today, 1 June, is itself before the lock, so it cannot serve as replacement and the
        // date becomes the lock day, 30 June.
        QTest::newRow("accounting lock, today before") << "2026/01/31" << "20260630" << QDate(2026, 6, 1) << QDate(2026, 6, 15)
                                                       << QDate(2026, 6, 30) << "La contabilidad esta bloqueada a: 2026/06/30";
        // With a limit of 30 days, 10 August reaches to 9 September. The 10th is day 31, so the
        // date returns to today; the next row shows that the 9th is still accepted.
        QTest::newRow("future beyond limit") << "2026/01/31" << "20260630" << QDate(2026, 8, 10) << QDate(2026, 9, 10)
                                             << QDate(2026, 8, 10) << lejos;
        QTest::newRow("future within limit") << "2026/01/31" << "20260630" << QDate(2026, 8, 10) << QDate(2026, 9, 9)
                                             << QDate(2026, 9, 9) << "";
        // An empty accounting lock is a valid value meaning no lock, and the limit on future dates
        // is then not applied either, although it is still set to 30.
        QTest::newRow("no accounting lock: far future passes") << "2026/01/31" << "" << QDate(2026, 8, 10)
                                                               << QDate(2030, 1, 1) << QDate(2030, 1, 1) << "";
    }
    void valideFecha()
    {
        QFETCH(QString, bloqueoAdm);
        QFETCH(QString, bloqueoCnt);
        QFETCH(QDate, hoy);
        QFETCH(QDate, fecha);
        QFETCH(QDate, esperada);
        QFETCH(QString, mensaje);
        // All three settings are written for each row, so the outcome does not depend on what the
        // new database contains.
        setConfig("GENERAL", "GENERAL", "FECHA DE BLOQUEO ADMINISTRATIVO", bloqueoAdm);
        setConfig("CONTABILIDAD", "GENERAL", "FECHA DE BLOQUEO", bloqueoCnt);
        setConfig("GENERAL", "GENERAL", "MAXIMO NUMERO DE DIAS PARA DOCUMENTOS FUTUROS", "30");
        // Replaces the clock of dm with a fixed day, captured by value; the distance to future
        // dates then does not change with the day the test runs.
        dm->reloj = [hoy] { return QDateTime(hoy, QTime(10, 0)); };
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        d.clear();
        dm->valide_fecha(fecha);
        QCOMPARE(fecha, esperada);
        QCOMPARE(d.texts(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    }

    // A malformed lock setting is reported by its name and the value it holds; the date stays.
    void valideFechaMalformedLockIsReported_data()
    {
        QTest::addColumn<QString>("categoria"); // the module
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("nombra");
        // Unlike the accounting lock, the administrative one may not be empty: the report shows
        // the empty value between its quotes.
        QTest::newRow("administrative lock empty") << "GENERAL" << "FECHA DE BLOQUEO ADMINISTRATIVO" << ""
                                                  << "La configuración FECHA DE BLOQUEO ADMINISTRATIVO tiene '', que no es una fecha";
        // Eight digits in the right form are not enough, the day must exist in the calendar.
        QTest::newRow("accounting lock 31 February") << "CONTABILIDAD" << "FECHA DE BLOQUEO" << "20260231"
                                                     << "La configuración FECHA DE BLOQUEO de contabilidad tiene '20260231'";
        QTest::newRow("future days not a number") << "GENERAL" << "MAXIMO NUMERO DE DIAS PARA DOCUMENTOS FUTUROS" << "ABC"
                                                  << "MAXIMO NUMERO DE DIAS PARA DOCUMENTOS FUTUROS tiene 'ABC', que no es un número entero";
    }
    void valideFechaMalformedLockIsReported()
    {
        QFETCH(QString, categoria);
        QFETCH(QString, propiedad);
        QFETCH(QString, valor);
        QFETCH(QString, nombra);
        // Starts from three valid settings and then spoils one, so the message can only come from
        // the setting the row names.
        setConfig("GENERAL", "GENERAL", "FECHA DE BLOQUEO ADMINISTRATIVO", "2026/01/31");
        setConfig("CONTABILIDAD", "GENERAL", "FECHA DE BLOQUEO", "20260101");
        setConfig("GENERAL", "GENERAL", "MAXIMO NUMERO DE DIAS PARA DOCUMENTOS FUTUROS", "30");
        setConfig(categoria, "GENERAL", propiedad, valor); // categoria holds the module
        dm->reloj = [] { return QDateTime(QDate(2026, 5, 1), QTime(10, 0)); };
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        d.clear();
        // With good settings this date would pass: it is after both locks and four days ahead of
        // the fixed today. The single dialog is therefore due to the bad value.
        QDate f(2026, 5, 5);
        dm->valide_fecha(f);
        QCOMPARE(f, QDate(2026, 5, 5));
        QCOMPARE(d.shown.size(), 1);
        QVERIFY(d.shown[0].text.startsWith("Se presento el siguiente error: "));
        // Only the start and the part naming the setting are compared; on failure the whole text
        // is printed.
        QVERIFY2(d.shown[0].text.contains(nombra), qPrintable(d.shown[0].text));
    }

    // With no cents there are two spaces before M/CTE, the place where the cents would stand.
    void numeroALetras_data()
    {
        QTest::addColumn<double>("monto");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1000") << 1000.0 << "UN MIL PESOS  M/CTE";
        // Whole millions take DE before PESOS. As soon as thousands follow, as in 1500000, it is
        // dropped.
        QTest::newRow("1000000") << 1000000.0 << "UN MILLON DE PESOS  M/CTE";
        QTest::newRow("2000000") << 2000000.0 << "DOS MILLONES DE PESOS  M/CTE";
        QTest::newRow("1500000") << 1500000.0 << "UN MILLON QUINIENTOS MIL PESOS  M/CTE";
        QTest::newRow("21") << 21.0 << "VEINTIUN PESOS  M/CTE";
        QTest::newRow("20") << 20.0 << "VEINTE PESOS  M/CTE";
        QTest::newRow("16") << 16.0 << "DIECISEIS PESOS  M/CTE";
        QTest::newRow("15") << 15.0 << "QUINCE PESOS  M/CTE";
        QTest::newRow("31") << 31.0 << "TREINTA Y UN PESOS  M/CTE";
        QTest::newRow("100") << 100.0 << "CIEN PESOS  M/CTE";
        QTest::newRow("101") << 101.0 << "CIENTO UN PESOS  M/CTE";
        // Thousands of millions are counted as MIL MILLONES, so the groups repeat: 2000001000 is
        // read as 2000 millions and 1 thousand.
        QTest::newRow("1000000000") << 1e9 << "UN MIL MILLONES DE PESOS  M/CTE";
        QTest::newRow("2000001000") << 2000001000.0 << "DOS MIL MILLONES UN MIL PESOS  M/CTE";
        QTest::newRow("999999999999") << 999999999999.0
                                      << "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES "
                                         "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS  M/CTE";
        QTest::newRow("0.50") << 0.5 << "PESOS 50 /100 M/CTE";
        // The cents are written as a plain number, 5 and not 05. Below one peso, as in the row
        // before, no word stands for the units.
        QTest::newRow("1.05") << 1.05 << "UN PESOS 5 /100 M/CTE";
        // 212.5 cents lie midway between 212 and 213 and go to the even 212, leaving 12. In the
        // next row 213.5 goes to 214, leaving 14.
        QTest::newRow("cents half to even down") << 2.125 << "DOS PESOS 12 /100 M/CTE";
        QTest::newRow("cents half to even up") << 2.135 << "DOS PESOS 14 /100 M/CTE";
        // 999.51 cents round to 1000, so the carry must reach the pesos before the words are
        // chosen: DIEZ, not NUEVE with 100 cents.
        QTest::newRow("cents carry") << 9.9951 << "DIEZ PESOS  M/CTE";
        // Half a cent rounds to even: no cents, so nothing but the currency and the ending.
        QTest::newRow("0.005") << 0.005 << "PESOS  M/CTE";
        QTest::newRow("0.015") << 0.015 << "PESOS 2 /100 M/CTE";
        // Zero and negative amounts give an empty text. That differs from 0.005, which is above
        // zero and keeps the currency even though its cents round to none.
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("negative") << -5.0 << "";
    }
    void numeroALetras()
    {
        QFETCH(double, monto);
        QFETCH(QString, texto);
        QCOMPARE(dm->numero_a_letras(monto), texto);
    }
    // Past the last group the words would wrap around: such amounts are refused with a message
    // that names the amount as it came.
    void numeroALetrasRefusesWhatItCannotWrite_data()
    {
        QTest::addColumn<double>("monto");
        QTest::addColumn<QString>("nombrado");
        QTest::newRow("1e12") << 1e12 << "1000000000000";
        // The whole part is within the limit, but 99.51 cents round to 100 and carry it to
        // 1000000000000. The limit therefore applies to the rounded amount, while the message
        // quotes the original.
        QTest::newRow("cents carry past the limit") << 999999999999.9951 << "999999999999.9951";
        QTest::newRow("half cent past the limit") << 999999999999.995 << "999999999999.995";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("1e300") << 1e300 << "1e+300";
    }
    void numeroALetrasRefusesWhatItCannotWrite()
    {
        QFETCH(double, monto);
        QFETCH(QString, nombrado);
        // Stays empty when nothing is thrown, so the comparison below also fails if the amount is
        // accepted.
        QString m;
        try {
            dm->numero_a_letras(monto);
        } catch (const AppError &e) {
            m = e.message();
        }
        QCOMPARE(m, QStringLiteral("El monto ") + nombrado + QStringLiteral(" no se puede escribir en letras: el máximo es 999.999.999.999."));
    }

    // The first column is the power of ten to round to: -2 for cents, 0 for units, 2 for hundreds.
    void redondear_data()
    {
        QTest::addColumn<int>("d");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("2.5") << 0 << 2.5 << 3.0;
        // Halves go upwards, not away from zero: -2.5 gives -2 while 2.5 gives 3. This is another
        // rule than the half to even used for the cents in words.
        QTest::newRow("-2.5") << 0 << -2.5 << -2.0;
        QTest::newRow("0.25 tenths") << -1 << 0.25 << 0.3;
        QTest::newRow("-0.25 tenths") << -1 << -0.25 << -0.2;
        QTest::newRow("2.4") << 0 << 2.4 << 2.0;
        // The double nearest to 1.005 is slightly below it, so rounding its binary value would
        // give 1.00. Expecting 1.01 requires working on the decimal digits; 2.675 is the same
        // case.
        QTest::newRow("1.005 exact half on the decimal value") << -2 << 1.005 << 1.01;
        QTest::newRow("2.675") << -2 << 2.675 << 2.68;
        QTest::newRow("1.004") << -2 << 1.004 << 1.0;
        // 1250 is 12.5 hundreds and rises to 13; 1249.99 stays below the half and gives 12.
        QTest::newRow("hundreds") << 2 << 1250.0 << 1300.0;
        QTest::newRow("hundreds below") << 2 << 1249.99 << 1200.0;
        QTest::newRow("large amount") << -2 << 123456789012.345 << 123456789012.35;
        QTest::newRow("integer stays") << -2 << 7.0 << 7.0;
    }
    void redondear()
    {
        QFETCH(int, d);
        QFETCH(double, valor);
        QFETCH(double, esperado);
        QCOMPARE(Tfdm::Redondear(d, valor), esperado);
    }

    // One verdict is given, that of the first check that fails, so a row has to pass the earlier
    // checks to reach its own. For example, abcdef.co is long enough to get to the missing @.
    void validarEmail_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("veredicto");
        QTest::newRow("valid") << "ab.cd@mail.co" << true << "Email válido";
        // Spaces alone count as empty, not as a text that is too short.
        QTest::newRow("blank") << "   " << false << "El campo de email está vacío";
        QTest::newRow("short") << "a@b." << false << "El email es demasiado corto (mínimo 5 caracteres)";
        QTest::newRow("no at") << "abcdef.co" << false << "Falta el símbolo @ en el email";
        QTest::newRow("two at") << "a@b@c.co" << false << "El email contiene más de un símbolo @";
        QTest::newRow("at first") << "@mail.co" << false << "El símbolo @ no puede estar al inicio o al final";
        QTest::newRow("at last") << "abcde@" << false << "El símbolo @ no puede estar al inicio o al final";
        // 65 letters, one over the limit of 64.
        QTest::newRow("local too long") << QString(65, 'a') + "@mail.co" << false
                                        << "La parte local es demasiado larga (máximo 64 caracteres)";
        QTest::newRow("bad local char") << "añb@mail.co" << false << "Carácter inválido en la parte local: ñ";
        QTest::newRow("local dot") << ".ab@mail.co" << false << "La parte local no puede empezar o terminar con punto";
        QTest::newRow("double dot") << "ab..cd@mail.co" << false << "La parte local no puede tener puntos consecutivos";
        // 252 letters plus the four characters of .com make 256, one over the limit.
        QTest::newRow("domain too long") << "ab@" + QString(252, 'd') + ".com" << false
                                         << "El dominio es demasiado largo (máximo 255 caracteres)";
        QTest::newRow("domain without dot") << "ab@mailco" << false << "El dominio debe contener al menos un punto";
        QTest::newRow("domain dash") << "ab@-mail.co" << false << "El dominio no puede empezar o terminar con punto o guión";
        // The rejected character is the space itself, which is why the expected verdict ends in
        // two spaces.
        QTest::newRow("bad domain char") << "ab@ma il.co" << false << "Carácter inválido en el dominio:  ";
        QTest::newRow("one-letter extension") << "ab.cd@mail.c" << false
                                              << "La extensión del dominio debe tener al menos 2 caracteres";
        // The order decides: a short text with two @ reports the length first.
        QTest::newRow("order") << "a@@b" << false << "El email es demasiado corto (mínimo 5 caracteres)";
    }
    void validarEmail()
    {
        QFETCH(QString, email);
        QFETCH(bool, valido);
        QFETCH(QString, veredicto);
        QString v;
        QCOMPARE(Tfdm::ValidarEmail(email, &v), valido);
        QCOMPARE(v, veredicto);
    }

    // Texts are brought to an exact width: filled up on the right, or on the left for
    // complete_cadena_r. complete_cadena also cuts what is too long, which the number padding does
    // not do.
    void textos()
    {
        QCOMPARE(Tfdm::complete_cadena("abc", 5), QStringLiteral("abc  "));
        QCOMPARE(Tfdm::complete_cadena("abcdef", 4), QStringLiteral("abcd"));
        QCOMPARE(Tfdm::complete_cadena_r("abc", 5), QStringLiteral("  abc"));
        // Not fully reversible: a backslash becomes a dash, and a line break becomes one space,
        // with the pair \r\n counting as a single break.
        QCOMPARE(Tfdm::Htmlencode("a & \"b\" <c>\\d\r\ne\rf\ng"), QStringLiteral("a &amp; &quot;b&quot; &lt;c&gt;-d e f g"));
        // Decoding removes one level only, so &amp;amp; ends as &amp; and not as a bare ampersand.
        QCOMPARE(Tfdm::Htmldecode("&quot;x&quot; &lt;y&gt; &amp;amp;"), QStringLiteral("\"x\" <y> &amp;"));
        QCOMPARE(dm->nombre_campo("USER_COD"), QStringLiteral("Código"));
        QCOMPARE(dm->nombre_campo("user_cod"), QStringLiteral("user_cod")); // exact name only
    }

    // Follows the bar through its states with hooks in place of a real bar and beeper. The
    // messages are ended by hand with fin_mensaje_barra, so no time has to pass.
    void statusBar()
    {
        QStringList pintado;
        int pitidos = 0;
        dm->pinte_barra = [&](const QString &t, const QString &c) { pintado << c + ":" + t; };
        dm->pitido = [&] { ++pitidos; };
        setConfig("GENERAL", "GENERAL", "DURACION DE LAS ADVERTENCIAS", "3");
        dm->mostrar_advertencia("sin stock");
        QCOMPARE(dm->estado_barra(), Tfdm::EstadoBarra::Advertencia);
        // The setting of 3 counts as seconds for a warning: 3000 ms. The reminder further down
        // takes the same 3 as 300 ms.
        QCOMPARE(dm->intervalo_barra(), 3000);
        QCOMPARE(pintado.last(), QStringLiteral("red:Advertencia: sin stock"));
        // A reminder while a warning is shown: beep only.
        dm->mostrar_alerta("recordatorio");
        // One beep came from the warning and one from the reminder, whose text is not painted over
        // the warning.
        QCOMPARE(pitidos, 2);
        QCOMPARE(dm->texto_barra(), QStringLiteral("Advertencia: sin stock"));
        // A fetch while a message is shown: no notice.
        dm->inicio_consulta();
        QCOMPARE(dm->estado_barra(), Tfdm::EstadoBarra::Advertencia);
        // Ending the message stops the timer and makes the bar idle again, after which the same
        // reminder is shown.
        dm->fin_mensaje_barra();
        QCOMPARE(dm->estado_barra(), Tfdm::EstadoBarra::Inactiva);
        QVERIFY(!dm->temporizador_barra_activo());
        dm->mostrar_alerta("recordatorio");
        QCOMPARE(dm->estado_barra(), Tfdm::EstadoBarra::Recordatorio);
        QCOMPARE(dm->intervalo_barra(), 300); // tenths of a second
        QCOMPARE(pintado.last(), QStringLiteral("yellow:RECORDAR: recordatorio"));
        dm->fin_mensaje_barra();
        // The fetch notice, also from a wired dataset; silent queries show nothing.
        dm->inicio_consulta();
        QCOMPARE(dm->texto_barra(), Tfdm::aviso_solicitando());
        dm->fin_consulta();
        QCOMPARE(dm->estado_barra(), Tfdm::EstadoBarra::Inactiva);
        // With this flag set, starting a fetch leaves the bar idle.
        dm->consulta_silenciosa = true;
        dm->inicio_consulta();
        QCOMPARE(dm->estado_barra(), Tfdm::EstadoBarra::Inactiva);
        // The hooks refer to local variables of this function, while dm lives until cleanup, so
        // they are removed before those variables disappear.
        dm->pinte_barra = nullptr;
        dm->pitido = nullptr;
    }

    // Each call shows one dialog with the text unchanged and in order; mensaje_error also has to
    // carry the error icon.
    void mensajes()
    {
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        d.clear();
        dm->mensaje_FE("Documento enviado");
        dm->mensaje_error("Falla");
        QCOMPARE(d.texts(), (QStringList{"Documento enviado", "Falla"}));
        QCOMPARE(d.shown[1].icon, DialogService::Error);
    }
};

// Runs without a graphical application object: dialogs are scripted and the status bar is reached
// through hooks, so no window is needed.
QTEST_GUILESS_MAIN(TstServicios)
#include "tst_servicios.moc"
