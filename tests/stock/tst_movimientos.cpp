// On the demo company: the monthly movement in units (all warehouses or one) and in values, the
// recalculation of balances and costs broken by hand (the articles it takes, the error that stops
// it, the batch code 139 run unattended), the inventory analysis rows in the pivot and its
// templates.

#include "tests/support/entorno.h"
#include "stock/analisisinv.h"
#include "stock/chequeosaldos.h"
#include "stock/consmovcons.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TstMovimientos : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    // Article warehouses whose balance differs from their ledger.
    int descuadres()
    {
        return uno("SELECT COUNT(*) FROM EXISTENCIAS_BODEGA E WHERE E.EXBO_SALDO <> (SELECT COALESCE(SUM(M.MVAR_CANT), 0) "
                   "FROM MOVIMIENTO_ARTICULO M WHERE M.ARTI_COD = E.ARTI_COD AND M.BODE_COD = E.BODE_COD AND "
                   "M.MVAR_AFECTACOSTO IS DISTINCT FROM 'R')")
            .toInt();
    }
    void rompa(const char *articulo)
    {
        env->companySql("UPDATE EXISTENCIAS_BODEGA SET EXBO_SALDO = EXBO_SALDO + 1000 WHERE ARTI_COD = ?",
                        {QString::fromLatin1(articulo)});
        env->companySql("UPDATE EXISTENCIAS_ARTICULO SET EXAR_COSPRO = 1 WHERE ARTI_COD = ?", {QString::fromLatin1(articulo)});
    }
    bool roto(const char *articulo)
    {
        return uno("SELECT COUNT(*) FROM EXISTENCIAS_BODEGA E WHERE E.ARTI_COD = ? AND E.EXBO_SALDO <> (SELECT "
                   "COALESCE(SUM(M.MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO M WHERE M.ARTI_COD = E.ARTI_COD AND "
                   "M.BODE_COD = E.BODE_COD)",
                   {QString::fromLatin1(articulo)})
                   .toInt() > 0;
    }

