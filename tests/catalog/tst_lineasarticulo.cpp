// The side windows of an article and the article lists: alert lines numbered after the highest,
// refused without option 0; the article itself refused as its own equivalence; kitchen times
// with an emptied queue stored as null, operators numbered after the highest with state 'S';
// the lists' range load and the adding of one article to several lists.

#include "tests/support/entorno.h"
#include "catalog/lineasarticulo.h"
#include "catalog/docsarti.h"
#include "catalog/listart.h"
#include "catalog/ui/docsarti.h"
#include "catalog/ui/lineasarticulo.h"
#include "catalog/ui/listart.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "shell/documentosadjuntos.h"

#include <QDir>
#include <QFile>

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

// Most windows here take their article from fdm->articulo_precios when they are built. Some tests
// check that it is emptied at once, so it is set again before each new window, even for the same
// article. Saving is a separate step: rows live in the dataset until grabe(), and the assertions
// then read the database directly.
class TstLineasArticulo : public QObject
{
    Q_OBJECT
    EntornoDemo e;
    QVariant uno(const QString &sql, const QVariantList &v = {}) { return fdm->Velmora.scalar(sql, v); }

    // A new row of the grid with its values, posted.
    static void fila(CatalogoGrilla &c, const QVariantMap &valores)
    {
        // nuevo() comes first because it numbers the row and fills its defaults, which the tests
        // check after this helper has added its own values.
        c.nuevo();
        ClientDataSet &ds = c.ds();
        // A failing QVERIFY returns from this helper only. The test is marked as failed, but the
        // caller goes on with its next line.
        QVERIFY(ds.edit());
        // QVariantMap iterates in key order, so the fields are set alphabetically and not in the
        // order the caller wrote them.
        for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) ds.setValue(it.key(), it.value());
        QVERIFY(ds.post());
    }

