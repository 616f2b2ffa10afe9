// The stock entry search on the demo company: the statement per branch with every typed value
// bound, the default period, the text modes (an apostrophe included), the annulment with its
// reason in the audit row, the administrator's delete of an annulled entry, the annulment of the
// copy in the stock company, the window driven by keys offscreen, and the three searches'
// saved-selection file names and captions.

#include "tests/support/entorno.h"
#include "catalog/replica.h"
#include "db/schema.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "stock/busqueda.h"
#include "stock/entrada.h"
#include "stock/salida.h"
#include "stock/traslado.h"
#include "stock/ui/buscentrada.h"
#include "stock/ui/buscsalida.h"
#include "stock/ui/busctraslado.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include "sales/ui/crucesdoc.h"

#include <QtTest>

namespace {
// Returns the ENTR_ID values in list order, so comparing them with an expected list checks the
// sort as well as the content. All rows are fetched first because the loop runs up to
// recordCount().
QList<qint64> ids(ClientDataSet &ds)
{
    QList<qint64> r;
    ds.fetchAll();
    for (int i = 0; i < ds.recordCount(); ++i) r << ds.rowValue(i, ds.fieldIndex(QStringLiteral("ENTR_ID"))).toLongLong();
    return r;
}
} // namespace

// The slots run in declaration order on one demo database, and rows written by one test stay for
// the next. The exact lists expected by sentencia_por_sucursal and texto hold because both run
// before the tests that add entries 201 to 204; a new entry dated within the last 30 days must be
// added after them or be counted in those lists.
class TstBuscentrada : public QObject, public EntornoDemo
{
    Q_OBJECT
    QDate hoy;

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.scalar(sql, p); }
    // Switches the setting that makes an annulment ask for its reason. init() puts it back to NO,
    // so a test that needs the reason panel has to turn it on itself.
    void razon_si(bool si)
    {
        configure(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                  QStringLiteral("ESTABLECER CONTROL DEL PORQUE SE ANULAN LOS DOCUMENTOS"), si ? "SI" : "NO");
    }
    // A saved entry, written as the program's user so that its audit row names that user.
    void entrada(int id, const QString &pref, const QString &num, int dias, const QString &conc, const QString &terc,
                 const QString &refer, const QString &anulado = QStringLiteral("N"), const QString &bodega = "01")
    {
        // The date is given as days before today, so dias 0 is today and 30 is the first day of
        // the default period. The prefix ties the entry to a branch and bodega to a warehouse, the
        // two things the search joins on.
        fdm->Velmora.execute(
            QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC, "
                           "ENTR_NOMTERC, ENTR_REFER, ENTR_ANULADO, ENTR_USUARIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'ADMIN')"),
            {id, pref, num, hoy.addDays(-dias), bodega, conc, terc, refer, anulado});
    }
    // Texts of the dialogs raised since the last clear. Tests compare the whole list, so an
    // unexpected extra message fails them too.
    QStringList textos() const { return dialogs->texts(); }

