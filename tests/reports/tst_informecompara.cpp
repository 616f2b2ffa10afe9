// The comparative of two periods per article: the statement (article bounds on the order's
// column, the null-tolerant conditions, the movement filter, the warehouse range), the bands by
// grouping, the balances, entries, exits and increases on a small ledger, the print, no rows
// and the export right.

#include "tests/support/entorno.h"
#include "tests/support/informesrango.h"
#include "platform/campodigitado.h"
#include "platform/canvas.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "reports/rngcompara.h"
#include "reports/ui/rngbase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// Checks RangoCompara, the comparison of April and May 2031, from the text of its query up to the
// exported and printed rows. The statement and bands tests fill an EstadoRango by hand and ask
// RangoCompara directly, with no window. The others open the real window through abra, with dates
// and articles already set, and drive it to an export or a print. initTestCase writes the small
// ledger that periods and printNoRowsAndRight read, so its quantities and their expected strings
// must change together. The window goes away after a finished run, so each further step opens a
// new one.
class TstInformeCompara : public QObject
{
    Q_OBJECT
    EntornoDemo demo;

    // Gives null when the registry's object is not a TfrngBase. The first period goes through the
    // window's own setters, while the second is set in its fields by object name, so renaming
    // Fecha2Ini or Fecha2Fin in the form breaks this helper. The article range CMP001 to CMP002
    // keeps the demo's other articles out of the expected rows.
    static TfrngBase *abra()
    {
        auto *r = qobject_cast<TfrngBase *>(WindowRegistry::instance().create(QStringLiteral("Tfrngcompara"), nullptr));
        if (!r) return r;
        r->show();
        r->ponga_fecha_inicial(QDate(2031, 4, 1));
        r->ponga_fecha_final(QDate(2031, 4, 30));
        r->findChild<CampoFecha *>(QStringLiteral("Fecha2Ini"))->setDate(QDate(2031, 5, 1));
        r->findChild<CampoFecha *>(QStringLiteral("Fecha2Fin"))->setDate(QDate(2031, 5, 31));
        r->findChild<QLineEdit *>(QStringLiteral("EDesde"))->setText(QStringLiteral("CMP001"));
        r->findChild<QLineEdit *>(QStringLiteral("EHasta"))->setText(QStringLiteral("CMP002"));
        return r;
    }
    // Exported rows: "code/warehouse/ini1/ini2/ent1/ent2/%ent/sal1/sal2/%sal/fin1/fin2/%saldo".
    QStringList exporte(TfrngBase *ventana)
    {
        // The export may delete the window, so it is held by a QPointer, which turns null then,
        // instead of by the raw pointer.
        QPointer<TfrngBase> w = ventana;
        QStringList filas = informes_rango::exportados(demo, w, QStringLiteral("compara.csv"));
        // The single row "abierta" means that the export was refused and the window is still open.
        // It is handed back as it is, for the caller to compare and to close the window.
        if (filas.value(0) == QLatin1String("abierta")) return filas;
        filas.removeFirst();
        QStringList r;
        for (const QString &l : filas) {
            const QStringList c = l.split(QLatin1Char(','));
            QStringList t{c.value(0), c.value(9)};
            // Passing through double drops the file's decimals, so 10.00 and 10 both compare as
            // "10" while 16.67 stays. Text that is no number turns into 0, so a blank cell and a
            // zero look alike here. With code and warehouse in front, the eleven columns 11 to 21
            // give thirteen parts.
            for (int i = 11; i <= 21; ++i) t << QString::number(c.value(i).toDouble());
            r << t.join(QLatin1Char('/'));
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        demo.abra_entorno(10);
        demo.sql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, SUBG_COD, MARC_COD) "
                 "VALUES ('CMP001', 'COMPARA UNO', 'UND', '01', '01', 'M1')");
        demo.sql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, SUBG_COD, MARC_COD) "
                 "VALUES ('CMP002', 'COMPARA DOS', 'UND', '01', '01', 'M1')");
        // Type 11 and item 1 are the same on every row, and the reference number tells the rows
        // apart. The expected results take entries and exits from the sign of the quantity.
        const char *mov = "INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                          "MVAR_CANT, MVAR_COSTO) VALUES (?, ?, ?, 11, ?, 1, ?, 10)";
        // CMP001 in warehouse 01 holds 10 before April, then 10 + 4 - 2 = 12 and 12 + 6 - 3 - 1 =
        // 14. CMP002 gets 5 and loses 5 in March, so it reaches both periods with zero and no
        // movement, which is the case that CkSinSaldo decides.
        const QList<QVariantList> filas = {
            {"CMP001", "01", QDate(2031, 3, 1), 1, 10.0},  {"CMP001", "01", QDate(2031, 4, 5), 2, 4.0},
            {"CMP001", "01", QDate(2031, 4, 10), 3, -2.0}, {"CMP001", "01", QDate(2031, 5, 3), 4, 6.0},
            {"CMP001", "01", QDate(2031, 5, 20), 5, -3.0}, {"CMP001", "01", QDate(2031, 5, 21), 6, -1.0},
            {"CMP001", "02", QDate(2031, 5, 4), 7, 2.0},   {"CMP002", "01", QDate(2031, 3, 1), 8, 5.0},
            {"CMP002", "01", QDate(2031, 3, 2), 9, -5.0}};
        for (const QVariantList &f : filas) demo.sql(mov, f);
    }
    void cleanupTestCase() { demo.cierre_entorno(); }
    void init() { demo.limpie_dialogos(); }

    void statement_data()
    {
        QTest::addColumn<int>("orden");
        QTest::addColumn<int>("agrupa");
        QTest::addColumn<QString>("fabricante");
        QTest::addColumn<bool>("sinSaldo");
        QTest::addColumn<QString>("bodega");
        QTest::addColumn<QString>("esperado");
        const QString base = QStringLiteral("select * from compara_movimiento_articulo('2031/04/01', '2031/04/30','2031/05/01', "
                                            "'2031/05/31') where ");
        // Keeps a row when at least one opening balance, entry or exit of either period is not
        // zero. It belongs to the statement only while CkSinSaldo is off.
        const QString mov = QStringLiteral(" and (SALDOINI1 <> 0 OR SALDOINI2 <> 0 OR ENTRADAS1 <> 0 OR ENTRADAS2 <> 0 OR "
                                           "SALIDAS1 <> 0 OR SALIDAS2 <> 0)");
        // The conditions shared by the three cases. Subgroup, brand and manufacturer each let null
        // through, since in SQL a comparison with null is not true and articles without them would
        // vanish; so they stay listed even when F1 is asked for. An empty manufacturer opens its
        // range to '0'..'zzz'.
        auto resto = [](const QString &fab) {
            return QStringLiteral(" and codgrupo >= '0' and codgrupo <= 'zz' and ((codsubg is null) or (codsubg >= '0' and "
                                  "codsubg <= 'zzz')) and ((codmarc is null) or (codmarc >= '0' and codmarc <= 'zzz')) and "
                                  "((codfabr is null) or (codfabr >= '%1' and codfabr <= '%2'))")
                .arg(fab.isEmpty() ? QStringLiteral("0") : fab, fab.isEmpty() ? QStringLiteral("zzz") : fab);
        };
        QTest::newRow("todo vacio") << 0 << 0 << "" << false << ""
                                    << base + "codigo >= '0' and codigo <= 'zz'" + resto("") + mov + " order by codbod, codigo";
        // Order 1 moves the article bounds and the last sort key from codigo to nombre, and
        // grouping 3 puts codmarc before it. With sinSaldo true the movement filter is gone.
        QTest::newRow("descripcion y fabricante")
            << 1 << 3 << "F1" << true << ""
            << base + "nombre >= '0' and nombre <= 'zz'" + resto("F1") + " order by codbod, codmarc, nombre";
        // A given warehouse adds its range after the movement filter; with an empty one, as in the
        // cases above, there is no codbod condition at all. The text is compared whole, so this
        // place matters.
        QTest::newRow("bodega dada") << 0 << 1 << "" << false << "01"
                                     << base + "codigo >= '0' and codigo <= 'zz'" + resto("") + mov +
                                            " and codbod >= '01' and codbod <= '01' order by codbod, codgrupo, codigo";
    }
    void statement()
    {
        QFETCH(int, orden);
        QFETCH(int, agrupa);
        QFETCH(QString, fabricante);
        QFETCH(bool, sinSaldo);
        QFETCH(QString, bodega);
        QFETCH(QString, esperado);
        EstadoRango e;
        e.fechaIni = QDate(2031, 4, 1);
        e.fechaFin = QDate(2031, 4, 30);
        e.fecha2Ini = QDate(2031, 5, 1);
        e.fecha2Fin = QDate(2031, 5, 31);
        e.orden = orden;
        e.agrupa = agrupa;
        // The same value serves as both ends, so "F1" has to come out as codfabr >= 'F1' and
        // codfabr <= 'F1'. The warehouse below works the same way.
        e.fabIni = e.fabFin = {fabricante, fabricante};
        e.bodIni = e.bodFin = {bodega, bodega};
        e.marque(QStringLiteral("CkSinSaldo"), sinSaldo);
        QCOMPARE(RangoCompara().sentencia(e).comoTexto(), esperado);
    }

    void bands_data()
    {
        QTest::addColumn<int>("agrupa");
        QTest::addColumn<QStringList>("vacias");
        // Each row lists the bands left empty, in the order the report returns them, because the
        // lists are compared with their order. Subgroup keeps the group's bands as well, as it
        // nests inside the group, while brand stands alone and empties both.
        QTest::newRow("Ninguna") << 0 << QStringList{"Grupo", "SubGrupo", "Marca", "TotGrupo", "TotSubg", "TotMarca"};
        QTest::newRow("Grupo") << 1 << QStringList{"SubGrupo", "Marca", "TotSubg", "TotMarca"};
        QTest::newRow("Subgrupo") << 2 << QStringList{"Marca", "TotMarca"};
        QTest::newRow("Marca") << 3 << QStringList{"Grupo", "SubGrupo", "TotGrupo", "TotSubg"};
    }
    void bands()
    {
        QFETCH(int, agrupa);
        QFETCH(QStringList, vacias);
        EstadoRango e;
        e.agrupa = agrupa;
        QCOMPARE(RangoCompara().informe(e).bandasVacias, vacias);
    }

    // April against May: opening 10 and 12, entries 4 and 6 (+50 %), exits 2 and 4 (+100 %),
    // closing 12 and 14; the second warehouse only moved in May. The article without balance
    // nor movement only on request; a warehouse range keeps its warehouse.
    void periods()
    {
        // The increases are measured on the first period: (6 - 4) / 4 is 50, (4 - 2) / 2 is 100
        // and (14 - 12) / 12 is 16.67. Exits are shown as positive numbers.
        const QString uno = QStringLiteral("CMP001/01/10/12/4/6/50/2/4/100/12/14/16.67");
        // Going from 0 to 2 has no base to divide by and is expected as 100, while 0 against 0
        // gives 0.
        const QString dos = QStringLiteral("CMP001/02/0/0/0/2/100/0/0/0/0/2/100");
        TfrngBase *w = abra();
        QCOMPARE(exporte(w), (QStringList{uno, dos}));
        w = abra();
        w->marque(QStringLiteral("CkSinSaldo"), true);
        QStringList todas = exporte(w);
        // The statement sorts by warehouse first, which puts CMP002/01 before CMP001/02. Sorting
        // the strings gives the order by code used in the expected list.
        todas.sort();
        QCOMPARE(todas, (QStringList{uno, dos, QStringLiteral("CMP002/01/0/0/0/0/0/0/0/0/0/0/0")}));
        w = abra();
        auto *bodIni = w->findChild<QComboBox *>(QStringLiteral("bodini"));
        // Chosen by the stored code, not by the visible text. The test ledger uses warehouses 01
        // and 02, so starting at 02 is enough to drop the first row.
        bodIni->setCurrentIndex(bodIni->findData(QStringLiteral("02")));
        QCOMPARE(exporte(w), QStringList{dos});
    }

    // The print shows both periods under the composed title; no rows gives the message; without
    // option 126 the export is refused.
    void printNoRowsAndRight()
    {
        QPointer<TfrngBase> w = abra();
        const QStringList textos = informes_rango::impresos(w);
        // The deletion may come with a later turn of the event loop, so the check waits for it and
        // fails if the window stays.
        QTRY_VERIFY(!w);
        const QString todo = textos.join(QLatin1Char('|'));
        QVERIFY2(todo.contains(QStringLiteral("COMPARA UNO")), qPrintable(todo.left(300)));
        QVERIFY(todo.contains(QString::fromUtf8("Orden:Código:CMP001...CMP002;Agrup:Ninguna")));

        w = abra();
        // With EHasta empty the upper bound falls back to the open 'zz' seen in the statement
        // cases, so the range is valid but finds no article. The window closes after the message,
        // as it does after a print.
        w->findChild<QLineEdit *>(QStringLiteral("EDesde"))->setText(QStringLiteral("ZZZ"));
        w->findChild<QLineEdit *>(QStringLiteral("EHasta"))->clear();
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(demo.dialogs->texts(), QStringList{QStringLiteral("No hay datos que cumplan con los rangos indicados.")});
        QTRY_VERIFY(!w);

        // The message about missing data is still recorded, and the list compared below must hold
        // the refusal alone.
        demo.limpie_dialogos();
        demo.core->es_administrador = false;
        const QString antes = fdm->usuario;
        fdm->usuario = QStringLiteral("VENDEDOR");
        w = abra();
        const QStringList r = exporte(w);
        // User and administrator flag are put back before the comparisons, because a failing
        // QCOMPARE leaves the function at once and would keep later code running as VENDEDOR.
        fdm->usuario = antes;
        demo.core->es_administrador = true;
        QCOMPARE(r, QStringList{QStringLiteral("abierta")});
        QCOMPARE(demo.dialogs->texts(),
                 QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        // The periods test exports under this same name, so the check also relies on those earlier
        // files being gone.
        QVERIFY(!QFile::exists(demo.env->root() + QStringLiteral("/compara.csv")));
        w->close();
    }
};

// The class is declared in a .cpp with Q_OBJECT, so the moc output has to be included after it or
// the program does not link.
QTEST_MAIN(TstInformeCompara)
#include "tst_informecompara.moc"
