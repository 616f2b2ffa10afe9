// "Min y Max": the shortages and surpluses per warehouse of EXISTENCIAS_MINYMAX over the limits
// of each article and warehouse, the group range of the box (an empty last group matches none),
// and the cross table drawn from the rows: articles down, warehouses across, the two measures
// in each, with the totals.

#include "tests/support/entorno.h"
#include "platform/canvas.h"
#include "printing/reportebandas.h"
#include "printing/sistemareporte.h"
#include "reports/ejecucioninforme.h"
#include "reports/rnglimites.h"

#include <QtTest>

// Seeds a shortage of 10, a surplus of 5 and a shortage in a second warehouse, then follows them
// through the statement of RangoMinymax and its rows, and through a full run of the report with
// its dialogs replaced. Both tests read what initTestCase writes once, and the row counts in
// groupRange_data rest on it. The cross table is tested apart, on rows given in the test and drawn
// on a recording canvas.
class TstMinymax : public QObject
{
    Q_OBJECT
    EntornoDemo e;
    double saldo(const QString &art, const QString &bod)
    {
        // The stock is read rather than written as a constant, so the seeded limits and the
        // expected values follow whatever the demo ledger holds.
        return fdm->Velmora.scalar("SELECT SALDO FROM SALDO_BODEGA_FECHA(?, ?, ?)", {art, bod, QDate::currentDate()}).toDouble();
    }
    QString grupo(const QString &art) { return fdm->Velmora.scalar("SELECT GRUP_COD FROM ARTICULO WHERE ARTI_COD = ?", {art}).toString(); }
    static EstadoRango rango(const QString &desde, const QString &hasta)
    {
        // The code fills both fields of each lookup; the rest stays at the defaults of
        // EstadoRango.
        EstadoRango r;
        r.grpIni = {desde, desde};
        r.grpFin = {hasta, hasta};
        return r;
    }

private slots:
    void initTestCase()
    {
        e.abra_entorno(5);
        // With the warehouse limits gone and the article's own at 0, only the three rows inserted
        // below are expected in the report.
        e.env->companySql("DELETE FROM ARTICULO_BODEGA");
        e.env->companySql("UPDATE ARTICULO SET ARTI_MIN = 0, ARTI_MAX = 0");
        // A000001 short by 10 in the main warehouse; A000002 over its maximum by 5 there.
        const double s1 = saldo("A000001", "01"), s2 = saldo("A000002", "01");
        // The maximum set below is s2 - 5. This guard keeps it above zero and the stock above the
        // minimum of 1, so the article is over without being short.
        QVERIFY(s2 > 5);
        // With a stock of 40 the limits become 50 and 90: short by 10 and far from the maximum.
        e.env->companySql("INSERT INTO ARTICULO_BODEGA (ARTI_COD, BODE_COD, ARBO_MINIMO, ARBO_MAXIMO) VALUES ('A000001', '01', ?, ?)",
                          {s1 + 10, s1 + 50});
        e.env->companySql("INSERT INTO ARTICULO_BODEGA (ARTI_COD, BODE_COD, ARBO_MINIMO, ARBO_MAXIMO) VALUES ('A000002', '01', 1, ?)",
                          {s2 - 5});
        // In the Medellín warehouse A000001 has no stock and a minimum of 3.
        e.env->companySql("INSERT INTO ARTICULO_BODEGA (ARTI_COD, BODE_COD, ARBO_MINIMO, ARBO_MAXIMO) VALUES ('A000001', '04', 3, 9)");
    }
    void cleanupTestCase() { e.cierre_entorno(); }

    void shortagesAndSurpluses()
    {
        RangoMinymax def;
        const Sentencia s = def.sentencia(rango({}, {}));
        // Empty ranges are bound as 0 to zz.
        QCOMPARE(s.valores.mid(1), (QVariantList{"0", "zz", "0", "zz", "C", "N"}));
        QMap<QString, QPair<double, double>> r;
        // As a derived table the statement gives its columns by name, and its values keep their
        // positions because the outer select binds none. QMap sorts the keys, so row order plays
        // no part.
        for (const QVariantList &f : fdm->Velmora.select("SELECT CODIGO, CODBOD, FALTANTE, EXCEDENTE FROM (" + s.sql + ")", s.valores))
            r.insert(f[0].toString() + "/" + f[1].toString(), {f[2].toDouble(), f[3].toDouble()});
        QCOMPARE(r.keys(), (QStringList{"A000001/01", "A000001/04", "A000002/01"}));
        QCOMPARE(r.value("A000001/01"), qMakePair(10.0, 0.0));
        QCOMPARE(r.value("A000001/04"), qMakePair(3.0 - saldo("A000001", "04"), 0.0));
        QCOMPARE(r.value("A000002/01"), qMakePair(0.0, 5.0));
        QCOMPARE(def.titulo(rango({}, {})), "Mínimos y máximos, Grupos: 0...zz a:" + QDate::currentDate().toString("yyyy/MM/dd"));
    }

