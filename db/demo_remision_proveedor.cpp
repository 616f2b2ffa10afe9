// Demo stock entries of the live supplier remissions, written once the articles exist, so that an
// article's movements list the remission (type 22) and open it.

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
void remisiones_proveedor_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    FbTransaction tra(conn);
    for (const QVariantList &l :
         conn.select(QStringLiteral("SELECT D.ARTI_COD, COALESCE(D.BODE_COD, R.BODE_COD), R.REPR_FECHA, R.REPR_ID, D.RPVD_ITEM, "
                                    "R.TERC_NIT, D.RPVD_CANT, D.RPVD_PRUNIT, NULLIF(TRIM(D.RPVD_LOTE), '') "
                                    "FROM REMISION_PROVEEDOR R JOIN REMISION_PROVEEDOR_DET D ON D.REPR_ID = R.REPR_ID "
                                    "JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE COALESCE(R.REPR_ANULADO, 'N') = 'N' "
                                    "AND D.RPVD_CANT > 0 AND A.ARTI_EXIST IN ('B', 'L') ORDER BY R.REPR_FECHA, R.REPR_ID, D.RPVD_ITEM")))
        conn.execute(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, MVAR_FECHA, MVAR_TIPODOC, "
                                    "MVAR_IDREF, MVAR_ITEM, MVAR_TERCERO, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) "
                                    "VALUES (?, ?, ?, ?, 22, ?, ?, ?, ?, ?, ?)"),
                     {l[0], l[1], l[8], l[2], l[3], l[4], l[5], l[6], l[7], l[7]});
    tra.commit();
}

// After the catalogue's own movements and the purchase documents.
static RegistroDemo registro(721, &remisiones_proveedor_demo);
} // namespace
