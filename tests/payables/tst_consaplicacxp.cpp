// The supplier-application viewer as the payables inquiries open it: the demo application with
// its applied documents and sums, the unknown application (its message, the window closes, the
// hand-over kept), the annulled one without F11, F11 posting both books balanced (or the local
// one before the NIIF opening year) then opening the voucher, a review left without a voucher
// and finished by the next F11, and F2 handing it to its print with the viewer staying open.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "payables/dmcxp.h"
#include "payables/ui/consaplicacxp.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

class TstConsAplicaCxp : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcxp> cxp;
    QStringList abiertas;

    std::unique_ptr<Tfconsaplicacxp> abra(const QString &id)
    {
        fdmcxp->id_aplicacion = id;
        auto w = std::unique_ptr<Tfconsaplicacxp>(
            qobject_cast<Tfconsaplicacxp *>(WindowRegistry::instance().create(QStringLiteral("Tfconsaplicacxp"))));
        if (w) w->show();
        return w;
    }
    QPair<double, double> libro(bool niif) { return sumas_comprobante(dm->Velmora, 53, 1, niif); }
    int comprobantes() { return dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 53").toInt(); }
    void borre_comprobantes() { sin_comprobantes_de(*env, 53); }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cxp = std::make_unique<Tfdmcxp>();
        Tcontabilizacion::revisar = nullptr;
        for (const char *clase : {"Tfimpraplicacionp", "Tfedtmovimien"})
            WindowRegistry::instance().add(QString::fromLatin1(clase), [this, clase](QWidget *) -> QWidget * {
                abiertas << QString::fromLatin1(clase) + QLatin1Char(' ') +
                                (QByteArray(clase) == "Tfimpraplicacionp" ? TipoDocumento::tome_id(53) : QString());
                return nullptr;
            });
    }
    void init()
    {
        limpie_dialogos();
        abiertas.clear();
        Tcontabilizacion::revisar = nullptr;
    }
    void cleanupTestCase()
    {
        cxp.reset();
        cierre_entorno();
    }

    // The demo application: header, supplier, the applied documents with their type names and the
    // footer sums, the registration line, the grid's file name; F2 hands it to its print and the
    // viewer stays.
    void aplicacion()
    {
        auto w = abra(QStringLiteral("1"));
        QVERIFY(w);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QCOMPARE(fdmcxp->id_aplicacion, QStringLiteral("1"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Consulta Aplicaciones  Proveedores"));
        QCOMPARE(w->valor(QStringLiteral("Número:")), QStringLiteral("0000001"));
        QCOMPARE(w->valor(QStringLiteral("Prefijo:")), QStringLiteral("PA"));
        QVERIFY(w->valor(QStringLiteral("Proveedor:")).startsWith(QStringLiteral("FERRETERIA EL TORNILLO FELIZ")));
        const ClientDataSet &l = w->consulta().consulta.lineas;
        QCOMPARE(l.recordCount(), 2);
        QCOMPARE(l.rowValue(0, l.fieldIndex(QStringLiteral("TIDO_NOMCORTO"))).toString().trimmed(), QStringLiteral("FACT COMPRA"));
        QCOMPARE(w->consulta().consulta.suma(QStringLiteral("APPD_APLICADO")), 600000.0);
        QCOMPARE(w->consulta().consulta.suma(QStringLiteral("APPD_RTICA")), 2898.0);
        QCOMPARE(w->grilla()->property("nombre_archivo").toString(), QStringLiteral("APLICACIONCXP"));
        QVERIFY(w->auditoria()->text().startsWith(QStringLiteral("ID:1 Registro: ")));
        QVERIFY(w->anulado()->isHidden());
        QVERIFY(w->boton_contabilidad()->isEnabled());
        // Seven columns wider than the window: the footer of sums shows above the scroll bar,
        // not under it (the walk found it covered).
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        DbGrid *g = w->grilla();
        QTRY_VERIFY(g->horizontalScrollBar()->isVisible());
        auto *pie = g->findChild<QWidget *>(QStringLiteral("pie"));
        QVERIFY(pie && pie->isVisible());
        QTRY_VERIFY2(pie->geometry().bottom() < g->horizontalScrollBar()->parentWidget()->geometry().top(),
                     qPrintable(QStringLiteral("%1 / %2").arg(pie->geometry().bottom()).arg(g->horizontalScrollBar()->parentWidget()->geometry().top())));
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimpraplicacionp 1")});
        QVERIFY(w->isVisible());
    }

    // An unknown application: its message (two blanks before "Aplicación", one after the stop),
    // the window closes and the hand-over keeps its id.
    void desconocida()
    {
        auto w = abra(QStringLiteral("4711"));
        QVERIFY(w);
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("No se encuentra la  Aplicación solicitada. ")});
        QCOMPARE(fdmcxp->id_aplicacion, QStringLiteral("4711"));
        QVERIFY(!w->boton_contabilidad());
    }

    // The annulled application: its reason, F11 off, nothing posted.
    void anulada()
    {
        borre_comprobantes();
        auto w = abra(QStringLiteral("2"));
        QVERIFY(!w->anulado()->isHidden());
        QVERIFY(w->anulado()->text().contains(QStringLiteral("FACTURA EQUIVOCADA")));
        QVERIFY(!w->boton_contabilidad()->isEnabled());
        w->contabilizar();
        QCOMPARE(w->consulta().contabilice(), Tcontabilizacion::Accion::Nada);
        QCOMPARE(comprobantes(), 0);
    }

    // F11 posts both books balanced (the payable with its withholding debited, the ICA withholding
    // and the advance credited) and shows the voucher; the next F11 opens it.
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
        auto w = abra(QStringLiteral("1"));
        w->contabilizar();
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfedtmovimien ")});
        QCOMPARE(comprobantes(), 1);
        const auto local = libro(false);
        QCOMPARE(local.first, 302898.0);
        QCOMPARE(local.second, 302898.0);
        const auto n = libro(true);
        QCOMPARE(n.first, niif ? 302898.0 : 0.0);
        QCOMPARE(n.second, n.first);
        w->contabilizar();
        QCOMPARE(abiertas, (QStringList{QStringLiteral("Tfedtmovimien "), QStringLiteral("Tfedtmovimien ")}));
        QCOMPARE(comprobantes(), 1);
        fdmcnt->comprobante_editar.clear();
        configure("CONTABILIDAD", "GENERAL", "ANO BALANCE DE APERTURA NIIF", "2016");
    }

    // A review closed without OK leaves no voucher: the user is told, and the next F11 reviews the
    // pending posting and writes the voucher.
    void revisionPendiente()
    {
        borre_comprobantes();
        Tcontabilizacion::revisar = [](int, int) { return 0; };
        auto w = abra(QStringLiteral("1"));
        w->contabilizar();
        QCOMPARE(comprobantes(), 0);
        QCOMPARE(dialogs->texts().size(), 1);
        limpie_dialogos();
        Tcontabilizacion::revisar = [](int, int) { return 1; };
        w->contabilizar();
        QCOMPARE(comprobantes(), 1);
        fdmcnt->comprobante_editar.clear();
    }
};

QTEST_MAIN(TstConsAplicaCxp)
#include "tst_consaplicacxp.moc"
