/*
 * Runs fixed queries with bound parameters: the two batch reads open a dataset the caller owns and
 * hand back the result of Listas::abra, while the transfer's number is read directly through the
 * fdm connection.
 */
#include "stock/lecturasinventario.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/listas.h"

bool LecturasInventario::movimientos_lote(ClientDataSet &ds, const QString &articulo, const QString &bodega, const QString &lote,
                                          const QDate &desde, const QDate &hasta, int sucursal)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM MOVLOTES_DESDE_HASTA(?, ?, ?, ?, ?, ?)"),
                        {articulo, bodega, lote, desde, hasta, sucursal});
}

bool LecturasInventario::lotes(ClientDataSet &ds, const QString &articulo, const QString &bodega)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM LISTA_LOTES(?, ?, 0)"), {articulo, bodega});
}

QStringList LecturasInventario::prefijo_numero_traslado(qint64 id)
{
    const QVariantList r =
        fdm->Velmora.selectRow(QStringLiteral("SELECT PREF_PRE, TRAN_NUMERO FROM TRASFERENCIAS WHERE TRAN_ID = ?"), {id});
    // An unknown id gives an empty list, so callers must check the size before taking the prefix
    // and the number.
    if (r.isEmpty()) return {};
    return {r[0].toString().trimmed(), r[1].toString().trimmed()};
}
