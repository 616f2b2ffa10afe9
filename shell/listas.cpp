/*
 * Runs the pick-list queries and prepares ClientDataSet objects for inquiries. The branch and
 * document-type lists go through the short lea, which adds the company connection fdm->Velmora;
 * the user list hands the general connection to the full lea. fdm has to exist before any list is
 * read.
 */
#include "shell/listas.h"

#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

ParesCodigo Listas::lea(FbConnection &conn, const QString &sql, const QVariantList &params)
{
    ParesCodigo r;
    // The code stays a QVariant as read, so numeric and text keys both fit; only the name is
    // trimmed, and a NULL name becomes an empty string.
    for (const QVariantList &f : conn.select(sql, params)) r.append({f.value(0), f.value(1).toString().trimmed()});
    return r;
}

ParesCodigo Listas::lea(const QString &sql, const QVariantList &params)
{
    return lea(fdm->Velmora, sql, params);
}

QString Listas::rotulo(const ParCodigo &par, const QString &separador)
{
    return par.codigo.toString().trimmed() + separador + par.nombre;
}

ParesCodigo Listas::sucursales(Orden orden, bool sin_principal)
{
    return lea(QStringLiteral("SELECT SUCU_ID, SUCU_NOMBRE FROM SUCURSALES ") +
               (sin_principal ? QStringLiteral("WHERE SUCU_ID <> 0 ") : QString()) +
               (orden == Orden::Codigo ? QStringLiteral("ORDER BY SUCU_ID") : QStringLiteral("ORDER BY SUCU_NOMBRE")));
}

ParesCodigo Listas::usuarios_compania(const QString &compania)
{
    if (!fdm->ConGeneral.connected()) return {};
    return lea(fdm->ConGeneral,
               QStringLiteral("SELECT C.USUA_COD, USUA_NOMBRE FROM USUARIO U, COMPANIA_USUARIO C WHERE "
                              "U.USUA_COD = C.USUA_COD AND C.COMP_COD = ?"),
               {compania});
}

ParesCodigo Listas::tipos_documento_inventario()
{
    return lea(QStringLiteral("SELECT TIDO_COD, TIDO_NOMLARGO FROM TIPO_DOCUMENTO WHERE TIDO_MODULO = 'INVENTARIO' "
                              "AND TIDO_INVE = 'S' ORDER BY TIDO_NOMLARGO"));
}

void Listas::prepare_en_memoria(ClientDataSet &ds)
{
    ds.setConnection(&fdm->Velmora);
    // RDB$DATABASE is Firebird's one-row system table; the false condition leaves a valid column
    // and no rows.
    ds.setCommandText(QStringLiteral("SELECT 1 AS SIN_FILAS FROM RDB$DATABASE WHERE 1 = 0"));
}

void Listas::prepare(ClientDataSet &ds, const QString &sql, const QVariantList &params)
{
    // Neither closes the data set nor sets its connection: both are up to the caller.
    ds.setCommandText(sql);
    ds.setParams(params);
}

bool Listas::abra(ClientDataSet &ds, const QString &sql, const QVariantList &params)
{
    ds.close();
    ds.setConnection(&fdm->Velmora);
    ds.setCommandText(sql);
    ds.setParams(params);
    ds.setPacketRecords(-1);
    return FbConnection::guarded([&] { ds.open(); });
}
