// A customer's sales by article on the demo company: the procedures over a small set of
// invoices and returns (annulled ones left out, one branch or all), the default range, the
// branch box, the article picker and the document a detail line opens.

#include "tests/support/entorno.h"
#include "parties/dmter.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "salesforce/ventasarticulo.h"
#include "salesforce/ui/detallevtas.h"
#include "salesforce/ui/vtasxarticli.h"
#include "shell/tipodocumento.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include "returns/ui/consdevolucion.h"

#include <QApplication>
#include <QtTest>

namespace {
const char *const kNit = "900123456";
}

class TstVentasArticulo : public QObject, public EntornoDemo
{
    Q_OBJECT

    // Invoice 9101 (branch 0) and 9103 (warehouse 02, branch 1), annulled invoice 9102 and return 9201, in May 2020.
    void facturas()
    {
        const char *fact = "INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO, FACT_FECHA, TERC_NIT, VEND_COD, BODE_COD, FACT_ANULADO) "
                           "VALUES (?, 'TV', ?, ?, ?, 1, ?, ?)";
        sql(fact, {9101, "00000001", QDate(2020, 5, 10), kNit, "01", "N"});
        sql(fact, {9102, "00000002", QDate(2020, 5, 11), kNit, "01", "S"});
        sql(fact, {9103, "00000003", QDate(2020, 5, 12), kNit, "02", "N"});
        const char *lin = "INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_CANT, FADE_PRUNIT, FADE_DTOPORC, "
                          "FADE_DTOMONTO, FADE_IVAMONTO, FADE_TOTAL, BODE_COD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        sql(lin, {9101, 1, "A000001", 2, 100, 0, 0, 38, 238, "01"});
        sql(lin, {9101, 2, "A000002", 1, 50, 10, 5, 8.55, 53.55, "01"});
        sql(lin, {9102, 1, "A000001", 10, 100, 0, 0, 190, 1190, "01"});
        sql(lin, {9103, 1, "A000001", 3, 100, 0, 0, 57, 357, "02"});
        sql("INSERT INTO DEVOLUCIONES_VENTAS (DEVT_ID, PREF_PRE, DEVT_NUMERO, DEVT_FECHA, TERC_NIT, BODE_COD) "
            "VALUES (9201, 'TV', '000001', ?, ?, '01')",
            {QDate(2020, 5, 20), kNit});
        sql("INSERT INTO DEVOLUCIONES_VENTAS_DETALLE (DEVT_ID, DVDE_ITEM, ARTI_COD, DVDE_CANT, DVDE_PRUNIT, DVDE_IVAMONTO, "
            "DVDE_TOTAL, BODE_COD) VALUES (9201, 1, 'A000001', 1, 100, 19, 119, '01')");
    }
    static QVariant de(ClientDataSet &ds, const QString &articulo, const char *campo)
    {
        if (!ds.locate(QStringLiteral("ARTICULO"), articulo)) return {};
        return ds.value(QLatin1String(campo));
    }

private slots:
    void initTestCase()
    {
        abra_entorno(5);
        facturas();
    }
    void cleanupTestCase() { cierre_entorno(); }
    void init() { limpie_dialogos(); }

    void rango_por_defecto()
    {
        QCOMPARE(VentasArticulo::rango(QDate(2025, 3, 15)), qMakePair(QDate(2024, 3, 1), QDate(2025, 3, 31)));
        QCOMPARE(VentasArticulo::rango(QDate(2024, 1, 1)), qMakePair(QDate(2023, 1, 1), QDate(2024, 1, 31)));
    }

