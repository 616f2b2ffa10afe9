// The cost change and reservation searches on the demo company: the cost change annulled from its
// window with the reason's audit row and its average cost restored, then deleted by an
// administrator; the reservation's annul/delete table (annulled x administrator x answer), its
// list for a branch user (branch-0 prefixes too), and the pick that hands prefix + six-digit
// number to the stock exit, which loads it on its next activation.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "stock/cambcosto.h"
#include "stock/reservas.h"
#include "stock/ui/busccambcosto.h"
#include "stock/ui/buscreserva.h"
#include "stock/ui/salidas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {
// The print the save opens by name closes at once.
class Sustituta : public QDialog
{
public:
    // Zero-delay timer: accept() runs on the first pass of the event loop, once the dialog is
    // open. Called straight from the constructor, it would come before exec() and leave that call
    // waiting.
    explicit Sustituta(QWidget *parent) : QDialog(parent) { QTimer::singleShot(0, this, &QDialog::accept); }
};
} // namespace

// Qt Test runs the private slots in declaration order, and they share the database opened once in
// initTestCase. The tests therefore give back what they took: reservations end annulled or
// deleted, and the reason setting returns to NO.
class TstBuscReservaCambio : public QObject, public EntornoDemo
{
    Q_OBJECT

    QString articulo, bodega; // an article with stock and its fullest warehouse

    // One value of the company database, read afresh on each call, so the same query can be
    // compared before and after a step.
    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    double promedio() { return uno("SELECT EXAR_COSPRO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = 'A000002'").toDouble(); }
    // Reserved units of the chosen article in the chosen warehouse. Both codes come from
    // initTestCase, and reserva() books against the same pair, so one saved reservation raises
    // this by exactly one.
    double reservado()
    {
        return uno("SELECT EXBO_RESERVADO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = ? AND BODE_COD = ?", {articulo, bodega})
            .toDouble();
    }

    // A saved cost change of A000002, its local cost one peso up; its id.
    int cambio()
    {
        // Goes through the steps a user takes: open, add a line, post it, save. A refused step
        // gives 0, so callers check id > 0 and print the collected dialog texts to show which
        // message stopped it.
        TCambCosto c;
        if (!c.abra()) return 0;
        TEdicionLineas &l = c.lineas;
        l.inserte();
        l.asigne("CACD_CODIGO", QStringLiteral("A000002"));
        // The old cost is read from the line after the article code is assigned, so these two
        // assignments can't change places. An old cost of 100 gives 101, the one peso the test
        // later looks for in the average.
        l.asigne("CACD_COSTONVO", l.linea.value("CACD_COSTOANT").toDouble() + 1);
        dialogs->answers << DialogService::Yes; // its negotiation cost is zero
        if (!l.poste()) return 0;
        TGrabacionCambioCosto g(c);
        return g.grabe() ? g.id() : 0;
    }
    // A saved reservation of one unit of the article; its id.
    int reserva()
    {
        // Same contract as cambio(): 0 when a step is refused, otherwise the saved id. The
        // header's warehouse and concept are set before the line is added.
        TReservas r;
        if (!r.abra()) return 0;
        r.doc.asigne("BODE_COD", bodega);
        r.doc.asigne("RESE_CONC", QStringLiteral("SEPARADO PARA CLIENTE"));
        TEdicionLineas &l = r.lineas;
        if (!l.inserte()) return 0;
        l.asigne("RSDE_CODBAR", articulo);
        // Short-circuit: a refused quantity leaves the line unposted and nothing is saved.
        if (!l.asigne("RDSE_CANT", 1.0) || !l.poste()) return 0;
        TGrabacionReserva g(r);
        return g.grabe() ? g.id() : 0;
    }
    // Makes the row of `id` current in the window's list.
    static bool vaya(TfbuscDocumento &w, const char *columna, int id)
    {
        // F3, Enter and the double-click act on the current row, so a test calls this first. It
        // gives false when the list lacks the id, which is why callers wrap it in QVERIFY.
        return w.core().lista.locate(QString::fromLatin1(columna), id);
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        Tcontabilizacion::revisar = nullptr;
        // cambio() and reserva() save for real, and the save opens its print through the registry.
        // Both class names get the self-closing dialog, as a window waiting for a user would stall
        // the run.
        for (const char *c : {"Tfimprcambcosto", "Tfimprreserva"})
            WindowRegistry::instance().add(QString::fromLatin1(c), [](QWidget *p) -> QWidget * { return new Sustituta(p); });
        // The six rows of the table test and the two tests after it reserve one unit each, eight
        // in all, within the balance of at least ten asked for here.
        const QVariantList f = dm->Velmora.selectRow(
            "SELECT FIRST 1 E.ARTI_COD, E.BODE_COD FROM EXISTENCIAS_BODEGA E JOIN ARTICULO A ON A.ARTI_COD = E.ARTI_COD "
            "JOIN BODEGA B ON B.BODE_COD = E.BODE_COD WHERE A.ARTI_EXIST = 'B' AND A.ARTI_ENSAMBLE = 'N' AND "
            "B.BODE_ACTIVA = 'S' AND E.EXBO_SALDO >= 10 ORDER BY E.EXBO_SALDO DESC");
        QVERIFY(!f.isEmpty());
        articulo = f[0].toString().trimmed();
        bodega = f[1].toString().trimmed();
        // Set explicitly so the outcome does not depend on what the demo company has configured.
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }
    // Qt Test calls this before each test and also before each data row, so a role or branch
    // changed by one of them does not reach the next.
    void init()
    {
        limpie_dialogos();
        core->es_administrador = true;
        dm->sucursal = 0;
    }
    void cleanupTestCase() { cierre_entorno(); }

