// The import invoice's arithmetic: the worked cases of a line, the totals' rounding to
// multiples of ten, the footer discount in both modes, a merchandise value of zero or less, the
// expense's bases, withholdings and VAT, and the line valuation against exact fixed-point
// arithmetic on random inputs.

#include "purchases/costeoimportacion.h"

#include <QRandomGenerator>
#include <cmath>
#include <QtTest>

namespace {
// Exact fixed point: integers of ten-thousandths, each product or quotient rounded once, ties
// to even, in 128-bit arithmetic.
using Fijo = __int128;
const Fijo U = 10000;
Fijo redondee_par(Fijo num, Fijo den)
{
    if (den < 0) num = -num, den = -den;
    Fijo q = num / den, r = num % den;
    if (r < 0) r += den, q -= 1;
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return q;
}
Fijo por(Fijo a, Fijo b) { return redondee_par(a * b, U); }
Fijo entre(Fijo a, Fijo b) { return b == 0 ? 0 : redondee_par(a * U, b); }
double real(Fijo v) { return double(static_cast<long long>(v)) / 10000.0; }
Fijo aleatorio(QRandomGenerator &g, long long hasta) { return Fijo(g.bounded(qint64(0), qint64(hasta) * 10000)); }
} // namespace

class TstCosteoImportacion : public QObject
{
    Q_OBJECT
private slots:
    // Quantity 2 at 10.5 with 10 % discount, rate 4,000, freight 100, insurance 50, taxes 300.
    void lineaDelEjemplo()
    {
        LineaCosteo l;
        l.cant = 2;
        l.prunitme = 10.5;
        l.dtoporc = 10;
        l.trm = 3950;
        l.flete = 100;
        l.seguro = 50;
        l.ivamonto = 300;
        CosteoImportacion::cambie_precio(l, 4000);
        QCOMPARE(l.dtomonto, 1.05);
        QCOMPARE(l.fob, 18.9);
        QCOMPARE(l.totmon, 18.9);
        QCOMPARE(l.total, 76050.0);
        // The local unit price takes the line's own rate; the total the invoice's.
        QCOMPARE(l.prunit, 41475.0);
    }

    void redondeoTotales_data()
    {
        QTest::addColumn<int>("d");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("mostrado");
        QTest::newRow("hundreds, tie down to even") << 2 << 1250.0 << 1200.0;
        QTest::newRow("hundreds, tie up to even") << 2 << 1350.0 << 1400.0;
        QTest::newRow("units") << 0 << 1250.5 << 1250.0;
        QTest::newRow("hundredths") << -2 << 10.125 << 10.12;
    }
    // The merchandise shown and the total follow R(x).
    void redondeoTotales()
    {
        QFETCH(int, d);
        QFETCH(double, valor);
        QFETCH(double, mostrado);
        CosteoImportacion c({d, false, false});
        LineaCosteo l;
        l.total = valor;
        EncabezadoCosteo e;
        c.totales({l}, e, {});
        QCOMPARE(e.suma_mercancia, mostrado);
        QCOMPARE(e.total, mostrado);
    }

    // The footer rate derives the amount from S - C; one above S is dropped; a changed rate
    // (empty: 0) derives it again; the tariff is spread over the net merchandise.
    void descuentoPie()
    {
        CosteoImportacion c;
        LineaCosteo l;
        l.total = 1200;
        l.arancmonto = 200; // S = 1,000
        EncabezadoCosteo e;
        e.dtoporc = 10;
        c.totales({l}, e, {});
        QCOMPARE(e.dtomonto, 100.0);
        QCOMPARE(e.suma_mercancia, 1000.0);
        QCOMPARE(e.arancmonto, 180.0); // 200 x (1,000 - 100) / 1,000

        EncabezadoCosteo alto;
        alto.dtomonto = 1000.01;
        c.totales({l}, alto, {});
        QCOMPARE(alto.dtomonto, 0.0);
        QCOMPARE(alto.arancmonto, 200.0);

        c.cambie_descuento(e, std::nullopt, {l}, {});
        QCOMPARE(e.dtoporc, 0.0);
        QCOMPARE(e.dtomonto, 0.0);
        c.cambie_descuento(e, 5.0, {l}, {});
        QCOMPARE(e.dtomonto, 50.0);
    }

