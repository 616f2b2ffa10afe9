// The charts' rules: delete guard, new accounts with their parent's flags, and the change of
// flags carried to the sub-accounts (and no further).

#include "tests/support/entorno.h"
#include "accounting/centros.h"
#include "accounting/conceptos.h"
#include "accounting/cuenta.h"
#include "accounting/cuentas.h"
#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QtTest>

// Both charts' forms are driven here without windows: cnt->cuenta_elegida hands the account to the
// form, and answers are queued in dlg before the call that asks.
class TstCuentas : public QObject, public EntornoDemo
{
    Q_OBJECT
    ScriptedDialogService *dlg = nullptr;

    // Three flags in one string, in the order third party, cost centre, withholding: "NSN" means
    // that just the cost centre is required. A code that is not in the chart gives an empty
    // string, so a comparison with it fails.
    QString banderas(const QString &cod)
    {
        return fdm->Velmora
            .scalar(QStringLiteral("SELECT CUEN_TERCERO || CUEN_CENTRO || CUEN_RETENCION FROM CUENTAS WHERE CUEN_COD = ?"), {cod})
            .toString();
    }

private slots:
    // The order matters: the demo vouchers are removed from an environment that must already
    // exist, and the dialog log is cleared last so that start-up leaves nothing in it.
    void init()
    {
        env = std::make_unique<TestEnv>(10);
        sin_comprobantes_demo(*env);
        arranque(QStringLiteral("ADMIN"), ModuloContabilidad);
        dlg = dialogs;
        dlg->clear();
    }
    void cleanup()
    {
        cierre_entorno();
    }

