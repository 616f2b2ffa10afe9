// Batches of an article and movement by batch: the batch list handing the chosen batch back
// (Enter or F2) and leaving none with Esc after an earlier pick; the movement of a batch as
// entries and exits with their sums, the hand-over fields cleared on creation, and which
// document types open a consult window (the twelve stock, purchase and sales types; production
// types 20, 28 and 29 none).

#include "tests/support/entorno.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "stock/ui/listalotes.h"
#include "stock/ui/movlote.h"

#include <QAbstractItemModel>
#include <QDateEdit>
#include <QPointer>

class TstLotes : public QObject, public EntornoDemo
{
    Q_OBJECT
    QDate hoy;

    void movimiento(int tipo, int id, const QDate &fecha, double cant, const QString &lote)
    {
        env->companySql(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_VENCE, MVAR_FECHA, "
                                       "MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, MVAR_CANT, MVAR_COSTO) VALUES ('A000001', 'L1', ?, "
                                       "'2027-06-30', ?, ?, ?, 1, ?, 100)"),
                        {lote, fecha, tipo, id, cant});
    }

private slots:
    void initTestCase()
    {
        abra_entorno(3);
        hoy = dm->hoy();
        env->companySql("INSERT INTO BODEGA (BODE_COD, BODE_NOM, BODE_ACTIVA, BODE_LOTES) VALUES ('L1', 'LOTES', 'S', 'S')");
        const QDate ini(hoy.year(), hoy.month(), 1);
        movimiento(11, 9101, ini, 10, QStringLiteral("LT-A"));
        movimiento(12, 9201, ini.addDays(1), -3, QStringLiteral("LT-A"));
        movimiento(11, 9102, ini, 4, QStringLiteral("LT-B"));
        movimiento(11, 9103, ini.addMonths(-2), 1, QStringLiteral("LT-A")); // before the period
    }
    void cleanupTestCase() { cierre_entorno(); }
    void init() { limpie_dialogos(); }

    void batchListPicksOrLeavesNone()
    {
        for (const bool elegir : {true, false}) {
            dm->articulo_consulta = QStringLiteral("A000001");
            art->bodega_consulta = QStringLiteral("L1");
            if (!elegir) dm->lote_elegido = QStringLiteral("LT-A"); // an earlier pick
            QPointer<Tflistalotes> vivo = new Tflistalotes;
            vivo->setAttribute(Qt::WA_DeleteOnClose);
            vivo->show();
            QCOMPARE(vivo->windowTitle(), QStringLiteral("Lotes"));
            QCOMPARE(vivo->size(), QSize(261, 185));
            QAbstractItemModel *m = vivo->grilla()->model();
            QCOMPARE(m->rowCount(), 2);
            vivo->grilla()->setCurrentIndex(m->index(1, 0));
            const QString segundo = m->index(1, 0).data().toString();
            QTest::keyClick(vivo->grilla(), elegir ? Qt::Key_Return : Qt::Key_Escape);
            QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
            QCOMPARE(dm->lote_elegido, elegir ? segundo : QString());
        }
    }

    void batchMovement()
    {
        dm->articulo_seleccionado = QStringLiteral("A000001");
        art->bodega_existencia = QStringLiteral("L1");
        art->lote = QStringLiteral("LT-A");
        art->vence_lote = QStringLiteral("2027/06/30");
        Tfmovlote w;
        w.show();
        QVERIFY(dm->articulo_seleccionado.isEmpty());
        QVERIFY(art->bodega_existencia.isEmpty());
        QAbstractItemModel *m = w.grilla()->model();
        QCOMPARE(m->rowCount(), 2); // the entry and the exit of this month; not the older one nor LT-B
        QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Entradas"));
        QCOMPARE(w.grilla()->suma("CANTENT"), 10.0);
        QCOMPARE(w.grilla()->suma("CANTSAL"), 3.0);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("ENTRADA"));
        // A wider period takes the older entry too.
        w.desde()->setDate(w.desde()->date().addMonths(-3));
        QCOMPARE(w.grilla()->model()->rowCount(), 3);
        QVERIFY(dialogs->texts().isEmpty());
    }

    void typesThatOpenAView_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("ventana");
        const struct
        {
            int tipo;
            const char *ventana;
        } t[] = {{11, "Tfedtentrada"},   {12, "Tfedtsalidas"},    {13, "Tfedttraslado"},   {14, "Tfedtajuste"},
                 {15, "Tfedtensambles"}, {16, "Tfedtdesensamble"}, {21, "Tfconsfactcomp"}, {22, "Tfconsremiprov"},
                 {24, "Tfconsdevolcomp"}, {31, "Tfconsfactventa"}, {32, "Tfconsremision"}, {33, "Tfconsdevolucion"},
                 {20, ""},               {28, ""},                {29, ""},                {27, ""},
                 {137, ""}};
        for (const auto &x : t) QTest::newRow(QByteArray::number(x.tipo)) << x.tipo << QString::fromLatin1(x.ventana);
    }
    void typesThatOpenAView()
    {
        QFETCH(int, tipo);
        QFETCH(QString, ventana);
        QCOMPARE(Tfmovlote::ventana(tipo), ventana);
    }
};

QTEST_MAIN(TstLotes)
#include "tst_lotes.moc"
