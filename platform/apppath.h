#pragma once
// File paths of the program: joins a folder with a relative path written with "\" or "/",
// matching each folder and file name case-insensitively against what exists on disk.

#include <QString>

class AppPath
{
public:
    // join("/opt/app", "\\Facturacion\\LOGREST.TXT") gives /opt/app/facturacion/LOGREST.TXT when
    // a folder "facturacion" exists, else /opt/app/Facturacion/LOGREST.TXT.
    static QString join(const QString &base, const QString &relative);
    // Same, and creates the missing folders (with the spelling given) of the result's parent.
    static QString joinCreating(const QString &base, const QString &relative);
};
