// The save of a stock entry on the demo company and a second company database (the stock
// company): merging repeated lines, stock and average cost after the save and after annulment,
// lots and serials, the posting in both books, the copies into the stock company, the next
// entry, and a write that fails leaving nothing.

#include "tests/support/entorno.h"
#include "catalog/replica.h"
#include "platform/fbconnection.h"
#include "stock/entrada.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
// One typed line of an entry in the short form the tests use; entrada() turns it into the
// document's own fields. The last two members have defaults, so a line without lot or VAT can
// leave them out.
struct Linea
{
    const char *articulo;
    double cantidad;
    const char *unidad;
    // Base units in one `unidad`: 2 DOC with factor 12 are 24 units.
    double factor;
    // Cost of one `unidad`, not of one base unit: 12000 for a DOC of 12 is 1000 a unit.
    double costo;
    const char *lote = "";
    // A percentage, 19 for 19%, added on top of the cost.
    double iva = 0;
};
} // namespace

// All tests work on one database and run in the order they are declared, so stock, ledger rows and
// settings carry over from one to the next. They therefore compare with figures read beforehand or
// keep to articles of their own. A000003 is shared by the two serial tests, and their order
// matters. QObject has to stay the first base class, as moc requires.
class TstGrabacion : public QObject, public EntornoDemo
{
    Q_OBJECT
    TLineasDocumento reglas{documento_entrada().lineas, {}};

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    // Stock of one article in one warehouse. COALESCE makes it 0 for an article with no rows there
    // yet, so differences can be taken from it.
    double saldo(const char *a, const char *b = "01")
    {
        return uno("SELECT COALESCE(SUM(EXBO_SALDO), 0) FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = ? AND BODE_COD = ?",
                   {QString::fromLatin1(a), QString::fromLatin1(b)})
            .toDouble();
    }
    // The average belongs to the article as a whole, not to a warehouse, so an expected value has
    // to be weighted with EXAR_SALDO and not with saldo().
    double promedio(const char *a)
    {
        return uno("SELECT EXAR_COSPRO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = ?", {QString::fromLatin1(a)}).toDouble();
    }

