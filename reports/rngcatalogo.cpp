/*
 * Builds the statements, titles, report choices, export columns and dialog settings of the
 * catalogue listings: articles, bar codes, product compositions and whole master tables. The range
 * listings work purely from the EstadoRango passed in, so the statement, the title and the report
 * agree because they read the same state. They share the helpers below for the order clause and
 * the title, while ListadoCatalogo serves fixed text from a TablaListado. Switch names declared in
 * controles are the ones sentencia and informe look up, so both ends have to change together.
 */
#include "reports/rngcatalogo.h"

#include "shell/dm.h"
#include "shell/principal.h"

namespace {
// Lower and upper ends passed to lookup and articulos. Group ranges use the two-letter upper end;
// sub-group, brand and manufacturer ranges use the three-letter one.
const QString kCatCero = QStringLiteral("0"), kCatZZ = QStringLiteral("zz"), kCatZZZ = QStringLiteral("zzz");

// The manufacturer range after `enlace` (" where " or " and "), only when the user gave it.
void rango_fabricantes(Sentencia &s, const EstadoRango &e, const QString &enlace)
{
    const Rango fab = TRangoInforme::lookup(e.fabIni, e.fabFin, true, kCatCero, kCatZZZ);
    // With no range given, nothing is appended, not even `enlace`, so the caller's statement must
    // be complete without this clause. RangoArticulos passes " where " because it has no other
    // condition; RangoProductos passes " and " because its group condition always comes first.
    if (!fab.dado) return;
    s.agregue(enlace + QStringLiteral("fabr_cod >= "));
    s.valor(fab.desde);
    s.agregue(QStringLiteral(" and fabr_cod <= "));
    s.valor(fab.hasta);
}

// " order by " with the grouping's keys (group, group and sub-group, or brand) before the order column.
QString orden_catalogo(const EstadoRango &e, const QString &grupo, const QString &subgrupo, const QString &marca,
                       const QString &columna)
{
    // Indexed by e.agrupa: 0 none, 1 group, 2 group and sub-group, 3 brand. Each non-empty entry
    // ends in a comma because the order column always follows. With agrupa 2 and arti_cod the
    // result is " order by grup_cod, subg_cod, arti_cod". An index outside the list gives an empty
    // string, which leaves only the order column. The grouping keys must lead, or rows of one
    // group would not be contiguous for the report's bands.
    const QStringList claves = {QString(), grupo + QStringLiteral(", "), grupo + QStringLiteral(", ") + subgrupo + QStringLiteral(", "),
                                marca + QStringLiteral(", ")};
    return QStringLiteral(" order by ") + claves.value(e.agrupa) + columna;
}

// "Orden:" with the order, the article range joined by `entre` and the grouping pieces.
QString titulo_catalogo(const TRangoInforme &d, const EstadoRango &e, const QString &entre)
{
    // Reads the article range with the same call as the statements do, so the title prints the
    // bounds that were really queried, filled-in ends included.
    const Rango art = TRangoInforme::articulos(e, kCatCero);
    return QStringLiteral("Orden:") + TRangoInforme::ordenCaption(e) + QStringLiteral(":") + art.desde + entre + art.hasta +
           d.tituloGrupos(e);
}
} // namespace

