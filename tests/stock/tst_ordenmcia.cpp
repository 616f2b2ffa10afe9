// The inventory order on the demo company: the line amounts per tax mode, quantities, the save
// (arrival date, audit row, the quantity ordered in the destination while the order is live and
// not processed), the database suggestion and the suggested order's hand-back, the search's two
// modes and the consolidation loaded by a stock entry, the print items and the dispatch to the
// warehouse-management stand-in on 127.0.0.1.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "platform/httpclient.h"
#include "purchases/dmcmp.h"
#include "shell/exportawms.h"
#include "stock/cargaentrada.h"
#include "stock/entrada.h"
#include "stock/imprordeninv.h"
#include "stock/ordenmcia.h"
#include "stock/ordensugeridainv.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace testservers;

// Runs two suites against a demo company database. The first captures orders through TOrdenMcia,
// saves them with TGrabacionOrden, and follows them into searches, suggestions, consolidations and
// a stock entry. The second opens a stored order through TVistaDocumento and posts it to a local
// HTTPS server. Windows hand data to one another through shared objects (dm, art, inv, cmp), so a
// test sets those fields before building the object that reads them, and clears what a later test
// could pick up. Answers to questions are queued in dialogs before the call that asks.
class TstOrdenMcia : public QObject, public EntornoDemo
{
    Q_OBJECT

    std::unique_ptr<Tfdmcmp> cmp;

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    // Sums what is on order for an article in a warehouse. SUM over no rows is NULL, so COALESCE
    // turns an article with no balance row into 0 and callers can compare before and after without
    // a special case.
    double ordenado(const char *a, const char *b)
    {
        return uno("SELECT COALESCE(SUM(EXBO_ORDENADO), 0) FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = ? AND BODE_COD = ?",
                   {QString::fromLatin1(a), QString::fromLatin1(b)})
            .toDouble();
    }

    // An order of prefix OI00 from warehouse 04 to 01.
    std::unique_ptr<TOrdenMcia> orden()
    {
        // The order is opened first, because the prefix and warehouses are set on the document
        // that abra() prepares. The result is null when it can't open, which callers check before
        // going on.
        auto o = std::make_unique<TOrdenMcia>();
        if (!o->abra()) return nullptr;
        o->doc.aplique_prefijo("OI00");
        o->cambie_origen("04");
        o->cambie_destino("01");
        // Messages raised while the order was being set up are dropped here, so a test that later
        // compares dialogs->texts() sees only those of its own steps.
        dialogs->clear();
        return o;
    }
    // Adds one line as a user would: open it, give the article through the bar code field, give
    // the quantity, post. False means that the line couldn't be opened or that poste() refused it;
    // a refused line may still be open in o.lineas.
    bool linea(TOrdenMcia &o, const char *articulo, double cantidad)
    {
        TEdicionLineas &l = o.lineas;
        if (!l.inserte()) return false;
        l.asigne("ORID_CODBAR", QString::fromLatin1(articulo));
        l.asigne("ORID_CANT", cantidad);
        return l.poste();
    }
    // Returns the id of the saved order, or 0 when the save is refused. The id has to come from
    // the TGrabacionOrden object, because after a successful save the document is already a new
    // order whose ORIN_ID is 0 again.
    int grabe(TOrdenMcia &o)
    {
        TGrabacionOrden g(o);
        return g.grabe() ? g.id() : 0;
    }
    // A saved order written straight into the tables: id, number, processed mark, lines.
    void inserte_orden(int id, const char *numero, const char *procesado, const QList<std::pair<const char *, double>> &lineas,
                       const char *nit = "900123456", const char *nombre = "DISTRIBUIDORA ANDINA S.A.S.")
    {
        // Goes round the capture code, so a test can choose the id, the number and the processed
        // mark itself. Prefix OI00, source 04 and destination 01 are fixed, the same as in
        // orden().
        env->companySql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES, "
                        "ORIN_CONC, TERC_NIT, ORIN_NOMTERC, ORIN_USUARIO, ORIN_PROCESADO) VALUES (?, 'OI00', ?, ?, '04', "
                        "'01', 'PRUEBA', ?, ?, 'ADMIN', ?)",
                        {id, QString::fromLatin1(numero), dm->hoy(), QString::fromLatin1(nit), QString::fromUtf8(nombre),
                         QString::fromLatin1(procesado)});
        int item = 0;
        // Items are numbered from 1 in list order. Each insert selects from ARTICULO, which
        // supplies the unit; a code not found there adds no line and raises no error, yet still
        // uses up an item number. Cost 1000 and factor 1 are the same for all lines.
        for (const auto &[a, q] : lineas)
            env->companySql("INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_CODBAR, ORID_CANT, "
                            "ORID_UNIDAD, ORID_FACTOR, ORIN_COSTO) SELECT ?, ?, ARTI_COD, ARTI_COD, ?, ARTI_UNIDAD, 1, 1000 "
                            "FROM ARTICULO WHERE ARTI_COD = ?",
                            {id, ++item, q, QString::fromLatin1(a)});
    }

    std::unique_ptr<VentanasAnotadas> ventanas; // the print form after a save

