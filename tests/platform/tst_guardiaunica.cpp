// Outside the platform no source catches a database error by hand: user operations go through
// FbConnection::guarded, probes through its silent mode. The failure names the files.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class TstGuardiaUnica : public QObject
{
    Q_OBJECT

    static QString raiz() { return QDir::cleanPath(QStringLiteral(VELMORA_TEST_SUPPORT_DIR "/../..")); }

    // Program sources (tests and the platform aside) whose text matches the pattern.
    static QStringList fuentes_con(const QRegularExpression &re, const QString &base)
    {
        QStringList hallados;
        QDirIterator it(base, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            const QString rel = QDir(base).relativeFilePath(ruta);
            const QString area = rel.section(QLatin1Char('/'), 0, 0);
            if (area == QLatin1String("platform") || area == QLatin1String("tests") || area.startsWith(QLatin1String("build")) ||
                area.startsWith(QLatin1Char('.')))
                continue;
            QFile f(ruta);
            if (f.open(QIODevice::ReadOnly) && re.match(QString::fromUtf8(f.readAll())).hasMatch()) hallados << rel;
        }
        hallados.sort();
        return hallados;
    }

private slots:
    void noFileOutsideThePlatformCatchesDbError()
    {
        static const QRegularExpression re(QStringLiteral(R"(catch\s*\(\s*(const\s+)?DbError\b)"));
        QVERIFY(QFileInfo::exists(raiz() + QStringLiteral("/platform/fbconnection.h")));
        const QStringList hallados = fuentes_con(re, raiz());
        QVERIFY2(hallados.isEmpty(), qPrintable(QStringLiteral("catch (const DbError ...) fuera de platform/ en: ") +
                                                hallados.join(QStringLiteral(", "))));
    }

    // The check finds a planted catch and names its file.
    void aPlantedCatchIsNamed()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("catalog"));
        QDir(dir.path()).mkpath(QStringLiteral("platform"));
        for (const char *rel : {"catalog/x.cpp", "platform/y.cpp"}) {
            QFile f(dir.filePath(QLatin1String(rel)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("void f() { try { g(); } catch (const DbError &e) { h(e); } }\n");
        }
        static const QRegularExpression re(QStringLiteral(R"(catch\s*\(\s*(const\s+)?DbError\b)"));
        QCOMPARE(fuentes_con(re, dir.path()), QStringList{"catalog/x.cpp"});
    }
};

QTEST_GUILESS_MAIN(TstGuardiaUnica)
#include "tst_guardiaunica.moc"
