#include "platform/appsettings.h"

#include <QSettings>

namespace {
// A fresh object each time, so a changed file (or XDG_CONFIG_DIRS in tests) is read.
QSettings store()
{
    return QSettings(QSettings::SystemScope, QStringLiteral("Corvane"), QStringLiteral("Velmora2026"));
}
} // namespace

QVariant AppSettings::value(const QString &key)
{
    return store().value(key);
}

bool AppSettings::contains(const QString &key)
{
    return store().contains(key);
}

void AppSettings::setValue(const QString &key, const QVariant &value)
{
    QSettings s(QSettings::SystemScope, QStringLiteral("Corvane"), QStringLiteral("Velmora2026"));
    s.setValue(key, value);
    s.sync();
}

QString AppSettings::fileName()
{
    return store().fileName();
}
