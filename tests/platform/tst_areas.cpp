// The order of the areas, as the build keeps it: the check the configuration runs
// (cmake/areas.cmake) over a copy of the program's sources passes, and fails, naming both areas
// or the window file, once the copy gets a back-arrow, a loop of declared dependencies, SQL text
// in a window or a window that calls its connection.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The folder two levels above the support folder the build names. cleanPath folds the ".." parts
// in the text, so /a/b/c/../.. becomes /a and the relative paths taken from it below come out
// clean.
const QString kRaiz = QDir::cleanPath(QStringLiteral(VELMORA_TEST_SUPPORT_DIR "/../.."));

// The areas' sources and build lists, copied (tests, schema, program and benchmarks aside).
void copie_fuentes(const QString &destino)
{
    // Compared with the name of a top-level folder only; a folder of the same name deeper inside
    // an area is still copied.
    const QStringList fuera{QStringLiteral("tests"), QStringLiteral("db"), QStringLiteral("bench"), QStringLiteral("app"),
                            QStringLiteral("build"), QStringLiteral("cmake"), QStringLiteral("scripts")};
    for (const QFileInfo &area : QDir(kRaiz).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fuera.contains(area.fileName()) || !QFile::exists(area.filePath() + QStringLiteral("/CMakeLists.txt"))) continue;
        QDirIterator it(area.filePath(), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("CMakeLists.txt")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // The path under the root is kept, so catalog/dmart.h lands in catalog/dmart.h of the
            // copy, and the check's messages can be matched by that path.
            const QString copia = destino + QLatin1Char('/') + QDir(kRaiz).relativeFilePath(f);
            // QFile::copy creates no folders, so the target's folder has to exist first.
            QDir().mkpath(QFileInfo(copia).path());
            QVERIFY(QFile::copy(f, copia));
        }
    }
}

// Replaces the whole file, or creates it, unless agregar is true, when the text goes after what is
// there. The file closes on return, so the bytes are on disk before cmake reads them.
void escriba(const QString &ruta, const QByteArray &texto, bool agregar = false)
{
    QFile f(ruta);
    QVERIFY(f.open(agregar ? QIODevice::Append : QIODevice::WriteOnly));
    f.write(texto);
}

struct Resultado
{
    // Stays non-zero for a run that crashed, so it can't be taken for a pass.
    int codigo = -1;
    QString salida;
};

Resultado revise(const QString &arbol)
{
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    QProcess p;
    // cmake reports errors on the error channel and other messages on the standard one; merged,
    // salida holds both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The -D definition has to come before -P for the script to see it. The script is the real
    // tree's own; only the tree it examines is the copy.
    p.start(cmake, {QStringLiteral("-DVELMORA_AREAS_ROOT=") + arbol, QStringLiteral("-P"), kRaiz + QStringLiteral("/cmake/areas.cmake")});
    p.waitForFinished(120000);
    // The message wraps its lines: compared as one line.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll()).simplified()};
}
} // namespace

