// Speed of the sales invoice print to a PDF file: the demo invoice grown to LINES lines (half of
// them stored without a bar code) on its layout "FE", read and drawn as the print window prints
// it. The baseline, in alternate rounds: the bare client running the print's cursors (its rows
// procedure and its accounting block) in one transaction, then bare QPainter on the same PDF
// writer replaying the operations the print drew, its PDF written as the program writes it (a synced
// temporary file renamed over the target), and again straight to the file for reference. Prints
// the medians and the ratios. Then the same
// for the demo sales return (DV 000002, coded) grown to LINES lines on its layout "DV": its rows
// procedure and both accounting books, against the bare client and bare QPainter likewise; and
// the demo purchase invoice (FC 0000004) grown to LINES lines on its layout "FC".
// Usage: bench/factura [LOCATION [LINES [ROUNDS]]] (default: a fresh temporary demo with
// --articles 100000, 1,000 lines, 7 rounds).

#include "bench/instalacion.h"
#include "bench/medida.h"
#include "bench/pdfdesnudo.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/canvas.h"
#include "platform/dialogservice.h"
#include "platform/fbenvironment.h"
#include "platform/fbobservador.h"
#include "platform/fbstatus_p.h"
#include "invoicing/imprfactura.h"
#include "printing/sistemareporte.h"
#include "purchasedocs/imprfacturac.h"
#include "returns/imprdevolucion.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <firebird/Interface.h>
#include <QFile>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
using namespace Firebird;

// A print's rounds in turn: the program, the baseline writing its PDF as the program does (synced
// temporary file renamed over the target), the baseline writing straight to the file.
struct Tiempos
{
    double programa = 0, base = 0, directa = 0, pares = 0, pares_directa = 0;
    QString texto(int rondas) const
    {
        return QStringLiteral("%1 ms (medians of %2 rounds); ratio %3 (median of pairs %4); the baseline writing "
                              "straight to the file without the sync %5 ms, ratio %6 (pairs %7)")
            .arg(base, 0, 'f', 1)
            .arg(rondas)
            .arg(razon(programa, base), 0, 'f', 2)
            .arg(pares, 0, 'f', 2)
            .arg(directa, 0, 'f', 1)
            .arg(razon(programa, directa), 0, 'f', 2)
            .arg(pares_directa, 0, 'f', 2);
    }
};

Tiempos mida(const std::function<void()> &programa, const std::function<void(bool)> &base, int rondas)
{
    std::vector<double> tp, tb, td, pares, pares_d;
    QElapsedTimer t;
    for (int r = 0; r < rondas; ++r) {
        t.start();
        programa();
        tp.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        base(false);
        tb.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        base(true);
        td.push_back(t.nsecsElapsed() / 1e6);
        pares.push_back(tp.back() / tb.back());
        pares_d.push_back(tp.back() / td.back());
    }
    return {mediana(tp), mediana(tb), mediana(td), mediana(pares), mediana(pares_d)};
}

