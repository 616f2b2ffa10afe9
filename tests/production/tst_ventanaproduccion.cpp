// The production windows offscreen: the menu opens the orders window, the capture explodes a
// typed product and saves with F2, the view opens the saved order within its limits, and the
// search lists it and refuses to close it without receipts.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "production/dmpro.h"
#include "production/ui/buscordenpro.h"
#include "production/ui/edtproduccion.h"
#include "production/ui/imprproduccion.h"
#include "printing/sistemareporte.h"
#include "production/ui/mnuproduc.h"
#include "production/ui/produccion.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QtTest>

// Runs the production windows against one demo company whose data the slots share and build on. Qt
// Test calls the private slots in declaration order, and that order matters:
// captureExplodesAndSaves stores an order, and the view, search and print tests then rely on it,
// two of them finding it as the highest PROR_ID. Windows receive their order through id fields on
// the data modules, filled just before construction and found empty afterwards. Dialogs are
// recorded instead of answered by hand, and init clears that record before each slot so that exact
// message lists can be compared.
class TstVentanaProduccion : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmpro> pro;

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    // Replaces the field's content as a user would: selecting all first makes the keys overwrite
    // the old text instead of adding to it. Typing alone does not emit editingFinished, so it is
    // emitted by hand to make the window process the value.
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
        // One unit of A000001 takes 2 of A000003, in the component's own unit; the capture test's
        // quantities follow from this row.
        env->companySql("INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_CANT, ARPR_UNIDAD) "
                        "VALUES ('A000001', 1, 'A000003', 2, (SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = 'A000003'))");
        // The single routing row: the capture test counts it in the routing box and the print test
        // looks for its CORTE text.
        env->companySql("INSERT INTO PRODUCTO_MONTAJE VALUES ('A000001', 1, 'CORTE', 20)");
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase()
    {
        // The module is released while the environment it was created in still stands.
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
        // The menu hands back no pointer, so the opened window is looked up by object name among
        // the top-level widgets.
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QStringLiteral("Tfproduccion")) w = t;
        QVERIFY(w);
        QVERIFY(m.isVisible()); // the menu stays open
        // Deleted explicitly, as nothing in this test closes the window; the QPointer would be
        // null had it already gone.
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
        // 3 units ordered at 2 components each give 6.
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
        for (QPushButton *b : w.caja_montaje()->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("F5:Continua")) b->click();
        QVERIFY(!w.caja_montaje()->isVisible());
        // Read before saving, because a successful save moves the window on to another number.
        const QString numero = w.numero()->text();
        limpie_dialogos();
        // The print dialog and the posting review are not shown here: what opens is recorded.
        QStringList abiertas;
        // Both hooks are shared by the whole program, so their values are kept and put back right
        // after the save. No check stands in between: a failing QVERIFY returns from the slot at
        // once and would leave an opener that refers to the dead local list.
        const auto opener = WindowRegistry::opener();
        const auto revisar = Tcontabilizacion::revisar;
        WindowRegistry::opener() = [&](const QString &c, WindowRegistry::Mode) {
            // The comma operator records the entry first and then returns true, telling the caller
            // that the window opened. The id is read at the moment of opening, so order 12 would
            // be recorded as "Tfimprproduccion 12".
            return abiertas << c + QLatin1Char(' ') + TipoDocumento::tome_id(19), true;
        };
        Tcontabilizacion::revisar = nullptr;
        const bool grabada = w.grabar();
        WindowRegistry::opener() = opener;
        Tcontabilizacion::revisar = revisar;
        QVERIFY(grabada);
        // With no saved order MAX yields NULL, which toInt turns into 0, so the next check fails
        // and shows the recorded messages.
        const int id = uno("SELECT MAX(PROR_ID) FROM PRODUCCION_ORDEN").toInt();
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        // The saved order reaches its print through the kind's slot.
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimprproduccion ") + QString::number(id)});
        QCOMPARE(uno("SELECT PROR_NUMERO FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toString(), numero);
        // After the save the window is empty and ready for the next order.
        QCOMPARE(w.produccion().doc.num_lineas(), 0);
        QVERIFY(w.producto()->text().isEmpty());
        QVERIFY(w.numero()->text() != numero);
        foto(&w, "produccion.png");
    }

    void viewKeepsAPostedOrder()
    {
        const int id = uno("SELECT MAX(PROR_ID) FROM PRODUCCION_ORDEN").toInt();
        QVERIFY(id > 0);
        // The id must be set before the view is constructed, since the constructor takes it and
        // leaves the field empty.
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
        // The constructor alone reports the missing order and marks the window as closing; it is
        // never shown here.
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
        const int estado = 9; // "Estado"
        auto *d = qobject_cast<QStyledItemDelegate *>(b.grilla()->itemDelegateForColumn(estado));
        QVERIFY(d);
        // The list keeps the stored code "A"; only the column's delegate turns it into the word
        // shown.
        QCOMPARE(d->displayText("A", QLocale()), QStringLiteral("Activa"));
        limpie_dialogos();
        // The refusal depends on the order having no receipts, so this must run before printToPdf,
        // which inserts the first one.
        QTest::keyClick(b.grilla(), Qt::Key_F9);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe ingresar antes al menos una entrada de producto.")});
        foto(&b, "buscordenpro.png");
    }

    // F2 of the print dialog through the print options: a PDF with the header, the components,
    // the routing and the receipts, in sequence, and no printer.
    void printToPdf()
    {
        const int id = uno("SELECT MAX(PROR_ID) FROM PRODUCCION_ORDEN").toInt();
        QVERIFY(id > 0);
        // The same id ties the receipt's header to its detail row.
        const int recibo = uno("SELECT ID FROM CAMBIE_ID_PRODENT").toInt();
        env->companySql("INSERT INTO PRODUCCION_ENTRADA_ENC (PRDE_ID, PRDE_PREF, PRDE_NUMERO, PROR_ID, PRDE_FECHA) "
                        "VALUES (?, 'EP00', '000001', ?, ?)",
                        {recibo, id, dm->hoy()});
        env->companySql("INSERT INTO PRODUCCION_ENTRADA_DET (PRDE_ID, PREN_ITEM, ARTI_COD, PREN_CANTOK, PREN_UNIDAD) "
                        "VALUES (?, 1, 'A000001', 2, 'UND')",
                        {recibo});
        const QString pdf = env->root() + QStringLiteral("/orden.pdf");
        auto previo = SistemaReporte::dialogo_configuracion;
        // Stands in for the options dialog: it directs the output to a PDF file and returns true,
        // as if the user had accepted. The path is captured by value.
        SistemaReporte::dialogo_configuracion = [pdf](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Archivo;
            s.aplique_archivo(pdf, s.formato_pdf());
            return true;
        };
        pro->id_orden_impr = QString::number(id);
        Tfimprordproduccion d;
        QCOMPARE(d.impresion().informe(), QStringLiteral("ProduccionE"));
        QVERIFY(pro->id_orden_impr.isEmpty());
        d.show();
        QTest::keyClick(&d, Qt::Key_F2);
        SistemaReporte::dialogo_configuracion = previo;
        QVERIFY2(QFile::exists(pdf), qPrintable(dialogs->texts().join('|')));
        QProcess p;
        // Needs the pdftotext program on the search path; if it cannot start, waitForFinished
        // returns false and the test fails. The final "-" sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        // The receipt appears as prefix and number joined: EP00 and 000001 give EP00000001.
        for (const char *s : {"Orden de producción", "No. OP00", "A000003", "CORTE", "Entradas de producto", "EP00000001"})
            QVERIFY2(texto.contains(QString::fromUtf8(s)), qPrintable(texto.left(1500)));
        // The loop above has already proved both texts present; otherwise a missing CORTE would
        // give -1 and pass this comparison.
        QVERIFY(texto.indexOf(QStringLiteral("CORTE")) < texto.indexOf(QStringLiteral("Entradas de producto")));
    }
};

// Supplies main with a QApplication, which the widgets need; the moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstVentanaProduccion)
#include "tst_ventanaproduccion.moc"
