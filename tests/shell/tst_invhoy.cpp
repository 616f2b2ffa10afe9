// The inventory-today procedures over the stock ledger and the dashboard window on them.

#include "tests/support/testenv.h"
#include "shell/dm.h"
#include "shell/invhoy.h"
#include "shell/principal.h"
#include "shell/ui/invhoy.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtTest>

#include <cmath>

namespace {
// The date that stands for today in these tests, a Thursday. Expected figures are worked out from
// it: the seven-day week starts on 2026/08/14, and an article counts as idle after 90 days if it
// last moved before 2026/05/22. Moving it means recalculating the ledger dates in init and the
// results that follow from them.
const QDate D(2026, 8, 20);

// The figures as a full pass over the stock tables gives them, to hold the kept ones against.
const char *kReferencia = R"SQL(
SET TERM ^ ;
CREATE PROCEDURE REF_INVENTARIO_HOY (FECHA VARCHAR(10))
RETURNS (BASE NUMERIC(18,2), IVA NUMERIC(18,2), OTROSI NUMERIC(18,2), VRTOTAL NUMERIC(18,2),
         ARTACT INTEGER, ARTANO INTEGER, ARTMES INTEGER, ARTHOY INTEGER)
AS
DECLARE VARIABLE D DATE;
DECLARE VARIABLE ART VARCHAR(20);
DECLARE VARIABLE SALDO NUMERIC(18,8);
DECLARE VARIABLE DESPUES NUMERIC(18,8);
DECLARE VARIABLE COSTO NUMERIC(18,4);
DECLARE VARIABLE PORC NUMERIC(15,4);
DECLARE VARIABLE CONSUMO NUMERIC(15,2);
DECLARE VARIABLE B DOUBLE PRECISION;
DECLARE VARIABLE SB DOUBLE PRECISION;
DECLARE VARIABLE SI DOUBLE PRECISION;
DECLARE VARIABLE SO DOUBLE PRECISION;
BEGIN
  D = CAST(REPLACE(FECHA, '/', '-') AS DATE);
  SB = 0; SI = 0; SO = 0;
  FOR SELECT E.ARTI_COD, E.EXAR_SALDO, COALESCE(T.TAIV_PORC, 0), COALESCE(A.ARTI_CONSUMO, 0)
      FROM EXISTENCIAS_ARTICULO E JOIN ARTICULO A ON A.ARTI_COD = E.ARTI_COD
      LEFT JOIN TARIFA_IVA T ON T.TAIV_COD = A.TAIV_COD
      INTO :ART, :SALDO, :PORC, :CONSUMO DO
  BEGIN
    SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = :ART AND MVAR_FECHA > :D INTO :DESPUES;
    SALDO = SALDO - DESPUES;
    IF (SALDO > 0) THEN
    BEGIN
      COSTO = NULL;
      SELECT FIRST 1 MVAR_COSPRO FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = :ART AND MVAR_FECHA <= :D
        ORDER BY ARTI_COD DESCENDING, MVAR_FECHA DESCENDING, MVAR_CONS DESCENDING INTO :COSTO;
      IF (COSTO IS NULL) THEN SELECT ARTI_COSTO FROM ARTICULO WHERE ARTI_COD = :ART INTO :COSTO;
      B = CAST(SALDO AS DOUBLE PRECISION) * COALESCE(COSTO, 0);
      SB = SB + B;
      SI = SI + B * PORC / 100;
      SO = SO + CAST(SALDO AS DOUBLE PRECISION) * CONSUMO;
    END
  END
  BASE = SB; IVA = SI; OTROSI = SO; VRTOTAL = SB + SI + SO;
  SELECT COUNT(*) FROM ARTICULO WHERE ESAR_COD <> 'I' INTO :ARTACT;
  SELECT COUNT(DISTINCT ARTI_COD) FROM MOVIMIENTO_ARTICULO
    WHERE MVAR_FECHA BETWEEN DATEADD(-EXTRACT(YEARDAY FROM :D) DAY TO :D) AND :D INTO :ARTANO;
  SELECT COUNT(DISTINCT ARTI_COD) FROM MOVIMIENTO_ARTICULO
    WHERE MVAR_FECHA BETWEEN DATEADD(1 - EXTRACT(DAY FROM :D) DAY TO :D) AND :D INTO :ARTMES;
  SELECT COUNT(DISTINCT ARTI_COD) FROM MOVIMIENTO_ARTICULO WHERE MVAR_FECHA = :D INTO :ARTHOY;
  SUSPEND;
END^
CREATE PROCEDURE REF_ARTICULOS_SIN_MOV (FECHA VARCHAR(10), DIAS INTEGER)
RETURNS (CODIGO VARCHAR(20), FECMOV DATE, SALDO NUMERIC(18,4))
AS
DECLARE VARIABLE D DATE;
DECLARE VARIABLE ACTUAL NUMERIC(18,8);
DECLARE VARIABLE DESPUES NUMERIC(18,8);
BEGIN
  D = CAST(REPLACE(FECHA, '/', '-') AS DATE);
  FOR SELECT E.ARTI_COD, E.EXAR_SALDO FROM EXISTENCIAS_ARTICULO E JOIN ARTICULO A ON A.ARTI_COD = E.ARTI_COD
      INTO :CODIGO, :ACTUAL DO
  BEGIN
    FECMOV = NULL;
    SELECT MAX(MVAR_FECHA) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = :CODIGO AND MVAR_FECHA <= :D INTO :FECMOV;
    IF (FECMOV IS NOT NULL AND FECMOV < DATEADD(-:DIAS DAY TO :D)) THEN
    BEGIN
      SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = :CODIGO AND MVAR_FECHA > :D
        INTO :DESPUES;
      SALDO = ACTUAL - DESPUES;
      IF (SALDO > 0) THEN SUSPEND;
    END
  END
END^
CREATE PROCEDURE REF_INVENTARIO_SEMANA (FECHA VARCHAR(10))
RETURNS (FECDIA DATE, NOMDIA VARCHAR(10), VENTAS NUMERIC(18,2), COMPRAS NUMERIC(18,2))
AS
DECLARE VARIABLE D DATE;
DECLARE VARIABLE I INTEGER;
BEGIN
  D = CAST(REPLACE(FECHA, '/', '-') AS DATE);
  I = 6;
  WHILE (I >= 0) DO
  BEGIN
    FECDIA = DATEADD(-I DAY TO D);
    NOMDIA = DECODE(EXTRACT(WEEKDAY FROM FECDIA), 0, 'Domingo', 1, 'Lunes', 2, 'Martes', 3, 'Miércoles',
                    4, 'Jueves', 5, 'Viernes', 'Sábado');
    SELECT COALESCE(SUM(-CAST(MVAR_CANT AS DOUBLE PRECISION) * COALESCE(MVAR_COSTOMOV, 0)), 0) FROM MOVIMIENTO_ARTICULO
      WHERE MVAR_FECHA = :FECDIA AND MVAR_TIPODOC IN (31, 32, 33) INTO :VENTAS;
    SELECT COALESCE(SUM(CAST(MVAR_CANT AS DOUBLE PRECISION) * COALESCE(MVAR_COSTOMOV, 0)), 0) FROM MOVIMIENTO_ARTICULO
      WHERE MVAR_FECHA = :FECDIA AND MVAR_TIPODOC IN (21, 22, 24) INTO :COMPRAS;
    SUSPEND;
    I = I - 1;
  END
END^
CREATE PROCEDURE REF_AGOTADOS_HOY (FECHA VARCHAR(10), DIAS INTEGER)
RETURNS (CODIGO VARCHAR(20), DESCRIPCION VARCHAR(100), CODBOD VARCHAR(10), UNIDAD VARCHAR(10), FECAGO DATE)
AS
DECLARE VARIABLE D DATE;
DECLARE VARIABLE SALDO NUMERIC(18,8);
DECLARE VARIABLE DESPUES NUMERIC(18,8);
BEGIN
  D = CAST(REPLACE(FECHA, '/', '-') AS DATE);
  FOR SELECT M.ARTI_COD, M.BODE_COD, MAX(M.MVAR_FECHA) FROM MOVIMIENTO_ARTICULO M
      WHERE M.MVAR_FECHA BETWEEN DATEADD(1 - :DIAS DAY TO :D) AND :D AND M.MVAR_CANT < 0
      GROUP BY M.ARTI_COD, M.BODE_COD
      INTO :CODIGO, :CODBOD, :FECAGO DO
  BEGIN
    SALDO = 0;
    SELECT EXBO_SALDO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = :CODIGO AND BODE_COD = :CODBOD INTO :SALDO;
    SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO
      WHERE ARTI_COD = :CODIGO AND BODE_COD = :CODBOD AND MVAR_FECHA > :D INTO :DESPUES;
    IF (COALESCE(SALDO, 0) - DESPUES <= 0) THEN
    BEGIN
      SELECT ARTI_DES, ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = :CODIGO INTO :DESCRIPCION, :UNIDAD;
      SUSPEND;
    END
  END
END^
SET TERM ; ^
)SQL";
}

