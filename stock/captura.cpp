/*
 * Holds one inventory document while it is being entered: header, lines and, for kinds that have
 * one, an annex, each in its own client data set, beside the serial rows and the lists of
 * prefixes, warehouses and concepts. The kind's registry row supplies the table and column names,
 * so the same code serves different documents. Everything is loaded through abra_datos, where id 0
 * is the provisional document, -1 gives empty sets and other ids are saved documents. abra() ends
 * in a new or a recovered document, which asigne and the line methods then change. The counters
 * carry the highest item numbers in use.
 */
#include "stock/captura.h"

#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/lineas.h"

#include <algorithm>

namespace {
// Reads the whole result into maps keyed by column name, so the rows outlive the query. Null
// columns are entered like the others; a caller that needs them absent must remove them, as abra()
// does with serials.
QList<QVariantMap> filas(const QString &sql, const QVariantList &params)
{
    FbQuery q(fdm->Velmora);
    q.prepare(sql);
    q.bindAll(params);
    q.open();
    QList<QVariantMap> r;
    while (q.next()) {
        QVariantMap m;
        for (int c = 0; c < q.columnCount(); ++c) m.insert(q.column(c).name, q.value(c));
        r << m;
    }
    return r;
}
} // namespace

// m_def has to be declared before m_documento in the class, because the second initialiser reads
// m_def.tipo. The registry row is kept by address and must outlive this object.
TCapturaDocumento::TCapturaDocumento(Definicion definicion)
    : m_def(std::move(definicion)), m_documento(&TfdmInv::descripcion(m_def.tipo))
{
}

