// Opening speed of every registered window on a demo company with many articles: the time from
// the call that opens it (as its caller does: the menu entry, or the hand-over of a demo document)
// to its first paint, against a bare Qt window holding the same Qt widgets (the same classes and
// counts, its grids with the same rows and columns) shown the same way. Prints every window, then
// the slowest ten with their ratio to the bare window.
// Usage: QT_QPA_PLATFORM=offscreen bench/ventanas [LOCATION]
// (default: a fresh temporary demo of VELMORA_BENCH_ARTICULOS articles, 100000 unless set;
// VELMORA_BENCH_VENTANAS="TfA,TfB" measures only those windows).

#include "bench/instalacion.h"
#include "tests/support/abreventana.h"
#include "platform/dialogservice.h"
#include "platform/fbenvironment.h"
#include "platform/windowregistry.h"
#include "shell/modulos.h"
#include "shell/principal.h"
#include "shell/ui/aplicacion.h"
#include "shell/ui/principal.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

namespace {

void espere()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The first paint of a window that was not there before the call, and the window itself.
class Pintura : public QObject
{
public:
    QElapsedTimer reloj;
    QSet<QWidget *> antes;
    double ms = -1;
    QPointer<QWidget> nueva;
    bool midiendo = false;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!midiendo || ms >= 0 || e->type() != QEvent::Paint) return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w) return false;
        QWidget *v = w->window();
        // A child window paints inside its sub-window of the main window's area.
        for (QWidget *p = w; p; p = p->parentWidget())
            if (auto *s = qobject_cast<QMdiSubWindow *>(p)) {
                v = s->widget();
                break;
            }
        if (!v || antes.contains(v) || qobject_cast<QMenu *>(v) || v->inherits("QMdiArea")) return false;
        ms = reloj.nsecsElapsed() / 1e6;
        nueva = v;
        return false;
    }
};

// The Qt class a widget of ours is made of.
const QMetaObject *clase_qt(const QWidget *w)
{
    const QMetaObject *m = w->metaObject();
    while (m && !QByteArray(m->className()).startsWith('Q')) m = m->superClass();
    return m;
}

// The widgets a person sees in the window, by Qt class: the inner parts of Qt's compound widgets
// (a spin box's line edit, a grid's headers and editors) are theirs, not the window's.
struct Pieza
{
    QByteArray clase;
    int filas = 0, columnas = 0;
};
QList<Pieza> piezas(QWidget *ventana)
{
    QList<Pieza> r;
    for (QWidget *c : ventana->findChildren<QWidget *>()) {
        if (c->objectName().startsWith(QLatin1String("qt_")) || !c->isVisibleTo(ventana)) continue;
        bool interna = false;
        for (QWidget *p = c->parentWidget(); p && p != ventana && !interna; p = p->parentWidget())
            interna = qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractItemView *>(p) ||
                      qobject_cast<QTabBar *>(p) || qobject_cast<QCalendarWidget *>(p) || qobject_cast<QTextEdit *>(p) ||
                      qobject_cast<QPlainTextEdit *>(p);
        if (interna || qobject_cast<QTabBar *>(c)) continue;
        Pieza p{clase_qt(c)->className()};
        if (auto *v = qobject_cast<QAbstractItemView *>(c); v && v->model()) {
            p.filas = v->model()->rowCount();
            p.columnas = v->model()->columnCount();
        }
        r << p;
    }
    return r;
}

