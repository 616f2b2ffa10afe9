// The national chart of the company's kind and its account creation, and the NIIF standards
// linked to an account, on a real company database.

#include "tests/support/entorno.h"
#include "accounting/puc.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

#include <QtTest>

// Checks how the configured chart kind becomes a number, how the chart is searched, how chosen
// codes become accounts, and how a standard is linked to an account. An environment is opened
// before each test, and before each data row, and closed after it, so the tests don't rely on one
// another's order. Searches run the statement Tpuc builds, while results are mostly confirmed by
// querying the tables directly.
class TstPuc : public QObject, public EntornoDemo
{
    Q_OBJECT
    QVariant one(const QString &s, const QVariantList &p = {}) { return fdm->Velmora.scalar(s, p); }
    // The parameter list starts empty and is passed to Tpuc::sql along with the search, then bound
    // when the statement runs. Column 0 of each row is the code, kept in the order the query
    // returns.
    QStringList codigos(int tipo, bool porNombre, const QString &texto, bool cualquier)
    {
        QVariantList p;
        QStringList r;
        for (const QVariantList &f : fdm->Velmora.select(Tpuc::sql(tipo, porNombre, texto, cualquier, p), p))
            r << f[0].toString();
        return r;
    }

private slots:
    void init()
    {
        abra_entorno(5, true);
        dialogs->clear();
    }
    void cleanup() { cierre_entorno(); }

    void tipo_del_plan_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("tipo");
        QTest::newRow("comercial") << "COMERCIAL" << 1;
        QTest::newRow("oficial") << "OFICIAL" << 2;
        QTest::newRow("cooperativo") << "COOPERATIVO" << 3;
        QTest::newRow("servicios") << "SERVICIOSP" << 4;
        // A value that is not one of the four named kinds falls to 5, and so does an empty one.
        QTest::newRow("otro") << "MIXTO" << 5;
        QTest::newRow("sin valor") << "" << 5;
    }
    void tipo_del_plan()
    {
        QFETCH(QString, valor);
        QFETCH(int, tipo);
        configure(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"), QStringLiteral("TIPO DE PUC A UTILIZAR"), valor);
        QCOMPARE(Tpuc::tipo(), tipo);
    }

    void busqueda()
    {
        QCOMPARE(codigos(5, false, {}, false), (QStringList{"1", "11", "1105"}));
        // Only the first result is compared, since longer codes such as 154010 may follow 1540.
        QCOMPARE(codigos(1, false, QStringLiteral("1540"), false).first(), QStringLiteral("1540"));
        QCOMPARE(codigos(1, true, QStringLiteral("CAMIONES"), true), QStringList{"154010"});
        // The typed text is a parameter: a quote finds nothing and breaks nothing.
        QCOMPARE(codigos(1, true, QStringLiteral("O'; DELETE FROM PUC"), true), QStringList());
        QVERIFY(one(QStringLiteral("SELECT COUNT(*) FROM PUC")).toInt() > 0);
    }

    void crear_seleccionados()
    {
        // The parents the chart lacks come with the account; a code that exists stops the loop.
        sql("INSERT INTO PUC (TIPU_COD, PUC_COD, PUC_NOM) VALUES (1, '154015', 'BUSES')");
        // The first two codes are created, 15 is already an account and stops the loop with one
        // message, and 154015 is never reached. The result is 2 although 1540 is also present
        // afterwards, because parents are not counted.
        QCOMPARE(Tpuc::cree({QStringLiteral("154005"), QStringLiteral("154010"), QStringLiteral("15"), QStringLiteral("154015")}), 2);
        QCOMPARE(dialogs->texts().size(), 1);
        QCOMPARE(one(QStringLiteral("SELECT LIST(CUEN_COD, ',') FROM (SELECT CUEN_COD FROM CUENTAS WHERE CUEN_COD STARTING WITH "
                                    "'154' ORDER BY CUEN_COD)")).toString(),
                 QStringLiteral("1540,154005,154010"));
        // The chart row for 154015 was inserted above, so its absence here comes from the stop and
        // not from a code the chart lacks.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CUENTAS WHERE CUEN_COD = '154015'")).toInt(), 0);
        QCOMPARE(Tpuc::cree({}), 0);
    }

    void norma_vinculada_dos_veces()
    {
        QVERIFY(TnormasNiif::vincule(QStringLiteral("152405"), 1, 1));
        // Linking the same standard again succeeds but adds no second row, as the count of 1 below
        // confirms.
        QVERIFY(TnormasNiif::vincule(QStringLiteral("152405"), 1, 1));
        QCOMPARE(TnormasNiif::de_cuenta(QStringLiteral("152405")).size(), 2); // the demo's link and this one
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CUENTAS_NIIF_NORMA WHERE CUEN_COD = '152405' AND NNIF_ID = 1 "
                                    "AND NNID_ITEM = 1")).toInt(),
                 1);
        QVERIFY(TnormasNiif::desvincule(QStringLiteral("152405"), 1, 1));
        // After the unlink the demo's own link must remain. Reading with value() gives an empty
        // string if no link is left, so the comparison fails instead of reading out of range.
        QCOMPARE(TnormasNiif::de_cuenta(QStringLiteral("152405")).value(0).value(2).toString(), QStringLiteral("DEPRECIACION"));
    }
};

QTEST_MAIN(TstPuc)
#include "tst_puc.moc"