// Passes nearly every choice to the procedure as an argument; only the manufacturer range and the
// ordering are applied outside, to the rows it returns.
Sentencia RangoArticulos::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const Rango art = articulos(e, kCatCero);
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCatCero, kCatZZ);
    const Rango mar = lookup(e.marIni, e.marFin, true, kCatCero, kCatZZZ);
    const Rango sub = lookup(e.subIni, e.subFin, false, kCatCero, kCatZZZ);
    // Grouping letters for the procedure, in the same index order as the keys in orden_catalogo: a
    // new grouping needs an entry at the same position in both lists. An index outside the list
    // falls back to "N".
    static const QStringList letras = {QStringLiteral("N"), QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("M")};
    s.agregue(QStringLiteral("select * from rep_articulos_contabil("));
    // The arguments are positional, so this order must follow the procedure's parameter list
    // exactly. The third one is "I" while CkInactivos is unticked and an empty string once it is
    // ticked.
    const QVariantList valores = {art.desde,
                                  art.hasta,
                                  e.marcado(QStringLiteral("CkInactivos")) ? QString() : QStringLiteral("I"),
                                  ordenLetra(e),
                                  letras.value(e.agrupa, letras.first()),
                                  grp.desde,
                                  grp.hasta,
                                  mar.desde,
                                  mar.hasta,
                                  sub.desde,
                                  sub.hasta,
                                  sn(e.marcado(QStringLiteral("CkNuevos"))),
                                  e.fechaIni,
                                  e.fechaFin};
    // The comma goes before each value but the first, so the fourteen values are separated by
    // thirteen commas and the list can grow without touching the loop.
    for (int i = 0; i < valores.size(); ++i) {
        if (i) s.agregue(QStringLiteral(","));
        s.valor(valores[i]);
    }
    s.agregue(QStringLiteral(")"));
    rango_fabricantes(s, e, QStringLiteral(" where "));
    // The order column follows the same e.orden that is sent to the procedure as a letter: 1 sorts
    // by description, anything else by code.
    s.agregue(orden_catalogo(e, QStringLiteral("grup_cod"), QStringLiteral("subg_cod"), QStringLiteral("marc_cod"),
                             e.orden == 1 ? QStringLiteral("arti_des") : QStringLiteral("arti_cod")));
    return s;
}

QString RangoArticulos::titulo(const EstadoRango &e) const
{
    return titulo_catalogo(*this, e, QStringLiteral(".."));
}

// Works by exclusion: it returns the pairs to blank, not those to keep. "Subgrupo" blanks only the
// brand pair, because sub-groups print nested inside their group and need both levels. A text that
// matches none of the three groupings, an empty one included, blanks all six bands.
QStringList RangoArticulos::pares_ocultos(const QString &agrupacion)
{
    const QStringList grupo = {QStringLiteral("EGrupo"), QStringLiteral("TGrupo")};
    const QStringList subg = {QStringLiteral("ESubg"), QStringLiteral("TSubg")};
    const QStringList marca = {QStringLiteral("EMarca"), QStringLiteral("TMarca")};
    if (agrupacion == QLatin1String("Grupo")) return subg + marca;
    if (agrupacion == QLatin1String("Subgrupo")) return marca;
    if (agrupacion == QLatin1String("Marca")) return grupo + subg;
    return grupo + subg + marca;
}

EleccionInforme RangoArticulos::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    const bool hoja = e.marcado(QStringLiteral("CkHoja"));
    // CkContable is tested first, so with both boxes ticked the accounting report is the one
    // chosen.
    r.informe = e.marcado(QStringLiteral("CkContable")) ? QStringLiteral("articontable")
                : hoja                                   ? QStringLiteral("PRESENTARTICULOS")
                                                         : QStringLiteral("LISTAARTICULOS");
    // The bands are blanked only when CkHoja is unticked; with one sheet per article the grouping
    // has no bands to hide.
    if (!hoja) r.bandasVacias = pares_ocultos(agrupacion(e));
    // Texts for the named labels of the report template; the names must match the template's own.
    // The company name is read from the configuration on each call.
    r.rotulos = {{QStringLiteral("NomCia"), fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                               QStringLiteral("NOMBRE COMPANIA"))},
                 {QStringLiteral("Tit"), tituloInforme(e)},
                 {QStringLiteral("Usuario"), QStringLiteral("Impreso por:") + fdm->nombre_usuario},
                 {QStringLiteral("Version"), Tprincipal::version_programa()}};
    return r;
}

