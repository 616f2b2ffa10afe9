// The stock entry window offscreen, driven by key events with the scripted dialog service: the
// header (prefix, number padding), lines with units, lots and serials typed in the grid, Enter
// as Tab, the Esc rules, the boxes and F2 reaching the save.

#include "tests/support/entorno.h"
#include "platform/dbgrid.h"
#include "stock/ui/entrada.h"
#include "parties/dmter.h"
#include "parties/ui/terceros.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QTimer>
#include <QtTest>

class TstVentanaEntrada : public QObject, public EntornoDemo
{
    Q_OBJECT

    static void teclee(const QString &texto)
    {
        for (const QChar ch : texto) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY(f);
            QTest::keyClick(f, ch.toLatin1());
        }
    }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f);
        QTest::keyClick(f, k, m);
        QApplication::processEvents();
    }
    // Types a value into a cell of the line grid and leaves it with Enter.
    static void celda(Tfentrada &w, int fila, const char *campo, const QString &texto)
    {
        DbGrid *g = w.grilla();
        const int c = w.columna(QLatin1String(campo));
        QVERIFY2(c >= 0, campo);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(fila, c));
        teclee(texto);
        tecla(Qt::Key_Return);
    }
    static QVariantMap linea(Tfentrada &w, int fila) { return w.entrada.doc.lineas().value(fila); }
    // Shows the window active, with the keys going to its line grid.
    static void muestre(Tfentrada &w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grilla()->setFocus();
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        abra_entorno(8);
        env->companySql("UPDATE ARTICULO SET ARTI_EXIST = 'S' WHERE ARTI_COD = 'A000004'");
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void wholeEntryTyped()
    {
        Tfentrada w;
        int grabaciones = 0, lineasGrabadas = 0;
        w.grabe = [&](TCapturaDocumento &d, TLineasDocumento &) {
            ++grabaciones;
            lineasGrabadas = d.num_lineas();
            d.nuevo();
            d.aplique_prefijo(QStringLiteral("EN00"));
            return true;
        };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!w.cerrando());
        auto *prefijo = w.findChildren<QComboBox *>().value(0);
        QVERIFY(prefijo->isEnabled()); // EN00, EN01 and EN02 for a user without branch
        // A prefix chosen with the keys brings its number, its taxes flag and its interface check.
        prefijo->setFocus();
        dialogs->clear();
        tecla(Qt::Key_End);
        QCOMPARE(prefijo->currentText(), QStringLiteral("EN02"));
        QVERIFY(w.numero()->isReadOnly()); // EN02 numbers automatically
        QCOMPARE(w.entrada.doc.valor("ENTR_IMPTOS").toString(), QStringLiteral("N"));
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("No se han definido interfaces para el tipo ENTRADA con prefijo "
                                                          "EN02. No podrá grabar hasta no definirla."));
        dialogs->clear();
        tecla(Qt::Key_Home);
        QCOMPARE(prefijo->currentText(), QStringLiteral("EN00"));
        QCOMPARE(w.entrada.doc.valor("PREF_PRE").toString(), QStringLiteral("EN00"));
        QCOMPARE(w.entrada.doc.valor("ENTR_IMPTOS").toString(), QStringLiteral("S"));
        QVERIFY(!w.numero()->isReadOnly());
        QVERIFY(dialogs->texts().isEmpty()); // EN00 has its accounting interface

        // Number: "12" becomes "000012"; Enter moves on like Tab.
        w.numero()->setFocus();
        w.numero()->selectAll();
        teclee("12");
        tecla(Qt::Key_Return);
        QCOMPARE(w.numero()->text(), QStringLiteral("000012"));
        QCOMPARE(w.entrada.doc.valor("ENTR_NUMERO").toString(), QStringLiteral("000012"));
        QVERIFY(QApplication::focusWidget() != w.numero());

        // Line 1: an article in boxes of 12.
        w.grilla()->setFocus();
        QApplication::processEvents();
        QCOMPARE(w.grilla()->model()->rowCount(), 1); // entering an empty grid opens a line
        celda(w, 0, "ENDE_CODBAR", "A000001");
        QCOMPARE(w.grilla()->currentIndex().column(), w.columna("ENDE_DESC")); // Enter as Tab
        celda(w, 0, "ENDE_CANT", "3");
        celda(w, 0, "ENDE_UNIDAD", "CAJ");
        QVERIFY(w.entrada.lineas.abierta());
        QCOMPARE(w.entrada.lineas.linea.value("ENDE_FACTOR").toDouble(), 12.0);
        const double costo1 = w.entrada.lineas.linea.value("ENDE_COSTO").toDouble();
        QVERIFY(costo1 > 0);
        QCOMPARE(w.entrada.lineas.linea.value("ENDE_TOTAL").toDouble(), Tfdm::Redondear(-2, costo1 * 3));

        // Line 2: a lot article; Down on the last line posts it and opens the next one.
        tecla(Qt::Key_Down);
        QCOMPARE(w.entrada.doc.lineas().size(), 1);
        celda(w, 1, "ENDE_CODBAR", "A000007");
        celda(w, 1, "ENDE_CANT", "2");
        celda(w, 1, "ENDE_LOTE", "L7A");
        QVERIFY(w.entrada.lineas.linea.value("LOTE_VENCE").toDate().isValid());

        // Line 3: a serial article; the serial box takes the cursor with one row per unit.
        tecla(Qt::Key_Down);
        QCOMPARE(w.entrada.doc.lineas().size(), 2);
        celda(w, 2, "ENDE_CODBAR", "A000004");
        celda(w, 2, "ENDE_CANT", "2");
        QVERIFY(w.caja_seriales()->isVisible());
        QCOMPARE(w.grilla_seriales()->model()->rowCount(), 2);
        if (qEnvironmentVariableIsSet("VELMORA_CAPTURA")) w.grab().save(qEnvironmentVariable("VELMORA_CAPTURA") + ".seriales.png");
        QVERIFY(w.grilla_seriales()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == w.grilla_seriales());
        teclee("SN-001");
        tecla(Qt::Key_Return);
        QCOMPARE(w.grilla_seriales()->currentIndex().row(), 1);
        teclee("SN-001"); // the same serial twice is refused
        tecla(Qt::Key_Return);
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Ya se usó el serial SN-001 para el artículo A000004 en este documento."));
        w.grilla_seriales()->setCurrentIndex(w.grilla_seriales()->model()->index(1, 1));
        teclee("SN-002");
        tecla(Qt::Key_Return);
        tecla(Qt::Key_F5);
        QVERIFY(!w.caja_seriales()->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.grilla()));
        QStringList seriales;
        for (const QVariantMap &s : w.entrada.doc.seriales) seriales << s.value("SEDO_SERIAL").toString();
        QCOMPARE(seriales, (QStringList{"SN-001", "SN-002"}));

        // Esc on a line being inserted cancels the line and keeps the window.
        tecla(Qt::Key_Down);
        QCOMPARE(w.entrada.doc.lineas().size(), 3);
        QCOMPARE(w.entrada.lineas.estado(), TEdicionLineas::Estado::Insercion);
        tecla(Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QVERIFY(!w.entrada.lineas.abierta());
        QCOMPARE(w.texto_pie("ENDE_CODBAR"), QStringLiteral("3"));
        // Esc with lines and nothing open asks before leaving; No keeps the entry.
        dialogs->answers << DialogService::No;
        tecla(Qt::Key_Escape);
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Si cancela ahora perderá los datos no grabados, continuar?"));
        QVERIFY(w.isVisible());

        // The lines as the save receives them.
        QCOMPARE(linea(w, 0).value("ENDE_UNIDAD").toString(), QStringLiteral("CAJ"));
        QCOMPARE(linea(w, 0).value("ENDE_CANT").toDouble(), 3.0);
        QCOMPARE(linea(w, 1).value("ENDE_LOTE").toString(), QStringLiteral("L7A"));
        QCOMPARE(linea(w, 2).value("ARTI_COD").toString(), QStringLiteral("A000004"));
        QStringList items;
        for (const QVariantMap &l : w.entrada.doc.lineas()) items << l.value("ENDE_ITEM").toString();
        QCOMPARE(items, (QStringList{"1", "2", "3"}));

        if (qEnvironmentVariableIsSet("VELMORA_CAPTURA")) w.grab().save(qEnvironmentVariable("VELMORA_CAPTURA"));

        // F2 with a line still open posts it first and reaches the save; the next entry is shown.
        tecla(Qt::Key_Down);
        celda(w, 3, "ENDE_CODBAR", "A000002");
        w.grilla()->setCurrentIndex(w.grilla()->model()->index(3, w.columna("ENDE_CANT")));
        teclee("5");
        tecla(Qt::Key_F2);
        QCOMPARE(grabaciones, 1);
        QCOMPARE(lineasGrabadas, 4);
        QVERIFY(w.entrada.doc.lineas().isEmpty());
        QCOMPARE(w.grilla()->model()->rowCount(), 0);
        QCOMPARE(w.numero()->text(), QStringLiteral("000001"));
        QCOMPARE(QApplication::focusWidget(), w.numero()); // the next entry starts at its number
        QCOMPARE(w.texto_pie("ENDE_CODBAR"), QStringLiteral("0"));
        // The grid of the empty entry opens its first line by itself; one Esc leaves the window.
        w.numero()->setFocus();
        QApplication::processEvents();
        w.grilla()->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        QVERIFY(w.entrada.lineas.abierta());
        dialogs->clear();
        tecla(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(dialogs->texts().isEmpty());
    }

    void lineRefusalsKeepTheCursor()
    {
        Tfentrada w;
        int grabaciones = 0;
        w.grabe = [&](TCapturaDocumento &, TLineasDocumento &) { return ++grabaciones, false; };
        muestre(w);
        celda(w, 0, "ENDE_CODBAR", "A000007"); // lot article without lot
        celda(w, 0, "ENDE_CANT", "1");
        dialogs->clear();
        tecla(Qt::Key_F2);
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Debe indicar un número de lote para el artículo."));
        QCOMPARE(grabaciones, 0); // the save is not reached while the line is refused
        QVERIFY(w.entrada.lineas.abierta());
        // A quantity of 2.5 of an article without decimals is refused with a message; the line keeps 2.
        celda(w, 0, "ENDE_LOTE", "L7A");
        tecla(Qt::Key_Down);
        celda(w, 1, "ENDE_CODBAR", "A000004");
        dialogs->clear();
        celda(w, 1, "ENDE_CANT", "2");
        dialogs->clear();
        tecla(Qt::Key_Escape); // the editor Enter opened on the next cell
        celda(w, 1, "ENDE_CANT", "2.5");
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("Cantidad: el artículo A000004 no admite decimales."));
        QCOMPARE(w.entrada.lineas.linea.value("ENDE_CANT").toDouble(), 2.0);
        // A lot typed on a line whose article has no lots is refused aloud, not dropped.
        dialogs->clear();
        celda(w, 1, "ENDE_LOTE", "L9");
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("El artículo A000004 no maneja lotes."));
        QVERIFY(w.entrada.lineas.linea.value("ENDE_LOTE").toString().isEmpty());
        dialogs->clear();
        // The failing save keeps the lines.
        tecla(Qt::Key_F5);
        tecla(Qt::Key_F2);
        QCOMPARE(grabaciones, 1);
        QCOMPARE(w.entrada.doc.lineas().size(), 2);
        // Esc outside the grid hides the serial box first.
        w.grilla()->setCurrentIndex(w.grilla()->model()->index(1, 0));
        tecla(Qt::Key_F7);
        QVERIFY(w.caja_seriales()->isVisible());
        w.numero()->setFocus();
        tecla(Qt::Key_Escape);
        QVERIFY(!w.caja_seriales()->isVisible());
        QVERIFY(w.isVisible());
    }

    // With "PROHIBIR", a quantity or unit that takes the stock above the maximum leaves the
    // quantity at 0 and the cursor on it.
    void refusedQuantityTakesTheCursorBack_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("holgura"); // the maximum above the stock
        QTest::newRow("quantity") << "ENDE_CANT" << "5" << 1;
        QTest::newRow("unit") << "ENDE_UNIDAD" << "CAJ" << 100;
    }
    void refusedQuantityTakesTheCursorBack()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(int, holgura);
        configure("INVENTARIO", "EXISTENCIAS",
                  "ACCION A TOMAR SI LA EXISTENCIA QUEDA POR ENCIMA DEL MAXIMO AL REGISTRAR COMPRAS/ENTRADAS", "PROHIBIR");
        env->companySql("DELETE FROM ARTICULO_BODEGA WHERE ARTI_COD = 'A000006'");
        const double stock =
            dm->Velmora.scalar("SELECT EXISTENCIA FROM EXISTENCIA_BODEGA_FECHA('A000006', '01', CURRENT_DATE)").toDouble();
        env->companySql("UPDATE ARTICULO SET ARTI_MAX = ? WHERE ARTI_COD = 'A000006'", {std::max(stock, 0.0) + holgura});
        Tfentrada w;
        muestre(w);
        celda(w, 0, "ENDE_CODBAR", "A000006");
        if (campo != QLatin1String("ENDE_CANT")) celda(w, 0, "ENDE_CANT", "30");
        dialogs->clear();
        celda(w, 0, qPrintable(campo), valor);
        QApplication::processEvents();
        QVERIFY2(dialogs->texts().value(0).contains(QStringLiteral("por encima del máximo")),
                 qPrintable(dialogs->texts().join('|')));
        QCOMPARE(w.entrada.lineas.linea.value("ENDE_CANT").toDouble(), 0.0);
        QTRY_COMPARE(w.grilla()->currentIndex().column(), w.columna(QStringLiteral("ENDE_CANT")));
        QCOMPARE(w.grilla()->currentIndex().row(), 0);
        configure("INVENTARIO", "EXISTENCIAS",
                  "ACCION A TOMAR SI LA EXISTENCIA QUEDA POR ENCIMA DEL MAXIMO AL REGISTRAR COMPRAS/ENTRADAS", "IGNORAR");
        env->companySql("UPDATE ARTICULO SET ARTI_MAX = 0 WHERE ARTI_COD = 'A000006'");
    }

    // After a save that took the entry's id but could not write it, each line reached is read
    // again: its article's VAT and its bar code as "Ref:" (a line left without warehouse makes
    // the database refuse the write).
    void linesReadAgainAfterAFailedWrite()
    {
        Tfentrada w;
        muestre(w);
        celda(w, 0, "ENDE_CODBAR", "A000006");
        celda(w, 0, "ENDE_CANT", "2");
        tecla(Qt::Key_Escape); // the editor Enter opened on the next cell
        tecla(Qt::Key_Down);
        celda(w, 1, "ENDE_CODBAR", "A000001");
        celda(w, 1, "ENDE_CANT", "1");
        tecla(Qt::Key_Escape);
        QVERIFY(w.entrada.lineas.cierre());
        QCOMPARE(w.entrada.doc.num_lineas(), 2);
        const double iva = linea(w, 0).value("ENDE_IVAPORC").toDouble();
        QVariantMap l = linea(w, 0);
        l.insert("ENDE_IVAPORC", iva + 7);
        w.entrada.doc.escriba_linea(0, l);
        const auto alcance = [&](int fila) {
            w.grilla()->setCurrentIndex(w.grilla()->model()->index(fila, w.columna(QStringLiteral("ENDE_DESC"))));
            QApplication::processEvents();
        };
        alcance(1);
        alcance(0); // no save has taken the id: the line stays as it is
        QCOMPARE(linea(w, 0).value("ENDE_IVAPORC").toDouble(), iva + 7);
        // The third party the save asks for, and a line the database refuses.
        w.entrada.doc.asigne("TERC_NIT", "900123456");
        QVariantMap otra = linea(w, 1);
        otra.insert("BODE_COD", QVariant());
        w.entrada.doc.escriba_linea(1, otra);
        dialogs->clear();
        tecla(Qt::Key_F2);
        QVERIFY(w.entrada.doc.valor("ENTR_ID").toInt() > 0);
        QVERIFY(w.entrada.doc.revalidar);
        alcance(1);
        alcance(0);
        QCOMPARE(linea(w, 0).value("ENDE_IVAPORC").toDouble(), iva);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("ref"))->text(),
                 dm->Velmora.scalar("SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = 'A000006' "
                                    "ORDER BY COBA_COD").toString());
    }

    void popupPastesAndClearsCells()
    {
        Tfentrada w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto textos = [](QMenu *m) {
            QStringList l;
            for (QAction *a : m->actions()) l << a->text();
            return l;
        };
        QCOMPARE(textos(w.grilla()->popup()), (QStringList{"&Copiar", "&Pegar", "&Borrar", "Se&lecccionar todo", "&Imprimir",
                                                           QString::fromUtf8("&Guardar selección")}));
        QCOMPARE(textos(w.grilla_seriales()->popup()), (QStringList{"&Copiar", "&Pegar", "&Borrar", "Se&lecccionar todo"}));
        const auto accion = [](DbGrid *g, const char *nombre) { return g->popup()->findChild<QAction *>(QLatin1String(nombre)); };
        w.grilla()->setFocus();
        QApplication::processEvents();
        celda(w, 0, "ENDE_CODBAR", "A000001");
        celda(w, 0, "ENDE_CANT", "1");
        tecla(Qt::Key_Down);
        celda(w, 1, "ENDE_CODBAR", "A000002");
        celda(w, 1, "ENDE_CANT", "2");
        const int cDesc = w.columna("ENDE_DESC"), cArt = w.columna("ENDE_CODBAR");
        QAbstractItemModel *m = w.grilla()->model();
        const QString desc1 = m->index(0, cDesc).data().toString(), desc2 = m->index(1, cDesc).data().toString();
        QVERIFY(!desc1.isEmpty() && !desc2.isEmpty() && desc1 != desc2);
        // Two codes pasted on the article column from the first line: each line takes its article.
        w.grilla()->setCurrentIndex(m->index(0, cArt));
        QApplication::clipboard()->setText(QStringLiteral("A000002\nA000001\n"));
        accion(w.grilla(), "pegar")->trigger();
        QApplication::processEvents();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->index(0, cArt).data().toString(), QStringLiteral("A000002"));
        QCOMPARE(m->index(1, cArt).data().toString(), QStringLiteral("A000001"));
        QCOMPARE(m->index(0, cDesc).data().toString(), desc2);
        QCOMPARE(m->index(1, cDesc).data().toString(), desc1);
        QCOMPARE(linea(w, 0).value("ARTI_COD").toString(), QStringLiteral("A000002"));
        QCOMPARE(linea(w, 0).value("ENDE_CANT").toDouble(), 1.0);
        // Delete clears the current cell through its field.
        w.grilla()->setCurrentIndex(m->index(0, cDesc));
        accion(w.grilla(), "borrar")->trigger();
        QApplication::processEvents();
        QCOMPARE(m->index(0, cDesc).data().toString(), QString());
        QCOMPARE(linea(w, 1).value("ARTI_COD").toString(), QStringLiteral("A000001"));
        w.entrada.lineas.cancele();
    }

    void scanningLeavesTheNewLineFirst()
    {
        configure("INVENTARIO", "ENTRADAS", QString::fromUtf8("CAPTURAR SOLO CÓDIGOS DE BARRAS"), "SI");
        {
            Tfentrada w;
            muestre(w);
            QAbstractItemModel *m = w.grilla()->model();
            const int cArt = w.columna("ENDE_CODBAR");
            for (const char *codigo : {"7701000000001", "7701000000002"}) {
                celda(w, 0, "ENDE_CODBAR", QLatin1String(codigo));
                QApplication::processEvents();
                QCOMPARE(w.grilla()->currentIndex().row(), 0);
                QCOMPARE(w.grilla()->currentIndex().column(), cArt);
                QVERIFY(m->index(0, cArt).data().toString().isEmpty());
            }
            QCOMPARE(m->rowCount(), 3);
            QCOMPARE(linea(w, 0).value("ARTI_COD").toString(), QStringLiteral("A000001"));
            QCOMPARE(linea(w, 1).value("ARTI_COD").toString(), QStringLiteral("A000002"));
            QCOMPARE(linea(w, 1).value("ENDE_CANT").toDouble(), 1.0);
            QCOMPARE(m->index(1, cArt).data().toString(), linea(w, 0).value("ENDE_CODBAR").toString());
            w.entrada.lineas.cancele();
        }
        configure("INVENTARIO", "ENTRADAS", QString::fromUtf8("CAPTURAR SOLO CÓDIGOS DE BARRAS"), "NO");
    }

    void exitCopyBoxAndConfiguration()
    {
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = ?",
                        {dm->hoy().addDays(1).toString("yyyy/MM/dd"),
                         "FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION INDEPENDIENTE DEL COSTO FACTURADO"});
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = 'PERMITIR CAMBIAR BODEGA POR ITEM'");
        dm->cargue_configuracion();
        {
            Tfentrada w;
            QCOMPARE(w.columna("ENDE_COSTONEG"), -1);
            QVERIFY(w.columna("BODE_COD") >= 0);
            QCOMPARE(w.columna("ENDE_CONSUMO"), -1);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
            // The exit chosen in the exit search arrives on activation; F2 in the box copies it.
            inv->prefijo_elegido = "SA00";
            inv->salida_elegida = "000001";
            w.trae_salida();
            QVERIFY(w.caja_salida()->isVisible());
            w.activacion();
            dialogs->answers << DialogService::Yes;
            tecla(Qt::Key_F2);
            QVERIFY(dialogs->texts().contains(QStringLiteral("Desea traer los items de la salida SA00000001?")));
            QVERIFY(!w.caja_salida()->isVisible());
            QCOMPARE(w.entrada.doc.lineas().size(), 2);
            QCOMPARE(w.texto_pie("ENDE_CANT"), QStringLiteral("7.00"));
        }
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = ?",
                        {dm->hoy().toString("yyyy/MM/dd"),
                         "FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION INDEPENDIENTE DEL COSTO FACTURADO"});
        env->companySql("UPDATE CONFIGURACION SET CONF_VALOR = 'NO' WHERE CONF_PROPIEDAD = 'PERMITIR CAMBIAR BODEGA POR ITEM'");
        dm->cargue_configuracion();
        Tfentrada w;
        QVERIFY(w.columna("ENDE_COSTONEG") >= 0);
        QCOMPARE(w.columna("BODE_COD"), -1);
    }

    void thirdPartyPickFillsTheEntry()
    {
        Tfentrada w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *nombre = w.findChild<QLineEdit *>(QStringLiteral("nomTercero"));
        QVERIFY(nombre);
        // "?" as the first character of the name opens the search of third parties as a picker.
        nombre->setFocus();
        QTest::keyClick(nombre, '?');
        Tfterceros *b = nullptr;
        QTRY_VERIFY((b = [] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *x = qobject_cast<Tfterceros *>(t); x && x->isVisible()) return x;
            return static_cast<Tfterceros *>(nullptr);
        }()));
        QTest::keyClicks(b->busqueda(), "ACEROS");
        QTest::keyClick(b->busqueda(), Qt::Key_Return);
        b->grilla()->setFocus();
        QTest::keyClick(b->grilla(), Qt::Key_Return);
        // The pick is read as the search closes, without waiting for the entry to be activated.
        QTRY_COMPARE(w.entrada.doc.valor(QStringLiteral("TERC_NIT")).toString(), QStringLiteral("900321654"));
        QCOMPARE(nombre->text(), QStringLiteral("ACEROS DEL CARIBE S.A.S."));
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join("; ")));
    }

    void headerButtonsOpenTheirPickersOrSaySoWhenMissing()
    {
        Tfentrada w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList esperados;
        for (QToolButton *t : w.findChildren<QToolButton *>()) {
            const QString tip = t->toolTip();
            if (tip != QLatin1String("Conceptos frecuentes") && tip != QLatin1String("Bodegas")) continue;
            t->click();
            QApplication::processEvents();
        }
        // The order button, shown when the configuration uses orders: the modal search is closed.
        QTimer cierre;
        QObject::connect(&cierre, &QTimer::timeout, [] {
            if (QWidget *m = QApplication::activeModalWidget()) m->close();
        });
        cierre.start(100);
        w.busque_ordenes();
        cierre.stop();
        for (const char *c : {"TFConcfrec", "TFBodega", "Tfbuscordeninv"})
            if (!WindowRegistry::instance().contains(QLatin1String(c)))
                esperados << QStringLiteral("La ventana %1 no está disponible en esta versión.").arg(QLatin1String(c));
        QStringList dichos = dialogs->texts();
        dichos.sort();
        esperados.sort();
        QCOMPARE(dichos, esperados);
        QVERIFY(!fdm->busqueda_documento);
    }
};

QTEST_MAIN(TstVentanaEntrada)
#include "tst_ventanaentrada.moc"
