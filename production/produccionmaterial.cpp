/*
 * Captures the two documents that move a production order's materials, issues (kind 28) and
 * returns (kind 29), with one class whose Clase selects the tables, texts and checks. Opening
 * reads the order and the document, and an issue then gets the order's pending materials proposed
 * as lines. While lines are edited, a return is held to what the order still allows to give back,
 * and an issue gets a batch proposed and a stock warning. Saving closes the open line and calls
 * back into revise_existencias, which tests an issue's stock by totals. The order must be loaded
 * before lines are proposed or limited, because both query by its id.
 */
#include "production/produccionmaterial.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <QHash>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

const char *kNoUsado = "El artículo indicado no ha sido usado en la orden.";

// Both detail tables name their columns alike after the prefix: PRSA gives PRSA_CANT and PRDD
// gives PRDD_CANT. Article and warehouse codes carry no prefix in either.
ColumnasLinea columnas(const QString &r)
{
    ColumnasLinea c;
    c.item = r + t("_ITEM");
    c.codbar = r + t("_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = r + t("_DESC");
    c.bodega = t("BODE_COD");
    c.cantidad = r + t("_CANT");
    c.unidad = r + t("_UNIDAD");
    c.factor = r + t("_FACTOR");
    c.lote = r + t("_LOTE");
    c.vence = r + t("_LVENCE"); // shown only: the documents keep no expiry
    c.costo = r + t("_COSTO");
    c.total = r + t("_TOTAL");
    c.anulado = r + t("_ANULADO");
    c.transmit = r + t("_TRANSMIT");
    return c;
}

// Header and detail share the one prefix, so a kind fits this builder only if its columns follow
// the same pattern. The id argument is the name of a procedure, not of a column.
DocumentoInventario fila(int tipo, const char *encabezado, const char *detalle, const char *raiz, const char *id,
                         const char *local, const char *niif, const char *ventana)
{
    const QString r = t(raiz);
    DocumentoInventario d;
    d.tipo = tipo;
    d.encabezado = t(encabezado);
    d.detalle = t(detalle);
    d.raiz = r;
    d.raiz_detalle = r;
    d.columna_id = r + t("_ID");
    d.columna_prefijo = r + t("_PREF");
    d.columna_numero = r + t("_NUMERO");
    d.procedimiento_id = t(id);
    d.contabil_local = t(local);
    d.contabil_niif = t(niif);
    d.columna_fecha = r + t("_FECHA");
    d.columna_bodega = r + t("_BODEGA");
    d.columna_usuario = r + t("_USUARIO");
    d.lineas = columnas(r);
    // Materials move at their cost: the line's total carries no tax.
    d.importes = VarianteImportes::Costo;
    // A return brings materials back into stock, so its serials come in; those of an issue do not.
    d.seriales_entran = tipo == 29;
    d.valores_nuevos = {{r + t("_ANULADO"), t("N")}, {r + t("_TRANSMIT"), t("N")}, {r + t("_NUMOK"), t("N")}};
    // Captured and viewed by one window class, opened from the order search and the order's
    // documents.
    d.ventana_captura = t(ventana);
    d.ventana_vista = t(ventana);
    d.opcion_vista = 0;
    return d;
}

// Both rows are registered as these references are initialised, from literals only. Their kinds
// and prefixes must agree with those set in definicion, which selects the row to capture.
const DocumentoInventario &registro_salida = TfdmInv::registre(
    fila(28, "PRODUCCION_SALIDA_ENC", "PRODUCCION_SALIDA_DET", "PRSA", "CAMBIE_ID_PRODSAL", "CONTABIL_PRODUCCION_SAL",
         "CONTABIL_PRODSAL_NIIF", "Tfproduccionsal"));
const DocumentoInventario &registro_devolucion = TfdmInv::registre(
    fila(29, "PRODUCCION_DEVOLUCION", "PRODUCCION_DEVOLUCION_DET", "PRDD", "CAMBIE_ID_PRODDEV", "CONTABIL_PRODUCCION_DEV",
         "CONTABIL_PRODDEV_NIIF", "Tfproducciondev"));

TLineasDocumento::Opciones opciones(const TProduccionMaterial::Configuracion &c)
{
    TLineasDocumento::Opciones o;
    o.filtrar_bodega_grupo = c.filtrar_bodegas_grupo;
    // Materials move at their average cost at the document's date; no maximum applies.
    o.sugerir_promedio = true;
    o.consumo_fuera_del_costo = false;
    o.consumo_en_unidad = false;
    o.vence_obligatorio = false;
    o.ensamble_automatico = false;
    return o;
}

double num(const QVariantMap &m, const QString &c) { return m.value(c).toDouble(); }
QString txt(const QVariantMap &m, const QString &c) { return m.value(c).toString(); }
// Never returns 0, which limite_linea depends on when it divides the limit by the factor.
double factor(const QVariantMap &m, const QString &c) { return num(m, c) == 0 ? 1.0 : num(m, c); }
} // namespace

