// Exports and PDF files replace the previous file only when written whole. A child process (this
// program again) writes under a file-size limit, as on a full disk: it fails, and the file of
// yesterday stays byte for byte, with no temporary file left beside it.

#include "platform/canvas.h"
#include "platform/gridexport.h"
#include "printing/sistemareporte.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {
// Writes the target in the given kind; true when the writer reports success.
bool escriba(const QString &tipo, const QString &archivo, QString *error)
{
    if (tipo == QLatin1String("PDF")) {
        SistemaReporte s;
        s.mostrar_configuracion = false;
        s.aplique_archivo(archivo, 2);
        const auto r = s.ejecute([](ReportCanvas &c) {
            c.setFont(QStringLiteral("Courier New"), 10);
            for (int p = 0; p < 60; ++p) {
                if (p) c.newPage();
                for (int l = 0; l < 60; ++l)
                    c.textLeft(0.5, 0.5 + l * 0.16, QStringLiteral("Página %1 línea %2 ÁÉÍÓÚ ñ 0123456789").arg(p).arg(l));
            }
        });
        if (error) *error = s.error();
        return r == SistemaReporte::Impreso;
    }
    GridData d;
    d.titulo = QStringLiteral("Existencias");
    d.headers = {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Cantidad")};
    for (int i = 0; i < 6000; ++i)
        d.rows << QVariantList{QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Artículo número %1 ñandú").arg(i),
                               i * 1.5};
    const GridExport::Format f = tipo == QLatin1String("RTF")    ? GridExport::Rtf
                                 : tipo == QLatin1String("XLSX") ? GridExport::Xlsx
                                                                 : GridExport::Csv;
    return GridExport::escriba(d, archivo, f, error);
}
} // namespace

class TstSalidaEntera : public QObject
{
    Q_OBJECT

    // Runs the write in a child process; a limit above zero caps the size of any file it writes.
    static int hijo(const QString &tipo, const QString &archivo, rlim_t limite, QString *err, const QString &datos = {})
    {
        QProcess p;
        if (!datos.isEmpty()) {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QStringLiteral("XDG_DATA_HOME"), datos); // where the error log goes
            p.setProcessEnvironment(e);
        }
        p.setChildProcessModifier([limite] {
            if (!limite) return;
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limite, limite};
            setrlimit(RLIMIT_FSIZE, &r);
        });
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--escriba"), tipo, archivo});
        if (!p.waitForFinished(60000)) return -2;
        if (err) *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
    }

private slots:
    void fullDiskKeepsYesterdaysFile_data()
    {
        QTest::addColumn<QString>("tipo");
        for (const char *t : {"CSV", "RTF", "XLSX", "PDF"}) QTest::newRow(t) << QString::fromLatin1(t);
    }
    void fullDiskKeepsYesterdaysFile()
    {
        QFETCH(QString, tipo);
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("informe.") + tipo.toLower());
        const QByteArray ayer = QByteArray("Informe de ayer, completo.\r\n").repeated(40);
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ayer);
        }
        QString err;
        QTemporaryDir datos;
        const int codigo = hijo(tipo, archivo, 4096, &err, datos.path());
        QVERIFY2(codigo != 0 && codigo > 0, qPrintable(QString::number(codigo) + err));
        QVERIFY2(err.contains(QStringLiteral("el archivo anterior se conserva sin cambios")), qPrintable(err));
        // A library's own diagnostics stay off the output; they are in the error log.
        QVERIFY2(!err.contains(QStringLiteral("[ERROR]")), qPrintable(err));
        if (tipo == QLatin1String("XLSX")) {
            QFile log(datos.path() + QStringLiteral("/Corvane/Velmora2026/ERRORES.TXT"));
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(log.readAll().contains("xlsx: [ERROR]"));
        }
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), ayer);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(archivo).fileName()});

        // With room the same write replaces the file whole.
        QCOMPARE(hijo(tipo, archivo, 0, &err), 0);
        QVERIFY(QFileInfo(archivo).size() > 4096);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(archivo).fileName()});
    }

    void emptyPathRefused()
    {
        QString error;
        QVERIFY(!escriba(QStringLiteral("CSV"), QString(), &error));
        QCOMPARE(error, QStringLiteral("No se indicó el archivo de salida."));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == QLatin1String("--escriba")) {
        QString error;
        if (escriba(a.value(2), a.value(3), &error)) return 0;
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 3;
    }
    TstSalidaEntera t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_salidaentera.moc"
