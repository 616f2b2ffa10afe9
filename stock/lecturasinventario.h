#pragma once
// What the stock windows read besides their documents: the movements of a batch and the
// number of a transfer. The windows hold no SQL.

#include <QDate>
#include <QString>
#include <QStringList>

class ClientDataSet;

namespace LecturasInventario {
bool movimientos_lote(ClientDataSet &ds, const QString &articulo, const QString &bodega, const QString &lote, const QDate &desde,
                      const QDate &hasta, int sucursal);
// The batches of an article in a warehouse with their balances.
bool lotes(ClientDataSet &ds, const QString &articulo, const QString &bodega);
// Prefix and number of a transfer (empty when there is none).
QStringList prefijo_numero_traslado(qint64 id);
} // namespace LecturasInventario
