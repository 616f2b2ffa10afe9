// The provisional-receipt viewer opened through the window registry with its hand-over set, as
// the customer statement opens it: the demo receipt, the refused and unknown openings, the
// payment-detail panel with its own F2 and Esc, the annulled receipt without F11, and F11 posting
// both books (or only the local one before the NIIF opening year) then opening the voucher.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "payables/dmcja.h"
#include "payables/ui/consreciprov.h"
#include "platform/windowregistry.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TstConsReciprov : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcja> cja;
    QStringList abiertas;

    std::unique_ptr<Tfconsreciprov> abra(const QString &id)
    {
        fdmcja->id_recibo_provisional = id;
        auto w = std::unique_ptr<Tfconsreciprov>(
            qobject_cast<Tfconsreciprov *>(WindowRegistry::instance().create(QStringLiteral("Tfconsreciprov"))));
        if (w) w->show();
        return w;
    }
    QPair<double, double> libro(bool niif) { return sumas_comprobante(dm->Velmora, 65, 79651, niif); }
    int comprobantes() { return dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 65").toInt(); }
    void borre_comprobantes() { sin_comprobantes_de(*env, 65); }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cja = std::make_unique<Tfdmcja>();
        Tcontabilizacion::revisar = nullptr;
        for (const char *clase : {"Tfimprreciprov", "Tfedtmovimien"})
            WindowRegistry::instance().add(QString::fromLatin1(clase), [this, clase](QWidget *) -> QWidget * {
                abiertas << QString::fromLatin1(clase) + QLatin1Char(' ') +
                                (QByteArray(clase) == "Tfimprreciprov" ? TipoDocumento::tome_id(65) : QString());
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

    // The demo receipt: the hand-over cleared, what it shows, the payment-detail panel whose F2
    // and Esc only hide it, then F2 hands the receipt to its print and the viewer closes.
    void recibo()
    {
        auto w = abra(QStringLiteral("79651"));
        QVERIFY(w);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QVERIFY(fdmcja->id_recibo_provisional.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Consulta Recibos provisionales"));
        QCOMPARE(w->valor(QStringLiteral("Número:")), QStringLiteral("RP 090001"));
        QCOMPARE(w->valor(QStringLiteral("Recibido de:")), QStringLiteral("900555111 - FERRETERIA EL TORNILLO FELIZ"));
        QCOMPARE(w->valor(QStringLiteral("Caja:")), QStringLiteral("CAJA PRINCIPAL"));
        QCOMPARE(w->valor(QStringLiteral("Total recibido:")), QStringLiteral("292,500.00"));
        QCOMPARE(w->valor(QStringLiteral("Refetfuente:")), QStringLiteral("7,500.00"));
        QCOMPARE(w->valor(QStringLiteral("Cobrador:")), QStringLiteral("GLORIA BETANCUR"));
        QVERIFY(w->auditoria()->text().startsWith(QStringLiteral("Registro: ")));
        QVERIFY(w->auditoria()->text().size() > QStringLiteral("Registro: ").size());
        QVERIFY(w->anulado()->isHidden());
        QVERIFY(w->boton_contabilidad()->isEnabled());
        QCOMPARE(w->consulta().pago.recordCount(), 2);
        QCOMPARE(w->consulta().consulta.lineas.recordCount(), 1);

        QVERIFY(w->boton_detalle()->isEnabled());
        w->muestre_pago();
        QVERIFY(w->panel_pago()->isVisible());
        QTest::keyClick(w.get(), Qt::Key_F2);
        QVERIFY(!w->panel_pago()->isVisible());
        QVERIFY(abiertas.isEmpty());
        w->muestre_pago();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->panel_pago()->isVisible());
        QVERIFY(w->isVisible());
        // Keys with a modifier do nothing.
        QTest::keyClick(w.get(), Qt::Key_F2, Qt::ShiftModifier);
        QVERIFY(abiertas.isEmpty());
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimprreciprov 79651")});
    }

    // A third party that is not a customer keeps "Detalle Pago" off.
    void noCliente()
    {
        sql("UPDATE TERCEROS SET TERC_CLIE = 'N' WHERE TERC_NIT = '900555111'");
        auto w = abra(QStringLiteral("79651"));
        sql("UPDATE TERCEROS SET TERC_CLIE = 'S' WHERE TERC_NIT = '900555111'");
        QVERIFY(w);
        QVERIFY(!w->boton_detalle()->isEnabled());
        w->muestre_pago();
        QVERIFY(!w->panel_pago()->isVisible());
    }

    // A refused user: the message and the window closes; an unknown receipt: its message and the
    // window stays open, empty, with nothing to print or post. The hand-over is cleared always.
    void sinRecibo_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<bool>("queda");
        QTest::newRow("unknown") << QStringLiteral("4711") << true << QString::fromUtf8("No se encontró el recibo provisional solicitado.") << true;
        QTest::newRow("no id") << QString() << true << QString::fromUtf8("No se encontró el recibo provisional solicitado.") << true;
        QTest::newRow("refused") << QStringLiteral("79651") << false
                                 << QString::fromUtf8("Acceso no permitido. comuníquese con el administrador del sistema.") << false;
    }
    void sinRecibo()
    {
        QFETCH(QString, id);
        QFETCH(bool, administrador);
        QFETCH(QString, mensaje);
        QFETCH(bool, queda);
        principal->es_administrador = administrador;
        auto w = abra(id);
        principal->es_administrador = true;
        QVERIFY(w);
        QCoreApplication::processEvents();
        QVERIFY(fdmcja->id_recibo_provisional.isEmpty());
        QCOMPARE(dialogs->texts(), QStringList{mensaje});
        QCOMPARE(w->boton_contabilidad() != nullptr, queda);
        if (!queda) return;
        QVERIFY(w->isVisible());
        QCOMPARE(w->valor(QStringLiteral("Total recibido:")), QString());
        QVERIFY(!w->boton_contabilidad()->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_F2);
        QVERIFY(abiertas.isEmpty());
    }

    // An annulled receipt shows its reason and F11 stays off: nothing is posted.
    void anulado()
    {
        borre_comprobantes();
        auto w = abra(QStringLiteral("79652"));
        QVERIFY(w);
        QVERIFY(!w->anulado()->isHidden());
        QVERIFY(w->anulado()->text().contains(QStringLiteral("CHEQUE SIN FONDOS")));
        QVERIFY(!w->boton_contabilidad()->isEnabled());
        w->contabilizar();
        QCOMPARE(w->consulta().contabilice(), Tcontabilizacion::Accion::Nada);
        QCOMPARE(comprobantes(), 0);
    }

    // F11 posts both books balanced and shows the voucher; the next F11 opens it for a user with
    // option 31 of "CONTABILIDAD". Before the NIIF opening year only the local book is written.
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
        auto w = abra(QStringLiteral("79651"));
        w->contabilizar();
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfedtmovimien ")});
        QCOMPARE(comprobantes(), 1);
        const auto local = libro(false);
        QCOMPARE(local.first, 300000.0);
        QCOMPARE(local.second, 300000.0);
        const auto n = libro(true);
        QCOMPARE(n.first, niif ? 300000.0 : 0.0);
        QCOMPARE(n.second, n.first);
        w->contabilizar();
        QCOMPARE(abiertas, (QStringList{QStringLiteral("Tfedtmovimien "), QStringLiteral("Tfedtmovimien ")}));
        QCOMPARE(comprobantes(), 1);
        fdmcnt->comprobante_editar.clear();
        configure("CONTABILIDAD", "GENERAL", "ANO BALANCE DE APERTURA NIIF", "2016");
    }
};

QTEST_MAIN(TstConsReciprov)
#include "tst_consreciprov.moc"