// The statements and transactions one run of a print sends through the data-access layer, the
// texts run more than once first.
void cuente(const char *que, const std::function<void()> &imprima)
{
    FbConteoSentencias c;
    imprima();
    std::vector<std::pair<int, QString>> textos;
    const QHash<QString, int> por_texto = c.por_texto();
    for (auto it = por_texto.cbegin(); it != por_texto.cend(); ++it) textos.push_back({it.value(), it.key()});
    std::sort(textos.begin(), textos.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    std::printf("%s: %d statements, %d transactions started in one print;", que, c.total(), c.transacciones());
    for (size_t i = 0; i < textos.size() && i < 4; ++i)
        std::printf(" %dx %s;", textos[i].first, qPrintable(textos[i].second.simplified().left(70)));
    std::printf("\n");
}

// Rows the bare client fetches from a statement without parameters, in the transaction.
int cursor(IAttachment *att, ITransaction *tra, const char *sql)
{
    fbCleanVectorState(); // as the data-access layer does before its client calls
    ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
    IStatement *stmt = att->prepare(&st, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    int n = 0;
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) ++n;
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    st.dispose();
    return n;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FbEnvironment::prepare();
    DialogService::install(std::make_unique<UnattendedDialogService>());
    InstalacionBench inst(argc, argv, 100000);
    const int lineas = argc > 2 ? std::max(3, QByteArray(argv[2]).toInt()) : 1000;
    const int rondas = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 7;

    Tfdm dm;
    TfdmArt art;
    Tprincipal core(inst.argumentos());
    if (core.arranque() != Tprincipal::Resultado::Exito) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    Tfdmter ter;
    const int id = 101;
    // The demo invoice's three lines, then articles of the catalogue up to LINES lines.
    dm.Velmora.execute(QStringLiteral("DELETE FROM FACTURAS_DETALLE WHERE FACT_ID = ? AND FADE_ITEM > 3"), {id});
    dm.Velmora.execute(QStringLiteral(
        "INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_CODBAR, FADE_DESC, FADE_UNIDAD, FADE_CANT, "
        "FADE_PRUNIT, FADE_DTOPORC, FADE_DTOMONTO, FADE_TIVA, FADE_IVAPORC, FADE_IVAMONTO, FADE_CONSUMO, FADE_TOTAL, "
        "FADE_COSTO, BODE_COD) "
        "SELECT FIRST %1 ?, 3 + ROW_NUMBER() OVER (ORDER BY A.ARTI_COD), A.ARTI_COD, "
        "IIF(MOD(CAST(SUBSTRING(A.ARTI_COD FROM 2) AS INTEGER), 2) = 0, NULL, A.ARTI_COD), A.ARTI_DES, A.ARTI_UNIDAD, 2, "
        "1000, 0, 0, '2', 19, 380, 0, 2380, 600, '01' FROM ARTICULO A WHERE A.ARTI_COD > 'A000003' ORDER BY A.ARTI_COD")
                           .arg(lineas - 3),
                       {id});
    const QString pdf = inst.tmp.path() + QStringLiteral("/factura.pdf"), pdf_base = inst.tmp.path() + QStringLiteral("/base.pdf");

    // The operations the print draws, recorded once.
    RecordingCanvas ops;
    {
        ImprFactura p(dm.Velmora, id);
        p.cargue();
        if (!p.dibuje(ops, QStringLiteral("FE"))) {
            std::fprintf(stderr, "no layout FE\n");
            return 1;
        }
    }
    qsizetype operaciones = 0;
    for (const CanvasPage &pg : ops.pages()) operaciones += pg.ops.size();

    const QByteArray filas = QStringLiteral("SELECT * FROM IMPR_FACTURA(%1, 'N')").arg(id).toLatin1();
    const QByteArray contables = QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(31, %1, 'A')").arg(id).toLatin1();
    int leidas = 0;
    auto base = [&](bool directo) {
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        fbCleanVectorState();
        ITransaction *tra = dm.Velmora.attachment()->startTransaction(&st, sizeof tpb, tpb);
        leidas = cursor(dm.Velmora.attachment(), tra, filas.constData());
        cursor(dm.Velmora.attachment(), tra, contables.constData());
        tra->commit(&st);
        st.dispose();
        pdf_desnudo(ops, pdf_base, directo);
    };
    int paginas = 0;
    bool impreso = true;
    auto programa = [&] {
        ImprFactura p(dm.Velmora, id);
        p.cargue();
        impreso = p.imprima(QStringLiteral("FE"), pdf) == TrabajoImpresion::Impreso && impreso;
        paginas = p.paginas();
    };
    programa(); // warm-up: the statements prepared, the fonts loaded
    cuente("invoice", programa);
    base(false);
    const Tiempos fe = mida(programa, base, rondas);
    std::printf("invoice of %d lines (%d print rows), %d pages, %lld operations%s: print to PDF %.1f ms; bare client "
                "cursors + bare QPainter replaying the operations %s; peak memory %.0f MB\n",
                lineas, leidas, paginas, static_cast<long long>(operaciones), impreso ? "" : ", NOT PRINTED", fe.programa,
                qPrintable(fe.texto(rondas)), pico_memoria_mb());

    // The sales return: its three demo lines, then articles of the catalogue up to LINES lines.
    const qint64 dev = 33002;
    dm.Velmora.execute(QStringLiteral("DELETE FROM DEVOLUCIONES_VENTAS_DETALLE WHERE DEVT_ID = ? AND DVDE_ITEM > 3"), {dev});
    dm.Velmora.execute(QStringLiteral(
        "INSERT INTO DEVOLUCIONES_VENTAS_DETALLE (DEVT_ID, DVDE_ITEM, BODE_COD, ARTI_COD, DVDE_CODBAR, DVDE_DESC, DVDE_CANT, "
        "DVDE_UNIDAD, DVDE_FACTOR, DVDE_PRUNIT, DVDE_TIVA, DVDE_IVAPORC, DVDE_IVAMONTO, DVDE_CONSUMO, DVDE_TOTAL, DVDE_COSTO) "
        "SELECT FIRST %1 ?, 3 + ROW_NUMBER() OVER (ORDER BY A.ARTI_COD), '01', A.ARTI_COD, A.ARTI_COD, A.ARTI_DES, 2, "
        "A.ARTI_UNIDAD, 1, 1000, '2', 19, 380, 0, 2380, 600 FROM ARTICULO A WHERE A.ARTI_COD > 'A000003' ORDER BY A.ARTI_COD")
                           .arg(lineas - 3),
                       {dev});
    RecordingCanvas ops_dev;
    {
        SistemaReporte::vista_previa = [&ops_dev](SistemaReporte &, RecordingCanvas &c) { ops_dev = c; };
        ImprDevolucion p(dm.Velmora, dev);
        p.preparar = [](SistemaReporte &r) {
            r.destino_predeterminado = SistemaReporte::Vista;
            r.mostrar_configuracion = false;
        };
        if (!p.abra() || p.imprima(1).renderizaciones != 1) {
            std::fprintf(stderr, "the return did not print on its layout\n");
            return 1;
        }
        SistemaReporte::vista_previa = nullptr;
    }
    qsizetype operaciones_dev = 0;
    for (const CanvasPage &pg : ops_dev.pages()) operaciones_dev += pg.ops.size();
    const QByteArray filas_dev = QStringLiteral("SELECT * FROM IMPR_DEVOLUCION(%1, 'N')").arg(dev).toLatin1();
    const QByteArray libro_c = QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(33, %1, 'C')").arg(dev).toLatin1();
    const QByteArray libro_n = QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(33, %1, 'N')").arg(dev).toLatin1();
    const QString pdf_dev = inst.tmp.path() + QStringLiteral("/devolucion.pdf");
    int leidas_dev = 0;
    auto base_dev = [&](bool directo) {
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        fbCleanVectorState();
        ITransaction *tra = dm.Velmora.attachment()->startTransaction(&st, sizeof tpb, tpb);
        leidas_dev = cursor(dm.Velmora.attachment(), tra, filas_dev.constData());
        cursor(dm.Velmora.attachment(), tra, libro_c.constData());
        cursor(dm.Velmora.attachment(), tra, libro_n.constData());
        tra->commit(&st);
        st.dispose();
        pdf_desnudo(ops_dev, pdf_base, directo);
    };
    bool impresa = true;
    auto programa_dev = [&] {
        ImprDevolucion p(dm.Velmora, dev);
        impresa = p.abra() && p.imprima_pdf(pdf_dev) && impresa;
    };
    programa_dev();
    cuente("sales return", programa_dev);
    base_dev(false);
    const Tiempos dv = mida(programa_dev, base_dev, rondas);
    std::printf("sales return of %d lines (%d print rows), %d pages, %lld operations%s: print to PDF %.1f ms; bare client "
                "cursors + bare QPainter replaying the operations %s; peak memory %.0f MB\n",
                lineas, leidas_dev, int(ops_dev.pageCount()), static_cast<long long>(operaciones_dev), impresa ? "" : ", NOT PRINTED",
                dv.programa, qPrintable(dv.texto(rondas)), pico_memoria_mb());

    // The purchase invoice: its three demo lines, then articles of the catalogue up to LINES lines.
    const qint64 compra = 4;
    dm.Velmora.execute(QStringLiteral("DELETE FROM FACTURAS_COMPRAS_DETALLE WHERE FACO_ID = ? AND FCDE_ITEM > 3"), {compra});
    dm.Velmora.execute(QStringLiteral(
        "INSERT INTO FACTURAS_COMPRAS_DETALLE (FACO_ID, FCDE_ITEM, ARTI_COD, FCDE_CODBAR, FCDE_DESC, BODE_COD, FCDE_CANT, "
        "FCDE_UNIDAD, FCDE_PRUNIT, FCDE_COSTONEG, FCDE_TIVA, FCDE_IVAPORC, FCDE_IVAMONTO, FCDE_TOTAL, FCDE_REFERENCIA) "
        "SELECT FIRST %1 ?, 3 + ROW_NUMBER() OVER (ORDER BY A.ARTI_COD), A.ARTI_COD, A.ARTI_COD, A.ARTI_DES, '01', 2, "
        "A.ARTI_UNIDAD, 1000, 1000, 1, 19, 380, 2380, 'BENCH' FROM ARTICULO A WHERE A.ARTI_COD > 'A000003' "
        "ORDER BY A.ARTI_COD")
                           .arg(lineas - 3),
                       {compra});
    const auto a_vista = [](SistemaReporte &r) {
        r.destino_predeterminado = SistemaReporte::Vista;
        r.mostrar_configuracion = false;
    };
    RecordingCanvas ops_compra;
    {
        SistemaReporte::vista_previa = [&ops_compra](SistemaReporte &, RecordingCanvas &c) { ops_compra = c; };
        ImprFacturac p(dm.Velmora, compra);
        p.preparar = a_vista;
        p.cargue();
        if (p.imprima() != TrabajoImpresion::Impreso) {
            std::fprintf(stderr, "the purchase invoice did not print on its layout\n");
            return 1;
        }
        SistemaReporte::vista_previa = nullptr;
    }
    qsizetype operaciones_compra = 0;
    for (const CanvasPage &pg : ops_compra.pages()) operaciones_compra += pg.ops.size();
    const QByteArray filas_compra = QStringLiteral("SELECT * FROM IMPR_FACTCOMP(%1, '0', 'zz')").arg(compra).toLatin1();
    const QByteArray compra_c = QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(21, %1, 'C')").arg(compra).toLatin1();
    const QByteArray compra_n = QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(21, %1, 'N')").arg(compra).toLatin1();
    const QString pdf_compra = inst.tmp.path() + QStringLiteral("/compra.pdf");
    int leidas_compra = 0;
    auto base_compra = [&](bool directo) {
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        fbCleanVectorState();
        ITransaction *tra = dm.Velmora.attachment()->startTransaction(&st, sizeof tpb, tpb);
        leidas_compra = cursor(dm.Velmora.attachment(), tra, filas_compra.constData());
        cursor(dm.Velmora.attachment(), tra, compra_c.constData());
        cursor(dm.Velmora.attachment(), tra, compra_n.constData());
        tra->commit(&st);
        st.dispose();
        pdf_desnudo(ops_compra, pdf_base, directo);
    };
    bool impresa_compra = true;
    auto programa_compra = [&] {
        ImprFacturac p(dm.Velmora, compra);
        p.archivo_pdf = pdf_compra;
        p.cargue();
        impresa_compra = p.imprima() == TrabajoImpresion::Impreso && impresa_compra;
    };
    programa_compra();
    cuente("purchase invoice", programa_compra);
    base_compra(false);
    const Tiempos fc = mida(programa_compra, base_compra, rondas);
    std::printf("purchase invoice of %d lines (%d print rows), %d pages, %lld operations%s: print to PDF %.1f ms; bare client "
                "cursors + bare QPainter replaying the operations %s; peak memory %.0f MB\n",
                lineas, leidas_compra, int(ops_compra.pageCount()), static_cast<long long>(operaciones_compra),
                impresa_compra ? "" : ", NOT PRINTED", fc.programa, qPrintable(fc.texto(rondas)), pico_memoria_mb());
    return 0;
}
