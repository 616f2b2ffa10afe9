/*
 * Copies purchase documents into other company databases and sends queued copies again. A table
 * describes each document kind by its tables, column stems and queue letters, and the maps, header
 * queries and retries are built from it. A stock copy checks the setting and the document,
 * connects to the stock database, writes and disconnects, and goes to the queue when the
 * connection or the write fails. A purchase-company copy hands a whole-document map to TReplica.
 * Retries are registered during static initialization and run over a connection that is already
 * open.
 */
#include "purchases/replicacompra.h"

#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace {

// One purchase document kind as its copies see it: tables, column stems, the id procedure of a
// whole copy, the queue letters of its stock and purchase-company copies and its stock concept.
struct Clase
{
    // An empty string means the kind lacks that part: no detalle means no lines, no
    // cola_inventario means no stock copy, and no cola_compras means no copy to purchase
    // companies.
    int tipo = 0;
    QString encabezado, detalle, raiz, raiz_detalle, procedimiento_id, cola_inventario, cola_compras, concepto;
    bool con_proveedor = false; // the stock concept ends in "-" + the supplier's number
    QString columna_numero() const { return raiz + QStringLiteral("_NUMERO"); }
};

// Finds the row of a document type, or nullptr for a type not listed, which callers must check.
// The table is static, so the pointer stays valid after the call.
const Clase *clase(int tipo)
{
    // Type 22 has no id procedure because it has no purchase-company letter; 52 and 51 have no
    // detail table and no stock letter. Type 21 uses "C" for both copies, so its retry tells them
    // apart by the company of the queue row, not by the letter.
    static const QList<Clase> k{
        {21, QStringLiteral("FACTURAS_COMPRA"), QStringLiteral("FACTURAS_COMPRAS_DETALLE"), QStringLiteral("FACO"),
         QStringLiteral("FCDE"), QStringLiteral("CAMBIE_ID_COMPRAS"), QStringLiteral("C"), QStringLiteral("C"),
         QStringLiteral("FC No."), true},
        {24, QStringLiteral("DEVOLUCIONES_COMPRAS"), QStringLiteral("DEVOLUCIONES_COMPRAS_DET"), QStringLiteral("DVCO"),
         QStringLiteral("DVCD"), QStringLiteral("CAMBIE_ID_DEVOLPROV"), QStringLiteral("V"), QStringLiteral("d"),
         QStringLiteral("DC No."), false},
        {22, QStringLiteral("REMISION_PROVEEDOR"), QStringLiteral("REMISION_PROVEEDOR_DET"), QStringLiteral("REPR"),
         QStringLiteral("RPVD"), QString(), QStringLiteral("P"), QString(), QStringLiteral("Remisión proveedor No."), true},
        {52, QStringLiteral("NOTAS_CREDITO_PROVEEDOR"), QString(), QStringLiteral("NCPR"), QString(),
         QStringLiteral("CAMBIE_ID_NOTACRPROV"), QString(), QStringLiteral("n"), QString(), false},
        {51, QStringLiteral("NOTAS_DEBITO_PROVEEDOR"), QString(), QStringLiteral("NDPR"), QString(),
         QStringLiteral("CAMBIE_ID_NOTADBPROV"), QString(), QStringLiteral("N"), QString(), false},
    };
    for (const Clase &c : k)
        if (c.tipo == tipo) return &c;
    return nullptr;
}

// The header a copy needs: prefix, number, supplier and the supplier's own number.
struct Cabeza
{
    QString prefijo, numero, nit, numprov;
};

// Reads the header from this company's database; an id that is not there gives nullopt.
std::optional<Cabeza> lea_cabeza(const Clase &k, qint64 id)
{
    // Only invoices and remissions have the supplier's own number. The other kinds select an empty
    // SQL literal, so the result keeps four columns and the positions below hold.
    const QString numprov = k.tipo == 21 || k.tipo == 22 ? k.raiz + QStringLiteral("_NUMPROV") : QStringLiteral("''");
    // For type 21 this becomes SELECT PREF_PRE, FACO_NUMERO, TERC_NIT, FACO_NUMPROV FROM
    // FACTURAS_COMPRA WHERE FACO_ID = ?.
    const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT PREF_PRE, %1, TERC_NIT, %2 FROM %3 WHERE %4_ID = ?")
                                                      .arg(k.columna_numero(), numprov, k.encabezado, k.raiz),
                                                  {id});
    if (r.isEmpty()) return std::nullopt;
    const auto t = [&](int i) { return r.value(i).toString().trimmed(); };
    return Cabeza{t(0), t(1), t(2), t(3)};
}

// The values of the stock copy: prefix, concept, reference, source id and the supplier's name.
QVariantMap valores_inventario(const Clase &k, const TReplica::MapaDocumento &m, qint64 id, const Cabeza &c)
{
    bool copiar = false;
    QVariantMap v = TReplica::valores_existencias(m, k.tipo, id, c.prefijo, c.numero, QString(), false, &copiar);
    // The first four letters of the target's id column are the stem of its other columns, so the
    // same code fills the concept and name of entries and exits alike.
    const QString pre = m.col_id.left(4);
    // Invoice A 000123 with supplier number 77 gives "FC No.A000123-77"; a return gets no suffix.
    // The result is cut to 60 characters below.
    QString concepto = k.concepto + c.prefijo + c.numero;
    if (k.con_proveedor) concepto += QLatin1Char('-') + c.numprov;
    v.insert(pre + QStringLiteral("_CONC"), concepto.left(60));
    v.insert(pre + QStringLiteral("_NOMTERC"), fdmter ? fdmter->nom_tercero(c.nit) : QString());
    return v;
}

