// The supplier-advance viewer as the payables inquiries open it: the demo advance with "Total"
// and "Neto:" (the self-withholding never taken off), the refused user and the unknown advance
// (open and empty, without a word), the annulled advance and F2 handing it to its print.

#include "tests/support/entorno.h"
#include "payables/dmcxp.h"
#include "payables/ui/consanticipocxp.h"
#include "platform/windowregistry.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"

#include <QLabel>
#include <QtTest>

class TstConsAnticipoCxp : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcxp> cxp;
    QStringList abiertas;

    std::unique_ptr<Tfconsanticipocxp> abra(const QString &id)
    {
        fdmcxp->id_anticipo = id;
        auto w = std::unique_ptr<Tfconsanticipocxp>(
            qobject_cast<Tfconsanticipocxp *>(WindowRegistry::instance().create(QStringLiteral("Tfconsanticipocxp"))));
        if (w) w->show();
        return w;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cxp = std::make_unique<Tfdmcxp>();
        WindowRegistry::instance().add(QStringLiteral("Tfimpranticipoprv"), [this](QWidget *) -> QWidget * {
            abiertas << QStringLiteral("Tfimpranticipoprv ") + TipoDocumento::tome_id(55);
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
        cxp.reset();
        cierre_entorno();
    }

    // 1,000,000.00 with VAT 190,000.00 and withholdings 25,000.00, 28,500.00 and 9,660.00: "Total"
    // 1,190,000.00 and "Neto:" 1,126,840.00 whatever the self-withholding.
    void totales_data()
    {
        QTest::addColumn<double>("autorrenta");
        QTest::newRow("demo self-withholding") << 8000.0;
        QTest::newRow("none") << 0.0;
        QTest::newRow("large") << 500000.0;
    }
    void totales()
    {
        QFETCH(double, autorrenta);
        sql("UPDATE ANTICIPOS_PROVEEDOR SET ANPR_RTCREEM = ? WHERE ANPR_ID = 2", {autorrenta});
        auto w = abra(QStringLiteral("2"));
        QVERIFY(w);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QVERIFY(fdmcxp->id_anticipo.isEmpty());
        QCOMPARE(w->valor(QStringLiteral("Número:")), QStringLiteral("AP 0000002"));
        QCOMPARE(w->valor(QStringLiteral("Monto:")), QStringLiteral("1,000,000.00"));
        QCOMPARE(w->valor(QStringLiteral("Total")), QStringLiteral("1,190,000.00"));
        QCOMPARE(w->valor(QStringLiteral("Neto:")), QStringLiteral("1,126,840.00"));
        QVERIFY(w->valor(QStringLiteral("Proveedor:")).startsWith(QStringLiteral("FERRETERIA EL TORNILLO FELIZ")));
        QVERIFY(w->auditoria()->text().startsWith(QStringLiteral("ID:2 Registro: ")));
        QVERIFY(w->anulado()->isHidden());
        sql("UPDATE ANTICIPOS_PROVEEDOR SET ANPR_RTCREEM = 8000 WHERE ANPR_ID = 2");
    }

    // A refused user gets the message and the window closes; an unknown advance opens empty
    // without a message. The hand-over is cleared in both cases.
    void sinAnticipo()
    {
        principal->es_administrador = false;
        auto negado = abra(QStringLiteral("2"));
        principal->es_administrador = true;
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("Acceso no permitido. comuníquese con el administrador del sistema.")});
        QVERIFY(fdmcxp->id_anticipo.isEmpty());
        QVERIFY(!negado->anulado());
        limpie_dialogos();
        auto w = abra(QStringLiteral("4711"));
        QVERIFY(w && w->anulado());
        QVERIFY(dialogs->texts().isEmpty());
        QVERIFY(fdmcxp->id_anticipo.isEmpty());
        QCOMPARE(w->valor(QStringLiteral("Total")), QString());
        QVERIFY(w->isVisible());
        QTest::keyClick(w.get(), Qt::Key_F2);
        QVERIFY(abiertas.isEmpty());
    }

    // The annulled advance shows its reason; F2 hands the advance to its print and reads it again.
    void anuladoEImpresion()
    {
        auto w = abra(QStringLiteral("3"));
        QVERIFY(!w->anulado()->isHidden());
        QVERIFY(w->anulado()->text().contains(QStringLiteral("REGISTRADO DOS VECES")));
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimpranticipoprv 3")});
        QCOMPARE(w->valor(QStringLiteral("Número:")), QStringLiteral("AP 0000003"));
    }
};

QTEST_MAIN(TstConsAnticipoCxp)
#include "tst_consanticipocxp.moc"
