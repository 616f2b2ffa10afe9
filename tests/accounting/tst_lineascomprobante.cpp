// Line rules of the voucher books and the voucher deletion, over a real company database.

#include "tests/support/entorno.h"
#include "accounting/comprobante.h"
#include "accounting/lineascomprobante.h"
#include "parties/dmter.h"

#include <QtTest>

// Runs the line rules and the voucher deletion against a company database opened before each test
// and closed after it. A line test builds a Libro, writes fields in the order a user would, and
// reads back what the rules derived. Each write goes through onFieldChange, where amounts, names
// and third parties are worked out; post() goes through beforePost, where a bad line is refused
// with a message. Messages are recorded in dialogs, which also supplies the answers to questions,
// so answers must be queued before the call that asks. The deletion tests need no Libro: they call
// Tcomprobante directly and count the rows left in the tables.
class TstLineasComprobante : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant one(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.scalar(sql, p); }

    // One book of an empty voucher, with the rules installed as the forms install them.
    struct Libro
    {
        // Declared before reglas because members are constructed in declaration order and the
        // rules are built on this dataset.
        ClientDataSet ds;
        Tlineascomprobante reglas;
        // Read through a lambda when the rules ask for it, so a test may change it after
        // construction.
        QString concepto = QStringLiteral("CONCEPTO DEL ENCABEZADO");
        // The callbacks below capture this, so a Libro has to stay where it was built: a copy
        // would keep pointing at the first one.
        explicit Libro(bool niif) : ds(nullptr, &fdm->Velmora), reglas(ds, niif)
        {
            // Id 0 stands for a voucher not stored yet. The query brings the columns of the table
            // and no stored voucher's lines.
            ds.setCommandText(niif ? QStringLiteral("SELECT * FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = 0")
                                   : QStringLiteral("SELECT * FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = 0"));
            ds.setUpdateTable(niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE"));
            ds.open();
            // A new line takes the same id 0 that the query filters on.
            ds.onNewRecord = [](ClientDataSet &d) { d.setValue(QStringLiteral("ENCO_CONSEC"), 0); };
            // Derived values appear as soon as a field is set, so tests can check them without
            // posting.
            ds.onFieldChange = [this](ClientDataSet &, const DsField &f) { reglas.campo_cambiado(f.name); };
            // A false result makes post() return false and leaves the line open for correction.
            ds.beforePost = [this](ClientDataSet &) { return reglas.valide_linea(); };
            // Runs inside the constructor, so a value that a test assigns later, such as potencia,
            // is not overwritten by it.
            reglas.lea_configuracion();
            reglas.ano = QStringLiteral("2026");
            reglas.concepto_encabezado = [this] { return concepto; };
            reglas.referencia_encabezado = [] { return QStringLiteral("REF"); };
        }
        // Starts a line and leaves it unposted. The account goes first because the rules for the
        // other fields depend on it. With db 5 and cr 0, the zero credit written last must not
        // clear the 5.
        void linea(const QString &cuenta, double db, double cr, const QString &nit = QString())
        {
            // A failed QVERIFY returns from this helper only; the calling test goes on after it.
            QVERIFY(reglas.nueva_linea());
            ds.setValue(QStringLiteral("CUEN_COD"), cuenta);
            if (!nit.isEmpty()) ds.setValue(QStringLiteral("TERC_NIT"), nit);
            ds.setValue(QStringLiteral("CODE_DEBITO"), db);
            ds.setValue(QStringLiteral("CODE_CREDITO"), cr);
        }
        double v(const char *campo) const { return ds.value(QString::fromLatin1(campo)).toDouble(); }
    };

    // Ordered, so each call gives the same existing third party.
    QString nit() { return one(QStringLiteral("SELECT FIRST 1 TERC_NIT FROM TERCEROS ORDER BY TERC_NIT")).toString(); }

private slots:
    void init()
    {
        abra_entorno(5, true);
        // Tests compare the whole list of messages, so whatever the opening left must go first.
        limpie_dialogos();
    }
    void cleanup() { cierre_entorno(); }

    // Two columns carry a "do not write" mark: porcInicial 0 leaves the percentage to the account,
    // and a negative porcCambiado skips the change after the base.
    void retencion_data()
    {
        QTest::addColumn<int>("potencia");
        QTest::addColumn<double>("porcInicial");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("porcCambiado");
        QTest::addColumn<double>("porc");
        QTest::addColumn<double>("debito");
        QTest::addColumn<double>("credito");
        // 500000 is under the account's minimum of 1000000, so neither percentage nor amount is
        // set.
        QTest::newRow("bajo el minimo") << 0 << 0.0 << 500000.0 << -1.0 << 0.0 << 0.0 << 0.0;
        // The minimum itself counts as reached: 1000000 x 2.5% = 25000.
        QTest::newRow("en el minimo") << 0 << 0.0 << 1000000.0 << -1.0 << 2.5 << 25000.0 << 0.0;
        // The sign picks the side: -200000 x 10% = -20000, written as a credit of 20000. A
        // percentage already typed applies even under the minimum.
        QTest::newRow("base negativa") << 0 << 10.0 << -200000.0 << -1.0 << 10.0 << 0.0 << 20000.0;
        // With base 0 the typed percentage stays and yields no amount.
        QTest::newRow("porcentaje sobre base 0") << 0 << 0.0 << 0.0 << 5.0 << 5.0 << 0.0 << 0.0;
        // 1234567 x 3.5% = 43209.845; potencia 2 rounds to hundreds, giving 43200.
        QTest::newRow("centenas, mitad al par") << 2 << 3.5 << 1234567.0 << -1.0 << 3.5 << 43200.0 << 0.0;
        // 1250 x 10% = 125, halfway between 120 and 130; 12 is the even number of tens, so 120
        // wins.
        QTest::newRow("decenas: 125 va a 120") << 1 << 10.0 << 1250.0 << -1.0 << 10.0 << 120.0 << 0.0;
    }
    void retencion()
    {
        QFETCH(int, potencia);
        QFETCH(double, porcInicial);
        QFETCH(double, base);
        QFETCH(double, porcCambiado);
        // Fixes the minimum and the rate, so the expected figures do not depend on the demo chart.
        env->companySql("UPDATE CUENTAS SET CUEN_BASEMIN = 1000000, CUEN_PORC = 2.5 WHERE CUEN_COD = '236540'");
        Libro l(false);
        // Has to be set before the base, since writing the base already computes and rounds the
        // amount.
        l.reglas.potencia = potencia;
        QVERIFY(l.reglas.nueva_linea());
        l.ds.setValue(QStringLiteral("CUEN_COD"), QStringLiteral("236540"));
        if (porcInicial != 0) l.ds.setValue(QStringLiteral("CODE_PORC"), porcInicial);
        l.ds.setValue(QStringLiteral("CODE_BASE"), base);
        // Written after the base to check that changing the percentage alone also runs the
        // calculation.
        if (porcCambiado >= 0) l.ds.setValue(QStringLiteral("CODE_PORC"), porcCambiado);
        QTEST(l.v("CODE_PORC"), "porc");
        QTEST(l.v("CODE_DEBITO"), "debito");
        QTEST(l.v("CODE_CREDITO"), "credito");
    }

    // A line holds one side only: writing a nonzero amount on one side sets the other to 0, in
    // both directions.
    void debito_y_credito_se_excluyen()
    {
        Libro l(false);
        l.linea(QStringLiteral("110505"), 0, 300);
        l.ds.setValue(QStringLiteral("CODE_DEBITO"), 100.0);
        QCOMPARE(l.v("CODE_CREDITO"), 0.0);
        l.ds.setValue(QStringLiteral("CODE_CREDITO"), 50.0);
        QCOMPARE(l.v("CODE_DEBITO"), 0.0);
    }

    void sugerencia()
    {
        Libro l(false);
        l.linea(QStringLiteral("110505"), 1000, 0);
        QVERIFY(l.ds.post());
        l.linea(QStringLiteral("111005"), 0, 400);
        QVERIFY(l.ds.post());
        QVERIFY(l.reglas.nueva_linea());
        l.ds.setValue(QStringLiteral("CUEN_COD"), QStringLiteral("111005"));
        // Posted so far: 1000 debit and 400 credit. The missing 600 goes to the credit.
        l.reglas.sugiera_db_cr();
        QCOMPARE(l.v("CODE_CREDITO"), 600.0);
        QCOMPARE(l.v("CODE_DEBITO"), 0.0);
        QVERIFY(l.ds.post());
        QVERIFY(l.reglas.cuadrado());
        // A line that already has an amount keeps it.
        l.linea(QStringLiteral("110505"), 5, 0);
        l.reglas.sugiera_db_cr();
        QCOMPARE(l.v("CODE_DEBITO"), 5.0);
        // Three lines are posted and a fourth is open, which makes 4.
        QCOMPARE(l.reglas.contador, 4);

        // The mirror case: 400 debit against 1000 credit leaves 600 for the debit.
        Libro r(false);
        r.linea(QStringLiteral("110505"), 400, 0);
        QVERIFY(r.ds.post());
        r.linea(QStringLiteral("111005"), 0, 1000);
        QVERIFY(r.ds.post());
        // Zeros on both sides count as no amount, so the suggestion still fills the line.
        r.linea(QStringLiteral("110505"), 0, 0);
        r.reglas.sugiera_db_cr();
        QCOMPARE(r.v("CODE_DEBITO"), 600.0);
    }

    void concepto_comillas_y_vacio()
    {
        Libro l(false);
        l.linea(QStringLiteral("110505"), 10, 0);
        l.ds.setValue(QStringLiteral("CODE_CONCEPTO"), QStringLiteral("PRIMERA"));
        QVERIFY(l.ds.post());
        l.linea(QStringLiteral("111005"), 0, 10);
        l.ds.setValue(QStringLiteral("CODE_CONCEPTO"), QStringLiteral("\""));
        // A lone double quote works as a ditto mark: on leaving column 4 it is replaced by the
        // concept of the line before.
        l.reglas.salga_columna(4);
        QCOMPARE(l.ds.text(QStringLiteral("CODE_CONCEPTO")), QStringLiteral("PRIMERA"));
        l.ds.setValue(QStringLiteral("CODE_CONCEPTO"), QString());
        l.reglas.salga_columna(4);
        QCOMPARE(l.ds.text(QStringLiteral("CODE_CONCEPTO")), QStringLiteral("CONCEPTO DEL ENCABEZADO"));
        // The reference was not typed; leaving column 6 fills it from the header callback.
        l.reglas.salga_columna(6);
        QCOMPARE(l.ds.text(QStringLiteral("CODE_REFER")), QStringLiteral("REF"));
    }

    void tercero_por_defecto_del_libro_niif()
    {
        const QString n = nit();
        Libro local(false), niif(true);
        // Set on the local rules only. If the two books shared their default, 999 would turn up in
        // the NIIF line below.
        local.reglas.tercero_defecto = QStringLiteral("999");
        niif.linea(QStringLiteral("220505"), 0, 10, n);
        QVERIFY(niif.ds.post());
        // A NIIF account that needs a third party takes the last NIIF line's one, not the local default.
        QVERIFY(niif.reglas.nueva_linea());
        niif.ds.setValue(QStringLiteral("CUEN_COD"), QStringLiteral("220505"));
        QCOMPARE(niif.ds.text(QStringLiteral("TERC_NIT")), n);
        QVERIFY(dialogs->texts().isEmpty());
    }

    void retencion_exige_nit_y_columnas()
    {
        // The withholding account needs a NIT even when the chart does not ask for one.
        env->companySql("UPDATE CUENTAS SET CUEN_TERCERO = 'N' WHERE CUEN_COD = '236540'");
        Libro l(false);
        l.linea(QStringLiteral("236540"), 0, 25);
        QVERIFY(!l.ds.post());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe indicar un NIT para el movimiento.")});
        // The refused line is still being inserted, so the next steps complete this same line
        // instead of starting another.
        QCOMPARE(l.ds.state(), ClientDataSet::Insert);
        QVERIFY(l.reglas.columna_solo_lectura(1));
        QVERIFY(!l.reglas.columna_solo_lectura(8));
        // The withholding account left column 8 open a moment ago; this switch closes it
        // regardless of the account.
        l.reglas.inhabilitar_porcentaje = true;
        QVERIFY(l.reglas.columna_solo_lectura(8));
        limpie_dialogos();
        l.ds.setValue(QStringLiteral("TERC_NIT"), nit());
        // With the NIT in place the next check speaks. Each refused post gives one message, the
        // NIT before the base.
        QVERIFY(!l.ds.post());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe indicar una base para el movimiento.")});
        // A line without account is dropped without a word.
        l.ds.setValue(QStringLiteral("CUEN_COD"), QString());
        limpie_dialogos();
        // Returns true because nothing is left pending: the open line is discarded, not stored.
        QVERIFY(l.reglas.poste_pendiente());
        QVERIFY(l.ds.isEmpty());
        QVERIFY(dialogs->texts().isEmpty());
        // A centre account without project and centre.
        l.linea(QStringLiteral("613505"), 10, 0);
        QVERIFY(!l.ds.post());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe indicar un Proyecto-Centro para el movimiento.")});
    }

    // Both books check the same field, but the wording differs by book. The check runs when the
    // field is set, not at the post, and an unknown code is cleared.
    void categoria_desconocida()
    {
        Libro l(false), n(true);
        l.linea(QStringLiteral("110505"), 1, 0);
        l.ds.setValue(QStringLiteral("CONC_COD"), QStringLiteral("XX"));
        n.linea(QStringLiteral("110505"), 1, 0);
        n.ds.setValue(QStringLiteral("CONC_COD"), QStringLiteral("XX"));
        QCOMPARE(dialogs->texts(), (QStringList{QStringLiteral("El concepto indicado no existe."),
                                                QStringLiteral("La categoria indicada no existe.")}));
        QVERIFY(l.ds.text(QStringLiteral("CONC_COD")).isEmpty());
        l.ds.setValue(QStringLiteral("CONC_COD"), QStringLiteral("COM"));
        QCOMPARE(l.ds.text(QStringLiteral("CONC_COD")), QStringLiteral("COM"));
    }

    void tercero_desconocido()
    {
        // Yes hands the NIT typed to the new third party window; No empties the cell.
        Libro l(false);
        // One answer is used per question: Yes for the first unknown NIT, No for the second.
        dialogs->answers = {DialogService::Yes, DialogService::No};
        l.linea(QStringLiteral("110505"), 1, 0, QStringLiteral("987654321"));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Tercero no encontrado. Desea crearlo?")});
        QCOMPARE(fdmter->nit_seleccionado, QStringLiteral("987654321"));
        QCOMPARE(l.ds.text(QStringLiteral("TERC_NIT")), QStringLiteral("987654321"));
        // Emptied so that the last check proves that No hands nothing over.
        fdmter->nit_seleccionado.clear();
        l.ds.setValue(QStringLiteral("TERC_NIT"), QStringLiteral("987654322"));
        QVERIFY(l.ds.text(QStringLiteral("TERC_NIT")).isEmpty());
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
    }

    void saldos_del_mes()
    {
        // The demo's transfers leave the bank account with a balance in each month.
        Libro l(false);
        l.reglas.mostrar_saldos = true;
        // Replaces the fixed year of Libro, because the demo's movements are looked up in the
        // current one.
        l.reglas.ano = QString::number(QDate::currentDate().year());
        // Period 1 means up to January here: the expected sum stops at 0199, a text date above any
        // day of that month.
        l.reglas.periodo = 1;
        const double esperado =
            one(QStringLiteral("SELECT SUM(D.CODE_DEBITO - D.CODE_CREDITO) FROM COMPROBANTE_DETALLE D JOIN "
                               "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE D.CUEN_COD = '111005' "
                               "AND E.ENCO_FECHA <= ?"),
                {l.reglas.ano + QStringLiteral("0199")})
                .toDouble();
        // With a zero balance the comparison below could pass without any balance having been
        // read.
        QVERIFY(esperado != 0);
        // The debit of 1 is not stored, so it is not part of the expected balance.
        l.linea(QStringLiteral("111005"), 1, 0);
        QCOMPARE(l.reglas.saldo_cuenta, Tlineascomprobante::moneda(esperado));
        QCOMPARE(l.reglas.nombre_cuenta, QStringLiteral("BANCOS MONEDA NACIONAL"));
    }

    void borrado_en_una_transaccion()
    {
        // Reference type 0 picks a voucher typed by hand, which may be deleted here. MIN over no
        // rows would read as 0, hence the check that follows.
        const int id = one(QStringLiteral("SELECT MIN(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 0")).toInt();
        QVERIFY(id > 0);
        // The table name goes in as text because SQL cannot bind it as a parameter; the id is
        // bound.
        auto cuente = [&](const char *tabla) {
            return one(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ENCO_CONSEC = ?").arg(QLatin1String(tabla)), {id}).toInt();
        };
        // Without NIIF lines at the start, finding none after the deletion would prove nothing.
        QVERIFY(cuente("COMPROBANTE_DETALLE_NIIF") > 0);
        // A refusal half-way leaves every line in place.
        env->companySql("CREATE EXCEPTION E_PRUEBA 'no se borra'");
        env->companySql("CREATE TRIGGER T_PRUEBA FOR COMPROBANTE_ENCABEZADO BEFORE DELETE AS BEGIN EXCEPTION E_PRUEBA; END");
        // Keeps the deletion from running on statements cached before the trigger existed.
        dm->Velmora.clearStatementCache();
        QVERIFY(!Tcomprobante::borre(id));
        QVERIFY(cuente("COMPROBANTE_DETALLE") > 0);
        QVERIFY(cuente("COMPROBANTE_DETALLE_NIIF") > 0);
        env->companySql("DROP TRIGGER T_PRUEBA");
        // Drops earlier messages, so the last one is the confirmation question.
        limpie_dialogos();
        dialogs->answers = {DialogService::No};
        QCOMPARE(Tcomprobante::pida_borrar(id), Tcomprobante::Borrado::Cancelado);
        QVERIFY(dialogs->texts().last().startsWith(QStringLiteral("Desea borrar definitivamente el comprobante ")));
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(Tcomprobante::pida_borrar(id), Tcomprobante::Borrado::Borrado);
        QCOMPARE(cuente("COMPROBANTE_DETALLE"), 0);
        QCOMPARE(cuente("COMPROBANTE_DETALLE_NIIF"), 0);
        QCOMPARE(cuente("COMPROBANTE_ENCABEZADO"), 0);
        // The deletion leaves one trace: an audit row with operation B and the user's code.
        QCOMPARE(one(QStringLiteral("SELECT AUDI_COD FROM AUDITORIA WHERE TIDO_COD = 1 AND AUDI_IDDOC = ? AND AUDI_OPER = 'B'"), {id})
                     .toString(),
                 QStringLiteral("ADMIN"));
    }

    void borrado_de_comprobante_generado()
    {
        const int id = one(QStringLiteral("SELECT MIN(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO")).toInt();
        // A nonzero reference type marks the voucher as generated by another document, whatever
        // its origin was in the demo.
        env->companySql("UPDATE COMPROBANTE_ENCABEZADO SET ENCO_TIPOREF = 11, ENCO_IDREF = 5 WHERE ENCO_CONSEC = ?", {id});
        QCOMPARE(Tcomprobante::pida_borrar(id), Tcomprobante::Borrado::Generado);
        // Read from the table so that the expected message follows the name stored there.
        const QString largo = one(QStringLiteral("SELECT TIDO_NOMLARGO FROM TIPO_DOCUMENTO WHERE TIDO_COD = 11")).toString();
        // The refusal is the only message: no confirmation is asked for a generated voucher.
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe utilizar la opcion ") + largo +
                                               QStringLiteral(" para borrar el comprobante")});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {id}).toInt(), 1);
    }
};

// Starts a QCoreApplication, so the code tested here has to work without creating widgets.
QTEST_GUILESS_MAIN(TstLineasComprobante)
#include "tst_lineascomprobante.moc"
