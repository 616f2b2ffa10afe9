// The production windows offscreen: the menu opens the orders window, the capture explodes a
// typed product and saves with F2, the view opens the saved order within its limits, and the
// search lists it and refuses to close it without receipts.

#include "tests/support/entorno.h"
#include "platform/dbgrid.h"
#include "production/dmpro.h"
#include "production/ui/buscordenpro.h"
#include "production/ui/edtproduccion.h"
#include "production/ui/mnuproduc.h"
#include "production/ui/produccion.h"
#include "shell/principal.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class TstVentanaProduccion : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmpro> pro;

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    static void digite(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        emit e->editingFinished();
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        pro = std::make_unique<Tfdmpro>();
        env->companySql("INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_CANT, ARPR_UNIDAD) "
                        "VALUES ('A000001', 1, 'A000003', 2, (SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = 'A000003'))");
        env->companySql("INSERT INTO PRODUCTO_MONTAJE VALUES ('A000001', 1, 'CORTE', 20)");
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase()
    {
        pro.reset();
        cierre_entorno();
    }

    void menuOpensTheOrders()
    {
        Tfmnuproduc m;
        m.show();
        QCOMPARE(m.size(), QSize(174, 145));
        m.ordenes()->click();
        QPointer<QWidget> w;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QStringLiteral("Tfproduccion")) w = t;
        QVERIFY(w);
        QVERIFY(m.isVisible()); // the menu stays open
        delete w;
        // Esc closes the menu.
        QTest::keyClick(&m, Qt::Key_Escape);
        QVERIFY(!m.isVisible());
    }

    void captureExplodesAndSaves()
    {
        Tfproduccion w;
        w.resize(1100, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.cerrando());
        digite(w.producto(), "A000001");
        QCOMPARE(w.produccion().doc.num_lineas(), 1);
        digite(w.cantidad(), "3");
        QCOMPARE(w.produccion().doc.linea(0).value("PODE_CANT").toDouble(), 6.0);
        // Letters are no quantity: refused, the order keeps its quantity.
        limpie_dialogos();
        digite(w.cantidad(), "3x");
        QVERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(w.produccion().valor("PROR_CANT").toDouble(), 3.0);
        // The routing box.
        for (QPushButton *b : w.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Montaje")) b->click();
        QVERIFY(w.caja_montaje()->isVisible());
        QCOMPARE(w.produccion().doc.filas_anexo().size(), 1);
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(!w.caja_montaje()->isVisible());
        const QString numero = w.numero()->text();
        limpie_dialogos();
        QTest::keyClick(&w, Qt::Key_F2);
        const int id = uno("SELECT MAX(PROR_ID) FROM PRODUCCION_ORDEN").toInt();
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        QCOMPARE(uno("SELECT PROR_NUMERO FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toString(), numero);
        QCOMPARE(pro->id_orden_impr, QString::number(id));
        QCOMPARE(w.produccion().doc.num_lineas(), 0);
        QVERIFY(w.producto()->text().isEmpty());
        QVERIFY(w.numero()->text() != numero);
        foto(&w, "produccion.png");
    }

    void viewKeepsAPostedOrder()
    {
        const int id = uno("SELECT MAX(PROR_ID) FROM PRODUCCION_ORDEN").toInt();
        QVERIFY(id > 0);
        fdminv->id_produccion() = QString::number(id);
        Tfedtproduccion v;
        v.show();
        QVERIFY(!v.cerrando());
        QVERIFY(fdminv->id_produccion().isEmpty());
        QVERIFY(v.auditoria()->text().startsWith(QStringLiteral("Registro: ")));
        QVERIFY(v.cantidad()->isReadOnly()); // posted at its save
        QVERIFY(v.producto()->isReadOnly());
        QVERIFY(!v.anulado()->isVisible());
        foto(&v, "edtproduccion.png");

        // An unknown order: the message and the window closes.
        fdminv->id_produccion() = QStringLiteral("999999");
        limpie_dialogos();
        Tfedtproduccion x;
        QVERIFY(x.cerrando());
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("No se encontró la orden de producción registrada.")});
    }

    void searchListsAndRefusesTheClosing()
    {
        Tfbuscordenpro b;
        b.show();
        QVERIFY(b.produccion().lista.recordCount() >= 1);
        QCOMPARE(b.produccion().lista.text("PROR_ESTADO"), QStringLiteral("A"));
        limpie_dialogos();
        QTest::keyClick(b.grilla(), Qt::Key_F9);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe ingresar antes al menos una entrada de producto.")});
        foto(&b, "buscordenpro.png");
    }
};

QTEST_MAIN(TstVentanaProduccion)
#include "tst_ventanaproduccion.moc"