QList<QPair<QString, QString>> RangoArticulos::columnas() const
{
    // This one table gives both the exported fields and their titles: the loop below takes the
    // field names from it, so adding a pair adds a column. Field names are plain ASCII and are
    // read as Latin-1, while the titles carry accents.
    static const QList<QPair<const char *, const char *>> titulos = {
        {"ARTI_COD", "Código"}, {"ARTI_DES", "Descripción"}, {"GRUP_COD", "Grupo"}, {"GRUP_NOM", "Nombre grupo"},
        {"SUBG_COD", "Subgrupo"}, {"SUBG_NOM", "Nombre subgrupo"}, {"MARC_COD", "Marca"}, {"MARC_NOM", "Nombre marca"},
        {"ARTI_IVA", "IVA"}, {"ARTI_UNIDAD", "Unidad"}, {"ESAR_NOM", "Estado"}, {"ARTI_EXIST", "Existencia"},
        {"ARTI_PESO", "Peso"}, {"ARTI_ALTO", "Alto"}, {"ARTI_ANCHO", "Ancho"}, {"ARTI_LARGO", "Largo"},
        {"ARTI_CONSUMO", "Consumo"}, {"ARTI_FECHA", "Actualizado"}, {"UNAR_UNIDAD", "Unidad alterna"},
        {"UNAR_FACCAN", "Factor"}, {"COBA_COD", "Código barras"}, {"COAR_CTAINV", "Cta. inventario"},
        {"COAR_CTACOMP", "Cta. compras"}, {"COAR_CTAIVAC", "Cta. IVA compras"}, {"COAR_CTAIVAV", "Cta. IVA ventas"},
        {"COAR_CTAVNT", "Cta. ventas"}, {"COAR_CTADEV", "Cta. devoluciones"}, {"COAR_CTACONS", "Cta. consumo"},
        {"COAR_CTACOS", "Cta. costos"}, {"COAR_CTAIVADC", "Cta. IVA dev. compras"}, {"COAR_CTAIVADV", "Cta. IVA dev. ventas"},
        {"COAR_CTACONSV", "Cta. consumo ventas"}, {"ARTI_ENSAMBLE", "Ensamble"}, {"ARTI_DESCORTA", "Descripción corta"},
        {"ARTI_TERCERO", "Tercero"}, {"ARTI_INVIMA", "Invima"}, {"ARTI_INVIMAV", "Vence Invima"},
        {"ARTI_PORCARAN", "% Arancel"}, {"ARTI_POSARANCEL", "Posición arancelaria"}, {"ARTI_INALC", "Impuesto licores"},
        {"ARTI_OBS", "Observaciones"}, {"ARTI_CUM", "CUM"}, {"ARTI_FECCREA", "Creado"}, {"FABR_COD", "Fabricante"},
        {"FABR_NOM", "Nombre fabricante"}, {"ARTI_TIVA", "Tarifa IVA"}, {"ARTI_DIAS", "Días"}, {"ARTI_MIN", "Mínimo"},
        {"ARTI_MAX", "Máximo"}, {"ARTI_DIASANA", "Días análisis"}, {"ARTI_DTOMAX", "Descuento máximo"},
        {"ARTI_IMPBA", "Imp. bolsa"}, {"ARTI_IMPUP", "Imp. ultraprocesados"}, {"CODPROV", "Proveedor"},
        {"PROVEEDOR", "Nombre proveedor"}};
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

ControlesRango RangoArticulos::controles() const
{
    ControlesRango c;
    c.agencia = c.bodegas = c.corte = false;
    // The period is shown because sentencia sends fechaIni and fechaFin as the last two arguments.
    c.fechas = true;
    c.alto = 400;
    c.ancho = 385;
    c.margenAlto = 140;
    c.margenAncho = 135;
    c.opcionExportar = 96;
    c.proyecto = QStringLiteral("articulos.rav");
    // The article catalog prints from its editable templates ("LISTAARTICULOS.fr3" ...).
    c.carpetaPlantillas = QStringLiteral("\\Inventario\\Reportes\\");
    c.switches = {{QStringLiteral("CkInactivos"), QStringLiteral("Incluir inactivos"), false},
                  {QStringLiteral("CkHoja"), QString::fromUtf8("Una hoja por artículo"), false},
                  {QStringLiteral("CkContable"), QString::fromUtf8("Incluir información contable"), false},
                  {QStringLiteral("CkNuevos"), QStringLiteral("Solo nuevos"), false}};
    return c;
}

// The procedure takes only the article range and the order letter; brand, group, sub-group and
// manufacturer are filtered on its result.
Sentencia RangoArtBarras::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const Rango art = articulos(e, kCatCero);
    s.agregue(QStringLiteral("select * FROM REP_ARTICULO_BARRAS("));
    s.valor(art.desde);
    s.agregue(QStringLiteral(","));
    s.valor(art.hasta);
    // The letter sent here and the column in the order clause below come from the same test on
    // e.orden, 'D' going with arti_des and 'C' with arti_cod. Change them together.
    s.agregue(e.orden == 1 ? QStringLiteral(", 'D') where ") : QStringLiteral(", 'C') where "));
    // The " where " and the three " and " are written unconditionally, so filtro has to append a
    // complete condition even for a range the user left blank; otherwise the SQL would not parse.
    filtro(s, QStringLiteral("marc_cod"), lookup(e.marIni, e.marFin, true, kCatCero, kCatZZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("GRUP_cod"), lookup(e.grpIni, e.grpFin, true, kCatCero, kCatZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("subg_cod"), lookup(e.subIni, e.subFin, true, kCatCero, kCatZZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("fabr_cod"), lookup(e.fabIni, e.fabFin, true, kCatCero, kCatZZZ));
    s.agregue(orden_catalogo(e, QStringLiteral("grup_cod"), QStringLiteral("subg_cod"), QStringLiteral("marc_cod"),
                             e.orden == 1 ? QStringLiteral("arti_des") : QStringLiteral("arti_cod")));
    return s;
}

QString RangoArtBarras::titulo(const EstadoRango &e) const
{
    return titulo_catalogo(*this, e, QStringLiteral(".."));
}

EleccionInforme RangoArtBarras::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    r.informe = QStringLiteral("Codbarras");
    // Uses the shared band lists of the base class, not pares_ocultos, which belongs to the
    // article templates.
    r.bandasVacias = bandasAgrupacion(agrupacion(e));
    return r;
}

QList<QPair<QString, QString>> RangoArtBarras::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"ARTI_COD", "Código"},       {"ARTI_DES", "Descripción"},    {"GRUP_COD", "Grupo"},      {"GRUP_NOM", "Nombre grupo"},
        {"SUBG_COD", "Subgrupo"},     {"SUBG_NOM", "Nombre subgrupo"}, {"MARC_COD", "Marca"},      {"MARC_NOM", "Nombre marca"},
        {"ARTI_UNIDAD", "Unidad"},    {"COBA_COD", "Código barras"},  {"COBA_DES", "Descripción código"},
        {"COBA_UNIDAD", "Unidad código"}, {"ARTI_DESCORTA", "Descripción corta"}};
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

