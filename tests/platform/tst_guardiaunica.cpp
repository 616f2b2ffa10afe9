// The one guard of user operations: what it shows for each kind of error, its silent mode for
// probes, its values, the retry after a conflict; and outside the platform no source catches a
// database error by hand (the failure names the files).

#include "platform/fbconnection.h"

#include <ibase.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <stdexcept>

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

    QStringList mostrados;

private slots:
    void init()
    {
        mostrados.clear();
        FbConnection::setErrorReporter([this](const QString &m) { mostrados << m; });
    }
    void cleanupTestCase() { FbConnection::setErrorReporter(nullptr); }

    void everyErrorKindIsShownAndTheCallerGoesOn()
    {
        QVERIFY(FbConnection::guarded([] {}));
        QVERIFY(mostrados.isEmpty());
        QVERIFY(!FbConnection::guarded([] { throw DbError(QStringLiteral("violation of PRIMARY KEY")); }));
        QVERIFY(!FbConnection::guarded([] { throw AppError(QStringLiteral("'x' is not a valid integer value")); }));
        QVERIFY(!FbConnection::guarded([] { throw std::runtime_error("disco lleno"); }));
        // A program error without text was told where it was raised.
        QVERIFY(!FbConnection::guarded([] { throw AppError(QString()); }));
        QCOMPARE(mostrados, (QStringList{"violation of PRIMARY KEY", "'x' is not a valid integer value", "disco lleno"}));
        // Something that is no std::exception is not the guard's to swallow.
        QVERIFY_THROWS_EXCEPTION(int, FbConnection::guarded([] { throw 7; }));
    }

    void valuesComeBackOrNothingAfterAnError()
    {
        QCOMPARE(FbConnection::guarded([] { return 42; }), std::optional<int>(42));
        QCOMPARE(FbConnection::guarded([]() -> int { throw DbError(QStringLiteral("lost")); }), std::optional<int>());
        QCOMPARE(mostrados, QStringList{"lost"});
    }

    void silentProbesDropOnlyDatabaseErrors()
    {
        QCOMPARE(FbConnection::guarded([]() -> QString { throw DbError(QStringLiteral("Table unknown")); },
                                       FbConnection::Guard::Silent),
                 std::optional<QString>());
        QVERIFY(mostrados.isEmpty());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 FbConnection::guarded([] { throw std::runtime_error("no"); }, FbConnection::Guard::Silent));
    }

    void aConflictIsTriedAgainWhileAllowed()
    {
        int veces = 0;
        const int r = FbConnection::retryOnConflict([&] {
            if (++veces < 3) throw DbError(QStringLiteral("deadlock"), isc_deadlock);
            return veces;
        }, [](int intento, const DbError &) { return intento < 3; });
        QCOMPARE(r, 3);
        // Another error, or a conflict past the allowed attempts, passes on.
        veces = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, FbConnection::retryOnConflict([&] {
            ++veces;
            throw DbError(QStringLiteral("violation"), isc_unique_key_violation);
        }, [](int, const DbError &) { return true; }));
        QCOMPARE(veces, 1);
        QVERIFY_THROWS_EXCEPTION(DbError, FbConnection::retryOnConflict([&] {
            throw DbError(QStringLiteral("lock time-out"), isc_lock_timeout);
        }, [](int intento, const DbError &) { return intento < 2; }));
    }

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
