/*
 * Defines the ABC inventory report: its statement over a stored procedure, title, bands, export
 * columns, controls and chart shares. The day count is typed as text, so one parser serves the
 * check before the run, the statement, the title and the later classification. Each row's average
 * is copied into a calculated field, which the chart shares then read. Two switches, matched by
 * name, decide whether class D rows are listed and whether the classification follows the output.
 */
#include "reports/rngabc.h"

#include "platform/fbconnection.h"

#include <algorithm>

namespace {
// Upper and lower defaults of the lookups. They also decide what counts as given, since lookup
// compares the chosen ends with them.
const QString kZZZ = QStringLiteral("zzz"), kCero = QStringLiteral("0");
} // namespace

QList<RangoAbc::Porcion> RangoAbc::porciones(const QList<QVariantMap> &filas)
{
    QList<Porcion> r;
    double total = 0;
    for (const QVariantMap &f : filas) {
        r.append({f.value(QStringLiteral("NOMBRE")).toString(), f.value(QStringLiteral("valor")).toDouble(), 0});
        total += r.last().valor;
    }
    // Largest share first; the stable sort keeps rows of equal value in the order they came.
    std::stable_sort(r.begin(), r.end(), [](const Porcion &a, const Porcion &b) { return a.valor > b.valor; });
    // Needs the finished total, hence a second pass: values 30 and 90 give 75 and 25 percent, in
    // that order. A zero total gives 0 for each share instead of a division by zero.
    for (Porcion &p : r) p.porcentaje = total != 0 ? p.valor * 100 / total : 0;
    return r;
}

// Blank text means 1 day, and blanks around the number are dropped, so "  1" gives 1. Text such as
// "0", "1000" or "abc" gives -1, which invalido turns into a message.
int RangoAbc::dias(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 1;
    bool ok = false;
    const int d = t.toInt(&ok);
    return ok && d >= 1 && d <= 999 ? d : -1;
}

QString RangoAbc::invalido(const EstadoRango &e) const
{
    return dias(e.dias) < 0 ? QStringLiteral("El periodo de días \"%1\" no es un número de 1 a 999.").arg(e.dias.trimmed())
                            : QString();
}

Sentencia RangoAbc::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const Rango art = articulos(e, kCero);
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCero, QStringLiteral("zz"));
    // Groups and subgroups travel as the shown text, manufacturers and brands as the key of their
    // row.
    const Rango sub = lookup(e.subIni, e.subFin, false, kCero, kZZZ), mar = lookup(e.marIni, e.marFin, true, kCero, kZZZ),
                fab = lookup(e.fabIni, e.fabFin, true, kCero, kZZZ);
    const QString a = agrupacion(e);
    // The procedure takes a single classification range, that of the grouped level; with no
    // grouping it gets the group range and an empty tipo.
    const Rango &r = a == QLatin1String("Subgrupo") ? sub : a == QLatin1String("Marca") ? mar : grp;
    const QString tipo = a == QLatin1String("Grupo") ? QStringLiteral("G") : a == QLatin1String("Subgrupo") ? QStringLiteral("S")
                         : a == QLatin1String("Marca")                      ? QStringLiteral("M")
                                                                            : QString();
    s.agregue(QStringLiteral("select * from REP_ABC_INVENTARIO("));
    s.valor(e.fecha);
    // The order here is the procedure's parameter order: after the date come the article ends, the
    // level's ends, tipo and the order letter, and last the days, eight values in all.
    for (const QString &v : {art.desde, art.hasta, r.desde, r.hasta, tipo, ordenLetra(e)}) {
        s.agregue(QStringLiteral(", "));
        s.valor(v);
    }
    s.agregue(QStringLiteral(", "));
    // Raises the -1 of an unreadable text to 1, so the statement can also be composed for a state
    // that invalido would reject.
    s.valor(std::max(1, dias(e.dias)));
    s.agregue(QStringLiteral(") where "));
    filtro(s, QStringLiteral("codmarc"), mar);
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codsubg"), sub);
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codfabr"), fab);
    // Without the switch, a row whose CLASE is null drops out too, because its comparison with 'D'
    // is not true.
    if (!e.marcado(QStringLiteral("Ckmenorc"))) {
        s.agregue(QStringLiteral(" and CLASE <> "));
        s.valor(QStringLiteral("D"));
    }
    // Group keys come first so that the rows of one band stay together; the highest average leads
    // within them, and code or name breaks ties. Grupo by code gives "codgrupo, VPROMEDIO DESC,
    // codigo".
    s.agregue(QStringLiteral(" order by ") + ordenGrupos(e) + QStringLiteral("VPROMEDIO DESC, ") + ordenPalabra(e));
    return s;
}

