// The dismantling on a real company database: the components proposed from the bill of
// materials on the three triggers, the product's stock check, the provisional serials that enter,
// the average cost replacing a typed one, the save (stock, costs and vouchers, and their
// annulment), the view's annulment text and the print rows.

#include "tests/support/entorno.h"
#include "production/desensamble.h"
#include "production/imprdesensamble.h"

#include <QtTest>

namespace {
// A000005 (500 g) breaks into A000002 (2 per unit), A000003 (30 % of its weight) and A000004
// (70 %, 10 % waste); its unit "DOC" holds 12.
void composicion_abc(TestEnv &env)
{
    // Runs before every test, so each statement must be repeatable: the delete clears the rows of
    // the previous run before the inserts below use items 1 to 3 again.
    env.companySql("DELETE FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000005'");
    // Setting the weight here also restores it after proposalEdges, which leaves it NULL.
    env.companySql("UPDATE ARTICULO SET ARTI_PESO = 500, ARTI_DECIMALES = 'S', ARTI_EXIST = 'B' WHERE ARTI_COD = 'A000005'");
    env.companySql("UPDATE ARTICULO SET ARTI_DECIMALES = 'S', ARTI_EXIST = 'B' WHERE ARTI_COD IN ('A000002', 'A000003', 'A000004')");
    // MATCHING on article and unit updates the row from an earlier run instead of adding a second
    // one.
    env.companySql("UPDATE OR INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) "
                   "VALUES ('A000005', 'DOC', 12, 12) MATCHING (ARTI_COD, UNAR_UNIDAD)");
    // The unit comes from the component's own article row, so a code absent from ARTICULO would
    // insert nothing and raise no error; the missing line would only show up in the quantities.
    const char *sql = "INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, ARPR_UNIDAD, "
                      "ARPR_PORC, ARPR_MERMA) SELECT 'A000005', ?, ARTI_COD, ARTI_COD, ?, ARTI_UNIDAD, ?, ? FROM ARTICULO "
                      "WHERE ARTI_COD = ?";
    env.companySql(sql, {1, 2.0, 0.0, 0.0, "A000002"});
    env.companySql(sql, {2, 0.0, 30.0, 0.0, "A000003"});
    env.companySql(sql, {3, 0.0, 70.0, 10.0, "A000004"});
}

// Quantities in line order, so one comparison checks the number of lines and their order as well
// as the values.
QList<double> cantidades(const TDesensamble &d)
{
    QList<double> r;
    for (const QVariantMap &l : d.doc.lineas()) r << l.value("DEDE_CANT").toDouble();
    return r;
}

// Sums the movements instead of reading a stored balance; an article without movements in the
// warehouse gives 0.
double saldo(const QString &articulo, const QString &bodega)
{
    return fdm->Velmora.scalar("SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = ? AND BODE_COD = ?",
                               {articulo, bodega})
        .toDouble();
}
} // namespace

