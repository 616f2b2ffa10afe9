// The bill-of-materials explosion and the arithmetic beside it: component quantities per mode and
// weight, the weight balance with a remnant, the product's cost, the stock grouped per article and
// warehouse, and the bill read from a real company database.

#include "tests/support/entorno.h"
#include "production/explosion.h"

#include <QtTest>

namespace {
// A (2 per unit), B (30 %), C (70 %, waste 10).
QList<FilaComposicion> composicion_abc()
{
    // The three rows cover both ways to size a component: A by a fixed quantity, B and C as shares
    // of the weight. The shares sum to 100, and C's waste of 10 adds a tenth on top of its share.
    FilaComposicion a, b, c;
    a.item = 1, a.codbar = "A", a.componente = "A", a.cantidad = 2, a.unidad = "UND";
    b.item = 2, b.codbar = "B", b.componente = "B", b.porcentaje = 30, b.unidad = "GR";
    c.item = 3, c.codbar = "C", c.componente = "C", c.porcentaje = 70, c.merma = 10, c.unidad = "GR";
    return {a, b, c};
}
} // namespace

// The arithmetic tests call the production functions directly with plain values; readFromDatabase
// alone opens the demo environment, as its first step.
class TstExplosion : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { cierre_entorno(); }

    // Percentage rows take their share of cantidad x factor x peso in both modes: 4 x 1 x 500 =
    // 2000, so B is 600 and C is 1400 plus 10 % = 1540. The mode changes A alone: 8 as a total, 2
    // per unit.
    void quantities_data()
    {
        QTest::addColumn<bool>("totales");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::newRow("totals, 4 of 500 g") << true << 4.0 << 1.0 << 500.0 << 8.0 << 600.0 << 1540.0;
        QTest::newRow("per unit, 4 of 500 g") << false << 4.0 << 1.0 << 500.0 << 2.0 << 600.0 << 1540.0;
        QTest::newRow("totals, one of 500 g") << true << 1.0 << 1.0 << 500.0 << 2.0 << 150.0 << 385.0;
        QTest::newRow("per unit, one of 500 g") << false << 1.0 << 1.0 << 500.0 << 2.0 << 150.0 << 385.0;
        // The factor multiplies the quantity: 1 x 12 x 500 = 6000 gives B 1800 and C 4200 x 1.1 =
        // 4620, and A's total becomes 2 x 12 = 24.
        QTest::newRow("totals, unit of factor 12") << true << 1.0 << 12.0 << 500.0 << 24.0 << 1800.0 << 4620.0;
        QTest::newRow("per unit, unit of factor 12") << false << 1.0 << 12.0 << 500.0 << 2.0 << 1800.0 << 4620.0;
        QTest::newRow("no weight at entry") << true << 4.0 << 1.0 << 0.0 << 8.0 << 0.0 << 0.0;
        // With a weight of 1 the shares are taken of 4 x 1 x 1 = 4: B is 1.2 and C is 2.8 x 1.1 =
        // 3.08.
        QTest::newRow("no weight after a quantity change") << true << 4.0 << 1.0 << 1.0 << 8.0 << 1.2 << 3.08;
        QTest::newRow("quantity 0") << true << 0.0 << 1.0 << 500.0 << 0.0 << 0.0 << 0.0;
    }
    void quantities()
    {
        QFETCH(bool, totales);
        QFETCH(double, cantidad);
        QFETCH(double, factor);
        QFETCH(double, peso);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        const auto r = explote_composicion(composicion_abc(), cantidad, factor,
                                           totales ? ModoFormacion::Totales : ModoFormacion::PorUnidad, peso);
        QCOMPARE(r.size(), 3);
        // QCOMPARE on doubles tolerates a tiny relative difference, which shrinks to none when the
        // expected value is 0, so the zero rows must come out as exactly 0.
        QCOMPARE(r[0].cantidad, a);
        QCOMPARE(r[1].cantidad, b);
        QCOMPARE(r[2].cantidad, c);
        // Rows keep their order, code and unit.
        QCOMPARE(r[0].fila.codbar, QString("A"));
        QCOMPARE(r[2].unidad, QString("GR"));
    }

    // Each written value is rounded to four decimals, an exact half to the even neighbour; the
    // sum of percentages is taken at two decimals as the database casts it.
    void rounding()
    {
        // Waste does not enter the sum: 30 + 70 is 100 although C carries a waste of 10.
        QCOMPARE(suma_porcentajes(composicion_abc()), 100.0);
        FilaComposicion x, y;
        x.porcentaje = 33.3333, y.porcentaje = 66.6667;
        QCOMPARE(suma_porcentajes({x, y}), 100.0);
        // Here a half goes up: 0.005 gives 0.01, while half to even would give 0.00.
        x.porcentaje = 0.005, y.porcentaje = 0.0;
        QCOMPARE(suma_porcentajes({x, y}), 0.01);
        FilaComposicion q;
        // 0.00005 lies between 0.0000 and 0.0001, and 0 is the even neighbour; 0.00015 below lies
        // between 0.0001 and 0.0002 and goes to the even 2.
        q.cantidad = 0.00005;
        QCOMPARE(explote_composicion({q}, 1, 1, ModoFormacion::PorUnidad, 0)[0].cantidad, 0.0);
        q.cantidad = 0.00015;
        QCOMPARE(explote_composicion({q}, 1, 1, ModoFormacion::PorUnidad, 0)[0].cantidad, 0.0002);
        // Rounding comes after the multiplication: a third rounded first would give 0.3333 x 3 =
        // 0.9999 and fail.
        q.cantidad = 1.0 / 3.0;
        QCOMPARE(explote_composicion({q}, 3, 1, ModoFormacion::Totales, 0)[0].cantidad, 1.0);
        // Percentages that sum to nothing give nothing, not a division by zero.
        FilaComposicion n;
        n.porcentaje = -5;
        FilaComposicion m;
        m.porcentaje = 5;
        // The weight is 500, so the 0 comes from the percentages -5 + 5 and not from an absent
        // weight.
        QCOMPARE(explote_composicion({n, m}, 1, 1, ModoFormacion::Totales, 500)[1].cantidad, 0.0);
    }

    // The proposed remnant is the excess weight divided by the weight of one remnant unit: (12 -
    // 10) / 0.5 = 4.
    void weightBalance_data()
    {
        QTest::addColumn<double>("pesos");
        QTest::addColumn<double>("producto");
        QTest::addColumn<double>("sobrante");
        QTest::addColumn<double>("pesoSobrante");
        QTest::addColumn<bool>("cuadra");
        QTest::addColumn<double>("propuesto");
        QTest::newRow("2 kg over, remnant of 500 g") << 12.0 << 10.0 << 0.0 << 0.5 << false << 4.0;
        // A remnant of 4 x 0.5 = 2 accounts for the excess, so 10 + 2 matches 12. The proposal is
        // still worked from the whole excess and stays 4.
        QTest::newRow("second save with that remnant") << 12.0 << 10.0 << 4.0 << 0.5 << true << 4.0;
        QTest::newRow("remnant without weight counts 1") << 12.0 << 10.0 << 0.0 << 0.0 << false << 2.0;
        QTest::newRow("components short: no negative remnant") << 9.0 << 10.0 << 0.0 << 0.5 << false << 0.0;
        // In binary floating point 0.1 + 0.2 is slightly above 0.3; the proposal must still be
        // exactly 0, not that leftover.
        QTest::newRow("equal at four decimals") << 0.1 + 0.2 << 0.3 << 0.0 << 1.0 << true << 0.0;
        QTest::newRow("apart at the fourth decimal") << 10.0001 << 10.0 << 0.0 << 1.0 << false << 0.0001;
    }
    void weightBalance()
    {
        QFETCH(double, pesos);
        QFETCH(double, producto);
        QFETCH(double, sobrante);
        QFETCH(double, pesoSobrante);
        QFETCH(bool, cuadra);
        QFETCH(double, propuesto);
        const BalancePeso b = balance_peso(pesos, producto, sobrante, pesoSobrante);
        QCOMPARE(b.cuadra, cuadra);
        QCOMPARE(b.sobrante, propuesto);
    }

    void costAndStock()
    {
        // In totals mode the cost covers the whole run, so 1000 / 4 = 250 a unit; per unit it is
        // left as it is. A quantity of 0 gives 0 instead of a division.
        QCOMPARE(costo_producto(1000, 4, ModoFormacion::Totales), 250.0);
        QCOMPARE(costo_producto(1000, 4, ModoFormacion::PorUnidad), 1000.0);
        QCOMPARE(costo_producto(1000, 0, ModoFormacion::Totales), 0.0);
        // A per-unit quantity is multiplied out, 6 x 4 x 12 = 288, while a total is taken as it
        // stands.
        QCOMPARE(cantidad_existencia(6, 4, 12, ModoFormacion::PorUnidad), 288.0);
        QCOMPARE(cantidad_existencia(6, 4, 12, ModoFormacion::Totales), 6.0);

        // One article in one warehouse is one quantity; in two warehouses, two; in base units.
        const auto g = agrupe_existencias({{"A", "01", 2, 1}, {"B", "01", 1, 12}, {"A", "01", 3, 1}, {"A", "02", 1, 1}});
        // Four entries make three groups in order of first appearance: A in 01 is 2 + 3 = 5 and B
        // is 1 x 12 = 12.
        QCOMPARE(g.size(), 3);
        QCOMPARE(g[0].articulo, QString("A"));
        QCOMPARE(g[0].base, 5.0);
        // primera is the index of the group's first entry in the input, which is why the third
        // group has 3 and not 2.
        QCOMPARE(g[0].primera, 0);
        QCOMPARE(g[1].base, 12.0);
        QCOMPARE(g[1].primera, 1);
        QCOMPARE(g[2].bodega, QString("02"));
        QCOMPARE(g[2].primera, 3);
    }

    // The bill as stored, item order, empty values as 0.
    void readFromDatabase()
    {
        abra_entorno(8);
        // Item 2 is inserted before item 1, so the order checked below cannot come from the order
        // of insertion.
        env->companySql("INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, "
                        "ARPR_UNIDAD, ARPR_PORC, ARPR_MERMA) VALUES ('A000001', 2, 'A000003', 'A000003', NULL, 'UND', 70, 10)");
        env->companySql("INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, "
                        "ARPR_UNIDAD) VALUES ('A000001', 1, 'A000002', 'A000002', 2.5, 'UND')");
        const auto f = lea_composicion(dm->Velmora, "A000001");
        QCOMPARE(f.size(), 2);
        QCOMPARE(f[0].item, 1);
        QCOMPARE(f[0].cantidad, 2.5);
        QCOMPARE(f[0].porcentaje, 0.0);
        QCOMPARE(f[1].codbar, QString("A000003"));
        QCOMPARE(f[1].cantidad, 0.0);
        QCOMPARE(f[1].porcentaje, 70.0);
        QCOMPARE(f[1].merma, 10.0);
        // A000002 is a component above but has no bill of its own: the read goes by product and
        // yields an empty list.
        QVERIFY(lea_composicion(dm->Velmora, "A000002").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstExplosion)
#include "tst_explosion.moc"
