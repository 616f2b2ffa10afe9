/*
 * Builds the query, title, report layout, columns and dialog settings of the inventory sheet,
 * which sets out stock by kind of movement between two dates. All filtering is left to the
 * procedure, which receives the ranges as arguments; the query adds only the order. That order and
 * the bands chosen in informe both depend on the grouping and have to change together.
 */
#include "reports/rngplanilla.h"

namespace {
const QString kPlaCero = QStringLiteral("0"), kPlaZZ = QStringLiteral("zz");
} // namespace

// Twelve arguments go in by position: two dates, the agency, four ranges of two values each and
// the flag for articles without movement. There is no where clause.
Sentencia RangoAnalisisInve::sentencia(const EstadoRango &e) const
{
    const Rango art = articulos(e, kPlaCero);
    const Rango bod = lookup(e.bodIni, e.bodFin, false, kPlaCero, kPlaZZ);
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kPlaCero, kPlaZZ);
    const Rango sub = lookup(e.subIni, e.subFin, false, kPlaCero, kPlaZZ);
    Sentencia s;
    s.agregue(QStringLiteral("select * from rep_planilla_inventario("));
    s.valor(e.fechaIni);
    s.agregue(QStringLiteral(", "));
    s.valor(e.fechaFin);
    s.agregue(QStringLiteral(","));
    s.valor(e.agencia);
    // The pairs follow the procedure's parameters: warehouse, article, group, subgroup. They are
    // all strings, so a wrong order would not be caught when compiling.
    const QList<QPair<QString, QString>> pares = {{bod.desde, bod.hasta}, {art.desde, art.hasta}, {grp.desde, grp.hasta},
                                                  {sub.desde, sub.hasta}};
    for (const auto &p : pares) {
        s.agregue(QStringLiteral(","));
        s.valor(p.first);
        s.agregue(QStringLiteral(", "));
        s.valor(p.second);
    }
    s.agregue(QStringLiteral(", "));
    s.valor(sn(e.marcado(QStringLiteral("CkSinMov"))));
    // Indexed by e.agrupa: none, group, group and subgroup, group and brand. Each entry that isn't
    // empty ends in a comma because the article column always follows.
    static const QStringList grupos = {QString(), QStringLiteral("codgrp, "), QStringLiteral("codgrp, codsubg, "),
                                       QStringLiteral("codgrp, marca, ")};
    // An index outside the list yields an empty string, and so a plain order by article. With
    // agrupa 2 and orden 1 the clause reads "order by codgrp, codsubg, descripcion".
    s.agregue(QStringLiteral(") order by ") + grupos.value(e.agrupa) +
              (e.orden == 1 ? QStringLiteral("descripcion") : QStringLiteral("codigo")));
    return s;
}

// Works out the article and warehouse ranges with the same defaults as sentencia, so that the
// heading names the range queried.
QString RangoAnalisisInve::titulo(const EstadoRango &e) const
{
    const Rango art = articulos(e, kPlaCero);
    const Rango bod = lookup(e.bodIni, e.bodFin, false, kPlaCero, kPlaZZ);
    return QStringLiteral("Bod:") + bod.desde + QStringLiteral("...") + bod.hasta + ordenCaption(e) + QStringLiteral(":") +
           art.desde + QStringLiteral("...") + art.hasta + QStringLiteral(" Fechas:") + fechaCorta(e.fechaIni) +
           QStringLiteral("...") + fechaCorta(e.fechaFin) + tituloGrupos(e);
}

// Lists the header and total bands of the levels that the grouping doesn't use. A level left in
// place needs its column in the order of sentencia, or its rows would not come together:
// "Subgrupo" keeps group and subgroup, and its order starts with codgrp, codsubg.
EleccionInforme RangoAnalisisInve::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    r.informe = QStringLiteral("Analisisinve");
    const QString a = agrupacion(e);
    // "Marca" keeps the group level, as its order goes by group and brand.
    if (a == QLatin1String("Grupo"))
        r.bandasVacias = {QStringLiteral("SubGrupo"), QStringLiteral("TotSubg"), QStringLiteral("Marca"), QStringLiteral("TotMarca")};
    else if (a == QLatin1String("Subgrupo"))
        r.bandasVacias = {QStringLiteral("Marca"), QStringLiteral("TotMarca")};
    else if (a == QLatin1String("Marca"))
        r.bandasVacias = {QStringLiteral("SubGrupo"), QStringLiteral("TotSubg")};
    else
        r.bandasVacias = {QStringLiteral("Grupo"), QStringLiteral("SubGrupo"), QStringLiteral("Marca"), QStringLiteral("TotGrupo"),
                          QStringLiteral("TotSubg"), QStringLiteral("TotMarca")};
    return r;
}

// The table gives both the fields with their order and the titles, so a new column needs only one
// entry here.
QList<QPair<QString, QString>> RangoAnalisisInve::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"CODIGO", "Código"},        {"DESCRIPCION", "Descripción"}, {"CODGRP", "Grupo"},         {"CODSUBG", "Subgrupo"},
        {"INICIAL", "Inicial"},      {"ENTRADA", "Entradas"},      {"SALIDA", "Salidas"},        {"TRASLADO", "Traslados"},
        {"AJUSTE", "Ajustes"},       {"ENSAMBLE", "Ensambles"},    {"DESENSAMBLE", "Desensambles"}, {"COMPRA", "Compras"},
        {"REMCOMP", "Remisiones proveedor"}, {"DEVCOMP", "Devoluciones compras"}, {"VENTA", "Ventas"},
        {"REMCLIE", "Remisiones clientes"}, {"DEVCLIE", "Devoluciones ventas"}, {"NOTADB", "Notas débito"},
        {"NOTACR", "Notas crédito"}, {"FINAL", "Final"},           {"BODECOD", "Bodega"},        {"COSTOP", "Costo promedio"},
        {"VALOREXISTE", "Valor existencia"}, {"VNTMES", "Ventas mes"}, {"VNTANO", "Ventas año"}, {"PROMANO", "Promedio año"},
        {"NOMGRUPO", "Nombre grupo"}, {"NOMSUBG", "Nombre subgrupo"}, {"MARCA", "Marca"},        {"NOMMARCA", "Nombre marca"}};
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

ControlesRango RangoAnalisisInve::controles() const
{
    ControlesRango c;
    // The query takes no brand or maker range and works between two dates, so those boxes are off
    // and the date range is on.
    c.marcas = c.fabricantes = c.corte = false;
    c.fechas = true;
    c.alto = 450;
    c.ancho = 381;
    c.margenAlto = 120;
    c.margenAncho = 125;
    c.opcionExportar = 124;
    c.proyecto = QStringLiteral("movimiento.rav");
    c.xlsx = false;
    // Must match the name that sentencia reads, which is written out again there.
    c.switches = {{QStringLiteral("CkSinMov"), QString::fromUtf8("Incluir artículos sin movimiento"), false}};
    return c;
}
