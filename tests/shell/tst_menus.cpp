// The main window's menus, buttons and maintenance menu under the access options of the demo
// users, with stand-in windows registered for the windows of later steps.

#include "tests/support/testenv.h"
#include "shell/dm.h"
#include "shell/menus.h"
#include "shell/modulos.h"
#include "shell/principal.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

namespace {
QSet<QString> clasesDeMenus()
{
    QSet<QString> c;
    for (const auto *l : {&Tmenus::principal(), &Tmenus::superiores(), &Tmenus::izquierdos(), &Tmenus::mantenimiento()})
        for (const EntradaMenu &e : *l) {
            if (!e.clase.isEmpty()) c << e.clase;
            if (!e.clase_busqueda.isEmpty()) c << e.clase_busqueda;
        }
    return c;
}

// The windows of later steps: a plain widget named after its class.
void registreSuplentes()
{
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    for (const QString &c : clasesDeMenus()) {
        if (WindowRegistry::instance().contains(c)) continue;
        WindowRegistry::instance().add(c, [c](QWidget *parent) -> QWidget * {
            auto *w = new QWidget(parent);
            w->setObjectName(c == QLatin1String("Tfinvhoy") ? QStringLiteral("finvhoy") : c);
            w->setProperty("clase", c);
            w->setWindowTitle(c);
            return w;
        });
    }
}

QStringList abiertas(Tfprincipal &w)
{
    QStringList l;
    for (QMdiSubWindow *s : w.area()->subWindowList())
        if (s->widget()) l << (s->widget()->property("clase").isValid() ? s->widget()->property("clase").toString()
                                                                         : QString::fromLatin1(s->widget()->metaObject()->className()));
    return l;
}
} // namespace

