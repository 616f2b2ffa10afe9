// Customer inquiries on the demo ledger: the hub's query composer, the statement with its ageing,
// credit and picks, the movements and payments, the notes, the credit causation's annulment and
// delete with their reason, and the reminder texts.

#include "tests/support/testenv.h"
#include "parties/busqclientes.h"
#include "parties/cartcliente.h"
#include "parties/causacredito.h"
#include "parties/dmter.h"
#include "parties/docsventacliente.h"
#include "parties/histcartera.h"
#include "parties/movcliente.h"
#include "parties/notascliente.h"
#include "payables/dmcja.h"
#include "receivables/dmcar.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

#include <QtTest>

namespace {
const QString kNit = QStringLiteral("900555111");
}

// Each test gets its own environment and data module from init, then calls start to log in and
// create the remaining modules. The screens under test pass data to each other through fields of
// the shared modules: a test writes a customer or document there, constructs the screen, which
// picks it up, and after an action reads back the class to open next and the id left for it. Those
// fields must therefore be set before the constructor runs.
class TstCarteraCliente : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;
    std::unique_ptr<Tfdmter> ter;
    std::unique_ptr<Tfdmcar> car;
    std::unique_ptr<Tfdmcja> cja;
    // Not owned: it points at the service that TestEnv::scriptDialogs returns, and init takes it
    // anew for each test. Tests queue replies in answers and read the messages shown from texts.
    ScriptedDialogService *dialogs = nullptr;

    // Settings that shape the session, such as the salesperson filter, must be in the database
    // before this call. The other data modules are created after the login has succeeded.
    void start(const QString &user = QStringLiteral("ADMIN"))
    {
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", user, "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        fdm->usuario = user;
        ter = std::make_unique<Tfdmter>();
        car = std::make_unique<Tfdmcar>();
        cja = std::make_unique<Tfdmcja>();
        // Drops whatever the start-up showed, so that texts().last() in a test refers to that
        // test's own messages.
        dialogs->clear();
    }
    // Returns one field of the whole list in row order. It reads by row number, so a test can
    // check the content and go on with the record it had located.
    QStringList columna(ClientDataSet &ds, const char *campo)
    {
        QStringList l;
        const int c = ds.fieldIndex(QLatin1String(campo));
        for (int r = 0; r < ds.recordCount(); ++r) l << ds.rowValue(r, c).toString();
        return l;
    }
    // Makes the matching row current. The screens' actions work on the current row, so tests wrap
    // this in QVERIFY: a miss would otherwise let the next check run against another document.
    bool ubique(ClientDataSet &ds, const char *campo, const QVariant &v)
    {
        return ds.locate(QLatin1String(campo), v);
    }
    // Can also be called in the middle of a test: hubSalespersonFilterAndRights grants option 9
    // with the hub open, and the next action already honours it.
    void grant(const QString &user, int opcion)
    {
        env->companySql(QStringLiteral("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES (?, 'CARTERA', ?, 'S')"),
                        {user, opcion});
    }
    void config(const QString &m, const QString &c, const QString &p, const QString &v)
    {
        // Overwrites the property when the module, category and name exist and adds it otherwise,
        // so it works whether or not the demo data already has a value.
        env->companySql(QStringLiteral("UPDATE OR INSERT INTO CONFIGURACION VALUES (?, ?, ?, ?) MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)"),
                        {m, c, p, v});
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>(5);
        dm = std::make_unique<Tfdm>();
        dialogs = &TestEnv::scriptDialogs();
    }
    // Taken down in the reverse of the order of creation: the modules go before the main object,
    // the main object before the data module, and the environment with its database last.
    void cleanup()
    {
        cja.reset();
        car.reset();
        ter.reset();
        core.reset();
        dm.reset();
        env.reset();
    }

    // The columns are the search form, the typed text, whether it may match anywhere in the name,
    // the condition expected at the end of the WHERE clause, and how many parameters go with it.
    // An empty form joins the words with OR, TODAS joins them with AND, and EXACTA keeps the
    // phrase whole.
    void composer_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("cualquiera");
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<int>("parametros");
        const QString c = QStringLiteral("UPPER(T.TERC_NOM) CONTAINING UPPER(CAST(? AS VARCHAR(255)))");
        QTest::newRow("one word") << "" << "ferre" << true << " AND " + c << 1;
        QTest::newRow("two words, any") << "" << "ferre caribe" << true << " AND (" + c + " OR " + c + ")" << 2;
        QTest::newRow("two words, all") << "TODAS" << "ferre caribe" << true << " AND (" + c + " AND " + c + ")" << 2;
        // Splitting at single blanks yields "a", an empty piece and "b". The empty piece is kept,
        // hence three conditions and three parameters.
        QTest::newRow("double blank") << "TODAS" << "a  b" << true << " AND (" + c + " AND " + c + " AND " + c + ")" << 3;
        QTest::newRow("exact") << "EXACTA" << "el tornillo" << true << " AND " + c << 1;
        // When the match may not be anywhere, the exact form turns from CONTAINING into >=, so the
        // list starts at that name and runs on alphabetically.
        QTest::newRow("exact, from") << "EXACTA" << "el tornillo" << false
                                     << " AND UPPER(T.TERC_NOM) >= UPPER(CAST(? AS VARCHAR(255)))" << 1;
        QTest::newRow("apostrophe") << "" << "o'neil" << true << " AND " + c << 1;
    }
    void composer()
    {
        QFETCH(QString, forma);
        QFETCH(QString, texto);
        QFETCH(bool, cualquiera);
        QFETCH(QString, condicion);
        QFETCH(int, parametros);
        BusquedaClientes::Criterios c;
        c.forma = forma;
        c.texto = texto;
        c.cualquier_posicion = cualquiera;
        const auto q = BusquedaClientes::componga(c);
        // Including the ORDER BY in the search pins the position: the text condition has to be the
        // last one, with nothing between it and the sort.
        QVERIFY2(q.sql.contains(condicion + QStringLiteral(" ORDER BY T.TERC_NOM")), qPrintable(q.sql));
        QCOMPARE(q.params.size(), parametros);
        // The typed text may travel only as a parameter. The comparison is case-sensitive, so even
        // the row whose first word is "a" works, as long as the SQL has no lower-case a.
        QVERIFY(!q.sql.contains(texto.split(' ').first()));
        // Filters: salesperson and branch as parameters, inactive rows kept only when asked.
        c.vendedor = QStringLiteral("1");
        c.sucursal = 2;
        c.inactivos = true;
        const auto f = BusquedaClientes::componga(c);
        // Rows with branch 0 are kept alongside those of the chosen branch.
        QVERIFY(f.sql.contains(QStringLiteral("C.VEND_COD = ?")) && f.sql.contains(QStringLiteral("(Z.SUCU_ID = ? OR Z.SUCU_ID = 0)")));
        QVERIFY(!f.sql.contains(QStringLiteral("<> 'I'")));
        // Parameters bind by position, so the salesperson and the branch must come first, ahead of
        // the words whose condition closes the WHERE clause.
        QCOMPARE(f.params.mid(0, 2), (QVariantList{1, 2}));
        // Three characters are the minimum: "fe" is too short, "fer" is accepted.
        QVERIFY(!BusquedaClientes::texto_suficiente(QStringLiteral("fe")));
        QVERIFY(BusquedaClientes::texto_suficiente(QStringLiteral("fer")));
    }

    void hubOnTheDemo()
    {
        start();
        BusquedaClientes b;
        b.busque(QStringLiteral("ferreteria o'neil"));
        QCOMPARE(columna(b.ds(), "TERC_NIT"), QStringList{kNit});
        b.busque(QString());
        QVERIFY(!columna(b.ds(), "TERC_NIT").contains(QStringLiteral("800197268"))); // inactive
        b.inactivos = true;
        // Changing the flag doesn't alter a loaded list; the search has to run again.
        b.busque(QString());
        QVERIFY(columna(b.ds(), "TERC_NIT").contains(QStringLiteral("800197268")));
        // The actions below take their customer from the current row, so it is located first.
        QVERIFY(ubique(b.ds(), "TERC_NIT", kNit));
        auto r = b.accion(BusquedaClientes::Accion::Cartera);
        QCOMPARE(r.clase, QStringLiteral("Tfcartcliente"));
        QVERIFY(r.modo_consulta);
        // The hand-over field depends on the action: the statement reads nit_seleccionado, while
        // the orders list reads nit_consulta together with the document type in tipo_destino.
        QCOMPARE(fdmter->nit_seleccionado, kNit);
        r = b.accion(BusquedaClientes::Accion::Pedidos);
        QCOMPARE(fdm->tipo_destino, QStringLiteral("34"));
        QCOMPARE(fdmter->nit_consulta, kNit);
        QCOMPARE(b.accion(BusquedaClientes::Accion::Nuevo).clase, QString()); // not in this module
    }

    void hubSalespersonFilterAndRights()
    {
        // Written before start, because the login is what fills codigo_vendedor; in the reminders
        // test, which runs without this setting, it stays empty.
        config("CARTERA", "GENERAL", "MOSTRAR UNICAMENTE LOS CLIENTES DEL VENDEDOR ASIGNADO AL USUARIO", "SI");
        env->companySql(QStringLiteral("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('VENDEDOR', 'CARTERA', 1, 'S')"));
        start(QStringLiteral("VENDEDOR"));
        QCOMPARE(core->codigo_vendedor, QStringLiteral("1"));
        BusquedaClientes b;
        QVERIFY(b.puede_activar());
        b.busque(QString());
        for (int r = 0; r < b.ds().recordCount(); ++r)
            QCOMPARE(b.ds().rowValue(r, b.ds().fieldIndex(QStringLiteral("VEND_COD"))).toInt(), 1);
        // Also guards the loop above, which would pass on an empty list.
        QVERIFY(ubique(b.ds(), "TERC_NIT", kNit));
        // Without CARTERA 8 or 9 the action says so and the hub closes.
        auto r = b.accion(BusquedaClientes::Accion::Movimientos);
        QVERIFY(r.cerrar && r.clase.isEmpty());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        grant(QStringLiteral("VENDEDOR"), 9);
        // Option 9 alone is enough, without option 8 and without a new login.
        QCOMPARE(b.accion(BusquedaClientes::Accion::VentasAno).clase, QStringLiteral("Tfvtasanualesc"));
    }

    void statementAgeingAndCredit()
    {
        start();
        fdmter->nit_seleccionado = kNit;
        CarteraCliente c;
        // The constructor takes the customer and empties the field, so a screen opened later can't
        // pick up a stale one.
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
        c.abra();
        ClientDataSet &ds = c.ds();
        QCOMPARE(ds.recordCount(), 9);
        QCOMPARE(c.suma_saldo(), 4225000.0);
        QCOMPARE(c.cupo(), 50000000.0);
        // The available credit is the limit less the whole balance: 50,000,000 - 4,225,000 =
        // 45,775,000.
        QCOMPARE(c.disponible(), 50000000.0 - 4225000.0);
        // Invoice 79001 is 90 days past due: ninety column; 79002 forty days: sixty column.
        QVERIFY(ubique(ds, "ID", 79001));
        QCOMPARE(ds.value(QStringLiteral("DIAS")).toInt(), 90);
        // Ninety is the edge of the bracket and still belongs to it.
        QCOMPARE(ds.value(QStringLiteral("NOVENTA")).toDouble(), 1000000.0);
        QCOMPARE(ds.value(QStringLiteral("RTFTE")).toDouble(), 25000.0);
        QVERIFY(ubique(ds, "ID", 79002));
        QCOMPARE(ds.value(QStringLiteral("SESENTA")).toDouble(), 1000000.0);
        QCOMPARE(ds.text(QStringLiteral("NOTA")), QStringLiteral("PROMETE PAGAR EL SALDO EL VIERNES"));
        QVERIFY(ubique(ds, "ID", 79003));
        QVERIFY(c.tiene_recibo_provisional());
        QCOMPARE(c.recibo_provisional().clase, QStringLiteral("Tfconsreciprov"));
        // The viewer finds its receipt through this field, so recibo_provisional has to fill it
        // before the viewer is constructed.
        QCOMPARE(fdmcja->id_recibo_provisional, QStringLiteral("79651"));
        // A re-read (back from a note or a payment) stays on the current document.
        const int fila = ds.recNo();
        // The row must not be the first one, or a reload that jumped back to the top would pass
        // the next check as well.
        QVERIFY(fila > 0);
        c.abra();
        QCOMPARE(ds.recNo(), fila);
        QCOMPARE(ds.value(QStringLiteral("ID")).toInt(), 79003);
        // The branch: "0" lists all, "02" only the Itagüí documents; the credit does not change.
        c.sucursal = QStringLiteral("02");
        c.abra();
        QCOMPARE(columna(ds, "ID"), QStringList{"79003"});
        QCOMPARE(c.disponible(), 50000000.0 - 4225000.0);
        c.sucursal = QStringLiteral("0");
        c.por_facturar = true;
        // por_facturar takes effect at this reload, which brings documents of type 32 into the
        // list.
        c.abra();
        QVERIFY(columna(ds, "TIPO").contains(QStringLiteral("32")));
        // Viewers by type; an instalment opens its causation.
        QVERIFY(ubique(ds, "ID", 79812));
        QCOMPARE(c.consulte().clase, QStringLiteral("Tfconscausacredito"));
        // The row is instalment 79812, but the slot receives 79801, the causation it belongs to,
        // because that is the document the viewer loads.
        QCOMPARE(fdm->id_documento_slot(48), QStringLiteral("79801"));
        QVERIFY(ubique(ds, "ID", 79701));
        QCOMPARE(c.consulte().clase, QStringLiteral("Tfconsdevolucioncheque"));
        QCOMPARE(fdmcar->id_devolucion_cheque, QStringLiteral("79701"));
    }

    void statementWithoutAdvancesRightAndPicks()
    {
        // Grants option 8 and nothing else, which opens the statement but leaves documents of type
        // 45 out of it.
        env->companySql(QStringLiteral("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('VENDEDOR', 'CARTERA', 8, 'S')"));
        start(QStringLiteral("VENDEDOR"));
        fdmter->nit_seleccionado = kNit;
        car->seleccionar_documento = true;
        CarteraCliente c;
        c.abra();
        QVERIFY(!columna(c.ds(), "TIPO").contains(QStringLiteral("45")));
        // A customer without a credit limit: 0 and minus its balance.
        fdmter->nit_seleccionado = QStringLiteral("830037946");
        // A second statement beside the first. Each keeps the customer it was built with, so the
        // picks below still act on the rows of kNit.
        CarteraCliente sin;
        QCOMPARE(sin.cupo(), 0.0);
        QCOMPARE(sin.disponible(), -750000.0);
        // Several rows for a cash receipt, in selection order.
        const int f1 = 3, f2 = 0;
        // The ids are noted before picking, and row 3 is chosen ahead of row 0, so that the stored
        // item order can be told apart from the display order.
        const QString id1 = c.ds().rowValue(f1, c.ds().fieldIndex(QStringLiteral("ID"))).toString();
        const QString id2 = c.ds().rowValue(f2, c.ds().fieldIndex(QStringLiteral("ID"))).toString();
        const int set = c.seleccione_varios({f1, f2});
        QVERIFY(set > 0);
        // The set's number is returned and also left as text in the data module, where the cash
        // receipt finds it; the same number keys the rows read back below.
        QCOMPARE(fdm->consolidado_recibo, QString::number(set));
        const auto filas = fdm->Velmora.select(
            QStringLiteral("SELECT CEFA_ITEM, CEFA_IDORI, CEFA_TIPODES FROM CONSOLIDE_FALTANTES WHERE CEFA_ID = ? ORDER BY CEFA_ITEM"), {set});
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas[0].value(1).toString(), id1);
        QCOMPARE(filas[1].value(1).toString(), id2);
        QCOMPARE(filas[1].value(2).toInt(), 61);
        QVERIFY(ubique(c.ds(), "ID", 79002));
        QVERIFY(c.seleccione());
        // A single pick hands over prefix and number in separate fields, FE and 00090002; they are
        // joined here just to compare them in one step.
        QCOMPARE(fdm->prefijo_elegido + fdm->numero_elegido, QStringLiteral("FE00090002"));
        QCOMPARE(c.nota_de_fila(), 1);
    }

    void movementsAndPayments()
    {
        start();
        fdmter->nit_seleccionado = kNit;
        MovimientosCliente m;
        // A period long before the customer's first movement: with nothing before it and nothing
        // in it, both balances must be 0.
        m.desde = QDate(2000, 1, 1);
        m.hasta = QDate(2000, 12, 31);
        m.abra();
        QCOMPARE(m.saldo_inicial(), 0.0);
        QCOMPARE(m.saldo_final(), 0.0);
        m.desde = fdm->hoy().addDays(-100);
        m.hasta = fdm->hoy();
        m.abra();
        QCOMPARE(m.saldo_inicial(), 3200000.0); // invoices 79005 and 79001, before the first date
        // Equals the balance of the statement test, reached by another path: 3,200,000 brought
        // forward plus a net 1,025,000 from the movements of the last 100 days.
        QCOMPARE(m.saldo_final(), 4225000.0);
        // One expectation per movement class: the viewer that consulte opens and the payments
        // screen that abonos names. An empty abonos means that class has no payments list.
        struct Caso
        {
            const char *clase;
            const char *visor;
            const char *abonos;
        };
        const Caso casos[] = {{"RECICAJA", "Tfconsrecicaja", ""},       {"DEVOLCLI", "Tfconsdevolucion", "Tfabonoscli"},
                              {"CREDCART", "Tfconscausacredito", ""}, {"CUOTACRE", "Tfconscausacredito", "Tfabonoscli"},
                              {"NOTADBCL", "Tfconsnotadebicar", "Tfabonoscli"}, {"ANTICLIE", "Tfconsanticipocar", "Tfabonoscli"}};
        for (const Caso &k : casos) {
            QVERIFY2(ubique(m.ds(), "TIPODOC", QLatin1String(k.clase)), k.clase);
            QCOMPARE(m.consulte().clase, QLatin1String(k.visor));
            QCOMPARE(m.abonos(), QLatin1String(k.abonos));
        }
        QVERIFY(ubique(m.ds(), "TIPODOC", QStringLiteral("FACTVENT")));
        QCOMPARE(m.abonos(), QStringLiteral("Tfabonoscli"));
        // The payments list learns its document from these two fields, so both are set before it
        // is constructed; the constructor then clears the type.
        fdm->tipo_documento = QStringLiteral("31");
        fdm->id_documento = QStringLiteral("79001");
        AbonosCliente a;
        QVERIFY(fdm->tipo_documento.isEmpty());
        QCOMPARE(a.ds().recordCount(), 1);
        QCOMPARE(a.ds().value(QStringLiteral("ABONO")).toDouble(), 1000000.0);
        QCOMPARE(a.ds().value(QStringLiteral("RETES")).toDouble(), 34660.0);
        QCOMPARE(a.consulte().clase, QStringLiteral("Tfconsrecicaja"));
        QCOMPARE(fdmcja->id_recibo, QStringLiteral("79601"));
    }

    void notes()
    {
        start();
        // From the statement: type 3, the document resolved, the branch from the ledger.
        fdmter->nit_consulta = kNit;
        // This flag together with the customer is what makes the new note one that comes from the
        // statement, with its type already set to 3.
        fdmter->notas_desde_cartera = true;
        NotaCliente n(NotaCliente::Modo::Nueva);
        QVERIFY(n.desde_cartera());
        QCOMPARE(n.ds().value(QStringLiteral("TINO_COD")).toInt(), 3);
        // Stands for a pick in the statement: seleccione leaves its choice in these same fields,
        // and tome_elegido turns them into a class, a document id and the branch.
        fdm->tipo_elegido = QStringLiteral("31");
        fdm->prefijo_elegido = QStringLiteral("FE");
        fdm->numero_elegido = QStringLiteral("00090003");
        QString clase, texto;
        QVERIFY(n.tome_elegido(&clase, &texto));
        QCOMPARE(clase, QStringLiteral("FACTVENT"));
        QCOMPARE(n.ds().value(QStringLiteral("NOCL_IDDOC")).toInt(), 79003);
        QCOMPARE(n.ds().text(QStringLiteral("CLSU_COD")), QStringLiteral("02"));
        // The 8/6 split, and a document that is not there.
        QCOMPARE(NotaCliente::divida(31, QStringLiteral("FE00090003")), qMakePair(QStringLiteral("FE"), QStringLiteral("00090003")));
        // The length of the number depends on the document type: type 31 takes the last eight
        // characters, type 41 the last six, and what remains in front is the prefix. ND090001
        // therefore gives ND and 090001.
        QCOMPARE(NotaCliente::divida(41, QStringLiteral("ND090001")), qMakePair(QStringLiteral("ND"), QStringLiteral("090001")));
        // Resolves a real document first, so that the failure on the next line has an id to clear.
        QVERIFY(n.resuelva(QStringLiteral("NOTADBCL"), QStringLiteral("ND090001")));
        QVERIFY(!n.resuelva(QStringLiteral("FACTVENT"), QStringLiteral("FE0009")));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("No existe el documento a pagar"));
        QCOMPARE(n.ds().value(QStringLiteral("NOCL_IDDOC")).toInt(), 0); // nothing of the earlier document stays
        // Resolved again because the failed attempt emptied the document; otherwise the note would
        // be saved without one and the type 41 expected below would be missing.
        QVERIFY(n.resuelva(QStringLiteral("NOTADBCL"), QStringLiteral("ND090001")));
        n.ds().setValue(QStringLiteral("NOCL_TEXTO"), QStringLiteral("LLAMAR EL LUNES"));
        // Sets the alarm to 30 days from today, as the saved row shows below.
        n.compromiso();
        QVERIFY(n.grabe());
        const QVariantList fila = fdm->Velmora.selectRow(
            QStringLiteral("SELECT NOCL_ID, NOCL_ALARMA, NOCL_TIPODOC FROM NOTAS_CLIENTES WHERE NOCL_TEXTO = 'LLAMAR EL LUNES'"));
        QVERIFY(fila.value(0).toInt() > 2); // the generator's id
        QCOMPARE(fila.value(1).toDate(), fdm->hoy().addDays(30));
        QCOMPARE(fila.value(2).toInt(), 41);
        // The list, change and delete.
        fdmter->nit_consulta = kNit;
        ListaNotasCliente l;
        QCOMPARE(l.ds().recordCount(), 3);
        // Each note on a document names its kind in "Tipo Doc.", an invoice's as any other.
        QStringList tipos;
        for (int i = 0; i < l.ds().recordCount(); ++i) {
            l.ds().setRecNo(i);
            // Type 0 marks a note that isn't tied to a document and has no kind to name. The name
            // is trimmed to compare it without padding.
            if (l.ds().value(QStringLiteral("NOCL_TIPODOC")).toInt() != 0) tipos << l.ds().text(QStringLiteral("TIDO_NOMCORTO")).trimmed();
        }
        // Sorted so that the check doesn't depend on the order of the list.
        tipos.sort();
        QCOMPARE(tipos, (QStringList{QStringLiteral("FACTURA"), QStringLiteral("ND CLIENTE")}));
        QCOMPARE(l.modifique(), QStringLiteral("Tfmodnotacliente"));
        NotaCliente cambio(NotaCliente::Modo::Cambio);
        QVERIFY(cambio.encontrada());
        // Deleting asks for confirmation, so the reply has to be queued before the call.
        dialogs->answers = {DialogService::Yes};
        QVERIFY(l.borre());
        QCOMPARE(l.ds().recordCount(), 2);
        // The change mode finds its note through this field. An id that no note has must leave the
        // screen reporting "not found" instead of editing an empty record.
        fdmter->nota_seleccionada = QStringLiteral("999");
        NotaCliente falta(NotaCliente::Modo::Cambio);
        QVERIFY(!falta.encontrada());
    }

    void causation()
    {
        config("GENERAL", "GENERAL", "ESTABLECER CONTROL DEL PORQUE SE ANULAN LOS DOCUMENTOS", "SI");
        start();
        // Fetches the reason stored for causation 79803 under one operation letter: A for the
        // annulment, D for the delete. It comes back empty when there is no such row, so a missing
        // audit entry fails the comparison.
        auto audit = [](const char *oper) {
            return fdm->Velmora.scalar(QStringLiteral("SELECT AUDI_RAZON FROM AUDITORIA WHERE TIDO_COD = 48 AND AUDI_IDDOC = 79803 AND AUDI_OPER = ?"),
                                       {QLatin1String(oper)}).toString();
        };
        // A causation with a paid instalment is refused by the database and stays as it was.
        fdm->id_documento_slot(48) = QStringLiteral("79801");
        CausacionCredito pagada;
        dialogs->answers = {DialogService::Yes};
        QVERIFY(!pagada.anule(QStringLiteral("ERROR")));
        QVERIFY2(dialogs->texts().last().contains(QStringLiteral("abonos aplicados a sus cuotas")), qPrintable(dialogs->texts().last()));
        // The object must not run ahead of the database: after the refusal it still reports the
        // document as active.
        QVERIFY(!pagada.anulada());

        fdm->id_documento_slot(48) = QStringLiteral("79803");
        CausacionCredito c;
        QVERIFY(c.encontrada());
        QCOMPARE(c.cuotas().recordCount(), 2);
        QVERIFY(!c.anulada());
        // With the control switched on above, an empty reason stops the annulment and shows a
        // message.
        QVERIFY(!c.anule(QString()));
        QCOMPARE(dialogs->texts().last(), CausacionCredito::texto_sin_razon());
        dialogs->answers = {DialogService::No};
        QVERIFY(!c.anule(QStringLiteral("ERROR DE DIGITACION")));
        // Counts the audit rows of every causation, so it covers the refused attempt on 79801 as
        // well as the one just answered with No: neither leaves a trace.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 48")).toInt(), 0);
        dialogs->answers = {DialogService::Yes};
        QVERIFY(c.anule(QStringLiteral("ERROR DE DIGITACION")));
        QVERIFY(c.anulada()); // re-read: F3 no longer asks to annul
        QCOMPARE(audit("A"), QStringLiteral("ERROR DE DIGITACION"));
        // The instalments left the statement; the invoice is open again.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO_CLIENTES WHERE MVCL_TIPODOC IN (48, 49) AND TERC_NIT = '71654321'")).toInt(), 0);
        // The far-off date removes the cut-off, so the balance takes in every movement of the
        // invoice.
        QCOMPARE(car->saldo_doc_cartera(31, 79007, QDate(9999, 12, 31)), 600000.0);
        // The administrator deletes the annulled one; the reason lands on the 'D' row.
        dialogs->answers = {DialogService::Yes};
        // The same call does two jobs: on an active causation it annuls, on one already annulled
        // it deletes. That is why the document can't be found afterwards.
        QVERIFY(c.anule(QStringLiteral("DUPLICADA")));
        QVERIFY(!c.encontrada());
        QCOMPARE(audit("D"), QStringLiteral("DUPLICADA"));
    }

    void ordersHistoryAndReminders()
    {
        start();
        // Only this test's orders of the customer: the demo's own orders of it go first.
        env->companySql("DELETE FROM PEDIDOS_DETALLE WHERE PEDI_ID IN (SELECT PEDI_ID FROM PEDIDOS WHERE TERC_NIT = ? AND PEDI_ID < 79000)", {kNit});
        // The details had to go first: their DELETE finds its rows through PEDIDOS and would match
        // nothing once the orders were gone.
        env->companySql("DELETE FROM PEDIDOS WHERE TERC_NIT = ? AND PEDI_ID < 79000", {kNit});
        fdm->tipo_destino = QStringLiteral("34");
        fdmter->nit_consulta = kNit;
        DocumentosVentaCliente d;
        QCOMPARE(columna(d.ds(), "ID"), (QStringList{"79102", "79101"}));
        QVERIFY(d.lea_anticipos());
        QCOMPARE(d.anticipos().value(QStringLiteral("MONTO")).toDouble(), 300000.0);
        // Besides naming the next screen, this call leaves behind what FaltantesDocumento picks up
        // when it is constructed on the next line.
        QCOMPARE(d.pendientes(), QStringLiteral("Tffaltadoc"));
        FaltantesDocumento f;
        QCOMPARE(f.ds().recordCount(), 1);
        // Here the type pair means from orders (34) to invoices (31). With the branch, the
        // customer and the cut-off date as yyyy/MM/dd text, these are the inputs the list takes
        // when it is constructed.
        fdm->tipo_documento = QStringLiteral("34");
        fdm->tipo_destino = QStringLiteral("31");
        fdmter->sucursal_documentos = QStringLiteral("02");
        fdmter->nit_consulta = kNit;
        fdm->fecha_corte = fdm->hoy().toString(QStringLiteral("yyyy/MM/dd"));
        PedidosPorFacturar p;
        QCOMPARE(columna(p.ds(), "ID"), QStringList{"79102"});
        // The order's viewer over this modal list offers no print, statement, WMS nor notes.
        const VisorCartera visor = p.consulte();
        QCOMPARE(visor.clase, QStringLiteral("Tfconspedido"));
        QCOMPARE(visor.sin_botones, (QStringList{QStringLiteral("F2: Imprimir"), QStringLiteral("F8:Cartera"), QStringLiteral("F11:WMS"),
                                                 QStringLiteral("F12:Notas")}));
        // Lifts the branch filter, so the order outside branch 02 joins 79102.
        p.abra(QStringLiteral("Todas"));
        QCOMPARE(p.ds().recordCount(), 2);
        // The branch as its code and name.
        QVERIFY(columna(p.ds(), "NOMSUCURSAL").contains(QStringLiteral("02 - BODEGA ITAGUI")));
        QVERIFY(p.consolide({1, 0}) > 0);

        fdmter->nit_consulta = kNit;
        fdmter->sucursal_historia = QStringLiteral("0");
        fdm->fecha_historia = fdm->hoy().addDays(-30).toString(QStringLiteral("yyyy/MM/dd"));
        HistoricoCartera h;
        // The 0 handed over does not stay as it is: the history opens on branch 01. The date
        // handed over as text becomes a real date.
        QCOMPARE(h.sucursal, QStringLiteral("01"));
        QCOMPARE(h.hasta, fdm->hoy().addDays(-30));
        QVERIFY(h.ds().recordCount() > 2);
        fdmter->nit_consulta = QStringLiteral("71654321");
        VentasAnualesCliente v;
        QCOMPARE(v.ds().recordCount(), 12);

        // Reminders: the e-mail with tabs and CR LF, the phone's prefix.
        fdmter->nit_seleccionado = kNit;
        CarteraCliente c;
        c.abra();
        const QString correo = c.texto_correo();
        QVERIFY(correo.startsWith(QStringLiteral("SE#ORES:\r\nFERRETERIA EL TORNILLO FELIZ S.A.S.\r\nAtn: MARTHA GÓMEZ\r\n\r\n")));
        QVERIFY(correo.contains(QStringLiteral("DOCUMENTO\t\tNUMERO\t\tFECHA FACTURA\t\tVENCIMIENTO\t\tSALDO PENDIENTE\r\n")));
        QVERIFY(correo.contains(QStringLiteral("FACTVENT\t\tFE00090001\t\t")));
        QVERIFY(correo.contains(QStringLiteral("\r\n\r\nTOTAL CARTERA A LA FECHA:$4,225,000.00\r\n")));
        QVERIFY(correo.endsWith(QStringLiteral("\r\n\r\n\r\nDepartamento de Cartera - Distribuidora Andina <cartera@andina.example>")));
        const QString wa = c.texto_whatsapp();
        // The chat text differs from the e-mail in form: bare line feeds instead of CR LF, and a
        // blank between the colon and the amount.
        QVERIFY(wa.contains(QStringLiteral("\nTOTAL CARTERA A LA FECHA: $4,225,000.00\n")));
        QVERIFY(wa.contains(QStringLiteral("<cartera@andina.example>"))); // no HTML escapes
        // The prefix as configured at that moment, only before a number without "+".
        QCOMPARE(c.telefono_whatsapp(), QStringLiteral("573001112233"));
        // Changed while the statement is open, to show that the prefix is read at each call:
        // 3001112233 gives 573001112233 before and +573001112233 after.
        env->companySql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = '+57' WHERE CONF_PROPIEDAD = "
                                       "'PREFIJO DE PASIS PREDETERMINADO PARA MENSAJES DE WHATSAPP'"));
        QCOMPARE(c.telefono_whatsapp(), QStringLiteral("+573001112233"));
        fdmter->nit_seleccionado = QStringLiteral("830037946");
        QCOMPARE(CarteraCliente().telefono_whatsapp(), QStringLiteral("+573157456600"));
        QVERIFY(c.prepare_correo());
        // The salesperson for the e-mail gets a field of its own. Writing it to codigo_vendedor
        // would narrow the hub's next search to that salesperson.
        QCOMPARE(fdm->vendedor_correo, QStringLiteral("1"));
        QCOMPARE(core->codigo_vendedor, QString()); // the hub's filter is left alone
    }
};

QTEST_GUILESS_MAIN(TstCarteraCliente)
#include "tst_carteracliente.moc"
