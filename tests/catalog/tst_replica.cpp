// The replication service on real databases: two related companies of which the first cannot be
// reached, the queue row it leaves, the copy the second receives, the stock company's database
// text, and the replication password kept out of messages and logs.

#include "tests/support/entorno.h"
#include "catalog/replica.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The slots share one set of databases and one list of related companies. initTestCase() leaves
// two active, 01X without a database and 02 as a copy, and the slots that change the list or the
// queue put them back themselves, because init() clears only the messages.
class TstReplica : public QObject, public EntornoDemo
{
    Q_OBJECT
    const QString clave = QStringLiteral("clave-secreta-77");

    // Only writes the setting. Callers must run dm->cargue_configuracion() afterwards, once for a
    // whole group of changes.
    void config(const char *categoria, const char *propiedad, const QString &valor)
    {
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES ('INVENTARIO', ?, ?, ?) "
                        "MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)",
                        {QString::fromUtf8(categoria), QString::fromUtf8(propiedad), valor});
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(5);
        // The copy is taken before the rows below are added, so 02 has the same articles as 01 but
        // none of the settings or related companies of this test.
        QVERIFY(QDir().mkpath(env->location() + "/datos/02"));
        QVERIFY(QFile::copy(env->companyDb("01"), env->companyDb("02")));
        arranque(QStringLiteral("ADMIN"), 0);
        config("ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", "SYSDBA");
        // An unusual text, so that finding it in a message or in the log can only mean that the
        // password leaked.
        config("ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", clave);
        // Turns off the companies the demo data brings, so that only the two activated below are
        // visited.
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_ACTIVA = 'N'");
        // The first company has no database; the second is a copy of this one.
        env->companySql("INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES "
                        "('01X', 'COMPANIA AUSENTE', ?, 'S')", {env->location()});
        // MATCHING is needed here because the demo data may already have a row for 02.
        env->companySql("UPDATE OR INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES "
                        "('02', 'COMPANIA NORTE', ?, 'S') MATCHING (RPCO_COD)", {env->location()});
        dm->cargue_configuracion();
    }
    void init()
    {
        dialogs->clear();
    }
    void cleanupTestCase()
    {
        cierre_entorno();
    }

    // replique() takes the kind, the codes to queue on failure, the copy to run in each company
    // and a receiver for the status texts. The copy runs only once the connection is open, so the
    // absent company is never visited and the result counts only the one copied.
    void firstUnreachableSecondCopied()
    {
        QStringList estados;
        QStringList visitadas;
        const int n = TReplica::replique(
            QStringLiteral("A"), {QStringLiteral("A000003")},
            [&](FbConnection &destino, const TReplica::Compania &c) {
                visitadas << c.codigo;
                // The function given to replique() does not commit; the second connection further
                // down sees the change, so replique() does it after the function returns.
                destino.execute(QStringLiteral("UPDATE ARTICULO SET ARTI_DES = ? WHERE ARTI_COD = ?"),
                                {QStringLiteral("COPIADO"), QStringLiteral("A000003")});
            },
            [&](const QString &t) { estados << t; });
        QCOMPARE(n, 1);
        QCOMPARE(visitadas, QStringList{"02"});
        QCOMPARE(dialogs->texts(), QStringList{"No se pudo entablar la conexión con COMPANIA AUSENTE"});
        // The status is set before the copy and emptied after it, and the unreachable company gets
        // none.
        QCOMPARE(estados, (QStringList{"Actualizando información en la compañia COMPANIA NORTE ...", QString()}));

        const auto cola = dm->Velmora.select("SELECT RPAE_CIA, RPAE_TIPO, ARTI_COD, RPAE_SERVIDOR, RPAE_OK, RPAE_ID, "
                                             "RPAE_FECHA, RPAE_HORA FROM REPLICA_ARTICULO_ESTADO");
        QCOMPARE(cola.size(), 1);
        // The first five columns are fixed by the call. The number, the date and the time depend
        // on the run, so they are checked apart.
        QCOMPARE(cola[0].mid(0, 5), (QVariantList{"01X", "A", "A000003", env->location(), "N"}));
        QVERIFY(cola[0][5].toInt() > 0);          // numbered by the database
        QCOMPARE(cola[0][6].toDate(), QDate::currentDate());
        QVERIFY(cola[0][7].isValid());

        // Reads over a connection of its own, which sees the new description only if it was
        // committed.
        FbConnection otra("otra");
        otra.setDatabase(env->companyDb("02"));
        otra.setUser("SYSDBA");
        otra.connect();
        QCOMPARE(otra.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000003'").toString(), QStringLiteral("COPIADO"));
        otra.disconnect();
        // The article has the same code here, so this shows that the statement ran in the other
        // database and not in this one.
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000003'").toString() == "COPIADO", false);

        // The password reaches the connection only.
        for (const QString &t : dialogs->texts()) QVERIFY(!t.contains(clave));
        QVERIFY(!env->errorLog().contains(clave));
        // init() does not empty the queue, and the next slot compares its whole content.
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
    }

    void refusedStatementQueuedNextCompanyCopied()
    {
        // Both companies reachable: a statement refused in the first rolls back what ran there and
        // queues the company; the second still receives the copy.
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_COD = '01Y' WHERE RPCO_COD = '01X'");
        // With code 01 the related company becomes this very database, which can be reached. The
        // rollback can then be checked through dm's own connection.
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_SERVIDOR = ?, RPCO_COD = '01' WHERE RPCO_COD = '01Y'",
                        {env->location()});
        QStringList visitadas;
        const int n = TReplica::replique(QStringLiteral("A"), {QStringLiteral("A000001")},
                                         [&](FbConnection &destino, const TReplica::Compania &c) {
                                             // The first statement is valid and does change the
                                             // row. Only then does the one on a table that does
                                             // not exist fail in 01, so there is something to roll
                                             // back.
                                             visitadas << c.codigo;
                                             destino.execute(QStringLiteral("UPDATE ARTICULO SET ARTI_DES = 'PARCIAL' WHERE "
                                                                            "ARTI_COD = 'A000001'"));
                                             if (c.codigo == QLatin1String("01"))
                                                 destino.execute(QStringLiteral("UPDATE TABLA_QUE_NO_EXISTE SET X = 1"));
                                         });
        // Both companies were visited but only 02 counts as copied; the failure in 01 did not stop
        // the round.
        QCOMPARE(n, 1);
        QCOMPARE(visitadas, (QStringList{"01", "02"}));
        QCOMPARE(dm->Velmora.select("SELECT RPAE_CIA, RPAE_TIPO, ARTI_COD FROM REPLICA_ARTICULO_ESTADO"),
                 (QList<QVariantList>{{"01", "A", "A000001"}}));
        QVERIFY(dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000001'").toString() != "PARCIAL");
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        // Gives the absent company its code back, so that the list is again as initTestCase() left
        // it.
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_COD = '01X', RPCO_SERVIDOR = ? WHERE RPCO_COD = '01'",
                        {env->location()});
    }

    // The switch is off until it is set. Passing true asks about prices, which stay off even with
    // the article switch on.
    void settingsOff()
    {
        QVERIFY(!TReplica::replicar_articulos());
        config("ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", "SI");
        dm->cargue_configuracion();
        QVERIFY(TReplica::replicar_articulos());
        QVERIFY(!TReplica::replicar_articulos(true)); // prices need their own switch
        config("ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", "NO");
        dm->cargue_configuracion();
    }

    // Each row combines a company code, the switch and the copy by database. A base that starts
    // with "/" is completed with the location of the test environment.
    void stockCompany_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("replica");
        QTest::addColumn<QString>("porbase");
        QTest::addColumn<bool>("activa");
        QTest::addColumn<QString>("base");
        QTest::newRow("no company") << "" << "SI" << "NO" << false << "";
        // A plain code becomes a path under the location: 02 gives /datos/02/velmora.fdb.
        QTest::newRow("code under the location") << "02" << "SI" << "NO" << true << "/datos/02/velmora.fdb";
        // A text that already names a server and a file is used unchanged.
        QTest::newRow("whole database text") << "srv/3050:/d/v.fdb" << "SI" << "NO" << true << "srv/3050:/d/v.fdb";
        // When the database itself makes the copy, replicar_movimientos() must say no, or the
        // movements would be copied twice; the path is still worked out.
        QTest::newRow("copy by database") << "02" << "SI" << "SI" << false << "/datos/02/velmora.fdb";
        QTest::newRow("switch off") << "02" << "NO" << "NO" << false << "/datos/02/velmora.fdb";
    }
    void stockCompany()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, replica);
        QFETCH(QString, porbase);
        QFETCH(bool, activa);
        QFETCH(QString, base);
        config("EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", codigo);
        config("EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", replica);
        config("EXISTENCIAS", "HACER REPLICA DE MOVIMIENTOS DE INVENTARIO A COMPANIA DE EXISTENCIAS POR BASE DE DATOS", porbase);
        dm->cargue_configuracion();
        QCOMPARE(TReplica::replicar_movimientos(), activa);
        // "srv/3050:/d/v.fdb" has slashes but does not start with one, so it is compared as it is.
        const QString esperado = base.startsWith('/') ? env->location() + base : base;
        QCOMPARE(TReplica::base_existencias(), esperado);
    }

    // conecte() leaves dm->ConReplica open when it succeeds. A later failure must leave it closed,
    // so that nobody goes on writing to the company connected before.
    void connection()
    {
        QVERIFY(TReplica::conecte(env->companyDb("02")));
        QVERIFY(dm->ConReplica.connected());
        QCOMPARE(dm->ConReplica.user(), QStringLiteral("SYSDBA"));
        QVERIFY(!TReplica::conecte(env->location() + "/datos/99/velmora.fdb"));
        QVERIFY(!dm->ConReplica.connected());
        // An empty database text is a plain failure, with no message either.
        QVERIFY(!TReplica::conecte(QString()));
        QVERIFY(dialogs->texts().isEmpty()); // the caller says what failed
    }
};

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstReplica)
#include "tst_replica.moc"
