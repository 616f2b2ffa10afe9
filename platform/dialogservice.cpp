#include "platform/dialogservice.h"
#include "platform/errorlog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <cstdio>

namespace {
std::unique_ptr<DialogService> &slot()
{
    static std::unique_ptr<DialogService> s;
    return s;
}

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

// The buttons in the system's words, whatever translation Qt has loaded.
void textos_botones(QMessageBox &box)
{
    static const struct
    {
        QMessageBox::StandardButton boton;
        const char *texto;
    } kTextos[] = {{QMessageBox::Ok, "Aceptar"},  {QMessageBox::Cancel, "Cancelar"}, {QMessageBox::Yes, "Sí"},
                   {QMessageBox::No, "No"},       {QMessageBox::Abort, "Abortar"},   {QMessageBox::Retry, "Reintentar"},
                   {QMessageBox::Ignore, "Ignorar"}};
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
    return QMessageBox::NoIcon;
}
} // namespace

DialogService &DialogService::instance()
{
    if (!slot()) slot() = std::make_unique<UnattendedDialogService>();
    return *slot();
}

std::unique_ptr<DialogService> DialogService::install(std::unique_ptr<DialogService> service)
{
    auto old = std::move(slot());
    slot() = std::move(service);
    return old;
}

// ---- Qt ------------------------------------------------------------------------------------

void QtDialogService::message(Icon icon, const QString &text, const QString &title)
{
    if (icon == Error) m_hadError = true;
    QMessageBox box(qtIcon(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    textos_botones(box);
    box.exec();
}

int QtDialogService::ask(Icon icon, const QString &text, int buttons, int defaultButton, const QString &title)
{
    QMessageBox box(qtIcon(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    toQt(buttons), QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::StandardButton(int(toQt(defaultButton))));
    textos_botones(box);
    return fromQt(box.exec());
}

QString QtDialogService::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString QtDialogService::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString QtDialogService::saveFileName(const QString &caption, const QString &dir, const QString &filter, QString *chosenFilter)
{
    QString elegido;
    const QString r = QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter, &elegido);
    if (chosenFilter) *chosenFilter = elegido;
    return r;
}

bool QtDialogService::inputText(const QString &caption, const QString &prompt, QString &value)
{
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
    return answers.isEmpty() ? defaultButton : answers.takeFirst();
}

QString ScriptedDialogService::openFileName(const QString &, const QString &, const QString &)
{
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogService::saveFileName(const QString &, const QString &, const QString &)
{
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogService::saveFileName(const QString &c, const QString &d, const QString &f, QString *chosenFilter)
{
    if (chosenFilter) *chosenFilter = filterAnswers.isEmpty() ? QString() : filterAnswers.takeFirst();
    return saveFileName(c, d, f);
}

bool ScriptedDialogService::inputText(const QString &, const QString &, QString &value)
{
    if (textAnswers.isEmpty()) return false;
    QString a = textAnswers.takeFirst();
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