// Tests of the inventory figures at three levels: the stored procedures, the Tinvhoy data object
// that reads them, and the Tfinvhoy window. Qt Test runs init before each test slot and cleanup
// after it, so a test may change the ledger, the catalogue or the rates without undoing it. The
// expected numbers rest on the five movements posted in init and on the clock pinned to D.
class TstInvhoy : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Rebuilt by arranque, so a test that logs in as another user must read the hand-over fields
    // through this pointer afterwards and not through one kept from before.
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;

    // Logs the given user in on the current database with a new data module. It needs env to
    // exist, since the start-up arguments carry its location, and it can be called again within a
    // test to change user.
    void arranque(const QString &usuario)
    {
        // The core goes before the data module and is built after it, the same order that cleanup
        // keeps.
        core.reset();
        dm.reset();
        dm = std::make_unique<Tfdm>();
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", usuario, "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        // Pins the application's clock to ten in the morning of D. A window built after this opens
        // on figures for D, which is why windowShowsAndExports finds 1,200.00 without asking for a
        // date.
        dm->reloj = [] { return QDateTime(D, QTime(10, 0)); };
    }

private slots:
    void init()
    {
        // A new environment for each test: ledger rows, reference procedures and changed rates
        // from one test don't reach the next.
        env = std::make_unique<TestEnv>(20);
        TestEnv::scriptDialogs();
        arranque("ADMIN");
        // A known ledger: the demo's rows go, three articles of our own come.
        env->companySql("DELETE FROM MOVIMIENTO_ARTICULO");
        // Three articles at rate '2' with a consumption tax of 50 a unit. Their catalogue costs
        // equal the costs of their entries, so the expected value is the same whichever of the two
        // a calculation takes.
        for (const auto &a : QList<QVariantList>{{"T1", "TINTA NEGRA", 100.0}, {"T2", "PAPEL BOND", 200.0}, {"T3", "LÁPIZ", 50.0}})
            env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, ESAR_COD, ARTI_EXIST, TAIV_COD, ARTI_CONSUMO, "
                            "ARTI_COSTO) VALUES (?, ?, 'UND', 'A', 'B', '2', 50, ?)",
                            a);
        // Article, date, document type, quantity and cost. At D, T1 has bought ten and sold ten,
        // so nothing is left; T2 keeps five, untouched since March; T3 has the four bought that
        // day, because its exit of one falls five days later. Exits carry no cost: the ledger has
        // to supply it, which the week's sales figure depends on.
        const QList<QVariantList> movs = {{"T1", QDate(2026, 8, 1), 21, 10.0, 100.0}, {"T1", QDate(2026, 8, 18), 31, -10.0, QVariant()},
                                          {"T2", QDate(2026, 3, 1), 11, 5.0, 200.0},  {"T3", D, 21, 4.0, 50.0},
                                          {"T3", QDate(2026, 8, 25), 31, -1.0, QVariant()}};
        // Becomes MVAR_IDREF, so the movements are numbered 1 to 5 in list order. Later tests
        // delete a movement by this number and use higher ones for their own.
        int id = 1;
        for (const QVariantList &m : movs)
            env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                            "MVAR_CANT, MVAR_COSTO) VALUES (?, '01', ?, ?, ?, 1, ?, ?)",
                            {m[0], m[1], m[2], id++, m[3], m[4]});
        // Drops whatever boxes the start-up left recorded, so that a test checking for no box sees
        // its own ones alone.
        static_cast<ScriptedDialogService &>(dialogs()).clear();
    }
    void cleanup()
    {
        // Released in reverse order of creation: the core, then the data module, and the
        // environment with the database last.
        core.reset();
        dm.reset();
        env.reset();
    }

    void proceduresReadTheLedger()
    {
        Tinvhoy h;
        QVERIFY(h.refresque(D));
        ClientDataSet *r = h.resumen();
        QCOMPARE(r->recordCount(), 1);
        QCOMPARE(r->text("BASE").toDouble(), 1200.0); // T2 5 x 200, T3 4 x 50 (its later exit not counted)
        // The nine units left are worth 1200, and 228 is 19 percent of that, the rate the two
        // articles in stock share.
        QCOMPARE(r->text("IVA").toDouble(), 228.0);
        // The consumption tax goes by unit and not by value: (5 + 4) x 50 = 450. The total is then
        // 1200 + 228 + 450 = 1878.
        QCOMPARE(r->text("OTROSI").toDouble(), 450.0);
        QCOMPARE(r->text("VRTOTAL").toDouble(), 1878.0);
        // Counted from the catalogue because the demo's own articles are still there beside the
        // three added; init empties the ledger only.
        QCOMPARE(r->value("ARTACT").toInt(), dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ESAR_COD <> 'I'").toInt());
        // Distinct articles moved from the start of the period up to D. The year takes in T1, T2
        // and T3; the month T1 and T3, as T2 last moved in March; the day itself T3 alone. T3's
        // exit on the 25th adds nothing, being later than D.
        QCOMPARE(r->value("ARTANO").toInt(), 3);
        QCOMPARE(r->value("ARTMES").toInt(), 2);
        QCOMPARE(r->value("ARTHOY").toInt(), 1);

        ClientDataSet *s = h.semana();
        QCOMPARE(s->recordCount(), 7);
        // Seven rows, oldest first, with days that have no movement included. Row r is D minus (6
        // - r) days, so row 4 is the 18th and row 6 is D. Columns 0 to 3 are date, day name, sales
        // and purchases.
        QCOMPARE(s->rowValue(0, 0).toDate(), QDate(2026, 8, 14));
        QCOMPARE(s->rowValue(6, 0).toDate(), D);
        QCOMPARE(s->rowValue(6, 1).toString(), QStringLiteral("Jueves"));
        QCOMPARE(s->rowValue(4, 2).toDouble(), 1000.0); // 2026/08/18: ten sold at their cost
        QCOMPARE(s->rowValue(6, 3).toDouble(), 200.0);  // today: four bought at 50

        ClientDataSet *a = h.agotados();
        // T1 is listed because it had an exit between the 14th and the 20th and has nothing left.
        // FECAGO is the date of that last exit.
        QCOMPARE(a->recordCount(), 1);
        QCOMPARE(a->text("CODIGO"), QStringLiteral("T1"));
        QCOMPARE(a->text("CODBOD"), QStringLiteral("01"));
        QCOMPARE(a->value("FECAGO").toDate(), QDate(2026, 8, 18));
        // A week later the exit lies outside the seven days.
        QVERIFY(h.refresque(D.addDays(8)));
        // The days are now the 22nd to the 28th. They do take in T3's exit of the 25th, but three
        // of its four units remain, so it isn't sold out either.
        QCOMPARE(h.agotados()->recordCount(), 0);

        // Back to D, since the previous call left the object's lists at the 28th.
        QVERIFY(h.refresque(D));
        ClientDataSet *m = h.sin_movimiento();
        QCOMPARE(m->recordCount(), 1);
        QCOMPARE(m->text("CODIGO"), QStringLiteral("T2"));
        QCOMPARE(m->value("FECMOV").toDate(), QDate(2026, 3, 1));
        QCOMPARE(m->text("SALDO").toDouble(), 5.0);
    }

    // The summary and the idle list read kept figures; after each kind of change to the ledger,
    // the catalogue and the VAT rates they equal a full pass over the stock tables, at dates
    // before, inside and after the movements.
    void keptFiguresEqualAFullPass()
    {
        // Creates the REF_ procedures beside the application's own in this test's database. The
        // text has to be read as UTF-8: the accented day names in it are compared with those
        // INVENTARIO_SEMANA returns.
        env->companyScriptText(QString::fromUtf8(kReferencia));
        FbConnection &c = dm->Velmora;
        // Holds the four procedures against their REF_ twins at seven dates, on the same
        // connection, so both sides see the same committed data. Called after each step; paso
        // names the step in the warnings.
        auto compare = [&](const char *paso) {
            // The dates run from before init's first movement, through the days of T2's entry and
            // T3's exit, to the following year, where the count of articles moved in the year
            // starts again from 1 January.
            for (const QDate &f : {QDate(2025, 12, 31), QDate(2026, 3, 1), QDate(2026, 6, 10), D, QDate(2026, 8, 25),
                                   QDate(2026, 12, 19), QDate(2027, 2, 1)}) {
                const QString t = f.toString("yyyy/MM/dd");
                const QString donde = QStringLiteral("%1 at %2").arg(QLatin1String(paso), t);
                const QVariantList resumen = c.selectRow("SELECT * FROM INVENTARIO_HOY(?)", {t});
                // The comparison below is one source line for all steps and dates, so its failure
                // message can't tell which one broke. This prints the step, the date and the row
                // first.
                if (resumen != c.selectRow("SELECT * FROM REF_INVENTARIO_HOY(?)", {t})) qWarning() << donde << resumen;
                QCOMPARE(resumen, c.selectRow("SELECT * FROM REF_INVENTARIO_HOY(?)", {t}));
                QCOMPARE(c.select("SELECT * FROM INVENTARIO_SEMANA(?)", {t}), c.select("SELECT * FROM REF_INVENTARIO_SEMANA(?)", {t}));
                // Sorted on both sides because a grouped query promises no order of its own, and
                // the lists are compared row by row.
                QCOMPARE(c.select("SELECT * FROM AGOTADOS_HOY(?, 7) ORDER BY CODIGO, CODBOD", {t}),
                         c.select("SELECT * FROM REF_AGOTADOS_HOY(?, 7) ORDER BY CODIGO, CODBOD", {t}));
                // Here only the reference is sorted. The application's procedure is read as it
                // comes, so the comparison also requires it to return the longest idle first, with
                // the code deciding between equal dates.
                const QList<QVariantList> esperado =
                    c.select("SELECT CODIGO, FECMOV, SALDO FROM REF_ARTICULOS_SIN_MOV(?, 90) ORDER BY FECMOV, CODIGO", {t});
                const QList<QVariantList> leido = c.select("SELECT CODIGO, FECMOV, SALDO FROM ARTICULOS_SIN_MOV(?, 90)", {t});
                if (leido != esperado) qWarning() << donde << leido << esperado;
                QCOMPARE(leido, esperado);
            }
        };
        // Posts one movement in warehouse '01'. The sign of the quantity picks the document type:
        // 31 for an exit, which the week counts as a sale, and 21 otherwise, which it counts as a
        // purchase. The id is the handle by which later steps update or delete the row, so it
        // should stay unique.
        auto mov = [&](const QString &art, const QDate &f, double cant, const QVariant &costo, int id) {
            c.execute("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                      "MVAR_CANT, MVAR_COSTO) VALUES (?, '01', ?, ?, ?, 1, ?, ?)",
                      {art, f, cant < 0 ? 31 : 21, id, cant, costo});
        };
        compare("start");
        // Idle articles with stock from long ago, one with a second movement after the date.
        for (int i = 1; i <= 6; ++i) {
            const QString cod = QStringLiteral("V%1").arg(i);
            // V3 starts inactive, which keeps it out of the active count but not out of the stock
            // value. Odd articles take rate '1' and even ones rate '2', so the tax can't come out
            // right from a single rate.
            c.execute("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, ESAR_COD, ARTI_EXIST, TAIV_COD, ARTI_CONSUMO, "
                      "ARTI_COSTO) VALUES (?, ?, 'UND', ?, 'B', ?, ?, 33.3)",
                      {cod, cod, i == 3 ? "I" : "A", i % 2 ? "1" : "2", i * 7.5});
            // Quantities and costs with decimals, such as V1's 3.25 x 12.3456 = 40.1232, go beyond
            // the two decimals of the totals and so bring rounding into the comparison. These
            // movements get the ids 201 to 206.
            mov(cod, QDate(2026, 1, i), 3.25 * i, 12.3456 * i, 200 + i);
        }
        // V2 falls from 6.5 to 5 units and stops being idle at D, yet at 2026/06/10 it must still
        // show 6.5 units and its January date.
        mov("V2", QDate(2026, 8, 1), -1.5, QVariant(), 210);
        mov("V5", QDate(2026, 8, 19), -5 * 3.25, QVariant(), 213); // sold out the day before the date
        // Later than D but earlier than the last two dates compared: V4's new quantity and cost
        // may count there and must not leak into the earlier dates.
        mov("V4", QDate(2026, 10, 2), 7, 99.99, 211);
        compare("entries");
        // A back-dated entry, a change of quantity and date, a deleted movement.
        mov("V5", QDate(2025, 11, 30), 2, 5.5, 212);
        // Movement 203 is V3's January entry. Both its old and its new day change: at 2026/03/01
        // the article must have no stock, and from May on 9 units instead of 9.75.
        c.execute("UPDATE MOVIMIENTO_ARTICULO SET MVAR_CANT = 9, MVAR_FECHA = '2026-05-05' WHERE MVAR_IDREF = 203");
        c.execute("DELETE FROM MOVIMIENTO_ARTICULO WHERE MVAR_IDREF = 211");
        // Movement 3, from init, is T2's only one, so the article is left without any last
        // movement or ledger cost.
        c.execute("DELETE FROM MOVIMIENTO_ARTICULO WHERE MVAR_IDREF = 3");
        compare("ledger changes");
        // The article's rate, consumption tax and state; a rate's percentage; an article deleted.
        c.execute("UPDATE ARTICULO SET TAIV_COD = '2', ARTI_CONSUMO = 12 WHERE ARTI_COD = 'V1'");
        c.execute("UPDATE ARTICULO SET ESAR_COD = 'A' WHERE ARTI_COD = 'V3'");
        c.execute("UPDATE ARTICULO SET ESAR_COD = 'I' WHERE ARTI_COD = 'T2'");
        // One row changes the tax of all the articles at this rate at once, though none of their
        // own rows is written.
        c.execute("UPDATE TARIFA_IVA SET TAIV_PORC = 16 WHERE TAIV_COD = '2'");
        // The reference joins ARTICULO for the stock value and the idle list, so a deleted article
        // leaves both. Its counts of articles moved read the ledger alone.
        c.execute("DELETE FROM ARTICULO WHERE ARTI_COD = 'V6'");
        compare("catalogue changes");
        // Another session posts and stays open while this one posts and commits: neither waits,
        // and the figures hold the open one's movement once it commits.
        FbConnection otra(QStringLiteral("otra"));
        otra.setDatabase(env->companyDb());
        otra.setUser(QStringLiteral("SYSDBA"));
        otra.connect();
        {
            // Keeps the insert uncommitted until t.commit below. Until then the comparisons on the
            // other connection must agree without V1's four units, and afterwards with them.
            FbTransaction t(otra);
            otra.execute("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                         "MVAR_CANT, MVAR_COSTO) VALUES ('V1', '01', '2026-02-02', 11, 300, 1, 4, 10)");
            // Posted from the first connection while the other transaction is still open. The
            // articles differ from the one posted there, V2 and T1 against V1.
            mov("V2", QDate(2026, 4, 4), 1, 20.0, 301);
            mov("T1", QDate(2026, 9, 9), 2, 80.0, 302);
            compare("one session open");
            t.commit();
        }
        // One more posting after both sessions have committed, so that the kept figures are also
        // updated on top of what the two left behind.
        mov("V4", QDate(2026, 12, 1), -2, QVariant(), 303);
        compare("both committed");
        otra.disconnect();
        // The rebuild from the stock tables gives the figures kept so far.
        const QList<QVariantList> antes = c.select("SELECT * FROM INVENTARIO_HOY('2026/12/19')");
        // The date read before and after is later than the last movement, V4's of 1 December, so
        // the figures rest on the whole ledger and not on a part of it.
        c.execute("EXECUTE PROCEDURE REHAGA_INVENTARIO_DIA");
        QCOMPARE(c.select("SELECT * FROM INVENTARIO_HOY('2026/12/19')"), antes);
    }

    void articleListsReadInPacketsAndExportWhole()
    {
        // Four more articles without movement since January: with packets of two the list holds
        // the two oldest at first; the export writes all five, oldest first.
        int id = 100;
        // The dates run backwards, S1 on 4 January to S4 on the 1st, so oldest first is the
        // reverse of code order. A list sorted by code would fail the checks on S4.
        for (int i = 1; i <= 4; ++i) {
            const QString cod = QStringLiteral("S%1").arg(i);
            env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, ESAR_COD, ARTI_EXIST, TAIV_COD, ARTI_CONSUMO, "
                            "ARTI_COSTO) VALUES (?, ?, 'UND', 'A', 'B', '2', 0, 10)",
                            {cod, QStringLiteral("SIN MOVIMIENTO %1").arg(i)});
            env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                            "MVAR_CANT, MVAR_COSTO) VALUES (?, '01', ?, 11, ?, 1, 2, 10)",
                            {cod, QDate(2026, 1, 5 - i), id++});
        }
        // Set before the lists are opened, so that the first read stops after two rows and
        // allFetched is still false.
        dm->registros_paquete = 2;
        Tinvhoy h;
        QVERIFY(h.refresque(D));
        ClientDataSet *m = h.sin_movimiento();
        QCOMPARE(m->recordCount(), 2);
        QVERIFY(!m->allFetched());
        QCOMPARE(m->text("CODIGO"), QStringLiteral("S4"));

        Tfinvhoy w;
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        // The answers for the file dialog must be in place before exporte, which takes the path
        // and the file type from them.
        d.fileAnswers = {env->root() + "/sinmov.csv"};
        d.filterAnswers = {"Valores separados por comas (*.csv)"};
        // The window's lists are numbered 0 summary, 1 week, 2 sold out and 3 idle articles, for
        // exporte and grid alike.
        QVERIFY(w.exporte(3));
        QFile f(env->root() + "/sinmov.csv");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lineas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), 6); // header and five articles
        QVERIFY(lineas[1].contains("S4"));
        QVERIFY(lineas[4].contains("S1"));
        QVERIFY(lineas[5].contains("T2"));
    }

    void handOverNeedsTheOptions()
    {
        Tinvhoy h;
        QVERIFY(h.refresque(D));
        // Row 0 of the sold-out list is T1. The hand-over fills the article and a range of dates
        // from D to seven days later, written as yyyy/MM/dd text.
        QVERIFY(h.prepare_movimiento(0));
        QCOMPARE(dm->articulo_seleccionado, QStringLiteral("T1"));
        QCOMPARE(dm->fecha_inicial_consulta, QStringLiteral("2026/08/20"));
        QCOMPARE(dm->fecha_final_consulta, QStringLiteral("2026/08/27"));
        // This one takes its row from the idle list instead, where row 0 is T2, and fills a
        // different field.
        QVERIFY(h.prepare_existencias(0));
        QCOMPARE(dm->articulo_consulta, QStringLiteral("T2"));
        // VENDEDOR has neither option 6 nor 4: nothing handed over, nothing shown.
        arranque("VENDEDOR");
        Tinvhoy v;
        QVERIFY(v.refresque(D));
        QVERIFY(!v.prepare_movimiento(0));
        QVERIFY(!v.prepare_existencias(0));
        // arranque has built a new data module, so T1 from the first half can't linger here; an
        // empty field shows that the refused call wrote nothing.
        QVERIFY(dm->articulo_seleccionado.isEmpty());
        QVERIFY(static_cast<ScriptedDialogService &>(dialogs()).texts().isEmpty());
    }

    void windowShowsAndExports()
    {
        Tfinvhoy w;
        QCOMPARE(w.size(), QSize(1020, 527));
        QCOMPARE(w.objectName(), QStringLiteral("finvhoy"));
        // In milliseconds, so the timer fires once a minute.
        QCOMPARE(w.temporizador()->interval(), 60000);
        QVERIFY(w.temporizador()->isActive());
        QCOMPARE(w.valor("BASE"), QStringLiteral("1,200.00"));
        QCOMPARE(w.valor("ARTHOY"), QStringLiteral("1"));
        // Changing the date does not refresh until F2.
        w.fecha()->setDate(D.addDays(8));
        QCOMPARE(w.grid(2)->model()->rowCount(), 1);
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(w.grid(2)->model()->rowCount(), 0);
        // A week without sales: the chart's whole-number scale marks whole steps.
        {
            w.fecha()->setDate(QDate(2027, 6, 1));
            // No movement falls in the week up to this date, so the axis has no amounts to take
            // its range from.
            QTest::keyClick(&w, Qt::Key_F2);
            auto *vista = w.findChild<QGraphicsView *>();
            QVERIFY(vista && vista->scene());
            QObject *eje = nullptr;
            // The chart and its axis are looked up by class name through Qt's meta-object system,
            // which spares this test the chart headers.
            for (QGraphicsItem *it : vista->scene()->items())
                if (QGraphicsObject *o = it->toGraphicsObject(); o && o->inherits("QChart"))
                    for (QObject *h : o->findChildren<QObject *>())
                        if (h->inherits("QValueAxis")) eje = h;
            QVERIFY(eje);
            // The distance between marks is the range over the gaps, one fewer than the ticks.
            // Five ticks from 0 to 4 give 1 and pass; five from 0 to 1 give 0.25 and fail.
            const double paso = (eje->property("max").toDouble() - eje->property("min").toDouble()) /
                                (eje->property("tickCount").toInt() - 1);
            QCOMPARE(paso, std::round(paso));
        }
        // A typed date counts at F2 as typed, without leaving the field; a wrong one is refused
        // with a box and the figures stay at the last good date.
        auto &cajas = static_cast<ScriptedDialogService &>(dialogs());
        // The cases build on each other: the first brings the window back to D, and the two
        // refused ones must leave it there. 2026/02/31 has the right form but is no real day,
        // while abc isn't a date at all.
        for (const auto &[texto, fecha, refusada] : QList<std::tuple<QString, QDate, bool>>{
                 {"2026/08/20", D, false}, {"2026/02/31", D, true}, {"abc", D, true}, {"2026/08/28", D.addDays(8), false}}) {
            // Cleared for each case, so that a box from a refused date isn't counted against the
            // next one.
            cajas.clear();
            w.fecha()->setFocus();
            // Selecting the old text makes the typed characters replace it.
            w.fecha()->selectAll();
            QTest::keyClicks(w.fecha(), texto);
            QTest::keyClick(w.fecha(), Qt::Key_F2);
            QCOMPARE(w.datos()->fecha(), fecha);
            // The field has to agree with the data: after a refused entry it shows the last good
            // date again and not what was typed.
            QCOMPARE(w.fecha()->date(), fecha);
            QCOMPARE(!cajas.shown.isEmpty(), refusada);
        }
        // Export as CSV to a name that already ends in .CSV: no second extension.
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        d.fileAnswers = {env->root() + "/semana.CSV"};
        d.filterAnswers = {"Valores separados por comas (*.csv)"};
        QVERIFY(w.exporte(1));
        QVERIFY(QFile::exists(env->root() + "/semana.CSV"));
        QVERIFY(!QFile::exists(env->root() + "/semana.CSV.csv"));
        QFile f(env->root() + "/semana.CSV");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Counts line ends, so the last line must be terminated too for the total to reach eight.
        QCOMPARE(QString::fromUtf8(f.readAll()).count("\r\n"), 8); // header and seven days
        // The text type is appended to a bare name.
        d.fileAnswers = {env->root() + "/Resumen"};
        d.filterAnswers = {"Archivo texto (*.txt)"};
        QVERIFY(w.exporte(0));
        QVERIFY(QFile::exists(env->root() + "/Resumen.txt"));
    }
};

// Supplies the main function with a full widget application, which the windows and key clicks here
// need.
QTEST_MAIN(TstInvhoy)
#include "tst_invhoy.moc"
