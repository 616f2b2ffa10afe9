/*
 * Runs the article inquiries as SQL statements with bound values, one short function per question.
 * One group passes its statement to Listas::abra, which opens it on a data set the caller owns;
 * the other goes straight to a connection for a single value, rows read by position, or a write to
 * the stands and batch expiries. Nothing is kept between calls, so they need no order among
 * themselves, but fdm must exist before the direct reads and fdmart before the one on the second
 * company. Values are bound by position: their order in the braces has to follow the question
 * marks of the SQL.
 */
#include "catalog/lecturasarticulo.h"

#include "catalog/dmart.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/listas.h"

namespace LecturasArticulo {

namespace {
// Shared by the serial and batch inquiries to list the newest document first. It can be appended
// only to a statement that has no ORDER BY of its own and whose result has a FECHA column.
const QString kPorFecha = QStringLiteral(" ORDER BY FECHA DESC");
}

bool clientes(ClientDataSet &ds, const QDate &desde, const QDate &hasta, const QString &articulo, int sucursal)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM CLIENTES_ARTICULO(?, ?, ?, ?)"), {desde, hasta, articulo, sucursal});
}

bool precios_unidad(ClientDataSet &ds, const QString &articulo, const QString &unidad)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM PRECIOS_UNIDAD(?, ?) ORDER BY LISTA"), {articulo, unidad});
}

bool documentos_serial(ClientDataSet &ds, const QString &articulo, const QString &serial)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM DOCUMENTOS_SERIAL(?, ?)") + kPorFecha, {articulo, serial});
}

bool documentos_lote(ClientDataSet &ds, const QString &articulo, const QString &lote)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM DOCUMENTOS_LOTE(?, ?)") + kPorFecha, {articulo, lote});
}

bool existencias_compras(ClientDataSet &ds, const QString &articulo, const QDate &fecha, const QString &unidad)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM EXISTENCIAS_COMPRAS(?, ?, ?) ORDER BY BODEGA"), {articulo, fecha, unidad});
}

// The statement asks for no order, so the batches come as the procedure returns them; a caller
// that needs a fixed order has to sort the data set itself.
bool saldo_lotes(ClientDataSet &ds, const QString &articulo, const QString &bodega, const QDate &fecha)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM SALDO_LOTES_FECHA(?, ?, ?)"), {articulo, bodega, fecha});
}

// The third value switches the stock filter off inside the SQL: with "S" the test ? = 'S' holds
// for every row and serials out of stock are listed too, with "N" only rows with SEAR_EXISTE = 'S'
// remain. The statement text stays the same in both cases.
bool seriales(ClientDataSet &ds, const QString &articulo, const QString &bodega, bool sin_existencia)
{
    return Listas::abra(ds,
                        QStringLiteral("SELECT SEAR_COD, SEAR_EXISTE FROM SERIALES_ARTICULO WHERE ARTI_COD = ? AND BODE_COD = ? "
                                       "AND (SEAR_EXISTE = 'S' OR ? = 'S') ORDER BY SEAR_COD"),
                        {articulo, bodega, sin_existencia ? QStringLiteral("S") : QStringLiteral("N")});
}

bool saldo_terceros(ClientDataSet &ds, const QString &articulo, const QDate &inicio, const QDate &corte)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM SALDO_TERCEROS_FECHA(?, ?, ?)"), {articulo, inicio, corte});
}

// This procedure takes its flag as 1 or 0, unlike the "S" and "N" that movimientos passes.
bool variacion_costos(ClientDataSet &ds, const QString &articulo, const QDate &desde, bool moneda)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM VARIACION_COSTOS(?, ?, ?)"), {articulo, desde, moneda ? 1 : 0});
}

