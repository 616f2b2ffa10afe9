#pragma once
// Windows by class name: a menu, a batch run or another area opens a window that may be built in
// a later step. Each area registers its windows with VELMORA_REGISTER_WINDOW in its own sources.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class WindowRegistry
{
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    static WindowRegistry &instance();
    // `source`: the file that registers it (its area is the folder it lies in).
    void add(const QString &className, Factory factory, const QString &source = {});
    bool contains(const QString &className) const;
    // nullptr when the class is not registered.
    QWidget *create(const QString &className, QWidget *parent = nullptr) const;
    QStringList names() const;
    QString source(const QString &className) const;

    // How rules without a screen open a window by class name (a child of the main window or a
    // modal window that is waited for). The window layer installs it; without it nothing opens.
    enum class Mode { Child, Modal };
    using Opener = std::function<bool(const QString &className, Mode mode)>;
    // A function's own value, so no order of the start-up's initialisations can undo the install.
    static Opener &opener();
    // False when nothing opened: no window layer, or the class is not registered (already said).
    static bool open(const QString &className, Mode mode = Mode::Child);

private:
    struct Entry
    {
        QString name;
        Factory factory;
        QString source;
    };
    QList<Entry> m_entries;
};

struct WindowRegistration
{
    WindowRegistration(const char *name, WindowRegistry::Factory f, const char *source = "")
    {
        WindowRegistry::instance().add(QString::fromLatin1(name), std::move(f), QString::fromUtf8(source));
    }
};

#define VELMORA_REGISTER_WINDOW(Class)                                                                          \
    static const WindowRegistration velmora_window_registration_##Class(#Class, [](QWidget *parent) -> QWidget * { \
        return new Class(parent);                                                                              \
    }, __FILE__)