// Prepares the sets on the first call, then closes them and reopens them with the given id. What
// they held is lost, so a caller must copy beforehand the rows it wants to keep.
void TCapturaDocumento::abra_datos(int id)
{
    const DocumentoInventario &d = *m_documento;
    // Commands, links and working fields depend on the kind and not on the id, so they are set
    // once; a second pass would add the same calculated fields again.
    if (!m_preparado) {
        cabecera.setConnection(&fdm->Velmora);
        detalle.setConnection(&fdm->Velmora);
        cabecera.setObjectName(QStringLiteral("T") + d.encabezado);
        detalle.setObjectName(QStringLiteral("T") + d.detalle);
        cabecera.setUpdateTable(d.encabezado);
        detalle.setUpdateTable(d.detalle);
        cabecera.setCommandText(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.encabezado, d.columna_id));
        // Voided lines are filtered out only if the definition asks for it, the kind names a void
        // column and the table really has that column.
        const bool vigentes = m_def.solo_lineas_vigentes && !d.lineas.anulado.isEmpty() &&
                              fdm->Velmora.columns(d.detalle).contains(d.lineas.anulado, Qt::CaseInsensitive);
        // With the filter on, the cost change would read: SELECT * FROM CAMBIO_COSTOS_DET WHERE
        // CACO_ID = ? AND COALESCE(CACD_ANULADO, 'N') = 'N' ORDER BY CACO_ITEM. A null mark counts
        // as not voided.
        detalle.setCommandText(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?%4 ORDER BY %3")
                                   .arg(d.detalle, d.columna_id, d.lineas.item,
                                        vigentes ? QStringLiteral(" AND COALESCE(%1, 'N') = 'N'").arg(d.lineas.anulado)
                                                 : QString()));
        cabecera.addDetail(&detalle, {d.columna_id}, {d.columna_id});
        if (!d.anexo.isEmpty()) {
            anexo.setConnection(&fdm->Velmora);
            anexo.setObjectName(QStringLiteral("T") + d.anexo);
            anexo.setUpdateTable(d.anexo);
            anexo.setCommandText(
                QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3").arg(d.anexo, d.columna_id, d.columna_item_anexo));
            cabecera.addDetail(&anexo, {d.columna_id}, {d.columna_id});
        }
        // Values the engines keep that the kind's tables do not hold get working fields.
        const QStringList cc = fdm->Velmora.columns(d.encabezado);
        QStringList propios{QStringLiteral("TIDO_COD"), d.prefijo(), QStringLiteral("NUMOK"), d.columna_id,
                            d.columna_numero, d.columna_fecha, d.columna_bodega, d.columna_imptos, d.columna_nit,
                            d.columna_nomterc, d.columna_usuario, d.columna_orden};
        propios << d.valores_nuevos.keys();
        // Remembers the fields already added, since a name can come twice: NUMOK is in the fixed
        // list and also among the new values of the cost change. Empty names stand for columns the
        // kind lacks and are skipped.
        QStringList hechos;
        for (const QString &n : std::as_const(propios))
            if (!n.isEmpty() && !cc.contains(n, Qt::CaseInsensitive) && !hechos.contains(n)) {
                // Only the date column gets a date type; the other working fields of the header
                // are text.
                cabecera.addCalculatedField(n, n == d.columna_fecha ? QMetaType::QDate : QMetaType::QString);
                hechos << n;
            }
        // The names are taken from the line engine's own col rather than from d.lineas, so the
        // working fields match what that engine reads and writes.
        const ColumnasLinea c = TLineasDocumento(d.lineas, {}).col;
        const QStringList cl = fdm->Velmora.columns(d.detalle);
        const QStringList numeros{c.cantidad, c.factor, c.costo, c.costo_niif, c.costo_neg, c.descuento, c.iva_porc,
                                  c.iva_monto, c.consumo, c.total, c.total_niif};
        const QStringList textos{c.codbar, c.articulo, c.descripcion, c.bodega, c.unidad, c.lote, c.stand, c.obs, c.anulado,
                                 c.transmit};
        for (const QString &n : numeros)
            if (!cl.contains(n, Qt::CaseInsensitive)) detalle.addCalculatedField(n, QMetaType::Double);
        for (const QString &n : textos)
            if (!cl.contains(n, Qt::CaseInsensitive)) detalle.addCalculatedField(n, QMetaType::QString);
        if (!cl.contains(c.vence, Qt::CaseInsensitive)) detalle.addCalculatedField(c.vence, QMetaType::QDate);
        // These names are added without looking at the table, so a kind must list here only fields
        // that its detail table does not have.
        for (const QString &n : d.calculados_detalle) detalle.addCalculatedField(n, QMetaType::Double);
        for (const QString &n : d.textos_detalle) detalle.addCalculatedField(n, QMetaType::QString);
        if (!cl.contains(c.item, Qt::CaseInsensitive)) detalle.addCalculatedField(c.item, QMetaType::Int);
        m_preparado = true;
    }
    cabecera.close();
    detalle.close();
    anexo.close();
    // Header, lines and annex are all opened with the same id.
    cabecera.setParams({id});
    detalle.setParams({id});
    cabecera.open();
    cabecera.fetchAll();
    detalle.open();
    detalle.fetchAll();
    if (!d.anexo.isEmpty()) {
        anexo.setParams({id});
        anexo.open();
        anexo.fetchAll();
    }
    // The line and header checks are the engines'; the database refuses what they let through.
    for (ClientDataSet *ds : {&cabecera, &detalle, &anexo})
        for (int i = 0; i < ds->fieldCount(); ++i) ds->field(i).required = false;
}

// Null values are left out, so a missing key means null. Rows are read by index, without moving
// the current record.
QList<QVariantMap> TCapturaDocumento::filas_anexo() const
{
    QList<QVariantMap> r;
    if (!anexo.active()) return r;
    for (int f = 0; f < anexo.recordCount(); ++f) {
        QVariantMap m;
        for (int i = 0; i < anexo.fieldCount(); ++i) {
            const QVariant v = anexo.storedValue(f, i);
            if (v.isValid() && !v.isNull()) m.insert(anexo.field(i).name, v);
        }
        r << m;
    }
    return r;
}

// abra_datos opens the annex only for kinds that name one; for the others this call does nothing.
// Unlike agregue_linea, it does not open the sets by itself.
void TCapturaDocumento::agregue_anexo(const QVariantMap &fila)
{
    if (!anexo.active()) return;
    anexo.append();
    copie(anexo, fila);
    anexo.post();
}