// The tests share one company database, and Qt runs them in the order they are declared. What init
// does not put back, such as the proposal switch, has to be restored by the test that changes it;
// whether quantities are totals is set by each test that depends on it.
class TstDesensamble : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        abra_entorno(8, true);
        sin_comprobantes_demo(*env);
        // Set once for the whole class: proposalEdges and withoutLines turn it off and must turn
        // it on again before they end.
        configure("INVENTARIO", "ENSAMBLES", "TRAER COMPONENTES AUTOMATICAMENTE AL HACER DESENSAMBLES", "SI");
        // The product has stock enough in 01 for every proposal below.
        env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                        "MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF, MVAR_AFECTACOSTO) VALUES ('A000005', '01', CURRENT_DATE - 30, "
                        "11, 99001, 1, 100, 5000, 5000, 'S')");
    }
    void cleanupTestCase() { cierre_entorno(); }
    // Qt calls this before each test and each data row. It puts back the stock action, which
    // proposalEdges leaves at PROHIBIR, and the composition of A000005 with its weight.
    void init()
    {
        limpie_dialogos();
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
        composicion_abc(*env);
    }

    // Both rows expect the same lines at quantity 1; they part only when the quantity rises to 4.
    void proposal_data()
    {
        QTest::addColumn<bool>("totales");
        QTest::newRow("totals") << true;
        QTest::newRow("per unit") << false;
    }
    void proposal()
    {
        QFETCH(bool, totales);
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", totales ? "SI" : "NO");
        TDesensamble d;
        QVERIFY(d.abra());
        QCOMPARE(d.doc.valor("BODE_COD").toString(), d.doc.bodega_predeterminada());
        QVERIFY(d.cambie_producto("A000005"));
        // For one unit of 500 g: the fixed 2; 30 % of 500 = 150; 70 % of 500 = 350 plus 10 % waste
        // = 385.
        QCOMPARE(cantidades(d), (QList<double>{2, 150, 385}));
        // The components take the line steps: article, average cost, total.
        const QVariantMap b = d.doc.linea(1);
        QCOMPARE(b.value("ARTI_COD").toString(), QString("A000003"));
        // The expected cost is asked for in the line's own unit and at today's date, then passed
        // through fijo4, because a raw average could differ in its last decimals.
        QCOMPARE(b.value("DEDE_COSTO").toDouble(),
                 TfdmArt::fijo4(fdmart->costo_promedio("A000003", b.value("DEDE_UNIDAD").toString(), dm->hoy())));
        QVERIFY(d.cambie_cantidad(4));
        // With totals every line is multiplied by 4 (2, 150, 385 become 8, 600, 1540); per unit
        // the lines keep the quantities of a single product.
        QCOMPARE(cantidades(d), totales ? (QList<double>{8, 600, 1540}) : (QList<double>{2, 150, 385}));
        if (!totales) return;
        // Typing the same quantity again proposes nothing: a changed line stays.
        QVERIFY(d.lineas.edite(0));
        // 9 differs from the proposed 8, so a repeated proposal would be noticed in the next
        // comparison.
        d.lineas.asigne("DEDE_CANT", 9.0);
        QVERIFY(d.lineas.poste());
        QVERIFY(d.cambie_cantidad(4));
        QCOMPARE(cantidades(d), (QList<double>{9, 600, 1540}));
        // Going from 4 to 1 is a real change, so the lines are proposed again and the typed 9 is
        // lost. The unit of 12 then gives 2 x 12 = 24, 150 x 12 = 1800 and 385 x 12 = 4620.
        QVERIFY(d.cambie_cantidad(1));
        QVERIFY(d.cambie_unidad("DOC"));
        QCOMPARE(cantidades(d), (QList<double>{24, 1800, 4620}));
    }

    // Three cases, each with its own document but on the same database, so their order matters:
    // the NULL weight of the first still holds in the second, and the PROHIBIR of the second in
    // the third.
    void proposalEdges()
    {
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", "SI");
        {
            // A product without weight gives nothing for its percentage rows.
            env->companySql("UPDATE ARTICULO SET ARTI_PESO = NULL WHERE ARTI_COD = 'A000005'");
            TDesensamble d;
            QVERIFY(d.abra());
            QVERIFY(d.cambie_producto("A000005"));
            QCOMPARE(cantidades(d), (QList<double>{2, 0, 0}));
        }
        {
            // A stock refusal sets the quantity to 0 and proposes nothing.
            configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
            TDesensamble d;
            QVERIFY(d.abra());
            QVERIFY(d.cambie_producto("A000005"));
            QVERIFY(!d.cambie_cantidad(100000));
            QCOMPARE(d.doc.valor("DESE_CANT").toDouble(), 0.0);
            // These are the lines proposed when the product was chosen: the refused quantity
            // neither scales nor clears them. The two zeros come from the weight still being NULL.
            QCOMPARE(cantidades(d), (QList<double>{2, 0, 0}));
        }
        {
            // Without the proposal switch the lines are the user's.
            configure("INVENTARIO", "ENSAMBLES", "TRAER COMPONENTES AUTOMATICAMENTE AL HACER DESENSAMBLES", "NO");
            TDesensamble d;
            QVERIFY(d.abra());
            QVERIFY(d.cambie_producto("A000005"));
            // Both the product and the quantity would trigger a proposal with the switch on; 3
            // units are within the seeded stock, so PROHIBIR does not interfere.
            QVERIFY(d.cambie_cantidad(3));
            QCOMPARE(d.doc.num_lineas(), 0);
            configure("INVENTARIO", "ENSAMBLES", "TRAER COMPONENTES AUTOMATICAMENTE AL HACER DESENSAMBLES", "SI");
        }
    }

    // A typed cost stands until the quantity or the unit change; then the average comes back.
    void typedCost()
    {
        TDesensamble d;
        QVERIFY(d.abra());
        QVERIFY(d.cambie_producto("A000005"));
        QVERIFY(d.lineas.edite(0));
        d.lineas.asigne("DEDE_COSTO", 777.0);
        // The total follows the typed cost at once, before the line is posted: 777 x 2 = 1554.
        QCOMPARE(d.lineas.linea.value("DEDE_TOTAL").toDouble(), 777.0 * 2);
        d.lineas.asigne("DEDE_CANT", 3.0);
        const double promedio =
            TfdmArt::fijo4(fdmart->costo_promedio("A000002", d.lineas.linea.value("DEDE_UNIDAD").toString(), dm->hoy()));
        QCOMPARE(d.lineas.linea.value("DEDE_COSTO").toDouble(), promedio);
        d.lineas.cancele();
    }

    void withoutLines()
    {
        // Counted beforehand so that the refused save can be shown to add no header row, whatever
        // the demo data holds.
        const int antes = fdm->Velmora.scalar("SELECT COUNT(*) FROM DESENSAMBLES").toInt();
        configure("INVENTARIO", "ENSAMBLES", "TRAER COMPONENTES AUTOMATICAMENTE AL HACER DESENSAMBLES", "NO");
        TDesensamble d;
        QVERIFY(d.abra());
        QVERIFY(d.cambie_producto("A000005"));
        QVERIFY(!d.grabe());
        QVERIFY(dialogs->texts().contains("Debe indicar la composición del producto."));
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM DESENSAMBLES").toInt(), antes);
        configure("INVENTARIO", "ENSAMBLES", "TRAER COMPONENTES AUTOMATICAMENTE AL HACER DESENSAMBLES", "SI");
    }

    // Saved: the product leaves, the components and their serials enter at the lines' costs, both
    // books balance; annulled: every balance is back.
    void saveAndAnnul()
    {
        // With totals, 2 units of the product bring in 2 x 2 = 4 of A000002, the figure the
        // balance check after saving relies on.
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", "SI");
        env->companySql("UPDATE ARTICULO SET ARTI_EXIST = 'S', ARTI_DECIMALES = 'S' WHERE ARTI_COD = 'A000007'");
        // Balances are compared with these starting values, so the movements already in the
        // database do not matter.
        const double p0 = saldo("A000005", "01"), a0 = saldo("A000002", "01"), s0 = saldo("A000007", "01");
        TDesensamble d;
        QVERIFY(d.abra());
        QVERIFY(d.cambie_producto("A000005"));
        QVERIFY(d.cambie_cantidad(2));
        QCOMPARE(d.doc.num_lineas(), 3);
        // A serial-controlled component of 2.5: provisional serials 1 to 3, then 1 alone.
        QVERIFY(d.lineas.inserte());
        d.lineas.asigne("DEDE_CODBAR", "A000007");
        d.lineas.asigne("DEDE_CANT", 2.5);
        // The item number is what ties a serial to its line (SEDO_ITEM), since the document keeps
        // the serials of all lines in one list.
        const int item = d.lineas.linea.value("DESE_ITEM").toInt();
        const auto seriales = [&] {
            QStringList r;
            for (const QVariantMap &s : d.doc.seriales)
                if (s.value("SEDO_ITEM").toInt() == item) r << s.value("SEDO_SERIAL").toString();
            return r;
        };
        QCOMPARE(seriales(), QStringList({"1", "2", "3"}));
        d.lineas.asigne("DEDE_CANT", 1.0);
        QCOMPARE(seriales(), QStringList({"1"}));
        // Back to a whole quantity before posting, so the line ends with two serials, matching the
        // two rows and the 2 units checked after the save.
        d.lineas.asigne("DEDE_CANT", 2.0);
        QVERIFY(d.lineas.poste());
        for (int k = 0; k < d.doc.seriales.size(); ++k)
            if (d.doc.seriales[k].value("SEDO_ITEM").toInt() == item)
                QVERIFY(d.doc.asigne_serial(k, "SX-" + d.doc.seriales[k].value("SEDO_CONS").toString()));
        // Has to be added up before saving, because a successful save leaves the document blank
        // for the next one.
        const double total = [&] {
            double t = 0;
            for (const QVariantMap &l : d.doc.lineas()) t += l.value("DEDE_TOTAL").toDouble();
            return t;
        }();
        QVERIFY(d.grabe());
        // The document's own id is already back to 0 after the save, so the new one is read from
        // the table.
        const int id = fdm->Velmora.scalar("SELECT MAX(DESE_ID) FROM DESENSAMBLES").toInt();
        QVERIFY(id > 0);
        // Both serials carry the new document's id, and none stays behind under id 0.
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM SERIALES_DOCUMENTO WHERE TIDO_COD = 16 AND SEDO_IDDOC = ?", {id}).toInt(), 2);
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM SERIALES_DOCUMENTO WHERE TIDO_COD = 16 AND SEDO_IDDOC = 0").toInt(), 0);
        QCOMPARE(saldo("A000005", "01"), p0 - 2);
        QCOMPARE(saldo("A000002", "01"), a0 + 4);
        QCOMPARE(saldo("A000007", "01"), s0 + 2);
        QCOMPARE(fdm->Velmora.scalar("SELECT SEAR_EXISTE FROM SERIALES_ARTICULO WHERE ARTI_COD = 'A000007' AND SEAR_COD = 'SX-2'").toString(),
                 QString("S"));
        for (const char *tabla : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"}) {
            // A table name cannot be a bound parameter, so it is put into the text; the id is
            // bound. Debits must equal credits, and both the rounded total of the lines.
            const QVariantList s = fdm->Velmora.selectRow(
                QString("SELECT SUM(D.CODE_DEBITO), SUM(D.CODE_CREDITO) FROM %1 D JOIN COMPROBANTE_ENCABEZADO E "
                        "ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 16 AND E.ENCO_IDREF = ?").arg(tabla),
                {id});
            QCOMPARE(s.value(0).toDouble(), s.value(1).toDouble());
            QCOMPARE(s.value(0).toDouble(), Tfdm::Redondear(-2, total));
        }
        QCOMPARE(d.doc.valor("DESE_ID").toInt(), 0);
        QCOMPARE(d.cantidad_propuesta, 0.0);

        TBusquedaDesensamble b;
        b.desde = dm->hoy().addDays(-1);
        b.hasta = dm->hoy();
        b.busque();
        b.lista.first();
        while (!b.lista.eof() && b.id_actual() != id) b.lista.next();
        // Also fails when the loop reached the end of the list without finding the document.
        QCOMPARE(b.id_actual(), qint64(id));
        // The answer is queued before the call so that it is ready when the annulment asks.
        dialogs->answers << DialogService::Yes;
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Anulado);
        QCOMPARE(saldo("A000005", "01"), p0);
        QCOMPARE(saldo("A000002", "01"), a0);
        QCOMPARE(saldo("A000007", "01"), s0);

        // The view of the annulled document without a reason.
        fdminv->id_desensamble() = QString::number(id);
        TVistaDocumento v(definicion_vista_desensamble());
        QCOMPARE(v.abra(), TVistaDocumento::Apertura::Abierta);
        QVERIFY(v.anulado());
        // Only the fixed beginning is compared; what follows the colon is left open.
        QVERIFY(v.razon().startsWith("Sin explicación del usuario. Anulado por:"));
        QVERIFY(fdminv->id_desensamble().isEmpty());
    }

    // The print rows: a line's total with its taxes, and the annulled mark.
    void printRows()
    {
        // Written directly to the tables, so no stock moves. The high id 9801 is one more reason
        // for this test to stay after saveAndAnnul, which takes MAX(DESE_ID) as the document it
        // has just saved.
        env->companySql("INSERT INTO DESENSAMBLES (DESE_ID, PREF_PRE, DESE_NUMERO, DESE_FECHA, ARTI_COD, DESE_CODBAR, DESE_CANT, "
                        "BODE_COD, DESE_ANULADO) VALUES (9801, '0000', '000901', CURRENT_DATE, 'A000005', 'A000005', 1, '01', 'S')");
        env->companySql("INSERT INTO DESENSAMBLES_DETALLE (DESE_ID, DESE_ITEM, ARTI_COD, DEDE_CODBAR, BODE_COD, DEDE_CANT, "
                        "DEDE_COSTO, DEDE_TOTAL, DEDE_IVAMONTO, DEDE_CONSUMO) VALUES (9801, 1, 'A000002', 'A000002', '01', 1, "
                        "100, 100, 19, 8)");
        ImprDesensamble p(fdm->Velmora, 9801);
        p.cargue();
        QVERIFY(p.anulado());
        ContextoImpresion c;
        // 100 of the line + 19 of IVA + 8 of consumption = 127, while the document's TOTAL below
        // stays at 100, without them.
        QCOMPARE(p.detalle("TOTAL ITEM CON IMPTOS", c).texto.toDouble(), 127.0);
        QCOMPARE(p.encabezado("TOTAL", c).texto.toDouble(), 100.0);
    }
};

// Starts a QCoreApplication without a GUI, so nothing exercised here may create a widget.
QTEST_GUILESS_MAIN(TstDesensamble)
#include "tst_desensamble.moc"
