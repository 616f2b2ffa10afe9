#pragma once
// Embedded Firebird shared by several processes: before the client library starts, FIREBIRD
// points to a folder that links Debian's Firebird files and holds a firebird.conf with
// ServerMode = SuperClassic (the default Super mode opens a file for one process only).

#include <QString>

class FbEnvironment
{
public:
    // Sets FIREBIRD unless it is already set; returns the folder in use. Call before any
    // database call of the process.
    static QString prepare();
    // Builds such a folder at the given place; extra lines are appended to its firebird.conf
    // (tests run a real server from one).
    static void buildFolder(const QString &folder, const QByteArray &extraConf);
};
