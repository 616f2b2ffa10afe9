/*
 * Fills the lines of a stock entry from five sources. Orders and consolidations go to the shared
 * TCargaOrden, which the constructor sets up with the entry's header columns and callbacks; exits,
 * negative balances and article selections are queried here and turned into one field list per
 * row. All five paths end in TCargaOrden::cargue_linea, which closes the open line, inserts a new
 * one, writes the fields and posts it. A refused row ends its load, and the rows posted before it
 * stay. The order in use is held both in m_orden and in the entry, so cargue_orden has to copy it
 * across.
 */
#include "stock/cargaentrada.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "stock/entrada.h"

namespace {
QString texto(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }
} // namespace

// The entry's document, rules and lines are held by reference and the callbacks capture the entry
// too, so the entry has to outlive this object.
TCargaEntrada::TCargaEntrada(TEntrada &entrada)
    : m_e(entrada), m_orden(entrada.doc, entrada.reglas, entrada.lineas, [&entrada] {
          TCargaOrden::Destino d;
          d.tipo = 11;
          d.columna_orden_id = QStringLiteral("ENTR_ORDENID");
          d.columna_consolida = QStringLiteral("ENTR_CONSOLIDA");
          // Copied once at construction: a later change of the setting does not reach m_orden,
          // whereas consumo_en_costo is read from the entry at each load.
          d.verificar = entrada.config.verificar_orden;
          // The order's third party, and its destination as the entry's warehouse.
          d.encabezado = [&entrada](const QVariantMap &o) {
              TCapturaDocumento &doc = entrada.doc;
              // Written even when empty, so an earlier name does not survive the new order; the
              // NIT and the warehouse below are replaced only when the order has them.
              doc.asigne(QStringLiteral("ENTR_NOMTERC"), texto(o.value(QStringLiteral("ORIN_NOMTERC"))));
              const QString nit = texto(o.value(QStringLiteral("TERC_NIT")));
              if (!nit.isEmpty()) doc.asigne(QStringLiteral("TERC_NIT"), nit);
              const QString b = texto(o.value(QStringLiteral("ORIN_BODDES"))).trimmed();
              if (!b.isEmpty()) doc.asigne(QStringLiteral("BODE_COD"), b);
          };
          // A lot article into a warehouse without lots takes lot "1".
          d.antes_de_postear = [&entrada](TEdicionLineas &l) {
              const ColumnasLinea &c = entrada.reglas.col;
              // Tests the line's own warehouse, not the header's, and runs just before the post,
              // so the lot is in place when the line is checked. It overwrites a lot the line
              // already has.
              if (!fdmart->bodega_lote(l.linea.value(c.bodega).toString())) l.linea.insert(c.lote, QStringLiteral("1"));
          };
          return d;
      }())
{
}

void TCargaEntrada::divida_orden(const QString &t, QString &prefijo, QString &numero)
{
    TCargaOrden::divida_orden(t, prefijo, numero);
}

bool TCargaEntrada::reemplace(const QString &pregunta)
{
    // With no lines there is nothing to lose and no question is asked. A No deletes nothing, and
    // both callers go on, so the loaded lines then join the current ones.
    if (m_e.doc.num_lineas() == 0) return true;
    if (dialogs().yesNo(pregunta, true)) {
        m_e.lineas.elimine_todas();
        return true;
    }
    return false;
}

bool TCargaEntrada::cargue_linea(const Campos &campos, const std::function<void()> &antes_de_postear)
{
    return TCargaOrden::cargue_linea(m_e.lineas, campos, antes_de_postear);
}

TCargaEntrada::Orden TCargaEntrada::cargue_orden(const QString &t)
{
    // The entry keeps the order in use for its own steps (the typed articles' check).
    m_e.ponga_orden(QStringLiteral("0"));
    const Orden r = m_orden.cargue_orden(t);
    // Copied whatever the result. If the open line refused to close, m_orden still holds the
    // earlier order, and this gives it back to the entry after the "0" above.
    m_e.ponga_orden(m_orden.orden_id());
    return r;
}

bool TCargaEntrada::cargue_consolidacion(int id)
{
    // The order in use stays as it was, and with no bodegas callback set the shared load skips its
    // warehouse query.
    return m_orden.cargue_consolidacion(id);
}