    // Sold and returned per article: the annulled invoice is left out, a branch keeps its own warehouses.
    void ventas_por_articulo_data()
    {
        QTest::addColumn<int>("sucursal");
        QTest::addColumn<int>("filas");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("devuelto");
        QTest::addColumn<double>("base_devuelta");
        QTest::newRow("todas las agencias") << 0 << 2 << 5.0 << 500.0 << 1.0 << 100.0;
        QTest::newRow("agencia 1") << 1 << 1 << 3.0 << 300.0 << 0.0 << 0.0;
    }
    void ventas_por_articulo()
    {
        QFETCH(int, sucursal);
        QFETCH(int, filas);
        QFETCH(double, cantidad);
        QFETCH(double, base);
        QFETCH(double, devuelto);
        QFETCH(double, base_devuelta);
        ClientDataSet ds;
        QVERIFY(VentasArticulo::ventas(ds, QString::fromLatin1(kNit), QDate(2020, 5, 1), QDate(2020, 5, 31), sucursal));
        QCOMPARE(ds.recordCount(), filas);
        QCOMPARE(de(ds, "A000001", "CANTVTAS").toDouble(), cantidad);
        QCOMPARE(de(ds, "A000001", "BASEVTAS").toDouble(), base);
        QCOMPARE(de(ds, "A000001", "CANTDEV").toDouble(), devuelto);
        QCOMPARE(de(ds, "A000001", "BASEDEV").toDouble(), base_devuelta);
        QVERIFY(!de(ds, "A000001", "DESCRIPCION").toString().isEmpty());
        if (sucursal == 0) {
            QCOMPARE(de(ds, "A000002", "BASEVTAS").toDouble(), 45.0); // the line's discount taken off
            QCOMPARE(de(ds, "A000002", "IVAVTAS").toDouble(), 8.55);
        }
        // Nothing outside the range.
        QVERIFY(VentasArticulo::ventas(ds, QString::fromLatin1(kNit), QDate(2020, 6, 1), QDate(2020, 6, 30), sucursal));
        QCOMPARE(ds.recordCount(), 0);
    }

