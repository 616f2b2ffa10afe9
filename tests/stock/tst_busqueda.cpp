// What the members of the document search differ by, on a member over the demo's entries: the
// list without period or warehouse join (the joining word follows), a branch user who also sees
// the branch-0 prefixes, the row cap and the ordering, the reason's first line, the opener's
// pick flag, and the window's extra button, hidden period, Enter and double-click in pick mode.

#include "tests/support/entorno.h"
#include "platform/dbgrid.h"
#include "stock/busqueda.h"
#include "stock/ui/buscdocumento.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// Ids in list order, so comparing them checks the ordering as well as the contents. fetchAll()
// comes first because recordCount() would otherwise cover only the rows fetched so far.
QList<qint64> ids(ClientDataSet &ds)
{
    QList<qint64> r;
    ds.fetchAll();
    for (int i = 0; i < ds.recordCount(); ++i) r << ds.rowValue(i, ds.fieldIndex(QStringLiteral("ENTR_ID"))).toLongLong();
    return r;
}

// Common starting definition; each test changes only the fields it is about. Type 11 is the
// TIDO_COD used in the prefix updates and the audit query, and positions in buscar_por are what
// b.buscar_por selects: 0 the number, 1 the concept.
TBusquedaDocumento::Definicion base()
{
    TBusquedaDocumento::Definicion d;
    d.tipo = 11;
    d.buscar_por = {QStringLiteral("ENTR_NUMERO"), QStringLiteral("ENTR_CONC")};
    d.opcion_anular = 12;
    d.nombre = d.nombre_eliminar = QStringLiteral("la entrada");
    return d;
}

// Smallest possible member: it inherits the constructors and counts the selections instead of
// handing a document on.
class Miembro : public TBusquedaDocumento
{
public:
    using TBusquedaDocumento::TBusquedaDocumento;
    int elegidos = 0;
    void seleccione() override { ++elegidos; }
};
} // namespace

class TstBusqueda : public QObject, public EntornoDemo
{
    Q_OBJECT
    QDate hoy;

