// Sales budgets and targets on the demo company: the month's wrap, the budget copy that waits
// for F2 and writes the removal and the copies together, a refused save that keeps the window
// and its rows, the history's dropped rows and the targets suggested from past sales.

#include "tests/support/entorno.h"
#include "parties/dmter.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "printing/sistemareporte.h"
#include "salesforce/presupuesto.h"
#include "salesforce/rngmetaventas.h"
#include "salesforce/ui/rngmetaventas.h"
#include "platform/campodigitado.h"
#include "salesforce/ui/metasventas.h"
#include "salesforce/ui/nvopresup.h"
#include "shell/catalogo.h"
#include "shell/ui/catalogos.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>
#include <memory>

class TstPresupuesto : public QObject, public EntornoDemo
{
    Q_OBJECT
    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    int filas_mes(int anio, int mes)
    {
        return uno(QStringLiteral("SELECT COUNT(*) FROM PRESUPUESTO_VENTAS WHERE PRVE_ANO = ? AND PRVE_MES = ?"), {anio, mes}).toInt();
    }
    static void fila(CatalogoGrilla &g, const QVariantMap &v)
    {
        g.nuevo();
        g.ds().edit();
        for (auto it = v.begin(); it != v.end(); ++it) g.ds().setValue(it.key(), it.value());
        g.ds().post();
    }

private slots:
    void initTestCase()
    {
        abra_entorno(5);
        const char *p = "INSERT INTO PRESUPUESTO_VENTAS (VEND_COD, PRVE_ANO, PRVE_MES, PRVE_VENTA, PRVE_RECAUDO, PRVE_PENDIENTE) "
                        "VALUES (?, ?, ?, ?, ?, 7)";
        sql(p, {1, 2024, 12, 1000, 800});
        sql(p, {2, 2024, 12, 2000, 1500});
        sql(p, {1, 2024, 11, 900, 700});
    }
    void cleanupTestCase() { cierre_entorno(); }
    void init() { limpie_dialogos(); }

    void meses()
    {
        QCOMPARE(Presupuesto::mes_anterior(2025, 1), qMakePair(2024, 12));
        QCOMPARE(Presupuesto::mes_siguiente(2024, 12), qMakePair(2025, 1));
        QCOMPARE(Presupuesto::mes_anterior(2025, 7), qMakePair(2025, 6));
        QCOMPARE(Presupuesto::meses().value(0), QStringLiteral("Enero"));
        QCOMPARE(Presupuesto::meses().size(), 12);
    }

    // The previous-month button on January 2025 shows December 2024 and its rows.
    void vuelta_de_anio()
    {
        auto *w = new Tfnvopresup;
        w->show();
        w->presupuesto().periodo(2025, 1);
        w->findChild<QPushButton *>(QStringLiteral("mes_anterior"))->click();
        QCOMPARE(w->anio()->value(), 2024);
        QCOMPARE(w->mes()->currentText(), QStringLiteral("Diciembre"));
        QCOMPARE(w->core().ds().recordCount(), 2);
        // A new row takes the shown period and pending 0.
        w->core().nuevo();
        QCOMPARE(w->core().ds().value(QStringLiteral("PRVE_ANO")).toInt(), 2024);
        QCOMPARE(w->core().ds().value(QStringLiteral("PRVE_MES")).toInt(), 12);
        QCOMPARE(w->core().ds().value(QStringLiteral("PRVE_PENDIENTE")).toDouble(), 0.0);
        w->Salir();
        delete w;
    }

    // Copying onto a month with rows asks first: No changes nothing; Yes replaces the rows in the
    // window only, and F2 writes the removal and the copies in one transaction.
    void copia()
    {
        auto *w = new Tfnvopresup;
        QPointer<Tfnvopresup> vivo(w);
        w->show();
        w->presupuesto().periodo(2024, 12);
        QTest::keyClick(w, Qt::Key_F5);
        QVERIFY(w->panel_copia()->isVisible());
        QCOMPARE(w->anio_copia()->value(), 2024);
        w->mes_copia()->setCurrentIndex(10); // November
        dialogs->answers << DialogService::No;
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Se borrará el presupuesto previamente digitado para este mes. Continuar?"));
        QCOMPARE(w->core().ds().recordCount(), 2);
        QVERIFY(!w->core().pendiente());
        QCOMPARE(filas_mes(2024, 12), 2);

        dialogs->answers << DialogService::Yes;
        QTest::keyClick(w, Qt::Key_F2);
        QVERIFY(!w->panel_copia()->isVisible());
        QCOMPARE(w->core().ds().recordCount(), 1);
        QCOMPARE(filas_mes(2024, 12), 2); // nothing written before F2
        QTest::keyClick(w, Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull() || !w->isVisible());
        QCOMPARE(filas_mes(2024, 12), 1);
        QCOMPARE(uno(QStringLiteral("SELECT PRVE_VENTA FROM PRESUPUESTO_VENTAS WHERE VEND_COD = 1 AND PRVE_ANO = 2024 AND PRVE_MES = 12")).toDouble(), 900.0);
        QCOMPARE(uno(QStringLiteral("SELECT PRVE_PENDIENTE FROM PRESUPUESTO_VENTAS WHERE VEND_COD = 1 AND PRVE_ANO = 2024 AND PRVE_MES = 12")).toDouble(), 0.0);
        delete vivo.data();
    }

