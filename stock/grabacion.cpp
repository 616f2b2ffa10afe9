/*
 * Saves a captured document and then carries it through its copies, its posting and its print.
 * grabe runs the whole sequence: it merges repeated lines where that is switched on, checks the
 * document, gives it an id and has escriba write it in one transaction, which is tried again on a
 * lock conflict. What follows the commit works on a document that already stands. The steps share
 * prefix, number, id, interface and pending posting as members, filled by grabe and the write
 * before the later steps read them.
 */
#include "stock/grabacion.h"

#include "catalog/dmart.h"
#include "catalog/replica.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/lineas.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace {
// Keys of a serial's row: the document, the line it belongs to and its place within that line.
// consolide rewrites the last two, grabe the first.
const QString kSedoIdDoc = QStringLiteral("SEDO_IDDOC");
const QString kSedoItem = QStringLiteral("SEDO_ITEM");
const QString kSedoCons = QStringLiteral("SEDO_CONS");

QString txt(const QVariantMap &m, const QString &c) { return m.value(c).toString(); }

// INSERT of the map's values for the table's own columns (others are the engine's working fields).
void inserte(FbConnection &c, const QString &tabla, const QStringList &columnas, const QVariantMap &fila)
{
    QVariantMap propios;
    for (const QString &k : columnas)
        if (fila.contains(k)) propios.insert(k, fila.value(k));
    c.insert(tabla, propios);
}
} // namespace

TGrabacionDocumento::TGrabacionDocumento(TCapturaDocumento &documento, TLineasDocumento &reglas, Variante variante)
    : m_doc(documento), m_reglas(reglas), m_var(std::move(variante))
{
    if (m_var.tipo == 0) m_var.tipo = m_doc.definicion().tipo;
}

TGrabacionDocumento::TGrabacionDocumento(TCapturaDocumento &documento, TLineasDocumento &reglas)
    : TGrabacionDocumento(documento, reglas, Variante())
{
}

TGrabacionDocumento::~TGrabacionDocumento() = default;

const DocumentoInventario &TGrabacionDocumento::documento() const
{
    return m_doc.documento();
}

// The cache is shared by all savers and lasts until the program ends, so a column added meanwhile
// is not noticed. An empty answer is not kept, and the next call asks again.
QStringList TGrabacionDocumento::columnas(const QString &tabla)
{
    static QHash<QString, QStringList> cache;
    auto it = cache.find(tabla);
    if (it != cache.end()) return *it;
    const QStringList r = fdm->Velmora.columns(tabla);
    if (!r.isEmpty()) cache.insert(tabla, r);
    return r;
}

// Two lines merge when article and warehouse agree, and also the lot when ARTI_EXIST is L. The
// separator 0x1F keeps the parts apart: article A1 in warehouse 2 and article A in warehouse 12
// would both read A12 without it.
QString TGrabacionDocumento::clave_linea(const QVariantMap &l, QString *clase) const
{
    const QString articulo = txt(l, m_reglas.col.articulo);
    const QString c = fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_EXIST FROM ARTICULO WHERE ARTI_COD = ?"), {articulo})
                          .toString();
    if (clase) *clase = c;
    QString k = articulo + QChar(0x1f) + txt(l, m_reglas.col.bodega);
    if (c == QLatin1String("L")) k += QChar(0x1f) + txt(l, m_reglas.col.lote);
    return k;
}