    void costChangeAnnulledWithItsReasonThenDeleted()
    {
        const double antes = promedio();
        const int id = cambio();
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        // The new cost is kept to the cent; the average before may carry four decimals.
        QVERIFY2(qAbs(promedio() - (antes + 1)) < 0.005, qPrintable(QString::number(promedio(), 'f', 4)));
        // With this on, F3 opens the reason panel instead of going straight to the question. It is
        // switched on before the window is built.
        configure("GENERAL", "GENERAL", "ESTABLECER CONTROL DEL PORQUE SE ANULAN LOS DOCUMENTOS", "SI");
        dialogs->clear();

        Tfbusccambcosto w;
        w.show();
        // Every date, the concept chosen, any position ticked.
        QVERIFY(!w.desde()->isVisible());
        QVERIFY(w.opcion_buscar(2)->isChecked());
        QVERIFY(w.cualquier_posicion()->isChecked());
        QVERIFY(!w.core().sentencia().sql.contains("BODEGA"));
        QVERIFY(vaya(w, "CACO_ID", id));

        // F3 only shows the panel; F5 inside the reason field carries on with the annulment. The
        // Yes is queued before F5 because the question is asked while that key is being handled.
        QTest::keyClick(w.grilla(), Qt::Key_F3);
        QVERIFY(w.panel_razon()->isVisible());
        QTest::keyClicks(w.razon(), QStringLiteral("Costo mal digitado"));
        dialogs->answers << DialogService::Yes;
        QTest::keyClick(w.razon(), Qt::Key_F5);
        QCOMPARE(w.ultimo_paso(), TBusquedaDocumento::Paso::Anulado);
        QVERIFY(!w.panel_razon()->isVisible());
        // first() is the confirmation only because the dialogs were cleared after the save. The
        // prefix and number are read back from the table rather than assumed.
        QCOMPARE(dialogs->texts().first(), QStringLiteral("Esta seguro de anular el cambio de costo ") +
                                               uno("SELECT PREF_PRE || CACO_NUMERO FROM CAMBIO_COSTO WHERE CACO_ID = ?", {id}).toString() +
                                               QLatin1Char('?'));
        QCOMPARE(uno("SELECT CACO_ANULADO FROM CAMBIO_COSTO WHERE CACO_ID = ?", {id}).toString(), QStringLiteral("S"));
        QCOMPARE(uno("SELECT AUDI_RAZON FROM AUDITORIA WHERE TIDO_COD = 10 AND AUDI_IDDOC = ? AND AUDI_OPER = 'A'", {id}).toString(),
                 QStringLiteral("Costo mal digitado"));
        // The average must return with its decimals. From 100.1234, taking one peso off the
        // rounded 101.12 would give 100.12 and fail here.
        QCOMPARE(promedio(), antes);
        // The annulled row stays listed, on the same document.
        QCOMPARE(w.core().id_actual(), qint64(id));
        QVERIFY(w.core().anulado_actual());

        // An administrator deletes it completely.
        dialogs->clear();
        // The same keys on the same row now delete, because the row is already annulled and init()
        // left the administrator role on.
        QTest::keyClick(w.grilla(), Qt::Key_F3);
        QTest::keyClicks(w.razon(), QStringLiteral("Duplicado"));
        dialogs->answers << DialogService::Yes;
        QTest::keyClick(w.razon(), Qt::Key_F5);
        QCOMPARE(w.ultimo_paso(), TBusquedaDocumento::Paso::Eliminado);
        // Only the opening is compared: the row holding the number is gone by now.
        QVERIFY(dialogs->texts().first().startsWith("Esta seguro de eliminar completamente el Cambio de costo "));
        QVERIFY(uno("SELECT COUNT(*) FROM CAMBIO_COSTO WHERE CACO_ID = ?", {id}).toInt() == 0);
        // The audit row is found by document id and outlives the document. 'D' marks the deletion,
        // next to the 'A' row written by the annulment.
        QCOMPARE(uno("SELECT AUDI_RAZON FROM AUDITORIA WHERE TIDO_COD = 10 AND AUDI_IDDOC = ? AND AUDI_OPER = 'D'", {id}).toString(),
                 QStringLiteral("Duplicado"));
        // Put back because the reservation tests that follow call anule() without a reason.
        configure("GENERAL", "GENERAL", "ESTABLECER CONTROL DEL PORQUE SE ANULAN LOS DOCUMENTOS", "NO");
    }