    // A save the database refuses keeps the window open with every row, and writes nothing.
    void grabacion_rechazada()
    {
        auto *w = new Tfnvopresup;
        QPointer<Tfnvopresup> vivo(w);
        w->show();
        w->presupuesto().periodo(2024, 11);
        fila(w->core(), {{"VEND_COD", 2}, {"PRVE_VENTA", 5000}});
        fila(w->core(), {{"VEND_COD", 99999}, {"PRVE_VENTA", 10}}); // no such salesperson
        QTest::keyClick(w, Qt::Key_F2);
        QVERIFY(!vivo.isNull() && w->isVisible());
        QVERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(w->core().ds().recordCount(), 3);
        QCOMPARE(filas_mes(2024, 11), 1);
        w->Salir();
        delete vivo.data();
    }

    // A history row without its month's sales is dropped; the others are saved.
    void historico()
    {
        std::unique_ptr<CatalogoGrilla> h(historico_ventas());
        h->lea();
        fila(*h, {{"HIVE_ANO", 2024}, {"HIVE_MES", 5}, {"SUCU_ID", 1}, {"HIVE_VENTA", 12345.5}});
        fila(*h, {{"HIVE_ANO", 2024}, {"HIVE_MES", 6}, {"SUCU_ID", 1}});
        QVERIFY(h->grabe());
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM HISTORICO_VENTAS")).toInt(), 1);
        QCOMPARE(uno(QStringLiteral("SELECT HIVE_VENTA FROM HISTORICO_VENTAS WHERE HIVE_MES = 5")).toDouble(), 12345.5);
    }

    // The history window names each row's branch and shows the month's sales with separators; the
    // budget's salesperson cell keeps the code while its list names each salesperson.
    void historicoYPresupuestoVentanas()
    {
        sql("INSERT INTO HISTORICO_VENTAS (HIVE_ANO, HIVE_MES, SUCU_ID, HIVE_VENTA) VALUES (2023, 4, 1, 1234567.5)");
        auto *h = new Tfhistoventas;
        QPointer<Tfhistoventas> hv(h);
        h->show();
        QTableView *g = h->grilla();
        QAbstractItemModel *m = g->model();
        int fila = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data(Qt::EditRole).toInt() == 2023 && m->index(r, 1).data(Qt::EditRole).toInt() == 4) fila = r;
        QVERIFY(fila >= 0);
        auto *agencia = dynamic_cast<DelegadoCodigos *>(g->itemDelegateForColumn(2));
        QVERIFY(agencia);
        QCOMPARE(agencia->texto(m->index(fila, 2)), QStringLiteral("MEDELLIN CENTRO"));
        QCOMPARE(m->index(fila, 3).data().toString(), QStringLiteral("1,234,567.50"));
        delete hv.data();
        sql("DELETE FROM HISTORICO_VENTAS WHERE HIVE_ANO = 2023");

