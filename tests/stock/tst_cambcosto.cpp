// The cost change on the demo company: the tax-included cost, the line checks, the save that
// revalues the article's average in both books from its date and posts a balanced voucher, the
// annulment that gives the costs back, the empty document, the provisional document taken up
// again and the print's items.

#include "tests/support/entorno.h"
#include "stock/cambcosto.h"
#include "stock/imprcambcosto.h"

#include <QtTest>

class TstCambCosto : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    double promedio(const char *a, bool niif = false)
    {
        return uno(niif ? "SELECT EXAR_COSPRONIIF FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = ?"
                        : "SELECT EXAR_COSPRO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = ?",
                   {QString::fromLatin1(a)})
            .toDouble();
    }
    double saldo(const char *a)
    {
        return uno("SELECT EXAR_SALDO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = ?", {QString::fromLatin1(a)}).toDouble();
    }
    std::unique_ptr<TCambCosto> cambio()
    {
        auto c = std::make_unique<TCambCosto>();
        if (!c->abra()) return nullptr;
        dialogs->clear();
        return c;
    }
    // A line of the article with its new local and NIIF costs (negotiation left as read).
    bool linea(TCambCosto &c, const char *articulo, double nuevo, double nuevo_niif)
    {
        TEdicionLineas &l = c.lineas;
        if (!l.inserte()) return false;
        l.asigne("CACD_CODIGO", QString::fromLatin1(articulo));
        l.asigne("CACD_COSTONVO", nuevo);
        l.asigne("CACD_COSTONNVO", nuevo_niif);
        // The demo's articles have no negotiation cost: its zero is confirmed.
        if (l.linea.value("CACD_COSTONEGN").toDouble() == 0) dialogs->answers << DialogService::Yes;
        return l.poste();
    }
    int grabe(TCambCosto &c)
    {
        TGrabacionCambioCosto g(c);
        return g.grabe() ? g.id() : 0;
    }

