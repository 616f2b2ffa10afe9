// An article's prices per list on real databases: the amounts with taxes, the percentage from a
// typed price, a list's percentages copied under the "Auto" rule, copy to all, the review, the
// save with its history row and audit, the store update and the mobile requests against a
// stand-in server, and the price history window.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "catalog/dmart.h"
#include "catalog/preciosart.h"
#include "catalog/ui/histprecios.h"
#include "catalog/ui/preciosart.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/httpclient.h"
#include "platform/tablagrafico.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace testservers;

// The slots share one database, one HTTPS server and the state each slot leaves behind, and Qt
// Test runs them in the order they are declared. initTestCase() creates article P1 and lists 71
// and 72; listChoiceAndCopy() saves both prices at 2000, review() raises 72 to 2222,
// storeAndMobile() expects 71 still at 2000, and history() counts the rows those saves wrote.
// Moving a slot or running one alone changes the numbers the later ones compare.
class TstPreciosart : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Built from the CA above and declared after it, so it is destroyed first.
    std::unique_ptr<TestHttpsServer> server;

    // Matches on module, category and property, so a second call for the same setting replaces its
    // value instead of adding a row. It then has dm load the configuration again, since writing
    // the table alone would leave dm with the earlier values.
    void config(const char *mod, const char *cat, const char *prop, const QString &valor)
    {
        // There is no column list, so the four values depend on the column order of CONFIGURACION.
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES (?, ?, ?, ?) MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)",
                        {QString::fromUtf8(mod), QString::fromUtf8(cat), QString::fromUtf8(prop), valor});
        dm->cargue_configuracion();
    }
    // Finds the row number of a list in the price data set. It returns -1 when the list has no
    // row, and the callers pass the result straight to rowValue() or setRecNo(), so they ask only
    // for lists that are already there.
    int fila(TPreciosart &p, int lista)
    {
        ClientDataSet &d = p.precios();
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.rowValue(r, d.fieldIndex("LIPR_COD")).toInt() == lista) return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        // The order matters: the server needs the CA, the setting with the CA file needs the
        // environment, and config() below uses dm, so it comes after arranque().
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        env = std::make_unique<TestEnv>(5);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        arranque(QStringLiteral("ADMIN"), 0, ModuloArticulos);
        // A date this far ahead keeps the separate control of negotiated costs from starting
        // during the tests.
        config("COMPRAS", "DOCUMENTOS", "FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION INDEPENDIENTE DEL COSTO FACTURADO",
               "2999/12/31");
        // An article without taxes whose minimum price is 1,000, and lists with margins.
        env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, TAIV_COD, ARTI_PRECIO, ARTI_CONSUMO) "
                        "VALUES ('P1', 'PRECIADO', 'UND', '01', 0, 1000, 0)");
        // List 71 has "Auto" on, 20 % profit and 1.5 commission, the values listChoiceAndCopy()
        // expects to find copied into a row. List 72 below is the manual one, with no percentages
        // of its own.
        env->companySql("UPDATE OR INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM, LIPR_UTIL, LIPR_MARGEN, LIPR_AUTO, LIPR_REDON, LIPR_COMI) "
                        "VALUES (71, 'AUTOMATICA', 20, 0, 'S', 0, 1.5) MATCHING (LIPR_COD)");
        env->companySql("UPDATE OR INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM, LIPR_AUTO, LIPR_REDON) VALUES (72, 'MANUAL', 'N', 0) "
                        "MATCHING (LIPR_COD)");
    }
    // Runs before each slot and each data row, so a test that counts messages sees only its own.
    void init() { dialogs->clear(); }
    void cleanupTestCase()
    {
        // The server and its CA are members of this class, so they are released later, with the
        // test object.
        cierre_entorno();
    }

    // iva and ultra are percentages, while consumo and bebidas are amounts added as they stand.
    // The isvta flag decides whether the last two sale taxes enter con_impuestos();
    // costo_con_impuestos() leaves them out in both cases.
    void amounts_data()
    {
        QTest::addColumn<double>("iva");
        QTest::addColumn<double>("consumo");
        QTest::addColumn<double>("bebidas");
        QTest::addColumn<double>("ultra");
        QTest::addColumn<bool>("isvta");
        QTest::addColumn<bool>("comoCosto");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("conImpuestos");
        QTest::addColumn<double>("costoImp");
        QTest::newRow("VAT alone") << 19.0 << 0.0 << 0.0 << 0.0 << false << false << 1000.0 << 1190.0 << 1190.0;
        // 1000 + 19 % (190) + 50 = 1240: the consumption tax is added after the VAT and does not
        // raise its base.
        QTest::newRow("VAT and consumption") << 19.0 << 50.0 << 0.0 << 0.0 << false << false << 1000.0 << 1240.0 << 1240.0;
        // With consumption as cost, the 50 is taken out of the price before the VAT: (1000 - 50) x
        // 1.19 + 50 = 1180.5.
        QTest::newRow("consumption as cost") << 19.0 << 50.0 << 0.0 << 0.0 << false << true << 1000.0 << 1180.5 << 1180.5;
        // 1000 + 190 + 50 + 30 + 10 % (100) = 1370 for the sale; the cost side stops at 1240.
        QTest::newRow("sale taxes") << 19.0 << 50.0 << 30.0 << 10.0 << true << false << 1000.0 << 1370.0 << 1240.0;
        // Both percentages work on 950 here: 950 + 180.5 + 50 + 30 + 95 = 1305.5.
        QTest::newRow("sale taxes, consumption as cost") << 19.0 << 50.0 << 30.0 << 10.0 << true << true << 1000.0 << 1305.5 << 1180.5;
        // 0.125 is exact in binary, so it is a true tie: rounding half to even gives 0.12, where
        // rounding half up would give 0.13.
        QTest::newRow("half to even") << 0.0 << 0.0 << 0.0 << 0.0 << false << false << 0.125 << 0.12 << 0.0;
    }
    void amounts()
    {
        QFETCH(double, iva);
        QFETCH(double, consumo);
        QFETCH(double, bebidas);
        QFETCH(double, ultra);
        QFETCH(bool, isvta);
        QFETCH(bool, comoCosto);
        QFETCH(double, precio);
        QFETCH(double, conImpuestos);
        QFETCH(double, costoImp);
        MontosArticulo m;
        m.iva = iva;
        m.consumo = consumo;
        m.bebidas = bebidas;
        m.ultraproc = ultra;
        m.isvta = isvta;
        m.consumo_costo = comoCosto;
        QCOMPARE(m.con_impuestos(precio), conImpuestos);
        QCOMPARE(m.costo_con_impuestos(precio), costoImp);
        // The way back is checked only where it can be exact. The 0.125 row is left out because
        // its 0.12 has already lost the third decimal, and the rows with consumption as cost are
        // not checked here.
        if (!comoCosto && precio > 1) QCOMPARE(m.sin_impuestos(conImpuestos), precio);
        // Profit is measured on the cost, 500 / 1000 = 50 %, and margin on the price, 500 / 1500 =
        // 33.33 % after rounding to two decimals. A zero cost gives a margin of 0, not 100.
        QCOMPARE(MontosArticulo::utilidad(1000, 1500), 50.0);
        QCOMPARE(MontosArticulo::margen(1000, 1500), 33.33);
        QCOMPARE(MontosArticulo::margen(0, 1500), 0.0);
    }

    // A typed price on a manual row gives the percentage the setting names.
    void percentageFromPrice()
    {
        // The same price is typed under both settings. Each one must fill its own column,
        // PRAR_UTIL or PRAR_MARGEN, from the same 1000 and 1500.
        for (const char *modo : {"UTILIDAD", "MARGEN"}) {
            config("FACTURACION", "ARTICULOS", "SUGERIR PRECIOS CON PORCENTAJE DE MARGEN O UTILIDAD", modo);
            config("FACTURACION", "ARTICULOS", "CALCULAR EL PORCENTAJE DE UTILIDAD/MARGEN AL DIGITAR PRECIO FIJO MANUAL", "SI");
            TPreciosart p("P1");
            // P1 has no taxes, so its minimum price with taxes is still 1000; that is the base of
            // both expected percentages.
            QCOMPARE(p.montos().con_impuestos(p.precio_minimo), 1000.0);
            ClientDataSet &d = p.precios();
            QVERIFY(d.edit());
            // The list goes in first: 72 is manual, so the price set next is taken as typed and
            // the percentage is worked out from it.
            d.setValue("LIPR_COD", 72);
            d.setValue("PRAR_FIJO", 1500.0);
            if (QByteArray(modo) == "UTILIDAD") QCOMPARE(d.value("PRAR_UTIL").toDouble(), 50.0);
            else QCOMPARE(d.value("PRAR_MARGEN").toDouble(), 33.33);
            // Nothing is posted, so the second setting starts again from an article without
            // prices.
            d.cancel();
        }
    }

    // A list whose "Auto" is on copies its percentages without a price, then turns "Auto" on;
    // the next percentage change suggests the price. Copy to all gives every list the default's.
    void listChoiceAndCopy()
    {
        // The general suggestion is switched off, so the price that appears further down comes
        // from the row's own "Auto" mark.
        config("FACTURACION", "ARTICULOS", "SUGERIR NUEVO PRECIO AL CAMBIAR PORCENTAJE DE UTILIDAD/MARGEN", "NO");
        env->companySql("DELETE FROM PRECIOS_ARTICULO WHERE ARTI_COD = 'P1'");
        TPreciosart p("P1");
        ClientDataSet &d = p.precios();
        // An article without prices still opens with one row, blank and ready to receive a list.
        QCOMPARE(d.recordCount(), 1);
        QVERIFY(d.edit());
        // Setting the list code alone fills the name, the percentages, the commission and "Auto".
        // The price must stay at 0 until a percentage changes.
        d.setValue("LIPR_COD", 71);
        QCOMPARE(d.text("LISTA"), QStringLiteral("AUTOMATICA"));
        QCOMPARE(d.value("PRAR_UTIL").toDouble(), 20.0);
        QCOMPARE(d.value("PRAR_COMI").toDouble(), 1.5);
        QCOMPARE(d.text("PRAR_AUTO"), QStringLiteral("S"));
        QCOMPARE(d.value("PRAR_FIJO").toDouble(), 0.0);
        d.setValue("PRAR_UTIL", 30.0);
        // The expected price is asked of sugiera() with the same 30 % and rounded with 0, the
        // LIPR_REDON of list 71, so the test follows the calculation instead of fixing a number.
        const double sugerido = p.sugiera(71, 30, 'U');
        QCOMPARE(d.value("PRAR_FIJO").toDouble(), TfdmArt::redondee_precio(sugerido, 0));
        // A price typed over the suggestion wins, even on a row with "Auto" on; 2000 is the value
        // that gets copied and saved later.
        d.setValue("PRAR_FIJO", 2000.0);
        QVERIFY(p.guarde_fila());
        p.nueva_fila();
        QVERIFY(d.edit());
        d.setValue("LIPR_COD", 72);
        d.setValue("PRAR_FIJO", 10.0);
        QVERIFY(p.guarde_fila());
        p.nueva_fila(); // never given a list: dropped at the save
        // The mark is cleared on every list first, so 71 is the only default and copie_todas() has
        // a single source.
        env->companySql("UPDATE LISTA_PRECIOS SET LIPR_PREDET = 'N'");
        env->companySql("UPDATE LISTA_PRECIOS SET LIPR_PREDET = 'S' WHERE LIPR_COD = 71");
        p.copie_todas();
        // List 72 held 10 a moment ago; the copy replaced it with the 2000 of the default list.
        QCOMPARE(d.rowValue(fila(p, 72), d.fieldIndex("PRAR_FIJO")).toDouble(), 2000.0);
        // Nothing reached the database before this call. That is why list 72 has one history row,
        // for 2000, and none for the 10 it held in between.
        QVERIFY(p.grabe());
        QCOMPARE(dm->Velmora.select("SELECT LIPR_COD, PRAR_FIJO, PRAR_DTO1 FROM PRECIOS_ARTICULO WHERE ARTI_COD = 'P1' ORDER BY 1"),
                 (QList<QVariantList>{{71, 2000.0, 0.0}, {72, 2000.0, 0.0}}));
        // Each new price is in the history and audited.
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM CAMBIA_PRECIOS WHERE ARTI_COD = 'P1' AND LIPR_COD = 72").toInt(), 1);
        // An audit row is kept per list: AUDI_COD has the article and AUDI_IDDOC the list code.
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 126 AND AUDI_COD = 'P1' AND AUDI_IDDOC = 71").toInt(), 1);
        // A new object reads from the database, so the "Modificado por" text comes from what was
        // saved and not from memory.
        TPreciosart otra("P1");
        QVERIFY(otra.modificado(71).startsWith("Modificado por "));
    }

    // Accepted revisions change those prices only.
    void review()
    {
        // Works on the two prices that listChoiceAndCopy() left saved, 2000 in each list.
        TPreciosart p("P1");
        QVERIFY(p.revise());
        ClientDataSet &r = p.revision();
        QCOMPARE(r.recordCount(), 2);
        // In the revision data set LISTA holds the list's code, while in precios() the field of
        // the same name holds its name.
        QVERIFY(r.locate("LISTA", 72));
        QVERIFY(r.edit());
        r.setValue("NUEVO", 2222.0);
        // Only rows marked "S" are applied. List 71 stays unmarked, which is why it keeps its 2000
        // below.
        r.setValue("OK", "S");
        QVERIFY(r.post());
        QVERIFY(p.acepte_revision());
        QCOMPARE(dm->Velmora.select("SELECT LIPR_COD, PRAR_FIJO FROM PRECIOS_ARTICULO WHERE ARTI_COD = 'P1' ORDER BY 1"),
                 (QList<QVariantList>{{71, 2000.0}, {72, 2222.0}}));
    }

    // Every save sends the store its list's price; the mobile application only gets a changed one.
    void storeAndMobile()
    {
        env->companySql("UPDATE ARTICULO SET ARTI_IDVARIANT = '808950810' WHERE ARTI_COD = 'P1'");
        // The server's address is split between this setting and the next: the start of the host
        // goes here, the rest with the port and the path goes in the URL, and the request arrives
        // only when the two are joined.
        config("INVENTARIO", "ARTICULOS", "API KEY SHOPIFY", "127.0.0");
        config("INVENTARIO", "ARTICULOS", "URL WEBSERVICE SHOPIFY", QStringLiteral("1:%1/api/").arg(server->port()));
        // The store follows list 71 and the mobile application list 72, so the price in a request
        // tells which list it came from.
        config("INVENTARIO", "ARTICULOS", "CODIGO DE LISTA DE PRECIOS PARA SHOPIFY", "71");
        config("FACTURACION", "ARTICULOS", "CODIGO LISTA PRECIOS A REPLICAR A APLICACION MOVIL", "72");
        config("FACTURACION", "ARTICULOS", "URL PRECIO ALTERNO APLICACION MOVIL", server->url("/movil"));
        server->clearRequests();
        server->setAnswers({TestHttpsServer::Answer{200, "application/json", "{\"variant\":{\"id\":808950810}}"}});
        {
            TPreciosart p("P1");
            QVERIFY(p.grabe());
        }
        auto reqs = server->requests();
        // Nothing was edited, and still the store gets one request, with the 2000.00 of list 71.
        // List 72 did not change, so the mobile address receives none.
        QCOMPARE(reqs.size(), 1);
        QVERIFY(reqs[0].requestLine.contains("/api/variants/808950810.json"));
        QVERIFY(reqs[0].body.contains("\"price\": 2000.00"));

        server->clearRequests();
        // The answers are listed in the order of the requests: the store first, the mobile
        // application second.
        server->setAnswers({TestHttpsServer::Answer{200, "application/json", "{\"variant\":{\"id\":808950810}}"},
                            TestHttpsServer::Answer{200, "text/plain", "Actualizado correctamente"}});
        dialogs->clear();
        {
            TPreciosart p("P1");
            ClientDataSet &d = p.precios();
            d.setRecNo(fila(p, 72));
            QVERIFY(d.edit());
            d.setValue("PRAR_FIJO", 2500.0);
            QVERIFY(p.grabe());
        }
        reqs = server->requests();
        QCOMPARE(reqs.size(), 2);
        QVERIFY(reqs[1].requestLine.contains("/movil"));
        // The mobile body carries the price as text without decimals and the article code as both
        // id and sku, unlike the store's body, where the price is a number with two decimals.
        QCOMPARE(reqs[1].body, QByteArray("{\"id\":\"P1\",\"sku\":\"P1\",\"price\":\"2500\"}"));
        QCOMPARE(dialogs->texts().size(), 1); // the store's confirmation; the mobile answer said it was updated

        // The store refuses or does not answer: said with "Error:", the prices stay saved and
        // nothing is queued.
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("1"));
        TestHttpsServer::Answer lento{200, "application/json", "{\"variant\":{\"id\":808950810}}"};
        // The delay of 3 is longer than the timeout of 1 set above, so the client gives up before
        // this valid answer arrives.
        lento.delay = 3;
        // Three ways to fail: an error status, a 200 whose body is not JSON, and an answer that
        // comes too late. Each has its own price, so the check of the saved value cannot pass on
        // the price of the round before.
        const QList<QPair<double, TestHttpsServer::Answer>> fallas{
            {2600.0, TestHttpsServer::Answer{500, "application/json", "{\"errors\":\"boom\"}"}},
            {2700.0, TestHttpsServer::Answer{200, "text/html", "<html>no</html>"}},
            {2800.0, lento}};
        for (const auto &f : fallas) {
            server->setAnswers({f.second});
            dialogs->clear();
            TPreciosart p("P1");
            ClientDataSet &d = p.precios();
            d.setRecNo(fila(p, 71));
            QVERIFY(d.edit());
            d.setValue("PRAR_FIJO", f.first);
            QVERIFY(p.grabe());
            // value(0) gives an empty text when there was no message, so the check fails instead
            // of reading past the end.
            QVERIFY(dialogs->texts().value(0).startsWith(QStringLiteral("Error:")));
            QCOMPARE(dm->Velmora.scalar("SELECT PRAR_FIJO FROM PRECIOS_ARTICULO WHERE ARTI_COD = 'P1' AND LIPR_COD = 71").toDouble(),
                     f.first);
        }
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO").toInt(), 0);
        // Timeout, key and mobile list are put back so that the saves of the later slots, such as
        // the one in windowTyping(), send no requests.
        env->removeSetting(HttpClient::timeoutKey());
        config("INVENTARIO", "ARTICULOS", "API KEY SHOPIFY", "");
        config("FACTURACION", "ARTICULOS", "CODIGO LISTA PRECIOS A REPLICAR A APLICACION MOVIL", "0");
    }

    // Without option 3 the prices can be looked at but F2 does nothing.
    void windowAccess()
    {
        // The article is handed over through dm, and the window empties the field once it has
        // taken it, as the last check shows.
        dm->articulo_precios = "P1";
        Tfpreciosart w;
        // Compares the button with the core's permission instead of a fixed value, so it holds
        // whichever access the user has.
        QCOMPARE(w.boton_grabar()->isEnabled(), w.core().puede_grabar());
        QCOMPARE(w.caja("descripcion")->text(), QStringLiteral("PRECIADO"));
        QTest::keyClick(&w, Qt::Key_F5);
        // The window is never shown, so isVisible() would be false throughout; isVisibleTo() tells
        // whether the panel would show with its window.
        QVERIFY(w.panel_revision()->isVisibleTo(&w));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.panel_revision()->isVisibleTo(&w));
        QVERIFY(dm->articulo_precios.isEmpty());
    }

    // Typing in the grid: the list chosen by name, then a price typed into its cell.
    void windowTyping()
    {
        // P2 has no prices, so the grid opens with the single blank row that is used as row 0
        // below.
        env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, TAIV_COD, ARTI_PRECIO) "
                        "VALUES ('P2', 'SIN PRECIOS', 'UND', '01', 0, 0)");
        dm->articulo_precios = "P2";
        Tfpreciosart w;
        w.show();
        QApplication::setActiveWindow(&w);
        // The keys are sent to the widget with the focus, and there is none until the window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        DbGrid *g = w.grilla();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 1));
        g->edit(g->currentIndex());
        auto *lista = g->findChild<QComboBox *>();
        QVERIFY(lista);
        lista->setCurrentIndex(1);
        // Calls the delegate directly to move the chosen list into the model, without depending on
        // when the editor would commit it.
        g->itemDelegateForColumn(1)->setModelData(lista, g->model(), g->model()->index(0, 1));
        g->setFocus();
        QVERIFY(w.core().precios().value("LIPR_COD").toInt() > 0);
        g->setCurrentIndex(g->model()->index(0, 2));
        // The first key opens an editor that takes the focus, so the next ones must go there; the
        // grid receives them when nothing has the focus.
        auto foco = [&]() -> QWidget * { return QApplication::focusWidget() ? QApplication::focusWidget() : g; };
        auto teclee = [&](const QString &t) {
            QTest::keyClick(g, t.at(0).toLatin1());
            for (int k = 1; k < t.size(); ++k) QTest::keyClick(foco(), t.at(k).toLatin1());
            QTest::keyClick(foco(), Qt::Key_Return);
            QTest::qWait(50);
        };
        // "15a" is not a number: a message must appear and the price must stay at 0.
        teclee("15a");
        QTRY_VERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(w.core().precios().value("PRAR_FIJO").toDouble(), 0.0);
        // Focus and cell are set again because the rejected text may have left them elsewhere.
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 2));
        teclee("1500");
        QCOMPARE(w.core().precios().value("PRAR_FIJO").toDouble(), 1500.0);
        // F2 from the grid saves and closes.
        QTest::keyClick(g, Qt::Key_F2);
        // The window closes through the event loop, so the check waits for it instead of looking
        // once.
        QTRY_VERIFY(!w.isVisible());
        // A second connection sees only committed data, which proves that F2 saved the price and
        // did not just leave it in the window's own transaction.
        FbConnection otra("otra");
        otra.setDatabase(env->companyDb("01"));
        otra.setUser("SYSDBA");
        otra.connect();
        QCOMPARE(otra.scalar("SELECT PRAR_FIJO FROM PRECIOS_ARTICULO WHERE ARTI_COD = 'P2'").toDouble(), 1500.0);
    }

    // The history from a date on, as a table or a chart; an earlier date shows the older rows.
    void history()
    {
        // Two rows from 2020, older than the date the window starts from, so they appear only when
        // that date is moved back.
        env->companySql("INSERT INTO CAMBIA_PRECIOS (ARTI_COD, LIPR_COD, CAPR_FECHA, CAPR_PRECIO, CAPR_USUARIO) "
                        "VALUES ('P1', 72, '2020-03-01', 900, 'ANTES')");
        env->companySql("INSERT INTO CAMBIA_PRECIOS (ARTI_COD, LIPR_COD, CAPR_FECHA, CAPR_PRECIO, CAPR_USUARIO) "
                        "VALUES ('P1', 72, '2020-03-02', 12345.5, 'ANTES')");
        dm->articulo_historia = "P1";
        art->lista_historia = "72";
        Tfhistprecios w;
        QVERIFY(dm->articulo_historia.isEmpty());
        // These rows come from the saves of the earlier slots on list 72.
        const int esteAno = w.datos()->recordCount();
        QVERIFY(esteAno >= 2);
        // Changing the date is enough to load the rows again; no button is pressed.
        w.desde()->setDate(QDate(2020, 1, 1));
        QCOMPARE(w.datos()->recordCount(), esteAno + 2);
        // Prices show with thousands separators and two decimals.
        QAbstractItemModel *m = w.vista()->grilla()->model();
        QStringList vistos;
        for (int f = 0; f < m->rowCount(); ++f) vistos << m->index(f, 1).data().toString();
        QVERIFY2(vistos.contains(QStringLiteral("12,345.50")), qPrintable(vistos.join(' ')));
        QVERIFY(vistos.contains(QStringLiteral("900.00")));
        // The button reads "Histórico" until it is first pressed.
        QCOMPARE(w.boton("Historico")->text(), QStringLiteral("Histórico"));
        // Switches from table to chart. The chart has a point for each row of the table, and the
        // button now offers the way back.
        w.Historico();
        QVERIFY(w.vista()->graficoVisible());
        QCOMPARE(w.vista()->puntos(), esteAno + 2);
        QCOMPARE(w.boton("Historico")->text(), QStringLiteral("F5:Tabla"));
        // A start date in the future leaves no rows, and the window must accept that while the
        // chart is showing.
        w.desde()->setDate(QDate(2999, 1, 1));
        QCOMPARE(w.datos()->recordCount(), 0);
    }
};

// The widgets need a full QApplication, which this macro creates. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstPreciosart)
#include "tst_preciosart.moc"