        auto *w = new Tfnvopresup;
        QPointer<Tfnvopresup> vivo(w);
        w->show();
        auto *vend = dynamic_cast<DelegadoCodigos *>(w->grilla()->itemDelegateForColumn(0));
        QVERIFY(vend);
        const QModelIndex celda = w->grilla()->model()->index(0, 0);
        std::unique_ptr<QWidget> editor(vend->createEditor(w->grilla()->viewport(), {}, celda));
        auto *c = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(c && c->count() > 1);
        const QString nombre = uno(QStringLiteral("SELECT VEND_NOMBRE FROM VENDEDORES WHERE VEND_COD = ?"), {c->itemData(1)}).toString().trimmed();
        QCOMPARE(c->itemText(1), c->itemData(1).toString() + QLatin1Char(' ') + nombre);
        editor.reset();
        delete vivo.data();
    }

    // The suggestion with the base "Año anterior" and growth 10 passes "A" and 10 and gives every
    // new row the salesperson's first commission percentage; F2 stores the month's targets.
    void sugerencia()
    {
        sql("INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO, FACT_FECHA, TERC_NIT, VEND_COD, BODE_COD, FACT_SUBTOTAL) "
            "VALUES (9301, 'TM', '00000001', '2024-03-05', '900123456', 2, '01', 3100)");
        sql("INSERT INTO COMISIONES (VEND_COD, COMI_ID, COMI_PORC) VALUES (2, 1, 3)");
        sql("INSERT INTO COMISIONES (VEND_COD, COMI_ID, COMI_PORC) VALUES (2, 2, 5)");
        fdmter->codigo_vendedor = QStringLiteral("2");
        auto *w = new Tfmetasventas;
        QPointer<Tfmetasventas> vivo(w);
        w->show();
        QCOMPARE(w->metas().vendedor(), 2);
        w->metas().periodo(2025, 3);
        QTest::keyClick(w, Qt::Key_F6);
        QVERIFY(w->panel_calculo()->isVisible());
        QCOMPARE(w->base()->currentIndex(), -1);
        QCOMPARE(w->crecimiento()->text(), QStringLiteral("0"));
        w->base()->setCurrentIndex(w->base()->findData(QStringLiteral("A")));
        w->crecimiento()->setText(QStringLiteral("10"));
        QVERIFY(w->Sugerir());
        QVERIFY(!w->panel_calculo()->isVisible());
        ClientDataSet &ds = w->core().ds();
        QCOMPARE(ds.recordCount(), 31);
        for (ds.first(); !ds.eof(); ds.next()) {
            QCOMPARE(ds.value(QStringLiteral("VEME_META")).toDouble(), 110.0); // 3100 and 10 % over 31 days
            QCOMPARE(ds.value(QStringLiteral("VEME_COMIPOR")).toDouble(), 3.0);
            QCOMPARE(ds.value(QStringLiteral("VEND_ID")).toInt(), 2);
        }
        QCOMPARE(w->grilla()->model()->rowCount(), 31);
        QTest::keyClick(w, Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull() || !w->isVisible());
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR_META WHERE VEND_ID = 2 AND VEME_FECHA BETWEEN '2025-03-01' AND '2025-03-31'")).toInt(), 31);
        delete vivo.data();
    }

    // The fulfilment report: an empty salesperson range is 0 .. 999999 and builds the default
    // title; an empty "to" takes the "from".
    void informe_metas_rango()
    {
        RangoMetasVentas d;
        EstadoRango e;
        e.fechaIni = QDate(2025, 3, 1);
        e.fechaFin = QDate(2025, 3, 31);
        QCOMPARE(d.sentencia(e).comoTexto(), QStringLiteral("select * from rep_metas_ventas(0,999999,'2025/03/01','2025/03/31',0)"));
        QCOMPARE(d.titulo(e), QStringLiteral(" Vendedores:0...999999 Fechas:2025/03/01...2025/03/31"));
        e.vendIni = {QStringLiteral("2"), QStringLiteral("2")};
        e.agencia = 3;
        QCOMPARE(d.sentencia(e).comoTexto(), QStringLiteral("select * from rep_metas_ventas(2,2,'2025/03/01','2025/03/31',3)"));
        QCOMPARE(vendedor_bloqueado(QStringLiteral("SI"), QStringLiteral("0")), QString());
        QCOMPARE(vendedor_bloqueado(QStringLiteral("SI"), QStringLiteral(" ")), QString());
        QCOMPARE(vendedor_bloqueado(QStringLiteral("NO"), QStringLiteral("2")), QString());
        QCOMPARE(vendedor_bloqueado(QStringLiteral("SI"), QStringLiteral("2")), QStringLiteral("2"));
    }

    // From the targets window F12 opens the report; a range with no targets says so and closes;
    // F2 prints the month's targets through the print options to a PDF with no printer; F4
    // exports them to a workbook.
    void informe_metas()
    {
        sql("DELETE FROM VENDEDOR_META WHERE VEND_ID = 2");
        for (int d = 1; d <= 3; ++d)
            sql("INSERT INTO VENDEDOR_META (VEND_ID, VEME_FECHA, VEME_META, VEME_COMIPOR) VALUES (2, ?, 100, 3)",
                {QDate(2025, 3, d)});
        fdmter->codigo_vendedor = QStringLiteral("2");
        auto *m = new Tfmetasventas;
        m->show();
        QTest::keyClick(m, Qt::Key_F12);
        QPointer<Tfrngmetaventas> w = m->findChild<Tfrngmetaventas *>();
        if (!w)
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *r = qobject_cast<Tfrngmetaventas *>(t)) w = r;
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Cumplimiento metas de ventas"));
        auto *desde = w->findChild<QComboBox *>(QStringLiteral("VendIni"));
        auto *hasta = w->findChild<QComboBox *>(QStringLiteral("VendFin"));
        QVERIFY(desde && hasta && desde->isEnabled());
        const int i = desde->findData(QStringLiteral("2"));
        QVERIFY(i > 0);
        desde->setCurrentIndex(i);
        QCOMPARE(hasta->currentIndex(), i); // the empty "to" takes the "from"

        // No targets in the range.
        w->ponga_fecha_inicial(QDate(2030, 1, 1));
        w->ponga_fecha_final(QDate(2030, 1, 31));
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No hay datos que cumplan con los rangos indicados.")});
        QTRY_VERIFY(!w);
        limpie_dialogos();

        // Printed to a PDF from the print options.
        const QString pdf = env->root() + QStringLiteral("/metas.pdf");
        auto previo = SistemaReporte::dialogo_configuracion;
        SistemaReporte::dialogo_configuracion = [pdf](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Archivo;
            s.aplique_archivo(pdf, s.formato_pdf());
            return true;
        };
        w = new Tfrngmetaventas;
        w->show();
        w->findChild<QComboBox *>(QStringLiteral("VendIni"))->setCurrentIndex(i);
        w->ponga_fecha_inicial(QDate(2025, 3, 1));
        w->ponga_fecha_final(QDate(2025, 3, 31));
        QTest::keyClick(w, Qt::Key_F2);
        SistemaReporte::dialogo_configuracion = previo;
        QVERIFY2(QFile::exists(pdf), qPrintable(dialogs->texts().join('|')));
        QTRY_VERIFY(!w);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains(QStringLiteral("Cumplimiento metas de ventas")), qPrintable(texto.left(1000)));
        QVERIFY2(texto.contains(QStringLiteral("Vendedores:2...2 Fechas:2025/03/01...2025/03/31")), qPrintable(texto.left(1000)));
        QVERIFY(texto.contains(QStringLiteral("300.00")) || texto.contains(QStringLiteral("300,00"))); // the salesperson's total target

        // Exported to a workbook: every row of the procedure in the sheet "Sheet1".
        const QString base = env->root() + QStringLiteral("/MetaVentas");
        dialogs->fileAnswers = {base};
        dialogs->filterAnswers = {QStringLiteral("Libro de Microsoft Excel (*.xlsx)")};
        w = new Tfrngmetaventas;
        w->show();
        w->ponga_fecha_inicial(QDate(2025, 3, 1));
        w->ponga_fecha_final(QDate(2025, 3, 31));
        QTest::keyClick(w, Qt::Key_F4);
        QVERIFY2(QFile::exists(base + QStringLiteral(".xlsx")), qPrintable(dialogs->texts().join('|')));
        QTRY_VERIFY(!w);
        QProcess u;
        u.start(QStringLiteral("unzip"), {QStringLiteral("-p"), base + QStringLiteral(".xlsx"), QStringLiteral("xl/workbook.xml")});
        QVERIFY(u.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(u.readAllStandardOutput()).contains(QStringLiteral("Sheet1")));
        delete m;
    }

    // With the seller restriction on, a user holding a salesperson reports on that one only; one
    // holding "0" keeps the range editable.
    void informe_metas_vendedor_usuario()
    {
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                  QStringLiteral("VER SOLO DOCUMENTOS DEL VENDEDOR ASIGNADO AL USUARIO EN LAS BUSQUEDAS Y REPORTES POR VENDEDOR"),
                  QStringLiteral("SI"));
        const QString antes = core->codigo_vendedor;
        for (const char *v : {"2", "0"}) {
            core->codigo_vendedor = QLatin1String(v);
            auto *w = new Tfrngmetaventas;
            auto *desde = w->findChild<QComboBox *>(QStringLiteral("VendIni"));
            auto *hasta = w->findChild<QComboBox *>(QStringLiteral("VendFin"));
            const bool fijo = QLatin1String(v) == QLatin1String("2");
            QCOMPARE(desde->isEnabled(), !fijo);
            QCOMPARE(hasta->isEnabled(), !fijo);
            if (fijo) {
                QCOMPARE(desde->currentData().toString(), QStringLiteral("2"));
                QCOMPARE(w->estado().vendFin.clave, QStringLiteral("2"));
            }
            delete w;
        }
        core->codigo_vendedor = antes;
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                  QStringLiteral("VER SOLO DOCUMENTOS DEL VENDEDOR ASIGNADO AL USUARIO EN LAS BUSQUEDAS Y REPORTES POR VENDEDOR"),
                  QStringLiteral("NO"));
    }
};

QTEST_MAIN(TstPresupuesto)
#include "tst_presupuesto.moc"
