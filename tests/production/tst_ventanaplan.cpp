// The production plan windows offscreen: the capture loads a typed order from its field, saves
// with F2 and opens the consolidated plan (recorded, not shown), keeping the saved plan when that
// window was closed without printing and never deleting it on Esc; the consolidated plan lists
// the requirements and F2 opens the print; the print's two options untick each other.

#include "tests/support/entorno.h"
#include "tests/support/modal.h"
#include "invoicing/dmfact.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "production/ui/planproduccion.h"
#include "shell/principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include "stock/dminv.h"
#include "stock/imprinventario.h"
#include <QtTest>

class TstVentanaPlan : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }

private slots:
    void initTestCase()
    {
        abra_entorno(10);
        fact = std::make_unique<Tfdmfact>();
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase()
    {
        fact.reset();
        cierre_entorno();
    }

    void capturaGrabaYConsolida()
    {
        Tfplanproduc w;
        w.resize(1100, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.cerrando());
        w.plan.asigne(QStringLiteral("PLPR_BODDES"), QStringLiteral("01"));
        w.pedido()->setText(QStringLiteral("PDPR000001"));
        emit w.pedido()->editingFinished();
        QCOMPARE(w.plan.doc.num_lineas(), 1);
        emit w.pedido()->editingFinished(); // the same order again: loaded once
        QCOMPARE(w.plan.doc.num_lineas(), 1);

        // The description stands under the lines, with no warehouse or last purchase beside it;
        // "F6:Agotar" and "F7:Sugerir" are buttons as well as keys.
        QCOMPARE(w.columna(QStringLiteral("PLPD_DESC")), -1);
        QStringList rotulos;
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->isVisible()) rotulos << l->text();
        QVERIFY(rotulos.contains(QString::fromUtf8("Artículo:")));
        QVERIFY(!rotulos.contains(QStringLiteral("Bodega:")));
        QVERIFY(!rotulos.contains(QStringLiteral("Ult.Compra:")));
        QVERIFY(!rotulos.contains(QStringLiteral("Ref:")));
        auto *sugerir = w.findChild<QPushButton *>(QStringLiteral("Sugerir"));
        QVERIFY(sugerir && w.findChild<QPushButton *>(QStringLiteral("Agotar")));
        QCOMPARE(sugerir->text(), QStringLiteral("F7:Sugerir"));
        dialogs->answers = {DialogService::No};
        sugerir->click();
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("Perderá los items previamente digitados, Continuar?")});
        QCOMPARE(w.plan.doc.num_lineas(), 1);
        limpie_dialogos();

        // The save waits for the consolidated plan of the saved plan; closed unprinted here.
        QStringList abiertas;
        qint64 consolidado = 0;
        cuando_abra<QWidget>([&](QWidget *m) {
            abiertas << QString::fromLatin1(m->metaObject()->className());
            if (auto *pc = qobject_cast<Tfplanprcons *>(m)) consolidado = pc->plan.id;
        });
        QVERIFY(w.grabar());
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfplanprcons")});
        const qint64 id = w.plan.id();
        QVERIFY(id > 1);
        QVERIFY(w.plan.guardado());
        QCOMPARE(consolidado, id);
        QVERIFY(w.isVisible()); // the consolidated plan was not printed: the plan stays for change
        inv->id_planproduccion() = QString::number(id);

        // The consolidated plan of the saved plan: its rows, and F2 opens the print.
        Tfplanprcons c;
        QCOMPARE(c.plan.id, id);
        QVERIFY(inv->id_planproduccion().isEmpty());
        QCOMPARE(c.grilla()->rowCount(), 4);
        QCOMPARE(c.grilla()->item(0, 0)->text(), QStringLiteral("A000008"));
        abiertas.clear();
        cuando_abra<QWidget>([&](QWidget *m) { abiertas << QString::fromLatin1(m->metaObject()->className()); });
        c.imprima();
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimprplanprod")});
        QVERIFY(TPlanConsolidado::aceptado);
        inv->id_planproduccion().clear();

        // Esc on the saved plan closes without deleting it.
        dialogs->answers = {DialogService::Yes};
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(uno("SELECT COUNT(*) FROM PLAN_PRODUCCION WHERE PLPR_ID = ?", {id}).toInt(), 1);
        QCOMPARE(uno("SELECT COUNT(*) FROM PLAN_PRODUCCION_DET WHERE PLPR_ID = ?", {id}).toInt(), 1);
    }

    // The order pick's "Pendientes por facturar" lists the orders not yet carried into an invoice.
    void pendientesPorFacturar()
    {
        Tfbuscpedido w;
        auto *c = w.findChild<QCheckBox *>(QStringLiteral("por_facturar"));
        QVERIFY(c);
        QCOMPARE(c->text(), QStringLiteral("Pendientes por facturar"));
        w.Buscar();
        QVERIFY(w.core().lista.locate(QStringLiteral("PEDI_ID"), 34003)); // invoiced, not planned
        c->setChecked(true);
        QVERIFY(static_cast<TBusquedaPedido &>(w.core()).por_facturar);
        QVERIFY(!w.core().lista.locate(QStringLiteral("PEDI_ID"), 34003));
        QVERIFY(w.core().lista.locate(QStringLiteral("PEDI_ID"), 34051));
        c->setChecked(false);
        QVERIFY(w.core().lista.locate(QStringLiteral("PEDI_ID"), 34003));
    }

    void opcionesDeImpresion()
    {
        inv->id_planproduccion() = QStringLiteral("1");
        Tfimprplanprod w;
        QVERIFY(inv->id_planproduccion().isEmpty()); // taken at opening
        QVERIFY(w.previos()->isChecked());
        QVERIFY(!w.entrega()->isChecked());
        w.entrega()->setChecked(true);
        QVERIFY(!w.previos()->isChecked());
        w.previos()->setChecked(true);
        QVERIFY(!w.entrega()->isChecked());
        // Without the delivery format's layout the window says so and stays for another choice.
        for (const char *tabla : {"FORMATO_DATOS", "FORMATO_LINEAS", "FORMATOS"})
            dm->Velmora.execute(QStringLiteral("DELETE FROM %1 WHERE TIDO_COD = 27 AND PREF_PRE = 'ENTR'").arg(QLatin1String(tabla)));
        QTemporaryDir carpeta;
        w.impresion()->archivo_pdf = carpeta.filePath(QStringLiteral("plan.pdf"));
        w.entrega()->setChecked(true);
        w.imprima(false);
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("No se encontró el formato de impresión.")});
        QCOMPARE(w.result(), int(QDialog::Rejected));
        w.entrega()->setChecked(false);
        w.imprima(false);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // F10 asks for the general layout "0000", which then serves the window's later prints.
        for (const char *tabla : {"FORMATO_DATOS", "FORMATO_LINEAS", "FORMATOS"})
            dm->Velmora.execute(QStringLiteral("DELETE FROM %1 WHERE TIDO_COD = 27 AND PREF_PRE = '0000'").arg(QLatin1String(tabla)));
        inv->id_planproduccion() = QStringLiteral("1");
        Tfimprplanprod g;
        g.impresion()->archivo_pdf = carpeta.filePath(QStringLiteral("plan0000.pdf"));
        limpie_dialogos();
        g.imprima(true);
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("No se encontró el formato de impresión.")});
        g.imprima(false);
        QCOMPARE(dialogs->texts().size(), 2);
        QCOMPARE(g.result(), int(QDialog::Rejected));
    }

    // The plan view: no description column (it stands under the lines), "Registro: " alone with
    // no creation row; F8 and a double click on the quantity show the line article's stock, F9
    // opens the article search on it (nothing of it is left behind), Shift+F6 its extra data.
    void vistaConsultasDeLinea()
    {
        sql("INSERT INTO PLAN_PRODUCCION (PLPR_ID, PLPR_PREF, PLPR_NUMERO, PLPR_FECINI, PLPR_FECFIN, PLPR_CONC, PLPR_ANULADO, "
            "PLPR_BODORI, PLPR_BODDES) VALUES (900, 'PL', '000900', CURRENT_DATE, CURRENT_DATE, 'VISTA', 'N', '01', '01')");
        sql("INSERT INTO PLAN_PRODUCCION_DET (PLPR_ID, PLPD_ITEM, ARTI_COD, PLPD_CODBAR, PLPD_DESC, PLPD_CANT, PLPD_UNIDAD) "
            "VALUES (900, 1, 'A000001', 'A000001', 'PRODUCTO DEL PLAN', 5, 'UND')");
        sql("DELETE FROM AUDITORIA WHERE TIDO_COD = 27 AND AUDI_IDDOC = 900");
        // Stand-ins that record what they were handed and close; they stay registered afterwards.
        static QStringList abiertas;
        abiertas.clear();
        const auto sustituya = [](const QString &clase, std::function<QString()> visto) {
            WindowRegistry::instance().add(clase, [clase, visto](QWidget *parent) -> QWidget * {
                abiertas << clase + QLatin1Char('=') + visto();
                auto *d = new QDialog(parent);
                QTimer::singleShot(0, d, &QDialog::accept);
                return d;
            });
        };
        sustituya(QStringLiteral("TFExistencias"), [] { return fdm->articulo_consulta; });
        sustituya(QStringLiteral("TFBuscarti"), [] { return fdm->articulo_seleccionado; });
        sustituya(QStringLiteral("Tfdatosadicart"), [] { return fdm->articulo_precios; });
        fdminv->id_planproduccion() = QStringLiteral("900");
        Tfedtplanproduc w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.cerrada());
        QStringList titulos;
        for (int c = 0; c < w.grilla()->model()->columnCount(); ++c)
            titulos << w.grilla()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{QString::fromUtf8("Artículo"), "Cantidad", "Unidad", "Observaciones", "Merma", "Peso"}));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("auditoria"))->text(), QStringLiteral("Registro: "));
        // Under the lines: the description and the observation, no other code nor warehouse.
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("articulo"))->isVisible());
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("ref"))->isVisible());
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("bodega_linea"))->isVisible());
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("articulo"))->text(), QStringLiteral("PRODUCTO DEL PLAN"));
        QTest::keyClick(w.grilla(), Qt::Key_F8);
        QTRY_COMPARE(abiertas.value(0), QStringLiteral("TFExistencias=A000001"));
        QTest::keyClick(w.grilla(), Qt::Key_F9);
        QTRY_COMPARE(abiertas.value(1), QStringLiteral("TFBuscarti=A000001"));
        QTRY_COMPARE(dm->articulo_seleccionado, QString());
        QTest::keyClick(w.grilla(), Qt::Key_F6, Qt::ShiftModifier);
        QTRY_COMPARE(abiertas.value(2), QStringLiteral("Tfdatosadicart=A000001"));
        dm->articulo_consulta.clear();
        const QModelIndex cantidad = w.grilla()->model()->index(0, 1);
        const QPoint celda = w.grilla()->visualRect(cantidad).center();
        QTest::mouseClick(w.grilla()->viewport(), Qt::LeftButton, {}, celda); // a double click's first press
        QTest::mouseDClick(w.grilla()->viewport(), Qt::LeftButton, {}, celda);
        QTRY_COMPARE(abiertas.value(3), QStringLiteral("TFExistencias=A000001"));
        QVERIFY(dialogs->texts().isEmpty());
        sql("DELETE FROM PLAN_PRODUCCION WHERE PLPR_ID = 900");
    }

    // Without option 151 the plan search is refused by F4 and by the button beside the number.
    void busquedaSinOpcion()
    {
        principal->es_administrador = false;
        sql("DELETE FROM ACCESO_USUARIO WHERE USER_COD = 'ADMIN'");
        sql("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('ADMIN', 'INVENTARIO', 150, 'S')");
        Tfplanproduc w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QToolButton *boton = nullptr;
        for (QToolButton *b : w.findChildren<QToolButton *>())
            if (b->toolTip() == QString::fromUtf8("Búsqueda Plan de producción")) boton = b;
        QVERIFY(boton);
        QStringList abiertas;
        cuando_abra<QWidget>([&](QWidget *m) { abiertas << QString::fromLatin1(m->metaObject()->className()); });
        const QString rechazo = QString::fromUtf8("Acceso no permitido. comuníquese con el administrador del sistema.");
        limpie_dialogos();
        boton->click();
        QTest::keyClick(w.numero(), Qt::Key_F4);
        QCOMPARE(dialogs->texts(), (QStringList{rechazo, rechazo}));
        QVERIFY(abiertas.isEmpty());
        principal->es_administrador = true;
    }
};

QTEST_MAIN(TstVentanaPlan)
#include "tst_ventanaplan.moc"
