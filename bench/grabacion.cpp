// Speed of saving a stock entry: an entry of 1,000 lines on the 100,000-article demo company,
// timed for the write (header, lines and their stock rows in one transaction) and the posting
// (both books, turned into the voucher), and the entry's print to a PDF file. The baseline is
// the bare client inserting the same header and lines again under a new id, each statement
// prepared once, in one transaction, so the same triggers write the same stock rows.
// Usage: bench/grabacion [LOCATION [LINES]] (default: a fresh temporary demo with --articles 100000;
// 1,000 lines).

#include "accounting/dmcnt.h"
#include "catalog/dmart.h"
#include "bench/instalacion.h"
#include "bench/crudo.h"
#include "bench/medida.h"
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
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>


using namespace crudo;

int main(int argc, char **argv)
{
    // The PDF needs fonts, so a GUI application; without a display it draws offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FbEnvironment::prepare();
    DialogService::install(std::make_unique<UnattendedDialogService>());
    const int articulos = 100000, lineas = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 1000;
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

    // LINES articles spread over the catalogue, each in its main unit (no lots, no services).
    const auto filas = dm.Velmora.select(QStringLiteral("SELECT FIRST %1 ARTI_COD, ARTI_UNIDAD, TAIV_COD FROM ARTICULO "
                                                        "WHERE ARTI_EXIST = 'B' AND MOD(CAST(SUBSTRING(ARTI_COD FROM 2) AS "
                                                        "INTEGER), %2) = 3 ORDER BY ARTI_COD")
                                             .arg(lineas)
                                             .arg(std::clamp(articulos / (lineas * 5 / 4), 4, 80)));
    int ultimo = 0;
    double mejor_guardado = 1e18, mejor_crudo = 1e18;
    const int rondas = 5;
    for (int ronda = 1; ronda <= rondas; ++ronda) {
        TCapturaDocumento doc(definicion_entrada());
        if (!doc.abra()) return 1;
        doc.aplique_prefijo(QStringLiteral("EN00"));
        doc.asigne(QStringLiteral("ENTR_IMPTOS"), QStringLiteral("N"));
        doc.asigne(QStringLiteral("TERC_NIT"), QStringLiteral("900123456"));
        TLineasDocumento reglas(documento_entrada().lineas, {});
        for (const auto &f : filas) {
            QVariantMap l{{QStringLiteral("ENDE_ITEM"), doc.siguiente_item()}, {QStringLiteral("ARTI_COD"), f[0]},
                          {QStringLiteral("BODE_COD"), QStringLiteral("01")}, {QStringLiteral("ENDE_CANT"), 5.0},
                          {QStringLiteral("ENDE_UNIDAD"), f[1]}, {QStringLiteral("ENDE_FACTOR"), 1.0},
                          {QStringLiteral("ENDE_COSTO"), 1000.0}, {QStringLiteral("ENDE_COSTON"), 1000.0},
                          {QStringLiteral("ENDE_IVAPORC"), f[2].toString() == QLatin1String("19") ? 19.0 : 0.0},
                          {QStringLiteral("ENDE_CONSUMO"), 0.0}};
            reglas.recalcule(l, VarianteImportes::Entrada, false);
            doc.agregue_linea(l);
        }

        auto g = grabacion_entrada(doc, reglas);
        QElapsedTimer t;
        qint64 antes = 0;
        double guardado_ms = 0, contabilizado_ms = 0;
        g->paso_terminado = [&](const QString &paso) {
            const qint64 ahora = t.nsecsElapsed();
            if (paso == QLatin1String("grabacion")) guardado_ms = ahora / 1e6;
            else if (paso == QLatin1String("contabilizacion")) contabilizado_ms = (ahora - antes) / 1e6;
            antes = ahora;
        };
        t.start();
        const bool ok = g->grabe();
        const double todo_ms = t.nsecsElapsed() / 1e6;
        if (!ok) {
            std::fprintf(stderr, "save FAILED\n");
            return 1;
        }
        ultimo = g->id();
        const QVariantList v = dm.Velmora.selectRow(
            QStringLiteral("SELECT COUNT(*), SUM(CODE_DEBITO), SUM(CODE_CREDITO) FROM COMPROBANTE_DETALLE D JOIN "
                           "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 11 AND "
                           "E.ENCO_IDREF = ?"),
            {g->id()});

        // The same rows again by the bare client, under a new id and number.
        const DocumentoInventario &d = documento_entrada();
        FilasCrudas cab = lea_filas(dm.Velmora, d.encabezado, d.columna_id, g->id());
        FilasCrudas det = lea_filas(dm.Velmora, d.detalle, d.columna_id, g->id());
        const int nuevo = inv.nuevo_id(11);
        cambie(cab, d.columna_id, QByteArray::number(nuevo));
        cambie(det, d.columna_id, QByteArray::number(nuevo));
        cambie(cab, d.columna_numero, QByteArray("9") + QByteArray::number(nuevo).rightJustified(5, '0'));
        const double crudo_ms = inserte_crudo(dm.Velmora, {&cab, &det});

        std::printf("round %d: entry of %lld lines | save (header, lines, stock rows, one transaction) %.0f ms | bare "
                    "client, same %zu header and %zu line rows, same triggers, each statement prepared once %.0f ms | "
                    "ratio %.2f | posting (both books, voucher of %d lines, debits %.2f, credits %.2f) %.0f ms | whole "
                    "save %.0f ms | peak %.0f MB\n",
                    ronda, static_cast<long long>(filas.size()), guardado_ms, cab.filas.size(), det.filas.size(),
                    crudo_ms, razon(guardado_ms, crudo_ms), v.value(0).toInt(), v.value(1).toDouble(),
                    v.value(2).toDouble(), contabilizado_ms, todo_ms, pico_memoria_mb());
        mejor_guardado = std::min(mejor_guardado, guardado_ms);
        mejor_crudo = std::min(mejor_crudo, crudo_ms);
    }
    std::printf("best of %d: save %.0f ms | bare client %.0f ms | ratio %.2f\n", rondas, mejor_guardado, mejor_crudo,
                razon(mejor_guardado, mejor_crudo));

    // The saved entry on its layout, straight to a PDF file.
    ImprEntrada impresion(dm.Velmora, ultimo);
    impresion.carpeta = inst.carpeta();
    impresion.archivo_pdf = inst.tmp.path() + QStringLiteral("/entrada.pdf");
    QElapsedTimer t;
    t.start();
    impresion.cargue();
    const auto r = impresion.imprima();
    std::printf("print to PDF: %.2f s (%d pages, %lld bytes%s)\n", t.elapsed() / 1000.0, impresion.paginas(),
                static_cast<long long>(QFileInfo(impresion.archivo_pdf).size()),
                r == TrabajoImpresion::Impreso ? "" : ", NOT PRINTED");
    return 0;
}
