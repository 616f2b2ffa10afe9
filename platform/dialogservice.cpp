/*
 * Keeps one dialog service for the whole process and implements the two kinds that need no person
 * at the screen. Callers reach the current service through instance(), which falls back to the
 * unattended kind, while install() swaps in another and hands back the old one. The unattended
 * kind prints boxes and takes default answers; the scripted kind records boxes and uses up queued
 * answers. Both note an error box in m_hadError, so a run can be judged at its end.
 */
#include "platform/dialogservice.h"

#include <QCoreApplication>
#include <QThread>
#include "platform/errorlog.h"

#include <cstdio>

namespace {
// The local static is built on the first call, so code that runs during static initialisation can
// already use it.
std::unique_ptr<DialogService> &slot()
{
    static std::unique_ptr<DialogService> s;
    return s;
}

const char *iconName(DialogService::Icon i)
{
    switch (i) {
    case DialogService::Information: return "Información";
    case DialogService::Warning: return "Advertencia";
    case DialogService::Error: return "Error";
    case DialogService::Question: return "Pregunta";
    }
    return "";
}
} // namespace

DialogService &DialogService::instance()
{
    if (!slot()) slot() = std::make_unique<UnattendedDialogService>();
    return *slot();
}

std::unique_ptr<DialogService> DialogService::install(std::unique_ptr<DialogService> service)
{
    // The caller now owns the old service; dropping the result destroys it, and references taken
    // earlier from instance() go stale.
    auto old = std::move(slot());
    slot() = std::move(service);
    return old;
}

// ---- unattended ----------------------------------------------------------------------------

void UnattendedDialogService::message(Icon icon, const QString &text, const QString &)
{
    std::fprintf(stderr, "%s: %s\n", iconName(icon), text.toLocal8Bit().constData());
    std::fflush(stderr);
    if (icon == Error) {
        m_hadError = true;
        ErrorLog::append(text);
    }
}

void UnattendedDialogService::loggedError(const QString &text)
{
    // Same outcome as an Error message but without ErrorLog::append, which would write the
    // caller's entry a second time.
    m_hadError = true;
    std::fprintf(stderr, "%s: %s\n", iconName(Error), text.toLocal8Bit().constData());
    std::fflush(stderr);
}

int UnattendedDialogService::ask(Icon icon, const QString &text, int, int defaultButton, const QString &)
{
    std::fprintf(stderr, "%s: %s\n", iconName(icon), text.toLocal8Bit().constData());
    std::fflush(stderr);
    return defaultButton;
}

// ---- scripted ------------------------------------------------------------------------------

void ScriptedDialogService::message(Icon icon, const QString &text, const QString &)
{
    if (icon == Error) m_hadError = true;
    shown.append({icon, text, Ok});
}

int ScriptedDialogService::ask(Icon icon, const QString &text, int buttons, int defaultButton, const QString &)
{
    shown.append({icon, text, buttons});
    // The queued answer is not checked against the buttons offered.
    return answers.isEmpty() ? defaultButton : answers.takeFirst();
}

QString ScriptedDialogService::openFileName(const QString &, const QString &, const QString &)
{
    // Open and save prompts share this queue, so answers must be queued in the order the prompts
    // appear.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogService::saveFileName(const QString &, const QString &, const QString &)
{
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogService::saveFileName(const QString &c, const QString &d, const QString &f, QString *chosenFilter)
{
    // A filter is used up even when the file answer is empty, so both queues must be filled in
    // step.
    if (chosenFilter) *chosenFilter = filterAnswers.isEmpty() ? QString() : filterAnswers.takeFirst();
    return saveFileName(c, d, f);
}

bool ScriptedDialogService::inputText(const QString &, const QString &, QString &value)
{
    if (textAnswers.isEmpty()) return false;
    QString a = textAnswers.takeFirst();
    // The empty answer is used up and `value` keeps what it had.
    if (a.isEmpty()) return false;
    value = a;
    return true;
}

QStringList ScriptedDialogService::texts() const
{
    QStringList r;
    for (const Shown &s : shown) r.append(s.text);
    return r;
}

void ScriptedDialogService::wait(const QString &what, const std::function<void()> &work)
{
    // Only what the test's own thread waited for is recorded.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) waits << what;
    work();
}
