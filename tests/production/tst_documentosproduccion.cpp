// The documents of a production order on the demo company: the issue proposing what is pending
// and testing stock per article and warehouse in base units, the return's limit, the receipt's
// over-production limit and the offer to conclude, the receipt's cost from what the order
// consumed, the postings on both books, and the order's documents list (view, annulment with the
// stock and voucher taken back, an administrator's delete).

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "production/buscdocspro.h"
#include "production/produccion.h"
#include "production/produccionent.h"
#include "production/produccionmaterial.h"

#include <QtTest>

// Plays each scenario through the order, issue, return, receipt and search classes on one demo
// database, with orders, articles and stock seeded by plain SQL and results read back from the
// stock, voucher and order tables. The slots share that database and run in the order declared, so
// stock moved by one is still there for the next; expected balances are therefore mostly
// differences from a value read beforehand. A fresh order per slot keeps pending quantities and
// limits apart. Dialog answers have to be queued before the call that asks, and the recorded texts
// cleared before the call whose messages are compared.
class TstDocumentosProduccion : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    QStringList textos() const { return dialogs->texts(); }

    void articulo(const QString &cod, double peso = 0, const QString &iva = QStringLiteral("0"))
    {
        // The bound values follow the column list, so iva comes before peso, the reverse of the
        // C++ parameters. The fixed cost of 1000 is what the expected line costs and vouchers are
        // worked out from.
        sql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_DESCORTA, ARTI_UNIDAD, ARTI_UNDCMP, ESAR_COD, ARTI_EXIST, "
            "ARTI_DECIMALES, GRUP_COD, SUBG_COD, MARC_COD, TAIV_COD, ARTI_PESO, ARTI_COSTO) VALUES (?, ?, ?, 'UND', 'UND', "
            "'A', 'B', 'S', '01', '01', 'M1', ?, ?, 1000)",
            {cod, QStringLiteral("ARTICULO ") + cod, cod, iva, peso});
        // Matching on article and unit overwrites an existing UND row instead of adding a second
        // one, so the base unit ends with a factor of 1 either way.
        sql("UPDATE OR INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) VALUES (?, 'UND', 1, 1) "
            "MATCHING (ARTI_COD, UNAR_UNIDAD)",
            {cod});
    }
    // Writes the stock movement directly, without a document behind it. The quantity is added to
    // what the article already has, so a slot that needs an exact balance must delete the earlier
    // movements first. The date lies three days back, before the documents of the slots.
    void existencia(const QString &cod, const QString &bodega, double cant, double costo = 1000)
    {
        // Seeded rows share document type 11 and reference 9901; the running item number is what
        // tells them apart, and being static it keeps counting across slots.
        static int item = 0;
        sql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, MVAR_CANT, "
            "MVAR_COSTO, MVAR_COSTONIIF) VALUES (?, ?, ?, 11, 9901, ?, ?, ?, ?)",
            {cod, bodega, dm->hoy().addDays(-3), ++item, cant, costo, costo});
    }
    double saldo(const QString &cod, const QString &bodega = QStringLiteral("01"))
    {
        // Sums the movements of one warehouse whatever their date; an article without movements
        // gives 0 instead of null.
        return uno("SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = ? AND BODE_COD = ?",
                   {cod, bodega})
            .toDouble();
    }
    // An active order of `cantidad` PD01 in 01 with its two components (2 MD01 and 1 MD02 a unit).
    int orden(double cantidad)
    {
        // The id doubles as the order number, padded with zeros to six digits: id 42 becomes
        // 000042.
        const int id = uno("SELECT ID FROM CAMBIE_ID_ORDENPROD").toInt();
        sql("INSERT INTO PRODUCCION_ORDEN (PROR_ID, PREF_PRE, PROR_NUMERO, PROR_FECHA, PROR_PRODUCTO, ARTI_COD, PROR_DESC, "
            "PROR_BODEGA, PROR_CANT, PROR_UNIDAD, PROR_FACTOR, PROR_ESTADO) VALUES (?, 'OP00', ?, ?, 'PD01', 'PD01', "
            "'ARTICULO PD01', '01', ?, 'UND', 1, 'A')",
            {id, QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')), dm->hoy(), cantidad});
        const char *l = "INSERT INTO PRODUCCION_ORDEN_DETALLE (PROR_ID, PODE_ITEM, PODE_CODBAR, ARTI_COD, PODE_CANT, "
                        "PODE_UNIDAD, PODE_FACTOR, PODE_BODEGA, PODE_COSTO, PODE_TOTAL) VALUES (?, ?, ?, ?, ?, 'UND', 1, '01', "
                        "1000, ?)";
        // Totals are quantity times the fixed cost of 1000: an order of 10 asks for 20 MD01 worth
        // 20000 and 10 MD02 worth 10000.
        sql(l, {id, 1, "MD01", "MD01", 2 * cantidad, 2000 * cantidad});
        sql(l, {id, 2, "MD02", "MD02", cantidad, 1000 * cantidad});
        return id;
    }
    // Returns the voucher numbers tied to a document as a list, so that a caller can assert
    // exactly one after a save and none after a delete. The slots ask with type 28 for issues and
    // 20 for receipts.
    QList<int> comprobantes(int tipo, int id)
    {
        QList<int> r;
        for (const QVariantList &f : dm->Velmora.select(
                 QStringLiteral("SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = ? AND ENCO_IDREF = ?"),
                 {tipo, id}))
            r << f.value(0).toInt();
        return r;
    }
    // Debits and credits of a voucher on each book.
    void balanceado(int consec, double valor)
    {
        // The table name goes in through arg because SQL cannot bind an identifier. A voucher
        // without lines sums to 0 and so fails against a non-zero value. A failed comparison
        // leaves this helper, not the slot that called it.
        for (const char *t : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"}) {
            const QVariantList s = dm->Velmora.selectRow(
                QStringLiteral("SELECT COALESCE(SUM(CODE_DEBITO), 0), COALESCE(SUM(CODE_CREDITO), 0) FROM %1 WHERE ENCO_CONSEC = ?")
                    .arg(t),
                {consec});
            QCOMPARE(s.value(0).toDouble(), valor);
            QCOMPARE(s.value(1).toDouble(), valor);
        }
    }
    // A saved issue or return of the order with these lines (code, quantity, unit, warehouse).
    int material(TProduccionMaterial::Clase clase, int id, const QList<QVariantList> &filas, bool pendientes = false)
    {
        // Returns the id of the saved document, or 0 when the opening, a line or the save is
        // refused, so callers check for a value above 0.
        TProduccionMaterial m(clase);
        if (!m.abra(id)) return 0;
        // An issue opens with the pending components already loaded. They are cleared so that the
        // document holds just the given rows, unless the caller wants the proposal itself.
        if (!pendientes) m.lineas.elimine_todas();
        const ColumnasLinea &c = m.reglas.col;
        for (const QVariantList &f : filas)
            if (!m.lineas.cargue_linea({{c.codbar, f.value(0)}, {c.cantidad, f.value(1)}, {c.unidad, f.value(2, "UND")},
                                        {c.bodega, f.value(3, "01")}}))
                return 0;
        return m.grabe() ? m.id_grabado : 0;
    }

private slots:
    void initTestCase()
    {
        // The environment has to be open before the first article is inserted, since the helpers
        // write to its database.
        abra_entorno(10, true);
        sin_comprobantes_demo(*env);
        articulo("PD01", 500);
        // MD01 carries 19 % VAT: materials still move at their bare cost.
        articulo("MD01", 250, "2");
        // MD05 gets no stock here or later: it serves as the article never used in an order and as
        // the one that receives rejected units.
        for (const char *a : {"MD02", "MD03", "MD04", "MD05"}) articulo(QLatin1String(a), 250);
        // A box holds 12 base units, so limits and stock must be compared after conversion: 2 CAJ
        // are 24 UND.
        sql("INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) VALUES ('MD03', 'CAJ', 12, 12)");
        sql("INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) VALUES ('MD04', 'CAJ', 12, 12)");
        // MD03 is left out because its own slot needs exact balances and loads them itself.
        for (const char *a : {"MD01", "MD02", "MD04"}) existencia(QLatin1String(a), "01", 1000);
    }
    void cleanupTestCase() { cierre_entorno(); }
    void init()
    {
        // Runs before every slot and puts back what some of them change: the receipt slot raises
        // the excess percentage and the annulment slot drops the administrator flag.
        limpie_dialogos();
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        // With 0 % the receipt limit equals the ordered quantity.
        configure("INVENTARIO", "ENSAMBLES", "MAXIMO PORCENTAJE DE EXCESO EN ORDENES DE PRODUCCION", "0");
        configure("PRODUCCION", "ORDENES", "DESCARGAR MATERIA PRIMA AL ABRIR LA ORDEN DE PRODUCCION", "NO");
        core->es_administrador = true;
    }

    // Follows one issue from its proposal to its voucher: 10 units ask for 20 MD01 and 10 MD02,
    // the save takes them from stock, and nothing remains pending for a second issue.
    void issueProposesPendingAndPosts()
    {
        const int id = orden(10);
        const double md01 = saldo("MD01");
        TProduccionMaterial s(TProduccionMaterial::Clase::Salida);
        QVERIFY(s.abra(id));
        QCOMPARE(columna(s.doc.lineas(), "ARTI_COD"), (QStringList{"MD01", "MD02"}));
        QCOMPARE(columna(s.doc.lineas(), "PRSA_CANT"), (QStringList{"20", "10"}));
        const QVariantMap l = s.doc.linea(0);
        QCOMPARE(l.value("BODE_COD").toString(), QString("01"));
        QCOMPARE(l.value("PRSA_COSTO").toDouble(), 1000.0);
        QCOMPARE(l.value("PRSA_TOTAL").toDouble(), 20000.0);
        QCOMPARE(l.value("PRSA_PESO").toDouble(), 5.0); // 20 × 250 g
        QCOMPARE(s.doc.valor("PRSA_PRODUCTO").toString(), QString("PD01"));
        QVERIFY(s.grabe());
        const int sal = s.id_grabado;
        QVERIFY(sal > 0);
        QCOMPARE(saldo("MD01"), md01 - 20);
        // The procedure gives one row per component still to be issued, so a count of 0 means the
        // order is fully supplied.
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_PENDIENTE(?)", {id}).toInt(), 0);
        // Posted on both books; the view's F11 then opens that voucher.
        const QList<int> v = comprobantes(28, sal);
        QCOMPARE(v.size(), 1);
        // 20 x 1000 plus 10 x 1000 make 30000; the 19 % VAT of MD01 would show up here if it were
        // added.
        balanceado(v.first(), 30000);
        // The view's definition takes no id, so the document to show is handed over in fdminv
        // before the view is built.
        fdminv->id_prodsalida() = QString::number(sal);
        TVistaDocumento vista(definicion_vista_prodsalida());
        QCOMPARE(vista.abra(), TVistaDocumento::Apertura::Abierta);
        QCOMPARE(vista.contabilidad(), TVistaDocumento::Contable::Comprobante);
        // Asking for the accounting opens the existing voucher; the same list as before shows that
        // no second one was made.
        QCOMPARE(comprobantes(28, sal), v);
        // A second issue has nothing to propose.
        limpie_dialogos();
        TProduccionMaterial otra(TProduccionMaterial::Clase::Salida);
        // Having nothing pending is not a failure: the document opens without lines and a message
        // tells the user.
        QVERIFY(otra.abra(id));
        QCOMPARE(otra.doc.num_lineas(), 0);
        QCOMPARE(textos(), QStringList{"El producto indicado no tiene una composición o no hay pendientes."});
    }

    // Shows that the stock test adds up the lines of one article in one warehouse in base units,
    // and that a refused document can be corrected and saved from the same object.
    void issueStockPerArticleAndWarehouse()
    {
        const int id = orden(1);
        // Earlier movements are removed so that the balances at the end can be compared as
        // absolute figures.
        sql("DELETE FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'MD03'");
        existencia("MD03", "01", 28);
        existencia("MD03", "04", 5);
        const int antes = uno("SELECT COUNT(*) FROM PRODUCCION_SALIDA_ENC").toInt();
        {
            // 2 boxes of 12 and 5 units are 29 units of 01, which holds 28: nothing is written.
            TProduccionMaterial s(TProduccionMaterial::Clase::Salida);
            QVERIFY(s.abra(id));
            s.lineas.elimine_todas();
            const ColumnasLinea &c = s.reglas.col;
            // Neither line is too much by itself, 24 and 5 against 28; just their sum of 29
            // exceeds the stock.
            QVERIFY(s.lineas.cargue_linea({{c.codbar, "MD03"}, {c.cantidad, 2.0}, {c.unidad, "CAJ"}}));
            QVERIFY(s.lineas.cargue_linea({{c.codbar, "MD03"}, {c.cantidad, 5.0}, {c.unidad, "UND"}}));
            limpie_dialogos();
            QVERIFY(!s.grabe());
            // The refusal reports the row it concerns, here the first line of the article, counted
            // from 0.
            QCOMPARE(s.fila_rechazada, 0);
            QVERIFY(!textos().isEmpty());
            QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_SALIDA_ENC").toInt(), antes);
            // The same units from two warehouses are tested in each.
            QVERIFY(s.lineas.edite(1));
            // With the 5 units moved to warehouse 04, 01 gives 24 of its 28 and 04 gives all of
            // its 5, which leaves 4 and 0.
            QVERIFY(s.lineas.asigne(c.bodega, "04"));
            QVERIFY(s.lineas.poste());
            QVERIFY(s.grabe());
        }
        QCOMPARE(saldo("MD03", "01"), 4.0);
        QCOMPARE(saldo("MD03", "04"), 0.0);
    }

    // A return is limited to what the order used of the article, less what earlier returns and the
    // other lines of the same return already take back. Too large a quantity is cut to the limit
    // with a message; an unused article is refused.
    void returnLimits()
    {
        const int id = orden(1);
        // An extra material issued as 3 and 4.
        QVERIFY(material(TProduccionMaterial::Clase::Salida, id, {{"MD04", 3.0}, {"MD04", 4.0}}) > 0);
        // Read after the 7 units have left, so the return of 5 must show as exactly 5 more.
        const double md04 = saldo("MD04");
        {
            TProduccionMaterial d(TProduccionMaterial::Clase::Devolucion);
            QVERIFY(d.abra(id));
            QCOMPARE(d.doc.num_lineas(), 0);
            const ColumnasLinea &c = d.reglas.col;
            QVERIFY(d.lineas.asigne(c.codbar, "MD04"));
            limpie_dialogos();
            // The result is not checked because the quantity is lowered from 9 to 7, the sum of
            // both issued lines, and the line stays in edit.
            d.lineas.asigne(c.cantidad, 9.0);
            QCOMPARE(textos(), QStringList{"La csantidad a devolver es mayor a la indicada en la orden."});
            QCOMPARE(d.lineas.linea.value(c.cantidad).toDouble(), 7.0);
            // In boxes of 12 the same 7 units.
            d.lineas.asigne(c.unidad, "CAJ");
            // 7 boxes would be 84 units, so the limit is expressed in the new unit: 7 / 12, kept
            // to four decimals.
            QCOMPARE(d.lineas.linea.value(c.cantidad).toDouble(), TfdmArt::fijo4(7.0 / 12));
            // Back to the base unit before typing 5, which would otherwise be tested as 5 boxes,
            // 60 units.
            d.lineas.asigne(c.unidad, "UND");
            d.lineas.asigne(c.cantidad, 5.0);
            QVERIFY(d.lineas.poste());
            // A second line of the article counts the first.
            limpie_dialogos();
            QVERIFY(d.lineas.asigne(c.codbar, "MD04"));
            d.lineas.asigne(c.cantidad, 3.0);
            // 7 issued less the 5 of the first line leave 2, so the 3 typed here become 2.
            QCOMPARE(d.lineas.linea.value(c.cantidad).toDouble(), 2.0);
            // The second line is dropped, so the saved return carries the 5 units alone.
            d.lineas.cancele();
            // An article never used in the order.
            limpie_dialogos();
            // An unknown article is refused outright, and the line is left without a code.
            QVERIFY(!d.lineas.asigne(c.codbar, "MD05"));
            QCOMPARE(textos(), QStringList{QString::fromUtf8("El artículo indicado no ha sido usado en la orden.")});
            QVERIFY(d.lineas.linea.value(c.articulo).toString().isEmpty());
            d.lineas.cancele();
            QVERIFY(d.grabe());
        }
        QCOMPARE(saldo("MD04"), md04 + 5);
        {
            // A second return: what is left of the 7.
            TProduccionMaterial d(TProduccionMaterial::Clase::Devolucion);
            QVERIFY(d.abra(id));
            // 7 issued less 5 returned by the saved document leave 2.
            QCOMPARE(d.limite_devolucion("MD04", -1), 2.0);
            QCOMPARE(d.limite_devolucion("MD01", -1), 2.0); // the order's own component: 2 a unit
            // The answer -1 stands for an article the order does not use, which keeps it apart
            // from a limit of 0.
            QCOMPARE(d.limite_devolucion("MD05", -1), -1.0);
        }
    }

    void receiptLimitCostAndConclusion()
    {
        // Overrides the 0 % set by init, and must come before the receipts are opened.
        configure("INVENTARIO", "ENSAMBLES", "MAXIMO PORCENTAJE DE EXCESO EN ORDENES DE PRODUCCION", "10");
        const int id = orden(100);
        // What the order consumed: 200 MD01 and 100 MD02, 300000 for 100 units.
        QVERIFY(material(TProduccionMaterial::Clase::Salida, id, {}, true) > 0);
        {
            // 60 received before, and 30 in an annulled receipt that does not count.
            TProduccionEntrada e;
            QVERIFY(e.abra(id));
            const ColumnasLinea &c = e.reglas.col;
            QVERIFY(e.lineas.cargue_linea({{c.cantidad, 60.0}}));
            QVERIFY(e.grabe());
            TProduccionEntrada a;
            QVERIFY(a.abra(id));
            QVERIFY(a.lineas.cargue_linea({{c.cantidad, 30.0}}));
            QVERIFY(a.grabe());
            // The receipt is annulled by its flag alone. The balance of PD01 is read after this,
            // so whatever stock both earlier receipts brought is already in the baseline.
            sql("UPDATE PRODUCCION_ENTRADA_ENC SET PRDE_ANULADO = 'S' WHERE PRDE_ID = ?", {a.id_grabado});
        }
        const double pd01 = saldo("PD01");
        TProduccionEntrada e;
        QVERIFY(e.abra(id));
        // 60 and not 90: the annulled 30 are left out.
        QCOMPARE(e.recibidas, 60.0);
        // 100 ordered plus 10 % give 110.
        QCOMPARE(e.limite(), 110.0);
        const ColumnasLinea &c = e.reglas.col;
        // 60 received plus 50 reach 110 exactly, which is still accepted; one unit more is refused
        // below.
        QVERIFY(e.lineas.cargue_linea({{c.cantidad, 50.0}}));
        // 50 units of 500 g weigh 25 kg.
        QCOMPARE(e.doc.linea(0).value("PREN_PESO").toDouble(), 25.0);
        limpie_dialogos();
        QVERIFY(!e.lineas.cargue_linea({{c.cantidad, 1.0}}));
        QCOMPARE(textos(), QStringList{QString::fromUtf8(TProduccionEntrada::exceso_mensaje)});
        e.lineas.cancele();
        // Rejected units never count; a line of neither is dropped.
        QVERIFY(e.lineas.cargue_linea({{c.cantidad, 0.0}, {"PREN_CANTMAL", 5.0}}));
        QVERIFY(!e.lineas.cargue_linea({{c.cantidad, 0.0}}));
        e.lineas.cancele();
        // The line of 50 good units and the line of 5 rejected ones remain.
        QCOMPARE(e.doc.num_lineas(), 2);
        // Names the article under which the 5 rejected units enter stock.
        QVERIFY(e.cambie_rechazado("MD05"));
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes};
        QVERIFY(e.grabe());
        QVERIFY(textos().last().startsWith(QString::fromUtf8("Se completó el total de unidades de la orden. Desea concluir la orden OP00")));
        QVERIFY(e.concluida);
        QCOMPARE(uno("SELECT PROR_ESTADO FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toString(), QString("O"));
        // Good units into the production warehouse at the order's cost per unit, rejected ones
        // as the rejected article.
        QCOMPARE(saldo("PD01"), pd01 + 50);
        // 300000 consumed over the 100 units ordered gives 3000, whatever number of units this
        // receipt brings.
        QCOMPARE(uno("SELECT PREN_COSTO FROM PRODUCCION_ENTRADA_DET WHERE PRDE_ID = ? AND PREN_ITEM = 1", {e.id_grabado})
                     .toDouble(),
                 3000.0);
        QCOMPARE(saldo("MD05"), 5.0);
        const QList<int> v = comprobantes(20, e.id_grabado);
        QCOMPARE(v.size(), 1);
        // 50 good units at 3000; the 5 rejected ones add nothing to the voucher.
        balanceado(v.first(), 150000);
        // A concluded order takes no new issue.
        TBusquedaProduccion b;
        b.busque();
        // The new document is prepared for the order under the cursor, so the list has to be
        // placed on it first.
        QVERIFY(b.lista.locate("PROR_ID", id));
        limpie_dialogos();
        QVERIFY(!b.prepare_documento(TBusquedaProduccion::Documento::Salida));
        QCOMPARE(textos(), QStringList{QString::fromUtf8("No se pueden hacer salidas sobre una orden que no está activa.")});
    }

    void conclusionAtTheOrderedTotal()
    {
        // With no excess allowed the question comes when the total is reached.
        const int id = orden(100);
        TProduccionEntrada e;
        QVERIFY(e.abra(id));
        QVERIFY(e.lineas.cargue_linea({{e.reglas.col.cantidad, 100.0}}));
        limpie_dialogos();
        dialogs->answers = {DialogService::No};
        // Declining the conclusion does not stop the save: the receipt is stored and the order
        // stays active.
        QVERIFY(e.grabe());
        QCOMPARE(textos().size(), 1);
        QVERIFY(!e.concluida);
        QCOMPARE(uno("SELECT PROR_ESTADO FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toString(), QString("A"));
    }

    // The same anule call does both steps: on a valid document it annuls, and on one already
    // annulled it deletes, if the user is an administrator.
    void documentsAnnulAndDelete()
    {
        const int id = orden(2);
        const int sal = material(TProduccionMaterial::Clase::Salida, id, {}, true);
        QVERIFY(sal > 0);
        const double md01 = saldo("MD01");
        const QList<int> v = comprobantes(28, sal);
        QCOMPARE(v.size(), 1);
        fdminv->id_produccion() = QString::number(id);
        TBusquedaDocsProduccion b;
        QCOMPARE(b.orden, id);
        // The constructor takes the order from fdminv and empties it, so that a later search does
        // not pick up the same order.
        QVERIFY(fdminv->id_produccion().isEmpty());
        b.busque();
        QCOMPARE(b.lista.recordCount(), 1);
        QCOMPARE(b.tipo_actual(), 28);
        // The view opens through the issue's window with its id and the order.
        QVERIFY(b.consulte());
        QVERIFY(fdminv->abrir_documento);
        QCOMPARE(fdminv->id_prodsalida(), QString::number(sal));
        QCOMPARE(b.ventana_consulta(), QString("Tfproduccionsal"));
        // No window opens here to consume the request, so the flag and the id are cleared by hand.
        fdminv->abrir_documento = false;
        fdminv->id_prodsalida().clear();
        // Annulled: stock back, the voucher without lines, the reason in the audit row.
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule("MATERIAL EQUIVOCADO"), TBusquedaDocumento::Paso::Anulado);
        QVERIFY(textos().last().startsWith(QString::fromUtf8("Esta seguro de anular el documento Salida de producción SP00")));
        // The order of 2 had taken 4 MD01, which come back.
        QCOMPARE(saldo("MD01"), md01 + 4);
        QCOMPARE(uno("SELECT COUNT(*) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?", {v.first()}).toInt(), 0);
        QCOMPARE(uno("SELECT AUDI_RAZON FROM AUDITORIA WHERE TIDO_COD = 28 AND AUDI_IDDOC = ? AND AUDI_OPER = 'A'", {sal})
                     .toString(),
                 QString("MATERIAL EQUIVOCADO"));
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_PENDIENTE(?)", {id}).toInt(), 2);
        // Deleting it: nothing for a user who is not an administrator.
        b.refresque();
        core->es_administrador = false;
        limpie_dialogos();
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Nada);
        QVERIFY(textos().isEmpty());
        core->es_administrador = true;
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Eliminado);
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_SALIDA_DET WHERE PRSA_ID = ?", {sal}).toInt(), 0);
        QCOMPARE(comprobantes(28, sal).size(), 0);
        b.refresque();
        QCOMPARE(b.lista.recordCount(), 0);
    }

    // A provisional return found at opening can be resumed; a new line must then be numbered after
    // the stored ones, or it would repeat an item.
    void resumedProvisionalNumbersAfterItsLines()
    {
        const int id = orden(1);
        {
            TProduccionMaterial s(TProduccionMaterial::Clase::Devolucion);
            QVERIFY(s.abra(id));
        }
        // A provisional return left with two lines.
        sql("UPDATE OR INSERT INTO PRODUCCION_DEVOLUCION (PRDD_ID, PRDD_PREF, PRDD_NUMERO, PROR_ID, PRDD_FECHA, PRDD_BODEGA) "
            "VALUES (0, 'DP00', '000099', ?, CURRENT_DATE, '01') MATCHING (PRDD_ID)",
            {id});
        // Two lines of 0.5 MD01 stay within the 2 units this order allows.
        for (int i : {1, 2})
            sql("INSERT INTO PRODUCCION_DEVOLUCION_DET (PRDD_ID, PRDD_ITEM, PRDD_CODBAR, ARTI_COD, BODE_COD, PRDD_CANT, "
                "PRDD_UNIDAD, PRDD_FACTOR) VALUES (0, ?, 'MD01', 'MD01', '01', 0.5, 'UND', 1)",
                {i});
        // Retry is the answer that keeps the provisional document with its lines.
        dialogs->answers = {DialogService::Retry};
        TProduccionMaterial d(TProduccionMaterial::Clase::Devolucion);
        QVERIFY(d.abra(id));
        QCOMPARE(d.doc.num_lineas(), 2);
        QVERIFY(d.lineas.inserte());
        QCOMPARE(d.lineas.linea.value("PRDD_ITEM").toInt(), 3);
        d.lineas.cancele();
        // Removes the provisional row, so that a later opening does not find it.
        sql("DELETE FROM PRODUCCION_DEVOLUCION WHERE PRDD_ID = 0");
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TstDocumentosProduccion)
#include "tst_documentosproduccion.moc"