private slots:
    void initTestCase()
    {
        // The refusal the block tests ask for: an article named in a setting of their own. The
        // program's connection sees a trigger made before it attaches.
        OpcionesEntorno o;
        o.articulos = 10;
        o.antes_de_arrancar = [](TestEnv &e) {
            e.companyScriptText(QStringLiteral(
                "SET TERM ^ ;\nCREATE EXCEPTION PRUEBA_BLOQUE 'articulo bloqueado'^\n"
                "CREATE TRIGGER PRUEBA_BLOQUE FOR EXISTENCIAS_ARTICULO BEFORE UPDATE AS BEGIN IF (EXISTS (SELECT 1 FROM "
                "CONFIGURACION WHERE CONF_MODULO = 'PRUEBA' AND CONF_CATEGORIA = 'RECALCULO' AND CONF_PROPIEDAD = 'BLOQUEADO' "
                "AND CONF_VALOR = NEW.ARTI_COD)) THEN EXCEPTION PRUEBA_BLOQUE; END^\nSET TERM ; ^\n"
                "GRANT USAGE ON EXCEPTION PRUEBA_BLOQUE TO PUBLIC;\n"));
        };
        abra_entorno(o);
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void monthlyMovementInUnitsAndValues()
    {
        TConsMovCons c;
        c.desde = QDate(2000, 1, 1);
        c.hasta = QDate(2100, 1, 1);
        c.unidades();
        QCOMPARE(c.vista(), TConsMovCons::Vista::Unidades);
        QVERIFY(c.lista.recordCount() > 0);
        // Every warehouse: each article's closing balance is its stock; opening + entries - exits.
        for (int i = 0; i < c.lista.recordCount(); ++i) {
            c.lista.setRecNo(i);
            const double final_ = c.lista.value("FINAL").toDouble();
            QCOMPARE(final_, c.lista.value("INICIAL").toDouble() + c.lista.value("ENTRADA").toDouble() -
                                 c.lista.value("SALIDA").toDouble());
            QCOMPARE(final_, uno("SELECT EXAR_SALDO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = ?", {c.lista.value("CODIGO")})
                                 .toDouble());
        }
        // One warehouse: its own balances.
        const QVariantList b = dm->Velmora.selectRow("SELECT FIRST 1 ARTI_COD, BODE_COD, EXBO_SALDO FROM EXISTENCIAS_BODEGA "
                                                     "WHERE EXBO_SALDO > 0 ORDER BY ARTI_COD");
        c.bodega = b[1].toString().trimmed();
        c.unidades();
        QVERIFY(c.lista.locate("CODIGO", b[0]));
        QCOMPARE(c.lista.value("FINAL").toDouble(), b[2].toDouble());
        // Switching to values keeps the article selected.
        c.valores();
        QCOMPARE(c.vista(), TConsMovCons::Vista::Valores);
        QCOMPARE(c.codigo_actual(), b[0].toString().trimmed());
        const double valor = uno("SELECT CAST(EXAR_SALDO * EXAR_COSPRO AS NUMERIC(18,2)) FROM EXISTENCIAS_ARTICULO "
                                 "WHERE ARTI_COD = ?", {b[0]}).toDouble();
        QVERIFY(qAbs(c.lista.value("FINAL").toDouble() - valor) < 0.02);
        // The detail hands the article and the period over.
        QVERIFY(c.prepare_detalle());
        QCOMPARE(dm->articulo_seleccionado, b[0].toString().trimmed());
        QCOMPARE(dm->fecha_inicial_consulta, QStringLiteral("2000/01/01"));
        dm->articulo_seleccionado.clear();
    }

    void recalculationArticlesAndLedger()
    {
        QCOMPARE(descuadres(), 0);
        for (const char *a : {"A000001", "A000002", "A000003", "A000004"}) rompa(a);
        env->companySql("UPDATE ARTICULO SET ESAR_COD = 'I' WHERE ARTI_COD = 'A000004'");
        TChequeoSaldos c;
        c.fecha = QDate(1900, 1, 1);
        QStringList vistos;
        c.avance = [&](const QString &codigo, const QString &) { vistos << codigo; };
        // Empty boxes: every active article in code order; the inactive one stays broken.
        QVERIFY(c.recalcule());
        QStringList esperados;
        for (const QVariantList &f : dm->Velmora.select("SELECT ARTI_COD FROM ARTICULO WHERE ESAR_COD <> 'I' ORDER BY ARTI_COD"))
            esperados << f.value(0).toString().trimmed();
        QCOMPARE(vistos, esperados);
        QVERIFY(!roto("A000001"));
        QVERIFY(!roto("A000003"));
        QVERIFY(roto("A000004"));
        QVERIFY(uno("SELECT EXAR_COSPRO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = 'A000002'").toDouble() != 1.0);
        // Only the initial article: that one alone.
        vistos.clear();
        c.articulo_inicial = QStringLiteral("A000002");
        QVERIFY(c.recalcule());
        QCOMPARE(vistos, QStringList{"A000002"});
        // An article list brings the inactive one.
        env->companySql("INSERT INTO LISTA_ARTICULOS (LIAR_ID, LIAR_NOMBRE) VALUES (77, 'INACTIVOS')");
        env->companySql("INSERT INTO LISTA_ARTICULOS_DET (LIAR_ID, ARTI_COD) VALUES (77, 'A000004')");
        vistos.clear();
        c.articulo_inicial.clear();
        c.lista = 77;
        QVERIFY(c.recalcule());
        QCOMPARE(vistos, QStringList{"A000004"});
        QVERIFY(!roto("A000004"));
        QCOMPARE(descuadres(), 0);
        env->companySql("UPDATE ARTICULO SET ESAR_COD = 'A' WHERE ARTI_COD = 'A000004'");
    }

    void batchCode139RunsUnattendedAndStopsAtAnError()
    {
        const QStringList lote{"ENTRADA", "ADMIN", "01", "masterkey", env->location(), "", "139", "A000001", "A000003",
                               "1900/01/01"};
        rompa("A000001");
        rompa("A000005");
        ProgramRun r = runProgram(*env, lote);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!roto("A000001"));
        QVERIFY(roto("A000005")); // outside the range
        // The database refuses A000002: the run stops there, A000001 keeps its recalculation.
        for (const char *a : {"A000001", "A000002", "A000003"}) rompa(a);
        env->companyScriptText("SET TERM ^ ;\nCREATE EXCEPTION PRUEBA_RECALCULO 'articulo bloqueado'^\n"
                               "CREATE TRIGGER PRUEBA_RECALCULO FOR EXISTENCIAS_ARTICULO BEFORE UPDATE AS BEGIN "
                               "IF (NEW.ARTI_COD = 'A000002') THEN EXCEPTION PRUEBA_RECALCULO; END^\nSET TERM ; ^\n"
                               "GRANT USAGE ON EXCEPTION PRUEBA_RECALCULO TO PUBLIC;\n");
        r = runProgram(*env, lote);
        env->companySql("DROP TRIGGER PRUEBA_RECALCULO");
        env->companySql("DROP EXCEPTION PRUEBA_RECALCULO");
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.err.contains(QStringLiteral("articulo bloqueado")), qPrintable(r.err));
        QVERIFY(!roto("A000001"));
        QVERIFY(roto("A000002"));
        QVERIFY(roto("A000003"));
        TChequeoSaldos c;
        c.articulo_inicial = QStringLiteral("A000001");
        c.articulo_final = QStringLiteral("A000005");
        QVERIFY(c.recalcule());
        QCOMPARE(descuadres(), 0);
    }

    // In blocks of two articles a transaction, the database refusing one article: the run stops
    // there and every article before it keeps its recalculation, in its block or an earlier one.
    void recalculationBlocksStopAtTheRefusedArticle_data()
    {
        QTest::addColumn<QString>("rechazado");
        QTest::addColumn<int>("hechos");
        QTest::newRow("first of a block") << QStringLiteral("A000003") << 2;
        QTest::newRow("second of a block") << QStringLiteral("A000004") << 3;
        QTest::newRow("first article") << QStringLiteral("A000001") << 0;
    }
    void recalculationBlocksStopAtTheRefusedArticle()
    {
        QFETCH(QString, rechazado);
        QFETCH(int, hechos);
        const QStringList articulos{"A000001", "A000002", "A000003", "A000004", "A000005"};
        for (const QString &a : articulos) rompa(qPrintable(a));
        env->companySql("INSERT INTO CONFIGURACION VALUES ('PRUEBA', 'RECALCULO', 'BLOQUEADO', ?)", {rechazado});
        TChequeoSaldos c;
        c.articulo_inicial = articulos.first();
        c.articulo_final = articulos.last();
        c.articulos_por_bloque = 2;
        int hechos_ = -1;
        const bool ok = c.recalcule(&hechos_);
        env->companySql("DELETE FROM CONFIGURACION WHERE CONF_MODULO = 'PRUEBA' AND CONF_CATEGORIA = 'RECALCULO'");
        QVERIFY(!ok);
        QCOMPARE(hechos_, hechos);
        for (int i = 0; i < articulos.size(); ++i) QCOMPARE(roto(qPrintable(articulos[i])), i >= hechos);
        QVERIFY(c.recalcule(&hechos_));
        QCOMPARE(hechos_, 5);
        QCOMPARE(descuadres(), 0);
    }

    void analysisRowsAndTemplates()
    {
        TAnalisisInv a;
        QTemporaryDir dir;
        a.carpeta_aplicacion = dir.path();
        a.desde = QDate(2000, 1, 1);
        a.hasta = QDate(2100, 1, 1);
        QVERIFY(a.cargue());
        QVERIFY(!a.pivote.filas().isEmpty());
        // With an empty folder the calculation takes the default layout, written as Inventario.mds.
        QVERIFY(a.plantillas().isEmpty());
        const Pivote::Diseno d = a.diseno(QString());
        QCOMPARE(a.plantillas(), QStringList{"Inventario.mds"});
        QCOMPARE(d.filas.size(), 1);
        QCOMPARE(d.filas.first().campo, QStringLiteral("Grupo"));
        // The quantities per warehouse are the ledger's movements of the period.
        Pivote::Diseno b;
        b.filas = {{"Bodega", Pivote::Parte::Valor}};
        b.medidas = {{"Cantidad", Pivote::Agregado::Suma}};
        const Pivote::Resultado r = a.pivote.calcule(b);
        for (int i = 0; i < r.filas.size(); ++i)
            QCOMPARE(r.celda(i, 0), uno("SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO WHERE BODE_COD = ? AND "
                                        "MVAR_FECHA BETWEEN ? AND ?",
                                        {r.filas[i].first(), a.desde, a.hasta})
                                         .toDouble());
        // A template saved with the extension twice is saved with it once, listed and read back.
        QCOMPARE(a.grabe(QStringLiteral("a.mds.mds"), b), QStringLiteral("a.mds"));
        QCOMPARE(a.plantillas(), (QStringList{"a.mds", "Inventario.mds"}));
        const Pivote::Diseno l = a.diseno(QStringLiteral("a.mds"));
        QCOMPARE(l.filas, b.filas);
    }
};

QTEST_MAIN(TstMovimientos)
#include "tst_movimientos.moc"