QWidget *pieza_desnuda(const Pieza &p, QWidget *padre, QList<QObject *> &modelos)
{
    const QByteArray &c = p.clase;
    if (c == "QLabel") return new QLabel(QStringLiteral("Etiqueta:"), padre);
    if (c == "QLineEdit") return new QLineEdit(QStringLiteral("texto"), padre);
    if (c == "QPushButton") return new QPushButton(QStringLiteral("F2: Botón"), padre);
    if (c == "QToolButton") return new QToolButton(padre);
    if (c == "QCheckBox") return new QCheckBox(QStringLiteral("Casilla"), padre);
    if (c == "QRadioButton") return new QRadioButton(QStringLiteral("Opción"), padre);
    if (c == "QComboBox") {
        auto *b = new QComboBox(padre);
        b->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
        return b;
    }
    if (c == "QSpinBox") return new QSpinBox(padre);
    if (c == "QDoubleSpinBox") return new QDoubleSpinBox(padre);
    if (c == "QDateEdit" || c == "QDateTimeEdit") return new QDateEdit(QDate::currentDate(), padre);
    if (c == "QGroupBox") return new QGroupBox(QStringLiteral("Grupo"), padre);
    if (c == "QTabWidget") {
        auto *t = new QTabWidget(padre);
        t->addTab(new QWidget, QStringLiteral("Hoja"));
        return t;
    }
    if (c == "QProgressBar") return new QProgressBar(padre);
    if (c == "QTextEdit") return new QTextEdit(padre);
    if (c == "QPlainTextEdit") return new QPlainTextEdit(padre);
    if (c == "QTableView" || c == "QTreeView" || c == "QListView" || c == "QTableWidget" || c == "QTreeWidget") {
        auto *m = new QStandardItemModel(p.filas, std::max(1, p.columnas));
        for (int f = 0; f < p.filas; ++f)
            for (int k = 0; k < m->columnCount(); ++k) m->setItem(f, k, new QStandardItem(QStringLiteral("%1").arg(f * 10 + k)));
        modelos << m;
        QAbstractItemView *v = c == "QTreeView" || c == "QTreeWidget" ? static_cast<QAbstractItemView *>(new QTreeView(padre))
                                                                      : static_cast<QAbstractItemView *>(new QTableView(padre));
        v->setModel(m);
        return v;
    }
    return new QWidget(padre);
}