private slots:
    void initTestCase() { e.abra_entorno(5); }
    void cleanupTestCase() { e.cierre_entorno(); }
    // Every test starts as administrator with no messages recorded. The alert test changes both
    // the flag and the user, and later tests rely on this reset.
    void init()
    {
        e.limpie_dialogos();
        principal->es_administrador = true;
        fdm->usuario = QStringLiteral("ADMIN");
    }

    void alertLinesFollowTheHighestAndNeedOptionZero()
    {
        e.env->companySql("DELETE FROM ARTICULO_ALERTAS WHERE ARTI_COD = 'A000002'");
        // A single stored row with number 7 tells the two ways of numbering apart: after the
        // highest comes 8, while a count of rows would give 2.
        e.env->companySql("INSERT INTO ARTICULO_ALERTAS (ARTI_COD, ARTI_ITEM, ARAL_MENSAJE) VALUES ('A000002', 7, 'SIETE')");
        fdm->articulo_precios = QStringLiteral("A000002");
        Tfalertas w;
        QVERIFY(fdm->articulo_precios.isEmpty());
        QCOMPARE(w.articulo(), QStringLiteral("A000002"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Alertas artículo"));
        fila(w.core(), {{"ARAL_MENSAJE", "OCHO"}, {"ARAL_FECHAINI", QDate(2026, 1, 1)}, {"ARAL_FECHAFIN", QDate(2026, 12, 31)}});
        fila(w.core(), {{"ARAL_MENSAJE", "NUEVE"}});
        // The second new row gets 9 while 8 is still unsaved, so the number is taken from the rows
        // in the dataset and not from the table.
        QCOMPARE(w.core().ds().value("ARTI_ITEM").toInt(), 9);

        // The user of the opening signs the new lines. Without option 0 of the module: the message, nothing stored, the window keeps its lines.
        principal->es_administrador = false;
        fdm->usuario = QStringLiteral("VENDEDOR");
        // With the administrator flag off the right has to come from this table, so any row that
        // would grant option 0 to the user is removed.
        e.env->companySql("DELETE FROM ACCESO_USUARIO WHERE USER_COD = 'VENDEDOR' AND ACUS_MODULO = 'INVENTARIO' AND ACUS_OPCION = 0");
        w.Grabar();
        QCOMPARE(e.dialogs->texts(), QStringList{"Acceso no permitido. NO se grabarán los cambios."});
        QCOMPARE(uno("SELECT COUNT(*) FROM ARTICULO_ALERTAS WHERE ARTI_COD = 'A000002'").toInt(), 1);
        QVERIFY(w.core().pendiente());

        principal->es_administrador = true;
        QVERIFY(w.core().grabe());
        QCOMPARE(fdm->Velmora.select("SELECT ARTI_ITEM, ARAL_MENSAJE, ARAL_USUARIO FROM ARTICULO_ALERTAS WHERE ARTI_COD = 'A000002' "
                                     "ORDER BY ARTI_ITEM"),
                 (QList<QVariantList>{{7, "SIETE", QVariant()}, {8, "OCHO", "ADMIN"}, {9, "NUEVE", "ADMIN"}}));
    }

    void equivalences()
    {
        e.env->companySql("DELETE FROM ARTICULO_EQUIVALENCIA");
        fdm->articulo_precios = QStringLiteral("A000001");
        {
            // No equivalences yet: one empty line numbered 1; leaving it stores nothing.
            Tfequivaleart w;
            // An article without equivalences opens on a ready line instead of an empty grid.
            // grabe() drops that line because it has no code, and still reports success.
            QCOMPARE(w.core().ds().recordCount(), 1);
            QCOMPARE(w.core().ds().value("AREQ_ITEM").toInt(), 1);
            QVERIFY(w.core().grabe());
            QCOMPARE(uno("SELECT COUNT(*) FROM ARTICULO_EQUIVALENCIA").toInt(), 0);
        }
        // The first window consumed the hand-over, so the article is named again for the second.
        fdm->articulo_precios = QStringLiteral("A000001");
        Tfequivaleart w;
        // The article itself: refused with its message, the code emptied.
        w.tome_articulo(QStringLiteral("A000001"));
        QTRY_COMPARE(e.dialogs->texts(), QStringList{"El código equivalente no puede ser igual al artículo."});
        QVERIFY(w.core().ds().value("AREQ_EQUIVALE").isNull());
        w.tome_articulo(QStringLiteral("A000003"));
        w.tome_articulo(QStringLiteral("A000004"));
        QVERIFY(w.core().grabe());
        QCOMPARE(fdm->Velmora.select("SELECT AREQ_ITEM, AREQ_EQUIVALE FROM ARTICULO_EQUIVALENCIA WHERE ARTI_COD = 'A000001' "
                                     "ORDER BY AREQ_ITEM"),
                 (QList<QVariantList>{{1, "A000003"}, {2, "A000004"}}));
    }

    // The description column of the equivalences: on every line, after a typed code, never a change.
    void equivalencesShowEveryDescription()
    {
        e.env->companySql("DELETE FROM ARTICULO_EQUIVALENCIA");
        e.env->companySql("INSERT INTO ARTICULO_EQUIVALENCIA (ARTI_COD, AREQ_ITEM, AREQ_EQUIVALE) VALUES ('A000001', 1, 'A000003')");
        e.env->companySql("INSERT INTO ARTICULO_EQUIVALENCIA (ARTI_COD, AREQ_ITEM, AREQ_EQUIVALE) VALUES ('A000001', 2, 'A000004')");
        const auto des = [this](const char *c) { return uno("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = ?", {QLatin1String(c)}).toString().trimmed(); };
        // The comparison below proves something only if the two descriptions differ; with equal
        // ones, a column repeating one text on every line would pass.
        QVERIFY(!des("A000003").isEmpty() && des("A000003") != des("A000004"));
        // Reads what the grid shows, description by code, so the checks do not depend on the order
        // of the lines.
        const auto descripciones = [](QTableView *g) {
            QMap<QString, QString> m;
            for (int r = 0; r < g->model()->rowCount(); ++r)
                m.insert(g->model()->index(r, 1).data().toString().trimmed(), g->model()->index(r, 2).data().toString().trimmed());
            return m;
        };
        {
            fdm->articulo_precios = QStringLiteral("A000001");
            Tfequivaleart w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTableView *g = w.grilla();
            QCOMPARE(g->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
            QCOMPARE(descripciones(g), (QMap<QString, QString>{{"A000003", des("A000003")}, {"A000004", des("A000004")}}));
            QVERIFY(!(g->model()->index(0, 2).flags() & Qt::ItemIsEditable));
            // Opening and moving over the lines leaves nothing to store; Esc asks nothing.
            g->setCurrentIndex(g->model()->index(1, 1));
            QVERIFY(!w.core().pendiente());
            // The description is a looked-up column. If filling it counted as an edit, merely
            // opening the window would leave changes and Escape would ask about them.
            QCOMPARE(w.core().ds().changeCount(), 0);
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(e.dialogs->texts().isEmpty());
        }
        // The window is gone by now, so this also covers anything it might have written while
        // closing.
        QCOMPARE(fdm->Velmora.select("SELECT AREQ_ITEM, AREQ_EQUIVALE FROM ARTICULO_EQUIVALENCIA WHERE ARTI_COD = 'A000001' ORDER BY 1"),
                 (QList<QVariantList>{{1, "A000003"}, {2, "A000004"}}));

        // A code typed over the second line shows its description at once; F2 writes just that line.
        fdm->articulo_precios = QStringLiteral("A000001");
        Tfequivaleart w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView *g = w.grilla();
        int fila = -1;
        // The line is found by its code, because the order in the grid is not what is being
        // tested.
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, 1).data().toString().trimmed() == "A000004") fila = r;
        QVERIFY(fila >= 0);
        // Goes through the model, as an edited cell does, so the description has to follow the new
        // code before anything is saved.
        QVERIFY(g->model()->setData(g->model()->index(fila, 1), QStringLiteral("A000005")));
        QCOMPARE(g->model()->index(fila, 2).data().toString().trimmed(), des("A000005"));
        QCOMPARE(descripciones(g).value("A000003"), des("A000003"));
        // One change, not two: the new description on the same line adds nothing to the count.
        QCOMPARE(w.core().ds().changeCount(), 1);
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(e.dialogs->texts().isEmpty());
        QCOMPARE(fdm->Velmora.select("SELECT AREQ_ITEM, AREQ_EQUIVALE FROM ARTICULO_EQUIVALENCIA WHERE ARTI_COD = 'A000001' ORDER BY 1"),
                 (QList<QVariantList>{{1, "A000003"}, {2, "A000005"}}));
    }

    void kitchenTimes_data()
    {
        QTest::addColumn<QString>("fijo");
        QTest::addColumn<QString>("operario");
        QTest::addColumn<QString>("cola");
        QTest::addColumn<bool>("grabado");
        QTest::addColumn<QVariantList>("esperado"); // TIEMPOF, TIEMPOO, COLAC after a stored 5, 6, 3
        QTest::newRow("only the queue") << "" << "" << "4" << true << QVariantList{5.0, 6.0, 4};
        // A blank time keeps the stored one, so 5 stays, but a blank queue is stored as null as
        // soon as another field is filled in.
        QTest::newRow("queue emptied") << "" << "2" << "" << true << QVariantList{5.0, 2.0, QVariant()};
        // With all three blank nothing is written, and the queue keeps its 3 instead of becoming
        // null as in the row above.
        QTest::newRow("nothing typed") << "" << "" << "" << true << QVariantList{5.0, 6.0, 3};
        // One bad field refuses the whole entry: the valid queue 1 is not stored either.
        QTest::newRow("letters") << "x" << "" << "1" << false << QVariantList{5.0, 6.0, 3};
        // The separator comes from the locale, so the text is a proper number there and is refused
        // for not being whole, not for being unreadable.
        QTest::newRow("decimal queue") << "" << "" << "1" + QLocale().decimalPoint() + "5" << false << QVariantList{5.0, 6.0, 3};
    }
    void kitchenTimes()
    {
        QFETCH(QString, fijo);
        QFETCH(QString, operario);
        QFETCH(QString, cola);
        QFETCH(bool, grabado);
        QFETCH(QVariantList, esperado);
        // Each data row starts again from 5, 6, 3, so a value kept can be told from a value
        // written and the rows do not depend on each other.
        e.env->companySql("UPDATE ARTICULO SET ARTI_TIEMPOF = 5, ARTI_TIEMPOO = 6, ARTI_COLAC = 3 WHERE ARTI_COD = 'A000003'");
        QCOMPARE(LineasArticulo::grabe_tiempos("A000003", {fijo, operario, cola}), grabado);
        // Exactly one message for a refusal and none for a save, even when several fields are
        // blank.
        QCOMPARE(e.dialogs->texts().size(), grabado ? 0 : 1);
        const QVariantList r = fdm->Velmora.select("SELECT ARTI_TIEMPOF, ARTI_TIEMPOO, ARTI_COLAC FROM ARTICULO WHERE ARTI_COD = 'A000003'").value(0);
        QCOMPARE(r.value(0).toDouble(), esperado[0].toDouble());
        QCOMPARE(r.value(1).toDouble(), esperado[1].toDouble());
        QCOMPARE(r.value(2), esperado[2]);
    }

    void kitchenWindowShowsZeroForAnEmptyTime()
    {
        // One null time, one filled time and a null queue: the null time is shown as 0, but the
        // null queue as empty text, so an unset queue does not look like queue 0.
        e.env->companySql("UPDATE ARTICULO SET ARTI_TIEMPOF = NULL, ARTI_TIEMPOO = 7, ARTI_COLAC = NULL WHERE ARTI_COD = 'A000004'");
        fdm->articulo_precios = QStringLiteral("A000004");
        fdm->reabrir_articulo = true;
        {
            Tfarticulococi w;
            // The flag is cleared while the window is open and set again by the time it is gone,
            // which is why the check at the end stands outside the block.
            QVERIFY(!fdm->reabrir_articulo);
            QCOMPARE(w.fijo()->text(), QStringLiteral("0"));
            QCOMPARE(w.operario()->text(), QStringLiteral("7"));
            QCOMPARE(w.cola()->text(), QString());
            // A new minimums line takes the article.
            w.core().nuevo();
            QCOMPARE(w.core().ds().text("ARMN_ARTICULO"), QStringLiteral("A000004"));
            // Discards the trial line, so the window closes with no change pending.
            w.core().cancele();
        }
        QVERIFY(fdm->reabrir_articulo);
    }

    void operatorsAndFunctionsFollowTheHighestCode()
    {
        e.env->companySql("DELETE FROM COCINA_OPERARIOS");
        for (int i : {1, 2, 3, 4, 5})
            e.env->companySql("INSERT INTO COCINA_OPERARIOS (COOP_ID, COOP_NOMBRE) VALUES (?, ?)", {i, QStringLiteral("OP%1").arg(i)});
        e.env->companySql("DELETE FROM COCINA_OPERARIOS WHERE COOP_ID = 2"); // four rows, highest 5
        Tfcocineros w;
        // With four rows and 5 as the highest, numbering by count would give 5 again and collide;
        // the new operator has to get 6.
        fila(w.core(), {{"COOP_NOMBRE", "NUEVO"}});
        QCOMPARE(w.core().ds().value("COOP_ID").toInt(), 6);
        QCOMPARE(w.core().ds().text("COOP_ACTIVO"), QStringLiteral("S"));
        w.core().nuevo(); // left without name: dropped
        QVERIFY(w.core().grabe());
        QCOMPARE(fdm->Velmora.select("SELECT COOP_ID, COOP_ACTIVO FROM COCINA_OPERARIOS WHERE COOP_ID > 5"),
                 (QList<QVariantList>{{6, "S"}}));

        // Functions: after the stored ones, in every opening.
        for (int vez = 0; vez < 2; ++vez) {
            Tfcocinafunc f;
            // Read after the window opens and before the row is added, so the second pass includes
            // the function stored by the first. On an empty table MAX is null, toInt() makes it 0,
            // and the first function would get 1.
            const int mayor = uno("SELECT MAX(COFU_ID) FROM COCINA_FUNCIONES").toInt();
            fila(f.core(), {{"COFU_NOMBRE", QStringLiteral("FUNCION %1").arg(vez)}});
            QCOMPARE(f.core().ds().value("COFU_ID").toInt(), mayor + 1);
            QVERIFY(f.core().grabe());
        }
    }

    void listRange_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("grupoDesde");
        QTest::addColumn<QStringList>("articulos");
        // A lone lower bound selects that one article; it does not run on to the end.
        QTest::newRow("only from") << "A000002" << "" << "" << QStringList{"A000002"};
        QTest::newRow("a range") << "A000002" << "A000004" << "" << QStringList{"A000002", "A000003", "A000004"};
        // For groups a lone lower bound adds nothing, unlike the single article above, so the list
        // should keep just the line it had.
        QTest::newRow("group from only") << "" << "" << "0" << QStringList{};
    }
    void listRange()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QString, grupoDesde);
        QFETCH(QStringList, articulos);
        // Only the lists are deleted here. The test relies on their lines going with them, or the
        // articles of one data row would still be there in the next.
        e.env->companySql("DELETE FROM LISTA_ARTICULOS");
        e.env->companySql("INSERT INTO LISTA_ARTICULOS (LIAR_ID, LIAR_NOMBRE) VALUES (1, 'UNO')");
        // A000003 is in the list beforehand. In the range from A000002 to A000004 it must be
        // skipped, since the expected list holds it once; in the other cases it must survive.
        e.env->companySql("INSERT INTO LISTA_ARTICULOS_DET (LIAR_ID, ARTI_COD) VALUES (1, 'A000003')");
        TListart l;
        l.lea();
        // The range goes to the current list, so list 1 is made current first.
        QVERIFY(l.listas().ds().locate("LIAR_ID", 1));
        l.agregue_rango({desde, hasta, grupoDesde, QString(), {}, {}, {}, {}});
        QVERIFY(l.nucleo().grabe());
        QStringList esperado = articulos;
        if (!esperado.contains("A000003")) esperado << "A000003";
        esperado.sort();
        QStringList hay;
        for (const QVariantList &f : fdm->Velmora.select("SELECT ARTI_COD FROM LISTA_ARTICULOS_DET WHERE LIAR_ID = 1 ORDER BY ARTI_COD"))
            hay << f.value(0).toString();
        QCOMPARE(hay, esperado);
    }

    void listWithoutCodeIsDroppedAndTheWindowAddsTheSearchArticle()
    {
        e.env->companySql("DELETE FROM LISTA_ARTICULOS");
        Tflistart w;
        w.core().nuevo(); // no code: dropped on save
        fila(w.core(), {{"LIAR_ID", 7}, {"LIAR_NOMBRE", "SIETE"}});
        // The article goes to the list just added, though that list is not stored yet. Its
        // description must show at once, and the comparison below takes the first 60 characters of
        // it.
        w.nuevo_articulo("A000001");
        {
            auto *g = w.findChild<QTableView *>(QStringLiteral("articulos"));
            QVERIFY(g);
            QCOMPARE(g->model()->index(g->model()->rowCount() - 1, 2).data().toString().trimmed(),
                     uno("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000001'").toString().trimmed().left(60));
        }
        w.nuevo_articulo("A000001"); // twice: refused, the window keeps the changes
        QVERIFY(!w.listart().nucleo().grabe());
        QVERIFY(!e.dialogs->texts().isEmpty());
        // The refused save leaves nothing behind: list 7 was valid by itself, yet it is not stored
        // while its lines repeat an article.
        QCOMPARE(uno("SELECT COUNT(*) FROM LISTA_ARTICULOS").toInt(), 0);
        ClientDataSet &d = w.listart().articulos().ds();
        // Record numbers start at 0, so this is the last line, the repeated one. Removing it is
        // enough for the same pending changes to be saved.
        d.setRecNo(d.recordCount() - 1);
        QVERIFY(d.remove());
        QVERIFY(w.listart().nucleo().grabe());
        QCOMPARE(fdm->Velmora.select("SELECT L.LIAR_ID, L.LIAR_NOMBRE, D.ARTI_COD FROM LISTA_ARTICULOS L JOIN LISTA_ARTICULOS_DET D "
                                     "ON D.LIAR_ID = L.LIAR_ID"),
                 (QList<QVariantList>{{7, "SIETE", "A000001"}}));
    }

    void articleDocuments()
    {
        const QString archivo = e.env->root() + "/ficha.pdf";
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 ficha\n%%EOF\n");
        f.close();
        for (const char *titulo : {"FICHA TECNICA", "CERTIFICADO", "GARANTIA"}) {
            // Every new document takes the article and empties the hand-over, so it is set again
            // in each pass. The items 1, 2 and 3 come from numbering each one after those already
            // stored.
            fdm->articulo_precios = QStringLiteral("A000002");
            NuevoDocumentoAdjunto n(DocsArticulo::definicion());
            QVERIFY(fdm->articulo_precios.isEmpty());
            QVERIFY(n.cargue(archivo));
            QVERIFY(n.grabe(QLatin1String(titulo)));
        }
        QCOMPARE(fdm->Velmora.select("SELECT ARDO_ITEM, ARDO_NOMBRE FROM ARTICULO_DOCUMENTOS WHERE ARTI_COD = 'A000002' ORDER BY 1"),
                 (QList<QVariantList>{{1, "FICHA TECNICA"}, {2, "CERTIFICADO"}, {3, "GARANTIA"}}));
        fdm->articulo_precios = QStringLiteral("A000002");
        {
            DocumentosAdjuntos d(DocsArticulo::definicion());
            d.lea();
            QCOMPARE(d.ds().recordCount(), 3);
            // Moving through the three leaves one copy, the current row's.
            for (int i = 0; i < 3; ++i) {
                d.ds().setRecNo(i);
                QVERIFY(!d.muestre().isEmpty());
                // The copy is named after the article and the item, so record i, counted from 0,
                // gives item i + 1: record 0 is pdfA0000021.pdf. The list has a single entry in
                // each pass because the copy of the row before is removed.
                QCOMPARE(QDir(e.env->appDir()).entryList({"pdfA000002*.pdf"}, QDir::Files), QStringList{QStringLiteral("pdfA000002%1.pdf").arg(i + 1)});
            }
            // Deleting needs right 1 of "FACTURACION" and asks with the title.
            e.dialogs->answers = {DialogService::Yes};
            QVERIFY(d.borre());
            QCOMPARE(e.dialogs->shown.last().text, QStringLiteral("Desea borrar definitivamente el documento GARANTIA?"));
            QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO_DOCUMENTOS WHERE ARTI_COD = 'A000002'").toInt(), 2);
        }
        // After the delete and the end of the list object no temporary copy of a document is left
        // in the application folder.
        QCOMPARE(QDir(e.env->appDir()).entryList({"pdfA000002*.pdf"}, QDir::Files), QStringList());
        // A title longer than the column is refused, never cut: the row waits with its file.
        fdm->articulo_precios = QStringLiteral("A000002");
        NuevoDocumentoAdjunto n(DocsArticulo::definicion());
        QVERIFY(n.cargue(archivo));
        // The delete question was recorded as well, so the dialogs are cleared to make the count
        // of 1 below stand for the refusal alone.
        e.limpie_dialogos();
        QVERIFY(!n.grabe(QString(256, QLatin1Char('X'))));
        QCOMPARE(e.dialogs->texts().size(), 1);
        // The same object is used without loading the file again, which shows that the refused
        // attempt kept it.
        QVERIFY(n.grabe(QStringLiteral("MANUAL")));
        QCOMPARE(fdm->Velmora.scalar("SELECT ARDO_ITEM FROM ARTICULO_DOCUMENTOS WHERE ARDO_NOMBRE = 'MANUAL'").toInt(), 3); // after the highest left
    }

    void typingOnTheLineNumberWritesTheCode()
    {
        // The cursor on the read-only "#" of a new line: what is typed lands in the code column.
        e.env->companySql("DELETE FROM ARTICULO_EQUIVALENCIA");
        fdm->articulo_precios = QStringLiteral("A000001");
        Tfequivaleart w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView *g = w.grilla();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 0));
        // Polled, because the move from the number to the code column may come only after the
        // event loop has run.
        QTRY_COMPARE(g->currentIndex().column(), 1);
        // The focus is looked up again for every character: the first key can open a cell editor,
        // which then takes the focus from the grid and has to receive the rest.
        for (const QChar c : QStringLiteral("A000003")) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(w.core().ds().value("AREQ_EQUIVALE").toString(), QStringLiteral("A000003"));
        QCOMPARE(w.core().ds().value("AREQ_ITEM").toInt(), 1);
    }

    void documentListKeepsItsRowWhenActivatedAgain()
    {
        e.env->companySql("DELETE FROM ARTICULO_DOCUMENTOS WHERE ARTI_COD = 'A000005'");
        for (int i : {1, 2, 3})
            e.env->companySql("INSERT INTO ARTICULO_DOCUMENTOS (ARTI_COD, ARDO_ITEM, ARDO_NOMBRE) VALUES ('A000005', ?, ?)",
                              {i, QStringLiteral("DOC %1").arg(i)});
        fdm->articulo_precios = QStringLiteral("A000005");
        Tfdocsarti w;
        QCOMPARE(w.grilla()->currentIndex().row(), 0);
        w.grilla()->setCurrentIndex(w.grilla()->model()->index(2, 1));
        QEvent activa(QEvent::WindowActivate);
        // The event is sent straight to the window, so the reload does not depend on the window
        // manager really switching windows. The row chosen before must survive it.
        QCoreApplication::sendEvent(&w, &activa);
        QCOMPARE(w.grilla()->currentIndex().row(), 2);
        QCOMPARE(w.core().ds().value("ARDO_NOMBRE").toString(), QStringLiteral("DOC 3"));
        // The current document deleted elsewhere: back to the first.
        e.env->companySql("DELETE FROM ARTICULO_DOCUMENTOS WHERE ARTI_COD = 'A000005' AND ARDO_ITEM = 3");
        // The reload no longer finds item 3, so there is no row to return to and the cursor falls
        // back to row 0.
        QCoreApplication::sendEvent(&w, &activa);
        QCOMPARE(w.grilla()->currentIndex().row(), 0);

        // The new-document form: Enter in the title moves on to the file button.
        fdm->articulo_precios = QStringLiteral("A000005");
        Tfnvodocarti n;
        n.show();
        QVERIFY(QTest::qWaitForWindowExposed(&n));
        // A widget gets keyboard focus only in the active window, and activation is asynchronous,
        // hence the polled focus check before Enter is sent.
        n.activateWindow();
        n.titulo()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(n.titulo()));
        QTest::keyClick(n.titulo(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), n.findChild<QWidget *>(QStringLiteral("Archivo")));
    }

    void oneArticleToSeveralLists()
    {
        e.env->companySql("DELETE FROM LISTA_ARTICULOS");
        for (int i : {1, 2, 3}) e.env->companySql("INSERT INTO LISTA_ARTICULOS (LIAR_ID, LIAR_NOMBRE) VALUES (?, ?)", {i, QStringLiteral("L%1").arg(i)});
        e.env->companySql("INSERT INTO LISTA_ARTICULOS_DET (LIAR_ID, ARTI_COD) VALUES (2, 'A000005')");
        // An empty choice gives -1 and a message, which keeps it apart from 0, the count when no
        // list needed the article.
        QCOMPARE(TListart::agregue_a_listas("A000005", {}), -1);
        QCOMPARE(e.dialogs->texts(), QStringList{"Debe seleccionar por lo menos una lista"});
        // List 2 already has the article, so it is skipped without failing the others: the result
        // is 2 added, while the table then holds 3.
        QCOMPARE(TListart::agregue_a_listas("A000005", {1, 2, 3}), 2);
        QCOMPARE(uno("SELECT COUNT(*) FROM LISTA_ARTICULOS_DET WHERE ARTI_COD = 'A000005'").toInt(), 3);

        // The window of the article search: its article, not cleared.
        fdm->articulo_seleccionado = QStringLiteral("A000004");
        Tflistartmas w;
        QCOMPARE(w.articulo(), QStringLiteral("A000004"));
        QCOMPARE(fdm->articulo_seleccionado, QStringLiteral("A000004"));
        w.grilla()->selectRow(0);
        // The second selectRow() adds to the selection instead of replacing it, as the stored
        // lists 1 and 3 confirm. List 2 in between stays without the article.
        w.grilla()->selectRow(2);
        w.Agregar();
        QCOMPARE(fdm->Velmora.select("SELECT LIAR_ID FROM LISTA_ARTICULOS_DET WHERE ARTI_COD = 'A000004' ORDER BY LIAR_ID"),
                 (QList<QVariantList>{{1}, {3}}));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class; without it the test would not link.
QTEST_MAIN(TstLineasArticulo)
#include "tst_lineasarticulo.moc"
