// The dialog service of a session with a screen: Qt's message boxes, file and input dialogs
// over the active window, their buttons in the system's words.

#include "platform/dialogservice.h"
#include "platform/focodevuelto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <exception>
#include <thread>

namespace {
// Translates a DialogService button mask into Qt's flags one bit at a time, so Yes | No becomes
// QMessageBox::Yes | QMessageBox::No. A mask of 0 gives an empty set, and bits without a line here
// are dropped. A new button needs an entry here, in fromQt() and in textos_botones().
QMessageBox::StandardButtons toQt(int b)
{
    QMessageBox::StandardButtons r;
    if (b & DialogService::Ok) r |= QMessageBox::Ok;
    if (b & DialogService::Cancel) r |= QMessageBox::Cancel;
    if (b & DialogService::Yes) r |= QMessageBox::Yes;
    if (b & DialogService::No) r |= QMessageBox::No;
    if (b & DialogService::Abort) r |= QMessageBox::Abort;
    if (b & DialogService::Retry) r |= QMessageBox::Retry;
    if (b & DialogService::Ignore) r |= QMessageBox::Ignore;
    return r;
}

// The way back from toQt(), for the single button that QMessageBox::exec() returns. A result
// outside the known buttons counts as Cancel, so the caller gets the answer that declines.
int fromQt(int b)
{
    switch (b) {
    case QMessageBox::Ok: return DialogService::Ok;
    case QMessageBox::Cancel: return DialogService::Cancel;
    case QMessageBox::Yes: return DialogService::Yes;
    case QMessageBox::No: return DialogService::No;
    case QMessageBox::Abort: return DialogService::Abort;
    case QMessageBox::Retry: return DialogService::Retry;
    case QMessageBox::Ignore: return DialogService::Ignore;
    default: return DialogService::Cancel;
    }
}

// The buttons in the system's words, whatever translation Qt has loaded.
void textos_botones(QMessageBox &box)
{
    // The texts are read as UTF-8 below because "Sí" is not plain ASCII.
    static const struct
    {
        QMessageBox::StandardButton boton;
        const char *texto;
    } kTextos[] = {{QMessageBox::Ok, "Aceptar"},  {QMessageBox::Cancel, "Cancelar"}, {QMessageBox::Yes, "Sí"},
                   {QMessageBox::No, "No"},       {QMessageBox::Abort, "Abortar"},   {QMessageBox::Retry, "Reintentar"},
                   {QMessageBox::Ignore, "Ignorar"}};
    // box.button() gives null for a button the box does not have, so one table serves every
    // combination. The buttons must already be in the box when this runs.
    for (const auto &t : kTextos)
        if (QAbstractButton *b = box.button(t.boton)) b->setText(QString::fromUtf8(t.texto));
}

QMessageBox::Icon qtIcon(DialogService::Icon i)
{
    switch (i) {
    case DialogService::Information: return QMessageBox::Information;
    case DialogService::Warning: return QMessageBox::Warning;
    case DialogService::Error: return QMessageBox::Critical;
    case DialogService::Question: return QMessageBox::Question;
    }
    // Reached only by a value outside the cases above; the box then shows no icon.
    return QMessageBox::NoIcon;
}
} // namespace

// ---- Qt ------------------------------------------------------------------------------------

