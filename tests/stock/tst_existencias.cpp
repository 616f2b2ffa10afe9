// The stock ledger's costs as rows come in: after every insert (at the end of the history, on the
// same date as earlier rows, back-dated across dates, in the middle of a date, a revaluation, a
// balance gone negative, then an update and a delete) the stored figures of every row and the
// article's totals are those a replay of the article from the insert's date gives, which carries
// the unrounded average from row to row.

#include "tests/support/testenv.h"
#include "platform/fbconnection.h"

#include <QtTest>

namespace {
struct Movimiento
{
    int dia;            // days after 2026-03-01
    double cantidad;    // signed, base units
    double costo;       // < 0: no cost
    double costo_niif;  // < 0: the local cost
    const char *afecta; // nullptr: the ledger's default
    qint64 cons = 0;    // 0: the sequence's; else a number below the sequence's row numbers
};

const QDate kInicio(2026, 3, 1);

// Costs that leave long decimals in the running average.
const std::vector<Movimiento> kMismoDia = {
    {0, 3, 100.3333, -1, nullptr}, {0, 7, 101.1111, 99.7777, nullptr}, {0, -4, -1, -1, nullptr},
    {0, 11, 102.4567, -1, nullptr}, {0, 2, 97.0001, 96.0003, nullptr}, {0, -9, -1, -1, nullptr},
    {0, 5, 100, -1, "N"},           {0, 13, 103.3337, -1, nullptr},    {1, 6, 104.2221, -1, nullptr},
    {1, -3, -1, -1, nullptr},       {1, 17, 99.9999, 98.1234, nullptr}, {1, 1, 105.5555, -1, nullptr},
};
// Back-dated rows rewrite later dates with the carried average; rows added on those dates after.
const std::vector<Movimiento> kAtrasados = {
    {2, 5, 100.3333, -1, nullptr},  {2, 7, 101.7771, -1, nullptr}, {3, 4, 102.1113, -1, nullptr},
    {3, -2, -1, -1, nullptr},       {1, 9, 99.4441, 98.0001, nullptr}, {3, 6, 103.9997, -1, nullptr},
    {2, 3, 98.7777, -1, nullptr},   {3, -5, -1, -1, nullptr},      {0, 2, 97.3131, -1, nullptr},
    {2, 11, 100.0101, -1, nullptr}, {3, 1, 104.4444, -1, nullptr}, {4, 8, 101.2345, -1, nullptr},
    {4, -6, -1, -1, nullptr},       {1, 3, 102.0007, -1, nullptr, 5}, {4, 2, 99.9001, -1, nullptr},
};
// A revaluation, an exit below zero and the entry after it, a row with its own small number.
const std::vector<Movimiento> kRevaluacion = {
    {0, 10, 50.3333, -1, nullptr}, {0, 3, 51.1117, -1, nullptr}, {0, 0, 60.4441, 59.0001, "R"},
    {0, 4, 52.7777, -1, nullptr},  {0, -30, -1, -1, nullptr},    {0, 7, 55.5551, -1, nullptr},
    {0, 6, 54.3213, -1, nullptr},  {0, 2, 53.1111, -1, nullptr, 3}, {1, 5, 56.7891, -1, nullptr},
    {1, 0, 57.1234, -1, "R"},      {1, 9, 58.0003, -1, nullptr}, {0, 4, 51.9999, -1, nullptr},
};
} // namespace

Q_DECLARE_METATYPE(std::vector<Movimiento>)