    // Inserts the header row directly, without the entry's own save. dias counts back from today,
    // and the id doubles as the number, 301 becoming "000301", so ordering by number is ordering
    // by id. The warehouse is the same for all, so the join with BODEGA treats them alike.
    void entrada(int id, const QString &pref, int dias, const QString &conc)
    {
        fdm->Velmora.execute(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, "
                                            "ENTR_CONC, ENTR_ANULADO, ENTR_USUARIO) VALUES (?, ?, ?, ?, '01', ?, 'N', 'ADMIN')"),
                             {id, pref, QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')), hoy.addDays(-dias), conc});
    }

private slots:
    void initTestCase()
    {
        abra_entorno(5, true);
        // Taken from the data module after the company is open; the entry dates are counted from
        // it.
        hoy = fdm->hoy();
        entrada(301, QStringLiteral("EN00"), 0, QStringLiteral("COMPRA DE HOY"));
        entrada(302, QStringLiteral("EN01"), 1, QStringLiteral("COMPRA SUCURSAL"));
        // 400 days back puts it outside the default period, so it shows up only in the cases that
        // switch the period off.
        entrada(303, QStringLiteral("EN00"), 400, QStringLiteral("COMPRA VIEJA"));
        entrada(304, QStringLiteral("EN02"), 2, QStringLiteral("OTRA SUCURSAL"));
        // The branch-0 prefix the branch's capture offers.
        fdm->Velmora.execute(QStringLiteral("UPDATE PREFIJOS SET SUCU_ID = 0 WHERE PREF_PRE = 'EN00' AND TIDO_COD = 11"));
        // With EN00 in branch 0, EN01 in 1 and EN02 in 2, a user of branch 1 sees 302, and also
        // 301 when branch 0 is included.
        fdm->Velmora.execute(QStringLiteral("UPDATE PREFIJOS SET SUCU_ID = 1 WHERE PREF_PRE = 'EN01' AND TIDO_COD = 11"));
        fdm->Velmora.execute(QStringLiteral("UPDATE PREFIJOS SET SUCU_ID = 2 WHERE PREF_PRE = 'EN02' AND TIDO_COD = 11"));
    }
    // Runs before each data row too, so the branch set by one row is gone before the next.
    void init()
    {
        limpie_dialogos();
        fdm->sucursal = 0;
        principal->es_administrador = true;
    }
    void cleanupTestCase() { cierre_entorno(); }

    // fuente is a fragment the statement must contain; lista is the exact result in order. Without
    // an ordering of its own the list runs from the newest date to the oldest: 301, 302, 304, 303.
    void statementPerDefinition_data()
    {
        QTest::addColumn<int>("variante");
        QTest::addColumn<int>("sucursal");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<QList<qint64>>("lista");
        // 0 the stock documents' default, 1 no period and no warehouse join, 2 branch prefixes
        // and branch 0, 3 a cap of two rows ordered by number.
        QTest::newRow("default") << 0 << 0 << "" << "from ENTRADAS e, BODEGA b where e.BODE_COD = b.BODE_COD and e.ENTR_FECHA between"
                                 << QList<qint64>{301, 302, 304};
        QTest::newRow("no period, no join: every date") << 1 << 0 << "" << "from ENTRADAS e order by"
                                                        << QList<qint64>{301, 302, 304, 303};
        // The text is a starting point in the alphabet, not a prefix filter. "COMPRA VIEJA" and
        // "OTRA SUCURSAL" both sort from "COMPRA V" onwards, while "COMPRA DE HOY" and "COMPRA
        // SUCURSAL" come before it.
        QTest::newRow("no join: the text takes where") << 1 << 0 << "compra v" << "from ENTRADAS e where upper(e.ENTR_CONC) >= upper(?)"
                                                       << QList<qint64>{304, 303};
        // "OTRA SUCURSAL" sorts after "O'B" and the three COMPRA entries before it, leaving 304. A
        // quote pasted into the SQL would break the statement instead.
        QTest::newRow("apostrophe is a value") << 1 << 0 << "o'b" << "where upper(e.ENTR_CONC) >= upper(?)"
                                               << QList<qint64>{304};
        QTest::newRow("branch only") << 0 << 1 << "" << "p.SUCU_ID = ?" << QList<qint64>{302};
        // 303 also carries the branch-0 prefix but stays out, because this variant keeps the
        // period.
        QTest::newRow("branch and branch 0") << 2 << 1 << "" << "p.SUCU_ID in (?, 0)" << QList<qint64>{301, 302};
        // By number the period's entries are 000301, 000302 and 000304; the cap cuts the third.
        QTest::newRow("cap and ordering") << 3 << 0 << "" << "select first 2 e." << QList<qint64>{301, 302};
    }
    void statementPerDefinition()
    {
        QFETCH(int, variante);
        QFETCH(int, sucursal);
        QFETCH(QString, texto);
        QFETCH(QString, fuente);
        QFETCH(QList<qint64>, lista);
        TBusquedaDocumento::Definicion d = base();
        if (variante == 1) d.periodo = d.con_bodega = false;
        if (variante == 2) d.sucursal = TBusquedaDocumento::Definicion::Sucursal::PrefijosYCero;
        // The comma keeps both assignments under the one if.
        if (variante == 3) d.tope = 2, d.orden = QStringLiteral("ENTR_NUMERO");
        fdm->sucursal = sucursal;
        Miembro b(d);
        b.texto = texto;
        b.buscar_por = 1;
        const auto s = b.sentencia();
        QVERIFY2(s.sql.contains(fuente), qPrintable(s.sql));
        if (!texto.isEmpty()) {
            // The typed text must travel as a bound parameter, the last one, and not appear in the
            // SQL itself.
            QVERIFY(!s.sql.contains(texto));
            QCOMPARE(s.parametros.last().toString(), texto);
        }
        b.busque();
        // A statement that the engine rejected would show up here as a message.
        QVERIFY(dialogs->texts().isEmpty());
        QCOMPARE(ids(b.lista), lista);
    }

    // A search of a date column by a text with letters beyond plain ASCII finds nothing and says
    // nothing, from a position or anywhere (the engine failed to transliterate it).
    void dateColumnSearchedByText_data()
    {
        QTest::addColumn<bool>("cualquier");
        QTest::newRow("from") << false;
        QTest::newRow("anywhere") << true;
    }
    void dateColumnSearchedByText()
    {
        QFETCH(bool, cualquier);
        TBusquedaDocumento::Definicion d = base();
        // Without the period, the date column enters the conditions only through the searched
        // text.
        d.periodo = false;
        // Appended after the number and the concept, so it is position 2, the one chosen below.
        d.buscar_por << QStringLiteral("ENTR_FECHA");
        fdm->sucursal = 0;
        Miembro b(d);
        b.texto = QStringLiteral("ñandú");
        b.buscar_por = 2;
        b.cualquier_posicion = cualquier;
        dialogs->clear();
        b.busque();
        // Compared with an empty list rather than tested with isEmpty(), so a failure prints the
        // message that appeared.
        QCOMPARE(dialogs->texts(), QStringList());
        // An active list tells a search that ran and found nothing from one that never opened.
        QVERIFY(b.lista.active());
        QCOMPARE(ids(b.lista), QList<qint64>());
    }

    void reasonFirstLineAndOnlyWhenDone()
    {
        configure(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                  QStringLiteral("ESTABLECER CONTROL DEL PORQUE SE ANULAN LOS DOCUMENTOS"), QStringLiteral("SI"));
        // Added here and not in initTestCase: dated today under EN00, it would join the lists the
        // table test expects. That test is declared earlier and has already run.
        entrada(310, QStringLiteral("EN00"), 0, QStringLiteral("PARA ANULAR"));
        TBusquedaDocumento::Definicion d = base();
        d.razon = TBusquedaDocumento::Definicion::Razon::PrimeraLinea;
        Miembro b(d);
        b.busque();
        QVERIFY(b.lista.locate(QStringLiteral("ENTR_ID"), 310));
        // MAX returns a null value when no audit row matches, so isNull() means that nothing was
        // recorded.
        const auto razon = [] {
            return fdm->Velmora.scalar(QStringLiteral("SELECT MAX(AUDI_RAZON) FROM AUDITORIA WHERE TIDO_COD = 11 AND "
                                                      "AUDI_IDDOC = 310 AND AUDI_OPER = 'A'"));
        };
        // The refused question comes first, on the still live entry: it must leave no audit row.
        // The same call answered Yes then writes one, with only the text before the line break.
        dialogs->answers = {DialogService::No};
        QCOMPARE(b.anule(QStringLiteral("Primera\nsegunda")), TBusquedaDocumento::Paso::Nada);
        QVERIFY(razon().isNull());
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(QStringLiteral("Primera\nsegunda")), TBusquedaDocumento::Paso::Anulado);
        QCOMPARE(razon().toString(), QStringLiteral("Primera"));
        // Without the first-line rule the text comes back whole, line break included.
        QCOMPARE(Miembro(base()).razon_de(QStringLiteral("Primera\nsegunda")), QStringLiteral("Primera\nsegunda"));
    }

