// The customer windows offscreen inside the main window: a new customer typed with the keys,
// with two branches and a contact; the change window's visit days, commission import that keeps
// the window, the map window, and the keys F5, F8 and Esc.

#include "tests/support/entorno.h"
#include "parties/dmter.h"
#include "parties/registrocliente.h"
#include "parties/ui/modcliente.h"
#include "parties/ui/nvocliente.h"
#include "parties/ui/ubicacli.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

class TstVentanasCliente : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfprincipal> ventana;

    template <class T> T *abra(const char *clase)
    {
        QWidget *w = WindowRegistry::instance().create(QLatin1String(clase), ventana->area());
        auto *t = qobject_cast<T *>(w);
        [&] { QVERIFY(t); }();
        Ventanas::muestre_hija(ventana->area(), w);
        return t;
    }
    template <class T> T *abierta()
    {
        for (QMdiSubWindow *s : ventana->area()->subWindowList())
            if (auto *t = qobject_cast<T *>(s->widget())) return t;
        return nullptr;
    }
    void foto(const QString &nombre)
    {
        const QByteArray dir = qgetenv("VELMORA_CAPTURAS");
        if (!dir.isEmpty()) ventana->grab().save(QString::fromLocal8Bit(dir) + "/" + nombre + ".png");
    }
    void escriba(QLineEdit *e, const QString &t)
    {
        QVERIFY(e);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
        QTest::keyClick(e, Qt::Key_Return);
    }
    void elija(QComboBox *c, const QString &dato)
    {
        QVERIFY(c);
        const int i = c->findData(dato);
        QVERIFY2(i >= 0, qPrintable(dato));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // A grid cell written as its editor writes it.
    void celda(DbGrid *g, int fila, int col, const QString &t)
    {
        g->setFocus();
        g->setCurrentIndex(g->model()->index(fila, col));
        QVERIFY(g->model()->setData(g->model()->index(fila, col), t));
    }

    // Types into whatever has the focus, key by key, as a user would.
    static void teclee(const QString &t)
    {
        for (const QChar c : t) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>(5);
        arranque(QStringLiteral("ADMIN"), 0);
        fdm->usuario = QStringLiteral("ADMIN");
        ter = std::make_unique<Tfdmter>();
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        dialogs->clear();
    }
    void cleanup()
    {
        ventana.reset();
        cierre_entorno();
    }

    void registered()
    {
        for (const char *c : {"Tfnvocliente", "Tfmodcliente", "Tfubicacli", "TfGrupsCart", "TfSegmentos", "Tfcanalcli", "TfConvcart"})
            QVERIFY2(WindowRegistry::instance().contains(QLatin1String(c)), c);
        // The sales force's catalogs are installed: their pick buttons come on.
        auto *w = abra<Tfnvocliente>("Tfnvocliente");
        QVERIFY(w->findChild<QPushButton *>("elegir_Tfzonas")->isEnabled());
        QVERIFY(w->findChild<QPushButton *>("elegir_Tfcobrador")->isEnabled());
        QVERIFY(w->findChild<QPushButton *>("elegir_Tfvendedores")->isEnabled());
        QVERIFY(w->findChild<QPushButton *>("elegir_TfGrupsCart")->isEnabled());
    }

    void new_customer_by_the_keys()
    {
        auto *w = abra<Tfnvocliente>("Tfnvocliente");
        QVERIFY(w->width() >= 662 && w->height() >= 597);
        // Every list of the window is read without a word, the payment forms among them.
        QCOMPARE(dialogs->texts(), QStringList());
        QVERIFY(qobject_cast<QComboBox *>(w->editor("C.CLIE_FORMAP"))->count() >= 3);
        escriba(w->linea("TERC_NIT"), QStringLiteral("901999888"));
        escriba(w->linea("TERC_NOM"), QStringLiteral("ALMACÉN EL PROGRESO S.A.S."));
        escriba(w->linea("TERC_DIR"), QStringLiteral("CARRERA 70 # 1-10"));
        escriba(w->linea("TERC_TEL"), QStringLiteral("6043334455"));
        elija(qobject_cast<QComboBox *>(w->editor("CIUD_COD")), QStringLiteral("05001"));
        elija(qobject_cast<QComboBox *>(w->editor("C.ZONA_COD")), QStringLiteral("01"));
        elija(qobject_cast<QComboBox *>(w->editor("C.VEND_COD")), QStringLiteral("1"));
        elija(qobject_cast<QComboBox *>(w->editor("C.COBR_COD")), QStringLiteral("1"));
        // A credit limit typed with letters is refused and the field keeps its value.
        escriba(w->linea("C.CLIE_CUPO"), QStringLiteral("12a"));
        QVERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(w->core().cliente().value("CLIE_CUPO").isNull(), true);
        escriba(w->linea("C.CLIE_CUPO"), QStringLiteral("5000000"));
        dialogs->clear();
        w->pestanas()->setCurrentIndex(2);
        w->findChild<QPushButton *>("NuevaSucursal")->click();
        celda(w->grilla_sucursales(), 0, 0, QStringLiteral("01"));
        w->findChild<QPushButton *>("NuevaSucursal")->click();
        celda(w->grilla_sucursales(), 1, 0, QStringLiteral("02"));
        celda(w->grilla_sucursales(), 1, 1, QStringLiteral("PUNTO DE VENTA SUR"));
        w->pestanas()->setCurrentIndex(1);
        w->findChild<QPushButton *>("NuevoContacto")->click();
        celda(w->grilla_contactos(), 0, 0, QStringLiteral("LUCÍA ARANGO"));
        w->pestanas()->setCurrentIndex(0);
        foto(QStringLiteral("nvocliente"));
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(fdm->Velmora.scalar("SELECT CLIE_CUPO FROM CLIENTES WHERE TERC_NIT = '901999888'").toDouble(), 5000000.0);
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM CLIENTE_SUCURSALES WHERE TERC_NIT = '901999888'").toInt(), 2);
        QCOMPARE(fdm->Velmora.scalar("SELECT CLSU_NOMBRE FROM CLIENTE_SUCURSALES WHERE TERC_NIT = '901999888' AND CLCU_COD = '01'")
                     .toString(),
                 QStringLiteral("ALMACÉN EL PROGRESO S.A.S."));
        QCOMPARE(fdm->Velmora.scalar("SELECT TECC_NOMBRE FROM TERCEROS_CONTACTOS WHERE TERC_NIT = '901999888'").toString(),
                 QStringLiteral("LUCÍA ARANGO"));
        // The window stays on a fresh row; Esc closes it.
        QCOMPARE(w->linea("TERC_NIT")->text(), QString());
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(!abierta<Tfnvocliente>());
    }

    // A customer's NIT typed as the window opens, then Tab: the window says it exists.
    void new_customer_known_nit_typed()
    {
        auto *w = abra<Tfnvocliente>("Tfnvocliente");
        QTRY_VERIFY(QApplication::focusWidget() == w->linea("TERC_NIT"));
        teclee(QStringLiteral("900555111"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Cliente previamente registrado, use la opción modificar para "
                                                             "consultar o modificar los datos.")});
    }

    // Two branches typed from the keyboard, "+ Sucursal" between them: the second goes into the
    // new row (it used to overwrite the first branch's cells).
    void new_customer_two_branches_typed()
    {
        auto *w = abra<Tfnvocliente>("Tfnvocliente");
        escriba(w->linea("TERC_NIT"), QStringLiteral("901999777"));
        escriba(w->linea("TERC_NOM"), QStringLiteral("DEPÓSITO LA PLAZA S.A.S."));
        w->pestanas()->setCurrentIndex(2);
        DbGrid *gs = w->grilla_sucursales();
        auto *mas = w->findChild<QPushButton *>("NuevaSucursal");
        const QStringList codigos = {"01", "02"}, nombres = {"PRINCIPAL CENTRO", "BODEGA ITAGUI"};
        for (int i = 0; i < 2; ++i) {
            mas->click();
            QCOMPARE(gs->model()->rowCount(), i + 1);
            QCOMPARE(gs->currentIndex().row(), i);
            teclee(codigos[i]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            teclee(nombres[i]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(gs->model()->index(i, 1).data().toString(), nombres[i]);
        }
        QCOMPARE(gs->model()->index(0, 0).data().toString(), QStringLiteral("01"));
        QCOMPARE(gs->model()->index(1, 0).data().toString(), QStringLiteral("02"));

        // Letters in a number column are said and not taken; the workstation's decimal separator is.
        const int grupo = 16, latitud = 14;
        QCOMPARE(gs->model()->headerData(grupo, Qt::Horizontal).toString(), QStringLiteral("Grupo"));
        dialogs->clear();
        gs->setCurrentIndex(gs->model()->index(0, grupo));
        teclee(QStringLiteral("abc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(dialogs->texts().size(), 1);
        QVERIFY(w->core().sucursales().rowValue(0, w->core().sucursales().fieldIndex("GRCA_COD")).isNull());
        // A whole number in an integer column is shown as one (it used to show "1.00").
        teclee(QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(gs->model()->index(0, grupo).data().toString(), QStringLiteral("1"));
        // Beside the code, the group's name, which is not typed.
        QCOMPARE(gs->model()->headerData(grupo + 1, Qt::Horizontal).toString(), QStringLiteral("Gr. Cobro"));
        QCOMPARE(gs->model()->index(0, grupo + 1).data().toString(), QStringLiteral("CARTERA CORRIENTE"));
        QVERIFY(!(gs->model()->flags(gs->model()->index(0, grupo + 1)) & Qt::ItemIsEditable));
        QCOMPARE(gs->model()->headerData(grupo + 2, Qt::Horizontal).toString(), QStringLiteral("Matricula"));
        gs->setCurrentIndex(gs->model()->index(0, latitud));
        teclee(QStringLiteral("6") + QLocale().decimalPoint() + QStringLiteral("2518"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(w->core().sucursales().rowValue(0, w->core().sucursales().fieldIndex("CLSU_LATI")).toDouble(), 6.2518);
        QCOMPARE(dialogs->texts().size(), 1);

        // A contact's text stops at its column's length (it used to fail only on saving).
        w->pestanas()->setCurrentIndex(1);
        w->findChild<QPushButton *>("NuevoContacto")->click();
        teclee(QStringLiteral("CAROLINA MESA"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        teclee(QString(70, QLatin1Char('X')));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(w->grilla_contactos()->model()->index(0, 1).data().toString(), QString(60, QLatin1Char('X')));
    }

    void change_window_panels_and_keys()
    {
        fdmter->nit_consulta = QStringLiteral("900555111");
        auto *w = abra<Tfmodcliente>("Tfmodcliente");
        QVERIFY(!w->cerrada());
        QCOMPARE(dialogs->texts(), QStringList());
        QVERIFY(w->width() >= 674 && w->height() >= 553);
        QCOMPARE(w->linea("TERC_NIT")->text(), QStringLiteral("900555111"));
        QCOMPARE(w->grilla_contactos()->model()->rowCount(), 2);
        // The visit and delivery days of the first branch: Tuesday and Friday give 18.
        w->pestanas()->setCurrentIndex(2);
        w->core().sucursales().first();
        w->Visitas();
        QVERIFY(w->panel_visitas()->isVisible());
        QVERIFY(w->findChild<QCheckBox *>("visita0")->isChecked()); // mask 5: Monday and Wednesday
        QVERIFY(w->findChild<QCheckBox *>("visita2")->isChecked());
        for (int i = 0; i < 7; ++i) w->findChild<QCheckBox *>(QStringLiteral("visita%1").arg(i))->setChecked(i == 1 || i == 4);
        foto(QStringLiteral("modcliente_visitas"));
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F2); // "F2:Continuar" while the panel shows
        QVERIFY(!w->panel_visitas()->isVisible());
        QCOMPARE(w->core().sucursales().value("CLSU_DIASV").toInt(), 18);

        // A branch typed from the keyboard: each cell is posted on Tab, and the cursor goes on to
        // the next cell of the same row (it used to leave the grid, the rest of the typing going
        // to other windows).
        w->findChild<QPushButton *>("NuevaSucursal")->click();
        DbGrid *gs = w->grilla_sucursales();
        // The exemption column, titled for the change window, is hidden; the group's name shows.
        QCOMPARE(gs->model()->headerData(21, Qt::Horizontal).toString(), QStringLiteral("Art.424-13"));
        QVERIFY(gs->isColumnHidden(21));
        QVERIFY(!gs->isColumnHidden(17));
        const int nueva = gs->model()->rowCount() - 1;
        QCOMPARE(gs->currentIndex().row(), nueva);
        teclee(QStringLiteral("03"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() == gs || gs->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(gs->currentIndex().row(), nueva);
        QCOMPARE(gs->currentIndex().column(), 1);
        teclee(QStringLiteral("BODEGA NORTE"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(gs->model()->index(nueva, 0).data().toString(), QStringLiteral("03"));
        QTRY_COMPARE(gs->model()->index(nueva, 1).data().toString(), QStringLiteral("BODEGA NORTE")); // Return commits later
        // F2 in the grid saves the window (it used to open the cell's editor).
        gs->setFocus();
        QTest::keyClick(gs, Qt::Key_F2);
        QCOMPARE(fdm->Velmora.scalar("SELECT CLSU_NOMBRE FROM CLIENTE_SUCURSALES WHERE TERC_NIT = '900555111' AND CLCU_COD = '03'")
                     .toString(),
                 QStringLiteral("BODEGA NORTE"));

        // A commission import keeps the window and what was typed.
        escriba(w->linea("TERC_TEL"), QStringLiteral("6047778899"));
        const QString arti = fdm->Velmora.scalar("SELECT FIRST 1 ARTI_COD FROM ARTICULO ORDER BY ARTI_COD").toString();
        const QString archivo = env->root() + QStringLiteral("/comisiones.csv");
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("900555111,01," + arti + ",2,1\r\n").toLatin1());
        f.close();
        w->pestanas()->setCurrentWidget(w->findChild<QWidget *>("Comisiones"));
        w->Importar();
        escriba(w->archivo_importar(), archivo);
        w->findChild<QPushButton *>("Importe")->click();
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Importación finalizada."));
        QVERIFY(abierta<Tfmodcliente>());
        QCOMPARE(w->linea("TERC_TEL")->text(), QStringLiteral("6047778899"));
        QCOMPARE(w->grilla_comisiones()->model()->rowCount(), 1);

        // A paste over the first commission and past it: a row started without an article is
        // dropped first. Delete takes the first row away; F2 saves the rest.
        DbGrid *gc = w->grilla_comisiones();
        const QString arti2 = fdm->Velmora.scalar("SELECT FIRST 1 SKIP 1 ARTI_COD FROM ARTICULO ORDER BY ARTI_COD").toString();
        gc->setCurrentIndex(gc->model()->index(0, 0));
        w->core().comisiones().append();
        QApplication::clipboard()->setText("01\t" + arti + "\t\t5\t2\r\n01\t" + arti2 + "\t\t6\t3\r\n");
        QVERIFY(gc->popup()->findChild<QAction *>("pegar"));
        QVERIFY(gc->popup()->findChild<QAction *>("cortar"));
        gc->pegar();
        QCOMPARE(gc->model()->rowCount(), 2);
        QCOMPARE(gc->model()->index(1, 3).data().toString(), QStringLiteral("6"));
        gc->setCurrentIndex(gc->model()->index(0, 1));
        gc->borrar();
        QCOMPARE(gc->model()->rowCount(), 1);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(fdm->Velmora.scalar("SELECT LIST(ARTI_COD || ':' || CAST(CCAR_COMVTA AS INTEGER) || ':' || "
                                     "CAST(CCAR_COMCOB AS INTEGER)) FROM COMISIONES_CLIENTE_ARTICULO WHERE TERC_NIT = '900555111'")
                     .toString(),
                 arti2 + QStringLiteral(":6:3"));

        // F5: the map window on this customer; Esc closes it and stores nothing.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F5);
        auto *m = abierta<Tfubicacli>();
        QVERIFY(m);
        QCOMPARE(m->latitud()->text(), QStringLiteral("4.598"));
        QVERIFY(QFile::exists(m->pagina()));
        foto(QStringLiteral("ubicacli"));
        // Letters in the latitude are refused; a typed point is stored by F2.
        escriba(m->latitud(), QStringLiteral("6,2a"));
        m->setFocus();
        QTest::keyClick(m, Qt::Key_F2);
        QVERIFY(abierta<Tfubicacli>());
        escriba(m->latitud(), QStringLiteral("6.25"));
        escriba(m->longitud(), QStringLiteral("-75.56"));
        QTest::keyClick(m, Qt::Key_F2);
        QTRY_VERIFY(!abierta<Tfubicacli>());
        QCOMPARE(fdm->Velmora.scalar("SELECT CLIE_LATI FROM CLIENTES WHERE TERC_NIT = '900555111'").toDouble(), 6.25);

        // A collection group added in its catalog is offered when the window is back.
        w->findChild<QPushButton *>("elegir_TfGrupsCart")->click();
        QWidget *grupos = nullptr;
        QTRY_VERIFY((grupos = ventana->area()->activeSubWindow() ? ventana->area()->activeSubWindow()->widget() : nullptr) &&
                    grupos->objectName() == QLatin1String("TfGrupsCart"));
        grupos->findChild<QPushButton *>("insertar")->click();
        auto *gg = grupos->findChild<QTableView *>();
        const int r = gg->currentIndex().row();
        QVERIFY(gg->model()->setData(gg->model()->index(r, 0), 9));
        QVERIFY(gg->model()->setData(gg->model()->index(r, 1), QStringLiteral("PREJURIDICO")));
        grupos->setFocus();
        QTest::keyClick(grupos, Qt::Key_F2);
        QTRY_VERIFY(qobject_cast<QComboBox *>(w->editor("C.GRCA_COD"))->findData(QStringLiteral("9")) >= 0);

        // F2 saves the change; the window stays in edit on the same customer.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(fdm->Velmora.scalar("SELECT TERC_TEL FROM TERCEROS WHERE TERC_NIT = '900555111'").toString(),
                 QStringLiteral("6047778899"));
        QCOMPARE(fdm->Velmora.scalar("SELECT CLSU_DIASV FROM CLIENTE_SUCURSALES WHERE TERC_NIT = '900555111' AND CLCU_COD = '01'")
                     .toInt(),
                 18);
        QCOMPARE(fdm->Velmora.scalar("SELECT CLSU_NOMBRE FROM CLIENTE_SUCURSALES WHERE TERC_NIT = '900555111' AND CLCU_COD = '03'")
                     .toString(),
                 QStringLiteral("BODEGA NORTE"));
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(!abierta<Tfmodcliente>());
    }
};

QTEST_MAIN(TstVentanasCliente)
#include "tst_ventanascliente.moc"
