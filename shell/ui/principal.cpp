/*
 * The main window: it builds its panels and menus from the Tmenus lists and runs the start-up of
 * the Tprincipal core. showEvent queues FormActivate, which calls arranque, fills the labels, runs
 * a batch if the arguments ask for one and either leaves the window open for work or ends through
 * termine. Menu entries and panel buttons share ejecute_entrada, which checks the entry and then
 * runs a named action or opens a window. An application-wide event filter settles which keys
 * belong to forms and which to menus, and a timer polls for instant messages.
 */
#include "shell/ui/principal.h"
#include "platform/colorconfigurado.h"
#include "shell/ui/alerta.h"
#include "shell/dm.h"
#include "shell/menus.h"
#include "shell/mensajeria.h"

#include "shell/ui/ventanas.h"
#include "platform/appsettings.h"
#include "shell/principal.h"
#include "shell/ui/aplicacion.h"
#include "shell/ui/menserror.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QDesktopServices>
#include <QStyle>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {
// The end point picks the direction: vertical gives x2 0 and y2 1, from top to bottom; otherwise
// x2 1 and y2 0, from left to right.
QString degradado(const QColor &a, const QColor &b, bool vertical)
{
    return QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:%1, y2:%2, stop:0 %3, stop:1 %4);")
        .arg(vertical ? 0 : 1)
        .arg(vertical ? 1 : 0)
        .arg(a.name(), b.name());
}
} // namespace