ControlesRango RangoArtBarras::controles() const
{
    ControlesRango c;
    c.agencia = c.bodegas = c.corte = false;
    c.alto = 345;
    c.ancho = 379;
    c.margenAlto = 140;
    c.margenAncho = 125;
    c.opcionExportar = 96;
    c.proyecto = QStringLiteral("articulos.rav");
    return c;
}

// Composes the call and then a chain of conditions in which the group one is always present. That
// fixed link lets the state test before it end in " and " and lets the optional ranges after it
// begin with " and ".
Sentencia RangoProductos::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const Rango art = articulos(e, kCatCero);
    s.agregue(QStringLiteral("select * from rep_productos("));
    s.valor(ordenLetra(e));
    s.agregue(QStringLiteral(","));
    s.valor(art.desde);
    s.agregue(QStringLiteral(","));
    s.valor(art.hasta);
    s.agregue(QStringLiteral(","));
    s.valor(e.fecha);
    s.agregue(QStringLiteral(","));
    // Sent inverted: ticking CkUltimo, the last-cost box, passes sn(false), and leaving it
    // unticked passes sn(true).
    s.valor(sn(!e.marcado(QStringLiteral("CkUltimo"))));
    // The state test is added only while inactive products are left out. In SQL a comparison with
    // null is not true, so a row with a null estado would be left out with them.
    s.agregue(e.marcado(QStringLiteral("CkInactivos")) ? QStringLiteral(") where ") : QStringLiteral(") where estado <> 'I' and "));
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCatCero, kCatZZ);
    s.agregue(QStringLiteral("grupcod >= "));
    s.valor(grp.desde);
    s.agregue(QStringLiteral(" and grupcod <= "));
    s.valor(grp.hasta);
    const Rango sub = lookup(e.subIni, e.subFin, false, kCatCero, kCatZZZ);
    // Unlike the group, this range is added only when given. It is rebuilt with false in place of
    // its `dado` flag, so filtro handles it as a range that was not given; the brand range below
    // does the same.
    if (sub.dado) {
        s.agregue(QStringLiteral(" and "));
        filtro(s, QStringLiteral("subgcod"), {sub.desde, sub.hasta, false});
        s.agregue(QStringLiteral(" "));
    }
    const Rango mar = lookup(e.marIni, e.marFin, true, kCatCero, kCatZZZ);
    if (mar.dado) {
        s.agregue(QStringLiteral(" and "));
        filtro(s, QStringLiteral("marccod"), {mar.desde, mar.hasta, false});
    }
    rango_fabricantes(s, e, QStringLiteral(" and "));
    // ITEM closes both orders so that the component lines of one product stay together in their
    // own sequence; sorting by code or description alone would leave their order undefined.
    s.agregue(orden_catalogo(e, QStringLiteral("grupcod"), QStringLiteral("subgcod"), QStringLiteral("marccod"),
                             e.orden == 1 ? QStringLiteral("DESCR, ITEM") : QStringLiteral("CODIGO, ITEM")));
    return s;
}