bool TCargaEntrada::cargue_salida(const QString &prefijo, const QString &numero)
{
    const ColumnasLinea &c = m_e.reglas.col;
    const QVariant id = fdm->Velmora.scalar(
        QStringLiteral("Select sali_id from salidas where pref_pre = ? and sali_numero = ?"), {prefijo, numero});
    // No exit with that prefix and number: the caller gets false without a message.
    if (!id.isValid() || id.isNull()) return false;
    if (!dialogs().yesNo(QStringLiteral("Desea traer los items de la salida ") + prefijo + numero + QLatin1Char('?'), true))
        return false;
    avise(QStringLiteral("Trayendo items de la salida..."));
    reemplace(QStringLiteral("Perderá los items actuales y se reemplazarán por las existencias a la fecha"));
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("select ARTI_COD,SADE_CANT,SADE_UNIDAD,SADE_LOTE from SALIDAS_DETALLE where SALI_ID = ? "
                       "order by SADE_ITEM"),
        {id});
    if (filas.isEmpty()) {
        avise(QString());
        dialogs().message(DialogService::Information, QStringLiteral("No hay artículos en la salida."));
        return true;
    }
    for (const QVariantList &r : filas) {
        Campos campos{{c.codbar, r.value(0)}, {c.cantidad, r.value(1)}, {c.unidad, r.value(2)}};
        // The lot is written only when the exit line has one; otherwise the line keeps what its
        // own steps gave it.
        if (!texto(r.value(3)).isEmpty()) campos.append({c.lote, r.value(3)});
        // The result is still true after a stop: it says that the exit was found and accepted, not
        // that all its rows were loaded.
        if (!cargue_linea(campos)) break;
    }
    avise(QString());
    return true;
}

bool TCargaEntrada::cargue_negativos()
{
    TCapturaDocumento &doc = m_e.doc;
    const ColumnasLinea &c = m_e.reglas.col;
    const QString bodega = doc.valor(QStringLiteral("BODE_COD")).toString();
    const QDate fecha = doc.valor(QStringLiteral("ENTR_FECHA")).toDate();
    if (!dialogs().yesNo(QStringLiteral("Desea traer las existencias negativas del rango indicado en la bodega ") + bodega +
                             QStringLiteral(" a la fecha ") + fecha.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('?'),
                         true))
        return false;
    avise(QStringLiteral("Trayendo existencias negativas..."));
    reemplace(QStringLiteral("Perderá los items actuales y se reemplazarán por las existencias a la fecha"));
    // The procedure is given the day after the entry date (an entry of 31 January asks with 1
    // February) and the header warehouse as both ends of the range.
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("select CODIGO,CANT,UNIDAD,LOTE, COSTO from existencias_desde_hasta(?, '', 'zz','','zz', ?, ?, "
                       "'C','G','L','N','N','N','N','N',0,0) where cant < 0"),
        {fecha.addDays(1), bodega, bodega});
    if (filas.isEmpty()) {
        avise(QString());
        dialogs().message(DialogService::Information, QStringLiteral("No hay artículos en la bodega a esa fecha."));
        return false;
    }
    for (const QVariantList &r : filas) {
        const QString codigo = texto(r.value(0)), unidad = texto(r.value(2));
        // The query returns quantities below zero, so the sign is turned: a balance of -3 becomes
        // a line of 3.
        Campos campos{{c.codbar, codigo}, {c.cantidad, -r.value(1).toDouble()}, {c.unidad, unidad}};
        if (!texto(r.value(3)).isEmpty()) campos.append({c.lote, r.value(3)});
        // The cost is worked out in the callback because it reads the tax rate, factor and
        // consumption from the open line, which must already have its article and unit.
        const bool seguir = cargue_linea(campos, [&] {
            TEdicionLineas &l = m_e.lineas;
            double costo = r.value(4).toDouble();
            double niif = fdmart->costo_promedio_niif(codigo, unidad, fecha);
            if (l.impuestos_incluidos()) {
                // Where prices include taxes, both costs are raised by the line's rate: 1000 at 19
                // % becomes 1190.
                const double iva = l.linea.value(c.iva_porc).toDouble();
                costo *= 1 + iva / 100;
                niif *= 1 + iva / 100;
                if (m_e.config.consumo_en_costo) {
                    // Consumption is per base unit, so it is multiplied by the unit's factor, and
                    // it is added after the tax so that it is not taxed: factor 12 by 5 gives 60,
                    // and 1190 becomes 1250.
                    const double extra = l.linea.value(c.factor).toDouble() * l.linea.value(c.consumo).toDouble();
                    costo += extra;
                    niif += extra;
                }
            }
            l.asigne(c.costo, TfdmArt::fijo4(costo));
            l.asigne(c.costo_niif, TfdmArt::fijo4(niif));
        });
        if (!seguir) break;
    }
    avise(QString());
    return true;
}

bool TCargaEntrada::cargue_seleccion()
{
    const ColumnasLinea &c = m_e.reglas.col;
    const QString id = fdmart->id_seleccion;
    if (id.isEmpty()) return false;
    // Cleared before loading, so the same selection is not loaded twice even if a row stops the
    // loop.
    fdmart->id_seleccion.clear();
    // The result is not needed: if the line refuses to close, cargue_linea tries again on the
    // first row and stops the loop.
    if (m_e.lineas.abierta()) m_e.lineas.cierre();
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("SELECT ARTI_COD FROM CONSOLIDE_ARTICULOS WHERE CONA_ID = ? ORDER BY CONA_ITEM"), {id.toInt()});
    for (const QVariantList &r : filas)
        if (!cargue_linea({{c.codbar, r.value(0)}, {c.cantidad, 1.0}})) break;
    return true;
}