    // Footer-discount mode: the discount is the lines' discount per unit times quantity and
    // the merchandise shown grows by it; the additional value raises the tariff.
    void modoDescuentoPie()
    {
        CosteoImportacion c({0, true, false});
        LineaCosteo a, b;
        a.cant = 2, a.prunitme = 10.5, a.dtoporc = 10;
        b.cant = 3, b.prunitme = 4, b.dtoporc = 25;
        CosteoImportacion::valore(a, 1);
        CosteoImportacion::valore(b, 1);
        a.arancmonto = 0;
        QList<LineaCosteo> lineas{a, b};
        EncabezadoCosteo e;
        e.adicional = 0;
        c.totales(lineas, e, {});
        QCOMPARE(e.dtomonto, 2.1 + 3.0); // 1.05 x 2 + 1 x 3
        QCOMPARE(e.suma_mercancia, 18.9 + 9.0 + 5.1);
        QCOMPARE(e.fob, 27.9);

        lineas[0].arancmonto = 10;
        lineas[0].total += 10; // the stored total carries the tariff
        EncabezadoCosteo f;
        f.adicional = 27.9;
        c.totales(lineas, f, {});
        QCOMPARE(f.arancmonto, 20.0); // 10 x (27.9 + 27.9) / 27.9
    }

    // S - C of zero or less: tariff and taxes 0, no division; no lines: every sum 0; the
    // consumption-tax mode turns the consumption into a negative extra value.
    void mercanciaSinBase()
    {
        CosteoImportacion c({0, false, true});
        LineaCosteo l;
        l.total = 500;
        l.consumo = 600;
        l.arancmonto = 100;
        EncabezadoCosteo e;
        e.ivamonto = 77;
        e.arancmonto = 55;
        c.totales({l}, e, {});
        QCOMPARE(e.arancmonto, 0.0);
        QCOMPARE(e.ivamonto, 0.0);
        QCOMPARE(e.extra, -600.0);

        EncabezadoCosteo vacio;
        vacio.dtoporc = 10;
        vacio.arancmonto = 9;
        c.totales({}, vacio, {});
        QCOMPARE(vacio.total, 0.0);
        QCOMPARE(vacio.suma_mercancia, 0.0);
        QCOMPARE(vacio.fob, 0.0);
        QCOMPARE(vacio.dtomonto, 0.0);
        QCOMPARE(vacio.extra, 0.0);
        QCOMPARE(vacio.arancmonto, 9.0); // S = 0: step 9 skipped
    }

    // The expenses total counts active expenses only.
    void totalGastos()
    {
        CosteoImportacion c;
        GastoCosteo a, b, n;
        a.valor = 2900;
        b.valor = 750;
        n.valor = 500;
        n.anulado = true;
        EncabezadoCosteo e;
        c.totales({}, e, {a, b, n});
        QCOMPARE(e.totgtos, 3650.0);
    }

    void gasto_data()
    {
        QTest::addColumn<QChar>("liquidacion");
        QTest::addColumn<int>("columna"); // 0 cub, 1 pes, 2 cant, 3 val, -1 none
        QTest::newRow("Peso") << QChar('P') << 1;
        QTest::newRow("Cubicaje") << QChar('C') << 0;
        QTest::newRow("Cantidad") << QChar('T') << 2;
        QTest::newRow("Valor unit.") << QChar('V') << 3;
        QTest::newRow("other letter") << QChar('X') << -1;
    }
    // Exempt 100 and taxed 200: value 300 in the liquidation base's column, withholding base
    // 300, ICA 4.14 per thousand 1.242, source 2.5 % 7.5.
    void gasto()
    {
        QFETCH(QChar, liquidacion);
        QFETCH(int, columna);
        GastoCosteo g;
        g.rtfteporc = 2.5;
        g.rticaporc = 4.14;
        g.baseex = 100;
        g.basegr = 200;
        CosteoImportacion::cambie_bases(g, liquidacion, true);
        QCOMPARE(g.valor, 300.0);
        QCOMPARE(g.baseret, 300.0);
        QCOMPARE(g.totimptos, 300.0);
        QCOMPARE(g.rticamonto, 1.242);
        QCOMPARE(g.rtftemonto, 7.5);
        const double cols[] = {g.valorcub, g.valorcpes, g.valorcant, g.valorval};
        for (int i = 0; i < 4; ++i) QCOMPARE(cols[i], i == columna ? 300.0 : 0.0);
        CosteoImportacion::redondee_columnas(g);
        QCOMPARE(g.rticamonto, 1.24);
    }

