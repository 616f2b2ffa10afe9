// The rows of the stock reports, the invoice and order prints and the receivables, order and
// cost lookups on a fixed demo (300 articles, cut-off before the demo's dated-today rows), as a
// digest of their text: a change of how a procedure reads its rows must leave them as they were.
// VELMORA_SUMAS_NUEVAS=1 prints the digests instead of comparing them.

#include "tests/support/testenv.h"
#include "platform/fbconnection.h"
#include "reports/rngexistencias.h"

#include <QCryptographicHash>
#include <QtTest>

class TstSumasInformes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<FbConnection> db;
    const QDate corte = QDate(2026, 11, 1);
    // The receivables demo is dated from the day it is made: its cut-off moves with it, so the
    // same documents fall before it and their days past due stay the same whatever the date.
    // The customer of the provider notes (fixed dates, for their recorded requests) is left out.
    const QDate corteCartera = QDate::currentDate().addDays(-30);

    // The digest of a statement's rows: every value as text (numbers with four decimals, dates
    // left out), one line a row.
    QByteArray suma(const QString &sql, const QVariantList &p = {}, int *filas = nullptr)
    {
        QCryptographicHash h(QCryptographicHash::Sha256);
        const auto rs = db->select(sql, p);
        for (const QVariantList &r : rs) {
            QStringList l;
            for (const QVariant &v : r) {
                if (v.isNull() || !v.isValid()) l << QStringLiteral("<null>");
                else if (v.typeId() == QMetaType::Double) l << QString::number(v.toDouble(), 'f', 4);
                // The demo dates some documents from the day it is made: dates are left out.
                else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) l << QStringLiteral("<fecha>");
                else if (v.typeId() == QMetaType::QByteArray) l << QString::fromLatin1(v.toByteArray().toHex());
                else l << v.toString();
            }
            h.addData((l.join(QLatin1Char('|')) + QLatin1Char('\n')).toUtf8());
        }
        if (filas) *filas = int(rs.size());
        return h.result().toHex().left(32);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(300);
        db = std::make_unique<FbConnection>(QStringLiteral("sumas"));
        db->setDatabase(env->companyDb());
        db->setUser(QStringLiteral("SYSDBA"));
        db->connect();
    }

    void rowsUnchanged_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("parametros");
        QTest::addColumn<QByteArray>("esperado");
        QTest::addColumn<int>("minimo"); // rows the statement must give, so a digest of nothing fails

        EstadoRango existencias;
        existencias.fecha = corte;
        existencias.marque(QStringLiteral("Ckdetalle"));
        const Sentencia s110 = RangoExistencias().sentencia(existencias);
        EstadoRango costos;
        costos.fecha = corte;
        for (const char *c : {"Ckdetalle", "CkReserva", "ckcero"}) costos.marque(QString::fromLatin1(c));
        const Sentencia s111 = RangoCostos().sentencia(costos);
        QTest::newRow("stock with warehouse detail (110)")
            << s110.comoTexto() << QVariantList() << QByteArray("e53edc952ea0f0953ac53180b302a1ee") << 300;
        QTest::newRow("stock and cost (111)")
            << s111.comoTexto() << QVariantList() << QByteArray("58b1bc8054eb6bf91db2c0ff40b46192") << 300;
        QTest::newRow("invoice print") << QStringLiteral("SELECT * FROM IMPR_FACTURA(101, 'N')") << QVariantList()
                                       << QByteArray("fa825514a730b0e81ad75adfe0fddee4") << 3;
        QTest::newRow("order print") << QStringLiteral("SELECT * FROM IMPR_PEDIDO((SELECT MIN(PEDI_ID) FROM PEDIDOS), '')")
                                     << QVariantList() << QByteArray("f0e2d713da43a9a41a0e48c9b85d1355") << 1;
        QTest::newRow("receivables")
            << QStringLiteral("SELECT C.* FROM TERCEROS T CROSS JOIN CARTERA_CLIENTE_BASE(T.TERC_NIT, ?, '0', 0, 'S', 0, 'S') C "
                              "WHERE T.TERC_NIT <> '901777333' ORDER BY T.TERC_NIT")
            << QVariantList{corteCartera} << QByteArray("1f66587b7f69b3a0992ebef828f9d861") << 5;
        QTest::newRow("orders of a customer")
            << QStringLiteral("SELECT D.* FROM TERCEROS T CROSS JOIN DOCVTA_X_CLIENTE(34, T.TERC_NIT, ?, ?) D ORDER BY T.TERC_NIT")
            << QVariantList{QDate(2000, 1, 1), QDate(2030, 12, 31)} << QByteArray("a278a09117d303ae954a624470654664") << 5;
        QTest::newRow("line check")
            << QStringLiteral("SELECT V.* FROM (SELECT FIRST 60 ARTI_COD FROM ARTICULO ORDER BY ARTI_COD) A "
                              "CROSS JOIN VALIDE_ARTICULO_LINEA(A.ARTI_COD, '900123456', 'N', ?) V")
            << QVariantList{QDate(2026, 6, 1)} << QByteArray("a2651d5726eed4d65390c3197ce4c915") << 60;
        QTest::newRow("negotiated cost")
            << QStringLiteral("SELECT A.ARTI_COD, C.* FROM (SELECT FIRST 60 ARTI_COD FROM ARTICULO ORDER BY ARTI_COD) A "
                              "CROSS JOIN COSTO_NEG_PROMEDIO_Y_ULTIMO(A.ARTI_COD, ?) C")
            << QVariantList{corte} << QByteArray("92ba6afef94eb844cbbab5cda25167c7") << 60;
    }
    void rowsUnchanged()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, parametros);
        QFETCH(QByteArray, esperado);
        QFETCH(int, minimo);
        int filas = 0;
        const QByteArray obtenido = suma(sql, parametros, &filas);
        if (qEnvironmentVariableIsSet("VELMORA_SUMAS_NUEVAS")) {
            qInfo("%s: %d rows, %s", QTest::currentDataTag(), filas, obtenido.constData());
            return;
        }
        QVERIFY2(filas >= minimo, qPrintable(QString::number(filas)));
        QCOMPARE(obtenido, esperado);
    }
};

QTEST_GUILESS_MAIN(TstSumasInformes)
#include "tst_sumasinformes.moc"
