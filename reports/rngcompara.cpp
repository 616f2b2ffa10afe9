/*
 * Builds the side-by-side comparison of two periods per article and warehouse. The four dates go
 * to the procedure as arguments, and every other choice becomes a condition on the rows it
 * returns, with values added through `valor` and only fixed column names joined as text. The title
 * and the report choice read the same EstadoRango, so they describe the rows the statement
 * selects.
 */
#include "reports/rngcompara.h"

namespace {
const QString kCmpCero = QStringLiteral("0"), kCmpZZ = QStringLiteral("zz"), kCmpZZZ = QStringLiteral("zzz");
} // namespace

Sentencia RangoCompara::sentencia(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCmpCero);
    // One column serves both the article range and the final ordering. With orden 1 the range is
    // tested on nombre and the rows are sorted by nombre; any other order uses codigo for both.
    const QString columna = e.orden == 1 ? QStringLiteral("nombre") : QStringLiteral("codigo");
    Sentencia s;
    s.agregue(QStringLiteral("select * from compara_movimiento_articulo("));
    s.valor(e.fechaIni);
    s.agregue(QStringLiteral(", "));
    s.valor(e.fechaFin);
    s.agregue(QStringLiteral(","));
    s.valor(e.fecha2Ini);
    s.agregue(QStringLiteral(", "));
    s.valor(e.fecha2Fin);
    s.agregue(QStringLiteral(") where ") + columna + QStringLiteral(" >= "));
    s.valor(art.desde);
    s.agregue(QStringLiteral(" and ") + columna + QStringLiteral(" <= "));
    s.valor(art.hasta);
    // The group condition is always written, even with no group given, and it is a plain
    // comparison: a row with a null codgrupo does not pass it.
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCmpCero, kCmpZZ);
    s.agregue(QStringLiteral(" and codgrupo >= "));
    s.valor(grp.desde);
    s.agregue(QStringLiteral(" and codgrupo <= "));
    s.valor(grp.hasta);
    s.agregue(QStringLiteral(" and "));
    // The sub-group, brand and manufacturer conditions always admit rows without a code.
    const Rango sub = lookup(e.subIni, e.subFin, false, kCmpCero, kCmpZZZ);
    filtro(s, QStringLiteral("codsubg"), {sub.desde, sub.hasta, false});
    s.agregue(QStringLiteral(" and "));
    const Rango mar = lookup(e.marIni, e.marFin, true, kCmpCero, kCmpZZZ);
    filtro(s, QStringLiteral("codmarc"), {mar.desde, mar.hasta, false});
    s.agregue(QStringLiteral(" and "));
    const Rango fab = lookup(e.fabIni, e.fabFin, true, kCmpCero, kCmpZZZ);
    filtro(s, QStringLiteral("codfabr"), {fab.desde, fab.hasta, false});
    // Unticked, this drops rows whose six figures are all zero. One non-zero figure in either
    // period is enough to stay: an article with no opening balance, 5 in and 5 out in the first
    // period is still listed.
    if (!e.marcado(QStringLiteral("CkSinSaldo")))
        s.agregue(QStringLiteral(" and (SALDOINI1 <> 0 OR SALDOINI2 <> 0 OR ENTRADAS1 <> 0 OR ENTRADAS2 <> 0 OR SALIDAS1 <> 0 "
                                 "OR SALIDAS2 <> 0)"));
    // The warehouse range, when given, keeps its warehouses.
    const Rango bod = lookup(e.bodIni, e.bodFin, false, kCmpCero, kCmpZZ);
    if (bod.dado) {
        s.agregue(QStringLiteral(" and codbod >= "));
        s.valor(bod.desde);
        s.agregue(QStringLiteral(" and codbod <= "));
        s.valor(bod.hasta);
    }
    // Every grouping starts with codbod because the rows are per warehouse and each warehouse must
    // stay contiguous. With agrupa 2 and codigo the result is " order by codbod, codgrupo,
    // codsubg, codigo".
    static const QStringList grupos = {QStringLiteral("codbod, "), QStringLiteral("codbod, codgrupo, "),
                                       QStringLiteral("codbod, codgrupo, codsubg, "), QStringLiteral("codbod, codmarc, ")};
    s.agregue(QStringLiteral(" order by ") + grupos.value(e.agrupa) + columna);
    return s;
}

QString RangoCompara::titulo(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCmpCero);
    return QStringLiteral("Orden:") + ordenCaption(e) + QStringLiteral(":") + art.desde + QStringLiteral("...") + art.hasta +
           tituloGrupos(e);
}

EleccionInforme RangoCompara::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    r.informe = QStringLiteral("Comparativo");
    // Takes the band list from bandasConTotales, not from bandasAgrupacion as the catalogue
    // listings do.
    r.bandasVacias = bandasConTotales(agrupacion(e));
    return r;
}

QList<QPair<QString, QString>> RangoCompara::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"CODIGO", "Código"},          {"NOMBRE", "Nombre"},           {"UNIDAD", "Unidad"},        {"CODGRUPO", "Grupo"},
        {"NOMGRUPO", "Nombre grupo"},  {"CODSUBG", "Subgrupo"},        {"NOMSUBG", "Nombre subgrupo"}, {"CODMARC", "Marca"},
        {"NOMMARC", "Nombre marca"},   {"CODBOD", "Bodega"},           {"NOMBOD", "Nombre bodega"}, {"SALDOINI1", "Saldo inicial 1"},
        {"SALDOINI2", "Saldo inicial 2"}, {"ENTRADAS1", "Entradas 1"}, {"ENTRADAS2", "Entradas 2"}, {"INCENT", "% Entradas"},
        {"SALIDAS1", "Salidas 1"},     {"SALIDAS2", "Salidas 2"},      {"INCSAL", "% Salidas"},     {"SALDOFIN1", "Saldo final 1"},
        {"SALDOFIN2", "Saldo final 2"}, {"INCSALDO", "% Saldo"}};
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

ControlesRango RangoCompara::controles() const
{
    ControlesRango c;
    c.agencia = c.corte = false;
    // Both flags are needed: the statement binds fechaIni and fechaFin for the first period,
    // fecha2Ini and fecha2Fin for the second.
    c.fechas = c.dosPeriodos = true;
    c.fabricanteLlenaHasta = false;
    c.buscaArticulo = false;
    c.alto = 446;
    c.ancho = 381;
    c.margenAlto = 140;
    c.margenAncho = 135;
    c.opcionExportar = 126;
    c.proyecto = QStringLiteral("movimiento.rav");
    c.xlsx = false;
    c.switches = {{QStringLiteral("CkSinSaldo"), QString::fromUtf8("Incluir artículos sin saldo ni movimiento"), false}};
    return c;
}
