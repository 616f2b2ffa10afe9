// Speed of saving a stock entry: an entry of 1,000 lines on the 100,000-article demo company,
// timed for the write (header, lines and their stock rows in one transaction) and the posting
// (both books, turned into the voucher), and the entry's print to a PDF file.
// Usage: bench/grabacion [LOCATION] (default: a fresh temporary demo with --articles 100000).

#include "accounting/dmcnt.h"
#include "catalog/dmart.h"
#include "bench/instalacion.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbenvironment.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "stock/dminv.h"
#include "stock/entrada.h"
#include "stock/grabacion.h"
#include "stock/imprentrada.h"
#include "stock/lineas.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    // The PDF needs fonts, so a GUI application; without a display it draws offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FbEnvironment::prepare();
    DialogService::install(std::make_unique<UnattendedDialogService>());
    const int articulos = 100000, lineas = 1000;
    InstalacionBench inst(argc, argv, articulos);

    Tfdm dm;
    TfdmArt art;
    Tprincipal core(inst.argumentos());
    if (core.arranque() != Tprincipal::Resultado::Exito) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    Tfdmter ter;
    TfdmInv inv;
    Tfdmcnt cnt;

    // 1,000 articles spread over the catalogue, each in its main unit (no lots, no services).
    const auto filas = dm.Velmora.select(QStringLiteral("SELECT FIRST %1 ARTI_COD, ARTI_UNIDAD, TAIV_COD FROM ARTICULO "
                                                        "WHERE ARTI_EXIST = 'B' AND MOD(CAST(SUBSTRING(ARTI_COD FROM 2) AS "
                                                        "INTEGER), 80) = 3 ORDER BY ARTI_COD")
                                             .arg(lineas));
    TCapturaDocumento doc(definicion_entrada());
    if (!doc.abra()) return 1;
    doc.aplique_prefijo(QStringLiteral("EN00"));
    doc.encabezado.insert(QStringLiteral("ENTR_IMPTOS"), QStringLiteral("N"));
    doc.encabezado.insert(QStringLiteral("TERC_NIT"), QStringLiteral("900123456"));
    TLineasDocumento reglas(documento_entrada().lineas, {});
    for (const auto &f : filas) {
        QVariantMap l{{QStringLiteral("ENDE_ITEM"), doc.siguiente_item()}, {QStringLiteral("ARTI_COD"), f[0]},
                      {QStringLiteral("BODE_COD"), QStringLiteral("01")}, {QStringLiteral("ENDE_CANT"), 5.0},
                      {QStringLiteral("ENDE_UNIDAD"), f[1]}, {QStringLiteral("ENDE_FACTOR"), 1.0},
                      {QStringLiteral("ENDE_COSTO"), 1000.0}, {QStringLiteral("ENDE_COSTON"), 1000.0},
                      {QStringLiteral("ENDE_IVAPORC"), f[2].toString() == QLatin1String("19") ? 19.0 : 0.0},
                      {QStringLiteral("ENDE_CONSUMO"), 0.0}};
        reglas.recalcule(l, VarianteImportes::Entrada, false);
        doc.lineas << l;
    }
    std::printf("entry of %lld lines\n", static_cast<long long>(doc.lineas.size()));

    auto g = grabacion_entrada(doc, reglas);
    QElapsedTimer t;
    qint64 antes = 0;
    g->paso_terminado = [&](const QString &paso) {
        const qint64 ahora = t.elapsed();
        if (paso == QLatin1String("grabacion"))
            std::printf("save (header, lines, stock rows, one transaction): %.2f s\n", ahora / 1000.0);
        else if (paso == QLatin1String("contabilizacion"))
            std::printf("posting (both books and the voucher): %.2f s\n", (ahora - antes) / 1000.0);
        antes = ahora;
    };
    t.start();
    const bool ok = g->grabe();
    std::printf("whole save: %.2f s (%s, entry id %d)\n", t.elapsed() / 1000.0, ok ? "saved" : "FAILED", g->id());
    const QVariantList v = dm.Velmora.selectRow(
        QStringLiteral("SELECT COUNT(*), SUM(CODE_DEBITO), SUM(CODE_CREDITO) FROM COMPROBANTE_DETALLE D JOIN "
                       "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 11 AND E.ENCO_IDREF = ?"),
        {g->id()});
    std::printf("voucher: %d lines, debits %.2f, credits %.2f\n", v.value(0).toInt(), v.value(1).toDouble(),
                v.value(2).toDouble());
    if (!ok) return 1;

    // The saved entry on its layout, straight to a PDF file.
    ImprEntrada impresion(dm.Velmora, g->id());
    impresion.carpeta = inst.carpeta();
    impresion.archivo_pdf = inst.tmp.path() + QStringLiteral("/entrada.pdf");
    t.restart();
    impresion.cargue();
    const auto r = impresion.imprima();
    std::printf("print to PDF: %.2f s (%d pages, %lld bytes%s)\n", t.elapsed() / 1000.0, impresion.paginas(),
                static_cast<long long>(QFileInfo(impresion.archivo_pdf).size()),
                r == TrabajoImpresion::Impreso ? "" : ", NOT PRINTED");
    return 0;
}
