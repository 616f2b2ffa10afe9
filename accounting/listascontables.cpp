/*
 * Runs fixed queries against the accounting tables and hands the rows back as code and name pairs
 * or as a plain row. Nothing is kept between calls, so each call reads the database again.
 */
#include "accounting/listascontables.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"

ParesCodigo ListasContables::proyectos()
{
    return Listas::lea(QStringLiteral("SELECT PROY_COD, PROY_NOM FROM PROYECTOS ORDER BY PROY_COD"));
}

QHash<QString, ParesCodigo> ListasContables::centros_por_proyecto()
{
    QHash<QString, ParesCodigo> r;
    // Codes are trimmed before they become keys, so look up with a trimmed project code; a project
    // without centres has no entry.
    for (const QVariantList &f : fdm->Velmora.select(QStringLiteral("SELECT PROY_COD, CENT_COD, CENT_NOM FROM CENTROS ORDER BY PROY_COD, CENT_COD")))
        r[f.value(0).toString().trimmed()].append({f.value(1), f.value(2).toString().trimmed()});
    return r;
}

// Both codes must match through the join: an existing project with a centre of another project
// gives no names at all.
QVariantList ListasContables::nombres_centro(const QVariant &proyecto, const QVariant &centro)
{
    return fdm->Velmora.selectRow(QStringLiteral("SELECT PROY_NOM, CENT_NOM FROM PROYECTOS P, CENTROS C WHERE "
                                                                 "P.PROY_COD = C.PROY_COD AND P.PROY_COD = ? AND C.CENT_COD = ?"),
                                  {proyecto, centro});
}

ParesCodigo ListasContables::tipos_comprobante()
{
    return Listas::lea(QStringLiteral("SELECT TICO_COD, TICO_NOM FROM TIPO_COMPROBANTE ORDER BY TICO_NOM"));
}
