#pragma once
// Copies to related companies over the shared replication connection Tfdm.ConReplica: the
// active companies, the connection with the replication user and password, the queue row of a
// copy that could not be made, and the stock company that receives the stock documents.
// Every writer (catalog windows, stock documents) goes through replique() or copie_documento().

#include <QList>
#include <QString>
#include <optional>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class FbConnection;

class TReplica
{
public:
    struct Compania
    {
        QString codigo, nombre, servidor;
    };
    // Active rows of REPLICA_COMPANIA, in code order.
    static QList<Compania> companias_activas();
    // "<server>/datos/<code>/velmora.fdb" of a related company.
    static QString base_compania(const Compania &c);
    // Connects Tfdm.ConReplica to a database text with the replication user and password.
    static bool conecte(const QString &base);
    // The same; a refused connection leaves the database's text in `error`.
    static bool conecte(const QString &base, QString *error);
    // Stock documents are copied into the stock company (the two settings and a company code).
    static bool replicar_movimientos();
    // The stock company's database text: the code itself when it holds ':', otherwise
    // <location>/datos/<code>/velmora.fdb; empty when no stock company is set.
    static QString base_existencias();
    // One row of REPLICA_ARTICULO_ESTADO, written at once; a document's copy names its type
    // (`tipodoc`), a catalog change leaves 0.
    static void encole(qint64 id, const QString &codigo, const QString &cia, const QString &tipo, const QString &servidor,
                       int tipodoc = 0);

    // "REPLICAR CAMBIOS EN ARTICULOS" (and "REPLICAR CAMBIOS DE PRECIOS" when `precios`) is "SI".
    static bool replicar_articulos(bool precios = false);

    // The writers' loop: for every active company, connect; an unreachable one is queued with
    // `tipo` and each code of `codigos` (RPAE_ID 0), reported with "No se pudo entablar la
    // conexión con " + its name, and skipped; a reachable one shows its progress text through
    // `estado` and runs `copia` on Tfdm.ConReplica in one transaction. A statement refused there
    // goes to the error translator, that company's statements are rolled back and queued like an
    // unreachable one, and the loop goes on with the next company. The panel is hidden at the end.
    // Returns the number of companies that received the copy.
    static int replique(const QString &tipo, const QStringList &codigos,
                        const std::function<void(FbConnection &destino, const Compania &c)> &copia,
                        const std::function<void(const QString &)> &estado = {});
    // The same loop over a caller's companies; the queue rows carry `tipodoc`, and the message of
    // an unreachable company names the company (Nombre) or its database text (Base).
    enum class Aviso { Nombre, Base };
    static int replique(const QList<Compania> &companias, const QString &tipo, int tipodoc, const QStringList &codigos,
                        const std::function<void(FbConnection &destino, const Compania &c)> &copia,
                        const std::function<void(const QString &)> &estado, Aviso aviso);

    // A queued copy as the retry reads it.
    struct FilaCola
    {
        qint64 cons = 0, id = 0;
        QString codigo, cia, tipo, servidor;
        int tipodoc = 0; // the document type of a document's copy (0: a catalog change)
    };
    // The database a queued row names: the whole text for a stock-company row ("INV"), otherwise
    // "<server>/datos/<company>/velmora.fdb".
    static QString base_fila(const FilaCola &f);
    // A document area's retry of its queue kind: it runs with Tfdm.ConReplica connected to the
    // row's database and returns true when the copy is there afterwards.
    using Reintento = std::function<bool(const FilaCola &)>;
    static void registre_reintento(const QString &tipo, Reintento r);
    static const Reintento *reintento(const QString &tipo);
    // The retry of a document's copy by its letter and document type ("C" of a purchase invoice
    // is not the catalog's "C").
    static void registre_reintento(const QString &tipo, int tipodoc, Reintento r);
    static const Reintento *reintento(const QString &tipo, int tipodoc);

    // Companies that receive the purchase documents of a prefix (REPLICA_COMPRAS): code, server,
    // and the prefix the copies take there (the source prefix when none is set).
    struct CompaniaCompras
    {
        QString codigo, servidor, prefijo_destino;
    };
    static QList<CompaniaCompras> companias_compras(const QString &prefijo);
    static QString base_compras(const CompaniaCompras &c) { return base_compania(Compania{c.codigo, QString(), c.servidor}); }