// Only a reference to the core is kept, so it must outlive the window. m_top is created first
// because the label helpers and construya_botones make their widgets inside it. The value labels
// stay empty until FormActivate fills them.
Tfprincipal::Tfprincipal(Tprincipal &core, QWidget *parent) : QMainWindow(parent), m_core(core)
{
    setObjectName(QStringLiteral("Tfprincipal"));
    setWindowTitle(QStringLiteral("Inventario Velmora 2026-2"));

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_top = new QFrame(central);
    m_top->setObjectName(QStringLiteral("panel_superior"));
    m_top->setFixedHeight(64);
    auto *topLay = new QHBoxLayout(m_top);
    topLay->setContentsMargins(12, 6, 12, 6);
    // The panels' look is one style sheet each, set with their colours (aplique_colores).
    auto etiqueta = [this](const QString &t) {
        auto *l = new QLabel(t, m_top);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    auto valor = [this]() { return new QLabel(m_top); };
    auto *grid = new QVBoxLayout;
    auto *fila1 = new QHBoxLayout;
    auto *fila2 = new QHBoxLayout;
    fila1->addWidget(etiqueta(QStringLiteral("Usuario:")));
    fila1->addWidget(m_usuario = valor());
    fila1->addSpacing(24);
    fila1->addWidget(m_agenciaEtiqueta = etiqueta(QStringLiteral("Agencia")));
    fila1->addWidget(m_agencia = valor());
    fila1->addStretch();
    fila2->addWidget(etiqueta(QStringLiteral("Compañía:")));
    fila2->addWidget(m_compania = valor());
    fila2->addSpacing(12);
    fila2->addWidget(m_nombreCompania = valor());
    fila2->addStretch();
    m_usuario->setObjectName(QStringLiteral("usuario"));
    m_compania->setObjectName(QStringLiteral("compania"));
    m_nombreCompania->setObjectName(QStringLiteral("nombre_compania"));
    m_agencia->setObjectName(QStringLiteral("agencia"));
    m_agenciaEtiqueta->setObjectName(QStringLiteral("etiqueta_agencia"));
    // The agency pair stays hidden until the start-up says, through agencia_visible, that it
    // applies.
    m_agenciaEtiqueta->hide();
    m_agencia->hide();
    grid->addLayout(fila1);
    grid->addLayout(fila2);
    topLay->addLayout(grid, 1);
    construya_botones(topLay);
    m_web = new QLabel(m_top);
    m_web->setObjectName(QStringLiteral("web"));
    m_web->setCursor(Qt::PointingHandCursor);
    {
        const QString web = AppSettings::value(QStringLiteral("DireccionWeb")).toString();
        m_web->setText(web);
        m_web->setVisible(!web.isEmpty());
    }
    m_web->installEventFilter(this);
    topLay->addWidget(m_web);
    m_logo = new QLabel(m_top);
    m_logo->installEventFilter(this);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setObjectName(QStringLiteral("logo"));
    topLay->addWidget(m_logo);
    // Together with the layout's right margin of 12, these 168 pixels keep 180 free at the right
    // edge.
    topLay->addSpacing(180 - 12);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    m_left = new QFrame(central);
    m_left->setObjectName(QStringLiteral("panel_botones"));
    m_left->setFixedWidth(150);
    m_leftLayout = new QVBoxLayout(m_left);
    m_leftLayout->setContentsMargins(6, 8, 6, 8);
    m_leftLayout->setSpacing(4);
    for (const EntradaMenu &e : Tmenus::izquierdos()) {
        auto *b = new QPushButton(e.titulo, m_left);
        b->setObjectName(e.nombre);
        // The maintenance and reports buttons may be 30 pixels high; the others are at least 40.
        b->setMinimumHeight(e.nombre == QLatin1String("b_mantenimiento") || e.nombre == QLatin1String("b_informes") ? 30 : 40);
        const EntradaMenu entrada = e;
        connect(b, &QPushButton::clicked, this, [this, entrada] { ejecute_entrada(entrada); });
        m_leftLayout->addWidget(b);
        // m_botones holds the top and the left buttons in one list; code that needs to tell them
        // apart looks at the parent widget.
        m_botones << b;
    }
    m_leftLayout->addStretch();
    m_area = new QMdiArea(central);
    m_area->setObjectName(QStringLiteral("area"));
    // Closing a child window activates the one that was active before it (its opener), which
    // then takes what the closed window handed over.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    body->addWidget(m_left);
    body->addWidget(m_area, 1);

    outer->addWidget(m_top);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("estado"));
    m_estado->setMinimumWidth(400);
    m_estado->setAutoFillBackground(true);
    statusBar()->addWidget(m_estado, 1);
    m_revision = new QLabel(m_core.texto_revision, this);
    m_revision->setObjectName(QStringLiteral("revision"));
    m_revision->setContentsMargins(6, 0, 16, 0);
    // Measured with a sample date after the text, so a longer text set after the start-up still
    // fits; the extra 24 covers the side margins of 6 and 16.
    m_revision->setMinimumWidth(m_revision->fontMetrics().horizontalAdvance(m_core.texto_revision + QStringLiteral("2026/08/29")) + 24);
    statusBar()->addPermanentWidget(m_revision);

    auto *recargar = new QAction(QStringLiteral("Recargar configuración"), this);
    recargar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    recargar->setShortcutContext(Qt::ApplicationShortcut);
    connect(recargar, &QAction::triggered, this, &Tfprincipal::Action1Execute);
    // The action is in no menu, so its shortcut works only because it is added to the window
    // itself.
    addAction(recargar);

    construya_menus();
    // Installed on the application, so eventFilter also sees the keys and the hiding of forms and
    // dialogs created later.
    qApp->installEventFilter(this);
    m_timerMensajes = new QTimer(this);
    m_timerMensajes->setObjectName(QStringLiteral("Timer3"));
    // The timer is only prepared here, with 10 seconds between polls; Timer3Timer starts it, first
    // called from FormActivate.
    m_timerMensajes->setInterval(10000);
    connect(m_timerMensajes, &QTimer::timeout, this, &Tfprincipal::Timer3Timer);

    if (fdm) {
        // These callbacks let fdm reach the screen without knowing this class. They capture this
        // window, so the destructor has to clear them.
        fdm->barra_estado = [this](const QString &t) { m_estado->setText(t); };
        fdm->pinte_barra = [this](const QString &t, const QString &color) {
            m_estado->setText(t);
            const QString fondo = color.isEmpty() ? QStringLiteral("skyblue") : color;
            // The letters turn white only on the exact names "blue" and "red". An empty colour
            // becomes skyblue with black letters, and a colour written as a code also gets black
            // ones.
            const QString letra = (fondo == QLatin1String("blue") || fondo == QLatin1String("red")) ? QStringLiteral("white")
                                                                                                    : QStringLiteral("black");
            m_estado->setStyleSheet(QStringLiteral("QLabel#estado { background: %1; color: %2; padding: 2px 6px; }").arg(fondo, letra));
        };
        fdm->pitido = [] { QApplication::beep(); };
        fdm->repinte = [this] { repaint(); };
        fdm->caja_error = [this](const QString &texto) {
            QDialog caja(this);
            caja.setWindowTitle(QStringLiteral("Advertencia"));
            auto *lay = new QHBoxLayout(&caja);
            auto *icono = new QLabel(&caja);
            icono->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
            auto *txt = new QLabel(texto, &caja);
            txt->setWordWrap(true);
            lay->addWidget(icono);
            lay->addWidget(txt, 1);
            bool escape = false;
            auto *esc = new QAction(&caja);
            // QDialog by itself answers Esc by hiding, which the loop below would not notice; the
            // shortcut takes the key first and sets the flag.
            esc->setShortcut(QKeySequence(Qt::Key_Escape));
            caja.addAction(esc);
            connect(esc, &QAction::triggered, &caja, [&escape] { escape = true; });
            caja.show();
            // Ten rounds of 500 ms keep the box up for about 5 seconds while events are still
            // handled, and then it goes without asking for an answer. Esc only sets the flag,
            // which is read when the current round ends, so the box may stay up to half a second
            // more.
            for (int i = 0; i < 10 && !escape; ++i) {
                QApplication::processEvents();
                if (escape) break;
                QEventLoop espera;
                QTimer::singleShot(500, &espera, &QEventLoop::quit);
                espera.exec();
            }
            caja.hide();
        };
        // T is the text shown and M the raw one kept for the copy and chat buttons. exec holds the
        // caller until the box is closed.
        fdm->mostrar_menserror = [this](const QString &T, const QString &M) {
            QApplication::beep();
            Tfmenserror box(this);
            box.ponga_mensaje(T, M);
            box.exec();
        };
    }
    aplique_colores();
}