// Folds lines with the same clave_linea into the one with the lowest item number. The pass over
// the lines only gathers totals; after it the serials are moved, then each merged line gets its
// base-unit quantity and average cost, and at last the document's lines are replaced.
void TGrabacionDocumento::consolide()
{
    const ColumnasLinea &col = m_reglas.col;
    QList<QVariantMap> lineas = m_doc.lineas();
    std::stable_sort(lineas.begin(), lineas.end(), [&](const QVariantMap &a, const QVariantMap &b) {
        return a.value(col.item).toInt() < b.value(col.item).toInt();
    });
    struct Fila
    {
        int indice = 0;       // the kept line
        double cant = 0;      // base units
        double valor = 0, valor_niif = 0; // cost × quantity of the merged lines
        int repetidas = 0;
    };
    QHash<QString, Fila> tabla;
    QList<QString> orden;
    QHash<int, int> destino; // item of a removed line -> item of the line it went into
    QList<QVariantMap> quedan;
    for (const QVariantMap &l : lineas) {
        // Cost is per captured unit, so the value is quantity times cost without the factor, while
        // the quantity itself is brought to base units with it.
        const double q = l.value(col.cantidad).toDouble();
        const double f = l.contains(col.factor) ? l.value(col.factor).toDouble() : 1.0;
        const QString k = clave_linea(l);
        auto it = tabla.find(k);
        if (it == tabla.end()) {
            tabla.insert(k, Fila{int(quedan.size()), q * f, q * l.value(col.costo).toDouble(),
                                 q * l.value(col.costo_niif).toDouble(), 0});
            orden << k;
            quedan << l;
        } else {
            it->cant += q * f;
            it->valor += q * l.value(col.costo).toDouble();
            it->valor_niif += q * l.value(col.costo_niif).toDouble();
            ++it->repetidas;
            destino.insert(l.value(col.item).toInt(), quedan[it->indice].value(col.item).toInt());
        }
    }
    // Without a repeated key the document stays exactly as captured, units included.
    if (destino.isEmpty()) return;

    // Serials of a removed line follow it into the kept one, after the kept line's own.
    QHash<int, int> ultimo;
    // The highest position in each kept line must be known before a serial moves. A kept line with
    // positions 1 to 3 gives the incoming serials 4, 5 and so on; one with none starts them at 1.
    for (const QVariantMap &s : m_doc.seriales)
        if (!destino.contains(s.value(kSedoItem).toInt()))
            ultimo[s.value(kSedoItem).toInt()] = std::max(ultimo.value(s.value(kSedoItem).toInt()), s.value(kSedoCons).toInt());
    for (QVariantMap &s : m_doc.seriales) {
        const int item = s.value(kSedoItem).toInt();
        if (!destino.contains(item)) continue;
        const int nuevo = destino.value(item);
        s.insert(kSedoItem, nuevo);
        s.insert(kSedoCons, ++ultimo[nuevo]);
    }

    const QDate fecha = m_doc.valor(m_doc.documento().columna_fecha).toDate();
    const bool imptos = m_doc.valor(m_doc.documento().columna_imptos).toString() == QLatin1String("S");
    for (const QString &k : orden) {
        const Fila &w = tabla.value(k);
        if (w.repetidas == 0) continue;
        QVariantMap &l = quedan[w.indice];
        const QString articulo = txt(l, col.articulo);
        const QVariantList a = fdm->Velmora.selectRow(
            QStringLiteral("SELECT ARTI_EXIST, ARTI_UNIDAD, ARTI_DECIMALES FROM ARTICULO WHERE ARTI_COD = ?"), {articulo});
        l.insert(col.cantidad, w.cant);
        l.insert(col.unidad, a.value(1).toString());
        l.insert(col.factor, 1.0);
        // The unit step sets factor and taxes of the main unit; the merged lines keep the value
        // they were captured with, as a cost per base unit.
        m_reglas.paso_unidad(l, fecha, imptos, false);
        // 2 boxes of 12 at 120 and 6 units at 11 make 30 units worth 240 + 66 = 306, so the cost
        // becomes 10.2 per unit. A zero total has no average, and the division is skipped.
        if (w.cant != 0) {
            l.insert(col.costo, TfdmArt::fijo4(w.valor / w.cant));
            l.insert(col.costo_niif, TfdmArt::fijo4(w.valor_niif / w.cant));
        }
        m_reglas.paso_cantidad(l, fecha, a.value(2).toString() != QLatin1String("N"));
        // Serials are fitted to the merged quantity only now, when those of the removed lines
        // already carry the kept line's item.
        if (a.value(0).toString() == QLatin1String("S"))
            TLineasDocumento::ajuste_seriales(m_doc.seriales, m_var.tipo, 0, l.value(col.item).toInt(), articulo,
                                              txt(l, col.bodega), l.value(col.cantidad).toDouble(), 1.0,
                                              documento().seriales_entran);
        m_reglas.recalcule(l, documento().importes, imptos);
    }
    // The kept lines in item order take the places of the lines held.
    m_doc.elimine_lineas();
    for (const QVariantMap &l : std::as_const(quedan)) m_doc.agregue_linea(l);
}