private slots:
    void initTestCase()
    {
        // Built before the environment starts and released after it closes, so it is in place for
        // the whole run of the suite.
        ventanas = std::make_unique<VentanasAnotadas>();
        abra_entorno(10);
        // The suggested order leaves its rows in this object and the order capture takes them from
        // it, so one instance has to live across the tests.
        cmp = std::make_unique<Tfdmcmp>();
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase()
    {
        // Teardown mirrors the setup in reverse: the purchase data object was created on an open
        // environment, so it goes before that environment is closed.
        cmp.reset();
        cierre_entorno();
        ventanas.reset();
    }

    // The line is worth 2 x 1190 = 2380 in all rows. With VAT included, the tax is 2380 x 19 / 119
    // = 380 and the total stays 2380. With VAT apart, it is 2380 x 0.19 = 452.20 on top, which
    // gives 2832.20.
    void lineAmounts_data()
    {
        QTest::addColumn<bool>("incluidos");
        QTest::addColumn<bool>("consumo_incluido");
        QTest::addColumn<double>("consumo");
        QTest::addColumn<double>("descuento");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("iva");
        QTest::newRow("taxes included, consumption in base") << true << true << 0.0 << 0.0 << 2380.0 << 380.0;
        QTest::newRow("taxes apart") << false << true << 0.0 << 0.0 << 2832.2 << 452.2;
        QTest::newRow("taxes apart, switch off") << false << false << 0.0 << 0.0 << 2832.2 << 452.2;
        QTest::newRow("included, switch off") << true << false << 0.0 << 0.0 << 2380.0 << 380.0;
        // Consumption is 50 a unit, 100 for the line. With the switch on it is already within the
        // 2380, so VAT is taken out of 2280: 2280 x 19 / 119 = 364.03, and the total doesn't move.
        QTest::newRow("included with consumption, switch on") << true << true << 50.0 << 0.0 << 2380.0 << 364.03;
        // With the switch off the same 100 is added to the line, 2380 + 100 = 2480, and VAT is
        // still worked out on the full 2380, which gives 380.
        QTest::newRow("included with consumption, switch off") << true << false << 50.0 << 0.0 << 2480.0 << 380.0;
        // VAT is figured on 2380 - 100 = 2280, so 2280 x 0.19 = 433.20. The expected total is 2380
        // + 100 + 433.20 = 2913.20.
        QTest::newRow("apart with consumption") << false << true << 50.0 << 0.0 << 2913.2 << 433.2;
        // The discount comes off before the tax: 2380 x 0.9 = 2142, VAT 2142 x 0.19 = 406.98,
        // total 2548.98.
        QTest::newRow("discount 10%") << false << true << 0.0 << 10.0 << 2548.98 << 406.98;
    }
    void lineAmounts()
    {
        QFETCH(bool, incluidos);
        QFETCH(bool, consumo_incluido);
        QFETCH(double, consumo);
        QFETCH(double, descuento);
        QFETCH(double, total);
        QFETCH(double, iva);
        // 2 units at 1,190 with VAT 19, one base unit per line unit.
        ImportesLinea::Datos d;
        d.cantidad = 2;
        d.costo = 1190;
        d.iva = 19;
        d.consumo = consumo;
        d.descuento = descuento;
        d.impuestos_incluidos = incluidos;
        d.consumo_en_costo = consumo_incluido;
        const ImportesLinea r = ImportesLinea::calcule(VarianteImportes::Orden, d);
        // The amounts come back unrounded in some rows, 364.0336 for example, so both are rounded
        // to two decimals before being compared with the figures of the table.
        QCOMPARE(Tfdm::Redondear(-2, r.total), total);
        QCOMPARE(Tfdm::Redondear(-2, r.iva), iva);
    }

    void quantitiesAndLineChecks()
    {
        // Without decimals a half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
        // With the flag set, the fraction is kept as it is.
        QCOMPARE(TLineasDocumento::redondee_cantidad(2.5, false), 2.0);
        QCOMPARE(TLineasDocumento::redondee_cantidad(3.5, false), 4.0);
        QCOMPARE(TLineasDocumento::redondee_cantidad(2.5, true), 2.5);
        auto o = orden();
        QVERIFY(o);
        // A zero quantity keeps the line open with its message; a line without article goes.
        TEdicionLineas &l = o->lineas;
        QVERIFY(l.inserte());
        l.asigne("ORID_CODBAR", QStringLiteral("A000001"));
        // poste() refuses the zero quantity but leaves the same line open, so the quantity given
        // next belongs to it and the second poste() succeeds without another inserte().
        QVERIFY(!l.poste());
        QVERIFY(l.abierta());
        QCOMPARE(l.mensaje, QStringLiteral("No puede dejar la cantidad en cero."));
        l.asigne("ORID_CANT", 3.0);
        QVERIFY(l.poste());
        QVERIFY(l.inserte());
        // cierre() on a line that never got an article discards it, which is why one line is left
        // and not two.
        l.cierre();
        QVERIFY(!l.abierta());
        QCOMPARE(o->doc.num_lineas(), 1);
        // The line takes the source warehouse and the article's last cost and VAT.
        const QVariantMap g = o->doc.linea(0);
        QCOMPARE(g.value("BODE_COD").toString(), QStringLiteral("04"));
        QCOMPARE(g.value("ORID_ITEM").toInt(), 1);
        QVERIFY(g.value("ORIN_COSTO").toDouble() > 0);
    }

    void saveArrivalAuditAndOrderedQuantity()
    {
        auto o = orden();
        QVERIFY(o);
        // A new order arrives tomorrow; a new date moves the arrival 30 days later.
        QCOMPARE(o->doc.valor("ORIN_FECLLEGA").toDate(), dm->hoy().addDays(1));
        // Two days back plus 30 gives today plus 28. The date is then put back to today, so the
        // order is saved with the current date.
        o->cambie_fecha(dm->hoy().addDays(-2));
        QCOMPARE(o->doc.valor("ORIN_FECLLEGA").toDate(), dm->hoy().addDays(28));
        o->cambie_fecha(dm->hoy());
        // The demo data may already hold quantities on order, so the checks below compare against
        // this starting figure instead of a fixed number.
        const double antes = ordenado("A000002", "01");
        QVERIFY(linea(*o, "A000002", 4));
        QVERIFY(linea(*o, "A000003", 1));
        const int id = grabe(*o);
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        QCOMPARE(uno("SELECT COUNT(*) FROM ORDENINVENTARIO_DETALLE WHERE ORIN_ID = ?", {id}).toInt(), 2);
        // The four marks are joined to check them at once. In SQL, joining with NULL gives NULL,
        // so the comparison also fails when one of them was left without a value.
        QCOMPARE(uno("SELECT ORIN_PROCESADO || ORIN_ANULADO || ORIN_TRANSMIT || NUMOK FROM ORDENES_INVENTARIO "
                     "WHERE ORIN_ID = ?", {id}).toString(),
                 QStringLiteral("NNNN"));
        QCOMPARE(uno("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 18 AND AUDI_OPER = 'I' AND AUDI_IDDOC = ?", {id}).toInt(), 1);
        QCOMPARE(ordenado("A000002", "01"), antes + 4);
        // The next order starts again, arriving tomorrow.
        QCOMPARE(o->doc.valor("ORIN_ID").toInt(), 0);
        QCOMPARE(o->doc.valor("ORIN_FECLLEGA").toDate(), dm->hoy().addDays(1));
        // Processed or annulled, it is no longer ordered.
        env->companySql("UPDATE ORDENES_INVENTARIO SET ORIN_PROCESADO = 'S' WHERE ORIN_ID = ?", {id});
        // The marks are changed by plain SQL, with no program code in between, so the ordered
        // quantity has to be kept up by the database. It drops by 4 when the order is processed,
        // returns when the mark is undone, and drops again on annulment.
        QCOMPARE(ordenado("A000002", "01"), antes);
        env->companySql("UPDATE ORDENES_INVENTARIO SET ORIN_PROCESADO = 'N' WHERE ORIN_ID = ?", {id});
        QCOMPARE(ordenado("A000002", "01"), antes + 4);
        env->companySql("UPDATE ORDENES_INVENTARIO SET ORIN_ANULADO = 'S' WHERE ORIN_ID = ?", {id});
        QCOMPARE(ordenado("A000002", "01"), antes);
        // Without a source warehouse nothing is saved.
        QVERIFY(linea(*o, "A000002", 1));
        // The warehouse is removed after the line is posted, so the line itself is valid and the
        // refusal comes from the save. Exactly one message is expected, which is why the dialogs
        // are cleared first.
        o->cambie_origen(QString());
        dialogs->clear();
        QCOMPARE(grabe(*o), 0);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe indicar una bodega para el movimiento.")});
        o->lineas.elimine_todas();
    }

    void recoveredOrderNumbersAfterItsLines()
    {
        // Id 0 is that of an order still being captured. A row left under it would clash with the
        // one written here, so it is removed first, and again at the end so that later tests don't
        // get the question about recovering it.
        env->companySql("DELETE FROM ORDENES_INVENTARIO WHERE ORIN_ID = 0");
        inserte_orden(0, "000777", "N", {{"A000001", 1}, {"A000002", 2}});
        // The question comes up inside abra(), so its answer has to be queued before the call.
        // Retry takes up the unfinished order with its two lines.
        dialogs->answers << DialogService::Retry;
        TOrdenMcia o;
        QVERIFY(o.abra());
        QVERIFY(o.doc.recuperado());
        QCOMPARE(o.doc.num_lineas(), 2);
        QVERIFY(linea(o, "A000003", 1));
        // The recovered lines hold items 1 and 2, so a line added now must get 3. Counting from 1
        // again would repeat an item number within the order.
        QCOMPARE(o.doc.linea(2).value("ORID_ITEM").toInt(), 3);
        o.lineas.elimine_todas();
        env->companySql("DELETE FROM ORDENES_INVENTARIO WHERE ORIN_ID = 0");
    }

    void databaseSuggestion()
    {
        // A000004 is under its minimum in the source warehouse: the suggestion brings it to the maximum.
        env->companySql("UPDATE OR INSERT INTO ARTICULO_BODEGA (ARTI_COD, BODE_COD, ARBO_MINIMO, ARBO_MAXIMO) "
                        "VALUES ('A000004', '04', 1000000, 1000010) MATCHING (ARTI_COD, BODE_COD)");
        auto o = orden();
        QVERIFY(o);
        QVERIFY(linea(*o, "A000001", 1));
        // The order already has a typed line, so loading the suggestion asks first. No returns
        // false and leaves that line alone; Yes replaces the lines, and numbering starts again at
        // 1.
        dialogs->answers << DialogService::No;
        QVERIFY(!o->cargue_sugerido_bd());
        QCOMPARE(o->doc.num_lineas(), 1);
        dialogs->answers << DialogService::Yes;
        QVERIFY(o->cargue_sugerido_bd());
        const QList<QVariantMap> ls = o->doc.lineas();
        const QStringList articulos = columna(ls, "ARTI_COD");
        QVERIFY(articulos.contains(QStringLiteral("A000004")));
        // The typed line went; the lines are the procedure's rows.
        QCOMPARE(ls.size(), uno("SELECT COUNT(*) FROM orden_sugerida_bod('', '04', CURRENT_DATE)").toInt());
        QCOMPARE(ls.first().value("ORID_ITEM").toInt(), 1);
        for (const QVariantMap &l : ls) QCOMPARE(l.value("BODE_COD").toString(), QStringLiteral("04"));
        o->lineas.elimine_todas();
        env->companySql("DELETE FROM ARTICULO_BODEGA WHERE ARTI_COD = 'A000004' AND BODE_COD = '04'");
    }

    void suggestedOrderHandBack()
    {
        // No row for today's weekday: 2 days.
        env->companySql("DELETE FROM DIASINV_SUGERIDO");
        QCOMPARE(TOrdenSugeridaInv::dias_del_dia(), QStringLiteral("2"));
        // The weekday is taken by the database itself. Firebird counts from 0 for Sunday while
        // Qt's dayOfWeek() gives 7 for it, so a number computed on this side would need
        // converting.
        env->companySql("INSERT INTO DIASINV_SUGERIDO (DISU_DIAPED, DISU_DIAS) SELECT EXTRACT(WEEKDAY FROM CURRENT_DATE), 7 "
                        "FROM RDB$DATABASE");
        QCOMPARE(TOrdenSugeridaInv::dias_del_dia(), QStringLiteral("7"));
        env->companySql("UPDATE OR INSERT INTO ARTICULO_BODEGA (ARTI_COD, BODE_COD, ARBO_MINIMO) VALUES ('A000001', '01', 5) "
                        "MATCHING (ARTI_COD, BODE_COD)");
        env->companySql("UPDATE OR INSERT INTO ARTICULO_BODEGA (ARTI_COD, BODE_COD, ARBO_MINIMO) VALUES ('A000002', '01', 5) "
                        "MATCHING (ARTI_COD, BODE_COD)");
        art->bodega_existencia = QStringLiteral("01");
        TOrdenSugeridaInv s;
        QCOMPARE(s.bodega, QStringLiteral("01"));
        // A text that isn't a number is refused before the proposal is opened, so the data set
        // stays inactive. The call with "2" that follows starts from that state.
        QVERIFY(!s.lea(QStringLiteral("dos")));
        QVERIFY(!s.propuesta.active());
        QVERIFY(s.lea(QStringLiteral("2")));
        // The loop below needs three rows to try a positive, a zero and an empty quantity. From
        // the fourth row on, the quantity is -3.
        QVERIFY(s.propuesta.recordCount() >= 3);
        // Typed quantities: a positive one on a row, zero, empty and negative on others.
        QStringList esperados;
        const int col = s.propuesta.fieldIndex("SUGERIDO");
        for (int i = 0; i < s.propuesta.recordCount(); ++i) {
            s.propuesta.setRecNo(i);
            s.propuesta.edit();
            // Row 0 gets 6, row 1 gets 0, row 2 gets a null value and the others get -3. Only the
            // 6 is above zero, so copie() must hand back a single row whatever the length of the
            // proposal.
            const QVariant v = i == 0 ? QVariant(6.0) : i == 1 ? QVariant(0.0) : i == 2 ? QVariant() : QVariant(-3.0);
            s.propuesta.setValue(col, v);
            s.propuesta.post();
            if (i == 0) esperados << s.articulo_actual();
        }
        QVERIFY(s.copie());
        QVERIFY(cmp->sugerido_listo);
        QCOMPARE(cmp->Csugerido.size(), 1);
        QCOMPARE(cmp->Csugerido.first().Articulo, esperados.first());
        QCOMPARE(cmp->Csugerido.first().Sugerido, 6.0);
        QCOMPARE(cmp->Csugerido.first().Bodega, QStringLiteral("01"));
        // The capture takes them on activation and clears the hand-back.
        auto o = orden();
        QVERIFY(o);
        // active() turns the handed-back rows into order lines and then empties the list and its
        // flag. Without that clearing, going back to the window would add the same articles again.
        QVERIFY(o->active());
        QCOMPARE(o->doc.num_lineas(), 1);
        QCOMPARE(o->doc.linea(0).value("ARTI_COD").toString(), esperados.first());
        QCOMPARE(o->doc.linea(0).value("ORID_CANT").toDouble(), 6.0);
        QVERIFY(!cmp->sugerido_listo);
        QVERIFY(cmp->Csugerido.isEmpty());
        o->lineas.elimine_todas();
        env->companySql("DELETE FROM ARTICULO_BODEGA WHERE BODE_COD = '01' AND ARTI_COD IN ('A000001', 'A000002')");
    }

    void suggestedOrderReadsInPacketsAndCopiesWhole()
    {
        // Packets of one row: the proposal opens on its first row; the copy hands back every
        // positive suggestion, the unread rows' as the procedure gives them.
        for (const char *a : {"A000001", "A000002", "A000003"})
            env->companySql("UPDATE OR INSERT INTO ARTICULO_BODEGA (ARTI_COD, BODE_COD, ARBO_MINIMO) VALUES (?, '01', 1000000) "
                            "MATCHING (ARTI_COD, BODE_COD)",
                            {QString::fromLatin1(a)});
        // The packet size is shared by the program's data sets, so the old value is kept here and
        // put back once the copy is made.
        const int paquete = fdm->registros_paquete;
        fdm->registros_paquete = 1;
        art->bodega_existencia = QStringLiteral("01");
        TOrdenSugeridaInv s;
        QVERIFY(s.lea(QStringLiteral("2")));
        // recordCount() covers only the rows read so far: one, although the minimum of 1000000 set
        // for three articles makes the whole proposal longer.
        QCOMPARE(s.propuesta.recordCount(), 1);
        QVERIFY(!s.propuesta.allFetched());
        s.propuesta.edit();
        s.propuesta.setValue(s.propuesta.fieldIndex("SUGERIDO"), 6.0);
        s.propuesta.post();
        const QString primero = s.articulo_actual();
        // The expected set starts with the edited article, whose 6 exists only in the open
        // proposal. The rest is asked of the procedure with the same warehouse, date and 2 days;
        // being a set, it holds the first article once even if the query returns it too.
        QSet<QString> esperados{primero};
        for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT ARTICULO FROM ORDEN_SUGERIDA_TOTALI('01', ?, 2) "
                                                                "WHERE SUGERIDO > 0"),
                                                 {fdm->hoy()}))
            esperados << f.value(0).toString().trimmed();
        QVERIFY(esperados.size() >= 3);
        QVERIFY(s.copie());
        fdm->registros_paquete = paquete;
        QSet<QString> copiados;
        for (const Tfdmcmp::Sugerido &r : cmp->Csugerido) copiados << r.Articulo;
        QCOMPARE(copiados, esperados);
        QCOMPARE(cmp->Csugerido.first().Sugerido, 6.0); // the edit on the first row is kept
        // No capture is activated in this test, so nothing else empties the hand-back. Left as it
        // is, the next order to be activated would load these articles.
        cmp->Csugerido.clear();
        cmp->sugerido_listo = false;
        env->companySql("DELETE FROM ARTICULO_BODEGA WHERE BODE_COD = '01' AND ARTI_COD IN ('A000001', 'A000002', 'A000003')");
    }

    void searchModesAndConsolidation()
    {
        inserte_orden(901, "000901", "N", {{"A000001", 2}});
        inserte_orden(902, "000902", "S", {{"A000002", 3}});
        inserte_orden(903, "000903", "N", {{"A000003", 4}, {"A000001", 1}});
        inserte_orden(904, "000904", "N", {{"A000002", 5}});
        // A branch user sees its branch's orders: a prefix and warehouse of branch 7 elsewhere.
        env->companySql("UPDATE OR INSERT INTO BODEGA (BODE_COD, BODE_NOM, SUCU_ID, BODE_ACTIVA) VALUES ('77', 'SUCURSAL 7', 7, 'S') "
                        "MATCHING (BODE_COD)");
        env->companySql("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_NOMBRE, PREF_AUTO, PREF_ACTUAL, PREF_ACTIVO, SUCU_ID) "
                        "VALUES (18, 'OI77', 'ORDENES SUC 7', 'N', '000001', 'S', 7)");
        env->companySql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES) "
                        "VALUES (905, 'OI77', '000905', CURRENT_DATE, '77', '01')");
        // Collects the ids by row index, without moving the current record of the list, so it can
        // be called between searches and selections.
        const auto ids = [](TBusquedaOrden &b) {
            QList<int> r;
            for (int i = 0; i < b.lista.recordCount(); ++i) r << b.lista.storedValue(i, b.lista.fieldIndex("ORIN_ID")).toInt();
            return r;
        };
        {
            TBusquedaOrden c;
            QVERIFY(!c.seleccion());
            c.busque();
            QVERIFY(ids(c).contains(902));
            QVERIFY(ids(c).contains(905));
        }
        // The user now belongs to branch 3 while order 905 belongs to branch 7. The setting that
        // shows orders of all branches is on, and the checks show that it acts on the selection
        // mode but not on consultation.
        dm->sucursal = 3;
        configure("INVENTARIO", "TRASLADOS", "VER ORDENES DE INVENTARIO DE TODAS LAS AGENCIAS", "SI");
        {
            TBusquedaOrden c;
            c.busque();
            QVERIFY(ids(c).contains(902));
            QVERIFY(!ids(c).contains(905)); // consultation keeps to the branch
            // This flag is a request for one use: the constructor reads it, enters selection mode
            // and turns it off. It must be set just before the search is built, and a search built
            // afterwards without it is a consultation.
            dm->busqueda_documento = true;
            TBusquedaOrden s;
            QVERIFY(s.seleccion());
            QVERIFY(!dm->busqueda_documento);
            s.busque();
            QVERIFY(!ids(s).contains(902)); // processed orders are not offered
            QVERIFY(ids(s).contains(905));  // every branch
        }
        // The setting and the branch go back to their former state before the rest of the test, so
        // the selections below aren't limited by branch 3.
        configure("INVENTARIO", "TRASLADOS", "VER ORDENES DE INVENTARIO DE TODAS LAS AGENCIAS", "NO");
        dm->sucursal = 0;

        // Consultation mode neither selects nor consolidates.
        inv->orden_elegida().clear();
        TBusquedaOrden c;
        c.busque();
        QVERIFY(c.lista.locate("ORIN_ID", 901));
        c.seleccione();
        QVERIFY(inv->orden_elegida().isEmpty());
        QCOMPARE(c.consolide({901}), 0);

        dm->busqueda_documento = true;
        TBusquedaOrden s;
        s.tipo_destino = 11;
        s.busque();
        QVERIFY(s.lista.locate("ORIN_ID", 901));
        s.seleccione();
        // The choice is handed over as prefix and number joined, OI00 and 000901, not as the id.
        // It is cleared afterwards so that it doesn't reach another window.
        QCOMPARE(inv->orden_elegida(), QStringLiteral("OI00000901"));
        inv->orden_elegida().clear();
        // F9 marks a live order processed after its question.
        QVERIFY(s.lista.locate("ORIN_ID", 904));
        dialogs->answers << DialogService::Yes;
        QVERIFY(s.marque_procesado());
        QCOMPARE(uno("SELECT ORIN_PROCESADO FROM ORDENES_INVENTARIO WHERE ORIN_ID = 904").toString(), QStringLiteral("S"));
        // A selection offers only unprocessed orders, so once marked, 904 must be gone from the
        // list without a new search.
        QVERIFY(!s.lista.locate("ORIN_ID", 904));

        // The order of the ids matters: it becomes CEFA_ITEM 0, 1 and 2, and the entry loads the
        // lines in that sequence. Origin type 18 is the inventory order and destination type 11,
        // set through tipo_destino, is the stock entry.
        const int id = s.consolide({903, 901, 905});
        QVERIFY(id > 0);
        QCOMPARE(dm->consolidacion_elegida, QString::number(id));
        const auto filas = dm->Velmora.select(
            "SELECT CEFA_ITEM, CEFA_IDORI, CEFA_TIPOORI, CEFA_TIPODES FROM CONSOLIDE_FALTANTES WHERE CEFA_ID = ? "
            "ORDER BY CEFA_ITEM",
            {id});
        QCOMPARE(filas.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(filas[i].value(0).toInt(), i);
            QCOMPARE(filas[i].value(2).toInt(), 18);
            QCOMPARE(filas[i].value(3).toInt(), 11);
        }
        QCOMPARE(filas[0].value(1).toInt(), 903);
        QCOMPARE(filas[2].value(1).toInt(), 905);
        // The entry loads the pending lines: the order of 903 first, then 901.
        TEntrada e;
        QVERIFY(e.abra());
        TCargaEntrada carga(e);
        QVERIFY(carga.cargue_consolidacion(id));
        // Order 903 gives A000003 and A000001, then 901 gives A000001 again; 905 has no lines and
        // adds nothing. The repeated article stays on two lines, so quantities from different
        // orders aren't merged.
        QCOMPARE(columna(e.doc.lineas(), "ARTI_COD"),
                 QStringList({QStringLiteral("A000003"), QStringLiteral("A000001"), QStringLiteral("A000001")}));
        QCOMPARE(e.doc.linea(0).value("ENDE_CANT").toDouble(), 4.0);
        // The entry keeps the id of the consolidation it was loaded from, which ties it to the
        // orders behind it.
        QCOMPARE(e.doc.valor("ENTR_CONSOLIDA").toInt(), id);
        e.lineas.elimine_todas();
        dm->consolidacion_elegida.clear();
    }

    void printItems_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1") << 1 << "I RIESGO BAJO";
        QTest::newRow("2") << 2 << "IIA RIESGO MODERADO";
        QTest::newRow("3") << 3 << "IIB ALTO RIESGO";
        QTest::newRow("4") << 4 << "III MUY ALTO RIESGO";
        QTest::newRow("5") << 5 << "NO APLICA";
        QTest::newRow("none") << 0 << "";
    }
    void printItems()
    {
        QFETCH(int, nivel);
        QFETCH(QString, texto);
        // This function runs once for each row of the table on the same database, so the order is
        // created on the first run and reused by the others. Inserting it again would repeat id
        // 920.
        if (uno("SELECT COUNT(*) FROM ORDENES_INVENTARIO WHERE ORIN_ID = 920").toInt() == 0) {
            inserte_orden(920, "000920", "N", {{"A000001", 2}, {"A000002", 3}});
            env->companySql("UPDATE ORDENES_INVENTARIO SET ORIN_FECLLEGA = '2026-12-31' WHERE ORIN_ID = 920");
        }
        // The level belongs to the article, not to the order, so it is changed before cargue()
        // reads the data. Row "none" stores NULL rather than 0 and expects an empty text.
        env->companySql("UPDATE ARTICULO SET ARTI_NIVRIES = ? WHERE ARTI_COD = 'A000001'", {nivel == 0 ? QVariant() : nivel});
        ImprOrdenInv p(dm->Velmora, 920);
        p.cargue();
        ContextoImpresion c;
        QCOMPARE(p.detalle("ARTICULO NIVEL RIESGO", c).texto, texto);
        // Item names are matched to the last character: with a trailing space the name gives the
        // line number, without it nothing. Trimming names in the print code would break this
        // difference.
        QCOMPARE(p.detalle("ITEM ", c).texto, QStringLiteral("1"));
        QCOMPARE(p.detalle("ITEM", c).texto, QString());
        QCOMPARE(p.encabezado("COD BODEGA DESTINO", c).texto, QStringLiteral("01"));
        QCOMPARE(p.encabezado("FECHA LLEGADA", c).texto, QStringLiteral("2026/12/31"));
        QVERIFY(!p.encabezado("BODEGA DESTINO", c).texto.isEmpty());
        QCOMPARE(p.encabezado("NUMERO DE ITEMS", c).texto.toDouble(), 2.0);
        // The header adds up the two lines inserted above, 2 + 3 = 5, while the number of items
        // counts lines and gives 2.
        QCOMPARE(p.encabezado("SUMA CANTIDADES", c).texto.toDouble(), 5.0);
        QVERIFY(!p.anulado());
    }
};

