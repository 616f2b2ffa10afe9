// The catalog writers' copies and the retry of the queue, on real databases: a related company
// with no database, two that receive the copies, the units removed there while the bar codes
// stay, empty brand numbers as 0, a refusal in one company rolled back and queued while the next
// is copied; the retry by kind (the article whole, handler-less and unreachable rows pending,
// an entry's copy into the stock company sent again).

#include "tests/support/entorno.h"
#include "catalog/errreplica.h"
#include "catalog/replicacatalogo.h"
#include "db/schema.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/entrada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Three companies take part: 00X cannot be reached, while 02 and 03 start as copies of 01. The
// slots run in order and build on each other: writers() creates group Z1 and brand ZZ, which
// refusalRolledBackAndQueued() and settingOff() use again, and pricesAndComposition() must leave
// 00X active for the queue the next slot expects. replique() is tried first, and the retry of its
// queue afterwards.
class TstReplicaCatalogo : public QObject, public EntornoDemo
{
    Q_OBJECT

    void config(const char *categoria, const char *propiedad, const QString &valor)
    {
        // Updates the setting when it exists and inserts it when it does not; the reload that
        // follows makes it count for the next call.
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES ('INVENTARIO', ?, ?, ?) "
                        "MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)",
                        {QString::fromUtf8(categoria), QString::fromUtf8(propiedad), valor});
        dm->cargue_configuracion();
    }
    // Runs statements in a related company's database and returns the rows of the last one.
    QList<QVariantList> en(const QString &cia, const QStringList &sql, const QVariantList &params = {})
    {
        // Opens a new connection each time, so what it reads is what the replication committed and
        // not an older view of the data.
        FbConnection c("otra");
        c.setDatabase(env->companyDb(cia));
        c.setUser("SYSDBA");
        c.connect();
        QList<QVariantList> r;
        for (int i = 0; i < sql.size(); ++i) {
            // The parameters go only to the last statement; the earlier ones must carry their
            // values in the text. Creating and dropping objects goes through executeImmediate(),
            // and the rows returned are those of the last SELECT.
            if (sql[i].startsWith("SELECT")) r = c.select(sql[i], i == sql.size() - 1 ? params : QVariantList{});
            else if (sql[i].startsWith("CREATE") || sql[i].startsWith("DROP")) c.executeImmediate(sql[i]);
            else c.execute(sql[i], i == sql.size() - 1 ? params : QVariantList{});
        }
        // Closed before returning, so that no connection of the test stays open in that database
        // while the replication writes there.
        c.disconnect();
        return r;
    }
    QList<QVariantList> cola()
    {
        // Ordered by RPAE_CONS, so the rows come in the order they were queued and can be compared
        // as a list.
        return dm->Velmora.select("SELECT RPAE_CIA, RPAE_TIPO, ARTI_COD, RPAE_OK FROM REPLICA_ARTICULO_ESTADO ORDER BY RPAE_CONS");
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(5);
        // Both copies are made before this company gets its related companies and settings, so
        // they start with the same articles, groups and lists.
        for (const char *cia : {"02", "03"}) {
            QVERIFY(QDir().mkpath(env->location() + "/datos/" + cia));
            QVERIFY(QFile::copy(env->companyDb("01"), env->companyDb(cia)));
        }
        arranque(QStringLiteral("ADMIN"), 0);
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_ACTIVA = 'N'");
        // "00X" has no database; "02" and "03" are copies of this one.
        env->companySql("INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES "
                        "('00X', 'COMPANIA AUSENTE', ?, 'S')", {env->location()});
        // The two share one location; the code alone tells which database is meant.
        for (const char *cia : {"02", "03"})
            env->companySql("UPDATE OR INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES "
                            "(?, ?, ?, 'S') MATCHING (RPCO_COD)",
                            {QString::fromLatin1(cia), QStringLiteral("COMPANIA ") + cia, env->location()});
        config("ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", "SYSDBA");
        config("ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", "masterkey");
        // The general switch stays on for the whole class. A slot that turns it off has to turn it
        // on again.
        config("ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", "SI");
    }
    void init()
    {
        dialogs->clear();
        // Empties the queue before each slot and each data row, which lets the tests expect an
        // exact number of pending rows.
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
    }
    void cleanupTestCase()
    {
        cierre_entorno();
    }

    // Units follow this company (removed there when gone here); bar codes only arrive; a brand's
    // empty numbers arrive as 0; a group's empty optional numbers leave theirs alone.
    void writers()
    {
        const QString art = "A000001";
        // Here the article ends with CAJA as its only unit, so any other unit found in the related
        // companies should have been removed.
        env->companySql("DELETE FROM UNIDAD_ARTICULO WHERE ARTI_COD = ?", {art});
        env->companySql("INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) VALUES (?, 'CAJA', 12, 12)", {art});
        env->companySql("INSERT INTO BARRAS_ARTICULO (COBA_COD, ARTI_COD, COBA_DES) VALUES ('770001', ?, 'NUEVO')", {art});
        // The brand has only a code and a name; its discount and commission are null and must
        // arrive as 0.
        env->companySql("INSERT INTO MARCAS (MARC_COD, MARC_NOM) VALUES ('ZZ', 'MARCA VACIA')");
        env->companySql("INSERT INTO GRUPO (GRUP_COD, GRUP_NOM) VALUES ('Z1', 'GRUPO NUEVO')");
        env->companySql("INSERT INTO SUBGRUPO (GRUP_COD, SUBG_COD, SUBG_NOM) VALUES ('Z1', 'S1', 'SUB NUEVO')");
        // 02 and 03 get data that differs on purpose: unit PAQ, which does not exist here, bar
        // code ALLA, known only there, and group Z1 with another name and a discount of 7.
        for (const char *cia : {"02", "03"})
            en(cia, {"DELETE FROM UNIDAD_ARTICULO WHERE ARTI_COD = 'A000001'",
                     "INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) VALUES ('A000001', 'PAQ', 6, 6)",
                     "INSERT INTO BARRAS_ARTICULO (COBA_COD, ARTI_COD, COBA_DES) VALUES ('ALLA', 'A000001', 'DE ALLA')",
                     "INSERT INTO GRUPO (GRUP_COD, GRUP_NOM, GRUP_DSCTO) VALUES ('Z1', 'VIEJO', 7)"});

        // Each call returns 2, for 02 and 03. 00X fails each time, which gives the four messages
        // and the four queue rows below.
        QCOMPARE(TReplicaCatalogo::replique("U", art, art), 2);
        QCOMPARE(TReplicaCatalogo::replique("B", "770001", art), 2);
        QCOMPARE(TReplicaCatalogo::replique("M", "ZZ"), 2);
        QCOMPARE(TReplicaCatalogo::replique("G", "Z1"), 2);
        QCOMPARE(dialogs->texts().count("No se pudo entablar la conexión con COMPANIA AUSENTE"), 4);
        // The queue keeps the first code of the call: for a bar code that is 770001, not the
        // article it belongs to.
        QCOMPARE(cola(), (QList<QVariantList>{{"00X", "U", art, "N"}, {"00X", "B", "770001", "N"}, {"00X", "M", "ZZ", "N"},
                                              {"00X", "G", "Z1", "N"}}));
        for (const char *cia : {"02", "03"}) {
            // PAQ is gone and CAJA has taken its place: the units there end up equal to those
            // here.
            QCOMPARE(en(cia, {"SELECT UNAR_UNIDAD, UNAR_FACCAN FROM UNIDAD_ARTICULO WHERE ARTI_COD = 'A000001'"}),
                     (QList<QVariantList>{{"CAJA", 12}}));
            // ALLA survives next to the new 770001, because copying a bar code only adds it.
            QCOMPARE(en(cia, {"SELECT COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = 'A000001' AND COBA_COD IN ('770001', "
                              "'ALLA') ORDER BY 1"}),
                     (QList<QVariantList>{{"770001"}, {"ALLA"}}));
            QCOMPARE(en(cia, {"SELECT MARC_NOM, MARC_DSCTO, MARC_COMIPOR FROM MARCAS WHERE MARC_COD = 'ZZ'"}),
                     (QList<QVariantList>{{"MARCA VACIA", 0, 0}}));
            // The name is replaced but the discount stays at 7, since the group here has none to
            // send. The join also proves that subgroup S1 travelled with its group.
            QCOMPARE(en(cia, {"SELECT G.GRUP_NOM, G.GRUP_DSCTO, S.SUBG_NOM FROM GRUPO G JOIN SUBGRUPO S ON S.GRUP_COD = G.GRUP_COD "
                              "WHERE G.GRUP_COD = 'Z1'"}),
                     (QList<QVariantList>{{"GRUPO NUEVO", 7, "SUB NUEVO"}}));
        }
    }

    // Prices travel only with their own switch and replace theirs; the article's price columns
    // follow the minimum-price setting; a composition replaces theirs, empty numbers as 0 and an
    // empty base as 'N'.
    void pricesAndComposition()
    {
        const QString art = "A000002";
        // Here only list 1 keeps a price, so after a copy that replaces the prices exactly one row
        // should be left there.
        env->companySql("DELETE FROM PRECIOS_ARTICULO WHERE ARTI_COD = ?", {art});
        env->companySql("INSERT INTO PRECIOS_ARTICULO (LIPR_COD, ARTI_COD, PRAR_FIJO, PRAR_DTO1) VALUES (1, ?, 1234, 3)", {art});
        env->companySql("UPDATE ARTICULO SET ARTI_PRECIO = 900, ARTI_PRMAX = 2000, ARTI_DTOMAX = 12 WHERE ARTI_COD = ?", {art});
        // Percentage, loss, base and price are left null on purpose, to see what arrives in their
        // place.
        env->companySql("INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_COMP, ARPR_CANT, ARPR_PORC, ARPR_MERMA, "
                        "ARPR_BASE, ARPR_PRECIO) VALUES (?, 1, 'A000003', 2, NULL, NULL, NULL, NULL)", {art});
        // The other side gets a component with another item number, a price in list 3 and 1 in the
        // three price columns, so each value that survives or changes can be told apart.
        for (const char *cia : {"02", "03"})
            en(cia, {"DELETE FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000002'",
                     "INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_COMP, ARPR_CANT) VALUES ('A000002', 7, 'A000004', 1)",
                     "UPDATE ARTICULO SET ARTI_PRECIO = 1, ARTI_PRMAX = 1, ARTI_DTOMAX = 1 WHERE ARTI_COD = 'A000002'",
                     "INSERT INTO PRECIOS_ARTICULO (LIPR_COD, ARTI_COD, PRAR_FIJO) VALUES (3, 'A000002', 5) "});
        // 00X is set aside here so that it adds no messages or queue rows to these counts.
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_ACTIVA = 'N' WHERE RPCO_COD = '00X'");

        config("ARTICULOS", "REPLICAR CAMBIOS DE PRECIOS", "NO");
        // With the price switch off the result is 0 and nothing is touched: the three price rows
        // there, the one of list 3 included, are still in place.
        QCOMPARE(TReplicaCatalogo::replique("P", art, art), 0);
        QCOMPARE(en("02", {"SELECT LIPR_COD FROM PRECIOS_ARTICULO WHERE ARTI_COD = 'A000002' ORDER BY 1"}).size(), 3);

        config("ARTICULOS", "REPLICAR CAMBIOS DE PRECIOS", "SI");
        config("ARTICULOS", "INCLUIR PRECIO MINIMO EN LA REPLICACION DEL ARTICULO", "NO");
        // The prices are replaced as a set: list 3 disappears and only list 1 with 1234 and its
        // discount of 3 remains.
        QCOMPARE(TReplicaCatalogo::replique("P", art, art), 2);
        QCOMPARE(en("02", {"SELECT LIPR_COD, PRAR_FIJO, PRAR_DTO1 FROM PRECIOS_ARTICULO WHERE ARTI_COD = 'A000002'"}),
                 (QList<QVariantList>{{1, 1234, 3}}));
        // Without the minimum-price setting the minimum and maximum keep their 1; only the highest
        // discount travels, as 12.
        QCOMPARE(en("02", {"SELECT ARTI_PRECIO, ARTI_PRMAX, ARTI_DTOMAX FROM ARTICULO WHERE ARTI_COD = 'A000002'"}),
                 (QList<QVariantList>{{1, 1, 12}}));
        config("ARTICULOS", "INCLUIR PRECIO MINIMO EN LA REPLICACION DEL ARTICULO", "SI");
        // With the setting on, the same call also carries the minimum and the maximum, 900 and
        // 2000.
        QCOMPARE(TReplicaCatalogo::replique("P", art, art), 2);
        QCOMPARE(en("03", {"SELECT ARTI_PRECIO, ARTI_PRMAX, ARTI_DTOMAX FROM ARTICULO WHERE ARTI_COD = 'A000002'"}),
                 (QList<QVariantList>{{900, 2000, 12}}));
        // An article they lack is not created by the price copy.
        env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('SOLOAQUI', 'SOLO AQUI')");
        // Both companies count as copied although they lack the article: a copy that finds no row
        // to change is not a failure.
        QCOMPARE(TReplicaCatalogo::replique("P", "SOLOAQUI", "SOLOAQUI"), 2);
        QVERIFY(en("02", {"SELECT ARTI_COD FROM ARTICULO WHERE ARTI_COD = 'SOLOAQUI'"}).isEmpty());

        // Item 7 with A000004 is replaced by item 1 with A000003.
        QCOMPARE(TReplicaCatalogo::replique("R", art, art), 2);
        QCOMPARE(en("03", {"SELECT ARPR_ITEM, ARPR_COMP, ARPR_PORC, ARPR_MERMA, ARPR_BASE, ARPR_PRECIO FROM ARTICULOS_PRODUCTO "
                           "WHERE ARTI_COD = 'A000002'"}),
                 (QList<QVariantList>{{1, "A000003", 0, 0, "N", 0}}));
        // The next slot expects 00X first in its queue, so it has to be active again.
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_ACTIVA = 'S' WHERE RPCO_COD = '00X'");
        dialogs->clear();
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
    }

    // A refusal in the second company: nothing of its copy stays, it is queued, the third is copied.
    void refusalRolledBackAndQueued()
    {
        // The trigger in 02 refuses every write to its subgroups. The group's copy also writes S1,
        // so it fails there after the connection has been made, which is a different case from a
        // company that cannot be reached.
        en("02", {"CREATE EXCEPTION NO_SUBGRUPOS 'sin subgrupos'",
                  "CREATE TRIGGER SUBGRUPO_NO FOR SUBGRUPO BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION NO_SUBGRUPOS; END"});
        env->companySql("UPDATE GRUPO SET GRUP_NOM = 'CAMBIADO' WHERE GRUP_COD = 'Z1'");
        // Only 03 counts: 00X has no database and 02 refuses.
        QCOMPARE(TReplicaCatalogo::replique("G", "Z1"), 1);
        QCOMPARE(cola(), (QList<QVariantList>{{"00X", "G", "Z1", "N"}, {"02", "G", "Z1", "N"}}));
        // 02 still has the name that writers() left, so the change to the group was rolled back
        // together with the refused subgroup.
        QCOMPARE(en("02", {"SELECT GRUP_NOM FROM GRUPO WHERE GRUP_COD = 'Z1'"}), (QList<QVariantList>{{"GRUPO NUEVO"}}));
        QCOMPARE(en("03", {"SELECT GRUP_NOM FROM GRUPO WHERE GRUP_COD = 'Z1'"}), (QList<QVariantList>{{"CAMBIADO"}}));
        QVERIFY(env->errorLog().contains("sin subgrupos"));
        // The trigger goes first, because the database does not drop an exception that a trigger
        // still uses.
        en("02", {"DROP TRIGGER SUBGRUPO_NO", "DROP EXCEPTION NO_SUBGRUPOS"});
    }

    void settingOff()
    {
        config("ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", "NO");
        // With the switch off no company is even tried: 00X is active, and still there is neither
        // a message nor a queue row.
        QCOMPARE(TReplicaCatalogo::replique("M", "ZZ"), 0);
        QVERIFY(dialogs->texts().isEmpty());
        QVERIFY(cola().isEmpty());
        config("ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", "SI");
    }

    // The article whole: units synced, bar codes replaced, prices only with their switch, the
    // accounts removed there when this company has none; the row is done only when copied.
    void retryArticle_data()
    {
        // The same article is sent in both cases; only the expected price in the other company
        // changes.
        QTest::addColumn<bool>("precios");
        QTest::newRow("prices off") << false;
        QTest::newRow("prices on") << true;
    }
    void retryArticle()
    {
        QFETCH(bool, precios);
        config("ARTICULOS", "REPLICAR CAMBIOS DE PRECIOS", precios ? "SI" : "NO");
        const QString art = "A000002";
        // This side is left with unit DOC, bar code B-AQUI, no accounts and no brand, and the
        // other side gets a different value for each of them, so every rule of the copy shows in
        // the result.
        env->companySql("DELETE FROM UNIDAD_ARTICULO WHERE ARTI_COD = ?", {art});
        env->companySql("INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) VALUES (?, 'DOC', 12, 10)", {art});
        env->companySql("DELETE FROM BARRAS_ARTICULO WHERE ARTI_COD = ?", {art});
        env->companySql("INSERT INTO BARRAS_ARTICULO (COBA_COD, ARTI_COD) VALUES ('B-AQUI', ?)", {art});
        env->companySql("DELETE FROM CONTABIL_ARTICULO WHERE ARTI_COD = ?", {art});
        env->companySql("UPDATE ARTICULO SET ARTI_DES = 'DESCRIPCION AQUI', MARC_COD = NULL WHERE ARTI_COD = ?", {art});
        // Any existing list will do, as long as both companies use the same one for their 999 and
        // their 5.
        const QVariant lista = dm->Velmora.scalar("SELECT FIRST 1 LIPR_COD FROM LISTA_PRECIOS ORDER BY LIPR_COD");
        QVERIFY(lista.isValid());
        env->companySql("UPDATE OR INSERT INTO PRECIOS_ARTICULO (LIPR_COD, ARTI_COD, PRAR_FIJO) VALUES (?, ?, 999)", {lista, art});
        en("02", {"UPDATE OR INSERT INTO PRECIOS_ARTICULO (LIPR_COD, ARTI_COD, PRAR_FIJO) VALUES (?, 'A000002', 5)"}, {lista});
        en("02", {"DELETE FROM UNIDAD_ARTICULO WHERE ARTI_COD = 'A000002'",
                  "INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) VALUES ('A000002', 'PAQ', 6, 6)",
                  "DELETE FROM BARRAS_ARTICULO WHERE ARTI_COD = 'A000002'",
                  "INSERT INTO BARRAS_ARTICULO (COBA_COD, ARTI_COD) VALUES ('B-ALLA', 'A000002')",
                  "UPDATE OR INSERT INTO CONTABIL_ARTICULO (ARTI_COD, COAR_CTAINV) VALUES ('A000002', '143505')",
                  "UPDATE ARTICULO SET MARC_COD = (SELECT FIRST 1 MARC_COD FROM MARCAS) WHERE ARTI_COD = 'A000002'"});
        // Read before the retry, because the demo data may have no brands; in that case the
        // expected value further down is null and not a code.
        const QString marca = en("02", {"SELECT MARC_COD FROM ARTICULO WHERE ARTI_COD = 'A000002'"}).value(0).value(0).toString();
        // Queued as units, kind "U", yet the checks below expect the description, the bar codes
        // and the accounts too: the retry sends the whole article.
        TReplica::encole(0, art, "02", "U", env->location());

        const auto filas = TErrreplica::pendientes();
        QCOMPARE(filas.size(), 1);
        QStringList estados;
        QCOMPARE(TErrreplica::reintente(filas[0], [&](const QString &t) { estados << t; }), TErrreplica::Resultado::Copiado);
        // The status names the company by its code, since the queue row carries no name.
        QCOMPARE(estados, (QStringList{"Actualizando información en la compañia 02 ...", QString()}));
        QVERIFY(TErrreplica::pendientes().isEmpty());
        // The retry closes the replication connection itself, so the next row starts without one.
        QVERIFY(!dm->ConReplica.connected());
        QCOMPARE(en("02", {"SELECT UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE FROM UNIDAD_ARTICULO WHERE ARTI_COD = 'A000002'"}),
                 (QList<QVariantList>{{"DOC", 12, 10}}));
        // Here B-ALLA is removed, unlike in writers(), where copying one bar code leaves theirs in
        // place.
        QCOMPARE(en("02", {"SELECT COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = 'A000002'"}), (QList<QVariantList>{{"B-AQUI"}}));
        QCOMPARE(en("02", {"SELECT COUNT(*) FROM CONTABIL_ARTICULO WHERE ARTI_COD = 'A000002'"}), (QList<QVariantList>{{0}}));
        // An empty brand here leaves theirs.
        QCOMPARE(en("02", {"SELECT ARTI_DES, MARC_COD FROM ARTICULO WHERE ARTI_COD = 'A000002'"}),
                 (QList<QVariantList>{{"DESCRIPCION AQUI", marca.isEmpty() ? QVariant() : QVariant(marca)}}));
        // 999 means that the price travelled, and 5 that the other company kept its own.
        QCOMPARE(en("02", {"SELECT PRAR_FIJO FROM PRECIOS_ARTICULO WHERE ARTI_COD = 'A000002' AND LIPR_COD = ?"}, {lista})
                     .value(0)
                     .value(0)
                     .toInt(),
                 precios ? 999 : 5);
    }

    // Rows that cannot go stay pending and say why.
    void retryPending_data()
    {
        // The result is passed as an int, a type that a data column can hold without registering
        // the enum. The %1 stands for the location of the environment, which the test fills in.
        QTest::addColumn<QString>("cia");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("unreachable") << "00X" << "A" << "A000001" << int(TErrreplica::Resultado::SinConexion)
                                     << "No hay conexión con el servidor %1";
        QTest::newRow("no handler") << "02" << "Z" << "X1" << int(TErrreplica::Resultado::SinManejador)
                                    << "Las copias de tipo Z no se pueden transmitir desde aquí; la fila queda pendiente.";
        QTest::newRow("article gone") << "02" << "A" << "NOEXISTE" << int(TErrreplica::Resultado::SinRegistro)
                                      << "No se encuentra el artículo NOEXISTE";
        // A missing bar code gives the same message as a missing article, with the bar code in the
        // article's place.
        QTest::newRow("bar code gone") << "02" << "B" << "NOEXISTE" << int(TErrreplica::Resultado::SinRegistro)
                                       << "No se encuentra el artículo NOEXISTE";
    }
    void retryPending()
    {
        QFETCH(QString, cia);
        QFETCH(QString, tipo);
        QFETCH(QString, codigo);
        QFETCH(int, resultado);
        QFETCH(QString, mensaje);
        TReplica::encole(0, codigo, cia, tipo, env->location());
        const auto filas = TErrreplica::pendientes();
        // value(0) gives an empty row if nothing was queued, so the test fails on the comparison
        // instead of stopping the program.
        QCOMPARE(int(TErrreplica::reintente(filas.value(0))), resultado);
        // Exactly one message per attempt: a second one, or none, fails.
        QCOMPARE(dialogs->texts(), QStringList{mensaje.contains("%1") ? mensaje.arg(env->location()) : mensaje});
        // Whatever the reason, the row must still be pending, or the change would never be sent.
        QCOMPARE(TErrreplica::pendientes().size(), 1);
    }

    // An entry whose copy into the stock company was queued is sent there by the entry's retry;
    // a second retry of the same row would find the copy and not write it twice.
    void retryEntry()
    {
        (void)documento_entrada();
        // The stock company has a database of its own, created empty here, unlike 02 and 03.
        const QString inv = env->location() + "/datos/INV/velmora.fdb";
        QVERIFY(QDir().mkpath(QFileInfo(inv).path()));
        Schema::createCompany(inv);
        FbConnection c("inv");
        c.setDatabase(inv);
        c.setUser("SYSDBA");
        c.connect();
        // The entry belongs to warehouse 01, which a new database does not have yet.
        c.execute("INSERT INTO BODEGA (BODE_COD, BODE_NOM) VALUES ('01', 'PRINCIPAL')");
        c.disconnect();
        env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_OBS) VALUES "
                        "(7001, 'EN00', '007001', CURRENT_DATE, '01', 'REENVIADA')");
        // For an entry the last argument is the whole database path and not the location. The same
        // entry is queued twice, to pose the case of a copy that is already there.
        TReplica::encole(7001, "EN00007001", "INV", "E", inv);
        TReplica::encole(7001, "EN00007001", "INV", "E", inv);
        auto filas = TErrreplica::pendientes();
        QCOMPARE(filas.size(), 2);
        QCOMPARE(TErrreplica::reintente(filas[0]), TErrreplica::Resultado::Copiado);
        // The second retry also counts as copied, so its row leaves the queue although the entry
        // was in place already.
        QCOMPARE(TErrreplica::reintente(filas[1]), TErrreplica::Resultado::Copiado);
        QVERIFY(TErrreplica::pendientes().isEmpty());
        c.connect();
        // The copy is found by ENTR_IDREF, the id of the entry here, 7001. Exactly one row must
        // come back; two would mean that the second retry wrote it again.
        QCOMPARE(c.select("SELECT ENTR_OBS, ENTR_TIPOREF, ENTR_IDREF, ENTR_REFER FROM ENTRADAS WHERE ENTR_IDREF = 7001"),
                 (QList<QVariantList>{{"REENVIADA", 11, 7001, "EN00007001"}}));
        c.disconnect();
        QVERIFY(dialogs->texts().isEmpty());
    }
};

// Nothing here opens a window; the messages are read from dialogs, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TstReplicaCatalogo)
#include "tst_replicacatalogo.moc"
