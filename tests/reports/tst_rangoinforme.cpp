// The range dialogs' statements, titles and report choices, compared with the texts the dialogs
// compose; each statement also runs bound on the demo company and gives the rows of its text.

#include "tests/support/testenv.h"
#include "platform/canvas.h"
#include "platform/fbconnection.h"
#include "platform/gridexport.h"
#include "printing/reportebandas.h"
#include "reports/ejecucioninforme.h"
#include "reports/rngdisponibilidad.h"
#include "reports/rngexistencias.h"
#include "reports/rnglimites.h"

#include <QtTest>
#include <functional>
#include <memory>

namespace {
// A constant date keeps the expected texts stable. It is a month end: the stock and cost dialogs
// pass the day after it, so their texts show the roll into the next month, while the limits and
// availability dialogs pass it unchanged.
const QDate kCorte(2026, 3, 31);
// An untouched range also lets rows without a code through, hence the null tests. Once a bound is
// chosen the null test goes, as the cases with brands M1 to M3 show.
const QString kNulos = QStringLiteral("((codmarc is null) or (codmarc >= '' and codmarc <= 'zzz')) and "
                                      "((codsubg is null) or (codsubg >= '' and codsubg <= 'zzz')) and "
                                      "((codfabr is null) or (codfabr >= '' and codfabr <= 'zzz'))");
// The limits and availability dialogs start these ranges at '0' instead of ''. The brand is left
// to the cases, since its condition varies among them.
const QString kNulosCero = QStringLiteral("((codsubg is null) or (codsubg >= '0' and codsubg <= 'zzz')) and "
                                          "((codfabr is null) or (codfabr >= '0' and codfabr <= 'zzz'))");

// Takes the defaults of EstadoRango, sets the date and turns on the named switches; the tests then
// change the other controls on their own copy.
EstadoRango estado(std::initializer_list<const char *> marcados = {})
{
    EstadoRango e;
    e.fecha = kCorte;
    for (const char *m : marcados) e.marque(QLatin1String(m));
    return e;
}
// Code and text are equal, so an expected statement or title reads the same whichever of the two
// is used.
ValorLookup lk(const char *codigo) { return {QLatin1String(codigo), QLatin1String(codigo)}; }

// A dialog, the state of its controls and the statement they must give. The first two are
// functions, so each run builds a new dialog and state and no case can disturb another.
struct Caso
{
    const char *nombre;
    std::function<std::unique_ptr<TRangoInforme>()> dialogo;
    std::function<EstadoRango()> controles;
    // The statement as comoTexto() writes it, with the values in place of the placeholders.
    QString esperado;
};

std::unique_ptr<TRangoInforme> existencias() { return std::make_unique<RangoExistencias>(); }
// The cost type shows in the fifteenth argument of the procedure: N for 0, S for 1 and G for 2 in
// the cases below.
std::unique_ptr<TRangoInforme> costos(int tipo)
{
    auto c = std::make_unique<RangoCostos>();
    c->tipoCosto = tipo;
    return c;
}

const QList<Caso> &casos()
{
    // Built on the first call and kept, so an index into it stays valid. statements() demands rows
    // from the case at position 0, so a case put before the first one would take over that check.
    static const QList<Caso> c = {
        {"existencias sin articulos", existencias, [] { return estado({"Ckdetalle"}); },
         "select * from existencias_desde_hasta('2026/04/01', '0', 'zz', '', 'zz', '', 'zz', 'C', 'G', 'B', 'N', 'N', 'N', "
         "'N', 'N', 0, 0) where " + kNulos + " and cant <> 0 order by codigo, CODBOD"},
        {"existencias solo desde", existencias,
         [] {
             // A first article alone stands for both ends of the range, so this asks for a single
             // article.
             auto e = estado();
             e.desde = QStringLiteral("A000010");
             return e;
         },
         "select * from existencias_desde_hasta('2026/04/01', 'A000010', 'A000010', '', 'zz', '', 'zz', 'C', 'G', 'N', 'N', "
         "'N', 'N', 'N', 'N', 0, 0) where " + kNulos + " and cant <> 0 order by codigo, CODBOD"},
        {"existencias solo hasta", existencias,
         [] {
             // A last article alone leaves the lower bound empty, which takes everything up to it.
             // The ckcero switch removes the condition on quantity, and order 1 turns C into D and
             // sorts by name.
             auto e = estado({"ckcero"});
             e.hasta = QStringLiteral("A000020");
             e.orden = 1;
             return e;
         },
         "select * from existencias_desde_hasta('2026/04/01', '', 'A000020', '', 'zz', '', 'zz', 'D', 'G', 'N', 'N', "
         "'N', 'N', 'N', 'N', 0, 0) where " + kNulos + " order by nombre, CODBOD"},
        {"existencias marcas por marca", existencias,
         [] {
             // Grouped by brand, the brand range takes the place of the group range in the fourth
             // and fifth arguments and the ninth becomes M; groups 01 to 02 then appear nowhere in
             // the statement. The branch is the argument before the last.
             auto e = estado({"Ckdetalle"});
             e.grpIni = lk("01");
             e.grpFin = lk("02");
             e.marIni = lk("M1");
             e.marFin = lk("M3");
             e.agrupa = 3;
             e.agencia = 1;
             return e;
         },
         "select * from existencias_desde_hasta('2026/04/01', '0', 'zz', 'M1', 'M3', '', 'zz', 'C', 'M', 'B', 'N', 'N', 'N', "
         "'N', 'N', 1, 0) where (codmarc >= 'M1' and codmarc <= 'M3') and "
         "((codsubg is null) or (codsubg >= '' and codsubg <= 'zzz')) and "
         "((codfabr is null) or (codfabr >= '' and codfabr <= 'zzz')) and cant <> 0 order by codmarc, codigo, CODBOD"},
        {"costos norma local por tarifa", [] { return costos(0); },
         [] {
             // Grouping 4 sorts by tiva between warehouse and article. The cost dialog also
             // filters codGRUPO in the WHERE, which the stock dialog does not.
             auto e = estado();
             e.agrupa = 4;
             return e;
         },
         "select * from existencias_desde_hasta('2026/04/01', '', 'zz', '', 'zz', '', 'zz', 'C', 'G', 'N', 'N', 'N', 'N', "
         "'N', 'N', 0, 0) where ((codmarc is null) or (codmarc >= '' and codmarc <= 'zzz')) and "
         "((codGRUPO is null) or (codGRUPO >= '' and codGRUPO <= 'zz')) and "
         "((codsubg is null) or (codsubg >= '' and codsubg <= 'zzz')) and "
         "((codfabr is null) or (codfabr >= '' and codfabr <= 'zzz')) and cant <> 0 order by CODBOD, tiva, codigo"},
        {"costos niif con reservas", [] { return costos(1); },
         [] {
             // Unlike the articles, a first group alone is not copied to the other end: the upper
             // bound stays empty and no group code fits the range.
             auto e = estado({"Ckdetalle", "CkReserva", "ckcero"});
             e.grpIni = lk("02");
             return e;
         },
         "select * from existencias_desde_hasta('2026/04/01', '', 'zz', '02', '', '', 'zz', 'C', 'G', 'B', 'S', 'N', 'N', "
         "'N', 'S', 0, 0) where ((codmarc is null) or (codmarc >= '' and codmarc <= 'zzz')) and "
         "(codGRUPO >= '02' and codGRUPO <= '') and "
         "((codsubg is null) or (codsubg >= '' and codsubg <= 'zzz')) and "
         "((codfabr is null) or (codfabr >= '' and codfabr <= 'zzz')) order by CODBOD, codigo"},
        {"costos negociacion con impuestos", [] { return costos(2); }, [] { return estado({"CkMasiva", "CkInactivos"}); },
         "select * from existencias_desde_hasta('2026/04/01', '', 'zz', '', 'zz', '', 'zz', 'C', 'G', 'N', 'N', 'N', 'S', "
         "'S', 'G', 0, 0) where ((codmarc is null) or (codmarc >= '' and codmarc <= 'zzz')) and "
         "((codGRUPO is null) or (codGRUPO >= '' and codGRUPO <= 'zz')) and "
         "((codsubg is null) or (codsubg >= '' and codsubg <= 'zzz')) and "
         "((codfabr is null) or (codfabr >= '' and codfabr <= 'zzz')) and cant <> 0 order by CODBOD, codigo"},
        {"minimos", [] { return std::make_unique<RangoLimites>(false); }, [] { return estado({"cktodos"}); },
         "select * from existencias_bajo_minimo('2026/03/31', '0', 'zz', '0', 'zz', 'C', 'S') where codbod >= '0' and "
         "codbod <= 'zz' and ((codmarc is null) or (codmarc >= '0' and codmarc <= 'zzz')) and " + kNulosCero +
         " order by CODBOD, codigo"},
        {"maximos por subgrupo", [] { return std::make_unique<RangoLimites>(true); },
         [] {
             // The same holds for warehouses: from 01 to an empty bound matches none. Grouping 2
             // sorts by group and then subgroup.
             auto e = estado();
             e.bodIni = lk("01");
             e.agrupa = 2;
             return e;
         },
         "select * from existencias_sobre_maximo('2026/03/31', '0', 'zz', '0', 'zz', 'C', 'N') where codbod >= '01' and "
         "codbod <= '' and ((codmarc is null) or (codmarc >= '0' and codmarc <= 'zzz')) and " + kNulosCero +
         " order by CODBOD, codgrupo, codsubg, codigo"},
        {"disponibilidad marcas por grupo", [] { return std::make_unique<RangoDisponibilidad>(false); },
         [] {
             // Grouped by group, the statement carries no brand condition even though a range is
             // chosen. Ckdetalle gives the S in the tenth argument and Ckpedir adds the condition
             // on sugerido.
             auto e = estado({"Ckdetalle", "Ckpedir"});
             e.marIni = lk("M1");
             e.marFin = lk("M3");
             e.agrupa = 1;
             return e;
         },
         "select * from rep_disponibilidad('2026/03/31', '0', 'zz', '0', 'zz', '', 'zz', 'C', 'N', 'S', 'G', 0) where " +
             kNulosCero + " and sugerido <> 0 order by CODBOD, codgrupo, codigo"},
        {"disponibilidad marcas por marca", [] { return std::make_unique<RangoDisponibilidad>(false); },
         [] {
             // With grouping 3 the same brands do go in, as the fourth and fifth arguments, with M
             // in the eleventh. The cklote switch turns the tenth into L.
             auto e = estado({"cklote"});
             e.marIni = lk("M1");
             e.marFin = lk("M3");
             e.agrupa = 3;
             return e;
         },
         "select * from rep_disponibilidad('2026/03/31', '0', 'zz', 'M1', 'M3', '', 'zz', 'C', 'N', 'L', 'M', 0) where " +
             kNulosCero + " order by CODBOD, codmarc, codigo"},
        {"rotacion por marca", [] { return std::make_unique<RangoDisponibilidad>(true); },
         [] {
             // Rotation sorts by PROMEDIO, highest first, inside each warehouse; the grouping
             // column comes after it.
             auto e = estado();
             e.grpIni = lk("01");
             e.grpFin = lk("03");
             e.marIni = lk("M1");
             e.marFin = lk("M3");
             e.agrupa = 3;
             e.agencia = 2;
             return e;
         },
         "select * from rep_disponibilidad('2026/03/31', '0', 'zz', '01', '03', '0', 'zz', 'C', 'N', 'N', 'M', 0) where "
         "(codmarc >= 'M1' and codmarc <= 'M3') and " + kNulosCero + " order by CODBOD, PROMEDIO desc, codmarc, codigo"},
        {"rotacion con bodegas", [] { return std::make_unique<RangoDisponibilidad>(true); },
         [] {
             // Ckceros gives the S in the ninth argument. With Ckdetalle the warehouse range also
             // enters the WHERE, here with its default ends.
             auto e = estado({"Ckdetalle", "Ckceros"});
             e.orden = 1;
             return e;
         },
         "select * from rep_disponibilidad('2026/03/31', '0', 'zz', '0', 'zz', '0', 'zz', 'D', 'S', 'S', 'G', 0) where "
         "codbod >= '0' and codbod <= 'zz' and ((codmarc is null) or (codmarc >= '0' and codmarc <= 'zzz')) and " +
             kNulosCero + " order by CODBOD, PROMEDIO desc, nombre"},
    };
    return c;
}
} // namespace

