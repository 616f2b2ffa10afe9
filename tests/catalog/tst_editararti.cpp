// The article change on real databases: the store product bodies against golden files, the
// store exchange with a stand-in server (create, refusal), the replicated update with a company
// that lacks the article, the medicine data that refuse the save, the neighbours, the
// specifications, and the window's fields, panels, lookups' catalog buttons and container search.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "catalog/dmart.h"
#include "catalog/editararti.h"
#include "catalog/tienda.h"
#include "catalog/ui/editararti.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/httpclient.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/ventanas.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace testservers;

class TstEditararti : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Built from the certificate authority above and declared after it, so that member
    // destruction, which runs in reverse order, takes the server down first.
    std::unique_ptr<TestHttpsServer> server;

    // Writes one setting of the INVENTARIO module and makes it visible to the running application.
    // The row outlives the test that wrote it, so a slot that turns a behaviour on has to turn it
    // off again.
    void config(const char *cat, const char *prop, const QString &valor)
    {
        // The three matching columns form the key: a second call for the same setting overwrites
        // its value instead of adding a row. The column list is left out, so the values must
        // follow the table's column order.
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES ('INVENTARIO', ?, ?, ?) "
                        "MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)",
                        {QString::fromUtf8(cat), QString::fromUtf8(prop), valor});
        // The row was written directly by SQL, so the configuration has to be loaded again before
        // the code under test works with the new value.
        dm->cargue_configuracion();
    }
    // Returns the expected body with outer whitespace trimmed, so a final newline in the data file
    // does not count as a difference. A file that cannot be opened gives "missing" and its name,
    // which makes the comparison fail with a readable cause.
    static QByteArray golden(const char *nombre)
    {
        QFile f(QStringLiteral(VELMORA_TEST_SUPPORT_DIR "/../catalog/datos/") + QString::fromLatin1(nombre));
        if (!f.open(QIODevice::ReadOnly)) return "missing " + QByteArray(nombre);
        return f.readAll().trimmed();
    }

