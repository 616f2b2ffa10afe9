/*
 * Gives each TestEnv its own copy of the demo databases and its own settings, and lets tests
 * change both. The databases are built as a template per number of articles, and the constructor
 * copies that template before it writes the settings, which are found through XDG_CONFIG_DIRS. The
 * SQL and script helpers open a SYSDBA connection for each call and close it again. runProgram
 * starts the program as a child process on the same settings folder and collects its exit code and
 * output.
 */
#include "tests/support/testenv.h"
#include "db/schema.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"
#include "platform/sqlscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTextStream>
#include <functional>
#include <stdexcept>

#ifndef VELMORA_BINARY
#define VELMORA_BINARY ""
#endif

namespace {
DemoData::Options templateOptions(int articles)
{
    DemoData::Options o;
    o.articles = articles;
    o.forcedWrites = false; // a test's own data needs no durability
    return o;
}

// The template of one size in the folder that the test programs of one ctest run share
// (VELMORA_TEST_TEMPLATES, emptied by the run's set-up test): made there once, under a lock, in
// a side folder renamed when complete, then only copied.
QString sharedTemplate(const QString &root, int articles)
{
    // With root /t and 50 articles the template is /t/50/loc, its completion mark /t/50/hecho, the
    // lock /t/50.lock and the side folder /t/50.nuevo.
    const QString dir = root + QLatin1Char('/') + QString::number(articles);
    // The mark can be trusted without the lock because it arrives together with the finished
    // databases, in the rename below.
    if (QFileInfo::exists(dir + QStringLiteral("/hecho"))) return dir + QStringLiteral("/loc");
    QDir().mkpath(root);
    QLockFile lock(dir + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // stale only when its process is gone: a creation takes its time
    if (!lock.lock()) qFatal("cannot lock the test template %s", qPrintable(dir));
    // Checked again under the lock: another program may have made the template while this one
    // waited.
    if (!QFileInfo::exists(dir + QStringLiteral("/hecho"))) {
        const QString side = dir + QStringLiteral(".nuevo");
        // Leftovers of a run that broke off; the rename below also needs `dir` not to exist.
        QDir(side).removeRecursively();
        QDir(dir).removeRecursively();
        try {
            DemoData::create(side + QStringLiteral("/loc"), templateOptions(articles));
        } catch (const DbError &e) {
            qFatal("cannot create the test databases: %s", qPrintable(e.message()));
        }
        // The mark is written inside the side folder before the rename, so no program ever sees it
        // beside half-made databases.
        QFile hecho(side + QStringLiteral("/hecho"));
        if (!hecho.open(QIODevice::WriteOnly) || !QDir().rename(side, dir))
            qFatal("cannot finish the test template %s", qPrintable(dir));
    }
    return dir + QStringLiteral("/loc");
}

QString templateLocation(int articles)
{
    FbEnvironment::prepare();
    const QString shared = qEnvironmentVariable("VELMORA_TEST_TEMPLATES");
    if (!shared.isEmpty()) return sharedTemplate(shared, articles);
    // A test program started by hand makes its own, removed when the application object goes:
    // the engine's own exit handlers end the process before static destructors would run, which
    // left one template folder per test run behind.
    static std::unique_ptr<QTemporaryDir> dir;
    static int made = -1;
    // Only one size is kept: asking for 50, then 200, then 50 builds three times, and each new
    // folder deletes the one before. A path returned earlier is therefore good only until another
    // size is asked for.
    if (!dir || made != articles) {
        if (!dir && QCoreApplication::instance())
            qAddPostRoutine([] { dir.reset(); });
        dir = std::make_unique<QTemporaryDir>();
        try {
            DemoData::create(dir->path() + QStringLiteral("/loc"), templateOptions(articles));
        } catch (const DbError &e) {
            qFatal("cannot create the test databases: %s", qPrintable(e.message()));
        }
        made = articles;
    }
    return dir->path() + QStringLiteral("/loc");
}

// Copies recursively and merges into a folder that already exists; QFile::copy does not overwrite,
// so a file already at the target stays as it is.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDir src(from);
    for (const QFileInfo &fi : src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + fi.fileName();
        if (fi.isDir())
            copyTree(fi.filePath(), target);
        else
            QFile::copy(fi.filePath(), target);
    }
}

// `params` bind to the ? marks of the statement in order.
void runSql(const QString &db, const QString &sql, const QVariantList &params)
{
    FbConnection c(QStringLiteral("test"));
    c.setDatabase(db);
    c.setUser(QStringLiteral("SYSDBA"));
    c.connect();
    c.execute(sql, params);
    c.disconnect();
}
} // namespace

QString TestEnv::templateFor(int articles)
{
    return templateLocation(articles);
}