// Quantities are added per article and warehouse before they are checked, since lines that draw on
// the same stock have to be judged together: two lines of 6 units are asked about as 12.
bool TGrabacionDocumento::revise_existencias(const QString &bodega)
{
    const ColumnasLinea &c = m_reglas.col;
    const DocumentoInventario &d = documento();
    const QList<QVariantMap> lineas = m_doc.lineas();
    QMap<std::pair<QString, QString>, double> totales; // (article, warehouse), by article code
    for (const QVariantMap &l : lineas) {
        // A missing or zero factor counts as 1: 3 boxes with factor 12 ask for 36 units, 3 with no
        // factor ask for 3.
        const double f = l.value(c.factor).toDouble();
        // A warehouse given by the caller overrides the lines' own; without it the line's counts,
        // and a line with none takes the header's.
        QString b = bodega.isEmpty() ? txt(l, c.bodega) : bodega;
        if (b.isEmpty()) b = m_doc.valor(d.columna_bodega).toString();
        totales[{txt(l, c.articulo), b}] += l.value(c.cantidad).toDouble() * (f == 0 ? 1.0 : f);
    }
    const QDate fecha = m_doc.valor(d.columna_fecha).toDate();
    for (auto it = totales.cbegin(); it != totales.cend(); ++it) {
        const QString &articulo = it.key().first;
        const QString unidad =
            fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = ?"), {articulo}).toString();
        if (fdmart->existencia_insuficiente(articulo, it.key().second, fecha, TfdmArt::fijo4(it.value()), unidad,
                                            fdmart->validar_reservas))
            continue;
        for (int i = 0; i < lineas.size(); ++i)
            if (txt(lineas[i], c.articulo) == articulo) {
                m_doc.fila_senalada = i;
                break;
            }
        return false;
    }
    return true;
}

// Gives true only after a commit. On failure the number returns to what the user saw, while the
// header keeps its id, so the next grabe writes under the same one.
bool TGrabacionDocumento::escriba()
{
    // A conflict with another workstation is tried again with the document held in memory, but
    // the whole save waits no longer than the lock time-out: each try waits only what is left.
    // After that the user is told how long it waited and the window keeps it all.
    constexpr int kIntentos = 3;
    const QString mostrado = m_numero;
    const QString col_numero = documento().columna_numero;
    FbConnection &c = fdm->Velmora;
    const int espera = c.lockTimeout() > 0 ? c.lockTimeout() : FbConnection::lockTimeoutSetting();
    // The connection is shared with the rest of the program and the retries shorten its lock
    // time-out; the destructor puts the old value back however this method ends.
    struct Restaure {
        FbConnection &c;
        int s;
        ~Restaure() { c.setLockTimeout(s); }
    } restaure{c, c.lockTimeout()};
    QElapsedTimer reloj;
    reloj.start();
    const bool escrito = FbConnection::guarded([&] {
        FbConnection::retryOnConflict([&] {
            // A failed write leaves the number the user saw and no number taken.
            struct Devuelva {
                TGrabacionDocumento &g;
                const QString &mostrado;
                const QString &col;
                bool escrito = false;
                ~Devuelva()
                {
                    if (escrito) return;
                    g.m_numero = mostrado;
                    g.m_doc.asigne(col, mostrado);
                    // The pending posting was part of the write that failed, so its record must
                    // not be reported later.
                    g.m_pendiente = {};
                }
            } devuelva{*this, mostrado, col_numero};
            // Declared after devuelva, so it is destroyed first: on an exception the transaction
            // ends before the number is put back.
            FbTransaction t(c);
            escriba_documento();
            t.commit();
            // Only a committed write forgets the change log: a failed one is written again.
            m_doc.cabecera.mergeChangeLog();
            devuelva.escrito = true;
        }, [&](int intento, const DbError &e) {
            // With a wait of 10 seconds, a conflict after 4 leaves 6000 ms and the next try gets a
            // time-out of 6. The division drops fractions and would give 0 below 1000 ms, so no
            // further try is made then.
            const qint64 quedan = espera * 1000 - reloj.elapsed();
            if (intento < kIntentos && quedan >= 1000) {
                c.setLockTimeout(int(quedan / 1000));
                return true;
            }
            if (quedan >= 1000) return false;
            fdm->ManejarError(e.message(),
                              QStringLiteral("Otro usuario está modificando la misma información; se esperó %1 segundos "
                                             "y no se pudo grabar. Intente de nuevo en unos momentos; los datos de la "
                                             "ventana se conservan.")
                                  .arg(espera));
            // The empty text goes with an error already shown; throwing still leaves escrito
            // false, so grabe stops.
            throw AppError(QString()); // told above
        });
    });
    if (!escrito) return false;
    if (m_numero != mostrado)
        dialogs().info(mostrado.trimmed().isEmpty()
                           ? QStringLiteral("El documento se grabó con el número ") + m_numero + QLatin1Char('.')
                           : QStringLiteral("El número ") + mostrado +
                                 QStringLiteral(" ya fue registrado por otro documento. El documento se grabó con el número ") +
                                 m_numero + QLatin1Char('.'));
    return true;
}

