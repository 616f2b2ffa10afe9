// A product's composition on the demo company: the items of new lines, the line checks, the
// waste question, labour totals from a profile's cost per minute, the whole composition and the
// product's fields saved in one transaction (a refusal anywhere keeps everything as typed and
// writes nothing), the copy of the components to a related company; the labour-profile search,
// rows and windows, and the hand-overs of the composition window.

#include "tests/support/entorno.h"
#include "platform/clientdataset.h"
#include "platform/digitado.h"
#include "production/composicion.h"
#include "production/dmpro.h"
#include "production/ui/composicion.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

namespace {
const char *kProducto = "A000008";

int filas(const char *sql)
{
    return fdm->Velmora.scalar(QString::fromUtf8(sql)).toInt();
}

QList<int> items(ClientDataSet &d, const char *campo)
{
    QList<int> r;
    for (int i = 0; i < d.recordCount(); ++i) r << d.rowValue(i, d.fieldIndex(QString::fromUtf8(campo))).toInt();
    return r;
}

void ponga(ClientDataSet &d, const char *campo, const QVariant &v)
{
    QVERIFY(d.edit());
    d.setValue(QString::fromUtf8(campo), v);
    QVERIFY(d.post());
}
} // namespace

class TstComposicion : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmpro> pro;

    // The product with components 1, 2 and 5 (A000002, A000003, A000004) and nothing else.
    void producto_base()
    {
        for (const char *t : {"ARTICULOS_PRODUCTO", "PRODUCTO_EQUIVALENCIAS", "ARTICULOS_MANO_OBRA", "ARTICULOS_OTROS_PROCESOS",
                              "PRODUCTO_MONTAJE"})
            env->companySql(QStringLiteral("DELETE FROM %1 WHERE ARTI_COD = ?").arg(QLatin1String(t)), {kProducto});
        const char *sql = "INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, ARPR_UNIDAD, "
                          "ARPR_MERMA) SELECT ?, ?, ARTI_COD, ARTI_COD, 1, ARTI_UNIDAD, 2 FROM ARTICULO WHERE ARTI_COD = ?";
        env->companySql(sql, {kProducto, 1, "A000002"});
        env->companySql(sql, {kProducto, 2, "A000003"});
        env->companySql(sql, {kProducto, 5, "A000004"});
        env->companySql("UPDATE ARTICULO SET ARTI_MERMA = 2, ARTI_PORGFAB = 7.5, ARTI_CICLO = NULL WHERE ARTI_COD = ?", {kProducto});
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10);
        pro = std::make_unique<Tfdmpro>();
        env->companySql("DELETE FROM PERFIL_PRODUCCION");
        for (const auto &p : {std::tuple{7, "ENSAMBLADOR", 150.0}, std::tuple{12, "SOLDADOR", 210.5}, std::tuple{112, "PINTOR", 90.0},
                              std::tuple{30, "EMPACADOR 12", 40.0}})
            env->companySql("INSERT INTO PERFIL_PRODUCCION VALUES (?, ?, ?)",
                            {std::get<0>(p), QString::fromUtf8(std::get<1>(p)), std::get<2>(p)});
        env->companySql("INSERT INTO ARTICULO_EQUIVALENCIA (ARTI_COD, AREQ_ITEM, AREQ_EQUIVALE) VALUES ('A000002', 1, 'A000006')");
    }
    void cleanupTestCase()
    {
        pro.reset();
        cierre_entorno();
    }
    void init() { limpie_dialogos(); }

    // A product with items 1, 2 and 5 continues with 6 and 7; one without components opens with
    // one empty line numbered 1; the new line takes the waste of "Merma:" and "N" in the flags.
    void itemsAndNewLines()
    {
        producto_base();
        {
            TComposicion c(kProducto);
            QCOMPARE(items(c.componentes(), "ARPR_ITEM"), (QList<int>{1, 2, 5}));
            QCOMPARE(c.componentes().recNo(), 2); // the last line
            c.nuevo_componente();
            c.nuevo_componente();
            QCOMPARE(items(c.componentes(), "ARPR_ITEM"), (QList<int>{1, 2, 5, 6, 7}));
            ClientDataSet &d = c.componentes();
            QCOMPARE(d.value("ARPR_MERMA").toDouble(), 2.0);
            for (const char *f : {"ARPR_PREGUNTAR", "ARPR_QUITAR", "ARPR_BASE", "ARPR_NOMULT", "ARPR_LLEVAR"})
                QCOMPARE(d.text(QString::fromUtf8(f)), QStringLiteral("N"));
            c.nuevo_mano_obra();
            c.nuevo_proceso();
            c.nuevo_montaje();
            QCOMPARE(items(c.mano_obra(), "ARMO_ITEM"), QList<int>{1});
            QCOMPARE(c.mano_obra().value("ARMO_PRUNIT").toDouble(), 0.0);
            QCOMPARE(items(c.procesos(), "AROP_ITEM"), QList<int>{1});
            QCOMPARE(items(c.montaje(), "PRMO_ITEM"), QList<int>{1});
            c.descarte();
        }
        env->companySql("DELETE FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = ?", {kProducto});
        TComposicion vacio(kProducto);
        QCOMPARE(items(vacio.componentes(), "ARPR_ITEM"), QList<int>{1});
        QVERIFY(vacio.componentes().text("ARPR_CODBAR").isEmpty());
    }

    // A typed component resolves to its article, unit and description; an unknown code is said
    // and leaves no article on the line; "?" asks for the search.
    void typedComponent()
    {
        producto_base();
        TComposicion c(kProducto);
        int busquedas = 0;
        c.pida_busqueda = [&] { ++busquedas; };
        c.nuevo_componente();
        ponga(c.componentes(), "ARPR_CODBAR", "A000006");
        ClientDataSet &d = c.componentes();
        QCOMPARE(d.text("ARPR_COMP"), QStringLiteral("A000006"));
        QVERIFY(!d.text("ARPR_UNIDAD").isEmpty());
        QCOMPARE(d.text("DESCRIPCION"), fdmart->desc_articulo("A000006"));
        QVERIFY(c.unidades_componente().contains(d.text("ARPR_UNIDAD")));
        ponga(d, "ARPR_CODBAR", "NOEXISTE");
        QVERIFY(d.text("ARPR_COMP").isEmpty());
        QVERIFY(d.text("DESCRIPCION").isEmpty());
        QCOMPARE(dialogs->texts().size(), 1);
        ponga(d, "ARPR_CODBAR", "?");
        QCOMPARE(busquedas, 1);
        QVERIFY(d.text("ARPR_CODBAR").isEmpty());
        c.descarte();
    }

    // Quantity or percentage: either one is enough, neither is refused; a line without a
    // component is dropped on saving.
    void componentCheck_data()
    {
        QTest::addColumn<QVariant>("cantidad");
        QTest::addColumn<QVariant>("porcentaje");
        QTest::addColumn<bool>("acepta");
        QTest::newRow("quantity") << QVariant(1.5) << QVariant() << true;
        QTest::newRow("percentage only") << QVariant(0.0) << QVariant(25.0) << true;
        QTest::newRow("both zero") << QVariant(0.0) << QVariant(0.0) << false;
        QTest::newRow("both empty") << QVariant() << QVariant() << false;
    }
    void componentCheck()
    {
        QFETCH(QVariant, cantidad);
        QFETCH(QVariant, porcentaje);
        QFETCH(bool, acepta);
        producto_base();
        TComposicion c(kProducto);
        c.nuevo_componente();
        ClientDataSet &d = c.componentes();
        ponga(d, "ARPR_CODBAR", "A000006");
        ponga(d, "ARPR_CANT", cantidad);
        ponga(d, "ARPR_PORC", porcentaje);
        c.nuevo_componente(); // left without a component
        const QString m = c.revise_componente(3);
        QCOMPARE(m.isEmpty(), acepta);
        QCOMPARE(c.grabe(), acepta);
        if (acepta) {
            QCOMPARE(filas("SELECT COUNT(*) FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000008'"), 4);
            QCOMPARE(dialogs->texts(), QStringList{});
        } else {
            QCOMPARE(dialogs->texts(), QStringList{"Debe indicar una cantidad o un porcentaje para el componente."});
            QCOMPARE(d.recNo(), 3); // the cursor on the refused line
            QCOMPARE(filas("SELECT COUNT(*) FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000008'"), 3);
            c.descarte();
        }
    }

    // "Merma:" from 2 to 3 with yes sets 3 in every line; with no leaves them, and a later
    // "change" to 3 compares with 3 and asks nothing.
    void wasteQuestion()
    {
        producto_base();
        env->companySql("INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, ARPR_MERMA) "
                        "VALUES ('A000008', 6, 'A000006', 'A000006', 1, 2)");
        {
            TComposicion c(kProducto);
            dialogs->answers = {DialogService::Yes};
            c.cambie_merma("3");
            QCOMPARE(dialogs->texts(), QStringList{"Desea asignar la nueva merma a todos los componentes?"});
            ClientDataSet &d = c.componentes();
            for (int r = 0; r < 4; ++r) QCOMPARE(d.rowValue(r, d.fieldIndex("ARPR_MERMA")).toDouble(), 3.0);
            c.descarte();
        }
        limpie_dialogos();
        TComposicion c(kProducto);
        dialogs->answers = {DialogService::No};
        c.cambie_merma("3");
        ClientDataSet &d = c.componentes();
        for (int r = 0; r < 4; ++r) QCOMPARE(d.rowValue(r, d.fieldIndex("ARPR_MERMA")).toDouble(), 2.0);
        c.cambie_merma("3");
        QCOMPARE(dialogs->texts().size(), 1);
        c.nuevo_componente();
        QCOMPARE(d.value("ARPR_MERMA").toDouble(), 3.0);
        c.descarte();
    }

    // A profile of 150.00 per minute for 12 minutes totals 1,800.00; other processes multiply
    // the same way; a line with a service or process and no quantity is refused.
    void labourAndProcesses()
    {
        producto_base();
        TComposicion c(kProducto);
        c.tome_perfil(7);
        ClientDataSet &m = c.mano_obra();
        QCOMPARE(m.value("PRRH_ID").toInt(), 7);
        QCOMPARE(m.text("NOMBRE"), QStringLiteral("ENSAMBLADOR"));
        QCOMPARE(m.value("ARMO_PRUNIT").toDouble(), 150.0);
        ponga(m, "ARMO_SERVICIO", "ARMADO");
        QCOMPARE(c.revise_mano_obra(0), QStringLiteral("Debe indicar una cantidad para el servicio."));
        ponga(m, "ARMO_CANT", 12);
        QCOMPARE(m.value("ARMO_TOTAL").toDouble(), 1800.0);
        QVERIFY(c.revise_mano_obra(0).isEmpty());
        c.nuevo_proceso();
        ClientDataSet &p = c.procesos();
        ponga(p, "AROP_PROCESO", "HORNO");
        ponga(p, "AROP_PRUNIT", 2.5);
        QCOMPARE(c.revise_proceso(0), QStringLiteral("Debe indicar una cantidad para el gasto."));
        QVERIFY(!c.grabe());
        QCOMPARE(dialogs->texts(), QStringList{"Debe indicar una cantidad para el gasto."});
        ponga(p, "AROP_CANT", 3);
        QCOMPARE(p.value("AROP_TOTAL").toDouble(), 7.5);
        QVERIFY(c.grabe());
        QCOMPARE(fdm->Velmora.selectRow("SELECT PRRH_ID, ARMO_CANT, ARMO_PRUNIT, ARMO_TOTAL FROM ARTICULOS_MANO_OBRA "
                                        "WHERE ARTI_COD = 'A000008'"),
                 (QVariantList{7, 12.0, 150.0, 1800.0}));
    }

    // Components with a substitute, steps, labour and the product's fields land together; an
    // empty "Porc.G.Fabricación:" keeps the stored value, a typed one replaces it; a typed
    // decimal comma is read in the workstation's separator.
    void saveEverything()
    {
        producto_base();
        TComposicion c(kProducto);
        ClientDataSet &d = c.componentes();
        d.first();
        QCOMPARE(c.candidatos_equivalencia().value(0).first, QStringLiteral("A000006"));
        c.nueva_equivalencia();
        ponga(c.equivalencias(), "PREQ_EQUIVALE", "A000006");
        ponga(c.equivalencias(), "PREQ_PRECIO", 120);
        QCOMPARE(c.equivalencias().text("DESCEQ"), fdmart->desc_articulo("A000006"));
        c.nuevo_montaje();
        ponga(c.montaje(), "PRMO_PROCESO", "CORTE");
        ponga(c.montaje(), "PRMO_MINUTOS", 15);
        c.campos.ciclo = "45";
        c.campos.porgfab.clear();
        c.campos.porsegmp = Digitado::texto_numero(1.5);
        c.campos.otrosg = "EMBALAJE";
        c.campos.ensamble = true;
        c.campos.utilp.clear();
        QVERIFY(c.grabe());
        QCOMPARE(fdm->Velmora.selectRow("SELECT ARPR_ITEM, PREQ_ITEM, PREQ_COMPONENTE, PREQ_EQUIVALE, PREQ_PRECIO FROM "
                                        "PRODUCTO_EQUIVALENCIAS WHERE ARTI_COD = 'A000008'"),
                 (QVariantList{1, 1, "A000002", "A000006", 120.0}));
        QCOMPARE(fdm->Velmora.selectRow("SELECT PRMO_ITEM, PRMO_PROCESO, PRMO_MINUTOS FROM PRODUCTO_MONTAJE WHERE ARTI_COD = "
                                        "'A000008'"),
                 (QVariantList{1, "CORTE", 15}));
        QCOMPARE(fdm->Velmora.selectRow("SELECT ARTI_CICLO, ARTI_PORGFAB, ARTI_PORSEGMP, ARTI_OTROSG, ARTI_ENSAMBLE, ARTI_UTILP, "
                                        "ARTI_PORSEGMO FROM ARTICULO WHERE ARTI_COD = 'A000008'"),
                 (QVariantList{45, 7.5, 1.5, "EMBALAJE", "S", 0.0, QVariant()}));

        TComposicion otra(kProducto);
        QCOMPARE(otra.campos.porgfab, Digitado::texto_numero(7.5));
        otra.campos.porgfab = "9";
        otra.campos.ciclo = "4x";
        QVERIFY(!otra.grabe());
        QVERIFY(dialogs->texts().last().contains("Ciclo"));
        otra.campos.ciclo = "45";
        QVERIFY(otra.grabe());
        QCOMPARE(fdm->Velmora.scalar("SELECT ARTI_PORGFAB FROM ARTICULO WHERE ARTI_COD = 'A000008'").toDouble(), 9.0);
    }

    // A refusal of the database in a later table (labour) leaves every table and the product's
    // fields as they were and the composition as typed; the next F2 writes it all.
    void refusedSaveWritesNothing()
    {
        producto_base();
        TComposicion c(kProducto);
        c.nuevo_componente();
        ponga(c.componentes(), "ARPR_CODBAR", "A000006");
        ponga(c.componentes(), "ARPR_CANT", 2);
        c.tome_perfil(12);
        ponga(c.mano_obra(), "ARMO_SERVICIO", "SOLDADURA");
        ponga(c.mano_obra(), "ARMO_CANT", 1);
        ponga(c.mano_obra(), "ARMO_CANCOMP", 70000); // more than the column holds
        c.campos.ciclo = "99";
        QVERIFY(!c.grabe());
        QVERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(filas("SELECT COUNT(*) FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000008'"), 3);
        QCOMPARE(filas("SELECT COUNT(*) FROM ARTICULOS_MANO_OBRA WHERE ARTI_COD = 'A000008'"), 0);
        QVERIFY(fdm->Velmora.scalar("SELECT ARTI_CICLO FROM ARTICULO WHERE ARTI_COD = 'A000008'").isNull());
        QVERIFY(c.pendiente());
        QCOMPARE(c.componentes().recordCount(), 4);

        ponga(c.mano_obra(), "ARMO_CANCOMP", 2);
        QVERIFY(c.grabe());
        QCOMPARE(filas("SELECT COUNT(*) FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000008'"), 4);
        QCOMPARE(fdm->Velmora.scalar("SELECT ARMO_TOTAL FROM ARTICULOS_MANO_OBRA WHERE ARTI_COD = 'A000008'").toDouble(), 210.5);
        QCOMPARE(fdm->Velmora.scalar("SELECT ARTI_CICLO FROM ARTICULO WHERE ARTI_COD = 'A000008'").toInt(), 99);
    }

    // A deleted component takes its substitutes with it.
    void deleteComponent()
    {
        producto_base();
        env->companySql("INSERT INTO PRODUCTO_EQUIVALENCIAS (ARTI_COD, ARPR_ITEM, PREQ_ITEM, PREQ_COMPONENTE, PREQ_EQUIVALE) "
                        "VALUES ('A000008', 1, 1, 'A000002', 'A000006')");
        TComposicion c(kProducto);
        c.componentes().first();
        c.borre_componente();
        QVERIFY(c.grabe());
        QCOMPARE(filas("SELECT COUNT(*) FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000008'"), 2);
        QCOMPARE(filas("SELECT COUNT(*) FROM PRODUCTO_EQUIVALENCIAS WHERE ARTI_COD = 'A000008'"), 0);
    }

    // "Código material sobrante:": "?" asks for the search, an unknown code is said and emptied.
    void surplusMaterial()
    {
        producto_base();
        TComposicion c(kProducto);
        QString codigo = "?";
        QCOMPARE(c.tome_sobrante(codigo), TComposicion::Tecleo::Busqueda);
        codigo = "ZZZ";
        QCOMPARE(c.tome_sobrante(codigo), TComposicion::Tecleo::Invalido);
        QCOMPARE(dialogs->texts(), QStringList{"No se encontró el artículo ZZZ"});
        QVERIFY(codigo.isEmpty());
        codigo = "A000002";
        QCOMPARE(c.tome_sobrante(codigo), TComposicion::Tecleo::Valido);
        c.campos.sobrante = codigo;
        QVERIFY(c.grabe());
        QCOMPARE(fdm->Velmora.scalar("SELECT ARTI_SOBRANTE FROM ARTICULO WHERE ARTI_COD = 'A000008'").toString(),
                 QStringLiteral("A000002"));
    }

    // Code search: at least 12 by code, or containing 12 with "any order"; names likewise; an
    // empty text lists every profile; the text is bound, a "%" is a plain character.
    void profileSearch_data()
    {
        QTest::addColumn<bool>("porNombre");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("cualquier");
        QTest::addColumn<QList<int>>("esperado");
        QTest::newRow("code from 12") << false << "12" << false << QList<int>{12, 30, 112};
        QTest::newRow("code containing 12") << false << "12" << true << QList<int>{12, 112};
        QTest::newRow("name containing 12") << true << "12" << true << QList<int>{30};
        QTest::newRow("name from P") << true << "P" << false << QList<int>{112, 12};
        QTest::newRow("empty") << false << "" << false << QList<int>{7, 12, 30, 112};
        QTest::newRow("percent is plain") << true << "%" << true << QList<int>{};
        QTest::newRow("quote") << true << "O'" << true << QList<int>{};
    }
    void profileSearch()
    {
        QFETCH(bool, porNombre);
        QFETCH(QString, texto);
        QFETCH(bool, cualquier);
        QFETCH(QList<int>, esperado);
        QVariantList params;
        const QString sql = Perfiles::sql_busqueda(porNombre, texto, cualquier, params);
        QList<int> ids;
        for (const QVariantList &f : fdm->Velmora.select(sql, params)) ids << f.value(0).toInt();
        QCOMPARE(ids, esperado);
    }

    // A new profile starts at 0 per minute; a taken code is refused by the database and the row
    // stays as typed; the change window of a missing code says so.
    void profileRows()
    {
        {
            TPerfil p;
            QCOMPARE(p.ds().value("PRRH_VRMINUTO").toDouble(), 0.0);
            p.ds().setValue("PRRH_ID", 7);
            p.ds().setValue("PRRH_NOMBRE", "OTRO");
            QVERIFY(!p.grabe());
            QVERIFY(!dialogs->texts().isEmpty());
            QCOMPARE(p.ds().text("PRRH_NOMBRE"), QStringLiteral("OTRO"));
            p.ds().setValue("PRRH_ID", 40);
            QVERIFY(p.grabe());
        }
        QCOMPARE(fdm->Velmora.scalar("SELECT PRRH_NOMBRE FROM PERFIL_PRODUCCION WHERE PRRH_ID = 40").toString(), QStringLiteral("OTRO"));
        QVERIFY(Perfiles::borre(40));
        QCOMPARE(filas("SELECT COUNT(*) FROM PERFIL_PRODUCCION WHERE PRRH_ID = 40"), 0);
        limpie_dialogos();
        pro->perfil_seleccionado = "999";
        Tfedtperfil w;
        QCOMPARE(dialogs->texts(), QStringList{"No se encontró el Recurso 999"});
        pro->perfil_seleccionado.clear();
    }

    // The composition window takes the product and the reopen flag, gives the flag back when it
    // closes, adds a labour line for a picked profile and puts a picked article in the surplus
    // field when the search was opened for it.
    void windowHandOvers()
    {
        producto_base();
        configure("INVENTARIO", "ENSAMBLES", "PREGUNTAR COSTOS DE MANO DE OBRA POR PRODUCTO", "SI");
        configure("INVENTARIO", "ENSAMBLES", "HABILITAR EL CONTROL DE ORDENES DE PRODUCCION", "SI");
        dm->articulo_precios = kProducto;
        dm->reabrir_articulo = true;
        {
            Tfarticulosprod w;
            QVERIFY(dm->articulo_precios.isEmpty());
            QVERIFY(!dm->reabrir_articulo);
            QCOMPARE(w.size(), QSize(725, 571));
            QCOMPARE(w.findChild<QLineEdit *>("producto")->text(), QString::fromUtf8(kProducto));
            QCOMPARE(w.findChild<QLineEdit *>("merma")->text(), Digitado::texto_numero(2));
            pro->perfil_seleccionado = "7";
            w.activada();
            QVERIFY(pro->perfil_seleccionado.isEmpty());
            QCOMPARE(w.core().mano_obra().recordCount(), 1);
            QCOMPARE(w.core().mano_obra().value("ARMO_PRUNIT").toDouble(), 150.0);

            dm->articulo_seleccionado = "A000006";
            w.activada();
            QCOMPARE(w.core().componentes().recordCount(), 4);
            QCOMPARE(w.core().componentes().text("ARPR_COMP"), QStringLiteral("A000006"));
            w.core().descarte();
        }
        QVERIFY(dm->reabrir_articulo);
        dm->reabrir_articulo = false;
        configure("INVENTARIO", "ENSAMBLES", "PREGUNTAR COSTOS DE MANO DE OBRA POR PRODUCTO", "NO");
        dm->articulo_precios = kProducto;
        Tfarticulosprod w;
        QCOMPARE(w.size(), QSize(559, 435));
    }
};

QTEST_MAIN(TstComposicion)
#include "tst_composicion.moc"
