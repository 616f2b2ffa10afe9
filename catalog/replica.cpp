/*
 * Copies locally saved documents and catalog changes into the databases of related companies, over
 * the one shared connection fdm->ConReplica. conecte() points that connection at a database, and
 * the copying functions then write wherever it currently points, so connecting comes first and two
 * targets cannot be served at once. Reading is done on the local fdm->Velmora; MapaDocumento says
 * which columns travel, and values are layered over them before the insert. An unreachable target
 * leaves a row through encole(), from which base_fila() later rebuilds the database text and
 * reintento() finds the function that repeats the copy.
 */
#include "catalog/replica.h"

#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "shell/principal.h"

namespace {
QString clave(const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"), QString::fromUtf8(propiedad));
}
QString existencias(const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"), QString::fromUtf8(propiedad));
}
// The settings are compared with this text exactly, so "si" or an empty value counts as no.
const QString kSi = QStringLiteral("SI");
} // namespace

QList<TReplica::Compania> TReplica::companias_activas()
{
    QList<Compania> r;
    const auto filas = fdm->Velmora.select(QStringLiteral("SELECT TRIM(RPCO_COD), RPCP_NOMBRE, RPCO_SERVIDOR FROM "
                                                          "REPLICA_COMPANIA WHERE RPCO_ACTIVA = 'S' ORDER BY RPCO_COD"));
    for (const auto &f : filas) r.append({f.value(0).toString(), f.value(1).toString(), f.value(2).toString()});
    return r;
}

// The name plays no part in the path, so base_fila() and base_compras() can pass a Compania with
// an empty one. Nothing is trimmed here: server "srv1" and code "02" give
// "srv1/datos/02/velmora.fdb", and a blank left in the code would end up in the path.
QString TReplica::base_compania(const Compania &c)
{
    return c.servidor + QStringLiteral("/datos/") + c.codigo + QStringLiteral("/velmora.fdb");
}

bool TReplica::conecte(const QString &base)
{
    return conecte(base, nullptr);
}

bool TReplica::conecte(const QString &base, QString *error)
{
    FbConnection &r = fdm->ConReplica;
    // The shared connection may still be open on the previous company, since replique() does not
    // close it after its last one. Closing it first also means that a false return never leaves
    // the old target connected for a caller to write into.
    r.disconnect();
    r.setDatabase(base);
    r.setUser(clave("NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS"));
    // A credential setting: it goes to the connection only, never to a log or a message.
    r.setPassword(clave("CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS"));
    if (base.trimmed().isEmpty()) return false;
    // Two kinds of failure are kept apart: a refusal comes back as text in rechazo and is handed
    // to the caller, while a failure caught by guarded() returns false at once and leaves `error`
    // as it was. An empty database text also returns false without touching `error`.
    std::optional<QString> rechazo;
    if (!FbConnection::guarded([&] { rechazo = FbConnection::refusal([&] { r.connect(); }); }, FbConnection::Guard::Silent)) return false;
    if (rechazo && error) *error = *rechazo;
    return !rechazo;
}

bool TReplica::replicar_movimientos()
{
    // The second setting must hold exactly "NO": an empty value there stops the copies just as
    // "SI" does.
    return existencias("REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS") == kSi &&
           existencias("HACER REPLICA DE MOVIMIENTOS DE INVENTARIO A COMPANIA DE EXISTENCIAS POR BASE DE DATOS") ==
               QLatin1String("NO") &&
           !existencias("CODIGO COMPANIA CONSULTA EXISTENCIAS").trimmed().isEmpty();
}

QString TReplica::base_existencias()
{
    const QString codigo = existencias("CODIGO COMPANIA CONSULTA EXISTENCIAS").trimmed();
    if (codigo.isEmpty()) return {};
    // A text with ':' is already a complete database text. A bare code needs the main window to
    // build the path, so while `principal` is null the code itself is returned.
    if (codigo.contains(QLatin1Char(':')) || !principal) return codigo;
    return principal->base_compania(codigo);
}