// Runs inside escriba's transaction, so an exception at one step undoes the earlier ones. Rows
// that hang from the header are deleted before it, the number is settled before the header is
// written, and the prefix advances last, when m_numero is final.
void TGrabacionDocumento::escriba_documento()
{
    const DocumentoInventario &d = documento();
    FbConnection &c = fdm->Velmora;
    // The provisional rows (id 0) give way to the document under its id.
    c.execute(QStringLiteral("DELETE FROM SERIALES_DOCUMENTO WHERE TIDO_COD = ? AND SEDO_IDDOC = 0"), {m_var.tipo});
    if (!d.anexo.isEmpty()) c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(d.anexo, d.columna_id));
    c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(d.detalle, d.columna_id));
    c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(d.encabezado, d.columna_id));
    asegure_numero();
    // Serials first: the lines' stock rows read them.
    const QStringList cs = columnas(QStringLiteral("SERIALES_DOCUMENTO"));
    for (const QVariantMap &s : m_doc.seriales) inserte(c, QStringLiteral("SERIALES_DOCUMENTO"), cs, s);
    // The header and its lines: their change log, in this transaction.
    m_doc.cabecera.writeUpdates();
    despues_escribir();
    escriba_contabilizacion();
    avance_numero();
}

// A blank number passes only when the prefix has PREF_AUTO = S, because asegure_numero will fill
// it. If the query fails, guarded gives no value and the save stops.
bool TGrabacionDocumento::revise_numero()
{
    if (!m_numero.trimmed().isEmpty()) return true;
    const std::optional<bool> automatico = FbConnection::guarded([&] {
        return fdm->Velmora
                   .scalar(QStringLiteral("SELECT PREF_AUTO FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_PRE = ?"),
                           {m_var.tipo, m_prefijo})
                   .toString() == QLatin1String("S");
    });
    if (!automatico) return false;
    if (*automatico) return true; // the next free number is taken inside the save
    dialogs().info(QStringLiteral("Debe indicar un número de documento."));
    return false;
}

// Keeps the number in the window unless another document of the prefix has it; a document does not
// clash with itself, as its own id is left out of the count. Otherwise the search starts at
// PREF_ACTUAL, or at 1 when that is no positive number, and climbs: with 120 stored and 120 and
// 121 taken, it settles on 122.
void TGrabacionDocumento::asegure_numero()
{
    const DocumentoInventario &d = documento();
    FbConnection &c = fdm->Velmora;
    // The prefix's row is locked first, so saves on one prefix take their numbers in turn.
    const QVariant actual = c.scalar(QStringLiteral("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_PRE = ? "
                                                    "FOR UPDATE WITH LOCK"),
                                     {m_var.tipo, m_prefijo});
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %4 = ? AND %2 = ? AND %3 <> ?")
                            .arg(d.encabezado, d.columna_numero, d.columna_id, d.prefijo());
    const auto tomado = [&](const QString &n) { return c.scalar(sql, {m_prefijo, n, m_id}).toInt() > 0; };
    const QString propuesto = m_numero.trimmed();
    if (!propuesto.isEmpty() && !tomado(propuesto)) return;
    bool es_numero = false;
    qlonglong n = actual.toString().trimmed().toLongLong(&es_numero);
    if (!es_numero || n < 1) n = 1;
    QString libre = Tfdm::complete_numero(QString::number(n));
    while (tomado(libre)) libre = Tfdm::complete_numero(QString::number(++n));
    m_numero = libre;
    m_doc.asigne(d.columna_numero, libre);
}

