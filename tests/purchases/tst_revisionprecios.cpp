// The price review after a purchase: markup and margin of a new price (a zero cost or price
// leaves the percentage), the rows from the database's suggestion for the chosen list, the
// accepted rows saved as one revision with lines 1, 2 ... under the prefix's next number, and
// the provisional revision deleted (Abort) or recovered (Retry); the panel over the invoice
// consult offscreen.

#include "tests/support/entorno.h"
#include "invoicing/dmfact.h"
#include "purchases/dmcmp.h"
#include "purchases/revisionprecios.h"
#include "purchases/ui/consultacompra.h"
#include "purchases/ui/revisionprecios.h"

#include <QTableWidget>
#include <QtTest>

class TstRevisionPrecios : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;
    std::unique_ptr<Tfdmcmp> cmp;
    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    const QStringList articulos{QStringLiteral("A000001"), QStringLiteral("A000002"), QStringLiteral("A000003")};

private slots:
    void initTestCase()
    {
        copias_compania = {QStringLiteral("03")};
        abra_entorno(10, true);
        fact = std::make_unique<Tfdmfact>();
        cmp = std::make_unique<Tfdmcmp>();
    }
    void cleanupTestCase()
    {
        cmp.reset();
        fact.reset();
        cierre_entorno();
    }
    void init()
    {
        limpie_dialogos();
        sql("DELETE FROM REVISION_PRECIOS");
    }

    void porcentaje_data()
    {
        QTest::addColumn<bool>("utilidad");
        QTest::addColumn<double>("costo");
        QTest::addColumn<double>("nuevo");
        QTest::addColumn<double>("esperado");
        QTest::newRow("utilidad") << true << 800.0 << 1000.0 << 25.0;
        QTest::newRow("margen") << false << 800.0 << 1000.0 << 20.0;
        QTest::newRow("cuatro decimales") << true << 3.0 << 4.0 << 33.3333;
        QTest::newRow("margen, precio 0") << false << 800.0 << 0.0 << 7.5;
        QTest::newRow("utilidad, costo 0") << true << 0.0 << 1000.0 << 7.5;
    }
    void porcentaje()
    {
        QFETCH(bool, utilidad);
        QFETCH(double, costo);
        QFETCH(double, nuevo);
        QFETCH(double, esperado);
        QCOMPARE(TRevisionPrecios::porcentaje(utilidad, costo, nuevo, 7.5), esperado);
    }

    // No lines: the message and nothing opens. With lines: one row per article from the
    // procedure; only rows marked "S" become lines 1, 2 of a revision under the prefix's number.
    void aceptar()
    {
        TRevisionPrecios vacia(QStringLiteral("INVENTARIO"));
        QCOMPARE(vacia.abra({}), TRevisionPrecios::Apertura::SinLineas);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No hay articulos registrados en la factura para revisar los precios")});
        limpie_dialogos();
        TRevisionPrecios r(QStringLiteral("INVENTARIO"));
        QCOMPARE(r.abra(articulos), TRevisionPrecios::Apertura::Abierta);
        QCOMPARE(r.filas.size(), 3);
        QCOMPARE(r.prefijo(), QStringLiteral("RV"));
        const QString numero = r.numero();
        const QVariantList esperado = dm->Velmora.selectRow(
            "SELECT DESCR, FIJO, COSTO, SUGERIDO, NUEVO FROM REVISA_PRECIOS_ARTICULO_COMPRAS('A000002', CURRENT_DATE, ?)", {r.lista()});
        QCOMPARE(r.filas[1].descripcion, esperado.value(0).toString().trimmed());
        QCOMPARE(r.filas[1].precio, esperado.value(1).toDouble());
        QCOMPARE(r.filas[1].nuevo, esperado.value(4).toDouble());
        r.cambie_nuevo(0, 1234);
        r.filas[0].cambiar = QStringLiteral("S");
        r.filas[2].cambiar = QStringLiteral("S");
        QVERIFY(r.acepte());
        const auto lineas = dm->Velmora.select("SELECT D.RVPD_ITEM, D.ARTI_COD, D.RVPR_PRNUEVO, C.RVPR_PREF, C.RVPR_NUMERO, C.RVPR_LISTA "
                                               "FROM REVPRECIOS_DETALLE D JOIN REVISION_PRECIOS C ON C.RVPR_ID = D.RVPR_ID "
                                               "WHERE D.RVPR_ID = ? ORDER BY 1",
                                               {r.id_guardado()});
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(lineas[0], (QVariantList{1, QStringLiteral("A000001"), 1234.0, QStringLiteral("RV"), numero, r.lista()}));
        QCOMPARE(lineas[1].value(0).toInt(), 2);
        QCOMPARE(lineas[1].value(1).toString(), QStringLiteral("A000003"));
        QVERIFY(r.id_guardado() > 0);
        QVERIFY(uno("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = 39 AND PREF_PRE = 'RV'").toString() != numero);
        // A second revision takes the next number.
        TRevisionPrecios s(QStringLiteral("INVENTARIO"));
        QCOMPARE(s.abra(articulos), TRevisionPrecios::Apertura::Abierta);
        QVERIFY(s.acepte());
        QCOMPARE(uno("SELECT COUNT(DISTINCT RVPR_NUMERO) FROM REVISION_PRECIOS").toInt(), 2);
    }

    // The accepted prices go to the active related companies: one out of reach queues one price
    // row per accepted article and is reported by name; the next company gets the new prices.
    void replica_precios()
    {
        configure("INVENTARIO", "ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("SYSDBA"));
        configure("INVENTARIO", "ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("masterkey"));
        configure("INVENTARIO", "ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", QStringLiteral("SI"));
        configure("INVENTARIO", "ARTICULOS", "REPLICAR CAMBIOS DE PRECIOS", QStringLiteral("SI"));
        sql("UPDATE REPLICA_COMPANIA SET RPCO_SERVIDOR = '127.0.0.1/1:/no/existe', RPCO_ACTIVA = 'S' WHERE RPCO_COD = '02'");
        sql("UPDATE REPLICA_COMPANIA SET RPCO_SERVIDOR = ?, RPCO_ACTIVA = 'S' WHERE RPCO_COD = '03'", {env->location()});
        sql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        TRevisionPrecios r(QStringLiteral("INVENTARIO"));
        QCOMPARE(r.abra(articulos), TRevisionPrecios::Apertura::Abierta);
        r.cambie_nuevo(0, 4321.5);
        r.cambie_nuevo(2, 987);
        r.filas[0].cambiar = QStringLiteral("S");
        r.filas[2].cambiar = QStringLiteral("S");
        QVERIFY(r.acepte());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se pudo entablar la conexión con DISTRIBUIDORA ANDINA NORTE")});
        QCOMPARE(dm->Velmora.select("SELECT ARTI_COD, RPAE_CIA, RPAE_TIPO FROM REPLICA_ARTICULO_ESTADO ORDER BY ARTI_COD"),
                 (QList<QVariantList>{{QStringLiteral("A000001"), QStringLiteral("02"), QStringLiteral("P")},
                                      {QStringLiteral("A000003"), QStringLiteral("02"), QStringLiteral("P")}}));
        FbConnection c(QStringLiteral("otra"));
        c.setDatabase(env->companyDb(QStringLiteral("03")));
        c.setUser(QStringLiteral("SYSDBA"));
        c.setPassword(QStringLiteral("masterkey"));
        c.connect();
        const auto precios = c.select("SELECT ARTI_COD, PRAR_FIJO FROM PRECIOS_ARTICULO WHERE LIPR_COD = ? AND ARTI_COD IN "
                                      "('A000001', 'A000002', 'A000003') ORDER BY ARTI_COD",
                                      {r.lista()});
        c.disconnect();
        QCOMPARE(precios.size(), 3);
        QCOMPARE(precios[0].value(1).toDouble(), 4321.5);
        QCOMPARE(precios[1].value(1).toDouble(), r.filas[1].precio); // not marked: as it was
        QCOMPARE(precios[2].value(1).toDouble(), 987.0);
        configure("INVENTARIO", "ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", QStringLiteral("NO"));
        sql("UPDATE REPLICA_COMPANIA SET RPCO_ACTIVA = 'N'");
    }

    // A provisional revision (id 0): Abort keeps it annulled under an id of its own; Retry takes
    // it up, and accepting it leaves no id 0 behind.
    void provisional()
    {
        const char *previa = "INSERT INTO REVISION_PRECIOS (RVPR_ID, RVPR_PREF, RVPR_NUMERO, RVPR_LISTA, RVPR_FECFIN, RVPR_ANULADO) "
                             "VALUES (0, 'RV', '0000090', 1, CURRENT_DATE, 'N')";
        sql(previa);
        sql("INSERT INTO REVPRECIOS_DETALLE (RVPR_ID, RVPD_ITEM, ARTI_COD) VALUES (0, 1, 'A000001')");
        dialogs->answers = {DialogService::Abort};
        TRevisionPrecios a(QStringLiteral("INVENTARIO"));
        QCOMPARE(a.abra(articulos), TRevisionPrecios::Apertura::Abierta);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral(
                     "Se encontró una revisión previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?")});
        QCOMPARE(uno("SELECT COUNT(*) FROM REVISION_PRECIOS WHERE RVPR_ID = 0").toInt(), 0);
        QCOMPARE(dm->Velmora.selectRow("SELECT RVPR_ANULADO, RVPR_NUMERO FROM REVISION_PRECIOS"),
                 (QVariantList{QStringLiteral("S"), QStringLiteral("0000090")}));
        QCOMPARE(uno("SELECT COUNT(*) FROM REVPRECIOS_DETALLE WHERE RVPR_ID <> 0").toInt(), 1);

        sql("DELETE FROM REVISION_PRECIOS");
        sql(previa);
        limpie_dialogos();
        dialogs->answers = {DialogService::Retry};
        TRevisionPrecios b(QStringLiteral("INVENTARIO"));
        QCOMPARE(b.abra(articulos), TRevisionPrecios::Apertura::Abierta);
        QCOMPARE(b.numero(), QStringLiteral("0000090"));
        b.filas[1].cambiar = QStringLiteral("S");
        QVERIFY(b.acepte());
        QCOMPARE(uno("SELECT COUNT(*) FROM REVISION_PRECIOS WHERE RVPR_ID = 0").toInt(), 0);
        QCOMPARE(dm->Velmora.selectRow("SELECT RVPR_NUMERO, RVPR_ANULADO, (SELECT COUNT(*) FROM REVPRECIOS_DETALLE D WHERE "
                                       "D.RVPR_ID = R.RVPR_ID) FROM REVISION_PRECIOS R"),
                 (QVariantList{QStringLiteral("0000090"), QStringLiteral("N"), 1}));
    }

    // "F10:Rev. Precios" of the invoice consult opens the panel over it with a row per line; a
    // typed new price recomputes "Porc."; Esc hides it, a second press shows what it held.
    void panel()
    {
        fact->id_factura_compra() = QStringLiteral("1");
        Tfconsfactcomp w;
        QVERIFY(w.abierta());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.revisar_precios();
        Tfrevisionprecios *p = w.panel_revision();
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->grilla()->rowCount(), 2);
        QCOMPARE(p->grilla()->item(0, 0)->text(), QStringLiteral("A000001"));
        const double costo = p->revision().filas[0].costo;
        p->grilla()->item(0, 8)->setText(QStringLiteral("2000"));
        QCOMPARE(p->revision().filas[0].nuevo, 2000.0);
        QCOMPARE(p->revision().filas[0].porc, TRevisionPrecios::porcentaje(p->revision().utilidad(), costo, 2000, 0));
        QTest::keyClick(p, Qt::Key_Escape);
        QVERIFY(!p->isVisible());
        w.revisar_precios();
        QCOMPARE(p->revision().filas[0].nuevo, 2000.0);
    }
};

QTEST_MAIN(TstRevisionPrecios)
#include "tst_revisionprecios.moc"