// The map includes the working fields and omits nulls, which lets copie rebuild the same header in
// an emptied set. Without an open header row the map is empty.
QVariantMap TCapturaDocumento::encabezado() const
{
    QVariantMap m;
    if (!cabecera.active() || cabecera.isEmpty()) return m;
    for (int i = 0; i < cabecera.fieldCount(); ++i) {
        const QVariant v = cabecera.value(i);
        if (v.isValid() && !v.isNull()) m.insert(cabecera.field(i).name, v);
    }
    return m;
}

// A closed or empty header and an unknown field all give an invalid value, which callers read as
// an empty text.
QVariant TCapturaDocumento::valor(const QString &campo) const
{
    if (!cabecera.active() || cabecera.isEmpty()) return {};
    const int i = cabecera.fieldIndex(campo);
    return i < 0 ? QVariant() : cabecera.value(i);
}

// An empty name means that the kind has no such column, so shared code such as active() can assign
// a third party without asking first. The value is posted at once, and valor() sees it from then
// on.
void TCapturaDocumento::asigne(const QString &campo, const QVariant &valor)
{
    if (campo.isEmpty()) return;
    if (!cabecera.active()) abra_datos(-1);
    // If the header cannot be put into edit mode, the value is dropped without a message.
    if (!cabecera.edit()) return;
    cabecera.setValue(campo, valor);
    cabecera.post();
}

// Rows count from 0, and an index outside the lines gives an empty map. As in the header, a
// missing key stands for null.
QVariantMap TCapturaDocumento::linea(int fila) const
{
    QVariantMap m;
    if (fila < 0 || fila >= num_lineas()) return m;
    for (int i = 0; i < detalle.fieldCount(); ++i) {
        const QVariant v = detalle.storedValue(fila, i);
        if (v.isValid() && !v.isNull()) m.insert(detalle.field(i).name, v);
    }
    return m;
}

QList<QVariantMap> TCapturaDocumento::lineas() const
{
    QList<QVariantMap> r;
    r.reserve(num_lineas());
    for (int i = 0; i < num_lineas(); ++i) r << linea(i);
    return r;
}

// Walks the fields of the set, not the keys of the map: a field without a key is cleared, and a
// key without a field is ignored. Callers therefore pass complete rows.
void TCapturaDocumento::copie(ClientDataSet &ds, const QVariantMap &valores)
{
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const QVariant v = valores.value(ds.field(i).name);
        // Only fields that change are written. The second test tells an absent value from a
        // present one even where the comparison finds them equal.
        if (v != ds.value(i) || v.isValid() != ds.value(i).isValid()) ds.setValue(i, v);
    }
}

// Neither numbers the line nor moves contador_lineas; the caller does both, as abra() does when it
// brings back the provisional lines.
void TCapturaDocumento::agregue_linea(const QVariantMap &l)
{
    if (!detalle.active()) abra_datos(-1);
    detalle.append();
    copie(detalle, l);
    detalle.post();
}

void TCapturaDocumento::escriba_linea(int fila, const QVariantMap &l)
{
    if (fila < 0 || fila >= num_lineas()) return;
    detalle.setRecNo(fila);
    detalle.edit();
    copie(detalle, l);
    detalle.post();
}

// An edit in progress is given up before moving to the row. The remaining lines keep their item
// numbers and the counter does not go back, so removing item 2 of 3 leaves 1 and 3.
void TCapturaDocumento::elimine_linea(int fila)
{
    if (fila < 0 || fila >= num_lineas()) return;
    detalle.cancel();
    detalle.setRecNo(fila);
    detalle.remove();
}

// Removes the first row again and again, because the next one moves into its place after each
// removal.
void TCapturaDocumento::elimine_lineas()
{
    if (!detalle.active()) return;
    detalle.cancel();
    while (detalle.recordCount() > 0) {
        detalle.setRecNo(0);
        // A refused removal ends the loop, which would otherwise never finish.
        if (!detalle.remove()) break;
    }
}

