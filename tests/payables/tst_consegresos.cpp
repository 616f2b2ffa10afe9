// The disbursement consult window opened through the window registry with its hand-over set, as
// the payables lists open it: the totals and panels of the cheque and the cash disbursement, the
// annulled one, the accounting grid's checks and pickers (never stored), F2 and F11.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "payables/dmcja.h"
#include "payables/ui/consegresos.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/tipodocumento.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class TstConsEgresos : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcja> cja;
    QStringList abiertas;

    std::unique_ptr<Tfconsegresos> abra(int id)
    {
        fdmcja->id_egreso() = QString::number(id);
        auto w = std::unique_ptr<Tfconsegresos>(
            qobject_cast<Tfconsegresos *>(WindowRegistry::instance().create(QStringLiteral("Tfconsegresos"))));
        if (w) w->show();
        return w;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cja = std::make_unique<Tfdmcja>();
        Tcontabilizacion::revisar = nullptr;
        // The windows it opens are only noted, with what they were handed.
        for (const char *clase : {"Tfimpregreso", "Tfedtmovimien", "Tfcuentas", "Tfterceros", "Tfcentros"})
            WindowRegistry::instance().add(QString::fromLatin1(clase), [this, clase](QWidget *) -> QWidget * {
                abiertas << QString::fromLatin1(clase) + QLatin1Char(' ') +
                                (QByteArray(clase) == "Tfimpregreso" ? TipoDocumento::tome_id(62) : QString());
                return nullptr;
            });
    }
    void init()
    {
        limpie_dialogos();
        abiertas.clear();
    }
    void cleanupTestCase()
    {
        cja.reset();
        cierre_entorno();
    }

    // The cheque disbursement: the hand-over cleared, its totals, the bank panel with "CHEQUE",
    // the cash panel (the total is above zero) and F2 inside a panel closing it; F2 elsewhere
    // hands the id to the print. The exchange boxes show only with their setting.
    void egresoCheque()
    {
        sql("INSERT INTO EGRESOS_CONTABILIDAD (EGRE_ID, EGCO_ITEM, CUEN_COD, EGCO_DEBITOS) VALUES (2, 1, '220505', 500000)");
        auto w = abra(2);
        QVERIFY(w && w->abierta());
        QVERIFY(fdmcja->id_egreso().isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Consulta de egresos"));
        QCOMPARE(w->valor(QStringLiteral("Del Banco:")), QStringLiteral("500,000.00"));
        QCOMPARE(w->valor(QStringLiteral("De caja:")), QStringLiteral("0.00"));
        QCOMPARE(w->valor(QStringLiteral("Número:")), QStringLiteral("CE 0000002"));
        QVERIFY(w->caja(QStringLiteral("Vr.Origen:"))->isHidden());
        QVERIFY(w->boton_contabilidad()->isEnabled());
        QVERIFY(w->anulado()->isHidden());
        QTest::keyClick(w.get(), Qt::Key_F5);
        QVERIFY(w->panel_banco()->isVisible());
        QCOMPARE(w->valor(QStringLiteral("Banco Tipo:")), QStringLiteral("CHEQUE"));
        QTest::keyClick(w.get(), Qt::Key_F2);
        QVERIFY(!w->panel_banco()->isVisible());
        QVERIFY(abiertas.isEmpty());
        QTest::keyClick(w.get(), Qt::Key_F4);
        QVERIFY(w->panel_caja()->isVisible());
        QTest::keyClick(w.get(), Qt::Key_F2);
        QVERIFY(!w->panel_caja()->isVisible());
        // F2 on a line of the accounting grid prints; it opens no cell.
        w->grilla_contable()->setCurrentIndex(w->grilla_contable()->model()->index(0, 0));
        QTest::keyClick(w->grilla_contable(), Qt::Key_F2);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimpregreso 2")});

        configure("GENERAL", "GENERAL", "PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CUENTAS POR PAGAR", "SI");
        sql("UPDATE EGRESOS SET EGRE_TRM = 4000 WHERE EGRE_ID = 2");
        auto t = abra(2);
        QVERIFY(!t->caja(QStringLiteral("Vr.Origen:"))->isHidden());
        QCOMPARE(t->valor(QStringLiteral("Vr.Origen:")), QStringLiteral("125.0000"));
        sql("UPDATE EGRESOS SET EGRE_TRM = 0 WHERE EGRE_ID = 2");
        configure("GENERAL", "GENERAL", "PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CUENTAS POR PAGAR", "NO");
    }

    // Cash disbursement: no bank panel; an annulled one shows its panel with F11 off, and one of
    // zero never shows the cash panel; "Detalle Pago" only for an active supplier.
    void egresoCajaYAnulado()
    {
        sql("DELETE FROM PROVEEDORES WHERE TERC_NIT = '900555111'");
        auto w = abra(1);
        QCOMPARE(w->valor(QStringLiteral("De caja:")), QStringLiteral("2,380.00"));
        QCOMPARE(w->valor(QStringLiteral("Caja:")), QStringLiteral("CAJA PAGADORA"));
        QVERIFY(!w->boton_detalle()->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_F5);
        QVERIFY(!w->panel_banco()->isVisible());
        sql("UPDATE OR INSERT INTO PROVEEDORES (TERC_NIT) VALUES ('900555111') MATCHING (TERC_NIT)");
        sql("UPDATE EGRESOS SET EGRE_ANULADO = 'S', EGRE_MONTO = 0 WHERE EGRE_ID = 1");
        auto a = abra(1);
        QVERIFY(a->boton_detalle()->isEnabled());
        a->boton_detalle()->click();
        QVERIFY(a->panel_documentos()->isVisible());
        QVERIFY(!a->anulado()->isHidden());
        QVERIFY(!a->boton_contabilidad()->isEnabled());
        QTest::keyClick(a.get(), Qt::Key_F11);
        QVERIFY(abiertas.isEmpty());
        QTest::keyClick(a.get(), Qt::Key_F4);
        QVERIFY(!a->panel_caja()->isVisible());
        sql("UPDATE EGRESOS SET EGRE_ANULADO = 'N', EGRE_MONTO = 2380 WHERE EGRE_ID = 1");
        auto n = abra(999);
        QVERIFY(n && !n->abierta());
        QVERIFY(fdmcja->id_egreso().isEmpty());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("No se encontró el comprobante de egreso solicitado."));
    }

    // The accounting grid: leaving a column checks what was typed, tells why and clears it; a
    // pick comes back as a new line; nothing reaches the database.
    void grillaContable_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("cuenta inexistente") << 0 << "999999" << "La cuenta especificada no existe.";
        QTest::newRow("cuenta impar") << 0 << "11050" << QString::fromUtf8("El código de cuenta está incompleto o demasiado largo.");
        QTest::newRow("cuenta de grupo") << 0 << "11" << "La cuenta es de nivel inferior al mínimo afectable.";
        QTest::newRow("cuenta con auxiliares") << 0 << "1105" << "La cuenta indicada tiene auxiliares definidos.";
        QTest::newRow("cuenta buena") << 0 << "110505" << "";
        QTest::newRow("tercero") << 1 << "123" << "Tercero no encontrado.";
        QTest::newRow("tercero bueno") << 1 << "900555111" << "";
        QTest::newRow("centro") << 3 << "09" << "Centro-subcentro no encontrado.";
        QTest::newRow("centro bueno") << 3 << "01" << "";
    }
    void grillaContable()
    {
        QFETCH(int, columna);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        sql("DELETE FROM EGRESOS_CONTABILIDAD WHERE EGRE_ID = 2");
        sql("INSERT INTO EGRESOS_CONTABILIDAD (EGRE_ID, EGCO_ITEM, CUEN_COD, EGCO_PROY, EGCO_DEBITOS) VALUES (2, 1, '220505', '01', 500000)");
        auto w = abra(2);
        DbGrid *g = w->grilla_contable();
        QAbstractItemModel *m = g->model();
        g->setFocus();
        g->setCurrentIndex(m->index(0, columna));
        QVERIFY(m->setData(m->index(0, columna), valor));
        g->setCurrentIndex(m->index(0, columna == 0 ? 1 : 0));
        QCOMPARE(dialogs->texts().join(QLatin1Char('|')), mensaje);
        QCOMPARE(m->index(0, columna).data().toString(), mensaje.isEmpty() ? valor : QString());
        if (columna == 3) QCOMPARE(m->index(0, 2).data().toString(), mensaje.isEmpty() ? QStringLiteral("01") : QString());
        // A double click on the column opens its picker.
        emit g->doubleClicked(m->index(0, columna));
        QCOMPARE(abiertas, QStringList{(columna == 0 ? QStringLiteral("Tfcuentas") : columna == 1 ? QStringLiteral("Tfterceros")
                                                                                                  : QStringLiteral("Tfcentros")) +
                                       QLatin1Char(' ')});
        w.reset();
        QCOMPARE(dm->Velmora.scalar("SELECT CUEN_COD || '/' || COALESCE(EGCO_NIT, '') || '/' || COALESCE(EGCO_CENTRO, '') "
                                    "FROM EGRESOS_CONTABILIDAD WHERE EGRE_ID = 2")
                     .toString(),
                 QStringLiteral("220505//"));
    }
    void elecciones()
    {
        sql("DELETE FROM EGRESOS_CONTABILIDAD WHERE EGRE_ID = 2");
        auto w = abra(2);
        QAbstractItemModel *m = w->grilla_contable()->model();
        QCOMPARE(m->rowCount(), 0);
        fdmter->nit_seleccionado = QStringLiteral("900555111");
        fdmcnt->proyecto_elegido = QStringLiteral("02");
        fdmcnt->centro_elegido = QStringLiteral("01");
        QVERIFY(w->consulta().tome_elecciones());
        QVERIFY(fdmter->nit_seleccionado.isEmpty() && fdmcnt->proyecto_elegido.isEmpty());
        // A second pick goes into the line still being edited.
        fdmcnt->cuenta_elegida = QStringLiteral("110505");
        QVERIFY(w->consulta().tome_elecciones());
        QVERIFY(fdmcnt->cuenta_elegida.isEmpty());
        QVERIFY(!w->consulta().tome_elecciones());
        const ClientDataSet &ds = w->consulta().contabilidad;
        QCOMPARE((QStringList{ds.text("CUEN_COD"), ds.text("EGCO_NIT"), ds.text("EGCO_PROY"), ds.text("EGCO_CENTRO")}),
                 (QStringList{"110505", "900555111", "02", "01"}));
        QCOMPARE(ds.value("EGCO_ITEM").toInt(), 1);
        w.reset();
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM EGRESOS_CONTABILIDAD WHERE EGRE_ID = 2").toInt(), 0);
    }
    // The third-party picker opened by a double click is a child window: what it leaves on
    // closing reaches a new line (none was being edited), though the opener clears the pick
    // right after.
    void eleccionDelSelector()
    {
        sql("DELETE FROM EGRESOS_CONTABILIDAD WHERE EGRE_ID = 2");
        sql("INSERT INTO EGRESOS_CONTABILIDAD (EGRE_ID, EGCO_ITEM, CUEN_COD, EGCO_PROY, EGCO_DEBITOS) VALUES (2, 1, '220505', '01', 500000)");
        QPointer<QWidget> selector;
        WindowRegistry::instance().add(QStringLiteral("Tfterceros"), [&selector](QWidget *) -> QWidget * {
            selector = new QWidget;
            return selector;
        });
        auto w = abra(2);
        DbGrid *g = w->grilla_contable();
        emit g->doubleClicked(g->model()->index(0, 1));
        QVERIFY(selector);
        fdmter->nit_seleccionado = QStringLiteral("900555111");
        delete selector.data();
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
        QCOMPARE(w->consulta().contabilidad.text("EGCO_NIT"), QStringLiteral("900555111"));
        QCOMPARE(g->model()->rowCount(), 2);
        QCOMPARE(g->model()->index(1, 1).data().toString(), QStringLiteral("900555111"));
        w.reset();
        WindowRegistry::instance().add(QStringLiteral("Tfterceros"), [this](QWidget *) -> QWidget * {
            abiertas << QStringLiteral("Tfterceros ");
            return nullptr;
        });
    }

    // F11 posts the disbursement and shows the voucher written; a second F11 opens it again.
    void contabilidad()
    {
        sql("DELETE FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC IN (SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 62)");
        sql("DELETE FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC IN (SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 62)");
        sql("DELETE FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 62");
        sql("DELETE FROM CONTABILIZACION WHERE CNTB_TIPOREF = 62");
        auto w = abra(1);
        QTest::keyClick(w.get(), Qt::Key_F11);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfedtmovimien ")});
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 62 AND ENCO_IDREF = 1").toInt(), 1);
        QTest::keyClick(w.get(), Qt::Key_F11);
        QCOMPARE(abiertas, (QStringList{QStringLiteral("Tfedtmovimien "), QStringLiteral("Tfedtmovimien ")}));
        fdmcnt->comprobante_editar.clear();
    }
};

QTEST_MAIN(TstConsEgresos)
#include "tst_consegresos.moc"
