// Line rules of the stock documents: the amounts per tax mode, quantity rounding, lots from long
// codes, serial placeholders, the order of the line checks and the article step on the demo
// catalogue.

#include "tests/support/entorno.h"
#include "stock/entrada.h"
#include "stock/lineas.h"

#include <QtTest>

// Exercises the line rules at two levels. The first slots call TLineasDocumento directly on a
// QVariantMap, where each step reads the line's fields, writes its results back into the same map
// and returns a verdict; openLine and scanning drive the same rules through TEdicionLineas inside
// an open TEntrada. Qt Test runs the private slots in the order they are declared, and the slots
// ending in _data supply the rows for the slot of the same name. All of them share one environment
// and its demo database, so a slot that changes an article's settings or the configuration sets
// them again before it ends.
class TstLineas : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first slot and cleanupTestCase once after the last, so
    // the environment is not rebuilt between slots or data rows.
    void initTestCase()
    {
        abra_entorno(8);
    }
    void cleanupTestCase() { cierre_entorno(); }

    // The columns are the inputs followed by the VAT and total expected. Their order must match
    // the values streamed in each row, and their names must match the QFETCH calls in amounts.
    void amounts_data()
    {
        QTest::addColumn<bool>("incluidos");
        QTest::addColumn<bool>("consumoEnCosto");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("costo");
        QTest::addColumn<double>("descuento");
        QTest::addColumn<double>("iva");
        QTest::addColumn<double>("consumo");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("ivaEsperado");
        QTest::addColumn<double>("totalEsperado");
        // The cost already carries the VAT: 2 x 119 = 238 is the total, and 238 - 238 / 1.19 = 38
        // is the tax inside it.
        QTest::newRow("taxes included") << true << false << 2.0 << 119.0 << 0.0 << 19.0 << 0.0 << 1.0 << 38.0 << 238.0;
        // VAT goes on top of the base and consumption is added outside it: 2 x 100 = 200, VAT 38,
        // consumption 2 x 5 = 10, total 248.
        QTest::newRow("without taxes, consumption 5") << false << false << 2.0 << 100.0 << 0.0 << 19.0 << 5.0 << 1.0 << 38.0
                                                      << 248.0;
        // Consumption is multiplied by the unit's factor while the cost is not: 200 + 38 + 2 x 5 x
        // 12 = 358.
        QTest::newRow("without taxes, unit of 12") << false << false << 2.0 << 100.0 << 0.0 << 19.0 << 5.0 << 12.0 << 38.0
                                                   << 358.0;
        // The consumption of 5 is taken off before the VAT is extracted: 124 - 5 = 119 holds 19 of
        // VAT, so two units give 38, while the total keeps the full 2 x 124 = 248.
        QTest::newRow("included, consumption out of the VAT base")
            << true << false << 2.0 << 124.0 << 0.0 << 19.0 << 5.0 << 1.0 << 38.0 << 248.0;
        // With consumption as cost, the 5 is not separated from the price: the whole 119 is the
        // VAT-included amount, so the result equals the first row's.
        QTest::newRow("included, consumption as cost") << true << true << 2.0 << 119.0 << 0.0 << 19.0 << 5.0 << 1.0 << 38.0
                                                       << 238.0;
        // The discount lowers the base before VAT: 300 less 10% is 270, VAT is 51.3 and the total
        // 321.3.
        QTest::newRow("discount 10") << false << false << 3.0 << 100.0 << 10.0 << 19.0 << 0.0 << 1.0 << 51.3 << 321.3;
        // 1.5 x 33.33 = 49.995, which must come out as 50.00: the amount is rounded to cents even
        // when no tax applies.
        QTest::newRow("exempt") << false << false << 1.5 << 33.33 << 0.0 << 0.0 << 0.0 << 1.0 << 0.0 << 50.0;
        // A suggested cost in memory has four decimals; the total is the quantity times the cost
        // as stored (cents), so they reconcile to the cent.
        QTest::newRow("included, cost of four decimals") << true << false << 3.0 << 43210.1234 << 0.0 << 19.0 << 0.0 << 1.0
                                                         << 20697.28 << 129630.36;
        // The cost is first cut to 43210.12, so the base is 129630.36; multiplying the
        // four-decimal cost would give 129630.37. VAT is 24629.7684, rounded to 24629.77, and the
        // total adds the two rounded amounts.
        QTest::newRow("on top, cost of four decimals") << false << false << 3.0 << 43210.1234 << 0.0 << 19.0 << 0.0 << 1.0
                                                       << 24629.77 << 154260.13;
    }
    void amounts()
    {
        QFETCH(bool, incluidos);
        QFETCH(bool, consumoEnCosto);
        QFETCH(double, cantidad);
        QFETCH(double, costo);
        QFETCH(double, descuento);
        QFETCH(double, iva);
        QFETCH(double, consumo);
        QFETCH(double, factor);
        QFETCH(double, ivaEsperado);
        QFETCH(double, totalEsperado);
        // The options are filled in before the rules object is built, because they are passed to
        // its constructor; whether taxes are included is instead an argument of each
        // recalculation.
        TLineasDocumento::Opciones o;
        o.consumo_en_costo = consumoEnCosto;
        TLineasDocumento lineas(documento_entrada().lineas, o);
        // ENDE_COSTO and ENDE_COSTON start with the same value, which is why ENDE_TOTAL and
        // ENDE_TOTALN are both checked against one expected total.
        QVariantMap l{{"ENDE_CANT", cantidad}, {"ENDE_COSTO", costo}, {"ENDE_COSTON", costo}, {"ENDE_DTOPORC", descuento},
                      {"ENDE_IVAPORC", iva}, {"ENDE_CONSUMO", consumo}, {"ENDE_FACTOR", factor}};
        lineas.recalcule(l, VarianteImportes::Entrada, incluidos);
        QCOMPARE(l.value("ENDE_IVAMONTO").toDouble(), ivaEsperado);
        QCOMPARE(l.value("ENDE_TOTAL").toDouble(), totalEsperado);
        QCOMPARE(l.value("ENDE_TOTALN").toDouble(), totalEsperado);
    }

    void quantityRounding()
    {
        // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. Rounding halves
        // upwards would fail here. The second argument, when true, keeps the decimals.
        QCOMPARE(TLineasDocumento::redondee_cantidad(2.5, false), 2.0);
        QCOMPARE(TLineasDocumento::redondee_cantidad(3.5, false), 4.0);
        QCOMPARE(TLineasDocumento::redondee_cantidad(3.4, false), 3.0);
        QCOMPARE(TLineasDocumento::redondee_cantidad(2.5, true), 2.5);
    }

    void quantityStepAndMaximum()
    {
        TLineasDocumento::Opciones o;
        o.accion_maximo = QStringLiteral("PROHIBIR");
        TLineasDocumento lineas(documento_entrada().lineas, o);
        env->companySql("UPDATE ARTICULO SET ARTI_MAX = 1 WHERE ARTI_COD = 'A000001'");
        env->companySql("DELETE FROM ARTICULO_BODEGA WHERE ARTI_COD = 'A000001'");
        // With a factor of 1 the quantity is compared as it stands, and 1000000.5 is far above the
        // maximum of 1 set just before.
        QVariantMap l{{"ARTI_COD", "A000001"}, {"BODE_COD", "01"}, {"ENDE_CANT", 1000000.5}, {"ENDE_FACTOR", 1}};
        QVERIFY(!lineas.paso_cantidad(l, dm->hoy(), false));
        // A refusal under PROHIBIR also rewrites the line: the quantity drops to 0 instead of
        // keeping the rejected value or being lowered to the maximum.
        QCOMPARE(l.value("ENDE_CANT").toDouble(), 0.0);
        QVERIFY(!dialogs->texts().isEmpty());
        QVERIFY(dialogs->texts().last().contains(QStringLiteral("por encima del máximo")));
        // A maximum of 0 means no limit, not a limit of zero: the next quantity passes although
        // PROHIBIR is still in force.
        env->companySql("UPDATE ARTICULO SET ARTI_MAX = 0 WHERE ARTI_COD = 'A000001'");
        // The quantity has to be set again because the refused step left 0 in this same map.
        // Accepted, 2.5 is stored as 2 by the half-to-even rule.
        l.insert("ENDE_CANT", 2.5);
        QVERIFY(lineas.paso_cantidad(l, dm->hoy(), false));
        QCOMPARE(l.value("ENDE_CANT").toDouble(), 2.0);
    }

    void lotFromCode()
    {
        const QString veinte = QStringLiteral("77012345678901234567");
        // A code of 20 characters is returned whole as the lot. One of 15 gives an empty string,
        // and so does the long code when either flag is false.
        QCOMPARE(TLineasDocumento::lote_de_codigo(veinte, true, true), veinte);
        QCOMPARE(TLineasDocumento::lote_de_codigo(veinte.left(15), true, true), QString());
        QCOMPARE(TLineasDocumento::lote_de_codigo(veinte, false, true), QString());
        QCOMPARE(TLineasDocumento::lote_de_codigo(veinte, true, false), QString());
    }

    void serialPlaceholders()
    {
        QList<QVariantMap> s;
        TLineasDocumento::ajuste_seriales(s, 11, 0, 3, "A1", "01", 2, 1, true);
        TLineasDocumento::ajuste_seriales(s, 11, 0, 1, "A2", "01", 3, 2, true);
        // Renders one line's rows as number=serial@warehouse. It captures the list by reference,
        // so every call sees what the latest adjustment left.
        const auto de = [&](int item) {
            QStringList r;
            for (const QVariantMap &m : s)
                if (m.value("SEDO_ITEM").toInt() == item)
                    r << m.value("SEDO_CONS").toString() + "=" + m.value("SEDO_SERIAL").toString() + "@" +
                             m.value("SEDO_BOD").toString();
            return r;
        };
        // An untyped row has its own row number as placeholder serial, starting from 1 within each
        // line.
        QCOMPARE(de(1), (QStringList{"1=1@01", "2=2@01", "3=3@01", "4=4@01", "5=5@01", "6=6@01"}));
        s[2].insert("SEDO_SERIAL", "XYZ"); // line 1, row 1 typed by the user
        // Shrinking from 6 rows to 2 drops the rows with the highest numbers, keeps the typed
        // serial and moves the surviving rows to the new warehouse.
        TLineasDocumento::ajuste_seriales(s, 11, 0, 1, "A2", "02", 1, 2, true);
        QCOMPARE(de(1), (QStringList{"1=XYZ@02", "2=2@02"}));
        QCOMPARE(de(3), (QStringList{"1=1@01", "2=2@01"})); // the other line untouched
        // A fraction still needs a row of its own, so 1.25 x 2 = 2.5 rounds up to 3.
        TLineasDocumento::ajuste_seriales(s, 11, 0, 1, "A2", "02", 1.25, 2, true); // 2.5 units: 3 rows
        QCOMPARE(de(1).size(), 3);
        QCOMPARE(s.last().value("SEDO_ENTRADA").toString(), QStringLiteral("S"));
    }

    void lotAndSerialChecks()
    {
        TLineasDocumento lineas(documento_entrada().lineas, {});
        env->companySql("INSERT INTO LOTES (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_ID, LOTE_VENCE) VALUES ('A000001', '01', 'LX', 9001, "
                        "DATE '2031-05-06')");
        // The lot exists for this article and warehouse, so its expiry is copied from the LOTES
        // row inserted above.
        QVariantMap conocido{{"ARTI_COD", "A000001"}, {"BODE_COD", "01"}, {"ENDE_LOTE", "LX"}};
        lineas.paso_lote(conocido, true);
        QCOMPARE(conocido.value("LOTE_VENCE").toDate(), QDate(2031, 5, 6));
        // Warehouse 03 holds no lots of this article, so even an unknown lot gets the far date
        // 9999-12-31 that stands for no expiry.
        QVariantMap sinLotes{{"ARTI_COD", "A000001"}, {"BODE_COD", "03"}, {"ENDE_LOTE", "NUEVO"}};
        lineas.paso_lote(sinLotes, true);
        QCOMPARE(sinLotes.value("LOTE_VENCE").toDate(), QDate(9999, 12, 31));
        // Warehouse 01 does have lots, at least LX, so an unknown one is taken as new and its
        // expiry cannot be assumed.
        QVariantMap conLotes{{"ARTI_COD", "A000001"}, {"BODE_COD", "01"}, {"ENDE_LOTE", "NUEVO"}};
        lineas.paso_lote(conLotes, true);
        QVERIFY(!conLotes.contains("LOTE_VENCE")); // left for the user

        env->companySql("INSERT INTO SERIALES_ARTICULO (ARTI_COD, SEAR_COD, BODE_COD, SEAR_EXISTE) "
                        "VALUES ('A000001', 'S-1', '01', 'S')");
        // The second argument of valide_serial is the position in this list of the row being
        // checked. That row is skipped when looking for repeats: S-2 clashes when checked for row
        // 1 but not for row 0, which already holds it.
        const QList<QVariantMap> s{{{"SEDO_ARTICULO", "A000001"}, {"SEDO_SERIAL", "S-2"}},
                                   {{"SEDO_ARTICULO", "A000001"}, {"SEDO_SERIAL", "S-3"}}};
        // The result is the message to show, and an empty string means the serial is accepted. A
        // serial already in stock is refused only for the warehouse where it exists.
        QCOMPARE(TLineasDocumento::valide_serial(s, 1, "A000001", "01", "S-1"),
                 QStringLiteral("Serial previamente registrado para el artículo A000001 en la bodega 01"));
        QCOMPARE(TLineasDocumento::valide_serial(s, 1, "A000001", "02", "S-1"), QString()); // in another warehouse
        QCOMPARE(TLineasDocumento::valide_serial(s, 1, "A000001", "01", "S-2"),
                 QStringLiteral("Ya se usó el serial S-2 para el artículo A000001 en este documento."));
        QCOMPARE(TLineasDocumento::valide_serial(s, 0, "A000001", "01", "S-2"), QString()); // its own row
    }

    void unitStep()
    {
        // Takes whichever article of the demo catalogue has a unit with factor 12, so the slot
        // does not depend on a fixed code. The check for an empty result must come before r is
        // indexed.
        const QVariantList r = dm->Velmora.selectRow("SELECT FIRST 1 U.ARTI_COD, U.UNAR_UNIDAD FROM UNIDAD_ARTICULO U "
                                                     "WHERE U.UNAR_FACCAN = 12 ORDER BY U.ARTI_COD");
        QVERIFY(!r.isEmpty());
        const QString codigo = r[0].toString();
        TLineasDocumento lineas(documento_entrada().lineas, {});
        double iva = 0, consumo = 0;
        // Fills iva and consumo through its reference arguments; consumo is then the per-unit
        // figure the expected consumption is worked out from.
        art->imptos_articulo(codigo, iva, consumo);
        QVariantMap l{{"ARTI_COD", codigo}, {"ENDE_UNIDAD", r[1]}, {"ENDE_CANT", 2}};
        lineas.paso_unidad(l, dm->hoy(), false, true);
        QCOMPARE(l.value("ENDE_FACTOR").toDouble(), 12.0);
        QCOMPARE(l.value("ENDE_CONSUMO").toDouble(), TfdmArt::fijo4(consumo * 12));
        // The cost is looked up for the chosen unit, not for the base one, and kept to four
        // decimals.
        QCOMPARE(l.value("ENDE_COSTO").toDouble(), TfdmArt::fijo4(art->ultimo_costo(codigo, r[1].toString(), dm->hoy())));
        // A unit the article does not have falls back to its first unit.
        l.insert("ENDE_UNIDAD", "ZZZ");
        lineas.paso_unidad(l, dm->hoy(), false, false);
        QVERIFY(l.value("ENDE_UNIDAD").toString() != QStringLiteral("ZZZ"));
    }

    void postChecks_data()
    {
        QTest::addColumn<QVariantMap>("linea");
        QTest::addColumn<bool>("lote");
        QTest::addColumn<bool>("cargando");
        QTest::addColumn<bool>("aceptada");
        QTest::addColumn<QString>("mensaje");
        // A line that passes every check. The rows below remove or change fields of it, so each
        // failure comes from the altered field alone.
        const QVariantMap ok{{"ARTI_COD", "A1"}, {"ENDE_CANT", 1}, {"BODE_COD", "01"}, {"ENDE_LOTE", "L1"},
                             {"LOTE_VENCE", QDate(2030, 1, 1)}};
        // Returns a copy without the named field. A missing field reads as empty or zero, so
        // removing ENDE_CANT stands for a quantity of 0.
        auto sin = [&](const char *c) {
            QVariantMap m = ok;
            m.remove(c);
            return m;
        };
        // A line without an article is refused with no message, so a caller cannot take an empty
        // message as proof of acceptance.
        QTest::newRow("no article: cancelled silently") << sin("ARTI_COD") << true << false << false << QString();
        QTest::newRow("zero before lot") << QVariantMap(sin("ENDE_CANT")) << true << false << false
                                         << "No puede dejar la cantidad en cero.";
        QTest::newRow("zero while loading is accepted")
            << QVariantMap(sin("ENDE_CANT")) << true << true << true << "No puede dejar la cantidad en cero.";
        // Both the lot and the warehouse are missing, and the lot message is the one expected.
        // This pins the order of the checks, since only the first failure is reported.
        QVariantMap sinLoteNiBodega = sin("ENDE_LOTE");
        sinLoteNiBodega.remove("BODE_COD");
        QTest::newRow("lot before warehouse") << sinLoteNiBodega << true << false << false
                                              << "Debe indicar un número de lote para el artículo.";
        QTest::newRow("expiry") << sin("LOTE_VENCE") << true << false << false
                                << "Debe indicar la fecha de vencimiento del lote.";
        // When the article does not use lots, the missing lot number is not looked at.
        QTest::newRow("no lot needed") << sin("ENDE_LOTE") << false << false << true << QString();
        QTest::newRow("warehouse") << sin("BODE_COD") << true << false << false
                                   << "Debe indicar una bodega para el movimiento.";
        QVariantMap otra = ok;
        otra.insert("BODE_COD", "99");
        QTest::newRow("unknown warehouse") << otra << true << false << false << "La bodega indicada no existe.";
        QTest::newRow("good") << ok << true << false << true << QString();
    }
    void postChecks()
    {
        QFETCH(QVariantMap, linea);
        QFETCH(bool, lote);
        QFETCH(bool, cargando);
        QFETCH(bool, aceptada);
        QFETCH(QString, mensaje);
        TLineasDocumento lineas(documento_entrada().lineas, {});
        // The existence of the warehouse is asked through a callback, so this slot can decide that
        // only 01 exists without touching the database.
        const auto r = lineas.valide_linea(linea, lote, cargando, [](const QString &b) { return b == "01"; });
        QCOMPARE(r.aceptada, aceptada);
        QCOMPARE(r.mensaje, mensaje);
    }

    void articleStep()
    {
        TLineasDocumento lineas(documento_entrada().lineas, {});
        bool lote = true;
        // A leading question mark turns the code into a search: the rest is left in
        // art->texto_busqueda for the search to use, and the article already on the line must
        // survive.
        QVariantMap busca{{"ENDE_CODBAR", "?abc"}, {"ARTI_COD", "A000002"}};
        QCOMPARE(lineas.paso_articulo(busca, dm->hoy(), false, lote), TLineasDocumento::Paso::Busqueda);
        QCOMPARE(art->texto_busqueda, QStringLiteral("abc"));
        QCOMPARE(busca.value("ARTI_COD").toString(), QStringLiteral("A000002")); // line unchanged

        // An unknown code is wiped from the line, unlike a search.
        QVariantMap nada{{"ENDE_CODBAR", "NO-EXISTE"}};
        QCOMPARE(lineas.paso_articulo(nada, dm->hoy(), false, lote), TLineasDocumento::Paso::Desconocido);
        QCOMPARE(nada.value("ENDE_CODBAR").toString(), QString());

        const QString codigo = dm->Velmora.scalar("SELECT FIRST 1 ARTI_COD FROM ARTICULO WHERE ARTI_EXIST = 'L' "
                                                  "AND ESAR_COD = 'A' AND ARTI_ENSAMBLE = 'N' ORDER BY ARTI_COD").toString();
        QVERIFY(!codigo.isEmpty());
        // The article's own code is given in the bar code field; the step accepts it there and
        // fills in the article, description, unit and cost.
        QVariantMap l{{"ENDE_CODBAR", codigo}, {"BODE_COD", "03"}}; // a warehouse without lots
        QCOMPARE(lineas.paso_articulo(l, dm->hoy(), false, lote), TLineasDocumento::Paso::Aceptado);
        QVERIFY(lote);
        QCOMPARE(l.value("ARTI_COD").toString(), codigo);
        QVERIFY(!l.value("ENDE_DESC").toString().isEmpty());
        // With no lots in the warehouse the step supplies lot "1" itself, so the user is not asked
        // for one.
        QCOMPARE(l.value("ENDE_LOTE").toString(), QStringLiteral("1"));
        QCOMPARE(l.value("ENDE_COSTO").toDouble(), art->ultimo_costo(codigo, l.value("ENDE_UNIDAD").toString(), dm->hoy()));
    }
    // The open line of a document: each field's step as the grid and the loaders write it.
    void openLine()
    {
        TEntrada e;
        QVERIFY(e.abra());
        e.doc.aplique_prefijo("EN00");
        // A reference to the editor inside the entry, so changes made through e, such as its rules
        // or its dataset, act on the line being edited here.
        TEdicionLineas &l = e.lineas;
        QString buscado;
        l.busqueda_articulo = [&](const QString &t) { buscado = t; };
        // Drops the messages left by earlier slots, so that last() below refers to this one.
        dialogs->clear();

        // "?abc" asks the article search for "abc" and leaves the line as it was.
        QVERIFY(l.inserte());
        QCOMPARE(l.linea.value("ENDE_ITEM").toInt(), 1);
        QCOMPARE(l.linea.value("BODE_COD").toString(), QStringLiteral("01"));
        // asigne returns false although nothing is wrong with the text: a search leaves the line
        // without an article, so the caller must not move on.
        QVERIFY(!l.asigne("ENDE_CODBAR", "?abc"));
        QCOMPARE(buscado, QStringLiteral("abc"));
        QCOMPARE(art->texto_busqueda, QStringLiteral("abc"));
        QVERIFY(l.linea.value("ENDE_CODBAR").toString().isEmpty());

        // A lot article moved to a warehouse without lots takes lot "1", which never expires.
        QVERIFY(l.asigne("ENDE_CODBAR", "A000007"));
        QVERIFY(l.es_lote);
        QVERIFY(l.linea.value("ENDE_LOTE").toString().isEmpty());
        // An empty warehouse and an unknown one are both refused, each with its own message, and
        // the line keeps the last valid value, 01.
        QVERIFY(!l.asigne("BODE_COD", ""));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe indicar una bodega para el movimiento."));
        QVERIFY(!l.asigne("BODE_COD", "99"));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("La bodega indicada no existe."));
        QCOMPARE(l.linea.value("BODE_COD").toString(), QStringLiteral("01"));
        QVERIFY(l.asigne("BODE_COD", "04"));
        QCOMPARE(l.linea.value("ENDE_LOTE").toString(), QStringLiteral("1"));
        // Assigning the lot runs the lot step, which is what fills in the expiry date; the
        // preceding check covers only the lot number.
        l.asigne("ENDE_LOTE", "1");
        QCOMPARE(l.linea.value("LOTE_VENCE").toDate(), QDate(9999, 12, 31));
        l.asigne("ENDE_CANT", 2.0);
        QVERIFY(l.poste());
        QCOMPARE(e.sumas().lineas, 1);

        // An open line whose dataset row was cancelled under it (Esc on the grid) still posts.
        QVERIFY(l.inserte());
        QVERIFY(l.asigne("ENDE_CODBAR", "A000002"));
        l.asigne("ENDE_CANT", 1.0);
        e.doc.detalle.cancel();
        QVERIFY(l.poste());
        QCOMPARE(e.sumas().lineas, 2);
        // The same case on an existing line: posting must update that line, so the count stays at
        // 2 instead of growing to 3.
        QVERIFY(l.edite(1));
        e.doc.detalle.cancel();
        QVERIFY(l.poste());
        QCOMPARE(e.sumas().lineas, 2);
        l.elimine(1);

        // "PROHIBIR": a unit that takes the quantity above the maximum is refused and the
        // quantity goes back to 0.
        env->companySql("UPDATE ARTICULO SET ARTI_MAX = 100 WHERE ARTI_COD = 'A000001'");
        e.reglas.opc.accion_maximo = "PROHIBIR";
        // No inserte call comes first: assigning a field is enough to start working on a line.
        l.asigne("ENDE_CODBAR", "A000001");
        l.asigne("ENDE_CANT", 30.0);
        QCOMPARE(l.linea.value("ENDE_CANT").toDouble(), 30.0);
        // The maximum is checked again when the unit changes. 30 in UND is within 100, but the
        // same 30 in CAJ goes beyond it.
        QVERIFY(!l.asigne("ENDE_UNIDAD", "CAJ"));
        // The refusal restores the former unit but not the former quantity, so the user has to
        // type the quantity again.
        QCOMPARE(l.linea.value("ENDE_UNIDAD").toString(), QStringLiteral("UND"));
        QCOMPARE(l.linea.value("ENDE_CANT").toDouble(), 0.0);
        QVERIFY(dialogs->texts().last().contains("por encima del máximo"));
        // The article's maximum is put back in the shared database as well, because later slots
        // use the same article.
        e.reglas.opc.accion_maximo = "IGNORAR";
        env->companySql("UPDATE ARTICULO SET ARTI_MAX = 0 WHERE ARTI_COD = 'A000001'");
        l.cancele();

        // Cancelling an edited line gives back its serial rows as they were.
        env->companySql("UPDATE ARTICULO SET ARTI_EXIST = 'S' WHERE ARTI_COD = 'A000004'");
        int mostrados = 0;
        // Counts how often the editor asks for the serial rows to be shown; the check further down
        // expects exactly two requests over the insertion and the cancelled edit.
        l.mostrar_seriales = [&](int) { ++mostrados; };
        l.asigne("ENDE_CODBAR", "A000004");
        l.asigne("ENDE_CANT", 2.0);
        QVERIFY(l.poste());
        QCOMPARE(e.doc.seriales.size(), 2);
        QVERIFY(l.edite(1));
        l.asigne("ENDE_CANT", 5.0);
        // The rows change as soon as the quantity is assigned, before posting. That is why
        // cancelling has to restore them along with the line.
        QCOMPARE(e.doc.seriales.size(), 5);
        l.cancele();
        QCOMPARE(e.doc.seriales.size(), 2);
        QCOMPARE(e.doc.linea(1).value("ENDE_CANT").toDouble(), 2.0);
        QCOMPARE(mostrados, 2);
        // Deleting a line also removes its serial rows, so none are left pointing at a line that
        // is gone.
        l.elimine(1);
        QVERIFY(e.doc.seriales.isEmpty());
        env->companySql("UPDATE ARTICULO SET ARTI_EXIST = 'B' WHERE ARTI_COD = 'A000004'");
    }

    // Scanning mode: each code is one line of quantity 1 and a new empty line waits.
    void scanning()
    {
        // The mode is set before the entry is created and opened, and is turned off again at the
        // end of the slot.
        configure("INVENTARIO", "ENTRADAS", "CAPTURAR SOLO CÓDIGOS DE BARRAS", "SI");
        TEntrada e;
        QVERIFY(e.abra());
        // The code alone completes the line: there is no quantity, no inserte and no poste between
        // the two scans, and each bar code is resolved to its article.
        e.lineas.asigne("ENDE_CODBAR", "7701000000001");
        e.lineas.asigne("ENDE_CODBAR", "7701000000002");
        QCOMPARE(columna(e.doc.lineas(), "ARTI_COD"), (QStringList{"A000001", "A000002"}));
        QCOMPARE(columna(e.doc.lineas(), "ENDE_CANT"), (QStringList{"1", "1"}));
        // The waiting line is still being inserted and has no article, so it does not appear among
        // the document's lines checked above.
        QCOMPARE(e.lineas.estado(), TEdicionLineas::Estado::Insercion);
        QVERIFY(e.lineas.linea.value("ARTI_COD").toString().isEmpty());
        // The new empty line is shown first.
        QVERIFY(e.lineas.arriba());
        QCOMPARE(e.lineas.fila(), 0);
        configure("INVENTARIO", "ENTRADAS", "CAPTURAR SOLO CÓDIGOS DE BARRAS", "NO");
    }
};

// Runs the slots under a QCoreApplication, without a graphical interface. The moc include that
// follows is needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TstLineas)
#include "tst_lineas.moc"
