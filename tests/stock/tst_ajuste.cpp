// Stock adjustments and physical counts on the demo company: the merge of repeated counts, the
// adjustment of a line, the range statement, unconfirmed and confirmed saves (stock, postings in
// both books, annulment), the count passes over real documents, the recount of the differences,
// the zone completed with zero counts and a pass taken by another workstation.

#include "tests/support/entorno.h"
#include "platform/fbconnection.h"
#include "platform/canvas.h"
#include "platform/clientdataset.h"
#include "printing/sistemareporte.h"
#include "stock/ajuste.h"
#include "stock/buscarticulos.h"
#include "stock/imprcompajuste.h"

#include <QtTest>

// Runs the stock adjustment from typed line to saved document, printed comparison and annulment,
// checking results by SQL on one demo company. The pure calculations (merge, line adjustment,
// range statement) are driven by data rows; the rest opens a capture with captura, types lines
// with linea and saves. conteo writes earlier counts straight into the tables. The database and
// its configuration are shared by the tests, so zones are kept distinct and changed settings are
// put back. Passes are coded 0 first, 1 second, 2 recount and 3 single count.
class TstAjuste : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    // Today's stock as the database itself computes it, so the checks do not depend on the
    // program's own figures.
    double saldo(const QString &a, const QString &b = "01")
    {
        return uno("SELECT SALDO FROM SALDO_INVENTARIO(?, ?, ?)", {a, b, QDate::currentDate()}).toDouble();
    }
    // A count document of the demo already saved: pass, zone and its lines (article, count).
    int conteo(int pasada, const QString &zona, const QList<std::pair<QString, double>> &lineas, bool anulado = false,
               const QString &prefijo = "0000")
    {
        // Static, so document numbers go on rising from 900001 across tests and do not repeat.
        static int numero = 900000;
        const int id = uno("SELECT ID FROM CAMBIE_ID_AJUSTEINV").toInt();
        // Written with AJUS_NOAJUSTAR 'S', that is unconfirmed, so these documents serve as counts
        // to compare and do not stand for adjustments of the stock.
        env->companySql("INSERT INTO AJUSTES (AJUS_ID, PREF_PRE, AJUS_NUMERO, BODE_COD, AJUS_FECHA, AJUS_NOAJUSTAR, "
                        "AJUS_PASADA, AJUS_STAND, AJUS_ANULADO) VALUES (?, ?, ?, '01', ?, 'S', ?, ?, ?)",
                        {id, prefijo, QString::number(++numero), QDate::currentDate(), pasada, zona, anulado ? "S" : "N"});
        // Items are numbered from 1 in the order given, each in UND with factor 1, so the count is
        // already in base units.
        int item = 0;
        for (const auto &[a, q] : lineas)
            env->companySql("INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, AJUS_UNIDAD, "
                            "AJUS_FACTOR, ARTI_COD, AJUS_CODBAR) VALUES (?, ?, '01', 0, ?, 'UND', 1, ?, ?)",
                            {id, ++item, q, a, a});
        return id;
    }
    // Opens a new capture ready for lines, or returns null if it cannot be opened. The zone is set
    // before the pass because cambie_pasada looks for the passes already saved for that zone. It
    // may raise messages, settle on another pass or fill in the lines of a recount, so dialog
    // answers must be prepared before calling this.
    std::unique_ptr<TAjuste> captura(const QString &zona = {}, int pasada = 3)
    {
        auto a = std::make_unique<TAjuste>();
        if (!a->abra()) return nullptr;
        a->doc.aplique_prefijo("0000");
        a->doc.asigne("AJUS_STAND", zona);
        a->conteo.cambie_pasada(pasada);
        return a;
    }
    // Gives the fields in the order a user types them: article, then unit if any, then count. The
    // result is false when the line is refused; the tests then call cancele before entering
    // another.
    bool linea(TAjuste &a, const QString &articulo, double cantidad, const QString &unidad = {})
    {
        TEdicionLineas::Campos c{{"AJUS_CODBAR", articulo}};
        if (!unidad.isEmpty()) c.append({"AJUS_UNIDAD", unidad});
        c.append({"AJUS_EXNUE", cantidad});
        return a.lineas.cargue_linea(c);
    }