private slots:
    // Prepares what the slots share. The order matters: the certificate authority comes before the
    // server that needs it, and the second company's database is copied before the application
    // starts and before T1 is inserted.
    void initTestCase()
    {
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        env = std::make_unique<TestEnv>(10);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        QVERIFY(QDir().mkpath(env->location() + "/datos/02"));
        // Company 02 starts as a copy of 01 and therefore has the same demo articles. T1 is
        // inserted further down, after this copy, and that is why replicatedUpdate() finds it
        // lacking there.
        QVERIFY(QFile::copy(env->companyDb("01"), env->companyDb("02")));
        arranque(QStringLiteral("ADMIN"), 0, ModuloArticulos);
        // The names here and below carry double quotes, an ampersand, an accented letter and angle
        // brackets, so the product bodies have to encode each of them correctly to match the
        // golden files.
        env->companySql("UPDATE OR INSERT INTO GRUPO (GRUP_COD, GRUP_NOM) VALUES ('G9', 'Herramientas \"pro\"') MATCHING (GRUP_COD)");
        env->companySql("UPDATE OR INSERT INTO SUBGRUPO (GRUP_COD, SUBG_COD, SUBG_NOM) VALUES ('G9', 'S1', 'Llaves & dados') "
                        "MATCHING (GRUP_COD, SUBG_COD)");
        env->companySql("UPDATE OR INSERT INTO MARCAS (MARC_COD, MARC_NOM) VALUES ('M9', 'Acmé') MATCHING (MARC_COD)");
        env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, SUBG_COD, MARC_COD, ARTI_EXIST) "
                        "VALUES ('T1', 'Llave 3/8\" <inox>', 'UND', 'G9', 'S1', 'M9', 'N')");
    }
    // Runs before each test so that the dialog texts, the scripted answers and the recorded
    // requests belong to that test alone. Settings and database rows are not reset here.
    void init()
    {
        dialogs->clear();
        dialogs->answers.clear();
        server->clearRequests();
    }
    void cleanupTestCase()
    {
        cierre_entorno();
        server.reset();
    }

    // Compares whole bodies byte for byte, so a change in field order, spacing or escaping fails
    // as well as a wrong value. It runs before storeExchange(), while T1 still has no store ids.
    void productBodies()
    {
        TTienda::Producto p = TTienda::lea("T1");
        QCOMPARE(TTienda::cuerpo(p, false), golden("producto_sin_fotos.json"));
        // Covers plain bytes, an empty photo between two others, and bytes that are not valid
        // text. The golden file fixes how each of the three must appear.
        p.fotos = {QByteArray("abc"), QByteArray(), QByteArray("\x01\x02\xff", 3)};
        QCOMPARE(TTienda::cuerpo(p, false), golden("producto_tres_fotos.json"));
        // The same product becomes an update: the photos go, a store id is set, and the second
        // argument turns to true. Nothing is written to the database, so T1 itself stays
        // unpublished.
        p.fotos.clear();
        p.idtienda = QStringLiteral("8812");
        p.exist = QStringLiteral("B");
        QCOMPARE(TTienda::cuerpo(p, true), golden("producto_actualizacion.json"));
    }

    void storeExchange()
    {
        // The store address is composed as https:// + credential + "." + setting.
        config("ARTICULOS", "API KEY SHOPIFY", "127.0.0");
        config("ARTICULOS", "URL WEBSERVICE SHOPIFY", QStringLiteral("1:%1/admin/").arg(server->port()));
        // On a refusal the reply body is shown as it came, after "Error:", and the article keeps
        // an empty store id, so the next call still treats it as new and tries to create it.
        server->answer(500, "{\"errors\":\"boom\"}", QStringLiteral("application/json"));
        QCOMPARE(TTienda::publique("T1", false), TTienda::Resultado::Error);
        QCOMPARE(dialogs->texts(), QStringList{"Error:{\"errors\":\"boom\"}"});
        QVERIFY(fdm->Velmora.scalar("SELECT ARTI_IDTIENDA FROM ARTICULO WHERE ARTI_COD = 'T1'").toString().isEmpty());

        dialogs->clear();
        server->clearRequests();
        // The reply holds two ids that must not be mixed up: the product's 632910392 goes to
        // ARTI_IDTIENDA, and the 808950810 of its variant goes to ARTI_IDVARIANT. The message to
        // the user quotes the variant's.
        server->answer(201, "{\"product\":{\"id\":632910392,\"title\":\"x\",\"variants\":[{\"id\":808950810,\"sku\":\"T1\"}]}}",
                       QStringLiteral("application/json"));
        QCOMPARE(TTienda::publique("T1", false), TTienda::Resultado::Creado);
        QCOMPARE(dialogs->texts(), QStringList{"Articulo correctamente creado en Shopify con ID 808950810"});
        const auto ids = fdm->Velmora.selectRow("SELECT ARTI_IDTIENDA, ARTI_IDVARIANT FROM ARTICULO WHERE ARTI_COD = 'T1'");
        QCOMPARE(ids, (QVariantList{"632910392", "808950810"}));
        const auto reqs = server->requests();
        QCOMPARE(reqs.size(), 1);
        QVERIFY(reqs[0].requestLine.contains("/admin/products.json"));
        // Nothing changed: an article already in the store is not sent again.
        server->clearRequests();
        QCOMPARE(TTienda::publique("T1", false), TTienda::Resultado::Omitido);
        QVERIFY(server->requests().isEmpty());
        config("ARTICULOS", "API KEY SHOPIFY", "");
    }

    // Checks that one refused article does not stop the run. Of the three codes, A000001 fails at
    // its first request, A000002 causes no request, and T1 completes, so the result counts one
    // updated article.
    void stockPushGoesOnWithTheNextArticle()
    {
        config("ARTICULOS", "API KEY SHOPIFY", "127.0.0");
        config("ARTICULOS", "URL WEBSERVICE SHOPIFY", QStringLiteral("1:%1/admin/").arg(server->port()));
        config("ARTICULOS", "CODIGO DE BODEGA PARA PUBLICAR EXISTENCIAS SHOPIFY", "01");
        env->companySql("UPDATE ARTICULO SET ARTI_IDVARIANT = '55' WHERE ARTI_COD = 'A000001'");
        env->companySql("UPDATE ARTICULO SET ARTI_IDVARIANT = '808950810' WHERE ARTI_COD = 'T1'");
        // Builds one scripted reply from a status and a body. The server hands the replies out in
        // request order, so the list has to mirror the exact sequence of calls.
        auto respuesta = [](int status, const QByteArray &body) {
            TestHttpsServer::Answer a;
            a.status = status;
            a.body = body;
            return a;
        };
        // The first article's variant is refused; the second goes through its three steps.
        server->setAnswers({respuesta(500, "malo"), respuesta(200, "{\"variant\":{\"id\":808950810,\"inventory_item_id\":777,\"sku\":\"T1\"}}"),
                            respuesta(200, "{\"locations\":[{\"id\":42,\"name\":\"Bodega\"}]}"), respuesta(200, "{}")});
        // The selection is by code range and still includes A000002, which has no variant; it is
        // sincronice() that passes over it.
        const QStringList codigos = TTienda::seleccion("A000001", "A000002", "", "", "", "", "", "");
        QCOMPARE(codigos, (QStringList{"A000001", "A000002"}));
        QCOMPARE(TTienda::sincronice({"A000001", "A000002", "T1"}), 1); // A000002 has no variant: skipped
        QCOMPARE(dialogs->texts(), (QStringList{"Error:malo", "Existencia correctamente actualizada en Shopify"}));
        const auto reqs = server->requests();
        // One request for the refused A000001 plus three for T1: read the variant, read the
        // locations, set the level. A request for A000002 would shift the replies and raise this
        // count.
        QCOMPARE(reqs.size(), 4);
        QVERIFY(reqs[0].requestLine.startsWith("GET /admin/variants/55.json"));
        QVERIFY(reqs[2].requestLine.startsWith("GET /admin/locations.json"));
        QVERIFY(reqs[3].requestLine.startsWith("POST /admin/inventory_levels/set.json"));
        // Each number comes from an earlier step: 777 is the inventory item in the variant reply,
        // 42 the location in the locations reply, and 0 the stock of T1 in warehouse 01.
        QCOMPARE(reqs[3].body, QByteArray("{\"location_id\":42,\"inventory_item_id\":777,\"available\":0}"));
        // The store credential never reaches the log.
        QFile log(env->appDir() + QStringLiteral("/Inventario/LOGRESTSHOP.TXT"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray texto = log.readAll();
        QVERIFY(texto.contains("Actualizar existencia T1"));
        QVERIFY(!texto.contains("127.0.0.1"));
        config("ARTICULOS", "API KEY SHOPIFY", "");
    }

    // Saves in company 01 and reads the outcome in company 02 through a connection of its own, so
    // the checks do not depend on what the replication code reports.
    void replicatedUpdate()
    {
        config("ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", "SI");
        config("ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", "SYSDBA");
        // The other companies are switched off first, so 02 is the single target and the queue
        // checked at the end can hold one row only.
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_ACTIVA = 'N'");
        env->companySql("UPDATE OR INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES "
                        "('02', 'COMPANIA NORTE', ?, 'S') MATCHING (RPCO_COD)", {env->location()});
        FbConnection otra("otra");
        otra.setDatabase(env->companyDb("02"));
        otra.setUser("SYSDBA");
        otra.connect();
        // Gives the remote article a subgroup and a price that differ from the local ones; without
        // that, an unwanted overwrite could go unnoticed.
        otra.execute("UPDATE ARTICULO SET SUBG_COD = 'ZZ', ARTI_PRECIO = 5 WHERE ARTI_COD = 'A000002'");

        // Present there: updated; an empty subgroup here leaves theirs alone; the price only by its key.
        TEditararti e;
        QVERIFY(e.cargue("A000002"));
        e.CArticulo().setValue("ARTI_DES", QStringLiteral("DESCRIPCION NUEVA"));
        e.CArticulo().setValue("SUBG_COD", QVariant());
        e.CArticulo().setValue("ARTI_PRECIO", 999.0);
        QCOMPARE(e.grabe(), TEditararti::Grabado::Hecho);
        // Reads the remote row afresh on each call. An article that does not exist there gives an
        // empty list, which the check on T1 relies on.
        auto remoto = [&](const char *c) {
            return otra.selectRow("SELECT ARTI_DES, SUBG_COD, ARTI_PRECIO FROM ARTICULO WHERE ARTI_COD = ?", {QString::fromLatin1(c)});
        };
        QCOMPARE(remoto("A000002").value(0).toString(), QStringLiteral("DESCRIPCION NUEVA"));
        QCOMPARE(remoto("A000002").value(1).toString().trimmed(), QStringLiteral("ZZ"));
        QCOMPARE(remoto("A000002").value(2).toDouble(), 5.0);
        // With this setting on, the same article is loaded and saved with no further edit, and the
        // remote price moves from 5 to 999. A save therefore replicates the article even when no
        // field was touched after loading.
        config("ARTICULOS", "INCLUIR PRECIO MINIMO EN LA REPLICACION DEL ARTICULO", "SI");
        QVERIFY(e.cargue("A000002"));
        QCOMPARE(e.grabe(), TEditararti::Grabado::Hecho);
        QCOMPARE(remoto("A000002").value(2).toDouble(), 999.0);

        // Missing there: nothing is created, the company is queued with "A" and named.
        dialogs->clear();
        QVERIFY(e.cargue("T1"));
        // The local save still counts as done when the other company lacks the article; the gap is
        // reported by a message and a queue row, not by the result.
        QCOMPARE(e.grabe(), TEditararti::Grabado::Hecho);
        QVERIFY(remoto("T1").isEmpty());
        QCOMPARE(dialogs->texts(), QStringList{"El artículo T1 no existe en COMPANIA NORTE; quedó pendiente de replicar."});
        const auto cola = fdm->Velmora.select("SELECT RPAE_CIA, RPAE_TIPO, ARTI_COD FROM REPLICA_ARTICULO_ESTADO");
        QCOMPARE(cola.size(), 1);
        QCOMPARE(cola[0], (QVariantList{"02", "A", "T1"}));
        otra.disconnect();
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        // Later slots save articles too, and with replication left on those saves would also reach
        // company 02.
        config("ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", "NO");
    }

    // A registration number without its companion data blocks the whole save, including the
    // unrelated description. The edits stay in the loaded article, so filling in the missing
    // fields and saving again stores that same description, whatever its wording suggests.
    void medicineDataRefuseTheSave()
    {
        config("ARTICULOS", "DATOS DE CONTROL DE MEDICAMENTOS OBLIGATORIOS", "SI");
        TEditararti e;
        QVERIFY(e.cargue("A000003"));
        e.CArticulo().setValue("ARTI_INVIMA", QStringLiteral("INV-1"));
        e.CArticulo().setValue("ARTI_DES", QStringLiteral("NO DEBE GRABARSE"));
        QCOMPARE(e.grabe(), TEditararti::Grabado::Rechazado);
        QCOMPARE(dialogs->texts(), QStringList{"Debe indicar el nivel de riesgo"});
        QVERIFY(fdm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000003'").toString() != "NO DEBE GRABARSE");
        e.CArticulo().setValue("ARTI_NIVRIES", 2);
        e.CArticulo().setValue("ARTI_INVRIES", QStringLiteral("R"));
        e.CArticulo().setValue("ARTI_CODATC", QStringLiteral("N02"));
        QCOMPARE(e.grabe(), TEditararti::Grabado::Hecho);
        QCOMPARE(fdm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000003'").toString(),
                 QStringLiteral("NO DEBE GRABARSE"));
        config("ARTICULOS", "DATOS DE CONTROL DE MEDICAMENTOS OBLIGATORIOS", "NO");
    }

    // Neighbours follow the order held in fdm, so it is fixed to code order first. A failed load
    // reports the code and leaves the previous article in place, and asking past the last code
    // gives an empty string.
    void neighboursAndUnknownCode()
    {
        fdm->orden_articulos = QStringLiteral("CODIGO");
        TEditararti e;
        QVERIFY(e.cargue("A000002"));
        QCOMPARE(e.vecino(true), QStringLiteral("A000003"));
        QCOMPARE(e.vecino(false), QStringLiteral("A000001"));
        QVERIFY(!e.cargue("NO-EXISTE"));
        QCOMPARE(dialogs->texts(), QStringList{"Código NO-EXISTE no encontrado"});
        QCOMPARE(e.codigo(), QStringLiteral("A000002"));
        // The last code is read from the table because T1 was added to the demo articles and a
        // fixed code could stop being the last.
        const QString ultimo = fdm->Velmora.scalar("SELECT MAX(ARTI_COD) FROM ARTICULO").toString().trimmed();
        QVERIFY(e.cargue(ultimo));
        QVERIFY(e.vecino(true).isEmpty());
    }

    // Each list is written as a whole, so passing an empty one removes what was stored. The second
    // argument of grabe_bodegas() lands in ARTI_BODCMP, and an empty one is kept as NULL, not as
    // an empty text.
    void warehousesBranchesAndQuickSearch()
    {
        TEditararti e;
        QVERIFY(e.cargue("A000006"));
        QVERIFY(e.grabe_bodegas({{"01", 0}}, "01"));
        QCOMPARE(e.bodegas(), (QList<QPair<QString, int>>{{"01", 0}}));
        QCOMPARE(fdm->Velmora.scalar("SELECT ARTI_BODCMP FROM ARTICULO WHERE ARTI_COD = 'A000006'").toString().trimmed(),
                 QStringLiteral("01"));
        QVERIFY(e.grabe_bodegas({}, ""));
        QVERIFY(e.bodegas().isEmpty());
        QVERIFY(fdm->Velmora.scalar("SELECT ARTI_BODCMP FROM ARTICULO WHERE ARTI_COD = 'A000006'").isNull());
        QVERIFY(e.grabe_sucursales({0}));
        QCOMPARE(e.sucursales(), QList<int>{0});
        QVERIFY(e.grabe_sucursales({}));
        QVERIFY(e.sucursales().isEmpty());
        // The first description after the text, or nothing past the last.
        const QString primero = fdm->Velmora.scalar("SELECT FIRST 1 ARTI_COD FROM ARTICULO ORDER BY ARTI_DES, ARTI_COD").toString().trimmed();
        QCOMPARE(TEditararti::despues_de(""), primero);
        QVERIFY(TEditararti::despues_de(QStringLiteral("\xff\xff")).isEmpty());
    }

    void windowAsksBeforeDroppingEdits()
    {
        // The window takes its first article from this shared variable while it is being built and
        // empties it, so a window opened later does not pick up the same code.
        fdm->articulo_seleccionado = QStringLiteral("A000004");
        TFEditararti w;
        QVERIFY(fdm->articulo_seleccionado.isEmpty());
        QCOMPARE(w.codigo()->text(), QStringLiteral("A000004"));
        QVERIFY(!w.cambios());
        auto *des = qobject_cast<QLineEdit *>(w.campo("ARTI_DES"));
        des->setText(QStringLiteral("EDITADO SIN GRABAR"));
        QVERIFY(w.cambios());
        // Typing another code asks; "No" discards and loads it.
        dialogs->answers = {DialogService::No};
        // Setting the text from code does not emit editingFinished, so the signal is sent by hand.
        // The answer must be queued before that, because the question is asked while the signal is
        // being handled.
        w.codigo()->setText(QStringLiteral("A000005"));
        emit w.codigo()->editingFinished();
        QCOMPARE(dialogs->texts(), QStringList{"El artículo A000004 tiene cambios sin grabar. ¿Desea grabarlos?"});
        QCOMPARE(w.core().codigo(), QStringLiteral("A000005"));
        QVERIFY(fdm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000004'").toString() != "EDITADO SIN GRABAR");
        // "Yes" saves before leaving.
        dialogs->clear();
        // A000005 is loaded by now and the field widget is the same one, so this edit belongs to
        // A000005. Answering "Yes" must store it there before A000004 replaces it in the window.
        des->setText(QStringLiteral("EDITADO Y GRABADO"));
        dialogs->answers = {DialogService::Yes};
        w.codigo()->setText(QStringLiteral("A000004"));
        emit w.codigo()->editingFinished();
        QCOMPARE(fdm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000005'").toString(),
                 QStringLiteral("EDITADO Y GRABADO"));
        QCOMPARE(w.core().codigo(), QStringLiteral("A000004"));
    }

    void specificationsWrittenAsAWhole()
    {
        TEditararti e;
        QVERIFY(e.cargue("A000007"));
        QCOMPARE(e.ultimo_item_especificacion(), 0);
        // Each row gives id, item number, name, type and options. An id of 0 marks a row not
        // stored yet, which receives its real id on saving.
        QVERIFY(e.grabe_especificaciones({{0, 1, "Color", 3, "Rojo,Azul"}, {0, 2, "Peso", 1, ""}}));
        QList<TEditararti::Especificacion> l = e.especificaciones();
        QCOMPARE(l.size(), 2);
        QVERIFY(l[0].id > 0 && l[1].id > 0 && l[0].id != l[1].id); // ids from CAMBIE_ID_ESPEC
        QCOMPARE(l[0].opciones, QStringLiteral("Rojo,Azul"));
        QCOMPARE(e.ultimo_item_especificacion(), 2);
        // A changed row keeps its id, a row left out is removed, a new one takes a new id.
        const int color = l[0].id, peso = l[1].id;
        // The list handed back is the complete new state: "Color" is renamed under its id, "Peso"
        // is removed by being left out, and "Talla" comes in with id 0 as item 3.
        l[0].nombre = QStringLiteral("Color principal");
        l.removeAt(1);
        l.append({0, 3, "Talla", 2, ""});
        QVERIFY(e.grabe_especificaciones(l));
        const QList<TEditararti::Especificacion> r = e.especificaciones();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].id, color);
        QCOMPARE(r[0].nombre, QStringLiteral("Color principal"));
        QCOMPARE(r[1].item, 3);
        QVERIFY(r[1].id != peso && r[1].id != color);
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO_ESPEC WHERE ARES_ID = ?", {peso}).toInt(), 0);
    }

    // Follows the window from rejected input to stored values. Each wrong value stops the save
    // with its own message, so it has to be corrected before the next check can be reached.
    void windowFieldsAndChecks()
    {
        fdm->articulo_seleccionado = QStringLiteral("A000008");
        TFEditararti w;
        auto edit = [&w](const char *c) { return qobject_cast<QLineEdit *>(w.campo(QString::fromLatin1(c))); };
        QVERIFY(edit("ARTI_FECHA")->isReadOnly());
        // Whole days, an inspection level, the URL and the expiry date are saved with the article.
        edit("ARTI_MINDIAS")->setText("2.5");
        QVERIFY(!w.Grabar());
        QCOMPARE(dialogs->texts(), QStringList{"'2.5' no es un número entero válido."});
        dialogs->clear();
        edit("ARTI_MINDIAS")->setText("5");
        // The text has the right shape but February has no day 31, so the check must validate the
        // calendar date and not only the pattern.
        edit("ARTI_INVIMAV")->setText("2026/02/31");
        QVERIFY(!w.Grabar());
        QCOMPARE(dialogs->texts(), QStringList{"'2026/02/31' no es una fecha válida (aaaa/mm/dd)."});
        dialogs->clear();
        edit("ARTI_INVIMAV")->setText("2026/03/10");
        // The ampersand and the single quotes must come back from the database unchanged, which
        // would fail if the value were pasted into the SQL text or escaped for display.
        edit("ARTI_URL")->setText("https://tienda.example/p?a=1&b='2'");
        auto *nivel = qobject_cast<QComboBox *>(w.campo("ARTI_NIVINS"));
        nivel->setCurrentText("C");
        QVERIFY(w.Grabar());
        const QVariantList r = fdm->Velmora.selectRow(
            "SELECT ARTI_MINDIAS, ARTI_NIVINS, ARTI_URL, ARTI_INVIMAV FROM ARTICULO WHERE ARTI_COD = 'A000008'");
        QCOMPARE(r[0].toInt(), 5);
        QCOMPARE(r[1].toString(), QStringLiteral("C"));
        QCOMPARE(r[2].toString(), QStringLiteral("https://tienda.example/p?a=1&b='2'"));
        QCOMPARE(r[3].toDate(), QDate(2026, 3, 10));
        QVERIFY(!w.cambios());

        // A new VAT rate: the warning when the article has movements, then the question.
        auto *iva = qobject_cast<QComboBox *>(w.campo("TAIV_COD"));
        // Picks an entry other than the current one so that the rate really changes: from index 1
        // it goes to 2, from anywhere else to 1. The list needs at least three entries for this.
        const int otra = iva->currentIndex() == 1 ? 2 : 1;
        iva->setCurrentIndex(otra);
        dialogs->answers = {DialogService::Yes};
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it to start the warning and the question.
        emit iva->activated(otra);
        QStringList esperados;
        // The warning is expected only when the article has movements, so the list follows the
        // demo data instead of assuming either case. The question comes after it in both.
        if (fdmart->tiene_movimiento("A000008"))
            esperados << "Advertencia. El artículo ya tiene movimientos. Los documentos previos no se actualizarán con este cambio.";
        esperados << "Desea actualizar los precios que tengan IVA incluído?";
        QCOMPARE(dialogs->texts(), esperados);
        QVERIFY(w.Grabar());
        // The "Yes" given to the price question is saved with the article as S in this column.
        QCOMPARE(fdm->Velmora.scalar("SELECT ARTI_CAMBPRECIVA FROM ARTICULO WHERE ARTI_COD = 'A000008'").toString(), QStringLiteral("S"));

        // "Generar bono de pago" brings the configured default into an empty bonus.
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = '2500' WHERE CONF_PROPIEDAD = 'VALOR PREDETERMINADO DEL BONO DE PAGO FACTURADO'");
        dm->cargue_configuracion();
        // The field must be empty for the default to be brought in. The first click fills in 2500
        // and the second one takes it out again.
        edit("ARTI_VALORBONO")->clear();
        w.generar_bono()->click();
        QCOMPARE(edit("ARTI_VALORBONO")->text(), QStringLiteral("2500"));
        w.generar_bono()->click();
        QVERIFY(edit("ARTI_VALORBONO")->text().isEmpty());
    }

    void windowPanelsCatalogButtonsAndContainer()
    {
        fdm->articulo_seleccionado = QStringLiteral("A000009");
        TFEditararti w;
        w.show();
        // Catalog windows open from their lookups; windows not built yet leave their button off.
        for (const char *c : {"GRUP_COD", "MARC_COD", "FABR_COD", "TAIV_COD", "ARTI_NIVINS"}) {
            auto *b = w.findChild<QToolButton *>(QStringLiteral("catalogo_") + QString::fromLatin1(c));
            QVERIFY2(b, c);
            // The button's tooltip carries the name of the window it opens, and that name is what
            // the availability check is asked about.
            QCOMPARE(b->isEnabled(), Ventanas::disponible(b->toolTip()));
        }
        QVERIFY(w.findChild<QToolButton *>("catalogo_MARC_COD")->isEnabled());
        for (const char *b : {"Alertas", "Documtos", "Preparacion", "Equivale"}) QVERIFY(w.findChild<QPushButton *>(b));

        // Specifications: the panel numbers a new row after the stored ones and applies them.
        TEditararti e;
        QVERIFY(e.cargue("A000009"));
        // Stored through a second core object after the window was built, so the panel has to read
        // the rows when it opens. The item number 4 leaves a gap on purpose: the next row must be
        // 5, one past the highest, and not 2, the row count.
        QVERIFY(e.grabe_especificaciones({{0, 4, "Material", 2, ""}}));
        w.findChild<QPushButton *>("Espec")->click();
        QVERIFY(!w.panel_especificaciones()->isHidden());
        QCOMPARE(w.tabla_especificaciones()->rowCount(), 1);
        w.findChild<QPushButton *>("AgregarEspec")->click();
        QCOMPARE(w.tabla_especificaciones()->item(1, 0)->text(), QStringLiteral("5"));
        w.tabla_especificaciones()->item(1, 1)->setText("Calibre");
        QVERIFY(!(w.tabla_especificaciones()->item(1, 3)->flags() & Qt::ItemIsEditable)); // options only for a list
        // The type list starts at 0 while stored types start at 1, so index 2 is saved as type 3,
        // the one that takes options. Choosing it is what makes the options cell editable.
        static_cast<QComboBox *>(w.tabla_especificaciones()->cellWidget(1, 2))->setCurrentIndex(2);
        QVERIFY(w.tabla_especificaciones()->item(1, 3)->flags() & Qt::ItemIsEditable);
        w.tabla_especificaciones()->item(1, 3)->setText("10,12,14");
        w.findChild<QPushButton *>("ContinuarEspec")->click();
        QVERIFY(w.panel_especificaciones()->isHidden());
        // Read through the other core object, so the rows must have reached the database and not
        // just the window's table.
        const QList<TEditararti::Especificacion> l = e.especificaciones();
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[1].nombre, QStringLiteral("Calibre"));
        QCOMPARE(l[1].tipo, 3);
        QCOMPARE(l[1].opciones, QStringLiteral("10,12,14"));

        // The URL panel shows and Esc hides it.
        w.findChild<QPushButton *>("URL")->click();
        QVERIFY(!w.panel_url()->isHidden());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent() delivers at once and does not take ownership, which is why an event on the
        // stack is allowed and the panel can be checked on the next line.
        QApplication::sendEvent(&w, &esc);
        QVERIFY(w.panel_url()->isHidden());

        // "Envase:": an unknown code is refused and cleared; "?" opens the search, whose choice
        // comes back into the field.
        auto *envase = qobject_cast<QLineEdit *>(w.campo("ARTI_ENVASE"));
        dialogs->clear();
        envase->setText("NO-EXISTE");
        emit envase->editingFinished();
        QCOMPARE(dialogs->texts(), QStringList{"No se encontró el articulo NO-EXISTE"});
        QVERIFY(envase->text().isEmpty());
        envase->setText("?");
        // The question mark is a command and not a code: it is wiped from the field and the search
        // opens as a separate top-level window, found below by its object name.
        emit envase->editingFinished();
        QVERIFY(envase->text().isEmpty());
        QWidget *busqueda = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("TFBuscarti")) busqueda = t;
        QVERIFY(busqueda);
        // Plays the part of the user's choice. The code is left in the shared variable before the
        // search is destroyed, since its closing is what makes the editor copy the code into the
        // field and empty the variable. The copied code counts as an unsaved change.
        fdm->articulo_seleccionado = QStringLiteral("A000001");
        delete busqueda; // the search closes after its choice
        QCOMPARE(envase->text(), QStringLiteral("A000001"));
        QVERIFY(fdm->articulo_seleccionado.isEmpty());
        QVERIFY(w.cambios());
    }
};

// Supplies main() with an application object, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstEditararti)
#include "tst_editararti.moc"