// The alert's callbacks capture this window too, so the alert is deleted here, while the members
// they use still exist, and not later with the other children.
Tfprincipal::~Tfprincipal()
{
    if (m_alerta) delete m_alerta;
    if (fdm) {
        fdm->barra_estado = nullptr;
        fdm->pinte_barra = nullptr;
        fdm->pitido = nullptr;
        fdm->repinte = nullptr;
        fdm->caja_error = nullptr;
        fdm->mostrar_menserror = nullptr;
    }
}

// Called at the end of the constructor and again after the start-up, when fdm's colours may have
// changed. The key joins both colour names and a letter for the bar: the default colours with a
// bar that is not inactive give "#2e5c8a#d6e4f0a". The same key as last time returns at once.
void Tfprincipal::aplique_colores()
{
    const QColor principalColor = ColorConfigurado::lea(fdm ? fdm->color_principal : QString(), QColor(0x2e, 0x5c, 0x8a));
    const QColor finalColor = ColorConfigurado::lea(fdm ? fdm->color_ventana : QString(), QColor(0xd6, 0xe4, 0xf0));
    const bool inactiva = fdm && fdm->estado_barra() == Tfdm::EstadoBarra::Inactiva;
    // Each style sheet set makes Qt polish the panels again: set only when the colours change.
    const QString clave = principalColor.name() + finalColor.name() + (inactiva ? u'i' : u'a');
    if (clave == m_colores) return;
    m_colores = clave;
    m_top->setStyleSheet(
        QStringLiteral("QFrame#panel_superior {") + degradado(principalColor, finalColor, false) +
        QStringLiteral("} QFrame#panel_superior QLabel { color: white; background: transparent; }"
                       " QLabel#web { text-decoration: underline; }"
                       " QFrame#panel_superior QToolButton { color: white; font-weight: bold; background: rgba(255,255,255,40); "
                       "border: 1px solid rgba(255,255,255,120); border-radius: 4px; padding: 4px 8px; }"
                       " QFrame#panel_superior QToolButton:hover { background: rgba(255,255,255,90); }"
                       " QFrame#panel_superior QToolButton:disabled { color: rgba(255,255,255,110); }"));
    m_left->setStyleSheet(
        QStringLiteral("QFrame#panel_botones {") + degradado(finalColor, principalColor, true) +
        QStringLiteral("} QFrame#panel_botones QPushButton { text-align: left; padding-left: 10px; font-weight: bold; "
                       "background: rgba(255,255,255,150); border: 1px solid #6b8fb5; border-radius: 4px; }"
                       " QFrame#panel_botones QPushButton:hover { background: white; }"
                       " QFrame#panel_botones QPushButton:disabled { color: #7a8594; background: rgba(255,255,255,70); }"));
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar {") + degradado(principalColor, finalColor, false) +
                               QStringLiteral("} QStatusBar QLabel#revision { color: white; background: transparent; }"));
    // Only an inactive bar is painted here; in other states the label keeps the colours that
    // pinte_barra gave it.
    if (inactiva)
        m_estado->setStyleSheet(QStringLiteral("QLabel#estado { background: skyblue; padding: 2px 6px; }"));
}

// The zero timer lets the show event finish before the start-up runs, since that may open dialogs
// or close the window. The flag belongs to the core, and FormActivate tests it again.
void Tfprincipal::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_core.primera_activacion) QTimer::singleShot(0, this, &Tfprincipal::FormActivate);
}

QString Tfprincipal::texto_estado() const
{
    return m_estado->text();
}

// The highest code wins: termine(1) followed by termine(0) still leaves 1. The close is queued, so
// the method that asked for it can return before the window goes.
void Tfprincipal::termine(int codigo)
{
    if (codigo > m_codigoSalida) m_codigoSalida = codigo;
    ++m_cierres;
    QTimer::singleShot(0, this, &QWidget::close);
}

