#include "db/schema.h"
#include "db/demo_catalog.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "platform/sqlscript.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <algorithm>

#ifndef VELMORA_DB_DIR
#define VELMORA_DB_DIR ""
#endif

QString Schema::sqlDir()
{
    const QByteArray env = qgetenv("VELMORA_DB_DIR");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStringLiteral(VELMORA_DB_DIR);
}

void Schema::runFolder(FbConnection &conn, const QString &folder)
{
    QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &f : files) SqlScript::runFile(conn, dir.filePath(f));
}

void Schema::grantAll(FbConnection &conn)
{
    const auto tables = conn.select(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    for (const auto &r : tables)
        conn.executeImmediate(QStringLiteral("GRANT ALL ON \"%1\" TO PUBLIC").arg(r.value(0).toString()));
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

static void createFrom(const QString &database, const QString &user, const QString &password, const QString &sub)
{
    if (!database.contains(QLatin1Char(':')) || QFileInfo(database).isAbsolute())
        QDir().mkpath(QFileInfo(database).absolutePath());
    FbConnection::createDatabase(database, user, password);
    FbConnection conn(QStringLiteral("schema"));
    conn.setDatabase(database);
    conn.setUser(user);
    conn.setPassword(password);
    conn.connect();
    Schema::runFolder(conn, Schema::sqlDir() + QLatin1Char('/') + sub);
    Schema::grantAll(conn);
    conn.disconnect();
}

void Schema::createGeneral(const QString &database, const QString &user, const QString &password)
{
    createFrom(database, user, password, QStringLiteral("general"));
}

void Schema::createCompany(const QString &database, const QString &user, const QString &password)
{
    createFrom(database, user, password, QStringLiteral("company"));
}

namespace {
QList<QPair<int, DemoData::Paso>> &pasos()
{
    static QList<QPair<int, DemoData::Paso>> p;
    return p;
}
} // namespace

void DemoData::registrar(int orden, Paso paso)
{
    pasos().append({orden, paso});
    std::stable_sort(pasos().begin(), pasos().end(), [](const auto &a, const auto &b) { return a.first < b.first; });
}

void DemoData::create(const QString &location, const Options &o)
{
    const QString general = location + QStringLiteral("/datos/general.fdb");
    const QString company = location + QStringLiteral("/datos/") + o.company + QStringLiteral("/velmora.fdb");
    Schema::createGeneral(general, o.user, o.password);
    Schema::createCompany(company, o.user, o.password);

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
    fillCompany(c, o);
    for (const auto &p : pasos()) p.second(c, o);
    c.disconnect();
}

void DemoData::fillCompany(FbConnection &conn, const Options &o)
{
    DemoCatalogo::llenar(conn, o.articles);
}
