// Voucher entry and voucher editor: header rules, the balance checks, the store on a page change,
// the id-0 recovery, templates, the lock rules, generated vouchers and "Replicar a NIIF".

#include "tests/support/entorno.h"
#include "accounting/ui/movimien.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// Drives voucher entry and editing at two levels: the core objects Tmovimien and Tedtmovimien
// directly, and the windows built on them through keys, clicks and events. A typical test starts a
// voucher, adds lines through the rules of each book, saves with grabar() or by changing page, and
// then reads the tables with SQL. The accounting year and period come from fdmcnt and are set
// before each test. The editor finds its voucher through fdmcnt->comprobante_editar, which has to
// be filled before it opens and is emptied by the opening.
class TstMovimien : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant one(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.scalar(sql, p); }
    // Tests date their rows in the current year, the same one that init() sets as the accounting
    // year.
    QString ano() const { return QString::number(QDate::currentDate().year()); }

    // Adds a line and posts it at once, so the totals of the book include it when the helper
    // returns. A failed QVERIFY leaves only this helper, not the test that called it.
    static void linea(Tmovimien &m, bool niif, const QString &cuenta, double db, double cr)
    {
        QVERIFY(m.reglas(niif).nueva_linea());
        ClientDataSet &ds = m.lineas(niif);
        ds.setValue(QStringLiteral("CUEN_COD"), cuenta);
        ds.setValue(QStringLiteral("CODE_DEBITO"), db);
        ds.setValue(QStringLiteral("CODE_CREDITO"), cr);
        QVERIFY(m.reglas(niif).poste_pendiente());
    }
    // COALESCE counts a missing reference type as 0, so both forms of a voucher not generated by
    // another document qualify.
    int demo_id() { return one(QStringLiteral("SELECT MIN(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE TICO_COD = 'CD' AND COALESCE(ENCO_TIPOREF, 0) = 0")).toInt(); }
    // Grants one accounting option to ADMIN. The lock test turns the administrator flag off first,
    // so that these grants are what counts.
    void permita(int opcion)
    {
        env->companySql("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('ADMIN', "
                        "'CONTABILIDAD', ?, 'S')",
                        {opcion});
    }