// Runs the start-up and acts on its result. The labels are filled for any result, and the batch is
// tried for any but Error. Exito goes on to the work, while Fallo and Error end the program with
// status 1; the early returns keep those two from reaching the closing test at the end.
void Tfprincipal::FormActivate()
{
    if (!m_core.primera_activacion) return;
    // Set before arranque from the screen's absence; ejecute_lote can also turn it on later.
    m_desatendido = TAplicacion::sin_pantalla();
    const Tprincipal::Resultado r = m_core.arranque();

    m_revision->setText(m_core.texto_revision);
    m_usuario->setText(m_core.texto_usuario);
    m_compania->setText(m_core.texto_compania);
    m_nombreCompania->setText(m_core.texto_nombre_compania);
    m_agenciaEtiqueta->setVisible(m_core.agencia_visible);
    m_agencia->setVisible(m_core.agencia_visible);
    m_agencia->setText(m_core.texto_agencia);
    if (!m_core.logo_compania.isEmpty()) {
        QPixmap logo;
        // 52 is the panel's height of 64 less its margins of 6 above and below. Data that is not a
        // readable image leaves the label as it is.
        if (logo.loadFromData(m_core.logo_compania)) m_logo->setPixmap(logo.scaledToHeight(52, Qt::SmoothTransformation));
    }
    aplique_colores();

    bool cerrar = false;

    if (r != Tprincipal::Resultado::Error) {
        // The result has three states: true goes on, false means the batch could not run, and
        // empty means guarded caught an error. Without a batch code the lambda gives true.
        const std::optional<bool> sigue = FbConnection::guarded([&] {
            if (auto codigo = m_core.codigo_lote())
                if (!ejecute_lote(*codigo, cerrar)) return false;
            return true;
        });
        // A batch that did not run ends the program with an error status; after an error the
        // guard showed, only an unattended run ends.
        if (sigue ? !*sigue : m_desatendido) {
            termine(1);
            return;
        }
    }

    actualice_entradas();
    // The first poll is made at once; when it finds no messages it starts the 10-second timer.
    Timer3Timer();

    if (r == Tprincipal::Resultado::Exito) {
        const bool produccion = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ENSAMBLES"),
                                                   QStringLiteral("HABILITAR EL CONTROL DE ORDENES DE PRODUCCION")) ==
                                QLatin1String("SI");
        // The production button shows only when the setting is exactly "SI"; an empty or different
        // value hides it.
        if (QAbstractButton *b = boton(QStringLiteral("b_produccion"))) b->setVisible(produccion);
        if (fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"),
                               QStringLiteral("ABRIR CONSULTA DE MOVIMIENTOS AL ENTRAR")) == QLatin1String("SI")) {
            // Without access to option 140 the user gets a message and the start-up goes on, with
            // no window opened.
            if (fdm->valide_acceso(QStringLiteral("INVENTARIO"), 140)) {
                abra_ventana(QStringLiteral("Tfconsmovcons"));
            } else {
                dialogs().message(DialogService::Information,
                                  QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
            }
        }
    } else if (r == Tprincipal::Resultado::Fallo) {
        dialogs().message(DialogService::Error,
                          QStringLiteral("Acceso no permitido. Ingrese al módulo principal o especifique un nombre de usuario válido."));
        termine(1);
        return;
    } else {
        termine(1);
        return;
    }

    // cerrar comes from a batch whose plan ends the program. The status is 1 if any dialog
    // reported an error on the way and 0 otherwise, so whoever launched the batch can tell them
    // apart.
    if (cerrar) {
        termine(dialogs().hadError() ? 1 : 0);
    } else if (m_desatendido) {
        // Nobody can work in this window: end after the start-up (and the batch work).
        termine(dialogs().hadError() ? 1 : 0);
    }
}

