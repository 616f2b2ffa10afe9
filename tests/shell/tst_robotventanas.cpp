// The window robot: every registered window, opened as its caller opens it (from the menu, or
// with a demo document handed over), takes bad input in every field it lets the user edit, and
// then the user leaves with Esc. It checks the kind of fault, not an instance: no crash, no
// typed value changed without a word, Esc leaves within five presses, no English on the screen.
// The windows are split in shards (VELMORA_ROBOT_TROZO="i/n"), each its own test program run.

#include "tests/support/entorno.h"
#include "tests/support/abreventana.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/menus.h"
#include "shell/modulos.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"
#include "shell/ui/aplicacion.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <cstdio>
#include <functional>

namespace {

// What a person types, by the role of the field. A field whose role the robot cannot tell gets
// every list: a text field keeps each, a number or date field reads or refuses each.
const QStringList kNumeros = {QStringLiteral("1,000"), QStringLiteral("1.000,5"), QStringLiteral("12a"), QStringLiteral("-"),
                              QStringLiteral("12345678901234567890")};
const QStringList kFechas = {QStringLiteral("2026/02/31"), QStringLiteral("31/02/2026"), QStringLiteral("hoy")};
const QString kCodigo = QStringLiteral("ZZ9Q7X");
const int kLargo = 10000;

// Qt's own words that would show untranslated (whole words, as shown, accelerators removed).
const QStringList kIngles = {
    "OK", "Cancel", "Yes", "Apply", "Close", "Open", "Save", "Print", "Duplex", "Discard", "Reset", "Help", "Abort",
    "Retry", "Ignore", "Browse", "Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All", "Properties",
    "Options", "Preview", "Printer", "Copies", "Collate", "Landscape", "Portrait", "Pages", "Width", "Height",
    "Margins", "Orientation", "Paper", "Find", "Next", "Previous", "Back", "Finish", "Today", "Clear", "Search",
    "Filter", "Loading", "Yes to All", "No to All", "Save All", "Restore Defaults", "Don't Save", "Dataset", "is not",
    "not in", "Cannot", "Invalid", "failed"};

// Documents of the kinds the demo company has none of, for their view windows.
const char *const kDocumentosRobot[] = {
    "INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_OBS) VALUES "
    "(9001, '0000', '009001', CURRENT_DATE, '01', 'ROBOT')",
    "INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT) VALUES (9001, 1, 'A000002', '01', 2)",
    "INSERT INTO ENSAMBLES (ENSA_ID, PREF_PRE, ENSA_NUMERO, ENSA_FECHA, ARTI_COD, ENSA_CODBAR, ENSA_CANT, BODE_COD, "
    "ENSA_ANULADO, ENSA_COSTO) VALUES (9001, '0000', '009001', CURRENT_DATE, 'A000008', 'A000008', 1, '01', 'N', 250)",
    "INSERT INTO DESENSAMBLES (DESE_ID, PREF_PRE, DESE_NUMERO, DESE_FECHA, ARTI_COD, DESE_CODBAR, DESE_CANT, BODE_COD, "
    "DESE_ANULADO) VALUES (9001, '0000', '009001', CURRENT_DATE, 'A000005', 'A000005', 1, '01', 'N')",
    "INSERT INTO CAMBIO_COSTO (CACO_ID, PREF_PRE, CACO_NUMERO, CACO_FECHA) VALUES (9001, '0000', '009001', CURRENT_DATE)",
    "INSERT INTO CAMBIO_COSTOS_DET (CACO_ID, CACO_ITEM, ARTI_COD, CACD_COSTONVO) VALUES (9001, 1, 'A000001', 5)",
};

// Windows the robot cannot open, and why. Kept short: every other window is opened.
struct SinAbrir
{
    const char *clase;
    const char *motivo;
};
const SinAbrir kSinAbrir[] = {
    {"Tfacercade", "the splash screen of the start-up: it closes by itself and takes no input"},
    {"Tfenviocorreo", "opened only from a print with the user's mail account and a PDF to send; the mail tests cover it"},
};

// What the robot finds that is the window's own described behaviour, or left for the consult
// windows' move to their shared bases, by window, field and kind, with why.
struct Conocida
{
    const char *clase;
    const char *campo; // "*": any field
    const char *tipo;
    const char *motivo;
};
const Conocida kConocidas[] = {
    {"Tfbuscomproba", "okrango", "ingles", "the button's caption \"F11:OK rango\" is the system's own text"},
    {"Tfproduccionent", "*", "ingles", "the column caption \"Cant.OK\" (good units) is the system's own text"},
    {"Tfcontabilart", "COAR_CTAINV", "caja", "the chart's refusals are the system's own texts and name no field; the keyboard stays"},
    {"Tfconsmovcons", "", "esc", "the monthly movement consult closes through its close box only: Esc is not bound"},
    {"Tfcontabiliza", "", "esc", "a voucher that must be saved refuses every close with \"Es necesario grabar el comprobante para poder cerrar\""},
    {"Tfnvoarticulo", "", "esc", "Esc (\"Esc:Cancelar\") starts a fresh article and the window stays; its \"Esc:Salir\" button closes"},
    {"Tfconscotizacion", "*", "cambio", "the quote's line cells (a description that may not change, a discount above 100) stay with the consult windows' move to their shared bases"},
};

QString sin_acelerador(QString t)
{
    t.remove(QRegularExpression(QStringLiteral("&(?=\\S)")));
    return t.trimmed();
}

// The English words of a shown text.
QStringList ingles_en(const QString &texto)
{
    QStringList r;
    const QString t = sin_acelerador(texto);
    if (t.isEmpty()) return r;
    for (const QString &p : kIngles) {
        const QRegularExpression re(QStringLiteral("(^|[^\\p{L}])%1($|[^\\p{L}])").arg(QRegularExpression::escape(p)));
        if (re.match(t).hasMatch()) r << p;
    }
    return r;
}

QString nombre_de(QWidget *e, int indice)
{
    QWidget *w = e;
    if (auto *s = qobject_cast<QAbstractSpinBox *>(e->parentWidget())) w = s;
    if (auto *c = qobject_cast<QComboBox *>(e->parentWidget())) w = c;
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    const QString r = rotulo_de(w);
    return r.isEmpty() ? QStringLiteral("#%1").arg(indice) : r;
}

bool editable(QLineEdit *e, QWidget *ventana)
{
    if (!e->isVisibleTo(ventana) || !e->isEnabled() || e->isReadOnly() || !e->isVisible()) return false;
    if (e->focusPolicy() == Qt::NoFocus) return false;
    if (auto *c = qobject_cast<QComboBox *>(e->parentWidget())) return c->isEditable() && c->isEnabled();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(e->parentWidget())) return !s->isReadOnly() && s->isEnabled();
    return true;
}

