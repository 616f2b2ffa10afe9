#include "shell/ui/ventanas.h"
#include "platform/colorconfigurado.h"
#include "shell/dm.h"
#include "platform/dialogservice.h"
#include "platform/focodevuelto.h"
#include "platform/windowregistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QHash>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <memory>

namespace Ventanas {

namespace {
QHash<QString, std::function<void()>> &traspasos()
{
    static QHash<QString, std::function<void()>> t;
    return t;
}

// The window to put a modal window over.
QWidget *dueno_modal(QWidget *desde)
{
    if (desde) return desde->window();
    if (QWidget *w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

// After a window opened here has closed: its opener reads the hand-over, then nothing is left.
void al_cerrar(const QString &clase, const QPointer<QWidget> &desde, bool habia_desde, const std::function<void()> &volver)
{
    if (volver && (!habia_desde || desde)) volver();
    const auto t = traspasos().constFind(clase);
    if (t == traspasos().constEnd() || !*t) return;
    // Without a reader of its own the window it goes back to reads on its activation, which
    // comes after this: the hand-over is cleared after that.
    if (volver) (*t)();
    else QTimer::singleShot(0, qApp, *t);
}
} // namespace

QString no_disponible(const QString &clase)
{
    return QStringLiteral("La ventana %1 no está disponible en esta versión.").arg(clase);
}

bool disponible(const QString &clase)
{
    return WindowRegistry::instance().contains(clase);
}

void registre_traspaso(const QString &clase, std::function<void()> limpie)
{
    traspasos().insert(clase, std::move(limpie));
}

// A window of its own that placed itself nowhere opens centred over the window it belongs to
// (never at the screen's corner).
static void centre_sobre(QWidget *w, QWidget *dueno)
{
    if (!w || w->testAttribute(Qt::WA_Moved)) return;
    QWidget *sobre = dueno ? dueno->window() : nullptr;
    const QRect r = sobre ? sobre->frameGeometry() : (w->screen() ? w->screen()->availableGeometry() : QRect());
    if (r.isEmpty()) return;
    const QSize t = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint().expandedTo(w->minimumSize());
    w->move(r.center() - QPoint(t.width() / 2, t.height() / 2));
}

QWidget *abra(const QString &clase, QWidget *desde, const Apertura &a)
{
    if (!disponible(clase)) {
        dialogs().message(DialogService::Information, no_disponible(clase));
        return nullptr;
    }
    const QPointer<QWidget> origen(desde);
    const bool habia = desde != nullptr;
    if (a.modo == Modo::Modal) {
        // Opened from a cell (a "?" search), the grid takes the keyboard back afterwards.
        auto foco = std::make_unique<FocoDevuelto>(FocoDevuelto::Celda::Grilla);
        QWidget *dueno = dueno_modal(desde);
        QPointer<QWidget> w = WindowRegistry::instance().create(clase, dueno);
        if (!w) return nullptr;
        if (w->parentWidget() != dueno) w->setParent(dueno, w->windowFlags() | Qt::Dialog);
        else if (!w->isWindow()) w->setWindowFlags(w->windowFlags() | Qt::Dialog);
        if (a.prepare) a.prepare(w);
        if (w) {
            QTimer::singleShot(0, w, [w] { if (w) enfoque_inicial(w); });
            if (auto *d = qobject_cast<QDialog *>(w.data())) {
                d->exec();
            } else {
                // A plain widget is made a modal window and waited for until it closes.
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->setWindowModality(Qt::ApplicationModal);
                QEventLoop bucle;
                QObject::connect(w.data(), &QObject::destroyed, &bucle, &QEventLoop::quit);
                centre_sobre(w, dueno);
                w->show();
                bucle.exec();
            }
            delete w.data();
        }
        foco.reset();
        al_cerrar(clase, origen, habia, a.al_volver);
        return nullptr;
    }
    // The field that has the keyboard now takes it back when the window closes (a cell's editor
    // is gone by then: its grid), so a search opened from a grid's cell hands its choice to the
    // grid's line.
    QPointer<QWidget> foco = QApplication::focusWidget();
    for (QWidget *p = foco; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p)) {
            foco = p;
            break;
        }
    QWidget *w = WindowRegistry::instance().create(clase, nullptr);
    if (!w) return nullptr;
    QObject::connect(w, &QObject::destroyed, qApp, [clase, origen, habia, volver = a.al_volver] {
        al_cerrar(clase, origen, habia, volver);
    });
    if (a.prepare) a.prepare(w);
    if (QMdiArea *area = area_de(desde)) {
        muestre_hija(area, w, a.dueno, foco);
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowFlags(Qt::Window);
        centre_sobre(w, desde);
        w->show();
        QTimer::singleShot(0, w, [w] { enfoque_inicial(w); });
    }
    return w;
}

QMdiArea *area_de(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *s = qobject_cast<QMdiSubWindow *>(p)) return s->mdiArea();
        if (auto *a = qobject_cast<QMdiArea *>(p)) return a;
        if (qobject_cast<QMainWindow *>(p))
            if (auto *a = p->findChild<QMdiArea *>()) return a;
    }
    for (QWidget *t : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(t))
            if (auto *a = t->findChild<QMdiArea *>()) return a;
    return nullptr;
}

