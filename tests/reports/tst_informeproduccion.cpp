// The production orders report: the statement after its range defaults (a whole NIT in the
// customer boxes, one customer when only "from" is given), the grouping by customer, the
// progress of an order from its receipts with and without detail, annulled orders left out,
// the print, no rows and the export right.

#include "tests/support/entorno.h"
#include "tests/support/informesrango.h"
#include "platform/canvas.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "reports/rngproduccion.h"
#include "reports/ui/rngbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {
// Tests the production orders report on two levels: RangoProduccion called directly with a filled
// EstadoRango, and the real dialog opened through the window registry, then exported or printed.
// initTestCase writes the orders and receipts once, dated inside kDesde to kHasta, and the tests
// after it share those rows without changing them. Because abra() puts that same range into each
// dialog it opens, the expected titles and rows can be fixed texts. The message list is emptied
// before each test, and by hand where one test checks two messages.
const QDate kDesde(2031, 5, 1), kHasta(2031, 5, 31);
}

class TstInformeProduccion : public QObject
{
    Q_OBJECT
    EntornoDemo demo;

    static TfrngBase *abra()
    {
        // qobject_cast gives null when the object made is not a TfrngBase, hence the test before
        // it is used.
        auto *r = qobject_cast<TfrngBase *>(WindowRegistry::instance().create(QStringLiteral("Tfrngproduccion"), nullptr));
        if (r) {
            r->show();
            r->ponga_fecha_inicial(kDesde);
            r->ponga_fecha_final(kHasta);
        }
        return r;
    }
    // Exported rows: "number/nit/ok/mal/faltan/montaje/terminación".
    QStringList exporte(TfrngBase *ventana)
    {
        QPointer<TfrngBase> w = ventana;
        QStringList filas = informes_rango::exportados(demo, w, QStringLiteral("produccion.csv"));
        // The text "abierta" means that the window stayed open and there are no rows. It goes back
        // as it is, since dropping a heading from it would hide the refusal from the caller.
        if (filas.value(0) == QLatin1String("abierta")) return filas;
        filas.removeFirst();
        QStringList r;
        for (const QString &l : filas) {
            const QStringList c = l.split(QLatin1Char(','));
            r << QStringList{c.value(2), c.value(3), QString::number(c.value(11).toDouble()), QString::number(c.value(12).toDouble()),
                             QString::number(c.value(13).toDouble()), c.value(10), c.value(14)}
                     .join(QLatin1Char('/'));
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        demo.abra_entorno(10);
        const char *orden = "INSERT INTO PRODUCCION_ORDEN (PROR_ID, PREF_PRE, PROR_NUMERO, PROR_FECHA, PROR_NIT, PROR_NOMCLIENTE, "
                            "PROR_MAQUINA, ARTI_COD, PROR_CANT, PROR_ANULADO) VALUES (?, 'OP01', ?, ?, ?, ?, ?, 'A000008', ?, ?)";
        // Of the 10 ordered here, the live receipts below bring 4 + 3 good and 1 + 0 rejected;
        // counting the annulled one too would give 16 and 10.
        demo.sql(orden, {99701, "990001", QDate(2031, 5, 4), "900555111", "CLIENTE UNO", 1, 10.0, "N"});
        demo.sql(orden, {99702, "990002", QDate(2031, 5, 6), "900123456", "CLIENTE DOS", 2, 5.0, "N"});
        demo.sql(orden, {99703, "990003", QDate(2031, 5, 7), "900555111", "CLIENTE UNO", 1, 8.0, "S"});
        const char *entrada = "INSERT INTO PRODUCCION_ENTRADA_ENC (PRDE_ID, PRDE_PREF, PRDE_NUMERO, PROR_ID, PRDE_FECHA, "
                              "PRDE_ANULADO) VALUES (?, 'EP01', ?, 99701, ?, ?)";
        const char *linea = "INSERT INTO PRODUCCION_ENTRADA_DET (PRDE_ID, PREN_ITEM, ARTI_COD, PREN_CANTOK, PREN_CANTMAL) "
                            "VALUES (?, 1, 'A000008', ?, ?)";
        demo.sql(entrada, {99711, "990011", QDate(2031, 5, 5), "N"});
        demo.sql(linea, {99711, 4.0, 1.0});
        demo.sql(entrada, {99712, "990012", QDate(2031, 5, 9), "N"});
        demo.sql(linea, {99712, 3.0, 0.0});
        demo.sql(entrada, {99713, "990013", QDate(2031, 5, 10), "S"}); // annulled receipt
        demo.sql(linea, {99713, 9.0, 9.0});
    }
    void cleanupTestCase() { demo.cierre_entorno(); }
    void init() { demo.limpie_dialogos(); }

    void statement_data()
    {
        QTest::addColumn<QString>("prefFin");
        QTest::addColumn<QString>("cliIni");
        QTest::addColumn<QString>("cliFin");
        QTest::addColumn<bool>("agrupa");
        QTest::addColumn<QString>("esperado");
        const QString base = QStringLiteral("select * from rep_produccion('2031/05/01','2031/05/31',");
        QTest::newRow("vacios") << "" << "" << "" << false << base + "'','zz','','zz',0,'N',0)";
        // A customer given only as "from" becomes both bounds, while a prefix given only as
        // "until" keeps the empty text as its lower bound.
        QTest::newRow("cliente desde") << "OP99" << "900555111" << "" << true
                                       << base + "'','OP99','900555111','900555111',0,'N',0) order by NIT, FECHA, NUMERO";
        QTest::newRow("clientes") << "" << "800000000" << "900999999" << false
                                  << base + "'','zz','800000000','900999999',0,'N',0)";
    }
    void statement()
    {
        QFETCH(QString, prefFin);
        QFETCH(QString, cliIni);
        QFETCH(QString, cliFin);
        QFETCH(bool, agrupa);
        QFETCH(QString, esperado);
        EstadoRango e;
        e.fechaIni = kDesde;
        e.fechaFin = kHasta;
        e.prefFin = prefFin;
        e.tercIni = cliIni;
        e.tercFin = cliFin;
        e.marque(QStringLiteral("CkAgrupa"), agrupa);
        QCOMPARE(RangoProduccion().sentencia(e).comoTexto(), esperado);
        // Band1 is emptied unless the orders are grouped by customer, the same switch that adds
        // the order by NIT to the statement.
        QCOMPARE(RangoProduccion().informe(e).bandasVacias, agrupa ? QStringList() : QStringList{QStringLiteral("Band1")});
    }

    // The first order got 7 good and 1 rejected of 10 in two live receipts; the second nothing;
    // the annulled order and receipt count nowhere. Only "Cliente desde:" keeps that customer;
    // the detail gives a row per receipt.
    void progress()
    {
        QPointer<TfrngBase> w = abra();
        auto *cliente = w->findChild<QLineEdit *>(QStringLiteral("TerIni"));
        QVERIFY(cliente);
        // A whole NIT fits the customer box.
        QTest::keyClicks(cliente, QStringLiteral("900555111-7"));
        // The text was typed key by key, so a length limit or a validator on the box would have
        // dropped some of its eleven characters.
        QCOMPARE(cliente->text(), QStringLiteral("900555111-7"));
        // A customer left in the box would limit the range and drop the second order from the rows
        // expected next.
        cliente->clear();
        QStringList r = exporte(w);
        // Missing is ordered less good, 10 - 7 = 3: the rejected piece does not reduce it. The
        // last two values are dates with slashes of their own, the first and last live receipt; an
        // order without receipts leaves both empty, hence "5//".
        QCOMPARE(r, (QStringList{"990001/900555111/7/1/3/2031/05/05/2031/05/09", "990002/900123456/0/0/5//"}));

        w = abra();
        w->findChild<QLineEdit *>(QStringLiteral("TerIni"))->setText(QStringLiteral("900555111"));
        w->marque(QStringLiteral("CkDetalle"), true);
        r = exporte(w);
        // Each row carries its own receipt's pieces and date, but the missing 3 and the closing
        // date are still those of the whole order.
        QCOMPARE(r, (QStringList{"990001/900555111/4/1/3/2031/05/05/2031/05/09", "990001/900555111/3/0/3/2031/05/09/2031/05/09"}));
    }

    // The print under the title composed on entering it; no rows; the export right.
    void printNoRowsAndRight()
    {
        QPointer<TfrngBase> w = abra();
        // The dialog may have no agency box, but one that exists must be shown.
        QVERIFY(!w->findChild<QComboBox *>(QStringLiteral("CboAgencia")) ||
                w->findChild<QComboBox *>(QStringLiteral("CboAgencia"))->isVisibleTo(w));
        w->marque(QStringLiteral("CkAgrupa"), true);
        QLineEdit *titulo = w->findChild<QLineEdit *>(QStringLiteral("ETit"));
        w->activateWindow();
        // A widget gets the focus only in an active window, so the window is activated first; the
        // title then arrives through the event loop, which is why the comparison after this polls.
        titulo->setFocus();
        QTRY_COMPARE(titulo->text(), QString::fromUtf8("Ensambles: Fechas:2031/05/01...2031/05/31 Máq:Todas"));
        const QStringList textos = informes_rango::impresos(w);
        QTRY_VERIFY(!w);
        const QString todo = textos.join(QLatin1Char('|'));
        QVERIFY2(todo.contains(QStringLiteral("990001")) && todo.contains(QStringLiteral("Cliente: 900123456")),
                 qPrintable(todo.left(400)));
        QVERIFY(!todo.contains(QStringLiteral("990003")));

        w = abra();
        w->ponga_fecha_inicial(QDate(2032, 1, 1));
        w->ponga_fecha_final(QDate(2032, 1, 31));
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(demo.dialogs->texts(), QStringList{QStringLiteral("No hay datos para el reporte.")});
        QTRY_VERIFY(!w);

        // The message of the empty run would otherwise still be in the list compared at the end.
        demo.limpie_dialogos();
        demo.core->es_administrador = false;
        const QString antes = fdm->usuario;
        fdm->usuario = QStringLiteral("VENDEDOR");
        w = abra();
        const QStringList r = exporte(w);
        // The user and the administrator flag are put back before the checks, because a failing
        // QCOMPARE returns at once and would leave them changed for whatever runs next.
        fdm->usuario = antes;
        demo.core->es_administrador = true;
        QCOMPARE(r, QStringList{QStringLiteral("abierta")});
        QCOMPARE(demo.dialogs->texts(),
                 QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        w->close();
    }
};

QTEST_MAIN(TstInformeProduccion)
#include "tst_informeproduccion.moc"
