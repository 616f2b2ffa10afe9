// The per-line inventory step every stock document's posting shares, with the parameters each
// document passes: the sides, orders and line names it gathers in CONTABILIZACION_CTAS for a rise,
// a fall and no value, the interface's account modes and the NIIF book's equivalent accounts.

#include "tests/support/testenv.h"
#include "platform/fbconnection.h"

#include <QtTest>

namespace {
// The article's inventory and cost accounts, the interface's constants, and the NIIF equivalents
// the test gives the article's accounts.
const char *const kInv = "1435TST", *const kCos = "6135TST", *const kConst = "1499TST", *const kContra = "4175TST";
const char *const kInvNiif = "1435NIIF", *const kCosNiif = "6135NIIF";

// Turns the short letters of the data rows into account codes, for the parameters sent and for the
// rows expected. A key that is not in the table comes back unchanged.
QString cuenta(const QString &clave)
{
    static const QHash<QString, QString> c{{"I", kInv},          {"C", kCos},         {"K", kConst},
                                           {"Q", kContra},       {"IN", kInvNiif},    {"CN", kCosNiif}};
    return c.value(clave, clave);
}
} // namespace

// The stored procedure is called directly, without any document behind it. Each data row runs in a
// transaction that is rolled back, so the rows do not see what the others gathered.
class TstLineaInventario : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // The procedure call and the reading of its rows share this connection, which has to be closed
    // before the environment goes.
    FbConnection conn{QStringLiteral("lineas")};

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(8);
        // The two article accounts get a NIIF equivalent; the constants K and Q get none, which is
        // why Q also appears in the NIIF rows expected below.
        for (const auto &[local, niif] : {std::pair{kInv, kInvNiif}, std::pair{kCos, kCosNiif}})
            env->companySql("INSERT INTO CUENTAS (CUEN_COD, CUEN_NOM, CUEN_EQNIIF) VALUES (?, 'PRUEBA', ?)", {local, niif});
        conn.setDatabase(env->companyDb());
        conn.setUser(QStringLiteral("SYSDBA"));
        conn.connect();
    }
    void cleanupTestCase()
    {
        // Disconnects first, since resetting the environment takes away the database this
        // connection is using.
        conn.disconnect();
        env.reset();
    }

    void gathered_data()
    {
        // The parameters as each posting passes them (mapeo, value, the cost account or none,
        // inventory mode and constant, counterpart mode and constant, side, paired, turned, the
        // turned orders' shift, orders and names), and the rows gathered: order|account|name|debit|credit.
        QTest::addColumn<QVariantList>("p");
        QTest::addColumn<QStringList>("filas");
        auto salida = [](const char *mapeo, double v, const QVariant &cos, const QVariant &mb, const QVariant &mt) {
            // An exit credits inventory and debits cost. It is neither paired nor turned, so each
            // half depends on its own mode.
            return QVariantList{mapeo, v, cos, mb, "K", mt, "Q", "C", "N", "N", 0, 1, 5, "Inventario", "Costo"};
        };
        QTest::newRow("exit") << salida("N", 100, "C", "A", "A") << QStringList{"1|I|Inventario|0|100", "5|C|Costo|100|0"};
        QTest::newRow("exit, NIIF by equivalence") << salida("T", 100, "C", "A", "A")
                                                   << QStringList{"1|IN|Inventario|0|100", "5|CN|Costo|100|0"};
        // The mappings T and D lead to the same accounts here, the equivalents of the article's
        // two accounts.
        QTest::newRow("exit, NIIF definition") << salida("D", 100, "C", "A", "A")
                                               << QStringList{"1|IN|Inventario|0|100", "5|CN|Costo|100|0"};
        QTest::newRow("exit, constants") << salida("N", 100, "C", "K", "K")
                                         << QStringList{"1|K|Inventario|0|100", "5|Q|Costo|100|0"};
        // Mode N leaves out the inventory half alone, because the halves of an exit are not
        // paired.
        QTest::newRow("exit, no inventory side") << salida("N", 100, "C", "N", "A") << QStringList{"5|C|Costo|100|0"};
        // With no cost account for the article, mode A falls back on the counterpart constant Q.
        QTest::newRow("exit, group without cost account") << salida("N", 100, QVariant(), "A", "A")
                                                          << QStringList{"1|I|Inventario|0|100", "5|Q|Costo|100|0"};
        QTest::newRow("exit, no modes") << salida("N", 100, "C", QVariant(), QVariant()) << QStringList{};
        QTest::newRow("exit, no value") << salida("N", 0, "C", "A", "A") << QStringList{};

        auto ajuste = [](double v, const QVariant &mb, const QVariant &mt) {
            // An adjustment debits inventory when the value is positive. It is paired, so
            // inventory decides for both halves, and turned, so a negative value changes sides;
            // the shift of 0 keeps orders 1 and 5 either way.
            return QVariantList{"N", v, "C", mb, "K", mt, "Q", "D", "S", "S", 0, 1, 5, "Inventario", "Ajuste"};
        };
        QTest::newRow("adjustment, surplus") << ajuste(100, "A", "A")
                                             << QStringList{"1|I|Inventario|100|0", "5|C|Ajuste|0|100"};
        // The value -40 becomes a credit of 40 to inventory and a debit of 40 to the counterpart:
        // the sides swap and the amounts stay positive.
        QTest::newRow("adjustment, shortage") << ajuste(-40, "A", "A")
                                              << QStringList{"1|I|Inventario|0|40", "5|C|Ajuste|40|0"};
        // In a paired line, mode N for the counterpart does not drop that half but sends it to the
        // constant Q.
        QTest::newRow("adjustment, counterpart mode off") << ajuste(100, "A", "N")
                                                          << QStringList{"1|I|Inventario|100|0", "5|Q|Ajuste|0|100"};
        // With the inventory mode off, the paired counterpart goes as well, although its own mode
        // is A.
        QTest::newRow("adjustment, inventory mode off") << ajuste(100, "N", "A") << QStringList{};
        QTest::newRow("adjustment, no modes") << ajuste(100, QVariant(), "A") << QStringList{};

        auto costo = [](const char *mapeo, double v) {
            // There is no cost account, so the counterpart is the constant Q. The shift of 1 moves
            // a fall to orders of its own: 1 + 1 = 2 and 5 + 1 = 6.
            return QVariantList{mapeo, v, QVariant(), "A", QVariant(), "K", "Q", "D", "S", "S", 1, 1, 5, "Inventario", "Revaluación"};
        };
        QTest::newRow("cost change, rise") << costo("N", 100)
                                           << QStringList{"1|I|Inventario|100|0", "5|Q|Revaluación|0|100"};
        QTest::newRow("cost change, fall") << costo("N", -30)
                                           << QStringList{"2|I|Inventario|0|30", "6|Q|Revaluación|30|0"};
        // Inventory moves to its NIIF equivalent, while the constant stays Q, having no equivalent
        // in this test.
        QTest::newRow("cost change, NIIF") << costo("T", -30)
                                           << QStringList{"2|IN|Inventario|0|30", "6|Q|Revaluación|30|0"};

        auto recibo = [](const char *modo, double v) {
            // Paired but not turned: a negative value keeps its side and its sign, so -10 is
            // gathered as a debit of -10 and a credit of -10.
            return QVariantList{"N", v, QVariant(), modo, "K", "K", "Q", "D", "S", "N", 0, 1, 5, "Inventario", "Produccion"};
        };
        // The receipt takes the article's account unless the interface fixes a constant ('K').
        QTest::newRow("production receipt") << recibo("A", 100)
                                            << QStringList{"1|I|Inventario|100|0", "5|Q|Produccion|0|100"};
        QTest::newRow("production receipt, constant") << recibo("K", 100)
                                                      << QStringList{"1|K|Inventario|100|0", "5|Q|Produccion|0|100"};
        QTest::newRow("production receipt, negative") << recibo("A", -10)
                                                      << QStringList{"1|I|Inventario|-10|0", "5|Q|Produccion|0|-10"};

        auto componente = [](const char *lado, int orden, const char *mb) {
            // A component has no counterpart: mode N with null for its constant and its name. One
            // row results, on the side and with the order passed in.
            return QVariantList{"N", 100, QVariant(), mb, "K", "N", QVariant(), lado, "N", "N", 0, orden, 0, "Componentes", QVariant()};
        };
        QTest::newRow("assembly component") << componente("C", 2, "A") << QStringList{"2|I|Componentes|0|100"};
        QTest::newRow("disassembly component") << componente("D", 1, "K") << QStringList{"1|K|Componentes|100|0"};
        QTest::newRow("assembly, inventory mode off") << componente("C", 2, "N") << QStringList{};
    }
    void gathered()
    {
        QFETCH(QVariantList, p);
        QFETCH(QStringList, filas);
        // The article's accounts and the constants by their letters.
        p.insert(2, kInv);
        // A null stays null, since to the procedure it means that there is no account; passing it
        // through cuenta() would turn it into an empty text.
        if (p[3].isValid()) p[3] = cuenta(p[3].toString());
        if (p[5].isValid()) p[5] = cuenta(p[5].toString());
        if (p[7].isValid()) p[7] = cuenta(p[7].toString());
        QStringList esperadas;
        for (const QString &f : filas) {
            QStringList c = f.split(QLatin1Char('|'));
            // The second field of order|account|name|debit|credit is the account letter.
            c[1] = cuenta(c[1]);
            esperadas << c.join(QLatin1Char('|'));
        }
        // The call and the query belong to one transaction, so the gathered rows can be read
        // before they are discarded.
        FbTransaction t(conn);
        conn.execute(QStringLiteral("EXECUTE PROCEDURE CONTABILIZACION_LINEA_INV(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), p);
        QStringList vistas;
        for (const QVariantList &r : conn.select(QStringLiteral(
                 "SELECT ORDEN, CUENTA, RENGLON, DEBITO, CREDITO FROM CONTABILIZACION_CTAS ORDER BY ORDEN, CUENTA")))
            vistas << QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(r[0].toString(), r[1].toString(), r[2].toString())
                          .arg(r[3].toDouble())
                          .arg(r[4].toDouble());
        // Rolled back before the comparison, because a mismatch leaves the function at once; the
        // rows are already held in vistas.
        t.rollback();
        QCOMPARE(vistas, esperadas);
    }
};

// No widgets are used, so the test runs without a graphical application object.
QTEST_GUILESS_MAIN(TstLineaInventario)
#include "tst_lineainventario.moc"
