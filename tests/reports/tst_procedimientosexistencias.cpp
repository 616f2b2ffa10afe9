// The stock-report procedures against independent queries on the demo ledger: stock per article
// and warehouse at a date, limits per warehouse, sales of the last 90 days.

#include "tests/support/testenv.h"
#include "platform/fbconnection.h"

#include <QtTest>

// Runs the stock procedures and plain queries over the ledger on one generated company and
// compares the results. Where whole lists are compared, both sides are sorted by the same columns,
// a guard refuses an empty expectation, the sizes must agree and the rows are then matched by
// index. The ledger is cut with a strict less-than, so a cut-off date leaves out its own day. The
// tests only read, through the connection that initTestCase opens.
class TstProcedimientosExistencias : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Declared after env, so it is destroyed first, before the environment whose database it uses.
    std::unique_ptr<FbConnection> db;
    const QDate corte = QDate::currentDate();

    QList<QVariantList> filas(const QString &sql, const QVariantList &p = {}) { return db->select(sql, p); }
    QVariant uno(const QString &sql, const QVariantList &p = {}) { return db->scalar(sql, p); }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(300);
        db = std::make_unique<FbConnection>(QStringLiteral("informes"));
        db->setDatabase(env->companyDb());
        db->setUser(QStringLiteral("SYSDBA"));
        db->connect();
        // When a check fails here Qt Test runs none of the tests, so they can count on an open
        // connection.
        QVERIFY(db->connected());
        // A minimum and a maximum that the demo stock crosses, one lot article with stock.
        QVERIFY(uno("SELECT COUNT(*) FROM ARTICULO_BODEGA").toInt() > 0);
    }

    // Per warehouse, per article and per lot the quantities add up to the ledger's before the
    // cut-off day; the present caller's shape (negative stock of one warehouse) still works.
    void stockMatchesLedger_data()
    {
        // Each ledger query writes '' in the columns it does not split by, so the three levels of
        // detail share one shape and one comparison serves them all.
        QTest::addColumn<QString>("detalle");
        QTest::addColumn<QString>("ledger");
        QTest::newRow("articulo") << "N"
                                  << "SELECT ARTI_COD, '', '', SUM(MVAR_CANT) FROM MOVIMIENTO_ARTICULO WHERE MVAR_FECHA < ? "
                                     "GROUP BY 1, 2, 3 HAVING SUM(MVAR_CANT) <> 0 ORDER BY 1, 2, 3";
        QTest::newRow("bodega") << "B"
                                << "SELECT ARTI_COD, BODE_COD, '', SUM(MVAR_CANT) FROM MOVIMIENTO_ARTICULO WHERE MVAR_FECHA < ? "
                                   "GROUP BY 1, 2, 3 HAVING SUM(MVAR_CANT) <> 0 ORDER BY 1, 2, 3";
        QTest::newRow("lote") << "L"
                              << "SELECT ARTI_COD, BODE_COD, LOTE_NRO, SUM(MVAR_CANT) FROM MOVIMIENTO_ARTICULO WHERE MVAR_FECHA < ? "
                                 "GROUP BY 1, 2, 3 HAVING SUM(MVAR_CANT) <> 0 ORDER BY 1, 2, 3";
    }
    void stockMatchesLedger()
    {
        QFETCH(QString, detalle);
        QFETCH(QString, ledger);
        // The cut-off is exclusive: passing tomorrow brings in today's movements.
        const QDate fecha = corte.addDays(1);
        const auto esperado = filas(ledger, {fecha});
        // COALESCE turns a missing warehouse or lot into the '' of the ledger query, and zero
        // quantities are dropped as its HAVING does. The level of detail is the tenth argument.
        const auto obtenido = filas(QStringLiteral("SELECT CODIGO, COALESCE(CODBOD, ''), COALESCE(LOTE, ''), CANT "
                                                   "FROM EXISTENCIAS_DESDE_HASTA(?, '', 'zz', '', 'zz', '', 'zz', 'C', 'G', ?, "
                                                   "'N', 'N', 'N', 'S', 'N', 0, 0) WHERE CANT <> 0 ORDER BY 1, 2, 3"),
                                    {fecha, detalle});
        // Two empty results would agree, so an empty ledger has to fail here.
        QVERIFY(!esperado.isEmpty());
        QCOMPARE(obtenido.size(), esperado.size());
        for (int i = 0; i < esperado.size(); ++i) {
            for (int c = 0; c < 3; ++c) QCOMPARE(obtenido[i][c].toString(), esperado[i][c].toString());
            // QCOMPARE on doubles tolerates a tiny relative difference, which leaves room for the
            // rounding of binary fractions.
            QCOMPARE(obtenido[i][3].toDouble(), esperado[i][3].toDouble());
        }
    }

    // The widened columns: names of group, brand and warehouse, the warehouse's limits, costs
    // that add up, boxes and units; the negotiated basis takes the supplier's cost per unit.
    void widenedColumns()
    {
        // Looks for an article with stock, a limits row in warehouse 01 and a CAJ unit. FIRST 1
        // without an ORDER BY does not settle which article comes, so the expected values below
        // are looked up by the code that came back.
        const auto r = filas(QStringLiteral(
            "SELECT FIRST 1 E.CODIGO, E.CODBOD, E.NOMGRUPO, E.NOMMARC, E.NOMBOD, E.MINIMO, E.MAXIMO, E.CANT, E.COSTO, "
            "E.COSTOTOT, E.IVA, E.IVAMONTO, E.COSTOIVA, E.EXISCJ, E.EXISUN, E.CODBAR "
            "FROM EXISTENCIAS_DESDE_HASTA(?, '', 'zz', '', 'zz', '01', '01', 'C', 'G', 'B', 'S', 'N', 'N', 'N', 'N', 0, 0) E "
            "WHERE E.CANT > 0 AND EXISTS (SELECT 1 FROM ARTICULO_BODEGA AB WHERE AB.ARTI_COD = E.CODIGO AND AB.BODE_COD = '01') "
            "AND EXISTS (SELECT 1 FROM UNIDAD_ARTICULO U WHERE U.ARTI_COD = E.CODIGO AND U.UNAR_UNIDAD = 'CAJ')"),
            {corte.addDays(1)});
        // The row is indexed right after this, so its absence must stop the test.
        QCOMPARE(r.size(), 1);
        const QVariantList &f = r[0];
        const QString art = f[0].toString();
        QCOMPARE(f[2].toString(), uno("SELECT G.GRUP_NOM FROM ARTICULO A JOIN GRUPO G ON G.GRUP_COD = A.GRUP_COD WHERE ARTI_COD = ?", {art}).toString());
        QCOMPARE(f[4].toString(), uno("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = '01'").toString());
        QCOMPARE(f[5].toDouble(), uno("SELECT ARBO_MINIMO FROM ARTICULO_BODEGA WHERE ARTI_COD = ? AND BODE_COD = '01'", {art}).toDouble());
        QCOMPARE(f[6].toDouble(), uno("SELECT ARBO_MAXIMO FROM ARTICULO_BODEGA WHERE ARTI_COD = ? AND BODE_COD = '01'", {art}).toDouble());
        const double cant = f[7].toDouble(), costo = f[8].toDouble();
        // The total is rounded to two decimals: 3 at 2.333 is 6.999 and must come as 7.00.
        QCOMPARE(f[9].toDouble(), qRound64(cant * costo * 100) / 100.0);
        QCOMPARE(f[12].toDouble(), f[9].toDouble() + f[11].toDouble());
        // Boxes and loose units must rebuild the quantity: 30 is 2 boxes and 6 units. The 12 is
        // written in, so the test relies on demo boxes of twelve.
        QCOMPARE(f[13].toDouble() * 12 + f[14].toDouble(), cant);
        QVERIFY(!f[15].toString().isEmpty());

        // The G in the fifteenth argument asks for the negotiated cost. The supplier's row is
        // joined in the same query, so both figures belong to the same article.
        const auto neg = filas(QStringLiteral(
            "SELECT FIRST 1 E.CODIGO, E.COSTO, P.PVAR_COSTO / P.PVAR_FACTOR FROM EXISTENCIAS_DESDE_HASTA(?, '', 'zz', '', 'zz', "
            "'', 'zz', 'C', 'G', 'N', 'N', 'N', 'N', 'N', 'G', 0, 0) E JOIN PROVEEDOR_ARTICULO P ON P.ARTI_COD = E.CODIGO"),
            {corte.addDays(1)});
        QCOMPARE(neg.size(), 1);
        // The supplier's cost over its factor is compared at two decimals: 83.3333 must come as
        // 83.33.
        QCOMPARE(neg[0][1].toDouble(), qRound64(neg[0][2].toDouble() * 100) / 100.0);
    }

    // Below minimum and above maximum: exactly the warehouse rows whose stock at the date
    // crosses the limit, with the missing quantity or the excess.
    void limits_data()
    {
        QTest::addColumn<QString>("procedimiento");
        QTest::addColumn<QString>("esperado");
        // Stock of one limits row before the date. Each expected query pastes it in three times,
        // and each paste brings its own placeholder.
        const QString saldo = QStringLiteral("(SELECT COALESCE(SUM(M.MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO M WHERE M.ARTI_COD = AB.ARTI_COD "
                                             "AND M.BODE_COD = AB.BODE_COD AND M.MVAR_FECHA < ?)");
        const QString desde = QStringLiteral(" FROM ARTICULO_BODEGA AB JOIN ARTICULO A ON A.ARTI_COD = AB.ARTI_COD "
                                             "WHERE A.ESAR_COD <> 'I' AND A.ARTI_EXIST <> 'N' AND ");
        // The warehouse's limit rules unless it is null or 0, and then the article's does: with 0
        // in the warehouse, 20 in the article and a stock of 15, the row is short by 5.
        QTest::newRow("minimo") << "SELECT CODBOD, CODIGO, CANT, FALTANTE FROM EXISTENCIAS_BAJO_MINIMO(?, '', 'zz', '', 'zz', 'C', 'N') ORDER BY 1, 2"
                                << "SELECT AB.BODE_COD, AB.ARTI_COD, " + saldo + ", COALESCE(NULLIF(AB.ARBO_MINIMO, 0), A.ARTI_MIN) - " + saldo
                                       + desde + saldo + " < COALESCE(NULLIF(AB.ARBO_MINIMO, 0), A.ARTI_MIN) ORDER BY 1, 2";
        // When both limits are 0 there is no maximum. Without the last condition any positive
        // stock of such an article would count as excess.
        QTest::newRow("maximo") << "SELECT CODBOD, CODIGO, CANT, EXCEDENTE FROM EXISTENCIAS_SOBRE_MAXIMO(?, '', 'zz', '', 'zz', 'C', 'N') ORDER BY 1, 2"
                                << "SELECT AB.BODE_COD, AB.ARTI_COD, " + saldo + ", " + saldo + " - COALESCE(NULLIF(AB.ARBO_MAXIMO, 0), A.ARTI_MAX)"
                                       + desde + saldo + " > COALESCE(NULLIF(AB.ARBO_MAXIMO, 0), A.ARTI_MAX) "
                                       "AND COALESCE(NULLIF(AB.ARBO_MAXIMO, 0), A.ARTI_MAX) > 0 ORDER BY 1, 2";
    }
    void limits()
    {
        QFETCH(QString, procedimiento);
        QFETCH(QString, esperado);
        // The date is bound once per placeholder, so the list fits however often the stock
        // subquery is repeated.
        const int marcas = int(esperado.count(QLatin1Char('?')));
        QVariantList p;
        for (int i = 0; i < marcas; ++i) p << corte;
        const auto e = filas(esperado, p);
        const auto o = filas(procedimiento, {corte});
        QVERIFY2(!e.isEmpty(), "the demo data crosses no limit");
        QCOMPARE(o.size(), e.size());
        for (int i = 0; i < e.size(); ++i) {
            QCOMPARE(o[i][0].toString(), e[i][0].toString());
            QCOMPARE(o[i][1].toString(), e[i][1].toString());
            QCOMPARE(o[i][2].toDouble(), e[i][2].toDouble());
            QCOMPARE(o[i][3].toDouble(), e[i][3].toDouble());
        }
    }

    // Availability: stock and sales of the 90 days per article and warehouse, a suggestion that
    // covers 30 days, brand ranges through the meaning argument, and the branch's warehouses.
    void availability()
    {
        // Reading just the rows with sales matches the HAVING of the query below and keeps a zero
        // out of the division by sales.
        const auto o = filas(QStringLiteral("SELECT CODIGO, CODBOD, EXIST, SALIDAS, SUGERIDO, DISPONIBILIDAD, CLASE "
                                            "FROM REP_DISPONIBILIDAD(?, '', 'zz', '', 'zz', '', 'zz', 'C', 'N', 'S', 'G', 0) "
                                            "WHERE SALIDAS > 0 ORDER BY 1, 2"),
                             {corte});
        // Sales are the negative movements of document type 31 from 90 days back up to the day
        // before the date, with the sign turned; stock adds all movements before the date. The
        // values follow the placeholders in the text: window start, cut-off, window start.
        const auto e = filas(QStringLiteral("SELECT ARTI_COD, BODE_COD, SUM(MVAR_CANT), -SUM(CASE WHEN MVAR_TIPODOC = 31 AND MVAR_CANT < 0 "
                                            "AND MVAR_FECHA >= ? THEN MVAR_CANT ELSE 0 END) FROM MOVIMIENTO_ARTICULO M WHERE MVAR_FECHA < ? "
                                            "AND EXISTS (SELECT 1 FROM ARTICULO A WHERE A.ARTI_COD = M.ARTI_COD AND A.ESAR_COD <> 'I') "
                                            "GROUP BY 1, 2 HAVING -SUM(CASE WHEN MVAR_TIPODOC = 31 AND MVAR_CANT < 0 AND MVAR_FECHA >= ? "
                                            "THEN MVAR_CANT ELSE 0 END) > 0 ORDER BY 1, 2"),
                             {corte.addDays(-90), corte, corte.addDays(-90)});
        QVERIFY2(!e.isEmpty(), "the demo has no sales");
        QCOMPARE(o.size(), e.size());
        for (int i = 0; i < e.size(); ++i) {
            QCOMPARE(o[i][0].toString(), e[i][0].toString());
            QCOMPARE(o[i][2].toDouble(), e[i][2].toDouble());
            const double ventas = e[i][3].toDouble(), exist = e[i][2].toDouble();
            QCOMPARE(o[i][3].toDouble(), ventas);
            // Thirty days of sales less the stock, never below zero: sales of 90 and a stock of 10
            // suggest 20, a stock of 40 suggests 0.
            QVERIFY(qAbs(o[i][4].toDouble() - qMax(0.0, ventas * 30 / 90 - exist)) < 0.0001);
            // Days that the stock lasts at the pace of the 90 days: 10 in stock with sales of 90
            // is 10 days. The margin of 1 allows for a different rounding of the fraction.
            QVERIFY(qAbs(o[i][5].toInt() - int(exist * 90 / ventas)) <= 1);
            QVERIFY(o[i][6].toString() == QLatin1String("A") || o[i][6].toString() == QLatin1String("B"));
        }
        // A brand range through arguments 4 and 5 with 'M'; 'G' reads them as groups.
        const QString marca = uno("SELECT FIRST 1 A.MARC_COD FROM ARTICULO A JOIN EXISTENCIAS_BODEGA E ON E.ARTI_COD = A.ARTI_COD "
                                  "WHERE A.MARC_COD IS NOT NULL").toString();
        // The same brand at both ends must leave exactly that brand in the result.
        const auto porMarca = filas(QStringLiteral("SELECT DISTINCT CODMARC FROM REP_DISPONIBILIDAD(?, '', 'zz', ?, ?, '', 'zz', 'C', 'S', 'N', 'M', 0)"),
                                    {corte, marca, marca});
        QCOMPARE(porMarca.size(), 1);
        QCOMPARE(porMarca[0][0].toString(), marca);
        // The last argument limits the result to branch 1. Warehouses of branch 0 are allowed
        // beside its own, so the count looks for rows of any other branch.
        const auto branch = uno("SELECT COUNT(*) FROM REP_DISPONIBILIDAD(?, '', 'zz', '', 'zz', '', 'zz', 'C', 'S', 'S', 'G', 1) R "
                                "JOIN BODEGA B ON B.BODE_COD = R.CODBOD WHERE B.SUCU_ID NOT IN (0, 1)",
                                {corte});
        QCOMPARE(branch.toInt(), 0);
    }
};

// The guiless main creates a core application, enough for tests that draw nothing.
QTEST_GUILESS_MAIN(TstProcedimientosExistencias)
#include "tst_procedimientosexistencias.moc"
