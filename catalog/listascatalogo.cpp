/*
 * Builds the SELECT behind each pick list, with the code as first column and the text to show as
 * second, and mostly leaves the reading to Listas::lea. The grouped subgroups and the single-value
 * lookups query fdm->Velmora directly. Nothing here is wrapped in FbConnection::guarded, so that
 * is left to the caller.
 */
#include "catalog/listascatalogo.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace {
// The column names go into the SQL text because a placeholder cannot stand for a column, so they
// must be fixed literals. The leading space lets the result follow a table name or a WHERE clause.
QString orden(Listas::Orden o, const char *codigo, const char *nombre)
{
    return QStringLiteral(" ORDER BY ") + QLatin1String(o == Listas::Orden::Codigo ? codigo : nombre);
}
} // namespace

ParesCodigo ListasCatalogo::grupos(Orden o)
{
    return Listas::lea(QStringLiteral("SELECT GRUP_COD, GRUP_NOM FROM GRUPO") + orden(o, "GRUP_COD", "GRUP_NOM"));
}

ParesCodigo ListasCatalogo::subgrupos(const QString &grupo, Orden o)
{
    // The condition has to go when no group is given, since comparing with an empty code would not
    // mean every group. A subgroup code used by several groups then appears once for each.
    if (grupo.isEmpty()) return Listas::lea(QStringLiteral("SELECT SUBG_COD, SUBG_NOM FROM SUBGRUPO") + orden(o, "SUBG_COD", "SUBG_NOM"));
    return Listas::lea(QStringLiteral("SELECT SUBG_COD, SUBG_NOM FROM SUBGRUPO WHERE GRUP_COD = ?") + orden(o, "SUBG_COD", "SUBG_NOM"),
                       {grupo});
}

// One query serves all groups, and rows are appended as read, so each list keeps the chosen order.
// Keys are trimmed, so look them up with a trimmed code; a group without subgroups has no entry.
QHash<QString, ParesCodigo> ListasCatalogo::subgrupos_por_grupo(Orden o)
{
    QHash<QString, ParesCodigo> r;
    for (const QVariantList &f : fdm->Velmora.select(QStringLiteral("SELECT GRUP_COD, SUBG_COD, SUBG_NOM FROM SUBGRUPO ORDER BY GRUP_COD, ") +
                                                     QLatin1String(o == Orden::Codigo ? "SUBG_COD" : "SUBG_NOM")))
        r[f.value(0).toString().trimmed()].append({f.value(1), f.value(2).toString().trimmed()});
    return r;
}

ParesCodigo ListasCatalogo::marcas(Orden o)
{
    return Listas::lea(QStringLiteral("SELECT MARC_COD, MARC_NOM FROM MARCAS") + orden(o, "MARC_COD", "MARC_NOM"));
}

ParesCodigo ListasCatalogo::fabricantes(Orden o)
{
    return Listas::lea(QStringLiteral("SELECT FABR_COD, FABR_NOM FROM FABRICANTES") + orden(o, "FABR_COD", "FABR_NOM"));
}

ParesCodigo ListasCatalogo::bodegas(Orden o, bool solo_activas)
{
    return Listas::lea(QStringLiteral("SELECT BODE_COD, BODE_NOM FROM BODEGA") +
                       (solo_activas ? QStringLiteral(" WHERE BODE_ACTIVA = 'S'") : QString()) + orden(o, "BODE_COD", "BODE_NOM"));
}

ParesCodigo ListasCatalogo::bodegas_de_sucursal(const QVariant &sucursal)
{
    // Only an invalid variant means no branch. A 0 goes on to the query and gives just the shared
    // warehouses. Inactive warehouses are included in both cases.
    if (!sucursal.isValid()) return bodegas();
    return Listas::lea(QStringLiteral("SELECT BODE_COD, BODE_NOM FROM BODEGA WHERE SUCU_ID = ? OR SUCU_ID = 0 ORDER BY BODE_COD"), {sucursal});
}

ParesCodigo ListasCatalogo::tarifas_iva()
{
    // Joining a NULL would make the whole text NULL, hence the COALESCE for a rate without a name.
    // Code 1 at 19 percent named General reads "1  19.00  General".
    return Listas::lea(QStringLiteral("SELECT TAIV_COD, TAIV_COD || '  ' || CAST(TAIV_PORC AS NUMERIC(6,2)) || '  ' || "
                                      "COALESCE(TAIV_NOMBRE, '') FROM TARIFA_IVA WHERE TAIV_ACTIVA = 'S' ORDER BY TAIV_COD"));
}

double ListasCatalogo::porcentaje_iva_orden(int orden)
{
    // Inactive rates count here too, unlike in tarifas_iva. With no row the scalar converts to 0,
    // so the result cannot tell a missing rate from one of 0 percent.
    return fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 TAIV_PORC FROM TARIFA_IVA WHERE TAIV_ORDIMP = ?"), {orden}).toDouble();
}

ParesCodigo ListasCatalogo::listas_articulos()
{
    return Listas::lea(QStringLiteral("SELECT LIAR_ID, LIAR_NOMBRE FROM LISTA_ARTICULOS ORDER BY LIAR_ID"));
}

QString ListasCatalogo::nombre_lista_precios(const QVariant &lista)
{
    // A missing price list and one with a NULL name both come back as empty text.
    return fdm->Velmora.scalar(QStringLiteral("SELECT LIPR_NOM FROM LISTA_PRECIOS WHERE LIPR_COD = ?"), {lista}).toString();
}

QString ListasCatalogo::nombre_bodega(const QVariant &bodega)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = ?"), {bodega}).toString();
}