    // The VAT follows its rate with or without a VAT withholding; the withholdings follow
    // theirs; an empty rate is 0; the net leaves the CREE withholding out.
    void ivaYRetenciones()
    {
        GastoCosteo g;
        g.basegr = 1000;
        CosteoImportacion::cambie_bases(g, 'V', false);
        QCOMPARE(g.totimptos, 0.0);
        CosteoImportacion::cambie_iva(g, 19.0);
        QCOMPARE(g.ivamonto, 190.0);
        QCOMPARE(g.rtivamonto, 0.0);
        CosteoImportacion::cambie_reteiva(g, 15.0);
        QCOMPARE(g.rtivamonto, 28.5);
        CosteoImportacion::cambie_reteiva(g, std::nullopt);
        QCOMPARE(g.rtivamonto, 0.0);
        CosteoImportacion::cambie_iva(g, 5.0);
        QCOMPARE(g.ivamonto, 50.0);
        // A changed taxed base carries its VAT along.
        g.basegr = 2000;
        CosteoImportacion::cambie_bases(g, 'V', false);
        QCOMPARE(g.ivamonto, 100.0);
        CosteoImportacion::cambie_cree(g, 0.8);
        QCOMPARE(g.rtcreem, 16.0);
        CosteoImportacion::cambie_retefuente(g, 4.0);
        QCOMPARE(g.rtftemonto, 80.0);
        g.baseret = 1500;
        CosteoImportacion::cambie_base_retencion(g);
        QCOMPARE(g.rtftemonto, 60.0);
        QCOMPARE(g.neto(), 2000.0 + 100 - 60);
        QCOMPARE(g.total_con_iva(), 2100.0);
    }

    // Random lines against exact fixed-point arithmetic: never more than one ten-thousandth
    // apart, and the totals' FOB and merchandise as exact as their sums.
    void contraAritmeticaExacta()
    {
        QRandomGenerator g(20261218);
        int distintos = 0;
        for (int n = 0; n < 5000; ++n) {
            const Fijo cant = aleatorio(g, 1000), pr = aleatorio(g, 1000), dto = aleatorio(g, 100), taca = aleatorio(g, 5000);
            const Fijo flete = aleatorio(g, 100000), seguro = aleatorio(g, 10000), iva = aleatorio(g, 100000);
            LineaCosteo l;
            l.cant = real(cant), l.prunitme = real(pr), l.dtoporc = real(dto);
            l.flete = real(flete), l.seguro = real(seguro), l.ivamonto = real(iva);
            CosteoImportacion::valore(l, real(taca));

            const Fijo neto = U - entre(dto, 100 * U);
            const Fijo bruto = por(cant, pr);
            const Fijo fob = por(bruto, neto);
            const Fijo total = por(por(bruto, taca), neto) + flete + seguro + iva;
            const Fijo dtom = entre(por(pr, dto), 100 * U);
            // One ten-thousandth, plus what a double holding either value may lose at its size.
            const double tol = 1e-4 + qAbs(real(total)) * 1e-15;
            QVERIFY2(qAbs(l.fob - real(fob)) <= 1e-4 + 1e-9, qPrintable(QString::number(n)));
            QVERIFY2(qAbs(l.total - real(total)) <= tol, qPrintable(QString::number(n) + " " + QString::number(l.total, 'f', 6) + " " + QString::number(real(total), 'f', 6)));
            QVERIFY2(qAbs(l.dtomonto - real(dtom)) <= 1e-4 + 1e-9, qPrintable(QString::number(n)));
            if (l.total != real(total) || l.fob != real(fob)) ++distintos;
        }
        // A double-rounded tie moves the last digit of few values.
        QVERIFY2(distintos < 100, qPrintable(QString::number(distintos)));
    }

