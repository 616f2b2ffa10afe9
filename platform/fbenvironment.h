#pragma once
// Embedded Firebird shared by several processes: before the client library starts, FIREBIRD
// points to a folder that links Debian's Firebird files and holds a firebird.conf with
// ServerMode = SuperClassic (the default Super mode opens a file for one process only).
// The engine loads its libraries from that folder, so only its user may write there.

#include <QString>
#include <stdexcept>

class FbEnvironment
{
public:
    // A folder that is not safe to load the engine from; what() is the user's message.
    class Refused : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Sets FIREBIRD unless it is already set; returns the folder in use. The folder is
    // "velmora-firebird3" under $XDG_RUNTIME_DIR when that exists, else
    // "velmora-firebird3-<uid>" in the temporary folder, so every process of one user agrees.
    // When that folder is not this user's own (a link, another owner, writable by others) it is
    // left alone and a fresh private folder "velmora-firebird3-<uid>-XXXXXX" is used instead,
    // removed when the process ends; at such a start stale ones of the user are swept.
    // Call before any database call of the process.
    static QString prepare();
    // Makes the folder private to this user (mode 0700) or checks an existing one; throws
    // Refused for a link, a non-folder, another owner or a folder that group or others can write.
    static void privateFolder(const QString &folder);
    // A new folder of mode 0700 named prefix + six random characters (mkdtemp).
    static QString freshFolder(const QString &prefix);
    // The fresh folder of this process (empty when none): locked while the process runs and
    // removed when it ends.
    static QString heldFolder();
    // Removes the process's fresh folder now (also run at exit).
    static void releaseFolder();
    // Removes this user's fresh folders in tempDir older than maxAgeSeconds that no running
    // process holds; others' folders and links are left alone. Returns how many went.
    static int sweepStale(const QString &tempDir, int maxAgeSeconds = 24 * 3600);
    // Builds such a folder at the given place; extra lines are appended to its firebird.conf
    // (tests run a real server from one).
    static void buildFolder(const QString &folder, const QByteArray &extraConf);

private:
    // Makes folder the process's fresh folder: its lock taken, its removal at exit registered.
    static void hold(const QString &folder);
};