const DocumentoInventario &documento_prodsalida() { return registro_salida; }
const DocumentoInventario &documento_proddevolucion() { return registro_devolucion; }

TVistaDocumento::Definicion definicion_vista_prodsalida()
{
    TVistaDocumento::Definicion d;
    d.tipo = 28;
    d.no_encontrado = t("No se encontró el documento de salida.");
    d.anulado_rechazo = t("El documento está anulado.");
    return d;
}

TVistaDocumento::Definicion definicion_vista_proddevolucion()
{
    TVistaDocumento::Definicion d;
    d.tipo = 29;
    d.no_encontrado = t("No se encontró el documento de devolución.");
    d.anulado_rechazo = t("El documento está anulado.");
    return d;
}

// The kind is given twice, to this definition and to the capture inside it, and both must be the
// same number: the save takes the first and the capture the second.
TProduccionMaterial::Definicion TProduccionMaterial::definicion(Clase clase)
{
    Definicion d;
    d.clase = clase;
    const bool s = clase == Clase::Salida;
    d.tipo = s ? 28 : 29;
    d.raiz = s ? t("PRSA") : t("PRDD");
    d.captura.tipo = d.tipo;
    d.captura.pregunta_recuperacion =
        s ? t("Se encontró una Salida previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?")
          : t("Se encontró una devolución previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    d.sin_lineas = s ? t("Debe incluir al menos un item en la salida.") : t("Debe incluir al menos un item en la devolución.");
    return d;
}

TProduccionMaterial::Configuracion TProduccionMaterial::Configuracion::lea()
{
    Configuracion c;
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    // Only the exact text NIIF turns this on; an empty setting or any other value leaves it off.
    c.costo_niif = fdm->configuracion(t("INVENTARIO"), t("ENSAMBLES"), t("MOSTRAR COSTO LOCAL/NIIF EN ORDENES DE PRODUCCION")) ==
                   QLatin1String("NIIF");
    return c;
}

// Members are initialised in the order the class declares them, so def has to be declared before
// doc, and config and doc before reglas, since each is read by the one that follows.
TProduccionMaterial::TProduccionMaterial(Clase clase)
    : def(definicion(clase)), config(Configuracion::lea()), doc(def.captura), reglas(doc.documento().lineas, opciones(config)),
      lineas(doc, reglas)
{
    lineas.despues_articulo = [this](TEdicionLineas &l) { return despues_articulo(l); };
    lineas.despues_campo = [this](TEdicionLineas &l, const QString &campo) { return despues_campo(l, campo); };
}

// Sorted by id because abra gives a new document the first supervisor of the list.
void TProduccionMaterial::lea_supervisores()
{
    supervisores.clear();
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(t("SELECT SUPE_ID, SUPE_NOM FROM SUPERVISOR ORDER BY SUPE_ID")))
            supervisores << qMakePair(f.value(0).toInt(), f.value(1).toString());
    });
}

