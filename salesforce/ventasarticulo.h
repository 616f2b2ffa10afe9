#pragma once
// A customer's sales by article and the invoice and return lines of one article: the reads of
// "Ventas por artículo" and "Detalle ventas por artículo", the branch choice, the default range
// and the document a detail line opens.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class ClientDataSet;

namespace VentasArticulo {
// From the first day of the month 360 days before `hoy` to the last day of hoy's month.
QPair<QDate, QDate> rango(const QDate &hoy);
// "Todas" (0) and every branch by name, for a user without a branch; empty for one with a branch.
QList<QPair<QString, int>> agencias(int sucursal_usuario);
// Per article: quantity, base and VAT sold and returned (annulled documents left out); branch 0
// counts every branch.
bool ventas(ClientDataSet &ds, const QString &nit, const QDate &desde, const QDate &hasta, int sucursal);
// The article's invoice and return lines for the customer, by document date.
bool detalle(ClientDataSet &ds, const QString &articulo, const QDate &desde, const QDate &hasta, const QString &nit);
// The document type a detail line opens: the invoice for "FACTVENT", the sales return for any other kind.
int tipo_documento(const QString &tipo);
// Puts the line's document id in its kind's slot; the consult window to open (empty: none).
QString abra(const QString &tipo, qint64 id);
} // namespace VentasArticulo