    // An entry of prefix EN00 for the demo supplier, taxes on top, with the given lines.
    std::unique_ptr<TCapturaDocumento> entrada(const QList<Linea> &lineas)
    {
        auto c = std::make_unique<TCapturaDocumento>(definicion_entrada());
        // A null result means the document did not open.
        if (!c->abra()) return nullptr;
        c->aplique_prefijo("EN00");
        c->asigne("ENTR_IMPTOS", "N");
        c->asigne("TERC_NIT", "900123456");
        c->asigne("ENTR_CONC", "COMPRA DE PRUEBA");
        for (const Linea &l : lineas) {
            // The item number is asked for before the line is added, so it follows the lines
            // already in the document. Every line gets the same expiry date, with or without a
            // lot; mergeLots reads it back.
            QVariantMap m{{"ENDE_ITEM", c->siguiente_item()}, {"ARTI_COD", l.articulo}, {"BODE_COD", "01"},
                          {"ENDE_CANT", l.cantidad}, {"ENDE_UNIDAD", l.unidad}, {"ENDE_FACTOR", l.factor},
                          {"ENDE_COSTO", l.costo}, {"ENDE_COSTON", l.costo}, {"ENDE_IVAPORC", l.iva},
                          {"ENDE_CONSUMO", 0.0}, {"ENDE_LOTE", l.lote}, {"LOTE_VENCE", QDate(2030, 1, 1)}};
            // Runs before the line is handed over, so the map already carries its calculated
            // amounts when it joins the document.
            reglas.recalcule(m, VarianteImportes::Entrada, false);
            c->agregue_linea(m);
        }
        // Some tests compare the complete list of dialog texts, so whatever was shown while
        // building the entry must be gone before the save.
        dialogs->clear(); // the early warnings of the prefixes without an interface
        return c;
    }
    // Saves and returns the new id, or 0 if the save was refused. The id is taken from the save
    // object because after a good save the document already stands on the next entry, with ENTR_ID
    // back at 0. A test that retries a failed save needs its own object instead.
    int grabe(TCapturaDocumento &c)
    {
        auto g = grabacion_entrada(c, reglas);
        return g->grabe() ? g->id() : 0;
    }
    // Checks the latest voucher of the entry in both books. A failed check in here leaves only
    // this helper: the test is marked as failed but the calling function goes on.
    void balanceado(int id)
    {
        // MAX over no rows is null, which converts to 0, so the check below also catches an entry
        // without a voucher.
        const int consec = uno("SELECT MAX(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 11 AND ENCO_IDREF = ?",
                               {id})
                               .toInt();
        QVERIFY2(consec > 0, "no voucher");
        // A table name cannot be a bound parameter, so it is put into the text; the voucher number
        // stays bound.
        for (const char *t : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"}) {
            const QVariantList s = dm->Velmora.selectRow(
                QStringLiteral("SELECT COUNT(*), SUM(CODE_DEBITO), SUM(CODE_CREDITO) FROM %1 WHERE ENCO_CONSEC = ?").arg(t), {consec});
            // Without rows both sums would be null, convert to 0 and compare equal. The row count
            // here and the positive debit below keep an empty voucher from passing as balanced.
            QVERIFY2(s[0].toInt() >= 2, t);
            QCOMPARE(s[1].toDouble(), s[2].toDouble());
            QVERIFY(s[1].toDouble() > 0);
        }
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        // The stock company: a second company database, made from this one before any entry.
        QVERIFY(QDir().mkpath(env->location() + "/datos/02"));
        // The copy comes before the update below, so A000003 changes only in company 01.
        // QFile::copy does not overwrite, so this also fails if the target is already there.
        QVERIFY(QFile::copy(env->companyDb("01"), env->companyDb("02")));
        env->companySql("UPDATE ARTICULO SET ARTI_EXIST = 'S' WHERE ARTI_COD = 'A000003'");
        // User and password for replication are set once here; stockCompanyCopies changes the
        // other replication settings for each of its rows but relies on these two.
        configure("INVENTARIO", "ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", "SYSDBA");
        configure("INVENTARIO", "ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", "masterkey");
    }
    // QtTest calls this before each test function and each data row, so the dialogs of one do not
    // count in the next.
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void withoutLines()
    {
        auto c = entrada({});
        QVERIFY(c);
        // The refusal gives id 0 and exactly one message; comparing the whole list makes a second
        // message fail too.
        QCOMPARE(grabe(*c), 0);
        QCOMPARE(dialogs->texts(), QStringList{"Debe incluir al menos un item en la entrada."});
    }

    void merge_data()
    {
        QTest::addColumn<bool>("activo");
        QTest::addColumn<int>("lineas");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<QString>("unidad");
        // `lineas` is the number of stored rows; `cantidad` and `unidad` describe the first of
        // them. Merged, that is 2 x 12 + 5 = 29 UND; unmerged, it is the line as typed, 2 DOC.
        QTest::newRow("2 x 12 + 5 in base units") << true << 1 << 29.0 << "UND";
        QTest::newRow("switch off keeps both") << false << 2 << 2.0 << "DOC";
    }
    void merge()
    {
        QFETCH(bool, activo);
        QFETCH(int, lineas);
        QFETCH(double, cantidad);
        QFETCH(QString, unidad);
        configure("INVENTARIO", "ENTRADAS", "CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL",
                  activo ? "SI" : "NO");
        // Read again for each data row, because the row before has already added its 29 units.
        const double antes = saldo("A000001");
        // Both lines cost the same per base unit, 12000 / 12 = 1000 and 1000 / 1, so the merged
        // cost is 1000 whichever line it comes from.
        auto c = entrada({{"A000001", 2, "DOC", 12, 12000}, {"A000001", 5, "UND", 1, 1000}});
        const int id = grabe(*c);
        QVERIFY(id > 0);
        const auto filas = dm->Velmora.select("SELECT ENDE_CANT, ENDE_UNIDAD, ENDE_FACTOR, ENDE_COSTO, ENDE_TOTAL FROM "
                                              "ENTRADAS_DETALLE WHERE ENTR_ID = ? ORDER BY ENDE_ITEM",
                                              {id});
        QCOMPARE(filas.size(), lineas);
        QCOMPARE(filas[0][0].toDouble(), cantidad);
        QCOMPARE(filas[0][1].toString(), unidad);
        if (activo) {
            QCOMPARE(filas[0][2].toDouble(), 1.0);
            QCOMPARE(filas[0][3].toDouble(), 1000.0); // the captured value, per base unit
            // 29 x 1000 = 29000, and 19% more is 34510, although both lines were typed with no
            // VAT.
            QCOMPARE(filas[0][4].toDouble(), 34510.0); // the main unit's 19% VAT on top
        }
        // Stock rises by 29 base units in both cases; the switch changes only how the lines are
        // stored.
        QCOMPARE(saldo("A000001"), antes + 29);
        // The setting lives in the shared database, so it is put back for the tests that follow.
        configure("INVENTARIO", "ENTRADAS", "CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL", "NO");
    }