    void pickFlagTakenAndCleared()
    {
        TBusquedaDocumento::Definicion d = base();
        // A pointer to member: the definition names which flag of the data module its opener
        // raises.
        d.bandera_seleccion = &Tfdm::seleccion_reserva;
        fdm->seleccion_reserva = true;
        Miembro a(d);
        QVERIFY(a.seleccion());
        QVERIFY(!fdm->seleccion_reserva);
        // Same definition, but the first search has already consumed the flag, so this one is not
        // a picker.
        Miembro b(d);
        QVERIFY(!b.seleccion());
    }

    void windowOfAMember()
    {
        TBusquedaDocumento::Definicion d = base();
        d.periodo = false;
        d.siempre_seleccion = true;
        d.enter_selecciona = true;
        auto core = std::make_unique<Miembro>(d);
        // The window takes ownership of the core, so this plain pointer is kept to read the
        // counter and is valid only while w lives.
        Miembro *m = core.get();
        TfbuscDocumento::Textos t;
        t.clase = QStringLiteral("Tfbuscprueba");
        t.titulo = QStringLiteral("Búsqueda de prueba");
        t.campos = {QStringLiteral("PREF_PRE"), QStringLiteral("ENTR_NUMERO"), QStringLiteral("ENTR_CONC")};
        t.titulos = {QStringLiteral("Prefijo"), QStringLiteral("Número"), QStringLiteral("Concepto")};
        t.buscar_por = {QStringLiteral("&Número"), QStringLiteral("Conce&pto")};
        t.buscar_inicial = 1;
        t.cruces = false;
        int extra = 0;
        // The handler captures extra by reference; it is declared before the window and so
        // outlives it.
        t.botones = {{QStringLiteral("F6:Comparar"), QStringLiteral("Comparar"), Qt::Key_F6, [&](TfbuscDocumento &) { ++extra; }}};
        TfbuscDocumento w(std::move(core), t, nullptr);
        w.show();
        QVERIFY(!w.desde()->isVisible());
        QVERIFY(w.opcion_buscar(1)->isChecked());
        // With cruces off the button is not created at all, as opposed to being hidden. Buttons
        // are found by object name, here the second text of the entry in botones.
        QVERIFY(!w.findChild<QPushButton *>(QStringLiteral("Cruces")));
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("Comparar")));
        QTest::keyClick(w.grilla(), Qt::Key_F6);
        QCOMPARE(extra, 1);
        // Enter reaches seleccione() exactly once; a second count would mean that the key was
        // handled twice.
        QTest::keyClick(w.grilla(), Qt::Key_Return);
        QCOMPARE(m->elegidos, 1);
    }
};

QTEST_MAIN(TstBusqueda)
#include "tst_busqueda.moc"