// A price of 2500 gives a NETO of 2.5; the cast makes the division a floating-point one whatever
// the column's type, so the fraction is kept. CAPR_ID puts several changes of one date in a stable
// order.
bool cambios_precio(ClientDataSet &ds, const QString &articulo, const QVariant &lista, const QDate &desde)
{
    // "Neto", the price in thousands, is what the chart plots.
    return Listas::abra(ds,
                        QStringLiteral("SELECT C.*, CAST(C.CAPR_PRECIO AS DOUBLE PRECISION) / 1000 AS NETO FROM CAMBIA_PRECIOS C "
                                       "WHERE C.ARTI_COD = ? AND C.LIPR_COD = ? AND C.CAPR_FECHA >= ? ORDER BY C.CAPR_FECHA, C.CAPR_ID"),
                        {articulo, lista, desde});
}

// The NIIF flag counts only together with the kardex: kardex false and niif true sends "N", "N",
// the same as both false. The procedure gets six values, the branch last.
bool movimientos(ClientDataSet &ds, const QString &articulo, const QDate &desde, const QDate &hasta, bool kardex, bool niif,
                 int sucursal)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM MOVARTI_CANTIDADES(?, ?, ?, ?, ?, ?)"),
                        {articulo, desde, hasta, kardex ? QStringLiteral("S") : QStringLiteral("N"),
                         kardex && niif ? QStringLiteral("S") : QStringLiteral("N"), sucursal});
}

bool ventas_anuales(ClientDataSet &ds, const QString &articulo, const QDate &desde)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM VENTAS_ANUALES_ARTICULO(?, ?) ORDER BY PERIODO"), {articulo, desde});
}

bool proveedores(ClientDataSet &ds, const QString &articulo)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM PROVEEDOR_ARTICULO WHERE ARTI_COD = ? ORDER BY PVAR_FECHA DESC"), {articulo});
}

// The cost is cast to FLOAT and renamed COSTO, so readers of this data set must use the names
// FECHA and COSTO, not the procedure's PRECIO.
bool historia_costos_escala(ClientDataSet &ds, const QString &nit, const QString &articulo, const QDate &desde, const QDate &hasta,
                            int moneda, double cantidad)
{
    return Listas::abra(ds, QStringLiteral("SELECT FECHA, CAST(PRECIO AS FLOAT) COSTO FROM ESCALA_COSTOS_HISTORIA(?, ?, ?, ?, ?, ?)"),
                        {nit, articulo, desde, hasta, moneda, cantidad});
}

// The procedure takes three arguments, but the middle one is a literal in the statement, so just
// the supplier and the date are bound, in that order.
bool orden_sugerida_ceros(ClientDataSet &ds, const QString &nit, const QDate &fecha)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM ORDEN_SUGERIDA_CEROS(?, '', ?)"), {nit, fecha});
}

// The left join keeps a cost scale whose currency code has no row in TIPOS_MONEDA; its TIMO_NOMBRE
// is then NULL. An inner join would hide that scale. The COPR_ID read here is what lineas_escala
// takes as its argument.
bool escalas_costo(ClientDataSet &ds, const QString &nit, const QString &articulo)
{
    return Listas::abra(ds,
                        QStringLiteral("SELECT C.COPR_ID, C.COPR_FECHA, M.TIMO_NOMBRE FROM COSTOS_PROVEEDOR C LEFT JOIN TIPOS_MONEDA M "
                                       "ON M.TIMO_COD = C.COPR_MONEDA WHERE C.TERC_NIT = ? AND C.ARTI_COD = ? ORDER BY C.COPR_FECHA, C.COPR_ID"),
                        {nit, articulo});
}

bool lineas_escala(ClientDataSet &ds, int escala)
{
    return Listas::abra(
        ds, QStringLiteral("SELECT CPES_ITEM, COPR_CANTMIN, COPR_COSTO FROM COSTOS_PROVEEDOR_ESCALAS WHERE COPR_ID = ? ORDER BY CPES_ITEM"),
        {escala});
}

QVariant descuento_maximo(const QString &articulo)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_DTOMAX FROM ARTICULO WHERE ARTI_COD = ?"), {articulo});
}

