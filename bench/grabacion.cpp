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

#include <firebird/Interface.h>
#include <QFileInfo>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
using namespace Firebird;

// The rows of one table of a saved document as the client's messages, ready to be inserted again.
struct FilasCrudas
{
    QString tabla;
    QStringList columnas;
    IMessageMetadata *meta = nullptr;
    std::vector<std::vector<unsigned char>> filas;
};

FilasCrudas lea_filas(FbConnection &c, const QString &tabla, const QString &col_id, int id)
{
    FilasCrudas f;
    f.tabla = tabla;
    for (const auto &r : c.select(QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                                                 "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = ? AND "
                                                 "F.RDB$COMPUTED_BLR IS NULL ORDER BY R.RDB$FIELD_POSITION"),
                                  {tabla}))
        f.columnas << r[0].toString();
    ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    ITransaction *tra = c.attachment()->startTransaction(&st, sizeof tpb, tpb);
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                               .arg(f.columnas.join(QLatin1Char(',')), tabla, col_id)
                               .arg(id)
                               .toLatin1();
    IStatement *stmt = c.attachment()->prepare(&st, tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    f.meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buf(f.meta->getMessageLength(&st));
    IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, f.meta, 0);
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) f.filas.push_back(buf);
    rs->close(&st);
    stmt->free(&st);
    tra->commit(&st);
    st.dispose();
    return f;
}

// Writes an integer or a text into column k of every row.
void cambie(FilasCrudas &f, const QString &columna, const QByteArray &valor)
{
    ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
    const unsigned k = unsigned(f.columnas.indexOf(columna));
    const unsigned tipo = f.meta->getType(&st, k) & ~1u, off = f.meta->getOffset(&st, k), largo = f.meta->getLength(&st, k);
    for (auto &m : f.filas) {
        unsigned char *p = m.data() + off;
        *reinterpret_cast<short *>(m.data() + f.meta->getNullOffset(&st, k)) = 0;
        if (tipo == SQL_LONG) { const ISC_LONG v = valor.toInt(); std::memcpy(p, &v, sizeof v); }
        else if (tipo == SQL_INT64) { const ISC_INT64 v = valor.toLongLong(); std::memcpy(p, &v, sizeof v); }
        else if (tipo == SQL_VARYING) {
            const unsigned short n = std::min<unsigned short>(largo, valor.size());
            std::memcpy(p, &n, 2);
            std::memcpy(p + 2, valor.constData(), n);
        } else if (tipo == SQL_TEXT) {
            std::memset(p, ' ', largo);
            std::memcpy(p, valor.constData(), std::min<unsigned>(largo, valor.size()));
        }
    }
    st.dispose();
}

// The bare client's insert of the rows: one prepare per table, one execute per row, one
// transaction. Returns milliseconds.
double inserte_crudo(FbConnection &c, const std::vector<FilasCrudas *> &tablas)
{
    QElapsedTimer t;
    t.start();
    ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_wait};
    ITransaction *tra = c.attachment()->startTransaction(&st, sizeof tpb, tpb);
    for (FilasCrudas *f : tablas) {
        QStringList marcas;
        for (int i = 0; i < f->columnas.size(); ++i) marcas << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(f->tabla, f->columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')))
                                   .toLatin1();
        IStatement *stmt = c.attachment()->prepare(&st, tra, 0, sql.constData(), 3, 0);
        for (auto &m : f->filas) stmt->execute(&st, tra, f->meta, m.data(), nullptr, nullptr);
        stmt->free(&st);
    }
    tra->commit(&st);
    st.dispose();
    return t.nsecsElapsed() / 1e6;
}
} // namespace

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