void TReplica::encole(qint64 id, const QString &codigo, const QString &cia, const QString &tipo, const QString &servidor,
                      int tipodoc)
{
    // Its own transaction: the row stays whatever happens to the operation around it.
    FbConnection::guarded([&] {
        FbTransaction t(fdm->Velmora, FbTransaction::Independent);
        FbQuery q(fdm->Velmora, t);
        q.prepare(QStringLiteral("INSERT INTO REPLICA_ARTICULO_ESTADO (RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO, "
                                 "RPAE_SERVIDOR, RPAE_TIPODOC) VALUES (?, ?, ?, ?, ?, ?)"));
        // The values follow the column order of the INSERT. Texts are cut before binding, so
        // `tipo` keeps one character: a retry registered under a longer kind would not match the
        // kind stored in the row. A failure here stays inside guarded() and the caller gets no
        // sign of it.
        q.bindAll({id, codigo.left(30), cia.left(3), tipo.left(1), servidor.left(255), tipodoc});
        q.execute();
        t.commit();
    });
}

bool TReplica::replicar_articulos(bool precios)
{
    // The article setting governs both cases: with it off, price changes are not copied even when
    // their own setting is "SI".
    return clave("REPLICAR CAMBIOS EN ARTICULOS") == kSi && (!precios || clave("REPLICAR CAMBIOS DE PRECIOS") == kSi);
}

int TReplica::replique(const QString &tipo, const QStringList &codigos,
                       const std::function<void(FbConnection &, const Compania &)> &copia,
                       const std::function<void(const QString &)> &estado)
{
    QList<Compania> companias;
    // If the list of companies cannot be read there is nobody to queue for, so the result is 0
    // with no queue row and no call to `estado`.
    if (!FbConnection::guarded([&] {
        companias = companias_activas();
    }))
        return 0;
    return replique(companias, tipo, 0, codigos, copia, estado, Aviso::Nombre);
}

// Each company stands alone: a failure queues one row per code and the loop goes on. With three
// companies and two codes, if the first is unreachable and the others commit, two rows are queued
// and 2 is returned. An empty `codigos` queues nothing, so a failed company would then leave no
// trace for a retry.
int TReplica::replique(const QList<Compania> &companias, const QString &tipo, int tipodoc, const QStringList &codigos,
                       const std::function<void(FbConnection &, const Compania &)> &copia,
                       const std::function<void(const QString &)> &estado, Aviso aviso)
{
    int copiadas = 0;
    for (const Compania &c : companias) {
        if (!conecte(base_compania(c))) {
            for (const QString &codigo : codigos) encole(0, codigo, c.codigo, tipo, c.servidor, tipodoc);
            dialogs().info(QStringLiteral("No se pudo entablar la conexión con ") +
                           (aviso == Aviso::Base ? base_compania(c) : c.nombre));
            continue;
        }
        // `estado` may be an empty function, and calling one throws, hence the test here and after
        // the loop.
        if (estado) estado(QStringLiteral("Actualizando información en la compañia ") + c.nombre + QStringLiteral(" ..."));
        if (!FbConnection::guarded([&] {
            FbTransaction t(fdm->ConReplica);
            copia(fdm->ConReplica, c);
            // The count goes up after the commit, so a company whose copy or commit fails is not
            // counted. Leaving the block without a commit drops the transaction and undoes what
            // `copia` wrote.
            t.commit();
            ++copiadas;
        })) {
            // Nothing of this company's copy stays; the retry sends it again.
            for (const QString &codigo : codigos) encole(0, codigo, c.codigo, tipo, c.servidor, tipodoc);
        }
    }
    if (estado) estado(QString());
    return copiadas;
}