    // A stock document's copy into another database: which header and line columns travel, the
    // fixed values the copy takes, and its id procedure there.
    struct MapaDocumento
    {
        QString encabezado, detalle, col_id, col_item, procedimiento_id;
        QStringList columnas_encabezado, columnas_detalle;
        QVariantMap fijos_encabezado, fijos_detalle;
        // Where the values come from when the local document is of another kind (a transfer
        // copied as an exit): its tables, keys and one expression per column above.
        struct Origen
        {
            QString encabezado, detalle, col_id, col_item;
            QStringList columnas_encabezado, columnas_detalle;
        };
        std::optional<Origen> origen;
    };
    // The stock company's exit and entry as a copy's destination, referring to a document of type
    // `tiporef`: their columns in one order, so any document maps onto either alike.
    static MapaDocumento mapa_salida(int tiporef);
    static MapaDocumento mapa_entrada(int tiporef);
    // Copies document `id` of the local database into the connected Tfdm.ConReplica under a new id
    // there, header and lines in one transaction; `valores` override header columns. The new id
    // (throws DbError when the other database refuses it).
    static int copie_documento(const MapaDocumento &mapa, qint64 id, const QVariantMap &valores);
    // A map that copies every stored column of a document's header and lines as they are (the
    // same schema there), with its id procedure; the copy's prefix comes in the values.
    static MapaDocumento mapa_completo(const QString &encabezado, const QString &detalle, const QString &col_id,
                                       const QString &col_item, const QString &procedimiento_id);


    // A saved stock document into the stock company: an unreachable company is queued (RPAE_ID
    // = the document id, `codigo` = prefix followed by number, company "INV", `cola`) and
    // reported; with `una_vez` a copy already made there (its <prefix>_TIPOREF and _IDREF) is
    // left alone. True when a copy was written; the connection is closed at the end.
    // The copy into the connected Tfdm.ConReplica alone: Escrita, Existente (with `una_vez`, a copy
    // of type and id is already there) or Fallo (the refusal went to the error translator).
    enum class Copia { Escrita, Existente, Fallo };
    // A document into one purchase company, over the connected Tfdm.ConReplica: nothing when a
    // document of its number is stored there under the destination prefix already; otherwise
    // the copy under a new id and that prefix. A refusal goes to the error translator (Fallo).
    static Copia copie_a_compania(const MapaDocumento &mapa, qint64 id, const QString &columna_numero,
                                  const QString &numero, const QString &prefijo_destino);
    // The copy of a document into every purchase company of its prefix: one that cannot be
    // reached, or that refuses the copy, is queued (`cola`, `tipodoc`) and reported, and the next
    // one is still served. The number of companies that hold the copy afterwards. `con_error`:
    // the unreachable company's message also gives the connection's error.
    static int replique_compras(const MapaDocumento &mapa, int tipodoc, qint64 id, const QString &prefijo,
                                const QString &columna_numero, const QString &numero, const QString &cola, bool con_error = false);
    static Copia copie_conectado(const MapaDocumento &mapa, int tipo, qint64 id, const QVariantMap &valores, bool una_vez);
    // The values a stock-company copy takes (prefix, concept, reference, source id), after the copy
    // rules when `reglas`; empty when a rule says the document is not copied.
    static QVariantMap valores_existencias(const MapaDocumento &mapa, int tipo, qint64 id, const QString &prefijo,
                                           const QString &numero, const QString &concepto, bool reglas, bool *copiar);

    static bool copie_a_existencias(const MapaDocumento &mapa, int tipo, qint64 id, const QString &codigo,
                                    const QString &cola, const QVariantMap &valores, bool una_vez);

    // The one call of a stock document's copy into the stock company: prefix, concept
    // (`concepto` + prefix + number), reference and source id set on the copy. With
    // `reglas` the copy rules of REPLICACION_CONFIGURA for the type and prefix apply (no copy,
    // or another prefix). False when nothing was copied.
    static bool replique_existencias(const MapaDocumento &mapa, int tipo, qint64 id, const QString &prefijo,
                                     const QString &numero, const QString &cola, const QString &concepto, bool reglas,
                                     bool una_vez);
    // The same for a document copied as several (a transfer is an exit and an entry there): one
    // connection, one queue row when it cannot be made, each copy written on its own.
    static bool replique_existencias(const QList<MapaDocumento> &mapas, int tipo, qint64 id, const QString &prefijo,
                                     const QString &numero, const QString &cola, const QString &concepto, bool reglas,
                                     bool una_vez);
};
