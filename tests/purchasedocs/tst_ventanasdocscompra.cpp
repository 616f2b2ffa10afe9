// The purchase-document print windows opened through the window registry with their hand-over
// set, as the consults open them: the invoice's warehouse lookups and one run per warehouse by
// F2; the return ignores F10; the notes print by F2 only (Enter does nothing), close with F4, and
// stay open when the e-mail finds no account.

#include "tests/support/entorno.h"
#include "payables/dmcxp.h"
#include "platform/canvas.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "purchasedocs/imprfacturac.h"
#include "purchasedocs/imprnotacrp.h"
#include "purchasedocs/ui/imprdevolucionc.h"
#include "purchasedocs/ui/imprfacturac.h"
#include "purchasedocs/ui/imprnotacrp.h"
#include "purchasedocs/ui/imprnotadbp.h"
#include "purchases/dmcmp.h"

#include <QCheckBox>
#include <cmath>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

class TstVentanasDocsCompra : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcmp> cmp;
    std::unique_ptr<Tfdmcxp> cxp;
    QList<RecordingCanvas> corridas;

    template <class T> std::unique_ptr<T> abra(const QString &clase)
    {
        return std::unique_ptr<T>(qobject_cast<T *>(WindowRegistry::instance().create(clase)));
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10);
        cmp = std::make_unique<Tfdmcmp>();
        cxp = std::make_unique<Tfdmcxp>();
        SistemaReporte::vista_previa = [this](SistemaReporte &, RecordingCanvas &r) { corridas << r; };
    }
    void init()
    {
        limpie_dialogos();
        corridas.clear();
    }
    void cleanupTestCase()
    {
        SistemaReporte::vista_previa = nullptr;
        cxp.reset();
        cmp.reset();
        cierre_entorno();
    }

    // The hand-over is taken and cleared; 01 to 02 one run per warehouse prints two runs and the
    // window closes.
    void facturaPorBodega()
    {
        fdmcmp->id_factura() = QStringLiteral("4");
        auto w = abra<Tfimprfacturac>(QStringLiteral("Tfimprfacturac"));
        QVERIFY(w);
        QVERIFY(fdmcmp->id_factura().isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Imprimir factura de compra"));
        QVERIFY(w->bodini->findData(QStringLiteral("02")) > 0);
        w->bodini->setCurrentIndex(w->bodini->findData(QStringLiteral("01")));
        w->Bodfin->setCurrentIndex(w->Bodfin->findData(QStringLiteral("02")));
        w->ckpagina->setChecked(true);
        w->impresion()->preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        w->show();
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(corridas.size(), 2);
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    // Keys that do nothing leave the window open and print nothing.
    void teclas()
    {
        fdmcmp->id_devolucion() = QStringLiteral("1");
        auto d = abra<Tfimprdevolucionc>(QStringLiteral("Tfimprdevolucionc"));
        QVERIFY(d);
        d->show();
        QTest::keyClick(d.get(), Qt::Key_F10);
        QVERIFY(d->isVisible());
        QTest::keyClick(d.get(), Qt::Key_Escape);
        QVERIFY(!d->isVisible());

        fdmcxp->id_notadebito() = QStringLiteral("1");
        auto n = abra<Tfimprnotadbp>(QStringLiteral("Tfimprnotadbp"));
        QVERIFY(n);
        n->show();
        for (const auto tecla : {Qt::Key_Return, Qt::Key_F12, Qt::Key_F10}) QTest::keyClick(n.get(), tecla);
        QTest::keyClick(n.get(), Qt::Key_F2, Qt::AltModifier);
        QVERIFY(n->isVisible());
        QVERIFY(corridas.isEmpty());
        QTest::keyClick(n.get(), Qt::Key_F4);
        QVERIFY(!n->isVisible());
        QCOMPARE(n->result(), int(QDialog::Rejected));
    }

    // Each window is centred in the main window less its kind's allowances: the invoice and the
    // return 140 down and 125 across, the notes 80 both ways.
    void lugar()
    {
        QWidget principal;
        principal.resize(1000, 700);
        principal.move(0, 0);
        principal.show();
        const auto centro = [&](QWidget &w, int ancho, int alto, int margen_alto, int margen) {
            QCOMPARE(w.size(), QSize(ancho, alto));
            const QPoint esperado(int(std::ceil((1000 - ancho - margen) / 2.0)), int(std::ceil((700 - alto - margen_alto) / 2.0)));
            QCOMPARE(w.pos(), principal.mapToGlobal(esperado));
        };
        fdmcmp->id_factura() = QStringLiteral("4");
        Tfimprfacturac f(&principal);
        centro(f, 372, 198, 140, 125);
        fdmcmp->id_devolucion() = QStringLiteral("1");
        Tfimprdevolucionc d(&principal);
        centro(d, 337, 140, 140, 125);
        fdmcxp->id_notadebito() = QStringLiteral("1");
        Tfimprnotadbp n(&principal);
        centro(n, 375, 140, 80, 80);
        limpie_dialogos();
    }

    // "F12:Email" without the user's account says so and keeps the window; F2 then prints.
    void correoSinCuenta()
    {
        sql(QStringLiteral("UPDATE USUARIO SET USER_MAILSERVER = NULL WHERE USER_COD = 'ADMIN'"));
        fdmcxp->id_notacredito() = QStringLiteral("2");
        auto w = abra<Tfimprnotacrp>(QStringLiteral("Tfimprnotacrp"));
        QVERIFY(w);
        QVERIFY(fdmcxp->id_notacredito().isEmpty());
        // Its support document has no code yet: the opening says so, once.
        const QStringList abierta = dialogs->texts();
        QVERIFY2(abierta.size() == 1 && abierta.first().contains(QStringLiteral("aún no tiene su código único (CUDS)")),
                 qPrintable(abierta.join(QLatin1Char('\n'))));
        dialogs->clear();
        w->show();
        w->bEmail->click();
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe configurar una cuenta de correo para el usuario.")});
        QVERIFY(w->isVisible());
        w->impresion()->preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(corridas.size(), 1);
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TstVentanasDocsCompra)
#include "tst_ventanasdocscompra.moc"
