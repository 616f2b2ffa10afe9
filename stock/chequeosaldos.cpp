#include "stock/chequeosaldos.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <algorithm>

TChequeoSaldos::TChequeoSaldos()
{
    fecha = fecha_bloqueo();
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(
                 QStringLiteral("SELECT LIAR_ID, LIAR_NOMBRE FROM LISTA_ARTICULOS ORDER BY LIAR_NOMBRE")))
            listas.append({f.value(0).toInt(), f.value(1).toString()});
    });
}

QDate TChequeoSaldos::fecha_bloqueo()
{
    const QString b = fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"), QStringLiteral("FECHA DE BLOQUEO"))
                          .trimmed();
    if (b.size() < 8) return {};
    return QDate(b.left(4).toInt(), b.mid(4, 2).toInt(), b.mid(6, 2).toInt());
}

QList<QPair<QString, QString>> TChequeoSaldos::articulos() const
{
    QString desde = articulo_inicial.trimmed(), hasta = articulo_final.trimmed();
    if (hasta.isEmpty()) hasta = desde;
    if (desde.isEmpty() && hasta.isEmpty()) {
        desde = QStringLiteral("0");
        hasta = QStringLiteral("zz");
    }
    QList<QPair<QString, QString>> r;
    const QList<QVariantList> filas =
        lista == 0 ? fdm->Velmora.select(QStringLiteral("select arti_cod, arti_des from articulo where esar_cod <> 'I' and "
                                                        "arti_cod >= ? and arti_cod <= ? order by arti_cod"),
                                         {desde, hasta})
                   : fdm->Velmora.select(QStringLiteral("select a.arti_cod, arti_des from articulo a, lista_articulos_det l "
                                                        "where a.arti_cod = l.arti_cod and liar_id = ? and a.arti_cod >= ? "
                                                        "and a.arti_cod <= ? order by a.arti_cod"),
                                         {lista, desde, hasta});
    for (const QVariantList &f : filas) r.append({f.value(0).toString().trimmed(), f.value(1).toString()});
    return r;
}

bool TChequeoSaldos::recalcule(int *hechos)
{
    if (hechos) *hechos = 0;
    QList<QPair<QString, QString>> lista_articulos;
    if (!FbConnection::guarded([&] { lista_articulos = articulos(); })) return false;
    const QDate desde = fecha.isValid() ? fecha : QDate(1900, 1, 1);
    // The work table is emptied before each article, of this connection's rows only (other
    // workstations keep theirs). Inside a transaction its deleted rows stay in the connection's
    // index range until the end, so after the first article only the one before is deleted:
    // its rows are all that the connection has left there. One statement an article.
    const auto recalcule_articulo = [&](const QString &codigo, const QString *anterior) {
        fdm->Velmora.execute(
            QStringLiteral("EXECUTE BLOCK (A TYPE OF COLUMN ARTICULO.ARTI_COD = ?, ANTERIOR TYPE OF COLUMN ARTICULO.ARTI_COD = ?, "
                           "DESDE DATE = ?, NORMA INTEGER = ?) AS BEGIN "
                           "IF (ANTERIOR IS NULL) THEN DELETE FROM DOCUMENTOS_ARREGLAR_COSTO WHERE DOAC_CONEXION = CURRENT_CONNECTION; "
                           "ELSE DELETE FROM DOCUMENTOS_ARREGLAR_COSTO WHERE DOAC_CONEXION = CURRENT_CONNECTION AND ARTI_COD = :ANTERIOR; "
                           "EXECUTE PROCEDURE CHEQUEO_INVENTARIO_FECHA(:A, :A, :DESDE, :NORMA); END"),
            {codigo, anterior ? QVariant(*anterior) : QVariant(), desde, norma});
    };
    const qsizetype bloque = std::max(1, articulos_por_bloque);
    for (qsizetype i = 0; i < lista_articulos.size(); i += bloque) {
        const qsizetype fin = std::min(lista_articulos.size(), i + bloque);
        // A block of articles per transaction: each commit is a synchronous write.
        const bool ok = FbConnection::guarded(
            [&] {
                FbTransaction t(fdm->Velmora);
                for (qsizetype k = i; k < fin; ++k) {
                    if (avance) avance(lista_articulos[k].first, lista_articulos[k].second);
                    recalcule_articulo(lista_articulos[k].first, k > i ? &lista_articulos[k - 1].first : nullptr);
                }
                t.commit();
            },
            FbConnection::Guard::Silent);
        if (!ok) {
            // A refused block runs again an article per transaction: the run stops at the refused
            // article, which is reported, and the articles before it keep their recalculation.
            for (qsizetype k = i; k < fin; ++k) {
                if (!FbConnection::guarded([&] {
                        FbTransaction t(fdm->Velmora);
                        recalcule_articulo(lista_articulos[k].first, nullptr);
                        t.commit();
                    }))
                    return false;
                if (hechos) ++*hechos;
            }
            continue;
        }
        if (hechos) *hechos += int(fin - i);
    }
    return true;
}
