// The reservation on the demo company: the expiry 30 days after the date, the stock check that
// counts reservations, the save (reserved quantity held in base units while the reservation is
// live, the audit row), the empty reservation, the reservations of an article by warehouse and
// the print's copy name.

#include "tests/support/entorno.h"
#include "invoicing/dmfact.h"
#include "platform/canvas.h"
#include "printing/sistemareporte.h"
#include "stock/imprreserva.h"
#include "stock/reservart.h"
#include "stock/reservas.h"

#include <QApplication>
#include <QtTest>

// The slots run in declaration order on one demo database, and what one saves stays for the next:
// the reservation left live by the warehouse slot still counts when the printing slot saves its
// own. Tests therefore measure against values read at their start, or look for their own id,
// rather than assume an untouched table.
class TstReservas : public QObject, public EntornoDemo
{
    Q_OBJECT

    std::unique_ptr<Tfdmfact> fact;
    QString articulo, bodega; // an article with stock and its fullest warehouse
    // Balance read once in initTestCase and not refreshed; free stock is this figure minus
    // reservado().
    double existencia = 0;

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    // Queries the database on each call, so a save or an annulment shows in the next reading.
    double reservado()
    {
        return uno("SELECT EXBO_RESERVADO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = ? AND BODE_COD = ?", {articulo, bodega})
            .toDouble();
    }
    // Gives an open reservation with its warehouse already set, since new lines copy it from the
    // header. Null when it cannot be opened, so callers check the pointer first. Clearing the
    // dialogs last leaves only the messages the test itself causes.
    std::unique_ptr<TReservas> reserva()
    {
        auto r = std::make_unique<TReservas>();
        if (!r->abra()) return nullptr;
        r->doc.asigne("BODE_COD", bodega);
        dialogs->clear();
        return r;
    }
    // A line of the reservation's article; false when a check refused it.
    bool linea(TReservas &r, double cantidad)
    {
        TEdicionLineas &l = r.lineas;
        if (!l.inserte()) return false;
        l.asigne("RSDE_CODBAR", articulo);
        // The article goes in before the quantity, because the quantity is checked against that
        // article's stock. After a refusal the line is cancelled, so the reservation is not left
        // in the middle of an edit.
        if (!l.asigne("RDSE_CANT", cantidad)) {
            l.cancele();
            return false;
        }
        return l.poste();
    }
    // Returns the saved id, or 0 when the save is refused; callers rely on real ids being above 0.
    int grabe(TReservas &r)
    {
        TGrabacionReserva g(r);
        return g.grabe() ? g.id() : 0;
    }

