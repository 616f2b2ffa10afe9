// The receivables and cash facts the parties read through what the owning data modules install:
// a viewer's document reaches the owner's hand-over field while the owner lives, nothing is
// handed over (and no viewer opens) once it is gone, and the statement's pick request is the
// receivables module's own flag.

#include "parties/hechoscartera.h"
#include "parties/visorescartera.h"
#include "payables/dmcja.h"
#include "receivables/dmcar.h"

#include <QtTest>

class TstHechosCartera : public QObject
{
    Q_OBJECT
private slots:
    void visores_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("clase");
        QTest::newRow("debit note") << 41 << QStringLiteral("Tfconsnotadebicar");
        QTest::newRow("credit note") << 42 << QStringLiteral("Tfconsnotacredcar");
        QTest::newRow("application") << 43 << QStringLiteral("TfaplicacionCaR");
        QTest::newRow("advance") << 45 << QStringLiteral("Tfconsanticipocar");
        QTest::newRow("cash receipt") << 61 << QStringLiteral("Tfconsrecicaja");
        QTest::newRow("returned cheque") << 77 << QStringLiteral("Tfconsdevolucioncheque");
    }
    void visores()
    {
        QFETCH(int, tipo);
        QFETCH(QString, clase);
        const auto campo = [tipo](Tfdmcar &car, Tfdmcja &cja) -> QString & {
            switch (tipo) {
            case 41: return car.id_nota_debito;
            case 42: return car.id_nota_credito;
            case 43: return car.id_aplicacion;
            case 45: return car.id_anticipo;
            case 61: return cja.id_recibo;
            default: return car.id_devolucion_cheque;
            }
        };
        {
            Tfdmcar car;
            Tfdmcja cja;
            const VisorCartera v = VisoresCartera::por_tipo(tipo, 4711);
            QCOMPARE(v.clase, clase);
            QCOMPARE(campo(car, cja), QStringLiteral("4711"));
        }
        // The owners gone: no viewer, nothing written anywhere.
        QVERIFY(!HechosCartera::entregue(tipo, 12));
        QCOMPARE(VisoresCartera::por_tipo(tipo, 12).clase, QString());
    }

    void duenos_propios()
    {
        // Only the module that installed a part takes it away: a second one leaving keeps the first.
        auto primero = std::make_unique<Tfdmcja>();
        {
            HechosCartera::Caja otra;
            HechosCartera::retire(&otra);
        }
        HechosCartera::entregue_recibo_provisional(QStringLiteral("79651"));
        QCOMPARE(primero->id_recibo_provisional, QStringLiteral("79651"));
        primero.reset();
        HechosCartera::entregue_recibo_provisional(QStringLiteral("1")); // no owner: nothing happens
    }

    void seleccion()
    {
        QVERIFY(!HechosCartera::seleccion_pedida());
        HechosCartera::pida_seleccion(true); // no receivables module: nothing to ask
        QVERIFY(!HechosCartera::seleccion_pedida());
        {
            Tfdmcar car;
            HechosCartera::pida_seleccion(true);
            QVERIFY(car.seleccionar_documento);
            QVERIFY(HechosCartera::seleccion_pedida());
            car.seleccionar_documento = false;
            QVERIFY(!HechosCartera::seleccion_pedida());
        }
        // Without receivables a balance reads zero and no document is found (no database asked).
        QCOMPARE(HechosCartera::saldo_documento(31, 1, QDate::currentDate()), 0.0);
        QCOMPARE(HechosCartera::id_documento(31, QStringLiteral("FV"), QStringLiteral("1"), QStringLiteral("900"), QDate::currentDate()), 0);
    }
};

QTEST_GUILESS_MAIN(TstHechosCartera)
#include "tst_hechoscartera.moc"
