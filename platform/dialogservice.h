#pragma once
// The one way windows and operations talk to the person: message boxes, questions, file and
// text prompts. Windows never call QMessageBox directly, so the same code runs in a window, in
// an unattended batch run (answers on standard error, default answers) and in a test (scripted).

#include <QString>
#include <QStringList>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

class DialogService
{
public:
    enum Icon { Information, Warning, Error, Question };
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8, Abort = 0x10, Retry = 0x20, Ignore = 0x40 };

    virtual ~DialogService() = default;

    virtual void message(Icon icon, const QString &text, const QString &title = {}) = 0;
    // Returns the chosen button.
    virtual int ask(Icon icon, const QString &text, int buttons, int defaultButton, const QString &title = {}) = 0;
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    // The same, also giving the filter the person chose (empty when the service cannot tell).
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter, QString *chosenFilter)
    {
        if (chosenFilter) chosenFilter->clear();
        return saveFileName(caption, dir, filter);
    }
    // False when the person cancels.
    virtual bool inputText(const QString &caption, const QString &prompt, QString &value) = 0;
    // An error already written to the error log by the caller.
    virtual void loggedError(const QString &text) { message(Error, text); }
    // True when a person can answer (a real window system and no batch run).
    virtual bool interactive() const = 0;
    // Runs a call to an outside service while telling what is being waited for ("Enviando el
    // correo por smtp.x:587…"). A window shows a busy box and keeps repainting; the work must not
    // touch windows or the database (it may run on another thread).
    virtual void wait(const QString &what, const std::function<void()> &work)
    {
        Q_UNUSED(what);
        work();
    }
    // A step of a longer piece of work told while it lasts ("Enviando la nota … al proveedor …"):
    // a window shows it in a box that stays until the next step; an empty text ends it.
    virtual void step(const QString &text) { Q_UNUSED(text); }
    // An error was shown during the run (unattended runs exit non-zero then).
    bool hadError() const { return m_hadError; }

    void info(const QString &text) { message(Information, text); }
    void warning(const QString &text) { message(Warning, text); }
    void error(const QString &text) { message(Error, text); }
    bool yesNo(const QString &text, bool defaultYes = true)
    {
        return ask(Question, text, Yes | No, defaultYes ? Yes : No) == Yes;
    }

    static DialogService &instance();
    // Installs a service for the whole process; returns the previous one.
    static std::unique_ptr<DialogService> install(std::unique_ptr<DialogService> service);

protected:
    bool m_hadError = false;
};

inline DialogService &dialogs() { return DialogService::instance(); }

// Modal Qt boxes owned by the active window.
class QtDialogService : public DialogService
{
public:
    void message(Icon icon, const QString &text, const QString &title = {}) override;
    int ask(Icon icon, const QString &text, int buttons, int defaultButton, const QString &title = {}) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter, QString *chosenFilter) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value) override;
    bool interactive() const override { return true; }
    void wait(const QString &what, const std::function<void()> &work) override;
    void step(const QString &text) override;
    ~QtDialogService() override;

private:
    QPointer<QWidget> m_step; // the box of the step being told (gone with its window)
};

// Nobody to ask: every box goes to standard error, errors also to the error log, questions take
// their default answer and file prompts answer empty.
class UnattendedDialogService : public DialogService
{
public:
    void message(Icon icon, const QString &text, const QString &title = {}) override;
    int ask(Icon icon, const QString &text, int buttons, int defaultButton, const QString &title = {}) override;
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    bool inputText(const QString &, const QString &, QString &) override { return false; }
    void loggedError(const QString &text) override;
    bool interactive() const override { return false; }
};

// Tests: records every box and answers from a queue (the default answer when it is empty).
class ScriptedDialogService : public DialogService
{
public:
    struct Shown
    {
        Icon icon;
        QString text;
        int buttons = Ok;
    };
    QList<Shown> shown;
    QList<int> answers;          // buttons for ask()
    QStringList fileAnswers;     // for openFileName/saveFileName
    QStringList filterAnswers;   // the filter chosen with a saveFileName answer (empty: none)
    QStringList textAnswers;     // for inputText; an empty string cancels
    QStringList waits;           // what each wait() told
    QStringList steps;           // what each step() told (an empty text where one ended)

    void message(Icon icon, const QString &text, const QString &title = {}) override;
    int ask(Icon icon, const QString &text, int buttons, int defaultButton, const QString &title = {}) override;
    QString openFileName(const QString &, const QString &, const QString &) override;
    QString saveFileName(const QString &, const QString &, const QString &) override;
    QString saveFileName(const QString &c, const QString &d, const QString &f, QString *chosenFilter) override;
    bool inputText(const QString &, const QString &, QString &value) override;
    bool interactive() const override { return false; }
    void wait(const QString &what, const std::function<void()> &work) override;
    void step(const QString &text) override { steps << text; }

    QStringList texts() const;
    void clear() { shown.clear(); }
};
