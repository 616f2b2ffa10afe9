// Production orders on the demo company: the explosion policy as a table, the capture's
// explosion and routing, the save (stock per article and warehouse, the id kept after a header
// refusal, the vouchers of both books, the components' stock), the production data module, the
// production menu's access, the order search (annulment, production documents, closing) and the
// print's choice of report.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "production/dmpro.h"
#include "production/imprproduccion.h"
#include "production/mnuproduc.h"
#include "production/produccion.h"
#include "shell/tipodocumento.h"

#include <QtTest>

// Drives the production classes from end to end on one database, with the dialogs answered by a
// scripted service whose texts the slots compare. initTestCase opens that database and writes the
// products, their compositions, routing and stock. init then puts settings back before each test
// slot, and the helpers at the top add rows or read results with plain SQL. Orders, receipts and
// stock left by one slot stay for the next ones, so a slot that needs an exact quantity first
// deletes the article's movements, and most comparisons are tied to the id of an order made in the
// same slot.
class TstProduccion : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmpro> pro;

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    QStringList textos() const { return dialogs->texts(); }

    // `peso` is in grams: PT01 is entered with 500 and explodes as 0.5 kg. The same unit goes into
    // both unit columns, and class "L" is used for the article that needs a lot.
    void articulo(const QString &cod, double peso, const QString &unidad = QStringLiteral("UND"),
                  const QString &clase = QStringLiteral("B"))
    {
        env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_DESCORTA, ARTI_UNIDAD, ARTI_UNDCMP, ESAR_COD, "
                        "ARTI_EXIST, ARTI_DECIMALES, GRUP_COD, SUBG_COD, MARC_COD, TAIV_COD, ARTI_PESO, ARTI_COSTO) "
                        "VALUES (?, ?, ?, ?, ?, 'A', ?, 'S', '01', '01', 'M1', '0', ?, 1000)",
                        {cod, QStringLiteral("ARTICULO ") + cod, cod, unidad, unidad, clase, peso});
    }
    // Stock is the sum of an article's movements, so a call adds to what is there and does not set
    // it. Slots that want an exact figure delete the article's movements before calling this. The
    // date is two days back, so the stock already exists on the working date.
    void existencia(const QString &cod, const QString &bodega, double cant, double costo = 1000)
    {
        // Document type and reference are the same in all these rows, so the item number is what
        // tells them apart. Being static, it goes on rising across calls and slots.
        static int item = 0;
        env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                        "MVAR_ITEM, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES (?, ?, ?, 11, 9801, ?, ?, ?, ?)",
                        {cod, bodega, dm->hoy().addDays(-2), ++item, cant, costo, costo});
    }
    // A row is either fixed (`cant` and `unidad`) or a share of the product's mass (`porc`, with
    // quantity 0 and no unit). Waste left out goes in as null.
    void composicion(const QString &producto, int item, const QString &comp, double cant, const QString &unidad,
                     double porc = 0, QVariant merma = QVariant())
    {
        env->companySql("INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_CANT, ARPR_UNIDAD, "
                        "ARPR_PORC, ARPR_MERMA) VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {producto, item, comp, cant, unidad, porc, merma});
    }
    // COALESCE turns the null sum of an article without movements into 0, so differences can be
    // taken without a special case.
    double saldo(const QString &cod, const QString &bodega = QStringLiteral("01"))
    {
        return uno("SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = ? AND BODE_COD = ?",
                   {cod, bodega})
            .toDouble();
    }
    // An order of `cantidad` of a product, saved; its id.
    int orden(const QString &producto, double cantidad)
    {
        // Returns 0 when the capture does not open or the save is refused, which is why callers
        // check for an id above 0. The product is set before the quantity because a quantity
        // without a product explodes nothing.
        TProduccion p;
        if (!p.abra()) return 0;
        p.cambie_producto(producto);
        p.cambie_cantidad(cantidad);
        if (!p.grabe()) return 0;
        // Read from the table and not from `p`: after a successful save the capture already holds
        // the next order.
        return uno("SELECT MAX(PROR_ID) FROM PRODUCCION_ORDEN").toInt();
    }
    // A production receipt of an order, posted once.
    int recibo(int orden, const QString &prefijo, double buenas, bool anulado = false)
    {
        // Takes the next free id, starting at 1 on an empty table, and uses it as the number too,
        // padded to six digits: id 7 becomes "000007". The rows are written directly and nothing
        // here posts them; closingRepostsEachReceipt posts its own receipts.
        const int id = uno("SELECT COALESCE(MAX(PRDE_ID), 0) + 1 FROM PRODUCCION_ENTRADA_ENC").toInt();
        env->companySql("INSERT INTO PRODUCCION_ENTRADA_ENC (PRDE_ID, PRDE_PREF, PRDE_NUMERO, PROR_ID, PRDE_FECHA, "
                        "PRDE_ANULADO) VALUES (?, ?, ?, ?, ?, ?)",
                        {id, prefijo, QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')), orden, dm->hoy(),
                         anulado ? QStringLiteral("S") : QStringLiteral("N")});
        // One line of PT01 with the given good units, plus one bad unit, at a cost of 2500. The
        // bad unit does not enter the value checked at the closing, where 2 good units give 5000.
        env->companySql("INSERT INTO PRODUCCION_ENTRADA_DET (PRDE_ID, PREN_ITEM, ARTI_COD, PREN_CANTOK, PREN_CANTMAL, "
                        "PREN_UNIDAD, BODE_COD, PREN_COSTO) VALUES (?, 1, 'PT01', ?, 1, 'UND', '01', 2500)",
                        {id, buenas});
        return id;
    }
    // The numbers come in ascending order, so two lists taken at different moments can be compared
    // whole to tell whether a document kept its voucher or got a new one.
    QList<int> comprobantes(int tipo, int id)
    {
        QList<int> r;
        for (const QVariantList &f : dm->Velmora.select(QStringLiteral("SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO "
                                                                       "WHERE ENCO_TIPOREF = ? AND ENCO_IDREF = ? ORDER BY 1"),
                                                        {tipo, id}))
            r << f.value(0).toInt();
        return r;
    }
    // Checks that debit and credit both equal `valor` in the two books, which share the voucher
    // number. A voucher without lines sums to null, reads as 0 and fails against a nonzero value.
    // A failed QCOMPARE leaves this helper and not the calling slot, which runs on although the
    // test is marked as failed.
    void balanceado(int consec, double valor)
    {
        for (const char *t : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"}) {
            const QVariantList s = dm->Velmora.selectRow(
                QStringLiteral("SELECT SUM(CODE_DEBITO), SUM(CODE_CREDITO) FROM %1 WHERE ENCO_CONSEC = ?").arg(t), {consec});
            QCOMPARE(s.value(0).toDouble(), valor);
            QCOMPARE(s.value(1).toDouble(), valor);
        }
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        pro = std::make_unique<Tfdmpro>();
        // Product of 0.5 kg made of 60 % of a 0.25 kg component and 40 % of one without weight,
        // plus 2 fixed units of a third; its routing.
        articulo("PT01", 500);
        // 250 g makes a kilogram of it four units: the 3 kg that ten PT01 need become 12 units.
        articulo("MP01", 250);
        // Has no weight and is kept in KG, so a share of the product's mass stays in kilograms.
        articulo("MP02", 0, "KG");
        articulo("MP03", 0);
        articulo("LT01", 0, "UND", "L");
        // The two percentage rows add up to 100, so each percentage is directly its share of the
        // mass. The third row is fixed and takes no part in that sum.
        composicion("PT01", 1, "MP01", 0, QString(), 60);
        composicion("PT01", 2, "MP02", 0, QString(), 40);
        composicion("PT01", 3, "MP03", 2, "UND");
        env->companySql("INSERT INTO PRODUCTO_MONTAJE VALUES ('PT01', 1, 'MEZCLA', 30)");
        env->companySql("INSERT INTO PRODUCTO_MONTAJE VALUES ('PT01', 2, 'EMPAQUE', 15)");
        // A product without weight, one with a lot component first, one without composition.
        articulo("PT02", 0);
        // A single row of 100 % on a product of weight 0 shows the difference between entering the
        // product, which gives no line, and changing the quantity, which takes the weight as 1.
        composicion("PT02", 1, "MP02", 0, QString(), 100);
        env->companySql("INSERT INTO PRODUCTO_MONTAJE VALUES ('PT02', 1, 'HORNEADO', 60)");
        articulo("PT03", 100);
        // The lot article is item 1 on purpose: it gets no stock, so its refusal comes before MP03
        // is read.
        composicion("PT03", 1, "LT01", 1, "UND");
        composicion("PT03", 2, "MP03", 1, "UND");
        // Stays without composition. The capture refuses it or accepts typed lines for it,
        // depending on the setting that lets compositions be modified.
        articulo("PT04", 100);
        // 2 kg of MP02 per unit, for the stock checks.
        articulo("PT05", 0);
        composicion("PT05", 1, "MP02", 2, "KG");
        // Ample stock in warehouse 01, so "PROHIBIR" does not stop orders that are not about
        // stock. LT01 is left out.
        for (const char *a : {"MP01", "MP02", "MP03"}) existencia(QLatin1String(a), "01", 1000);
    }
    void cleanupTestCase()
    {
        // The module deletes its working sets from the database when it is destroyed, so it has to
        // go before the environment closes.
        pro.reset();
        cierre_entorno();
    }
    void init()
    {
        // Settings are stored and outlive the slot that changes them, so the ones below return to
        // their starting values before each slot, and texts and answers left over by the previous
        // one are dropped. The action for insufficient production resources is not among them:
        // dataModuleResources sets it for each of its rows.
        limpie_dialogos();
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", "NO");
        configure("INVENTARIO", "ENSAMBLES", "PERMITIR MODIFICAR LA COMPOSICION DE LOS PRODUCTOS", "NO");
        configure("INVENTARIO", "ENSAMBLES", "OPERARIO Y MAQUINA OBLIGATORIOS", "NO");
        configure("PRODUCCION", "ORDENES", "DESCARGAR MATERIA PRIMA AL ABRIR LA ORDEN DE PRODUCCION", "NO");
        // menuAccess turns this off. Restoring it here works even when that slot ends early on a
        // failed comparison.
        principal->es_administrador = true;
    }

    void explosionPolicy_data()
    {
        // `cant` is the fixed quantity per unit, `porc` and `merma` are percentages, `cantidad` is
        // the units to produce and `factor` multiplies a fixed row. `w` and `wc` are the weights
        // of product and component in kilograms.
        QTest::addColumn<double>("cant");
        QTest::addColumn<double>("porc");
        QTest::addColumn<QVariant>("merma");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("wc");
        QTest::addColumn<double>("esperado");
        QTest::addColumn<QString>("unidad");
        // Product of 0.5 kg, 10 units, S = 100.
        QTest::newRow("60 % -> 3 kg") << 0.0 << 60.0 << QVariant() << 10.0 << 1.0 << 0.5 << 0.0 << 3.0 << "KG";
        // 10 units × 0.5 kg = 5 kg of product, and 40 % of that is 2 kg.
        QTest::newRow("40 % -> 2 kg") << 0.0 << 40.0 << QVariant() << 10.0 << 1.0 << 0.5 << 0.0 << 2.0 << "KG";
        // The 3 kg are divided by the component's weight: 3 / 0.25 = 12. The unit is whatever the
        // component lookup returns, and the test's lookup answers "KG" here too.
        QTest::newRow("3 kg of a 0.25 kg component -> 12") << 0.0 << 60.0 << QVariant() << 10.0 << 1.0 << 0.5 << 0.25 << 12.0
                                                            << "KG";
        // Waste is added on top of the share: 3 kg × 1.05 = 3.15 kg.
        QTest::newRow("5 % waste -> 3.15 kg") << 0.0 << 60.0 << QVariant(5.0) << 10.0 << 1.0 << 0.5 << 0.0 << 3.15 << "KG";
        // 2 per unit × 3 units × factor 12 = 72. With the 5 % waste it would be 75.6. The unit is
        // the row's own, not the one from the lookup.
        QTest::newRow("waste only on percentage rows") << 2.0 << 0.0 << QVariant(5.0) << 3.0 << 12.0 << 0.5 << 0.0 << 72.0
                                                       << "UND";
        // A product weight of 0 makes the mass 0, so the share is 0 as well, whatever the
        // percentage.
        QTest::newRow("no weight on entry (W 0)") << 0.0 << 60.0 << QVariant() << 10.0 << 1.0 << 0.0 << 0.0 << 0.0 << "KG";
        // With the weight taken as 1 the units themselves count as kilograms: 10 × 1 × 60 % = 6.
        QTest::newRow("no weight on a change (W 1)") << 0.0 << 60.0 << QVariant() << 10.0 << 1.0 << 1.0 << 0.0 << 6.0
                                                     << "KG";
        QTest::newRow("neither fixed nor percentage") << 0.0 << 0.0 << QVariant() << 10.0 << 1.0 << 0.5 << 0.0 << 0.0 << "";
    }
    void explosionPolicy()
    {
        QFETCH(double, cant);
        QFETCH(double, porc);
        QFETCH(QVariant, merma);
        QFETCH(double, cantidad);
        QFETCH(double, factor);
        QFETCH(double, w);
        QFETCH(double, wc);
        QFETCH(double, esperado);
        QFETCH(QString, unidad);
        // The row and, for a percentage row, the rest of the product's mass (S = 100).
        FilaComposicion f, resto;
        f.codbar = QStringLiteral("X");
        f.unidad = QStringLiteral("UND");
        f.cantidad = cant;
        f.porcentaje = porc;
        f.merma = merma.toDouble();
        resto.codbar = QStringLiteral("Y");
        // Completes the percentages to 100. Without this second row a 60 % row would be alone and
        // the percentages would add up to 60.
        resto.porcentaje = 100 - porc;
        PoliticaExplosion politica = TProduccion::politica();
        // Only the component lookup is replaced; the rest of the policy is the one the capture
        // uses. The weight and unit then come from the table row, and no article has to exist for
        // "X" or "Y".
        politica.componente = [wc](const FilaComposicion &) { return std::make_pair(wc, QStringLiteral("KG")); };
        // A fixed row is exploded alone, since it needs no mass to share. The result must hold an
        // entry even when the quantity is 0, because `first()` needs a list that is not empty.
        const QList<ComponenteExplotado> r = explote_composicion(porc != 0 ? QList<FilaComposicion>{f, resto}
                                                                            : QList<FilaComposicion>{f},
                                                                 cantidad, factor, ModoFormacion::Totales, w, politica);
        QCOMPARE(r.first().cantidad, esperado);
        // The unit is compared just for nonzero quantities; in the zero cases the value in the
        // table is not checked.
        if (esperado != 0) QCOMPARE(r.first().unidad, unidad);
    }

    void captureExplodesAndCopiesRouting()
    {
        TProduccion p;
        QVERIFY(p.abra());
        QCOMPARE(p.valor("PROR_CANT").toDouble(), 1.0);
        QCOMPARE(p.valor("PROR_ESTADO").toString(), QStringLiteral("A"));
        QCOMPARE(p.valor("PREF_PRE").toString(), QStringLiteral("OP00"));
        // A quantity before any product explodes nothing and says nothing.
        p.cambie_cantidad(4);
        QCOMPARE(p.doc.num_lineas(), 0);
        QVERIFY(textos().isEmpty());
        // The quantity of 4 is already set, so this explodes once and the next call explodes
        // again. That is what lets the item numbers below show that the old lines were replaced.
        QVERIFY(p.cambie_producto("PT01"));
        p.cambie_cantidad(10);
        // 10 units × 500 g = 5 kg.
        QCOMPARE(p.valor("PROR_PESO").toDouble(), 5.0);
        const QList<QVariantMap> l = p.doc.lineas();
        QCOMPARE(columna(l, "ARTI_COD"), (QStringList{"MP01", "MP02", "MP03"}));
        // MP01 is 60 % of 5 kg = 3 kg, or 12 units of 0.25 kg; MP02 is 40 % = 2 kg; MP03 is 2
        // fixed units × 10 = 20.
        QCOMPARE(columna(l, "PODE_CANT"), (QStringList{"12", "2", "20"}));
        QCOMPARE(columna(l, "PODE_UNIDAD"), (QStringList{"UND", "KG", "UND"}));
        QCOMPARE(columna(l, "PODE_ITEM"), (QStringList{"1", "2", "3"})); // exploded again: numbered from 1
        QCOMPARE(l.value(0).value("PODE_PESO").toDouble(), 3.0); // 12 × 250 g
        // The cost is read from the line and not written as a number, so this checks the product
        // of the two and not which cost was chosen.
        QCOMPARE(l.value(0).value("PODE_TOTAL").toDouble(), 12 * l.value(0).value("PODE_COSTO").toDouble());
        // Changing the product appends the new routing after the earlier one.
        QVERIFY(p.cambie_producto("PT02"));
        QCOMPARE(columna(p.doc.filas_anexo(), "PRMO_PROCESO"), (QStringList{"MEZCLA", "EMPAQUE", "HORNEADO"}));
        // HORNEADO is item 1 in PT02's own routing. It becomes 3 here because the appended rows
        // are numbered on from those of PT01.
        QCOMPARE(columna(p.doc.filas_anexo(), "PRMO_ITEM"), (QStringList{"1", "2", "3"}));
        // Without weight: nothing on entry, the kilograms themselves on a change.
        QCOMPARE(p.doc.num_lineas(), 0);
        p.cambie_cantidad(10);
        QCOMPARE(columna(p.doc.lineas(), "PODE_CANT"), QStringList{"10"});

        // A refused component stops the explosion: its line stays open, the next row is not read.
        limpie_dialogos();
        QVERIFY(!p.cambie_producto("PT03"));
        QCOMPARE(p.doc.num_lineas(), 0);
        QVERIFY(p.lineas.abierta());
        QCOMPARE(p.lineas.linea.value("ARTI_COD").toString(), QStringLiteral("LT01"));
        // No lot holds it: the quantity falls to what a lot has (none) and the line is refused.
        QCOMPARE(textos(), QStringList{QStringLiteral("No puede dejar la cantidad en cero.")});
        // Drops the line left open by the refusal, so the next product is tried with no line
        // pending.
        p.lineas.cancele();

        // No composition and not modifiable: the message and the product cleared.
        limpie_dialogos();
        // The setting that allows modified compositions is "NO" from init. With "SI" the same
        // product is accepted, as stockIsCheckedPerWarehouse does.
        QVERIFY(!p.cambie_producto("PT04"));
        QCOMPARE(textos(), QStringList{QStringLiteral("El producto indicado no tiene una composición.")});
        QVERIFY(p.valor("PROR_PRODUCTO").toString().isEmpty());
    }

    void saveChecksStockPostsAndNumbers()
    {
        // 10 units of a 2 kg-per-unit line: the line says 20 kg; the stock check asks for 200 kg
        // unless the lines are totals.
        env->companySql("DELETE FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'MP02'");
        // 100 kg lies between the two demands of 20 and 200, so the totals setting alone decides
        // whether this order can be saved. The delete before it is needed because existencia adds
        // to the stock.
        existencia("MP02", "01", 100);
        TProduccion p;
        QVERIFY(p.abra());
        QVERIFY(p.cambie_producto("PT05"));
        p.cambie_cantidad(10);
        QCOMPARE(columna(p.doc.lineas(), "PODE_CANT"), QStringList{"20"});
        // Taken before the refused save and compared after it, to show that the refusal leaves no
        // order behind.
        const int ordenes = uno("SELECT COUNT(*) FROM PRODUCCION_ORDEN WHERE PROR_ID <> 0").toInt();
        limpie_dialogos();
        QVERIFY(!p.grabe());
        // Rows are counted from 0, so this points at the first line.
        QCOMPARE(p.fila_rechazada, 0);
        QVERIFY(!textos().isEmpty());
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_ORDEN WHERE PROR_ID <> 0").toInt(), ordenes);

        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", "SI");
        // The capture works with its own copy of the settings, so the change just stored does not
        // reach `p` until it is read again.
        p.config = TProduccion::Configuracion::lea();
        // Kept now because a successful save puts the next order's number in the same field.
        const QString numero = p.valor("PROR_NUMERO").toString();
        limpie_dialogos();
        QVERIFY2(p.grabe(), qPrintable(textos().join('|')));
        const int id = uno("SELECT MAX(PROR_ID) FROM PRODUCCION_ORDEN").toInt();
        QVERIFY(id > 0);
        QCOMPARE(uno("SELECT PROR_NUMERO FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toString(), numero);
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_ORDEN_DETALLE WHERE PROR_ID = ?", {id}).toInt(), 1);
        // No line may be left under id 0: all of them must carry the id given to the order.
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_ORDEN_DETALLE WHERE PROR_ID = 0").toInt(), 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 19 AND AUDI_IDDOC = ? AND AUDI_OPER = 'I'", {id}).toInt(),
                 1);
        // The voucher: the components leave inventory into production in process, on both books.
        const QList<int> v = comprobantes(19, id);
        // One voucher number serves both books, whose details balanceado checks separately. The
        // value must be the sum of the lines' totals.
        QCOMPARE(v.size(), 1);
        balanceado(v.first(), uno("SELECT SUM(PODE_TOTAL) FROM PRODUCCION_ORDEN_DETALLE WHERE PROR_ID = ?", {id}).toDouble());
        // The stock did not move ("DESCARGAR ..." is "NO") and the next order is ready.
        QCOMPARE(saldo("MP02"), 100.0);
        QCOMPARE(p.doc.num_lineas(), 0);
        QCOMPARE(p.valor("PROR_CANT").toDouble(), 1.0);
        QCOMPARE(p.valor("PREF_PRE").toString(), QStringLiteral("OP00"));
        // Compared as text, which agrees with the numeric order as long as both numbers have the
        // same length.
        QVERIFY(p.valor("PROR_NUMERO").toString() > numero);
    }

    void headerRefusalKeepsTheId()
    {
        configure("INVENTARIO", "ENSAMBLES", "OPERARIO Y MAQUINA OBLIGATORIOS", "SI");
        TProduccion p;
        QVERIFY(p.abra());
        QVERIFY(p.cambie_producto("PT01"));
        // Emptying the machine makes the header incomplete under the setting above; the save must
        // stop at that with this single message.
        p.asigne("PROR_MAQUINA", QVariant());
        limpie_dialogos();
        QVERIFY(!p.grabe());
        QCOMPARE(textos(), QStringList{QString::fromUtf8("Debe indicar la máquina de la orden de producción.")});
        // The id was already taken when the header was refused. The order is not in the table yet,
        // but the capture keeps the id for the next attempt.
        const int id = p.valor("PROR_ID").toInt();
        QVERIFY(id > 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toInt(), 0);
        p.asigne("PROR_MAQUINA", 2);
        QVERIFY(p.grabe());
        QCOMPARE(uno("SELECT PROR_MAQUINA FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toInt(), 2);
        // GEN_ID with an increment of 0 reads the generator without moving it. Being equal to the
        // id of the first attempt, it shows that the second save did not take another one.
        QCOMPARE(uno("SELECT GEN_ID(GEN_ORDENPROD, 0) FROM RDB$DATABASE").toInt(), id);
        QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_MONTAJE WHERE PROR_ID = ?", {id}).toInt(), 2);
    }

    void stockIsCheckedPerWarehouse()
    {
        // 10 in each of two warehouses that hold 15 each: the lines are not checked as 20 in one.
        configure("INVENTARIO", "ENSAMBLES", "PERMITIR MODIFICAR LA COMPOSICION DE LOS PRODUCTOS", "SI");
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", "SI");
        env->companySql("DELETE FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'MP02'");
        // With 15 in each warehouse, a check that added up both lines against one of them would
        // ask for 20 and refuse. Checked apart, 10 against 15 passes in each.
        existencia("MP02", "01", 15);
        existencia("MP02", "02", 15);
        TProduccion p;
        QVERIFY(p.abra());
        QVERIFY(p.cambie_producto("PT04")); // no composition: typed lines
        // The same component on two lines, differing just in the warehouse. Each line must be
        // posted before the next is inserted.
        for (const char *b : {"01", "02"}) {
            QVERIFY(p.lineas.inserte());
            QVERIFY(p.lineas.asigne("PODE_CODBAR", "MP02"));
            QVERIFY(p.lineas.asigne("PODE_BODEGA", QLatin1String(b)));
            QVERIFY(p.lineas.asigne("PODE_CANT", 10.0));
            QVERIFY(p.lineas.poste());
        }
        QVERIFY(p.revise_existencias());
        // 16 in the second warehouse is short there, whatever the first holds.
        QVariantMap l = p.doc.linea(1);
        l.insert("PODE_CANT", 16.0);
        // Writes straight into the document, past the line editor, so that the check made before
        // saving is the one that meets the excess quantity.
        p.doc.escriba_linea(1, l);
        limpie_dialogos();
        QVERIFY(!p.revise_existencias());
        // Index 1 is the second line, the one of warehouse 02. The line of warehouse 01 still
        // passes.
        QCOMPARE(p.fila_rechazada, 1);
        // Fractions are kept to the last decimal: 15.004 is more than 15.
        l.insert("PODE_CANT", 15.004);
        p.doc.escriba_linea(1, l);
        // Rounded to two decimals the quantity would be 15.00 and would pass.
        QVERIFY(!p.revise_existencias());
    }

    void unloadingMovesTheComponentsUntilAnnulled()
    {
        configure("PRODUCCION", "ORDENES", "DESCARGAR MATERIA PRIMA AL ABRIR LA ORDEN DE PRODUCCION", "SI");
        const double antes = saldo("MP03");
        const int id = orden("PT01", 5);
        QVERIFY(id > 0);
        // MP03 is a fixed row of 2 per unit, so 5 units take 10 from the stock at the save.
        QCOMPARE(saldo("MP03"), antes - 10);
        TBusquedaProduccion b;
        b.busque();
        // The search acts on the current row of its list, so the order must be located before
        // anule is called.
        QVERIFY(b.lista.locate("PROR_ID", id));
        // The answer has to be queued before the call, since anule asks for confirmation while it
        // runs.
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Anulado);
        QCOMPARE(saldo("MP03"), antes);
    }

    void dataModuleInterfaces()
    {
        env->companySql("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_NOMBRE) VALUES (27, 'PL01', 'PLANES')");
        // Receives the number of options offered by the chooser; while it stays 0, the chooser has
        // not been called.
        int elegida = 0;
        // The hook stands in for the dialog and picks the last option, so that the id 2 expected
        // below cannot come from simply taking the first. It refers to a local variable, which is
        // why it is taken out at the end of the slot.
        Tcontabilizacion::preguntar_interfaz = [&](const Tcontabilizacion::Opciones &o) {
            elegida = o.size();
            return o.last().first;
        };
        // None: the message and no value.
        QVERIFY(!pro->abre_interfaz(27, "PL01", true).has_value());
        QVERIFY(textos().value(0).startsWith(QStringLiteral("No se han definido interfaces para el tipo ")));
        env->companySql("INSERT INTO INTERFAZ_PRODUCCION (INPR_ID, TIDO_COD, PREF_PRE, INPR_NOMBRE) VALUES (1, 27, 'PL01', 'A')");
        limpie_dialogos();
        // Without the third argument the answer is 0, whether there is one interface or two, and
        // nothing is asked.
        QCOMPARE(pro->abre_interfaz(27, "PL01", false), std::optional<int>(0));
        QCOMPARE(pro->abre_interfaz(27, "PL01", true), std::optional<int>(1));
        QCOMPARE(elegida, 0); // one interface: no chooser
        env->companySql("INSERT INTO INTERFAZ_PRODUCCION (INPR_ID, TIDO_COD, PREF_PRE, INPR_NOMBRE) VALUES (2, 27, 'PL01', 'B')");
        QCOMPARE(pro->abre_interfaz(27, "PL01", false), std::optional<int>(0));
        QCOMPARE(pro->abre_interfaz(27, "PL01", true), std::optional<int>(2));
        QCOMPARE(elegida, 2);
        QVERIFY(textos().isEmpty());
        Tcontabilizacion::preguntar_interfaz = nullptr;
    }

    void dataModuleResources_data()
    {
        // `resultado` tells whether the article may still be programmed, and `modal` whether a
        // dialog is shown. The two are independent: "AVISARG" shows the dialog and lets the work
        // go on.
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<bool>("modal");
        QTest::newRow("AVISAR") << "AVISAR" << true << false;
        QTest::newRow("AVISARG") << "AVISARG" << true << true;
        QTest::newRow("PROHIBIR") << "PROHIBIR" << false << true;
        // The action is compared with its exact case: in lower case it neither blocks nor shows a
        // dialog, just like an empty setting.
        QTest::newRow("lower case") << "prohibir" << true << false;
        QTest::newRow("empty") << "" << true << false;
    }
    void dataModuleResources()
    {
        QFETCH(QString, accion);
        QFETCH(bool, resultado);
        QFETCH(bool, modal);
        configure("PRODUCCION", "DOCUMENTOS", "ACCION A TOMAR SI EL RECURSO ES INSUFICIENTE", accion);
        // Read the result against the method's name: true means the article can be programmed and
        // false means it is refused.
        const QDate d = dm->hoy();
        // 1,000,000 units need more MP01 than there is.
        QCOMPARE(pro->recurso_insuficiente("PT01", "UND", d, 1e6), resultado);
        QCOMPARE(textos().size(), modal ? 1 : 0);
        if (modal)
            QCOMPARE(textos().first(), QString::fromUtf8("El artículo PT01 No cuenta con los recursos sufientes para ser "
                                                         "programado "));
        limpie_dialogos();
        // The grid variant follows the same action, but its message also names the date.
        QCOMPARE(pro->recurso_insuficiente_grilla("PT01", "UND", d, 1e6), resultado);
        if (modal) QVERIFY(textos().value(0).endsWith(QStringLiteral("programado en la fecha ") + d.toString("yyyy/MM/dd")));
        // Enough stock: available without reading the action.
        limpie_dialogos();
        QVERIFY(pro->recurso_insuficiente("PT01", "UND", d, 1));
        QVERIFY(textos().isEmpty());
    }

    void dataModuleWorkingSets()
    {
        const QDate d(2026, 3, 4);
        // Counts the rows stored for one working set. The module keeps the ids as text, hence the
        // conversion.
        const auto filas = [&](const QString &id) {
            return uno("SELECT COUNT(*) FROM PROD_PLANPROD_CONSOLIDADO WHERE PRCOP_USO_CONSEC = ?", {id.toInt()}).toInt();
        };
        QString uno_id, otro_id;
        {
            // A second module in its own scope, so that its destruction can be observed while the
            // database stays open. Afterwards the global pointer is set back to the suite's
            // module, because this one no longer exists.
            Tfdmpro m;
            m.recurso_insuficiente("PT01", "UND", d, 2);
            const QString primero = m.consecutivo_disponibilidad;
            // One row for each of PT01's three components.
            QCOMPARE(filas(primero), 3);
            m.recurso_insuficiente("PT01", "UND", d, 2);
            // A new check takes a new id and deletes the rows of the previous one, so repeated
            // checks do not pile up.
            QVERIFY(m.consecutivo_disponibilidad != primero);
            QCOMPARE(filas(primero), 0);
            m.recurso_insuficiente_grilla("PT01", "UND", d, 2);
            uno_id = m.consecutivo_disponibilidad;
            otro_id = m.consecutivo_disponibilidad_grilla;
            // The plain check and the grid check keep separate ids, so running one does not remove
            // the rows of the other.
            QCOMPARE(filas(uno_id), 3);
            QCOMPARE(filas(otro_id), 3);
            // Nothing to check without an article or a date.
            QVERIFY(m.recurso_insuficiente(QString(), "UND", d, 2));
            QVERIFY(m.recurso_insuficiente("PT01", "UND", QDate(), 2));
            // The id has not moved, so both calls returned before a working set was started.
            QCOMPARE(m.consecutivo_disponibilidad, uno_id);
        }
        // The module's end takes both working sets with it.
        fdmpro = pro.get();
        QCOMPARE(filas(uno_id), 0);
        QCOMPARE(filas(otro_id), 0);
    }

    void menuAccess()
    {
        // With the administrator flag off, the answers depend on the user's access rows, which are
        // deleted so that the slot starts without any.
        principal->es_administrador = false;
        env->companySql("DELETE FROM ACCESO_USUARIO WHERE USER_COD = 'ADMIN'");
        const auto otorgue = [&](int op) {
            env->companySql("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES "
                            "('ADMIN', 'INVENTARIO', ?, 'S')",
                            {op});
        };
        const QString rechazo = QString::fromUtf8("Acceso no permitido. comuníquese con el administrador del sistema.");
        QCOMPARE(MenuProduccion::plan(), QString());
        // Two refusals for one call: without rights, the plan is refused for its first option and
        // again for the one it falls back to.
        QCOMPARE(textos(), (QStringList{rechazo, rechazo}));
        otorgue(151);
        limpie_dialogos();
        // One right is enough for the fallback, the search form, but the refusal of the first
        // option is still shown.
        QCOMPARE(MenuProduccion::plan(), QStringLiteral("Tfbuscplanp"));
        QCOMPARE(textos(), QStringList{rechazo});
        otorgue(160);
        limpie_dialogos();
        QCOMPARE(MenuProduccion::ordenes(), QString());
        QCOMPARE(textos(), QStringList{rechazo});
        QCOMPARE(MenuProduccion::pendientes(), QStringLiteral("Tfrngfaltaped"));
        otorgue(161);
        otorgue(150);
        QCOMPARE(MenuProduccion::ordenes(), QStringLiteral("Tfproduccion"));
        // With the added rights the same call opens the planning form and no longer the search.
        QCOMPARE(MenuProduccion::plan(), QStringLiteral("Tfplanproduc"));
        env->companySql("DELETE FROM ACCESO_USUARIO WHERE USER_COD = 'ADMIN'");
    }

    void searchAnnulmentAndDocuments()
    {
        const int id = orden("PT01", 2);
        QVERIFY(id > 0);
        TBusquedaProduccion b;
        b.busque();
        QVERIFY(b.lista.locate("PROR_ID", id));
        QCOMPARE(b.estado_actual(), QStringLiteral("A"));
        // Receipts, annulled or not, refuse the annulment and the deletion before any question.
        const int r = recibo(id, "EP00", 1, true);
        limpie_dialogos();
        // No answer is queued here, since the refusal must come before any question.
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Nada);
        QCOMPARE(textos(), QStringList{QStringLiteral("Anule antes las entradas de producto registradas a esta orden.")});
        env->companySql("DELETE FROM PRODUCCION_ENTRADA_ENC WHERE PRDE_ID = ?", {r});
        // Annulled: no production document may start on it, although its state is "A".
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Anulado);
        // Rereads the list, so that the current row shows the annulment when the next document is
        // prepared.
        b.refresque();
        // A marker value: if it is still there after the refusal, the refusal came before the slot
        // was touched. In the accepted case further down, the slot of the new document is emptied.
        fdminv->id_prodentrada() = QStringLiteral("77");
        limpie_dialogos();
        QVERIFY(!b.prepare_documento(TBusquedaProduccion::Documento::Entrada));
        QCOMPARE(textos(), QStringList{QString::fromUtf8("No se pueden hacer entradas sobre una orden que no está activa.")});
        QCOMPARE(fdminv->id_prodentrada(), QStringLiteral("77"));

        const int otra = orden("PT01", 2);
        b.refresque();
        QVERIFY(b.lista.locate("PROR_ID", otra));
        QVERIFY(b.prepare_documento(TBusquedaProduccion::Documento::Salida));
        // The order travels to the document's form through this shared field, while the empty id
        // of the outgoing document marks it as new.
        QCOMPARE(fdminv->id_produccion(), QString::number(otra));
        QVERIFY(fdminv->id_prodsalida().isEmpty());
        // The field is shared, so it is emptied for the slots that follow.
        fdminv->id_produccion().clear();
        // Texts: the number from "12" on, not in any position.
        b.texto = QStringLiteral("999999");
        b.buscar_por = 0;
        b.cualquier_posicion = false;
        b.busque();
        QCOMPARE(b.lista.recordCount(), 0);
    }

    void closingRepostsEachReceipt()
    {
        const int id = orden("PT01", 3);
        QVERIFY(id > 0);
        TBusquedaProduccion b;
        b.busque();
        QVERIFY(b.lista.locate("PROR_ID", id));
        // Only live receipts count.
        recibo(id, "EP00", 2, true);
        limpie_dialogos();
        // The annulled receipt is not counted, so the closing stops before it asks anything. The
        // annulment test treats it the other way: there an annulled receipt does block.
        QVERIFY(!b.cierre().cerrada);
        QCOMPARE(textos(), QStringList{QStringLiteral("Debe ingresar antes al menos una entrada de producto.")});

        // Two live receipts, posted; the second's prefix then loses its interface.
        env->companySql("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_NOMBRE) VALUES (20, 'EP02', 'OTRAS')");
        // Copies EP00's interface under its own id, 9020, so it can be used for the first posting
        // and then removed without touching EP00's.
        env->companySql("INSERT INTO INTERFAZ_INVENTARIO (ININ_ID, TIDO_COD, PREF_PRE, ININ_NOMBRE, TICO_COD, PRCO_PREF, "
                        "ININ_BASE, ININ_TOTAL, ININ_CTACIERRE, ININ_EQUIVALENCIA) SELECT 9020, 20, 'EP02', ININ_NOMBRE, "
                        "TICO_COD, PRCO_PREF, ININ_BASE, ININ_TOTAL, ININ_CTACIERRE, 'S' FROM INTERFAZ_INVENTARIO WHERE "
                        "TIDO_COD = 20 AND PREF_PRE = 'EP00'");
        // 2 + 1 good units make the 3 of the order, with one receipt on each prefix.
        const int r1 = recibo(id, "EP00", 2), r2 = recibo(id, "EP02", 1);
        // The order consumed 7500 for its 3 units: the closing costs each receipt unit at 2500.
        env->companySql("INSERT INTO PRODUCCION_SALIDA_ENC (PRSA_ID, PRSA_PREF, PRSA_NUMERO, PROR_ID, PRSA_FECHA) "
                        "VALUES (9700, 'SP00', '009700', ?, ?)",
                        {id, dm->hoy()});
        env->companySql("INSERT INTO PRODUCCION_SALIDA_DET (PRSA_ID, PRSA_ITEM, ARTI_COD, BODE_COD, PRSA_CANT, PRSA_UNIDAD, "
                        "PRSA_FACTOR, PRSA_COSTO, PRSA_TOTAL) VALUES (9700, 1, 'MP03', '01', 3, 'UND', 1, 2500, 7500)");
        for (int r : {r1, r2}) {
            const int interfaz = fdminv->abre_interfaz(20, r == r1 ? "EP00" : "EP02", true);
            // Both receipts need a voucher before the closing; otherwise there would be nothing to
            // tell a new posting from a kept one.
            QVERIFY(fdminv->contabilice_documento(20, r, interfaz, dm->hoy()) > 0);
        }
        const QList<int> antes1 = comprobantes(20, r1), antes2 = comprobantes(20, r2);
        QCOMPARE(antes1.size(), 1);
        QCOMPARE(antes2.size(), 1);
        // From here the posting of r2 has no interface to work with, while that of r1 still has
        // one.
        env->companySql("DELETE FROM INTERFAZ_INVENTARIO WHERE ININ_ID = 9020");
        b.refresque();
        // After the refresh the row is located again, so that the closing acts on this order with
        // its new receipts.
        QVERIFY(b.lista.locate("PROR_ID", id));
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes};
        const TBusquedaProduccion::Cierre c = b.cierre();
        QVERIFY(c.cerrada);
        QVERIFY(textos().value(0).startsWith(QStringLiteral("La orden OP00")));
        QVERIFY(textos().value(0).endsWith(QStringLiteral(" unidades producidas. Desea cerrarla?")));
        QCOMPARE(uno("SELECT PROR_ESTADO FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toString(), QStringLiteral("C"));
        // The first has one fresh voucher per book; the one without interface keeps its old one.
        const QList<int> despues1 = comprobantes(20, r1);
        // Still one voucher but with another number: the closing replaced the old one and did not
        // add to it.
        QCOMPARE(despues1.size(), 1);
        QVERIFY(despues1 != antes1);
        // 2 good units × 2500 = 5000.
        balanceado(despues1.first(), 5000);
        QCOMPARE(comprobantes(20, r2), antes2);
        // A receipt that cannot be posted again does not stop the closing: the order ends as "C",
        // and the receipt is listed and named in the last message.
        QCOMPARE(c.fallidas.size(), 1);
        QVERIFY(textos().last().contains(QStringLiteral("EP02")));
        // A closed order is closed again no more, and takes no further receipt.
        b.refresque();
        limpie_dialogos();
        QVERIFY(!b.cierre().cerrada);
        QCOMPARE(textos(), QStringList{QString::fromUtf8("No se pueden cerrar una orden que no está activa.")});
        QVERIFY(!b.prepare_documento(TBusquedaProduccion::Documento::Entrada));
    }

    void savedOrderLimits()
    {
        const int id = orden("PT01", 2);
        QVERIFY(id > 0);
        // Posted at its save: neither quantity nor components may change.
        {
            // The `true` opens the class for an order already saved, which is loaded with
            // abra_guardada and stored with grabe_guardada.
            TProduccion v(true);
            QVERIFY(v.abra_guardada(id));
            QVERIFY(v.contabilizada());
            QVERIFY(!v.cantidad_editable());
            v.cambie_cantidad(5);
            limpie_dialogos();
            QVERIFY(!v.grabe_guardada());
            // Read from the table: the quantity of 5 set above did not get there.
            QCOMPARE(uno("SELECT PROR_CANT FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toDouble(), 2.0);
        }
        // Its posting left pending: the quantity follows the setting and the production documents.
        for (const char *t : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"})
            env->companySql(QStringLiteral("DELETE FROM %1 WHERE ENCO_CONSEC IN (SELECT ENCO_CONSEC FROM "
                                           "COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 19 AND ENCO_IDREF = ?)")
                                .arg(QLatin1String(t)),
                            {id});
        // The details go first because they are found through this header; once it is deleted, the
        // subquery would no longer give their numbers.
        env->companySql("DELETE FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 19 AND ENCO_IDREF = ?", {id});
        {
            TProduccion v(true);
            QVERIFY(v.abra_guardada(id));
            QVERIFY(v.cantidad_editable());
            v.asigne("PROR_NOMCLIENTE", QStringLiteral("CLIENTE NUEVO"));
            v.cambie_cantidad(5);
            // 5 units weigh 2.5 kg: 60 % is 1.5 kg, or 6 units of 0.25 kg; 40 % is 1 kg; and 2
            // fixed units × 5 = 10.
            QCOMPARE(columna(v.doc.lineas(), "PODE_CANT"), (QStringList{"6", "1", "10"}));
            QVERIFY(v.grabe_guardada());
            // The save leaves the order's id where the view's print looks for it.
            QCOMPARE(pro->id_orden_impr, QString::number(id));
            QCOMPARE(uno("SELECT PROR_CANT FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toDouble(), 5.0);
            // Still three lines, so the save replaced the earlier ones and did not add to them.
            QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_ORDEN_DETALLE WHERE PROR_ID = ?", {id}).toInt(), 3);
            QCOMPARE(uno("SELECT PROR_NOMCLIENTE FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toString(),
                     QStringLiteral("CLIENTE NUEVO"));
        }
        configure("PRODUCCION", "ORDENES", "DESCARGAR MATERIA PRIMA AL ABRIR LA ORDEN DE PRODUCCION", "");
        {
            TProduccion v(true);
            QVERIFY(v.abra_guardada(id));
            // The order is still not posted and has no production documents, so it is the empty
            // setting that closes the quantity: it does not count as "NO".
            QVERIFY(!v.cantidad_editable());
        }
        configure("PRODUCCION", "ORDENES", "DESCARGAR MATERIA PRIMA AL ABRIR LA ORDEN DE PRODUCCION", "NO");
        recibo(id, "EP00", 1, true);
        TProduccion v(true);
        QVERIFY(v.abra_guardada(id));
        // The setting is "NO" again, so the receipt is what locks the quantity, although it is
        // annulled.
        QVERIFY(!v.cantidad_editable());
    }

    // A saved, unposted order takes a new product: its bill of materials by quantity (no routing
    // copy), saved with the order; a percentage row stops at the zero-quantity check; the unit
    // change rebuilds the lines only in totals mode; a posted order refuses the product.
    void savedOrderTakesANewProduct()
    {
        const int id = orden("PT01", 2);
        QVERIFY(id > 0);
        {
            TProduccion v(true);
            QVERIFY(v.abra_guardada(id));
            limpie_dialogos();
            QVERIFY(!v.cambie_producto_guardada("PT05"));
            QCOMPARE(textos(), QStringList{QStringLiteral("La orden ya está contabilizada: no puede cambiar su cantidad ni sus componentes.")});
            // A refused change leaves the product as it was. In a saved order it is read from
            // ARTI_COD, where the capture test looks at PROR_PRODUCTO.
            QCOMPARE(v.valor("ARTI_COD").toString(), QStringLiteral("PT01"));
        }
        for (const char *t : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"})
            env->companySql(QStringLiteral("DELETE FROM %1 WHERE ENCO_CONSEC IN (SELECT ENCO_CONSEC FROM "
                                           "COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 19 AND ENCO_IDREF = ?)")
                                .arg(QLatin1String(t)),
                            {id});
        env->companySql("DELETE FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 19 AND ENCO_IDREF = ?", {id});
        {
            TProduccion v(true);
            QVERIFY(v.abra_guardada(id));
            limpie_dialogos();
            QVERIFY(v.cambie_producto_guardada("PT05"));
            QCOMPARE(v.valor("ARTI_COD").toString(), QStringLiteral("PT05"));
            QCOMPARE(columna(v.doc.lineas(), "ARTI_COD"), QStringList{"MP02"});
            QCOMPARE(columna(v.doc.lineas(), "PODE_CANT"), QStringList{"4"}); // 2 KG x 2 units
            // The routing is still PT01's, because PT05 has none and this change does not touch
            // the one saved with the order.
            QCOMPARE(columna(v.doc.filas_anexo(), "PRMO_PROCESO"), (QStringList{"MEZCLA", "EMPAQUE"}));
            // The unit rebuilds the lines from the bill only in totals mode.
            v.doc.elimine_lineas();
            v.cambie_unidad("UND");
            QCOMPARE(v.doc.num_lineas(), 0);
            // Changed on the object alone: the stored setting remains "NO".
            v.config.cantidades_totales = true;
            v.cambie_unidad("UND");
            QCOMPARE(columna(v.doc.lineas(), "PODE_CANT"), QStringList{"4"});
            QVERIFY(v.grabe_guardada());
            QCOMPARE(uno("SELECT ARTI_COD FROM PRODUCCION_ORDEN WHERE PROR_ID = ?", {id}).toString(), QStringLiteral("PT05"));
            // One text with every line of the order and its quantity at two decimals, so a
            // leftover PT01 component would show up as well as a wrong quantity.
            QCOMPARE(uno("SELECT LIST(ARTI_COD || ':' || CAST(PODE_CANT AS NUMERIC(15,2))) FROM PRODUCCION_ORDEN_DETALLE "
                         "WHERE PROR_ID = ?",
                         {id})
                         .toString(),
                     QStringLiteral("MP02:4.00"));
            QCOMPARE(uno("SELECT COUNT(*) FROM PRODUCCION_MONTAJE WHERE PROR_ID = ?", {id}).toInt(), 2);
        }
        {
            // Back to the product of percentage rows: its first row comes with no quantity.
            TProduccion v(true);
            QVERIFY(v.abra_guardada(id));
            limpie_dialogos();
            // The bill is taken by its fixed quantity here, and PT01's first row is a percentage
            // with quantity 0. The line is refused for that, and the rows after it are not loaded.
            QVERIFY(!v.cambie_producto_guardada("PT01"));
            QCOMPARE(textos(), QStringList{QStringLiteral("No puede dejar la cantidad en cero.")});
            QCOMPARE(v.doc.num_lineas(), 0);
        }
    }

    void printChoosesTheReport()
    {
        const int id = orden("PT01", 2);
        QVERIFY(id > 0);
        pro->id_orden_impr = QString::number(id);
        TImpresionProduccion a(TImpresionProduccion::vista());
        a.abra();
        // Opening the print takes the order's id and empties the field, so the same request is not
        // picked up twice.
        QVERIFY(pro->id_orden_impr.isEmpty());
        QCOMPARE(a.informe(), QStringLiteral("Produccion"));
        // The two processes copied from PT01's routing when the order was saved.
        QCOMPARE(a.montaje.size(), 2);
        QCOMPARE(a.usuario(), QStringLiteral("ADMIN"));
        // A receipt is what changes the report from "Produccion" to "ProduccionE" for the same
        // order.
        recibo(id, "EP00", 2);
        // The capture's print takes the order from the kind's slot and leaves the view's field.
        pro->id_orden_impr = QStringLiteral("5");
        QVERIFY(TipoDocumento::de(19).entregue_impresion(id));
        TImpresionProduccion b(TImpresionProduccion::captura());
        b.abra();
        QCOMPARE(b.informe(), QStringLiteral("ProduccionE"));
        QVERIFY(fdminv->id_produccion().isEmpty());
        // The two ways of printing use separate fields, so the capture's print does not use up an
        // order waiting for the view.
        QCOMPARE(pro->id_orden_impr, QStringLiteral("5"));
    }
};

// Runs without a graphical application, which works because the dialogs are answered by the
// scripted service. The .moc file is included below because the class with Q_OBJECT is declared in
// a .cpp and not in a header.
QTEST_GUILESS_MAIN(TstProduccion)
#include "tst_produccion.moc"