// Checks what the range dialogs produce from a state of their controls: the statement, the title,
// the report with its bands, and the calculated columns. Most tests build an EstadoRango with
// estado(), change a few controls and compare the answer of a dialog made on the spot, so they do
// not depend on one another. The database is used just by statements(), which runs each statement
// in both its forms. projectHoldsEveryChoice() ties the choices to the report project, where a
// wrong band or page name would otherwise show up only when printing.
class TstRangoInforme : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Comes after env so that it is destroyed before it.
    std::unique_ptr<FbConnection> db;

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(120);
        db = std::make_unique<FbConnection>(QStringLiteral("rangos"));
        db->setDatabase(env->companyDb());
        db->setUser(QStringLiteral("SYSDBA"));
        db->connect();
        QVERIFY(db->connected());
    }

    void statements_data()
    {
        QTest::addColumn<int>("caso");
        // A data row holds the position of its case, which spares QTest from having to store the
        // functions inside Caso.
        for (int i = 0; i < casos().size(); ++i) QTest::newRow(casos()[i].nombre) << i;
    }
    void statements()
    {
        QFETCH(int, caso);
        const Caso &c = casos()[caso];
        const Sentencia s = c.dialogo()->sentencia(c.controles());
        QCOMPARE(s.comoTexto(), c.esperado);
        // A quote would mean a value written into the SQL instead of bound.
        QVERIFY(!s.sql.contains(QLatin1Char('\'')));
        // The bound statement and the composed text read the same rows.
        const auto ligada = db->select(s.sql, s.valores);
        // Both forms must run and give the same number of rows, which ties the text compared above
        // to the statement that is really bound.
        const auto texto = db->select(s.comoTexto());
        QCOMPARE(ligada.size(), texto.size());
        // Many cases may rightly find nothing, so two empty results are accepted there. The first
        // has default ranges and must find stock, or the comparison would prove little.
        if (caso == 0) QVERIFY(!ligada.isEmpty());
    }

    // The ORDER BY of the stock dialog by its switches (first match wins) and grouping.
    void stockOrder_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<int>("agrupa");
        QTest::addColumn<QString>("orden");
        // The expiry order wins over lot detail and weights, and it ignores the grouping: grouping
        // 2 adds no group columns here.
        QTest::newRow("vence") << QStringList{"Ckdetallel", "ckVence", "ckpeso"} << 2 << " order by CODBOD, lotev,codigo";
        // Lot detail keeps the grouping columns and puts LOTE last.
        QTest::newRow("lote") << QStringList{"Ckdetallel", "ckpeso"} << 2 << " order by CODBOD, codgrupo, codsubg, codigo, LOTE";
        // With the weights on, ckStand has no effect on the order.
        QTest::newRow("peso") << QStringList{"ckpeso", "ckStand"} << 3 << " order by CODBOD, codmarc, codigo";
        QTest::newRow("stand") << QStringList{"ckStand"} << 1 << " order by CODBOD, STAND, codgrupo, codigo";
        QTest::newRow("ninguno") << QStringList{} << 0 << " order by codigo, CODBOD";
    }
    void stockOrder()
    {
        QFETCH(QStringList, switches);
        QFETCH(int, agrupa);
        QFETCH(QString, orden);
        EstadoRango e = estado();
        for (const QString &s : switches) e.marque(s);
        e.agrupa = agrupa;
        const QString t = RangoExistencias().sentencia(e).comoTexto();
        QVERIFY2(t.endsWith(orden), qPrintable(t));
        // The stand condition follows the same precedence as the order: it is there just when the
        // weights are off.
        if (switches.contains("ckStand") && !switches.contains("ckpeso"))
            QVERIFY(t.contains(" and stand >= '' and stand <= 'zz' order by"));
        // The expiry range is the calendar year of today, not that of the cut-off date, so the
        // expected text is built from the current date. arg() fills both places marked %1.
        if (switches.contains("ckVence"))
            QVERIFY(t.contains(QStringLiteral(" and lotev >= '%1/01/01' and lotev <= '%1/12/31' order by").arg(QDate::currentDate().year())));
    }

    void titles()
    {
        EstadoRango e = estado();
        e.bodIni = lk("01");
        e.bodFin = lk("03");
        e.grpIni = lk("01");
        e.grpFin = lk("05");
        e.agrupa = 1;
        // Each dialog has its own wording: the stock title puts a semicolon before the code and
        // starts it at 0, the cost title has no semicolon and an empty start, and the rotation
        // title names no branch.
        QCOMPARE(RangoExistencias().tituloInforme(e), QStringLiteral("Agencia:Todas Bod:01...03;Código:0...zz Corte:2026/03/31;Grp:01..05;Agrup:Grupo"));
        QCOMPARE(RangoCostos().tituloInforme(e), QStringLiteral("Agencia:Todas Bod:01...03Código:...zz Corte:2026/03/31;Grp:01..05;Agrup:Grupo"));
        QCOMPARE(RangoDisponibilidad(true).tituloInforme(e), QStringLiteral("Bodegas:01...03Código:0...zz Corte:2026/03/31;Grp:01..05;Agrup:Grupo"));
        // A title typed by the user replaces the composed one entirely.
        e.titulo = QStringLiteral("Conteo de fin de año");
        QCOMPARE(RangoExistencias().tituloInforme(e), e.titulo);
    }

    // Report and band choices: the count sheet before the weights, one warehouse empties
    // "Articulo", grouping empties the bands of the other levels.
    void reportChoice()
    {
        ConfigExistencias cfg;
        EstadoRango e = estado({"CkPlanilla", "ckpeso"});
        // Both switches are on, and the count sheet wins.
        QCOMPARE(RangoExistencias(cfg).informe(e).informe, QStringLiteral("Planilla"));
        // The setting turns the count sheet into its version with quantities; pagina() is the
        // report name followed by .Page1.
        cfg.planillaCantidad = true;
        QCOMPARE(RangoExistencias(cfg).informe(e).pagina(), QStringLiteral("Planillac.Page1"));
        e = estado({"ckpeso"});
        QCOMPARE(RangoExistencias(cfg).informe(e).informe, QStringLiteral("ExistePeso"));

        e = estado({"Ckdetalle"});
        e.bodIni = lk("01");
        e.bodFin = lk("01");
        e.agrupa = 3;
        // One warehouse at both ends empties "Articulo", and grouping 3, by brand, empties the
        // bands of group and subgroup.
        auto r = RangoExistencias(cfg).informe(e);
        QCOMPARE(r.informe, QStringLiteral("Existencias"));
        QCOMPARE(r.bandasVacias, (QStringList{"Articulo", "Grupo", "SubGrupo"}));
        e.bodFin = lk("02");
        QVERIFY(!RangoExistencias(cfg).informe(e).bandasVacias.contains("Articulo"));
        cfg.invima = true;
        // The switches are cleared so that the invima setting alone decides the report.
        e.marcados.clear();
        QCOMPARE(RangoExistencias(cfg).informe(e).informe, QStringLiteral("Existenciascin"));

        // Cost: lot detail changes only the plain report.
        e = estado({"Ckdetallel"});
        // The report stays "Costos", but "Articulo" is keyed by CODIGO and four texts are bound to
        // other fields.
        r = RangoCostos().informe(e);
        QCOMPARE(r.informe, QStringLiteral("Costos"));
        QCOMPARE(r.bandasClave.value(0), (QPair<QString, QString>{"Articulo", "CODIGO"}));
        QCOMPARE(r.textos.size(), 4);
        // Ckdetallel is still on: CkMasiva changes the report, and the lot texts are then dropped.
        e.marque("CkMasiva");
        r = RangoCostos().informe(e);
        QCOMPARE(r.informe, QStringLiteral("Costosimp"));
        QVERIFY(r.textos.isEmpty());
        QVERIFY(r.bandasVacias.contains("Stand"));

        e = estado();
        e.agrupa = 2;
        QCOMPARE(RangoLimites(true).informe(e).bandasVacias, (QStringList{"Marca", "TMarca"}));
        // The same grouping by subgroup empties the brand bands in both dialogs; here "Bodega"
        // goes too.
        QCOMPARE(RangoDisponibilidad(false).informe(e).bandasVacias, (QStringList{"Bodega", "Marca", "totmarca"}));
        // The lot report empties no band, although the grouping is still 2.
        e.marque("cklote");
        QCOMPARE(RangoDisponibilidad(true).informe(e).informe, QStringLiteral("Rotacionlote"));
        QVERIFY(RangoDisponibilidad(true).informe(e).bandasVacias.isEmpty());
    }

    // Calculated columns: last cost with taxes, reservations, a row of quantity 0; the
    // availability money column with and without a VAT rate.
    void calculated()
    {
        RangoCostos c;
        // Traced through: 10 units at the last cost of 120 make 1200, and 19 percent of that is
        // 228. Adding 50 gives 1478, or 147.8 per unit. With 4 reserved, 6 remain, worth 6 x 147.8
        // = 886.8.
        FilaCosto f{10, 100, 1000, 120, 19, 50, 4};
        EstadoRango e = estado({"ckultimo", "CkMasiva", "CkReserva"});
        c.calcule(f, e);
        QCOMPARE(f.costotot, 1200.0);
        QCOMPARE(f.ivamonto, 228.0);
        QCOMPARE(f.costo, 147.8);
        QCOMPARE(f.exist, 6.0);
        QCOMPARE(f.costoFis, 886.8);
        // With no quantity there is nothing to divide by, so the unit cost comes straight from the
        // last cost: 120 plus 19 percent is 142.8, without the 50.
        FilaCosto cero{0, 100, 0, 120, 19, 50, 0};
        c.calcule(cero, e);
        QCOMPARE(cero.costo, 142.8);
        QCOMPARE(cero.costoFis, 0.0);
        // Exactly half of the fourth decimal: rounding half up would give 0.0001.
        FilaCosto mitad{1, 0, 0.00005, 0, 0, 0, 0};
        c.calcule(mitad, estado({"Ckconsumo"}));
        QCOMPARE(mitad.costoFis, 0.0); // 0.00005 to four decimals, half to even

        RangoDisponibilidad d(false);
        // With ckcosto the value rests on the cost: 200 plus 19 percent is 238, times 3 is 714.
        FilaDisponibilidad a{5, 3, 100, 200};
        d.calcule(a, estado({"ckcosto"}), 19);
        QCOMPARE(a.costopro, 238.0);
        QCOMPARE(a.vrinven, 714.0);
        FilaDisponibilidad sin{5, 3, 100, 200};
        // A rate of -1 stands for no rate, so no tax is added: 3 x 200 = 600.
        d.calcule(sin, estado({"ckcosto"}), -1);
        QCOMPARE(sin.vrinven, 600.0);
        FilaDisponibilidad rot{5, 3, 100, 200};
        // Rotation without ckcosto values the other pair of figures, 5 x 100 = 500, and leaves the
        // rate out.
        RangoDisponibilidad(true).calcule(rot, estado(), 19);
        QCOMPARE(rot.vrinven, 500.0);
    }

    // The warehouse filter of a chosen branch, else of the user's own branch, else none.
    void warehouseFilter()
    {
        // The first argument is the chosen branch and the second the user's own; 0 means none.
        // Branch 0 is added to either, so its warehouses are offered with both.
        QCOMPARE(filtroBodegas(0, 2), QStringLiteral("SUCU_ID = 2 OR SUCU_ID = 0"));
        QCOMPARE(filtroBodegas(0, 0), QString());
        QCOMPARE(filtroBodegas(1, 0), QStringLiteral("SUCU_ID = 1 OR SUCU_ID = 0"));
    }

    // Every report, page, band and data text a dialog's choice names is in the shipped project;
    // a band whose key is emptied prints no header, a rebound data text prints its new field.
    void projectHoldsEveryChoice()
    {
        QString error;
        // The pages found later are pointers into p, so it has to live until the end of the test.
        ProyectoReporte p = ProyectoReporte::desde_json(TEjecucionInforme::proyectoIncluido(), &error);
        QVERIFY2(error.isEmpty() && !p.informes.isEmpty(), qPrintable(error));
        const QStringList switches = {"CkPlanilla", "ckpeso", "ckStand", "Ckdetalle", "Ckdetallel", "Ckconsumo", "CkMasiva", "cklote"};
        ConfigExistencias todos;
        // With all the settings on, the second stock dialog reaches report names that the default
        // one does not.
        todos.invima = todos.planillaCantidad = todos.pesoConCosto = true;
        // A std::vector, because QList needs elements that can be copied and a unique_ptr cannot.
        std::vector<std::unique_ptr<TRangoInforme>> dialogos;
        dialogos.push_back(std::make_unique<RangoExistencias>());
        dialogos.push_back(std::make_unique<RangoExistencias>(todos));
        dialogos.push_back(std::make_unique<RangoCostos>());
        dialogos.push_back(std::make_unique<RangoLimites>(false));
        dialogos.push_back(std::make_unique<RangoLimites>(true));
        dialogos.push_back(std::make_unique<RangoDisponibilidad>(false));
        dialogos.push_back(std::make_unique<RangoDisponibilidad>(true));
        int vistos = 0;
        for (const auto &d : dialogos)
            for (int agrupa = 0; agrupa < d->agrupaciones().size(); ++agrupa)
                for (const QString &s : QStringList{QString()} + switches) {
                    EstadoRango e = estado();
                    e.agrupa = agrupa;
                    if (!s.isEmpty()) e.marque(s);
                    // Lot detail is tried together with Ckdetalle.
                    if (s == QLatin1String("Ckdetallel")) e.marque("Ckdetalle");
                    const EleccionInforme r = d->informe(e);
                    // The page must be found before its bands are looked up through the pointer;
                    // the check that follows leaves the test when it is null.
                    ReporteBandas *pg = p.pagina(r.informe, r.pagina());
                    QVERIFY2(pg, qPrintable(r.pagina()));
                    for (const QString &b : r.bandasVacias) QVERIFY2(pg->banda(b), qPrintable(r.pagina() + " " + b));
                    for (const auto &b : r.bandasClave) QVERIFY2(pg->banda(b.first), qPrintable(r.pagina() + " " + b.first));
                    for (const auto &t : r.textos) QVERIFY2(pg->columna(t.first), qPrintable(r.pagina() + " " + t.first));
                    ++vistos;
                }
        // Each pair of dialog and grouping gives 9 states, the 8 switches and none, so this asks
        // for at least 12 pairs. A dialog list or grouping list that came out empty would
        // otherwise pass unnoticed.
        QVERIFY(vistos > 100);

        ReporteBandas *costos = p.pagina("Costos", "Costos.Page1");
        QVERIFY(costos);
        // One article of one group in two warehouses, so both the warehouse and the group headers
        // have something to print.
        const QList<QVariantMap> filas = {
            {{"CODBOD", "01"}, {"NOMBOD", "PRINCIPAL"}, {"CODGRUPO", "10"}, {"NOMGRUPO", "ALIMENTOS"}, {"CODIGO", "A1"}, {"NOMBRE", "ARROZ"},
             {"Exist", 2.0}, {"COSTO", 5.0}, {"CostoFis", 10.0}, {"CANT", 2.0}, {"COSTO_LOTE", 7.5}},
            {{"CODBOD", "02"}, {"NOMBOD", "ALMACEN"}, {"CODGRUPO", "10"}, {"NOMGRUPO", "ALIMENTOS"}, {"CODIGO", "A1"}, {"NOMBRE", "ARROZ"},
             {"Exist", 3.0}, {"COSTO", 5.0}, {"CostoFis", 15.0}, {"CANT", 3.0}, {"COSTO_LOTE", 7.5}}};
        // Draws on a new canvas each time, so the texts of one drawing cannot be taken for those
        // of another.
        auto textos = [&](ReporteBandas &r) {
            RecordingCanvas c;
            r.dibuje(c, filas);
            QStringList l;
            for (const auto &t : c.texts()) l << t.text;
            return l;
        };
        EstadoRango e = estado();
        e.agrupa = 1; // "Grupo"
        // Empties the keys that the choice names. The page keeps these changes, so the second
        // drawing below starts from them.
        for (const QString &b : RangoCostos().informe(e).bandasVacias) costos->fije_clave(b, QString());
        QStringList t = textos(*costos);
        QVERIFY(t.contains("Grupo: 10 ALIMENTOS"));
        QVERIFY(t.contains("Bodega: 02 ALMACEN"));
        QVERIFY(!t.contains("Tarifa IVA: "));
        QVERIFY(t.contains("ARROZ"));
        // Now the group loses its key as well and its header must vanish, while the rows go on
        // printing.
        costos->fije_clave("Grupo", QString());
        // The text bound to NOMBOD prints the bare warehouse name, unlike the header, where it
        // follows the code.
        costos->fije_campo("DataText3", "NOMBOD");
        // A text with an empty field prints nothing; after both changes neither the article name
        // nor 10.00 is left.
        costos->fije_campo("DataText4", QString());
        t = textos(*costos);
        QVERIFY(!t.contains("Grupo: 10 ALIMENTOS"));
        QVERIFY(t.contains("PRINCIPAL"));
        QVERIFY(!t.contains("ARROZ"));
        QVERIFY(!t.contains("10.00"));
    }

    // The export's extension rule and kinds: a name ending in the kind's extension stays, a bare
    // name gets it; the workbook kinds are offered by dialog.
    void exportKinds()
    {
        // The extension is compared without regard to case, and the name keeps the spelling it
        // came with.
        QCOMPARE(GridExport::con_extension("/t/ExisArti.CSV", GridExport::Csv), QStringLiteral("/t/ExisArti.CSV"));
        QCOMPARE(GridExport::con_extension("/t/ExisArti", GridExport::Csv), QStringLiteral("/t/ExisArti.csv"));
        QCOMPARE(GridExport::con_extension("/t/ExisArti.xls", GridExport::Xls), QStringLiteral("/t/ExisArti.xls"));
        QCOMPARE(TEjecucionInforme::archivoLote("/t/x", "XLSX"), QStringLiteral("/t/x.xlsx"));
        // For the CSV kind the batch name comes back as given, with no extension added.
        QCOMPARE(TEjecucionInforme::archivoLote("/t/x", "CSV"), QStringLiteral("/t/x"));
        const ControlesRango costos = RangoCostos().controles(), rotacion = RangoDisponibilidad(true).controles();
        // The position matters too: the older workbook format is the fifth entry of the six.
        QCOMPARE(TEjecucionInforme::filtroExportacion(costos).split(";;").value(4), QStringLiteral("Libro de Microsoft Excel 97-2003 (*.xls)"));
        QCOMPARE(TEjecucionInforme::filtroExportacion(costos).split(";;").size(), 6);
        // The cost dialog offers six kinds and rotation five, so the list depends on the controls
        // passed in.
        QCOMPARE(TEjecucionInforme::tiposExportacion(rotacion).size(), 5); // no .xlsx kind
    }
};

QTEST_MAIN(TstRangoInforme)
#include "tst_rangoinforme.moc"
