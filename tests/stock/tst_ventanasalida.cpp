// The exit capture window offscreen on the demo company: its columns and buttons, the cost
// columns hidden from a user without option 5, the range box by its button only, an entry's
// lines through "Entrada a traer" and a reservation typed in "Reserva:".

#include "tests/support/entorno.h"
#include "platform/dbgrid.h"
#include "shell/principal.h"
#include "stock/ui/salidas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QtTest>

// Drives real TFSalidas windows through their grid, buttons and boxes, then checks both what the
// widgets show and what the document behind them, w.salida, holds. Qt Test runs the methods in
// declaration order on the one environment that initTestCase opens, so rows, rights and settings
// changed by one method are still there for the next. Each method therefore prepares its rows and
// settings before building its window, and reads messages from the shared dialogs recorder.
class TstVentanaSalida : public QObject, public EntornoDemo
{
    Q_OBJECT

    static QPushButton *boton(QWidget &w, const QString &texto)
    {
        // The text must match whole, shortcut prefix included, as in "F2:Copiar". The search goes
        // through nested children too, so buttons inside a box that is still hidden are found;
        // with equal texts the first one wins.
        for (QPushButton *b : w.findChildren<QPushButton *>())
            if (b->text() == texto) return b;
        return nullptr;
    }

private slots:
    void initTestCase() { abra_entorno(10, true); }
    // Runs before each test method, so messages recorded by an earlier one don't count in the
    // next.
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void costColumnsNeedOption5()
    {
        const QStringList costos{"SADE_COSTO", "SADE_IVAMONTO", "SADE_TOTAL"};
        {
            TFSalidas w;
            w.show();
            QVERIFY(!w.cerrando());
            // A column shown has its grid column; a hidden one has none.
            for (const QString &c : costos) QVERIFY2(w.columna(c) >= 0, qPrintable(c));
            QVERIFY(w.columna("LOTE_VENCE") >= 0);
        }
        // Both the administrator flag and the user's row for option 5 go before the second window
        // is built.
        principal->es_administrador = false;
        env->companySql("DELETE FROM ACCESO_USUARIO WHERE USER_COD = 'ADMIN' AND ACUS_MODULO = 'INVENTARIO' AND ACUS_OPCION = 5");
        // Confirms the refusal itself first, so a failure further down points to the window and
        // not to the setup.
        QVERIFY(!fdm->valide_acceso("INVENTARIO", 5));
        {
            TFSalidas w;
            w.show();
            for (const QString &c : costos) QVERIFY2(w.columna(c) < 0, qPrintable(c));
            // An ordinary column must still be there; otherwise the negative answers above could
            // come from a grid with no columns at all.
            QVERIFY(w.columna("SADE_CANT") >= 0);
        }
        principal->es_administrador = true;
    }

