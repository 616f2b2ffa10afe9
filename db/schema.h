#pragma once
// Creates the general and company databases from the ordered SQL files of db/, and the demo
// company. Used by scripts/make-databases, by the tests and by the benchmarks.

#include <QString>

class FbConnection;

class Schema
{
public:
    // Folder that holds general/, company/ and demo/ (VELMORA_DB_DIR overrides it).
    static QString sqlDir();
    // Creates the file and runs db/general/*.sql (or db/company/*.sql) in name order, then
    // grants every object to PUBLIC. The database ends with forced writes on; one whose
    // creation fails is dropped, and the error names the SQL file and statement.
    static void createGeneral(const QString &database, const QString &user = QStringLiteral("SYSDBA"),
                              const QString &password = {});
    static void createCompany(const QString &database, const QString &user = QStringLiteral("SYSDBA"),
                              const QString &password = {});
    static void grantAll(FbConnection &conn);
    static void runFolder(FbConnection &conn, const QString &folder);
};

// The demo installation: LOCATION/datos/general.fdb and LOCATION/datos/01/velmora.fdb with the
// demo company, its users and a catalogue of the given size. Filled with forced writes off,
// then switched on; a creation that fails leaves neither file behind.
class DemoData
{
public:
    struct Options
    {
        int articles = 300;
        QString company = QStringLiteral("01");
        QString user = QStringLiteral("SYSDBA");
        QString password;
        // Forced writes on at the end (every installation); off only for databases that need
        // no durability, as the tests' templates.
        bool forcedWrites = true;
    };
    static void create(const QString &location, const Options &options);
    static void create(const QString &location) { create(location, Options()); }
    // Demo rows that are generated rather than written in SQL (the catalogue).
    static void fillCompany(FbConnection &conn, const Options &options);

    // Each area adds its generated demo rows with a step of its own (db/demo_<area>.cpp),
    // run in order after the SQL files of db/demo/company.
    using Paso = void (*)(FbConnection &conn, const Options &options);
    static void registrar(int orden, Paso paso);
};

struct RegistroDemo
{
    RegistroDemo(int orden, DemoData::Paso paso) { DemoData::registrar(orden, paso); }
};