void QtDialogService::message(Icon icon, const QString &text, const QString &title)
{
    // Recorded before the box opens: exec() runs a nested event loop, and code that runs in it
    // already sees the flag.
    if (icon == Error) m_hadError = true;
    // Declared before the box, so it is destroyed after it, once the dialog is gone. The other
    // dialogs here keep the same order.
    const FocoDevuelto foco;
    QMessageBox box(qtIcon(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    textos_botones(box);
    box.exec();
}

namespace {
// The busy box of a call to an outside service: it cannot be closed, the call ends it.
class CajaEspera : public QDialog
{
public:
    using QDialog::QDialog;
    // QDialog sends both Escape and a close request through reject(), so an empty body leaves the
    // box open. hide() and deletion do not pass through it and still take the box away.
    void reject() override {}
};
} // namespace

// Runs work on a second thread while a local event loop keeps the windows alive, and returns only
// when work has ended. To the caller it is a blocking call, exceptions included. Since work leaves
// the GUI thread, it must not touch widgets directly; it can post queued calls to them.
void QtDialogService::wait(const QString &what, const std::function<void()> &work)
{
    // A call already made beside the event loop (a window's own worker) has its own sign.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // Runs in place, without a box, since widgets belong to the application's thread. An
        // exception goes straight to the caller.
        work();
        return;
    }
    const FocoDevuelto foco;
    CajaEspera box(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box.setObjectName(QStringLiteral("espera"));
    box.setWindowTitle(QApplication::applicationDisplayName());
    // Modal, so the repainting windows take no input while the call is running.
    box.setModal(true);
    auto *lay = new QVBoxLayout(&box);
    auto *texto = new QLabel(what, &box);
    texto->setObjectName(QStringLiteral("texto"));
    texto->setWordWrap(true);
    lay->addWidget(texto);
    auto *barra = new QProgressBar(&box);
    // An equal minimum and maximum make Qt show a busy bar without a percentage, as the length of
    // the call is unknown.
    barra->setRange(0, 0);
    lay->addWidget(barra);
    box.setMinimumWidth(360);

    // The call runs beside the event loop, so the windows keep repainting while it waits.
    QEventLoop loop;
    // An exception that left the thread's function would end the program, so it is carried over
    // here. The GUI thread reads it only after join(), when the other thread can no longer write
    // it.
    std::exception_ptr fallo;
    std::thread hilo([&] {
        try {
            work();
        } catch (...) {
            fallo = std::current_exception();
        }
        // Queued, so the quit runs in the loop's own thread. If work ends before exec() starts,
        // the request waits in the event queue; a direct quit() at that moment would be lost and
        // exec() would not return.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    box.show();
    loop.exec();
    hilo.join();
    box.hide();
    // Reports the call posted to the windows arrive before its outcome is shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Thrown again only after the thread is joined and the box hidden, so a handler can show its
    // own message without the busy box over it.
    if (fallo) std::rethrow_exception(fallo);
}

int QtDialogService::ask(Icon icon, const QString &text, int buttons, int defaultButton, const QString &title)
{
    const FocoDevuelto foco;
    QMessageBox box(qtIcon(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    toQt(buttons), QApplication::activeWindow());
    // Expects a single button that is also in buttons. With 0 there is none to find, and Qt picks
    // the default itself.
    box.setDefaultButton(QMessageBox::StandardButton(int(toQt(defaultButton))));
    textos_botones(box);
    return fromQt(box.exec());
}

namespace {
// Qt's own file list dates its files in the desktop's locale and has no Spanish for the kinds of
// entries; the list shows both in the program's language.
class ListaArchivos : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the displayed text of columns 2 (kind) and 3 (modification date) changes; other roles
    // and columns pass through. The date is asked of the file model itself, which needs the source
    // index, hence mapToSource().
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role == Qt::DisplayRole && i.column() == 3)
            if (auto *m = qobject_cast<QFileSystemModel *>(sourceModel()))
                return QLocale().toString(m->lastModified(mapToSource(i)), QLocale::ShortFormat);
        if (role == Qt::DisplayRole && i.column() == 2) {
            const QString t = QIdentityProxyModel::data(i, role).toString();
            if (t == QLatin1String("Folder")) return QStringLiteral("Carpeta");
            if (t == QLatin1String("Drive")) return QStringLiteral("Unidad");
            if (t == QLatin1String("File")) return QStringLiteral("Archivo");
            // Drops the five characters of " File" and puts the word in front: "txt File" becomes
            // "Archivo txt".
            if (t.endsWith(QLatin1String(" File"))) return QStringLiteral("Archivo ") + t.chopped(5);
            return t;
        }
        return QIdentityProxyModel::data(i, role);
    }
};

// Shared by the open and save dialogs. Cancelling returns an empty string and leaves chosenFilter
// as it was; chosenFilter may be null.
QString archivo(bool guardar, const QString &caption, const QString &dir, const QString &filter, QString *chosenFilter)
{
    const FocoDevuelto foco;
    QFileDialog d(QApplication::activeWindow(), caption, dir, filter);
    d.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening requires an existing file.
    d.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setProxyModel(new ListaArchivos(&d));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    if (chosenFilter) *chosenFilter = d.selectedNameFilter();
    return d.selectedFiles().constFirst();
}
} // namespace

QString QtDialogService::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return archivo(false, caption, dir, filter, nullptr);
}

QString QtDialogService::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return archivo(true, caption, dir, filter, nullptr);
}

QString QtDialogService::saveFileName(const QString &caption, const QString &dir, const QString &filter, QString *chosenFilter)
{
    return archivo(true, caption, dir, filter, chosenFilter);
}

// value is both the initial text and the result. It is written only on acceptance, so after a
// cancel the caller still holds its old text.
bool QtDialogService::inputText(const QString &caption, const QString &prompt, QString &value)
{
    const FocoDevuelto foco;
    QInputDialog d(QApplication::activeWindow());
    d.setWindowTitle(caption);
    d.setLabelText(prompt);
    d.setTextValue(value);
    d.setOkButtonText(QStringLiteral("Aceptar"));
    d.setCancelButtonText(QStringLiteral("Cancelar"));
    if (d.exec() != QDialog::Accepted) return false;
    value = d.textValue();
    return true;
}

// Shows progress between the steps of work that runs on the GUI thread. The first text creates the
// box, later texts replace its label, and an empty text removes it, so a sequence of steps must
// end with an empty one. Unlike wait(), it starts no thread and returns at once.
void QtDialogService::step(const QString &text)
{
    if (text.isEmpty()) {
        delete m_step;
        m_step = nullptr;
        return;
    }
    if (!m_step) {
        auto *box = new CajaEspera(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        box->setObjectName(QStringLiteral("paso"));
        box->setWindowTitle(QApplication::applicationDisplayName());
        // Showing the box does not take the activation from the window in use.
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        auto *lay = new QVBoxLayout(box);
        auto *texto = new QLabel(box);
        texto->setObjectName(QStringLiteral("texto"));
        texto->setWordWrap(true);
        lay->addWidget(texto);
        auto *barra = new QProgressBar(box);
        barra->setRange(0, 0);
        lay->addWidget(barra);
        box->setMinimumWidth(420);
        m_step = box;
    }
    // Found by the object name given at creation, so the two names must stay equal.
    if (auto *texto = m_step->findChild<QLabel *>(QStringLiteral("texto"))) texto->setText(text);
    m_step->show();
    m_step->raise();
    // Painted now: the work that follows holds the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QtDialogService::~QtDialogService()
{
    delete m_step;
}
