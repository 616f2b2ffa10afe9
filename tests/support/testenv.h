#pragma once
// A test installation in a temporary folder: settings file, application folder and fresh demo
// databases built from db/. The databases are copies of a template made once per ctest run (by
// its set-up test, in VELMORA_TEST_TEMPLATES) or, for a test program started alone, once per
// program. Copies have forced writes off unless the test asks for them.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class ScriptedDialogService;

class TestEnv
{
public:
    // articles: size of the demo catalogue of the template databases; forcedWrites: the copies
    // flush each commit to disk, for tests of durability and of the attribute itself.
    explicit TestEnv(int articles = 50, bool forcedWrites = false);
    ~TestEnv();

    // The template location of that size: made now unless this run or program made it already.
    static QString templateFor(int articles);

    QString root() const { return m_dir.path(); }
    QString appDir() const { return root() + QStringLiteral("/app"); }
    QString location() const { return root() + QStringLiteral("/loc"); }
    QString companyDb(const QString &company = QStringLiteral("01")) const;
    QString generalDb() const;

    // Writes "conexion.cfg" in the application folder (the location followed by CR LF).
    void writeConexion(const QString &location) const;
    void setSetting(const QString &key, const QString &value) const;
    void removeSetting(const QString &key) const;
    QString errorLog() const; // contents of ERRORES.TXT
    int errorLogLines() const;

    // Installs a scripted dialog service for the test and returns it.
    static ScriptedDialogService &scriptDialogs();

    // Runs SQL on the company or general database as SYSDBA.
    void companySql(const QString &sql, const QVariantList &params = {}) const;
    void generalSql(const QString &sql, const QVariantList &params = {}) const;
    // Runs a script of tests/support (SET TERM blocks allowed) on the company database as SYSDBA
    // and grants its new objects to PUBLIC.
    void companyScript(const QString &name) const;
    // The same for a script given as text.
    void companyScriptText(const QString &script) const;
    // The demonstration document (type 990) the accounting tests post: its table, procedures,
    // prefixes DM/DM2, interface 1 and document 1.
    void installDemoDocument() const { companyScript(QStringLiteral("documento_demo.sql")); }

private:
    QTemporaryDir m_dir;
};

// Result of running the real program.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};
ProgramRun runProgram(const TestEnv &env, const QStringList &args, int timeoutMs = 60000);
