#pragma once
// Installation settings: the system-scope settings file of "Corvane"/"Velmora2026"
// (on Linux Corvane/Velmora2026.conf under $XDG_CONFIG_DIRS, by default /etc/xdg).

#include <QString>
#include <QVariant>

class AppSettings
{
public:
    // The value, or an invalid variant when the key is missing.
    static QVariant value(const QString &key);
    static bool contains(const QString &key);
    static void setValue(const QString &key, const QVariant &value);
    // Path of the settings file that is read.
    static QString fileName();

    // Keys used by the program.
    static QString directorioKey() { return QStringLiteral("Directorio"); }
};
