/*
 * Produces the availability and rotation reports from one stored procedure, with m_rotacion
 * choosing the differences in arguments, filters, order and layout. sentencia builds the query,
 * and calcule_fila then reworks a returned row, adding tax to the costs if asked and computing the
 * value column Vrinven. Switch names link the methods: controles offers them, al_marcar keeps two
 * of them exclusive, and the rest read them through marcado, so the spelling must match exactly,
 * including case.
 */
#include "reports/rngdisponibilidad.h"

#include "platform/fbconnection.h"
#include "platform/rounding.h"

namespace {
const QString kZZZ = QStringLiteral("zzz"), kCero = QStringLiteral("0");
// Rounds to four decimals, with an exact tie going to the even digit: 2.03125 becomes 2.0312, not
// 2.0313.
double r4(double v) { return Rounding::round(v, 4, Rounding::Half::Even); }
} // namespace

// The two dialogs differ in the lower bound used when none is given. sentencia and titulo both
// come here, so the heading and the query show the same warehouses.
Rango RangoDisponibilidad::bodegas(const EstadoRango &e) const
{
    return lookup(e.bodIni, e.bodFin, false, m_rotacion ? kCero : QString(), QStringLiteral("zz"));
}

Sentencia RangoDisponibilidad::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const Rango art = articulos(e, kCero);
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCero, QStringLiteral("zz"));
    const Rango mar = lookup(e.marIni, e.marFin, true, kCero, kZZZ);
    const Rango bod = bodegas(e);
    const bool marca = agrupaMarca(e);
    // The procedure has one pair of bounds at this position. Availability grouped by brand sends
    // the brand range in it, and otherwise it carries the groups. Rotation always sends the groups
    // and filters brands in the where clause.
    const Rango &g = marca && !m_rotacion ? mar : grp;
    // Lot detail is tested first and so wins over warehouse detail if both are marked.
    const QString detalle = e.marcado(QStringLiteral("cklote"))      ? QStringLiteral("L")
                            : e.marcado(QStringLiteral("Ckdetalle")) ? QStringLiteral("S")
                                                                     : QStringLiteral("N");
    s.agregue(QStringLiteral("select * from rep_disponibilidad("));
    s.valor(e.fecha);
    // The arguments are positional, so this order must follow the procedure's signature: three
    // pairs of bounds, the sort letter, then the switches and the grouping letter.
    for (const QString &v : {art.desde, art.hasta, g.desde, g.hasta, bod.desde, bod.hasta, ordenLetra(e),
                             sn(e.marcado(QStringLiteral("Ckceros"))), detalle, marca ? QStringLiteral("M") : QStringLiteral("G")}) {
        s.agregue(QStringLiteral(", "));
        s.valor(v);
    }
    s.agregue(QStringLiteral(", "));
    // Rotation has no branch control, so it sends 0 whatever the state contains.
    s.valor(m_rotacion ? 0 : e.agencia);
    s.agregue(QStringLiteral(") where "));
    const QString ord = ordenPalabra(e), gr = ordenGrupos(e);
    if (m_rotacion) {
        // With warehouse or lot detail the bounds sent as arguments are applied again to the
        // returned rows. Without detail they act only through the procedure's arguments.
        if (detalle != QLatin1String("N")) {
            s.agregue(QStringLiteral("codbod >= "));
            s.valor(bod.desde);
            s.agregue(QStringLiteral(" and codbod <= "));
            s.valor(bod.hasta);
            s.agregue(QStringLiteral(" and "));
        }
        filtro(s, QStringLiteral("codmarc"), mar);
        s.agregue(QStringLiteral(" and "));
    }
    // Both reports always write this filter, which is why the rotation conditions above can end in
    // " and ".
    filtro(s, QStringLiteral("codsubg"), lookup(e.subIni, e.subFin, false, kCero, kZZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codfabr"), lookup(e.fabIni, e.fabFin, true, kCero, kZZZ));
    if (m_rotacion) {
        // The average comes before the grouping, so within a warehouse the rows run from the
        // highest PROMEDIO down, and group and article order only settle equal averages.
        s.agregue(QStringLiteral(" order by CODBOD, PROMEDIO desc, ") + gr + ord);
    } else {
        // The condition is added after the last filter and before the order by, and it leaves out
        // rows whose suggested quantity is zero.
        if (e.marcado(QStringLiteral("Ckpedir"))) s.agregue(QStringLiteral(" and sugerido <> 0"));
        s.agregue(QStringLiteral(" order by CODBOD, ") + gr + ord);
    }
    return s;
}

QString RangoDisponibilidad::titulo(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCero), bod = bodegas(e);
    const QString inicio = m_rotacion ? QStringLiteral("Bodegas:") : QStringLiteral("Agencia:") + e.agenciaTexto + QStringLiteral(" Bod:");
    return inicio + bod.desde + QStringLiteral("...") + bod.hasta + ordenCaption(e) + QLatin1Char(':') + art.desde +
           QStringLiteral("...") + art.hasta + QStringLiteral(" Corte:") + fechaCorta(e.fecha) + tituloGrupos(e);
}

