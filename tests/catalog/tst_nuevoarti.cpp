// The new article on real databases: the six numbering modes, the code and container checks, the
// accounts rule held again for each new article, the copy to a related company (inserted on the
// first save, updated on the next), the warehouse-management message or the store product with a
// stand-in server (body against a golden file, ids stored, errors said, the key kept out of the
// log), and the window's keys.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "catalog/dmart.h"
#include "catalog/nuevoarti.h"
#include "catalog/tienda.h"
#include "catalog/ui/nuevoarti.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/httpclient.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QtTest>

using namespace testservers;

// Drives the article data class, and in the last case its window, against a demo company database,
// then reads back table rows, dialog texts and the requests a local HTTPS server received. The
// environment, the server and both company databases are built once and shared, so settings, saved
// articles and server answers outlive the case that made them. Qt Test runs the slots in the order
// they are declared, and the first case needs an empty ARTICULO table. Later cases therefore use
// article codes of their own and switch the special modes off again when they end.
class TstNuevoarti : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Declared after ca, so it is destroyed first and does not outlive the authority it was built
    // from.
    std::unique_ptr<TestHttpsServer> server;

    // Writes the setting to the database and then has dm load its configuration again, so code run
    // afterwards works with the new value. A TNuevoarti that already exists sees some changes too:
    // the web addresses are changed between two saves of the same object.
    void config(const char *mod, const char *cat, const char *prop, const QString &valor)
    {
        // The statement names no columns, so the four values must match the table's columns in
        // number and order. MATCHING on the three key columns makes a second call overwrite the
        // value instead of adding a row.
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES (?, ?, ?, ?) MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)",
                        {QString::fromUtf8(mod), QString::fromUtf8(cat), QString::fromUtf8(prop), valor});
        dm->cargue_configuracion();
    }
    void config(const char *prop, const QString &valor) { config("INVENTARIO", "ARTICULOS", prop, valor); }
    // The file is read without text translation, so line ends inside it are compared byte for
    // byte. Only the line ends at the very end are dropped, because the file may close with one
    // that the generated body lacks.
    static QByteArray golden(const char *nombre)
    {
        QFile f(QStringLiteral(VELMORA_TEST_SUPPORT_DIR "/../catalog/datos/") + QString::fromLatin1(nombre));
        // A missing file gives a text with its name, so the comparison fails and shows which file
        // was not found.
        if (!f.open(QIODevice::ReadOnly)) return "missing " + QByteArray(nombre);
        QByteArray b = f.readAll();
        while (b.endsWith('\n') || b.endsWith('\r')) b.chop(1);
        return b;
    }
    // Fills the other two required fields; the code comes from the caller or from the numbering.
    // In the group mode setting GRUP_COD also makes the code be proposed.
    static void llene(TNuevoarti &n, const QString &des, const QString &grupo)
    {
        n.ds().setValue("ARTI_DES", des);
        n.ds().setValue("GRUP_COD", grupo);
    }

