// The pivot's window part over fixture rows: the status zone's "#0.##" numbers and the current
// cell shown there; fields dropped from the field list onto rows, columns and values, moved from
// rows to columns, and dropped back onto the fields to take them out.

#include "platform/dbgrid.h"
#include "platform/vistapivote.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

class TstVistaPivote : public QObject
{
    Q_OBJECT

    Pivote p;

    QListWidget *lista(VistaPivote &v, const char *nombre) { return v.findChild<QListWidget *>(QLatin1String(nombre)); }
    int fila_de(QListWidget *l, const QString &texto)
    {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == texto) return i;
        return -1;
    }

private slots:
    void initTestCase()
    {
        p.defina_campos({{"Grupo", "Grupo"}, {"Bodega", "Bodega"}, {"Cantidad", "Cantidad"}});
        p.cargue({{{"Grupo", "G1"}, {"Bodega", "01"}, {"Cantidad", 1234.5}},
                  {{"Grupo", "G1"}, {"Bodega", "02"}, {"Cantidad", 0.004}},
                  {{"Grupo", "G2"}, {"Bodega", "01"}, {"Cantidad", 12.0}}});
    }

    void statusNumbers_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("no grouping, one decimal") << 1234567.5 << "1234567.5";
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("two decimals at most") << 3.14159 << "3.14";
        QTest::newRow("rounded up") << 0.005 << "0.01";
        QTest::newRow("tiny negative is zero") << -0.001 << "0";
        QTest::newRow("negative") << -45.25 << "-45.25";
    }
    void statusNumbers()
    {
        QFETCH(double, valor);
        QTEST(ModeloPivote::texto_estado(valor), "texto");
    }

    void dropsArrangeTheLayoutAndTheStatusShowsTheCell()
    {
        VistaPivote v(p);
        v.show();
        QListWidget *campos = lista(v, "campos"), *filas = lista(v, "filas"), *columnas = lista(v, "columnas"),
                    *medidas = lista(v, "medidas");
        QVERIFY(campos && filas && columnas && medidas);
        QVERIFY(filas->acceptDrops() && campos->dragEnabled());

        v.suelte(campos, fila_de(campos, "Grupo"), filas);
        v.suelte(campos, fila_de(campos, "Bodega"), filas);
        v.suelte(campos, fila_de(campos, "Cantidad"), medidas);
        QCOMPARE(v.diseno.filas.size(), 2);
        QCOMPARE(v.diseno.medidas.size(), 1);
        QCOMPARE(filas->count(), 2);

        // Bodega moves from the rows to the columns.
        v.suelte(filas, 1, columnas);
        QCOMPARE(v.diseno.filas.size(), 1);
        QCOMPARE(v.diseno.columnas.size(), 1);
        QCOMPARE(v.diseno.columnas.first().campo, QString("Bodega"));
        QCOMPARE(v.resultado().filas.size(), 2);
        QCOMPARE(v.resultado().celda(0, 0), 1234.5);

        // The status zone shows the current cell: G1 in warehouse 01.
        QAbstractItemModel *m = v.grilla()->model();
        v.grilla()->setCurrentIndex(m->index(0, 1));
        QVERIFY2(v.estado()->text().endsWith(": 1234.5"), qPrintable(v.estado()->text()));
        v.grilla()->setCurrentIndex(m->index(0, 2));
        QVERIFY2(v.estado()->text().endsWith(": 0"), qPrintable(v.estado()->text()));
        v.grilla()->setCurrentIndex(m->index(0, 0));
        QCOMPARE(v.estado()->text(), QString("G1"));

        // Dropped back onto the fields, an entry leaves the layout.
        v.suelte(columnas, 0, campos);
        v.suelte(medidas, 0, campos);
        QVERIFY(v.diseno.columnas.isEmpty());
        QVERIFY(v.diseno.medidas.isEmpty());
        QCOMPARE(v.diseno.filas.size(), 1);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstVistaPivote t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_vistapivote.moc"
