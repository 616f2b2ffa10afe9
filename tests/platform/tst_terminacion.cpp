// SIGTERM reaches the program's own close step in the event loop instead of ending the process
// where it stands; a second signal does not run it again.

#include "platform/terminacion.h"

#include <QtTest>
#include <csignal>

class TstTerminacion : public QObject
{
    Q_OBJECT

private slots:
    void sigtermRunsTheCloseStepOnce()
    {
        int cierres = 0;
        QObject contexto;
        Terminacion::instale(&contexto, [&] { ++cierres; });
        QCOMPARE(::raise(SIGTERM), 0);
        QTRY_COMPARE(cierres, 1);
        QCOMPARE(::raise(SIGTERM), 0);
        QTest::qWait(100);
        QCOMPARE(cierres, 1);
    }
};

QTEST_GUILESS_MAIN(TstTerminacion)
#include "tst_terminacion.moc"
