#pragma once
// What the article inquiry windows read: each inquiry's data set opened on its statement (false
// when the engine refused it, the message shown), and the single values the windows show. The
// windows hold no SQL.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

class ClientDataSet;

namespace LecturasArticulo {

// ---- data sets ----
bool clientes(ClientDataSet &ds, const QDate &desde, const QDate &hasta, const QString &articulo, int sucursal);
bool precios_unidad(ClientDataSet &ds, const QString &articulo, const QString &unidad);
// The documents of a serial of the article, of a serial of any article, of a batch of the article.
bool documentos_serial(ClientDataSet &ds, const QString &articulo, const QString &serial);
bool documentos_lote(ClientDataSet &ds, const QString &articulo, const QString &lote);
bool existencias_compras(ClientDataSet &ds, const QString &articulo, const QDate &fecha, const QString &unidad);
bool saldo_lotes(ClientDataSet &ds, const QString &articulo, const QString &bodega, const QDate &fecha);
bool seriales(ClientDataSet &ds, const QString &articulo, const QString &bodega, bool sin_existencia);
bool saldo_terceros(ClientDataSet &ds, const QString &articulo, const QDate &inicio, const QDate &corte);
bool variacion_costos(ClientDataSet &ds, const QString &articulo, const QDate &desde, bool moneda);
bool cambios_precio(ClientDataSet &ds, const QString &articulo, const QVariant &lista, const QDate &desde);
bool movimientos(ClientDataSet &ds, const QString &articulo, const QDate &desde, const QDate &hasta, bool kardex, bool niif,
                 int sucursal);
bool ventas_anuales(ClientDataSet &ds, const QString &articulo, const QDate &desde);
// The article's suppliers, newest quote first.
bool proveedores(ClientDataSet &ds, const QString &articulo);
bool historia_costos_escala(ClientDataSet &ds, const QString &nit, const QString &articulo, const QDate &desde, const QDate &hasta,
                            int moneda, double cantidad);
bool orden_sugerida_ceros(ClientDataSet &ds, const QString &nit, const QDate &fecha);
bool escalas_costo(ClientDataSet &ds, const QString &nit, const QString &articulo);
bool lineas_escala(ClientDataSet &ds, int escala);

// ---- values ----
QVariant descuento_maximo(const QString &articulo);
// The price factor of an article's unit; NULL or invalid when it has none.
QVariant factor_precio(const QString &articulo, const QString &unidad);
QString unidad_compras(const QString &articulo);
// Code, base unit and VAT percentage of an article (empty when it does not exist).
QVariantList articulo_iva(const QString &articulo);
// A supplier's catalogue row of the article: code, cost, date, description (empty when none).
QVariantList proveedor_articulo(const QString &nit, const QString &articulo);
// The second company's stock of the article: warehouse, stock, reserved, ordered, stand.
QList<QVariantList> existencias_segunda_compania(const QString &articulo, const QDate &fecha, const QString &unidad);
// The stand of the article in a warehouse (code, maximum, minimum), and its writing.
QVariantList stand(const QString &articulo, const QString &bodega);
void grabe_stand(const QString &articulo, const QVariant &bodega, const QString &codigo, double maximo, double minimo);
// The expiry of a batch of the article in a warehouse (NULL when there is none).
QVariant vence_lote(const QVariant &articulo, const QVariant &lote, const QVariant &bodega);
void cambie_vence_lote(const QString &articulo, const QVariant &lote, const QVariant &bodega, const QDate &vence);

} // namespace LecturasArticulo
