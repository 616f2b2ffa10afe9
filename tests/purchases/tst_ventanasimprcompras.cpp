// The purchase print windows opened through the window registry with their hand-over set, as the
// consults open them: the order's warehouse lookups, one page set per warehouse with F2, the
// e-mail stopped for a missing account keeps the window, the export's save dialog and kinds; the
// remission's F2 and Esc; the bank deposit's keys.

#include "tests/support/entorno.h"
#include "payables/imprconsignabco.h"
#include "payables/ui/imprconsignabco.h"
#include "platform/canvas.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "purchases/dmcmp.h"
#include "purchases/improrden.h"
#include "purchases/imprremisionc.h"
#include "purchases/ui/improrden.h"
#include "purchases/ui/imprremisionc.h"
#include "receivables/dmbnc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>

class TstVentanasImprCompras : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcmp> cmp;
    std::unique_ptr<Tfdmbnc> bnc;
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
        bnc = std::make_unique<Tfdmbnc>();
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
        bnc.reset();
        cmp.reset();
        cierre_entorno();
    }

    // The order: the hand-over is taken and cleared; 01 to 03 one page set each prints three
    // runs; the window closes after printing.
    void ordenPorBodega()
    {
        fdmcmp->id_orden() = QStringLiteral("1");
        auto w = abra<Tfimprorden>(QStringLiteral("Tfimprorden"));
        QVERIFY(w);
        QVERIFY(fdmcmp->id_orden().isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Imprimir orden compra"));
        QCOMPARE(w->cbDesde->count(), 5); // empty, 01 .. 04
        w->cbDesde->setCurrentIndex(w->cbDesde->findData(QStringLiteral("01")));
        w->cbHasta->setCurrentIndex(w->cbHasta->findData(QStringLiteral("03")));
        w->chPorBodega->setChecked(true);
        w->impresion()->preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        w->show();
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(corridas.size(), 3);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    // F12 without the user's mail account: the message, nothing printed, the window stays; F5
    // writes the rows in the chosen kind and closes; F12 and F5 keys do nothing by themselves.
    void correoYExportacion()
    {
        fdmcmp->id_orden() = QStringLiteral("1");
        auto w = abra<Tfimprorden>(QStringLiteral("Tfimprorden"));
        w->show();
        QTest::keyClick(w.get(), Qt::Key_F12);
        QVERIFY(dialogs->texts().isEmpty());
        w->bEmail->click();
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe configurar una cuenta de correo para el usuario.")});
        QVERIFY(w->isVisible());
        QVERIFY(corridas.isEmpty());
        const QString archivo = env->appDir() + QStringLiteral("/ordenes");
        dialogs->fileAnswers = {archivo};
        dialogs->filterAnswers = {QStringLiteral("Archivo HTML (*.htm)")};
        w->bExportar->click();
        QVERIFY(QFile::exists(archivo + QStringLiteral(".htm")));
        QVERIFY(!w->isVisible());
    }

    // The remission reads its rows on creation; Esc closes without printing, F2 prints.
    void remision()
    {
        fdmcmp->id_remision() = QStringLiteral("1");
        auto w = abra<Tfimprremisionc>(QStringLiteral("Tfimprremisionc"));
        QVERIFY(w);
        QVERIFY(fdmcmp->id_remision().isEmpty());
        w->show();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QVERIFY(corridas.isEmpty());
        fdmcmp->id_remision() = QStringLiteral("1");
        auto w2 = abra<Tfimprremisionc>(QStringLiteral("Tfimprremisionc"));
        w2->impresion()->preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        w2->show();
        QTest::keyClick(w2.get(), Qt::Key_F2);
        QCOMPARE(corridas.size(), 1);
        QVERIFY(corridas.first().texts().size() > 5);
    }

    // The deposit: the hand-over is taken and cleared; Enter, Alt+F2 and F10 print nothing and
    // keep the window; F2 prints once and closes; Esc closes without printing.
    void consignacion()
    {
        fdmbnc->id_consignacion() = QStringLiteral("1");
        auto w = abra<Tfimprconsignabco>(QStringLiteral("Tfimprconsignabco"));
        QVERIFY(w);
        QVERIFY(fdmbnc->id_consignacion().isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Imprimir consignaciones"));
        QCOMPARE(w->size(), QSize(344, 146));
        QCOMPARE(w->bImprimir->text(), QStringLiteral("F2:Imprimir"));
        QCOMPARE(w->bSalir->text(), QStringLiteral("ESC: Salir"));
        QVERIFY(w->impresion()->filas_contables(QStringLiteral("C")) > 0);
        w->impresion()->preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        w->show();
        QTest::keyClick(w.get(), Qt::Key_Return);
        QTest::keyClick(w.get(), Qt::Key_F2, Qt::AltModifier);
        QTest::keyClick(w.get(), Qt::Key_F10);
        QVERIFY(w->isVisible());
        QVERIFY(corridas.isEmpty());
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(corridas.size(), 1);
        QVERIFY(corridas.first().texts().size() > 5);
        QVERIFY(!w->isVisible());
        fdmbnc->id_consignacion() = QStringLiteral("1");
        auto w2 = abra<Tfimprconsignabco>(QStringLiteral("Tfimprconsignabco"));
        w2->show();
        QTest::keyClick(w2.get(), Qt::Key_Escape);
        QVERIFY(!w2->isVisible());
        QCOMPARE(corridas.size(), 1);
    }
};

QTEST_MAIN(TstVentanasImprCompras)
#include "tst_ventanasimprcompras.moc"
