// Inventory accounting interfaces: copy to another prefix, the account modes, new and edited
// interfaces with their extra accounts and NIIF row, and the list driven by keys.

#include "tests/support/entorno.h"
#include "accounting/dmcnt.h"
#include "accounting/interfaces.h"
#include "accounting/ui/interfaces.h"
#include "accounting/ui/modinterfaz.h"
#include "accounting/ui/nvainterfaz.h"
#include "platform/dbgrid.h"
#include "platform/datasetmodel.h"
#include "shell/ui/catalogos.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

// Unlike a fixture set up once, this one opens its environment anew for each test function, so the
// functions can insert, change and delete interfaces without putting anything back. Interface 1 is
// the stored one they start from, hence the checks that a new id is above 1.
class TstInterfaces : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariantList fila(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.selectRow(sql, p); }

private slots:
    void init()
    {
        abra_entorno(10, true, true);
        dialogs->clear();
    }
    // QtTest runs this after a failed check too, so the next function does not inherit a
    // half-changed company.
    void cleanup() { cierre_entorno(); }

    void copia_a_otro_prefijo()
    {
        // The source row gets values that differ from what a copy should carry by default. The
        // closing account 220505 must arrive in the copy, while the user becomes the current one,
        // ADMIN, and the equivalence mark S goes back to N.
        fdm->Velmora.execute(QStringLiteral("UPDATE INTERFAZ_INVENTARIO SET ININ_EQUIVALENCIA = 'S', ININ_USUARIO = 'OTRO', "
                                            "ININ_CTACIERRE = '220505' WHERE ININ_ID = 1"));
        // An extra account with a percentage and the debit mark N, so the copy can be told from a
        // line created with default values.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO INTERFAZ_INVENTARIO_CTAS VALUES (1, 1, '236540', 'Subtotal', 2.5, 0, 'N')"));
        // Counted before the first copy, so that the last check covers the good and the failed
        // copy together.
        const int antes = fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM INTERFAZ_INVENTARIO")).toInt();
        // copie() returns the id of the new interface, or 0 when it could not be made.
        const int n = Tinterfaces::copie(1, QStringLiteral("DM2"));
        QVERIFY(n > 1);
        QCOMPARE(fila(QStringLiteral("SELECT TIDO_COD, PREF_PRE, ININ_NOMBRE, TICO_COD, PRCO_PREF, ININ_CTACIERRE, ININ_USUARIO, "
                                     "ININ_EQUIVALENCIA FROM INTERFAZ_INVENTARIO WHERE ININ_ID = ?"),
                     {n}),
                 (QVariantList{990, QStringLiteral("DM2"), QStringLiteral("COMPRA DE MERCANCIA"), QStringLiteral("CI"),
                               QStringLiteral("01"), QStringLiteral("220505"), QStringLiteral("ADMIN"), QStringLiteral("N")}));
        // The copy takes the rows of the two dependent tables along under its new id: the NIIF
        // modes here and the extra account below.
        QCOMPARE(fila(QStringLiteral("SELECT ININ_BASE, ININ_IVAV FROM INTERFAZ_INVENTARIO_NIIF WHERE ININ_ID = ?"), {n}),
                 (QVariantList{QStringLiteral("A"), QStringLiteral("A")}));
        QCOMPARE(fila(QStringLiteral("SELECT INIC_CUENTA, INIC_PORC, INIC_DB FROM INTERFAZ_INVENTARIO_CTAS WHERE ININ_ID = ?"), {n}),
                 (QVariantList{QStringLiteral("236540"), 2.5, QStringLiteral("N")}));
        // A copy that fails leaves nothing behind.
        QCOMPARE(Tinterfaces::copie(1, QStringLiteral("DEMASIADO LARGO")), 0);
        // One more than at the start: the copy to DM2 counts, and the refused one added no header
        // row.
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM INTERFAZ_INVENTARIO")).toInt(), antes + 1);
    }

    void modos_de_cuenta_y_grabacion()
    {
        Tinterfaz i;
        i.abra_nueva();
        // Id 0 marks an interface not yet stored; grabe() gives it the real one further down.
        QCOMPARE(i.encabezado.value(QStringLiteral("ININ_ID")).toInt(), 0);
        // The first inventory type offered (cost change) with its first prefix.
        QCOMPARE(i.encabezado.value(QStringLiteral("TIDO_COD")).toInt(), 10);
        QCOMPARE(i.encabezado.text(QStringLiteral("PREF_PRE")), QStringLiteral("0000"));
        QCOMPARE(i.encabezado.text(QStringLiteral("TICO_COD")), QStringLiteral("CD"));
        QCOMPARE(i.encabezado.text(QStringLiteral("ININ_USUARIO")), QStringLiteral("ADMIN"));
        // Mode 'N' after an account was typed empties it; 'K' keeps it.
        i.encabezado.setValue(QStringLiteral("ININ_CTAIVA"), QStringLiteral("240810"));
        i.encabezado.setValue(QStringLiteral("ININ_IVAV"), QStringLiteral("K"));
        // modo_cambiado() reads the mode from the record, so the new mode is set before the call.
        // It returns true when the mode goes with an account of its own, as K does, and false for
        // N.
        QVERIFY(Tinterfaz::modo_cambiado(i.encabezado, QStringLiteral("ININ_IVAV"), QStringLiteral("ININ_CTAIVA")));
        QCOMPARE(i.encabezado.text(QStringLiteral("ININ_CTAIVA")), QStringLiteral("240810"));
        i.encabezado.setValue(QStringLiteral("ININ_IVAV"), QStringLiteral("N"));
        QVERIFY(!Tinterfaz::modo_cambiado(i.encabezado, QStringLiteral("ININ_IVAV"), QStringLiteral("ININ_CTAIVA")));
        // The account becomes null and not an empty text, which is what isValid() tells apart.
        QVERIFY(!i.encabezado.value(QStringLiteral("ININ_CTAIVA")).isValid());
        // Extra lines need the header's prefix, name and voucher type first.
        QVERIFY(i.nueva_cuenta());
        QVERIFY(!i.cuentas.post());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe indicar el prefijo del documento, nombre de interfaz y tipo y "
                                                     "prefijo contable."));
        // The refused line is still being edited, so it is dropped before the header is saved.
        i.cuentas.cancel();
        QVERIFY(!i.grabe());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe indicar un nombre para la interfaz."));
        // The name was the one thing missing: prefix and voucher type came filled in by
        // abra_nueva(), so the same steps now pass.
        i.encabezado.setValue(QStringLiteral("ININ_NOMBRE"), QStringLiteral("DEVOLUCION"));
        QVERIFY(i.nueva_cuenta());
        i.cuentas.setValue(QStringLiteral("INIC_CUENTA"), QStringLiteral("236540"));
        QVERIFY(i.cuentas.post());
        // Called before grabe() so that a NIIF row is stored with the interface even though
        // nothing was typed for that book; its modes then read N.
        i.asegure_niif();
        QVERIFY(i.grabe());
        // Read after the save, because until then the record holds 0.
        const int id = i.encabezado.value(QStringLiteral("ININ_ID")).toInt();
        QVERIFY(id > 1);
        // The cancelled line used up no number: the first line stored is item 1, with the debit
        // mark S by default.
        QCOMPARE(fila(QStringLiteral("SELECT INIC_ITEM, INIC_DB FROM INTERFAZ_INVENTARIO_CTAS WHERE ININ_ID = ?"), {id}),
                 (QVariantList{1, QStringLiteral("S")}));
        QCOMPARE(fila(QStringLiteral("SELECT ININ_BASE, ININ_TOTAL FROM INTERFAZ_INVENTARIO_NIIF WHERE ININ_ID = ?"), {id}),
                 (QVariantList{QStringLiteral("N"), QStringLiteral("N")}));

        // Edited: extra lines continue after the last one.
        fdm->id_interfaz = QString::number(id);
        Tinterfaz m;
        QVERIFY(m.abra_existente());
        QVERIFY(fdm->id_interfaz.isEmpty());
        // item holds the highest line number stored, here 1, and nueva_cuenta() counts on from it
        // to 2.
        QCOMPARE(m.item, 1);
        QVERIFY(m.nueva_cuenta());
        QCOMPARE(m.cuentas.value(QStringLiteral("INIC_ITEM")).toInt(), 2);
    }

    void edicion_rechazada_conserva_lo_digitado()
    {
        // Another workstation deletes the interface while it is being changed: the save is
        // refused and the window stays with the typed name.
        const int id = Tinterfaces::copie(1, QStringLiteral("DM2"));
        QVERIFY(id > 1);
        // The window finds its interface through this field, so it is set before the window is
        // created.
        fdm->id_interfaz = QString::number(id);
        Tfmodinterfaz f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.nombre()->setText(QStringLiteral("NOMBRE CAMBIADO"));
        // setText() does not emit textEdited, the signal Qt keeps for typing by the user, so it is
        // sent by hand.
        emit f.nombre()->textEdited(f.nombre()->text());
        // The dependent rows go first and the header last, the order a foreign key on ININ_ID
        // would call for.
        for (const char *t : {"INTERFAZ_INVENTARIO_CTAS", "INTERFAZ_INVENTARIO_NIIF", "INTERFAZ_INVENTARIO"})
            fdm->Velmora.execute(QStringLiteral("DELETE FROM %1 WHERE ININ_ID = ?").arg(QLatin1String(t)), {id});
        QVERIFY(!f.grabar());
        QVERIFY(f.isVisible());
        QCOMPARE(f.nombre()->text(), QStringLiteral("NOMBRE CAMBIADO"));
    }

    void lista_por_teclas()
    {
        Tfinterfaces w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int filas = w.grilla()->model()->rowCount();
        QCOMPARE(filas, fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM INTERFAZ_INVENTARIO")).toInt());
        // The program's grid: the shared menu saves as "InterfInv", "Activar filtros" shows the
        // filter row and "Conf." is a check box.
        QCOMPARE(w.grilla()->property("nombre_archivo").toString(), QStringLiteral("InterfInv"));
        QVERIFY(w.grilla()->popup());
        auto *filtros = w.findChild<QCheckBox *>(QStringLiteral("filtros"));
        QVERIFY(filtros);
        filtros->setChecked(true);
        QVERIFY(w.grilla()->filtrosVisibles());
        // The filter row is closed again, so the rows used below are the whole list.
        filtros->setChecked(false);
        QVERIFY(w.grilla()->model()->index(0, 5).data(Qt::CheckStateRole).isValid());
        // The demonstration document's interface (the list comes by document name, others may come first).
        QAbstractItemModel *mod = w.grilla()->model();
        // The loop does not stop at a match, so the last one it meets stays current. Going from
        // the bottom up, that is the match nearest the top.
        for (int r = mod->rowCount() - 1; r >= 0; --r)
            for (int c = 0; c < mod->columnCount(); ++c)
                if (mod->index(r, c).data().toString() == QStringLiteral("COMPRA DE MERCANCIA"))
                    w.grilla()->setCurrentIndex(mod->index(r, 0));
        QTest::keyClick(w.grilla(), Qt::Key_F8);
        QVERIFY(w.panel_copia()->isVisible());
        QCOMPARE(w.prefijo_copia()->count(), 2);
        // The target is picked by its text, so the test does not depend on the order of the two
        // prefixes.
        w.prefijo_copia()->setCurrentIndex(w.prefijo_copia()->findText(QStringLiteral("DM2")));
        w.grilla()->setFocus();
        // With the copy panel open, F2 carries out the copy; the panel closes and the list shows
        // one row more.
        QTest::keyClick(w.grilla(), Qt::Key_F2);
        QVERIFY(!w.panel_copia()->isVisible());
        QCOMPARE(w.grilla()->model()->rowCount(), filas + 1);
        // The question is asked while the key is being handled, so the answer has to be waiting
        // before the key is sent.
        dialogs->answers = {DialogService::Yes};
        QTest::keyClick(w.grilla(), Qt::Key_F3);
        QVERIFY(dialogs->texts().last().startsWith(QStringLiteral("Esta seguro de borrar la interfaz de DOCUMENTO DE "
                                                              "DEMOSTRACION CONTABLE ")));
        // The list is compared with the table and not with a fixed number, which shows that it was
        // reloaded after the deletion.
        QCOMPARE(w.grilla()->model()->rowCount(),
                 fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM INTERFAZ_INVENTARIO")).toInt());

        Tfnvainterfaz f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QString dir = qEnvironmentVariable("VELMORA_SHOTS");
        // A picture is saved just when the variable names a folder; an ordinary run writes no
        // file.
        if (!dir.isEmpty()) f.grab().save(dir + QStringLiteral("/nvainterfaz.png"));
        QVERIFY(!f.cuenta(false, 1)->isEnabled());
        f.modo(false, 1)->setCurrentIndex(f.modo(false, 1)->findData(QStringLiteral("K")));
        // Setting the index in code does not emit activated, so the signal is sent to let the
        // window react and enable the account field.
        emit f.modo(false, 1)->activated(f.modo(false, 1)->currentIndex());
        QVERIFY(f.cuenta(false, 1)->isEnabled());
        QTest::keyClicks(f.cuenta(false, 1), QStringLiteral("1435"));
        // Typed keys alone do not end the edit; without this signal the account would not be
        // checked. Account 1435 has sub-accounts, so it is refused and the field emptied.
        emit f.cuenta(false, 1)->editingFinished();
        QCOMPARE(dialogs->texts().last(), QStringLiteral("La cuenta indicada tiene auxiliares definidos."));
        QVERIFY(f.cuenta(false, 1)->text().isEmpty());

        // The extra accounts: "Base" chosen from its four values, "Db." a check box, numbers refused
        // when they are none, and the shared grid menu.
        f.nombre()->setText(QStringLiteral("CON CUENTAS"));
        emit f.nombre()->textEdited(f.nombre()->text());
        QVERIFY(f.core.nueva_cuenta());
        QVERIFY(f.core.cuentas.post());
        // The line was added through the core and not through the grid, so the model is reset to
        // show it.
        f.cuentas()->dataSetModel()->reset();
        QAbstractItemModel *cm = f.cuentas()->model();
        QCOMPARE(cm->rowCount(), 1);
        // The box starts ticked because a new line carries the debit mark S.
        QCOMPARE(cm->index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The cast yields null if the column has some other delegate, which the next check reports
        // before it is used.
        auto *bases = dynamic_cast<DelegadoCodigos *>(f.cuentas()->itemDelegateForColumn(1));
        QVERIFY(bases);
        QCOMPARE(bases->opciones(cm->index(0, 1)).size(), 4);
        QVERIFY(f.cuentas()->itemDelegateForColumn(2));
        QVERIFY(f.cuentas()->popup());
        QVERIFY(f.cuentas()->editTriggers() & QAbstractItemView::DoubleClicked);
    }
};

QTEST_MAIN(TstInterfaces)
#include "tst_interfaces.moc"
