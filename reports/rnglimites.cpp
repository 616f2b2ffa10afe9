/*
 * Builds the query, title, report choice, columns and dialog settings for the stock lists below
 * minimum and above maximum, and for the cross table of both. RangoLimites serves the two lists,
 * with a flag fixed at construction that selects the procedure, the report, the column titles and
 * the sizes. Both classes read the user's choices from the EstadoRango they are given and keep
 * nothing between calls. The title therefore works out its ranges again, by the same helpers as
 * the query, so that it describes the rows really selected.
 */
#include "reports/rnglimites.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace {
const QString kZZZ = QStringLiteral("zzz"), kCero = QStringLiteral("0");
// Shared by sentencia and titulo, so that the warehouse range printed is the one the query filters
// on.
Rango bodegas(const EstadoRango &e) { return TRangoInforme::lookup(e.bodIni, e.bodFin, false, kCero, QStringLiteral("zz")); }
} // namespace

// The procedure takes seven arguments: the date, then the article range, the group range, the
// order letter and the flag for all articles. Warehouse, brand, subgroup and maker are not
// arguments; they filter the procedure's rows in the where clause.
Sentencia RangoLimites::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const Rango art = articulos(e, kCero);
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCero, QStringLiteral("zz"));
    const Rango bod = bodegas(e);
    s.agregue(m_maximos ? QStringLiteral("select * from existencias_sobre_maximo(") : QStringLiteral("select * from existencias_bajo_minimo("));
    s.valor(e.fecha);
    // The order of this list is the order of the procedure's parameters. All six are strings, so a
    // swapped pair would compile and quietly select other rows.
    for (const QString &v : {art.desde, art.hasta, grp.desde, grp.hasta, ordenLetra(e), sn(e.marcado(QStringLiteral("cktodos")))}) {
        s.agregue(QStringLiteral(", "));
        s.valor(v);
    }
    s.agregue(QStringLiteral(") where codbod >= "));
    s.valor(bod.desde);
    s.agregue(QStringLiteral(" and codbod <= "));
    s.valor(bod.hasta);
    // The "and" is written here and not by filtro, so each filtro call has to add a condition; an
    // empty one would leave two "and" in a row.
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codmarc"), lookup(e.marIni, e.marFin, true, kCero, kZZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codsubg"), lookup(e.subIni, e.subFin, false, kCero, kZZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codfabr"), lookup(e.fabIni, e.fabFin, true, kCero, kZZZ));
    // The two order texts are joined with nothing between them, so ordenGrupos has to bring its
    // own trailing comma when it returns columns.
    s.agregue(QStringLiteral(" order by CODBOD, ") + ordenGrupos(e) + ordenPalabra(e));
    return s;
}

QString RangoLimites::titulo(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCero), bod = bodegas(e);
    return QStringLiteral("Bod:") + bod.desde + QStringLiteral("...") + bod.hasta + QLatin1Char(';') + ordenCaption(e) +
           QLatin1Char(':') + art.desde + QStringLiteral("...") + art.hasta + QStringLiteral(" Corte:") + fechaCorta(e.fecha) +
           tituloGrupos(e);
}

EleccionInforme RangoLimites::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    r.informe = m_maximos ? QStringLiteral("Maximos") : QStringLiteral("Minimos");
    const QStringList bandas = bandasAgrupacion(agrupacion(e));
    r.bandasVacias = bandas;
    // The maximum report also empties a second band per level, named with a leading T. The loop
    // runs over bandas because r.bandasVacias grows inside it.
    if (m_maximos)
        for (const QString &b : bandas) r.bandasVacias << QStringLiteral("T") + b;
    return r;
}