// Branch 0 sees the active prefixes of every branch; another one, say 3, sees its own and those
// stored under branch 0. The order matters, since abra() gives a new document the first of the
// list.
void TCapturaDocumento::lea_prefijos()
{
    QString sql = QStringLiteral("SELECT * FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_ACTIVO = 'S'");
    QVariantList p{m_def.tipo};
    if (fdm->sucursal != 0) {
        sql += QStringLiteral(" AND (SUCU_ID = ? OR SUCU_ID = 0)");
        p << fdm->sucursal;
    }
    prefijos = filas(sql + QStringLiteral(" ORDER BY PREF_PRE"), p);
}

// Filters by branch in the same way as the prefixes. The default is the first warehouse marked 'S'
// in code order, otherwise the first of the list, and empty when there is none.
void TCapturaDocumento::lea_bodegas()
{
    QString sql = QStringLiteral("SELECT * FROM BODEGA WHERE BODE_ACTIVA = 'S'");
    QVariantList p;
    if (fdm->sucursal != 0) {
        sql += QStringLiteral(" AND (SUCU_ID = ? OR SUCU_ID = 0)");
        p << fdm->sucursal;
    }
    bodegas = filas(sql + QStringLiteral(" ORDER BY BODE_COD"), p);
    m_bodegaPredet.clear();
    for (const QVariantMap &b : bodegas)
        if (b.value(QStringLiteral("BODE_PREDET")).toString() == QLatin1String("S")) {
            m_bodegaPredet = b.value(QStringLiteral("BODE_COD")).toString();
            break;
        }
    if (m_bodegaPredet.isEmpty() && !bodegas.isEmpty()) m_bodegaPredet = bodegas.first().value(QStringLiteral("BODE_COD")).toString();
}

void TCapturaDocumento::lea_conceptos()
{
    conceptos.clear();
    for (const QVariantMap &c : filas(QStringLiteral("SELECT COFR_DESC FROM CONCEPTOS_FRECUENTES WHERE TIDO_COD = ? "
                                                     "ORDER BY COFR_ITEM"),
                                      {m_def.tipo}))
        conceptos << c.value(QStringLiteral("COFR_DESC")).toString();
}

void TCapturaDocumento::refresque_listas()
{
    lea_bodegas();
    lea_prefijos();
    lea_conceptos();
}

// Takes over a third party picked elsewhere through fdmter. The selection is cleared once used, so
// the next activation does not put it over one typed in the meantime.
void TCapturaDocumento::active()
{
    refresque_listas();
    if (fdmter && !fdmter->nombre_seleccionado.isEmpty()) {
        asigne(m_documento->columna_nomterc, fdmter->nombre_seleccionado);
        asigne(m_documento->columna_nit, fdmter->nit_seleccionado);
        fdmter->nombre_seleccionado.clear();
        fdmter->nit_seleccionado.clear();
    }
}

bool TCapturaDocumento::entra(const QVariantMap &serial) const
{
    // A document whose serials go both ways (a product in, its components out) marks each row.
    const QVariant e = serial.value(QStringLiteral("SEDO_ENTRADA"));
    // A mark on the row wins: 'S' enters and another value leaves. Without a mark, the direction
    // of the kind decides.
    return e.isValid() ? e.toString() == QLatin1String("S") : documento().seriales_entran;
}

// valide_serial answers with a message, empty when the serial is accepted. A refusal also empties
// the row, so the serial it held before is gone as well.
bool TCapturaDocumento::asigne_serial(int fila, const QString &texto)
{
    if (fila < 0 || fila >= seriales.size()) return false;
    QVariantMap &s = seriales[fila];
    const QString serial = texto.trimmed();
    const QString msg = TLineasDocumento::valide_serial(seriales, fila, s.value(QStringLiteral("SEDO_ARTICULO")).toString(),
                                                        s.value(QStringLiteral("SEDO_BOD")).toString(), serial,
                                                        entra(s));
    if (!msg.isEmpty()) {
        dialogs().message(DialogService::Information, msg);
        s.insert(QStringLiteral("SEDO_SERIAL"), QString());
        return false;
    }
    s.insert(QStringLiteral("SEDO_SERIAL"), serial);
    return true;
}

