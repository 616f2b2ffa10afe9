// The data-access layer on a real embedded database: types, parameters, transactions and the
// buffered dataset with its packets, states, events and change log.

#include "tests/support/testenv.h"
#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "platform/sqlscript.h"

#include <QtTest>

// Runs the data-access layer against a real embedded database and checks what comes back. Qt Test
// calls init before and cleanup after each private slot that is a test, so a test starts from a
// new environment, a new SYSDBA connection and an empty T_TIPOS, and none depends on another's
// rows. Tests write through the shared connection or a ClientDataSet on it, then usually read the
// tables back with plain SQL, so that a dataset's own view is not taken as proof of what was
// stored. Datasets, queries and transactions are locals, and end before the connection they
// borrow.
class TstFbClient : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Declared after env so that it is also destroyed before it: members go in reverse order, and
    // the database file the connection has open belongs to the environment.
    std::unique_ptr<FbConnection> conn;

private slots:
    void init()
    {
        // The tests that read ARTICULO count on exactly these 50 rows, coded A000001 onwards;
        // another number here breaks their packet arithmetic.
        env = std::make_unique<TestEnv>(50);
        conn = std::make_unique<FbConnection>();
        conn->setDatabase(env->companyDb());
        conn->setUser(QStringLiteral("SYSDBA"));
        conn->connect();
        // One column per type under test. Only ID is NOT NULL, so tests can insert just the
        // columns they need. The count of 13 columns, the 40 characters of TXT and the column
        // order are relied on further down by SELECT * and by the length checks.
        conn->executeImmediate(QStringLiteral(
            "CREATE TABLE T_TIPOS (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(40), FIJO CHAR(5), MONTO NUMERIC(15,2), "
            "CANT NUMERIC(18,8), REAL_ DOUBLE PRECISION, FECHA DATE, MOMENTO TIMESTAMP, HORA TIME, NOTA BLOB SUB_TYPE 1, "
            "FOTO BLOB SUB_TYPE 0, SI BOOLEAN, GRANDE BIGINT)"));
    }
    void cleanup()
    {
        // The connection must let go of the database before the environment that holds it is
        // destroyed.
        conn.reset();
        env.reset();
    }

    void roundTripsEveryType()
    {
        // The length is given because the first byte is zero and the array would otherwise end up
        // empty. Nine covers the eight written bytes plus the literal's closing zero, so the blob
        // has a zero at both ends.
        const QByteArray foto("\x00\x01\xff\xfe png", 9);
        // The values follow the order of the markers. The text mixes accents with both kinds of
        // quote, NOTA is 40000 characters long, and GRANDE is 2^53 + 1, the first whole number a
        // double cannot hold: passing through one would bring back ...992 instead of ...993.
        conn->execute(QStringLiteral("INSERT INTO T_TIPOS VALUES (:id, :txt, :fijo, :monto, :cant, :real, :fecha, :momento, "
                                     ":hora, :nota, :foto, :si, :grande)"),
                      {1, QStringLiteral("Año ñandú, \"comillas\" y 'apóstrofo'"), QStringLiteral("AB"), 1234.56,
                       0.12345678, 2.5, QDate(2026, 2, 28), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)),
                       QTime(8, 30), QString(40000, QLatin1Char('x')), foto, true, Q_INT64_C(9007199254740993)});
        // SELECT * returns the columns in the order of the CREATE TABLE in init, which is what the
        // indexes below stand for.
        const QVariantList r = conn->selectRow(QStringLiteral("SELECT * FROM T_TIPOS WHERE ID = ?"), {1});
        QCOMPARE(r.size(), 13);
        QCOMPARE(r[1].toString(), QStringLiteral("Año ñandú, \"comillas\" y 'apóstrofo'"));
        QCOMPARE(r[2].toString(), QStringLiteral("AB")); // CHAR trimmed
        QCOMPARE(r[3].toDouble(), 1234.56);
        QCOMPARE(r[4].toDouble(), 0.12345678);
        QCOMPARE(r[5].toDouble(), 2.5);
        QCOMPARE(r[6].toDate(), QDate(2026, 2, 28));
        QCOMPARE(r[7].toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
        QCOMPARE(r[8].toTime(), QTime(8, 30));
        QCOMPARE(r[9].toString().size(), 40000);
        QCOMPARE(r[10].toByteArray(), foto);
        QCOMPARE(r[11].toBool(), true);
        QCOMPARE(r[12].toLongLong(), Q_INT64_C(9007199254740993));

        // NULLs come back invalid; a date given as yyyy/mm/dd text binds as a date.
        conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID, FECHA) VALUES (?, ?)"), {2, QStringLiteral("2026/08/29")});
        const QVariantList n = conn->selectRow(QStringLiteral("SELECT TXT, MONTO, FECHA FROM T_TIPOS WHERE ID = 2"));
        // NULL has to be told apart from an empty text or a zero, hence isValid and not a
        // comparison of values.
        QVERIFY(!n[0].isValid());
        QVERIFY(!n[1].isValid());
        QCOMPARE(n[2].toDate(), QDate(2026, 8, 29));
    }

    void parametersAreNeverSql()
    {
        conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID, TXT) VALUES (1, 'x')"));
        // Pasted into the statement, this text would close the literal and add a condition that is
        // true for the stored row, giving one result. Bound as a value it is compared whole with
        // 'x' and matches nothing.
        const QString evil = QStringLiteral("x' OR '1'='1");
        QCOMPARE(conn->select(QStringLiteral("SELECT ID FROM T_TIPOS WHERE TXT = :t"), {evil}).size(), 0);
        // A colon inside a literal is not a parameter.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT 'a:b' FROM RDB$DATABASE")).toString(), QStringLiteral("a:b"));
        QStringList names;
        // Markers inside the literal and in the comment up to the line break stay as they are.
        // Names come back in upper case, one entry per marker and not per distinct name: :a used
        // twice gives A, B, A, so a caller can fill the positions one by one.
        QCOMPARE(fbRewriteNamedParams(QStringLiteral("SELECT ':x' -- :y\n FROM T WHERE A = :a AND B = :b OR C = :a"), &names),
                 QStringLiteral("SELECT ':x' -- :y\n FROM T WHERE A = ? AND B = ? OR C = ?"));
        QCOMPARE(names, (QStringList{"A", "B", "A"}));
    }

    void scopedTransactionCommitsOrRollsBack()
    {
        {
            FbTransaction t(*conn);
            conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (1)"));
            {
                // A transaction opened while another is active on the same connection takes part
                // in it, so its commit does not make anything permanent; only the outer one
                // decides.
                FbTransaction inner(*conn); // joins
                conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (2)"));
                inner.commit();
            }
            // not committed: destruction rolls back both
        }
        // Zero shows that the inner commit did not save row 2 on its own.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM T_TIPOS")).toInt(), 0);
        {
            FbTransaction t(*conn);
            conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (1)"));
            // ID 1 was free again because the previous block was undone, so the first insert works
            // and only the second breaks the primary key. The error does not end the transaction:
            // the explicit rollback still has the first insert to undo.
            QVERIFY_THROWS_EXCEPTION(DbError, conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (1)")));
            t.rollback();
        }
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM T_TIPOS")).toInt(), 0);
    }


    // Line checks share one read transaction kept by the connection: later scopes reuse it, see
    // what others committed in between, and leave writes outside them to their own transactions.
    void keptReadScopeIsReusedAndSeesCommits()
    {
        // The commit to be noticed has to come from another attachment; a write by conn itself
        // would not show that the kept transaction sees other people's work.
        FbConnection otra;
        otra.setDatabase(env->companyDb());
        otra.setUser(QStringLiteral("SYSDBA"));
        otra.connect();
        Firebird::ITransaction *primera = nullptr;
        {
            FbTransaction t(*conn, FbTransaction::KeptReadScope);
            // Kept only to compare addresses later, to tell whether the second scope got the same
            // transaction.
            primera = t.handle();
            QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM T_TIPOS")).toInt(), 0);
            // The kept transaction is for reading, so a write inside its scope is refused and not
            // quietly moved to another transaction.
            QVERIFY_THROWS_EXCEPTION(DbError, conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (9)")));
            // Ends the scope but not the underlying transaction, as the equal handle in the next
            // scope shows.
            t.commit();
        }
        otra.execute(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (1)"));
        {
            FbTransaction t(*conn, FbTransaction::KeptReadScope);
            // Same transaction as before, yet the count below goes from 0 to 1: it reads what has
            // been committed by now, not a picture frozen at its start.
            QCOMPARE(t.handle(), primera);
            QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM T_TIPOS")).toInt(), 1);
        }
        // Outside the scope a write runs in its own transaction, and a scope already open is joined.
        conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (2)"));
        {
            FbTransaction w(*conn);
            // With a write transaction already open, asking for a read scope joins that one. That
            // is why the insert of row 3 is accepted here while the insert of row 9 above was
            // refused.
            FbTransaction r(*conn, FbTransaction::KeptReadScope);
            QCOMPARE(r.handle(), w.handle());
            conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (3)"));
            w.commit();
        }
        // Rows 1, 2 and 3, counted from the other connection so that only committed work is
        // included.
        QCOMPARE(otra.scalar(QStringLiteral("SELECT COUNT(*) FROM T_TIPOS")).toInt(), 3);
        conn->disconnect(); // ends the kept transaction before detaching
        QVERIFY(!conn->connected());
    }
    // Attaches begun ahead in their own threads: a connection with the same database and login
    // takes its own (no second attach), the ones nobody took are detached when the set ends, and
    // one that failed fails again on connecting with the usual error.
    void attachesBegunAheadAreTakenOrDetached()
    {
        // Counts a user's attachments as the server lists them, leaving out the system's own. Each
        // scenario uses its own user name, so the counts do not mix.
        const auto de = [&](const char *usuario) {
            return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND MON$USER = ?"),
                                {QLatin1String(usuario)})
                .toInt();
        };
        // The folder does not exist, so an attach to this path has to fail.
        const QString falta = env->root() + QStringLiteral("/nada/velmora.fdb");
        // Gives the message of a failed connect, or an empty text if it worked, so two failures
        // can be compared as strings.
        auto error_de = [&](const QString &base) {
            FbConnection c;
            c.setDatabase(base);
            c.setUser(QStringLiteral("ADMIN"));
            try {
                c.connect();
            } catch (const DbError &e) {
                return e.message();
            }
            return QString();
        };
        // Taken before anything is begun ahead, as the reference for the error that a failed early
        // attach must repeat.
        const QString sinAnticipar = error_de(falta);
        QVERIFY(!sinAnticipar.isEmpty());
        // Declared outside the block so that they outlive the set: an attachment that was taken
        // belongs to its connection and must survive the end of the set.
        FbConnection tomada, propia;
        {
            FbConnection::Anticipadas a;
            a.anticipe(env->companyDb(), QStringLiteral("TOMADA"), QString());
            a.anticipe(env->companyDb(), QStringLiteral("SOBRANTE"), QString());
            a.anticipe(falta, QStringLiteral("ADMIN"), QString());
            tomada.setDatabase(env->companyDb());
            tomada.setUser(QStringLiteral("TOMADA"));
            tomada.connect();
            // One and not two: had connect opened its own attachment, the one begun ahead would be
            // counted beside it.
            QCOMPARE(de("TOMADA"), 1);
            QCOMPARE(tomada.scalar(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString(), QStringLiteral("TOMADA"));
            propia.setDatabase(env->companyDb());
            propia.setUser(QStringLiteral("PROPIA"));
            // Nothing was begun for this login, so the connection attaches by itself even though
            // the database is the same one.
            propia.connect();
            QCOMPARE(de("PROPIA"), 1);
            QCOMPARE(error_de(falta), sinAnticipar);
        }
        // Nobody connected as this user, so the end of the set had to detach it. The next check
        // shows that TOMADA was left alone.
        QCOMPARE(de("SOBRANTE"), 0);
        QCOMPARE(de("TOMADA"), 1);
        tomada.disconnect();
        QCOMPARE(de("TOMADA"), 0);
    }

    void errorsKeepDriverShapes()
    {
        try {
            conn->execute(QStringLiteral("INSERT INTO NO_EXISTE VALUES (1)"));
            QFAIL("no error");
        } catch (const DbError &e) {
            // The prefix is part of what callers see, and the name of the missing table must
            // remain in the text so that the message is of use.
            QVERIFY(e.message().startsWith(QStringLiteral("dbExpress Error: ")));
            QVERIFY(e.message().contains(QStringLiteral("NO_EXISTE")));
        }
        FbConnection missing;
        missing.setDatabase(env->root() + QStringLiteral("/nada/velmora.fdb"));
        missing.setUser(QStringLiteral("ADMIN"));
        try {
            missing.connect();
            QFAIL("no error");
        } catch (const DbError &e) {
            // The full path must appear in quotes right after the prefix. The received message is
            // printed on failure, since a bare false would not show how it differs.
            QVERIFY2(e.message().startsWith(QStringLiteral("dbExpress Error: I/O error for file \"") + env->root() +
                                            QStringLiteral("/nada/velmora.fdb\"")),
                     qPrintable(e.message()));
        }
    }

    void datasetFetchesInPackets()
    {
        ClientDataSet ds(nullptr, conn.get());
        ds.setCommandText(QStringLiteral("SELECT ARTI_COD, ARTI_DES FROM ARTICULO ORDER BY ARTI_COD"));
        // 50 rows in packets of 20 arrive as 20, 20 and 10, which is what the counts below follow.
        ds.setPacketRecords(20);
        int fetches = 0;
        ds.beforeFetch = [&](ClientDataSet &) { ++fetches; };
        ds.open();
        QCOMPARE(ds.recordCount(), 20);
        QVERIFY(!ds.allFetched());
        QCOMPARE(ds.text(QStringLiteral("ARTI_COD")), QStringLiteral("A000001"));
        // From row 0, 25 steps lead to row 25, the 26th article. Stepping past row 19 brings in
        // the second packet, hence 40 rows held.
        for (int i = 0; i < 25; ++i) ds.next();
        QCOMPARE(ds.recordCount(), 40);
        QCOMPARE(ds.text(QStringLiteral("ARTI_COD")), QStringLiteral("A000026"));
        // Going to the last row needs the whole result, so the remaining 10 rows are fetched here.
        ds.last();
        QCOMPARE(ds.recordCount(), 50);
        QVERIFY(ds.allFetched());
        // The third packet came up short and that was enough to know the end: no fourth, empty
        // fetch is made.
        QCOMPARE(fetches, 3);
        QVERIFY(ds.locate(QStringLiteral("ARTI_COD"), QStringLiteral("A000007")));
        // Positions count from 0, so the seventh article is at 6.
        QCOMPARE(ds.recNo(), 6);
    }

    void datasetEventsAndChangeLog()
    {
        conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID, TXT) VALUES (1, 'uno')"));
        conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID, TXT) VALUES (2, 'dos')"));
        ClientDataSet ds(nullptr, conn.get());
        ds.setObjectName(QStringLiteral("CTipos"));
        ds.setCommandText(QStringLiteral("SELECT ID, TXT, MONTO FROM T_TIPOS ORDER BY ID"));
        QStringList log;
        ds.beforeEdit = [&](ClientDataSet &) { log << "beforeEdit"; };
        ds.afterEdit = [&](ClientDataSet &) { log << "afterEdit"; };
        ds.onFieldChange = [&](ClientDataSet &, const DsField &f) { log << "change:" + f.name; };
        // The handler captures this by reference, so changing it later makes the same handler
        // accept the second post.
        bool refuse = true;
        ds.beforePost = [&](ClientDataSet &) { log << "beforePost"; return !refuse; };
        ds.afterPost = [&](ClientDataSet &) { log << "afterPost"; };
        ds.open();
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("TXT"), QStringLiteral("UNO"));
        QVERIFY(!ds.post()); // refused: stays in edit with the edits
        QCOMPARE(ds.state(), ClientDataSet::Edit);
        QCOMPARE(ds.text(QStringLiteral("TXT")), QStringLiteral("UNO"));
        refuse = false;
        QVERIFY(ds.post());
        // Two beforePost but a single afterPost: a refused post stops before it. There is also
        // only one beforeEdit, as the dataset never left the edit state in between.
        QCOMPARE(log, (QStringList{"beforeEdit", "afterEdit", "change:TXT", "beforePost", "beforePost", "afterPost"}));

        ds.append();
        ds.setValue(QStringLiteral("ID"), 3);
        ds.setValue(QStringLiteral("TXT"), QStringLiteral("tres"));
        QVERIFY(ds.post());
        ds.first();
        ds.next(); // row 2
        QVERIFY(ds.remove());
        // One edit, one insert and one delete are pending. The changes live only in the dataset
        // until applyUpdates, which returns the number of errors and on 0 leaves the log empty.
        QCOMPARE(ds.changeCount(), 3);
        QCOMPARE(ds.applyUpdates(), 0);
        QCOMPARE(ds.changeCount(), 0);
        const auto rows = conn->select(QStringLiteral("SELECT ID, TXT FROM T_TIPOS ORDER BY ID"));
        // Read from the database itself: row 1 with its new text and row 3 remain, row 2 is gone.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][1].toString(), QStringLiteral("UNO"));
        QCOMPARE(rows[1][0].toInt(), 3);
    }

    void datasetRequiredKeyAndApplyErrors()
    {
        ClientDataSet ds(nullptr, conn.get());
        ds.setObjectName(QStringLiteral("CTipos"));
        ds.setCommandText(QStringLiteral("SELECT ID, TXT FROM T_TIPOS"));
        // The index fields act as a key held in memory: a post without ID is refused, and so is
        // one that repeats an ID already in the dataset, both before the database is asked.
        ds.setIndexFields({QStringLiteral("ID")});
        QStringList errors;
        ds.onPostError = [&](ClientDataSet &, const QString &m) { errors << m; };
        ds.open();
        ds.append();
        QVERIFY(!ds.post());
        QCOMPARE(errors.last(), QStringLiteral("Field 'ID' must have a value"));
        // The refused post left the new row open, so filling in the missing ID and posting again
        // completes that same row.
        ds.setValue(QStringLiteral("ID"), 1);
        QVERIFY(ds.post());
        ds.append();
        ds.setValue(QStringLiteral("ID"), 1);
        QVERIFY(!ds.post());
        QCOMPARE(errors.last(), QStringLiteral("key violation."));
        // Drops the refused duplicate; without this it would still be the open row when the next
        // append comes.
        ds.cancel();

        // The database refuses a duplicate that the in-memory index did not see: the whole apply
        // is rolled back.
        conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (7)"));
        ds.append();
        ds.setValue(QStringLiteral("ID"), 7);
        QVERIFY(ds.post());
        QString applyError;
        ds.onUpdateError = [&](ClientDataSet &, const DbError &e) { applyError = e.message(); };
        // The log holds inserts for 1 and 7. Row 1 is valid, but the failure of 7 takes it back as
        // well.
        QCOMPARE(ds.applyUpdates(), 1);
        // The prefix "dbExpress Error: " takes 17 characters and one more comes before the
        // engine's text, so the comparison starts at 18 and covers the 20 characters of the
        // expected words.
        QVERIFY2(applyError.mid(18, 20) == QStringLiteral("violation of PRIMARY"), qPrintable(applyError));
        // The one row is the 7 inserted directly; row 1 of the dataset did not stay.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM T_TIPOS")).toInt(), 1);
    }

    void datasetChangeOfAVanishedRowFails()
    {
        // A row another workstation deleted meanwhile: its change is refused as the engine's
        // "changed by another user", not reported as applied.
        conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID, TXT) VALUES (1, 'uno')"));
        conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID, TXT) VALUES (2, 'dos')"));
        ClientDataSet ds(nullptr, conn.get());
        ds.setObjectName(QStringLiteral("CTipos"));
        ds.setCommandText(QStringLiteral("SELECT ID, TXT FROM T_TIPOS ORDER BY ID"));
        QString applyError;
        ds.onUpdateError = [&](ClientDataSet &, const DbError &e) { applyError = e.message(); };
        ds.open();
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("TXT"), QStringLiteral("UNO"));
        QVERIFY(ds.post());
        ds.last();
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("TXT"), QStringLiteral("DOS"));
        QVERIFY(ds.post());
        // Deleted behind the dataset's back, after its change was posted, so the pending update of
        // row 1 finds no row to act on.
        conn->execute(QStringLiteral("DELETE FROM T_TIPOS WHERE ID = 1"));
        QCOMPARE(ds.applyUpdates(), 1);
        QVERIFY2(applyError.contains(QStringLiteral("Record not found or changed by another user")), qPrintable(applyError));
        // Nothing of the apply stays: the other row keeps its old text, the change log its edits.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT TXT FROM T_TIPOS WHERE ID = 2")).toString(), QStringLiteral("dos"));
        // Both edits are still pending although only one was at fault, so they can be applied
        // again or cancelled.
        QCOMPARE(ds.changeCount(), 2);
    }

    void masterDetailAppliesTogether()
    {
        conn->executeImmediate(QStringLiteral("CREATE TABLE T_CAB (ID INTEGER NOT NULL PRIMARY KEY)"));
        // The foreign key fixes the order of writing: a detail can go in only once its master row
        // is there.
        conn->executeImmediate(QStringLiteral(
            "CREATE TABLE T_DET (ID INTEGER NOT NULL, ITEM INTEGER NOT NULL, CANT INTEGER, PRIMARY KEY (ID, ITEM), "
            "FOREIGN KEY (ID) REFERENCES T_CAB (ID))"));
        ClientDataSet cab(nullptr, conn.get()), det(nullptr, conn.get());
        cab.setCommandText(QStringLiteral("SELECT ID FROM T_CAB"));
        det.setCommandText(QStringLiteral("SELECT ID, ITEM, CANT FROM T_DET"));
        // Ties det to cab by ID. From here on, applying, writing or merging through cab covers the
        // changes of det too.
        cab.addDetail(&det, {QStringLiteral("ID")}, {QStringLiteral("ID")});
        QString deleteError;
        cab.onDeleteError = [&](ClientDataSet &, const QString &m) { deleteError = m; };
        cab.open();
        det.open();
        cab.append();
        cab.setValue(0, 5);
        cab.post();
        // Items 1 and 2 carry 10 and 20, the sum of 30 checked after the apply that works.
        for (int i = 1; i <= 2; ++i) {
            det.append();
            det.setValue(0, 5);
            det.setValue(1, i);
            det.setValue(2, i * 10);
            det.post();
        }
        QVERIFY(!cab.remove());
        QCOMPARE(deleteError, QStringLiteral("Cannot delete master record with details"));
        // A failing detail makes the master's row go back too.
        det.append();
        // No master has ID 99, so the foreign key rejects this detail when it is written.
        det.setValue(0, 99);
        det.setValue(1, 1);
        det.post();
        cab.onUpdateError = [](ClientDataSet &, const DbError &) {};
        QCOMPARE(cab.applyUpdates(), 1);
        // Master 5 was valid by itself; it is absent because master and details are written as a
        // unit.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM T_CAB")).toInt(), 0);
        det.last();
        // The row was never stored, so removing it takes the bad insert out of the way. What is
        // left, master 5 and its two items, then applies without errors.
        det.remove();
        QCOMPARE(cab.applyUpdates(), 0);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT SUM(CANT) FROM T_DET")).toInt(), 30);

        // Written inside the caller's transaction, the change log stays until the caller merges
        // it: a rollback after the write leaves every row to be written again.
        cab.append();
        cab.setValue(0, 6);
        cab.post();
        det.append();
        det.setValue(0, 6);
        det.setValue(1, 1);
        det.setValue(2, 7);
        det.post();
        {
            FbTransaction t(*conn);
            // Unlike applyUpdates, this sends the pending rows and leaves the log as it is, since
            // only the caller knows whether the surrounding transaction will be committed.
            cab.writeUpdates();
            QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM T_DET WHERE ID = 6")).toInt(), 1);
            t.rollback();
        }
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM T_CAB WHERE ID = 6")).toInt(), 0);
        // One master and one detail, still pending after the rollback, which is what lets the
        // second block write them again.
        QCOMPARE(cab.changeCount() + det.changeCount(), 2);
        {
            FbTransaction t(*conn);
            cab.writeUpdates();
            t.commit();
        }
        // Must follow the commit: merging forgets the pending changes, and if the transaction were
        // undone afterwards those rows could not be written again.
        cab.mergeChangeLog();
        QCOMPARE(cab.changeCount() + det.changeCount(), 0); // the details' log goes with the master's
        QCOMPARE(conn->scalar(QStringLiteral("SELECT SUM(CANT) FROM T_DET WHERE ID = 6")).toInt(), 7);
    }

    // Statements are kept by their text: reused with values of other types, by a second query
    // while the first still has its cursor open, after a definition changed or dropped a table they
    // used ("object in use" otherwise), and after a reconnect.
    void statementCacheServesEveryCaller()
    {
        const QString ins = QStringLiteral("INSERT INTO T_TIPOS (ID, TXT) VALUES (?, ?)");
        conn->execute(ins, {1, QStringLiteral("uno")});
        // Measured after the first run of the insert, so that later runs of the same text must not
        // raise it.
        const int kept = conn->cachedStatements();
        // The kinds of the values are swapped on purpose, a text for the integer column and a
        // number for the text column. The same statement has to convert them, and row 2 reads back
        // as ID 2 with the text "22".
        conn->execute(ins, {QStringLiteral("2"), 22});
        conn->execute(ins, {Q_INT64_C(3), QVariant()});
        QCOMPARE(conn->cachedStatements(), kept);
        const auto rows = conn->select(QStringLiteral("SELECT ID, TXT FROM T_TIPOS ORDER BY ID"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1][1].toString(), QStringLiteral("22"));
        QVERIFY(!rows[2][1].isValid());

        const QString sel = QStringLiteral("SELECT ID FROM T_TIPOS WHERE ID >= ? ORDER BY ID");
        QList<int> seen, inner;
        {
            // Lives in its own block so that its cursor is closed before the table is altered
            // below.
            FbQuery outer(*conn);
            outer.prepare(sel);
            outer.bind(0, 1);
            outer.open();
            while (outer.next()) {
                seen << outer.value(0).toInt();
                // Runs the very text whose cursor is open in the outer query. The inner call must
                // get a statement of its own, or it would disturb the loop.
                inner << conn->scalar(sel, {outer.value(0).toInt() + 1}).toInt();
            }
        }
        QCOMPARE(seen, (QList<int>{1, 2, 3}));
        // For each ID the inner query asks for the first one from ID + 1 on: 2, then 3, then none
        // after 3, where the missing value converts to 0.
        QCOMPARE(inner, (QList<int>{2, 3, 0}));

        // A definition on a table that kept statements use goes through, and they see the change.
        conn->execute(QStringLiteral("ALTER TABLE T_TIPOS ADD EXTRA INTEGER"));
        conn->execute(QStringLiteral("UPDATE T_TIPOS SET EXTRA = ID * 10"));
        // 10 + 20 + 30, so the kept statements did not stand in the way of the new column and it
        // can be used at once.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT SUM(EXTRA) FROM T_TIPOS")).toInt(), 60);
        conn->executeImmediate(QStringLiteral("ALTER TABLE T_TIPOS DROP EXTRA"));
        // Back to the 13 columns of init. value(0) gives an empty list when there is no row, so a
        // missing row fails the comparison and does not read out of range.
        QCOMPARE(conn->select(QStringLiteral("SELECT * FROM T_TIPOS WHERE ID = 1")).value(0).size(), 13);

        conn->executeImmediate(QStringLiteral("CREATE TABLE T_BORRAR (ID INTEGER)"));
        conn->execute(QStringLiteral("INSERT INTO T_BORRAR (ID) VALUES (?)"), {1});
        // Both this query and the insert before it are now kept statements that use T_BORRAR, the
        // situation in which the drop has to succeed.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM T_BORRAR")).toInt(), 1);
        conn->execute(QStringLiteral("DROP TABLE T_BORRAR"));

        conn->disconnect();
        conn->connect();
        // The same text as at the start, but its statement was prepared on the attachment that has
        // just ended, so it has to be prepared anew.
        conn->execute(ins, {4, QStringLiteral("cuatro")});
        QCOMPARE(conn->scalar(QStringLiteral("SELECT TXT FROM T_TIPOS WHERE ID = ?"), {4}).toString(),
                 QStringLiteral("cuatro"));
    }

    // One kept statement run row after row with values of other kinds and lengths: each row is
    // stored as given, whichever row's values the input message was last laid out for.
    void keptStatementTakesEachRowsValues()
    {
        const QString ins = QStringLiteral("INSERT INTO T_TIPOS (ID, TXT, FIJO, MONTO, FECHA, NOTA) VALUES (?, ?, ?, ?, ?, ?)");
        // Neighbouring rows differ as much as possible: short texts, then columns filled to the
        // limit with number and date given as text, then all NULL, then a long note, then another
        // integer type with a date and time for a DATE column. A length, type or NULL mark left
        // over from the row before would show.
        const QList<QVariantList> filas{
            {1, QStringLiteral("a"), QStringLiteral("x"), 1.5, QDate(2026, 1, 2), QStringLiteral("nota")},
            {2, QString(40, QLatin1Char('b')), QStringLiteral("yyyyy"), QStringLiteral("2.25"), QStringLiteral("2026/02/03"),
             QByteArray("bytes")},
            {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {4, QStringLiteral("c"), QStringLiteral("z"), 7, QDate(2026, 4, 5), QString(3000, QLatin1Char('n'))},
            {Q_INT64_C(5), QStringLiteral("dd"), QString(), 0.0, QDateTime(QDate(2026, 5, 6), QTime(0, 0)), QString()},
        };
        for (const QVariantList &f : filas) conn->execute(ins, f);
        // A text longer than its column is refused, and the next row goes in as given.
        QVERIFY_THROWS_EXCEPTION(DbError, conn->execute(ins, {6, QString(41, QLatin1Char('e')), QString(), 0, QVariant(), QVariant()}));
        conn->execute(ins, {7, QStringLiteral("f"), QStringLiteral("g"), 3.75, QDate(2026, 7, 8), QStringLiteral("h")});
        // The cast brings the note back as plain text; 3000 is exactly the length of the longest
        // one, in row 4.
        const auto rows = conn->select(QStringLiteral("SELECT ID, TXT, FIJO, MONTO, FECHA, CAST(NOTA AS VARCHAR(3000)) FROM T_TIPOS "
                                                      "ORDER BY ID"));
        // Rows 1 to 5 and 7. With 6 refused, index 5 holds ID 7.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0][1].toString(), QStringLiteral("a"));
        QCOMPARE(rows[0][2].toString().trimmed(), QStringLiteral("x"));
        QCOMPARE(rows[0][3].toDouble(), 1.5);
        QCOMPARE(rows[1][1].toString(), QString(40, QLatin1Char('b')));
        QCOMPARE(rows[1][2].toString(), QStringLiteral("yyyyy"));
        QCOMPARE(rows[1][3].toDouble(), 2.25);
        QCOMPARE(rows[1][4].toDate(), QDate(2026, 2, 3));
        QCOMPARE(rows[1][5].toString(), QStringLiteral("bytes"));
        // Row 3 follows a row with all its columns filled, so a value left behind in the input
        // message would appear here.
        for (int c = 1; c < 6; ++c) QVERIFY(!rows[2][c].isValid() || rows[2][c].isNull());
        QCOMPARE(rows[3][3].toDouble(), 7.0);
        QCOMPARE(rows[3][5].toString(), QString(3000, QLatin1Char('n')));
        QCOMPARE(rows[4][1].toString(), QStringLiteral("dd"));
        QCOMPARE(rows[4][4].toDate(), QDate(2026, 5, 6));
        QCOMPARE(rows[5][0].toInt(), 7);
        QCOMPARE(rows[5][1].toString(), QStringLiteral("f"));
        QCOMPARE(rows[5][3].toDouble(), 3.75);
        QCOMPARE(rows[5][5].toString(), QStringLiteral("h"));
    }

    // Rows as maps keyed by the column names, and inserts of the same columns built once: each
    // row keeps its own values, a repeated column name keeps the last column's.
    void rowMapsAndRepeatedInserts()
    {
        for (int i = 1; i <= 3; ++i)
            conn->insert(QStringLiteral("T_TIPOS"), QStringList{QStringLiteral("ID"), QStringLiteral("TXT")},
                         {i, QStringLiteral("t%1").arg(i)});
        // The form that takes a map names its columns through the keys; TXT is not among them and
        // stays NULL.
        conn->insert(QStringLiteral("T_TIPOS"), QVariantMap{{QStringLiteral("ID"), 4}, {QStringLiteral("MONTO"), 9.5}});
        // Two columns are called ID on purpose. The order is given by position because the name
        // would be ambiguous.
        const auto maps = conn->selectMaps(QStringLiteral("SELECT ID, TXT, MONTO, ID * 10 AS ID FROM T_TIPOS ORDER BY 1"));
        QCOMPARE(maps.size(), 4);
        QCOMPARE(maps[0].value(QStringLiteral("TXT")).toString(), QStringLiteral("t1"));
        QCOMPARE(maps[2].value(QStringLiteral("TXT")).toString(), QStringLiteral("t3"));
        // The later column wins: 3 * 10, not 3.
        QCOMPARE(maps[2].value(QStringLiteral("ID")).toInt(), 30);
        QCOMPARE(maps[3].value(QStringLiteral("MONTO")).toDouble(), 9.5);
        QVERIFY(maps[3].value(QStringLiteral("TXT")).isNull());
        // Four columns but three distinct names, hence three keys.
        QCOMPARE(maps[3].size(), 3);
        // The table name becomes part of the SQL and cannot be bound, so one with a semicolon and
        // a space is refused with an exception.
        QVERIFY_THROWS_EXCEPTION(AppError, conn->insert(QStringLiteral("T_TIPOS; DROP"), QStringList{QStringLiteral("ID")}, {5}));
    }

    // Fetched rows are converted only when read: a value read twice, after later packets were
    // fetched, after the read transaction ended, a blob and a NULL, and an edit that keeps the
    // values it did not touch.
    void datasetReadsValuesWhenAsked()
    {
        const QByteArray foto("\x00\x01\xff\xfe", 4);
        // Values depend on the row number so that a mix-up shows: the note of row i has 5000 + i
        // characters, the photo ends in byte i, and MONTO is i * 1.25 for odd rows and NULL for
        // even ones.
        for (int i = 1; i <= 7; ++i)
            conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID, TXT, MONTO, NOTA, FOTO, FECHA) VALUES (?, ?, ?, ?, ?, ?)"),
                          {i, QStringLiteral("fila %1 ñ").arg(i), i % 2 ? QVariant(i * 1.25) : QVariant(),
                           QString(5000 + i, QLatin1Char('n')), foto + char(i), QDate(2026, 1, i)});
        ClientDataSet ds(nullptr, conn.get());
        ds.setCommandText(QStringLiteral("SELECT ID, TXT, MONTO, NOTA, FOTO, FECHA FROM T_TIPOS ORDER BY ID"));
        // A field of the dataset alone, with no column behind it in the query.
        ds.addCalculatedField(QStringLiteral("CALC"), QMetaType::Int);
        // Seven rows in packets of 3 take three fetches, so row 0 is read before later packets
        // arrive and compared again afterwards.
        ds.setPacketRecords(3);
        ds.open();
        QCOMPARE(ds.recordCount(), 3);
        const QVariantList first{ds.value(0), ds.value(1), ds.value(2), ds.value(3), ds.value(4), ds.value(5)};
        QCOMPARE(first[1].toString(), QStringLiteral("fila 1 ñ"));
        QCOMPARE(first[2].toDouble(), 1.25);
        QCOMPARE(first[3].toString().size(), 5001);
        QCOMPARE(first[4].toByteArray(), foto + char(1));
        QCOMPARE(first[5].toDate(), QDate(2026, 1, 1));
        QVERIFY(!ds.value(QStringLiteral("CALC")).isValid());
        // Counting from 0, this is the row with ID 2, whose MONTO is NULL.
        ds.setRecNo(1);
        QVERIFY(!ds.value(QStringLiteral("MONTO")).isValid()); // NULL
        ds.fetchAll();
        QVERIFY(ds.allFetched());
        QCOMPARE(ds.recordCount(), 7);
        // A second read after all the packets are in must give the same values as the first,
        // whether or not they were converted already.
        for (int c = 0; c < 6; ++c) QCOMPARE(ds.rowValue(0, c), first[c]);
        QCOMPARE(ds.rowValue(6, 3).toString().size(), 5007); // blob after the read transaction ended
        QCOMPARE(ds.rowValue(6, 4).toByteArray(), foto + char(7));

        // Position 4 is ID 5, an odd row, so its MONTO of 5 * 1.25 = 6.25 can be checked after the
        // update.
        ds.setRecNo(4);
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("TXT"), QStringLiteral("cambiada"));
        // T_TIPOS has no such column. The value stays in the dataset, and the apply below works
        // without trying to write it.
        ds.setValue(QStringLiteral("CALC"), 9);
        QVERIFY(ds.post());
        QCOMPARE(ds.value(QStringLiteral("CALC")).toInt(), 9);
        QCOMPARE(ds.value(QStringLiteral("NOTA")).toString().size(), 5005);
        QCOMPARE(ds.applyUpdates(), 0);
        // Only TXT was changed; amount, note and photo must come out of the update as they were
        // inserted.
        const QVariantList r = conn->selectRow(QStringLiteral("SELECT TXT, MONTO, NOTA, FOTO FROM T_TIPOS WHERE ID = 5"));
        QCOMPARE(r[0].toString(), QStringLiteral("cambiada"));
        QCOMPARE(r[1].toDouble(), 6.25);
        QCOMPARE(r[2].toString().size(), 5005);
        QCOMPARE(r[3].toByteArray(), foto + char(5));
        ds.last();
        QVERIFY(ds.remove());
        // The edit of row 5 was applied already, so only the removal is pending, and undoing it
        // brings the last row back with its values.
        ds.cancelUpdates();
        QCOMPARE(ds.recordCount(), 7);
        QCOMPARE(ds.rowValue(6, 1).toString(), QStringLiteral("fila 7 ñ"));
    }

    // Rows keep their fetched messages while other datasets open and close: the memory a closed
    // dataset gives back serves the next one, never the rows of one still open (8 KB messages, so
    // each dataset spans several blocks).
    void datasetsReuseTheMemoryOfClosedOnesOnly()
    {
        // arg puts a tag into the text, different for each dataset and round, so a row read from
        // memory that now belongs to another dataset would end in the wrong tag.
        const QString sql = QStringLiteral(
            "SELECT ARTI_COD, CAST(ARTI_COD || '%1' AS VARCHAR(8000)) AS LARGO FROM ARTICULO ORDER BY ARTI_COD");
        // A failed QCOMPARE returns from this lambda only: the test is marked as failed, but the
        // following rounds still run.
        auto check = [](const ClientDataSet &ds, const QString &tag) {
            QCOMPARE(ds.recordCount(), 50);
            for (int r = 0; r < ds.recordCount(); ++r)
                QCOMPARE(ds.rowValue(r, 1).toString(), ds.rowValue(r, 0).toString() + tag);
        };
        // Stays open through the three rounds without any value being read, so its rows have to
        // last while others come and go.
        ClientDataSet a(nullptr, conn.get());
        a.setCommandText(sql.arg(QStringLiteral("a")));
        a.setPacketRecords(20);
        a.open();
        a.fetchAll();
        for (int round = 0; round < 3; ++round) {
            ClientDataSet b(nullptr, conn.get());
            b.setCommandText(sql.arg(QStringLiteral("b%1").arg(round)));
            b.open();
            b.fetchAll();
            {
                // Closed at the end of this inner block, which gives its memory back while a and b
                // are still open.
                ClientDataSet c(nullptr, conn.get());
                c.setCommandText(sql.arg(QStringLiteral("c%1").arg(round)));
                c.open();
                c.fetchAll();
                check(c, QStringLiteral("c%1").arg(round));
            }
            // Fetches b again just after c has closed, when there is memory to reuse; b must then
            // show its own tag and nothing of c.
            b.refresh();
            b.fetchAll();
            check(b, QStringLiteral("b%1").arg(round));
        }
        check(a, QStringLiteral("a"));
    }

    // A row that fails to fetch: the fetch events close as before, the error reaches the caller,
    // and the rows fetched before it stay readable.
    void datasetFetchErrorKeepsEarlierRows()
    {
        for (int i = 1; i <= 6; ++i) conn->execute(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (?)"), {i});
        ClientDataSet ds(nullptr, conn.get());
        // Integer division: rows 1, 2 and 3 give -33, -50 and -100, and row 4 divides by zero.
        // With packets of 2 the failure falls in the middle of the second packet, after row 3 has
        // been fetched.
        ds.setCommandText(QStringLiteral("SELECT ID, 100 / (ID - 4) AS Q FROM T_TIPOS ORDER BY ID"));
        ds.setPacketRecords(2);
        QStringList log;
        ds.beforeFetch = [&](ClientDataSet &) { log << "beforeFetch"; };
        ds.afterFetch = [&](ClientDataSet &) { log << "afterFetch"; };
        ds.afterOpen = [&](ClientDataSet &) { log << "afterOpen"; };
        ds.afterScroll = [&](ClientDataSet &) { log << "afterScroll"; };
        ds.open();
        ds.next();
        // The cursor is on the second row, so this step needs the second packet and meets the
        // error.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.next());
        // The first four entries come from open and the fifth from the step to row 2. The failing
        // step still closes its fetch with afterFetch, but adds no afterScroll because the move
        // did not take place.
        QCOMPARE(log, (QStringList{"beforeFetch", "afterFetch", "afterOpen", "afterScroll", "afterScroll",
                                   "beforeFetch", "afterFetch"}));
        // After the error the dataset counts as complete, so moving further does not try the
        // broken cursor again.
        QVERIFY(ds.allFetched());
        QCOMPARE(ds.recordCount(), 3);
        QCOMPARE(ds.rowValue(0, 1).toInt(), -33);
        QCOMPARE(ds.rowValue(2, 1).toInt(), -100);
    }

    void scriptsWithTerminators()
    {
        // Semicolons appear where they must not split: in the comment, in the procedure's body
        // while ^ is the terminator, and inside the literal of the last insert.
        const QString script = QStringLiteral(
            "-- comment ; here\nCREATE TABLE T_S (A INTEGER);\nSET TERM ^ ;\n"
            "CREATE PROCEDURE P_S (X INTEGER) RETURNS (Y INTEGER) AS BEGIN Y = X * 2; SUSPEND; END^\n"
            "SET TERM ; ^\nINSERT INTO T_S VALUES (';');\n");
        // The table, the procedure and the insert. The SET TERM lines only steer the splitting and
        // are not returned as statements.
        QCOMPARE(SqlScript::split(script).size(), 3);
        conn->executeImmediate(QStringLiteral("CREATE TABLE T_S0 (A INTEGER)"));
        SqlScript::run(*conn, QStringLiteral("SET TERM ^ ;\nCREATE PROCEDURE P_S (X INTEGER) RETURNS (Y INTEGER) AS "
                                             "BEGIN Y = X * 2; SUSPEND; END^\nSET TERM ; ^\n"));
        // The procedure can be selected from because it ends in SUSPEND; 21 * 2 = 42 shows that
        // its body arrived whole.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT Y FROM P_S(?)"), {21}).toInt(), 42);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstFbClient)
#include "tst_fbclient.moc"
