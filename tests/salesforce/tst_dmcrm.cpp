// The CRM data module on the demo company: its two lookups, its statements against the schema,
// and the event a document-number check finds for type 301.

#include "tests/support/entorno.h"
#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "salesforce/dmcrm.h"
#include "shell/listas.h"

#include <QRegularExpression>
#include <QtTest>
#include <memory>

// Runs the CRM module, reached through the global fdmcrm, against a real demo database.
// initTestCase opens the environment and stores one prospect, 800111222, which the lookup,
// statement and event cases all rely on. Qt Test calls the slots in declaration order, and
// cleanupTestCase takes everything down.
class TstDmcrm : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcrm> crm;

private slots:
    void initTestCase()
    {
        abra_entorno(5);
        // Created only when the environment has not already set fdmcrm; otherwise crm stays null
        // and cleanup destroys nothing.
        if (!fdmcrm) crm = std::make_unique<Tfdmcrm>();
        sql("INSERT INTO CRM_CLIENTES (CRCL_NIT, CRCL_NOM) VALUES ('800111222', 'PROSPECTO UNO')");
    }
    void cleanupTestCase()
    {
        // The module goes while the environment still stands, the reverse of the order in
        // initTestCase.
        crm.reset();
        cierre_entorno();
    }

    void existe_nit_data()
    {
        QTest::addColumn<QString>("nit");
        QTest::addColumn<bool>("existe");
        QTest::newRow("prospecto") << "800111222" << true;
        QTest::newRow("otro") << "800111223" << false;
        QTest::newRow("vacío") << "" << false;
        // Pasted into a quoted literal, this text would turn the condition true and find the
        // prospect; false shows it is compared as plain data.
        QTest::newRow("comilla") << "8' OR '1'='1" << false;
    }
    void existe_nit()
    {
        QFETCH(QString, nit);
        QFETCH(bool, existe);
        QCOMPARE(fdmcrm->existe_nit(nit), existe);
    }

    void nombre_estado_trato()
    {
        QCOMPARE(fdmcrm->nombre_estado_trato(2), QStringLiteral("GANADO"));
        // An unknown code gives an empty name; null and empty strings compare equal here.
        QCOMPARE(fdmcrm->nombre_estado_trato(999), QString());
    }

    // Every statement of the module runs against the schema.
    void sentencias()
    {
        // Values are matched by position, so each list needs one value per placeholder.
        const QList<QPair<QString, QVariantList>> s = {
            {Tfdmcrm::sql_prospectos(), {"800111222"}}, {Tfdmcrm::sql_contactos(), {"800111222"}},
            {Tfdmcrm::sql_evento(), {1}},           {Tfdmcrm::sql_evennota(), {1, 1}},
            {Tfdmcrm::sql_respuestas(), {}},         {Tfdmcrm::sql_compromiso(), {1}},
            {Tfdmcrm::sql_oferta(), {1}},            {Tfdmcrm::sql_suboferta(), {1}},
            {Tfdmcrm::sql_campana(), {1}},           {Tfdmcrm::sql_campana_detalle(), {1}},
            {Tfdmcrm::sql_campana_motivos(), {1}},   {Tfdmcrm::sql_campana_respuestas(), {1}},
            {Tfdmcrm::sql_tratos(), {1}},            {Tfdmcrm::sql_tratonotas(), {1}},
            {Tfdmcrm::sql_estadotr(), {}}};
        for (const auto &[texto, params] : s) {
            QString q = texto;
            // Turns named parameters such as :NIT into positional ones; only capitals and
            // underscores are matched, so a name with a digit would be cut short.
            q.replace(QRegularExpression(QStringLiteral(":[A-Z_]+")), QStringLiteral("?"));
            QVERIFY2(FbConnection::guarded([&] { dm->Velmora.select(q, params); }, FbConnection::Guard::Silent), qPrintable(texto));
        }
        // The loop only proves that statements run; this one must also find the seeded prospect.
        QCOMPARE(dm->Velmora.select(Tfdmcrm::sql_prospectos().replace(QStringLiteral(":NIT"), QStringLiteral("?")), {"800111222"}).size(), 1);
        for (const QString &t : Tfdmcrm::tablas())
            QVERIFY2(FbConnection::guarded([&] { dm->Velmora.select(QStringLiteral("SELECT * FROM ") + t); }, FbConnection::Guard::Silent),
                     qPrintable(t));
    }

    // A number check of a CRM event fills the module's event slot.
    void evento_encontrado()
    {
        // The number is stored as 000012 and asked for as 12, so the check has to bridge the
        // padding.
        sql("INSERT INTO CRM_EVENTOS (EVEN_ID, EVEN_PREF, EVEN_NUMERO, CREV_ID, CRCL_NIT) VALUES (77, 'EV', '000012', 5, '800111222')");
        // Emptied first, so that the 77 can only come from the check below.
        fdmcrm->id_evento_consultar().clear();
        QVERIFY(dm->existe_numero(301, QStringLiteral("EV"), QStringLiteral("12")));
        QCOMPARE(fdmcrm->id_evento_consultar(), QStringLiteral("77"));
        // A miss must also clear the slot, or the 77 of the previous hit would remain.
        QVERIFY(!dm->existe_numero(301, QStringLiteral("EV"), QStringLiteral("13")));
        QVERIFY(fdmcrm->id_evento_consultar().isEmpty());
    }
};

QTEST_MAIN(TstDmcrm)
#include "tst_dmcrm.moc"