// The role of a field by its kind of editor.
enum class Papel { Numero, Fecha, Libre };
Papel papel_de(QLineEdit *e)
{
    if (qobject_cast<CampoFecha *>(e) || qobject_cast<QDateTimeEdit *>(e->parentWidget())) return Papel::Fecha;
    if (qobject_cast<QAbstractSpinBox *>(e->parentWidget())) return Papel::Numero;
    return Papel::Libre;
}

// Two texts that show the same value: the same text, the same number in the workstation's
// separators, or the same calendar date.
bool mismo_valor(const QString &a, const QString &b)
{
    if (a.trimmed() == b.trimmed()) return true;
    // A document number is shown with its leading zeros.
    static const QRegularExpression ceros(QStringLiteral("^0+(?=.)"));
    if (QString(a.trimmed()).remove(ceros) == QString(b.trimmed()).remove(ceros)) return true;
    const QLocale l;
    bool oka = false, okb = false;
    const double x = l.toDouble(QString(a.trimmed()).remove(l.groupSeparator()), &oka),
                 y = l.toDouble(QString(b.trimmed()).remove(l.groupSeparator()), &okb);
    if (oka && okb) return x == y;
    for (const char *f : {"yyyy/MM/dd", "dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDate da = QDate::fromString(a.trimmed(), QLatin1String(f));
        for (const char *g : {"yyyy/MM/dd", "dd/MM/yyyy", "yyyy-MM-dd"})
            if (da.isValid() && da == QDate::fromString(b.trimmed(), QLatin1String(g))) return true;
    }
    return false;
}

void espere()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

} // namespace

