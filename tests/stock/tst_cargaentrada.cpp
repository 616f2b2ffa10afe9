// Lines of a stock entry loaded from other documents, on the demo company: the order number's
// prefix and number, an order's pending quantities and the replace question, the order check
// mode, a consolidation, a saved exit, negative balances and a multi-row article selection.

#include "tests/support/entorno.h"
#include "stock/cargaentrada.h"
#include "stock/entrada.h"

#include <QtTest>

// Drives a TCargaEntrada built on an open TEntrada and reads the outcome back from the entry
// itself: its header and lines in doc, the line editor in lineas, and orden_id. Answers are queued
// in dialogs before the call that will ask, in the order of the questions, and the recorded texts
// show what was asked. The database, the dialog queue and the art object are shared by the tests,
// so rows and settings written by one stay visible to the next until they are put back.
class TstCargaEntrada : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        abra_entorno(8);
    }
    // QtTest runs init() before every test function and before each data row of splitOrder, while
    // the other two run once. Database rows therefore outlast a test unless it deletes them.
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    // The last six characters are the number and whatever precedes them is the prefix: "A1000034"
    // has eight characters, so two are left for "A1". A text shorter than six is all number and is
    // not padded with zeros.
    void splitOrder_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QString>("numero");
        QTest::newRow("ten characters") << "OI00000001" << "OI00" << "000001";
        QTest::newRow("six characters: no prefix") << "000012" << "" << "000012";
        QTest::newRow("short prefix") << "A1000034" << "A1" << "000034";
        QTest::newRow("shorter than a number") << "12" << "" << "12";
    }
    void splitOrder()
    {
        QFETCH(QString, texto);
        QFETCH(QString, prefijo);
        QFETCH(QString, numero);
        QString p, n;
        TCargaEntrada::divida_orden(texto, p, n);
        QCOMPARE(p, prefijo);
        QCOMPARE(n, numero);
    }

    // The same order is loaded five times into one entry, so each expected line count depends on
    // the loads before it.
    void orderPendingAndReplace()
    {
        TEntrada e;
        QVERIFY(e.abra());
        e.doc.aplique_prefijo("EN00");
        dialogs->clear();
        TCargaEntrada carga(e);
        // The entry has no lines yet, so nothing can be lost and a single question is asked. The
        // later loads find lines and need two answers, the replacement first.
        dialogs->answers << DialogService::Yes; // bring every item
        QCOMPARE(carga.cargue_orden("OI00000001"), TCargaEntrada::Orden::Cargada);
        QCOMPARE(dialogs->texts(), QStringList{"Desea traer todos los items del documento?"});
        QCOMPARE(columna(e.doc.lineas(), "ARTI_COD"), (QStringList{"A000001", "A000003", "A000005"}));
        QCOMPARE(columna(e.doc.lineas(), "ENDE_CANT"), (QStringList{"24", "5", "2"}));
        QCOMPARE(columna(e.doc.lineas(), "ENDE_UNIDAD"), (QStringList{"UND", "GAL", "CAJ"}));
        QCOMPARE(e.doc.linea(0).value("ENDE_COSTO").toDouble(), 48000.0);
        // The quantity stays in the line's own unit: 2 CAJ with factor 12, not multiplied out to
        // 24.
        QCOMPARE(e.doc.linea(2).value("ENDE_FACTOR").toDouble(), 12.0);
        QCOMPARE(e.doc.valor("ENTR_ORDENID").toInt(), 1);
        QCOMPARE(e.doc.valor("TERC_NIT").toString(), QStringLiteral("900123456"));
        QCOMPARE(e.doc.valor("ENTR_NOMTERC").toString(), QStringLiteral("DISTRIBUIDORA ANDINA S.A.S."));
        QCOMPARE(e.doc.valor("BODE_COD").toString(), QStringLiteral("01"));
        // Loading also writes a consolidation that ties the entry to the order. Its number, kept
        // in the header, must find exactly one row whose origin is order 1.
        const int cons = e.doc.valor("ENTR_CONSOLIDA").toInt();
        QVERIFY(cons > 0);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM CONSOLIDE_FALTANTES WHERE CEFA_ID = ? AND CEFA_IDORI = 1 "
                                    "AND CEFA_TIPODES = 11 AND CEFA_TIPOORI = 18", {cons}).toInt(), 1);
        QCOMPARE(e.orden_id, QStringLiteral("1"));
        // The flag has to be down again after a load, because while it is up a line with zero
        // quantity can be posted, as zeroQuantityWhileLoading shows.
        QVERIFY(!e.lineas.cargando);

        // Declining the replacement keeps the lines and appends the order's after them.
        dialogs->clear();
        dialogs->answers << DialogService::No << DialogService::Yes;
        QCOMPARE(carga.cargue_orden("OI00000001"), TCargaEntrada::Orden::Cargada);
        QCOMPARE(dialogs->texts().value(0),
                 QStringLiteral("Perderá los items actuales y se reemplazarán por los items de la orden"));
        // Three lines kept plus three from the order; item numbering continues, so the last one is
        // 6.
        QCOMPARE(e.doc.lineas().size(), 6);
        QCOMPARE(e.doc.lineas().last().value("ENDE_ITEM").toInt(), 6);
        // Accepting the replacement drops all six lines before the order's three come in.
        dialogs->answers << DialogService::Yes << DialogService::Yes;
        carga.cargue_orden("OI00000001");
        QCOMPARE(e.doc.lineas().size(), 3);

        // A saved entry that took 10 units of the order leaves 14 pending; the header keeps the
        // order when its items are not brought.
        env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_ORDENID) VALUES (7001, 'EN00', '000900', 1)");
        env->companySql("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_FACTOR) "
                        "VALUES (7001, 1, 'A000001', '01', 10, 1)");
        // This takes all 5 units ordered of A000003. Its pending quantity is 5 - 5 = 0, so the
        // article is left out and only two lines come back.
        env->companySql("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_FACTOR) "
                        "VALUES (7001, 2, 'A000003', '01', 5, 1)");
        dialogs->answers << DialogService::Yes << DialogService::Yes;
        QCOMPARE(carga.cargue_orden("OI00000001"), TCargaEntrada::Orden::Cargada);
        QCOMPARE(columna(e.doc.lineas(), "ARTI_COD"), (QStringList{"A000001", "A000005"}));
        QCOMPARE(e.doc.linea(0).value("ENDE_CANT").toDouble(), 14.0);
        // Yes to the replacement, then No to the items: the old lines are gone although nothing
        // takes their place.
        dialogs->answers << DialogService::Yes << DialogService::No;
        QCOMPARE(carga.cargue_orden("OI00000001"), TCargaEntrada::Orden::SinItems);
        QVERIFY(e.doc.lineas().isEmpty());
        QCOMPARE(e.doc.valor("ENTR_ORDENID").toInt(), 1);
        env->companySql("DELETE FROM ENTRADAS WHERE ENTR_ID = 7001");
    }

    void orderUnknownAnnulledAndChecked()
    {
        env->companySql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_ANULADO) "
                        "VALUES (50, 'OI00', '000050', 'S')");
        TEntrada e;
        QVERIFY(e.abra());
        e.doc.aplique_prefijo("EN00");
        dialogs->clear();
        TCargaEntrada carga(e);
        // An unknown number ends without a message, unlike an annulled order, which is reported.
        // Neither leaves an order in orden_id.
        QCOMPARE(carga.cargue_orden("OI00999999"), TCargaEntrada::Orden::Ninguna);
        QVERIFY(dialogs->texts().isEmpty());
        QCOMPARE(carga.cargue_orden("OI00000050"), TCargaEntrada::Orden::Anulada);
        QCOMPARE(dialogs->texts(), QStringList{"Orden de mercancía previamente cancelada."});
        QCOMPARE(e.orden_id, QStringLiteral("0"));

        // Check mode: nothing is loaded and every typed article must be on the order.
        configure("INVENTARIO", "ENTRADAS", "VERIFICAR CODIGOS DE LA ORDEN", "SI");
        // The setting is written before this entry is opened, so the test does not depend on when
        // the entry reads it.
        TEntrada v;
        QVERIFY(v.abra());
        v.doc.aplique_prefijo("EN00");
        TCargaEntrada cv(v);
        dialogs->clear();
        QCOMPARE(cv.cargue_orden("OI00000001"), TCargaEntrada::Orden::Verificar);
        QVERIFY(v.doc.lineas().isEmpty());
        // In check mode the header does not take the order; only orden_id holds it.
        QCOMPARE(v.doc.valor("ENTR_ORDENID").toInt(), 0);
        QCOMPARE(v.orden_id, QStringLiteral("1"));
        QVERIFY(!v.lineas.asigne("ENDE_CODBAR", "A000002"));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("El artículo indicado no fue ordenado."));
        // A refused article leaves both the code and the typed barcode blank, so the line cannot
        // keep an article that was not ordered.
        QCOMPARE(v.lineas.linea.value("ARTI_COD").toString(), QString());
        QCOMPARE(v.lineas.linea.value("ENDE_CODBAR").toString(), QString());
        QVERIFY(v.lineas.asigne("ENDE_CODBAR", "A000003"));
        // Only the article was typed; the 5 GAL match the order's line for it.
        QCOMPARE(v.lineas.linea.value("ENDE_CANT").toDouble(), 5.0);
        QCOMPARE(v.lineas.linea.value("ENDE_UNIDAD").toString(), QStringLiteral("GAL"));
        QVERIFY(v.lineas.poste());
        // The setting is shared, so entries opened by later tests would otherwise stay in check
        // mode.
        configure("INVENTARIO", "ENTRADAS", "VERIFICAR CODIGOS DE LA ORDEN", "NO");
        env->companySql("DELETE FROM ORDENES_INVENTARIO WHERE ORIN_ID = 50");
    }

    void zeroQuantityWhileLoading()
    {
        TEntrada e;
        QVERIFY(e.abra());
        TEdicionLineas &l = e.lineas;
        // The loading flag accepts a zero quantity after its message; a typed line is refused.
        for (bool cargando : {false, true}) {
            dialogs->clear();
            l.cargando = cargando;
            QVERIFY(l.inserte());
            l.asigne("ENDE_CODBAR", "A000001");
            l.asigne("ENDE_CANT", 0.0);
            // The expected result is the flag itself: posting fails on the first pass and succeeds
            // on the second, with the same message both times.
            QCOMPARE(l.poste(), cargando);
            QCOMPARE(dialogs->texts().last(), QStringLiteral("No puede dejar la cantidad en cero."));
            QCOMPARE(l.abierta(), !cargando);
            // Discards the line refused on the first pass. On the second the line is already
            // posted and closed, and it survives this call.
            l.cancele();
        }
        // This remaining line is also what makes the consolidation below ask before replacing.
        QCOMPARE(e.doc.lineas().size(), 1);

        // A consolidation is loaded without the flag: a zero row stops the loading there.
        env->companySql("INSERT INTO CONSOLIDADO_FALTANTES (COFA_ID, COFA_ITEM, ARTI_COD, COFA_CODBAR, COFA_CANT, "
                        "COFA_UNIDAD, COFA_DESCITE) VALUES (9001, 1, 'A000002', 'A000002', 3, 'ROL', 'ROLLO PEDIDO')");
        env->companySql("INSERT INTO CONSOLIDADO_FALTANTES (COFA_ID, COFA_ITEM, ARTI_COD, COFA_CODBAR, COFA_CANT, "
                        "COFA_UNIDAD) VALUES (9001, 2, 'A000001', 'A000001', 0, 'UND')");
        env->companySql("INSERT INTO CONSOLIDADO_FALTANTES (COFA_ID, COFA_ITEM, ARTI_COD, COFA_CODBAR, COFA_CANT, "
                        "COFA_UNIDAD) VALUES (9001, 3, 'A000003', 'A000003', 1, 'GAL')");
        TCargaEntrada carga(e);
        // The loop leaves the flag up, and with it row 2 would be accepted instead of stopping the
        // load.
        l.cargando = false;
        dialogs->clear();
        dialogs->answers << DialogService::Yes;
        QVERIFY(!carga.cargue_consolidacion(9001));
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Perderá los items previamente digitados, Continuar?"));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("No puede dejar la cantidad en cero."));
        // The row before the zero one stays loaded, and row 3 is never reached.
        QCOMPARE(columna(e.doc.lineas(), "ARTI_COD"), QStringList{"A000002"});
        QCOMPARE(e.doc.linea(0).value("ENDE_DESC").toString(), QStringLiteral("ROLLO PEDIDO"));
        QCOMPARE(e.doc.linea(0).value("ENDE_ITEM").toInt(), 1); // the counter restarted
        QCOMPARE(e.doc.valor("ENTR_CONSOLIDA").toInt(), 9001);
        QVERIFY(l.abierta()); // the refused line waits for correction
        l.cancele();
    }

    void exitLines()
    {
        TEntrada e;
        QVERIFY(e.abra());
        e.doc.aplique_prefijo("EN00");
        dialogs->clear();
        TCargaEntrada carga(e);
        QStringList estados;
        carga.estado = [&](const QString &t) { estados << t; };
        QVERIFY(!carga.cargue_salida("SA00", "999999"));
        QVERIFY(dialogs->texts().isEmpty());
        dialogs->answers << DialogService::No;
        QVERIFY(!carga.cargue_salida("SA00", "000001"));
        QVERIFY(e.doc.lineas().isEmpty());
        dialogs->clear();
        dialogs->answers << DialogService::Yes;
        QVERIFY(carga.cargue_salida("SA00", "000001"));
        QCOMPARE(dialogs->texts(), QStringList{"Desea traer los items de la salida SA00000001?"});
        QCOMPARE(columna(e.doc.lineas(), "ARTI_COD"), (QStringList{"A000002", "A000007"}));
        QCOMPARE(columna(e.doc.lineas(), "ENDE_CANT"), (QStringList{"3", "4"}));
        QCOMPARE(e.doc.linea(1).value("ENDE_LOTE").toString(), QStringLiteral("L7A"));
        QVERIFY(e.doc.linea(1).value("LOTE_VENCE").toDate().isValid());
        // The whole list is compared, so the unknown exit and the declined one must have reported
        // nothing. The empty text at the end clears the status.
        QCOMPARE(estados, (QStringList{"Trayendo items de la salida...", ""}));

        env->companySql("INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO) VALUES (60, 'SA00', '000060')");
        dialogs->clear();
        dialogs->answers << DialogService::Yes << DialogService::No;
        // An exit without detail rows still returns true and leaves the two lines alone, whereas
        // cargue_negativos returns false when it finds nothing.
        QVERIFY(carga.cargue_salida("SA00", "000060"));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("No hay artículos en la salida."));
        QCOMPARE(e.doc.lineas().size(), 2);
        env->companySql("DELETE FROM SALIDAS WHERE SALI_ID = 60");
    }

    void negativeStock()
    {
        // Dated a day before the balance date, so the movement counts whether or not that date
        // itself is included.
        const QDate ayer = dm->hoy().addDays(-1);
        env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_VENCE, MVAR_FECHA, MVAR_TIPODOC, "
                        "MVAR_IDREF, MVAR_ITEM, MVAR_CANT) VALUES ('A000007', '01', 'LNEG', '2027-03-31', ?, 12, 8001, 1, -5)",
                        {ayer});
        TEntrada e;
        QVERIFY(e.abra());
        e.doc.aplique_prefijo("EN00"); // costs include taxes
        dialogs->clear();
        TCargaEntrada carga(e);
        dialogs->answers << DialogService::No;
        QVERIFY(!carga.cargue_negativos());
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Desea traer las existencias negativas del rango indicado en la "
                                                          "bodega 01 a la fecha ") +
                                                dm->hoy().toString("yyyy/MM/dd") + "?");
        dialogs->answers << DialogService::Yes;
        QVERIFY(carga.cargue_negativos());
        QCOMPARE(e.doc.lineas().size(), 1);
        const QVariantMap &l = e.doc.linea(0);
        QCOMPARE(l.value("ARTI_COD").toString(), QStringLiteral("A000007"));
        // The sign is turned: a balance of -5 becomes an entry of 5, which brings the lot to zero.
        QCOMPARE(l.value("ENDE_CANT").toDouble(), 5.0);
        QCOMPARE(l.value("ENDE_LOTE").toString(), QStringLiteral("LNEG"));
        QCOMPARE(l.value("LOTE_VENCE").toDate(), QDate(2027, 3, 31));
        const double iva = l.value("ENDE_IVAPORC").toDouble();
        const double promedio = art->costo_promedio("A000007", l.value("ENDE_UNIDAD").toString(), dm->hoy());
        // With a zero average the cost comparison below would pass as 0 = 0 and prove nothing.
        QVERIFY(promedio > 0);
        // The average is raised by the line's tax rate: an average of 1000 at 19 % would give 1000
        // * 1.19 = 1190 before fijo4.
        QCOMPARE(l.value("ENDE_COSTO").toDouble(), TfdmArt::fijo4(promedio * (1 + iva / 100)));

        // The damaged-goods warehouse has no negative balance.
        e.doc.asigne("BODE_COD", "04");
        dialogs->clear();
        dialogs->answers << DialogService::Yes << DialogService::No;
        QVERIFY(!carga.cargue_negativos());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("No hay artículos en la bodega a esa fecha."));
        env->companySql("DELETE FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 12 AND MVAR_IDREF = 8001");
    }

    void articleSelection()
    {
        env->companySql("INSERT INTO CONSOLIDE_ARTICULOS (CONA_ID, CONA_ITEM, ARTI_COD, CONA_CANT) VALUES (77, 1, 'A000003', 4)");
        env->companySql("INSERT INTO CONSOLIDE_ARTICULOS (CONA_ID, CONA_ITEM, ARTI_COD, CONA_CANT) VALUES (77, 2, 'A000001', 9)");
        TEntrada e;
        QVERIFY(e.abra());
        e.doc.aplique_prefijo("EN00");
        dialogs->clear();
        TCargaEntrada carga(e);
        // An open line with an article is posted first.
        e.lineas.asigne("ENDE_CODBAR", "A000002");
        e.lineas.asigne("ENDE_CANT", 2.0);
        // The selection is handed over through this shared field, not as an argument; the load
        // empties it.
        art->id_seleccion = "77";
        QVERIFY(carga.cargue_seleccion());
        QVERIFY(art->id_seleccion.isEmpty());
        QCOMPARE(columna(e.doc.lineas(), "ARTI_COD"), (QStringList{"A000002", "A000003", "A000001"}));
        // Selected articles come in with quantity 1, not with the 4 and 9 of CONA_CANT, and in
        // CONA_ITEM order. The typed line keeps its 2.
        QCOMPARE(columna(e.doc.lineas(), "ENDE_CANT"), (QStringList{"2", "1", "1"}));
        QVERIFY(!carga.cargue_seleccion()); // taken once
    }
};

// Runs on a QCoreApplication, so no widget may be created here. The .moc include that follows is
// needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstCargaEntrada)
#include "tst_cargaentrada.moc"