    void eliminar_con_y_sin_movimientos()
    {
        // Gives 110505 one movement, since the demo vouchers were removed in init and no account
        // would have any otherwise.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, ENCO_FECHA) VALUES "
                                            "(1, 'CD', '20260101')"));
        fdm->Velmora.execute(QStringLiteral("INSERT INTO COMPROBANTE_DETALLE (ENCO_CONSEC, CODE_ITEM, CUEN_COD, CODE_DEBITO) "
                                            "VALUES (1, 1, '110505', 10)"));
        Tcuentas c(false);
        c.abra();
        QVERIFY(c.lista.locate(QStringLiteral("CUEN_COD"), QStringLiteral("110505")));
        // The guard comes before the confirmation: an account with movements gets a refusal and no
        // question.
        QVERIFY(!c.elimine());
        QCOMPARE(dlg->texts(), QStringList{QStringLiteral("La cuenta '110505' ya tiene movimientos y no puede ser eliminada.")});
        QVERIFY(c.lista.locate(QStringLiteral("CUEN_COD"), QStringLiteral("111005")));
        dlg->answers = {DialogService::Yes};
        // 111005 has no movements, so the question is asked, and Yes removes it from the open list
        // as well.
        QVERIFY(c.elimine());
        QCOMPARE(dlg->texts().last(), QStringLiteral("Desea borrar definitivamente la cuenta 111005 ?"));
        QVERIFY(!c.lista.locate(QStringLiteral("CUEN_COD"), QStringLiteral("111005")));
        QVERIFY(Tcuentas::tiene_movimientos(false, QStringLiteral("110505")));
        // The test is on the exact code. 1105 is the parent of 110505, but the movement of its
        // sub-account doesn't count as its own.
        QVERIFY(!Tcuentas::tiene_movimientos(false, QStringLiteral("1105")));
    }

    void nueva_cuenta_hereda_del_padre()
    {
        // The eight-digit code falls under 220505, whose third-party flag the new account should
        // start with.
        cnt->cuenta_elegida = QStringLiteral("22050510");
        Tcuenta n(false, true);
        QVERIFY(n.abra());
        QCOMPARE(n.cuenta.text(QStringLiteral("CUEN_TERCERO")), QStringLiteral("S"));
        QCOMPARE(n.cuenta.text(QStringLiteral("CUEN_TIPO")), QStringLiteral("N"));
        // The inherited values are not enough to save: without a name, grabe refuses and keeps the
        // form's data, so the test just adds the name and saves again.
        QVERIFY(!n.grabe());
        QCOMPARE(dlg->texts().last(), QStringLiteral("Falta ingresar el nombre de la cuenta."));
        n.cuenta.setValue(QStringLiteral("CUEN_NOM"), QStringLiteral("PROVEEDOR PRINCIPAL"));
        QVERIFY(n.grabe());
        QCOMPARE(banderas(QStringLiteral("22050510")), QStringLiteral("SNN"));
        // The form is ready for the next one; an existing code is refused.
        n.cuenta.setValue(QStringLiteral("CUEN_COD"), QStringLiteral("22050510"));
        // The existing code is reported and blanked, so the form can't go on to save over the
        // account just created.
        n.codigo_cambiado();
        QCOMPARE(dlg->texts().last(), QStringLiteral("La cuenta 22050510 ya existe."));
        QVERIFY(n.cuenta.text(QStringLiteral("CUEN_COD")).isEmpty());
    }

    void cambio_a_subcuentas()
    {
        cnt->cuenta_elegida = QStringLiteral("1435");
        Tcuenta m(false, false);
        QVERIFY(m.abra());
        // The flags are open to change on this account; the rest of the test depends on it.
        QVERIFY(!m.banderas_bloqueadas);
        m.cuenta.setValue(QStringLiteral("CUEN_NOM"), QStringLiteral("MERCANCIAS"));
        QVERIFY(m.grabe());
        QVERIFY(dlg->texts().isEmpty()); // a name change asks nothing
        m.cuenta.setValue(QStringLiteral("CUEN_CENTRO"), QStringLiteral("S"));
        // Changing a flag, unlike a name, makes grabe ask about the sub-accounts, so the answer
        // has to be queued first.
        dlg->answers = {DialogService::Yes};
        QVERIFY(m.grabe());
        QCOMPARE(dlg->texts(), QStringList{QStringLiteral("Desea aplicar el cambio a las subcuentas?")});
        // The change reaches 1435 and the accounts whose codes begin with it. The parent 14 and
        // the unrelated 1105 keep "NNN".
        QCOMPARE(banderas(QStringLiteral("1435")), QStringLiteral("NSN"));
        QCOMPARE(banderas(QStringLiteral("143505")), QStringLiteral("NSN"));
        QCOMPARE(banderas(QStringLiteral("143510")), QStringLiteral("NSN"));
        QCOMPARE(banderas(QStringLiteral("14")), QStringLiteral("NNN"));
        QCOMPARE(banderas(QStringLiteral("1105")), QStringLiteral("NNN"));
        // F5 / F4 move through the chart, storing what was changed; a beep past the last one.
        m.cuenta.setValue(QStringLiteral("CUEN_NOM"), QStringLiteral("MERCANCIAS NO FABRICADAS"));
        // The next account in code order after 1435 is its first sub-account, 143505. The move
        // saves the pending name without a separate grabe.
        QVERIFY(m.navegue(true));
        QCOMPARE(m.cuenta.text(QStringLiteral("CUEN_COD")), QStringLiteral("143505"));
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT CUEN_NOM FROM CUENTAS WHERE CUEN_COD = '1435'")).toString(),
                 QStringLiteral("MERCANCIAS NO FABRICADAS"));
        QVERIFY(m.navegue(false));
        QCOMPARE(m.cuenta.text(QStringLiteral("CUEN_COD")), QStringLiteral("1435"));
        cnt->cuenta_elegida = QStringLiteral("9");
        Tcuenta ultima(false, false);
        QVERIFY(ultima.abra());
        // 9 is the last account, so the move returns false with a beep. The total of 1 shows that
        // the two earlier moves were silent.
        QVERIFY(!ultima.navegue(true));
        QCOMPARE(cnt->pitidos, 1);
        QVERIFY(m.auditoria().startsWith(QStringLiteral("Modificado: ") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))));
    }

    void centros_por_agencia_y_conceptos()
    {
        fdm->Velmora.execute(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = "
                                            "'FILTRAR CENTROS DE COSTO POR AGENCIA'"));
        // The filter and the branch are set before the form opens, because abra fills the list.
        fdm->cargue_configuracion();
        fdm->sucursal = 1;
        Tcentros c;
        c.abra();
        QStringList vistos;
        for (int r = 0; r < c.centros.recordCount(); ++r) {
            // Record numbers start at 0. The loop leaves the cursor on the last record, 02-01, and
            // that is the one seleccione takes below.
            c.centros.setRecNo(r);
            vistos << c.centros.text(QStringLiteral("PROY_COD")) + QLatin1Char('-') + c.centros.text(QStringLiteral("CENT_COD"));
        }
        QCOMPARE(vistos, (QStringList{QStringLiteral("01-01"), QStringLiteral("02-01")})); // branch 2's centre is not listed
        QVERIFY(c.seleccione());
        QCOMPARE(cnt->proyecto_elegido + cnt->centro_elegido, QStringLiteral("0201"));
        // Without option 20 the changes are dropped with the message.
        principal->es_administrador = false;
        c.centros.edit();
        c.centros.setValue(QStringLiteral("CENT_NOM"), QStringLiteral("OTRO NOMBRE"));
        // The refusal comes at saving time, not while editing, so the database is read again to
        // prove that the old name survived.
        QVERIFY(!c.grabe());
        QCOMPARE(dlg->texts().last(), QStringLiteral("Acceso no permitido. NO se grabarán los cambios."));
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT CENT_NOM FROM CENTROS WHERE PROY_COD = '02' AND CENT_COD = '01'"))
                     .toString(),
                 QStringLiteral("VENTAS MEDELLIN"));
        // Restored because the concepts below have to be saved.
        principal->es_administrador = true;

        Tconceptos k;
        k.abra();
        k.lista.append();
        QVERIFY(k.poste()); // no code: dropped silently
        QCOMPARE(k.lista.recordCount(), 2);
        k.lista.append();
        k.lista.setValue(QStringLiteral("CONC_COD"), QStringLiteral("DEV"));
        k.lista.setValue(QStringLiteral("CONC_NOMBRE"), QStringLiteral("DEVOLUCIONES"));
        // The new concept is still being appended when grabe is called, with no poste before it.
        // The row stays current, so seleccione hands over "DEV".
        QVERIFY(k.grabe());
        QVERIFY(k.seleccione());
        QCOMPARE(cnt->concepto_elegido, QStringLiteral("DEV"));
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM CONCEPTO_CONTABLE")).toInt(), 3);
        // The one message is the refused access; the blank concept and the saved one showed
        // nothing.
        QVERIFY(dlg->texts().size() == 1);
    }
};

QTEST_GUILESS_MAIN(TstCuentas)
#include "tst_cuentas.moc"
