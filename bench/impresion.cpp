// Print engine speed: a 1,000-line document on a 60-line layout, rendered to a PDF file and to
// the recording canvas. Prints pages per second for each, then the engine's PDF against its
// baseline: bare QPainter on the same PDF writer replaying the engine's own recorded operations,
// in alternate rounds, with the ratio of the medians and whether both PDFs rasterise to the same
// pixels (pdftoppm, when installed). Run: build/bench/impresion [ROUNDS]
#include "platform/canvas.h"
#include "printing/motorimpresion.h"
#include "printing/sistemareporte.h"
#include "printing/vocabulariofilas.h"
#include "bench/medida.h"
#include "bench/pdfdesnudo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <algorithm>
#include <numeric>
#include <vector>
#include <QTemporaryDir>
#include <cstdio>

// Builds one fixed layout and one in-memory data set, then hands the same layout, data and options
// to a new MotorImpresion for each run, so the runs differ only in the canvas that receives the
// output. One timer is shared and restarted before each timed stretch. The recording in ops has to
// exist before the rounds start, because the bare side replays it instead of laying anything out.
// The pixel comparison comes after the rounds and reads the two PDFs they leave in the temporary
// directory.
static Formato layout()
{
    Formato f;
    f.tipo = 11;
    f.prefijo = QStringLiteral("0000");
    f.nroitems = 60;
    f.paginas = QStringLiteral("S");
    f.entrelinea = 28;
    f.font = QStringLiteral("Arial");
    f.fsize = 8;
    // Appends one field to f. Fields with repite "S" carry the names used as keys in the row
    // hashes of main, those with "N" the header keys; NUMERO PAGINA is in neither, as the data set
    // supplies no value for it.
    auto dato = [&](const char *n, int x, int y, const char *rep, const char *fmt = "") {
        DatoFormato d;
        d.dato = QString::fromLatin1(n);
        d.posx = x, d.posy = y, d.lon = 40, d.repite = QString::fromLatin1(rep), d.formato = QString::fromLatin1(fmt);
        d.liquida = QStringLiteral("N");
        f.datos << d;
    };
    dato("NOMBRE COMPANIA", 100, 60, "N");
    dato("NUMERO", 1200, 60, "N");
    dato("FECHA", 1200, 110, "N");
    dato("NUMERO PAGINA", 1400, 1960, "N");
    dato("ITEM", 80, 200, "S");
    dato("ARTICULO", 150, 200, "S");
    dato("DESCRIPCION", 350, 200, "S");
    dato("CANTIDAD", 1050, 200, "S", "2");
    dato("COSTO", 1250, 200, "S", "2");
    dato("TOTAL", 1450, 200, "S", "2");
    // Filled in by hand because dato fixes lon at 40 and liquida at "N", and has no parameter for
    // posyvar.
    DatoFormato tot;
    tot.dato = QStringLiteral("TOTAL FACTURA");
    tot.posx = 1450, tot.posy = 220, tot.lon = 20, tot.repite = QStringLiteral("N"), tot.liquida = QStringLiteral("S");
    tot.posyvar = QStringLiteral("S");
    f.datos << tot;
    // Gives items 2 to 5 at posy 40, 80, 120 and 160: first type C with y 120, then two of type L
    // and one of type T with y 0.
    for (int i = 0; i < 4; ++i) {
        LineaFormato l;
        l.item = i + 2;
        l.tipo = i == 0 ? QStringLiteral("C") : i == 3 ? QStringLiteral("T") : QStringLiteral("L");
        l.posx = 60, l.posy = 40 + i * 40, l.x = 1380, l.y = i == 0 ? 120 : 0;
        l.cadena = QStringLiteral("ENTRADA DE MERCANCIA");
        f.lineas << l;
    }
    LineaFormato r;
    r.item = 9, r.tipo = QStringLiteral("L"), r.posx = 60, r.posy = 225, r.x = 1380, r.y = 0, r.repite = QStringLiteral("S");
    f.lineas << r;
    return f;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const Formato f = layout();
    VocabularioFilas v;
    v.cabecera.insert(QStringLiteral("NOMBRE COMPANIA"), Valor::txt(QStringLiteral("DISTRIBUIDORA ANDINA S.A.S.")));
    v.cabecera.insert(QStringLiteral("NUMERO"), Valor::txt(QStringLiteral("000123")));
    v.cabecera.insert(QStringLiteral("FECHA"), Valor::txt(QStringLiteral("2026/12/16")));
    double total = 0;
    // Quantities cycle through 1 to 37 and the cost grows by one a row, so the values vary but are
    // the same on each run. Row 1 has quantity 2, cost 1235.5 and total 2471; row 37 is back at
    // quantity 1.
    for (int i = 1; i <= 1000; ++i) {
        QHash<QString, Valor> l;
        l.insert(QStringLiteral("ITEM"), Valor::txt(QString::number(i)));
        l.insert(QStringLiteral("ARTICULO"), Valor::txt(QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'))));
        l.insert(QStringLiteral("DESCRIPCION"), Valor::txt(QStringLiteral("TORNILLO GALVANIZADO 1/2\" REF %1").arg(i)));
        l.insert(QStringLiteral("CANTIDAD"), Valor::numero(double(i % 37 + 1)));
        l.insert(QStringLiteral("COSTO"), Valor::numero(1234.5 + i));
        l.insert(QStringLiteral("TOTAL"), Valor::numero((i % 37 + 1) * (1234.5 + i)));
        // Same expression as the row's TOTAL, so the header total inserted after the loop equals
        // the sum of the printed rows.
        total += (i % 37 + 1) * (1234.5 + i);
        v.lineas << l;
    }
    v.cabecera.insert(QStringLiteral("TOTAL FACTURA"), Valor::moneda(total));
    OpcionesMotor o;
    o.anclas_pasan = {QStringLiteral("TOTAL FACTURA")};
    // Text that is not a number gives 0 from atoi and is raised to 1, so the medians have at least
    // one sample and the rounds leave a PDF to compare.
    const int vueltas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QElapsedTimer t;
    int paginas = 0;
    t.start();
    // Canvas and engine are new in each round, so their construction is part of the time and
    // pageCount covers a single document; paginas adds up the rounds to match the total time.
    for (int i = 0; i < vueltas; ++i) {
        RecordingCanvas c;
        MotorImpresion m(f, v, o);
        m.imprima(c);
        paginas += c.pageCount();
    }
    const double rec = t.nsecsElapsed() / 1e9;
    std::printf("recording canvas: %d pages in %.3f s, %.0f pages/s\n", paginas, rec, paginas / rec);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    paginas = 0;
    t.restart();
    for (int i = 0; i < vueltas; ++i) {
        SistemaReporte s;
        s.mostrar_configuracion = false;
        s.destino_predeterminado = SistemaReporte::Archivo;
        s.archivo_salida = pdf;
        s.renderizador = 0;
        MotorImpresion m(f, v, o);
        s.ejecute([&](ReportCanvas &c) { m.imprima(c); });
        paginas += s.paginas();
    }
    const double p = t.nsecsElapsed() / 1e9;
    std::printf("PDF (QPdfWriter, 600 dpi): %d pages in %.3f s, %.0f pages/s, %lld bytes per document\n", paginas, p,
                paginas / p, QFileInfo(pdf).size());
    // The engine to PDF against bare QPainter replaying the engine's operations on the same writer.
    RecordingCanvas ops;
    // Recorded once, outside the timings, so the bare side pays for drawing and PDF writing but
    // not for layout.
    MotorImpresion(f, v, o).imprima(ops);
    const QString pdf_base = dir.filePath(QStringLiteral("base.pdf"));
    auto bare = [&] { pdf_desnudo(ops, pdf_base); };
    auto engine = [&] {
        SistemaReporte s;
        s.mostrar_configuracion = false;
        s.destino_predeterminado = SistemaReporte::Archivo;
        s.archivo_salida = pdf;
        s.renderizador = 0;
        MotorImpresion m(f, v, o);
        s.ejecute([&](ReportCanvas &c) { m.imprima(c); });
    };
    // Writes to a file of its own, leaving base.pdf untouched for the pixel comparison.
    auto directo = [&] {
        QFile out(pdf_base + QStringLiteral(".motor.pdf"));
        out.open(QIODevice::WriteOnly);
        QPdfWriter w(&out);
        w.setResolution(600);
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        // ExactMatch keeps the size as given instead of snapping to a near standard one; at 600
        // dpi the page is 5100 by 6600 dots.
        w.setPageSize(QPageSize(QSizeF(8.5, 11), QPageSize::Inch, QString(), QPageSize::ExactMatch));
        PainterCanvas c(&w, QSizeF(8.5, 11));
        MotorImpresion(f, v, o).imprima(c);
        c.end();
    };
    std::vector<double> te, tb, td, razones;
    for (int i = 0; i < vueltas; ++i) {
        t.restart();
        engine();
        te.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        bare();
        tb.push_back(t.nsecsElapsed() / 1e6);
        // Pairs two runs made back to back, so a slow spell of the machine tends to weigh on both:
        // 30 ms against 20 ms gives 1.5.
        razones.push_back(te.back() / tb.back());
        t.restart();
        directo();
        td.push_back(t.nsecsElapsed() / 1e6);
    }
    // Pixels of both PDFs at 100 dpi, page by page.
    QString pixeles = QStringLiteral("not compared (no pdftoppm)");
    // Returns one SHA-256 for the whole document. The prefix keeps the pictures of the two PDFs
    // apart in the shared directory, and sorting by name feeds the pages in order, since pdftoppm
    // pads page numbers with zeros.
    auto raster = [&](const QString &archivo, const QString &prefijo) {
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), archivo,
                                                       dir.filePath(prefijo)});
        QCryptographicHash h(QCryptographicHash::Sha256);
        QDir d(dir.path());
        for (const QString &png : d.entryList({prefijo + QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
            QFile pf(d.filePath(png));
            pf.open(QIODevice::ReadOnly);
            // One common format makes the bytes comparable however each PNG stores its colours; at
            // 4 bytes a pixel the rows have no padding.
            const QImage im = QImage::fromData(pf.readAll()).convertToFormat(QImage::Format_RGB32);
            h.addData(QByteArrayView(reinterpret_cast<const char *>(im.constBits()), im.sizeInBytes()));
        }
        return h.result().toHex();
    };
    // execute returns -2 when the program cannot be started and -1 when it crashes, so any exit
    // code from 0 up means it is installed.
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}) >= 0) {
        const QByteArray a = raster(pdf, QStringLiteral("motor")), b = raster(pdf_base, QStringLiteral("base"));
        pixeles = a == b ? QStringLiteral("same pixels (%1)").arg(QString::fromLatin1(a.left(16))) : QStringLiteral("PIXELS DIFFER");
    }
    std::printf("engine straight on a PDF canvas (no report system) %.1f ms\n", mediana(td));
    std::printf("engine to PDF %.1f ms, bare QPainter replaying its %lld operations %.1f ms (medians of %d rounds); "
                "ratio %.2f (median of pairs %.2f); %s; peak memory %.0f MB\n",
                mediana(te), qlonglong(std::accumulate(ops.pages().begin(), ops.pages().end(), qsizetype(0),
                                                        [](qsizetype n, const CanvasPage &pg) { return n + pg.ops.size(); })),
                mediana(tb), vueltas, razon(mediana(te), mediana(tb)), mediana(razones), qPrintable(pixeles), pico_memoria_mb());

    // One page of the recording, replayed as the preview draws it (a look at the result).
    RecordingCanvas c;
    MotorImpresion(f, v, o).imprima(c);
    // Letter size at the 96 dpi passed to replay: 8.5 x 96 = 816 and 11 x 96 = 1056. A new QImage
    // holds undefined pixels, hence the white fill.
    QImage img(816, 1056, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    RecordingCanvas::replay(c.pages().last(), painter, 96, 96);
    painter.end();
    // Goes to the system's temporary folder because dir is deleted with its contents when main
    // returns.
    img.save(QDir::tempPath() + QStringLiteral("/velmora_bench_ultima.png"));
    return 0;
}
