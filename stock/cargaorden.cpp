/*
 * Loads order lines into a stock document and checks typed articles against the order in use.
 * cargue_orden finds one order, records its id, consolidates its pending quantities and loads the
 * resulting rows; cargue_consolidacion loads rows that were consolidated beforehand. Both write
 * the header through m_doc and pass each row to cargue_linea, which drives the shared line editor
 * m_lineas as if the row were typed. When the document asks for verification, cargue_orden stops
 * after recording the id, and verifique_articulo then uses that id for each typed article. The
 * flags set on m_lineas for a load must be put back before it ends.
 */
#include "stock/cargaorden.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "stock/captura.h"
#include "stock/lineas.h"

namespace {
// Null reads as empty and blanks are trimmed, so padded codes and flags compare equal to their
// plain text and a blank-only description counts as missing.
QString texto(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }
} // namespace

TCargaOrden::TCargaOrden(TCapturaDocumento &doc, TLineasDocumento &reglas, TEdicionLineas &lineas, Destino destino)
    : m_doc(doc), m_reglas(reglas), m_lineas(lineas), m_dest(std::move(destino))
{
}

void TCargaOrden::divida_orden(const QString &t, QString &prefijo, QString &numero)
{
    // "FE001234" gives prefix "FE" and number "001234"; six characters or fewer are all number
    // with an empty prefix, and a short number is not padded.
    const QString s = t.trimmed();
    prefijo = s.size() > 6 ? s.left(s.size() - 6) : QString();
    numero = s.size() > 6 ? s.right(6) : s;
}

void TCargaOrden::ponga_orden(const QString &id)
{
    // An empty id becomes "0", the one value orden_cargada() takes as no order. Cost suggestion is
    // then turned off only while an order is in use and its price is taken, so that the suggestion
    // does not replace that price.
    m_orden = id.isEmpty() ? QStringLiteral("0") : id;
    // A document whose lines keep their own cost rule (exits) still has it suggested.
    m_lineas.sugerir_costo = !orden_cargada() || !m_dest.precio;
}

bool TCargaOrden::cargue_linea(TEdicionLineas &l, const Campos &campos, const std::function<void()> &antes_de_postear)
{
    if (l.abierta() && !l.cierre()) return false;
    if (!l.inserte()) return false;
    // Kept in a variable so that the returned object lives through the field writes, the callback
    // and the post; dropping the variable would destroy it at once.
    const auto lectura = l.lectura_cargada(campos);
    for (const auto &[campo, valor] : campos) {
        l.asigne(campo, valor);
        // The remaining fields and the callback are skipped, as there is no open line left to
        // receive them.
        if (!l.abierta()) return true; // the line was posted by its own step
    }
    if (antes_de_postear) antes_de_postear();
    if (l.poste()) return true;
    // A line without article is dropped silently; any other check stops the loading here.
    return l.mensaje.isEmpty();
}

TCargaOrden::Orden TCargaOrden::cargue_orden(const QString &t)
{
    const ColumnasLinea &c = m_reglas.col;
    if (m_lineas.abierta() && !m_lineas.cierre()) return Orden::Detenida;
    ponga_orden(QStringLiteral("0"));
    // The old order is dropped before the lookup, so an empty, unknown or cancelled order leaves
    // none in use. This comes after the open line has closed, so a refusal there changes nothing.
    m_doc.asigne(m_dest.columna_orden_id, 0);
    if (t.trimmed().isEmpty()) return Orden::Ninguna;
    QString prefijo, numero;
    divida_orden(t, prefijo, numero);
    const QList<QVariantMap> o = fdm->Velmora.selectMaps(
        QStringLiteral("select ORIN_ID, ORIN_ANULADO, BODE_COD, ORIN_CONC, TERC_NIT, ORIN_BODDES, ORIN_NOMTERC from "
                       "ordenes_inventario where pref_pre = ? and orin_numero = ?"),
        {prefijo, numero});
    if (o.isEmpty()) return Orden::Ninguna;
    const QVariantMap &orden = o.first();
    if (texto(orden.value(QStringLiteral("ORIN_ANULADO"))) == QLatin1String("S")) {
        dialogs().message(DialogService::Information, QStringLiteral("Orden de mercancía previamente cancelada."));
        return Orden::Anulada;
    }
    const int id = orden.value(QStringLiteral("ORIN_ID")).toInt();
    // Set before the verification exit, because verifique_articulo compares typed articles with
    // this id.
    ponga_orden(QString::number(id));
    if (m_dest.verificar) return Orden::Verificar;

    // The order's pending quantities, consolidated at once in their own transaction.
    const int cons = fdm->consolide_ordenes({id}, m_dest.tipo);
    // The consolidation already exists at this point, so its id stays in the header even if the
    // user then declines the items.
    m_doc.asigne(m_dest.columna_consolida, cons);
    // A No here does not cancel the load: the current lines stay and the order's lines are added
    // to them.
    if (m_doc.num_lineas() > 0 &&
        dialogs().yesNo(QStringLiteral("Perderá los items actuales y se reemplazarán por los items de la orden"), true))
        m_lineas.elimine_todas();
    m_doc.asigne(m_dest.columna_orden_id, id);
    // The header is filled before the lines, so they are loaded under the order's third party and
    // warehouse.
    if (m_dest.encabezado) m_dest.encabezado(orden);
    if (!dialogs().yesNo(QStringLiteral("Desea traer todos los items del documento?"), true)) return Orden::SinItems;

    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("select arti_cod, cofa_cant, cofa_unidad, cofa_prunit from consolidado_faltantes where cofa_id = ? "
                       "order by cofa_item"),
        {cons});
    // These settings belong to the shared line editor and hold for this load only. The loop leaves
    // with break, not return, so that they are always put back below; otherwise later typed lines
    // would follow the loading rules.
    m_lineas.cargando = m_dest.acepta_cero;
    m_lineas.quitar_sin_lote = m_dest.quitar_sin_lote;
    m_lineas.quitadas.clear();
    // An order with nothing pending skips the loop and counts as Cargada.
    bool completa = true;
    for (const QVariantList &r : filas) {
        Campos campos{{c.codbar, r.value(0)}, {c.cantidad, r.value(1)}, {c.unidad, r.value(2)}};
        if (m_dest.precio) campos.append({c.costo, r.value(3)});
        completa = cargue_linea(m_lineas, campos, [this] {
            if (m_dest.antes_de_postear) m_dest.antes_de_postear(m_lineas);
        });
        if (!completa) break;
    }
    m_lineas.cargando = false;
    m_lineas.quitar_sin_lote = false;
    if (!m_lineas.quitadas.isEmpty())
        dialogs().message(DialogService::Information,
                          QString::fromUtf8("No se cargaron los artículos sin lote: ") + m_lineas.quitadas.join(QStringLiteral(", ")));
    return completa ? Orden::Cargada : Orden::Detenida;
}

