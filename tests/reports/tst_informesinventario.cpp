// The stock-state, ABC, voucher, movement and third-party report dialogs: their statements
// (golden texts, and each one run bound on the demo company), titles, report choices in the
// shipped projects, option interplay, the chart's slices, and the kardex's balances and costs
// against a computation of our own over the ledger.

#include "tests/support/testenv.h"
#include "platform/canvas.h"
#include "platform/fbconnection.h"
#include "printing/reportebandas.h"
#include "reports/ejecucioninforme.h"
#include "reports/rngabc.h"
#include "reports/rngcompromisos.h"
#include "reports/rngcomprobantes.h"
#include "reports/rngmovimiento.h"
#include "reports/rngterceros.h"

#include <QtTest>
#include <functional>
#include <memory>

namespace {
// The golden texts assume this date and the March range built on it. Changing it means changing
// them too, including the 2026/04/01 of the third-party cases, which is the day after.
const QDate kCorte(2026, 3, 31);
// Builds the condition expected for a code range left blank: the whole span of codes, plus the
// articles with no code at all. For codmarc it gives ((codmarc is null) or (codmarc >= '0' and
// codmarc <= 'zzz')). The upper end is a parameter because the movement dialogs close some columns
// with 'zz'.
QString nulos(const char *col, const char *hasta = "zzz")
{
    return QStringLiteral("((%1 is null) or (%1 >= '0' and %1 <= '%2'))").arg(QLatin1String(col), QLatin1String(hasta));
}

// The common starting state: cut-off at the end of March, range over the whole month and only the
// named switches ticked. Each call returns a new state, so a case can alter its copy freely.
EstadoRango estado(std::initializer_list<const char *> marcados = {})
{
    EstadoRango e;
    e.fecha = kCorte;
    e.fechaIni = QDate(2026, 3, 1);
    e.fechaFin = kCorte;
    for (const char *m : marcados) e.marque(QLatin1String(m));
    return e;
}
// Gives the lookup the same visible text and code. Cases that must prove the code is the one used
// fill in the two parts separately.
ValorLookup lk(const char *codigo) { return {QLatin1String(codigo), QLatin1String(codigo)}; }

// One golden case. It holds functions rather than finished objects, so each run builds its own
// dialog and control state and nothing carries over between cases.
struct Caso
{
    const char *nombre;
    std::function<std::unique_ptr<TRangoInforme>()> dialogo;
    std::function<EstadoRango()> controles;
    QString esperado;
};

// Returns a factory for the dialog T. The constructor arguments are captured by value, so they
// remain valid when the factory is called long after the table was built.
template <class T, class... A> std::function<std::unique_ptr<TRangoInforme>()> de(A... a)
{
    return [=] { return std::make_unique<T>(a...); };
}

// The table is built once, on the first call, and then kept. statements_data() hands out positions
// in it and statements() reads them back, so its order must not change between the two.
const QList<Caso> &casos()
{
    // The group range, unlike the others, does not let through articles without a code. The text
    // ends in " and ", so whatever uses it must add another condition.
    const QString resto = QStringLiteral(" and codgrupo >= '0' and codgrupo <= 'zz' and ");
    static const QList<Caso> c = {
        {"reservas por descripcion A..M", de<RangoCompromisos>(RangoCompromisos::Reservas),
         [] {
             // Order 1 means by description: both the A to M range and the sorting move from
             // codigo to nombre.
             auto e = estado();
             e.desde = QStringLiteral("A");
             e.hasta = QStringLiteral("M");
             e.orden = 1;
             return e;
         },
         "select * from reservas_articulo('2026/03/31', 'N') where nombre >= 'A' and nombre <= 'M'" + resto + nulos("codsubg") +
             " and " + nulos("codmarc") + " and " + nulos("codfabr") + " order by nombre"},
        {"reservas solo faltantes", de<RangoCompromisos>(RangoCompromisos::Reservas), [] { return estado({"CkDetalle", "ckFalt"}); },
         "select * from reservas_articulo('2026/03/31', 'S') where codigo >= '0' and codigo <= 'zz'" + resto + nulos("codsubg") +
             " and " + nulos("codmarc") + " and " + nulos("codfabr") + " and faltante <> 0 order by codigo"},
        {"ordenes con marcas guardan las sin marca", de<RangoCompromisos>(RangoCompromisos::Ordenes),
         [] {
             // Even with brands typed in, this dialog keeps the articles without a brand; the ABC
             // and third-party cases drop the null branch once a range is given. Grouping 3 sorts
             // by brand ahead of the article.
             auto e = estado();
             e.marIni = lk("M1");
             e.marFin = lk("M3");
             e.agrupa = 3;
             return e;
         },
         "select * from ordenes_articulo('2026/03/31', 'N') where codigo >= '0' and codigo <= 'zz'" + resto + nulos("codsubg") +
             " and ((codmarc is null) or (codmarc >= 'M1' and codmarc <= 'M3')) and " + nulos("codfabr") +
             " order by codmarc, codigo"},
        {"transito de una bodega", de<RangoCompromisos>(RangoCompromisos::Transito),
         [] {
             // Transit is the commitments variant that filters by warehouse and sorts by it first.
             // It has no manufacturer condition, and brand comes before subgroup in its text.
             auto e = estado({"CkDetalle"});
             e.bodIni = e.bodFin = lk("02");
             e.agrupa = 1;
             return e;
         },
         "select * from mercancia_en_transito('2026/03/31', 'S') where codigo >= '0' and codigo <= 'zz' and codbod >= '02' and "
         "codbod <= '02'" + resto + nulos("codmarc") + " and " + nulos("codsubg") + " order by CODBOD, codgrupo, codigo"},
        {"abc ninguna dias en blanco sin clase D", de<RangoAbc>(),
         [] {
             // Blank days count as 1. Without a grouping, the group range goes in as procedure
             // arguments, and class D is excluded because Ckmenorc is not ticked.
             auto e = estado();
             e.dias = QStringLiteral("   ");
             e.grpIni = e.grpFin = lk("02");
             return e;
         },
         "select * from REP_ABC_INVENTARIO('2026/03/31', '0', 'zz', '02', '02', '', 'C', 1) where " + nulos("codmarc") + " and " +
             nulos("codsubg") + " and " + nulos("codfabr") + " and CLASE <> 'D' order by VPROMEDIO DESC, codigo"},
        {"abc por subgrupo", de<RangoAbc>(),
         [] {
             // The padded " 30" arrives as the number 30. Grouping by subgroup sends the subgroup
             // range as arguments with mode 'S' and repeats it in the where, now without the null
             // branch. Ckmenorc ticked removes the condition on class D.
             auto e = estado({"Ckmenorc"});
             e.dias = QStringLiteral(" 30");
             e.subIni = lk("01");
             e.subFin = lk("02");
             e.agrupa = 2;
             return e;
         },
         "select * from REP_ABC_INVENTARIO('2026/03/31', '0', 'zz', '01', '02', 'S', 'C', 30) where " + nulos("codmarc") +
             " and (codsubg >= '01' and codsubg <= '02') and " + nulos("codfabr") +
             " order by codgrupo, codsubg, VPROMEDIO DESC, codigo"},
        {"cronologico mascara 0 prefijo A", de<RangoComprobantes>(false),
         [] {
             // No kind of voucher is ticked, so the mask is 0, and the prefix "from" alone closes
             // the range on itself.
             auto e = estado();
             e.prefIni = QStringLiteral("A");
             return e;
         },
         "select * from rep_comprobantes_inv(0,'N','2026/03/01','2026/03/31', '', 'N',0) where PREF >= 'A' and PREF <= 'A'"},
        {"cronologico plan de produccion", de<RangoComprobantes>(false),
         [] {
             auto e = estado({"CkPlan"});
             e.prefFin = QStringLiteral("ZZ"); // a "to" alone is ignored
             return e;
         },
         "select * from rep_comprobantes_inv(256,'N','2026/03/01','2026/03/31', '', 'N',0)"},
        {"cronologico plan y ordenes de produccion", de<RangoComprobantes>(false),
         [] {
             // Each kind adds its own value to the mask: the plan alone gives 256 in the case
             // above, and production orders bring 512 more, 768 in all. The two switches turn both
             // flags to 'S', and the agency goes last.
             auto e = estado({"CkPlan", "CkOrdProd", "CkDetalle", "CkAnulados"});
             e.agencia = 2;
             return e;
         },
         "select * from rep_comprobantes_inv(768,'S','2026/03/01','2026/03/31', '', 'S',2)"},
        {"consecutivo solo hasta", de<RangoComprobantes>(true),
         [] {
             // The consecutive report keeps a "to" given alone, with an empty "from", where the
             // chronological one ignores it. Entries and exits together make mask 3.
             auto e = estado({"CkEntradas", "CkSalidas"});
             e.prefFin = QStringLiteral("SA00");
             return e;
         },
         "select * from rep_consecutivos_inv(3,'N','','SA00','0','zz', 'N',0)"},
        {"movimiento con detalle", de<RangoMovimiento>(false), [] { return estado({"Ckdetalle"}); },
         "select * from rep_movimiento_x_articulo('B', '2026/03/01', '2026/03/31', '0', 'zz', '0', 'zz', 'C', 0) where codbod >= "
         "'0' and codbod <= 'zz' and " + nulos("codsubg", "zz") + " and " + nulos("codmarc") + " and " + nulos("codfabr") +
             " and (SALDOINI <> 0 OR ENTRADAS <> 0 OR SALIDAS <> 0) order by CODBOD, codigo, fecha, cons"},
        {"movimiento por lote sin orden", de<RangoMovimiento>(false), [] { return estado({"Ckdetallel"}); },
         "select * from rep_movimiento_x_articulo('L', '2026/03/01', '2026/03/31', '0', 'zz', '0', 'zz', 'C', 0) where codbod >= "
         "'0' and codbod <= 'zz' and " + nulos("codsubg", "zz") + " and " + nulos("codmarc") + " and " + nulos("codfabr") +
             " and (SALDOINI <> 0 OR ENTRADAS <> 0 OR SALIDAS <> 0)"},
        {"movimiento agotados con fabricante", de<RangoMovimiento>(false),
         [] {
             // The manufacturer's text and code differ here, and only the code F1 may reach the
             // statement. The warehouse range is typed as well, so it replaces the '0' to 'zz' of
             // the other cases.
             auto e = estado({"CkAgotados"});
             e.fabIni = e.fabFin = {QStringLiteral("INDUSTRIAS DEL VALLE"), QStringLiteral("F1")};
             e.bodIni = lk("01");
             e.bodFin = lk("03");
             e.agencia = 1;
             return e;
         },
         "select * from rep_movimiento_x_articulo('A', '2026/03/01', '2026/03/31', '0', 'zz', '0', 'zz', 'C', 1) where codbod >= "
         "'01' and codbod <= '03' and " + nulos("codsubg", "zz") + " and " + nulos("codmarc") +
             " and (codfabr >= 'F1' and codfabr <= 'F1') and (SALDOINI <> 0 OR ENTRADAS <> 0 OR SALIDAS <> 0) order by CODBOD, "
             "codigo, fecha, cons"},
        {"movimiento sin movimiento por grupo", de<RangoMovimiento>(false),
         [] {
             // Listing the articles without movement sends mode 'N' and drops the condition that
             // asks for some balance, entry or exit. Order 1 appears twice: as 'D' in the
             // arguments and as nombre in the sorting.
             auto e = estado({"Ckceros"});
             e.agrupa = 1;
             e.orden = 1;
             return e;
         },
         "select * from rep_movimiento_x_articulo('N', '2026/03/01', '2026/03/31', '0', 'zz', '0', 'zz', 'D', 0) where codbod >= "
         "'0' and codbod <= 'zz' and " + nulos("codsubg", "zz") + " and " + nulos("codmarc") + " and " + nulos("codfabr") +
             " order by CODBOD, codgrupo, nombre, fecha, cons"},
        {"kardex con detalle nunca filtra saldos", de<RangoMovimiento>(true), [] { return estado({"Ckdetalle"}); },
         "select * from rep_kardex_articulo('S', '2026/03/01', '2026/03/31', '0', 'zz', '0', 'zz', 'C', '', 'N', 'N') where " +
             nulos("codsubg", "zz") + " and " + nulos("codmarc", "zz") + " and " + nulos("codfabr") +
             " order by codigo, fecha, cons, FECHA, CONS"},
        {"kardex de una bodega niif", de<RangoMovimiento>(true),
         [] {
             // One warehouse is given as the "from" alone, and its code 01 is sent, not the longer
             // visible text. Without detail the condition on non-zero balances or movement
             // returns, which the case above does not have.
             auto e = estado({"CkNiif", "ckInactivos"});
             e.bodIni = {QStringLiteral("01 - BODEGA PRINCIPAL"), QStringLiteral("01")};
             return e;
         },
         "select * from rep_kardex_articulo('N', '2026/03/01', '2026/03/31', '0', 'zz', '0', 'zz', 'C', '01', 'S', 'S') where " +
             nulos("codsubg", "zz") + " and " + nulos("codmarc", "zz") + " and " + nulos("codfabr") +
             " and (saldoini <> 0 or saldofin <> 0 or entradas <> 0 or salidas <> 0) order by codigo, fecha, cons"},
        {"tercero por articulo corte", de<RangoTerceros>(true), [] { return estado({"ckcero", "CkNeg"}); },
         "select * from existencias_desde_hasta('2026/04/01', '0', 'zz', '0', 'zz', '0', 'zz', 'C', 'G', 'T', 'S', 'N', 'N', 'N', "
         "'N', 0, 0) where " + nulos("codmarc") + " and " + nulos("codsubg") + " and " + nulos("codfabr") +
             " and cant < 0 order by codigo, CODBOD"},
        {"tercero por articulo ordenado por tercero", de<RangoTerceros>(true),
         [] {
             // Without ckcero, rows with quantity 0 are left out. CkTercero places warehouse and
             // LOTE ahead of the grouping, so each third party's articles stay together.
             auto e = estado({"CkTercero"});
             e.agrupa = 1;
             return e;
         },
         "select * from existencias_desde_hasta('2026/04/01', '0', 'zz', '0', 'zz', '0', 'zz', 'C', 'G', 'T', 'S', 'N', 'N', 'N', "
         "'N', 0, 0) where " + nulos("codmarc") + " and " + nulos("codsubg") + " and " + nulos("codfabr") +
             " and cant <> 0 order by CODBOD, LOTE, codgrupo, codigo"},
        {"existencias por tercero por marca", de<RangoTerceros>(false),
         [] {
             // The brand range appears both as arguments, with mode 'M' for the grouping, and in
             // the where. The third party given alone as "from" is repeated as the "to".
             auto e = estado({"CkDetalle"});
             e.marIni = lk("M1");
             e.marFin = lk("M2");
             e.tercIni = QStringLiteral("900555111");
             e.agrupa = 3;
             return e;
         },
         "select * from existencias_terceros('2026/03/01','2026/03/31','0', 'zz','M1', 'M2','900555111', '900555111', 'C', 'M', "
         "'S') where (codmarc >= 'M1' and codmarc <= 'M2') and " + nulos("codsubg") +
             " order by NITTERC, SUCURSAL, codmarc, codigo, FECHA"},
        {"existencias por tercero sin tercero", de<RangoTerceros>(false), [] { return estado(); },
         "select * from existencias_terceros('2026/03/01','2026/03/31','0', 'zz','0', 'zz','0', 'zz', 'C', 'G', 'N') where " +
             nulos("codmarc") + " and " + nulos("codsubg") + " order by NITTERC, SUCURSAL, codigo, FECHA"},
    };
    return c;
}

// One dialog of each kind and variant, for projectsHoldEveryChoice(). A new variant has to be
// added here to be checked against the shipped projects. The container is a std::vector because
// unique_ptr can be moved but not copied.
std::vector<std::unique_ptr<TRangoInforme>> dialogos()
{
    std::vector<std::unique_ptr<TRangoInforme>> d;
    d.push_back(std::make_unique<RangoCompromisos>(RangoCompromisos::Reservas));
    d.push_back(std::make_unique<RangoCompromisos>(RangoCompromisos::Transito));
    d.push_back(std::make_unique<RangoCompromisos>(RangoCompromisos::Ordenes));
    d.push_back(std::make_unique<RangoAbc>());
    d.push_back(std::make_unique<RangoComprobantes>(false));
    d.push_back(std::make_unique<RangoComprobantes>(true));
    d.push_back(std::make_unique<RangoMovimiento>(false));
    d.push_back(std::make_unique<RangoMovimiento>(true));
    d.push_back(std::make_unique<RangoTerceros>(false));
    d.push_back(std::make_unique<RangoTerceros>(true));
    return d;
}
} // namespace