class TestAreas : public QObject
{
    Q_OBJECT
    // One copy of the sources for every case; each case puts the copy back as it found it.
    QTemporaryDir m_dir;

private slots:
    // Runs once before the cases. A skip here skips them all, and a failure keeps them from
    // running.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("cmake")).isEmpty()) QSKIP("cmake is not on the path");
        QVERIFY(m_dir.isValid());
        copie_fuentes(m_dir.path());
    }

    // An empty archivo leaves the copy untouched. With agregar the text is added to an existing
    // file, otherwise it becomes a new one. An empty esperado means the check must pass; otherwise
    // it must fail and its output hold each listed fragment.
    void orden_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<bool>("agregar");
        QTest::addColumn<QStringList>("esperado");
        // The baseline: with the untouched copy passing, a failure in another row comes from the
        // text that row plants.
        QTest::newRow("the program as it stands") << QString() << QByteArray() << false << QStringList();
        QTest::newRow("a catalog core file including a payables header")
            << QStringLiteral("catalog/atras.cpp") << QByteArray("#include \"catalog/dmart.h\"\n#include \"payables/dmcja.h\"\n") << false
            << QStringList{QStringLiteral("catalog/atras.cpp includes payables/dmcja.h"),
                           QStringLiteral("the catalog area does not depend on payables")};
        QTest::newRow("a window of the shell including a parties window")
            << QStringLiteral("shell/ui/atras.cpp") << QByteArray("#include \"parties/ui/catalogos.h\"\n") << false
            << QStringList{QStringLiteral("shell/ui/atras.cpp includes parties/ui/catalogos.h"),
                           QStringLiteral("the shell area does not depend on parties")};
        // Appended so that the area's real targets stay declared. Payables already reaches
        // catalog, so this one new dependency closes the loop.
        QTest::newRow("catalog declaring payables, which reaches catalog")
            << QStringLiteral("catalog/CMakeLists.txt") << QByteArray("\nvelmora_library(catalog_atras DEPS payables_core)\n") << true
            << QStringList{QStringLiteral("catalog and payables depend on each other")};
        QTest::newRow("SQL text in a window")
            << QStringLiteral("stock/ui/atras.cpp")
            << QByteArray("const char *q = \"SELECT BODE_COD, BODE_NOM FROM BODEGAS\";\n") << false
            << QStringList{QStringLiteral("stock/ui/atras.cpp holds SQL text")};
        // No SELECT appears here, and FROM sits in the second of two adjacent literals, so the
        // text must be recognised without its opening keyword.
        QTest::newRow("a statement continued on the next line")
            << QStringLiteral("stock/ui/atras.cpp")
            << QByteArray("QString q = QStringLiteral(\"SUCU_ID, SUCU_NOMBRE\"\n    \" FROM SUCURSALES ORDER BY 1\");\n") << false
            << QStringList{QStringLiteral("stock/ui/atras.cpp holds SQL text")};
        QTest::newRow("a statement in lower case")
            << QStringLiteral("stock/ui/atras.cpp") << QByteArray("abra(ds, QStringLiteral(\"select * from lista_lotes(?, ?, 0)\"), {});\n")
            << false << QStringList{QStringLiteral("stock/ui/atras.cpp holds SQL text")};
        // The query is a variable, so there is no SQL text to find and the call alone must be
        // caught.
        QTest::newRow("a window calling its connection")
            << QStringLiteral("sales/ui/atras.cpp") << QByteArray("void f() { fdm->Velmora.scalar(consulta, {1}); }\n") << false
            << QStringList{QStringLiteral("sales/ui/atras.cpp calls a connection")};
        QTest::newRow("a window opening a window through the registry")
            << QStringLiteral("production/ui/atras.cpp") << QByteArray("void f() { WindowRegistry::open(t(\"TFExistencias\")); }\n") << false
            << QStringList{QStringLiteral("production/ui/atras.cpp opens a window through WindowRegistry::open")};
        // The same kind of call as in the production row; only the area differs.
        QTest::newRow("the shell's window layer opening through the registry stands")
            << QStringLiteral("shell/ui/atras.cpp") << QByteArray("void f() { WindowRegistry::open(clase); }\n") << false << QStringList();
        QTest::newRow("a core opening a print by name")
            << QStringLiteral("payables/atras.cpp")
            << QByteArray("bool f() { return WindowRegistry::open(QStringLiteral(\"Tfimprrecicaja\"), WindowRegistry::Mode::Modal); }\n")
            << false << QStringList{QStringLiteral("payables/atras.cpp opens a print by name")};
        // No window name is written out here: the member ventana_impresion alone has to give the
        // print away.
        QTest::newRow("a core opening its kind's print window by hand")
            << QStringLiteral("stock/atras.cpp") << QByteArray("void f() { WindowRegistry::open(documento().ventana_impresion); }\n")
            << false << QStringList{QStringLiteral("stock/atras.cpp opens a print by name")};
        QTest::newRow("a core opening a form that is no print stands")
            << QStringLiteral("accounting/atras.cpp") << QByteArray("void f() { WindowRegistry::open(QStringLiteral(\"Tfnvotercero\")); }\n")
            << false << QStringList();
        // The same sort of statement that fails under stock/ui passes directly under stock.
        QTest::newRow("SQL text in a core file stands")
            << QStringLiteral("stock/atras.cpp") << QByteArray("const char *q = \"SELECT BODE_COD FROM BODEGAS\";\n") << false
            << QStringList();
    }

    void orden()
    {
        QFETCH(QString, archivo);
        QFETCH(QByteArray, texto);
        QFETCH(bool, agregar);
        QFETCH(QStringList, esperado);
        const QString ruta = m_dir.filePath(archivo);
        QByteArray antes;
        if (!archivo.isEmpty()) {
            // Read before the text is planted, since an appended file is restored from antes. A
            // row without agregar must name a file the copy lacks, because that file is removed
            // afterwards, not restored.
            QFile f(ruta);
            if (f.open(QIODevice::ReadOnly)) antes = f.readAll();
            escriba(ruta, texto, agregar);
        }
        const Resultado r = revise(m_dir.path());
        // The copy is put back before any verdict: a failing QVERIFY2 returns at once and would
        // leave the planted text for the rows that follow.
        if (!archivo.isEmpty()) {
            if (agregar) escriba(ruta, antes);
            else QFile::remove(ruta);
        }
        if (esperado.isEmpty()) {
            QVERIFY2(r.codigo == 0, qPrintable(r.salida));
            return;
        }
        // A non-zero code is not enough, as a crash gives -1 too; the fragments show that it
        // failed for the expected reason.
        QVERIFY2(r.codigo != 0, qPrintable(r.salida));
        for (const QString &e : esperado) QVERIFY2(r.salida.contains(e), qPrintable(r.salida));
    }
};

QTEST_GUILESS_MAIN(TestAreas)
#include "tst_areas.moc"