struct Medida
{
    QString clase;
    double ms = 0, desnuda = 0;
    int piezas = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacion app(argc, argv);
    FbEnvironment::prepare();
    DialogService::install(std::make_unique<ScriptedDialogService>());
    const int articulos = qEnvironmentVariableIntValue("VELMORA_BENCH_ARTICULOS") > 0
                              ? qEnvironmentVariableIntValue("VELMORA_BENCH_ARTICULOS")
                              : 100000;
    InstalacionBench inst(argc, argv, articulos);
    ModulosDatos::crear(1, 99);
    {
        Tprincipal core(inst.argumentos());
        if (core.arranque() != Tprincipal::Resultado::Exito) {
            std::fprintf(stderr, "start-up failed\n");
            return 1;
        }
        Tfprincipal ventana(core);
        ventana.resize(1400, 900);
        ventana.show();
        espere();

        Pintura pintura;
        app.installEventFilter(&pintura);
        // While a window is measured: once it has painted its pieces are read, and then a modal
        // window (the one measured, or any it opened) is closed at once.
        QList<Pieza> vistas;
        QTimer vigia;
        vigia.setInterval(1);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (pintura.ms >= 0 && pintura.nueva && vistas.isEmpty()) {
                vistas = piezas(pintura.nueva);
                if (vistas.isEmpty()) vistas << Pieza{"QWidget"};
            }
            QWidget *m = QApplication::activeModalWidget();
            if (!m || qobject_cast<QMenu *>(m) || pintura.antes.contains(m)) return;
            if (vistas.isEmpty() && pintura.reloj.elapsed() < 20000) return;
            // Past the window's own refusals to close (a voucher that must be saved).
            if (auto *d = qobject_cast<QDialog *>(m)) {
                d->QDialog::done(QDialog::Rejected);
            } else {
                m->hide();
                m->deleteLater(); // a modal widget is waited for until it is gone
            }
        });
        vigia.start();

        QStringList clases = WindowRegistry::instance().names();
        clases.sort();
        // VELMORA_BENCH_VENTANAS="TfA,TfB" measures only those.
        if (const QString solo = qEnvironmentVariable("VELMORA_BENCH_VENTANAS"); !solo.isEmpty())
            clases = solo.split(QLatin1Char(','), Qt::SkipEmptyParts);
        QList<Medida> medidas;
        for (const QString &clase : std::as_const(clases)) {
            if (clase == QLatin1String("Tfacercade") || clase == QLatin1String("Tfenviocorreo")) continue;
            pintura.antes.clear();
            for (QMdiSubWindow *s : ventana.area()->subWindowList()) pintura.antes << s->widget();
            for (QWidget *t : QApplication::topLevelWidgets()) pintura.antes << t;
            pintura.ms = -1;
            pintura.nueva = nullptr;
            vistas.clear();
            pintura.midiendo = true;
            pintura.reloj.start();
            AbreVentana::abra(clase, ventana, espere);
            espere();
            for (int i = 0; i < 200 && pintura.ms < 0; ++i) espere();
            if (pintura.nueva && vistas.isEmpty()) vistas = piezas(pintura.nueva);
            if (vistas.isEmpty()) vistas << Pieza{"QWidget"};
            pintura.midiendo = false;
            const double ms = pintura.ms;
            const bool hija = pintura.nueva && pintura.nueva->parentWidget() &&
                              qobject_cast<QMdiSubWindow *>(pintura.nueva->parentWidget());
            ventana.area()->closeAllSubWindows();
            // A window that refuses to close (a question answered by its default) is removed.
            for (QMdiSubWindow *s : ventana.area()->subWindowList()) {
                s->hide();
                s->deleteLater();
            }
            espere();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (ms < 0) {
                std::printf("%-28s not shown\n", qPrintable(clase));
                continue;
            }

            // The bare window with the same pieces, shown the same way.
            QList<QObject *> modelos;
            pintura.antes.clear();
            for (QMdiSubWindow *s : ventana.area()->subWindowList()) pintura.antes << s->widget();
            for (QWidget *t : QApplication::topLevelWidgets()) pintura.antes << t;
            pintura.ms = -1;
            pintura.midiendo = true;
            pintura.reloj.start();
            QWidget *desnuda = hija ? new QWidget : new QDialog(&ventana);
            auto *lay = new QVBoxLayout(desnuda);
            for (const Pieza &p : std::as_const(vistas)) lay->addWidget(pieza_desnuda(p, desnuda, modelos));
            if (hija) ventana.area()->addSubWindow(desnuda)->show();
            else desnuda->show();
            for (int i = 0; i < 200 && pintura.ms < 0; ++i) espere();
            pintura.midiendo = false;
            const double bare = std::max(pintura.ms, 0.01);
            if (hija) ventana.area()->closeAllSubWindows();
            delete desnuda;
            qDeleteAll(modelos);
            espere();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            medidas << Medida{clase, ms, bare, int(vistas.size())};
            std::printf("%-28s %8.1f ms   bare %6.1f ms   x%5.1f   %d widgets\n", qPrintable(clase), ms, bare, ms / bare,
                        int(vistas.size()));
            std::fflush(stdout);
        }
        vigia.stop();
        app.removeEventFilter(&pintura);
        std::sort(medidas.begin(), medidas.end(), [](const Medida &a, const Medida &b) { return a.ms > b.ms; });
        double suma = 0, suma_desnuda = 0;
        for (const Medida &m : std::as_const(medidas)) {
            suma += m.ms;
            suma_desnuda += m.desnuda;
        }
        std::printf("\n%d windows on %d articles: %.0f ms in all, bare windows %.0f ms (x%.1f)\n", int(medidas.size()), articulos,
                    suma, suma_desnuda, suma / std::max(suma_desnuda, 0.01));
        std::printf("slowest ten (time to first paint, bare window with the same widgets, ratio):\n");
        for (int i = 0; i < std::min<int>(10, medidas.size()); ++i)
            std::printf("  %-28s %8.1f ms   bare %6.1f ms   x%5.1f\n", qPrintable(medidas[i].clase), medidas[i].ms, medidas[i].desnuda,
                        medidas[i].ms / medidas[i].desnuda);
    }
    ModulosDatos::liberar();
    return 0;
}