// Reads the local document first, then writes header and lines under a new id in one transaction.
// Returns 0, before anything is opened at the destination, when the local document does not exist;
// callers read that 0 as a failure.
int TReplica::copie_documento(const MapaDocumento &m, qint64 id, const QVariantMap &valores)
{
    // Without an `origen` the source has the same tables and columns as the destination. With one,
    // values are paired by position, so its column lists must have the same length and order as
    // those of the map.
    const MapaDocumento::Origen o = m.origen.value_or(
        MapaDocumento::Origen{m.encabezado, m.detalle, m.col_id, m.col_item, m.columnas_encabezado, m.columnas_detalle});
    // The single arg() call with all the texts replaces the markers in one pass, so a '%' followed
    // by a digit inside a column expression is not taken for a marker.
    const QVariantList enc = fdm->Velmora.selectRow(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(o.columnas_encabezado.join(QStringLiteral(", ")), o.encabezado, o.col_id),
        {id});
    if (enc.isEmpty()) return 0;
    // A document copied without lines (a supplier note) has no lines table in its map.
    const auto lineas = o.detalle.isEmpty() ? QList<QVariantList>{}
                                            : fdm->Velmora.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                                                                      .arg(o.columnas_detalle.join(QStringLiteral(", ")), o.detalle,
                                                                           o.col_id, o.col_item),
                                                                  {id});
    FbConnection &r = fdm->ConReplica;
    FbTransaction t(r);
    const int nuevo = r.scalar(QStringLiteral("SELECT ID FROM %1").arg(m.procedimiento_id)).toInt();

    // Later inserts replace earlier ones, which sets the precedence: copied columns, then the
    // map's fixed values, then the caller's `valores`, and last the new id. Moving these steps
    // would let a source value such as the local prefix win over the destination's.
    QVariantMap cabeza;
    for (int i = 0; i < m.columnas_encabezado.size(); ++i) cabeza.insert(m.columnas_encabezado[i], enc.value(i));
    for (auto it = m.fijos_encabezado.begin(); it != m.fijos_encabezado.end(); ++it) cabeza.insert(it.key(), it.value());
    for (auto it = valores.begin(); it != valores.end(); ++it) cabeza.insert(it.key(), it.value());
    cabeza.insert(m.col_id, nuevo);
    r.insert(m.encabezado, cabeza);

    if (m.detalle.isEmpty()) {
        t.commit();
        return nuevo;
    }
    // The order here must match the values appended per line below. keys() and values() of a
    // QVariantMap both run in key order, so they pair up. Unlike the header, nothing is replaced
    // here: a column in both columnas_detalle and fijos_detalle, or the id column in
    // columnas_detalle, would appear twice in the INSERT.
    QStringList cols = m.columnas_detalle;
    cols << m.fijos_detalle.keys() << m.col_id;
    FbQuery q(r);
    q.prepare(FbConnection::insertSql(m.detalle, cols));
    for (const auto &l : lineas) {
        QVariantList v = l;
        v << m.fijos_detalle.values() << nuevo;
        // The statement is prepared once and run for each line, so the previous line's values are
        // cleared before binding the next.
        q.clearBindings();
        q.bindAll(v);
        q.execute();
    }
    t.commit();
    return nuevo;
}

// Fallo covers both a database error caught by guarded() and a local document that was not found.
TReplica::Copia TReplica::copie_conectado(const MapaDocumento &m, int tipo, qint64 id, const QVariantMap &valores,
                                          bool una_vez)
{
    // The column stem is taken from the first four letters of the id column: "SALI_ID" gives
    // "SALI", hence SALI_TIPOREF and SALI_IDREF. A table with a stem of another length would not
    // work here or in valores_existencias().
    const QString pre = m.col_id.left(4);
    return FbConnection::guarded([&] {
        // The search uses `tipo`, but the copy's _TIPOREF comes from the map's fixed values and
        // its _IDREF from `valores`. `tipo` must therefore equal the `tiporef` the map was built
        // with, or a repeated call would not find the first copy and would write another.
        const bool hay = una_vez && !fdm->ConReplica
                                         .selectRow(QStringLiteral("SELECT %1 FROM %2 WHERE %3_TIPOREF = ? AND %3_IDREF = ? "
                                                                   "AND %1 <> 0")
                                                        .arg(m.col_id, m.encabezado, pre),
                                                    {tipo, id})
                                         .isEmpty();
        if (hay) return Copia::Existente;
        return copie_documento(m, id, valores) != 0 ? Copia::Escrita : Copia::Fallo;
    }).value_or(Copia::Fallo);
}

bool TReplica::copie_a_existencias(const MapaDocumento &m, int tipo, qint64 id, const QString &codigo,
                                   const QString &cola, const QVariantMap &valores, bool una_vez)
{
    const QString base = base_existencias();
    if (base.isEmpty()) return false;
    if (!conecte(base)) {
        // The whole database text goes into the server column, because base_fila() returns that
        // column unchanged for "INV" rows.
        encole(id, codigo, QStringLiteral("INV"), cola, base);
        dialogs().info(QStringLiteral("No se pudo entablar la conexión con ") + base);
        return false;
    }
    // True means written now: a copy that was already there gives false, the same as a failure.
    const bool copiado = copie_conectado(m, tipo, id, valores, una_vez) == Copia::Escrita;
    fdm->ConReplica.disconnect();
    return copiado;
}

QString TReplica::base_fila(const FilaCola &f)
{
    if (f.cia.trimmed() == QLatin1String("INV")) return f.servidor;
    // Other rows keep just the server, so the path is rebuilt from it and the company code.
    return base_compania({f.cia.trimmed(), QString(), f.servidor});
}