// A queued copy of a document, sent again with the replication connection open on the row's
// database: the stock company ("INV") or the purchase company of the row.
bool reenvie(int tipo, const TReplica::FilaCola &f)
{
    // The table is consulted again by type because the queue row brings only the id, the code and
    // the company. False reports that the copy was not made, also when the document is gone or a
    // database error ends the guarded block.
    const Clase *k = clase(tipo);
    if (!k) return false;
    return FbConnection::guarded([&] {
        const std::optional<Cabeza> c = lea_cabeza(*k, f.id);
        if (!c) {
            dialogs().info(QStringLiteral("No se encuentra el documento ") + f.codigo);
            return false;
        }
        if (f.cia == QLatin1String("INV")) {
            const TReplica::MapaDocumento m = TReplicaCompra::mapa_inventario(tipo);
            return TReplica::copie_conectado(m, tipo, f.id, valores_inventario(*k, m, f.id, *c), true) != TReplica::Copia::Fallo;
        }
        // The copy takes the destination prefix configured for the row's company; if that company
        // is no longer listed for the prefix, the document's own prefix is used.
        QString destino = c->prefijo;
        for (const TReplica::CompaniaCompras &p : TReplica::companias_compras(c->prefijo))
            if (p.codigo == f.cia) destino = p.prefijo_destino;
        return TReplica::copie_a_compania(TReplicaCompra::mapa_compras(tipo), f.id, k->columna_numero(), c->numero, destino) !=
               TReplica::Copia::Fallo;
    }).value_or(false);
}

// The constant exists for its initializer, which registers the retries before any function here is
// called. Each handler captures the type by value, since the loop variable is gone by the time it
// runs.
[[maybe_unused]] const bool reintentos = [] {
    for (const int tipo : {21, 24, 22, 52, 51}) {
        const Clase *k = clase(tipo);
        for (const QString &letra : {k->cola_inventario, k->cola_compras})
            if (!letra.isEmpty())
                TReplica::registre_reintento(letra, tipo, [tipo](const TReplica::FilaCola &f) { return reenvie(tipo, f); });
    }
    return true;
}();

} // namespace

bool TReplicaCompra::replicar_inventario()
{
    return fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                              QStringLiteral("REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS")) == QLatin1String("SI");
}

// Starts from TReplica's exit map for a return and its entry map otherwise, then replaces the
// origin with the columns of the purchase document. A kind with no stock copy gets an empty map.
TReplica::MapaDocumento TReplicaCompra::mapa_inventario(int tipo)
{
    const Clase *k = clase(tipo);
    if (!k || k->cola_inventario.isEmpty()) return {};
    const bool salida = tipo == 24;
    TReplica::MapaDocumento m = salida ? TReplica::mapa_salida(tipo) : TReplica::mapa_entrada(tipo);
    const auto e = [&](const char *s) { return k->raiz + QLatin1Char('_') + QLatin1String(s); };
    const auto d = [&](const char *s) { return k->raiz_detalle + QLatin1Char('_') + QLatin1String(s); };
    TReplica::MapaDocumento::Origen o;
    o.encabezado = k->encabezado;
    o.detalle = k->detalle;
    o.col_id = e("ID");
    o.col_item = d("ITEM");
    // The supplier's name is set by the values; its column reads the NIT meanwhile.
    o.columnas_encabezado = {QStringLiteral("PREF_PRE"), QStringLiteral("BODE_COD"), e("NUMERO"), e("FECHA"),   e("IMPTOS"),
                             QStringLiteral("TERC_NIT"), e("OBS"),                   QStringLiteral("TERC_NIT"), e("USUARIO")};
    // These three expressions serve the remission as they stand. The invoice replaces the tax, and
    // the return replaces cost and total.
    QString consumo = d("CONSUMO");
    // Unit cost is the price less the line's discount amount, a null discount counting as zero:
    // 1000 with a discount of 50 gives 950.
    QString costo = d("PRUNIT") + QStringLiteral(" - COALESCE(") + d("DTOMONTO") + QStringLiteral(", 0)");
    QString total = d("TOTAL");
    // A line of 12 units with a tax of 2400 sends 200 per unit; the IIF also avoids dividing by
    // zero.
    if (tipo == 21) {
        // The entry carries the consumption tax per unit; a line of no quantity carries none.
        consumo = QStringLiteral("IIF(COALESCE(%1, 0) = 0, 0, %2 / %1)").arg(d("CANT"), d("CONSUMO"));
    } else if (salida) {
        // The exit goes out at this company's average cost of the unit on the return's date.
        costo = QStringLiteral("COALESCE((SELECT C.COSTO FROM COSTO_PROMEDIO_UNIDAD(%1.ARTI_COD, (SELECT X.%2 FROM %3 X "
                               "WHERE X.%4 = %1.%4), %1.%5) C), 0)")
                    .arg(k->detalle, e("FECHA"), k->encabezado, e("ID"), d("UNIDAD"));
        // The total is recomputed from the same cost expression so that it agrees with the cost
        // sent: 3 units at 1250.50 give 3751.50. The purchase price on the return plays no part.
        total = QStringLiteral("CAST(") + costo + QStringLiteral(" * ") + d("CANT") + QStringLiteral(" AS NUMERIC(15,2))");
    }
    o.columnas_detalle = {d("ITEM"),     QStringLiteral("ARTI_COD"), QStringLiteral("BODE_COD"), d("CANT"), d("UNIDAD"),
                          d("LOTE"),     d("FACTOR"),                d("DESC"),                  d("OBS"),  d("IVAPORC"),
                          d("IVAMONTO"), consumo,                    d("CODBAR"),                costo,     total};
    m.origen = o;
    return m;
}

