// The production documents' windows offscreen on the demo company: the issue window proposes the
// order's pending materials, keeps itself and its lines when F2 meets a shortage and closes once
// saved; Esc leaves a return only after its question; the receipt's F2 asks to conclude the order
// when its units reach the ordered total.

#include "tests/support/entorno.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "production/ui/produccionent.h"
#include "production/ui/produccionsal.h"
#include "shell/principal.h"
#include "stock/dminv.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QtTest>

class TstVentanaDocsProduccion : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }

    // An active order of `cantidad` A000001 in 01 that takes 2 A000003 a unit.
    int orden(double cantidad)
    {
        const int id = uno("SELECT ID FROM CAMBIE_ID_ORDENPROD").toInt();
        sql("INSERT INTO PRODUCCION_ORDEN (PROR_ID, PREF_PRE, PROR_NUMERO, PROR_FECHA, PROR_PRODUCTO, ARTI_COD, PROR_DESC, "
            "PROR_BODEGA, PROR_CANT, PROR_UNIDAD, PROR_FACTOR, PROR_ESTADO) SELECT ?, 'OP00', ?, ?, ARTI_COD, ARTI_COD, "
            "ARTI_DES, '01', ?, ARTI_UNIDAD, 1, 'A' FROM ARTICULO WHERE ARTI_COD = 'A000001'",
            {id, QStringLiteral("9%1").arg(id, 5, 10, QLatin1Char('0')), dm->hoy(), cantidad});
        sql("INSERT INTO PRODUCCION_ORDEN_DETALLE (PROR_ID, PODE_ITEM, PODE_CODBAR, ARTI_COD, PODE_CANT, PODE_UNIDAD, "
            "PODE_FACTOR, PODE_BODEGA, PODE_COSTO, PODE_TOTAL) SELECT ?, 1, ARTI_COD, ARTI_COD, ?, ARTI_UNIDAD, 1, '01', "
            "1000, ? FROM ARTICULO WHERE ARTI_COD = 'A000003'",
            {id, 2 * cantidad, 2000 * cantidad});
        fdminv->id_produccion() = QString::number(id);
        return id;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        sin_comprobantes_demo(*env);
        // 30 A000003 in 01, enough for one order of 10.
        sql("DELETE FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'A000003'");
        sql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, MVAR_CANT, "
            "MVAR_COSTO, MVAR_COSTONIIF) VALUES ('A000003', '01', ?, 11, 9901, 1, 30, 1000, 1000)",
            {dm->hoy().addDays(-3)});
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        configure("INVENTARIO", "ENSAMBLES", "MAXIMO PORCENTAJE DE EXCESO EN ORDENES DE PRODUCCION", "0");
        configure("PRODUCCION", "ORDENES", "DESCARGAR MATERIA PRIMA AL ABRIR LA ORDEN DE PRODUCCION", "NO");
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void issueRefusedKeepsItsLinesThenSaves()
    {
        const int id = orden(10);
        const QString numero = uno("SELECT PROR_NUMERO FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toString();
        QPointer<QWidget> p = new Tfproduccionsal(TProduccionMaterial::Clase::Salida);
        auto &w = *static_cast<Tfproduccionsal *>(p.data());
        w.setAttribute(Qt::WA_DeleteOnClose);
        w.resize(1100, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.cerrando());
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Salidas de materia prima adicionales"));
        QCOMPARE(w.findChild<QLineEdit *>("orden")->text(), "OP00" + numero);
        QCOMPARE(w.findChild<QLineEdit *>("producto_orden")->text(), QString("A000001"));
        // The pending component is proposed: 20 A000003.
        QCOMPARE(w.material.doc.num_lineas(), 1);
        QCOMPARE(w.material.doc.linea(0).value("ARTI_COD").toString(), QString("A000003"));
        QCOMPARE(w.material.doc.linea(0).value("PRSA_CANT").toDouble(), 20.0);
        // 15 more make 35 against 30 in stock: F2 is refused, the window and both lines stay.
        const ColumnasLinea &c = w.material.reglas.col;
        QVERIFY(w.material.lineas.cargue_linea({{c.codbar, "A000003"}, {c.cantidad, 15.0}}));
        const int antes = uno("SELECT COUNT(*) FROM PRODUCCION_SALIDA_ENC").toInt();
        limpie_dialogos();
        w.grilla()->setFocus();
        QTest::keyClick(w.grilla(), Qt::Key_F2);
        QTest::qWait(50);
        QVERIFY(!dialogs->texts().isEmpty());
        QVERIFY(p && w.isVisible());
        QCOMPARE(w.material.doc.num_lineas(), 2);
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_SALIDA_ENC").toInt(), antes);
        // Without the extra line F2 saves, moves the stock and closes the window.
        w.material.lineas.elimine(1);
        QCOMPARE(w.material.doc.num_lineas(), 1);
        limpie_dialogos();
        QTest::keyClick(w.grilla(), Qt::Key_F2);
        QTRY_VERIFY_WITH_TIMEOUT(!p || !p->isVisible(), 3000); // closed once saved
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_SALIDA_ENC").toInt(), antes + 1);
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_PENDIENTE(?)", {id}).toInt(), 0);
        QCOMPARE(uno("SELECT SUM(MVAR_CANT) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'A000003' AND BODE_COD = '01'")
                     .toDouble(),
                 10.0);
    }

    // Under the lines each kind shows its own captions, and F5 opens no observation box for lines
    // whose observation is only carried (or that have none).
    void footerAndF5OfEachKind_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("obs");
        QTest::addColumn<QStringList>("ocultos");
        const QStringList todos{"Bodega:", "Ult.Compra:", "Ref:"};
        QTest::newRow("dismantling") << "Tfdesensambles" << QString::fromUtf8("Artículo:") << "Obs:"
                                     << QStringList{"Ult.Compra:", "Ref:"};
        QTest::newRow("production order") << "Tfproduccion" << "Componente:" << "Observaciones:" << todos;
        QTest::newRow("issue") << "Tfproduccionsal" << "Componente:" << "Obs:" << todos;
        QTest::newRow("return") << "Tfproducciondev" << "Componente:" << "Obs:" << todos;
    }
    void footerAndF5OfEachKind()
    {
        QFETCH(QString, clase);
        QFETCH(QString, descripcion);
        QFETCH(QString, obs);
        QFETCH(QStringList, ocultos);
        orden(1);
        std::unique_ptr<QWidget> v(WindowRegistry::instance().create(clase));
        auto *w = qobject_cast<TfcapturaDocumento *>(v.get());
        QVERIFY(w);
        w->resize(1100, 650);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The captions under the line grid.
        const int pie = w->grilla()->mapTo(w, QPoint(0, w->grilla()->height())).y();
        QStringList rotulos;
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisible() && l->mapTo(w, QPoint(0, 0)).y() > pie) rotulos << l->text();
        QVERIFY2(rotulos.contains(descripcion), qPrintable(rotulos.join(QLatin1Char('|'))));
        QVERIFY(rotulos.contains(obs));
        for (const QString &r : {QStringLiteral("Bodega:"), QStringLiteral("Ult.Compra:"), QStringLiteral("Ref:")})
            QVERIFY2(rotulos.contains(r) != ocultos.contains(r), qPrintable(r));
        w->grilla()->setFocus();
        QTest::keyClick(w->grilla(), Qt::Key_F5);
        QVERIFY(!w->caja_observaciones()->isVisible());
        dialogs->answers = {DialogService::Yes};
        w->close();
    }

    void returnEscAsksBeforeLeaving()
    {
        // The order's 2 A000003 issued, so part can come back.
        const int id = orden(1);
        {
            TProduccionMaterial s(TProduccionMaterial::Clase::Salida);
            QVERIFY(s.abra(id));
            QVERIFY(s.grabe());
        }
        Tfproduccionsal w(TProduccionMaterial::Clase::Devolucion);
        w.resize(1100, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Devolución materiales de producción"));
        // The lines' popup: the shared entries only (a separator before the print), proposing "OrdenProd".
        QStringList menu;
        for (QAction *a : w.grilla()->popup()->actions()) menu << a->text();
        QCOMPARE(menu, (QStringList{"&Copiar", "Se&lecccionar todo", "", "&Imprimir", QString::fromUtf8("&Guardar selección")}));
        QCOMPARE(w.grilla()->property("nombre_archivo").toString(), QString("OrdenProd"));
        // A return proposes nothing; with a line typed Esc asks first, and No keeps the window.
        QCOMPARE(w.material.doc.num_lineas(), 0);
        const ColumnasLinea &c = w.material.reglas.col;
        QVERIFY(w.material.lineas.cargue_linea({{c.codbar, "A000003"}, {c.cantidad, 1.0}}));
        QCOMPARE(w.material.doc.num_lineas(), 1);
        w.grilla()->setFocus();
        dialogs->answers = {DialogService::No};
        QTest::keyClick(w.grilla(), Qt::Key_Escape);
        QCOMPARE(dialogs->texts(), QStringList{"Si cancela ahora perderá los datos no grabados, continuar?"});
        QVERIFY(w.isVisible());
        QCOMPARE(w.material.doc.num_lineas(), 1);
        // Yes leaves without writing the return.
        dialogs->answers = {DialogService::Yes};
        QTest::keyClick(w.grilla(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_DEVOLUCION WHERE PROR_ID = ?", {id}).toInt(), 0);
    }

    void receiptAsksToConclude()
    {
        const int id = orden(10);
        QPointer<QWidget> p = new Tfproduccionent;
        auto &w = *static_cast<Tfproduccionent *>(p.data());
        w.setAttribute(Qt::WA_DeleteOnClose);
        w.resize(1100, 650);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.cerrando());
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Entradas productos por Ordenes "));
        // 11 of 10 ordered is over the limit: refused at the line.
        const ColumnasLinea &c = w.entrada.reglas.col;
        QVERIFY(!w.entrada.lineas.cargue_linea({{c.cantidad, 11.0}}));
        w.entrada.lineas.cancele();
        QVERIFY(w.entrada.lineas.cargue_linea({{c.cantidad, 10.0}}));
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes};
        w.grilla()->setFocus();
        QTest::keyClick(w.grilla(), Qt::Key_F2);
        QTRY_VERIFY_WITH_TIMEOUT(!p || !p->isVisible(), 3000); // closed once saved
        QVERIFY(dialogs->texts().last().startsWith(
            QString::fromUtf8("Se completó el total de unidades de la orden. Desea concluir la orden ")));
        QCOMPARE(uno("SELECT PROR_ESTADO FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toString(), QString("O"));
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_ENTRADA_ENC WHERE PROR_ID = ?", {id}).toInt(), 1);
    }
};

QTEST_MAIN(TstVentanaDocsProduccion)
#include "tst_ventanadocsproduccion.moc"