bool TProduccionMaterial::abra(int orden_id)
{
    // The stock tests of these documents take reservations into account.
    if (fdmart) fdmart->validar_reservas = true;
    lea_supervisores();
    orden.lea(orden_id);
    if (!doc.abra()) return false;
    // The document belongs to the order it was opened for; its warehouse is the order's.
    if (!doc.recuperado() || doc.valor(t("PROR_ID")).toInt() == 0) {
        // Also reached by a recovered document that names no order: it takes the requested order's
        // data just as a new one does.
        doc.asigne(t("PROR_ID"), orden.id);
        doc.asigne(columna("PRODUCTO"), orden.producto);
        doc.asigne(columna("BODEGA"), orden.bodega);
        if (!supervisores.isEmpty()) doc.asigne(columna("SUPERVISOR"), supervisores.first().first);
    } else {
        // The recovered document's own order replaces the one requested. Opened for order 12, a
        // recovered issue of order 9 proposes the pending materials of 9, and a return is limited
        // by 9.
        orden.lea(doc.valor(t("PROR_ID")).toInt());
    }
    // The result is not looked at: with nothing pending, or with a material refused, the document
    // still opens for manual entry.
    if (es_salida()) proponga_pendientes();
    return true;
}

bool TProduccionMaterial::proponga_pendientes()
{
    // All rows are fetched before any line is loaded, so the checks and messages that cargue_linea
    // may raise stay outside the guarded read.
    QList<QVariantList> filas;
    FbConnection::guarded([&] {
        filas = fdm->Velmora.select(t("SELECT ARTICULO, CANT, UNIDAD FROM PRODUCCION_PENDIENTE(?)"), {orden.id});
    });
    if (filas.isEmpty()) {
        dialogs().info(t("El producto indicado no tiene una composición o no hay pendientes."));
        return false;
    }
    const ColumnasLinea &c = reglas.col;
    for (const QVariantList &f : std::as_const(filas))
        if (!lineas.cargue_linea({{c.codbar, f.value(0).toString().trimmed()},
                                  {c.cantidad, f.value(1).toDouble()},
                                  {c.unidad, f.value(2).toString().trimmed()}})) {
            // A refused material stays open for the user; the others are not loaded over it.
            return false;
        }
    return true;
}

// Only a negative limit means the article has no part in the order. A limit of 0 passes here, and
// limite_linea then brings any quantity down to it.
bool TProduccionMaterial::despues_articulo(TEdicionLineas &l)
{
    if (es_salida()) return true;
    if (limite_devolucion(txt(l.linea, reglas.col.articulo), l.fila()) >= 0) return true;
    dialogs().warning(t(kNoUsado));
    l.linea.insert(reglas.col.articulo, QString());
    l.linea.insert(reglas.col.codbar, QString());
    return false;
}

// Gives the base units of an article that may still be returned on the line `fila`, or -1 when the
// order neither lists nor consumed it. Callers must tell -1 from 0, which means the article
// belongs to the order but nothing is left to return.
double TProduccionMaterial::limite_devolucion(const QString &articulo, int fila) const
{
    if (articulo.isEmpty()) return -1;
    const double pedido =
        fdm->Velmora
            .scalar(t("SELECT CAST(SUM(CAST(PODE_CANT AS DOUBLE PRECISION) * IIF(COALESCE(PODE_FACTOR, 0) = 0, 1, PODE_FACTOR)) "
                      "AS NUMERIC(18,4)) FROM PRODUCCION_ORDEN_DETALLE WHERE PROR_ID = ? AND ARTI_COD = ? AND "
                      "COALESCE(PODE_ANULADO, 'N') = 'N'"),
                    {orden.id, articulo})
            .toDouble();
    const QVariantList consumo =
        fdm->Velmora.selectRow(t("SELECT SALIDAS, DEVUELTAS FROM CONSUMO_ARTICULO_ORDEN(?, ?)"), {orden.id, articulo});
    const double salidas = consumo.value(0).toDouble(), devueltas = consumo.value(1).toDouble();
    // The quantity listed in the order rules when there is one; the units issued count only for an
    // article the order does not list.
    const double base = pedido > 0 ? pedido : salidas;
    if (base <= 0) return -1;
    // What this document's other lines already give back of the article.
    const ColumnasLinea &c = reglas.col;
    // The edited line is skipped because its caller compares its quantity with the result. With 50
    // listed, 8 returned and another line of 2 at factor 12, the limit is 50 - 8 - 24 = 18.
    double otras = 0;
    for (int i = 0; i < doc.num_lineas(); ++i) {
        if (i == fila) continue;
        const QVariantMap m = doc.linea(i);
        if (txt(m, c.articulo) == articulo) otras += num(m, c.cantidad) * factor(m, c.factor);
    }
    // Held at 0 so that an overdrawn balance is not mistaken for the -1 of an unused article: 50 -
    // 45 - 10 gives 0, not -5.
    return std::max(0.0, TfdmArt::fijo4(base - devueltas - otras));
}