// The two results mean different things. False says the batch could not run, because its code is
// unknown or its window could not be created, and the caller then ends with status 1. True with
// cerrar false covers a denied access and a batch that leaves the program open. cerrar is set only
// when the plan ends the program.
bool Tfprincipal::ejecute_lote(int codigo, bool &cerrar)
{
    cerrar = false;
    auto plan = Tprincipal::plan_lote(codigo, m_core.argumentos, QDate::currentDate());
    if (!plan) {
        dialogs().message(DialogService::Error,
                          QStringLiteral("El código de proceso %1 no existe.").arg(m_core.argumentos.value(7)));
        return false;
    }
    if (!fdm->valide_acceso(QStringLiteral("INVENTARIO"), plan->opcion)) {
        // This message is raised only in an unattended run; FormActivate then ends the program,
        // while an attended one stays open.
        if (m_desatendido) {
            dialogs().message(DialogService::Error,
                              QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        }
        return true;
    }
    // A plan that ends the program counts as unattended from here on, even with a screen, so an
    // error thrown by its action makes FormActivate end the run instead of leaving the window
    // waiting.
    if (plan->termina) m_desatendido = true;
    QWidget *w = WindowRegistry::instance().create(plan->clase, this);
    if (!w) {
        const QString texto = QStringLiteral("La ventana %1 \"%2\" del código %3 no está disponible en esta versión.")
                                  .arg(plan->clase, plan->titulo)
                                  .arg(codigo);
        // Written to stderr instead of a dialog, which would wait for someone to close it, and
        // flushed because the program is about to end.
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        std::fflush(stderr);
        return false;
    }
    // The window is created with the main window as its parent; the flag makes it a top-level one,
    // so it is not drawn inside the main window, and it stays hidden while it works.
    w->setWindowFlags(Qt::Window);
    w->hide();
    for (auto it = plan->campos.constBegin(); it != plan->campos.constEnd(); ++it)
        w->setProperty(it.key().toLatin1().constData(), it.value());
    // The fields are set as properties first because the action reads them from the window. The
    // direct connection runs the action inside this call, so its work is done before deleteLater
    // below.
    QMetaObject::invokeMethod(w, plan->accion.toLatin1().constData(), Qt::DirectConnection);
    if (plan->termina) {
        w->deleteLater();
        cerrar = true;
    }
    return true;
}

void Tfprincipal::Action1Execute()
{
    if (fdm) fdm->cargue_configuracion();
}

void Tfprincipal::closeEvent(QCloseEvent *e)
{
    // Several closes can arrive, since termine queues one at each call; the flag makes the core's
    // cierre run once.
    if (!m_cerrando) {
        m_cerrando = true;
        m_core.cierre();
    }
    QMainWindow::closeEvent(e);
}

// ---- menus and buttons -------------------------------------------------------------------------

void Tfprincipal::construya_menus()
{
    QHash<QString, QMenu *> menus;
    // Finds the menu of a path or creates it on first use, so the menus appear in the order in
    // which the entries name them. A path "A/B" gives submenu B inside menu A, and A is created if
    // no entry has named it yet. Only the first slash divides the path.
    auto menu_de = [this, &menus](const QString &ruta) {
        if (QMenu *m = menus.value(ruta)) return m;
        const int barra = ruta.indexOf(QLatin1Char('/'));
        QMenu *m;
        if (barra < 0) {
            m = menuBar()->addMenu(ruta);
        } else {
            QMenu *padre = menus.value(ruta.left(barra));
            if (!padre) {
                padre = menuBar()->addMenu(ruta.left(barra));
                menus.insert(ruta.left(barra), padre);
            }
            m = padre->addMenu(ruta.mid(barra + 1));
        }
        m->setToolTipsVisible(true);
        menus.insert(ruta, m);
        return m;
    };
    for (const EntradaMenu &e : Tmenus::principal()) {
        QMenu *m = menu_de(e.menu);
        // These entries start a new group, so the separator goes in before them.
        if (e.accion == QLatin1String("organizar") || e.titulo == QLatin1String("&Acerca de") ||
            e.titulo == QLatin1String("Distribuir salida en ensambles") || e.titulo == QLatin1String("Consolidar ajustes") ||
            e.titulo == QLatin1String("Faltantes ordenes") || e.titulo == QLatin1String("&Errores de replicación"))
            m->addSeparator();
        QAction *a = m->addAction(e.titulo);
        a->setObjectName(e.nombre);
        if (!e.atajo.isEmpty()) {
            a->setShortcut(QKeySequence(e.atajo));
            a->setShortcutContext(Qt::ApplicationShortcut);
        }
        const EntradaMenu entrada = e;
        connect(a, &QAction::triggered, this, [this, entrada] { ejecute_entrada(entrada); });
        addAction(a); // shortcuts work while the menu bar is closed
        // One action is added for each entry, in the list's order; actualice_entradas pairs the
        // two by position, so no entry may be skipped here.
        m_acciones << a;
    }
    // The key must match the menu path of the entries letter by letter, ampersand included;
    // without such a menu the list of open windows is not offered.
    m_menuVentana = menus.value(QStringLiteral("&Ventana"));
    if (m_menuVentana) connect(m_menuVentana, &QMenu::aboutToShow, this, &Tfprincipal::ajuste_ventana_menu);
    // The entries are checked again whenever a menu is about to open, so their state follows the
    // registry.
    for (QMenu *m : std::as_const(menus)) connect(m, &QMenu::aboutToShow, this, &Tfprincipal::actualice_entradas);
}

// These buttons are children of m_top, which is how the Alt handling in eventFilter leaves them
// out: it accepts only buttons whose parent is m_left.
void Tfprincipal::construya_botones(QHBoxLayout *superior)
{
    for (const EntradaMenu &e : Tmenus::superiores()) {
        auto *b = new QToolButton(m_top);
        b->setText(e.titulo);
        b->setObjectName(e.nombre);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumSize(86, 40);
        const EntradaMenu entrada = e;
        connect(b, &QToolButton::clicked, this, [this, entrada] { ejecute_entrada(entrada); });
        superior->addWidget(b);
        m_botones << b;
    }
    superior->addSpacing(12);
}

namespace {
// An entry works when its window is registered (or it is an action of the main window).
bool disponible(const EntradaMenu &e, QString *porque)
{
    // A disabled entry gives no reason, so its tool tip is empty; only an unregistered class fills
    // porque.
    if (e.deshabilitada) return false;
    if (e.clase.isEmpty()) return true;
    const auto &reg = WindowRegistry::instance();
    // The search window alone is enough: an entry whose main class is absent stays enabled while
    // its clase_busqueda is registered.
    if (reg.contains(e.clase) || (!e.clase_busqueda.isEmpty() && reg.contains(e.clase_busqueda))) return true;
    if (porque) *porque = Tmenus::no_disponible().arg(e.clase);
    return false;
}
} // namespace

// Menu actions are matched with Tmenus::principal() by position and buttons with the two panel
// lists by object name. Both kinds go through the same test that ejecute_entrada repeats before
// running an entry.
void Tfprincipal::actualice_entradas()
{
    const auto aplique = [](QObject *o, const EntradaMenu &e) {
        QString porque;
        const bool si = disponible(e, &porque);
        if (auto *a = qobject_cast<QAction *>(o)) {
            a->setEnabled(si);
            a->setToolTip(si ? QString() : porque);
        } else if (auto *w = qobject_cast<QWidget *>(o)) {
            w->setEnabled(si);
            w->setToolTip(si ? QString() : porque);
        }
    };
    const auto &principalL = Tmenus::principal();
    for (int i = 0; i < m_acciones.size() && i < principalL.size(); ++i) aplique(m_acciones[i], principalL[i]);
    for (QAbstractButton *b : std::as_const(m_botones)) {
        for (const auto *lista : {&Tmenus::superiores(), &Tmenus::izquierdos()})
            for (const EntradaMenu &e : *lista)
                if (e.nombre == b->objectName()) aplique(b, e);
    }
}

// Accepts the object name or the caption without its ampersands, so "&Acerca de" is also found as
// "Acerca de". The caption is a copy, and the action keeps its own.
QAction *Tfprincipal::accion(const QString &nombre) const
{
    for (QAction *a : m_acciones)
        if (a->objectName() == nombre || a->text().remove(QLatin1Char('&')) == nombre) return a;
    return nullptr;
}

QAbstractButton *Tfprincipal::boton(const QString &nombre) const
{
    for (QAbstractButton *b : m_botones)
        if (b->objectName() == nombre) return b;
    return nullptr;
}

// Runs each time the window menu opens: it drops the entries added the time before, known by their
// "hija" property, and adds one for each child window open now. The fixed entries lack the
// property and stay.
void Tfprincipal::ajuste_ventana_menu()
{
    // The open child windows follow the fixed entries of the menu.
    for (QAction *a : m_menuVentana->actions())
        if (a->property("hija").toBool()) {
            // actions() returned a list of its own, so taking an action out of the menu does not
            // disturb the loop.
            m_menuVentana->removeAction(a);
            a->deleteLater();
        }
    const auto hijas = m_area->subWindowList();
    if (!hijas.isEmpty()) {
        QAction *sep = m_menuVentana->addSeparator();
        sep->setProperty("hija", true);
    }
    int n = 1;
    for (QMdiSubWindow *s : hijas) {
        // The number makes an accelerator, so the first window can be picked with 1 and the second
        // with 2.
        QAction *a = m_menuVentana->addAction(QStringLiteral("&%1 %2").arg(n++).arg(s->windowTitle()));
        a->setProperty("hija", true);
        a->setCheckable(true);
        a->setChecked(s == m_area->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, s] { m_area->setActiveSubWindow(s); });
    }
}