TReplica::MapaDocumento TReplicaCompra::mapa_compras(int tipo)
{
    const Clase *k = clase(tipo);
    if (!k || k->cola_compras.isEmpty()) return {};
    // Notes have no detail stem, so the line column stays empty instead of becoming a bare
    // "_ITEM".
    const QString linea = k->raiz_detalle.isEmpty() ? QString() : k->raiz_detalle + QStringLiteral("_ITEM");
    return TReplica::mapa_completo(k->encabezado, k->detalle, k->raiz + QStringLiteral("_ID"), linea, k->procedimiento_id);
}

// Checks run from cheap to costly: kind and setting, header, stock movement, then the remote
// connection. An error caught by the guard comes back as Fallo.
TReplicaCompra::Inventario TReplicaCompra::replique_inventario(int tipo, qint64 id)
{
    const Clase *k = clase(tipo);
    if (!k || k->cola_inventario.isEmpty() || !replicar_inventario()) return Inventario::Deshabilitada;
    return FbConnection::guarded([&] {
        const std::optional<Cabeza> c = lea_cabeza(*k, id);
        if (!c) return Inventario::NoEncontrada;
        // An invoice without a movement row has nothing to enter in stock. A missing row reads as
        // an empty string, and a consecutive of 0 is treated the same way.
        if (tipo == 21) {
            const QString mov = fdm->Velmora
                                    .scalar(QStringLiteral("SELECT FIRST 1 MVAR_CONS FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 21 "
                                                           "AND MVAR_IDREF = ?"),
                                            {id})
                                    .toString();
            if (mov.isEmpty() || mov == QLatin1String("0")) return Inventario::SinMovimiento;
        }
        const QString base = TReplica::base_existencias();
        if (base.isEmpty()) return Inventario::Deshabilitada;
        // With no connection the copy is queued under "INV", the mark by which reenvie()
        // recognises a stock copy, and the user is told.
        if (!TReplica::conecte(base)) {
            TReplica::encole(id, c->prefijo + c->numero, QStringLiteral("INV"), k->cola_inventario, base, tipo);
            dialogs().info(QStringLiteral("No se pudo entablar la conexión con ") + base);
            if (tipo == 21) fdm->mostrar_alerta(QStringLiteral("No se pudo abrir la conexión."));
            return Inventario::Encolada;
        }
        const TReplica::MapaDocumento m = mapa_inventario(tipo);
        const TReplica::Copia copia = TReplica::copie_conectado(m, tipo, id, valores_inventario(*k, m, id, *c), true);
        // Disconnects before looking at the outcome, so none of the cases below returns with the
        // replication connection open.
        fdm->ConReplica.disconnect();
        switch (copia) {
        case TReplica::Copia::Escrita: return Inventario::Copiada;
        case TReplica::Copia::Existente:
            if (tipo == 21) fdm->mostrar_alerta(QStringLiteral("Ya se encontro la entrada."));
            return Inventario::Existente;
        // A failed write leaves the switch to be queued below; a written or already existing copy
        // has returned by now and is not queued.
        case TReplica::Copia::Fallo: break;
        }
        // Refused there: the retry sends it once the stock company takes it.
        TReplica::encole(id, c->prefijo + c->numero, QStringLiteral("INV"), k->cola_inventario, base, tipo);
        return Inventario::Fallo;
    }).value_or(Inventario::Fallo);
}

// Returns 0 for a kind without purchase-company copies, for a missing document and after a
// database error, so 0 alone does not tell these apart.
int TReplicaCompra::replique_compras(int tipo, qint64 id)
{
    const Clase *k = clase(tipo);
    if (!k || k->cola_compras.isEmpty()) return 0;
    return FbConnection::guarded([&] {
        const std::optional<Cabeza> c = lea_cabeza(*k, id);
        if (!c) return 0;
        // A debit note's message names the connection's error too.
        return TReplica::replique_compras(mapa_compras(tipo), tipo, id, c->prefijo, k->columna_numero(), c->numero,
                                          k->cola_compras, tipo == 51);
    }).value_or(0);
}