    void groupRange_data()
    {
        QTest::addColumn<bool>("desde");
        QTest::addColumn<bool>("hasta");
        QTest::addColumn<int>("filas");
        QTest::newRow("both") << true << true << 3;
        // An empty last group stays an empty upper bound that no code fits under; with both ends
        // empty the default range takes all three rows.
        QTest::newRow("only from") << true << false << 0;
        QTest::newRow("none") << false << false << 3;
    }
    void groupRange()
    {
        QFETCH(bool, desde);
        QFETCH(bool, hasta);
        QFETCH(int, filas);
        e.limpie_dialogos();
        // The articles may sit in different groups, in either order: the smaller code opens the
        // range and the larger closes it.
        const QString g = std::min(grupo("A000001"), grupo("A000002")), h = std::max(grupo("A000001"), grupo("A000002"));
        RangoMinymax def;
        EstadoRango r = rango(desde ? g : QString(), hasta ? h : QString());
        TEjecucionInforme run(def, fdm->Velmora);
        int vistas = 0;
        QStringList textos;
        // These hooks are static and outlive the test, so they are put back straight after the run
        // and before any check: a failed QCOMPARE leaves the function, and the preview hook would
        // go on referring to dead locals.
        auto configuracion = SistemaReporte::dialogo_configuracion;
        auto previa = SistemaReporte::vista_previa;
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            s.destino = SistemaReporte::Vista;
            return true;
        };
        bool horizontal = false;
        SistemaReporte::vista_previa = [&](SistemaReporte &s, RecordingCanvas &c) {
            ++vistas;
            horizontal = s.horizontal;
            for (const auto &t : c.texts()) textos << t.text;
        };
        run.compania = "COMPAÑIA DEMO";
        run.usuario = "ADMINISTRADOR DEL SISTEMA";
        run.codigo_usuario = "ADMIN"; // the page names the user by code
        const auto fin = run.ejecute(r, false);
        SistemaReporte::dialogo_configuracion = configuracion;
        SistemaReporte::vista_previa = previa;
        if (filas == 0) {
            QCOMPARE(fin, TEjecucionInforme::Fin::SinDatos);
            QCOMPARE(e.dialogs->texts(), QStringList{"No hay datos que cumplan con los rangos indicados."});
            QCOMPARE(vistas, 0);
            return;
        }
        QCOMPARE(fin, TEjecucionInforme::Fin::Hecho);
        QCOMPARE(run.filas(), filas);
        QCOMPARE(vistas, 1);
        QVERIFY(horizontal);
        for (const char *t : {"COMPAÑIA DEMO", "Impreso por:ADMIN   Velmora", "BODEGA PRINCIPAL", "AVERIAS", "Faltante", "Excedente", "Total"})
            QVERIFY2(textos.contains(QString::fromUtf8(t)), qPrintable(textos.join('|')));
        // The list is searched for a whole text, so the seeded 10 and 5 must print without
        // decimals.
        QVERIFY(textos.contains("10"));
        QVERIFY(textos.contains("5"));
        QVERIFY(textos.contains("Página 1 de 1"));
    }

    void crossTableOnTheCanvas()
    {
        // Cells sum the measures of their row and column; the totals add across and down.
        ReporteBandas p = ReporteBandas::desde_json(R"({"titulo": "T", "cruce": {"filas": "NOMBRE", "columnas": "NOMBOD",
            "celdas": [{"campo": "FALTANTE", "titulo": "Falt."}, {"campo": "EXCEDENTE", "titulo": "Exc."}]}})");
        QVERIFY(p.cruce.activo());
        // A zero measure draws no text: ARROZ is 4 short in B1 and 7 over in B2, so its line reads
        // 4, 7 and then the totals 4, 7. Down the first column 4 + 2 gives 6.
        const QList<QVariantMap> filas = {{{"NOMBRE", "ARROZ"}, {"NOMBOD", "B1"}, {"FALTANTE", 4.0}, {"EXCEDENTE", 0.0}},
                                          {{"NOMBRE", "ARROZ"}, {"NOMBOD", "B2"}, {"FALTANTE", 0.0}, {"EXCEDENTE", 7.0}},
                                          {{"NOMBRE", "SAL"}, {"NOMBOD", "B1"}, {"FALTANTE", 2.0}, {"EXCEDENTE", 0.0}}};
        RecordingCanvas c;
        p.dibuje(c, filas);
        // The texts of each line, left to right.
        QMap<double, QList<QPair<double, QString>>> lineas;
        // Texts with exactly the same y make one line, and sorting the pairs orders them by x. A
        // blank cell leaves no gap in the list.
        for (const auto &t : c.texts()) lineas[t.y].append({t.x, t.text});
        QList<QStringList> tabla;
        for (auto &l : lineas) {
            std::sort(l.begin(), l.end());
            QStringList s;
            for (const auto &p : l) s << p.second;
            tabla << s;
        }
        QVERIFY(tabla.contains(QStringList{"B1", "B2", "Total"}));
        QVERIFY(tabla.contains(QStringList{"Falt.", "Exc.", "Falt.", "Exc.", "Falt.", "Exc."}));
        QString todo;
        for (const QStringList &l : tabla) todo += l.join(",") + "\n";
        QVERIFY2(tabla.contains(QStringList{"ARROZ", "4", "7", "4", "7"}), qPrintable(todo));
        QVERIFY(tabla.contains(QStringList{"SAL", "2", "2"}));
        QVERIFY2(tabla.contains(QStringList{"Total", "6", "7", "6", "7"}), qPrintable(QString::number(tabla.size())));
    }
};

QTEST_MAIN(TstMinymax)
#include "tst_minymax.moc"