// The pending posting is written in the document's own transaction, so both are committed or
// neither is; contabilice reports it afterwards. Interface 0 means there is nothing to post.
void TGrabacionDocumento::escriba_contabilizacion()
{
    const ProcedimientoContable proc = TfdmInv::procedimiento(m_var.tipo);
    if (proc.local.isEmpty() || m_interfaz == 0) return;
    m_pendiente = Tcontabilizacion::escriba_pendiente(proc, m_id, m_interfaz,
                                                      m_doc.valor(documento().columna_fecha).toDate());
}

void TGrabacionDocumento::avance_numero()
{
    // The prefix proposes the number after the one saved; it only moves forward.
    bool es_numero = false;
    const qlonglong n = m_numero.trimmed().toLongLong(&es_numero);
    if (!es_numero) return;
    const QVariant actual = fdm->Velmora.scalar(
        QStringLiteral("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_PRE = ?"), {m_var.tipo, m_prefijo});
    bool actual_numero = false;
    const qlonglong a = actual.toString().trimmed().toLongLong(&actual_numero);
    // Saving 125 while the prefix holds 130 changes nothing; while it holds 120 or 125 the prefix
    // moves to 126. A stored value that is not a number is replaced.
    if (actual.isValid() && actual_numero && a > n) return;
    fdm->Velmora.execute(QStringLiteral("UPDATE PREFIJOS SET PREF_ACTUAL = ? WHERE TIDO_COD = ? AND PREF_PRE = ?"),
                         {Tfdm::complete_numero(QString::number(n + 1)), m_var.tipo, m_prefijo});
}

void TGrabacionDocumento::replique_precios()
{
    if (!documento().copia_precios || !TReplica::replicar_articulos(true)) return;
    QStringList articulos;
    const int n = m_doc.detalle.fieldIndex(m_reglas.col.articulo);
    for (int i = 0; i < m_doc.num_lineas(); ++i) {
        const QString a = m_doc.detalle.storedValue(i, n).toString();
        if (!a.isEmpty() && !articulos.contains(a)) articulos << a;
    }
    // An unreachable company queues every article of the document, so the retry sends them all.
    TReplica::replique(QStringLiteral("P"), articulos, [&](FbConnection &destino, const TReplica::Compania &) {
        FbQuery upd(destino);
        upd.prepare(QStringLiteral("UPDATE PRECIOS_ARTICULO SET PRAR_FIJO = ?, PRAR_MARGEN = ?, PRAR_UTIL = ?, PRAR_AUTO = ?, "
                                   "PRAR_CONSUMO = ?, PRAR_COMI = ?, PRAR_COMIMONTO = ? WHERE LIPR_COD = ? AND ARTI_COD = ?"));
        for (const QString &a : articulos) {
            // The selected columns follow the order of the UPDATE's nine placeholders, seven
            // values and then the two keys, so a row binds as it comes; changing one list means
            // changing the other. Price rows the other company lacks are not created.
            const auto precios = fdm->Velmora.select(
                QStringLiteral("SELECT PRAR_FIJO, PRAR_MARGEN, PRAR_UTIL, PRAR_AUTO, PRAR_CONSUMO, PRAR_COMI, PRAR_COMIMONTO, "
                               "LIPR_COD, ARTI_COD FROM PRECIOS_ARTICULO WHERE ARTI_COD = ? ORDER BY LIPR_COD"),
                {a});
            for (const auto &p : precios) {
                upd.clearBindings();
                upd.bindAll(p);
                upd.execute();
            }
        }
    }, estado);
}