    // The window: the customer from the search, "Todas" for a user without a branch, and the
    // picker mode handing the article back.
    void ventana_y_seleccion()
    {
        fdmter->nit_seleccionado = QString::fromLatin1(kNit);
        fdmter->seleccionar_articulo = true;
        auto *w = new Tfvtasxarticli;
        QPointer<Tfvtasxarticli> vivo(w);
        w->show();
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
        QVERIFY(!fdmter->seleccionar_articulo);
        QCOMPARE(w->windowTitle(), QStringLiteral("Ventas por artículo"));
        QCOMPARE(w->agencias()->currentText(), QStringLiteral("Todas"));
        QVERIFY(w->agencias()->isVisible());
        QCOMPARE(w->sucursal(), 0);
        w->desde()->setDate(QDate(2020, 5, 1));
        w->hasta()->setDate(QDate(2020, 5, 31));
        w->Actualizar();
        QCOMPARE(w->datos()->recordCount(), 2);
        QCOMPARE(w->grilla_ventas()->suma(QStringLiteral("BASEVTAS")), 545.0);
        QVERIFY(w->boton(QStringLiteral("Seleccionar"))->isVisible());
        QVERIFY(w->datos()->locate(QStringLiteral("ARTICULO"), QStringLiteral("A000002")));
        w->grilla_ventas()->setCurrentIndex(w->grilla_ventas()->indiceDatos(w->datos()->recNo(), 0));
        QTest::keyClick(w->grilla_ventas(), Qt::Key_Return);
        QCOMPARE(fdm->articulo_seleccionado, QStringLiteral("A000002"));
        QTRY_VERIFY(vivo.isNull() || !w->isVisible());
        delete vivo.data();
        fdm->articulo_seleccionado.clear();

        // Without picker mode Enter opens the detail of the row, handing the article and the range.
        fdmter->nit_seleccionado = QString::fromLatin1(kNit);
        auto *v = new Tfvtasxarticli;
        v->show();
        QVERIFY(!v->boton(QStringLiteral("Seleccionar"))->isVisible());
        v->desde()->setDate(QDate(2020, 5, 1));
        v->hasta()->setDate(QDate(2020, 5, 31));
        v->Actualizar();
        QVERIFY(v->datos()->locate(QStringLiteral("ARTICULO"), QStringLiteral("A000001")));
        v->grilla_ventas()->setCurrentIndex(v->grilla_ventas()->indiceDatos(v->datos()->recNo(), 0));
        v->Detalle();
        Tfdetallevtas *d = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<Tfdetallevtas *>(t)) d = x;
        QVERIFY(d);
        QCOMPARE(d->articulo(), QStringLiteral("A000001"));
        QCOMPARE(d->nit(), QString::fromLatin1(kNit));
        QCOMPARE(d->desde()->date(), QDate(2020, 5, 1));
        QCOMPARE(d->datos()->recordCount(), 3); // two invoices and the return; not the annulled one
        QCOMPARE(d->grilla_detalle()->suma(QStringLiteral("CANTIDAD")), 6.0);
        QVERIFY(fdm->articulo_seleccionado.isEmpty());
        delete d;
        delete v;
    }

    // A user bound to a branch sees no branch box and only that branch's sales.
    void usuario_con_agencia()
    {
        const int antes = fdm->sucursal;
        fdm->sucursal = 1;
        fdmter->nit_seleccionado = QString::fromLatin1(kNit);
        auto *w = new Tfvtasxarticli;
        w->show();
        QVERIFY(!w->agencias()->isVisible());
        QCOMPARE(w->sucursal(), 1);
        w->desde()->setDate(QDate(2020, 5, 1));
        w->hasta()->setDate(QDate(2020, 5, 31));
        w->Actualizar();
        QCOMPARE(w->datos()->recordCount(), 1);
        delete w;
        fdm->sucursal = antes;
    }

    // An invoice line opens the invoice consult, any other kind the sales-return consult, each
    // with the document's id in its kind's slot.
    void documento_de_la_linea_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("tipodoc");
        QTest::addColumn<QString>("clase");
        QTest::newRow("factura") << "FACTVENT" << 31 << "Tfconsfactventa";
        QTest::newRow("devolución") << "DEVOLCLI" << 33 << "Tfconsdevolucion";
        QTest::newRow("otro tipo") << "REMISION" << 33 << "Tfconsdevolucion";
    }
    void documento_de_la_linea()
    {
        QFETCH(QString, tipo);
        QFETCH(int, tipodoc);
        QCOMPARE(VentasArticulo::tipo_documento(tipo), tipodoc);
        QFETCH(QString, clase);
        QCOMPARE(VentasArticulo::abra(tipo, 9201), clase);
        QCOMPARE(TipoDocumento::tome_id(tipodoc), QStringLiteral("9201"));
    }

    // F4 on the detail's return line hands the return's id to the sales-return consult.
    void detalle_abre_devolucion()
    {
        fdm->articulo_seleccionado = QStringLiteral("A000001");
        fdmter->nit_consulta = QString::fromLatin1(kNit);
        fdm->fecha_inicial_consulta = QStringLiteral("2020/05/01");
        fdm->fecha_final_consulta = QStringLiteral("2020/05/31");
        auto *d = new Tfdetallevtas;
        d->show();
        QVERIFY(d->datos()->locate(QStringLiteral("TIPO"), QStringLiteral("DEVOLCLI")));
        d->grilla_detalle()->setCurrentIndex(d->grilla_detalle()->indiceDatos(d->datos()->recNo(), 0));
        QCOMPARE(d->Consultar(), QStringLiteral("Tfconsdevolucion"));
        // The consult took the return's id from the hand-over and opened it.
        Tfconsdevolucion *c = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *x = qobject_cast<Tfconsdevolucion *>(w)) c = x;
        QVERIFY(c);
        QVERIFY(c->abierta());
        QCOMPARE(TipoDocumento::tome_id(33), QString());
        delete c;
        QCOMPARE(fdmter->nit_consulta, QString::fromLatin1(kNit)); // kept for the next detail
        delete d;
    }

    // The line discount reads as a rate: its figure followed by "%".
    void detalle_descuento_en_porcentaje()
    {
        fdm->articulo_seleccionado = QStringLiteral("A000002");
        fdmter->nit_consulta = QString::fromLatin1(kNit);
        fdm->fecha_inicial_consulta = QStringLiteral("2020/05/01");
        fdm->fecha_final_consulta = QStringLiteral("2020/05/31");
        Tfdetallevtas d;
        QCOMPARE(d.datos()->recordCount(), 1);
        QAbstractItemModel *m = d.grilla_detalle()->model();
        int col = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("%Dto")) col = c;
        QVERIFY(col >= 0);
        QCOMPARE(m->index(0, col).data().toString(), QStringLiteral("10%"));
    }
};

QTEST_MAIN(TstVentasArticulo)
#include "tst_ventasarticulo.moc"