private slots:
    // Each seeded entry covers one edge. 106, 30 days old, is the last one inside the period and
    // 103, at 31 days, is just outside. 107 names warehouse ZZ, which the join with BODEGA drops.
    // 102 and 104 carry the prefixes expected for branches 1 and 2. The texts are chosen for the
    // comparisons in texto_data.
    void initTestCase()
    {
        abra_entorno(5, true);
        hoy = fdm->hoy();
        entrada(101, "EN00", "000101", 2, "AJUSTE DE INVENTARIO", "O'BRIEN LTDA", "R-1");
        entrada(102, "EN01", "000102", 1, "COMPRA CONTADO", "ALMACENES EXITO", "R-2", "N", "02");
        entrada(103, "EN00", "000103", 31, "AJUSTE VIEJO", "PROVEEDOR UNO", "R-3");
        entrada(104, "EN02", "000104", 0, "BODEGA BOGOTA", "PROVEEDOR DOS", "R-4", "N", "03");
        entrada(105, "EN00", "000105", 0, "ZETA: ENTRADA CON AJUSTE", "PROVEEDOR TRES", "R-5");
        entrada(106, "EN00", "000106", 30, "ABONO", "PROVEEDOR CUATRO", "R-6");
        entrada(107, "EN00", "000107", 0, "SIN BODEGA", "PROVEEDOR CINCO", "R-7", "N", "ZZ");
        fdm->Velmora.execute(QStringLiteral("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, "
                                            "ENDE_CANT) VALUES (105, 1, 'A000001', '01', 2)"));
        fdm->Velmora.execute(QStringLiteral("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, "
                                            "ENDE_CANT) VALUES (105, 2, 'A000002', '01', 1)"));
    }
    // Qt runs this before every test function and every data row. It undoes the branch, user,
    // administrator flag and reason setting that tests change without restoring, even when a
    // failed check has left a test early.
    void init()
    {
        limpie_dialogos();
        fdm->sucursal = 0;
        fdm->usuario = QStringLiteral("ADMIN");
        principal->es_administrador = true;
        razon_si(false);
    }
    void cleanupTestCase() { cierre_entorno(); }

    // The branch decides the source of the list; the period is today and the 30 days before.
    void sentencia_por_sucursal_data()
    {
        QTest::addColumn<int>("sucursal");
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<int>("parametros");
        QTest::addColumn<QList<qint64>>("lista");
        // 105 and 104 are both from today, so the higher id comes first; then 102 from yesterday,
        // 101 from two days ago and 106 from 30 days ago. 103 falls outside the period and 107 has
        // no matching warehouse. The two parameters are the dates.
        QTest::newRow("sin sucursal: entradas con bodega")
            << 0 << "from ENTRADAS e, BODEGA b where e.BODE_COD = b.BODE_COD" << 2 << QList<qint64>{105, 104, 102, 101, 106};
        // With a branch there are four parameters: document type 11, the branch, and the two
        // dates. Only entry 102 has a prefix of branch 1.
        QTest::newRow("sucursal 1: sus prefijos")
            << 1 << "from ENTRADAS e, PREFIJOS p where e.PREF_PRE = p.PREF_PRE and p.TIDO_COD = ? and p.SUCU_ID = ?" << 4
            << QList<qint64>{102};
        QTest::newRow("sucursal 2: sus prefijos") << 2 << "p.SUCU_ID = ?" << 4 << QList<qint64>{104};
    }
    void sentencia_por_sucursal()
    {
        QFETCH(int, sucursal);
        QFETCH(QString, fuente);
        QFETCH(int, parametros);
        QFETCH(QList<qint64>, lista);
        // Set before the search is built, so that whatever reads the branch, the constructor or
        // sentencia(), sees this row's value.
        fdm->sucursal = sucursal;
        TBusquedaEntrada b;
        QCOMPARE(b.hasta, hoy);
        QCOMPARE(b.desde, hoy.addDays(-30));
        const auto s = b.sentencia();
        QVERIFY2(s.sql.contains(fuente), qPrintable(s.sql));
        // The id after the date settles ties within one day; without it the expected lists would
        // depend on the order in which the server returns rows.
        QVERIFY(s.sql.endsWith(QStringLiteral(" order by e.ENTR_FECHA desc, e.ENTR_ID desc")));
        QCOMPARE(s.parametros.size(), parametros);
        // The period's dates are the last two parameters when no text is typed: positions 0 and 1
        // without a branch, 2 and 3 with one, after the type and the branch.
        QCOMPARE(s.parametros.mid(parametros - 2), (QVariantList{hoy.addDays(-30), hoy}));
        if (sucursal) QCOMPARE(s.parametros.mid(0, 2), (QVariantList{11, sucursal}));
        b.busque();
        QCOMPARE(ids(b.lista), lista);
    }

    // Text modes: at or after the text (ignoring case), or anywhere; typed values are parameters.
    void texto_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<bool>("cualquiera");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<qint64>>("lista");
        // "At or after" is an alphabetical comparison: ZETA, BODEGA, COMPRA and AJUSTE DE
        // INVENTARIO all sort from AJUSTE onwards, while ABONO (106) sorts before it and is left
        // out.
        QTest::newRow("concepto desde ajuste") << 1 << false << "ajuste" << QList<qint64>{105, 104, 102, 101};
        QTest::newRow("concepto contiene ajuste") << 1 << true << "ajuste" << QList<qint64>{105, 101};
        // The three PROVEEDOR names sort after O'BRIEN and stay; ALMACENES EXITO (102) sorts
        // before it and goes. The typed text is in lower case, so this row also needs the
        // comparison to ignore case.
        QTest::newRow("apostrofe desde") << 2 << false << "o'brien" << QList<qint64>{105, 104, 101, 106};
        QTest::newRow("apostrofe contiene") << 2 << true << "O'BRIEN" << QList<qint64>{101};
        QTest::newRow("comilla sola no rompe") << 3 << true << "'" << QList<qint64>{};
        // If the percent sign worked as a wildcard every concept would match; the empty list shows
        // that it is searched as an ordinary character.
        QTest::newRow("comodines literales") << 1 << true << "%" << QList<qint64>{};
        // The number is compared as text from the typed value on, so 000105 and 000106 stay and
        // 000104 goes. 107 also sorts later, but its warehouse still excludes it.
        QTest::newRow("numero") << 0 << false << "000105" << QList<qint64>{105, 106};
        QTest::newRow("referencia contiene") << 3 << true << "r-2" << QList<qint64>{102};
    }
    void texto()
    {
        QFETCH(int, columna);
        QFETCH(bool, cualquiera);
        QFETCH(QString, texto);
        QFETCH(QList<qint64>, lista);
        TBusquedaEntrada b;
        b.buscar_por = columna;
        b.cualquier_posicion = cualquiera;
        b.texto = texto;
        const auto s = b.sentencia();
        // The typed text must not appear in the statement. For the rows with an apostrophe or a
        // percent sign this also means that the SQL holds no such character at all.
        QVERIFY(!s.sql.contains(texto));
        // The text is the last parameter, after the dates, and is bound exactly as typed. Any
        // change of case or matching anywhere therefore has to be done by the statement and not by
        // altering the value.
        QCOMPARE(s.parametros.last().toString(), texto);
        b.busque();
        QVERIFY(textos().isEmpty());
        QCOMPARE(ids(b.lista), lista);
    }

    // Annulment with the reason control on: flag, lines, user and the reason in the 'A' row; a
    // declined question writes nothing.
    void anulacion_con_razon()
    {
        // One entry goes through the whole cycle here: annulment declined, annulment accepted,
        // delete refused, delete declined and delete accepted. Each step relies on the state left
        // by the one before.
        entrada(201, "EN00", "000201", 0, "PARA ANULAR", "TERCERO", "X-1");
        fdm->Velmora.execute(QStringLiteral("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, "
                                            "ENDE_CANT) VALUES (201, 1, 'A000001', '01', 4)"));
        fdm->usuario = QStringLiteral("ADMIN");
        TBusquedaEntrada b;
        b.busque();
        // anule() works on the current row of the list, so the entry has to be located first.
        QVERIFY(b.lista.locate(QStringLiteral("ENTR_ID"), 201));
        // The answer is queued before the call because anule() asks its question while it runs.
        dialogs->answers = {DialogService::No};
        QCOMPARE(b.anule(QStringLiteral("no va")), TBusquedaDocumento::Paso::Nada);
        QCOMPARE(textos(), QStringList{QStringLiteral("Esta seguro de anular la entrada EN00000201?")});
        QCOMPARE(uno(QStringLiteral("SELECT ENTR_ANULADO FROM ENTRADAS WHERE ENTR_ID = 201")).toString(), QStringLiteral("N"));
        // Type 11 with the entry's id identifies its audit rows, and operation 'A' is the
        // annulment. None may exist after a No.
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 11 AND AUDI_IDDOC = 201 AND "
                                    "AUDI_OPER = 'A'")).toInt(), 0);
        dialogs->answers = {DialogService::Yes};
        // The reason contains a comma and an apostrophe, so it has to reach the audit row
        // unchanged.
        QCOMPARE(b.anule(QStringLiteral("Digitada dos veces, O'Brien")), TBusquedaDocumento::Paso::Anulado);
        QCOMPARE(fdm->Velmora.selectRow(QStringLiteral("SELECT ENTR_ANULADO, ENTR_USUARIO FROM ENTRADAS WHERE ENTR_ID = 201")),
                 (QVariantList{QStringLiteral("S"), QStringLiteral("ADMIN")}));
        QCOMPARE(uno(QStringLiteral("SELECT ENDE_ANULADO FROM ENTRADAS_DETALLE WHERE ENTR_ID = 201")).toString(),
                 QStringLiteral("S"));
        QCOMPARE(uno(QStringLiteral("SELECT AUDI_RAZON FROM AUDITORIA WHERE TIDO_COD = 11 AND AUDI_IDDOC = 201 AND "
                                    "AUDI_OPER = 'A'")).toString(),
                 QStringLiteral("Digitada dos veces, O'Brien"));
        // razon_anulacion() returns the stored reason followed by who annulled the entry. Only the
        // beginning is compared, since what follows is not fixed by this test.
        QVERIFY(fdm->razon_anulacion(11, 201).startsWith(QStringLiteral("Digitada dos veces, O'Brien. Anulado por:")));

        // Annulled now: a non-administrator is not even asked; the administrator declines the
        // delete and the earlier reason stays.
        b.refresque();
        // The list is read again so that the current row carries the new flag, which turns the
        // next anule() into a delete. The position must stay on 201, or the steps below would act
        // on another entry.
        QCOMPARE(b.id_actual(), 201);
        QVERIFY(b.anulado_actual());
        // The earlier questions are dropped so that the empty list below proves that the
        // non-administrator was asked nothing.
        dialogs->clear();
        principal->es_administrador = false;
        QCOMPARE(b.anule(QStringLiteral("otra")), TBusquedaDocumento::Paso::Nada);
        QVERIFY(textos().isEmpty());
        principal->es_administrador = true;
        dialogs->answers = {DialogService::No};
        QCOMPARE(b.anule(QStringLiteral("otra")), TBusquedaDocumento::Paso::Nada);
        QCOMPARE(textos(), QStringList{QStringLiteral("Esta seguro de eliminar completamente la entrada EN00000201?")});
        // The reason "otra" was passed in both calls but must not replace the stored one, since
        // neither call went through.
        QCOMPARE(uno(QStringLiteral("SELECT AUDI_RAZON FROM AUDITORIA WHERE TIDO_COD = 11 AND AUDI_IDDOC = 201 AND "
                                    "AUDI_OPER = 'A'")).toString(),
                 QStringLiteral("Digitada dos veces, O'Brien"));
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM ENTRADAS WHERE ENTR_ID = 201")).toInt(), 1);

        // The administrator deletes it: the reason goes into the 'D' row, the lines go with it.
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(QStringLiteral("Borrada por duplicada")), TBusquedaDocumento::Paso::Eliminado);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM ENTRADAS WHERE ENTR_ID = 201")).toInt(), 0);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM ENTRADAS_DETALLE WHERE ENTR_ID = 201")).toInt(), 0);
        // The delete has its own audit row, operation 'D', which outlives the entry it describes.
        QCOMPARE(uno(QStringLiteral("SELECT AUDI_RAZON FROM AUDITORIA WHERE TIDO_COD = 11 AND AUDI_IDDOC = 201 AND "
                                    "AUDI_OPER = 'D'")).toString(),
                 QStringLiteral("Borrada por duplicada"));
    }

    // Without the reason control no reason is written, and the 'A' row still records the act.
    void anulacion_sin_razon()
    {
        entrada(202, "EN00", "000202", 0, "SIN RAZON", "TERCERO", "X-2");
        TBusquedaEntrada b;
        b.busque();
        QVERIFY(b.lista.locate(QStringLiteral("ENTR_ID"), 202));
        // init() has turned the reason control off, so anule() is called below without a reason.
        QVERIFY(!b.pide_razon());
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Anulado);
        // The count and the reason come back in a single row: COUNT proves that there is exactly
        // one 'A' row, and MAX gives its reason, where both null and an empty text are accepted.
        const QVariantList a = fdm->Velmora.selectRow(
            QStringLiteral("SELECT COUNT(*), MAX(AUDI_RAZON) FROM AUDITORIA WHERE TIDO_COD = 11 AND AUDI_IDDOC = 202 AND "
                           "AUDI_OPER = 'A'"));
        QCOMPARE(a.value(0).toInt(), 1);
        QVERIFY(a.value(1).isNull() || a.value(1).toString().isEmpty());
    }

    // The stock company holds this entry's copy (type 11, this id, prefix and number as its
    // reference) and an unrelated entry with the same reference; only the copy is annulled.
    void copia_en_compania_de_existencias()
    {
        // A second company database is created beside the demo one and filled through the test's
        // own connection, apart from the one the program uses for replicas.
        const QString otra = env->location() + QStringLiteral("/datos/INV/velmora.fdb");
        QDir().mkpath(QFileInfo(otra).path());
        Schema::createCompany(otra);
        FbConnection c;
        c.setDatabase(otra);
        c.setUser(QStringLiteral("SYSDBA"));
        c.connect();
        c.execute(QStringLiteral("INSERT INTO BODEGA (BODE_COD, BODE_NOM) VALUES ('01', 'PRINCIPAL')"));
        c.execute(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC, "
                                 "ENTR_REFER, ENTR_TIPOREF, ENTR_IDREF) VALUES (7, 'EN00', '000203', CURRENT_DATE, '01', "
                                 "'Ent No.EN00000203', 'EN00000203', 11, 203)"));
        // Entry 8 has the same ENTR_REFER text as the copy but type 0 and id 0. An annulment that
        // matched on the reference text alone would hit it too.
        c.execute(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC, "
                                 "ENTR_REFER, ENTR_TIPOREF, ENTR_IDREF) VALUES (8, 'EN00', '000999', CURRENT_DATE, '01', "
                                 "'Ent a mano', 'EN00000203', 0, 0)"));
        c.disconnect();
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                  QStringLiteral("REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS"), QStringLiteral("SI"));
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                  QStringLiteral("CODIGO COMPANIA CONSULTA EXISTENCIAS"), QStringLiteral("INV"));
        // A failed check returns from the function at once, so the settings are restored by a
        // guard. Left on, they would make the annulments of later tests look for copies in this
        // company.
        const auto deshaga = qScopeGuard([this] {
            configure(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                      QStringLiteral("REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS"), QStringLiteral("NO"));
            configure(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                      QStringLiteral("CODIGO COMPANIA CONSULTA EXISTENCIAS"), QString());
        });
        // Checks first that the settings lead to a database that can be opened. The connection is
        // then closed, so the annulment has to open it by itself and the final check can tell
        // whether it was closed again.
        const QString base = TReplica::base_existencias();
        QVERIFY(!base.isEmpty());
        QVERIFY(TReplica::conecte(base));
        fdm->ConReplica.disconnect();

        entrada(203, "EN00", "000203", 0, "CON COPIA", "TERCERO", "X-3");
        TBusquedaEntrada b;
        QVERIFY(b.replica_existencias());
        b.busque();
        QVERIFY(b.lista.locate(QStringLiteral("ENTR_ID"), 203));
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Anulado);
        // The question is the only dialog, so the work in the stock company has to finish without
        // a message.
        QCOMPARE(textos(), QStringList{QStringLiteral("Esta seguro de anular la entrada EN00000203?")});
        // The test's connection is opened again after the annulment to read what was written
        // there.
        c.connect();
        QCOMPARE(c.select(QStringLiteral("SELECT ENTR_ID, ENTR_ANULADO FROM ENTRADAS ORDER BY ENTR_ID")),
                 (QList<QVariantList>{{7, QStringLiteral("S")}, {8, QStringLiteral("N")}}));
        c.disconnect();
        QVERIFY(!fdm->ConReplica.connected());
    }

    // The window: the reason panel by keys, the empty reason refused, the hand-overs.
    void ventana()
    {
        // The reason control has to be on for F3 to show the panel instead of going straight to
        // the question.
        razon_si(true);
        entrada(204, "EN00", "000204", 0, "VENTANA", "TERCERO", "X-4");
        auto *w = new Tfbuscentrada;
        w->resize(900, 500);
        w->show();
        // The focus and visibility checks further down need a window that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->hasta()->date(), hoy);
        QCOMPARE(w->desde()->date(), hoy.addDays(-30));
        QCOMPARE(w->grilla()->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Anul."));
        QCOMPARE(w->opcion_buscar(1)->text(), QStringLiteral("Conce&pto"));

        // The filter row narrows the list shown without a new search.
        w->habilitar_filtros()->setChecked(true);
        // The filter hides rows of the grid and leaves the model as it is, so rowCount() stays the
        // same and the visible rows have to be counted one by one. Only entry 101 names O'BRIEN,
        // which gives 1.
        const int todas = w->grilla()->model()->rowCount();
        QVERIFY(todas > 3);
        w->findChild<QLineEdit *>(QStringLiteral("filtro_ENTR_NOMTERC"))->setText(QStringLiteral("o'brien"));
        int vistas = 0;
        for (int r = 0; r < todas; ++r) vistas += w->grilla()->isRowHidden(r) ? 0 : 1;
        QCOMPARE(vistas, 1);
        // Cleared and later unticked so that no filter is left to hide the row the concept search
        // finds.
        w->findChild<QLineEdit *>(QStringLiteral("filtro_ENTR_NOMTERC"))->clear();
        foto(w, QStringLiteral("buscentrada_filtros.png"));
        w->habilitar_filtros()->setChecked(false);

        // Search by concept anywhere.
        w->opcion_buscar(1)->setChecked(true);
        w->cualquier_posicion()->setChecked(true);
        w->texto()->setText(QStringLiteral("ventana"));
        w->Buscar();
        // Only entry 204 has VENTANA in its concept, so it is the current row for everything that
        // follows in this test.
        QCOMPARE(w->grilla()->model()->rowCount(), 1);
        QCOMPARE(w->core().id_actual(), 204);
        foto(w, QStringLiteral("buscentrada.png"));

        w->grilla()->setFocus();
        QTest::keyClick(w->grilla(), Qt::Key_F3);
        QVERIFY(w->panel_razon()->isVisible());
        QVERIFY(w->razon()->hasFocus());
        // F5 confirms the panel. With an empty reason it gives the message, asks no question and
        // leaves the panel open for another try.
        QTest::keyClick(w->razon(), Qt::Key_F5);
        QCOMPARE(textos(), QStringList{QStringLiteral("Debera ingresar una razon por la cual esta anulando/eliminando el "
                                                      "documento. Intentelo de nuevo.")});
        QVERIFY(w->panel_razon()->isVisible());
        // Drops the refusal message; the Yes queued below answers the question that F5 raises once
        // a reason has been typed.
        dialogs->clear();
        QTest::keyClicks(w->razon(), QStringLiteral("Mal digitada"));
        dialogs->answers = {DialogService::Yes};
        foto(w, QStringLiteral("buscentrada_razon.png"));
        QTest::keyClick(w->razon(), Qt::Key_F5);
        QVERIFY(!w->panel_razon()->isVisible());
        QCOMPARE(w->ultimo_paso(), TBusquedaDocumento::Paso::Anulado);
        QCOMPARE(uno(QStringLiteral("SELECT AUDI_RAZON FROM AUDITORIA WHERE TIDO_COD = 11 AND AUDI_IDDOC = 204 AND "
                                    "AUDI_OPER = 'A'")).toString(),
                 QStringLiteral("Mal digitada"));
        // The list shows the annulment at once, on the same entry.
        QCOMPARE(w->core().id_actual(), 204);
        QVERIFY(w->core().anulado_actual());
        // Reads column 6, "Anul.", through the edit role, which gives the stored S rather than
        // whatever the grid displays for it.
        QCOMPARE(w->grilla()->model()->index(0, 6).data(Qt::EditRole).toString(), QStringLiteral("S"));

        // Esc hides the reason panel first, then closes.
        QTest::keyClick(w->grilla(), Qt::Key_F3);
        QVERIFY(w->panel_razon()->isVisible());
        QTest::keyClick(w->razon(), Qt::Key_Escape);
        QVERIFY(!w->panel_razon()->isVisible());
        QVERIFY(w->isVisible());

        // F8: the cross references of this entry (the window opens by its name).
        dialogs->clear();
        w->Cruces();
        Tfcrucesdoc *cruces = nullptr;
        // The crossings window is opened by name and no pointer comes back, so it is looked for
        // among all widgets, which finds it whether it is a window of its own or a child.
        for (QWidget *x : QApplication::allWidgets())
            if (auto *c = qobject_cast<Tfcrucesdoc *>(x)) cruces = c;
        QVERIFY(cruces);
        // Type and id are handed over as text through fdm. The window takes them when it opens and
        // leaves tipo_doc_consulta empty, so a later opening does not pick up an old document.
        QCOMPARE(cruces->cruces().tipo, QStringLiteral("11"));
        QCOMPARE(cruces->cruces().id, QStringLiteral("204"));
        QCOMPARE(fdm->tipo_doc_consulta, QString()); // taken by the crossings window
        cruces->close();

        // F4 opens the view with the id, which takes and clears it.
        QTest::keyClick(w->grilla(), Qt::Key_F4);
        QVERIFY(inv->id_entrada().isEmpty());
        QWidget *vista = nullptr;
        // The entry view is found by its object name among the top-level windows, since this test
        // does not include its class.
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("Tfedtentrada")) vista = t;
        QVERIFY(vista);
        QVERIFY(vista->isVisible());
        vista->close();

        // Selecciona hands the entry over and closes.
        QPointer<QWidget> vivo(w);
        w->Selecciona();
        QCOMPARE(inv->prefijo_elegido, QStringLiteral("EN00"));
        QCOMPARE(inv->entrada_elegida, QStringLiteral("000204"));
        QTRY_VERIFY(!vivo || !vivo->isVisible());
        delete vivo.data();
    }

    // As a child of the main window: coming back to it re-reads the list on the same entry.
    void activacion_en_mdi()
    {
        QMdiArea area;
        area.resize(1000, 600);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        auto *w = new Tfbuscentrada;
        Ventanas::muestre_hija(&area, w);
        // The list is placed on 101, which is not the first row, so a refresh that lost the
        // position would show in the id check below.
        QVERIFY(w->core().lista.locate(QStringLiteral("ENTR_ID"), 101));
        // A second child has to take the activation, because coming back to the search is what
        // triggers the new read.
        auto *otra = area.addSubWindow(new QWidget);
        otra->show();
        area.setActiveSubWindow(otra);
        // Changed directly in the database, so the list can only show the new concept if it is
        // read again.
        fdm->Velmora.execute(QStringLiteral("UPDATE ENTRADAS SET ENTR_CONC = 'AJUSTE CORREGIDO' WHERE ENTR_ID = 101"));
        // muestre_hija() wraps the search in a subwindow, which is therefore its parent and the
        // one to activate. The refresh may arrive through the event loop, hence the waiting
        // comparison.
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        QTRY_COMPARE(w->core().lista.text(QStringLiteral("ENTR_CONC")), QStringLiteral("AJUSTE CORREGIDO"));
        QCOMPARE(w->core().id_actual(), 101);
        // Puts back the concept written by initTestCase(), since the rows are shared with the
        // other tests.
        fdm->Velmora.execute(QStringLiteral("UPDATE ENTRADAS SET ENTR_CONC = 'AJUSTE DE INVENTARIO' WHERE ENTR_ID = 101"));
    }

    // Each of the three searches proposes its own saved-selection file and shows its list captions.
    void archivo_y_titulos_data()
    {
        QTest::addColumn<int>("clase");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("titulo");
        // The column numbers count from 0. Entries and issues have the annulled mark at 6;
        // transfers have the confirmed mark at 7 and the annulled one at 8.
        QTest::newRow("entrada") << 0 << "BuscEntrMerc" << 6 << "Anul.";
        QTest::newRow("salida") << 1 << "Buscacli" << 6 << "Anul.";
        QTest::newRow("traslado confirmado") << 2 << "BuscTrasl" << 7 << "Confirmado";
        QTest::newRow("traslado anulado") << 2 << "BuscTrasl" << 8 << "Anulado";
    }
    void archivo_y_titulos()
    {
        QFETCH(int, clase);
        QFETCH(QString, archivo);
        QFETCH(int, columna);
        QFETCH(QString, titulo);
        std::unique_ptr<TfbuscDocumento> w;
        if (clase == 0) w = std::make_unique<Tfbuscentrada>();
        else if (clase == 1) w = std::make_unique<Tfbuscsalida>();
        else w = std::make_unique<Tfbusctraslado>();
        // The proposed file name is kept as a dynamic property of the grid, so it can be checked
        // without opening a save dialog. The windows are built but not shown.
        QCOMPARE(w->grilla()->property("nombre_archivo").toString(), archivo);
        QCOMPARE(w->grilla()->model()->headerData(columna, Qt::Horizontal).toString(), titulo);
    }

    // The annulment's question names each kind in its own words.
    void pregunta_por_clase_data()
    {
        QTest::addColumn<int>("clase");
        QTest::addColumn<QString>("pregunta");
        QTest::newRow("entrada") << 0 << "Esta seguro de anular la entrada ";
        QTest::newRow("salida") << 1 << "Esta seguro de anular la salida ";
        QTest::newRow("traslado") << 2 << "Esta seguro de anular la traslado ";
    }
    void pregunta_por_clase()
    {
        QFETCH(int, clase);
        QFETCH(QString, pregunta);
        std::unique_ptr<TBusquedaDocumento> b;
        if (clase == 0) b = std::make_unique<TBusquedaEntrada>();
        else if (clase == 1) b = std::make_unique<TBusquedaSalida>();
        else b = std::make_unique<TBusquedaTraslado>();
        // Each kind gets one document dated today with the same id, 9401, in its own table. The
        // check below can then be common to the three, with documento().columna_id giving the name
        // of the id column.
        if (clase == 1)
            fdm->Velmora.execute(QStringLiteral("INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO, SALI_FECHA, BODE_COD, SALI_CONC) "
                                                "VALUES (9401, 'SA00', '009401', ?, '01', 'PREGUNTA')"),
                                 {hoy});
        if (clase == 2)
            fdm->Velmora.execute(QStringLiteral("INSERT INTO TRASFERENCIAS (TRAN_ID, PREF_PRE, TRAN_NUMERO, TRAN_FECHA, TRAN_CONC, "
                                                "BODE_COD, TRAN_BODDES) VALUES (9401, 'TR00', '009401', ?, 'PREGUNTA', '01', '02')"),
                                 {hoy});
        if (clase == 0) entrada(9401, "EN00", "009401", 0, "PREGUNTA", "TERCERO", "P-1");
        b->busque();
        QVERIFY(b->lista.locate(b->documento().columna_id, 9401));
        dialogs->answers = {DialogService::No};
        QCOMPARE(b->anule(), TBusquedaDocumento::Paso::Nada);
        // The question ends with prefix, number and a question mark; for the issue that is "Esta
        // seguro de anular la salida SA00009401?". The No leaves the document as it was.
        QCOMPARE(textos(), QStringList{pregunta + b->prefijo_actual() + b->numero_actual() + QStringLiteral("?")});
    }

    // The transfer search of a branch user: the transfers of its prefixes or of branch 0's, and
    // those sent to one of its warehouses; "Buscar por " names the date; without option 31 the
    // window refuses to open.
    void traslados_de_sucursal()
    {
        fdm->Velmora.execute(QStringLiteral("INSERT INTO BODEGA (BODE_COD, BODE_NOM, SUCU_ID, BODE_ACTIVA) VALUES ('B91', 'UNO', 1, 'S')"));
        fdm->Velmora.execute(QStringLiteral("INSERT INTO BODEGA (BODE_COD, BODE_NOM, SUCU_ID, BODE_ACTIVA) VALUES ('B92', 'DOS', 2, 'S')"));
        // One prefix for each case: TR90 of branch 0, TR91 of branch 1, the user's, and TR92 of
        // branch 2.
        for (const auto &[pref, sucu] : {std::pair{"TR90", 0}, std::pair{"TR91", 1}, std::pair{"TR92", 2}})
            fdm->Velmora.execute(QStringLiteral("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_NOMBRE, PREF_ACTUAL, PREF_ACTIVO, "
                                                "SUCU_ID) VALUES (13, ?, 'TRASLADOS', '000001', 'S', ?)"),
                                 {QString::fromLatin1(pref), sucu});
        // Seen from branch 1, each transfer tests one rule. 9101 has a foreign prefix but goes to
        // B91, a warehouse of branch 1; 9102 has the branch's own prefix; 9103 has a branch 0
        // prefix although both warehouses are of branch 2; 9104 meets none of these and must not
        // appear.
        const struct
        {
            int id;
            const char *pref, *origen, *destino;
        } t[] = {{9101, "TR92", "B92", "B91"}, {9102, "TR91", "B91", "B92"}, {9103, "TR90", "B92", "B92"}, {9104, "TR92", "B92", "B92"}};
        for (const auto &x : t)
            fdm->Velmora.execute(QStringLiteral("INSERT INTO TRASFERENCIAS (TRAN_ID, PREF_PRE, TRAN_NUMERO, TRAN_FECHA, TRAN_CONC, "
                                                "BODE_COD, TRAN_BODDES) VALUES (?, ?, ?, ?, 'SUCURSAL', ?, ?)"),
                                 {x.id, QString::fromLatin1(x.pref), QString::number(x.id), hoy, QString::fromLatin1(x.origen),
                                  QString::fromLatin1(x.destino)});
        fdm->sucursal = 1;
        TBusquedaTraslado b;
        // Searching for the concept SUCURSAL limits the list to the four transfers above, apart
        // from those of the demo data and of the previous test.
        b.texto = QStringLiteral("SUCURSAL");
        b.buscar_por = 2; // the concept
        b.cualquier_posicion = true;
        b.busque();
        QList<qint64> vistos;
        b.lista.fetchAll();
        for (int i = 0; i < b.lista.recordCount(); ++i)
            vistos << b.lista.rowValue(i, b.lista.fieldIndex(QStringLiteral("TRAN_ID"))).toLongLong();
        // Sorted because this test is about which transfers appear and not about their order.
        std::sort(vistos.begin(), vistos.end());
        QCOMPARE(vistos, (QList<qint64>{9101, 9102, 9103}));
        fdm->sucursal = 0;
        {
            Tfbusctraslado w;
            QCOMPARE(w.windowTitle(), QStringLiteral("Búsqueda de traslados"));
            QStringList opciones;
            // opcion_buscar() returns null past the last option, which ends the loop. Transfers
            // have "&Fecha" at 1, so the concept is option 2 here and option 1 in the entry
            // search.
            for (int i = 0; w.opcion_buscar(i); ++i) opciones << w.opcion_buscar(i)->text();
            QCOMPARE(opciones, (QStringList{"&Número", "&Fecha", "Conce&pto", "&Referencia"}));
        }
        principal->es_administrador = false;
        fdm->usuario = QStringLiteral("VENDEDOR");
        // Confirms the starting condition: if this user had option 31, the refusal expected below
        // would prove nothing.
        QVERIFY(!fdm->valide_acceso(QStringLiteral("INVENTARIO"), 31));
        limpie_dialogos();
        auto *w = new Tfbusctraslado;
        QPointer<QWidget> vivo(w);
        w->show();
        // The refusal has to come while the window is built or shown, and be the only message.
        QCOMPARE(textos(), QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        QTRY_VERIFY(!vivo || !vivo->isVisible());
        delete vivo.data();
    }

    // F3 without the annulment right: the refusal, and the window closes.
    void ventana_sin_derecho()
    {
        principal->es_administrador = false;
        fdm->usuario = QStringLiteral("VENDEDOR");
        fdm->sucursal = 1;
        auto *w = new Tfbuscentrada;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Branch 1 sees entry 102 alone, so it is the current row when F3 is pressed. Another
        // recent entry with a prefix of that branch would break this count.
        QCOMPARE(w->grilla()->model()->rowCount(), 1);
        QPointer<QWidget> vivo(w);
        // The reason control is off here, yet the right is checked before the question: the only
        // dialog is the refusal, and 102 keeps its N.
        QTest::keyClick(w->grilla(), Qt::Key_F3);
        QCOMPARE(textos(), QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        QTRY_VERIFY(!vivo || !vivo->isVisible());
        QCOMPARE(uno(QStringLiteral("SELECT ENTR_ANULADO FROM ENTRADAS WHERE ENTR_ID = 102")).toString(), QStringLiteral("N"));
        delete vivo.data();
    }
};

// Creates the QApplication that the windows need and runs the slots. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstBuscentrada)
#include "tst_buscentrada.moc"