TestEnv::TestEnv(int articles, bool forcedWrites)
{
    FbEnvironment::prepare();
    const QString tpl = templateLocation(articles);
    copyTree(tpl, location());
    // The templates are made with forced writes off, so a test of durability turns them on in its
    // own copies and leaves the template alone.
    if (forcedWrites) {
        FbConnection::setForcedWrites(generalDb(), QStringLiteral("SYSDBA"), {}, true);
        FbConnection::setForcedWrites(companyDb(), QStringLiteral("SYSDBA"), {}, true);
    }
    QDir().mkpath(appDir());
    QDir().mkpath(root() + QStringLiteral("/xdg/Corvane"));
    // This variable belongs to the whole process: when a test makes several environments, the last
    // one made decides which folder it names.
    qputenv("XDG_CONFIG_DIRS", (root() + QStringLiteral("/xdg")).toLocal8Bit());
    setSetting(QStringLiteral("Directorio"), appDir());
    setSetting(QStringLiteral("ClaveAdministrador"), QStringLiteral("masterkey"));
    setSetting(QStringLiteral("ClaveK1"), QStringLiteral("7"));
    setSetting(QStringLiteral("ClaveK2"), QStringLiteral("13"));
    setSetting(QStringLiteral("ClaveK3"), QStringLiteral("21"));
}

TestEnv::~TestEnv() = default;

namespace {
// The grants come after the script so that they run with the objects it created already in place;
// an exception from the script skips them.
void runScript(const QString &db, const std::function<void(FbConnection &)> &run)
{
    FbConnection c(QStringLiteral("test"));
    c.setDatabase(db);
    c.setUser(QStringLiteral("SYSDBA"));
    c.connect();
    run(c);
    Schema::grantAll(c);
    c.disconnect();
}
} // namespace

void TestEnv::companyScript(const QString &name) const
{
    runScript(companyDb(), [&](FbConnection &c) {
        SqlScript::runFile(c, QStringLiteral(VELMORA_TEST_SUPPORT_DIR) + QLatin1Char('/') + name);
    });
}

void TestEnv::companyScriptText(const QString &script) const
{
    runScript(companyDb(), [&](FbConnection &c) { SqlScript::run(c, script, QStringLiteral("test")); });
}

// Company "01" gives location()/datos/01/velmora.fdb.
QString TestEnv::companyDb(const QString &company) const
{
    return location() + QStringLiteral("/datos/") + company + QStringLiteral("/velmora.fdb");
}

QString TestEnv::generalDb() const
{
    return location() + QStringLiteral("/datos/general.fdb");
}

// Each call replaces the file, leaving one line that ends in CR LF; the folder exists because the
// constructor made it.
void TestEnv::writeConexion(const QString &loc) const
{
    QFile f(appDir() + QStringLiteral("/conexion.cfg"));
    f.open(QIODevice::WriteOnly);
    f.write(loc.toLatin1() + "\r\n");
}

void TestEnv::setSetting(const QString &key, const QString &value) const
{
    QSettings s(root() + QStringLiteral("/xdg/Corvane/Velmora2026.conf"), QSettings::NativeFormat);
    s.setValue(key, value);
    // Written to disk at once, so that a program started right afterwards reads the new value.
    s.sync();
}

void TestEnv::removeSetting(const QString &key) const
{
    QSettings s(root() + QStringLiteral("/xdg/Corvane/Velmora2026.conf"), QSettings::NativeFormat);
    s.remove(key);
    s.sync();
}

// A log that cannot be opened reads as empty, so a run that logged nothing needs no special case.
QString TestEnv::errorLog() const
{
    QFile f(appDir() + QStringLiteral("/ERRORES.TXT"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

int TestEnv::errorLogLines() const
{
    const QString t = errorLog();
    // Counts line ends, so text after the last one is not counted: "a\nb" gives 1.
    return t.isEmpty() ? 0 : int(t.count(QLatin1Char('\n')));
}

ScriptedDialogService &TestEnv::scriptDialogs()
{
    auto s = std::make_unique<ScriptedDialogService>();
    // The pointer is taken before the move, which leaves `s` null; the caller gets a reference to
    // an object it does not own.
    ScriptedDialogService *p = s.get();
    DialogService::install(std::move(s));
    return *p;
}

void TestEnv::companySql(const QString &sql, const QVariantList &params) const
{
    runSql(companyDb(), sql, params);
}

void TestEnv::generalSql(const QString &sql, const QVariantList &params) const
{
    runSql(generalDb(), sql, params);
}

// The child's own exit code is returned when it ends normally; -3 means it crashed, and -2 that it
// did not start or ran past timeoutMs and was killed. Output written before the end is returned in
// each case.
ProgramRun runProgram(const TestEnv &env, const QStringList &args, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Set from `env` and not inherited, so the child reads this environment's settings even if a
    // later TestEnv has changed the process's variable.
    e.insert(QStringLiteral("XDG_CONFIG_DIRS"), env.root() + QStringLiteral("/xdg"));
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral(VELMORA_BINARY), args);
    // With its input closed, a child that reads stdin gets end of file instead of waiting until
    // the timeout.
    p.closeWriteChannel();
    ProgramRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.exitCode = -2;
    } else {
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
    }
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}
