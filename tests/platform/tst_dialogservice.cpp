// The dialog service's real boxes: their buttons speak the system's Spanish whatever Qt's own
// translation says, and the button pressed comes back as the service's answer.

#include "platform/dialogservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QThread>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// Runs real modal boxes with no one at the screen. Since ask, message and inputText block until
// their box closes, a test first queues responda, whose timer fires inside the box's own event
// loop, notes the button texts and clicks one. The list of texts and the answer are then compared
// once the call has returned. The last test needs no click: it watches a wait box from timers
// while a slow call runs.
class TstDialogService : public QObject
{
    Q_OBJECT

    // When the box is up: its button texts, then a click on the one with `pulsar`.
    static void responda(QStringList &vistos, const QString &pulsar)
    {
        // Queue this before the blocking call: the timer can fire only once the box's loop is
        // running. `vistos` is held by reference, so the caller's list must outlive the box, while
        // `pulsar` is copied.
        QTimer::singleShot(0, [&vistos, pulsar] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            QAbstractButton *elegido = nullptr;
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
                // Hidden buttons would add texts the user never sees.
                if (!b->isVisible()) continue;
                vistos << b->text();
                if (b->text() == pulsar) elegido = b;
            }
            // Button order depends on the platform's layout, so the expected lists are written in
            // sorted order, "No" before "Sí".
            vistos.sort();
            QVERIFY(elegido);
            elegido->click();
        });
    }

private slots:
    void buttonsInSpanish_data()
    {
        QTest::addColumn<int>("botones");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QString>("pulsar");
        QTest::addColumn<int>("respuesta");
        // Yes differs from the default No passed to ask, so this row shows that the answer comes
        // from the click.
        QTest::newRow("sí o no, sí") << int(DialogService::Yes | DialogService::No) << QStringList{"No", "Sí"} << "Sí"
                                     << int(DialogService::Yes);
        QTest::newRow("sí o no, no") << int(DialogService::Yes | DialogService::No) << QStringList{"No", "Sí"} << "No"
                                     << int(DialogService::No);
        QTest::newRow("aceptar o cancelar") << int(DialogService::Ok | DialogService::Cancel)
                                            << QStringList{"Aceptar", "Cancelar"} << "Cancelar" << int(DialogService::Cancel);
        QTest::newRow("sí, no o cancelar") << int(DialogService::Yes | DialogService::No | DialogService::Cancel)
                                           << QStringList{"Cancelar", "No", "Sí"} << "Cancelar" << int(DialogService::Cancel);
    }
    void buttonsInSpanish()
    {
        QFETCH(int, botones);
        QFETCH(QStringList, textos);
        QFETCH(QString, pulsar);
        QFETCH(int, respuesta);
        QtDialogService s;
        QStringList vistos;
        responda(vistos, pulsar);
        QCOMPARE(s.ask(DialogService::Question, QStringLiteral("¿Continuar?"), botones, DialogService::No), respuesta);
        QCOMPARE(vistos, textos);
    }

    void messageAndInputInSpanish()
    {
        QtDialogService s;
        QStringList vistos;
        responda(vistos, QStringLiteral("Aceptar"));
        s.message(DialogService::Information, QStringLiteral("Hecho."));
        QCOMPARE(vistos, QStringList{"Aceptar"});

        // responda appends, so the texts of the first box must go before the second one.
        vistos.clear();
        responda(vistos, QStringLiteral("Aceptar"));
        // Goes in as the proposed text and comes out as the answer: accepting without typing gives
        // "uno" back.
        QString valor = QStringLiteral("uno");
        QVERIFY(s.inputText(QStringLiteral("Motivo"), QStringLiteral("Motivo:"), valor));
        QCOMPARE(valor, QStringLiteral("uno"));
        QCOMPARE(vistos, (QStringList{"Aceptar", "Cancelar"}));
    }

    // While an outside call runs, a box says what is awaited and the windows keep working (a
    // timer of the window fires); the box cannot be closed, the call ends it, and its error
    // reaches the caller.
    void waitShowsWhatIsAwaitedAndKeepsTheWindowsAlive()
    {
        QtDialogService s;
        QWidget ventana;
        ventana.show();
        QString visto;
        // Starts as true so that the test fails if the 300 ms timer never finds the box.
        bool escapeCerro = true;
        int latidos = 0;
        QTimer latido;
        connect(&latido, &QTimer::timeout, &ventana, [&] { ++latidos; });
        latido.start(50);
        // 300 ms falls inside the 800 ms call below, when the box should be up.
        QTimer::singleShot(300, &ventana, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("espera") && w->isVisible()) {
                    visto = w->findChild<QLabel *>(QStringLiteral("texto"))->text();
                    QTest::keyClick(w, Qt::Key_Escape);
                    escapeCerro = !w->isVisible();
                }
        });
        // If this sleep held up the windows' event handling, neither timer could fire during it.
        s.wait(QStringLiteral("Enviando el correo por el servidor smtp.ejemplo.co:587…"), [] { QThread::msleep(800); });
        QCOMPARE(visto, QStringLiteral("Enviando el correo por el servidor smtp.ejemplo.co:587…"));
        QVERIFY(!escapeCerro);
        // 800 ms at one beat per 50 ms allows about 16; asking for 5 leaves room for a slow
        // machine.
        QVERIFY2(latidos >= 5, qPrintable(QString::number(latidos)));
        for (QWidget *w : QApplication::topLevelWidgets()) QVERIFY(!(w->objectName() == QLatin1String("espera") && w->isVisible()));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, s.wait(QStringLiteral("x"), [] { throw std::runtime_error("falla"); }));
    }
};

// Real widgets need the QApplication this macro makes.
QTEST_MAIN(TstDialogService)
#include "tst_dialogservice.moc"
