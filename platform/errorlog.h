#pragma once
// "ERRORES.TXT" in the application folder (without one, in the user's data folder
// "Corvane/Velmora2026"): one line per error, date, time, user and message
// separated by commas, appended.

#include <QString>

class ErrorLog
{
public:
    static void setFolder(const QString &folder) { s_folder = folder; }
    static void setUser(const QString &user) { s_user = user; }
    static QString path();
    // Appends one line; returns false when the file cannot be written.
    static bool append(const QString &message);

private:
    static inline QString s_folder;
    static inline QString s_user;
};
