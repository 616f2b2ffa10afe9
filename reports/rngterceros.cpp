/*
 * Serves two stock reports from one class, with m_articulo deciding in nearly every method which
 * one is built. Without it the query runs existencias_terceros over a date range; with it,
 * existencias_desde_hasta at a cut-off date. The dialog state is first resolved into ranges with
 * defaults for empty ends, and those ranges feed both the SQL and the title. Sort order and layout
 * bands depend on the same switches, so a change to one has to be matched in the other.
 */
#include "reports/rngterceros.h"

namespace {
const QString kZZZ = QStringLiteral("zzz"), kCero = QStringLiteral("0"), kZZ = QStringLiteral("zz");

// The third-party range: an empty "to" takes the "from"; both empty give "0" .. "zz".
Rango terceros(const EstadoRango &e)
{
    // An empty "from" is not filled from the "to": "800" with an empty end gives "800" to "800",
    // while an empty start with "900" gives "" to "900".
    Rango r{e.tercIni, e.tercFin.isEmpty() ? e.tercIni : e.tercFin, true};
    if (r.desde.isEmpty() && r.hasta.isEmpty()) r = {kCero, kZZ, false};
    return r;
}
} // namespace

// Builds one of two procedure calls and appends a where clause for what is filtered on the
// returned rows. Arguments are positional in both calls, so adding or moving one shifts the
// meaning of those after it.
Sentencia RangoTerceros::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const Rango art = articulos(e, kCero);
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCero, kZZ);
    const Rango sub = lookup(e.subIni, e.subFin, false, kCero, kZZZ), mar = lookup(e.marIni, e.marFin, true, kCero, kZZZ);
    // Both procedures take a single range for the grouping level. It holds brands when the report
    // groups by brand and groups otherwise, and the letter "M" or "G" in ma says which of the two
    // was sent.
    const Rango &g = agrupaMarca(e) ? mar : grp;
    const QString ma = agrupaMarca(e) ? QStringLiteral("M") : QStringLiteral("G");
    const QString gr = ordenGrupos(e), ord = ordenPalabra(e);
    if (!m_articulo) {
        const Rango ter = terceros(e);
        s.agregue(QStringLiteral("select * from existencias_terceros("));
        s.valor(e.fechaIni);
        s.agregue(QStringLiteral(","));
        s.valor(e.fechaFin);
        s.agregue(QStringLiteral(","));
        s.valor(art.desde);
        s.agregue(QStringLiteral(", "));
        s.valor(art.hasta);
        s.agregue(QStringLiteral(","));
        s.valor(g.desde);
        s.agregue(QStringLiteral(", "));
        s.valor(g.hasta);
        s.agregue(QStringLiteral(","));
        s.valor(ter.desde);
        s.agregue(QStringLiteral(", "));
        s.valor(ter.hasta);
        // The last three arguments are the article order letter, the grouping letter and the
        // detail switch as text.
        for (const QString &v : {ordenLetra(e), ma, sn(e.marcado(QStringLiteral("CkDetalle")))}) {
            s.agregue(QStringLiteral(", "));
            s.valor(v);
        }
        s.agregue(QStringLiteral(") where "));
        // The brand and subgroup ranges narrow the rows the procedure returns. Brand is applied
        // here even when the same range already went in as the grouping range.
        filtro(s, QStringLiteral("codmarc"), mar);
        s.agregue(QStringLiteral(" and "));
        filtro(s, QStringLiteral("codsubg"), sub);
        // Third party and branch lead the sort, then the chosen grouping and article order; FECHA
        // comes last so the movements of an article read by date.
        s.agregue(QStringLiteral(" order by NITTERC, SUCURSAL, ") + gr + ord + QStringLiteral(", FECHA"));
        return s;
    }
    const Rango bod = lookup(e.bodIni, e.bodFin, false, kCero, kZZ), fab = lookup(e.fabIni, e.fabFin, true, kCero, kZZZ);
    s.agregue(QStringLiteral("select * from existencias_desde_hasta("));
    // The day after the cut-off is sent: a cut-off of 31 March goes out as 1 April. The title
    // keeps printing the day the person chose.
    s.valor(e.fecha.addDays(1));
    // The "T" selects the third-party mode of the procedure, and the fixed flags after it hold
    // their positions ahead of the branch and the price list.
    for (const QString &v : {art.desde, art.hasta, g.desde, g.hasta, bod.desde, bod.hasta, ordenLetra(e), ma, QStringLiteral("T"),
                             QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")}) {
        s.agregue(QStringLiteral(", "));
        s.valor(v);
    }
    s.agregue(QStringLiteral(", "));
    s.valor(e.agencia);
    s.agregue(QStringLiteral(", "));
    s.valor(e.lista);
    s.agregue(QStringLiteral(") where "));
    filtro(s, QStringLiteral("codmarc"), mar);
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codsubg"), sub);
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codfabr"), fab);
    // Zero stock is dropped unless "ckcero" is ticked. With "CkNeg" the next test is added to this
    // one, and together they leave the negative rows.
    if (!e.marcado(QStringLiteral("ckcero"))) s.agregue(QStringLiteral(" and cant <> 0"));
    if (e.marcado(QStringLiteral("CkNeg"))) s.agregue(QStringLiteral(" and cant < 0"));
    // In this mode LOTE holds the third party, so sorting by warehouse and LOTE gives the sequence
    // that Band1 and Band2 in informe print.
    if (e.marcado(QStringLiteral("CkTercero")))
        s.agregue(QStringLiteral(" order by CODBOD, LOTE, ") + gr + ord);
    else
        s.agregue(QStringLiteral(" order by ") + gr + ord + QStringLiteral(", CODBOD"));
    return s;
}