// The lot switch picks the layout, and the grouping decides which bands are emptied.
EleccionInforme RangoDisponibilidad::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    const bool lote = e.marcado(QStringLiteral("cklote"));
    r.informe = m_rotacion ? (lote ? QStringLiteral("Rotacionlote") : QStringLiteral("Rotacion"))
                           : (lote ? QStringLiteral("Disponiblote") : QStringLiteral("Disponibilidad"));
    // The warehouse band is kept when either kind of detail is marked.
    if (!lote && !e.marcado(QStringLiteral("Ckdetalle"))) r.bandasVacias << QStringLiteral("Bodega");
    // Rotation returns with its group bands untouched, as the choices below apply to availability
    // alone.
    if (m_rotacion) return r;
    const QString a = agrupacion(e);
    // Each case lists the bands to empty, not those to keep. Grouping by sub-group therefore keeps
    // the group bands too, while grouping by brand keeps only the brand and its total. Without a
    // grouping all six are emptied.
    if (a == QLatin1String("Grupo"))
        r.bandasVacias << QStringLiteral("SubGrupo") << QStringLiteral("Marca") << QStringLiteral("totsubgrup") << QStringLiteral("totmarca");
    else if (a == QLatin1String("Subgrupo"))
        r.bandasVacias << QStringLiteral("Marca") << QStringLiteral("totmarca");
    else if (a == QLatin1String("Marca"))
        r.bandasVacias << QStringLiteral("Grupo") << QStringLiteral("SubGrupo") << QStringLiteral("totgrup") << QStringLiteral("totsubgrup");
    else
        r.bandasVacias << QStringLiteral("Grupo") << QStringLiteral("SubGrupo") << QStringLiteral("Marca") << QStringLiteral("totgrup")
                       << QStringLiteral("totsubgrup") << QStringLiteral("totmarca");
    return r;
}

QList<QPair<QString, QString>> RangoDisponibilidad::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"CODIGO", "Código"}, {"NOMBRE", "Nombre"}, {"UNIDAD", "Unidad"}, {"CODGRUPO", "Cód.Grupo"}, {"NOMGRUPO", "Grupo"},
        {"CODSUBG", "Cód.Subgrupo"}, {"NOMSUBG", "Subgrupo"}, {"CODMARC", "Cód.Marca"}, {"NOMMARC", "Marca"},
        {"CODBOD", "Cód.Bodega"}, {"NOMBOD", "Bodega"}, {"EXIST", "Existecia"}, {"PROMEDIO", "Promedio"},
        {"DISPONIBILIDAD", "Disponobilidad"}, {"DIAS", "Días"}, {"SUGERIDO", "Sugerido"}};
    // Both lists hold the same fields and differ only in the place of CLASE. Vrinven is the
    // calculated column, and its spelling must match calculadas and calcule_fila.
    const QStringList disp = {"CODIGO", "NOMBRE", "UNIDAD", "CODGRUPO", "NOMGRUPO", "CODSUBG", "NOMSUBG", "CODMARC", "NOMMARC",
                              "CLASE", "CODBOD", "NOMBOD", "LOTE", "LOTEV", "EXIST", "PROMEDIO", "DISPONIBILIDAD", "DIAS", "SUGERIDO",
                              "COSTO", "FECCOMPRA", "SALIDAS", "Vrinven", "COSTOPRO", "PROMEDIADO", "FECULTV", "DIASUV", "PRECIO",
                              "UNIDADAL", "FACTORUN"};
    const QStringList rot = {"CODIGO", "NOMBRE", "UNIDAD", "CODGRUPO", "NOMGRUPO", "CODSUBG", "NOMSUBG", "CODMARC", "NOMMARC",
                             "CODBOD", "NOMBOD", "LOTE", "LOTEV", "EXIST", "PROMEDIO", "DISPONIBILIDAD", "DIAS", "SUGERIDO", "COSTO",
                             "FECCOMPRA", "SALIDAS", "Vrinven", "COSTOPRO", "PROMEDIADO", "FECULTV", "DIASUV", "CLASE", "PRECIO",
                             "UNIDADAL", "FACTORUN"};
    return columnasTituladas(m_rotacion ? rot : disp, titulos);
}