void TGrabacionDocumento::contabilice()
{
    if (m_interfaz == 0) return;
    // The pending posting was written with the document; here it is reported and reviewed.
    const int idcnt = Tcontabilizacion::informe(m_pendiente);
    Tcontabilizacion::revise(m_var.tipo, m_id, idcnt, m_pendiente.proc.confirmar_siempre);
}

void TGrabacionDocumento::replique_existencias()
{
    const DocumentoInventario &d = documento();
    if (!d.mapa_copia || !TReplica::replicar_movimientos()) return;
    TReplica::replique_existencias(d.copias(), m_var.tipo, m_id, m_prefijo, m_numero, d.cola, d.concepto_copia,
                                   true, false);
}

void TGrabacionDocumento::imprima()
{
    // The print form is waited for; without a screen nothing opens.
    documento().abra_impresion(m_id);
}

// m_prefijo was kept from the saved header, so the next document starts on the same prefix after
// nuevo has begun a new header.
void TGrabacionDocumento::siguiente()
{
    m_doc.refresque_listas();
    m_doc.nuevo();
    m_doc.seriales.clear();
    m_doc.aplique_prefijo(m_prefijo);
}

// Gives false while the document has not been committed; once it has, the results of the later
// steps no longer change the answer. Merging comes first so that the review and the write see the
// final lines.
bool TGrabacionDocumento::grabe()
{
    const DocumentoInventario &d = documento();
    const auto hecho = [this](const char *paso) {
        if (paso_terminado) paso_terminado(QString::fromLatin1(paso));
    };
    if (m_doc.num_lineas() == 0 && !admite_sin_lineas()) {
        dialogs().info(m_var.sin_lineas);
        return false;
    }
    const QStringList &k = m_var.clave_consolidar;
    if (m_var.consolidar_siempre || (k.size() == 3 && fdm->configuracion(k[0], k[1], k[2]) == QLatin1String("SI")))
        consolide();
    if (!revise_documento()) return false;

    m_prefijo = m_doc.valor(d.prefijo()).toString();
    m_numero = m_doc.valor(d.columna_numero).toString();
    // A kind that is never posted needs no accounting interface.
    const bool contable = !m_var.sin_contabilizar && !documento().contabil_local.isEmpty();
    m_interfaz = contable ? fdminv->abre_interfaz(m_var.tipo, m_prefijo, true) : 0;
    // An interface of 0 is normal for a kind that is not posted; for one that is, it means none
    // was found or chosen, and the save stops before an id is taken.
    if (contable && m_interfaz == 0) return false;
    if (!m_doc.valide_encabezado()) return false;
    if (!revise_numero()) return false;

    // A header that kept its id from a failed write retries under it; a new one takes one now.
    m_id = m_doc.valor(d.columna_id).toInt();
    if (m_id == 0) {
        m_id = fdminv->nuevo_id(m_var.tipo);
        if (m_id == 0) return false;
        m_doc.asigne(d.columna_id, m_id);
    }
    // The lines (and the kind's second set) hang from the header by its id.
    for (ClientDataSet *ds : {&m_doc.detalle, &m_doc.anexo}) {
        if (!ds->active()) continue;
        const int cid = ds->fieldIndex(d.columna_id);
        // Only rows with another id are edited, so a repeated save adds no needless changes to
        // their change log.
        for (int i = 0; i < ds->recordCount(); ++i)
            if (ds->storedValue(i, cid).toInt() != m_id) {
                ds->setRecNo(i);
                ds->edit();
                ds->setValue(cid, m_id);
                ds->post();
            }
    }
    for (QVariantMap &s : m_doc.seriales) s.insert(kSedoIdDoc, m_id);
    m_doc.revalidar = true;
    if (!escriba()) return false;
    m_doc.revalidar = false;
    hecho("grabacion");

    // From here the document stands whatever happens to the copies, the posting or the print.
    replique_precios();
    contabilice();
    despues_contabilizar();
    hecho("contabilizacion");
    replique_existencias();
    hecho("replica");
    imprima();
    hecho("impresion");
    siguiente();
    return true;
}