    // The boxes open from their buttons; Shift+F7 and Shift+F8 are not bound.
    void loadingBoxes()
    {
        // The prefix EN00 and the number 009601 are what the box is given below; the single detail
        // row is why one line is expected after the copy.
        env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD) VALUES (9601, 'EN00', '009601', ?, '01')",
                        {dm->hoy()});
        env->companySql("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_UNIDAD, ENDE_FACTOR) "
                        "VALUES (9601, 1, 'A000002', '01', 2, 'ROL', 1)");
        TFSalidas w;
        w.resize(1100, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_F7, Qt::ShiftModifier);
        QTest::keyClick(&w, Qt::Key_F8, Qt::ShiftModifier);
        QVERIFY(!w.caja_existencias()->isVisible());
        QVERIFY(!w.caja_entrada()->isVisible());
        QPushButton *trae = boton(w, "S+F8:Trae Entrada");
        QVERIFY(trae && boton(w, "S+F7:Trae Exist."));
        trae->click();
        QVERIFY(w.caja_entrada()->isVisible());
        auto *pref = w.caja_entrada()->findChild<QComboBox *>();
        QVERIFY(pref->findText("EN00") >= 0);
        pref->setCurrentText("EN00");
        w.caja_entrada()->findChild<QLineEdit *>()->setText("009601");
        boton(w, "F2:Copiar")->click();
        QVERIFY(!w.caja_entrada()->isVisible());
        QCOMPARE(w.salida.doc.num_lineas(), 1);
        boton(w, "S+F7:Trae Exist.")->click();
        QVERIFY(w.caja_existencias()->isVisible());
        boton(w, "Cancelar")->click();
        QVERIFY(!w.caja_existencias()->isVisible());
        w.salida.lineas.elimine_todas();
    }

    // The group shows only with its switch; "Continuar" acts once the box is ticked, and an
    // unreachable server is reported.
    void replicationGroup()
    {
        {
            TFSalidas w;
            // isHidden rather than isVisible: this window is never shown, so isVisible would be
            // false whatever the switch says.
            QVERIFY(w.caja_replica()->isHidden());
        }
        configure("INVENTARIO", "SALIDAS", "REPLICAR COMO ENTRADA EN OTRA COMPANIA", "SI");
        // With the table emptied, the company inserted next is the only one the combo can take
        // from it.
        env->companySql("DELETE FROM REPLICA_COMPANIA");
        env->companySql("INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR) VALUES ('009', 'NINGUNA', ?)",
                        {env->location()});
        TFSalidas w;
        w.show();
        QVERIFY(w.caja_replica()->isVisible());
        auto *servidor = w.caja_replica()->findChild<QComboBox *>();
        // The path is built from the row's server and code: code 009 gives the server followed by
        // /datos/009/velmora.fdb.
        QCOMPARE(servidor->currentText(), env->location() + "/datos/009/velmora.fdb");
        QPushButton *continuar = boton(w, "Continuar");
        QVERIFY(continuar && !continuar->isEnabled());
        w.caja_replica()->findChild<QCheckBox *>()->setChecked(true);
        QVERIFY(continuar->isEnabled());
        // The comparison below is with the whole list of messages, so earlier notices must go
        // first.
        limpie_dialogos();
        continuar->click();
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("No se pudo entablar la conexión con ") + servidor->currentText()});
        QVERIFY(!w.salida.copia.conectada);
        configure("INVENTARIO", "SALIDAS", "REPLICAR COMO ENTRADA EN OTRA COMPANIA", "NO");
    }

    // A warehouse typed in the grid that lacks the line's quantity leaves it at 0 and the cursor
    // on the line's unit.
    void refusedWarehouseWaitsAtTheUnit()
    {
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        configure("INVENTARIO", "DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM", "SI");
        const auto saldo = [this](const char *b) {
            return dm->Velmora
                .scalar("SELECT COALESCE(SUM(EXBO_SALDO), 0) FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = 'A000002' AND BODE_COD = ?",
                        {QString::fromLatin1(b)})
                .toDouble();
        };
        // One more than the whole units in warehouse 02, with a negative balance taken as 0: 4.5
        // gives 5, and 0 or -3 gives 1. The result is always above what 02 holds, so 02 can't
        // cover it.
        const double q = std::floor(std::max(0.0, saldo("02"))) + 1;
        // Warehouse 01 must cover the same quantity, so only the shortfall is entered: with q at 5
        // and a balance of 2, the movement is for 3.
        if (saldo("01") < q)
            env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                            "MVAR_ITEM, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES ('A000002', '01', ?, 11, 9907, 1, ?, 2000, 2000)",
                            {dm->hoy().addDays(-1), q - saldo("01")});
        TFSalidas w;
        w.resize(1100, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, and celda
        // sends its keys there.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        TEdicionLineas &l = w.salida.lineas;
        DbGrid *g = w.grilla();
        // Types into row 0 as a user would. The focused widget is asked for again at each key,
        // because the first character may open an editor that takes the focus; Return then ends
        // the entry.
        const auto celda = [&](const char *campo, const QByteArray &texto) {
            g->setFocus();
            g->setCurrentIndex(g->model()->index(0, w.columna(QLatin1String(campo))));
            QApplication::processEvents();
            for (const char ch : texto) QTest::keyClick(QApplication::focusWidget(), ch);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
        };
        g->setFocus();
        QApplication::processEvents();
        celda("SADE_CODBAR", "A000002");
        celda("SADE_CANT", QByteArray::number(q));
        QCOMPARE(l.linea.value("SADE_CANT").toDouble(), q);
        // Fixes the starting point: the quantity was accepted in 01, so the 0 seen later comes
        // from the change to 02.
        QCOMPARE(l.linea.value("BODE_COD").toString(), QString("01"));
        limpie_dialogos();
        celda("BODE_COD", "02");
        QCOMPARE(l.linea.value("BODE_COD").toString(), QString("02"));
        QCOMPARE(l.linea.value("SADE_CANT").toDouble(), 0.0);
        QVERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(g->currentIndex().column(), w.columna("SADE_UNIDAD"));
        // The line is still being edited, so it is dropped without being posted.
        l.cancele();
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
        configure("INVENTARIO", "DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM", "NO");
    }

    void reservationTyped()
    {
        env->companySql("INSERT INTO RESERVAS (RESE_ID, PREF_PRE, RESE_NUMERO, BODE_COD, TERC_NIT, RESE_ANULADO) "
                        "VALUES (51, 'RS', '000007', '01', '900123456', 'N')");
        env->companySql("INSERT INTO RESERVAS_DETALLE (RESE_ID, RSDE_ITEM, ARTI_COD, RDSE_CANT, RSDE_UNIDAD, BODE_COD) VALUES "
                        "(51, 1, 'A000002', 1, 'ROL', '01')");
        TFSalidas w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.reserva()->setFocus();
        w.reserva()->setText("RS000007");
        // setText doesn't emit editingFinished, so the signal is raised by hand to stand for the
        // user leaving the field.
        QMetaObject::invokeMethod(w.reserva(), "editingFinished");
        QCOMPARE(w.salida.doc.num_lineas(), 1);
        QCOMPARE(w.salida.doc.valor("SALI_RESERVA").toString(), QString("RS000007"));
        // The header keeps the reservation twice: as the typed prefix and number, and as the
        // RESE_ID of the row found.
        QCOMPARE(w.salida.doc.valor("SALI_RESEID").toInt(), 51);
        w.salida.lineas.elimine_todas();
    }
};

// Supplies main with the application object the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstVentanaSalida)
#include "tst_ventanasalida.moc"
