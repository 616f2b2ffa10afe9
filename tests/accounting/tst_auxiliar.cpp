// The account ledgers and the NIIF balances by third party as windows, driven by keys over the
// demo year of vouchers.

#include "tests/support/entorno.h"
#include "accounting/ui/auxiliar.h"
#include "accounting/ui/buscomproba.h"
#include "accounting/ui/cuentasniif.h"
#include "accounting/ui/saldotercniif.h"
#include "platform/dbgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// Drives the ledger, voucher search, approval, chart and third-party balance windows with
// simulated keys, then checks the datasets behind them, the shared accounting state and the
// database itself. Windows take their input from fdmcnt, so a test sets the period and account
// there first and only then constructs the window. QtTest runs init and cleanup around each
// private slot, so every test gets its own demo environment. Periods are zero-based months, while
// dates are text of the form year, month, day, with month 13 holding the year-end adjustments.
class TstAuxiliar : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant one(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.scalar(sql, p); }
    // Read from the clock on every call, so the expected dates follow the current year instead of
    // a fixed one.
    QString ano() const { return QString::number(QDate::currentDate().year()); }
    void tecla(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }

private slots:
    void init()
    {
        abra_entorno(5, true);
        limpie_dialogos();
        // Set for all tests here; those that depend on a month choose only periodo_contable,
        // before they build their window.
        fdmcnt->ano_contable = ano();
    }
    void cleanup() { cierre_entorno(); }

    void ajustes_y_pasos_de_periodo()
    {
        // Month 13 is no calendar date, but as text 1310 sorts after every December day, which
        // keeps this voucher out of the twelve ordinary months.
        env->companySql("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA) "
                        "VALUES (90001, 'CD', '01', '900001', ?)",
                        {ano() + QStringLiteral("1310")});
        // The only line the test adds on 111005, with debit 777 and credit 0, so the record count
        // of 1 and the column sum of 777 below both rest on it.
        env->companySql("INSERT INTO COMPROBANTE_DETALLE (ENCO_CONSEC, CODE_ITEM, CUEN_COD, CODE_DEBITO, CODE_CREDITO) "
                        "VALUES (90001, 1, '111005', 777, 0)");
        // Zero-based: 0 is January, 11 December and 12 the adjustments, matching month 13 in the
        // dates.
        fdmcnt->periodo_contable = 12;
        fdmcnt->cuenta_consulta = QStringLiteral("111005");
        Tfauxiliar w;
        // The account is a one-time hand-over: it is empty again once the window exists, so each
        // new ledger needs it set anew.
        QVERIFY(fdmcnt->cuenta_consulta.isEmpty());
        QCOMPARE(w.periodo()->mes()->currentText(), QStringLiteral("Ajustes"));
        QCOMPARE(w.core.movimientos.recordCount(), 1);
        foto(&w, QStringLiteral("auxiliar_ajustes.png"));
        QCOMPARE(w.grilla()->suma(QStringLiteral("DEBITO")), 777.0);
        // The opening balance is the whole year before the adjustments period.
        const double antes = one(QStringLiteral("SELECT SUM(D.CODE_DEBITO - D.CODE_CREDITO) FROM COMPROBANTE_DETALLE D JOIN "
                                                "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE "
                                                "D.CUEN_COD = '111005' AND E.ENCO_FECHA < ?"),
                                 {ano() + QStringLiteral("1301")})
                                 .toDouble();
        // The query has no lower date bound, so vouchers of earlier years would count as well. The
        // 777 dated 1310 is not below 1301 and stays out of the opening balance.
        QCOMPARE(w.core.saldo_inicial, antes);
        // Alt+Right: January of the next year, stored as the user's period.
        tecla(w.grilla(), Qt::Key_Right, Qt::AltModifier);
        // Stepping past 12 wraps to 0 and carries into the year, so both fields have to change
        // together.
        QCOMPARE(fdmcnt->periodo_contable, 0);
        QCOMPARE(fdmcnt->ano_contable, QString::number(ano().toInt() + 1));
        QCOMPARE(w.periodo()->mes()->currentText(), QStringLiteral("Enero"));
        QCOMPARE(w.periodo()->ano()->value(), ano().toInt() + 1);
        // The step is also written to the user's row, not just held in memory.
        QCOMPARE(one(QStringLiteral("SELECT USER_PERCNT FROM USUARIO WHERE USER_COD = 'ADMIN'")).toInt(), 0);
        QCOMPARE(w.core.movimientos.recordCount(), 0);
        // Back twice: Ajustes, then December.
        tecla(w.grilla(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(w.periodo()->mes()->currentText(), QStringLiteral("Ajustes"));
        tecla(w.grilla(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(w.periodo()->mes()->currentText(), QStringLiteral("Diciembre"));
        QVERIFY(w.core.movimientos.recordCount() > 0);
    }

    void borrado_desde_el_auxiliar_local()
    {
        fdmcnt->periodo_contable = 0;
        fdmcnt->cuenta_consulta = QStringLiteral("110505");
        Tfauxiliar w;
        QVERIFY(w.core.movimientos.recordCount() > 0);
        foto(&w, QStringLiteral("auxiliar.png"));
        w.grilla()->setCurrentIndex(w.grilla()->model()->index(0, 0));
        // Both the voucher's key and the row count must be read before F3, because the row is gone
        // afterwards.
        const int id = w.core.id_actual();
        const int filas = w.core.movimientos.recordCount();
        // The reply is queued before the key is sent, since the confirmation is asked while the
        // key is being handled.
        dialogs->answers = {DialogService::Yes};
        tecla(w.grilla(), Qt::Key_F3);
        QVERIFY(dialogs->texts().last().startsWith(QStringLiteral("Desea borrar definitivamente el comprobante CD 01 ")));
        // Deleting from the local ledger must clear the NIIF lines of the voucher too, or they
        // would be left without a header.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = ?"), {id}).toInt(), 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {id}).toInt(), 0);
        // One row less means that this voucher had a single line on account 110505.
        QCOMPARE(w.core.movimientos.recordCount(), filas - 1);
        // A generated voucher names its document type and stays.
        w.grilla()->setCurrentIndex(w.grilla()->model()->index(0, 0));
        const int otro = w.core.id_actual();
        // A filled document reference is what turns an ordinary voucher into a generated one for
        // the deletion check.
        env->companySql("UPDATE COMPROBANTE_ENCABEZADO SET ENCO_TIPOREF = 31, ENCO_IDREF = 1 WHERE ENCO_CONSEC = ?", {otro});
        // The row was changed directly in the database, so the ledger is reloaded and its first
        // row selected again before the key is pressed.
        w.recalcule();
        w.grilla()->setCurrentIndex(w.grilla()->model()->index(0, 0));
        // Drops the earlier confirmation, so that the count of 1 below covers this refusal alone.
        limpie_dialogos();
        tecla(w.grilla(), Qt::Key_F3);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(dialogs->texts().first().startsWith(QStringLiteral("Debe utilizar la opcion ")));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {otro}).toInt(), 1);
    }

    void busqueda_y_aprobacion()
    {
        // The search as a window: the year's range, a search by type, the approval form.
        fdmcnt->tipo_buscar = QStringLiteral("CE");
        {
            // The inner block destroys the search window before the approval form is built.
            Tfbuscomproba w;
            QCOMPARE(w.tipo()->currentData().toString(), QStringLiteral("CE"));
            // The default upper limit ends in month 13, so the search range takes in the
            // adjustments as well as December.
            QCOMPARE(w.campo(QStringLiteral("hasta"))->text(), ano() + QStringLiteral("1331"));
            w.buscar();
            QVERIFY(w.core.lista.recordCount() > 0);
            foto(&w, QStringLiteral("buscomproba.png"));
        }
        QVERIFY(fdmcnt->tipo_buscar.isEmpty());
        Tfokmov o;
        QCOMPARE(o.prefijo()->itemText(0), QStringLiteral("..."));
        foto(&o, QStringLiteral("okmov.png"));
        QTest::keyClick(&o, Qt::Key_F3);
        // The test enters no dates, so F3 must stop at this message.
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe indicar el rango de fechas a aprobar."));
    }

    void desde_el_plan_niif()
    {
        // "F8:Movto." of the NIIF chart checks the account and opens its ledger.
        fdmcnt->periodo_contable = 0;
        Tfcuentasniif c;
        c.show();
        QVERIFY(c.core.lista.locate(QStringLiteral("CUEN_COD"), QStringLiteral("110505")));
        // Record numbers count from 0 like the model's rows, so recNo serves directly as the grid
        // row. The key acts on the row selected here.
        c.grilla()->setCurrentIndex(c.grilla()->model()->index(c.core.lista.recNo(), 0));
        QTest::keyClick(c.grilla(), Qt::Key_F8);
        Tfauxiliarniif *a = nullptr;
        // The chart opens the ledger itself and returns no pointer to the test, so the window is
        // found by its type among all live widgets.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *x = qobject_cast<Tfauxiliarniif *>(w)) a = x;
        QVERIFY(a);
        QCOMPARE(a->core.cuenta, QStringLiteral("110505"));
        QVERIFY(a->core.movimientos.recordCount() > 0);
        // The test disposes of the ledger it found before going on with the chart.
        delete a;
        // A parent account is refused with a beep.
        QVERIFY(c.core.lista.locate(QStringLiteral("CUEN_COD"), QStringLiteral("11")));
        c.grilla()->setCurrentIndex(c.grilla()->model()->index(c.core.lista.recNo(), 0));
        // The counter is compared with its earlier value because it may already be above zero.
        const int pitidos = fdmcnt->pitidos;
        limpie_dialogos();
        QTest::keyClick(c.grilla(), Qt::Key_F7);
        // Either a beep or a message counts as a refusal.
        QVERIFY(fdmcnt->pitidos > pitidos || !dialogs->texts().isEmpty());
    }

    void saldos_por_tercero_niif()
    {
        // Period 2 is March, which is why the zero voucher below is dated 0305.
        fdmcnt->periodo_contable = 2;
        fdmcnt->cuenta_consulta = QStringLiteral("220505");
        // A third party with a zero line in the period only is not listed.
        env->companySql("UPDATE OR INSERT INTO TERCEROS (TERC_NIT, TERC_NOM) VALUES ('000CERO', 'SIN SALDO') MATCHING (TERC_NIT)");
        env->companySql("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA) "
                        "VALUES (90002, 'CD', '01', '900002', ?)",
                        {ano() + QStringLiteral("0305")});
        // Debit and credit are both 0, so the third party has a movement in March but neither a
        // balance nor a total to show.
        env->companySql("INSERT INTO COMPROBANTE_DETALLE_NIIF (ENCO_CONSEC, CODE_ITEM, CUEN_COD, TERC_NIT, CODE_DEBITO, "
                        "CODE_CREDITO) VALUES (90002, 1, '220505', '000CERO', 0, 0)");
        Tfsaldotercniif w;
        QVERIFY(w.core.saldos.recordCount() > 1);
        foto(&w, QStringLiteral("saldotercniif.png"));
        QVERIFY(!w.core.saldos.locate(QStringLiteral("CODIGO"), QStringLiteral("000CERO")));
        for (int r = 0; r < w.core.saldos.recordCount(); ++r) {
            w.core.saldos.setRecNo(r);
            const double i = w.core.saldos.value(QStringLiteral("INICIAL")).toDouble();
            const double d = w.core.saldos.value(QStringLiteral("DEBITOS")).toDouble();
            const double c = w.core.saldos.value(QStringLiteral("CREDITOS")).toDouble();
            QVERIFY(i != 0 || d != 0 || c != 0);
            // Balances are debit-positive: an opening of -100 with debits of 30 and credits of 50
            // closes at -120.
            QCOMPARE(w.core.saldos.value(QStringLiteral("FINAL")).toDouble(), i + d - c);
        }
        // The NIT of the current row is kept across a period change.
        w.grilla()->setCurrentIndex(w.grilla()->model()->index(1, 0));
        const QString nit = w.core.saldos.text(QStringLiteral("CODIGO"));
        tecla(w.grilla(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(fdmcnt->periodo_contable, 3);
        QCOMPARE(w.core.saldos.text(QStringLiteral("CODIGO")), nit);
        // The grid and the dataset each have a current row, and both must land on the same one
        // after the reload.
        QCOMPARE(w.grilla()->filaActual(), w.core.saldos.recNo());
        // F8 hands the account and the NIT to the ledger by third party.
        QVERIFY(w.core.entregue_auxiliar());
        Tfauxiliartercniif a;
        QCOMPARE(a.core.nit, nit);
        QVERIFY(a.core.movimientos.recordCount() > 0);
        foto(&a, QStringLiteral("auxiliartercniif.png"));
        // Alt+Right moved the period from 2 to 3, so the first six characters of the date must be
        // the year followed by 04.
        QCOMPARE(a.core.movimientos.text(QStringLiteral("FECHA")).left(6), ano() + QStringLiteral("04"));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because a Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(TstAuxiliar)
#include "tst_auxiliar.moc"