// The ranges are resolved with the same helpers and defaults as in sentencia, so the title shows
// the limits really queried and not the blanks left in the dialog. Changing a default in one place
// means changing it in the other.
QString RangoTerceros::titulo(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCero);
    const QString arts = ordenCaption(e) + QLatin1Char(':') + art.desde + QStringLiteral("...") + art.hasta;
    if (!m_articulo)
        return arts + QStringLiteral(" Fechas:") + fechaCorta(e.fechaIni) + QLatin1Char(':') + fechaCorta(e.fechaFin) + tituloGrupos(e);
    const Rango bod = lookup(e.bodIni, e.bodFin, false, kCero, kZZ);
    return QStringLiteral("Agencia:") + e.agenciaTexto + QStringLiteral(" Bod:") + bod.desde + QStringLiteral("...") + bod.hasta +
           QLatin1Char(';') + arts + QStringLiteral(" Corte:") + fechaCorta(e.fecha) + tituloGrupos(e);
}

EleccionInforme RangoTerceros::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    if (m_articulo) {
        r.informe = QStringLiteral("Existenciast");
        // These two bands print when the rows are sorted by warehouse and third party; in any
        // other order they are emptied.
        if (!e.marcado(QStringLiteral("CkTercero"))) r.bandasVacias << QStringLiteral("Band1") << QStringLiteral("Band2");
    } else {
        r.informe = e.marcado(QStringLiteral("CkDetalle")) ? QStringLiteral("Existercerodet") : QStringLiteral("Existercero");
    }
    // Appended, not assigned, so the bands emptied above stay in the list.
    r.bandasVacias << bandasAgrupacion(agrupacion(e));
    return r;
}