namespace {
// A static inside a function is built on first use, so a registration made while other files'
// globals are being initialised already finds the map.
QMap<QString, TReplica::Reintento> &reintentos()
{
    static QMap<QString, TReplica::Reintento> r;
    return r;
}
} // namespace

void TReplica::registre_reintento(const QString &tipo, Reintento r)
{
    // Registering the same key again replaces the earlier function.
    reintentos().insert(tipo, std::move(r));
}

// The result points into the map, so the caller must not delete it; null means that nothing is
// registered for the kind.
const TReplica::Reintento *TReplica::reintento(const QString &tipo)
{
    const auto it = reintentos().constFind(tipo);
    return it == reintentos().constEnd() ? nullptr : &it.value();
}

namespace {
// Both kinds of registration share one map: "C" with type 7 becomes "C/7", which cannot clash with
// the plain "C".
QString clave_reintento(const QString &tipo, int tipodoc)
{
    return tipo + QLatin1Char('/') + QString::number(tipodoc);
}
} // namespace

void TReplica::registre_reintento(const QString &tipo, int tipodoc, Reintento r)
{
    reintentos().insert(clave_reintento(tipo, tipodoc), std::move(r));
}

const TReplica::Reintento *TReplica::reintento(const QString &tipo, int tipodoc)
{
    // There is no fallback to the plain kind: type 0 looks for "C/0", not "C", so a catalog row
    // has to use the overload without a type.
    return reintento(clave_reintento(tipo, tipodoc));
}

QList<TReplica::CompaniaCompras> TReplica::companias_compras(const QString &prefijo)
{
    QList<CompaniaCompras> r;
    const auto filas = fdm->Velmora.select(
        QStringLiteral("SELECT TRIM(RPCM_COD), RPCM_SERVIDOR, TRIM(RPCM_PREDDES) FROM REPLICA_COMPRAS WHERE "
                       "TRIM(RPCM_PREF) = ? AND TRIM(COALESCE(RPCM_COD, '')) <> '' ORDER BY RPCM_COD"),
        {prefijo.trimmed()});
    for (const auto &f : filas) {
        // A blank destination prefix means the copies keep the source prefix: for "FC", a row with
        // "FE" gives "FE" and a row with nothing gives "FC".
        const QString destino = f.value(2).toString().trimmed();
        r.append({f.value(0).toString(), f.value(1).toString().trimmed(), destino.isEmpty() ? prefijo.trimmed() : destino});
    }
    return r;
}

TReplica::MapaDocumento TReplica::mapa_completo(const QString &encabezado, const QString &detalle, const QString &col_id,
                                                const QString &col_item, const QString &procedimiento_id)
{
    MapaDocumento m;
    m.encabezado = encabezado;
    m.detalle = detalle;
    m.col_id = col_id;
    m.col_item = col_item;
    m.procedimiento_id = procedimiento_id;
    m.columnas_encabezado = fdm->Velmora.columns(encabezado);
    // copie_documento() adds the new id itself. Left in the line columns, the id would appear
    // twice in the INSERT.
    m.columnas_encabezado.removeAll(col_id);
    if (!detalle.isEmpty()) {
        m.columnas_detalle = fdm->Velmora.columns(detalle);
        m.columnas_detalle.removeAll(col_id);
    }
    return m;
}

// Relies on the map carrying `columna_numero` unchanged, since the search compares the source
// number with the number stored there. The caller must already be connected to the right company.
TReplica::Copia TReplica::copie_a_compania(const MapaDocumento &m, qint64 id, const QString &columna_numero,
                                           const QString &numero, const QString &prefijo_destino)
{
    return FbConnection::guarded([&] {
        // The copy is stored under the destination prefix: that is where a second press finds it.
        const bool hay = !fdm->ConReplica
                              .selectRow(QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE PREF_PRE = ? AND %3 = ?")
                                             .arg(FbConnection::identifier(m.col_id), FbConnection::identifier(m.encabezado),
                                                  FbConnection::identifier(columna_numero)),
                                         {prefijo_destino, numero})
                              .isEmpty();
        if (hay) return Copia::Existente;
        return copie_documento(m, id, {{QStringLiteral("PREF_PRE"), prefijo_destino}}) != 0 ? Copia::Escrita : Copia::Fallo;
    }).value_or(Copia::Fallo);
}

