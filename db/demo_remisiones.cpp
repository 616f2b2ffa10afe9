// Demo stock movements of the live sales remissions (articles without lots), written once the articles exist, so that an
// article's movements list them (and open them) as they list any other document.

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
void remisiones_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    FbTransaction tra(conn);
    // Only what the warehouse holds goes out, so the demo keeps no negative stock.
    const auto lineas = conn.select(QStringLiteral(
        "SELECT D.ARTI_COD, D.BODE_COD, R.REVT_FECHA, R.REVT_ID, D.RVDE_ITEM, R.TERC_NIT, "
        "D.RVDE_CANT * COALESCE(NULLIF(D.RVDE_FACTOR, 0), 1) FROM REMISIONES_VENTA R JOIN REMISIONES_VENTA_DETALLE D "
        "ON D.REVT_ID = R.REVT_ID JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE R.REVT_ANULADO = 'N' "
        "AND A.ARTI_EXIST = 'B' ORDER BY R.REVT_FECHA, R.REVT_ID, D.RVDE_ITEM"));
    for (const QVariantList &l : lineas) {
        const double saldo = conn.scalar(QStringLiteral("SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO "
                                                        "WHERE ARTI_COD = ? AND BODE_COD = ?"),
                                         {l[0], l[1]})
                                 .toDouble();
        if (saldo < l[6].toDouble()) continue;
        conn.execute(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                                    "MVAR_ITEM, MVAR_TERCERO, MVAR_CANT) VALUES (?, ?, ?, 32, ?, ?, ?, ?)"),
                     {l[0], l[1], l[2], l[3], l[4], l[5], -l[6].toDouble()});
    }
    tra.commit();
}

// After the catalogue's own movements.
static RegistroDemo registro(650, &remisiones_demo);
} // namespace
