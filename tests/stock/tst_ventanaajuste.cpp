// The adjustment windows offscreen on the demo company: the capture's zone label per count mode,
// a blind count without previous stock or adjustment, the header fields an adjustment has not,
// and the view of a saved adjustment: a confirmed one read-only and printing with F2, the count
// columns hidden from a user without option 43; the automatic search of the article search.

#include "tests/support/entorno.h"
#include "platform/dbgrid.h"
#include "shell/principal.h"
#include "stock/ui/ajustes.h"
#include "stock/ui/buscarticulos.h"
#include "stock/ui/edtajuste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QMenu>
#include <QtTest>
#include <memory>

// Drives the stock windows against one demo database that stays open for the whole run, so rows
// and settings written by one test are still there for the next. A test first writes its
// configuration and rows, then sets the shared fields that tell a window what to open, and only
// then builds the window. It reads the result through the window's accessors and grid model. Tests
// that change settings or the administrator flag put them back at the end, because later tests
// rely on them.
class TstVentanaAjuste : public QObject, public EntornoDemo
{
    Q_OBJECT

    int ajuste(const char *noajustar)
    {
        const int id = dm->Velmora.scalar("SELECT ID FROM CAMBIE_ID_AJUSTEINV").toInt();
        // The number is "8" followed by the id padded to five digits: id 42 gives "800042".
        // Adjustments made by this helper therefore differ in number as long as their ids differ.
        env->companySql("INSERT INTO AJUSTES (AJUS_ID, PREF_PRE, AJUS_NUMERO, BODE_COD, AJUS_FECHA, AJUS_NOAJUSTAR, AJUS_PASADA) "
                        "VALUES (?, '0000', ?, '01', ?, ?, 3)",
                        {id, QStringLiteral("8%1").arg(id, 5, 10, QLatin1Char('0')), dm->hoy(), QString::fromLatin1(noajustar)});
        // The count of 2 is in dozens (factor 12) while the previous stock of 3 is in single
        // units, so the difference is 2 x 12 - 3 = 21, the figure vistaConfirmada looks for. The
        // line is item 7, and the lot test adds items 8 and 9 after it.
        env->companySql("INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, AJUS_UNIDAD, AJUS_FACTOR, "
                        "ARTI_COD, AJUS_CODBAR) VALUES (?, 7, '01', 3, 2, 'DOC', 12, 'A000005', 'A000005')",
                        {id});
        return id;
    }

private slots:
    void initTestCase() { abra_entorno(10, true); }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void captura_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<bool>("visible");
        QTest::newRow("free zone, previous stock shown") << "NO" << "SI" << "Zona:" << true;
        QTest::newRow("stand, blind count") << "SI" << "NO" << "Stand:" << false;
        QTest::newRow("subgroup") << "SUBGRUPO" << "SI" << "SubGrupo:" << true;
    }
    void captura()
    {
        QFETCH(QString, modo);
        QFETCH(QString, anterior);
        // Both settings are written before the window is built, as the label and columns are
        // checked with no refresh in between.
        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", modo);
        configure("INVENTARIO", "AJUSTES", "VER EXISTENCIA ANTERIOR AL HACER AJUSTES DE INVENTARIO", anterior);
        Tfajustes w;
        w.show();
        QVERIFY(!w.cerrando());
        QTEST(w.rotulo_zona()->text(), "rotulo");
        QFETCH(bool, visible);
        // columna gives a negative index for a column the grid lacks. The difference has to go
        // together with the previous stock, since with the count in view it would let the user
        // work that stock out.
        QCOMPARE(w.columna("AJUS_EXANT") >= 0, visible);
        QCOMPARE(w.columna("AJUSTE") >= 0, visible);
        QVERIFY(w.columna("AJUS_EXNUE") >= 0);
        QCOMPARE(w.grilla()->property("nombre_archivo").toString(), QString("Ajuste Exis"));
        QStringList menu;
        for (QAction *a : w.grilla()->popup()->actions()) menu << a->text();
        QCOMPARE(menu, (QStringList{"&Copiar", "&Pegar", "&Borrar", "Se&lecccionar todo", "&Imprimir",
                                    QString::fromUtf8("&Guardar selección")}));
        // No third party, taxes or reference on an adjustment.
        QVERIFY(!w.findChild<QLineEdit *>("nomTercero")->isVisible());
        // Under the lines only the description, "Ref:" and "Obs:": no line warehouse nor last purchase.
        int bodegas = 0;
        // isVisibleTo asks whether a label would show if the window did, so a label hidden on its
        // own is told apart from one in a window not yet on screen.
        for (QLabel *l : w.findChildren<QLabel *>()) {
            if (l->text() == "Ult.Compra:") QVERIFY(!l->isVisibleTo(&w));
            if (l->text() == "Bodega:" && l->isVisibleTo(&w)) ++bodegas;
        }
        QCOMPARE(bodegas, 1); // the header's
        // Passes both when the window has no such box and when it has one but hides it.
        for (QCheckBox *c : w.findChildren<QCheckBox *>()) QVERIFY(c->text() != "Imptos incluídos" || !c->isVisible());
        QCOMPARE(w.pasada()->currentText(), QString("Unica"));
        QVERIFY(w.sin_confirmar()->isChecked() && w.sin_confirmar()->isEnabled());
        // Choosing the first count makes the adjustment unconfirmed for good.
        w.pasada()->setCurrentIndex(0);
        // QComboBox does not emit activated for a change made from code, so the lock has to follow
        // the index itself.
        QVERIFY(!w.sin_confirmar()->isEnabled());
        configure("INVENTARIO", "AJUSTES", "VER EXISTENCIA ANTERIOR AL HACER AJUSTES DE INVENTARIO", "SI");
        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", "NO");
    }

    void vistaConfirmada()
    {
        // The id travels through the shared data module, so it must be set before the window is
        // built. "N" in AJUS_NOAJUSTAR makes this the confirmed case; the tests that pass "S" get
        // the unconfirmed one, whose F2 still saves.
        fdminv->id_ajuste() = QString::number(ajuste("N"));
        Tfedtajuste w;
        w.show();
        QVERIFY(!w.cerrando());
        QCOMPARE(w.boton_grabar()->text(), QString("F2: Imprime"));
        QVERIFY(!w.sin_confirmar()->isEnabled());
        QCOMPARE(w.grilla()->editTriggers(), QAbstractItemView::NoEditTriggers);
        // 2 dozens counted less 3 units before gives 21; contains leaves the number format of the
        // footer open.
        QVERIFY(w.texto_pie("AJUSTE").contains("21"));
        QVERIFY(w.auditoria()->text().startsWith("Registro: "));
        QCOMPARE(w.grilla()->property("nombre_archivo").toString(), QString("AjsuteExis"));
        // The view's lines carry the shared menu only.
        QStringList menu;
        for (QAction *a : w.grilla()->popup()->actions()) menu << a->text();
        // Paste and delete, present in the capture's menu, are absent here. The empty entry is an
        // action without text, as a separator is.
        QCOMPARE(menu, (QStringList{"&Copiar", "Se&lecccionar todo", "", "&Imprimir", QString::fromUtf8("&Guardar selección")}));
    }

    void vistaSinOpcion43()
    {
        const int id = ajuste("S");
        principal->es_administrador = false;
        env->companySql("DELETE FROM ACCESO_USUARIO WHERE USER_COD = 'ADMIN' AND ACUS_MODULO = 'INVENTARIO' AND ACUS_OPCION = 43");
        // MATCHING updates the row if the user already has option 41 and inserts it otherwise, so
        // the test does not depend on what the demo data grants.
        env->companySql("UPDATE OR INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) "
                        "VALUES ('ADMIN', 'INVENTARIO', 41, 'S') MATCHING (USER_COD, ACUS_MODULO, ACUS_OPCION)");
        fdminv->id_ajuste() = QString::number(id);
        Tfedtajuste w;
        w.show();
        QVERIFY(!w.cerrando());
        // The reverse of a blind count: the counted columns are gone and the previous stock stays.
        QCOMPARE(w.columna("AJUS_EXNUE"), -1);
        QCOMPARE(w.columna("EXNUEVA"), -1);
        QVERIFY(w.columna("AJUS_EXANT") >= 0);
        QVERIFY(!w.sin_confirmar()->isEnabled());
        QCOMPARE(w.boton_grabar()->text(), QString("F2: Grabar"));
        // principal is shared by the tests that follow, so the flag goes back on. The row for
        // option 43 stays deleted.
        principal->es_administrador = true;
    }

    // The view leaves out annulled lines, and a new line numbers after the highest stored one.
    // On a lot line the lot cell picks from the warehouse's lots and a double-click on the
    // previous stock lists them.
    void vistaSinLineasAnuladasYLotes()
    {
        const int id = ajuste("S");
        env->companySql("INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, AJUS_UNIDAD, "
                        "AJUS_FACTOR, ARTI_COD, AJUS_CODBAR, AJDE_ANULADO) VALUES (?, 9, '01', 1, 1, 'ROL', 1, 'A000002', "
                        "'A000002', 'S')",
                        {id});
        env->companySql("UPDATE OR INSERT INTO BODEGA (BODE_COD, BODE_NOM, BODE_ACTIVA, BODE_LOTES) VALUES ('L1', 'LOTES', "
                        "'S', 'S') MATCHING (BODE_COD)");
        env->companySql("UPDATE ARTICULO SET ARTI_EXIST = 'L' WHERE ARTI_COD = 'A000001'");
        // q serves as both item and quantity, so LT-A enters 5 units as item 5 and LT-B 2 units as
        // item 2, which keeps the two movements distinct.
        for (const auto &[lote, q] : {std::pair{"LT-A", 5}, std::pair{"LT-B", 2}})
            env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_VENCE, MVAR_FECHA, MVAR_TIPODOC, "
                            "MVAR_IDREF, MVAR_ITEM, MVAR_CANT, MVAR_COSTO) VALUES ('A000001', 'L1', ?, '2027-06-30', ?, 11, "
                            "9701, ?, ?, 100)",
                            {QString::fromLatin1(lote), dm->hoy().addDays(-3), q, q});
        env->companySql("INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, AJUS_UNIDAD, "
                        "AJUS_FACTOR, ARTI_COD, AJUS_CODBAR, AJUS_LOTE) VALUES (?, 8, 'L1', 5, 4, 'ROL', 1, 'A000001', "
                        "'A000001', 'LT-A')",
                        {id});
        fdminv->id_ajuste() = QString::number(id);
        Tfedtajuste w;
        w.show();
        // The cell's rectangle and the double-click further down need a window that is already
        // laid out on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.cerrando());
        QCOMPARE(w.vista.captura()->num_lineas(), 2);
        QCOMPARE(w.grilla()->model()->rowCount() >= 2, true);
        for (int i = 0; i < w.vista.captura()->num_lineas(); ++i)
            QVERIFY(w.vista.captura()->linea(i).value("AJUS_ITEM").toInt() != 9);
        QCOMPARE(w.vista.captura()->siguiente_item(), 10);

        // The lot line is the second (items 7 and 8).
        const int fila = w.vista.captura()->linea(1).value("AJUS_ITEM").toInt() == 8 ? 1 : 0;
        QAbstractItemModel *m = w.grilla()->model();
        const QModelIndex lote = m->index(fila, w.columna("AJUS_LOTE"));
        QStyleOptionViewItem o;
        // The delegate is called directly, without opening the cell for editing, so the test owns
        // the editor. Being declared after w, it is destroyed first and its parent viewport does
        // not delete it again.
        std::unique_ptr<QWidget> ed(w.grilla()->itemDelegate()->createEditor(w.grilla()->viewport(), o, lote));
        auto *lista = qobject_cast<QComboBox *>(ed.get());
        QVERIFY(lista);
        QCOMPARE(lista->count(), 2);
        QCOMPARE(lista->itemText(0), QString("LT-A"));

        const QRect celda = w.grilla()->visualRect(m->index(fila, w.columna("AJUS_EXANT")));
        // Item views take mouse events on their viewport, and visualRect is in viewport
        // coordinates.
        QTest::mouseDClick(w.grilla()->viewport(), Qt::LeftButton, {}, celda.center());
        QWidget *lotes = nullptr;
        // The list is found by object name among the application's widgets and polled for, as it
        // may appear only after the double-click returns. The assignment inside the condition
        // keeps the pointer for the checks below.
        QTRY_VERIFY((lotes = [] {
            for (QWidget *x : QApplication::allWidgets())
                if (x->objectName() == "Tflistalotes" && x->isVisible()) return x;
            return static_cast<QWidget *>(nullptr);
        }()));
        // The double-click hands the line's article and warehouse to the list through these shared
        // fields.
        QCOMPARE(dm->articulo_consulta, QString("A000001"));
        QCOMPARE(art->bodega_consulta, QString("L1"));
        QCOMPARE(lotes->findChild<DbGrid *>("grilla")->model()->rowCount(), 2);
        lotes->close();
        w.close(); // as its frame does, before the window goes
    }

    // F2 re-reads the article search and stays on the article; the incoming code is located.
    void busquedaArticulosUbica()
    {
        configure("FACTURACION", "POS", "TRAER TODOS LOS ARTICULOS INICIALMENTE AL BUSCAR ARTICULOS", "SI");
        dm->articulo_seleccionado = "A000004";
        TFBuscarticulos w;
        w.show();
        // The incoming code is consumed on opening, so the next search does not start from it.
        QVERIFY(dm->articulo_seleccionado.isEmpty());
        QCOMPARE(w.codigo_actual(), QString("A000004"));
        QCOMPARE(w.grilla()->property("nombre_archivo").toString(), QString("BusArti"));
        w.ubique("A000007");
        QCOMPARE(w.codigo_actual(), QString("A000007"));
        // Only the change in the counter matters, because opening the window may already have
        // searched.
        const int antes = w.busquedas();
        QTest::keyClick(w.grilla(), Qt::Key_F2);
        QCOMPARE(w.busquedas(), antes + 1);
        QCOMPARE(w.codigo_actual(), QString("A000007"));
        // busquedaAutomatica expects no searches before its third character, so loading all
        // articles on opening has to be off again.
        configure("FACTURACION", "POS", "TRAER TODOS LOS ARTICULOS INICIALMENTE AL BUSCAR ARTICULOS", "NO");
    }

    // The automatic search of the adjustment's article search: two characters never search; a
    // third searches once, a second after the last keystroke.
    void busquedaAutomatica()
    {
        configure("INVENTARIO", "ARTICULOS", "BUSCAR AUTOMATICAMENTE AL DIGITAR TEXTO A BUSCAR", "SI");
        TFBuscarticulos w;
        w.show();
        QTest::keyClicks(w.texto(), "re");
        // Longer than the one-second delay, so a count still at 0 means two characters started no
        // search, not that one is pending.
        QTest::qWait(1300);
        QCOMPARE(w.busquedas(), 0);
        QTest::keyClicks(w.texto(), "f");
        // Half the delay: a search here would mean the third character did not wait.
        QTest::qWait(500);
        QCOMPARE(w.busquedas(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(w.busquedas(), 1, 3000);
        QVERIFY(w.grilla()->model()->rowCount() > 0);
        configure("INVENTARIO", "ARTICULOS", "BUSCAR AUTOMATICAMENTE AL DIGITAR TEXTO A BUSCAR", "NO");
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the private slots in the order
// declared. The moc include after it is required because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TstVentanaAjuste)
#include "tst_ventanaajuste.moc"
