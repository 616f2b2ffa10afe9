/*
 * Keeps window factories in a list under their class names and builds a window when asked for one
 * by name. Lookups walk the list and compare names exactly; a name added again replaces its entry,
 * so each name stands once. Opening a window goes through a separately installed function and not
 * through these factories.
 */
#include "platform/windowregistry.h"

#include <QList>

WindowRegistry &WindowRegistry::instance()
{
    // Built on first use, so the static registration objects of other sources find it ready
    // whatever order they are initialised in.
    static WindowRegistry r;
    return r;
}

void WindowRegistry::add(const QString &className, Factory factory, const QString &source)
{
    for (Entry &e : m_entries) {
        if (e.name == className) {
            e.factory = std::move(factory);
            e.source = source;
            return;
        }
    }
    m_entries.append({className, std::move(factory), source});
}

QString WindowRegistry::source(const QString &className) const
{
    for (const Entry &e : m_entries)
        if (e.name == className) return e.source;
    return {};
}

bool WindowRegistry::contains(const QString &className) const
{
    for (const Entry &e : m_entries)
        if (e.name == className) return true;
    return false;
}

QWidget *WindowRegistry::create(const QString &className, QWidget *parent) const
{
    for (const Entry &e : m_entries)
        if (e.name == className) return e.factory(parent);
    return nullptr;
}

QStringList WindowRegistry::names() const
{
    QStringList r;
    for (const Entry &e : m_entries) r.append(e.name);
    return r;
}

bool WindowRegistry::open(const QString &className, Mode mode)
{
    const Opener &o = opener();
    return o && o(className, mode);
}

WindowRegistry::Opener &WindowRegistry::opener()
{
    static Opener o;
    return o;
}