// An excess is corrected and accepted; only an article without a limit is refused, and then its
// code and quantity are cleared.
bool TProduccionMaterial::limite_linea(TEdicionLineas &l)
{
    const ColumnasLinea &c = reglas.col;
    QVariantMap &m = l.linea;
    const QString articulo = txt(m, c.articulo);
    const double q = num(m, c.cantidad), f = factor(m, c.factor);
    const double limite = limite_devolucion(articulo, l.fila());
    if (limite < 0) {
        // A blank line is let through in silence, so passing over its fields raises no warning.
        if (q == 0 && articulo.isEmpty()) return true;
        dialogs().warning(t(kNoUsado));
        m.insert(c.articulo, QString());
        m.insert(c.codbar, QString());
        m.insert(c.cantidad, 0.0);
        return false;
    }
    // The limit is in base units: the typed quantity counts with its unit's factor.
    if (q * f > limite + 1e-9) {
        dialogs().info(t("La csantidad a devolver es mayor a la indicada en la orden."));
        // The limit is turned back into the line's unit: with 18 base units left and a factor of
        // 12, a typed 2 (24 base units) becomes 1.5.
        m.insert(c.cantidad, TfdmArt::fijo4(limite / f));
    }
    return true;
}

// Three units at factor 10 with 200 in ARTI_PESO give 3 × 200 × 10 / 1000 = 6. A null weight or an
// unknown article stores 0.
void TProduccionMaterial::peso_linea(QVariantMap &l) const
{
    const ColumnasLinea &c = reglas.col;
    const QVariant peso = fdm->Velmora.scalar(t("SELECT ARTI_PESO FROM ARTICULO WHERE ARTI_COD = ?"), {txt(l, c.articulo)});
    l.insert(columna("PESO"), peso.isNull() || !peso.isValid()
                                  ? 0.0
                                  : TfdmArt::fijo4(num(l, c.cantidad) * peso.toDouble() * factor(l, c.factor) / 1000.0));
}

bool TProduccionMaterial::despues_campo(TEdicionLineas &l, const QString &campo)
{
    const ColumnasLinea &c = reglas.col;
    if (campo != c.cantidad && campo != c.unidad) return true;
    QVariantMap &m = l.linea;
    // The limit comes first because it may lower the quantity or empty the article, and what
    // follows reads both.
    if (!es_salida() && !limite_linea(l)) return false;
    const QString articulo = txt(m, c.articulo);
    if (articulo.isEmpty()) return true;
    // This cost is asked for by article, unit and date, so a change of quantity alone leaves it as
    // it is.
    if (campo == c.unidad && config.costo_niif)
        m.insert(c.costo, TfdmArt::fijo4(fdmart->costo_promedio_niif(articulo, txt(m, c.unidad), l.fecha())));
    if (es_salida()) {
        // The batch that covers the quantity is proposed; the stock routine only warns here.
        if (l.es_lote) reglas.proponga_lote(m, txt(m, c.bodega));
        // The quantity goes in the line's own unit together with that unit. The result is ignored
        // here; the refusal comes from revise_existencias at the save.
        fdmart->existencia_insuficiente(articulo, txt(m, c.bodega), l.fecha(), num(m, c.cantidad), txt(m, c.unidad),
                                        fdmart->validar_reservas);
    }
    // Last, so the weight matches the quantity after any reduction by the limit.
    peso_linea(m);
    return true;
}