QString RangoProductos::titulo(const EstadoRango &e) const
{
    return titulo_catalogo(*this, e, QStringLiteral("..."));
}

EleccionInforme RangoProductos::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    // CkCostos only picks the report layout. The statement does not look at it, so both layouts
    // receive the same rows.
    r.informe = e.marcado(QStringLiteral("CkCostos")) ? QStringLiteral("Listproductosc") : QStringLiteral("Listproductos");
    r.bandasVacias = bandasAgrupacion(agrupacion(e));
    return r;
}

QList<QPair<QString, QString>> RangoProductos::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"CODIGO", "Producto"},     {"DESCR", "Descripción"},     {"GRUPCOD", "Grupo"},       {"SUBGCOD", "Subgrupo"},
        {"MARCCOD", "Marca"},       {"ESTADO", "Estado"},         {"UNIDAD", "Unidad"},       {"ITEM", "Item"},
        {"CODCOMP", "Componente"},  {"DESCOMP", "Descripción componente"}, {"CANT", "Cantidad"}, {"UNDCOMP", "Unidad componente"},
        {"MERMA", "Merma"},         {"COSTO", "Costo"},           {"TOTAL", "Total"},         {"PRECIO", "Precio"},
        {"TOTALPROD", "Total producto"}};
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

ControlesRango RangoProductos::controles() const
{
    ControlesRango c;
    c.agencia = c.bodegas = c.corte = false;
    c.alto = 358;
    c.ancho = 390;
    c.margenAlto = 140;
    c.margenAncho = 135;
    c.opcionExportar = 96;
    c.xlsx = false;
    c.proyecto = QStringLiteral("articulos.rav");
    // CkInactivos and CkUltimo are read by sentencia, CkCostos by informe.
    c.switches = {{QStringLiteral("CkInactivos"), QStringLiteral("Incluir inactivos"), false},
                  {QStringLiteral("CkUltimo"), QString::fromUtf8("Liquidar a último costo"), false},
                  {QStringLiteral("CkCostos"), QStringLiteral("Incluir costos actuales"), false}};
    return c;
}

