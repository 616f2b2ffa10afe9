// Instant messages on a real company database: the poll of due, unread messages into the alert,
// the read mark, the reply, messages for "Todos" and the message window.

#include "tests/support/testenv.h"
#include "shell/dm.h"
#include "shell/mensajeria.h"
#include "shell/principal.h"
#include "shell/ui/alerta.h"
#include "shell/ui/mensaje.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>

namespace {
const QDateTime AHORA(QDate(2026, 8, 20), QTime(10, 0));
}

class TstMensajeria : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;
    std::unique_ptr<Tfprincipal> ventana;

    void arranque(const QString &usuario)
    {
        ventana.reset();
        core.reset();
        dm.reset();
        dm = std::make_unique<Tfdm>();
        dm->reloj = [] { return AHORA; };
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", usuario, "01", "masterkey", env->location()});
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->FormActivate(); // runs the first poll
        QCoreApplication::processEvents();
        ventana->show();
        QCoreApplication::processEvents();
    }
    void mensaje(const QString &autor, const QString &destino, const QString &texto, const QDate &f, const QTime &h,
                 int nivel = 3, const QString &leido = "N")
    {
        env->companySql("INSERT INTO MENSAJERIA (MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_FECHA, MENS_HORA, MENS_NIVEL, "
                        "MENS_DESTINO, MENS_LEIDO) VALUES (0, ?, ?, ?, ?, ?, ?, ?)",
                        {autor, texto, f, h, nivel, destino, leido});
    }
    QString leido(const QString &texto)
    {
        return dm->Velmora.scalar("SELECT MENS_LEIDO FROM MENSAJERIA WHERE MENS_MENSAJE = ?", {texto}).toString();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>(20);
        TestEnv::scriptDialogs();
        env->companySql("DELETE FROM MENSAJERIA");
    }
    void cleanup()
    {
        ventana.reset();
        core.reset();
        dm.reset();
        env.reset();
    }

    void pollReadsOnlyDueUnreadRowsOfTheUser()
    {
        mensaje("VENDEDOR", "admin", "uno", QDate(2026, 8, 19), QTime(18, 0), 1);     // any case of the code
        mensaje("VENDEDOR", "ADMIN", "dos", QDate(2026, 8, 20), QTime(9, 59), 2);     // due a minute ago
        mensaje("VENDEDOR", "ADMIN", "tarde", QDate(2026, 8, 20), QTime(10, 1));      // due in a minute
        mensaje("VENDEDOR", "ADMIN", "mañana", QDate(2026, 8, 21), QTime(8, 0));      // due tomorrow
        mensaje("VENDEDOR", "ADMIN", "leído", QDate(2026, 8, 1), QTime(8, 0), 3, "S"); // already read
        mensaje("VENDEDOR", "BODEGA", "otro", QDate(2026, 8, 1), QTime(8, 0));        // another user
        mensaje("VENDEDOR", QStringLiteral("ÁDMIN"), "acento", QDate(2026, 8, 1), QTime(8, 0)); // an accent is another code
        mensaje("VENDEDOR", "Todos", "original", QDate(2026, 8, 1), QTime(8, 0));    // the destination "Todos" itself
        env->companySql("UPDATE MENSAJERIA SET MENS_DESTINO = 'Todos' WHERE MENS_MENSAJE = 'original'");
        env->companySql("DELETE FROM MENSAJERIA WHERE MENS_ORIGEN IS NOT NULL");
        arranque("ADMIN");
        Tfalerta *a = ventana->alerta();
        QVERIFY(a);
        QCOMPARE(a->cantidad(), 2);
        QVERIFY(a->texto(0).contains("<br><b>uno<br>De : VENDEDOR</b><br>Haga clic para marcar como leído."));
        QVERIFY(a->texto(1).contains("dos"));
        QCOMPARE(a->posicion(), QStringLiteral("1 de 2"));
        QCOMPARE(Tmensajeria::color_alerta(1), 0xff80ffu);
        QCOMPARE(Tmensajeria::color_alerta(2), 0xffff80u);
        QCOMPARE(Tmensajeria::color_alerta(3), 0x80ffffu);
        QVERIFY(!ventana->temporizador_mensajes()->isActive()); // off while the alert is open
        a->siguiente();
        QCOMPARE(ventana->indice_alerta, 1);

        // Clicking the first marks only it read and closes the alert; the second comes back.
        ventana->clic_alerta(0);
        QCOMPARE(leido("uno"), QStringLiteral("S"));
        QCOMPARE(leido("dos"), QStringLiteral("N"));
        QVERIFY(!a->isVisible());
        QVERIFY(ventana->temporizador_mensajes()->isActive());
        QCOMPARE(ventana->temporizador_mensajes()->interval(), 10000);
        ventana->Timer3Timer();
        QCOMPARE(ventana->alerta()->cantidad(), 1);
        QVERIFY(ventana->alerta()->texto(0).contains("dos"));
        // Closing without a click leaves it unread and restarts the poll.
        ventana->alerta()->close();
        QCOMPARE(leido("dos"), QStringLiteral("N"));
        QVERIFY(ventana->temporizador_mensajes()->isActive());
    }

    void noRowsKeepsThePollRunning()
    {
        arranque("ADMIN");
        QVERIFY(!ventana->alerta() || !ventana->alerta()->isVisible());
        QVERIFY(ventana->temporizador_mensajes()->isActive());
    }

    void todosReachesEveryUser()
    {
        dm = std::make_unique<Tfdm>();
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", "VENDEDOR", "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        Tmensajeria::Nuevo n;
        n.destino = Tmensajeria::todos();
        n.mensaje = "Inventario general el sábado";
        n.fecha = QDate(2026, 8, 19);
        n.hora = QTime(8, 0);
        Tmensajeria::envie(n);
        // The database writes the author and one copy for each other user of the company.
        QCOMPARE(dm->Velmora.scalar("SELECT MENS_AUTOR FROM MENSAJERIA WHERE MENS_DESTINO = 'Todos'").toString(),
                 QStringLiteral("VENDEDOR"));
        QCOMPARE(Tmensajeria::pendientes("ADMIN", AHORA).size(), 1);
        QCOMPARE(Tmensajeria::pendientes("VENDEDOR", AHORA).size(), 0); // not to its author
        QCOMPARE(Tmensajeria::pendientes("Todos", AHORA).size(), 1);    // only a user named "Todos" sees the original
        // The sender's history shows it once.
        const auto h = dm->Velmora.select("SELECT EOS, REMITE FROM HISTORIA_MENSAJES('VENDEDOR')");
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0][0].toString() + h[0][1].toString(), QStringLiteral("STodos"));
    }

    // The alert never takes the keyboard from the work, and a modal window puts it aside until it
    // closes (above it the alert could take no click); a poll during a modal window shows none.
    void alertLeavesTheKeyboardAndStandsAsideForModalWindows()
    {
        mensaje("VENDEDOR", "ADMIN", "uno", QDate(2026, 8, 19), QTime(18, 0));
        arranque("ADMIN");
        ventana->abra_ventana("Tfmensaje");
        QMdiSubWindow *sub = Ventanas::busque_hija(ventana->area(), "Tfmensaje");
        QVERIFY(sub);
        auto *campo = qobject_cast<Tfmensaje *>(sub->widget())->texto();
        ventana->alerta()->close();
        ventana->activateWindow();
        campo->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
        QCOMPARE(QApplication::focusWidget(), campo);

        ventana->Timer3Timer(); // the message comes back
        Tfalerta *a = ventana->alerta();
        QVERIFY(a->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), ventana.get());
        QTRY_COMPARE(QApplication::focusWidget(), campo);

        QDialog caja(ventana.get());
        caja.setModal(true);
        caja.show();
        QCoreApplication::processEvents();
        QVERIFY(!a->isVisible());
        QVERIFY(!ventana->temporizador_mensajes()->isActive()); // still open, only put aside
        caja.accept();
        QCoreApplication::processEvents();
        QVERIFY(a->isVisible());
        QVERIFY(a->texto(0).contains("uno"));
        QTRY_COMPARE(QApplication::focusWidget(), campo);

        a->close();
        caja.show();
        QCoreApplication::processEvents();
        ventana->Timer3Timer();
        QVERIFY(!a->isVisible());
        QVERIFY(ventana->temporizador_mensajes()->isActive()); // it comes at a poll after the box
        caja.accept();
    }

    void replyOpensTheWindowAddressedToTheAuthor()
    {
        mensaje("VENDEDOR", "ADMIN", "¿Hay stock de tornillos?", QDate(2026, 8, 19), QTime(8, 0));
        arranque("ADMIN");
        QVERIFY(ventana->alerta());
        const QString id = Tmensajeria::id_de_texto(ventana->alerta()->texto(0));
        ventana->conteste_alerta(0);
        QCOMPARE(leido("¿Hay stock de tornillos?"), QStringLiteral("S"));
        QCOMPARE(dm->respuesta_id, id);
        QCOMPARE(dm->respuesta_autor, QStringLiteral("VENDEDOR"));
        QMdiSubWindow *sub = Ventanas::busque_hija(ventana->area(), "Tfmensaje");
        QVERIFY(sub);
        auto *w = qobject_cast<Tfmensaje *>(sub->widget());
        QCOMPARE(w->destino_actual(), QStringLiteral("VENDEDOR"));
        QCOMPARE(w->respuesta(), id.toLongLong());
        QVERIFY(w->historia()->model()->rowCount() >= 1);
        // Users show whether they work today (ADMIN connected at start-up).
        ClientDataSet *u = w->usuarios()->dataSet();
        QVERIFY(u->locate("USUARIO", "ADMIN"));
        QCOMPARE(u->text("CONECTADO"), QDate::currentDate() == AHORA.date() ? QStringLiteral("S") : QStringLiteral("N"));

        // F2 sends to the selected user with the priority chosen, then the window closes.
        w->texto()->setText("Sí, 400 unidades");
        w->prioridad()->setCurrentIndex(2); // Alta
        QTest::keyClick(w, Qt::Key_F2);
        const QVariantList r = dm->Velmora.selectRow(
            "SELECT MENS_DESTINO, MENS_AUTOR, MENS_NIVEL, MENS_RESPUESTA, MENS_LEIDO FROM MENSAJERIA WHERE MENS_MENSAJE = ?",
            {"Sí, 400 unidades"});
        QCOMPARE(r, (QVariantList{"VENDEDOR", "ADMIN", 1, id.toInt(), "N"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Ventanas::busque_hija(ventana->area(), "Tfmensaje"));

        // Opening "Mensaje" again later in the run starts addressed to the same author.
        ventana->abra_ventana("Tfmensaje");
        sub = Ventanas::busque_hija(ventana->area(), "Tfmensaje");
        w = qobject_cast<Tfmensaje *>(sub->widget());
        QCOMPARE(w->destino_actual(), QStringLiteral("VENDEDOR"));
        // Esc cancels without sending.
        w->texto()->setText("descartado");
        QTest::keyClick(w, Qt::Key_Escape);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM MENSAJERIA WHERE MENS_MENSAJE = 'descartado'").toInt(), 0);
    }
};

QTEST_MAIN(TstMensajeria)
#include "tst_mensajeria.moc"