QRect geometria_redimensionable(const QSize &cliente, int hijas, int margenAlto, int margenAncho)
{
    const int alto = cliente.height() - 8 * hijas - margenAlto;
    const int ancho = cliente.width() - 6 * hijas - margenAncho;
    return QRect(6 * hijas, 8 * hijas, std::max(ancho, 200), std::max(alto, 120));
}

QRect geometria_fija(const QSize &cliente, const QSize &v, int margenAlto, int margenAncho)
{
    const auto arriba = [](int n) { return n >= 0 ? (n + 1) / 2 : -((-n) / 2); };
    const int top = arriba(cliente.height() - v.height() - margenAlto);
    const int left = arriba(cliente.width() - v.width() - margenAncho);
    return QRect(std::max(left, 0), std::max(top, 0), v.width(), v.height());
}

namespace {
// The main window's activation reaches every child of its area: only the active child takes it,
// as a window of its own would (a child waiting for a picker's choice keeps waiting). Its boxes
// and grids still get it, so they repaint in the active colours.
class ActivacionHija : public QObject
{
public:
    ActivacionHija(QMdiSubWindow *marco, QObject *parent) : QObject(parent), m_marco(marco) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::WindowActivate || !m_marco || !m_marco->mdiArea() ||
            m_marco->mdiArea()->activeSubWindow() == m_marco)
            return QObject::eventFilter(o, e);
        if (auto *w = qobject_cast<QWidget *>(o)) {
            w->update();
            for (QObject *c : w->children())
                if (auto *h = qobject_cast<QWidget *>(c); h && h->isVisible() && !h->isWindow()) QCoreApplication::sendEvent(h, e);
        }
        return true;
    }

private:
    QPointer<QMdiSubWindow> m_marco;
};
} // namespace

QMdiSubWindow *muestre_hija(QMdiArea *area, QWidget *w, QWidget *dueno, QWidget *foco_al_volver)
{
    const int hijas = area->subWindowList().size();
    const QPointer<QMdiSubWindow> antes(area->activeSubWindow());
    const bool fija = w->minimumSize() == w->maximumSize() || w->property("tamano_fijo").toBool();
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = area->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(QStringLiteral("sub_") + w->objectName());
    // A window that closes itself takes its frame along, so no empty frame stays behind; the
    // window that was active when it opened comes back with its keyboard focus.
    const QPointer<QMdiArea> donde(area);
    QObject::connect(w, &QObject::destroyed, sub, [sub] { QMetaObject::invokeMethod(sub, "close", Qt::QueuedConnection); });
    const QPointer<QWidget> foco(foco_al_volver && antes && antes->isAncestorOf(foco_al_volver) ? foco_al_volver : nullptr);
    QObject::connect(w, &QObject::destroyed, area, [antes, donde, foco] {
        QTimer::singleShot(0, donde, [antes, donde, foco] {
            if (!donde || !antes || !antes->isVisible()) return;
            // The field goes first: the window's activation then finds the keyboard on it. A
            // window already active again that put the keyboard on a field of its own choice (a
            // search box its setting names) keeps that choice.
            QWidget *actual = antes->widget() ? antes->widget()->focusWidget() : nullptr;
            const bool eligio = donde->activeSubWindow() == antes && actual && actual != foco && actual->isVisible() &&
                                actual->isEnabled() && !qobject_cast<QAbstractItemView *>(actual);
            if (foco && foco->isVisible() && foco->isEnabled() && !eligio) foco->setFocus(Qt::OtherFocusReason);
            donde->setActiveSubWindow(antes);
            if (QWidget *v = antes->widget()) enfoque_inicial(v);
        });
    });
    // Becoming the active child again is the window's activation: Qt sends WindowActivate only
    // when the main window itself is activated, and windows take a picker's hand-over or read
    // again on it. Delivered after the step that activated it (an opening still building it).
    const QPointer<QWidget> ventana(w);
    QObject::connect(sub, &QMdiSubWindow::aboutToActivate, w, [ventana] {
        QTimer::singleShot(0, ventana, [ventana] {
            if (!ventana || !ventana->isVisible()) return;
            QEvent e(QEvent::WindowActivate);
            QCoreApplication::sendEvent(ventana, &e);
        });
    });
    w->installEventFilter(new ActivacionHija(sub, w));
    const QSize cliente = area->viewport()->size();
    if (fija) {
        // The frame adds to the window's own size.
        const QSize marco = sub->size() - sub->contentsRect().size();
        const QSize total = w->size().expandedTo(w->minimumSizeHint()) + marco;
        const QVariant ma = w->property("margen_alto"), mw = w->property("margen_ancho");
        sub->setGeometry(geometria_fija(cliente, total, ma.isValid() ? ma.toInt() : 140, mw.isValid() ? mw.toInt() : 125));
    } else {
        const int m = w->property("margen_alto").isValid() ? w->property("margen_alto").toInt() : 140;
        const int m2 = w->property("margen_ancho").isValid() ? w->property("margen_ancho").toInt() : 150;
        sub->setGeometry(geometria_redimensionable(cliente, hijas, m, m2));
    }
    if (dueno) {
        QPointer<QMdiSubWindow> p(sub);
        QObject::connect(dueno, &QObject::destroyed, sub, [p] {
            if (p) p->close();
        });
    }
    // A window of fixed size is never maximized: activated again while another one is maximized,
    // the area hands it the maximized state; it goes back to its own size, on top.
    if (fija)
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub, [sub, propia = sub->geometry()](Qt::WindowStates, Qt::WindowStates nuevo) {
            if (!(nuevo & Qt::WindowMaximized)) return;
            QTimer::singleShot(0, sub, [sub, propia] {
                if (!sub->isMaximized()) return;
                sub->showNormal();
                sub->resize(propia.size());
                sub->raise();
            });
        });
    // At opening it comes up at its size over a maximized one, which stays maximized.
    const bool sin_maximizar = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    if (fija) area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    sub->show();
    w->show();
    area->setActiveSubWindow(sub);
    sub->raise();
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, sin_maximizar);
    QTimer::singleShot(0, w, [w] { enfoque_inicial(w); });
    return sub;
}

