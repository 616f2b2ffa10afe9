// The cash-receipt viewer opened through the window registry with its hand-over set, as the
// customer statement opens it: what it shows of the demo receipt, the missing and refused
// openings, the annulled receipt (by its own mark or its first payment), its panels, F2 and F11
// posting both books (or only the local one before the NIIF opening year) and opening the voucher.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "payables/dmcja.h"
#include "payables/ui/consrecicaja.h"
#include "platform/windowregistry.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TstConsRecicaja : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcja> cja;
    QStringList abiertas;

    std::unique_ptr<Tfconsrecicaja> abra(const QString &id)
    {
        fdmcja->id_recibo = id;
        auto w = std::unique_ptr<Tfconsrecicaja>(
            qobject_cast<Tfconsrecicaja *>(WindowRegistry::instance().create(QStringLiteral("Tfconsrecicaja"))));
        if (w) w->show();
        return w;
    }
    QPair<double, double> libro(bool niif)
    {
        const QVariantList f = dm->Velmora.selectRow(
            QStringLiteral("SELECT COALESCE(SUM(D.CODE_DEBITO), 0), COALESCE(SUM(D.CODE_CREDITO), 0) FROM %1 D JOIN "
                           "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 61 AND E.ENCO_IDREF = 79601")
                .arg(niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE")));
        return {f.value(0).toDouble(), f.value(1).toDouble()};
    }
    void borre_comprobantes()
    {
        for (const char *t : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ENCO_CONSEC IN (SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 61)")
                    .arg(QLatin1String(t)));
        sql("DELETE FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 61");
        sql("DELETE FROM CONTABILIZACION WHERE CNTB_TIPOREF = 61");
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cja = std::make_unique<Tfdmcja>();
        Tcontabilizacion::revisar = nullptr;
        for (const char *clase : {"Tfimprrecicaja", "Tfedtmovimien"})
            WindowRegistry::instance().add(QString::fromLatin1(clase), [this, clase](QWidget *) -> QWidget * {
                abiertas << QString::fromLatin1(clase) + QLatin1Char(' ') +
                                (QByteArray(clase) == "Tfimprrecicaja" ? TipoDocumento::tome_id(61) : QString());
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

    // The demo receipt: the hand-over cleared, number, payer, box, amounts and the registration
    // line; the panels open and F2 or Esc inside one closes it first; F2 then hands the receipt
    // to its print.
    void recibo()
    {
        auto w = abra(QStringLiteral("79601"));
        QVERIFY(w && w->abierta());
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QVERIFY(fdmcja->id_recibo.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Consulta de recibos de caja"));
        QCOMPARE(w->valor(QStringLiteral("Número:")), QStringLiteral("RC 090001"));
        QVERIFY(w->valor(QStringLiteral("Pagador:")).startsWith(QStringLiteral("900555111 - ")));
        QCOMPARE(w->valor(QStringLiteral("Caja:")), QStringLiteral("CAJA PRINCIPAL"));
        QCOMPARE(w->valor(QStringLiteral("Total recibido:")), QStringLiteral("965,340.00"));
        QCOMPARE(w->valor(QStringLiteral("Ret. Fuente:")), QStringLiteral("25,000.00"));
        QVERIFY(w->caja(QStringLiteral("Vr.Origen:"))->isHidden());
        QVERIFY(w->caja(QStringLiteral("Provisional:")) == nullptr || w->caja(QStringLiteral("Provisional:"))->isHidden());
        QVERIFY(w->findChild<QLabel *>(QStringLiteral("auditoria"))->text().startsWith(QStringLiteral("ID:79601 Registro: ")));
        QVERIFY(w->anulado()->isHidden());
        QVERIFY(w->boton_contabilidad()->isEnabled());
        QCOMPARE(w->consulta().consulta.lineas.recordCount(), 1);
        // The document paid by its prefix and number in the ledger, with its collector's name.
        const ClientDataSet &pagados = w->consulta().consulta.lineas;
        for (const auto &[campo, valor] : QList<QPair<QString, QString>>{
                 {"MVCL_PREFIJO", "FE"}, {"MVCL_NUMERO", "00090001"}, {"COBR_NOMBRE", "GLORIA BETANCUR"}})
            QCOMPARE(pagados.rowValue(0, pagados.fieldIndex(campo)).toString().trimmed(), valor);
        QCOMPARE(w->consulta().pago.recordCount(), 2);

        w->muestre_cruces();
        QVERIFY(w->panel_cruces()->isVisible());
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->panel_cruces()->isVisible());
        QVERIFY(w->isVisible());
        w->muestre_cruces_pago();
        QVERIFY(w->panel_cruces_pago()->isVisible());
        QCOMPARE(w->consulta().cruces_pago.recordCount(), 2);
        QTest::keyClick(w.get(), Qt::Key_F2);
        QVERIFY(!w->panel_cruces_pago()->isVisible());
        QVERIFY(abiertas.isEmpty());
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimprrecicaja 79601")});
    }

    // The exchange rate and its value in the currency of origin.
    void valorOrigen_data()
    {
        QTest::addColumn<double>("monto");
        QTest::addColumn<double>("tasa");
        QTest::addColumn<double>("origen");
        QTest::newRow("without rate") << 965340.0 << 0.0 << 965340.0;
        QTest::newRow("four decimals") << 1000000.0 << 3900.0 << 256.4103;
    }
    void valorOrigen()
    {
        QFETCH(double, monto);
        QFETCH(double, tasa);
        QFETCH(double, origen);
        QCOMPARE(TConsultaCartera::valor_origen(monto, tasa), origen);
    }

    // No id, an unknown id, a refused user: the message, the window closes, the hand-over is
    // cleared in every case.
    void sinRecibo_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no id") << QString() << true << QString::fromUtf8("No se encontró el recibo de caja solicitado.");
        QTest::newRow("unknown") << QStringLiteral("4711") << true << QString::fromUtf8("No se encontró el recibo de caja solicitado.");
        QTest::newRow("refused") << QStringLiteral("79601") << false
                                 << QString::fromUtf8("Acceso no permitido. comuníquese con el administrador del sistema.");
    }
    void sinRecibo()
    {
        QFETCH(QString, id);
        QFETCH(bool, administrador);
        QFETCH(QString, mensaje);
        principal->es_administrador = administrador;
        auto w = abra(id);
        principal->es_administrador = true;
        QVERIFY(w && !w->abierta());
        QVERIFY(fdmcja->id_recibo.isEmpty());
        QCOMPARE(dialogs->texts(), QStringList{mensaje});
    }

    // Annulled by its own mark or by its first means of payment: the mark shows, F11 is off and
    // posts nothing.
    void anulado_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::newRow("receipt") << QStringLiteral("UPDATE RECIBOS_CAJA SET RECA_ANULADO = 'S' WHERE RECA_ID = 79601");
        QTest::newRow("first payment") << QStringLiteral("UPDATE RECIBOS_CAJA_PAGO SET RCPA_ANULADO = 'S' WHERE RECA_ID = 79601 AND RCPA_ITEM = 1");
    }
    void anulado()
    {
        QFETCH(QString, marca);
        borre_comprobantes();
        sql(marca);
        auto w = abra(QStringLiteral("79601"));
        sql("UPDATE RECIBOS_CAJA SET RECA_ANULADO = 'N' WHERE RECA_ID = 79601");
        sql("UPDATE RECIBOS_CAJA_PAGO SET RCPA_ANULADO = 'N' WHERE RECA_ID = 79601");
        QVERIFY(w && w->abierta());
        QVERIFY(!w->anulado()->isHidden());
        QVERIFY(!w->boton_contabilidad()->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_F11);
        QVERIFY(abiertas.isEmpty());
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 61").toInt(), 0);
    }

    // F11 posts both books balanced and shows the voucher; a second F11 opens it. Before the
    // NIIF opening year only the local book is written.
    void contabilidad_data()
    {
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<bool>("niif");
        QTest::newRow("both books") << QStringLiteral("2016") << true;
        QTest::newRow("before NIIF") << QString::number(QDate::currentDate().year() + 1) << false;
    }
    void contabilidad()
    {
        QFETCH(QString, apertura);
        QFETCH(bool, niif);
        borre_comprobantes();
        configure("CONTABILIDAD", "GENERAL", "ANO BALANCE DE APERTURA NIIF", apertura);
        auto w = abra(QStringLiteral("79601"));
        QTest::keyClick(w.get(), Qt::Key_F11);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfedtmovimien ")});
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 61 AND ENCO_IDREF = 79601").toInt(), 1);
        const auto local = libro(false);
        QCOMPARE(local.first, 1000000.0);
        QCOMPARE(local.second, 1000000.0);
        const auto n = libro(true);
        QCOMPARE(n.first, niif ? 1000000.0 : 0.0);
        QCOMPARE(n.second, n.first);
        QTest::keyClick(w.get(), Qt::Key_F11);
        QCOMPARE(abiertas, (QStringList{QStringLiteral("Tfedtmovimien "), QStringLiteral("Tfedtmovimien ")}));
        fdmcnt->comprobante_editar.clear();
        configure("CONTABILIDAD", "GENERAL", "ANO BALANCE DE APERTURA NIIF", "2016");
    }
};

QTEST_MAIN(TstConsRecicaja)
#include "tst_consrecicaja.moc"