// Checks the listed rows in order and stops at the first that fails, so the user sees one message
// at a time. If row 1 of 0, 1, 2 is blank, row 2 is not looked at. Indexes outside the list are
// skipped and do not fail the check.
bool TCapturaDocumento::revise_seriales(const QList<int> &filas)
{
    for (int k : filas) {
        if (k < 0 || k >= seriales.size()) continue;
        QVariantMap &s = seriales[k];
        const QString serial = s.value(QStringLiteral("SEDO_SERIAL")).toString().trimmed();
        QString msg = serial.isEmpty() ? QStringLiteral("Debe indicar el serial para el artículo.")
                                       : TLineasDocumento::valide_serial(seriales, k, s.value(QStringLiteral("SEDO_ARTICULO")).toString(),
                                                                         s.value(QStringLiteral("SEDO_BOD")).toString(), serial,
                                                                         entra(s));
        if (msg.isEmpty()) continue;
        dialogs().message(DialogService::Information, msg);
        if (!serial.isEmpty()) s.insert(QStringLiteral("SEDO_SERIAL"), QString());
        return false;
    }
    return true;
}

// Looks only in the loaded list, so an inactive warehouse or one of another branch counts as
// missing. lea_bodegas must have run before.
bool TCapturaDocumento::existe_bodega(const QString &codigo) const
{
    for (const QVariantMap &b : bodegas)
        if (b.value(QStringLiteral("BODE_COD")).toString() == codigo) return true;
    return false;
}

// The pointer leads into prefijos and is no longer valid once lea_prefijos fills the list again.
// It is null when the prefix is not listed.
const QVariantMap *TCapturaDocumento::prefijo(const QString &p) const
{
    for (const QVariantMap &m : prefijos)
        if (m.value(QStringLiteral("PREF_PRE")).toString() == p) return &m;
    return nullptr;
}

// Loads the provisional document, if there is one, and lets the user discard it or take it up;
// otherwise starts a new one. Warehouses are read first because nuevo() needs the default one. The
// result is false only when no prefix is available.
bool TCapturaDocumento::abra()
{
    lea_bodegas();
    m_recuperado = false;
    abra_datos(0);
    bool nueva = true;
    if (!cabecera.isEmpty()) {
        const int r = dialogs().ask(DialogService::Question, m_def.pregunta_recuperacion,
                                    DialogService::Abort | DialogService::Retry, DialogService::Retry);
        if (r == DialogService::Abort) {
            // Lines first, then the header they hang from.
            FbTransaction t(fdm->Velmora);
            if (!m_documento->anexo.isEmpty())
                fdm->Velmora.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(m_documento->anexo, m_documento->columna_id));
            fdm->Velmora.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(m_documento->detalle, m_documento->columna_id));
            fdm->Velmora.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(m_documento->encabezado, m_documento->columna_id));

            // Serial rows left by the abandoned document go with it.
            fdm->Velmora.execute(QStringLiteral("DELETE FROM SERIALES_DOCUMENTO WHERE TIDO_COD = ? AND SEDO_IDDOC = 0"),
                                 {m_def.tipo});
            t.commit();
        } else {
            // The provisional rows are taken as a new document: the save writes it under its id
            // and removes them in the same transaction.
            const QVariantMap previa = encabezado();
            const QList<QVariantMap> previas = lineas();
            const QList<QVariantMap> anexas = filas_anexo();
            // The three copies above must be taken before this call, which empties the sets. The
            // rows are then appended again as new ones.
            abra_datos(-1);
            cabecera.append();
            copie(cabecera, previa);
            cabecera.post();
            contador_lineas = 0;
            for (const QVariantMap &l : previas) {
                agregue_linea(l);
                // Ends at the highest item, not at the number of lines: items 1, 2 and 5 leave the
                // counter at 5, so a number taken from it does not repeat one in use.
                contador_lineas = std::max(contador_lineas, l.value(m_documento->lineas.item).toInt());
            }
            contador_anexo = 0;
            for (const QVariantMap &a : anexas) {
                agregue_anexo(a);
                contador_anexo = std::max(contador_anexo, a.value(m_documento->columna_item_anexo).toInt());
            }
            // Its serial rows come back with it: the save replaces the provisional ones by these.
            seriales.clear();
            if (m_documento->lotes_seriales)
                for (QVariantMap s : filas(QStringLiteral("SELECT * FROM SERIALES_DOCUMENTO WHERE TIDO_COD = ? AND "
                                                          "SEDO_IDDOC = 0 ORDER BY SEDO_ITEM, SEDO_CONS"),
                                           {m_def.tipo})) {
                    // Nulls are erased because a null SEDO_ENTRADA can still be a valid variant,
                    // which entra() would read as a serial going out instead of using the
                    // direction of the kind.
                    for (auto it = s.begin(); it != s.end();)
                        it = it.value().isNull() ? s.erase(it) : std::next(it);
                    seriales << s;
                }
            m_recuperado = true;
            nueva = false;
        }
    }
    // Also reached after the user discards the provisional document. The header must exist before
    // the prefix is applied, since aplique_prefijo writes into it.
    if (nueva) nuevo();
    lea_prefijos();
    if (prefijos.isEmpty()) {
        dialogs().message(DialogService::Information, QStringLiteral("Debe crear antes un prefijo válido para el documento."));
        return false;
    }
    const QString actual = valor(m_documento->prefijo()).toString();
    // A recovered document keeps its prefix, number and tax mark while its prefix is still listed.
    // If not, the first prefix is applied and brings its own number and tax mark.
    if (nueva || !prefijo(actual)) aplique_prefijo(prefijos.first().value(QStringLiteral("PREF_PRE")).toString());
    lea_conceptos();
    return true;
}

