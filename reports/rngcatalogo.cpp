#include "reports/rngcatalogo.h"

namespace {
const QString kCatCero = QStringLiteral("0"), kCatZZ = QStringLiteral("zz"), kCatZZZ = QStringLiteral("zzz");
} // namespace

Sentencia RangoArtBarras::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const Rango art = articulos(e, kCatCero);
    s.agregue(QStringLiteral("select * FROM REP_ARTICULO_BARRAS("));
    s.valor(art.desde);
    s.agregue(QStringLiteral(","));
    s.valor(art.hasta);
    s.agregue(e.orden == 1 ? QStringLiteral(", 'D') where ") : QStringLiteral(", 'C') where "));
    filtro(s, QStringLiteral("marc_cod"), lookup(e.marIni, e.marFin, true, kCatCero, kCatZZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("GRUP_cod"), lookup(e.grpIni, e.grpFin, true, kCatCero, kCatZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("subg_cod"), lookup(e.subIni, e.subFin, true, kCatCero, kCatZZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("fabr_cod"), lookup(e.fabIni, e.fabFin, true, kCatCero, kCatZZZ));
    static const QStringList grupos = {QString(), QStringLiteral("grup_cod, "), QStringLiteral("grup_cod, subg_cod, "),
                                       QStringLiteral("marc_cod, ")};
    s.agregue(QStringLiteral(" order by ") + grupos.value(e.agrupa) +
              (e.orden == 1 ? QStringLiteral("arti_des") : QStringLiteral("arti_cod")));
    return s;
}

QString RangoArtBarras::titulo(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCatCero);
    return QStringLiteral("Orden:") + ordenCaption(e) + QStringLiteral(":") + art.desde + QStringLiteral("..") + art.hasta +
           tituloGrupos(e);
}

EleccionInforme RangoArtBarras::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    r.informe = QStringLiteral("Codbarras");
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
    s.valor(sn(!e.marcado(QStringLiteral("CkUltimo"))));
    s.agregue(e.marcado(QStringLiteral("CkInactivos")) ? QStringLiteral(") where ") : QStringLiteral(") where estado <> 'I' and "));
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCatCero, kCatZZ);
    s.agregue(QStringLiteral("grupcod >= "));
    s.valor(grp.desde);
    s.agregue(QStringLiteral(" and grupcod <= "));
    s.valor(grp.hasta);
    const Rango sub = lookup(e.subIni, e.subFin, false, kCatCero, kCatZZZ);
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
    const Rango fab = lookup(e.fabIni, e.fabFin, true, kCatCero, kCatZZZ);
    if (fab.dado) {
        s.agregue(QStringLiteral(" and fabr_cod >= "));
        s.valor(fab.desde);
        s.agregue(QStringLiteral(" and fabr_cod <= "));
        s.valor(fab.hasta);
    }
    static const QStringList grupos = {QString(), QStringLiteral("grupcod, "), QStringLiteral("grupcod, subgcod, "),
                                       QStringLiteral("marccod, ")};
    s.agregue(QStringLiteral(" order by ") + grupos.value(e.agrupa) +
              (e.orden == 1 ? QStringLiteral("DESCR, ITEM") : QStringLiteral("CODIGO, ITEM")));
    return s;
}

QString RangoProductos::titulo(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCatCero);
    return QStringLiteral("Orden:") + ordenCaption(e) + QStringLiteral(":") + art.desde + QStringLiteral("...") + art.hasta +
           tituloGrupos(e);
}

EleccionInforme RangoProductos::informe(const EstadoRango &e) const
{
    EleccionInforme r;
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
    c.switches = {{QStringLiteral("CkInactivos"), QStringLiteral("Incluir inactivos"), false},
                  {QStringLiteral("CkUltimo"), QString::fromUtf8("Liquidar a último costo"), false},
                  {QStringLiteral("CkCostos"), QStringLiteral("Incluir costos actuales"), false}};
    return c;
}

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

const TablaListado ListadoCatalogo::marcas = {
    "Tfrngmarcas", "Catálogo de marcas", "Marcas", "select * from marcas order by marc_cod", "Marcas",
    {{"MARC_COD", "Código"}, {"MARC_NOM", "Nombre"}, {"MARC_TIENDA", "Tienda"}, {"MARC_DSCTO", "Descuento"},
     {"MARC_COMIPOR", "Comisión %"}, {"MARC_VALEX", "Valida existencia"}}};

const TablaListado ListadoCatalogo::bodegas = {
    "Tfrngbodegas", "Catálogo de bodegas", "Bodegas", "select * from bodega order by bode_cod", "Bodegas",
    {{"BODE_COD", "Código"}, {"BODE_NOM", "Nombre"}, {"BODE_PROY", "Proyecto"}, {"BODE_CENTRO", "Centro de costo"},
     {"SUCU_ID", "Sucursal"}, {"BODE_ACTIVA", "Activa"}, {"BODE_LOTES", "Lotes"}, {"BODE_USUARIO", "Usuario"},
     {"BODE_FACTURA", "Factura"}, {"BODE_AUTO", "Automática"}, {"BODE_MILISTAPP", "Lista app"},
     {"BODE_PREDET", "Predeterminada"}, {"BODE_TERCERO", "Tercero"}}};

QList<QPair<QString, QString>> ListadoCatalogo::columnas() const
{
    QStringList campos;
    for (const auto &t : m_t.columnas) campos << QLatin1String(t.first);
    return columnasTituladas(campos, m_t.columnas);
}

ControlesRango ListadoCatalogo::controles() const
{
    ControlesRango c;
    c.articulos = c.grupos = c.subgrupos = c.marcas = c.fabricantes = c.bodegas = c.corte = c.agencia = false;
    c.sinRangos = true;
    c.alto = 140;
    c.ancho = 324;
    c.opcionExportar = 0;
    c.xlsx = false;
    c.proyecto = QStringLiteral("articulos.rav");
    return c;
}
