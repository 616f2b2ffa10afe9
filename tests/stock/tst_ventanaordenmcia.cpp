// The inventory order windows offscreen on the demo company: the capture (arrival date, F7's
// database suggestion, the suggested order window's lines), the search in both modes with the
// consolidation handed to a stock entry, the view without posting and with its dispatch button,
// the suggested order window's days and the orders of an article.

#include "tests/support/entorno.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/rounding.h"
#include "platform/windowregistry.h"
#include "purchases/dmcmp.h"
#include "stock/ui/buscordeninv.h"
#include "stock/ui/edtordenmcia.h"
#include "stock/ui/entrada.h"
#include "stock/ui/ordeninvart.h"
#include "stock/ui/ordenmcia.h"
#include "stock/ui/ordensugeridainv.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QMenu>
#include <QtTest>

namespace {
// The windows the save and the view open by name close at once.
class Sustituta : public QDialog
{
public:
    Sustituta(const QString &nombre, QWidget *parent) : QDialog(parent)
    {
        setObjectName(nombre);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};
} // namespace

class TstVentanaOrdenMcia : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcmp> cmp;

    void inserte_orden(int id, const char *numero)
    {
        env->companySql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES, "
                        "ORIN_CONC) VALUES (?, 'OI00', ?, CURRENT_DATE, '04', '01', 'VENTANA')",
                        {id, QString::fromLatin1(numero)});
        env->companySql("INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_CODBAR, ORID_CANT, "
                        "ORID_UNIDAD, ORID_FACTOR, ORIN_COSTO) SELECT ?, 1, ARTI_COD, ARTI_COD, 2, ARTI_UNIDAD, 1, 100 "
                        "FROM ARTICULO WHERE ARTI_COD = 'A000002'",
                        {id});
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10);
        cmp = std::make_unique<Tfdmcmp>();
        WindowRegistry::instance().add(QStringLiteral("Tfimprordeninv"), [](QWidget *p) -> QWidget * {
            return new Sustituta(QStringLiteral("Tfimprordeninv"), p);
        });
        inserte_orden(960, "000960");
        inserte_orden(961, "000961");
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase()
    {
        cmp.reset();
        cierre_entorno();
    }

    void captureArrivalSuggestionAndSave()
    {
        env->companySql("UPDATE OR INSERT INTO ARTICULO_BODEGA (ARTI_COD, BODE_COD, ARBO_MINIMO, ARBO_MAXIMO) "
                        "VALUES ('A000004', '04', 1000000, 1000010) MATCHING (ARTI_COD, BODE_COD)");
        Tfordenmcia w;
        w.resize(1100, 600);
        w.show();
        QVERIFY(!w.cerrando());
        QCOMPARE(w.windowTitle(), QStringLiteral("Ordenes de mercancia"));
        QCOMPARE(w.grilla()->property("nombre_archivo").toString(), QStringLiteral("OrdenMerc"));
        // The lines' popup adds "&Pegar" only.
        QStringList menu;
        for (QAction *a : w.grilla()->popup()->actions()) menu << a->text();
        QCOMPARE(menu, (QStringList{"&Copiar", "&Pegar", "Se&lecccionar todo", "&Imprimir", QString::fromUtf8("&Guardar selección")}));
        QCOMPARE(w.llegada()->date(), dm->hoy().addDays(1));
        w.orden.doc.aplique_prefijo("OI00");
        w.orden.cambie_origen("04");
        w.destino()->setCurrentIndex(w.destino()->findData(QStringLiteral("01")));
        QCOMPARE(w.orden.destino(), QStringLiteral("01"));
        // F7 from the grid: the database suggestion after its question.
        dialogs->answers << DialogService::Yes;
        QApplication::setActiveWindow(&w);
        w.grilla()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
        QVERIFY(dialogs->texts().contains(QStringLiteral("Perderá los items previamente digitados, Continuar?")));
        QVERIFY(w.orden.doc.num_lineas() > 0);
        QVERIFY(columna(w.orden.doc.lineas(), "ARTI_COD").contains(QStringLiteral("A000004")));
        // The suggested order window's lines come in on the next activation.
        cmp->Csugerido = {{QStringLiteral("A000002"), QStringLiteral("04"), 7, QStringLiteral("UND"), 321}};
        cmp->sugerido_listo = true;
        const int n = w.orden.doc.num_lineas();
        w.activacion();
        QCOMPARE(w.orden.doc.num_lineas(), n + 1);
        QCOMPARE(w.orden.doc.linea(n).value("ORID_CANT").toDouble(), 7.0);
        QCOMPARE(w.orden.doc.linea(n).value("ORIN_COSTO").toDouble(), 321.0);
        QVERIFY(!cmp->sugerido_listo);
        // Saved with F2: the print form opens and the next order arrives tomorrow again.
        const bool grabada = w.grabar();
        QVERIFY2(grabada, qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ORDENINVENTARIO_DETALLE D JOIN ORDENES_INVENTARIO O ON "
                                    "O.ORIN_ID = D.ORIN_ID WHERE O.ORIN_BODDES = '01' AND D.ARTI_COD = 'A000002' AND "
                                    "D.ORID_CANT = 7")
                     .toInt(),
                 1);
        QCOMPARE(w.orden.doc.num_lineas(), 0);
        QCOMPARE(w.llegada()->date(), dm->hoy().addDays(1));
        env->companySql("DELETE FROM ARTICULO_BODEGA WHERE ARTI_COD = 'A000004' AND BODE_COD = '04'");
    }

    void searchModesAndConsolidationIntoAnEntry()
    {
        {
            Tfbuscordeninv c;
            QVERIFY(!c.orden().seleccion());
            QVERIFY(!c.findChild<QPushButton *>(QStringLiteral("Consolidar"))->isVisibleTo(&c));
            QVERIFY(!c.findChild<QPushButton *>(QStringLiteral("Selecciona"))->isVisibleTo(&c));
        }
        // An entry asks: the search is its picker; two orders chosen are consolidated for it.
        Tfentrada e;
        e.show();
        QTimer elige;
        QObject::connect(&elige, &QTimer::timeout, [&] {
            auto *b = qobject_cast<Tfbuscordeninv *>(QApplication::activeModalWidget()
                                                          ? QApplication::activeModalWidget()->findChild<Tfbuscordeninv *>()
                                                          : nullptr);
            if (!b && QApplication::activeModalWidget())
                b = qobject_cast<Tfbuscordeninv *>(QApplication::activeModalWidget());
            if (!b) return;
            elige.stop();
            QCOMPARE(b->tipo_destino(), 11);
            QVERIFY(b->orden().seleccion());
            DbGrid *g = b->grilla();
            g->selectionModel()->clearSelection();
            for (int r = 0; r < g->model()->rowCount(); ++r) {
                const qint64 id = b->orden().lista.storedValue(r, b->orden().lista.fieldIndex("ORIN_ID")).toLongLong();
                if (id == 961 || id == 960)
                    g->selectionModel()->select(g->model()->index(r, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            b->Consolidar();
        });
        elige.start(100);
        e.busque_ordenes();
        elige.stop();
        QCOMPARE(columna(e.entrada.doc.lineas(), "ARTI_COD"), QStringList({QStringLiteral("A000002"), QStringLiteral("A000002")}));
        QVERIFY(dm->consolidacion_elegida.isEmpty());
        QVERIFY(!dm->busqueda_documento);
        e.entrada.lineas.elimine_todas();
    }

    void viewHasNoPostingButDispatches()
    {
        inv->orden_elegida() = QStringLiteral("960");
        Tfedtordenmcia v;
        QVERIFY(!v.cerrada());
        QCOMPARE(v.windowTitle(), QString::fromUtf8("Consulta de ordenes de mercancía"));
        QVERIFY(!v.findChild<QPushButton *>(QStringLiteral("Contabilidad"))->isVisibleTo(&v));
        QVERIFY(v.findChild<QPushButton *>(QStringLiteral("Wms"))->isVisibleTo(&v));
        QCOMPARE(v.grilla()->model()->rowCount(), 1);
        QCOMPARE(v.grilla()->property("nombre_archivo").toString(), QStringLiteral("OrdenMerc"));
        QCOMPARE(v.findChild<QPushButton *>(QStringLiteral("Continua"))->text(), QStringLiteral("F5:Continuar"));
        // F11 is a button only; without a service configured the button sends nothing.
        QTest::keyClick(&v, Qt::Key_F11);
        v.Wms();
        QVERIFY(dialogs->shown.isEmpty());
        // An unknown order closes the view with its message.
        inv->orden_elegida() = QStringLiteral("99999");
        Tfedtordenmcia x;
        QVERIFY(x.cerrada());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encuentra la orden solicitada")});
    }

    void suggestedOrderWindowDays()
    {
        art->bodega_existencia = QStringLiteral("01");
        Tfordensugeridainv s;
        s.show();
        QCOMPARE(s.size(), QSize(880, 352));
        QVERIFY(!s.dias()->text().isEmpty());
        // A days value that is not a whole number leaves the list empty; leaving the box says
        // why, naming it, and gives the keyboard back.
        s.dias()->clear();
        QTest::keyClicks(s.dias(), QStringLiteral("x"));
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(!s.core.propuesta.active());
        s.dias()->setFocus();
        emit s.dias()->editingFinished();
        QCoreApplication::processEvents();
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("Días disponibilidad: \"x\" no es un número entero.")});
        dialogs->clear();
        s.dias()->clear();
        QTest::keyClicks(s.dias(), QStringLiteral("3"));
        QVERIFY(s.core.propuesta.active());
        QVERIFY(dialogs->shown.isEmpty());
        // The figures show with thousands separators and at most two decimals.
        QAbstractItemModel *m = s.grilla()->model();
        QVERIFY(m->rowCount() > 0);
        const struct
        {
            int columna;
            const char *campo;
        } cifras[] = {{4, "EXISTENCIA"}, {11, "SUGERIDO"}, {12, "COSTO"}};
        for (const auto &x : cifras)
            QCOMPARE(m->index(0, x.columna).data().toString(),
                     NumberMask::format(s.core.propuesta.storedValue(0, s.core.propuesta.fieldIndex(x.campo)).toDouble(),
                                        QStringLiteral("#,###.##")));
    }

    void ordersOfAnArticle()
    {
        dm->articulo_consulta = QStringLiteral("A000002");
        dm->fecha_corte = dm->hoy().toString(QStringLiteral("yyyy/MM/dd"));
        Tfordeninvart o;
        QVERIFY(dm->articulo_consulta.isEmpty());
        QCOMPARE(o.windowTitle(), QString::fromUtf8("Ordenes por artículo"));
        QVERIFY(o.grilla()->model()->rowCount() >= 2);
        QVERIFY(o.core.lista.locate("ID", 960));
        QCOMPARE(o.core.lista.text("NOMTIPO").trimmed(), QStringLiteral("ORDEN INV"));
        // A title click orders by that column and keeps the article.
        o.core.lea(QStringLiteral("NUMERO"));
        QVERIFY(o.core.lista.recordCount() >= 2);
        QCOMPARE(o.core.articulo, QStringLiteral("A000002"));
        QVERIFY(o.core.lista.locate("ID", 960));
        QCOMPARE(o.core.prepare_documento(), QStringLiteral("Tfedtordenmcia"));
        QCOMPARE(inv->orden_elegida(), QStringLiteral("960"));
        inv->orden_elegida().clear();
    }

    void purchaseOrdersAmongAnArticlesOrders()
    {
        // The demo's purchase order OC0000001 asks 12 of A000001 on 2026/02/01, to no warehouse.
        dm->articulo_consulta = QStringLiteral("A000001");
        dm->fecha_corte = QStringLiteral("2026/02/01");
        Tfordeninvart o;
        QVERIFY(o.core.lista.locate("TIPO", 23));
        QCOMPARE(o.core.lista.text("PREFIJO").trimmed(), QStringLiteral("OC"));
        QCOMPARE(o.core.lista.text("NUMERO").trimmed(), QStringLiteral("0000001"));
        QCOMPARE(o.core.lista.value("CANTIDAD").toDouble(), 12.0);
        QVERIFY(!o.core.lista.text("PROVEEDOR").trimmed().isEmpty());
        QVERIFY(!o.core.lista.text("NOMTIPO").trimmed().isEmpty());
        // Its row opens the purchase-order consult with the order's id in the purchases' slot.
        QCOMPARE(o.core.prepare_documento(), QStringLiteral("Tfconsordencomp"));
        QCOMPARE(dm->id_documento_encontrado(23), QStringLiteral("1"));
        dm->id_documento_slot(23).clear();
        // An annulled order, or one dated after the date, is not listed.
        dm->Velmora.execute(QStringLiteral("UPDATE ORDENES_COMPRA SET ORDC_ANULADO = 'S' WHERE ORDC_ID = 1"));
        o.core.lea();
        QVERIFY(!o.core.lista.locate("TIPO", 23));
        dm->Velmora.execute(QStringLiteral("UPDATE ORDENES_COMPRA SET ORDC_ANULADO = 'N' WHERE ORDC_ID = 1"));
        o.core.fecha = QStringLiteral("2026/01/31");
        o.core.lea();
        QVERIFY(!o.core.lista.locate("TIPO", 23));
    }
};

QTEST_MAIN(TstVentanaOrdenMcia)
#include "tst_ventanaordenmcia.moc"