// Opens a saved document without applying a prefix, so its number and tax mark stay as stored. The
// result is false for id 0 and for an id without a header.
bool TCapturaDocumento::abra_guardado(qint64 id)
{
    refresque_listas();
    abra_datos(int(id));
    m_recuperado = false;
    revalidar = false;
    contador_lineas = 0;
    for (const QVariantMap &l : lineas()) contador_lineas = std::max(contador_lineas, l.value(m_documento->lineas.item).toInt());
    cuente_lineas_guardadas(id);
    contador_anexo = 0;
    for (const QVariantMap &a : filas_anexo())
        contador_anexo = std::max(contador_anexo, a.value(m_documento->columna_item_anexo).toInt());
    return id != 0 && !cabecera.isEmpty();
}

void TCapturaDocumento::cuente_lineas_guardadas(qint64 id)
{
    // Lines left unread still hold their numbers.
    if (!m_def.solo_lineas_vigentes || id == 0) return;
    const QVariant max = fdm->Velmora.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                                                 .arg(m_documento->lineas.item, m_documento->detalle, m_documento->columna_id),
                                             {id});
    // With items 1 to 4 of which 4 is voided and not loaded, the lines give 3 and the table gives
    // 4; the counter ends at 4, so the next line does not reuse that number. A null maximum counts
    // as 0.
    contador_lineas = std::max(contador_lineas, max.toInt());
}

void TCapturaDocumento::nuevo()
{
    // No document has id -1: the header and lines open empty.
    abra_datos(-1);
    QVariantMap v = m_documento->valores_nuevos;
    // These entries come after the values of the kind and replace any with the same key. Id 0
    // marks the document as provisional until it is saved.
    v.insert(m_documento->columna_id, 0);
    v.insert(QStringLiteral("TIDO_COD"), m_def.tipo);
    v.insert(m_documento->columna_fecha, fdm->hoy());
    // For a kind without a warehouse column the key is empty, and copie passes over it because no
    // field has that name.
    v.insert(m_documento->columna_bodega, m_bodegaPredet);
    v.insert(QStringLiteral("NUMOK"), QStringLiteral("N"));
    if (!m_documento->columna_usuario.isEmpty()) v.insert(m_documento->columna_usuario, fdm->usuario);
    cabecera.append();
    copie(cabecera, v);
    cabecera.post();
    contador_lineas = 0;
    contador_anexo = 0;
    m_recuperado = false;
    revalidar = false;
}

