// The capture engine's header rules on the demo company, through the stock entry's definition:
// the provisional row, prefix and number, branch filters, the mandatory third party and Esc.

#include "tests/support/entorno.h"
#include "stock/entrada.h"
#include "stock/salida.h"
#include "stock/traslado.h"

#include <QtTest>

// Opens capture documents on the demo company's database, nearly all from the stock entry's
// definition, and checks the header values, return codes and dialog texts that result. A test
// queues its replies in dialogs before the call that will ask, then reads what was asked. The
// database, dm, inv and dialogs are shared by all the tests, so a test that writes rows or
// settings puts them back itself before it ends; a QVERIFY that fails returns early and skips that
// cleanup. Provisional rows are those with id 0.
class TstCaptura : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        abra_entorno(5);
    }
    void init()
    {
        limpie_dialogos();
        // branchFilters leaves the branch at 1, so without this reset the tests after it would see
        // only that branch's prefixes and warehouses.
        dm->sucursal = 0;
    }
    void cleanupTestCase() { cierre_entorno(); }

    void idProcedure()
    {
        const int a = inv->nuevo_id(11);
        QVERIFY(a > 0);
        // Expects exactly the next id, so nothing else may draw one of type 11 between the two
        // calls. Type 999 gets 0 instead of an id.
        QCOMPARE(inv->nuevo_id(11), a + 1);
        QCOMPARE(inv->nuevo_id(999), 0);
        QCOMPARE(inv->abre_interfaz(11, "EN00", true), 11);
        QCOMPARE(inv->abre_interfaz(11, "EN00", false), 0);
        // Set to true first so that the check after the call proves contabilice clears the flag
        // even when it posts nothing and returns 0.
        dm->mostrar_contabilizacion = true;
        QCOMPARE(inv->contabilice(17, 1, 11, dm->hoy()), 0); // reservations are never posted
        QVERIFY(!dm->mostrar_contabilizacion);
    }

    void provisionalRow_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("abort removes lines, then header") << int(DialogService::Abort);
        QTest::newRow("retry resumes") << int(DialogService::Retry);
    }
    void provisionalRow()
    {
        QFETCH(int, respuesta);
        // The header goes in before its lines. Its concept serves as the marker that tells a
        // resumed document from a fresh one.
        env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC) "
                        "VALUES (0, 'EN00', '000001', CURRENT_DATE, '01', 'PROVISIONAL')");
        env->companySql("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT) "
                        "VALUES (0, 1, 'A000001', '01', 3)");
        // Item 4 leaves a gap after item 1, so that numbering from the highest item (5) can be
        // told from numbering by count (3).
        env->companySql("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT) "
                        "VALUES (0, 4, 'A000002', '01', 1)");
        // The reply must be queued before abra, which asks its question while opening.
        dialogs->answers << respuesta;
        TCapturaDocumento c(definicion_entrada());
        QVERIFY(c.abra());
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Se encontró una entrada previa que no está correctamente "
                                                          "registrada. Desea Eliminarla o Recuperarla?"));
        // Counted right after abra, with no save in between: on Abort, opening alone has already
        // deleted the rows.
        const int quedan = dm->Velmora.scalar("SELECT COUNT(*) FROM ENTRADAS WHERE ENTR_ID = 0").toInt();
        if (respuesta == DialogService::Abort) {
            QCOMPARE(quedan, 0);
            QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ENTRADAS_DETALLE WHERE ENTR_ID = 0").toInt(), 0);
            QVERIFY(!c.recuperado());
            QVERIFY(c.lineas().isEmpty());
            // After Abort nothing of the old header may remain: the concept is a null QVariant,
            // while the annulled mark and the date hold a new document's defaults.
            QCOMPARE(c.valor("ENTR_CONC"), QVariant());
            QCOMPARE(c.valor("ENTR_ANULADO").toString(), QStringLiteral("N"));
            QCOMPARE(c.valor("ENTR_FECHA").toDate(), dm->hoy());
            QCOMPARE(c.contador_lineas, 0);
        } else {
            QCOMPARE(quedan, 1);
            QVERIFY(c.recuperado());
            QCOMPARE(c.valor("ENTR_CONC").toString(), QStringLiteral("PROVISIONAL"));
            QCOMPARE(columna(c.lineas(), "ARTI_COD"), (QStringList{"A000001", "A000002"}));
            // Highest recovered item 4, plus 1.
            QCOMPARE(c.siguiente_item(), 5);
            // Retry keeps the provisional header in the table, and a later test's abra would find
            // it and ask again.
            env->companySql("DELETE FROM ENTRADAS WHERE ENTR_ID = 0");
        }
    }

    void branchFilters()
    {
        TCapturaDocumento todos(definicion_entrada());
        QVERIFY(todos.abra());
        // With branch 0 the list also holds EN02, which branch 1 must not see below.
        const QStringList pref0 = columna(todos.prefijos, "PREF_PRE");
        QVERIFY(pref0.contains("EN00") && pref0.contains("EN01") && pref0.contains("EN02"));
        QVERIFY(!pref0.contains("EN09")); // inactive
        QVERIFY(todos.prefijo_habilitado());
        const QStringList bod0 = columna(todos.bodegas, "BODE_COD");

        dm->sucursal = 1;
        TCapturaDocumento rama(definicion_entrada());
        QVERIFY(rama.abra());
        const QStringList pref1 = columna(rama.prefijos, "PREF_PRE");
        QVERIFY(pref1.contains("EN00") && pref1.contains("EN01"));
        QVERIFY(!pref1.contains("EN02"));
        const QStringList bod1 = columna(rama.bodegas, "BODE_COD");
        QVERIFY(bod1.contains("02"));
        QVERIFY(!bod1.contains("03"));
        // Warehouse 03 is in the unfiltered list, so its absence from branch 1's list comes from
        // the filter and not from a missing row.
        QVERIFY(bod0.contains("03"));
        // The lookup by code must agree with the filtered list, or a hidden warehouse could still
        // be typed in.
        QVERIFY(rama.existe_bodega("02"));
        QVERIFY(!rama.existe_bodega("03"));

        // A branch without any prefix of its own or shared: the window cannot open.
        env->companySql("UPDATE PREFIJOS SET PREF_ACTIVO = 'N' WHERE TIDO_COD = 11 AND SUCU_ID IN (0, 1)");
        TCapturaDocumento sin(definicion_entrada());
        QVERIFY(!sin.abra());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe crear antes un prefijo válido para el documento."));
        // EN09 is left out because it was inactive from the start; activating it would break the
        // check at the top of this test on a second run.
        env->companySql("UPDATE PREFIJOS SET PREF_ACTIVO = 'S' WHERE TIDO_COD = 11 AND PREF_PRE <> 'EN09'");
    }

    void prefixApplied()
    {
        TCapturaDocumento c(definicion_entrada());
        QVERIFY(c.abra());
        // Opening applies the first prefix of the list without being told to.
        QCOMPARE(c.valor("PREF_PRE").toString(), c.prefijos.first().value("PREF_PRE").toString());
        // Drops whatever opening said, so the empty check below covers only EN00.
        dialogs->clear();
        c.aplique_prefijo("EN00");
        QCOMPARE(c.valor("ENTR_NUMERO").toString(), QStringLiteral("000001"));
        QCOMPARE(c.valor("ENTR_IMPTOS").toString(), QStringLiteral("S"));
        QVERIFY(!c.numero_solo_lectura());
        QVERIFY(dialogs->texts().isEmpty()); // EN00 has its interface
        c.aplique_prefijo("EN02");
        QVERIFY(c.numero_solo_lectura());
        QCOMPARE(c.valor("ENTR_IMPTOS").toString(), QStringLiteral("N"));
        // A missing interface only warns at this point: EN02's tax mark and read-only number are
        // already in the header.
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("No se han definido interfaces para el tipo ENTRADA con prefijo "
                                                          "EN02. No podrá grabar hasta no definirla."));
    }

    void number()
    {
        // Numbers 1 and 7 are taken and 2 is free, which gives the cases below a proposal already
        // in use, a next free number and a second taken one.
        env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (5001, 'EN00', '000001')");
        env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (5002, 'EN00', '000007')");
        TCapturaDocumento c(definicion_entrada());
        QString consultado;
        // Records the id it receives, so an empty string later proves that declining consulted
        // nothing.
        c.consultar = [&](const QString &id) { consultado = id; };
        QVERIFY(c.abra());
        c.aplique_prefijo("EN00");
        dialogs->clear();

        // Typed numbers are padded with zeros to six digits; 12 is free, so nothing is asked.
        QVERIFY(c.cambie_numero("12"));
        QCOMPARE(c.valor("ENTR_NUMERO").toString(), QStringLiteral("000012"));
        QVERIFY(dialogs->texts().isEmpty());

        // The proposal kept while taken moves on to the next free number.
        QVERIFY(c.cambie_numero("000001"));
        QCOMPARE(c.valor("ENTR_NUMERO").toString(), QStringLiteral("000002"));

        // Another taken number, declined: the field empties.
        dialogs->answers << DialogService::No;
        // Padding comes before the lookup: "7" becomes 000007 and matches row 5002.
        QVERIFY(!c.cambie_numero("7"));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Documento 000007 previamente registrado. Consultar?"));
        QCOMPARE(c.valor("ENTR_NUMERO").toString(), QString());
        QVERIFY(inv->id_entrada().isEmpty());
        QVERIFY(consultado.isEmpty());

        // Accepted: the saved entry is consulted and the proposal comes back.
        dialogs->answers << DialogService::Yes;
        QVERIFY(c.cambie_numero("000007"));
        // The id reaches both the callback and inv, and the two must agree.
        QCOMPARE(consultado, QStringLiteral("5002"));
        QCOMPARE(inv->id_entrada(), QStringLiteral("5002"));
        // The proposal returns as 000001 although row 5001 holds it; it moves on only when passed
        // to cambie_numero, as above.
        QCOMPARE(c.valor("ENTR_NUMERO").toString(), QStringLiteral("000001"));
        env->companySql("DELETE FROM ENTRADAS WHERE ENTR_ID IN (5001, 5002)");
    }

    // A taken number the user declines to consult: the entry and the transfer empty the number,
    // the exit puts the proposed one back.
    void declinedNumber_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("propuesto");
        QTest::newRow("entrada") << 11 << false;
        QTest::newRow("salida") << 12 << true;
        QTest::newRow("traslado") << 13 << false;
    }
    void declinedNumber()
    {
        QFETCH(int, tipo);
        QFETCH(bool, propuesto);
        TCapturaDocumento c(tipo == 11 ? definicion_entrada() : tipo == 12 ? definicion_salida() : definicion_traslado());
        QVERIFY(c.abra());
        // Table and column names come from the definition, so one body serves the three document
        // types.
        const DocumentoInventario &d = c.documento();
        const QString pref = c.valor(d.prefijo()).toString();
        const QString proposal = c.valor(d.columna_numero).toString();
        // With an empty proposal, the exit's restored number could not be told from an emptied
        // one.
        QVERIFY(!proposal.isEmpty());
        // Uses the prefix the open document has, since the number must be taken under that same
        // prefix to count as registered.
        env->companySql(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (5901, '%5', '000777')")
                            .arg(d.encabezado, d.columna_id, d.prefijo(), d.columna_numero, pref));
        dialogs->clear();
        dialogs->answers << DialogService::No;
        QVERIFY(!c.cambie_numero("000777"));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Documento 000777 previamente registrado. Consultar?"));
        QCOMPARE(c.valor(d.columna_numero).toString(), propuesto ? proposal : QString());
        env->companySql(QStringLiteral("DELETE FROM %1 WHERE %2 = 5901").arg(d.encabezado, d.columna_id));
    }

    void handOversOnActivation()
    {
        TEntrada c;
        QVERIFY(c.abra());
        // With nothing handed over, activation reports false; this is the baseline for the true
        // below.
        QVERIFY(!c.active());
        // The choices wait in inv until active() moves them: the exit's prefix and number go to
        // the entry's own fields, the order to its header. It then clears them, so a second
        // activation finds nothing.
        inv->prefijo_elegido = "SA01";
        inv->salida_elegida = "000003";
        inv->orden_elegida() = "OI01000004";
        QVERIFY(c.active());
        QCOMPARE(c.salida_prefijo, QStringLiteral("SA01"));
        QCOMPARE(c.salida_numero, QStringLiteral("000003"));
        QCOMPARE(c.doc.valor("ENTR_ORDEN").toString(), QStringLiteral("OI01000004"));
        QVERIFY(inv->salida_elegida.isEmpty() && inv->prefijo_elegido.isEmpty() && inv->orden_elegida().isEmpty());
        QVERIFY(!c.active()); // taken once
    }

    void thirdPartyAndLeaving()
    {
        TCapturaDocumento c(definicion_entrada());
        QVERIFY(c.abra());
        c.cambie_nit("1");
        QCOMPARE(dialogs->texts().last(), QStringLiteral("El NIT indicado 1 no está registrado como tercero."));
        // An unknown NIT is reported but stays in the header, which is why the test empties it
        // before validating.
        QCOMPARE(c.valor("TERC_NIT").toString(), QStringLiteral("1"));
        c.asigne("TERC_NIT", QVariant());
        QVERIFY(c.valide_encabezado());
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = "
                        "'TERCERO OBLIGATORIO EN ENTRADAS DE MERCANCIA'");
        // The table update is followed by a reload so that dm works with the new value; the same
        // pair below brings back NO.
        dm->cargue_configuracion();
        QVERIFY(!c.valide_encabezado());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe indicar un tercero para el movmiiento."));
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = 'NO' WHERE CONF_PROPIEDAD = "
                        "'TERCERO OBLIGATORIO EN ENTRADAS DE MERCANCIA'");
        dm->cargue_configuracion();

        dialogs->clear();
        // No lines have been added yet, so these three calls show the effect of the two arguments
        // alone, without any question.
        QVERIFY(c.puede_salir(false, false)); // no lines: leaves without asking
        QVERIFY(!c.puede_salir(true, true));  // a line in edit keeps the window
        QVERIFY(c.puede_salir(true, false));
        QVERIFY(dialogs->texts().isEmpty());
        c.agregue_linea(QVariantMap{{"ARTI_COD", "A000001"}});
        // Replies are used in order: the first attempt to leave gets No and stays, the second gets
        // Yes and leaves.
        dialogs->answers << DialogService::No << DialogService::Yes;
        QVERIFY(!c.puede_salir(false, false));
        QVERIFY(c.puede_salir(false, false));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Si cancela ahora perderá los datos no grabados, continuar?"));
    }
};

// Supplies a main without a GUI application, so the tests run with no display. The moc include
// after it is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstCaptura)
#include "tst_captura.moc"