QVariant factor_precio(const QString &articulo, const QString &unidad)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT UNAR_FACPRE FROM UNIDAD_ARTICULO WHERE ARTI_COD = ? AND UNAR_UNIDAD = ?"),
                               {articulo, unidad});
}

// A missing article or a NULL unit ends as an empty text, and blanks around the stored code are
// removed so that it can be compared with other unit codes.
QString unidad_compras(const QString &articulo)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_UNDCMP FROM ARTICULO WHERE ARTI_COD = ?"), {articulo}).toString().trimmed();
}

// The join is an inner one, so an article whose TAIV_COD has no row in TARIFA_IVA also gives an
// empty list, just like a code that does not exist.
QVariantList articulo_iva(const QString &articulo)
{
    return fdm->Velmora.selectRow(
        QStringLiteral("SELECT A.ARTI_COD, A.ARTI_UNIDAD, T.TAIV_PORC FROM ARTICULO A JOIN TARIFA_IVA T ON A.TAIV_COD = T.TAIV_COD "
                       "WHERE A.ARTI_COD = ?"),
        {articulo});
}

QVariantList proveedor_articulo(const QString &nit, const QString &articulo)
{
    return fdm->Velmora.selectRow(
        QStringLiteral("SELECT PVAR_COD, PVAR_COSTO, PVAR_FECHA, PVAR_DES FROM PROVEEDOR_ARTICULO WHERE TERC_NIT = ? AND ARTI_COD = ?"),
        {nit, articulo});
}

// Reads through fdmart->Compania2, not through the main connection, so it depends on that second
// connection being usable. Callers pick the five columns by position; adding one in the middle
// would shift them.
QList<QVariantList> existencias_segunda_compania(const QString &articulo, const QDate &fecha, const QString &unidad)
{
    return fdmart->Compania2.select(
        QStringLiteral("SELECT BODEGA, EXISTENCIA, RESERVADO, ORDENADO, STAND FROM EXISTENCIAS_UNIDAD(?, ?, ?)"), {articulo, fecha, unidad});
}

QVariantList stand(const QString &articulo, const QString &bodega)
{
    return fdm->Velmora.selectRow(
        QStringLiteral("SELECT STAND_COD, STAND_MAX, STAND_MIN FROM STANDS WHERE ARTI_COD = ? AND STAND_BODEGA = ?"), {articulo, bodega});
}

// MATCHING makes the pair of article and warehouse decide: a row with both is overwritten with the
// new code, maximum and minimum, otherwise one is inserted. Writing the same stand twice therefore
// leaves one row.
void grabe_stand(const QString &articulo, const QVariant &bodega, const QString &codigo, double maximo, double minimo)
{
    fdm->Velmora.execute(QStringLiteral("UPDATE OR INSERT INTO STANDS (ARTI_COD, STAND_BODEGA, STAND_COD, STAND_MAX, "
                                        "STAND_MIN) VALUES (?, ?, ?, ?, ?) MATCHING (ARTI_COD, STAND_BODEGA)"),
                         {articulo, bodega, codigo, maximo, minimo});
}

// FIRST 1 without an ORDER BY: if several rows share article, batch and warehouse, which expiry
// comes back is not determined.
QVariant vence_lote(const QVariant &articulo, const QVariant &lote, const QVariant &bodega)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 LOTE_VENCE FROM LOTES WHERE ARTI_COD = ? AND LOTE_NRO = ? AND BODE_COD = ?"),
                               {articulo, lote, bodega});
}

// A plain update: it changes every row with this article, batch and warehouse, and when none
// matches it stores nothing and gives the caller no sign of it.
void cambie_vence_lote(const QString &articulo, const QVariant &lote, const QVariant &bodega, const QDate &vence)
{
    fdm->Velmora.execute(QStringLiteral("UPDATE LOTES SET LOTE_VENCE = ? WHERE ARTI_COD = ? AND LOTE_NRO = ? AND BODE_COD = ?"),
                         {vence, articulo, lote, bodega});
}

} // namespace LecturasArticulo
