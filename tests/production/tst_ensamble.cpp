// The assembly on a real company database: the bill of materials exploded into lines that pass
// the typed lines' steps, the checks of the save (zero quantity, weight balance with a remnant),
// stock, costs and vouchers after the save and after the annulment, the serials of the product
// and of the components, the search of a branch user, the warehouse-management body and the print.

#include "tests/support/entorno.h"
#include "platform/canvas.h"
#include "production/ensamble.h"
#include "production/imprensamble.h"
#include "shell/principal.h"

#include <QtTest>

namespace {
// A000005 is formed from A000002 (2 per unit), A000003 (30 % of its weight) and A000004 (70 %,
// 10 % waste); it weighs 500 g.
void composicion_abc(TestEnv &env)
{
    // The old bill is removed first, so the function can be called again for each data row and
    // slot without adding up components.
    env.companySql("DELETE FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000005'");
    // Weight and ARTI_PRODCANT are set again on every call because other slots change them: one
    // clears the weight, another sets the flag to S.
    env.companySql("UPDATE ARTICULO SET ARTI_PESO = 500, ARTI_PRODCANT = 'N' WHERE ARTI_COD = 'A000005'");
    env.companySql("UPDATE ARTICULO SET ARTI_DECIMALES = 'S', ARTI_EXIST = 'B' WHERE ARTI_COD IN ('A000002', 'A000003', 'A000004')");
    // The component's code and unit come from its own article row, so a code missing from ARTICULO
    // would insert nothing and raise no error. The values are bound as item, quantity, percentage,
    // waste and code.
    const char *sql = "INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, ARPR_UNIDAD, "
                      "ARPR_PORC, ARPR_MERMA) SELECT 'A000005', ?, ARTI_COD, ARTI_COD, ?, ARTI_UNIDAD, ?, ? FROM ARTICULO "
                      "WHERE ARTI_COD = ?";
    env.companySql(sql, {1, 2.0, 0.0, 0.0, "A000002"});
    // For one unit of 500 g, 30 % gives 150.
    env.companySql(sql, {2, 0.0, 30.0, 0.0, "A000003"});
    // 70 % of 500 g is 350, and the 10 % waste on top makes it 385.
    env.companySql(sql, {3, 0.0, 70.0, 10.0, "A000004"});
}

double saldo(const QString &articulo, const QString &bodega)
{
    // The balance is the sum of all movements in the warehouse, and 0 when there are none.
    return fdm->Velmora.scalar("SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = ? AND BODE_COD = ?",
                               {articulo, bodega})
        .toDouble();
}
} // namespace