class TstMenus : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<Tprincipal> core;
    std::unique_ptr<Tfprincipal> ventana;
    int base = 0;
    int cierres() const { return ventana->cierres_pedidos() - base; }

    void arranque(const QString &usuario)
    {
        dm = std::make_unique<Tfdm>();
        // The other data modules, as the program has them: the windows of the menu use them.
        ModulosDatos::crear(2, 99);
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", usuario, "01", "masterkey", env->location()});
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->FormActivate();
        // Offscreen the start-up ends the run by itself: let that close pass, then show the
        // window again to work in it.
        QCoreApplication::processEvents();
        ventana->show();
        QCoreApplication::processEvents();
        base = ventana->cierres_pedidos();
        static_cast<ScriptedDialogService &>(dialogs()).clear();
    }
    void cierreHijas()
    {
        ventana->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>(20);
        TestEnv::scriptDialogs();
    }
    void cleanup()
    {
        ventana.reset();
        core.reset();
        ModulosDatos::liberar();
        dm.reset();
        env.reset();
    }

    void laterWindowsAreDisabledUntilRegistered()
    {
        // Before the stand-ins exist (first test): every window the menus name is built now, the
        // article catalog last, so its entry is enabled from the start and names no missing window.
        arranque("ADMIN");
        QAction *nuevo = ventana->accion(QString::fromUtf8("m_Informes/Catálogos_Artículos"));
        QVERIFY(WindowRegistry::instance().contains("Tfrngarticulos"));
        QVERIFY(nuevo);
        QVERIFY(nuevo->isEnabled());
        QVERIFY(!nuevo->toolTip().startsWith("Disponible"));
        QVERIFY(ventana->accion("m_Mantenimiento_Importar")->isEnabled());
        QVERIFY(ventana->accion("m_Ventana_Mensaje")->isEnabled()); // built by this step
        QVERIFY(ventana->boton("b_mantenimiento")->isEnabled());
        QCOMPARE(ventana->boton("b_minymax")->isEnabled(), WindowRegistry::instance().contains("Tfminymax"));
        registreSuplentes();
        ventana->actualice_entradas();
        QVERIFY(nuevo->isEnabled());
        QVERIFY(!nuevo->toolTip().startsWith("Disponible"));
    }

    void administratorHasEveryEntry()
    {
        registreSuplentes();
        arranque("ADMIN");
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        const auto &lista = Tmenus::principal();
        for (const EntradaMenu &e : lista) {
            QAction *a = ventana->accion(e.nombre);
            QVERIFY2(a, qPrintable(e.nombre));
            const bool debe = !e.deshabilitada;
            QVERIFY2(a->isEnabled() == debe, qPrintable(e.nombre));
            if (e.clase.isEmpty() || e.modal) continue;
            a->trigger();
            QVERIFY2(abiertas(*ventana).contains(e.clase), qPrintable(e.nombre));
            cierreHijas();
        }
        QVERIFY(d.texts().isEmpty());
        QCOMPARE(cierres(), 0);
        // The article search is opened for maintenance: it takes the flag and offers the inactive articles.
        dm->modo_consulta = false;
        ventana->accion("m_Artículos_Búsqueda artículos")->trigger();
        QVERIFY(!dm->modo_consulta);
        QWidget *busqueda = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("TFBuscarti")) busqueda = w;
        QVERIFY(busqueda);
        auto *inactivos = busqueda->findChild<QCheckBox *>(QStringLiteral("mostrar_inactivos"));
        QVERIFY(inactivos && inactivos->isVisibleTo(busqueda));
        cierreHijas();
    }

    void vendedorIsRefusedExactlyWhatItLacks()
    {
        registreSuplentes();
        // VENDEDOR of the demo: 0, 110, 134 and 140 granted; 111 and 100 'N'; 143 's' (refused).
        // Option 10 of the demo (third parties may be created) is taken away here, so "Registrar
        // entradas" shows its fallback to the search.
        env->companySql("DELETE FROM ACCESO_USUARIO WHERE USER_COD = 'VENDEDOR' AND ACUS_OPCION = 10");
        env->companySql("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('VENDEDOR', 'INVENTARIO', 11, 'S')");
        const QSet<int> concedidas = {0, 110, 140, 11, 134};
        arranque("VENDEDOR");
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        auto revise = [&](const EntradaMenu &e, const std::function<void()> &disparar) {
            d.clear();
            const int antes = cierres();
            disparar();
            const bool concedida = e.opcion < 0 || concedidas.contains(e.opcion);
            const bool respaldo = !concedida && e.opcion_busqueda >= 0 && concedidas.contains(e.opcion_busqueda);
            if (concedida || respaldo) {
                QVERIFY2(d.texts().isEmpty(), qPrintable(e.nombre));
                if (!e.clase.isEmpty() && !e.modal)
                    QVERIFY2(abiertas(*ventana).contains(respaldo ? e.clase_busqueda : e.clase), qPrintable(e.nombre));
            } else {
                QCOMPARE(d.texts(), QStringList{Tmenus::rechazo()});
                QVERIFY2(abiertas(*ventana).isEmpty(), qPrintable(e.nombre));
                QVERIFY2((cierres() > antes) == e.termina, qPrintable(e.nombre));
            }
            cierreHijas();
        };
        for (const EntradaMenu &e : Tmenus::principal()) {
            if (e.deshabilitada || (e.clase.isEmpty() && e.opcion < 0) || e.modal) continue;
            QAction *a = ventana->accion(e.nombre);
            QVERIFY(a->isEnabled());
            revise(e, [a] { a->trigger(); });
        }
        for (const auto *l : {&Tmenus::superiores(), &Tmenus::izquierdos()})
            for (const EntradaMenu &e : *l) {
                QAbstractButton *b = ventana->boton(e.nombre);
                if (!b->isEnabled() || (e.clase.isEmpty() && e.opcion < 0)) continue;
                revise(e, [b] { b->click(); });
            }
        // The named cases: "Registrar entradas" falls back silently to the search (option 11).
        d.clear();
        ventana->accion("m_Documentos_Registrar entradas")->trigger();
        QCOMPARE(abiertas(*ventana), QStringList{"Tfbuscentrada"});
        QVERIFY(d.texts().isEmpty());
    }

    void shortcutsReachTheSameActions()
    {
        registreSuplentes();
        arranque("ADMIN");
        ventana->activateWindow();
        QApplication::setActiveWindow(ventana.get());
        const QList<QPair<QString, QString>> casos = {{"Ctrl+A", "TFNuevoarti"}, {"Ctrl+F2", "TFBuscarti"},
                                                      {"Shift+F1", "Tfbuscentrada"}, {"Shift+F2", "Tfbuscsalida"},
                                                      {"Shift+F3", "Tfbusctraslado"}, {"Shift+F4", "Tfbuscajuste"},
                                                      {"Shift+F5", "Tfbuscensamble"}, {"Shift+F7", "Tfbuscreserva"},
                                                      {"Shift+F8", "Tfbuscordeninv"}, {"Ctrl+M", "Tfmensaje"},
                                                      {"Ctrl+P", "Tfchatvelmora"}};
        for (const auto &[atajo, clase] : casos) {
            QTest::keySequence(ventana.get(), QKeySequence(atajo));
            QVERIFY2(abiertas(*ventana).contains(clase), qPrintable(atajo));
            cierreHijas();
            QApplication::setActiveWindow(ventana.get());
        }
        // Alt accelerators of the left panel.
        for (const auto &[tecla, clase] : QList<QPair<Qt::Key, QString>>{{Qt::Key_E, "Tfentrada"}, {Qt::Key_D, "Tfdesensambles"},
                                                                        {Qt::Key_R, "Tfreservas"}, {Qt::Key_M, "TFMenumant"}}) {
            QTest::keyClick(ventana.get(), tecla, Qt::AltModifier);
            QTRY_VERIFY2(abiertas(*ventana).contains(clase), qPrintable(clase));
            cierreHijas();
            QApplication::setActiveWindow(ventana.get());
        }
    }

    void formKeysComeBeforeTheMenuShortcuts()
    {
        // A child window that uses Shift+F8 itself gets it; one that ignores it lets the menu open
        // its window, as from the main window.
        registreSuplentes();
        arranque("ADMIN");
        QApplication::setActiveWindow(ventana.get());
        struct Forma : QWidget
        {
            bool usa = false;
            int recibidas = 0;
            void keyPressEvent(QKeyEvent *e) override
            {
                if (usa && e->key() == Qt::Key_F8 && e->modifiers() == Qt::ShiftModifier) {
                    ++recibidas;
                    return;
                }
                QWidget::keyPressEvent(e);
            }
        };
        for (const bool usa : {true, false}) {
            auto *f = new Forma;
            f->usa = usa;
            auto *campo = new QLineEdit(f);
            ventana->area()->addSubWindow(f)->show();
            ventana->area()->setActiveSubWindow(ventana->area()->subWindowList().constLast());
            campo->setFocus();
            QTest::keySequence(campo, QKeySequence(QStringLiteral("Shift+F8")));
            QCOMPARE(f->recibidas, usa ? 1 : 0);
            QCOMPARE(abiertas(*ventana).contains(QStringLiteral("Tfbuscordeninv")), !usa);
            cierreHijas();
            QApplication::setActiveWindow(ventana.get());
        }

        // A form that names the key on a button ("S+F7:Trae salida") gets it through that button;
        // a hidden button names nothing.
        for (const bool visible : {true, false}) {
            auto *f = new QWidget;
            auto *lay = new QVBoxLayout(f);
            auto *campo = new QLineEdit;
            auto *boton = new QPushButton(QStringLiteral("S+F7:Trae salida"));
            lay->addWidget(campo);
            lay->addWidget(boton);
            int clics = 0;
            QObject::connect(boton, &QPushButton::clicked, f, [&clics] { ++clics; });
            ventana->area()->addSubWindow(f)->show();
            boton->setVisible(visible);
            ventana->area()->setActiveSubWindow(ventana->area()->subWindowList().constLast());
            campo->setFocus();
            QTest::keySequence(campo, QKeySequence(QStringLiteral("Shift+F7")));
            QCOMPARE(clics, visible ? 1 : 0);
            QCOMPARE(abiertas(*ventana).contains(QStringLiteral("Tfbuscreserva")), !visible);
            cierreHijas();
            QApplication::setActiveWindow(ventana.get());
        }

        // A window of its own keeps the key: the main menu does not open over it.
        {
            QDialog propia(ventana.get());
            auto *campo = new QLineEdit(&propia);
            propia.show();
            QApplication::setActiveWindow(&propia);
            campo->setFocus();
            QTest::keySequence(campo, QKeySequence(QStringLiteral("Shift+F8")));
            QVERIFY(!abiertas(*ventana).contains(QStringLiteral("Tfbuscordeninv")));
            propia.close();
            QApplication::setActiveWindow(ventana.get());
        }
    }

    void maintenanceMenu()
    {
        registreSuplentes();
        arranque("ADMIN");
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        ventana->boton("b_mantenimiento")->click();
        QMdiSubWindow *menu = Ventanas::busque_hija(ventana->area(), "TFMenumant");
        QVERIFY(menu);
        QCOMPARE(menu->widget()->size(), QSize(175, 330));
        menu->widget()->findChild<QAbstractButton *>("b_grupos")->click();
        QVERIFY(abiertas(*ventana).contains("TFGrupinve"));
        menu->widget()->findChild<QAbstractButton *>("b_exportar")->click();
        QCOMPARE(d.texts(), QStringList{"Opción en mantenimiento. Disculpe la incomidad."});
        // Closing the menu closes the windows opened from it.
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(!abiertas(*ventana).contains("TFGrupinve"));
        QCOMPARE(cierres(), 0);

        // A refused button closes the menu, not the program.
        ventana.reset();
        core.reset();
        ModulosDatos::liberar();
        dm.reset();
        arranque("VENDEDOR");
        ventana->boton("b_mantenimiento")->click();
        menu = Ventanas::busque_hija(ventana->area(), "TFMenumant");
        QVERIFY(menu);
        QTest::keyClick(menu->widget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Ventanas::busque_hija(ventana->area(), "TFMenumant"));
        ventana->boton("b_mantenimiento")->click();
        menu = Ventanas::busque_hija(ventana->area(), "TFMenumant");
        menu->widget()->findChild<QAbstractButton *>("b_bodegas")->click();
        QCOMPARE(d.texts(), QStringList{Tmenus::rechazo()});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Ventanas::busque_hija(ventana->area(), "TFMenumant"));
        QCOMPARE(cierres(), 0);
        // Listas de artículos has no check.
        ventana->boton("b_mantenimiento")->click();
        menu = Ventanas::busque_hija(ventana->area(), "TFMenumant");
        menu->widget()->findChild<QAbstractButton *>("b_listas")->click();
        QVERIFY(abiertas(*ventana).contains("Tflistart"));
    }

    void todayOpensOnceAndWindowsFollowTheSizingRule()
    {
        registreSuplentes();
        arranque("ADMIN");
        ventana->boton("b_hoy")->click();
        ventana->boton("b_hoy")->click();
        QCOMPARE(abiertas(*ventana), QStringList{"Tfinvhoy"});
        cierreHijas();
        // Resizable children: each further one 8 down and 6 right, margins 140 and 150.
        const QSize c = ventana->area()->viewport()->size();
        ventana->accion("m_Documentos_Realizar ajustes a mercancia")->trigger();
        ventana->accion("m_Documentos_Ensamblar productos")->trigger();
        ventana->accion("m_Documentos_Registrar entradas")->trigger();
        const auto subs = ventana->area()->subWindowList();
        QCOMPARE(subs.size(), 3);
        // The adjustment capture keeps margins of its own: 150 high and 130 wide.
        QCOMPARE(subs[0]->geometry(), QRect(0, 0, c.width() - 130, c.height() - 150));
        QCOMPARE(subs[1]->geometry(), QRect(6, 8, c.width() - 6 - 150, c.height() - 8 - 140));
        // A window with margins of its own: the entry capture, 150 high and 135 wide.
        QCOMPARE(subs[2]->geometry(), QRect(12, 16, c.width() - 12 - 135, c.height() - 16 - 150));
        QCOMPARE(Ventanas::geometria_fija(QSize(1000, 700), QSize(175, 330)), QRect(350, 115, 175, 330));
        QCOMPARE(Ventanas::geometria_fija(QSize(1001, 701), QSize(175, 330)), QRect(351, 116, 175, 330));
    }

    // A window of its own that places itself nowhere opens centred over the main window, modal
    // or not; one that places itself keeps its place.
    void windowsOfTheirOwnOpenCentred()
    {
        arranque("ADMIN");
        static QPoint propia;
        WindowRegistry::instance().add(QStringLiteral("TfPruebaSuelta"), [](QWidget *parent) -> QWidget * {
            auto *w = new QWidget(parent);
            w->resize(300, 200);
            if (!propia.isNull()) w->move(propia);
            return w;
        });
        const QPoint centro = ventana->frameGeometry().center();
        for (const QPoint &p : {QPoint(), QPoint(40, 30)}) {
            propia = p;
            QRect vista;
            Ventanas::Apertura a = Ventanas::modal();
            a.prepare = [&vista](QWidget *w) {
                QTimer::singleShot(0, w, [w, &vista] {
                    vista = w->geometry();
                    w->close();
                });
            };
            Ventanas::abra(QStringLiteral("TfPruebaSuelta"), ventana.get(), a);
            QCOMPARE(vista.size(), QSize(300, 200));
            if (p.isNull()) QVERIFY2((vista.center() - centro).manhattanLength() < 40, qPrintable(QStringLiteral("%1,%2").arg(vista.x()).arg(vista.y())));
            else QCOMPARE(vista.topLeft(), p);
        }
        propia = QPoint();
    }

    // A child of the area is activated each time it becomes the active child again (a picker
    // closing over it hands it back): after its opening, never while it is being built.
    void childrenAreActivatedWhenTheyComeBack()
    {
        arranque("ADMIN");
        struct Hija : QWidget
        {
            int activaciones = 0;
            bool lista = false, antes_de_lista = false;
            bool event(QEvent *e) override
            {
                if (e->type() == QEvent::WindowActivate) {
                    ++activaciones;
                    if (!lista) antes_de_lista = true;
                }
                return QWidget::event(e);
            }
        };
        QMdiArea *area = ventana->area();
        auto *a = new Hija;
        QMdiSubWindow *marco_a = Ventanas::muestre_hija(area, a);
        a->lista = true;
        QTRY_VERIFY(a->activaciones > 0);
        QVERIFY(!a->antes_de_lista);
        QPointer<Hija> b = new Hija;
        Ventanas::muestre_hija(area, b);
        b->lista = true;
        QTRY_VERIFY(b->activaciones > 0);
        // The main window activated again (a message closed over it): only the active child is
        // activated; the one waiting for the picker keeps waiting.
        int n = a->activaciones;
        const int m = b->activaciones;
        QEvent activa(QEvent::WindowActivate);
        QCoreApplication::sendEvent(ventana.get(), &activa);
        QCOMPARE(b->activaciones, m + 1);
        QCOMPARE(a->activaciones, n);
        // The picker closes: the window that opened it is active again and is told so.
        b->close();
        QTRY_VERIFY(b.isNull());
        QTRY_COMPARE(area->activeSubWindow(), marco_a);
        QTRY_COMPARE(a->activaciones, n + 1);
        // Chosen again among the open children.
        auto *c = new Hija;
        c->lista = true;
        Ventanas::muestre_hija(area, c);
        QTRY_VERIFY(c->activaciones > 0);
        n = a->activaciones;
        area->setActiveSubWindow(marco_a);
        QTRY_COMPARE(a->activaciones, n + 1);
        cierreHijas();
    }

    void openerSaysWhatIsMissingAndReportsTheClose()
    {
        registreSuplentes();
        arranque("ADMIN");
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        const QString texto = QStringLiteral("La ventana Tfventanafutura no está disponible en esta versión.");
        // A class not installed yet: the same words from a child, a modal and a rule's call, no window.
        QVERIFY(!Ventanas::abra(QStringLiteral("Tfventanafutura"), ventana.get()));
        QVERIFY(!Ventanas::abra(QStringLiteral("Tfventanafutura"), ventana.get(), Ventanas::modal()));
        QVERIFY(!WindowRegistry::open(QStringLiteral("Tfventanafutura"), WindowRegistry::Mode::Modal));
        QCOMPARE(d.texts(), (QStringList{texto, texto, texto}));
        QVERIFY(ventana->area()->subWindowList().isEmpty());

        // A child that closes itself takes its frame along; its opener hears of it first, then the
        // hand-over the class leaves is cleared.
        QStringList orden;
        Ventanas::registre_traspaso(QStringLiteral("Tfmensaje"), [&orden] { orden << QStringLiteral("limpia"); });
        QWidget *w = Ventanas::abra(QStringLiteral("Tfmensaje"), ventana.get(),
                                    Ventanas::hija([&orden] { orden << QStringLiteral("vuelve"); }));
        QVERIFY(w);
        QCOMPARE(ventana->area()->subWindowList().size(), 1);
        // It opens with the keyboard on its first field.
        ventana->activateWindow();
        QTRY_VERIFY(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
        w->close();
        QTRY_VERIFY(ventana->area()->subWindowList().isEmpty());
        QCOMPARE(orden, (QStringList{"vuelve", "limpia"}));

        // An opener that is gone hears nothing; the hand-over is cleared all the same.
        orden.clear();
        auto *opener = new QWidget(ventana->area());
        w = Ventanas::abra(QStringLiteral("Tfmensaje"), opener, Ventanas::hija([&orden] { orden << QStringLiteral("vuelve"); }));
        QVERIFY(w);
        delete opener;
        w->close();
        QTRY_VERIFY(ventana->area()->subWindowList().isEmpty());
        QCOMPARE(orden, QStringList{"limpia"});
        Ventanas::registre_traspaso(QStringLiteral("Tfmensaje"), {});
        QVERIFY(d.texts().size() == 3);

        // Closing a window brings back the one it was opened from, not the last one opened.
        QWidget *a = Ventanas::abra(QStringLiteral("TFSalidas"), ventana.get());
        QWidget *b = Ventanas::abra(QStringLiteral("Tfajustes"), ventana.get());
        QVERIFY(a && b);
        ventana->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(a->parentWidget()));
        QWidget *c = Ventanas::abra(QStringLiteral("Tfmensaje"), a);
        QCOMPARE(ventana->area()->activeSubWindow()->widget(), c);
        c->close();
        QTRY_COMPARE(ventana->area()->subWindowList().size(), 2);
        QTRY_COMPARE(ventana->area()->activeSubWindow()->widget(), a);
    }
};

QTEST_MAIN(TstMenus)
#include "tst_menus.moc"