bool TCargaOrden::cargue_consolidacion(int id)
{
    const ColumnasLinea &c = m_reglas.col;
    if (m_lineas.abierta() && !m_lineas.cierre()) return false;
    if (m_dest.bodegas) {
        // The aggregates return one row even when no order matches; its nulls then reach the
        // callback as empty texts.
        const QVariantList b = fdm->Velmora.selectRow(
            QStringLiteral("SELECT max(BODE_COD), max(ORIN_BODDES) FROM ORDENES_INVENTARIO O, CONSOLIDE_FALTANTES C WHERE "
                           "C.CEFA_ID = ? AND C.CEFA_TIPOORI = 18 AND C.CEFA_IDORI = O.ORIN_ID"),
            {id});
        m_dest.bodegas(texto(b.value(0)), texto(b.value(1)));
    }
    if (m_doc.num_lineas() > 0) {
        if (!dialogs().yesNo(QStringLiteral("Perderá los items previamente digitados, Continuar?"), true)) return false;
        m_lineas.elimine_todas();
        // siguiente_item() adds one before returning, so the next item number is 1.
        m_doc.contador_lineas = 0;
    }
    m_doc.asigne(m_dest.columna_consolida, id);
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("select arti_cod, cofa_codbar, cofa_bodega, cofa_cant, cofa_unidad, cofa_prunit,cofa_descite, "
                       "cofa_dtoite, COFA_LOTE,LOTE_VENCE, cofa_lista, code_obsit, code_ref, cofa_idori from "
                       "consolidado_faltantes where cofa_id = ? order by cofa_item"),
        {id});
    for (const QVariantList &r : filas) {
        // Columns are read by position: 1 bar code, 3 quantity, 4 unit, 6 description, 11 remark.
        // A column inserted in the select shifts them. The price is not copied, so the cost is
        // left to the line's own steps.
        Campos campos{{c.codbar, r.value(1)}, {c.cantidad, r.value(3)}, {c.unidad, r.value(4)}};
        // An order line without its own description keeps the article's.
        if (!texto(r.value(6)).isEmpty()) campos.append({c.descripcion, r.value(6)});
        if (!texto(r.value(11)).isEmpty()) campos.append({c.obs, r.value(11)});
        // Rows already posted stay in the document when a later one is refused.
        if (!cargue_linea(m_lineas, campos)) return false;
    }
    return true;
}

bool TCargaOrden::verifique_articulo(TEdicionLineas &l, int orden)
{
    QVariantMap &linea = l.linea;
    const ColumnasLinea &c = l.reglas().col;
    const QString codigo = linea.value(c.articulo).toString();
    const QList<QVariantList> r = fdm->Velmora.select(
        QStringLiteral("select arti_cod, orid_cant, orid_unidad from ordeninventario_detalle where orin_id = ? and "
                       "ARTI_COD = ? order by orid_item"),
        {orden, codigo});
    if (r.isEmpty()) {
        dialogs().message(DialogService::Information, QStringLiteral("El artículo indicado no fue ordenado."));
        // Written straight into the line, not through asigne, so clearing the fields does not run
        // their steps again.
        linea.insert(c.articulo, QString());
        linea.insert(c.codbar, QString());
        linea.insert(c.costo, 0.0);
        return false;
    }
    // With a single order line its quantity and unit replace the typed ones. If the article
    // appears on several, none can be picked, so the line passes with its own values.
    if (r.size() == 1) {
        linea.insert(c.articulo, r[0].value(0).toString());
        linea.insert(c.cantidad, r[0].value(1).toDouble());
        linea.insert(c.unidad, r[0].value(2).toString());
        // The factor has to follow the unit just written: for an order in boxes of 12 it becomes
        // 12, whatever unit the line had before.
        linea.insert(c.factor, fdmart->factor_unidad(codigo, r[0].value(2).toString()));
    }
    return true;
}
