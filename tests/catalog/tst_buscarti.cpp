// The article search on a real company database: the words and arguments that reach
// consulta_articulos_vtas, what the procedure returns for them (modes, any-word switch, state
// filter), the multi-row selection, the deletion with a related company that cannot be reached,
// and the window's hand-back to its caller.

#include "tests/support/entorno.h"
#include "catalog/buscarti.h"
#include "catalog/dmart.h"
#include "catalog/ui/buscarti.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QtTest>

// Follows an article search from the typed text to the rows and back to the caller. TBuscarti
// turns the text and its flags into ten arguments, CONSULTA_ARTICULOS_VTAS filters and orders by
// them, and TFBuscarti shows the result and returns the chosen code through fields of fdm and
// fdmart. Each part is tested alone first, then the window as a whole. The slots share one
// database holding five known articles, ZB1 to ZB5, and those fdm and fdmart fields, so a slot
// that fills a field or switches a setting has to put it back for the next.
class TstBuscarti : public QObject, public EntornoDemo
{
    Q_OBJECT

    QStringList codigos(const QString &filtro, const QString &cualquiera, int modo, const QStringList &w,
                        const QString &orden = QStringLiteral("CODIGO"))
    {
        QStringList r;
        // The first word is the fourth argument, while words two to five come after the any-word
        // switch and the mode. value() gives an empty string for a missing word, so short lists
        // are allowed. The ZB condition keeps the demo articles out of the expected lists, and
        // orden is joined to the text because a column name cannot be bound as a parameter.
        const auto filas = fdm->Velmora.select(
            QStringLiteral("SELECT CODIGO FROM CONSULTA_ARTICULOS_VTAS(?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "WHERE CODIGO STARTING WITH 'ZB' ORDER BY ") + orden,
            {QStringLiteral("2026/12/17"), filtro, QStringLiteral("INVENTARIO"), w.value(0), cualquiera, modo, w.value(1),
             w.value(2), w.value(3), w.value(4)});
        // Trimmed so that padding from the database does not upset the comparison.
        for (const auto &f : filas) r << f.value(0).toString().trimmed();
        return r;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(5);
        // QFile::copy does not create folders, so the one for company 02 must exist first.
        QVERIFY(QDir().mkpath(env->location() + "/datos/02"));
        // Copied before the session starts and before the ZB articles are added, so company 02
        // does not have them.
        QVERIFY(QFile::copy(env->companyDb("01"), env->companyDb("02")));
        arranque(QStringLiteral("ADMIN"), 0, ModuloArticulos);
        // Five articles, one per state, with words and bar codes the cases below look for.
        const QList<QStringList> filas = {{"ZB1", "TORNILLO ACERO GRANDE", "A", "ZX-100"},
                                          {"ZB2", "TUERCA ACERO", "N", "ZX-200"},
                                          {"ZB3", "TORNILLO BRONCE", "I", "ZX-300"},
                                          {"ZB4", "ARANDELA PLASTICO", "K", "ZX-400"},
                                          {"ZB5", "clavo acero pequeño", "B", "ZX-500"}};
        // Each list holds code, description, state and bar code. The article goes in first, so
        // that the bar code refers to one that exists.
        for (const QStringList &f : filas) {
            env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ESAR_COD, ARTI_UNIDAD) VALUES (?, ?, ?, 'UND')",
                            {f[0], f[1], f[2]});
            env->companySql("INSERT INTO BARRAS_ARTICULO (COBA_COD, ARTI_COD) VALUES (?, ?)", {f[3], f[0]});
        }
    }
    void init()
    {
        dialogs->clear();
        // An answer left in the queue would reply to a question of the next slot.
        dialogs->answers.clear();
    }
    void cleanupTestCase()
    {
        cierre_entorno();
    }

    void words_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("porPalabras");
        QTest::addColumn<QStringList>("esperadas");
        // The text is cut at every blank, so two in a row leave an empty piece: a, nothing, b. It
        // becomes %% and uses up one of the five places.
        QTest::newRow("two blanks") << "a  b" << true << QStringList{"%a%", "%%", "%b%", "", ""};
        // There are five places, so words 6 and 7 are dropped without notice.
        QTest::newRow("seven words") << "1 2 3 4 5 6 7" << true << QStringList{"%1%", "%2%", "%3%", "%4%", "%5%"};
        QTest::newRow("whole text") << "a b" << false << QStringList{"%a b%", "", "", "", ""};
        // No text gives empty strings, unlike the %% of an empty piece between two blanks.
        QTest::newRow("empty") << "" << true << QStringList{"", "", "", "", ""};
    }
    void words()
    {
        QFETCH(QString, texto);
        QFETCH(bool, porPalabras);
        QFETCH(QStringList, esperadas);
        QCOMPARE(TBuscarti::palabras(texto, porPalabras), esperadas);
    }

    void argumentsAndOrder()
    {
        TBuscarti b;
        b.texto = QStringLiteral("tor acero");
        b.cualquier_palabra = false;
        // Indexed by mode: 0 sorts by code, 1 and 2 by description, 3 by reference.
        const QStringList ordenes = {"CODIGO", "DES", "DES", "REF"};
        for (int modo = 0; modo < 4; ++modo) {
            b.modo = modo;
            // Leaves the order column in fdm->orden_articulos, which is shared by all searches.
            b.compone_query();
            QCOMPARE(fdm->orden_articulos, ordenes[modo]);
            // Every article, in the mode's order.
            TBuscarti todos;
            todos.modo = modo;
            // Both flags are needed to list every state; either one alone still hides the inactive
            // articles.
            todos.mostrar_inactivos = todos.mantenimiento = true;
            ClientDataSet ds;
            todos.prepare(ds);
            ds.open();
            // Loads the whole result, so the check of neighbours below covers every row.
            ds.fetchAll();
            QVERIFY(ds.recordCount() > 5);
            const int c = ds.fieldIndex(ordenes[modo]);
            // Compares each row with the one before it. Equal values pass, since descriptions may
            // repeat. QString compares by character code, so upper case must come before lower
            // case in the database order as well.
            for (int r = 1; r < ds.recordCount(); ++r)
                QVERIFY2(ds.rowValue(r - 1, c).toString() <= ds.rowValue(r, c).toString(),
                         qPrintable(ds.rowValue(r - 1, c).toString() + " > " + ds.rowValue(r, c).toString()));
            const QVariantList a = b.argumentos();
            QCOMPARE(a.size(), 10);
            // Positions 3 to 5 are the first word, the any-word switch and the mode; the second
            // word follows at 6. So "tor acero" gives %tor% at 3 and %acero% at 6, with N because
            // every word must match.
            QCOMPARE(a.mid(3, 3), (QVariantList{"%tor%", "N", modo}));
            QCOMPARE(a.value(6).toString(), QStringLiteral("%acero%"));
        }
        // A quote or a semicolon in the text is only a value.
        b.texto = QStringLiteral("x'; DROP TABLE ARTICULO; --");
        // Keeps the text as one piece, blanks included, instead of cutting it into words.
        b.por_palabras = false;
        b.modo = 1;
        ClientDataSet ds;
        b.prepare(ds);
        ds.open();
        QCOMPARE(ds.recordCount(), 0);
        // The table still has its rows, so the DROP in the text was never run.
        QVERIFY(fdm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO").toInt() > 0);
    }

    void stateFilter_data()
    {
        // The flags choose a letter and the letter chooses the rows. S lists all five, C leaves
        // out ZB3 (state I), and N leaves out ZB2 (state N) as well; ZB4 and ZB5 appear under all
        // three.
        QTest::addColumn<bool>("mantenimiento");
        QTest::addColumn<bool>("inactivos");
        QTest::addColumn<bool>("ventas");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("filas");
        QTest::newRow("maintenance, inactive shown") << true << true << false << "S"
                                                     << QStringList{"ZB1", "ZB2", "ZB3", "ZB4", "ZB5"};
        QTest::newRow("maintenance") << true << false << false << "C" << QStringList{"ZB1", "ZB2", "ZB4", "ZB5"};
        QTest::newRow("maintenance ignores sales flag") << true << false << true << "C"
                                                        << QStringList{"ZB1", "ZB2", "ZB4", "ZB5"};
        // Showing inactive articles has no effect outside maintenance: the filter stays at C and
        // ZB3 is missing.
        QTest::newRow("picker") << false << true << false << "C" << QStringList{"ZB1", "ZB2", "ZB4", "ZB5"};
        QTest::newRow("sales line") << false << false << true << "N" << QStringList{"ZB1", "ZB4", "ZB5"};
    }
    void stateFilter()
    {
        QFETCH(bool, mantenimiento);
        QFETCH(bool, inactivos);
        QFETCH(bool, ventas);
        QFETCH(QString, filtro);
        QFETCH(QStringList, filas);
        TBuscarti b;
        b.mantenimiento = mantenimiento;
        b.mostrar_inactivos = inactivos;
        b.ventas = ventas;
        QCOMPARE(b.filtro_estado(), filtro);
        // With no words given the search text excludes nothing, so only the state filter decides
        // which rows remain.
        QCOMPARE(codigos(filtro, "S", 2, {}), filas);
    }

    void modesAndWords_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("cualquiera");
        QTest::addColumn<QStringList>("w");
        QTest::addColumn<QStringList>("filas");
        // ZB1 is the only description with both words; ZB2 has just acero and ZB3 just tornillo.
        QTest::newRow("description, every word") << 1 << "N" << QStringList{"%tornillo%", "%acero%"} << QStringList{"ZB1"};
        // One word is enough here, so only ZB4, which has neither, drops out.
        QTest::newRow("description, any word") << 1 << "S" << QStringList{"%tornillo%", "%acero%"}
                                               << QStringList{"ZB1", "ZB2", "ZB3", "ZB5"};
        QTest::newRow("case does not matter") << 1 << "N" << QStringList{"%ACERO PEQ%"} << QStringList{"ZB5"};
        QTest::newRow("an empty piece matches all") << 1 << "N" << QStringList{"%tuerca%", "%%"} << QStringList{"ZB2"};
        // No code contains acero, so nothing is found although three descriptions do.
        QTest::newRow("code mode ignores the description") << 0 << "N" << QStringList{"%acero%"} << QStringList{};
        QTest::newRow("code") << 0 << "N" << QStringList{"%zb4%"} << QStringList{"ZB4"};
        QTest::newRow("bar code") << 3 << "N" << QStringList{"%x-3%"} << QStringList{"ZB3"};
        // ZX-500 is only a bar code, so mode 2 must look there too.
        QTest::newRow("additional reaches the bar code") << 2 << "N" << QStringList{"%zx-5%"} << QStringList{"ZB5"};
        // Each word may match in a different column: zb in the code and arandela in the
        // description of the same article.
        QTest::newRow("additional, code and description") << 2 << "N" << QStringList{"%zb%", "%arandela%"}
                                                          << QStringList{"ZB4"};
        QTest::newRow("no words") << 1 << "N" << QStringList{} << QStringList{"ZB1", "ZB2", "ZB3", "ZB4", "ZB5"};
    }
    void modesAndWords()
    {
        QFETCH(int, modo);
        QFETCH(QString, cualquiera);
        QFETCH(QStringList, w);
        QFETCH(QStringList, filas);
        // The S filter lets every state through, so a missing row can only be due to mode, switch
        // or words.
        QCOMPARE(codigos("S", cualquiera, modo, w), filas);
    }

    void selectionRowsNumberedFromZero()
    {
        // With nothing selected no number is used up: the result is 0 and id_seleccion stays
        // empty.
        QCOMPARE(TBuscarti::seleccione_varios({}), 0);
        QVERIFY(fdmart->id_seleccion.isEmpty());
        // Given out of code order on purpose, to show that the order of selection is kept.
        const int id = TBuscarti::seleccione_varios({"ZB4", "ZB1", "ZB5"});
        QVERIFY(id > 0);
        QCOMPARE(fdmart->id_seleccion, QString::number(id));
        const auto filas = fdm->Velmora.select(
            "SELECT CONA_ITEM, ARTI_COD, CONA_CODPROV FROM CONSOLIDE_ARTICULOS WHERE CONA_ID = ? ORDER BY CONA_ITEM", {id});
        QCOMPARE(filas.size(), 3);
        const QStringList orden = {"ZB4", "ZB1", "ZB5"};
        // The first row is 0, ZB4, ZB4: items count from 0 and CONA_CODPROV repeats the article
        // code.
        for (int i = 0; i < 3; ++i) QCOMPARE(filas[i], (QVariantList{i, orden[i], orden[i]}));
        // The window slot below expects this field to be empty after "Sel. varios".
        fdmart->id_seleccion.clear();
    }

    void deleteWithOneCompanyMissing()
    {
        // UPDATE OR INSERT works whether or not the demo already has the setting.
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES ('INVENTARIO', 'ARTICULOS', "
                        "'REPLICAR CAMBIOS EN ARTICULOS', 'SI') MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)");
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES ('INVENTARIO', 'ARTICULOS', "
                        "'NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS', 'SYSDBA') "
                        "MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)");
        // Switches off all related companies first, so that only the two set below take part.
        env->companySql("UPDATE REPLICA_COMPANIA SET RPCO_ACTIVA = 'N'");
        // There is no database for 01X under this location, which makes it the company that cannot
        // be reached.
        env->companySql("INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES "
                        "('01X', 'COMPANIA AUSENTE', ?, 'S')", {env->location()});
        env->companySql("UPDATE OR INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_ACTIVA) VALUES "
                        "('02', 'COMPANIA NORTE', ?, 'S') MATCHING (RPCO_COD)", {env->location()});
        // The settings were changed by SQL behind dm's back, so they must be read again before the
        // delete.
        dm->cargue_configuracion();
        // A connection of its own to company 02, to put the article there and later see for itself
        // that it is gone.
        FbConnection otra("otra");
        otra.setDatabase(env->companyDb("02"));
        otra.setUser("SYSDBA");
        otra.connect();
        otra.execute("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('ZB9', 'BORRAR')");
        env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('ZB9', 'BORRAR')");

        TBuscarti b;
        // Queued in advance, because the question is asked inside elimine. No must leave the
        // article in place.
        dialogs->answers = {DialogService::No};
        QCOMPARE(b.elimine("ZB9", "BORRAR"), TBuscarti::Borrado::Cancelado);
        QCOMPARE(dialogs->texts(), QStringList{"Esta seguro de eliminar el artículo BORRAR?"});
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'ZB9'").toInt(), 1);

        dialogs->clear();
        dialogs->answers = {DialogService::Yes};
        // The delete counts as done although one company failed; the failure only adds a message
        // after the question.
        QCOMPARE(b.elimine("ZB9", "BORRAR"), TBuscarti::Borrado::Hecho);
        QCOMPARE(dialogs->texts(), (QStringList{"Esta seguro de eliminar el artículo BORRAR?",
                                                "No se pudo entablar la conexión con COMPANIA AUSENTE"}));
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'ZB9'").toInt(), 0);
        QCOMPARE(otra.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'ZB9'").toInt(), 0);
        otra.disconnect();
        // Only the company that missed the delete keeps a row for the retry.
        const auto cola = fdm->Velmora.select("SELECT RPAE_CIA, RPAE_TIPO, ARTI_COD FROM REPLICA_ARTICULO_ESTADO");
        QCOMPARE(cola.size(), 1);
        QCOMPARE(cola[0], (QVariantList{"01X", "d", "ZB9"}));
        // Empties the queue and then turns replication off, so that later slots start without
        // pending work.
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES ('INVENTARIO', 'ARTICULOS', "
                        "'REPLICAR CAMBIOS EN ARTICULOS', 'NO') MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)");
        dm->cargue_configuracion();
    }

    void windowHandsBackTheChosenCode()
    {
        // Opened on a line's article: the cursor lands on it, "Selecciona" hands it back.
        fdm->articulo_seleccionado = QStringLiteral("ZB4");
        fdm->busqueda_ventas = true;
        // The constructor takes over both fields and clears them, so they must be set before this
        // line.
        auto *w = new TFBuscarti;
        QVERIFY(fdm->articulo_seleccionado.isEmpty());
        QVERIFY(!fdm->busqueda_ventas);
        QCOMPARE(w->codigo_actual(), QStringLiteral("ZB4"));
        QVERIFY(w->boton("Selecciona")->isVisible() || !w->isVisible());
        w->Selecciona();
        // The code goes back in the same field that brought the starting article.
        QCOMPARE(fdm->articulo_seleccionado, QStringLiteral("ZB4"));
        // Otherwise the next window would take ZB4 as its starting article.
        fdm->articulo_seleccionado.clear();

        // A text handed from a sales line is searched at once and cleared.
        fdmart->texto_busqueda = QStringLiteral("plastico");
        auto *v = new TFBuscarti;
        QVERIFY(fdmart->texto_busqueda.isEmpty());
        QCOMPARE(v->texto()->text(), QStringLiteral("plastico"));
        // Only ZB4 has plastico in its description, and the search ran without any key being
        // pressed.
        QCOMPARE(v->CArticulos()->recordCount(), 1);
        // Nothing marked (the cursor alone on the first row): "Sel. varios" closes and hands back nothing.
        QCOMPARE(v->codigo_actual(), v->CArticulos()->rowValue(0, 0).toString());
        v->SelVarios();
        QVERIFY(fdmart->id_seleccion.isEmpty());

        // Two characters wait; the third searches when the timer fires.
        auto *t = new TFBuscarti;
        // The unfiltered count, to show that two characters leave the list as it was.
        const int todas = t->CArticulos()->recordCount();
        t->texto()->setText(QStringLiteral("zb"));
        // Fires the timer's signal by hand, so the test does not wait for it; with a direct
        // connection the call is made at once, before the next line.
        QMetaObject::invokeMethod(t->temporizador(), "timeout", Qt::DirectConnection);
        QCOMPARE(t->CArticulos()->recordCount(), todas);
        t->texto()->setText(QStringLiteral("zb3"));
        QMetaObject::invokeMethod(t->temporizador(), "timeout", Qt::DirectConnection);
        QCOMPARE(t->CArticulos()->recordCount(), 0); // inactive: a picker does not list it
        t->texto()->setText(QStringLiteral("zb1"));
        QMetaObject::invokeMethod(t->temporizador(), "timeout", Qt::DirectConnection);
        QCOMPARE(t->CArticulos()->recordCount(), 1);
        delete t;
    }

    void filterRowNarrowsTheRowsAndKeepsEnter()
    {
        // Makes the window open as a picker, not for maintenance.
        fdm->modo_mantenimiento = false;
        auto *w = new TFBuscarti;
        w->show();
        auto *casilla = w->findChild<QCheckBox *>(QStringLiteral("habilitar_filtros"));
        casilla->setChecked(true);
        QVERIFY(w->grilla()->filtrosVisibles());
        w->grilla()->setFiltro(0, QStringLiteral("ZB4"));
        // The filter narrows the grid's model and not the dataset, whose count is used at the end
        // of this slot.
        QCOMPARE(w->grilla()->model()->rowCount(), 1);
        // Row 0 here is the first row left by the filter. codigo_actual must translate it to the
        // right dataset row, or it would return the first article instead of ZB4.
        w->grilla()->setCurrentIndex(w->grilla()->model()->index(0, 0));
        QCOMPARE(w->codigo_actual(), QStringLiteral("ZB4"));
        // Enter on the grid while the filter row shows chooses nothing.
        w->grilla()->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Sent straight to the grid and handled before the call returns, so the next line already
        // sees its effect.
        QApplication::sendEvent(w->grilla(), &enter);
        QVERIFY(fdm->articulo_seleccionado.isEmpty());
        // A new search keeps the filter; unticking the box shows every row again.
        w->Buscar();
        QCOMPARE(w->grilla()->model()->rowCount(), 1);
        casilla->setChecked(false);
        // Without the filter the grid shows as many rows as the dataset holds.
        QCOMPARE(w->grilla()->model()->rowCount(), w->CArticulos()->recordCount());
        delete w;
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated .moc has to be included
// here, after the class.
QTEST_MAIN(TstBuscarti)
#include "tst_buscarti.moc"
