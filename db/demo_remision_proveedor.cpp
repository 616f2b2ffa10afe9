// Demo stock movements of the live supplier remissions (type 22), the purchase invoices that have
// none yet (type 21) and the purchase returns (type 24), written once the articles exist, so that
// an article's movements list these documents and open them.

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
// Runs three passes, one per document type, each reading document lines joined to their header and
// article and inserting one ledger row per line. Receipts (22, then 21) go in before returns (24),
// because a return row carries no cost and relies on the average at that point. Within a pass,
// rows are entered by date, document id and item. A line's own warehouse wins over the header's,
// and a blank lot is stored as NULL.
void remisiones_proveedor_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    FbTransaction tra(conn);
    // The remission quantity is taken as it stands, with no unit factor, and its unit price fills
    // both cost columns. The lot is selected last, so l[8] is bound third, ahead of the date;
    // changing the select list means renumbering these indexes.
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
    // Quantity is converted by the line's factor, with NULL or 0 counting as 1, which together
    // with FCDE_CANT > 0 keeps the divisor from being zero. Cost is the total less IVA per
    // converted unit: 2 at factor 12, total 2856 with IVA 456, gives 24 units at 100. NOT EXISTS
    // tests the invoice rather than the line, so one existing type 21 movement is enough to leave
    // out the whole invoice.
    for (const QVariantList &l :
         conn.select(QStringLiteral("SELECT D.ARTI_COD, COALESCE(D.BODE_COD, F.BODE_COD), F.FACO_FECHA, F.FACO_ID, D.FCDE_ITEM, "
                                    "F.TERC_NIT, D.FCDE_CANT * COALESCE(NULLIF(D.FCDE_FACTOR, 0), 1), "
                                    "(D.FCDE_TOTAL - D.FCDE_IVAMONTO) / (D.FCDE_CANT * COALESCE(NULLIF(D.FCDE_FACTOR, 0), 1)), "
                                    "NULLIF(TRIM(D.FCDE_LOTE), '') FROM FACTURAS_COMPRA F JOIN FACTURAS_COMPRAS_DETALLE D ON "
                                    "D.FACO_ID = F.FACO_ID JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE COALESCE(F.FACO_ANULADO, 'N') = 'N' "
                                    "AND D.FCDE_CANT > 0 AND A.ARTI_EXIST IN ('B', 'L') AND NOT EXISTS (SELECT 1 FROM "
                                    "MOVIMIENTO_ARTICULO M WHERE M.MVAR_TIPODOC = 21 AND M.MVAR_IDREF = F.FACO_ID) "
                                    "ORDER BY F.FACO_FECHA, F.FACO_ID, D.FCDE_ITEM")))
        conn.execute(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, MVAR_FECHA, MVAR_TIPODOC, "
                                    "MVAR_IDREF, MVAR_ITEM, MVAR_TERCERO, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) "
                                    "VALUES (?, ?, ?, ?, 21, ?, ?, ?, ?, ?, ?)"),
                     {l[0], l[1], l[8], l[2], l[3], l[4], l[5], l[6], l[7], l[7]});
    // A return leaves at the average cost, which the movement takes itself.
    for (const QVariantList &l :
         conn.select(QStringLiteral("SELECT D.ARTI_COD, COALESCE(D.BODE_COD, V.BODE_COD), V.DVCO_FECHA, V.DVCO_ID, D.DVCD_ITEM, "
                                    "V.TERC_NIT, D.DVCD_CANT * COALESCE(NULLIF(D.DVCD_FACTOR, 0), 1), NULLIF(TRIM(D.DVCD_LOTE), '') "
                                    "FROM DEVOLUCIONES_COMPRAS V JOIN DEVOLUCIONES_COMPRAS_DET D ON D.DVCO_ID = V.DVCO_ID "
                                    "JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE COALESCE(V.DVCO_ANULADO, 'N') = 'N' "
                                    "AND D.DVCD_CANT > 0 AND A.ARTI_EXIST IN ('B', 'L') ORDER BY V.DVCO_FECHA, V.DVCO_ID, D.DVCD_ITEM")))
        conn.execute(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, MVAR_FECHA, MVAR_TIPODOC, "
                                    "MVAR_IDREF, MVAR_ITEM, MVAR_TERCERO, MVAR_CANT) VALUES (?, ?, ?, ?, 24, ?, ?, ?, ?)"),
                     {l[0], l[1], l[7], l[2], l[3], l[4], l[5], -l[6].toDouble()});
    // Reached only after all three passes, so the one commit covers receipts and returns together.
    // Return quantities were negated while binding: 3 returned units are entered as -3.
    tra.commit();
}

// After the catalogue's own movements and the purchase documents.
static RegistroDemo registro(721, &remisiones_proveedor_demo);
} // namespace