// Stock is tested on totals because lines that fit one by one may not fit together: with 10 in
// stock, lines of 6 and 7 pass alone but add up to 13. Returns are not tested and pass at once.
bool TProduccionMaterial::revise_existencias()
{
    // Reset first, so a row refused in an earlier attempt does not linger after a good one.
    fila_rechazada = -1;
    if (!es_salida()) return true;
    const ColumnasLinea &c = reglas.col;
    // Base units of each article in each warehouse over the lines, in the order they appear.
    struct Total
    {
        QString articulo, bodega;
        double cant = 0;
        int fila = 0;
    };
    QList<Total> totales;
    // Maps each article and warehouse pair to its position in totales. The list keeps the order of
    // the lines, which the hash would not.
    QHash<QString, int> indice;
    for (int i = 0; i < doc.num_lineas(); ++i) {
        const QVariantMap m = doc.linea(i);
        const QString a = txt(m, c.articulo), b = txt(m, c.bodega);
        if (a.isEmpty()) continue;
        // The separator keeps different pairs apart: without it, article A1 in warehouse 2 and
        // article A in warehouse 12 would share a key.
        const QString k = a + QChar(0x1f) + b;
        auto it = indice.find(k);
        if (it == indice.end()) {
            // The size is read before the new total is appended, so it is exactly the position
            // that total will take.
            indice.insert(k, int(totales.size()));
            totales << Total{a, b, num(m, c.cantidad) * factor(m, c.factor), i};
        } else {
            totales[*it].cant += num(m, c.cantidad) * factor(m, c.factor);
        }
    }
    const QDate fecha = doc.valor(doc.documento().columna_fecha).toDate();
    for (const Total &x : std::as_const(totales)) {
        // The totals are in base units, so they must go with the article's own unit and not with
        // the unit typed on a line.
        const QString unidad =
            fdm->Velmora.scalar(t("SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = ?"), {x.articulo}).toString().trimmed();
        // Despite its name, the routine returning false is what refuses the material here.
        if (!fdmart->existencia_insuficiente(x.articulo, x.bodega, fecha, TfdmArt::fijo4(x.cant), unidad,
                                             fdmart->validar_reservas)) {
            fila_rechazada = x.fila;
            return false;
        }
    }
    return true;
}

bool TProduccionMaterial::grabe(const std::function<void(const QString &)> &estado)
{
    // The open line has to be closed before the lines are counted, or a document whose only line
    // is still being edited would look empty.
    if (lineas.abierta() && !lineas.cierre()) return false;
    // A document without lines is not saved, and nothing is said.
    if (doc.num_lineas() == 0) return false;
    TGrabacionProduccionMaterial g(*this);
    g.estado = estado;
    if (!g.grabe()) return false;
    id_grabado = g.id();
    return true;
}

namespace {
// A separate function because the base class needs the variant before m_mat exists; it reads
// everything from the capture's definition.
TGrabacionDocumento::Variante variante(const TProduccionMaterial &m)
{
    TGrabacionDocumento::Variante v;
    v.tipo = m.def.tipo;
    v.sin_lineas = m.def.sin_lineas;
    return v;
}
} // namespace

TGrabacionProduccionMaterial::TGrabacionProduccionMaterial(TProduccionMaterial &m)
    : TGrabacionDocumento(m.doc, m.reglas, variante(m)), m_mat(m)
{
}

// The test lives in TProduccionMaterial, so the refused row is left in fila_rechazada, which
// outlives this save object.
bool TGrabacionProduccionMaterial::revise_documento()
{
    return m_mat.revise_existencias();
}

void TGrabacionProduccionMaterial::siguiente()
{
    // The window closes after the save: the id just saved stays in the kind's slot.
    documento().id() = QString::number(id());
}
