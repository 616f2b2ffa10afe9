/*
 * Answers the sales pick lists from the database: full code and name pairs through Listas::lea, or
 * the single name of one code through a scalar query on the fdm connection, which must exist
 * before any name is asked.
 */
#include "invoicing/listasventa.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"

ParesCodigo ListasVenta::vendedores()
{
    return Listas::lea(QStringLiteral("SELECT VEND_COD, VEND_NOMBRE FROM VENDEDORES ORDER BY VEND_NOMBRE"));
}

ParesCodigo ListasVenta::puntos_venta()
{
    return Listas::lea(QStringLiteral("SELECT PTVT_ID, PTVT_NOMBRE FROM PUNTO_VENTA ORDER BY PTVT_ID"));
}

QString ListasVenta::nombre_vendedor(const QVariant &vendedor)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT VEND_NOMBRE FROM VENDEDORES WHERE VEND_COD = ?"), {vendedor}).toString();
}

QString ListasVenta::nombre_punto_venta(const QVariant &punto)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT PTVT_NOMBRE FROM PUNTO_VENTA WHERE PTVT_ID = ?"), {punto}).toString();
}