void muestre_hija(QWidget *desde, QWidget *ventana)
{
    if (QMdiArea *a = area_de(desde)) {
        muestre_hija(a, ventana);
    } else {
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->setParent(nullptr);
        ventana->setWindowFlags(Qt::Window);
        ventana->show();
        QTimer::singleShot(0, ventana, [ventana] { enfoque_inicial(ventana); });
    }
}

QMdiSubWindow *busque_hija(QMdiArea *area, const QString &nombre)
{
    for (QMdiSubWindow *s : area->subWindowList())
        if (s->widget() && s->widget()->objectName() == nombre) return s;
    return nullptr;
}

void dimensione_hija(QWidget *ventana, int alto, int ancho)
{
    ventana->setProperty("margen_alto", alto);
    ventana->setProperty("margen_ancho", ancho);
    if (QMdiArea *a = area_de(ventana->parentWidget()))
        ventana->resize(geometria_redimensionable(a->viewport()->size(), int(a->subWindowList().size()), alto, ancho).size());
}

void cierre(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) sub->close();
    else w->close();
}

void enfoque_inicial(QWidget *ventana)
{
    if (!ventana || !ventana->isVisible()) return;
    if (QWidget *f = ventana->focusWidget(); f && f != ventana && f->isVisible() && f->isEnabled()) return;
    for (QWidget *n = ventana->nextInFocusChain(); n && n != ventana; n = n->nextInFocusChain()) {
        if (!ventana->isAncestorOf(n) || !n->isVisible() || !n->isEnabled()) continue;
        if ((n->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        n->setFocus(Qt::TabFocusReason);
        return;
    }
}

QFrame *panel_botones(QWidget *padre, QHBoxLayout **fila)
{
    auto *p = new QFrame(padre);
    p->setObjectName(QStringLiteral("panel_botones"));
    const QColor fin = ColorConfigurado::lea(fdm ? fdm->color_ventana : QString(), QColor(0xd6, 0xe4, 0xf0));
    p->setStyleSheet(QStringLiteral("QFrame#panel_botones { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                    "stop:0 white, stop:1 %1); }")
                         .arg(fin.name()));
    *fila = new QHBoxLayout(p);
    (*fila)->setContentsMargins(6, 4, 6, 4);
    return p;
}

QPushButton *boton(QHBoxLayout *fila, const QString &texto, const QString &nombre)
{
    auto *b = new QPushButton(texto);
    b->setObjectName(nombre);
    b->setFocusPolicy(Qt::NoFocus);
    fila->addWidget(b);
    return b;
}

void estilo_grilla(QTableView *g)
{
    g->setAlternatingRowColors(true);
    g->setStyleSheet(QStringLiteral(
        "QTableView { alternate-background-color: silver; selection-background-color: grey; selection-color: white; }"
        "QTableView:focus { selection-background-color: blue; selection-color: yellow; }"));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
}

bool sin_modificadores(Qt::KeyboardModifiers m)
{
    return !(m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

QLineEdit *CajasLectura::nueva(const QString &rotulo, const QString &texto)
{
    auto *e = new QLineEdit(texto);
    e->setReadOnly(true);
    e->setObjectName(rotulo);
    e->setCursorPosition(0);
    m_cajas.insert(rotulo, e);
    return e;
}

QString CajasLectura::valor(const QString &rotulo) const
{
    const QLineEdit *e = m_cajas.value(rotulo);
    return e ? e->text() : QString();
}

} // namespace Ventanas