// Runs the entries that are actions of the main window instead of windows to open. A name that
// matches no branch does nothing.
void Tfprincipal::accion_nombrada(const QString &n)
{
    if (n == QLatin1String("salir")) {
        close();
    } else if (n == QLatin1String("impresora")) {
        QPrinter printer;
        QPrintDialog d(&printer, this);
        d.exec();
    } else if (n == QLatin1String("copiar") || n == QLatin1String("cortar") || n == QLatin1String("pegar")) {
        QWidget *f = QApplication::focusWidget();
        const char *metodo = n == QLatin1String("copiar") ? "copy" : n == QLatin1String("cortar") ? "cut" : "paste";
        // Qt's text fields have slots of these names, so one call by name serves line edits and
        // longer texts alike. A focused widget without the slot does nothing.
        if (f) QMetaObject::invokeMethod(f, metodo);
    } else if (n == QLatin1String("organizar")) {
        m_area->tileSubWindows();
    } else if (n == QLatin1String("cerrar")) {
        m_area->closeActiveSubWindow();
    } else if (n == QLatin1String("cascada")) {
        m_area->cascadeSubWindows();
    } else if (n == QLatin1String("horizontal") || n == QLatin1String("vertical")) {
        const auto hijas = m_area->subWindowList();
        if (hijas.isEmpty()) return;
        const QSize c = m_area->viewport()->size();
        const int k = hijas.size();
        for (int i = 0; i < k; ++i) {
            // A maximized or minimized window must return to its normal state before it is given a
            // place. In an area of 900 by 600 with 3 windows, "horizontal" gives heights of 200 at
            // 0, 200 and 400, each 900 wide; "vertical" gives widths of 300 at 0, 300 and 600.
            // Multiplying before dividing keeps the rounding from adding up: a height of 500
            // starts the third window at 333, not 332.
            hijas[i]->showNormal();
            if (n == QLatin1String("horizontal"))
                hijas[i]->setGeometry(0, i * c.height() / k, c.width(), c.height() / k);
            else
                hijas[i]->setGeometry(i * c.width() / k, 0, c.width() / k, c.height());
        }
    } else if (n == QLatin1String("minimizar")) {
        for (QMdiSubWindow *s : m_area->subWindowList()) s->showMinimized();
    } else if (n == QLatin1String("en_mantenimiento")) {
        dialogs().message(DialogService::Information, QStringLiteral("Opción en mantenimiento. Disculpe la incomidad."));
    }
}

// Common path of menus, panel buttons and the maintenance window, which passes itself as dueno.
// The access decision comes before the named actions, so those can be refused too. Without an
// owner a refusal may end the program, if the decision says so; with one it only closes the owner.
void Tfprincipal::ejecute_entrada(const EntradaMenu &e, QWidget *dueno)
{
    if (!disponible(e, nullptr)) return;
    const Tmenus::Decision d = Tmenus::decida(e);
    if (d.tipo == Tmenus::Decision::Rechazo) {
        dialogs().message(DialogService::Information, Tmenus::rechazo());
        if (dueno) {
            // A refusal in a menu window closes that window.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(dueno->parentWidget()))
                sub->close();
            else
                dueno->close();
        } else if (d.termina) {
            termine(0);
        }
        return;
    }
    if (!e.accion.isEmpty()) {
        accion_nombrada(e.accion);
        return;
    }
    if (d.clase.isEmpty()) return;
    if (d.clase == QLatin1String("Tfinvhoy")) {
        // A window of this class that is already open is restored and brought to the front instead
        // of opening a second one.
        if (QMdiSubWindow *s = Ventanas::busque_hija(m_area, QStringLiteral("finvhoy"))) {
            s->showNormal();
            m_area->setActiveSubWindow(s);
            s->raise();
            return;
        }
    }
    // These flags are shared state in fdm, so they are set before the window is created and can
    // already be read in its constructor.
    if (d.modo_consulta) fdm->modo_consulta = true;
    if (d.limpia_seleccion) {
        fdm->seleccion_reserva = false;
        fdm->busqueda_documento = false;
    }
    abra_ventana(d.clase, e.modal, dueno);
}

