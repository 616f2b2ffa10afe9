// The customer record on the demo company: a new customer's NIT steps, checks, defaults, zone
// accounts, branches and contacts saved in one apply; the change window's zone question, routes,
// day masks and commission import; the buyer lookup, the payment-guarantee access call and the
// location map page, against HTTPS stand-ins on 127.0.0.1.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "parties/consultaadquiriente.h"
#include "parties/covifactura.h"
#include "parties/mensajeriawa.h"
#include "parties/registrocliente.h"
#include "parties/ubicacli.h"
#include "platform/clientdataset.h"
#include "platform/exchangelog.h"
#include "platform/httpclient.h"
#include "shell/principal.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace testservers;
using Answer = TestHttpsServer::Answer;
// Lets an Answer be stored in a QVariant, which the data columns of buyer_lookup_failures() need.
// It has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Answer)

namespace {
// The status is free, so a well-formed body can also be sent with an error status, as the failure
// tests do.
Answer xml(int status, const QByteArray &body)
{
    Answer a;
    a.status = status;
    a.body = body;
    a.contentType = QStringLiteral("text/xml; charset=utf-8");
    return a;
}
// The content type stays at the default, unlike in xml().
Answer json(int status, const QByteArray &body)
{
    Answer a;
    a.status = status;
    a.body = body;
    return a;
}
// Builds the smallest answer the lookup can read. With no e-mail the element is left out
// altogether rather than sent empty, which is how the test of a kept e-mail gets its case. The
// texts go in unescaped, so they must not contain markup characters.
QByteArray adquiriente(const QByteArray &nombre, const QByteArray &correo = {})
{
    QByteArray b = "<s:Envelope><s:Body><ConsultaAdquirienteResponse><a:nombreReceptor>" + nombre + "</a:nombreReceptor>";
    if (!correo.isEmpty()) b += "<a:correoReceptor>" + correo + "</a:correoReceptor>";
    return b + "</ConsultaAdquirienteResponse></s:Body></s:Envelope>";
}
// Serves both as the configured service namespace and as the start of the expected SOAPAction,
// which adds "IService/ConsultaAdquiriente" to it.
const QString kServicio = QStringLiteral("http://tempuri.org/");
} // namespace

