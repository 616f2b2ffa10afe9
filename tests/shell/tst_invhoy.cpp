// The inventory-today procedures over the stock ledger and the dashboard window on them.

#include "tests/support/testenv.h"
#include "shell/dm.h"
#include "shell/invhoy.h"
#include "shell/principal.h"
#include "shell/ui/invhoy.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QDateEdit>
#include <QtTest>

namespace {
const QDate D(2026, 8, 20);
}

class TstInvhoy : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;

    void arranque(const QString &usuario)
    {
        core.reset();
        dm.reset();
        dm = std::make_unique<Tfdm>();
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", usuario, "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        dm->reloj = [] { return QDateTime(D, QTime(10, 0)); };
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>(20);
        TestEnv::scriptDialogs();
        arranque("ADMIN");
        // A known ledger: the demo's rows go, three articles of our own come.
        env->companySql("DELETE FROM MOVIMIENTO_ARTICULO");
        for (const auto &a : QList<QVariantList>{{"T1", "TINTA NEGRA", 100.0}, {"T2", "PAPEL BOND", 200.0}, {"T3", "LÁPIZ", 50.0}})
            env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, ESAR_COD, ARTI_EXIST, TAIV_COD, ARTI_CONSUMO, "
                            "ARTI_COSTO) VALUES (?, ?, 'UND', 'A', 'B', '2', 50, ?)",
                            a);
        const QList<QVariantList> movs = {{"T1", QDate(2026, 8, 1), 21, 10.0, 100.0}, {"T1", QDate(2026, 8, 18), 31, -10.0, QVariant()},
                                          {"T2", QDate(2026, 3, 1), 11, 5.0, 200.0},  {"T3", D, 21, 4.0, 50.0},
                                          {"T3", QDate(2026, 8, 25), 31, -1.0, QVariant()}};
        int id = 1;
        for (const QVariantList &m : movs)
            env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                            "MVAR_CANT, MVAR_COSTO) VALUES (?, '01', ?, ?, ?, 1, ?, ?)",
                            {m[0], m[1], m[2], id++, m[3], m[4]});
        static_cast<ScriptedDialogService &>(dialogs()).clear();
    }
    void cleanup()
    {
        core.reset();
        dm.reset();
        env.reset();
    }

    void proceduresReadTheLedger()
    {
        Tinvhoy h;
        QVERIFY(h.refresque(D));
        ClientDataSet *r = h.resumen();
        QCOMPARE(r->recordCount(), 1);
        QCOMPARE(r->text("BASE").toDouble(), 1200.0); // T2 5 x 200, T3 4 x 50 (its later exit not counted)
        QCOMPARE(r->text("IVA").toDouble(), 228.0);
        QCOMPARE(r->text("OTROSI").toDouble(), 450.0);
        QCOMPARE(r->text("VRTOTAL").toDouble(), 1878.0);
        QCOMPARE(r->value("ARTACT").toInt(), dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ESAR_COD <> 'I'").toInt());
        QCOMPARE(r->value("ARTANO").toInt(), 3);
        QCOMPARE(r->value("ARTMES").toInt(), 2);
        QCOMPARE(r->value("ARTHOY").toInt(), 1);

        ClientDataSet *s = h.semana();
        QCOMPARE(s->recordCount(), 7);
        QCOMPARE(s->rowValue(0, 0).toDate(), QDate(2026, 8, 14));
        QCOMPARE(s->rowValue(6, 0).toDate(), D);
        QCOMPARE(s->rowValue(6, 1).toString(), QStringLiteral("Jueves"));
        QCOMPARE(s->rowValue(4, 2).toDouble(), 1000.0); // 2026/08/18: ten sold at their cost
        QCOMPARE(s->rowValue(6, 3).toDouble(), 200.0);  // today: four bought at 50

        ClientDataSet *a = h.agotados();
        QCOMPARE(a->recordCount(), 1);
        QCOMPARE(a->text("CODIGO"), QStringLiteral("T1"));
        QCOMPARE(a->text("CODBOD"), QStringLiteral("01"));
        QCOMPARE(a->value("FECAGO").toDate(), QDate(2026, 8, 18));
        // A week later the exit lies outside the seven days.
        QVERIFY(h.refresque(D.addDays(8)));
        QCOMPARE(h.agotados()->recordCount(), 0);

        QVERIFY(h.refresque(D));
        ClientDataSet *m = h.sin_movimiento();
        QCOMPARE(m->recordCount(), 1);
        QCOMPARE(m->text("CODIGO"), QStringLiteral("T2"));
        QCOMPARE(m->value("FECMOV").toDate(), QDate(2026, 3, 1));
        QCOMPARE(m->text("SALDO").toDouble(), 5.0);
    }

    void articleListsReadInPacketsAndExportWhole()
    {
        // Four more articles without movement since January: with packets of two the list holds
        // the two oldest at first; the export writes all five, oldest first.
        int id = 100;
        for (int i = 1; i <= 4; ++i) {
            const QString cod = QStringLiteral("S%1").arg(i);
            env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, ESAR_COD, ARTI_EXIST, TAIV_COD, ARTI_CONSUMO, "
                            "ARTI_COSTO) VALUES (?, ?, 'UND', 'A', 'B', '2', 0, 10)",
                            {cod, QStringLiteral("SIN MOVIMIENTO %1").arg(i)});
            env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                            "MVAR_CANT, MVAR_COSTO) VALUES (?, '01', ?, 11, ?, 1, 2, 10)",
                            {cod, QDate(2026, 1, 5 - i), id++});
        }
        dm->registros_paquete = 2;
        Tinvhoy h;
        QVERIFY(h.refresque(D));
        ClientDataSet *m = h.sin_movimiento();
        QCOMPARE(m->recordCount(), 2);
        QVERIFY(!m->allFetched());
        QCOMPARE(m->text("CODIGO"), QStringLiteral("S4"));

        Tfinvhoy w;
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        d.fileAnswers = {env->root() + "/sinmov.csv"};
        d.filterAnswers = {"Valores separados por comas (*.csv)"};
        QVERIFY(w.exporte(3));
        QFile f(env->root() + "/sinmov.csv");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lineas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), 6); // header and five articles
        QVERIFY(lineas[1].contains("S4"));
        QVERIFY(lineas[4].contains("S1"));
        QVERIFY(lineas[5].contains("T2"));
    }

    void handOverNeedsTheOptions()
    {
        Tinvhoy h;
        QVERIFY(h.refresque(D));
        QVERIFY(h.prepare_movimiento(0));
        QCOMPARE(dm->articulo_seleccionado, QStringLiteral("T1"));
        QCOMPARE(dm->fecha_inicial_consulta, QStringLiteral("2026/08/20"));
        QCOMPARE(dm->fecha_final_consulta, QStringLiteral("2026/08/27"));
        QVERIFY(h.prepare_existencias(0));
        QCOMPARE(dm->articulo_consulta, QStringLiteral("T2"));
        // VENDEDOR has neither option 6 nor 4: nothing handed over, nothing shown.
        arranque("VENDEDOR");
        Tinvhoy v;
        QVERIFY(v.refresque(D));
        QVERIFY(!v.prepare_movimiento(0));
        QVERIFY(!v.prepare_existencias(0));
        QVERIFY(dm->articulo_seleccionado.isEmpty());
        QVERIFY(static_cast<ScriptedDialogService &>(dialogs()).texts().isEmpty());
    }

    void windowShowsAndExports()
    {
        Tfinvhoy w;
        QCOMPARE(w.size(), QSize(1020, 527));
        QCOMPARE(w.objectName(), QStringLiteral("finvhoy"));
        QCOMPARE(w.temporizador()->interval(), 60000);
        QVERIFY(w.temporizador()->isActive());
        QCOMPARE(w.valor("BASE"), QStringLiteral("1,200.00"));
        QCOMPARE(w.valor("ARTHOY"), QStringLiteral("1"));
        // Changing the date does not refresh until F2.
        w.fecha()->setDate(D.addDays(8));
        QCOMPARE(w.grid(2)->model()->rowCount(), 1);
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(w.grid(2)->model()->rowCount(), 0);
        // Export as CSV to a name that already ends in .CSV: no second extension.
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        d.fileAnswers = {env->root() + "/semana.CSV"};
        d.filterAnswers = {"Valores separados por comas (*.csv)"};
        QVERIFY(w.exporte(1));
        QVERIFY(QFile::exists(env->root() + "/semana.CSV"));
        QVERIFY(!QFile::exists(env->root() + "/semana.CSV.csv"));
        QFile f(env->root() + "/semana.CSV");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()).count("\r\n"), 8); // header and seven days
        // The text type is appended to a bare name.
        d.fileAnswers = {env->root() + "/Resumen"};
        d.filterAnswers = {"Archivo texto (*.txt)"};
        QVERIFY(w.exporte(0));
        QVERIFY(QFile::exists(env->root() + "/Resumen.txt"));
    }
};

QTEST_MAIN(TstInvhoy)
#include "tst_invhoy.moc"
