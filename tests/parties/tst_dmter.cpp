// The third-party rules on the demo company: the check digit, the lookups per role and state,
// the validations that write the caller's withholding fields, and the amounts.

#include "tests/support/entorno.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

#include <QtTest>

// Calls the Tfdmter rules directly, with no window, and compares them with known figures from the
// demo data. The environment is built once for the whole class and only the recorded dialogs are
// cleared between tests, so a test that changes a shared row has to put it back. Lookups answer
// through their return value; validations also write through CampoSalida, which can wrap a dataset
// field or a plain QVariant. To tell "written" from "left alone", tests plant an odd value first
// and look at it after the call.
class TstDmter : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(5);
        arranque(QStringLiteral("ADMIN"), ModuloTerceros);
        // The global fdmter has to be the same object as the fixture's ter, so code reaching the
        // rules through the global meets the same instance.
        QCOMPARE(fdmter, ter.get());
    }
    void init() { dialogs->clear(); }
    void cleanupTestCase()
    {
        cierre_entorno();
    }

    void checkDigit_data()
    {
        QTest::addColumn<QString>("nit");
        QTest::addColumn<int>("digito");
        // The digits are weighted from the right by 3, 7, 13, 17, 19, 23, 29, 37, 41 and so on,
        // and the sum is taken modulo 11. Here the sum is 665, the remainder 5, and the digit 11 -
        // 5 = 6.
        QTest::newRow("worked example") << "123456789" << 6;
        // One digit: 1 x 3 = 3, and 11 - 3 = 8.
        QTest::newRow("one digit") << "1" << 8;
        // Empty input is not refused: the sum is 0 and so is the digit.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("company 9 digits") << "900123456" << 8;
        QTest::newRow("company 800") << "800197268" << 4;
        QTest::newRow("company 860") << "860034313" << 7;
        QTest::newRow("company 890") << "890900608" << 9;
        // The sum is 704, which is 64 x 11. A remainder of 0 is returned as it is, because 11 - 0
        // would not be a single digit.
        QTest::newRow("remainder 0") << "811044882" << 0;
        QTest::newRow("remainder 1 gives 1") << "52123987" << 1;
        QTest::newRow("person 8 digits") << "71654321" << 4;
        QTest::newRow("person 10 digits") << "1017123456" << 6;
        QTest::newRow("person 10 digits, 0") << "1036654789" << 0;
        // Weights count from the right, so a zero in front adds nothing and the digit equals that
        // of 800197268 above.
        QTest::newRow("leading zero ignored") << "0800197268" << 4;
        QTest::newRow("leading zero 9") << "012345678" << 8;
        QTest::newRow("fifteen digits") << "123456789012345" << Tfdmter::dv(QStringLiteral("123456789012345"));
    }
    void checkDigit()
    {
        QFETCH(QString, nit);
        QFETCH(int, digito);
        QCOMPARE(Tfdmter::dv(nit), digito);
    }

    // Refusal means an AppError, not a special return value. The last check uses 900555111, whose
    // sum is 687 and remainder 5: its digit is 6, so a typed 5 does not match.
    void checkDigitRefusals()
    {
        // A dash, a letter, a leading space and a sixteenth digit are each refused; the fifteen
        // digits in the table above are still accepted.
        for (const char *bad : {"12345678-9", "9001234A6", " 900123456", "1234567890123456"}) {
            bool refused = false;
            try {
                Tfdmter::dv(QLatin1String(bad));
            } catch (const AppError &) {
                refused = true;
            }
            // Passing the string as the message makes a failure name the input that was let
            // through.
            QVERIFY2(refused, bad);
        }
        // Every demo third party carries the digit of its NIT.
        const auto rows = fdm->Velmora.select(QStringLiteral("SELECT TERC_NIT, TERC_DV FROM TERCEROS"));
        // Without a minimum row count, an empty result would let the loop below pass without
        // checking anything.
        QVERIFY(rows.size() >= 15);
        for (const auto &r : rows)
            QCOMPARE(r[1].toString(), QString::number(Tfdmter::dv(r[0].toString())));
        // A typed digit that is not the NIT's own is told apart.
        QVERIFY(QString::number(Tfdmter::dv(QStringLiteral("900555111"))) != QLatin1String("5"));
    }

    void namesPerRoleAndState()
    {
        QVERIFY(ter->existe_nit("900777888"));          // inactive, still exists
        QVERIFY(!ter->existe_nit("999"));
        // The same NIT exists for existe_nit but has no name here: nom_tercero leaves out inactive
        // third parties, and existe_nit does not.
        QCOMPARE(ter->nom_tercero("900777888"), QString());
        QCOMPARE(ter->nom_tercero("900555111"), QStringLiteral("FERRETERIA EL TORNILLO FELIZ S.A.S."));
        QCOMPARE(ter->nombre_proveedor("900321654"), QStringLiteral("ACEROS DEL CARIBE S.A.S."));
        QCOMPARE(ter->nombre_proveedor("830037946"), QString()); // not a supplier
        QCOMPARE(ter->valide_proveedor("900321654"), QStringLiteral("S"));
        QCOMPARE(ter->valide_proveedor("830037946"), QString());
        QCOMPARE(ter->nombre_cliente("800197268"), QStringLiteral("CLIENTE BLOQUEADO DE PRUEBA S.A.S.")); // any state
        QCOMPARE(ter->nombre_cliente("900321654"), QString());
        // Three different answers matter to callers: "N" is a known third party that is not a
        // customer, while empty text is a NIT that is not found at all.
        QCOMPARE(ter->valide_solocliente("900321654"), QStringLiteral("N"));
        QCOMPARE(ter->valide_solocliente("999"), QString());
        QCOMPARE(ter->nombre_empleado("1017123456"), QStringLiteral("OSPINA VÉLEZ JULIAN"));
        QVERIFY(ter->valide_conductor("79456123"));
        QVERIFY(!ter->valide_conductor("71654321"));
        QCOMPARE(ter->nombre_conductor("98765432"), QStringLiteral("CARDONA ZAPATA LUIS FERNANDO"));
        QCOMPARE(ter->nombre_vendedor("2"), QStringLiteral("SANTIAGO MEJÍA"));
        // A code that is not a number gives empty text instead of an error.
        QCOMPARE(ter->nombre_vendedor("x"), QString());
        QCOMPARE(ter->cobrador_cliente("830037946"), 1);
        // 0 stands for no collector, here because the NIT is not a customer.
        QCOMPARE(ter->cobrador_cliente("900321654"), 0);
        // None of the lookups above may show a dialog, even when they find nothing.
        QVERIFY(dialogs->texts().isEmpty());

        QVERIFY(ter->valide_tercero("900555111"));
        QVERIFY(!ter->valide_tercero("900777888"));
        // Comparing the whole list proves two things: the inactive NIT gave exactly one message,
        // and the active one before it gave none.
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Tercero 900777888 Inactivo o no encontrado.")});
    }

    void customerValidationsWriteTheCallersFields()
    {
        // The caller's own dataset row receives the percentages and the seller.
        env->companySql(QStringLiteral("CREATE TABLE T_DOC (ID INTEGER NOT NULL PRIMARY KEY, RTEFTE NUMERIC(15,4), "
                                       "RTEIVA NUMERIC(15,4), RTEICA NUMERIC(15,4), RTCREE NUMERIC(15,4), VEND INTEGER, COBR VARCHAR(10))"));
        // The table is created through companySql but read through the Velmora connection, so
        // access is granted to everyone.
        env->companySql(QStringLiteral("GRANT ALL ON T_DOC TO PUBLIC"));
        ClientDataSet doc(nullptr, &fdm->Velmora);
        doc.setCommandText(QStringLiteral("SELECT * FROM T_DOC"));
        doc.open();
        // The row stays in insert state for the whole test and is never posted; the cancel at the
        // end discards it, so T_DOC stays empty.
        doc.insert();
        // Makes an output bound to one field of the current row, so a validation can write
        // straight into the caller's record.
        auto f = [&doc](const char *n) { return CampoSalida(doc, QLatin1String(n)); };

        QCOMPARE(ter->valide_cliente("830037946", f("RTEFTE"), f("RTEIVA"), f("RTEICA"), f("RTCREE"), f("VEND")),
                 QStringLiteral("CONSTRUCCIONES BOGOTÁ LTDA"));
        QCOMPARE(doc.value("RTEFTE").toDouble(), 2.5);
        QCOMPARE(doc.value("RTEIVA").toDouble(), 15.0);
        QCOMPARE(doc.value("RTEICA").toDouble(), 0.414);
        QCOMPARE(doc.value("VEND").toInt(), 2);

        // Blocked customer: message, the inactive answer, fields untouched.
        doc.setValue("RTEFTE", 9.0);
        // A blocked customer returns the inactivo marker, not empty text, so callers can tell it
        // from a NIT that is not a customer. The 9.0 planted above differs from the 2.5 of the
        // earlier call, so any write would show.
        QCOMPARE(ter->valide_cliente("800197268", f("RTEFTE"), f("RTEIVA"), f("RTEICA"), f("RTCREE"), f("VEND")),
                 Tfdmter::inactivo());
        QCOMPARE(doc.value("RTEFTE").toDouble(), 9.0);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral(
                                       "Cliente 800197268 inactivo o bloqueado. consulte el estado del cliente.")});
        // Needed for the count of 1 below, which must cover only the next two calls.
        dialogs->clear();

        // Empty state passes the plain validation and fails the invoicing one.
        QCOMPARE(ter->valide_cliente("43987654", f("RTEFTE"), f("RTEIVA"), f("RTEICA"), f("RTCREE"), f("VEND")),
                 QStringLiteral("GÓMEZ ARANGO MARÍA CAMILA"));
        QCOMPARE(ter->valide_cliente_fac("43987654", f("RTEFTE"), f("RTEIVA"), f("RTEICA"), f("RTCREE"), f("VEND")),
                 Tfdmter::inactivo());
        // One message for two calls: the plain validation accepted the customer silently and only
        // the invoicing one complained.
        QCOMPARE(dialogs->texts().size(), 1);
        // Not a customer: empty and untouched.
        doc.setValue("VEND", 77);
        QCOMPARE(ter->valide_cliente_fac("900321654", f("RTEFTE"), f("RTEIVA"), f("RTEICA"), f("RTCREE"), f("VEND")), QString());
        QCOMPARE(doc.value("VEND").toInt(), 77);

        // Collector: active collector's code; inactive collector gives empty text.
        QCOMPARE(ter->valide_clientCartera("830037946", f("COBR")), QStringLiteral("CONSTRUCCIONES BOGOTÁ LTDA"));
        QCOMPARE(doc.text("COBR"), QStringLiteral("1"));
        QCOMPARE(ter->valide_clientCartera("811044882", f("COBR")), QStringLiteral("PINTURAS Y ACABADOS DEL VALLE S.A."));
        // The field held "1" from the previous call, so the inactive collector actively clears it;
        // an old code must not stay beside a new customer.
        QCOMPARE(doc.text("COBR"), QString());
        doc.setValue("COBR", "x");
        // No role or state filter for the receivables withholding.
        QCOMPARE(ter->valide_retenCartera("800197268", f("RTEFTE"), f("RTCREE"), f("RTEIVA"), f("RTEICA"), f("COBR")),
                 QStringLiteral("CLIENTE BLOQUEADO DE PRUEBA S.A.S."));
        QCOMPARE(doc.text("COBR"), QStringLiteral("1"));
        doc.cancel();
    }

    void supplierWithholding()
    {
        QVariant fte, iva, ica, cree, simp;
        // The outputs follow the order fte, iva, ica, cree and simp, and the same variables are
        // used again in the next call.
        QCOMPARE(ter->valide_proveedor_ret("900321654", CampoSalida(fte), CampoSalida(iva), CampoSalida(ica),
                                           CampoSalida(cree), CampoSalida(simp)),
                 QStringLiteral("ACEROS DEL CARIBE S.A.S."));
        QCOMPARE(fte.toDouble(), 2.5);
        QCOMPARE(iva.toDouble(), 15.0);
        QCOMPARE(ica.toDouble(), 0.966);
        QCOMPARE(simp.toString(), QStringLiteral("N"));
        // Simplified regime: the configured VAT-withholding rate replaces the supplier's own.
        QCOMPARE(ter->valide_proveedor_ret("52123987", CampoSalida(fte), CampoSalida(iva), CampoSalida(ica),
                                           CampoSalida(cree), CampoSalida(simp)),
                 QStringLiteral("RODRÍGUEZ CASTRO LAURA PATRICIA"));
        QCOMPARE(simp.toString(), QStringLiteral("S"));
        // The first call left 2.5 here, so 6.0 shows that the second supplier's rate replaced it.
        QCOMPARE(fte.toDouble(), 6.0);
        QCOMPARE(iva.toDouble(), 15.0);
        QVariant x = 5;
        // This NIT is not a supplier, so the answer is empty. One variable serves all four
        // outputs: if any of them were written, the 5 would be lost.
        QCOMPARE(ter->valide_retenciones("830037946", CampoSalida(x), CampoSalida(x), CampoSalida(x), CampoSalida(x)), QString());
        QCOMPARE(x.toInt(), 5);
        // As in valide_retenCartera, cree goes second here, unlike in valide_proveedor_ret.
        QCOMPARE(ter->valide_retenciones("860034313", CampoSalida(fte), CampoSalida(cree), CampoSalida(iva), CampoSalida(ica)),
                 QStringLiteral("IMPORTADORA NACIONAL DE TUBERIA S.A."));
        QCOMPARE(fte.toDouble(), 3.5);
        QCOMPARE(ica.toDouble(), 1.104);
    }

    void amounts()
    {
        // Makes the supplier inactive in the shared database to separate two rules: the name
        // depends on the state, the withholding bases do not.
        fdm->Velmora.execute(QStringLiteral("UPDATE TERCEROS SET TERC_ESTADO = 'N' WHERE TERC_NIT = '900321654'"));
        QCOMPARE(ter->nombre_proveedor("900321654"), QString());  // inactive supplier: no name
        QCOMPARE(ter->base_rtfte("900321654"), 1200000.0);        // but its base still answers
        QCOMPARE(ter->base_rtiva("900321654"), 4000000.0);
        QCOMPARE(ter->base_rtica("900321654"), 600000.0);
        // Restores the state, because the environment outlives this test.
        fdm->Velmora.execute(QStringLiteral("UPDATE TERCEROS SET TERC_ESTADO = 'S' WHERE TERC_NIT = '900321654'"));
        QCOMPARE(ter->base_rtfte("830037946"), 0.0); // no supplier
        // The bases are kept per role: the same NIT gives 0 as a supplier just above and 1,000,000
        // as a customer here.
        QCOMPARE(ter->base_rtfte_cli("830037946"), 1000000.0);
        QCOMPARE(ter->base_rtiva_cli("830037946"), 4000000.0);
        QCOMPARE(ter->descuento_max("900555111"), 10.0);
        QCOMPARE(ter->cupo_credito("900555111"), 50000000.0);
        // A null limit and, on the next line, an unknown NIT both come back as 0.0, so callers
        // cannot tell them apart by the amount.
        QCOMPARE(ter->cupo_credito("830037946"), 0.0); // null limit
        QCOMPARE(ter->cupo_credito("999"), 0.0);
        QCOMPARE(ter->cartera_vencida_cliente("", QDate(2026, 12, 1)), 0.0);
        QCOMPARE(ter->cartera_vencida_cliente("900555111", QDate(2026, 12, 1)), 0.0);
        // Without a supplier, or without a price for it, the answer is 0.0 and not an error, so
        // callers must read zero as "no price".
        QCOMPARE(ter->precio_proveedor("", "A000001", "UND", QDate(2026, 1, 1), 1, 0), 0.0);
        QCOMPARE(ter->precio_proveedor("900321654", "A000001", "UND", QDate(2026, 1, 1), 1, 0), 0.0);
        QCOMPARE(ter->precio_proveedor_escala("900321654", "", "UND", QDate(2026, 1, 1), 1, 0), 0.0);
    }
};

// No widgets are created here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TstDmter)
#include "tst_dmter.moc"