private slots:
    void initTestCase()
    {
        // The authority comes first: the server is built from it, and the client setting below
        // needs the path of its file.
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        env = std::make_unique<TestEnv>(0);
        // Makes the client accept the test server's certificate. Without it the requests would
        // fail as they do for the second server in storeProduct.
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        // QFile::copy neither creates folders nor overwrites a file, so the folder is made first.
        // The copy is taken before a test adds articles, so company 02 starts with the same groups
        // and brands as 01 and without the new articles.
        QVERIFY(QDir().mkpath(env->location() + "/datos/02"));
        QVERIFY(QFile::copy(env->companyDb("01"), env->companyDb("02")));
        arranque(QStringLiteral("ADMIN"), 0, ModuloArticulos);
        // Lets the other cases save articles without accounts; accountsRule turns this off for its
        // own run.
        config("PERMITIR CREAR ARTICULOS SIN CUENTAS CONTABLES", "SI");
        // The demo numbers by group; these tests type their codes unless a case says otherwise.
        config("CODIFICAR CON NUMERACION CONSECUTIVA", "NO");
    }
    // Runs before each case and each data row, so value(0) is the first message of that run. Cases
    // that check several saves clear the list themselves in between.
    void init() { dialogs->clear(); }
    void cleanupTestCase()
    {
        cierre_entorno();
    }

    // Mode "SI": 6 digits from 000001, the next record after F2 000002; a code that is not a
    // number makes the database refuse and the code stays empty.
    void consecutiveMode()
    {
        // The expected 000001 holds only with no articles at all, which ties this case to the
        // first place in the class.
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO").toInt(), 0);
        config("CODIFICAR CON NUMERACION CONSECUTIVA", "SI");
        config("NUMERO DE CARACTERES DEL CODIGO CONSECUTIVO AUTOMATICO", "6");
        {
            // The code is proposed while the object is being built, so both settings must be
            // written before this line.
            TNuevoarti n;
            QCOMPARE(n.ds().text("ARTI_COD"), QStringLiteral("000001"));
            llene(n, "PRIMERO", "01");
            QVERIFY(n.grabe_y_publique());
            // A successful F2 leaves the object on a fresh record that already has its own number,
            // so there is no need to build another one.
            QCOMPARE(n.ds().text("ARTI_COD"), QStringLiteral("000002"));
            // Only description and group were given; the remaining values are the defaults a new
            // article is saved with.
            QCOMPARE(dm->Velmora.select("SELECT ARTI_DES, ARTI_DESVAR, ARTI_TIPO, ESAR_COD, ARTI_ISVTA, ARTI_UNIPVTA, TAIV_COD "
                                        "FROM ARTICULO WHERE ARTI_COD = '000001'"),
                     (QList<QVariantList>{{"PRIMERO", "S", "A", "A", "N", "S", 0}}));
        }
        env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD) VALUES ('X1', 'LETRAS', 'UND')");
        TNuevoarti n;
        QVERIFY(n.ds().text("ARTI_COD").isEmpty());
        QVERIFY(!dialogs->texts().isEmpty());
        // Takes the row with letters out again. Article 000001 stays in the table, in group 01,
        // for the cases that follow.
        env->companySql("DELETE FROM ARTICULO WHERE ARTI_COD = 'X1'");
        config("CODIFICAR CON NUMERACION CONSECUTIVA", "NO");
    }

    // Each row gives the mode text, the number of digits, the classification, the codes already in
    // the table, the code expected and whether the alphanumeric warning is expected. An empty
    // subgroup or brand is stored as null.
    void numbering_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<int>("digitos");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("subgrupo");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QStringList>("existentes");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("aviso");
        // Prefix 01 and the number 1 in four digits give 010001. Article 000001, which
        // consecutiveMode left in group 01, must not count here.
        QTest::newRow("group, none yet") << "GRUPO" << 4 << "01" << "" << "" << QStringList{} << "010001" << false;
        // The highest number counts, not how many there are: 7 and 12 are in use, so 13 follows
        // and gives 020013.
        QTest::newRow("group after 7 and 12") << "GRUPO" << 4 << "02" << "" << "" << QStringList{"020007", "020012"} << "020013" << false;
        // The prefix is group plus subgroup, 03K1; after it 004 becomes 005.
        QTest::newRow("subgroup") << "SUBGRUPO" << 3 << "03" << "K1" << "" << QStringList{"03K1004"} << "03K1005" << false;
        // The higher code is listed first to show that the order of insertion does not matter: 5
        // is the highest, so M1006 follows.
        QTest::newRow("brand") << "MARCA" << 3 << "" << "" << "M1" << QStringList{"M1005", "M1002"} << "M1006" << false;
        QTest::newRow("group and brand") << "GRUPO-MARCA" << 2 << "04" << "" << "M2" << QStringList{"04M207"} << "04M208" << false;
        // After the prefix 06 the stored number is 1234; with two digits only 12 is taken, and the
        // next code is 0613.
        QTest::newRow("a longer number keeps its first digits") << "GRUPO" << 2 << "06" << "" << "" << QStringList{"061234"} << "0613" << false;
        // AB12 is no number, so the user is warned and the result is the prefix with zeros,
        // 050000.
        QTest::newRow("alphanumeric") << "GRUPO" << 4 << "05" << "" << "" << QStringList{"05AB12"} << "050000" << true;
        QTest::newRow("typed codes") << "NO" << 4 << "01" << "" << "" << QStringList{} << "" << false;
        // A mode text that is not known behaves like NO: no code is proposed and nothing is said.
        QTest::newRow("unknown mode") << "AUTOMATICO" << 4 << "01" << "" << "" << QStringList{} << "" << false;
    }
    void numbering()
    {
        QFETCH(QString, modo);
        QFETCH(int, digitos);
        QFETCH(QString, grupo);
        QFETCH(QString, subgrupo);
        QFETCH(QString, marca);
        QFETCH(QStringList, existentes);
        QFETCH(QString, esperado);
        QFETCH(bool, aviso);
        // Runs again for each data row, hence UPDATE OR INSERT. The subgroup row needs K1 to exist
        // in group 03.
        env->companySql("UPDATE OR INSERT INTO SUBGRUPO (GRUP_COD, SUBG_COD, SUBG_NOM) VALUES ('03', 'K1', 'K UNO') MATCHING (GRUP_COD, SUBG_COD)");
        for (const QString &c : existentes)
            env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, SUBG_COD, MARC_COD) VALUES (?, 'X', 'UND', ?, ?, ?)",
                            {c, grupo.isEmpty() ? QStringLiteral("01") : grupo, subgrupo.isEmpty() ? QVariant() : QVariant(subgrupo),
                             marca.isEmpty() ? QVariant() : QVariant(marca)});
        // Static call with the mode passed in, so this part depends on the articles in the table
        // and not on the configured mode.
        QCOMPARE(TNuevoarti::codigo_automatico(TNuevoarti::modo(modo), digitos, grupo, subgrupo, marca), esperado);
        // Compares both ways: the warning must appear in the alphanumeric row and must be absent
        // from the others.
        QCOMPARE(dialogs->texts().contains(QString::fromUtf8(
                     "No se puede usar la opción de codificación automática por usar códigos alfanuméricos")),
                 aviso);
        // Removes the row's articles so that they cannot raise the numbers of a later row or case.
        for (const QString &c : existentes) env->companySql("DELETE FROM ARTICULO WHERE ARTI_COD = ?", {c});

        // In the window the code follows the group while the article is new, the brand in the
        // group-and-brand mode.
        if (modo != QLatin1String("GRUPO") || aviso || !existentes.isEmpty()) return;
        // Only the row "group, none yet" gets this far; the others have returned before a setting
        // was changed, so they have nothing to restore.
        config("CODIFICAR CON NUMERACION CONSECUTIVA", modo);
        config("NUMERO DE CARACTERES DEL CODIGO CONSECUTIVO AUTOMATICO", QString::number(digitos));
        TNuevoarti n;
        n.ds().setValue("GRUP_COD", grupo);
        QCOMPARE(n.ds().text("ARTI_COD"), esperado);
        // A code given by hand stays when the group changes afterwards; the proposal follows.
        n.ds().setValue("ARTI_COD", "MIO1");
        n.ds().setValue("GRUP_COD", "02");
        QCOMPARE(n.ds().text("ARTI_COD"), QStringLiteral("MIO1"));
        // Emptying the code gives it back to the numbering, so the next change of group fills it
        // again.
        n.ds().setValue("ARTI_COD", QString());
        n.ds().setValue("GRUP_COD", grupo);
        QCOMPARE(n.ds().text("ARTI_COD"), esperado);
        config("CODIFICAR CON NUMERACION CONSECUTIVA", "NO");
    }

    // A code in use is told with that article's description and cleared; the container must be
    // an article (empty is fine); code, description and group are required.
    void checks()
    {
        env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD) VALUES ('E1', 'ENVASE VIDRIO', 'UND', '01')");
        TNuevoarti n;
        // The check runs when the value is set, not at the save, so the message is there at once.
        n.ds().setValue("ARTI_COD", "E1");
        QCOMPARE(dialogs->texts().value(0), QString::fromUtf8("El código ya está asignado al artículo:ENVASE VIDRIO"));
        QVERIFY(n.ds().text("ARTI_COD").isEmpty());
        dialogs->clear();
        n.ds().setValue("ARTI_ENVASE", "NOEXISTE");
        QCOMPARE(dialogs->texts().value(0), QString::fromUtf8("No se eonctró el articulo NOEXISTE"));
        QVERIFY(n.ds().text("ARTI_ENVASE").isEmpty());
        // An existing article and then an empty container are both accepted, so the count stays at
        // the one message from NOEXISTE.
        n.ds().setValue("ARTI_ENVASE", "E1");
        n.ds().setValue("ARTI_ENVASE", QVariant());
        QCOMPARE(dialogs->texts().size(), 1);
        n.ds().setValue("ARTI_COD", "C1");
        n.ds().setValue("ARTI_DES", "SIN GRUPO");
        // Code and description are present and only the group is missing, which is enough to stop
        // the save before a row is written.
        QVERIFY(!n.grabe_articulo());
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("Debe indicar al menos código, descripción y grupo"));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'C1'").toInt(), 0);
        // A database refusal keeps the values for correction.
        n.ds().setValue("GRUP_COD", "01");
        // With the group given the required-field check passes, so the save reaches the database,
        // and it is there that the 40-character unit is refused.
        n.ds().setValue("ARTI_UNIDAD", QString(40, QLatin1Char('U')));
        QVERIFY(!n.grabe_articulo());
        QCOMPARE(n.ds().text("ARTI_DES"), QStringLiteral("SIN GRUPO"));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'C1'").toInt(), 0);
    }

    // Without the setting F2 needs the accounts; the accounting window's save allows it once,
    // and the next article is held to it again. A companion save reopens the article for change.
    void accountsRule()
    {
        config("PERMITIR CREAR ARTICULOS SIN CUENTAS CONTABLES", "NO");
        TNuevoarti n;
        n.ds().setValue("ARTI_COD", "K100");
        llene(n, "CON CUENTAS", "01");
        QVERIFY(!n.grabe_y_publique());
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Debe indicar las cuentas contables del articulo"));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'K100'").toInt(), 0);
        // F11: the article is saved, the accounts window saves its accounts.
        QVERIFY(n.prepare_companero());
        // Unlike F2, this save went through without accounts. The flag marks the article as one to
        // be opened again on return, and reabra clears it.
        QVERIFY(dm->reabrir_articulo);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'K100'").toInt(), 1);
        // Stands in for the accounting window, whose save sets this flag.
        dm->articulo_con_cuentas = true;
        n.reabra();
        QVERIFY(!dm->reabrir_articulo);
        // Edit state means the next save changes K100 instead of inserting it a second time.
        QCOMPARE(n.ds().state(), ClientDataSet::Edit);
        QCOMPARE(n.ds().text("ARTI_COD"), QStringLiteral("K100"));
        n.ds().setValue("ARTI_DES", "CON CUENTAS 2");
        QVERIFY(n.grabe_y_publique());
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'K100'").toString(), QStringLiteral("CON CUENTAS 2"));
        // The save of K100 used up the permission and moved on to a new record, so K101 is refused
        // although the object is the same.
        n.ds().setValue("ARTI_COD", "K101");
        llene(n, "OTRO", "01");
        dialogs->clear();
        QVERIFY(!n.grabe_y_publique());
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Debe indicar las cuentas contables del articulo"));
        config("PERMITIR CREAR ARTICULOS SIN CUENTAS CONTABLES", "SI");
    }

    // The first save inserts the article in the related company with its classification; the
    // next save from the window updates it there.
    void replicated()
    {
        config("REPLICAR CAMBIOS EN ARTICULOS", "SI");
        config("NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", "SYSDBA");
        // Turns the related companies off first, so that 02 is the only one the article can be
        // copied to.
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_ACTIVA = 'N'");
        env->companySql("UPDATE OR INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES "
                        "('02', 'COMPANIA NORTE', ?, 'S') MATCHING (RPCO_COD)", {env->location()});
        // A connection of the test's own to company 02, so the copy is read from that database and
        // not through the code under test.
        FbConnection otra("otra");
        otra.setDatabase(env->companyDb("02"));
        otra.setUser("SYSDBA");
        otra.connect();
        TNuevoarti n;
        n.ds().setValue("ARTI_COD", "R1");
        llene(n, "REPLICADO", "01");
        n.ds().setValue("MARC_COD", "M1");
        n.ds().setValue("ARTI_PESO", 2.5);
        // Saves through the companion path because F2 would move on to the next article, and this
        // one is needed again for the update.
        QVERIFY(n.prepare_companero());
        // The subgroup was never given and must arrive as null, not as an empty text; the price
        // arrives as 0.
        QCOMPARE(otra.select("SELECT ARTI_DES, GRUP_COD, MARC_COD, SUBG_COD, ARTI_PESO, ARTI_PRECIO FROM ARTICULO WHERE ARTI_COD = 'R1'"),
                 (QList<QVariantList>{{"REPLICADO", "01", "M1", QVariant(), 2.5, 0.0}}));
        n.reabra();
        n.ds().setValue("ARTI_DES", "REPLICADO OTRA VEZ");
        QVERIFY(n.grabe_y_publique());
        QCOMPARE(otra.select("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'R1'"), (QList<QVariantList>{{"REPLICADO OTRA VEZ"}}));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO").toInt(), 0);
        otra.disconnect();
        config("REPLICAR CAMBIOS EN ARTICULOS", "NO");
    }

    void productBody()
    {
        TTienda::Producto p;
        p.codigo = "P1";
        // The inch sign is a double quote and must be escaped in the JSON; the accent in the brand
        // checks the encoding.
        p.descripcion = QStringLiteral("Tubo 1/2\" PVC");
        p.grupo = "PLOMERIA";
        p.marca = "Acmé";
        p.exist = "B";
        QCOMPARE(TTienda::cuerpo_producto(p), golden("producto_nuevo.json"));
        // With N the inventory field must be a bare null without quotes. The body is then parsed
        // as well, since finding a piece of text does not prove the whole is valid JSON.
        p.exist = "N";
        const QByteArray sin = TTienda::cuerpo_producto(p);
        QVERIFY(sin.contains("\"inventory_management\": null\r\n"));
        QJsonParseError e;
        QJsonDocument::fromJson(sin, &e);
        QCOMPARE(e.error, QJsonParseError::NoError);
        // The price is written with two decimals, 1500 as 1500.00, and the variant id as a number
        // without quotes.
        QCOMPARE(TTienda::cuerpo_precio("808950810", 1500),
                 QByteArray("{ \"variant\": {\r\n    \"id\": 808950810,\r\n    \"price\": 1500.00\r\n   }\r\n}"));
    }

    // F2 creates the store product (the address "https://" key "." setting) and stores its ids;
    // a refusal says "Error:" with the answer and stores nothing; the key never reaches the log.
    void storeProduct()
    {
        config("API KEY SHOPIFY", "127.0.0");
        config("URL WEBSERVICE SHOPIFY", QStringLiteral("1:%1/api/").arg(server->port()));
        // A warehouse address would take the article away from the store, so it must be empty
        // here.
        config("URL WEBSERVICE WMS", "");
        server->clearRequests();
        // The product's id goes to ARTI_IDTIENDA and the id inside variants to ARTI_IDVARIANT.
        server->answer(201, "{\"product\":{\"id\":632910392,\"title\":\"x\",\"variants\":[{\"id\":808950810,\"sku\":\"S1\"}]}}");
        TNuevoarti n;
        n.ds().setValue("ARTI_COD", "S1");
        llene(n, "EN TIENDA", "01");
        QVERIFY(n.grabe_y_publique());
        QVERIFY(dialogs->texts().isEmpty());
        const auto reqs = server->requests();
        QCOMPARE(reqs.size(), 1);
        QVERIFY(reqs[0].requestLine.contains(" /api/products.json "));
        QCOMPARE(dm->Velmora.selectRow("SELECT ARTI_IDTIENDA, ARTI_IDVARIANT FROM ARTICULO WHERE ARTI_COD = 'S1'"),
                 (QVariantList{"632910392", "808950810"}));

        server->answer(500, "{\"errors\":\"boom\"}");
        n.ds().setValue("ARTI_COD", "S2");
        llene(n, "RECHAZADO", "01");
        // The save still succeeds: a refusal by the store is reported but does not undo the
        // article.
        QVERIFY(n.grabe_y_publique());
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Error:{\"errors\":\"boom\"}"));
        QCOMPARE(dm->Velmora.selectRow("SELECT ARTI_DES, ARTI_IDTIENDA FROM ARTICULO WHERE ARTI_COD = 'S2'"),
                 (QVariantList{"RECHAZADO", QVariant()}));

        // Garbage and a server whose certificate is not trusted: said, saved, no id, and the
        // next article is sent again.
        server->answer(200, "<html>no</html>", "text/html");
        // The 200 status is not enough: an answer without a product in it is reported like a
        // refusal.
        dialogs->clear();
        n.ds().setValue("ARTI_COD", "S3");
        llene(n, "BASURA", "01");
        QVERIFY(n.grabe_y_publique());
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Error:<html>no</html>"));
        QVERIFY(dm->Velmora.scalar("SELECT ARTI_IDTIENDA FROM ARTICULO WHERE ARTI_COD = 'S3'").isNull());
        {
            // This authority is not in the client's bundle, so the connection ends during the TLS
            // handshake. That is why no request reaches the server, while the article is saved all
            // the same.
            TestCa otra;
            TestHttpsServer falso(otra);
            config("URL WEBSERVICE SHOPIFY", QStringLiteral("1:%1/api/").arg(falso.port()));
            dialogs->clear();
            n.ds().setValue("ARTI_COD", "S4");
            llene(n, "SIN CONFIANZA", "01");
            QVERIFY(n.grabe_y_publique());
            QVERIFY(dialogs->texts().value(0).startsWith(QStringLiteral("Error:")));
            QVERIFY(falso.requests().isEmpty());
            QCOMPARE(dm->Velmora.selectRow("SELECT ARTI_DES, ARTI_IDTIENDA FROM ARTICULO WHERE ARTI_COD = 'S4'"),
                     (QVariantList{"SIN CONFIANZA", QVariant()}));
        }
        // The second server is gone with its block, so the address goes back to the first one.
        config("URL WEBSERVICE SHOPIFY", QStringLiteral("1:%1/api/").arg(server->port()));
        // A store that answers after the time-out: said, saved, no id; the next article is
        // created there again.
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("1"));
        // A valid answer with ids, delayed by 3 against a time-out of 1: the client gives up
        // first, so ids 5 and 6 must not be stored.
        TestHttpsServer::Answer lento;
        lento.status = 201;
        lento.body = "{\"product\":{\"id\":5,\"variants\":[{\"id\":6,\"sku\":\"S5\"}]}}";
        lento.delay = 3;
        server->setAnswers({lento});
        dialogs->clear();
        n.ds().setValue("ARTI_COD", "S5");
        llene(n, "LENTO", "01");
        QVERIFY(n.grabe_y_publique());
        QVERIFY(dialogs->texts().value(0).startsWith(QStringLiteral("Error:")));
        QCOMPARE(dm->Velmora.selectRow("SELECT ARTI_DES, ARTI_IDTIENDA FROM ARTICULO WHERE ARTI_COD = 'S5'"),
                 (QVariantList{"LENTO", QVariant()}));
        // Without this the short time-out would also apply to the requests that follow.
        env->removeSetting(HttpClient::timeoutKey());
        // Drops what the late answer's request left behind, so the count of 1 below belongs to S6
        // alone.
        server->clearRequests();
        server->answer(201, "{\"product\":{\"id\":7,\"variants\":[{\"id\":8,\"sku\":\"S6\"}]}}");
        dialogs->clear();
        n.ds().setValue("ARTI_COD", "S6");
        llene(n, "SIGUIENTE", "01");
        QVERIFY(n.grabe_y_publique());
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(dm->Velmora.selectRow("SELECT ARTI_IDTIENDA, ARTI_IDVARIANT FROM ARTICULO WHERE ARTI_COD = 'S6'"),
                 (QVariantList{"7", "8"}));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO").toInt(), 0);

        // The price of the store's list to the variant, with the override header.
        config("CODIGO DE LISTA DE PRECIOS PARA SHOPIFY", "1");
        server->clearRequests();
        server->answer(200, "{\"variant\":{\"id\":808950810,\"price\":\"1500.00\"}}");
        dialogs->clear();
        // The store's list is 1 and only list 2 has a price here, so nothing is sent. The next
        // call includes list 1 and makes the single request counted below.
        QCOMPARE(TTienda::actualice_precio("S1", {{2, 900.0}}), TTienda::Resultado::Omitido);
        QCOMPARE(TTienda::actualice_precio("S1", {{1, 1500.0}, {2, 900.0}}), TTienda::Resultado::Actualizado);
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Precio correctamente actualizado en Shopify con ID 808950810"));
        const auto p = server->requests();
        QCOMPARE(p.size(), 1);
        // The variant id in the address is the one stored when S1 was created above, so this part
        // depends on that save.
        QVERIFY(p[0].requestLine.contains(" /api/variants/808950810.json "));
        QCOMPARE(p[0].header("X-HTTP-Method-Override"), QStringLiteral("PUT"));
        QVERIFY(p[0].body.contains("\"price\": 1500.00"));

        QFile log(env->appDir() + QStringLiteral("/Inventario/LOGRESTSHOP.TXT"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray texto = log.readAll();
        // These two texts prove that the log was written; without them the check for the key would
        // also pass on an empty file.
        QVERIFY(texto.contains("Crear articulo S1"));
        QVERIFY(texto.contains("Actualizar precio S1"));
        // The key is the start of the host, so logging the full address would reveal it too.
        QVERIFY(!texto.contains("127.0.0"));
        config("API KEY SHOPIFY", "");
    }

    // With the warehouse-management address the article goes there and not to the store; an
    // address with one "|" sends nothing.
    void warehouseService()
    {
        // The store is fully configured on purpose: the one request to /wms then shows that the
        // warehouse address takes precedence.
        config("API KEY SHOPIFY", "127.0.0");
        config("URL WEBSERVICE SHOPIFY", QStringLiteral("1:%1/api/").arg(server->port()));
        // Three parts split by "|": address, user and password.
        config("URL WEBSERVICE WMS", server->url("/wms") + "|usuario|clave");
        server->clearRequests();
        server->answer(200, "<respuesta><estado>OK</estado></respuesta>", "text/xml");
        TNuevoarti n;
        n.ds().setValue("ARTI_COD", "W1");
        llene(n, "AL WMS", "01");
        QVERIFY(n.grabe_y_publique());
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Articulo correctamente actualizado en WMS"));
        const auto reqs = server->requests();
        QCOMPARE(reqs.size(), 1);
        QVERIFY(reqs[0].requestLine.contains(" /wms "));
        QCOMPARE(reqs[0].header("Content-Type"), QStringLiteral("application/json"));
        server->clearRequests();
        dialogs->clear();
        // With only two parts nothing is sent or said, and the store is not used instead even
        // though its key is set. The article is saved as usual.
        config("URL WEBSERVICE WMS", server->url("/wms") + "|usuario");
        n.ds().setValue("ARTI_COD", "W2");
        llene(n, "SIN WMS", "01");
        QVERIFY(n.grabe_y_publique());
        QVERIFY(server->requests().isEmpty());
        QVERIFY(dialogs->texts().isEmpty());
        config("URL WEBSERVICE WMS", "");
        config("API KEY SHOPIFY", "");
    }

    // The window: the group list proposes the code, F2 saves and starts the next article, the
    // panels close with Esc and the window stays; a refused composition access only says so.
    void window()
    {
        config("CODIFICAR CON NUMERACION CONSECUTIVA", "GRUPO");
        config("NUMERO DE CARACTERES DEL CODIGO CONSECUTIVO AUTOMATICO", "4");
        TFNuevoarti w;
        w.show();
        auto *codigo = qobject_cast<QLineEdit *>(w.campo("ARTI_COD"));
        QVERIFY(codigo && codigo->isReadOnly());
        QCOMPARE(codigo->focusPolicy(), Qt::NoFocus); // typing cannot land in the given code
        auto *grupo = qobject_cast<QComboBox *>(w.campo("GRUP_COD"));
        const int i = grupo->findData("03");
        // findData gives -1 when the group is not in the list; position 0 is not accepted either.
        QVERIFY(i > 0);
        grupo->setCurrentIndex(i);
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test
        // emits it by hand.
        emit grupo->activated(i);
        QCOMPARE(codigo->text(), QStringLiteral("030001"));
        auto *des = qobject_cast<QLineEdit *>(w.campo("ARTI_DES"));
        des->setText("DESDE LA VENTANA");
        auto *maximo = qobject_cast<QLineEdit *>(w.campo("ARTI_MAX"));
        maximo->setText("12x");
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(!dialogs->texts().isEmpty()); // the bad number is said, nothing saved
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = '030001'").toInt(), 0);
        // The text is made with the current locale, so the decimal sign is the one the user would
        // type.
        maximo->setText(QLocale().toString(12.5));
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(dm->Velmora.scalar("SELECT ARTI_MAX FROM ARTICULO WHERE ARTI_COD = '030001'").toDouble(), 12.5);
        // The window is now on the next article; in group mode its code stays empty until a group
        // is chosen.
        QVERIFY(codigo->text().isEmpty());
        QVERIFY(des->text().isEmpty());

        w.Url();
        QVERIFY(w.panel_url()->isVisible());
        // The key goes to the window, not to the panel: with a panel open, Esc must close that
        // panel and leave the window visible.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.panel_url()->isVisible());
        QVERIFY(w.isVisible());
        w.Sucursal();
        QVERIFY(w.panel_sucursal()->isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.panel_sucursal()->isVisible());
        QVERIFY(w.isVisible());
        config("CODIFICAR CON NUMERACION CONSECUTIVA", "NO");
    }
};

// The window case needs the application object this macro creates. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TstNuevoarti)
#include "tst_nuevoarti.moc"
