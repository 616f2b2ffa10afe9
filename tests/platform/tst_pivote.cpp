// The pivot of our own over fixture rows: sums per group and per date part, counts, minimum and
// maximum with their totals, filters by a field part, the layout's JSON file and the template
// names.

#include "platform/pivote.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Checks Pivote's calculations on five rows small enough to add up by hand, then its layout file
// and its template names. initTestCase declares the fields and loads the rows once into the shared
// p; each calculation test describes a table in a Diseno and compares what calcule returns.
// Results are read by position, as row, column and measure, with measures numbered in the order
// the design lists them. fila builds one row keyed by the field names that the designs use.
QVariantMap fila(const char *grupo, const char *bodega, const QDate &fecha, double cantidad, double costo)
{
    return {{"Grupo", QString::fromLatin1(grupo)},
            {"Bodega", QString::fromLatin1(bodega)},
            {"Fecha", fecha},
            {"Cantidad", cantidad},
            {"Costo", costo}};
}
} // namespace

class TstPivote : public QObject
{
    Q_OBJECT

    Pivote p;

private slots:
    // The quantities 5, -2, 10, 1 and 4 add up to 18. G1 has three rows and G2 two, and the
    // negative row keeps the minimum apart from zero. A change to any row changes the expected
    // figures in the tests below.
    void initTestCase()
    {
        p.defina_campos({{"Grupo", "Grupo"}, {"Bodega", "Bodega"}, {"Fecha", "Fecha"}, {"Cantidad", "Cantidad"}, {"Costo", "Costo"}});
        // 2026/03/02 is a Monday, 2026/03/07 a Saturday.
        p.cargue({fila("G1", "01", QDate(2026, 3, 2), 5, 500), fila("G1", "02", QDate(2026, 3, 7), -2, -200),
                  fila("G2", "01", QDate(2026, 4, 2), 10, 3000), fila("G1", "01", QDate(2026, 4, 9), 1, 100),
                  fila("G2", "02", QDate(2025, 12, 31), 4, 800)});
    }

    void sumsByGroupAndWarehouse()
    {
        Pivote::Diseno d;
        d.filas = {{"Grupo", Pivote::Parte::Valor}};
        d.columnas = {{"Bodega", Pivote::Parte::Valor}};
        d.medidas = {{"Cantidad", Pivote::Agregado::Suma}, {"Costo", Pivote::Agregado::Suma}};
        const Pivote::Resultado r = p.calcule(d);
        // Each key is a list with one text per field on that axis, so a single field gives lists
        // of one element.
        QCOMPARE(r.filas, (QList<QStringList>{{"G1"}, {"G2"}}));
        QCOMPARE(r.columnas, (QList<QStringList>{{"01"}, {"02"}}));
        QCOMPARE(r.celda(0, 0, 0), 6.0);   // G1 in 01: 5 + 1
        QCOMPARE(r.celda(0, 1, 1), -200.0); // G1 in 02, cost
        QCOMPARE(r.celda(1, 1, 0), 4.0);
        // Totals take the measure as their last index: total_filas by row, total_columnas by
        // column, and total by measure alone.
        QCOMPARE(r.total_filas[0][0], 4.0);    // G1: 6 - 2
        QCOMPARE(r.total_columnas[0][1], 3600.0); // 01: 500 + 3000 + 100
        QCOMPARE(r.total[0], 18.0);
    }

    // The date part travels as an int, which needs no metatype declaration, and is cast back in
    // the test.
    void dateParts_data()
    {
        QTest::addColumn<int>("parte");
        QTest::addColumn<QList<QStringList>>("claves");
        QTest::addColumn<QList<double>>("cantidades");
        QTest::newRow("year") << int(Pivote::Parte::Anio) << QList<QStringList>{{"2025"}, {"2026"}} << QList<double>{4, 14};
        // March is 5 - 2 = 3 and April is 10 + 1 = 11; December 2025 has the single row of 4.
        QTest::newRow("month") << int(Pivote::Parte::Mes) << QList<QStringList>{{"2025/12"}, {"2026/03"}, {"2026/04"}}
                               << QList<double>{4, 3, 11};
        // Both April dates are Thursdays, so they merge into 10 + 1 = 11. The leading digit makes
        // the text order follow the week.
        QTest::newRow("weekday, Monday first")
            << int(Pivote::Parte::DiaSemana)
            << QList<QStringList>{{QString::fromUtf8("3 Miércoles")}, {"4 Jueves"}, {"1 Lunes"}, {QString::fromUtf8("6 Sábado")}}
            << QList<double>{4, 11, 5, -2};
    }
    void dateParts()
    {
        QFETCH(int, parte);
        QFETCH(QList<QStringList>, claves);
        QFETCH(QList<double>, cantidades);
        Pivote::Diseno d;
        d.filas = {{"Fecha", Pivote::Parte(parte)}};
        d.medidas = {{"Cantidad", Pivote::Agregado::Suma}};
        const Pivote::Resultado r = p.calcule(d);
        // Keys come sorted as text; the expected list is given in the table's own order.
        QList<QStringList> esperadas = claves;
        std::sort(esperadas.begin(), esperadas.end());
        // A mismatch ends the test here, so indexOf in the loop below always finds its key.
        QCOMPARE(r.filas, esperadas);
        // With no column field there is a single column, number 0, and the measure is left at its
        // default.
        for (int i = 0; i < claves.size(); ++i) QCOMPARE(r.celda(int(r.filas.indexOf(claves[i])), 0), cantidades[i]);
    }