private slots:
    void initTestCase()
    {
        abra_entorno(40, true);
        // The starting mode for the tests; those that switch it to SI or GRUPO set it back to NO.
        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", "NO");
    }
    // Runs before each data row as well, so a check of the messages sees those of its own row and
    // no leftover answers are used.
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    // quedan holds the indexes of the lines that survive the merge; the last three columns
    // describe the first survivor.
    void fusion_data()
    {
        QTest::addColumn<QList<ConteoLinea>>("lineas");
        QTest::addColumn<QList<int>>("quedan");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<QString>("unidad");
        QTest::addColumn<double>("factor");
        // Different units of one article are brought to base units: 2 x 1 + 1 x 12 = 14 UND.
        QTest::newRow("2 base + 1 of 12 -> 14 base") << QList<ConteoLinea>{{"A", 2, "UND", 1}, {"A", 1, "DOC", 12}}
                                                     << QList<int>{0} << 14.0 << "UND" << 1.0;
        // Lines in the same unit are added in it, giving 5 DOC with factor 12 instead of 60 UND.
        QTest::newRow("same unit -> sum in it") << QList<ConteoLinea>{{"A", 2, "DOC", 12}, {"A", 3, "DOC", 12}}
                                                << QList<int>{0} << 5.0 << "DOC" << 12.0;
        // The lot is part of the key, so A|L1 and A|L2 are different and both lines stay.
        QTest::newRow("other lot stays apart") << QList<ConteoLinea>{{"A|L1", 2, "UND", 1}, {"A|L2", 3, "UND", 1}}
                                               << QList<int>{0, 1} << 2.0 << "UND" << 1.0;
        QTest::newRow("decimals typed are kept") << QList<ConteoLinea>{{"A", 2.375, "UND", 1}, {"B", 1, "UND", 1}}
                                                 << QList<int>{0, 1} << 2.375 << "UND" << 1.0;
        QTest::newRow("three lines, one other key") << QList<ConteoLinea>{{"A", 1.125, "UND", 1}, {"B", 4, "UND", 1},
                                                                          {"A", 1.25, "UND", 1}}
                                                    << QList<int>{0, 1} << 2.375 << "UND" << 1.0;
    }
    void fusion()
    {
        QFETCH(QList<ConteoLinea>, lineas);
        QFETCH(QList<int>, quedan);
        // The callback answers UND whatever the index, so the DOC expected in the same-unit row
        // cannot have come from it.
        const FusionConteo f = FusionConteo::calcule(lineas, [](int) { return QStringLiteral("UND"); });
        QCOMPARE(f.quedan, quedan);
        QTEST(f.valores[0].cantidad, "cantidad");
        QTEST(f.valores[0].unidad, "unidad");
        QTEST(f.valores[0].factor, "factor");
    }

    void ajuste_data()
    {
        QTest::addColumn<double>("contado");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("anterior");
        QTest::addColumn<double>("ajuste");
        // The adjustment is the count in base units minus the previous stock, so a count of 0
        // against 5 gives -5 and lowers the stock.
        QTest::newRow("0 against 5") << 0.0 << 1.0 << 5.0 << -5.0;
        // 2 x 12 - 3 = 21: the factor applies to the count and not to the previous stock, which is
        // already in base units.
        QTest::newRow("2 of 12 against 3") << 2.0 << 12.0 << 3.0 << 21.0;
        QTest::newRow("equal") << 7.5 << 1.0 << 7.5 << 0.0;
    }
    void ajuste()
    {
        QFETCH(double, contado);
        QFETCH(double, factor);
        QFETCH(double, anterior);
        QTEST(ajuste_linea(contado, factor, anterior), "ajuste");
    }

    void rango_data()
    {
        // The six texts are the bounds from and to of group, subgroup and brand. The two flags
        // tell whether the statement must mention subgroup and brand at all.
        QTest::addColumn<QStringList>("rango");
        QTest::addColumn<bool>("subgrupo");
        QTest::addColumn<bool>("marca");
        QTest::addColumn<QVariantList>("parametros");
        // Empty group bounds are replaced by "0" and "zz", so the group condition is present even
        // when nothing was typed.
        QTest::newRow("all defaulted") << QStringList{"", "", "", "", "", ""} << false << false << QVariantList{"0", "zz"};
        QTest::newRow("group only") << QStringList{"02", "03", "", "", "", ""} << false << false << QVariantList{"02", "03"};
        // One typed bound is enough to add the subgroup condition. Its empty upper bound is passed
        // on as empty and does not become "zz" as it does for the group.
        QTest::newRow("subgroup typed") << QStringList{"", "", "01", "", "", ""} << true << false
                                        << QVariantList{"0", "zz", "01", ""};
        QTest::newRow("brand typed") << QStringList{"", "", "", "", "M1", "M3"} << false << true
                                     << QVariantList{"0", "zz", "M1", "M3"};
    }
    void rango()
    {
        QFETCH(QStringList, rango);
        const SentenciaRango s = SentenciaRango::componga(rango[0], rango[1], rango[2], rango[3], rango[4], rango[5]);
        QTEST(s.sql.contains("SUBG_COD"), "subgrupo");
        QTEST(s.sql.contains("MARC_COD"), "marca");
        // The order matters as well as the values, because the parameters are bound to the
        // statement's placeholders by position.
        QTEST(s.parametros, "parametros");
        // The statement runs on the demo's articles.
        QVERIFY(dm->Velmora.select(s.sql, s.parametros).size() >= 0);
    }

    // An unconfirmed count records the counts as typed and moves nothing; it still prints.
    void sinConfirmar()
    {
        const double antes = saldo("A000002");
        auto a = captura();
        QVERIFY(a);
        QVERIFY(linea(*a, "A000002", 2.375));
        // The line takes the stock as its previous quantity when it is entered, before anything is
        // saved.
        QCOMPARE(a->doc.linea(0).value("AJUS_EXANT").toDouble(), antes);
        auto g = grabacion_ajuste(a->doc, a->reglas, false, true);
        QStringList pasos;
        // Set before grabe, so that it hears of the steps as they finish.
        g->paso_terminado = [&](const QString &p) { pasos << p; };
        QVERIFY(g->grabe());
        QVERIFY(pasos.contains("impresion"));
        QCOMPARE(saldo("A000002"), antes);
        QCOMPARE(uno("SELECT AJUS_EXNUE FROM AJUSTES_DETALLE WHERE AJUS_ID = ?", {g->id()}).toDouble(), 2.375);
        QCOMPARE(uno("SELECT AJUS_NOAJUSTAR FROM AJUSTES WHERE AJUS_ID = ?", {g->id()}).toString(), QString("S"));
        // Type 14 together with the document's id selects what belongs to this adjustment. The
        // three queries cover postings, voucher headers and stock movements, and an unconfirmed
        // count must leave none of them.
        QCOMPARE(uno("SELECT COUNT(*) FROM CONTABILIZACION WHERE CNTB_TIPOREF = 14 AND CNTB_IDREF = ?", {g->id()}).toInt(), 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 14 AND ENCO_IDREF = ?", {g->id()}).toInt(), 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 14 AND MVAR_IDREF = ?", {g->id()}).toInt(), 0);
    }

    // A confirmed adjustment sets each article's stock to its count and posts both books;
    // annulling it puts the stock back.
    void confirmado()
    {
        const double antes5 = saldo("A000005"), antes3 = saldo("A000003");
        // With no stock to begin with, a count of 0 would change nothing and the check further
        // down would prove nothing.
        QVERIFY(antes3 > 0);
        auto a = captura();
        QVERIFY(a->puede_confirmar);
        // The argument false does not leave the document unconfirmed: the save that follows moves
        // the stock and posts.
        a->confirme(false);
        QVERIFY(linea(*a, "A000005", 1, "DOC")); // 12 in base units
        QVERIFY(linea(*a, "A000003", 0));
        QVERIFY(a->grabe());
        // The capture's grabe returns just success or failure, so the new document is found as the
        // largest id.
        const int id = uno("SELECT MAX(AJUS_ID) FROM AJUSTES").toInt();
        // The count replaces the stock and is not added to it: 1 DOC of 12 leaves 12, whatever
        // there was before.
        QCOMPARE(saldo("A000005"), 12.0);
        QCOMPARE(saldo("A000003"), 0.0);
        const int consec =
            uno("SELECT MAX(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 14 AND ENCO_IDREF = ?", {id}).toInt();
        QVERIFY2(consec > 0, "no voucher");
        // Both books carry the same voucher number, each in its own detail table. A table name
        // cannot be bound as a parameter, so it is put into the text while the number is bound.
        for (const char *tabla : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"}) {
            const QVariantList s = dm->Velmora.selectRow(
                QStringLiteral("SELECT COUNT(*), SUM(CODE_DEBITO), SUM(CODE_CREDITO) FROM %1 WHERE ENCO_CONSEC = ?").arg(tabla),
                {consec});
            QVERIFY2(s[0].toInt() >= 2, tabla);
            // Debits must equal credits; the next check excludes a voucher that balances merely
            // because its amounts are zero.
            QCOMPARE(s[1].toDouble(), s[2].toDouble());
            QVERIFY(s[1].toDouble() > 0);
        }
        // Just the flag is changed, without going through the program, so it is the database that
        // gives the stock back.
        env->companySql("UPDATE AJUSTES SET AJUS_ANULADO = 'S' WHERE AJUS_ID = ?", {id});
        QCOMPARE(saldo("A000005"), antes5);
        QCOMPARE(saldo("A000003"), antes3);
    }

    // Without the right to confirm, the document is saved unconfirmed whatever was asked.
    void sinDerecho()
    {
        auto a = captura();
        a->puede_confirmar = false;
        // Writes the confirmed value straight into the document, so the save itself has to turn it
        // back to 'S'.
        a->doc.asigne("AJUS_NOAJUSTAR", "N");
        QVERIFY(linea(*a, "A000004", 1));
        auto g = grabacion_ajuste(a->doc, a->reglas, false, false);
        QVERIFY(g->grabe());
        QCOMPARE(uno("SELECT AJUS_NOAJUSTAR FROM AJUSTES WHERE AJUS_ID = ?", {g->id()}).toString(), QString("S"));
    }

    void pasadas_data()
    {
        // existentes are the passes already saved for the zone, elegida the one the user picks and
        // pasada the one the capture ends on. mensajes lists the warnings in the order they
        // appear, and casilla tells whether the check box may be edited: true for the recount and
        // the single count, false for the first two passes.
        QTest::addColumn<QList<int>>("existentes");
        QTest::addColumn<int>("elegida");
        QTest::addColumn<int>("pasada");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<bool>("casilla");
        const QString primera = "Ya existe un conteo de primera pasada para esa bodega y zona/stand el dia de hoy.";
        const QString segunda = "Ya existe un conteo de segunda pasada para esa bodega y zona/stand el dia de hoy.";
        const QString faltan = "No se encontraron las pasadas 1 y 2 para esta bodega zona/stand. Registre antes los dos ajustes.";
        QTest::newRow("none, first") << QList<int>{} << 0 << 0 << QStringList{} << false;
        QTest::newRow("none, single") << QList<int>{} << 3 << 3 << QStringList{} << true;
        // A recount needs both earlier passes. Without them the choice falls back to the first
        // pass, which is free here.
        QTest::newRow("none, recount") << QList<int>{} << 2 << 0 << QStringList{faltan} << false;
        QTest::newRow("first, first") << QList<int>{0} << 0 << 1 << QStringList{primera} << false;
        // Two steps in a row: the recount is refused because pass 1 is missing and falls back to
        // 0; pass 0 is taken, so it moves on to 1. Hence the two messages in this order.
        QTest::newRow("first, recount") << QList<int>{0} << 2 << 1 << QStringList{faltan, primera} << false;
        // Pass 0 is taken and so is 1, so the choice climbs to the recount with one message for
        // each step.
        QTest::newRow("both, first") << QList<int>{0, 1} << 0 << 2 << QStringList{primera, segunda} << true;
        QTest::newRow("both, second") << QList<int>{0, 1} << 1 << 2 << QStringList{segunda} << true;
        // There is no pass beyond the recount, so the choice stays at 2 and the user is told that
        // it exists.
        QTest::newRow("all three, recount") << QList<int>{0, 1, 2} << 2 << 2
                                            << QStringList{"Ya existe la pasada 2 para la bodega 01 y la zona/stand ZONA"}
                                            << true;
    }
    void pasadas()
    {
        QFETCH(QList<int>, existentes);
        QFETCH(int, elegida);
        // Each row gets a zone of its own (P1, P2 and so on), since the counts saved by earlier
        // rows remain in the database.
        static int n = 0;
        const QString zona = QStringLiteral("P%1").arg(++n);
        // The quantity depends on the pass (5, 6, 7), so the first two passes differ and choosing
        // a recount does not raise the question about equal counts.
        for (int p : existentes) conteo(p, zona, {{"A000002", double(5 + p)}});
        auto a = captura(zona);
        // Drops whatever opening the capture may have said, so the messages compared come from the
        // change of pass alone.
        dialogs->clear();
        a->conteo.cambie_pasada(elegida);
        QTEST(a->conteo.pasada(), "pasada");
        QFETCH(QStringList, mensajes);
        // ZONA stands for the row's zone in the expected texts. The replacement is case sensitive,
        // so the words "zona/stand" are left as they are.
        mensajes.replaceInStrings("ZONA", zona);
        QCOMPARE(dialogs->texts(), mensajes);
        QTEST(a->conteo.casilla_editable(), "casilla");
    }

    // The recount holds exactly the articles whose two counts differ, numbered from 10001.
    void reconteo()
    {
        conteo(0, "R1", {{"A000002", 5}, {"A000003", 4}});
        // A000002 differs (5 against 6), A000003 agrees (4 and 4) and is left out, and A000005 was
        // counted in the second pass only, which also makes it a difference.
        conteo(1, "R1", {{"A000002", 6}, {"A000003", 4}, {"A000005", 2}});
        auto a = captura("R1", 2);
        QCOMPARE(a->conteo.pasada(), 2);
        QStringList articulos;
        QList<int> items;
        for (const QVariantMap &l : a->doc.lineas()) {
            articulos << l.value("ARTI_COD").toString();
            items << l.value("AJUS_ITEM").toInt();
        }
        QCOMPARE(articulos, (QStringList{"A000002", "A000005"}));
        QCOMPARE(items, (QList<int>{10001, 10002}));
        // The recount lists the articles with a count of 0, to be filled in; neither earlier count
        // is proposed.
        QCOMPARE(a->doc.linea(0).value("AJUS_EXNUE").toDouble(), 0.0);
    }

    // Two passes that agree: the recount is offered to be saved empty.
    void reconteoSinDiferencias()
    {
        conteo(0, "R2", {{"A000002", 5}});
        conteo(1, "R2", {{"A000002", 5}});
        // Set before captura because the question is asked while the pass is being changed inside
        // it.
        dialogs->answers = {DialogService::Yes};
        auto a = captura("R2", 2);
        QVERIFY(dialogs->texts().contains("No hay diferencias entre los conteos. Grabar reconteo?"));
        // The Yes saves the empty recount at once; the test itself does not call grabe.
        QCOMPARE(uno("SELECT COUNT(*) FROM AJUSTES WHERE AJUS_STAND = 'R2' AND AJUS_PASADA = 2").toInt(), 1);
        QCOMPARE(a->doc.num_lineas(), 0);
    }

    // Mode "NO" never completes the zone; a stand count adds the stand's uncounted articles at 0.
    void ceros()
    {
        auto a = captura("Z1");
        QVERIFY(linea(*a, "A000002", 3));
        auto g = grabacion_ajuste(a->doc, a->reglas, false, true);
        QVERIFY(g->grabe());
        // In mode NO the step that adds the zeros is not called at all.
        QCOMPARE(g->ceros_llamados(), 0);

        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", "SI");
        // Puts two articles in stand ST9. Just the first is counted below, so A000003 is the one
        // the save has to add.
        for (const char *art : {"A000002", "A000003"})
            env->companySql("UPDATE OR INSERT INTO STANDS (STAND_COD, ARTI_COD, STAND_BODEGA) VALUES ('ST9', ?, '01')",
                            {QString::fromLatin1(art)});
        auto b = captura("ST9");
        QVERIFY(linea(*b, "A000002", 3));
        auto h = grabacion_ajuste(b->doc, b->reglas, true, true);
        QVERIFY(h->grabe());
        QCOMPARE(h->ceros_llamados(), 1);
        const QVariantList cero = dm->Velmora.selectRow(
            "SELECT AJUS_EXNUE, AJUS_EXANT FROM AJUSTES_DETALLE WHERE AJUS_ID = ? AND ARTI_COD = 'A000003'", {h->id()});
        QCOMPARE(cero.value(0).toDouble(), 0.0);
        // The added line records the current stock as its previous quantity. The save is
        // unconfirmed, so the stock read now is still the same.
        QCOMPARE(cero.value(1).toDouble(), saldo("A000003"));
        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", "NO");
    }

    // Two workstations chose the same pass; the second save is refused with the pass message
    // and keeps its document.
    void pasadaTomada()
    {
        // Both captures are opened while pass 0 is free, so neither is warned or moved to another
        // pass.
        auto a = captura("C1", 0);
        auto b = captura("C1", 0);
        QVERIFY(linea(*a, "A000002", 1));
        QVERIFY(linea(*b, "A000002", 2));
        QVERIFY(b->grabe());
        dialogs->clear();
        // The pass is checked again when saving: b has taken it in the meantime, so a is refused
        // even though it was free when a chose it.
        QVERIFY(!a->grabe());
        QVERIFY(dialogs->texts().join("|").contains("Ya existe la pasada 0 para la bodega 01 y la zona/stand C1"));
        // The typed line must survive the refusal, so the user does not lose the count.
        QCOMPARE(a->doc.num_lineas(), 1);
        QCOMPARE(uno("SELECT COUNT(*) FROM AJUSTES WHERE AJUS_STAND = 'C1'").toInt(), 1);
    }

    // A stand count refuses an article of another stand unless the user assigns it.
    void zonaStand()
    {
        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", "SI");
        env->companySql("UPDATE OR INSERT INTO STANDS (STAND_COD, ARTI_COD, STAND_BODEGA) VALUES ('ST1', 'A000006', '01')");
        auto a = captura("ST2");
        dialogs->answers = {DialogService::No};
        QVERIFY(!linea(*a, "A000006", 1));
        // The refused line is still being edited and has to be dropped before the same article is
        // tried again.
        a->lineas.cancele();
        QVERIFY(dialogs->texts().contains("El artículo indicado no pertenece al stand. Asignar?"));
        dialogs->answers = {DialogService::Yes};
        QVERIFY(linea(*a, "A000006", 1));
        // Answering Yes changes the article's stand in STANDS itself from ST1 to ST2, beyond
        // accepting the line.
        QCOMPARE(uno("SELECT STAND_COD FROM STANDS WHERE ARTI_COD = 'A000006' AND STAND_BODEGA = '01'").toString(),
                 QString("ST2"));
        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", "NO");
    }

    // With the next-article proposal on, a new line after the first takes the next article of the
    // zone (group 02: A000001, then A000007).
    void siguienteArticulo()
    {
        // In mode GRUPO the zone is read as a group code, so the "02" given to captura below
        // limits the count to that group.
        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", "GRUPO");
        configure("INVENTARIO", "AJUSTES", "SUGERIR CODIGO DE ARTICULO SIGUIENTE EN AJUSTES DE EXISTENCIAS", "SI");
        auto a = captura("02");
        QVERIFY(a->lineas.inserte());
        QVERIFY(a->lineas.linea.value("ARTI_COD").toString().isEmpty()); // the first line is typed
        QVERIFY(a->lineas.asigne("AJUS_CODBAR", "A000001"));
        QVERIFY(a->lineas.poste());
        // The proposal is worked out when the line is posted and used by the next insert. It jumps
        // from A000001 to A000007 because the articles in between are not in group 02.
        QCOMPARE(a->siguiente, QString("A000007"));
        QVERIFY(a->lineas.inserte());
        QCOMPARE(a->lineas.linea.value("ARTI_COD").toString(), QString("A000007"));
        // An article of another group is refused in this zone.
        a->lineas.cancele();
        QVERIFY(!linea(*a, "A000002", 1));
        QVERIFY(dialogs->texts().contains("El artículo indicado no pertenece al grupo."));
        a->lineas.cancele();
        // Both settings go back, since the tests that follow share this configuration.
        configure("INVENTARIO", "AJUSTES", "SUGERIR CODIGO DE ARTICULO SIGUIENTE EN AJUSTES DE EXISTENCIAS", "NO");
        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", "NO");
    }

    // The view of a saved unconfirmed adjustment: a new line follows the largest item and starts
    // at its stock; confirming it there moves the stock and posts it. F11 refuses an
    // unconfirmed and an annulled adjustment.
    void vista()
    {
        auto a = captura();
        // Seven lines take the items 1 to 7, which is what makes the new line below number 8.
        for (const char *art : {"A000011", "A000012", "A000013", "A000015", "A000016", "A000017", "A000018"})
            QVERIFY(linea(*a, QString::fromLatin1(art), 1));
        auto g = grabacion_ajuste(a->doc, a->reglas, false, true);
        QVERIFY(g->grabe());
        const int id = g->id();

        // The view takes no argument: it opens the adjustment whose id is left in the data module,
        // so this must be set before abra_ajuste.
        fdminv->id_ajuste() = QString::number(id);
        TVistaAjuste v;
        int impresiones = 0;
        // Replaces the printing by a counter, so the save can be checked for printing exactly once
        // without producing a report.
        v.imprimir = [&] { ++impresiones; };
        QCOMPARE(v.abra_ajuste(), TVistaDocumento::Apertura::Abierta);
        QVERIFY(v.editable());
        QVERIFY(v.ver_conteo());
        dialogs->clear();
        // Asking for the accounting of an unconfirmed adjustment gives a message and nothing to
        // show.
        QCOMPARE(v.contabilice(), TVistaDocumento::Contable::Nada);
        QCOMPARE(dialogs->texts(), QStringList{TVistaAjuste::sin_confirmar_rechazo()});

        const double stock = saldo("A000003");
        QVERIFY(v.edicion()->inserte());
        QCOMPARE(v.edicion()->linea.value("AJUS_ITEM").toInt(), 8);
        QVERIFY(v.edicion()->asigne("AJUS_CODBAR", "A000003"));
        // In the view a new line proposes the current stock as its count, so its adjustment starts
        // at 0 and an untouched line would move nothing.
        QCOMPARE(v.edicion()->linea.value("AJUS_EXNUE").toDouble(), stock);
        QCOMPARE(v.edicion()->linea.value("AJUS_EXANT").toDouble(), stock);
        QCOMPARE(v.edicion()->linea.value("AJUSTE").toDouble(), 0.0);
        QVERIFY(v.edicion()->asigne("AJUS_EXNUE", stock + 2));
        v.confirme(false);
        QVERIFY(v.grabe());
        QCOMPARE(impresiones, 1);
        // The count was raised by 2 over the stock, and confirming in the view applies just that
        // difference.
        QCOMPARE(saldo("A000003"), stock + 2);
        // The same document is updated: its seven lines plus the new one, under the same id.
        QCOMPARE(uno("SELECT COUNT(*) FROM AJUSTES_DETALLE WHERE AJUS_ID = ?", {id}).toInt(), 8);
        QVERIFY(uno("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 14 AND ENCO_IDREF = ?", {id}).toInt() > 0);

        env->companySql("UPDATE AJUSTES SET AJUS_ANULADO = 'S' WHERE AJUS_ID = ?", {id});
        QCOMPARE(saldo("A000003"), stock);
        // Set again for the second view, which must read the annulled state from the database and
        // therefore refuse editing.
        fdminv->id_ajuste() = QString::number(id);
        TVistaAjuste anulado;
        QCOMPARE(anulado.abra_ajuste(), TVistaDocumento::Apertura::Abierta);
        QVERIFY(!anulado.editable());
        dialogs->clear();
        QCOMPARE(anulado.contabilice(), TVistaDocumento::Contable::Nada);
        QCOMPARE(dialogs->texts(), QStringList{"El ajuste está anulado."});
    }

    // "F5:Comparar" of the search: no passes, passes that agree, and twelve differing articles
    // on a layout of ten lines a page, which prints on two pages.
    void comparacion()
    {
        TBusquedaAjuste b;
        b.desde = QDate::currentDate().addDays(-1);
        b.hasta = QDate::currentDate();
        // With 3 the search text is taken as the zone, which is how busque finds the counts of one
        // test zone.
        b.buscar_por = 3;
        const auto busque = [&](const QString &zona) {
            b.texto = zona;
            b.busque();
        };
        // A single count is not one of the two passes, so the comparison reports them missing
        // although the zone has a document.
        conteo(3, "K1", {{"A000002", 1}});
        busque("K1");
        dialogs->clear();
        QCOMPARE(b.compare(), TBusquedaAjuste::Comparacion::SinPasadas);
        QCOMPARE(dialogs->texts(), QStringList{"No se encontraron las pasadas 1 y 2 para esta bodega zona/stand. Registre "
                                               "antes los dos ajustes."});
        conteo(0, "K2", {{"A000002", 1}});
        conteo(1, "K2", {{"A000002", 1}});
        busque("K2");
        dialogs->clear();
        QCOMPARE(b.compare(), TBusquedaAjuste::Comparacion::SinDiferencias);
        QCOMPARE(dialogs->texts(), QStringList{"No hay diferencias entre las pasadas 1 y 2 de los ajustes."});

        QList<std::pair<QString, double>> uno_, dos;
        for (int i = 0; i < 12; ++i) {
            // Pads the number to six digits: i = 0 gives A000020 and i = 11 gives A000031.
            const QString art = QStringLiteral("A%1").arg(20 + i, 6, 10, QLatin1Char('0'));
            uno_ << std::pair{art, 1.0};
            dos << std::pair{art, 2.0};
        }
        // Uses prefix CO01 because the print layout changed below belongs to that prefix.
        conteo(0, "K3", uno_, false, "CO01");
        conteo(1, "K3", dos, false, "CO01");
        busque("K3");
        QCOMPARE(b.compare(), TBusquedaAjuste::Comparacion::Imprimir);
        // compare leaves the warehouse, date and zone in the data module, and the report below is
        // built from them.
        QCOMPARE(fdminv->stand_conteo, QString("K3"));
        // Ten lines a page for twelve differing articles makes two pages: ten on the first and two
        // on the second.
        env->companySql("UPDATE FORMATOS SET FORM_NROITEMS = 10, FORM_PAGINAS = 'S' WHERE TIDO_COD = 10 AND PREF_PRE = 'CO01'");
        RecordingCanvas paginas;
        // Takes the place of the preview window and copies the drawn pages. The hook is static and
        // refers to the local paginas, so it is cleared again after printing.
        SistemaReporte::vista_previa = [&](SistemaReporte &, RecordingCanvas &r) { paginas = r; };
        ImprCompAjuste p(dm->Velmora, fdminv->fecha_conteo, fdminv->bodega_conteo, fdminv->stand_conteo);
        p.cargue();
        // Sends the report to the preview, so the hook receives it and no printer is needed.
        p.preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        SistemaReporte::vista_previa = nullptr;
        QCOMPARE(p.paginas(), 2);
        QStringList textos;
        for (const auto &x : paginas.texts()) textos << x.text;
        QVERIFY(textos.contains("COMPARATIVO DE CONTEOS"));
        // A000031 is the last of the twelve articles, so finding it shows that the second page was
        // drawn too.
        QVERIFY(textos.contains("A000031"));
        QVERIFY(p.sistema().titulo_trabajo.startsWith("comparativo Ajustes "));
    }

    // The adjustment's article search: five words at most, a double blank is an empty piece
    // (matching anything), two typed characters never search; the ten arguments run.
    void busquedaArticulos()
    {
        // The result has five pieces; the sixth word is dropped.
        QCOMPARE(TBuscarticulos::palabras("a b c d e f", true), (QStringList{"%a%", "%b%", "%c%", "%d%", "%e%"}));
        // The text is split at each blank, so the double one leaves an empty piece that becomes
        // "%%". Places with no word at all stay as "", which keeps the list at five.
        QCOMPARE(TBuscarticulos::palabras("ref  12", true), (QStringList{"%ref%", "%%", "%12%", "", ""}));
        QVERIFY(!TBuscarticulos::busca_al_digitar("ab"));
        QVERIFY(TBuscarticulos::busca_al_digitar("abc"));
        TBuscarticulos c;
        c.texto = "REF  12";
        c.por_palabras = true;
        QCOMPARE(c.argumentos().size(), 10);
        QCOMPARE(c.argumentos().value(1).toString(), QString("N"));
        ClientDataSet ds;
        c.prepare(ds);
        ds.open();
        // Fetches all rows, so that recordCount covers the whole result.
        ds.fetchAll();
        QVERIFY(ds.recordCount() > 0);
    }
};

// Uses a core application without a graphical interface, so what these tests run must work without
// widgets.
QTEST_GUILESS_MAIN(TstAjuste)
#include "tst_ajuste.moc"
