// The rounding unit: each half rule on the decimal value of a double, not on its binary
// approximation, at decimals, whole numbers and hundreds.

#include "platform/rounding.h"

#include <QtTest>

using Rounding::Half;
Q_DECLARE_METATYPE(Rounding::Half)

class TstRounding : public QObject
{
    Q_OBJECT
private slots:
    void round_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<Half>("half");
        QTest::addColumn<double>("expected");
        // An exact half, each rule, both signs.
        QTest::newRow("up 2.5") << 2.5 << 0 << Half::Up << 3.0;
        QTest::newRow("up -2.5") << -2.5 << 0 << Half::Up << -2.0;
        QTest::newRow("away -2.5") << -2.5 << 0 << Half::AwayFromZero << -3.0;
        QTest::newRow("even 2.5") << 2.5 << 0 << Half::Even << 2.0;
        QTest::newRow("even 3.5") << 3.5 << 0 << Half::Even << 4.0;
        QTest::newRow("even -2.5") << -2.5 << 0 << Half::Even << -2.0;
        QTest::newRow("even 4 decimals") << 2.00015 << 4 << Half::Even << 2.0002;
        // Halves the binary value misses: 1.005 is stored as 1.00499999999999989...
        QTest::newRow("1.005 up") << 1.005 << 2 << Half::Up << 1.01;
        QTest::newRow("2.675 away") << 2.675 << 2 << Half::AwayFromZero << 2.68;
        QTest::newRow("computed 0.145 x 3 even") << 0.145 * 3 << 2 << Half::Even << 0.44;
        QTest::newRow("computed 1.1 x 3 whole") << 1.1 * 3 << 1 << Half::Up << 3.3;
        // Not a half: the nearest, whatever the rule.
        QTest::newRow("just above half even") << 2.5000001 << 0 << Half::Even << 3.0;
        QTest::newRow("below half up") << 1.004 << 2 << Half::Up << 1.0;
        // Carries, tens and hundreds, very small and very large values.
        QTest::newRow("carry") << 9.995 << 2 << Half::AwayFromZero << 10.0;
        QTest::newRow("hundreds") << 1250.0 << -2 << Half::Up << 1300.0;
        QTest::newRow("hundreds even") << 1250.0 << -2 << Half::Even << 1200.0;
        QTest::newRow("fifty below the unit") << 49.0 << -2 << Half::Up << 0.0;
        QTest::newRow("tiny negative is zero") << -0.004 << 2 << Half::AwayFromZero << 0.0;
        QTest::newRow("far below the unit") << 1e-9 << 2 << Half::Up << 0.0;
        QTest::newRow("large amount") << 123456789012.345 << 2 << Half::Up << 123456789012.35;
        QTest::newRow("beyond 15 digits stays") << 1e20 << 2 << Half::Even << 1e20;
        QTest::newRow("integer stays") << 7.0 << 2 << Half::Up << 7.0;
    }
    void round()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(Half, half);
        QFETCH(double, expected);
        const double r = Rounding::round(value, decimals, half);
        QCOMPARE(r, expected);
        QVERIFY(!std::signbit(r) || r != 0.0); // never a negative zero
    }

    void digitsAndNonFinite()
    {
        QCOMPARE(Rounding::digits(-1234.5, 2, Half::Up), QStringLiteral("1234.50"));
        QCOMPARE(Rounding::digits(0.00004, 4, Half::Up), QStringLiteral("0.0000"));
        QCOMPARE(Rounding::digits(0.00005, 4, Half::Even), QStringLiteral("0.0000"));
        QCOMPARE(Rounding::digits(0.00015, 4, Half::Even), QStringLiteral("0.0002"));
        QCOMPARE(Rounding::digits(999.9, 0, Half::Up), QStringLiteral("1000"));
        QVERIFY(std::isnan(Rounding::round(std::nan(""), 2, Half::Up)));
        QVERIFY(std::isinf(Rounding::round(INFINITY, 2, Half::Up)));
    }

    // Values already at the decimals (stored amounts, their sums and products) round to the
    // double of their decimal digits, as the digit rule gives them, across magnitudes.
    void valuesAtTheirDecimals()
    {
        quint64 x = 88172645463325252ull; // a fixed xorshift sequence
        auto siguiente = [&] {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            return x;
        };
        for (int i = 0; i < 20000; ++i) {
            const int d = int(siguiente() % 7);
            const qint64 techo = qint64(1) << (siguiente() % 50 + 1);
            const qint64 k = qint64(siguiente() % quint64(techo)) - techo / 2;
            const double v = i % 3 == 2 ? (k / std::pow(10.0, d)) * 3 : k / std::pow(10.0, d);
            for (const Half h : {Half::Up, Half::AwayFromZero, Half::Even}) {
                const QString t = Rounding::digits(v, d, h);
                double esperado = t.toDouble();
                if (v < 0) esperado = -esperado;
                if (esperado == 0) esperado = 0.0;
                const double r = Rounding::round(v, d, h);
                if (r != esperado || std::signbit(r) != std::signbit(esperado))
                    QFAIL(qPrintable(QStringLiteral("%1 at %2: %3, digits %4").arg(v, 0, 'g', 17).arg(d).arg(r, 0, 'g', 17).arg(t)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstRounding)
#include "tst_rounding.moc"