class TstExistencias : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    FbConnection c;
    int articulos = 0;

    // Every stored figure of the article's rows in ledger order, and its totals.
    QStringList figuras(const QString &arti)
    {
        QStringList r;
        for (const QVariantList &f : c.select(QStringLiteral(
                 "SELECT MVAR_CONS, MVAR_SALDO, MVAR_COSTOMOV, MVAR_COSTOMOVNIIF, MVAR_COSPRO, MVAR_COSPRONIIF, MVAR_ULTCOSTO, "
                 "MVAR_ULTCOSTONIIF FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = ? ORDER BY MVAR_FECHA, MVAR_CONS"),
                 {arti})) {
            QStringList v;
            for (const QVariant &x : f) v << x.toString();
            r << v.join(QLatin1Char(' '));
        }
        const QVariantList e = c.selectRow(QStringLiteral("SELECT EXAR_SALDO, EXAR_COSPRO, EXAR_COSPRONIIF, EXAR_ULTCOSTO, "
                                                          "EXAR_ULTCOSTONIIF, EXAR_FECULT FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = ?"),
                                           {arti});
        QStringList v;
        for (const QVariant &x : e) v << x.toString();
        r << QStringLiteral("total ") + v.join(QLatin1Char(' '));
        return r;
    }
    qint64 reservados = 0; // numbers below the sequence's, for rows placed early on their date
    void inserte(const QString &arti, const Movimiento &m, qint64 &cons)
    {
        cons = m.cons > 0 ? reservados + m.cons : c.scalar(QStringLiteral("SELECT NEXT VALUE FOR GEN_MVAR_CONS FROM RDB$DATABASE")).toLongLong();
        c.execute(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (MVAR_CONS, ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, "
                                 "MVAR_IDREF, MVAR_ITEM, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF, MVAR_AFECTACOSTO) "
                                 "VALUES (?, ?, '01', ?, 11, 1, 1, ?, ?, ?, ?)"),
                  {cons, arti, kInicio.addDays(m.dia), m.cantidad, m.costo < 0 ? QVariant() : QVariant(m.costo),
                   m.costo_niif < 0 ? QVariant() : QVariant(m.costo_niif),
                   m.afecta ? QVariant(QString::fromLatin1(m.afecta)) : QVariant()});
    }
    // The figures as they stand, then as a replay of the article from `desde` writes them.
    void compare_con_replay(const QString &arti, const QDate &desde, const QString &paso)
    {
        const QStringList guardadas = figuras(arti);
        c.execute(QStringLiteral("EXECUTE PROCEDURE RECALCULE_COSTOS_ARTICULO(?, ?)"), {arti, desde});
        const QStringList replay = figuras(arti);
        if (guardadas != replay) {
            for (int i = 0; i < std::max(guardadas.size(), replay.size()); ++i)
                if (guardadas.value(i) != replay.value(i))
                    qWarning("%s row %d: stored %s, replay %s", qPrintable(paso), i, qPrintable(guardadas.value(i)),
                             qPrintable(replay.value(i)));
        }
        QCOMPARE(guardadas, replay);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(10);
        c.setDatabase(env->companyDb());
        c.setUser(QStringLiteral("SYSDBA"));
        c.connect();
    }
    void cleanupTestCase()
    {
        c.disconnect();
        env.reset();
    }

    void costos_como_el_replay_data()
    {
        QTest::addColumn<std::vector<Movimiento>>("movimientos");
        QTest::newRow("same date") << kMismoDia;
        QTest::newRow("back-dated") << kAtrasados;
        QTest::newRow("revaluation and negative balance") << kRevaluacion;
    }
    void costos_como_el_replay()
    {
        QFETCH(std::vector<Movimiento>, movimientos);
        const QString arti = QStringLiteral("LEDGER%1").arg(++articulos);
        c.execute(QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, ESAR_COD, ARTI_EXIST, "
                                 "ARTI_COSTO) VALUES (?, 'ARTICULO DEL LIBRO', 'UND', '01', 'A', 'B', 50.1234)"),
                  {arti});
        reservados = c.scalar(QStringLiteral("SELECT GEN_ID(GEN_MVAR_CONS, 100) - 100 FROM RDB$DATABASE")).toLongLong();
        QList<qint64> filas;
        for (size_t i = 0; i < movimientos.size(); ++i) {
            qint64 cons = 0;
            inserte(arti, movimientos[i], cons);
            filas << cons;
            compare_con_replay(arti, kInicio.addDays(movimientos[i].dia), QStringLiteral("insert %1").arg(i));
        }
        // Changed and deleted rows replay from their date.
        c.execute(QStringLiteral("UPDATE MOVIMIENTO_ARTICULO SET MVAR_COSTO = MVAR_COSTO + 1.0001 WHERE MVAR_CONS = ?"),
                  {filas.value(1)});
        compare_con_replay(arti, kInicio.addDays(movimientos[1].dia), QStringLiteral("update"));
        c.execute(QStringLiteral("DELETE FROM MOVIMIENTO_ARTICULO WHERE MVAR_CONS = ?"), {filas.value(2)});
        compare_con_replay(arti, kInicio.addDays(movimientos[2].dia), QStringLiteral("delete"));
        // The rows added afterwards on a replayed date.
        for (const Movimiento &m : {Movimiento{4, 3, 100.7771, -1, nullptr}, Movimiento{4, -1, -1, -1, nullptr}}) {
            qint64 cons = 0;
            inserte(arti, m, cons);
            compare_con_replay(arti, kInicio.addDays(m.dia), QStringLiteral("after"));
        }
    }
};

QTEST_GUILESS_MAIN(TstExistencias)
#include "tst_existencias.moc"