// The prefix is written to the header even if it is not in the list, but then the number, the tax
// mark and the read-only flag keep their former values.
void TCapturaDocumento::aplique_prefijo(const QString &p)
{
    asigne(m_documento->prefijo(), p);
    const QVariantMap *m = prefijo(p);
    if (!m) return;
    asigne(m_documento->columna_numero, fdm->complete_numero(m->value(QStringLiteral("PREF_ACTUAL")).toString()));
    asigne(m_documento->columna_imptos, m->value(QStringLiteral("PREF_IVAINC")).toString());
    m_numeroSoloLectura = m->value(QStringLiteral("PREF_AUTO")).toString() == QLatin1String("S");
    if (!m_documento->contabil_local.isEmpty()) fdminv->abre_interfaz(m_def.tipo, p, false);
}

// Completes, checks and stores a typed number. The result is false only when valide_numero refuses
// it; the header then gets the proposal or an empty number, as the definition says.
bool TCapturaDocumento::cambie_numero(const QString &texto)
{
    // Numbers of one to five characters are completed and go through the method again. This relies
    // on complete_numero returning more than five characters; otherwise the call would repeat
    // without end.
    if (texto.size() <= 5 && !texto.isEmpty()) {
        asigne(m_documento->columna_numero, Tfdm::complete_numero(texto));
        return cambie_numero(Tfdm::complete_numero(texto));
    }
    const QString pref = valor(m_documento->prefijo()).toString();
    const QVariantMap *m = prefijo(pref);
    // The proposal is the prefix's current number, or empty when the header's prefix is not in the
    // list.
    const QString propuesto = m ? Tfdm::complete_numero(m->value(QStringLiteral("PREF_ACTUAL")).toString()) : QString();
    QString campo = texto;
    if (!fdm->valide_numero(m_def.tipo, pref, propuesto, campo)) {
        asigne(m_documento->columna_numero, m_def.rechazo_devuelve_propuesto ? propuesto : QString());
        return false;
    }
    const QString id = fdm->id_documento_encontrado(m_def.tipo);
    if (!id.isEmpty()) {
        // The user chose to consult the saved document: the number goes back to the proposal.
        if (consultar) consultar(id);
        asigne(m_documento->columna_numero, propuesto);
        return true;
    }
    asigne(m_documento->columna_numero, campo);
    return true;
}

void TCapturaDocumento::cambie_fecha(QDate fecha)
{
    fdm->valide_fecha(fecha);
    asigne(m_documento->columna_fecha, fecha);
}

// The NIT is stored before it is looked up, so an unknown one stays in the header after the
// message, together with the name that was there. Clearing the NIT does not clear the name either.
void TCapturaDocumento::cambie_nit(const QString &nit)
{
    asigne(m_documento->columna_nit, nit);
    if (nit.isEmpty()) return;
    const QString nombre = fdmter->nom_tercero(nit);
    if (nombre.isEmpty())
        dialogs().message(DialogService::Information,
                          QStringLiteral("El NIT indicado ") + nit + QStringLiteral(" no está registrado como tercero."));
    else
        asigne(m_documento->columna_nomterc, nombre);
}

// The check supplied by the form runs first and can stop the rest. A third party is then required
// only if the definition gives a key of exactly three parts and its setting reads "SI".
bool TCapturaDocumento::valide_encabezado()
{
    if (revise_encabezado && !revise_encabezado()) return false;
    const QStringList &k = m_def.clave_tercero_obligatorio;
    if (k.size() == 3 && fdm->configuracion(k[0], k[1], k[2]) == QLatin1String("SI") &&
        valor(m_documento->columna_nit).toString().trimmed().isEmpty()) {
        dialogs().message(DialogService::Information, QStringLiteral("Debe indicar un tercero para el movmiiento."));
        return false;
    }
    return true;
}

// From the lines, leaving depends only on whether a line is being edited, and nothing is asked.
// From the header, the user must confirm once there are lines to lose; header data alone is
// dropped without a question.
bool TCapturaDocumento::puede_salir(bool en_lineas, bool linea_en_edicion)
{
    if (en_lineas) return !linea_en_edicion;
    if (num_lineas() == 0) return true;
    return dialogs().yesNo(QStringLiteral("Si cancela ahora perderá los datos no grabados, continuar?"), false);
}