    void mergeLots()
    {
        configure("INVENTARIO", "ENTRADAS", "CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL", "SI");
        // The repeated lot is not on neighbouring lines: the third line has to find the first past
        // LX2. LX1 becomes 3 + 1 = 4 and LX2 keeps its own 4, in the order the lots first appear.
        auto c = entrada({{"A000007", 3, "ROL", 1, 500, "LX1"}, {"A000007", 4, "ROL", 1, 500, "LX2"},
                          {"A000007", 1, "ROL", 1, 500, "LX1"}});
        const int id = grabe(*c);
        QVERIFY(id > 0);
        const auto filas = dm->Velmora.select(
            "SELECT ENDE_LOTE, ENDE_CANT FROM ENTRADAS_DETALLE WHERE ENTR_ID = ? ORDER BY ENDE_ITEM", {id});
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas[0], (QVariantList{"LX1", 4.0}));
        QCOMPARE(filas[1], (QVariantList{"LX2", 4.0}));
        // Compared as an absolute figure, so it holds only while no other entry has used this lot
        // in the warehouse.
        QCOMPARE(uno("SELECT LOTE_SALDO FROM LOTES WHERE ARTI_COD = 'A000007' AND BODE_COD = '01' AND LOTE_NRO = 'LX1'").toDouble(), 4.0);
        QCOMPARE(uno("SELECT LOTE_VENCE FROM LOTES WHERE ARTI_COD = 'A000007' AND LOTE_NRO = 'LX2'").toDate(), QDate(2030, 1, 1));
        configure("INVENTARIO", "ENTRADAS", "CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL", "NO");
    }

    void stockCostAndAnnulment()
    {
        const double s0 = saldo("A000006"), p0 = promedio("A000006");
        const double total0 = uno("SELECT EXAR_SALDO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = 'A000006'").toDouble();
        // With no earlier stock the weighted average would simply be the new cost, and the
        // averaging would not be tested.
        QVERIFY(total0 > 0);
        // A box of 12 at 24000 with 19% VAT on top enters 12 units at 2000 each.
        auto c = entrada({{"A000006", 1, "CAJ", 12, 24000, "", 19}});
        const int id = grabe(*c);
        QVERIFY(id > 0);
        QCOMPARE(saldo("A000006"), s0 + 12);
        // Old value plus new value over all units. With 12 units at 1000 beforehand it would be
        // (12000 + 24000) / 24 = 1500.
        const double esperado = (total0 * p0 + 12 * 2000.0) / (total0 + 12);
        QVERIFY2(qAbs(promedio("A000006") - esperado) < 0.01, qPrintable(QString::number(promedio("A000006"))));
        // 24000 / 12 = 2000: the 19% VAT on top is not part of the ledger cost, which would
        // otherwise be 2380.
        QCOMPARE(uno("SELECT MVAR_COSTO FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 11 AND MVAR_IDREF = ?", {id}).toDouble(),
                 2000.0);
        balanceado(id);

        // Annulling is a plain UPDATE of the flag, so it is the database itself that restores
        // stock and average and removes the ledger rows.
        env->companySql("UPDATE ENTRADAS SET ENTR_ANULADO = 'S' WHERE ENTR_ID = ?", {id});
        QCOMPARE(saldo("A000006"), s0);
        QVERIFY(qAbs(promedio("A000006") - p0) < 0.0001);
        // The rows are deleted; no opposite movement is written.
        QCOMPARE(uno("SELECT COUNT(*) FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 11 AND MVAR_IDREF = ?", {id}).toInt(), 0);
    }

    void serials()
    {
        auto c = entrada({{"A000003", 2, "GAL", 1, 300}});
        // Prepares the serial rows for document type 11, id 0 (not saved yet), item 1 and a
        // quantity of 2. The serials themselves are still to be typed, which the next two lines
        // do.
        TLineasDocumento::ajuste_seriales(c->seriales, 11, 0, 1, "A000003", "01", 2, 1, true);
        c->seriales[0].insert("SEDO_SERIAL", "SN-A");
        c->seriales[1].insert("SEDO_SERIAL", "SN-B");
        const int id = grabe(*c);
        QVERIFY(id > 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM SERIALES_DOCUMENTO WHERE TIDO_COD = 11 AND SEDO_IDDOC = ?", {id}).toInt(), 2);
        // Each serial gets a ledger row of its own with quantity 1, not one row of 2 for the line.
        QCOMPARE(uno("SELECT COUNT(*) FROM MOVIMIENTO_ARTICULO WHERE MVAR_IDREF = ? AND MVAR_TIPODOC = 11 AND MVAR_CANT = 1 "
                     "AND MVAR_SERIAL IN ('SN-A', 'SN-B')", {id}).toInt(), 2);
        // Lists every serial of the article, so it needs SN-A and SN-B to be the only ones. The
        // next test adds two more to A000003 and has to stay after this one. LIST has no fixed
        // order, which does not matter between equal values.
        QCOMPARE(uno("SELECT LIST(SEAR_EXISTE) FROM SERIALES_ARTICULO WHERE ARTI_COD = 'A000003'").toString(), QStringLiteral("S,S"));
        QVERIFY(c->seriales.isEmpty()); // the next entry starts clean
        env->companySql("UPDATE ENTRADAS SET ENTR_ANULADO = 'S' WHERE ENTR_ID = ?", {id});
        // Annulment keeps the serials on file and only turns their mark to N.
        QCOMPARE(uno("SELECT LIST(SEAR_EXISTE) FROM SERIALES_ARTICULO WHERE ARTI_COD = 'A000003'").toString(), QStringLiteral("N,N"));
    }

    // A resumed provisional entry keeps the serials typed for it and saves them under its id.
    void resumedEntryKeepsItsSerials()
    {
        // Id 0 marks a provisional entry. The rows are written by hand to stand for an entry left
        // half done, which entrada() cannot do.
        env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, TERC_NIT) "
                        "VALUES (0, 'EN00', '000901', CURRENT_DATE, '01', '900123456')");
        env->companySql("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_UNIDAD, "
                        "ENDE_FACTOR, ENDE_COSTO, ENDE_TOTAL) VALUES (0, 1, 'A000003', '01', 2, 'UND', 1, 10, 20)");
        for (const char *s : {"SN-R1", "SN-R2"})
            env->companySql("INSERT INTO SERIALES_DOCUMENTO (TIDO_COD, SEDO_IDDOC, SEDO_ITEM, SEDO_CONS, SEDO_ARTICULO, "
                            "SEDO_BOD, SEDO_SERIAL, SEDO_ENTRADA) VALUES (11, 0, 1, ?, 'A000003', '01', ?, 'S')",
                            {QString::fromLatin1(s).right(1).toInt(), QString::fromLatin1(s)});
        // The answer has to be queued before abra(), which asks whether to resume.
        dialogs->answers << DialogService::Retry;
        auto c = std::make_unique<TCapturaDocumento>(definicion_entrada());
        QVERIFY(c->abra());
        QVERIFY(c->recuperado());
        QCOMPARE(c->seriales.size(), 2);
        const int id = grabe(*c);
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        // The inner ORDER BY gives LIST its order, so the result shows that the serials kept their
        // sequence.
        QCOMPARE(uno("SELECT LIST(SEDO_SERIAL) FROM (SELECT SEDO_SERIAL FROM SERIALES_DOCUMENTO WHERE TIDO_COD = 11 AND "
                     "SEDO_IDDOC = ? ORDER BY SEDO_CONS)", {id}).toString(),
                 QStringLiteral("SN-R1,SN-R2"));
        // The serials moved to the new id and were not just copied. The next test also counts the
        // rows under id 0 and needs this entry to have left none.
        QCOMPARE(uno("SELECT COUNT(*) FROM SERIALES_DOCUMENTO WHERE TIDO_COD = 11 AND SEDO_IDDOC = 0").toInt(), 0);
    }

    void provisionalRowsAndFailedWrite()
    {
        // A provisional entry (id 0) never moves stock.
        const double s0 = saldo("A000004");
        env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD) "
                        "VALUES (0, 'EN00', '000900', CURRENT_DATE, '01')");
        env->companySql("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_COSTO, "
                        "ENDE_TOTAL) VALUES (0, 1, 'A000004', '01', 7, 10, 70)");
        QCOMPARE(saldo("A000004"), s0);

        dialogs->answers << DialogService::Retry; // resume the provisional entry
        auto c = std::make_unique<TCapturaDocumento>(definicion_entrada());
        QVERIFY(c->abra());
        QVERIFY(c->recuperado());
        // The header inserted above has no supplier, so it is completed here.
        c->asigne("TERC_NIT", "900123456");
        // Changes only the warehouse of the first line, reading the line and writing it back
        // whole, so its other fields stay as resumed.
        const auto bodega = [&](const QVariant &b) {
            QVariantMap l = c->linea(0);
            l.insert("BODE_COD", b);
            c->escriba_linea(0, l);
        };
        bodega(QVariant()); // refused by the database
        // Counts the provisional header too, so an equal count after the failure means that no
        // header was added and the provisional one was not lost.
        const int antes = uno("SELECT COUNT(*) FROM ENTRADAS").toInt();
        auto g = grabacion_entrada(*c, reglas);
        QVERIFY(!g->grabe());
        // The id is already in the document although no row with it was stored, as the counts
        // below show.
        const int id = c->valor("ENTR_ID").toInt();
        QVERIFY(id > 0); // the header keeps its id for the retry
        QCOMPARE(uno("SELECT COUNT(*) FROM ENTRADAS").toInt(), antes);
        QCOMPARE(uno("SELECT COUNT(*) FROM ENTRADAS WHERE ENTR_ID = ?", {id}).toInt(), 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM ENTRADAS_DETALLE WHERE ENTR_ID = 0").toInt(), 1); // nothing removed either
        QCOMPARE(uno("SELECT COUNT(*) FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 11 AND MVAR_IDREF = ?", {id}).toInt(), 0);
        // The typed line is still in the document, so it can be corrected and saved again.
        QCOMPARE(c->lineas().size(), 1);

        bodega("01");
        // The same save object is used again after the correction. It reuses the id of the failed
        // attempt, and only now do the provisional rows go and the 7 units come in.
        QVERIFY(g->grabe());
        QCOMPARE(g->id(), id);
        QCOMPARE(uno("SELECT COUNT(*) FROM ENTRADAS WHERE ENTR_ID = 0").toInt(), 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM ENTRADAS_DETALLE WHERE ENTR_ID = 0").toInt(), 0);
        QCOMPARE(saldo("A000004"), s0 + 7);
    }

    void nextEntry()
    {
        auto c = entrada({{"A000005", 1, "UND", 1, 100}});
        // Read before the save, because afterwards the same document holds the next entry's
        // number.
        const QString numero = c->valor("ENTR_NUMERO").toString();
        QVERIFY(grabe(*c) > 0);
        QCOMPARE(c->valor("PREF_PRE").toString(), QStringLiteral("EN00"));
        QCOMPARE(c->valor("ENTR_ID").toInt(), 0);
        QVERIFY(c->lineas().isEmpty());
        // toInt drops the leading zeros, so the number plus one goes through complete_numero to
        // get its written form back.
        QCOMPARE(c->valor("ENTR_NUMERO").toString(), Tfdm::complete_numero(QString::number(numero.toInt() + 1)));
    }

    void stockCompanyCopies_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("regla");   // REPC_REPLICA ('' no rule)
        QTest::addColumn<QString>("destino"); // REPC_PREFDEST
        QTest::addColumn<QString>("prefijo"); // prefix of the copy ('' none)
        QTest::addColumn<bool>("encolada");
        QTest::newRow("no rule copies under its prefix") << "02" << "" << "" << "EN00" << false;
        QTest::newRow("rule N") << "02" << "N" << "" << "" << false;
        QTest::newRow("destination prefix") << "02" << "S" << "EN77" << "EN77" << false;
        // Only company 02 was created beside 01, so there is no database to open for 09. The entry
        // must still be saved, and the copy is left in the queue.
        QTest::newRow("unreachable company") << "09" << "" << "" << "" << true;
        QTest::newRow("':' is the whole database text") << "127.0.0.1/1:/nada/velmora.fdb" << "" << "" << "" << true;
    }
    void stockCompanyCopies()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, regla);
        QFETCH(QString, destino);
        QFETCH(QString, prefijo);
        QFETCH(bool, encolada);
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", "SI");
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", codigo);
        // The rules and the queue are emptied for each data row, since the checks below count
        // every row in the queue.
        env->companySql("DELETE FROM REPLICACION_CONFIGURA");
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        if (!regla.isEmpty())
            env->companySql("INSERT INTO REPLICACION_CONFIGURA VALUES (11, ?, 'EN00', ?, ?)",
                            {codigo, regla, destino.isEmpty() ? QVariant() : QVariant(destino)});

        auto c = entrada({{"A000002", 3, "ROL", 1, 700}});
        // Needed for the copy's texts, and read now because the save moves the document on to the
        // next number.
        const QString numero = c->valor("ENTR_NUMERO").toString();
        const int id = grabe(*c);
        QVERIFY(id > 0);
        balanceado(id); // saved and posted whatever the copy did

        const auto cola = dm->Velmora.select("SELECT RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_SERVIDOR FROM "
                                             "REPLICA_ARTICULO_ESTADO");
        if (encolada) {
            // A code with a colon is taken as the complete database text; any other code becomes a
            // path under the data folder.
            const QString base = codigo.contains(':') ? codigo : env->location() + "/datos/" + codigo + "/velmora.fdb";
            QCOMPARE(cola.size(), 1);
            // In the queue ARTI_COD holds the prefix and number of the entry, not an article code.
            QCOMPARE(cola[0], (QVariantList{id, "EN00" + numero, "INV", "E", base}));
            QCOMPARE(dialogs->texts(), QStringList{"No se pudo entablar la conexión con " + base});
        } else {
            // A rule that forbids the copy is not an error: nothing is queued and nothing is
            // shown.
            QCOMPARE(cola.size(), 0);
            QVERIFY(dialogs->texts().isEmpty());
        }
        // Company 02 is read over a connection of its own in every case, also to show that nothing
        // arrived there when no copy was due.
        FbConnection otra("existencias");
        otra.setDatabase(env->companyDb("02"));
        otra.setUser("SYSDBA");
        otra.connect();
        // The copy is found by its reference back to the original, type 11 and the original's id.
        // Each data row saves a new entry, so copies from earlier rows do not match.
        const auto copia = otra.select("SELECT ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_CONC, ENTR_REFER, ENTR_TIPOREF, TERC_NIT "
                                       "FROM ENTRADAS WHERE ENTR_TIPOREF = 11 AND ENTR_IDREF = ?",
                                       {id});
        if (prefijo.isEmpty()) {
            QCOMPARE(copia.size(), 0);
        } else {
            QCOMPARE(copia.size(), 1);
            // The first column is left out because the copy has an id of its own in that company.
            // The prefix may change to EN77, but the number stays and the texts still name the
            // EN00 original.
            QCOMPARE(copia[0].mid(1), (QVariantList{prefijo, numero, "Ent No.EN00" + numero, "EN00" + numero, 11, "900123456"}));
            const int otroId = copia[0][0].toInt();
            QCOMPARE(otra.scalar("SELECT COUNT(*) FROM ENTRADAS_DETALLE WHERE ENTR_ID = ? AND ARTI_COD = 'A000002' AND "
                                 "ENDE_CANT = 3 AND ENDE_COSTO = 700", {otroId}).toInt(), 1);
            // The copy moves stock there and is not posted there.
            QCOMPARE(otra.scalar("SELECT SUM(MVAR_CANT) FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 11 AND MVAR_IDREF = ?",
                                 {otroId}).toDouble(), 3.0);
            QCOMPARE(otra.scalar("SELECT COUNT(*) FROM CONTABILIZACION WHERE CNTB_TIPOREF = 11 AND CNTB_IDREF = ?", {otroId})
                         .toInt(), 0);
        }
        otra.disconnect();
        // Switched off again so that later entries are not copied.
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", "NO");
    }

    void postingProcedures()
    {
        // Only the first line has VAT: 10 x 1500 = 15000 plus 19%, and 2 x 800 = 1600 without.
        auto c = entrada({{"A000008", 10, "UND", 1, 1500, "", 19}, {"A000009", 2, "UND", 1, 800}});
        const int id = grabe(*c);
        QVERIFY(id > 0);
        const QVariantList r = dm->Velmora.selectRow("SELECT * FROM CONTABIL_ENTRADA(?, 11)", {id});
        QCOMPARE(r.value(0).toInt(), 0);
        QCOMPARE(r.value(1).toString(), QStringLiteral("N"));
        const int idcnt = r.value(2).toInt();
        QVERIFY(idcnt > 0);
        // Takes the posting id returned by the first procedure, so the local book has to be posted
        // first. Both books share that id and are told apart by item number, the second starting
        // at 100000.
        const QVariantList n = dm->Velmora.selectRow("SELECT * FROM CONTABIL_ENTRADA_NIIF(?, 11, ?)", {id, idcnt});
        QCOMPARE(n.value(0).toInt(), 0);
        for (const char *libro : {"CNDE_ITEM < 100000", "CNDE_ITEM >= 100000"}) {
            const QVariantList s = dm->Velmora.selectRow(
                QStringLiteral("SELECT SUM(CNDE_DEBITOS), SUM(CNDE_CREDITOS) FROM CONTABILIZACION_DET WHERE CNTB_ID = ? AND %1")
                    .arg(libro),
                {idcnt});
            // 17850 + 1600 = 19450 in each book. QCOMPARE allows for rounding when it compares
            // doubles.
            QCOMPARE(s[0].toDouble(), 15000 * 1.19 + 1600);
            QCOMPARE(s[1].toDouble(), s[0].toDouble());
        }
        // Inventory, VAT and the supplier on the local book.
        const auto cuentas = dm->Velmora.select("SELECT CNDE_CUENTA, CNDE_DEBITOS, CNDE_CREDITOS, CNDE_TERC FROM "
                                                "CONTABILIZACION_DET WHERE CNTB_ID = ? AND CNDE_ITEM < 100000 ORDER BY CNDE_ITEM",
                                                {idcnt});
        QCOMPARE(cuentas.size(), 3);
        // The two articles share one inventory row, 15000 + 1600 = 16600; the VAT is 19% of 15000
        // = 2850. The third party is compared only on the supplier's row.
        QCOMPARE(cuentas[0].mid(0, 3), (QVariantList{"143505", 16600.0, 0.0}));
        QCOMPARE(cuentas[1].mid(0, 3), (QVariantList{"240810", 2850.0, 0.0}));
        QCOMPARE(cuentas[2], (QVariantList{"220505", 0.0, 19450.0, "900123456"}));

        // A missing account is reported in ERRORES under the entry's type.
        env->companySql("UPDATE TERCEROS SET TERC_CTAPROVEEDOR = NULL WHERE TERC_NIT = '900123456'");
        const QVariantList e = dm->Velmora.selectRow("SELECT * FROM CONTABIL_ENTRADA(?, 11)", {id});
        // The first column is 0 for a good posting and 1 here, with the reason stored in ERRORES.
        QCOMPARE(e.value(0).toInt(), 1);
        QCOMPARE(uno("SELECT ERRO_CADENA FROM ERRORES WHERE ERRO_TIPODOC = 11 AND ERRO_IDDOC = ?", {id}).toString(),
                 QStringLiteral("No hay cuenta para Total"));
        // The account is put back so that the empty result below can only come from the annulment.
        env->companySql("UPDATE TERCEROS SET TERC_CTAPROVEEDOR = '220505' WHERE TERC_NIT = '900123456'");
        // An annulled entry is not posted.
        env->companySql("UPDATE ENTRADAS SET ENTR_ANULADO = 'S' WHERE ENTR_ID = ?", {id});
        // No row at all comes back, unlike the missing account, which returns a row with 1.
        QVERIFY(dm->Velmora.selectRow("SELECT * FROM CONTABIL_ENTRADA(?, 11)", {id}).isEmpty());
    }
};

// Runs without a GUI application; the tests answer and read messages through `dialogs`.
QTEST_GUILESS_MAIN(TstGrabacion)
#include "tst_grabacion.moc"