QList<QPair<QString, QString>> RangoLimites::columnas() const
{
    QList<QPair<QString, QString>> c;
    // Only the minimum list has written titles; the maximum list below uses the field names
    // themselves as titles.
    if (!m_maximos) {
        const QList<QPair<const char *, const char *>> t = {
            {"CODIGO", "Código"}, {"NOMBRE", "Nombre"}, {"CANT", "Cantidad"}, {"UNIDAD", "Unidad"}, {"CODGRUPO", "Cód Grupo"},
            {"NOMGRUPO", "Grupo"}, {"CODSUBG", "Cód Subgrupo"}, {"NOMSUBG", "Subgrupo"}, {"CODMARC", "Cód. Marca"},
            {"NOMMARC", "Marca"}, {"CODBOD", "Cód. Bodega"}, {"NOMBOD", "Bodega"}, {"MINIMO", "Minimo"},
            {"FALTANTE", "Faltante"}, {"ULTCOSTO", "Ultimo Costo"}, {"FECHACOSTO", "Fecha Costo"}};
        for (const auto &p : t) c.append({QLatin1String(p.first), QString::fromUtf8(p.second)});
        return c;
    }
    for (const char *f : {"CODIGO", "NOMBRE", "CANT", "UNIDAD", "CODGRUPO", "NOMGRUPO", "CODSUBG", "NOMSUBG", "CODMARC", "NOMMARC",
                          "CODBOD", "NOMBOD", "STAND", "MAXIMO", "EXCEDENTE", "ULTCOSTO", "FECHACOSTO"})
        c.append({QLatin1String(f), QLatin1String(f)});
    return c;
}

ControlesRango RangoLimites::controles() const
{
    ControlesRango c;
    c.agencia = false;
    c.alto = m_maximos ? 450 : 448;
    c.margenAncho = m_maximos ? 135 : 125;
    c.nombreXls = QStringLiteral("Libro de Microsoft Excel 97-2003 (*.xls)");
    // The name must stay equal to the one sentencia asks marcado for, or the tick would never
    // reach the query.
    c.switches = {{QStringLiteral("cktodos"), QStringLiteral("Incluir todos los artículos "), false}};
    return c;
}

// The open range applies only when both boxes are empty. With 05 in the first box and nothing in
// the second, the upper bound is the second box's own key, not "zz".
Rango RangoMinymax::grupos(const EstadoRango &e)
{
    if (e.grpIni.vacio() && e.grpFin.vacio()) return {kCero, QStringLiteral("zz"), false};
    return {e.grpIni.clave, e.grpFin.clave, true};
}

Sentencia RangoMinymax::sentencia(const EstadoRango &e) const
{
    const Rango g = grupos(e);
    Sentencia s;
    s.agregue(QStringLiteral("select * from existencias_minymax("));
    s.valor(e.fecha);
    // Only the group range comes from the dialog; the other four values are fixed, in the order
    // the procedure expects.
    for (const QString &v : {kCero, QStringLiteral("zz"), g.desde, g.hasta, QStringLiteral("C"), QStringLiteral("N")}) {
        s.agregue(QStringLiteral(", "));
        s.valor(v);
    }
    s.agregue(QStringLiteral(")"));
    return s;
}

QString RangoMinymax::titulo(const EstadoRango &e) const
{
    const Rango g = grupos(e);
    return QStringLiteral("Mínimos y máximos, Grupos: ") + g.desde + QStringLiteral("...") + g.hasta + QStringLiteral(" a:") +
           fechaCorta(e.fecha);
}

EleccionInforme RangoMinymax::informe(const EstadoRango &) const
{
    EleccionInforme r;
    r.informe = QStringLiteral("minymax");
    r.usuario_por_codigo = true;
    return r;
}

QList<QPair<QString, QString>> RangoMinymax::columnas() const
{
    QList<QPair<QString, QString>> c;
    for (const char *f : {"CODIGO", "NOMBRE", "UNIDAD", "CODGRUPO", "NOMGRUPO", "CODSUBG", "NOMSUBG", "CODMARC", "NOMMARC", "CODBOD",
                          "NOMBOD", "CANT", "MINIMO", "MAXIMO", "FALTANTE", "EXCEDENTE"})
        c.append({QLatin1String(f), QLatin1String(f)});
    return c;
}

ControlesRango RangoMinymax::controles() const
{
    ControlesRango c;
    c.articulos = c.subgrupos = c.marcas = c.bodegas = c.corte = c.agencia = c.fabricantes = false;
    c.alto = 160;
    c.ancho = 300;
    return c;
}

// Rows are added to r from inside the guarded callback, in code order. Both fields are trimmed, so
// blanks padding a fixed-width column don't become part of the code.
QList<QPair<QString, QString>> RangoMinymax::lista_grupos()
{
    QList<QPair<QString, QString>> r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(QStringLiteral("SELECT GRUP_COD, GRUP_NOM FROM GRUPO ORDER BY GRUP_COD")))
            r.append({f.value(0).toString().trimmed(), f.value(1).toString().trimmed()});
    });
    return r;
}
