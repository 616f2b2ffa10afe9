// The sales-invoice query form on the demo company: its display totals as a function of the
// rows, the print hand-over, the posting (F11) and the crossings form it opens.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "invoicing/dmfact.h"
#include "platform/fbconnection.h"
#include "platform/dbgrid.h"
#include "invoicing/consfactventa.h"
#include "invoicing/ui/consfactventa.h"
#include "sales/ui/crucesdoc.h"

#include <QComboBox>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Tests the sales-invoice consult at three levels: static functions fed with plain maps,
// ConsFactVenta objects over the demo database, and real windows driven by keys. init opens the
// environment and creates fact before each test, and cleanup takes them down in the opposite
// order. Windows receive their document through shared fields, fact->id_factura() or the fdm pair
// of kind and id, which must be filled before the window is constructed. Most tests work on
// invoice 104 and change its rows or the settings by SQL to reach one rule at a time. Messages
// shown to the user are collected in dialogs and checked there.
class TstConsFactVenta : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;

    // Reads a single value over the program's own connection, so it sees what the code under test
    // wrote there.
    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    // Builds an amount the way the window's labels show it: 1000 becomes "1,000.00".
    static QString monto_(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

private slots:
    // QtTest calls this before every test function and again before each data row, so every row of
    // totales also gets a newly opened environment.
    void init()
    {
        abra_entorno(10, true);
        fact = std::make_unique<Tfdmfact>();
        // These two hooks are static and would outlive both fact and the test that set them, so
        // they are emptied each time.
        Tcontabilizacion::revisar = nullptr;
        Tcontabilizacion::preguntar_interfaz = nullptr;
        // Drops messages shown while opening, because some tests compare the whole list of texts
        // or require it to be empty.
        limpie_dialogos();
    }
    void cleanup()
    {
        // fact goes first, while the environment it was created in is still open.
        fact.reset();
        cierre_entorno();
    }

    // Rows are variations of one invoice of 1190 with an ICA withholding of 10. A line of 1190
    // includes 1190 * 19 / 119 = 190 of VAT, hence the subtotal of 1000 wherever there is a line.
    void totales_data()
    {
        QTest::addColumn<QVariantMap>("factura");
        QTest::addColumn<QVariantList>("totalesLinea"); // FADE_TOTAL of each line (VAT 19 % inside)
        QTest::addColumn<QString>("fechaIca");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("neto");
        QTest::addColumn<double>("cambio");
        const QVariantMap base{{"FACT_FECHA", QDate(2026, 12, 10)}, {"FACT_TOTAL", 1190.0}, {"FACT_RTICAMONTO", 10.0},
                               {"FACT_RECIBIDO", 0.0}, {"FACT_CONTADO", "S"}};
        QVariantMap sinLineas = base;
        sinLineas["FACT_IMPBA"] = 5.0;
        sinLineas["FACT_IMPUP"] = 7.0;
        // With no lines the subtotal starts at zero and the two taxes still come off: 0 - 5 - 7 =
        // -12. The net does not depend on the lines: 1190 - 10 = 1180.
        QTest::newRow("sin lineas") << sinLineas << QVariantList{} << "" << -12.0 << 1180.0 << 1180.0;
        // The ICA date equals the invoice date, so the withholding of 10 is not taken off and the
        // net stays at 1190. One day later, in the next row, it is: 1190 - 10 = 1180.
        QTest::newRow("ICA el mismo dia se queda") << base << QVariantList{1190.0} << "2026/12/10" << 1000.0 << 1190.0 << 1190.0;
        QTest::newRow("ICA un dia despues se resta") << base << QVariantList{1190.0} << "2026/12/11" << 1000.0 << 1180.0 << 1180.0;
        QVariantMap contado = base;
        contado["FACT_RECIBIDO"] = 1500.0;
        // Without a date the withholding is taken off as well, the same result as with a date
        // after the invoice's.
        QTest::newRow("sin fecha de autorretencion") << base << QVariantList{1190.0} << "" << 1000.0 << 1180.0 << 1180.0;
        // The change is net less received, 1190 - 1500 = -310, so money to hand back appears as a
        // negative figure.
        QTest::newRow("cambio negativo") << contado << QVariantList{1190.0} << "2026/12/10" << 1000.0 << 1190.0 << -310.0;
        QVariantMap credito = base;
        credito["FACT_CONTADO"] = "N";
        // The same subtraction would give 1190 here; being on credit forces the change to zero.
        QTest::newRow("credito sin cambio") << credito << QVariantList{1190.0} << "2026/12/10" << 1000.0 << 1190.0 << 0.0;
    }

    // The demo's invoices, as the consult opens them: the merchandise sum is the stored subtotal,
    // and a credit invoice shows no change.
    void totalesDeLaDemo()
    {
        // COALESCE keeps the invoices whose FACT_TIPOFE is null: a bare NULL <> 9 is not true in
        // SQL and would drop them. Invoices without lines are left out because their subtotal has
        // nothing to be summed from.
        const auto facturas = dm->Velmora.select(QStringLiteral(
            "SELECT F.FACT_ID, F.FACT_SUBTOTAL, F.FACT_CONTADO FROM FACTURAS F WHERE EXISTS (SELECT 1 FROM FACTURAS_DETALLE D "
            "WHERE D.FACT_ID = F.FACT_ID) AND COALESCE(F.FACT_TIPOFE, 0) <> 9 ORDER BY F.FACT_ID"));
        // Guards the loop below, which would pass without checking anything if the query came back
        // empty.
        QVERIFY(facturas.size() > 20);
        int credito = 0;
        for (const auto &f : facturas) {
            ConsFactVenta c(dm->Velmora);
            QVERIFY(c.abra(f[0].toString()));
            const auto t = c.totales();
            // The sum is made in doubles, so a difference under half a cent counts as equal. On
            // failure the message names the invoice and the computed figure.
            QVERIFY2(qAbs(t.subtotal - f[1].toDouble()) < 0.005, qPrintable(f[0].toString() + QStringLiteral(": ") +
                                                                           QString::number(t.subtotal, 'f', 4)));
            if (f[2].toString() != QLatin1String("S")) {
                ++credito;
                QCOMPARE(t.cambio, 0.0);
            }
        }
        // Makes sure the credit branch really ran on several invoices and not on none.
        QVERIFY(credito > 5);
    }

    // Every sale in the demo's stock ledger is an invoice the consult opens, and every invoice
    // numbering of the demo has a print layout.
    void movimientosConFactura()
    {
        // 31 is the document kind of sales invoices throughout this file, and MVAR_IDREF then
        // holds the invoice's id, which is what abra takes.
        const auto ids = dm->Velmora.select(QStringLiteral("SELECT DISTINCT MVAR_IDREF FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 31"));
        QVERIFY(ids.size() > 5);
        for (const auto &i : ids) {
            ConsFactVenta c(dm->Velmora);
            QVERIFY2(c.abra(i[0].toString()), qPrintable(i[0].toString()));
            QVERIFY(!c.lineas.isEmpty());
        }
        // Counts the numberings that have no layout for their own prefix; zero means every one is
        // covered.
        QCOMPARE(dm->Velmora
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM PREFIJOS P WHERE P.TIDO_COD = 31 AND NOT EXISTS (SELECT 1 FROM "
                                            "FORMATOS F WHERE F.TIDO_COD = 31 AND F.PREF_PRE = P.PREF_PRE)"))
                     .toInt(),
                 0);
        // abra reports an invoice it cannot find through a dialog, so an empty list confirms that
        // none of the openings complained.
        QVERIFY(dialogs->texts().isEmpty());
    }
    // Needs no invoice in the database: header, lines and rules are all passed in, and the
    // function computes from them alone.
    void totales()
    {
        QFETCH(QVariantMap, factura);
        QFETCH(QVariantList, totalesLinea);
        QFETCH(QString, fechaIca);
        QFETCH(double, subtotal);
        QFETCH(double, neto);
        QFETCH(double, cambio);
        QList<QVariantMap> lineas;
        for (const QVariant &t : totalesLinea)
            lineas << QVariantMap{{"FADE_TOTAL", t}, {"FADE_IVAMONTO", t.toDouble() * 19 / 119}};
        ConsFactVenta::Reglas r;
        // Text that does not fit the format gives an invalid QDate, which is how the row without a
        // date reaches totales. The other rules keep their defaults.
        r.fecha_ica = QDate::fromString(fechaIca, QStringLiteral("yyyy/MM/dd"));
        const auto t = ConsFactVenta::totales(factura, lineas, r);
        QCOMPARE(t.subtotal, subtotal);
        QCOMPARE(t.neto, neto);
        QCOMPARE(t.cambio, cambio);
    }

    void precioNeto()
    {
        // With no quantity there is no price per unit, and the answer is a null value, not zero or
        // a division by zero.
        QVERIFY(ConsFactVenta::precio_neto({{"FADE_CANT", 0.0}, {"FADE_PRUNIT", 10.0}}).isNull());
        // The figures work out as 100 - 10 - 4 / 2 = 88: the first discount comes off each unit,
        // while the second is spread over the quantity of 2.
        QCOMPARE(ConsFactVenta::precio_neto({{"FADE_CANT", 2.0}, {"FADE_PRUNIT", 100.0}, {"FADE_DTOMONTO", 10.0}, {"FADE_DTOM1", 4.0}})
                     .toDouble(),
                 88.0);
    }

    // F2 hands the invoice over and clears the just-saved and contingency flags, not send-now.
    void imprimirConservaEnviar()
    {
        ConsFactVenta c(dm->Velmora);
        QVERIFY(c.abra(QStringLiteral("104")));
        // All three flags are raised first, so a flag that was cleared can be told from one that
        // was never set.
        fact->enviar_documento = true;
        fact->documento_recien_grabado = true;
        fact->enviar_en_contingencia = true;
        QVERIFY(c.entregue_impresion());
        QCOMPARE(fact->factura_imprimir, QStringLiteral("104"));
        QVERIFY(fact->enviar_documento);
        QVERIFY(!fact->documento_recien_grabado);
        QVERIFY(!fact->enviar_en_contingencia);
        // An unknown id makes abra return false and show its message; the caller has to check the
        // result before using the consult.
        QVERIFY(!c.abra(QStringLiteral("999")));
        QCOMPARE(dialogs->texts().last(), ConsFactVenta::no_encontrada());
    }

    // F11: a balanced voucher; a second F11 finds it and posts nothing again.
    void contabilizar()
    {
        ConsFactVenta c(dm->Velmora);
        QVERIFY(c.abra(QStringLiteral("104")));
        // Returns the number of the new voucher, or 0 when nothing was posted. The zero covers
        // both an invoice already posted and one that may not be posted from here.
        const int consec = c.contabilice();
        QVERIFY(consec > 0);
        const QVariantList s = dm->Velmora.selectRow(
            QStringLiteral("SELECT SUM(CODE_DEBITO), SUM(CODE_CREDITO) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"), {consec});
        QCOMPARE(s.value(0).toDouble(), s.value(1).toDouble());
        QString abierto;
        // Set only now, after the first posting, so the captured text can come only from the
        // second call, which passes on the number of the voucher it found.
        c.abrir_comprobante = [&](const QString &k) { abierto = k; };
        QCOMPARE(c.contabilice(), 0);
        QCOMPARE(abierto, QString::number(consec));
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 31 AND ENCO_IDREF = 104")).toInt(), 1);
        // A cash numbering is left to the cash closing.
        ConsFactVenta k(dm->Velmora);
        // Invoice 103 belongs to a numbering marked as cash, so the call returns 0 and explains
        // itself in a dialog.
        QVERIFY(k.abra(QStringLiteral("103")));
        QCOMPARE(k.contabilice(), 0);
        QVERIFY(dialogs->texts().last().startsWith(QStringLiteral("la autorización de numeración está marcada como de contado")));
    }

    void ventana()
    {
        // id_factura() returns a reference that serves as a mailbox: the caller fills it and the
        // window's constructor takes the id and empties it. The check after the construction holds
        // that rule, so a later window cannot pick up an old id.
        fact->id_factura() = QStringLiteral("104");
        Tfconsfactventa w;
        QCOMPARE(fact->id_factura(), QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        foto(&w, QStringLiteral("consfactventa.png"));
        QCOMPARE(w.etiqueta(QStringLiteral("numero"))->text(), QStringLiteral("FV 0000001"));
        QCOMPARE(w.grilla()->model()->rowCount(), 3);
        QVERIFY(w.bCruces->isEnabled());
        // F7: the crossings of the invoice.
        sql(QStringLiteral("INSERT INTO PEDIDOS (PEDI_ID, PREF_PRE, PEDI_NUMERO) VALUES (500, 'PD', '000777')"));
        // All the lines of invoice 104 now come from order 500 (kind 34). The invoice has three
        // lines, yet the crossings grid is expected to show one row, one for the source document
        // and not one per line.
        sql(QStringLiteral("UPDATE FACTURAS_DETALLE SET FADE_TIPOORI = 34, FADE_IDORI = 500 WHERE FACT_ID = 104"));
        // Leaves the document's kind and id in fdm. Tfcrucesdoc collects them while it is
        // constructed and clears the kind, so this call has to come before the declaration below.
        w.consulta().entregue_cruces();
        Tfcrucesdoc c;
        QCOMPARE(fdm->tipo_doc_consulta, QString());
        QCOMPARE(c.cruces().tipo, QStringLiteral("31"));
        QCOMPARE(c.grilla()->model()->rowCount(), 1);
        // Maps a document kind to the class name of the window that consults it; 34 is the sales
        // order.
        QCOMPARE(CrucesDoc::consulta(34).clase, QStringLiteral("Tfconspedido"));
        QCOMPARE(c.consulte(), QString()); // the order's consult window is not in the program yet
    }

    // The totals and header fields carry the invoice's values, and the optional ones show only
    // under their settings.
    void camposDeLaVentana()
    {
        sql(QStringLiteral("INSERT INTO TERMINOS_ENTREGA (TEEN_ID, TEEN_NOM) VALUES (7, 'PUERTA A PUERTA')"));
        // The optional amounts are filled in before the first window opens, so what hides them
        // there is the missing setting and not a zero value.
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_PEDIDO = 'P-55', FACT_ANTICIPO = 1000, FACT_GARANTIA = 250, FACT_ADICIONAL = 30, "
                           "FACT_DTOIT2 = 12, FACT_TIPOENTREGA = 7, FACT_ORDENCLI = 'OC-9', FACT_DESPACHO = 'CALLE 1' WHERE FACT_ID = 104"));
        // The order number is shown because the authorisation of prefix FV asks for it, not
        // because the invoice has one.
        sql(QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_PEDIDO = 'S' WHERE PREF_PRE = 'FV'"));
        {
            // The inner block destroys the first window before the settings change, so the second
            // is built entirely under the new ones.
            fact->id_factura() = QStringLiteral("104");
            Tfconsfactventa w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.etiqueta(QStringLiteral("pedido"))->text(), QStringLiteral("P-55"));
            QVERIFY(w.etiqueta(QStringLiteral("pedido"))->isVisible());
            QCOMPARE(w.etiqueta(QStringLiteral("adicional"))->text(), QStringLiteral("30.00"));
            QCOMPARE(w.etiqueta(QStringLiteral("fentrega"))->text(), QStringLiteral("PUERTA A PUERTA"));
            QCOMPARE(w.etiqueta(QStringLiteral("ordencliente"))->text(), QStringLiteral("OC-9"));
            QCOMPARE(w.etiqueta(QStringLiteral("despacho"))->text(), QStringLiteral("CALLE 1"));
            QVERIFY(!w.etiqueta(QStringLiteral("articulo"))->text().isEmpty());
            // isVisible() is also false while the window itself is hidden, so this says something
            // only because the window was shown and exposed first.
            for (const char *n : {"anticipo", "garantia", "dtoit2", "terceros", "decreto"})
                QVERIFY2(!w.etiqueta(QString::fromLatin1(n))->isVisible(), n);
        }
        for (const char *k : {"CRUZAR ANTICIPOS DE CLIENTES EN LA LIQUIDACION DE LA FACTURA",
                              "DESCONTAR GARANTIA DE LA LIQUIDACION DE LA FACTURA", "COLUMNAS DE DESCUENTO POR ITEM ADICIONALES"})
            configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QString::fromLatin1(k), QStringLiteral("SI"));
        configure(QStringLiteral("FACTURACION"), QStringLiteral("ARTICULOS"), QStringLiteral("RESPONSABLE DEL IMPUESTO NACIONAL AL CONSUMO"),
                  QStringLiteral("SI"));
        // Has to be filled again, since the first window emptied it when it took the id.
        fact->id_factura() = QStringLiteral("104");
        Tfconsfactventa w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.etiqueta(QStringLiteral("anticipo"))->text(), QStringLiteral("1,000.00"));
        QCOMPARE(w.etiqueta(QStringLiteral("garantia"))->text(), QStringLiteral("250.00"));
        QCOMPARE(w.etiqueta(QStringLiteral("dtoit2"))->text(), QStringLiteral("12.00"));
        for (const char *n : {"anticipo", "garantia", "dtoit2", "decreto"}) QVERIFY2(w.etiqueta(QString::fromLatin1(n))->isVisible(), n);
        // The caption of this field depends on the settings as well: with the consumption tax
        // switched on it takes that tax's name.
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("t_decreto"))->text(), QStringLiteral("I. Nal al consumo:"));
        // The net takes off the advance and the guarantee.
        QCOMPARE(w.etiqueta(QStringLiteral("neto"))->text(), monto_(w.consulta().totales().neto));
    }

    // The panels on their keys: weight and volume, profit, pending delivery (F2 hides it without
    // printing), line detail; Esc hides a panel before it closes the form.
    void panelesYTeclas()
    {
        fact->id_factura() = QStringLiteral("104");
        Tfconsfactventa w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Each panel is opened by its own key and closed again before the next, so a visible panel
        // can only be the one just asked for.
        QTest::keyClick(&w, Qt::Key_F8, Qt::ShiftModifier);
        QVERIFY(w.panel(QStringLiteral("peso"))->isVisible());
        QVERIFY(w.etiqueta(QStringLiteral("p_peso"))->text().endsWith(QStringLiteral(" Kg")));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.panel(QStringLiteral("peso"))->isVisible());
        // The first Esc was spent on the panel, and the form has to survive it.
        QVERIFY(w.isVisible());
        QTest::keyClick(&w, Qt::Key_F11, Qt::ShiftModifier);
        QVERIFY(w.panel(QStringLiteral("utilidad"))->isVisible());
        // One row of profit for each of the invoice's three lines.
        QCOMPARE(w.panel(QStringLiteral("utilidad"))->findChild<QTableWidget *>()->rowCount(), 3);
        QTest::keyClick(&w, Qt::Key_Escape);
        QTest::keyClick(&w, Qt::Key_F12, Qt::ShiftModifier);
        QVERIFY(w.panel(QStringLiteral("pendiente"))->isVisible());
        // The pending-delivery note is empty for this invoice, yet the panel opens all the same.
        QCOMPARE(w.etiqueta(QStringLiteral("e_pendiente"))->text(), QString());
        // F2 normally hands the invoice over for printing. While this panel is open it only closes
        // it, which the empty factura_imprimir below confirms.
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(!w.panel(QStringLiteral("pendiente"))->isVisible());
        QVERIFY(fact->factura_imprimir.isEmpty()); // F2 only hid the panel
        // F5 is a toggle: the first press opens the line detail and the second one hides it.
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(w.panel(QStringLiteral("linea"))->isVisible());
        QCOMPARE(w.etiqueta(QStringLiteral("l_bodega"))->text(), QStringLiteral("BODEGA PRINCIPAL"));
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(!w.panel(QStringLiteral("linea"))->isVisible());
        // Opened by name and not by a key, only to read the exempt base it shows.
        w.muestre_panel(QStringLiteral("bases"));
        QCOMPARE(w.etiqueta(QStringLiteral("b_exentos"))->text(), QStringLiteral("132,000.00"));
        // Shift+F6 hands the line's article to its additional data.
        QTest::keyClick(&w, Qt::Key_F6, Qt::ShiftModifier);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // Settings and the prefix's authorisation decide the optional columns and fields; the
    // health-sector codes by name; labels only for marked articles.
    void opcionesYNombres()
    {
        ConsFactVenta c(dm->Velmora);
        QVERIFY(c.abra(QStringLiteral("104")));
        ConsFactVenta::Visibles v = c.visibles();
        // The state before any setting changes. Columns are addressed by position, so inserting or
        // moving a column in the consult means revising these numbers too.
        QVERIFY(!v.columnas[8] && !v.columnas[9] && !v.columnas[28] && v.columnas[12] && !v.columnas[15]);
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QStringLiteral("MOSTRAR COLUMNA DE LOTE POR ITEM"),
                  QStringLiteral("SI"));
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                  QStringLiteral("PREFIJO DE FACTURA QUE PREGUNTA BASE Y PORCENTAJE PARA EL CALCULO DEL TOTAL POR ITEM"), QStringLiteral("FV"));
        sql(QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_PEDIDO = 'S' WHERE PREF_PRE = 'FV'"));
        // visibles() works out its answer at each call, so the open consult notices the new
        // settings without reopening the invoice. The value obtained earlier does not change by
        // itself.
        v = c.visibles();
        // The settings can hide as well as show: column 12, visible before, is now gone, while 8,
        // 9 and 15 have appeared.
        QVERIFY(v.columnas[8] && v.columnas[9] && !v.columnas[12] && v.columnas[15] && v.columnas[16]);
        // Only the order field was switched on in the authorisation, so the quote field stays
        // hidden.
        QVERIFY(v.campo(QStringLiteral("pedido")) && !v.campo(QStringLiteral("cotizacion")));
        sql(QStringLiteral("DELETE FROM AUTORIZACIONES WHERE PREF_PRE = 'FV'"));
        // A prefix with no authorisation row counts as not asking for the order, so the field
        // disappears without an error.
        QVERIFY(!c.visibles().campo(QStringLiteral("pedido")));
        QCOMPARE(ConsFactVenta::nombre_salud(QStringLiteral("FASS_MODPAGO"), QStringLiteral("04")), QStringLiteral("Pago por evento"));
        // A code that is not in the table gives an empty name, not the code itself.
        QCOMPARE(ConsFactVenta::nombre_salud(QStringLiteral("FASS_MODPAGO"), QStringLiteral("05")), QString());
        QCOMPARE(ConsFactVenta::nombre_salud(QStringLiteral("FASS_COPLAN"), QStringLiteral("15")), QStringLiteral("Particular"));
        QCOMPARE(ConsFactVenta::nombre_salud(QStringLiteral("FASS_TIPOOPER"), QStringLiteral("SS-SinAporte")), QStringLiteral("SS-SIN APORTE"));
        // False while no article of the invoice is marked for labels. Marking A000008 is enough to
        // turn the same call true.
        QVERIFY(!c.entregue_rotulos());
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_IMPLABF = 'S' WHERE ARTI_COD = 'A000008'"));
        QVERIFY(c.entregue_rotulos());
        QCOMPARE(fact->factura_imprimir, QStringLiteral("104"));
        // The hand-over fills three places: the invoice to print, the label's text made of the
        // invoice number and the customer's name, and the id filed under document kind 31.
        QCOMPARE(art->texto_rotulo, QStringLiteral("FV0000001 CONSTRUCCIONES BOGOTÁ LTDA"));
        QCOMPARE(art->id_rotulos.value(31), QStringLiteral("104"));
    }

    // The crossings form's destinations and pending items, and the e-mail of what is pending.
    void crucesPendientes()
    {
        // A remission offers only invoices; a purchase order shows first the last type by name.
        CrucesDoc r(QStringLiteral("32"), QStringLiteral("1"));
        // The constructor takes the source document's kind and id as text, and tipos_destino()
        // lists the kinds it can be carried into. For a remission, kind 32, that is only 31,
        // invoices.
        QCOMPARE(r.tipos_destino().size(), 1);
        QCOMPARE(CrucesDoc::destino_inicial(r.tipos_destino()), 31);
        CrucesDoc oc(QStringLiteral("23"), QStringLiteral("1"));
        const auto t = oc.tipos_destino();
        QCOMPARE(t.size(), 2);
        QCOMPARE(t.last().second, QStringLiteral("Remisión de proveedor"));
        // The list is ordered by name, so its last entry, the supplier remission, is the one
        // picked and gives kind 22.
        QCOMPARE(CrucesDoc::destino_inicial(t), 22);
        // A quote with nothing pending: the message, no e-mail.
        CrucesDoc q(QStringLiteral("35"), QStringLiteral("1"));
        // The pending lines have to be loaded toward one destination kind before correo() can
        // build a message from them.
        q.cargue_pendientes(31);
        CrucesDoc::Correo c;
        QVERIFY(!q.correo(-1, c));
        // The comparison covers the whole list, so it also shows that the two consults above
        // raised no message.
        QCOMPARE(dialogs->texts(), QStringList{CrucesDoc::sin_pendientes()});
        // An order with its customer's purchase order and one line pending toward invoices.
        sql(QStringLiteral("INSERT INTO PEDIDOS (PEDI_ID, PREF_PRE, PEDI_NUMERO, PEDI_ORDENC, PEDI_TOTAL) VALUES (600, 'PD', '000900', 'OC-77', 1000)"));
        sql(QStringLiteral("INSERT INTO PEDIDOS_DETALLE (PEDI_ID, PEDE_ITEM, ARTI_COD, PEDE_DESC, PEDE_CANT, PEDE_UNIDAD) "
                           "VALUES (600, 1, 'A000003', 'TORNILLO', 5, 'UND')"));
        // Kind 34 and id 600 are left for the window, which takes them up when it is constructed
        // just below.
        fdm->tipo_doc_consulta = QStringLiteral("34");
        fdm->id_doc_consulta = QStringLiteral("600");
        Tfcrucesdoc w;
        QCOMPARE(w.documento()->count(), 2);
        // Of the two destinations a sales order offers, invoices (31) are selected at the start,
        // and the pending grid is already loaded for them.
        QCOMPARE(w.documento()->currentData().toInt(), 31);
        QCOMPARE(w.pendientes()->model()->rowCount(), 1);
        // A consult on the same order without a window, used to read the e-mail text directly.
        CrucesDoc p(QStringLiteral("34"), QStringLiteral("600"));
        p.cargue_pendientes(31);
        QVERIFY(p.correo(-1, c));
        QVERIFY2(c.asunto.startsWith(QStringLiteral("PENDIENTES POR ENTREGAR ")) && c.asunto.endsWith(QStringLiteral(" ORDEN: OC-77")),
                 qPrintable(c.asunto));
        const QStringList l = c.cuerpo.split(QStringLiteral("\r\n"));
        QVERIFY(l[0].startsWith(QStringLiteral("A continuacion relacionamos los pendientes por entregar del documento ")));
        // The article column is padded to 15 characters and the description to 100, so headings
        // and rows line up in a fixed-width font.
        QCOMPARE(l[2], QStringLiteral("ARTICULO       \t\t") + QStringLiteral("DESCRIPCION").leftJustified(100) +
                           QStringLiteral("\t\tPENDIENTE\tUNIDAD"));
        // "5/5" is pending over ordered. Two tabs follow it where the heading has one, because
        // "PENDIENTE" already runs past the first tab stop of eight.
        QCOMPARE(l[3], QStringLiteral("A000003        \t\t") + QStringLiteral("TORNILLO").leftJustified(100) + QStringLiteral("\t\t5/5\t\tUND"));
    }

    // What each kind of document still has pending toward a destination kind, on the demo's
    // purchase order, supplier remission, sales order and inventory order: the destination's own
    // link and the carried quantities count, annulled documents take nothing.
    void faltantePorTipo()
    {
        // Asks the stored procedure what document id of kind origen still lacks toward kind
        // destino, and joins the rows as "article pending/original". Lines with nothing left do
        // not come back, so a fully carried document gives an empty text.
        const auto faltante = [this](int origen, int destino, int id) {
            QStringList l;
            for (const QVariantList &r :
                 dm->Velmora.select(QStringLiteral("SELECT ARTI, CANTORI, CANT, BOD, PRUNIT, DTO, TOTAL FROM FALTANTE_DOCUMENTO(?, ?, ?)"),
                                    {origen, destino, id}))
                l << QStringLiteral("%1 %2/%3").arg(r[0].toString().trimmed()).arg(r[2].toDouble()).arg(r[1].toDouble());
            return l.join(QStringLiteral(", "));
        };
        // Purchase order OC0000001: invoice FC0000001 took 10 + 4, remission RP0000001 2 + 1.
        QCOMPARE(faltante(23, 21, 1), QStringLiteral("A000001 2/12, A000002 2/6, A000003 3/3, A000004 5/5"));
        QCOMPARE(faltante(23, 22, 1), QStringLiteral("A000001 10/12, A000002 5/6, A000003 3/3, A000004 5/5"));
        // The value of a pending line: quantity x price less the line's discount, in its warehouse.
        const QVariantList l1 = dm->Velmora.selectRow(
            QStringLiteral("SELECT BOD, TOTAL FROM FALTANTE_DOCUMENTO(23, 21, 1) WHERE ARTI = 'A000001'"));
        QCOMPARE(l1.value(0).toString().trimmed(), QStringLiteral("01"));
        // Two pending units at 61000 with 5 % off: 2 * 61000 * 0.95 = 115900. The value follows
        // the pending quantity, not the 12 ordered.
        QCOMPARE(l1.value(1).toDouble(), 2 * 61000 * 0.95);
        // An annulled invoice of the order gives its quantities back.
        sql(QStringLiteral("UPDATE FACTURAS_COMPRA SET FACO_ANULADO = 'S' WHERE FACO_ID = 1"));
        QCOMPARE(faltante(23, 21, 1), QStringLiteral("A000001 12/12, A000002 6/6, A000003 3/3, A000004 5/5"));
        // The remission toward invoices: an invoice naming it in its remission field.
        QCOMPARE(faltante(22, 21, 1), QStringLiteral("A000001 2/2, A000002 1/1"));
        // Brings the invoice back to life and links it by the remission's prefix and number as
        // text. Its 10 and 4 units cover the remission's 2 and 1, so nothing is left.
        sql(QStringLiteral("UPDATE FACTURAS_COMPRA SET FACO_ANULADO = 'N', FACO_REMISION = 'RP0000001' WHERE FACO_ID = 1"));
        QCOMPARE(faltante(22, 21, 1), QString());
        // Sales order 34003: 4 carried into a remission, 6 into invoice 101 (which does not name it).
        QCOMPARE(faltante(34, 32, 34003), QStringLiteral("A000004 6/10"));
        // The order's 10 less the 6 invoiced leaves 4. The remission's 4 are not taken off here,
        // just as the invoice's 6 are not in the line before.
        QCOMPARE(faltante(34, 31, 34003), QStringLiteral("A000004 4/10"));
        sql(QStringLiteral("UPDATE REMISIONES_VENTA SET REVT_ANULADO = 'S' WHERE REVT_ID = 34201"));
        QCOMPARE(faltante(34, 32, 34003), QStringLiteral("A000004 10/10"));
        // Inventory order 1 toward exits, and an exit of that order showing what its order lacks.
        sql(QStringLiteral("INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO, SALI_FECHA, BODE_COD, SALI_ANULADO, SALI_ORDENID) "
                           "VALUES (900, 'SA00', '000900', CURRENT_DATE, '04', 'N', 1)"));
        sql(QStringLiteral("INSERT INTO SALIDAS_DETALLE (SALI_ID, SADE_ITEM, SADE_CODBAR, ARTI_COD, BODE_COD, SADE_CANT, SADE_UNIDAD, "
                           "SADE_FACTOR) VALUES (900, 1, 'A000005', 'A000005', '04', 12, 'UND', 1)"));
        // The exit carries 12 with factor 1, yet the 2 ordered drop by just 1, so quantities are
        // converted through the unit's factor before they are compared.
        QCOMPARE(faltante(18, 12, 1), QStringLiteral("A000001 24/24, A000003 5/5, A000005 1/2"));
        // Asked from the exit, the procedure reports what the exit's order still lacks, so both
        // directions have to read the same.
        QCOMPARE(faltante(12, 18, 900), faltante(18, 12, 1));
        // Kind 11 is another destination, so the exit takes nothing from it and all of article
        // A000005 is pending.
        QCOMPARE(faltante(18, 11, 1), QStringLiteral("A000001 24/24, A000003 5/5, A000005 2/2"));
        // Kinds without lines in this database have nothing pending.
        QCOMPARE(faltante(35, 31, 1), QString());
        QCOMPARE(faltante(32, 31, 34201), QString());
    }

    // "Replica Fac" into two companies once each, also under another destination prefix, and
    // "Replica Inv" once into the stock company; unreachable companies leave a queue row.
    void replicas()
    {
        // Closes what init opened, so that the new environment's database file can be copied
        // before arranque connects to it.
        cierre_entorno();
        env = std::make_unique<TestEnv>(10);
        for (const char *c : {"02", "03"}) {
            QVERIFY(QDir().mkpath(env->location() + QStringLiteral("/datos/") + QLatin1String(c)));
            // Companies 02 and 03 start as exact copies of 01. Codes 04 and 09, used further down,
            // never get a file and stand for unreachable companies.
            QVERIFY(QFile::copy(env->companyDb("01"), env->companyDb(QString::fromLatin1(c))));
        }
        arranque(QStringLiteral("ADMIN"), ModuloArticulos | ModuloTerceros | ModuloInventario | ModuloContabilidad);
        // Assigning directly would build the new object while the old one, made for the closed
        // environment, was still alive; the reset ends the old one first.
        fact.reset();
        fact = std::make_unique<Tfdmfact>();
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"), QStringLiteral("NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS"),
                  QStringLiteral("SYSDBA"));
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"), QStringLiteral("CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS"),
                  QStringLiteral("masterkey"));
        // Company 02 keeps the prefix, 03 gets "FX"; 04 has no database.
        for (const auto &[cod, des] : {std::pair{"02", "FV"}, std::pair{"03", "FX"}, std::pair{"04", "FV"}})
            sql(QStringLiteral("INSERT INTO REPLICA_VENTAS (RPVE_COD, RPVE_NOMBRE, RPVE_SERVIDOR, RPVE_PREF, RPVE_PTVT, RPVE_PREFDES, "
                               "RPVE_PTVTDES) VALUES (?, ?, ?, 'FV', 1, ?, 1)"),
                {QString::fromLatin1(cod), QStringLiteral("COMPANIA ") + QLatin1String(cod), env->location(), QString::fromLatin1(des)});
        // The copies of this database hold the demo invoice already: 02 without it.
        {
            FbConnection otra(QStringLiteral("otra"));
            otra.setDatabase(env->companyDb(QStringLiteral("02")));
            otra.setUser(QStringLiteral("SYSDBA"));
            otra.setPassword(QStringLiteral("masterkey"));
            otra.connect();
            // The copied invoice would count as already replicated in 02, where the prefix stays
            // FV. Company 03 needs no such step because its copy arrives under FX.
            otra.execute(QStringLiteral("DELETE FROM FACTURAS WHERE PREF_PRE = 'FV'"));
            otra.disconnect();
        }
        ConsFactVenta c(dm->Velmora);
        QVERIFY(c.abra(QStringLiteral("104")));
        limpie_dialogos();
        // Returns how many companies received the invoice: 02 and 03 make 2, while 04 fails. The
        // second call finds it in both and adds nothing.
        QCOMPARE(c.replique_factura(), 2);
        QCOMPARE(c.replique_factura(), 0); // once per company
        // One message for each attempt at company 04, which is tried again on every call because
        // it never succeeded.
        QCOMPARE(dialogs->texts().count(), 2);
        QVERIFY(dialogs->texts().first().startsWith(QStringLiteral("No se pudo entablar la conexión con ")));
        // The queue also keeps one row for each failed attempt, so two calls leave two.
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_ID = 104 AND RPAE_CIA = '04'")).toInt(), 2);
        for (const auto &[cod, pref] : {std::pair{"02", "FV"}, std::pair{"03", "FX"}}) {
            FbConnection otra(QStringLiteral("otra"));
            otra.setDatabase(env->companyDb(QString::fromLatin1(cod)));
            otra.setUser(QStringLiteral("SYSDBA"));
            otra.setPassword(QStringLiteral("masterkey"));
            otra.connect();
            // Searched by prefix, number and customer, not by the id used here. The total and the
            // count of three lines show that header and detail both arrived.
            const QVariantList f = otra.selectRow(QStringLiteral("SELECT FACT_ID, FACT_TOTAL, (SELECT COUNT(*) FROM FACTURAS_DETALLE D "
                                                                 "WHERE D.FACT_ID = F.FACT_ID) FROM FACTURAS F WHERE PREF_PRE = ? AND "
                                                                 "FACT_NUMERO = '0000001' AND TERC_NIT = '830037946'"),
                                                  {QString::fromLatin1(pref)});
            QVERIFY2(!f.isEmpty(), cod);
            QCOMPARE(f.value(1).toDouble(), 424500.0);
            QCOMPARE(f.value(2).toInt(), 3);
            otra.disconnect();
        }

        // The stock exit into the stock company, once; nothing for an invoice that moved no stock.
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"), QStringLiteral("CODIGO COMPANIA CONSULTA EXISTENCIAS"),
                  QStringLiteral("02"));
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                  QStringLiteral("REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS"), QStringLiteral("SI"));
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                  QStringLiteral("HACER REPLICA DE MOVIMIENTOS DE INVENTARIO A COMPANIA DE EXISTENCIAS POR BASE DE DATOS"),
                  QStringLiteral("NO"));
        // The settings are in place, but the invoice has no stock movement yet, so there is
        // nothing to carry over.
        QCOMPARE(c.replique_existencias(), 0);
        // Gives invoice 104 a movement of ten units out, enough for the next call to create an
        // exit in company 02.
        sql(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                           "MVAR_ITEM, MVAR_CANT) VALUES ('A000006', '01', '', '2026-12-12', 31, 104, 1, -10)"));
        QVERIFY(c.replique_existencias() > 0);
        // The exit is already there, so the second call adds none; the count of 1 read from
        // company 02 confirms it.
        QCOMPARE(c.replique_existencias(), 0);
        FbConnection otra(QStringLiteral("otra"));
        otra.setDatabase(env->companyDb(QStringLiteral("02")));
        otra.setUser(QStringLiteral("SYSDBA"));
        otra.setPassword(QStringLiteral("masterkey"));
        otra.connect();
        // An aggregate query always returns one row, so a missing exit would show as a count of 0
        // and not as an empty result.
        const QVariantList s = otra.selectRow(QStringLiteral("SELECT COUNT(*), MIN(SALI_NUMERO), MIN(SALI_CONC) FROM SALIDAS WHERE "
                                                             "SALI_TIPOREF = 31 AND SALI_IDREF = 104"));
        QCOMPARE(s.value(0).toInt(), 1);
        QCOMPARE(s.value(1).toString(), QStringLiteral("000001"));
        QVERIFY(s.value(2).toString().startsWith(QStringLiteral("FV No.FV0000001-CONSTRUCCIONES")));
        otra.disconnect();
        // An unreachable stock company leaves its queue row.
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"), QStringLiteral("CODIGO COMPANIA CONSULTA EXISTENCIAS"),
                  QStringLiteral("09"));
        // Returns 0 as it does for an exit already made. What tells the failure apart is the queue
        // row, filed under 'INV' and not under the company's code.
        QCOMPARE(c.replique_existencias(), 0);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_ID = 104 AND RPAE_CIA = 'INV'")).toInt(), 1);
    }
};

// Creates a QApplication, which the windows in these tests need; the main without a GUI would not
// do.
QTEST_MAIN(TstConsFactVenta)
#include "tst_consfactventa.moc"