    void reservationAnnulDeleteTable_data()
    {
        QTest::addColumn<bool>("anulada");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<bool>("si");
        QTest::addColumn<int>("paso");
        QTest::addColumn<QString>("queda"); // RESE_ANULADO afterwards, "" when deleted
        QTest::addColumn<int>("preguntas");
        using P = TBusquedaDocumento::Paso;
        QTest::newRow("live, admin, yes: annulled") << false << true << true << int(P::Anulado) << "S" << 1;
        QTest::newRow("live, admin, no: kept") << false << true << false << int(P::Nada) << "N" << 1;
        QTest::newRow("live, user with the right, yes") << false << false << true << int(P::Anulado) << "S" << 1;
        QTest::newRow("annulled, admin, yes: deleted") << true << true << true << int(P::Eliminado) << "" << 1;
        QTest::newRow("annulled, admin, no: kept") << true << true << false << int(P::Nada) << "S" << 1;
        // A Yes is queued here too, but no question takes it: the refusal comes before asking, so
        // the answer cannot have decided the result.
        QTest::newRow("annulled, user: nothing asked") << true << false << true << int(P::Nada) << "S" << 0;
    }
    void reservationAnnulDeleteTable()
    {
        QFETCH(bool, anulada);
        QFETCH(bool, administrador);
        QFETCH(bool, si);
        QFETCH(int, paso);
        QFETCH(QString, queda);
        QFETCH(int, preguntas);
        const double antes = reservado();
        const int id = reserva();
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        QCOMPARE(reservado(), antes + 1);
        // A plain UPDATE is enough to release the unit. The rows that start annulled expect
        // reservado() back at its first value although no annulment has run by then.
        if (anulada) env->companySql("UPDATE RESERVAS SET RESE_ANULADO = 'S' WHERE RESE_ID = ?", {id});
        // Written for administrators and users alike. MATCHING makes later data rows overwrite
        // entry 9901 instead of adding another.
        env->companySql("UPDATE OR INSERT INTO ACCESO_USUARIO (ACUS_ID, USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) "
                        "VALUES (9901, 'ADMIN', 'INVENTARIO', 72, 'S') MATCHING (ACUS_ID)");
        dialogs->clear();
        // Changed only after reserva(), so the document is saved by an administrator in all rows
        // and the role affects the search alone.
        core->es_administrador = administrador;
        TBusquedaReserva b;
        b.busque();
        QVERIFY(b.lista.locate("RESE_ID", id));
        // True even for the user facing an annulled row: the right to annul is separate from the
        // row's state, which anule() checks itself.
        QVERIFY(b.puede_anular());
        dialogs->answers << (si ? DialogService::Yes : DialogService::No);
        QCOMPARE(int(b.anule()), paso);
        core->es_administrador = true;
        QCOMPARE(dialogs->texts().size(), preguntas);
        QCOMPARE(uno("SELECT RESE_ANULADO FROM RESERVAS WHERE RESE_ID = ?", {id}).toString(), queda);
        // Only a live reservation holds stock.
        QCOMPARE(reservado(), queda == QLatin1String("N") ? antes + 1 : antes);
        // Frees the unit of the row answered No. After a deletion it matches nothing.
        env->companySql("UPDATE RESERVAS SET RESE_ANULADO = 'S' WHERE RESE_ID = ?", {id});
    }