QString RangoAbc::titulo(const EstadoRango &e) const
{
    // Uses the same defaults as the statement, so an empty article range reads "0...zz".
    const Rango art = articulos(e, kCero);
    return ordenCaption(e) + QLatin1Char(':') + art.desde + QStringLiteral("...") + art.hasta + QStringLiteral(" Corte:") +
           fechaCorta(e.fecha) + QStringLiteral(" Dias:") + QString::number(std::max(1, dias(e.dias))) + tituloGrupos(e);
}

EleccionInforme RangoAbc::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    r.informe = QStringLiteral("ABC");
    const QString a = agrupacion(e);
    r.bandasVacias = bandasAgrupacion(a);
    // This page spells its totals bands its own way, so they are added here and not through
    // bandasConTotales. They follow the levels just emptied: Subgrupo empties Marca and, with it,
    // totmarca.
    if (a == QLatin1String("Grupo")) r.bandasVacias << QStringLiteral("totsubgrup") << QStringLiteral("totmarca");
    else if (a == QLatin1String("Subgrupo")) r.bandasVacias << QStringLiteral("totmarca");
    else if (a == QLatin1String("Marca")) r.bandasVacias << QStringLiteral("totgrup") << QStringLiteral("totsubgrup");
    else r.bandasVacias << QStringLiteral("totgrup") << QStringLiteral("totsubgrup") << QStringLiteral("totmarca");
    return r;
}

QList<QPair<QString, QString>> RangoAbc::columnas() const
{
    static const QList<QPair<const char *, const char *>> t = {
        {"CODIGO", "Código"}, {"NOMBRE", "Nombre"}, {"UNIDAD", "Unidad"}, {"CODGRUPO", "Grupo"}, {"NOMGRUPO", "Nombre Grupo"},
        {"CODSUBG", "Subgrupo"}, {"NOMSUBG", "Nombre Subgrupo"}, {"CODMARC", "Marca"}, {"NOMMARC", "Nombre Marca"},
        {"CODFABR", "CODFABR"}, {"NOMFABR", "NOMFABR"}, {"COSTO", "Costo"}, {"SALIDAT", "Total Ventas"},
        {"PORC", "Porcentaje de ventas"}, {"CLASE", "Clasificación"}, {"VPROMEDIO", "VPROMEDIO"}, {"valor", "valor"},
        {"VENTAS", "VENTAS"}, {"INVENTARIO", "INVENTARIO"}};
    QList<QPair<QString, QString>> c;
    // The titles hold accented letters and are decoded as UTF-8; the field names are plain ASCII.
    for (const auto &p : t) c.append({QLatin1String(p.first), QString::fromUtf8(p.second)});
    return c;
}

ControlesRango RangoAbc::controles() const
{
    ControlesRango c;
    c.agencia = false;
    c.bodegas = false;
    c.alto = 425;
    c.dias = true;
    c.grafico = true;
    c.fabricanteLlenaHasta = false;
    // These names are the keys that sentencia and textoPosterior look up in the state, so a rename
    // must reach them too. At creation class D rows are included and no classification is asked
    // for.
    c.switches = {{QStringLiteral("Ckclasifica"), QStringLiteral("Clasificar el inventario automaticamente"), false},
                  {QStringLiteral("Ckmenorc"), QStringLiteral("Incluir productos menores que C"), true}};
    return c;
}

void RangoAbc::calcule_fila(FilaInforme &f, const EstadoRango &, FbConnection &) const
{
    // A null average becomes 0 here, and porciones sums this field. fije does nothing when the row
    // has no such column.
    f.fije(QStringLiteral("valor"), f.numero(QStringLiteral("VPROMEDIO")));
}

QString RangoAbc::textoPosterior(const EstadoRango &e) const
{
    // The empty text is what tells the run to skip posterior, which does not look at the switch
    // itself.
    return e.marcado(QStringLiteral("Ckclasifica")) ? QStringLiteral("clasificando el catalogo de articulos ...") : QString();
}

void RangoAbc::posterior(const EstadoRango &e, FbConnection &conn) const
{
    // Passes the same cut date and the same bounded day count as the statement, so the
    // classification rests on the period just reported.
    conn.execute(QStringLiteral("EXECUTE PROCEDURE CLASIFICA_INVENTARIO(?, ?)"), {e.fecha, std::max(1, dias(e.dias))});
}