// These names must equal those in columnas, or the column would not be left out of the export.
QStringList RangoDisponibilidad::sinCostos()
{
    return {"COSTO", "COSTOPRO", "FECCOMPRA", "Vrinven", "PROMEDIADO", "CLASE", "FECULTV", "DIASUV", "PRECIO"};
}

// Works in place, so a second call on the same row would add the tax twice. With a rate of 19, a
// cost of 100 becomes 119, and 3 units in stock give a rotation value of 357. A rate of 0 leaves
// the amount and just rounds it, while a negative rate skips the step.
void RangoDisponibilidad::calcule(FilaDisponibilidad &f, const EstadoRango &e, double ivaPorc) const
{
    if (e.marcado(QStringLiteral("ckcosto")) && ivaPorc >= 0) {
        f.costo = r4(f.costo * (1 + ivaPorc / 100));
        f.costopro = r4(f.costopro * (1 + ivaPorc / 100));
    }
    // Rotation values the existing stock at costo, whereas availability values the suggested
    // quantity at costopro. The costs used are already taxed and rounded, so the order of these
    // steps affects the last decimals.
    f.vrinven = m_rotacion ? r4(f.exist * f.costo) : r4(f.sugerido * f.costopro);
}

ControlesRango RangoDisponibilidad::controles() const
{
    ControlesRango c;
    // Branch and .xlsx export belong to availability only, in line with the 0 that sentencia sends
    // for rotation.
    c.agencia = !m_rotacion;
    c.alto = m_rotacion ? 460 : 479;
    c.margenAncho = m_rotacion ? 125 : 135;
    c.xlsx = !m_rotacion;
    c.fabricanteLlenaHasta = false;
    c.hojaXlsx = QStringLiteral("Disponibilidad");
    c.switches = {{QStringLiteral("Ckceros"), QStringLiteral("Incluir artículos sin movimiento"), false},
                  {QStringLiteral("Ckdetalle"), QStringLiteral("Incluir detalle por bodega"), false},
                  {QStringLiteral("cklote"), QStringLiteral("Incluir detalle por lote"), false},
                  {QStringLiteral("ckcosto"), m_rotacion ? QStringLiteral("Costos con impuestos") : QStringLiteral("Costo incluyendo impuestos"), false}};
    // Offered only for availability, the one report whose query tests this switch.
    if (!m_rotacion) c.switches.append({QStringLiteral("Ckpedir"), QStringLiteral("Sólo artículos por pedir"), false});
    return c;
}

// The changed control is ignored and both states are derived again from the marked set. The remove
// calls matter: without them, unticking one switch would leave the other disabled.
void RangoDisponibilidad::al_marcar(const QString &, EstadoSwitches &s) const
{
    // Warehouse detail and lot detail exclude each other.
    const bool bodega = s.marcados.contains(QStringLiteral("Ckdetalle")), lote = s.marcados.contains(QStringLiteral("cklote"));
    if (bodega) s.deshabilitados.insert(QStringLiteral("cklote"));
    else s.deshabilitados.remove(QStringLiteral("cklote"));
    if (lote) s.deshabilitados.insert(QStringLiteral("Ckdetalle"));
    else s.deshabilitados.remove(QStringLiteral("Ckdetalle"));
}

// Reads the amounts of one row, has calcule work them out and writes them back over the same
// fields. COSTO and COSTOPRO are replaced, so running it again on the row would start from costs
// already taxed.
void RangoDisponibilidad::calcule_fila(FilaInforme &f, const EstadoRango &e, FbConnection &conn) const
{
    FilaDisponibilidad d;
    d.exist = f.numero(QStringLiteral("EXIST"));
    d.sugerido = f.numero(QStringLiteral("SUGERIDO"));
    d.costo = f.numero(QStringLiteral("COSTO"));
    d.costopro = f.numero(QStringLiteral("COSTOPRO"));
    // A negative rate stands for no rate found, which keeps it distinct from a real rate of 0.
    double iva = -1;
    if (e.marcado(QStringLiteral("ckcosto"))) {
        // The query runs for each row processed while the tax switch is on. The join yields
        // nothing for an article without a matching rate, and then iva stays at -1 and the costs
        // are unchanged.
        const QVariant v = conn.scalar(QStringLiteral("select taiv_porc from articulo a, tarifa_iva t where a.taiv_cod = t.taiv_cod "
                                                      "and arti_cod = ?"),
                                       {f.valor(QStringLiteral("CODIGO"))});
        if (v.isValid() && !v.isNull()) iva = v.toDouble();
    }
    calcule(d, e, iva);
    f.fije(QStringLiteral("COSTO"), d.costo);
    f.fije(QStringLiteral("COSTOPRO"), d.costopro);
    f.fije(QStringLiteral("Vrinven"), d.vrinven);
}