// Entries are positional: class, caption, file name, SQL, report, columns. ListadoCatalogo keeps a
// reference to its table, not a copy, so a table must outlive its listing, as these static ones
// do. The left join keeps groups without sub-groups, as one row with null sub-group columns, while
// a group with three sub-groups gives three rows repeating the group's data. The unquoted SQL
// names come back from Firebird in upper case, which is how the column keys are written.
const TablaListado ListadoCatalogo::grupos = {
    "Tfrnggrupos", "Catálogo de grupos", "Grupos",
    "select g.grup_cod, g.grup_nom, g.grup_dec1818, g.grup_dscto, g.grup_ctainvent, g.grup_ctaventas, g.grup_ctacostos, "
    "g.grup_comipor, g.grup_comimonto, s.subg_cod, s.subg_nom from grupo g left join subgrupo s on s.grup_cod = g.grup_cod "
    "order by g.grup_cod, s.subg_cod",
    "Grupos",
    {{"GRUP_COD", "Código"}, {"GRUP_NOM", "Nombre"}, {"GRUP_DEC1818", "Decreto 1818"}, {"GRUP_DSCTO", "Descuento"},
     {"GRUP_CTAINVENT", "Cuenta inventario"}, {"GRUP_CTAVENTAS", "Cuenta ventas"}, {"GRUP_CTACOSTOS", "Cuenta costos"},
     {"GRUP_COMIPOR", "Comisión %"}, {"GRUP_COMIMONTO", "Comisión monto"}, {"SUBG_COD", "Subgrupo"},
     {"SUBG_NOM", "Nombre subgrupo"}}};

// The query fetches every column of the table, but only the six listed here are offered for
// export.
const TablaListado ListadoCatalogo::marcas = {
    "Tfrngmarcas", "Catálogo de marcas", "Marcas", "select * from marcas order by marc_cod", "Marcas",
    {{"MARC_COD", "Código"}, {"MARC_NOM", "Nombre"}, {"MARC_TIENDA", "Tienda"}, {"MARC_DSCTO", "Descuento"},
     {"MARC_COMIPOR", "Comisión %"}, {"MARC_VALEX", "Valida existencia"}}};

// There is no condition on BODE_ACTIVA, so inactive warehouses are listed too and told apart by
// that column.
const TablaListado ListadoCatalogo::bodegas = {
    "Tfrngbodegas", "Catálogo de bodegas", "Bodegas", "select * from bodega order by bode_cod", "Bodegas",
    {{"BODE_COD", "Código"}, {"BODE_NOM", "Nombre"}, {"BODE_PROY", "Proyecto"}, {"BODE_CENTRO", "Centro de costo"},
     {"SUCU_ID", "Sucursal"}, {"BODE_ACTIVA", "Activa"}, {"BODE_LOTES", "Lotes"}, {"BODE_USUARIO", "Usuario"},
     {"BODE_FACTURA", "Factura"}, {"BODE_AUTO", "Automática"}, {"BODE_MILISTAPP", "Lista app"},
     {"BODE_PREDET", "Predeterminada"}, {"BODE_TERCERO", "Tercero"}}};

// The table supplies both the field list and the titles, so a new listing needs only a new
// TablaListado and no new class.
QList<QPair<QString, QString>> ListadoCatalogo::columnas() const
{
    QStringList campos;
    for (const auto &t : m_t.columnas) campos << QLatin1String(t.first);
    return columnasTituladas(campos, m_t.columnas);
}

ControlesRango ListadoCatalogo::controles() const
{
    ControlesRango c;
    // The statement ignores the EstadoRango, so every range control is switched off: a range typed
    // here would have no effect.
    c.articulos = c.grupos = c.subgrupos = c.marcas = c.fabricantes = c.bodegas = c.corte = c.agencia = false;
    c.sinRangos = true;
    // The whole-table listings go to the printer under their own job name.
    c.alImpresora = true;
    c.tituloTrabajo = QStringLiteral("Imprimiendo documento");
    c.alto = 140;
    c.ancho = 324;
    c.opcionExportar = 0;
    c.xlsx = false;
    c.proyecto = QStringLiteral("articulos.rav");
    return c;
}
