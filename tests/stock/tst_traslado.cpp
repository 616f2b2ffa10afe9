// The warehouse transfer on the demo company and a second company database (the stock company):
// the delivery confirmation policy, the two warehouses, the line checks against the origin and the
// destination, the amounts, the save (stock out of the origin and into the destination at the
// average, the posting between the warehouses' centres, the exit and entry copies or the queue
// row), annulment, the reversal lines, the print rows and the confirmation in the view.

#include "tests/support/entorno.h"
#include "catalog/replica.h"
#include "platform/fbconnection.h"
#include "stock/traslado.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Drives transfers through the application's own classes against a real demo database, then reads
// the outcome back with SQL, the recorded dialog texts and the document's fields. The usual path
// is traslado() to open a document, linea() to add lines and grabe() to store it, whose id then
// feeds the queries. The environment is opened once for the whole class, so stock left by one test
// is seen by the next and balances are compared with readings taken just before. Settings are
// changed before the transfer that must obey them is built, and the switches are turned back
// afterwards for the tests that follow.
class TstTraslado : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    // The SUM under COALESCE gives 0 when the article has no row in that warehouse, so a
    // difference can be taken even for a destination that never held it.
    double saldo(const char *a, const char *b)
    {
        return uno("SELECT COALESCE(SUM(EXBO_SALDO), 0) FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = ? AND BODE_COD = ?",
                   {QString::fromLatin1(a), QString::fromLatin1(b)})
            .toDouble();
    }
    double lote(const char *a, const char *b, const char *l)
    {
        return uno("SELECT COALESCE(SUM(LOTE_SALDO), 0) FROM LOTES WHERE ARTI_COD = ? AND BODE_COD = ? AND LOTE_NRO = ?",
                   {QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(l)})
            .toDouble();
    }
    // The average cost is held per article, with no warehouse in the key, which is why a move
    // between two warehouses should leave it as it was.
    double promedio(const char *a)
    {
        return uno("SELECT EXAR_COSPRO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = ?", {QString::fromLatin1(a)}).toDouble();
    }

    // A transfer of prefix TR00 from warehouse 01 to 02; lines typed field by field.
    std::unique_ptr<TTraslado> traslado()
    {
        auto t = std::make_unique<TTraslado>();
        // A failed opening gives a null pointer instead of a half-prepared transfer.
        if (!t->abra()) return nullptr;
        t->doc.aplique_prefijo("TR00");
        t->cambie_origen("01");
        t->cambie_destino("02");
        // Messages raised while preparing the document are dropped here, so a test that compares
        // the whole list of texts sees just those of its own steps.
        dialogs->clear();
        return t;
    }
    // Returns true once the line is posted. The quantity goes last because its stock check needs
    // the article, unit and lot already in place: 2 in unit CAJ of A000006 counts as 24 base
    // units. A null unit or lot leaves whatever the transfer itself fills in.
    bool linea(TTraslado &t, const char *articulo, double cantidad, const char *unidad = nullptr, const char *lot = nullptr)
    {
        TEdicionLineas &l = t.lineas;
        if (!l.inserte()) return false;
        l.asigne("TRAS_CODBAR", QString::fromLatin1(articulo));
        if (unidad) l.asigne("TRAS_UNIDAD", QString::fromLatin1(unidad));
        if (lot) l.asigne("TRAS_LOTE", QString::fromLatin1(lot));
        if (!l.asigne("TRAS_CANT", cantidad)) {
            // A refused quantity would otherwise leave the line open; cancelling it keeps the
            // document at its posted lines.
            l.cancele();
            return false;
        }
        return l.poste();
    }
    // Gives 0 for a refused save, so callers test for an id above 0 and print the dialog texts to
    // show the reason.
    int grabe(TTraslado &t)
    {
        TGrabacionTraslado g(t);
        return g.grabe() ? g.id() : 0;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        // The folder must exist first, since QFile::copy creates no directories; it also fails if
        // the target file is already there.
        QVERIFY(QDir().mkpath(env->location() + "/datos/02"));
        // The copy is taken before any test runs, so the second company starts with the same
        // articles and warehouses but sees none of the later movements unless they are replicated
        // to it.
        QVERIFY(QFile::copy(env->companyDb("01"), env->companyDb("02")));
        configure("INVENTARIO", "ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", "SYSDBA");
        configure("INVENTARIO", "ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", "masterkey");
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    // A serial moved by a transfer's pair of ledger rows ends in the destination, and back in the
    // origin when they are taken back, whichever row is applied or removed first.
    void serialFollowsTheTransfer_data()
    {
        // The two flags cross the order of inserting the pair with the order of deleting it,
        // giving the four possible sequences.
        QTest::addColumn<bool>("entrada_primero");
        QTest::addColumn<bool>("quita_entrada_primero");
        QTest::newRow("exit row first, taken back first") << false << false;
        QTest::newRow("exit row first, entry taken back first") << false << true;
        QTest::newRow("entry row first, taken back first") << true << true;
        QTest::newRow("entry row first, exit taken back first") << true << false;
    }
    void serialFollowsTheTransfer()
    {
        QFETCH(bool, entrada_primero);
        QFETCH(bool, quita_entrada_primero);
        // Each data row gets its own serial, for example SX-01 for false and true, so the ledger
        // rows left by an earlier data row cannot affect this one.
        const QString serial = QStringLiteral("SX-%1%2").arg(int(entrada_primero)).arg(int(quita_entrada_primero));
        // Writes one ledger row; a quantity of 1 brings the serial into the warehouse and -1 takes
        // it out. Nothing in this test writes SERIALES_ARTICULO, so the serial's place must follow
        // from these inserts and deletes alone.
        const auto fila = [&](const char *bodega, int tipo, int id, int cant) {
            env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, MVAR_SERIAL, MVAR_FECHA, MVAR_TIPODOC, "
                            "MVAR_IDREF, MVAR_ITEM, MVAR_CANT, MVAR_AFECTACOSTO) VALUES ('A000009', ?, '', ?, CURRENT_DATE, ?, ?, 1, ?, 'N')",
                            {QLatin1String(bodega), serial, tipo, id, cant});
        };
        // The filter on type 13 removes only the transfer's rows. The type 11 row that first
        // brought the serial in stays, and it is what puts the serial back in 01 at the end.
        const auto quite = [&](const char *bodega) {
            env->companySql("DELETE FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 13 AND MVAR_SERIAL = ? AND BODE_COD = ?",
                            {serial, QLatin1String(bodega)});
        };
        const auto donde = [&] {
            return dm->Velmora.selectRow("SELECT TRIM(BODE_COD), SEAR_EXISTE FROM SERIALES_ARTICULO WHERE ARTI_COD = 'A000009' "
                                         "AND SEAR_COD = ?",
                                         {serial});
        };
        fila("01", 11, 1900000200, 1);
        QCOMPARE(donde(), (QVariantList{"01", "S"}));
        // With the entry first, the serial's ledger sum is 2 for a moment, one in 01 and one in
        // 02. The exit that follows lowers it to 1 and must not mark the serial as gone from 02.
        if (entrada_primero) fila("02", 13, 1900000201, 1);
        fila("01", 13, 1900000201, -1);
        if (!entrada_primero) fila("02", 13, 1900000201, 1);
        QCOMPARE(donde(), (QVariantList{"02", "S"}));
        // Both rows are deleted whichever flag applies. Taking the entry back first leaves a sum
        // of 1 - 1 = 0 until the exit is deleted too; taking the exit back first leaves 2. Either
        // way the end is one unit in 01.
        quite(quita_entrada_primero ? "02" : "01");
        quite(quita_entrada_primero ? "01" : "02");
        QCOMPARE(donde(), (QVariantList{"01", "S"}));
    }

    void confirmationPolicy_data()
    {
        QTest::addColumn<QString>("politica");
        QTest::addColumn<bool>("otra");
        QTest::addColumn<bool>("antes");
        QTest::addColumn<bool>("marcada");
        QTest::addColumn<bool>("editable");
        // SIEMPRE and NUNCA fix the mark and lock it, so their rows start from the opposite
        // earlier value to show that it is ignored. Any other text keeps the earlier mark and
        // leaves it editable, except for another branch, where the mark is cleared and locked.
        QTest::newRow("SIEMPRE") << "SIEMPRE" << false << false << true << false;
        QTest::newRow("SIEMPRE other branch") << "SIEMPRE" << true << false << true << false;
        QTest::newRow("NUNCA") << "NUNCA" << false << true << false << false;
        QTest::newRow("other value keeps the user's") << "NO" << false << true << true << true;
        QTest::newRow("other value, other branch") << "NO" << true << true << false << false;
    }
    void confirmationPolicy()
    {
        QFETCH(QString, politica);
        QFETCH(bool, otra);
        QFETCH(bool, antes);
        const Confirmacion c = Confirmacion::segun(politica, otra, antes);
        QTEST(c.marcada, "marcada");
        QTEST(c.editable, "editable");
    }

    void warehousesNeverMatch()
    {
        auto t = traslado();
        QVERIFY(t);
        // A refused destination is left empty; it does not fall back to the 02 set when the
        // transfer was prepared.
        QVERIFY(!t->cambie_destino("01"));
        QCOMPARE(t->destino(), QString());
        QCOMPARE(dialogs->texts(), QStringList{"La Bodega de destino no puede ser la misma de origen."});
        // Destination 03 is accepted so that the next change of origin runs into it. The clash is
        // then checked from the other side, and again it is the destination that is emptied.
        QVERIFY(t->cambie_destino("03"));
        dialogs->clear();
        QVERIFY(!t->cambie_origen("03"));
        QCOMPARE(t->destino(), QString());
        QCOMPARE(dialogs->texts(), QStringList{"La Bodega de destino no puede ser la misma de origen."});
    }

    void amounts()
    {
        ImportesLinea::Datos d;
        d.cantidad = 1;
        d.costo = 119;
        d.iva = 19;
        d.impuestos_incluidos = true;
        const ImportesLinea r = ImportesLinea::calcule(VarianteImportes::Traslado, d);
        QCOMPARE(r.total, 119.0);
        // With taxes included the VAT is worked back out of the price: 119 - 119 / 1.19 = 19. The
        // division can leave a tiny remainder, hence the tolerance.
        QVERIFY(qAbs(r.iva - 19.0) < 1e-9);
        d.impuestos_incluidos = false;
        d.costo = 100;
        const ImportesLinea s = ImportesLinea::calcule(VarianteImportes::Traslado, d);
        // Now the 19 percent is added on top: 100 + 19 = 119, the same total as the case with
        // taxes included.
        QCOMPARE(s.total, 119.0);
    }

    void originStockRefusesTheQuantity()
    {
        // Under PROHIBIR a shortage refuses the quantity. It is set before the transfer is built,
        // and AVISAR is put back at the end for the later tests.
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        auto t = traslado();
        const double hay = saldo("A000006", "01");
        QVERIFY(hay > 0);
        // Two lines of one article: the second is checked with the first's base quantity.
        QVERIFY(linea(*t, "A000006", hay - 1));
        // If 10 are in stock, the first line takes 9 and this one asks for 2. The sum of 11 is
        // over the stock although 2 alone would fit, so the refusal depends on counting the
        // earlier line.
        QVERIFY(!linea(*t, "A000006", 2));
        QVERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(t->doc.num_lineas(), 1);
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }

    // Scanning into the bar-code box: each code read is a posted line of quantity 1; an unknown
    // code or a quantity the origin's stock refuses leaves no line, open or stored.
    void barCodeBoxScansLines()
    {
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        configure("INVENTARIO", "TRASLADOS", "CAPTURAR SOLO CÓDIGOS DE BARRAS", "SI");
        auto t = traslado();
        // The switch is read into the document's config, so it had to be set before the transfer
        // was opened.
        QVERIFY(t->config.solo_barras);
        const double hay = saldo("A000006", "01");
        // Two scans of quantity 1 follow, and under PROHIBIR both need stock behind them.
        QVERIFY(hay >= 2);
        QVERIFY(t->escanee("A000006"));
        // Spaces around the code are ignored, and reading the same article again adds a second
        // line instead of raising the first one to 2.
        QVERIFY(t->escanee(" A000006 "));
        QCOMPARE(t->doc.num_lineas(), 2);
        QCOMPARE(t->doc.linea(1).value("TRAS_CANT").toDouble(), 1.0);
        QVERIFY(!t->lineas.abierta());
        QVERIFY(!t->escanee("NOEXISTE99"));
        QVERIFY(!t->lineas.abierta());
        QVERIFY(!t->escanee(""));
        // The typed path with the switch: a refused quantity drops the line and opens a new one.
        QVERIFY(t->lineas.inserte());
        QVERIFY(t->lineas.asigne("TRAS_CODBAR", "A000006"));
        QVERIFY(!t->lineas.asigne("TRAS_CANT", hay + 1));
        QVERIFY(t->lineas.abierta());
        // The open line is the fresh one, as its empty article shows; the refused article and
        // quantity are gone.
        QVERIFY(t->lineas.linea.value("ARTI_COD").toString().isEmpty());
        // Cancelling the blank line brings the document back to the two scanned lines.
        t->lineas.cancele();
        QCOMPARE(t->doc.num_lineas(), 2);
        t->lineas.elimine_todas();
        configure("INVENTARIO", "TRASLADOS", "CAPTURAR SOLO CÓDIGOS DE BARRAS", "NO");
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }

    void unknownLotInTheOrigin()
    {
        auto t = traslado();
        QVERIFY(t->lineas.inserte());
        t->lineas.asigne("TRAS_CODBAR", "A000007");
        // The lot is checked as soon as it is assigned, before any quantity, and against the
        // origin warehouse, which the message names.
        QVERIFY(!t->lineas.asigne("TRAS_LOTE", "NO-EXISTE"));
        QVERIFY(dialogs->texts().join('|').contains("No se encontró el lote NO-EXISTE para el artículo A000007 en la bodega 01"));
        t->lineas.cancele();
    }

    void lotProposedFromTheOrigin()
    {
        auto t = traslado();
        QVERIFY(linea(*t, "A000007", 1));
        const QVariantMap l = t->doc.linea(0);
        QVERIFY(l.value("TRAS_LOTE").toString().startsWith("L7"));
        // The destination lot starts as a copy of the origin's, and the expiry date comes with it.
        // It can still be changed before posting, as the stock company test does.
        QCOMPARE(l.value("TRAS_LOTEDES"), l.value("TRAS_LOTE"));
        QVERIFY(l.value("LOTE_VENCE").toDate().isValid());
    }

    void fillers()
    {
        auto t = traslado();
        // The origin's stock of one group: every line passes the typed line's steps.
        QVERIFY(t->cargue_existencias("01", "01", "", "", "", ""));
        // The number of lines depends on the demo data, so the later counts are taken relative to
        // n.
        const int n = t->doc.num_lineas();
        QVERIFY(n > 0);
        for (const QVariantMap &l : t->doc.lineas()) QVERIFY(l.value("TRAS_CANT").toDouble() > 0);
        // A reversal of an unknown number says so and loads nothing.
        dialogs->clear();
        // Answers are queued before the call, because the question is asked and answered while it
        // runs.
        dialogs->answers << DialogService::No; // keep the lines
        QVERIFY(!t->cargue_reversion("TR00", "999999"));
        QVERIFY(dialogs->texts().contains("No hay artículos en la transferencia a reversar."));
        QCOMPARE(t->doc.num_lineas(), n);
        // A multi-row selection: one line of quantity 1 per article.
        env->companySql("INSERT INTO CONSOLIDE_ARTICULOS (CONA_ID, CONA_ITEM, ARTI_COD, CONA_CANT) VALUES (77, 1, 'A000006', 1)");
        // The selection is handed over through this shared field and cargue_seleccion() empties
        // it, so the same selection is not loaded again by a later call.
        art->id_seleccion = "77";
        QVERIFY(t->cargue_seleccion());
        QCOMPARE(t->doc.num_lineas(), n + 1);
        // Lines are indexed from 0, so index n is the one just added after the n existing lines.
        QCOMPARE(t->doc.linea(n).value("ARTI_COD").toString(), QString("A000006"));
        QVERIFY(art->id_seleccion.isEmpty());
    }

    void ordersFillTheTransfer()
    {
        // Creates an order from 01 to 02 with a single line. The detail is inserted from a SELECT
        // on ARTICULO to take the article's own unit, so a code not found there would give an
        // order without lines.
        const auto orden = [this](int id, const char *numero, const char *anulado, const char *articulo, double cant) {
            env->companySql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES, "
                            "ORIN_CONC, TERC_NIT, ORIN_ANULADO) VALUES (?, 'OI00', ?, CURRENT_DATE, '01', '02', 'REPOSICION', "
                            "'', ?)",
                            {id, QString::fromLatin1(numero), QString::fromLatin1(anulado)});
            env->companySql("INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_CODBAR, ORID_CANT, "
                            "ORID_UNIDAD, ORID_FACTOR, ORIN_COSTO) SELECT ?, 1, ARTI_COD, ARTI_COD, ?, ARTI_UNIDAD, 1, 1234 "
                            "FROM ARTICULO WHERE ARTI_COD = ?",
                            {id, cant, QString::fromLatin1(articulo)});
        };
        orden(950, "000950", "N", "A000006", 1);
        orden(951, "000951", "S", "A000006", 1);
        orden(952, "000952", "N", "A000004", 2);
        // Counts the stored consolidations, to show later that an order loaded just for
        // verification adds none.
        const auto filas_cons = [this] { return uno("SELECT COUNT(*) FROM CONSOLIDE_FALTANTES").toInt(); };

        // One order by its ten characters: prefix and number, its concept and warehouses, its lines at its price.
        auto t = traslado();
        // The destination is emptied first, so the 02 found after the load can only have come from
        // the order.
        t->cambie_destino(QString());
        dialogs->answers << DialogService::Yes;
        QCOMPARE(t->ordenes.cargue_orden("OI00000950"), TCargaOrden::Orden::Cargada);
        QCOMPARE(t->doc.valor("TRAN_ORDENID").toInt(), 950);
        QCOMPARE(t->doc.valor("TRAN_CONC").toString(), QString("REPOSICION"));
        QCOMPARE(t->origen(), QString("01"));
        QCOMPARE(t->destino(), QString("02"));
        QCOMPARE(t->doc.num_lineas(), 1);
        // The line takes the 1234 written in the order's detail, not the article's average cost.
        QCOMPARE(t->doc.linea(0).value("TRAS_COSTO").toDouble(), 1234.0);
        const int cons = t->doc.valor("TRAN_CONSOLIDA").toInt();
        // Loading even a single order creates a consolidation, whose id the transfer keeps. Its
        // type 13 is the one used for transfers in the ledger, the voucher and the audit rows.
        QCOMPARE(uno("SELECT CEFA_TIPODES FROM CONSOLIDE_FALTANTES WHERE CEFA_ID = ?", {cons}).toInt(), 13);
        // Saved, the order's quantity is no longer pending for transfers.
        dialogs->answers << DialogService::Yes << DialogService::Yes;
        QVERIFY2(grabe(*t) > 0, qPrintable(dialogs->texts().join('|')));
        // Order 950 asked for 1 and the saved transfer took 1, so consolidating it again for type
        // 13 finds no pending line.
        const int otra = dm->consolide_ordenes({950}, 13);
        QCOMPARE(uno("SELECT COUNT(*) FROM CONSOLIDADO_FALTANTES WHERE COFA_ID = ?", {otra}).toInt(), 0);

        // An annulled order only says so.
        auto a = traslado();
        QVERIFY(linea(*a, "A000006", 1));
        // The transfer gets a line and a concept of its own beforehand, so the checks below would
        // notice an annulled order overwriting either.
        a->doc.asigne("TRAN_CONC", QString("PROPIO"));
        dialogs->clear();
        QCOMPARE(a->ordenes.cargue_orden("OI00000951"), TCargaOrden::Orden::Anulada);
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("Orden de mercancía previamente cancelada.")});
        QCOMPARE(a->doc.num_lineas(), 1);
        QCOMPARE(a->doc.valor("TRAN_CONC").toString(), QString("PROPIO"));
        QCOMPARE(a->destino(), QString("02"));
        a->lineas.elimine_todas();

        // From warehouse 02, where the lot article A000007 has no lot (its stock not checked, no
        // lot proposed from the quantity): its line goes, A000006's stays, the load goes on and
        // the user is told which article was left out.
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "IGNORAR");
        configure("INVENTARIO", "EXISTENCIAS", "SUGERIR EL LOTE MAS NUEVO O MAS VIEJO SIN IMPORTAR LA CANTIDAD A SALIR", "SI");
        env->companySql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES, "
                        "ORIN_CONC, ORIN_ANULADO) VALUES (953, 'OI00', '000953', CURRENT_DATE, '02', '01', 'DEVOLUCION', 'N')");
        // The article without a lot is item 1, so dropping its line must not stop the load before
        // item 2.
        for (const auto &[item, arti] : {std::pair{1, "A000007"}, std::pair{2, "A000006"}})
            env->companySql("INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_CODBAR, ORID_CANT, "
                            "ORID_UNIDAD, ORID_FACTOR, ORIN_COSTO) SELECT 953, ?, ARTI_COD, ARTI_COD, 2, ARTI_UNIDAD, 1, 0 "
                            "FROM ARTICULO WHERE ARTI_COD = ?",
                            {item, QLatin1String(arti)});
        auto sl = traslado();
        dialogs->answers << DialogService::Yes;
        QCOMPARE(sl->ordenes.cargue_orden("OI00000953"), TCargaOrden::Orden::Cargada);
        QCOMPARE(sl->origen(), QString("02"));
        QCOMPARE(columna(sl->doc.lineas(), "ARTI_COD"), QStringList{"A000006"});
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("No se cargaron los artículos sin lote: A000007"));
        sl->lineas.elimine_todas();
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
        configure("INVENTARIO", "EXISTENCIAS", "SUGERIR EL LOTE MAS NUEVO O MAS VIEJO SIN IMPORTAR LA CANTIDAD A SALIR", "NO");

        // Several orders: warehouses from the orders, then every pending line.
        auto c = traslado();
        // Starting from 02 makes sure that the 01 found after the load was taken from the orders.
        c->cambie_origen("02");
        const int id = dm->consolide_ordenes({952, 950}, 13);
        QVERIFY(c->ordenes.cargue_consolidacion(id));
        QCOMPARE(c->origen(), QString("01"));
        QCOMPARE(c->destino(), QString("02"));
        // Both orders were consolidated, but 950 was used up by the transfer saved above, so only
        // the line of 952 remains.
        QCOMPARE(columna(c->doc.lineas(), "ARTI_COD"), QStringList{"A000004"});
        QCOMPARE(c->doc.valor("TRAN_CONSOLIDA").toInt(), id);
        c->lineas.elimine_todas();

        // With the order's codes verified nothing is loaded and typed articles must be on it.
        configure("INVENTARIO", "TRASLADOS", "VERIFICAR CODIGOS DE LA ORDEN", "SI");
        auto v = traslado();
        const int antes = filas_cons();
        // The order is only remembered for checking: no lines are loaded and no consolidation is
        // written, unlike the normal load.
        QCOMPARE(v->ordenes.cargue_orden("OI00000952"), TCargaOrden::Orden::Verificar);
        QCOMPARE(v->doc.num_lineas(), 0);
        QCOMPARE(filas_cons(), antes);
        dialogs->clear();
        QVERIFY(!linea(*v, "A000006", 1));
        QVERIFY(dialogs->texts().contains(QString::fromUtf8("El artículo indicado no fue ordenado.")));
        // The article's only order line gives its quantity.
        QVERIFY(v->lineas.inserte());
        QVERIFY(v->lineas.asigne("TRAS_CODBAR", QString("A000004")));
        // No quantity was typed; the 2 comes from order 952, where A000004 has its only line.
        QCOMPARE(v->lineas.linea.value("TRAS_CANT").toDouble(), 2.0);
        v->lineas.cancele();
        configure("INVENTARIO", "TRASLADOS", "VERIFICAR CODIGOS DE LA ORDEN", "NO");
    }

    void saveMovesStockPostsAndAnnuls()
    {
        // The balances are read before the save because earlier tests may have moved stock; later
        // checks work on the differences.
        const double o0 = saldo("A000006", "01"), d0 = saldo("A000006", "02"), p0 = promedio("A000006");
        const double lo0 = lote("A000007", "01", "L7B"), ld0 = lote("A000007", "02", "L7B");
        auto t = traslado();
        QVERIFY(linea(*t, "A000006", 2, "CAJ"));
        QVERIFY(linea(*t, "A000007", 3, nullptr, "L7B"));
        QCOMPARE(t->doc.linea(1).value("TRAS_LOTEDES").toString(), QString("L7B"));
        t->marque_confirmacion(true);
        // Kept because the reversal procedure finds the transfer by prefix and number, not by its
        // id.
        const QString numero = t->doc.valor("TRAN_NUMERO").toString();
        const int id = grabe(*t);
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        // Stock is kept in base units: 2 CAJ of 12 make 24, which leave 01 and enter 02.
        QCOMPARE(saldo("A000006", "01"), o0 - 24);
        QCOMPARE(saldo("A000006", "02"), d0 + 24);
        // The units leave and enter at the average itself, so it stays the same apart from
        // rounding.
        QVERIFY(qAbs(promedio("A000006") - p0) < 0.0001);
        QCOMPARE(lote("A000007", "01", "L7B"), lo0 - 3);
        QCOMPARE(lote("A000007", "02", "L7B"), ld0 + 3);
        // The header's mark is joined to the lowest mark of the lines. Since N sorts before S, one
        // line left at N would give SN instead of SS.
        QCOMPARE(uno("SELECT TRAN_CONFIRMA || MIN(TRAS_CONFIRMA) FROM TRASFERENCIAS T JOIN TRASFERENCIAS_DETALLE D "
                     "ON D.TRAN_ID = T.TRAN_ID WHERE T.TRAN_ID = ? GROUP BY TRAN_CONFIRMA", {id}).toString(),
                 QString("SS"));
        // The voucher moves the inventory from the origin's centre to the destination's.
        const int consec =
            uno("SELECT MAX(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 13 AND ENCO_IDREF = ?", {id}).toInt();
        // MAX over no rows is null and reads as 0, so an absent voucher stops the test here with
        // the dialog texts as the explanation.
        QVERIFY2(consec > 0, qPrintable(dialogs->texts().join('|')));
        const QVariantList s =
            dm->Velmora.selectRow("SELECT SUM(CODE_DEBITO), SUM(CODE_CREDITO) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?", {consec});
        // Without this check a voucher of zeros would pass the comparison of debits with credits.
        QVERIFY(s[0].toDouble() > 0);
        QCOMPARE(s[0].toDouble(), s[1].toDouble());

        // Reversal lines and print rows.
        const auto rev = dm->Velmora.select("SELECT CODIGO, CANT, LOTE FROM REVERSA_TRASLADO('TR00', ?, CURRENT_DATE)", {numero});
        QCOMPARE(rev.size(), 2);
        // The reversal gives the quantity in base units, 24, not the 2 boxes typed.
        QCOMPARE(rev[0].mid(0, 2), (QVariantList{"A000006", 24.0}));
        QCOMPARE(rev[1][2].toString(), QString("L7B"));
        const auto filas = dm->Velmora.select("SELECT CODBODORI, CODBODDES, LOTE, LOTEDES, EXTRACT(YEAR FROM LOTEVENCE) "
                                              "FROM IMPR_TRASFERENCIA(?) ORDER BY ITEM", {id});
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas[1].mid(0, 4), (QVariantList{"01", "02", "L7B", "L7B"}));
        QVERIFY(filas[1][4].toInt() < 9999);
        // Without taxes included the consumption tax is not in a line's total: the amount printed
        // before VAT is the cost times the quantity, as the voucher takes it.
        env->companySql("UPDATE TRASFERENCIAS_DETALLE SET TRAS_CONSUMO = 50 WHERE TRAN_ID = ?", {id});
        QCOMPARE(uno("SELECT SUM(TOTAL) FROM IMPR_TRASFERENCIA(?)", {id}).toDouble(),
                 uno("SELECT CAST(SUM(ROUND(TRAS_COSTO * TRAS_CANT, 2)) AS DOUBLE PRECISION) FROM TRASFERENCIAS_DETALLE "
                     "WHERE TRAN_ID = ?", {id})
                     .toDouble());
        // The document total is read from a single print row and must equal the sum of the totals
        // of all rows.
        QCOMPARE(uno("SELECT FIRST 1 TOTALDOC FROM IMPR_TRASFERENCIA(?)", {id}).toDouble(),
                 uno("SELECT SUM(TOTAL) FROM IMPR_TRASFERENCIA(?)", {id}).toDouble());

        // The annulment is a plain SQL update, with no TTraslado involved, so the database itself
        // must put back the 24 units and the 3 of the lot.
        env->companySql("UPDATE TRASFERENCIAS SET TRAN_ANULADO = 'S' WHERE TRAN_ID = ?", {id});
        QCOMPARE(saldo("A000006", "01"), o0);
        QCOMPARE(saldo("A000006", "02"), d0);
        QCOMPARE(lote("A000007", "02", "L7B"), ld0);
        QCOMPARE(uno("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 13 AND AUDI_IDDOC = ? AND AUDI_OPER IN ('I', 'A')", {id})
                     .toInt(),
                 2);
    }

    void stockCompanyGetsAnExitAndAnEntry_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("encolada");
        // Company 02 is the copy made in initTestCase(). No database is made here for 09, so the
        // second row exercises the queue.
        QTest::newRow("reachable") << "02" << false;
        QTest::newRow("unreachable") << "09" << true;
    }
    void stockCompanyGetsAnExitAndAnEntry()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, encolada);
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", "SI");
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", codigo);
        // The queue is emptied for each data row, so whatever is found after the save was put
        // there by this transfer.
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        auto t = traslado();
        QVERIFY(linea(*t, "A000007", 2, nullptr, "L7A"));
        // The posted line is reopened to give the destination a lot of its own, so that the exit
        // and the entry carry different lots: L7A out, L7-NUEVO in.
        t->lineas.edite(0);
        t->lineas.linea.insert("TRAS_LOTEDES", "L7-NUEVO");
        QVERIFY(t->lineas.poste());
        const QString numero = t->doc.valor("TRAN_NUMERO").toString();
        const int id = grabe(*t);
        // The save must succeed in both cases; a stock company that cannot be reached delays the
        // copy but does not refuse the transfer.
        QVERIFY(id > 0);
        const auto cola = dm->Velmora.select("SELECT RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO FROM REPLICA_ARTICULO_ESTADO");
        if (encolada) {
            QCOMPARE(cola.size(), 1);
            // The queue row holds the transfer's id, and the column named for the article carries
            // its prefix and number instead.
            QCOMPARE(cola[0], (QVariantList{id, "TR00" + numero, "INV", "T"}));
        } else {
            QCOMPARE(cola.size(), 0);
            // A separately named connection reads the second company, leaving dm->Velmora on the
            // first.
            FbConnection otra("existencias");
            otra.setDatabase(env->companyDb("02"));
            otra.setUser("SYSDBA");
            otra.connect();
            // The copies keep type 13 and the transfer's id as their reference, which is how they
            // are found here. Comparing the whole list also proves that there is exactly one exit.
            QCOMPARE(otra.select("SELECT BODE_COD, SALI_CONC, SALI_REFER FROM SALIDAS WHERE SALI_TIPOREF = 13 AND SALI_IDREF = ?",
                                 {id}),
                     (QList<QVariantList>{{"01", "Traslado No.TR00" + numero, "TR00" + numero}}));
            // The entry is in the destination warehouse on both header and line, and carries the
            // destination's lot, not the origin's L7A.
            QCOMPARE(otra.select("SELECT E.BODE_COD, D.BODE_COD, D.ENDE_LOTE, D.ENDE_CANT FROM ENTRADAS E JOIN ENTRADAS_DETALLE D "
                                 "ON D.ENTR_ID = E.ENTR_ID WHERE E.ENTR_TIPOREF = 13 AND E.ENTR_IDREF = ?",
                                 {id}),
                     (QList<QVariantList>{{"02", "02", "L7-NUEVO", 2.0}}));
            // The copied documents must also reach the ledger of the second company: the new lot
            // adds up to exactly the 2 units transferred.
            QCOMPARE(otra.scalar("SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'A000007' "
                                 "AND LOTE_NRO = 'L7-NUEVO' AND BODE_COD = '02'")
                         .toDouble(),
                     2.0);
            otra.disconnect();
        }
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", "NO");
    }

    void viewConfirmsTheDelivery()
    {
        auto t = traslado();
        QVERIFY(linea(*t, "A000006", 1));
        // Stored without confirmation, otherwise the view would have nothing left to confirm.
        t->marque_confirmacion(false);
        const int id = grabe(*t);
        QVERIFY(id > 0);
        // The view learns which transfer to show through this shared field, so it must be set
        // before the view is opened.
        fdminv->id_traslado() = QString::number(id);
        TVistaDocumento v(definicion_vista_traslado());
        QCOMPARE(v.abra(), TVistaDocumento::Apertura::Abierta);
        QVERIFY(VistaTraslado::puede_confirmar(v));
        QCOMPARE(VistaTraslado::linea_confirmacion(v), QString());
        QVERIFY(VistaTraslado::confirme(v));
        // Read from the table and not from the view, to show that confirming stores both the mark
        // and the current user.
        QCOMPARE(uno("SELECT TRAN_CONFIRMA || '/' || TRAN_USUARIO FROM TRASFERENCIAS WHERE TRAN_ID = ?", {id}).toString(),
                 QString("S/") + dm->usuario);
        // Once confirmed, the view no longer offers the action, so a delivery is not confirmed
        // twice, and the line that was empty now ends with the user.
        QVERIFY(!VistaTraslado::puede_confirmar(v));
        QVERIFY(VistaTraslado::linea_confirmacion(v).startsWith("Confirmacion: "));
        QVERIFY(VistaTraslado::linea_confirmacion(v).endsWith(dm->usuario));
    }
};

// Runs with a QCoreApplication and no display. The moc include after it is needed because a class
// with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TstTraslado)
#include "tst_traslado.moc"
