/*
 * Builds Firebird databases by running folders of SQL scripts, and fills the demo installation on
 * top of them. The general and company creators share one path: create the file with forced writes
 * off, run the scripts, grant rights, then switch forced writes on. The demo creates both
 * databases first, adds the demo scripts, the catalogue and the registered steps, and switches
 * forced writes on last, if asked. A failure after a database was created discards it and passes
 * the error on. The list of steps is shared by the whole program and is filled during static
 * initialisation.
 */
#include "db/schema.h"
#include "db/demo_catalog.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "platform/sqlscript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <algorithm>

#ifndef VELMORA_DB_DIR
#define VELMORA_DB_DIR ""
#endif

// The environment is read on each call and wins over the folder fixed at build time, so a test or
// an installation can point to other scripts without a rebuild.
QString Schema::sqlDir()
{
    const QByteArray env = qgetenv("VELMORA_DB_DIR");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStringLiteral(VELMORA_DB_DIR);
}

// The order is that of the file names as text, so 10_x.sql would run before 2_x.sql; numbered
// scripts need the same count of digits. A folder without scripts runs nothing.
void Schema::runFolder(FbConnection &conn, const QString &folder)
{
    QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &f : files) SqlScript::runFile(conn, dir.filePath(f));
}

// Grants only what exists when it is called, so it must follow the scripts. The catalogue pads
// names with blanks, which TRIM removes because they would not belong inside the quotes.
void Schema::grantAll(FbConnection &conn)
{
    const auto tables = conn.select(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    for (const auto &r : tables)
        conn.executeImmediate(QStringLiteral("GRANT ALL ON \"%1\" TO PUBLIC").arg(r.value(0).toString()));
    // Procedures inside a package are left out: Firebird grants rights on the package as a whole,
    // not on its members.
    const auto procs = conn.select(QStringLiteral(
        "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "AND RDB$PACKAGE_NAME IS NULL"));
    for (const auto &r : procs)
        conn.executeImmediate(QStringLiteral("GRANT EXECUTE ON PROCEDURE \"%1\" TO PUBLIC").arg(r.value(0).toString()));
    const auto gens = conn.select(QStringLiteral(
        "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    for (const auto &r : gens)
        conn.executeImmediate(QStringLiteral("GRANT USAGE ON SEQUENCE \"%1\" TO PUBLIC").arg(r.value(0).toString()));
}

namespace {
// A colon marks a server path such as host:/data/x.fdb, except when the path is absolute on this
// machine, as C:/data/x.fdb is on Windows.
bool isLocal(const QString &database)
{
    return !database.contains(QLatin1Char(':')) || QFileInfo(database).isAbsolute();
}

// Removes a database this run created and could not finish, so none is left that looks complete.
void discard(const QString &database, const QString &user, const QString &password)
{
    FbConnection::guarded([&] { FbConnection::dropDatabase(database, user, password); }, FbConnection::Guard::Silent);
    // Covers a file still there after the drop. A server's path names a file on another machine,
    // so it is not touched here.
    if (isLocal(database) && QFileInfo::exists(database)) QFile::remove(database);
}

// Creates the file with forced writes off (each of the schema's thousands of commits would
// otherwise wait for the disk) and runs the folder; a failure drops the new database.
void createFrom(const QString &database, const QString &user, const QString &password, const QString &sub)
{
    if (isLocal(database)) QDir().mkpath(QFileInfo(database).absolutePath());
    // Stands outside the try on purpose of the cleanup below: if creation itself fails, for
    // example because the file already exists, nothing is discarded and the existing database
    // survives.
    FbConnection::createDatabase(database, user, password, false);
    try {
        // Declared inside the try, so the connection is destroyed before the handler drops the
        // database it was attached to.
        FbConnection conn(QStringLiteral("schema"));
        conn.setDatabase(database);
        conn.setUser(user);
        conn.setPassword(password);
        conn.connect();
        Schema::runFolder(conn, Schema::sqlDir() + QLatin1Char('/') + sub);
        Schema::grantAll(conn);
        conn.disconnect();
    } catch (...) {
        discard(database, user, password);
        throw;
    }
}

void createDurable(const QString &database, const QString &user, const QString &password, const QString &sub)
{
    createFrom(database, user, password, sub);
    // createFrom cleans up after its own failures; this second guard covers only the switch to
    // forced writes.
    try {
        FbConnection::setForcedWrites(database, user, password, true);
    } catch (...) {
        discard(database, user, password);
        throw;
    }
}
} // namespace

void Schema::createGeneral(const QString &database, const QString &user, const QString &password)
{
    createDurable(database, user, password, QStringLiteral("general"));
}

void Schema::createCompany(const QString &database, const QString &user, const QString &password)
{
    createDurable(database, user, password, QStringLiteral("company"));
}

namespace {
QList<QPair<int, DemoData::Paso>> &pasos()
{
    // Built on first use, because the registering objects live in other source files and their
    // order of initialisation is not defined.
    static QList<QPair<int, DemoData::Paso>> p;
    return p;
}
} // namespace

void DemoData::registrar(int orden, Paso paso)
{
    pasos().append({orden, paso});
    // Lower numbers run first, and steps with equal numbers keep the order in which they were
    // registered.
    std::stable_sort(pasos().begin(), pasos().end(), [](const auto &a, const auto &b) { return a.first < b.first; });
}

void DemoData::create(const QString &location, const Options &o)
{
    const QString general = location + QStringLiteral("/datos/general.fdb");
    const QString company = location + QStringLiteral("/datos/") + o.company + QStringLiteral("/velmora.fdb");
    createFrom(general, o.user, o.password, QStringLiteral("general"));
    // Stays false while createFrom works on the company, which discards its own failures; a
    // company file that was already there is therefore not deleted by the handler, which then
    // removes only the general database.
    bool companyMade = false;
    try {
        createFrom(company, o.user, o.password, QStringLiteral("company"));
        companyMade = true;

        FbConnection g(QStringLiteral("demo-general"));
        g.setDatabase(general);
        g.setUser(o.user);
        g.setPassword(o.password);
        g.connect();
        Schema::runFolder(g, Schema::sqlDir() + QStringLiteral("/demo/general"));
        g.disconnect();

        FbConnection c(QStringLiteral("demo-company"));
        c.setDatabase(company);
        c.setUser(o.user);
        c.setPassword(o.password);
        c.connect();
        Schema::runFolder(c, Schema::sqlDir() + QStringLiteral("/demo/company"));
        // The catalogue comes before the registered steps because they select from the articles it
        // writes.
        fillCompany(c, o);
        for (const auto &p : pasos()) p.second(c, o);
        c.disconnect();

        // Filled without flushes; from here on every commit is on disk.
        if (o.forcedWrites) {
            FbConnection::setForcedWrites(general, o.user, o.password, true);
            FbConnection::setForcedWrites(company, o.user, o.password, true);
        }
    } catch (...) {
        if (companyMade) discard(company, o.user, o.password);
        discard(general, o.user, o.password);
        throw;
    }
}

void DemoData::fillCompany(FbConnection &conn, const Options &o)
{
    DemoCatalogo::llenar(conn, o.articles);
}
