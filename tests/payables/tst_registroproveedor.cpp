// The creditor record on the demo company with two related purchase companies (one of them
// unreachable): a new creditor's checks in order, its NIT steps, the save with its supplier row,
// contacts and copies (one copied, one queued and retried as a creditor's copy); the change
// window's group accounts, responsibilities, legal types by their nature and a refused save that
// keeps the record; "DIAN" against an HTTPS stand-in; "Lee RUT" on the drawn registry forms; and
// the windows' account picker on "?2205".

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "tests/parties/rutpdf.h"
#include "catalog/errreplica.h"
#include "catalog/replica.h"
#include "payables/registroproveedor.h"
#include "payables/ui/modproveedor.h"
#include "payables/ui/nvoproveedor.h"
#include "parties/consultaadquiriente.h"
#include "parties/dmter.h"
#include "parties/leerut.h"
#include "shell/ui/campocuenta.h"
#include "platform/clientdataset.h"
#include "platform/exchangelog.h"
#include "platform/httpclient.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;

namespace {
// Builds one scripted answer for the lookup. The name goes into the body as it is, with no XML
// escaping, so a name with "&" or "<" would have to be passed already escaped. Every answer
// carries a name and a mail address whatever its status, so an answer with status 500 still holds
// data that the record must not take.
Answer xml(int status, const QByteArray &nombre)
{
    Answer a;
    a.status = status;
    a.body = "<s:Envelope><s:Body><a:nombreReceptor>" + nombre + "</a:nombreReceptor><a:correoReceptor>pagos@acreedor.example"
             "</a:correoReceptor></s:Body></s:Envelope>";
    a.contentType = QStringLiteral("text/xml; charset=utf-8");
    return a;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, all on the database that
// initTestCase() opened, so what one test stores stays for the next. That is why each test that
// saves uses a NIT of its own, and why a setting switched on for one test is put back at its end.
class TstRegistroProveedor : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Built from *ca and declared after it: members are destroyed in reverse order, so the server
    // goes before the authority it was made from.
    std::unique_ptr<TestHttpsServer> server;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return fdm->Velmora.scalar(s, p); }
    // Works on another company's database over a connection of its own, opened and closed within
    // the call, so what it reads there has been committed by whoever wrote it. By default it
    // returns the first row of a query. With ejecutar true it runs s as a statement and returns an
    // empty list.
    QVariantList en(const QString &compania, const QString &s, const QVariantList &p = {}, bool ejecutar = false)
    {
        FbConnection c(QStringLiteral("otra"));
        c.setDatabase(env->companyDb(compania));
        c.setUser(QStringLiteral("SYSDBA"));
        c.setPassword(QStringLiteral("masterkey"));
        c.connect();
        QVariantList r;
        if (ejecutar) c.execute(s, p);
        else r = c.selectRow(s, p);
        c.disconnect();
        return r;
    }
    // A legal person with the required data.
    static void empresa(RegistroProveedor &r, const QString &nit, const QString &nombre)
    {
        r.ponga(QStringLiteral("TERC_NIT"), nit);
        r.ponga(QStringLiteral("TERC_NOM"), nombre);
    }
    QString un_cliente()
    {
        // The order makes the pick repeatable between runs. It depends on TERC_PROV being 'N', so
        // once nit_steps() has marked the customer as a supplier, another call would give a
        // different one.
        return uno(QStringLiteral("SELECT FIRST 1 T.TERC_NIT FROM TERCEROS T WHERE T.TERC_PROV = 'N' AND T.TERC_CLIE = 'S' "
                                  "ORDER BY T.TERC_NIT"))
            .toString();
    }

private slots:
    void initTestCase()
    {
        // Set before abra_entorno() is called. The tests later read and write company 02's own
        // database through en().
        copias_compania = {QStringLiteral("02")};
        abra_entorno(10, true);
        configure("INVENTARIO", "ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("SYSDBA"));
        configure("INVENTARIO", "ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("masterkey"));
        // Company 02 exists; 03 names a database that cannot be reached.
        sql("DELETE FROM REPLICA_COMPRAS");
        sql("INSERT INTO REPLICA_COMPRAS (RPCM_COD, RPCM_PREF, RPCM_SERVIDOR) VALUES ('02', 'FC', ?)",
            {env->location()});
        // Company 02 appears a second time, differing in the prefix alone, so the list of
        // destinations repeats a company code while a creditor has to be copied per company.
        sql("INSERT INTO REPLICA_COMPRAS (RPCM_COD, RPCM_PREF, RPCM_SERVIDOR) VALUES ('02', 'FX', ?)",
            {env->location()});
        // A path under the test's own root where no database exists, so the connection fails
        // without depending on any network. new_creditor_saved_and_copied() builds the same path
        // again for the message it expects, so both must change together.
        sql("INSERT INTO REPLICA_COMPRAS (RPCM_COD, RPCM_PREF, RPCM_SERVIDOR) VALUES ('03', 'FC', ?)",
            {env->root() + QStringLiteral("/no-existe")});
        // The name stored here is the one expected in the status text "Actualizando información en
        // la compañia COMPRAS NORTE ...". The row is marked 'N' in RPCO_ACTIVA and the creditor is
        // still expected in company 02, so this mark does not hold the copy back.
        sql("UPDATE OR INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES ('02', 'COMPRAS NORTE', ?, "
            "'N') MATCHING (RPCO_COD)",
            {env->location()});
        ca = std::make_unique<TestCa>();
        server = std::make_unique<TestHttpsServer>(*ca);
        // The HTTPS server's certificate comes from the test's own authority, which no system
        // store knows. Without this setting the client would reject the connection and the lookups
        // would never reach the scripted answers.
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("2"));
        // change_creditor() expects the registration line to end with this user, so it has to be
        // set before anything is saved.
        fdm->usuario = QStringLiteral("ADMIN");
    }
    void cleanupTestCase() { cierre_entorno(); }
    void init()
    {
        // Runs before every test and before every data row. Clearing the requests makes
        // requests().value(0) the first request of the current test, and clearing the dialogs lets
        // a test compare the whole list of messages.
        limpie_dialogos();
        server->clearRequests();
    }

    // The required data in the order of the save; a refused save stores nothing.
    void checks_in_order_data()
    {
        // The rows climb the chain of checks: each one fills what the earlier checks ask for and
        // leaves the next item missing, so the single message it expects also fixes that check's
        // place in the order. For example, "phone" gives NIT, name and address, and must stop at
        // the telephone.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("campos"); // field=value typed before F2
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("surname") << "N" << QStringList{"TERC_NIT=900700001"} << "Falta ingresar el primer apellido";
        QTest::newRow("name") << "N" << QStringList{"TERC_NIT=900700001", "TERC_APELLIDO1=PEREZ"} << "Falta ingresar el primer nombre";
        QTest::newRow("nit") << "J" << QStringList{"TERC_NOM=SIN NIT LTDA"} << "Falta ingresar el NIT o identificación del tercero.";
        QTest::newRow("company name") << "J" << QStringList{"TERC_NIT=900700001"} << "Falta ingresar el nombre del tercero.";
        const QStringList base = {"TERC_NIT=900700001", "TERC_NOM=CON UBICACION SAS"};
        QTest::newRow("address") << "J" << base << "Falta ingresar la dirección del tercero.";
        QTest::newRow("phone") << "J" << base + QStringList{"TERC_DIR=CL 1"} << "Falta ingresar el teléfono del tercero.";
        QTest::newRow("e-mail") << "J" << base + QStringList{"TERC_DIR=CL 1", "TERC_TEL=604"}
                                << "Falta ingresar el correo electrónico del tercero.";
        QTest::newRow("city") << "J" << base + QStringList{"TERC_DIR=CL 1", "TERC_TEL=604", "TERC_EMAIL=a@b.example", "CIUD_COD="}
                              << "Falta ingresar la ciudad del tercero.";
        // This row sets no city and still has to get past the city check, so a new record starts
        // with a city already in it. The same holds for the country, which is why these two rows
        // send "CIUD_COD=" and "PAIS_ID=" to empty the fields, where the other rows simply leave a
        // field out.
        QTest::newRow("country") << "J"
                                 << base + QStringList{"TERC_DIR=CL 1", "TERC_TEL=604", "TERC_EMAIL=a@b.example", "PAIS_ID="}
                                 << "Falta ingresar el país del tercero.";
    }
    void checks_in_order()
    {
        QFETCH(QString, tipo);
        QFETCH(QStringList, campos);
        QFETCH(QString, mensaje);
        // The setting follows the row's name: SI for "address", "phone", "e-mail", "city" and
        // "country", NO for the rest. A row that is renamed or added must be matched here too, or
        // it runs with these data optional and its check is not reached. The NO rows show that
        // surname, name, NIT and company name are required in any case.
        configure("CONTABILIDAD", "TERCEROS", "DATOS DE DIRECCION, CIUDAD, PAIS, TELEFONO Y MAIL OBLIGATORIOS",
                  QString::fromUtf8(QTest::currentDataTag()).contains(QLatin1String("address")) ||
                          QStringList{"phone", "e-mail", "city", "country"}.contains(QLatin1String(QTest::currentDataTag()))
                      ? QStringLiteral("SI")
                      : QStringLiteral("NO"));
        const int antes = uno(QStringLiteral("SELECT COUNT(*) FROM TERCEROS")).toInt();
        RegistroProveedor r(EdicionTercero::Nuevo);
        r.inicie();
        r.ponga(QStringLiteral("TERC_TIPOID"), tipo);
        // Splits at the first "=": "TERC_DIR=CL 1" gives the field TERC_DIR and the value "CL 1".
        // Everything after that first sign belongs to the value, and "CIUD_COD=" gives an empty
        // value, which clears the field.
        for (const QString &c : campos) r.ponga(c.section('=', 0, 0), c.section('=', 1));
        // Typing a value can raise dialogs of its own, so the list is emptied here and what is
        // compared below comes from grabe() alone.
        limpie_dialogos();
        QVERIFY(!r.grabe());
        QCOMPARE(dialogs->texts(), QStringList{mensaje});
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM TERCEROS")).toInt(), antes);
        QVERIFY(r.ds().state() != ClientDataSet::Browse); // still being entered
        // Back to NO because later tests, such as new_creditor_saved_and_copied(), save creditors
        // without address, telephone or mail.
        configure("CONTABILIDAD", "TERCEROS", "DATOS DE DIRECCION, CIUDAD, PAIS, TELEFONO Y MAIL OBLIGATORIOS", QStringLiteral("NO"));
    }

    // The NIT of an active supplier is told; a customer's is offered as supplier (No keeps it,
    // Yes marks it, adds its supplier row and closes); a new one gets its check digit.
    void nit_steps()
    {
        // Needs both the 'S' mark and a row in PROVEEDORES, on an active third party. A customer
        // without the mark takes the other path, the question tested further down.
        const QString proveedor = uno(QStringLiteral("SELECT FIRST 1 T.TERC_NIT FROM TERCEROS T JOIN PROVEEDORES P ON "
                                                     "P.TERC_NIT = T.TERC_NIT WHERE T.TERC_ESTADO = 'S' AND T.TERC_PROV = 'S'"))
                                      .toString();
        QVERIFY(!proveedor.isEmpty());
        RegistroProveedor r(EdicionTercero::Nuevo);
        r.inicie();
        // The check belongs to entering the NIT: the message is expected right after ponga(), with
        // no call to grabe().
        r.ponga(QStringLiteral("TERC_NIT"), proveedor);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Proveedor previamente registrado, use la opción modificar para "
                                                              "consultar o modificar los datos.")});
        QVERIFY(!r.cerrar_sin_grabar());

        const QString cliente = un_cliente();
        QVERIFY(!cliente.isEmpty());
        limpie_dialogos();
        // Replies are scripted before the action that asks, because ponga() shows the question and
        // acts on the answer before it returns.
        dialogs->answers = {DialogService::No};
        r.ponga(QStringLiteral("TERC_NIT"), cliente);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("NIT ya registrado, marcar como proveedor?")});
        QCOMPARE(uno(QStringLiteral("SELECT TERC_PROV FROM TERCEROS WHERE TERC_NIT = ?"), {cliente}).toString(), QStringLiteral("N"));
        QVERIFY(!r.cerrar_sin_grabar());
        // Emptied first so that typing the same NIT again is a new change of value and brings the
        // question back.
        r.ponga(QStringLiteral("TERC_NIT"), QString());
        dialogs->answers = {DialogService::Yes};
        r.ponga(QStringLiteral("TERC_NIT"), cliente);
        // With Yes the mark and the supplier row are already in the database although grabe() was
        // never called, so there is nothing left to save and the window is told to close.
        QVERIFY(r.cerrar_sin_grabar());
        QCOMPARE(uno(QStringLiteral("SELECT TERC_PROV FROM TERCEROS WHERE TERC_NIT = ?"), {cliente}).toString(), QStringLiteral("S"));
        QCOMPARE(uno(QStringLiteral("SELECT PROV_SIMPLIFICADO FROM PROVEEDORES WHERE TERC_NIT = ?"), {cliente}).toString(),
                 QStringLiteral("N"));

        // A new NIT: the check digit with digits-only NITs; a legal type keeps it, another clears it.
        configure("CONTABILIDAD", "TERCEROS", "PERMITIR LETRAS Y CARACTERES ADICIONALES EN NIT", QStringLiteral("NO"));
        RegistroProveedor n(EdicionTercero::Nuevo);
        n.inicie();
        n.ponga(QStringLiteral("TERC_NIT"), QStringLiteral("900700002"));
        // The expected digit is computed with Tfdmter::dv() and not written out, so this checks
        // that entering the NIT fills TERC_DV, not the arithmetic of the digit itself.
        QCOMPARE(n.texto(QStringLiteral("TERC_DV")), QString::number(Tfdmter::dv(QStringLiteral("900700002"))));
        n.ponga(QStringLiteral("TERC_TIPOID"), QStringLiteral("E"));
        QCOMPARE(n.texto(QStringLiteral("TERC_DV")), QString());
        // Going back to "J" brings the digit back without the NIT being typed again, so a change
        // of legal type has to work from the NIT already in the record.
        n.ponga(QStringLiteral("TERC_TIPOID"), QStringLiteral("J"));
        QCOMPARE(n.texto(QStringLiteral("TERC_DV")), QString::number(Tfdmter::dv(QStringLiteral("900700002"))));
    }

    // A natural person saved with its supplier row and two contacts; then copied into company 02
    // and queued for 03 as a creditor's copy, which the retry sends as such.
    void new_creditor_saved_and_copied()
    {
        // Counted beforehand because the queue may already hold rows; the test then expects
        // exactly one more.
        const int cola = uno(QStringLiteral("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO")).toInt();
        RegistroProveedor r(EdicionTercero::Nuevo);
        r.inicie();
        QStringList estados;
        // Collects the progress texts in the order they are sent. The last one must be empty,
        // which means the status line is cleared once the copies are done.
        r.estado = [&estados](const QString &t) { estados << t; };
        r.ponga(QStringLiteral("TERC_TIPOID"), QStringLiteral("N"));
        r.ponga(QStringLiteral("TERC_NIT"), QStringLiteral("71700003"));
        r.ponga(QStringLiteral("TERC_APELLIDO1"), QStringLiteral("PEREZ"));
        r.ponga(QStringLiteral("TERC_NOMBRE1"), QStringLiteral("JUAN"));
        // The payables account is set in two places: PROV_CTAPAGAR belongs to the PROVEEDORES row,
        // and TERC_CTAPROV below to the TERCEROS row. The copy in company 02 is checked for both.
        r.ponga_proveedor(QStringLiteral("PROV_CTAPAGAR"), QStringLiteral("220505"));
        r.ponga(QStringLiteral("TERC_CTAPROV"), QStringLiteral("220505"));
        r.ponga(QStringLiteral("TERC_CTAEMPL"), QStringLiteral("250505"));
        for (const char *c : {"ANA", "LUIS"}) {
            // nuevo_contacto() has to come first, since setValue() writes to the current row of
            // the contacts. No item number is given here; the rows are expected to be stored as 1
            // and 2 in the order they were added.
            r.nuevo_contacto();
            r.contactos().setValue(QStringLiteral("TECC_NOMBRE"), QLatin1String(c));
        }
        QVERIFY(r.grabe());
        // A fresh record is offered for the next creditor.
        QCOMPARE(r.ds().state(), ClientDataSet::Insert);
        QCOMPARE(r.texto(QStringLiteral("TERC_NIT")), QString());

        const QVariantList t = fdm->Velmora.selectRow(
            QStringLiteral("SELECT TERC_NOM, TERC_PROV, TERC_CLIE, TERC_ESTADO FROM TERCEROS WHERE TERC_NIT = '71700003'"));
        // The four name parts are joined with a blank between each. With both second parts empty
        // this gives the surname, two blanks, the first name and one trailing blank, so the
        // spacing in the expected text is significant.
        QCOMPARE(t.value(0).toString(), QStringLiteral("PEREZ  JUAN ")); // the empty parts keep their blank
        QCOMPARE(t.value(1).toString() + t.value(2).toString() + t.value(3).toString(), QStringLiteral("SNS"));
        const QVariantList p = fdm->Velmora.selectRow(
            QStringLiteral("SELECT PROV_COD, GRPR_COD, PROV_CTAPAGAR, PROV_SIMPLIFICADO FROM PROVEEDORES WHERE TERC_NIT = '71700003'"));
        // No supplier code was entered, so the NIT serves as PROV_COD. In the same way the group,
        // also left unset, is expected to be the first one by name.
        QCOMPARE(p.value(0).toString(), QStringLiteral("71700003"));
        QCOMPARE(p.value(1).toString().trimmed(),
                 uno(QStringLiteral("SELECT FIRST 1 GRPR_COD FROM GRUPOS_PROVEEDORES ORDER BY GRPR_NOM")).toString().trimmed());
        QCOMPARE(p.value(2).toString(), QStringLiteral("220505"));
        QCOMPARE(p.value(3).toString(), QStringLiteral("N"));
        QCOMPARE(uno(QStringLiteral("SELECT LIST(TECC_ITEM || ':' || TECC_NOMBRE, ',') FROM (SELECT TECC_ITEM, TECC_NOMBRE FROM "
                                    "TERCEROS_CONTACTOS WHERE TERC_NIT = '71700003' ORDER BY TECC_ITEM)"))
                     .toString(),
                 QStringLiteral("1:ANA,2:LUIS"));

        // 02 once (two prefixes), 03 queued and reported by its database.
        const QVariantList copia = en(QStringLiteral("02"), QStringLiteral("SELECT T.TERC_NOM, P.PROV_CTAPAGAR, T.TERC_ADMINI || '/' || "
                                                                           "T.TERC_CTAPROV || '/' || T.TERC_CTAEMPL FROM TERCEROS T JOIN "
                                                                           "PROVEEDORES P ON P.TERC_NIT = T.TERC_NIT WHERE T.TERC_NIT = '71700003'"));
        QCOMPARE(copia.value(0).toString(), QStringLiteral("PEREZ  JUAN "));
        QCOMPARE(copia.value(1).toString(), QStringLiteral("220505"));
        // The administrator mark and the supplier's and employee's accounts go along.
        QCOMPARE(copia.value(2).toString(), QStringLiteral("N/220505/250505"));
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO")).toInt(), cola + 1);
        // Newest row first, because selectRow() gives back a single row and the queue may hold
        // older ones.
        const QVariantList q = fdm->Velmora.selectRow(QStringLiteral(
            "SELECT ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_TIPODOC FROM REPLICA_ARTICULO_ESTADO ORDER BY RPAE_CONS DESC"));
        // The queue is shared with articles, so ARTI_COD holds the creditor's NIT here. Type 104
        // is what marks the row as a creditor's copy, and the retry below relies on it to know
        // what to send.
        QCOMPARE(q, (QVariantList{QStringLiteral("71700003"), QStringLiteral("03"), QStringLiteral("T"), 104}));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se pudo entablar la conexión con ") +
                                               TReplica::base_compania({QStringLiteral("03"), QString(),
                                                                        env->root() + QStringLiteral("/no-existe")})});
        QVERIFY(estados.contains(QStringLiteral("Actualizando información en la compañia COMPRAS NORTE ...")));
        QCOMPARE(estados.last(), QString());

        // The retry of the queued row copies the creditor (once its company can be reached).
        sql("UPDATE TERCEROS SET TERC_NOM = 'PEREZ JUAN' WHERE TERC_NIT = '71700003'");
        // Points the queued row at company 02, which can be reached. The creditor's name was
        // changed just before by SQL, so finding the new name in company 02 proves that the retry
        // did the copying and not the first save.
        sql("UPDATE REPLICA_ARTICULO_ESTADO SET RPAE_CIA = '02', RPAE_SERVIDOR = ? WHERE ARTI_COD = '71700003'", {env->location()});
        TReplica::FilaCola fila;
        // fila stays as default-built when no row matches, so its type is checked before it is
        // handed to the retry.
        for (const TReplica::FilaCola &f : TErrreplica::pendientes())
            if (f.codigo == QLatin1String("71700003")) fila = f;
        QCOMPARE(fila.tipodoc, 104);
        limpie_dialogos();
        QCOMPARE(TErrreplica::reintente(fila), TErrreplica::Resultado::Copiado);
        QCOMPARE(en(QStringLiteral("02"), QStringLiteral("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = '71700003'")).value(0).toString(),
                 QStringLiteral("PEREZ JUAN"));
    }

    // The change window's rules: the group's accounts on Yes only, the responsibilities' codes, a
    // legal type told by its nature, a refused save that keeps the record, the right to save.
    void change_creditor()
    {
        sql("INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_TIPOID, TERC_APELLIDO1, TERC_NOMBRE1, TERC_PROV, TERC_CLIE, TERC_EMPL, "
            "TERC_ESTADO) VALUES ('800700004', 'GOMEZ  ANA ', 'E', 'GOMEZ', 'ANA', 'S', 'N', 'N', 'S')");
        sql("INSERT INTO PROVEEDORES (TERC_NIT, GRPR_COD, PROV_CTAPAGAR, PROV_CTARTFTE) VALUES ('800700004', '01', '220505', '236540')");
        sql("UPDATE OR INSERT INTO TIPO_ID (TIID_COD, TIID_NOM, TIID_NATUR, TIID_ACTIVO, TIID_CODIGO) VALUES ('S', 'SOCIEDAD "
            "EXTRANJERA', 'J', 'S', '50') MATCHING (TIID_COD)");
        // The save further down copies this creditor, by then of type "S", into company 02, so the
        // type has to exist there as well. The final true makes en() run the statement instead of
        // reading a row.
        en(QStringLiteral("02"), QStringLiteral("UPDATE OR INSERT INTO TIPO_ID (TIID_COD, TIID_NOM, TIID_NATUR, TIID_ACTIVO, TIID_CODIGO) "
                                                "VALUES ('S', 'SOCIEDAD EXTRANJERA', 'J', 'S', '50') MATCHING (TIID_COD)"),
           {}, true);
        // The NIT reaches the record through this shared field. abra() takes it and empties it, so
        // it must be set again before every opening, as is done further down for otra and nada.
        fdmter->nit_consulta = QStringLiteral("800700004");
        RegistroProveedor r(EdicionTercero::Cambio);
        QVERIFY(r.abra());
        QVERIFY(fdmter->nit_consulta.isEmpty());
        // This creditor was inserted by plain SQL and not saved through the window, so it may have
        // no registration line yet; both outcomes are accepted. After the save below the line is
        // required.
        QVERIFY(r.linea_modificado().isEmpty() || r.linea_modificado().startsWith(QStringLiteral("Registro: ")));

        dialogs->answers = {DialogService::No};
        r.ponga_proveedor(QStringLiteral("GRPR_COD"), QStringLiteral("02"));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Desea cambiar las ctas. contables del proveedor por las del nuevo grupo?")});
        QCOMPARE(r.texto_proveedor(QStringLiteral("PROV_CTARTFTE")), QStringLiteral("236540"));
        dialogs->answers = {DialogService::Yes};
        r.ponga_proveedor(QStringLiteral("GRPR_COD"), QStringLiteral("01"));
        // A withholding account typed by hand, so that the move to group 02 has something to
        // clear. Without it an empty result could simply come from group 01.
        r.ponga_proveedor(QStringLiteral("PROV_CTARTFTE"), QStringLiteral("2365"));
        dialogs->answers = {DialogService::Yes};
        r.ponga_proveedor(QStringLiteral("GRPR_COD"), QStringLiteral("02"));
        // Group 02 keeps a payables account and no withholding accounts.
        QCOMPARE(r.texto_proveedor(QStringLiteral("PROV_CTAPAGAR")), QStringLiteral("2205"));
        QCOMPARE(r.texto_proveedor(QStringLiteral("PROV_CTAPAGNIIF")), QStringLiteral("2205"));
        QCOMPARE(r.texto_proveedor(QStringLiteral("PROV_CTARTFTE")), QString());

        r.elija_responsabilidades({QStringLiteral("R-99-PN:No responsable PN"), QStringLiteral("O-15:Autorretenedor")});
        // The choices come as "code:description" with R-99-PN first, but only the codes are
        // stored, in the list's own order and joined by commas: "O-15,R-99-PN".
        QCOMPARE(r.texto(QStringLiteral("TERC_RESPRUT")), QStringLiteral("O-15,R-99-PN"));
        QCOMPARE(r.responsabilidades_elegidas().size(), 2);

        // A legal type of another code than "J": the parts go, the typed company name stays.
        r.ponga(QStringLiteral("TERC_TIPOID"), QStringLiteral("S"));
        // Type "S" was created with TIID_NATUR 'J', so the answer must come from the type's
        // nature. A comparison of the code with "J" would take this company for a natural person.
        QVERIFY(!r.natural());
        QCOMPARE(r.texto(QStringLiteral("TERC_APELLIDO1")), QString());
        r.ponga(QStringLiteral("TERC_NOM"), QStringLiteral("GOMEZ HOLDINGS INC"));

        // A save the database refuses keeps the record and the window.
        r.ponga_proveedor(QStringLiteral("PROV_CUENTA"), QString(40, QLatin1Char('9')));
        limpie_dialogos();
        QVERIFY(!r.grabe());
        QVERIFY(!r.cerrar_tras_grabar());
        QVERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(r.texto(QStringLiteral("TERC_NOM")), QStringLiteral("GOMEZ HOLDINGS INC"));
        // The refused value belongs to PROVEEDORES, yet the TERCEROS row must keep its old name
        // too: both rows are stored together or not at all.
        QCOMPARE(uno(QStringLiteral("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = '800700004'")).toString(), QStringLiteral("GOMEZ  ANA "));

        r.ponga_proveedor(QStringLiteral("PROV_CUENTA"), QStringLiteral("0077-1"));
        limpie_dialogos();
        // Only the account was corrected since the refusal, so this also shows that the earlier
        // edits (type, name, group and responsibilities) are still pending and go in with this
        // save.
        QVERIFY(r.grabe());
        QVERIFY(r.cerrar_tras_grabar());
        const QVariantList g = fdm->Velmora.selectRow(
            QStringLiteral("SELECT T.TERC_NOM, T.TERC_RESPRUT, P.GRPR_COD, P.PROV_CTAPAGAR FROM TERCEROS T JOIN PROVEEDORES P ON "
                           "P.TERC_NIT = T.TERC_NIT WHERE T.TERC_NIT = '800700004'"));
        QCOMPARE(g.value(0).toString(), QStringLiteral("GOMEZ HOLDINGS INC"));
        QCOMPARE(g.value(1).toString(), QStringLiteral("O-15,R-99-PN"));
        QCOMPARE(g.value(2).toString().trimmed(), QStringLiteral("02"));
        QCOMPARE(g.value(3).toString(), QStringLiteral("2205"));
        // The test never inserted this creditor into company 02, so saving a change must be able
        // to create the row there, not just update one.
        QCOMPARE(en(QStringLiteral("02"), QStringLiteral("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = '800700004'")).value(0).toString(),
                 QStringLiteral("GOMEZ HOLDINGS INC"));
        // The registration line of the change.
        fdmter->nit_consulta = QStringLiteral("800700004");
        RegistroProveedor otra(EdicionTercero::Cambio);
        QVERIFY(otra.abra());
        QVERIFY2(otra.linea_modificado().startsWith(QStringLiteral("Registro: ")) && otra.linea_modificado().endsWith(fdm->usuario),
                 qPrintable(otra.linea_modificado()));

        // An unknown NIT is said and opens nothing.
        limpie_dialogos();
        fdmter->nit_consulta = QStringLiteral("000000000");
        RegistroProveedor nada(EdicionTercero::Cambio);
        QVERIFY(!nada.abra());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Error. No se encontró el tercero.")});
    }

    // "DIAN" of a creditor: its own address and log; type 31 fills the company name, another
    // type the name parts; an error answer fills nothing.
    void buyer_lookup()
    {
        // Only the server's base address is configured. The service path is added by the lookup,
        // as the request line checked below shows.
        configure("CONTABILIDAD", "TERCEROS", "SERVIDOR CONSULTA ADQUIRIENTE", server->url(QString()));
        // The log is appended to, so an old file would spoil the count of three entries at the
        // end.
        QFile::remove(ExchangeLog::path(QStringLiteral("\\CXPAGAR\\LOGRESTADQ.TXT")));
        RegistroProveedor r(EdicionTercero::Nuevo);
        r.inicie();
        r.ponga(QStringLiteral("TERC_NIT"), QStringLiteral("900700005"));
        // The answers are given out in this order, one to each consulte_dian() call below: a
        // company name, a five-word personal name and an error.
        server->setAnswers({xml(200, "SUMINISTROS DEL VALLE S.A.S."), xml(200, "PEREZ GOMEZ JUAN CARLOS ALBERTO"),
                            xml(500, "NO")});
        r.consulte_dian();
        QCOMPARE(r.texto(QStringLiteral("TERC_NOM")), QStringLiteral("SUMINISTROS DEL VALLE S.A.S."));
        QCOMPARE(r.texto(QStringLiteral("TERC_EMAIL")), QStringLiteral("pagos@acreedor.example"));
        QVERIFY(server->requests().value(0).body.contains("<tem:tipoIdentificacion>31</tem:tipoIdentificacion>"));
        QCOMPARE(server->requests().value(0).requestLine, QStringLiteral("POST /ws/ConsultaAdquiriente/Service.svc?wsdl HTTP/1.1"));
        r.ponga(QStringLiteral("TERC_TIPOID"), QStringLiteral("E"));
        r.consulte_dian();
        // Five words or more: only the first surname.
        QCOMPARE(r.texto(QStringLiteral("TERC_APELLIDO1")) + "|" + r.texto(QStringLiteral("TERC_NOMBRE1")), QStringLiteral("PEREZ|"));
        // Emptied so that a blank surname after the third call can only mean that the error answer
        // filled nothing, although its body carries a name.
        r.ponga(QStringLiteral("TERC_APELLIDO1"), QString());
        r.consulte_dian();
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Error consultando datos del adquiriente 900700005")});
        QCOMPARE(r.texto(QStringLiteral("TERC_APELLIDO1")), QString());
        QFile log(ExchangeLog::path(QStringLiteral("\\CXPAGAR\\LOGRESTADQ.TXT")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Three entries for three calls: the failed lookup is logged like the others, while only
        // that one shows a message.
        QCOMPARE(QString::fromUtf8(log.readAll()).count(QStringLiteral("Consulta datos adquiriente 900700005")), 3);
    }

    // "Lee RUT" into a new creditor: each drawn form fills the record, which saves as a creditor.
    void registry_form_import()
    {
        for (const bool juridica : {true, false}) {
            const QString pdf = env->root() + (juridica ? "/rut_j.pdf" : "/rut_n.pdf");
            rutpdf::dibuje(pdf, juridica ? rutpdf::persona_juridica() : rutpdf::persona_natural(), juridica ? 37 : 39);
            RegistroProveedor r(EdicionTercero::Nuevo);
            r.inicie();
            limpie_dialogos();
            // Stands for the user's choice in the file dialog, so it must be set before importe()
            // asks for the file.
            dialogs->fileAnswers = {pdf};
            // The reader hands over each value through ponga(), as if it were typed, so the form's
            // data pass through the same NIT steps and legal type rules as manual entry.
            QVERIFY(LectorRut::importe([&r](const QString &c, const QVariant &v) { r.ponga(c, v); }));
            QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join("; ")));
            QCOMPARE(r.natural(), !juridica);
            QVERIFY(r.grabe());
            const QString nit = juridica ? QStringLiteral("901444555") : QStringLiteral("1152345679");
            // The join and the TERC_PROV condition make the result empty unless the import was
            // saved as a supplier with its PROVEEDORES row. The natural person's name has no
            // doubled or trailing blanks here because all four parts are filled.
            QCOMPARE(uno(QStringLiteral("SELECT T.TERC_NOM || '|' || T.CIUD_COD FROM TERCEROS T JOIN PROVEEDORES P ON P.TERC_NIT = "
                                        "T.TERC_NIT WHERE T.TERC_NIT = ? AND T.TERC_PROV = 'S'"),
                         {nit})
                         .toString(),
                     juridica ? QStringLiteral("SOLUCIONES INDUSTRIALES DEL NORTE S.A.S.|11001")
                              : QStringLiteral("RAMÍREZ TORRES ANA LUCÍA|05001"));
        }
        // A form without the NIT line gives its message.
        const QString corto = env->root() + "/rut_corto.pdf";
        rutpdf::dibuje(corto, {{1, QStringLiteral("Formulario del Registro Único Tributario")}}, 5);
        RegistroProveedor r(EdicionTercero::Nuevo);
        r.inicie();
        limpie_dialogos();
        dialogs->fileAnswers = {corto};
        // The form is refused as a whole: besides the message, importe() returns false and the
        // record must be left without a NIT.
        QVERIFY(!LectorRut::importe([&r](const QString &c, const QVariant &v) { r.ponga(c, v); }));
        QVERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(r.texto(QStringLiteral("TERC_NIT")), QString());
    }

    // The windows: "?2205" in "Cuenta x pagar:" opens the local chart's picker there; the change
    // window without the right shows the data with F2 disabled.
    void windows()
    {
        QStringList pedidos;
        // Replaces the account picker with one that notes which chart was asked for and with what
        // text, then always returns the same account. It holds pedidos by reference, so it must
        // not stay installed after this function ends.
        CampoCuenta::instale({[&pedidos](QWidget *, bool niif, const QString &buscar) {
                                  pedidos << (niif ? QStringLiteral("NIIF:") : QStringLiteral("2649:")) + buscar;
                                  return QStringLiteral("22050501");
                              },
                              [](const QString &, bool) { return true; }, [](const QString &) { return QString(); }});
        Tfnvoproveedor n;
        n.show();
        QLineEdit *cta = n.linea(QStringLiteral("P.PROV_CTAPAGAR"));
        QVERIFY(cta);
        cta->setFocus();
        cta->setText(QStringLiteral("?2205"));
        // QLineEdit::setText() does not emit editingFinished, so the signal is sent by hand to
        // stand for leaving the field.
        emit cta->editingFinished();
        // The "?" only asks for the picker and is not part of the search: "?2205" arrives as
        // "2205", with niif false. The chosen account must then replace the text both in the field
        // and in the record.
        QCOMPARE(pedidos, QStringList{QStringLiteral("2649:2205")});
        QCOMPARE(cta->text(), QStringLiteral("22050501"));
        QCOMPARE(n.core().texto_proveedor(QStringLiteral("PROV_CTAPAGAR")), QStringLiteral("22050501"));
        QVERIFY(n.findChild<QPushButton *>(QStringLiteral("Dian")));
        QVERIFY(n.findChild<QPushButton *>(QStringLiteral("LeeRut")));

        const QString nit = uno(QStringLiteral("SELECT FIRST 1 TERC_NIT FROM PROVEEDORES ORDER BY TERC_NIT")).toString();
        // Has to be set before the window is built, because the constructor already opens the
        // record; cerrada() is checked at once to see that it found one.
        fdmter->nit_consulta = nit;
        Tfmodproveedor m;
        QVERIFY(!m.cerrada());
        QCOMPARE(m.linea(QStringLiteral("TERC_NIT"))->text(), nit);
        QVERIFY(!m.findChild<QPushButton *>(QStringLiteral("Dian")));
        QVERIFY(m.findChild<QPushButton *>(QStringLiteral("Grabar"))->isEnabled());

        // The responsibilities list: chosen out of order, stored in the list's order on leaving it.
        m.show();
        m.Responsabilidades();
        QListWidget *resp = m.lista_responsabilidades();
        QVERIFY(resp && !resp->isHidden());
        resp->clearSelection();
        for (const QString &t : {QStringLiteral("R-99-PN:No responsable PN"), QStringLiteral("O-15:Autorretenedor")})
            resp->findItems(t, Qt::MatchExactly).value(0)->setSelected(true);
        QFocusEvent fuera(QEvent::FocusOut);
        // The event is sent straight to the list, so the test does not depend on the desktop
        // giving or moving the real focus. sendEvent() does not take ownership, which lets the
        // same object on the stack be used again below.
        QApplication::sendEvent(resp, &fuera);
        QVERIFY(resp->isHidden());
        QCOMPARE(m.core().texto(QStringLiteral("TERC_RESPRUT")), QStringLiteral("O-15,R-99-PN"));
        m.Responsabilidades();
        // The list was closed and opened again, so the two selected rows are rebuilt from the
        // stored codes.
        QCOMPARE(resp->selectedItems().size(), 2);
        QApplication::sendEvent(resp, &fuera);

        // A double click on an account field opens the picker at its text.
        QLineEdit *cxp = m.linea(QStringLiteral("P.PROV_CTAPAGAR"));
        pedidos.clear();
        // Set without the finishing signal, so the double click has to search by what the field
        // shows. Here no "?" is needed to open the picker.
        cxp->setText(QStringLiteral("2205"));
        QTest::mouseDClick(cxp, Qt::LeftButton);
        QCOMPARE(pedidos, QStringList{QStringLiteral("2649:2205")});
        QCOMPARE(m.core().texto_proveedor(QStringLiteral("PROV_CTAPAGAR")), QStringLiteral("22050501"));

        // Esc drops the changes and closes; the stored creditor keeps its values.
        const QVariant antes = uno(QStringLiteral("SELECT TERC_RESPRUT FROM TERCEROS WHERE TERC_NIT = ?"), {nit});
        QTest::keyClick(&m, Qt::Key_Escape);
        QVERIFY(!m.isVisible());
        // At this point the record holds changed responsibilities and a changed account that were
        // never saved, so equal values before and after show that Esc writes nothing.
        QCOMPARE(uno(QStringLiteral("SELECT TERC_RESPRUT FROM TERCEROS WHERE TERC_NIT = ?"), {nit}), antes);
        // Removes the test's picker before pedidos, which it refers to, goes out of scope.
        CampoCuenta::instale({});
    }
};

// QTEST_MAIN creates the application object that the windows above need. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstRegistroProveedor)
#include "tst_registroproveedor.moc"