// initTestCase() builds one demo company and opens one connection that later tests share. The
// statement, title and choice checks start from states filled by hand, while the procedure tests
// run the generated statements and read the rows. Some tests alter the data: one clears a brand,
// the last one adds an article with its own ledger, and these changes remain for whatever runs
// afterwards.
class TstInformesInventario : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // Declared after env, so it is destroyed first and the connection is gone before the
    // environment that holds its database.
    std::unique_ptr<FbConnection> db;

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(120);
        db = std::make_unique<FbConnection>(QStringLiteral("informes"));
        db->setDatabase(env->companyDb());
        db->setUser(QStringLiteral("SYSDBA"));
        db->connect();
        // A failure here ends the run before any test function, as none of the database checks
        // could work without the connection.
        QVERIFY(db->connected());
    }

    // The rows carry only the position in casos(), since a test column needs a type known to Qt's
    // meta-type system; the case's name labels the row in the output.
    void statements_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < casos().size(); ++i) QTest::newRow(casos()[i].nombre) << i;
    }
    void statements()
    {
        QFETCH(int, caso);
        const Caso &c = casos()[caso];
        // Dialog and controls are temporaries that live only through this line; the Sentencia is a
        // value of its own and stays usable below.
        const Sentencia s = c.dialogo()->sentencia(c.controles());
        QCOMPARE(s.comoTexto(), c.esperado);
        // No quote may appear in the SQL to be bound, which shows that every text and date travels
        // as a value and none is written into it.
        QVERIFY(!s.sql.contains(QLatin1Char('\'')));
        // Runs the statement both ways, with bound values and as plain text. This proves that the
        // database accepts each case and that both forms return the same number of rows; the rows
        // themselves are not compared.
        const auto ligada = db->select(s.sql, s.valores);
        QCOMPARE(ligada.size(), db->select(s.comoTexto()).size());
    }

    // One state is carried through the checks and grows on the way: groups first, then the
    // warehouse, then the days. Each dialog must name only the parts it uses, in its own
    // punctuation, which is compared exactly.
    void titles()
    {
        EstadoRango e = estado();
        e.grpIni = lk("01");
        e.grpFin = lk("05");
        e.agrupa = 1;
        QCOMPARE(RangoCompromisos(RangoCompromisos::Reservas).titulo(e),
                 QStringLiteral("Articulos, Código:0...zz Corte:2026/03/31;Grp:01..05;Agrup:Grupo"));
        // From here on a warehouse is set. The dialogs word it differently: "Bodegas:" for
        // transit, "Bod:" for the movement and "Bodega:" with a single code for the kardex.
        e.bodIni = e.bodFin = lk("02");
        QCOMPARE(RangoCompromisos(RangoCompromisos::Transito).titulo(e),
                 QStringLiteral("Bodegas:02...02;Código:0...zz Corte:2026/03/31;Grp:01..05;Agrup:Grupo"));
        // Blank days must show as Dias:1, the same value the statement uses.
        e.dias = QStringLiteral("  ");
        QCOMPARE(RangoAbc().titulo(e), QStringLiteral("Código:0...zz Corte:2026/03/31 Dias:1;Grp:01..05;Agrup:Grupo"));
        QCOMPARE(RangoMovimiento(false).titulo(e),
                 QStringLiteral("Bod:02...02Código:0...zz Fechas:2026/03/01...2026/03/31;Grp:01..05;Agrup:Grupo"));
        QCOMPARE(RangoMovimiento(true).titulo(e),
                 QStringLiteral("Bodega:02, Código:0...zz Fechas:2026/03/01...2026/03/31;Grp:01..05;Agrup:Grupo"));
        QCOMPARE(RangoTerceros(false).titulo(e),
                 QStringLiteral("Código:0...zz Fechas:2026/03/01:2026/03/31;Grp:01..05;Agrup:Grupo"));
        QCOMPARE(RangoTerceros(true).titulo(e),
                 QStringLiteral("Agencia:Todas Bod:02...02;Código:0...zz Corte:2026/03/31;Grp:01..05;Agrup:Grupo"));
        // With the detail switch ticked the chronological title still reads plain "Comprobantes",
        // while the consecutive one says "detallados" and shows the open prefix range as
        // "...SA00".
        EstadoRango v = estado({"CkDetalle"});
        QCOMPARE(RangoComprobantes(false).titulo(v), QStringLiteral("Comprobantes: Fechas:2026/03/01...2026/03/31"));
        v.prefFin = QStringLiteral("SA00");
        QCOMPARE(RangoComprobantes(true).titulo(v), QStringLiteral("Comprobantes detallados:Pref:...SA00 Números:0...zz"));
    }

    // The report, its page and the bands and texts a run changes, for every grouping and switch.
    void reportChoice()
    {
        // A dialog, the switches and grouping it is asked with, and what must come out: the
        // report's name and the bands to be blanked.
        struct Eleccion
        {
            std::function<std::unique_ptr<TRangoInforme>()> d;
            QStringList marcados;
            int agrupa;
            QString informe;
            QStringList vacias;
        };
        // The blanked bands follow the grouping: 0 drops group, subgroup and brand, 1 keeps the
        // group, 2 keeps group and subgroup, and 3 keeps only the brand. Most dialogs also blank
        // the matching total bands, under names that vary from project to project.
        const QList<Eleccion> t = {
            {de<RangoCompromisos>(RangoCompromisos::Reservas), {"CkDetalle"}, 0, "Reservasdet", {"Grupo", "SubGrupo", "Marca"}},
            {de<RangoCompromisos>(RangoCompromisos::Reservas), {}, 3, "Reservas", {"Grupo", "SubGrupo"}},
            {de<RangoAbc>(), {}, 0, "ABC", {"Grupo", "SubGrupo", "Marca", "totgrup", "totsubgrup", "totmarca"}},
            {de<RangoAbc>(), {}, 2, "ABC", {"Marca", "totmarca"}},
            {de<RangoComprobantes>(false), {"CkDetalle"}, 0, "ComprobantesDet", {}},
            {de<RangoComprobantes>(true), {}, 0, "ConsecutivoTot", {}},
            {de<RangoMovimiento>(false), {"Ckdetalle"}, 1, "Articulodet", {"lotes", "Marca", "TotMarca", "SubGrupo", "TotSubg"}},
            {de<RangoMovimiento>(false), {"Ckdetallel"}, 3, "Articulodet",
             {"lotes", "TotBodega", "Bodega", "Grupo", "TotGrupo", "SubGrupo", "TotSubg"}},
            {de<RangoMovimiento>(false), {"CkAgotados"}, 2, "Articulocons", {"Marca", "TotMarca"}},
            {de<RangoMovimiento>(true), {"Ckdetalle", "CkNiif"}, 0, "Kardexdet",
             {"Grupo", "TGrup", "SubGrupo", "TSubg", "Marca", "TMarc"}},
            {de<RangoTerceros>(false), {"CkDetalle"}, 1, "Existercerodet", {"SubGrupo", "Marca"}},
            {de<RangoTerceros>(true), {}, 3, "Existenciast", {"Band1", "Band2", "Grupo", "SubGrupo"}},
            {de<RangoTerceros>(true), {"CkTercero"}, 3, "Existenciast", {"Grupo", "SubGrupo"}},
        };
        for (const Eleccion &x : t) {
            EstadoRango e = estado();
            for (const QString &m : x.marcados) e.marque(m);
            e.agrupa = x.agrupa;
            const EleccionInforme r = x.d()->informe(e);
            QCOMPARE(r.informe, x.informe);
            // Compared as sets, so the order in which a dialog lists its bands does not matter.
            QCOMPARE(QSet<QString>(r.bandasVacias.begin(), r.bandasVacias.end()), QSet<QString>(x.vacias.begin(), x.vacias.end()));
        }
        // Lot detail rebinds the movement page: lots keyed by article and lot, lot and expiry shown.
        EstadoRango e = estado({"Ckdetallel"});
        const EleccionInforme lote = RangoMovimiento(false).informe(e);
        QVERIFY(lote.bandasClave.contains(qMakePair(QStringLiteral("lotes"), QStringLiteral("CODIGO+LOTE"))));
        QVERIFY(lote.textos.contains(qMakePair(QStringLiteral("DataText24"), QStringLiteral("LO_VENCE"))));
        QVERIFY(lote.rotulos.contains(qMakePair(QStringLiteral("Text23"), QStringLiteral("Fecha vence"))));
        // Exhausted articles and NIIF costs reuse an existing page, so the title text on it has to
        // be replaced to say what was printed.
        e = estado({"CkAgotados"});
        QVERIFY(RangoMovimiento(false).informe(e).rotulos.contains(qMakePair(QStringLiteral("TitleText"), QStringLiteral("Articulos agotados"))));
        e = estado({"CkNiif"});
        QVERIFY(RangoMovimiento(true).informe(e).rotulos.contains(
            qMakePair(QStringLiteral("TitleText"), QStringLiteral("Kardex consolidado NIIF"))));
    }

    // Every page, band, data text and named text a choice names is in the shipped projects; a
    // rebound named text reaches the printed page.
    void projectsHoldEveryChoice()
    {
        // Both spellings of the detail switch are listed because the dialogs do not share one.
        // Every dialog is tried with every name, including those it does not offer.
        const QStringList switches = {"CkDetalle", "Ckdetalle", "Ckdetallel", "CkAgotados", "CkNiif", "CkTercero"};
        int vistos = 0;
        for (const auto &d : dialogos()) {
            QString error;
            // The project is loaded anew for each dialog, so the texts changed by the checks below
            // do not carry over to the next one.
            ProyectoReporte p = ProyectoReporte::desde_json(TEjecucionInforme::proyectoIncluido(d->controles().proyecto), &error);
            QVERIFY2(error.isEmpty() && !p.informes.isEmpty(), qPrintable(d->controles().proyecto + error));
            // A dialog without groupings still gets one pass, with grouping 0.
            for (int agrupa = 0; agrupa < std::max<qsizetype>(1, d->agrupaciones().size()); ++agrupa)
                for (const QString &s : QStringList{QString()} + switches) {
                    EstadoRango e = estado();
                    e.agrupa = agrupa;
                    if (!s.isEmpty()) e.marque(s);
                    const EleccionInforme r = d->informe(e);
                    ReporteBandas *pg = p.pagina(r.informe, r.pagina());
                    QVERIFY2(pg, qPrintable(r.pagina()));
                    for (const QString &b : r.bandasVacias) QVERIFY2(pg->banda(b), qPrintable(r.pagina() + " " + b));
                    for (const auto &b : r.bandasClave) QVERIFY2(pg->banda(b.first), qPrintable(r.pagina() + " " + b.first));
                    for (const auto &t : r.textos) QVERIFY2(pg->columna(t.first), qPrintable(r.pagina() + " " + t.first));
                    // fije_texto() does replace the text in the loaded project; its result is used
                    // here to learn whether the named text exists.
                    for (const auto &t : r.rotulos) QVERIFY2(pg->fije_texto(t.first, t.second), qPrintable(r.pagina() + " " + t.first));
                    ++vistos;
                }
        }
        // Guards against loops that quietly run over nothing. Ten dialogs, with at least one
        // grouping each and seven switch states (none plus six), give no fewer than 70 passes.
        QVERIFY(vistos > 60);

        // A new copy of the project, free of the texts replaced in the loop above.
        ProyectoReporte m = ProyectoReporte::desde_json(TEjecucionInforme::proyectoIncluido(QStringLiteral("movimiento.rav")));
        ReporteBandas *det = m.pagina("Articulodet", "Articulodet.Page1");
        QVERIFY(det);
        EstadoRango e = estado({"Ckdetallel"});
        const EleccionInforme r = RangoMovimiento(false).informe(e);
        // Blanking must come before the keys are set. In lot detail the "lotes" band is in both
        // lists, so the reverse order would wipe the key it had just received and the lot headers
        // would be lost.
        for (const QString &b : r.bandasVacias) det->fije_clave(b, QString());
        for (const auto &b : r.bandasClave) det->fije_clave(b.first, b.second);
        for (const auto &t : r.textos) det->fije_campo(t.first, t.second);
        for (const auto &t : r.rotulos) det->fije_texto(t.first, t.second);
        // Two rows of the same article that differ in their lot. With the key CODIGO+LOTE the
        // second row opens a new header, where a key on the article alone would not.
        const QList<QVariantMap> filas = {
            {{"CODIGO", "A1"}, {"NOMBRE", "ARROZ"}, {"LOTE", "L1"}, {"LO_VENCE", QDate(2027, 1, 31)}, {"SALDOINI", 1.0}},
            {{"CODIGO", "A1"}, {"NOMBRE", "ARROZ"}, {"LOTE", "L2"}, {"LO_VENCE", QDate(2027, 2, 28)}, {"SALDOINI", 2.0}}};
        // The recording canvas keeps each text drawn, so the page can be checked without a
        // printer.
        RecordingCanvas c;
        det->dibuje(c, filas);
        QStringList textos;
        for (const auto &t : c.texts()) textos << t.text;
        QVERIFY2(textos.contains("Lote: L2 Fecha vence: 2027/02/28"), qPrintable(textos.join('|'))); // one header per lot
        QVERIFY(textos.contains("Fecha vence"));
        QVERIFY(textos.contains("2027/01/31"));
    }

    // Drives the switch rules without a window. Each step changes the ticked set first and then
    // reports the changed switch, because al_marcar() works on the state as it is after the click
    // and edits it in place.
    void optionInterplay()
    {
        RangoMovimiento mov(false);
        EstadoSwitches s;
        // Movement detail ticked: the exhausted-articles switch must become unavailable.
        s.marcados = {"Ckdetalle"};
        mov.al_marcar("Ckdetalle", s);
        QVERIFY(s.deshabilitados.contains("CkAgotados"));
        s.marcados.remove("Ckdetalle"); // unticking the movement detail ticks the lot detail
        mov.al_marcar("Ckdetalle", s);
        QVERIFY(s.marcados.contains("Ckdetallel"));
        QVERIFY(s.deshabilitados.contains("Ckdetalle"));
        QVERIFY(!s.deshabilitados.contains("CkAgotados"));
        // With the lot detail unticked as well, the movement detail becomes available again, so
        // the user can return to the starting point.
        s.marcados.remove("Ckdetallel");
        mov.al_marcar("Ckdetallel", s);
        QVERIFY(!s.deshabilitados.contains("Ckdetalle"));

        RangoMovimiento kardex(true);
        EstadoSwitches k;
        // In the kardex the detail switch disables Ckceros, in line with the statement case where
        // detail leaves out the condition on balances.
        k.marcados = {"Ckdetalle"};
        kardex.al_marcar("Ckdetalle", k);
        QVERIFY(k.deshabilitados.contains("Ckceros"));

        RangoTerceros ter(true);
        EstadoSwitches t;
        // These two exclude each other and the one just ticked stays: CkNeg is reported, so ckcero
        // is removed.
        t.marcados = {"ckcero", "CkNeg"};
        ter.al_marcar("CkNeg", t);
        QCOMPARE(t.marcados, QSet<QString>{"CkNeg"});
    }

    void abcDaysAndChart()
    {
        // Blank means one day and surrounding spaces are ignored. Text that is not a whole number
        // and zero both give -1, the mark for a value that cannot be used.
        QCOMPARE(RangoAbc::dias("   "), 1);
        QCOMPARE(RangoAbc::dias(" 30"), 30);
        QCOMPARE(RangoAbc::dias("3x"), -1);
        QCOMPARE(RangoAbc::dias("0"), -1);
        EstadoRango e = estado();
        // A decimal comma is not accepted, so the dialog must return a message instead of running.
        e.dias = QStringLiteral("1,5");
        QVERIFY(!RangoAbc().invalido(e).isEmpty());
        // Each slice is its share of the total, largest first: 30 of 40 gives 75 and 10 of 40
        // gives 25. A zero value keeps its slice, with 0.
        const auto p = RangoAbc::porciones({{{"NOMBRE", "B"}, {"valor", 10.0}}, {{"NOMBRE", "A"}, {"valor", 30.0}}, {{"NOMBRE", "C"}, {"valor", 0.0}}});
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[0].nombre, QStringLiteral("A"));
        QCOMPARE(p[0].porcentaje, 75.0);
        QCOMPARE(p[1].porcentaje, 25.0);
        QCOMPARE(p[2].porcentaje, 0.0);
        // When the total itself is zero the share must be 0 instead of a division by zero.
        QCOMPARE(RangoAbc::porciones({{{"NOMBRE", "X"}, {"valor", 0.0}}})[0].porcentaje, 0.0);
    }

    // The demo documents through the procedures: what the dialogs' cases promise.
    void proceduresOnTheDemo()
    {
        const QDate hoy = QDate::currentDate();
        // Runs a dialog's statement with bound values and returns each row as a map by column
        // name.
        auto filas = [&](const TRangoInforme &d, const EstadoRango &e) { const Sentencia s = d.sentencia(e); return db->selectMaps(s.sql, s.valores); };
        EstadoRango e;
        e.marque("CkDetalle");
        auto reservas = filas(RangoCompromisos(RangoCompromisos::Reservas), e);
        QCOMPARE(reservas.size(), 3);
        // With detail each row carries its reservation's customer, zone and line remark (none
        // when the line has none); without detail there is no document to name.
        QMap<QString, QVariantMap> porLinea;
        // Indexed by document number and article, so each line can be looked up whatever order the
        // rows come in.
        for (const auto &r : reservas) porLinea[r.value("NUMERO").toString() + "/" + r.value("CODIGO").toString()] = r;
        QCOMPARE(porLinea.value("000001/A000002").value("OBSIT").toString(), QStringLiteral("ENTREGAR EN OBRA"));
        QCOMPARE(porLinea.value("000001/A000002").value("ZONA").toString(), QStringLiteral("01"));
        QCOMPARE(porLinea.value("000001/A000002").value("NIT").toString(), QStringLiteral("900555111"));
        QVERIFY(porLinea.value("000001/A000004").value("OBSIT").isNull());
        QCOMPARE(porLinea.value("000002/A000004").value("OBSIT").toString(), QStringLiteral("SEPARAR HASTA EL VIERNES"));
        for (const auto &r : filas(RangoCompromisos(RangoCompromisos::Reservas), EstadoRango()))
            QVERIFY(r.value("OBSIT").isNull() && r.value("NUMERO").isNull());
        // CkDetalle is still ticked in this state, so the shortage filter works on rows per
        // reservation, not per article.
        e.marque("ckFalt");
        for (const auto &r : filas(RangoCompromisos(RangoCompromisos::Reservas), e)) QVERIFY(r.value("FALTANTE").toDouble() != 0);
        QCOMPARE(filas(RangoCompromisos(RangoCompromisos::Reservas), e).size(), 2); // A000004's two reservations
        EstadoRango am;
        am.orden = 1;
        am.desde = QStringLiteral("A");
        am.hasta = QStringLiteral("M");
        for (const auto &r : filas(RangoCompromisos(RangoCompromisos::Reservas), am)) {
            // The upper end compares whole names, so "M" itself would pass but a longer name such
            // as "MESA" sorts after it and stays out.
            QVERIFY(r.value("NOMBRE").toString() >= QLatin1String("A"));
            QVERIFY(r.value("NOMBRE").toString() <= QLatin1String("M"));
        }
        // Transit for one warehouse: only its rows.
        EstadoRango t;
        t.bodIni = t.bodFin = lk("02");
        const auto transito = filas(RangoCompromisos(RangoCompromisos::Transito), t);
        QVERIFY(!transito.isEmpty());
        for (const auto &r : transito) QCOMPARE(r.value("CODBOD").toString(), QStringLiteral("02"));
        // The same query for a warehouse without goods in transit must come back empty, which
        // shows that the filter is really applied.
        t.bodIni = t.bodFin = lk("03");
        QVERIFY(filas(RangoCompromisos(RangoCompromisos::Transito), t).isEmpty());
        // Orders with a brand range keep an article without brand.
        db->execute("UPDATE ARTICULO SET MARC_COD = NULL WHERE ARTI_COD = 'A000006'");
        EstadoRango o;
        o.marIni = lk("M1");
        o.marFin = lk("M2");
        // Collects over the rows whether the article just stripped of its brand is still listed,
        // although the range asks for M1 to M2.
        bool sinMarca = false;
        for (const auto &r : filas(RangoCompromisos(RangoCompromisos::Ordenes), o)) sinMarca |= r.value("CODIGO") == "A000006";
        QVERIFY(sinMarca);
        // Stock with third parties: remissions less returns, per warehouse and third party.
        EstadoRango s;
        s.fecha = hoy;
        QMap<QString, double> tercero;
        // In this report the LOTE column carries the third party's number, so the key is article
        // and third party.
        for (const auto &r : filas(RangoTerceros(true), s)) tercero[r.value("CODIGO").toString() + "/" + r.value("LOTE").toString()] = r.value("CANT").toDouble();
        QCOMPARE(tercero.value("A000002/900555111"), 3.0);
        QCOMPARE(tercero.value("A000002/900123456"), 3.0);
        QCOMPARE(tercero.value("A000006/900555111"), 2.0);
        // Per third party and the customer branch its remissions and returns name.
        EstadoRango ts;
        // A wide range of 400 days back takes in the demo's documents whatever the day the test
        // runs.
        ts.fechaIni = hoy.addDays(-400);
        ts.fechaFin = hoy;
        ts.desde = ts.hasta = QStringLiteral("A000002");
        QMap<QString, QVariantMap> sucursal;
        for (const auto &r : filas(RangoTerceros(false), ts))
            sucursal[r.value("NITTERC").toString() + "/" + r.value("SUCURSAL").toString()] = r;
        QCOMPARE(sucursal.value("900555111/01").value("NOMSUC").toString(), QStringLiteral("PRINCIPAL GUAYABAL"));
        // The three figures belong together: 4 sent on remissions less 1 returned leaves 3, the
        // same quantity the stock report gave for this customer above.
        QCOMPARE(sucursal.value("900555111/01").value("REMISIONES").toDouble(), 4.0);
        QCOMPARE(sucursal.value("900555111/01").value("DEVOLUCIONES").toDouble(), 1.0);
        QCOMPARE(sucursal.value("900555111/01").value("CANTFIN").toDouble(), 3.0);
        QCOMPARE(sucursal.value("900123456/02").value("NOMSUC").toString(), QStringLiteral("SEDE NORTE"));
        QCOMPARE(sucursal.value("900123456/02").value("CANTFIN").toDouble(), 3.0);
        // With detail each document row stays under its branch.
        ts.marque("CkDetalle");
        // The loop passes over other customers; only the rows of this one must name branch 01.
        for (const auto &r : filas(RangoTerceros(false), ts))
            if (r.value("NITTERC") == "900555111") QCOMPARE(r.value("SUCURSAL").toString(), QStringLiteral("01"));
        // The vouchers of no ticked kind are those of every kind.
        EstadoRango v;
        v.fechaIni = hoy.addDays(-400);
        v.fechaFin = hoy;
        // Mask 0 must not be taken as "no vouchers": with nothing ticked, more than three rows are
        // expected.
        QVERIFY(filas(RangoComprobantes(false), v).size() > 3);
    }

    // The kardex's balances and average costs against our own walk over the article's ledger:
    // entries at two costs, exits, and a cost change (the balance out at the old cost and in at the
    // new one); NIIF costs apart.
    void kardexAgainstLedger()
    {
        db->execute("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, ESAR_COD, ARTI_EXIST, ARTI_COSTO) "
                    "VALUES ('KX1', 'KARDEX DE PRUEBA', 'UND', '01', 'A', 'B', 50)");
        // One ledger movement: date, warehouse, document type, signed quantity and cost. An exit
        // leaves the cost empty, so it is stored as null.
        struct M { QDate f; const char *bod; int tipo; double cant; QVariant costo; };
        // The two rows of type 10 on 9 March are the cost change: 6 go out and the same 6 come
        // back at 130. The February row makes the opening balance and the April one must stay out
        // of the report.
        const QList<M> movs = {{QDate(2026, 2, 10), "01", 11, 10, 100.0}, {QDate(2026, 3, 2), "01", 12, -4, QVariant()},
                               {QDate(2026, 3, 5), "02", 11, 6, 120.0},  {QDate(2026, 3, 9), "01", 10, -6, QVariant()},
                               {QDate(2026, 3, 9), "01", 10, 6, 130.0},  {QDate(2026, 3, 20), "02", 12, -3, QVariant()},
                               {QDate(2026, 4, 2), "01", 11, 5, 90.0}};
        for (const M &m : movs)
            db->execute("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, MVAR_CANT, "
                        "MVAR_COSTO) VALUES ('KX1', ?, ?, ?, 1, 1, ?, ?)",
                        {QLatin1String(m.bod), m.f, m.tipo, m.cant, m.costo});
        // Our walk: an entry with a cost averages in on the whole balance; from a balance not above
        // zero it takes the entry's cost; exits leave the average as it is.
        double saldo = 0, prom = 50, saldo01 = 0;
        QList<QPair<double, double>> esperado, esperado01; // balance and average after each March row
        double inicial = 0, promInicial = 0;
        // Balance and average after each row: 10 at 100 in February; then in March 6 at 100, 12 at
        // 110, 6 at 110, 12 at 120 and 9 at 120.
        for (const M &m : movs) {
            // The opening figures are taken at the first March row, before it is applied: balance
            // 10 at average 100. The list fills a few lines below, so this happens only once.
            if (m.f >= QDate(2026, 3, 1) && esperado.isEmpty()) {
                inicial = saldo;
                promInicial = prom;
            }
            // Uses the balance from before this entry, so it must come ahead of the addition
            // below. On 5 March it gives (6 * 100 + 6 * 120) / 12 = 110. The test for a sum not
            // above zero also keeps the division from having a zero divisor.
            if (m.cant > 0 && m.costo.isValid())
                prom = saldo <= 0 || saldo + m.cant <= 0 ? m.costo.toDouble() : (saldo * prom + m.cant * m.costo.toDouble()) / (saldo + m.cant);
            saldo += m.cant;
            // Warehouse 01 has a balance of its own, but its rows use the average of the whole
            // article, whose entries in 02 also move it.
            if (QLatin1String(m.bod) == QLatin1String("01")) saldo01 += m.cant;
            // The loop goes on into April, but those movements are not added to the expected rows.
            if (m.f >= QDate(2026, 3, 1) && m.f <= QDate(2026, 3, 31)) {
                esperado << qMakePair(saldo, prom);
                if (QLatin1String(m.bod) == QLatin1String("01")) esperado01 << qMakePair(saldo01, prom);
            }
        }
        EstadoRango e = estado({"Ckdetalle"});
        e.desde = e.hasta = QStringLiteral("KX1");
        RangoMovimiento kardex(true);
        Sentencia s = kardex.sentencia(e);
        auto filas = db->selectMaps(s.sql, s.valores);
        // Five movements fall in March, and with detail each of them must give one row.
        QCOMPARE(filas.size(), esperado.size());
        QCOMPARE(filas[0].value("SALDOINI").toDouble(), inicial);
        QVERIFY(qAbs(filas[0].value("COSTOINI").toDouble() - promInicial) < 1e-4);
        for (int i = 0; i < filas.size(); ++i) {
            QCOMPARE(filas[i].value("SALDOFIN").toDouble(), esperado[i].first);
            // Averages are compared within a small tolerance, since the stored decimals and our
            // doubles may round differently; balances must match exactly.
            QVERIFY2(qAbs(filas[i].value("COSTOFIN").toDouble() - esperado[i].second) < 1e-3,
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(i).arg(filas[i].value("COSTOFIN").toDouble()).arg(esperado[i].second)));
            // The ledger's own average after the same row agrees (no difference to show).
            QVERIFY(qAbs(filas[i].value("COSTOFIN").toDouble() - filas[i].value("COSFINAL").toDouble()) < 1e-3);
        }
        // The first March row takes out 4 units, valued at 100, the average they had before it.
        QVERIFY(qAbs(filas[0].value("COSTOSAL").toDouble() - promInicial) < 1e-4); // an exit leaves at the average
        QCOMPARE(filas[1].value("COSTOENT").toDouble(), 120.0);                    // an entry shows its own cost
        // One warehouse: its own balance, the article's average.
        e.bodIni = lk("01");
        s = kardex.sentencia(e);
        filas = db->selectMaps(s.sql, s.valores);
        // Warehouse 01 has three March rows: the exit of 4 and the two sides of the cost change.
        QCOMPARE(filas.size(), esperado01.size());
        for (int i = 0; i < filas.size(); ++i) {
            // The expected balances are 6, 0 and 6, at averages 100, 110 and 120. The balance
            // reaches 0 between the two halves of the cost change, and that must not reset the
            // article's average.
            QCOMPARE(filas[i].value("SALDOFIN").toDouble(), esperado01[i].first);
            QVERIFY(qAbs(filas[i].value("COSTOFIN").toDouble() - esperado01[i].second) < 1e-3);
        }
        // Consolidated: one row with the month's entries and exits and the closing average.
        e = estado();
        e.desde = e.hasta = QStringLiteral("KX1");
        s = kardex.sentencia(e);
        filas = db->selectMaps(s.sql, s.valores);
        QCOMPARE(filas.size(), 1);
        // The cost change counts on both sides: entries are 6 + 6 = 12 and exits 4 + 6 + 3 = 13.
        // From the opening 10 that closes at 9, the balance checked next.
        QCOMPARE(filas[0].value("ENTRADAS").toDouble(), 12.0);
        QCOMPARE(filas[0].value("SALIDAS").toDouble(), 13.0);
        QCOMPARE(filas[0].value("SALDOFIN").toDouble(), esperado.last().first);
        QVERIFY(qAbs(filas[0].value("COSTOFIN").toDouble() - esperado.last().second) < 1e-3);
    }
};

// Supplies main() for this test program. The .moc include must remain after the class, because
// Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TstInformesInventario)
#include "tst_informesinventario.moc"
