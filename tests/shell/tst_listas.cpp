// The pick lists the windows read through the cores, on the demo company with rows of its own:
// branches in either order and without the head office, groups and their subgroups, warehouses
// of a branch with the shared ones and the active ones, the third party's name in any state.

#include "tests/support/testenv.h"
#include "catalog/listascatalogo.h"
#include "parties/dmter.h"
#include "platform/clientdataset.h"
#include "shell/dm.h"
#include "shell/listas.h"
#include "shell/principal.h"

#include <QtTest>

namespace {
// The codes of a list, trimmed, keeping only those among `propios` (the demo has rows too).
QStringList codigos(const ParesCodigo &l, const QStringList &propios = {})
{
    // The result keeps the order of the list, so comparing it with a literal checks the sort as
    // well as the content. An empty `propios` turns the filter off.
    QStringList r;
    for (const ParCodigo &p : l) {
        const QString c = p.codigo.toString().trimmed();
        if (propios.isEmpty() || propios.contains(c)) r << c;
    }
    return r;
}
QString nombre(const ParesCodigo &l, const QString &codigo)
{
    for (const ParCodigo &p : l)
        if (p.codigo.toString().trimmed() == codigo) return p.nombre;
    return QStringLiteral("<none>");
}
} // namespace

// The database and the cores are built once and shared by the tests, which only read them; a test
// that changed rows would affect the ones after it.
class TstListas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(5);
        dm = std::make_unique<Tfdm>();
        // Codes and names sort in opposite ways (90 is ZZ, 91 is AA), so a list in the wrong order
        // can't pass. The blanks after ULTIMA are there for the trimming check.
        env->companySql(QStringLiteral("INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (90, 'ZZ ULTIMA  ')"));
        env->companySql(QStringLiteral("INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (91, 'AA PRIMERA')"));
        env->companySql(QStringLiteral("INSERT INTO GRUPO (GRUP_COD, GRUP_NOM) VALUES ('QG1', 'ZZ GRUPO')"));
        env->companySql(QStringLiteral("INSERT INTO GRUPO (GRUP_COD, GRUP_NOM) VALUES ('QG2', NULL)"));
        // Again crossed: S2 comes first by name and S1 first by code.
        env->companySql(QStringLiteral("INSERT INTO SUBGRUPO (GRUP_COD, SUBG_COD, SUBG_NOM) VALUES ('QG1', 'S2', 'A SUB')"));
        env->companySql(QStringLiteral("INSERT INTO SUBGRUPO (GRUP_COD, SUBG_COD, SUBG_NOM) VALUES ('QG1', 'S1', 'B SUB')"));
        env->companySql(QStringLiteral("INSERT INTO SUBGRUPO (GRUP_COD, SUBG_COD, SUBG_NOM) VALUES ('QG2', 'S3', 'C SUB')"));
        // QB00 has branch 0, which makes it a shared warehouse; QBIN belongs to branch 90 but is
        // inactive.
        for (const auto &[cod, sucursal, activa] : {std::tuple{"QB90", 90, "S"}, {"QB91", 91, "S"}, {"QB00", 0, "S"}, {"QBIN", 90, "N"}})
            env->companySql(QStringLiteral("INSERT INTO BODEGA (BODE_COD, BODE_NOM, SUCU_ID, BODE_ACTIVA) VALUES (?, ?, ?, ?)"),
                            {QString::fromLatin1(cod), QStringLiteral("Bodega ") + QString::fromLatin1(cod), sucursal,
                             QString::fromLatin1(activa)});
        env->companySql(QStringLiteral("UPDATE TERCEROS SET TERC_ESTADO = 'N' WHERE TERC_NIT = (SELECT MIN(TERC_NIT) FROM TERCEROS)"));
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", "ADMIN", "01", "masterkey", env->location()});
        // If this fails, Qt Test skips the test functions, so they can count on a started core.
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
    }
    void cleanupTestCase()
    {
        // Reverse order of creation: the core goes first and the environment holding the database
        // last.
        core.reset();
        dm.reset();
        env.reset();
    }

    void sucursales()
    {
        const QStringList mias{QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("91")};
        const ParesCodigo porCodigo = Listas::sucursales();
        QCOMPARE(codigos(porCodigo, mias), (QStringList{"0", "90", "91"}));
        QCOMPARE(nombre(porCodigo, QStringLiteral("90")), QStringLiteral("ZZ ULTIMA")); // trimmed
        // The head office's name falls between AA PRIMERA and ZZ ULTIMA, hence 91, 0, 90.
        QCOMPARE(codigos(Listas::sucursales(Listas::Orden::Nombre), mias), (QStringList{"91", "0", "90"}));
        QCOMPARE(codigos(Listas::sucursales(Listas::Orden::Codigo, true), mias), (QStringList{"90", "91"}));
        // The codes are taken unfiltered here, so that the index found is also the position in
        // porCodigo.
        QCOMPARE(Listas::rotulo(porCodigo.value(codigos(porCodigo).indexOf(QStringLiteral("91"))), QStringLiteral(" - ")),
                 QStringLiteral("91 - AA PRIMERA"));
    }

    void grupos_y_subgrupos()
    {
        const ParesCodigo g = ListasCatalogo::grupos();
        QCOMPARE(codigos(g, {QStringLiteral("QG1"), QStringLiteral("QG2")}), (QStringList{"QG1", "QG2"}));
        QCOMPARE(nombre(g, QStringLiteral("QG2")), QString()); // a NULL name reads empty
        QCOMPARE(codigos(ListasCatalogo::subgrupos(QStringLiteral("QG1"))), (QStringList{"S1", "S2"}));
        QCOMPARE(codigos(ListasCatalogo::subgrupos(QStringLiteral("QG1"), Listas::Orden::Nombre)), (QStringList{"S2", "S1"}));
        // An empty group means no filter: S3 belongs to QG2.
        QVERIFY(codigos(ListasCatalogo::subgrupos(QString())).contains(QStringLiteral("S3")));
        const auto porGrupo = ListasCatalogo::subgrupos_por_grupo();
        // Within each group the order is by name, so S2 (A SUB) precedes S1 (B SUB).
        QCOMPARE(codigos(porGrupo.value(QStringLiteral("QG1"))), (QStringList{"S2", "S1"}));
        QCOMPARE(codigos(porGrupo.value(QStringLiteral("QG2"))), QStringList{"S3"});
    }

    void bodegas()
    {
        const QStringList mias{QStringLiteral("QB00"), QStringLiteral("QB90"), QStringLiteral("QB91"), QStringLiteral("QBIN")};
        QCOMPARE(codigos(ListasCatalogo::bodegas(), mias), (QStringList{"QB00", "QB90", "QB91", "QBIN"}));
        QCOMPARE(codigos(ListasCatalogo::bodegas(Listas::Orden::Codigo, true), mias), (QStringList{"QB00", "QB90", "QB91"}));
        // A branch's warehouses with the shared ones; every one without a branch.
        QCOMPARE(codigos(ListasCatalogo::bodegas_de_sucursal(90), mias), (QStringList{"QB00", "QB90", "QBIN"}));
        // `mias` can serve as the expected value because it is written in code order.
        QCOMPARE(codigos(ListasCatalogo::bodegas_de_sucursal(QVariant()), mias), mias);
        QCOMPARE(ListasCatalogo::nombre_bodega(QStringLiteral("QB91")), QStringLiteral("Bodega QB91"));
    }

    void nombre_tercero()
    {
        // The same MIN as in initTestCase, so this is the third party set to 'N' there.
        const QString nit = fdm->Velmora.scalar(QStringLiteral("SELECT MIN(TERC_NIT) FROM TERCEROS")).toString();
        const QString esperado =
            fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = ?"), {nit}).toString();
        // An unknown third party also reads empty, so an empty expected name would let a failed
        // lookup pass.
        QVERIFY(!esperado.isEmpty());
        // Inactive: the name still reads (the state-checked lookup refuses it).
        QCOMPARE(Tfdmter::nombre_tercero(nit), esperado);
        QCOMPARE(Tfdmter::nombre_tercero(QStringLiteral("no-existe")), QString());
    }

    void conjunto_de_consulta()
    {
        ClientDataSet ds;
        QVERIFY(Listas::abra(ds, QStringLiteral("SELECT SUCU_ID FROM SUCURSALES WHERE SUCU_ID >= ? ORDER BY 1"), {90}));
        QCOMPARE(ds.recordCount(), 2);
        // A refused statement: false, and the data set stays closed.
        QVERIFY(!Listas::abra(ds, QStringLiteral("SELECT NO_EXISTE FROM SUCURSALES")));
        // The set was open with two rows from the first query, so a refused statement must not
        // leave those behind.
        QVERIFY(!ds.active());
    }
};

// Runs without a GUI application, so no test here may create a widget.
QTEST_GUILESS_MAIN(TstListas)
#include "tst_listas.moc"