    void countMinimumMaximumAndFilters()
    {
        Pivote::Diseno d;
        d.filas = {{"Grupo", Pivote::Parte::Valor}};
        // The same field serves two measures, so a measure is told apart by its position and not
        // by its field.
        d.medidas = {{"Cantidad", Pivote::Agregado::Cuenta}, {"Cantidad", Pivote::Agregado::Minimo},
                     {"Costo", Pivote::Agregado::Maximo}};
        Pivote::Resultado r = p.calcule(d);
        QCOMPARE(r.celda(0, 0, 0), 3.0);
        QCOMPARE(r.celda(0, 0, 1), -2.0);
        QCOMPARE(r.celda(1, 0, 2), 3000.0);
        QCOMPARE(r.total[0], 5.0);
        // The total is the minimum over all rows, not a sum of the group minima, which would be -2
        // + 4 = 2. Likewise the maximum is 3000, not 500 + 3000.
        QCOMPARE(r.total[1], -2.0);
        QCOMPARE(r.total[2], 3000.0);
        // Only the year 2026 and warehouse 01.
        d.filtros.insert(QString::fromUtf8("Fecha.Año"), {"2026"});
        // The filters combine: 2026 and warehouse 01 leave the quantities 5, 10 and 1, which are
        // three rows spread over both groups.
        d.filtros.insert("Bodega", {"01"});
        r = p.calcule(d);
        QCOMPARE(r.total[0], 3.0);
        QCOMPARE(r.filas.size(), 2);
        // insert replaces the earlier list. A filter that is present but empty accepts no row,
        // unlike a field without a filter, which accepts all of them.
        d.filtros.insert("Bodega", {});
        QVERIFY(p.calcule(d).filas.isEmpty());
    }

    // Two row fields, one of them a date part, check that the file keeps both their order and
    // their parts. The maximum is used so that a lost aggregate does not pass as a sum.
    void layoutFileRoundTrip()
    {
        QTemporaryDir dir;
        Pivote::Diseno d;
        d.filas = {{"Grupo", Pivote::Parte::Valor}, {"Fecha", Pivote::Parte::Mes}};
        d.columnas = {{"Bodega", Pivote::Parte::Valor}};
        d.medidas = {{"Costo", Pivote::Agregado::Maximo}};
        d.filtros.insert("Bodega", {"01", "02"});
        const QString archivo = dir.filePath("a.mds");
        QVERIFY(d.guarde(archivo));
        Pivote::Diseno l;
        QVERIFY(Pivote::Diseno::lea(archivo, l));
        QCOMPARE(l.filas, d.filas);
        QCOMPARE(l.columnas, d.columnas);
        QCOMPARE(l.medidas.size(), 1);
        QCOMPARE(int(l.medidas[0].agregado), int(Pivote::Agregado::Maximo));
        QCOMPARE(l.filtros.value("Bodega"), (QStringList{"01", "02"}));
        // A file that is not a layout is refused.
        QFile basura(dir.filePath("b.mds"));
        QVERIFY(basura.open(QIODevice::WriteOnly));
        basura.write("no es json");
        basura.close();
        QVERIFY(!Pivote::Diseno::lea(dir.filePath("b.mds"), l));
    }

    void templateNames_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("grabado");
        QTest::newRow("plain") << "Plantilla" << "Plantilla.mds";
        QTest::newRow("extension once") << "a.mds" << "a.mds";
        QTest::newRow("extension twice") << "a.mds.mds" << "a.mds";
        // The first extension is found whatever its case, it comes out in lower case, and the text
        // after it is dropped.
        QTest::newRow("upper case, text after it") << "Ventas.MDS.old" << "Ventas.mds";
    }
    void templateNames()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, grabado);
        QCOMPARE(Pivote::nombre_plantilla(escrito), grabado);
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it;
// without that the program does not link.
QTEST_GUILESS_MAIN(TstPivote)
#include "tst_pivote.moc"
