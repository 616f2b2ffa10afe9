/*
 * Loads the data a document takes from a production order, by its id, into the object itself. A
 * false result leaves all fields at their defaults, because the object is reset before anything is
 * checked.
 */
#include "production/ordendocumento.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"

bool OrdenDocumento::lea(int orden)
{
    *this = OrdenDocumento();
    if (orden <= 0) return false;
    // Fields are read below by position, so a column added in the middle shifts every index after
    // it; index 8 is the prefix and number already joined.
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("select pror_producto, pror_desc, pror_nit, pror_nomcliente, pror_cant, pror_unidad, pror_bodega, "
                       "pror_lote, trim(pref_pre) || pror_numero, arti_cod, pror_factor, pror_estado, pror_anulado "
                       "from produccion_orden where pror_id = ?"),
        {orden});
    if (r.isEmpty()) return false;
    id = orden;
    producto = r.value(0).toString().trimmed();
    descripcion = r.value(1).toString();
    nit = r.value(2).toString().trimmed();
    cliente = r.value(3).toString();
    cantidad = r.value(4).toDouble();
    unidad = r.value(5).toString().trimmed();
    bodega = r.value(6).toString().trimmed();
    lote = r.value(7).toString().trimmed();
    numero = r.value(8).toString().trimmed();
    articulo = r.value(9).toString().trimmed();
    // A null or zero factor counts as 1, while a factor of 12 stays 12.
    factor = r.value(10).toDouble() == 0 ? 1.0 : r.value(10).toDouble();
    estado = r.value(11).toString().trimmed();
    anulada = r.value(12).toString() == QLatin1String("S");
    // Has to follow the reading of both codes: an order without its own article code uses the
    // product's.
    if (articulo.isEmpty()) articulo = producto;
    return true;
}
