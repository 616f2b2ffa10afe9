// Speed of the sales invoice print to a PDF file: the demo invoice grown to LINES lines (half of
// them stored without a bar code) on its layout "FE", read and drawn as the print window prints
// it. The baseline, in alternate rounds: the bare client running the print's cursors (its rows
// procedure and its accounting block) in one transaction, then bare QPainter on the same PDF
// writer replaying the operations the print drew. Prints both medians and the ratio.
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
#include "invoicing/imprfactura.h"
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
#include <vector>

namespace {
using namespace Firebird;

// Rows the bare client fetches from a statement without parameters, in the transaction.
int cursor(IAttachment *att, ITransaction *tra, const char *sql)
{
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
    auto base = [&] {
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        ITransaction *tra = dm.Velmora.attachment()->startTransaction(&st, sizeof tpb, tpb);
        leidas = cursor(dm.Velmora.attachment(), tra, filas.constData());
        cursor(dm.Velmora.attachment(), tra, contables.constData());
        tra->commit(&st);
        st.dispose();
        pdf_desnudo(ops, pdf_base);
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
    base();
    std::vector<double> tp, tb, pares;
    QElapsedTimer t;
    for (int r = 0; r < rondas; ++r) {
        t.start();
        programa();
        tp.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        base();
        tb.push_back(t.nsecsElapsed() / 1e6);
        pares.push_back(tp.back() / tb.back());
    }
    std::printf("invoice of %d lines (%d print rows), %d pages, %lld operations%s: print to PDF %.1f ms; bare client "
                "cursors + bare QPainter replaying the operations %.1f ms (medians of %d rounds); ratio %.2f (median of "
                "pairs %.2f); peak memory %.0f MB\n",
                lineas, leidas, paginas, static_cast<long long>(operaciones), impreso ? "" : ", NOT PRINTED", mediana(tp),
                mediana(tb), rondas, razon(mediana(tp), mediana(tb)), mediana(pares), pico_memoria_mb());
    return 0;
}