// Each test drives the record as a window would: ponga() and its variants write a field and run
// that field's steps, scripted answers reply to the questions, and the result is read from the
// dialog texts, the record and the database. The environment is opened anew for each test; the
// HTTPS server is shared, and init() clears its requests.
class TstRegistroCliente : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;

    QVariant one(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.scalar(sql, p); }
    // A file that cannot be opened reads as empty text. A check that a log contains something then
    // fails, while a check that it is empty also passes when the file was never written.
    QString leido(const QString &relativo) const
    {
        QFile f(ExchangeLog::path(relativo));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The same for logs written to the current folder. A check that some text is absent would also
    // pass on a missing file, so the callers first check for a text that must be there.
    static QString leido_actual(const QString &archivo)
    {
        QFile f(QDir::current().filePath(archivo));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A new customer typed as the window's editors write it: legal person, city, zone, seller.
    void complete(RegistroCliente &r, const QString &nit, const QString &nombre)
    {
        // The NIT and the name go first because the customer row appears once both are there, and
        // ponga_cliente() writes to that row.
        r.ponga(QStringLiteral("TERC_NIT"), nit);
        r.ponga(QStringLiteral("TERC_NOM"), nombre);
        r.ponga(QStringLiteral("CIUD_COD"), QStringLiteral("05001"));
        r.ponga_cliente(QStringLiteral("ZONA_COD"), QStringLiteral("01"));
        r.ponga_cliente(QStringLiteral("VEND_COD"), 7);
        r.ponga_cliente(QStringLiteral("COBR_COD"), 7);
    }
    // The order by NIT makes the choice the same on every run. Returns an empty text when each
    // supplier is already a customer.
    QString proveedor_no_cliente()
    {
        return one(QStringLiteral("SELECT FIRST 1 T.TERC_NIT FROM TERCEROS T WHERE T.TERC_PROV = 'S' AND NOT EXISTS "
                                  "(SELECT 1 FROM CLIENTES C WHERE C.TERC_NIT = T.TERC_NIT) ORDER BY T.TERC_NIT"))
            .toString();
    }
    // Sets the customers' lookup: the address and the two namespaces. The creditors' test passes
    // an empty address to show that its own lookup does not depend on this one.
    void lookup_settings(const QString &direccion)
    {
        configure("FACTURACION", "FACTURAS", "DIRECCION DEL SERVICIO DE CONSULTA DE ADQUIRIENTES", direccion);
        configure("FACTURACION", "FACTURAS", "ESPACIO DE NOMBRES DEL SERVICIO DE CONSULTA DE ADQUIRIENTES", kServicio);
        configure("FACTURACION", "FACTURAS", "ESPACIO DE NOMBRES DE DATOS DEL SERVICIO DE CONSULTA DE ADQUIRIENTES",
                  QStringLiteral("http://schemas.datacontract.org/2004/07/WcfRecepcionSOAP"));
    }

private slots:
    void initTestCase()
    {
        ca = std::make_unique<TestCa>();
        // Its certificate comes from the authority whose file init() names as the client's bundle;
        // a server of another authority is refused.
        server = std::make_unique<TestHttpsServer>(*ca);
    }
    void init()
    {
        abra_entorno(10);
        // The settings belong to the environment just opened, so they are written again for each
        // test.
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        // Kept short so that the slow answer in buyer_lookup_failures_data(), with a delay of 4,
        // runs past it without holding up the run for long.
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("2"));
        fdm->usuario = QStringLiteral("ADMIN");
        // The server outlives the test, and several tests count requests from zero or read the
        // first one.
        server->clearRequests();
        limpie_dialogos();
    }
    void cleanup() { cierre_entorno(); }

    // Two outcomes for a known NIT. One that is already a customer is only reported; one that is a
    // supplier can be made a customer at once, without saving the record.
    void nit_de_cliente_y_de_proveedor()
    {
        RegistroCliente r(EdicionTercero::Nuevo);
        r.inicie();
        r.ponga(QStringLiteral("TERC_NIT"), QStringLiteral("900555111"));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Cliente previamente registrado, use la opción modificar para "
                                                              "consultar o modificar los datos.")});
        // The reported NIT stays in the field, and the record still refuses to close without a
        // save.
        QCOMPARE(r.texto(QStringLiteral("TERC_NIT")), QStringLiteral("900555111"));
        QVERIFY(!r.cerrar_sin_grabar());

        const QString prov = proveedor_no_cliente();
        QVERIFY(!prov.isEmpty());
        limpie_dialogos();
        // Queued before the NIT is written, because writing it raises the question.
        dialogs->answers = {DialogService::Yes};
        RegistroCliente p(EdicionTercero::Nuevo);
        p.inicie();
        // Typed before the NIT, so that the last check can tell whether this unsaved name reached
        // the third party.
        p.ponga(QStringLiteral("TERC_NOM"), QStringLiteral("NO SE GUARDA"));
        p.ponga(QStringLiteral("TERC_NIT"), prov);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("NIT ya registrado, marcar como cliente?")});
        // After Yes the record may close unsaved, since the answer itself has written the customer
        // row.
        QVERIFY(p.cerrar_sin_grabar());
        // The row made by the answer takes the NIT as its code, state "A" and zero in the three
        // CLIE_RTE columns.
        QCOMPARE(fdm->Velmora.selectRow(QStringLiteral("SELECT CLIE_COD, CLIE_ESTADO, CLIE_RTEFTE, CLIE_RTEIVA, CLIE_RTEICA FROM "
                                                       "CLIENTES WHERE TERC_NIT = ?"),
                                        {prov}),
                 (QVariantList{prov, QStringLiteral("A"), 0.0, 0.0, 0.0}));
        QCOMPARE(one(QStringLiteral("SELECT TERC_CLIE FROM TERCEROS WHERE TERC_NIT = ?"), {prov}).toString(), QStringLiteral("S"));
        // Only the customer mark changes on the third party; its own name survives.
        QVERIFY(one(QStringLiteral("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = ?"), {prov}).toString() != "NO SE GUARDA");
    }

    // Each refused save shows one message and stops there. Filling in just the field it names
    // brings up the next one, which proves the order of the checks and not only that they exist.
    void checks_in_order()
    {
        RegistroCliente r(EdicionTercero::Nuevo);
        r.inicie();
        // Type "N" brings in the checks on the name parts.
        r.ponga(QStringLiteral("TERC_TIPOID"), QStringLiteral("N"));
        // A natural person: the surname, then the first name, before every other check.
        QVERIFY(!r.grabe());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Falta ingresar el primer apellido")});
        r.ponga(QStringLiteral("TERC_APELLIDO1"), QStringLiteral("RESTREPO"));
        QVERIFY(!r.grabe());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Falta ingresar el primer nombre"));
        // On the save the name is joined from surname, second surname, first name and second name
        // with a blank after each of the first three. With both second parts empty this gives
        // "RESTREPO", two blanks, "ANA" and a final blank.
        r.ponga(QStringLiteral("TERC_NOMBRE1"), QStringLiteral("ANA"));
        // The remaining messages in the order in which the saves below must give them.
        const QStringList esperados = {QStringLiteral("Falta ingresar el NIT o identificación del tercero."),
                                       QStringLiteral("Falta ingresar la Ciudad"), QStringLiteral("Falta ingresar el Cobrador"),
                                       QStringLiteral("Falta ingresar el vendedor"), QStringLiteral("Falta ingresar la Zona")};
        // Emptied on purpose, so that the city check has something to report whatever a new record
        // starts with.
        r.ponga(QStringLiteral("CIUD_COD"), QVariant());
        QVERIFY(!r.grabe());
        QCOMPARE(dialogs->texts().last(), esperados[0]);
        r.ponga(QStringLiteral("TERC_NIT"), QStringLiteral("1020304050"));
        QVERIFY(!r.grabe());
        QCOMPARE(dialogs->texts().last(), esperados[1]);
        r.ponga(QStringLiteral("CIUD_COD"), QStringLiteral("05001"));
        // Written straight to the dataset to empty seller and collector without the steps that
        // ponga_cliente() runs.
        r.cliente().setValue(QStringLiteral("VEND_COD"), QVariant());
        r.cliente().setValue(QStringLiteral("COBR_COD"), QVariant());
        QVERIFY(!r.grabe());
        QCOMPARE(dialogs->texts().last(), esperados[2]);
        // Only the collector is filled in, so the next message has to be the seller's.
        r.ponga_cliente(QStringLiteral("COBR_COD"), 1);
        QVERIFY(!r.grabe());
        QCOMPARE(dialogs->texts().last(), esperados[3]);
        r.ponga_cliente(QStringLiteral("VEND_COD"), 1);
        QVERIFY(!r.grabe());
        QCOMPARE(dialogs->texts().last(), esperados[4]);
        // None of the refused saves left a row behind.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TERCEROS WHERE TERC_NIT = '1020304050'")).toInt(), 0);
        // The name is composed from its parts on the save.
        QCOMPARE(r.texto(QStringLiteral("TERC_NOM")), QStringLiteral("RESTREPO  ANA "));
    }

    // Follows one record from the first field to the stored rows: what each field fills in by
    // itself, what a new branch takes from the customer, and what a single grabe() writes to four
    // tables.
    void new_customer_with_branches_and_a_contact()
    {
        // With this setting on, choosing a seller also sets the collector, both on the customer
        // and on its branches. It is set before the record is created.
        configure("CARTERA", "COMISIONES", "UNIFICAR CODIGOS DE VENDEDORES Y COBRADORES", "SI");
        RegistroCliente r(EdicionTercero::Nuevo);
        r.inicie();
        r.ponga(QStringLiteral("TERC_NIT"), QStringLiteral("900123001"));
        // The check digit is filled in by writing the NIT; the field holds text, so the computed
        // number is converted for the comparison.
        QCOMPARE(r.texto(QStringLiteral("TERC_DV")), QString::number(Tfdmter::dv(QStringLiteral("900123001"))));
        r.ponga(QStringLiteral("TERC_NOM"), QStringLiteral("DEPÓSITO LA ESQUINA S.A.S."));
        r.ponga(QStringLiteral("TERC_DIR"), QStringLiteral("CALLE 10 # 20-30"));
        r.ponga(QStringLiteral("TERC_TEL"), QStringLiteral("6045551234"));
        r.ponga(QStringLiteral("CIUD_COD"), QStringLiteral("05001"));
        // The customer row exists with its defaults as soon as the NIT and the name are there.
        QCOMPARE(r.texto_cliente(QStringLiteral("CLIE_ESTADO")), QStringLiteral("A"));
        QCOMPARE(r.texto_cliente(QStringLiteral("CLIE_FORMAP")), QStringLiteral("1"));
        // The zone's accounts, copied without a question; the seller sets the collector.
        r.ponga_cliente(QStringLiteral("ZONA_COD"), QStringLiteral("01"));
        // Both accounts come from zone "01". A new customer gets them without the question that
        // the change window asks.
        QCOMPARE(r.texto(QStringLiteral("TERC_CTACLIENTE")), QStringLiteral("130505"));
        QCOMPARE(r.texto(QStringLiteral("TERC_CTARTICA")), QStringLiteral("135518"));
        r.ponga_cliente(QStringLiteral("VEND_COD"), 7);
        QCOMPARE(r.texto_cliente(QStringLiteral("COBR_COD")), QStringLiteral("7"));
        // Two branches (one without code dropped silently) and one contact.
        r.nueva_sucursal();
        // A new branch starts with the customer's collector, and with the city name that belongs
        // to the customer's city code 05001.
        QCOMPARE(r.sucursales().text(QStringLiteral("COBR_COD")), QStringLiteral("7"));
        QCOMPARE(r.sucursales().text(QStringLiteral("CLSU_CIUDAD")), QStringLiteral("MEDELLIN"));
        r.ponga_sucursal(QStringLiteral("CLCU_COD"), QStringLiteral("01"));
        r.nueva_sucursal();
        // This branch gets an address but no code. The save leaves it out without a message, so
        // two of the three branches are stored.
        r.ponga_sucursal(QStringLiteral("CLSU_DIR"), QStringLiteral("SIN CODIGO"));
        r.nueva_sucursal();
        r.ponga_sucursal(QStringLiteral("CLCU_COD"), QStringLiteral("02"));
        r.ponga_sucursal(QStringLiteral("CLSU_NOMBRE"), QStringLiteral("BODEGA RIONEGRO"));
        // The city code brings the name with it: 05615 becomes RIONEGRO in place of the inherited
        // MEDELLIN.
        r.ponga_sucursal(QStringLiteral("CIUD_COD"), QStringLiteral("05615"));
        QCOMPARE(r.sucursales().text(QStringLiteral("CLSU_CIUDAD")), QStringLiteral("RIONEGRO"));
        // The seller of a branch sets that branch's collector only; the customer's own pair stays
        // at 7.
        r.ponga_sucursal(QStringLiteral("VEND_COD"), 1);
        QCOMPARE(r.sucursales().text(QStringLiteral("COBR_COD")), QStringLiteral("1"));
        r.nuevo_contacto();
        // The items of the contacts are numbered from 1.
        QCOMPARE(r.contactos().value(QStringLiteral("TECC_ITEM")).toInt(), 1);
        r.contactos().setValue(QStringLiteral("TECC_NOMBRE"), QStringLiteral("PEDRO PÉREZ"));
        QVERIFY(r.grabe());
        // No dialog in the whole test means that neither the zone's accounts nor the dropped
        // branch said anything.
        QVERIFY(dialogs->texts().isEmpty());
        // A fresh empty row waits for the next customer.
        QCOMPARE(r.texto(QStringLiteral("TERC_NIT")), QString());
        // The customer's code is its NIT; the last two values were never typed and come from the
        // defaults.
        QCOMPARE(fdm->Velmora.selectRow(QStringLiteral("SELECT CLIE_COD, VEND_COD, COBR_COD, ZONA_COD, CLIE_DETALLE, "
                                                       "CLIE_CANALFE FROM CLIENTES WHERE TERC_NIT = '900123001'")),
                 (QVariantList{QStringLiteral("900123001"), 7, 7, QStringLiteral("01"), QStringLiteral("N"), 0}));
        // The sales account was not typed either: it is one of those copied from the zone.
        QCOMPARE(fdm->Velmora.selectRow(QStringLiteral("SELECT TERC_CLIE, TERC_RESPRUT, TERC_NOTIFICAR, TERC_CTAVENTA FROM "
                                                       "TERCEROS WHERE TERC_NIT = '900123001'")),
                 (QVariantList{QStringLiteral("S"), QStringLiteral("R-99-PN"), QStringLiteral("S"), QStringLiteral("413505")}));
        const auto suc = fdm->Velmora.select(QStringLiteral("SELECT CLCU_COD, CLSU_NOMBRE, CLSU_DIR, VEND_COD, COBR_COD, ZONA_COD, "
                                                            "CLSU_ACTIVO FROM CLIENTE_SUCURSALES WHERE TERC_NIT = "
                                                            "'900123001' ORDER BY CLCU_COD"));
        QCOMPARE(suc.size(), 2);
        // Only the code was typed for branch "01"; name, address, seller, collector and zone come
        // from the customer.
        QCOMPARE(suc[0], (QVariantList{QStringLiteral("01"), QStringLiteral("DEPÓSITO LA ESQUINA S.A.S."),
                                       QStringLiteral("CALLE 10 # 20-30"), 7, 7, QStringLiteral("01"), QStringLiteral("S")}));
        // Branch "02" keeps what was typed for it, the name and seller 1 with collector 1, and
        // takes the customer's address for the rest. Only the first five columns are compared.
        QCOMPARE(suc[1].mid(0, 5), (QVariantList{QStringLiteral("02"), QStringLiteral("BODEGA RIONEGRO"),
                                                 QStringLiteral("CALLE 10 # 20-30"), 1, 1}));
        QCOMPARE(one(QStringLiteral("SELECT TECC_NOMBRE FROM TERCEROS_CONTACTOS WHERE TERC_NIT = '900123001' AND TECC_ITEM = 1"))
                     .toString(),
                 QStringLiteral("PEDRO PÉREZ"));
    }

    // A code outside the user's branch is refused with a message and the field is emptied. The
    // running count of messages tells the refused codes from the accepted ones, which say nothing.
    void branch_codes_under_the_users_branch()
    {
        // The user works in branch 1 from here on; it is set before the record is created.
        fdm->sucursal = 1;
        RegistroCliente r(EdicionTercero::Nuevo);
        r.inicie();
        r.nueva_sucursal();
        r.ponga_sucursal(QStringLiteral("CLCU_COD"), QStringLiteral("01"));
        r.ponga_sucursal(QStringLiteral("VEND_COD"), 2); // seller of branch 2
        QCOMPARE(dialogs->texts().last(),
                 QStringLiteral("El vendedor indicado no existe, no esta activo o no esta asociado a la agencia."));
        // The refused seller does not stay in the field.
        QVERIFY(r.sucursales().value(QStringLiteral("VEND_COD")).isNull());
        r.ponga_sucursal(QStringLiteral("VEND_COD"), 8); // inactive
        // The second message, this time for a seller who is not active.
        QCOMPARE(dialogs->texts().size(), 2);
        // Seller 7 belongs to branch 0 and is accepted although the user is in branch 1.
        r.ponga_sucursal(QStringLiteral("VEND_COD"), 7); // branch 0
        r.ponga_sucursal(QStringLiteral("COBR_COD"), 3); // collector of branch 2
        QCOMPARE(dialogs->texts().last(),
                 QStringLiteral("El cobrador indicado no existe, no esta activo o no esta asociado a la agencia."));
        r.ponga_sucursal(QStringLiteral("ZONA_COD"), QStringLiteral("02"));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("La zona indicada no existe o no esta asociada a la agencia."));
        r.ponga_sucursal(QStringLiteral("ZONA_COD"), QStringLiteral("03"));
        // Still four messages, for sellers 2 and 8, collector 3 and zone "02"; seller 7 and zone
        // "03" added none.
        QCOMPARE(dialogs->texts().size(), 4);
        QCOMPARE(r.sucursales().text(QStringLiteral("VEND_COD")), QStringLiteral("7"));
        QCOMPARE(r.sucursales().text(QStringLiteral("ZONA_COD")), QStringLiteral("03"));
        // The user's branch limits the sellers offered too.
        QStringList vend;
        // The first of each pair is the seller's code.
        for (const auto &v : r.vendedores()) vend << v.first;
        QCOMPARE(vend.contains(QStringLiteral("2")), false);
        QVERIFY(vend.contains(QStringLiteral("1")) && vend.contains(QStringLiteral("7")));
    }

    // A save that the database refuses must leave the typed record as it was and must not tell the
    // caller that a customer was created.
    void a_refused_apply_stays_on_the_record()
    {
        // Return mode on a third party that another user makes a customer meanwhile.
        const QString prov = proveedor_no_cliente();
        // A NIT left here before inicie() puts the record in return mode, in which the caller
        // waits for the NIT of the saved customer.
        fdmter->nit_seleccionado = prov;
        // With No the supplier is not made a customer by the question, so the later save has to
        // deal with a NIT that is already registered.
        dialogs->answers = {DialogService::No};
        RegistroCliente r(EdicionTercero::Nuevo);
        r.inicie();
        QVERIFY(r.modo_retorno());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("NIT ya registrado, marcar como cliente?")});
        complete(r, prov, QStringLiteral("OTRO NOMBRE"));
        QVERIFY(!r.grabe());
        QCOMPARE(dialogs->texts().size(), 2); // the database's refusal, through the translator
        // The window stays open, and the next check shows that no NIT is handed back.
        QVERIFY(!r.cerrar_tras_grabar());
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
        // The typed values are still in the record, ready to be corrected and saved again.
        QCOMPARE(r.texto(QStringLiteral("TERC_NIT")), prov);
        QCOMPARE(r.texto(QStringLiteral("TERC_NOM")), QStringLiteral("OTRO NOMBRE"));

        // A preset NIT with a letter is not taken.
        fdmter->nit_seleccionado = QStringLiteral("A123");
        RegistroCliente s(EdicionTercero::Nuevo);
        s.inicie();
        // With the preset refused, the record opens as an ordinary new one with an empty NIT.
        QVERIFY(!s.modo_retorno());
        QCOMPARE(s.texto(QStringLiteral("TERC_NIT")), QString());
    }

    void change_window_zone_routes_and_masks()
    {
        // The customer to open is handed over in this field. abra() takes it and empties it, so it
        // has to be set again before each opening.
        fdmter->nit_consulta = QStringLiteral("900555111");
        RegistroCliente r(EdicionTercero::Cambio);
        QVERIFY(r.abra());
        QVERIFY(fdmter->nit_consulta.isEmpty());
        QCOMPARE(r.contactos().recordCount(), 2);
        // Agreements are shown as code, colon and name; only the codes are stored.
        QCOMPARE(r.convenios_elegidos(), QStringList{QStringLiteral("1:PAGO A 30 DÍAS")});
        // Another zone asks once; No keeps the accounts, Yes copies the zone's five.
        const QString cuenta = r.texto(QStringLiteral("TERC_CTACLIENTE"));
        dialogs->answers = {DialogService::No};
        // The answer is queued first because writing the zone asks the question at once.
        r.ponga_cliente(QStringLiteral("ZONA_COD"), QStringLiteral("03"));
        QCOMPARE(dialogs->texts().size(), 1);
        QCOMPARE(r.texto(QStringLiteral("TERC_CTACLIENTE")), cuenta);
        dialogs->answers = {DialogService::Yes};
        r.ponga_cliente(QStringLiteral("ZONA_COD"), QStringLiteral("01"));
        // The same question twice, once for each of the two changes of zone.
        QCOMPARE(dialogs->texts(), (QStringList(2, QStringLiteral("Desea cambiar las ctas. contables del cliente por las de la "
                                                                   "nueva zona?"))));
        QCOMPARE(r.texto(QStringLiteral("TERC_CTACLIENTE")), QStringLiteral("130505"));
        QCOMPARE(r.texto(QStringLiteral("TERC_CTAVENTA")), QStringLiteral("413505"));
        // The zone set back to the one remembered asks nothing more.
        r.ponga_cliente(QStringLiteral("ZONA_COD"), QStringLiteral("01"));
        QCOMPARE(dialogs->texts().size(), 2);
        // A route sets the branch's visit days.
        r.sucursales().first();
        // The days of a route are a bit mask: 18 is 2 + 16, the second and the fifth day.
        r.ponga_sucursal(QStringLiteral("CLSU_RUTA"), 2);
        QCOMPARE(r.sucursales().value(QStringLiteral("CLSU_DIASV")).toInt(), 18);
        // Both lists are chosen by their full texts, and the save keeps the part before the colon:
        // here "1,2" and "O-13,O-15".
        r.elija_convenios({QStringLiteral("1:PAGO A 30 DÍAS"), QStringLiteral("2:LIBRANZA EMPLEADOS")});
        r.elija_responsabilidades({QStringLiteral("O-13:Gran contribuyente"), QStringLiteral("O-15:Autorretenedor")});
        QVERIFY(r.grabe());
        // One row joins customer, third party and branch "01", so it shows that a single save
        // reached all three tables.
        QCOMPARE(fdm->Velmora.selectRow(QStringLiteral("SELECT C.ZONA_COD, C.CLIE_CONVENIOS, T.TERC_RESPRUT, S.CLSU_DIASV FROM "
                                                       "CLIENTES C JOIN TERCEROS T ON T.TERC_NIT = C.TERC_NIT JOIN "
                                                       "CLIENTE_SUCURSALES S ON S.TERC_NIT = C.TERC_NIT AND S.CLCU_COD = '01' "
                                                       "WHERE C.TERC_NIT = '900555111'")),
                 (QVariantList{QStringLiteral("01"), QStringLiteral("1,2"), QStringLiteral("O-13,O-15"), 18}));
        // After the save the record is in edit again, read back.
        QCOMPARE(r.ds().state(), ClientDataSet::Edit);
        QCOMPARE(r.texto_cliente(QStringLiteral("CLIE_CONVENIOS")), QStringLiteral("1,2"));

        // The e-mail form's hand-over: the template of the settings and the customer's seller in a
        // field of its own; the user's seller code stays as it was.
        principal->codigo_vendedor = QStringLiteral("2");
        // The argument says whether the mail is about the receivables, which is handed over as "S"
        // or "N" in correo_cartera.
        r.prepare_correo(true);
        // In order: the customer's NIT, the template, the customer's seller and the receivables
        // mark. The seller is 1, not the user's own 2.
        QCOMPARE(QStringList({fdm->nit_correo, fdm->mensaje_correo, fdm->vendedor_correo, fdm->correo_cartera}),
                 (QStringList{"900555111", "1", "1", "S"}));
        QCOMPARE(principal->codigo_vendedor, QStringLiteral("2"));
        r.prepare_correo(false);
        QCOMPARE(fdm->correo_cartera, QStringLiteral("N"));

        // The first day weighs 1 and each later one twice the day before, so the second and the
        // fifth give 2 + 16 = 18.
        QCOMPARE(RegistroCliente::mascara({false, true, false, false, true, false, false}), 18);
        // The way back: 5 is 1 + 4, the first and the third day.
        QCOMPARE(RegistroCliente::dias(5), (QList<bool>{true, false, true, false, false, false, false}));

        // An unknown NIT makes abra() return false with one message, so callers must check its
        // result before using the record.
        fdmter->nit_consulta = QStringLiteral("NO-EXISTE");
        limpie_dialogos();
        RegistroCliente n(EdicionTercero::Cambio);
        QVERIFY(!n.abra());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró el cliente solicitado.")});
    }

    // Every demo customer opened in the change window and saved untouched is saved by the first
    // F2: no required field is missing from the demo.
    void every_demo_customer_saves_at_once()
    {
        const auto nits = fdm->Velmora.select(QStringLiteral("SELECT TERC_NIT FROM CLIENTES ORDER BY TERC_NIT"));
        // Without this check an empty list would let the loop pass with nothing tested.
        QVERIFY(nits.size() > 5);
        for (const QVariantList &n : nits) {
            // Cleared for each customer, so that the texts printed on a failure belong to the
            // customer named beside them.
            limpie_dialogos();
            // Set again on each round because abra() empties it.
            fdmter->nit_consulta = n[0].toString();
            RegistroCliente r(EdicionTercero::Cambio);
            QVERIFY2(r.abra(), qPrintable(n[0].toString()));
            QVERIFY2(r.grabe(), qPrintable(n[0].toString() + QLatin1Char(' ') + dialogs->texts().join(QLatin1Char('|'))));
            QVERIFY2(dialogs->texts().isEmpty(), qPrintable(n[0].toString() + QLatin1Char(' ') + dialogs->texts().join(QLatin1Char('|'))));
        }
    }

    // Feeds the import seven lines that mix line ends, quotes, empty values and unknown codes, and
    // expects the bad lines to be skipped without stopping the rest.
    void commission_import()
    {
        // Two real article codes, taken in a fixed order, since a line with an unknown article is
        // skipped.
        const auto arts = fdm->Velmora.select(QStringLiteral("SELECT FIRST 2 ARTI_COD FROM ARTICULO ORDER BY ARTI_COD"));
        QCOMPARE(arts.size(), 2);
        const QByteArray a1 = arts[0][0].toString().toLatin1(), a2 = arts[1][0].toString().toLatin1();
        fdmter->nit_consulta = QStringLiteral("900555111");
        RegistroCliente r(EdicionTercero::Cambio);
        QVERIFY(r.abra());
        // A quoted comma, an empty commission, an unknown NIT and article, CR alone as line end
        // and a last line without its end.
        const QByteArray datos = "900555111,\"0,1\"," + a1 + ",2.5,1\r\n" + "900555111,01," + a1 + ",3,\n" +
                                 "999999999,01," + a1 + ",1,1\r" + "900555111,01,NOEXISTE,1,1\r" +
                                 // A decimal comma is read; a commission that is not a number skips the line.
                                 "830037946,02," + a1 + ",\"1,5\",0.25\r\n" + "830037946,03," + a1 + ",1x,1\r\n" +
                                 "830037946,01," + a2 + ",4,4";
        // The result is the number of lines stored. Of the seven, three are skipped: the unknown
        // NIT, the unknown article and the commission "1x".
        QCOMPARE(r.importe_comisiones(datos), 4);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Importación finalizada.")});
        // The order by NIT and branch fixes the positions below; the branch "0,1" sorts before
        // "01" because the comma comes before the digits.
        const auto filas = fdm->Velmora.select(QStringLiteral("SELECT TERC_NIT, CLSU_COD, ARTI_COD, CCAR_COMVTA, CCAR_COMCOB FROM "
                                                              "COMISIONES_CLIENTE_ARTICULO ORDER BY TERC_NIT, CLSU_COD"));
        QCOMPARE(filas.size(), 4);
        QCOMPARE(filas[0], (QVariantList{QStringLiteral("830037946"), QStringLiteral("01"), QString::fromLatin1(a2), 4.0, 4.0}));
        // The quoted "1,5" is read as 1.5, with the comma as the decimal sign and not as a
        // separator.
        QCOMPARE(filas[1], (QVariantList{QStringLiteral("830037946"), QStringLiteral("02"), QString::fromLatin1(a1), 1.5, 0.25}));
        QCOMPARE(filas[2], (QVariantList{QStringLiteral("900555111"), QStringLiteral("0,1"), QString::fromLatin1(a1), 2.5, 1.0}));
        // The empty last value is stored as zero.
        QCOMPARE(filas[3], (QVariantList{QStringLiteral("900555111"), QStringLiteral("01"), QString::fromLatin1(a1), 3.0, 0.0}));
        // The window's grid shows them, and the history has their insertions.
        QCOMPARE(r.comisiones().recordCount(), 2);
        // The grid adds the article's description to the imported codes.
        QVERIFY(!r.comisiones().text(QStringLiteral("DESCRIPCION")).isEmpty());
        // The history is asked for one customer and one branch, so the insertion for branch "0,1"
        // is not counted here.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CAMBIOS_COMISIONES_CLIART('900555111', '01') WHERE OPER = 'I'")).toInt(), 1);
        // Changed directly in the table, so the history line checked next does not come from the
        // window.
        fdm->Velmora.execute(QStringLiteral("UPDATE COMISIONES_CLIENTE_ARTICULO SET CCAR_COMVTA = 5 WHERE CLSU_COD = '01' AND "
                                            "TERC_NIT = '900555111'"));
        // The first row is now the update rather than the earlier insertion. It gives the old and
        // new value of both commissions with four decimals, the unchanged one too.
        QCOMPARE(one(QStringLiteral("SELECT FIRST 1 OPER || ' ' || CAMBIO FROM CAMBIOS_COMISIONES_CLIART('900555111', '01')"))
                     .toString(),
                 QStringLiteral("U Vta: 3.0000 -> 5.0000 Cob: 0.0000 -> 0.0000"));

        limpie_dialogos();
        // A text argument is a file path, while the byte array above was the content itself. Minus
        // one means that nothing was read, as distinct from 0 lines stored.
        QCOMPARE(r.importe_comisiones(QString()), -1);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe indicar la ruta del archivo que contiene los datos a importar")});
        // A path that cannot be opened also gives minus one, with its own message.
        QCOMPARE(r.importe_comisiones(env->root() + QStringLiteral("/no-existe.csv")), -1);
        QVERIFY(dialogs->texts().last().startsWith(QLatin1String("Error al abrir el archivo")));
    }

    // The change window's tabs by module: rights as a set of option numbers the user holds.
    void change_window_tabs_by_module_data()
    {
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<QString>("impuestos");
        QTest::addColumn<QString>("crear");
        QTest::addColumn<QList<int>>("opciones");
        QTest::addColumn<QString>("pestana");
        QTest::addColumn<bool>("usable");
        // The sets of options a user may hold: none, 13, 210, 3 and 200. Options 13 and 210 matter
        // in FACTURACION, 3 and 200 in CARTERA.
        const QList<int> nada, datos{13}, com{210}, cart{3}, ccom{200};
        // Outside those two modules the tab is open even without a right.
        QTest::newRow("inventario, no rights") << "INVENTARIO" << "NO" << "NO" << nada << "Cartera" << true;
        // Holding 210 opens the commissions but not this tab, which asks for 13.
        QTest::newRow("fact cartera without 13") << "FACTURACION" << "SI" << "SI" << com << "Cartera" << false;
        QTest::newRow("fact otros datos with 13") << "FACTURACION" << "SI" << "NO" << datos << "Otros datos" << true;
        // The other way round: 13 does not open the commissions while the first key is "SI".
        QTest::newRow("fact commissions need 210") << "FACTURACION" << "SI" << "SI" << datos << "Comisiones" << false;
        QTest::newRow("fact commissions with 210") << "FACTURACION" << "SI" << "NO" << com << "Comisiones" << true;
        // Branches and contacts follow the second key instead of a right: "SI" opens them without
        // any option, and "NO" closes them even to a holder of 13.
        QTest::newRow("fact branches by creating key SI") << "FACTURACION" << "SI" << "SI" << nada << "Sucursales" << true;
        QTest::newRow("fact contacts by creating key NO") << "FACTURACION" << "SI" << "NO" << datos << "Contactos" << false;
        QTest::newRow("fact instructions stay") << "FACTURACION" << "SI" << "NO" << nada << "Instrucciones" << true;
        // With the first key at "NO", option 13 alone decides: neither the second key at "SI" nor
        // option 210 opens the branches.
        QTest::newRow("fact key NO: all need 13") << "FACTURACION" << "NO" << "SI" << com << "Sucursales" << false;
        // For the same reason the commissions open here with 13 and without 210.
        QTest::newRow("fact key NO with 13") << "FACTURACION" << "NO" << "NO" << datos << "Comisiones" << true;
        // CARTERA works alike with its own numbers, 3 for the data tabs and 200 for the
        // commissions, so holding 200 does not open "Otros datos".
        QTest::newRow("cartera needs 3") << "CARTERA" << "SI" << "NO" << ccom << "Otros datos" << false;
        QTest::newRow("cartera commissions 200") << "CARTERA" << "SI" << "NO" << ccom << "Comisiones" << true;
        QTest::newRow("cartera the five stay") << "CARTERA" << "SI" << "NO" << nada << "Mensualidades" << true;
        // Option 13 means nothing in this module; with the first key at "NO" it takes 3.
        QTest::newRow("cartera key NO: all need 3") << "CARTERA" << "NO" << "SI" << datos << "Impuestos" << false;
        QTest::newRow("cartera key NO with 3") << "CARTERA" << "NO" << "SI" << cart << "Contabilización" << true;
    }
    void change_window_tabs_by_module()
    {
        QFETCH(QString, modulo);
        QFETCH(QString, impuestos);
        QFETCH(QString, crear);
        QFETCH(QList<int>, opciones);
        QFETCH(QString, pestana);
        QFETCH(bool, usable);
        // The rights are asked through a function, so the rule can be tested without a user or a
        // window.
        QCOMPARE(RegistroCliente::pestana_usable(pestana, modulo, impuestos, crear,
                                                 [&](int o) { return opciones.contains(o); }),
                 usable);
    }

    void name_parts_by_the_types_nature()
    {
        // A type of legal persons under another code: the customer takes its name whole, the
        // third party window goes by the code "J".
        fdm->Velmora.execute(QStringLiteral("INSERT INTO TIPO_ID VALUES ('W', 'SOCIEDAD EXTRANJERA', '50', '50', 'J', 'W', "
                                            "'Sociedad extranjera', 'S')"));
        // Both ways of opening a customer must follow the type's nature, so the same steps run on
        // a new record and on an opened one.
        for (const auto modo : {EdicionTercero::Nuevo, EdicionTercero::Cambio}) {
            if (modo == EdicionTercero::Cambio) fdmter->nit_consulta = QStringLiteral("900555111");
            RegistroCliente r(modo);
            if (modo == EdicionTercero::Nuevo) r.inicie();
            else QVERIFY(r.abra());
            // Created after the record is open, so it hears only the changes made below. Reading
            // last() needs at least one signal, which each change of type must therefore give.
            QSignalSpy habilitados(&r, &EdicionTercero::nombres_habilitados);
            // Typed before the change of type, so that the change can be seen to empty it.
            r.ponga(QStringLiteral("TERC_APELLIDO1"), QStringLiteral("GOMEZ"));
            r.ponga(QStringLiteral("TERC_TIPOID"), QStringLiteral("W"));
            QCOMPARE(habilitados.last().first().toBool(), false);
            QCOMPARE(r.texto(QStringLiteral("TERC_APELLIDO1")), QString());
            r.ponga(QStringLiteral("TERC_TIPOID"), QStringLiteral("N"));
            // Back on "N" the name parts are enabled again.
            QCOMPARE(habilitados.last().first().toBool(), true);
        }
        // The plain third party record with the same type "W": since its code is not "J", the name
        // parts stay enabled here.
        EdicionTercero t(EdicionTercero::Nuevo);
        t.inicie();
        QSignalSpy habilitados(&t, &EdicionTercero::nombres_habilitados);
        t.ponga(QStringLiteral("TERC_TIPOID"), QStringLiteral("W"));
        QCOMPARE(habilitados.last().first().toBool(), true);
    }

    // The four results are first surname, second surname, first name and second name, in that
    // order, whatever the number of words.
    void name_parts()
    {
        using T = Tconsultaadquiriente;
        QCOMPARE(T::partes_nombre(QStringLiteral("GOMEZ")), (QStringList{"GOMEZ", "", "", ""}));
        // With two words the second is the first name, not a second surname.
        QCOMPARE(T::partes_nombre(QStringLiteral("GOMEZ ANA")), (QStringList{"GOMEZ", "", "ANA", ""}));
        // A third word moves the middle one to the second surname.
        QCOMPARE(T::partes_nombre(QStringLiteral("GOMEZ RUIZ ANA")), (QStringList{"GOMEZ", "RUIZ", "ANA", ""}));
        QCOMPARE(T::partes_nombre(QStringLiteral("GOMEZ RUIZ ANA MARIA")), (QStringList{"GOMEZ", "RUIZ", "ANA", "MARIA"}));
        // Five words fit none of the shapes above: the first is kept as the surname and the other
        // parts stay empty.
        QCOMPARE(T::partes_nombre(QStringLiteral("DE LA PAVA ANA MARIA")), (QStringList{"DE", "", "", ""}));
    }

    // Checks the request as composed and as it arrives, then how the answer is spread over the
    // record, first for a legal person and then for a natural one.
    void buyer_lookup()
    {
        // The request line and the seven headers as composed, in their order.
        QCOMPARE(Tconsultaadquiriente::encabezados(kServicio, QStringLiteral("fe.example:443"), 12),
                 (QList<QByteArray>{"POST /ws/ConsultaAdquiriente/Service.svc?wsdl HTTP/1.1",
                                    "SOAPAction: \"http://tempuri.org/IService/ConsultaAdquiriente\"",
                                    "Content-Type: text/xml; charset=\"utf-8\"", "Host: fe.example:443",
                                    "User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)", "Content-Length: 12",
                                    "Connection: Keep-Alive", "Cache-Control: no-cache"}));
        // Points the lookup at the test server, which the composed headers above did not need.
        lookup_settings(server->url(QString()));
        RegistroCliente r(EdicionTercero::Nuevo);
        r.inicie();
        r.ponga(QStringLiteral("TERC_NIT"), QStringLiteral("900777001"));
        server->setAnswers({xml(200, adquiriente("FERRETERÍA LOS ANDES S.A.S.", "fe@andes.example"))});
        r.consulte_dian();
        // A good lookup fills in the name and the e-mail without saying anything.
        QVERIFY(dialogs->texts().isEmpty());
        QCOMPARE(r.texto(QStringLiteral("TERC_NOM")), QStringLiteral("FERRETERÍA LOS ANDES S.A.S."));
        QCOMPARE(r.texto(QStringLiteral("TERC_EMAIL")), QStringLiteral("fe@andes.example"));
        const auto req = server->requests();
        QCOMPARE(req.size(), 1);
        QCOMPARE(req[0].requestLine, QStringLiteral("POST /ws/ConsultaAdquiriente/Service.svc?wsdl HTTP/1.1"));
        // The seven headers and no other; the HTTP client puts the Host line first, the other six
        // go in their order.
        QStringList nombres;
        // Turned into lines of name and value, so that one comparison covers order, spelling and
        // the absence of extra headers.
        for (const auto &h : req[0].headers) nombres << h.first + QStringLiteral(": ") + h.second;
        QCOMPARE(nombres, (QStringList{QStringLiteral("Host: 127.0.0.1:%1").arg(server->port()),
                                       QStringLiteral("SOAPAction: \"http://tempuri.org/IService/ConsultaAdquiriente\""),
                                       QStringLiteral("Content-Type: text/xml; charset=\"utf-8\""),
                                       QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)"),
                                       QStringLiteral("Content-Length: %1").arg(req[0].body.size()),
                                       QStringLiteral("Connection: Keep-Alive"), QStringLiteral("Cache-Control: no-cache")}));
        // Identification type 31 goes with a legal person, and the number is sent without its
        // check digit.
        QVERIFY(req[0].body.contains("<tem:ConsultaAdquiriente> <tem:tipoIdentificacion>31</tem:tipoIdentificacion> "
                                     "<tem:numeroIdentificacion>900777001</tem:numeroIdentificacion>"));
        QVERIFY(req[0].body.startsWith("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                       "xmlns:tem=\"http://tempuri.org/\" xmlns:wcf="));
        // The log names the NIT looked up, after a good answer as well as after a failed one.
        QVERIFY(leido(Tconsultaadquiriente::archivo_log()).contains(QStringLiteral("Consulta datos adquiriente 900777001")));

        // A natural person of four words; an answer without e-mail keeps the e-mail.
        r.ponga(QStringLiteral("TERC_TIPOID"), QStringLiteral("N"));
        // Four words and no e-mail element, so the parts are filled in while the e-mail of the
        // first lookup has to stay.
        server->setAnswers({xml(200, adquiriente("GOMEZ RUIZ ANA MARIA"))});
        r.consulte_dian();
        QCOMPARE(r.texto(QStringLiteral("TERC_APELLIDO1")) + "|" + r.texto(QStringLiteral("TERC_APELLIDO2")) + "|" +
                     r.texto(QStringLiteral("TERC_NOMBRE1")) + "|" + r.texto(QStringLiteral("TERC_NOMBRE2")),
                 QStringLiteral("GOMEZ|RUIZ|ANA|MARIA"));
        QCOMPARE(r.texto(QStringLiteral("TERC_EMAIL")), QStringLiteral("fe@andes.example"));
        // The type is translated for the service: "N" on the record goes out as 13.
        QVERIFY(server->requests().last().body.contains("<tem:tipoIdentificacion>13</tem:tipoIdentificacion>"));
    }

    // The creditor windows' lookup: its own address setting and log; the provider's namespaces.
    void buyer_lookup_of_creditors()
    {
        // The customers' address is left empty, so a good answer below can only have come through
        // the creditors' own setting.
        lookup_settings(QString());
        configure("CONTABILIDAD", "TERCEROS", "SERVIDOR CONSULTA ADQUIRIENTE", server->url(QString()));
        // Both logs are removed first, so that what is read below was written by this test.
        QFile::remove(ExchangeLog::path(Tconsultaadquiriente::acreedores().log));
        QFile::remove(ExchangeLog::path(Tconsultaadquiriente::archivo_log()));
        // Two answers for two lookups; the second carries a name, but its status 500 must make it
        // fail all the same.
        server->setAnswers({xml(200, adquiriente("SUMINISTROS DEL VALLE S.A.S.", "compras@valle.example")), xml(500, adquiriente("X"))});
        // The last argument chooses the address setting and the log; without it the customers'
        // lookup is used.
        const auto r = Tconsultaadquiriente::consulte(QStringLiteral("31"), QStringLiteral("900888001"),
                                                      Tconsultaadquiriente::acreedores());
        QVERIFY(r.ok);
        QCOMPARE(r.nombre, QStringLiteral("SUMINISTROS DEL VALLE S.A.S."));
        QCOMPARE(r.correo, QStringLiteral("compras@valle.example"));
        QCOMPARE(server->requests().size(), 1);
        QVERIFY(server->requests()[0].body.contains("xmlns:tem=\"http://tempuri.org/\""));
        QVERIFY(leido(QStringLiteral("\\CXPAGAR\\LOGRESTADQ.TXT")).contains(QStringLiteral("Consulta datos adquiriente 900888001")));
        // Empty or never written, either of which shows that the creditors' lookup kept out of the
        // customers' log.
        QVERIFY(leido(Tconsultaadquiriente::archivo_log()).isEmpty());
        const auto e = Tconsultaadquiriente::consulte(QStringLiteral("31"), QStringLiteral("900888002"),
                                                      Tconsultaadquiriente::acreedores());
        QVERIFY(!e.ok);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Error consultando datos del adquiriente 900888002")});
        QVERIFY(leido(QStringLiteral("\\CXPAGAR\\LOGRESTADQ.TXT")).contains(QStringLiteral("Consulta datos adquiriente 900888002")));
        // The customers' lookup does not reach the creditors' address.
        limpie_dialogos();
        // Without the last argument the address is the empty one, so the lookup fails. The request
        // count of 2 on the next check shows that it never reached the server.
        QVERIFY(!Tconsultaadquiriente::consulte(QStringLiteral("31"), QStringLiteral("900888003")).ok);
        QCOMPARE(server->requests().size(), 2);
    }

    // Five ways for a lookup to fail, which buyer_lookup_failures() expects to end alike.
    void buyer_lookup_failures_data()
    {
        QTest::addColumn<Answer>("respuesta");
        // A readable answer with an e-mail but no name; the e-mail must not be taken from it.
        Answer sinNombre = xml(200, "<s:Envelope><a:correoReceptor>x@y.example</a:correoReceptor></s:Envelope>");
        // The body is a complete answer, so only the status can make it fail.
        Answer error500 = xml(500, adquiriente("NOMBRE"));
        Answer basura = xml(200, "\x01\x02 no es xml");
        Answer lenta = xml(200, adquiriente("TARDE"));
        // Longer than the timeout of 2 set in init(), so the client gives up before this answer
        // comes.
        lenta.delay = 4;
        Answer cortada;
        // The connection is closed without an answer.
        cortada.close = true;
        QTest::newRow("sin nombre") << sinNombre;
        QTest::newRow("500") << error500;
        QTest::newRow("basura") << basura;
        QTest::newRow("tiempo") << lenta;
        QTest::newRow("sin respuesta") << cortada;
    }
    void buyer_lookup_failures()
    {
        QFETCH(Answer, respuesta);
        lookup_settings(server->url(QString()));
        RegistroCliente r(EdicionTercero::Nuevo);
        r.inicie();
        r.ponga(QStringLiteral("TERC_NIT"), QStringLiteral("900777002"));
        // Typed before the lookup, so that a failure that overwrote or emptied the name would
        // show.
        r.ponga(QStringLiteral("TERC_NOM"), QStringLiteral("COMO ESTABA"));
        server->setAnswers({respuesta});
        r.consulte_dian();
        // One message whatever the cause, naming the NIT; the record stays as typed and the
        // attempt is still logged.
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Error consultando datos del adquiriente 900777002")});
        QCOMPARE(r.texto(QStringLiteral("TERC_NOM")), QStringLiteral("COMO ESTABA"));
        QCOMPARE(r.texto(QStringLiteral("TERC_EMAIL")), QString());
        QVERIFY(leido(Tconsultaadquiriente::archivo_log()).contains(QStringLiteral("Consulta datos adquiriente 900777002")));
    }

    void buyer_lookup_refuses_an_untrusted_server_and_foreign_ids()
    {
        // A second authority that is not in the client's bundle, so the certificate of its server
        // does not verify.
        TestCa otra;
        TestHttpsServer ajeno(otra);
        ajeno.setAnswers({xml(200, adquiriente("NO DEBE LLEGAR"))});
        lookup_settings(ajeno.url(QString()));
        RegistroCliente r(EdicionTercero::Nuevo);
        r.inicie();
        r.ponga(QStringLiteral("TERC_NIT"), QStringLiteral("900777003"));
        r.consulte_dian();
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Error consultando datos del adquiriente 900777003")});
        QCOMPARE(r.texto(QStringLiteral("TERC_NOM")), QString());
        // The server got no request: the connection fails at its certificate, before the NIT is
        // sent.
        QVERIFY(ajeno.requests().isEmpty());

        limpie_dialogos();
        // A foreign identification is turned down with a message of its own, which differs from
        // that of a failed lookup.
        r.ponga(QStringLiteral("TERC_IDEXTR"), QStringLiteral("E"));
        r.consulte_dian();
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Servicio no disponible para documentos extranjeros.")});
    }

    // First the reading of the access answer on plain texts, then the whole call from the change
    // window with its two logs.
    void guarantee_access()
    {
        using T = Tcovifactura;
        // The object is found inside the surrounding markup, here on a line of its own.
        const T::Acceso a = T::lea_acceso(QStringLiteral("<soap><return>\n{\"TOKEN\":\"tk-123\",\"DOCUMENTO\":\"900111222\","
                                                         "\"TIPO_DOCUMENTO\":\"N\"}\n</return>"));
        QCOMPARE(QStringList({a.token, a.documento, a.tipo_documento}), (QStringList{"tk-123", "900111222", "N"}));
        QVERIFY(dialogs->texts().isEmpty());
        // The first object reports an error, so the token in the second one is not taken.
        QVERIFY(!T::lea_acceso(QStringLiteral("{\"ERROR\":\"clave\"}\n{\"TOKEN\":\"no\"}")).ok());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se pudo tener acceso al webservice COVINOC.")});
        QVERIFY(!T::lea_acceso(QStringLiteral("sin objeto")).ok());
        // A text without an object is not accepted either, but adds no message: the count is still
        // 1.
        QCOMPARE(dialogs->texts().size(), 1);
        QCOMPARE(T::miembros(QStringLiteral("autorizacion")).size(), 15);

        configure("FACTURACION", "FACTURAS", "DIRECCION DEL SERVICIO DE INTEGRACION COVIFACTURA", server->url(QString()));
        configure("FACTURACION", "FACTURAS", "CODIGO DE USUARIO SERVICIO DE INTEGRACION COVIFACTURA", "afiliado7");
        // The ampersand is there to check that the password is escaped in the XML request.
        configure("FACTURACION", "FACTURAS", "CONTRASENA PARA SERVICIO DE INTEGRACION COVIFACTURA", "Cv-Clave&9");
        server->setAnswers({xml(200, "<S:Envelope><S:Body><ns2:accesoResponse xmlns:ns2=\"http://ws/\"><return>"
                                     "{\"TOKEN\":\"TK-GARANTIA\",\"DOCUMENTO\":\"800100200\",\"TIPO_DOCUMENTO\":\"N\"}"
                                     "</return></ns2:accesoResponse></S:Body></S:Envelope>")});
        limpie_dialogos();
        // The change window's call keeps the three values; the logs go to the current folder.
        for (const char *log : {"COVINOC1B.LOG", "COVINOC1A.LOG"}) QFile::remove(QDir::current().filePath(QLatin1String(log)));
        // Set before the record is created, since abra() takes the customer from here.
        fdmter->nit_consulta = QStringLiteral("900555111");
        RegistroCliente r(EdicionTercero::Cambio);
        QVERIFY(r.abra());
        QVERIFY(r.acceso_garantia());
        // The three values stay on the record after the call, where later steps can read them.
        const T::Acceso b = r.garantia();
        QCOMPARE(b.token, QStringLiteral("TK-GARANTIA"));
        QCOMPARE(b.documento, QStringLiteral("800100200"));
        QCOMPARE(b.tipo_documento, QStringLiteral("N"));
        QVERIFY(QFile::exists(QDir::current().filePath(QStringLiteral("COVINOC1B.LOG"))));
        const QByteArray cuerpo = server->requests().last().body;
        // The password travels in the request with its ampersand written as an entity.
        QVERIFY(cuerpo.contains("<ns1:acceso xmlns:ns1=\"http://ws/\"><usuario>afiliado7</usuario><contrasena>Cv-Clave&amp;9"
                                "</contrasena></ns1:acceso>"));
        // The request log keeps the user, and the next check shows that it does not hold the
        // password.
        QVERIFY(leido_actual(QStringLiteral("COVINOC1B.LOG")).contains(QStringLiteral("<usuario>afiliado7</usuario>")));
        QVERIFY(!leido_actual(QStringLiteral("COVINOC1B.LOG")).contains(QStringLiteral("Cv-Clave")));
        // Likewise for the answer: the document is logged and the token is not.
        QVERIFY(leido_actual(QStringLiteral("COVINOC1A.LOG")).contains(QStringLiteral("\"DOCUMENTO\":\"800100200\"")));
        QVERIFY(!leido_actual(QStringLiteral("COVINOC1A.LOG")).contains(QStringLiteral("TK-GARANTIA")));
    }

    // Checks which number and which text reach the gateway, and that a blank text or a missing
    // number sends nothing.
    void message_to_the_customers_number()
    {
        env->setSetting(Tmensajeriawa::urlKey(), server->url(QString()));
        configure("GENERAL", "GENERAL", "PREFIJO DE PASIS PREDETERMINADO PARA MENSAJES DE WHATSAPP", "57");
        // A token is already stored under id 2, so no login comes first: one answer is queued for
        // each message and one request is expected.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_COD, AUDI_OPER, AUDI_DATOS) "
                                            "VALUES (500, 2, ?, 'I', 'TK-DIA')"),
                             {principal->nit_compania});
        fdmter->nit_consulta = QStringLiteral("900555111");
        RegistroCliente r(EdicionTercero::Cambio);
        QVERIFY(r.abra());
        // A text of blanks only is refused before the gateway is called.
        QVERIFY(!r.envie_mensaje(QStringLiteral("  ")));
        QVERIFY(server->requests().isEmpty());
        // Without "+" the country prefix goes first; with it the number goes as typed. The text
        // is HTML-encoded, its line break a blank.
        const struct
        {
            // The number as typed and the number the gateway must receive: "3001112233" gains the
            // 57, while the one with "+" already names its country.
            const char *numero, *enviado;
        } casos[] = {{"3001112233", "573001112233"}, {"+593991234567", "+593991234567"}};
        for (const auto &c : casos) {
            server->clearRequests();
            server->setAnswers({json(201, "{}")});
            // The message goes to the number held in TERC_FAX.
            r.ponga(QStringLiteral("TERC_FAX"), QString::fromLatin1(c.numero));
            QVERIFY(r.envie_mensaje(QStringLiteral("Saldo \"vencido\" & pagos\nGracias")));
            QCOMPARE(server->requests().size(), 1);
            const QJsonObject o = QJsonDocument::fromJson(server->requests().first().body).object();
            QCOMPARE(o.value(QStringLiteral("phone")).toString(), QString::fromLatin1(c.enviado));
            // Quotes and ampersand arrive as entities and the line break as one blank, unlike the
            // reminder from the customer statement, which is sent unescaped.
            QCOMPARE(o.value(QStringLiteral("message")).toString(), QStringLiteral("Saldo &quot;vencido&quot; &amp; pagos Gracias"));
        }
        // With the number emptied the send fails without a request.
        r.ponga(QStringLiteral("TERC_FAX"), QString());
        server->clearRequests();
        QVERIFY(!r.envie_mensaje(QStringLiteral("hola")));
        QVERIFY(server->requests().isEmpty());
    }

    void location_map()
    {
        // The page against its golden file.
        QFile oro(QStringLiteral(VELMORA_TEST_SUPPORT_DIR "/../parties/temp_mapa.html"));
        QVERIFY(oro.open(QIODevice::ReadOnly));
        // The page is made without a final line break, which the golden file has, so one is added
        // before comparing.
        QCOMPARE(Tubicacli::pagina(QStringLiteral("6.244203"), QStringLiteral("-75.581212"),
                                   QStringLiteral("https://unpkg.com/leaflet@1.9.4/dist/"),
                                   QStringLiteral("https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png")) +
                     QLatin1Char('\n'),
                 QString::fromUtf8(oro.readAll()));

        // A customer without a point opens on the default; F2 untouched stores nothing.
        fdmter->nit_consulta = QStringLiteral("900555111");
        // The customer is still the one set just above; unlike abra() on the record, lea() leaves
        // nit_consulta as it was, and the second opening below relies on that.
        Tubicacli u;
        u.lea();
        QCOMPARE(fdmter->nit_consulta, QStringLiteral("900555111"));
        QVERIFY(u.por_defecto());
        QCOMPARE(u.latitud(), QStringLiteral("4.598"));
        const QString ruta = u.escriba_pagina();
        QFile pag(ruta);
        QVERIFY(pag.open(QIODevice::ReadOnly));
        // The default point goes into the page as it stands, without added decimals.
        QVERIFY(pag.readAll().contains("setView([4.598, -74.076], 15)"));
        // Closed so that the same file object can be opened again after the page is rewritten.
        pag.close();
        // Saving the untouched default succeeds but stores nothing, so the column stays null and
        // the customer still counts as having no point.
        QVERIFY(u.grabe(u.latitud(), u.longitud()));
        QVERIFY(one(QStringLiteral("SELECT CLIE_LATI FROM CLIENTES WHERE TERC_NIT = '900555111'")).isNull());
        // Letters are refused and nothing is stored; a placed point is stored.
        QVERIFY(!u.grabe(QStringLiteral("seis"), QStringLiteral("-75.5")));
        QVERIFY(one(QStringLiteral("SELECT CLIE_LATI FROM CLIENTES WHERE TERC_NIT = '900555111'")).isNull());
        // A point that differs from the default is stored as two numbers, which come back exactly
        // as typed.
        QVERIFY(u.grabe(QStringLiteral("6.2442"), QStringLiteral("-75.5812")));
        QCOMPARE(fdm->Velmora.selectRow(QStringLiteral("SELECT CLIE_LATI, CLIE_LNGT FROM CLIENTES WHERE TERC_NIT = '900555111'")),
                 (QVariantList{6.2442, -75.5812}));
        // The second opening rewrites the page with that customer's point.
        Tubicacli v;
        v.lea();
        // With a stored point the map no longer opens on the default.
        QVERIFY(!v.por_defecto());
        v.escriba_pagina();
        // The second page is written to the same path as the first, so reopening this file shows
        // the new content.
        QVERIFY(pag.open(QIODevice::ReadOnly));
        // A stored point is written with six decimals: 6.2442 becomes 6.244200.
        QVERIFY(pag.readAll().contains("setView([6.244200, -75.581200], 15)"));
    }
};

// A QCoreApplication is enough here because the tests drive the records behind the windows, not
// the windows themselves.
QTEST_GUILESS_MAIN(TstRegistroCliente)
#include "tst_registrocliente.moc"