class TstRobotVentanas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tprincipal> core;
    std::unique_ptr<Tfprincipal> ventana;
    ScriptedDialogService *cajas = nullptr;
    QStringList hallazgos; // "campo|tipo|detalle" of the window under test
    QString bajo_prueba;
    QPointer<QWidget> probada;
    int faltantes_abrir = 0;

    void hallazgo(const QString &campo, const QString &tipo, const QString &detalle)
    {
        const QString h = campo + QLatin1Char('|') + tipo + QLatin1Char('|') + detalle;
        if (!hallazgos.contains(h)) hallazgos << h;
    }

    // English words on the window's shown texts.
    void revise_textos(QWidget *w)
    {
        auto revise = [&](const QString &donde, const QString &t) {
            for (const QString &p : ingles_en(t)) hallazgo(donde, QStringLiteral("ingles"), p + QStringLiteral(" en \"") + t.left(60) + QLatin1Char('"'));
        };
        revise(QStringLiteral("titulo"), w->windowTitle());
        for (QWidget *c : w->findChildren<QWidget *>()) {
            if (!c->isVisibleTo(w)) continue;
            const QString n = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
            if (auto *l = qobject_cast<QLabel *>(c)) revise(n, l->text());
            else if (auto *b = qobject_cast<QAbstractButton *>(c)) revise(n, b->text());
            else if (auto *g = qobject_cast<QGroupBox *>(c)) revise(n, g->title());
            else if (auto *t = qobject_cast<QTabWidget *>(c)) {
                for (int i = 0; i < t->count(); ++i) revise(n, t->tabText(i));
            } else if (auto *cb = qobject_cast<QComboBox *>(c)) {
                for (int i = 0; i < cb->count(); ++i) revise(n, cb->itemText(i));
            } else if (auto *v = qobject_cast<QAbstractItemView *>(c)) {
                if (QAbstractItemModel *m = v->model())
                    for (int i = 0; i < m->columnCount(); ++i) revise(n, m->headerData(i, Qt::Horizontal).toString());
            }
            if (auto *e = qobject_cast<QLineEdit *>(c)) revise(n, e->placeholderText());
        }
    }

    // Dates shown otherwise than in the program's short form yyyy/MM/dd: a date picker's format
    // (hidden panels too: they show later), a label, a read-only field or a grid's first rows.
    void revise_fechas(QWidget *w)
    {
        static const QRegularExpression otra(QStringLiteral("(^|[^\\d/])\\d{1,2}[/-]\\d{1,2}[/-]\\d{4}($|[^\\d/])"));
        auto revise = [&](const QString &donde, const QString &t) {
            if (otra.match(t).hasMatch()) hallazgo(donde, QStringLiteral("fecha"), QStringLiteral("\"%1\"").arg(t.left(80)));
        };
        for (QWidget *c : w->findChildren<QWidget *>()) {
            const QString n = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
            if (auto *d = qobject_cast<QDateTimeEdit *>(c)) {
                const QString f = d->displayFormat();
                if (f.contains(QLatin1Char('d')) && !f.startsWith(QLatin1String("yyyy/MM/dd")))
                    hallazgo(n, QStringLiteral("fecha"), QStringLiteral("date picker shows \"%1\"").arg(f));
                continue;
            }
            if (!c->isVisibleTo(w)) continue;
            if (auto *l = qobject_cast<QLabel *>(c)) revise(n, l->text());
            else if (auto *e = qobject_cast<QLineEdit *>(c); e && e->isReadOnly()) revise(n, e->text());
            else if (auto *v = qobject_cast<QAbstractItemView *>(c); v && !qobject_cast<QHeaderView *>(v) && v->model()) {
                QAbstractItemModel *m = v->model();
                for (int f = 0; f < std::min(3, m->rowCount()); ++f)
                    for (int k = 0; k < m->columnCount(); ++k) revise(n, m->index(f, k).data(Qt::DisplayRole).toString());
            }
        }
    }

    // One typed text into a field, then Tab: a box that names the field (or the text) and keeps
    // the keyboard there, or the field shows what was typed.
    void escriba(const QPointer<QWidget> &w, const QPointer<QLineEdit> &e, const QString &nombre, const QString &rotulo, const QString &texto, bool pegado)
    {
        QWidget *caja = e.data();
        if (auto *p = qobject_cast<QAbstractSpinBox *>(e->parentWidget())) caja = p;
        if (auto *p = qobject_cast<QComboBox *>(e->parentWidget())) caja = p;
        caja->setFocus(Qt::TabFocusReason);
        espere();
        if (!e || !w) return;
        e->selectAll();
        const QString previo = e->text();
        const qsizetype n0 = cajas->shown.size();
        if (pegado) {
            QApplication::clipboard()->setText(texto);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(e, texto);
        }
        espere();
        if (!e || !w) return;
        const QString antes = e->text();
        const qsizetype n1 = cajas->shown.size();
        QTest::keyClick(e, Qt::Key_Tab);
        espere();
        const QString corto = texto.size() > 20 ? texto.left(8) + QStringLiteral("…(%1)").arg(texto.size()) : texto;
        if (!w) {
            hallazgo(nombre, QStringLiteral("cierra"), QStringLiteral("the window closed on Tab after \"%1\"").arg(corto));
            return;
        }
        if (!e) return;
        // A box while typing refused the edit (the field keeps its text); a box on Tab keeps the
        // keyboard in the field.
        const auto nuevas = cajas->shown.mid(n0);
        if (!nuevas.isEmpty()) {
            const QString t = nuevas.first().text;
            QWidget *f = QApplication::focusWidget();
            if (n1 == n0 && f != e && f != caja && nuevas.first().icon != DialogService::Question)
                hallazgo(nombre, QStringLiteral("foco"), QStringLiteral("after the box \"%1\" the keyboard left the field").arg(t.left(80)));
            const bool nombra = (!rotulo.isEmpty() && t.contains(rotulo, Qt::CaseInsensitive)) || t.contains(texto.left(40).trimmed()) ||
                                texto.size() > 100;
            if (!nombra) hallazgo(nombre, QStringLiteral("caja"), QStringLiteral("the box \"%1\" names neither the field nor \"%2\"").arg(t.left(80), corto));
            for (const auto &c : nuevas)
                if (c.icon == DialogService::Error) hallazgo(nombre, QStringLiteral("error"), c.text.left(100));
            if (nuevas.first().icon == DialogService::Information)
                hallazgo(nombre, QStringLiteral("icono"), QStringLiteral("refusal under an information icon: \"%1\"").arg(t.left(80)));
            for (const auto &c : nuevas)
                for (const QString &p : ingles_en(c.text)) hallazgo(nombre, QStringLiteral("ingles"), p + QStringLiteral(" in the box \"") + c.text.left(80) + QLatin1Char('"'));
            return;
        }
        const QString ahora = e->text();
        // A key the field refused while typing was seen refused; the field must still show it.
        // A paste the field refused whole left it as it was, which shows; a cut one does not.
        if (pegado && antes != texto && antes != previo)
            hallazgo(nombre, QStringLiteral("cambio"), QStringLiteral("pasted %1 characters, the field kept %2").arg(texto.size()).arg(antes.size()));
        else if (!(pegado && antes == previo) && !mismo_valor(pegado ? texto : antes, ahora))
            hallazgo(nombre, QStringLiteral("cambio"), QStringLiteral("\"%1\" became \"%2\" without a word").arg(corto, ahora.left(40)));
    }

    void recorra(QWidget *w)
    {
        probada = w;
        QElapsedTimer reloj;
        reloj.start();
        espere();
        if (!w) return;
        revise_textos(w);
        revise_fechas(w);
        int indice = 0;
        QList<QPointer<QLineEdit>> campos;
        for (QLineEdit *e : w->findChildren<QLineEdit *>())
            if (editable(e, w)) campos << e;
        for (const QPointer<QLineEdit> &e : campos) {
            ++indice;
            if (!w || reloj.elapsed() > 20000) break;
            if (!e || !editable(e, w)) continue;
            const QString nombre = nombre_de(e, indice);
            const QString rotulo = rotulo_de(e->parentWidget() && qobject_cast<QAbstractSpinBox *>(e->parentWidget()) ? e->parentWidget() : e.data());
            const Papel p = papel_de(e);
            QStringList textos;
            if (p != Papel::Fecha) textos << kNumeros;
            if (p != Papel::Numero) textos << kFechas;
            if (p == Papel::Libre) textos << kCodigo;
            for (const QString &t : std::as_const(textos)) {
                if (!w || !e || !editable(e, w)) break;
                escriba(w, e, nombre, rotulo, t, false);
            }
            if (p == Papel::Libre && w && e && editable(e, w)) escriba(w, e, nombre, rotulo, QString(kLargo, QLatin1Char('x')), true);
            // A lookup may have opened a window over this one: the robot leaves it.
            if (w && e && e->window() != w) break;
        }
        // Editable grid cells, on the grid's current row (a capture's first line).
        for (QAbstractItemView *v : w ? w->findChildren<QAbstractItemView *>() : QList<QAbstractItemView *>()) {
            if (!w || reloj.elapsed() > 20000) break;
            if (qobject_cast<QHeaderView *>(v) || !v->isVisibleTo(w) || !v->isEnabled() || v->editTriggers() == QAbstractItemView::NoEditTriggers || !v->model()) continue;
            QPointer<QAbstractItemView> vista(v);
            // A capture's grid opens its first line when it takes the keyboard.
            if (vista->model()->rowCount() == 0) {
                vista->setFocus(Qt::TabFocusReason);
                espere();
                if (!w || !vista) break;
            }
            for (int c = 0; vista && w && c < vista->model()->columnCount(); ++c) {
                if (!vista->model() || vista->model()->rowCount() == 0) break;
                const int fila = std::max(0, vista->currentIndex().row());
                if (auto *t = qobject_cast<QTableView *>(vista.data()); t && t->isColumnHidden(c)) continue;
                const QModelIndex i = vista->model()->index(fila, c);
                if (!(vista->model()->flags(i) & Qt::ItemIsEditable)) continue;
                const QString nombre = vista->objectName() + QLatin1Char('.') + vista->model()->headerData(c, Qt::Horizontal).toString();
                QStringList textos = kNumeros + kFechas;
                textos << kCodigo;
                for (const QString &t : std::as_const(textos)) {
                    if (!vista || !w) break;
                    escriba_celda(w, vista, fila, c, nombre, t);
                }
            }
        }
        if (w) revise_textos(w);
        salga(w);
    }

    // One typed text into a grid cell, then Tab: a box that keeps the keyboard in the grid, or
    // the cell shows what was typed.
    void escriba_celda(const QPointer<QWidget> &w, const QPointer<QAbstractItemView> &v, int fila, int c, const QString &nombre, const QString &texto)
    {
        if (fila >= v->model()->rowCount()) return;
        const QModelIndex i = v->model()->index(fila, c);
        v->setFocus(Qt::TabFocusReason);
        v->setCurrentIndex(i);
        v->edit(i);
        espere();
        if (!w || !v) return;
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!e || !v->isAncestorOf(e)) return; // not a text editor (a check box, a picker)
        const qsizetype n0 = cajas->shown.size();
        e->selectAll();
        QTest::keyClicks(e, texto);
        const QString antes = e->text();
        QTest::keyClick(e, Qt::Key_Tab);
        espere();
        if (!w) {
            hallazgo(nombre, QStringLiteral("cierra"), QStringLiteral("the window closed on Tab after \"%1\"").arg(texto));
            return;
        }
        if (!v || !v->model() || fila >= v->model()->rowCount()) return;
        const auto nuevas = cajas->shown.mid(n0);
        if (!nuevas.isEmpty()) {
            QWidget *f = QApplication::focusWidget();
            // A question answered by its default may open another window (create the code).
            if (nuevas.first().icon != DialogService::Question && (!f || (f != v && !v->isAncestorOf(f))))
                hallazgo(nombre, QStringLiteral("foco"), QStringLiteral("after the box \"%1\" the keyboard left the grid").arg(nuevas.first().text.left(80)));
            for (const auto &b : nuevas) {
                if (b.icon == DialogService::Error) hallazgo(nombre, QStringLiteral("error"), b.text.left(100));
                for (const QString &p : ingles_en(b.text)) hallazgo(nombre, QStringLiteral("ingles"), p + QStringLiteral(" in the box \"") + b.text.left(80) + QLatin1Char('"'));
            }
            if (nuevas.first().icon == DialogService::Information)
                hallazgo(nombre, QStringLiteral("icono"), QStringLiteral("refusal under an information icon: \"%1\"").arg(nuevas.first().text.left(80)));
            return;
        }
        const QString ahora = v->model()->index(fila, c).data(Qt::EditRole).toString();
        const QString vista = v->model()->index(fila, c).data(Qt::DisplayRole).toString();
        if (!mismo_valor(antes, ahora) && !mismo_valor(antes, vista))
            hallazgo(nombre, QStringLiteral("cambio"), QStringLiteral("\"%1\" became \"%2\" without a word").arg(antes, vista.left(40)));
    }

    // Esc as often as needed (every question takes its default answer): gone within five.
    void salga(QPointer<QWidget> w)
    {
        const qsizetype n0 = cajas->shown.size();
        int veces = 0;
        bool pregunto = false;
        while (w && w->isVisible() && veces < 5) {
            ++veces;
            // A question on leaving answered by its default kept the window: this time the
            // person confirms it.
            cajas->answers.clear();
            if (pregunto) cajas->answers = {DialogService::Yes, DialogService::Yes, DialogService::Yes};
            const qsizetype antes = cajas->shown.size();
            QWidget *f = QApplication::focusWidget();
            if (!f || f->window() != w->window()) {
                w->activateWindow();
                w->setFocus();
                f = w;
            }
            QTest::keyClick(f, Qt::Key_Escape);
            espere();
            pregunto = false;
            for (const auto &c : cajas->shown.mid(antes))
                if (c.icon == DialogService::Question) pregunto = true;
        }
        cajas->answers.clear();
        if (w && w->isVisible()) {
            QStringList dichas;
            for (const auto &c : cajas->shown.mid(n0)) dichas << c.text.left(60);
            QWidget *f = QApplication::focusWidget();
            hallazgo(QString(), QStringLiteral("esc"),
                     QStringLiteral("still open after five Esc (keyboard in %1; boxes: %2)")
                         .arg(f ? QString::fromLatin1(f->metaObject()->className()) + QLatin1Char(' ') + f->objectName() : QStringLiteral("none"),
                              dichas.join(QStringLiteral(" / "))));
            if (auto *d = qobject_cast<QDialog *>(w.data())) d->QDialog::done(QDialog::Rejected);
            else Ventanas::cierre(w);
            espere();
        }
        for (const auto &c : cajas->shown.mid(n0))
            if (c.icon == DialogService::Error) hallazgo(QString(), QStringLiteral("esc-error"), c.text.left(100));
    }

    // Opens the class as its caller does and runs the robot on it; false when it did not open.
    bool abra_y_recorra(const QString &clase, QString &porque)
    {
        const QSet<QWidget *> antes = [this] {
            QSet<QWidget *> s;
            for (QMdiSubWindow *m : ventana->area()->subWindowList()) s << m->widget();
            for (QWidget *t : QApplication::topLevelWidgets()) s << t;
            return s;
        }();
        bool hecho = false;
        // A modal window runs its own loop: the robot runs inside it.
        QTimer modal;
        modal.setInterval(25);
        connect(&modal, &QTimer::timeout, this, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || hecho || qobject_cast<QMenu *>(m)) return;
            if (probada && m != probada.data()) {
                // A window the one under test opened over itself: left with Esc.
                hallazgo(QString(), QStringLiteral("modal"), QStringLiteral("opened %1").arg(QString::fromLatin1(m->metaObject()->className())));
                if (auto *d = qobject_cast<QDialog *>(m)) d->reject();
                else m->close();
                return;
            }
            if (probada) return;
            hecho = true;
            recorra(m);
        });
        modal.start();
        cajas->clear();
        if (!AbreVentana::abra(clase, *ventana, espere)) {
            porque = QStringLiteral("unknown hand-over field");
            return false;
        }
        espere();
        if (!hecho) {
            QWidget *w = nullptr;
            for (QMdiSubWindow *m : ventana->area()->subWindowList())
                if (m->widget() && !antes.contains(m->widget())) w = m->widget();
            if (!w)
                for (QWidget *t : QApplication::topLevelWidgets())
                    if (t->isVisible() && !antes.contains(t) && !qobject_cast<QMenu *>(t)) w = t;
            if (w) {
                hecho = true;
                recorra(w);
            }
        }
        modal.stop();
        probada = nullptr;
        if (!hecho) porque = cajas->texts().join(QStringLiteral(" / ")).left(200);
        ventana->area()->closeAllSubWindows();
        espere();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return hecho;
    }

    QStringList mias() const
    {
        QStringList todas = WindowRegistry::instance().names();
        todas.sort();
        const QString trozo = qEnvironmentVariable("VELMORA_ROBOT_TROZO", QStringLiteral("1/1"));
        const int i = trozo.section(QLatin1Char('/'), 0, 0).toInt(), n = std::max(1, trozo.section(QLatin1Char('/'), 1, 1).toInt());
        QStringList r;
        for (int k = 0; k < todas.size(); ++k)
            if (k % n == i - 1) r << todas.at(k);
        return r;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(50);
        for (const char *sql : kDocumentosRobot) env->companySql(QString::fromLatin1(sql));
        cajas = &TestEnv::scriptDialogs();
        ModulosDatos::crear(1, 99);
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", "ADMIN", "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    }
    void cleanupTestCase()
    {
        ventana.reset();
        if (fdm) fdm->ConReplica.disconnect();
        core.reset();
        ModulosDatos::liberar();
        env.reset();
    }

    void ventanas_data()
    {
        QTest::addColumn<QString>("clase");
        for (const QString &c : mias()) QTest::newRow(qPrintable(c)) << c;
    }
    void ventanas()
    {
        QFETCH(QString, clase);
        for (const SinAbrir &s : kSinAbrir)
            if (clase == QLatin1String(s.clase)) QSKIP(s.motivo);
        std::fprintf(stderr, "robot: %s\n", qPrintable(clase));
        hallazgos.clear();
        bajo_prueba = clase;
        QElapsedTimer reloj;
        reloj.start();
        QString porque;
        const bool abrio = abra_y_recorra(clase, porque);
        QStringList nuevos, vistos;
        if (!abrio) hallazgos << QStringLiteral("|abrir|") + porque;
        for (const QString &h : std::as_const(hallazgos)) {
            const QString campo = h.section(QLatin1Char('|'), 0, 0), tipo = h.section(QLatin1Char('|'), 1, 1);
            bool conocida = false;
            for (const Conocida &k : kConocidas)
                if (clase == QLatin1String(k.clase) && tipo == QLatin1String(k.tipo) &&
                    (QLatin1String(k.campo) == QLatin1String("*") || campo == QString::fromUtf8(k.campo)))
                    conocida = true;
            (conocida ? vistos : nuevos) << h;
        }
        std::fprintf(stderr, "robot: %s %lld ms, %d known\n", qPrintable(clase), static_cast<long long>(reloj.elapsed()), int(vistos.size()));
        for (const QString &h : std::as_const(nuevos)) std::fprintf(stderr, "HALLAZGO %s|%s\n", qPrintable(clase), qPrintable(h));
        for (const QString &h : std::as_const(vistos)) std::fprintf(stderr, "CONOCIDA %s|%s\n", qPrintable(clase), qPrintable(h));
        QVERIFY2(nuevos.isEmpty(), qPrintable(nuevos.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    TAplicacion app(argc, argv);
    TstRobotVentanas t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_robotventanas.moc"