    void reservationListOfABranchUser()
    {
        const int id = reserva();
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        const QString prefijo = uno("SELECT PREF_PRE FROM RESERVAS WHERE RESE_ID = ?", {id}).toString();
        // The reservation's prefix moves to branch 0 while the user is put in branch 1, so the row
        // can be listed only through the 0 in the condition.
        env->companySql("UPDATE PREFIJOS SET SUCU_ID = 0 WHERE PREF_PRE = ? AND TIDO_COD = 17", {prefijo});
        dm->sucursal = 1;
        TBusquedaReserva b;
        // If the apostrophe were dropped, this would become "separado" and find the reservation.
        // An empty but active list shows that the query ran and the character was kept.
        b.texto = QStringLiteral("sepa'rado");
        b.buscar_por = 2;
        b.cualquier_posicion = true;
        QVERIFY(b.sentencia().sql.contains("p.SUCU_ID in (?, 0)"));
        b.busque();
        QVERIFY(b.lista.active());
        QVERIFY(b.lista.isEmpty()); // the apostrophe is searched as typed
        // The concept was saved in capitals, so this match also shows that case is ignored.
        b.texto = QStringLiteral("separado");
        b.busque();
        QVERIFY(b.lista.locate("RESE_ID", id));
        env->companySql("UPDATE RESERVAS SET RESE_ANULADO = 'S' WHERE RESE_ID = ?", {id});
    }

    void pickHandsTheReservationToTheExit()
    {
        const int id = reserva();
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        const QString prefijo = uno("SELECT PREF_PRE FROM RESERVAS WHERE RESE_ID = ?", {id}).toString();
        const QString numero = uno("SELECT RESE_NUMERO FROM RESERVAS WHERE RESE_ID = ?", {id}).toString();
        // Zeros are added on the left up to six digits: prefix "AB" and number "42" give
        // "AB000042". A number that already has six stays as it is.
        const QString elegida = prefijo + numero.rightJustified(6, QLatin1Char('0'));

        // Opened from the main window (flag cleared) a double-click consults; Enter still selects.
        dm->seleccion_reserva = false;
        {
            Tfbuscreserva w;
            QVERIFY(!w.core().seleccion());
            QVERIFY(vaya(w, "RESE_ID", id));
            QTest::keyClick(w.grilla(), Qt::Key_Return);
            QCOMPARE(inv->reserva_elegida(), elegida);
            // Emptied so the second pick's check cannot pass on the value left by this one.
            inv->reserva_elegida().clear();
        }

        // The exit opens it as a picker; its choice is loaded on the exit's next activation.
        TFSalidas salida;
        salida.show();
        QVERIFY(QTest::qWaitForWindowExposed(&salida));
        dm->seleccion_reserva = true;
        {
            // The constructor takes the flag and clears it, so the flag has to be raised before
            // this line, and a search opened later is not a picker by accident.
            Tfbuscreserva w;
            QVERIFY(w.core().seleccion());
            QVERIFY(!dm->seleccion_reserva);
            QVERIFY(vaya(w, "RESE_ID", id));
            w.DobleClic();
            QCOMPARE(inv->reserva_elegida(), elegida);
        }
        dialogs->clear();
        // Called directly, so the test does not depend on the window system sending an activation.
        // The choice is emptied once loaded, so a later activation has nothing to load again.
        salida.activacion();
        QVERIFY(inv->reserva_elegida().isEmpty());
        QCOMPARE(salida.reserva()->text(), elegida);
        QCOMPARE(salida.salida.doc.valor("SALI_RESEID").toInt(), id);
        // One line, as reserva() saved one.
        QCOMPARE(salida.salida.doc.num_lineas(), 1);
        salida.salida.lineas.elimine_todas();
        env->companySql("UPDATE RESERVAS SET RESE_ANULADO = 'S' WHERE RESE_ID = ?", {id});
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before any widget is built. qExec's result becomes the
    // exit code, zero when all tests pass.
    QApplication app(argc, argv);
    TstBuscReservaCambio t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_buscreservacambio.moc"
