/*
 * Lists the replication rows still marked RPAE_OK = 'N' and retries them one by one. A retry
 * decides whether the row stands for catalogue data or for a document, connects to the row's
 * company, copies, and marks the row only after a successful copy; the other outcomes leave it
 * pending. The connection fdm->ConReplica is shared, so it is closed again once the attempt is
 * over.
 */
#include "catalog/errreplica.h"
#include "shell/listas.h"

#include "catalog/replicacatalogo.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "shell/dm.h"

// Uses the same filter and order as pendientes, so both lists line up while the table does not
// change between the two reads.
void TErrreplica::prepare_pendientes(ClientDataSet &ds)
{
    Listas::prepare(ds, QStringLiteral("SELECT RPAE_CONS, RPAE_ID, RPAE_FECHA, RPAE_HORA, RPAE_SERVIDOR, RPAE_CIA, RPAE_TIPO, "
                                       "ARTI_COD, RPAE_TIPODOC FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_OK = 'N' ORDER BY RPAE_CONS"));
}

// FilaCola is filled by position, so the column order must match its members. A null document type
// becomes 0, which reintente takes as none.
QList<TReplica::FilaCola> TErrreplica::pendientes()
{
    QList<TReplica::FilaCola> r;
    const auto filas = fdm->Velmora.select(
        QStringLiteral("SELECT RPAE_CONS, RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_SERVIDOR, COALESCE(RPAE_TIPODOC, 0) "
                       "FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_OK = 'N' ORDER BY RPAE_CONS"));
    for (const auto &f : filas)
        r.append({f[0].toLongLong(), f[1].toLongLong(), f[2].toString().trimmed(), f[3].toString().trimmed(),
                  f[4].toString().trimmed(), f[5].toString(), f[6].toInt()});
    return r;
}

// The letter alone does not settle it: reintente also looks at the document type and the company.
bool TErrreplica::de_articulo(const QString &tipo)
{
    static const QStringList k{QStringLiteral("A"), QStringLiteral("U"), QStringLiteral("C"), QStringLiteral("P"),
                               QStringLiteral("R"), QStringLiteral("B")};
    return k.contains(tipo);
}

TErrreplica::Resultado TErrreplica::reintente(const TReplica::FilaCola &f, const std::function<void(const QString &)> &estado)
{
    // A row that names its document type, or a stock-company row ("INV"), is a document's copy,
    // whatever letter it shares with the articles'.
    const bool documento = f.tipodoc != 0;
    // Type A with document type 5 is a document and needs the handler for that pair; type A with 0
    // and company INV is looked up by letter alone; type A with 0 and another company is an
    // article.
    const bool articulo = !documento && de_articulo(f.tipo) && f.cia != QLatin1String("INV");
    const bool catalogo = articulo || (!documento && (f.tipo == QLatin1String("G") || f.tipo == QLatin1String("M") ||
                                                      f.tipo == QLatin1String("F")));
    const TReplica::Reintento *manejador =
        catalogo ? nullptr : documento ? TReplica::reintento(f.tipo, f.tipodoc) : TReplica::reintento(f.tipo);
    if (catalogo && !TReplica::replicar_articulos()) return Resultado::Apagado;
    // Past this check a null manejador can only mean a catalogue row, and the copy step below
    // relies on that.
    if (!catalogo && !manejador) {
        dialogs().info(QStringLiteral("Las copias de tipo ") + f.tipo +
                       QStringLiteral(" no se pueden transmitir desde aquí; la fila queda pendiente."));
        return Resultado::SinManejador;
    }

    // The article of the row: its own code, or the article of a bar code.
    QString codigo = f.codigo;
    // Resolved before connecting, so a row whose article is gone never opens the other server. A B
    // row with the bar code 770 of article 15 copies article 15.
    if (articulo) {
        if (!FbConnection::guarded([&] {
            if (f.tipo == QLatin1String("B"))
                codigo = fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_COD FROM BARRAS_ARTICULO WHERE COBA_COD = ?"), {f.codigo})
                             .toString();
            else
                codigo = fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_COD FROM ARTICULO WHERE ARTI_COD = ?"), {f.codigo})
                             .toString();
        }))
            return Resultado::Rechazado;
        if (codigo.isEmpty()) {
            dialogs().info(QStringLiteral("No se encuentra el artículo ") + f.codigo);
            return Resultado::SinRegistro;
        }
    }

    if (!TReplica::conecte(TReplica::base_fila(f))) {
        fdm->ConReplica.disconnect();
        dialogs().info(QStringLiteral("No hay conexión con el servidor ") + f.servidor);
        return Resultado::SinConexion;
    }
    if (estado) estado(QStringLiteral("Actualizando información en la compañia ") + f.cia + QStringLiteral(" ..."));
    bool copiado = false;
    if (manejador) {
        copiado = (*manejador)(f);
    } else {
        FbConnection::guarded([&] {
            FbTransaction t(fdm->ConReplica);
            if (articulo)
                TReplicaCatalogo::copie(fdm->ConReplica, QStringLiteral("A"), codigo, TReplica::replicar_articulos(true));
            else
                TReplicaCatalogo::copie(fdm->ConReplica, f.tipo, {});
            t.commit();
            // Set only after the commit, so an error midway counts as Rechazado and the row stays
            // pending.
            copiado = true;
        });
    }
    if (estado) estado(QString());
    fdm->ConReplica.disconnect();
    if (!copiado) return Resultado::Rechazado;
    FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("UPDATE REPLICA_ARTICULO_ESTADO SET RPAE_OK = 'S' WHERE RPAE_CONS = ?"), {f.cons});
    });
    return Resultado::Copiado;
}