private slots:
    void init()
    {
        abra_entorno(5, true);
        limpie_dialogos();
        fdmcnt->ano_contable = ano();
        // Periods count from 0, so 1 is February. Rows inserted by hand use the date 0210 to fall
        // in it.
        fdmcnt->periodo_contable = 1;
    }
    void cleanup() { cierre_entorno(); }

    void encabezado()
    {
        Tmovimien m;
        m.nuevo();
        QCOMPARE(m.texto(QStringLiteral("TICO_COD")).trimmed(), m.tipos.first().first);
        QVERIFY(m.cambie_tipo(QStringLiteral("CD")));
        QVERIFY(m.prefijo_bloqueado()); // one active prefix
        QVERIFY(m.cambie_tipo(QStringLiteral("CI")));
        QVERIFY(!m.prefijo_bloqueado());
        // Numbers are padded with zeros to six digits, both in the result and in the header.
        QCOMPARE(m.cambie_numero(QStringLiteral("15")), QStringLiteral("000015"));
        QCOMPARE(m.texto(QStringLiteral("ENCO_NUMERO")), QStringLiteral("000015"));
        // Day 31 in period 1 (February) becomes its last day; the adjustments period is month 13.
        QCOMPARE(m.salga_dia(31), QDate::isLeapYear(ano().toInt()) ? 29 : 28);
        // Dates are yyyyMMdd text; position 4 with length 2 is the month.
        QCOMPARE(m.texto(QStringLiteral("ENCO_FECHA")).mid(4, 2), QStringLiteral("02"));
        m.periodo = 12;
        // Period 12 gives month 13, which no calendar date has, so the result is text and not a
        // QDate.
        QCOMPARE(m.fecha(10), ano() + QStringLiteral("1310"));
        // Back to February before the next check, which looks for month 02 again.
        m.periodo = 1;
        // Another window stepping the program's period does not re-date this voucher.
        fdmcnt->mes_mas();
        m.poste_encabezado();
        QCOMPARE(m.texto(QStringLiteral("ENCO_FECHA")).mid(4, 2), QStringLiteral("02"));
        // A type without active prefixes.
        env->companySql("INSERT INTO TIPO_COMPROBANTE VALUES ('ZZ', 'SIN PREFIJOS')");
        limpie_dialogos();
        QVERIFY(!m.cambie_tipo(QStringLiteral("ZZ")));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe registrar antes los prefijos.")});
    }

    void cuadre_y_almacenamiento()
    {
        Tmovimien m;
        m.nuevo();
        m.cambie_tipo(QStringLiteral("CD"));
        const QString numero = m.texto(QStringLiteral("ENCO_NUMERO"));
        linea(m, false, QStringLiteral("110505"), 100, 0);
        linea(m, false, QStringLiteral("111005"), 0, 99);
        QVERIFY(!m.grabar());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No puede grabar un comprobante descuadrado")});
        QVERIFY(!m.cambio_pagina(true));
        // Id 0 shows that neither the save nor the page change stored anything.
        QCOMPARE(m.id(), 0);
        // Balanced: going to the NIIF page stores it with its id.
        m.local.last();
        m.local.edit();
        // Raises the last credit from 99 to 100, which matches the debit of 100.
        m.local.setValue(QStringLiteral("CODE_CREDITO"), 100.0);
        QVERIFY(m.local.post());
        // On failure the recorded messages are printed, which tell why the voucher was refused.
        QVERIFY2(m.cambio_pagina(true), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        const int id = m.id();
        QVERIFY(id > 0);
        // The lines were typed under id 0; finding both under the new id shows that they were
        // stored with the header's.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"), {id}).toInt(), 2);
        QCOMPARE(one(QStringLiteral("SELECT ENCO_NUMERO FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {id}).toString(), numero);
        // The save keeps the id; the next voucher proposes the next number of the prefix.
        linea(m, true, QStringLiteral("110505"), 100, 0);
        linea(m, true, QStringLiteral("111005"), 0, 100);
        QVERIFY(m.grabar());
        // The second save updates the stored voucher; a new id here would mean a duplicate.
        QCOMPARE(m.id(), id);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = ?"), {id}).toInt(), 2);
        m.nuevo();
        // Comparing as text works because the numbers have equal width: 000009 sorts before
        // 000010.
        QVERIFY(m.texto(QStringLiteral("ENCO_NUMERO")) > numero);
        // The new voucher keeps the type of the one before, not the first of the list.
        QCOMPARE(m.texto(QStringLiteral("TICO_COD")).trimmed(), QStringLiteral("CD"));
    }

    // A number taken by another voucher while this one was being typed (a posting written from
    // another window): the automatic numbering saves with the next free number and says so; the
    // numbers stay unique in the type and prefix.
    void numero_tomado_entretanto()
    {
        Tmovimien m;
        m.nuevo();
        m.cambie_tipo(QStringLiteral("CD"));
        // A read-only number is the sign that the prefix numbers by itself, which the first half
        // depends on.
        QVERIFY(m.numero_solo_lectura());
        const QString numero = m.texto(QStringLiteral("ENCO_NUMERO"));
        // The number expected after the clash, one above the proposed and padded the same way.
        const QString siguiente = Tfdm::complete_numero(QString::number(numero.toInt() + 1));
        // Takes the number behind m's back, after m has proposed it and before it is saved.
        env->companySql("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA) "
                        "VALUES (GEN_ID(GEN_COMPROBANTE, 1), 'CD', '01', ?, ?)",
                        {numero, ano() + QStringLiteral("0210")});
        linea(m, false, QStringLiteral("110505"), 100, 0);
        linea(m, false, QStringLiteral("111005"), 0, 100);
        QVERIFY(m.grabar());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("El número ") + numero +
                                                QStringLiteral(" ya fue usado por otro comprobante; este se graba con el número ") +
                                                siguiente + QLatin1Char('.')});
        QCOMPARE(one(QStringLiteral("SELECT ENCO_NUMERO FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {m.id()}).toString(), siguiente);
        // Each group with more than one row is a repeated number, so the count of groups must be
        // 0.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM (SELECT ENCO_NUMERO FROM COMPROBANTE_ENCABEZADO WHERE TICO_COD = 'CD' "
                                    "GROUP BY ENCO_NUMERO HAVING COUNT(*) > 1)")).toInt(), 0);
        // The prefix has to move past the number really used, or the next voucher would propose it
        // again.
        QVERIFY(one(QStringLiteral("SELECT PREF_NUMERO FROM PREFIJOS_CONTA WHERE TICO_COD = 'CD' AND PRCO_PREF = '01'")).toString() > siguiente);
        // A number typed by hand on a prefix of typed numbers is refused when taken meanwhile.
        env->companySql("UPDATE PREFIJOS_CONTA SET PRCO_AUTO = 'N' WHERE TICO_COD = 'CD'");
        limpie_dialogos();
        Tmovimien h;
        h.nuevo();
        h.cambie_tipo(QStringLiteral("CD"));
        // 900 is still free at this point and is accepted; the clash appears only at the save.
        QCOMPARE(h.cambie_numero(QStringLiteral("900")), QStringLiteral("000900"));
        env->companySql("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA) "
                        "VALUES (GEN_ID(GEN_COMPROBANTE, 1), 'CD', '01', '000900', ?)",
                        {ano() + QStringLiteral("0210")});
        linea(h, false, QStringLiteral("110505"), 100, 0);
        linea(h, false, QStringLiteral("111005"), 0, 100);
        QVERIFY(!h.grabar());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Comprobante 000900 previamente registrado.")});
        // The refused voucher stays unsaved, and the only 000900 in the table is the one inserted
        // above.
        QCOMPARE(h.id(), 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE TICO_COD = 'CD' AND ENCO_NUMERO = '000900'")).toInt(), 1);
    }

    // A voucher may have lines in the NIIF book alone. The empty local book does not stop the
    // save, and no local lines are made up from the NIIF ones.
    void solo_niif()
    {
        Tmovimien m;
        m.nuevo();
        linea(m, true, QStringLiteral("110505"), 50, 0);
        linea(m, true, QStringLiteral("111005"), 0, 50);
        QVERIFY(m.grabar());
        QVERIFY(m.id() > 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"), {m.id()}).toInt(), 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = ?"), {m.id()}).toInt(), 2);
    }

    // "Generar comprobante NIIF" ticked and only the local book typed: the save writes the NIIF
    // lines by the accounts' equivalents; unticked, or with an account that has none, it writes
    // the voucher as typed.
    void niif_por_equivalencia_data()
    {
        QTest::addColumn<QString>("repniif");
        QTest::addColumn<QString>("contrapartida");
        QTest::addColumn<int>("lineasNiif");
        QTest::newRow("marcado") << "S" << "111005" << 2;
        QTest::newRow("sin marcar") << "N" << "111005" << 0;
        // One account without equivalent cancels the whole conversion: 0 lines and not 1, although
        // 110505 has its own.
        QTest::newRow("cuenta sin equivalente") << "S" << "613595" << 0;
    }
    void niif_por_equivalencia()
    {
        QFETCH(QString, repniif);
        QFETCH(QString, contrapartida);
        QFETCH(int, lineasNiif);
        Tmovimien m;
        m.nuevo();
        m.cambie_tipo(QStringLiteral("CD"));
        // Set before the save, because it is the save that reads the mark and writes the NIIF
        // lines.
        m.ponga_encabezado(QStringLiteral("ENCO_REPNIIF"), repniif);
        linea(m, false, QStringLiteral("110505"), 70, 0);
        linea(m, false, contrapartida, 0, 70);
        QVERIFY2(m.grabar(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"), {m.id()}).toInt(), 2);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = ?"), {m.id()}).toInt(),
                 lineasNiif);
        // The credit of 70 is looked up under the code typed locally, so the demo chart must map
        // 111005 to itself. Rows that expect no lines have nothing to add up.
        if (lineasNiif)
            QCOMPARE(one(QStringLiteral("SELECT SUM(CODE_CREDITO) FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = ? AND "
                                        "CUEN_COD = ?"),
                         {m.id(), contrapartida})
                         .toDouble(),
                     70.0);
    }

    void plantilla_recalcula()
    {
        const QString nit = one(QStringLiteral("SELECT FIRST 1 TERC_NIT FROM TERCEROS ORDER BY TERC_NIT")).toString();
        // Adds a withholding line as item 3 of template 1. Its debit of 1 is deliberately unlike
        // what base and percentage give.
        env->companySql("INSERT INTO PLANTILLA_DETALLE (PLAN_ID, PLDE_ITEM, CUEN_COD, TERC_NIT, PLDE_CONCEPTO, PLDE_BASE, "
                        "PLDE_PORC, PLDE_DEBITOS, PLDE_CREDITOS) VALUES (1, 3, '236540', ?, 'RETENCION', 1000000, 2.5, 1, 0)",
                        {nit});
        Tmovimien m;
        m.nuevo();
        QVERIFY(m.cargue_plantilla(QStringLiteral("1")));
        QCOMPARE(m.local.recordCount(), 3);
        QCOMPARE(m.texto(QStringLiteral("ENCO_CONCEPTO")), QStringLiteral("COMPRA DE MERCANCIA DE CONTADO"));
        QVERIFY(m.local.locate(QStringLiteral("CUEN_COD"), QStringLiteral("236540")));
        // 1000000 x 2.5% = 25000: the amount is recalculated from the base, and the 1 in the
        // template is not used.
        QCOMPARE(m.local.value(QStringLiteral("CODE_DEBITO")).toDouble(), 25000.0);
        QCOMPARE(m.local.value(QStringLiteral("CODE_ITEM")).toInt(), 3);
        // Refused: the lines stay.
        dialogs->answers = {DialogService::No};
        // Loading over existing lines asks first; after No the call returns false and the three
        // lines stay.
        QVERIFY(!m.cargue_plantilla(QStringLiteral("2")));
        QCOMPARE(m.local.recordCount(), 3);
    }

    void recuperacion_id_cero()
    {
        // Writes a header and one line under id 0, the state of a voucher that was being typed and
        // never got its own id.
        auto deje = [&] {
            env->companySql("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA) "
                            "VALUES (0, 'CD', '01', '777777', ?)",
                            {ano() + QStringLiteral("0210")});
            env->companySql("INSERT INTO COMPROBANTE_DETALLE (ENCO_CONSEC, CODE_ITEM, CUEN_COD, CODE_DEBITO, CODE_CREDITO) "
                            "VALUES (0, 1, '110505', 5, 0)");
        };
        deje();
        {
            // Retry takes the voucher up again: header and line are loaded and recupere() returns
            // true.
            dialogs->answers = {DialogService::Retry};
            // Lives only inside this block, so it is gone before another object looks at the id-0
            // rows.
            Tmovimien m;
            QVERIFY(m.recupere());
            QCOMPARE(m.texto(QStringLiteral("ENCO_NUMERO")), QStringLiteral("777777"));
            QCOMPARE(m.local.recordCount(), 1);
        }
        QVERIFY(dialogs->texts().first().startsWith(QStringLiteral("Se encontró un comprobante previo")));
        // Abort gives the voucher up: recupere() returns false, and no header or line with id 0
        // may remain.
        dialogs->answers = {DialogService::Abort};
        Tmovimien m;
        QVERIFY(!m.recupere());
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = 0")).toInt(), 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = 0")).toInt(), 0);
    }

    // The voucher is dated 0315 in each row. It can be changed when its date is not earlier than
    // the lock date that applies.
    void bloqueo_data()
    {
        QTest::addColumn<QString>("bloqueo");
        QTest::addColumn<QString>("admin");
        QTest::addColumn<bool>("opcion33");
        QTest::addColumn<bool>("cambiable");
        QTest::newRow("bloqueo el 31") << "0331" << "" << false << false;
        // The lock day itself is still open: 0315 against 0315 can be changed.
        QTest::newRow("bloqueo el mismo dia") << "0315" << "" << false << true;
        QTest::newRow("sin bloqueo") << "" << "" << false << true;
        // Option 33 swaps the lock date: the general 0331 would refuse 0315, but the
        // administrator's 0301 lets it through.
        QTest::newRow("opcion 33 usa la del administrador") << "0331" << "0301" << true << true;
        // The swap can also be stricter: the general 0101 would allow 0315, but the
        // administrator's 0331 refuses it.
        QTest::newRow("opcion 33 bloqueada") << "0101" << "0331" << true << false;
    }
    void bloqueo()
    {
        QFETCH(QString, bloqueo);
        QFETCH(QString, admin);
        QFETCH(bool, opcion33);
        core->es_administrador = false;
        // Granted in each row, so the result varies only with the dates and option 33.
        permita(30);
        if (opcion33) permita(33);
        const QString a = ano();
        configure(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"), QStringLiteral("FECHA DE BLOQUEO"),
                  bloqueo.isEmpty() ? QString() : a + bloqueo);
        configure(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"), QStringLiteral("FECHA BLOQUEO ADMINISTRADOR"),
                  admin.isEmpty() ? QString() : a + admin);
        const int id = demo_id();
        // Mid-March leaves room for lock dates on both sides of the voucher.
        env->companySql("UPDATE COMPROBANTE_ENCABEZADO SET ENCO_FECHA = ? WHERE ENCO_CONSEC = ?", {a + QStringLiteral("0315"), id});
        fdmcnt->comprobante_editar = QString::number(id);
        Tedtmovimien e;
        QVERIFY(e.abra_editar());
        // The request is used up by the opening, so a later editor does not pick the same voucher
        // again.
        QVERIFY(fdmcnt->comprobante_editar.isEmpty());
        QTEST(e.local_cambiable, "cambiable");
    }

    void generado_y_replica()
    {
        const int id = demo_id();
        env->companySql("UPDATE COMPROBANTE_ENCABEZADO SET ENCO_TIPOREF = 11, ENCO_IDREF = 5 WHERE ENCO_CONSEC = ?", {id});
        // Filled before the window is built, because its constructor already opens the voucher and
        // sets abierta.
        fdmcnt->comprobante_editar = QString::number(id);
        Tfedtmovimien w;
        QVERIFY(w.abierta);
        QCOMPARE(w.windowTitle(), QStringLiteral("Editar comprobantes contables"));
        // A generated voucher is closed in the local book only; its NIIF lines can still be
        // changed.
        QVERIFY(!w.core.local_cambiable);
        QVERIFY(w.core.niif_cambiable);
        QCOMPARE(w.boton_grabar()->text(), QStringLiteral("F2:Imprime"));
        w.resize(1100, 600);
        foto(&w, QStringLiteral("edtmovimien.png"));
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("informacion"))->text().contains(QStringLiteral(" Original:")));
        // Its deletion is refused naming the document type.
        w.borrar();
        QVERIFY(dialogs->texts().last().startsWith(QStringLiteral("Debe utilizar la opcion ")));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {id}).toInt(), 1);
        // Replicar a NIIF stops at the first local account without equivalent.
        env->companySql("UPDATE CUENTAS SET CUEN_EQNIIF = NULL WHERE CUEN_COD = '110505'");
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes};
        QVERIFY(w.core.replique_niif());
        // The line of 111005 was copied before the one of 110505 stopped the run. It is the only
        // one in the book, so the earlier NIIF lines were replaced, and the call still returns
        // true.
        QCOMPARE(w.core.niif.recordCount(), 1);
        QCOMPARE(w.core.niif.rowValue(0, w.core.niif.fieldIndex(QStringLiteral("CUEN_COD"))).toString(), QStringLiteral("111005"));
    }

    void ventana_de_captura()
    {
        // Keys on the entry window: a line typed in the local grid, F5 balances the next one,
        // and the NIIF page stores the voucher with its id.
        Tfmovimien w;
        w.resize(1100, 600);
        w.show();
        QTableView *g = w.grilla(false);
        w.paginas()->setCurrentIndex(0);
        g->setFocus();
        // Types into a cell as a user does: the first key opens the cell's editor, and the rest
        // goes to that editor. It keeps to the current row, or takes the last one when there is
        // none.
        auto escriba = [&](int columna, const QString &texto) {
            const int fila = g->currentIndex().isValid() ? g->currentIndex().row() : g->model()->rowCount() - 1;
            g->setCurrentIndex(g->model()->index(fila, columna));
            QTest::keyClicks(g, texto.left(1));
            QLineEdit *e = nullptr;
            // The grid may hold other line edits, so the visible one is taken as the open editor.
            for (QLineEdit *c : g->findChildren<QLineEdit *>())
                if (c->isVisible()) e = c;
            QVERIFY(e);
            QTest::keyClicks(e, texto.mid(1));
            QTest::keyClick(e, Qt::Key_Return);
            QApplication::processEvents(); // the cell is committed after the key
        };
        QTest::keyClick(g, Qt::Key_Insert);
        escriba(0, QStringLiteral("110505"));
        // Column 9 is the debit and column 10 the credit.
        escriba(9, QStringLiteral("1500"));
        QTest::keyClick(g, Qt::Key_Insert);
        escriba(0, QStringLiteral("111005"));
        // The book holds one debit of 1500, so F5 writes 1500 in the credit of the new line.
        QTest::keyClick(g, Qt::Key_F5);
        QCOMPARE(w.core.local.value(QStringLiteral("CODE_CREDITO")).toDouble(), 1500.0);
        // A NIT typed on an account without third party is refused with its reason, not lost.
        dialogs->clear();
        g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 1));
        // Refused at the first key, before there is an editor, so nothing typed can be lost later.
        QTest::keyClicks(g, QStringLiteral("9"));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("La cuenta 111005 no maneja terceros.")});
        QCOMPARE(w.core.local.text(QStringLiteral("TERC_NIT")), QString());
        // A letter cannot be typed into an amount: the cell keeps the digits.
        escriba(10, QStringLiteral("1x5"));
        QCOMPARE(w.core.local.value(QStringLiteral("CODE_CREDITO")).toDouble(), 15.0);
        // Puts the balancing amount back; with 15 against 1500 the page change below would be
        // refused.
        escriba(10, QStringLiteral("1500"));
        foto(&w, QStringLiteral("movimien.png"));
        w.paginas()->setCurrentIndex(1);
        QVERIFY(w.core.id() > 0);
        QCOMPARE(w.paginas()->currentIndex(), 1);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"), {w.core.id()}).toInt(), 2);
        w.core.descarte();
    }

    void comandos_de_grilla_y_paneles()
    {
        // Pasted rows become lines through the line rules; the inventory account shows the
        // article panel, whose list choice reaches the line; a receivables account shows the
        // document panel dated today; the filter hides rows without moving them; cut clears cells.
        env->companySql("UPDATE CUENTAS SET CUEN_TIPO = 'I' WHERE CUEN_COD = '143505'");
        env->companySql("UPDATE CUENTAS SET CUEN_TIPO = 'C' WHERE CUEN_COD = '130505'");
        const QString articulo = one(QStringLiteral("SELECT FIRST 1 ARTI_COD FROM ARTICULO ORDER BY ARTI_COD")).toString().trimmed();
        Tfmovimien w;
        w.resize(1100, 700);
        w.show();
        w.activateWindow();
        // The focus checks below need the window to be active, which the window system grants
        // after some delay.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.paginas()->setCurrentIndex(0);
        // grilla() hands out a QTableView; cut and filters belong to DbGrid.
        auto *g = static_cast<DbGrid *>(w.grilla(false));
        g->setFocus();
        const QString nit = one(QStringLiteral("SELECT FIRST 1 TERC_NIT FROM TERCEROS ORDER BY TERC_NIT")).toString().trimmed();
        // Tabs separate the columns in grid order: account, NIT, then concept at 4, debit at 9 and
        // credit at 10. A single arg() fills both %1 marks with the same NIT.
        w.pegue(false, QStringLiteral("143505\t%1\t\t\tCompra\t\t\t\t\t1000\t0\r\n130505\t%1\t\t\t\t\t\t\t\t0\t1000\r\n").arg(nit));
        QVERIFY2(w.core.local.recordCount() == 2, qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        w.core.local.first();
        QCOMPARE(w.core.local.text(QStringLiteral("CODE_CONCEPTO")), QStringLiteral("Compra"));
        QCOMPARE(w.core.local.value(QStringLiteral("CODE_DEBITO")).toDouble(), 1000.0);
        w.core.local.next();
        // An empty concept takes the header's; the line was posted with its own item.
        QCOMPARE(w.core.local.value(QStringLiteral("CODE_CREDITO")).toDouble(), 1000.0);
        QCOMPARE(w.core.local.value(QStringLiteral("CODE_ITEM")).toInt(), 2);

        // Leaving the account column of the inventory line shows the article panel.
        g->setCurrentIndex(g->model()->index(0, 0));
        g->setCurrentIndex(g->model()->index(0, 1));
        QApplication::processEvents();
        QVERIFY(w.panel_articulo()->isVisible());
        QCOMPARE(w.panel_articulo()->title(), QStringLiteral("Artículo del inventario "));
        // The panel also takes the keyboard focus, so the user can type the article straight away.
        QVERIFY(w.panel_articulo()->isAncestorOf(QApplication::focusWidget()));
        // The list's choice is taken at activation while the panel shows.
        fdm->articulo_lista = articulo;
        // Simulates coming back from the article list. sendEvent() delivers at once, so the checks
        // can follow directly.
        QEvent activa(QEvent::ActivationChange);
        QApplication::sendEvent(&w, &activa);
        // Emptied once taken, so a later activation does not write the article again.
        QVERIFY(fdm->articulo_lista.isEmpty());
        QCOMPARE(w.core.local.text(QStringLiteral("ARTI_COD")), articulo);
        w.panel_articulo()->findChild<QPushButton *>(QStringLiteral("continuarArticulo"))->click();
        QVERIFY(!w.panel_articulo()->isVisible());
        // Posts what the panel wrote before the grid moves to the other line.
        QVERIFY(w.core.reglas_local.poste_pendiente());

        // The receivables line: its panel writes the document and dates it today.
        g->setCurrentIndex(g->model()->index(1, 0));
        g->setCurrentIndex(g->model()->index(1, 1));
        QApplication::processEvents();
        QVERIFY(w.panel_cartera()->isVisible());
        QVERIFY(!w.panel_articulo()->isVisible());
        QApplication::processEvents();
        auto *numero = w.panel_cartera()->findChild<QLineEdit *>(QStringLiteral("numeroCartera"));
        // setText() does not emit editingFinished, so the signal is sent by hand for the panel to
        // write the field.
        numero->setText(QStringLiteral("FV-77"));
        emit numero->editingFinished();
        QCOMPARE(w.core.local.text(QStringLiteral("CNDE_DOCNUMERO")), QStringLiteral("FV-77"));
        QCOMPARE(w.core.local.text(QStringLiteral("DOCO_VENCE")), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        w.panel_cartera()->findChild<QPushButton *>(QStringLiteral("continuarCartera"))->click();
        QVERIFY(!w.panel_cartera()->isVisible());
        QVERIFY(w.core.reglas_local.poste_pendiente());

        // The filter row hides the rows that do not hold its text; both keep their positions.
        g->setFiltrosVisibles(true);
        // 130505 contains 1305 and stays; 143505 does not and is hidden.
        g->setFiltro(0, QStringLiteral("1305"));
        QVERIFY(g->isRowHidden(0));
        QVERIFY(!g->isRowHidden(1));
        // Closing the filter row also lifts its effect, so row 0 shows again.
        g->setFiltrosVisibles(false);
        QVERIFY(!g->isRowHidden(0));

        // Cut copies the cell and clears it.
        g->setCurrentIndex(g->model()->index(0, 4));
        g->cortar();
        QCOMPARE(QApplication::clipboard()->text().trimmed(), QStringLiteral("Compra"));
        // Both outcomes are accepted: the cell may stay empty or take the header's concept, as an
        // empty concept does on leaving the column.
        QVERIFY(w.core.local.text(QStringLiteral("CODE_CONCEPTO")).isEmpty() ||
                w.core.local.text(QStringLiteral("CODE_CONCEPTO")) == w.core.texto(QStringLiteral("ENCO_CONCEPTO")));
        foto(&w, QStringLiteral("movimien_paneles.png"));
        w.core.descarte();
    }

    void no_existe_y_grabar_no_toca_el_concepto()
    {
        fdmcnt->comprobante_editar = QStringLiteral("987654");
        {
            Tedtmovimien e;
            QVERIFY(!e.abra_editar());
        }
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró el comprobante solicitado.")});
        // The request is used up even when the voucher is not found.
        QVERIFY(fdmcnt->comprobante_editar.isEmpty());
        const int id = demo_id();
        const QString concepto =
            one(QStringLiteral("SELECT ENCO_CONCEPTO FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {id}).toString();
        // Counted before the saves, since the demo voucher may already have audit rows.
        const int auditorias = one(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 1 AND AUDI_IDDOC = ?"), {id}).toInt();
        // Saves twice with a fresh editor each time, to catch a concept that changes a little with
        // each save. The request is filled again in each turn because opening empties it.
        for (int vez = 0; vez < 2; ++vez) {
            fdmcnt->comprobante_editar = QString::number(id);
            Tedtmovimien e;
            QVERIFY(e.abra_editar());
            QVERIFY(e.grabar_editor());
        }
        QCOMPARE(one(QStringLiteral("SELECT ENCO_CONCEPTO FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {id}).toString(), concepto);
        // Each save is recorded: the header was rewritten.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 1 AND AUDI_IDDOC = ?"), {id}).toInt(), auditorias + 2);
        // A third opening without a save, only to read the audit text left by the earlier ones:
        // voucher id first, user last.
        fdmcnt->comprobante_editar = QString::number(id);
        Tedtmovimien e;
        QVERIFY(e.abra_editar());
        QVERIFY(e.auditoria_local.startsWith(QStringLiteral("ID:") + QString::number(id) + QStringLiteral(" Modificado: ")));
        QVERIFY(e.auditoria_local.endsWith(QStringLiteral("ADMIN")));
    }
};

// Starts a QApplication, which the windows, the focus and the clipboard need.
QTEST_MAIN(TstMovimien)
#include "tst_movimien.moc"
