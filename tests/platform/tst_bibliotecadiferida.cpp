// Libraries loaded on first use: the program's executable needs none of them (nor Qt's chart, PDF
// and SVG libraries, which only its views module links); the workbook writer, zint and
// libqrencode are not mapped until the first workbook or code needs them, then serve it; a
// missing library or symbol is a false load with its reason.

#include "platform/bibliotecadiferida.h"
#include "platform/gridexport.h"
#include "printing/codigos.h"
#include "sonames.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>
#include <functional>

namespace {
bool mapeada(const char *soname)
{
    void *h = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}
} // namespace

class TstBibliotecaDiferida : public QObject
{
    Q_OBJECT
private slots:
    void elProgramaNoLasNecesita()
    {
        QProcess p;
        p.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(VELMORA_BINARY)});
        QVERIFY(p.waitForFinished());
        const QString dinamica = QString::fromLocal8Bit(p.readAllStandardOutput());
        QVERIFY2(dinamica.contains(QLatin1String("libQt6Widgets")), qPrintable(dinamica));
        for (const char *lib : {"libQt6Charts", "libQt6Pdf", "libQt6Svg", "libQt6Network", "libxlsxwriter", "libzint",
                                "libqrencode", "libcurl", "libvelmora"})
            QVERIFY2(!dinamica.contains(QLatin1String(lib)), lib);
    }

    // Each runs in a fresh test process, so nothing else has loaded the libraries yet.
    void cargadasAlPrimerUso()
    {
        QTemporaryDir dir;
        struct Caso
        {
            const char *soname;
            std::function<bool()> use;
        };
        const Caso casos[] = {
            {VELMORA_SONAME_XLSXWRITER,
             [&] {
                 GridData d{QStringLiteral("T"), {QStringLiteral("A")}, {{1.5}, {QStringLiteral("x")}}};
                 const QString f = dir.filePath(QStringLiteral("libro.xlsx"));
                 return GridExport::escriba(d, f, GridExport::Xlsx) && QFileInfo(f).size() > 0;
             }},
            {VELMORA_SONAME_ZINT, [] { return Codigos::modulosBarras(QStringLiteral("7701234567890")).ancho > 2 * Codigos::kMargenBarras; }},
            {VELMORA_SONAME_QRENCODE, [] { return Codigos::modulosQr(QStringLiteral("https://127.0.0.1/x")).ancho > 2 * Codigos::kMargenQr; }},
        };
        for (const Caso &c : casos) {
            QVERIFY2(!mapeada(c.soname), c.soname);
            QVERIFY2(c.use(), c.soname);
            QVERIFY2(mapeada(c.soname), c.soname);
        }
    }

    void fallasConSuMotivo()
    {
        BibliotecaDiferida ausente("libnoexiste-velmora.so.9");
        QVERIFY(!ausente.cargue([] { return true; }));
        QVERIFY2(ausente.error().contains(QLatin1String("libnoexiste-velmora.so.9")), qPrintable(ausente.error()));

        BibliotecaDiferida c("libc.so.6");
        int (*f)(const char *) = nullptr;
        QVERIFY(!c.cargue([&] { return c.tome(f, "puts") && c.tome(f, "velmora_no_existe"); }));
        QVERIFY2(c.error().contains(QLatin1String("velmora_no_existe")), qPrintable(c.error()));
        // The outcome of the first load stands.
        QVERIFY(!c.cargue([] { return true; }));
    }
};

QTEST_GUILESS_MAIN(TstBibliotecaDiferida)
#include "tst_bibliotecadiferida.moc"