private slots:
    void initTestCase() { abra_entorno(10, true); }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void taxIncludedCost_data()
    {
        QTest::addColumn<bool>("incluidos");
        QTest::addColumn<bool>("consumo_en_costo");
        QTest::addColumn<double>("esperado");
        QTest::newRow("taxes apart") << false << false << 1000.0;
        QTest::newRow("included, consumption tax on top") << true << false << 1240.0;
        QTest::newRow("included, consumption tax in the cost") << true << true << 1180.5;
    }
    void taxIncludedCost()
    {
        QFETCH(bool, incluidos);
        QFETCH(bool, consumo_en_costo);
        QFETCH(double, esperado);
        ImportesLinea::Datos d;
        d.costo = 1000;
        d.iva = 19;
        d.consumo = 50;
        d.impuestos_incluidos = incluidos;
        d.consumo_en_costo = consumo_en_costo;
        QCOMPARE(ImportesLinea::calcule(VarianteImportes::CambioCosto, d).total, esperado);
    }

    void lineChecks()
    {
        auto c = cambio();
        QVERIFY(c);
        TEdicionLineas &l = c->lineas;
        // The previous costs are the article's averages at the date; the new ones start equal.
        QVERIFY(l.inserte());
        l.asigne("CACD_CODIGO", QStringLiteral("A000002"));
        QCOMPARE(l.linea.value("ARTI_COD").toString(), QStringLiteral("A000002"));
        QCOMPARE(l.linea.value("CACD_COSTOANT").toDouble(), Tfdm::Redondear(-2, promedio("A000002")));
        QCOMPARE(l.linea.value("CACD_COSTONVO").toDouble(), l.linea.value("CACD_COSTOANT").toDouble());
        QCOMPARE(l.linea.value("CACD_COSTONNVO").toDouble(), l.linea.value("CACD_COSTONANT").toDouble());
        // Three equal costs are refused and the line stays open.
        QVERIFY(!l.poste());
        QVERIFY(l.abierta());
        QCOMPARE(l.mensaje, QStringLiteral("Al menos uno de los costos nuevos debe ser diferente al anterior"));
        // Only the negotiation cost changed is enough.
        l.asigne("CACD_COSTONEGN", l.linea.value("CACD_COSTONEGA").toDouble() + 10);
        dialogs->clear();
        QVERIFY2(l.poste(), qPrintable(dialogs->texts().join('|')));
        QCOMPARE(c->doc.num_lineas(), 1);

        // A zero new cost is asked about: No keeps the line open silently, Yes accepts it.
        QVERIFY(l.inserte());
        l.asigne("CACD_CODIGO", QStringLiteral("A000003"));
        l.asigne("CACD_COSTONVO", 0.0);
        dialogs->clear();
        dialogs->answers << DialogService::No;
        QVERIFY(!l.poste());
        QVERIFY(l.abierta());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Está seguro de dejar el nuevo costo en cero?")});
        // Yes to the local cost, and to the negotiation cost the demo's articles do not have.
        dialogs->clear();
        dialogs->answers << DialogService::Yes << DialogService::Yes;
        QVERIFY(l.poste());
        QCOMPARE(dialogs->texts(), (QStringList{QStringLiteral("Está seguro de dejar el nuevo costo en cero?"),
                                                QStringLiteral("Está seguro de dejar el nuevo costo de negocación en cero?")}));
        QCOMPARE(c->doc.num_lineas(), 2);
        QCOMPARE(c->doc.linea(1).value("CACO_ITEM").toInt(), 2);

        // An unknown code is said to be unknown and leaves the line without article or costs.
        QVERIFY(l.inserte());
        dialogs->clear();
        l.asigne("CACD_CODIGO", QStringLiteral("NOEXISTE"));
        QVERIFY(l.linea.value("ARTI_COD").toString().isEmpty());
        QCOMPARE(l.linea.value("CACD_COSTOANT").toDouble(), 0.0);
        QVERIFY(!dialogs->texts().join('|').contains(QStringLiteral("inactivo")));
        // An inactive article is revalued too.
        env->companySql("UPDATE ARTICULO SET ESAR_COD = 'I' WHERE ARTI_COD = 'A000004'");
        l.asigne("CACD_CODIGO", QStringLiteral("A000004"));
        QCOMPARE(l.linea.value("ARTI_COD").toString(), QStringLiteral("A000004"));
        env->companySql("UPDATE ARTICULO SET ESAR_COD = 'A' WHERE ARTI_COD = 'A000004'");
        l.cancele();
        l.elimine_todas();
    }

    void taxesIncludedPreviousCosts()
    {
        // 19 % VAT and 50 of consumption tax on A000005.
        env->companySql("UPDATE ARTICULO SET ARTI_CONSUMO = 50, TAIV_COD = (SELECT FIRST 1 TAIV_COD FROM TARIFA_IVA "
                        "WHERE TAIV_PORC = 19) WHERE ARTI_COD = 'A000005'");
        auto c = cambio();
        QVERIFY(c);
        c->marque_impuestos(true);
        TEdicionLineas &l = c->lineas;
        QVERIFY(l.inserte());
        l.asigne("CACD_CODIGO", QStringLiteral("A000005"));
        const double p = promedio("A000005");
        QCOMPARE(l.linea.value("CACD_COSTOANT").toDouble(), Tfdm::Redondear(-2, TfdmArt::fijo4(p * 1.19 + 50)));
        l.cancele();
    }

    void saveRevaluesPostsAndAnnulmentRestores()
    {
        const double antes = promedio("A000002"), antes_niif = promedio("A000002", true);
        const double existencia = saldo("A000002");
        QVERIFY(existencia > 0);
        auto c = cambio();
        QVERIFY(c);
        QVERIFY(linea(*c, "A000002", Tfdm::Redondear(-2, antes + 100), Tfdm::Redondear(-2, antes_niif + 40)));
        const int id = grabe(*c);
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        // Both books' averages move from the document's date; the day before keeps the old ones.
        QCOMPARE(promedio("A000002"), Tfdm::Redondear(-2, antes + 100));
        QCOMPARE(promedio("A000002", true), Tfdm::Redondear(-2, antes_niif + 40));
        QCOMPARE(art->costo_promedio("A000002", uno("SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = 'A000002'").toString(),
                                     dm->hoy().addDays(-1)),
                 TfdmArt::fijo4(antes));
        QCOMPARE(saldo("A000002"), existencia); // no stock moves
        QCOMPARE(uno("SELECT CACO_ANULADO || CACO_TRANSMIT || NUMOK || CACO_IMPTOS || CACO_CLASE FROM CAMBIO_COSTO "
                     "WHERE CACO_ID = ?", {id}).toString(),
                 QStringLiteral("NNNN1"));
        QCOMPARE(uno("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 10 AND AUDI_OPER = 'I' AND AUDI_IDDOC = ?", {id}).toInt(), 1);

        // The voucher: the revalued stock on both books, balanced.
        const int consec =
            uno("SELECT MAX(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 10 AND ENCO_IDREF = ?", {id}).toInt();
        QVERIFY2(consec > 0, qPrintable(dialogs->texts().join('|')));
        const struct
        {
            const char *tabla;
            double diferencia;
        } libros[] = {{"COMPROBANTE_DETALLE", Tfdm::Redondear(-2, antes + 100) - antes},
                      {"COMPROBANTE_DETALLE_NIIF", Tfdm::Redondear(-2, antes_niif + 40) - antes_niif}};
        for (const auto &b : libros) {
            const QVariantList s = dm->Velmora.selectRow(
                QStringLiteral("SELECT COUNT(*), SUM(CODE_DEBITO), SUM(CODE_CREDITO) FROM %1 WHERE ENCO_CONSEC = ?").arg(b.tabla),
                {consec});
            QCOMPARE(s[0].toInt(), 2);
            QCOMPARE(s[1].toDouble(), s[2].toDouble());
            QCOMPARE(s[1].toDouble(), Tfdm::Redondear(-2, existencia * b.diferencia));
        }
        // The next document starts empty with the same prefix.
        QCOMPARE(c->doc.valor("CACO_ID").toInt(), 0);
        QCOMPARE(c->doc.num_lineas(), 0);

        // Annulled, the averages return.
        env->companySql("UPDATE CAMBIO_COSTO SET CACO_ANULADO = 'S' WHERE CACO_ID = ?", {id});
        QCOMPARE(promedio("A000002"), antes);
        QCOMPARE(promedio("A000002", true), antes_niif);
    }

    void emptyDocumentTakesNoId()
    {
        auto c = cambio();
        QVERIFY(c);
        const int siguiente = uno("SELECT GEN_ID(GEN_CAMBIO_COSTO, 0) FROM RDB$DATABASE").toInt();
        QCOMPARE(grabe(*c), 0);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe incluir al menos un item en el documento.")});
        QCOMPARE(uno("SELECT GEN_ID(GEN_CAMBIO_COSTO, 0) FROM RDB$DATABASE").toInt(), siguiente);
    }

    void recoveredDocumentNumbersAfterItsLines()
    {
        env->companySql("DELETE FROM CAMBIO_COSTO WHERE CACO_ID = 0");
        env->companySql("INSERT INTO CAMBIO_COSTO (CACO_ID, PREF_PRE, CACO_NUMERO, CACO_FECHA) VALUES (0, '0000', '000555', "
                        "CURRENT_DATE)");
        env->companySql("INSERT INTO CAMBIO_COSTOS_DET (CACO_ID, CACO_ITEM, ARTI_COD, CACD_COSTONVO) VALUES (0, 4, 'A000001', 5)");
        dialogs->answers << DialogService::Retry;
        TCambCosto c;
        QVERIFY(c.abra());
        QVERIFY(c.doc.recuperado());
        QCOMPARE(c.doc.num_lineas(), 1);
        // The recovered line shows its article.
        QCOMPARE(c.doc.linea(0).value("CACD_CODIGO").toString(), QStringLiteral("A000001"));
        QVERIFY(!c.doc.linea(0).value("CACD_DESC").toString().isEmpty());
        QVERIFY(linea(c, "A000003", 777, 777));
        QCOMPARE(c.doc.linea(1).value("CACO_ITEM").toInt(), 5);
        c.lineas.elimine_todas();
        env->companySql("DELETE FROM CAMBIO_COSTO WHERE CACO_ID = 0");
    }

    void printItems()
    {
        auto c = cambio();
        QVERIFY(c);
        const double antes = promedio("A000003"), antes_niif = promedio("A000003", true);
        QVERIFY(linea(*c, "A000003", Tfdm::Redondear(-2, antes + 10), Tfdm::Redondear(-2, antes_niif + 30)));
        const int id = grabe(*c);
        QVERIFY(id > 0);
        ImprCambCosto p(dm->Velmora, id);
        p.cargue();
        ContextoImpresion ctx;
        const auto linea_item = [&](const char *n) { return p.detalle(QString::fromLatin1(n), ctx); };
        // The NIIF items print the NIIF costs, apart from the local ones.
        QCOMPARE(linea_item("COSTO ANTERIOR").texto.toDouble(), Tfdm::Redondear(-2, antes));
        QCOMPARE(linea_item("NUEVO COSTO").texto.toDouble(), Tfdm::Redondear(-2, antes + 10));
        QCOMPARE(linea_item("NUEVO COSTO NIIF").texto.toDouble(), Tfdm::Redondear(-2, antes_niif + 30));
        QVERIFY(linea_item("NUEVO COSTO NIIF").texto != linea_item("NUEVO COSTO").texto);
        QCOMPARE(linea_item("ITEM ").texto, QStringLiteral("1"));
        QCOMPARE(linea_item("CANTIDAD").texto.toDouble(), saldo("A000003"));
        QCOMPARE(int(linea_item("TOTAL ITEM").tipo), int(Valor::Moneda));
        // The average carries more decimals than the stored previous cost: the line, the
        // document and the debit of each book's posting rows on the same paper all state the
        // ledger's change, the stock at the new cost less the average it replaced.
        QVERIFY(TfdmArt::fijo4(antes) != Tfdm::Redondear(-2, antes));
        const double cambio = Tfdm::Redondear(-2, saldo("A000003") * (Tfdm::Redondear(-2, antes + 10) - antes));
        const double cambio_niif = Tfdm::Redondear(-2, saldo("A000003") * (Tfdm::Redondear(-2, antes_niif + 30) - antes_niif));
        QCOMPARE(linea_item("TOTAL ITEM").texto.toDouble(), cambio);
        QCOMPARE(p.encabezado(QStringLiteral("TOTAL DOCUMENTO"), ctx).texto.toDouble(), cambio);
        const struct
        {
            const char *libro;
            double debito;
        } libros[] = {{"C", cambio}, {"N", cambio_niif}};
        for (const auto &b : libros) {
            const QString libro = QString::fromLatin1(b.libro);
            // Both books' posting rows are there.
            QCOMPARE(p.filas_contables(libro), 2);
            ContextoImpresion cc;
            cc.libro = libro;
            double debitos = 0;
            for (cc.fila = 0; cc.fila < 2; ++cc.fila)
                debitos += p.contable(libro == QLatin1String("C") ? QStringLiteral("DEBITO CONTABLE")
                                                                  : QStringLiteral("DEBITO CONTABLE NIIF"),
                                      cc)
                               .texto.toDouble();
            QCOMPARE(debitos, b.debito);
        }
        // The ledger's row moved the stock's value by as much.
        QCOMPARE(uno("SELECT CAST(MVAR_SALDO * (MVAR_COSPRO - MVAR_COSTOMOV) AS NUMERIC(15,2)) FROM MOVIMIENTO_ARTICULO "
                     "WHERE MVAR_TIPODOC = 10 AND MVAR_IDREF = ?", {id}).toDouble(),
                 cambio);
        // The print counts no copy.
        QVERIFY(!p.variante().cuenta_copias);
        QVERIFY(!p.variante().compania_sucursal);
    }

    // A new negotiation cost is what the next document reads as the negotiated average, from the
    // change's date until a later supplier price; annulled, the suppliers' average returns.
    void negotiationCostReadByTheNextDocument()
    {
        const QString unidad = uno("SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = 'A000003'").toString();
        const QDate hoy = dm->hoy();
        const double antes = art->costo_promedio_neg("A000003", unidad, hoy);
        const double nuevo = Tfdm::Redondear(-2, antes + 250);
        auto c = cambio();
        QVERIFY(c);
        TEdicionLineas &l = c->lineas;
        QVERIFY(l.inserte());
        l.asigne("CACD_CODIGO", QStringLiteral("A000003"));
        const double local = l.linea.value("CACD_COSTOANT").toDouble(), niif = l.linea.value("CACD_COSTONANT").toDouble();
        l.asigne("CACD_COSTONVO", local);
        l.asigne("CACD_COSTONNVO", niif);
        l.asigne("CACD_COSTONEGN", nuevo);
        if (local == 0) dialogs->answers << DialogService::Yes;
        if (niif == 0) dialogs->answers << DialogService::Yes;
        QVERIFY2(l.poste(), qPrintable(dialogs->texts().join('|')));
        const int id = grabe(*c);
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        QCOMPARE(art->costo_promedio_neg("A000003", unidad, hoy), nuevo);
        QCOMPARE(art->costo_promedio_neg("A000003", unidad, hoy.addDays(-1)), antes);
        // A supplier's price dated after the change is the newer negotiation.
        env->companySql("INSERT INTO PROVEEDOR_ARTICULO (TERC_NIT, ARTI_COD, PVAR_COSTO, PVAR_FACTOR, PVAR_FECHA) "
                        "VALUES ('800999001', 'A000003', 777, 1, ?)",
                        {hoy.addDays(1)});
        QCOMPARE(art->costo_promedio_neg("A000003", unidad, hoy), nuevo);
        const double proveedores =
            uno("SELECT AVG(PVAR_COSTO / COALESCE(NULLIF(PVAR_FACTOR, 0), 1)) FROM PROVEEDOR_ARTICULO WHERE ARTI_COD = "
                "'A000003' AND PVAR_COSTO > 0 AND (PVAR_FECHA IS NULL OR PVAR_FECHA <= ?)",
                {hoy.addDays(1)})
                .toDouble();
        QCOMPARE(art->costo_promedio_neg("A000003", unidad, hoy.addDays(1)), TfdmArt::fijo4(proveedores));
        env->companySql("DELETE FROM PROVEEDOR_ARTICULO WHERE ARTI_COD = 'A000003' AND TERC_NIT = '800999001'");
        env->companySql("UPDATE CAMBIO_COSTO SET CACO_ANULADO = 'S' WHERE CACO_ID = ?", {id});
        QCOMPARE(art->costo_promedio_neg("A000003", unidad, hoy), antes);
    }

    void negotiationColumnsByDate()
    {
        const QDate hoy(2026, 12, 17);
        QVERIFY(TCambCosto::muestra_negociacion(QString(), hoy));
        QVERIFY(TCambCosto::muestra_negociacion(QStringLiteral("2026/12/17"), hoy));
        QVERIFY(!TCambCosto::muestra_negociacion(QStringLiteral("2026/12/18"), hoy));
    }
};

QTEST_GUILESS_MAIN(TstCambCosto)
#include "tst_cambcosto.moc"