    std::unique_ptr<VentanasAnotadas> ventanas; // the print form after a save

private slots:
    void initTestCase()
    {
        ventanas = std::make_unique<VentanasAnotadas>();
        abra_entorno(10);
        // Needed beyond this slot: opening a sales order row leaves the order's id in this object,
        // where the warehouse test reads it.
        fact = std::make_unique<Tfdmfact>();
        // Takes the single largest balance of at least 10 in an active warehouse, which gives the
        // stock test room to reserve nearly everything and still leave one unit.
        const QVariantList f = dm->Velmora.selectRow(
            "SELECT FIRST 1 E.ARTI_COD, E.BODE_COD, E.EXBO_SALDO FROM EXISTENCIAS_BODEGA E JOIN ARTICULO A ON A.ARTI_COD = "
            "E.ARTI_COD JOIN BODEGA B ON B.BODE_COD = E.BODE_COD WHERE A.ARTI_EXIST = 'B' AND A.ARTI_ENSAMBLE = 'N' AND "
            "B.BODE_ACTIVA = 'S' AND E.EXBO_SALDO >= 10 ORDER BY E.EXBO_SALDO DESC");
        QVERIFY(!f.isEmpty());
        articulo = f[0].toString().trimmed();
        bodega = f[1].toString().trimmed();
        existencia = f[2].toDouble();
        // Stock short of a quantity is only told; stock already reserved is refused.
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ESTA RESERVADA", "PROHIBIR");
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase()
    {
        // Torn down in the reverse order of creation: fact was built on the open environment, and
        // ventanas was there before it.
        fact.reset();
        cierre_entorno();
        ventanas.reset();
    }

    void expiryFollowsTheDate()
    {
        auto r = reserva();
        QVERIFY(r);
        QCOMPARE(r->vence(), dm->hoy().addDays(30));
        r->cambie_vence(dm->hoy().addDays(5));
        QCOMPARE(r->vence(), dm->hoy().addDays(5));
        // A new date moves the expiry over the typed one.
        r->cambie_fecha(dm->hoy().addDays(-3));
        // Three days back plus 30 gives 27 days from today; the typed expiry of 5 days is lost.
        QCOMPARE(r->vence(), dm->hoy().addDays(27));
    }

    void lineTakesTheHeaderWarehouse()
    {
        auto r = reserva();
        QVERIFY(r);
        QVERIFY(r->lineas.inserte());
        QCOMPARE(r->lineas.linea.value("BODE_COD").toString(), bodega);
        r->lineas.cancele();
    }

    void emptyReservationTakesNoId()
    {
        auto r = reserva();
        QVERIFY(r);
        // GEN_ID with a step of 0 reads the generator without advancing it, so an equal reading
        // after the refused save proves that no id was used up.
        const int siguiente = uno("SELECT GEN_ID(GEN_RESERVAS, 0) FROM RDB$DATABASE").toInt();
        QCOMPARE(grabe(*r), 0);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe indicar los artículos a reservar.")});
        QCOMPARE(uno("SELECT GEN_ID(GEN_RESERVAS, 0) FROM RDB$DATABASE").toInt(), siguiente);
    }

    void stockCheckCountsReservationsAndAnnulmentFreesThem()
    {
        const double antes = reservado();
        const double libre = existencia - antes;
        // With more than 2 free, libre - 1 is a positive quantity above 1. For a balance of 10
        // with nothing reserved, 9 are reserved here and 1 stays free for the second reservation.
        QVERIFY(libre > 2);
        auto r = reserva();
        QVERIFY(r);
        r->doc.cambie_nit("900123456");
        QVERIFY(linea(*r, libre - 1));
        const int id = grabe(*r);
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        QCOMPARE(reservado(), antes + libre - 1);
        // Joins the four columns to check them at once: three N flags and document type 17. In
        // Firebird a null in any of them makes the whole result null, so an unfilled column fails
        // too.
        QCOMPARE(uno("SELECT RESE_ANULADO || RESE_TRANSMIT || NUMOK || TIDO_COD FROM RESERVAS WHERE RESE_ID = ?", {id}).toString(),
                 QStringLiteral("NNN17"));
        // Subtracting two dates in SQL gives days, here the default term of 30.
        QCOMPARE(uno("SELECT RESE_VENCE - RESE_FECHA FROM RESERVAS WHERE RESE_ID = ?", {id}).toInt(), 30);
        QCOMPARE(uno("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 17 AND AUDI_OPER = 'I' AND AUDI_IDDOC = ?", {id}).toInt(), 1);
        QCOMPARE(uno("SELECT COUNT(*) FROM MOVIMIENTO_COMPROMISO WHERE MVCO_TIPODOC = 17 AND MVCO_CLASE = 'R' AND "
                     "MVCO_IDREF = ?", {id}).toInt(),
                 1);

        // One unit is free: two are refused (quantity back to 0), one is taken.
        auto otra = reserva();
        QVERIFY(otra);
        QVERIFY(otra->lineas.inserte());
        otra->lineas.asigne("RSDE_CODBAR", articulo);
        // Two units are within the physical balance and exceed only what is free, so the refusal
        // comes from the reserved stock setting, PROHIBIR, and not from the insufficient stock
        // one, which merely warns.
        QVERIFY(!otra->lineas.asigne("RDSE_CANT", 2.0));
        QCOMPARE(otra->lineas.linea.value("RDSE_CANT").toDouble(), 0.0);
        QVERIFY(dialogs->texts().join('|').contains(QStringLiteral("reservada")));
        QVERIFY(otra->lineas.asigne("RDSE_CANT", 1.0));
        // Cancelled without saving, so this unit never adds to the reserved figure and the reading
        // after the annulment can return exactly to antes.
        otra->lineas.cancele();

        // Annulled, the reservation frees its stock.
        env->companySql("UPDATE RESERVAS SET RESE_ANULADO = 'S' WHERE RESE_ID = ?", {id});
        QCOMPARE(reservado(), antes);
        dialogs->clear();
        QVERIFY(otra->lineas.inserte());
        otra->lineas.asigne("RSDE_CODBAR", articulo);
        // The same two units refused above now pass, because the annulment brought the free stock
        // back to libre.
        QVERIFY(otra->lineas.asigne("RDSE_CANT", 2.0));
        otra->lineas.cancele();
    }

    void reservationsOfAnArticleByWarehouse()
    {
        auto r = reserva();
        QVERIFY(r);
        QVERIFY(linea(*r, 1));
        const int id = grabe(*r);
        QVERIFY(id > 0);
        // A sales order of the article in another warehouse.
        env->companySql("INSERT INTO PEDIDOS (PEDI_ID, PREF_PRE, PEDI_NUMERO, PEDI_FECHA, PEDI_NOMTERC, PEDI_ANULADO) "
                        "VALUES (9901, 'PE00', '009901', CURRENT_DATE, 'CLIENTE PRUEBA', 'N')");
        // Warehouse ZZ differs from the reservation's, so the order must show in the unfiltered
        // list and drop out of the filtered one.
        env->companySql("INSERT INTO PEDIDOS_DETALLE (PEDI_ID, PEDE_ITEM, ARTI_COD, PEDE_CANT, PEDE_UNIDAD, BODE_COD) "
                        "VALUES (9901, 1, ?, 3, 'UND', 'ZZ')",
                        {articulo});
        // Collects the document type of each listed row: 17 for reservations, 34 for sales orders.
        // The checks use contains, as other documents of the article may be listed too.
        const auto tipos = [](TReservasArticulo &l) {
            QList<int> t;
            for (int i = 0; i < l.lista.recordCount(); ++i) t << l.lista.storedValue(i, l.lista.fieldIndex("TIPO")).toInt();
            return t;
        };
        // The list takes its article, date and warehouse from fields of dm, so they are filled
        // before it is built. An empty warehouse means all of them.
        const auto abra = [&](const QString &b) {
            dm->articulo_consulta = articulo;
            dm->fecha_existencia = dm->hoy().toString("yyyy/MM/dd");
            dm->bodega_articulo = b;
            auto l = std::make_unique<TReservasArticulo>();
            l->lea();
            return l;
        };
        auto todas = abra(QString());
        QVERIFY(tipos(*todas).contains(17));
        QVERIFY(tipos(*todas).contains(34));
        // The hand-overs are cleared: a later opener without a warehouse lists them all again.
        QVERIFY(dm->bodega_articulo.isEmpty());
        QVERIFY(dm->articulo_consulta.isEmpty());
        auto una = abra(bodega);
        QVERIFY(tipos(*una).contains(17));
        QVERIFY(!tipos(*una).contains(34));
        // Each row opens its own window.
        QVERIFY(una->lista.locate("ID", id));
        // The call returns the name of the window to open and leaves the document's id in a shared
        // field, which differs by type: inv for a reservation, fact for an order. The test empties
        // each field afterwards so that no later window picks up the id.
        QCOMPARE(una->prepare_documento(), QStringLiteral("Tfedtreservas"));
        QCOMPARE(inv->reserva_elegida(), QString::number(id));
        inv->reserva_elegida().clear();
        QVERIFY(todas->lista.locate("ID", 9901));
        QCOMPARE(todas->prepare_documento(), QStringLiteral("Tfconspedido"));
        QCOMPARE(fact->id_pedido(), QStringLiteral("9901"));
        fact->id_pedido().clear();
    }

    void printCopyNameBeforeTheCount()
    {
        auto r = reserva();
        QVERIFY(r);
        QVERIFY(linea(*r, 1));
        const int id = grabe(*r);
        QVERIFY(id > 0);
        configure("INVENTARIO", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        // Prints to the preview and keeps the pages through the static vista_previa hook. The hook
        // captures the local paginas by reference, so it must be unset before returning or a later
        // preview would write to a dead object. A print that does not finish gives an empty
        // canvas, which fails the page checks.
        const auto copia = [&] {
            RecordingCanvas paginas;
            SistemaReporte::vista_previa = [&](SistemaReporte &, RecordingCanvas &c) { paginas = c; };
            ImprReserva p(dm->Velmora, id);
            p.cargue();
            p.preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
            const bool impreso = p.imprima() == TrabajoImpresion::Impreso;
            SistemaReporte::vista_previa = nullptr;
            return impreso ? paginas : RecordingCanvas();
        };
        const RecordingCanvas primera = copia();
        QVERIFY(primera.pageCount() > 0);
        QVERIFY(primera.find(QStringLiteral("ORIGINAL")).page == 1);
        // The label comes from the count before printing: 0 gives ORIGINAL and raises it to 1,
        // then 1 gives COPIA 1 and raises it to 2.
        QCOMPARE(uno("SELECT COPIAS FROM NRO_COPIA(17, ?)", {id}).toInt(), 1);
        const RecordingCanvas segunda = copia();
        QVERIFY(segunda.find(QStringLiteral("COPIA 1")).page == 1);
        QCOMPARE(uno("SELECT COPIAS FROM NRO_COPIA(17, ?)", {id}).toInt(), 2);
        // Off, nothing is counted.
        configure("INVENTARIO", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "NO");
        // The pages are ignored here; only the count matters, and it must stay at 2.
        copia();
        QCOMPARE(uno("SELECT COPIAS FROM NRO_COPIA(17, ?)", {id}).toInt(), 2);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Declared after app, so it is destroyed first, while the application still exists.
    TstReservas t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_reservas.moc"