// Drives the assembly document as its window would: open, choose the product, change the quantity,
// edit lines and save, then check the document in memory and the stock, cost and voucher rows in
// the database. Articles, bills and settings are prepared by SQL before the document is opened.
// All slots work on one database, in the order declared, so each sets the articles it depends on
// and compares stock with balances taken at its start. Unsaved documents live under id 0, which is
// cleared before each slot.
class TstEnsamble : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        abra_entorno(8, true);
        sin_comprobantes_demo(*env);
        // Stock is not tested while typing, so the slots can use components whatever their balance
        // is.
        configure("INVENTARIO", "ENSAMBLES", "VERIFICAR EXISTENCIAS AL DIGITAR CANTIDADES Y UNIDADES", "NO");
        configure("INVENTARIO", "ENSAMBLES", "PERMITIR MODIFICAR LA COMPOSICION DE LOS PRODUCTOS", "SI");
    }
    void cleanupTestCase() { cierre_entorno(); }
    void init()
    {
        limpie_dialogos();
        // A provisional assembly left by an earlier slot would make the next opening ask what to
        // do with it.
        env->companySql("DELETE FROM ENSAMBLES WHERE ENSA_ID = 0");
    }

    // Lines exploded on entering the product and again on a quantity change (totals mode), each
    // a full line: article, unit, average cost, total and weight.
    void explosion_data()
    {
        // The two lists hold the component quantities right after the product is entered, for one
        // unit, and after the quantity is changed to 4.
        QTest::addColumn<bool>("totales");
        QTest::addColumn<bool>("conPeso");
        QTest::addColumn<QList<double>>("alEntrar");
        QTest::addColumn<QList<double>>("trasCantidad");
        // In totals mode the lines follow the quantity: 2, 150 and 385 times 4 are 8, 600 and
        // 1540.
        QTest::newRow("totals") << true << true << QList<double>{2, 150, 385} << QList<double>{8, 600, 1540};
        // In this mode the lines describe one unit, so changing the quantity leaves them as they
        // were.
        QTest::newRow("per unit") << false << true << QList<double>{2, 150, 385} << QList<double>{2, 150, 385};
        // Without a product weight the percentages give 0 on entry. After the change they are
        // taken of the 4 units: 30 % is 1.2, and 70 % is 2.8, or 3.08 with the 10 % waste.
        QTest::newRow("totals without weight") << true << false << QList<double>{2, 0, 0} << QList<double>{8, 1.2, 3.08};
    }
    void explosion()
    {
        QFETCH(bool, totales);
        QFETCH(bool, conPeso);
        QFETCH(QList<double>, alEntrar);
        QFETCH(QList<double>, trasCantidad);
        composicion_abc(*env);
        // Has to follow composicion_abc, which sets the weight back to 500.
        if (!conPeso) env->companySql("UPDATE ARTICULO SET ARTI_PESO = NULL WHERE ARTI_COD = 'A000005'");
        // The mode is set before the document is created, so that the explosion on entering the
        // product already uses it.
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", totales ? "SI" : "NO");
        TEnsamble e;
        QVERIFY(e.abra());
        QVERIFY(e.cambie_producto("A000005"));
        const auto cantidades = [&] {
            QList<double> r;
            for (const QVariantMap &l : e.doc.lineas()) r << l.value("ESDE_CANT").toDouble();
            return r;
        };
        QCOMPARE(cantidades(), alEntrar);
        e.cambie_cantidad(4);
        QCOMPARE(cantidades(), trasCantidad);
        // 4 units of 500 g weigh 2 kg; for a product without weight the quantity itself, 4, is
        // taken.
        QCOMPARE(e.doc.valor("ENSA_PESO").toDouble(), conPeso ? 2.0 : 4.0);
        const QList<QVariantMap> l = e.doc.lineas();
        QCOMPARE(l[1].value("ARTI_COD").toString(), QString("A000003"));
        // The expected cost is asked for in the line's own unit and at the working date, since
        // both can change the average.
        const double costo = fdmart->costo_promedio("A000003", l[1].value("ESDE_UNIDAD").toString(), dm->hoy());
        QCOMPARE(l[1].value("ESDE_COSTO").toDouble(), TfdmArt::fijo4(costo));
        // The order of rounding matters: the cost is fixed to four decimals, multiplied, fixed
        // again and then rounded. Multiplying the raw cost could differ in the last digit.
        QCOMPARE(l[1].value("ESDE_TOTAL").toDouble(), Tfdm::Redondear(-2, TfdmArt::fijo4(TfdmArt::fijo4(costo) * l[1].value("ESDE_CANT").toDouble())));
        // The article's taxes are kept beside the line, out of its amount.
        double iva = 0, consumo = 0;
        fdmart->imptos_articulo("A000003", iva, consumo);
        QCOMPARE(l[1].value("ESDE_IVAPORC").toDouble(), iva);
        // Makes sure that the article really carries VAT; with a rate of 0 the check that the
        // total leaves it out would prove nothing.
        QVERIFY(iva > 0);
        // Items number from 1 in the order of the bill; line weights are quantity x weight / 1000.
        QCOMPARE(l[0].value("ESDE_ITEM").toInt(), 1);
        QCOMPARE(l[2].value("ESDE_ITEM").toInt(), 3);
        const double peso = fdm->Velmora.scalar("SELECT ARTI_PESO FROM ARTICULO WHERE ARTI_COD = 'A000002'").toDouble();
        // The first component keeps 2 per unit, so its weight follows 8 or 2 units depending on
        // the mode.
        QCOMPARE(l[0].value("ESDE_PESO").toDouble(), TfdmArt::fijo4(trasCantidad[0] * peso / 1000));
    }

    // Weighed product of 10 kg whose single component weighs 12 kg: the first save proposes a
    // remnant of 4 units of 500 g and stores nothing; the second saves it. Stock and costs of the
    // component, the product and the remnant follow, the vouchers balance, the annulment undoes it.
    void saveAndAnnul()
    {
        // Totals mode is needed for the single line to hold the whole 12 units that the weight
        // balance compares with the product.
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", "SI");
        env->companySql("DELETE FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000005'");
        // This flag and the weight of 1000 g make 10 units a product of 10 kg, the side of the
        // balance that the components must match.
        env->companySql("UPDATE ARTICULO SET ARTI_PESO = 1000, ARTI_PRODCANT = 'S', ARTI_DECIMALES = 'S' WHERE ARTI_COD = 'A000005'");
        env->companySql("UPDATE ARTICULO SET ARTI_PESO = 1000, ARTI_EXIST = 'B', ARTI_DECIMALES = 'S' WHERE ARTI_COD = 'A000002'");
        env->companySql("UPDATE ARTICULO SET ARTI_PESO = 500, ARTI_EXIST = 'B' WHERE ARTI_COD = 'A000006'");
        // 1.2 units of 1000 g per unit made: more goes in than comes out, which is what calls for
        // a remnant.
        env->companySql("INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, ARPR_UNIDAD) "
                        "SELECT 'A000005', 1, ARTI_COD, ARTI_COD, 1.2, ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = 'A000002'");
        // Balances before the document; the save is checked as a difference from them and the
        // annulment as a return to them.
        const double comp0 = saldo("A000002", "01"), prod0 = saldo("A000005", "01"), retal0 = saldo("A000006", "01");
        const int antes = fdm->Velmora.scalar("SELECT COUNT(*) FROM ENSAMBLES").toInt();

        TEnsamble e;
        QVERIFY(e.abra());
        // The quantity is given before the product, so the explosion already works with 10 and
        // yields 12 of the component.
        e.doc.asigne("ENSA_CANT", 10.0);
        QVERIFY(e.cambie_producto("A000005"));
        QCOMPARE(e.doc.num_lineas(), 1);
        QCOMPARE(e.doc.linea(0).value("ESDE_CANT").toDouble(), 12.0);
        QCOMPARE(e.doc.valor("ENSA_PESO").toDouble(), 10.0);
        QCOMPARE(e.cambie_sobrante("A000006").isEmpty(), false);
        // 12 kg go in and 10 kg come out. The missing 2 kg are proposed as 4 remnant units of 500
        // g, but the save still stops so that the user can see the proposal.
        QVERIFY(!e.grabe());
        QVERIFY(dialogs->texts().contains("La suma de los componentes debe ser igual a la cantidad producida."));
        QCOMPARE(e.doc.valor("ENSA_CANTRETAL").toDouble(), 4.0);
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM ENSAMBLES").toInt(), antes);

        limpie_dialogos();
        // The same document now balances, 10 kg of product plus 2 kg of remnant against 12 kg, and
        // is stored.
        QVERIFY(e.grabe());
        // The document object has already moved on to the next assembly, so the saved one is found
        // as the highest id.
        const QVariantList r = fdm->Velmora.selectRow("SELECT FIRST 1 ENSA_ID, ENSA_COSTO FROM ENSAMBLES ORDER BY ENSA_ID DESC");
        const int id = r.value(0).toInt();
        QVERIFY(id > 0);
        const double total = fdm->Velmora.scalar("SELECT SUM(ESDE_TOTAL) FROM ENSAMBLES_DETALLE WHERE ENSA_ID = ?", {id}).toDouble();
        QVERIFY(total > 0);
        // The whole cost of the components is spread over the 10 units of product; the 4 units of
        // remnant take no share of it.
        QCOMPARE(r.value(1).toDouble(), Tfdm::Redondear(-2, total / 10));
        QCOMPARE(saldo("A000002", "01"), comp0 - 12);
        QCOMPARE(saldo("A000005", "01"), prod0 + 10);
        QCOMPARE(saldo("A000006", "01"), retal0 + 4);
        // The product enters at the components' value.
        const QVariant costo =
            fdm->Velmora.scalar("SELECT MVAR_COSTO FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 15 AND MVAR_IDREF = ? AND MVAR_ITEM = 0", {id});
        // Movement item 0 is the product's own. Its cost is compared at four decimals, finer than
        // the rounded cost in the header.
        QCOMPARE(TfdmArt::fijo4(costo.toDouble()), TfdmArt::fijo4(total / 10));
        // Both books balance, and the product's inventory takes what the component's gives.
        for (const char *tabla : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"}) {
            const QVariantList s = fdm->Velmora.selectRow(
                QString("SELECT SUM(D.CODE_DEBITO), SUM(D.CODE_CREDITO), COUNT(*) FROM %1 D JOIN COMPROBANTE_ENCABEZADO E "
                        "ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 15 AND E.ENCO_IDREF = ?").arg(tabla),
                {id});
            // Sums over no rows would also compare as equal, so at least two entries are required
            // first.
            QVERIFY2(s.value(2).toInt() >= 2, tabla);
            QCOMPARE(s.value(0).toDouble(), s.value(1).toDouble());
            QCOMPARE(s.value(0).toDouble(), total);
        }
        // The next document is ready on the same prefix.
        QCOMPARE(e.doc.valor("ENSA_ID").toInt(), 0);
        QCOMPARE(e.doc.num_lineas(), 0);

        TBusquedaEnsamble b;
        // The date range must include today, the day of the document just saved.
        b.desde = dm->hoy().addDays(-1);
        b.hasta = dm->hoy();
        b.busque();
        b.lista.first();
        while (!b.lista.eof() && b.id_actual() != id) b.lista.next();
        // The loop above also ends at the end of the list, so this confirms that the cursor is
        // really on the saved assembly before it is annulled.
        QCOMPARE(b.id_actual(), qint64(id));
        // The confirmation is queued first, since the annulment asks for it.
        dialogs->answers << DialogService::Yes;
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Anulado);
        QCOMPARE(saldo("A000002", "01"), comp0);
        QCOMPARE(saldo("A000005", "01"), prod0);
        QCOMPARE(saldo("A000006", "01"), retal0);
    }

    // A zero component stops the save naming its code, with "en cero." right after it.
    void zeroComponent()
    {
        composicion_abc(*env);
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", "SI");
        // Without weight the percentage components come out as 0 for one unit, as in the third row
        // of explosion_data. A000002 has its fixed 2, so A000003 is the first one at zero.
        env->companySql("UPDATE ARTICULO SET ARTI_PESO = NULL WHERE ARTI_COD = 'A000005'");
        const int antes = fdm->Velmora.scalar("SELECT COUNT(*) FROM ENSAMBLES").toInt();
        TEnsamble e;
        QVERIFY(e.abra());
        QVERIFY(e.cambie_producto("A000005"));
        QCOMPARE(e.doc.num_lineas(), 3);
        QVERIFY(!e.grabe());
        QVERIFY(dialogs->texts().contains("No puede dejar la cantidad del artículo A000003en cero."));
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM ENSAMBLES").toInt(), antes);
    }

    // Serials: a component leaves with serials in stock (too few: its quantity becomes 0); the
    // product's provisional serials follow its quantity, keeping the typed ones.
    void serials()
    {
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", "SI");
        // Without a bill the product brings no lines, so the component line can be entered by hand
        // further down.
        env->companySql("DELETE FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000007'");
        // The value S in ARTI_EXIST is what makes both articles work with serials here.
        env->companySql("UPDATE ARTICULO SET ARTI_EXIST = 'S', ARTI_DECIMALES = 'S' WHERE ARTI_COD IN ('A000006', 'A000007')");
        env->companySql("DELETE FROM SERIALES_ARTICULO WHERE ARTI_COD = 'A000006'");
        // Exactly two serials are in stock, so 2 units can leave and 2.5 cannot.
        env->companySql("INSERT INTO SERIALES_ARTICULO (ARTI_COD, SEAR_COD, BODE_COD, SEAR_EXISTE) VALUES ('A000006', 'S1', '01', 'S')");
        env->companySql("INSERT INTO SERIALES_ARTICULO (ARTI_COD, SEAR_COD, BODE_COD, SEAR_EXISTE) VALUES ('A000006', 'S2', '01', 'S')");
        TEnsamble e;
        QVERIFY(e.abra());
        QVERIFY(e.cambie_producto("A000007"));
        e.cambie_cantidad(2);
        // Serials of item 0 belong to the product; those of a component carry the item of its
        // line.
        const auto producto = [&] {
            QStringList r;
            for (const QVariantMap &s : e.doc.seriales)
                if (s.value("SEDO_ITEM").toInt() == 0) r << s.value("SEDO_SERIAL").toString();
            return r;
        };
        QCOMPARE(producto(), QStringList({"1", "2"}));
        // The row is looked up by its number and not by position, because the list may hold other
        // serials; its index is what asigne_serial takes.
        const int fila = int(std::find_if(e.doc.seriales.begin(), e.doc.seriales.end(), [](const QVariantMap &s) {
                                 return s.value("SEDO_CONS").toInt() == 2;
                             }) - e.doc.seriales.begin());
        QVERIFY(e.doc.asigne_serial(fila, "P-77"));
        e.cambie_cantidad(3);
        // Growing from 2 to 3 adds the provisional serial 3 and leaves the typed P-77 in place.
        QCOMPARE(producto(), QStringList({"1", "P-77", "3"}));
        e.cambie_cantidad(1);
        // Shrinking to 1 drops the serials from the end, the typed one included.
        QCOMPARE(producto(), QStringList({"1"}));
        // The serial of the product counts as entering, the opposite of the components' N below.
        QVERIFY(e.doc.entra(e.doc.seriales.first()));

        QVERIFY(e.lineas.inserte());
        e.lineas.asigne("ESDE_CODBAR", "A000006");
        e.lineas.asigne("ESDE_CANT", 2.5);
        QVERIFY(dialogs->texts().contains("No hay seriales suficientes para la cantidad."));
        // Too large a quantity is not cut to the 2 available but set to 0, and the line stays open
        // to be typed again.
        QCOMPARE(e.lineas.linea.value("ESDE_CANT").toDouble(), 0.0);
        e.lineas.asigne("ESDE_CANT", 2.0);
        QStringList comp;
        // The quantity of 2 picks the serials by itself; they are found by the item of the line
        // still in edit.
        for (const QVariantMap &s : e.doc.seriales)
            if (s.value("SEDO_ITEM").toInt() == e.lineas.linea.value("ESDE_ITEM").toInt()) {
                comp << s.value("SEDO_SERIAL").toString();
                QCOMPARE(s.value("SEDO_ENTRADA").toString(), QString("N"));
            }
        QCOMPARE(comp, QStringList({"S1", "S2"}));
        e.lineas.cancele();
    }

    // The abandoned document's serial rows go with it when the user removes it at opening.
    void abortRemovesSerials()
    {
        // Id 0 marks the document as provisional. The cleanup in init guarantees that no such row
        // is already there.
        env->companySql("INSERT INTO ENSAMBLES (ENSA_ID, PREF_PRE, ENSA_NUMERO, ARTI_COD, ENSA_CANT) VALUES (0, '0000', 'X', 'A000005', 1)");
        env->companySql("INSERT INTO SERIALES_DOCUMENTO (TIDO_COD, SEDO_IDDOC, SEDO_ITEM, SEDO_CONS, SEDO_SERIAL, SEDO_ARTICULO, "
                        "SEDO_BOD, SEDO_ENTRADA) VALUES (15, 0, 0, 1, 'Z9', 'A000005', '01', 'S')");
        // Abort is the answer that discards the document found at opening.
        dialogs->answers << DialogService::Abort;
        TEnsamble e;
        QVERIFY(e.abra());
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM SERIALES_DOCUMENTO WHERE TIDO_COD = 15 AND SEDO_IDDOC = 0").toInt(), 0);
        // Opening succeeds with a new document, yet no row with id 0 exists: the new one is not
        // written on opening.
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM ENSAMBLES WHERE ENSA_ID = 0").toInt(), 0);
    }

    // The CrearDocumentos body as the service receives it.
    void warehouseServiceBody()
    {
        // An active supplier that also has its PROVEEDORES row is borrowed as the company, because
        // the body carries its number and name.
        const QString nit = fdm->Velmora.scalar("SELECT FIRST 1 T.TERC_NIT FROM TERCEROS T JOIN PROVEEDORES P ON P.TERC_NIT = T.TERC_NIT "
                                                "WHERE T.TERC_ESTADO = 'S' AND T.TERC_PROV = 'S'").toString();
        QVERIFY(!nit.isEmpty());
        // The name holds characters that the body must not carry: & becomes y, while + and #
        // become spaces. That is why two spaces stand before the 1 in the expected text.
        env->companySql("UPDATE TERCEROS SET TERC_NOM = 'ACME & HIJOS+CIA #1' WHERE TERC_NIT = ?", {nit});
        const QString antes = core->nit_compania;
        core->nit_compania = nit;
        // Fixed date, number and quantity, so that the body can be compared as a literal.
        env->companySql("INSERT INTO ENSAMBLES (ENSA_ID, PREF_PRE, ENSA_NUMERO, ENSA_FECHA, ARTI_COD, ENSA_CANT, BODE_COD, ENSA_ANULADO) "
                        "VALUES (9901, '0000', '000777', '2026-03-05', 'A000005', 2.5, '01', 'S')");
        // The two lines leave from different warehouses, which shows which line the body takes its
        // warehouse from.
        env->companySql("INSERT INTO ENSAMBLES_DETALLE (ENSA_ID, ESDE_ITEM, ARTI_COD, BODE_COD, ESDE_CANT) VALUES (9901, 1, 'A000002', '03', 1)");
        env->companySql("INSERT INTO ENSAMBLES_DETALLE (ENSA_ID, ESDE_ITEM, ARTI_COD, BODE_COD, ESDE_CANT) VALUES (9901, 2, 'A000003', '01', 1)");
        fdminv->id_ensamble() = "9901";
        TVistaDocumento v(definicion_vista_ensamble());
        QCOMPARE(v.abra(), TVistaDocumento::Apertura::Abierta);
        // The comparison is exact, so the runs of two or three spaces between the tags are part of
        // what is expected.
        const QString esperado =
            "<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"> <Body> <CrearDocumentos xmlns=\"http://x/Documentos/\">"
            " <punto>CEDI</punto> <tipo_documento>0000</tipo_documento> <documento>000777</documento>"
            " <fecha_documento>2026-03-05</fecha_documento> <proveedor>" + nit + "</proveedor>"
            " <contacto>ACME y HIJOS CIA  1</contacto> <moneda>COP</moneda>"
            " <porcentaje_descuento_global>0</porcentaje_descuento_global> <multiple_recepcion>S</multiple_recepcion>"
            " <clasificador2>ENSAMBLE</clasificador2> <campo1>ENSAMBLE</campo1> <campo3>03</campo3> <campo4>00</campo4>"
            " <arreglo_detalles>   <articulo>A000005</articulo>   <cantidad_esperada>2.5</cantidad_esperada>"
            "   <valor_comercial>0</valor_comercial>   <porcentaje_descuento_linea>0</porcentaje_descuento_linea>"
            "   <valor_porcentaje_iva>0</valor_porcentaje_iva>   <es_bonificado>N</es_bonificado>"
            " </arreglo_detalles></CrearDocumentos> </Body> </Envelope>";
        QCOMPARE(VistaEnsamble::mensaje(v, "http://x/Documentos/"), esperado);
        // With the cursor on the second component line its warehouse travels.
        v.lineas.setRecNo(1);
        QVERIFY(VistaEnsamble::mensaje(v, "http://x/Documentos/").contains(" <campo3>01</campo3> "));
        // core is shared by the slots, so the company number is put back.
        core->nit_compania = antes;
    }

    // The print rows reach the layout items: product, remnant and a line's total with its taxes.
    void printRows()
    {
        env->companySql("INSERT INTO ENSAMBLES (ENSA_ID, PREF_PRE, ENSA_NUMERO, ENSA_FECHA, ARTI_COD, ENSA_CODBAR, ENSA_CANT, "
                        "BODE_COD, ENSA_ANULADO, ENSA_CODRETAL, ENSA_CANTRETAL) VALUES (9902, '0000', '000778', CURRENT_DATE, "
                        "'A000005', 'A000005', 3, '01', 'S', 'A000006', 1.5)");
        // Cost, VAT and consumption tax have different amounts, so the printed total shows which
        // of them were added. The typed code also differs from the article's code.
        env->companySql("INSERT INTO ENSAMBLES_DETALLE (ENSA_ID, ESDE_ITEM, ARTI_COD, ESDE_CODBAR, BODE_COD, ESDE_CANT, ESDE_COSTO, "
                        "ESDE_TOTAL, ESDE_IVAMONTO, ESDE_CONSUMO) VALUES (9902, 1, 'A000002', 'ab-12', '01', 1, 100, 100, 19, 8)");
        ImprEnsamble p(fdm->Velmora, 9902);
        // The rows have to be loaded before anything is asked of the print object.
        p.cargue();
        QVERIFY(p.anulado());
        QCOMPARE(p.filas_impresion().size(), 1);
        ContextoImpresion c;
        // The context tells the detail items which printed row they stand on.
        c.fila = 0;
        // 100 of the line, 19 of VAT and 8 of consumption tax make 127.
        QCOMPARE(p.detalle("TOTAL ITEM CON IMPTOS", c).texto.toDouble(), 127.0);
        // The layout prints the code as it was typed, not A000002.
        QCOMPARE(p.detalle("CODIGO COMP", c).texto, QString("ab-12"));
        QCOMPARE(p.encabezado("ARTICULO RETAL", c).texto, QString("A000006"));
        QCOMPARE(p.encabezado("COD PRODUCTO", c).texto, QString("A000005"));
    }
};

// Runs with a core application and no graphical one, so the slots can use nothing that needs a
// window.
QTEST_GUILESS_MAIN(TstEnsamble)
#include "tst_ensamble.moc"