    // Random invoices' totals against exact fixed point, in both footer-discount modes and for
    // every rounding digit: FOB, total, merchandise, footer discount and tariff spread.
    void totalesContraAritmeticaExacta()
    {
        QRandomGenerator g(20261219);
        for (int n = 0; n < 2000; ++n) {
            const int d = int(g.bounded(-2, 3));
            const Fijo paso = d >= 0 ? Fijo(U) * Fijo(std::pow(10, d)) : Fijo(U) / Fijo(std::pow(10, -d));
            auto R = [&](Fijo x) { return redondee_par(x, paso) * paso; };
            const bool pie = g.bounded(2) == 1;
            CosteoImportacion c({d, pie, false});
            QList<LineaCosteo> lineas;
            Fijo T = 0, I = 0, A = 0, F = 0, Se = 0, O = 0, C = 0, fob = 0, dtol = 0;
            const int cuantas = int(g.bounded(0, 6));
            for (int k = 0; k < cuantas; ++k) {
                const Fijo cant = aleatorio(g, 100), pr = aleatorio(g, 500), dto = aleatorio(g, 30);
                const Fijo iva = aleatorio(g, 50000), ar = aleatorio(g, 20000), fl = aleatorio(g, 5000), se = aleatorio(g, 2000),
                           ot = aleatorio(g, 1000), co = aleatorio(g, 3000);
                LineaCosteo l;
                l.cant = real(cant), l.prunitme = real(pr), l.dtoporc = real(dto);
                l.ivamonto = real(iva), l.arancmonto = real(ar), l.flete = real(fl), l.seguro = real(se), l.otrogto = real(ot);
                l.consumo = real(co);
                CosteoImportacion::valore(l, 4000);
                lineas << l;
                const Fijo neto = U - entre(dto, 100 * U);
                const Fijo bruto = por(cant, pr);
                T += por(por(bruto, 4000 * U), neto) + fl + se + ot + iva;
                I += iva, A += ar, F += fl, Se += se, O += ot, C += co;
                fob += por(bruto, neto);
                dtol += por(entre(por(pr, dto), 100 * U), cant);
            }
            EncabezadoCosteo e;
            const Fijo dtoporc = aleatorio(g, 20), adicional = aleatorio(g, 10000);
            e.dtoporc = real(dtoporc);
            e.adicional = real(adicional);
            c.totales(lineas, e, {});

            Fijo S = T - I - A - F - Se - O;
            const Fijo SC = S - C;
            Fijo dto = R(entre(por(dtoporc, SC), 100 * U));
            if (dto > S) dto = 0;
            Fijo aranc = 0;
            if (S != 0) {
                if (pie) {
                    if (SC > 0) aranc = R(entre(por(A, SC + adicional), SC));
                    if (cuantas) dto = dtol;
                    S += dto;
                } else if (SC > 0) {
                    aranc = R(entre(por(A, SC - dto + adicional), SC));
                }
            }
            const QString caso = QStringLiteral("%1 d=%2 pie=%3").arg(n).arg(d).arg(pie);
            // Every figure is the exact one: the four-decimal steps and R(x) lose nothing.
            auto igual = [&](double v, Fijo exacto, const char *que) {
                QVERIFY2(qAbs(v - real(exacto)) <= 1e-9 * qMax(1.0, qAbs(real(exacto))),
                         qPrintable(caso + " " + que + " " + QString::number(v, 'f', 4) + " " + QString::number(real(exacto), 'f', 4)));
            };
            igual(e.fob, fob, "fob");
            igual(e.total, R(T), "total");
            igual(e.suma_mercancia, R(S), "mercancia");
            igual(e.dtomonto, dto, "descuento");
            igual(e.arancmonto, aranc, "arancel");
        }
    }
};

QTEST_GUILESS_MAIN(TstCosteoImportacion)
#include "tst_costeoimportacion.moc"