QWidget *Tfprincipal::abra_ventana(const QString &clase, bool modal, QWidget *dueno)
{
    // Modal windows are dialogs of their own; every other window is a child of the MDI area.
    Ventanas::Apertura a;
    a.modo = modal ? Ventanas::Modo::Modal : Ventanas::Modo::Hija;
    a.dueno = dueno;
    return Ventanas::abra(clase, this, a);
}

// The blocks are tried in order, and returning true keeps the event from its target. The block for
// hidden windows only queues work and lets the event go on.
bool Tfprincipal::eventFilter(QObject *o, QEvent *e)
{
    // Alt + the accelerator of a left panel button presses that button, also where a menu title
    // uses the same letter.
    if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) && o->isWidgetType() &&
        static_cast<QWidget *>(o)->window() == this) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() == Qt::AltModifier && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) {
            for (QAbstractButton *b : std::as_const(m_botones)) {
                if (b->parentWidget() != m_left || !b->isVisible() || !b->isEnabled()) continue;
                // The letter after the ampersand is compared as a capital because Qt's key codes
                // from A to Z equal the capital letters' codes: "&Ventas" answers to Alt+V.
                const int i = b->text().indexOf(QLatin1Char('&'));
                if (i < 0 || b->text().at(i + 1).toUpper().unicode() != ushort(k->key())) continue;
                // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary press
                // instead of firing a menu shortcut. The same key then comes back here as a
                // KeyPress, and only that one clicks, so one stroke gives one click.
                e->accept();
                if (e->type() == QEvent::KeyPress) b->animateClick();
                return true;
            }
        }
    }
    // A form's own function keys come before the main menu's: inside a child window a menu's
    // function-key shortcut is only a key press, which reaches keyPressEvent below when the form
    // leaves it unhandled. A window of its own (a dialog, a tool window) keeps every key: the
    // main menu answers only where the main window has the keyboard.
    if (e->type() == QEvent::ShortcutOverride && o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        // In the main window only widgets inside the MDI area count as a form, so the panels leave
        // the shortcut to the menu. In another window everything counts except a popup menu.
        const bool delFormulario = w->window() == this ? (m_area && m_area->isAncestorOf(w))
                                                       : !qobject_cast<QMenu *>(w->window());
        if (delFormulario && accion_de_tecla(static_cast<QKeyEvent *>(e))) {
            e->accept();
            return true;
        }
    }
    // A dialog, the message alert or another window of its own that closes gives the keyboard
    // back to the main window and the field that had it, so Esc, the form's keys and the menu's
    // shortcuts work at once.
    if (e->type() == QEvent::Hide && o != this && o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        // Drop-down lists and menus are popups, a type not listed here, so closing one does not
        // move the focus.
        const Qt::WindowType t = w->windowType();
        if (w->isWindow() && (w->isModal() || t == Qt::Dialog || t == Qt::Tool || t == Qt::Window))
            QTimer::singleShot(0, this, [this] { devuelva_teclado(); });
    }
    if ((o == m_web || o == m_logo) && e->type() == QEvent::MouseButtonRelease) {
        const QString web = AppSettings::value(QStringLiteral("DireccionWeb")).toString();
        if (!web.isEmpty()) QDesktopServices::openUrl(QUrl::fromUserInput(web));
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// Does nothing while a modal window is open, while the main window is hidden or when some window
// other than this one or the alert is active, so the keyboard is not taken from a window still in
// use.
void Tfprincipal::devuelva_teclado()
{
    if (QApplication::activeModalWidget() || !isVisible()) return;
    QWidget *activa = QApplication::activeWindow();
    if (activa && activa != this && activa != m_alerta.data()) return;
    if (activa != this) activateWindow();
    QMdiSubWindow *sub = m_area ? m_area->activeSubWindow() : nullptr;
    if (!sub || !sub->widget()) return;
    // focusWidget remembers the last field focused in the form even while its window is inactive.
    // If there is none or it is hidden, the form itself gets the focus.
    QWidget *campo = sub->widget()->focusWidget();
    if (!campo || !campo->isVisible()) campo = sub->widget();
    campo->setFocus(Qt::ActiveWindowFocusReason);
}

// Finds the enabled menu action for a function key, modifiers included, so Shift+F7 does not match
// an action on F7. A disabled action gives nullptr, and the key is treated as if no menu had it.
QAction *Tfprincipal::accion_de_tecla(const QKeyEvent *k) const
{
    if (k->key() < Qt::Key_F1 || k->key() > Qt::Key_F12) return nullptr;
    const QKeySequence tecla(k->keyCombination());
    for (QAction *a : m_acciones)
        if (a->isEnabled() && a->shortcut() == tecla) return a;
    return nullptr;
}

// The button of the active child window whose caption names this key ("S+F7:Trae salida"):
// a key a form announces is the form's own, before a menu shortcut on the same key.
QAbstractButton *Tfprincipal::boton_de_tecla(const QKeyEvent *k) const
{
    QMdiSubWindow *sub = m_area ? m_area->activeSubWindow() : nullptr;
    if (!sub || !sub->widget()) return nullptr;
    // Other modifiers, such as the keypad one, are dropped before comparing. A key with no
    // modifier or with two of them gives nullptr below.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QString f = QKeySequence(k->key()).toString(QKeySequence::PortableText);
    QStringList nombres;
    if (mods == Qt::ShiftModifier) nombres = {QStringLiteral("S+") + f, QStringLiteral("Shift+") + f};
    else if (mods == Qt::ControlModifier) nombres = {QStringLiteral("C+") + f, QStringLiteral("Ctrl+") + f};
    else if (mods == Qt::AltModifier) nombres = {QStringLiteral("A+") + f, QStringLiteral("Alt+") + f};
    else return nullptr;
    for (QAbstractButton *b : sub->widget()->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        // Shift+F7 looks for "S+F7" or "Shift+F7", in any case. A button "S+F7:Trae salida" is cut
        // at its colon, position 4, and matches; a caption without a colon is passed over.
        const QString t = b->text().remove(QLatin1Char('&'));
        const qsizetype dos = t.indexOf(QLatin1Char(':'));
        if (dos > 0 && nombres.contains(t.left(dos).trimmed(), Qt::CaseInsensitive)) return b;
    }
    return nullptr;
}

// A function key gets here after the focused form has left it unhandled. A button that names the
// key wins over the menu action, but it is looked for only when an enabled menu action uses the
// same key.
void Tfprincipal::keyPressEvent(QKeyEvent *e)
{
    if (QAction *a = accion_de_tecla(e)) {
        if (QAbstractButton *b = boton_de_tecla(e)) b->click();
        else a->trigger();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// ---- instant messages ---------------------------------------------------------------------------

void Tfprincipal::Timer3Timer()
{
    // The timer stops during each poll and starts again only on certain paths: at once when a
    // modal window is in the way or nothing is pending, and through cierre_alerta once messages
    // have been shown. Without a connection, or after a failed read, it stays off.
    m_timerMensajes->stop();
    indice_alerta = 0;
    if (!fdm || !fdm->Velmora.connected()) return;
    // Over a modal window the alert could take no click: it waits for the next poll.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_alerta.data()) {
        m_timerMensajes->start();
        return;
    }
    QList<Tmensajeria::Mensaje> filas;
    if (!FbConnection::guarded([&] {
        filas = Tmensajeria::pendientes(fdm->usuario, fdm->ahora());
    }))
        return; // the timer stays off
    if (filas.isEmpty()) {
        m_timerMensajes->start();
        return;
    }
    // The alert is created once and reused in later polls. Its callbacks pass a message's position
    // in the list, and clic_alerta and conteste_alerta use it to ask for the text again.
    if (!m_alerta) {
        m_alerta = new Tfalerta(this);
        m_alerta->al_clic = [this](int i) { clic_alerta(i); };
        m_alerta->al_contestar = [this](int i) { conteste_alerta(i); };
        m_alerta->al_mover = [this](int i) { indice_alerta = i; };
        m_alerta->al_cerrar = [this] { cierre_alerta(); };
    }
    // Emptied first so that the positions match the rows just read, starting at 0.
    m_alerta->vacie();
    for (const auto &m : filas) m_alerta->agregue(Tmensajeria::texto_alerta(m), Tmensajeria::color_alerta(m.nivel));
    m_alerta->muestre(0);
}

// The alert holds only texts, so the message's id is taken back out of the text that texto_alerta
// composed. The alert closes even if marking the message fails.
void Tfprincipal::clic_alerta(int i)
{
    if (!m_alerta) return;
    FbConnection::guarded([&] {
        Tmensajeria::marque_leido(Tmensajeria::id_de_texto(m_alerta->texto(i)));
    });
    m_alerta->close();
}

// The id and the author go into fdm before Tfmensaje opens, because its constructor reads them to
// select the addressee and to tie the answer to this message.
void Tfprincipal::conteste_alerta(int i)
{
    if (!m_alerta) return;
    const QString id = Tmensajeria::id_de_texto(m_alerta->texto(i));
    FbConnection::guarded([&] {
        fdm->respuesta_id = id;
        fdm->respuesta_autor = Tmensajeria::autor_de(id);
        Tmensajeria::marque_leido(id);
    });
    m_alerta->close();
    abra_ventana(QStringLiteral("Tfmensaje"));
}

// Polling resumes only now, so the alert's list is not replaced while the user is reading it; the
// next read comes 10 seconds after the close.
void Tfprincipal::cierre_alerta()
{
    m_timerMensajes->start();
}