// The dispatch to the stand-in service: the body byte for byte and each answer.
class TstOrdenWms : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca, otra;
    // Two servers with certificates from different authorities. Only the authority of the first is
    // set as trusted in initTestCase(), so the second stands for a host whose certificate must be
    // refused.
    std::unique_ptr<TestHttpsServer> server, ajeno;
    // The body test passes this namespace to mensaje(), and the answers test compares what envie()
    // really sent with a body built from it, so both must agree on the value.
    const QString ns = QStringLiteral("http://wms.velmora.co/ws/Salidas/");

    // Returns an empty text when the log can't be opened, so a send that logs nothing shows up as
    // a failed check on its content.
    QString log() const
    {
        QFile f(env->appDir() + QStringLiteral("/Inventario/LOGRESTWMS.TXT"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The setting holds address, user and password in one value, parted by bars. The tests append
    // the last two to the address of the server they want to reach.
    void url(const QString &v) { configure("FACTURACION", "PEDIDOS", "URL WEBSERVICE WMS", v); }
    // The chosen order is handed over through inv->orden_elegida(), so it has to be set before
    // abra(). A null result means that the order wasn't opened.
    std::unique_ptr<TVistaDocumento> vista()
    {
        auto v = std::make_unique<TVistaDocumento>(definicion_vista_orden());
        inv->orden_elegida() = QStringLiteral("930");
        if (v->abra() != TVistaDocumento::Apertura::Abierta) return nullptr;
        return v;
    }

private slots:
    void initTestCase()
    {
        ca = std::make_unique<TestCa>();
        otra = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        ajeno = std::make_unique<TestHttpsServer>(*otra);
        abra_entorno(5);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        // Shorter than the 4.0 delay of the time-out row in answers_data(), so that case ends by
        // the client giving up and not by an answer.
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("2"));
        // The company's own row, and a third party without a city.
        env->companySql("UPDATE OR INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_EMAIL, TERC_CONTACTO, TERC_DIR) "
                        "VALUES (?, 'LA COMPANIA', 'bodega@velmora.co', 'Ana & Luis', 'Cra 7 # 12+30') MATCHING (TERC_NIT)",
                        {core->nit_compania});
        // With no city on the third party, the body test can check the country, department and
        // city codes that are sent in its place.
        env->companySql("INSERT INTO TERCEROS (TERC_NIT, TERC_NOM) VALUES ('800111222', 'SIN CIUDAD')");
        // The name carries an ampersand, a plus, a hash and angle brackets, the characters that
        // the message has to replace or escape.
        env->companySql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES, "
                        "TERC_NIT, ORIN_NOMTERC) VALUES (930, 'OI00', '000930', '2026-12-15', '04', '01', '800111222', "
                        "'Pérez & Hijos + Cía #1 <ltda>')");
        // One quantity with a fraction and, on the next line, a whole one: the body must show them
        // as 2.5 and 12, without added zeros.
        env->companySql("INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_CANT, ORID_UNIDAD) "
                        "VALUES (930, 1, 'A000001', 2.5, 'UND')");
        env->companySql("INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_CANT, ORID_UNIDAD) "
                        "VALUES (930, 2, 'A000002', 12, 'UND')");
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void bodyByteForByte()
    {
        auto v = vista();
        QVERIFY(v);
        const QString nit = core->nit_compania;
        // In the name, & becomes y, + and # become spaces, and only then are the brackets escaped.
        // So " + " ends as three spaces and " #1" as two spaces and the 1. The tax number, e-mail,
        // contact and address are those of the company's own row, the name is the order's, and the
        // date goes once with hyphens and once with slashes.
        const QString esperado =
            QStringLiteral("<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"> <Body> <validarSalidas xmlns=\"") +
            ns +
            QStringLiteral("\"> <arreglo_salidas> <punto>CEDI</punto> <salida>000930</salida> <fecha>2026-12-15</fecha> "
                           "<identificacion>") +
            nit +
            QString::fromUtf8("</identificacion> <nombre>Pérez y Hijos   Cía  1 &lt;ltda&gt;</nombre> <pais>169</pais> "
                              "<nombre_pais>Colombia</nombre_pais> <departamento>11</departamento> "
                              "<nombre_departamento>Bogotá D.C.</nombre_departamento> <ciudad>001</ciudad> "
                              "<nombre_ciudad>Bogotá D.C.</nombre_ciudad> <zona>SIN</zona> "
                              "<email>bodega@velmora.co</email> <contacto>Ana y Luis</contacto> <tipo_salida>C</tipo_salida> "
                              "<clasificador2>TRASLADO</clasificador2> <campo1>TRASLADO</campo1> <campo3>04</campo3> "
                              "<campo4>01</campo4> <direccion>Cra 7   12 30</direccion> "
                              "<tipo_documento_referencia>OI00</tipo_documento_referencia> "
                              "<documento_referencia>000930</documento_referencia> <prioridad>1</prioridad> "
                              "<fecha_envio>2026/12/15</fecha_envio> "
                              "<detalles>   <articulo>A000001</articulo>   <sscc_completo>N</sscc_completo>   "
                              "<cantidad>2.5</cantidad> </detalles> "
                              "<detalles>   <articulo>A000002</articulo>   <sscc_completo>N</sscc_completo>   "
                              "<cantidad>12</cantidad> </detalles> "
                              "</arreglo_salidas> </validarSalidas> </Body> </Envelope>");
        QCOMPARE(VistaOrden::mensaje(*v, ns), esperado);
        QCOMPARE(Texportawms::wmsencode(QStringLiteral("A&B + C#D")), QStringLiteral("AyB   C D"));
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<double>("demora");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("ok") << 200 << QByteArray("<r><estado>OK</estado></r>") << 0.0
                            << "Pedido correctamente enviado al WMS";
        // Success needs the state in capitals. In lower case the answer counts as a refusal even
        // with status 200, and its message is shown after "WMS:" with the XML entity turned back
        // into &.
        QTest::newRow("lower-case ok") << 200 << QByteArray("<r><estado>ok</estado><mensaje>Sin &amp; stock</mensaje></r>")
                                       << 0.0 << "WMS:Sin & stock";
        // Without the closing tag no message can be cut out, so the whole body is shown as it
        // came.
        QTest::newRow("500 without message end") << 500 << QByteArray("<r><mensaje>Error interno") << 0.0
                                                 << "<r><mensaje>Error interno";
        QTest::newRow("401") << 401 << QByteArray("<r><mensaje>Usuario no autorizado</mensaje></r>") << 0.0
                             << "Usuario no autorizado";
        // The g after \x02 isn't a hexadecimal digit, so the escape ends there and the body has 2
        // control bytes and 7 letters, the 9 that the message reports.
        QTest::newRow("garbage") << 502 << QByteArray("\x01\x02garbage") << 0.0 << "El servicio respondió 502 con un contenido que no es texto (9 bytes).";
        // The asterisk stands for any text that isn't empty, because the wording of a time-out
        // comes from the network layer.
        QTest::newRow("time-out") << 200 << QByteArray("<estado>OK</estado>") << 4.0 << "*";
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(double, demora);
        QFETCH(QString, mensaje);
        auto v = vista();
        QVERIFY(v);
        url(server->url("/ws/salidas") + QStringLiteral("|wmsuser|Cl|ave-Wms"));
        TestHttpsServer::Answer a;
        a.status = status;
        a.body = cuerpo;
        a.contentType = QStringLiteral("text/xml");
        a.delay = demora;
        server->setAnswers({a});
        server->clearRequests();
        // The log would otherwise hold the entries of earlier rows, and the check for exactly one
        // entry would fail from the second row on.
        QFile::remove(env->appDir() + QStringLiteral("/Inventario/LOGRESTWMS.TXT"));
        VistaOrden::envie(*v);
        QCOMPARE(dialogs->texts().size(), 1);
        if (mensaje == QLatin1String("*")) QVERIFY(!dialogs->texts().first().isEmpty());
        else QCOMPARE(dialogs->texts().first(), mensaje);
        const QString l = log();
        QVERIFY(l.contains(QStringLiteral(",Enviar ORDEN INVENTARIO OI00000930\r\n Usr:wmsuser\r\n")));
        QCOMPARE(l.count(QStringLiteral("Enviar ORDEN INVENTARIO")), 1);
        QVERIFY(!l.contains(QStringLiteral("Cl|ave-Wms")));
        // Basic authentication sends user and password in Base64, which can be turned back into
        // plain text, so that form must stay out of the log as well as the password itself.
        QVERIFY(!l.contains(QString::fromLatin1(QByteArray("wmsuser:Cl|ave-Wms").toBase64())));
        // The time-out row skips the checks on the received request, since there the client leaves
        // before the server has answered.
        if (demora == 0) {
            const auto reqs = server->requests();
            QCOMPARE(reqs.size(), 1);
            QCOMPARE(reqs[0].requestLine, QStringLiteral("POST /ws/salidas HTTP/1.1"));
            QCOMPARE(reqs[0].header(QStringLiteral("Authorization")),
                     QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("wmsuser:Cl|ave-Wms").toBase64()));
            QCOMPARE(QString::fromUtf8(reqs[0].body), VistaOrden::mensaje(*v, ns));
        }
        // Nothing of the order changed; it may be sent again.
        QCOMPARE(dm->Velmora.scalar("SELECT ORIN_TRANSMIT FROM ORDENES_INVENTARIO WHERE ORIN_ID = 930").toString(),
                 QStringLiteral("N"));
    }

    void untrustedCertificateAndSettings()
    {
        auto v = vista();
        QVERIFY(v);
        url(ajeno->url("/ws") + QStringLiteral("|u|p"));
        VistaOrden::envie(*v);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(!dialogs->texts().first().isEmpty());
        // The connection ends while the certificate is being checked, before HTTP starts, so
        // neither the order nor the credentials reach the server.
        QVERIFY(ajeno->requests().isEmpty());
        // One bar sends nothing and says nothing; three bars keep the rest as the password.
        dialogs->clear();
        server->clearRequests();
        url(server->url("/ws") + QStringLiteral("|usuario"));
        VistaOrden::envie(*v);
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(server->requests().isEmpty());
        server->answer(200, "<estado>OK</estado>", QStringLiteral("text/xml"));
        // Only the first two bars part the fields: the user is u and the password a|b, as the
        // header below confirms.
        url(server->url("/ws") + QStringLiteral("|u|a|b"));
        VistaOrden::envie(*v);
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(server->requests()[0].header(QStringLiteral("Authorization")),
                 QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("u:a|b").toBase64()));
    }
};

// QTEST_MAIN runs a single test class, so main() is written out to run two. Each suite lives in
// its own block and is destroyed before the next starts, which keeps their environments apart. The
// results are joined with |=, so the second suite runs even after failures in the first, and a
// failure in either gives a nonzero exit code.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int r = 0;
    {
        TstOrdenMcia t;
        r |= QTest::qExec(&t, argc, argv);
    }
    {
        TstOrdenWms t;
        r |= QTest::qExec(&t, argc, argv);
    }
    return r;
}

#include "tst_ordenmcia.moc"