QList<QPair<QString, QString>> RangoTerceros::columnas() const
{
    static const QStringList tercero = {"CODIGO", "NOMBRE", "DESCORTA", "UNIDAD", "COSTO", "CODGRUPO", "NOMGRUPO", "CODSUBG",
                                        "NOMSUBG", "CODMARC", "NOMMARC", "NITTERC", "NOMTERC", "SUCURSAL", "NOMSUC", "COSTOTOT",
                                        "ULTCOSTO", "CONSUMO", "IVA", "CANTINI", "REMISIONES", "DEVOLUCIONES", "CANTFIN", "FECHA",
                                        "TIPODOC", "NUMERO"};
    static const QStringList articulo = {"CANT", "COSTO", "CODIGO", "NOMBRE", "UNIDAD", "CODGRUPO", "NOMGRUPO", "CODSUBG",
                                         "NOMSUBG", "CODMARC", "NOMMARC", "CODFABR", "NOMFABR", "TIVA", "CODBOD", "NOMBOD",
                                         "COSTOTOT", "STAND", "ULTCOSTO", "FECHACOSTO", "RESERVADO", "ORDENADO", "CONSUMO", "IVA",
                                         "LOTE", "COSTO_LOTE", "CODBAR", "PESOUNIT", "PESOTOTAL", "DESCORTA", "COSTOIVA",
                                         "IVAMONTO", "PRECIO", "LOTEV", "INVIMA", "ESTADO", "MAXIMO", "MINIMO", "FECHAVTA",
                                         "SERIALES", "ARTI_OBS", "ARTI_PESO", "ARTI_ALTO", "ARTI_ANCHO", "ARTI_LARGO", "TRANSITO"};
    // One caption table serves both column lists. NITTERC and NOMTERC occur in the first list
    // alone, LOTE in the second, where it is captioned "Tercero" because of what it carries in
    // this mode.
    static const QList<QPair<const char *, const char *>> titulos = {
        {"CODIGO", "Código"}, {"NOMBRE", "Nombre"}, {"CODGRUPO", "Cód. Grupo"}, {"NOMGRUPO", "Grupo"},
        {"CODSUBG", "Cód.Subgrupo"}, {"NOMSUBG", "Subgrupo"}, {"CODMARC", "Cód. Marca"}, {"NOMMARC", "Marca"},
        {"CODBOD", "Cód.Bodega"}, {"NOMBOD", "Bodega"}, {"CANT", "Cantidad"}, {"UNIDAD", "Unidad"}, {"LOTE", "Tercero"},
        {"NITTERC", "Nit"}, {"NOMTERC", "Tercero"}};
    return columnasTituladas(m_articulo ? articulo : tercero, titulos);
}

ControlesRango RangoTerceros::controles() const
{
    ControlesRango c;
    c.xlsx = false;
    // The date-range report returns early with its own controls; what follows this block belongs
    // to the cut-off report.
    if (!m_articulo) {
        c.agencia = false;
        c.bodegas = c.fabricantes = c.corte = false;
        c.fechas = c.terceros = true;
        c.alto = 344;
        c.switches = {{QStringLiteral("CkDetalle"), QStringLiteral("Mostrar detalle del movimiento"), false}};
        return c;
    }
    // The price list control is needed because sentencia passes e.lista as the last argument.
    c.lista = true;
    c.alto = 559;
    c.switches = {{QStringLiteral("CkNeg"), QStringLiteral("Sólo artículos en negativo"), false},
                  {QStringLiteral("ckpeso"), QStringLiteral("Incluir peso de los artículos"), false},
                  {QStringLiteral("ckcero"), QStringLiteral("Incluir artículos sin existencia"), false},
                  {QStringLiteral("CkTercero"), QStringLiteral("Ordenar por Tercero-Articulo"), false}};
    return c;
}

// Acts when the control that changed is now among the ticked ones, so unticking one switch never
// ticks or clears the other and both may be off.
void RangoTerceros::al_marcar(const QString &control, EstadoSwitches &s) const
{
    // "sin existencia" and "en negativo" exclude each other: the one ticked last stays.
    if (control == QLatin1String("ckcero") && s.marcados.contains(control)) s.marcados.remove(QStringLiteral("CkNeg"));
    if (control == QLatin1String("CkNeg") && s.marcados.contains(control)) s.marcados.remove(QStringLiteral("ckcero"));
}
