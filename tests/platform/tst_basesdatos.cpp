// The making of the databases: what make-databases leaves is durable (forced writes on), a
// creation that fails half-way leaves no database behind and names the SQL file and statement,
// and the tests' templates are made once and copied without flushes.

#include "tests/support/testenv.h"
#include "db/schema.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

namespace {
const char *kHijo = "VELMORA_BASESDATOS_HIJO"; // the child run: makes a TestEnv of that size

bool forzadas(const QString &db)
{
    FbConnection c;
    c.setDatabase(db);
    c.setUser(QStringLiteral("SYSDBA"));
    c.connect();
    return c.forcedWrites();
}

// The attribute line of the engine's own header statistics.
QString atributos(const QString &db)
{
    QProcess p;
    p.start(QStringLiteral("fbstat"), {QStringLiteral("-h"), db});
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).section(QStringLiteral("Attributes"), 1).section(QLatin1Char('\n'), 0, 0);
}

ProgramRun makeDatabases(const QStringList &args, const QString &dbDir = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    if (!dbDir.isEmpty()) e.insert(QStringLiteral("VELMORA_DB_DIR"), dbDir);
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(VELMORA_MAKE_DATABASES), args);
    ProgramRun r;
    if (p.waitForFinished(300000)) r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &fi : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (fi.isDir()) copyTree(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
        else QFile::copy(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
    }
}

QStringList databaseFiles(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, {QStringLiteral("*.fdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    return out;
}

// The child: the template of the given size, and its completion mark's time and inode.
int hijo(int articulos)
{
    TestEnv env(articulos);
    const QFileInfo hecho(QFileInfo(TestEnv::templateFor(articulos)).path() + QStringLiteral("/hecho"));
    std::printf("%s %lld\n", qPrintable(hecho.filePath()), hecho.exists() ? hecho.lastModified().toMSecsSinceEpoch() : -1);
    return forzadas(env.companyDb()) ? 3 : 0;
}
} // namespace

class TstBasesDatos : public QObject
{
    Q_OBJECT

    ProgramRun child(int articulos, const QString &templates)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(kHijo), QString::number(articulos));
        if (templates.isEmpty()) e.remove(QStringLiteral("VELMORA_TEST_TEMPLATES"));
        else e.insert(QStringLiteral("VELMORA_TEST_TEMPLATES"), templates);
        p.setProcessEnvironment(e);
        p.start(QCoreApplication::applicationFilePath(), {});
        ProgramRun r;
        if (p.waitForFinished(300000)) r.exitCode = p.exitCode();
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

private slots:
    void initTestCase() { FbEnvironment::prepare(); }

    // make-databases leaves both databases with forced writes on, as fbstat shows; a test's
    // working copy has them off unless it asks for them.
    void durableInstallation()
    {
        QTemporaryDir tmp;
        const ProgramRun r = makeDatabases({tmp.path() + QStringLiteral("/demo"), QStringLiteral("--articles"), QStringLiteral("5")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("in \\d+\\.\\d s"))), qPrintable(r.out));
        for (const QString &db : {tmp.path() + QStringLiteral("/demo/datos/general.fdb"),
                                  tmp.path() + QStringLiteral("/demo/datos/01/velmora.fdb")}) {
            QVERIFY2(atributos(db).contains(QStringLiteral("force write")), qPrintable(db + QLatin1Char(' ') + atributos(db)));
            QVERIFY(forzadas(db));
        }

        TestEnv copia(5);
        QVERIFY(!forzadas(copia.companyDb()));
        QVERIFY(!forzadas(copia.generalDb()));
        QVERIFY(!atributos(copia.companyDb()).contains(QStringLiteral("force write")));
        TestEnv durable(5, true);
        QVERIFY(forzadas(durable.companyDb()));
        QVERIFY(forzadas(durable.generalDb()));
    }

    // A broken SQL file anywhere in the creation: the tool fails naming the file and the
    // statement, and no database file is left, neither the one it broke in nor the other.
    void failedCreation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("general schema") << QStringLiteral("general/300_roto.sql");
        QTest::newRow("company schema") << QStringLiteral("company/455_roto.sql");
        QTest::newRow("company demo") << QStringLiteral("demo/company/455_roto.sql");
    }
    void failedCreation()
    {
        QFETCH(QString, file);
        QTemporaryDir tmp;
        const QString dbDir = tmp.path() + QStringLiteral("/db");
        copyTree(QStringLiteral(VELMORA_TEST_SUPPORT_DIR) + QStringLiteral("/../../db"), dbDir);
        QFile roto(dbDir + QLatin1Char('/') + file);
        QVERIFY(roto.open(QIODevice::WriteOnly));
        roto.write("CREATE TABLE ROTA_UNO (A INTEGER);\nCREATE TABLE ROTA_DOS (A INTEGR);\n");
        roto.close();
        const QString loc = tmp.path() + QStringLiteral("/demo");
        const ProgramRun r = makeDatabases({loc, QStringLiteral("--articles"), QStringLiteral("3")}, dbDir);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QFileInfo(file).fileName()), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("CREATE TABLE ROTA_DOS (A INTEGR)")), qPrintable(r.err));
        QCOMPARE(databaseFiles(loc), QStringList());
    }

    // Two test programs of one run share one template of a size, made by the first; a program
    // started without the run's folder makes its own and leaves the shared one alone.
    void oneTemplatePerRun()
    {
        QTemporaryDir runDir;
        const ProgramRun a = child(7, runDir.path());
        QVERIFY2(a.exitCode == 0, qPrintable(a.err));
        const ProgramRun b = child(7, runDir.path());
        QVERIFY2(b.exitCode == 0, qPrintable(b.err));
        QVERIFY2(a.out.startsWith(runDir.path() + QStringLiteral("/7/hecho ")), qPrintable(a.out));
        QCOMPARE(b.out, a.out); // the same mark, not made again
        QVERIFY(!a.out.endsWith(QStringLiteral(" -1")));

        const ProgramRun solo = child(7, {});
        QVERIFY2(solo.exitCode == 0, qPrintable(solo.err));
        QVERIFY(!solo.out.startsWith(runDir.path()));
        QCOMPARE(QDir(runDir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("7")});
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kHijo)) return hijo(qEnvironmentVariableIntValue(kHijo));
    TstBasesDatos t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_basesdatos.moc"