int TReplica::replique_compras(const MapaDocumento &m, int tipodoc, qint64 id, const QString &prefijo,
                               const QString &columna_numero, const QString &numero, const QString &cola, bool con_error)
{
    QList<CompaniaCompras> companias;
    // An unreadable company list ends the call with 0 and queues nothing.
    if (!FbConnection::guarded([&] { companias = companias_compras(prefijo); })) return 0;
    int hechas = 0;
    for (const CompaniaCompras &c : companias) {
        const QString base = base_compras(c);
        // Declared inside the loop so that one company's error text cannot show up in the message
        // of the next.
        QString error;
        if (!conecte(base, &error)) {
            encole(id, prefijo + numero, c.codigo, cola, c.servidor, tipodoc);
            dialogs().info(QStringLiteral("No se pudo entablar la conexión con ") + base + (con_error ? QStringLiteral(" Error:") + error : QString()));
            continue;
        }
        const Copia copia = copie_a_compania(m, id, columna_numero, numero, c.prefijo_destino);
        fdm->ConReplica.disconnect();
        if (copia == Copia::Fallo) {
            // The refusal was shown; the row lets the retry send it once the company accepts it.
            encole(id, prefijo + numero, c.codigo, cola, c.servidor, tipodoc);
            continue;
        }
        // Both a new copy and one already there count. With one written, one existing and one
        // unreachable, the result is 2 and one row is queued.
        ++hechas;
    }
    return hechas;
}

bool TReplica::replique_existencias(const MapaDocumento &m, int tipo, qint64 id, const QString &prefijo,
                                    const QString &numero, const QString &cola, const QString &concepto, bool reglas,
                                    bool una_vez)
{
    bool copiar = false;
    // The rules are checked before connecting, so a document they exclude causes no connection,
    // message or queue row.
    const QVariantMap valores = valores_existencias(m, tipo, id, prefijo, numero, concepto, reglas, &copiar);
    if (!copiar) return false;
    return copie_a_existencias(m, tipo, id, prefijo + numero, cola, valores, una_vez);
}

bool TReplica::replique_existencias(const QList<MapaDocumento> &mapas, int tipo, qint64 id, const QString &prefijo,
                                    const QString &numero, const QString &cola, const QString &concepto, bool reglas,
                                    bool una_vez)
{
    // A single map takes the simpler overload; an empty list passes the loop below and ends in
    // false before connecting.
    if (mapas.size() == 1) return replique_existencias(mapas[0], tipo, id, prefijo, numero, cola, concepto, reglas, una_vez);
    QList<QVariantMap> valores;
    // All the values are prepared before the first write, so a document stopped by the rules is
    // not left half copied. They are computed per map because the column stems differ, such as
    // SALI_REFER and ENTR_REFER.
    for (const MapaDocumento &m : mapas) {
        bool copiar = false;
        valores << valores_existencias(m, tipo, id, prefijo, numero, concepto, reglas, &copiar);
        if (!copiar) return false;
    }
    const QString base = base_existencias();
    if (base.isEmpty() || mapas.isEmpty()) return false;
    if (!conecte(base)) {
        encole(id, prefijo + numero, QStringLiteral("INV"), cola, base);
        dialogs().info(QStringLiteral("No se pudo entablar la conexión con ") + base);
        return false;
    }
    bool copiado = false;
    // The copy stands to the left of || on purpose: with `copiado` first, a written exit would
    // short-circuit the test and the entry would never be copied. The result is true when at least
    // one copy was written now.
    for (int i = 0; i < mapas.size(); ++i)
        copiado = copie_conectado(mapas[i], tipo, id, valores[i], una_vez) == Copia::Escrita || copiado;
    fdm->ConReplica.disconnect();
    return copiado;
}

QVariantMap TReplica::valores_existencias(const MapaDocumento &m, int tipo, qint64 id, const QString &prefijo,
                                          const QString &numero, const QString &concepto, bool reglas, bool *copiar)
{
    *copiar = false;
    // Only the stored prefix can change. The reference below keeps the source prefix, so the copy
    // can be traced back to its document.
    QString destino = prefijo;
    if (reglas) {
        const QString compania = existencias("CODIGO COMPANIA CONSULTA EXISTENCIAS").trimmed();
        const std::optional<bool> copiar_regla = FbConnection::guarded([&] {
            const QVariantList regla = fdm->Velmora.selectRow(
                QStringLiteral("SELECT REPC_REPLICA, REPC_PREFDEST FROM REPLICACION_CONFIGURA WHERE REPC_TIPO = ? AND "
                               "REPC_COMPANIA = ? AND REPC_PREF = ?"),
                {tipo, compania, prefijo});
            // No rule row means copy with the same prefix; "N" stops the copy; a blank destination
            // prefix leaves the source one.
            if (!regla.isEmpty()) {
                if (regla.value(0).toString() == QLatin1String("N")) return false;
                if (!regla.value(1).toString().trimmed().isEmpty()) destino = regla.value(1).toString().trimmed();
            }
            return true;
        });
        // If the rules cannot be read the document is not copied, the same as an explicit "N".
        if (!copiar_regla.value_or(false)) return {};
    }
    const QString pre = m.col_id.left(4);
    // With prefix "FV", number "120", concept "Venta " and a rule that sends it to "F2", the copy
    // gets PREF_PRE "F2", reference "FV120" and concept "Venta FV120".
    const QString ref = prefijo + numero;
    *copiar = true;
    return {{QStringLiteral("PREF_PRE"), destino},
            {pre + QStringLiteral("_CONC"), concepto + ref},
            {pre + QStringLiteral("_REFER"), ref},
            {pre + QStringLiteral("_IDREF"), id}};
}

namespace {

// A stock document of the stock company as a copy's destination; entries and exits differ only
// in their tables, stems, id procedure and type. The columns stand in the same order in both, so
// a sales document maps onto either alike.
TReplica::MapaDocumento mapa_existencias(const QString &encabezado, const QString &raiz, const QString &raiz_det,
                                        const QString &procedimiento, int tido, int tiporef)
{
    // These build column names from the stems: with "SALI" and "SADE", e("NUMERO") is SALI_NUMERO
    // and d("CANT") is SADE_CANT.
    const auto e = [&](const char *c) { return raiz + QLatin1Char('_') + QLatin1String(c); };
    const auto d = [&](const char *c) { return raiz_det + QLatin1Char('_') + QLatin1String(c); };
    TReplica::MapaDocumento m;
    m.encabezado = encabezado;
    m.detalle = encabezado + QStringLiteral("_DETALLE");
    m.col_id = e("ID");
    m.col_item = d("ITEM");
    m.procedimiento_id = procedimiento;
    // An `origen` must list its expressions in exactly this order, here and for the lines. _CONC,
    // _REFER and _IDREF are absent because valores_existencias() supplies them.
    m.columnas_encabezado = {QStringLiteral("PREF_PRE"), QStringLiteral("BODE_COD"), e("NUMERO"), e("FECHA"), e("IMPTOS"),
                             e("NOMTERC"), e("OBS"), QStringLiteral("TERC_NIT"), e("USUARIO")};
    m.columnas_detalle = {d("ITEM"),    QStringLiteral("ARTI_COD"), QStringLiteral("BODE_COD"), d("CANT"),    d("UNIDAD"),
                          d("LOTE"),    d("FACTOR"),                d("DESC"),                  d("OBS"),     d("IVAPORC"),
                          d("IVAMONTO"), d("CONSUMO"),              d("CODBAR"),                d("COSTO"),   d("TOTAL")};
    // _TIPOREF is half of the key by which copie_conectado() recognises an earlier copy.
    m.fijos_encabezado = {{QStringLiteral("TIDO_COD"), tido}, {e("ANULADO"), QStringLiteral("N")}, {e("TRANSMIT"), QStringLiteral("N")},
                          {e("TIPOREF"), tiporef}, {QStringLiteral("NUMOK"), QStringLiteral("N")}};
    // These columns must stay out of columnas_detalle, since the line INSERT joins both lists.
    m.fijos_detalle = {{d("ANULADO"), QStringLiteral("N")}, {d("TRANSMIT"), QStringLiteral("N")}};
    return m;
}

} // namespace

// Exits (type 12) and entries (type 11) of the stock company referring to the document of type `tiporef`.
TReplica::MapaDocumento TReplica::mapa_salida(int tiporef)
{
    return mapa_existencias(QStringLiteral("SALIDAS"), QStringLiteral("SALI"), QStringLiteral("SADE"), QStringLiteral("CAMBIE_ID_SALIDA"), 12, tiporef);
}

TReplica::MapaDocumento TReplica::mapa_entrada(int tiporef)
{
    return mapa_existencias(QStringLiteral("ENTRADAS"), QStringLiteral("ENTR"), QStringLiteral("ENDE"), QStringLiteral("CAMBIE_ID_ENTRADA"), 11, tiporef);
}
